#include "label/elements/QvHilfsLinie.h"

#include "label/elements/QvIntern.h"

namespace qdlabel {

TQvHilfsLinie::TQvHilfsLinie(TQvContainer *AOwner, int32_t X, int32_t Y, int32_t _horiz)
    : Art(AOwner)
{
    horiz = _horiz == -1 ? kVertikal : uint8_t(_horiz);
    if ((X != kLadePos || Y != kLadePos) && AufBlatt()) {
        const QRectF umriss = Owner()->UmrissMm();
        if (horiz == kHorizontal) {
            SetLinks(Length());
            SetRechts(Length::fromMm(umriss.width()));
            SetOben(KonvPix2mm(Y, false, true, false));
            SetUnten(Oben() + KonvPix2mm(10, false, true, false));
        } else {
            SetOben(Length());
            SetUnten(Length::fromMm(umriss.height()));
            SetLinks(KonvPix2mm(X, true, true, false));
            SetRechts(Links() + KonvPix2mm(10, true, true, false));
        }
        setzeCursor();
        Pen.Style = psSolid;
        Pen.Color = clBlue;
    }
}

TQvHilfsLinie::TQvHilfsLinie(const TQvHilfsLinie &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), horiz(sh.horiz), Cursor(sh.Cursor)
{
}

void TQvHilfsLinie::setzeCursor()
{
    Cursor = horiz == kHorizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor;
}

void TQvHilfsLinie::SetLeftWidth()
{
    if (!AufBlatt())
        return;
    int32_t l = Konvmm2Pix(Links(), true, true, false);
    int32_t w = Konvmm2Pix(Rechts() - Links(), true, true, true) + 1;
    if (horiz == kHorizontal) {
        l = Owner()->UntergrundLeft();
        w = Owner()->UntergrundWidth();
    } else if (horiz == kVertikal) {
        l -= 6;
        w = 10;
    }
    iLeft = l;
    iWidth = w;
    if (!dontupdate)
        SetCBounds(l, Top(), w, Height());
}

void TQvHilfsLinie::SetTopHeight()
{
    if (!AufBlatt())
        return;
    int32_t t = Konvmm2Pix(Oben(), false, true, false);
    int32_t h = Konvmm2Pix(Unten() - Oben(), false, true, true) + 1;
    if (horiz == kVertikal) {
        t = Owner()->UntergrundTop();
        h = Owner()->UntergrundHeight();
    } else if (horiz == kHorizontal) {
        t -= 6;
        h = 10;
    }
    iTop = t;
    iHeight = h;
    if (!dontupdate)
        SetCBounds(Left(), t, Width(), h);
}

void TQvHilfsLinie::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!AufBlatt())
        return;
    const QRectF umriss = Owner()->UmrissMm();
    if (horiz == kHorizontal) {
        SetLinks(Length::fromMm(umriss.left()));
        SetRechts(Length::fromMm(umriss.left() + umriss.width()));
        SetOben(KonvPix2mm(y + Owner()->UntergrundTop(), false, true, false));
        SetUnten(Oben());
    } else if (horiz == kVertikal) {
        SetOben(Length::fromMm(umriss.top()));
        SetUnten(Length::fromMm(umriss.top() + umriss.height()));
        SetLinks(KonvPix2mm(x + Owner()->UntergrundLeft(), true, true, false));
        SetRechts(Links());
    }
}

void TQvHilfsLinie::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    if (mode != kModusBildschirm)
        return;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Pen.Style;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Color = FMarkiert ? clRed : Pen.Color;
    if (horiz == kHorizontal) {
        canvas.MoveTo(-startx, 5 - starty);
        canvas.LineTo(Width() - startx, 5 - starty);
    } else if (horiz == kVertikal) {
        canvas.MoveTo(5 - startx, -starty);
        canvas.LineTo(5 - startx, Height() - starty);
    }
}

void TQvHilfsLinie::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypHilfsLinie, LBB, AktIndex, Zaehlen);
    SaveByte(horiz, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvHilfsLinie::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                         TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadByte(horiz, LBB, AktIndex, MaxIndex) || !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    setzeCursor();
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

} // namespace qdlabel
