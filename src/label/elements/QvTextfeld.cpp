/*
 * Wraps a multi-line text to its box, draws the lines along the baseline, fits the box to them,
 * and exchanges alignment and line spacing with the stored label and the editor panel. Drawing and
 * fitting take the same way: Absaetze cuts at line ends, BrichZeilen wraps by a width function
 * over a canvas font, and the caller steps on by text height plus spacing. A change to the line
 * step in DoPaint therefore needs its twin in AnpassungCaption, or box and text drift apart.
 */
#include "label/elements/QvTextfeld.h"

#include "base/Sprache.h"
#include "label/druck/Length.h"
#include "label/elements/QvIntern.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace qdlabel {

namespace {

bool istTrenner(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || c == QLatin1Char(';');
}

// Paragraphs split at every carriage return and line feed; empty ones fall out on breaking.
QStringList Absaetze(const QString &text)
{
    QStringList absaetze;
    QString akt;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            absaetze << akt;
            akt.clear();
        } else {
            akt += c;
        }
    }
    absaetze << akt;
    return absaetze;
}

} // namespace

// An empty paragraph gives no line. Otherwise each pass cuts at least one character off rest, so
// the loop ends even when nothing fits. Separators stay at the end of their line and count in its
// width.
QStringList BrichZeilen(const QString &absatz, int32_t limit,
                        const std::function<int32_t(const QString &)> &breite)
{
    QStringList zeilen;
    QString rest = absatz;
    while (!rest.isEmpty()) {
        qsizetype laenge = -1;
        if (breite(rest) <= limit) {
            laenge = rest.size();
        } else {
            // Front parts that end with a separator, shortest first; a longer one is never
            // narrower, so the longest that fits is found by halving.
            std::vector<qsizetype> enden;
            for (qsizetype i = 0; i + 1 < rest.size(); ++i)
                if (istTrenner(rest.at(i)))
                    enden.push_back(i + 1);
            // lo ends as the number of front parts that fit. With one pixel per character and
            // limit 6, "ab cd ef" has the ends 3 and 6; 6 fits, lo becomes 2, and the line is "ab
            // cd " with "ef" left over.
            qsizetype lo = 0, hi = qsizetype(enden.size());
            while (lo < hi) {
                const qsizetype mitte = (lo + hi) / 2;
                if (breite(rest.left(enden[size_t(mitte)])) <= limit)
                    lo = mitte + 1;
                else
                    hi = mitte;
            }
            if (lo > 0)
                laenge = enden[size_t(lo - 1)];
            else if (!enden.empty())
                laenge = enden.front();
            else
                laenge = rest.size();
        }
        zeilen << rest.left(laenge);
        rest.remove(0, laenge);
    }
    return zeilen;
}

// A copy constructor written by hand copies no member by itself, so a new field of this class must
// be added here too.
TqvTextfeld::TqvTextfeld(const TqvTextfeld &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    beimladen = true;
    tfFormat = sh.tfFormat;
    tfZAbstand = sh.tfZAbstand;
    beimladen = false;
}

int32_t TqvTextfeld::Ausrichtung() const
{
    // The upper bits do not matter here: 0x12 aligns right, and 3 falls back to left.
    const int32_t a = tfFormat & 0x0F;
    return a == kTfZentriert || a == kTfRechts ? a : kTfLinks;
}

// Height and width take the same factor, so the letters keep their proportions. The box is not
// refitted here.
void TqvTextfeld::AendereFontSize(double faktor)
{
    Fontheight *= faktor;
    Fontwidth *= faktor;
}

