// The DB grid row engine over a real table: filter texts, opening and positioning, the scroll
// bar, the refresh that keeps the grid row, calculated fields, title clicks and keys.
#include "base/oStrings.h"
#include "browse/DBGrid.h"
#include "dbfenster_tabelle.h"
#include "fakebrowser.h"
#include "ui/qvKleinControls.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <QSet>
#include <gtest/gtest.h>

namespace dbgrid_test {

using namespace browsetest;

namespace {

QByteArray ansi(const char *s)
{
    return QByteArray(s);
}

struct GridUmgebung
{
    FensterTabelle t;
    FakeTreiber kb{QStringList{}};
    TKBrowser browser{kb, 1, 20, 2, QString(), QString(), false};
    TDBGridPanel panel;
    QWidget untergrund;
    QScrollBar bar{Qt::Vertical};
    TqvBrowDBGridCtrl engine{panel};
    int keyNr = 2;
    QStringList meldungen;
    qdbase::Seam<DBGridMeldungSig>::Scoped melder{
        dbGridMeldung(), [this](DBGridMeldungArt, const QString &c, const QString &,
                                const QString &x) { meldungen << c + QLatin1Char('|') + x; }};

    explicit GridUmgebung(int n, const QString &name = QStringLiteral("QSOS")) : t(name)
    {
        if (n > 0)
            t.fuelle(n);
        panel.Treiber = t.treiber.get();
        panel.PBrowser = &browser;
        panel.GridUntergrund = &untergrund;
        panel.VertScrollBar = &bar;
        bar.setRange(0, 63);
        panel.GetCurrentKeyNr = [this] { return keyNr; };
        untergrund.resize(640, 560);
        engine.InitBrow();
        engine.Grid()->setGeometry(0, 0, 640, 560);
        untergrund.show();
        engine.InitDataSource(false);
    }

    TDatenFenster &f() { return *engine.GetDataSet(); }

