/*
 * Keeps four corner points in millimetres and derives everything else from them: the edges as
 * minimum and maximum, the pixel bounds from the edges, and the painted shape. Turning and
 * mirroring rewrite the corners themselves, so no angle has to be remembered and the order of the
 * corners may run either way round. DoPaint puts them in clockwise order, then calls formPass once
 * per gradient step for the fill and once more for the outline. The radius qvrR is shared by
 * editing, painting and storing, and has to be limited again after the sides or the radius change.
 * Save and Load must handle the same fields in the same order.
 */
#include "label/elements/QvRect.h"

#include "base/Sprache.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvVerlauf.h"

#include <QFileInfo>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qdlabel {

namespace {
double abstand(QPointF p, QPointF q)
{
    return std::hypot(q.x() - p.x(), q.y() - p.y());
}
} // namespace

TqvRect::TqvRect(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    PlatziereNeuOderLade(X, Y, 0, 0);
}

// The base copies its own part and TQvEckpunkte the corners; a field added to this class must be
// copied here too, or duplicates lose it.
TqvRect::TqvRect(const TqvRect &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), TQvEckpunkte(sh)
{
    gedreht = sh.gedreht;
    geaendert = sh.geaendert;
    qvrR = sh.qvrR;
    istrund = sh.istrund;
    isthalbtransparent = sh.isthalbtransparent;
}

void TqvRect::SetzeKante(Kante k, Length v)
{
    // A box of no extent spans from a leading edge only.
    VerschiebeKante(Waagerecht(k), Vorn(k), v, kMinAusdehnung, Vorn(k));
    if (!Vorn(k))
        BegrenzeRadius();
    PasseGrenzenAn(Waagerecht(k));
}

// Measures the real sides, not the bounding box, so it also holds for a turned rectangle. With
// sides of 40 and 10 mm a radius of 8 becomes 5. It only ever lowers qvrR: enlarging the box later
// does not bring the old radius back.
void TqvRect::BegrenzeRadius()
{
    const auto e = EckenMm();
    qvrR = std::min({qvrR, abstand(e[0], e[1]) / 2, abstand(e[1], e[2]) / 2,
                     abstand(e[2], e[3]) / 2, abstand(e[3], e[0]) / 2});
}

void TqvRect::SetWinkel(double w)
{
    FWinkel = w;
    if (FWinkel != 0) {
        gedreht = true;
        auto e = EckenMm();
        if (DreheUmDiagonalen(e, FWinkel)) {
            // The turn now lives in the corners, so the angle goes back to 0. The nested call
            // skips this branch, which ends the recursion; keeping the angle would leave the same
            // turn recorded twice.
            SetzeEckenMm(e);
            SetWinkel(0);
        }
    }
    setzeBounds();
}

void TqvRect::setzeBounds()
{
    iLeft = Konvmm2Pix(Links(), true, true, false);
    // A box without extent still gets one pixel in each direction.
    iWidth = std::max(1, Konvmm2Pix(Rechts() - Links(), true, true, true));
    iTop = Konvmm2Pix(Oben(), false, true, false);
    iHeight = std::max(1, Konvmm2Pix(Unten() - Oben(), false, true, true));
    // With dontupdate set, the stored pixel values are still renewed and only the call that passes
    // them on is left out.
    if (!dontupdate)
        SetCBounds(iLeft, iTop, iWidth, iHeight);
}

// While a rounded rectangle is dragged its radius follows the size: a fifth of the width, or a
// fifth of the height if the first value exceeds the whole height. 100 x 15 mm gives 20, which is
// more than 15, so 3; 100 x 30 mm keeps 20 and is then limited to 15.
void TqvRect::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    TQvShape::MouseMoveBeiEingabe(x, y);
    if (istrund) {
        qvrR = 0.2 * std::fabs((qvrP2x - qvrP1x).mm());
        if (qvrR > std::fabs((qvrP4y - qvrP1y).mm()))
            qvrR = 0.2 * std::fabs((qvrP4y - qvrP1y).mm());
        // The limit that loading applies, so a saved rectangle comes back unchanged.
        BegrenzeRadius();
    }
}

void TqvRect::Spiegeln(bool horizontal)
{
    SetMarkiert(false);
    if (horizontal) {
        // The middle is taken before the loop because Links() and Rechts() follow the corners and
        // would shift while these are being changed. With edges at 10 and 30 the middle is 20, so
        // a corner at 10 goes to 30 and the extent stays the same.
        const double m = Links().mm() + (Rechts().mm() - Links().mm()) / 2;
        for (Length *x : Xs())
            *x = Length::fromMm(2 * m - x->mm());
    } else {
        const double m = Oben().mm() + (Unten().mm() - Oben().mm()) / 2;
        for (Length *y : Ys())
            *y = Length::fromMm(2 * m - y->mm());
    }
    SetMarkiert(true);
}

