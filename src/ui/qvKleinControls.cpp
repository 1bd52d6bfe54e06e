/*
 * Supplies the small widgets that forms are built from: a see-through panel, a splitter with grab
 * handles, a patterned scroll box, a fixed-height menu tree, a hover grid, a caption line, a flat
 * button and a link label. Most work by overriding Qt events, keeping a little state from them and
 * asking for a repaint. Sizes in design units go through the enclosing TqvForm, so a widget scales
 * only once it sits in such a window. Patterns are drawn by a painter installed through
 * PaintMuster, and nothing is drawn while none is set. The splitter relies on a call order:
 * handles are created, then positioned, then shown.
 */
#include "ui/qvKleinControls.h"

#include "base/oMessages.h"
#include "ui/qvForm.h"
#include "platform/shell.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/Winskal.h"
#include "ui/qvBilder.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace qdui {

// The static is built on the first call and shared by every caller, so installing a painter here
// affects all patterned widgets at once.
qdbase::Seam<MusterMaler> &PaintMuster()
{
    static qdbase::Seam<MusterMaler> seam;
    return seam;
}

// In a contrast scheme the two page patterns turn into none, while other patterns pass unchanged.
// SetMuster stores the result, so a later change of scheme takes effect only when the pattern is
// set again.
enumPaintPanelMuster MusterImSchema(enumPaintPanelMuster muster)
{
    if (ToLayoutBasis::istKontrast(oLayoutBasis().Farbschema()) &&
        (muster == ePaintPSeiten || muster == ePaintPSeitenHell))
        return ePaintPNone;
    return muster;
}

// Scales a design value through the form at the top of w's window. With a null widget, or a window
// that is no TqvForm, the value comes back unscaled.
int32_t W(const QWidget *w, int32_t v, enumFontFaktor k)
{
    auto *f = w ? qobject_cast<TqvForm *>(w->window()) : nullptr;
    return f ? f->Wert2ScreenX(v, false, k) : v;
}

} // namespace qdui

namespace {

// Returns false without touching the painter when there is no pattern or no installed painter;
// otherwise the answer is that of the installed painter.
bool maleMuster(enumPaintPanelMuster m, enumThemaMusterID id, QWidget *w, QPainter &p,
                const QRect &r)
{
    if (m == ePaintPNone || !qdui::PaintMuster())
        return false;
    return qdui::PaintMuster()(m, id, w, p, r);
}

} // namespace

// --- Label preview panel

TGetLabelPanel::TGetLabelPanel(QWidget *parent) : QFrame(parent)
{
    // The default converters capture this and forward to the two plain methods below, which work
    // in bare millimetres; the Length type is wrapped and unwrapped only here.
    OnKonvPix2mm = [this](int32_t i, bool h, bool f, bool a) {
        return qdlabel::Length::fromMm(KonvPix2mm(i, h, f, a));
    };
    OnKonvmm2Pix = [this](qdlabel::Length e, bool h, bool f, bool a) {
        return Konvmm2Pix(e.mm(), h, f, a);
    };
}

// dpix is pixels per millimetre: at 4, a run of 20 pixels gives 5 mm. An unset scale of 0 gives 0
// instead of a division by zero.
double TGetLabelPanel::KonvPix2mm(int32_t i, bool, bool, bool) const
{
    return dpix > 0 ? i / dpix : 0;
}

int32_t TGetLabelPanel::Konvmm2Pix(double e, bool, bool, bool) const
{
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 pixels become 2
    // and 3.5 become 4.
    return int32_t(std::nearbyint(e * dpix));
}

// Falls back to 96, the design resolution, while the panel is not inside a TqvForm.
int32_t TGetLabelPanel::PixelsPerInchx() const
{
    auto *f = qobject_cast<TqvForm *>(window());
    return f ? oWinskal().getBildschirmAufloesung(f) : 96;
}

// --- See-through panel

TqvTransPanel::TqvTransPanel(QWidget *parent) : TqvPanel(parent) {}

