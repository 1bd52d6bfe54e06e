// Backup kinds, file table, schedule, folder check, backup and restore runs.
#include "backup/BackupIntern.h"
#include "backup/BackupRestoreFkt.h"
#include "base/DateiOhneLink.h"
#include "base/Programm.h"
#include "base/oDates.h"
#include "backup/backupsetups.h"
#include "data/oSetups.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <sqlite3.h>
#include <zip.h>

namespace backup_lauf_test {

using namespace qdbackup;

// Missing and empty files both read as empty, so comparing two results is only meaningful when one
// side is known to have content.
QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Stops at the first error and prints the statement. Each ASSERT leaves only this function, so a
// failed step marks the test as failed but lets the caller continue.
void sql(const QString &datei, const char *text)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datei).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, text, nullptr, nullptr, nullptr), SQLITE_OK) << text;
    sqlite3_close(db);
}

// Gives the first line of SQLite's own check, "ok" for a sound file, and an empty string when the
// file cannot be opened or the check does not run.
QString integritaet(const QString &datei)
{
    sqlite3 *db = nullptr;
    QString r;
    // Opened read-only, so a missing file is reported as a failure. A plain sqlite3_open would
    // create an empty database, and that would pass as sound.
    if (sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        // The statement has to go before the close, as sqlite3_close refuses a connection with
        // open statements. Finalizing a null statement, after a failed prepare, does nothing.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

// QDir::Name alone compares with regard to case, so capitals come first: "userLabel.db" stands
// before "userdaten.db". The expected lists in this file rely on that order.
QStringList inhalt(const QString &ordner)
{
    return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// Provides a data folder with three real databases, a fixed clock and recorders in place of the
// dialogs and the progress display. Tests start runs through sichere() and zuruecksichern() and
// then look at the folders and at what the recorders hold.
class Sicherung : public qdtest::BackupSetups
{
protected:
    void SetUp() override
    {
        BackupSetups::SetUp();
        setups->Dirs.DirTemp = daten.path() + QStringLiteral("temp/");
        setups->Extern.Programme.QardistoPfadDaten = daten.path();
        QDir().mkpath(setups->Dirs.DirTemp);
        // Set names come from the clock, so a fixed time makes them predictable: 31 October 2023,
        // 13:45 and kind 1 give 20231031_1345_1. The seconds do not appear in the name.
        oDates().setClock([] { return QDateTime(QDate(2023, 10, 31), QTime(13, 45, 12)); });
        for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"}) {
            const QString p = daten.file(QString::fromLatin1(n));
            // 300 rows of 80 random hex digits give each file more than 24000 bytes and a content
            // of its own. Mixing up two files in a backup or restore would therefore show in a
            // comparison.
            sql(p, "CREATE TABLE t(a INTEGER PRIMARY KEY, b TEXT);"
                   "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 300)"
                   "INSERT INTO t(b) SELECT hex(randomblob(40)) FROM z;");
        }
        meldungen = std::make_unique<qdbase::Seam<void(const QString &)>::Scoped>(
            dialoge().fehler.scoped([this](const QString &t) { fehler << t; }));
        fragen = std::make_unique<
            qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>(
            dialoge().frage.scoped(
                [this](const QString &, const QString &, const QString &f, bool) {
                    gefragt << f;
                    return antwort;
                }));
        B = daten.path() + QStringLiteral("Backup/");
    }
    void TearDown() override
    {
        // oDates() is shared by the whole process, so the fixed time must not stay behind for
        // later tests.
        oDates().setClock({});
        BackupSetups::TearDown();
    }

    // A fresh tree for a backup, in which no node is chosen yet. Kinds 1 and 2 are run with it as
    // it is; for kind 3 the tests choose the nodes themselves.
    TBackupBaum baum()
    {
        TBackupBaum t;
        oBackupRestoreFkt().AufbauAuswahlundDatensicherungsart(true, &t, nullptr);
        return t;
    }

    // One backup into B without user input. Without mitSatz no set folder is named and the files
    // go into B itself. The result says little about success: cancelled, refused and failed runs
    // in the tests below return true as well, so they look at endtext and fehler.
    bool sichere(uint8_t typ, bool packen, bool mitSatz = true, bool loeschen = false,
                 TBackupBaum *t = nullptr)
    {
        // Works on a copy, so a tree passed by the caller can be used for a second run, as
        // SizeGuardOfAPlainCopy does.
        TBackupBaum b = t ? *t : baum();
        return oBackupRestoreFkt().SichereDateien(
            true, B, mitSatz ? TBackupRestoreFkt::Satzordner(typ) : QString(), typ, b, false, false,
            loeschen, packen, {}, {}, handler());
    }

    // Restores every file node of the set.
    void zuruecksichern(const QString &satz)
    {
        TBackupBaum t;
        // The tree is built from what the set on disk really holds, so only files present there
        // can be chosen. Nodes of level 0 are groups; the files are on level 1.
        oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(t, B, satz);
        for (TBackupKnoten &k : t)
            if (k.ebene == 1)
                k.zustand = kDateiGewaehlt;
        antwort = false; // "Diese Funktion abbrechen?" no
        oBackupRestoreFkt().SichereDateien(false, B, satz, 1, t, false, false, false, false, {}, {},
                                           handler());
    }

    // Records the course of a run: each mode in order, the total announced at the start and the
    // closing text of either ending. It is also the way to cancel, because abbruch is a reference
    // the run reads back.
    PFortschrittBackupRestore handler()
    {
        return [this](enumBackupRestoreFortschritt m, const QString &, int64_t a1, int64_t g1,
                      const QString &s2, int64_t, int64_t, bool &abbruch) {
            modi << int(m);
            if (m == eBackupRestoreFKopieStart)
                gesamt = g1;
            if (m == eBackupRestoreFEnde || m == eBackupRestoreFAbbruch)
                endtext = s2;
            // 0 in abbrechenBei means never cancel. Any other value cancels each time that mode is
            // reported.
            if (abbrechenBei && m == abbrechenBei)
                abbruch = true;
            (void)a1;
        };
    }

    std::unique_ptr<qdbase::Seam<void(const QString &)>::Scoped> meldungen;
    std::unique_ptr<
        qdbase::Seam<bool(const QString &, const QString &, const QString &, bool)>::Scoped>
        fragen;
    QString B;
    QStringList fehler, gefragt;
    // Questions are declined unless a test says otherwise, so a run that suddenly asks does not
    // overwrite anything unnoticed.
    bool antwort = false;
    QList<int> modi;
    // Starts at -1, which no real total can be, so a run that never reports its start cannot be
    // mistaken for one with nothing to copy.
    int64_t gesamt = -1;
    QString endtext;
    int abbrechenBei = 0;
};

// --- Kinds, table, matching

TEST_F(Sicherung, TreeOfABackupHoldsEveryDatabase)
{
    const TBackupBaum t = baum();
    // Groups and files share one flat list, and the level tells them apart. The count matters
    // because other tests pick nodes by position, such as t[3] for the label file.
    ASSERT_EQ(t.size(), 13u);
    const QStringList captions = {"Programmeinstellungen",
                                  "Setup",
                                  "Labeldruck",
                                  "gestaltete Label",
                                  "gedruckte Datensätze",
                                  "eigene Listen",
                                  "eigene Listen - Datensätze",
                                  "Logbuch",
                                  "Logbuchdateien",
                                  "Call-Liste",
                                  "Auswertungen",
                                  "erweiterte Statistiklisten",
                                  "Diplomauswertungen"};
    for (size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].caption, captions[int(i)]);
        // Right after building nothing is chosen, and the unchosen state differs between groups
        // and files.
        EXPECT_EQ(t[i].zustand, t[i].ebene == 0 ? kGruppeNichtGewaehlt : kDateiNichtGewaehlt);
        EXPECT_EQ(t[i].obj.data.verzeichnis, daten.path());
    }
    EXPECT_EQ(t[0].obj.data.dateiname, QStringLiteral("usereinstellungen.db"));
    EXPECT_EQ(t[2].obj.data.dateiname, QStringLiteral("userLabel.db"));
    EXPECT_EQ(t[8].obj.data.dateiname, QStringLiteral("userlogbuch.db"));
    EXPECT_EQ(t[9].obj.data.dateiname, QStringLiteral("usercalls.db"));
    TBackupListe l;
    // The same method fills the tree or the list of kinds, and whichever pointer is null is
    // skipped. Here only the list is wanted.
    oBackupRestoreFkt().AufbauAuswahlundDatensicherungsart(true, nullptr, &l);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[3].caption, QStringLiteral("Autobackup"));
    EXPECT_EQ(l[2].bild, 8);
}

