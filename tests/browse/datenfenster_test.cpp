// The data window over a table of the table layer: record numbers and rows against the table's
// own order, how many rows a move fetches, locating, refreshing and the static load.
#include "browse/DatenFenster.h"
#include "dbfenster_tabelle.h"

#include <QThreadPool>
#include <gtest/gtest.h>

namespace datenfenster_test {

using namespace browsetest;

namespace {

void oeffne(TDatenFenster &f, FensterTabelle &t, const QString &index, const QString &filter = {})
{
    f.Connection = t.con();
    f.Treiber = t.treiber.get();
    f.TableName = t.name();
    f.IndexName = index;
    f.Filter = filter;
    f.Filtered = !filter.isEmpty();
    f.Open();
}

// The current record and the shown rows agree with the table's order.
void pruefeStand(TDatenFenster &f, const QVector<int64_t> &ref, const std::string &wo)
{
    ASSERT_EQ(f.RecordCount(), ref.size()) << wo;
    ASSERT_GE(f.RecNo(), 1) << wo;
    EXPECT_EQ(f.RowID(), ref[f.RecNo() - 1]) << wo << " RecNo " << f.RecNo();
    EXPECT_EQ(f.Wert(QStringLiteral("hrowID")).toLongLong(), ref[f.RecNo() - 1]) << wo;
    EXPECT_GE(f.ActiveRecord(), 0) << wo;
    EXPECT_LT(f.ActiveRecord(), f.BufferCount()) << wo;
    for (int i = 0; i < f.ShownRows(); ++i)
        EXPECT_EQ(f.WertAnzeige(i, QStringLiteral("hrowID")).toLongLong(),
                  ref[f.FirstShownRecNo() - 1 + i])
            << wo << " shown row " << i;
}

struct WalkFall
{
    const char *name;
    const char *index;
    const char *order;
    const char *filter;
};

class FensterWalk : public ::testing::TestWithParam<WalkFall>
{
};

// Moves of every size in both directions, across windows, jumps and both ends, on keys with
// duplicates and NULLs, with and without a filter.
TEST_P(FensterWalk, RecNoAndRowsFollowTheIndexOrder)
{
    const WalkFall fall = GetParam();
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(300, 90);
    t.con()->exec(QStringLiteral("UPDATE QSOS SET CALL=NULL WHERE hrowID % 37 = 0;"));
    const QVector<int64_t> ref =
        t.reihenfolge(QString::fromLatin1(fall.order), QString::fromLatin1(fall.filter));

    TDatenFenster f;
    f.RowsetSize = 10;
    f.SetBufferCount(7);
    oeffne(f, t, QString::fromLatin1(fall.index), QString::fromLatin1(fall.filter));
    pruefeStand(f, ref, "open");
    EXPECT_EQ(f.RecNo(), 1);

    const int schritte[] = {1, 1, 6, -3, 25, -40, 100, -150, 7, 60, 1000, -5, -1, -200, 33, -33};
    for (int s : schritte) {
        const int erwartet = std::clamp(f.RecNo() + s, 1, int(ref.size()));
        f.MoveBy(s);
        EXPECT_EQ(f.RecNo(), erwartet) << "MoveBy " << s;
        pruefeStand(f, ref, "MoveBy " + std::to_string(s));
    }
    f.Last();
    EXPECT_EQ(f.RecNo(), ref.size());
    EXPECT_EQ(f.ActiveRecord(), 6); // on the last shown row
    pruefeStand(f, ref, "Last");
    f.MoveBy(-120);
    pruefeStand(f, ref, "after Last");
    f.First();
    EXPECT_EQ(f.RecNo(), 1);
    EXPECT_EQ(f.ActiveRecord(), 0);
    pruefeStand(f, ref, "First");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FensterWalk,
    ::testing::Values(WalkFall{"CallBand", "QSOS_index1", "CALL,BAND,hrowID", ""},
                      WalkFall{"CallBandFilter", "QSOS_index1", "CALL,BAND,hrowID", "BAND <> 2"},
                      WalkFall{"BandLike", "QSOS_index2", "BAND,hrowID", "NAME like 'Name1%'"},
                      WalkFall{"RowId", "", "hrowID", ""}),
    [](const ::testing::TestParamInfo<WalkFall> &i) { return std::string(i.param.name); });

// Opening fetches one window and counts nothing; the count comes when first asked for; paging
// fetches a window now and then; a jump skips by key without fetching the rows between.
TEST(Fenster, MovesFetchOnlyAFewWindows)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(20000, 6000);
    const QVector<int64_t> ref = t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"));
    TDatenFenster f;
    f.SetBufferCount(20);
    oeffne(f, t, QStringLiteral("QSOS_index1"));
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_LE(f.zaehler.zeilen, 50);
    EXPECT_EQ(f.RecordCount(), 20000);
    EXPECT_EQ(f.zaehler.zaehlungen, 1);

