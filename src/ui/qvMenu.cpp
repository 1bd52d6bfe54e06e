#include "ui/qvMenu.h"

#include "base/qvForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

TqvMenueStil::TqvMenueStil(Art art, TqvForm *form) : m_art(art), m_form(form) {}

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
        if (tab >= 0)
            e.Caption.truncate(tab);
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
    return QSize(breite, hoehe);
}

void TqvMenueStil::drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p,
                               const QWidget *w) const
{
    if (ce != CE_MenuItem && ce != CE_MenuBarItem) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    const auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!mi || mi->menuItemType == QStyleOptionMenuItem::EmptyArea) {
        QProxyStyle::drawControl(ce, opt, p, w);
        return;
    }
    const MenueEintrag e = EintragAus(opt);
    const bool selected = opt->state & State_Selected;
    const ToLayout &l = oLayout();
    p->save();
    switch (m_art) {
    case Art::Popup:
        l.GlobPopupDrawItem(e, *p, opt->rect, selected, m_form);
        break;
    case Art::PopupAllg:
        l.GlobPopupDrawItemallg(e, *p, opt->rect, selected, m_form, DatumZeichen);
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
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
        return 0;
    default:
        return QProxyStyle::pixelMetric(m, opt, w);
    }
}

void qvOwnerDraw(QMenu *menu, TqvMenueStil::Art art, TqvForm *form)
{
    if (!menu)
        return;
    auto *stil = new TqvMenueStil(art, form);
    stil->setParent(menu);
    menu->setStyle(stil);
    for (QAction *a : menu->actions())
        if (a->menu())
            qvOwnerDraw(a->menu(), art, form);
}

void qvOwnerDraw(QMenuBar *bar, TqvForm *form)
{
    if (!bar)
        return;
    auto *stil = new TqvMenueStil(TqvMenueStil::Art::Hauptmenuew, form);
    stil->setParent(bar);
    bar->setStyle(stil);
    for (QAction *a : bar->actions())
        if (a->menu())
            qvOwnerDraw(a->menu(), TqvMenueStil::Art::Hauptmenue, form);
}
