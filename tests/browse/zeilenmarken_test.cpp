// Row marks of a browse panel over a real table: clicks with Ctrl and Shift, keys, the rubber
// band, the mark table and the base controller of list screens that reads the marks.
#include "ui/qvForm.h"
#include "browse/DatenBrowCtrl.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "browse/qvSuchPanel.h"
#include "data/dbSelect.h"
#include "data/tablelayer.h"
#include "lists/dbEingabe.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <sqlite3.h>

namespace zeilenmarken_test {

using namespace qdtest;

namespace {

constexpr uint16_t vkHome = 36, vkNext = 34, vkDown = 40;

// Takes a copy, so marks can be compared as a set without disturbing the list that was read.
QVector<int32_t> sortiert(QVector<int32_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

// A form with a panel over a table of numbered rows, listed by the string grid: an ISAM table
// in the table layout, an SQLite table in the short list.
struct Liste
{
    TqvForm form;
    TqvBrow *brow = nullptr;
    TqvBrowStringGridCtrl *sg = nullptr;
    TdbEingabe tab;
    TdbSelect sel{eSelect, eTreiberSQLite};
    bool kurz = false;

    // Fills the table first, then sets the panel's mode, layout and callbacks, and calls
    // InitBrowser last so that the first build of the list already finds them. Checks use EXPECT
    // because gtest's ASSERT macros cannot be used in a constructor.
    Liste(enumInternSelectType modus, int zeilen, enumTreiberTyp typ)
        : tab(eEingabeFeld, typ), kurz(typ == eTreiberSQLite)
    {
        // The records get the references 1 to zeilen in ascending order; the key test relies on
        // that when it counts from one reference to another.
        for (int i = 1; i <= zeilen; ++i) {
            tab.Clear();
            tab.neuRec.Ref = i;
            EXPECT_TRUE(tab.Add(eDBAddFast));
        }
        // The mark table starts empty, so marks from a list built earlier in the same test cannot
        // show up in this one.
        sel.LeereTabelle(false);

        form.resize(420, 420);
        brow = new TqvBrow(&form);
        brow->setGeometry(0, 0, 420, 420);
        sg = dynamic_cast<TqvBrowStringGridCtrl *>(brow->BrowStringGridCtrl.get());
        brow->OhneDrag = true;
        brow->internselect = modus;
        if (kurz)
            brow->brLayout = ebrLayoutKurz;
        // Copies the number bytewise out of the raw record, so the field needs no particular
        // alignment. Without a current record the number stays 0 and the row reads "0;Zeile".
        brow->OnBuildRow = [this](RowRec &RR) {
            int32_t a = 0;
            if (const uint8_t *p = tab.getDB()->trGetPRec(true))
                std::memcpy(&a, p + offsetof(TEingabeFeld, autore), 4);
            RR.Row = QString::number(a) + QStringLiteral(";Zeile");
        };
        brow->OnSetHeaderFooter = [this] {
            TCol2key c2k;
            c2k.set(1, 1);
            brow->SetHeaderFooter(QStringLiteral("Nr;Text"), QString(), c2k, TbrFormat{},
                                  QString());
        };
        brow->OnInitSortList = [this] {
            brow->Sortlistitemsclear();
            brow->SortlistItemsadd(QStringLiteral("Nummer"));
        };
        // Whatever entry is chosen, key 1 is used and the two key bounds stay as they were.
        brow->OnSortList2Key = [](int, TBrowKeyStr &, TBrowKeyStr &) { return 1; };
        // The mark table mode needs both the table that holds the marks and a callback that writes
        // a row into it; the in-memory mode gets neither.
        if (modus == eInternSelectdbSelect) {
            brow->Browinternselect->externdbselect = &sel;
            brow->OnAddSelectRow = [this](int mode) {
                brow->Browinternselect->AddSelectRow_dbSelect(&sel, &tab, mode, true);
            };
        }
        form.show();
        EXPECT_TRUE(brow->InitBrowser({.Tabelle = &tab,
                                       .StKey = 1,
                                       .MitSuche = true,
                                       .SkalForm = &form,
                                       .MitMax = true,
                                       .MitHochrunter = true,
                                       .KeinTestbrlayout = kurz}));
        // Pending events are delivered now, so that cell positions are computed on a list that has
        // settled.
        QApplication::processEvents();
    }

    // The reference shown in grid row r (screen row r: a row of the table layout, a cell of
    // the short list's first column).
    int32_t ref(int r) const { return brow->PBrowser->Zeile(r).Ref; }
    // The bounds may come in either order: refs(8, 2) lists rows 2 to 8, as a Shift click upwards
    // needs.
    QVector<int32_t> refs(int von, int bis) const
    {
        QVector<int32_t> v;
        for (int r = qMin(von, bis); r <= qMax(von, bis); ++r)
            v << ref(r);
        return v;
    }

    // A point three pixels inside the cell's upper left corner, in viewport coordinates. It uses
    // column 0 in the short list and column 1 in the table layout.
    QPoint zelle(int r) const
    {
        return QPoint(sg->grid->columnViewportPosition(kurz ? 0 : 1) + 3,
                      sg->grid->rowViewportPosition(r) + 3);
    }
    // Events go to the viewport, the widget of a scroll area that receives mouse input, and
    // sendEvent handles them before it returns. b is the button that caused the event, gedrueckt
    // the set held down at that moment; they differ for moves and releases.
    void maus(QEvent::Type typ, QPoint p, Qt::MouseButton b, Qt::MouseButtons gedrueckt,
              Qt::KeyboardModifiers mod)
    {
        QWidget *v = sg->grid->viewport();
        QMouseEvent e(typ, QPointF(p), QPointF(v->mapToGlobal(p)), b, gedrueckt, mod);
        QApplication::sendEvent(v, &e);
    }
    // Press and release at the same point. On release the held set is empty although b still names
    // the button, as Qt reports it.
    void klick(int r, Qt::KeyboardModifiers mod = Qt::NoModifier,
               Qt::MouseButton b = Qt::LeftButton)
    {
        maus(QEvent::MouseButtonPress, zelle(r), b, b, mod);
        maus(QEvent::MouseButtonRelease, zelle(r), b, Qt::NoButton, mod);
    }
    // Hands the key straight to the grid's controller, so the tests do not depend on keyboard
    // focus.
    bool taste(uint16_t vk, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        return sg->iProcessPostCommand(mod, vk, false);
    }

    // The marks as the list controller reads them: in memory through the iteration, in the
    // mark table row by row.
    QVector<int32_t> marken()
    {
        // Reading moves something in either mode: the in-memory walk positions tab, the other one
        // positions sel. The in-memory order is that of the mark slots and the table's order is
        // that of its key 1, hence the use of sortiert where order does not matter.
        QVector<int32_t> v;
        if (brow->internselect == eInternSelectIntern) {
            for (bool ok = brow->internselect_erste(); ok; ok = brow->internselect_naechste())
                if (brow->internselect_getDBFeld())
                    v << tab.getWorkRefNr();
        } else {
            for (bool ok = sel.Erste(1, eDBLimitAll); ok; ok = sel.Naechste(false, true))
                v << sel.iRec.Ref;
        }
        return v;
    }
};

class Marken : public TableLayerTest
{
protected:
    // The base fixture comes first, then the two data services, then the databases; TearDown
    // undoes this in reverse.
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdlists::startDatEingabe();
        qddata::startDatSelect();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    // The list goes first because it holds open table objects, which must be gone before the
    // databases close and the services stop.
    void TearDown() override
    {
        liste.reset();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qddata::stopDatSelect();
        qdlists::stopDatEingabe();
        TableLayerTest::TearDown();
    }

    // Builds a fresh list and returns a reference that is valid until the next call or TearDown.
    Liste &baue(enumInternSelectType modus, enumTreiberTyp typ = eTreiberIsam, int zeilen = 30)
    {
        // Without this reset the new list would be constructed while the old one still existed,
        // since the assignment below destroys the old one last.
        liste.reset(); // the table objects of one list close what they opened
        liste = std::make_unique<Liste>(modus, zeilen, typ);
        return *liste;
    }

    std::unique_ptr<Liste> liste;
};

const char *modusName(enumInternSelectType m)
{
    return m == eInternSelectIntern ? "im Speicher" : "in der Markentabelle";
}

TEST_F(Marken, ClickThenCtrlClickMarksBothAndASecondCtrlClickUnmarks)
{
    for (enumInternSelectType m : {eInternSelectIntern, eInternSelectdbSelect}) {
        SCOPED_TRACE(modusName(m));
        Liste &l = baue(m);
        // In the mark table mode this plain click marks nothing yet. The Ctrl click that follows
        // marks the remembered row 2 together with its own row 4, so both modes end with the same
        // two marks.
        l.klick(2);
        l.klick(4, Qt::ControlModifier);
        EXPECT_EQ(sortiert(l.marken()), sortiert({l.ref(2), l.ref(4)}));
        EXPECT_EQ(l.brow->PBrowser->CurDSRow(), 4);
        l.klick(4, Qt::ControlModifier);
        EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(2)}));
    }
}

