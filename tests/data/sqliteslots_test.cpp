/*
 * Drives the connection list through its public calls: which file name and folder a slot resolves
 * to, which requests share a connection, and what closing does to the connections handed out. The
 * tests pass InitConnection a slot and a path made of a folder plus a trailing name, and get the
 * connection back through the last argument. The name set is chosen once and then remembered, so
 * the tests that depend on StartVerzeichnis wrap themselves in StartOrdner. Outcomes are read from
 * the connection pointers, the files on disk and the lines the fixture captures.
 */
#include "base/Programm.h"
#include "sqlitetest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sqliteslots_test {

using namespace qdtest;

namespace {

// Keeps StartVerzeichnis and the chosen name set local to one test.
struct StartOrdner
{
    // The old value is saved in the initializer, before the body overwrites the global. The reset
    // then makes the next GetDateiName choose the name set from the new folder.
    explicit StartOrdner(const QString &p)
        : alt(StartVerzeichnis)
    {
        StartVerzeichnis = p;
        ToSQLiteDriverListe::resetFileNames();
    }
    // Runs also when an ASSERT leaves the test early, so neither the folder nor the remembered
    // name set reaches the next test.
    ~StartOrdner()
    {
        StartVerzeichnis = alt;
        ToSQLiteDriverListe::resetFileNames();
    }
    QString alt;
};

} // namespace

TEST_F(SqliteTest, EnglishMarkerChoosesTheNameSetOnceForTheRun)
{
    ScratchDataFolder start;
    {
        StartOrdner s(start.path());
        EXPECT_EQ(ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch), "userlogbuch.db");
        EXPECT_EQ(ToSQLiteDriverListe::GetDateiName(eTreiberTabDaten), "daten.db");
        // A marker created during the run changes nothing.
        start.writeFile(QStringLiteral("qd_e.txt"), QByteArray());
        // The first GetDateiName in this scope fixed the set, so the marker written since then has
        // no effect until a reset.
        EXPECT_EQ(ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch), "userlogbuch.db");
    }
    {
        // Same folder as before, now with the marker in it. The reset in the constructor is what
        // brings the English names out.
        StartOrdner s(start.path());
        const struct
        {
            enumTreiberTabelleGruppe slot;
            const char *name;
        } faelle[] = {
            {eTreiberTabUserLogbuch, "userlogbook.db"},
            {eTreiberTabUserEinstellungen, "usersettings.db"},
            {eTreiberTabDaten, "data.db"},
            {eTreiberTabUserDiplomExtern1, "useraward.db"},
            {eTreiberTabUserStatistik2Extern2, "userstatistics2.db"},
            {eTreiberTabUserLabel, "userLabel.db"},
            {eTreiberTabUserTempMem, ":memory:"},
            {eTreiberTabDatenAppDOK, "datenappdok.db"},
            {eTreiberTabFirmaPKLNRT, "firmaadressen.db"},
            {eTreiberTabFirmaTempMem, ":memory:"},
        };
        for (const auto &f : faelle)
            EXPECT_EQ(ToSQLiteDriverListe::GetDateiName(f.slot), f.name) << f.name;
        // The reverse check: taking the marker away does not bring the other names back either, as
        // no reset lies in between.
        QFile::remove(start.file(QStringLiteral("qd_e.txt")));
        EXPECT_EQ(ToSQLiteDriverListe::GetDateiName(eTreiberTabUserLogbuch), "userlogbook.db");

        // The English set is also what a table opens.
        qdsql::Connection *c = nullptr;
        // Only the folder part of the path counts for the file: VEMPLB appears nowhere in the
        // result, and the slot supplies userlogbook.db.
        liste->InitConnection(eTreiberTabUserLogbuch, dir.path() + "VEMPLB", c);
        ASSERT_TRUE(c && c->isOpen());
        EXPECT_TRUE(QFileInfo::exists(dir.file("userlogbook.db")));
        EXPECT_FALSE(QFileInfo::exists(dir.file("userlogbuch.db")));
    }
}

