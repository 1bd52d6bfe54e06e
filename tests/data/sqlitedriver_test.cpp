/*
 * Exercises TSqLiteDriver, the table driver, and its column list TSqliteFelder against SQLite
 * database files. A typical test opens a table through the fixture, fills it in one batch, moves
 * through it by key number and compares the driver's current row with what the file itself
 * answers. The fixture's trace list shows which SQL text ran, and its meldungen list shows what
 * would have been told to the user, so tests clear them before the part they check. Key numbers
 * count from 1 while index names count from 0: in the standard table T, key 1 is hrowID with
 * T_index0 and key 2 is Ref with T_index1. Rows get their hrowID in the order they are added, and
 * many expected numbers rest on that.
 */
#include "sqlitetest.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <QRegularExpression>

namespace sqlitedriver_test {

using namespace qdtest;

namespace {

// Adds n rows to T with the given Ref values, in one batch.
void fuelle(TSqLiteDriver &d, const std::vector<int32_t> &refs)
{
    // The rows go in as one transaction between StartCache and EndCache, so another connection to
    // the file sees them after EndCache. Clear comes before each row so that nothing of the
    // previous record is carried over. The helper returns void because the ASSERT macros need
    // that; a failed one leaves this helper, not the calling test.
    d.StartCache(true);
    for (int32_t r : refs) {
        d.Clear();
        setzeRef(d, r);
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
}

} // namespace

// Pins the exact schema text and the numbering of keys that the other tests build on. The auto key
// answers to the name "autore" in getAutoKey, but no such column is stored: its place is taken by
// hrowID, which also appears first in the sort keys. GetAlleFelder leaves hrowID out, since an
// ordinary insert lets SQLite assign it.
TEST_F(SqliteTest, ExampleTableGetsTheStatedSchemaAndIndexes)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    ASSERT_EQ(traceMit("inittable").size(), 1);
    EXPECT_EQ(traceMit("inittable")[0],
              "  -  inittable  -  T CREATE TABLE IF NOT EXISTS T (hrowID INTEGER PRIMARY KEY "
              "AUTOINCREMENT NOT NULL UNIQUE,Ref INTEGER,Rec BLOB )");
    const QString db = dir.file("userdaten.db");
    EXPECT_EQ(frage(db, "SELECT sql FROM sqlite_master WHERE name='T_index0'"),
              "CREATE INDEX T_index0 ON T (hrowID)");
    EXPECT_EQ(frage(db, "SELECT sql FROM sqlite_master WHERE name='T_index1'"),
              "CREATE INDEX T_index1 ON T (Ref)");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM pragma_table_info('T') WHERE name='autore'"), "0");
    EXPECT_EQ(d.getSortKeys(), QStringList({"hrowID", "Ref"}));
    EXPECT_EQ(d.getAutoKey(), "autore");
    EXPECT_EQ(d.GetAlleFelder(), "Ref,Rec");
}

// A declaration reads name:type:mark, and the mark comes back empty whether the third part is
// empty ("Rec:BLOB:") or absent ("Loc:string"). The string types carry COLLATE NOCASE, with or
// without a length, while ansichar and ansistring do not, so a wrong mapping would change how
// searches treat upper and lower case. Text without a colon is refused.
TEST_F(SqliteTest, DeclarationsMapToColumnTypes)
{
    const struct
    {
        const char *decl, *name, *typ, *mark;
    } faelle[] = {
        {"autore:longint:KEY", "autore", "INTEGER", "KEY"},
        {"Rec:BLOB:", "Rec", "BLOB", ""},
        {"Loc:string", "Loc", "VARCHAR COLLATE NOCASE", ""},
        {"Call:String[20]:KEY", "Call", "VARCHAR(20) COLLATE NOCASE", "KEY"},
        {"Wert:Double", "Wert", "REAL", ""},
        {"Z:ansichar", "Z", "VARCHAR(1)", ""},
        {"T:ansistring", "T", "VARCHAR", ""},
        {"F:bytebool", "F", "INTEGER", ""},
    };
    for (const auto &f : faelle) {
        QString n, t, m;
        ASSERT_TRUE(zerlegeDeklaration(f.decl, n, t, m)) << f.decl;
        EXPECT_EQ(n, f.name);
        EXPECT_EQ(sqliteTypVonDeklaration(t), f.typ) << f.decl;
        EXPECT_EQ(m, f.mark);
    }
    QString n, t, m;
    EXPECT_FALSE(zerlegeDeklaration("ohneDoppelpunkt", n, t, m));
}

// Two tables are stored with an additional column Alt and then opened again with the standard
// declaration. VEMPQSO is built anew and loses its row, while ANDERE keeps its row. The pair shows
// that the difference in columns alone does not cause a rebuild; the table's name decides as well.
TEST_F(SqliteTest, CheckedTableWithChangedColumnsIsCreatedAnew)
{
    {
        auto alt = tabelleT("VEMPQSO");
        alt.Felder = {"Ref:longint:KEY", "Alt:string", "Rec:BLOB:"};
        alt.Keys = {"Ref"};
        TSqLiteDriver &d = oeffne(alt);
        d.Clear();
        ASSERT_TRUE(d.Add(0, true));
        auto other = tabelleT("ANDERE");
        other.Felder = {"Ref:longint:KEY", "Alt:string", "Rec:BLOB:"};
        other.Keys = {"Ref"};
        TSqLiteDriver &o = oeffne(other);
        o.Clear();
        ASSERT_TRUE(o.Add(0, true));
        // The references d and o are not used beyond this point. Both tables are opened a second
        // time below, so the comparison of declared and stored columns runs against tables that
        // already exist in the file.
        offen.clear();
    }
    TSqLiteDriver &d = oeffne(tabelleT("VEMPQSO"));
    EXPECT_EQ(d.zaehle("", "*"), 0);
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT group_concat(name) FROM pragma_table_info('VEMPQSO')"),
              "hrowID,Ref,Rec");
    // Any other table keeps its stored columns.
    TSqLiteDriver &o = oeffne(tabelleT("ANDERE"));
    EXPECT_EQ(o.zaehle("", "*"), 1);
}

// The 20 rows hold Ref 100 to 119 under hrowID 1 to 20, so row id 17 carries Ref 100 + 16 = 116.
// For T the value is bound and appears behind the statement in the trace; for QDLABELS it is
// written into the text as a literal. The third argument set to true shortens the window from 50
// rows to 1.
TEST_F(SqliteTest, FindeWritesTheStatedTextAndBindsTheValue)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    std::vector<int32_t> refs(20);
    std::iota(refs.begin(), refs.end(), 100);
    fuelle(d, refs);
    trace.clear();
    ASSERT_TRUE(d.Finde(1, "17", false, false));
    // The trace line has a prefix ending in ": ", so section(": ", 1) leaves the statement and the
    // bound values. The parameter ":hrowID" does not disturb this, as no space follows its colon.
    EXPECT_EQ(traceMit("findesearch").value(0).section(": ", 1),
              "SELECT * FROM T INDEXED BY T_index0 WHERE (hrowID = :hrowID) ORDER BY hrowID LIMIT 50; - ,17");
    EXPECT_EQ(d.GetWorkRefNr(), 17);
    EXPECT_EQ(refVon(d.getPRec(false)), 116);
    EXPECT_EQ(d.AnzGefunden, 1);

    ASSERT_TRUE(d.Search(2, "105", true, false));
    EXPECT_EQ(refVon(d.getPRec(false)), 105);
    // Ref 99 lies below the smallest stored value, 100. An unsuccessful find also gives up the
    // current row, which shows as a work reference of -1 rather than the row found before.
    EXPECT_FALSE(d.Finde(2, "99", true, false));
    EXPECT_EQ(d.GetWorkRefNr(), -1);

    TSqLiteDriver &l = oeffne(tabelleT("QDLABELS"));
    fuelle(l, refs);
    trace.clear();
    ASSERT_TRUE(l.Finde(1, "17", true, false));
    EXPECT_TRUE(traceMit("findesearch").value(0).contains(
        "SELECT * FROM QDLABELS INDEXED BY QDLABELS_index0 WHERE (hrowID = '17') ORDER BY hrowID LIMIT 1;"));
}

