#include "label/elements/QvLabel.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/TestContainer.h"

#include <gtest/gtest.h>

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

void setzeKasten(TqvRect &r, double l, double o, double rr, double u)
{
    r.qvrP1x = r.qvrP4x = l;
    r.qvrP2x = r.qvrP3x = rr;
    r.qvrP1y = r.qvrP2y = o;
    r.qvrP3y = r.qvrP4y = u;
    r.SetTopHeightLeftWidth();
}

// Writes the records of els one after the other from position 1; answers the used length.
int32_t schreibe(TLabelBlock &lbb, std::initializer_list<TQvShape *> els)
{
    int32_t pos = 1;
    for (TQvShape *e : els)
        e->Save(lbb, pos, false);
    return pos - 1;
}

// A symbol read from a library block holding the given members.
std::unique_ptr<TQvSymbol> ausBibliothek(TestContainer &c, std::initializer_list<TQvShape *> els)
{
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
    EXPECT_DOUBLE_EQ(s->Links(), 10);
    EXPECT_DOUBLE_EQ(s->Oben(), 10);
    EXPECT_DOUBLE_EQ(s->Rechts(), 50);
    EXPECT_DOUBLE_EQ(s->Unten(), 20);
    s->SetRechts(90);
    EXPECT_NEAR(s->Glied(0)->Links(), 10, 1e-9);
    EXPECT_NEAR(s->Glied(0)->Rechts(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Links(), 50, 1e-9);
    EXPECT_NEAR(s->Glied(1)->Rechts(), 90, 1e-9);
    // Far past the left edge: a box 0.1 mm wide remains.
    s->SetRechts(s->Links() - 100);
    EXPECT_NEAR(s->Rechts() - s->Links(), 0.1, 1e-9);
}

TEST(Symbol, SavedSymbolReloadsItsLockedMembersInOrder)
{
    TestContainer c;
    TqvRect a(&c, -1000, -1000), b(&c, -1000, -1000), d(&c, -1000, -1000);
    setzeKasten(a, 10, 10, 20, 20);
    setzeKasten(b, 20, 10, 30, 25);
    setzeKasten(d, 30, 10, 40, 30);
    auto s = ausBibliothek(c, {&a, &b, &d});
    s->syname = "Antenne";
    s->sygruppe = "Funk";
    TqvRect danach(&c, -1000, -1000);
    setzeKasten(danach, 1, 2, 3, 4);
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {s.get(), &danach});
    ASSERT_EQ(lbb[0], uint8_t('Y'));

    TQvSymbol z(&c, -1000, -1000);
    int32_t pos = 2;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, nullptr, nullptr));
    EXPECT_EQ(z.syname, "Antenne");
    EXPECT_EQ(z.sygruppe, "Funk");
    ASSERT_EQ(z.Anzahl(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(z.Glied(i)->gesperrt);
        EXPECT_EQ(z.Glied(i)->parentsymbol, &z);
    }
    EXPECT_NEAR(z.Glied(1)->Unten(), 25, 1e-9);
    EXPECT_NEAR(z.Glied(2)->Rechts(), 40, 1e-9);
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
    for (int32_t ende = laenge - 1; ende >= 2; --ende) {
        SCOPED_TRACE(ende);
        TQvSymbol z(&c, -1000, -1000);
        int32_t pos = 2;
        EXPECT_FALSE(z.Load(lbb, pos, ende, nullptr, nullptr));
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
    t.setLORU(10, 10, 45, 20);
    auto s = ausBibliothek(c, {&a, &t});
    ASSERT_EQ(s->Anzahl(), 2);
    // The text is emptied: it writes no record any more.
    dynamic_cast<TQvLabel *>(s->Glied(1))->Setcaption(QString());
    EXPECT_NEAR(s->Rechts(), 30, 1e-9);
    TqvRect danach(&c, -1000, -1000);
    setzeKasten(danach, 1, 2, 3, 4);
    TLabelBlock lbb{};
    const int32_t laenge = schreibe(lbb, {s.get(), &danach});
    TQvSymbol z(&c, -1000, -1000);
    int32_t pos = 2;
    ASSERT_TRUE(z.Load(lbb, pos, laenge, nullptr, nullptr));
    ASSERT_EQ(z.Anzahl(), 1);
    EXPECT_NEAR(z.Glied(0)->Links(), 10, 1e-9);
    EXPECT_NEAR(z.Glied(0)->Rechts(), 30, 1e-9);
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
    t.setLORU(20, 10, 40, 20);
    auto s = ausBibliothek(c, {&a, &t});
    ASSERT_EQ(s->Anzahl(), 2);
    s->SetPenColor(0x0000FF);
    s->SetBrushColor(0x00FF00);
    EXPECT_EQ(s->Glied(0)->Pen.Color, 0x0000FFu);
    EXPECT_EQ(s->Glied(0)->Brush.Color, 0x00FF00u);
    EXPECT_EQ(dynamic_cast<TQvLabel *>(s->Glied(1))->FontColor, 0x0000FFu);
}
