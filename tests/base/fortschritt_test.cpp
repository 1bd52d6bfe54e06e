/*
 * Runs a progress window through its controller, the way a long job would, and checks what the
 * user gets to see. The tests get a shown window from zeige, report positions with UpdateAnzeige
 * and read the widgets through FortschrittWinForm. A cancel request comes back through the bool
 * that UpdateAnzeige takes by reference. The graph tests also replace the form's clock, which is
 * static and so shared between forms; their TestUhr must therefore exist before the first report.
 * Window and controller may go in either order, and both orders are tested.
 */
#include "ui/FortschrittWin.h"
#include "ui/TitelBand.h"
#include "ui/qvBitBtn.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace fortschritt_test {

namespace {

// The caller owns the controller and, through it, the window: resetting the pointer closes the
// window too.
std::unique_ptr<TFortschrittWinCtrl> zeige(int32_t max, bool abbruch, bool grafik)
{
    auto c = TFortschrittWinCtrl::Init(nullptr, QStringLiteral("Import"),
                                       QStringLiteral("Lese Datei"), max, abbruch, false, grafik);
    EXPECT_TRUE(c->Execute());
    return c;
}

// A time of day the graph reads, moved on by the test.
struct TestUhr
{
    // Starts well away from midnight, because QTime wraps to 0:00 there and the time differences
    // would turn negative.
    QTime zeit{10, 0, 0, 0};
    TestUhr()
    {
        // The lambda holds this, so the object must stay where it is while the clock is installed.
        TFortschrittWinForm::setUhr([this] { return zeit; });
    }
    // Takes the lambda out again before zeit is gone; a form in a later test would otherwise read
    // a dead object.
    ~TestUhr() { TFortschrittWinForm::setUhr({}); }
    void weiter(int ms) { zeit = zeit.addMSecs(ms); }
};

} // namespace

TEST(Fortschritt, WindowLayoutFollowsCancelAndGraph)
{
    struct Fall
    {
        // The two options act independently: the cancel button takes 81 pixels from the bar (369
        // to 288), the graph adds 73 to the height (120 to 193).
        bool abbruch, grafik;
        int balken, hoehe;
    } faelle[] = {{false, false, 369, 120}, {true, false, 288, 120}, {true, true, 288, 193},
                  {false, true, 369, 193}};
    for (const auto &fall : faelle) {
        auto c = zeige(100, fall.abbruch, fall.grafik);
        TFortschrittWinForm *f = c->FortschrittWinForm;
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Import"));
        EXPECT_EQ(f->lfortschritt->text(), QStringLiteral("Lese Datei"));
        EXPECT_EQ(f->Button1->isVisibleTo(f), fall.abbruch);
        EXPECT_EQ(f->Button1->text(), QStringLiteral("Abbrechen"));
        EXPECT_EQ(f->fortschritt->width(), fall.balken);
        EXPECT_EQ(f->height(), fall.hoehe);
        // The window width is the same in the four cases; only the bar gives way to the button.
        EXPECT_EQ(f->width(), 385);
        EXPECT_EQ(f->Image1->isVisibleTo(f), fall.grafik);
        EXPECT_EQ(f->Label1->isVisibleTo(f), fall.grafik);
        EXPECT_EQ(f->Image1->width(), fall.balken);
        EXPECT_EQ(f->fortschritt->maximum(), 100);
        EXPECT_EQ(f->fortschritt->value(), 0);
    }
}

TEST(Fortschritt, ReportsMoveBarAndLineOnlyWhenTheyShould)
{
    auto c = zeige(100, false, false);
    TFortschrittWinForm *f = c->FortschrittWinForm;
    bool abbruch = false;
    // A last argument of 0 keeps the maximum that was set at the start.
    c->UpdateAnzeige(QStringLiteral("Satz 10"), 10, abbruch, 0);
    EXPECT_EQ(f->fortschritt->value(), 10);
    EXPECT_EQ(f->lfortschritt->text(), QStringLiteral("Satz 10"));

    c->UpdateAnzeige(QString(), 0, abbruch, 0); // position 0 and an empty line change nothing
    EXPECT_EQ(f->fortschritt->value(), 10);
    EXPECT_EQ(f->lfortschritt->text(), QStringLiteral("Satz 10"));

    c->UpdateAnzeige(QStringLiteral("Satz 20"), 20, abbruch, -5); // no new maximum
    EXPECT_EQ(f->fortschritt->maximum(), 100);
    // A positive last argument replaces the maximum in the same report, so the bar stands at 30 of
    // 400, and the controller's own progressmax follows.
    c->UpdateAnzeige(QStringLiteral("Satz 30"), 30, abbruch, 400);
    EXPECT_EQ(f->fortschritt->maximum(), 400);
    EXPECT_EQ(f->fortschritt->value(), 30);
    EXPECT_EQ(c->progressmax, 400);

    // The line travels as Windows-1252: characters outside it are lost.
    c->UpdateAnzeige(QStringLiteral("Größe ✓"), 31, abbruch, 0);
    // The umlaut and the sharp s exist in Windows-1252 and survive; the check mark arrives as a
    // question mark.
    EXPECT_EQ(f->lfortschritt->text(), QStringLiteral("Größe ?"));
    EXPECT_FALSE(abbruch);
}

