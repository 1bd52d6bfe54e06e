#include "backup/BackupIntern.h"

#include "base/DateiOhneLink.h"
#include "data/sqlitedb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace qdbackup {

namespace {

const QString kTempEndung = QStringLiteral(".qdtmp");

bool umbenennenOhneErsetzenEcht(const QString &von, const QString &nach);

bool umbenennenPosix(const QString &von, const QString &nach)
{
    return std::rename(QFile::encodeName(von).constData(), QFile::encodeName(nach).constData()) ==
           0;
}

// Writes through the seam until all bytes are out; false when a write falls short.
bool schreibeAlles(QIODevice &ziel, const char *p, int64_t n)
{
    while (n > 0) {
        const int64_t w = dateiIO().schreiben(ziel, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= w;
    }
    return true;
}

bool flushUndSync(QFile &f)
{
    if (!f.flush())
        return false;
    return dateiIO().sync(f.handle()) == 0;
}

// A failed write: the disk full or the quota used up (told by errno right after the call), or
// another write error.
Kopie schreibfehler()
{
    return errno == ENOSPC || errno == EDQUOT ? Kopie::KeinPlatz : Kopie::Schreibfehler;
}

bool istSqlite(const QString &datei)
{
    QFile f;
    if (qdbase::oeffneNurDatei(datei, f) != qdbase::Lesen::Ok)
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

int64_t imKernPosix(int von, int nach, int64_t ab, int64_t n)
{
    loff_t a = ab, b = ab;
    for (;;) {
        const ssize_t r = ::copy_file_range(von, &a, nach, &b, size_t(n), 0);
        if (r >= 0)
            return r;
        switch (errno) {
        case EINTR:
            continue;
        case EXDEV:
        case EINVAL:
        case ENOSYS:
        case EOPNOTSUPP:
        case EBADF:
        case ETXTBSY:
        case EPERM:
            return kKernNichtMoeglich;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kKernSchreibfehler;
        default:
            return kKernLesefehler;
        }
    }
}

} // namespace

DateiIO &dateiIO()
{
    static DateiIO io{
        qdbase::Seam<int64_t(int, int, int64_t, int64_t)>(&imKernPosix),
        qdbase::Seam<int64_t(QIODevice &, char *, int64_t)>(
            [](QIODevice &d, char *p, int64_t n) { return int64_t(d.read(p, n)); }),
        qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)>(
            [](QIODevice &d, const char *p, int64_t n) { return int64_t(d.write(p, n)); }),
        qdbase::Seam<bool(const QString &, const QString &)>(&umbenennenPosix),
        qdbase::Seam<bool(const QString &, const QString &)>(&umbenennenOhneErsetzenEcht),
        qdbase::Seam<int(const char *, const char *)>([](const char *von, const char *nach) {
            return ::renameat2(AT_FDCWD, von, AT_FDCWD, nach, RENAME_NOREPLACE);
        }),
        qdbase::Seam<int(const char *, const char *)>(
            [](const char *von, const char *nach) { return ::link(von, nach); }),
        qdbase::Seam<int(int)>([](int fd) { return ::fsync(fd); })};
    return io;
}

namespace {

// The bytes of a file that lost its last name, held as pfad (an O_PATH descriptor), written
// under a free name beside ziel: ziel itself, else ziel with ".1", ".2" ...
void schreibeZurueck(int pfad, const QString &ziel)
{
    const QString proc = QStringLiteral("/proc/self/fd/") + QString::number(pfad);
    const QString temp = ziel + kTempEndung;
    if (kopiereDatei(proc, temp, {}) != Kopie::Ok)
        return;
    for (int i = 0; i < 100; ++i) {
        const QString name = i == 0 ? ziel : ziel + QLatin1Char('.') + QString::number(i);
        if (::link(QFile::encodeName(temp).constData(), QFile::encodeName(name).constData()) == 0 ||
            errno != EEXIST)
            break;
    }
    QFile::remove(temp);
}

} // namespace

bool umbenennenOhneErsetzen(const QString &von, const QString &nach)
{
    return dateiIO().ohneErsetzen(von, nach);
}

namespace {

bool umbenennenOhneErsetzenEcht(const QString &von, const QString &nach)
{
    const QByteArray v = QFile::encodeName(von);
    const QByteArray n = QFile::encodeName(nach);
    if (dateiIO().renameOhneErsetzen(v.constData(), n.constData()) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // An O_PATH descriptor: closing it leaves the locks of a database's connections alone.
    const qdbase::Deskriptor fd(::open(v.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat gehalten
    {
    };
    if (!fd || ::fstat(fd.fd(), &gehalten) != 0 || S_ISDIR(gehalten.st_mode))
        return false;
    if (dateiIO().verknuepfen(v.constData(), n.constData()) != 0)
        return false;
    // The old name goes only while it still names the file that got the new one.
    struct stat dort
    {
    };
    if (::lstat(v.constData(), &dort) == 0 && dort.st_dev == gehalten.st_dev &&
        dort.st_ino == gehalten.st_ino)
        ::unlink(v.constData());
    struct stat jetzt
    {
    };
    if (::fstat(fd.fd(), &jetzt) == 0 && jetzt.st_nlink == 0) {
        // Another file took the new name between the link and the removal of the old one.
        if (S_ISREG(gehalten.st_mode))
            schreibeZurueck(fd.fd(), von);
        errno = EEXIST;
        return false;
    }
    return true;
}

} // namespace

Kopie kopiereDatei(const QString &quelle, const QString &ziel, const BlockFortschritt &f)
{
    QFile q;
    if (qdbase::oeffneNurDatei(quelle, q) != qdbase::Lesen::Ok || q.size() <= 0)
        return Kopie::QuelleFehlt;
    const QString temp = ziel + kTempEndung;
    QFile t(temp);
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return schreibfehler() == Kopie::KeinPlatz ? Kopie::KeinPlatz : Kopie::Zielfehler;
    std::vector<char> puffer;
    bool imKern = true;
    int64_t kopiert = 0;
    int64_t gemeldet = 0;
    Kopie ergebnis = Kopie::Ok;
    // The progress of the bytes moved so far, one report per block; true when asked to stop.
    const auto melde = [&](bool rest) {
        while (f && (kopiert - gemeldet >= kBlock || (rest && kopiert > gemeldet))) {
            const int64_t b = std::min(kBlock, kopiert - gemeldet);
            gemeldet += b;
            if (f(b, gemeldet))
                return true;
        }
        return false;
    };
    for (;;) {
        int64_t n = kKernNichtMoeglich;
        if (imKern) {
            n = dateiIO().imKern(q.handle(), t.handle(), kopiert, kSchritt);
            if (n == kKernLesefehler) {
                ergebnis = Kopie::Lesefehler;
                break;
            }
            if (n < 0 && n != kKernNichtMoeglich) {
                ergebnis = schreibfehler();
                break;
            }
            if (n == kKernNichtMoeglich) {
                // The rest goes through the buffer, from where the kernel stopped.
                imKern = false;
                puffer.resize(static_cast<size_t>(kSchritt));
                if (!q.seek(kopiert) || !t.seek(kopiert)) {
                    ergebnis = Kopie::Schreibfehler;
                    break;
                }
            }
        }
        if (!imKern) {
            n = dateiIO().lesen(q, puffer.data(), kSchritt);
            if (n < 0) {
                ergebnis = Kopie::Lesefehler;
                break;
            }
            if (n > 0 && !schreibeAlles(t, puffer.data(), n)) {
                ergebnis = schreibfehler();
                break;
            }
        }
        kopiert += n;
        if (melde(n == 0)) {
            ergebnis = Kopie::Abbruch;
            break;
        }
        if (n == 0)
            break;
    }
    // A source that shrank or grew while it was read is not a good copy either.
    if (ergebnis == Kopie::Ok && kopiert != q.size())
        ergebnis = Kopie::Lesefehler;
    if (ergebnis == Kopie::Ok && !flushUndSync(t))
        ergebnis = schreibfehler();
    errno = 0;
    t.close();
    if (ergebnis == Kopie::Ok && t.error() != QFileDevice::NoError)
        ergebnis = schreibfehler();
    if (ergebnis == Kopie::Ok && !dateiIO().umbenennen(temp, ziel))
        ergebnis = Kopie::Umbenennen;
    if (ergebnis != Kopie::Ok)
        QFile::remove(temp);
    return ergebnis;
}

// --- Read lock

LeseSperre::LeseSperre(const QString &datei) : m_lesedatei(datei)
{
    if (!istSqlite(datei))
        return;
    // The engine would wait for good on a pipe beside the file.
    m_hindernis = qdsql::nebendateiHindernis(datei);
    if (!m_hindernis.isEmpty()) {
        m_ok = false;
        return;
    }
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK) {
        m_ok = false;
        return;
    }
    sqlite3_busy_timeout(m_db, 5000);
    if (sqlite3_exec(m_db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        m_ok = false;
        return;
    }
    sqlite3_stmt *st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(m_db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        wal = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == "wal";
    sqlite3_finalize(st);
    if (!wal)
        return;
    // Committed pages of a WAL database may still lie in its log: read a snapshot instead.
    m_snapshot = QDir::temp().absoluteFilePath(QStringLiteral("qdsicherung-%1-%2.db")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QDateTime::currentMSecsSinceEpoch()));
    sqlite3 *ziel = nullptr;
    bool gut = sqlite3_open_v2(QFile::encodeName(m_snapshot).constData(), &ziel,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (gut) {
        sqlite3_backup *b = sqlite3_backup_init(ziel, "main", m_db, "main");
        gut = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        gut = sqlite3_backup_finish(b) == SQLITE_OK && gut;
    }
    sqlite3_close(ziel);
    if (gut)
        m_lesedatei = m_snapshot;
    else
        m_ok = false;
}

LeseSperre::~LeseSperre()
{
    if (m_db) {
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }
    if (!m_snapshot.isEmpty())
        QFile::remove(m_snapshot);
}

// --- Paths

QString echterName(const QString &ordner, const QString &name)
{
    if (QFileInfo::exists(QDir(ordner).filePath(name)))
        return name;
    const QStringList l =
        QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &n : l)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return name;
}

bool entferneNebendateien(const QString &db)
{
    bool ok = true;
    for (const char *e : {"-wal", "-shm", "-journal"}) {
        const QString n = db + QLatin1String(e);
        QFile::remove(n);
        // A log left beside a database is played into it when it opens; the index is not.
        if (qstrcmp(e, "-shm") != 0 && qdbase::existiertOhneLink(n))
            ok = false;
    }
    return ok;
}

QString absolut(const QString &pfad, const QString &basis)
{
    QString p = pfad.trimmed();
    if (QDir::isRelativePath(p))
        p = QDir(basis).filePath(p);
    p = QDir::cleanPath(p);
    return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

bool gleicherOrdner(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto norm = [](const QString &s) {
        QString c = QDir::cleanPath(s);
        return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
    };
    // A folder typed in other letter case counts as the same, as its owner would expect.
    if (norm(a).compare(norm(b), Qt::CaseInsensitive) == 0)
        return true;
    const QString ka = QFileInfo(a).canonicalFilePath();
    const QString kb = QFileInfo(b).canonicalFilePath();
    return !ka.isEmpty() && ka == kb;
}

// --- Zip

namespace {

struct ZipQuelle
{
    QString pfad;
    QFile datei;
    int64_t groesse = 0;
    int64_t gelesen = 0;
    time_t mtime = 0;
    bool lesefehler = false;
    zip_error_t fehler;
    const std::function<void(int64_t, int64_t)> *fortschritt = nullptr;
};

zip_int64_t zipQuelleCb(void *ud, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *q = static_cast<ZipQuelle *>(ud);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        // Only a regular file: a pipe or a device would hold the run for good.
        if (qdbase::oeffneNurDatei(q->pfad, q->datei) != qdbase::Lesen::Ok) {
            zip_error_set(&q->fehler, ZIP_ER_OPEN, 0);
            return -1;
        }
        q->gelesen = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const int64_t n = dateiIO().lesen(q->datei, static_cast<char *>(data), int64_t(len));
        if (n < 0 || (n == 0 && q->gelesen != q->groesse)) {
            q->lesefehler = true;
            zip_error_set(&q->fehler, ZIP_ER_READ, 0);
            return -1;
        }
        q->gelesen += n;
        if (q->fortschritt && *q->fortschritt)
            (*q->fortschritt)(q->gelesen, q->groesse);
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        q->datei.close();
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(q->groesse);
        st->mtime = q->mtime;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&q->fehler, data, len);
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&q->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive as libzip writes it: a new file whose writes go through the write seam and
// whose commit is synced; the errno of the first failure is kept in fehlerNr.
struct ZipZiel
{
    QString pfad;
    QFile datei;
    zip_error_t fehler;
    int fehlerNr = 0;
};

zip_int64_t zipZielCb(void *ud, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto *z = static_cast<ZipZiel *>(ud);
    const auto scheitert = [z](int code) {
        if (z->fehlerNr == 0)
            z->fehlerNr = errno != 0 ? errno : EIO;
        zip_error_set(&z->fehler, code, z->fehlerNr);
        return zip_int64_t(-1);
    };
    switch (cmd) {
    case ZIP_SOURCE_STAT:
    case ZIP_SOURCE_OPEN:
        // Nothing to read: the archive is always made anew.
        zip_error_set(&z->fehler, ZIP_ER_READ, ENOENT);
        return -1;
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        zip_error_set(&z->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_BEGIN_WRITE:
        errno = 0;
        z->datei.setFileName(z->pfad);
        // Unbuffered: a write that finds the disk full fails at once, with its errno.
        if (!z->datei.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return scheitert(ZIP_ER_OPEN);
        return 0;
    case ZIP_SOURCE_WRITE:
        errno = 0;
        if (!schreibeAlles(z->datei, static_cast<const char *>(data), int64_t(len)))
            return scheitert(ZIP_ER_WRITE);
        return zip_int64_t(len);
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto *a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, len, &z->fehler);
        if (!a)
            return -1;
        const int64_t basis = a->whence == SEEK_CUR   ? z->datei.pos()
                              : a->whence == SEEK_END ? z->datei.size()
                                                      : 0;
        if (basis + a->offset < 0 || !z->datei.seek(basis + a->offset)) {
            errno = 0;
            return scheitert(ZIP_ER_SEEK);
        }
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return zip_int64_t(z->datei.pos());
    case ZIP_SOURCE_COMMIT_WRITE: {
        errno = 0;
        const bool gut = flushUndSync(z->datei);
        if (!gut)
            scheitert(ZIP_ER_WRITE);
        z->datei.close();
        return gut ? 0 : -1;
    }
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
        z->datei.close();
        QFile::remove(z->pfad);
        return 0;
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&z->fehler, data, len);
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;
    default:
        zip_error_set(&z->fehler, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// The archive already holds this file: same size, not older.
bool schonGepackt(const QString &archiv, const QString &eintrag, int64_t groesse, time_t mtime)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &err);
    if (!z)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    const bool gleich = zip_stat(z, eintrag.toUtf8().constData(), 0, &st) == 0 &&
                        (st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_MTIME) &&
                        int64_t(st.size) == groesse && st.mtime + 2 >= mtime &&
                        zip_get_num_entries(z, 0) == 1;
    zip_discard(z);
    return gleich;
}

bool istLink(zip_t *z, zip_uint64_t i)
{
    zip_uint8_t os = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &os, &attr) != 0)
        return false;
    return os == ZIP_OPSYS_UNIX && ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// The entry's path below the target folder; empty when it would leave it.
QString sichererPfad(const QString &roh)
{
    QString n = roh;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')) ||
        (n.size() >= 2 && n.at(1) == QLatin1Char(':')))
        return {};
    const QStringList teile = n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (teile.isEmpty())
        return {};
    for (const QString &t : teile)
        if (t == QLatin1String("..") || t == QLatin1String("."))
            return {};
    return teile.join(QLatin1Char('/')) +
           (n.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
}

} // namespace

Zip packeDatei(const QString &quelle, const QString &eintrag, const QString &archiv,
               const std::function<void(int64_t, int64_t)> &fortschritt)
{
    const QFileInfo fi(quelle);
    if (!fi.isFile() || fi.size() <= 0)
        return Zip::Quellfehler;
    const time_t mtime = time_t(fi.lastModified().toSecsSinceEpoch());
    if (schonGepackt(archiv, eintrag, fi.size(), mtime))
        return Zip::Uebersprungen;

    const QString temp = archiv + kTempEndung;
    QFile::remove(temp);
    ZipZiel ziel;
    ziel.pfad = temp;
    zip_error_init(&ziel.fehler);
    const auto zielEnde = [&] { zip_error_fini(&ziel.fehler); };
    zip_source_t *aus = zip_source_function_create(&zipZielCb, &ziel, nullptr);
    zip_t *z = aus ? zip_open_from_source(aus, ZIP_CREATE | ZIP_TRUNCATE, nullptr) : nullptr;
    if (!z) {
        if (aus)
            zip_source_free(aus);
        zielEnde();
        return Zip::Archivfehler;
    }
    ZipQuelle q;
    q.pfad = quelle;
    q.groesse = fi.size();
    q.mtime = mtime;
    q.fortschritt = &fortschritt;
    zip_error_init(&q.fehler);
    zip_source_t *src = zip_source_function(z, &zipQuelleCb, &q);
    const zip_int64_t index =
        src ? zip_file_add(z, eintrag.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    // The entry is the user's own file, as every file the program writes (0600).
    if (index < 0 ||
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, kPackStufe) != 0 ||
        zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t(S_IFREG | S_IRUSR | S_IWUSR) << 16) != 0) {
        if (src && index < 0)
            zip_source_free(src);
        zip_discard(z);
        zip_error_fini(&q.fehler);
        zielEnde();
        QFile::remove(temp);
        return Zip::Archivfehler;
    }
    const bool geschlossen = zip_close(z) == 0;
    if (!geschlossen)
        zip_discard(z);
    zip_error_fini(&q.fehler);
    Zip ergebnis = Zip::Ok;
    if (q.lesefehler)
        ergebnis = Zip::Lesefehler;
    else if (ziel.fehlerNr == ENOSPC || ziel.fehlerNr == EDQUOT)
        ergebnis = Zip::KeinPlatz;
    else if (ziel.fehlerNr != 0)
        ergebnis = Zip::Schreibfehler;
    else if (!geschlossen)
        ergebnis = Zip::Archivfehler;
    else if (!dateiIO().umbenennen(temp, archiv))
        ergebnis = Zip::Schreibfehler;
    zielEnde();
    if (ergebnis != Zip::Ok)
        QFile::remove(temp);
    return ergebnis;
}

Zip entpackeEintrag(const QString &archiv, const QString &eintrag, const QString &datei,
                    int64_t &frei, const std::function<void(int64_t, int64_t)> &fortschritt)
{
    if (QFileInfo(archiv).size() <= 0)
        return Zip::Leer;
    int err = 0;
    // only a regular file: a pipe or device named as archive would hold the restore
    zip_t *z = qdbase::oeffneZipNurDatei(archiv, ZIP_CHECKCONS, &err);
    if (!z)
        return Zip::Archivfehler;
    const auto ende = [&](Zip e) {
        zip_discard(z);
        return e;
    };
    const zip_int64_t n = zip_get_num_entries(z, 0);
    zip_int64_t index = -1;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *roh = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString rel = roh ? sichererPfad(QString::fromUtf8(roh)) : QString();
        if (rel.isEmpty())
            return ende(Zip::Unsicher);
        if (istLink(z, zip_uint64_t(i)))
            return ende(Zip::Link);
        if (index < 0 && rel.compare(eintrag, Qt::CaseInsensitive) == 0)
            index = i;
    }
    if (index < 0)
        return ende(Zip::Fehlt);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE))
        return ende(Zip::Archivfehler);
    const int64_t groesse =
        int64_t(std::min<zip_uint64_t>(st.size, zip_uint64_t(std::numeric_limits<int64_t>::max())));
    const int64_t gepackt = int64_t(std::min<zip_uint64_t>(
        st.comp_size, zip_uint64_t(std::numeric_limits<int64_t>::max() / kHoechstesVerhaeltnis)));
    if (groesse <= 0)
        return ende(Zip::Leer);
    if (groesse > kHoechstesVerhaeltnis * std::max<int64_t>(gepackt, 1))
        return ende(Zip::Zugross);
    if (groesse > frei)
        return ende(Zip::KeinPlatz);