// Draws one shape, either its fill or its outline, from corners that must come clockwise on the
// page. In screen mode the pixels count from the element's own top left corner, in the other modes
// from the origin of the sheet.
void TqvRect::formPass(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty,
                       const QPointF ecken[4], double radius, bool fuellen)
{
    const bool forpaint = mode != kModusDrucker;
    const bool relativ = mode == kModusBildschirm;
    const int32_t ox = relativ ? Konvmm2Pix(Links(), true, forpaint, false) : 0;
    const int32_t oy = relativ ? Konvmm2Pix(Oben(), false, forpaint, false) : 0;
    auto pix = [&](QPointF p, bool begrenzen) {
        int32_t x = Konvmm2Pix(Length::fromMm(p.x()), true, forpaint, false) - ox;
        int32_t y = Konvmm2Pix(Length::fromMm(p.y()), false, forpaint, false) - oy;
        // A point on the right or lower edge would fall one pixel outside the element, so it is
        // pulled back to the last column or row.
        if (relativ && begrenzen) {
            if (x >= Width())
                x = Width() - 1;
            if (y >= Height())
                y = Height() - 1;
        }
        return QPoint(x - startx, y - starty);
    };
    const int32_t r = Konvmm2Pix(Length::fromMm(radius), false, forpaint, true);
    // A radius that rounds to no pixel is drawn as a plain polygon, which also keeps the division
    // by r2 below away from zero.
    if (r <= 0) {
        QPolygon poly;
        for (int i = 0; i < 4; ++i)
            poly << pix(ecken[i], true);
        // Half-transparent over a picture: the picture lightened, no fill and no outline.
        if (isthalbtransparent && !Farbverlauf && poly[0].x() == poly[3].x() &&
            poly[0].y() == poly[1].y()) {
            if (const TQvImage *bild = BildDarunter()) {
                if (fuellen)
                    ZeigeBildAufgehellt(canvas, *bild, poly[0], poly[1].x() - poly[0].x(),
                                        poly[2].y() - poly[0].y());
                return;
            }
        }
        canvas.Polygon(poly);
        return;
    }
    QPointF C[4], A[4], B[4];
    const double r2 = radius * std::sqrt(2.0);
    for (int i = 0; i < 4; ++i) {
        const QPointF p = ecken[i], q = ecken[(i + 1) % 4];
        const double len = std::hypot(q.x() - p.x(), q.y() - p.y());
        // acos yields only 0 to pi, so an edge running upwards is mirrored into the other half of
        // the circle.
        double theta = len > 0 ? std::acos(std::clamp((q.x() - p.x()) / len, -1.0, 1.0)) : 0;
        if (p.y() > q.y())
            theta = 2 * M_PI - theta;
        // The centre of the rounding lies on the bisector, 45 degrees from the edge, at radius
        // times root 2, so it is one radius away from both sides. Corner (0, 0) with radius 5 and
        // an edge to the right gives (5, 5).
        C[i] = p + r2 * QPointF(std::cos(theta + M_PI / 4), std::sin(theta + M_PI / 4));
        double phi = std::acos(std::clamp((C[i].x() - p.x()) / r2, -1.0, 1.0));
        if (C[i].y() > p.y())
            phi = 2 * M_PI - phi;
        // A is where the rounding meets the edge coming from the previous corner, B where it meets
        // the edge to the next. In the example phi is 7 pi / 4, so A is (0, 5) and B is (5, 0).
        A[i] = C[i] + radius * QPointF(std::cos(3 * M_PI / 4 - phi), std::sin(3 * M_PI / 4 - phi));
        B[i] = C[i] + radius * QPointF(std::cos(5 * M_PI / 4 - phi), std::sin(5 * M_PI / 4 - phi));
    }
    QPoint c[4], a[4], b[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = pix(C[i], false);
        a[i] = pix(A[i], false);
        b[i] = pix(B[i], false);
    }
    // The fill is put together from the inner polygon between the centres, a full circle at each
    // corner and a strip along each side. The pieces overlap, so the pen must be clear or their
    // borders would show.
    if (fuellen) {
        canvas.Polygon(QPolygon({c[0], c[1], c[2], c[3]}));
        for (int i = 0; i < 4; ++i)
            canvas.Ellipse(c[i].x() - r, c[i].y() - r, c[i].x() + r, c[i].y() + r);
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            canvas.Polygon(QPolygon({b[i], a[j], c[j], c[i]}));
        }
        return;
    }
    for (int i = 0; i < 4; ++i)
        canvas.Arc(c[i].x() - r, c[i].y() - r, c[i].x() + r, c[i].y() + r, b[i].x(), b[i].y(),
                   a[i].x(), a[i].y());
    // The straight sides use the points pulled inside the element, while the arcs above and the
    // fill use the unlimited ones. Each side runs from B of one corner to A of the next.
    for (int i = 0; i < 4; ++i) {
        a[i] = pix(A[i], true);
        b[i] = pix(B[i], true);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        canvas.MoveTo(a[j].x(), a[j].y());
        canvas.LineTo(b[i].x(), b[i].y());
    }
}