// Builds the picture that makes the panel look transparent: first the parent's own background
// under the panel's rectangle, then the siblings lying below it, in stacking order. Without a
// parent the image stays fully transparent.
void TqvTransPanel::nimmSchnappschuss()
{
    QWidget *eltern = parentWidget();
    FBackground = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    FBackground.fill(Qt::transparent);
    if (!eltern)
        return;
    // What the parent and the siblings below this panel show there.
    m_imSchnappschuss = true;
    QPainter p(&FBackground);
    // The source region is the panel's rectangle in parent coordinates, and render puts its top
    // left corner at 0,0 of the image. Children are left out here because the loop adds them
    // selectively.
    eltern->render(&p, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    for (QObject *o : eltern->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // Qt keeps children in stacking order, bottom first, so whatever follows this panel lies
        // above it and must not get into the picture.
        if (w == this)
            break;
        if (!w || w->isHidden() || w->isWindow() || !w->geometry().intersects(geometry()))
            continue;
        // The offset turns parent coordinates into panel coordinates: a sibling at 30,10 under a
        // panel at 20,5 is drawn at 10,5.
        w->render(&p, w->pos() - pos(), QRegion(),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    m_imSchnappschuss = false;
}

void TqvTransPanel::paintEvent(QPaintEvent *)
{
    // While the snapshot is being rendered the panel must draw nothing, or it would end up in its
    // own background.
    if (m_imSchnappschuss)
        return;
    if (FBackground.isNull() || FBackground.size() != size())
        nimmSchnappschuss();
    QPainter p(this);
    p.drawImage(0, 0, FBackground);
}

void TqvTransPanel::moveEvent(QMoveEvent *e)
{
    TqvPanel::moveEvent(e);
    // A new position has something else beneath it, so the old picture is dropped and the next
    // paint takes a fresh one.
    FBackground = QImage();
    update();
}

void TqvTransPanel::resizeEvent(QResizeEvent *e)
{
    TqvPanel::resizeEvent(e);
    FBackground = QImage();
    update();
}

// --- Splitter

namespace {

// The splitter's bar. It asks its splitter whether to paint itself, and reports the mouse entering
// or leaving only when the splitter has a pattern.
class TqvSplitterHandle : public QSplitterHandle
{
public:
    TqvSplitterHandle(Qt::Orientation o, TqvSplitter *s) : QSplitterHandle(o, s), m_s(s) {}

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (m_s->maltBalken())
            QSplitterHandle::paintEvent(e);
    }
    void enterEvent(QEnterEvent *e) override
    {
        QSplitterHandle::enterEvent(e);
        if (m_s->HatMuster())
            m_s->DoOnMouseEnter();
    }
    void leaveEvent(QEvent *e) override
    {
        QSplitterHandle::leaveEvent(e);
        if (m_s->HatMuster())
            m_s->DoOnMouseLeave();
    }

private:
    TqvSplitter *m_s;
};

} // namespace

TqvSplitter::TqvSplitter(Qt::Orientation o, QWidget *parent) : QSplitter(o, parent) {}

QSplitterHandle *TqvSplitter::createHandle()
{
    return new TqvSplitterHandle(orientation(), this);
}

// Switching the pattern on also sets a styled frame; switching it off leaves the frame shape as it
// is.
void TqvSplitter::MitMuster(bool on)
{
    MitMuster_b = on;
    if (on)
        setFrameShape(QFrame::StyledPanel);
}

// The bar stays unpainted only when three things hold together: the pattern is on, the parent is a
// TqvPaintPanel, and Aktiv is false. That lets the parent's pattern show through until the mouse
// reaches the bar.
bool TqvSplitter::maltBalken() const
{
    const QWidget *eltern = parentWidget();
    if (MitMuster_b && eltern && eltern->inherits("TqvPaintPanel") && !Aktiv)
        return false;
    return true;
}

// Hovering is followed by polling: the timer is created on the first entry and then runs
// pruefeMaus every 50 ms.
void TqvSplitter::DoOnMouseEnter()
{
    if (!Timer) {
        Timer = new QTimer(this);
        Timer->setInterval(50);
        connect(Timer, &QTimer::timeout, this, &TqvSplitter::pruefeMaus);
    }
    Timer->start();
}

void TqvSplitter::DoOnMouseLeave()
{
    // Leaving does not clear Aktiv itself. The restarted timer lets pruefeMaus find the cursor
    // outside, clear the state, stop the timer and repaint the bar.
    if (Timer)
        Timer->start();
}

void TqvSplitter::pruefeMaus()
{
    // QSplitter keeps handle 0 hidden; the bar between the first two widgets is handle 1 and
    // exists only from the second widget on.
    QSplitterHandle *h = count() > 1 ? handle(1) : nullptr;
    const QRect bildschirm = h ? QRect(h->mapToGlobal(QPoint(0, 0)), h->size()) : QRect();
    // The rectangle is widened by one pixel to the right and bottom, so a cursor just past the bar
    // still counts as on it.
    Aktiv = bildschirm.adjusted(0, 0, 1, 1).contains(QCursor::pos());
    if (!Aktiv && Timer)
        Timer->stop();
    if (h)
        h->update();
}

// Creates the two grab handles, one on each panel beside the bar. A repeated call does nothing
// while either exists. Panels set beforehand are kept; otherwise the splitter's first two widgets
// are used, and with fewer than two nothing is created.
void TqvSplitter::ErstelleAnfasser()
{
    if (p1 || p2)
        return;
    if (!panel1 || !panel2) {
        if (count() < 2)
            return;
        // The first widget stands on the splitter's side (top or left) and is sized by it.
        panel2 = widget(0);
        panel1 = widget(1);
    }
    const bool vertikal = orientation() == Qt::Vertical;
    auto neu = [this](QWidget *auf, const QString &bildName) {
        auto *a = new TqvTransPanel(auf);
        auto *bildLabel = new QLabel(a);
        bildLabel->setPixmap(qdui::bild(bildName).pixmap(32, 32));
        bildLabel->adjustSize();
        bildLabel->setCursor(Qt::PointingHandCursor);
        // The press lands on the picture label, not on the panel around it. eventFilter therefore
        // recognises a handle by the label's parent.
        bildLabel->installEventFilter(this);
        a->resize(bildLabel->size());
        a->hide();
        return a;
    };
    p1 = neu(panel1,
             vertikal ? QStringLiteral("imgbtnanfasseru32") : QStringLiteral("imgbtnanfasserl32"));
    p2 = neu(panel2,
             vertikal ? QStringLiteral("imgbtnanfassero32") : QStringLiteral("imgbtnanfasserr32"));
}

// Puts both handles against the bar. The one on panel1 sits top right in a vertical splitter and
// bottom left in a horizontal one; the one on panel2 sits bottom right. A 32 by 32 handle on a
// panel2 of 200 by 100 goes to 168,68.
void TqvSplitter::PositioniereAnfasser()
{
    const bool vertikal = orientation() == Qt::Vertical;
    auto setze = [](TqvTransPanel *a, const QPoint &pt) {
        // Moving only on a real change matters, because each move throws away the handle's
        // background snapshot.
        if (a && a->pos() != pt)
            a->move(pt);
    };
    if (p1 && panel1)
        setze(p1, vertikal ? QPoint(panel1->width() - p1->width(), 0)
                           : QPoint(0, panel1->height() - p1->height()));
    if (p2 && panel2)
        setze(p2, QPoint(panel2->width() - p2->width(), panel2->height() - p2->height()));
}

void TqvSplitter::ZeigeAnfasser(bool visible)
{
    // Showing is refused while the splitter or either panel is hidden or missing. Hiding is
    // carried out regardless.
    if (visible && (isHidden() || !panel1 || !panel2 || panel1->isHidden() || panel2->isHidden()))
        return;
    bool erster = true;
    for (TqvTransPanel *a : {p1.data(), p2.data()}) {
        if (!a)
            continue;
        if (a->isVisible() != visible) {
            a->setVisible(visible);
            // Only the first existing handle is raised, and only when its visibility really
            // changes.
            if (erster)
                a->raise();
            a->update();
        }
        erster = false;
    }
}

void TqvSplitter::EntferneAnfasser()
{
    delete p1.data();
    delete p2.data();
}

// Starts a drag of the bar from a press on a grab handle. The handle's centre is mapped through
// the common window into bar coordinates and then centred across the bar's thickness, so on a
// vertical bar 6 pixels wide x becomes 3.
void TqvSplitter::greife(TqvTransPanel *anfasser)
{
    QSplitterHandle *h = count() > 1 ? handle(1) : nullptr;
    if (!h)
        return;
    // The press on a handle becomes a press on the splitter's bar, which then follows the mouse.
    const bool vertikal = orientation() == Qt::Vertical;
    const QPoint mitte = anfasser->mapTo(h->window(), anfasser->rect().center());
    QPoint pt = h->mapFrom(h->window(), mitte);
    if (vertikal)
        pt.setY(h->height() / 2);
    else
        pt.setX(h->width() / 2);
    QMouseEvent druck(QEvent::MouseButtonPress, QPointF(pt), QPointF(h->mapToGlobal(pt)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h, &druck);
    // The filter waits for the release that ends the drag, and the grab sends all mouse moves to
    // the bar although the cursor started on the handle.
    h->installEventFilter(this);
    h->grabMouse();
}

bool TqvSplitter::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (TqvTransPanel *a : {p1.data(), p2.data()})
            if (a && o->parent() == a) {
                greife(a);
                // The press is used up here; the label must not handle it as well.
                return true;
            }
    }
    // Undoes what greife set up. Without it the bar would keep the mouse grabbed after the button
    // is let go.
    if (e->type() == QEvent::MouseButtonRelease && qobject_cast<QSplitterHandle *>(o)) {
        static_cast<QWidget *>(o)->releaseMouse();
        o->removeEventFilter(this);
    }
    return QSplitter::eventFilter(o, e);
}

// --- Patterned scroll box

TqvPaintScrollBox::TqvPaintScrollBox(QWidget *parent) : QScrollArea(parent)
{
    viewport()->installEventFilter(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { gescrollt(Qt::Vertical, v); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int v) { gescrollt(Qt::Horizontal, v); });
}

void TqvPaintScrollBox::SetMuster(enumPaintPanelMuster m)
{
    fMuster = qdui::MusterImSchema(m);
    update();
    viewport()->update();
}

// The viewport is repainted at once, while the patterned direct children are only marked for a
// later paint. Deeper descendants are not visited.
void TqvPaintScrollBox::ZeichneKinderNeu()
{
    viewport()->repaint();
    if (QWidget *w = widget())
        for (QWidget *kind : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (kind->inherits("TqvPaintPanel") || kind->inherits("TqvPaintFlowPanel"))
                kind->update();
}

void TqvPaintScrollBox::gescrollt(Qt::Orientation o, int pos)
{
    // The reference picks the last position of the axis concerned, so the comparison and the
    // assignment below serve both directions.
    int32_t &alt = o == Qt::Vertical ? altvpos : althpos;
    if (o == Qt::Vertical && OnScrollVert)
        OnScrollVert(this);
    if (o == Qt::Horizontal && OnScrollHorz)
        OnScrollHorz(this);
    // The scroll handlers above run on every report; the costly repaint happens only when the
    // position differs from the one last drawn.
    if (pos != alt) {
        ZeichneKinderNeu();
        alt = pos;
    }
}

// The layout helper gets the first chance at the wheel. If it leaves handled false, the normal Qt
// scrolling takes over.
void TqvPaintScrollBox::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    ToLayoutBasis::ScrollBoxMouseWheel(this, e->angleDelta().y(), handled);
    if (!handled) {
        QScrollArea::wheelEvent(e);
        return;
    }
    e->accept();
    ZeichneKinderNeu();
    update();
}

bool TqvPaintScrollBox::eventFilter(QObject *o, QEvent *e)
{
    // The pattern goes onto the viewport before the scroll area's own paint handling. The painter
    // is destroyed at the end of this block, so it is no longer active on the viewport when the
    // base class runs.
    if (o == viewport() && e->type() == QEvent::Paint && fMuster != ePaintPNone) {
        QPainter p(viewport());
        maleMuster(fMuster, ThemaMusterID, this, p, QRect(0, 0, width(), height()));
    }
    return QScrollArea::eventFilter(o, e);
}

// --- Menu tree

namespace {

// Forces each row to the height of ZeilenHoehe. resizetreeview and IndexBeiY calculate with that
// same height, so a differing row height would shift the hit test and the total.
class ZeilenDelegate : public QStyledItemDelegate
{
public:
    explicit ZeilenDelegate(TqvPaintTreeview *t) : QStyledItemDelegate(t), m_t(t) {}
    QSize sizeHint(const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(o, i);
        s.setHeight(m_t->ZeilenHoehe());
        return s;
    }

private:
    TqvPaintTreeview *m_t;
};

} // namespace

TqvPaintTreeview::TqvPaintTreeview(QWidget *parent, int32_t itemheight_)
    : QTreeWidget(parent), itemheight(itemheight_)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new ZeilenDelegate(this));
    // The vertical scroll bar is off, so the widget itself has to grow and shrink with its rows
    // whenever a branch opens or closes.
    connect(this, &QTreeWidget::itemExpanded, this, &TqvPaintTreeview::resizetreeview);
    connect(this, &QTreeWidget::itemCollapsed, this, &TqvPaintTreeview::resizetreeview);
}

