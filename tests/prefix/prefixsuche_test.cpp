#include "prefixfixtur.h"

#include "prefix/PrefixSpeicher.h"

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

TEST_F(PrefixSucheTest, RepeatedLookUpIsAnsweredFromMemory)
{
    TdbPrefix p(ePrefix, eTreiberSQLite);
    const int32_t t = tag("15.06.2024");
    EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), t), 0);
    // A remembered answer leaves the buffers as they are; a search fills them again.
    auto suche = [&](const char *call, int32_t tag) {
        p.SetRecPrefix(TPrefix{});
        const uint8_t r = p.FindePrefix(QString::fromLatin1(call), tag);
        return std::make_pair(int(r), p.Prefix());
    };
    for (const char *call : {"DL1ABC", "dl1abc"})
        EXPECT_EQ(suche(call, t), std::make_pair(0, QString())) << call;
    // Another day, another switch of the choice, or day 0: searched again.
    EXPECT_EQ(suche("DL1ABC", t + 1), std::make_pair(0, QStringLiteral("DL1")));
    oPrefix->GlobPrefixMenue = false;
    EXPECT_EQ(suche("DL1ABC", t + 1), std::make_pair(0, QStringLiteral("DL1")));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(suche("DL1ABC", 0), std::make_pair(0, QStringLiteral("DL1"))) << i;
    // Answers that are not found are remembered as well.
    EXPECT_EQ(p.FindePrefix(QStringLiteral("XA1AB"), t), 1);
    EXPECT_EQ(suche("XA1AB", t), std::make_pair(1, QString()));
    // The table is read once; look-ups of other calls send no statement.
    SqlZaehler z;
    for (const char *call : {"F5XYZ", "EA8AB/P", "JA7ABC", "Y21ABC", "QQ1ABC", "CE9AA"})
        p.FindePrefix(QString::fromLatin1(call), t);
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

// A whole call ("=" in sel) and a prefix of the same text: the whole call for exactly that
// call, the prefix for every longer call, whichever row came first.
TEST_F(PrefixSucheTest, WholeCallAndPrefixOfTheSameText)
{
    auto ganz = [](const char *itu) {
        return [itu](TdbPrefix &p) {
            p.SetSel(QLatin1Char(qdprefix::kSelGanzesCall));
            p.SetITU(QString::fromLatin1(itu));
        };
    };
    auto itu = [](const char *z) {
        return [z](TdbPrefix &p) { p.SetITU(QString::fromLatin1(z)); };
    };
    db = std::make_unique<TdbPrefix>(ePrefix, eTreiberSQLite);
    add("KH7K", "KH6", "Hawaii", ganz("61"));
    add("KH7K", "KH7K", "Kure Island", itu("61"));
    add("EF6", "EA6", "Balearic Islands", itu("37"));
    add("EF6", "EA", "Spain", ganz("37"));
    add("RC4I", "RA-EU", "European Russia", itu("30"));
    add("RC4I", "RA-EU", "European Russia", ganz("29"));
    db.reset();

    const struct
    {
        const char *call, *dxcc, *itu;
    } faelle[] = {
        {"KH7K", "KH6", "61"},   {"KH7KA", "KH7K", "61"},  {"kh7ka", "KH7K", "61"},
        {"EF6", "EA", "37"},     {"EF6AB", "EA6", "37"},   {"EF6/P", "EA6", "37"},
        {"RC4I", "RA-EU", "29"}, {"RC4IA", "RA-EU", "30"},
    };
    // From the in-memory form, and from the merged table, which is searched row by row.
    for (enumPrefix art : {ePrefix, ePrefixAll}) {
        TdbPrefix p(art, eTreiberSQLite);
        for (const auto &f : faelle) {
            ASSERT_EQ(p.FindePrefix(QString::fromLatin1(f.call), tag("15.06.2024")), 0)
                << f.call << " " << int(art);
            EXPECT_EQ(p.DXCC(), QString::fromLatin1(f.dxcc)) << f.call << " " << int(art);
            EXPECT_EQ(p.ITU(), QString::fromLatin1(f.itu)) << f.call << " " << int(art);
        }
    }
}