TEST(BackupNamen, ZahlnameEndungUndTreffer)
{
    // Between the prefix and the dot only digits may stand, and none at all will do: 1001 passes,
    // 10A1 does not, and ABC.DAT passes.
    EXPECT_TRUE(TBackupRestoreFkt::Zahlname(QStringLiteral("ABC1001.DAT"), "ABC"));
    EXPECT_FALSE(TBackupRestoreFkt::Zahlname(QStringLiteral("ABC10A1.DAT"), "ABC"));
    EXPECT_TRUE(TBackupRestoreFkt::Zahlname(QStringLiteral("ABC.DAT"), "ABC"));
    // The ending comes back in capitals. A name without a dot is returned whole, and one that ends
    // in a dot gives an empty ending.
    EXPECT_EQ(TBackupRestoreFkt::GetEndung(QStringLiteral("userLabel.db")), "DB");
    EXPECT_EQ(TBackupRestoreFkt::GetEndung(QStringLiteral("README")), "README");
    EXPECT_EQ(TBackupRestoreFkt::GetEndung(QStringLiteral("NAME.")), "");

    // Dateiliste has to be filled before it is searched. The numbers collected below count from 1,
    // so {2, 4} are the entries with index 1 and 3; two entries share the label file.
    oBackupRestoreFkt().AufbauDateiliste();
    QList<int> treffer;
    for (int i = 0; i < kDateilisteAnzahl; ++i)
        if (TBackupRestoreFkt::PasstZuEintrag(QStringLiteral("USERLABEL.DB"), Dateiliste[i]))
            treffer << i + 1;
    EXPECT_EQ(treffer, QList<int>({2, 4}));
    // Prefix, extension and "*.*" rules.
    TSaveArray praefix{{}, {}, {}, 5, {}, "LOG", 0, 0, 0, 1, 0};
    // The last two numbers in the entry choose the rule, here 1 and 0 for a prefix. "LOG" then
    // accepts log0012.db without regard to case, but neither another ending nor a letter among the
    // digits.
    EXPECT_TRUE(TBackupRestoreFkt::PasstZuEintrag("log0012.db", praefix));
    EXPECT_FALSE(TBackupRestoreFkt::PasstZuEintrag("log0012.txt", praefix));
    EXPECT_FALSE(TBackupRestoreFkt::PasstZuEintrag("logx012.db", praefix));
    TSaveArray endung{{}, {}, {}, 5, {}, "ADI", 0, 0, 0, 0, 1};
    // With 0 and 1 the text is compared with the ending, so the name before the dot does not
    // matter.
    EXPECT_TRUE(TBackupRestoreFkt::PasstZuEintrag("mein.adi", endung));
    TSaveArray alle{{}, {}, {}, 5, {}, "*.*", 0, 0, 0, 0, 0};
    // "*.*" takes in ordinary files but leaves out databases, which is why bild.png matches and
    // x.db does not.
    EXPECT_TRUE(TBackupRestoreFkt::PasstZuEintrag("bild.png", alle));
    EXPECT_FALSE(TBackupRestoreFkt::PasstZuEintrag("x.db", alle));
    EXPECT_FALSE(TBackupRestoreFkt::PasstZuEintrag("README", alle) &&
                 TBackupRestoreFkt::GetEndung("README").isEmpty());
}

