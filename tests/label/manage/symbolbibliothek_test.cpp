/*
 * Exercises the symbol library from the stored table up to the modal dialogs. The fixture opens
 * the symbol table and the label facade around each of its tests, and its helper symbol() stores
 * the records that controller, form and facade later read back. Form tests build the dialog with
 * ErstelleForm(false) and work on its widgets directly, without running it. Facade tests call
 * oLabelFkt, which runs the dialog modally, so a ModalAnswer holding the steps has to exist before
 * the call. Checks inside such a callback run while the dialog is open, and a ModalResult of 0
 * there means that nothing has ended it yet.
 */
#include "data/tablelayer.h"
#include "label/elements/GetSBox.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/formats/dbSymbol.h"
#include "label/manage/LabelSymbolEingCtrl.h"
#include "label/manage/LabelSymbolEingForm.h"
#include "label/manage/Startsymbole.h"
#include "shell/HauptWinDienste.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QDir>
#include <QMouseEvent>
#include <QTreeWidget>
#include <cmath>
#include <cstring>

namespace symbolbibliothek_test {

using namespace qdlabel;
using qdtest::ModalAnswer;

namespace {

class SymbolBibliothek : public qdtest::TableLayerTest
{
protected:
    void SetUp() override
    {
        // The order is base layer, symbol table, label facade. TearDown undoes it in exact
        // reverse, so that nothing is closed while something started after it is still up.
        TableLayerTest::SetUp();
        startDatSymbol();
        startLabelFkt();
    }
    void TearDown() override
    {
        stopLabelFkt();
        stopDatSymbol();
        TableLayerTest::TearDown();
    }

    // Stores a symbol whose members are the given rectangles (left, top, right, bottom in mm)
    // and polylines of two points.
    struct Kasten
    {
        // Edges in millimetres. With punkt set, (l, o) is the start and (r, u) the end of the
        // line, so {7, 7, 7, 7, true} gives a symbol without any extent.
        double l, o, r, u;
        bool punkt = false; // a polyline from (l, o) to (r, u) instead of a rectangle
    };
    // Builds the shapes, saves them one after another into the record's LBB block and adds the
    // record to the table. The ASSERT at the end leaves only this helper: after a failed Add the
    // calling test runs on without the symbol.
    static void symbol(const QString &g, const QString &n, std::initializer_list<Kasten> glieder)
    {
        // Declared before els, and therefore destroyed after it: the shapes were constructed with
        // a pointer to this box.
        TGetSymbolBox box;
        std::vector<std::unique_ptr<TQvShape>> els;
        for (const Kasten &k : glieder) {
            if (k.punkt) {
                auto p = std::make_unique<TQvPolyLinie>(&box, kLadePos, kLadePos);
                // The points are plain doubles in millimetres, while the rectangle below takes
                // Length values. In both branches SetTopHeightLeftWidth follows the coordinates,
                // because it has to work on the final ones.
                p->PANeu = {{k.l, k.o}, {k.r, k.u}};
                p->SetTopHeightLeftWidth();
                els.push_back(std::move(p));
            } else {
                auto r = std::make_unique<TqvRect>(&box, kLadePos, kLadePos);
                r->SetzeKasten(Length::fromMm(k.l), Length::fromMm(k.o), Length::fromMm(k.r),
                               Length::fromMm(k.u));
                r->SetTopHeightLeftWidth();
                els.push_back(std::move(r));
            }
        }
        TdbSymbol t(eSymbol, eTreiberSQLite);
        t.Clear();
        auto s = std::make_unique<TSymbol>(t.getRec());
        s->Gruppe.setStr(g);
        s->Name.setStr(n);
        // Save moves this position on, so the next shape is written right behind the one before.
        // Counting starts at 1: after n written units pos is n + 1, which is why the block size is
        // pos - 1. An empty list leaves pos at 1 and the size at 0.
        int32_t pos = 1;
        for (auto &e : els)
            e->Save(s->LBB, pos, false);
        s->LBlockGroesse = pos - 1;
        t.setRec(*s);
        ASSERT_TRUE(t.Add()) << qPrintable(n);
    }