// Every change made through the table classes reaches the next look-up of any object.
TEST_F(PrefixSucheTest, ChangesThroughTheTableClassesReachTheLookUp)
{
    const int32_t t = tag("15.06.2024");
    TdbPrefix p(ePrefix, eTreiberSQLite);
    ASSERT_EQ(p.FindePrefix(QStringLiteral("EA8AB"), t), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Canary Islands"));
    TdbPrefix w(ePrefix, eTreiberSQLite);
    ASSERT_TRUE(w.FindePrefixMenue(QStringLiteral("EA8"), QString()));
    w.SetCountry(QStringLiteral("Islas Canarias"));
    ASSERT_TRUE(w.Change(eDBChangeFast));
    ASSERT_EQ(p.FindePrefix(QStringLiteral("EA8XY"), t), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Islas Canarias"));

    EXPECT_EQ(p.FindePrefix(QStringLiteral("QQ1ABC"), t), 1);
    w.Clear();
    w.SetPrefix(QStringLiteral("QQ"));
    w.SetDXCC(QStringLiteral("QQ"));
    w.SetCountry(QStringLiteral("Neu"));
    ASSERT_TRUE(w.Add(eDBAddFast));
    ASSERT_EQ(p.FindePrefix(QStringLiteral("QQ2ABC"), t), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Neu"));
    ASSERT_TRUE(w.FindePrefixMenue(QStringLiteral("QQ"), QString()));
    ASSERT_TRUE(w.Loesche());
    EXPECT_EQ(p.FindePrefix(QStringLiteral("QQ3ABC"), t), 1);

    // A whole call added to the special prefixes.
    {
        TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
        s.Clear();
        s.SetPrefix(QStringLiteral("DL2000ABC"));
        s.SetDXCC(QStringLiteral("DL"));
        s.SetCountry(QStringLiteral("Sonderstation"));
        ASSERT_TRUE(s.Add(eDBAddFast));
    }
    ASSERT_EQ(p.FindePrefix(QStringLiteral("DL2000ABC"), t), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Sonderstation"));

    // Emptied, then refilled.
    ASSERT_TRUE(w.LeereTabelle(false));
    EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1XYZ"), t), 1);
    TPrefix r{};
    r.Prefix.setStr(QStringLiteral("DL"));
    r.DXCC.setStr(QStringLiteral("DL"));
    r.Country.setStr(QStringLiteral("Deutschland"));
    ASSERT_TRUE(qdprefix::fuellePrefixTabelle({r}));
    ASSERT_EQ(p.FindePrefix(QStringLiteral("DL2XYZ"), t), 0);
    EXPECT_EQ(p.Country(), QStringLiteral("Deutschland"));
}

// A change of the database file outside the table classes (another program, a restore)
// reaches a long-lived object and new objects within the check interval of the in-memory form;
// the calls it does not touch keep their answers.
TEST_F(PrefixSucheTest, FileChangedElsewhereIsSeenWithinASecond)
{
    const int32_t t = tag("15.06.2024");
    const char *const andere[] = {"DL1ABC", "F5XYZ", "JA7ABC", "OR4TN", "Y21ABC", "QQ1ABC"};
    auto antworten = [&](TdbPrefix &o) {
        QStringList r;
        for (const char *c : andere) {
            const int a = o.FindePrefix(QString::fromLatin1(c), t);
            r << QString::number(a) + o.Country();
        }
        return r;
    };
    TdbPrefix p(ePrefix, eTreiberSQLite);
    ASSERT_EQ(p.FindePrefix(QStringLiteral("EA8AB"), t), 0);
    ASSERT_EQ(p.Country(), QStringLiteral("Canary Islands"));
    const QStringList vorher = antworten(p);

    sqlite3 *fremd = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(datenDb()).constData(), &fremd), SQLITE_OK);
    sqlite3_busy_timeout(fremd, 5000);
    const int rc = sqlite3_exec(
        fremd, "DELETE FROM QDPREFIX WHERE Prefix = 'EA8'", nullptr, nullptr, nullptr);
    const int geaendert = sqlite3_changes(fremd);
    sqlite3_close(fremd);
    ASSERT_EQ(rc, SQLITE_OK);
    ASSERT_EQ(geaendert, 1);

    QElapsedTimer uhr;
    uhr.start();
    QString land;
    // Another call each time, so that no answer comes from the last-call memory.
    // Without its row, EA8 falls back to EA.
    for (int i = 0; land != QLatin1String("Spain") && uhr.elapsed() < 5000; ++i) {
        p.FindePrefix(QStringLiteral("EA8A%1").arg(i), t);
        land = p.Country();
        if (land != QLatin1String("Spain"))
            QThread::msleep(5);
    }
    EXPECT_EQ(land, QStringLiteral("Spain"));
    EXPECT_LT(uhr.elapsed(), qdprefix::kDateiPruefAbstand.count() + 500);

    TdbPrefix neu(ePrefix, eTreiberSQLite);
    ASSERT_EQ(neu.FindePrefix(QStringLiteral("EA8ZZ"), t), 0);
    EXPECT_EQ(neu.Country(), QStringLiteral("Spain"));
    EXPECT_EQ(antworten(p), vorher);
    EXPECT_EQ(antworten(neu), vorher);
}

// A whole call of the special prefixes decides before the shortening search, with its own
// dates and redirections, from the in-memory form or from a special-prefix object.
TEST_F(PrefixSucheTest, SpecialWholeCallDecidesFirst)
{
    {
        TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
        auto sonder = [&](const char *call, const char *dxcc, const char *land,
                          std::function<void()> mehr = {}) {
            s.Clear();
            s.SetPrefix(QString::fromLatin1(call));
            s.SetDXCC(QString::fromLatin1(dxcc));
            s.SetCountry(QString::fromLatin1(land));
            s.SetITU(QStringLiteral("67"));
            s.SetSel(QLatin1Char(qdprefix::kSelGanzesCall));
            if (mehr)
                mehr();
            ASSERT_TRUE(s.Add(eDBAddFast)) << call;
        };
        sonder("OR4TNXYZ", "CE9", "Antarctica");
        sonder("ZS85SARL", "ZS", "South Africa", [&] { s.SetBis(tag("31.12.2020")); });
        sonder("AB1CD/XYZ", "FT4", "Old French entity", [&] {
            s.SetDXCC3(QStringLiteral("FT5W"));
            s.SetDXCC3Bis(tag("31.12.2099"));
        });
    }
    const int32_t t = tag("15.06.2024");
    TdbPrefix sonder(ePrefixSpecial, eTreiberSQLite);
    for (bool mitSonder : {false, true}) {
        SCOPED_TRACE(mitSonder);
        TdbPrefix p(ePrefix, eTreiberSQLite);
        auto suche = [&](const char *call) {
            bool mm = false;
            return int(p.FindePrefix(QString::fromLatin1(call), t, nullptr, mm, nullptr, &sonder,
                                     mitSonder));
        };
        ASSERT_EQ(suche("OR4TNXYZ"), 0);
        EXPECT_EQ(p.Country(), QStringLiteral("Antarctica"));
        EXPECT_EQ(p.ITU(), QStringLiteral("67"));
        // The prefix field shows the call's prefix; the rest of the call is no bureau.
        EXPECT_EQ(p.Prefix(), QStringLiteral("OR4"));
        EXPECT_EQ(p.QSLBureau(), QString());
        // It is no row of QDPREFIX: a change cannot overwrite one.
        EXPECT_FALSE(p.Change(eDBChangeFast));
        ASSERT_EQ(suche("OR4TNXYZA"), 0);
        EXPECT_EQ(p.Country(), QStringLiteral("Belgium"));
        // Outside its days, and redirected.
        EXPECT_EQ(suche("ZS85SARL"), 2);
        EXPECT_EQ(p.Country(), QStringLiteral("South Africa"));
        ASSERT_EQ(suche("AB1CD/XYZ"), 0);
        EXPECT_EQ(p.Country(), QStringLiteral("Crozet Island"));
    }
}

// The text index of the in-memory form: every text found with its entry after the index grew,
// short and long texts kept apart, and no entry for a text never added.
TEST(TextIndexTest, FindsEveryTextAddedAndNoOther)
{
    using qdprefix::TextIndex;
    TextIndex ix;
    EXPECT_EQ(ix.finde("dl"), nullptr);
    std::vector<std::string> texte = {"",
                                      "dl",
                                      std::string(14, 'x'),
                                      std::string(15, 'x'),
                                      std::string(16, 'x'),
                                      "or4tnxyz/qrpabcdef"};
    for (int i = 1; i <= 3000; ++i)
        texte.push_back("t" + std::to_string(i * 7919));
    for (size_t i = 0; i < texte.size(); ++i)
        ix.eintrag(texte[i]).ganz = uint32_t(i);
    // A text added again gives its entry back.
    ix.eintrag("dl").prefix = 7;
    EXPECT_EQ(ix.size(), texte.size());
    for (size_t i = 0; i < texte.size(); ++i) {
        const TextIndex::Eintrag *e = ix.finde(texte[i]);
        ASSERT_NE(e, nullptr) << texte[i];
        EXPECT_EQ(e->ganz, uint32_t(i)) << texte[i];
    }
    EXPECT_EQ(ix.finde("dl")->prefix, 7u);
    EXPECT_EQ(ix.finde("dl")->sonder, TextIndex::kKeine);
    EXPECT_EQ(ix.finde(texte[2])->prefix, TextIndex::kKeine);
    for (const std::string &fremd :
         {std::string("d"), std::string("dl "), std::string("DL"), std::string(13, 'x'),
          std::string(17, 'x'), std::string("or4tnxyz/qrpabcdeg"), std::string("t1")})
        EXPECT_EQ(ix.finde(fremd), nullptr) << fremd;
}

TEST_F(PrefixSucheTest, ClosedTableFindsNothing)
{
    // The own kind has no table.
    TdbPrefix p(ePrefixEig, eTreiberSQLite);
    EXPECT_EQ(p.FindePrefix(QStringLiteral("DL1ABC"), tag("15.06.2024")), 1);
    EXPECT_EQ(p.FindeDXCC(QStringLiteral("DL")), 1);
    EXPECT_EQ(p.FindeCountryCache(QStringLiteral("DL")), QString());
    EXPECT_EQ(p.GetQSLBureau(QStringLiteral("DL1ABC"), QString(), QStringLiteral("DL"), false),
              QStringLiteral("DL"));
}

} // namespace

} // namespace prefixsuche_test
