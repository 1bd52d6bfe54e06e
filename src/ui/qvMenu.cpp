/*
 * Gives menus and menu bars a look of their own through a proxy style that asks the layout object
 * for the size of each item and lets it paint the item. Style options are first turned into a
 * plain menu entry, which both measuring and drawing use, so the two agree on caption, shortcut
 * and state. The setup functions walk from a bar or menu down through its sub-menus, give each its
 * own style object and install one shared event filter for clicks on disabled items. For menu
 * bars, free hot keys can be assigned as well; their positions are kept in a property of the bar
 * and read again while painting.
 */
#include "ui/qvMenu.h"

#include "ui/qvForm.h"

#include "ui/BtnGlyph.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <QSet>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QVariantMap>

namespace {

// Property of a menu bar: caption -> position of its automatic hot key.
constexpr char kHotkeyEigenschaft[] = "qdHotkeys";

// The caption with its automatic hot key marked by "&".
QString mitHotkey(const QString &caption, const QWidget *w)
{
    // A caption with its own "&" keeps it. Otherwise the stored position decides: "Drucken" with
    // position 1 becomes "D&rucken".
    if (!w || caption.contains(QLatin1Char('&')))
        return caption;
    const QVariantMap m = w->property(kHotkeyEigenschaft).toMap();
    const auto it = m.constFind(caption);
    if (it == m.cend())
        return caption;
    QString s = caption;
    s.insert(it->toInt(), QLatin1Char('&'));
    return s;
}

// A click on an item that cannot be given closes the menus as a click on any item does and
// runs nothing; left open, the menu would take the user's next click only to close itself.
class GesperrtSchliesst : public QObject
{
public:
    static GesperrtSchliesst &ein()
    {
        static auto *f = new GesperrtSchliesst; // lives as long as the program's menus
        return *f;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *m = qobject_cast<QMenu *>(o);
        if (!m || (e->type() != QEvent::MouseButtonPress &&
                   e->type() != QEvent::MouseButtonRelease))
            return false;
        // An open popup grabs the mouse, so positions outside its rectangle arrive here too; they
        // count as no item.
        const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
        QAction *a = m->rect().contains(p) ? m->actionAt(p) : nullptr;
        const bool gesperrt = a && !a->isEnabled() && !a->isSeparator();
        if (e->type() == QEvent::MouseButtonPress) {
            // Only a click that began on the item counts, not the release of the press that
            // opened the menu.
            gedrueckt_ = gesperrt ? m : nullptr;
            return false;
        }
        // The press and the release must both hit a disabled item of the same menu, though not
        // necessarily the same item. A menu destroyed in between leaves the pointer null, which
        // never matches.
        const bool schliessen = gesperrt && gedrueckt_ == m;
        gedrueckt_ = nullptr;
        if (!schliessen)
            return false;
        // Closes nested menus from the innermost outwards, since the active popup is the one
        // opened last. The limit of 32 ends the loop if a menu refuses to close; a popup that is
        // not a menu ends it too.
        for (int i = 0; i < 32; ++i) {
            auto *offen = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!offen)
                break;
            offen->close();
        }
        // Swallows the release, so the menu just closed does not handle it again.
        return true;
    }

private:
    QPointer<QMenu> gedrueckt_;
};

} // namespace

// May be called repeatedly for the same menu: the shared filter stays installed just once, and
// sub-menus need a call of their own.
void qvGesperrtSchliesst(QMenu *menu)
{
    if (!menu)
        return;
    menu->removeEventFilter(&GesperrtSchliesst::ein());
    menu->installEventFilter(&GesperrtSchliesst::ein());
}

TqvMenueStil::TqvMenueStil(Art art, TqvForm *form) : m_art(art), m_form(form) {}

// An option of another type yields a default entry. Separators get the caption "-", whatever text
// they carry.
MenueEintrag TqvMenueStil::EintragAus(const QStyleOption *opt)
{
    MenueEintrag e;
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi)
        return e;
    if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
        e.Caption = QStringLiteral("-");
    } else {
        e.Caption = mi->text;
        // A shortcut follows the caption after a tab.
        const qsizetype tab = e.Caption.indexOf(QLatin1Char('\t'));
        // "Drucken\tCtrl+P" becomes caption "Drucken" and shortcut "Ctrl+P"; the split is at the
        // first tab.
        if (tab >= 0) {
            e.Kurztaste = e.Caption.mid(tab + 1);
            e.Caption.truncate(tab);
        }
    }
    e.Enabled = mi->state & QStyle::State_Enabled;
    e.Checked = mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked;
    return e;
}

