#pragma once
// The base of the elements kept as an upright box (left, top, width, height):
// the cross, the coil, the straight line, the text on an ellipse, the ellipse and the help line.
// An edge moves alone, the opposite edge staying put; the box never shrinks below
// kMinAusdehnung.
#include "label/elements/QvShape.h"

#include <QPointF>
#include <algorithm>
#include <array>

namespace qdlabel {

// The four corners of an element that can be turned by any angle (the rectangle and the
// text), and the upright box around them.
struct TQvEckpunkte
{
    Length qvrP1x, qvrP1y;
    Length qvrP2x, qvrP2y;
    Length qvrP3x, qvrP3y;
    Length qvrP4x, qvrP4y;

    Length MinX() const { return std::min({qvrP1x, qvrP2x, qvrP3x, qvrP4x}); }
    Length MinY() const { return std::min({qvrP1y, qvrP2y, qvrP3y, qvrP4y}); }
    Length MaxX() const { return std::max({qvrP1x, qvrP2x, qvrP3x, qvrP4x}); }
    Length MaxY() const { return std::max({qvrP1y, qvrP2y, qvrP3y, qvrP4y}); }

    std::array<Length *, 4> Xs() { return {&qvrP1x, &qvrP2x, &qvrP3x, &qvrP4x}; }
    std::array<Length *, 4> Ys() { return {&qvrP1y, &qvrP2y, &qvrP3y, &qvrP4y}; }
    // The corners 1 to 4 in millimetres, for the geometry that turns and measures them.
    std::array<QPointF, 4> EckenMm() const;
    void SetzeEckenMm(const std::array<QPointF, 4> &e);
    // The eight coordinates in their stored order: P1x, P1y, ... P4y.
    std::array<Length *, 8> Koordinaten();
    // The eight coordinates read in their stored order; false at the first one not read.
    bool LadeEckpunkte(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex);
    // An axis-parallel box from left/top to right/bottom.
    void SetzeKasten(Length l, Length o, Length r, Length u);
    // The corners are not an axis-parallel box with P1 at the top left.
    bool Schraeg() const { return qvrP1x != qvrP4x || qvrP2y != qvrP1y; }

    // Moves the leading (left/top) or trailing edge to ziel, the corners stretched toward the
    // opposite edge, which stays put; a move over the opposite edge stops minimum before it. A
    // box of no extent spans minimum from ziel when leerAufspannen.
    void VerschiebeKante(bool horiz, bool vorn, Length ziel, double minimum, bool leerAufspannen);
};

// Turns the corners by winkel about the crossing of the diagonals 1-3 and 2-4 (also when one
// of them is vertical); false, corners unchanged, where the diagonals do not cross.
bool DreheUmDiagonalen(std::array<QPointF, 4> &e, double winkel);

class TQvKastenShape : public TQvShape
{
public:
    Length GetLinks() const override { return qvLeft; }
    Length GetOben() const override { return qvTop; }
    Length GetRechts() const override { return qvLeft + qvWidth; }
    Length GetUnten() const override { return qvTop + qvHeight; }
    void SetzeKante(Kante k, Length v) override;

    Length qvTop;
    Length qvHeight;
    Length qvLeft;
    Length qvWidth;

protected:
    using TQvShape::TQvShape;
    // The base part and the box of sh onto NeuOwner (or sh's container).
    TQvKastenShape(const TQvKastenShape &sh, TQvContainer *NeuOwner);

    // The box in pixels: the position of its top-left corner, its width and height.
    struct TPixKasten
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
    };
    TPixKasten PixelKasten(bool forpaint);
    // The line pen set on canvas and the box's edges for a paint in mode: on the own canvas from
    // (0, 0) with the right edge kept inside the control, else where the box lies.
    struct TKanten
    {
        int32_t l = 0, t = 0, r = 0, b = 0;
    };
    TKanten LinienKasten(TQvCanvas &canvas, uint8_t mode);
};

} // namespace qdlabel
