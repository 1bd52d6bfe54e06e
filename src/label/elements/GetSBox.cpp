/*
 * Supplies the symbols in the box with conversions between lengths and pixels. Both directions
 * take their resolution from ppi, so they stay consistent: the form's when painting, the printer's
 * otherwise.
 */
#include "label/elements/GetSBox.h"

#include "label/druck/Length.h"
#include "label/elements/QvDEtik.h"

namespace qdlabel {

TGetSymbolBox::TGetSymbolBox()
{
    FOnKonvmm2Pix = KonvMm2PixVon(this);
    FOnKonvPix2mm = KonvPix2mmVon(this);
}

double TGetSymbolBox::ppi(bool horiz, bool forpaint) const
{
    if (forpaint)
        return PixelsPerInch;
    // Without a printer data source the resolution passed on is 0.
    auto &quelle = DruckerDaten();
    if (!quelle)
        return 0;
    const TDruckerDaten d = quelle();
    return horiz ? d.LogpixelsX : d.LogpixelsY;
}

int32_t TGetSymbolBox::ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool /*absolut*/)
{
    return e.toDevicePixels(ppi(horiz, forpaint));
}

Length TGetSymbolBox::ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool /*absolut*/)
{
    return Length::fromDevicePixels(i, ppi(horiz, forpaint));
}

} // namespace qdlabel
