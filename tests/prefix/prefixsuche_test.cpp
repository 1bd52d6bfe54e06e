#include "prefixfixtur.h"

#include <cstdio>

namespace prefixsuche_test {

using namespace qdtest;

namespace {

class PrefixSucheTest : public PrefixFixturTest
{
};

struct Fall
{
    const char *call;
    const char *tag; // "" = 15.06.2024
    int antwort;
    const char *prefix, *dxcc, *country;
};

// (call, day) -> answer, displayed prefix, entity, country; one line per rule of the look-up.
const Fall kFaelle[] = {
    // Shortening, display form of one- and two-letter prefixes, "/" dropped with its letter.
    {"DL1ABC", "", 0, "DL1", "DL", "Fed. Rep. of Germany"},
    {"dl1abc", "", 0, "DL1", "DL", "Fed. Rep. of Germany"},
    {"F5XYZ", "", 0, "F5", "F", "France"},
    {"EA8AB/P", "", 0, "EA8", "EA8", "Canary Islands"},
    {"EA1ABC", "", 0, "EA1", "EA", "Spain"},
    {"W1AW", "", 0, "W1", "K", "United States"},
    // Wildcards: the wildcard place shows the call's character.
    {"FT5WA", "", 0, "FT5W", "FT5W", "Crozet Island"},
    {"FT5XB", "", 0, "FT5X", "FT5X", "Kerguelen Islands"},
    {"ABXCD", "", 0, "ABXC", "AB", "Wildcard test"},
    // A wildcard row that the rest of the call does not fit: no endless search.
    {"ABXYD", "", 1, nullptr, nullptr, nullptr},
    // Character ranges.
    {"JA7ABC", "", 0, "JA7", "JA", "Japan"},
    {"JA3XYZ", "", 0, "JA3", "JA", "Japan"},
    // Dated redirections: DXCC3 up to its day, then DXCC2, then the record itself.
    {"Y21ABC", "01.01.1990", 0, "Y2", "DMY2", "German Democratic Republic"},
    {"Y21ABC", "02.10.1990", 0, "Y2", "DMY2", "German Democratic Republic"},
    {"Y21ABC", "03.10.1990", 0, "Y2", "DLDM", "Germany (transition)"},
    {"Y21ABC", "01.01.2000", 0, "Y2", "DL", "Fed. Rep. of Germany"},
    {"UX9ABC", "", 0, "UX9", "RA-AS", "Asiatic Russia"},
    {"UXABC", "", 0, "UX", "RA-EU", "European Russia"},
    {"UA2ABC", "", 0, "UA2", "RA2", "Kaliningrad"},
    {"FT4AB", "", 0, "FT4", "FT5W", "Crozet Island"},
    {"AX9XY", "", 0, "AX9X", "VK9X", "Christmas Island"},
    {"Z81A", "13.07.2011", 0, "Z8", "ST", "Sudan"},
    {"Z81A", "14.07.2011", 0, "Z8", "Z8", "Republic of South Sudan"},
    // Validity days: outside them the record stays as it is and the answer is 2.
    {"YV0AA", "31.12.1979", 2, "YV0", "YV0", "Aves Island"},
    {"YV0AA", "", 0, "YV0", "YV0", "Aves Island"},
    {"VS6AB", "30.06.1997", 0, "VS6", "VS6", "Hong Kong"},
    {"VS6AB", "", 2, "VS6", "VS6", "Hong Kong"},
    // Same-as references.
    {"DA1ABC", "", 0, "DA1", "DL", "Germany (DA)"},
    {"DC5ABC", "", 0, "DC5", "DL", "Fed. Rep. of Germany"},
    {"4U1VIC", "", 0, "4U1V", "OE", "Austria"},
    {"4N1AB", "01.01.1990", 0, "4N", "YU", "Yugoslavia"},
    // Of the same length: a referenced record outside its days answers 1, not 2.
    {"4N1AB", "", 1, nullptr, nullptr, nullptr},
    // "-NT": the referenced record is taken as of today.
    {"4O1AB", "01.01.1990", 2, nullptr, nullptr, nullptr},
    {"CE9AA", "", 0, "CE9", "VP8G", "South Georgia Island"},
    // Chains: five evaluations are allowed, six are not.
    {"XC1AB", "", 0, "XC1", "XG", "End of chain"},
    {"XBB1A", "", 1, nullptr, nullptr, nullptr},
    {"XA1AB", "", 1, nullptr, nullptr, nullptr},
    // Whole calls stand for themselves only.
    {"OR4TN", "", 0, "OR4TN", "CE9", "Antarctica"},
    {"OR4TNX", "", 0, "OR4", "ON", "Belgium"},
    // Sub-entities without the choice: "-", else "1".
    {"VP8ABC", "", 0, "VP8", "VP8", "Falkland Islands"},
    {"3Y0X", "", 0, "3Y", "3Y/B", "Bouvet"},
    // Nothing fits.
    {"", "", 1, nullptr, nullptr, nullptr},
    {"QQ1ABC", "", 1, nullptr, nullptr, nullptr},
};

TEST_F(PrefixSucheTest, CallAndDayGiveEntityAndDisplayPrefix)
{
    oPrefix->GlobPrefixMenue = false;
    const int32_t standard = tag("15.06.2024");
    std::printf("%-8s %-10s %s %-6s %-5s %s\n", "call", "day", "a", "prefix", "dxcc", "country");
    for (const Fall &f : kFaelle) {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        const int32_t t = *f.tag ? tag(f.tag) : standard;
        bool mm = true;
        const int r = p.FindePrefix(QString::fromLatin1(f.call), t, nullptr, mm);
        std::printf("%-8s %-10s %d %-6s %-5s %s\n", f.call, *f.tag ? f.tag : "15.06.2024", r,
                    qPrintable(p.Prefix()), qPrintable(p.DXCC()), qPrintable(p.Country()));
        EXPECT_EQ(r, f.antwort) << f.call << " " << f.tag;
        EXPECT_FALSE(mm) << f.call;
        if (!f.prefix)
            continue;
        EXPECT_EQ(p.Prefix(), QString::fromLatin1(f.prefix)) << f.call << " " << f.tag;
        EXPECT_EQ(p.DXCC(), QString::fromLatin1(f.dxcc)) << f.call << " " << f.tag;
        EXPECT_EQ(p.Country(), QString::fromLatin1(f.country)) << f.call << " " << f.tag;
    }
}

TEST_F(PrefixSucheTest, SameAsRecordKeepsItsOwnFields)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    ASSERT_EQ(p.FindePrefix(QStringLiteral("DA1ABC"), tag("15.06.2024")), 0);
    // Its own zone and country; the ITU zone it leaves empty comes from DL.
    EXPECT_EQ(p.WAZ(), QStringLiteral("15"));
    EXPECT_EQ(p.ITU(), QStringLiteral("28"));
    ASSERT_EQ(p.FindePrefix(QStringLiteral("4U1VIC"), tag("15.06.2024")), 0);
    EXPECT_EQ(p.ITU(), QStringLiteral("99"));
}

TEST_F(PrefixSucheTest, RepeatedLookUpIssuesNoSql)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    const int32_t t = tag("15.06.2024");
    {
        SqlZaehler z;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), t), 0);
        EXPECT_GT(z.n, 0);
    }
    for (const char *call : {"DL1ABC", "dl1abc"}) {
        SqlZaehler z;
        EXPECT_EQ(p.FindePrefix(QString::fromLatin1(call), t), 0);
        EXPECT_EQ(z.n, 0) << call;
        EXPECT_EQ(p.Prefix(), QStringLiteral("DL1"));
    }
    // Another day, another switch of the choice, or day 0: searched again.
    {
        SqlZaehler z;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), t + 1), 0);
        EXPECT_GT(z.n, 0);
    }
    {
        oPrefix->GlobPrefixMenue = false;
        SqlZaehler z;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), t + 1), 0);
        EXPECT_GT(z.n, 0);
    }
    for (int i = 0; i < 2; ++i) {
        SqlZaehler z;
        EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), 0), 0);
        EXPECT_GT(z.n, 0) << i;
    }
    // Answers that are not found are remembered as well.
    EXPECT_EQ(p.FindePrefix(QStringLiteral("XA1AB"), t), 1);
    SqlZaehler z;
    EXPECT_EQ(p.FindePrefix(QStringLiteral("XA1AB"), t), 1);
    EXPECT_EQ(z.n, 0);
}