// --- Schedule

TEST_F(Sicherung, ScheduleComparesWholePeriods)
{
    struct Fall
    {
        // The rows show the meaning: 2 is due on a new day, 3 in a new week, 4 in a new month and
        // 5 in a new quarter. 0, 1 and 6 are never due by date, even after 24 years.
        uint8_t plan;
        QDate letzte, heute;
        bool faellig;
        bool geaendert; // the original compared one field only and answered the opposite
    } faelle[] = {
        {2, {2024, 3, 5}, {2024, 4, 5}, true, true}, // same day of another month
        {2, {2024, 4, 5}, {2024, 4, 5}, false, false},
        {2, {2024, 4, 4}, {2024, 4, 5}, true, false},
        {3, {2024, 3, 22}, {2024, 3, 25}, true, false}, // Friday week 12, Monday week 13
        {3, {2024, 3, 25}, {2024, 3, 31}, false, false},
        {3, {2023, 3, 27}, {2024, 3, 25}, true, true}, // week 13 of another year
        {4, {2023, 3, 10}, {2024, 3, 20}, true, true}, // March of last year
        {4, {2024, 3, 1}, {2024, 3, 31}, false, false},
        {4, {2024, 2, 29}, {2024, 3, 1}, true, false},
        {5, {2024, 1, 2}, {2024, 3, 30}, false, false},
        {5, {2024, 3, 31}, {2024, 4, 1}, true, false},
        {5, {2023, 2, 1}, {2024, 3, 1}, true, true}, // first quarter of another year
        {1, {2000, 1, 1}, {2024, 3, 1}, false, false},
        {6, {2000, 1, 1}, {2024, 3, 1}, false, false},
        {0, {2000, 1, 1}, {2024, 3, 1}, false, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.plan) << " " << qPrintable(f.letzte.toString())
                                        << " -> " << qPrintable(f.heute.toString())
                                        << (f.geaendert ? " (changed by the year fix)" : ""));
        // A copy of its own for the clock to capture by value, since the clock function is kept
        // after this statement.
        const QDate heute = f.heute;
        oDates().setClock([heute] { return QDateTime(heute, QTime(9, 0)); });
        // The settings count from 0 and the kinds from 1, so index 0 belongs to
        // CheckBackupDatum(1).
        setups->Backup.BackupZeitsteuerung[0] = f.plan;
        setups->Backup.BackupZeitsteuerungLDate[0] =
            oDates().DMYtoDate(f.letzte.day(), f.letzte.month(), f.letzte.year());
        // What counts is the calendar period, not the days elapsed. With plan 5, 2 January to 30
        // March is 88 days and not due, while 31 March to 1 April is one day and due. With plan 4,
        // 29 February to 1 March is due as well.
        EXPECT_EQ(oBackupRestoreFkt().CheckBackupDatum(1), f.faellig);
    }
    // No backup ever made: due for every schedule.
    setups->Backup.BackupZeitsteuerung[0] = 4;
    setups->Backup.BackupZeitsteuerungLDate[0] = 0;
    EXPECT_TRUE(oBackupRestoreFkt().CheckBackupDatum(1));
}

// --- Folder check

TEST_F(Sicherung, FolderCheck)
{
    // The check asks for an existing folder, so B has to be made first; the row with "gibtsnicht"
    // shows what happens otherwise.
    QDir().mkpath(B);
    const QString prog = qdbase::mitTrenner(QCoreApplication::applicationDirPath());
    // The return value and the error text are separate answers. The data folder and the program
    // folder yield true together with an error text, and an empty name yields false without one,
    // so a caller has to look at both.
    struct Fall
    {
        QString text;
        bool ergebnis;
        bool fehler;
        QString danach;
    } faelle[] = {
        {B, true, false, B},
        {B + QStringLiteral("20231031_1345_1"), true, false, B},
        {QString(), false, false, QString()},
        {B + QStringLiteral("gibtsnicht"), false, true, B + QStringLiteral("gibtsnicht")},
        {daten.path(), true, true, daten.path()},
        {daten.path().toUpper(), false, true, daten.path().toUpper()},
        {prog, true, true, prog},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(qPrintable(f.text));
        // The error text starts with old content, so rows without an error prove that the check
        // clears it. The path is changed in place: a set folder such as 20231031_1345_1 is cut
        // back to the backup folder above it.
        QString text = f.text, fehlertext = QStringLiteral("alt");
        EXPECT_EQ(oBackupRestoreFkt().CheckVerzeichnis(text, fehlertext), f.ergebnis);
        EXPECT_EQ(fehlertext, f.fehler ? QStringLiteral("Verzeichnisname ungültig") : QString());
        EXPECT_EQ(text, f.danach);
    }
}

