/*
 * Implements a rubber band that turns into the frame of a group of sheet elements. SetzeMarker or
 * AddMarker fills MarkerList with borrowed pointers, and the group's millimetre edges are computed
 * from those members rather than stored. Moving, stretching and aligning therefore change the
 * members first and then derive the marker's pixel frame from them. The property panel is served
 * in a fixed order: EnableEingabe claims it for the marker, InEigenschaften fills it, and
 * EigenschaftenZuweisen writes changed values back to the members.
 */
#include "label/elements/QvMark.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/QvTextfeld.h"

#include <QRect>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qdlabel {

TqvMark::TqvMark(TQvBlatt *AOwner, int32_t x, int32_t y) : TQvShape(AOwner), blatt_(AOwner)
{
    // This is the corner that stays fixed while MouseMoveBeiEingabe stretches the band.
    StartX = x;
    StartY = y;
    SetCBounds(x, y, 0, 0);
    iLeft = x;
    iTop = y;
    Brush.Style = bsClear;
    Pen.Color = clBlue;
    // The pen style doubles as state: psDash means a visible rubber band, and psClear, set once
    // members are collected, stops DoPaint from drawing.
    Pen.Style = psDash;
}

TqvMark::~TqvMark()
{
    // blatt_ is set only in the constructor and never reset, so the sheet must still be alive when
    // its marker is destroyed.
    if (blatt_)
        blatt_->enableautorange_();
}

int32_t TqvMark::pix(Length l, bool horiz, bool absolut)
{
    return blatt_ ? blatt_->ikonvmm2Pix(l, horiz, true, absolut) : 0;
}

// ---- resize

void TqvMark::SetzeKante(Kante k, Length laenge)
{
    const double v = laenge.mm();
    // NaN and infinite values are turned away here, before they could reach the edges of the
    // members.
    if (MarkerList.empty() || !std::isfinite(v))
        return;
    const bool horiz = Waagerecht(k);
    // The group edges follow the members, so both are taken once before the loop. Read inside it,
    // they would mix stretched and unstretched members.
    const double A0 = horiz ? Links().mm() : Oben().mm();   // start edge of the group
    const double Z0 = horiz ? Rechts().mm() : Unten().mm(); // far edge
    const double E = Z0 - A0;
    // A group without extent in this direction has nothing to scale by. Written as a negation, the
    // test would also catch NaN.
    if (!(E > 0))
        return;
    const bool anfang = Vorn(k);
    // d is the signed way the dragged edge travels: a left edge going from 20 to 30 gives 10.
    double d = v - (anfang ? A0 : Z0);
    // At least 0.1 mm of the group stays when the drag passes the opposite edge.
    if (anfang && d > 0 && d > E)
        d = E - 0.1;
    // For a group from 20 to 60, dragging the right edge to 10 gives d = -50. That exceeds the
    // extent of 40, so d becomes -39.9 and the right edge ends at 20.1.
    if (!anfang && d < 0 && -d > E)
        d = -(E - 0.1);
    try {
        for (TQvShape *m : MarkerList) {
            // Both edges are read before either is written, so the second is scaled from its old
            // value.
            const double a = horiz ? m->Links().mm() : m->Oben().mm();
            const double z = horiz ? m->Rechts().mm() : m->Unten().mm();
            // Each member edge scales about the group's opposite edge.
            m->dontupdate = dontupdate;
            setzeKantenpaar(*m, horiz, d, gestreckteKante(a, d, A0, Z0, E, anfang),
                            gestreckteKante(z, d, A0, Z0, E, anfang));
            // Cleared before passeTextAn, so that the text is fitted with updates of the member
            // enabled again.
            m->dontupdate = false;
            passeTextAn(m);
        }
    } catch (const std::exception &e) {
        qdbase::SQLMonitor(QStringLiteral("TqvMark.SetzeKante: ") + QString::fromUtf8(e.what()));
    }
    // Only the axis of the moved edge is recomputed. This also happens after a logged exception,
    // so the frame matches whatever the members have become.
    if (horiz) {
        iLeft = pix(Links(), true, false);
        iWidth = pix(Rechts() - Links(), true, true);
    } else {
        iTop = pix(Oben(), false, false);
        iHeight = pix(Unten() - Oben(), false, true);
    }
    // With dontupdate set, the pixel fields are current but bounds, panel and handles are left
    // alone; UpdateMarkierteObjekte can apply the fields later.
    if (dontupdate)
        return;
    if (horiz)
        SetCBounds(iLeft, Top(), iWidth, Height());
    else
        SetCBounds(Left(), iTop, Width(), iHeight);
    if (blatt_ && blatt_->Panel && blatt_->ME_aktiv)
        InEigenschaften(*blatt_->Panel);
    UpdateEcken();
}

