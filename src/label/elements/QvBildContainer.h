#pragma once
// A container that shows a design at fixed resolutions with its origin at the top-left
// corner: screen pixels at bildDpi, printer pixels at druckDpi, elements print onto the
// painter (page picture, PDF or printer) that the caller opens and hands them.
#include "label/elements/QvShape.h"

namespace qdlabel {

class TQvBildContainer : public TQvContainer
{
public:
    TQvBildContainer(double bildDpi, double druckDpi) : bildDpi_(bildDpi), druckDpi_(druckDpi) {}

    TQvContainerArt ContainerArt() const override { return TQvContainerArt::Anzeige; }
    int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) override;
    Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;

private:
    double bildDpi_;
    double druckDpi_;
};

} // namespace qdlabel
