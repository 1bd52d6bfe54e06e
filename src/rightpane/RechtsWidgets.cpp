/*
 * Supplies the widgets the right pane is assembled from: containers that stack or grid their
 * children, and controls that paint themselves. The painting controls read their fields afresh at
 * each paint, so a changed field shows with the next repaint. Containers take over the widgets
 * handed to them as children, and Qt's parent ownership then deletes them. Grid rows need their
 * columns added before widgets are placed, since the cell is computed from the column count.
 */
#include "rightpane/RechtsWidgets.h"

#include "ui/Grafik.h"
#include "ui/qvRandPanel.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSvgRenderer>

TSplitView::TSplitView(QWidget *parent) : QWidget(parent) {}

void TSplitView::Open()
{
    // The right edge stays fixed while the view grows to the left: closed at x = 700 with an
    // OpenedWidth of 300, it opens at x = 400. The edge must be read before the geometry changes.
    const int rechts = x() + width();
    m_opened = true;
    setGeometry(rechts - OpenedWidth, y(), OpenedWidth, height());
}

void TSplitView::Close()
{
    // Shrinks to width 0 at the right edge, which is where Open starts from again.
    const int rechts = x() + width();
    m_opened = false;
    setGeometry(rechts, y(), 0, height());
}

void TSplitView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToGrafik::ZuQColor(Farbe));
}

void TSplitView::resizeEvent(QResizeEvent *)
{
    // Children follow the height but keep their width, so closing the view cuts them off instead
    // of squeezing them.
    for (QWidget *k : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        k->resize(k->width(), height());
}

TRechtsShape::TRechtsShape(QWidget *parent) : QWidget(parent) {}

void TRechtsShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // An outline one pixel wide is drawn on the right and bottom edge of the rectangle, so it is
    // made one pixel smaller to stay inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (Abgerundet)
        p.setRenderHint(QPainter::Antialiasing);
    p.setPen(PenVisible ? QPen(ToGrafik::ZuQColor(PenColor)) : QPen(Qt::NoPen));
    p.setBrush(BrushSolid ? QBrush(ToGrafik::ZuQColor(BrushColor)) : QBrush(Qt::NoBrush));
    // With no outline, the square shape fills the whole of rect() instead, as no pen covers the
    // last row and column.
    if (Abgerundet)
        p.drawRoundedRect(r, 8, 8);
    else if (PenVisible)
        p.drawRect(r);
    else if (BrushSolid)
        p.fillRect(rect(), ToGrafik::ZuQColor(BrushColor));
}

TRechtsVerlauf::TRechtsVerlauf(QWidget *parent) : QWidget(parent) {}

void TRechtsVerlauf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ToGrafik::ZeichneVerlauf(p, StartFarbe, EndFarbe, 0, 0, width(), height(),
                             TGradStyle::gsVertical, gdDownRight, 1);
}

// --- Controls the pane's builder lays out

