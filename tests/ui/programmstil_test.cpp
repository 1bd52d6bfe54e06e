#include "ui/ProgrammStil.h"

#include <QIcon>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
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

} // namespace programmstil_test