// Checks the text builders without running the statements they give. In a key of several columns
// "||" separates the values: leading columns are compared with "=", and the last one takes the
// given operator. For key 2, "grp||abc" with ">=" becomes Gruppe = 'grp' AND Name >= 'abc'.
TEST_F(SqliteTest, WhereAndOrderTexts)
{
    auto t = tabelleT("N");
    t.Felder = {"Gruppe:string:KEY", "Name:string:KEY", "QSO_DATE:longint:KEY", "TIME_ON:longint:KEY",
                "Rec:BLOB:"};
    t.Keys = {"Name", "Gruppe,Name", "QSO_DATE,TIME_ON"};
    t.Zuordnen = nullptr;
    TSqLiteDriver &d = oeffne(t);
    // The rows cover the special values. Once the columns are used up, a further "||" stays in the
    // last value, so "g||a||b" gives Name = 'a||b'. A value without "||" on the two-column key is
    // applied to the last column alone. Trailing blanks go ("ab  " becomes 'ab'), yet a single
    // blank stays, and a quote is doubled in a literal.
    const struct
    {
        int index;
        const char *was, *gg;
        bool param;
        const char *erwartet;
    } faelle[] = {
        {2, "grp||abc", ">=", false, " WHERE (Gruppe = 'grp') AND (Name >= 'abc')"},
        {2, "grp||abc", ">=", true, " WHERE (Gruppe = :Gruppe) AND (Name >= :Name)"},
        {2, "", "=", false, " WHERE (Name = '')"},
        {1, "[", ">=", false, " WHERE (Name >= 'ZZZZZZZZZZ')"},
        {1, "ab  ", "=", false, " WHERE (Name = 'ab')"},
        {1, " ", "=", false, " WHERE (Name = ' ')"},
        {1, "O'Brien", "=", false, " WHERE (Name = 'O''Brien')"},
        {2, "azzzzzzz||Mue%", "like", false, " WHERE (Gruppe = 'a%') AND (Name like 'Mue%')"},
        {2, "g||a||b", "=", false, " WHERE (Gruppe = 'g') AND (Name = 'a||b')"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(d.AufbauWhere(f.index, f.was, true, f.gg, f.param), f.erwartet) << f.was;
    EXPECT_EQ(d.AufbauWhere(1, "A", "M", true), " WHERE ( (Name >= 'A')) AND ( (Name <= 'M'))");
    // A leading "<" turns the order round, and DESC has to stand behind each column of the key:
    // behind the last alone, QSO_DATE would still ascend. With the last argument false the same
    // builder returns the index hint instead of the order, where key 3 becomes N_index2.
    EXPECT_EQ(d.AufbauOrder(3, "<Q", true, true), " ORDER BY QSO_DATE DESC,TIME_ON DESC");
    EXPECT_EQ(d.AufbauOrder(3, "<", true, true), " ORDER BY QSO_DATE DESC,TIME_ON DESC");
    EXPECT_EQ(d.AufbauOrder(3, "", true, true), " ORDER BY QSO_DATE,TIME_ON");
    EXPECT_EQ(d.AufbauOrder(3, "", true, false), " INDEXED BY N_index2");
    EXPECT_EQ(d.AufbauGroupBy(2), " GROUP BY Gruppe");

    // A "%" in the value makes Search compare with LIKE, and the trace marks that with "[like]".
    // The pattern is still bound as a parameter, so it appears after the statement and not inside
    // it.
    trace.clear();
    d.Search(1, "Mue%", true, false);
    EXPECT_TRUE(traceMit("findesearch [like]").value(0).contains("(Name like :Name)"));
    EXPECT_TRUE(traceMit("findesearch [like]").value(0).endsWith(" - ,Mue%"));
}

// Runs the same steps for P and QDLABELS because the driver binds the value for one kind of table
// and writes it into the text for the other, as the text test above shows for QDLABELS. The names
// contain quotes, percent signs and "||", and several are prefixes of others, so a value taken as
// a pattern or split in the wrong place would hit a neighbouring row.
TEST_F(SqliteTest, ExactFindAndChangeSqlTouchOnlyTheirOwnRow)
{
    for (const char *name : {"P", "QDLABELS"}) {
        auto t = tabelleT(name);
        t.Felder = {"Gruppe:string:KEY", "Name:string:KEY", "Info:string", "Rec:BLOB:"};
        t.Keys = {"Name", "Gruppe,Name"};
        t.Zuordnen = nullptr;
        TSqLiteDriver &d = oeffne(t);
        const QStringList namen = {"O'Brien", "O'Brie%", "O'Bri", "Mue%", "Mueller", "Mue", "a||b", "a"};
        for (const QString &n : namen) {
            d.Clear();
            d.getFelder().SetWert("Gruppe", "g");
            d.getFelder().SetWert("Name", n);
            d.getFelder().SetWert("Info", "alt");
            ASSERT_TRUE(d.Add(0, true)) << n.toStdString();
        }
        // With the last argument true the find is exact, so "Mue%" must give one row although
        // Mueller and Mue are stored too. Checking the count as well as the name matters: a
        // pattern match could land on the right row first and still have found several.
        for (const QString &n : namen) {
            ASSERT_TRUE(d.Finde(1, n, false, true)) << n.toStdString();
            EXPECT_EQ(d.AnzGefunden, 1) << n.toStdString();
            EXPECT_EQ(d.query()->value("Name").toString(), n);
        }
        // "||" inside the last key column's value belongs to that value.
        ASSERT_TRUE(d.Finde(2, "g||a||b", false, true));
        EXPECT_EQ(d.AnzGefunden, 1);
        EXPECT_EQ(d.query()->value("Name").toString(), "a||b");

        // Gruppe and Name are set to the values the row already has, so the change alters Info
        // alone. If "%" acted as a wildcard, the change for "Mue%" would also reach Mueller and
        // Mue. Two of the eight rows must therefore read neu's and the other six still alt. The
        // quote in the new text checks the written value in the same way.
        for (const QString &n : {QStringLiteral("Mue%"), QStringLiteral("O'Brie%")}) {
            d.getFelder().SetWert("Gruppe", "g");
            d.getFelder().SetWert("Name", n);
            d.getFelder().SetWert("Info", "neu's");
            ASSERT_TRUE(d.ChangeSQL(1, n, QString())) << n.toStdString();
        }
        EXPECT_EQ(d.zaehle("Info='neu''s'", "*"), 2) << name;
        EXPECT_EQ(d.zaehle("Info='alt'", "*"), namen.size() - 2);
        ASSERT_TRUE(d.Finde(1, "Mue%", true, false));
        EXPECT_EQ(d.query()->value("Info").toString(), "neu's");
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    }
}

// A stored text field ends at its first NUL: a search and a change by "ab<NUL>x" mean "ab",
// never a row "ab<NUL>y" that NOCASE would call equal, and never a broken SQL text.
TEST_F(SqliteTest, TextWithANulByteEndsThere)
{
    // Four characters: a, b, NUL, x. The NUL is added as a QChar because a C string literal would
    // end there when converted.
    const QString abx = QString("ab") + QChar(0) + "x";
    for (const char *name : {"P", "QDLABELS"}) {
        SCOPED_TRACE(name);
        auto t = tabelleT(name);
        t.Felder = {"Gruppe:string:KEY", "Name:string:KEY", "Info:string", "Rec:BLOB:"};
        t.Keys = {"Name", "Gruppe,Name"};
        t.Zuordnen = nullptr;
        TSqLiteDriver &d = oeffne(t);
        for (const char *n : {"ab", "abx"}) {
            d.Clear();
            d.getFelder().SetWert("Gruppe", "g");
            d.getFelder().SetWert("Name", n);
            d.getFelder().SetWert("Info", "alt");
            ASSERT_TRUE(d.Add(0, true));
        }
        // A row of older data that holds a NUL.
        ASSERT_EQ(d.DoExecuteSQL(QStringLiteral("INSERT INTO %1(Gruppe,Name,Info) VALUES "
                                                "('g','ab'||char(0)||'y','alt')")
                                     .arg(name)),
                  1);
        // Compared as blobs so that each byte counts, including those behind the NUL. Under the
        // column's NOCASE comparison, text with a NUL inside can equal another text that differs
        // after it, so a plain Name='...' could not single out this row.
        const QString gespeichert =
            QStringLiteral("CAST(Name AS BLOB)=CAST('ab'||char(0)||'y' AS BLOB)");

        ASSERT_TRUE(d.Finde(1, abx, false, true));
        EXPECT_EQ(d.AnzGefunden, 1);
        EXPECT_EQ(d.query()->value("Name").toString(), "ab");
        ASSERT_TRUE(d.Finde(2, "g||" + abx, false, true));
        EXPECT_EQ(d.AnzGefunden, 1);
        EXPECT_EQ(d.query()->value("Name").toString(), "ab");

        // Key and new text both carry a NUL and both must be cut: the row "ab" gets Info "neu".
        // The three counts that follow account for each stored row, namely "ab" changed, and
        // "ab<NUL>y" and "abx" left with their old Info.
        d.getFelder().SetWert("Gruppe", "g");
        d.getFelder().SetWert("Name", abx);
        d.getFelder().SetWert("Info", "neu" + QString(QChar(0)) + "rest");
        ASSERT_TRUE(d.ChangeSQL(1, abx, QString()));
        EXPECT_EQ(d.zaehle("Info='neu' AND Name='ab'", "*"), 1);
        EXPECT_EQ(d.zaehle("Info='alt' AND " + gespeichert, "*"), 1);
        EXPECT_EQ(d.zaehle("Info='alt' AND Name='abx'", "*"), 1);

        // A new row stores the text up to the NUL.
        d.Clear();
        d.getFelder().SetWert("Gruppe", "g");
        d.getFelder().SetWert("Name", QString("cd") + QChar(0) + "z");
        ASSERT_TRUE(d.Add(0, true));
        // Equality as blobs proves that exactly two bytes were stored, without a NUL or the "z"
        // behind it.
        EXPECT_EQ(d.zaehle("CAST(Name AS BLOB)=CAST('cd' AS BLOB)", "*"), 1);
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    }
}

namespace {

// Row ids of a plain SELECT on the table's file, in the order the SQL gives.
std::vector<int> ids(const QString &datei, const QString &sql)
{
    // Uses a read-only connection of its own, so the expected order does not come from the driver
    // under test. It sees committed rows, which is why the batch has to be closed before this is
    // called. A statement that does not prepare gives an empty list; finalizing the null statement
    // is then a no-op.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    std::vector<int> r;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            r.push_back(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// The plan lines of a statement.
QStringList plan(const QString &datei, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    QStringList r;
    // Column 3 of EXPLAIN QUERY PLAN holds the readable detail, such as "SEARCH N USING INDEX
    // ...". Parameters like :ks0 may stay unbound, since the plan is listed without running the
    // statement. If the text does not prepare, the error message becomes the single line, so a
    // caller looking for "SEARCH" fails and prints the cause.
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).toUtf8().constData(), -1, &st,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
    else
        r << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

} // namespace

// Walks through window borders in both directions, over ties that cross the borders, mixed
// case under NOCASE and NULL keys, against a plain SELECT in the same order.
TEST_F(SqliteTest, WindowedWalksDeliverThePlainSelectOrder)
{
    auto t = tabelleT("N");
    t.Felder = {"Gruppe:string:KEY", "Name:string:KEY", "Nummer:longint:KEY", "Rec:BLOB:"};
    t.Keys = {"Name", "Gruppe,Name", "Nummer"};
    t.Zuordnen = nullptr;
    TSqLiteDriver &d = oeffne(t);
    const QStringList namen = {"alpha", "Alpha", "ALPHA", "beta", "Beta", "gamma", "delta",
                               "Delta", "epsilon", "zeta", "eta", "Theta", "theta"};
    // 3000 rows make 60 windows of 50. Under NOCASE the 13 names shrink to 8 different ones,
    // doubled to 16 by the "x" on each fifth row. Plain "alpha" in its three spellings alone takes
    // about 3/13 * 4/5 * 3000, some 550 rows, so one run of equal keys spans many windows. Nummer
    // has 400 values with 7 or 8 rows each.
    const int n = 3000;
    d.StartCache(true);
    for (int i = 0; i < n; ++i) {
        d.Clear();
        // Long runs of equal keys (a few names, 3 groups) and numbers with ties.
        d.getFelder().SetWert("Gruppe", QStringLiteral("g%1").arg((i * 7) % 3));
        d.getFelder().SetWert("Name", namen[(i * 31) % namen.size()] + (i % 5 == 0 ? "x" : ""));
        d.getFelder().SetWert("Nummer", QString::number((i * 7919) % 400));
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
    // The ids run from 1 to 3000, so the integer division gives the number of multiples: 30 rows
    // lose their Name and 33 their Gruppe. DoExecuteSQL returns the rows changed. NULL keys sort
    // first in SQLite, and a comparison such as Name > NULL is never true, so stepping over them
    // needs its own condition.
    ASSERT_EQ(d.DoExecuteSQL("UPDATE N SET Name=NULL WHERE hrowID % 97 = 0"), n / 97);
    ASSERT_EQ(d.DoExecuteSQL("UPDATE N SET Gruppe=NULL WHERE hrowID % 89 = 0"), n / 89);
    const QString db = dir.file("userdaten.db");
    const struct
    {
        int key;
        const char *order;
    } keys[] = {{1, "Name"}, {2, "Gruppe,Name"}, {3, "Nummer"}};

    for (const auto &k : keys) {
        SCOPED_TRACE(k.order);
        const QString o = k.order;
        // The row id as the last sort column makes the order unique. Without it rows with equal
        // keys could come in any sequence, and a comparison of id lists would mean nothing.
        const std::vector<int> auf =
            ids(db, "SELECT hrowID FROM N ORDER BY " + o + ",hrowID");
        ASSERT_EQ(int(auf.size()), n);
        trace.clear();
        std::vector<int> gelesen;
        for (bool ok = d.Erste(k.key, false, true); ok; ok = d.Naechste(k.key))
            gelesen.push_back(d.GetWorkRefNr());
        EXPECT_EQ(gelesen, auf);
        EXPECT_LE(d.RecordCount(), 50);
        // The first text as stated, then windows that start from the last row by its key.
        EXPECT_TRUE(traceMit("erste").value(0).contains(
            "SELECT * FROM N ORDER BY " + o + " LIMIT 50;"));
        const QStringList weiter = traceMit("naechste");
        // Stepping through all rows writes at least 3000 / 50 = 60 trace lines. Each one with a
        // SELECT must start from the last row's key (:ks0). An OFFSET, or a LIMIT with two
        // numbers, would make SQLite step over the earlier rows again for each window, so the cost
        // would grow with the position.
        ASSERT_GE(weiter.size(), n / 50);
        for (const QString &z : weiter.filter("SELECT")) {
            ASSERT_TRUE(z.contains(":ks0") && !z.contains(" OFFSET ") &&
                        !z.contains(QRegularExpression("LIMIT \\d+,")))
                << z.toStdString();
        }
        // Each arm is a search in the key's index: no scan, no sort.
        const QString fenster = weiter.filter("SELECT").value(0).section(": ", 1).section(" N", 0, -2);
        const QStringList zeilen = plan(db, fenster);
        EXPECT_FALSE(zeilen.filter("SEARCH N USING INDEX").isEmpty()) << fenster.toStdString();
        for (const QString &zeile : zeilen)
            EXPECT_TRUE(!zeile.contains("SCAN") && !zeile.contains("TEMP B-TREE"))
                << zeile.toStdString() << "\n" << fenster.toStdString();

        gelesen.clear();
        for (bool ok = d.Letzte(k.key, false, true); ok; ok = d.Vorige(k.key))
            gelesen.push_back(d.GetWorkRefNr());
        EXPECT_EQ(gelesen, std::vector<int>(auf.rbegin(), auf.rend()));

        // Turning round across borders, in an ascending and a descending reading.
        ASSERT_TRUE(d.Erste(k.key, false, true));
        // The steps lead to positions 130, 20, 95, 0, 260 and 60. Each leg crosses borders of the
        // 50-row windows and turns round inside one, and position 0 is reached without stepping
        // past it. After each single step the id is checked, so a row delivered twice or left out
        // at a border shows at once, with its position.
        int pos = 0;
        for (const int schritte : {130, -110, 75, -95, 260, -200}) {
            for (int i = 0; i < std::abs(schritte); ++i) {
                ASSERT_TRUE(schritte > 0 ? d.Naechste(k.key) : d.Vorige(k.key)) << pos;
                pos += schritte > 0 ? 1 : -1;
                ASSERT_EQ(d.GetWorkRefNr(), auf[pos]) << pos;
            }
        }
        ASSERT_TRUE(d.Letzte(k.key, false, true));
        // The same from the end: 2999, 2829, 2949, 2889 and back to 2999. As the walk ends exactly
        // on the last row, the next step forward has to answer false.
        pos = n - 1;
        for (const int schritte : {-170, 120, -60, 110}) {
            for (int i = 0; i < std::abs(schritte); ++i) {
                ASSERT_TRUE(schritte > 0 ? d.Naechste(k.key) : d.Vorige(k.key)) << pos;
                pos += schritte > 0 ? 1 : -1;
                ASSERT_EQ(d.GetWorkRefNr(), auf[pos]) << pos;
            }
        }
        EXPECT_FALSE(d.Naechste(k.key));
    }

    // A search, an exact find and a caller's condition continue the same way.
    const struct
    {
        std::function<bool()> lies;
        int key;
        const char *sql;
    } lesungen[] = {
        {[&] { return d.Search(1, "beta", false, false); }, 1,
         "SELECT hrowID FROM N WHERE Name >= 'beta' ORDER BY Name,hrowID"},
        {[&] { return d.Finde(1, "ALPHA", false, false); }, 1,
         "SELECT hrowID FROM N WHERE Name = 'alpha' ORDER BY Name,hrowID"},
        {[&] { return d.Search(2, "g1||delta", false, false); }, 2,
         "SELECT hrowID FROM N WHERE Gruppe = 'g1' AND Name >= 'delta' ORDER BY Gruppe,Name,hrowID"},
        {[&] { return d.Erste(3, false, true, "Nummer > 100 OR Name = 'eta'"); }, 3,
         "SELECT hrowID FROM N WHERE Nummer > 100 OR Name = 'eta' ORDER BY Nummer,hrowID"},
    };
    for (const auto &l : lesungen) {
        SCOPED_TRACE(l.sql);
        const std::vector<int> erwartet = ids(db, l.sql);
        // More than 100 expected rows mean that each reading goes past at least two window
        // borders; a shorter result would not test the continuation.
        ASSERT_GT(erwartet.size(), 100u);
        std::vector<int> gelesen;
        for (bool ok = l.lies(); ok; ok = d.Naechste(l.key))
            gelesen.push_back(d.GetWorkRefNr());
        EXPECT_EQ(gelesen, erwartet);
    }

    // A grouped reading keeps its offset windows.
    d.setGroupBy(QString());
    trace.clear();
    ASSERT_TRUE(d.Erste(3, false, true));
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(d.Naechste(3));
    d.resetGroupBy();
    EXPECT_EQ(traceMit("naechste").filter("GROUP BY Nummer ORDER BY Nummer LIMIT 50,50;").size(), 1);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, VorigeAtAWindowStartReadsTheWindowBefore)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    // The values are reversed, so Ref r lies in row 130 - r and the key order runs against the row
    // ids. A window continued by row id instead of by key would therefore deliver visibly wrong
    // values.
    std::vector<int32_t> refs(130);
    std::iota(refs.begin(), refs.end(), 0);
    std::reverse(refs.begin(), refs.end());
    fuelle(d, refs);
    ASSERT_TRUE(d.Erste(2, false, true));
    for (int i = 1; i <= 120; ++i)
        ASSERT_TRUE(d.Naechste(2));
    EXPECT_EQ(refVon(d.getPRec(false)), 120);
    trace.clear();
    for (int i = 119; i >= 0; --i) {
        ASSERT_TRUE(d.Vorige(2)) << i;
        ASSERT_EQ(refVon(d.getPRec(false)), i);
        ASSERT_LE(d.RecordCount(), 50);
    }
    // The windows before: from the first row of the window by key, limited to the rows before it.
    const QStringList vorige = traceMit("vorige").filter("SELECT");
    // Forward windows start at 0, 50 and 100. Going back from 120, the rows down to 100 are
    // already held, so two windows are read: 50 to 99 and 0 to 49. The inner SELECT sorts
    // descending so that its LIMIT keeps the 50 rows nearest to the border, and the outer one puts
    // them back into ascending order.
    ASSERT_EQ(vorige.size(), 2);
    EXPECT_TRUE(vorige[0].contains("SELECT * FROM (SELECT * FROM T INDEXED BY T_index1 WHERE "
                                   "(Ref < :ks0) UNION ALL"));
    EXPECT_TRUE(vorige[0].contains("ORDER BY Ref DESC,hrowID DESC LIMIT 50) ORDER BY Ref,hrowID;"));
    EXPECT_FALSE(d.Vorige(2));
    EXPECT_EQ(d.GetWorkRefNr(), -1);
    // The stated text of the next window going forward.
    ASSERT_TRUE(d.Erste(2, false, true));
    // After Erste the first 50 rows are held, so the fiftieth step is the one that needs a new
    // window. Its first arm takes larger keys, its second the rest of the run with the same key by
    // row id. IS is used there because it also matches a NULL key, which "=" does not.
    trace.clear();
    for (int i = 0; i < 50; ++i)
        d.Naechste(2);
    EXPECT_EQ(traceMit("naechste")
                  .filter("SELECT * FROM T INDEXED BY T_index1 WHERE (Ref > :ks0) UNION ALL "
                          "SELECT * FROM T INDEXED BY T_index1 WHERE (Ref IS :ks0 AND hrowID > "
                          ":ks1) ORDER BY Ref,hrowID LIMIT 50;")
                  .size(),
              1);
}

// Records of variable length: RecSize says how many bytes of the 8000-byte buffer are stored. The
// full buffer is copied in both times, so the second row, with RecSize 1234, must be cut on
// writing. The generator has a fixed seed, which keeps the bytes the same from run to run.
TEST_F(SqliteTest, LargestRecordRoundTripsAndEmptyTableRestartsIds)
{
    auto t = tabelleT("V", 8000);
    t.varrec = true;
    t.Felder = {"Ref:longint:KEY", "Rec:BLOB:"};
    t.Keys = {"Ref"};
    t.Zuordnen = nullptr;
    TSqLiteDriver &d = oeffne(t);
    std::mt19937 rnd(7);
    QByteArray bild(8000, 0);
    for (char &c : bild)
        c = char(rnd());
    const int laengen[] = {8000, 1234};
    for (int L : laengen) {
        d.Clear();
        std::memcpy(d.getPRec(false), bild.constData(), 8000);
        d.getFelder().SetWert("RecSize", QString::number(L));
        ASSERT_TRUE(d.Add(0, false));
    }
    ASSERT_TRUE(d.getrecbyrefnr(1));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(d.getPRec(false)), 8000), bild);
    ASSERT_TRUE(d.getrecbyrefnr(2));
    const QByteArray kurz(reinterpret_cast<char *>(d.getPRec(false)), 8000);
    EXPECT_EQ(kurz.left(1234), bild.left(1234));
    // Nothing of the row read before stays behind the record's own bytes.
    EXPECT_EQ(kurz.mid(1234), QByteArray(8000 - 1234, 0));
    EXPECT_EQ(d.BlobError, 0);

    // A RecSize above the record size writes exactly SizeRec bytes and stores SizeRec.
    d.Clear();
    std::memcpy(d.getPRec(false), bild.constData(), 8000);
    d.getFelder().SetWert("RecSize", "9000");
    ASSERT_TRUE(d.Add(0, false));
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT RecSize || '/' || length(Rec) FROM V WHERE hrowID=3"),
              "8000/8000");

    // Emptying the table also restarts its numbering. AUTOINCREMENT on its own would remember the
    // highest id used, 3, and give the new row 4; here it must get 1. The old current row is given
    // up as well, hence the -1.
    ASSERT_TRUE(d.Leeretabelle(false));
    EXPECT_EQ(d.GetWorkRefNr(), -1);
    d.Clear();
    d.getFelder().SetWert("RecSize", "10");
    ASSERT_TRUE(d.Add(0, true));
    EXPECT_EQ(d.GetWorkRefNr(), 1);
}

