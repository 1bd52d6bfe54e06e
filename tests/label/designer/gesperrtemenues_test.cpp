// A command the editor cannot give for the marked element looks so in every menu the editor
// paints, and a click on it closes the menus and runs nothing: the user's next click reaches
// what it is aimed at.
#include "label/designer/panel_fixture.h"

#include "label/elements/QvCircle.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

namespace gesperrtemenues_test {

using namespace panel_test;
using namespace qdlabel;
using namespace qdtest;

namespace {

// A click through the window system at the point p of the widget z, as a user's mouse gives it:
// an open menu sees it first.
void klickAuf(QWidget *z, QPoint p)
{
    QWindow *fenster = z->window()->windowHandle();
    ASSERT_NE(fenster, nullptr) << z->objectName().toStdString();
    QTest::mouseClick(fenster, Qt::LeftButton, {}, z->window()->mapFromGlobal(z->mapToGlobal(p)));
    QCoreApplication::processEvents();
}

// The darkest grey of an item as the open menu shows it: black text is near 0, the disabled
// colour 128 or lighter.
int dunkelstes(QMenu *m, QAction *a)
{
    const QImage bild = m->grab(m->actionGeometry(a).adjusted(45, 0, 0, 0)).toImage();
    int min = 255;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            min = std::min(min, qGray(bild.pixel(x, y)));
    return min;
}

QAction *eintrag(QWidget *menue, const QString &text)
{
    for (QAction *a : menue->actions())
        if (QString(a->text()).remove(QLatin1Char('&')).trimmed() == text)
            return a;
    return nullptr;
}

class GesperrteMenues : public Panel
{
protected:
    // The menu bar the user sees the editor's menus in.
    QMenuBar *leiste()
    {
        for (QMenuBar *b : w->findChildren<QMenuBar *>())
            if (b->isVisible() && eintrag(b, QStringLiteral("Anordnen")))
                return b;
        return nullptr;
    }
    // A circle dragged out and marked with the select tool.
    void kreis()
    {
        ASSERT_NO_FATAL_FAILURE(waehleWerkzeug(620, 624));
        ziehe(QPoint(300, 200), QPoint(420, 300));
        auto *k = einziges<TqvCircle>();
        ASSERT_NE(k, nullptr);
        ASSERT_NO_FATAL_FAILURE(waehle(*k));
    }
    // Opens the drop-down of the bar's item by a click on its title.
    QMenu *oeffne(QMenuBar *b, const char *titel)
    {
        QAction *a = eintrag(b, QString::fromUtf8(titel));
        EXPECT_NE(a, nullptr) << titel;
        if (!a || !a->menu())
            return nullptr;
        klickAuf(b, b->actionGeometry(a).center());
        EXPECT_TRUE(a->menu()->isVisible()) << titel;
        return a->menu();
    }
    // A disabled item of the open menu m: drawn in the disabled colour, an enabled item beside
    // it in black; a click on it closes every open menu.
    void pruefeGesperrt(QMenu *m, const char *text)
    {
        ASSERT_NE(m, nullptr);
        QAction *a = eintrag(m, QString::fromUtf8(text));
        ASSERT_NE(a, nullptr) << text;
        ASSERT_FALSE(a->isEnabled()) << text;
        QAction *frei = nullptr;
        for (QAction *x : m->actions())
            if (x->isEnabled() && x->isVisible() && !x->isSeparator() && !x->menu() &&
                x->icon().isNull())
                frei = x;
        ASSERT_NE(frei, nullptr);
        EXPECT_LT(dunkelstes(m, frei), 60) << frei->text().toStdString();
        EXPECT_GE(dunkelstes(m, a), 100) << text;
        int gegeben = 0;
        const auto zaehler = QObject::connect(a, &QAction::triggered, [&] { ++gegeben; });
        klickAuf(m, m->actionGeometry(a).center());
        QObject::disconnect(zaehler);
        EXPECT_EQ(gegeben, 0) << text;
        EXPECT_FALSE(m->isVisible()) << text;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << text;
    }
};

} // namespace

TEST_F(GesperrteMenues, ADisabledItemLooksSoAndItsClickLeavesTheNextClickToTheUser)
{
    ASSERT_NO_FATAL_FAILURE(kreis());
    const int elemente = blatt->Elemente.Count();
    QMenuBar *b = leiste();
    ASSERT_NE(b, nullptr);

    // Extras > Symbol auflösen: a circle is no symbol.
    ASSERT_NO_FATAL_FAILURE(pruefeGesperrt(oeffne(b, "Extras"), "Symbol auflösen"));
    // The menu "Text" as a whole: a circle has no text; its title is grey and opens nothing.
    QAction *text = eintrag(b, QStringLiteral("Text"));
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->isEnabled());
    QAction *anordnen = eintrag(b, QStringLiteral("Anordnen"));
    ASSERT_NE(anordnen, nullptr);
    const auto titelDunkel = [b](QAction *a) {
        const QImage bild = b->grab(b->actionGeometry(a)).toImage();
        int min = 255;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x)
                min = std::min(min, qGray(bild.pixel(x, y)));
        return min;
    };
    EXPECT_LT(titelDunkel(anordnen), 60);
    EXPECT_GE(titelDunkel(text), 100);
    klickAuf(b, b->actionGeometry(text).center());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Anordnen > Drehen: a circle is not turned.
    ASSERT_NO_FATAL_FAILURE(pruefeGesperrt(oeffne(b, "Anordnen"), "Drehen"));
    // The next click is the user's: "Rückgängig" takes back the circle.
    QToolButton *undo = w->findChild<QToolButton *>(QStringLiteral("btnundo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled());
    klickAuf(undo, undo->rect().center());
    EXPECT_EQ(blatt->Elemente.Count(), elemente - 1);
}

} // namespace gesperrtemenues_test

