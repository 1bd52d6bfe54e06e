/*
 * Keeps a polyline as a list of vertices in millimetres, PANeu, from which the box edges, the
 * pixel bounds and the drawing are derived. Pixel input comes in through AddPoint and
 * MouseMoveBeiEingabe, is converted, and ends in setzeBounds, which works out the pixel box anew.
 * Moving an edge, turning and mirroring rewrite the vertices themselves, so no transformation is
 * stored beside them. Save and Load share one field order and finish in the base shape.
 * Eigenschaftengesperrt and ChangeGesperrt keep filling the panel and reading it from setting each
 * other off.
 */
#include "label/elements/QvPLinie.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvVerlauf.h"

#include <QPolygon>
#include <algorithm>
#include <utility>
#include <cmath>

namespace qdlabel {

namespace {
void trace(const char *text)
{
    qdbase::SQLMonitor(QLatin1String(text));
}
} // namespace

TQvPolyLinie::TQvPolyLinie(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    // Stays true for an element built for loading; EnableEingabe leaves the polyline's own panel
    // fields alone while it is set.
    beimladen = true;
    if (X != kLadePos || Y != kLadePos) {
        SetLinks(KonvPix2mm(X, true, true, false));
        SetOben(KonvPix2mm(Y, false, true, false));
        StartX = X;
        StartY = Y;
        AddPoint(X, Y, false);
        // The second vertex lies on the first and is the one MouseMoveBeiEingabe drags along.
        // Until it moves, the box has no extent and DoPaint draws nothing.
        AddPoint(X, Y, false);
        beimladen = false;
    }
}

// phZeigeEcken is not taken over, so a copy starts with its vertex grips off.
TQvPolyLinie::TQvPolyLinie(const TQvPolyLinie &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), PANeu(sh.PANeu), IstPolygon(sh.IstPolygon)
{
}

std::unique_ptr<TQvPolyLinie> TQvPolyLinie::CreateDup(const TQvPolyLinie &sh, bool MitPos,
                                                      int32_t x, int32_t y, TQvContainer *NeuOwner)
{
    std::unique_ptr<TQvPolyLinie> p(new TQvPolyLinie(sh, NeuOwner));
    p->PlatziereKopie(MitPos, x, y);
    // A copy of an empty polyline gets two vertices, the least that DoPaint and Save accept.
    if (p->PANeu.empty()) {
        p->AddPoint(0, 0, false);
        p->AddPoint(0, 0, false);
    }
    return p;
}

namespace {

// The smallest (or largest) x (or y) of the vertices; 0 for none.
Length aeusserste(const std::vector<TDPoint> &punkte, bool horiz, bool groesste)
{
    if (punkte.empty())
        return {};
    Length e = horiz ? punkte.front().x : punkte.front().y;
    for (const TDPoint &p : punkte) {
        const Length c = horiz ? p.x : p.y;
        if (groesste ? e < c : c < e)
            e = c;
    }
    return e;
}

} // namespace

Length TQvPolyLinie::GetLinks() const
{
    return aeusserste(PANeu, true, false);
}

Length TQvPolyLinie::GetRechts() const
{
    return aeusserste(PANeu, true, true);
}

Length TQvPolyLinie::GetOben() const
{
    return aeusserste(PANeu, false, false);
}

Length TQvPolyLinie::GetUnten() const
{
    return aeusserste(PANeu, false, true);
}

// Works out how far the edge has to travel, limits that so the box cannot turn inside out, then
// recomputes the coordinate of every vertex on that axis.
void TQvPolyLinie::SetzeKante(Kante k, Length laenge)
{
    const bool w = Waagerecht(k), vorn = Vorn(k);
    const double v = laenge.mm();
    // Both edges are read before the loop, because Links() and its siblings are computed from the
    // vertices that the loop changes.
    const double anfang = (w ? Links() : Oben()).mm(), ende = (w ? Rechts() : Unten()).mm();
    double d = v - (vorn ? anfang : ende);
    if (!PANeu.empty() && d != 0) {
        // An edge pushed past its opposite stops kMinAusdehnung short of it. With a box from 10 to
        // 30, moving the left edge to 35 gives d = 25 and a = 20, so d becomes 20 -
        // kMinAusdehnung; moving the right edge to 5 is limited the same way with the sign
        // reversed.
        const double a = ende - anfang;
        if (vorn && d > 0 && d >= a && a > 0)
            d = a - kMinAusdehnung;
        else if (!vorn && d < 0 && a <= -d && a > 0)
            d = -(a - kMinAusdehnung);
        for (auto &p : PANeu) {
            Length &c = w ? p.x : p.y;
            // A box without extent on this axis has nothing to stretch, so its vertices all move
            // to the new position.
            c = Length::fromMm(a > 0 ? gestreckteKante(c.mm(), d, anfang, ende, a, vorn) : v);
        }
    }
    PasseGrenzenAn(w);
}

void TQvPolyLinie::SetWinkel(double w)
{
    FWinkel = w;
    if (FWinkel == 0 || PANeu.empty())
        return;
    // The pivot is taken before the loop, since the box changes as soon as the first vertex moves.
    // The angle is in radians, and y grows downwards: around (10, 10), a quarter turn takes (15,
    // 10) to (10, 15).
    const double mx = Links().mm() + (Rechts().mm() - Links().mm()) / 2;
    const double my = Oben().mm() + (Unten().mm() - Oben().mm()) / 2;
    const double c = std::cos(FWinkel), s = std::sin(FWinkel);
    // A vertex on the centre stays where it is.
    for (auto &p : PANeu) {
        const double rx = p.x.mm() - mx, ry = p.y.mm() - my;
        p = TDPoint(mx + rx * c - ry * s, my + rx * s + ry * c);
    }
    // The turn is now part of the vertices. The nested call returns at the zero test, and without
    // it the angle would remain set on geometry that is already turned.
    SetWinkel(0);
    SetTopHeightLeftWidth();
}

// The vertices mark the middle of the stroke, so the pixel box is widened by the pen, half of it
// before the first edge. A pen of 5 pixels moves iLeft back by 2 and adds 5 to iWidth, which also
// gives a perfectly upright line a width.
void TQvPolyLinie::setzeBounds(bool horizontal, bool vertikal)
{
    if (horizontal) {
        const int32_t a = Konvmm2Pix(Length::fromMm(Linienstaerke), true, true, true);
        iLeft = Konvmm2Pix(Links(), true, true, false) - a / 2;
        iWidth = a + Konvmm2Pix(Rechts() - Links(), true, true, true);
    }
    if (vertikal) {
        const int32_t a = Konvmm2Pix(Length::fromMm(Linienstaerke), false, true, true);
        iTop = Konvmm2Pix(Oben(), false, true, false) - a / 2;
        iHeight = a + Konvmm2Pix(Unten() - Oben(), false, true, true);
    }
    // While Load appends vertices, dontupdate lets the fields follow but holds back SetCBounds.
    if (!dontupdate)
        SetCBounds(iLeft, iTop, iWidth, iHeight);
}

void TQvPolyLinie::SetLeftWidth()
{
    setzeBounds(true, false);
}

void TQvPolyLinie::SetTopHeight()
{
    setzeBounds(false, true);
}

void TQvPolyLinie::SetTopHeightLeftWidth()
{
    trace("TqvPolyLinie.SetTopHeightLeftWidth in");
    setzeBounds(true, true);
    trace("TqvPolyLinie.SetTopHeightLeftWidth out");
}

void TQvPolyLinie::setLORU(Length, Length, Length, Length)
{
    SetTopHeightLeftWidth();
}

void TQvPolyLinie::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    trace("TqvPolyLinie.MouseMoveBeiEingabe in");
    if (Owner()) {
        x += Owner()->UntergrundLeft();
        y += Owner()->UntergrundTop();
    }
    if (PANeu.empty())
        return;
    // Expects the vertex being placed to be the last one; the owner's offset has been added before
    // the conversion to millimetres.
    PANeu.back() = {KonvPix2mm(x, true, true, false), KonvPix2mm(y, false, true, false)};
    // Makes InEigenschaften return at once if the new bounds lead to it, so the panel is not
    // refilled at each mouse move.
    Eigenschaftengesperrt = true;
    SetTopHeightLeftWidth();
    Eigenschaftengesperrt = false;
    trace("TqvPolyLinie.MouseMoveBeiEingabe out");
}