// ---- move

void TqvMark::Verschiebe(int32_t deltax, int32_t deltay, bool, bool komplett)
{
    if ((deltax == 0 && deltay == 0) || !blatt_)
        return;
    dontupdate = true;
    // Seeds the fields from the present bounds. An empty group skips the recomputation below, and
    // UpdateMarkierteObjekte would otherwise apply outdated values.
    iLeft = Left();
    iTop = Top();
    iWidth = Width();
    iHeight = Height();
    // Converted once for the whole group, so the members are given the same shift and keep their
    // distances.
    const double dx = blatt_->ikonvPix2mm(deltax, true, true, true).mm();
    const double dy = blatt_->ikonvPix2mm(deltay, false, true, true).mm();
    // A plain shift of every member; the leading edge first, so no box turns inside out.
    // This also moves a group that has no extent in one direction.
    for (TQvShape *m : MarkerList) {
        m->dontupdate = true;
        const double l = m->Links().mm(), r = m->Rechts().mm(), o = m->Oben().mm(),
                     u = m->Unten().mm();
        // Take a member from 10 to 14 shifted by 6: the right edge goes to 20 first, then the left
        // to 16. The other way round, the left edge would briefly lie at 16, beyond the right edge
        // at 14.
        if (dx < 0) {
            m->SetLinks(Length::fromMm(l + dx));
            m->SetRechts(Length::fromMm(r + dx));
        } else if (dx > 0) {
            m->SetRechts(Length::fromMm(r + dx));
            m->SetLinks(Length::fromMm(l + dx));
        }
        if (dy < 0) {
            m->SetOben(Length::fromMm(o + dy));
            m->SetUnten(Length::fromMm(u + dy));
        } else if (dy > 0) {
            m->SetUnten(Length::fromMm(u + dy));
            m->SetOben(Length::fromMm(o + dy));
        }
        m->dontupdate = false;
    }
    if (!MarkerList.empty()) {
        // Derived from the millimetre edges instead of adding the pixel deltas, so rounding does
        // not build up over many small moves.
        iLeft = pix(Links(), true, false);
        iWidth = pix(Rechts() - Links(), true, true);
        iTop = pix(Oben(), false, false);
        iHeight = pix(Unten() - Oben(), false, true);
    }
    dontupdate = false;
    // Applies the new frame and lets the members catch up on the updates that dontupdate held
    // back.
    UpdateMarkierteObjekte(komplett);
}

void TqvMark::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!blatt_)
        return;
    // Brings the pointer into the coordinates of StartX and StartY, which are relative to the
    // sheet rather than its underlay.
    x += blatt_->UntergrundLeft();
    y += blatt_->UntergrundTop();
    int32_t l = Left(), t = Top(), w = Width(), h = Height();
    // With StartX at 100, a pointer at 130 gives left 100 and width 30, and one at 70 gives left
    // 70 and width 30. The width thus never turns negative. A pointer level with StartX leaves
    // left and width as they are; the vertical axis works alike.
    if (x > StartX)
        l = StartX, w = x - StartX;
    else if (x < StartX)
        l = x, w = StartX - x;
    if (y > StartY)
        t = StartY, h = y - StartY;
    else if (y < StartY)
        t = y, h = StartY - y;
    SetCBounds(l, t, w, h);
}

// ---- collecting

bool TqvMark::ElIstMarker(int32_t x, int32_t y, int32_t b, int32_t h) const
{
    // Touching the border counts as inside: with the marker at 10 and 50 wide, an element at 20
    // may be 40 wide (60 <= 60) but not 41.
    return x >= Left() && x + b <= Left() + Width() && y >= Top() && y + h <= Top() + Height();
}