TEST_F(Marken, ShiftClickMarksTheRangeWithBothEnds)
{
    // Each case is an anchor row and a target row, downwards and upwards, for both modes and both
    // drivers. The expected range is the same whichever end was clicked first.
    struct Fall
    {
        enumInternSelectType modus;
        enumTreiberTyp typ;
        int anker, ziel;
    } faelle[] = {{eInternSelectIntern, eTreiberIsam, 3, 7},
                  {eInternSelectIntern, eTreiberIsam, 8, 2},
                  {eInternSelectdbSelect, eTreiberIsam, 3, 7},
                  {eInternSelectdbSelect, eTreiberIsam, 8, 2},
                  {eInternSelectIntern, eTreiberSQLite, 2, 6},
                  {eInternSelectdbSelect, eTreiberSQLite, 3, 7},
                  {eInternSelectdbSelect, eTreiberSQLite, 7, 1},
                  // number keys order by value, not as text: 9 before 12
                  {eInternSelectdbSelect, eTreiberSQLite, 9, 12},
                  {eInternSelectIntern, eTreiberSQLite, 12, 9}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << modusName(f.modus) << " " << f.anker << "-" << f.ziel
                                        << (f.typ == eTreiberIsam ? " ISAM" : " SQLite"));
        Liste &l = baue(f.modus, f.typ);
        // For the case 8 to 2 the marks are the seven rows 2 to 8, and the current row is 2: it
        // follows the second click, not the larger row number.
        l.klick(f.anker);
        l.klick(f.ziel, Qt::ShiftModifier);
        EXPECT_EQ(sortiert(l.marken()), sortiert(l.refs(f.anker, f.ziel)));
        EXPECT_EQ(l.brow->PBrowser->CurDSRow(), f.ziel);
    }
}

