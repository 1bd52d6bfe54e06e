#include "label/elements/QvKKreuz.h"

#include "label/elements/QvIntern.h"

#include <algorithm>

namespace qdlabel {

TqvKKreuz::TqvKKreuz(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    if (X != kLadePos || Y != kLadePos)
        PlatziereNeu(X, Y, 20, 20);
}

TqvKKreuz::TqvKKreuz(const TqvKKreuz &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
}

void TqvKKreuz::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    auto [l, t, r, b] = LinienKasten(canvas, mode);
    if (mode == kModusBildschirm)
        b = std::min(b, Height() - 1);
    const int32_t my = t + (b - t) / 2;
    const int32_t mx = l + (r - l) / 2;
    canvas.MoveTo(l - startx, my - starty);
    canvas.LineTo(r - startx, my - starty);
    canvas.MoveTo(mx - startx, t - starty);
    canvas.LineTo(mx - startx, b - starty);
}

void TqvKKreuz::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypKKreuz, LBB, AktIndex, Zaehlen);
    SaveDouble(xwinkel, LBB, AktIndex, Zaehlen);
    SaveDouble(zwinkel, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TqvKKreuz::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                     TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadDouble(xwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(zwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

} // namespace qdlabel
