// Backing up a data folder plainly and packed, beside "cp -r" + sync and "zip -r" on the same
// machine in the same run. bench_backup [--groesse=256M] [--runden=3] [--qsos=1000000]
// [--nur-lauf]: the folder (log and label databases, log files, card scans and small settings
// files) lies in a temporary folder that is removed at the end; each round runs ours and the
// tool one after the other, and the medians are compared. The full plain backup run as the
// wizard starts it (every file of the file table, progress handled per block) is measured on a
// data folder of the program's databases with --qsos printed records, built at the start.
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "data/oSetups.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads a number with an optional k, M or G in powers of 1024: strtod stops at the letter, so
// "256M" gives 256 * 2^20 = 268435456 and "1.5G" gives 1610612736. Without a letter the number
// counts bytes. Text without a number gives 0, which main turns down because it is below 1M.
int64_t leseGroesse(const char *text)
{
    char *ende = nullptr;
    const double v = std::strtod(text, &ende);
    int64_t faktor = 1;
    if (ende && (*ende == 'k' || *ende == 'K'))
        faktor = int64_t(1) << 10;
    else if (ende && (*ende == 'm' || *ende == 'M'))
        faktor = int64_t(1) << 20;
    else if (ende && (*ende == 'g' || *ende == 'G'))
        faktor = int64_t(1) << 30;
    return int64_t(v * double(faktor));
}

// Runs a whole script of statements on the file, which SQLite creates when it is missing. The
// error text belongs to SQLite and has to go back through sqlite3_free. The handle is closed after
// a failed open too, because SQLite hands one out even then.
bool sql(const QString &datei, const std::string &text)
{
    sqlite3 *db = nullptr;
    bool gut = sqlite3_open(QFile::encodeName(datei).constData(), &db) == SQLITE_OK;
    char *fehler = nullptr;
    gut = gut && sqlite3_exec(db, text.c_str(), nullptr, nullptr, &fehler) == SQLITE_OK;
    if (fehler) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(datei), fehler);
        sqlite3_free(fehler);
    }
    sqlite3_close(db);
    return gut;
}

