/*
 * A Qt layout that sets its items side by side and starts a new row when the next one no longer
 * fits at its least width. heightForWidth and setGeometry both run ordne, the first to measure and
 * the second to place, so the announced height and the real rows follow the same rule. Items with
 * nothing to show are left out of the size methods and the rows alike. The layout owns its items
 * until takeAt hands them out.
 */
#include "label/designer/UmbruchLayout.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace qdlabel::designer {

namespace {

// A box with nothing to show, as a frame whose content is all hidden, takes no room and no
// spacing.
bool zeigtNichts(const QLayoutItem *i)
{
    // QSize::isEmpty is true as soon as one side is 0 or less, so a box with a width but no height
    // counts as well.
    return i->isEmpty() || (i->sizeHint().isEmpty() && i->minimumSize().isEmpty());
}

} // namespace

TUmbruchLayout::TUmbruchLayout(QWidget *parent) : QLayout(parent) {}

TUmbruchLayout::~TUmbruchLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *i = takeAt(0))
        delete i;
}

void TUmbruchLayout::addItem(QLayoutItem *item)
{
    items_.append(item);
    invalidate();
}

int TUmbruchLayout::count() const
{
    return int(items_.size());
}

QLayoutItem *TUmbruchLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem *TUmbruchLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem *i = items_.takeAt(index);
    invalidate();
    return i;
}

Qt::Orientations TUmbruchLayout::expandingDirections() const
{
    return {};
}

bool TUmbruchLayout::hasHeightForWidth() const
{
    return true;
}

int TUmbruchLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm, as ordne reads only the position and width of the rectangle.
    return ordne(QRect(0, 0, width, 0), true);
}

int TUmbruchLayout::abstand() const
{
    // A negative value means that no spacing is set; then the style decides, or 6 pixels without a
    // parent widget.
    const int s = spacing();
    if (s >= 0)
        return s;
    const QWidget *w = parentWidget();
    return w ? w->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, w) : 6;
}

QSize TUmbruchLayout::minimumSize() const
{
    QSize s;
    for (const QLayoutItem *i : items_)
        if (!zeigtNichts(i))
            s = s.expandedTo(i->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TUmbruchLayout::sizeHint() const
{
    int breite = 0, hoehe = 0, n = 0;
    for (const QLayoutItem *i : items_) {
        if (zeigtNichts(i))
            continue;
        const QSize h = i->sizeHint().expandedTo(i->minimumSize());
        breite += h.width() + (n++ ? abstand() : 0);
        hoehe = std::max(hoehe, h.height());
    }
    const QMargins m = contentsMargins();
    return QSize(breite + m.left() + m.right(), hoehe + m.top() + m.bottom());
}

void TUmbruchLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    ordne(rect, false);
}

int TUmbruchLayout::ordne(const QRect &rect, bool nurMessen) const
{
    const QRect r = rect.marginsRemoved(contentsMargins());
    const int s = abstand();
    int y = r.y();
    // One row at a time: the boxes that fit side by side at their least width; what the row
    // has to spare goes to them up to the width they would like. All are as high as the
    // highest.
    struct Kasten
    {
        QLayoutItem *item;
        int min, wunsch, hoehe;
    };
    for (qsizetype i = 0; i < items_.size();) {
        QList<Kasten> zeile;
        int x = 0, hoehe = 0, mehr = 0;
        for (; i < items_.size(); ++i) {
            QLayoutItem *item = items_.at(i);
            if (zeigtNichts(item)) {
                // An empty frame still shown keeps no old place over the others.
                if (!nurMessen && !item->isEmpty())
                    item->setGeometry(QRect(r.x(), y, 0, 0));
                continue;
            }
            const QSize m = item->minimumSize();
            const QSize h = item->sizeHint().expandedTo(m);
            // The first box of a row is taken even if it is too wide, so each round moves on. A
            // box that does not fit leaves i unchanged and opens the next row.
            if (!zeile.isEmpty() && x + s + m.width() > r.width())
                break;
            x += (zeile.isEmpty() ? 0 : s) + m.width();
            mehr += h.width() - m.width();
            zeile.append({item, m.width(), h.width(), h.height()});
        }
        // Only items with nothing to show were left.
        if (zeile.isEmpty())
            break;
        const int frei = std::max(0, r.width() - x);
        for (const Kasten &k : zeile)
            hoehe = std::max(hoehe, k.hoehe);
        if (!nurMessen) {
            int links = r.x();
            for (const Kasten &k : zeile) {
                // Spare width is shared by what each box still wants: with 30 pixels free, boxes
                // wanting 40 and 20 more get 20 and 10. Division rounds down, so the shares never
                // exceed the spare width.
                const int dazu =
                    mehr > 0 ? int(int64_t(std::min(frei, mehr)) * (k.wunsch - k.min) / mehr) : 0;
                const int b = k.min + dazu;
                const int hh = std::min(hoehe, k.item->maximumSize().height());
                k.item->setGeometry(QRect(links, y, b, hh));
                links += b + s;
            }
        }
        y += hoehe + s;
    }
    const QMargins m = contentsMargins();
    // y already includes a spacing after the last row, which is taken off; without rows the max
    // gives 0.
    return std::max(0, y - s - r.y()) + m.top() + m.bottom();
}

} // namespace qdlabel::designer
