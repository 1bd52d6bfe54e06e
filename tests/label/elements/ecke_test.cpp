/*
 * Drags the grips of marked elements on a simulated sheet and checks what becomes of the element's
 * edges, angles, radius, font size or vertices. A test typically places an element with neu, marks
 * it so that its grips exist, fetches a grip by tag with griff, and moves it with ziehe or with
 * separate press, move and release calls. Some tests call updateOwner on the grip directly and so
 * leave out the mouse path. Lengths are in millimetres and mouse positions in pixels: ten pixels
 * make a millimetre and the sheet begins at pixel (50, 40), so 10 mm is x 150 and y 140.
 */
#include "label/elements/BlattTest.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvTextfeld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ecke_test {

using namespace qdlabel;

class EckeTest : public qdtest::BlattTest
{
};

TEST_F(EckeTest, HandlesStandAroundTheOwnerByTheirTag)
{
    // Box 10..50 x 10..30 mm: L 150, R 550, T 140, B 340 sheet pixels.
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    // The handles exist only while the element is marked, so this must precede the griff calls,
    // and no handle pointer may be kept past the unmarking below.
    r->SetMarkiert(true);
    struct Fall
    {
        int32_t tag, l, t, w, h;
    };
    const Fall faelle[] = {
        {1, 140, 130, 7, 7},    {2, 553, 130, 7, 7},    {3, 553, 343, 7, 7},
        {4, 140, 343, 7, 7},    {5, 347, 130, 7, 7},    {6, 553, 237, 7, 7},
        {7, 347, 343, 7, 7},    {8, 140, 237, 7, 7},    {11, 147, 133, 406, 1},
        {12, 556, 137, 1, 207}, {13, 147, 346, 406, 1}, {14, 143, 137, 1, 207},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.tag);
        TQvEcke *e = griff(*r, f.tag);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Left(), f.l);
        EXPECT_EQ(e->Top(), f.t);
        EXPECT_EQ(e->Width(), f.w);
        EXPECT_EQ(e->Height(), f.h);
        EXPECT_TRUE(e->Visible);
    }
    // Unmarking frees them.
    r->SetMarkiert(false);
    EXPECT_TRUE(r->Ecken.empty());
}

TEST_F(EckeTest, CornerDragsKeepTheAspectOrResetTheCorner)
{
    // dxmm and dymm are the drag in millimetres, l, o, r, u the edges expected after it. The
    // corner opposite the dragged one stays in place.
    struct Fall
    {
        const char *was;
        int32_t tag;
        double dxmm, dymm;
        double l, o, r, u;
    };
    // A 40 x 20 mm rectangle at 10..50 x 10..30.
    const Fall faelle[] = {
        // The smaller move (vertical) wins: bottom 2 mm down, right follows by 4 mm.
        {"bottom-right out", 3, 10, 2, 10, 10, 54, 32},
        {"bottom-right in", 3, -4, -10, 10, 10, 46, 28},
        {"bottom-right left and down", 3, -10, 2, 10, 10, 50, 30},
        {"top-left out", 1, -4, -10, 6, 8, 50, 30},
        {"top-left right and up", 1, 5, -5, 10, 10, 50, 30},
        {"top-right out", 2, 8, -2, 10, 8, 54, 30},
        {"bottom-left out", 4, -2, 6, 8, 10, 50, 31},
    };
    // Example "bottom-right in": 4 mm to the left beats 10 mm up, so the right edge goes from 50
    // to 46 and the bottom follows by 4 * 20 / 40 = 2 mm to 28. Where one direction would enlarge
    // the box and the other shrink it, as with 10 mm left and 2 mm down, no size fits both and the
    // box stays as it was.
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case needs a fresh 40 x 20 mm box, since the expected edges are absolute and do not
        // build on the previous drag.
        blatt.Elemente.Clear();
        auto *r = neu<TqvRect>(10, 10, 50, 30);
        r->Linienstaerke = 0.5;
        r->SetMarkiert(true);
        ziehe(*griff(*r, f.tag), int32_t(f.dxmm * 10), int32_t(f.dymm * 10));
        EXPECT_NEAR(r->Links().mm(), f.l, 1e-9);
        EXPECT_NEAR(r->Oben().mm(), f.o, 1e-9);
        EXPECT_NEAR(r->Rechts().mm(), f.r, 1e-9);
        EXPECT_NEAR(r->Unten().mm(), f.u, 1e-9);
        // The line width scales with the box.
        EXPECT_NEAR(r->Linienstaerke, 0.5 * (f.r - f.l) / 40, 1e-9);
        // Handles are back, around the new box.
        EXPECT_TRUE(griff(*r, 3)->Visible);
        // The same 3 pixel gap as before the drag, now measured from the new right edge.
        EXPECT_EQ(griff(*r, 3)->Left(), px(f.r, true) + 3);
    }
}

