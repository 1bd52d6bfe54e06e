#pragma once
// The base of the elements kept as an upright box (left, top, width, height):
// the cross, the coil, the straight line, the text on an ellipse, the ellipse and the help line.
// An edge moves alone, the opposite edge staying put; the box never shrinks below
// kMinAusdehnung.
#include "label/elements/QvShape.h"

#include <algorithm>

namespace qdlabel {

// The four corners in millimetres of an element that can be turned by any angle (the
// rectangle and the text), and the upright box around them.
struct TQvEckpunkte
{
    double qvrP1x = 0, qvrP1y = 0;
    double qvrP2x = 0, qvrP2y = 0;
    double qvrP3x = 0, qvrP3y = 0;
    double qvrP4x = 0, qvrP4y = 0;

    double MinX() const { return std::min({qvrP1x, qvrP2x, qvrP3x, qvrP4x}); }
    double MinY() const { return std::min({qvrP1y, qvrP2y, qvrP3y, qvrP4y}); }
    double MaxX() const { return std::max({qvrP1x, qvrP2x, qvrP3x, qvrP4x}); }
    double MaxY() const { return std::max({qvrP1y, qvrP2y, qvrP3y, qvrP4y}); }
};

class TQvKastenShape : public TQvShape
{
public:
    Length GetLinks() const override { return qvLeft; }
    Length GetOben() const override { return qvTop; }
    Length GetRechts() const override { return qvLeft + qvWidth; }
    Length GetUnten() const override { return qvTop + qvHeight; }
    void SetLinks(Length v) override;
    void SetOben(Length v) override;
    void SetRechts(Length v) override;
    void SetUnten(Length v) override;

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
};

} // namespace qdlabel
