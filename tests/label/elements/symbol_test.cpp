/*
 * Builds shapes with known millimetre boxes, writes their records into a label block and reads
 * them back as the members of one symbol, then checks that changes to the symbol reach those
 * members. Most tests go through the same helpers: a box is set, the records are written from
 * position 1, and the library reader turns them into a symbol. The source shapes stay outside the
 * symbol, so one shape can feed several symbols. Further tests save whole symbols and load them
 * again, drive the editor panel, and check the selection box that converts millimetres to pixels.
 */
#include "label/elements/GetSBox.h"
#include "label/druck/Length.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/TestContainer.h"

#include <gtest/gtest.h>

#include <numbers>

namespace symbol_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

// The edges come in the order left, top, right, bottom, all in millimetres: 10, 10, 30, 20 is a
// box 20 mm wide and 10 mm high.
void setzeKasten(TqvRect &r, double l, double o, double rr, double u)
{
    r.SetzeKasten(Length::fromMm(l), Length::fromMm(o), Length::fromMm(rr), Length::fromMm(u));
    r.SetTopHeightLeftWidth();
}

// Writes the records of els one after the other from position 1; answers the used length.
int32_t schreibe(TLabelBlock &lbb, std::initializer_list<TQvShape *> els)
{
    // Positions in a block are 1-based and pos is the next free one after each Save. If the
    // records fill 40 bytes, pos ends at 41 and 40 is returned, which is also the last position a
    // reader may use.
    int32_t pos = 1;
    for (TQvShape *e : els)
        e->Save(lbb, pos, false);
    return pos - 1;
}

// A symbol read from a library block holding the given members.
std::unique_ptr<TQvSymbol> ausBibliothek(TestContainer &c, std::initializer_list<TQvShape *> els)
{
    // The block lives only in this function, so the tests work on what the symbol took from it.
    // LoadGlob starts on the first member's type letter and its result is not looked at here,
    // which is why callers check Anzahl() before they index with Glied(). The container must
    // outlive the symbol; callers declare it first.
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, els);
    auto s = std::make_unique<TQvSymbol>(&c, -1000, -1000);
    int32_t pos = 1;
    s->LoadGlob(100000, lbb, pos, laenge, nullptr, nullptr);
    return s;
}

} // namespace

TEST(Symbol, StretchingMovesEveryMemberInProportion)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 30, 20);
    setzeKasten(b, 30, 10, 50, 20);
    auto s = ausBibliothek(c, {&a, &b});
    ASSERT_EQ(s->Anzahl(), 2);
    EXPECT_DOUBLE_EQ(s->Links().mm(), 10);
    EXPECT_DOUBLE_EQ(s->Oben().mm(), 10);
    EXPECT_DOUBLE_EQ(s->Rechts().mm(), 50);
    EXPECT_DOUBLE_EQ(s->Unten().mm(), 20);
    // The width grows from 40 to 80 mm with the left edge fixed at 10, so distances from that edge
    // double: the member at 10 to 30 becomes 10 to 50, and the one at 30 to 50 becomes 50 to 90.
    // The shared edge stays shared.
    s->SetRechts(Length::fromMm(90));
    EXPECT_NEAR(s->Glied(0)->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(s->Glied(0)->Rechts().mm(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Links().mm(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Rechts().mm(), 90, 1e-9);
    // Far past the left edge: a box 0.1 mm wide remains.
    s->SetRechts(Length::fromMm(s->Links().mm() - 100));
    // The requested right edge is -90 mm, which would turn the box inside out. The edge stops 0.1
    // mm to the right of the left one instead, so the width never reaches zero or changes sign.
    EXPECT_NEAR(s->Rechts().mm() - s->Links().mm(), 0.1, 1e-9);
}

TEST(Symbol, EveryEdgeStretchesTheMembersFromTheOppositeEdge)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 30, 20);
    setzeKasten(b, 30, 10, 50, 20);
    auto s = ausBibliothek(c, {&a, &b});
    // The left edge 10 mm out: the right edge stays.
    s->SetLinks(Length::fromMm(0));
    // The width goes from 40 to 50 mm, a factor of 1.25 measured from the right edge at 50. The
    // inner edge at 30 lay 20 mm from it and now lies 25 mm from it, at 25.
    EXPECT_NEAR(s->Glied(0)->Links().mm(), 0, 1e-9);
    EXPECT_NEAR(s->Glied(0)->Rechts().mm(), 25, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Links().mm(), 25, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Rechts().mm(), 50, 1e-9);
    // Past the right edge: 0.1 mm remain.
    s->SetLinks(Length::fromMm(55));
    // The moved edge gives way, not the fixed one: 55 lies beyond 50, so the left edge lands at 50
    // - 0.1 = 49.9.
    EXPECT_NEAR(s->Links().mm(), 49.9, 1e-9);
    EXPECT_NEAR(s->Rechts().mm(), 50, 1e-9);
    // The bottom 5 mm up: the top stays.
    s->SetUnten(Length::fromMm(15));
    // The height halves from 10 to 5 mm. From here on just the vertical edges are checked, because
    // the step before has squeezed the symbol to 0.1 mm in width.
    EXPECT_NEAR(s->Glied(0)->Oben().mm(), 10, 1e-9);
    EXPECT_NEAR(s->Glied(0)->Unten().mm(), 15, 1e-9);
    // The top 10 mm up: the bottom stays; past the bottom 0.1 mm remain.
    s->SetOben(Length::fromMm(0));
    EXPECT_NEAR(s->Glied(1)->Oben().mm(), 0, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Unten().mm(), 15, 1e-9);
    // A top of 40 lies below the bottom at 15, so the top is held at 14.9 and the bottom does not
    // move.
    s->SetOben(Length::fromMm(40));
    EXPECT_NEAR(s->Unten().mm() - s->Oben().mm(), 0.1, 1e-9);
    EXPECT_NEAR(s->Unten().mm(), 15, 1e-9);
}

