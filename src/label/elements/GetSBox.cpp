#include "label/elements/GetSBox.h"

#include "label/elements/Length.h"
#include "label/elements/QvDEtik.h"

namespace qdlabel {

TGetSymbolBox::TGetSymbolBox()
{
    FOnKonvmm2Pix = [this](double e, bool h, bool f, bool a) { return ikonvmm2Pix(e, h, f, a); };
    FOnKonvPix2mm = [this](int32_t i, bool h, bool f, bool a) { return ikonvPix2mm(i, h, f, a); };
}

double TGetSymbolBox::ppi(bool horiz, bool forpaint) const
{
    if (forpaint)
        return PixelsPerInch;
    auto &quelle = DruckerDaten();
    if (!quelle)
        return 0;
    const TDruckerDaten d = quelle();
    return horiz ? d.LogpixelsX : d.LogpixelsY;
}

int32_t TGetSymbolBox::ikonvmm2Pix(double e, bool horiz, bool forpaint, bool /*absolut*/)
{
    return roundHalfEven(e * ppi(horiz, forpaint) / Length::kMmPerInch);
}

double TGetSymbolBox::ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool /*absolut*/)
{
    const double x = ppi(horiz, forpaint);
    return x > 0 ? i * Length::kMmPerInch / x : 0;
}

} // namespace qdlabel
