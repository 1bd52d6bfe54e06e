/*
 * Pins the text helpers, where a global flag picks between two wordings, and the comparison of
 * doubles under two digit counts. The flag is shared by the whole process, so the first test sets
 * it back to 1.
 */
#include "base/Sprache.h"

#include <gtest/gtest.h>

namespace Sprache_test {

TEST(Sprache, CaptionHookAndChoice)
{
    EXPECT_EQ(Sprachtext(QString()), QString());
    EXPECT_EQ(Sprachtext(QStringLiteral("Drucken")), QStringLiteral("Drucken"));
    EXPECT_EQ(SprachFlag, 1);
    EXPECT_EQ(Sprachwahl(QStringLiteral("daten.db"), QStringLiteral("data.db")),
              QStringLiteral("daten.db"));
    SprachFlag = 0;
    EXPECT_EQ(Sprachwahl(QStringLiteral("daten.db"), QStringLiteral("data.db")),
              QStringLiteral("data.db"));
    SprachFlag = 1;
}

TEST(Sprache, VergleicheZahl)
{
    // At five decimals 7.000001 and 7.000004 are equal, while 7.00001 and 7.00002 differ. The pair
    // 2.5 and 10 rules out plain text order, and an unknown operator gives false.
    struct
    {
        double a, b;
        int n, m;
        char op;
        bool want;
    } cases[] = {
        {7.000001, 7.000004, 5, 5, '=', true},
        {7.00001, 7.00002, 5, 5, '=', false},
        {7.00001, 7.00002, 5, 5, '<', true},
        {7.00001, 7.00002, 5, 5, '>', false},
        {7.00001, 7.00002, 5, 5, '!', true},
        {-3, 3, 3, 0, '=', true},
        {123456, 999999, 3, 0, '=', true},
        {1, 2, 0, 0, '=', true},
        {1, 2, 3, 0, '?', false},
        {14.0, 14.35, 5, 5, '<', true},
        {2.5, 10, 3, 1, '<', true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VergleicheZahl(c.a, c.b, uint8_t(c.n), uint8_t(c.m), QLatin1Char(c.op)), c.want)
            << c.a << " " << c.op << " " << c.b;
    EXPECT_EQ(GetHauptwin(), nullptr);
}

} // namespace Sprache_test