void TQvPolyLinie::AddPoint(int32_t x, int32_t y, bool MitEcke)
{
    trace("TqvPolyLinie.AddPoint in");
    AddPointe(KonvPix2mm(x, true, true, false), KonvPix2mm(y, false, true, false), MitEcke);
    trace("TqvPolyLinie.AddPoint out");
}

// Exceptions end here and become false, which Load uses to stop appending while it reads on.
bool TQvPolyLinie::AddPointe(Length xe, Length ye, bool /*MitEcke*/)
{
    trace("TqvPolyLinie.AddPointe in");
    try {
        PANeu.push_back({xe, ye});
        SetTopHeightLeftWidth();
    } catch (...) {
        return false;
    }
    trace("TqvPolyLinie.AddPointe out");
    return true;
}

// Has no lower limit: below two vertices the element stays in memory but is neither drawn nor
// saved.
void TQvPolyLinie::DeleteLastPoint()
{
    if (PANeu.empty())
        return;
    PANeu.pop_back();
    SetTopHeightLeftWidth();
}

// Reflects each vertex at the middle of the box: with edges at 10 and 30 the middle is 20, and 12
// becomes 2 * 20 - 12 = 28. The extremes swap places, so the box stays the same and the bounds
// need no update. A polyline with vertices ends up marked, whether or not it was before.
void TQvPolyLinie::Spiegeln(bool horizontal)
{
    if (PANeu.empty())
        return;
    SetMarkiert(false);
    if (horizontal) {
        const double m = Links().mm() + (Rechts().mm() - Links().mm()) / 2;
        for (auto &p : PANeu)
            p.x = Length::fromMm(2 * m - p.x.mm());
    } else {
        const double m = Oben().mm() + (Unten().mm() - Oben().mm()) / 2;
        for (auto &p : PANeu)
            p.y = Length::fromMm(2 * m - p.y.mm());
    }
    SetMarkiert(true);
}

