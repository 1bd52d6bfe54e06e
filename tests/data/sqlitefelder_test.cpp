#include "sqlitetest.h"

#include <memory>

namespace sqlitefelder_test {

using namespace qdtest;

namespace {

std::unique_ptr<TSqliteFelder> liste(std::initializer_list<const char *> namen)
{
    auto f = std::make_unique<TSqliteFelder>();
    for (const char *n : namen)
        f->add(QString::fromLatin1(n), QStringLiteral("TEXT"), QString());
    return f;
}

} // namespace

// The position of a name stays that of the list asked, whichever list asked before, also
// when lists with the same names in another order come and go.
TEST(SqliteFelder, PositionByNameFollowsEachList)
{
    auto a = liste({"autore", "CALL", "QSO_DATE", "RecSize"});
    auto b = liste({"RecSize", "QSO_DATE", "autore"});
    for (int runde = 0; runde < 3; ++runde) {
        EXPECT_EQ(a->indexOf("CALL"), 2);
        EXPECT_EQ(b->indexOf("CALL"), 0);
        EXPECT_EQ(a->indexOf("RecSize"), 4);
        EXPECT_EQ(b->indexOf("RecSize"), 1);
        EXPECT_EQ(b->indexOf("autore"), 3);
        EXPECT_EQ(a->indexOf("autore"), 1);
        EXPECT_EQ(a->indexOf("recsize"), 0); // exact names only
        EXPECT_EQ(a->indexOf(QString()), 0);
    }
    a->SetWert("QSO_DATE", "20240101");
    b->SetWert("QSO_DATE", "19991231");
    EXPECT_EQ(a->getWert(3), "20240101");
    EXPECT_EQ(b->getWert(2), "19991231");

    // A new list, possibly where an old one was, with the names elsewhere.
    a.reset();
    auto c = liste({"QSO_DATE", "autore", "CALL"});
    EXPECT_EQ(c->indexOf("CALL"), 3);
    EXPECT_EQ(c->indexOf("RecSize"), 0);
    EXPECT_EQ(c->getWert("QSO_DATE"), QString());
    TSqliteFelder kopie = *c;
    kopie.add("RecSize", "INTEGER", QString());
    EXPECT_EQ(kopie.indexOf("RecSize"), 4);
    EXPECT_EQ(c->indexOf("RecSize"), 0);
    EXPECT_EQ(b->indexOf("RecSize"), 1);
}

namespace {

int cacheGroesse(TSqLiteDriver &d)
{
    sqlite3_stmt *st = nullptr;
    int r = 0;
    if (sqlite3_prepare_v2(d.getConnection()->handle(), "PRAGMA cache_size", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        r = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return r;
}

} // namespace

// The indexes of a table are built together: every index is there afterwards, a key without
// duplicates that the rows break leaves the others in place, and the connection's page cache
// is what it was before.
TEST_F(SqliteTest, IndexBuildKeepsEveryIndexAndTheCacheSize)
{
    auto t = tabelleT(QStringLiteral("U"));
    t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("Ref:longint:KEY"),
                QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("Ref"), QStringLiteral("Name")};
    t.Eindeutig = {false, true, false};
    TSqLiteDriver &d = oeffne(t);
    const int vorher = cacheGroesse(d);
    d.StartCache(true);
    for (int32_t r : {5, 6}) {
        d.Clear();
        setzeRef(d, r);
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
    const QString db = dir.file("userdaten.db");
    const QString anzahl =
        "SELECT COUNT(*) FROM sqlite_master WHERE tbl_name='U' AND type='index' AND name LIKE ";
    EXPECT_EQ(frage(db, anzahl + "'U_unique%'"), "1");

    // Without its indexes the table takes a second row with Ref 5.
    ASSERT_TRUE(d.LoescheIndexeVonTabelle());
    EXPECT_EQ(frage(db, anzahl + "'U_%'"), "0");
    d.StartCache(true);
    d.Clear();
    const int32_t id = 3;
    std::memcpy(d.getPRec(false), &id, 4);
    setzeRef(d, 5);
    ASSERT_TRUE(d.Add(0, true));
    ASSERT_TRUE(d.EndCache());
    EXPECT_TRUE(d.ResetIndexeFuerTabelle());
    EXPECT_EQ(frage(db, anzahl + "'U_index%'"), "3");
    EXPECT_EQ(frage(db, anzahl + "'U_unique%'"), "0");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM U"), "3");
    EXPECT_EQ(cacheGroesse(d), vorher);
    EXPECT_FALSE(d.getConnection()->inTransaction());

    ASSERT_TRUE(d.LoescheSQL("hrowID=3"));
    EXPECT_TRUE(d.ErstelleIndexe());
    EXPECT_EQ(frage(db, anzahl + "'U_unique%'"), "1");
    EXPECT_EQ(cacheGroesse(d), vorher);
    EXPECT_FALSE(d.getConnection()->inTransaction());
}

} // namespace sqlitefelder_test