TEST_F(SqliteTest, SlotFoldersComeFromTheFolderSettings)
{
    ToSQLiteDriverListe::Ordner o;
    o.DirDaten = "/d/";
    o.DirLogbuch = "/l/";
    o.DirTemp = "/t/";
    o.DirStatistik = "/s/";
    liste->setOrdner(o);
    // The Firma slot takes its folder from this global. Nothing is opened in this test, so none of
    // the folders has to exist.
    StartOrdner s("/start/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabDaten), "/d/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabUserLabel), "/d/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabUserCalls), "/l/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabUserTemp), "/t/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabUserStatistik2), "/s/");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabFirmaGBY), "/start/");
    // These two slots answer with an empty text and do not fall back to the start folder, although
    // it is set.
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabUserDiplom), "");
    EXPECT_EQ(liste->GetDateiPfad(eTreiberTabDatenExtern1), "");
}

TEST_F(SqliteTest, ReusedSlotKeepsItsFirstFolderAndExternSlotsAreSeparate)
{
    ScratchDataFolder zweiter;
    qdsql::Connection *a = nullptr, *b = nullptr, *x = nullptr;
    liste->InitConnection(eTreiberTabUserDiplom, dir.path() + "DIP", a);
    // The slot is already open, so the folder given here is ignored: b becomes the same pointer as
    // a and no file appears in the second folder.
    liste->InitConnection(eTreiberTabUserDiplom, zweiter.path() + "DIP", b);
    ASSERT_TRUE(a && a->isOpen());
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->database(), dir.file("userdiplom.db"));
    EXPECT_FALSE(QFileInfo::exists(zweiter.file("userdiplom.db")));

    // The Extern slot uses the same file name, userdiplom.db, but has a connection of its own.
    // That is why it can open the second folder while the first stays in use.
    liste->InitConnection(eTreiberTabUserDiplomExtern1, zweiter.path() + "DIP", x);
    ASSERT_TRUE(x && x->isOpen());
    EXPECT_NE(x, a);
    EXPECT_EQ(x->database(), zweiter.file("userdiplom.db"));
    // Three requests leave two lines that contain IC 1. The filter matches part of a line, while
    // contains on the next line wants a whole line to be equal.
    EXPECT_EQ(protokoll.filter("IC 1").size(), 2);
    EXPECT_TRUE(protokoll.contains("IC 2 " + zweiter.path() + "userdiplom.db"));
}

TEST_F(SqliteTest, RowCheckOnTheSlotConnectionSeesOnlyFilledTables)
{
    qdsql::Connection *c = nullptr;
    liste->InitConnection(eTreiberTabDaten, dir.path() + "X", c);
    ASSERT_TRUE(c && c->isOpen());
    // The third table is really named A"B; inside a quoted SQL name the quote is written twice.
    c->exec("CREATE TABLE LEER(a); CREATE TABLE VOLL(a); INSERT INTO VOLL VALUES (1);"
            "CREATE TABLE \"A\"\"B\"(a); INSERT INTO \"A\"\"B\" VALUES (2);");
    // SQLite compares table names without regard to case, so voll finds VOLL. A missing table and
    // an empty name answer false, not an error. VOLL" -- is taken as one whole name, which no
    // table has, so it must not find VOLL.
    const struct
    {
        const char *tabelle;
        bool zeilen;
    } faelle[] = {{"VOLL", true}, {"voll", true},       {"LEER", false}, {"FEHLT", false},
                  {"A\"B", true}, {"VOLL\" --", false}, {"", false}};
    for (const auto &f : faelle)
        EXPECT_EQ(liste->TabelleHatZeilen(eTreiberTabDaten, dir.path() + "X",
                                          QString::fromUtf8(f.tabelle)),
                  f.zeilen)
            << f.tabelle;
    // The same question on the same connection now gives the other answer, so the result must come
    // from the table each time and not from an earlier call.
    c->exec("DELETE FROM VOLL;");
    EXPECT_FALSE(liste->TabelleHatZeilen(eTreiberTabDaten, dir.path() + "X", "VOLL"));
    // A slot that was closed opens as a table would open it.
    EXPECT_FALSE(liste->TabelleHatZeilen(eTreiberTabUserDiplom, dir.path() + "DIP", "VOLL"));
    // Asking about a table is enough to create the slot's database file, even though the answer
    // was false.
    EXPECT_TRUE(QFileInfo::exists(dir.file("userdiplom.db")));
}