uint8_t TqvMark::SetzeMarker()
{
    // An existing group is left untouched, including its frame and the panel.
    if (!MarkerList.empty())
        return 2;
    if (!blatt_)
        return 0;
    QRect box;
    const TQvElementListe &liste = blatt_->Elemente;
    for (int32_t i = 0; i < liste.Count(); ++i) {
        TQvShape *el = liste.At(i);
        int32_t b = el->Width(), h = el->Height();
        // Except for pictures, the size is measured from the millimetre edges, because control
        // bounds can be larger than the element, as with a line whose bounds include its pen.
        if (!dynamic_cast<TQvImage *>(el)) {
            b = el->Konvmm2Pix(el->Rechts() - el->Links(), true, true, true);
            h = el->Konvmm2Pix(el->Unten() - el->Oben(), false, true, true);
        }
        const bool drin = ElIstMarker(el->Left(), el->Top(), b, h) && el->MarkierungErlaubt();
        // Elements outside the band lose their mark too. beimladen is raised only for this call
        // and then restored rather than cleared, so an element that had it set keeps it.
        const bool alt = std::exchange(el->beimladen, true);
        el->SetMarkiert(false);
        el->beimladen = alt;
        if (!drin)
            continue;
        MarkerList.push_back(el);
        // A rectangle of 0 by 0 is null to QRect and would drop out of the union, hence at least 1
        // pixel per side.
        box |= QRect(el->Left(), el->Top(), std::max(1, el->Width()), std::max(1, el->Height()));
    }
    uint8_t ergebnis = 0;
    if (!MarkerList.empty()) {
        Pen.Style = psClear;
        SetCBounds(box.left(), box.top(), box.width(), box.height());
        iLeft = box.left(), iTop = box.top(), iWidth = box.width(), iHeight = box.height();
        // One element makes no group. The list is emptied before the element is marked on its own,
        // and the result stays 0.
        if (MarkerList.size() == 1) {
            TQvShape *einzeln = MarkerList.front();
            MarkerList.clear();
            einzeln->SetMarkiert(true);
        } else {
            ergebnis = 1;
        }
    }
    // EnableEingabe has to come first: it sets panel.Objekt to this marker, without which
    // InEigenschaften returns at once.
    if (ergebnis == 1 && blatt_->Panel && blatt_->ME_aktiv) {
        EnableEingabe(*blatt_->Panel);
        InEigenschaften(*blatt_->Panel);
    }
    return ergebnis;
}

uint8_t TqvMark::AddMarker()
{
    if (!blatt_)
        return 0;
    // The current frame counts only if there are members already; otherwise the box starts null
    // and takes on the new element's rectangle.
    QRect box;
    if (!MarkerList.empty())
        box = QRect(Left(), Top(), Width(), Height());
    TQvShape *el = blatt_->Aktelement();
    if (!el)
        return 0;
    // The element gives up its own mark even if it is then refused.
    el->SetMarkiert(false);
    // A member listed twice would be shifted twice by Verschiebe, so duplicates are refused.
    if (!el->MarkierungErlaubt() ||
        std::find(MarkerList.begin(), MarkerList.end(), el) != MarkerList.end())
        return 0;
    MarkerList.push_back(el);
    box |= QRect(el->Left(), el->Top(), std::max(1, el->Width()), std::max(1, el->Height()));
    Pen.Style = psClear;
    SetCBounds(box.left(), box.top(), box.width(), box.height());
    iLeft = box.left(), iTop = box.top(), iWidth = box.width(), iHeight = box.height();
    if (blatt_->Panel && blatt_->ME_aktiv) {
        EnableEingabe(*blatt_->Panel);
        InEigenschaften(*blatt_->Panel);
    }
    return 1;
}

void TqvMark::Entferne(const TQvShape *el)
{
    // Only the pointer value is compared and el is never dereferenced. An unknown element changes
    // nothing, and the frame is not recomputed here.
    MarkerList.erase(std::remove(MarkerList.begin(), MarkerList.end(), el), MarkerList.end());
}

// ---- group operations

