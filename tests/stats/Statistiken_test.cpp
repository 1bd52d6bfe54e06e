// Award kinds: stored letters, the kind that stands for a set, and the German words.
#include "data/oSetups.h"
#include "stats/Statistiken.h"

#include <gtest/gtest.h>

namespace stats_kinds_test {

// The letter is what marks a kind's rows in the STyp column, 'X' for stDXCC and 'O' for stDOK. A
// kind without a letter, such as stNone or stListLang, answers 0.
TEST(StatistikArten, BuchstabenDerArten)
{
    const struct
    {
        enumStatTyp typ;
        char c;
    } faelle[] = {{stDXCC, 'X'}, {stDOK, 'O'},  {stLog1, 'A'},   {stLog3, 'D'},
                  {stLog6, 'J'}, {stLog7, '7'}, {stLog10, '1'},  {stCall, '2'},
                  {stEuropa, 0}, {stNone, 0},   {stListLang, 0}, {stLoc6, 'K'}};
    for (const auto &f : faelle)
        EXPECT_EQ(ToStatistiken::GetStatChar(f.typ), f.c) << int(f.typ);
}

// A set is reduced to the one kind that stands for it: stDOK wins over stCQ, stLoc6 over stLoc4
// and stSpecial over stCall. The empty set, stNone and stListKurz alone fall back to stDXCC.
TEST(StatistikArten, ArtEinerMenge)
{
    const struct
    {
        enumsetStatTyp menge;
        enumStatTyp erwartet;
    } faelle[] = {{statSet({stCQ, stDOK}), stDOK},      {statSet({stLoc4, stLoc6}), stLoc6},
                  {statSet({stITU, stState}), stState}, {0, stDXCC},
                  {statSet({stListKurz}), stDXCC},      {statSet({stCall, stSpecial}), stSpecial},
                  {statSet({stNone}), stDXCC}};
    for (const auto &f : faelle)
        EXPECT_EQ(ToStatistiken::GetStatTypFromSet(f.menge), f.erwartet) << f.menge;
    // The cast makes the argument a set, so both steps are chained: 0 becomes stDXCC and that
    // gives 'X'.
    EXPECT_EQ(ToStatistiken::GetStatChar(enumsetStatTyp(0)), 'X');
    EXPECT_EQ(ToStatistiken::GetStatChar(statSet({stCQ, stDOK})), 'O');
}

// GetStatString takes words such as DOKLang from oSetups, so the setups have to be running before
// a test sets or reads them.
class StatistikWorte : public ::testing::Test
{
protected:
    void SetUp() override { qddata::startSetups(); }
    void TearDown() override { qddata::stopSetups(); }
};

TEST_F(StatistikWorte, FormenDerArten)
{
    // This word goes before the fixed endings, so form 2 of stDOK reads "alle DOK-Einträge".
    oSetups->getWeitere()->DOKLang = QStringLiteral("DOK");
    oSetups->getWeitere()->LDKLang = QString();
    const struct
    {
        enumsetStatTyp menge;
        // Selects the wording: for stIOTA 1 is the current entry and 2 all entries. A form that
        // does not exist, such as 9, gives an empty text.
        uint8_t form;
        const char *text;
    } faelle[] = {
        {statSet({stIOTA}), 1, "aktuelle IOTA-Nr"},
        {statSet({stIOTA}), 2, "alle IOTA-Nummern"},
        {statSet({stSpecial}), 4, "Spezial-Eintrag"},
        {statSet({stSpecial}), 1, "aktueller Special-Eintrag"},
        {statSet({stWAE}), 0, ""},
        {statSet({stDXCC, stCall}), 0, "Call"},
        {statSet({stCall}), 9, ""},
        {statSet({stLDK}), 3, "-Einträgen"},
        {statSet({stDOK}), 2, "alle DOK-Einträge"},
        {statSet({stDOK}), 1, "aktueller DOK-Eintrag"},
        {statSet({stLoc4}), 3, "Locator-Feldern"},
        {statSet({stCounty}), 6, "US-Counties"},
        {statSet({stCQ, stITU}), 4, "CQ-Zone"},
        {statSet({stLog1, stListLang}), 1, ""},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(ToStatistiken::GetStatString(f.menge, f.form), QString::fromUtf8(f.text))
            << f.menge << " " << int(f.form);
}

// The third argument changes form 1 only: "Details für" goes in front and the ending follows the
// grammar, so "aktueller DOK-Eintrag" turns into "aktuellen DOK-Eintrag".
TEST_F(StatistikWorte, NeueresLayoutFormEins)
{
    oSetups->getWeitere()->DOKLang = QStringLiteral("DOK");
    EXPECT_EQ(ToStatistiken::GetStatString(statSet({stIOTA}), 1, true),
              "Details für aktuelle IOTA-Nr");
    EXPECT_EQ(ToStatistiken::GetStatString(statSet({stDXCC}), 1, true),
              "Details für aktuelles DXCC");
    EXPECT_EQ(ToStatistiken::GetStatString(statSet({stDOK}), 1, true),
              "Details für aktuellen DOK-Eintrag");
    EXPECT_EQ(ToStatistiken::GetStatString(statSet({stDOK}), 2, true), "alle DOK-Einträge");
}

} // namespace stats_kinds_test