TEST_F(EckeTest, EdgeHandlesMoveOneEdgeButACircleStaysRound)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    // The 33 pixels downwards must have no effect, because a side handle follows only the axis of
    // its own edge.
    ziehe(*griff(*r, 6), 70, 33);
    EXPECT_NEAR(r->Rechts().mm(), 57, 1e-9);
    EXPECT_NEAR(r->Oben().mm(), 10, 1e-9);
    EXPECT_NEAR(r->Unten().mm(), 30, 1e-9);
    EXPECT_NEAR(r->Links().mm(), 10, 1e-9);

    auto *k = neu<TqvCircle>(10, 10, 30, 30);
    // With istkreis set, moving one side alone would make an ellipse. The top goes up 5 mm, so the
    // left side goes out 5 mm as well and the box becomes 25 x 25 mm.
    k->istkreis = true;
    k->SetMarkiert(true);
    ziehe(*griff(*k, 5), 0, -50); // top 5 mm up
    EXPECT_NEAR(k->Oben().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Links().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Rechts().mm(), 30, 1e-9);
    EXPECT_NEAR(k->Unten().mm(), 30, 1e-9);
}

TEST_F(EckeTest, EachSideOfACircleKeepsItRound)
{
    // The three drags build on each other: the box grows from 20 to 25, 30 and 35 mm, and each
    // expectation starts from the edges the drag before it left behind.
    auto *k = neu<TqvCircle>(10, 10, 30, 30);
    k->istkreis = true;
    k->SetMarkiert(true);
    // Right side 5 mm out: the top follows, the bottom-left corner stays.
    ziehe(*griff(*k, 6), 50, 0);
    EXPECT_NEAR(k->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(k->Oben().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Rechts().mm(), 35, 1e-9);
    EXPECT_NEAR(k->Unten().mm(), 30, 1e-9);
    // Left side 5 mm out: the bottom follows, the top-right corner stays.
    ziehe(*griff(*k, 8), -50, 0);
    EXPECT_NEAR(k->Links().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Oben().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Rechts().mm(), 35, 1e-9);
    EXPECT_NEAR(k->Unten().mm(), 35, 1e-9);
    // Bottom 5 mm down: the right side follows, the top-left corner stays.
    ziehe(*griff(*k, 7), 0, 50);
    EXPECT_NEAR(k->Links().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Oben().mm(), 5, 1e-9);
    EXPECT_NEAR(k->Rechts().mm(), 40, 1e-9);
    EXPECT_NEAR(k->Unten().mm(), 40, 1e-9);
}

TEST_F(EckeTest, TheEndPointDraggedLeftOfTheStartBecomesTheStart)
{
    auto *l = neu<TQvLinie>(10, 10, 30, 20);
    l->SetMarkiert(true);
    TQvEcke *e = griff(*l, 10);
    TQvEcke *s = griff(*l, 9);
    // The third argument tells whether the pointer is over the sheet. The press lands inside the
    // handle, 2 pixels from its top-left corner.
    blatt.MausDruck(e->Left() + 2, e->Top() + 2, true);
    blatt.MausBewegung(px(5, true), px(25, false), true);
    blatt.MausLos(px(5, true), px(25, false), true);
    // The left point of a line counts as its start. The dragged point (5, 25) is now left of (10,
    // 10), so the two handles exchange their tags while the objects stay the same, and the grabbed
    // one stays under the pointer.
    EXPECT_EQ(e->Tag, 9);
    EXPECT_EQ(s->Tag, 10);
    // startp is 0 when the start is the top-left corner of the box and 1 when it is the
    // bottom-left one. The box alone cannot tell the two diagonals apart.
    EXPECT_EQ(l->startp, 1);
    EXPECT_NEAR(l->Links().mm(), 5, 1e-9);
    EXPECT_NEAR(l->Rechts().mm(), 10, 1e-9);
    EXPECT_NEAR(l->Oben().mm(), 10, 1e-9);
    EXPECT_NEAR(l->Unten().mm(), 25, 1e-9);
    // The handle stands on the pointer: the start at the bottom-left corner.
    EXPECT_EQ(e->Left(), px(5, true) - 3);
    EXPECT_EQ(e->Top(), px(25, false) - 3);
}

TEST_F(EckeTest, EdgesOfATurnedPlaceholderMoveTheNeighbouringEdgeAlong)
{
    for (int32_t tag = 5; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        blatt.Elemente.Clear();
        auto *ph = neu<TQvPlatzhalter>(20, 20, 60, 40);
        ph->Caption = QStringLiteral("DL1ABC");
        // The size under test has to come from the drag, not from fitting the box to the text.
        ph->phAutosize = false;
        ph->SetWinkel(std::numbers::pi / 6);
        ASSERT_TRUE(ph->Schraeg());
        ph->SetMarkiert(true);
        TQvEcke *e = griff(*ph, tag);
        ASSERT_NE(e, nullptr);
        // The edges are read back after the turn, because the expected values relate to the turned
        // element and not to the box given to neu.
        const double L0 = ph->Links().mm(), T0 = ph->Oben().mm(), R0 = ph->Rechts().mm(),
                     B0 = ph->Unten().mm();
        const double W0 = R0 - L0, H0 = B0 - T0;
        // 3 mm outwards; the edge lands on the pointer's pixel.
        const int32_t dx = tag == 6 ? 30 : tag == 8 ? -30 : 0;
        const int32_t dy = tag == 5 ? -30 : tag == 7 ? 30 : 0;
        ziehe(*e, dx, dy);
        // The moved edge may be off by one pixel, 0.1 mm, but the neighbour must match the edge's
        // real position exactly. The neighbour's share keeps width to height constant: if W0 were
        // twice H0, a top edge 3 mm higher would take the left edge 6 mm outwards. Top and bottom
        // take the left edge along, right and left take the top edge, which differs from the pairs
        // used for a circle.
        switch (tag) {
        case 5:
            EXPECT_NEAR(ph->Oben().mm(), T0 - 3, 0.1);
            EXPECT_NEAR(ph->Links().mm(), L0 + W0 * (ph->Oben().mm() - T0) / H0, 1e-9);
            break;
        case 6:
            EXPECT_NEAR(ph->Rechts().mm(), R0 + 3, 0.1);
            EXPECT_NEAR(ph->Oben().mm(), T0 + H0 * (R0 - ph->Rechts().mm()) / W0, 1e-9);
            break;
        case 7:
            EXPECT_NEAR(ph->Unten().mm(), B0 + 3, 0.1);
            EXPECT_NEAR(ph->Links().mm(), L0 - W0 * (ph->Unten().mm() - B0) / H0, 1e-9);
            break;
        default:
            EXPECT_NEAR(ph->Links().mm(), L0 - 3, 0.1);
            EXPECT_NEAR(ph->Oben().mm(), T0 + H0 * (ph->Links().mm() - L0) / W0, 1e-9);
            break;
        }
    }
}

TEST_F(EckeTest, WithTheGridEveryEdgeEndsOnTheStep)
{
    blatt.Gitterausrichtung = true;
    blatt.LabelBlatt.FGitter = true;
    blatt.LabelBlatt.Gitterabstand = 25; // 2.5 mm
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    // The right edge would land on 53.3 mm; the nearest multiple of 2.5 is 52.5.
    ziehe(*griff(*r, 6), 33, 0); // 3.3 mm
    EXPECT_NEAR(r->Rechts().mm(), 52.5, 1e-9);
    ziehe(*griff(*r, 3), 61, 17);
    // remainder gives the signed distance to the nearest multiple, so a value a hair below a step
    // yields a tiny negative number. fmod would yield almost 2.5 there and fail the comparison.
    for (double v : {r->Links().mm(), r->Oben().mm(), r->Rechts().mm(), r->Unten().mm()})
        EXPECT_NEAR(std::remainder(v, 2.5), 0, 1e-9) << v;
}

TEST_F(EckeTest, LineEndsSwapTheirRolesWhenOnePassesTheOther)
{
    auto *l = neu<TQvLinie>(10, 10, 30, 20);
    l->SetMarkiert(true);
    ASSERT_EQ(l->startp, 0);
    TQvEcke *start = griff(*l, 9);
    TQvEcke *ende = griff(*l, 10);
    EXPECT_EQ(start->Left(), px(10, true) - 3);
    EXPECT_EQ(start->Top(), px(10, false) - 3);
    // The start point (top-left) dragged past the end to (40, 15) mm.
    const int32_t x0 = start->Left() + 2, y0 = start->Top() + 2;
    // Press, moves and release are separate here so that the swapped roles can be checked while
    // the button is still down.
    blatt.MausDruck(x0, y0, true);
    blatt.MausBewegung(px(40, true), px(15, false), true);
    EXPECT_EQ(start->Tag, 10);
    EXPECT_EQ(ende->Tag, 9);
    EXPECT_EQ(l->startp, 1);
    // The end (30, 20) has become the left point and thus the start; the dragged point (40, 15) is
    // the end at the top right.
    EXPECT_NEAR(l->Links().mm(), 30, 1e-9);
    EXPECT_NEAR(l->Rechts().mm(), 40, 1e-9);
    EXPECT_NEAR(l->Oben().mm(), 15, 1e-9);
    EXPECT_NEAR(l->Unten().mm(), 20, 1e-9);
    // The same handle keeps moving the point under the pointer.
    blatt.MausBewegung(px(45, true), px(12, false), true);
    blatt.MausLos(px(45, true), px(12, false), true);
    EXPECT_NEAR(l->Rechts().mm(), 45, 1e-9);
    EXPECT_NEAR(l->Links().mm(), 30, 1e-9);
    EXPECT_NEAR(l->Oben().mm(), 12, 1e-9);
    EXPECT_EQ(l->startp, 1);
    // Two moves between one press and one release make a single undo step.
    EXPECT_EQ(undo, 1);

    // The end point dragged above the start turns the line the other way up.
    auto *m = neu<TQvLinie>(10, 10, 30, 20);
    m->SetMarkiert(true);
    TQvEcke *e = griff(*m, 10);
    blatt.MausDruck(e->Left() + 2, e->Top() + 2, true);
    blatt.MausBewegung(px(30, true), px(5, false), true);
    blatt.MausLos(px(30, true), px(5, false), true);
    // The end stays on the right, so no tags are exchanged. Only the diagonal flips, as the start
    // (10, 10) now lies below the end (30, 5).
    EXPECT_EQ(m->startp, 1);
    EXPECT_NEAR(m->Oben().mm(), 5, 1e-9);
    EXPECT_NEAR(m->Unten().mm(), 10, 1e-9);
}

TEST_F(EckeTest, FrameLinesAreNoDragSource)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    TQvEcke *oben = griff(*r, 11);
    // The point is 100 pixels along the top line, clear of the handles at both ends and in the
    // middle, so only the line itself could answer.
    EXPECT_EQ(blatt.GriffBei(oben->Left() + 100, oben->Top()), nullptr);
    oben->updateOwner(0, 0);
    EXPECT_NEAR(r->Oben().mm(), 10, 1e-9);
    EXPECT_NEAR(r->Links().mm(), 10, 1e-9);
}