void TqvMark::Ausrichten(int32_t was)
{
    // The targets are fixed before the loop, since the group edges shift as soon as a member
    // moves.
    const double L = Links().mm(), R = Rechts().mm(), T = Oben().mm(), B = Unten().mm();
    try {
        for (TQvShape *m : MarkerList) {
            const double w = m->Rechts().mm() - m->Links().mm();
            const double h = m->Unten().mm() - m->Oben().mm();
            const bool bild = dynamic_cast<TQvImage *>(m) != nullptr;
            switch (was) {
            case 1:
                // The member can only move left here, so its left edge goes first; case 3 moves
                // right and starts with the right edge.
                m->SetLinks(Length::fromMm(L));
                m->SetRechts(Length::fromMm(L + w));
                break;
            case 2: {
                const double o = L + (R - L) / 2 - w / 2;
                // In a group from 10 to 50, a member 10 wide belongs at 25. If it lies at 12 to
                // 22, 25 is beyond its right edge, so the right edge moves first to 35 and the
                // left follows to 25. A member at 40 to 50 starts with its left edge. Pictures
                // take the first branch regardless.
                if (bild || o < m->Rechts().mm()) {
                    m->SetLinks(Length::fromMm(o));
                    // The second edge is worked out from the first as the member now reports it,
                    // which keeps the width even if the setter stored a slightly different value.
                    m->SetRechts(Length::fromMm(m->Links().mm() + w));
                } else {
                    m->SetRechts(Length::fromMm(o + w));
                    m->SetLinks(Length::fromMm(m->Rechts().mm() - w));
                }
                break;
            }
            case 3:
                m->SetRechts(Length::fromMm(R));
                m->SetLinks(Length::fromMm(R - w));
                break;
            case 4:
                m->SetOben(Length::fromMm(T));
                m->SetUnten(Length::fromMm(T + h));
                break;
            case 5: {
                const double o = T + (B - T) / 2 - h / 2;
                // The same choice of order as in case 2, with top and bottom in place of left and
                // right.
                if (bild || o < m->Unten().mm()) {
                    m->SetOben(Length::fromMm(o));
                    m->SetUnten(Length::fromMm(m->Oben().mm() + h));
                } else {
                    m->SetUnten(Length::fromMm(o + h));
                    m->SetOben(Length::fromMm(m->Unten().mm() - h));
                }
                break;
            }
            case 6: {
                auto *text = dynamic_cast<TQvLabel *>(m);
                if (text && !dynamic_cast<TqvTextfeld *>(m)) {
                    // The descent is used as a fraction of the box height, so the box hangs below
                    // B by that part. With h = 10 and r = 0.2 the label runs from B - 8 to B + 2,
                    // while other members end exactly at B.
                    const double r = text->GetFontDescent();
                    m->SetUnten(Length::fromMm(B + r * h));
                    m->SetOben(Length::fromMm(B + r * h - h));
                } else {
                    m->SetUnten(Length::fromMm(B));
                    m->SetOben(Length::fromMm(B - h));
                }
                break;
            }
            default:
                break;
            }
            m->UpdateShape(false);
        }
    } catch (const std::exception &e) {
        qdbase::SQLMonitor(QStringLiteral("TqvMark.Ausrichten: ") + QString::fromUtf8(e.what()));
    }
    // SetMarkiert ignores a value it already has, so the mark is taken off and set again to
    // refresh handles and panel for the aligned group. The group ends up marked.
    SetMarkiert(false);
    SetMarkiert(true);
}

void TqvMark::UpdateMarkierteObjekte(bool komplett)
{
    // Relies on the caller having brought the four pixel fields up to date.
    SetCBounds(iLeft, iTop, iWidth, iHeight);
    // Panel and handles follow only on a complete update; the members are refreshed either way.
    if (komplett) {
        if (blatt_ && blatt_->Panel && blatt_->ME_aktiv)
            InEigenschaften(*blatt_->Panel);
        if (FMarkiert)
            UpdateEcken();
    }
    for (TQvShape *m : MarkerList)
        m->UpdateShape(false);
}

void TqvMark::EnableMarkierteObjekte(bool m)
{
    for (TQvShape *e : MarkerList) {
        e->Enabled = m;
        e->Visible = m;
    }
}

void TqvMark::LoescheMarkierteObjekte()
{
    // The member leaves the list before the sheet frees it, so no dangling pointer remains. No
    // iterator is held across the calls, so the list may change during them.
    while (!MarkerList.empty()) {
        TQvShape *m = MarkerList.front();
        MarkerList.erase(MarkerList.begin());
        // This has to run while the symbol still exists, that is, before the sheet removes it.
        if (auto *sy = dynamic_cast<TQvSymbol *>(m))
            sy->DestroySymbol();
        if (blatt_)
            blatt_->Entferne(m);
    }
}

void TqvMark::ChangeLinien(double e)
{
    for (TQvShape *m : MarkerList)
        if (!dynamic_cast<TQvImage *>(m))
            m->ChangeLinien(e);
}

// ---- handles

void TqvMark::_InitEcken()
{
    // Old handles go first, so that repeated calls do not pile up a second set.
    _LoescheEcken();
    ErzeugeStandardEcken(true, true);
    UpdateEcken();
}

void TqvMark::UpdateEcken()
{
    // During a drag the handles stay where they are; InEigenschaften holds back for the same flag.
    if (wirdgezogen)
        return;
    for (const auto &g : Ecken)
        g->updateShape();
}

