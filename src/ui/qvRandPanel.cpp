/*
 * Draws a framed panel with bevels and caption, gives it a drop shadow and slides it open beside a
 * dock control. The shadow is two sibling strips, each showing a darkened grab of what the parent
 * displays at that place, so they must be placed anew whenever the panel moves, resizes or is
 * shown. AnimOpen computes the final bounds and animates the geometry towards them; AnimClose runs
 * the slide back with the direction stored by AnimOpen. Strips are not re-placed while a slide
 * runs, and the end of an opening slide catches up on that.
 */
#include "ui/qvRandPanel.h"

#include "ui/Grafik.h"
#include "ui/Winskal.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qdui {

AnimPlatz BerechneAnimPlatz(enumAnimRichtung richtung, enumAnimRichtung ausdehnung,
                            const QRect &panel, const QRect &dock, const QSize &eltern)
{
    int32_t left = panel.x();
    int32_t top = panel.y();
    int32_t w = panel.width();
    int32_t h = panel.height();
    const int32_t pw = eltern.width();
    const int32_t ph = eltern.height();

    // Room is judged from the panel's current position, not from the dock. A direction is turned
    // at most once, and the opposite side is not tested again except when opening downwards.
    switch (richtung) {
    case eAnimRichtungNachLinks:
        if (left - w < 0)
            richtung = eAnimRichtungNachRechts;
        break;
    case eAnimRichtungNachOben:
        if (top - h < 0)
            richtung = eAnimRichtungNachUnten;
        break;
    case eAnimRichtungNachRechts:
        if (left + w > pw)
            richtung = eAnimRichtungNachLinks;
        break;
    case eAnimRichtungNachUnten:
        if (top + h > ph) {
            if (top - h > 0)
                richtung = eAnimRichtungNachOben;
            else // cut at the parent's bottom, but never to nothing
                h = std::max(ph - top - 50, std::min(h, kAnimMindestHoehe));
        }
        break;
    }

    const int32_t dw = dock.width();
    const int32_t dh = dock.height();
    // Turns a point relative to the dock into parent coordinates; P(dw, dh) lies just past its
    // last column and row.
    auto P = [&](int32_t x, int32_t y) { return dock.topLeft() + QPoint(x, y); };
    const bool links = ausdehnung == eAnimRichtungNachLinks;
    const bool rechts = ausdehnung == eAnimRichtungNachRechts;
    const bool oben = ausdehnung == eAnimRichtungNachOben;
    const bool unten = ausdehnung == eAnimRichtungNachUnten;
    // The second direction picks the dock corner to align with: opening left and extending down
    // puts the tops level. If both directions lie on the same axis, the panel keeps its current
    // position. To the left, above and below, one pixel stays free between dock and panel.
    switch (richtung) {
    case eAnimRichtungNachLinks:
        if (oben) {
            left = P(0, dh).x() - w - 1;
            top = P(0, dh).y() - h;
        } else if (unten) {
            left = P(0, 0).x() - w - 1;
            top = P(0, 0).y();
        }
        break;
    case eAnimRichtungNachRechts:
        if (oben) {
            left = P(dw, dh).x();
            top = P(dw, dh).y() - h;
        } else if (unten) {
            left = P(dw, 0).x();
            top = P(dw, 0).y();
        }
        break;
    case eAnimRichtungNachOben:
        if (links) {
            left = P(dw, 0).x() - w;
            top = P(dw, 0).y() - h - 1;
        } else if (rechts) {
            left = P(0, 0).x();
            top = P(0, 0).y() - h - 1;
        }
        break;
    case eAnimRichtungNachUnten:
        if (links) {
            left = P(dw, dh).x() - w;
            top = P(dw, dh).y() + 1;
        } else if (rechts) {
            left = P(0, dh).x();
            top = P(0, dh).y() + 1;
        }
        break;
    }
    // First align with the dock's right edge, then stop at the parent's left edge, and only then
    // cut the width. In a parent 400 wide, a panel of 200 at a dock from 350 to 390 moves from 350
    // to 190 and keeps its width.
    if (richtung == eAnimRichtungNachOben || richtung == eAnimRichtungNachUnten) {
        if (left + w > pw)
            left = P(dw, dh).x() - w;
        if (left < 0)
            left = 0;
        if (left + w > pw)
            w = pw - left;
    }
    return {richtung, QRect(left, top, w, h)};
}