TEST_F(EckeTest, ADropOutsideTheSheetKeepsTheLastStepAndRecordsNoUndo)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    TQvEcke *e = griff(*r, 6);
    const int32_t x = e->Left() + 2, y = e->Top() + 2;
    blatt.MausDruck(x, y, true);
    EXPECT_FALSE(griff(*r, 3)->Visible); // hidden while dragging
    blatt.MausBewegung(x + 50, y, true);
    blatt.MausBewegung(x + 5000, y, false); // left the sheet: not followed
    blatt.MausLos(x + 5000, y, false);
    // The 50 pixels moved over the sheet remain in force: the release neither follows the outside
    // pointer nor takes the edge back to 50 mm.
    EXPECT_NEAR(r->Rechts().mm(), 55, 1e-9);
    EXPECT_EQ(undo, 0);
    EXPECT_TRUE(griff(*r, 3)->Visible);
    EXPECT_FALSE(blatt.ZiehtGerade());
}

TEST_F(EckeTest, AZeroSizeElementStaysFiniteAndOnTheSheet)
{
    // With width and height 0 the aspect ratio is 0 / 0, and the line width, which scales with the
    // box, would inherit a NaN or an infinity. The same element goes through all eight handles, so
    // later drags start from whatever the earlier ones left.
    auto *r = neu<TqvRect>(20, 20, 20, 20);
    r->SetMarkiert(true);
    for (int32_t tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        ziehe(*griff(*r, tag), 30, 20);
        for (double v :
             {r->Links().mm(), r->Oben().mm(), r->Rechts().mm(), r->Unten().mm(), r->Linienstaerke})
            EXPECT_TRUE(std::isfinite(v));
        // Dragging must not drop the element from the sheet's list, even when it has no extent.
        EXPECT_EQ(blatt.Elemente.IndexOf(r), 0);
        EXPECT_GE(r->Rechts().mm(), r->Links().mm());
        EXPECT_GE(r->Unten().mm(), r->Oben().mm());
    }
}

