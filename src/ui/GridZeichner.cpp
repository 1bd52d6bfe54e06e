/*
 * Paints the rows, cells and headers of the database grids in the colours of the current layout.
 * The row delegate works out the state of a row, fills it, adds gradient and lines, runs an
 * optional hook and writes the text last, cut into fields in the short layouts. ZeichneDBGridRow
 * does the same for a single cell but leaves the text to its caller, to whom it returns the font
 * colour. The header paints its sections through one routine that can also be called alone, and
 * the group field delegate hands its items on to the layout.
 */
#include "ui/GridZeichner.h"

#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/UiIntern.h"
#include "ui/Winskal.h"

#include <QAbstractItemView>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

using namespace qdui::intern;

TqvGridZeilenDelegate::TqvGridZeilenDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

namespace {

bool zeileLeer(const QModelIndex &index)
{
    // Reads the display text of each column in the row and stops at the first one with content. A
    // cell holding only spaces counts as content.
    const QAbstractItemModel *m = index.model();
    for (int c = 0; c < m->columnCount(index.parent()); ++c)
        if (!m->index(index.row(), c, index.parent()).data().toString().isEmpty())
            return false;
    return true;
}

bool nurZahl(const QString &s)
{
    // Only digits, commas and points pass: "1.234,56" counts as a number, "-5" does not and stays
    // left-aligned. An empty text passes too.
    for (QChar c : s)
        if (!c.isDigit() && c != u',' && c != u'.')
            return false;
    return true;
}

bool kurzOderIcons(enumbrLayoutInhalt l)
{
    return l == ebrLayoutKurz || l == ebrLayoutIcons;
}

// A one-pixel line along a row or a column of pixels in the colour c. On an unturned, unscaled
// painter without smoothing this fills the same pixels as the pen's line, without the line
// drawer's set-up for every cell; otherwise the pen draws it. The pen is left as it was.
void pixelLinie(QPainter &p, const QPoint &a, const QPoint &b, const QColor &c)
{
    if (p.transform().type() > QTransform::TxTranslate ||
        p.testRenderHint(QPainter::Antialiasing) || (a.x() != b.x() && a.y() != b.y())) {
        const QPen alt = p.pen();
        p.setPen(c);
        p.drawLine(a, b);
        p.setPen(alt);
        return;
    }
    // The ends may come in either order, and a QRect built from two points includes both: (3, 5)
    // to (3, 9) fills one column of five pixels.
    p.fillRect(QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))),
               c);
}

} // namespace

// Splits a text such as "Name[10]Ort[5]Rest", where the number in brackets is the width of the
// field before it in characters. At 7 pixels per character, starting from x = 0, "Name" gets 0 to
// 70, "Ort" 71 to 106, and "Rest" starts at 107.
QList<TqvGridZeilenDelegate::Segment>
TqvGridZeilenDelegate::Segmente(const QString &text, int32_t x, int32_t ende,
                                const std::function<int32_t(int32_t)> &breite)
{
    QList<Segment> segmente;
    QString rest = text;
    int32_t letztesEnde = ende;
    while (rest.contains(u']')) {
        const QString teil = rest.left(rest.indexOf(u']'));
        // Something that is not a number gives 0, and a negative one is raised to 0; both leave
        // the field undrawn.
        const int32_t n = std::max(0, teil.mid(teil.indexOf(u'[') + 1).trimmed().toInt());
        const int32_t klammer = rest.indexOf(u'[');
        Segment s;
        s.text = klammer < 0 ? QString() : rest.left(klammer);
        s.links = x;
        s.rechts = x + breite(n);
        s.zeichnen = n != 0;
        segmente.append(s);
        letztesEnde = s.rechts;
        rest = rest.mid(rest.indexOf(u']') + 1);
        x = s.rechts + 1;
    }
    Segment s;
    s.text = rest;
    s.links = x;
    // Without brackets this is the given end. Otherwise it is the right edge of the last field,
    // which right-aligned text ends at.
    s.rechts = letztesEnde;
    segmente.append(s);
    return segmente;
}

