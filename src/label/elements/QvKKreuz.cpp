#include "label/elements/QvKKreuz.h"

#include "label/elements/QvIntern.h"

#include <algorithm>

namespace qdlabel {

TqvKKreuz::TqvKKreuz(TQvContainer *AOwner, int32_t X, int32_t Y) : TQvShape(AOwner)
{
    if (X != kLadePos || Y != kLadePos) {
        SetLinks(KonvPix2mm(X, true, true, false));
        SetOben(KonvPix2mm(Y, false, true, false));
        SetRechts(Links() + KonvPix2mm(20, true, true, true));
        SetUnten(Oben() + KonvPix2mm(20, false, true, true));
        StartX = Left();
        StartY = Top();
    }
}

TqvKKreuz::TqvKKreuz(const TqvKKreuz &sh, TQvContainer *NeuOwner) : TQvShape(sh, NeuOwner)
{
    qvsTop = sh.qvsTop;
    qvsHeight = sh.qvsHeight;
    qvsLeft = sh.qvsLeft;
    qvsWidth = sh.qvsWidth;
}

std::unique_ptr<TqvKKreuz> TqvKKreuz::CreateDup(const TqvKKreuz &sh, bool MitPos, int32_t x,
                                                int32_t y, TQvContainer *NeuOwner)
{
    std::unique_ptr<TqvKKreuz> k(new TqvKKreuz(sh, NeuOwner));
    k->PlatziereKopie(MitPos, x, y);
    return k;
}

std::unique_ptr<TQvShape> TqvKKreuz::Dupliziere(bool MitPos, int32_t x, int32_t y,
                                                TQvContainer *NeuOwner) const
{
    return CreateDup(*this, MitPos, x, y, NeuOwner);
}

void TqvKKreuz::SetLinks(double v)
{
    setzeAnfangskante(qvsLeft, qvsWidth, v);
    SetLeftWidth();
}

void TqvKKreuz::SetOben(double v)
{
    setzeAnfangskante(qvsTop, qvsHeight, v);
    SetTopHeight();
}

void TqvKKreuz::SetRechts(double v)
{
    setzeEndkante(Links(), qvsWidth, v);
    SetLeftWidth();
}

void TqvKKreuz::SetUnten(double v)
{
    setzeEndkante(Oben(), qvsHeight, v);
    SetTopHeight();
}

void TqvKKreuz::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    const bool forpaint = mode != kModusDrucker;
    const int32_t x0 = Konvmm2Pix(qvsLeft, true, forpaint, false);
    const int32_t y0 = Konvmm2Pix(qvsTop, false, forpaint, false);
    const int32_t w = Konvmm2Pix(qvsWidth, true, forpaint, true);
    const int32_t h = Konvmm2Pix(qvsHeight, false, forpaint, true);

    canvas.Pen.Width = Konvmm2Pix(Linienstaerke, true, forpaint, true);
    if (canvas.Pen.Width == 0)
        canvas.Pen.Width = 1;
    canvas.Pen.Style = Pen.Style;
    canvas.Pen.Mode = gesperrt && FMarkiert ? pmMergePenNot : Pen.Mode;
    canvas.Pen.Color = Pen.Color;

    int32_t l = x0, t = y0, r = x0 + w, b = y0 + h;
    if (mode == kModusBildschirm) {
        l = 0;
        t = 0;
        r = std::min(w, Width() - 1);
        b = std::min(h, Height() - 1);
    }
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