TEST_F(EckeTest, TextFittingFollowsTheKindOfText)
{
    auto *ph = neu<TQvPlatzhalter>(10, 10, 40, 20);
    ph->Caption = QStringLiteral("DL1ABC");
    ph->Fontheight = 5;
    ph->phAutosize = false;
    auto *tf = neu<TqvTextfeld>(10, 30, 40, 40);
    tf->Caption = QStringLiteral("Text");
    tf->Fontheight = 5;
    // The casts give both elements their common base type, which the initializer list needs.
    for (TQvLabel *t : {static_cast<TQvLabel *>(ph), static_cast<TQvLabel *>(tf)}) {
        t->SetMarkiert(true);
        ziehe(*griff(*t, 7), 0, 100);
        EXPECT_NEAR(t->Fontheight, 5, 1e-9);
        // Ten millimetres down makes the 10 mm box about 20 mm high. The font height must stay at
        // 5, so the box grows without stretching the text.
        EXPECT_GT(t->Unten().mm() - t->Oben().mm(), 15);
    }
}

TEST_F(EckeTest, RadiusGripStopsAtHalfTheShorterSideAndActsOnlyAtTheDrop)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->istrund = true;
    r->qvrR = 2;
    r->SetMarkiert(true);
    TQvRundung *g = griff<TQvRundung>(*r, 1);
    ASSERT_NE(g, nullptr);
    // Grip 1 lies on the left side, 2 mm below the top-left corner.
    EXPECT_EQ(g->Left(), px(10, true) - 2);
    EXPECT_EQ(g->Top(), px(12, false) - 2);
    const int32_t x = g->Left() + 2, y = g->Top() + 2;
    blatt.MausDruck(x, y, true);
    blatt.MausBewegung(px(45, true), px(28, false), true);
    // The moves leave the radius alone; only the release applies it. The pointer is far inside, so
    // the limit decides: half of the 20 mm height is 10.
    EXPECT_NEAR(r->qvrR, 2, 1e-9);
    blatt.MausLos(px(45, true), px(28, false), true);
    EXPECT_NEAR(r->qvrR, 10, 1e-9);

    // A degenerate rectangle ignores the drop.
    r->qvrP3x = r->qvrP1x;
    g = griff<TQvRundung>(*r, 1);
    g->updateOwner(px(12, true), px(11, false));
    EXPECT_NEAR(r->qvrR, 10, 1e-9);
}

