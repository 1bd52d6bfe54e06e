// The support centre's tools: database check and sweep, list switches, the clean-up's file
// tree and deletion, and the hotline mail.
#include "base/DialogDienste.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "support/SupportAufraeumen.h"
#include "support/SupportFkt.h"
#include "support/SupportHauptWin.h"
#include "support/SupportPruefung.h"
#include "support/kindprozess.h"
#include "support/volldisk.h"
#include "web/WebSS.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include "ui/qvBitBtn.h"

#include <sqlite3.h>
#include <algorithm>
#include <csignal>
#include <limits>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace supportwerkzeugetest {

// Missing parent folders are made first, so a test can name a nested path such as
// "260101/tief/y.db" directly. WriteOnly truncates, so existing content is replaced. The result is
// true if the file opened and write() took the full length.
bool schreibe(const QString &pfad, const QByteArray &b)
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// An unreadable or missing file gives the same empty array as an empty one, so comparing against
// non-empty content also proves that the file exists.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database with a table of rows; with geloescht the rows are deleted again, which leaves
// free pages that a sweep gives back.
void baueDatenbank(const QString &pfad, int zeilen, bool geloescht)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(pfad).constData(), &db), SQLITE_OK);
    // The recursive query yields i = 1 to 400 whatever zeilen says. The blobs alone take 400 * 900
    // = 360000 bytes, about 88 pages of 4096, which makes the file big enough to damage in the
    // middle and to shrink visibly.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, b BLOB);"
                           "CREATE INDEX t_name ON t(name);"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                           "LIMIT 400) INSERT INTO t SELECT i, 'Zeile ' || i, zeroblob(900) "
                           "FROM n;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The surplus rows are inserted and then deleted, so even a database of 5 rows carries free
    // pages: ids 6 to 400 go, 1 to 5 stay. Without this step a sweep would have little to give
    // back.
    if (zeilen < 400)
        sqlite3_exec(db, QByteArray("DELETE FROM t WHERE id > " + QByteArray::number(zeilen)),
                     nullptr, nullptr, nullptr);
    // SQLite puts the emptied pages on its free list and leaves the file at its size until it is
    // vacuumed.
    if (geloescht)
        sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Base fixture: a temporary program folder and data folder, the window under test, and hooks that
// record program starts and messages instead of carrying them out. Members are destroyed in
// reverse order, so the hook objects go before the lists and strings their lambdas use; keep them
// declared last.
class Werkzeuge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + "/bin/";
        daten = tmp.path() + "/daten/";
        ASSERT_TRUE(QDir().mkpath(prog) && QDir().mkpath(daten));
        ASSERT_TRUE(schreibe(prog + "qardisto", "#!/bin/sh\n"));
        QFile::setPermissions(prog + "qardisto", QFile::ReadOwner | QFile::ExeOwner);
    }
    // May be called repeatedly in a test: the new window replaces and destroys the old one, and
    // FormCreate then runs on the new one. Tests use this to get a window that has read the
    // current settings. Files and settings must therefore be prepared before the call.
    void baueFenster()
    {
        w = std::make_unique<Tschauptwin>();
        w->FormCreate({}, prog);
    }
    // With QD_SCREENSHOT_DIR set the window is kept there as a picture.
    void bild(const QString &name) const
    {
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") + "/" + name + ".png");
    }
    // Blank lines are dropped, so an index into the result counts lines with text, and z[i - 1] is
    // the last text line before z[i].
    QStringList memoZeilen() const
    {
        return w->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Removed with its content when the fixture goes, after the window and the hooks, which are
    // declared further down.
    QTemporaryDir tmp;
    QString prog, daten;
    std::unique_ptr<Tschauptwin> w;
    // One entry per start, the program and its arguments joined by "|". A start without arguments
    // is just the path, which is why a test can compare with prog + "qardisto".
    QStringList gestartet;
    // One entry per message in the form "title|text"; tests that compare a whole message include
    // the bar.
    QStringList meldungen;
    // decltype does not evaluate its operand, so scoped({}) there merely names the type; the hook
    // is installed by the initialiser. The lambda returns true, which tells the caller that the
    // start succeeded.
    decltype(TSupportFkt::starter().scoped({})) starter =
        TSupportFkt::starter().scoped([this](const QString &p, const QStringList &a) {
            gestartet << (QStringList{p} + a).join(QLatin1Char('|'));
            return true;
        });
    decltype(Tschauptwin::meldung().scoped({})) meldung = Tschauptwin::meldung().scoped(
        [this](const QString &titel, const QString &text) { meldungen << titel + "|" + text; });
    // daten is read when the hook is called, not when it is installed, so it may still be empty
    // here and be filled in SetUp. The window must not be built before that.
    decltype(Tschauptwin::datenOrdnerSuche().scoped({})) suche =
        Tschauptwin::datenOrdnerSuche().scoped([this](const QString &, bool) { return daten; });
};

// ---------------------------------------------------------------- database check

