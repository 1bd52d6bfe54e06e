#include "ui/GridZeichner.h"

#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>

TqvGridZeilenDelegate::TqvGridZeilenDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

namespace {

bool zeileLeer(const QModelIndex &index)
{
    const QAbstractItemModel *m = index.model();
    for (int c = 0; c < m->columnCount(index.parent()); ++c)
        if (!m->index(index.row(), c, index.parent()).data().toString().isEmpty())
            return false;
    return true;
}

bool nurZahl(const QString &s)
{
    for (QChar c : s)
        if (!c.isDigit() && c != u',' && c != u'.')
            return false;
    return true;
}

QColor q(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

} // namespace

void TqvGridZeilenDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const ToLayoutBasis &l = oLayoutBasis();
    const bool nacht = l.Nacht(), kontrast = l.Kontrast();
    const uint32_t H = HGColorEingFensterHell_gc;
    // The header is row 0 of the grid; data rows count from 1.
    const int32_t arow = index.row() + 1;
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const bool current =
        view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    const bool mouseover = option.state.testFlag(QStyle::State_MouseOver);
    const bool markiert =
        index.data(MarkiertRolle).toInt() == 1 || option.state.testFlag(QStyle::State_Selected);
    const bool leer = zeileLeer(index);
    const bool normal = !current && !markiert && (!mouseover || leer);

    const uint32_t rc = l.HighlightFarbe(current, mouseover, markiert, leer);
    uint32_t pinsel = l.UseThemes() ? rc : ToGrafik::GetColorProzent_gc(rc, -10);
    if (normal)
        pinsel = l.NormaleZeilenFarbe(arow, true);

    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, q(pinsel));
    if (!normal && (!leer || arow == 1)) {
        const uint32_t start = nacht      ? ToGrafik::GetColorProzent_gc(rc, 5)
                               : kontrast ? rc
                                          : ToGrafik::GetColorProzent_gc(rc, 50);
        const QRect g(QPoint(r.left(), r.top() + 1), QPoint(r.right() - 1, r.bottom() - 2));
        QLinearGradient verlauf(g.topLeft(), g.bottomLeft());
        verlauf.setColorAt(0, q(start));
        verlauf.setColorAt(1, q(rc));
        painter->fillRect(g, verlauf);
    }
    painter->setPen(q(nacht ? ToGrafik::GetColorProzent_gc(pinsel, 20) : H));
    painter->drawLine(r.topLeft(), r.bottomLeft());
    if (!current && !markiert && !mouseover) {
        painter->setPen(q(nacht ? ToGrafik::GetColorProzent_gc(pinsel, 20)
                                : ToGrafik::GetColorProzent_gc(H, 40)));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }

    const QString text = index.data().toString();
    if (!text.trimmed().isEmpty()) {
        painter->setPen(q(l.TextFarbe(rc, current, mouseover, markiert)));
        painter->setFont(option.font);
        const QRect clip(QPoint(r.left(), r.top()), QPoint(r.right() - 2, r.bottom()));
        painter->setClipRect(clip);
        const QRect t(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 10, r.bottom()));
        const bool rechts = mitrechtsbuendig && nurZahl(text);
        painter->drawText(t, (rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text);
    }
    painter->restore();
}