TEST_F(EckeTest, ArcGripsTakeTheDirectionFromTheCentre)
{
    constexpr double pi = std::numbers::pi;
    auto *k = neu<TqvCircle>(10, 10, 30, 30); // centre (20, 20)
    k->SetMarkiert(true);
    TQvArcEck *g1 = griff<TQvArcEck>(*k, 1);
    TQvArcEck *g2 = griff<TQvArcEck>(*k, 2);
    ASSERT_TRUE(g1 && g2);
    // Angles run clockwise on the screen because y grows downwards, so straight below is pi / 2.
    // Only the direction counts: the pointer is 8 mm from the centre, yet the grip settles on the
    // ellipse, 10 mm away.
    g1->updateOwner(px(20, true), px(28, false)); // straight below
    EXPECT_NEAR(k->qvcWinkel1, pi / 2, 1e-9);
    g2->updateOwner(px(20, true), px(12, false)); // straight above
    EXPECT_NEAR(k->qvcWinkel2, 3 * pi / 2, 1e-9);
    // The grip stands on the ellipse at its angle: below the centre.
    EXPECT_EQ(g1->Left(), px(20, true) - 2);
    EXPECT_EQ(g1->Top(), px(30, false) - 2);
    // Both angles would be 3 pi / 2. Equal angles stand for the full ellipse, and they are reset
    // to 0.
    g1->updateOwner(px(20, true), px(12, false)); // both equal: a full ellipse again
    EXPECT_EQ(k->qvcWinkel1, 0);
    EXPECT_EQ(k->qvcWinkel2, 0);
    k->qvcWinkel1 = 1;
    g1->updateOwner(px(20, true), px(20, false)); // on the centre: no direction
    EXPECT_EQ(k->qvcWinkel1, 1);
}

