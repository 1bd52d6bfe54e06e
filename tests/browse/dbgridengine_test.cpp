// A browse panel over a real SQLite table served by the DB grid engine: opening, paging, the
// record number and scroll bar, a click on a column title, positioning by hrowID, the grid's
// keys, calculated fields and the painted rows.
#include "ui/qvForm.h"
#include "browse/BrowserVx4.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowDBGridEngine.h"
#include "browse/qvBrowSelect.h"
#include "data/dbbase.h"
#include "dbfenster_tabelle.h"
#include "platform/registry.h"
#include "ui/LayoutBasis.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace dbgridengine_test {

using namespace browsetest;

namespace {

// A table object of the table layer over the test table's driver.
class SqlTabelle : public TdbBase
{
public:
    explicit SqlTabelle(TSqLiteDriver *d) : TdbBase(eTreiberSQLite) { tr.SqLiteTreiber = d; }
    TdbTreiber tr;
    TdbTreiber *getDB() override { return &tr; }
};

// A list screen of 200 QSOs: sort choices Call (key 2) and Band (key 3), columns Call, Band,
// Name and the calculated Info.
struct Liste
{
    FensterTabelle t;
    SqlTabelle tab{nullptr};
    TqvForm form;
    TqvBrow *brow = nullptr;
    int rechnungen = 0;

    Liste()
    {
        t.fuelle(200);
        tab.tr.SqLiteTreiber = t.treiber.get();
        form.resize(700, 460);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 700, 460);
        TqvBrow &b = *brow;
        b.OnInitSortList = [&b] {
            b.Sortlistitemsclear();
            b.SortlistItemsadd(QStringLiteral("Call"));
            b.SortlistItemsadd(QStringLiteral("Band"));
        };
        b.OnSortList2Key = [](int i, TBrowKeyStr &, TBrowKeyStr &) { return i == 1 ? 3 : 2; };
        b.OnSetHeaderFooter = [&b] {
            TCol2key c;
            c.set(1, 2);
            c.set(2, 3);
            b.SetHeaderFooter(QStringLiteral("Call;Band;Name;Info"), QString(), c, TbrFormat{},
                              QStringLiteral("Call:CALL;Band:BAND;Name:NAME"));
        };
        b.OnCalcFields = [this](TDatenFenster &ds) {
            if (brow->sperrecalcfields)
                return;
            ++rechnungen;
            ds.SetzeWert(QStringLiteral("Info"),
                         QStringLiteral("Band ") + ds.Wert(QStringLiteral("BAND")));
        };
        form.show();
    }

    bool init(int browID = 0)
    {
        return brow->InitBrowser({.BrowID = browID,
                                  .Tabelle = &tab,
                                  .StKey = 2,
                                  .MitSuche = true,
                                  .SkalForm = &form,
                                  .MitMax = true,
                                  .MitHochrunter = true});
    }
    TqvBrowDBGridEngine &engine() const
    {
        return *dynamic_cast<TqvBrowDBGridEngine *>(brow->BrowDBGridCtrl.get());
    }
    TDatenFenster &f() const { return *brow->GetDataSet(); }
    TqvMouseDBGrid &grid() const { return *engine().Ctrl().Grid(); }
    QVector<int64_t> ordnung(const char *o) const { return t.reihenfolge(QString::fromLatin1(o)); }
    // The thumb once the events after a repositioning have run (the count and the rank may
    // wait until the rows are painted).
    int thumb() const
    {
        browsetest::warteAufZaehlung(f());
        return brow->VertScrollBar->value();
    }
    // The scroll bar position of the current record (the string grid, which is told of every
    // repositioning too, may have given the bar its own scale).
    int balken() const
    {
        const int max = brow->VertScrollBar->maximum();
        return int(std::nearbyint(double(f().RecNo() - 1) * max / f().RecordCount()));
    }
    void taste(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, key, m);
        QCoreApplication::sendEvent(&grid(), &e);
    }
};

