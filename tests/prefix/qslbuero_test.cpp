#include "prefixfixtur.h"

#include <cstdio>

namespace qslbuero_test {

using namespace qdtest;

namespace {

class QSLBueroTest : public PrefixFixturTest
{
};

TEST_F(QSLBueroTest, BureauRulesAndSortKey)
{
    struct Fall
    {
        const char *call, *via, *dxcc, *anzeige, *sortierung;
    } faelle[] = {
        // The prefix record's bureau code.
        {"DL1ABC", "", "DL", "DARC", "DARC  DL1ABC  "},
        {"F5XYZ", "", "F", "REF", "REF   F5XYZ   "},
        // "<" keeps the DXCC.
        {"G4ABC", "", "G", "G", "G     G4ABC   "},
        // A call-sign entry with a bureau of its own, also through "?" for "1".
        {"K1XYZ", "", "K", "DIREKT", "DIREKTK1XYZ   "},
        {"K1ABC", "", "K", "K1BURO", "K1BUROK1ABC   "},
        // US calls by their first digit.
        {"W1AW", "", "K", "W1      ", "W1    W1AW    "},
        {"WA4ABC", "", "K", "WA4     ", "WA4   WA4ABC  "},
        {"KN4ABC", "", "K", "W4      ", "W4    KN4ABC  "},
        {"N4ABC", "", "USA", "W4      ", "W4    N4ABC   "},
        // Russian entities go to UA, as DXCC or as bureau.
        {"UA9ABC", "", "RA-AS", "UA", "UA    UA9ABC  "},
        {"UA2ABC", "", "RA2", "UA", "UA    UA2ABC  "},
        // A route decides by its own prefix record and ends the sort key.
        {"OE1XYZ", "DL1ABC", "OE", "DARC", "DARC  DL1ABC"},
        {"G4ABC", "W1AW", "G", "W1      ", "W1    W1AW"},
        {"G4ABC", "DL1ABC", "G", "DARC", "DARC  DL1ABC"},
        // A call with a location part: the entity of its call part replaces the DXCC given.
        {"DL/G4ABC", "", "", "G", "G     G4ABC   "},
        // Nothing found: the DXCC as given, an empty one gives an empty bureau.
        {"QQ1ABC", "", "XX", "XX", "XX    QQ1ABC  "},
        {"QQ1ABC", "", "", "", "      QQ1ABC  "},
    };
    std::printf("%-9s %-7s %-6s %-9s %s\n", "call", "via", "dxcc", "bureau", "sort key");
    for (const auto &f : faelle) {
        for (const bool sort : {false, true}) {
            TdbPrefix p(ePrefix, eTreiberSQLite);
            const QString r =
                p.GetQSLBureau(QString::fromLatin1(f.call), QString::fromLatin1(f.via),
                               QString::fromLatin1(f.dxcc), sort);
            EXPECT_EQ(r, QString::fromLatin1(sort ? f.sortierung : f.anzeige))
                << f.call << " via " << f.via << (sort ? " sort" : "");
            if (sort)
                std::printf("[%s]\n", qPrintable(r));
            else
                std::printf("%-9s %-7s %-6s [%s] ", f.call, f.via, f.dxcc, qPrintable(r));
        }
    }
}

TEST_F(QSLBueroTest, BureauRuleSwitchesTheChoiceOffForGood)
{
    ASSERT_TRUE(oPrefix->GlobPrefixMenue);
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.GetQSLBureau(QStringLiteral("DL1ABC"), QString(), QStringLiteral("DL"), false);
    EXPECT_FALSE(oPrefix->GlobPrefixMenue);
    // Later look-ups of a prefix with sub-entities take the default without asking.
    TdbPrefix q(ePrefix, eTreiberSQLite);
    bool mm = true;
    EXPECT_EQ(q.FindePrefix(QStringLiteral("VP8ABC"), tag("15.06.2024"), nullptr, mm), 0);
    EXPECT_FALSE(mm);
    EXPECT_EQ(q.DXCC(), QStringLiteral("VP8"));
    EXPECT_FALSE(oPrefix->GlobPrefixMenue);
}

} // namespace

} // namespace qslbuero_test