TEST_F(SqliteTest, ShortBlobLeavesNoBytesOfAnEarlierRow)
{
    TSqLiteDriver &d = oeffne(tabelleT("S", 64));
    d.Clear();
    // The first 8 bytes are left alone because the record begins with two 4-byte numbers, the auto
    // number and Ref; 8 + 56 fills the 64 bytes. The two rows use different bytes so that a
    // leftover of row 1 can be told from the data of row 2.
    std::memset(d.getPRec(false) + 8, 0xAB, 56);
    ASSERT_TRUE(d.Add(0, true));
    d.Clear();
    std::memset(d.getPRec(false) + 8, 0xCD, 56);
    ASSERT_TRUE(d.Add(20, true)); // 20 bytes only
    ASSERT_TRUE(d.getrecbyrefnr(1));
    EXPECT_EQ(uint8_t(d.getPRec(false)[63]), 0xAB);
    ASSERT_TRUE(d.getrecbyrefnr(2));
    const uint8_t *b = d.getPRec(false);
    // Byte 19 is the last of the 20 stored, and from byte 20 on the buffer must be zero, not the
    // 0xAB of the row read just before. Unlike in the table with variable records above, a blob
    // shorter than the record is reported here, as BlobError 2.
    EXPECT_EQ(b[19], 0xCD);
    EXPECT_EQ(b[20], 0);
    EXPECT_EQ(b[63], 0);
    EXPECT_EQ(d.BlobError, 2);
}

