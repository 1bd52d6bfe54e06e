#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/TestContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace symbolglieder_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

TMaskenOptionRec bedingung(uint8_t op, const QString &wert)
{
    TMaskenOptionRec r;
    r.setOperator(op);
    r.setWert(wert);
    r.setFeld(4);
    return r;
}

// The "Technik" symbol of group "Antenne": a rectangle, a line with three conditions and a
// polyline, written from position 1 and followed by a rectangle of its own.
struct TechnikBlock
{
    TestContainer c;
    TLabelBlock lbb{};
    int32_t laenge = 0;         // used length of the symbol record
    int32_t laengeMitRest = 0;  // used length with the following rectangle
    int32_t kopfLaenge = 0;     // bytes before the first member letter
    int32_t linieStart = 0;     // 0-based offset of the line's type letter
    int32_t bedingungStart = 0; // 0-based offset of the line's first condition count

    TechnikBlock()
    {
        TqvRect r(&c, -1000, -1000);
        r.SetzeKasten(Length::fromMm(10), Length::fromMm(10), Length::fromMm(30),
                      Length::fromMm(20));
        r.SetTopHeightLeftWidth();
        TQvLinie l(&c, -1000, -1000);
        l.setLORU(Length::fromMm(30), Length::fromMm(10), Length::fromMm(50), Length::fromMm(20));
        l.NurWennListe = {bedingung(1, "DL"), bedingung(2, "20m")};
        l.NichtwennListe = {bedingung(1, "CW")};
        TQvPolyLinie p(&c, -1000, -1000);
        p.AddPointe(Length::fromMm(10), Length::fromMm(30), false);
        p.AddPointe(Length::fromMm(30), Length::fromMm(40), false);

        TLabelBlock glieder{};
        int32_t pos = 1;
        for (TQvShape *e : std::initializer_list<TQvShape *>{&r, &l, &p})
            e->Save(glieder, pos, false);
        TQvSymbol s(&c, -1000, -1000);
        int32_t cur = 1;
        EXPECT_TRUE(s.LoadGlob(100000, glieder, cur, pos - 1, nullptr, nullptr));
        EXPECT_EQ(s.Anzahl(), 3);
        s.syname = "Technik";
        s.sygruppe = "Antenne";

        int32_t w = 1;
        s.Save(lbb, w, false);
        laenge = w - 1;
        TqvRect danach(&c, -1000, -1000);
        danach.SetTopHeightLeftWidth();
        danach.Save(lbb, w, false);
        laengeMitRest = w - 1;

        TLabelBlock nurRechteck{};
        int32_t rl = 1;
        r.Save(nurRechteck, rl, false);
        // 'Y', the two names and the member count come first.
        TLabelBlock kopf{};
        int32_t kl = 1;
        SaveChar(kTypSymbol, kopf, kl, false);
        SaveString(s.syname, kopf, kl, false);
        SaveString(s.sygruppe, kopf, kl, false);
        SaveInteger(3, kopf, kl, false);
        kopfLaenge = kl - 1;
        linieStart = kopfLaenge + (rl - 1);
        const auto erste = l.NurWennListe[0].bytes;
        const auto it = std::search(lbb.begin(), lbb.begin() + laenge, erste.begin(), erste.end());
        bedingungStart = int32_t(it - lbb.begin()) - 4;
    }
};

} // namespace

// A symbol record cut anywhere, or a member record that cannot be read, fails the symbol's
// load instead of reading the symbol's own fields from the member's bytes.
TEST(SymbolGlieder, CutRecordFailsAtEveryLength)
{
    TechnikBlock b;
    ASSERT_EQ(b.lbb[size_t(b.linieStart)], uint8_t('L'));
    ASSERT_GT(b.bedingungStart, b.linieStart);
    {
        TQvSymbol z(&b.c, -1000, -1000);
        int32_t pos = 2;
        ASSERT_TRUE(z.Load(b.lbb, pos, b.laenge, nullptr, nullptr));
        EXPECT_EQ(z.Anzahl(), 3);
        EXPECT_EQ(z.syname, "Technik");
        EXPECT_EQ(z.sygruppe, "Antenne");
        EXPECT_EQ(pos, b.laenge + 1);
    }
    int angenommen = 0;
    for (int32_t ende = 1; ende < b.laenge; ++ende) {
        TQvSymbol z(&b.c, -1000, -1000);
        int32_t pos = 2;
        if (z.Load(b.lbb, pos, ende, nullptr, nullptr)) {
            ++angenommen;
            ADD_FAILURE() << "accepted at used length " << ende << " of " << b.laenge;
        }
    }
    EXPECT_EQ(angenommen, 0);
}

TEST(SymbolGlieder, DamagedMemberFailsTheLoad)
{
    struct Fall
    {
        const char *was;
        std::function<void(TechnikBlock &)> beschaedige;
    };
    const Fall faelle[] = {
        {"condition count beyond the block",
         [](TechnikBlock &b) {
             const int32_t n = 0x01000000;
             std::memcpy(b.lbb.data() + b.bedingungStart, &n, 4);
         }},
        {"member letter no symbol holds",
         [](TechnikBlock &b) { b.lbb[size_t(b.linieStart)] = 'H'; }},
        {"member letter that is no letter",
         [](TechnikBlock &b) { b.lbb[size_t(b.linieStart)] = 0; }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        TechnikBlock b;
        f.beschaedige(b);
        TQvSymbol z(&b.c, -1000, -1000);
        int32_t pos = 2;
        EXPECT_FALSE(z.Load(b.lbb, pos, b.laengeMitRest, nullptr, nullptr));
        EXPECT_LE(z.Anzahl(), 1);
    }
}

// Reading a library block stops at a member that cannot be read and says so.
TEST(SymbolGlieder, LibraryReadingReportsAFailedMember)
{
    TechnikBlock b;
    TQvSymbol z(&b.c, -1000, -1000);
    int32_t pos = b.kopfLaenge + 1; // first member letter, 1-based
    const int32_t n = 0x01000000;
    std::memcpy(b.lbb.data() + b.bedingungStart, &n, 4);
    EXPECT_FALSE(z.LoadGlob(100000, b.lbb, pos, b.laenge, nullptr, nullptr));
    EXPECT_EQ(z.Anzahl(), 1);
}

} // namespace symbolglieder_test