// Keeps the last gradient and builds it anew only when a colour or the height changes, since
// neighbouring cells mostly ask for the same one. The returned reference shows other contents
// after a call with different values.
const QImage &TqvGridZeilenDelegate::verlauf(uint32_t von, uint32_t bis, int32_t hoehe) const
{
    hoehe = std::max(1, hoehe);
    if (m_verlauf.isNull() || m_von != von || m_bis != bis || m_verlauf.height() != hoehe) {
        // The colour changes only from top to bottom, so two columns are enough; paint stretches
        // them over the cell's width.
        m_verlauf = QImage(2, hoehe, QImage::Format_RGB32);
        QPainter p(&m_verlauf);
        // From the first pixel row's centre to the last one's.
        QLinearGradient g(0, 0.5, 0, hoehe - 0.5);
        g.setColorAt(0, q(von));
        g.setColorAt(1, q(bis));
        p.fillRect(m_verlauf.rect(), g);
        m_von = von;
        m_bis = bis;
        ++m_aufbauten;
    }
    return m_verlauf;
}

void TqvGridZeilenDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const ToLayoutBasis &l = oLayoutBasis();
    const bool nacht = l.Nacht(), kontrast = l.Kontrast();
    const uint32_t H = HGColorEingFensterHell_gc;
    const int32_t arow = index.row() + ErsteZeile;
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The callback, when set, decides alone. Otherwise the current row of the view counts, and
    // without an item view no row is current.
    const bool current = istAktuell ? istAktuell(index)
                                    : view && view->currentIndex().isValid() &&
                                          view->currentIndex().row() == index.row();
    const bool mouseover = option.state.testFlag(QStyle::State_MouseOver);
    const bool markiert =
        index.data(MarkiertRolle).toInt() == 1 || option.state.testFlag(QStyle::State_Selected);
    const bool leer = zeileLeer(index);
    // An empty row under the mouse keeps the normal fill.
    const bool normal = !current && !markiert && (!mouseover || leer);

    const uint32_t rc = l.HighlightFarbe(current, mouseover, markiert, leer);
    uint32_t pinsel = l.UseThemes() ? rc : ToGrafik::GetColorProzent_gc(rc, -10);
    // rc stays the highlight colour even here; the text colour further down is derived from it and
    // not from pinsel.
    if (normal)
        pinsel = l.NormaleZeilenFarbe(arow, true);

    const QRect r = option.rect;
    painter->save();
    painter->fillRect(r, q(pinsel));
    // Highlighted rows get the gradient, empty ones only when arow is 1.
    if (!normal && (!leer || arow == 1)) {
        const uint32_t start = nacht      ? ToGrafik::GetColorProzent_gc(rc, 5)
                               : kontrast ? rc
                                          : ToGrafik::GetColorProzent_gc(rc, 50);
        // The first and the last pixel row stay free and show the plain fill.
        const QRect ziel(r.left(), r.top() + 1, r.width(), r.height() - 2);
        painter->drawImage(ziel, verlauf(start, rc, r.height() - 3));
    }
    painter->setPen(q(nacht ? ToGrafik::GetColorProzent_gc(pinsel, 20) : H));
    painter->drawLine(r.topLeft(), r.bottomLeft());
    if (!current && !markiert && !mouseover) {
        painter->setPen(q(nacht ? ToGrafik::GetColorProzent_gc(pinsel, 20)
                                : ToGrafik::GetColorProzent_gc(H, 40)));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }

    // The hook paints over background and lines but under the text. Its own save and restore keep
    // its painter settings away from the text.
    if (internselect_ZeichneImg) {
        painter->save();
        internselect_ZeichneImg(*painter, r);
        painter->restore();
    }

    const QString text = index.data().toString();
    if (!text.trimmed().isEmpty()) {
        painter->setPen(q(l.TextFarbe(rc, current, mouseover, markiert)));
        painter->setFont(option.font);
        // Two pixels at the right edge stay free of text. The clip holds until the final restore
        // and also stops fields drawn with TextDontClip.
        const QRect clip(QPoint(r.left(), r.top()), QPoint(r.right() - 2, r.bottom()));
        painter->setClipRect(clip);
        const bool rechts = mitrechtsbuendig && nurZahl(text);
        const int ausrichtung = (rechts ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        if (kurzOderIcons(brLayout)) {
            // Field widths are measured in the digit 8 of the cell's own font, so they grow with
            // the font.
            const QFontMetrics fm(option.font);
            // No field is wider than a few hundred characters.
            auto breite = [&fm](int32_t n) {
                return n > 0 ? fm.horizontalAdvance(QString(std::min(n, 500), u'8')) : 0;
            };
            for (const Segment &s : Segmente(text, r.left(), r.right(), breite)) {
                if (!s.zeichnen || s.text.isEmpty())
                    continue;
                // Right-aligned text ends 2 pixels before its field's right edge and may reach
                // back to the cell's left edge. Left-aligned text starts 2 pixels inside its field
                // and may run on to the cell's end.
                const QRect t =
                    rechts ? QRect(QPoint(r.left(), r.top() + 2), QPoint(s.rechts - 2, r.bottom()))
                           : QRect(QPoint(s.links + 2, r.top() + 2), r.bottomRight());
                painter->drawText(t, ausrichtung | Qt::TextDontClip, s.text);
            }
        } else {
            const QRect t(QPoint(r.left() + TextRandLinks, r.top() + 2),
                          QPoint(r.right() - TextRandRechts, r.bottom()));
            painter->drawText(t, ausrichtung, text);
        }
    }
    painter->restore();
}