TEST_F(SqliteTest, InMemorySlotCreatesNoFileAndSurvivesAPartialClose)
{
    qdsql::Connection *m = nullptr;
    liste->InitConnection(eTreiberTabUserTempMem, dir.path() + "TMP", m);
    ASSERT_TRUE(m && m->isOpen());
    EXPECT_EQ(m->database(), ":memory:");
    m->exec("CREATE TABLE X(a); INSERT INTO X VALUES (7);");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(protokoll.filter("IC 1").isEmpty());

    qdsql::Connection *d = nullptr;
    liste->InitConnection(eTreiberTabDaten, dir.path() + "X", d);
    ASSERT_TRUE(d);
    // With true the file slot goes and the in-memory slot stays. An in-memory database lives only
    // as long as its connection, so closing it here would lose table X.
    liste->SchliesseConnections(true);
    EXPECT_EQ(liste->connection(eTreiberTabDaten), nullptr);
    EXPECT_EQ(liste->connection(eTreiberTabUserTempMem), m);
    EXPECT_EQ(protokoll.last(), "SC");

    qdsql::Connection *m2 = nullptr;
    // An empty path does no harm here, because the slot still has its connection and hands that
    // one out.
    liste->InitConnection(eTreiberTabUserTempMem, QString(), m2);
    EXPECT_EQ(m2, m);
    qdsql::Query q(m2);
    q.setSql("SELECT a FROM X;");
    q.open();
    // Finding the 7 shows that this is the old database and not a new empty one. After open the
    // query already stands on its first row.
    EXPECT_EQ(q.value(0).toInt(), 7);

    liste->SchliesseConnections(false);
    EXPECT_EQ(liste->connection(eTreiberTabUserTempMem), nullptr);
}

TEST_F(SqliteTest, UncreatableDatabaseFileShowsTheErrorAndGivesNoConnection)
{
    qdsql::Connection *c = nullptr;
    // The folders below the scratch folder do not exist, so opening the file must fail. The T at
    // the end is cut off, and the message names userdaten.db in that folder.
    const QString pfad = dir.path() + "fehlt/nicht/da/T";
    liste->InitConnection(eTreiberTabUserDaten, pfad, c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(liste->connection(eTreiberTabUserDaten), nullptr);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], "Datei kann nicht geöffnet werden. " + dir.path() + "fehlt/nicht/da/userdaten.db");
    // A table there is not opened; the same slot in a good folder opens later.
    auto t = tabelleT();
    t.DateiPfad = pfad;
    // The failed open reaches the caller as a null driver. The slot keeps nothing from it, which
    // is what lets the next line succeed.
    EXPECT_EQ(TSqLiteDriver::oeffne(t, *liste), nullptr);
    EXPECT_TRUE(TSqLiteDriver::oeffne(tabelleT(), *liste));
}

// Whether the process holds the file open, under its name or deleted.
bool dateiOffen(const QString &datei)
{
    // The links in /proc/self/fd show resolved paths, so the name is resolved too, in case the
    // folder is reached through a symbolic link.
    const QString echt = QFileInfo(datei).canonicalFilePath();
    for (const QFileInfo &fd :
         QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System)) {
        QString ziel = fd.symLinkTarget();
        // Linux adds this ending to the link of a file that was deleted while open; without
        // removing it such a file would not be recognised.
        ziel.remove(QStringLiteral(" (deleted)"));
        if (ziel == echt || ziel == QDir::cleanPath(datei))
            return true;
    }
    return false;
}

