// Writing into a tagged block whose used length covers a zero length byte.
#include "qso/LogbuchQd.h"
#include "qso/standardprojekt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace taggedblock_test {

using namespace qdqso;

namespace {

using qdtest::standardProjekt;

QByteArray bild(const TLogbuchQd &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

QString lies(const TQSOProjekt &p, TLogbuchQd &r, int g)
{
    return LbGetFeld(p, TQSOSatz{&r, nullptr}, uint8_t(g), false);
}

bool setze(const TQSOProjekt &p, TLogbuchQd &r, int index, const QString &v)
{
    return LbSetFeld(p, TQSOSatz{&r, nullptr}, index, v);
}

} // namespace

// Zero padding inside the used length is where every reader stops: a new value goes there
// and is read back.
TEST(TaggedBlock, ZeroPaddingInsideTheUsedLengthTakesTheNewValue)
{
    auto p = standardProjekt();
    for (int polster : {1, 2, 40}) {
        SCOPED_TRACE(polster);
        auto r = std::make_unique<TLogbuchQd>();
        ASSERT_TRUE(setze(*p, *r, 2, QStringLiteral("DL1ABC")));
        ASSERT_EQ(r->LBLaenge, 8);
        r->LBLaenge = 8 + polster; // the block's zero bytes counted as used
        EXPECT_TRUE(setze(*p, *r, 19, QStringLiteral("Hans")));
        EXPECT_EQ(lies(*p, *r, 19), QStringLiteral("Hans"));
        EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("DL1ABC"));
        EXPECT_EQ(r->LBLaenge, 8 + 6);
        // An existing value is still replaced in place.
        EXPECT_TRUE(setze(*p, *r, 2, QStringLiteral("DL2XYZ")));
        EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("DL2XYZ"));
        EXPECT_EQ(lies(*p, *r, 19), QStringLiteral("Hans"));
    }
}

// Bytes behind a zero length byte that are not padding: no reader finds a value written
// behind them, so the write is refused and the record stays as it was.
TEST(TaggedBlock, DataBehindAZeroLengthByteRefusesTheWrite)
{
    auto p = standardProjekt();
    auto r = std::make_unique<TLogbuchQd>();
    ASSERT_TRUE(setze(*p, *r, 2, QStringLiteral("DL1ABC")));
    // A zero length byte, then an entry no reader reaches.
    const char rest[] = {0, 5, 19, 'A', 'B', 'C'};
    std::memcpy(r->LB + 8, rest, sizeof rest);
    r->LBLaenge = 8 + int(sizeof rest);
    const QByteArray vorher = bild(*r);
    EXPECT_FALSE(setze(*p, *r, 20, QStringLiteral("Berlin")));
    EXPECT_EQ(bild(*r), vorher);
    EXPECT_EQ(lies(*p, *r, 20), QString());
    // Removing an absent value and changing a reachable one still work.
    EXPECT_TRUE(setze(*p, *r, 20, QString()));
    EXPECT_EQ(bild(*r), vorher);
    EXPECT_TRUE(setze(*p, *r, 2, QStringLiteral("DL1AB")));
    EXPECT_EQ(lies(*p, *r, 2), QStringLiteral("DL1AB"));
}

} // namespace taggedblock_test
