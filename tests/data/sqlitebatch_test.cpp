#include "sqlitetest.h"

#include <QTemporaryDir>

namespace sqlitebatch_test {

using namespace qdtest;

namespace {

void fuelle(TSqLiteDriver &d, int von, int anzahl)
{
    d.StartCache(true);
    for (int i = 0; i < anzahl; ++i) {
        d.Clear();
        setzeRef(d, von + i);
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
}

void roh(qdsql::Connection *con, const QString &sql)
{
    ASSERT_EQ(sqlite3_exec(con->handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(con->handle());
}

} // namespace

TEST_F(SqliteTest, FullDiskInABatchStoresNoneOfItAndEndCacheReports)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, 1, 1);
    const QString db = dir.file("userdaten.db");
    const int seiten = frage(db, "PRAGMA page_count").toInt();
    ASSERT_GT(seiten, 0);
    roh(d.getConnection(), QStringLiteral("PRAGMA max_page_count=%1").arg(seiten + 3));
    d.keinSQLMonitor = true;

    d.StartCache(true);
    int ersterFehler = -1, wahrDanach = 0, fehler = 0;
    for (int i = 0; i < 400; ++i) {
        d.Clear();
        setzeRef(d, 1000 + i);
        const bool ok = d.Add(0, true);
        if (!ok) {
            ++fehler;
            if (ersterFehler < 0)
                ersterFehler = i;
        } else if (ersterFehler >= 0) {
            ++wahrDanach;
        }
    }
    ASSERT_GE(ersterFehler, 0) << "the page limit never filled the disk";
    EXPECT_EQ(wahrDanach, 0); // no add after the loss answers true
    EXPECT_GT(fehler, 1);
    // One failure, one message: the adds after it and the end of the batch say nothing more.
    EXPECT_FALSE(d.EndCache());
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
    // A full disk, or the batch the engine dropped, is told in German words alone, without
    // the table's name.
    EXPECT_TRUE(meldungen[0] == QStringLiteral("Der Datenträger ist voll.") ||
                meldungen[0] == QStringLiteral("Die Datenbank hat den Schreibvorgang von sich aus "
                                               "abgebrochen."))
        << meldungen[0].toStdString();
    EXPECT_FALSE(d.isCached());
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T WHERE Ref>=1000"), "0");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T"), "1");

    // With room again the next batch is stored as a whole.
    roh(d.getConnection(), QStringLiteral("PRAGMA max_page_count=1073741823"));
    meldungen.clear();
    fuelle(d, 2000, 300);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T"), "301");
}