// Tables A and B share one connection and so one transaction. Each counts as a holder, and the
// COMMIT comes when the last holder ends its batch. The second StartCache on a adds no second
// hold: a single a.EndCache afterwards is enough to release its share.
TEST_F(SqliteTest, TwoTablesOfOneSlotCommitOnce)
{
    TSqLiteDriver &a = oeffne(tabelleT("A"));
    TSqLiteDriver &b = oeffne(tabelleT("B"));
    int commits = 0;
    // SQLite calls the hook at each commit on this connection; returning 0 lets the commit go on,
    // any other value would turn it into a rollback. The hook keeps the address of the local
    // counter, so it is taken off again before the test returns.
    sqlite3_commit_hook(a.getConnection()->handle(), [](void *p) { ++*static_cast<int *>(p); return 0; },
                        &commits);
    a.StartCache(true);
    a.StartCache(true);
    EXPECT_EQ(traceMit("startcache out (inTrans)").size(), 1);
    b.StartCache(true);
    for (int i = 0; i < 10; ++i) {
        a.Clear();
        ASSERT_TRUE(a.Add(0, true));
        b.Clear();
        ASSERT_TRUE(b.Add(0, true));
    }
    EXPECT_TRUE(a.EndCache());
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(a.isCached()); // b still holds the slot's transaction
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM A"), "0");
    EXPECT_TRUE(b.EndCache());
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(b.isCached());
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM A"), "10");
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM B"), "10");
    trace.clear();
    // With no transaction left, EndCache still answers true and just leaves a trace line, so a
    // superfluous call is no error to its caller.
    EXPECT_TRUE(a.EndCache());
    EXPECT_EQ(traceMit("endcache out (notTrans)").size(), 1);
    sqlite3_commit_hook(a.getConnection()->handle(), nullptr, nullptr);
}

