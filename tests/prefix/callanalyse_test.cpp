/*
 * Checks the call sign analysis of ToPrefix: splitting a typed call into call and location,
 * recognising special suffixes, cutting the prefix out of a call, and looking up prefixes, ADIF
 * numbers and German country names. The tests are mostly tables whose rows run through p, the
 * object of the fixture. GoogleTest builds the fixture anew for each test, so the tests need no
 * order among themselves.
 */
#include "prefixtest.h"

namespace callanalyse_test {

using namespace qdtest;

namespace {

class CallAnalyseTest : public ::testing::Test
{
protected:
    ToPrefix p;
};

// Equal call and ort mean that no separate location was found, as with DL9XYZ/M. Otherwise ort is
// the part split off: EA8/DL9XYZ/P gives DL9XYZ and EA8, and the P is in neither.
struct Fall
{
    const char16_t *eingabe;
    const char16_t *call;
    const char16_t *ort;
};

// Call mode and location mode of every example.
const Fall kFaelle[] = {
    {u"dl9xyz", u"DL9XYZ", u"DL9XYZ"},
    {u"DL9XYZ ", u"DL9XYZ", u"DL9XYZ"},
    {u"DL9XYZ/", u"DL9XYZ", u"DL9XYZ"},
    {u"DL9XYZ/P", u"DL9XYZ", u"P"},
    {u"DL9XYZ//P", u"DL9XYZ", u"P"},
    {u"DL9XYZ P", u"DL9XYZ", u"P"},
    {u"dl9xyz/p", u"DL9XYZ", u"P"},
    {u"DL9XYZ/M", u"DL9XYZ/M", u"DL9XYZ/M"},
    {u"DL9XYZ/K", u"DL9XYZ/K", u"DL9XYZ/K"},
    {u"W9XYZ/4", u"W9XYZ/4", u"W9XYZ/4"},
    {u"DL9XYZ/MM", u"DL9XYZ", u"MM"},
    {u"DL9XYZ/AM", u"DL9XYZ", u"AM"},
    {u"DL9XYZ/QRP", u"DL9XYZ/QRP", u"DL9XYZ/QRP"},
    {u"DL/G9XYZ", u"G9XYZ", u"DL"},
    {u"G9XYZ/DL", u"G9XYZ", u"DL"},
    {u"EA8/DL9XYZ/P", u"DL9XYZ", u"EA8"},
    {u"3Y/B", u"3Y/B", u"3Y/B"},
    {u"JW/B", u"JW/B", u"JW/B"},
    {u"FR5XY/T", u"FR5XY/T", u"FR5XY/T"},
    {u"GM9XYZ/SH", u"GM9XYZ/SH", u"GM9XYZ/SH"},
    {u"3D2XY/C", u"3D2XY/C", u"3D2XY/C"},
    {u"/DL9XYZ", u"/DL9XYZ", u"/DL9XYZ"},
    {u"3Y/B/LA9XYZ/P", u"LA9XYZ", u"3Y/B"},
    {u"D\u00D8ABC", u"D0ABC", u"D0ABC"},
    // Blanks and tabs around the call are removed first.
    {u" DL9XYZ", u"DL9XYZ", u"DL9XYZ"},
    {u"\tDL9XYZ/P \t", u"DL9XYZ", u"P"},
    // A small slashed o is a zero as well.
    {u"k\u00F8abc", u"K0ABC", u"K0ABC"},
    {u"DL\u00F8XYZ/P", u"DL0XYZ", u"P"},
    // An operating suffix is never the call.
    {u"K1W/QRP", u"K1W", u"QRP"},
    {u"K1W/QRP/X", u"K1W", u"QRP"},
    {u"AB1/P", u"AB1", u"P"},
    {u"W1AW/SOTA", u"W1AW", u"SOTA"},
    {u"DL1A/YOTA", u"DL1A", u"YOTA"},
    {u"K1W/QRPP", u"K1W", u"QRPP"},
    {u"K1W/LH", u"K1W", u"LH"},
    {u"K1W/LGT", u"K1W", u"LGT"},
    {u"W1AW/POTA", u"W1AW", u"POTA"},
    {u"W1AW/IOTA", u"W1AW", u"IOTA"},
    {u"W1AW/JOTA", u"W1AW", u"JOTA"},
    {u"K1W/WFF", u"K1W", u"WFF"},
    {u"W1AW/SOTA/P", u"W1AW", u"SOTA"},
    // Longer than the suffix: the call and its suffix stay together, as with QRP.
    {u"DL9XYZ/SOTA", u"DL9XYZ/SOTA", u"DL9XYZ/SOTA"},
    // Five parts: the first two.
    {u"DL/G9XYZ/P/X/Y", u"G9XYZ", u"DL"},
};

TEST_F(CallAnalyseTest, CallAndLocationOfEveryExample)
{
    // EXPECT instead of ASSERT keeps the loop going, so one run reports all failing rows.
    for (const auto &f : kFaelle) {
        const QString e = QString::fromUtf16(f.eingabe);
        EXPECT_EQ(p.CallAusCall(e, false, nullptr), QString::fromUtf16(f.call)) << e.toStdString();
        EXPECT_EQ(p.PrefAusCall(e, true, nullptr), QString::fromUtf16(f.ort)) << e.toStdString();
    }
}

// The answer agrees with the table above: false where the location equals the call, true where it
// differs. A trailing P therefore counts just like a leading EA8.
TEST_F(CallAnalyseTest, CallhatPrefix)
{
    EXPECT_FALSE(p.CallhatPrefix(QStringLiteral("DL9XYZ")));
    EXPECT_FALSE(p.CallhatPrefix(QStringLiteral("3Y/B")));
    EXPECT_FALSE(p.CallhatPrefix(QStringLiteral("DL9XYZ/QRP")));
    EXPECT_TRUE(p.CallhatPrefix(QStringLiteral("DL9XYZ/P")));
    EXPECT_TRUE(p.CallhatPrefix(QStringLiteral("EA8/DL9XYZ")));
}

TEST_F(CallAnalyseTest, SpecialCallAndItsLength)
{
    // c1 and c2 are the two parts around the slash. vorne changes the answer: M with DL9XYZ is
    // accepted when it is false and refused when it is true. laenge counts leading characters of
    // c1: 2 for GM, 3 for VK9, 6 for the whole of DL9XYZ.
    struct S
    {
        const char *c1, *c2;
        bool vorne, erwartet;
        int laenge;
    } faelle[] = {
        {"SV2ABC", "A", false, true, 2},   {"JW5X", "B", false, true, 2},
        {"VK9XY", "C", false, true, 3},    {"KH8AB", "S", false, true, 3},
        {"DL9XYZ", "M", false, true, 6},   {"DL9XYZ", "M", true, false, 0},
        {"DL9XYZ", "B", true, true, 6},    {"DL9XYZ", "P", false, false, 0},
        {"DL9XYZ", "A", false, false, 0},  {"GM4ABC", "SC", false, true, 2},
        {"DL9XYZ", "SH", false, false, 0}, {"DL9XYZ", "LS", false, true, 6},
        {"DL9XYZ", "12", false, true, 6},  {"DL9XYZ", "12A", false, true, 6},
        {"DL9XYZ", "1A", false, false, 0}, {"DL9XYZ", "QRP", false, false, 0},
    };
    for (const auto &f : faelle) {
        // No row expects 99, so a call that leaves l unwritten fails. A refusal has to set it to
        // 0.
        uint8_t l = 99;
        EXPECT_EQ(p.SpecialCall(f.c1, f.c2, l, f.vorne), f.erwartet) << f.c1 << "/" << f.c2;
        EXPECT_EQ(l, f.laenge) << f.c1 << "/" << f.c2;
    }
}

TEST_F(CallAnalyseTest, HolePrefixAusCall)
{
    // The flag matters when several digits follow the letters: false stops DL12XYZ after the first
    // digit, true keeps both. K12XYZ keeps both either way, and a text without a digit comes back
    // whole.
    EXPECT_EQ(p.HolePrefixAusCall("DL12XYZ", false), "DL1");
    EXPECT_EQ(p.HolePrefixAusCall("DL12XYZ", true), "DL12");
    EXPECT_EQ(p.HolePrefixAusCall("K12XYZ", false), "K12");
    EXPECT_EQ(p.HolePrefixAusCall("K12XYZ", true), "K12");
    EXPECT_EQ(p.HolePrefixAusCall("3DA0XYZ", false), "3DA0");
    EXPECT_EQ(p.HolePrefixAusCall("", false), "");
    EXPECT_EQ(p.HolePrefixAusCall("K", true), "K");
}

TEST_F(CallAnalyseTest, AdifTableRoundTripsEveryRow)
{
    int belegt = 0;
    for (int n = 1; n <= ToPrefix::AnzAdifZeilen; ++n) {
        const QString z = p.ADIFNr2DXCC(QString::number(n));
        EXPECT_EQ(z, p.ADIFNrInt2DXCC(n));
        // Rows are padded with blanks to five characters; row 344 alone has seven.
        EXPECT_EQ(z.size(), n == 344 ? 7 : 5) << n;
        // A blank row is a number without an entity, such as 73. It cannot be looked up backwards,
        // because blank text gives 0.
        if (z.trimmed().isEmpty())
            continue;
        ++belegt;
        // Getting n back for each filled row also shows that no two rows hold the same text.
        EXPECT_EQ(p.DXCC2ADIFNr(z), n) << z.toStdString();
        EXPECT_EQ(p.DXCC2ADIFNr(z.trimmed()), n);
    }
    // The fixed count keeps the loop from passing on a table that has lost rows.
    EXPECT_EQ(belegt, 402);
    EXPECT_EQ(p.ADIFNr2DXCC("230"), "DL   ");
    EXPECT_EQ(p.ADIFNr2DXCC("522"), "Z6   ");
    EXPECT_EQ(p.ADIFNr2DXCC("73"), "     ");
    // 0 and 523 lie just outside the valid numbers. Bad input gives an empty text, which differs
    // from the five blanks of an unused number.
    for (const char *schlecht : {"abc", "0", "523", "-1", "", "2 3"})
        EXPECT_EQ(p.ADIFNr2DXCC(schlecht), "") << schlecht;
    // An empty text names no entity; the last row is found like all others.
    EXPECT_EQ(p.DXCC2ADIFNr(""), 0);
    EXPECT_EQ(p.DXCC2ADIFNr("   "), 0);
    EXPECT_EQ(p.DXCC2ADIFNr("Z6"), 522);
    // Case matters here, unlike in FindeInPrefixListe, which finds "dldm".
    EXPECT_EQ(p.DXCC2ADIFNr("dl"), 0);
    EXPECT_EQ(p.AdifNr.size(), 521);
}

TEST_F(CallAnalyseTest, PrefixDeutschAtWordBoundaries)
{
    // Names are replaced as whole words, so Icelandic stays while X-Spain:Y changes. Longer names
    // must win over the shorter ones inside them: North Macedonia becomes Nordmazedonien, not
    // North Mazedonien.
    struct D
    {
        const char16_t *en, *de;
    } faelle[] = {
        {u"North Macedonia", u"Nordmazedonien"},
        {u"Macedonia", u"Mazedonien"},
        {u"Germany (GDR)", u"Deutschland (DDR)"},
        {u"Spain Is.", u"Spanien Inseln"},
        {u"Iceland", u"Island"},
        {u"Icelandic", u"Icelandic"},
        {u"Northern Ireland", u"Nordirland"},
        {u"Ireland", u"Irland"},
        {u"Serbian Republic", u"Serbien"},
        {u"Antarctica", u"Antarktis (Südpolargebiet)"},
        {u"Fed. Rep. of Germany", u"Fed. Rep. of Deutschland"},
        {u"Easter I.", u"Osterinsel"},
        {u"X-Spain:Y", u"X-Spanien:Y"},
        {u"Unknown Land", u"Unknown Land"},
        {u"", u""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(p.PrefixDeutsch(QString::fromUtf16(f.en)), QString::fromUtf16(f.de))
            << QString::fromUtf16(f.en).toStdString();
}

TEST_F(CallAnalyseTest, FindeInPrefixListe)
{
    // The text before the first semicolon is the key, and the entries stand in ascending order of
    // it.
    const QStringList l = {"DL;Germany;", "DLDM;Germany (GDR);(-)", "F;France;", "OE;Austria;"};
    int i = -1;
    EXPECT_TRUE(p.FindeInPrefixListe(" DL ", l, false, i));
    EXPECT_EQ(i, 0);
    EXPECT_TRUE(p.FindeInPrefixListe("dldm", l, false, i));
    EXPECT_EQ(i, 1);
    EXPECT_FALSE(p.FindeInPrefixListe("DK", l, false, i));
    // After a miss i is no hit but matches the place where the text would sort in: DK before DL
    // gives 0, ZZ behind OE gives 4, one past the last entry.
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(p.FindeInPrefixListe("ZZ", l, true, i));
    EXPECT_EQ(i, 4);
    EXPECT_FALSE(p.FindeInPrefixListe("E", l, true, i));
}

TEST_F(CallAnalyseTest, SuffixSlotsAndStateCounty)
{
    EXPECT_EQ(p.getCallSuffix(1).C.str(), "A");
    EXPECT_EQ(p.getCallSuffix(4).D, 0);
    TCallSuffix cs;
    cs.C.setStr("QRP");
    cs.D = 7;
    p.setCallSuffix(18, cs);
    p.setCallSuffix(19, TCallSuffix{});
    // Number 99 reads the same slot as 18, whereas writing to 19 changed nothing, or the empty
    // suffix would have replaced QRP.
    EXPECT_EQ(p.getCallSuffix(99).C.str(), "QRP");
    p.resetCallSuffix();
    EXPECT_EQ(p.getCallSuffix(18).C.str(), "");
    EXPECT_EQ(p.getCallSuffix(18).D, 255);
    for (const char *d : {"K", "KL7", "KH6", "KP5", "KP2", "KP4"})
        EXPECT_TRUE(p.HatStateCounty(d)) << d;
    // The comparison is exact: lower case fails, and so does KH7 although KH6 passes.
    for (const char *d : {"k", "KH7", "DL", ""})
        EXPECT_FALSE(p.HatStateCounty(d)) << d;
}

} // namespace

} // namespace callanalyse_test
