// The automatic copy of the label file and its restore.
#include "backup/BackupAutoFkt.h"
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "backup/backupsetups.h"
#include "data/SQLiteDriverListe.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <sqlite3.h>

namespace backup_auto_test {

using namespace qdbackup;

// A file that cannot be opened reads as empty, the same as an empty file. The checks below compare
// with non-empty content, so a missing file fails them too.
QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden names are included, so a leftover whose name starts with a dot is seen as well. QDir
// sorts by name without regard to case unless told otherwise, and the exact list in
// ADamagedCopyLeavesTheLabelFileAndSaysSo is written in that order.
QStringList inhalt(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Replaces the three dialogs by lists and a counter, so a run needs no user and a test can check
// what would have been shown. Texts from fehler and fertig are collected, and a question is
// counted and answered with antwort.
class Autobackup : public qdtest::BackupSetups
{
protected:
    void SetUp() override
    {
        BackupSetups::SetUp();
        // Ends in a slash, so the tests append file names directly. It spells out the expected
        // folder on its own and is not read back from the settings.
        A = daten.path() + QStringLiteral("Backup/auto/");
        f1 = std::make_unique<qdbase::Seam<void(const QString &)>::Scoped>(
            dialoge().fehler.scoped([this](const QString &t) { fehler << t; }));
        f2 = std::make_unique<qdbase::Seam<void(const QString &, const QString &)>::Scoped>(
            dialoge().fertig.scoped([this](const QString &, const QString &t) { fertig << t; }));
        f3 = std::make_unique<
            qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>(
            dialoge().frage.scoped([this](const QString &, const QString &, const QString &, bool) {
                ++fragen;
                return antwort;
            }));
    }

    // The content is one letter repeated: 'L' for the label file, 'K' for the copy. Comparing the
    // bytes therefore shows which of the two a file came from, and the size is exact to the byte
    // for the size guard.
    QString label(int groesse, char c = 'L')
    {
        return daten.writeFile(QStringLiteral("userLabel.db"), QByteArray(groesse, c));
    }
    QString kopie(int groesse, char c = 'K')
    {
        return daten.writeFile(QStringLiteral("Backup/auto/userLabel.db.BUP"),
                               QByteArray(groesse, c));
    }

    // A sound database as the automatic copy, of at least groesse bytes; its content.
    QByteArray kopieDb(int groesse)
    {
        // kopie(0) is called for the path and for the folder it makes on the way. The empty file
        // is removed again so that SQLite creates the database itself.
        const QString d = kopie(0);
        QFile::remove(d);
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open(QFile::encodeName(d).constData(), &db), SQLITE_OK);
        // Each row carries 80 hex digits, from 40 random bytes, and there is one row for every 50
        // bytes asked for, plus one. For 65000 that is 1301 rows with 104080 digits, so the file
        // surely exceeds the size asked for. The random content makes each database different from
        // the one before.
        const QByteArray text =
            "CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT);"
            "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < " +
            QByteArray::number(groesse / 50 + 1) +
            ") INSERT INTO t(b) SELECT hex(randomblob(40)) FROM z;";
        EXPECT_EQ(sqlite3_exec(db, text.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // Read only after the close, when the connection can no longer change the file, so the
        // bytes returned are what a restore has to reproduce.
        return lies(d);
    }

    // The restore child pid was killed; the next start's journal check says one thing, which
    // stands in fehler.
    void naechsterStartNachKill(pid_t pid)
    {
        int status = 0;
        // The child must be dead and reaped before the journal is looked at, otherwise the check
        // would run beside a restore still in progress.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A child that got through the restore leaves with _exit(0) and fails here. This proves
        // that the kill point was really reached.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        fehler.clear();
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        // A failed ASSERT leaves only this helper. The callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE because they read fehler[0] next, which needs exactly one entry.
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    }

    // The start after that says nothing more, and no copy is left beside the label file.
    void danachNichtsMehr()
    {
        // The filter looks for ".qd" anywhere in a name, as in userLabel.db.qdneu. The journal
        // qdrestore.lst does not contain it, so a journal left behind would have to show through
        // the second call below.
        EXPECT_TRUE(inhalt(daten.path()).filter(".qd").isEmpty());
        fehler.clear();
        TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path());
        EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    }

    // These hold the dialog replacements in force during the test body, which is why they are
    // members and not locals of SetUp.
    std::unique_ptr<qdbase::Seam<void(const QString &)>::Scoped> f1;
    std::unique_ptr<qdbase::Seam<void(const QString &, const QString &)>::Scoped> f2;
    std::unique_ptr<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>
        f3;
    QString A;
    QStringList fehler, fertig;
    int fragen = 0;
    bool antwort = true;
};

// The rows fix both edges of the guard. A smaller label file is refused only when the existing
// copy has 8024 bytes or more: 8023 -> 10 is copied, 8024 -> 8023 is not. Equal size passes (8024
// -> 8024), and erzwingen overrides the guard (10000 -> 9000).
TEST_F(Autobackup, SizeGuard)
{
    const struct
    {
        int alt; // 0: no copy yet
        int neu;
        bool erzwingen;
        bool kopiert;
    } faelle[] = {
        {10000, 9000, false, false}, {8000, 5000, false, true}, {8023, 10, false, true},
        {8024, 8023, false, false},  {8024, 8024, false, true}, {10000, 12000, false, true},
        {10000, 9000, true, true},   {0, 100, false, true},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.alt << " -> " << f.neu);
        // Each row starts without the copy of the row before, otherwise the case with alt == 0
        // would meet an old copy.
        QFile::remove(A + "userLabel.db.BUP");
        if (f.alt)
            kopie(f.alt);
        label(f.neu);
        const enumAutobackupErgebnis e = oBackupAutoFkt().Backup(true, f.erzwingen);
        EXPECT_EQ(e, f.kopiert ? enumAutobackupErgebnis::Kopiert
                               : enumAutobackupErgebnis::Groessenwaechter);
        // A refused run must leave the old copy at its old size, a successful one must leave the
        // new size. Checking the result code alone would not show what happened on disk.
        EXPECT_EQ(QFileInfo(A + "userLabel.db.BUP").size(), f.kopiert ? f.neu : f.alt);
        EXPECT_FALSE(QFileInfo::exists(A + "userLabel.db.BU$"));
    }
    // With true as the first argument of Backup no row asks the user, not even when the guard
    // refuses. The next test passes false and gets its question.
    EXPECT_EQ(fragen, 0);
    EXPECT_TRUE(fehler.isEmpty());
}

TEST_F(Autobackup, NothingWithoutLabelFileOrWhenDeclined)
{
    // Without a label file the run ends before it makes the backup folder, as the next line
    // checks.
    EXPECT_EQ(oBackupAutoFkt().Backup(true, false), enumAutobackupErgebnis::KeineQuelle);
    EXPECT_FALSE(QFileInfo::exists(A));
    label(100);
    antwort = false;
    EXPECT_EQ(oBackupAutoFkt().Backup(false, false), enumAutobackupErgebnis::Verneint);
    EXPECT_EQ(fragen, 1);
    EXPECT_FALSE(QFileInfo::exists(A + "userLabel.db.BUP"));
    EXPECT_TRUE(fehler.isEmpty());
}

TEST_F(Autobackup, AbsoluteFolderIsUsedAsGiven)
{
    qdtest::ScratchDataFolder anderswo;
    // The path lies outside the data folder and has no slash at its end. The copy must still land
    // inside the folder auto, not beside it under a name that begins with auto.
    setups->Dirs.AutobackupPfad = anderswo.path() + QStringLiteral("auto");
    label(500);
    EXPECT_EQ(oBackupAutoFkt().Backup(true, false), enumAutobackupErgebnis::Kopiert);
    EXPECT_EQ(lies(anderswo.path() + "auto/userLabel.db.BUP"), QByteArray(500, 'L'));
}

TEST_F(Autobackup, FailedCopyKeepsTheOldCopyAndSaysSo)
{
    kopie(9000);
    // 20007 bytes against a copy of 9000: the label file is larger, so the size guard lets the run
    // through and the failure can only come from the copying.
    label(20000 + 7);
    // Keeps the copy on the path through dateiIO(). The read failure below could not take effect
    // if the bytes went round lesen.
    auto k = qdtest::ohneKernKopie();
    int n = 0;
    // The first read delivers real data and each later one fails, so the run breaks off with part
    // of the file already read. If the data went straight into userLabel.db.BUP, the old 9000
    // bytes would be gone.
    auto l = dateiIO().lesen.scoped(
        [&](QIODevice &d, char *p, int64_t m) -> int64_t { return ++n == 1 ? d.read(p, m) : -1; });
    EXPECT_EQ(oBackupAutoFkt().Backup(true, false), enumAutobackupErgebnis::Fehler);
    EXPECT_EQ(fehler.size(), 1);
    EXPECT_EQ(lies(A + "userLabel.db.BUP"), QByteArray(9000, 'K'));
}

TEST_F(Autobackup, RestoreReplacesTheLabelFile)
{
    label(40000, 'L');
    const QByteArray k = kopieDb(65000);
    // A leftover journal belongs to the old label file. SQLite could roll it back into the
    // restored database at the next opening and damage it, so the restore has to remove it.
    daten.writeFile(QStringLiteral("userLabel.db-journal"), "alt");
    // The program has the label file open.
    qdsql::Connection *con = nullptr;
    sqliteDriverListe().InitConnection(eTreiberTabUserLabel, daten.file("X"), con);
    ASSERT_TRUE(con && con->isOpen());
    QList<int> modi;
    int64_t letzter = 0;
    oBackupAutoFkt().Restore(A, QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr, nullptr,
                             [&](enumBackupRestoreFortschritt m, const QString &, int64_t a1,
                                 int64_t, const QString &, int64_t, int64_t, bool &) {
                                 modi << int(m);
                                 letzter = a1;
                             });
    EXPECT_EQ(oBackupAutoFkt().letzterCode(), eAutorestoreOk);
    EXPECT_EQ(lies(daten.file("userLabel.db")), k);
    EXPECT_FALSE(QFileInfo::exists(daten.file("userLabel.db-journal")));
    // One report at the start and at least two while copying, so that progress is shown in steps
    // and not just once. The next check wants a single 7 in front and nothing but 8 after it, e.g.
    // 7, 8, 8.
    ASSERT_GE(modi.size(), 3);
    EXPECT_EQ(modi, QList<int>({7}) + QList<int>(modi.size() - 1, 8));
    // The last report has to reach the full size of the copy, otherwise a progress display would
    // stop short of its end.
    EXPECT_EQ(letzter, k.size());
    EXPECT_EQ(fertig, QStringList({"Autorestore erfolgreich!"}));
    // The same connection is open on the new file; the old one is let go.
    EXPECT_EQ(sqliteDriverListe().connection(eTreiberTabUserLabel), con);
    EXPECT_TRUE(con->isOpen());
    // Linux shows a descriptor whose file was removed with " (deleted)" after its path. Such an
    // entry below the data folder would mean that something still holds the replaced label file
    // and might go on writing into it. QDir::System is needed because those links lead to no
    // existing path and would not be listed without it.
    for (const QFileInfo &fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System))
        EXPECT_FALSE(fd.symLinkTarget().startsWith(QDir::cleanPath(daten.path())) &&
                     fd.symLinkTarget().endsWith(QLatin1String(" (deleted)")))
            << qPrintable(fd.symLinkTarget());
    // The driver list is shared by the whole process, so the connection opened here is closed
    // before the next test starts with another data folder.
    sqliteDriverListe().SchliesseConnections(false);
}