TEST(Symbol, SavedSymbolReloadsItsLockedMembersInOrder)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000), d(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    setzeKasten(b, 20, 10, 30, 25);
    // The three boxes differ in their bottom and right edges, so a member that came back in the
    // wrong place would show in the checks on members 1 and 2 below.
    setzeKasten(d, 30, 10, 40, 30);
    auto s = ausBibliothek(c, {&a, &b, &d});
    s->syname = "Antenne";
    s->sygruppe = "Funk";
    // A plain rectangle is written straight after the symbol. It gives the load something to run
    // into if it read too far or counted its members wrongly.
    TqvRect danach(&c, -1000, -1000);
    setzeKasten(danach, 1, 2, 3, 4);
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {s.get(), &danach});
    ASSERT_EQ(lbb[0], uint8_t('Y'));

    TQvSymbol z(&c, -1000, -1000);
    // Load expects the type letter to be consumed already. The 'Y' stands at position 1, so
    // reading begins at 2; LoadGlob, by contrast, begins on a letter.
    int32_t pos = 2;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, nullptr, nullptr));
    EXPECT_EQ(z.syname, "Antenne");
    EXPECT_EQ(z.sygruppe, "Funk");
    ASSERT_EQ(z.Anzahl(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(z.Glied(i)->gesperrt);
        EXPECT_EQ(z.Glied(i)->parentsymbol, &z);
    }
    EXPECT_NEAR(z.Glied(1)->Unten().mm(), 25, 1e-9);
    EXPECT_NEAR(z.Glied(2)->Rechts().mm(), 40, 1e-9);
    // After the load pos is the 1-based position of the next record, hence the index pos - 1.
    // Finding the rectangle's 'R' there shows that the symbol used up exactly its own bytes.
    ASSERT_EQ(lbb[size_t(pos - 1)], uint8_t('R'));
}

TEST(Symbol, CutSymbolRecordFailsTheLoad)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    setzeKasten(b, 20, 10, 30, 25);
    auto s = ausBibliothek(c, {&a, &b});
    s->syname = "Antenne";
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {s.get()});
    // Every used length short of the full record is tried, down to 2, where just the first byte
    // behind the type letter is left. A fresh symbol per round keeps members of one failed load
    // out of the next.
    for (int32_t ende = laenge - 1; ende >= 2; --ende) {
        SCOPED_TRACE(ende);
        TQvSymbol z(&c, -1000, -1000);
        int32_t pos = 2;
        EXPECT_FALSE(z.Load(lbb, pos, ende, nullptr, nullptr));
        // A failed load may leave pos anywhere up to one past the last usable byte, but not
        // further, so no field was read across the cut.
        EXPECT_LE(pos, ende + 1);
    }
}