TStackPanel::TStackPanel(QWidget *parent, bool horizontal)
    : QWidget(parent), m_horizontal(horizontal)
{
    m_layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

bool TStackPanel::HatControl(QWidget *w) const
{
    return m_layout->indexOf(w) >= 0;
}

void TStackPanel::AddControl(QWidget *w)
{
    // Adding a widget twice changes nothing; it keeps its place in the stack.
    if (!w || HatControl(w))
        return;
    // setParent hides a widget, so one that is already a child is not reparented.
    if (w->parentWidget() != this)
        w->setParent(this);
    m_layout->addWidget(w);
}

TGridZeilePanel::TGridZeilePanel(QWidget *parent) : QWidget(parent)
{
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(0);
}

void TGridZeilePanel::LeereSpalten()
{
    while (QLayoutItem *it = m_grid->takeAt(0))
        delete it; // the widgets stay children of the row
    // QGridLayout keeps the settings of columns no longer used, so old stretches and widths would
    // distort the next, narrower set. This must come before m_spalten is cleared, because its size
    // drives the loop.
    for (int c = 0; c < m_spalten.size(); ++c) {
        m_grid->setColumnStretch(c, 0);
        m_grid->setColumnMinimumWidth(c, 0);
    }
    m_spalten.clear();
    m_zeilen = 0;
    m_belegt = 0;
}

int32_t TGridZeilePanel::AddSpalteProzent(int32_t prozent)
{
    m_spalten.append({false, prozent});
    const int c = int(m_spalten.size()) - 1;
    // At least 1, so a column of 0 percent still takes part in sharing out the width.
    m_grid->setColumnStretch(c, qMax(1, prozent));
    return c;
}

int32_t TGridZeilePanel::AddSpalteAbsolut(int32_t breite)
{
    m_spalten.append({true, breite});
    const int c = int(m_spalten.size()) - 1;
    // No stretch plus a minimum width: spare space goes to the percentage columns.
    m_grid->setColumnStretch(c, 0);
    m_grid->setColumnMinimumWidth(c, breite);
    return c;
}

int32_t TGridZeilePanel::AddZeile()
{
    // Returns the index of the new row, counted from 0.
    return m_zeilen++;
}

void TGridZeilePanel::Platziere(QWidget *w)
{
    const int spalten = qMax(1, int(m_spalten.size()));
    if (w->parentWidget() != this)
        w->setParent(this);
    // Cells fill from left to right, then downwards. With three columns the fifth widget (m_belegt
    // = 4) lands in row 1, column 1, and two rows are then in use. Rows already reserved through
    // AddZeile are not taken back.
    m_grid->addWidget(w, m_belegt / spalten, m_belegt % spalten);
    ++m_belegt;
    m_zeilen = qMax(m_zeilen, m_belegt / spalten + (m_belegt % spalten ? 1 : 0));
}

QWidget *TGridZeilePanel::Zelle(int32_t zeile, int32_t spalte) const
{
    // An empty cell or one outside the grid gives nullptr.
    QLayoutItem *it = m_grid->itemAtPosition(zeile, spalte);
    return it ? it->widget() : nullptr;
}

TKapitelPanel::TKapitelPanel(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

TToggleSwitch::TToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize TToggleSwitch::sizeHint() const
{
    // Reserves room for the wider of the two captions, so switching does not change the size. The
    // gap of 6 counts only if there is text: a SwitchWidth of 40 and a caption of 30 give 76.
    const QFontMetrics fm(font());
    const int text =
        qMax(fm.horizontalAdvance(StateCaptionOff), fm.horizontalAdvance(StateCaptionOn));
    return QSize(SwitchWidth + (text ? 6 + text : 0), qMax(SwitchHeight, fm.height()));
}

void TToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - SwitchHeight) / 2;
    const int links = TextRechts ? 0 : width() - SwitchWidth;
    // The half-pixel offset and the size reduced by one put the thin outline on pixel centres and
    // inside the switch's area.
    const QRectF bahn(links + 0.5, top + 0.5, SwitchWidth - 1, SwitchHeight - 1);
    const qreal r = bahn.height() / 2;
    const QColor an = ToGrafik::ZuQColor(FarbeAn);
    const QColor text = palette().color(QPalette::WindowText);
    if (isChecked()) {
        p.setPen(an);
        p.setBrush(an);
    } else {
        p.setPen(QPen(text, 1));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(bahn, r, r);
    // The knob keeps 4 pixels from the top and from the end it rests at; a SwitchHeight of 20
    // gives a diameter of 12.
    const qreal d = SwitchHeight - 8;
    const qreal x = isChecked() ? bahn.right() - 4 - d : bahn.left() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? QColor(Qt::white) : text);
    p.drawEllipse(QRectF(x, bahn.top() + 4, d, d));
    // Set after the track and knob are drawn, so it affects the caption alone.
    if (!isEnabled())
        p.setOpacity(0.5);
    p.setPen(text);
    const QString s = isChecked() ? StateCaptionOn : StateCaptionOff;
    const QRect t = TextRechts ? QRect(SwitchWidth + 6, 0, width() - SwitchWidth - 6, height())
                               : QRect(0, 0, width() - SwitchWidth - 6, height());
    p.drawText(t, Qt::AlignVCenter | (TextRechts ? Qt::AlignLeft : Qt::AlignRight), s);
}