TEST_F(Werkzeuge, SoundDatabasesAreSweptDamagedOnesLeftAsTheyAre)
{
    // Sound, with free pages: shrinks.
    baueDatenbank(daten + "userlogbuch.db", 400, true);
    // Damaged: a page in the middle overwritten.
    baueDatenbank(daten + "daten.db", 400, false);
    {
        // The inner block closes the file, and so flushes the damage, before the bytes are read
        // back for the later comparison and before the check runs.
        QFile f(daten + "daten.db");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 20 * 4096);
        // With pages of 4096 bytes this is offset 40968, eight bytes into the eleventh page, and
        // the 600 bytes end at 41568, inside the same page. The file header on the first page
        // stays intact, so the file still opens as a database and the fault shows up when its
        // pages are checked.
        f.seek(10 * 4096 + 8);
        f.write(QByteArray(600, '\xA5'));
    }
    // userdaten.db is missing; the rest are sound.
    for (const char *n : {"usereinstellungen.db", "label.db", "userLabel.db"})
        baueDatenbank(daten + n, 5, false);
    // A decoy beside the program: the data folder's file is checked, not this one.
    baueDatenbank(prog + "userdaten.db", 5, false);
    // Both the size and the damaged bytes are taken before the window runs, since the check may
    // change the files.
    const qint64 vorher = QFileInfo(daten + "userlogbuch.db").size();
    const QByteArray defekt = lies(daten + "daten.db");

    baueFenster();
    w->btnloescheindexalle->click();

    const QStringList z = memoZeilen();
    EXPECT_TRUE(z.contains("Überprüfung userlogbuch.db ok")) << z.join('\n').toStdString();
    EXPECT_TRUE(z.contains("Überprüfung daten.db nicht ok"));
    EXPECT_TRUE(z.contains("Überprüfung userdaten.db nicht gefunden (" + daten + "userdaten.db)"));
    for (const char *n : {"usereinstellungen.db", "label.db", "userLabel.db"})
        EXPECT_TRUE(z.contains(QStringLiteral("Überprüfung ") + n + " ok")) << n;
    // The slots in their order; the fault lines of the damaged one come before its verdict.
    QStringList urteile;
    // Verdict lines start with the same word and carry the file name as the second: "Überprüfung
    // daten.db nicht ok" gives "daten.db". Fault lines in between do not have that start and drop
    // out.
    for (const QString &s : z)
        if (s.startsWith("Überprüfung "))
            urteile << s.section(' ', 1, 1);
    EXPECT_EQ(urteile, QStringList({"userlogbuch.db", "daten.db", "userdaten.db",
                                    "usereinstellungen.db", "label.db", "userLabel.db"}));
    // More than one place apart means at least one line stands between the two verdicts: with the
    // first at index 0, the second must be at 2 or later.
    EXPECT_GT(z.indexOf("Überprüfung daten.db nicht ok"),
              z.indexOf("Überprüfung userlogbuch.db ok") + 1);
    EXPECT_EQ(w->lgefundenloescheindexdaten->text(), "beendet");
    w->pages->setCurrentWidget(w->tabreparatur);
    bild("supportcenter_pruefung");

    // All 400 rows were deleted, so a swept file keeps just a few pages for the schema and the
    // empty table and index, far below a quarter of the old size.
    EXPECT_LT(QFileInfo(daten + "userlogbuch.db").size(), vorher / 4);
    EXPECT_EQ(lies(daten + "daten.db"), defekt);
    // The copy beside the program must neither be taken as a substitute nor lead to a new file in
    // the data folder.
    EXPECT_FALSE(QFileInfo::exists(daten + "userdaten.db"));
}

TEST_F(Werkzeuge, ANonDatabaseOrAMissingFileIsNeitherSweptNorCreated)
{
    using namespace qdsupport;
    TDBPruefung p;
    QStringList m;
    // The callback receives the check's messages one by one; the test needs at least one for the
    // file that fails.
    p.fortschritt = [&m](const QString &s) { m << s; };
    const QString text = daten + "kein.db";
    // 8192 bytes of "x" have the length of two pages but no database header, so the engine has to
    // reject the content and not the size.
    ASSERT_TRUE(schreibe(text, QByteArray(8192, 'x')));
    EXPECT_EQ(p.CheckOnly(text), enumDBPruefung::NichtOk);
    EXPECT_FALSE(m.isEmpty());
    EXPECT_EQ(lies(text), QByteArray(8192, 'x'));
    EXPECT_EQ(p.CheckOnly(daten + "fehlt.db"), enumDBPruefung::Fehlt);
    // Opening a database in SQLite's default mode creates a missing file, so both the check and
    // the sweep are tried on the missing name before its absence is tested.
    EXPECT_FALSE(p.Sweep(daten + "fehlt.db"));
    EXPECT_FALSE(QFileInfo::exists(daten + "fehlt.db"));
    // Without a data folder nothing is looked for in the current folder.
    EXPECT_TRUE(PruefDateiPfad(eTreiberTabDaten, QString(), ToSetupDirs{}).isEmpty());
}

TEST_F(Werkzeuge, TheCheckSaysInGermanWhyAFileFailed)
{
    ASSERT_TRUE(schreibe(daten + "daten.db", QByteArray(8192, 'x')));
    baueDatenbank(daten + "label.db", 5, false);
    baueFenster();
    w->btnloescheindexalle->click();

    const QStringList z = memoZeilen();
    // indexOf gives -1 when the verdict is missing, and 0 would mean that no reason stands before
    // it. Requiring at least 1 covers both and keeps z[urteil - 1] inside the list.
    const int urteil = int(z.indexOf("Überprüfung daten.db nicht ok"));
    ASSERT_GE(urteil, 1) << z.join('\n').toStdString();
    EXPECT_EQ(z[urteil - 1], "Die Datei ist keine Datenbank.");
    EXPECT_TRUE(z.contains("Überprüfung label.db ok"));
    // The engine's own text for such a file is English and contains "database"; the German
    // "Datenbank" does not match this search.
    for (const QString &s : z)
        EXPECT_FALSE(s.contains("database", Qt::CaseInsensitive)) << s.toStdString();
}

// What stands in a database's place but is no file of a disk (a pipe, a device, a kernel entry,
// each reached through a link too) is named as such and never opened by the engine.
TEST_F(Werkzeuge, TheCheckOpensOnlyRegularFiles)
{
    baueDatenbank(daten + "label.db", 5, false);
    // Opening a pipe for reading blocks until someone writes to it, so an attempt to open this
    // entry would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(daten + "userlogbuch.db").constData(), 0600), 0);
    // A file under /proc reports itself as a regular file, though it lies on no disk. The file
    // type alone does not tell it from a real database, which makes this case different from the
    // pipe and the device.
    ASSERT_TRUE(QFile::link("/proc/self/status", daten + "daten.db"));
    ASSERT_TRUE(QFile::link("/dev/null", daten + "userdaten.db"));
    // This link leads to the pipe created above, so the target has to be judged and not the link.
    ASSERT_TRUE(QFile::link(daten + "userlogbuch.db", daten + "userLabel.db"));
    baueFenster();
    w->btnloescheindexalle->click();
    const QStringList z = memoZeilen();
    for (const char *n : {"userlogbuch.db", "daten.db", "userdaten.db", "userLabel.db"}) {
        // The reason is expected on the line directly before the verdict, the same layout as for a
        // damaged database.
        const int urteil =
            int(z.indexOf(QStringLiteral("Überprüfung ") + n + " konnte nicht geprüft werden"));
        ASSERT_GE(urteil, 1) << n << "\n" << z.join('\n').toStdString();
        EXPECT_EQ(z[urteil - 1], "An der Stelle der Datenbank liegt keine gewöhnliche Datei.");
    }
    EXPECT_TRUE(z.contains("Überprüfung label.db ok"));
    EXPECT_EQ(w->lgefundenloescheindexdaten->text(), "beendet");
}