// Draws the background, lines and overlay of one cell and returns the font colour that goes with
// them. The background colour comes from GetColorsGridRowDB, and the frame and line shades depend
// on the colour scheme.
uint32_t
ToLayoutBasis::ZeichneDBGridRow(QPainter &p, const QRect &Rect, bool current, bool mouseover,
                                bool markiert, int32_t RowNr, bool LE, bool LEGridmuster,
                                uint32_t LEColor, uint32_t LEColor2, uint32_t LEGridColor,
                                const std::function<void(QPainter &, const QRect &)> &overlay) const
{
    const int32_t schema = Farbschema();
    const uint32_t H = HGColorEingFensterHell_gc;
    const bool normal = !current && !markiert && !mouseover;
    const GridZeilenFarben z = GetColorsGridRowDB(current, mouseover, markiert, RowNr, LE,
                                                  LEGridmuster, LEColor, LEColor2, LEGridColor);
    const uint32_t pinsel = z.rectbrushcolor;
    const QRect &r = Rect;
    // Only pen and brush change here; they are put back without saving the whole state, which
    // would cost more than the cell itself.
    const QPen altStift = p.pen();
    const QBrush altPinsel = p.brush();
    if (!normal) {
        const uint32_t rand =
            schema == eFarbschemaNachtVX5   ? ToGrafik::GetColorProzent_gc(pinsel, 60)
            : schema == eFarbschemaNachtVX7 ? ToGrafik::GetColorProzent_gc(pinsel, 20)
                                            : ToGrafik::GetColorProzent_gc(H, -5);
        p.setPen(q(rand));
        p.setBrush(q(pinsel));
        // The outline adds one pixel to the rectangle, so the reduced size puts it exactly on the
        // cell's outer pixels.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        // The left pixel column is left out because the line below paints it; the fill also
        // reaches one pixel row beneath the cell.
        p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 1, r.height() + 1), q(pinsel));
    }
    const uint32_t links = schema == eFarbschemaNachtVX5 ? ToGrafik::GetColorProzent_gc(pinsel, 20)
                           : schema == eFarbschemaNachtVX7
                               ? ToGrafik::GetColorProzent_gc(pinsel, 60)
                               : H;
    // This has to follow the fill, as it replaces the left side of the frame on highlighted cells.
    pixelLinie(p, r.topLeft(), r.bottomLeft(), q(links));
    if (normal)
        pixelLinie(p, r.bottomLeft(), r.bottomRight(),
                   q(istNacht(schema) ? ToGrafik::GetColorProzent_gc(pinsel, 10)
                                      : ToGrafik::GetColorProzent_gc(H, 40)));
    // An overlay may change more than pen and brush, so here the whole painter state is saved.
    if (overlay) {
        p.save();
        overlay(p, r);
        p.restore();
    }
    p.setPen(altStift);
    p.setBrush(altPinsel);
    return z.fontcolor;
}