TEST_F(SqliteTest, FailedCommitRollsBackAndReports)
{
    TSqLiteDriver &a = oeffne(tabelleT("A"));
    a.DoExecuteSQL("CREATE TABLE Eltern (id INTEGER PRIMARY KEY)");
    a.DoExecuteSQL("CREATE TABLE Kind (eid INTEGER REFERENCES Eltern(id) DEFERRABLE INITIALLY DEFERRED)");
    a.DoExecuteSQL("PRAGMA foreign_keys=ON");
    a.StartCache(true);
    a.Clear();
    ASSERT_TRUE(a.Add(0, true));
    EXPECT_EQ(a.DoExecuteSQL("INSERT INTO Kind VALUES (99)"), 1);
    ASSERT_TRUE(meldungen.isEmpty());
    EXPECT_FALSE(a.EndCache());
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith("A ")) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains("FOREIGN KEY")) << meldungen[0].toStdString();
    // SQLite keeps the transaction open when a COMMIT fails on a foreign key, so the driver has to
    // roll back itself. That is why the row added to A is gone along with the one in Kind, and why
    // a new batch can be started afterwards.
    EXPECT_FALSE(a.isCached());
    EXPECT_EQ(a.zaehle("", "*"), 0);
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM Kind"), "0");
    // The connection works on.
    a.StartCache(true);
    a.Clear();
    ASSERT_TRUE(a.Add(0, true));
    EXPECT_TRUE(a.EndCache());
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM A"), "1");
}

// The number of "zaehle" trace lines shows how many counts really went to the database. Two plain
// counts cost one line, then the distinct count and the two filtered ones cost one each, making 4.
// The plain count asked again afterwards adds none, so counts with a condition or a column do not
// displace the remembered one.
TEST_F(SqliteTest, CountCacheAnswersOnlyARepeatedPlainCount)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    std::vector<int32_t> refs = {1, 1, 2, 3, 3, 3};
    fuelle(d, refs);
    trace.clear();
    EXPECT_EQ(d.zaehle("", "*"), 6);
    EXPECT_EQ(d.zaehle("", "*"), 6);
    EXPECT_EQ(traceMit("zaehle").size(), 1);
    EXPECT_EQ(d.zaehle("", "Ref"), 3);
    EXPECT_EQ(d.zaehle("Ref=3", "*"), 3);
    EXPECT_EQ(d.zaehle("Ref=3", "*"), 3);
    EXPECT_EQ(traceMit("zaehle").size(), 4);
    EXPECT_EQ(d.zaehle("", "*"), 6);
    EXPECT_EQ(traceMit("zaehle").size(), 4);
    EXPECT_TRUE(traceMit("zaehle").contains("  -  zaehle (0)  -  3: T SELECT COUNT(DISTINCT(Ref)) FROM T;"));

    // Change keeps the remembered count, Add forgets it.
    ASSERT_TRUE(d.getrecbyrefnr(1));
    setzeRef(d, 9);
    ASSERT_TRUE(d.Change(0, false));
    EXPECT_EQ(d.zaehle("", "*"), 6);
    d.Clear();
    ASSERT_TRUE(d.Add(0, true));
    EXPECT_EQ(d.zaehle("", "*"), 7);
    EXPECT_EQ(traceMit("zaehle").size(), 5);

    // UsedKeys answers the entries of the index, one per row.
    EXPECT_EQ(d.UsedKeys(2), 7);
}

TEST_F(SqliteTest, ChangeAndDeleteKeepTheReadingInStep)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {10, 20, 30, 40});
    ASSERT_TRUE(d.Erste(2, false, true));
    ASSERT_TRUE(d.Naechste(2));
    EXPECT_EQ(refVon(d.getPRec(false)), 20);
    // The new key 25 keeps the row between 10 and 30, so the next step must lead to 30. This shows
    // that the reading keeps its place after the row under it was changed.
    setzeRef(d, 25);
    ASSERT_TRUE(d.Change(0, false));
    EXPECT_EQ(refVon(d.getPRec(false)), 25);
    ASSERT_TRUE(d.Naechste(2));
    EXPECT_EQ(refVon(d.getPRec(false)), 30);
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT Ref FROM T WHERE hrowID=2"), "25");

    // Fast change by the record's own auto number.
    d.Clear();
    // Writes the record's head directly: the auto number in bytes 0 to 3, Ref in bytes 4 to 7.
    // With the second argument true, Change picks the row by that number, so row 4 is changed
    // although it was never read.
    int32_t id = 4, ref = 44;
    std::memcpy(d.getPRec(false), &id, 4);
    std::memcpy(d.getPRec(false) + 4, &ref, 4);
    ASSERT_TRUE(d.Change(0, true));
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT Ref FROM T WHERE hrowID=4"), "44");

    // Delete with naechste lands on the first row of the range.
    ASSERT_TRUE(d.Erste(2, false, true));
    ASSERT_TRUE(d.Naechste(2));
    ASSERT_TRUE(d.Naechste(2));
    EXPECT_EQ(refVon(d.getPRec(false)), 30);
    ASSERT_TRUE(d.Loesche(true, 2));
    EXPECT_EQ(d.GetWorkRefNr(), 1);
    EXPECT_EQ(d.zaehle("", "*"), 3);
    // On an emptied range there is no row to land on.
    ASSERT_TRUE(d.Finde(2, "44", false, false));
    EXPECT_FALSE(d.Loesche(true, 2));
    EXPECT_EQ(d.GetWorkRefNr(), -1);
    EXPECT_EQ(d.zaehle("", "*"), 2);
    ASSERT_TRUE(d.LoescheSQL("Ref>0"));
    EXPECT_EQ(d.GetWorkRefNr(), -1);
    EXPECT_FALSE(d.Erste(2, false, true));
}

TEST_F(SqliteTest, FindKeyAndRefWithAMissingReference)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {10, 20, 30, 40}); // ids 1..4
    int ref = 3;
    QString ks;
    ASSERT_TRUE(d.FindKeyAndRef(2, ref, ks, 0));
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(ks, "30");
    ASSERT_TRUE(d.LoescheSQL("hrowID=3"));

    const struct
    {
        // nfsd tells what to do when the reference is missing: 0 fails and leaves ref and ks
        // untouched, 1 takes the next row and -1 the one before. With row 3 (Ref 30) deleted, they
        // lead to row 4 with "40" and row 2 with "20".
        int nfsd;
        bool ok;
        int ref;
        const char *ks;
    } faelle[] = {{0, false, 3, "30"}, {1, true, 4, "40"}, {-1, true, 2, "20"}};
    for (const auto &f : faelle) {
        ref = 3;
        ks = "30";
        EXPECT_EQ(d.FindKeyAndRef(2, ref, ks, f.nfsd), f.ok) << f.nfsd;
        EXPECT_EQ(ref, f.ref) << f.nfsd;
        EXPECT_EQ(ks, f.ks) << f.nfsd;
    }
    // Stepping goes on from the row found.
    ref = 3;
    ks = "30";
    ASSERT_TRUE(d.FindKeyAndRef(2, ref, ks, -1));
    ASSERT_TRUE(d.NextKey(2, ref, ks));
    EXPECT_EQ(ks, "40");
    // A reference of 0 asks by key alone. Even with nfsd 0 it finds the first row at or after the
    // key, so "15" leads to 20 in row 2.
    ref = 0;
    ks = "15";
    ASSERT_TRUE(d.FindKeyAndRef(2, ref, ks, 0));
    EXPECT_EQ(ref, 2);
}