    void spalten(const char *header, const QString &felder)
    {
        engine.SetHeaderFooterPrim(ansi(header), QByteArray(), 1, TCol2key{}, TbrFormat{}, felder,
                                   false, true);
    }
    QVector<int64_t> ref() const { return t.reihenfolge(QStringLiteral("CALL,BAND,hrowID")); }
};

// Key range, extra condition and both give the filter texts of the list, and the window
// reads them through the key's index.
TEST(DBGrid, FilterTextsOfRangeAndExtraCondition)
{
    struct Fall
    {
        const char *low, *high, *extra, *text, *bedingung;
    };
    const Fall faelle[] = {
        {"", "", "", "", ""},
        {"C000100", "", "", " (CALL >= 'C000100')", "CALL >= 'C000100'"},
        {"C000100", "C000200", "", "( (CALL >= 'C000100')) AND ( (CALL <= 'C000200'))",
         "CALL >= 'C000100' AND CALL <= 'C000200'"},
        {"", "", "BAND = 2", "BAND = 2", "BAND = 2"},
        {"C000100", "", "BAND = 2", "( (CALL >= 'C000100')) and (BAND = 2)",
         "CALL >= 'C000100' AND BAND = 2"},
        {"C0001%", "C0001%", "BAND = 2", "(( (CALL like 'C0001%'))) and (BAND = 2)",
         "CALL like 'C0001%' AND BAND = 2"},
    };
    GridUmgebung u(1000);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    for (const Fall &c : faelle) {
        SCOPED_TRACE(c.text);
        u.browser.LowKey_ = QString::fromLatin1(c.low);
        u.browser.HighKey_ = QString::fromLatin1(c.high);
        u.panel.FDFilter = QString::fromLatin1(c.extra);
        u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
        EXPECT_EQ(u.f().Filter, QString::fromLatin1(c.text));
        EXPECT_EQ(u.f().Filtered, *c.text != 0);
        EXPECT_EQ(u.f().IndexName, QStringLiteral("QSOS_index1"));
        const QVector<int64_t> soll =
            u.t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"), QString::fromLatin1(c.bedingung));
        EXPECT_EQ(u.engine.filterAnzahl(), soll.size());
        ASSERT_FALSE(soll.isEmpty());
        EXPECT_EQ(u.f().RowID(), soll.first());

        qdsql::Query q(u.t.con());
        q.setSql(QStringLiteral("EXPLAIN QUERY PLAN ") + u.f().fensterSelectSql());
        q.open();
        QString plan;
        for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
            plan += q.value(3).toString() + QLatin1Char(';');
        EXPECT_TRUE(plan.contains(QLatin1String("INDEX QSOS_index1"))) << plan.toStdString();
    }
    EXPECT_TRUE(u.meldungen.isEmpty()) << u.meldungen.join(QLatin1Char('\n')).toStdString();
}

// A list without the case option compares with case again after one that had it.
TEST(DBGrid, CaseInsensitiveFilteringIsSetAtEveryOpening)
{
    GridUmgebung u(50);
    u.spalten("Call;Name", QStringLiteral("Call:CALL;Name:NAME"));
    u.panel.FilterNoCase = true;
    u.panel.FDFilter = QStringLiteral("NAME = 'name7'");
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    EXPECT_EQ(u.engine.filterAnzahl(), 1);
    u.panel.FilterNoCase = false;
    u.panel.FDFilter = QStringLiteral("NAME = 'name8'");
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    EXPECT_EQ(u.engine.filterAnzahl(), 0);
    u.panel.FDFilter = QStringLiteral("NAME = 'Name8'");
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    EXPECT_EQ(u.engine.filterAnzahl(), 1);
}

// A filter the database refuses is shown with the table's name; the flags come back and the
// next sound filter opens the list.
TEST(DBGrid, AFaultyFilterIsReportedAndTheFlagsComeBack)
{
    GridUmgebung u(20);
    u.spalten("Call", QStringLiteral("Call:CALL"));
    u.panel.FDFilter = QStringLiteral("NAME = ");
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    ASSERT_EQ(u.meldungen.size(), 1);
    EXPECT_TRUE(u.meldungen[0].startsWith(QStringLiteral("|QSOS ")))
        << u.meldungen[0].toStdString();
    EXPECT_FALSE(u.panel.sperrecalcfields);
    EXPECT_FALSE(u.panel.sperreafterscroll);
    EXPECT_EQ(u.engine.GetFeldWert(QStringLiteral("CALL")), QString());
    u.panel.FDFilter = QStringLiteral("BAND = 1");
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    EXPECT_EQ(u.engine.filterAnzahl(), 4);
    EXPECT_EQ(u.engine.GetFeldWert(QStringLiteral("BAND")), QStringLiteral("1"));
    EXPECT_EQ(u.engine.GetFeldWert(QStringLiteral("band")), QString()); // names are exact
    EXPECT_EQ(u.meldungen.size(), 1);
}

// Max 63, 6300 records: the jumps of the thumb.
TEST(DBGrid, ThumbPositionsMoveAsTheScrollBarMapsThem)
{
    struct Fall
    {
        int recNo, pos, erwartet;
    };
    const Fall faelle[] = {{3200, 0, 1},     {3200, 63, 6300}, {3200, 60, 6300},
                           {3200, 40, 4000}, {1000, 3, 300},   {1200, 3, 1}};
    GridUmgebung u(6300);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    ASSERT_EQ(u.engine.filterAnzahl(), 6300);
    const QVector<int64_t> ref = u.ref();
    for (const Fall &c : faelle) {
        u.f().First();
        u.f().MoveBy(c.recNo - 1);
        ASSERT_EQ(u.f().RecNo(), c.recNo);
        EXPECT_EQ(u.bar.value(), int(std::nearbyint((c.recNo - 1) * 63.0 / 6300)));
        int pos = c.pos;
        u.engine.OnScroll(&u.bar, scTrack, pos);
        EXPECT_EQ(u.f().RecNo(), c.erwartet) << c.recNo << " -> " << c.pos;
        EXPECT_EQ(u.f().RowID(), ref[c.erwartet - 1]);
        EXPECT_EQ(u.bar.value(), int(std::nearbyint((c.erwartet - 1) * 63.0 / 6300)));
    }
    // Another scroll bar's events are not the engine's.
    QScrollBar fremd;
    int pos = 0;
    u.engine.OnScroll(&fremd, scTrack, pos);
    EXPECT_EQ(u.f().RecNo(), 1);
}

// During a jump the list screen computes nothing for the rows passed; afterwards the shown
// rows carry their values.
TEST(DBGrid, AJumpComputesCalculatedFieldsOnlyForTheShownRows)
{
    GridUmgebung u(6300);
    int berechnet = 0, gesperrt = 0;
    u.panel.OnCalcFields = [&](TDatenFenster &ds) {
        if (u.panel.sperrecalcfields) {
            ++gesperrt;
            return;
        }
        ++berechnet;
        ds.SetzeWert(QStringLiteral("Info"), QStringLiteral("I") + ds.Wert(QStringLiteral("CALL")));
    };
    u.spalten("Call;Info", QStringLiteral("Call:CALL"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    const int zeilen = u.engine.GridRowCount() - 1;
    ASSERT_GT(zeilen, 5);
    u.engine.Grid()->grab();
    EXPECT_GT(berechnet, 0);
    EXPECT_LE(berechnet, zeilen);

    berechnet = 0;
    int pos = 40;
    u.engine.OnScroll(&u.bar, scTrack, pos);
    EXPECT_EQ(u.f().RecNo(), 4001);
    u.engine.Grid()->grab();
    EXPECT_LE(berechnet, zeilen);
    EXPECT_EQ(gesperrt, 0);
    QAbstractItemModel *m = u.engine.Grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        EXPECT_EQ(m->index(r, 1).data().toString(),
                  QStringLiteral("I") + m->index(r, 0).data().toString());
    EXPECT_EQ(u.engine.GetFeldWert(QStringLiteral("Info")),
              QStringLiteral("I") + u.f().Wert(QStringLiteral("CALL")));
}

// The record stays on its grid row through a refresh, also after rows came and went around it.
TEST(DBGrid, RefreshKeepsTheRecordOnItsGridRow)
{
    GridUmgebung u(600);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    const int letzte = u.engine.GridRowCount() - 1;
    ASSERT_GT(letzte, 10);
    for (int zeile : {1, 3, letzte / 2, letzte / 2 + 1, letzte - 2, letzte}) {
        for (bool aendern : {false, true}) {
            SCOPED_TRACE(std::to_string(zeile) + (aendern ? " changed" : ""));
            u.f().First();
            u.f().MoveBy(300);
            u.engine.SetGridRow(zeile);
            ASSERT_EQ(u.engine.GridRow(), zeile);
            const int64_t id = u.f().RowID();
            if (aendern)
                u.t.con()->exec(QStringLiteral(
                    "INSERT INTO QSOS(CALL,BAND,NAME) VALUES ('A',1,'x'),('ZZ',1,'x');"));
            u.engine.refresh_Position();
            EXPECT_EQ(u.f().RowID(), id);
            EXPECT_EQ(u.engine.GridRow(), zeile);
        }
    }
    // A reference that is not found leaves the record and its row.
    u.engine.SetGridRow(4);
    const int64_t id = u.f().RowID();
    u.engine.SetDataQuery(true, QString(), 99999, eBrowRefExakt);
    EXPECT_EQ(u.f().RowID(), id);
    EXPECT_EQ(u.engine.GridRow(), 4);
}

// 100 000 rows: the grid shows its first page before the rows are counted, and a sort switch
// keeps the record without counting the rows before it; the count and the record's number
// are taken off the grid's thread and come for the thumb afterwards.
TEST(DBGrid, OpeningAndSortSwitchPaintBeforeCounting)
{
    GridUmgebung u(100000);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    auto thumbNachEreignissen = [&] {
        browsetest::warteAufZaehlung(u.f());
        return u.bar.value();
    };
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    QAbstractItemModel *m = u.engine.Grid()->model();
    ASSERT_GT(m->rowCount(), 5);
    const QVector<int64_t> call = u.ref();
    u.engine.Grid()->grab();
    EXPECT_EQ(u.engine.GetCurrentDatRef(), call[0]);
    EXPECT_EQ(u.f().WertAnzeige(1, QStringLiteral("hrowID")).toLongLong(), call[1]);
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    EXPECT_EQ(thumbNachEreignissen(), 0);
    EXPECT_EQ(u.engine.FilterCount, 100000);
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    EXPECT_EQ(u.f().zaehler.nachher, 1);

    const int64_t id = call[70000];
    u.engine.SetDataQuery(false, QString(), int(id), eBrowRefExakt);
    EXPECT_EQ(thumbNachEreignissen(), int(std::nearbyint(70000 * 63.0 / 100000)));

    // Band order: only the rows around the record are read.
    const QVector<int64_t> band = u.t.reihenfolge(QStringLiteral("BAND,hrowID"));
    const int k = int(band.indexOf(id));
    u.f().zaehler = {};
    u.keyNr = 3;
    u.engine.SetDataQuery(false, QString(), int(id), eBrowRefExakt);
    EXPECT_EQ(u.f().IndexName, u.t.name() + QStringLiteral("_index2"));
    EXPECT_EQ(u.engine.GetCurrentDatRef(), id);
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    EXPECT_LE(u.f().zaehler.zeilen, 4 * u.f().RowsetSize);
    u.engine.Grid()->grab();
    const int aktiv = u.f().ActiveRecord();
    for (int r = 0; r < m->rowCount(); ++r)
        EXPECT_EQ(u.f().WertAnzeige(r, QStringLiteral("hrowID")).toLongLong(), band[k - aktiv + r]);
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    EXPECT_EQ(thumbNachEreignissen(), int(std::nearbyint(k * 63.0 / 100000)));
    EXPECT_EQ(u.f().zaehler.zaehlungen, 0);
    EXPECT_EQ(u.f().zaehler.nachher, 1); // the rank only: the count stayed
    EXPECT_EQ(u.f().RecNo(), k + 1);
    EXPECT_EQ(u.engine.FilterCount, 100000);
}

// The same query twice opens once; positioning by reference, by key and by mode.
TEST(DBGrid, QueriesOpenOnceAndPosition)
{
    GridUmgebung u(800);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    const QVector<int64_t> ref = u.ref();
    u.engine.SetDataQuery(false, QString(), ref[500], eBrowRefExakt);
    EXPECT_EQ(u.f().RecNo(), 501);
    const int zaehlungen = u.f().zaehler.zaehlungen;
    u.engine.SetDataQuery(false, QString(), ref[20], eBrowRefExakt);
    EXPECT_EQ(u.f().RecNo(), 21);
    // No reopening; near the start the rows before the record give its rank.
    EXPECT_EQ(u.f().zaehler.zaehlungen, zaehlungen);

    // Key text of two values; the current key does not move.
    u.engine.SetDataQuery(false, QStringLiteral("C000400||3"), 0, eBrowRefExakt);
    const QVector<int64_t> ab =
        u.t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"),
                        QStringLiteral("CALL > 'C000400' OR (CALL = 'C000400' AND BAND >= 3)"));
    EXPECT_EQ(u.f().RowID(), ab.first());
    u.f().MoveBy(2);
    const int recNo = u.f().RecNo();
    const QString key = u.f().Wert(QStringLiteral("CALL")) + QStringLiteral("||") +
                        u.f().Wert(QStringLiteral("BAND"));
    u.engine.SetDataQuery(false, key, 0, eBrowRefExakt);
    EXPECT_EQ(u.f().RecNo(), recNo);

    u.engine.SetDataQuery(false, QString(), 0, eBrowRefNone);
    EXPECT_EQ(u.f().RecNo(), recNo);
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefNaechste);
    EXPECT_EQ(u.f().RecNo(), 800);
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefExakt);
    EXPECT_EQ(u.f().RecNo(), 1);
    EXPECT_TRUE(u.meldungen.isEmpty());
}

// Headings become columns; a heading without a table column becomes a calculated field.
TEST(DBGrid, HeadingsGiveColumnsAndCalculatedFields)
{
    GridUmgebung u(30);
    u.spalten("Datum; Band ;QSL-Info;1.Feld", QStringLiteral("Band: BAND"));
    QAbstractItemModel *m = u.engine.Grid()->model();
    ASSERT_EQ(m->columnCount(), 4);
    const char *titel[] = {"Datum", "Band", "QSL-Info", "1.Feld"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m->headerData(i, Qt::Horizontal).toString(), QString::fromLatin1(titel[i]));
    EXPECT_EQ(u.panel.FDFelder, QStringLiteral("Band:BAND"));
    EXPECT_EQ(u.engine.FDAnzCalcFields, 4);
    EXPECT_EQ(u.engine.FDCalcFields, QStringLiteral(";Datum;QSL-Info;1.Feld;calcfieldunsichtbar"));
    const TDatenFenster &f = u.f();
    ASSERT_GE(f.FieldIndex(QStringLiteral("BAND")), 0);
    EXPECT_FALSE(f.Fields[f.FieldIndex(QStringLiteral("BAND"))].berechnet);
    EXPECT_EQ(f.Fields[f.FieldIndex(QStringLiteral("QSL-Info"))].Name, QStringLiteral("QSL_Info"));
    EXPECT_EQ(f.Fields[f.FieldIndex(QStringLiteral("1.Feld"))].Name, QStringLiteral("_1_Feld"));
    EXPECT_EQ(m->index(0, 1).data().toString(), u.f().Wert(QStringLiteral("BAND")));

    // The last column takes the rest of the width: the columns, their lines inside them, fill
    // the viewport exactly.
    const int client = u.engine.Grid()->viewport()->width();
    int summe = 0;
    for (int i = 0; i < 4; ++i)
        summe += u.engine.Grid()->columnWidth(i);
    EXPECT_EQ(summe, client);
}

// A heading that ends in ";" gives a blank column after the last titled one: the titled one
// fills the grid, the blank one shows nowhere.
TEST(DBGrid, TheLastTitledColumnFillsTheGrid)
{
    GridUmgebung u(30);
    u.spalten("Datum; Band ;QSL-Info;", QStringLiteral("Band: BAND"));
    QTableView *g = u.engine.Grid();
    ASSERT_EQ(g->model()->columnCount(), 4);
    EXPECT_TRUE(g->isColumnHidden(3));
    int summe = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(g->isColumnHidden(i)) << i;
        summe += g->columnWidth(i);
    }
    EXPECT_EQ(summe, g->viewport()->width());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
}