// A copy kept beside a refused journal outlives an automatic restore and the start after it.
TEST_F(Autobackup, ARestoreKeepsTheCopyOfARefusedRun)
{
    label(4000, 'L');
    const QByteArray k = kopieDb(65000);
    const QByteArray behalten = "Kopie einer abgelehnten Rücksicherung";
    daten.writeFile(QStringLiteral("userLabel.db.qdneu"), behalten);
    // The content is no valid journal, so the check refuses it, returns false and must name the
    // copy lying beside the label file, as that may be the user's only trace of the interrupted
    // run.
    daten.writeFile(QStringLiteral("qdrestore.lst"), "kein Protokoll");
    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler.first().contains(daten.file("userLabel.db.qdneu")))
        << qPrintable(fehler.first());

    fehler.clear();
    oBackupAutoFkt().Restore(A, QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr, nullptr,
                             {});
    EXPECT_EQ(oBackupAutoFkt().letzterCode(), eAutorestoreOk);
    EXPECT_EQ(lies(daten.file("userLabel.db")), k);
    // The new restore moves the kept copy to a numbered name before using userLabel.db.qdneu
    // itself. Overwriting it would destroy what the message above pointed the user to.
    EXPECT_EQ(lies(daten.file("userLabel.db.qdneu.1")), behalten);
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));

    EXPECT_FALSE(TBackupRestoreFkt::UnterbrochenenRestoreAbschliessen(daten.path()));
    EXPECT_EQ(lies(daten.file("userLabel.db.qdneu.1")), behalten);
    sqliteDriverListe().SchliesseConnections(false);
}