TEST(DBGridEngine, PanelListsTheTableThroughTheDBGrid)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    ASSERT_EQ(b.getBrowTyp(), eBrowTypDBGrid);
    ASSERT_EQ(b.serving(), b.BrowDBGridCtrl.get());
    EXPECT_EQ(b.GetDBControl(), &l.grid());
    EXPECT_FALSE(l.grid().isHidden());

    // Opened in the order of key 2 with the list's columns; Info is calculated per row.
    EXPECT_TRUE(l.f().Active());
    EXPECT_EQ(l.f().IndexName, l.t.name() + QStringLiteral("_index1"));
    EXPECT_EQ(l.f().RecordCount(), 200);
    const QAbstractItemModel *m = l.grid().model();
    ASSERT_EQ(m->columnCount(), 4);
    QStringList titel;
    for (int i = 0; i < 4; ++i)
        titel << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titel, (QStringList{"Call", "Band", "Name", "Info"}));
    const QVector<int64_t> call = l.ordnung("CALL,BAND,hrowID");
    EXPECT_EQ(l.f().RecNo(), 1);
    EXPECT_EQ(b.GetCurrentDatRef(), call[0]);
    int ref = 0;
    EXPECT_TRUE(b.GetRef(ref));
    EXPECT_EQ(ref, call[0]);
    EXPECT_EQ(m->index(l.f().ActiveRecord(), 3).data().toString(),
              QStringLiteral("Band ") + l.f().Wert(QStringLiteral("BAND")));

    // Paging through the panel keeps the record number and the scroll bar right.
    const int seite = l.f().ShownRows();
    ASSERT_GT(seite, 3);
    b.PageDown();
    b.PageDown();
    const int nr = l.f().RecNo();
    EXPECT_GT(nr, 1);
    EXPECT_EQ(b.GetCurrentDatRef(), call[nr - 1]);
    EXPECT_EQ(l.thumb(), l.balken());
    b.PageUp();
    EXPECT_LT(l.f().RecNo(), nr);
    EXPECT_EQ(b.GetCurrentDatRef(), call[l.f().RecNo() - 1]);
    b.LastPage();
    EXPECT_EQ(l.f().RecNo(), 200);
    EXPECT_EQ(b.GetCurrentDatRef(), call.last());
    EXPECT_EQ(l.thumb(), b.VertScrollBar->maximum());
    b.FirstPage();
    EXPECT_EQ(b.GetCurrentDatRef(), call[0]);
}

// Right after the opening, before any event has run, the grid shows the rows that fit on the
// record's row with the list's column widths; the count is started once, and the scroll bar
// takes it when it comes.
TEST(DBGridEngine, OpeningShowsTheFirstPageAndCountsOnce)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvMouseDBGrid &g = l.grid();
    const QAbstractItemModel *m = g.model();
    const int h = g.DefaultRowHeight();
    ASSERT_GT(h, 0);
    const int passen = g.viewport()->height() / h;
    ASSERT_GT(passen, 5);
    EXPECT_EQ(m->rowCount(), passen);
    EXPECT_EQ(l.f().ShownRows(), passen);
    const QVector<int64_t> call = l.ordnung("CALL,BAND,hrowID");
    for (int r = 0; r < m->rowCount(); ++r)
        EXPECT_EQ(l.f().WertAnzeige(r, QStringLiteral("hrowID")).toLongLong(), call[r]) << r;
    EXPECT_EQ(g.currentIndex().row(), l.f().ActiveRecord());
    EXPECT_EQ(l.f().ActiveRecord(), 0);
    EXPECT_EQ(l.brow->GetCurrentDatRef(), call[0]);
    // Each column shows its whole title; the last one takes the rest.
    QHeaderView *kopf = g.horizontalHeader();
    ASSERT_EQ(kopf->count(), 4);
    EXPECT_NE(g.columnWidth(0), kopf->defaultSectionSize());
    for (int c = 0; c < 3; ++c) {
        const QString titel = m->headerData(c, Qt::Horizontal).toString().trimmed();
        EXPECT_GE(g.columnWidth(c), kopf->fontMetrics().horizontalAdvance(titel) + 8) << c;
        EXPECT_LT(g.columnWidth(c), 3 * (kopf->fontMetrics().horizontalAdvance(titel) + 8)) << c;
    }
    EXPECT_GT(g.columnWidth(3), 3 * g.columnWidth(0));
    EXPECT_EQ(l.f().zaehler.zaehlungen, 0);
    EXPECT_EQ(l.f().zaehler.gestartet, 1);

    EXPECT_EQ(l.thumb(), 0);
    EXPECT_EQ(l.engine().Ctrl().FilterCount, 200);
    EXPECT_EQ(l.f().zaehler.gestartet, 1);
    EXPECT_EQ(l.f().zaehler.zaehlungen, 0);
    l.brow->LastPage();
    EXPECT_EQ(l.thumb(), l.brow->VertScrollBar->maximum());
}