// The nearest row of a reference no row has is the nearest in the order of key and row id: in
// a run of equal keys it lies after (or before) the asked row, never on the other side.
TEST_F(SqliteTest, NearestRowOfAMissingReferenceFollowsKeyAndRowId)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {10, 20, 20, 31, 20, 40, 20}); // ids 1..7
    ASSERT_TRUE(d.LoescheSQL("hrowID IN (3,5)")); // the run of 20 keeps ids 2 and 7
    // After the deletion the order as (Ref, id) is (10,1), (20,2), (20,7), (31,4), (40,6). Asking
    // for (20,3) falls between ids 2 and 7, so the neighbours are those two and not 10 or 31. The
    // id 12345 lies behind the whole run, so forward gives row 4 and backward row 7. Beyond either
    // end there is no row.
    const struct
    {
        const char *ks;
        int ref, nfsd;
        bool ok;
        int wantRef;
        const char *wantKs;
    } faelle[] = {
        {"20", 3, 1, true, 7, "20"},      {"20", 3, -1, true, 2, "20"},
        {"20", 5, 1, true, 7, "20"},      {"20", 5, -1, true, 2, "20"},
        {"20", 12345, 1, true, 4, "31"},  {"20", 12345, -1, true, 7, "20"},
        {"15", 99, 1, true, 2, "20"},     {"15", 99, -1, true, 1, "10"},
        {"5", 99, -1, false, 0, nullptr}, {"45", 99, 1, false, 0, nullptr},
        {"20", 3, 0, false, 0, nullptr},
    };
    const QString db = dir.file("userdaten.db");
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << "(" << f.ks << ", " << f.ref << ") " << f.nfsd);
        int ref = f.ref;
        QString ks = QString::fromLatin1(f.ks);
        trace.clear();
        ASSERT_EQ(d.FindKeyAndRef(2, ref, ks, f.nfsd), f.ok);
        if (!f.ok) {
            EXPECT_EQ(d.GetWorkRefNr(), -1);
            continue;
        }
        EXPECT_EQ(ref, f.wantRef);
        EXPECT_EQ(ks, QString::fromLatin1(f.wantKs));
        EXPECT_EQ(d.GetWorkRefNr(), f.wantRef);
        // The look-up is a search in the key's index: no scan, no sort.
        const QStringList suche = traceMit("findkeyandref");
        ASSERT_EQ(suche.size(), 1) << trace.join('\n').toStdString();
        const QString sql = suche[0].section(": ", 1, -1);
        const QStringList zeilen = plan(db, sql);
        EXPECT_FALSE(zeilen.filter("SEARCH T USING").isEmpty()) << sql.toStdString();
        for (const QString &zeile : zeilen)
            EXPECT_TRUE(!zeile.contains("SCAN") && !zeile.contains("TEMP B-TREE"))
                << zeile.toStdString() << "\n" << sql.toStdString();
    }
    // Stepping goes on from the row found, in the order of key and row id.
    int ref = 3;
    QString ks = "20";
    ASSERT_TRUE(d.FindKeyAndRef(2, ref, ks, -1));
    ASSERT_TRUE(d.NextKey(2, ref, ks));
    EXPECT_EQ(ref, 7);
    ASSERT_TRUE(d.NextKey(2, ref, ks));
    EXPECT_EQ(ks, "31");

    // A key of two columns, the second descending.
    auto t = tabelleT("G");
    t.Felder = {"Gruppe:string:KEY", "Nummer:longint:KEY", "Rec:BLOB:"};
    t.Keys = {"Gruppe,Nummer DESC"};
    t.Zuordnen = nullptr;
    TSqLiteDriver &g = oeffne(t);
    for (const auto &[gruppe, nummer] : std::vector<std::pair<QString, int>>{
             {"a", 5}, {"a", 7}, {"a", 5}, {"b", 1}, {"a", 5}, {"a", 3}}) {
        g.Clear();
        g.getFelder().SetWert("Gruppe", gruppe);
        g.getFelder().SetWert("Nummer", QString::number(nummer));
        ASSERT_TRUE(g.Add(0, true));
    }
    ASSERT_TRUE(g.LoescheSQL("hrowID=3")); // order: (a,7) 2, (a,5) 1 5, (a,3) 6, (b,1) 4
    // With Nummer descending, "after" means a smaller number. From (a,6) the next row is the first
    // with 5, id 1, and the one before is 7, id 2. From (a,0) nothing is left in group a, so the
    // search goes on into group b and finds id 4.
    const struct
    {
        const char *ks;
        int ref, nfsd, wantRef;
    } zweiSpalten[] = {{"a||5", 3, 1, 5}, {"a||5", 3, -1, 1}, {"a||5", 99, 1, 6},
                       {"a||6", 99, 1, 1}, {"a||6", 99, -1, 2}, {"a||0", 99, 1, 4}};
    for (const auto &f : zweiSpalten) {
        SCOPED_TRACE(testing::Message() << "(" << f.ks << ", " << f.ref << ") " << f.nfsd);
        int r = f.ref;
        QString k = QString::fromLatin1(f.ks);
        ASSERT_TRUE(g.FindKeyAndRef(1, r, k, f.nfsd));
        EXPECT_EQ(r, f.wantRef);
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, DatabaseErrorIsShownAndTheOperationFails)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    // Drops the table past the driver, so its next commands meet an error from the engine. Each of
    // the three failing calls tells it once, as the table's name followed by SQLite's text, and
    // zaehle answers 0.
    d.getConnection()->exec("DROP TABLE T;");
    trace.clear();
    d.Clear();
    EXPECT_FALSE(d.Add(0, true));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], "T no such table: T");
    EXPECT_EQ(traceMit("add fast (0)").size(), 1);
    EXPECT_FALSE(d.Erste(2, false, true));
    EXPECT_EQ(d.zaehle("", "*"), 0);
    EXPECT_EQ(meldungen.size(), 3);
}

// Copies rows between tables in different database files, where the target has an additional
// column in the middle. Columns after the insertion point must move by one, so f42 has to arrive
// in f42 and not in QuellID. QuellID takes the source row's hrowID instead.
TEST_F(SqliteTest, CopyAddsTheSourceRowWithTheLayoutShift)
{
    // Source layout: hrowID, f1..f44; target: hrowID, f1..f41, QuellID, f42..f44.
    auto quelle = tabelleT("QUELLE");
    quelle.Felder.clear();
    for (int i = 1; i <= 44; ++i)
        quelle.Felder << QStringLiteral("f%1:string").arg(i);
    quelle.Keys = {QString()};
    quelle.Zuordnen = nullptr;
    auto ziel = quelle;
    ziel.TabelleName = "ZIEL";
    ziel.TreiberTab = eTreiberTabUserDatenDX; // another database file
    ziel.Felder.insert(41, "QuellID:longint");
    TSqLiteDriver &q = oeffne(quelle);
    TSqLiteDriver &z = oeffne(ziel);
    // Seventeen rows are added so that the source id, 17, cannot be confused with the target's own
    // new id, 1.
    for (int r = 1; r <= 17; ++r) {
        q.Clear();
        for (int i = 1; i <= 44; ++i)
            q.getFelder().SetWert(QStringLiteral("f%1").arg(i), QStringLiteral("r%1c%2").arg(r).arg(i));
        ASSERT_TRUE(q.Add(0, true));
    }
    ASSERT_TRUE(q.getrecbyrefnr(17));
    // The third argument holds name:value pairs separated by semicolons, which replace the copied
    // values. A name the target does not have is passed over without failing the copy.
    ASSERT_TRUE(z.Copy(&q, "LOG2DIP", "f1:neu;gibtsnicht:x"));
    const QString db = dir.file("userdatendx.db");
    EXPECT_EQ(frage(db, "SELECT QuellID FROM ZIEL"), "17");
    EXPECT_EQ(frage(db, "SELECT f1 || ',' || f41 || ',' || f42 || ',' || f44 FROM ZIEL"),
              "neu,r17c41,r17c42,r17c44");
    // The new row has its own id, so a second copy of the same row also succeeds.
    EXPECT_EQ(z.GetWorkRefNr(), 1);
    ASSERT_TRUE(z.Copy(&q, "LOG2DIP", QString()));
    EXPECT_EQ(z.GetWorkRefNr(), 2);
    EXPECT_EQ(frage(db, "SELECT group_concat(hrowID || ':' || QuellID || ':' || f1) FROM ZIEL"),
              "1:17:neu,2:17:r17c1");

    // Same layout, with the source database attached as the table layer does.
    auto z2 = quelle;
    z2.TabelleName = "ZIEL2";
    TSqLiteDriver &k = oeffne(z2);
    EXPECT_EQ(k.DoExecuteSQL("ATTACH " + qdsql::quoted(db) + " AS SecondaryDB"), 0);
    ASSERT_TRUE(q.getrecbyrefnr(5));
    ASSERT_TRUE(k.Copy(&q, QString(), QString()));
    EXPECT_EQ(k.zaehle("f44='r5c44'", "*"), 1);
    k.DoExecuteSQL("DETACH DATABASE SecondaryDB");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, CopyIntoTheLongerAwardLayoutLeavesItsThreeNewColumnsEmpty)
{
    // Source: hrowID, f1..f44; target: hrowID, f1..f27, e1..e3 (positions 28-30), f28..f44.
    auto quelle = tabelleT("DIPQ");
    quelle.Felder.clear();
    for (int i = 1; i <= 44; ++i)
        quelle.Felder << QStringLiteral("f%1:string").arg(i);
    quelle.Keys = {QString()};
    quelle.Zuordnen = nullptr;
    auto ziel = quelle;
    ziel.TabelleName = "DIPZ";
    // Inserting three times at position 27 pushes the earlier ones back, so the reversed sequence
    // e3, e2, e1 ends as e1, e2, e3 behind f27.
    ziel.Felder.insert(27, "e3:string");
    ziel.Felder.insert(27, "e2:string");
    ziel.Felder.insert(27, "e1:string");
    TSqLiteDriver &q = oeffne(quelle);
    TSqLiteDriver &z = oeffne(ziel);
    q.Clear();
    for (int i = 1; i <= 44; ++i)
        q.getFelder().SetWert(QStringLiteral("f%1").arg(i), QStringLiteral("c%1").arg(i));
    ASSERT_TRUE(q.Add(0, true));
    ASSERT_TRUE(q.getrecbyrefnr(1));
    const QString db = dir.file("userdaten.db");
    // The ifnull calls are needed because joining text with NULL gives NULL in SQL, which would
    // blank the whole line. They also show that the new columns are NULL and not empty text, since
    // an empty text would not turn into "-".
    const char *sql = "SELECT f27 || ',' || ifnull(e1,'-') || ',' || ifnull(e2,'-') || ',' || "
                      "ifnull(e3,'-') || ',' || f28 || ',' || f44 FROM DIPZ ORDER BY hrowID";
    ASSERT_TRUE(z.Copy(&q, "DIP2DIPEBG", QString()));
    ASSERT_TRUE(z.Copy(&q, "DIP2DIPEBG", "e2:x"));
    EXPECT_EQ(frage(db, sql), "c27,-,-,-,c28,c44");
    EXPECT_EQ(frage(db, "SELECT group_concat(ifnull(e2,'-')) FROM DIPZ"), "-,x");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, ReadingsReuseTheirTextAndSlotsKeepTheirOwnReading)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {5, 6, 7});
    ASSERT_TRUE(d.Erste(2, false, true));
    qdsql::Query *q0 = d.query(0);
    ASSERT_TRUE(d.Naechste(2));
    // Each slot has its own query and its own current row. The find in slot 3 moves to row 3,
    // while slot 0 still stands on row 2 when it is chosen again. Choosing a slot that InitQuery
    // never set up falls back to slot 0.
    d.InitQuery(3);
    d.setAktFDQuery(3);
    EXPECT_EQ(d.getAktFDQuery(), 3);
    ASSERT_TRUE(d.Finde(2, "7", true, false));
    EXPECT_EQ(d.GetWorkRefNr(), 3);
    d.setAktFDQuery(0);
    EXPECT_EQ(d.GetWorkRefNr(), 2);
    EXPECT_EQ(d.query(), q0);
    d.setAktFDQuery(5); // never created
    EXPECT_EQ(d.getAktFDQuery(), 0);

    // An equal reading runs its statement once.
    auto laeufe = [&](const char *sql) {
        for (sqlite3_stmt *st = sqlite3_next_stmt(d.getConnection()->handle(), nullptr); st;
             st = sqlite3_next_stmt(d.getConnection()->handle(), st))
            if (QByteArray(sqlite3_sql(st)) == sql)
                return sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
        return -1;
    };
    ASSERT_TRUE(d.Erste(1, false, true));
    ASSERT_TRUE(d.Erste(1, false, true));
    EXPECT_EQ(laeufe("SELECT * FROM T ORDER BY hrowID LIMIT 50;"), 1);

    // Blobs left out of the fetch are read when the record is asked for.
    d.FetchBlobs(false);
    ASSERT_TRUE(d.getrecbyrefnr(2));
    EXPECT_TRUE(d.query()->value("Rec").isNull());
    EXPECT_EQ(refVon(d.getPRec(false)), 6);
    d.FetchBlobs(true);

    // getPRec reads a row once unless forced.
    ASSERT_TRUE(d.getrecbyrefnr(1));
    EXPECT_EQ(refVon(d.getPRec(false)), 5);
    // The update goes past the driver, so the unforced getPRec still answers 5 from its buffer.
    // The fresh look in the file needs either a new row or the argument true.
    d.getConnection()->exec("UPDATE T SET Rec=NULL");
    EXPECT_EQ(refVon(d.getPRec(false)), 5);
    d.Clear();
    EXPECT_EQ(refVon(d.getPRec(true)), 0); // no current row: the zero-filled buffer
    EXPECT_FALSE(d.getrecbyrefnr(99));
    EXPECT_EQ(d.GetWorkRefNr(), -1);
}

