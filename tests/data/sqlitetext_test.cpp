/*
 * Pins the SQL text that the qdsqltext functions build, from single ORDER BY, GROUP BY and WHERE
 * clauses up to whole statements that fetch the next window of rows after a given one. No database
 * is opened; most results are compared as complete strings, so blanks and parentheses count. Key
 * columns come separated by commas and their values by two bars, and both are matched by position.
 * fensterSpalten and bedingungFortsetzbar tell whether a reading can be continued by key, and
 * schluesselFensterSql writes the statement for it.
 */
#include "data/dbBase_SqLiteText.h"

#include <gtest/gtest.h>

namespace sqlitetext_test {

using namespace qdsqltext;

TEST(SqliteText, OrderAndGroupByTexts)
{
    // With indexed false the result names the index instead of sorting, and its number is one less
    // than the second argument: 3 gives N_index2. Without mitOrderBy the bare column list comes
    // back. A "<" turns every column round, but "<Q" leaves Gruppe ascending and reverses only
    // Name, while QSO_DATE,TIME_ON is reversed in both columns. The auto key is written as hrowID,
    // and for it no index is named.
    const struct
    {
        const char *key, *gg;
        bool mitOrderBy, indexed;
        const char *erwartet;
    } faelle[] = {
        {"QSO_DATE,TIME_ON", "", true, true, " ORDER BY QSO_DATE,TIME_ON"},
        {"QSO_DATE,TIME_ON", "<", true, true, " ORDER BY QSO_DATE DESC,TIME_ON DESC"},
        {"QSO_DATE,TIME_ON", "<Q", true, true, " ORDER BY QSO_DATE DESC,TIME_ON DESC"},
        {"Gruppe,Name", "<Q", true, true, " ORDER BY Gruppe,Name DESC"},
        {"QSO_DATE,TIME_ON", ">=", true, false, " INDEXED BY N_index2"},
        {"QSO_DATE,TIME_ON", "", false, true, "QSO_DATE,TIME_ON"},
        {"autore", "", true, true, " ORDER BY hrowID"},
        {"autore", "<", true, true, " ORDER BY hrowID DESC"},
        {"autore", "", true, false, ""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(aufbauOrder("N", 3, f.key, "autore", f.gg, f.mitOrderBy, f.indexed), f.erwartet)
            << f.key << ' ' << f.gg;

    // Only the first key column is grouped by, whatever follows it.
    EXPECT_EQ(aufbauGroupBy("Gruppe,Name", "autore"), " GROUP BY Gruppe");
    EXPECT_EQ(aufbauGroupBy("Name", "autore"), " GROUP BY Name");
    EXPECT_EQ(aufbauGroupBy("autore", "autore"), " GROUP BY hrowID");
}

// Key columns that are no plain names (foreign headers, key words) are quoted wherever a reading
// writes them; their bound values get parameter names of their own.
TEST(SqliteText, ForeignKeyColumnsAreQuotedInEveryClause)
{
    // Call Sign needs quotes for its blank and Order because it is an SQL key word. The direction
    // is split off first and stays outside the quotes.
    EXPECT_EQ(aufbauOrder("N", 1, "Call Sign,Order DESC", "autore", "", true, true),
              " ORDER BY \"Call Sign\",\"Order\" DESC");
    // A quote inside a name is doubled, so Zitat"x does not end early.
    EXPECT_EQ(aufbauOrder("N", 1, "Call Sign,Zitat\"x", "autore", "<", true, true),
              " ORDER BY \"Call Sign\" DESC,\"Zitat\"\"x\" DESC");
    // The index number belongs to the name and must be inside the quotes.
    EXPECT_EQ(aufbauOrder("Log 1", 2, "Name", "autore", "", true, false),
              " INDEXED BY \"Log 1_index1\"");
    EXPECT_EQ(aufbauGroupBy("Order,Name", "autore"), " GROUP BY \"Order\"");

    QVector<WherePart> teile;
    // Only the last column takes the operator passed in; those before it are compared with =. A
    // DESC in the key list has no place in a condition and is dropped.
    EXPECT_EQ(aufbauWhere("Call Sign,Order DESC", "autore", "DL1ABC||7", true, ">=", true, teile),
              " WHERE (\"Call Sign\" = :_w0) AND (\"Order\" >= :_w1)");
    ASSERT_EQ(teile.size(), 2);
    // Each part keeps the bare column name, without SQL quotes, next to the parameter and the raw
    // value, so the caller can bind by parameter name.
    EXPECT_EQ(teile[0].spalte, "Call Sign");
    EXPECT_EQ(teile[0].param, "_w0");
    EXPECT_EQ(teile[1].roh, "7");
    // Without parameters the value becomes a literal. Its single quote is doubled, so everything
    // after it remains part of the value.
    EXPECT_EQ(aufbauWhere("Gruppe,Order", "autore", "g||x'); DROP TABLE N; --", true, "=", false,
                          teile),
              " WHERE (Gruppe = 'g') AND (\"Order\" = 'x''); DROP TABLE N; --')");
    // Once a later column reads DESC, the columns after it still take their values.
    EXPECT_EQ(aufbauWhere("A,B DESC,C", "autore", "1||2||3", true, "=", false, teile),
              " WHERE (A = '1') AND (B = '2') AND (C = '3')");

    SchluesselFenster f;
    // Columns and null flags go by position: each column has one flag, and :ks0 belongs to the
    // first column.
    f.tabelle = "N";
    f.spalten = {{"Call Sign", false}, {"hrowID", false}};
    f.ankerNull = {false, false};
    f.limit = 5;
    const QString sql = schluesselFensterSql(f);
    EXPECT_TRUE(sql.contains("(\"Call Sign\" > :ks0)")) << sql.toStdString();
    EXPECT_TRUE(sql.contains(" ORDER BY \"Call Sign\",hrowID LIMIT 5")) << sql.toStdString();
}

TEST(SqliteText, WhereTextsAndTheirParts)
{
    // Fewer values than columns shorten the condition, and the operator moves to the last column
    // that has a value: grp alone gives Gruppe >= 'grp'. Surplus bars belong to the last column,
    // so g||a||b compares Name with a||b. An empty input compares the last column with an empty
    // text. Trailing blanks and tabs are cut, but a value of one blank stays. A lone [ becomes ten
    // Z, and under like the run of z in azzzzzzz turns into a%.
    const struct
    {
        const char *spalten;
        QString was;
        const char *gg;
        bool param;
        const char *erwartet;
    } faelle[] = {
        {"Gruppe,Name", "grp||abc", ">=", false, " WHERE (Gruppe = 'grp') AND (Name >= 'abc')"},
        {"Gruppe,Name", "grp||abc", ">=", true, " WHERE (Gruppe = :Gruppe) AND (Name >= :Name)"},
        {"Gruppe,Name", "grp", ">=", false, " WHERE (Gruppe >= 'grp')"},
        {"Gruppe,Name", "", "=", false, " WHERE (Name = '')"},
        {"Name", "[", ">=", false, " WHERE (Name >= 'ZZZZZZZZZZ')"},
        {"Name", "ab \t ", "=", false, " WHERE (Name = 'ab')"},
        {"Name", " ", "=", false, " WHERE (Name = ' ')"},
        {"Name", "O'Brien", "=", false, " WHERE (Name = 'O''Brien')"},
        {"Gruppe,Name", "azzzzzzz||Mue%", "like", false,
         " WHERE (Gruppe = 'a%') AND (Name like 'Mue%')"},
        {"Gruppe,Name", "g||a||b", "=", false, " WHERE (Gruppe = 'g') AND (Name = 'a||b')"},
        {"Gruppe,autore", "g||5", "=", true, " WHERE (Gruppe = :Gruppe) AND (hrowID = :hrowID)"},
        {"QSO_DATE,TIME_ON DESC", "20240101||1200", "<=", false,
         " WHERE (QSO_DATE = '20240101') AND (TIME_ON <= '1200')"},
        // A value ends at its first NUL, in the text and in the bound value.
        {"Name", QString("ab") + QChar(0) + "x", "=", false, " WHERE (Name = 'ab')"},
    };
    for (const auto &f : faelle) {
        QVector<WherePart> teile;
        EXPECT_EQ(aufbauWhere(f.spalten, "autore", f.was, true, f.gg, f.param, teile), f.erwartet)
            << f.was.toStdString();
    }
    QVector<WherePart> teile;
    // With the fourth argument false the word WHERE is left out but the leading blank stays, so
    // the text can follow another condition.
    EXPECT_EQ(
        aufbauWhere("Gruppe,Name", "", QString("g||ab") + QChar(0) + "x", false, "=", true, teile),
        " (Gruppe = :Gruppe) AND (Name = :Name)");
    ASSERT_EQ(teile.size(), 2);
    EXPECT_EQ(teile[0].roh, "g");
    // The bound value is cut at the NUL just as the literal is, so both ways of passing it compare
    // the same text.
    EXPECT_EQ(teile[1].roh, "ab");
    EXPECT_EQ(teile[1].op, "=");

    // Builds the condition for one bound. aufbauWhereBereich calls it with a value and an operator
    // of its own choosing.
    auto where = [](const QString &was, const QString &gg) {
        QVector<WherePart> t;
        return aufbauWhere("Name", "", was, true, gg, false, t);
    };
    // The callback asks for WHERE each time, yet the word stands only once in the result. The
    // blank that followed it in each part remains, hence the "( (".
    EXPECT_EQ(aufbauWhereBereich("A", "M", true, where),
              " WHERE ( (Name >= 'A')) AND ( (Name <= 'M'))");
    // An empty bound leaves that side open, and the other one is used alone without extra
    // parentheses.
    EXPECT_EQ(aufbauWhereBereich("", "M", true, where), " WHERE (Name <= 'M')");
    EXPECT_EQ(aufbauWhereBereich("A", "", true, where), " WHERE (Name >= 'A')");
    // Two equal bounds with a % do not form a range; they become a single like.
    EXPECT_EQ(aufbauWhereBereich("Mu%", "Mu%", true, where), " WHERE ( (Name like 'Mu%'))");
}

TEST(SqliteText, KeyColumnsAndConditionsThatAWindowCanContinue)
{
    QVector<FensterSpalte> s;
    // hrowID is added as the last column, so rows with equal keys still have a fixed order to
    // continue in.
    ASSERT_TRUE(fensterSpalten("Gruppe,Name", s));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[2].name, "hrowID");
    ASSERT_TRUE(fensterSpalten("Ergebnis DESC", s));
    ASSERT_EQ(s.size(), 2);
    EXPECT_TRUE(s[0].absteigend);
    // The added hrowID stays ascending even when the key column before it is descending.
    EXPECT_FALSE(s[1].absteigend);
    // hrowID makes the order total: nothing after it counts.
    ASSERT_TRUE(fensterSpalten("Ref,hrowID,Name", s));
    EXPECT_EQ(s.size(), 2);
    // A foreign name may hold blanks; only a last word DESC or ASC is the direction.
    ASSERT_TRUE(fensterSpalten("Call Sign desc,Order ASC", s));
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].name, "Call Sign");
    EXPECT_TRUE(s[0].absteigend);
    EXPECT_EQ(s[1].name, "Order");
    EXPECT_FALSE(s[1].absteigend);
    // An empty place between two commas makes the whole key unusable, not just that column.
    EXPECT_FALSE(fensterSpalten("Name,,Ref", s));
    EXPECT_FALSE(fensterSpalten("", s));