TEST(DBGridEngine, TitleClickSortsByTheColumnsKeyAndKeepsTheRecord)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    b.PageDown();
    const int32_t vorher = b.GetCurrentDatRef();
    ASSERT_GT(vorher, 0);

    QHeaderView *kopf = l.grid().horizontalHeader();
    const QPoint p(kopf->sectionViewportPosition(1) + kopf->sectionSize(1) / 2, kopf->height() / 2);
    QMouseEvent druck(QEvent::MouseButtonPress, p, kopf->viewport()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(kopf->viewport(), &druck);

    EXPECT_EQ(b.GetCurrentKeyNr(), 3);
    EXPECT_EQ(b.SortlistItemIndex(), 1);
    EXPECT_EQ(b.sortlistitemindexmanuell, 1);
    EXPECT_EQ(l.f().IndexName, l.t.name() + QStringLiteral("_index2"));
    EXPECT_EQ(b.GetCurrentDatRef(), vorher);
    const QVector<int64_t> band = l.ordnung("BAND,hrowID");
    EXPECT_EQ(band[l.f().RecNo() - 1], vorher);
    EXPECT_EQ(l.thumb(), l.balken());
}

TEST(DBGridEngine, PositionsOnAReferenceAndMovesByTheGridsKeys)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    const QVector<int64_t> call = l.ordnung("CALL,BAND,hrowID");

    // By hrowID, as the list screens reposition after an edit.
    b.SetAndUpdateBrowserEx(QString(), int32_t(call[150]), eBrowRefExakt, false);
    EXPECT_EQ(b.GetCurrentDatRef(), call[150]);
    EXPECT_EQ(l.f().RecNo(), 151);
    EXPECT_EQ(l.thumb(), l.balken());
    // A reference that is gone: the next query's mode takes the last record.
    b.SetRefMode(eBrowRefLetzte);
    b.SetAndUpdateBrowserEx(QString(), 99999, eBrowRefExakt, false);
    EXPECT_EQ(l.f().RecNo(), 200);

    // Keys pressed in the grid go through the panel's key handling.
    b.FirstPage();
    l.taste(Qt::Key_Down);
    l.taste(Qt::Key_Down);
    EXPECT_EQ(b.GetCurrentDatRef(), call[2]);
    l.taste(Qt::Key_Up);
    EXPECT_EQ(b.GetCurrentDatRef(), call[1]);
    b.eSuchFeld->setText(QStringLiteral("C0001"));
    l.taste(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(b.GetCurrentDatRef(), call.last());
    EXPECT_TRUE(b.eSuchFeld->text().isEmpty());
    EXPECT_FALSE(b.Suchfelddontchange);
    l.taste(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(l.f().RecNo(), 1);
}

// A search text positions the grid by the key without counting at the data window; the thumb
// follows once the queued events ran.
TEST(DBGridEngine, SearchPositionsByKeyWithoutCounting)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    for (const char *such : {"C000150", "C000020", "C000199"}) {
        SCOPED_TRACE(such);
        const QVector<int64_t> ab = l.t.reihenfolge(QStringLiteral("CALL,BAND,hrowID"),
                                                    QStringLiteral("CALL >= '%1'").arg(such));
        ASSERT_FALSE(ab.isEmpty());
        l.f().zaehler = {};
        b.SetAndUpdateBrowserEx(QString::fromLatin1(such), 0, eBrowRefExakt, false);
        EXPECT_EQ(b.GetCurrentDatRef(), ab.first());
        EXPECT_EQ(l.f().zaehler.zaehlungen, 0);
        EXPECT_EQ(l.thumb(), l.balken());
        EXPECT_EQ(l.f().RecNo(), 200 - ab.size() + 1);
    }
}

