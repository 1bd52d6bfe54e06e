/*
 * Checks the cursor table against its resource list, and the helper that ends a folder path in a
 * slash. The first cursor test fills the shared table through instance(); the second builds its
 * own, so its slots start out empty. The folder test changes the current folder of the whole
 * process and puts it back.
 */
#include "base/Cursors.h"
#include "base/Programm.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace programm_test {

using namespace qdbase;

TEST(Cursors, AllFifteenSlotsLoadWithTheirHotSpots)
{
    auto &t = CursorTabelle::instance();
    ASSERT_TRUE(t.ladeAlle());
    const char *names[] = {"NEURECT",  "NEUKREIS", "NEUELLIPSE", "NEUROUND", "NEUROMBUS",
                           "NEUSPULE", "ZOOMMINUS", "ZOOMPLUS",  "NEUTEXT",  "NEULINIE",
                           "KREUZ",    "KREUZ2",   "NEUBILD",    "NEUPOLYLINIE", "NEUTEXTRUND"};
    // Slots count from 1 and the array from 0: slot 1 is entry 0, "NEURECT", and slot 15 is entry
    // 14, "NEUTEXTRUND".
    for (int slot = 1; slot <= CursorSlotCount; ++slot) {
        const CursorResource &r = cursorResources()[slot - 1];
        EXPECT_EQ(r.slot, slot);
        EXPECT_STREQ(r.name, names[slot - 1]);
        // Has to come before cursor(), which would load a missing slot on demand and hide the gap.
        ASSERT_TRUE(t.isLoaded(slot)) << slot;
        const QCursor c = t.cursor(slot);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor);
        EXPECT_EQ(c.hotSpot(), r.hotSpot) << r.name;
        const QImage img = c.pixmap().toImage();
        EXPECT_EQ(img.size(), QSize(32, 32));
        // The hot spot lies on a drawn (opaque) pixel of the image.
        EXPECT_GT(qAlpha(img.pixel(r.hotSpot)), 0) << r.name;
    }
    EXPECT_FALSE(t.isLoaded(0));
    EXPECT_FALSE(t.isLoaded(16));
    EXPECT_EQ(t.cursor(16).shape(), Qt::ArrowCursor);
    QCursor unknown;
    EXPECT_FALSE(CursorTabelle::lade(QStringLiteral("GIBTESNICHT"), unknown));
}

// The program loads the table after its window shows; a cursor asked for before that is
// loaded on the spot.
TEST(Cursors, ASlotAskedBeforeTheTableIsLoadedLoadsThen)
{
    CursorTabelle t;
    ASSERT_FALSE(t.isLoaded(8));
    const QCursor c = t.cursor(8);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.hotSpot(), cursorResources()[7].hotSpot);
    EXPECT_TRUE(t.isLoaded(8));
    EXPECT_FALSE(t.isLoaded(9));
}

TEST(StartVerzeichnis, EndsInExactlyOneSlash)
{
    const QString old = QDir::currentPath();
    QTemporaryDir dir;
    // The root already ends in a slash; adding another would give "//".
    struct Case { QString folder; QString expected; } cases[] = {
        {dir.path(), dir.path() + QStringLiteral("/")},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(QDir::setCurrent(c.folder));
        EXPECT_EQ(aktuellesVerzeichnisMitTrenner(), c.expected);
    }
    // The last case leaves the process in "/", where later tests would otherwise run.
    QDir::setCurrent(old);
    EXPECT_EQ(mitTrenner(QStringLiteral("/a/b/")), QStringLiteral("/a/b/"));
    EXPECT_EQ(mitTrenner(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
}

} // namespace programm_test
