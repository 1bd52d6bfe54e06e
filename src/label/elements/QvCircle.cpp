/*
 * Draws, edits, mirrors and stores an ellipse, arc or sector, and the wave that repeats its
 * outline as nested rings. The box is held in millimetres and the arc angles in radians; painting
 * turns both into pixels, and the panel shows the angles in degrees. The wave calls the circle's
 * methods for panel, saving and loading and adds its ring count, but paints by itself through a
 * helper that skips rings nobody would see. Saving and loading must keep the same field order.
 */
#include "label/elements/QvCircle.h"

#include "base/Sprache.h"
#include "label/druck/Length.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvVerlauf.h"

#include <QPoint>
#include <QRect>
#include <utility>
#include <algorithm>
#include <cmath>

namespace qdlabel {

TqvCircle::TqvCircle(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    PlatziereNeuOderLade(X, Y, 0, 0);
}

// Only the fields declared in this class are copied by hand, so a new one must be added here or
// copies lose it.
TqvCircle::TqvCircle(const TqvCircle &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    qvcWinkel1 = sh.qvcWinkel1;
    qvcWinkel2 = sh.qvcWinkel2;
    Kreisbogen = sh.Kreisbogen;
    istkreis = sh.istkreis;
}

void TqvCircle::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    // A round shape takes the shorter drag distance for both sides, measured in the frame of
    // StartX and StartY after adding the underlay offset. With start (100, 100), offset 10 and
    // mouse (150, 120) the distances are 60 and 30, so the mouse position becomes (120, 120).
    // Moves left of or above the start count as 0.
    if (istkreis && Owner()) {
        const int32_t ul = Owner()->UntergrundLeft(), ut = Owner()->UntergrundTop();
        int32_t sx = std::max(x + ul, StartX);
        int32_t sy = std::max(y + ut, StartY);
        if (sx - StartX < sy - StartY)
            sy = StartY + (sx - StartX);
        else if (sy - StartY < sx - StartX)
            sx = StartX + (sy - StartY);
        x = sx - ul;
        y = sy - ut;
    }
    TQvShape::MouseMoveBeiEingabe(x, y);
}

void TqvCircle::Spiegeln(bool horizontal)
{
    SetMarkiert(false);
    // Every angle is mirrored, 0 as well; only a full ellipse stays as it is.
    if (!IstVollEllipse()) {
        // A horizontal mirror turns w into pi - w, which flips the cosine; a vertical one turns it
        // into 2 pi - w, which flips the sine. An angle of 0.5 becomes about 2.64 or 5.78.
        const double achse = horizontal ? kPi : k2Pi;
        auto gespiegelt = [achse](double w) {
            // fmod keeps the sign of its dividend, so a negative result is lifted by one turn: w =
            // 4 gives -0.86 and then 5.42.
            double a = std::fmod(achse - w, k2Pi);
            if (a < 0)
                a += k2Pi;
            // A tiny negative value plus 2 pi can round to 2 pi itself; it is folded to 0 to keep
            // the range half open.
            return a >= k2Pi ? 0.0 : a;
        };
        // Mirroring reverses the direction of the arc, so start and end also change places. The
        // new end is held in a because the next line overwrites the start.
        const double a = gespiegelt(qvcWinkel1);
        qvcWinkel1 = gespiegelt(qvcWinkel2);
        qvcWinkel2 = a;
    }
    SetMarkiert(true);
}

// Takes the box centre plus the half axes times cosine and sine, so angle 0 is at the right and
// angles grow towards larger y. The box (10, 0, 40, 20) at pi / 2 gives (30, 20) mm, which is then
// converted as a position, not as a length.
QPoint TqvCircle::EllipsenPunkt(double a, double l, double t, double w, double h, bool forpaint)
{
    const double x = l + w / 2 + w / 2 * std::cos(a);
    const double y = t + h / 2 + h / 2 * std::sin(a);
    return QPoint(Konvmm2Pix(Length::fromMm(x), true, forpaint, false),
                  Konvmm2Pix(Length::fromMm(y), false, forpaint, false));
}

QPoint TqvCircle::BogenPunkt(QPoint p, bool relativ, QPoint ursprung) const
{
    if (relativ)
        p -= ursprung;
    p.setX(std::max(0, p.x()));
    p.setY(std::max(0, p.y()));
    if (relativ) {
        // The last pixel inside is Width() - 1: at angle 0 a point at x = 100 in a control 100
        // wide moves to 99.
        if (p.x() >= Width())
            p.setX(Width() - 1);
        if (p.y() >= Height())
            p.setY(Height() - 1);
    }
    return p;
}