// An automatic restore killed while it copies: the next start says once that it was cut off,
// and the label file is as it was.
TEST_F(Autobackup, ARestoreKilledWhileItCopiesIsToldOnceAtTheNextStart)
{
    // Set before fork(), so that parent and child work with the same data folder.
    setups->Extern.Programme.QardistoPfadDaten = daten.path();
    label(4000, 'L');
    kopie(3000);
    // The child gets its own copy of the memory, so messages it collects never reach fehler in the
    // parent. Only the files on disk connect the two, just as with two starts of the program.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto k = qdtest::ohneKernKopie();
        // SIGKILL cannot be caught: no destructor and no cleanup runs, and the files stay as they
        // are at the first write. The return value is there only for the signature.
        auto w = dateiIO().schreiben.scoped([](QIODevice &, const char *, int64_t) {
            ::raise(SIGKILL);
            return int64_t(-1);
        });
        // If no write took place, the child would go on to _exit(0), which leaves without running
        // the test framework's own ending a second time. The parent then fails on the missing
        // signal.
        oBackupAutoFkt().Restore(A, QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr,
                                 nullptr, {});
        ::_exit(0);
    }
    ASSERT_NO_FATAL_FAILURE(naechsterStartNachKill(pid));
    EXPECT_EQ(fehler[0], QStringLiteral("Die Rücksicherung wurde unterbrochen; Ihre bisherigen "
                                        "Daten sind unverändert."));
    EXPECT_EQ(lies(daten.file("userLabel.db")), QByteArray(4000, 'L'));
    danachNichtsMehr();
}

