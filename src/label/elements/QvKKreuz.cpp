/*
 * Draws a cross from two centred strokes and carries two angles between the design record and the
 * property panel, neither of which affects the drawing. Save and Load must keep the same field
 * order, as the record is read by position.
 */
#include "label/elements/QvKKreuz.h"

#include "base/Sprache.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvIntern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdlabel {

TqvKKreuz::TqvKKreuz(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    // Placing is skipped only when both coordinates are kLadePos; a single -1000 still places the
    // element.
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
    // Halving the span truncates: t = 10 and b = 29 give 10 + 19 / 2 = 19.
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
    // The type letter must already be consumed. The version is read only to move the cursor on to
    // the base fields; its value is not checked.
    int32_t version = 0;
    if (!LoadDouble(xwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(zwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

void TqvKKreuz::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    nurUmrissMitWinkeln(panel, !gesperrt);
}

void TqvKKreuz::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TqvKKreuz");
    if (!PanelZeigt(*this, panel))
        return;
    // The earlier lock state is put back, so a lock held by the caller survives this call.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    panel.Daten.eSpezial2 = xwinkel;
    panel.Daten.eSpezial3 = zwinkel;
    panel.Daten.Spezial = false;
    panel.Changed.ChangeGesperrt = alt;
}

void TqvKKreuz::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // Both angles are taken or neither: one NaN or infinity keeps the old pair.
    if (std::isfinite(d.eSpezial2) && std::isfinite(d.eSpezial3)) {
        xwinkel = d.eSpezial2;
        zwinkel = d.eSpezial3;
    }
    TQvShape::EigenschaftenZuweisen(panel);
    InEigenschaften(panel);
    UpdateEcken();
}

} // namespace qdlabel