TEST_F(PrefixSucheTest, TodayLookUpAndEmptyCall)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    SqlZaehler z;
    EXPECT_EQ(p.FindePrefixHeute(QString(), false), 1);
    EXPECT_EQ(z.n, 0);
    // The choice is off for the one call and back on afterwards.
    EXPECT_EQ(p.FindePrefixHeute(QStringLiteral("VP8ABC"), false), 0);
    EXPECT_EQ(p.DXCC(), QStringLiteral("VP8"));
    EXPECT_TRUE(oPrefix->GlobPrefixMenue);
    EXPECT_EQ(p.FindePrefixHeute(QStringLiteral("VS6AB"), false), 2);
}

TEST_F(PrefixSucheTest, DatedRedirectionOfTheRecordInTheBuffer)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("Y2"), QString()));
    EXPECT_EQ(p.GetPrefDXCC(tag("01.01.1990")), QStringLiteral("DMY2"));
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("Y2"), QString()));
    EXPECT_EQ(p.GetPrefDXCC(tag("01.12.1990")), QStringLiteral("DLDM"));
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("UX"), QString()));
    EXPECT_EQ(p.GetPrefDXCC(tag("01.12.1990")), QStringLiteral("RA-EU"));
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("Y2"), QString()));
    EXPECT_EQ(p.GetPrefDXCC(tag("01.01.2000")), QStringLiteral("DL"));

    // A record not yet valid: "not current", the buffer stays on it.
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("Z8"), QString()));
    p.GetPref(tag("01.01.2000"));
    EXPECT_EQ(p.Country(), QStringLiteral("not current"));
    EXPECT_EQ(p.Prefix(), QStringLiteral("Z8"));
    ASSERT_TRUE(p.FindePrefixMenue(QStringLiteral("4N"), QString()));
    p.GetPref(tag("01.01.1990"));
    EXPECT_EQ(p.Country(), QStringLiteral("Yugoslavia"));
}