TVirtualImage::TVirtualImage(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void TVirtualImage::SetImageName(const QString &name)
{
    // The name is kept even if no picture is found for it; the label is then emptied.
    ImageName = name;
    const QPixmap bild = qdui::RechtsBild()(name);
    if (bild.isNull()) {
        clear();
        return;
    }
    // A side set to 0 uses the picture's own size, and the ratio is kept inside that box: a 32 by
    // 32 picture with ImageWidth 16 and no height fits into 16 by 32 and becomes 16 by 16.
    const QSize z(ImageWidth > 0 ? ImageWidth : bild.width(),
                  ImageHeight > 0 ? ImageHeight : bild.height());
    setPixmap(bild.scaled(z, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

TImage::TImage(QWidget *parent) : QLabel(parent) {}

void TImage::SetBild(const QImage &bild)
{
    m_bild = bild;
    // With AutoSize the widget is fixed to the picture's size. A null picture leaves the size as
    // it was, and the repaint then draws nothing.
    if (AutoSize && !bild.isNull())
        setFixedSize(bild.size());
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_bild.isNull())
        return;
    QPainter p(this);
    // Stretch scales up and down, while Proportional alone only shrinks. In a 100 by 100 widget a
    // 200 by 100 picture becomes 100 by 50, and a 50 by 25 one stays as it is. Center then places
    // the first at y = 25.
    QSize z = m_bild.size();
    if (Stretch)
        z = Proportional ? z.scaled(size(), Qt::KeepAspectRatio) : size();
    else if (Proportional && (z.width() > width() || z.height() > height()))
        z = z.scaled(size(), Qt::KeepAspectRatio);
    const QPoint o =
        Center ? QPoint((width() - z.width()) / 2, (height() - z.height()) / 2) : QPoint(0, 0);
    p.drawImage(QRect(o, z), m_bild);
}

TSVGImage::TSVGImage(QWidget *parent) : QWidget(parent) {}

QSize TSVGImage::NatuerlicheGroesse() const
{
    // Empty or unreadable data gives an invalid QSize, which callers can test with isValid.
    if (Daten.isEmpty())
        return QSize();
    QSvgRenderer r(Daten);
    return r.isValid() ? r.defaultSize() : QSize();
}

void TSVGImage::paintEvent(QPaintEvent *)
{
    if (Daten.isEmpty())
        return;
    QSvgRenderer r(Daten);
    if (!r.isValid())
        return;
    QPainter p(this);
    // Fitted with its ratio kept, at the left edge and centred vertically: a square picture in a
    // 40 by 100 widget is drawn 40 by 40 at y = 30.
    const QSize z = r.defaultSize().scaled(size(), Qt::KeepAspectRatio);
    r.render(&p, QRectF(0, (height() - z.height()) / 2.0, z.width(), z.height()));
}

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    m_grid = new QGridLayout(this);
}

void TRadioGroup::SetColumns(int32_t n)
{
    // At least one column, because ordne divides by this number.
    m_columns = qMax(1, n);
    ordne();
}

void TRadioGroup::SetItems(const QStringList &items)
{
    // Deleting a button also takes it out of the layout and its parent. The new buttons start
    // unchecked, so ItemIndex is -1 until one is chosen.
    qDeleteAll(m_knoepfe);
    m_knoepfe.clear();
    for (const QString &s : items) {
        auto *b = new QRadioButton(s, this);
        connect(b, &QRadioButton::clicked, this, &TRadioGroup::geklickt);
        m_knoepfe.append(b);
    }
    ordne();
}

void TRadioGroup::ordne()
{
    for (QRadioButton *b : m_knoepfe)
        m_grid->removeWidget(b);
    // Items run down the columns, as the platform's group does.
    const int n = int(m_knoepfe.size());
    // Rounded up: 5 items in 2 columns need 3 rows, and the item with index 3 starts the second
    // column.
    const int zeilen = (n + m_columns - 1) / m_columns;
    for (int i = 0; i < n; ++i)
        m_grid->addWidget(m_knoepfe[i], zeilen ? i % zeilen : 0, zeilen ? i / zeilen : 0);
}

int32_t TRadioGroup::ItemIndex() const
{
    for (int i = 0; i < m_knoepfe.size(); ++i)
        if (m_knoepfe[i]->isChecked())
            return i;
    return -1;
}

void TRadioGroup::SetItemIndex(int32_t i)
{
    // setChecked does not emit clicked, so a choice made by program does not reach geklickt.
    for (int k = 0; k < m_knoepfe.size(); ++k)
        m_knoepfe[k]->setChecked(k == i);
}

TCategoryPanel::TCategoryPanel(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
}

// Needs a valid list. It becomes a child of the panel and is shown or hidden by the value
// Collapsed has at this moment.
void TCategoryPanel::SetListe(QListWidget *l)
{
    m_liste = l;
    l->setParent(this);
    layout()->addWidget(l);
    l->setVisible(!Collapsed);
}

TCategoryPanelGroup::TCategoryPanelGroup(QWidget *parent) : QWidget(parent)
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

TCategoryPanel *TCategoryPanelGroup::NeuesPanel()
{
    auto *p = new TCategoryPanel(this);
    layout()->addWidget(p);
    return p;
}

QList<TCategoryPanel *> TCategoryPanelGroup::Panels() const
{
    // Read from the child widgets instead of a list of its own, so a deleted panel drops out by
    // itself.
    return findChildren<TCategoryPanel *>(Qt::FindDirectChildrenOnly);
}

TControlList::TControlList(QWidget *parent) : QWidget(parent)
{
    m_vorlage = new QWidget(this);
    m_vorlage->setObjectName(QStringLiteral("Vorlage"));
    auto *l = new QVBoxLayout(m_vorlage);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_vorlage->hide(); // drawn per item, never shown itself
}

void TControlList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToGrafik::ZuQColor(ItemColor));
    m_vorlage->resize(width(), ItemHeight);
    // Stops at the lower edge: with a height of 100 and items of 30, items 0 to 3 are drawn and
    // the last is cut off.
    for (int32_t i = 0; i < ItemCount && i * ItemHeight < height(); ++i) {
        // The one template serves every item, so this callback must fill it for item i before it
        // is rendered. DrawChildren leaves out the template's own background, and ItemColor shows
        // through.
        if (OnBeforeDrawItem)
            OnBeforeDrawItem(i);
        m_vorlage->render(&p, QPoint(0, i * ItemHeight), QRegion(), QWidget::DrawChildren);
    }
}

void TControlList::mouseReleaseEvent(QMouseEvent *e)
{
    // The reverse of the painting: y = 65 with items of 30 gives item 2. A height of 0 gives -1
    // instead of a division by zero.
    const int32_t i = ItemHeight > 0 ? int32_t(e->position().y()) / ItemHeight : -1;
    if (e->button() == Qt::LeftButton && i >= 0 && i < ItemCount && OnItemClick) {
        // Set before the callback, so a handler can already read the index from the property.
        setProperty("ItemIndex", i);
        OnItemClick(i);
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

QString panelText(const QWidget *w)
{
    // A "Caption" property takes precedence even when it is empty; the field of TqvRandPanel is
    // used only if the property was never set.
    const QVariant v = w->property("Caption");
    if (v.isValid())
        return v.toString();
    if (auto *p = qobject_cast<const TqvRandPanel *>(w))
        return p->Caption;
    return QString();
}