TEST_F(EckeTest, VertexGripsMoveTheirVertexOnly)
{
    auto *pl = neu<TQvPolyLinie>(0, 0, 0, 0);
    // The vertices are assigned directly, so SetTopHeightLeftWidth has to bring the pixel bounds
    // up to date before the grips are created.
    pl->PANeu = {{10, 10}, {30, 20}, {20, 40}};
    pl->phZeigeEcken = true;
    pl->SetTopHeightLeftWidth();
    pl->SetMarkiert(true);
    TqvPLEcke *g = griff<TqvPLEcke>(*pl, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Left(), px(30, true) - 2);
    ziehe(*g, 50, -30);
    EXPECT_NEAR(pl->PANeu[1].x.mm(), 35, 1e-9);
    EXPECT_NEAR(pl->PANeu[1].y.mm(), 17, 1e-9);
    EXPECT_NEAR(pl->PANeu[0].x.mm(), 10, 1e-9);
    // A grip whose number is beyond the vertices changes nothing.
    TqvPLEcke fremd(pl, 3);
    fremd.updateOwner(0, 0);
    EXPECT_EQ(pl->PANeu.size(), 3u);
    EXPECT_NEAR(pl->PANeu[2].x.mm(), 20, 1e-9);
}

TEST_F(EckeTest, MoveGripCentresTheOwnerOnThePointer)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30); // centre (30, 20)
    r->SetMarkiert(true);
    TQvKreuz *k = griff<TQvKreuz>(*r, 0);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Left(), px(30, true) - 4);
    EXPECT_EQ(k->Top(), px(20, false) - 4);
    // Pressed 2 pixels left of and above the grip's centre, which goes to the pointer.
    ziehe(*k, 100, 50);
    // The grip's centre was at pixel (350, 240) and the press at (348, 238). After the drag the
    // pointer is at (448, 288), which is (39.8, 24.8) mm, and half of 40 x 20 mm less gives 19.8
    // and 14.8.
    EXPECT_NEAR(r->Links().mm(), 19.8, 1e-9);
    EXPECT_NEAR(r->Oben().mm(), 14.8, 1e-9);
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 40, 1e-9);
    EXPECT_FALSE(r->wirdgezogen);
    EXPECT_EQ(undo, 1);

    // All edges at pixel 0: the grip is hidden.
    blatt.LabelBlatt.Left = blatt.LabelBlatt.Top = 0;
    // With the sheet moved to the origin, 0 mm is pixel 0 on both axes; at the usual offset this
    // box would lie at (50, 40).
    auto *n = neu<TqvRect>(0, 0, 0, 0);
    n->SetMarkiert(true);
    EXPECT_FALSE(griff<TQvKreuz>(*n, 0)->Visible);
}