// A press on a title sorts by the column's key, unless it is near a column border.
TEST(DBGrid, TitleClickSortsUnlessOnABorder)
{
    GridUmgebung u(20);
    int sortiert = -1;
    u.panel.GetCol2KeyVis = [](int col) { return col == 1 ? 7 : -1; };
    u.panel.ResetBrow = [&](int i) { sortiert = i; };
    u.spalten("Datum;Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    TqvMouseDBGrid *g = u.engine.Grid();
    const int x0 = g->viewport()->geometry().left();
    const int grenze = x0 + g->horizontalHeader()->sectionViewportPosition(1);
    const int y = g->horizontalHeader()->geometry().center().y();
    struct Fall
    {
        int x, erwartet;
    };
    const Fall faelle[] = {{grenze + 3, -1}, {grenze - 3, -1}, {grenze + 10, 7}, {x0 + 10, -1}};
    for (const Fall &c : faelle) {
        sortiert = -1;
        u.engine.BrowGridMouseDown(mbLeft, 0, c.x, y);
        EXPECT_EQ(sortiert, c.erwartet) << c.x - grenze;
    }
    EXPECT_EQ(u.panel.sortlistitemindexmanuell, 7);

    // A press on a data row makes its record current.
    const int r3 = g->viewport()->geometry().top() + g->rowViewportPosition(2) + 3;
    u.engine.BrowGridMouseDown(mbLeft, 0, x0 + 20, r3);
    EXPECT_EQ(u.engine.GridRow(), 3);
    EXPECT_EQ(u.f().RecNo(), 3);

    // The same point twice: nothing changes, not even the cursor.
    u.engine.BrowGridMouseMove(0, grenze + 10, y);
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor);
    g->setCursor(Qt::WaitCursor);
    u.engine.BrowGridMouseMove(0, grenze + 10, y);
    EXPECT_EQ(g->cursor().shape(), Qt::WaitCursor);
}

