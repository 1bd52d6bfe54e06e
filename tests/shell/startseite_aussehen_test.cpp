/*
 * Checks colours, font heights and fit of the start page's captions on a page that is never shown.
 * The colour test draws the page into an image and reads the text colour from its pixels, sending
 * mouse events straight to a caption between two drawings. The size test compares each caption
 * with the layout data the page computed. The last test only saves pictures, and only when a
 * folder is named in the environment.
 */
#include "shell/StartSeite.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <gtest/gtest.h>

namespace startseite_aussehen_test {

namespace {

using C = enumStartCaption;

// The text colour of a caption as drawn on the page: the drawn colour farthest from the
// page's background.
QColor textFarbe(TStartSeite &s, C c)
{
    const QImage bild = s.grab().toImage();
    const QRect r = s.caption(c)->geometry();
    const QColor hg = s.palette().color(QPalette::Window);
    QColor best = hg;
    // Below any real distance, so the first pixel is taken even when it equals the background.
    int abstand = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = bild.pixelColor(x, y);
            // On white, D9D9D9 lies 3 × 38 = 114 away and 6F7072 lies 144 + 143 + 141 = 428.
            // Smoothed letter edges blend towards the background and lose to the full text colour.
            const int d = std::abs(p.red() - hg.red()) + std::abs(p.green() - hg.green()) +
                          std::abs(p.blue() - hg.blue());
            if (d > abstand) {
                abstand = d;
                best = p;
            }
        }
    return best;
}

void maus(TStartSeite &s, C c, QEvent::Type t)
{
    QEvent e(t);
    QCoreApplication::sendEvent(s.caption(c), &e);
}

TEST(StartseiteAussehen, EditAndPrintTilesAreLightGreyWithoutHoverWhileNoLabelIsCurrent)
{
    TStartSeite s;
    // A fixed white background keeps the colour distances independent of the desktop's theme.
    QPalette p = s.palette();
    p.setColor(QPalette::Window, Qt::white);
    s.setPalette(p);
    s.resize(1200, 820);
    s.setMitLabel(false);
    for (C c : {C::Bearbeiten1, C::Bearbeiten2, C::Drucken1, C::Drucken2}) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(textFarbe(s, c), QColor(0xD9, 0xD9, 0xD9));
        maus(s, c, QEvent::Enter);
        EXPECT_EQ(textFarbe(s, c), QColor(0xD9, 0xD9, 0xD9)) << "no hover colour";
        maus(s, c, QEvent::Leave);
    }
    // The create tile and, with a label, all tiles: grey, black under the mouse.
    s.setMitLabel(true);
    for (C c : {C::Erstellen2, C::Bearbeiten2, C::Drucken2}) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(textFarbe(s, c), QColor(0x6F, 0x70, 0x72));
        maus(s, c, QEvent::Enter);
        EXPECT_EQ(textFarbe(s, c), QColor(Qt::black));
        maus(s, c, QEvent::Leave);
        EXPECT_EQ(textFarbe(s, c), QColor(0x6F, 0x70, 0x72));
    }
}

TEST(StartseiteAussehen, CaptionHeightsAreCellHeightsAndEveryCaptionFitsThePage)
{
    // Pages of a window at 1024 x 768 and 1600 x 1000 (maximised and not), and smaller ones.
    const QSize groessen[] = {{1016, 690}, {1016, 560}, {1592, 920}, {1204, 826}, {640, 400}};
    for (const QSize &g : groessen) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(g.width()).arg(g.height()).toStdString());
        TStartSeite s;
        s.resize(g);
        // Called by hand, because a widget that has not been shown gets its resize event only
        // later.
        s.AnpassungStartBildschirm();
        const TStartSeitenLayout &l = s.layoutDaten();
        for (int i = 0; i < kStartCaptions; ++i) {
            SCOPED_TRACE(i);
            const QLabel *c = s.caption(C(i));
            const QFontMetrics fm(c->font());
            // One pixel of tolerance, since font metrics are whole numbers.
            EXPECT_NEAR(fm.ascent() + fm.descent(), l.schrift[i], 1);
            // right() is the last column inside the caption, so on a page 1016 wide it may be 1015
            // at most.
            EXPECT_LE(c->geometry().right(), g.width() - 1) << c->text().toStdString();
            EXPECT_GE(c->width(), fm.horizontalAdvance(c->text()));
        }
    }
}

TEST(StartseiteAussehen, Screenshots)
{
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (ordner.isEmpty())
        GTEST_SKIP() << "QD_SCREENSHOT_DIR not set";
    // The page in a maximised window on screens of 1024 x 768 and 1600 x 1000.
    for (const QSize &g : {QSize(1016, 690), QSize(1592, 920)}) {
        TStartSeite s;
        QPalette p = s.palette();
        p.setColor(QPalette::Window, Qt::white);
        s.setPalette(p);
        s.resize(g);
        s.setMitLabel(false);
        // The width tells the files apart: startseite_1016.png and startseite_1592.png. A folder
        // that does not exist makes save return false and the test fail.
        EXPECT_TRUE(s.grab().save(ordner + QStringLiteral("/startseite_%1.png").arg(g.width())));
    }
}

} // namespace

} // namespace startseite_aussehen_test
