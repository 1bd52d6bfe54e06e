/*
 * Checks that a shape's hit test agrees with what it paints. Seven shapes with different outlines
 * are built on one test sheet, each is painted in colour on its own white picture, and
 * PointInShape is then asked about a sample of the pixels in its bounds. Pixels whose
 * neighbourhood is partly painted are skipped, and a final count makes sure that painted pixels
 * were really compared.
 */
#include "label/elements/QvCircle.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSpule.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace formen_bildschirm_test {

using namespace qdlabel;
using qdtest::TestContainer;

// On the sheet a shape is hit where painting it on its own canvas sets pixels; edge pixels,
// which the rasteriser may place one off at another offset, are left out.
TEST(FormenAufDemBlatt, HitTestIsThePaintedPixels)
{
    TestContainer blatt;
    std::vector<std::unique_ptr<TQvShape>> formen;

    auto rechteck = std::make_unique<TqvRect>(&blatt, -1000, -1000);
    rechteck->setLORU(Length::fromMm(2), Length::fromMm(3), Length::fromMm(9), Length::fromMm(8));
    rechteck->SetWinkel(0.4);
    formen.push_back(std::move(rechteck));
    auto rund = std::make_unique<TqvRect>(&blatt, -1000, -1000);
    rund->setLORU(Length::fromMm(2), Length::fromMm(3), Length::fromMm(12), Length::fromMm(9));
    rund->qvrR = 2;
    formen.push_back(std::move(rund));
    auto sektor = std::make_unique<TqvCircle>(&blatt, -1000, -1000);
    sektor->setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(9), Length::fromMm(7));
    sektor->qvcWinkel1 = 0.5;
    sektor->qvcWinkel2 = 4;
    formen.push_back(std::move(sektor));
    auto welle = std::make_unique<TqvWelle>(&blatt, -1000, -1000);
    welle->setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(9), Length::fromMm(9));
    welle->Linienstaerke = 0.3;
    formen.push_back(std::move(welle));
    auto polygon = std::make_unique<TQvPolyLinie>(&blatt, -1000, -1000);
    polygon->IstPolygon = true;
    // The corner (5, 5) dents the polygon. A point such as (5, 7) lies within the hull but outside
    // the shape, so a hit test by box or hull would fail here.
    for (const TDPoint p : {TDPoint{1, 8}, TDPoint{5, 1}, TDPoint{9, 8}, TDPoint{5, 5}})
        polygon->AddPointe(p.x, p.y, false);
    polygon->Linienstaerke = 0.2;
    formen.push_back(std::move(polygon));
    auto spule = std::make_unique<TQvSpule>(&blatt, -1000, -1000);
    spule->setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(5), Length::fromMm(11));
    spule->Linienstaerke = 0.5;
    formen.push_back(std::move(spule));
    auto kreuz = std::make_unique<TqvKKreuz>(&blatt, -1000, -1000);
    kreuz->setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(7), Length::fromMm(5));
    kreuz->Linienstaerke = 0.5;
    formen.push_back(std::move(kreuz));

    for (auto &el : formen) {
        // Pen and brush both differ from white, so any painted pixel, line or filling, can be told
        // from the background.
        el->SetPenColor(0x0000FF);
        el->SetBrushColor(0x00FF00);
        // The picture must exceed each shape by at least one pixel all round, because the edge
        // check below also reads the neighbours.
        QImage bild(160, 160, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            el->Paint(p);
        }
        int gemalt = 0;
        // Every row is visited but only every third column, which saves time on the nine reads per
        // pixel.
        for (int y = el->Top(); y < el->Top() + el->Height(); ++y)
            for (int x = el->Left(); x < el->Left() + el->Width(); x += 3) {
                const bool hier = bild.pixelColor(x, y) != QColor(Qt::white);
                bool rand = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        rand |= (bild.pixelColor(x + dx, y + dy) != QColor(Qt::white)) != hier;
                if (rand)
                    continue;
                // The picture uses sheet coordinates while PointInShape expects them relative to
                // the element's top-left corner. ASSERT stops at the first mismatch instead of
                // reporting pixel after pixel.
                ASSERT_EQ(el->PointInShape(x - el->Left(), y - el->Top()), hier)
                    << el->Typkennung() << " " << x << "," << y;
                gemalt += hier;
            }
        // A shape that painted nothing and was never hit would pass the loop, so a few painted
        // pixels away from the edge are required.
        EXPECT_GT(gemalt, 3) << el->Typkennung();
    }
}

} // namespace formen_bildschirm_test