void TqvCircle::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    // An exception during drawing ends the painting of this element without reaching the caller;
    // what was drawn before stays.
    try {
        const bool forpaint = mode != kModusDrucker;
        const bool relativ = mode == kModusBildschirm;
        const double w = qvWidth.mm(), h = qvHeight.mm();
        TQvVerlaufSchritte schritte;
        const bool verlauf = Farbverlauf && Brush.Style != bsClear;
        // The gradient reaches inwards by a percentage of the shorter half axis: 40 x 20 mm with
        // colorTrenner1 at 50 gives 5 mm.
        if (verlauf)
            schritte =
                VerlaufSchritte(*this, std::min(w / 2, h / 2) * colorTrenner1 / 100, forpaint);

        // The fill passes run without a pen, otherwise each gradient step would leave an outline;
        // the real style comes back for the last pass.
        SetzeLinienStift(canvas, forpaint, psClear);
        canvas.Brush = Brush;

        const int32_t a0 = Konvmm2Pix(qvLeft, true, forpaint, false);
        const int32_t b0 = Konvmm2Pix(qvTop, false, forpaint, false);
        // Converts one box to pixels and draws it as ellipse, arc or sector. Fill steps and
        // outline share it, so both follow the same rounding.
        auto formPass = [&](double l, double t, double cw, double ch) {
            const int32_t a = Konvmm2Pix(Length::fromMm(l), true, forpaint, false);
            const int32_t b = Konvmm2Pix(Length::fromMm(t), false, forpaint, false);
            const int32_t c = Konvmm2Pix(Length::fromMm(cw), true, forpaint, true);
            const int32_t d = Konvmm2Pix(Length::fromMm(ch), false, forpaint, true);
            // On the own canvas the box shrinks by half the pen width on each side, so that the
            // stroke stays within the control; a pen of 5 gives 2.
            const int32_t K = canvas.Pen.Width / 2;
            int32_t x1 = a, y1 = b, x2 = a + c, y2 = b + d;
            if (relativ) {
                x1 = a - a0 + K;
                y1 = b - b0 + K;
                x2 = a - a0 + c - K;
                y2 = b - b0 + d - K;
            }
            x1 -= startx, x2 -= startx, y1 -= starty, y2 -= starty;
            if (IstVollEllipse()) {
                canvas.Ellipse(x1, y1, x2, y2);
                return;
            }
            // The end points are worked out from the box of the current pass, so they move inwards
            // with each gradient step.
            auto punkt = [&](double winkel) {
                return BogenPunkt(EllipsenPunkt(winkel, l, t, cw, ch, forpaint), relativ,
                                  QPoint(a0, b0)) -
                       QPoint(startx, starty);
            };
            const QPoint s = punkt(qvcWinkel1), e = punkt(qvcWinkel2);
            if (Kreisbogen)
                canvas.Arc(x1, y1, x2, y2, s.x(), s.y(), e.x(), e.y());
            else
                canvas.Pie(x1, y1, x2, y2, s.x(), s.y(), e.x(), e.y());
        };

        // Steps run from the outside in, each painting over the middle of the one before. With c =
        // 0.5 the third step is inset by 1 mm on each side and is 2 mm narrower and lower.
        for (int k = 1; k <= schritte.n; ++k) {
            const double t = verlauf ? (k - 1) * schritte.c : 0;
            // The mix starts from the element's own brush colour each time, so steps do not build
            // on each other; with n = 4 the shares are 25, 50, 75 and 100 percent.
            if (verlauf)
                canvas.Brush.Color =
                    GetColor2C(Brush.Color, Brushcolor2, float(k * 100.0 / schritte.n));
            formPass(qvLeft.mm() + t, qvTop.mm() + t, w - 2 * t, h - 2 * t);
        }
        // The outline comes after the fills, which would otherwise cover its inner half, and uses
        // a clear brush to leave them visible.
        canvas.Pen.Style = Pen.Style;
        canvas.Brush.Style = bsClear;
        formPass(qvLeft.mm(), qvTop.mm(), w, h);
        ZeichneMarken(canvas, mode);
    } catch (...) {
    }
}