// What stands beside a database in the place of its journal, WAL or shared-memory file and is
// no file (a pipe, a folder, a link to a device) is named in the list; the engine never opens
// it, so the check ends and the other databases are checked. A child process tells a hang.
TEST_F(Werkzeuge, AnEntryBesideADatabaseThatIsNoFileIsNamedAndNeverHoldsTheCheck)
{
    // endung is appended to the full path of label.db and gives the name under which SQLite looks
    // for its companion file; lege creates the entry there and says whether that worked.
    struct Fall
    {
        const char *name;
        const char *endung;
        std::function<bool(const QString &)> lege;
    };
    const Fall faelle[] = {
        {"Pipe", "-journal",
         [](const QString &n) { return ::mkfifo(QFile::encodeName(n).constData(), 0600) == 0; }},
        {"Pipe als WAL", "-wal",
         [](const QString &n) { return ::mkfifo(QFile::encodeName(n).constData(), 0600) == 0; }},
        {"Ordner", "-journal", [](const QString &n) { return QDir().mkdir(n); }},
        {"Link auf /dev/zero", "-journal",
         [](const QString &n) { return QFile::link("/dev/zero", n); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The folder is rebuilt for each case, so the entry of the previous case cannot influence
        // the next one.
        ASSERT_TRUE(QDir(daten).removeRecursively() && QDir().mkpath(daten));
        baueDatenbank(daten + "label.db", 5, false);
        baueDatenbank(daten + "userdaten.db", 5, false);
        const QString neben = daten + "label.db" + f.endung;
        ASSERT_TRUE(f.lege(neben));
        // The window is built and used inside the child. A failed expectation recorded there would
        // not reach the parent's test result, so the conditions are gathered in one bool, and the
        // message list goes to stderr when it is false.
        const qdtest::KindErgebnis r = qdtest::imKind(
            [&] {
                baueFenster();
                w->btnloescheindexalle->click();
                const QStringList z = memoZeilen();
                const int urteil = int(z.indexOf("Überprüfung label.db konnte nicht geprüft werden"));
                // The message names the database by its file name but the entry by its full path.
                // The second database must still be reported as ok, which shows that the run went
                // on after the obstacle.
                const bool ok =
                    urteil >= 1 &&
                    z[urteil - 1] == "Neben der Datenbank „label.db“ liegt keine gewöhnliche "
                                     "Datei: „" + neben + "“. Bitte entfernen Sie diesen Eintrag." &&
                    z.contains("Überprüfung userdaten.db ok") &&
                    w->lgefundenloescheindexdaten->text() == "beendet";
                if (!ok)
                    std::fprintf(stderr, "%s\n", qPrintable(z.join('\n')));
                return ok;
            },
            {}, 30000);
        EXPECT_EQ(r, qdtest::KindErgebnis::Ja) << qdtest::text(r);
        // The entry is the user's to look at: it stays as it was.
        EXPECT_TRUE(QFileInfo(neben).isSymLink() || QFileInfo::exists(neben));
    }
}

// The rows and the verdict of the check of a database, as a restart reads them.
QString datenbankStand(const QString &pfad)
{
    sqlite3 *db = nullptr;
    QString r;
    // Write access lets SQLite roll back a journal left by a killed process, as a restart would.
    // Without the CREATE flag a missing file is an error and not a new empty database.
    if (sqlite3_open_v2(QFile::encodeName(pfad).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        for (const char *sql :
             {"PRAGMA integrity_check", "SELECT group_concat(id || name || length(b), ',') FROM "
                                        "(SELECT * FROM t ORDER BY id)"}) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                r += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) +
                     QLatin1Char('|');
            // sqlite3_close refuses to close while a statement is still open, so each one is
            // finalised in the loop; a null statement after a failed prepare does no harm.
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return r;
}

// The sweep of "alle Datenbanken überprüfen" on a disk that fails at each point, or with the
// process killed there: the database is whole as it was (or swept), and the message list names
// the cause once, in German.
TEST_F(Werkzeuge, ASweepOnAFailingDiskOrKilledLeavesTheDatabaseWholeAndSaysWhyOnce)
{
    using qdtest::VollePlatte;
    qdtest::VollePlatte platte;
    const QString pfad = daten + "userlogbuch.db";
    // Brings disk and database back to the start of a case. The faults are switched off first,
    // since building the database writes too. 150 of the 400 rows stay, so the sweep has the pages
    // of 250 rows to give back.
    const auto neu = [&] {
        platte.voll = false;
        platte.vollAb = -1;
        platte.schreibzugriffe = 0;
        QFile::remove(pfad);
        baueDatenbank(pfad, 150, false);
    };
    neu();
    const QString vorher = datenbankStand(pfad);
    ASSERT_TRUE(vorher.startsWith("ok|1Zeile 1900,")) << vorher.toStdString();
    // The writes of a sound sweep, to fail or die at a share of them.
    platte.vollAb = std::numeric_limits<long>::max();
    baueFenster();
    w->btnloescheindexalle->click();
    const long alle = platte.schreibzugriffe;
    // More than 8 writes keep the shares apart: with 9 writes, 25, 50 and 75 per cent give 2, 4
    // and 6 in whole numbers.
    ASSERT_GT(alle, 8);
    // The completed sweep leaves the same string as before, so one comparison with vorher later
    // accepts both permitted outcomes, untouched and swept.
    ASSERT_EQ(datenbankStand(pfad), vorher);

    const QString voll = "Der Datenträger ist voll.";
    const QString ea = "Fehler beim Lesen oder Schreiben der Datei.";
    // grund is the text expected after the failure prefix. It stays empty for the cases with
    // toeten, where the process dies before it can say anything.
    struct Fall
    {
        const char *name;
        VollePlatte::Stelle stelle;
        int code;
        int anteil; // per cent of the sound run's writes; 0: from the first on
        bool toeten;
        QString grund;
    };
    // The expected text depends on the point as well as on the code. With the same SQLITE_FULL,
    // opening the journal gives the text about the helper file, the sync gives the read or write
    // error, and writing gives the full disk.
    const Fall faelle[] = {
        {"Journal oeffnen", VollePlatte::Stelle::Oeffnen, SQLITE_FULL, 0, false,
         "Eine Hilfsdatei der Datenbank kann nicht angelegt werden."},
        {"erstes Schreiben voll", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0, false, voll},
        {"erstes Schreiben EIO", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE, 0, false, ea},
        {"Journal-fsync", VollePlatte::Stelle::Sync, SQLITE_FULL, 0, false, ea},
        {"Datenbank schreiben", VollePlatte::Stelle::Commit, SQLITE_FULL, 0, false, voll},
        {"ab 25 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 25, false, voll},
        {"ab 50 %", VollePlatte::Stelle::Schreiben, SQLITE_IOERR_WRITE, 50, false, ea},
        {"ab 75 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 75, false, voll},
        {"kill erstes Schreiben", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 0, true, {}},
        {"kill 25 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 25, true, {}},
        {"kill 50 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 50, true, {}},
        {"kill 75 %", VollePlatte::Stelle::Schreiben, SQLITE_FULL, 75, true, {}},
        {"kill Datenbank schreiben", VollePlatte::Stelle::Commit, SQLITE_FULL, 0, true, {}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // Database and window are made before the fault is armed, so that it strikes in the click
        // and not in the preparation.
        neu();
        baueFenster();
        platte.stelle = f.stelle;
        platte.fehler = f.code;
        platte.toeten = f.toeten;
        // A share sets the write count at which the fault begins, at least 1 so that a small
        // product cannot round down to 0. A share of 0 uses the flag and fails from the first
        // access at the chosen point.
        if (f.anteil > 0)
            platte.vollAb = std::max(1L, alle * f.anteil / 100);
        else
            platte.voll = true;
        if (f.toeten) {
            // The child inherits the window and the armed fault and is to die in the click. Should
            // it survive, _exit(0) ends it without destructors or a second run of the remaining
            // tests, and the parent sees a normal exit where it demands SIGKILL.
            const pid_t kind = ::fork();
            ASSERT_GE(kind, 0);
            if (kind == 0) {
                w->btnloescheindexalle->click();
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(kind, &status, 0), kind);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            // The child had its own copy of these switches, so they are still set in the parent.
            // They must be off before the database is read, because rolling back a journal writes.
            platte.toeten = false;
            platte.voll = false;
            platte.vollAb = -1;
            // The next start's check finds the database as it was or swept, never half.
            const QString danach = datenbankStand(pfad);
            EXPECT_TRUE(danach == vorher) << danach.left(80).toStdString();
            continue;
        }
        w->btnloescheindexalle->click();
        // Switched off before the state is read, since reading may first have to roll back what
        // the failed sweep left behind.
        platte.voll = false;
        platte.vollAb = -1;
        EXPECT_EQ(datenbankStand(pfad), vorher);
        const QStringList z = memoZeilen();
        // The check came out well and the sweep failed afterwards: the verdict stays "ok", and the
        // failure gets a line of its own.
        EXPECT_TRUE(z.contains("Überprüfung userlogbuch.db ok")) << z.join('\n').toStdString();
        // One line for the whole run, so the cause is neither repeated nor split over several
        // messages.
        EXPECT_EQ(z.filter("Bereinigung").size(), 1) << z.join('\n').toStdString();
        EXPECT_TRUE(z.contains("Bereinigung fehlgeschlagen: " + f.grund))
            << z.join('\n').toStdString();
        // No line may contain one of the engine's own texts in any spelling of upper and lower
        // case; the user is to see the German cause alone.
        for (const QString &s : z)
            for (const char *e : qdtest::kEngineTexte)
                EXPECT_FALSE(s.contains(QLatin1String(e), Qt::CaseInsensitive)) << s.toStdString();
        EXPECT_EQ(w->lgefundenloescheindexdaten->text(), "beendet");
    }
}

// ---------------------------------------------------------------- list switches

// The links of the menu ("FAQ im Internet", "www.qardisto.de"): on a desktop without a web
// browser the user is told, with the address to open by hand.
TEST_F(Werkzeuge, ALinkThatNoBrowserOpensIsSaid)
{
    baueFenster();
    auto *link = w->findChild<QLabel *>(QStringLiteral("lWeb"));
    ASSERT_TRUE(link);
    // Press and release go straight to the label, so the window need not be visible. The release
    // carries NoButton as its button state because the button is already up by then.
    const auto klick = [&] {
        const QPointF p(2, 2);
        QMouseEvent druck(QEvent::MouseButtonPress, p, link->mapToGlobal(p), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(link, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, p, link->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(link, &los);
    };
    QList<QUrl> geoeffnet;
    bool browserDa = true;
    // The opener refers to local variables and is set for the whole process. It is reset before
    // the first ASSERT that could leave the test early; keep that order.
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        geoeffnet << u;
        return browserDa;
    });
    // First click with a browser present: the address is opened and nothing is reported. The
    // second click makes the same attempt, is told it failed, and must yield one message with the
    // host.
    klick();
    EXPECT_EQ(geoeffnet.size(), 1);
    EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('\n'));
    browserDa = false;
    klick();
    qdplatform::shell::setUrlOpener({});
    ASSERT_EQ(geoeffnet.size(), 2);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("kein Webbrowser")) << qPrintable(meldungen[0]);
    EXPECT_TRUE(meldungen[0].contains(geoeffnet[1].host())) << qPrintable(meldungen[0]);
}

TEST_F(Werkzeuge, ListSwitchesAreWrittenOnlyByTheTwoExitButtons)
{
    const QString key = qdplatform::Registry::QardistoKey;
    auto setze = [&](const char *name, const QString &wert) {
        oStrings().SchreibeRegistryString(key, QString::fromLatin1(name), wert, 0);
    };
    auto wert = [&](const char *name) {
        QString v;
        oStrings().LeseRegistryString(key, QString::fromLatin1(name), v);
        return v;
    };
    // The four values in the order of the list entries: "1", empty, "0", empty. Any value other
    // than "1" is expected to show as ticked, so the tick has the opposite sense of the stored
    // "1".
    setze("ldwLog", "1");
    setze("ldwQSLM", "");
    setze("ldwEigLogs", "0");
    setze("ldwGedruckt", "");
    baueFenster();
    // Ticked unless the value is "1".
    const Qt::CheckState erwartet[] = {Qt::Unchecked, Qt::Checked, Qt::Checked, Qt::Checked};
    ASSERT_EQ(w->checklistldw->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->checklistldw->item(i)->checkState(), erwartet[i]) << i;
    EXPECT_EQ(w->checklistldw->item(1)->text(), "DIDAridida");
    w->pages->setCurrentWidget(w->tabifd);
    bild("supportcenter_spezial");

    // Reverses the first and last entry. On saving, ldwLog should go from "1" to empty and
    // ldwGedruckt from empty to "1", so both directions are covered.
    auto umschalten = [&] {
        w->checklistldw->item(0)->setCheckState(Qt::Checked);
        w->checklistldw->item(3)->setCheckState(Qt::Unchecked);
    };
    // The close box leaves them as they were.
    umschalten();
    w->close();
    EXPECT_EQ(wert("ldwLog"), "1");
    EXPECT_EQ(wert("ldwGedruckt"), "");

    struct Fall
    {
        const char *knopf;
        QStringList start;
    };
    // Both buttons save the switches; the second also starts the main program, without arguments.
    const Fall faelle[] = {{"btnende", {}}, {"btnendevx", {prog + "qardisto"}}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.knopf);
        // The previous round has reversed these two values, so they are set back before the new
        // window reads them.
        setze("ldwLog", "1");
        setze("ldwGedruckt", "");
        gestartet.clear();
        baueFenster();
        umschalten();
        w->findChild<TqvBitBtn *>(f.knopf)->click();
        EXPECT_EQ(wert("ldwLog"), "");
        EXPECT_EQ(wert("ldwQSLM"), "");
        EXPECT_EQ(wert("ldwEigLogs"), "0"); // ticked and not "1": left alone
        EXPECT_EQ(wert("ldwGedruckt"), "1");
        EXPECT_EQ(gestartet, f.start);
    }
    // In the user's settings file, under the key the browse grids read.
    const QString ini = QString::fromUtf8(
        lies(qdplatform::Registry::storeFile(qdplatform::RegistryRoot::CurrentUser)));
    EXPECT_TRUE(ini.contains("ldwGedruckt=1")) << ini.toStdString();
}

// ---------------------------------------------------------------- clean-up

class Aufraeumen : public Werkzeuge
{
protected:
    void SetUp() override
    {
        // Must come first: the three folders are derived from daten, which the base class sets.
        Werkzeuge::SetUp();
        backup = daten + "Backup/";
        temp = daten + "temp/";
        update = daten + "Update/";
        for (const QString &d : {backup, temp, update})
            ASSERT_TRUE(QDir().mkpath(d));
    }
    // The texts of the tree: folders, and their children indented by two blanks, each with
    // its state.
    QStringList baum() const
    {
        QStringList r;
        for (int i = 0; i < w->TreeViewbackup->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *o = w->TreeViewbackup->topLevelItem(i);
            r << QString::number(Tschauptwin::Zustand(o)) + " " + o->text(0);
            for (int j = 0; j < o->childCount(); ++j)
                r << "  " + QString::number(Tschauptwin::Zustand(o->child(j))) + " " +
                         o->child(j)->text(0);
        }
        return r;
    }
    // Condenses the tree to one digit per node, in the order shown: 1 and 2 are a folder selected
    // or not, 3 and 4 an entry selected or not. "13313" is a selected folder with two selected
    // entries, followed by one with a single selected entry. This relies on states having one
    // digit.
    QString zustaende() const
    {
        QString r;
        for (const QString &z : baum())
            r += z.trimmed().left(1);
        return r;
    }
    // kind below 0 means the folder itself. The handler takes no argument, so the node has to be
    // made current before it is called.
    void klicke(int ordner, int kind)
    {
        QTreeWidgetItem *o = w->TreeViewbackup->topLevelItem(ordner);
        w->TreeViewbackup->setCurrentItem(kind < 0 ? o : o->child(kind));
        w->TreeViewbackupClick();
    }
    // zeile is the end of the button's object name: "temp" presses btnauswahltemp. The names in
    // the form and in the tests must stay in step.
    void auswahl(const char *zeile)
    {
        w->findChild<TqvBitBtn *>(QString("btnauswahl") + zeile)->click();
    }
    void loesche(const char *zeile)
    {
        w->findChild<TqvBitBtn *>(QString("btnloesche") + zeile)->click();
    }

    QString backup, temp, update;
};

TEST_F(Aufraeumen, ListingShowsFoldersAsOneEntryAndLeavesReadOnlyFilesOut)
{
    schreibe(backup + "a.zip", QByteArray(1048576 * 3 / 2, 'a'));
    // With the file one level deeper this is 1048576 + 524288 = 1572864 bytes, shown as 1,50 MB:
    // the size of a folder entry includes its subfolders.
    schreibe(backup + "260101/x.db", QByteArray(1048576, 'x'));
    schreibe(backup + "260101/tief/y.db", QByteArray(524288, 'y'));
    schreibe(backup + ".versteckt", "v");
    schreibe(backup + "nurlesen.txt", "r");
    QFile::setPermissions(backup + "nurlesen.txt", QFile::ReadOwner | QFile::ReadGroup);
    schreibe(temp + "t.tmp", "t");
    schreibe(daten + "userlogbuch.db", "im Datenordner");
    baueFenster();

    // The expected order puts ".versteckt" before "260101" before "a.zip", so folders stand among
    // the files by name. The database lying directly in the data folder must not appear.
    auswahl("alle");
    EXPECT_EQ(w->pages->currentWidget(), w->tabdatanzeige);
    // The import folder is the data folder by default and is never listed; the empty update
    // folder gets no node.
    EXPECT_EQ(baum(),
              QStringList({"1 " + backup, "  3 .versteckt (0,00 MB)", "  3 Ordner 260101 (1,50 MB)",
                           "  3 a.zip (1,50 MB)", "1 " + temp, "  3 t.tmp (0,00 MB)"}))
        << baum().join('\n').toStdString();
}

TEST_F(Aufraeumen, ClicksInTheTreeChangeStatesAsTheTableSays)
{
    for (const char *n : {"a", "b"})
        schreibe(backup + n, "x");
    schreibe(temp + "c", "x");
    baueFenster();
    auswahl("alle");
    // Backup with a and b, then temp with c; the empty update folder has no node and adds no
    // digit.
    ASSERT_EQ(zustaende(), "13313");
    struct Schritt
    {
        int ordner, kind; // kind -1: the folder node
        const char *danach;
    };
    const Schritt schritte[] = {
        {0, 0, "14313"},  // a file: its folder stays selected while another child is
        {0, 1, "24413"},  // the last selected file: folder not selected
        {0, 0, "13413"},  // an unselected file selects its folder again
        {0, -1, "24413"}, // a selected folder: all its children off
        {0, -1, "13313"}, // an unselected folder: all its children on
        {1, -1, "13324"}, // the other folder alone
    };
    // The steps build on one another: each expected string starts from the state the step before
    // has left.
    for (const Schritt &s : schritte) {
        klicke(s.ordner, s.kind);
        EXPECT_EQ(zustaende(), s.danach) << s.ordner << "/" << s.kind;
    }
    // The link toggles everything and its caption.
    EXPECT_EQ(w->lalleauswaehlen->text(), "Auswahl entfernen");
    // From the mixed state "13324" the link clears the whole selection. Reversing the nodes one by
    // one would give "24413" instead.
    w->lalleauswaehlenClick();
    EXPECT_EQ(zustaende(), "24424");
    EXPECT_EQ(w->lalleauswaehlen->text(), "alle auswählen");
    w->lalleauswaehlenClick();
    EXPECT_EQ(zustaende(), "13313");
    // A new listing starts all selected, and the link says so.
    w->lalleauswaehlenClick();
    auswahl("temp");
    EXPECT_EQ(zustaende(), "13");
    EXPECT_EQ(w->lalleauswaehlen->text(), "Auswahl entfernen");
}

TEST_F(Aufraeumen, CountsAreSixtyFourBit)
{
    // A sparse file of 5 GiB: its size, not a 32-bit remainder.
    {
        QFile f(update + "gross.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // resize sets the length without writing data, so the file takes hardly any disk space.
        // The shift is done in 64 bits because 5 << 30 = 5368709120 does not fit an int; cut to 32
        // bits it would appear as 1024,00 MB and not 5120,00.
        ASSERT_TRUE(f.resize(qint64(5) << 30));
    }
    schreibe(backup + "a", QByteArray(1048576, 'a'));
    schreibe(backup + "b", QByteArray(524288, 'b'));
    schreibe(temp + "t", QByteArray(1024, 't'));
    baueFenster();
    // Before the first listing the row shows no count at all, not a zero.
    EXPECT_TRUE(w->lanzalle->text().isEmpty());
    auswahl("alle");
    EXPECT_TRUE(baum().contains("  3 gross.bin (5120,00 MB)")) << baum().join('\n').toStdString();
    klicke(0, 1); // b off
    bild("supportcenter_dateiauswahl");
    // Going back carries the selection over into the rows. Deselecting b leaves a with 1,00 MB;
    // the 1024 bytes in temp round to 0,00, and the total is 5120 + 1 + 0,001, shown as 5121,00
    // MB. Folder nodes are not counted as files.
    w->btndateiauswahlzurueck->click();
    bild("supportcenter_aufraeumen");
    EXPECT_EQ(w->pages->currentWidget(), w->tabaufraeumen);
    EXPECT_EQ(w->lanzbackup->text(), "1 Datei / 1,00 MB ausgewählt");
    EXPECT_EQ(w->lanztemp->text(), "1 Datei / 0,00 MB ausgewählt");
    EXPECT_EQ(w->lanzupdate->text(), "1 Datei / 5120,00 MB ausgewählt");
    EXPECT_EQ(w->lanzalle->text(), "3 Dateien / 5121,00 MB ausgewählt");
}

TEST_F(Aufraeumen, EachRowDeletesItsOwnFolderAndAllDeletesEverything)
{
    schreibe(backup + "b1", "1");
    schreibe(backup + "260101/x.db", "x");
    schreibe(temp + "t1", "1");
    schreibe(update + "u1", "1");
    schreibe(update + "u2", "2");
    baueFenster();
    auswahl("alle");
    klicke(2, 1); // u2 stays
    loesche("temp");
    EXPECT_FALSE(QFileInfo::exists(temp + "t1"));
    EXPECT_TRUE(QFileInfo::exists(backup + "b1"));
    EXPECT_TRUE(QFileInfo::exists(update + "u1"));
    EXPECT_EQ(w->pages->currentWidget(), w->tabaufraeumen);
    // Read per folder: backup "133" untouched, temp "24" with its entry deleted, update "134" with
    // u2 deselected earlier.
    EXPECT_EQ(zustaende(), "133"
                           "24"
                           "134"); // deleted entries stay listed, unselected
    EXPECT_EQ(w->lanztemp->text(), "0 Dateien / 0,00 MB ausgewählt");

    // The entry of temp is already gone and no longer selected, so this second deletion must not
    // try it again or report it as failed.
    loesche("alle");
    EXPECT_FALSE(QFileInfo::exists(backup + "b1"));
    EXPECT_FALSE(QFileInfo::exists(backup + "260101"));
    EXPECT_FALSE(QFileInfo::exists(update + "u1"));
    EXPECT_TRUE(QFileInfo::exists(update + "u2"));
    // The content is deleted, the folders themselves stay.
    EXPECT_TRUE(QFileInfo::exists(backup) && QFileInfo::exists(temp));
    EXPECT_EQ(w->lanzalle->text(), "0 Dateien / 0,00 MB ausgewählt");
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Aufraeumen, LinksAreRemovedNeverFollowed)
{
    const QString aussen = tmp.path() + "/aussen/";
    schreibe(aussen + "wichtig.txt", "bleibt");
    schreibe(backup + "260101/x.db", "x");
    // Three kinds of link: to a folder from inside a listed folder, to a folder directly in the
    // listing, and to a single file. Following any of them during deletion would reach the content
    // outside.
    ASSERT_TRUE(QFile::link(aussen, backup + "260101/verweis"));
    ASSERT_TRUE(QFile::link(aussen, backup + "zeiger"));
    ASSERT_TRUE(QFile::link(aussen + "wichtig.txt", temp + "datei"));
    baueFenster();
    auswahl("alle");
    // A link is an entry of its own, not a folder.
    EXPECT_TRUE(baum().contains("  3 zeiger (0,00 MB)")) << baum().join('\n').toStdString();
    loesche("alle");
    EXPECT_FALSE(QFileInfo(backup + "260101").exists());
    // isSymLink looks at the link itself. exists() would follow it and answer for the target,
    // which says nothing about whether the link was removed.
    EXPECT_FALSE(QFileInfo(backup + "zeiger").isSymLink());
    EXPECT_FALSE(QFileInfo(temp + "datei").isSymLink());
    EXPECT_EQ(lies(aussen + "wichtig.txt"), "bleibt");
}

TEST_F(Aufraeumen, WhatCannotBeDeletedStaysSelectedAndIsReported)
{
    schreibe(backup + "a", "a");
    schreibe(backup + "b", "b");
    baueFenster();
    auswahl("backup");
    // Listed as a file, a folder with content by the time it is deleted.
    QFile::remove(backup + "b");
    // Creates b anew as a folder, because it is now the parent of the written file. The listing
    // still holds b as a file, so the deletion meets something other than what the user selected.
    schreibe(backup + "b/inhalt", "i");
    loesche("backup");
    EXPECT_FALSE(QFileInfo::exists(backup + "a"));
    EXPECT_TRUE(QFileInfo::exists(backup + "b/inhalt"));
    // a is deleted and deselected, b keeps its selection, and so its folder stays selected too.
    // The count further down therefore still names one file.
    EXPECT_EQ(zustaende(), "143");
    ASSERT_EQ(meldungen.size(), 1);
    // Each with its cause.
    EXPECT_EQ(meldungen[0], "Nicht alle ausgewählten Dateien konnten gelöscht werden.|" + backup +
                                "b (an der Stelle der Datei liegt jetzt ein Ordner)");
    EXPECT_EQ(w->lanzbackup->text(), "1 Datei / 0,00 MB ausgewählt");
}

// Files that cannot be deleted: as root they are made immutable, otherwise their folder loses
// its write permission. Undone when it goes.
class Unloeschbar
{
public:
    // Sets the immutable flag file by file and notes those where it worked, so the destructor
    // touches no others. The flags are read first and extended by one bit, since writing a bare
    // value would clear the rest.
    Unloeschbar(const QString &ordner, const QStringList &dateien) : ordner_(ordner)
    {
        for (const QString &d : dateien) {
            const int fd = ::open(QFile::encodeName(ordner + d).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags |= FS_IMMUTABLE_FL;
                if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0)
                    fest_ << ordner + d;
            }
            if (fd >= 0)
                ::close(fd);
        }
        // Fallback when not every file could be fixed: deleting a file needs write permission on
        // its folder, not on the file. Root is not bound by these permissions, so for root the
        // fallback is not tried.
        if (fest_.size() != dateien.size() && ::geteuid() != 0)
            nurLesen_ = ::chmod(QFile::encodeName(ordner).constData(), 0555) == 0;
    }
    // Has to run before the temporary folder is cleared, or the files could not be removed. As a
    // local object of the test it goes before the fixture's members.
    ~Unloeschbar()
    {
        for (const QString &d : fest_) {
            const int fd = ::open(QFile::encodeName(d).constData(), O_RDONLY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        if (nurLesen_)
            ::chmod(QFile::encodeName(ordner_).constData(), 0755);
    }
    // True when the folder is locked or the flag was set on all anzahl files. Otherwise the test
    // has no undeletable file and skips itself.
    bool haelt(qsizetype anzahl) const { return nurLesen_ || fest_.size() == anzahl; }

private:
    QString ordner_;
    QStringList fest_;
    bool nurLesen_ = false;
};

// A folder that cannot be emptied names the files that kept it, the first three and "…".
TEST_F(Aufraeumen, AFolderThatStaysNamesTheFilesThatKeptIt)
{
    const QStringList fest{"a.db", "b.db", "c.db", "d.db"};
    schreibe(backup + "260101/frei.db", "f");
    for (const QString &d : fest)
        schreibe(backup + "260101/fest/" + d, "x");
    // Created after the files have been written, because once locked they can no longer be changed
    // or added to.
    const Unloeschbar sperre(backup + "260101/fest/", fest);
    if (!sperre.haelt(fest.size()))
        GTEST_SKIP() << "no way to keep a file from being deleted here";
    baueFenster();
    auswahl("backup");
    loesche("backup");
    // The file that can be deleted goes even though its folder has to stay.
    EXPECT_FALSE(QFileInfo::exists(backup + "260101/frei.db"));
    ASSERT_EQ(meldungen.size(), 1);
    // The paths are relative to the entry 260101. Four files were held and three are named; the
    // "…" stands for d.db.
    EXPECT_EQ(meldungen[0], "Nicht alle ausgewählten Dateien konnten gelöscht werden.|" + backup +
                                "260101 (der Ordner konnte nicht ganz geleert werden; es blieb: "
                                "fest/a.db, fest/b.db, fest/c.db, …)");
}

// ---------------------------------------------------------------- hotline mail

class Mail : public Werkzeuge
{
protected:
    void SetUp() override
    {
        Werkzeuge::SetUp();
        altPath = qgetenv("PATH");
        bin = tmp.path() + "/pfad/";
        QDir().mkpath(bin);
        // The test's folder comes first in PATH, so an xdg-email placed there is found before an
        // installed one, while the system's commands remain reachable for the script.
        qputenv("PATH", QFile::encodeName(bin) + ":" + altPath);
    }
    // PATH belongs to the whole process and would otherwise carry over into the tests that follow.
    void TearDown() override { qputenv("PATH", altPath); }
    // The subject holds the characters that separate parts of a link, the text a line break, "="
    // and "%". Passing them on unencoded or encoding them twice would show. The window is new each
    // time, so its text starts out as not sent.
    void fuelle()
    {
        baueFenster();
        w->eRufzeichen->setText("DL1ABC");
        w->eBetreff->setText("a&b?c#d");
        w->mText->setPlainText("Zeile 1\nZeile 2 = 100%");
    }

    QByteArray altPath;
    QString bin;
    decltype(TWebSS::mailAbfrage().scoped({})) abfrage = TWebSS::mailAbfrage().scoped(
        [](const QString &, const QStringList &) { return QString(); });
};

TEST_F(Mail, TheMailProgramGetsSubjectAndTextAsArgumentsOfTheirOwn)
{
    const QString protokoll = tmp.path() + "/argv";
    // The script writes each argument followed by a NUL, which keeps blanks and line breaks inside
    // an argument. It writes to a ".teil" file and renames it at the end, so the final name
    // appears with complete content.
    ASSERT_TRUE(schreibe(bin + "xdg-email", "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" +
                                                QFile::encodeName(protokoll) + ".teil\"\nmv \"" +
                                                QFile::encodeName(protokoll) + ".teil\" \"" +
                                                QFile::encodeName(protokoll) + "\"\n"));
    QFile::setPermissions(bin + "xdg-email",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fuelle();
    w->pages->setCurrentWidget(w->tabemail);
    bild("supportcenter_email");
    w->btnemailsenden->click();
    QDeadlineTimer frist(10000);
    // The mail program runs as a process of its own and may still be at work after the click.
    // Waiting ends after 10 seconds; the argument searches below then fail instead of the test
    // hanging.
    while (!QFileInfo::exists(protokoll) && !frist.hasExpired())
        QThread::msleep(20);
    const QList<QByteArray> argv = lies(protokoll).split('\0');
    QStringList a;
    for (const QByteArray &b : argv)
        a << QString::fromUtf8(b);
    ASSERT_FALSE(a.isEmpty());
    a.removeLast(); // after the last NUL
    const int s = int(a.indexOf("--subject"));
    const int b = int(a.indexOf("--body"));
    ASSERT_GE(s, 0);
    ASSERT_GE(b, 0);
    // The subject arrives with its prefix and its special characters as typed: arguments need no
    // encoding. In the body the line break has become CR LF.
    EXPECT_EQ(a.value(s + 1), "QD-Support: a&b?c#d");
    EXPECT_EQ(a.value(b + 1), "Zeile 1\r\nZeile 2 = 100%");
    EXPECT_EQ(a.last(), "mailto:hotline@qardisto.de");
    EXPECT_FALSE(a.join(' ').contains("DL1ABC")); // the call sign is not part of the mail
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Mail, WithoutAMailProgramTheLinkIsEncoded)
{
    // PATH holds no xdg-email: the desktop opens the link.
    qputenv("PATH", QFile::encodeName(bin));
    QList<QUrl> geoeffnet;
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        geoeffnet << u;
        return true;
    });
    fuelle();
    w->btnemailsenden->click();
    qdplatform::shell::setUrlOpener({});
    ASSERT_EQ(geoeffnet.size(), 1);
    // Fully encoded, so the percent signs are visible to the comparisons; the default form may
    // decode some of them.
    const QString link = geoeffnet[0].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(link.startsWith("mailto:hotline@qardisto.de?")) << link.toStdString();
    // Unencoded, "&" would begin another field of the mail and "#" would cut off the rest as a
    // fragment, which is why the fragment is tested to be empty as well.
    EXPECT_TRUE(link.contains("a%26b%3Fc%23d")) << link.toStdString();
    // The line break becomes %0D%0A, a blank %20, "=" %3D and the percent sign itself %25.
    EXPECT_TRUE(link.contains("Zeile%201%0D%0AZeile%202%20%3D%20100%25")) << link.toStdString();
    EXPECT_EQ(QUrl(link).fragment(), QString());

    // Neither way out: the user is told where to write.
    qdplatform::shell::setUrlOpener([](const QUrl &) { return false; });
    w->btnemailsenden->click();
    qdplatform::shell::setUrlOpener({});
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("hotline@qardisto.de"));
}

// A typed mail that was not handed to a mail program is not thrown away without a question.
TEST_F(Mail, AMailNotSentIsNotLostWithoutAQuestion)
{
    int fragen = 0;
    bool antwort = false;
    // The answer is read through a reference at each question, so the test can switch from no to
    // yes without a new hook. The preset answer must be no, so that a hasty Enter does not discard
    // the mail.
    auto frage = qdbase::dialogDienste().jaNeinFrage.scoped(
        [&](const QString &, const QString &, const QString &text, bool vorgabe) {
            ++fragen;
            EXPECT_TRUE(text.contains("nicht abgeschickt")) << text.toStdString();
            EXPECT_FALSE(vorgabe);
            return antwort;
        });
    fuelle();
    w->btnendevx->click();
    EXPECT_EQ(fragen, 1);
    EXPECT_TRUE(gestartet.isEmpty()); // "Nein": Qardisto is not started, the window stays
    // A close event starts out accepted, so a refusal here comes from the window. This covers the
    // close box, while the button above covers the way out that starts the main program.
    QCloseEvent zu;
    QApplication::sendEvent(w.get(), &zu);
    EXPECT_EQ(fragen, 2);
    EXPECT_FALSE(zu.isAccepted());

    antwort = true;
    w->btnendevx->click();
    EXPECT_EQ(fragen, 3);
    EXPECT_EQ(gestartet.size(), 1);

    // Handed to the mail program: leaving asks nothing.
    ASSERT_TRUE(schreibe(bin + "xdg-email", "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(bin + "xdg-email",
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The counter starts again, and fuelle() brings a new window with unsent text. The stub just
    // returns success, which has to be enough for the mail to count as handed over.
    fragen = 0;
    fuelle();
    w->btnemailsenden->click();
    EXPECT_TRUE(meldungen.isEmpty());
    w->btnende->click();
    EXPECT_EQ(fragen, 0);
}

// The program's own message box: its heading is in the box, not only in the title bar.
TEST(MailMeldung, WithoutAnyWayOutTheBoxShowsTheWholeMessage)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString prog = tmp.path() + "/bin/", daten = tmp.path() + "/daten/",
                  bin = tmp.path() + "/pfad/";
    ASSERT_TRUE(QDir().mkpath(prog) && QDir().mkpath(daten) && QDir().mkpath(bin));
    auto suche = Tschauptwin::datenOrdnerSuche().scoped(
        [&daten](const QString &, bool) { return daten; });
    auto abfrage = TWebSS::mailAbfrage().scoped(
        [](const QString &, const QStringList &) { return QString(); });
    const QByteArray altPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin));
    qdplatform::shell::setUrlOpener([](const QUrl &) { return false; });
    Tschauptwin w;
    w.FormCreate({}, prog);
    w.eBetreff->setText("Frage");

    QString text, info, titel;
    QMessageBox::StandardButtons knoepfe;
    QTimer beantworter;
    // The modal box keeps click() from returning, so the answer must come from a timer that fires
    // inside the box's own event loop. Until the expected box is active a tick does nothing and
    // the next one looks again.
    QObject::connect(&beantworter, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != "supportMeldung")
            return;
        knoepfe = box->standardButtons();
        text = box->text();
        info = box->informativeText();
        titel = box->windowTitle();
        // The texts are read before this, since the box is closed by the click and may be gone
        // afterwards.
        box->button(QMessageBox::Ok)->click();
    });
    beantworter.start(20);
    w.btnemailsenden->click();
    beantworter.stop();
    // Opener and PATH are put back before the comparisons, so the process is in order for later
    // tests whatever their outcome.
    qdplatform::shell::setUrlOpener({});
    qputenv("PATH", altPath);

    EXPECT_EQ(text, "Das E-Mail-Programm konnte nicht gestartet werden.");
    // The heading must be found in both places, as some desktops do not show the title of a
    // dialog.
    EXPECT_EQ(titel, text);
    EXPECT_EQ(info, "Schreiben Sie bitte an hotline@qardisto.de");
    // It only informs: nothing to cancel.
    EXPECT_EQ(knoepfe, QMessageBox::StandardButtons(QMessageBox::Ok));
}

} // namespace supportwerkzeugetest