    f.zaehler = {};
    for (int i = 0; i < 5; ++i)
        f.MoveBy(19);
    EXPECT_EQ(f.RecNo(), 96);
    EXPECT_LE(f.zaehler.zeilen, 100);
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    pruefeStand(f, ref, "pages");

    f.zaehler = {};
    f.MoveBy(9000);
    EXPECT_EQ(f.RecNo(), 9096);
    EXPECT_EQ(f.zaehler.spruenge, 1);
    EXPECT_LE(f.zaehler.zeilen, 100);
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    pruefeStand(f, ref, "jump");

    f.zaehler = {};
    f.MoveBy(-9000 + 30); // nearer to the start than to the rows held
    EXPECT_EQ(f.RecNo(), 126);
    EXPECT_LE(f.zaehler.zeilen, 100);
    pruefeStand(f, ref, "jump back");
}

TEST(Fenster, LocateAndFindNearestCentreTheRowWithItsNumber)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(2000, 700);
    const QVector<int64_t> ref = t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"));
    TDatenFenster f;
    f.SetBufferCount(9);
    oeffne(f, t, QStringLiteral("QSOS_index1"));

    const int64_t ziel = ref[1234];
    EXPECT_TRUE(f.Locate(QStringLiteral("hrowID"), ziel));
    EXPECT_EQ(f.RecNo(), 1235);
    EXPECT_EQ(f.ActiveRecord(), 4);
    pruefeStand(f, ref, "locate");
    EXPECT_FALSE(f.Locate(QStringLiteral("hrowID"), 999999));
    EXPECT_EQ(f.RecNo(), 1235);

    // First row with CALL >= C000350, then with CALL = C000350 and BAND >= 3.
    const QVector<int64_t> ab =
        t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"), QStringLiteral("CALL >= 'C000350'"));
    f.FindNearest({QStringLiteral("C000350")});
    EXPECT_EQ(f.RowID(), ab.first());
    EXPECT_EQ(f.RecNo(), ref.size() - ab.size() + 1);
    pruefeStand(f, ref, "find 1");
    const QVector<int64_t> ab2 =
        t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"),
                      QStringLiteral("CALL > 'C000350' OR (CALL = 'C000350' AND BAND >= 3)"));
    f.FindNearest({QStringLiteral("C000350"), QStringLiteral("3")});
    EXPECT_EQ(f.RowID(), ab2.first());
    EXPECT_EQ(f.RecNo(), ref.size() - ab2.size() + 1);
    f.FindNearest({QStringLiteral("ZZZ")});
    EXPECT_EQ(f.RecNo(), ref.size());

    const TDatenFenster::Lesezeichen b = f.GetBookmark();
    f.First();
    ASSERT_TRUE(f.BookmarkValid(b));
    f.GotoBookmark(b);
    EXPECT_EQ(f.RecNo(), ref.size());
    t.con()->exec(QStringLiteral("DELETE FROM QSOS WHERE hrowID = ") + QString::number(b.rowid));
    EXPECT_FALSE(f.BookmarkValid(b));
}