void TqvPaintTreeview::SetMuster(enumPaintPanelMuster m)
{
    fMuster = qdui::MusterImSchema(m);
    viewport()->update();
}

// A height of 0 or less stands for the default of 25 design units; the result is in screen pixels.
int32_t TqvPaintTreeview::ZeilenHoehe() const
{
    return qdui::W(this, itemheight > 0 ? itemheight : 25, eFontFaktorHeight);
}

void TqvPaintTreeview::AfterDpiChange()
{
    if (itemheight == 0)
        itemheight = 25;
    scheduleDelayedItemsLayout();
    resizetreeview();
}

void TqvPaintTreeview::showEvent(QShowEvent *e)
{
    if (itemheight == 0)
        itemheight = 25;
    QTreeWidget::showEvent(e);
}

// Sets the height to the sum of the visible rows of two levels. Three top items at 25 pixels, one
// of them expanded with four children, give 75 + 100 = 175.
void TqvPaintTreeview::resizetreeview()
{
    const int32_t h = ZeilenHoehe();
    int32_t summe = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = topLevelItem(i);
        summe += h;
        if (it->isExpanded())
            summe += h * it->childCount();
    }
    setFixedHeight(summe);
}

// Numbers items depth first over two levels and counts children even under a collapsed parent, so
// an index does not change when branches open or close. If the first top item has two children,
// they are 1 and 2 and the next top item is 3. A null item, one outside a tree or one nested
// deeper gives -1.
int32_t TqvPaintTreeview::AbsoluterIndex(const QTreeWidgetItem *item)
{
    if (!item || !item->treeWidget())
        return -1;
    const QTreeWidget *t = item->treeWidget();
    int32_t abs = 0;
    for (int i = 0; i < t->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = t->topLevelItem(i);
        if (top == item)
            return abs;
        ++abs;
        for (int k = 0; k < top->childCount(); ++k, ++abs)
            if (top->child(k) == item)
                return abs;
    }
    return -1;
}