    zip_file_t *zf = zip_fopen_index(z, zip_uint64_t(index), 0);
    if (!zf)
        return ende(Zip::Archivfehler);
    const QString temp = datei + kTempEndung;
    // A failed write: the disk full, or another write error (errno right after the call).
    const auto schreibZip = [] {
        return schreibfehler() == Kopie::KeinPlatz ? Zip::KeinPlatz : Zip::Schreibfehler;
    };
    QFile t(temp);
    errno = 0;
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        zip_fclose(zf);
        return ende(schreibZip());
    }
    std::vector<char> puffer(static_cast<size_t>(kBlock));
    int64_t gelesen = 0;
    Zip ergebnis = Zip::Ok;
    for (;;) {
        // libzip checks the CRC when the entry's last byte has been read.
        const zip_int64_t r = zip_fread(zf, puffer.data(), zip_uint64_t(kBlock));
        if (r < 0) {
            ergebnis = Zip::Lesefehler;
            break;
        }
        if (r == 0)
            break;
        gelesen += r;
        if (gelesen > groesse) {
            ergebnis = Zip::Lesefehler;
            break;
        }
        errno = 0;
        if (!schreibeAlles(t, puffer.data(), r)) {
            ergebnis = schreibZip();
            break;
        }
        if (fortschritt)
            fortschritt(gelesen, groesse);
    }
    zip_fclose(zf);
    if (ergebnis == Zip::Ok && gelesen != groesse)
        ergebnis = Zip::Lesefehler;
    errno = 0;
    if (ergebnis == Zip::Ok && !flushUndSync(t))
        ergebnis = schreibZip();
    t.close();
    if (ergebnis == Zip::Ok && !dateiIO().umbenennen(temp, datei))
        ergebnis = Zip::Schreibfehler;
    if (ergebnis != Zip::Ok)
        QFile::remove(temp);
    else
        frei -= groesse;
    return ende(ergebnis);
}