// Compares pixel bounds and takes the first match in list order. Without an owner or list the
// result is null, and formPass then draws the ordinary polygon.
const TQvImage *TqvRect::BildDarunter() const
{
    const TQvElementListe *liste = Owner() ? Owner()->ElementListe() : nullptr;
    if (!liste)
        return nullptr;
    constexpr int32_t kRand = 10;
    for (int32_t i = 0; i < liste->Count(); ++i) {
        const auto *b = dynamic_cast<const TQvImage *>(liste->At(i));
        if (b && b->Top() <= Top() + kRand && b->Left() <= Left() + kRand &&
            b->Top() + b->Height() >= Top() + Height() - kRand &&
            b->Left() + b->Width() >= Left() + Width() - kRand)
            return b;
    }
    return nullptr;
}

void TqvRect::ZeigeBildAufgehellt(TQvCanvas &canvas, const TQvImage &bild, QPoint ziel,
                                  int32_t breite, int32_t hoehe) const
{
    // If the picture holds no image in memory, it is read from its file for this call only; the
    // element itself is not changed.
    QImage quelle = bild.Bild;
    if (quelle.isNull() && QFileInfo(bild.Bildname).isFile())
        quelle.load(bild.Bildname);
    if (quelle.isNull() || bild.Width() <= 0 || bild.Height() <= 0 || breite <= 0 || hoehe <= 0)
        return;
    // Source pixels per displayed pixel. A source 1200 wide shown 300 wide gives 4, so a rectangle
    // starting 50 pixels inside the picture starts at source column 200.
    const double sx = double(quelle.width()) / bild.Width();
    const double sy = double(quelle.height()) / bild.Height();
    const QRect teil(int(std::lround((Left() - bild.Left()) * sx)),
                     int(std::lround((Top() - bild.Top()) * sy)), int(std::lround(Width() * sx)),
                     int(std::lround(Height() * sy)));
    QImage ausschnitt = quelle.copy(teil)
                            .scaled(breite, hoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    {
        // The inner block ends the painter before the image is drawn; ARGB32 is a format a
        // QPainter can paint on, whatever the source had.
        QPainter p(&ausschnitt);
        // White at about 39 percent: a black channel rises from 0 to 100, a white one stays 255.
        p.setOpacity(100 / 255.0);
        p.fillRect(ausschnitt.rect(), Qt::white);
    }
    canvas.painter().drawImage(ziel, ausschnitt);
}

void TqvRect::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    const bool forpaint = mode != kModusDrucker;
    const auto mm = EckenMm();
    QPointF ecken[4] = {mm[0], mm[1], mm[2], mm[3]};
    // A mirrored rectangle runs the other way round; painting wants it clockwise on the page.
    const double flaeche = (ecken[1].x() - ecken[0].x()) * (ecken[2].y() - ecken[0].y()) -
                           (ecken[1].y() - ecken[0].y()) * (ecken[2].x() - ecken[0].x());
    if (flaeche < 0)
        std::swap(ecken[1], ecken[3]);

    const double L = Links().mm(), R = Rechts().mm(), O = Oben().mm(), U = Unten().mm();
    TQvVerlaufSchritte schritte;
    // A clear brush has nothing to grade, so it gets no gradient steps.
    const bool verlauf = Farbverlauf && Brush.Style != bsClear;
    if (verlauf)
        schritte = VerlaufSchritte(*this, std::min((R - L) / 2, (U - O) / 2) * colorTrenner1 / 100,
                                   forpaint);
    // The radius shrinks along with the shape: 10 mm with colorTrenner1 at 50 and 5 steps loses 1
    // per step, giving 10, 9, 8, 7, 6. schritte.n must not be 0, not even without a gradient.
    const double b = qvrR * colorTrenner1 / 100 / schritte.n;
    const QPointF M(L + (R - L) / 2, O + (U - O) / 2);

    SetzeLinienStift(canvas, forpaint, psClear);
    canvas.Brush = Brush;

    // If the first and fourth corners do not both lie on the left edge, the shape counts as
    // sloping and its corners move towards the middle by t. Otherwise every side moves inwards by
    // t.
    const bool schraeg = qvrP1x != Links() || qvrP4x != Links();
    for (int k = 1; k <= schritte.n; ++k) {
        QPointF innen[4];
        const double t = (k - 1) * schritte.c;
        for (int i = 0; i < 4; ++i) {
            QPointF p = ecken[i];
            if (verlauf && t > 0) {
                if (schraeg) {
                    const QPointF zu = M - p;
                    const double len = std::hypot(zu.x(), zu.y());
                    if (len > 0)
                        p += zu * (t / len);
                } else {
                    p.rx() += p.x() < M.x() ? t : -t;
                    p.ry() += p.y() < M.y() ? t : -t;
                }
            }
            innen[i] = p;
        }
        // The colour is mixed anew from the element's own brush in each step, not from the last
        // result, which would pile up the shares. Later steps are smaller and cover the middle of
        // earlier ones.
        if (verlauf)
            canvas.Brush.Color =
                GetColor2C(Brush.Color, Brushcolor2, float(k * 100.0 / schritte.n));
        formPass(canvas, mode, startx, starty, innen, qvrR - (k - 1) * b, true);
    }

    // The outline comes after all fills, at full size and radius, so that no gradient step covers
    // it.
    canvas.Pen.Style = Pen.Style;
    canvas.Brush.Style = bsClear;
    formPass(canvas, mode, startx, starty, ecken, qvrR, false);
    ZeichneMarken(canvas, mode);
}

