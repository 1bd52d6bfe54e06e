/*
 * Sets a text character by character around an ellipse that fills the element's box. DoPaint draws
 * the ellipse and hands over to ZeichneZeichen, which places each character at an angle and
 * searches for the next angle from the measured size of the last one. Turning the element changes
 * only the start angle Schriftwinkel, never the ellipse. TQvSchriftKopf holds the font and caption
 * and carries them to and from files and the panel. Angles are kept in radians and counted
 * anticlockwise; the panel shows the spacing in degrees.
 */
#include "label/elements/QvRotLab.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "label/druck/Length.h"
#include "label/elements/QvIntern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qdlabel {

namespace {

constexpr uint32_t kBlau = 0xFF0000;
// Lastpaintbreite and Lastpainthoehe after loading: the first paint counts as a change.
constexpr int32_t kNachLaden = 100000;
// Fonts below this height (mm) are not drawn.
constexpr double kMinSchrifthoehe = 0.01;
// The largest start angle a turn leaves (SetWinkel).
constexpr double kMaxStartwinkel = 5 * kPi / 2;

// An angle of a file or a field: NaN and infinity become 0; one outside [0, bis] is reduced by
// whole turns into [0, 2 pi), which paints the same.
double startwinkel(double w, double bis = kMaxStartwinkel)
{
    if (!std::isfinite(w))
        return 0;
    // With the default limit 7 stays 7, while 8 becomes about 1.72 and -1 about 5.28. fmod keeps
    // the sign, hence the added turn for negative remainders.
    if (w >= 0 && w <= bis)
        return w;
    const double r = std::fmod(w, k2Pi);
    return r < 0 ? r + k2Pi : r;
}

// The extra angle between characters: beyond a full turn either way it keeps its remainder
// (and its sign).
double zwischenwinkel(double w)
{
    if (!std::isfinite(w))
        return 0;
    return std::abs(w) <= k2Pi ? w : std::fmod(w, k2Pi);
}

// A direction as a font's escapement: tenths of a degree within one turn, [0, 3600].
int32_t escapement(double phi)
{
    // The limit 0 forces the reduction for every angle but 0. A direction of -pi / 2 becomes 3 pi
    // / 2 and so 2700.
    return roundHalfEven(startwinkel(phi, 0) * 3600 / k2Pi);
}

} // namespace

TQvFont SchriftVon(const QString &name, TFontStyles style, uint32_t farbe)
{
    TQvFont f;
    f.Name = name;
    f.Bold = (style & fsBold) != 0;
    f.Italic = (style & fsItalic) != 0;
    f.Underline = (style & fsUnderline) != 0;
    f.StrikeOut = (style & fsStrikeOut) != 0;
    f.Color = farbe;
    return f;
}

// Works on a copy, so the caller can derive each character's font from the same unturned one.
// Strike-out is dropped here and therefore never appears on the characters, though Fontstyle keeps
// it.
TQvFont DrehFontHandle(const TQvFont &font, int32_t angle, int32_t height)
{
    TQvFont f = font;
    f.Height = height;
    f.Escapement = angle;
    f.StrikeOut = false;
    return f;
}

void TQvSchriftKopf::SaveSchriftKopf(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) const
{
    SaveInteger(int32_t(FontColor), LBB, AktIndex, Zaehlen);
    SaveDouble(Fontheight, LBB, AktIndex, Zaehlen);
    SaveString(Fontname, LBB, AktIndex, Zaehlen);
    // Only the four style bits are written, and LoadSchriftKopf masks them again, so stray bits of
    // a file do not reach Fontstyle.
    SaveByte(Fontstyle & 0x0F, LBB, AktIndex, Zaehlen);
    SaveString(Caption, LBB, AktIndex, Zaehlen);
}

bool TQvSchriftKopf::LoadSchriftKopf(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    int32_t farbe = 0;
    uint8_t stil = 0;
    if (!LoadInteger(farbe, LBB, AktIndex, MaxIndex))
        return false;
    FontColor = uint32_t(farbe);
    if (!LoadDouble(Fontheight, LBB, AktIndex, MaxIndex) ||
        !LoadString(Fontname, LBB, AktIndex, MaxIndex) || !LoadByte(stil, LBB, AktIndex, MaxIndex))
        return false;
    Fontstyle = stil & 0x0F;
    return LoadString(Caption, LBB, AktIndex, MaxIndex);
}