// Walks the rows as they are displayed, skipping collapsed children, but returns the absolute
// index that counts them. At 25 pixels per row, y from 1 to 25 is the first row; if that one is
// collapsed with two children, y = 30 gives 3. No row gives -1.
int32_t TqvPaintTreeview::IndexBeiY(int32_t y) const
{
    const int32_t h = ZeilenHoehe();
    int32_t d = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = topLevelItem(i);
        if (d < y && y <= d + h)
            return AbsoluterIndex(top);
        d += h;
        if (!top->isExpanded())
            continue;
        for (int k = 0; k < top->childCount(); ++k) {
            if (d < y && y <= d + h)
                return AbsoluterIndex(top->child(k));
            d += h;
        }
    }
    return -1;
}

// Looks for the item with this absolute index and makes it current. An index that matches nothing
// leaves the selection alone.
void TqvPaintTreeview::SetAktuell(int32_t absIndex)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        if (AbsoluterIndex(top) == absIndex) {
            setCurrentItem(top);
            viewport()->update();
            return;
        }
        for (int k = 0; k < top->childCount(); ++k)
            if (AbsoluterIndex(top->child(k)) == absIndex) {
                setCurrentItem(top->child(k));
                viewport()->update();
                return;
            }
    }
}

void TqvPaintTreeview::mouseMoveEvent(QMouseEvent *e)
{
    QTreeWidget::mouseMoveEvent(e);
    const int32_t idx = IndexBeiY(int32_t(e->position().y()));
    // Repaints only when another row is reached. Between rows or below the last one the old row
    // stays marked until the mouse leaves the tree.
    if (idx >= 0 && idx != mouseoverindex) {
        mouseoverindex = idx;
        viewport()->update();
    }
}