bool SchattenFade(TControlSide seite, int32_t w, int32_t h, int32_t i, int32_t j, int32_t &g)
{
    if (i < 0 || i >= h || j < 0 || j >= w)
        return false;
    // The right strip starts as a triangle at the top and is full width from row w - 1 on. With w
    // = 4, rows from 4 down run from g = -58 beside the panel to -13 at the outer column.
    if (seite == csRight) {
        if (j > i)
            return false;
        g = i <= w ? 15 * j + 10 * (w - i) - 58 : 15 * j - 58;
        return true;
    }
    // The bottom strip loses one pixel at each end per row, which slants both ends.
    if (j < i || j > w - 1 - i)
        return false;
    if (j <= h)
        g = 15 * i + 10 * (h - j) - 58;
    else if (j < w - h)
        g = 15 * i - 58;
    else
        g = -58 - 15 * ((h - i) + (w - j - 8));
    return true;
}

int32_t Luminanz240(uint32_t rgb)
{
    const int32_t r = rgb & 0xFF, gr = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    const int32_t mx = std::max({r, gr, b}), mn = std::min({r, gr, b});
    // Half the sum of the largest and smallest channel, scaled and rounded; 255 is half the
    // divisor. Grey 61 gives 57 and grey 62 gives 58, so with kSchattenMinLum grey 62 is the
    // darkest one that still gets shaded.
    return ((mx + mn) * 240 + 255) / (2 * 255);
}

void SchattenAbdunkeln(QImage &bild, TControlSide seite)
{
    // The loop below reads the scan lines as QRgb, which needs 32 bits per pixel.
    if (bild.format() != QImage::Format_RGB32)
        bild = bild.convertToFormat(QImage::Format_RGB32);
    const int32_t w = bild.width(), h = bild.height();
    for (int32_t i = 0; i < h; ++i) {
        auto *zeile = reinterpret_cast<QRgb *>(bild.scanLine(i));
        for (int32_t j = 0; j < w; ++j) {
            int32_t g = 0;
            if (!SchattenFade(seite, w, h, i, j, g))
                continue;
            const QRgb px = zeile[j];
            const uint32_t rgb = ToGrafik::RGB(qRed(px), qGreen(px), qBlue(px));
            if (Luminanz240(rgb) < kSchattenMinLum)
                continue;
            // The sign of g is dropped: -58 gives a mix factor of about 0.39, -13 about 0.09.
            // ToGrafik colours hold red in the low byte, hence the repacking into QRgb.
            const uint32_t neu = ToGrafik::Mixcolor_gc(rgb, clBlack, float(std::abs(g)) / 150.0f);
            zeile[j] = qRgb(int(neu & 0xFF), int((neu >> 8) & 0xFF), int((neu >> 16) & 0xFF));
        }
    }
}

} // namespace qdui

TqvShadowWindow::TqvShadowWindow(QWidget *parent, TControlSide seite)
    : QWidget(parent), m_seite(seite)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TqvShadowWindow::SetControl(QWidget *c)
{
    m_control = c;
    // Hidden first so that the grab in Erfassen does not contain the strip's own old shadow. It
    // also stays hidden if one of the returns below is taken.
    hide();
    if (!c || !parentWidget())
        return;
    const QRect g = c->geometry();
    const int32_t s = qdui::kSchattenBreite;
    if (m_seite == csRight) {
        if (g.height() <= s)
            return;
        // The strips meet without overlapping: a panel of 100 x 50 at (10, 10) gets the right
        // strip at (110, 14) with 4 x 46 and the bottom one at (14, 60) with 100 x 4. The geometry
        // must be set before Erfassen, which grabs exactly that area.
        setGeometry(g.x() + g.width(), g.y() + s, s, g.height() - s);
    } else {
        if (g.width() <= s)
            return;
        setGeometry(g.x() + s, g.y() + g.height(), g.width(), s);
    }
    Erfassen();
    raise();
    show();
}

void TqvShadowWindow::Erfassen()
{
    // What the parent shows there, taken while this strip is hidden.
    QImage bild = parentWidget()->grab(geometry()).toImage();
    // On a high-DPI screen the grab has more pixels than the widget has units; the fade formulas
    // count in widget units.
    if (bild.size() != size())
        bild = bild.scaled(size());
    qdui::SchattenAbdunkeln(bild, m_seite);
    m_bild = bild;
}

void TqvShadowWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(rect(), m_bild);
}