void TQvSchriftKopf::SchriftInPanel(EditorPanelState &panel) const
{
    TMaskenEditorDatenRec &d = panel.Daten;
    d.eSGroesse = Fontheight;
    d.Schrift = Fontname;
    d.Schrifttyp = Fontstyle;
}

// Takes over only what is usable and differs, and returns whether anything did.
bool TQvSchriftKopf::SchriftAusPanel(const EditorPanelState &panel)
{
    const TMaskenEditorDatenRec &d = panel.Daten;
    bool geaendert = false;
    // NaN fails the comparison too, so it leaves the height unchanged just like a value that is
    // too small.
    if (d.eSGroesse >= kMinSchrifthoehe && d.eSGroesse != Fontheight) {
        Fontheight = d.eSGroesse;
        geaendert = true;
    }
    if (panel.Changed.SchrifttypChanged) {
        constexpr TFontStyles kBox = fsBold | fsItalic;
        // The panel decides bold and italic only; underline and strike-out stay. Bold and
        // underlined with italic chosen in the panel becomes italic and underlined.
        const TFontStyles stil = TFontStyles((Fontstyle & ~kBox) | (d.Schrifttyp & kBox));
        geaendert = geaendert || stil != Fontstyle;
        Fontstyle = stil;
    }
    if (panel.Changed.SchriftChanged && !d.Schrift.isEmpty() && d.Schrift != Fontname) {
        Fontname = d.Schrift.left(255);
        geaendert = true;
    }
    return geaendert;
}

TQvRotLab::TQvRotLab(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    beimladen = true;
    Caption = Sprachtext(QStringLiteral("Text"));
    Pen.Style = psClear;
    // Both coordinates at kLadePos mean that Load will follow, so neither the current font nor a
    // place is set.
    if (X != kLadePos || Y != kLadePos) {
        UebernimmAktSchrift(Fontname, Fontheight, FontColor);
        PlatziereNeu(X, Y, 0, 0);
    }
    beimladen = false;
}

TQvRotLab::TQvRotLab(const TQvRotLab &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), TQvSchriftKopf(sh)
{
    beimladen = true;
    Schriftwinkel = sh.Schriftwinkel;
    EndWinkel = sh.EndWinkel;
    GroesseChangedP = sh.GroesseChangedP;
    GroesseChangedM = sh.GroesseChangedM;
    Zwischenwinkel = sh.Zwischenwinkel;
    TextKopf = sh.TextKopf;
    Lastpaintbreite = sh.Lastpaintbreite;
    Lastpainthoehe = sh.Lastpainthoehe;
    beimladen = false;
}

// x is the change, not the new angle: a turn is subtracted from the start angle. One correction
// suffices for up to a full turn from a start within pi / 2 to 5 pi / 2; from 2, a turn by 1 gives
// 1, which is below pi / 2 and becomes about 7.28.
void TQvRotLab::SetWinkel(double x)
{
    Schriftwinkel -= x;
    if (Schriftwinkel < kPi / 2)
        Schriftwinkel += k2Pi;
    else if (Schriftwinkel > 5 * kPi / 2)
        Schriftwinkel -= k2Pi;
    // The turn is already contained in Schriftwinkel, so no angle may remain to be applied a
    // second time.
    FWinkel = 0;
}