// An automatic restore killed right before or right after the rename that puts the copy in
// force: the next start says once which data hold.
TEST_F(Autobackup, ARestoreKilledAtItsRenameIsToldWhichDataHold)
{
    setups->Extern.Programme.QardistoPfadDaten = daten.path();
    const QByteArray altesLabel(4000, 'L');
    const QByteArray k = kopieDb(6000);
    for (const bool danach : {false, true}) {
        SCOPED_TRACE(danach);
        // Written anew for each pass. The second pass ends with the restored data in place, and
        // the first must not influence it either.
        daten.writeFile(QStringLiteral("userLabel.db"), altesLabel);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            auto c = qdtest::ohneKernKopie();
            // Takes the real rename before the seam is replaced. Calling dateiIO().umbenennen from
            // inside the replacement would lead back into the replacement.
            const auto echt = dateiIO().umbenennen;
            auto u = dateiIO().umbenennen.scoped([&](const QString &von, const QString &nach) {
                // Only the rename onto the label file itself is the point of no return. Others,
                // such as one onto userLabel.db.qdneu, do not end in this name and go through
                // unchanged.
                if (!nach.endsWith(QLatin1String("userLabel.db")))
                    return echt(von, nach);
                if (!danach)
                    ::raise(SIGKILL);
                // In this pass the rename has already happened when the process dies, so the
                // restored data hold. In the other pass the signal comes before the call and the
                // old label file is untouched.
                const bool ok = echt(von, nach);
                ::raise(SIGKILL);
                return ok;
            });
            oBackupAutoFkt().Restore(A, QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr,
                                     nullptr, {});
            ::_exit(0);
        }
        ASSERT_NO_FATAL_FAILURE(naechsterStartNachKill(pid));
        EXPECT_EQ(fehler[0],
                  danach ? QStringLiteral("Die Rücksicherung wurde unterbrochen, nachdem die "
                                          "zurückgesicherte Datei an ihren Platz kam; es gelten "
                                          "die zurückgesicherten Daten.")
                         : QStringLiteral("Die Rücksicherung wurde unterbrochen; Ihre bisherigen "
                                          "Daten sind unverändert."));
        // The message and the file must agree: the database from the copy after the rename, the
        // 4000 letters before it.
        EXPECT_EQ(lies(daten.file("userLabel.db")), danach ? k : altesLabel);
        danachNichtsMehr();
    }
}