// The order of these calls is the stored format. Load starts at Kreisbogen, so its caller must
// already have moved AktIndex past the type character.
void TqvCircle::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(Typkennung(), LBB, AktIndex, Zaehlen);
    SaveBool(Kreisbogen, LBB, AktIndex, Zaehlen);
    SaveDouble(qvcWinkel1, LBB, AktIndex, Zaehlen);
    SaveDouble(qvcWinkel2, LBB, AktIndex, Zaehlen);
    // The version precedes istkreis because Load needs it to decide whether that flag follows.
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    SaveBool(istkreis, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

// Stops at the first failed read or a non-finite angle. Fields read up to then keep their new
// values, so after false the element is only partly loaded.
bool TqvCircle::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                     TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadBool(Kreisbogen, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(qvcWinkel1, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(qvcWinkel2, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex) || !std::isfinite(qvcWinkel1) ||
        !std::isfinite(qvcWinkel2))
        return false;
    // Records up to version 8 hold no istkreis: the member keeps its value and reading goes on
    // with the base data.
    if (version > 8 && !LoadBool(istkreis, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

// Wave

TqvWelle::TqvWelle(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner, X, Y)
{
    const bool alt = beimladen;
    beimladen = true;
    AnzWellen = 5;
    // About 36 and 315 degrees. Their sum is not 0, so a new wave starts as open arcs and not as
    // full ellipses.
    qvcWinkel1 = 0.63;
    qvcWinkel2 = 5.495;
    Kreisbogen = true;
    beimladen = alt;
}

TqvWelle::TqvWelle(const TqvWelle &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    AnzWellen = sh.AnzWellen;
}

namespace {

// The rings i = 0 .. n - 1 of a wave, inset by round(i·w/2n) and round(i·h/2n), each drawn once:
// rings that round to the same box, and rings that cannot be seen, are left out. The rings nest,
// so those that miss the visible part, or that enclose it whole, form a run at each end; of the
// enclosing ones a filled ring keeps the innermost, whose fill covers everything visible. More
// distinct rings than the visible part has pixels along its edges would only overdraw.
template <class Kasten, class Zeichne>
void zeichneRinge(TQvCanvas &canvas, int32_t n, int32_t w, int32_t h, bool gefuellt, Kasten kasten,
                  Zeichne zeichne)
{
    // For n = 5 and a 100 x 50 box, ring 1 is inset by (10, 5) and ring 4 by (40, 20). The
    // innermost ring therefore still has a size of 20 x 10.
    const auto einsatz = [&](int64_t i) {
        return std::pair(roundHalfEven(double(i) * w / (2.0 * n)),
                         roundHalfEven(double(i) * h / (2.0 * n)));
    };
    const QRect sicht = canvas.Sichtbar();
    if (sicht.isEmpty())
        return;
    const auto box = [&](int64_t i) {
        const auto [dx, dy] = einsatz(i);
        return kasten(dx, dy);
    };
    // Encloses the visible part: its four corners lie inside the ellipse.
    const auto umschliesst = [&](int64_t i) {
        const QRectF r = box(i);
        const double rx = r.width() / 2, ry = r.height() / 2;
        // A box without extent encloses nothing, and leaving here avoids dividing by a zero radius
        // below.
        if (rx <= 0 || ry <= 0)
            return false;
        const QPointF m = r.center();
        for (const QPoint &p :
             {sicht.topLeft(), sicht.topRight(), sicht.bottomLeft(), sicht.bottomRight()}) {
            // The corner is scaled to a unit circle. For radii 50 and 25, an offset of (30, 15)
            // gives 0.72 and lies inside, while (30, 20) gives 1 and counts as not enclosed. Four
            // corners suffice because an ellipse is convex.
            const double u = (p.x() - m.x()) / rx, v = (p.y() - m.y()) / ry;
            if (u * u + v * v >= 1)
                return false;
        }
        return true;
    };
    const auto verfehlt = [&](int64_t i) { return !box(i).intersects(sicht); };
    // First index in [lo, hi) for which the (monotone) test holds, hi when none.
    const auto erster = [](int64_t lo, int64_t hi, auto test) {
        // Binary search, so even a very large ring count needs few tests. The test must change
        // from false to true at most once, which the nesting of the rings ensures.
        while (lo < hi) {
            const int64_t m = lo + (hi - lo) / 2;
            if (test(m))
                hi = m;
            else
                lo = m + 1;
        }
        return lo;
    };
    // From here i is the first ring whose outline may cross the visible part, and ende the first
    // one after it that misses it.
    int64_t i = erster(0, n, [&](int64_t k) { return !umschliesst(k); });
    const int64_t ende = erster(i, n, verfehlt);
    if (gefuellt && i > 0)
        --i;
    // A visible part of 800 x 600 allows 2816 rings; when the limit is reached, the inner ones are
    // left out.
    int64_t rest = 2 * (int64_t(sicht.width()) + sicht.height()) + 16;
    while (i < ende && rest-- > 0) {
        const auto e = einsatz(i);
        zeichne(box(i));
        // Jumps to the next ring whose rounded inset differs in either direction. With n = 1000
        // and a 100 x 100 box, rings 0 to 10 all round to 0, so ring 11 comes next.
        i = erster(i + 1, ende, [&](int64_t k) { return einsatz(k) != e; });
    }
}

} // namespace

void TqvWelle::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    // Also keeps a count of 0 from becoming a divisor in the inset calculation.
    if (AnzWellen <= 0)
        return;
    try {
        const bool forpaint = mode != kModusDrucker;
        const bool relativ = mode == kModusBildschirm;
        const TPixKasten k = PixelKasten(forpaint);
        const int32_t a = k.x, b = k.y, c = k.w, d = k.h;
        SetzeLinienStift(canvas, forpaint, Pen.Style);
        const int32_t breite = canvas.Pen.Width;
        canvas.Brush = Brush;
        const int32_t N = AnzWellen;
        const int32_t K = breite / 2;
        // The start offset applies only on the own canvas; elsewhere the rings are placed by the
        // absolute pixel box.
        const int32_t sx = relativ ? startx : 0, sy = relativ ? starty : 0;

        if (IstVollEllipse()) {
            // Full ellipses; on the own canvas the insets follow the control size.
            const int32_t bw = relativ ? Width() : c, bh = relativ ? Height() : d;
            // The rectangle is built from two corner points so that right() and bottom() give back
            // exactly these values; QRect built from a size would return one less.
            const auto kasten = [&](int32_t dx, int32_t dy) {
                return relativ ? QRect(QPoint(K + dx - sx, K + dy - sy),
                                       QPoint(bw - K - dx - sx, bh - K - dy - sy))
                               : QRect(QPoint(a + dx, b + dy), QPoint(a + c - dx, b + d - dy));
            };
            zeichneRinge(canvas, N, bw, bh, Brush.Style != bsClear, kasten, [&](const QRect &r) {
                canvas.Ellipse(r.left(), r.top(), r.right(), r.bottom());
            });
            return;
        }

        // One pair of end points from the outer box serves all arcs, because the rings share
        // centre and proportions apart from rounding.
        auto punkt = [&](double winkel) {
            return BogenPunkt(EllipsenPunkt(winkel, qvLeft.mm(), qvTop.mm(), qvWidth.mm(),
                                            qvHeight.mm(), forpaint),
                              relativ, QPoint(a, b)) -
                   QPoint(sx, sy);
        };
        const QPoint s = punkt(qvcWinkel1), e = punkt(qvcWinkel2);
        // The sector is filled once beneath the arcs and without an outline. Pen style and width
        // must then be restored, since the arcs are drawn with the same pen.
        if (!Kreisbogen) {
            canvas.Pen.Style = psClear;
            canvas.Pen.Width = 1;
            if (relativ)
                canvas.Pie(-sx, -sy, c - sx, d - sy, s.x(), s.y(), e.x(), e.y());
            else
                canvas.Pie(a, b, a + c, b + d, s.x(), s.y(), e.x(), e.y());
            canvas.Pen.Style = Pen.Style;
            canvas.Pen.Width = breite;
        }
        const auto kasten = [&](int32_t dx, int32_t dy) {
            return relativ ? QRect(QPoint(K + dx - sx, K + dy - sy),
                                   QPoint(c - K - dx - sx, d - K - dy - sy))
                           : QRect(QPoint(a + dx, b + dy), QPoint(a + c - dx, b + d - dy));
        };
        // Arcs have no fill, so enclosing rings can all be dropped; hence false.
        zeichneRinge(canvas, N, c, d, false, kasten, [&](const QRect &r) {
            canvas.Arc(r.left(), r.top(), r.right(), r.bottom(), s.x(), s.y(), e.x(), e.y());
        });
        ZeichneMarken(canvas, mode);
    } catch (...) {
    }
}

void TqvWelle::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    if (AnzWellen == 0)
        return;
    // The circle record, including the type character, comes first; count and a second version
    // follow it and must stay in this order for Load.
    TqvCircle::Save(LBB, AktIndex, Zaehlen);
    SaveInteger(AnzWellen, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
}

bool TqvWelle::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    // The chain stops at the first failure and refuses counts above kMaxWellen. The trailing
    // version is read to move the index past it; its value is not used.
    return TqvCircle::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO) &&
           LoadInteger(AnzWellen, LBB, AktIndex, MaxIndex) && AnzWellen <= kMaxWellen &&
           LoadInteger(version, LBB, AktIndex, MaxIndex);
}

void TqvCircle::_InitEcken()
{
    // Off the sheet or locked, the element gets no grips from here at all, as the base call is
    // skipped too.
    if (!AufBlatt() || gesperrt)
        return;
    Ecken.push_back(std::make_unique<TQvArcEck>(this, 1));
    Ecken.push_back(std::make_unique<TQvArcEck>(this, 2));
    TQvShape::_InitEcken();
}

void TqvCircle::EnableEingabe(EditorPanelState &panel)
{
    // The base goes first so that the settings below win over its choices.
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    ohneSchrift(panel);
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eWinkel_en = v.btnWinkel_en = false;
    panel.Menu.mmDrehen_en = false;
    const bool frei = !gesperrt;
    zeigeSpezial(v, Spezialfeld::Check, Sprachtext(QStringLiteral("Kreisbogen")), frei);
    zeigeSpezial(v, Spezialfeld::Zahl1, Sprachtext(QStringLiteral("Bogenwinkel 1")), frei);
    zeigeSpezial(v, Spezialfeld::Zahl2, Sprachtext(QStringLiteral("Bogenwinkel 2")), frei);
    zeigeSpezial(v, Spezialfeld::Check2, Sprachtext(QStringLiteral("Kreis (Höhe=Breite)")), frei);
    // The check box is enabled even on a locked element; it is only not shown there.
    v.CheckSpezial2_en = true;
}

void TqvCircle::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TqvCircle");
    if (!PanelZeigt(*this, panel))
        return;
    // While this flag is set, EigenschaftenZuweisen returns at once, so filling the panel cannot
    // write back into the element. The old value is restored instead of false, which keeps an
    // outer lock in force.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    d.Spezial = Kreisbogen;
    d.eSpezial1 = qvcWinkel1 * 360 / k2Pi;
    d.eSpezial2 = qvcWinkel2 * 360 / k2Pi;
    d.Spezial2 = istkreis;
    panel.Changed.ChangeGesperrt = alt;
}