void TQvPolyLinie::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    trace("TqvPolyLinie.DoPaint in");
    const double L = Links().mm(), R = Rechts().mm(), O = Oben().mm(), U = Unten().mm();
    if (PANeu.size() < 2 || (L == R && O == U))
        return;
    const bool forpaint = mode != kModusDrucker;
    // On screen the points are relative to the element's own box and the start offset; in the
    // other modes they keep their absolute position and startx and starty are not applied.
    const bool relativ = mode == kModusBildschirm;

    canvas.Pen.Width = std::max(1, Konvmm2Pix(Length::fromMm(Linienstaerke), true, forpaint, true));
    canvas.Pen.Mode = gesperrt && FMarkiert ? pmMergePenNot : Pen.Mode;
    canvas.Pen.Color = Pen.Color;
    canvas.Brush = Brush;

    const int32_t ox = Konvmm2Pix(Length::fromMm(L), true, forpaint, false);
    const int32_t oy = Konvmm2Pix(Length::fromMm(O), false, forpaint, false);
    auto formPass = [&](const std::vector<TDPoint> &punkte) {
        QPolygon poly;
        const int32_t q = canvas.Pen.Width / 2;
        for (const auto &p : punkte) {
            int32_t x = Konvmm2Pix(p.x, true, forpaint, false);
            int32_t y = Konvmm2Pix(p.y, false, forpaint, false);
            if (relativ) {
                // Half the pen is added because setzeBounds placed the box that much further out;
                // the minimum keeps rounding from pushing a point beyond the last pixel.
                x = std::min(x - ox + q, Width() - 1) - startx;
                y = std::min(y - oy + q, Height() - 1) - starty;
            }
            poly << QPoint(x, y);
        }
        if (IstPolygon)
            canvas.Polygon(poly);
        else if (poly.size() == 2) {
            canvas.MoveTo(poly[0].x(), poly[0].y());
            canvas.LineTo(poly[1].x(), poly[1].y());
        } else
            canvas.Polyline(poly);
    };

    if (IstPolygon) {
        TQvVerlaufSchritte schritte;
        const bool verlauf = Farbverlauf && Brush.Style != bsClear;
        if (verlauf)
            schritte = VerlaufSchritte(
                *this, std::min((R - L) / 2, (U - O) / 2) * colorTrenner1 / 100, forpaint);
        const double mx = L + (R - L) / 2, my = O + (U - O) / 2;
        // Bands are painted from the outside in, each over the one before. The first has t = 0 and
        // is the full outline, so the order must not be reversed.
        for (int k = 1; k <= schritte.n; ++k) {
            std::vector<TDPoint> band = PANeu;
            const double t = (k - 1) * schritte.c;
            if (verlauf && t > 0)
                for (auto &p : band) {
                    const double dx = mx - p.x.mm(), dy = my - p.y.mm();
                    const double len = std::hypot(dx, dy);
                    // Moves the vertex t millimetres along the line to the centre: with dx = 3, dy
                    // = 4 and t = 1 it shifts by 0.6 and 0.8. A vertex on the centre has length 0
                    // and must skip the division.
                    if (len > 0)
                        p = TDPoint(p.x.mm() + dx * t / len, p.y.mm() + dy * t / len);
                }
            if (verlauf)
                canvas.Brush.Color =
                    GetColor2C(Brush.Color, Brushcolor2, float(k * 100.0 / schritte.n));
            // The bands carry no border; the outline follows in a pass of its own.
            canvas.Pen.Style = psClear;
            formPass(band);
        }
    }
    // With a filled brush, the outline pass would paint over the bands.
    canvas.Brush.Style = bsClear;
    canvas.Pen.Style = Pen.Style;
    // Styles other than psSolid are drawn one pixel wide, whatever Linienstaerke says.
    if (Pen.Style != psSolid)
        canvas.Pen.Width = 1;
    formPass(PANeu);
    ZeichneMarken(canvas, mode);
    trace("TqvPolyLinie.DoPaint out");
}