// --- Backup runs

TEST_F(Sicherung, FullPackedBackupMakesTheDatedSetOfOneEntryArchives)
{
    int64_t t = 0;
    // Each file counts once, however many nodes name it.
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        t += QFileInfo(daten.file(QString::fromLatin1(n))).size();
    ASSERT_TRUE(sichere(1, true));
    EXPECT_EQ(inhalt(B), QStringList({"20231031_1345_1"}));
    const QString satz = B + QStringLiteral("20231031_1345_1/");
    EXPECT_EQ(inhalt(satz),
              QStringList({"USERDATEN.DB.zip", "USEREINSTELLUNGEN.DB.zip", "USERLABEL.DB.zip"}));
    // The archives are tested with unzip, a program independent of the code that wrote them, so an
    // archive only this program could read would fail.
    for (const QString &z : inhalt(satz)) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-t"), satz + z});
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
        // -Z1 prints just the entry names, one per line. There must be a single entry without a
        // folder, and its name in capitals plus ".zip" must be the archive's name.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), satz + z});
        ASSERT_TRUE(p.waitForFinished(20000));
        const QStringList eintraege =
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(eintraege.size(), 1) << qPrintable(z);
        EXPECT_FALSE(eintraege[0].contains('/'));
        EXPECT_EQ(eintraege[0].toUpper() + ".zip", z);
    }
    // A packed run announces twice the bytes, in units of ten: files of 100000 bytes together give
    // 20000. A plain run of the same files announces 10000, as the rotation test checks.
    EXPECT_EQ(gesamt, 2 * t / 10);
    EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien beendet"));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    const int32_t heute = oDates().Today();
    // A full backup also stamps kind 2, whose files it contains, so that kind does not come due
    // for the same day.
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], heute);
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[1], heute);

    // Kind 2 has a set folder of its own and covers the settings and the label file.
    ASSERT_TRUE(sichere(2, true));
    EXPECT_EQ(inhalt(B), QStringList({"20231031_1345_1", "20231031_1345_2"}));
    EXPECT_EQ(inhalt(B + "20231031_1345_2"),
              QStringList({"USEREINSTELLUNGEN.DB.zip", "USERLABEL.DB.zip"}));
}

TEST_F(Sicherung, RotationKeepsThreeOlderSetsOfTheKindOnly)
{
    const QStringList alt1 = {"20230101_0800_1", "20230201_0800_1", "20230301_0800_1",
                              "20230401_0800_1"};
    const QStringList alt2 = {"20220101_0800_2", "20220201_0800_2"};
    // Each old set gets a folder inside, so deleting a set has to work through its contents and
    // not just remove an empty folder.
    for (const QString &s : alt1 + alt2)
        ASSERT_TRUE(QDir().mkpath(B + s + "/unter"));
    // A link named like an old set leads to a folder of the user's: it is no set of ours.
    qdtest::ScratchDataFolder fremd;
    fremd.writeFile("brief.txt", "bleibt");
    // cleanPath takes off the final slash so that the link gets a plain folder path as its target.
    // By its name the link would be the second oldest entry of kind 1 and, if counted as a set,
    // would change which ones are kept.
    ASSERT_TRUE(QFile::link(QDir::cleanPath(fremd.path()), B + "20220601_0800_1"));
    int64_t t = 0;
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        t += QFileInfo(daten.file(QString::fromLatin1(n))).size();
    ASSERT_TRUE(sichere(1, false, true, true));
    // Of the four old sets of kind 1 only the oldest goes. The new set does not count towards the
    // three, and the sets of kind 2 stay although they are older than all the others.
    EXPECT_EQ(inhalt(B), QStringList({"20220101_0800_2", "20220201_0800_2", "20220601_0800_1",
                                      "20230201_0800_1", "20230301_0800_1", "20230401_0800_1",
                                      "20231031_1345_1"}));
    EXPECT_EQ(lies(fremd.file("brief.txt")), QByteArray("bleibt"));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(inhalt(B + "20231031_1345_1"),
              QStringList({"USERDATEN.DB", "USEREINSTELLUNGEN.DB", "USERLABEL.DB"}));
    // One copy per file: the nodes name the label file three times and the others twice.
    EXPECT_EQ(modi.count(int(eBackupRestoreFKopieInit)), 3);
    // The total counts each file once as well. Adding up the nodes would count the label file
    // three times and give a progress display that never reaches its end.
    EXPECT_EQ(gesamt, t / 10);
    // Without the option nothing is deleted.
    oDates().setClock([] { return QDateTime(QDate(2023, 11, 1), QTime(8, 0)); });
    ASSERT_TRUE(sichere(1, false, true, false));
    // The seven entries from before plus the set of 1 November. Nothing is removed although there
    // are now more than three older sets.
    EXPECT_EQ(inhalt(B).size(), 8);
}