TEST(Fortschritt, CancelReachesTheCallerAndStaysSet)
{
    auto c = zeige(1000, true, false);
    bool abbruch = false;
    c->UpdateAnzeige(QStringLiteral("1"), 1, abbruch, 0);
    EXPECT_FALSE(abbruch);
    c->FortschrittWinForm->Button1->click();
    c->UpdateAnzeige(QStringLiteral("2"), 2, abbruch, 0);
    EXPECT_TRUE(abbruch);
    for (int i = 3; i < 6; ++i) {
        // Clearing the caller's variable shows that the request is remembered on the window's side
        // and written again by the next report.
        abbruch = false;
        c->UpdateAnzeige(QString::number(i), i, abbruch, 0);
        EXPECT_TRUE(abbruch) << i;
    }
}

TEST(Fortschritt, AQueuedClickIsHandledInsideAReportAndSeenAtTheNext)
{
    // Unlike click() in the test before, posted events wait in the queue until UpdateAnzeige lets
    // Qt process them. The report hands out the cancel state before it does so, which is why the
    // first one still says false although Abbruchverlangt is already set.
    auto c = zeige(1000, true, false);
    QWidget *knopf = c->FortschrittWinForm->Button1;
    const QPointF mitte = QRectF(knopf->rect()).center();
    // A click needs press and release inside the button. The queue takes ownership of posted
    // events, so they must come from new.
    QCoreApplication::postEvent(knopf, new QMouseEvent(QEvent::MouseButtonPress, mitte,
                                                       knopf->mapToGlobal(mitte), Qt::LeftButton,
                                                       Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(knopf, new QMouseEvent(QEvent::MouseButtonRelease, mitte,
                                                       knopf->mapToGlobal(mitte), Qt::LeftButton,
                                                       Qt::NoButton, Qt::NoModifier));
    bool abbruch = false;
    c->UpdateAnzeige(QStringLiteral("1"), 1, abbruch, 0);
    EXPECT_FALSE(abbruch);
    EXPECT_TRUE(c->FortschrittWinForm->Abbruchverlangt);
    c->UpdateAnzeige(QStringLiteral("2"), 2, abbruch, 0);
    EXPECT_TRUE(abbruch);
}

TEST(Fortschritt, EscapeLeavesTheWindowOpenAndAsksNoCancel)
{
    for (const bool abbruchKnopf : {false, true}) {
        SCOPED_TRACE(abbruchKnopf);
        auto c = zeige(1000, abbruchKnopf, false);
        QCoreApplication::postEvent(c->FortschrittWinForm, new QKeyEvent(QEvent::KeyPress,
                                                                         Qt::Key_Escape,
                                                                         Qt::NoModifier));
        bool abbruch = false;
        c->UpdateAnzeige(QStringLiteral("1"), 1, abbruch, 0);
        // Delivers whatever the report left in the queue, so a late reaction to Escape would show
        // in the checks below.
        QCoreApplication::sendPostedEvents();
        c->UpdateAnzeige(QStringLiteral("2"), 2, abbruch, 0);
        ASSERT_NE(c->FortschrittWinForm, nullptr);
        EXPECT_TRUE(c->FortschrittWinForm->isVisible());
        EXPECT_FALSE(abbruch);
        EXPECT_EQ(c->FortschrittWinForm->fortschritt->value(), 2);
    }
}

TEST(Fortschritt, AWindowClosedByOtherMeansIsNotFreedTwice)
{
    auto c = zeige(10, true, false);
    c->FortschrittWinForm->close();
    // No event loop runs here, so a deferred deletion would stay in the queue; this call carries
    // it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(c->FortschrittWinForm.isNull());
    bool abbruch = false;
    // Reports without a window must be harmless and must not look like a cancel.
    c->UpdateAnzeige(QStringLiteral("x"), 5, abbruch, 0);
    c->Bringtofront();
    EXPECT_FALSE(abbruch);
    c.reset();

    auto d = zeige(10, false, false);
    // A copy of the pointer is needed, since d and its member are gone when the check runs.
    QPointer<TFortschrittWinForm> fenster = d->FortschrittWinForm;
    d.reset(); // freeing the controller closes the window
    EXPECT_TRUE(fenster.isNull());
}

TEST(Fortschritt, GraphDrawsPointsRatesAndRestarts)
{
    // Declared before the controller, so it is destroyed after it and the form never outlives its
    // clock.
    TestUhr uhr;
    auto c = zeige(1000, false, true);
    TFortschrittWinForm *f = c->FortschrittWinForm;
    const int w = f->Image1->width(), h = f->Image1->height();
    bool abbruch = false;

    c->UpdateAnzeige(QString(), 0, abbruch, 0); // start
    ASSERT_EQ(f->punkte32.size(), 3u);
    EXPECT_EQ(f->imgx, 1);
    EXPECT_EQ(f->imgy, h / 2);

    // Within 10 ms nothing is drawn.
    uhr.weiter(5);
    c->UpdateAnzeige(QString(), 100, abbruch, 0);
    EXPECT_EQ(f->punkte32.size(), 3u);

    // 100 items in 100 ms: the first point sets the scale, drawn at half the height.
    uhr.weiter(95);
    // The report after 5 ms left no trace: the rate is taken from the start, 100 items in 100 ms,
    // which gives a scale of 1.0.
    c->UpdateAnzeige(QString(), 100, abbruch, 0);
    ASSERT_EQ(f->punkte32.size(), 4u);
    EXPECT_DOUBLE_EQ(f->skaly, 1.0);
    // With w = 369 this is 367 * 0.1 = 36.7, rounded to 37.
    EXPECT_EQ(f->imgx, int(std::nearbyint((w - 2) * 100.0 / 1000)));
    EXPECT_EQ(f->imgy, h - int(std::nearbyint(h * 0.5)));
    // The first point moves along below the newest one, so the filled area ends at the current
    // position.
    EXPECT_EQ(f->punkte32.front(), QPointF(f->imgx, h - 1));
    EXPECT_TRUE(f->Label1->text().isEmpty()); // the rate text waits for 400 ms

    // Less than one pixel of progress: no point.
    uhr.weiter(50);
    // One item of 1000 is about 0.37 pixels on 367.
    c->UpdateAnzeige(QString(), 101, abbruch, 0);
    EXPECT_EQ(f->punkte32.size(), 4u);

    // Position 0 restarts the graph from its starting points.
    uhr.weiter(450);
    c->UpdateAnzeige(QString(), 0, abbruch, 0);
    ASSERT_EQ(f->punkte32.size(), 3u);
    EXPECT_EQ(f->imgx, 1);
    EXPECT_EQ(f->lastprogresspos, 0);
    EXPECT_EQ(f->punkte32[0], QPointF(w - 2, h - 2));
}

TEST(Fortschritt, AFasterRateRescalesTheCurveAndShowsTheRateText)
{
    TestUhr uhr;
    auto c = zeige(10000, false, true);
    TFortschrittWinForm *f = c->FortschrittWinForm;
    const int h = f->Image1->height();
    bool abbruch = false;
    c->UpdateAnzeige(QString(), 0, abbruch, 0);
    uhr.weiter(500);
    // 1000 items in 500 ms are 2 per ms, or 2000 per second in the text; as the first rate it sets
    // the scale.
    c->UpdateAnzeige(QString(), 1000, abbruch, 0); // 2 per ms
    ASSERT_EQ(f->punkte32.size(), 4u);
    const double hoeheVorher = h - f->punkte32[3].y();
    EXPECT_EQ(f->Label1->text(), QStringLiteral("2000 QSOs pro sec"));

    uhr.weiter(500);
    c->UpdateAnzeige(QString(), 3000, abbruch, 0); // 4 per ms: the new scale
    ASSERT_EQ(f->punkte32.size(), 5u);
    EXPECT_DOUBLE_EQ(f->skaly, 4.0);
    // The old point stood at half the height for rate 2; at scale 4 it drops to a quarter. The
    // tolerance allows for rounding to whole pixels.
    EXPECT_NEAR(h - f->punkte32[3].y(), hoeheVorher / 2, 0.5);
    EXPECT_EQ(f->imgy, h - int(std::nearbyint(h * 0.5)));
    EXPECT_LT(f->imgy, f->punkte32[3].y()); // faster is drawn higher
    EXPECT_EQ(f->punkte32[1], QPointF(1, h - 2)); // the bottom line stays
    EXPECT_EQ(f->Label1->text(), QStringLiteral("4000 QSOs pro sec"));

    // Slower: below the scale, the curve stays as it is.
    uhr.weiter(500);
    c->UpdateAnzeige(QString(), 4000, abbruch, 0); // 2 per ms
    EXPECT_DOUBLE_EQ(f->skaly, 4.0);
    EXPECT_EQ(h - f->imgy, int(std::nearbyint(0.5 * h * 0.5)));

    // The picture: white, a silver frame, the filled curve.
    const QImage &bild = f->Image1->bild();
    EXPECT_EQ(bild.pixelColor(0, h / 2), QColor(192, 192, 192));
    // The position is 4000 of 10000, so the curve covers the left 40 % and the right side is still
    // white.
    EXPECT_EQ(bild.pixelColor(bild.width() - 3, 3), QColor(Qt::white));
    EXPECT_EQ(bild.pixelColor(f->imgx - 3, h - 4), QColor(189, 213, 221));
}

} // namespace fortschritt_test