    // Counts by walking the whole table with a table object of its own. On an empty table Erste
    // already returns false, the loop body is skipped and the result is 0.
    static int anzahlSymbole()
    {
        TdbSymbol t(eSymbol, eTreiberSQLite);
        int n = 0;
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            ++n;
        return n;
    }
};

// Flattens the tree into one list, a group as its bare text and each symbol below it indented by
// two blanks. A single comparison then covers nesting and order: a group Zeta with the symbol b
// becomes "Zeta", "  b".
QStringList baumText(const QTreeWidget &baum)
{
    QStringList z;
    for (int i = 0; i < baum.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *g = baum.topLevelItem(i);
        z << g->text(0);
        for (int k = 0; k < g->childCount(); ++k)
            z << QStringLiteral("  ") + g->child(k)->text(0);
    }
    return z;
}

// Finds a node by its exact text. Without n the group node itself is the result; a missing group
// or symbol gives nullptr. Callers hand the result straight to setCurrentItem, where a null item
// would select nothing, so the checks after it would fail.
QTreeWidgetItem *knoten(QTreeWidget &baum, const QString &g, const QString &n = QString())
{
    for (int i = 0; i < baum.topLevelItemCount(); ++i) {
        QTreeWidgetItem *gk = baum.topLevelItem(i);
        if (gk->text(0) != g)
            continue;
        if (n.isEmpty())
            return gk;
        for (int k = 0; k < gk->childCount(); ++k)
            if (gk->child(k)->text(0) == n)
                return gk->child(k);
    }
    return nullptr;
}

// isVisibleTo asks whether a box would be visible if the form were. That makes it usable on forms
// that are never shown, where isVisible would be false for every box.
std::vector<TLabelSymbolBox *> sichtbareBoxen(TLabelSymbolEingFormVX4 &f)
{
    std::vector<TLabelSymbolBox *> v;
    for (TLabelSymbolBox *b : f.VorschauGruppe)
        if (b->isVisibleTo(&f))
            v.push_back(b);
    return v;
}

void klicke(QWidget *w)
{
    // Only a press is sent, without a release, so the cells have to react to the press alone. The
    // point is the middle of the widget, given in local and in global coordinates.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(w->width() / 2, w->height() / 2),
                  w->mapToGlobal(QPointF(w->width() / 2, w->height() / 2)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the effects of the click can be checked right after
    // klicke returns. It does not take over the event, which may therefore live on the stack.
    QApplication::sendEvent(w, &e);
}

} // namespace

// ---------------------------------------------------------------- starter set

TEST_F(SymbolBibliothek, FreshTableGetsTheStarterSetOnceAndEverySymbolLoads)
{
    ASSERT_EQ(SchreibeStartsymbole(), enumStartsymbole::Geschrieben);
    const auto soll = Startsymbole();
    // A fatal check, because the loop below would prove nothing if the set were empty.
    ASSERT_GE(soll.size(), 8u);
    EXPECT_EQ(anzahlSymbole(), int(soll.size()));

    TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, nullptr);
    TGetSymbolBox box;
    QStringList gruppen;
    for (const TStartsymbol &s : soll) {
        SCOPED_TRACE(qPrintable(s.Gruppe + QLatin1Char('/') + s.Name));
        // The lengths are checked on the source texts before loading, so that an overlong name is
        // reported as such and not just as a symbol that cannot be loaded.
        EXPECT_LE(s.Gruppe.size(), kSymbolGruppeLaenge);
        EXPECT_LE(s.Name.size(), kSymbolNameLaenge);
        TQvSymbol sy(&box, kLadePos, kLadePos);
        ASSERT_TRUE(ctrl.LadeSymbol(s.Gruppe, s.Name, sy));
        EXPECT_GT(sy.Anzahl(), 0);
        // More than 5 mm in both directions rules out starter symbols that load but have collapsed
        // to a line or a point.
        EXPECT_GT(sy.Rechts().mm() - sy.Links().mm(), 5.0);
        EXPECT_GT(sy.Unten().mm() - sy.Oben().mm(), 5.0);
        gruppen << s.Gruppe;
    }
    // removeDuplicates keeps the first occurrence of each text, so the comparison covers the order
    // in which the groups first appear as well as their names.
    gruppen.removeDuplicates();
    EXPECT_EQ(gruppen, (QStringList{"Rahmen", "Pfeile", "Funk"}));