TEST_F(SqliteTest, BatchOfAddsPreparesItsInsertOnce)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    std::vector<int32_t> refs(100, 1);
    fuelle(d, refs);
    sqlite3 *db = d.getConnection()->handle();
    int inserts = 0;
    // A single statement with 100 runs shows that the batch reuses its prepared INSERT. If it were
    // prepared for each row, there would be several statements or a lower run count.
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st)) {
        if (QByteArray(sqlite3_sql(st)).startsWith("INSERT INTO T(Ref,Rec) VALUES (:Ref,:Rec)")) {
            ++inserts;
            EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0), 100);
        }
    }
    EXPECT_EQ(inserts, 1);
}

TEST_F(SqliteTest, ColumnListKeysAndTheRebuildWithoutIndexes)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    TSqliteFelder &F = d.getFelder();
    // SetInaktiv takes the columns to keep, and a column stays active if its name occurs anywhere
    // in that text, which is why hrowID survives through "hrowIDx". An empty list makes the
    // columns active again. Positions in get count from 1, so 0 and getLen() + 1 give null.
    F.SetInaktiv("Ref,hrowIDx");
    EXPECT_TRUE(F.get(F.indexOf("Rec"))->inaktiv);
    EXPECT_FALSE(F.get(F.indexOf("Ref"))->inaktiv);
    EXPECT_FALSE(F.get(F.indexOf("hrowID"))->inaktiv); // a part of "hrowIDx"
    F.SetInaktiv("");
    EXPECT_FALSE(F.get(F.indexOf("Rec"))->inaktiv);
    EXPECT_EQ(F.get(0), nullptr);
    EXPECT_EQ(F.get(F.getLen() + 1), nullptr);

    auto n = tabelleT("K");
    n.Keys = {"autore AUTOKEY", "lfdNummer", "Name"};
    n.Felder = {"autore:longint:KEY", "lfdNummer:longint:KEY", "Name:string:KEY", "Rec:BLOB:"};
    TSqLiteDriver &k = oeffne(n);
    EXPECT_FALSE(k.KeyIstNr(0));
    EXPECT_TRUE(k.KeyIstNr(2));
    EXPECT_FALSE(k.KeyIstNr(3));
    EXPECT_FALSE(k.KeyIstNr(4));

    fuelle(d, {7, 8, 9});
    ASSERT_TRUE(d.LoescheSQL("hrowID=2"));
    // Without its indexes the table holds hrowID as an ordinary column: it has no place as row id
    // (-1), appears in GetAlleFelder and is written from the record. Row 2 can therefore be put
    // back under its old number below, which the normal table, numbering by itself, would not do.
    ASSERT_TRUE(d.LoescheIndexeVonTabelle());
    EXPECT_EQ(F.FeldIndexrowID, -1);
    EXPECT_EQ(d.GetAlleFelder(), "hrowID,Ref,Rec");
    const QString db = dir.file("userdaten.db");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE tbl_name='T' AND type='index'"), "0");
    // Rows added now keep the auto number of their record.
    d.StartCache(true);
    d.Clear();
    const int32_t id = 2, ref = 8;
    std::memcpy(d.getPRec(false), &id, 4);
    std::memcpy(d.getPRec(false) + 4, &ref, 4);
    ASSERT_TRUE(d.Add(0, true));
    ASSERT_TRUE(d.EndCache());
    ASSERT_TRUE(d.ResetIndexeFuerTabelle());
    EXPECT_EQ(F.FeldIndexrowID, 1);
    EXPECT_EQ(d.GetAlleFelder(), "Ref,Rec");
    EXPECT_EQ(frage(db, "SELECT group_concat(hrowID || ':' || Ref) FROM T"), "1:7,2:8,3:9");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE tbl_name='T' AND type='index' AND name LIKE 'T_index%'"),
              "2");
    d.Clear();
    ASSERT_TRUE(d.Add(0, true));
    EXPECT_EQ(d.GetWorkRefNr(), 4);

    // A rebuild whose rows collide on their ids fails as one step: every row stays in the table,
    // no "_old" copy is left, and the table keeps working.
    ASSERT_TRUE(d.LoescheIndexeVonTabelle());
    d.StartCache(true);
    // Both records carry id 2, which row 2 already has. That is allowed while hrowID is an
    // ordinary column, but the rebuild makes it the primary key again, so three rows with one id
    // cannot be copied. The 0 in the expected list is the empty row added just before as id 4.
    for (int32_t r : {10, 11}) {
        d.Clear();
        std::memcpy(d.getPRec(false), &id, 4);
        std::memcpy(d.getPRec(false) + 4, &r, 4);
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
    meldungen.clear();
    EXPECT_FALSE(d.ResetIndexeFuerTabelle());
    EXPECT_FALSE(meldungen.isEmpty());
    EXPECT_EQ(frage(db, "SELECT group_concat(Ref) FROM (SELECT Ref FROM T ORDER BY Ref)"),
              "0,7,8,9,10,11");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='T_old'"), "0");
    // Removing the two added rows leaves the ids unique again, and the same rebuild now succeeds.
    ASSERT_TRUE(d.LoescheSQL("Ref>=10"));
    ASSERT_TRUE(d.ResetIndexeFuerTabelle());
    EXPECT_EQ(frage(db, "SELECT group_concat(Ref) FROM (SELECT Ref FROM T ORDER BY Ref)"),
              "0,7,8,9");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE tbl_name='T' AND type='index' AND name LIKE 'T_index%'"),
              "2");
    meldungen.clear();

    // emptied with drop, the table is built again at once: every user still finds it
    ASSERT_TRUE(d.Leeretabelle(true));
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='T'"), "1");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T"), "0");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