QSize TqvMenueStil::sizeFromContents(ContentsType ct, const QStyleOption *opt, const QSize &size,
                                     const QWidget *w) const
{
    if (ct != CT_MenuItem && ct != CT_MenuBarItem)
        return QProxyStyle::sizeFromContents(ct, opt, size, w);
    const MenueEintrag e = EintragAus(opt);
    int32_t breite = 0, hoehe = 0;
    const ToLayout &l = oLayout();
    switch (m_art) {
    case Art::Popup:
        l.GlobPopupMeasureItem(e, breite, hoehe, m_form);
        break;
    case Art::PopupAllg:
        l.GlobPopupMeasureItemallg(e, breite, hoehe, m_form);
        break;
    case Art::Hauptmenue:
    case Art::Hauptmenue2:
        l.GlobHauptmenueMeasureItem(e, breite, hoehe, m_form);
        break;
    case Art::Hauptmenuew:
        l.GlobHauptmenueMeasureItemw(e, breite, hoehe, m_form);
        break;
    }
    // Scales drop-down items only, never those of the bar. Halves round to the even number in the
    // default rounding mode: 18 * 1.25 = 22.5 gives 22.
    if (ct == CT_MenuItem && HoehenFaktor != 1.0)
        hoehe = int32_t(std::nearbyint(hoehe * HoehenFaktor));
    if (m_art == Art::PopupAllg && ct == CT_MenuItem) {
        // A plain-text menu draws its separators as a line and its sub-menus with an arrow.
        const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        // Works on the scaled height: 22 gives a separator of 7, while 12 would give 4 and is
        // raised to 5. A sub-menu item grows by its own height, the square that drawControl uses
        // for the arrow.
        if (mi && mi->menuItemType == QStyleOptionMenuItem::Separator)
            hoehe = std::max(hoehe / 3, 5);
        else if (mi && mi->menuItemType == QStyleOptionMenuItem::SubMenu)
            breite += hoehe;
    }
    return QSize(breite, hoehe);
}

void TqvMenueStil::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p,
                               const QWidget *w) const
{
    if (ce == CE_MenuBarEmptyArea && m_art == Art::Hauptmenuew) {
        // The bar beyond its items in the items' ground.
        p->fillRect(opt->rect, ToGrafik::ZuQColor(oLayout().HauptmenueGrundFarbe()));
        return;
    }
    if (ce != CE_MenuItem && ce != CE_MenuBarItem) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi || mi->menuItemType == QStyleOptionMenuItem::EmptyArea) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    MenueEintrag e = EintragAus(opt);
    // Only bar items look up a hot key, because the positions are stored on the bar.
    if (ce == CE_MenuBarItem)
        e.Caption = mitHotkey(e.Caption, w);
    const bool selected = opt->state & State_Selected;
    const ToLayout &l = oLayout();
    p->save();
    switch (m_art) {
    case Art::Popup:
        l.GlobPopupDrawItem(e, *p, opt->rect, selected, m_form);
        break;
    case Art::PopupAllg:
        if (mi->menuItemType == QStyleOptionMenuItem::Separator) {
            // Without its "-" the entry paints just the ground, never highlighted, and the line
            // goes on top. The break leaves the switch, so the painter is still restored.
            e.Caption.clear();
            l.GlobPopupDrawItemallg(e, *p, opt->rect, false, m_form, DatumZeichen);
            const int32_t y = opt->rect.center().y();
            p->setPen(QPen(RahmenFarbe(), 0));
            p->drawLine(opt->rect.left() + 3, y, opt->rect.right() - 3, y);
            break;
        }
        l.GlobPopupDrawItemallg(e, *p, opt->rect, selected, m_form, DatumZeichen);
        if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
            QStyleOption pfeil(*opt);
            const int32_t h = opt->rect.height();
            // A square at the right edge, inset by a quarter on each side: in an item 100 wide and
            // 20 high it spans 80 to 99, and the arrow gets 85 to 94.
            pfeil.rect = QRect(opt->rect.right() - h + 1, opt->rect.top(), h, h).adjusted(
                h / 4, h / 4, -h / 4, -h / 4);
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &pfeil, p, w);
        }
        break;
    case Art::Hauptmenue:
        l.GlobHauptmenueDrawItem(e, *p, opt->rect, selected, m_form);
        break;
    case Art::Hauptmenue2:
        l.GlobHauptmenueDrawItem2(e, *p, opt->rect, selected, m_form);
        break;
    case Art::Hauptmenuew:
        l.GlobHauptmenueDrawItemw(e, *p, opt->rect, selected, m_form);
        break;
    }
    p->restore();
}

int TqvMenueStil::pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const
{
    switch (m) {
    // Without margins the item rectangles adjoin, so the items' own ground leaves no gaps.
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
        return 0;
    // Reserves the one pixel that drawPrimitive fills with the frame; change both together.
    case PM_MenuPanelWidth:
        return 1;
    default:
        return QProxyStyle::pixelMetric(m, opt, w);
    }
}