    // A second start adds nothing.
    EXPECT_EQ(SchreibeStartsymbole(), enumStartsymbole::SchonVorhanden);
    EXPECT_EQ(anzahlSymbole(), int(soll.size()));
}

TEST_F(SymbolBibliothek, ProgramStartWritesTheStarterSetWhenTheLabelTablesOpen)
{
    // The fixture does not start this one, so the test starts and stops it itself.
    startDatEtikKarte();
    THauptWinDienste dienste;
    const int soll = int(Startsymbole().size());
    // The first pass finds an empty table and has to fill it. The second finds the set already
    // there and must leave the count unchanged, which shows that the check for existing symbols
    // also works on the way through THauptWinDienste.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ASSERT_TRUE(dienste.OeffneTabelle(enumHauptTabelle::LabelModul));
        EXPECT_EQ(anzahlSymbole(), soll);
        dienste.SchliesseTabelle(enumHauptTabelle::LabelModul);
    }
    stopDatEtikKarte();
}

TEST_F(SymbolBibliothek, StarterSetLeavesATableWithUserSymbolsAlone)
{
    symbol("Eigene", "Logo", {{0, 0, 10, 10}});
    // One symbol of the user's own is enough for SchonVorhanden. The value therefore says that the
    // table is not empty, not that the starter set is in it.
    EXPECT_EQ(SchreibeStartsymbole(), enumStartsymbole::SchonVorhanden);
    EXPECT_EQ(anzahlSymbole(), 1);
    TdbSymbol t(eSymbol, eTreiberSQLite);
    EXPECT_TRUE(t.FindeGruppeName("Eigene", "Logo"));
    EXPECT_FALSE(t.FindeGruppeName("Rahmen", "Rahmen einfach"));
}

TEST_F(SymbolBibliothek, EmptiedTableGetsTheStarterSetAgain)
{
    ASSERT_EQ(SchreibeStartsymbole(), enumStartsymbole::Geschrieben);
    {
        // The block ends the life of this table object before the symbols are counted and written
        // again.
        TdbSymbol t(eSymbol, eTreiberSQLite);
        // Each round fetches the first remaining row and deletes it, so no position has to survive
        // a deletion. The loop ends when Erste finds nothing more.
        while (t.Erste(1, eDBLimit1))
            ASSERT_TRUE(t.Loesche());
    }
    ASSERT_EQ(anzahlSymbole(), 0);
    EXPECT_EQ(SchreibeStartsymbole(), enumStartsymbole::Geschrieben);
    EXPECT_EQ(anzahlSymbole(), int(Startsymbole().size()));
}

TEST_F(SymbolBibliothek, StarterSetWithoutSymbolTableReportsAFault)
{
    // Takes away the table that SetUp opened. It is started again at the end, so that TearDown
    // finds the state it is going to undo.
    stopDatSymbol();
    EXPECT_EQ(SchreibeStartsymbole(), enumStartsymbole::Fehler);
    startDatSymbol();
}

// ---------------------------------------------------------------- controller

TEST_F(SymbolBibliothek, ListHasAGroupLineAtEachChangeAndPaddedNames)
{
    // Stored out of order on purpose: the sorted list expected below cannot come from the order of
    // insertion.
    symbol("Funk", "Dipol", {{0, 0, 10, 2}});
    symbol("Funk", "Antenne", {{0, 0, 2, 10}});
    symbol("Anderes", "Stern", {{0, 0, 5, 5}});
    TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, nullptr);
    // The old entry shows that ErstelleListe replaces the content of the list instead of appending
    // to it.
    QStringList ts{"alt"};
    ctrl.ErstelleListe(ts);
    EXPECT_EQ(ts, (QStringList{"G;Anderes", "N;Stern                ", "G;Funk",
                               "N;Antenne              ", "N;Dipol                "}));
    EXPECT_TRUE(ctrl.CheckSymbol("Funk", "Dipol"));
    // The beginning of a stored name is not a match; the whole name has to agree.
    EXPECT_FALSE(ctrl.CheckSymbol("Funk", "Dipo"));
    // The key joins both texts padded with blanks: "Funk" has 4 characters and gets 6 blanks, so
    // the name starts at offset 10 and is itself filled up to 20. SymbolKeyGruppe and
    // SymbolKeyName cut the parts out again and drop the blanks.
    EXPECT_EQ(SymbolKey("Funk", "Dipol"), QStringLiteral("Funk      Dipol               "));
    EXPECT_EQ(SymbolKeyGruppe(SymbolKey("Funk", "Dipol")), "Funk");
    EXPECT_EQ(SymbolKeyName(SymbolKey("Funk", "Dipol")), "Dipol");
}