TEST_F(PrefixSucheTest, DxccLookUpAndCaches)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    EXPECT_EQ(p.FindeDXCC(QStringLiteral("VK9X")), 0);
    EXPECT_EQ(p.Prefix(), QStringLiteral("VK9X-"));
    EXPECT_EQ(p.FindeDXCC(QStringLiteral("RA2")), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Kaliningrad"));
    EXPECT_EQ(p.FindeDXCC(QStringLiteral("ZZ")), 1);
    {
        SqlZaehler z;
        EXPECT_EQ(p.FindeDXCC(QStringLiteral("ZZ")), 1);
        EXPECT_EQ(z.n, 0);
    }

    // The ADIF number needs a record with one.
    {
        TdbPrefix w(ePrefix, eTreiberSQLite);
        ASSERT_TRUE(w.FindePrefixMenue(QStringLiteral("JW"), QString()));
        w.SetADIFNr(259);
        ASSERT_TRUE(w.Change(eDBChangeFast));
    }
    EXPECT_EQ(p._FindeADIFNr(QStringLiteral(" JW ")), QStringLiteral("259"));
    EXPECT_EQ(p._FindeADIFNr(QStringLiteral("ZZ")), QString());
    EXPECT_EQ(p._FindeADIFNrCache(QStringLiteral("JW ")), QStringLiteral("259"));
    ASSERT_TRUE(oPrefix->TSCacheAdifCountry);
    EXPECT_EQ(*oPrefix->TSCacheAdifCountry, QStringList{"JW;259;Svalboard / Bear Isl."});
    EXPECT_EQ(p.FindeCountryCache(QStringLiteral("DL")), QStringLiteral("Fed. Rep. of Germany"));
    {
        // Cached lines are answered without the table.
        SqlZaehler z;
        EXPECT_EQ(p.FindeCountryCache(QStringLiteral("JW")),
                  QStringLiteral("Svalboard / Bear Isl."));
        EXPECT_EQ(p._FindeADIFNrCache(QStringLiteral("DL")), QStringLiteral("  0"));
        EXPECT_EQ(z.n, 0);
    }
    EXPECT_EQ(p.FindeCountryCache(QStringLiteral("ZZ")), QString());
    EXPECT_EQ(p._FindeADIFNrCache(QString()), QString());
    EXPECT_EQ(oPrefix->TSCacheAdifCountry->size(), 2);
}

TEST_F(PrefixSucheTest, WaeAndPrefixList)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    EXPECT_TRUE(p.FindeWAE(QStringLiteral("OE")));
    // No country of its own, but a same-as reference with one.
    EXPECT_TRUE(p.FindeWAE(QStringLiteral("4N")));
    EXPECT_FALSE(p.FindeWAE(QStringLiteral("QQ")));

    p.InitPrefixCache(true);
    ASSERT_TRUE(p.tscache);
    EXPECT_EQ(int(p.tscache->size()), zeilen - 4 - 1);
    EXPECT_EQ(oPrefix->PrefixDL.Country.str(), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(oPrefix->PrefixDMY2.Country.str(), QStringLiteral("German Democratic Republic"));
    {
        // A prefix missing from the list is answered without the table.
        SqlZaehler z;
        EXPECT_FALSE(p.FindePrefixPrim(QStringLiteral("DK")));
        EXPECT_FALSE(p.FindePrefixPrim(QStringLiteral("DK")));
        EXPECT_EQ(z.n, 0);
    }
    EXPECT_TRUE(p.FindePrefixPrim(QStringLiteral("OE")));
    EXPECT_EQ(p.Country(), QStringLiteral("Austria"));
    p.InitPrefixCache(false);
    EXPECT_FALSE(p.tscache);
}

TEST_F(PrefixSucheTest, MergedTableCopiesThePrefixTable)
{
    TdbPrefix all(ePrefixAll, eTreiberSQLite);
    int n = 0;
    for (bool ok = all.Erste(0, eDBLimitAll); ok; ok = all.Naechste(false, true))
        ++n;
    EXPECT_EQ(n, zeilen);
    EXPECT_EQ(all.FindePrefix(QStringLiteral("Y21ABC"), tag("01.01.1990")), 0);
    EXPECT_EQ(all.DXCC(), QStringLiteral("DMY2"));
}

TEST_F(PrefixSucheTest, ClosedTableFindsNothing)
{
    // The special kind has no table.
    TdbPrefix p(ePrefixSpecial, eTreiberSQLite);
    EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), tag("15.06.2024")), 1);
    EXPECT_EQ(p.FindeDXCC(QStringLiteral("DL")), 1);
    EXPECT_EQ(p.FindeCountryCache(QStringLiteral("DL")), QString());
    EXPECT_EQ(p.GetQSLBureau(QStringLiteral("DL1ABC"), QString(), QStringLiteral("DL"), false),
              QStringLiteral("DL"));
}

} // namespace

} // namespace prefixsuche_test