void TqvMenueStil::drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p,
                                 const QWidget *w) const
{
    if (pe != PE_FrameMenu) {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        return;
    }
    p->save();
    p->setPen(QPen(RahmenFarbe(), 0));
    p->setBrush(Qt::NoBrush);
    // An outline drawn with a pen reaches one pixel past the rectangle's size, so without the
    // reduction the right and bottom edges would fall outside the menu.
    p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
    p->restore();
}

// Reaches only sub-menus attached at the time of the call, so build the menu first.
void qvOwnerDraw(QMenu *menu, TqvMenueStil::Art art, TqvForm *form)
{
    if (!menu)
        return;
    auto *stil = new TqvMenueStil(art, form);
    // setStyle does not take ownership; as a child of the menu the style is deleted along with it.
    stil->setParent(menu);
    menu->setStyle(stil);
    qvGesperrtSchliesst(menu);
    for (QAction *a : menu->actions())
        if (a->menu())
            qvOwnerDraw(a->menu(), art, form);
}

// Does nothing in blind mode or when themes are in use, leaving the platform look. The popups are
// styled even when there is no bar, and no automatic hot keys are assigned here.
void qvOwnerDrawEditor(QMenuBar *bar, TqvMenueStil::Art dropdowns,
                       std::initializer_list<QMenu *> popups)
{
    if (qdui::Blinde() || oLayoutBasis().UseThemes())
        return;
    auto *form = qobject_cast<TqvForm *>(HauptSkalForm());
    for (QMenu *m : popups)
        qvOwnerDraw(m, TqvMenueStil::Art::PopupAllg, form);
    if (!bar)
        return;
    auto *stil = new TqvMenueStil(TqvMenueStil::Art::Hauptmenuew, form);
    stil->setParent(bar);
    bar->setStyle(stil);
    for (QAction *a : bar->actions())
        if (a->menu())
            qvOwnerDraw(a->menu(), dropdowns, form);
}

// Gives each caption without "&" the first letter or digit still free. With "&Datei", "Drucken"
// and "Daten", D is taken, so Drucken gets R and Daten gets A. A caption with no free character
// goes without. Positions are stored by caption, so call again after captions change.
void qvAutoHotkeys(QMenuBar *bar)
{
    if (!bar)
        return;
    // Clears the shortcuts of an earlier run, but also any other shortcut parented directly to the
    // bar.
    qDeleteAll(bar->findChildren<QShortcut *>(QString(), Qt::FindDirectChildrenOnly));
    QVariantMap positionen;
    QSet<QChar> belegt;
    const QList<QAction *> aktionen = bar->actions();
    // Explicit mnemonics are collected before anything is assigned, so one further right is not
    // taken by an automatic key.
    for (QAction *a : aktionen)
        if (const QKeySequence k = QKeySequence::mnemonic(a->text()); !k.isEmpty())
            belegt.insert(QChar(k[0].key()).toUpper());
    for (QAction *a : aktionen) {
        const QString t = a->text();
        if (a->isSeparator() || t.contains(QLatin1Char('&')))
            continue;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t[i].toUpper();
            if (!c.isLetterOrNumber() || belegt.contains(c))
                continue;
            belegt.insert(c);
            positionen.insert(t, int(i));
            // Qt's key codes for A to Z and 0 to 9 equal the character codes, so the upper-case
            // character can serve as the key.
            auto *kurz = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(c.unicode())), bar);
            kurz->setContext(Qt::WindowShortcut);
            QObject::connect(kurz, &QShortcut::activated, bar, [bar, a] {
                if (!a->isVisible() || !a->isEnabled())
                    return;
                // An entry with a menu opens it as if chosen in the bar; one without runs
                // directly.
                if (a->menu())
                    bar->setActiveAction(a);
                else
                    a->trigger();
            });
            break;
        }
    }
    bar->setProperty(kHotkeyEigenschaft, positionen);
}

// Unlike qvOwnerDrawEditor this applies regardless of themes and also assigns the hot keys. The
// bar and its drop-downs use different kinds of drawing.
void qvOwnerDraw(QMenuBar *bar, TqvForm *form)
{
    if (!bar)
        return;
    qvAutoHotkeys(bar);
    auto *stil = new TqvMenueStil(TqvMenueStil::Art::Hauptmenuew, form);
    stil->setParent(bar);
    bar->setStyle(stil);
    for (QAction *a : bar->actions())
        if (a->menu())
            qvOwnerDraw(a->menu(), TqvMenueStil::Art::Hauptmenue, form);
}
