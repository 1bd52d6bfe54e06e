#include "ui/BtnBilder.h"
#include "ui/qvBitBtn.h"

#include <gtest/gtest.h>

namespace qvbitbtn_aussehen_test {

namespace {

TEST(QvBitBtnAussehen, AKindSetAtRunTimeReplacesCaptionGlyphAndPicture)
{
    const QImage schliessen = buttonPicture(QStringLiteral("imgbtnclose24"));
    const QImage weiter = buttonPicture(QStringLiteral("imgbtnweiter24"));
    if (schliessen.isNull() || weiter.isNull())
        GTEST_SKIP() << "icon theme missing";
    ASSERT_NE(schliessen, weiter);

    // A notice's close button, restyled with its form, then turned into "Weiter".
    TqvBitBtn b;
    b.setQvKind(TqvBitBtnKind::bkClose);
    AnpassungButtonsVx5(&b, nullptr);
    AnpassungEinButtonVx5(&b, false, nullptr);
    ASSERT_EQ(b.ImageNormal(), schliessen);
    b.setQvKind(TqvBitBtnKind::bkWeiter);
    EXPECT_EQ(b.text(), QStringLiteral("&Weiter"));
    EXPECT_EQ(b.Glyph(), KindBitmap(TqvBitBtnKind::bkWeiter));
    EXPECT_EQ(b.ImageNormal(), weiter);
    EXPECT_EQ(b.aktuellesBild(false), weiter);

    // A picture kind chosen apart from the kind stays.
    TqvBitBtn c;
    c.setQvKindVx5(TqvBitBtnKind::bkHelp);
    c.setQvKind(TqvBitBtnKind::bkOK);
    c.setQvKind(TqvBitBtnKind::bkCancel);
    EXPECT_EQ(c.qvKindVx5(), TqvBitBtnKind::bkHelp);
}

} // namespace

} // namespace qvbitbtn_aussehen_test