    // The condition is later put in parentheses behind an AND, so an OR inside it does no harm,
    // while a GROUP BY, ORDER BY, LIMIT, comment or semicolon would break the statement. Ref > 5)
    // OR (1 has as many opening as closing parentheses but closes one that it did not open. The
    // one in 'a)b' is inside a text and does not count.
    const struct
    {
        const char *bed;
        bool ok;
    } faelle[] = {
        {"", true},
        {"Ref > 5 OR Ref < 2", true},
        {"(Name = :Name) AND Info = 'a)b'", true},
        {"Ref > 5 GROUP BY Name", false},
        {"Ref > 5 order by Name", false},
        {"Ref > 5 LIMIT 3", false},
        {"Ref > 5) OR (1", false},
        {"Ref > 5 -- x", false},
        {"Ref > 5; DELETE FROM T", false},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(bedingungFortsetzbar(f.bed), f.ok) << f.bed;
}

TEST(SqliteText, WindowsThatContinueFromARowByKey)
{
    const QVector<FensterSpalte> einfach = {{"Ref", false}, {"hrowID", false}};
    const QVector<FensterSpalte> zwei = {{"Gruppe", false}, {"Name", false}, {"hrowID", false}};
    const QVector<FensterSpalte> ab = {{"Ergebnis", true}, {"hrowID", false}};
    // Each column gets a branch of its own, in which the earlier columns equal the anchor and this
    // one lies beyond it. From Ref 5 and hrowID 7, the first branch takes Ref > 5 and the second
    // Ref IS 5 with hrowID > 7. No row fits two branches, so UNION ALL gives no duplicates. IS
    // also matches a NULL anchor, which = would not. SQLite sorts NULL lowest: ascending from NULL
    // every non-null value follows, and descending from NULL only further NULL rows with a smaller
    // hrowID do.
    const struct
    {
        QVector<FensterSpalte> spalten;
        QVector<bool> ankerNull;
        QStringList gleich;
        const char *bedingung;
        bool leseAbsteigend, rueckwaerts;
        const char *erwartet;
    } faelle[] = {
        {einfach,
         {false, false},
         {},
         "",
         false,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref > :ks0) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID > :ks1) "
         "ORDER BY Ref,hrowID LIMIT 50;"},
        // Descending: NULL sorts last, so it follows every value.
        {einfach,
         {false, false},
         {},
         "",
         true,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref < :ks0) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS NULL) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID < :ks1) "
         "ORDER BY Ref DESC,hrowID DESC LIMIT 50;"},
        // Before the first row: fetched the other way round, given in the reading's order.
        {einfach,
         {false, false},
         {},
         "",
         false,
         true,
         "SELECT * FROM (SELECT * FROM T INDEXED BY T_index1 WHERE (Ref < :ks0) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS NULL) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID < :ks1) "
         "ORDER BY Ref DESC,hrowID DESC LIMIT 50) ORDER BY Ref,hrowID;"},
        {einfach,
         {true, false},
         {},
         "",
         false,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS NOT NULL) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID > :ks1) "
         "ORDER BY Ref,hrowID LIMIT 50;"},
        {einfach,
         {true, false},
         {},
         "",
         true,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID < :ks1) "
         "ORDER BY Ref DESC,hrowID DESC LIMIT 50;"},
        // A column the reading holds equal cannot move; the reading's condition comes last.
        {zwei,
         {false, false, false},
         {"Gruppe"},
         " (Gruppe = :Gruppe) AND (Name >= :Name)",
         false,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Gruppe IS :ks0 AND Name > :ks1) AND "
         "((Gruppe = :Gruppe) AND (Name >= :Name)) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Gruppe IS :ks0 AND Name IS :ks1 AND "
         "hrowID > :ks2) AND ((Gruppe = :Gruppe) AND (Name >= :Name)) "
         "ORDER BY Gruppe,Name,hrowID LIMIT 50;"},
        {ab,
         {false, false},
         {},
         "",
         false,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ergebnis < :ks0) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ergebnis IS NULL) UNION ALL "
         "SELECT * FROM T INDEXED BY T_index1 WHERE (Ergebnis IS :ks0 AND hrowID > :ks1) "
         "ORDER BY Ergebnis DESC,hrowID LIMIT 50;"},
        {{{"hrowID", false}},
         {false},
         {"hrowID"},
         "(hrowID = :hrowID)",
         false,
         false,
         "SELECT * FROM T INDEXED BY T_index1 WHERE (hrowID > :ks0) AND ((hrowID = :hrowID)) "
         "ORDER BY hrowID LIMIT 50;"},
    };
    for (const auto &f : faelle) {
        // limit is not set here, and the expected texts show its default of 50.
        SchluesselFenster w;
        w.tabelle = "T";
        // Inserted as it stands into every branch, so it brings its own leading blank.
        w.indexedBy = " INDEXED BY T_index1";
        w.spalten = f.spalten;
        w.ankerNull = f.ankerNull;
        // A column held equal gets no branch in which it moves: Gruppe,Name,hrowID gives two
        // branches instead of three. The last column, hrowID, still gets one even when it is
        // listed here.
        w.gleich = f.gleich;
        w.bedingung = f.bedingung;
        // leseAbsteigend reverses each column's own direction. rueckwaerts reverses again for the
        // fetch, so that LIMIT keeps the rows nearest the anchor, and an outer SELECT restores the
        // reading's order.
        w.leseAbsteigend = f.leseAbsteigend;
        w.rueckwaerts = f.rueckwaerts;
        EXPECT_EQ(schluesselFensterSql(w), f.erwartet);
    }
}

} // namespace sqlitetext_test
