#pragma once
// The one length type of the label and print core: stored units (0.1 mm, 1/100 mm, cm,
// points, twips, inches) and device pixels at a resolution go in and out only here, so every
// conversion and its rounding lives in one place.
#include "base/Runden.h"

#include <compare>
#include <cstdint>

namespace qdlabel {

// Round to the nearest integer, halves to the even neighbour.
inline int32_t roundHalfEven(double v)
{
    return qdbase::rundeGerade(v);
}

class Length
{
public:
    constexpr Length() = default;

    static constexpr Length fromMm(double v) { return Length(v); }
    static constexpr Length fromTenthMm(double v) { return Length(v / 10.0); }
    static constexpr Length fromHundredthMm(double v) { return Length(v / 100.0); }
    static constexpr Length fromCm(double v) { return Length(v * 10.0); }
    static constexpr Length fromInches(double v) { return Length(v * kMmPerInch); }
    static constexpr Length fromPoints(double v) { return Length(v * kMmPerInch / 72.0); }
    static constexpr Length fromTwips(double v) { return Length(v * kMmPerInch / 1440.0); }
    // Pixels of a device with dpi pixels per inch; 0 mm for a resolution of 0 or less.
    static constexpr Length fromDevicePixels(double px, double dpi)
    {
        return dpi > 0 ? Length(px * kMmPerInch / dpi) : Length();
    }

    constexpr double mm() const { return mm_; }
    constexpr double tenthMm() const { return mm_ * 10.0; }
    constexpr double hundredthMm() const { return mm_ * 100.0; }
    constexpr double cm() const { return mm_ / 10.0; }
    constexpr double inches() const { return mm_ / kMmPerInch; }
    constexpr double points() const { return mm_ / kMmPerInch * 72.0; }
    constexpr double twips() const { return mm_ / kMmPerInch * 1440.0; }

    // Whole device pixels, halves to even; 0 for a resolution of 0 or less.
    int32_t toDevicePixels(double dpi) const;
    // Unrounded device pixels.
    constexpr double toDevicePixelsExact(double dpi) const
    {
        return dpi > 0 ? mm_ * dpi / kMmPerInch : 0.0;
    }

    // Pixels of a device with pxPerMm pixels per millimetre; 0 mm for 0 or less.
    static constexpr Length fromPixelsPerMm(double px, double pxPerMm)
    {
        return pxPerMm > 0 ? Length(px / pxPerMm) : Length();
    }
    // Whole pixels of such a device, halves to even.
    int32_t toPixelsPerMm(double pxPerMm) const { return roundHalfEven(mm_ * pxPerMm); }

    // Pixels of a screen with ppi pixels per inch shown at zoomPercent; 0 mm where ppi times
    // zoomPercent is 0 or less.
    static constexpr Length fromZoomedPixels(double px, double ppi, double zoomPercent)
    {
        const double n = ppi * zoomPercent;
        return n > 0 ? Length(px * kHundredthMmPerInch / n) : Length();
    }
    // Whole pixels on such a screen, halves to even.
    int32_t toZoomedPixels(double ppi, double zoomPercent) const
    {
        return roundHalfEven(toZoomedPixelsExact(ppi, zoomPercent));
    }
    constexpr double toZoomedPixelsExact(double ppi, double zoomPercent) const
    {
        return mm_ * ppi * zoomPercent / kHundredthMmPerInch;
    }
    // The same reckoned from centimetres, which rounds differently in the last bit; the
    // designer's grid step has always been computed so.
    constexpr double toZoomedPixelsExactFromCm(double ppi, double zoomPercent) const
    {
        return cm() * ppi * zoomPercent / kHundredthCmPerInch;
    }
    // A length given in units of 1/unitsPerInch inch (device pixels, metafile units) in
    // hundredths of a millimetre; 0 for unitsPerInch 0 or less.
    static constexpr double hundredthMmFromUnits(double v, double unitsPerInch)
    {
        return unitsPerInch > 0 ? v * kHundredthMmPerInch / unitsPerInch : 0.0;
    }

    constexpr Length operator+(Length o) const { return Length(mm_ + o.mm_); }
    constexpr Length operator-(Length o) const { return Length(mm_ - o.mm_); }
    constexpr Length operator-() const { return Length(-mm_); }
    constexpr Length operator*(double f) const { return Length(mm_ * f); }
    constexpr Length operator/(double f) const { return Length(mm_ / f); }
    constexpr auto operator<=>(const Length &) const = default;

    static constexpr double kMmPerInch = 25.4;
    // Hundredths of a millimetre and of a centimetre in an inch: mm and cm per inch with a zoom
    // percentage's 100 folded in.
    static constexpr double kHundredthMmPerInch = 2540.0;
    static constexpr double kHundredthCmPerInch = 254.0;

private:
    constexpr explicit Length(double mm) : mm_(mm) {}
    double mm_ = 0.0;
};

} // namespace qdlabel
