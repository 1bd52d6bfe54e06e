#include "backup/BackupIntern.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace qdbackup {

namespace {

const QString kTempEndung = QStringLiteral(".qdtmp");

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
    return ::fsync(f.handle()) == 0;
}

bool istSqlite(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

} // namespace

DateiIO &dateiIO()
{
    static DateiIO io{
        qdbase::Seam<int64_t(QIODevice &, char *, int64_t)>(
            [](QIODevice &d, char *p, int64_t n) { return int64_t(d.read(p, n)); }),
        qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)>(
            [](QIODevice &d, const char *p, int64_t n) { return int64_t(d.write(p, n)); }),
        qdbase::Seam<bool(const QString &, const QString &)>(&umbenennenPosix)};
    return io;
}

Kopie kopiereDatei(const QString &quelle, const QString &ziel, const BlockFortschritt &f)
{
    QFile q(quelle);
    if (!q.open(QIODevice::ReadOnly) || q.size() <= 0)
        return Kopie::QuelleFehlt;
    const QString temp = ziel + kTempEndung;
    QFile t(temp);
    if (!t.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Kopie::Zielfehler;
    std::vector<char> puffer(static_cast<size_t>(kBlock));
    int64_t kopiert = 0;
    Kopie ergebnis = Kopie::Ok;
    for (;;) {
        const int64_t n = dateiIO().lesen(q, puffer.data(), kBlock);
        if (n < 0) {
            ergebnis = Kopie::Lesefehler;
            break;
        }
        if (n == 0)
            break;
        if (!schreibeAlles(t, puffer.data(), n)) {
            ergebnis = Kopie::Schreibfehler;
            break;
        }
        kopiert += n;
        if (f && f(n, kopiert)) {
            ergebnis = Kopie::Abbruch;
            break;
        }
    }
    // A source that shrank or grew while it was read is not a good copy either.
    if (ergebnis == Kopie::Ok && kopiert != q.size())
        ergebnis = Kopie::Lesefehler;
    if (ergebnis == Kopie::Ok && !flushUndSync(t))
        ergebnis = Kopie::Schreibfehler;
    t.close();
    if (ergebnis == Kopie::Ok && t.error() != QFileDevice::NoError)
        ergebnis = Kopie::Schreibfehler;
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

void entferneNebendateien(const QString &db)
{
    for (const char *e : {"-wal", "-shm", "-journal"})
        QFile::remove(db + QLatin1String(e));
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
        if (!q->datei.open(QIODevice::ReadOnly)) {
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
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(temp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return Zip::Archivfehler;
    ZipQuelle q;
    q.datei.setFileName(quelle);
    q.groesse = fi.size();
    q.mtime = mtime;
    q.fortschritt = &fortschritt;
    zip_error_init(&q.fehler);
    zip_source_t *src = zip_source_function(z, &zipQuelleCb, &q);
    if (!src || zip_file_add(z, eintrag.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        zip_discard(z);
        zip_error_fini(&q.fehler);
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
    else if (!geschlossen)
        ergebnis = Zip::Archivfehler;
    else if (!dateiIO().umbenennen(temp, archiv))
        ergebnis = Zip::Archivfehler;
    if (ergebnis != Zip::Ok)
        QFile::remove(temp);
    return ergebnis;
}

Zip entpackeArchiv(const QString &archiv, const QString &zielordner,
                   const std::function<QString(const QString &)> &zielname,
                   const std::function<void(int64_t, int64_t)> &fortschritt)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archiv).constData(), ZIP_RDONLY, &err);
    if (!z)
        return Zip::Archivfehler;
    struct Eintrag
    {
        zip_uint64_t index;
        QString ziel;
        bool ordner;
        int64_t groesse;
    };
    std::vector<Eintrag> eintraege;
    int64_t gesamt = 0;
    const QString basis = QDir::cleanPath(zielordner);
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *roh = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        QString rel = roh ? sichererPfad(QString::fromUtf8(roh)) : QString();
        if (rel.isEmpty() || istLink(z, zip_uint64_t(i))) {
            zip_discard(z);
            return Zip::Unsicher;
        }
        const bool ordner = rel.endsWith(QLatin1Char('/'));
        if (!ordner && !rel.contains(QLatin1Char('/')) && zielname)
            rel = zielname(rel);
        const QString ziel = QDir::cleanPath(basis + QLatin1Char('/') + rel);
        if (!ziel.startsWith(basis + QLatin1Char('/'))) {
            zip_discard(z);
            return Zip::Unsicher;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        const int64_t g = (st.valid & ZIP_STAT_SIZE) ? int64_t(st.size) : 0;
        gesamt += g;
        eintraege.push_back({zip_uint64_t(i), ziel, ordner, g});
    }
    std::vector<char> puffer(static_cast<size_t>(kBlock));
    int64_t erledigt = 0;
    Zip ergebnis = Zip::Ok;
    for (const Eintrag &e : eintraege) {
        if (e.ordner) {
            if (!QDir().mkpath(e.ziel)) {
                ergebnis = Zip::Archivfehler;
                break;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(e.ziel).absolutePath())) {
            ergebnis = Zip::Archivfehler;
            break;
        }
        zip_file_t *zf = zip_fopen_index(z, e.index, 0);
        const QString temp = e.ziel + kTempEndung;
        QFile t(temp);
        if (!zf || !t.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            if (zf)
                zip_fclose(zf);
            ergebnis = Zip::Archivfehler;
            break;
        }
        bool gut = true;
        for (;;) {
            const zip_int64_t r = zip_fread(zf, puffer.data(), zip_uint64_t(kBlock));
            if (r < 0) {
                gut = false;
                ergebnis = Zip::Lesefehler;
                break;
            }
            if (r == 0)
                break;
            if (!schreibeAlles(t, puffer.data(), r)) {
                gut = false;
                ergebnis = Zip::Archivfehler;
                break;
            }
            erledigt += r;
            if (fortschritt)
                fortschritt(erledigt, gesamt);
        }
        zip_fclose(zf);
        gut = gut && flushUndSync(t);
        t.close();
        if (gut) {
            entferneNebendateien(e.ziel);
            gut = dateiIO().umbenennen(temp, e.ziel);
            if (!gut)
                ergebnis = Zip::Archivfehler;
        } else if (ergebnis == Zip::Ok) {
            ergebnis = Zip::Archivfehler;
        }
        if (!gut) {
            QFile::remove(temp);
            break;
        }
    }
    zip_discard(z);
    return ergebnis;
}

} // namespace qdbackup