TEST_F(Marken, APlainClickInTheMarkTableModeOnlyRemembersTheRow)
{
    Liste &l = baue(eInternSelectdbSelect);
    l.klick(5);
    EXPECT_TRUE(l.marken().isEmpty());
    // The remembered row is what a later click starts from: the right click on row 6 below marks
    // row 5 as well.
    EXPECT_EQ(l.brow->Browinternselect->lastaktref, l.ref(5));
    // A right click toggles the row it hits.
    l.klick(6, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(sortiert(l.marken()), sortiert({l.ref(5), l.ref(6)}));
}

TEST_F(Marken, ThreeMarkedRowsIterateExactlyThose)
{
    Liste &l = baue(eInternSelectIntern);
    TqvBrowSelect &s = *l.brow->Browinternselect;
    // With no marks the walk does not start, the counter stays at -1, and loading a record for the
    // current mark is refused.
    EXPECT_FALSE(s.erste());
    EXPECT_EQ(s.internselect_zaehler, -1);
    EXPECT_FALSE(s.getDBFeld());
    l.klick(1);
    l.klick(3, Qt::ControlModifier);
    l.klick(5, Qt::ControlModifier);
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 3);
    EXPECT_TRUE(l.brow->internselect_markiert());
    EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(1), l.ref(3), l.ref(5)}));
    EXPECT_FALSE(s.naechste()); // after the last
    // A freed slot is skipped and reused by the next mark.
    l.klick(3, Qt::ControlModifier);
    EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(1), l.ref(5)}));
    l.klick(7, Qt::ControlModifier);
    // Compared without sorting, since the slot order is the point: the marks lie as 1, 3, 5,
    // removing 3 frees the middle slot, and 7 takes it, which gives 1, 7, 5.
    EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(1), l.ref(7), l.ref(5)}));
    // The arguments are column and row; the row decides, and row 3 has lost its mark above.
    EXPECT_TRUE(l.brow->internselect_istmarkiert_ColRow(1, 7));
    EXPECT_FALSE(l.brow->internselect_istmarkiert_ColRow(1, 3));
}