TEST(Symbol, MemberThatWritesNothingIsNotCountedAndDoesNotWidenTheBox)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 30, 20);
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("x");
    // The text reaches to 45 mm while the rectangle ends at 30. The right edge of the symbol
    // therefore tells whether the text still counts towards the box.
    t.setLORU(Length::fromMm(10), Length::fromMm(10), Length::fromMm(45), Length::fromMm(20));
    auto s = ausBibliothek(c, {&a, &t});
    ASSERT_EQ(s->Anzahl(), 2);
    // The text is emptied: it writes no record any more.
    dynamic_cast<TQvLabel *>(s->Glied(1))->Setcaption(QString());
    EXPECT_NEAR(s->Rechts().mm(), 30, 1e-9);
    TqvRect danach(&c, -1000, -1000);
    setzeKasten(danach, 1, 2, 3, 4);
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {s.get(), &danach});
    TQvSymbol z(&c, -1000, -1000);
    int32_t pos = 2;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, nullptr, nullptr));
    // The stored member count has to match the records really written. With a count of 2 the load
    // would go on into the rectangle that follows and take it for a member.
    ASSERT_EQ(z.Anzahl(), 1);
    EXPECT_NEAR(z.Glied(0)->Links().mm(), 10, 1e-9);
    EXPECT_NEAR(z.Glied(0)->Rechts().mm(), 30, 1e-9);
    EXPECT_EQ(lbb[size_t(pos - 1)], uint8_t('R'));
}

TEST(Symbol, LibraryReadingStopsAtALetterASymbolCannotHold)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    setzeKasten(b, 20, 10, 30, 20);
    TLabelBlock lbb{};
    int32_t pos = 1;
    a.Save(lbb, pos, false);
    // A lone type letter without a record body is put between two readable rectangles. Reading
    // ends there, so the second rectangle is not reached although it is intact and inside the used
    // length.
    SaveChar(kTypHilfsLinie, lbb, pos, false);
    b.Save(lbb, pos, false);
    TQvSymbol s(&c, -1000, -1000);
    int32_t cur = 1;
    s.LoadGlob(100000, lbb, cur, pos - 1, nullptr, nullptr);
    EXPECT_EQ(s.Anzahl(), 1);
    EXPECT_FALSE(s.DrehungErlaubt);
}

TEST(Symbol, OutlineColourReachesLinesAndTextsAtOnce)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("QSL");
    t.setLORU(Length::fromMm(20), Length::fromMm(10), Length::fromMm(40), Length::fromMm(20));
    auto s = ausBibliothek(c, {&a, &t});
    ASSERT_EQ(s->Anzahl(), 2);
    s->SetPenColor(0x0000FF);
    s->SetBrushColor(0x00FF00);
    EXPECT_EQ(s->Glied(0)->Pen.Color, 0x0000FFu);
    EXPECT_EQ(s->Glied(0)->Brush.Color, 0x00FF00u);
    // A text has its colour in FontColor, and the symbol's outline colour is what sets it; the
    // fill colour does not.
    EXPECT_EQ(dynamic_cast<TQvLabel *>(s->Glied(1))->FontColor, 0x0000FFu);
}

TEST(Symbol, SettersCalledThroughTheBaseClassReachTheMembers)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    a.Linienstaerke = 0.5;
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("QSL");
    t.setLORU(Length::fromMm(20), Length::fromMm(10), Length::fromMm(40), Length::fromMm(20));
    auto s = ausBibliothek(c, {&a, &t});
    ASSERT_EQ(s->Anzahl(), 2);
    // Copies are taken before the setters run, so the last checks can compare the symbol's own
    // brush and pen with their earlier state.
    const TQvBrush eigenerPinsel = s->Brush;
    const TQvPen eigenerStift = s->Pen;
    // The calls go through a base class pointer, so they reach the members only if the symbol's
    // versions are virtual overrides.
    TQvShape *el = s.get();
    el->SetPenColor(0x0000FF);
    el->SetBrushColor(0x00FF00);
    el->SetBrushStyle(bsClear);
    el->SetLinie(0.7);
    el->ChangeLinien(2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s->Glied(i)->Pen.Color, 0x0000FFu);
        EXPECT_EQ(s->Glied(i)->Brush.Color, 0x00FF00u);
        EXPECT_EQ(s->Glied(i)->Brush.Style, bsClear);
        // SetLinie replaces the old width, including the rectangle's 0.5, with 0.7, and
        // ChangeLinien(2) then multiplies it: 0.7 * 2 = 1.4. The order of the two calls matters
        // for this result.
        EXPECT_DOUBLE_EQ(s->Glied(i)->Linienstaerke, 1.4);
    }
    EXPECT_EQ(dynamic_cast<TQvLabel *>(s->Glied(1))->FontColor, 0x0000FFu);
    // The symbol's own stored colours are left to the panel transfer.
    EXPECT_EQ(s->Brush.Color, eigenerPinsel.Color);
    EXPECT_EQ(s->Brush.Style, eigenerPinsel.Style);
    EXPECT_EQ(s->Pen.Color, eigenerStift.Color);
}

