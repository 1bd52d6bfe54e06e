/*
 * Drives the sheet through its widget with synthetic mouse events and scroll bar actions, then
 * checks the model in blatt and, in places, the painted pixels. The helper ziehe turns a drag into
 * press, moves and release, and maus delivers each event synchronously, so results can be checked
 * right after the call. Points are widget pixels, with px converting millimetres and adding the
 * origin. At zoom 100, 10 pixels are 1 mm.
 */
#include "label/elements/BlattTest.h"
#include "label/designer/QvBlattAnsicht.h"
#include "label/elements/QvRect.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <gtest/gtest.h>

namespace blattansicht_test {

using namespace qdlabel;

// The sheet on its widget, driven by mouse events as the window system sends them.
class BlattAnsichtTest : public qdtest::BlattTest
{
protected:
    BlattAnsichtTest() : ansicht(ErzeugeBlattAnsicht(blatt))
    {
        // The height fixes the scroll steps, and the widget's 1200 by 800 pixels bound the area in
        // which drags count.
        blatt.Blattuntergrund.Height = 1000;
        ansicht->resize(1200, 800);
        ansicht->show();
    }

    // knopf is the button that caused the event and gedrueckt the buttons held afterwards. A move
    // therefore has no causing button, and a release no longer lists the left one.
    void maus(QEvent::Type typ, QPoint p, Qt::MouseButton knopf, Qt::MouseButtons gedrueckt)
    {
        QMouseEvent e(typ, QPointF(p), ansicht->mapToGlobal(QPointF(p)), knopf, gedrueckt,
                      Qt::NoModifier);
        QApplication::sendEvent(ansicht.get(), &e);
    }
    // Press, two moves and release with the left button.
    void ziehe(QPoint von, QPoint nach)
    {
        maus(QEvent::MouseButtonPress, von, Qt::LeftButton, Qt::LeftButton);
        maus(QEvent::MouseMove, (von + nach) / 2, Qt::NoButton, Qt::LeftButton);
        maus(QEvent::MouseMove, nach, Qt::NoButton, Qt::LeftButton);
        maus(QEvent::MouseButtonRelease, nach, Qt::LeftButton, Qt::NoButton);
    }
    // A point 2 pixels inside the handle's upper left corner, so that a press hits the handle and
    // not its border.
    static QPoint mitte(const TQvGriff &g) { return {g.Left() + 2, g.Top() + 2}; }