TEST_F(EckeTest, PlaceholderGripsFollowTheTextAndItsAlignment)
{
    auto *ph = neu<TQvPlatzhalter>(10, 10, 60, 30); // 200 pixels high
    ph->Caption = QStringLiteral("ABCD");
    ph->Fontheight = 5;
    ph->Fontwidth = 2;
    ph->phFormat = 0; // left, top
    ph->SetMarkiert(true);
    TQvPHEcke *links = griff<TQvPHEcke>(*ph, 8);
    TQvPHEcke *oben = griff<TQvPHEcke>(*ph, 5);
    TQvPHEcke *rechts = griff<TQvPHEcke>(*ph, 6);
    ASSERT_TRUE(links && oben && rechts);
    EXPECT_TRUE(links->Visible);
    EXPECT_EQ(links->Left(), px(10, true));
    // The text is anchored at the left and at the top, so the grips on those two sides must leave
    // the font as it is.
    links->updateOwner(px(20, true), px(20, false));
    oben->updateOwner(px(20, true), px(15, false));
    EXPECT_NEAR(ph->Fontwidth, 2, 1e-9);
    EXPECT_NEAR(ph->Fontheight, 5, 1e-9);
    rechts->startdragx = 4;
    rechts->updateOwner(px(30, true) - 2, px(20, false)); // far rule: edge at 30 mm
    // The edge at 30 mm leaves 20 mm from the left side of the box, and 20 / 4 gives a font width
    // of 5.
    EXPECT_NEAR(ph->Fontwidth, 20.0 / 4, 1e-9);
    EXPECT_FALSE(ph->phAutosize);

    // An empty caption ignores the grips; a turned box shows none.
    ph->Caption.clear();
    rechts->updateOwner(px(50, true), px(20, false));
    EXPECT_NEAR(ph->Fontwidth, 5, 1e-9);
    // Shifting one corner by a millimetre is enough to make the box no longer upright. updateShape
    // then has to hide the grip.
    ph->qvrP4x = ph->qvrP4x + Length::fromMm(1);
    links->updateShape();
    EXPECT_FALSE(links->Visible);
}

TEST_F(EckeTest, RotationGripStartsBesideTheCentreAndTurnsByItsAngle)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30); // centre at pixel (350, 240)
    r->SetMarkiert(true);
    blatt.ClientWidth = 1200;
    blatt.ClientHeight = 800;
    TqvDrehung *d = blatt.StarteDrehung(r);
    ASSERT_NE(d, nullptr);
    // The grip starts 70 pixels to the right of and above the centre (350, 240).
    EXPECT_EQ(d->Ecke.topLeft(), QPoint(420, 170));
    EXPECT_FALSE(griff(*r, 1)->Visible);
    // A quarter turn clockwise about the centre.
    blatt.MausDruck(d->Ecke.left() + 3, d->Ecke.top() + 3, true);
    // A clockwise quarter turn on a y-down screen maps (x, y) to (-y, x), so (73, -67) becomes
    // (67, 73). The 40 x 20 mm box around (30, 20) turns into 20 x 40 mm: 20..40 by 0..40.
    blatt.MausBewegung(350 + 67, 240 + 73, true); // grip centre was at (+73, -67)
    blatt.MausLos(350 + 67, 240 + 73, true);
    EXPECT_NEAR(r->Links().mm(), 20, 1e-6);
    EXPECT_NEAR(r->Rechts().mm(), 40, 1e-6);
    EXPECT_NEAR(r->Oben().mm(), 0, 1e-6);
    EXPECT_NEAR(r->Unten().mm(), 40, 1e-6);
    EXPECT_EQ(undo, 1);
    // A press beside the grip ends the mode; the grips come back.
    blatt.MausDruck(5, 5, true);
    blatt.MausLos(5, 5, true);
    EXPECT_EQ(blatt.Drehung(), nullptr);
    EXPECT_TRUE(griff(*r, 1)->Visible);

    // On a narrow sheet the grip starts on the left of the centre.
    blatt.ClientWidth = 400;
    // On the right the grip would start at 420, beyond the width of 400. The mode had ended, so d
    // must be taken anew.
    d = blatt.StarteDrehung(r);
    EXPECT_EQ(d->Ecke.left(), r->Left() + r->Width() / 2 - 70);
    // The pointer on the centre turns nothing.
    const double p1x = r->qvrP1x.mm();
    d->DragOver(r->Left() + r->Width() / 2, r->Top() + r->Height() / 2);
    // Compared exactly, since a pointer without a direction must not even cause a rounding change.
    EXPECT_EQ(r->qvrP1x.mm(), p1x);
}

} // namespace ecke_test