void TqvMark::_EnableEcken(bool e)
{
    TQvShape::_EnableEcken(e);
}

void TqvMark::SetMarkiert(bool Value)
{
    // A disabled marker keeps its present state, and a repeated value costs nothing.
    if (!Enabled || Value == FMarkiert)
        return;
    FMarkiert = Value;
    _EnableEcken(Value);
    if (!blatt_ || !blatt_->Panel || !blatt_->ME_aktiv)
        return;
    if (Value) {
        EnableEingabe(*blatt_->Panel);
        InEigenschaften(*blatt_->Panel);
    } else {
        // When the group is unmarked, the panel passes to the sheet, in the same order of enabling
        // first and filling second.
        blatt_->EnableEingabe(*blatt_->Panel);
        blatt_->InEigenschaften(*blatt_->Panel);
    }
}

bool TqvMark::PointInShape(int32_t x, int32_t y)
{
    // The point is relative to the marker's own corner. The whole frame counts, including gaps
    // between members, so the group can be hit there as well.
    return x >= 0 && y >= 0 && x <= Width() && y <= Height();
}

void TqvMark::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t, int32_t)
{
    // The frame is drawn only on screen and only while it is still a rubber band.
    if (mode != kModusBildschirm || Pen.Style == psClear)
        return;
    canvas.Pen = Pen;
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(0, 0, Width(), Height());
}

// ---- property panel

void TqvMark::EnableEingabe(EditorPanelState &panel)
{
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eLinks_en = v.eOben_en = v.eBreite_en = v.eHoehe_en = true;
    v.eBreiteProz_en = v.eHoeheproz_en = true;
    v.lHoeheproz_vis = v.lBreiteProz_vis = v.eBreiteProz_vis = v.eHoeheproz_vis = false;
    v.ZeigeGroesse(true);
    v.GroupBoxFarben_Caption = Sprachtext(QStringLiteral(" Linien und Farben "));
    v.eLinie_en = v.eLinie_vis = true;
    v.btnFarbeUmriss_en = v.btnFarbeVoll_en = v.CheckTransparent_en = true;
    v.eStyle_en = false;
    v.btnFarbeUmriss_vis = v.btnFarbeVoll_vis = v.eStyle_vis = true;
    v.panelFarbeVollUntergrund_vis = v.panelFarbeUmrissUntergrund_vis = v.lFarbeVoll_vis = true;
    v.GroupBoxSchrift_Caption = Sprachtext(QStringLiteral(" Schrift "));
    v.GroupBoxSchrift_vis = true;
    v.eSchriftbox_en = v.eSchrifttyp_en = true;
    v.eSGroesse_en = v.lSGroesse_en = v.eSGroesse_vis = v.lSGroesse_vis = true;
    v.eWinkel_en = v.btnWinkel_en = false;
    v.eMPx_en = v.eMPy_en = v.lMPx1_en = v.lMPx2_en = v.lMPy1_en = v.lMPy2_en = true;
    v.btnSchlossAuf_vis = false;
    v.btnSchlossZu_vis = true;
    v.GroupBoxWeitere_vis = true;
    spezialfelderAus(v);
    v.eFormat_en = v.eFormat_vis = v.eDSNummer_en = v.eDSNummer_vis = false;
    v.eHoriz_en = v.eHoriz_vis = v.eVertikal_en = v.eVertikal_vis = false;
    v.lFormat_vis = v.lDSNummer_vis = false;
    v.eAusrichtung_vis = true;
    v.btnOptionenNur1_en = v.btnOptionenNicht1_en = v.btnOptionenOptional1_en = false;
    v.btnOptionenNur2_en = v.btnOptionenNicht2_en = v.btnOptionenOptional2_en = false;
    v.lOptionenNur_vis = v.lOptionenNicht_vis = v.lOptionenOptional_vis = false;
    v.lFeldindex_vis = false;
    v.PanelText_en = v.PanelText_vis = v.PanelTextfeld_en = v.PanelTextfeld_vis = false;
    // Flags left over from the element edited before would otherwise make EigenschaftenZuweisen
    // write that element's values to the whole group.
    panel.Changed.LoescheAenderungen();
    // Claims the panel; InEigenschaften refuses to fill it for any other object.
    panel.Objekt = this;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmEinfgen_en = m.mmDuplizieren_en = true;
    m.mmLschen_en = m.mmPosition_en = m.mmDrehen_en = m.mmGroesse_en = true;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmText_en = m.mmtextFormatieren_en = true;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
    m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = false;
    m.mmOptionen_en = m.mmSymbolAufloesen_en = false;
}