void TqvRect::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    ohneSchrift(panel);
    zeigeSpezial(panel.Visu, Spezialfeld::Zahl1,
                 Sprachtext(QStringLiteral("Rundungsradius (mm)")) + QLatin1Char(':'), !gesperrt);
}

void TqvRect::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TqvRect");
    if (!PanelZeigt(*this, panel))
        return;
    // The lock keeps these writes from coming back as user input: EigenschaftenZuweisen returns at
    // once while it is set. The previous value is restored, so nested calls keep an outer lock.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    panel.Daten.eSpezial1 = qvrR;
    panel.Daten.Spezial = isthalbtransparent;
    panel.Changed.ChangeGesperrt = alt;
}

void TqvRect::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    // NaN, infinity and negative entries leave the radius as it was.
    if (std::isfinite(panel.Daten.eSpezial1) && panel.Daten.eSpezial1 >= 0)
        qvrR = panel.Daten.eSpezial1;
    isthalbtransparent = panel.Daten.Spezial;
    TQvShape::EigenschaftenZuweisen(panel);
    // Limited only after the base class has taken its values, since these may change the sides;
    // the panel is then refilled with the radius really used.
    BegrenzeRadius();
    InEigenschaften(panel);
    UpdateEcken();
}

void TqvRect::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypRechteck, LBB, AktIndex, Zaehlen);
    SaveBool(gedreht, LBB, AktIndex, Zaehlen);
    SaveBool(geaendert, LBB, AktIndex, Zaehlen);
    for (const Length *v : Koordinaten())
        SaveLaenge(*v, LBB, AktIndex, Zaehlen);
    SaveDouble(qvrR, LBB, AktIndex, Zaehlen);
    // The version stands before the two flags so that Load can tell whether they follow.
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    SaveBool(istrund, LBB, AktIndex, Zaehlen);
    SaveBool(isthalbtransparent, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

// Starts behind the type character that Save writes first. On failure it returns at once, and
// fields already read keep their new values.
bool TqvRect::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                   TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    if (!LoadBool(gedreht, LBB, AktIndex, MaxIndex) ||
        !LoadBool(geaendert, LBB, AktIndex, MaxIndex))
        return false;
    if (!LadeEckpunkte(LBB, AktIndex, MaxIndex) || !LoadDouble(qvrR, LBB, AktIndex, MaxIndex) ||
        !laengeMoeglich(qvrR))
        return false;
    int32_t version = 0;
    if (!LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // Blocks up to version 8 have no istrund and those below 18 no isthalbtransparent; reading
    // them anyway would shift every later field. The members then keep the values they had.
    if (version > 8 && !LoadBool(istrund, LBB, AktIndex, MaxIndex))
        return false;
    if (version >= 18 && !LoadBool(isthalbtransparent, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

void TqvRect::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    for (int32_t t = 1; t <= 8; ++t)
        Ecken.push_back(std::make_unique<TQvRundung>(this, t));
    TQvShape::_InitEcken();
}

} // namespace qdlabel
