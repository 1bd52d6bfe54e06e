#pragma once
// A container that shows a design at fixed resolutions with its origin at the top-left
// corner: screen pixels at bildDpi, printer pixels at druckDpi, printing onto a painter
// (page picture, PDF or printer) that the caller opens.
#include "label/elements/QvShape.h"

namespace qdlabel {

class TQvBildContainer : public TQvContainer
{
public:
    TQvBildContainer(double bildDpi, double druckDpi) : bildDpi_(bildDpi), druckDpi_(druckDpi) {}

    TQvContainerArt ContainerArt() const override { return TQvContainerArt::Anzeige; }
    int32_t ikonvmm2Pix(double e, bool horiz, bool forpaint, bool absolut) override;
    double ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;
    QPainter *DruckCanvas() override { return druck_; }
    void setDruckCanvas(QPainter *p) { druck_ = p; }

private:
    double bildDpi_;
    double druckDpi_;
    QPainter *druck_ = nullptr;
};

} // namespace qdlabel