int64_t freierPlatz(const QString &ordner)
{
    const QStorageInfo s(ordner);
    if (!s.isValid() || s.bytesAvailable() < 0)
        return std::numeric_limits<int64_t>::max() / 2;
    return s.bytesAvailable();
}

// --- Swapping a restore in

namespace {

const QString kNeuEndung = QStringLiteral(".qdneu");
const QString kAltEndung = QStringLiteral(".qdalt");
const QString kZurueckEndung = QStringLiteral(".qdzurueck");
const QByteArray kJournalKopf = "QDRESTORE";
const QByteArray kJournalFertig = "QDRESTORE FERTIG";

void syncOrdner(const QString &ordner)
{
    const int fd = ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncOrdnerVon(const std::vector<Tausch> &t, const QString &journal)
{
    QStringList ordner = {QFileInfo(journal).absolutePath()};
    for (const Tausch &x : t)
        ordner << QFileInfo(x.ziel).absolutePath();
    ordner.removeDuplicates();
    for (const QString &o : ordner)
        syncOrdner(o);
}

// Writes the journal whole under a temporary name and renames it into place.
bool schreibeJournal(const QString &journal, bool fertig, const std::vector<Tausch> &t)
{
    QByteArray text = (fertig ? kJournalFertig : kJournalKopf) + '\n';
    for (const Tausch &x : t)
        text += x.ziel.toUtf8() + '\t' + x.neu.toUtf8() + '\t' + x.alt.toUtf8() + '\n';
    text += "ENDE\n";
    const QString temp = journal + kTempEndung;
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool gut = schreibeAlles(f, text.constData(), text.size()) && flushUndSync(f);
    // errno right after the failed call: the caller names the cause.
    int nr = gut ? 0 : errno;
    f.close();
    if (gut && !dateiIO().umbenennen(temp, journal)) {
        gut = false;
        nr = errno;
    }
    if (!gut) {
        QFile::remove(temp);
        errno = nr;
        return false;
    }
    syncOrdner(QFileInfo(journal).absolutePath());
    return true;
}

// The journal's files; false when it is no whole journal as schreibeJournal writes it.
bool leseJournal(const QByteArray &inhalt, bool &fertig, std::vector<Tausch> &t)
{
    const QList<QByteArray> zeilen = inhalt.split('\n');
    if (zeilen.size() < 2 || (zeilen.first() != kJournalKopf && zeilen.first() != kJournalFertig))
        return false;
    fertig = zeilen.first() == kJournalFertig;
    for (int i = 1; i < zeilen.size(); ++i) {
        if (zeilen[i] == "ENDE")
            return true;
        const QList<QByteArray> teile = zeilen[i].split('\t');
        if (teile.size() != 3)
            return false;
        t.push_back({QString::fromUtf8(teile[0]), QString::fromUtf8(teile[1]),
                     QString::fromUtf8(teile[2])});
    }
    return false;
}

// What lstat tells of an entry: which file, of what kind, with how many names, whose.
struct Eintrag
{
    dev_t geraet = 0;
    ino_t inode = 0;
    mode_t art = 0;
    nlink_t links = 0;
    uid_t besitzer = 0;

    bool gleicheDatei(const Eintrag &o) const { return geraet == o.geraet && inode == o.inode; }
    bool eigen() const { return besitzer == ::geteuid(); }
};

std::optional<Eintrag> eintragOhneLink(const QString &pfad)
{
    struct stat sb
    {
    };
    if (pfad.isEmpty() || ::lstat(QFile::encodeName(pfad).constData(), &sb) != 0)
        return std::nullopt;
    return Eintrag{sb.st_dev, sb.st_ino, mode_t(sb.st_mode & S_IFMT), sb.st_nlink, sb.st_uid};
}

// The old file of each line as it was when the line was checked; none where there was none.
using AlteDateien = std::vector<std::optional<Eintrag>>;

enum class Zurueck : uint8_t {
    Gut,
    Offen,      // the old file could not take its name again
    Vertauscht, // the second name no longer named the old file: it was not taken
};

// The private name that gets the checked old file before it takes the live name.
QString zurueckName(const Tausch &x)
{
    return x.ziel + kZurueckEndung;
}

// Takes an entry that is not the old file off the live name of x where that loses no data: a
// link, or another name of a file that has more. A file of its own stays.
void raeumeFremdWeg(const Tausch &x)
{
    const auto e = eintragOhneLink(x.ziel);
    if (e && (e->art == S_IFLNK || (e->art == S_IFREG && e->links > 1)))
        ::unlink(QFile::encodeName(x.ziel).constData());
}

// Frees the private name of x: a second name of the old file left by a rollback that was cut
// off, or an entry that is no file, goes; any other file is kept under a free name.
void raeumeZurueckName(const Tausch &x)
{
    const QString name = zurueckName(x);
    const auto e = eintragOhneLink(name);
    if (!e)
        return;
    const auto alt = eintragOhneLink(x.alt);
    if (e->art != S_IFREG || (alt && alt->gleicheDatei(*e)))
        ::unlink(QFile::encodeName(name).constData());
    else
        behalte(name);
}

// Gives the file held as fd one more name, zurueckName(x), made afresh: never an entry that
// was there, nor one that another process put there.
bool verknuepfeGehalten(const Tausch &x, const qdbase::Deskriptor &fd)
{
    const QByteArray temp = QFile::encodeName(zurueckName(x));
    raeumeZurueckName(x);
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd.fd());
    return ::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW) ==
           0;
}

