/*
 * Builds a small prefix table in which each look-up rule has a few known rows of its own. SetUp
 * runs the base fixture and then fuelle, which opens db, stores the rows through add and releases
 * db, so that tests work with table objects of their own. Each row starts from common default
 * values, and an optional callback sets the fields its rule needs. Redirections and same-as
 * references name other rows by text, so changing one row can change the answers for others.
 */
#pragma once
// A hand-made prefix table: plain prefixes, wildcards, character ranges, dated redirections,
// same-as references, sub-entities and whole calls.
#include "base/BaseHooks.h"
#include "base/oDates.h"
#include "prefix/PrefixDaten.h"
#include "prefixtest.h"

#include <functional>

namespace qdtest {

// Gives the day number the date fields and look-ups take. The text must have the form dd.mm.yyyy.
inline int32_t tag(const char *ddmmyyyy)
{
    return oDates().DateStringToDate(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd.mm.yyyy"));
}

// Counts the statements the SQLite driver reports to the SQL monitor while it lives.
class SqlZaehler
{
public:
    SqlZaehler()
    {
        qdbase::setSQLMonitorSink([this](const QString &) { ++n; });
    }
    // The sink holds the address of this object, so it has to be removed before the object dies; a
    // later statement would otherwise count into dead storage.
    ~SqlZaehler() { qdbase::setSQLMonitorSink({}); }
    int n = 0;
};

// db is open only while rows are added. A test that needs more rows creates it again, calls add
// and resets it; zeilen goes on counting.
class PrefixFixturTest : public PrefixTest
{
protected:
    using Mehr = std::function<void(TdbPrefix &)>;

    void SetUp() override
    {
        PrefixTest::SetUp();
        fuelle();
    }

    void add(const char *prefix, const char *dxcc, const char *country, Mehr mehr = {})
    {
        // One object writes all rows. Without clearing it, the sel H of DL would still be set when
        // F is stored.
        db->Clear();
        db->SetPrefix(QString::fromLatin1(prefix));
        db->SetDXCC(QString::fromLatin1(dxcc));
        db->SetCountry(QString::fromLatin1(country));
        db->SetWAZ(QStringLiteral("14"));
        db->SetITU(QStringLiteral("28"));
        db->SetContinent(QStringLiteral("EU"));
        // Runs after the defaults, so a callback can replace them, as EA8 does with zones 33 and
        // 36 and continent AF.
        if (mehr)
            mehr(*db);
        // A failed assertion leaves add before the count, so zeilen holds only rows that were
        // stored.
        ASSERT_TRUE(db->Add(eDBAddFast)) << prefix;
        ++zeilen;
    }

    static Mehr menue(const char *m, Mehr mehr = {})
    {
        return [m, mehr](TdbPrefix &p) {
            p.SetMenue(QString::fromLatin1(m));
            // Calling an empty std::function throws, so a row without further fields skips this
            // step.
            if (mehr)
                mehr(p);
        };
    }

    void fuelle()
    {
        db = std::make_unique<TdbPrefix>(ePrefix, eTreiberSQLite);
        ASSERT_TRUE(db->getDB());
        // Plain prefixes; the bureau codes are the ones the cards go to.
        add("DL", "DL", "Fed. Rep. of Germany", [](TdbPrefix &p) {
            p.SetQSLBureau(QStringLiteral("DARC"));
            p.SetSel(QLatin1Char('H'));
        });
        add("F", "F", "France", [](TdbPrefix &p) { p.SetQSLBureau(QStringLiteral("REF")); });
        add("EA", "EA", "Spain");
        // EA8AB finds this longer prefix first, while EA1ABC is shortened until it reaches EA.
        add("EA8", "EA8", "Canary Islands", [](TdbPrefix &p) {
            p.SetWAZ(QStringLiteral("33"));
            p.SetITU(QStringLiteral("36"));
            p.SetContinent(QStringLiteral("AF"));
        });
        add("G", "G", "England", [](TdbPrefix &p) { p.SetQSLBureau(QStringLiteral("<")); });
        add("K", "K", "United States");
        add("W", "K", "United States");
        add("KN4", "K", "United States");
        // Call-sign entries with a bureau of their own; "?" stands for a "1" of the call.
        add("K1XYZ", "K", "United States",
            [](TdbPrefix &p) { p.SetQSLBureau(QStringLiteral("DIREKT")); });
        add("K?ABC", "K", "United States",
            [](TdbPrefix &p) { p.SetQSLBureau(QStringLiteral("K1BURO")); });
        add("JW", "JW", "Svalbard");
        add("UA", "RA-EU", "European Russia");
        add("UA9", "RA-AS", "Asiatic Russia");
        add("RA", "RA-EU", "European Russia");
        add("RA9", "RA-AS", "Asiatic Russia");
        add("RA2F", "RA2", "Kaliningrad");
        add("OE", "OE", "Austria");
        // Whole call and the prefix it begins with.
        add("OR", "ON", "Belgium");
        add("OR4TN", "CE9", "Antarctica", [](TdbPrefix &p) { p.SetSel(QLatin1Char('=')); });
        // Wildcards: "?" and "~" in the last place, "~" inside.
        add("FT?W", "FT5W", "Crozet Island");
        add("FT?X", "FT5X", "Kerguelen Islands");
        add("AB~C", "AB", "Wildcard test");
        // Character ranges: JA4 stands for JA1 to JA4, JA9 for JA5 to JA9.
        add("JA4", "JA", "Japan", [](TdbPrefix &p) { p.SetVonChar(QLatin1Char('1')); });
        add("JA9", "JA", "Japan", [](TdbPrefix &p) { p.SetVonChar(QLatin1Char('5')); });
        // Dated redirections: DXCC3 before DXCC2.
        add("Y2", "DL", "Fed. Rep. of Germany", [](TdbPrefix &p) {
            p.SetDXCC3(QStringLiteral("DMY2"));
            p.SetDXCC3Bis(tag("02.10.1990"));
            p.SetDXCC2(QStringLiteral("DLDM"));
            p.SetDXCC2Bis(tag("31.12.1990"));
        });
        add("DMY2", "DMY2", "German Democratic Republic");
        add("DLDM", "DLDM", "Germany (transition)");
        // The digit of the call counts at the target too: UX9ABC ends at Asiatic Russia, UXABC
        // without a digit at European Russia. The far end day keeps the redirection active for the
        // test days.
        add("UX", "UX", "Redirect by digit", [](TdbPrefix &p) {
            p.SetDXCC2(QStringLiteral("RA"));
            p.SetDXCC2Bis(tag("31.12.2099"));
        });
        // RA2 is no prefix in this table but the DXCC of row RA2F, and UA2ABC must still reach
        // Kaliningrad.
        add("UA2", "RA-EU", "Russia", [](TdbPrefix &p) {
            p.SetDXCC3(QStringLiteral("RA2"));
            p.SetDXCC3Bis(tag("31.12.2099"));
        });
        add("FT4", "FT4", "Old French entity", [](TdbPrefix &p) {
            p.SetDXCC3(QStringLiteral("FT5W"));
            p.SetDXCC3Bis(tag("31.12.2099"));
        });
        add("VK9X-", "VK9X", "Christmas Island", [](TdbPrefix &p) { p.SetSel(QLatin1Char('H')); });
        add("AX9X", "AX9X", "Redirect to a main record", [](TdbPrefix &p) {
            p.SetDXCC3(QStringLiteral("VK9X-"));
            p.SetDXCC3Bis(tag("31.12.2099"));
        });
        // Validity days.
        add("Z8", "Z8", "Republic of South Sudan", [](TdbPrefix &p) {
            p.SetSeit(tag("14.07.2011"));
            p.SetDXCC2(QStringLiteral("ST"));
            p.SetDXCC2Bis(tag("13.07.2011"));
        });
        add("ST", "ST", "Sudan");
        add("YV0", "YV0", "Aves Island", [](TdbPrefix &p) { p.SetSeit(tag("01.01.1980")); });
        add("VS6", "VS6", "Hong Kong", [](TdbPrefix &p) { p.SetBis(tag("30.06.1997")); });
        // Same-as references: same length, "#" and other.
        add("DA", "DA", "Germany (DA)", [](TdbPrefix &p) {
            p.SetwiePref(QStringLiteral("DL"));
            p.SetWAZ(QStringLiteral("15"));
            // add has already set ITU to 28. Emptying it here proves that the 28 in the answer
            // comes from DL.
            p.SetITU(QString());
        });
        add("DC?", "DC", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("DL#")); });
        add("4U1V", "4U1V", "", [](TdbPrefix &p) {
            p.SetwiePref(QStringLiteral("OE"));
            p.SetITU(QStringLiteral("99"));
        });
        // The end day also decides for the rows that refer here: 4N1AB finds Yugoslavia in 1990
        // but nothing in 2024.
        add("YU", "YU", "Yugoslavia", [](TdbPrefix &p) { p.SetBis(tag("31.12.2006")); });
        add("4N", "4N", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("YU")); });
        add("4O", "4O", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("YU-NT")); });
        // A chain of same-as references: from XA six evaluations, from XC five.
        add("XA", "XA", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XBB")); });
        add("XBB", "XBB", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XC")); });
        add("XC", "XC", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XDD")); });
        add("XDD", "XDD", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XE")); });
        add("XE", "XE", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XFF")); });
        add("XFF", "XFF", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("XG")); });
        add("XG", "XG", "End of chain");
        // Sub-entities of VP8: "-" is the default, 1 to 4 are listed.
        add("VP8", "VP8", "Falkland Islands", menue("-"));
        add("VP8", "VP8", "Falkland Islands", menue("1"));
        add("VP8", "VP8G", "South Georgia Island",
            menue("2", [](TdbPrefix &p) { p.SetBemerk(QStringLiteral("KEP")); }));
        add("VP8", "VP8O", "South Orkney Islands",
            menue("3", [](TdbPrefix &p) { p.SetBis(tag("31.12.2000")); }));
        add("VP8", "VP8S", "South Sandwich Islands", menue("4", [](TdbPrefix &p) {
                p.SetDXCC2(QStringLiteral("VP8H"));
                p.SetDXCC2Bis(tag("31.12.1995"));
            }));
        add("VP8H", "VP8H", "South Shetland Islands");
        // Sub-entities without a "-" default, and a same-as reference to one sub-entity.
        add("3Y", "3Y/B", "Bouvet", menue("1"));
        add("3Y", "3Y/P", "Peter 1 Island", menue("2"));
        // The part after the dash names the Menue value, so CE9AA gets South Georgia Island from
        // row 2 of VP8.
        add("CE9", "CE9", "", [](TdbPrefix &p) { p.SetwiePref(QStringLiteral("VP8-2")); });
        db.reset();
    }

    std::unique_ptr<TdbPrefix> db;
    // Counts rows, not distinct prefixes: VP8 is stored five times and 3Y twice, so a list of
    // distinct texts is 4 + 1 shorter.
    int zeilen = 0;
};

} // namespace qdtest