// Older sets the disk does not let go: one message names them all, and the backup is made.
TEST_F(Sicherung, RotationThatCannotDeleteIsOneMessage)
{
    // With five old sets and three to be kept, two are to be deleted, so a message per failed set
    // would show as two entries in fehler.
    const QStringList alt = {"20230101_0800_1", "20230201_0800_1", "20230301_0800_1",
                             "20230401_0800_1", "20230501_0800_1"};
    for (const QString &s : alt)
        ASSERT_TRUE(QDir().mkpath(B + s + "/unter"));
    // Something lands in each set while it is emptied, so its folder stays.
    QSet<QString> gefuellt;
    // Called after each entry is removed. When "unter" is gone, its parent is the set folder
    // itself, and the file created there makes the removal of that folder fail. gefuellt limits
    // this to once per set.
    auto nach = qdbase::nachEintragEntfernt().scoped([&](const QString &entfernt) {
        const QString satz = QFileInfo(entfernt).absolutePath();
        if (QFileInfo(satz).fileName().startsWith("2023") && !gefuellt.contains(satz)) {
            gefuellt.insert(satz);
            QFile f(satz + "/nachzuegler");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    });
    ASSERT_TRUE(sichere(1, false, true, true));
    ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
    EXPECT_TRUE(fehler[0].contains("20230101_0800_1, 20230201_0800_1")) << qPrintable(fehler[0]);
    // Old sets that stay behind are no failure of the backup itself, so the closing text is the
    // one of a good run.
    EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien beendet"));
    EXPECT_EQ(inhalt(B + "20231031_1345_1"),
              QStringList({"USERDATEN.DB", "USEREINSTELLUNGEN.DB", "USERLABEL.DB"}));
}

TEST_F(Sicherung, RotationRemovesALinkThatReplacedASubFolderMidwayNeverItsTarget)
{
    const QStringList saetze = {"20230101_0800_1", "20230201_0800_1", "20230301_0800_1",
                                "20230401_0800_1"};
    for (const QString &s : saetze)
        ASSERT_TRUE(QDir().mkpath(B + s + "/unter"));
    // The oldest set goes; two of its sub-folders hold a file each.
    const QString alt = B + saetze.first() + QLatin1Char('/');
    for (const char *u : {"a", "b"}) {
        ASSERT_TRUE(QDir().mkpath(alt + u));
        QFile f(alt + u + "/kopie.db");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("gesichert");
    }
    // fremd plays the user's folder that must not be touched. beiseite takes the real sub-folder
    // that is moved out of the way.
    qdtest::ScratchDataFolder fremd, beiseite;
    fremd.writeFile("brief.txt", "bleibt");
    // On the first entry removed inside one sub-folder, the other is swapped for a link to a
    // folder of the user's.
    QString getauscht;
    auto h = qdbase::nachEintragEntfernt().scoped([&](const QString &entfernt) {
        if (!getauscht.isEmpty())
            return;
        // Which of the two sub-folders is emptied first depends on the order of the listing, so
        // both directions are tried and the one not yet reached is swapped.
        for (const QString &u : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QString andere = alt + (u == QLatin1String("a") ? "b" : "a");
            // Acts only when the removed entry lay inside u and the other sub-folder is still a
            // real folder. Once it has been emptied and removed, there is nothing left to swap.
            if (!entfernt.startsWith(alt + u + QLatin1Char('/')) ||
                !QFileInfo(andere).isDir() || QFileInfo(andere).isSymLink())
                continue;
            ASSERT_TRUE(QDir().rename(andere, beiseite.file("verschoben")));
            ASSERT_TRUE(QFile::link(QDir::cleanPath(fremd.path()), andere));
            getauscht = andere;
        }
    });
    ASSERT_TRUE(sichere(1, false, true, true));
    // Without this check the test could pass although the swap never took place and the link was
    // never met.
    EXPECT_FALSE(getauscht.isEmpty());
    EXPECT_EQ(lies(fremd.file("brief.txt")), QByteArray("bleibt"));
    // Both questions are needed: exists() follows a link and says no for one that leads nowhere,
    // so a link left under the set's name is asked for separately.
    EXPECT_FALSE(QFileInfo::exists(alt) || QFileInfo(B + saetze.first()).isSymLink());
    EXPECT_EQ(inhalt(B), QStringList({"20230201_0800_1", "20230301_0800_1", "20230401_0800_1",
                                      "20231031_1345_1"}));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
}

// The parameter is the packing option, so the same round trip runs once with plain copies and once
// with archives.
class RoundTrip : public Sicherung, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RoundTrip, BackupChangeRestoreGivesTheSameFiles)
{
    const bool packen = GetParam();
    QMap<QString, QByteArray> vorher;
    for (const char *n : {"usereinstellungen.db", "userLabel.db", "userdaten.db"})
        vorher[QString::fromLatin1(n)] = lies(daten.file(QString::fromLatin1(n)));
    ASSERT_TRUE(sichere(1, packen));
    // One file shrinks and another grows, so a restore that wrote over the current file without
    // setting its length would be noticed in the label file.
    sql(daten.file("userLabel.db"), "DELETE FROM t WHERE a > 10; VACUUM;");
    sql(daten.file("userdaten.db"), "INSERT INTO t(b) VALUES ('neu');");
    daten.writeFile("userLabel.db-journal", "stale"); // must not be applied to the restored file
    zuruecksichern(QStringLiteral("20231031_1345_1"));
    EXPECT_TRUE(fehler.isEmpty()) << qPrintable(fehler.join('|'));
    EXPECT_EQ(endtext, QStringLiteral("Einlesen der Dateien beendet"));
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
        // Compared inside EXPECT_TRUE so that a failure prints the file name and not two whole
        // databases.
        EXPECT_TRUE(lies(daten.file(it.key())) == it.value()) << qPrintable(it.key());
        EXPECT_EQ(integritaet(daten.file(it.key())), QStringLiteral("ok"));
    }
    // The real names were written, no capitalised twins.
    EXPECT_EQ(inhalt(daten.path()), QStringList({"Backup", "temp", "userLabel.db", "userdaten.db",
                                                 "usereinstellungen.db"}));
    // A plain copy puts the current file aside first.
    EXPECT_EQ(QFileInfo::exists(daten.path() + "temp/userLabel.d~"), !packen);
}
INSTANTIATE_TEST_SUITE_P(PlainAndPacked, RoundTrip, ::testing::Bool());