TEST_F(Marken, OneMarkCountsAsASelectionOnlyOnAnotherRow)
{
    Liste &l = baue(eInternSelectIntern);
    l.klick(2);
    // The click marks row 2 and also makes it current. One mark on the current row is counted, but
    // does not make a selection.
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 1);
    EXPECT_FALSE(l.brow->internselect_markiert());
    l.brow->internselect_LoescheAlleMarker();
    // Marks row 5 by its reference while the current row stays elsewhere; now the single mark does
    // count as a selection.
    l.brow->Browinternselect->markiere_Current(l.ref(5), 1);
    EXPECT_TRUE(l.brow->internselect_markiert());
}

TEST_F(Marken, ARowIsMarkedAtMostOnce)
{
    Liste &l = baue(eInternSelectdbSelect);
    l.klick(4);
    // Setting the mark twice must leave one entry, otherwise the single removal further down would
    // leave a second one behind.
    l.brow->AddSelectRow_Current(kMarkeSetzen);
    l.brow->AddSelectRow_Current(kMarkeSetzen);
    EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(4)}));
    l.brow->AddSelectRow_Current(kMarkeEntfernen);
    EXPECT_TRUE(l.marken().isEmpty());
    // Asks the mark table directly by reference, independent of the walk that marken uses.
    EXPECT_FALSE(l.sel.FindeRef(l.ref(4)));
    // A range over rows that are marked already adds none of them again.
    l.klick(2);
    l.klick(6, Qt::ShiftModifier);
    // This click moves the anchor to row 3 and leaves the marks 2 to 6 in place. The range 3 to 5
    // then lies wholly inside them, so five marks remain and not eight.
    l.klick(3);
    l.klick(5, Qt::ShiftModifier);
    EXPECT_EQ(sortiert(l.marken()), sortiert(l.refs(2, 6)));
}

// Commit hook for SQLite; n is the test's counter. It has to return 0, because any other value
// makes SQLite turn the commit into a rollback.
int zaehleCommit(void *n)
{
    ++*static_cast<int *>(n);
    return 0;
}

TEST_F(Marken, ARangeIsMarkedInOneTransaction)
{
    Liste &l = baue(eInternSelectdbSelect);
    // Row 12 must be on the screen, or the click below would have no cell to hit.
    ASSERT_GE(l.brow->PBrowser->LastDSRow(), 12);
    // The hook belongs to one connection, so it has to be set on the one that sel itself writes
    // through.
    sqlite3 *db = l.sel.getDB()->SqLiteTreiber->getConnection()->handle();
    int commits = 0;
    // The anchor is set before the hook is installed, so that only the range is counted.
    l.klick(1);
    sqlite3_commit_hook(db, zaehleCommit, &commits);
    l.klick(12, Qt::ShiftModifier);
    // Removed at once because it points to a local variable, and later commits on this connection
    // would still call it.
    sqlite3_commit_hook(db, nullptr, nullptr);
    // Twelve marks in one commit; a commit for each row would give twelve.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(l.marken().size(), 12);
}