void TQvRotLab::AendereFontSize(double faktor)
{
    auto zahl = [](double v) {
        return QStringLiteral("%1").arg(v, 5, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    qdbase::SQLMonitor(QStringLiteral("TqvRotLab.AendereFontSize FS/f: ") + zahl(Fontheight) +
                       QLatin1Char('/') + zahl(faktor));
    SetFontHeight(Fontheight * faktor);
}

void TQvRotLab::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    // The design picture (mode 2) is in screen pixels, so its offsets are as well.
    const bool forpaint = mode != kModusDrucker;
    const int32_t w = Konvmm2Pix(Rechts() - Links(), true, forpaint, true);
    const int32_t h = Konvmm2Pix(Unten() - Oben(), false, forpaint, true);
    int32_t offx = 0, offy = 0;
    // On the screen the canvas begins at the element itself, so the offsets stay 0 there.
    if (mode != kModusBildschirm) {
        offx = Konvmm2Pix(Links(), true, forpaint, false);
        offy = Konvmm2Pix(Oben(), false, forpaint, false);
    }

    if (qvSizing) {
        canvas.Pen.Style = psSolid;
        canvas.Pen.Color = kBlau;
    } else {
        canvas.Pen.Style = Pen.Style;
        canvas.Pen.Color = Pen.Color;
    }
    canvas.Font = SchriftVon(Fontname, Fontstyle, FontColor);
    canvas.Brush = Brush;
    canvas.Pen.Mode = gesperrt && FMarkiert ? pmMergePenNot : Pen.Mode;
    // An ellipse without outline stays visible on the sheet.
    if (canvas.Pen.Style == psClear && mode != kModusDrucker && AufBlatt() && !qvSizing) {
        canvas.Pen.Style = psDot;
        canvas.Pen.Color = kBlau;
    }
    if (mode == kModusBildschirm)
        canvas.Ellipse(-startx, -starty, Width() - startx, Height() - starty);
    else
        canvas.Ellipse(offx, offy, offx + w, offy + h);

    // While the size is being dragged only the ellipse appears. Returning here also leaves the
    // last painted size alone, so the next full paint compares with the size before the drag.
    if (qvSizing || Caption.isEmpty())
        return;
    GroesseChangedP = false;
    GroesseChangedM = false;
    // Width and height are compared separately, so a box that became wider but lower sets both
    // flags.
    if (w < Lastpaintbreite)
        GroesseChangedM = true;
    else if (w > Lastpaintbreite)
        GroesseChangedP = true;
    if (h < Lastpainthoehe)
        GroesseChangedM = true;
    else if (h > Lastpainthoehe)
        GroesseChangedP = true;
    Lastpaintbreite = w;
    Lastpainthoehe = h;
    // A box of no width or height (kept at the smallest extent) has no room for characters.
    if (qvWidth.mm() <= kMinAusdehnung || qvHeight.mm() <= kMinAusdehnung)
        return;
    ZeichneZeichen(canvas, forpaint, offx, offy, startx, starty);
    ZeichneMarken(canvas, mode);
    GroesseChangedP = false;
    GroesseChangedM = false;
}

// Works in millimetres from the ellipse's centre with y upwards and converts to pixels only for
// drawing. The font of the canvas is changed on the way and put back at the end.
void TQvRotLab::ZeichneZeichen(TQvCanvas &canvas, bool forpaint, int32_t offx, int32_t offy,
                               int32_t startx, int32_t starty)
{
    const double a = qvWidth.mm() / 2;
    const double b = qvHeight.mm() / 2;
    const TQvFont gesichert = canvas.Font;
    const int32_t fh = Konvmm2Pix(Length::fromMm(Fontheight), false, forpaint, true);
    canvas.Font = DrehFontHandle(gesichert, 0, fh);
    const int32_t xHoehe = canvas.TextHeight(QStringLiteral("X"));
    // The same pixel height is converted once per axis, because the horizontal and vertical
    // resolution may differ.
    const double th = KonvPix2mm(xHoehe, true, forpaint, true).mm();
    const double tv = KonvPix2mm(xHoehe, false, forpaint, true).mm();
    // Characters are anchored at their top left corner. With heads outwards that corner lies on
    // the ellipse; with feet outwards it lies one character height further in, so that the feet
    // reach the ellipse.
    const double ra = TextKopf ? a : a - th;
    const double rb = TextKopf ? b : b - tv;

    // Upright characters run from the last to the first, from right to left.
    QString folge = Caption;
    if (TextKopf)
        std::reverse(folge.begin(), folge.end());
    // The writing direction is at right angles to the radius. At the top, where t is pi / 2,
    // upright characters get 0 and read normally, the others get pi and stand on their heads.
    auto richtung = [this](double t) { return TextKopf ? t - kPi / 2 : t + kPi / 2; };
    double wh = 0, wv = 0, gh = 0, gv = 0;
    auto metrik = [&](QChar c) {
        const int32_t breite = canvas.TextWidth(QString(c));
        const int32_t hoehe = canvas.TextHeight(QString(c));
        wh = KonvPix2mm(breite, true, forpaint, true).mm();
        wv = KonvPix2mm(breite, false, forpaint, true).mm();
        gh = KonvPix2mm(hoehe, true, forpaint, true).mm();
        gv = KonvPix2mm(hoehe, false, forpaint, true).mm();
    };

    double theta = startwinkel(Schriftwinkel);
    const double zwischen = zwischenwinkel(Zwischenwinkel);
    for (qsizetype k = 0; k < folge.size(); ++k) {
        const QChar c = folge.at(k);
        // The extra spacing is added before the first character as well, so it also shifts the
        // start of the text.
        theta += zwischen;
        const double phi = richtung(theta);
        canvas.Font = DrehFontHandle(gesichert, escapement(phi), fh);
        metrik(c);
        const int32_t x =
            Konvmm2Pix(Length::fromMm(a + ra * std::cos(theta)), true, forpaint, true) + offx -
            startx;
        // Pixel rows grow downwards while the angle counts upwards, hence the minus before the
        // sine.
        const int32_t y =
            Konvmm2Pix(Length::fromMm(b - rb * std::sin(theta)), false, forpaint, true) + offy -
            starty;
        // The end angle is kept as stored: painting changes nothing of the design.
        canvas.TextOut(x, y, QString(c));
        // The last character needs no successor; going on would read past the end of folge.
        if (k == folge.size() - 1)
            break;

        // End point of this character, centre-relative with y upwards.
        double ex = ra * std::cos(theta);
        double ey = rb * std::sin(theta);
        // Feet outwards, the end is the far end of the character's top edge, one width along the
        // writing direction. Heads outwards, it is the lower left corner, one height towards the
        // centre, because the next character stands to the left.
        if (!TextKopf) {
            ex += std::cos(phi) * wh;
            ey += std::sin(phi) * wv;
        } else {
            ex += std::sin(phi) * gh;
            ey -= std::cos(phi) * gv;
            // The next character lies to the left of its anchor's end, so its own width, not that
            // of the current one, decides how far it must move on.
            metrik(folge.at(k + 1));
        }
        // The next character starts where the line through it along the radius passes the end.
        for (;;) {
            // The step of 0.01, about 0.57 degrees, is the precision of the spacing.
            theta += 0.01;
            const double phi2 = richtung(theta);
            double kx = ra * std::cos(theta);
            double ky = rb * std::sin(theta);
            double steigung = 0;
            if (!TextKopf) {
                // Both slopes are the tangent of theta itself, the direction of the radius, since
                // richtung turned by a quarter and this turns back.
                steigung = std::tan(phi2 - kPi / 2);
            } else {
                kx += std::cos(phi2) * wh;
                ky += std::sin(phi2) * wv;
                steigung = std::tan(phi2 + kPi / 2);
            }
            // Height of that line at the horizontal position of the end point.
            const double yk = ky + steigung * (ex - kx);
            double t = theta;
            // Brings the angle into one turn for the choice of the half only; theta itself keeps
            // counting.
            for (int i = 0; i < 4 && t >= k2Pi; ++i)
                t -= k2Pi;
            // In the right half a growing angle moves upwards, so the place is found once the line
            // is above the end point; in the left half it moves downwards and the test is
            // reversed.
            if ((t >= 0 && t < kPi / 2) || (t >= 3 * kPi / 2 && t < k2Pi)) {
                if (yk > ey)
                    break;
            } else if (t >= kPi / 2 && t < 3 * kPi / 2) {
                if (yk < ey)
                    break;
            } else {
                // An angle outside one turn, such as a negative one after negative spacing, fits
                // neither half. A fixed step of about 29 degrees then ends the search, which could
                // otherwise go on without a test that stops it.
                theta += 0.5;
                break;
            }
        }
    }
    canvas.Font = gesichert;
}

// The order is fixed by Load, which reads the same fields but starts behind the type character.
void TQvRotLab::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveChar(kTypRotLab, LBB, AktIndex, Zaehlen);
    SaveSchriftKopf(LBB, AktIndex, Zaehlen);
    SaveDouble(Schriftwinkel, LBB, AktIndex, Zaehlen);
    SaveDouble(Zwischenwinkel, LBB, AktIndex, Zaehlen);
    SaveDouble(EndWinkel, LBB, AktIndex, Zaehlen);
    SaveBool(TextKopf, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvRotLab::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                     TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadSchriftKopf(LBB, AktIndex, MaxIndex) ||
        !LoadDouble(Schriftwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(Zwischenwinkel, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(EndWinkel, LBB, AktIndex, MaxIndex) ||
        !LoadBool(TextKopf, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // Angles are brought into range on loading, so SetWinkel can rely on its single correction
    // afterwards.
    Schriftwinkel = startwinkel(Schriftwinkel);
    Zwischenwinkel = zwischenwinkel(Zwischenwinkel);
    // Painting may have added a turn to the end angle.
    EndWinkel = startwinkel(EndWinkel, kMaxStartwinkel + k2Pi);
    Lastpaintbreite = kNachLaden;
    Lastpainthoehe = kNachLaden;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

void TQvRotLab::EnableEingabe(EditorPanelState &panel)
{
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    const bool frei = !gesperrt;
    TMaskenEditorVisuRec &v = panel.Visu;
    // The upright switch and the spacing can be reached only while the element is not locked,
    // whereas the text panel is shown either way.
    v.CheckSpezial_en = v.CheckSpezial_vis = frei;
    v.CheckSpezial_caption = Sprachtext(QStringLiteral("Zeichen aufrecht"));
    v.PanelText_en = v.PanelText_vis = true;
    v.eSpezial1_en = v.eSpezial1_vis = v.lSpezial1_vis = frei;
    v.lSpezial1_caption =
        Sprachtext(QStringLiteral("Zeichenabstand in")) + QStringLiteral(" \u00B0");
    v.eSpezial2_en = v.eSpezial2_vis = v.lSpezial2_vis = false;
    // Mirroring is switched off in the menu for this element.
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
}

void TQvRotLab::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TqvRotLab");
    if (beimladen || wirdgezogen || panel.Objekt != this || !Owner() ||
        Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    // Both locks are held while the panel is filled, so that the element's own values are not
    // taken for input, and then return to their previous state.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    const bool altText = std::exchange(panel.Changed.TextChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    // The typing mark at the end of the caption belongs to the display and must not reach the text
    // field.
    QString text = Caption;
    if (text.endsWith(kCaret))
        text.chop(1);
    d.eText = text.left(255);
    // Radians to degrees: a spacing of pi / 18 is shown as 10, and EigenschaftenZuweisen reverses
    // this.
    d.eSpezial1 = Zwischenwinkel * 360 / k2Pi;
    SchriftInPanel(panel);
    d.Spezial = TextKopf;
    panel.Changed.TextChangeGesperrt = altText;
    panel.Changed.ChangeGesperrt = alt;
}

void TQvRotLab::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // The line holds the words without the typing mark: a caption it did not change keeps it.
    QString bisher = Caption;
    if (bisher.endsWith(kCaret))
        bisher.chop(1);
    // The text is taken only if the panel shows this very element; otherwise another element's
    // words would overwrite the caption. Spacing, direction and font are taken without that
    // condition.
    if (panel.Objekt == this && d.eText != bisher)
        Caption = d.eText.left(255);
    Zwischenwinkel = d.eSpezial1 * k2Pi / 360;
    TextKopf = d.Spezial;
    SchriftAusPanel(panel);
    TQvShape::EigenschaftenZuweisen(panel);
    // The text takes the outline colour.
    SetFontColor(Pen.Color);
    // Shows the values as they were accepted, for example the old font height after an entry that
    // was too small.
    InEigenschaften(panel);
}

} // namespace qdlabel