TqvRandPanel::TqvRandPanel(QWidget *parent) : TqvMousePanel(parent) {}

void TqvRandPanel::SetBorderColor(uint32_t c)
{
    if (c == m_borderColor)
        return;
    // The coloured frame replaces the outer bevel.
    setBevel(Bevel::None);
    m_borderColor = c;
    update();
}

void TqvRandPanel::SetShadow(bool on)
{
    if (on == m_shadow)
        return;
    m_shadow = on;
    if (!on)
        HideShadow();
    else if (isVisible())
        ShowShadow();
}

// The strips are created on first need as children of the panel's parent, which is why a panel
// without a parent has none. The QPointers turn null if the parent deletes them.
void TqvRandPanel::ShowShadow()
{
    if (!m_shadow || !parentWidget())
        return;
    if (!m_rShadow)
        m_rShadow = new TqvShadowWindow(parentWidget(), csRight);
    if (!m_bShadow)
        m_bShadow = new TqvShadowWindow(parentWidget(), csBottom);
    m_rShadow->SetControl(this);
    m_bShadow->SetControl(this);
}

void TqvRandPanel::HideShadow()
{
    if (m_rShadow)
        m_rShadow->hide();
    if (m_bShadow)
        m_bShadow->hide();
}

void TqvRandPanel::SchattenNachfuehren()
{
    // Each step of a slide changes the geometry, and grabbing the parent every time would be
    // wasted work; AnimOpen calls this again when its slide has finished.
    if (m_shadow && isVisible() && (!m_anim || m_anim->state() != QAbstractAnimation::Running))
        ShowShadow();
}

void TqvRandPanel::showEvent(QShowEvent *e)
{
    TqvMousePanel::showEvent(e);
    SchattenNachfuehren();
}

void TqvRandPanel::hideEvent(QHideEvent *e)
{
    // The strips are siblings, so they would stay on screen if the panel alone were hidden.
    HideShadow();
    TqvMousePanel::hideEvent(e);
}

void TqvRandPanel::moveEvent(QMoveEvent *e)
{
    TqvMousePanel::moveEvent(e);
    SchattenNachfuehren();
}

void TqvRandPanel::resizeEvent(QResizeEvent *e)
{
    TqvMousePanel::resizeEvent(e);
    SchattenNachfuehren();
}

void TqvRandPanel::paintEvent(QPaintEvent *)
{
    {
        QPainter p(this);
        // This painter must be gone before RahmenMalen opens its own on the same widget.
        PanelMalen(p);
    }
    RahmenMalen();
}

namespace {

// A frame of the given width: top and left edges in oben, bottom and right ones in unten;
// r shrinks by the width.
void frame3D(QPainter &p, QRect &r, const QColor &oben, const QColor &unten, int32_t breite)
{
    // Stops early once nothing is left of r, so a width larger than the panel does no harm.
    for (int32_t k = 0; k < breite && r.width() > 0 && r.height() > 0; ++k) {
        const int32_t l = r.left(), t = r.top(), w = r.width(), h = r.height();
        p.fillRect(l, t, w, 1, oben);
        p.fillRect(l, t, 1, h, oben);
        // The shaded edges own the top-right and bottom-left corners.
        p.fillRect(l, t + h - 1, w, 1, unten);
        p.fillRect(l + w - 1, t, 1, h, unten);
        r.adjust(1, 1, -1, -1);
    }
}

// The panel shut towards the edge it opens from: no width or no height left.
QRect zugeklappt(const QRect &voll, enumAnimRichtung richtung)
{
    switch (richtung) {
    case eAnimRichtungNachLinks:
        // right() is the last column, so + 1 gives the true edge. For x = 10 and width 100 the
        // slide starts at x = 110 with width 0 and the right edge stays put.
        return QRect(voll.right() + 1, voll.y(), 0, voll.height());
    case eAnimRichtungNachOben:
        return QRect(voll.x(), voll.bottom() + 1, voll.width(), 0);
    case eAnimRichtungNachRechts:
        return QRect(voll.x(), voll.y(), 0, voll.height());
    case eAnimRichtungNachUnten:
        return QRect(voll.x(), voll.y(), voll.width(), 0);
    }
    return voll;
}

// Puts a new animation of w's geometry from von to nach in place of the running one.
void neueAnimation(QPropertyAnimation *&anim, QWidget *w, int ms, const QRect &von,
                   const QRect &nach)
{
    // Stopping before the end does not emit finished, and deleting drops the handler as well, so
    // an interrupted close no longer hides the panel.
    if (anim)
        anim->stop();
    delete anim;
    anim = new QPropertyAnimation(w, "geometry", w);
    anim->setDuration(ms);
    anim->setStartValue(von);
    anim->setEndValue(nach);
}

} // namespace