void TqvCircle::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // Both angles are taken over or neither, so one unusable input cannot leave a mixed pair.
    if (std::isfinite(d.eSpezial1) && std::isfinite(d.eSpezial2)) {
        qvcWinkel1 = d.eSpezial1 * k2Pi / 360;
        qvcWinkel2 = d.eSpezial2 * k2Pi / 360;
    }
    Kreisbogen = d.Spezial;
    istkreis = d.Spezial2;
    TQvShape::EigenschaftenZuweisen(panel);
    // Shows the values actually accepted. The call is virtual, so for a wave it also rewrites the
    // ring count in the panel.
    InEigenschaften(panel);
    UpdateEcken();
}

void TqvWelle::EnableEingabe(EditorPanelState &panel)
{
    TqvCircle::EnableEingabe(panel);
    if (beimladen)
        return;
    zeigeSpezial(panel.Visu, Spezialfeld::Zahl3, Sprachtext(QStringLiteral("Kreisanzahl")),
                 !gesperrt);
}

void TqvWelle::InEigenschaften(EditorPanelState &panel)
{
    TqvCircle::InEigenschaften(panel);
    if (!PanelZeigt(*this, panel))
        return;
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    panel.Daten.eSpezial3 = AnzWellen;
    panel.Changed.ChangeGesperrt = alt;
}

void TqvWelle::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const double n = panel.Daten.eSpezial3;
    // Rounds and limits the input: 7.6 becomes 8 and -3 becomes 0; a non-finite input keeps the
    // old count.
    if (std::isfinite(n))
        AnzWellen = int32_t(std::clamp(std::nearbyint(n), 0.0, double(kMaxWellen)));
    // Must come after the count is stored, because the circle's method refreshes the panel and
    // would otherwise put the old count back there.
    TqvCircle::EigenschaftenZuweisen(panel);
}

} // namespace qdlabel
