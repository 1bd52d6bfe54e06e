/*
 * Tests the element list in three roles: painting back to front, finding the topmost hit, and
 * turning predecessor pointers into numbers for storage and back. Index 0 is painted first, so the
 * order of neueLinie calls is the z-order, and the list owns the lines while the tests keep plain
 * pointers. At 10 pixels per mm the horizontal and the vertical line cross at pixel (100, 100),
 * which shows which one is on top.
 */
#include "label/elements/QvElementListe.h"
#include "label/elements/QvLinie.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace liste_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

TQvLinie *neueLinie(TQvElementListe &liste, TestContainer &c, double l, double o, double r,
                    double u, uint32_t farbe)
{
    auto el = std::make_unique<TQvLinie>(&c, -1000, -1000);
    el->setLORU(Length::fromMm(l), Length::fromMm(o), Length::fromMm(r), Length::fromMm(u));
    el->Linienstaerke = 0.3;
    // The pen width was assigned after setLORU, so the pixel bounds are worked out again here.
    el->SetTopHeightLeftWidth();
    el->SetPenColor(farbe);
    return static_cast<TQvLinie *>(liste.Add(std::move(el)));
}

QColor farbeBei(const TQvElementListe &liste, int x, int y)
{
    QImage bild(200, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    liste.Paint(p);
    p.end();
    return bild.pixelColor(x, y);
}

} // namespace

TEST(ElementListe, PaintsBackToFrontAndFollowsTheZOrder)
{
    TestContainer blatt;
    TQvElementListe liste;
    TQvLinie *rot = neueLinie(liste, blatt, 2, 10, 18, 10, 0x0000FF);  // horizontal
    TQvLinie *blau = neueLinie(liste, blatt, 10, 2, 10, 18, 0xFF0000); // vertical, on top
    EXPECT_EQ(farbeBei(liste, 100, 100), QColor(0, 0, 255));
    liste.NachHinten(blau);
    EXPECT_EQ(farbeBei(liste, 100, 100), QColor(255, 0, 0));
    liste.EinsNachVorne(blau);
    EXPECT_EQ(liste.IndexOf(blau), 1);
    liste.EinsNachHinten(blau);
    EXPECT_EQ(liste.IndexOf(blau), 0);
    liste.EinsNachHinten(blau); // already at the back
    EXPECT_EQ(liste.IndexOf(blau), 0);
    liste.NachVorne(blau);
    EXPECT_EQ(liste.IndexOf(rot), 0);
    blau->Visible = false;
    // Blue is still in front; hiding it is what lets red through.
    EXPECT_EQ(farbeBei(liste, 100, 100), QColor(255, 0, 0));
}

TEST(ElementListe, FindsTheTopmostHitElement)
{
    TestContainer blatt;
    TQvElementListe liste;
    TQvLinie *unten = neueLinie(liste, blatt, 2, 10, 18, 10, 0x0000FF);
    TQvLinie *oben = neueLinie(liste, blatt, 10, 2, 10, 18, 0xFF0000);
    EXPECT_EQ(liste.FindeElement(100, 100, false), oben);
    EXPECT_EQ(liste.FindeElement(50, 100, false), unten);
    EXPECT_EQ(liste.FindeElement(50, 90, false), nullptr); // inside no painted pixel
    oben->Enabled = false;
    EXPECT_EQ(liste.FindeElement(100, 100, false), unten);
    unten->gesperrt = true;
    EXPECT_EQ(liste.FindeElement(100, 100, false), nullptr);
    // The third argument lets locked elements be found; the disabled upper line stays out either
    // way.
    EXPECT_EQ(liste.FindeElement(100, 100, true), unten);
}

TEST(ElementListe, LinksAreNumberedByPositionAndSurviveSaveAndLoad)
{
    TestContainer blatt;
    TQvElementListe liste;
    TQvLinie *a = neueLinie(liste, blatt, 1, 1, 5, 1, 0);
    TQvLinie *b = neueLinie(liste, blatt, 1, 3, 5, 3, 0);
    TQvLinie *c = neueLinie(liste, blatt, 1, 5, 5, 5, 0);
    c->TCVorgaenger = a;
    // b points to an element later in the list, so its number 3 can be resolved only once the
    // whole list is loaded.
    b->TCVorgaenger = c;
    liste.NummeriereVorgaenger();
    EXPECT_EQ(a->Vorgaenger, 0);
    EXPECT_EQ(b->Vorgaenger, 3);
    EXPECT_EQ(c->Vorgaenger, 1);

    auto block = std::make_unique<TLabelBlock>();
    int32_t idx = 1;
    for (int32_t i = 0; i < liste.Count(); ++i)
        liste.At(i)->Save(*block, idx, false);
    TQvElementListe geladen;
    int32_t lese = 1;
    while (lese < idx) {
        ASSERT_EQ(block->at(size_t(lese - 1)), kTypLinie);
        // The type byte is read here, so Load starts one byte later and moves lese on to the next
        // record.
        ++lese;
        auto el = std::make_unique<TQvLinie>(&blatt, -1000, -1000);
        ASSERT_TRUE(el->Load(*block, lese, idx - 1, nullptr, nullptr));
        geladen.Add(std::move(el));
    }
    geladen.VerknuepfeVorgaenger();
    EXPECT_EQ(geladen.At(0)->TCVorgaenger, nullptr);
    EXPECT_EQ(geladen.At(1)->TCVorgaenger, geladen.At(2));
    EXPECT_EQ(geladen.At(2)->TCVorgaenger, geladen.At(0));

    // A deleted predecessor is saved as 0.
    auto weg = liste.Remove(a);
    EXPECT_EQ(weg.get(), a);
    EXPECT_EQ(c->TCVorgaenger, nullptr);
    liste.NummeriereVorgaenger();
    EXPECT_EQ(c->Vorgaenger, 0);
    // With a gone, c is second, so b's number drops from 3 to 2 and number 3 no longer exists.
    EXPECT_EQ(b->Vorgaenger, 2);
    EXPECT_EQ(liste.ElementZuNummer(3), nullptr);
}

} // namespace liste_test
