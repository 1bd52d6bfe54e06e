// Every kind of menu the program paints, and the menus the desktop style paints under the
// program's style: an item that cannot be given is drawn in the disabled colour, and a click on
// it closes the open menus and runs nothing, so the user's next click reaches its aim.
#include "ui/ProgrammStil.h"
#include "ui/qvMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace menue_gesperrt_test {

namespace {

// A click through the window system at the point p of z: an open menu sees it first.
void klickAuf(QWidget *z, QPoint p)
{
    QWindow *fenster = z->window()->windowHandle();
    ASSERT_NE(fenster, nullptr);
    QTest::mouseClick(fenster, Qt::LeftButton, {}, z->window()->mapFromGlobal(z->mapToGlobal(p)));
    QCoreApplication::processEvents();
}

// The darkest grey of the rectangle r of the widget as it shows, right of the picture strip.
int dunkelstes(QWidget *w, QRect r)
{
    const QImage bild = w->grab(r.adjusted(std::min(45, r.width() / 4), 0, 0, 0)).toImage();
    int min = 255;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            min = std::min(min, qGray(bild.pixel(x, y)));
    return min;
}

struct Art
{
    const char *name;
    TqvMenueStil::Art art;
    bool programmStil; // drawn by the desktop's style under the program's
};

class GesperrtesEintrag : public ::testing::TestWithParam<Art>
{
};

} // namespace

// A drop-down of a window's menu bar (and its submenu), as the user opens it: the disabled
// item is grey beside a black one; its click closes all menus and runs nothing; the next click
// on the window's button is the button's.
TEST_P(GesperrtesEintrag, IsGreyAndItsClickLeavesTheNextClickToTheUser)
{
    const Art art = GetParam();
    QWidget fenster;
    auto *bar = new QMenuBar(&fenster);
    auto *knopf = new QPushButton(QStringLiteral("Rückgängig"), &fenster);
    auto *l = new QVBoxLayout(&fenster);
    l->setMenuBar(bar);
    l->addWidget(knopf);
    QMenu *menue = bar->addMenu(QStringLiteral("Anordnen"));
    QAction *frei = menue->addAction(QStringLiteral("Position"));
    QAction *gesperrt = menue->addAction(QStringLiteral("Drehen"));
    QMenu *unter = menue->addMenu(QStringLiteral("Weiteres"));
    unter->addAction(QStringLiteral("Spiegeln"));
    QAction *gesperrtUnten = unter->addAction(QStringLiteral("Symbol auflösen"));
    gesperrt->setEnabled(false);
    gesperrtUnten->setEnabled(false);
    std::unique_ptr<QStyle> stil;
    if (art.programmStil) {
        stil = std::make_unique<qdui::ProgramStyle>();
        for (QMenu *m : {menue, unter})
            m->setStyle(stil.get());
    } else {
        qvOwnerDraw(menue, art.art, nullptr);
    }
    int gegeben = 0, geklickt = 0;
    for (QAction *a : {frei, gesperrt, gesperrtUnten})
        QObject::connect(a, &QAction::triggered, [&] { ++gegeben; });
    QObject::connect(knopf, &QPushButton::clicked, [&] { ++geklickt; });
    fenster.resize(400, 300);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));

    for (QAction *ziel : {gesperrt, gesperrtUnten}) {
        SCOPED_TRACE(ziel->text().toStdString());
        klickAuf(bar, bar->actionGeometry(menue->menuAction()).center());
        ASSERT_TRUE(menue->isVisible());
        QMenu *m = menue;
        if (ziel == gesperrtUnten) {
            klickAuf(menue, menue->actionGeometry(unter->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return unter->isVisible(); }));
            m = unter;
        }
        EXPECT_LT(dunkelstes(m, m->actionGeometry(m->actions().first())), 60);
        EXPECT_GE(dunkelstes(m, m->actionGeometry(ziel)), 100);
        klickAuf(m, m->actionGeometry(ziel).center());
        EXPECT_EQ(gegeben, 0);
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(menue->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        const int vorher = geklickt;
        klickAuf(knopf, knopf->rect().center());
        EXPECT_EQ(geklickt, vorher + 1);
        for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    JedeArt, GesperrtesEintrag,
    ::testing::Values(Art{"Popup", TqvMenueStil::Art::Popup, false},
                      Art{"PopupAllg", TqvMenueStil::Art::PopupAllg, false},
                      Art{"Hauptmenue", TqvMenueStil::Art::Hauptmenue, false},
                      Art{"Hauptmenue2", TqvMenueStil::Art::Hauptmenue2, false},
                      Art{"Programmstil", TqvMenueStil::Art::Popup, true}),
    [](const ::testing::TestParamInfo<Art> &i) { return std::string(i.param.name); });

// The menu bar's own items: a disabled title is grey, an enabled one black.
TEST(GesperrteLeiste, ADisabledTitleIsGrey)
{
    QWidget fenster;
    auto *bar = new QMenuBar(&fenster);
    auto *l = new QVBoxLayout(&fenster);
    l->setMenuBar(bar);
    QMenu *frei = bar->addMenu(QStringLiteral("Anordnen"));
    frei->addAction(QStringLiteral("Position"));
    QMenu *gesperrt = bar->addMenu(QStringLiteral("Text"));
    gesperrt->addAction(QStringLiteral("Text formatieren..."));
    gesperrt->menuAction()->setEnabled(false);
    qvOwnerDraw(bar, nullptr);
    fenster.resize(400, 200);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_LT(dunkelstes(bar, bar->actionGeometry(frei->menuAction())), 60);
    EXPECT_GE(dunkelstes(bar, bar->actionGeometry(gesperrt->menuAction())), 100);
    klickAuf(bar, bar->actionGeometry(gesperrt->menuAction()).center());
    EXPECT_FALSE(gesperrt->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace menue_gesperrt_test