TEST_F(Marken, KeysClearAndExtendTheMarksInMemory)
{
    Liste &l = baue(eInternSelectIntern);
    l.klick(2);
    l.klick(4, Qt::ControlModifier);
    // Read before the key is pressed, as scrolling could put another record into row 5.
    const int32_t naechster = l.ref(5);
    // Down alone clears the marks and marks the new current row.
    EXPECT_TRUE(l.taste(vkDown));
    EXPECT_EQ(l.brow->GetCurrentDatRef(), naechster);
    EXPECT_EQ(l.marken(), QVector<int32_t>({naechster}));
    // Shift+Down marks the row it moves to.
    EXPECT_TRUE(l.taste(vkDown, Qt::ShiftModifier));
    // The row reached by Shift+Down becomes the anchor of the Shift+Page down that follows.
    const int32_t anker = l.brow->GetCurrentDatRef();
    EXPECT_NE(anker, naechster);
    EXPECT_TRUE(l.brow->internselect_istmarkiert_FindRef(anker));
    // Shift+Page down marks from the anchor to the new current row.
    EXPECT_TRUE(l.taste(vkNext, Qt::ShiftModifier));
    const int32_t ziel = l.brow->GetCurrentDatRef();
    // Stops here if the page did not move forward, since the loop below would then build an empty
    // or one-row range.
    ASSERT_GT(ziel, anker);
    // The expected range is built from references and not from screen rows, because after paging
    // the anchor may no longer be visible.
    QVector<int32_t> bereich;
    for (int32_t r = anker; r <= ziel; ++r) // references of this table run in key order
        bereich << r;
    EXPECT_EQ(sortiert(l.marken()), bereich);
    // Ctrl+Home clears the marks on the way to the first page.
    EXPECT_TRUE(l.taste(vkHome, Qt::ControlModifier));
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 0);
    EXPECT_EQ(l.brow->GetCurrentDatRef(), l.ref(1));
}

// The counterpart to the in-memory mode, where Down alone clears the marks: here the marks of rows
// 2 and 3 outlast both Page down and Down.
TEST_F(Marken, TheMarkTableModeKeepsItsMarksWhilePaging)
{
    Liste &l = baue(eInternSelectdbSelect);
    l.klick(2);
    l.klick(3, Qt::ControlModifier);
    EXPECT_TRUE(l.taste(vkNext));
    EXPECT_TRUE(l.taste(vkDown));
    EXPECT_EQ(l.marken().size(), 2);
}