// Runs one restore per row and expects the same outcome each time: the given code, one message
// naming the cause, the label file unchanged and no temporary file beside it.
TEST_F(Autobackup, RestoreFailuresLeaveTheLabelFile)
{
    label(4000, 'L');
    const struct
    {
        const char *name;
        int bup; // -1: none, -2: a pipe
        bool umbenennenScheitert;
        // The replaced write sets this errno, and the expected sentence depends on it: ENOSPC must
        // be told as a full disk, EIO as a read or write error.
        int schreibfehler; // errno of every write of the copy; 0: none
        uint8_t code;
        const char *grund; // %1 the copy, %2 the label file
    } faelle[] = {
        {"leer", 0, false, 0, eAutorestoreKopieLeer, "Die automatische Kopie %1 ist leer."},
        {"fehlt", -1, false, 0, eAutorestoreKopieOeffnen,
         "Die automatische Kopie %1 fehlt oder kann nicht geöffnet werden."},
        {"Pipe", -2, false, 0, eAutorestoreKeineDatei,
         "Die automatische Kopie %1 ist keine gewöhnliche Datei (etwa eine Pipe oder ein Gerät) "
         "und wird nicht gelesen."},
        {"umbenennen", 3000, true, 0, eAutorestoreVerschieben,
         "Die Labeldatei %2 kann nicht ersetzt werden."},
        {"voll", 3000, false, ENOSPC, eAutorestoreSchreiben,
         "Die Labeldatei %2 kann nicht geschrieben werden: Der Datenträger ist voll."},
        {"Schreibfehler", 3000, false, EIO, eAutorestoreSchreiben,
         "Die Labeldatei %2 kann nicht geschrieben werden: Lese- oder Schreibfehler des "
         "Datenträgers."},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        fehler.clear();
        // Also clears away the pipe of an earlier row, which would otherwise stand in the place of
        // the ordinary file the next row needs.
        QFile::remove(A + "userLabel.db.BUP");
        if (f.bup >= 0)
            kopie(f.bup);
        if (f.bup == -2)
            ASSERT_EQ(::mkfifo(QFile::encodeName(A + "userLabel.db.BUP").constData(), 0600), 0);
        // A reader waiting on the pipe shows as a writer that can open it; that writer frees it.
        std::atomic<bool> halt{false};
        std::atomic<int> gewartet{0};
        // Keeps the test from hanging. Opening a pipe for reading blocks until a writer comes, so
        // a restore that did so would never return. For rows without a pipe the loop ends at once.
        std::thread befreier([&] {
            const QByteArray pipe = QFile::encodeName(A + "userLabel.db.BUP");
            while (f.bup == -2 && !halt) {
                // With O_NONBLOCK the open fails as long as nobody has the pipe open for reading.
                // Success therefore means that the restore opened it, which is counted, and the
                // writer's coming and going releases the reader.
                const int fd = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ++gewartet;
                    ::close(fd);
                }
                std::this_thread::yield();
            }
        });
        // The optionals put a replacement in force only for rows that ask for it, and it ends with
        // the pass, so the next row starts with the real functions.
        std::optional<qdbase::Seam<bool(const QString &, const QString &)>::Scoped> r;
        if (f.umbenennenScheitert)
            r.emplace(dateiIO().umbenennen.scoped(
                [](const QString &, const QString &) { return false; }));
        std::optional<decltype(qdtest::ohneKernKopie())> k;
        std::optional<qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)>::Scoped> w;
        if (f.schreibfehler != 0) {
            k.emplace(qdtest::ohneKernKopie());
            w.emplace(dateiIO().schreiben.scoped([&](QIODevice &, const char *, int64_t) {
                errno = f.schreibfehler;
                return int64_t(-1);
            }));
        }
        oBackupAutoFkt().Restore(A, QStringLiteral("userLabel.db"), nullptr, nullptr, nullptr,
                                 nullptr, {});
        // Must come before the join, as the thread loops until halt is set when there is a pipe.
        // The join in turn comes before the ASSERT further down, because leaving the scope with a
        // thread not joined would terminate the program.
        halt = true;
        befreier.join();
        EXPECT_EQ(gewartet, 0);
        EXPECT_EQ(oBackupAutoFkt().letzterCode(), f.code);
        // One German sentence with the cause, no code.
        ASSERT_EQ(fehler.size(), 1);
        // Builds the full text from the fixed opening, the cause and the fixed ending. replace()
        // leaves a text without the marker alone, so both replacements can be applied to every
        // row.
        EXPECT_EQ(fehler[0], QStringLiteral("Autorestore nicht erfolgreich! ") +
                                 QString::fromUtf8(f.grund)
                                     .replace(QStringLiteral("%1"), A + "userLabel.db.BUP")
                                     .replace(QStringLiteral("%2"), daten.file("userLabel.db")) +
                                 QStringLiteral(" Die Labeldatei ist unverändert."));
        EXPECT_EQ(lies(daten.file("userLabel.db")), QByteArray(4000, 'L'));
        EXPECT_TRUE(inhalt(daten.path()).filter(".qd").isEmpty());
    }
    // A copy of another file: nothing is restored, and the user is told so; the tables are
    // closed and opened again all the same.
    fehler.clear();
    fertig.clear();
    daten.writeFile(QStringLiteral("Backup/auto/alt.db.BUP"), "x");
    QStringList tabellen;
    // The hooks write down the order of the calls and the argument, and "auf 0" stands for
    // TabellenOeffnen(false). Even a refused restore has to open the tables again, or the program
    // would go on without them.
    oBackupRestoreFkt().TabellenSchliessen = [&] { tabellen << "zu"; };
    oBackupRestoreFkt().TabellenOeffnen = [&](bool r) { tabellen << (r ? "auf 1" : "auf 0"); };
    oBackupAutoFkt().Restore(A, QStringLiteral("alt.db"), nullptr, nullptr, nullptr, nullptr, {});
    // The hooks live in an object shared by all tests and refer to the local list tabellen, so
    // they must be gone before this function ends.
    oBackupRestoreFkt().TabellenSchliessen = {};
    oBackupRestoreFkt().TabellenOeffnen = {};
    EXPECT_EQ(tabellen, QStringList({"zu", "auf 0"}));
    EXPECT_EQ(oBackupAutoFkt().letzterCode(), eAutorestoreFalscheDatei);
    EXPECT_TRUE(fertig.isEmpty());
    EXPECT_EQ(fehler.size(), 1);
    EXPECT_EQ(lies(daten.file("userLabel.db")), QByteArray(4000, 'L'));
}

