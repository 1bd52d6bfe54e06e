#include "ui/ProgrammStil.h"
#include "ui/qvBilder.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace programmstil_test {

// The tool bars' extension pictures, read without the image plugins, are the very pictures of
// the style underneath, in every size, orientation and writing direction.
TEST(ProgramStyle, ErweiterungsbildWieDerStil)
{
    for (const char *stilName : {"fusion", "windows"}) {
        SCOPED_TRACE(stilName);
        qdui::ProgramStyle stil(QStyleFactory::create(QString::fromLatin1(stilName)));
        ASSERT_NE(stil.baseStyle(), nullptr);
        for (const auto sp : {QStyle::SP_ToolBarHorizontalExtensionButton,
                              QStyle::SP_ToolBarVerticalExtensionButton})
            for (const auto richtung : {Qt::LeftToRight, Qt::RightToLeft}) {
                SCOPED_TRACE(testing::Message() << "Bild " << int(sp) << " Richtung " << richtung);
                QStyleOption opt;
                opt.direction = richtung;
                const QIcon eigen = stil.standardIcon(sp, &opt);
                const QIcon vorbild = stil.baseStyle()->standardIcon(sp, &opt);
                ASSERT_FALSE(eigen.isNull());
                const QList<QSize> groessen = vorbild.availableSizes();
                ASSERT_FALSE(groessen.isEmpty());
                EXPECT_EQ(eigen.availableSizes(), groessen);
                for (const QSize &g : groessen)
                    EXPECT_EQ(eigen.pixmap(g).toImage().convertToFormat(QImage::Format_ARGB32),
                              vorbild.pixmap(g).toImage().convertToFormat(QImage::Format_ARGB32))
                        << g.width() << "x" << g.height();
            }
        // Other pictures come from the style underneath.
        EXPECT_EQ(stil.standardIcon(QStyle::SP_ArrowUp).availableSizes(),
                  stil.baseStyle()->standardIcon(QStyle::SP_ArrowUp).availableSizes());
    }
}

// The largest difference of one channel between two pictures of one size.
int groessteAbweichung(const QImage &a, const QImage &b)
{
    int m = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            m = std::max({m, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return m;
}

// The icon drawn ahead on a thread of its own is the icon drawn on the spot (up to the
// rounding of the text's edges).
TEST(ProgrammIcon, DrawnAheadEqualsDrawnOnTheSpot)
{
    qdui::bereiteProgrammIconVor();
    const QIcon vorher = qdui::programmIcon();
    const QIcon jetzt = qdui::programmIcon();
    const QList<QSize> groessen = {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128)};
    EXPECT_EQ(vorher.availableSizes(), groessen);
    EXPECT_EQ(jetzt.availableSizes(), groessen);
    for (const QSize &g : groessen) {
        const QImage a = vorher.pixmap(g).toImage();
        const QImage b = jetzt.pixmap(g).toImage();
        ASSERT_EQ(a.size(), g);
        ASSERT_EQ(b.size(), g);
        EXPECT_LE(groessteAbweichung(a, b), 8) << g.width();
        // Not an empty picture: the orange corner is there.
        EXPECT_GT(qAlpha(a.pixel(g.width() / 2, g.height() / 10)), 0) << g.width();
    }
}

} // namespace programmstil_test
