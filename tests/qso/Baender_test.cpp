/*
 * Checks the band table and its conversions between frequency, wavelength, one-letter code and the
 * name styles. Bands are indexed from 0, the shortest wave, to 24, the longest; wavelengths are in
 * metres, and a blank code means that no band was found. Frequencies are in MHz unless a test is
 * about kHz input. Tests that change limits or aliases build their own ToBaender, while the others
 * only read from the object that oBaender() returns, so no test depends on what another has done.
 */
#include "qso/Baender.h"

#include <gtest/gtest.h>
#include <vector>

namespace Baender_test {

namespace {
const QChar B = QLatin1Char(' ');
QChar C(char c)
{
    return QLatin1Char(c);
}
} // namespace

TEST(Baender, EdgesLowerLimitIncludedOnlyByFreq2Band)
{
    ToBaender &o = oBaender();
    // The stored lower limit lies just under the band edge, at 3.4999 for 80 m. Freq2Code needs
    // more than that and gives a blank there but b at 3.5, while Freq2Band already answers 80. The
    // upper limit belongs to the band in both: 3.9 is 80 m, 3.9001 is nothing.
    struct
    {
        double f;
        char code;   // Freq2Code and Freq2BandName (lower limit excluded)
        double wert; // Freq2Band (lower limit included)
    } cases[] = {
        {3.4999, ' ', 80},      {3.5, 'b', 80},      {3.9, 'b', 80},    {3.9001, ' ', 0},
        {14.074, 'e', 20},      {13.9999, ' ', 20},  {14.35, 'e', 20},  {1.809, ' ', 160},
        {2.0, 'a', 160},        {5.35149, 'v', 60},  {5.3, 'v', 60},    {5.5, ' ', 0},
        {5.25, 'v', 60},        {5.45, 'v', 60},     {0.472, ' ', 630}, {0.475, 'w', 630},
        {0.1356999, ' ', 2190}, {47200, 't', 0.006}, {0, ' ', 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(o.Freq2Code(c.f), C(c.code)) << c.f;
        EXPECT_DOUBLE_EQ(o.Freq2Band(c.f), c.wert) << c.f;
        EXPECT_EQ(o.Freq2BandName(c.f, eBandnameMitFrageZeichen) == QStringLiteral("???"),
                  c.code == ' ')
            << c.f;
    }
    EXPECT_EQ(o.FreqS2Code(QStringLiteral("14,074")), C('e'));
}

// A frequency as typed into an own data file or written by a contest log: MHz or kHz. The
// band name a typed value gives is the one its MHz value gives.
TEST(Baender, ATypedFrequencyInKilohertzOrMegahertzGivesItsBand)
{
    ToBaender &o = oBaender();
    // Size alone does not tell the unit: 10120 is taken as kHz and becomes 10.12, but the larger
    // 10368 and 47200 stay MHz. Values below 1000, 0 included, come back unchanged.
    const struct
    {
        double f;
        double mhz;
    } cases[] = {
        {21074, 21.074},  {14205, 14.205},   {14.205, 14.205}, {10120, 10.12},
        {1840, 1.84},     {3573, 3.573},     {7.074, 7.074},   {144300, 144.3},
        {432.2, 432.2},   {1296.2, 1296.2},  {10368, 10368},   {47200, 47200},
        {5351.5, 5.3515}, {28, 28},          {0, 0},           {999, 999},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(o.EingabeFreqMHz(c.f), c.mhz) << c.f;
        EXPECT_EQ(o.EingabeFreq2BandNameCode(c.f), o.Freq2BandNameCode(c.mhz)) << c.f;
    }
    EXPECT_EQ(o.EingabeFreq2BandNameCode(21074), o.BandName2Code(QStringLiteral("15m")));
    EXPECT_EQ(o.EingabeFreq2BandNameCode(14205), o.BandName2Code(QStringLiteral("20m")));
    EXPECT_EQ(o.EingabeFreq2BandNameCode(10120), o.BandName2Code(QStringLiteral("30m")));
}

TEST(Baender, EveryBandRoundTripsAndItsDefaultFrequencyFindsIt)
{
    ToBaender &o = oBaender();
    // One code per band in index order: t is 0, e is 17, r is 24. Other tests use such indexes as
    // plain numbers, so inserting a band would shift them.
    EXPECT_EQ(o.alleBaender(), QStringLiteral("tsqponmxlykujihgfedcvbawr"));
    for (int i = o.MinIndex(); i <= o.MaxIndex(); ++i) {
        const TVx5Band &b = o.arrBaender[i];
        EXPECT_EQ(o.BandCode2Index(b.cCode), i);
        EXPECT_EQ(o.Index2BandCode(i), b.cCode);
        EXPECT_EQ(o.CabName2Code(o.Code2CabName(b.cCode, false)), b.cCode) << i;
        EXPECT_EQ(o.CabName2Code(o.Code2CabName(b.cCode, true)), b.cCode) << i;
        EXPECT_EQ(o.Band2Code(b.dWert), b.cCode) << i;
        EXPECT_EQ(o.Freq2Code(b.dFreqWert), b.cCode) << "default frequency of " << i;
        EXPECT_DOUBLE_EQ(o.Freq2Band(b.dFreqWert), b.dWert) << i;
        EXPECT_DOUBLE_EQ(o.Band2Freq(b.dWert, QString()), b.dFreqWert) << i;
        // Unused alias slots are empty and are skipped. The aliases are passed in lower case to
        // show that the look-up does not depend on the case of its argument.
        for (const QString &a : b.sNameAlt)
            if (!a.isEmpty()) {
                EXPECT_EQ(o.BandName2Code(a.toLower()), b.cCode) << qPrintable(a);
                EXPECT_DOUBLE_EQ(o.BandName2Freq(a, QString()), b.dFreqWert) << qPrintable(a);
            }
        if (b.dWertAlt1 > 0) {
            EXPECT_DOUBLE_EQ(o.Band2Freq(b.dWertAlt1, QString()), b.dFreqWert) << i;
        }
        if (b.dWertAlt2 > 0) {
            EXPECT_DOUBLE_EQ(o.Band2Freq(b.dWertAlt2, QString()), b.dFreqWert) << i;
        }
    }
    // 25 is one past the last band, and -1 is what BandCode2Index gives for an unknown code.
    // Passing such a result on unchecked therefore yields a blank again.
    EXPECT_EQ(o.Index2BandCode(25), B);
    EXPECT_EQ(o.Index2BandCode(-1), B);
    EXPECT_EQ(o.BandCode2Index(C('z')), -1);
    // the second wavelength of 2190 m is 2189, as its aliases say
    EXPECT_EQ(o.BandName2Code(QStringLiteral("2189")), C('r'));
    EXPECT_DOUBLE_EQ(o.Band2Freq(2189, QString()), 0.137);
    EXPECT_DOUBLE_EQ(o.Band2Freq(21289, QString()), 0);
}

TEST(Baender, AdifNamesAreValuesOfTheAdifBandEnumeration)
{
    const QStringList adif = {
        "2190m", "630m", "560m", "160m", "80m",    "60m", "40m", "30m",   "20m",  "17m",  "15m",
        "12m",   "10m",  "8m",   "6m",   "5m",     "4m",  "2m",  "1.25m", "70cm", "33cm", "23cm",
        "13cm",  "9cm",  "6cm",  "3cm",  "1.25cm", "6mm", "4mm", "2.5mm", "2mm",  "1mm",  "submm"};
    ToBaender &o = oBaender();
    // Three routes lead to the ADIF spelling: the index, the default frequency, and the code with
    // true as second argument. Each name only has to be one of the 33 in the list; which band gets
    // which name is not compared here.
    for (int i = 0; i <= 24; ++i) {
        EXPECT_TRUE(adif.contains(o.Index2Bandname(i, eBandnameADIF))) << i;
        EXPECT_TRUE(adif.contains(o.Freq2BandName(o.arrBaender[i].dFreqWert, eBandnameADIF))) << i;
        EXPECT_TRUE(adif.contains(o.Code2BandName(o.arrBaender[i].cCode, true))) << i;
    }
}

TEST(Baender, NamesInEveryStyle)
{
    ToBaender &o = oBaender();
    // The four-character style pads on the left and has no space before the unit. A longer name is
    // cut, so 1.25m becomes 1.25. The five-character style keeps the space.
    EXPECT_EQ(o.Freq2BandName(7.15, eBandName4Zeichen), QStringLiteral(" 40m"));
    EXPECT_EQ(o.Freq2BandName(1.85, eBandName4Zeichen), QStringLiteral("160m"));
    EXPECT_EQ(o.Freq2BandName(144.3, eBandName4Zeichen), QStringLiteral("  2m"));
    EXPECT_EQ(o.Freq2BandName(223.0, eBandName4Zeichen), QStringLiteral("1.25"));
    EXPECT_EQ(o.Freq2BandName(144.3, eBandname5Zeichen), QStringLiteral("  2 m"));
    EXPECT_EQ(o.Freq2BandName(435.0, eBandnameOhneLZ), QStringLiteral("70cm"));
    EXPECT_EQ(o.Freq2BandName(QStringLiteral("5,3"), eBandnameNormal), QStringLiteral("60 m"));
    // Without a band the answer depends on the style: question marks, an empty string for ADIF, or
    // blanks in the full width of the column.
    EXPECT_EQ(o.Freq2BandName(0.5, eBandnameMitFrageZeichen), QStringLiteral("???"));
    EXPECT_EQ(o.Freq2BandName(0.5, eBandnameADIF), QString());
    EXPECT_EQ(o.Freq2BandName(0.5, eBandname5Zeichen), QStringLiteral("     "));
    EXPECT_EQ(o.Freq2BandName(0.5, eBandName4Zeichen), QStringLiteral("    "));
    EXPECT_EQ(o.Index2Bandname(8, eBandnameMin), QStringLiteral("70c"));
    EXPECT_EQ(o.Index2Bandname(22, eBandnameMin), QStringLiteral("160"));
    EXPECT_EQ(o.Index2Bandname(9, eBandnameOhneLZ), QStringLiteral("1.25m"));
    EXPECT_EQ(o.Index2Bandname(25, eBandnameNormal), QString());
    EXPECT_EQ(o.Code2BandName(C('0'), false), QStringLiteral("all"));
    EXPECT_EQ(o.Code2BandName(C('z'), false), QStringLiteral("???"));
    // Wavelengths are compared with a tolerance: a deviation of 0.000001 still counts as 160 m,
    // 0.00001 does not.
    EXPECT_EQ(o.Band2Name(160.000001, false), QStringLiteral("160 m"));
    EXPECT_EQ(o.Band2Name(160.00001, false), QString());
    EXPECT_EQ(o.Band2Name(0.7, true), QStringLiteral("70cm"));
}

TEST(Baender, AliasesFrequencyNamesAndCabrillo)
{
    ToBaender &o = oBaender();
    for (const char *s : {"  160 m ", "160 m", "160M"})
        EXPECT_EQ(o.BandName2Code(QString::fromLatin1(s)), C('a')) << s;
    // This text is no alias and gives a blank code, yet BandName2Freq below finds 222 for it. A
    // blank code therefore does not mean that the name has no frequency.
    EXPECT_EQ(o.BandName2Code(QStringLiteral("1.25m")), B);
    EXPECT_EQ(o.BandName2Code(QStringLiteral("   ")), B);
    EXPECT_EQ(o.BandName2Gruppe(QStringLiteral("23cm")), QStringLiteral("SHF"));
    EXPECT_DOUBLE_EQ(o.BandName2Freq(QStringLiteral("70CM"), QString()), 430);
    EXPECT_DOUBLE_EQ(o.BandName2Freq(QStringLiteral("1.25m"), QString()), 222);
    EXPECT_DOUBLE_EQ(o.BandName2Freq(QStringLiteral("2"), QString()), 144);
    EXPECT_EQ(o.BandName2FreqS(QStringLiteral("80m"), QString()), QStringLiteral("3,5"));
    EXPECT_EQ(o.BandName2FreqS(QStringLiteral("xx"), QString()), QString());
    EXPECT_EQ(o.FreqName2BandName(QStringLiteral("5,7ghz")), QStringLiteral("6cm"));
    for (const char *s : {"3,5 MHz", "3,5 MHZ", "3,5MHZ"})
        EXPECT_DOUBLE_EQ(o.FreqName2Freq(QString::fromLatin1(s)), 3.5) << s;
    EXPECT_DOUBLE_EQ(o.FreqName2Freq(QString()), 0);
    // The x must be gone afterwards, because the list is replaced and not extended. The ASSERT
    // keeps first() and last() from being called on an empty list.
    QStringList ts{"x"};
    o.getListeFreqnamen(ts);
    ASSERT_EQ(ts.size(), 13);
    EXPECT_EQ(ts.first(), QStringLiteral("50 MHz"));
    EXPECT_EQ(ts.last(), QStringLiteral("47 GHz"));
    EXPECT_EQ(o.CabName2Code(QStringLiteral("all")), C('0'));
    EXPECT_EQ(o.CabName2Code(QStringLiteral("1800")), C('a'));
    EXPECT_EQ(o.CabName2Code(QStringLiteral("160m")), C('a'));
    EXPECT_EQ(o.CabName2Code(QStringLiteral("161m")), B);
    EXPECT_EQ(o.Code2CabName(C('x'), true), QStringLiteral("902"));
    EXPECT_EQ(o.Code2CabName(C('0'), true), QStringLiteral("ALL"));
    EXPECT_EQ(o.Code2CabName(C('z'), true), QStringLiteral("-"));
}

TEST(Baender, DefaultFrequencies)
{
    ToBaender &o = oBaender();
    // The second code selects a frequency within the band: on 80 m a gives 3.52 and b 3.61, on 20
    // m 14 and 14.126. An unknown band gives 0.
    EXPECT_DOUBLE_EQ(o.Code2Freq(C('b'), C('a')), 3.52);
    EXPECT_DOUBLE_EQ(o.Code2Freq(C('b'), C('b')), 3.61);
    EXPECT_DOUBLE_EQ(o.Code2Freq(C('e'), C('b')), 14.126);
    EXPECT_DOUBLE_EQ(o.Code2Freq(C('e'), C('a')), 14);
    EXPECT_DOUBLE_EQ(o.Code2Freq(C('z'), C('a')), 0);
    EXPECT_DOUBLE_EQ(o.GetFreqWert(17, QStringLiteral("CW")), 14);
    EXPECT_DOUBLE_EQ(o.GetFreqWert(25, QString()), 0);
}

TEST(Baender, FreqGrenzenReadsWavelengthKHzOrMHz)
{
    ToBaender &o = oBaender();
    // The same kind of number can be a wavelength, kHz or MHz, and these cases fix which reading
    // wins. 10 means the 10 m band and gives 28, but 10.1 when the flag is set. 13 and 0.7 are
    // read as 13 cm and 70 cm, and 14070 is divided by 1000. 475 becomes 0.475 as kHz, 630 gives
    // the same as a wavelength, and 480 comes back unchanged.
    struct
    {
        double f;
        bool zehn;
        double want;
    } cases[] = {
        {0, false, 0},         {10, true, 10.1},       {10, false, 28},      {14070, false, 14.07},
        {14.07, false, 14.07}, {2, false, 144},        {13, false, 2400},    {0.7, false, 430},
        {18, false, 18.1},     {1.8, false, 1.815},    {24, false, 24.89},   {24.8, false, 24.89},
        {1800, false, 1.8},    {2000, false, 2.0},     {1810, false, 1.81},  {70500, false, 70.5},
        {71000, false, 71},    {223000, false, 223},   {147000, false, 147}, {432100, false, 432.1},
        {5357, false, 5.357},  {28074, false, 28.074}, {3550, false, 3.55},  {145.5, false, 145.5},
        {475, false, 0.475},   {472.5, false, 0.4725}, {136, false, 0.136},  {137.8, false, 0.1378},
        {630, false, 0.475},   {2190, false, 0.137},   {2189, false, 0.137}, {480, false, 480},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(o.FreqGrenzen(c.f, c.zehn, QString()), c.want) << c.f << " " << c.zehn;
    // every band's kHz range, read back as MHz inside the band
    for (const TVx5Band &b : o.arrBaender) {
        if (b.dFreqWert > 300)
            continue;
        // The lower limit itself is outside the band, hence the 0.0001 MHz added to it.
        for (double mhz : {b.dFreqMin2 + 0.0001, b.dFreqMax2}) {
            // Rounds to tenths of a kHz and so removes the binary noise of the sum: 3.4999 +
            // 0.0001 is scaled to 35000 and gives 3500 kHz.
            const double khz = std::nearbyint(mhz * 1e4) / 10;
            EXPECT_NEAR(o.FreqGrenzen(khz, false, QString()), khz / 1000, 1e-9)
                << qPrintable(b.sName) << " " << khz;
        }
    }
    EXPECT_EQ(o.FreqGrenzenStr(QStringLiteral("14"), false, QString()), QStringLiteral("14.00000"));
    EXPECT_EQ(o.FreqGrenzenStr(QStringLiteral("14070"), false, QString()),
              QStringLiteral("14.07000"));
    EXPECT_EQ(o.FreqGrenzenStr(QStringLiteral("abc"), false, QString()), QStringLiteral("abc"));
}

TEST(Baender, FtDialFrequencies)
{
    ToBaender &o = oBaender();
    EXPECT_TRUE(o.TestFT8Freq(14074));
    EXPECT_TRUE(o.TestFT8Freq(432174));
    EXPECT_FALSE(o.TestFT8Freq(14075));
    EXPECT_TRUE(o.TestFT4Freq(14080));
    EXPECT_FALSE(o.TestFT4Freq(14074));
    // empty slots and 0 are no dial frequency
    EXPECT_FALSE(o.TestFT8Freq(0));
    EXPECT_FALSE(o.TestFT4Freq(0));
    // Values are in kHz and go to the nearest dial frequency, a tie to the lower one: 14072.5 is
    // 1.5 away from both 14071 and 14074 and gives 14071. 500 is raised to the first entry, 1840,
    // but 900000 comes back unchanged.
    EXPECT_DOUBLE_EQ(o.RoundFT8Freq(14072), 14071);
    EXPECT_DOUBLE_EQ(o.RoundFT8Freq(14072.5), 14071);
    EXPECT_DOUBLE_EQ(o.RoundFT8Freq(14073), 14074);
    EXPECT_DOUBLE_EQ(o.RoundFT8Freq(500), 1840);
    EXPECT_DOUBLE_EQ(o.RoundFT8Freq(900000), 900000);
    EXPECT_DOUBLE_EQ(o.RoundFT4Freq(144000), 144170);
    EXPECT_DOUBLE_EQ(o.RoundFT4Freq(100), 3575);
}

TEST(Baender, VerkuerzeBandliste)
{
    ToBaender &o = oBaender();
    const QString kw = QStringLiteral("160m, 80m, 40m, 30m, 20m, 17m, 15m, 12m, 10m");
    const QString ukw = QStringLiteral("6m, 4m, 2m, 70cm");
    const QString shf = QStringLiteral("13cm, 9cm, 6cm, 3cm");
    // With komplett true a group name needs its full set, so 80m, 20m stays a list. Once a group
    // is complete, 60m vanishes in KW, 1.25m in UKW and 23cm in SHF; beside UKW alone 23 cm is
    // still listed. With false the signs decide among the bands given: in 160m+, 80m+, 6m+, 2m-
    // both short-wave bands have a plus and become KW, while the minus on 2m prevents UKW and
    // leaves 6m.
    struct
    {
        QString in;
        bool komplett;
        QString want;
    } cases[] = {
        {kw, true, "KW"},
        {kw + ", 2190m", true, "2190m, KW"},
        {kw + ", 60m", true, "KW"},
        {"80m, 20m", true, "80 m, 20 m"},
        {ukw + ", 23cm", true, "UKW, 23 cm"},
        {ukw + ", 1.25m", true, "UKW"},
        {shf + ", 23cm", true, "SHF"},
        {shf + ", 0.6cm", true, "SHF, 0.6cm"},
        {kw + ", " + ukw + ", " + shf + ", 23cm", true, "alle"},
        {"160m+, 80m+, 6m+, 2m-", false, "KW, 6m"},
        {"160m+, 80m-, 6m+, 2m+", false, "UKW, 160m"},
        {"160m+, 13cm+", false, "KW, SHF"},
        {QString(), true, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(o.VerkuerzeBandliste(c.in, c.komplett), c.want) << qPrintable(c.in);
}

TEST(Baender, IaruRegions)
{
    ToBaender o;
    EXPECT_EQ(o.Freq2Code(3.95), B);
    // SetBandgrenzenIARU changes the limits for later queries on this object, so the order of the
    // calls matters. 3.95 belongs to 80 m in region 2 and still does after 7; 0 leaves it without
    // a band, as at the start.
    o.SetBandgrenzenIARU(2);
    EXPECT_EQ(o.Freq2Code(3.95), C('b'));
    EXPECT_EQ(o.Freq2Code(147.0), C('k'));
    o.SetBandgrenzenIARU(7);
    EXPECT_EQ(o.Freq2Code(3.95), C('b'));
    o.SetBandgrenzenIARU(0);
    EXPECT_EQ(o.Freq2Code(3.95), B);
}

} // namespace Baender_test

namespace Baender_test {

namespace {
// The alias rule written out: trimmed, ASCII upper case, bands in index order, slots in order.
QChar codeNachRegel(const ToBaender &o, const QString &s)
{
    // Linear search used as the reference for BandName2Code. Only characters up to 32 are trimmed,
    // so a tab goes and a no-break space (160) stays.
    QString a = s;
    while (!a.isEmpty() && a.front().unicode() <= 32)
        a.remove(0, 1);
    while (!a.isEmpty() && a.back().unicode() <= 32)
        a.chop(1);
    // Only a to z are raised. QString::toUpper would also change other letters and turn ß into SS,
    // which the ASCII rule does not do.
    for (QChar &c : a)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(char16_t(c.unicode() - 32));
    if (a.isEmpty())
        return B;
    // The first hit wins, so an alias held by two bands belongs to the lower index. Stored aliases
    // are compared as they stand.
    for (const TVx5Band &b : o.arrBaender)
        for (const QString &alt : b.sNameAlt)
            if (!alt.isEmpty() && alt == a)
                return b.cCode;
    return B;
}
} // namespace

TEST(Baender, AliasLookUpAnswersAsTheRuleForEveryAliasAndJunk)
{
    ToBaender &o = oBaender();
    QStringList proben = {QString(),     "",      " ",    "   ",     "\t\n",   "160m",
                          "1.25m",       "20 m ", "2O M", "20MM",    "x",      "ß",
                          "160M\u00a0",  "70 CM", "70cm", " 70 cm ", "13cmx",  "0"};
    for (const TVx5Band &b : o.arrBaender)
        for (const QString &a : b.sNameAlt)
            if (!a.isEmpty()) {
                EXPECT_NE(o.BandName2Code(a), B) << qPrintable(a);
                // A shortened or lengthened alias can happen to be an alias of another band, so no
                // fixed answer is set for these forms; the loop below asks codeNachRegel.
                proben << a << a.toLower() << QLatin1Char(' ') + a + QLatin1Char('\t')
                       << a.left(a.size() - 1) << a + QLatin1Char('0');
            }
    for (const QString &p : proben)
        EXPECT_EQ(o.BandName2Code(p), codeNachRegel(o, p)) << qPrintable(p);
    EXPECT_EQ(o.BandName2Code(QStringLiteral("  160 m ")), C('a'));
    EXPECT_EQ(o.BandName2Gruppe(QStringLiteral("3cm")), QStringLiteral("SHF"));
    EXPECT_EQ(o.BandName2Gruppe(QStringLiteral("junk")), QString());
}

TEST(Baender, ChangedAliasesAreFoundAfterTheRebuild)
{
    ToBaender o;
    // The cast is valid only for a known code: BandCode2Index gives -1 otherwise, which as size_t
    // would point far outside the array. e gives 17.
    TVx5Band &b20 = o.arrBaender[size_t(o.BandCode2Index(C('e')))];
    const QString alt = b20.sNameAlt[0];
    ASSERT_EQ(o.BandName2Code(alt), C('e'));
    b20.sNameAlt[0] = QStringLiteral("ZWANZIG");
    // an alias already held by an earlier band stays with that band
    b20.sNameAlt[1] = o.arrBaender[0].sNameAlt[0];
    // lower case aliases can never match a trimmed, upper-cased argument
    b20.sNameAlt[2] = QStringLiteral("zw");
    // The look-up is rebuilt from arrBaender here, so changes to sNameAlt have to be made before
    // this call.
    o.AliaseNeuAufbauen();
    EXPECT_EQ(o.BandName2Code(QStringLiteral(" zwanzig")), C('e'));
    // The old alias is checked against the rule and not against a blank, since another slot of the
    // table may hold it too.
    EXPECT_EQ(o.BandName2Code(alt), codeNachRegel(o, alt));
    EXPECT_EQ(o.BandName2Code(o.arrBaender[0].sNameAlt[0]), o.arrBaender[0].cCode);
    EXPECT_EQ(o.BandName2Code(QStringLiteral("zw")), B);
    EXPECT_EQ(o.BandName2Code(QStringLiteral("ZW")), B);
}

TEST(Baender, BandCodeOfAFrequencyIsTheCodeOfItsBandName)
{
    ToBaender o;
    // Collected once, under the limits the object starts with, so the three regions are asked
    // about the same frequencies even where their own limits differ.
    std::vector<double> frequenzen = {0, -1, 3.4999, 3.5, 5.3, 5.25, 5.45, 5.5, 1e9};
    for (const TVx5Band &b : o.arrBaender)
        for (double f : {b.dFreqWert, b.dFreqMin, b.dFreqMax, b.dFreqMax + 0.0001})
            frequenzen.push_back(f);
    for (uint8_t region : {1, 2, 3}) {
        o.SetBandgrenzenIARU(region);
        // The direct code must equal the one found by way of the name. The question marks are no
        // alias, so a frequency without a band gives a blank by both routes.
        for (double f : frequenzen)
            EXPECT_EQ(o.Freq2BandNameCode(f),
                      o.BandName2Code(o.Freq2BandName(f, eBandnameMitFrageZeichen)))
                << f << " region " << int(region);
    }
    EXPECT_EQ(o.Freq2BandNameCode(14.074), C('e'));
    EXPECT_EQ(o.Freq2BandNameCode(0), B);
}

} // namespace Baender_test
