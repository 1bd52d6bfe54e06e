#pragma once
// Owner drawing of menus: a style that measures and paints every item of a menu or menu bar
// through the layout object's menu painters.
#include "ui/Layout.h"

#include <QColor>
#include <QPointer>
#include <QProxyStyle>
#include <initializer_list>

class QMenu;
class QMenuBar;
class TqvForm;

class TqvMenueStil : public QProxyStyle
{
    Q_OBJECT
public:
    enum class Art {
        Popup,       // context menus and the main window's extra menus
        PopupAllg,   // general menus: plain text
        Hauptmenue,  // drop-downs of the main menu
        Hauptmenue2, // drop-downs of the design editor's own menu
        Hauptmenuew, // the main menu bar
    };

    TqvMenueStil(Art art, TqvForm *form);

    Art art() const { return m_art; }
    // A browse panel's date marks in its general menus.
    bool DatumZeichen = false;
    // Items are made this many times as high as measured (rounded).
    double HoehenFaktor = 1.0;

    QSize sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                           const QWidget *w) const override;
    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p,
                     const QWidget *w) const override;
    int pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const override;
    // A pop-up gets a one-pixel frame of this colour around its items.
    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                       const QWidget *w) const override;
    static QColor RahmenFarbe() { return QColor(0xA0, 0xA0, 0xA0); }

    // The item as the painters see it.
    static MenueEintrag EintragAus(const QStyleOption *opt);

private:
    Art m_art;
    QPointer<TqvForm> m_form;
};

// A click on an item of the menu that cannot be given closes the open menus and runs nothing.
void qvGesperrtSchliesst(QMenu *menu);
// Sets a menu (and its submenus) or a menu bar to owner drawing of that kind; the bar gets
// its automatic hot keys.
void qvOwnerDraw(QMenu *menu, TqvMenueStil::Art art, TqvForm *form);
void qvOwnerDraw(QMenuBar *bar, TqvForm *form);
// The menus of a design editor, drawn with the main window as scaling form: its pop-up menus
// as general menus, its own menu bar's items as the main menu's top level and its drop-downs
// of kind dropdowns. Hot keys stay manual. Nothing while a style of its own draws the menus
// (screen reader or themes).
void qvOwnerDrawEditor(QMenuBar *bar, TqvMenueStil::Art dropdowns,
                       std::initializer_list<QMenu *> popups);
// Automatic hot keys of a menu bar: every item without "&" gets the first letter or digit of
// its caption that no other item uses; Alt with it opens the item's menu (or runs the item)
// and the drawing underlines it. The captions stay as written.
void qvAutoHotkeys(QMenuBar *bar);