// A refresh counts again only when the table changed; the current record stays current and
// keeps its place among the shown rows.
TEST(Fenster, RefreshKeepsTheRecordAndCountsOnlyAfterAChange)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(500);
    TDatenFenster f;
    f.SetBufferCount(10);
    oeffne(f, t, QStringLiteral("QSOS_index1"));
    f.MoveBy(203);
    f.MoveBy(-4);
    const int64_t id = f.RowID();
    const int aktiv = f.ActiveRecord();
    f.zaehler = {};
    f.Refresh();
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.RecNo(), 200);
    EXPECT_EQ(f.RowID(), id);
    EXPECT_EQ(f.ActiveRecord(), aktiv);

    // Five rows sort before the current one.
    t.con()->exec(
        QStringLiteral("INSERT INTO QSOS(CALL,BAND,NAME) VALUES ('A1',1,'x'),('A2',1,'x'),"
                       "('A3',1,'x'),('A4',1,'x'),('A5',1,'x');"));
    f.Refresh();
    EXPECT_GT(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.RecordCount(), 505);
    EXPECT_EQ(f.RecNo(), 205);
    EXPECT_EQ(f.RowID(), id);
    EXPECT_EQ(f.ActiveRecord(), aktiv);
    pruefeStand(f, t.reihenfolge(QStringLiteral("CALL,BAND,hrowID")), "after insert");

    // The current row goes: its follower becomes current.
    const QVector<int64_t> vorher = t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"));
    t.con()->exec(QStringLiteral("DELETE FROM QSOS WHERE hrowID = ") + QString::number(id));
    f.Refresh();
    EXPECT_EQ(f.RecordCount(), 504);
    EXPECT_EQ(f.RecNo(), 205);
    EXPECT_EQ(f.RowID(), vorher[205]);
}

// The shown rows are the slice of the order around the record at position k.
void pruefeAnzeige(TDatenFenster &f, const QVector<int64_t> &ref, int k, const std::string &wo)
{
    ASSERT_EQ(f.RowID(), ref[k]) << wo;
    const int erste = k - f.ActiveRecord();
    ASSERT_GE(erste, 0) << wo;
    ASSERT_GT(f.ShownRows(), f.ActiveRecord()) << wo;
    for (int i = 0; i < f.ShownRows(); ++i)
        EXPECT_EQ(f.WertAnzeige(i, QStringLiteral("hrowID")).toLongLong(), ref[erste + i])
            << wo << " shown row " << i;
}

// 100 000 rows: the first page is there before any count; the count comes when asked for and
// a reopening in another order keeps it. Positioned in the new order by the record's key, the
// rows before it are not counted until its number is asked for.
TEST(Fenster, OpeningAndSortSwitchShowRowsBeforeAnyCount)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(100000, 30000);
    TDatenFenster f;
    f.SetBufferCount(25);
    oeffne(f, t, QStringLiteral("QSOS_index1"));
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.zaehler.fenster, 1);
    EXPECT_FALSE(f.AnzahlBekannt());
    const QVector<int64_t> call = t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"));
    pruefeAnzeige(f, call, 0, "open");
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.RecordCount(), 100000);
    EXPECT_EQ(f.zaehler.zaehlungen, 1);

    const int64_t id = call[61234];
    ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), id));
    EXPECT_EQ(f.RecNo(), 61235);

    // The switch to the band order.
    const QVector<int64_t> band = t.reihenfolge(QStringLiteral("BAND,hrowID"));
    const int k = int(band.indexOf(id));
    f.zaehler = {};
    f.Close();
    f.IndexName = QStringLiteral("QSOS_index2");
    f.Open();
    ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), id));
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_LE(f.zaehler.zeilen, 4 * f.RowsetSize);
    EXPECT_TRUE(f.AnzahlBekannt());
    EXPECT_FALSE(f.RangBekannt());
    pruefeAnzeige(f, band, k, "switch");

    // Moves among the rows held need no number; the first one asked for is counted once.
    int j = k;
    for (int s : {1, 12, -5, -20, 3}) {
        f.MoveBy(s);
        j += s;
        pruefeAnzeige(f, band, j, "MoveBy " + std::to_string(s));
    }
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.RecNo(), j + 1);
    EXPECT_EQ(f.FirstShownRecNo(), j + 1 - f.ActiveRecord());
    EXPECT_EQ(f.zaehler.zaehlungen, 1);
    EXPECT_EQ(f.RecordCount(), 100000);
    EXPECT_EQ(f.zaehler.zaehlungen, 1);
    pruefeStand(f, band, "number");

    // A change of the table gives a new count at the next opening.
    t.con()->exec(QStringLiteral("INSERT INTO QSOS(CALL,BAND,NAME) VALUES ('A',1,'x');"));
    f.Close();
    f.Open();
    EXPECT_EQ(f.RecordCount(), 100001);
}