TEST_F(SymbolBibliothek, DeletingASymbolNamesTheFirstOneLeft)
{
    symbol("A", "eins", {{0, 0, 1, 1}});
    symbol("B", "zwei", {{0, 0, 1, 1}});
    TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, nullptr);
    QString g = "A", n = "eins";
    // Both arguments are passed in and out. On success they name the first symbol that is left, so
    // a caller has something to select next. When nothing was deleted, the group is left as it
    // was, as the second call shows.
    ASSERT_TRUE(ctrl.LoescheSymbol(g, n));
    EXPECT_EQ(g, "B");
    EXPECT_EQ(n, "zwei");
    QString fehlt = "X", auchFehlt = "y";
    EXPECT_FALSE(ctrl.LoescheSymbol(fehlt, auchFehlt));
    EXPECT_EQ(fehlt, "X");
}

// ---------------------------------------------------------------- sizes

TEST(SymbolVorschau, SymbolTakesEightyPercentOfTheCellAlongItsLongerSide)
{
    struct Fall
    {
        double w, h, zelle;
        double breite, hoehe, faktor;
    };
    // The factor is 0.8 * cell / longer side, and both sides are multiplied by it. For 20 x 10 in
    // a cell of 10 that is 8 / 20 = 0.4, giving 8 x 4. A flat line of 5 x 0 gets 8 / 5 = 1.6 and
    // keeps its height of 0; only when both sides are 0 does 1 by 1 take their place.
    const Fall faelle[] = {
        {20, 10, 10, 8, 4, 0.4},   // wide: fills 80 % of the width
        {10, 20, 10, 4, 8, 0.4},   // high: 80 % of the height
        {10, 10, 20, 16, 16, 1.6}, // square
        {0, 0, 10, 8, 8, 8},       // no extent: as if 1 by 1 mm
        {5, 0, 10, 8, 0, 1.6},     // a flat line
        {0, 4, 10, 0, 8, 2},       // an upright line
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.w << " x " << f.h);
        const TSymbolVorschauMass m = SymbolVorschauMass(f.w, f.h, f.zelle);
        EXPECT_DOUBLE_EQ(m.Breite, f.breite);
        EXPECT_DOUBLE_EQ(m.Hoehe, f.hoehe);
        EXPECT_DOUBLE_EQ(m.Faktor, f.faktor);
        EXPECT_TRUE(std::isfinite(m.Faktor));
    }
}

TEST(SymbolVorschau, ColumnsFollowTheWidthWithAtLeastOne)
{
    struct Fall
    {
        int einheiten, spalten;
    };
    // The pairs fit einheiten / 60 rounded half to even, with 1 as the lower limit: 90 / 60 = 1.5
    // gives 2, but 150 / 60 = 2.5 gives 2 as well, and only 151 tips over to 3. Rounding halves up
    // would break the case of 150. Zero and negative widths end at the limit of 1.
    for (const Fall f : {Fall{-5, 1}, Fall{0, 1}, Fall{29, 1}, Fall{30, 1}, Fall{89, 1},
                         Fall{90, 2}, Fall{150, 2}, Fall{151, 3}, Fall{600, 10}}) {
        SCOPED_TRACE(f.einheiten);
        EXPECT_EQ(SymbolVorschauSpalten(f.einheiten), f.spalten);
    }
}

// ---------------------------------------------------------------- form

