/*
 * Mixes two colours channel by channel and splits a gradient's depth into bands.
 */
#include "label/elements/QvVerlauf.h"

#include "label/druck/Length.h"
#include "base/Farben.h"

#include <cmath>

namespace qdlabel {

uint32_t GetColor2C(uint32_t col1, uint32_t col2, float prozent)
{
    const uint32_t rgb1 = ToFarben::ColorToRGB(col1);
    const int t = int(std::fabs(prozent / 100.0f) * 255.0f);
    uint32_t erg = 0;
    for (int k = 0; k < 3; ++k) {
        const int ch1 = int((rgb1 >> (8 * k)) & 0xFF);
        const int ch2 = int((col2 >> (8 * k)) & 0xFF);
        // At 50 percent t is 127, so a channel from 0 towards 200 becomes 100. A negative prozent
        // mixes by its absolute value, then darkens by the first colour's channel.
        int ch = ch1 + roundHalfEven(double(ch2 - ch1) / 255.0 * t);
        if (prozent < 0)
            ch = int(float(ch) * (float(ch1) / 255.0f));
        erg |= uint32_t(ch & 0xFF) << (8 * k);
    }
    return erg;
}

TQvVerlaufSchritte VerlaufSchritte(TQvShape &el, double D, bool forpaint)
{
    TQvVerlaufSchritte s;
    s.n = 100;
    s.c = D / s.n;
    // Stopping at one band keeps D / n defined, even when D is below a pixel.
    while (el.Konvmm2Pix(Length::fromMm(s.c), false, forpaint, true) < 1 && s.n > 1) {
        --s.n;
        s.c = D / s.n;
    }
    return s;
}

} // namespace qdlabel