TEST(Symbol, MovingByPixelsMovesEveryMemberAndItsPixelBounds)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 30, 20);
    setzeKasten(b, 30, 15, 50, 25);
    auto s = ausBibliothek(c, {&a, &b});
    ASSERT_EQ(s->Anzahl(), 2);
    const int32_t links0 = s->Glied(0)->Left(), links1 = s->Glied(1)->Left();
    const int32_t oben1 = s->Glied(1)->Top();
    s->Verschiebe(20, -30, false, true);
    // 10 pixels per millimetre: 2 mm right, 3 mm up, no member changes its size.
    EXPECT_NEAR(s->Glied(0)->Links().mm(), 12, 1e-9);
    EXPECT_NEAR(s->Glied(0)->Rechts().mm(), 32, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Links().mm(), 32, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Oben().mm(), 12, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Unten().mm(), 22, 1e-9);
    EXPECT_EQ(s->Glied(0)->Left(), links0 + 20);
    EXPECT_EQ(s->Glied(1)->Left(), links1 + 20);
    EXPECT_EQ(s->Glied(1)->Top(), oben1 - 30);
    // The first member is the leftmost one, so its old pixel edge also serves as the symbol's.
    EXPECT_EQ(s->Left(), links0 + 20);
}

namespace {

// Coordinates are in millimetres and the points are joined in the order given. The caller keeps
// the polyline; a symbol built from it gets its own member from the written record.
std::unique_ptr<TQvPolyLinie> linie(TestContainer &c, std::initializer_list<TDPoint> punkte)
{
    auto p = std::make_unique<TQvPolyLinie>(&c, -1000, -1000);
    for (const TDPoint &q : punkte)
        p->AddPointe(q.x, q.y, false);
    return p;
}

} // namespace