// The count and the rank taken off the window's thread are those the window would count, also
// after moves in between; an answer about a table changed meanwhile is dropped, and a window
// gone before its answer is not touched.
TEST(Fenster, CountsTakenLaterMatchAndStaleOnesAreDropped)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(20000, 6000);
    const QVector<int64_t> band = t.reihenfolge(QStringLiteral("BAND,hrowID"));
    TDatenFenster f;
    f.SetBufferCount(25);
    oeffne(f, t, QStringLiteral("QSOS_index2"));
    const int k = 12345;
    ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), band[k]));
    ASSERT_FALSE(f.AnzahlBekannt());
    ASSERT_FALSE(f.RangBekannt());
    int fertig = 0;
    ASSERT_TRUE(f.ZaehleNachher([&] { ++fertig; }));
    f.MoveBy(7);
    warteAufZaehlung(f);
    EXPECT_EQ(fertig, 1);
    EXPECT_TRUE(f.AnzahlBekannt());
    EXPECT_TRUE(f.RangBekannt());
    EXPECT_EQ(f.zaehler.zaehlungen, 0);
    EXPECT_EQ(f.zaehler.nachher, 2);
    EXPECT_EQ(f.RecNo(), k + 8);
    pruefeStand(f, band, "later");
    EXPECT_EQ(f.zaehler.zaehlungen, 0);

    // A row written before the answer is in: the answer is dropped, the numbers are counted
    // when asked for and hold the new row.
    ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), band[300]));
    ASSERT_FALSE(f.RangBekannt());
    ASSERT_TRUE(f.ZaehleNachher([&] { ++fertig; }));
    t.con()->exec(QStringLiteral("INSERT INTO QSOS(CALL,BAND,NAME) VALUES ('A',-1,'x');"));
    warteAufZaehlung(f);
    EXPECT_EQ(fertig, 2);
    EXPECT_FALSE(f.RangBekannt());
    EXPECT_EQ(f.zaehler.nachher, 2);
    EXPECT_EQ(f.RowID(), band[300]);
    EXPECT_EQ(f.RecNo(), 302);
    EXPECT_EQ(f.zaehler.zaehlungen, 1);

    // Nothing open, or a window gone before the answer.
    EXPECT_FALSE(f.ZaehleNachher([&] { ++fertig; }));
    {
        TDatenFenster g;
        oeffne(g, t, QStringLiteral("QSOS_index1"));
        ASSERT_TRUE(g.ZaehleNachher([&] { ++fertig; }));
    }
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(fertig, 2);
}

// Asked again for the same count while it is under way, the window keeps it and tells only
// the last asker; a change of the table in between starts a new one.
TEST(Fenster, TheSameCountAskedAgainRunsOnce)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(20000, 6000);
    TDatenFenster f;
    f.SetBufferCount(25);
    oeffne(f, t, QStringLiteral("QSOS_index1"));
    ASSERT_FALSE(f.AnzahlBekannt());
    int erster = 0, zweiter = 0, dritter = 0;
    ASSERT_TRUE(f.ZaehleNachher([&] { ++erster; }));
    ASSERT_TRUE(f.ZaehleNachher([&] { ++zweiter; }));
    EXPECT_EQ(f.zaehler.gestartet, 1);
    warteAufZaehlung(f);
    EXPECT_EQ(erster, 0);
    EXPECT_EQ(zweiter, 1);
    EXPECT_EQ(f.RecordCount(), 20000);
    EXPECT_EQ(f.zaehler.zaehlungen, 0);

    // Known now: nothing to count. After a change, a count asked for twice around the change
    // is started twice and the newer one is heard.
    EXPECT_FALSE(f.ZaehleNachher([&] { ++dritter; }));
    const QString zeile = QStringLiteral("INSERT INTO QSOS(CALL,BAND,NAME) VALUES ('A',1,'x');");
    t.con()->exec(zeile);
    f.Close();
    f.Open();
    ASSERT_FALSE(f.AnzahlBekannt());
    f.zaehler = {};
    ASSERT_TRUE(f.ZaehleNachher([&] { ++erster; }));
    t.con()->exec(zeile);
    ASSERT_TRUE(f.ZaehleNachher([&] { ++dritter; }));
    EXPECT_EQ(f.zaehler.gestartet, 2);
    warteAufZaehlung(f);
    EXPECT_EQ(erster, 0);
    EXPECT_EQ(dritter, 1);
    EXPECT_EQ(f.RecordCount(), 20002);
}