TEST_F(Sicherung, Kind3AndTheDataFolder)
{
    TBackupBaum t = baum();
    // Kind 3 backs up only the chosen nodes, and this one stands for userLabel.db.
    t[3].zustand = kDateiGewaehlt; // gestaltete Label
    // Without a set folder the files lie in the backup folder itself.
    ASSERT_TRUE(sichere(3, false, false, false, &t));
    EXPECT_EQ(inhalt(B), QStringList({"USERLABEL.DB"}));
    // The data folder is never a backup folder: the live files would be overwritten.
    fehler.clear();
    const QByteArray label = lies(daten.file("userLabel.db"));
    // The run above has already set the stamp of kind 3. It is reset so that the refused run can
    // be seen to leave it alone.
    setups->Backup.BackupZeitsteuerungLDate[2] = 0;
    // The refusal still returns true; that nothing was backed up shows in the message, the closing
    // text and the missing stamp.
    EXPECT_TRUE(oBackupRestoreFkt().SichereDateien(true, daten.path(), {}, 3, t, false, false,
                                                   false, false, {}, {}, handler()));
    EXPECT_EQ(fehler, QStringList({"Sicherung in das Datenverzeichnis nicht erlaubt."}));
    EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien abgebrochen"));
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[2], 0);
    // The backup writes names in capitals, so on a file system that tells them apart a wrongly
    // permitted run would leave this twin and not change the live file. The next check covers the
    // other case.
    EXPECT_FALSE(QFileInfo::exists(daten.file("USERLABEL.DB")));
    EXPECT_EQ(lies(daten.file("userLabel.db")), label);
}

TEST_F(Sicherung, SizeGuardOfAPlainCopy)
{
    TBackupBaum t = baum();
    t[3].zustand = kDateiGewaehlt;
    QDir().mkpath(B);
    // Twice the size of the label file, so the existing copy is clearly the larger one and the run
    // has to ask before replacing it.
    const QByteArray gross(int(QFileInfo(daten.file("userLabel.db")).size() * 2), 'x');
    QFile f(B + "USERLABEL.DB");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gross);
    f.close();
    antwort = false;
    ASSERT_TRUE(sichere(3, false, false, false, &t));
    EXPECT_EQ(gefragt.size(), 1);
    // The answer no keeps the old copy to the byte, and the run as a whole still returns true.
    EXPECT_EQ(lies(B + "USERLABEL.DB"), gross);
    antwort = true;
    ASSERT_TRUE(sichere(3, false, false, false, &t));
    // The same situation with the answer yes: the smaller current file replaces the larger copy.
    EXPECT_EQ(lies(B + "USERLABEL.DB"), lies(daten.file("userLabel.db")));
}

TEST_F(Sicherung, CancelStopsAfterTheCurrentFileWithoutStamp)
{
    // The cancel is requested when the first file is announced. That file is still completed, so
    // no half copy remains, and the other two are not begun.
    abbrechenBei = eBackupRestoreFKopieInit;
    ASSERT_TRUE(sichere(1, false));
    EXPECT_EQ(inhalt(B + "20231031_1345_1"), QStringList({"USEREINSTELLUNGEN.DB"}));
    EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien abgebrochen"));
    EXPECT_EQ(modi.last(), int(eBackupRestoreFAbbruch));
    // An incomplete backup must not count as made, or the schedule would not ask again until the
    // next period.
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], 0);
}

// --- Faults

struct Stoerung
{
    const char *name;
    bool packen;
    // Chooses which seam fails in the test below; the other one works normally, apart from its
    // short writes.
    bool lesen; // else writing fails
};

class Fehler : public Sicherung, public ::testing::WithParamInterface<Stoerung>
{
};