TEST(DBGridEngine, ThumbJumpCalculatesOnlyTheShownRows)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    l.rechnungen = 0;
    int pos = 40;
    b.BrowDBGridCtrl->OnScroll(Qt::Vertical, scTrack, pos);
    EXPECT_FALSE(b.sperrecalcfields);
    // Painted: the shown rows are calculated, none of the rows jumped over.
    l.grid().grab();
    EXPECT_GT(l.rechnungen, 0);
    EXPECT_LE(l.rechnungen, l.f().ShownRows());
    EXPECT_EQ(b.GetDataSet()->Wert(QStringLiteral("Info")),
              QStringLiteral("Band ") + l.f().Wert(QStringLiteral("BAND")));
    EXPECT_EQ(l.f().RecNo(), 1 + int(std::nearbyint(40.0 * 200 / b.VertScrollBar->maximum())));
    EXPECT_EQ(l.thumb(), l.balken());
}

// Mouse moves and presses on the grid reach the engine, which hands its findings to the panel.
TEST(DBGridEngine, MouseOnTheGridReachesThePanel)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    QWidget *vp = l.grid().viewport();
    auto maus = [](QWidget *w, QEvent::Type t, QPoint p, Qt::MouseButton knopf) {
        QMouseEvent e(t, p, w->mapToGlobal(p), knopf, knopf, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    const QRect z = l.grid().visualRect(l.grid().model()->index(3, 1));
    maus(vp, QEvent::MouseMove, z.center(), Qt::NoButton);
    // Grid rows count the titles.
    EXPECT_EQ(b.HintLastRowCol.Row, 4);
    EXPECT_EQ(b.HintLastRowCol.Col, 1);
    EXPECT_EQ(l.grid().MouseRow, 4);

    QHeaderView *kopf = l.grid().horizontalHeader();
    auto titel = [&](int col) {
        return QPoint(kopf->sectionViewportPosition(col) + kopf->sectionSize(col) / 2,
                      kopf->height() / 2);
    };
    maus(kopf->viewport(), QEvent::MouseMove, titel(1), Qt::NoButton);
    EXPECT_EQ(l.grid().cursor().shape(), Qt::PointingHandCursor);
    maus(kopf->viewport(), QEvent::MouseMove, titel(2), Qt::NoButton);
    EXPECT_EQ(l.grid().cursor().shape(), Qt::ArrowCursor);

    // A press on a data row makes it current.
    maus(vp, QEvent::MouseButtonPress, z.center(), Qt::LeftButton);
    EXPECT_EQ(l.f().RecNo(), 4);
    EXPECT_EQ(b.GetCurrentDatRef(), l.ordnung("CALL,BAND,hrowID")[3]);
}

// The grid's keys reach the panel's row marks: a move marks the row it lands on, shifted moves
// add rows, a plain move starts again.
TEST(DBGridEngine, GridKeysMarkRowsThroughThePanel)
{
    Liste l;
    l.brow->internselect = eInternSelectIntern;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    l.grid().setFocus();
    const QVector<int64_t> call = l.ordnung("CALL,BAND,hrowID");
    l.taste(Qt::Key_Down);
    EXPECT_EQ(b.internselect_anzmarkiert(), 1);
    l.taste(Qt::Key_Down, Qt::ShiftModifier);
    l.taste(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(b.internselect_anzmarkiert(), 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(b.internselect_istmarkiert_FindRef(int32_t(call[i]))) << i;
    EXPECT_FALSE(b.internselect_istmarkiert_FindRef(int32_t(call[0])));
    // (The look-ups above position the table on the rows they ask for.)
    l.taste(Qt::Key_Down);
    EXPECT_EQ(b.internselect_anzmarkiert(), 1);
    const int64_t jetzt = b.GetCurrentDatRef();
    EXPECT_TRUE(b.internselect_istmarkiert_FindRef(int32_t(jetzt)));
    EXPECT_FALSE(b.internselect_istmarkiert_FindRef(int32_t(call[2])));
}

// The list screen's after-scroll handler runs on the grid's moves, not while the panel blocks it;
// a new scale re-applies the column widths.
TEST(DBGridEngine, AfterScrollHandlerAndScale)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    int laeufe = 0;
    b.SetAfterScroll([&] { ++laeufe; });
    b.PageDown();
    EXPECT_GT(laeufe, 0);
    const int vorher = laeufe;
    b.sperreafterscroll = true;
    l.f().MoveBy(1);
    EXPECT_EQ(laeufe, vorher);
    b.sperreafterscroll = false;
    l.f().MoveBy(1);
    EXPECT_GT(laeufe, vorher);

    // A remembered width of column 0 under key 2 grows with the scale.
    b.RegArr.Spalten[2][0] = 100;
    b.ScaleBrow(1.0);
    const int breit = l.grid().columnWidth(0);
    b.ScaleBrow(2.0);
    EXPECT_EQ(l.grid().columnWidth(0), 2 * breit);
}

// A list with a number remembers, when it closes, its key and the column widths the user gave
// the table layout under that key; the next opening shows them again.
TEST(DBGridEngine, ClosingRemembersTheColumnWidthsForTheNextOpening)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    qdplatform::Registry::setStoreFiles(dir.filePath("user.ini"), dir.filePath("system.ini"));
    int call = 0, band = 0;
    {
        Liste l;
        ASSERT_TRUE(l.init(77));
        call = l.grid().columnWidth(0) + 40;
        band = l.grid().columnWidth(1) + 25;
        l.grid().setColumnWidth(0, call);
        l.grid().setColumnWidth(1, band);
    }
    TRegArr r;
    ASSERT_TRUE(lese_aus_registry(77, r, 1920));
    EXPECT_EQ(r.aktKey, 2);
    EXPECT_EQ(r.aktAnsicht, uint8_t(ebrLayoutLang));
    EXPECT_EQ(r.breite(2, 0), call);
    EXPECT_EQ(r.breite(2, 1), band);
    EXPECT_EQ(r.breite(3, 0), 0);
    {
        Liste l;
        ASSERT_TRUE(l.init(77));
        EXPECT_EQ(l.grid().columnWidth(0), call);
        EXPECT_EQ(l.grid().columnWidth(1), band);
    }
    // A list without a number writes nothing.
    {
        Liste l;
        ASSERT_TRUE(l.init());
    }
    EXPECT_FALSE(qdplatform::Registry::read(qdplatform::Registry::QardistoKey, "Liste0"));
    qdplatform::Registry::setStoreFiles({}, {});
}

// A list screen's cell drawing handler takes over the DB grid's cells; unset, the engine draws.
TEST(DBGridEngine, ListScreenDrawsTheCellsThroughItsHandler)
{
    Liste l;
    ASSERT_TRUE(l.init());
    QSet<QPair<int, int>> gezeichnet;
    l.brow->GridsetOnDrawColumnCell(
        [&](QPainter &p, const QRect &r, int col, int row, TGridDrawState) {
            gezeichnet.insert({row, col});
            p.fillRect(r, Qt::red);
        });
    QImage bild = l.grid().viewport()->grab().toImage();
    EXPECT_TRUE(gezeichnet.contains({0, 0}));
    EXPECT_TRUE(gezeichnet.contains({1, 3}));
    const QRect z = l.grid().visualRect(l.grid().model()->index(1, 1));
    EXPECT_EQ(bild.pixelColor(z.center()), QColor(Qt::red));

    l.brow->GridsetOnDrawColumnCell(nullptr);
    gezeichnet.clear();
    bild = l.grid().viewport()->grab().toImage();
    EXPECT_TRUE(gezeichnet.isEmpty());
    EXPECT_NE(bild.pixelColor(z.center()), QColor(Qt::red));
}

// The panel drawn offscreen; with QD_RENDER_DIR set the picture is kept there.
// A cell painted on a painter leaves its pen, brush, font and clip as they were, with and
// without a clip of the painter's own, and paints the cell's text in the row colours.
TEST(DBGridEngine, CellPaintingLeavesThePainterAsItFoundIt)
{
    Liste l;
    ASSERT_TRUE(l.init());
    QImage bild(300, 60, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    QPainter p(&bild);
    const QPen stift(Qt::green, 3);
    const QBrush pinsel(Qt::yellow);
    const QFont schrift(QStringLiteral("Liberation Serif"), 17);
    p.setPen(stift);
    p.setBrush(pinsel);
    p.setFont(schrift);
    for (const bool clip : {false, true}) {
        if (clip)
            p.setClipRect(QRect(0, 0, 250, 50));
        const QRegion vorher = p.clipRegion();
        for (const int zeile : {0, 1}) {
            const QRect zelle(10, 5 + 25 * zeile, 120, 20);
            l.engine().Ctrl().BrowGridOnDrawColumnCell(p, zelle, 0, zeile,
                                                       zeile == 0 ? gdSelected : 0);
            EXPECT_EQ(p.pen(), stift) << clip << zeile;
            EXPECT_EQ(p.brush(), pinsel) << clip << zeile;
            EXPECT_EQ(p.font(), schrift) << clip << zeile;
            EXPECT_EQ(p.hasClipping(), clip) << zeile;
            EXPECT_EQ(p.clipRegion(), vorher) << zeile;
        }
    }
    p.end();
    // The current row and the other row differ in colour; each holds text in another colour.
    const QColor aktuell = bild.pixelColor(60, 6), andere = bild.pixelColor(60, 31);
    EXPECT_NE(aktuell, andere);
    auto hatText = [&bild](int oben, const QColor &grund) {
        for (int y = oben + 2; y < oben + 19; ++y)
            for (int x = 12; x < 128; ++x)
                if (bild.pixelColor(x, y) != grund)
                    return true;
        return false;
    };
    EXPECT_TRUE(hatText(5, aktuell));
    EXPECT_TRUE(hatText(30, andere));
}

TEST(DBGridEngine, RendersThePanel)
{
    Liste l;
    ASSERT_TRUE(l.init());
    TqvBrow &b = *l.brow;
    BrowserVx4(&b);
    b.PageDown();
    b.lwLineDown();
    QApplication::processEvents();
    const QImage bild = l.form.grab().toImage();
    ASSERT_FALSE(bild.isNull());
    if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
        bild.save(QDir(qEnvironmentVariable("QD_RENDER_DIR"))
                      .filePath(QStringLiteral("dbgridpanel.png")));
    // The current row is painted highlighted, the others in the row colours.
    const QRect aktuell = l.grid().visualRect(l.grid().model()->index(l.f().ActiveRecord(), 2));
    const QRect andere = l.grid().visualRect(l.grid().model()->index(0, 2));
    const QPoint o = l.grid().viewport()->mapTo(&l.form, QPoint(0, 0));
    const QColor hell = bild.pixelColor(o + QPoint(aktuell.center().x(), aktuell.top() + 1));
    const QColor normal = bild.pixelColor(o + QPoint(andere.center().x(), andere.top() + 1));
    EXPECT_NE(hell, normal);
}

} // namespace

} // namespace dbgridengine_test
