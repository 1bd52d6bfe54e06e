#include "ui/GridZeichner.h"

#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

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

TqvGridHeader::TqvGridHeader(Qt::Orientation o, QWidget *parent) : QHeaderView(o, parent) {}

QSize TqvGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (HoeheAuto && orientation() == Qt::Horizontal)
        s.setHeight(oWinskal().Wert2Screenalt2(
            true, static_cast<int32_t>(std::nearbyint(24 * FScale)), nullptr));
    return s;
}

void TqvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const ToLayoutBasis &l = oLayoutBasis();
    const uint32_t hc = l.HeaderFarbe();
    const bool down = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    auto p = [&](float prozent) { return q(ToGrafik::GetColorProzent_gc(hc, prozent)); };
    const QRect r = rect;
    painter->save();
    painter->fillRect(r.adjusted(1, 0, 0, 1), p(50));
    if (!l.UseThemes()) {
        auto verlauf = [&](const QRect &g, const QColor &von, const QColor &bis) {
            QLinearGradient v(g.topLeft(), g.bottomLeft());
            v.setColorAt(0, von);
            v.setColorAt(1, bis);
            painter->fillRect(g, v);
        };
        // The lower band is the last 13 pixels.
        const QRect oben(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 14));
        const QRect unten(QPoint(r.left() + 1, r.bottom() - 13), QPoint(r.right() - 1, r.bottom()));
        if (down) {
            verlauf(oben, p(60), p(50));
            verlauf(unten, p(20), q(hc));
        } else {
            verlauf(oben, p(100), p(90));
            verlauf(unten, p(70), p(60));
        }
    }
    painter->setPen(p(-10));
    painter->drawLine(QPoint(r.left(), r.bottom()), QPoint(r.right(), r.bottom()));

    const QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    uint32_t schrift = l.ColorSwitch_gc(ToGrafik::GetColorSchwarzWeiss_gc(hc),
                                        QStringLiteral("Grid"), QStringLiteral("HeaderText"));
    if (ToGrafik::ColorToRGB(schrift) == clBlack)
        schrift = 0x111111;
    painter->setPen(q(schrift));
    painter->setClipRect(r.adjusted(0, 0, -2, 0));
    painter->drawText(r.adjusted(3, 5, -2, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}