void TqvPaintTreeview::leaveEvent(QEvent *e)
{
    QTreeWidget::leaveEvent(e);
    mouseoverindex = -1;
    viewport()->update();
}

// --- Browse grid

namespace {

// Replaces Qt's own hover mark: every cell of MouseRow gets it and all others lose it, so the
// whole row lights up together.
class HoverDelegate : public QStyledItemDelegate
{
public:
    explicit HoverDelegate(TqvMouseDBGrid *g) : QStyledItemDelegate(g), m_g(g) {}
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.row() == m_g->MouseRow)
            o->state |= QStyle::State_MouseOver;
        else
            o->state &= ~QStyle::State_MouseOver;
    }

private:
    TqvMouseDBGrid *m_g;
};

} // namespace

TqvMouseDBGrid::TqvMouseDBGrid(QWidget *parent) : TqvMausMelder<QTableView>(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new HoverDelegate(this));
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->installEventFilter(this);
    horizontalHeader()->viewport()->installEventFilter(this);
    // This signal also comes when code changes a width. The press on the header clears the flag,
    // so at the release it tells whether a section was resized since that press.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        m_spalteGezogen = true;
        ColWidthsChanged();
    });
}

int32_t TqvMouseDBGrid::DefaultRowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void TqvMouseDBGrid::setDefaultRowHeight(int32_t h)
{
    verticalHeader()->setDefaultSectionSize(h);
}