// The order of the fields is the file format and must match Load. The type character is written
// first but not read by Load, which expects AktIndex to stand behind it.
void TQvPolyLinie::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    if (PANeu.size() < 2)
        return;
    SaveChar(kTypPolyLinie, LBB, AktIndex, Zaehlen);
    SaveBool(IstPolygon, LBB, AktIndex, Zaehlen);
    SaveInteger(int32_t(PANeu.size()), LBB, AktIndex, Zaehlen);
    for (const auto &p : PANeu) {
        SaveLaenge(p.x, LBB, AktIndex, Zaehlen);
        SaveLaenge(p.y, LBB, AktIndex, Zaehlen);
    }
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvPolyLinie::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                        TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t n = 0;
    if (!LoadBool(IstPolygon, LBB, AktIndex, MaxIndex) || !LoadInteger(n, LBB, AktIndex, MaxIndex))
        return false;
    // Must be reset on the failure path inside the loop too, or the element would stop passing on
    // its bounds.
    dontupdate = true;
    bool anhaengen = true;
    for (int32_t i = 0; i < n; ++i) {
        Length x, y;
        if (!LoadLaenge(x, LBB, AktIndex, MaxIndex) || !LoadLaenge(y, LBB, AktIndex, MaxIndex)) {
            dontupdate = false;
            return false;
        }
        // After a failed append the remaining coordinates are still read, so that AktIndex arrives
        // at the version number.
        if (anhaengen)
            anhaengen = AddPointe(x, y, false);
    }
    dontupdate = false;
    int32_t version = 0;
    if (!LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

// A vertex grip is given the index of its vertex in PANeu, so the grips have to match the current
// list.
void TQvPolyLinie::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    if (phZeigeEcken)
        for (size_t i = 0; i < PANeu.size(); ++i)
            Ecken.push_back(std::make_unique<TqvPLEcke>(this, int32_t(i)));
    TQvShape::_InitEcken();
}

void TQvPolyLinie::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen || !AufBlatt())
        return;
    ohneSchrift(panel);
    const bool frei = !gesperrt;
    zeigeSpezial(panel.Visu, Spezialfeld::Check, Sprachtext(QStringLiteral("Polygon")), frei);
    zeigeSpezial(panel.Visu, Spezialfeld::Check2,
                 Sprachtext(QStringLiteral("Eckpunkte verschiebbar")), frei);
}

void TQvPolyLinie::InEigenschaften(EditorPanelState &panel)
{
    if (Eigenschaftengesperrt)
        return;
    ShapeInEigenschaften(*this, panel, "TqvPolyLinie");
    if (!PanelZeigt(*this, panel))
        return;
    // Writing these values must not come back as user input: EigenschaftenZuweisen returns while
    // the lock is set. The former state is restored rather than cleared, so a lock set by a caller
    // survives.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    panel.Daten.Spezial = IstPolygon;
    panel.Daten.Spezial2 = phZeigeEcken;
    panel.Changed.ChangeGesperrt = alt;
}

void TQvPolyLinie::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt || !AufBlatt())
        return;
    IstPolygon = panel.Daten.Spezial;
    if (panel.Daten.Spezial2 != phZeigeEcken) {
        phZeigeEcken = panel.Daten.Spezial2;
        // Only the grips are built anew: unmarking would hand the panel to the sheet, whose
        // values the element would then take.
        if (Markiert() && !gesperrt) {
            _LoescheEcken();
            _InitEcken();
        }
    }
    // The base takes its own values first; then the panel is filled from the element, so that it
    // shows what was really accepted.
    TQvShape::EigenschaftenZuweisen(panel);
    InEigenschaften(panel);
    UpdateEcken();
}

} // namespace qdlabel
