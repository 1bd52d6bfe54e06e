// The QSO matcher in memory and the similarity score.
#include "qso/oMatchQSO.h"

#include <gtest/gtest.h>

namespace oMatchQSO_test {

namespace {

// One row of the comparison table: a field text, a condition text, and the answer expected when
// the operator is applied to them for the given column.
struct Fall
{
    const char *feld;
    const char *bedingung;
    // Decides how both texts are read. In column 18 a comma is a decimal sign and only ";"
    // separates values, while in column 2 a comma separates list entries.
    int spalte;
    enumMatchOperator op;
    bool erwartet;
};

} // namespace

TEST(MatchQSO, ValueListsOperatorsAndColumnKinds)
{
    const QString bs(QChar(8));
    // Row order is free, but the order inside a condition list can matter. "M" is greater than
    // "A,Z" but not than "Z,A", so the first value settles that comparison. Column 32 compares by
    // amount, since 100 W exceeds 50 although "1" sorts before "5" as text, yet its prefix
    // operator still works on the digits.
    const Fall faelle[] = {
        // An empty condition restricts nothing; empty tests the field.
        {"DL1ABC", "", 2, eMatchGleich, true},
        {"", "", 2, eMatchLeer, true},
        {"DL1ABC", "", 2, eMatchLeer, false},
        // One value of a list suffices; for negative operators every value must pass.
        {"DL1ABC", "DK0XY,DL1ABC", 2, eMatchGleich, true},
        {"DL1ABC", "DK0XY,DL1ABC", 2, eMatchUngleich, false},
        {"DL1ABC", "DK0XY;DL2ABC", 2, eMatchUngleich, true},
        {" dl1abc ", "DL1ABC", 2, eMatchGleich, true},
        {"DL1ABC", "dk0xy\ndl1abc", 2, eMatchGleich, true},
        // Bands by their codes and default frequencies.
        {"20m", "40m", 15, eMatchKleinerAls, true},
        {"20m", "40m", 15, eMatchGroesserAls, false},
        {"20m", "20 m", 15, eMatchGleich, true},
        {"20m", "40m", 17, eMatchKleinerAls, true},
        {"", "", 15, eMatchLeer, true},
        // Frequencies: decimal comma and point, trailing zeros, ";" between values.
        {"14.074", "14,074", 18, eMatchGleich, true},
        {"14,0740", "14.074", 18, eMatchGleich, true},
        {"14,074", "7,074;14,074", 18, eMatchGleich, true},
        {"14,074", "7,074;21,074", 18, eMatchGleich, false},
        {"", "", 18, eMatchLeer, true},
        {"0,000", "", 18, eMatchLeer, true},
        // Power in watts and kilowatts.
        {"1KW", "1000", 32, eMatchGleich, true},
        {"100 W", "50", 32, eMatchGroesserAls, true},
        {"100 W", "10", 32, eMatchBeginntMit, true},
        // Dates and times.
        {"01.01.2020", "01.01.2020", 1, eMatchGroesserGleich, true},
        {"31.12.2019", "01.01.2020", 1, eMatchGroesserGleich, false},
        {"31.12.2019", "01.01.2020", 1, eMatchKleinerAls, true},
        {"12:34", "12:30", 28, eMatchGroesserAls, true},
        {"", "", 28, eMatchLeer, true},
        {"00:00", "", 28, eMatchLeer, true},
        {"00:01", "", 28, eMatchLeer, false},
        {"01.03.2024", "01.03.", 1, eMatchBeginntMit, true},
        // Texts: equal texts are greater or equal, not greater.
        {"M", "M", 2, eMatchGroesserGleich, true},
        {"M", "M", 2, eMatchGroesserAls, false},
        {"M", "A,Z", 2, eMatchGroesserAls, true},
        {"M", "Z,A", 2, eMatchGroesserAls, false},
        // Text operators.
        {"DL1ABC", "DL", 2, eMatchBeginntMit, true},
        {"DL1ABC", "", 2, eMatchBeginntMit, true},
        {"DL1ABC", "ABC", 2, eMatchEndetMit, true},
        {"DL1ABC", "DL", 2, eMatchBeginntNichtMit, false},
        {"DL1ABC", "1A", 2, eMatchEnthaelt, true},
        {"DL1ABC", "XY", 2, eMatchEnthaeltNicht, true},
        {"DL1ABC", "DK,DL", 2, eMatchBeginntNichtMit, false},
        {"SCHMITT", "SCHMIDT", 19, eMatchAehnlich, true},
        {"Müller", "MÜLLER", 19, eMatchGleich, true},
        {"DL1ABC", "DL1ABC", 2, eMatchInDatei, true},
        {"DL1ABC", "DL1ABC", 2, eMatchNichtInDatei, false},
        // The QSO number: zeros count as empty.
        {"0", "", 59, eMatchLeer, true},
        {"12", "", 59, eMatchNichtLeer, true},
        // The received column: "jJY" lists three marks.
        {"Y", "jJY", 12, eMatchGleich, true},
    };
    // Each row gets a fresh matcher, so no prepared condition carries over to the next. The texts
    // pass through fromUtf8 because some rows hold umlauts, and a failing row prints its inputs
    // without stopping the others.
    for (const Fall &f : faelle)
        EXPECT_EQ(oMatchQSO().ExecuteVergleich(QString::fromUtf8(f.feld),
                                               QString::fromUtf8(f.bedingung), f.spalte, f.op),
                  f.erwartet)
            << f.feld << " / " << f.bedingung << " col " << f.spalte << " op " << int(f.op);
    // Character 8 separates list values just as comma, semicolon and line feed do.
    EXPECT_TRUE(oMatchQSO().ExecuteVergleich("DL1ABC", "DK0XY" + bs + "DL1ABC", 2, eMatchGleich));
}

TEST(MatchQSO, SimilarityScores)
{
    // The raw score is a fraction, 1400 / 22 = 63.636..., and the tight tolerance would reveal any
    // early rounding.
    EXPECT_NEAR(ToMatchQSO::AehnlichkeitsWert("SCHMIDT", "SCHMITT"), 1400.0 / 22, 1e-9);
    EXPECT_TRUE(ToMatchQSO::IstAehnlich("SCHMIDT", "SCHMITT"));
    uint8_t p = 0;
    QString t;
    ASSERT_TRUE(ToMatchQSO::Aehnlichkeit("SCHMIDT", "SCHMITT", p, t));
    // The percentage is rounded, not cut: 63.636 becomes 64. The text form is padded on the left
    // to three characters.
    EXPECT_EQ(p, 64);
    EXPECT_EQ(t, QStringLiteral(" 64"));

    EXPECT_EQ(ToMatchQSO::AehnlichkeitsWert("ABC", "XYZ"), 0);
    // p and t still hold 64 and " 64" from the call above, so the next two checks prove that a
    // score of zero resets both outputs.
    EXPECT_FALSE(ToMatchQSO::Aehnlichkeit("ABC", "XYZ", p, t));
    EXPECT_EQ(p, 0);
    EXPECT_TRUE(t.isEmpty());

    // An umlaut is not equated with its two-letter spelling, so this pair scores only about 13.6
    // and falls below the limit that 63.6 passes.
    EXPECT_NEAR(ToMatchQSO::AehnlichkeitsWert("MUELLER", QStringLiteral("MÜLLER")), 13.636, 1e-3);
    EXPECT_FALSE(ToMatchQSO::IstAehnlich("MUELLER", QStringLiteral("MÜLLER")));

    // The group that ends at the last character is not visited.
    ASSERT_TRUE(ToMatchQSO::Aehnlichkeit("DL1ABC", "DL1ABD", p, t));
    EXPECT_EQ(p, 100);
    EXPECT_EQ(t, QStringLiteral("100"));

    // Pins the length limit: 251 characters are still compared, while 252 are refused although the
    // letters are the same.
    const QString lang = QString(251, QLatin1Char('A'));
    EXPECT_TRUE(ToMatchQSO::IstAehnlich("AAAA", lang));
    EXPECT_FALSE(ToMatchQSO::IstAehnlich("AAAA", lang + QLatin1Char('A')));
}

TEST(MatchQSO, PreparedTexts)
{
    // Empty entries vanish together with their surplus separators, and the separators that remain
    // keep their kind.
    EXPECT_EQ(ToMatchQSO::NormiereBedingungen("A,,B;;C,", 2), QStringLiteral("A,B;C"));
    // The decimal comma turns into a point, so ";" is left as the only separator between
    // frequencies.
    EXPECT_EQ(ToMatchQSO::NormiereBedingungen("7,074;14,074", 18), QStringLiteral("7.074;14.074"));
    EXPECT_EQ(ToMatchQSO::NormiereBedingungen(QStringLiteral("DL\u00D8AA"), 2),
              QStringLiteral("DL0AA"));
    // Column 12 takes marks written without separators, so each character becomes its own list
    // entry and upper and lower case stay distinct.
    EXPECT_EQ(ToMatchQSO::NormiereBedingungen("jJY", 12), QStringLiteral("j,J,Y"));
    // A trailing zero after the decimal sign is replaced by a blank, so the text keeps its length
    // of seven.
    EXPECT_EQ(ToMatchQSO::NormiereFeldwert("14,0740", 18), QStringLiteral("14.074 "));
    // Without a decimal sign the zeros are significant; stripping them would turn 1400 into 14.
    EXPECT_EQ(ToMatchQSO::NormiereFeldwert("1400", 18), QStringLiteral("1400"));
    EXPECT_EQ(ToMatchQSO::NormiereFeldwert("14,0740", 2), QStringLiteral("14,0740"));
}

} // namespace oMatchQSO_test