// Column 0 supplies only the top and height of the row; the area to repaint spans the full
// viewport width.
void TqvMouseDBGrid::InvalidateRowGrid(int32_t row)
{
    if (!model())
        return;
    const QRect oben = visualRect(model()->index(row, 0));
    viewport()->update(QRect(0, oben.top(), viewport()->width(), oben.height()));
}

void TqvMouseDBGrid::MouseToCell(int32_t x, int32_t y, int32_t &col, int32_t &row) const
{
    const QModelIndex i = indexAt(QPoint(x, y));
    col = i.isValid() ? i.column() : -1;
    row = i.isValid() ? i.row() : -1;
}

// Sets the row height and remembers it, so that ColWidthsChanged and ReSetDefaultRowHeightalt can
// restore it later.
void TqvMouseDBGrid::SetDefaultRowheightalt(int32_t h)
{
    setDefaultRowHeight(h);
    defaultrowheight_ = h;
    m_imLayout = true;
    // Narrowing and widening by one pixel makes the grid lay itself out again and ends at the old
    // size: 300, 299, 300. m_imLayout is true during just these two calls.
    resize(width() - 1, height());
    resize(width() + 1, height());
    m_imLayout = false;
}

void TqvMouseDBGrid::ReSetDefaultRowHeightalt()
{
    if (defaultrowheight_ > 0 && defaultrowheight_ != DefaultRowHeight())
        setDefaultRowHeight(defaultrowheight_);
    m_imLayout = true;
    resize(width() - 1, height());
    resize(width() + 1, height());
    m_imLayout = false;
}

// Brings the remembered row height back after a column was resized, unless none was remembered, no
// model is set or nAnpassungDefaultrowheight blocks it.
void TqvMouseDBGrid::ColWidthsChanged()
{
    if (model() && !nAnpassungDefaultrowheight && defaultrowheight_ > 0 &&
        defaultrowheight_ != DefaultRowHeight())
        setDefaultRowHeight(defaultrowheight_);
}

void TqvMouseDBGrid::mousePressEvent(QMouseEvent *e)
{
    if (OnMouseDown)
        OnMouseDown(e);
    // The platform handling runs without the handler; its failures stay inside the grid.
    auto handler = std::move(OnMouseDown);
    // Moving from the handler does not guarantee that it is empty, so it is cleared explicitly
    // before the base class runs.
    OnMouseDown = nullptr;
    try {
        QTableView::mousePressEvent(e);
    } catch (const std::exception &) {
    }
    OnMouseDown = std::move(handler);
}

void TqvMouseDBGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    verticalScrollBar()->hide();
}