// A copy that is no sound database never takes the label file's place; nor is it success.
TEST_F(Autobackup, ADamagedCopyLeavesTheLabelFileAndSaysSo)
{
    const QByteArray ganz = kopieDb(40000);
    // Two kinds of damage: bytes that were never a database, and the first 8192 bytes of a genuine
    // one. The second begins like a sound file, so looking at its start is not enough to find it
    // out.
    for (const QByteArray &b : {QByteArray(10240, 'x'), ganz.left(8192)}) {
        SCOPED_TRACE(b.size());
        fehler.clear();
        fertig.clear();
        label(4000, 'L');
        daten.writeFile(QStringLiteral("Backup/auto/userLabel.db.BUP"), b);
        oBackupAutoFkt().Restore(A, QString(), nullptr, nullptr, nullptr, nullptr, {});
        EXPECT_EQ(oBackupAutoFkt().letzterCode(), eAutorestoreBeschaedigt);
        EXPECT_TRUE(fertig.isEmpty()) << qPrintable(fertig.join('|'));
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_EQ(fehler[0], QStringLiteral("Autorestore nicht erfolgreich! Die Sicherung „") + A +
                                 QStringLiteral("userLabel.db.BUP“ ist beschädigt und wurde "
                                                "nicht zurückgesichert. Die Labeldatei ist "
                                                "unverändert."));
        EXPECT_EQ(lies(daten.file("userLabel.db")), QByteArray(4000, 'L'));
        // The complete listing is compared, not just names with ".qd", so a leftover of the check
        // under any other name would be found too.
        EXPECT_EQ(inhalt(daten.path()), QStringList({"Backup", "userLabel.db"}));
    }
}

TEST_F(Autobackup, RestoreOfTheNameInCapitalsReplacesTheLabelFile)
{
    // Names may come in capitals; the label file keeps its own spelling.
    label(4000, 'L');
    const QByteArray k = kopieDb(5000);
    oBackupAutoFkt().Restore(A, QStringLiteral("USERLABEL.DB"), nullptr, nullptr, nullptr, nullptr,
                             {});
    EXPECT_EQ(oBackupAutoFkt().letzterCode(), eAutorestoreOk);
    EXPECT_EQ(lies(daten.file("userLabel.db")), k);
    // Where the file system tells capitals apart, restoring under the given spelling would leave a
    // second file beside the real one, and the program would go on with the old data.
    EXPECT_FALSE(QFileInfo::exists(daten.file("USERLABEL.DB")));
    EXPECT_EQ(fertig, QStringList({"Autorestore erfolgreich!"}));
}

} // namespace backup_auto_test