TEST_F(SymbolBibliothek, EmptyTableGivesAnEmptyTreeAndNoChoice)
{
    // The second argument selects the use: false is choosing a symbol, with the button
    // "Übernehmen" and the title "Auswahl Symbol", true is the library, which can only be browsed
    // and closed.
    TLabelSymbolEingCtrl ctrl(nullptr, false, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    EXPECT_EQ(f.Symbole->topLevelItemCount(), 0);
    // Without groups there are no boxes, and the plain Vorschau stands in for them. As soon as
    // there is a group it is hidden, as the next test shows.
    EXPECT_TRUE(f.VorschauGruppe.empty());
    EXPECT_TRUE(f.Vorschau->isVisibleTo(&f));
    EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
    EXPECT_EQ(f.windowTitle(), "Auswahl Symbol");
    // "Übernehmen" without a selection keeps the dialog open.
    f.btnUebernehmenvx4->click();
    EXPECT_EQ(f.ModalResult(), 0);
    // Laying out again has to work without a single box.
    f.FormResize();
}

TEST_F(SymbolBibliothek, TreeIsSortedWhileTheCellsKeepTheTableOrder)
{
    symbol("Zeta", "b", {{0, 0, 4, 4}});
    symbol("Alpha", "zweite", {{0, 0, 4, 4}});
    symbol("Alpha", "erste", {{0, 0, 4, 4}});
    TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    EXPECT_EQ(baumText(*f.Symbole), (QStringList{"Alpha", "  erste", "  zweite", "Zeta", "  b"}));
    // There is one box for each group, not for each symbol: three symbols in two groups give two
    // boxes.
    ASSERT_EQ(f.VorschauGruppe.size(), 2u);
    EXPECT_FALSE(f.Vorschau->isVisibleTo(&f));
    TLabelSymbolBox *alpha = f.BoxVon("Alpha");
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->Zellen().size(), 2u);
    // Key order of the table: "erste" before "zweite", side by side in one row.
    EXPECT_EQ(alpha->Zellen()[0]->Symbol->syname, "erste");
    EXPECT_EQ(alpha->Zellen()[1]->Symbol->syname, "zweite");
    EXPECT_EQ(alpha->Zellen()[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(alpha->Zellen()[1]->y(), 0);
    EXPECT_GT(alpha->Zellen()[1]->x(), 0);
    // Editing use: only "Schließen".
    EXPECT_FALSE(f.btnUebernehmenvx4->isVisibleTo(&f));
    EXPECT_EQ(f.btnabbruchvx4->text(), "&Schließen");
    EXPECT_EQ(f.windowTitle(), "Symbolbibliothek");
}

TEST_F(SymbolBibliothek, WideAndZeroSymbolsAreScaledAndCentredInTheirCells)
{
    // 40 x 10 mm and away from the origin, so the symbol has to be moved as well as scaled. The
    // longer side takes 0.8 of the cell and the other one 0.8 * 10 / 40 = 0.2 of it. The symbol
    // "hoch" with 5 x 20 mm is the same case upright.
    symbol("Test", "breit", {{10, 50, 50, 60}});
    symbol("Test", "hoch", {{0, 0, 5, 20}});
    symbol("Test", "punkt", {{7, 7, 7, 7, true}});
    TLabelSymbolEingCtrl ctrl(nullptr, false, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    TLabelSymbolBox *box = f.BoxVon("Test");
    ASSERT_TRUE(box);
    // Key order puts the cells as breit, hoch, punkt, and the indices 0 and 2 used further down
    // rely on that.
    ASSERT_EQ(box->Zellen().size(), 3u);
    for (TLabelSymbolZelle *z : box->Zellen()) {
        SCOPED_TRACE(qPrintable(z->Symbol->syname));
        ASSERT_TRUE(z->Symbol);
        EXPECT_EQ(z->width(), z->height());
        EXPECT_GT(z->width(), 20);
        const TQvSymbol &s = *z->Symbol;
        // The cell is measured in pixels and the shapes answer in millimetres, so its edge is
        // converted through the box's container before the two are compared. The tolerance of 0.05
        // mm leaves room for rounding.
        const double zelle = box->Container.ikonvPix2mm(z->width(), true, true, true).mm();
        if (s.syname == "breit") {
            EXPECT_NEAR(s.Rechts().mm() - s.Links().mm(), 0.8 * zelle, 0.05);
            EXPECT_NEAR(s.Unten().mm() - s.Oben().mm(), 0.2 * zelle, 0.05);
        } else if (s.syname == "hoch") {
            EXPECT_NEAR(s.Unten().mm() - s.Oben().mm(), 0.8 * zelle, 0.05);
            EXPECT_NEAR(s.Rechts().mm() - s.Links().mm(), 0.2 * zelle, 0.05);
        }
        // Centred: equal room on both sides, to a pixel.
        EXPECT_NEAR(s.Left(), z->width() - s.Left() - s.Width(), 2);
        EXPECT_NEAR(s.Top(), z->height() - s.Top() - s.Height(), 2);
    }
    // A lone polyline may be turned: its cell shows the rotation mark.
    EXPECT_FALSE(box->Zellen()[2]->Drehmarke.isNull());
    EXPECT_TRUE(box->Zellen()[0]->Drehmarke.isNull());
    // Painting the cells does not trip over the zero-sized one.
    for (TLabelSymbolZelle *z : box->Zellen())
        EXPECT_FALSE(z->grab().isNull());
}

TEST_F(SymbolBibliothek, ChoosingNodesShowsTheGroupBoxAndSelectsTheCell)
{
    symbol("Funk", "Antenne", {{0, 0, 2, 10}});
    symbol("Funk", "Dipol", {{0, 0, 10, 2}});
    symbol("Rahmen", "Rechteck", {{0, 0, 10, 5}});
    TLabelSymbolEingCtrl ctrl(nullptr, false, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;

    // The form reacts to the change of the current item within this call, so its fields can be
    // read in the next line.
    f.Symbole->setCurrentItem(knoten(*f.Symbole, "Funk", "Dipol"));
    EXPECT_EQ(f.aktgruppe, "Funk");
    EXPECT_EQ(f.aktname, "Dipol");
    EXPECT_TRUE(f.btnUebernehmenvx4->isEnabled());
    auto sichtbar = sichtbareBoxen(f);
    ASSERT_EQ(sichtbar.size(), 1u);
    EXPECT_EQ(sichtbar[0], f.BoxVon("Funk"));
    // Cell 0 is Antenne and cell 1 is Dipol, in key order. Only the cell of the chosen symbol
    // carries the frame.
    EXPECT_FALSE(sichtbar[0]->Zellen()[0]->Rahmen);
    EXPECT_TRUE(sichtbar[0]->Zellen()[1]->Rahmen);

    // A group node switches to the box of its group but is no choice: the name becomes empty and
    // "Übernehmen" is disabled again.
    f.Symbole->setCurrentItem(knoten(*f.Symbole, "Rahmen"));
    EXPECT_EQ(f.aktgruppe, "Rahmen");
    EXPECT_TRUE(f.aktname.isEmpty());
    EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
    sichtbar = sichtbareBoxen(f);
    ASSERT_EQ(sichtbar.size(), 1u);
    EXPECT_EQ(sichtbar[0], f.BoxVon("Rahmen"));

    // A symbol that vanished from the table cannot be taken.
    {
        // The record is deleted behind the form's back, so the tree still has its node. Choosing
        // that node must look into the table again and, finding nothing, clear group and name.
        TdbSymbol t(eSymbol, eTreiberSQLite);
        ASSERT_TRUE(t.FindeGruppeName("Funk", "Antenne"));
        ASSERT_TRUE(t.Loesche());
    }
    f.Symbole->setCurrentItem(knoten(*f.Symbole, "Funk", "Antenne"));
    EXPECT_TRUE(f.aktgruppe.isEmpty());
    EXPECT_TRUE(f.aktname.isEmpty());
    EXPECT_FALSE(f.btnUebernehmenvx4->isEnabled());
}

TEST_F(SymbolBibliothek, ClickOnACellInTheLibraryMarksItsTreeNode)
{
    symbol("Funk", "Antenne", {{0, 0, 2, 10}});
    symbol("Funk", "Dipol", {{0, 0, 10, 2}});
    TLabelSymbolEingCtrl ctrl(nullptr, true, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    TLabelSymbolBox *box = f.BoxVon("Funk");
    // Cell 1 is Dipol. In the library a click only moves the selection, and the dialog stays open;
    // when choosing a symbol, the same click ends the dialog, as the facade test shows.
    klicke(box->Zellen()[1]);
    ASSERT_TRUE(f.Symbole->currentItem());
    EXPECT_EQ(f.Symbole->currentItem()->text(0), "Dipol");
    EXPECT_TRUE(box->Zellen()[1]->Rahmen);
    EXPECT_FALSE(box->Zellen()[0]->Rahmen);
    EXPECT_EQ(f.ModalResult(), 0);
}

TEST_F(SymbolBibliothek, ManyGroupsAndATinyFormDoNotBreakThePreviews)
{
    // The numbers are padded to two digits, G00 to G29, so that key order and numeric order agree.
    // Box 0 then belongs to G00, and G24 is the 25th group.
    for (int i = 0; i < 30; ++i)
        symbol(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), "s", {{0, 0, 3, 2}});
    TLabelSymbolEingCtrl ctrl(nullptr, false, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    EXPECT_EQ(f.Symbole->topLevelItemCount(), 30);
    ASSERT_EQ(f.VorschauGruppe.size(), 30u);
    // The 25th group has its own box like the first.
    f.Symbole->setCurrentItem(knoten(*f.Symbole, "G24", "s"));
    ASSERT_EQ(sichtbareBoxen(f).size(), 1u);
    EXPECT_EQ(sichtbareBoxen(f)[0]->Container.Gruppe(), "G24");
    EXPECT_TRUE(sichtbareBoxen(f)[0]->Zellen()[0]->Rahmen);

    // Far too small for tree and previews together, so the layout has to cope with widths that
    // leave no room for a full row of cells.
    f.resize(40, 30);
    f.FormResize();
    // Adds a second cell for a symbol that the box already shows; duplicates are not filtered out.
    f.AddVorschausymbol(0, "G00", "s");
    EXPECT_EQ(f.VorschauGruppe[0]->Zellen().size(), 2u);
    // There are 30 boxes, so index 99 belongs to none of them. The call has to return without
    // harm.
    f.AddVorschausymbol(99, "G00", "s");
    // grab paints the form into a pixmap without showing it, so the paint code runs on the tiny
    // layout too.
    EXPECT_FALSE(f.grab().isNull());
}

TEST_F(SymbolBibliothek, ResizeWithoutVisibleBoxStacksTheCellsInOneColumn)
{
    for (const char *n : {"a", "b", "c", "d", "e"})
        symbol("Reihe", n, {{0, 0, 3, 2}});
    TLabelSymbolEingCtrl ctrl(nullptr, false, nullptr, nullptr);
    ctrl.ErstelleForm(false);
    TLabelSymbolEingFormVX4 &f = *ctrl.LabelSymbolEingForm;
    TLabelSymbolBox *box = f.BoxVon("Reihe");
    ASSERT_TRUE(box);

    // Shown: the cells fill rows of the box's width, none past its right edge.
    f.Symbole->setCurrentItem(knoten(*f.Symbole, "Reihe", "a"));
    f.FormResize();
    for (TLabelSymbolZelle *z : box->Zellen())
        EXPECT_LE(z->x() + z->width(), box->ClientBreite());
    // The second cell still lies in the first row, so the visible box uses more than one column.
    EXPECT_EQ(box->Zellen()[1]->y(), 0);

    // With the box hidden, the layout falls back to a single column: each cell sits at x = 0,
    // directly below the one before, which the running sum of the heights follows.
    box->hide();
    f.FormResize();
    int y = 0;
    for (TLabelSymbolZelle *z : box->Zellen()) {
        EXPECT_EQ(z->pos(), QPoint(0, y));
        y += z->height();
    }
}

// ---------------------------------------------------------------- facade

TEST_F(SymbolBibliothek, HoleSymbolPositionsTheCallersTableOnTheChosenSymbol)
{
    symbol("Funk", "Antenne", {{0, 0, 2, 10}});
    symbol("Funk", "Dipol", {{0, 0, 10, 2}});
    // This is the caller's own table object. HoleSymbol reports the choice by leaving it on the
    // chosen record.
    TdbSymbol db(eSymbol, eTreiberSQLite);
    {
        // Answers the dialog that HoleSymbol opens further down. Each block has an answer of its
        // own, whose life ends with the block, so the next one can take its place.
        ModalAnswer antwort([](TqvForm &form) {
            auto &f = dynamic_cast<TLabelSymbolEingFormVX4 &>(form);
            f.Symbole->setCurrentItem(knoten(*f.Symbole, "Funk", "Dipol"));
            if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
                f.show();
                f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                              QStringLiteral("/symbolauswahl.png"));
            }
            f.btnUebernehmenvx4->click();
        });
        ASSERT_TRUE(oLabelFkt->HoleSymbol(nullptr, db, nullptr));
        EXPECT_EQ(antwort.calls, 1);
        // The stored name may carry trailing blanks, hence the trimming before the comparison.
        EXPECT_EQ(db.getRec().Name.str().trimmed(), "Dipol");
    }
    {
        // A click on a cell picks it at once.
        ModalAnswer antwort([](TqvForm &form) {
            auto &f = dynamic_cast<TLabelSymbolEingFormVX4 &>(form);
            klicke(f.BoxVon("Funk")->Zellen()[0]);
        });
        ASSERT_TRUE(oLabelFkt->HoleSymbol(nullptr, db, nullptr));
        EXPECT_EQ(db.getRec().Name.str().trimmed(), "Antenne");
    }
    {
        // A double click on a symbol node takes it; one on a group node does not.
        ModalAnswer antwort([](TqvForm &form) {
            auto &f = dynamic_cast<TLabelSymbolEingFormVX4 &>(form);
            QTreeWidgetItem *gruppe = knoten(*f.Symbole, "Funk");
            // A signal emitted by hand does not move the selection as a real double click would,
            // so the current item is set first. Both nodes are tried within one dialog: the result
            // of 0 after the group shows that only the second double click ends it.
            f.Symbole->setCurrentItem(gruppe);
            emit f.Symbole->itemDoubleClicked(gruppe, 0);
            EXPECT_EQ(f.ModalResult(), 0);
            QTreeWidgetItem *dipol = knoten(*f.Symbole, "Funk", "Dipol");
            f.Symbole->setCurrentItem(dipol);
            emit f.Symbole->itemDoubleClicked(dipol, 0);
        });
        ASSERT_TRUE(oLabelFkt->HoleSymbol(nullptr, db, nullptr));
        EXPECT_EQ(db.getRec().Name.str().trimmed(), "Dipol");
    }
    {
        // Cancelling returns false and leaves the table where the block before put it, on Dipol.
        ModalAnswer antwort(qdtest::press(QStringLiteral("btnabbruchvx4")));
        EXPECT_FALSE(oLabelFkt->HoleSymbol(nullptr, db, nullptr));
        EXPECT_EQ(antwort.calls, 1);
        EXPECT_EQ(db.getRec().Name.str().trimmed(), "Dipol");
    }
}

TEST_F(SymbolBibliothek, LibraryOpensForBrowsingOnly)
{
    ASSERT_EQ(SchreibeStartsymbole(), enumStartsymbole::Geschrieben);
    ModalAnswer antwort([](TqvForm &form) {
        auto &f = dynamic_cast<TLabelSymbolEingFormVX4 &>(form);
        EXPECT_FALSE(f.btnUebernehmenvx4->isVisibleTo(&f));
        // Three groups are expected because the starter set consists of Rahmen, Pfeile and Funk.
        EXPECT_EQ(f.Symbole->topLevelItemCount(), 3);
        f.resize(f.width(), f.height());
        f.show();
        // Selects by group and name, without going through a tree node.
        f.SetMarke("Funk", "Globus");
        // Shown again, the box lays its cells out in rows.
        TLabelSymbolBox *funk = f.BoxVon("Funk");
        EXPECT_EQ(funk->Zellen()[1]->y(), 0);
        if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR")) {
            const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
            f.grab().save(ordner + QStringLiteral("/symbolbibliothek.png"));
            f.SetMarke("Pfeile", "Doppelpfeil");
            f.grab().save(ordner + QStringLiteral("/symbolbibliothek_pfeile.png"));
            f.SetMarke("Rahmen", "Eckmarken");
            f.grab().save(ordner + QStringLiteral("/symbolbibliothek_rahmen.png"));
        }
        f.btnabbruchvx4->click();
    });
    oLabelFkt->ZeigeSymbole(nullptr, true);
    EXPECT_EQ(antwort.calls, 1);
    EXPECT_FALSE(antwort.leftOpen);

    // Escape closes it as well, in both uses.
    for (bool edit : {true, false}) {
        SCOPED_TRACE(edit);
        // Declared before the controller, so that the answer is in place when Execute starts the
        // dialog. Escape chooses nothing, and Execute therefore returns false in both uses.
        ModalAnswer esc(qdtest::key(Qt::Key_Escape));
        TLabelSymbolEingCtrl ctrl(nullptr, edit, nullptr, nullptr);
        EXPECT_FALSE(ctrl.Execute());
        EXPECT_EQ(esc.calls, 1);
        EXPECT_FALSE(esc.leftOpen);
    }
}

} // namespace symbolbibliothek_test