void TqvTextfeld::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    if (Caption.isEmpty())
        return;
    try {
        // The same forpaint goes into each length conversion and the font, so limit, spacing and
        // text widths belong to one resolution.
        const bool forpaint = mode != kModusDrucker;
        const QString text = NullDurchStreichen ? ErsetzeNullen(Caption) : Caption;
        const TEckpunkte e = EckpunktePixel(mode);
        SetzeCanvas(canvas);
        // Baseline P1 -> P2: its length is the line width, its direction turns the offsets.
        const double dx = (qvrP2x - qvrP1x).mm(), dy = (qvrP2y - qvrP1y).mm();
        const double d = std::hypot(dx, dy);
        // acos yields 0 to pi only, so a baseline that rises on the page is mirrored into the
        // other half: dx 0, dy -10 gives pi/2, then 3/2 pi. The clamp keeps a quotient rounded
        // past 1 from becoming NaN, and a baseline of no length counts as unturned.
        double theta = d > 0 ? std::acos(std::clamp(dx / d, -1.0, 1.0)) : 0.0;
        if (qvrP1y > qvrP2y)
            theta = k2Pi - theta;
        const int32_t L = Konvmm2Pix(Length::fromMm(d), true, forpaint, true);
        const TQvFont gesichert = ErzeugeDrehFont(canvas, forpaint);
        const int32_t zeilenhoehe = canvas.TextHeight(QStringLiteral("X"));
        const int32_t zusatz = Konvmm2Pix(Length::fromMm(tfZAbstand), false, forpaint, true);
        const auto breite = [&canvas](const QString &s) { return canvas.TextWidth(s); };
        const int32_t ausrichtung = Ausrichtung();
        double o = 0;
        for (const QString &absatz : Absaetze(text)) {
            for (QString zeile : BrichZeilen(absatz, L, breite)) {
                // On an unmarked field a bar at the end of a line is left out of the width and
                // drawn as a blank, so it does not shift the alignment.
                const bool caret = !FMarkiert && zeile.endsWith(QLatin1Char('|'));
                const int32_t w = caret ? breite(zeile.chopped(1)) : breite(ohneRand(zeile));
                int32_t b = 0;
                // With L 200 and w 80, centred text starts at 60 and right-aligned text at 120. A
                // line wider than L gets a negative start and juts out before P1.
                if (ausrichtung == kTfZentriert)
                    b = L / 2 - w / 2;
                else if (ausrichtung == kTfRechts)
                    b = L - w;
                // b runs along the baseline and o at right angles to it. At theta 0 they are plain
                // x and y offsets; after a quarter turn, o moves the line to smaller x and b moves
                // it to larger y.
                const int32_t x = roundHalfEven(e.x[0] - std::sin(theta) * o + std::cos(theta) * b);
                const int32_t y = roundHalfEven(e.y[0] + std::cos(theta) * o + std::sin(theta) * b);
                if (caret)
                    zeile[zeile.size() - 1] = QLatin1Char(' ');
                ZeichneText(canvas, x - startx, y - starty, zeile);
                o += zeilenhoehe + zusatz;
            }
        }
        LoescheDrehFont(canvas, gesichert);
        ZeichneRahmen(canvas, mode, e, startx, starty);
        ZeichneMarken(canvas, mode);
    } catch (...) {
    }
}

// Wraps at the present baseline length, then moves the right and lower edges; left and top stay.
// It measures on a canvas of its own, so it needs no paint in progress. An exception ends the fit
// without reaching the caller.
void TqvTextfeld::AnpassungCaption()
{
    try {
        const double d = std::hypot((qvrP2x - qvrP1x).mm(), (qvrP2y - qvrP1y).mm());
        const int32_t L = Konvmm2Pix(Length::fromMm(d), true, true, true);
        const double a = TextWinkel();
        MessCanvas m;
        TQvCanvas &c = m.c();
        // The angle goes in as tenths of a degree: a quarter turn, pi/2, gives 900.
        c.Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor),
                                roundHalfEven(a * 3600 / k2Pi),
                                Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
        const int32_t h1 = c.TextHeight(QStringLiteral("X"));
        const int32_t zusatz = Konvmm2Pix(Length::fromMm(tfZAbstand), false, true, true);
        const auto breite = [&c](const QString &s) { return c.TextWidth(s); };
        double W = 0, H = 0;
        for (const QString &absatz : Absaetze(Caption))
            for (const QString &zeile : BrichZeilen(absatz, L, breite)) {
                W = std::max(W, double(breite(zeile)));
                H += h1 + zusatz;
            }
        // Half a letter is added as reserve in both directions. Three lines of 20 pixels with 5
        // extra give 75 + 10 = 85; a text without lines still gets a small box.
        H = std::trunc(H + h1 / 2.0);
        W = std::trunc(W + breite(QStringLiteral("x")) / 2.0);
        // Upright box around the turned block: at angle 0 it is W by H, after a quarter turn H by
        // W.
        const int32_t bx =
            std::abs(roundHalfEven(std::sin(a) * H)) + std::abs(roundHalfEven(std::cos(a) * W));
        const int32_t by =
            std::abs(roundHalfEven(std::cos(a) * H)) + std::abs(roundHalfEven(std::sin(a) * W));
        SetRechts(Links() + KonvPix2mm(bx, true, true, true));
        SetUnten(Oben() + KonvPix2mm(by, false, true, true));
    } catch (...) {
    }
}

