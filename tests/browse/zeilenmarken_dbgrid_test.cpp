// Row marks while the DB grid serves: the grid's own selection is the mark set.
#include "ui/qvForm.h"
#include "browse/DBGrid.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "dbfenster_tabelle.h"
#include "fakebrowser.h"
#include "testengines.h"
#include "ui/qvKleinControls.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace zeilenmarken_dbgrid_test {

using namespace browsetest;

namespace {

// The DB grid as the panel's engine over an SQLite table of 20 rows.
class MarkenDBGrid : public BrowEngine
{
public:
    // The members below are built in declaration order before this body runs, so the panel exists
    // when ctrl is constructed from it. The body lends the panel raw pointers to the driver,
    // browser and scroll bar; this object keeps owning them.
    explicit MarkenDBGrid(TqvBrow &b) : BrowEngine(b)
    {
        t.fuelle(20);
        panel.Treiber = t.treiber.get();
        panel.PBrowser = &browser;
        panel.VertScrollBar = &bar;
        panel.GetCurrentKeyNr = [] { return 1; };
    }
    // The base widget is handed to the panel before ctrl.InitBrow runs, and DBControl is taken
    // from ctrl afterwards.
    void InitBrow() override
    {
        panel.GridUntergrund = owner.GridUntergrund;
        ctrl.InitBrow();
        DBControl = ctrl.Grid();
    }
    int GetCurrentRec() override { return ctrl.GetCurrentRec(); }
    int32_t GetCurrentDatRef() override { return ctrl.GetCurrentDatRef(); }
    void GridMouseToCell(int x, int y, int &acol, int &arow) override
    {
        ctrl.MouseToCell(x, y, acol, arow);
    }
    TqvBrowDBGridCtrl *DBGrid() override { return &ctrl; }

    FensterTabelle t;
    FakeTreiber kb{QStringList{}};
    TKBrowser browser{kb, 1, 20, 1, QString(), QString(), false};
    TDBGridPanel panel;
    QScrollBar bar{Qt::Vertical};
    TqvBrowDBGridCtrl ctrl{panel};
};

struct GridListe
{
    // Not owned: the factory below stores the engine here while handing its ownership to the
    // TqvBrow that asked for it.
    MarkenDBGrid *e = nullptr;
    // Has to stay declared before form and be installed before the constructor creates the
    // TqvBrow, because that is when the engine is requested. The lambda captures this, so a
    // GridListe must stay at its address while the factory is installed.
    qdbase::Seam<std::unique_ptr<BrowEngine>(TqvBrow &)>::Scoped fabrik{
        TqvBrow::DBGridFabrik().scoped([this](TqvBrow &b) -> std::unique_ptr<BrowEngine> {
            auto m = std::make_unique<MarkenDBGrid>(b);
            e = m.get();
            return m;
        })};
    TqvForm form;
    TqvBrow *brow = nullptr;
    TestTabelle tab{eTreiberSQLite};

    GridListe()
    {
        form.resize(640, 560);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 640, 560);
        brow->internselect = eInternSelectIntern;
        // e is set by now, because the factory ran while the TqvBrow was constructed. tab borrows
        // the engine's SQLite driver, so looking up a mark reads the very table the grid shows.
        tab.tr.SqLiteTreiber = e->t.treiber.get();
        brow->dbFeld = &tab;
        e->ctrl.Grid()->setGeometry(0, 0, 600, 500);
        form.show();
        e->ctrl.InitDataSource(false);
        e->ctrl.SetHeaderFooterPrim("Call;Band", QByteArray(), 1, TCol2key{}, TbrFormat{},
                                    QStringLiteral("CALL BAND"), false, true);
        f().First();
    }
    TDatenFenster &f() { return *e->ctrl.GetDataSet(); }
    // hrowIDs of the rows in the grid's order.
    QVector<int64_t> ids() const { return e->t.reihenfolge(QStringLiteral("hrowID")); }
    // Reads the marks as a caller would: step to the next mark, load its record into tab, take the
    // reference. The walk moves the current row, so a test must not rely on the earlier position
    // afterwards.
    QVector<int32_t> marken()
    {
        QVector<int32_t> v;
        for (bool ok = brow->internselect_erste(); ok; ok = brow->internselect_naechste())
            if (brow->internselect_getDBFeld())
                v << tab.getWorkRefNr();
        return v;
    }
};

TEST(MarkenDBGrid, TheGridSelectionIsTheMarkSet)
{
    GridListe l;
    ASSERT_EQ(l.brow->getBrowTyp(), eBrowTypDBGrid);
    TqvBrowSelect &s = *l.brow->Browinternselect;
    EXPECT_FALSE(s.erste());
    s.markiere_Current(0, 1);
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 1);
    EXPECT_FALSE(l.brow->internselect_markiert()); // one selected row is no selection
    l.f().MoveBy(2);
    s.markiere_Current(0, 1);
    // Two steps of two rows lead from id[0] over id[2] to id[4], which is why exactly these three
    // are expected below.
    l.f().MoveBy(2);
    s.markiere_Current(0, 2); // toggles on
    const QVector<int64_t> id = l.ids();
    EXPECT_TRUE(l.brow->internselect_markiert());
    EXPECT_EQ(l.marken(), QVector<int32_t>({int32_t(id[0]), int32_t(id[2]), int32_t(id[4])}));
    EXPECT_TRUE(l.brow->internselect_istmarkiert_FindRef(int32_t(id[2])));
    EXPECT_FALSE(l.brow->internselect_istmarkiert_FindRef(int32_t(id[3])));
    s.markiere_Current(0, 2); // the current row, id[3] after the look-up, toggles on
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 4);
    l.brow->internselect_LoescheAlleMarker();
    EXPECT_TRUE(l.e->ctrl.SelectedRows.isEmpty());
    EXPECT_EQ(s.internselect_zaehler, -1);
}

// Grid row r stands for id[r - 1] here: a click on row 2 and a Shift click on row 5 give id[1] to
// id[4], four marks.
TEST(MarkenDBGrid, ShiftClickSelectsFromTheAnchorRow)
{
    GridListe l;
    TqvBrowSelect &s = *l.brow->Browinternselect;
    s.MarkiereAktuelleZeile(2, 1, Qt::LeftButton, Qt::NoModifier);
    s.MarkiereAktuelleZeile(5, 1, Qt::LeftButton, Qt::ShiftModifier);
    const QVector<int64_t> id = l.ids();
    QVector<int32_t> m = l.marken();
    std::sort(m.begin(), m.end());
    EXPECT_EQ(m,
              QVector<int32_t>({int32_t(id[1]), int32_t(id[2]), int32_t(id[3]), int32_t(id[4])}));
    // Ctrl does nothing in the in-memory mode of a DB engine.
    s.MarkiereAktuelleZeile(8, 1, Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 4);
}

} // namespace

} // namespace zeilenmarken_dbgrid_test