TEST(DBGrid, KeyCommands)
{
    GridUmgebung u(200);
    u.spalten("Call;Band", QStringLiteral("Call:CALL;Band:BAND"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    QStringList log;
    u.panel.SuchfeldLeeren = [&] { log << QStringLiteral("leeren"); };
    u.panel.ProcessPostCommand = [&] {
        log << QStringLiteral("ppc");
        return true;
    };
    u.panel.internselect_LoescheAlleMarker = [&] { log << QStringLiteral("loeschen"); };
    u.panel.AddSelectRow_Current = [&](int m) { log << QStringLiteral("mark%1").arg(m); };
    u.panel.iLoeschen_Datensatz = [&] { log << QStringLiteral("del"); };
    u.panel.internselect = eInternSelectIntern;

    struct Fall
    {
        uint16_t bs, bk;
        bool antwort;
        int recNo;
        const char *log;
    };
    const Fall faelle[] = {
        {BSCtrl, VK_END_, true, 200, "loeschen,leeren"},
        {BSCtrl, VK_HOME_, true, 1, "loeschen,leeren"},
        {BSKeine, VK_DOWN_, true, 2, "loeschen,mark3,leeren"},
        {BSShift, VK_DOWN_, true, 3, "mark3,leeren"},
        {BSKeine, VK_DELETE_, true, 3, "ppc"},
        {BSShift, 65, false, 3, "ppc"},
    };
    for (const Fall &c : faelle) {
        log.clear();
        EXPECT_EQ(u.engine.iProcessPostCommand(c.bs, c.bk, false), c.antwort) << c.bk;
        EXPECT_EQ(u.f().RecNo(), c.recNo) << c.bk;
        EXPECT_EQ(log.join(QLatin1Char(',')), QString::fromLatin1(c.log)) << c.bk;
    }
    u.panel.GridHatFokus = [] { return true; };
    log.clear();
    EXPECT_TRUE(u.engine.iProcessPostCommand(BSKeine, VK_DELETE_, false));
    EXPECT_EQ(log.join(QLatin1Char(',')), QStringLiteral("del,leeren"));
    EXPECT_EQ(u.panel.brLastComm, 0);
    u.engine.iProcessPostCommand(BSKeine, VK_RETURN_, false);
    EXPECT_EQ(u.panel.brLastComm, brLastCommEnter);
}

// The registry switches give the static cursor for the named tables only when set to "1".
TEST(DBGrid, StaticCursorSwitches)
{
    const QString key = QStringLiteral("Software\\Brisko\\Qardisto\\6");
    struct Fall
    {
        const char *tabelle, *wert, *inhalt;
        bool statisch;
    };
    const Fall faelle[] = {
        {"lb60abc", "ldwLog", "1", true},        {"lb60abc", "ldwLog", "0", false},
        {"VEMPQSLM", "ldwQSLM", "1", true},      {"QD00X", "ldwEigLogs", "1", true},
        {"PRINTEDX", "ldwGedruckt", "1", false}, {"QSOS", "ldwLog", "1", false},
    };
    for (const Fall &c : faelle) {
        oStrings().SchreibeRegistryString(key, QString::fromLatin1(c.wert),
                                          QString::fromLatin1(c.inhalt), 0);
        GridUmgebung u(0, QString::fromLatin1(c.tabelle));
        EXPECT_EQ(u.f().Cursor == TFensterCursor::ckStatic, c.statisch) << c.tabelle;
        EXPECT_EQ(u.f().SortOptions, soNoCase | soNoSymbols);
        oStrings().SchreibeRegistryString(key, QString::fromLatin1(c.wert), QStringLiteral("0"), 0);
    }
}

// The row under the mouse is drawn hovered, not the one below it.
TEST(DBGrid, TheRowUnderTheMouseIsDrawnHovered)
{
    GridUmgebung u(300);
    u.spalten("Call;Band;Name", QStringLiteral("Call:CALL;Band:BAND;Name:NAME"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    TqvMouseDBGrid *g = u.engine.Grid();
    const QPoint vp = g->viewport()->mapTo(g, QPoint(0, 0));
    auto zelle = [&](int row) { return g->visualRect(g->model()->index(row, 1)); };
    // Shown rows 2, 4 and 6 have the same row colour; the first is the current one.
    const QRect r = zelle(2);
    u.engine.BrowGridMouseMove(0, vp.x() + r.center().x(), vp.y() + r.center().y());
    const QImage bild = g->grab().toImage();
    auto farbe = [&](int row) {
        return bild.pixelColor(vp + QPoint(zelle(row).center().x(), zelle(row).top() + 1));
    };
    EXPECT_NE(farbe(2), farbe(4));
    EXPECT_EQ(farbe(4), farbe(6));
}

// Calculated fields read the row id of the row they are computed for, not the current row's.
TEST(DBGrid, CalculatedFieldsSeeTheRowIdOfTheirOwnRow)
{
    GridUmgebung u(300);
    QStringList falsch;
    int berechnet = 0;
    u.panel.OnCalcFields = [&](TDatenFenster &ds) {
        if (u.panel.sperrecalcfields)
            return;
        ++berechnet;
        const QString eigene = ds.Wert(QStringLiteral("hrowID"));
        if (QString::number(ds.RowID()) != eigene)
            falsch << QString::number(ds.RowID()) + QStringLiteral(" statt ") + eigene;
        ds.SetzeWert(QStringLiteral("Info"), QString::number(ds.RowID()));
    };
    u.spalten("Call;Info", QStringLiteral("Call:CALL"));
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    u.engine.Grid()->grab();
    EXPECT_GT(berechnet, 2);
    EXPECT_TRUE(falsch.isEmpty()) << falsch.join(QStringLiteral(", ")).toStdString();
    QAbstractItemModel *m = u.engine.Grid()->model();
    QSet<QString> infos;
    for (int r = 0; r < m->rowCount(); ++r)
        infos << m->index(r, 1).data().toString();
    EXPECT_EQ(infos.size(), m->rowCount());
}

// The grid drawn offscreen; with QD_RENDER_DIR set the picture is kept there.
TEST(DBGrid, RendersRows)
{
    GridUmgebung u(300);
    u.panel.OnCalcFields = [&](TDatenFenster &ds) {
        if (!u.panel.sperrecalcfields)
            ds.SetzeWert(QStringLiteral("Info"),
                         QStringLiteral("Band ") + ds.Wert(QStringLiteral("BAND")));
    };
    u.panel.OnBrowColWidthsEx = [](int col, const QString &) {
        const int breiten[] = {90, 50, 110, 0};
        return breiten[col - 1];
    };
    u.spalten("Call;Band;Name;Info", QStringLiteral("Call:CALL;Band:BAND;Name:NAME"));
    EXPECT_EQ(u.engine.Grid()->columnWidth(0), 90);
    EXPECT_EQ(u.engine.Grid()->columnWidth(2), 110);
    u.engine.SetDataQuery(false, QString(), 0, eBrowRefErste);
    u.engine.PageDown();
    u.engine.LineDown();
    const QImage bild = u.untergrund.grab().toImage();
    // The rows fill the grid: the first at the top, the last wholly inside.
    TqvMouseDBGrid *g = u.engine.Grid();
    EXPECT_EQ(g->rowAt(1), 0);
    const int letzte = u.f().ShownRows() - 1;
    EXPECT_LE(g->rowViewportPosition(letzte) + g->rowHeight(letzte), g->viewport()->height());
    EXPECT_LT(g->viewport()->height() - g->rowViewportPosition(letzte) - g->rowHeight(letzte),
              g->rowHeight(letzte));
    EXPECT_FALSE(bild.isNull());
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
        bild.save(
            QDir(qEnvironmentVariable("QD_RENDER_DIR")).filePath(QStringLiteral("dbgrid.png")));
    const QAbstractItemModel *m = u.engine.Grid()->model();
    EXPECT_EQ(m->headerData(u.f().ActiveRecord(), Qt::Vertical).toString(),
              QStringLiteral("\u25B6"));
    EXPECT_EQ(m->index(u.f().ActiveRecord(), 3).data().toString(),
              QStringLiteral("Band ") + u.f().Wert(QStringLiteral("BAND")));
}

} // namespace

} // namespace dbgrid_test
