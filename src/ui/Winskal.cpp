#include "ui/Winskal.h"

#include "base/qvForm.h"
#include "base/Sprache.h"
#include "ui/LayoutBasis.h"

#include <cmath>

ToWinskal &oWinskal()
{
    static ToWinskal winskal;
    return winskal;
}

namespace {

bool istSkaliert(const TqvForm *f)
{
    return f->Scaled || f->Form_origscaled || f->Form_warscaled || f->Form_neuscaled;
}

TqvForm *bezugsForm(TqvForm *f)
{
    if (f || !qdui::VX7Erlaubt)
        return f;
    return GetHauptwinForm();
}

} // namespace

int32_t ToWinskal::pixelsPerInch(const TqvForm *f)
{
    if (!f)
        return 96;
    const int ppi = f->logicalDpiX();
    return ppi > 0 ? ppi : 96;
}

int32_t ToWinskal::Wert2ScreenX(int32_t i, TqvForm *f, bool schrift,
                                enumFontFaktor eFontFaktor) const
{
    f = bezugsForm(f);
    if (!f)
        return i;
    if (istSkaliert(f)) {
        const int32_t ppi = pixelsPerInch(f);
        if (ppi != 96 && !(schrift && PlattformSkaliertSchrift))
            i = static_cast<int32_t>(std::nearbyint(double(i) * ppi / 96.0));
    }
    return f->MultFontFaktor(i, eFontFaktor);
}

int32_t ToWinskal::Screen2WertX(int32_t i, TqvForm *f, bool schrift,
                                enumFontFaktor eFontFaktor) const
{
    f = bezugsForm(f);
    if (!f)
        return i;
    if (istSkaliert(f)) {
        const int32_t ppi = pixelsPerInch(f);
        if (ppi != 96 && !(schrift && PlattformSkaliertSchrift))
            i = static_cast<int32_t>(std::nearbyint(double(i) * 96.0 / ppi));
    }
    return f->DivFontFaktor(i, eFontFaktor);
}

bool ToWinskal::Skal10(TqvForm *f, bool ppianpassungwennaufhauptwin) const
{
    if (!f)
        return false;
    f->Form_origscaled = f->Scaled;
    if (qdui::VX7Erlaubt && ppianpassungwennaufhauptwin)
        f->Form_dpiwurdegesetzt = true;
    return f->Scaled;
}

void ToWinskal::RescaleForm(TqvForm *f) const
{
    // Qt moves a window's scale with its screen; nothing is left to do by hand.
    if (f)
        f->Form_neuscaled = f->Scaled;
}