// Works from the outside in, with r shrinking at each stage. With an outer and an inner bevel of
// width 1 and BorderWidth 3, the fill starts 5 pixels in. Without a valid colour the middle frame
// is only skipped over, leaving the background visible.
void TqvRandPanel::PanelMalen(QPainter &p)
{
    QRect r = rect();
    const QColor farbe = this->farbe();
    auto kanten = [&](Bevel b, int32_t breite) {
        const bool gesenkt = b == Bevel::Lowered;
        frame3D(p, r, gesenkt ? schattenFarbe() : lichtFarbe(),
                gesenkt ? lichtFarbe() : schattenFarbe(), breite);
    };
    if (bevel() != Bevel::None)
        kanten(bevel(), BevelWidth > 0 ? BevelWidth : 1);
    if (farbe.isValid())
        frame3D(p, r, farbe, farbe, BorderWidth);
    else
        r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    if (BevelInner != Bevel::None)
        kanten(BevelInner, BevelWidth);
    if (farbe.isValid() && r.isValid())
        p.fillRect(r, farbe);
    if (!ShowCaption || Caption.isEmpty())
        return;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const int32_t h = p.fontMetrics().height();
    QRect band(r.left(), r.top() + (r.height() - h) / 2, r.width(), h);
    Qt::Alignment a = Alignment & Qt::AlignHorizontal_Mask;
    // In a right-to-left layout right becomes left and everything else but centre becomes right.
    if (layoutDirection() == Qt::RightToLeft && !(a & Qt::AlignHCenter))
        a = a & Qt::AlignRight ? Qt::AlignLeft : Qt::AlignRight;
    p.drawText(band, int(a | Qt::AlignVCenter | Qt::TextExpandTabs), Caption);
}

void TqvRandPanel::ChangeScale_(int32_t M, int32_t D)
{
    ToWinskal::ControlChangeScale(this, M, D);
}

void TqvRandPanel::RahmenMalen()
{
    if (m_borderColor == 0)
        return;
    QPainter p(this);
    p.setPen(ToGrafik::ZuQColor(m_borderColor));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced to keep it inside the panel.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TqvRandPanel::AnimOpen(enumAnimRichtung richtung, QWidget *dockControl,
                            enumAnimRichtung ausdehnung)
{
    QWidget *eltern = parentWidget();
    // Without a parent or dock there is nothing to place the panel against, so it opens at its
    // current bounds without a slide.
    if (!eltern || !dockControl) {
        raise();
        SetShadow(true);
        show();
        return;
    }
    // Mapped through global coordinates because the dock control may have a different parent.
    const QPoint p0 = eltern->mapFromGlobal(dockControl->mapToGlobal(QPoint(0, 0)));
    const QRect dock(p0, dockControl->size());
    const qdui::AnimPlatz platz =
        qdui::BerechneAnimPlatz(richtung, ausdehnung, geometry(), dock, eltern->size());
    // The corrected direction is kept, so AnimClose folds towards the edge the panel really came
    // from.
    m_animRichtung = platz.richtung;
    const QRect ziel = platz.geometrie;
    const QRect start = zugeklappt(ziel, m_animRichtung);
    neueAnimation(m_anim, this, qdui::kAnimOeffnenMs, start, ziel);
    connect(m_anim, &QPropertyAnimation::finished, this, [this] { SchattenNachfuehren(); });
    // Folded before show(), so the panel does not appear at its old size first.
    setGeometry(start);
    raise();
    m_shadow = true;
    show();
    m_anim->start();
}

void TqvRandPanel::AnimClose()
{
    const QRect voll = geometry();
    HideShadow();
    neueAnimation(m_anim, this, qdui::kAnimSchliessenMs, voll, zugeklappt(voll, m_animRichtung));
    connect(m_anim, &QPropertyAnimation::finished, this, [this, voll] {
        // Hidden before the full geometry returns, so it does not flash up. The restoring matters
        // because the next AnimOpen takes the panel's size from geometry().
        hide();
        setGeometry(voll);
    });
    m_anim->start();
}