// Moves out of the rows held while the rank is still open land on the right rows, near both
// ends of the order as well.
TEST(Fenster, MovesBeforeTheRankIsTakenFollowTheOrder)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(3000, 900);
    const QVector<int64_t> ref = t.reihenfolge(QStringLiteral("BAND,hrowID"));
    const int n = int(ref.size());
    struct Fall
    {
        int k, schritt;
    };
    const Fall faelle[] = {{1500, 200}, {1500, -200}, {1500, 5000}, {1500, -5000},
                           {1500, 60},  {1500, -60},  {40, -30},    {2990, 8},
                           {2960, 100}, {60, -100},   {1500, 0}};
    for (const Fall &c : faelle) {
        SCOPED_TRACE(std::to_string(c.k) + " " + std::to_string(c.schritt));
        TDatenFenster f;
        f.RowsetSize = 20;
        f.SetBufferCount(9);
        oeffne(f, t, QStringLiteral("QSOS_index2"));
        ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), ref[c.k]));
        pruefeAnzeige(f, ref, c.k, "locate");
        const int ziel = std::clamp(c.k + c.schritt, 0, n - 1);
        f.MoveBy(c.schritt);
        pruefeAnzeige(f, ref, ziel, "move");
        EXPECT_EQ(f.Eof(), c.k + c.schritt > n - 1);
        EXPECT_EQ(f.Bof(), c.k + c.schritt < 0);
        pruefeStand(f, ref, "number");
        EXPECT_EQ(f.RecNo(), ziel + 1);
    }
    // First and Last from an open rank fetch their page without counting the rows before.
    for (bool erste : {true, false}) {
        TDatenFenster f;
        f.RowsetSize = 20;
        f.SetBufferCount(9);
        oeffne(f, t, QStringLiteral("QSOS_index2"));
        f.RecordCount();
        ASSERT_TRUE(f.Locate(QStringLiteral("hrowID"), ref[1500]));
        f.zaehler = {};
        erste ? f.First() : f.Last();
        EXPECT_EQ(f.zaehler.zaehlungen, 0);
        EXPECT_EQ(f.RecNo(), erste ? 1 : n);
        pruefeStand(f, ref, erste ? "First" : "Last");
    }
}

TEST(Fenster, StaticCursorLoadsEveryRowAtTheOpening)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(400);
    TDatenFenster f;
    f.Cursor = TFensterCursor::ckStatic;
    f.SetBufferCount(10);
    oeffne(f, t, QStringLiteral("QSOS_index2"), QStringLiteral("BAND < 3"));
    EXPECT_EQ(f.zaehler.zeilen, 240);
    EXPECT_EQ(f.RecordCount(), 240);
    f.zaehler = {};
    f.MoveBy(150);
    f.Last();
    f.Locate(QStringLiteral("hrowID"),
             t.reihenfolge(QStringLiteral("BAND,hrowID"), QStringLiteral("BAND < 3"))[17]);
    EXPECT_EQ(f.RecNo(), 18);
    EXPECT_EQ(f.zaehler.zeilen, 0);
}

TEST(Fenster, TheWindowReadsThroughTheKeysIndex)
{
    FensterTabelle t;
    ASSERT_TRUE(t.treiber);
    t.fuelle(100);
    TDatenFenster f;
    oeffne(f, t, QStringLiteral("QSOS_index1"), QStringLiteral("(CALL >= 'C000010')"));
    qdsql::Query q(t.con());
    q.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + f.fensterSelectSql());
    q.open();
    QString plan;
    for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
        plan += q.value(3).toString() + QLatin1Char('\n');
    EXPECT_TRUE(plan.contains(QLatin1String("INDEX QSOS_index1"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE"))) << plan.toStdString();

    // A filter that is more than one condition is refused.
    TDatenFenster g;
    EXPECT_THROW(oeffne(g, t, QString(), QStringLiteral("1=1; DROP TABLE QSOS")), qdsql::DbError);
    EXPECT_FALSE(g.Active());
}

} // namespace

} // namespace datenfenster_test