TEST_F(SqliteTest, ClosingForAFileLetsItGoAndTheSameConnectionOpensItsSuccessor)
{
    qdsql::Connection *label = nullptr, *daten = nullptr;
    liste->InitConnection(eTreiberTabUserLabel, dir.path() + "X", label);
    liste->InitConnection(eTreiberTabUserDaten, dir.path() + "X", daten);
    ASSERT_TRUE(label && label->isOpen() && daten && daten->isOpen());
    // 17 and 53 have no common factor, so i from 1 to 50 gives 50 different keys, none of them 0,
    // in scattered order: 17, 34, 51, 15 and so on.
    label->exec("CREATE TABLE T(a INTEGER PRIMARY KEY);"
                "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 50) "
                "INSERT INTO T SELECT (i * 17) % 53 FROM z;");
    // A reading that is still stepping, and a statement given back to the stock.
    qdsql::Query lesen(label);
    // Holding at most 5 of 50 rows and standing at position 2, the query still has rows to fetch
    // when the file is closed under it.
    lesen.holdLimit = 5;
    lesen.setSql("SELECT a FROM T ORDER BY a");
    lesen.open();
    lesen.setPosition(2);
    qdsql::Query zaehlen(label);
    zaehlen.setSql("SELECT count(*) FROM T");
    zaehlen.open();
    ASSERT_EQ(zaehlen.value(0).toInt(), 50);
    const QString datei = dir.file("userLabel.db");
    ASSERT_TRUE(dateiOffen(datei));

    // The answer lists the slots that were closed and is handed to OeffneWieder later. No slot has
    // fehlt.db open, so it adds no entry.
    const auto getrennt = liste->SchliesseFuerDateien({datei, dir.file("fehlt.db")});
    ASSERT_EQ(getrennt.size(), 1u);
    EXPECT_EQ(getrennt[0], eTreiberTabUserLabel);
    EXPECT_FALSE(label->isOpen());
    EXPECT_FALSE(dateiOffen(datei));
    EXPECT_TRUE(daten->isOpen());

    // Another file takes the name.
    const QString neu = dir.file("neu.db");
    {
        // The block ends this connection before its file is renamed. Its keys are 1001 to 1008, as
        // (i * 5) % 9 runs through 5, 1, 6, 2, 7, 3, 8, 4.
        qdsql::Connection c;
        c.open(neu);
        c.exec("CREATE TABLE T(a INTEGER PRIMARY KEY);"
               "WITH RECURSIVE z(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM z WHERE i < 8) "
               "INSERT INTO T SELECT 1000 + (i * 5) % 9 FROM z;");
    }
    // QFile::rename does not replace an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(datei));
    ASSERT_TRUE(QFile::rename(neu, datei));

    liste->OeffneWieder(getrennt);
    // The connection object stays the same through the swap, so the queries created on it before
    // remain usable.
    EXPECT_EQ(liste->connection(eTreiberTabUserLabel), label);
    ASSERT_TRUE(label->isOpen());
    EXPECT_EQ(label->database(), datei);
    // The reading goes on past its held rows in the successor; writes reach it.
    lesen.setPosition(7);
    ASSERT_TRUE(lesen.hasRow());
    // Positions count from 0, so position 7 is the eighth key, 1008. That row lies past the at
    // most 5 held ones and has to come from the new file.
    EXPECT_EQ(lesen.value(0).toInt(), 1008);
    lesen.open();
    EXPECT_EQ(lesen.value(0).toInt(), 1001);
    qdsql::Query schreiben(label);
    schreiben.setSql("INSERT INTO T(a) VALUES (2000)");
    EXPECT_EQ(schreiben.execute(), 1);
    zaehlen.open();
    // The 8 rows of the new file plus the one just inserted.
    EXPECT_EQ(zaehlen.value(0).toInt(), 9);
    EXPECT_TRUE(meldungen.isEmpty()) << qPrintable(meldungen.join('|'));
}

} // namespace sqliteslots_test