TEST_F(SqliteTest, LostBatchFailsEveryHolderOfTheSlot)
{
    TSqLiteDriver &a = oeffne(tabelleT("A"));
    TSqLiteDriver &b = oeffne(tabelleT("B"));
    a.StartCache(true);
    b.StartCache(true);
    a.Clear();
    ASSERT_TRUE(a.Add(0, true));
    // The database leaves the transaction by itself (as SQLite does on a full disk).
    roh(a.getConnection(), "ROLLBACK");
    b.Clear();
    EXPECT_FALSE(b.Add(0, true));
    EXPECT_EQ(b.DoExecuteSQL("DELETE FROM A"), 0);
    EXPECT_FALSE(a.EndCache());
    EXPECT_FALSE(b.EndCache());
    EXPECT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
    // In German words alone, without the table's name.
    EXPECT_EQ(meldungen[0], QStringLiteral("Die Datenbank hat den Schreibvorgang von sich aus "
                                           "abgebrochen."))
        << meldungen[0].toStdString();
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM A"), "0");
    // The slot works on.
    meldungen.clear();
    fuelle(b, 1, 2);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, TransactionScopeCommitsOnlyWhenAskedAndNestsAsSavepoint)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    qdsql::Connection &con = *d.getConnection();
    const QString db = dir.file("userdaten.db");
    auto zeilen = [&] { return frage(db, "SELECT COUNT(*) FROM T"); };

    {
        qdsql::Transaction t(con);
        con.exec("INSERT INTO T(Ref) VALUES (1)");
        EXPECT_TRUE(con.inTransaction());
        t.commit();
    }
    EXPECT_EQ(zeilen(), "1");
    EXPECT_FALSE(con.inTransaction());

    try {
        qdsql::Transaction t(con);
        con.exec("INSERT INTO T(Ref) VALUES (2)");
        con.exec("INSERT INTO Fehlt VALUES (1)");
        t.commit();
        ADD_FAILURE() << "no error";
    } catch (const qdsql::DbError &) {
    }
    EXPECT_FALSE(con.inTransaction());
    EXPECT_EQ(zeilen(), "1");

    // Inside a batch a scope undoes only its own part.
    d.StartCache(true);
    d.Clear();
    ASSERT_TRUE(d.Add(0, true));
    {
        qdsql::Transaction t(con);
        con.exec("INSERT INTO T(Ref) VALUES (3)");
    }
    {
        qdsql::Transaction t(&con);
        con.exec("INSERT INTO T(Ref) VALUES (4)");
        t.commit();
    }
    EXPECT_TRUE(con.inTransaction());
    ASSERT_TRUE(d.EndCache());
    EXPECT_EQ(frage(db, "SELECT group_concat(Ref) FROM (SELECT Ref FROM T ORDER BY hrowID)"),
              "1,0,4");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, FailedIndexRemovalLeavesTheTableAsItWas)
{
    const QString db = dir.file("userdaten.db");
    {
        // A stored table with a column more than declared: the copy into the rebuilt table fails.
        qdsql::Connection con;
        con.open(db);
        con.exec("CREATE TABLE T (hrowID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, Ref "
                 "INTEGER, Rec BLOB, Mehr INTEGER)");
        con.exec("INSERT INTO T(Ref, Mehr) VALUES (7, 1), (8, 2)");
    }
    TSqLiteDriver &d = oeffne(tabelleT());
    EXPECT_FALSE(d.LoescheIndexeVonTabelle());
    EXPECT_FALSE(meldungen.isEmpty());
    EXPECT_FALSE(d.isCached());
    EXPECT_EQ(frage(db, "SELECT group_concat(Ref) FROM T"), "7,8");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='T_old'"), "0");
    EXPECT_EQ(d.zaehle("", "*"), 2);
    EXPECT_EQ(d.getFelder().FeldIndexrowID, 1);
}

TEST_F(SqliteTest, FreeSqlOverALargeResultHoldsOneWindow)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    const int n = 100000;
    fuelle(d, 0, n);
    d.keinSQLMonitor = true;
    ASSERT_TRUE(d.DoSQL("SELECT * FROM T ORDER BY Ref DESC"));
    int gesehen = 0;
    bool ok = true;
    while (ok) {
        ASSERT_EQ(refVon(d.getPRec(false)), n - 1 - gesehen);
        ++gesehen;
        ok = d.NaechsteSQL();
    }
    EXPECT_EQ(gesehen, n);
    EXPECT_LE(d.query()->maxHeldRows(), 50);
    EXPECT_EQ(d.query()->rowCount(), n);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, WholeReadingsStepThroughAndBackWithinOneWindow)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    const int n = 130;
    fuelle(d, 0, n);
    d.keinSQLMonitor = true;

    // All rows in key order, then the same backwards from the last row.
    int ref = 0;
    for (bool ok = d.Erste(2, false, false); ok; ok = d.Naechste(2))
        ASSERT_EQ(refVon(d.getPRec(false)), ref++);
    EXPECT_EQ(ref, n);
    for (bool ok = d.Letzte(1, false, false); ok; ok = d.Vorige(1))
        ASSERT_EQ(refVon(d.getPRec(false)), --ref);
    EXPECT_EQ(ref, 0);
    EXPECT_LE(d.query()->maxHeldRows(), 50);

    // A reference beyond the first window is found by stepping on.
    int r = 121;
    QString ks;
    ASSERT_TRUE(d.FindKeyAndRef(2, r, ks, 0));
    EXPECT_EQ(refVon(d.getPRec(false)), 120);
    EXPECT_EQ(ks, "120");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    // Positions count from the first row of the result, whatever rows are held.
    qdsql::Query q(d.getConnection());
    q.holdLimit = 10;
    q.setSql("SELECT Ref FROM T ORDER BY Ref");
    q.open();
    EXPECT_EQ(q.rowCount(), 10);
    q.setPosition(100);
    EXPECT_EQ(q.value(0).toInt(), 100);
    q.setPosition(95);
    EXPECT_EQ(q.value(0).toInt(), 95);
    EXPECT_TRUE(q.locate("Ref", 5));
    EXPECT_EQ(q.position(), 5);
    q.setPosition(129);
    EXPECT_TRUE(q.locate("Ref", 6));
    EXPECT_EQ(q.position(), 6);
    q.last();
    EXPECT_EQ(q.position(), n - 1);
    EXPECT_EQ(q.rowCount(), n);
    EXPECT_FALSE(q.locate("Ref", 999));
    q.first();
    EXPECT_EQ(q.value(0).toInt(), 0);
    EXPECT_LE(q.maxHeldRows(), 10);
}

