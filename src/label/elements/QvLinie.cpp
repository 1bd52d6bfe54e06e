/*
 * Models a straight line as a bounding box in millimetres plus the flag startp, which says which
 * diagonal of that box is drawn. Dragging sets both, loading may flatten the box, and mirroring
 * swaps only the flag. SetLeftWidth and SetTopHeight turn the box into pixel bounds, and DoPaint
 * draws the chosen diagonal.
 */
#include "label/elements/QvLinie.h"

#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"

#include <algorithm>

namespace qdlabel {

TQvLinie::TQvLinie(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    PlatziereNeuOderLade(X, Y, 0, 0);
}

TQvLinie::TQvLinie(const TQvLinie &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    // startp is declared in this class, so the base copy cannot bring it along; without this line
    // a rising line would be copied as a falling one.
    startp = sh.startp;
}

std::unique_ptr<TQvLinie> TQvLinie::CreateDup(const TQvLinie &sh, bool MitPos, int32_t x, int32_t y,
                                              TQvContainer *NeuOwner)
{
    // The copying constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<TQvLinie> l(new TQvLinie(sh, NeuOwner));
    l->SetWinkel(sh.Winkel()); // a line keeps its direction
    l->PlatziereKopie(MitPos, x, y);
    return l;
}

void TQvLinie::SetLeftWidth()
{
    // Across a vertical line the bounds grow by the pen, so a thick line stays inside.
    const int32_t a = Konvmm2Pix(Length::fromMm(Linienstaerke), true, true, true);
    const bool quer = qvHeight > qvWidth;
    // With a pen of 4 pixels a vertical line starts 2 pixels further left and becomes 5 pixels
    // wider. The minimum of 1 below keeps a box without extent from vanishing.
    iLeft = Konvmm2Pix(Links(), true, true, false) - (quer ? a / 2 : 0);
    iWidth = std::max(1, Konvmm2Pix(qvWidth, true, true, true) + (quer ? a + 1 : 0));
    // Under dontupdate the pixel fields are still refreshed; only the visible bounds wait.
    if (!dontupdate)
        SetCBounds(iLeft, Top(), iWidth, Height());
}

void TQvLinie::SetTopHeight()
{
    const int32_t a = Konvmm2Pix(Length::fromMm(Linienstaerke), false, true, true);
    // The counterpart for lines wider than high. When both sides are equal, neither method adds
    // the pen.
    const bool quer = qvWidth > qvHeight;
    iTop = Konvmm2Pix(Oben(), false, true, false) - (quer ? a / 2 : 0);
    iHeight = std::max(1, Konvmm2Pix(qvHeight, false, true, true) + (quer ? a + 1 : 0));
    if (!dontupdate)
        SetCBounds(Left(), iTop, Width(), iHeight);
}

void TQvLinie::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!Owner() || Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    // StartX and StartY include the underlay offset, so the pointer needs it too before the two
    // are compared.
    x += Owner()->UntergrundLeft();
    y += Owner()->UntergrundTop();
    const Length sx = KonvPix2mm(StartX, true, true, false);
    const Length sy = KonvPix2mm(StartY, false, true, false);
    const Length mx = KonvPix2mm(x, true, true, false);
    const Length my = KonvPix2mm(y, false, true, false);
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
    // From start (10, 10), a pointer at (4, 3) moves both the left and top edge away from the
    // start, and one at (15, 20) moves neither: both give 0. A pointer at (15, 3) moves only the
    // top edge and gives 1.
    startp = ((Links() < sx && Oben() < sy) || (Links() == sx && Oben() == sy)) ? 0 : 1;
}

void TQvLinie::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    auto [l, t, r, b] = LinienKasten(canvas, mode);
    if (startp != 0) {
        canvas.MoveTo(l - startx, b - starty);
        canvas.LineTo(r - startx, t - starty);
    } else {
        // Keeps the lower end within the last pixel row of the bounds, row 19 for a height of 20.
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
    // The reads follow the order of Save, but begin after the type character, so AktIndex must
    // already stand behind it.
    if (!LoadByte(startp, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    const bool ok = TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
    if (ok) {
        // A nearly horizontal or vertical line is straightened.
        const double w = Rechts().mm() - Links().mm();
        const double h = Unten().mm() - Oben().mm();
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
    // The box stays as it is, and mirroring in either direction swaps its diagonals, so the
    // parameter is not needed.
    startp = startp == 0 ? 1 : 0;
    SetMarkiert(true);
}

void TQvLinie::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    // These calls append, so Ecken must be empty beforehand or handles would be doubled.
    Ecken.push_back(std::make_unique<TQvEcke>(this, 9));
    Ecken.push_back(std::make_unique<TQvEcke>(this, 10));
    Ecken.push_back(std::make_unique<TQvKreuz>(this));
    UpdateEcken();
    _EnableEcken(true);
}

void TQvLinie::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    ohneSchrift(panel);
    TMaskenEditorVisuRec &v = panel.Visu;
    // The group stays as the base leaves it; only its inputs are off.
    v.GroupBoxSchrift_vis = !gesperrt;
    v.btnFarbeVoll_en = v.CheckTransparent_en = false;
    v.eWinkel_en = v.btnWinkel_en = false;
}

void TQvLinie::EigenschaftenZuweisen(EditorPanelState &panel)
{
    // ChangeGesperrt is set while the panel is being filled; values must not flow back into the
    // line then.
    if (panel.Changed.ChangeGesperrt)
        return;
    TQvShape::EigenschaftenZuweisen(panel);
    InEigenschaften(panel);
    UpdateEcken();
}

} // namespace qdlabel
