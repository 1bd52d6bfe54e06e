/*
 * Draws a wire coil as a helix seen at an angle, set pixel by pixel, and carries its data through
 * copying, the design stream and the property panel. Two angles in degrees and a number of turns
 * describe the coil; box, pen and print conditions come from the base class. Painting works from
 * these values and the pixel box on each call and keeps nothing between calls. Save and Load must
 * agree on field order, and panel values reach the element only while the panel's change lock is
 * off.
 */
#include "label/elements/QvSpule.h"

#include "base/Sprache.h"
#include "label/druck/Length.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvIntern.h"

#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <utility>
#include <cmath>
#include <unordered_set>

namespace qdlabel {

// A coil built at the load position keeps beimladen set, which makes EnableEingabe stop after its
// base part.
TQvSpule::TQvSpule(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    PlatziereNeuOderLade(X, Y, 20, 50);
}

// Position and size are settled afterwards by CreateDup. A field added to the coil must be copied
// here too, or duplicates lose it.
TQvSpule::TQvSpule(const TQvSpule &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    xwinkel = sh.xwinkel;
    zwinkel = sh.zwinkel;
    windungen = sh.windungen;
}

void TQvSpule::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    const bool forpaint = mode != kModusDrucker;
    const bool relativ = mode == kModusBildschirm;
    const TPixKasten k = PixelKasten(forpaint);
    const int32_t x0 = k.x, y0 = k.y, c = k.w, n = k.h;
    SetzeLinienStift(canvas, forpaint, Pen.Style);
    const int32_t p = canvas.Pen.Width;

    // Pixels of axis per turn; no turns, or none that can be drawn, paint nothing.
    const double f = windungen != 0 ? (n - 2) / windungen : 0;
    // This also catches a box exactly 2 pixels high and a NaN or infinite turn count. The return
    // comes before ZeichneMarken, so no marks are drawn either.
    if (f == 0 || !std::isfinite(f))
        return;
    const double cx = std::cos(xwinkel * 2 * M_PI / 360);
    const double cz = std::cos(zwinkel * 2 * M_PI / 360);
    // Leaves room for the pen: c = 20 and p = 1 give r = 9.
    const int32_t r = (c - p - 1) / 2;
    // Samples per pixel of axis; a coil being dragged is drawn coarsely to keep up with the mouse.
    const int32_t l = wirdgezogen ? 2 : 100;

    // Only samples and pen pixels that can land in the visible part are worked through: a
    // sample's row lies within |r| of its axis position s / l.
    const QRect sicht = canvas.Sichtbar();
    if (sicht.isEmpty())
        return;
    const int64_t ox = relativ ? -int64_t(startx) : x0, oy = relativ ? -int64_t(starty) : y0;
    const int64_t samples = int64_t(n) * l;
    const int64_t rand = std::abs(int64_t(r)) + 2;
    // p is subtracted only at the top because the pen diagonal runs downwards, so a sample above
    // the visible part can still reach into it.
    const int64_t von = std::max<int64_t>(0, (sicht.top() - oy - p - rand) * l);
    const int64_t bis = std::min<int64_t>(samples, (sicht.bottom() + 1 - oy + rand) * l);
    // Beyond a budget of pixel steps every k-th sample is taken: only coils far larger than
    // anything visible reach it.
    constexpr int64_t kBudget = int64_t(1) << 24;
    const int64_t proSample =
        std::max<int64_t>(1, std::min<int64_t>(p, int64_t(sicht.width()) + sicht.height()));
    const int64_t schritt = std::max<int64_t>(1, (bis - von) * proSample / kBudget + 1);

    // Every pixel is set once, so a merging pen mode sees each only one time.
    std::unordered_set<int64_t> gesetzt;
    QPolygon punkte;
    for (int64_t s = von; s < bis; s += schritt) {
        // Turns completed at sample s. With n = 52 and 5 turns f is 10, so at l = 100 sample 250
        // gives q = 0.25, a quarter turn. A negative turn count makes phi negative and winds the
        // coil the other way.
        const double q = double(s) / (f * l);
        const double phi = (q - std::trunc(q)) * 2 * M_PI;
        const double u = r * std::sin(phi);
        const int64_t X = int64_t(roundHalfEven(r * std::cos(phi) - cx * u)) + c / 2;
        const int64_t Y = roundHalfEven(double(s) / l + cz * u);
        // The sum of cosine and sine can exceed r, so parts left of or above the box are cut off
        // here.
        if (X < 0 || Y < 0)
            continue;
        // The diagonal k = 0 .. p - 1 from (ox + X, oy + Y), cut to the visible part.
        const int64_t px = ox + X, py = oy + Y;
        const int64_t k0 = std::max<int64_t>({0, sicht.left() - px, sicht.top() - py});
        const int64_t k1 = std::min<int64_t>({p, sicht.right() + 1 - px, sicht.bottom() + 1 - py});
        for (int64_t k = k0; k < k1; ++k) {
            const QPoint pt(int(px + k), int(py + k));
            if (relativ && (pt.x() < 0 || pt.y() < 0))
                continue;
            // The unsigned cast keeps a negative y from spilling into the half of the key that
            // holds x.
            if (gesetzt.insert(int64_t(pt.x()) << 32 | uint32_t(pt.y())).second)
                punkte << pt;
        }
    }
    canvas.SetzePixel(punkte);
    ZeichneMarken(canvas, mode);
}

// The type letter goes first, yet Load starts at xwinkel, so the index must already be past the
// letter when Load is called.
void TQvSpule::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypSpule, LBB, AktIndex, Zaehlen);
    SaveDouble(xwinkel, LBB, AktIndex, Zaehlen);
    SaveDouble(zwinkel, LBB, AktIndex, Zaehlen);
    SaveDouble(windungen, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvSpule::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadDouble(xwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(zwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(windungen, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

void TQvSpule::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    const bool frei = !gesperrt;
    nurUmrissMitWinkeln(panel, frei);
    TMaskenEditorVisuRec &v = panel.Visu;
    zeigeSpezial(v, Spezialfeld::Check, Sprachtext(QStringLiteral("andere Richtung")), frei);
    zeigeSpezial(v, Spezialfeld::Zahl1, Sprachtext(QStringLiteral("Windungen")) + QLatin1Char(':'),
                 frei);
}

void TQvSpule::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TQvSpule");
    if (!PanelZeigt(*this, panel))
        return;
    // The lock makes EigenschaftenZuweisen return at once if filling the panel triggers it. The
    // previous value is restored, so a lock set by a caller survives.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    d.eSpezial1 = windungen;
    d.eSpezial2 = xwinkel;
    d.eSpezial3 = zwinkel;
    d.Spezial = false;
    panel.Changed.ChangeGesperrt = alt;
}

void TQvSpule::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // The three values are taken together or not at all; the base values are assigned either way.
    if (std::isfinite(d.eSpezial1) && std::isfinite(d.eSpezial2) && std::isfinite(d.eSpezial3)) {
        windungen = d.eSpezial1;
        xwinkel = d.eSpezial2;
        zwinkel = d.eSpezial3;
    }
    TQvShape::EigenschaftenZuweisen(panel);
    // Refills the panel with what the element actually kept, replacing a rejected entry.
    InEigenschaften(panel);
    UpdateEcken();
}

} // namespace qdlabel