TEST_P(Fehler, BackupReportsAndStampsNothing)
{
    const Stoerung s = GetParam();
    // Sends the copying through the two seams below, without which neither fault would occur.
    auto k = qdtest::ohneKernKopie();
    int aufrufe = 0;
    auto l = dateiIO().lesen.scoped([&](QIODevice &d, char *p, int64_t n) -> int64_t {
        // Only the second read fails and later ones work again. One file is hit in the middle
        // while the run can go on with the others.
        if (s.lesen && ++aufrufe == 2)
            return -1;
        return d.read(p, n);
    });
    auto w = dateiIO().schreiben.scoped([&](QIODevice &d, const char *p, int64_t n) -> int64_t {
        // From the second write on nothing is accepted any more, like a disk that stays full.
        // Trying the remaining files would be pointless, so the run must stop with a single
        // message.
        if (!s.lesen && ++aufrufe >= 2)
            return 0; // the disk is full
        // Takes at most 1000 bytes at a time. Where writes succeed, the copying code must go on
        // with the rest after a short write, or the files compared below would be incomplete.
        return d.write(p, std::min<int64_t>(n, 1000));
    });
    ASSERT_TRUE(sichere(1, s.packen));
    // A read error fails that file; a failed write stops the run with one message.
    if (s.lesen) {
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien mit Fehlern beendet"));
    } else {
        EXPECT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_EQ(endtext, QStringLiteral("Sichern der Dateien abgebrochen"));
    }
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], 0);
    // No half file under a good name and no temporary files left.
    const QString satz = B + "20231031_1345_1/";
    // Goes through whatever the run left behind. Files may be missing after a fault, but each one
    // present under its final name must be whole.
    for (const QString &n : inhalt(satz)) {
        SCOPED_TRACE(qPrintable(n));
        EXPECT_FALSE(n.endsWith(".qdtmp"));
        if (s.packen) {
            QProcess p;
            p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), satz + n});
            ASSERT_TRUE(p.waitForFinished(20000));
            EXPECT_EQ(p.exitCode(), 0);
        } else {
            // Leads from the name in the backup to the one in the data folder: USERLABEL.DB
            // becomes userlabel.db and then userLabel.db. The other two names are all lower case.
            EXPECT_EQ(lies(satz + n), lies(daten.file(n.toLower().replace("label", "Label"))));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, Fehler,
                         ::testing::Values(Stoerung{"LesenPlain", false, true},
                                           Stoerung{"SchreibenPlain", false, false},
                                           Stoerung{"LesenZip", true, true},
                                           Stoerung{"SchreibenZip", true, false}),
                         [](const auto &i) { return std::string(i.param.name); });

// A backup whose folder cannot be made (a file stands in its place) says so in one message,
// not that a file could not be written, and leaves the file where it was.
TEST_F(Sicherung, AFolderThatCannotBeMadeIsNamedAsSuch)
{
    // In the first row a file stands where the set folder belongs, in the second where the backup
    // folder itself belongs. The two are told in different wording, so beginning, cause and ending
    // are checked as separate pieces.
    const struct
    {
        const char *name;
        const char *datei; // below the data folder
        const char *anfang;
        const char *grund;
        const char *ende;
    } faelle[] = {
        {"Satz", "Backup/20231031_1345_1", "Der Sicherungsordner ",
         ": An der Stelle des Ordners liegt eine Datei.", " Die Sicherung wurde abgebrochen."},
        {"Backupverzeichnis", "Backup", "Backupverzeichnis ",
         " (an der Stelle des Ordners liegt eine Datei)", "Datei)"},
    };
    for (const bool packen : {false, true})
        for (const auto &f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (packen ? " gepackt" : " einfach"));
            // The pass before may have left a folder or a file in this place, so both are cleared.
            // chopped(1) takes off the final slash, without which the path names a file.
            QDir(B).removeRecursively();
            QFile::remove(B.chopped(1));
            daten.writeFile(QString::fromLatin1(f.datei), "kein Ordner");
            fehler.clear();
            sichere(1, packen);
            ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
            EXPECT_TRUE(fehler[0].startsWith(QString::fromUtf8(f.anfang))) << qPrintable(fehler[0]);
            EXPECT_TRUE(fehler[0].contains(QString::fromUtf8(f.grund))) << qPrintable(fehler[0]);
            EXPECT_TRUE(fehler[0].endsWith(QString::fromUtf8(f.ende))) << qPrintable(fehler[0]);
            // The cause must be named as it is. A general read or write error would send the user
            // looking for a defective disk.
            EXPECT_FALSE(fehler[0].contains(QStringLiteral("Lese- oder Schreibfehler")))
                << qPrintable(fehler[0]);
            EXPECT_EQ(lies(daten.file(QString::fromLatin1(f.datei))), QByteArray("kein Ordner"));
            EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], 0);
        }
}

TEST_F(Sicherung, RestoreFaultsKeepTheCurrentFile)
{
    ASSERT_TRUE(sichere(1, false));
    // Makes the current file differ from the one in the set, so that a restore which replaced it
    // would be noticed.
    sql(daten.file("userLabel.db"), "INSERT INTO t(b) VALUES ('aktuell');");
    const QByteArray aktuell = lies(daten.file("userLabel.db"));
    // Any value that no run would set by itself will do. A restore must leave the date of the last
    // backup as it is, whether it succeeds or fails.
    setups->Backup.BackupZeitsteuerungLDate[0] = 7;
    {
        // A read error in the middle of the backup copy.
        auto k = qdtest::ohneKernKopie();
        int aufrufe = 0;
        auto l = dateiIO().lesen.scoped([&](QIODevice &d, char *p, int64_t n) -> int64_t {
            // All reads from the second on fail, so no file of the set can be read to its end. The
            // seams end with this block, and the second part runs with normal reading again.
            return ++aufrufe >= 2 ? -1 : d.read(p, n);
        });
        zuruecksichern(QStringLiteral("20231031_1345_1"));
    }
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(lies(daten.file("userLabel.db")), aktuell);
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], 7);
    // The current file cannot be put aside: the temporary folder is unusable.
    fehler.clear();
    // The path leads through userdaten.db, an ordinary file, so the folder cannot be made. A plain
    // restore puts the current file aside there first and must not go on when that fails.
    setups->Dirs.DirTemp = daten.file("userdaten.db") + "/temp/";
    zuruecksichern(QStringLiteral("20231031_1345_1"));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(lies(daten.file("userLabel.db")), aktuell);
    EXPECT_EQ(endtext, QStringLiteral("Einlesen der Dateien mit Fehlern beendet"));
    EXPECT_EQ(setups->Backup.BackupZeitsteuerungLDate[0], 7);
    // Neither failed attempt may leave a temporary file in the data folder.
    EXPECT_EQ(inhalt(daten.path()).filter(".qd").size(), 0);
}