bool TqvMouseDBGrid::eventFilter(QObject *o, QEvent *e)
{
    QHeaderView *kopf = horizontalHeader();
    if (o == kopf->viewport() || o == kopf) {
        if (e->type() == QEvent::MouseButtonPress)
            m_spalteGezogen = false;
        else if (e->type() == QEvent::MouseButtonRelease) {
            auto *m = static_cast<QMouseEvent *>(e);
            // After sizing a column the grid reports a click on the selected column.
            if (m_spalteGezogen && m->button() == Qt::LeftButton && OnCellClick &&
                currentIndex().isValid())
                OnCellClick(currentIndex().column());
            m_spalteGezogen = false;
        }
    }
    return QTableView::eventFilter(o, e);
}

// --- Caption line

TZAKLinie::TZAKLinie(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(width(), 1);
}

void TZAKLinie::setOwnerLeft(QWidget *w)
{
    FOwnerLeft = w;
    Update();
}

void TZAKLinie::setOwnerRight(QWidget *w)
{
    FOwnerRight = w;
    Update();
}

// Places the line from the current geometry of its owners, which must share its parent because
// their coordinates are used directly. It also picks a darker grey on a white parent, where the
// light one would hardly show.
void TZAKLinie::Update()
{
    m_pen = 0xEFEFEF;
    const QWidget *eltern = parentWidget();
    if (eltern &&
        (qobject_cast<const TqvPanel *>(eltern) || qobject_cast<const QGroupBox *>(eltern) ||
         qobject_cast<const QFrame *>(eltern)) &&
        ToGrafik::VonQColor(eltern->palette().color(QPalette::Window)) == clWhite)
        m_pen = 0xC0C0C0;
    QWidget *l = FOwnerLeft, *r = FOwnerRight;
    if (l && r) {
        // With both owners the left one is centred on the right one, and the line runs along the
        // right one's bottom edge, stopping 6 pixels before it. Left at x 10 and 16 high, right at
        // 110,50 and 24 high: the left moves to y 54 and the line is at 10,73 with width 94.
        l->move(l->x(), r->y() + (r->height() - l->height()) / 2);
        setGeometry(l->x(), r->y() + r->height() - 1, r->x() - l->x() - 6, 1);
    } else if (l) {
        // With only a left owner the line keeps its own y and reaches 10 pixels past that owner.
        setGeometry(l->x(), y(), l->width() + 10, 1);
    } else if (r) {
        setGeometry(r->x() - 10, r->y() + r->height() - 1, r->width() + 10, 1);
    } else {
        resize(width(), 1);
    }
    update();
}

void TZAKLinie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToGrafik::ZuQColor(m_pen));
}

// --- Flat arched button

TZAKBtn::TZAKBtn(QWidget *parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

// autoRaise selects the drawing: off means Qt's normal button, on means the flat one here, where
// the bevel is drawn first and the rounded, filled shape covers it.
void TZAKBtn::paintEvent(QPaintEvent *e)
{
    if (!autoRaise()) {
        QToolButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool unten = isDown() || isChecked();
    const bool ueber = underMouse() && isEnabled();
    if (unten || ueber) {
        QStyleOptionButton o;
        o.initFrom(this);
        o.state |= unten ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_FrameButtonBevel, &o, &p, this);
    }
    const QColor stift = isEnabled() ? QColor(Qt::black) : QColor(0xC0, 0xC0, 0xC0);
    p.setBrush(ToGrafik::ZuQColor(zakcolor));
    p.setPen(stift);
    p.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 5, 5);
    p.setPen(stift);
    const QFontMetrics fm(font());
    const QString t = text();
    // drawText expects the baseline, hence the added ascent. With a height of 30, a font height of
    // 16 and an ascent of 13 the baseline is at 7 + 13 = 20.
    p.drawText((width() - fm.horizontalAdvance(t)) / 2, (height() - fm.height()) / 2 + fm.ascent(),
               t);
}

// --- Link label

TJNUrlLabel::TJNUrlLabel(QWidget *parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setzeFarbe(FColStd);
    setzeUnterstrich(true);
    FPopupMenu = new QMenu(this);
    QAction *kopieren = FPopupMenu->addAction(QStringLiteral("&Copy"));
    // Copies the bare address or, if there is none, the visible text, without the prefix that Ziel
    // adds.
    connect(kopieren, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(URL.isEmpty() ? text() : URL); });
}