// QFile does not create missing folders, so the parent path is made first. A write that takes
// fewer bytes than given counts as a failure.
bool schreibe(const QString &datei, const QByteArray &inhalt)
{
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// The generator fills whole 32-bit words, so n is rounded down to a multiple of 4: 10 gives 8
// bytes, and 1 to 3 give an empty array. The buffer may start uninitialised because fillRange then
// overwrites every byte of it.
QByteArray zufall(int64_t n, QRandomGenerator &rng)
{
    QByteArray b(qsizetype(n & ~int64_t(3)), Qt::Uninitialized);
    rng.fillRange(reinterpret_cast<quint32 *>(b.data()), b.size() / 4);
    return b;
}

// A data folder of about groesse bytes: 40 % log database, 10 % label database with pictures,
// 20 % ADIF log files, 30 % card scans (which do not pack), and small settings files.
bool erzeugeDatenordner(const QString &ordner, int64_t groesse)
{
    // The fixed seed gives the card scans the same sizes and bytes in each run of the same
    // --groesse. The blobs made by SQLite's randomblob are not covered by it.
    QRandomGenerator rng(4711);
    // Reckons with about 190 bytes per row: 256M gives 107374182 / 190 = 565127 rows. Small
    // folders still get 1000.
    const int64_t qsos = std::max<int64_t>(1000, groesse * 4 / 10 / 190);
    if (!sql(ordner + "/userdaten.db",
             "PRAGMA journal_mode=DELETE; CREATE TABLE QSO(NR INTEGER PRIMARY KEY, CALL TEXT, "
             "QSO_DATE TEXT, TIME_ON TEXT, BAND TEXT, MODE TEXT, FREQ REAL, RST_SENT TEXT, "
             "RST_RCVD TEXT, NAME TEXT, QTH TEXT, GRIDSQUARE TEXT, QSL_RCVD TEXT, COMMENT TEXT);"
             "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
                 std::to_string(qsos) +
                 ") INSERT INTO QSO SELECT i, printf('DL%dABC', i % 9973), "
                 "printf('2023%02d%02d', i % 12 + 1, i % 28 + 1), printf('%04d', i % 2400), "
                 "'20M', CASE i % 3 WHEN 0 THEN 'FT8' WHEN 1 THEN 'CW' ELSE 'SSB' END, "
                 "14.074 + (i % 50) / 1000.0, '599', '579', printf('Name %d', i % 511), "
                 "printf('QTH %d', i % 1777), printf('JO%02dAB', i % 90), 'Y', "
                 "hex(randomblob(24)) FROM z;"))
        return false;
    // One picture takes 200000 bytes, half random and half zeros, so only about half of it packs
    // away. 256M gives 26843545 / 200000 = 134 pictures; at 1M the division yields 0 and the lower
    // bound makes it one.
    const int64_t bilder = std::max<int64_t>(1, groesse / 10 / 200000);
    if (!sql(ordner + "/userLabel.db",
             "CREATE TABLE LABEL(NR INTEGER PRIMARY KEY, NAME TEXT, BILD BLOB);"
             "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
                 std::to_string(bilder) +
                 ") INSERT INTO LABEL SELECT i, printf('Karte %d', i), "
                 "randomblob(100000) || zeroblob(100000) FROM z;"))
        return false;
    if (!sql(ordner + "/usereinstellungen.db",
             "CREATE TABLE SETUP(NR INTEGER PRIMARY KEY, WERT TEXT);"
             "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 5000) "
             "INSERT INTO SETUP SELECT i, printf('Einstellung %d = %d', i, i * 7) FROM z;"))
        return false;
    // Log files as other programs write them.
    for (int d = 0; d < 4; ++d) {
        // Each of the four files gets a twentieth of the total, together the 20 %. The loop tests
        // the size before it adds a record, so a file may run over by less than one record.
        QByteArray adif;
        adif.reserve(qsizetype(groesse / 20));
        for (int i = 0; adif.size() < groesse / 20; ++i) {
            const QByteArray call = "DL" + QByteArray::number(i % 9973) + "ABC";
            // An ADIF tag carries the length of its value, which varies for the call: DL0ABC has 6
            // characters, DL9972ABC has 9. The date stays valid at 8 digits, because 1010 + i % 18
            // runs from 1010 to 1027, that is 10 to 27 October.
            adif += "<CALL:" + QByteArray::number(call.size()) + ">" + call +
                    " <QSO_DATE:8>2023" + QByteArray::number(1010 + i % 18) +
                    " <TIME_ON:4>1345 <BAND:3>20M <MODE:3>FT8 <FREQ:6>14.074 <RST_SENT:3>-12 "
                    "<GRIDSQUARE:4>JO31 <QSL_RCVD:1>N <EOR>\n";
        }
        if (!schreibe(ordner + QStringLiteral("/Logbuch/log%1.adi").arg(d), adif))
            return false;
    }
    // Card scans: compressed pictures do not pack any further.
    for (int64_t rest = groesse * 3 / 10, i = 0; rest > 0; ++i) {
        // A scan has 2500000 to 3499999 bytes, and the last one takes what is left. zufall may
        // return up to three bytes fewer than n, but rest is lowered by the full n, so the loop
        // comes to its end.
        const int64_t n = std::min<int64_t>(rest, 2500000 + int64_t(rng.bounded(1000000)));
        if (!schreibe(ordner + QStringLiteral("/Bilder/karte%1.jpg").arg(i), zufall(n, rng)))
            return false;
        rest -= n;
    }
    for (int i = 0; i < 20; ++i)
        if (!schreibe(ordner + QStringLiteral("/Einstellungen/liste%1.ini").arg(i),
                      QByteArray("[Liste]\nSpalten=CALL;BAND;MODE\n").repeated(40)))
            return false;
    return true;
}

// The files below ordner, relative to it.
QStringList dateien(const QString &ordner)
{
    QStringList r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << QDir(ordner).relativeFilePath(it.next());
    // The iterator promises no order. Sorting makes each run go through the files in the same
    // sequence.
    r.sort();
    return r;
}

// Adds up the file lengths, not the disk blocks they occupy. A folder that does not exist gives 0.
int64_t ordnerGroesse(const QString &ordner)
{
    int64_t s = 0;
    for (const QString &d : dateien(ordner))
        s += QFileInfo(ordner + QLatin1Char('/') + d).size();
    return s;
}

// Our backup of every file of the folder, as a backup run does it: each database held still
// while it is read, each file copied plainly or packed into an archive of its own.
bool unsereSicherung(const QString &quelle, const QString &ziel, bool packen)
{
    for (const QString &d : dateien(quelle)) {
        const QString q = quelle + QLatin1Char('/') + d;
        const QString z = ziel + QLatin1Char('/') + d;
        // The relative path is kept below ziel, so its subfolders have to exist before the file is
        // written.
        QDir().mkpath(QFileInfo(z).absolutePath());
        // The lock lives for one pass of the loop, so only one source file is held at a time. The
        // data is read through lesedatei(), while the name inside the archive is taken from the
        // source path q.
        qdbackup::LeseSperre sperre(q);
        if (!sperre.ok())
            return false;
        if (packen) {
            if (qdbackup::packeDatei(sperre.lesedatei(), QFileInfo(q).fileName(),
                                     z + QStringLiteral(".zip"), {}) != qdbackup::Zip::Ok)
                return false;
        } else if (qdbackup::kopiereDatei(sperre.lesedatei(), z, [](int64_t, int64_t) {
                       return false;
                   }) != qdbackup::Kopie::Ok) {
            return false;
        }
    }
    return true;
}

// The program's databases: the printed records (one row per QSO), label designs with their
// pictures, the settings and a logbook of a tenth of the QSOs.
bool erzeugeProgrammdaten(const QString &ordner, int64_t qsos)
{
    // Builds the script for one table, so the print list and the logbook get the same columns and
    // the same kind of rows. NR is i * 7919 modulo n + 1: for n = 1000000 row 1 gets 7919 and row
    // 127 gets 5712. Each number from 1 to n comes up once as long as n + 1 is not a multiple of
    // the prime 7919; otherwise numbers repeat and the primary key refuses the insert.
    const auto qsoTabelle = [](const char *tabelle, int64_t n) {
        return std::string("PRAGMA journal_mode=DELETE; CREATE TABLE ") + tabelle +
               "(NR INTEGER PRIMARY KEY, CALL TEXT, QSO_DATE TEXT, TIME_ON TEXT, BAND TEXT, "
               "MODE TEXT, FREQ REAL, RST_SENT TEXT, RST_RCVD TEXT, NAME TEXT, QTH TEXT, "
               "GRIDSQUARE TEXT, QSL_SENT TEXT, QSL_RCVD TEXT, LABEL TEXT, COMMENT TEXT);"
               "CREATE INDEX " +
               tabelle + "_CALL ON " + tabelle +
               "(CALL);"
               "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
               std::to_string(n) + ") INSERT INTO " + tabelle +
               // Rows in neither number, call nor date order.
               " SELECT (i * 7919) % " + std::to_string(n + 1) +
               ", printf('DL%dABC', (i * 31) % 9973), "
               "printf('20%02d%02d%02d', 10 + i % 14, i % 12 + 1, i % 28 + 1), "
               "printf('%04d', (i * 37) % 2400), '20M', "
               "CASE i % 3 WHEN 0 THEN 'FT8' WHEN 1 THEN 'CW' ELSE 'SSB' END, "
               "14.074 + (i % 50) / 1000.0, '599', '579', printf('Name %d', i % 511), "
               "printf('QTH %d', i % 1777), printf('JO%02dAB', i % 90), 'Y', 'N', "
               "printf('Karte %d', i % 7), hex(randomblob(16)) FROM z;";
    };
    // The chain stops at the first database that cannot be written. The logbook keeps at least one
    // row when qsos is below 10.
    return sql(ordner + "/userdaten.db", qsoTabelle("VEMPGEDR", qsos)) &&
           sql(ordner + "/userlogbuch.db", qsoTabelle("VEMPLB", std::max<int64_t>(1, qsos / 10))) &&
           sql(ordner + "/userLabel.db",
               "CREATE TABLE QDLABELS(NR INTEGER PRIMARY KEY, NAME TEXT, BILD BLOB);"
               "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 150) "
               "INSERT INTO QDLABELS SELECT i, printf('Karte %d', i), "
               "randomblob(100000) || zeroblob(100000) FROM z;") &&
           sql(ordner + "/usereinstellungen.db",
               "CREATE TABLE VEMPSETP(NR INTEGER PRIMARY KEY, WERT BLOB);"
               "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 200) "
               "INSERT INTO VEMPSETP SELECT i, randomblob(4000) FROM z;");
}

// A full plain backup of the data folder as the wizard runs it, into a set folder below
// backup; the progress handler processes pending events per block, as the wizard's window does.
bool vollsicherung(const QString &backup)
{
    TBackupRestoreFkt &f = oBackupRestoreFkt();
    // The tree is filled first and then handed to SichereDateien, which takes from it what to back
    // up.
    TBackupBaum baum;
    f.AufbauAuswahlundDatensicherungsart(true, &baum, nullptr);
    // Only the copy progress message leads to event processing; the others pass without effect.
    // The handler leaves its bool reference untouched.
    const PFortschrittBackupRestore handler = [](enumBackupRestoreFortschritt m, const QString &,
                                                 int64_t, int64_t, const QString &, int64_t,
                                                 int64_t, bool &) {
        if (m == eBackupRestoreFKopieProgress)
            QCoreApplication::processEvents();
    };
    f.SichereDateien(true, backup, TBackupRestoreFkt::Satzordner(1), 1, baum, false, false, false,
                     false, {}, {}, handler);
    // Success is asked for after the run, since nothing is taken from the SichereDateien call
    // itself.
    return f.letzterLaufVollstaendig();
}

// Runs a program to its end and accepts only a normal exit with code 0. An empty ordner leaves the
// working folder of this process in force.
bool starte(const QString &programm, const QStringList &args, const QString &ordner = {})
{
    QProcess p;
    if (!ordner.isEmpty())
        p.setWorkingDirectory(ordner);
    p.start(programm, args);
    // -1 switches off the time limit; with QProcess's default of 30 seconds a long copy would
    // count as failed. A program that cannot be started also ends up here, because waitForFinished
    // then returns false.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(programm),
                     p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// "cp -r" and then every copied file written through to the disk, as ours is.
bool cpUndSync(const QString &quelle, const QString &ziel)
{
    // ziel must not exist yet: cp -r would otherwise put the source folder inside it instead of
    // copying to that name. Callers therefore remove it before each round.
    if (!starte(QStringLiteral("cp"), {QStringLiteral("-r"), quelle, ziel}))
        return false;
    // Given file names, sync writes these files through instead of everything the system holds in
    // its caches, so the time covers this copy alone.
    QStringList args;
    for (const QString &d : dateien(ziel))
        args << ziel + QLatin1Char('/') + d;
    return starte(QStringLiteral("sync"), args);
}

// Sorts its own copy, so the caller's rounds stay in order. An even count gives the upper of the
// two middle values: {1, 2, 3, 4} gives 3. No values give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One comparison: the two lists hold seconds and get one entry each per round, ours and the other
// tool's. The byte counts are overwritten in each round and end with those of the last one.
struct Messung
{
    std::vector<double> unsere, fremd;
    int64_t unsereBytes = 0, fremdBytes = 0;
};

// The ratio is our median divided by the other one, so 2 s against 4 s prints 0.50 and values
// below 1 mean that ours is faster. A peer median of 0 prints 0 instead of dividing by it.
void zeige(const char *was, const char *fremd, const Messung &m, bool groessen)
{
    const double u = median(m.unsere), f = median(m.fremd);
    std::printf("%-8s ours %7.2f s   %-14s %7.2f s   ratio %.2f", was, u, fremd, f,
                f > 0 ? u / f : 0.0);
    if (groessen)
        std::printf("   archives %.1f MB / %.1f MB", double(m.unsereBytes) / (1 << 20),
                    double(m.fremdBytes) / (1 << 20));
    std::printf("\n");
}

// The backup run against "cp -r" + sync of the same data folder.
bool lauf(const QString &tmp, int64_t qsos, int runden)
{
    const QString daten = tmp + QStringLiteral("/Programmdaten");
    QElapsedTimer t;
    t.start();
    // This failure may return directly, because oSetups has not been exchanged yet.
    if (!QDir().mkpath(daten) || !erzeugeProgrammdaten(daten, qsos)) {
        std::fprintf(stderr, "cannot write the program's databases\n");
        return false;
    }
    std::printf("program data folder: %lld printed QSOs, %.1f MB in %lld files (built in %.1f s)\n",
                (long long)qsos, double(ordnerGroesse(daten)) / (1 << 20),
                (long long)dateien(daten).size(), double(t.nsecsElapsed()) / 1e9);
    // The backup code finds its folders through the global oSetups, so it is pointed at a local
    // object for the run. From here to the line that puts vorher back the function must not
    // return, or the global would point at a destroyed object. That is why the loop ends through
    // gut.
    ToSetups setups;
    ToSetups *vorher = oSetups;
    oSetups = &setups;
    setups.Dirs.DirDaten = daten + QLatin1Char('/');
    setups.Extern.Programme.QardistoPfadDaten = daten + QLatin1Char('/');
    // Sends error messages to stderr instead of a dialog. The handler holds as long as the
    // variable fehler lives, so the return value must be kept.
    auto fehler = qdbackup::dialoge().fehler.scoped(
        [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    Messung m;
    bool gut = true;
    for (int r = 0; r < runden && gut; ++r) {
        const QString a = tmp + QStringLiteral("/sicherung"), b = tmp + QStringLiteral("/kopie");
        // Leftovers would falsify both sides: the byte counts would include old files, and cp
        // would copy into the existing folder.
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
        t.start();
        gut = vollsicherung(a);
        // The time is taken before the folder is measured, and the timer starts anew for the peer,
        // so ordnerGroesse counts for neither. A failed round also adds its values, but then
        // nothing is printed from them.
        m.unsere.push_back(double(t.nsecsElapsed()) / 1e9);
        m.unsereBytes = ordnerGroesse(a);
        t.start();
        gut = gut && cpUndSync(daten, b);
        m.fremd.push_back(double(t.nsecsElapsed()) / 1e9);
        m.fremdBytes = ordnerGroesse(b);
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    oSetups = vorher;
    if (!gut) {
        std::fprintf(stderr, "the full plain backup failed\n");
        return false;
    }
    zeige("run", "cp -r + sync", m, false);
    // The byte counts show whether our run copied as much as cp did; a time from fewer bytes would
    // not compare.
    std::printf("run      copies %.1f MB of %.1f MB (cp -r: %.1f MB)\n",
                double(m.unsereBytes) / (1 << 20), double(ordnerGroesse(daten)) / (1 << 20),
                double(m.fremdBytes) / (1 << 20));
    // Frees the space before main writes the second data folder. After a failure the temporary
    // folder's own removal takes care of it.
    QDir(daten).removeRecursively();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int64_t groesse = int64_t(256) << 20;
    int runden = 3;
    int64_t qsos = 1000000;
    bool nurLauf = false;
    for (int i = 1; i < argc; ++i) {
        // The number is the length of the option name including "=", and the value starts right
        // behind it. Change both together when an option is renamed.
        if (std::strncmp(argv[i], "--groesse=", 10) == 0)
            groesse = leseGroesse(argv[i] + 10);
        else if (std::strncmp(argv[i], "--runden=", 9) == 0)
            runden = std::atoi(argv[i] + 9);
        else if (std::strncmp(argv[i], "--qsos=", 7) == 0)
            qsos = std::atoll(argv[i] + 7);
        else if (std::strcmp(argv[i], "--nur-lauf") == 0)
            nurLauf = true;
        // other arguments are meant for the other benchmarks that ./qd bench runs
    }
    if (groesse < (int64_t(1) << 20) || runden < 1) {
        std::fprintf(stderr, "--groesse: at least 1M; --runden: at least 1\n");
        return 1;
    }
    // Made after the argument check and before anything that needs it: vollsicherung processes its
    // events.
    QCoreApplication app(argc, argv);
    // Removes the folder with all its contents when main is left, by the error returns as well.
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return std::fprintf(stderr, "no temporary folder\n"), 1;
    if (!lauf(tmp.path(), qsos, runden))
        return 1;
    if (nurLauf)
        return 0;
    const QString daten = tmp.path() + QStringLiteral("/Daten");
    if (!QDir().mkpath(daten) || !erzeugeDatenordner(daten, groesse)) {
        std::fprintf(stderr, "cannot write the data folder\n");
        return 1;
    }
    std::printf("data folder: %.1f MB in %lld files; medians of %d rounds\n",
                double(ordnerGroesse(daten)) / (1 << 20), (long long)dateien(daten).size(),
                runden);

    Messung gepackt, einfach;
    QElapsedTimer t;
    for (int r = 0; r < runden; ++r) {
        // Both sides write below the same temporary folder as the data, so they work on the same
        // file system.
        const QString a = tmp.path() + QStringLiteral("/unsere"),
                      b = tmp.path() + QStringLiteral("/fremd");
        const QString zip = tmp.path() + QStringLiteral("/daten.zip");
        QDir(a).removeRecursively();
        // zip adds to an archive that already exists, so an old one would change both the time and
        // the size.
        QFile::remove(zip);
        t.start();
        if (!unsereSicherung(daten, a, true))
            return std::fprintf(stderr, "our packed backup failed\n"), 1;
        gepackt.unsere.push_back(double(t.nsecsElapsed()) / 1e9);
        gepackt.unsereBytes = ordnerGroesse(a);
        t.start();
        // Runs in the temporary folder with the relative name "Daten", so the archive's entries
        // start there and not with the path of the temporary folder.
        if (!starte(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"), zip,
                                            QStringLiteral("Daten")},
                    tmp.path()))
            return 1;
        gepackt.fremd.push_back(double(t.nsecsElapsed()) / 1e9);
        gepackt.fremdBytes = QFileInfo(zip).size();
        // The plain run uses the same target folder a, so the packed files have to be gone before
        // it starts.
        QDir(a).removeRecursively();
        QFile::remove(zip);

        t.start();
        if (!unsereSicherung(daten, a, false))
            return std::fprintf(stderr, "our plain backup failed\n"), 1;
        einfach.unsere.push_back(double(t.nsecsElapsed()) / 1e9);
        t.start();
        if (!cpUndSync(daten, b))
            return 1;
        einfach.fremd.push_back(double(t.nsecsElapsed()) / 1e9);
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    // Only the packed comparison prints sizes: ours is the sum of one archive per file, the other
    // a single archive for the whole folder.
    zeige("packed", "zip -r", gepackt, true);
    zeige("plain", "cp -r + sync", einfach, false);
    return 0;
}