TEST(Symbol, OnlyASymbolOfOnePolylineTurns)
{
    TestContainer c;
    auto haken = linie(c, {{10, 10}, {30, 10}, {30, 20}});
    auto zweite = linie(c, {{40, 10}, {50, 20}});
    TqvRect r(&c, -1000, -1000);
    setzeKasten(r, 40, 10, 50, 20);
    struct Fall
    {
        const char *was;
        std::initializer_list<TQvShape *> glieder;
        bool dreht;
    };
    const Fall faelle[] = {
        {"one polyline", {haken.get()}, true},
        {"polyline and rectangle", {haken.get(), &r}, false},
        {"two polylines", {haken.get(), zweite.get()}, false},
        {"rectangle only", {&r}, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        // Each case gets a new symbol, because SetWinkel below changes the members. The polyline
        // and rectangle can appear in several cases since they are only written out, never turned
        // themselves.
        auto s = ausBibliothek(c, f.glieder);
        EXPECT_EQ(s->DrehungErlaubt, f.dreht);
        EditorPanelState panel;
        s->EnableEingabe(panel);
        EXPECT_EQ(panel.Visu.eWinkel_en, f.dreht);
        EXPECT_EQ(panel.Visu.btnWinkel_en, f.dreht);
        EXPECT_EQ(panel.Menu.mmDrehen_en, f.dreht);
        EXPECT_TRUE(panel.Menu.mmSymbolAufloesen_en);
        EXPECT_FALSE(panel.Visu.eStyle_en);
        EXPECT_EQ(panel.Objekt, s.get());
        const double breite = s->Rechts().mm() - s->Links().mm(),
                     hoehe = s->Unten().mm() - s->Oben().mm();
        s->SetWinkel(std::numbers::pi / 2);
        if (f.dreht) {
            // The turn goes into the points of the line, so the symbol's angle reads 0 again
            // afterwards. The hook of 20 by 10 mm becomes 10 by 20 mm, and at 254 pixels per inch
            // its width is 100 pixels.
            EXPECT_DOUBLE_EQ(s->Winkel(), 0);
            // A quarter turn swaps width and height; the box and pixels follow the line.
            EXPECT_NEAR(s->Rechts().mm() - s->Links().mm(), hoehe, 1e-9);
            EXPECT_NEAR(s->Unten().mm() - s->Oben().mm(), breite, 1e-9);
            EXPECT_EQ(s->Width(), Length::fromMm(hoehe).toDevicePixels(254.0));
        } else {
            EXPECT_NEAR(s->Rechts().mm() - s->Links().mm(), breite, 1e-9);
            EXPECT_NEAR(s->Unten().mm() - s->Oben().mm(), hoehe, 1e-9);
        }
    }
}

TEST(Symbol, CopyHoldsLockedCopiesOfItsMembersMovedAlong)
{
    TestContainer c;
    auto haken = linie(c, {{10, 10}, {30, 10}, {30, 20}});
    auto s = ausBibliothek(c, {haken.get()});
    ASSERT_TRUE(s->DrehungErlaubt);
    s->syname = "Haken";
    auto kopie = s->Dupliziere(false, 0, 0, nullptr);
    auto *k = dynamic_cast<TQvSymbol *>(kopie.get());
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->syname, "Haken");
    ASSERT_EQ(k->Anzahl(), 1);
    EXPECT_NE(k->Glied(0), s->Glied(0));
    EXPECT_TRUE(k->Glied(0)->gesperrt);
    // The parent pointer must name the copy. Were it left on the source, the copied member would
    // depend on a symbol it does not belong to.
    EXPECT_EQ(k->Glied(0)->parentsymbol, k);
    EXPECT_TRUE(k->DrehungErlaubt);
    // 10 pixels at 10 pixels per millimetre.
    EXPECT_NEAR(k->Links().mm(), 11, 1e-9);
    EXPECT_NEAR(k->Rechts().mm(), 31, 1e-9);
    EXPECT_NEAR(k->Oben().mm(), 11, 1e-9);
    EXPECT_NEAR(s->Links().mm(), 10, 1e-9);

    // Giving the members away undoes what joining a symbol did to them: the lock is lifted, the
    // parent is cleared, and the symbol is left empty.
    auto frei = k->GliederAbgeben();
    ASSERT_EQ(frei.size(), 1u);
    EXPECT_FALSE(frei[0]->gesperrt);
    EXPECT_EQ(frei[0]->parentsymbol, nullptr);
    EXPECT_EQ(k->Anzahl(), 0);
    s->DestroySymbol();
    EXPECT_EQ(s->Anzahl(), 0);
    EXPECT_DOUBLE_EQ(s->Rechts().mm(), 0);
}

TEST(Symbol, FontAndCardTagGoToEveryMember)
{
    TestContainer c;
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("QSL");
    t.setLORU(Length::fromMm(10), Length::fromMm(10), Length::fromMm(40), Length::fromMm(20));
    TqvRect r(&c, -1000, -1000);
    setzeKasten(r, 40, 10, 50, 20);
    auto s = ausBibliothek(c, {&t, &r});
    ASSERT_EQ(s->Anzahl(), 2);
    TQvShape *el = s.get();
    el->SetFontName(QString(300, QChar('A')));
    el->SetFontStyle(1);
    el->SetFontHeight(7);
    el->SetKarteKennz("R");
    auto *text = dynamic_cast<TQvLabel *>(s->Glied(0));
    // The name of 300 characters is cut to 255.
    EXPECT_EQ(text->Fontname.size(), 255);
    EXPECT_EQ(text->Fontstyle, 1);
    EXPECT_DOUBLE_EQ(text->Fontheight, 7);
    EXPECT_EQ(text->KarteKennz, "R");
    EXPECT_EQ(s->Glied(1)->KarteKennz, "R");
    // The tag is passed on to the members but not kept by the symbol itself.
    EXPECT_TRUE(s->KarteKennz.isEmpty());
}