// --- Restore list, tree and archives

TEST_F(Sicherung, RestoreListAndTree)
{
    ASSERT_TRUE(sichere(1, true));
    // An automatic copy lies in the backup folder itself and not in a set, and the list has to
    // offer both sorts.
    daten.writeFile("Backup/userLabel.db.BUP", "x");
    TBackupListe l;
    oBackupRestoreFkt().AufbauAuswahlRestore(l, B);
    ASSERT_EQ(l.size(), 2u);
    // The caption is read from the folder name: 20231031_1345_1 gives the date 31.10.2023, the
    // time 13:45 and, from the final 1, the full backup.
    EXPECT_EQ(l[0].caption, QStringLiteral("Vollsicherung (alle Dateien) 31.10.2023 13:45"));
    EXPECT_EQ(l[0].bild, 0);
    EXPECT_EQ(l[1].caption, QStringLiteral("Autobackup gestaltete Label [userLabel.db.BUP]"));
    EXPECT_EQ(l[1].bild, 4);

    QFile::remove(B + "20231031_1345_1/USERDATEN.DB.zip");
    QFile::remove(B + "20231031_1345_1/USEREINSTELLUNGEN.DB.zip");
    TBackupBaum t;
    oBackupRestoreFkt().AufbauTreeviewEinzelsicherung(t, B, "20231031_1345_1");
    // One archive remains but gives three nodes: the group and the two file nodes that both rest
    // on the label file. Groups without a file in the set are left out.
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].caption, QStringLiteral("Labeldruck"));
    EXPECT_EQ(t[1].caption, QStringLiteral("gestaltete Label [USERLABEL.DB.zip]"));
    EXPECT_EQ(t[2].caption, QStringLiteral("eigene Listen [USERLABEL.DB.zip]"));
}

// Writes an archive with a single entry under exactly the given name, such as the normal backup
// would never produce, and marks it as a symbolic link on request.
void bauArchiv(const QString &archiv, const char *eintrag, bool link)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(archiv).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(z);
    // Static because libzip does not copy the buffer and reads it only in zip_close. The 0 in the
    // next call tells it not to free the memory, and sizeof less 1 leaves out the closing zero
    // byte.
    static const char inhalt[] = "boese";
    zip_source_t *s = zip_source_buffer(z, inhalt, sizeof inhalt - 1, 0);
    const zip_int64_t i = zip_file_add(z, eintrag, s, 0);
    ASSERT_GE(i, 0);
    if (link)
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
    // Only the close writes the file, so an error while writing shows up here and not in the calls
    // before.
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(Sicherung, UnsafeArchiveEntriesAreRefused)
{
    const struct
    {
        // Three ways out of the target folder: upwards, by an absolute path, and upwards behind a
        // harmless beginning. In a/../../x.db the first ".." only cancels the a and the second one
        // leaves the folder. The last row has a proper name but is a link.
        const char *eintrag;
        bool link;
    } faelle[] = {{"../userLabel.db", false},
                  {"/tmp/qd-boese.db", false},
                  {"a/../../x.db", false},
                  {"userLabel.db", true}};
    const QByteArray label = lies(daten.file("userLabel.db"));
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.eintrag);
        QDir(B).removeRecursively();
        // The set and the archive carry regular names, so the restore takes them up like any other
        // set and has to find the problem in the entry itself.
        QDir().mkpath(B + "20231031_1345_2");
        bauArchiv(B + "20231031_1345_2/USERLABEL.DB.zip", f.eintrag, f.link);
        fehler.clear();
        zuruecksichern(QStringLiteral("20231031_1345_2"));
        // The archive, what is wrong with it and that nothing was restored, in one message
        // of plain sentences: a link is called a link.
        ASSERT_EQ(fehler.size(), 1) << qPrintable(fehler.join('|'));
        EXPECT_EQ(fehler[0],
                  QStringLiteral("Das Archiv USERLABEL.DB.zip ") +
                      (f.link ? QStringLiteral("enthält einen Verweis (Link) statt einer Datei.")
                              : QStringLiteral("enthält unzulässige Dateinamen (außerhalb des "
                                               "Zielordners).")) +
                      QStringLiteral(" Es wurde keine Datei zurückgesichert; die vorhandenen "
                                     "Daten sind unverändert."));
        EXPECT_EQ(lies(daten.file("userLabel.db")), label);
        // The places where the entries would land if their names were followed: a/../../x.db, seen
        // from the set folder, ends in the backup folder above it.
        EXPECT_FALSE(QFileInfo::exists(B + "x.db"));
        EXPECT_FALSE(QFileInfo::exists("/tmp/qd-boese.db"));
        EXPECT_FALSE(QFileInfo(daten.file("userLabel.db")).isSymLink());
    }
}

} // namespace backup_lauf_test