TEST_F(SqliteTest, SchemaChangeWhileAReadingStepsLetsBothGoOn)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    TSqLiteDriver &x = oeffne(tabelleT("X"));
    fuelle(d, 0, 200);
    d.keinSQLMonitor = true;
    ASSERT_TRUE(d.DoSQL("SELECT * FROM T ORDER BY Ref"));
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(d.NaechsteSQL());
    // A pending statement would make SQLite refuse the DROP ("database table is locked").
    ASSERT_TRUE(x.Leeretabelle(true));
    int ref = 120;
    for (bool ok = true; ok; ok = d.NaechsteSQL())
        ASSERT_EQ(refVon(d.getPRec(false)), ref++);
    EXPECT_EQ(ref, 200);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

// Statements given back are used again by the next query of the same text, with their own
// parameters; a change of the schema or a closed connection lets none of them through stale,
// and a query outliving its connection lets go of its statement alone.
TEST(SqliteVorrat, PreparedStatementsAreReusedOnlyWhileValid)
{
    QTemporaryDir dir;
    auto con = std::make_unique<qdsql::Connection>();
    con->open(dir.filePath(QStringLiteral("v.db")));
    con->exec(QStringLiteral("CREATE TABLE T(a INTEGER, b TEXT); INSERT INTO T VALUES (1,'x'), "
                             "(2,'y');"));
    const QString sql = QStringLiteral("SELECT * FROM T WHERE a >= :a ORDER BY a;");
    sqlite3_stmt *erste = nullptr;
    for (int a : {1, 2}) {
        qdsql::Query q(con.get());
        q.setSql(sql);
        q.setParam(QStringLiteral("a"), qdsql::Value::fromInt(a));
        q.open();
        q.first();
        ASSERT_TRUE(q.hasRow());
        EXPECT_EQ(q.value(0).toInt(), a);
        EXPECT_EQ(q.rowCount(), 3 - a);
        EXPECT_EQ(q.fieldNames(), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
        if (!erste)
            erste = sqlite3_next_stmt(con->handle(), nullptr);
    }
    // Only the one statement was prepared for both.
    EXPECT_EQ(sqlite3_next_stmt(con->handle(), nullptr), erste);
    EXPECT_EQ(sqlite3_next_stmt(con->handle(), erste), nullptr);

    con->exec(QStringLiteral("ALTER TABLE T ADD COLUMN c TEXT;"));
    {
        qdsql::Query q(con.get());
        q.setSql(sql);
        q.setParam(QStringLiteral("a"), qdsql::Value::fromInt(1));
        q.open();
        EXPECT_EQ(q.fieldNames(),
                  QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }
    // A change of the schema taken back by a rollback: the columns as before it.
    auto spalten = [&] {
        qdsql::Query q(con.get());
        q.setSql(sql);
        q.setParam(QStringLiteral("a"), qdsql::Value::fromInt(1));
        q.open();
        return q.fieldNames().size();
    };
    {
        qdsql::Transaction t(*con);
        qdsql::Query d(con.get());
        d.setSql(QStringLiteral("ALTER TABLE T ADD COLUMN d TEXT;"));
        d.execute();
        EXPECT_EQ(spalten(), 4);
    }
    EXPECT_EQ(spalten(), 3);

    auto bleibt = std::make_unique<qdsql::Query>(con.get());
    bleibt->setSql(sql);
    bleibt->setParam(QStringLiteral("a"), qdsql::Value::fromInt(1));
    bleibt->open();
    con.reset();
    bleibt.reset();
}

} // namespace sqlitebatch_test

namespace sqlitebatch_test {

using SqliteAufPlatte = qdtest::AufVollerPlatte<qdtest::SqliteTest>;

// A write that fails on the disk (at each point of the write, alone or in a batch) while a
// reading steps on the same connection: on a sound disk the next command of that connection
// works and says nothing, and the reading goes on to its last row. For the databases of the
// labels, the settings, the print lists and the logs.
TEST_F(SqliteAufPlatte, AFailedWriteBesideAReadingLeavesTheNextCommandWorking)
{
    std::vector<PlattenFall> faelle(std::begin(kPlattenFaelle), std::end(kPlattenFaelle));
    faelle.push_back({"Datenbank-Sync", VollePlatte::Stelle::DateiSync, SQLITE_IOERR_WRITE, ""});
    faelle.push_back({"Commit Fehler", VollePlatte::Stelle::Commit, SQLITE_IOERR_WRITE, ""});
    const std::pair<const char *, enumTreiberTabelleGruppe> datenbanken[] = {
        {"Label", eTreiberTabUserLabel},
        {"Einstellungen", eTreiberTabUserEinstellungen},
        {"Drucklisten", eTreiberTabUserTemp},
        {"Logbuecher", eTreiberTabUserLogbuch},
    };
    for (const auto &[dbName, slot] : datenbanken) {
        SCOPED_TRACE(dbName);
        const QString n = QString::fromLatin1(dbName);
        TSqLiteDriver &d = oeffne(tabelleT(n + 'S', 64, slot));
        TSqLiteDriver &leser = oeffne(tabelleT(n + 'L', 64, slot));
        ASSERT_EQ(d.getConnection(), leser.getConnection());
        ASSERT_NO_FATAL_FAILURE(fuelle(leser, 1, 300));
        ASSERT_TRUE(leser.Erste(1, false, false));
        int gelesen = 1;
        int ref = 0;
        const auto schreibe = [&](bool batch) {
            if (batch)
                d.StartCache(true);
            d.Clear();
            setzeRef(d, ++ref);
            bool ok = d.Add(0, true);
            if (batch)
                ok = d.EndCache() && ok;
            return ok;
        };
        for (const PlattenFall &f : faelle) {
            for (const bool batch : {false, true}) {
                SCOPED_TRACE(std::string(f.name) + (batch ? ", batch" : ""));
                ASSERT_TRUE(leser.Naechste(1));
                ++gelesen;
                platte->stelle = f.stelle;
                platte->fehler = f.code;
                platte->voll = true;
                EXPECT_FALSE(schreibe(batch));
                platte->voll = false;
                meldungen.clear();
                EXPECT_TRUE(schreibe(false));
                EXPECT_TRUE(schreibe(true));
                EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
            }
        }
        while (leser.Naechste(1))
            ++gelesen;
        EXPECT_EQ(gelesen, 300);
        // the two sound writes of each case, nothing of the failed ones
        EXPECT_EQ(frage(d.getConnection()->database(), "SELECT COUNT(*) FROM " + n + 'S'),
                  QString::number(2 * 2 * int(faelle.size())));
    }
}

} // namespace sqlitebatch_test