TJNUrlLabel::~TJNUrlLabel() = default;

void TJNUrlLabel::setzeFarbe(uint32_t c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(c));
    setPalette(pal);
}

void TJNUrlLabel::setzeUnterstrich(bool u)
{
    QFont f = font();
    f.setUnderline(u);
    setFont(f);
}

void TJNUrlLabel::setLabelType(TLabelType t)
{
    FLabelType = t;
    setzeUnterstrich(!FEffect98);
    update();
}

void TJNUrlLabel::setURLColStd(uint32_t c)
{
    if (c == FColStd)
        return;
    FColStd = c;
    setzeFarbe(c);
    update();
}

void TJNUrlLabel::setURLColPre(uint32_t c)
{
    if (c == FColPre)
        return;
    FColPre = c;
    update();
}

void TJNUrlLabel::setAllowDown(bool b)
{
    if (b == FAllowDown)
        return;
    FAllowDown = b;
    update();
}

// With the effect on, the underline appears only under the mouse. Switching it off restores the
// permanent underline, except for hmCUSTOM, whose font is left as it is.
void TJNUrlLabel::setEffect98(bool b)
{
    FEffect98 = b;
    if (b)
        setzeUnterstrich(false);
    else if (FLabelType != hmCUSTOM)
        setzeUnterstrich(true);
    update();
}

void TJNUrlLabel::zeigeUeber(bool ueber)
{
    if (!FEffect98)
        return;
    setzeFarbe(ueber ? FColPre : FColStd);
    if (FLabelType != hmCUSTOM)
        setzeUnterstrich(ueber);
}

void TJNUrlLabel::enterEvent(QEnterEvent *)
{
    zeigeUeber(true);
}

void TJNUrlLabel::leaveEvent(QEvent *)
{
    zeigeUeber(false);
}

void TJNUrlLabel::mousePressEvent(QMouseEvent *e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        // The one-pixel shift is taken back in mouseReleaseEvent, so both must test the same flag
        // and button.
        if (FAllowDown)
            move(x(), y() + 1);
        setzeFarbe(FColPre);
    } else if (e->button() == Qt::RightButton &&
               (FLabelType == hmHTTP || FLabelType == hmMAIL || FLabelType == hmNews)) {
        FPopupMenu->popup(QCursor::pos());
    }
}

void TJNUrlLabel::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    // With the effect on, the colour is left to leaveEvent, since the mouse may still be over the
    // label.
    if (!FEffect98)
        setzeFarbe(FColStd);
    if (e->button() == Qt::LeftButton) {
        if (FAllowDown)
            move(x(), y() - 1);
        // The event position was fixed before the label moved back, so the shift does not affect
        // this test. Letting go outside the label cancels the click.
        if (rect().contains(e->position().toPoint()))
            Click();
    }
}

// Puts the prefix of the label type in front of the address without checking for one, so URL or
// the text must come without it. Mail targets carry the subject part even when MailSubject is
// empty.
QString TJNUrlLabel::Ziel() const
{
    const QString t = URL.isEmpty() ? text() : URL;
    switch (FLabelType) {
    case hmHTTP:
        return QStringLiteral("http://") + t;
    case hmMAIL:
        return QStringLiteral("mailto:") + t + QStringLiteral("?subject=") + MailSubject;
    case hmFTP:
        return QStringLiteral("ftp://") + t;
    case hmNews:
        return QStringLiteral("news://") + t;
    case hmCUSTOM:
        return t;
    }
    return t;
}

void TJNUrlLabel::Click()
{
    if (OnClick)
        OnClick(this);
    // The target is worked out after the handler has run, so a handler can still change the
    // address that is opened.
    OpenObject(Ziel());
}

void TJNUrlLabel::OpenObject(const QString &ziel)
{
    // Web and mail addresses go to the desktop; nothing else is started from a label.
    const bool ok = qdplatform::shell::openUrl(QUrl(ziel));
    // Only a web label reports a failed start; the other types fail without a message.
    if (!ok && FLabelType == hmHTTP)
        oMessages().qvFehler(QStringLiteral("Sorry your browser could not be found"));
}
