/*
 * Moves the files of an update folder into the data folder and writes single files through a
 * temporary one. uebernehmeDaten first collects the moves, then parks the databases beside their
 * targets and checks them with datenbankGesund and lieferdatenFehlen, and only then moves files
 * into place, so a bad database stops the run before a target file is touched. The moving and
 * syncing helpers return a plain bool and leave the cause in errno, which a caller must read
 * before another call changes it. schreibeDateiSicher does its system calls through the shared
 * table in dateiSchreiben.
 */
#include "data/DatenUebernahme.h"

#include "base/DateiOhneLink.h"
#include "base/Sprache.h"
#include "base/ssMeldung.h"
#include "data/sqlitedb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace qddata {

namespace {

QString ordnerMitSchraegstrich(QString p)
{
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// Reads errno at the moment of the call, so nothing that may change it can stand between the
// failed operation and this.
QString systemFehler()
{
    return qdbase::grundInKlammern(qdbase::dateiFehlerGrund(errno));
}

} // namespace

// Expects a bare file name, since a path would not match. uebernehmeDaten replaces databases with
// these names and keeps an existing one with another name.
bool istLieferdatenbank(const QString &name)
{
    return name.compare(QLatin1String("daten.db"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("data.db"), Qt::CaseInsensitive) == 0;
}

bool datenbankGesund(const QString &datei)
{
    // A pipe or a device in the update's place would block the engine's read for good.
    if (!qdbase::istNurDatei(datei) || !qdsql::nebendateiHindernis(datei).isEmpty())
        return false;
    // Stays null if the open cannot allocate a handle; otherwise a failed open may leave one too,
    // so the close below runs on both paths. Closing null does nothing.
    sqlite3 *db = nullptr;
    bool gut = false;
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // A sound database gives exactly one row, "ok"; a damaged one gives a row for each problem
        // found. The second step therefore has to report the end.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            gut = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == "ok" &&
                  sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return gut;
}

namespace {

// The tables of the shipped data that the program reads, with their columns: the prefixes and
// special prefixes, the label stocks and the card formats.
struct TLieferTabelle
{
    const char *name;
    std::initializer_list<const char *> spalten;
};
const TLieferTabelle kLieferTabellen[] = {
    {"QDPREFIX",
     {"hrowID", "Prefix", "Menue", "DXCC", "WAZ", "ITU", "Continent", "Country", "QSLBureau", "WAE",
      "wiePref", "DXCC2", "ADIFNr", "sel", "u", "Rec"}},
    {"QDPREFIXspec",
     {"hrowID", "Prefix", "Menue", "DXCC", "WAZ", "ITU", "Continent", "Country", "WAE", "wiePref",
      "DXCC2", "ADIFNr", "sel", "u", "Rec"}},
    {"VEMP1001", {"hrowID", "Gruppe", "Name", "Breite", "Hoehe", "FormatBlatt", "Rec"}},
    {"VEMP1002", {"hrowID", "Gruppe", "Name", "Rec"}},
};

} // namespace

// Gives an absent table by its name and an absent column as table.column: VEMP1002 without Rec
// yields "VEMP1002.Rec". The list is empty when nothing is missing, and a database that cannot be
// opened counts as lacking all the tables.
QStringList lieferdatenFehlen(const QString &datei)
{
    QStringList fehlt;
    sqlite3 *db = nullptr;
    if (!qdsql::nebendateiHindernis(datei).isEmpty() ||
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        for (const TLieferTabelle &t : kLieferTabellen)
            fehlt << QLatin1String(t.name);
        return fehlt;
    }
    sqlite3_stmt *st = nullptr;
    // Lists the columns of the table bound to ?1; a view of that name does not count. If preparing
    // fails, st stays null and the loop reports the tables as missing.
    sqlite3_prepare_v2(db,
                       "SELECT p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                       "WHERE m.type = 'table' AND m.name = ?1 COLLATE NOCASE",
                       -1, &st, nullptr);
    for (const TLieferTabelle &t : kLieferTabellen) {
        QStringList da;
        if (st) {
            // The one statement serves all tables, and SQLite accepts a new binding only after a
            // reset. SQLITE_STATIC fits because the names are literals that outlive the statement.
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, t.name, -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW)
                da << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        }
        // A table has at least one column, so no rows means no table; its columns are then not
        // listed one by one.
        if (da.isEmpty()) {
            fehlt << QLatin1String(t.name);
            continue;
        }
        for (const char *s : t.spalten)
            if (!da.contains(QLatin1String(s), Qt::CaseInsensitive))
                fehlt << QLatin1String(t.name) + QLatin1Char('.') + QLatin1String(s);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return fehlt;
}

// Success means the bytes have been synced to disk, so the caller may delete the source
// afterwards. An old ziel is removed first, because NewOnly refuses an existing file, and a copy
// that breaks off is removed again.
bool kopiereSicher(const QString &quelle, const QString &ziel)
{
    QFile q, z(ziel);
    QFile::remove(ziel);
    // Only a regular file is read: a pipe or a device would hold the copy for good.
    if (qdbase::oeffneNurDatei(quelle, q) != qdbase::Lesen::Ok ||
        !z.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool ok = true;
    while (ok && !q.atEnd()) {
        const QByteArray b = q.read(1 << 16);
        // A read error also returns an empty block, so the error state is asked separately; a
        // short write counts as failure.
        ok = q.error() == QFileDevice::NoError && z.write(b) == b.size();
    }
    // flush hands Qt's own buffer to the system first, as fsync covers only what the system
    // already has.
    ok = ok && z.flush() && ::fsync(z.handle()) == 0;
    // The cause stays in errno for the caller's message.
    const int nr = errno;
    z.close();
    if (!ok) {
        QFile::remove(ziel);
        errno = nr;
    }
    return ok;
}

// rename replaces an existing ziel in one step, where QFile::rename would refuse it. It works only
// within one file system and otherwise fails with EXDEV.
bool ersetze(const QString &quelle, const QString &ziel)
{
    return std::rename(QFile::encodeName(quelle).constData(),
                       QFile::encodeName(ziel).constData()) == 0;
}

// Across file systems the content is copied to ziel.kopie and renamed from there, so ziel never
// shows a half-written file. The source goes last, and failing to remove it does not change the
// result.
bool verschiebeDatei(const QString &quelle, const QString &ziel)
{
    if (ersetze(quelle, ziel))
        return true;
    // Copying helps only against the file system boundary; other causes are passed on in errno.
    if (errno != EXDEV)
        return false;
    const QFile::Permissions rechte = QFileInfo(quelle).permissions();
    const QString zwischen = ziel + QStringLiteral(".kopie");
    if (!kopiereSicher(quelle, zwischen))
        return false;
    // The copy was created with default rights, so they are set before the rename and ziel appears
    // with the right ones.
    QFile::setPermissions(zwischen, rechte);
    if (!ersetze(zwischen, ziel)) {
        QFile::remove(zwischen);
        return false;
    }
    QFile::remove(quelle);
    return true;
}

// A rename or removal changes the folder's entries rather than the file, so it is sure to survive
// a power failure only once the folder itself is synced.
bool ordnerSichern(const QString &datei)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(datei).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// One instance serves the whole process and is returned as a non-const reference, so a change to
// it reaches later calls of schreibeDateiSicher. That function relies on the POSIX convention of a
// negative result with the cause in errno.
DateiSchreiben &dateiSchreiben()
{
    static DateiSchreiben d{
        qdbase::Seam<int64_t(int, const char *, int64_t)>(
            [](int fd, const char *p, int64_t n) { return int64_t(::write(fd, p, size_t(n))); }),
        qdbase::Seam<int(int)>([](int fd) { return ::fsync(fd); }),
        qdbase::Seam<int(const char *, const char *)>(
            [](const char *von, const char *nach) { return std::rename(von, nach); })};
    return d;
}

// Until the rename, datei keeps its old content, because the bytes go to a temporary file that is
// synced first. grund may be null.
bool schreibeDateiSicher(const QString &datei, const QByteArray &inhalt, QString *grund)
{
    QByteArray temp;
    // Takes the error number by value, since unlink can overwrite errno. temp is empty before the
    // temporary file exists and again after the rename, so only an existing one is deleted.
    const auto scheitern = [&](int nr) {
        if (!temp.isEmpty())
            ::unlink(temp.constData());
        if (grund)
            *grund = qdbase::dateiFehlerGrund(nr);
        return false;
    };
    if (int nr = 0; !qdbase::legeOrdnerAn(QFileInfo(datei).absolutePath(), nr))
        return scheitern(nr);
    // a pipe or device at the name is not replaced by a file
    if (const QString h = qdbase::keinDateiZiel(datei); !h.isEmpty()) {
        if (grund)
            *grund = h;
        return false;
    }
    const QByteArray ziel = QFile::encodeName(datei);
    // mkostemp replaces the six X in place with a unique ending. The file lies in the target's
    // folder, so the rename stays within one file system.
    QByteArray muster = ziel + ".XXXXXX";
    const int fd = ::mkostemp(muster.data(), O_CLOEXEC);
    if (fd < 0)
        return scheitern(errno);
    temp = muster;
    const char *p = inhalt.constData();
    int64_t rest = inhalt.size();
    int nr = 0;
    while (rest > 0 && nr == 0) {
        // A write of 0 bytes sets no errno, so an old value must not pass for its cause. Partial
        // writes are normal: if 4 of 10 bytes are taken, p moves on by 4 and the remaining 6 are
        // tried again.
        errno = 0;
        const int64_t w = dateiSchreiben().schreiben(fd, p, rest);
        if (w > 0) {
            p += w;
            rest -= w;
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            nr = errno != 0 ? errno : ENOSPC; // a write of 0 bytes: nothing more fits
        }
    }
    if (nr == 0 && dateiSchreiben().sync(fd) != 0)
        nr = errno;
    // The descriptor is closed even after an error, but nr keeps the first cause.
    if (::close(fd) != 0 && nr == 0)
        nr = errno;
    if (nr == 0 && dateiSchreiben().umbenennen(temp.constData(), ziel.constData()) != 0)
        nr = errno;
    if (nr != 0)
        return scheitern(nr);
    temp.clear();
    if (!ordnerSichern(datei)) {
        nr = errno;
        QFile::remove(datei);
        return scheitern(nr);
    }
    return true;
}

void entferneDateiSicher(const QString &datei)
{
    if (QFile::remove(datei))
        ordnerSichern(datei);
}

// Runs in four passes: collect, park and check the databases, move into place, tidy up. Without
// unterordner only the files directly in quelle are taken and its sub-folders stay as they are. On
// false, fehler holds a message for the user.
bool uebernehmeDaten(const QString &quelle, const QString &ziel, QString &fehler, bool unterordner)
{
    struct Schritt
    {
        // bereit is the path of the parked database and stays empty while nothing is parked;
        // verwerfen and the move pass decide by it.
        QString von, nach, bereit;
    };
    std::vector<Schritt> schritte;
    QStringList weg; // update copies of databases the folder keeps
    const std::function<void(const QString &, const QString &)> sammle = [&](const QString &q,
                                                                             const QString &z) {
        const QFileInfoList eintraege = QDir(q).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QFileInfo &fi : eintraege) {
            const QString nach = ordnerMitSchraegstrich(z) + fi.fileName();
            // A link to a folder is handled as an entry of its own, which keeps the recursion from
            // leaving quelle.
            if (fi.isDir() && !fi.isSymLink()) {
                if (unterordner)
                    sammle(fi.filePath(), nach);
                continue;
            }
            // If the target already has log.db, the update's log.db is only noted for removal;
            // without one it is moved like other files, and data.db is always replaced.
            if (fi.fileName().endsWith(QLatin1String(".db"), Qt::CaseInsensitive) &&
                QFileInfo::exists(nach) && !istLieferdatenbank(fi.fileName())) {
                weg << fi.filePath();
                continue;
            }
            schritte.push_back({fi.filePath(), nach, {}});
        }
    };
    sammle(quelle, ziel);
    const auto verwerfen = [&] {
        for (const Schritt &s : schritte)
            if (!s.bereit.isEmpty())
                QFile::remove(s.bereit);
        return false;
    };
    // Databases first go beside their target and are checked there.
    for (Schritt &s : schritte) {
        if (!s.von.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
            continue;
        if (!QDir().mkpath(QFileInfo(s.nach).absolutePath())) {
            fehler = QStringLiteral("Der Ordner kann nicht angelegt werden: ") +
                     QFileInfo(s.nach).absolutePath();
            return verwerfen();
        }
        // data.db waits as data.db.neu in the target's folder, so putting it in place later is a
        // single rename without copying.
        const QString bereit = s.nach + QStringLiteral(".neu");
        if (!verschiebeDatei(s.von, bereit)) {
            fehler = QStringLiteral("Die Datei kann nicht verschoben werden: ") + s.von;
            return verwerfen();
        }
        s.bereit = bereit;
        const bool gesund = datenbankGesund(bereit);
        // A sound database of another make would leave the program without its reference data.
        const QStringList fehlt = gesund && istLieferdatenbank(QFileInfo(s.nach).fileName())
                                      ? lieferdatenFehlen(bereit)
                                      : QStringList();
        if (!gesund || !fehlt.isEmpty()) {
            // At most five missing names are shown: with seven, the first five and an ellipsis.
            fehler = !gesund
                         ? QStringLiteral("Die Datenbank ") + QFileInfo(s.nach).fileName() +
                               QStringLiteral(" des Updates ist beschädigt und wird nicht "
                                              "übernommen; die vorhandenen Daten bleiben "
                                              "unverändert.")
                         : QStringLiteral("Der Datenbank ") + QFileInfo(s.nach).fileName() +
                               QStringLiteral(" des Updates fehlen Tabellen oder Spalten, die das "
                                              "Programm liest (") +
                               fehlt.mid(0, 5).join(QStringLiteral(", ")) +
                               (fehlt.size() > 5 ? QStringLiteral(", …") : QString()) +
                               QStringLiteral("); sie wird nicht übernommen, die vorhandenen "
                                              "Daten bleiben unverändert.");
            // The update's copy goes back, so that the update folder shows what came.
            verschiebeDatei(bereit, s.von);
            // Keeps verwerfen from deleting this copy, even if moving it back did not work.
            s.bereit.clear();
            return verwerfen();
        }
    }
    for (const Schritt &s : schritte) {
        // A parked database has its folder already and needs only the rename; other files may need
        // the folder created and a copy across file systems.
        const bool ok = s.bereit.isEmpty() ? QDir().mkpath(QFileInfo(s.nach).absolutePath()) &&
                                                 verschiebeDatei(s.von, s.nach)
                                           : ersetze(s.bereit, s.nach);
        if (!ok) {
            fehler =
                QStringLiteral("Die Datei kann nicht verschoben werden: ") + s.von + systemFehler();
            return verwerfen();
        }
    }
    // Reached only when all moves succeeded, so a failed run leaves these copies in the update
    // folder.
    for (const QString &w : weg)
        QFile::remove(w);
    if (!unterordner)
        return true;
    // Emptied sub-folders go, deepest first.
    QStringList ordner;
    QDirIterator it(quelle, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        ordner << it.next();
    // A path sorts after its own beginning, so descending order puts "a/b" before "a". rmdir
    // removes only empty folders, so one that still holds something stays.
    std::sort(ordner.begin(), ordner.end(), std::greater<>());
    for (const QString &o : ordner)
        QDir().rmdir(o);
    return true;
}

} // namespace qddata
