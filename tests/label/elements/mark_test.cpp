/*
 * Tests the group marker TqvMark on a sheet: collecting elements with a band, scaling, shifting,
 * aligning, reordering and deleting them together, and editing them through the panel. Two routes
 * lead to a group: some tests play a mouse press, move and release through band, others make a
 * marker with NeueMarkierung, size it and call SetzeMarker, or add elements singly with AddMarker.
 * MarkerList holds plain pointers to elements that the sheet keeps, and once collected, the
 * marker's box is the box around its members.
 */
#include "label/elements/BlattTest.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvRect.h"

#include <gtest/gtest.h>

namespace mark_test {

using namespace qdlabel;

class MarkTest : public qdtest::BlattTest
{
protected:
    // A rubber band from (x0, y0) to (x1, y1) mm, let go on the sheet.
    void band(double x0, double y0, double x1, double y1)
    {
        // px converts mm to pixels, with true for the horizontal and false for the vertical axis.
        blatt.MausDruck(px(x0, true), px(y0, false), true);
        blatt.MausBewegung(px(x1, true), px(y1, false), true);
        blatt.MausLos(px(x1, true), px(y1, false), true);
    }
};

TEST_F(MarkTest, TheBandTakesWhatLiesWhollyInsideBordersIncluded)
{
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    auto *b = neu<TqvRect>(30, 10, 40, 20);
    // Reaches past the band at 60 and 25 mm, so overlapping alone is not enough; the locked one
    // below lies wholly inside and is still left out.
    auto *teils = neu<TqvRect>(35, 15, 60, 25);
    auto *gesperrt = neu<TqvRect>(12, 12, 18, 18);
    gesperrt->gesperrt = true;
    blatt.Add(std::make_unique<TQvHilfsLinie>(&blatt, px(15, true), px(15, false), 1));
    // A band exactly on a's left and b's right border.
    TqvMark *m = blatt.NeueMarkierung(px(10, true), px(10, false));
    m->MouseMoveBeiEingabe(px(40, true), px(20, false));
    EXPECT_EQ(m->Width(), 300);
    EXPECT_EQ(m->SetzeMarker(), 1);
    EXPECT_EQ(m->MarkerList, (std::vector<TQvShape *>{a, b}));
    EXPECT_FALSE(teils->Markiert());
    EXPECT_EQ(m->Pen.Style, psClear);
    EXPECT_EQ(m->Left(), a->Left());
    EXPECT_EQ(m->Left() + m->Width(), b->Left() + b->Width());
    // A second collect on a group leaves it alone.
    EXPECT_EQ(m->SetzeMarker(), 2);
}

TEST_F(MarkTest, ABandAroundOneElementMarksItAlone)
{
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    neu<TqvRect>(50, 10, 60, 20);
    band(5, 5, 25, 25);
    // One hit forms no group: the marker goes and the element itself becomes current.
    EXPECT_EQ(blatt.Markierung(), nullptr);
    EXPECT_TRUE(a->Markiert());
    EXPECT_EQ(blatt.Aktelement(), a);
    // An empty band leaves nothing marked.
    band(70, 40, 90, 55);
    EXPECT_EQ(blatt.Markierung(), nullptr);
    EXPECT_EQ(blatt.Aktelement(), nullptr);
}

TEST_F(MarkTest, ResizingScalesMembersAboutTheOppositeEdgeKeepingAMinimum)
{
    auto *a = neu<TqvRect>(0, 0, 10, 10);
    auto *b = neu<TqvRect>(20, 5, 40, 10);
    TqvMark *m = blatt.NeueMarkierung(0, 0);
    m->SetCBounds(0, 0, 10000, 10000);
    ASSERT_EQ(m->SetzeMarker(), 1);
    // Width 40 becomes 20, a factor of 0.5 about the left edge at 0: a's 10 goes to 5, b's 20 and
    // 40 to 10 and 20.
    m->SetRechts(Length::fromMm(20));
    EXPECT_NEAR(a->Rechts().mm(), 5, 1e-9);
    EXPECT_NEAR(b->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(b->Rechts().mm(), 20, 1e-9);
    EXPECT_NEAR(b->Oben().mm(), 5, 1e-9); // the other axis stays
    EXPECT_EQ(m->Left() + m->Width(), px(20, true));
    m->SetRechts(Length::fromMm(-10));
    EXPECT_NEAR(m->Rechts().mm() - m->Links().mm(), 0.1, 1e-9);
    m->SetOben(Length::fromMm(50)); // past the bottom: 0.1 mm stay
    EXPECT_NEAR(m->Unten().mm() - m->Oben().mm(), 0.1, 1e-9);
    EXPECT_NEAR(m->Unten().mm(), 10, 1e-9);
}

TEST_F(MarkTest, MovingShiftsEveryMemberEvenAFlatGroup)
{
    // Both lines lie at 20 mm, so the group has next to no height; the shift has to keep the
    // members' own heights rather than scale by that.
    auto *l1 = neu<TQvLinie>(10, 20, 30, 20);
    auto *l2 = neu<TQvLinie>(40, 20, 50, 20);
    TqvMark *m = blatt.NeueMarkierung(0, 0);
    m->SetCBounds(0, 0, 10000, 10000);
    ASSERT_EQ(m->SetzeMarker(), 1);
    const double h1 = l1->Unten().mm() - l1->Oben().mm();
    m->Verschiebe(50, 30, false, true); // 5 mm right, 3 mm down
    EXPECT_NEAR(l1->Links().mm(), 15, 1e-9);
    EXPECT_NEAR(l2->Rechts().mm(), 55, 1e-9);
    EXPECT_NEAR(l1->Oben().mm(), 23, 1e-9);
    EXPECT_NEAR(l1->Unten().mm() - l1->Oben().mm(), h1, 1e-9);
    EXPECT_NEAR(l2->Rechts().mm() - l2->Links().mm(), 10, 1e-9);
    EXPECT_EQ(m->Left(), px(15, true));
}

TEST_F(MarkTest, AlignmentCentresOnTheGroupAndPutsTextsByTheirDescent)
{
    auto *breit = neu<TqvRect>(10, 10, 50, 20);
    auto *schmal = neu<TqvRect>(10, 30, 20, 35);
    auto *text = neu<TQvLabel>(40, 25, 48, 32);
    TqvMark *m = blatt.NeueMarkierung(0, 0);
    m->SetCBounds(0, 0, 10000, 10000);
    ASSERT_EQ(m->SetzeMarker(), 1);
    // 2 centres horizontally. The group spans 10 to 50 mm, centre 30: a width of 10 lands at 25 to
    // 35, the text's 8 at 26 to 34.
    m->Ausrichten(2);
    EXPECT_NEAR(breit->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(schmal->Links().mm(), 25, 1e-9);
    EXPECT_NEAR(schmal->Rechts().mm(), 35, 1e-9);
    EXPECT_NEAR(text->Links().mm(), 26, 1e-9);
    // 6 sets lower edges to the group's bottom, 35 mm. A text goes lower by its descent, r being a
    // fraction of its height 32 - 25 = 7, so its baseline lies on that edge.
    m->Ausrichten(6);
    EXPECT_NEAR(breit->Unten().mm(), 35, 1e-9);
    EXPECT_NEAR(schmal->Unten().mm(), 35, 1e-9);
    const double r = text->GetFontDescent();
    EXPECT_GT(r, 0);
    EXPECT_NEAR(text->Unten().mm(), 35 + r * 7, 1e-6);
    EXPECT_NEAR(text->Unten().mm() - text->Oben().mm(), 7, 1e-6);
}

TEST_F(MarkTest, GroupDragMovesMembersAndRecordsOneUndoStep)
{
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    auto *b = neu<TqvRect>(30, 10, 40, 20);
    band(5, 5, 45, 25);
    TqvMark *m = blatt.Markierung();
    ASSERT_NE(m, nullptr);
    // Press inside the frame, drag 5 mm right and 2 mm down.
    const int32_t x = px(22, true), y = px(12, false);
    blatt.MausDruck(x, y, true);
    EXPECT_FALSE(griff(*m, 1)->Visible);
    blatt.MausBewegung(x + 2, y, true); // below the drag threshold
    EXPECT_NEAR(a->Links().mm(), 10, 1e-9);
    // The distance counts from the press, so the 2 pixels below the threshold are not lost: 50 and
    // 20 pixels give 5 and 2 mm.
    blatt.MausBewegung(x + 50, y + 20, true);
    blatt.MausLos(x + 50, y + 20, true);
    EXPECT_NEAR(a->Links().mm(), 15, 1e-9);
    EXPECT_NEAR(b->Rechts().mm(), 45, 1e-9);
    EXPECT_NEAR(b->Unten().mm(), 22, 1e-9);
    EXPECT_FALSE(a->wirdgezogen);
    EXPECT_TRUE(griff(*m, 1)->Visible);
    EXPECT_EQ(undo, 1);

    // A corner handle of the marker scales the group, keeping its aspect.
    ziehe(*griff(*m, 3), 150, 50); // 30 x 10 mm become 45 x 15
    EXPECT_NEAR(m->Rechts().mm(), 60, 1e-9);
    EXPECT_NEAR(m->Unten().mm(), 27, 1e-9);
    // The factor is 1.5 about the opposite corner: a's left edge stays at 15 and its width grows
    // from 10 to 15.
    EXPECT_NEAR(a->Links().mm(), 15, 1e-9);
    EXPECT_NEAR(a->Rechts().mm(), 30, 1e-9);
    EXPECT_EQ(undo, 2);
}

TEST_F(MarkTest, LockedAndFreedMembersAndZOrderOfTheGroup)
{
    // Created in this order, a and b have frei between them, so the group's move to the back shows
    // in the list.
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    auto *frei = neu<TqvRect>(60, 10, 70, 20);
    auto *b = neu<TqvRect>(30, 10, 40, 20);
    auto *gesperrt = neu<TqvRect>(22, 12, 28, 18);
    gesperrt->gesperrt = true;
    band(5, 5, 45, 25);
    TqvMark *m = blatt.Markierung();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MarkerList, (std::vector<TQvShape *>{a, b}));
    blatt.NachHinten(); // the group goes back, in its order
    EXPECT_EQ(blatt.Elemente.At(0), a);
    EXPECT_EQ(blatt.Elemente.At(1), b);
    EXPECT_EQ(blatt.Elemente.At(2), frei);
    // A member taken off the sheet leaves the group.
    blatt.Entferne(b);
    EXPECT_EQ(m->MarkerList, (std::vector<TQvShape *>{a}));
    m->LoescheMarkierteObjekte();
    EXPECT_EQ(blatt.Elemente.Count(), 2);
    EXPECT_EQ(blatt.Elemente.IndexOf(gesperrt), 1);
}

TEST_F(MarkTest, AddingTheCurrentElementAndThePanelOfTheGroup)
{
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    auto *b = neu<TqvRect>(30, 15, 40, 30);
    auto *gesperrt = neu<TqvRect>(50, 10, 60, 20);
    EditorPanelState panel;
    blatt.Panel = &panel;
    TqvMark *m = blatt.NeueMarkierung(0, 0);
    m->SetCBounds(0, 0, 10000, 10000);
    // Marking makes the element current, which is what AddMarker takes; its own mark is then
    // cleared.
    a->SetMarkiert(true);
    EXPECT_EQ(m->AddMarker(), 1);
    EXPECT_FALSE(a->Markiert());
    b->SetMarkiert(true);
    EXPECT_EQ(m->AddMarker(), 1);
    EXPECT_EQ(m->MarkerList, (std::vector<TQvShape *>{a, b}));
    EXPECT_EQ(m->Left(), a->Left());
    EXPECT_EQ(m->Top() + m->Height(), b->Top() + b->Height());

    // The panel shows the group's box and resizes it; only changed values reach members.
    EXPECT_EQ(panel.Objekt, m);
    EXPECT_DOUBLE_EQ(panel.Daten.eBreite, 30);
    EXPECT_DOUBLE_EQ(panel.Daten.eMPy, 20);
    EXPECT_TRUE(panel.Visu.btnSchlossZu_vis);
    // Width 30 becomes 60 with the left edge at 0, so the distances from that edge double: a spans
    // 0 to 20 and b 40 to 60. The heights stay.
    panel.Daten.eLinks = 0;
    panel.Daten.eBreite = 60;
    panel.Daten.FarbeVoll = 0x00FF00;
    panel.Daten.FarbeUmriss = 0x0000FF;
    // Both colours were filled in but only the fill is flagged, so the pen stays black; assigning
    // also clears the flag.
    panel.Changed.FuellungFarbeChanged = true;
    m->EigenschaftenZuweisen(panel);
    EXPECT_NEAR(a->Links().mm(), 0, 1e-9);
    EXPECT_NEAR(a->Rechts().mm(), 20, 1e-9);
    EXPECT_NEAR(b->Rechts().mm(), 60, 1e-9);
    EXPECT_NEAR(b->Unten().mm(), 30, 1e-9);
    EXPECT_EQ(a->Brush.Color, 0x00FF00u);
    EXPECT_EQ(a->Pen.Color, 0x000000u);
    EXPECT_FALSE(panel.Changed.FuellungFarbeChanged);
    EXPECT_DOUBLE_EQ(panel.Daten.eBreite, 60);

    // A locked current element is not taken, nor is anything when none is current.
    gesperrt->SetMarkiert(true);
    // Locked only after being marked, so it is current and still refused.
    gesperrt->gesperrt = true;
    EXPECT_EQ(m->AddMarker(), 0);
    EXPECT_EQ(m->AddMarker(), 0);
    EXPECT_EQ(m->MarkerList.size(), 2u);
}

} // namespace mark_test
