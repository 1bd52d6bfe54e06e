/*
 * Does the millimetre geometry of label elements: four free corners that can be loaded, stretched
 * or turned, and an upright box kept as position and extent. Corner edits write through pointers
 * to the stored coordinates, so they take effect in place. Turning works on an array of points,
 * which EckenMm gives out and SetzeEckenMm takes back. The upright box is converted to pixels anew
 * for each request, so no pixel copy can go stale.
 */
#include "label/elements/QvKasten.h"

#include <cmath>

namespace qdlabel {

std::array<QPointF, 4> TQvEckpunkte::EckenMm() const
{
    return {QPointF(qvrP1x.mm(), qvrP1y.mm()), QPointF(qvrP2x.mm(), qvrP2y.mm()),
            QPointF(qvrP3x.mm(), qvrP3y.mm()), QPointF(qvrP4x.mm(), qvrP4y.mm())};
}

void TQvEckpunkte::SetzeEckenMm(const std::array<QPointF, 4> &e)
{
    const auto xs = Xs(), ys = Ys();
    for (size_t i = 0; i < 4; ++i) {
        *xs[i] = Length::fromMm(e[i].x());
        *ys[i] = Length::fromMm(e[i].y());
    }
}

std::array<Length *, 8> TQvEckpunkte::Koordinaten()
{
    return {&qvrP1x, &qvrP1y, &qvrP2x, &qvrP2y, &qvrP3x, &qvrP3y, &qvrP4x, &qvrP4y};
}

bool DreheUmDiagonalen(std::array<QPointF, 4> &e, double winkel)
{
    const double d1x = e[2].x() - e[0].x(), d1y = e[2].y() - e[0].y();
    const double d2x = e[3].x() - e[1].x(), d2y = e[3].y() - e[1].y();
    // The cross product of the diagonals is 0 when they are parallel or one has no length; then
    // there is no single centre to turn about.
    const double nenner = d1x * d2y - d1y * d2x;
    if (nenner == 0 || !std::isfinite(nenner))
        return false;
    // t is how far along diagonal 1-3 the crossing lies. Box (0,0), (4,0), (4,2), (0,2): nenner
    // 16, t = 8 / 16 = 0.5, centre (2,1).
    const double t = ((e[1].x() - e[0].x()) * d2y - (e[1].y() - e[0].y()) * d2x) / nenner;
    const double cx = e[0].x() + t * d1x;
    const double cy = e[0].y() + t * d1y;
    const double c = std::cos(winkel), s = std::sin(winkel);
    for (QPointF &p : e) {
        const double rx = p.x() - cx, ry = p.y() - cy;
        p = QPointF(cx + rx * c - ry * s, cy + rx * s + ry * c);
    }
    return true;
}

bool TQvEckpunkte::LadeEckpunkte(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    // On false, the coordinates before the failing one are already overwritten.
    for (Length *v : Koordinaten())
        if (!LoadLaenge(*v, LBB, AktIndex, MaxIndex))
            return false;
    return true;
}

void TQvEckpunkte::SetzeKasten(Length l, Length o, Length r, Length u)
{
    qvrP1x = qvrP4x = l;
    qvrP2x = qvrP3x = r;
    qvrP1y = qvrP2y = o;
    qvrP3y = qvrP4y = u;
}

void TQvEckpunkte::VerschiebeKante(bool horiz, bool vorn, Length ziel, double minimum,
                                   bool leerAufspannen)
{
    const double L = (horiz ? MinX() : MinY()).mm(), R = (horiz ? MaxX() : MaxY()).mm();
    const double w = R - L, v = ziel.mm();
    // d is the shift of the moved edge. With edges at 10 and 30, a left edge sent to 40 gets d =
    // 20 - minimum instead of 30.
    double d = v - (vorn ? L : R);
    if (vorn && d > 0 && d >= w && w > 0)
        d = w - minimum;
    else if (!vorn && d < 0 && w <= -d && w > 0)
        d = -(w - minimum);
    // A corner moves in proportion to its distance from the fixed edge: moving the left edge from
    // 10 to 14 with the right at 30 takes a corner at 20 to 22.
    if (w > 0) {
        for (Length *x : horiz ? Xs() : Ys()) {
            const double p = x->mm();
            *x = Length::fromMm(p + d * (vorn ? R - p : p - L) / w);
        }
    } else if (leerAufspannen) {
        // Corners 1 and 4 lead across, 1 and 2 down.
        const Length a = Length::fromMm(vorn ? v : v - minimum);
        const Length b = Length::fromMm(vorn ? v + minimum : v);
        if (horiz) {
            qvrP1x = qvrP4x = a;
            qvrP2x = qvrP3x = b;
        } else {
            qvrP1y = qvrP2y = a;
            qvrP3y = qvrP4y = b;
        }
    }
}

TQvKastenShape::TQvKastenShape(const TQvKastenShape &sh, TQvContainer *NeuOwner)
    : TQvShape(sh, NeuOwner), qvTop(sh.qvTop), qvHeight(sh.qvHeight), qvLeft(sh.qvLeft),
      qvWidth(sh.qvWidth)
{
}

void TQvKastenShape::SetzeKante(Kante k, Length v)
{
    const bool w = Waagerecht(k);
    Length &anfang = w ? qvLeft : qvTop;
    Length &ausdehnung = w ? qvWidth : qvHeight;
    if (Vorn(k))
        setzeAnfangskante(anfang, ausdehnung, v);
    else
        setzeEndkante(anfang, ausdehnung, v);
    PasseGrenzenAn(w);
}

TQvKastenShape::TPixKasten TQvKastenShape::PixelKasten(bool forpaint)
{
    return {Konvmm2Pix(qvLeft, true, forpaint, false), Konvmm2Pix(qvTop, false, forpaint, false),
            Konvmm2Pix(qvWidth, true, forpaint, true), Konvmm2Pix(qvHeight, false, forpaint, true)};
}

TQvKastenShape::TKanten TQvKastenShape::LinienKasten(TQvCanvas &canvas, uint8_t mode)
{
    const bool forpaint = mode != kModusDrucker;
    const TPixKasten k = PixelKasten(forpaint);
    SetzeLinienStift(canvas, forpaint, Pen.Style);
    if (mode == kModusBildschirm)
        return {0, 0, std::min(k.w, Width() - 1), k.h};
    return {k.x, k.y, k.x + k.w, k.y + k.h};
}

} // namespace qdlabel