TEST(Symbol, PanelChangesGoToTheMembersAndTheBoxStretchesThem)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 30, 20);
    setzeKasten(b, 30, 10, 50, 20);
    a.SetPenColor(0x111111);
    b.SetPenColor(0x222222);
    TQvLabel t(&c, -1000, -1000);
    t.Setcaption("QSL");
    t.setLORU(Length::fromMm(10), Length::fromMm(20), Length::fromMm(30), Length::fromMm(25));
    auto s = ausBibliothek(c, {&a, &b, &t});
    ASSERT_EQ(s->Anzahl(), 3);
    EditorPanelState panel;
    s->EnableEingabe(panel);
    TMaskenEditorDatenRec &d = panel.Daten;
    // The symbol spans 10 to 50 mm across, so a width of 80 doubles it and gives the edges 50 and
    // 90 checked below.
    d.eLinks = 10, d.eOben = 10, d.eBreite = 80, d.eHoehe = 10;
    d.FarbeVoll = 0x00FF00;
    d.FarbeUmriss = 0x0000FF;
    d.eStyle = 1;
    // Only the fill colour is flagged as changed. The members follow these flags, while the
    // symbol's own brush and pen take the panel's values without them; the flag is cleared once
    // the change is applied.
    panel.Changed.FuellungFarbeChanged = true;
    s->EigenschaftenZuweisen(panel);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s->Glied(i)->Brush.Color, 0x00FF00u);
    // The outline colour was not changed: the members keep theirs, the symbol takes the panel's.
    EXPECT_EQ(s->Glied(0)->Pen.Color, 0x111111u);
    EXPECT_EQ(s->Glied(1)->Pen.Color, 0x222222u);
    EXPECT_EQ(s->Brush.Color, 0x00FF00u);
    EXPECT_EQ(s->Pen.Color, 0x0000FFu);
    EXPECT_EQ(s->Pen.Style, psDash);
    EXPECT_FALSE(panel.Changed.FuellungFarbeChanged);
    EXPECT_NEAR(s->Glied(0)->Rechts().mm(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Links().mm(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Rechts().mm(), 90, 1e-9);

    // Under the change lock the members still take a changed outline colour; the symbol's own
    // transfer (colours, box) waits.
    panel.Changed.UmrissFarbeChanged = true;
    panel.Changed.ChangeGesperrt = true;
    d.FarbeUmriss = 0x0000C0;
    // A width of 40 would bring the right edge back to 50 mm. It stays at 90 because the box waits
    // for the lock to end.
    d.eBreite = 40;
    s->EigenschaftenZuweisen(panel);
    EXPECT_EQ(s->Glied(0)->Pen.Color, 0x0000C0u);
    // Texts take the new outline colour, not the symbol's previous one.
    EXPECT_EQ(dynamic_cast<TQvLabel *>(s->Glied(2))->FontColor, 0x0000C0u);
    EXPECT_EQ(s->Pen.Color, 0x0000FFu);
    EXPECT_NEAR(s->Rechts().mm(), 90, 1e-9);
}

TEST(SymbolBox, ConvertsAtTheFormsOrThePrintersResolution)
{
    // The printer's data are replaced until the end of the test. The two axes get different
    // resolutions, so a mix-up of horizontal and vertical would show.
    qdbase::Seam<TDruckerDaten()>::Scoped drucker{DruckerDaten(), [] {
                                                      TDruckerDaten d;
                                                      d.LogpixelsX = 600;
                                                      d.LogpixelsY = 300;
                                                      return d;
                                                  }};
    TGetSymbolBox box;
    box.PixelsPerInch = 120;
    box.SetGruppe("Antennen und Masten");
    EXPECT_EQ(box.Gruppe(), "Antennen und Ma");
    for (bool absolut : {false, true}) {
        // 25.4 mm is one inch, so each result equals the resolution in use. The first flag picks
        // the horizontal axis, the second the form instead of the printer; the last one makes no
        // difference here.
        EXPECT_EQ(box.FOnKonvmm2Pix(Length::fromMm(25.4), true, true, absolut), 120);
        EXPECT_EQ(box.FOnKonvmm2Pix(Length::fromMm(25.4), true, false, absolut), 600);
        EXPECT_EQ(box.FOnKonvmm2Pix(Length::fromMm(25.4), false, false, absolut), 300);
        EXPECT_DOUBLE_EQ(box.FOnKonvPix2mm(300, false, false, absolut).mm(), 25.4);
    }
    box.PixelsPerInch = 0;
    // A resolution of 0 yields a length of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(box.ikonvPix2mm(50, true, true, false).mm(), 0);

    // A 25.4 mm wide symbol on the box is as many pixels wide as the form's resolution.
    box.PixelsPerInch = 96;
    TqvRect r(&box, -1000, -1000);
    setzeKasten(r, 5, 5, 30.4, 10);
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {&r});
    TQvSymbol s(&box, -1000, -1000);
    int32_t pos = 1;
    s.LoadGlob(100000, lbb, pos, laenge, nullptr, nullptr);
    EXPECT_EQ(s.Width(), 96);
    // 5 mm at 96 pixels per inch are 18.9 pixels, rounded to 19.
    EXPECT_EQ(s.Left(), 19);
}

} // namespace symbol_test
