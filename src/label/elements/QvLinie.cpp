#include "label/elements/QvLinie.h"

#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"

#include <algorithm>

namespace qdlabel {

TQvLinie::TQvLinie(TQvContainer *AOwner, int32_t X, int32_t Y) : TQvShape(AOwner)
{
    beimladen = true;
    if (X != kLadePos || Y != kLadePos) {
        const double l = KonvPix2mm(X, true, true, false);
        const double o = KonvPix2mm(Y, false, true, false);
        SetLinks(l);
        SetOben(o);
        SetRechts(l);
        SetUnten(o);
        StartX = Left();
        StartY = Top();
        beimladen = false;
    }
}

TQvLinie::TQvLinie(const TQvLinie &sh, TQvContainer *NeuOwner) : TQvShape(sh, NeuOwner)
{
    qvlTop = sh.qvlTop;
    qvlHeight = sh.qvlHeight;
    qvlLeft = sh.qvlLeft;
    qvlWidth = sh.qvlWidth;
    startp = sh.startp;
}

std::unique_ptr<TQvLinie> TQvLinie::CreateDup(const TQvLinie &sh, bool MitPos, int32_t x, int32_t y,
                                              TQvContainer *NeuOwner)
{
    std::unique_ptr<TQvLinie> l(new TQvLinie(sh, NeuOwner));
    l->SetWinkel(sh.Winkel()); // a line keeps its direction
    l->PlatziereKopie(MitPos, x, y);
    return l;
}

std::unique_ptr<TQvShape> TQvLinie::Dupliziere(bool MitPos, int32_t x, int32_t y,
                                               TQvContainer *NeuOwner) const
{
    return CreateDup(*this, MitPos, x, y, NeuOwner);
}

void TQvLinie::SetLinks(double v)
{
    setzeAnfangskante(qvlLeft, qvlWidth, v);
    SetLeftWidth();
}

void TQvLinie::SetOben(double v)
{
    setzeAnfangskante(qvlTop, qvlHeight, v);
    SetTopHeight();
}

void TQvLinie::SetRechts(double v)
{
    setzeEndkante(Links(), qvlWidth, v);
    SetLeftWidth();
}

void TQvLinie::SetUnten(double v)
{
    setzeEndkante(Oben(), qvlHeight, v);
    SetTopHeight();
}

void TQvLinie::SetLeftWidth()
{
    // Across a vertical line the bounds grow by the pen, so a thick line stays inside.
    const int32_t a = Konvmm2Pix(Linienstaerke, true, true, true);
    const bool quer = qvlHeight > qvlWidth;
    iLeft = Konvmm2Pix(Links(), true, true, false) - (quer ? a / 2 : 0);
    iWidth = std::max(1, Konvmm2Pix(qvlWidth, true, true, true) + (quer ? a + 1 : 0));
    if (!dontupdate)
        SetCBounds(iLeft, Top(), iWidth, Height());
}

void TQvLinie::SetTopHeight()
{
    const int32_t a = Konvmm2Pix(Linienstaerke, false, true, true);
    const bool quer = qvlWidth > qvlHeight;
    iTop = Konvmm2Pix(Oben(), false, true, false) - (quer ? a / 2 : 0);
    iHeight = std::max(1, Konvmm2Pix(qvlHeight, false, true, true) + (quer ? a + 1 : 0));
    if (!dontupdate)
        SetCBounds(Left(), iTop, Width(), iHeight);
}

void TQvLinie::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!Owner() || Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    x += Owner()->UntergrundLeft();
    y += Owner()->UntergrundTop();
    const double sx = KonvPix2mm(StartX, true, true, false);
    const double sy = KonvPix2mm(StartY, false, true, false);
    const double mx = KonvPix2mm(x, true, true, false);
    const double my = KonvPix2mm(y, false, true, false);
    if (x >= StartX) {
        SetLinks(sx);
        SetRechts(mx);
    } else {
        SetLinks(mx);
        SetRechts(sx);
    }
    if (y >= StartY) {
        SetOben(sy);
        SetUnten(my);
    } else {
        SetOben(my);
        SetUnten(sy);
    }
    startp = ((Links() < sx && Oben() < sy) || (Links() == sx && Oben() == sy)) ? 0 : 1;
}

void TQvLinie::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    const bool forpaint = mode != kModusDrucker;
    const int32_t x0 = Konvmm2Pix(qvlLeft, true, forpaint, false);
    const int32_t y0 = Konvmm2Pix(qvlTop, false, forpaint, false);
    const int32_t w = Konvmm2Pix(qvlWidth, true, forpaint, true);
    const int32_t h = Konvmm2Pix(qvlHeight, false, forpaint, true);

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
        b = h;
    }
    if (startp != 0) {
        canvas.MoveTo(l - startx, b - starty);
        canvas.LineTo(r - startx, t - starty);
    } else {
        if (mode == kModusBildschirm)
            b = std::min(b, Height() - 1);
        canvas.MoveTo(l - startx, t - starty);
        canvas.LineTo(r - startx, b - starty);
    }
    ZeichneMarken(canvas, mode);
}

void TQvLinie::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypLinie, LBB, AktIndex, Zaehlen);
    SaveByte(startp, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvLinie::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadByte(startp, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    const bool ok = TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
    if (ok) {
        // A nearly horizontal or vertical line is straightened.
        const double w = Rechts() - Links();
        const double h = Unten() - Oben();
        if (w > 10 * h && Oben() != Unten())
            setLORU(Links(), Oben(), Rechts(), Oben());
        else if (h > 10 * w && Links() != Rechts())
            setLORU(Links(), Oben(), Links(), Unten());
    }
    return ok;
}

void TQvLinie::Spiegeln(bool /*horizontal*/)
{
    SetMarkiert(false);
    startp = startp == 0 ? 1 : 0;
    SetMarkiert(true);
}

void TQvLinie::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    Ecken.push_back(std::make_unique<TQvEcke>(this, 9));
    Ecken.push_back(std::make_unique<TQvEcke>(this, 10));
    Ecken.push_back(std::make_unique<TQvKreuz>(this));
    UpdateEcken();
    _EnableEcken(true);
}

} // namespace qdlabel