    // As a member of the derived class the widget is destroyed before the base class and its
    // sheet, to which it refers.
    std::unique_ptr<QWidget> ansicht;
};

TEST_F(BlattAnsichtTest, HandleDragsResizeAsTheTableSays)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    // A click on the outline marks the rectangle.
    maus(QEvent::MouseButtonPress, {px(10, true), px(20, false)}, Qt::LeftButton, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, {px(10, true), px(20, false)}, Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(r->Markiert());
    // The handle moves with the rectangle, so each later mitte(*e3) gives its current place.
    TQvEcke *e3 = griff(*r, 3);
    maus(QEvent::MouseMove, mitte(*e3), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(ansicht->cursor().shape(), Qt::SizeFDiagCursor);
    // Bottom-right corner 10 mm right and 2 mm down: the vertical move wins.
    ziehe(mitte(*e3), mitte(*e3) + QPoint(100, 20));
    // The proportions are kept: the height grows from 20 to 22 mm, so the width becomes 22 * 40 /
    // 20 = 44 mm and the right edge 10 + 44 = 54.
    EXPECT_NEAR(r->Rechts().mm(), 54, 1e-9);
    EXPECT_NEAR(r->Unten().mm(), 32, 1e-9);
    // Left and down at once: reset.
    ziehe(mitte(*e3), mitte(*e3) + QPoint(-100, 20));
    EXPECT_NEAR(r->Rechts().mm(), 54, 1e-9);
    EXPECT_NEAR(r->Unten().mm(), 32, 1e-9);
    EXPECT_EQ(undo, 2);
    // The handle is painted where it stands, in its colour.
    const QImage bild = ansicht->grab().toImage();
    EXPECT_EQ(bild.pixelColor(e3->Left(), e3->Top() + 3), QColor(0, 102, 255));
    EXPECT_EQ(bild.pixelColor(e3->Left() + 3, e3->Top() + 3), QColor(Qt::white));
}

TEST_F(BlattAnsichtTest, RubberBandCollectsAGroupOrMarksASingleElement)
{
    auto *a = neu<TqvRect>(10, 10, 20, 20);
    auto *b = neu<TqvRect>(30, 10, 40, 20);
    // The band from 5 to 25 mm encloses a but not b, which starts at 30. A single hit is marked
    // directly and no group is made.
    ziehe({px(5, true), px(5, false)}, {px(25, true), px(25, false)});
    EXPECT_EQ(blatt.Markierung(), nullptr);
    EXPECT_TRUE(a->Markiert());
    // Dragged from the lower right to the upper left, the band must still find both elements.
    // Joining the group takes the single mark away from a.
    ziehe({px(45, true), px(25, false)}, {px(5, true), px(5, false)});
    ASSERT_NE(blatt.Markierung(), nullptr);
    EXPECT_EQ(blatt.Markierung()->MarkerList, (std::vector<TQvShape *>{a, b}));
    EXPECT_FALSE(a->Markiert());
    // The group moves with its frame.
    ziehe({px(22, true), px(12, false)}, {px(32, true), px(17, false)});
    // The drag started at 22 mm, in the gap between the two rectangles, so it took hold of the
    // frame. It moved 10 mm right and 5 mm down.
    EXPECT_NEAR(a->Links().mm(), 20, 1e-9);
    EXPECT_NEAR(b->Oben().mm(), 15, 1e-9);
    EXPECT_FALSE(ansicht->grab().isNull());
}

TEST_F(BlattAnsichtTest, AnElementDraggedOutOfTheWidgetStaysAtTheLastPointInside)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    const QPoint p(px(10, true), px(20, false));
    maus(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    maus(QEvent::MouseMove, p + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    // This point lies outside the widget and is ignored, so the previous move of 30 pixels, or 3
    // mm, stands: 10 + 3 = 13.
    maus(QEvent::MouseMove, p + QPoint(5000, 4000), Qt::NoButton, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, p + QPoint(5000, 4000), Qt::LeftButton, Qt::NoButton);
    EXPECT_NEAR(r->Links().mm(), 13, 1e-9);
    EXPECT_NEAR(r->Rechts().mm() - r->Links().mm(), 40, 1e-9);
    EXPECT_TRUE(r->Markiert());
    EXPECT_TRUE(griff(*r, 1)->Visible);
    // The release outside must still end the drag and leave the element in the list.
    EXPECT_FALSE(r->wirdgezogen);
    EXPECT_EQ(blatt.Elemente.Count(), 1);
    // The right button starts nothing.
    maus(QEvent::MouseButtonPress, p + QPoint(30, 0), Qt::RightButton, Qt::RightButton);
    maus(QEvent::MouseMove, p + QPoint(200, 0), Qt::NoButton, Qt::RightButton);
    EXPECT_NEAR(r->Links().mm(), 13, 1e-9);
    EXPECT_FALSE(blatt.ZiehtGerade());
}

TEST_F(BlattAnsichtTest, ScrollBarsScrollTheSheet)
{
    auto *vert = ansicht->findChild<QScrollBar *>(QStringLiteral("BVertScrollBar"));
    ASSERT_NE(vert, nullptr);
    auto *r = neu<TqvRect>(10, 10, 20, 20);
    // The bar's value is the negated Top of the underlay: one step makes 20, and a page of 100
    // more makes 120.
    vert->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(blatt.Blattuntergrund.Top, -20);
    EXPECT_EQ(vert->value(), 20);
    EXPECT_EQ(r->Top(), px(10, false) - 20);
    vert->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(blatt.Blattuntergrund.Top, -120);
    EXPECT_EQ(vert->value(), 120);
}

TEST_F(BlattAnsichtTest, PaintingAtTheZoomLimitsDoesNotFail)
{
    auto *r = neu<TqvRect>(10, 10, 50, 30);
    r->SetMarkiert(true);
    for (double z : {TQvBlatt::kZoomMin, TQvBlatt::kZoomMax}) {
        blatt.SetZoom(z);
        EXPECT_FALSE(ansicht->grab().isNull());
        // The same 3 pixels are a different length in millimetres at each zoom. The edges must not
        // cross, and the element must survive the drag.
        ziehe(mitte(*griff(*r, 6)), mitte(*griff(*r, 6)) + QPoint(3, 0));
        EXPECT_GE(r->Rechts().mm(), r->Links().mm());
        EXPECT_EQ(blatt.Elemente.Count(), 1);
    }
}

} // namespace blattansicht_test
