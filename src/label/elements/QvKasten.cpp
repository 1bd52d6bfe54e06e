#include "label/elements/QvKasten.h"

namespace qdlabel {

TQvKastenShape::TQvKastenShape(const TQvKastenShape &sh, TQvContainer *NeuOwner)
    : TQvShape(sh, NeuOwner), qvTop(sh.qvTop), qvHeight(sh.qvHeight), qvLeft(sh.qvLeft),
      qvWidth(sh.qvWidth)
{
}

void TQvKastenShape::SetLinks(Length v)
{
    setzeAnfangskante(qvLeft, qvWidth, v);
    SetLeftWidth();
}

void TQvKastenShape::SetOben(Length v)
{
    setzeAnfangskante(qvTop, qvHeight, v);
    SetTopHeight();
}

void TQvKastenShape::SetRechts(Length v)
{
    setzeEndkante(qvLeft, qvWidth, v);
    SetLeftWidth();
}

void TQvKastenShape::SetUnten(Length v)
{
    setzeEndkante(qvTop, qvHeight, v);
    SetTopHeight();
}

TQvKastenShape::TPixKasten TQvKastenShape::PixelKasten(bool forpaint)
{
    return {Konvmm2Pix(qvLeft, true, forpaint, false), Konvmm2Pix(qvTop, false, forpaint, false),
            Konvmm2Pix(qvWidth, true, forpaint, true), Konvmm2Pix(qvHeight, false, forpaint, true)};
}

} // namespace qdlabel
