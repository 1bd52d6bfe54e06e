#pragma once
// A sheet-like container for the element tests: 10 screen pixels per millimetre, 300 printer
// dpi, an optional grid and underlay offset, and a chosen container kind.
#include "label/druck/Length.h"
#include "label/elements/QvShape.h"

#include <cmath>

namespace qdtest {

class TestContainer : public qdlabel::TQvContainer
{
public:
    explicit TestContainer(qdlabel::TQvContainerArt art = qdlabel::TQvContainerArt::Blatt)
        : art_(art)
    {
    }
    qdlabel::TQvContainerArt ContainerArt() const override { return art_; }
    int32_t ikonvmm2Pix(qdlabel::Length e, bool, bool forpaint, bool) override
    {
        return e.toDevicePixels(forpaint ? 254.0 : 300.0);
    }
    qdlabel::Length ikonvPix2mm(int32_t i, bool, bool forpaint, bool) override
    {
        return qdlabel::Length::fromDevicePixels(i, forpaint ? 254.0 : 300.0);
    }
    void FindeGitterPunkt(double x, double y, double &gx, double &gy) override
    {
        gx = gitter > 0 ? qdlabel::roundHalfEven(x / gitter) * gitter : x;
        gy = gitter > 0 ? qdlabel::roundHalfEven(y / gitter) * gitter : y;
    }
    int32_t UntergrundLeft() const override { return untergrundLeft; }
    void AnpassungNachfolger() override { ++nachfolgerAnpassungen; }
    int32_t UntergrundTop() const override { return untergrundTop; }

    double gitter = 0; // grid step in mm, 0 without grid alignment
    int32_t untergrundLeft = 0;
    int32_t untergrundTop = 0;
    int nachfolgerAnpassungen = 0;

private:
    qdlabel::TQvContainerArt art_;
};

} // namespace qdtest

namespace qdtest {

// An element that keeps its box as the four edges and uses the base pixel bounds.
class TestKasten : public qdlabel::TQvShape
{
public:
    explicit TestKasten(qdlabel::TQvContainer *c) : TQvShape(c) {}
    std::unique_ptr<qdlabel::TQvShape> Dupliziere(bool, int32_t, int32_t,
                                                  qdlabel::TQvContainer *) const override
    {
        return nullptr;
    }
    char Typkennung() const override { return qdlabel::kTypRechteck; }
    qdlabel::Length GetLinks() const override { return l_; }
    qdlabel::Length GetOben() const override { return o_; }
    qdlabel::Length GetRechts() const override { return r_; }
    qdlabel::Length GetUnten() const override { return u_; }
    void SetLinks(qdlabel::Length v) override { l_ = v, SetLeftWidth(); }
    void SetOben(qdlabel::Length v) override { o_ = v, SetTopHeight(); }
    void SetRechts(qdlabel::Length v) override { r_ = v, SetLeftWidth(); }
    void SetUnten(qdlabel::Length v) override { u_ = v, SetTopHeight(); }

private:
    qdlabel::Length l_, o_, r_, u_;
};

} // namespace qdtest