// In contrast to LoescheIndexeVonTabelle, LoescheNebenIndexe leaves the table itself as it is:
// hrowID remains the primary key, its position stays 1 and the column list does not change. It is
// followed by ErstelleIndexe, which has to bring back the same three index names.
TEST_F(SqliteTest, BulkIndexDropKeepsThePrimaryKeyAndRestartsTheNumberingOfAnEmptyTable)
{
    auto n = tabelleT();
    n.Keys = {"autore AUTOKEY", "Ref", "Ref,autore"};
    TSqLiteDriver &d = oeffne(n);
    TSqliteFelder &F = d.getFelder();
    const QString db = dir.file("userdaten.db");
    // The name filter keeps to the driver's own indexes; those SQLite makes by itself for UNIQUE
    // columns have names starting with "sqlite_". Sorting inside the subquery gives group_concat a
    // steady order to compare.
    const char *indexe =
        "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE tbl_name='T' "
        "AND type='index' AND name LIKE 'T_%' ORDER BY name)";
    const char *zeilen =
        "SELECT group_concat(hrowID || ':' || Ref) FROM (SELECT * FROM T ORDER BY hrowID)";
    const QString vorher = frage(db, indexe);
    ASSERT_EQ(vorher, "T_index0,T_index1,T_index2");
    const QString spalten = d.GetAlleFelder();

    fuelle(d, {7, 8, 9});
    ASSERT_TRUE(d.LoescheNebenIndexe());
    EXPECT_EQ(frage(db, indexe), "");
    EXPECT_EQ(F.FeldIndexrowID, 1);
    EXPECT_EQ(d.GetAlleFelder(), spalten);
    // a table with rows numbers on
    d.Clear();
    ASSERT_TRUE(d.Add(0, true));
    EXPECT_EQ(d.GetWorkRefNr(), 4);
    ASSERT_TRUE(d.ErstelleIndexe());
    EXPECT_EQ(frage(db, indexe), vorher);
    EXPECT_EQ(frage(db, zeilen), "1:7,2:8,3:9,4:0");

    // an emptied table starts again at 1, inside a write batch as well
    ASSERT_TRUE(d.LoescheSQL("hrowID>0"));
    d.StartCache(true);
    ASSERT_TRUE(d.LoescheNebenIndexe());
    for (int32_t r : {5, 6}) {
        d.Clear();
        std::memcpy(d.getPRec(false) + 4, &r, 4);
        ASSERT_TRUE(d.Add(0, true));
    }
    ASSERT_TRUE(d.EndCache());
    ASSERT_TRUE(d.ErstelleIndexe());
    EXPECT_EQ(frage(db, zeilen), "1:5,2:6");
    EXPECT_EQ(frage(db, indexe), vorher);

    // a batch that is thrown away brings the dropped indexes back with its rows
    d.StartCache(true);
    ASSERT_TRUE(d.LoescheNebenIndexe());
    // The argument false rolls the batch back. SQLite keeps schema changes in the same transaction
    // as the rows, so the indexes return without ErstelleIndexe.
    d.EndCache(false);
    EXPECT_EQ(frage(db, indexe), vorher);
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T"), "2");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, LinkedDatasetAndColumnLimitedReadings)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {11, 22, 33});

    // Links the driver to a query run outside it. Positions count from 0, so position 1 is the row
    // with hrowID 2. Linking takes over the row number and leaves the record unread until getPRec
    // asks for it, as WorkBufferGelesen shows.
    qdsql::Query grid(d.getConnection());
    grid.setSql("SELECT * FROM T ORDER BY hrowID;");
    grid.open();
    grid.setPosition(1);
    d.LinkTable(&grid);
    EXPECT_EQ(d.GetWorkRefNr(), 2);
    EXPECT_FALSE(d.WorkBufferGelesen);
    EXPECT_EQ(refVon(d.getPRec(false)), 22);
    d.LinkTable(&grid); // the same row keeps the buffer
    EXPECT_TRUE(d.WorkBufferGelesen);
    EXPECT_TRUE(d.FeldVorhanden(&grid, "Ref"));
    EXPECT_FALSE(d.FeldVorhanden(&grid, "ref"));
    EXPECT_FALSE(d.FeldVorhanden(nullptr, "Ref"));

    qdsql::Query leer(d.getConnection());
    // A current row whose hrowID is NULL counts as no row, so the work reference becomes -1 and
    // not 0.
    leer.setSql("SELECT NULL AS hrowID;");
    leer.open();
    d.LinkTable(&leer);
    EXPECT_EQ(d.GetWorkRefNr(), -1);
    d.UnLinkTable();

    // A reading of some columns fills only those, once.
    ASSERT_TRUE(d.Erste(2, false, true, QString(), "hrowID,Ref"));
    EXPECT_TRUE(d.feldanzahleingeschraenkt);
    uint8_t *b = d.getPRec(false);
    EXPECT_EQ(refVon(b), 11);
    EXPECT_FALSE(d.feldanzahleingeschraenkt);
    setzeRef(d, 0);
    d.getPRec(true);
    EXPECT_EQ(refVon(b), 0);
}

TEST_F(SqliteTest, FreeSqlGroupingAndLastRow)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {3, 1, 3, 2});
    ASSERT_TRUE(d.DoSQL("SELECT * FROM T WHERE Ref=3 ORDER BY hrowID"));
    EXPECT_EQ(d.GetWorkRefNr(), 1);
    ASSERT_TRUE(d.NaechsteSQL());
    EXPECT_EQ(d.GetWorkRefNr(), 3);
    EXPECT_FALSE(d.NaechsteSQL());

    d.setGroupBy(QString());
    // The Ref values 3, 1, 3, 2 form three groups, so the grouped reading has 3 rows instead of 4.
    ASSERT_TRUE(d.Erste(2, false, false));
    EXPECT_EQ(d.RecordCount(), 3);
    d.resetGroupBy();

    ASSERT_TRUE(d.Letzte(2, true, false));
    EXPECT_EQ(refVon(d.getPRec(false)), 3);
    ASSERT_TRUE(d.Letzte(1, false, false));
    EXPECT_EQ(d.GetWorkRefNr(), 4);
    ASSERT_TRUE(d.Vorige(1));
    EXPECT_EQ(d.GetWorkRefNr(), 3);
    // The current row is id 3 and its Ref is also 3, so both keys give the text "3": key 2 takes
    // it from Ref, key 1 from the row id.
    EXPECT_EQ(d.BuildKeyWithNumber(2), "3");
    EXPECT_EQ(d.BuildKeyWithNumber(1), "3");
}

TEST_F(SqliteTest, TableThatCannotBeSetUpIsNotOpened)
{
    auto t = tabelleT("F");
    t.Keys = {"autore AUTOKEY", "Fehlt"};
    // The second key names a column that is not declared, so setting up the table fails. The
    // driver's own static oeffne is called here because the null result is what is being tested,
    // with one message naming table and column.
    EXPECT_EQ(TSqLiteDriver::oeffne(t, *liste), nullptr);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_EQ(meldungen[0], "F no such column: Fehlt");
}

TEST_F(SqliteTest, InactiveColumnsFollowTheNamedListAndAResetNeedsAnOpenConnection)
{
    // A column stays active when its name occurs anywhere in the list text (Ban in
    // "Call,Band"); a later list leaves the marks of the columns it names as they were.
    TSqliteFelder f;
    for (const char *n : {"Call", "Band", "Ban", "Mode"})
        f.add(QString::fromLatin1(n), QStringLiteral("TEXT"), QString());
    // Writes one digit per column in the order added, 1 for inactive. "Call,Band" gives 0001, as
    // Mode alone is not found in it. "Mode" then marks the other three but does not clear Mode's
    // earlier mark, which gives 1111; the empty list clears them.
    auto inaktiv = [&] {
        QString s;
        for (const TSqLiteFeld &x : f.arr)
            s += x.inaktiv ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    f.SetInaktiv(QStringLiteral("Call,Band"));
    EXPECT_EQ(inaktiv(), QStringLiteral("0001"));
    f.SetInaktiv(QStringLiteral("Mode"));
    EXPECT_EQ(inaktiv(), QStringLiteral("1111"));
    f.SetInaktiv(QString());
    EXPECT_EQ(inaktiv(), QStringLiteral("0000"));

    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {11});
    // On an open connection the reset ends with it open and the rows readable. After close, the
    // same call must not open it again.
    d.ResetDatenbank();
    EXPECT_TRUE(d.getConnection()->isOpen());
    EXPECT_TRUE(d.Erste(2, false, true, QString(), QString()));
    EXPECT_EQ(refVon(d.getPRec(false)), 11);
    d.getConnection()->close();
    d.ResetDatenbank();
    EXPECT_FALSE(d.getConnection()->isOpen());
}

} // namespace sqlitedriver_test
