/*
 * Checks how a styled menu bar and its drop-downs look and react, comparing pixels of grabbed
 * widgets with the layout's colours and emitting shortcut signals in place of key presses. The
 * tests that need a window build the same fixture, whose bar is passed to qvOwnerDraw once its
 * items exist, and show it before they grab or open anything. The remaining tests put questions
 * straight to the layout: how wide an item is and which picture belongs to a caption.
 */
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/qvBilder.h"
#include "ui/qvMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace menue_aussehen_test {

namespace {

// A window with the main menu's top level: the start item and three menus.
struct Leiste
{
    Leiste()
    {
        auto *l = new QVBoxLayout(&fenster);
        bar = new QMenuBar(&fenster);
        l->setMenuBar(bar);
        start = bar->addAction(QStringLiteral("Startseite"));
        for (const char *t : {"    Label", "    Daten", "    Extras"}) {
            QMenu *m = bar->addMenu(QString::fromLatin1(t));
            m->addAction(QStringLiteral("Eintrag"));
            menues << m;
        }
        // The main window's background is white, unlike the items' button face.
        QPalette p = fenster.palette();
        p.setColor(QPalette::Window, Qt::white);
        fenster.setPalette(p);
        // Called last on the bar, when its four items exist; the tests then look for the hot keys
        // as QShortcut children of the bar.
        qvOwnerDraw(bar, nullptr);
        fenster.resize(700, 200);
    }
    // Compares the whole key sequence and gives null when no child shortcut has it, so callers
    // must assert the result before they emit its signal.
    QShortcut *kurz(QKeyCombination k) const
    {
        for (QShortcut *s : bar->findChildren<QShortcut *>())
            if (s->key() == QKeySequence(k))
                return s;
        return nullptr;
    }
    // The parent of the bar; declared first, so it is destroyed last and takes the bar along. The
    // raw pointers below own nothing.
    QWidget fenster;
    QMenuBar *bar = nullptr;
    QAction *start = nullptr;
    QList<QMenu *> menues;
};

TEST(HauptmenueAussehen, TheBarIsOneColourBehindAndBesideItsItems)
{
    Leiste l;
    l.fenster.show();
    const QImage bild = l.bar->grab().toImage();
    const QColor grund = ToGrafik::ZuQColor(oLayout().HauptmenueGrundFarbe());
    const QRect daten = l.bar->actionGeometry(l.menues[1]->menuAction());
    // One pixel in from the item's top right corner, where the caption does not reach.
    EXPECT_EQ(bild.pixelColor(daten.right() - 1, daten.top() + 1), grund) << "an item";
    EXPECT_EQ(bild.pixelColor(bild.width() - 3, bild.height() / 2), grund) << "after the items";
}

TEST(HauptmenueAussehen, AltWithAnItemsHotKeyOpensItsMenu)
{
    Leiste l;
    l.fenster.show();
    // First free letters: S(tartseite), L(abel), D(aten), E(xtras); captions stay as written.
    struct Fall
    {
        Qt::Key taste;
        int menue;
    } faelle[] = {{Qt::Key_L, 0}, {Qt::Key_D, 1}, {Qt::Key_E, 2}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.menue);
        QShortcut *s = l.kurz(Qt::ALT | f.taste);
        ASSERT_TRUE(s);
        // Emitting the signal skips key delivery, so the result does not depend on which window
        // has the focus.
        emit s->activated();
        EXPECT_EQ(l.bar->activeAction(), l.menues[f.menue]->menuAction());
        EXPECT_TRUE(l.menues[f.menue]->isVisible());
        // Closes the menu again, so that the next case does not start with one open.
        l.menues[f.menue]->hide();
    }
    EXPECT_EQ(l.menues[0]->title(), QStringLiteral("    Label"));

    // A plain item runs; a disabled one does not.
    int gestartet = 0;
    QObject::connect(l.start, &QAction::triggered, [&] { ++gestartet; });
    QShortcut *s = l.kurz(Qt::ALT | Qt::Key_S);
    ASSERT_TRUE(s);
    emit s->activated();
    EXPECT_EQ(gestartet, 1);
    l.start->setEnabled(false);
    // The signal is sent although the item is disabled, so the refusal has to happen behind the
    // shortcut; the count stays at 1.
    emit s->activated();
    EXPECT_EQ(gestartet, 1);
}

TEST(HauptmenueAussehen, DropDownsHaveAFrame)
{
    Leiste l;
    l.fenster.show();
    QMenu *m = l.menues[0];
    m->addAction(QStringLiteral("Beenden"));
    const QImage bild = m->grab().toImage();
    ASSERT_GT(bild.height(), 4);
    const QColor rahmen = TqvMenueStil::RahmenFarbe();
    // The middle of each side is tested, so the shape of the corners does not matter.
    const int mitte = bild.height() / 2;
    EXPECT_EQ(bild.pixelColor(0, mitte), rahmen) << "left";
    EXPECT_EQ(bild.pixelColor(bild.width() - 1, mitte), rahmen) << "right";
    EXPECT_EQ(bild.pixelColor(bild.width() / 2, 0), rahmen) << "top";
    EXPECT_EQ(bild.pixelColor(bild.width() / 2, bild.height() - 1), rahmen) << "bottom";
}

TEST(HauptmenueAussehen, HotKeyMarksAreNotMeasuredAndShortcutsAre)
{
    const ToLayout &lay = oLayout();
    auto breite = [&](const char *caption, const char *taste) {
        MenueEintrag e;
        e.Caption = QString::fromUtf8(caption);
        e.Kurztaste = QString::fromUtf8(taste);
        int32_t w = 0, h = 0;
        lay.GlobHauptmenueMeasureItem(e, w, h, nullptr);
        return w;
    };
    // Long captions, so that the minimum width does not hide the difference.
    const char *lang = "Import aus älteren Versionen und mehr";
    const char *langHot = "&Import aus älteren Versionen und mehr";
    // The "&" must not add to the width, while the key text in the next check must.
    EXPECT_EQ(breite(langHot, ""), breite(lang, ""));
    EXPECT_GT(breite(langHot, "Strg+Q"), breite(lang, ""));
}

TEST(HauptmenueAussehen, TheOptionsItemHasAPictureOfItsOwn)
{
    const QString name = ToLayout::HauptmenueBildName(
        ToLayout::HauptmenueBildNummer(QStringLiteral("Programm-Optionen")));
    const QImage bild = qdui::eigenesBild(name).pixmap(18, 16).toImage();
    ASSERT_FALSE(bild.isNull());
    // A gear: its hub is open, its teeth are drawn; no filled placeholder tile.
    EXPECT_EQ(qAlpha(bild.pixel(bild.width() / 2, bild.height() / 2)), 0);
    // Counts the pixels that are more than half opaque; at a device pixel ratio of 1 the picture
    // has 18 x 16 = 288 of them, and over 40 must be covered.
    int gedeckt = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            gedeckt += qAlpha(bild.pixel(x, y)) > 128;
    EXPECT_GT(gedeckt, 40);
}

} // namespace

} // namespace menue_aussehen_test