TqvGridHeader::TqvGridHeader(Qt::Orientation o, QWidget *parent) : QHeaderView(o, parent) {}

QSize TqvGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // A height of 24 times FScale is rounded and then converted to screen pixels; a factor of 1.25
    // hands over 30. Vertical headers keep Qt's size.
    if (HoeheAuto && orientation() == Qt::Horizontal)
        s.setHeight(oWinskal().Wert2Screenalt2(
            true, static_cast<int32_t>(std::nearbyint(24 * FScale)), nullptr));
    return s;
}

void TqvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const bool down = isSortIndicatorShown() && sortIndicatorSection() == logicalIndex;
    QString text =
        model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // In the short layouts the sections up to and including FixedCols keep their titles; with
    // FixedCols = 1 these are sections 0 and 1.
    if (kurzOderIcons(brLayout) && logicalIndex > FixedCols)
        text.clear();
    ZeichneKopfZelle(painter, rect, text, down);
}

void TqvGridHeader::ZeichneKopfZelle(QPainter *painter, const QRect &rect, const QString &text,
                                     bool down)
{
    const ToLayoutBasis &l = oLayoutBasis();
    const uint32_t hc = l.HeaderFarbe();
    auto p = [&](float prozent) { return q(ToGrafik::GetColorProzent_gc(hc, prozent)); };
    const QRect r = rect;
    painter->save();
    painter->fillRect(r.adjusted(1, 0, 0, 1), p(50));
    // With themes on, the flat fill above is the whole background.
    if (!l.UseThemes()) {
        auto verlauf = [&](const QRect &g, const QColor &von, const QColor &bis) {
            QLinearGradient v(g.topLeft(), g.bottomLeft());
            v.setColorAt(0, von);
            v.setColorAt(1, bis);
            painter->fillRect(g, v);
        };
        // The lower band is the last 13 pixels.
        const QRect oben(QPoint(r.left() + 1, r.top() + 1), QPoint(r.right() - 1, r.bottom() - 14));
        // With a header from row 0 to row 24 the upper band covers rows 1 to 10 and this one rows
        // 11 to 24.
        const QRect unten(QPoint(r.left() + 1, r.bottom() - 13), QPoint(r.right() - 1, r.bottom()));
        // The sorted column gets the darker shades. In the others the upper band starts at 100
        // percent, which is white whatever the header colour.
        if (down) {
            verlauf(oben, p(60), p(50));
            verlauf(unten, p(20), q(hc));
        } else {
            verlauf(oben, p(100), p(90));
            verlauf(unten, p(70), p(60));
        }
    }
    // Drawn after the bands, because the lower one reaches into this pixel row.
    painter->setPen(p(-10));
    painter->drawLine(QPoint(r.left(), r.bottom()), QPoint(r.right(), r.bottom()));

    uint32_t schrift = l.ColorSwitch_gc(ToGrafik::GetColorSchwarzWeiss_gc(hc),
                                        QStringLiteral("Grid"), QStringLiteral("HeaderText"));
    // ColorToRGB resolves a system colour first, so the comparison sees the colour really painted.
    // Pure black is softened to a very dark grey.
    if (ToGrafik::ColorToRGB(schrift) == clBlack)
        schrift = 0x111111;
    painter->setPen(q(schrift));
    painter->setClipRect(r.adjusted(0, 0, -2, 0));
    painter->drawText(r.adjusted(3, 5, -2, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

// The control is also the QObject parent, so Qt deletes the delegate along with it.
TqvGruppenFeldDelegate::TqvGruppenFeldDelegate(QWidget *control, bool zweite)
    : QStyledItemDelegate(control), m_control(control), m_zweite(zweite)
{
}

void TqvGruppenFeldDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    // The row number serves as the item index. The base class paints nothing here, so the layout
    // routine has to draw the whole item, background included.
    if (m_zweite)
        oLayoutBasis().GruppenFeldOnDrawItem2(m_control, painter, index.row(), option.rect,
                                              option.state);
    else
        oLayoutBasis().GruppenFeldOnDrawItem(m_control, painter, index.row(), option.rect,
                                             option.state);
}
