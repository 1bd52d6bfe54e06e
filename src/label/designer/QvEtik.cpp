/*
 * Computes and paints the label outline on the sheet. Its place is held in pixels and also in
 * millimetres from the underlay's corner; the Set functions derive the millimetres from the
 * pixels, and the Get functions lead back at the current zoom. ZeichneLabelBlatt paints from back
 * to front: underlay, outline, margin bands, e-mail aids, grid. For a design with a label stock it
 * first calls BlattGroesseAusFormat, because DruckrandBaender subtracts the stock margins derived
 * there.
 */
#include "label/designer/QvEtik.h"

#include "label/designer/DesignerIntern.h"
#include "label/druck/Length.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvDEtik.h"
#include "projects/dbProjectBase.h"

#include <QPainter>
#include <cmath>

namespace qdlabel {

namespace {

// A length in outline pixels: at the zoom on the sheet, plain inches elsewhere.
int32_t mmPix(Length l, double L, double zoom)
{
    return zoom > 0 ? l.toZoomedPixels(L, zoom) : l.toDevicePixels(L);
}

// Near and far paper edge along one axis for the alignment choice 0, 1 or 2.
void kanten(int32_t wahl, int32_t groesse, int32_t papier, int32_t &n, int32_t &f)
{
    // For an outline of 400 and paper of 300 pixels, choice 1 gives 50 and 350, choice 2 gives 100
    // and 400, and others give 0 and 300. Paper larger than the outline makes edges fall outside:
    // 500 centred on 400 gives -50 and 450.
    switch (wahl) {
    case 1:
        n = (groesse - papier) / 2;
        f = groesse + (papier - groesse) / 2;
        break;
    case 2:
        n = groesse - papier;
        f = groesse;
        break;
    default:
        n = 0;
        f = papier;
        break;
    }
}

bool istEMail(TdbProjectBase *label)
{
    // A missing label counts as no e-mail design.
    return label && label->EMailTyp() != 0;
}

} // namespace

void BlattGroesseAusFormat(TQvEtik &o)
{
    // Letter, A4, A5 and B5 upright and across, and 4.25 by 5 inches.
    struct Groesse
    {
        Length b, h;
    };
    constexpr auto cm = [](double b, double h) {
        return Groesse{Length::fromCm(b), Length::fromCm(h)};
    };
    static constexpr Groesse kFormate[] = {cm(21.59, 27.94), cm(27.94, 21.59), cm(21, 29.7),
                                           cm(29.7, 21),     cm(14.8, 21),     cm(21, 14.8),
                                           cm(18.2, 25.7),   cm(25.7, 18.2),   cm(10.795, 12.7)};
    // The format is the index into the table, so the order of its entries must stay. A format
    // above 10 keeps the sheet size already stored, and the margins below are then derived from
    // that.
    if (o.format < std::size(kFormate)) {
        o.ablattbreite = kFormate[o.format].b;
        o.ablatthoehe = kFormate[o.format].h;
    } else if (o.format == 9) {
        // Endless paper: the label's width, an A4 page long.
        o.ablattbreite = o.Widthmm;
        o.ablatthoehe = Length::fromMm(297);
    } else if (o.format == 10) {
        o.ablattbreite = o.Widthmm;
        o.ablatthoehe = o.Heightmm;
    }
    // The margin is what remains after all columns, with habstand taken as the full step from one
    // label to the next. A sheet 210 mm wide with a left margin of 7 and three steps of 66 leaves
    // 5.
    o.rrandmm = o.ablattbreite - o.lrandmm - o.habstand * o.anzhoriz;
    o.brandmm = o.ablatthoehe - o.trandmm - o.vabstand * o.anzvert;
}

TDruckrandBaender DruckrandBaender(const TQvEtik &o, const TDruckrandLage &l)
{
    // Without a label stock these stay 0, and the printer's margins count in full.
    int32_t lr = 0, rr = 0, tr = 0, br = 0;
    if (l.mitEtikette) {
        lr = mmPix(o.lrandmm, l.LX, l.zoom);
        rr = mmPix(o.rrandmm, l.LX, l.zoom);
        tr = mmPix(o.trandmm, l.LY, l.zoom);
        br = mmPix(o.brandmm, l.LY, l.zoom);
    }
    // The stock margin lies outside the label, so just the rest of the dead margin reaches in: 30
    // pixels against a stock margin of 12 leave 18. A negative result means that the dead margin
    // ends before the label begins.
    const int32_t lm = mmPix(o.LeftMargin, l.LX, l.zoom) - lr;
    const int32_t rm = mmPix(o.RightMargin, l.LX, l.zoom) - rr;
    const int32_t tm = mmPix(o.TopMargin, l.LY, l.zoom) - tr;
    const int32_t bm = mmPix(o.BottomMargin, l.LY, l.zoom) - br;
    const int32_t pw = mmPix(o.PaperWidth, l.LX, l.zoom);
    const int32_t ph = mmPix(o.PaperHeight, l.LY, l.zoom);
    int32_t nx = 0, fx = 0, ny = 0, fy = 0;
    // For example 0x21 means choice 1 horizontally and choice 2 vertically.
    kanten(l.ausricht & 0x0F, l.W, pw, nx, fx);
    kanten((l.ausricht >> 4) & 0x0F, l.H, ph, ny, fy);
    const int32_t dx = mmPix(l.versatzH, l.LX, l.zoom);
    const int32_t dy = mmPix(l.versatzV, l.LY, l.zoom);
    TDruckrandBaender b;
    // With W 400, paper 300 centred, both margins 12 and dx 3, the left band runs from 53 to 65
    // and the right one from 341 to 353. The steps below stretch them to 0 and 400, so the strips
    // beside the paper are covered too.
    b.links = {nx + dx, dy, nx + lm + dx, l.H + dy};
    b.oben = {dx, ny + dy, l.W + dx, ny + tm + dy};
    b.rechts = {fx - rm + dx, dy, fx + dx, l.H + dy};
    b.unten = {dx, fy - bm + dy, l.W + dx, fy + dy};
    // Each band still reaches its own edge of the outline.
    b.links.x1 = std::min(b.links.x1, 0);
    // Along its length a band is not shifted by the calibration; it spans the whole outline.
    b.links.y1 = 0;
    b.links.y2 = l.H;
    b.oben.y1 = std::min(b.oben.y1, 0);
    b.oben.x1 = 0;
    b.oben.x2 = l.W;
    b.rechts.x2 = std::max(b.rechts.x2, l.W);
    b.rechts.y1 = 0;
    b.rechts.y2 = l.H;
    b.unten.y2 = std::max(b.unten.y2, l.H);
    b.unten.x1 = 0;
    b.unten.x2 = l.W;
    return b;
}

double GitterSchritt(double abstand, double ppi, double zoomprozent)
{
    // The step stays unrounded. The painter rounds the multiples of it, so the error does not add
    // up across the sheet.
    return Length::fromMm(abstand).toZoomedPixelsExactFromCm(ppi, zoomprozent);
}

void GitterTeilung(double g, int32_t &teile, int32_t &breite)
{
    // The bounds belong to the lower class: a step of 70 gives 5 parts and width 2, a step of 30
    // gives 1 and 1.
    teile = g > 70 ? 10 : g > 30 ? 5 : 1;
    breite = g > 70 ? 3 : g > 30 ? 2 : 1;
}

void SetTopmm(TQvBlatt &b)
{
    // Measured from the underlay and not from the widget, so that scrolling, which moves the
    // underlay, leaves the millimetres unchanged.
    ZoomPixNachMm(b.LabelBlatt.Topmm, b.LabelBlatt.Top - b.Blattuntergrund.Top, b.PixelsPerInchy(),
                  b.aktzoomprozent);
}

void SetLeftmm(TQvBlatt &b)
{
    ZoomPixNachMm(b.LabelBlatt.Leftmm, b.LabelBlatt.Left - b.Blattuntergrund.Left,
                  b.PixelsPerInchx(), b.aktzoomprozent);
}

int32_t GetTopPix(const TQvBlatt &b)
{
    // The reverse of SetTopmm: the underlay's present offset is added back.
    return ZoomMmNachPix(b.LabelBlatt.Topmm, b.PixelsPerInchy(), b.aktzoomprozent) +
           b.Blattuntergrund.Top;
}

int32_t GetLeftPix(const TQvBlatt &b)
{
    return ZoomMmNachPix(b.LabelBlatt.Leftmm, b.PixelsPerInchx(), b.aktzoomprozent) +
           b.Blattuntergrund.Left;
}

int32_t GetWidthPix(const TQvBlatt &b)
{
    return ZoomMmNachPix(b.LabelBlatt.Widthmm, b.PixelsPerInchx(), b.aktzoomprozent);
}

int32_t GetHeightPix(const TQvBlatt &b)
{
    return ZoomMmNachPix(b.LabelBlatt.Heightmm, b.PixelsPerInchy(), b.aktzoomprozent);
}

void ZentriereLabelBlatt(TQvBlatt &b)
{
    TQvEtik &o = b.LabelBlatt;
    // The size has to be set before centring, and the millimetres follow last because they are
    // read from the new Left and Top. A width of 300 in a client area of 800 gives Left 250; a
    // width of 900 gives 0.
    o.Width = GetWidthPix(b);
    o.Height = GetHeightPix(b);
    o.Left = o.Width < b.ClientWidth ? (b.ClientWidth - o.Width) / 2 : 0;
    o.Top = o.Height < b.ClientHeight ? (b.ClientHeight - o.Height) / 2 : 0;
    SetTopmm(b);
    SetLeftmm(b);
}

void SetDruckrand(TQvBlatt &b, bool an, TdbProjectBase *label)
{
    TQvEtik &o = b.LabelBlatt;
    // The printer's page is read just when the state changes from off to on, so asking for on
    // again does not refresh it. For an e-mail design even switching off does nothing.
    if (an == o.FDruckrand || istEMail(label))
        return;
    o.FDruckrand = an;
    if (!an)
        return;
    // Overwrites the paper part of the outline alone; its label sizes stay. Without a printer
    // source the earlier page values remain in use.
    if (auto &quelle = DruckerDaten())
        static_cast<TPapierSeite &>(o) = PapierSeite(quelle());
}

void ZeichneLabelBlatt(QPainter &p, TQvBlatt &b, TdbProjectBase *label, QColor untergrund,
                       QColor stift, int32_t stiftBreite)
{
    const TQvPuli &u = b.Blattuntergrund;
    p.fillRect(u.Left, u.Top, u.Width, u.Height, untergrund);
    if (!b.HatLabelBlatt)
        return;
    TQvEtik &o = b.LabelBlatt;
    const int32_t W = o.Width, H = o.Height;
    if (W <= 0 || H <= 0)
        return;
    p.save();
    // From here on (0, 0) is the outline's corner, the system in which DruckrandBaender gives its
    // bands.
    p.translate(o.Left, o.Top);
    QPen rahmen(stift);
    rahmen.setWidth(std::max(1, stiftBreite));
    p.setPen(rahmen);
    p.setBrush(Qt::white);
    // A pen one pixel wide adds a pixel to the drawn rectangle, hence W - 1 and H - 1 to fill W by
    // H.
    if (o.Rund)
        p.drawRoundedRect(QRect(0, 0, W - 1, H - 1), 8, 8);
    else
        p.drawRect(0, 0, W - 1, H - 1);
    const double zoom = b.aktzoomprozent;
    // The aids below scale with the zoom, so without one the bare outline is all that is drawn.
    if (zoom <= 0) {
        p.restore();
        return;
    }
    const double LX = b.PixelsPerInchx(), LY = b.PixelsPerInchy();
    const double gx = GitterSchritt(o.Gitterabstand, LX, zoom);
    const double gy = GitterSchritt(o.Gitterabstand, LY, zoom);
    if (o.FDruckrand && !istEMail(label)) {
        TDruckrandLage l;
        l.W = W;
        l.H = H;
        l.LX = LX;
        l.LY = LY;
        l.zoom = zoom;
        // The sizes are derived anew at each such painting and written into the sheet's own label,
        // not into a copy.
        l.mitEtikette = label && !label->_Etikette().trimmed().isEmpty();
        if (l.mitEtikette)
            BlattGroesseAusFormat(o);
        if (label) {
            l.ausricht = label->ausricht();
            l.versatzH = Length::fromMm(label->VersatzH());
            l.versatzV = Length::fromMm(label->VersatzV());
        }
        const TDruckrandBaender bd = DruckrandBaender(o, l);
        const QColor farbe(213, 213, 255);
        // x2 and y2 are exclusive, whereas a QRect built from two points includes both, hence the
        // minus 1.
        for (const TDruckrandBand &r : {bd.links, bd.oben, bd.rechts, bd.unten})
            p.fillRect(QRect(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1)), farbe);
    }
    const uint8_t mail = label ? label->EMailTyp() : 0;
    if (mail == 3) {
        QPen trenn(untergrund);
        trenn.setWidth(6);
        p.setPen(trenn);
        // A line in the underlay's colour splits the outline into two halves; for W 400 it is
        // centred on x 199.
        const int32_t x = roundHalfEven(W / 2.0) - 1;
        p.drawLine(x, 0, x, H);
    } else if (mail == 1) {
        p.setPen(Qt::blue);
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(9);
        p.setFont(f);
        const QFontMetrics fm(f);
        const int32_t h = fm.height();
        const char *zeilen[] = {
            "Bei einer Text-EMail spielt die Plazierung der Texte und Platzhalter auf dem Blatt "
            "keine Rolle,",
            "sondern nur die Reihenfolge, in der diese auf das Blatt gezogen werden.",
            "Platzhalter brauchen keine Beschriftung (wird automatisch eingesetzt)."};
        for (int32_t i = 0; i < 3; ++i)
            p.drawText(0, i * h + fm.ascent(), QString::fromUtf8(zeilen[i]));
    }
    // Besides hiding a grid too dense to see, this keeps the step above 0, without which the loops
    // below would not end.
    if (gx > 1 && gy > 1 && o.FGitter) {
        const QColor hell(229, 229, 229), linie(192, 192, 192);
        auto raster = [&](double g, int32_t laenge, int32_t quer, bool senkrecht) {
            int32_t teile = 1, breite = 1;
            GitterTeilung(g, teile, breite);
            // A cell is begun as long as its start lies inside, so a cut-off last cell still gets
            // its subdivisions.
            for (int32_t k = 1; (k - 1) * g < laenge; ++k) {
                p.setPen(QPen(hell, 1));
                for (int32_t i = 1; i < teile; ++i) {
                    // With g 50 and 5 parts, the first light line of the second cell lies at (1 +
                    // 1/5) * 50 = 60.
                    const int32_t v = roundHalfEven((k - 1 + double(i) / teile) * g);
                    senkrecht ? p.drawLine(v, 0, v, quer) : p.drawLine(0, v, quer, v);
                }
                const int32_t v = roundHalfEven(k * g);
                p.setPen(QPen(linie, breite));
                senkrecht ? p.drawLine(v, 0, v, quer) : p.drawLine(0, v, quer, v);
            }
        };
        raster(gx, W, H, true);
        raster(gy, H, W, false);
        // The crossings are marked after both rasters, or the lines would paint over the dots.
        p.setPen(QPen(Qt::blue, 1));
        for (int32_t i = 1; roundHalfEven(i * gx) < W; ++i)
            for (int32_t j = 1; roundHalfEven(j * gy) < H; ++j)
                p.drawPoint(roundHalfEven(i * gx), roundHalfEven(j * gy));
    }
    p.restore();
}

} // namespace qdlabel