// LoadZusatz reads in this same order, so a new value belongs at the end, with a higher
// kElementVersion and a version test on loading.
void TqvTextfeld::SaveZusatz(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveLongText(Caption, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    SaveInteger(tfFormat, LBB, AktIndex, Zaehlen);
    SaveDouble(tfZAbstand, LBB, AktIndex, Zaehlen);
}

bool TqvTextfeld::LoadZusatz(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                             TdbProjectBase *, TdbQSO *)
{
    // The long text replaces the short one, so texts beyond 255 characters survive.
    int32_t version = 0;
    if (!LoadLongText(Caption, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // Up to version 7 the data end after the version number; tfFormat and tfZAbstand then keep the
    // values they had.
    if (version > 7 && (!LoadInteger(tfFormat, LBB, AktIndex, MaxIndex) ||
                        !LoadDouble(tfZAbstand, LBB, AktIndex, MaxIndex)))
        return false;
    return true;
}

} // namespace qdlabel

namespace qdlabel {

QString TMaskenEditorDatenRec::*TqvTextfeld::PanelTextZeile() const
{
    return &TMaskenEditorDatenRec::eTextfeld;
}

void TqvTextfeld::EnableEingabe(EditorPanelState &panel)
{
    // The base class goes first so that the settings below have the last word.
    TQvLabel::EnableEingabe(panel);
    if (beimladen)
        return;
    TMaskenEditorVisuRec &v = panel.Visu;
    v.PanelText_en = v.PanelText_vis = false;
    v.PanelTextfeld_en = v.PanelTextfeld_vis = true;
    // The second special edit holds the line spacing instead of the letter spacing.
    v.lSpezial2_caption = Sprachtext(QStringLiteral("Zeilenabstand (mm)"));
    v.lSpezial2_vis = v.eSpezial2_vis = v.eSpezial2_en = true;
    v.eHoriz_en = v.eHoriz_vis = true;
    v.ZeigeGroesse(true);
    // Set after ZeigeGroesse, so that a locked field keeps its size edits disabled.
    v.eBreite_en = v.eHoehe_en = !gesperrt;
}

void TqvTextfeld::InEigenschaften(EditorPanelState &panel)
{
    TQvLabel::InEigenschaften(panel);
    if (beimladen || wirdgezogen || panel.Objekt != this || !Owner() ||
        Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    // EigenschaftenZuweisen returns at once under this lock, so filling the panel cannot write
    // back into the element. The old value is restored, not false, so an outer lock stays in
    // force.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    panel.Daten.eHoriz = tfFormat & 0x0F;
    panel.Daten.eSpezial2 = tfZAbstand;
    panel.Changed.ChangeGesperrt = alt;
}

void TqvTextfeld::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    // An unknown code from the panel leaves the alignment alone, and the bits above it survive:
    // 0x21 with code 2 becomes 0x22.
    const int32_t h = d.eHoriz;
    if (h == kTfLinks || h == kTfZentriert || h == kTfRechts)
        tfFormat = (tfFormat & ~0x0F) | h;
    // Must be compared before the next line overwrites the old spacing.
    const bool neuerAbstand = d.eSpezial2 != tfZAbstand;
    tfZAbstand = d.eSpezial2;
    // The field has no letter spacing: the edit holds its line spacing.
    const double zeichenabstand = Zeichenabstand;
    TQvLabel::EigenschaftenZuweisen(panel);
    Zeichenabstand = zeichenabstand;
    // The box is fitted first, so that the panel is then refilled from the new size.
    if (neuerAbstand) {
        AnpassungCaption();
        InEigenschaften(panel);
        UpdateEcken();
    }
}

} // namespace qdlabel