TEST_F(Marken, TheRubberBandMarksTheRowsUnderItAndEndsWithTheButton)
{
    Liste &l = baue(eInternSelectIntern);
    const auto L = Qt::LeftButton;
    // Pressing on an unmarked row starts the band; hatImg reports it as active until the release.
    l.maus(QEvent::MouseButtonPress, l.zelle(2), L, L, Qt::NoModifier);
    EXPECT_TRUE(l.brow->Browinternselect->hatImg());
    // A move names no causing button, but carries the left button as held; the band depends on
    // that state. From row 2 to row 5 it covers four rows, and moving back to row 3 leaves two.
    l.maus(QEvent::MouseMove, l.zelle(5), Qt::NoButton, L, Qt::NoModifier);
    EXPECT_EQ(sortiert(l.marken()), sortiert(l.refs(2, 5)));
    // Back up: the rows the band left are unmarked.
    l.maus(QEvent::MouseMove, l.zelle(3), Qt::NoButton, L, Qt::NoModifier);
    EXPECT_EQ(sortiert(l.marken()), sortiert(l.refs(2, 3)));
    l.maus(QEvent::MouseButtonRelease, l.zelle(3), L, Qt::NoButton, Qt::NoModifier);
    EXPECT_FALSE(l.brow->Browinternselect->hatImg());
    // Moving without the button marks nothing more.
    l.maus(QEvent::MouseMove, l.zelle(8), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_EQ(l.marken().size(), 2);
}

TEST_F(Marken, AClickOnAMarkedRowKeepsTheOtherMarks)
{
    Liste &l = baue(eInternSelectIntern);
    l.klick(2);
    l.klick(4, Qt::ControlModifier);
    // The press on a marked row would drag the marks: they stay.
    l.klick(2);
    EXPECT_EQ(sortiert(l.marken()), sortiert({l.ref(2), l.ref(4)}));
    // A press on an unmarked row starts afresh.
    l.klick(6);
    // Rows 2 and 4 have both lost their marks, although the click used no modifier key in either
    // case: what decides is whether the pressed row was marked.
    EXPECT_EQ(l.marken(), QVector<int32_t>({l.ref(6)}));
}

// Four events are sent but two entries are expected: the pair sent after setEnabled(false) must
// not reach the callbacks. Each callback also checks that it receives the grid itself as sender.
TEST(TqvMouseGrid, ReportsEnterAndLeaveWhileEnabled)
{
    TqvMouseGrid g;
    QStringList ereignisse;
    g.OnMouseEnter = [&](QObject *s) { ereignisse << (s == &g ? "rein" : "?"); };
    g.OnMouseLeave = [&](QObject *s) { ereignisse << (s == &g ? "raus" : "?"); };
    QEnterEvent rein(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent raus(QEvent::Leave);
    QApplication::sendEvent(&g, &rein);
    QApplication::sendEvent(&g, &raus);
    g.setEnabled(false);
    QApplication::sendEvent(&g, &rein);
    QApplication::sendEvent(&g, &raus);
    EXPECT_EQ(ereignisse, QStringList({"rein", "raus"}));
}

// --- The base controller of list screens ------------------------------------------------------

TEST_F(Marken, DeleteTakesTheThreeMarkedRowsOrElseTheCurrentOne)
{
    Liste &l = baue(eInternSelectIntern);
    TDatenBrowCtrl c(l.brow, false, &l.tab, &l.form, ebrLayoutLang);
    l.klick(1);
    l.klick(3, Qt::ControlModifier);
    l.klick(6, Qt::ControlModifier);
    QStringList ts;
    // VorLoeschen hands out the references of the marked rows as text, in mark order, and clears
    // the marks as it does so.
    ASSERT_TRUE(c.VorLoeschen(ts));
    EXPECT_EQ(ts, QStringList({QString::number(l.ref(1)), QString::number(l.ref(3)),
                               QString::number(l.ref(6))}));
    EXPECT_EQ(l.brow->internselect_anzmarkiert(), 0);
    // With the marks gone, the second call falls back to the current row, which is row 6 from the
    // last click.
    ts.clear();
    ASSERT_TRUE(c.VorLoeschen(ts));
    EXPECT_EQ(ts, QStringList({QString::number(l.ref(6))}));
}

TEST_F(Marken, AfterADeleteTheListStandsOnTheFollowingRecord)
{
    Liste &l = baue(eInternSelectIntern);
    TDatenBrowCtrl c(l.brow, false, &l.tab, &l.form, ebrLayoutLang);
    l.klick(3);
    // Both references are read before the delete, because afterwards the following record moves up
    // into row 3.
    const int32_t geloescht = l.ref(3), folgender = l.ref(4);
    QStringList ts;
    // The order a caller has to keep: VorLoeschen names the records, the caller deletes them, and
    // NachLoeschen then repositions the list according to whether that worked.
    ASSERT_TRUE(c.VorLoeschen(ts));
    ASSERT_TRUE(l.tab.FindByRef(ts.first().toInt()));
    ASSERT_TRUE(l.tab.Loesche());
    c.NachLoeschen(true);
    EXPECT_EQ(l.brow->GetCurrentDatRef(), folgender);
    EXPECT_NE(l.ref(3), geloescht);
    // A failed delete leaves the position alone.
    l.klick(5);
    // Told that nothing was deleted, the controller must not step on to the next record; the
    // current row stays 5.
    c.NachLoeschen(false);
    EXPECT_EQ(l.brow->PBrowser->CurDSRow(), 5);
}

TEST_F(Marken, BaseHooksAndRepositioning)
{
    Liste &l = baue(eInternSelectNone);
    TDatenBrowCtrl c(l.brow, false, &l.tab, &l.form, ebrLayoutLang);
    EXPECT_TRUE(c.VorNeu());
    EXPECT_TRUE(c.VorSuche());
    TBrowKeyStr lo = QStringLiteral("A"), hi = QStringLiteral("B");
    // Sort entry 3 is answered with key 1 and the bounds A and B come back unchanged: the base
    // class restricts nothing.
    EXPECT_EQ(c.DoBrowSortList2Key(3, lo, hi), 1);
    EXPECT_EQ(lo, QStringLiteral("A"));
    EXPECT_EQ(hi, QStringLiteral("B"));
    EXPECT_FALSE(c.DoBrowTextSelectCell(nullptr, 1, 1, QStringLiteral("Nr")));

    const int32_t ziel = l.ref(9);
    // With false the list stays where it is, with true it goes to the given reference. Row 9 is
    // chosen as a target that is not already current.
    c.NachAendern(false, ziel);
    EXPECT_NE(l.brow->GetCurrentDatRef(), ziel);
    c.NachAendern(true, ziel);
    EXPECT_EQ(l.brow->GetCurrentDatRef(), ziel);
    int aref = 0;
    // VorAendern returns the reference of the current record, here the one NachAendern has just
    // moved to.
    ASSERT_TRUE(c.VorAendern(aref));
    EXPECT_EQ(aref, ziel);
}

TEST(TDatenBrowCtrl, APanelWithoutCurrentRecordStartsNoOperation)
{
    TqvForm form;
    auto *brow = new TqvBrow(&form);
    TDatenBrowCtrl c(brow, false, nullptr, &form, ebrLayoutLang);
    QStringList ts;
    // Starts at 7 so that the 0 expected below proves the output is reset even when the call is
    // refused.
    int aref = 7;
    EXPECT_FALSE(c.VorLoeschen(ts));
    EXPECT_TRUE(ts.isEmpty());
    EXPECT_FALSE(c.VorAendern(aref));
    EXPECT_EQ(aref, 0);
    // The umlaut shows that the search text is upper-cased as Unicode: ü becomes Ü, not only the
    // ASCII letters.
    brow->eSuchFeld->setText(QStringLiteral("müller"));
    EXPECT_EQ(c.DoBrowSuchFeld2KeyStr(), QStringLiteral("MÜLLER"));
}

TEST(TDatenBrowCtrl, InitSucheTwiceReusesTheSearchPanel)
{
    TqvForm form;
    // An extra widget between form and panel, so that the two levels can be told apart: the search
    // panel must sit in mitte, while its hauptpanel is the form above.
    auto *mitte = new QWidget(&form);
    mitte->resize(400, 300);
    auto *brow = new TqvBrow(mitte);
    brow->MitSuche = true;
    TDatenBrowCtrl c(brow, false, nullptr, &form, ebrLayoutLang);
    c.InitSuche(QStringLiteral("Suche"), 12, 3, 10);
    TqvSuchPanel *p = c.panelsuchetop;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->parentWidget(), mitte);
    EXPECT_EQ(brow->ExternSuchpanel, p);
    // The outside search panel replaces the panel's own search, which is therefore switched off.
    EXPECT_FALSE(brow->MitSuche);
    EXPECT_EQ(p->browid, 12);
    EXPECT_EQ(p->anzfrueher, 3);
    EXPECT_EQ(p->hauptpanel.data(), static_cast<QWidget *>(&form)); // parent of its parent
    // A second panel would show up either as a changed pointer or as a second child of mitte, so
    // both are checked.
    c.InitSuche(QStringLiteral("Suche"), 12, 3, 10);
    EXPECT_EQ(c.panelsuchetop.data(), p);
    EXPECT_EQ(mitte->findChildren<TqvSuchPanel *>().size(), 1);
}

TEST(TDatenBrowCtrl, UpdateBrowKeepsTheSortChoiceByIndex)
{
    TqvForm form;
    auto *brow = new TqvBrow(&form);
    // Captured by reference in the callback below, so assigning a new list later changes what the
    // next rebuild of the sort list delivers.
    QStringList eintraege = {"Call", "Datum", "Band"};
    brow->OnInitSortList = [&] {
        brow->Sortlistitemsclear();
        for (const QString &e : eintraege)
            brow->SortlistItemsadd(e);
    };
    int kopf = 0;
    brow->OnSetHeaderFooter = [&] { ++kopf; };
    TDatenBrowCtrl c(brow, false, nullptr, &form, ebrLayoutLang);
    brow->InitSortList();
    brow->SetSortlistItemIndex(2);
    // Index 2 was "Band" and now is "Land": the choice is kept by position, even though the old
    // text no longer exists.
    eintraege = {"Name", "Ort", "Land", "Mode"};
    c.UpdateBrow();
    EXPECT_EQ(brow->SortlistItemIndex(), 2);
    EXPECT_EQ(brow->SortListItems(2), QStringLiteral("Land"));
    // Neither InitSortList nor the change of index sets the header; the one call comes from
    // UpdateBrow.
    EXPECT_EQ(kopf, 1);
}

} // namespace

} // namespace zeilenmarken_test