// Puts the old file of x back under its live name. The second name must still name the file
// erwartet describes, with no other name. That file, held by a descriptor, gets a private name
// of its own, and only that name is renamed to the live one, so the live name can only ever
// become the file that was checked; it is checked again after the rename, and an entry that
// came between is taken off. The restored file steps aside under its copy's name meanwhile, so that
// an undone rename loses it not.
Zurueck legeZurueck(const Tausch &x, const std::optional<Eintrag> &erwartet)
{
    const auto passt = [&](const std::optional<Eintrag> &e) {
        return e && erwartet && e->gleicheDatei(*erwartet) && e->art == erwartet->art &&
               e->links == 1 && e->eigen();
    };
    // The old file is held open by its second name, never through a link, and checked by the
    // descriptor: while it is held its inode cannot pass to another file.
    const qdbase::Deskriptor fd(
        ::open(QFile::encodeName(x.alt).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat sb
    {
    };
    if (!fd || ::fstat(fd.fd(), &sb) != 0)
        return Zurueck::Vertauscht;
    const Eintrag gehalten{sb.st_dev, sb.st_ino, mode_t(sb.st_mode & S_IFMT), sb.st_nlink,
                           sb.st_uid};
    if (!passt(gehalten) || !passt(eintragOhneLink(x.alt)) || gehalten.art != S_IFREG)
        return Zurueck::Vertauscht;
    if (!entferneNebendateien(x.ziel))
        return Zurueck::Offen;
    const QString temp = zurueckName(x);
    if (!verknuepfeGehalten(x, fd))
        return Zurueck::Offen;
    // No rename here replaces an entry: a file that took a name meanwhile stays.
    const bool beiseite = qdbase::existiertOhneLink(x.ziel);
    if ((beiseite && !umbenennenOhneErsetzen(x.ziel, x.neu)) ||
        !umbenennenOhneErsetzen(temp, x.ziel)) {
        if (beiseite && !qdbase::existiertOhneLink(x.ziel))
            umbenennenOhneErsetzen(x.neu, x.ziel);
        ::unlink(QFile::encodeName(temp).constData());
        return Zurueck::Offen;
    }
    const auto live = eintragOhneLink(x.ziel);
    if (live && live->gleicheDatei(gehalten) && live->art == S_IFREG && live->eigen()) {
        // The second name goes while it still names the file now live.
        if (const auto alt = eintragOhneLink(x.alt); alt && alt->gleicheDatei(gehalten))
            ::unlink(QFile::encodeName(x.alt).constData());
        return Zurueck::Gut;
    }
    // Another entry took the private or the live name meanwhile: it leaves the live name, the
    // restored file takes it again, and the old file keeps its second name for the next try.
    raeumeFremdWeg(x);
    if (beiseite)
        umbenennenOhneErsetzen(x.neu, x.ziel);
    ::unlink(QFile::encodeName(temp).constData());
    return Zurueck::Offen;
}

// Puts every old file back; safe to run again after a stop. A line put back keeps the
// restored file under its copy's name until the journal is gone, so that a later run tells a
// line put back (second name gone, copy there) from one whose second name was lost (both
// gone: the live file holds the restored data). Answers the live files that do not hold their
// old data again; vertauscht gets those among them whose second name was found to name
// another file, ohneAlt the live files that keep the restored data because the old file's
// second name was gone.
QStringList nimmZurueck(const std::vector<Tausch> &t, const AlteDateien &alte,
                        QStringList *vertauscht = nullptr, QStringList *ohneAlt = nullptr)
{
    QStringList offen;
    for (size_t i = 0; i < t.size(); ++i) {
        const Tausch &x = t[i];
        if (!x.alt.isEmpty()) {
            if (const auto alt = eintragOhneLink(x.alt)) {
                const auto ziel = eintragOhneLink(x.ziel);
                if (ziel && ziel->gleicheDatei(*alt)) {
                    // Not swapped yet: both names still name the old file.
                    QFile::remove(x.alt);
                } else if (ziel && ziel->art == S_IFREG && ziel->links > 1 &&
                           qdbase::existiertOhneLink(x.neu)) {
                    // Not swapped yet either: the live file has other names, so its second
                    // name is a copy, and the new file still waits under its own name. A line
                    // being put back has no live file while its restored file lies there.
                    QFile::remove(x.alt);
                } else {
                    const Zurueck z = legeZurueck(x, i < alte.size() ? alte[i] : std::nullopt);
                    if (z != Zurueck::Gut)
                        offen << x.ziel;
                    if (z == Zurueck::Vertauscht && vertauscht)
                        *vertauscht << x.ziel;
                }
            } else if (!qdbase::existiertOhneLink(x.neu) && qdbase::existiertOhneLink(x.ziel) &&
                       ohneAlt) {
                // Swapped, and the old file is gone with its second name.
                *ohneAlt << x.ziel;
            }
        } else if (qdbase::existiertOhneLink(x.neu)) {
            // Not swapped yet: the live file never existed.
            QFile::remove(x.neu);
        } else if (qdbase::existiertOhneLink(x.ziel)) {
            const bool ohneNeben = entferneNebendateien(x.ziel);
            QFile::remove(x.ziel);
            if (!ohneNeben || qdbase::existiertOhneLink(x.ziel))
                offen << x.ziel;
        }
    }
    return offen;
}

// Once the journal is gone: the restored files set aside by lines put back. A copy whose
// live file is missing is the only name of its data and stays.
void entferneKopien(const std::vector<Tausch> &t)
{
    for (const Tausch &x : t)
        if (qdbase::existiertOhneLink(x.ziel))
            QFile::remove(x.neu);
}

} // namespace

bool behalte(const QString &pfad)
{
    if (!qdbase::existiertOhneLink(pfad))
        return true;
    for (int i = 1; i <= 1000; ++i) {
        const QString frei = pfad + QLatin1Char('.') + QString::number(i);
        if (qdbase::existiertOhneLink(frei))
            continue;
        if (umbenennenOhneErsetzen(pfad, frei))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool tausche(const QString &journal, std::vector<Tausch> &t, QStringList &offen,
             QStringList *ohneAlt, int *fehlerNr)
{
    offen.clear();
    if (fehlerNr)
        *fehlerNr = 0;
    AlteDateien alte(t.size());
    const auto verwerfen = [&] {
        for (const Tausch &x : t) {
            QFile::remove(x.neu);
            if (!x.alt.isEmpty())
                QFile::remove(x.alt);
        }
        return false;
    };
    // The old files back; one that cannot be keeps its second name and the journal.
    const auto zurueck = [&] {
        offen = nimmZurueck(t, alte, nullptr, ohneAlt);
        syncOrdnerVon(t, journal);
        if (!offen.isEmpty())
            return false;
        QFile::remove(journal);
        return verwerfen();
    };
    // A second name keeps each old file while the new one takes its name; a file that has
    // other names already gets a copy instead, so that the second name is its only one once
    // the swap is done.
    for (size_t i = 0; i < t.size(); ++i) {
        Tausch &x = t[i];
        x.alt.clear();
        if (!QFileInfo::exists(x.ziel))
            continue;
        // An old version an earlier run left under that name is kept under a free one.
        if (!behalte(x.ziel + kAltEndung)) {
            if (fehlerNr)
                *fehlerNr = errno;
            return verwerfen();
        }
        x.alt = x.ziel + kAltEndung;
        const auto live = eintragOhneLink(x.ziel);
        const bool verknuepfen = live && (live->art != S_IFREG || live->links == 1);
        if (!verknuepfen || ::link(QFile::encodeName(x.ziel).constData(),
                                   QFile::encodeName(x.alt).constData()) != 0) {
            const Kopie k = kopiereDatei(x.ziel, x.alt, {});
            if (k != Kopie::Ok) {
                if (fehlerNr && k == Kopie::KeinPlatz)
                    *fehlerNr = ENOSPC;
                else if (fehlerNr && (k == Kopie::Lesefehler || k == Kopie::Schreibfehler))
                    *fehlerNr = EIO;
                return verwerfen();
            }
        }
        alte[i] = eintragOhneLink(x.alt);
    }
    syncOrdnerVon(t, journal);
    errno = 0;
    if (!schreibeJournal(journal, false, t)) {
        if (fehlerNr)
            *fehlerNr = errno;
        return verwerfen();
    }
    for (const Tausch &x : t) {
        // A log left beside the live file would be played into the new one when it opens.
        errno = 0;
        if (!entferneNebendateien(x.ziel) || !dateiIO().umbenennen(x.neu, x.ziel)) {
            if (fehlerNr)
                *fehlerNr = errno;
            return zurueck();
        }
        // A copy swapped for a link meanwhile must not stay the live file.
        const auto live = eintragOhneLink(x.ziel);
        if (!live || live->art != S_IFREG)
            return zurueck();
    }
    syncOrdnerVon(t, journal);
    errno = 0;
    if (!schreibeJournal(journal, true, t)) {
        if (fehlerNr)
            *fehlerNr = errno;
        return zurueck();
    }
    return true;
}

void beendeTausch(const QString &journal, const std::vector<Tausch> &t,
                  const std::function<QString(const Tausch &)> &wohin)
{
    for (const Tausch &x : t) {
        if (x.alt.isEmpty())
            continue;
        const QString ziel = wohin ? wohin(x) : QString();
        // The earlier copy at ziel is replaced only by a whole new one; an old file that could
        // not be moved there keeps its second name.
        bool weg = ziel.isEmpty();
        if (!weg) {
            weg = dateiIO().umbenennen(x.alt, ziel);
            if (!weg) { // another file system
                const QString temp = ziel + QStringLiteral(".qdtmp");
                QFile::remove(temp);
                weg = QFile::copy(x.alt, temp) && dateiIO().umbenennen(temp, ziel);
                if (!weg)
                    QFile::remove(temp);
            }
        }
        if (weg)
            QFile::remove(x.alt);
    }
    QFile::remove(journal);
}

QString abgelehntesJournal(const QString &journal)
{
    return journal + QStringLiteral(".abgelehnt");
}

QStringList abgelehnteJournale(const QString &journal)
{
    // The refused journal and the earlier ones moved on to free names.
    const QFileInfo fi(abgelehntesJournal(journal));
    const QRegularExpression muster(QStringLiteral("^") +
                                    QRegularExpression::escape(fi.fileName()) +
                                    QStringLiteral("(\\.[0-9]+)?$"));
    QStringList r;
    const QDir d(fi.absolutePath());
    for (const QString &n : d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot,
                                        QDir::Name))
        if (muster.match(n).hasMatch())
            r << d.filePath(n);
    return r;
}

namespace {

// A line as tausche writes it: a known live file, its copy and its second name beside it,
// each a regular file of this user where it exists, the copy and the second name with no
// other name (the second name may still be the live file's own: the swap had not begun).
// alt gets the second name's entry as checked; fremd the name of a file of another user or
// with other names.
Tauschstand pruefeZeile(const Tausch &x, const std::function<bool(const QString &)> &bekannt,
                        std::optional<Eintrag> &alt, QString &fremd)
{
    if (x.ziel.isEmpty() || QDir::isRelativePath(x.ziel) || QDir::cleanPath(x.ziel) != x.ziel ||
        !bekannt || !bekannt(x.ziel))
        return Tauschstand::Abgelehnt;
    if (x.neu != x.ziel + kNeuEndung || (!x.alt.isEmpty() && x.alt != x.ziel + kAltEndung))
        return Tauschstand::Abgelehnt;
    // A name a cut-off rollback gave the old file is its second one too many.
    raeumeZurueckName(x);
    const auto ziel = eintragOhneLink(x.ziel);
    const auto neu = eintragOhneLink(x.neu);
    alt = eintragOhneLink(x.alt);
    const auto keineDatei = [&](const QString &pfad, const std::optional<Eintrag> &e) {
        if (!e || e->art == S_IFREG)
            return false;
        fremd = pfad;
        return true;
    };
    if (keineDatei(x.ziel, ziel) || keineDatei(x.neu, neu) || keineDatei(x.alt, alt))
        return Tauschstand::Abgelehnt;
    // links 0: any number; the live file's other names are not touched.
    const auto fremdWenn = [&](const QString &pfad, const std::optional<Eintrag> &e,
                               nlink_t links) {
        if (!e || (e->eigen() && (links == 0 || e->links == links)))
            return false;
        fremd = pfad;
        return true;
    };
    const bool nochLive = ziel && alt && ziel->gleicheDatei(*alt);
    if (fremdWenn(x.ziel, ziel, 0) || fremdWenn(x.neu, neu, 1) ||
        fremdWenn(x.alt, alt, nochLive ? 2 : 1))
        return Tauschstand::Fremd;
    return Tauschstand::Keiner;
}

} // namespace

Tauschergebnis schliesseTauschAb(const QString &journal,
                                 const std::function<bool(const QString &)> &bekannt)
{
    Tauschergebnis e;
    // A journal not yet renamed into place was never in force.
    QFile::remove(journal + kTempEndung);
    QByteArray inhalt;
    qdbase::Deskriptor fd;
    const qdbase::Lesen gelesen =
        qdbase::leseOhneLink(journal, kJournalHoechstens, inhalt, nullptr, &fd);
    if (gelesen == qdbase::Lesen::Fehlt)
        return e;
    // Not written by a restore of this folder: no file it names is touched, the entry itself
    // is put aside (a link is moved, never followed).
    const auto ablehnen = [&](Tauschstand stand) {
        e.stand = stand;
        // An earlier refused journal keeps its files; it moves on to a free name.
        const QString beiseite = abgelehntesJournal(journal);
        // One that cannot be put aside stays where it is, so that its old files stay too.
        e.beiseite = behalte(beiseite) && umbenennenOhneErsetzen(journal, beiseite);
        return e;
    };
    bool fertig = false;
    std::vector<Tausch> t;
    // A journal is only ever renamed into place whole, so anything else is none of ours.
    if (gelesen != qdbase::Lesen::Ok || !leseJournal(inhalt, fertig, t))
        return ablehnen(Tauschstand::Unlesbar);
    struct stat sb
    {
    };
    if (::fstat(fd.fd(), &sb) != 0 || sb.st_uid != ::geteuid() || sb.st_nlink != 1) {
        e.fremd = journal;
        return ablehnen(Tauschstand::Fremd);
    }
    fd.schliesse();
    AlteDateien alte(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const Tauschstand z = pruefeZeile(t[i], bekannt, alte[i], e.fremd);
        if (z != Tauschstand::Keiner)
            return ablehnen(z);
    }
    if (fertig) {
        for (const Tausch &x : t) {
            // A log of the old file left beside the new one would be played into it when it
            // opens, as the swap itself knows.
            entferneNebendateien(x.ziel);
            QFile::remove(x.neu);
            if (!x.alt.isEmpty())
                QFile::remove(x.alt);
        }
        QFile::remove(journal);
        e.stand = Tauschstand::Abgeschlossen;
        return e;
    }
    QStringList vertauscht;
    e.offen = nimmZurueck(t, alte, &vertauscht, &e.ohneAlt);
    syncOrdnerVon(t, journal);
    if (!e.offen.isEmpty() && e.offen == vertauscht) {
        // Nothing is left to try again: the journal would only be refused at the next start.
        ablehnen(Tauschstand::Vertauscht);
        entferneKopien(t);
        return e;
    }
    if (!e.offen.isEmpty()) {
        // The journal stays: the next start tries again.
        e.stand = Tauschstand::NichtZurueckgenommen;
        return e;
    }
    QFile::remove(journal);
    entferneKopien(t);
    e.stand = Tauschstand::Zurueckgenommen;
    return e;
}

QStringList reste(const QString &ordner)
{
    QStringList r;
    if (ordner.isEmpty())
        return r;
    // The names of a run and the free names behalte gives them.
    static const QRegularExpression muster(
        QStringLiteral("\\.(qdneu|qdalt|qdzurueck)(\\.[0-9]+)?$|\\.(qdneu|qdalt)\\.qdtmp$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir d(ordner);
    for (const QString &n :
         d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (muster.match(n).hasMatch())
            r << d.filePath(n);
    return r;
}

void entferneReste(const QString &ordner)
{
    for (const QString &n : reste(ordner))
        QFile::remove(n);
}

} // namespace qdbackup