void TqvMark::InEigenschaften(EditorPanelState &panel)
{
    if (wirdgezogen || panel.Objekt != this || InEingabeUnterdruecken)
        return;
    qdbase::SQLMonitor(QStringLiteral("TqvMark.InEigenschaften in"));
    // Filling the fields must not count as user input. The former value is restored at the end, so
    // a lock set by a caller survives.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    d.eLinks = Links().mm();
    d.eOben = Oben().mm();
    d.eBreite = Rechts().mm() - Links().mm();
    d.eHoehe = Unten().mm() - Oben().mm();
    // The size at filling time is kept alongside the percentages, which start again at 100.
    panel.OrigBreite = d.eBreite;
    panel.OrigHoehe = d.eHoehe;
    // The centre of the group: left 10 and width 40 give 30.
    d.eMPx = Links().mm() + d.eBreite / 2;
    d.eMPy = Oben().mm() + d.eHoehe / 2;
    d.eBreiteProz = d.eHoeheProz = 100;
    d.eWinkel = 0;
    // Members may differ in pen, colour and style, so neutral values are shown from here on. They
    // reach a member only if the matching change flag is set.
    d.eLinie = 0;
    d.FarbeVoll = d.FarbeUmriss = clBtnFace;
    d.Transparent = true;
    d.eStyle = 4;
    d.Spezial = d.Spezial2 = false;
    d.Gradientstartcolor = d.Gradientendcolor = clBtnFace;
    d.gradientwidth = d.FarbeVollWidth;
    panel.Visu.lOptionenNur_caption.clear();
    panel.Visu.lOptionenNicht_caption.clear();
    panel.Visu.lOptionenOptional_caption.clear();
    panel.Changed.ChangeGesperrt = alt;
    qdbase::SQLMonitor(QStringLiteral("TqvMark.InEigenschaften out"));
}

void TqvMark::EigenschaftenZuweisen(EditorPanelState &panel)
{
    // Keeps InEigenschaften from refilling the panel while the members are being changed, which
    // would overwrite input not yet applied.
    InEingabeUnterdruecken = true;
    try {
        // A copy, so the values stay fixed even if the panel data change during the assignment.
        const TMaskenEditorDatenRec d = panel.Daten;
        // Position and size are applied without asking a change flag, and to pictures too; the
        // loop below skips those.
        SetzeRahmen(d.eLinks, d.eOben, d.eBreite, d.eHoehe);
        const TMaskenEditorChangedRec &c = panel.Changed;
        for (TQvShape *m : MarkerList) {
            if (dynamic_cast<TQvImage *>(m))
                continue;
            // Only properties the user changed are passed on, so members keep their individual
            // values in the others.
            if (c.FuellungFarbeChanged)
                m->SetBrushColor(d.FarbeVoll);
            if (c.UmrissFarbeChanged)
                m->SetPenColor(d.FarbeUmriss);
            if (c.TransparentChanged)
                m->SetBrushStyle(d.Transparent ? bsClear : bsSolid);
            if (c.LinieChanged)
                m->SetLinie(d.eLinie);
            if (c.SchriftGroesseChanged)
                m->SetFontHeight(d.eSGroesse);
            if (c.SchriftChanged)
                m->SetFontName(d.Schrift.left(255));
            if (c.SchrifttypChanged)
                m->SetFontStyle(d.Schrifttyp);
            // Reads the pen colour that SetPenColor has set above, so this step must stay behind
            // it.
            if (c.UmrissFarbeChanged)
                m->SetFontColor(m->Pen.Color);
            if (c.LinieStyleChanged)
                m->SetLinieStyle(Nr2Penstyle_(d.eStyle));
        }
        // The flags are used up; left standing, they would apply the same values again at the next
        // assignment.
        panel.Changed.LoescheAenderungen();
        panel.Objekt = this;
    } catch (const std::exception &e) {
        qdbase::SQLMonitor(QStringLiteral("TqvMark.EigenschaftenZuweisen: ") +
                           QString::fromUtf8(e.what()));
    }
    // Has to be reset before the next call, which would otherwise return without showing the
    // values the group really took on. A logged std::exception arrives here as well.
    InEingabeUnterdruecken = false;
    InEigenschaften(panel);
}

} // namespace qdlabel
