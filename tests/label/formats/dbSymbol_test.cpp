/*
 * Checks that TdbSymbol stores symbols whose data block varies in length and finds them again by
 * exact group and name. The fixture starts the symbol module around each test, and its helper
 * writes rows through a short-lived object. The tests then read them with another object and look
 * at the stored row size directly through SQLite.
 */
#include "label/formats/dbSymbol.h"

#include "data/tablelayer.h"

#include <QFile>
#include <cstring>
#include <sqlite3.h>

namespace dbSymbol_test {

using namespace qdtest;

namespace {

class SymbolTabelleTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        // The symbol module starts after the base fixture and stops before it, so the order in
        // TearDown is the reverse of this one.
        TableLayerTest::SetUp();
        qdlabel::startDatSymbol();
    }
    void TearDown() override
    {
        qdlabel::stopDatSymbol();
        TableLayerTest::TearDown();
    }

    static void symbol(const QString &g, const QString &n, int32_t laenge, uint8_t fuell)
    {
        TdbSymbol t(eSymbol, eTreiberSQLite);
        t.Clear();
        // The record is copied, altered and handed back with setRec. Clear comes first so that
        // block bytes beyond laenge stay zero; laenge must not exceed the size of LBB.
        TSymbol s = t.getRec();
        s.Gruppe.setStr(g);
        s.Name.setStr(n);
        s.LBlockGroesse = laenge;
        std::memset(s.LBB.data(), fuell, size_t(laenge));
        t.setRec(s);
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }
};

// "RecSize" of every row, in row order.
QStringList recSizes(const QString &datei)
{
    QStringList z;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT RecSize FROM VEMP1004 ORDER BY hrowID", -1, &st, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            z << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return z;
}

} // namespace

TEST_F(SymbolTabelleTest, RowTakesTheFixedPartAndTheUsedBlockOnly)
{
    // A row takes 178 fixed bytes plus the used block: 178 + 1234 = 1412. The last used byte is
    // therefore LBB[1233], and LBB[1234] must read as zero.
    symbol("Funk", "Antenne", 1234, 0x5A);
    EXPECT_EQ(recSizes(dir.file(QStringLiteral("daten.db"))), QStringList{"1412"});
    TdbSymbol t(eSymbol, eTreiberSQLite);
    ASSERT_TRUE(t.FindeGruppeName("Funk", "Antenne"));
    const TSymbol &s = t.getRec();
    EXPECT_EQ(s.Gruppe.str(), "Funk");
    EXPECT_EQ(s.Name.str(), "Antenne");
    EXPECT_EQ(s.LBlockGroesse, 1234);
    EXPECT_EQ(s.LBB[0], 0x5A);
    EXPECT_EQ(s.LBB[1233], 0x5A);
    EXPECT_EQ(s.LBB[1234], 0);
}

TEST_F(SymbolTabelleTest, FindsOnlyTheExactGroupAndName)
{
    symbol("Funk", "Antenne", 10, 1);
    symbol("Funk", "Antenne 2", 20, 2);
    symbol("Funkx", "Antenne", 30, 3);
    TdbSymbol t(eSymbol, eTreiberSQLite);
    struct Fall
    {
        const char *g, *n;
        int32_t laenge; // 0: not found
    };
    // Different lengths tell which row was found. The misses are a shortened name, a shortened
    // group and a name that differs in its last character.
    for (const Fall f :
         {Fall{"Funk", "Antenne", 10}, Fall{"Funk", "Antenne 2", 20}, Fall{"Funkx", "Antenne", 30},
          Fall{"Funk", "Anten", 0}, Fall{"Fun", "Antenne", 0}, Fall{"Funk", "Antenne 3", 0}}) {
        SCOPED_TRACE(std::string(f.g) + "/" + f.n);
        EXPECT_EQ(t.FindeGruppeName(f.g, f.n), f.laenge != 0);
        if (f.laenge) {
            EXPECT_EQ(t.getRec().LBlockGroesse, f.laenge);
        }
    }
}

TEST_F(SymbolTabelleTest, KeyTextsOnSqliteAndIsam)
{
    TdbSymbol t(eSymbol, eTreiberSQLite);
    t.Clear();
    TSymbol s = t.getRec();
    s.Gruppe.setStr("Funk");
    s.Name.setStr("Antenne");
    t.setRec(s);
    EXPECT_EQ(t.getHauptKeyStr(), "Funk||Antenne");
    uint8_t rec[sizeof(TSymbol)];
    std::memcpy(rec, &s, sizeof s);
    // The ISAM key pads the group to 10 and the name to 20 characters; key number 2 gives an empty
    // text.
    EXPECT_EQ(ToDatSymbol::keyFunc(rec, 1), QByteArray("Funk      Antenne             "));
    EXPECT_TRUE(ToDatSymbol::keyFunc(rec, 2).isEmpty());
}

TEST_F(SymbolTabelleTest, ClearedRecordIsEmptyAndChangeRewritesTheRow)
{
    symbol("Funk", "Antenne", 10, 1);
    TdbSymbol t(eSymbol, eTreiberSQLite);
    t.Clear();
    EXPECT_TRUE(t.getRec().Gruppe.str().isEmpty());
    EXPECT_EQ(t.getRec().LBlockGroesse, 0);
    ASSERT_TRUE(t.FindeGruppeName("Funk", "Antenne"));
    // Change needs the row found just before. The block grows from 10 to 500 bytes, so the row
    // grows from 188 to 178 + 500 = 678.
    TSymbol s = t.getRec();
    s.LBlockGroesse = 500;
    t.setRec(s);
    ASSERT_TRUE(t.Change());
    EXPECT_EQ(recSizes(dir.file(QStringLiteral("daten.db"))), QStringList{"678"});
    // A second object on its own driver still finds it after the first one is gone.
    {
        TdbSymbol zwei(eSymbol, eTreiberSQLite);
        EXPECT_TRUE(zwei.FindeGruppeName("Funk", "Antenne"));
    }
    EXPECT_TRUE(t.FindeGruppeName("Funk", "Antenne"));
    EXPECT_EQ(t.getRec().LBlockGroesse, 500);
}

} // namespace dbSymbol_test
