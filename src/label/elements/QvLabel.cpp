/*
 * Keeps, measures, draws, stores and edits a single line of text whose place and direction live in
 * four corners. Font changes measure the caption and refit the box, while BerechneFontSize goes
 * the other way and takes the font size from the box. Painting converts the corners to pixels,
 * selects a font turned to the direction from corner 1 to corner 2, and draws from corner 1. Save
 * and Load walk the same fields in the same order, with later fields read by version number. For
 * previews and printing the caption can be replaced by a dialog's answer or by the first optional
 * text whose condition holds.
 */
#include "label/elements/QvLabel.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "label/elements/MaskenEditorRec.h"
#include "label/druck/Length.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvIntern.h"
#include "platform/codepage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qdlabel {

namespace {

// Angle of the writing direction P1 -> P2; d is the vertical difference taken as 0.
double richtungsWinkel(double p1x, double p1y, double p2x, double p2y, double nullBis)
{
    // The vertical difference is the divisor, so a level line takes kPi / 2 directly. From (0,1)
    // to (1,0), d = -1 gives atan -45 degrees, plus 90 makes 45, rising on the page; from (0,0) to
    // (1,1) it is 45 + 270 = 315.
    const double d = p2y - p1y;
    double a = std::abs(d) > nullBis ? std::atan((p2x - p1x) / d) : kPi / 2;
    a += p1y > p2y ? kPi / 2 : 3 * kPi / 2;
    // A level line to the right comes out as a full turn, 90 + 270 degrees. Anything that rounds
    // to 3600 tenths becomes exactly 0, because callers test the angle with == 0.
    if (roundHalfEven(a * 3600 / k2Pi) == 3600)
        a = 0;
    return a;
}

// The painter of the MessCanvas::Halten that lives, or none.
QPainter *&gehaltenerMessPainter()
{
    static QPainter *p = nullptr;
    return p;
}

} // namespace

// Borrows the painter of a living Halten, or else builds its own on a one-pixel image, which is
// enough since nothing is drawn, only measured. A borrowed painter is not owned here, so the
// Halten has to outlive this object.
MessCanvas::MessCanvas()
{
    QPainter *gehalten = gehaltenerMessPainter();
    if (!gehalten) {
        bild_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
        p_ = std::make_unique<QPainter>(bild_.get());
        gehalten = p_.get();
    }
    c_ = std::make_unique<TQvCanvas>(*gehalten);
}

MessCanvas::Halten::Halten()
    : bild_(std::make_unique<QImage>(1, 1, QImage::Format_RGB32)),
      p_(std::make_unique<QPainter>(bild_.get())), vorher_(gehaltenerMessPainter())
{
    // The painter replaced here is kept in vorher_ and put back by the destructor, so nested
    // Halten objects must end in the reverse order of their creation.
    gehaltenerMessPainter() = p_.get();
}

MessCanvas::Halten::~Halten()
{
    gehaltenerMessPainter() = vorher_;
}

// The members go in reverse order of declaration: canvas, then painter, then image. A QPainter has
// to end before the image it paints on is destroyed.
MessCanvas::~MessCanvas() = default;

qdbase::Seam<TextAbfrageFunc> &TextAbfrageDialog()
{
    static qdbase::Seam<TextAbfrageFunc> seam;
    return seam;
}

TQvLabel::TQvLabel(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    // While beimladen is set, the panel methods do no more than the shape's part. The loader's
    // element leaves the constructor with the flag still set and without font, caption or box.
    beimladen = true;
    if (X == kLadePos && Y == kLadePos)
        return;
    UebernimmAktSchrift(Fontname, Fontheight, FontColor);
    Fontwidth = 0;
    Caption = QString(kCaret);
    const double l = KonvPix2mm(X, true, true, false).mm();
    const double o = KonvPix2mm(Y, false, true, false).mm();
    // The font must be chosen before this point, since the first box is the size of the caret in
    // that font. The pixel size is converted back to millimetres and added to the click position.
    MessCanvas m;
    m.c().Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), 0,
                                Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
    const int32_t tw = m.c().TextWidth(Caption);
    const int32_t th = m.c().TextHeight(Caption);
    // Left and top come first: they open the empty box at the clicked point, and right and bottom
    // then widen it from there.
    SetLinks(Length::fromMm(l));
    SetOben(Length::fromMm(o));
    SetRechts(Length::fromMm(l + KonvPix2mm(tw, true, true, true).mm()));
    SetUnten(Length::fromMm(o + KonvPix2mm(th, false, true, true).mm()));
    StartX = Left();
    StartY = Top();
    beimladen = false;
}

TQvLabel::TQvLabel(const TQvLabel &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), TQvEckpunkte(sh), TQvSchriftKopf(sh)
{
    // Not everything is taken over: altFBreite, wardialogtext and gezeigterText_ start at their
    // defaults, so the copy works out its own letter width the first time BerechneFontSize runs.
    beimladen = true;
    // The direction lives in the corners; the angle is only the last turn.
    FWinkel = sh.FWinkel;
    Fontwidth = sh.Fontwidth;
    DialogText = sh.DialogText;
    Zeichenabstand = sh.Zeichenabstand;
    NullDurchStreichen = sh.NullDurchStreichen;
    spezialchar = sh.spezialchar;
    opt1Liste = sh.opt1Liste;
    opt2Liste = sh.opt2Liste;
    opt3Liste = sh.opt3Liste;
    opt4Liste = sh.opt4Liste;
    opt1Text = sh.opt1Text;
    opt2Text = sh.opt2Text;
    opt3Text = sh.opt3Text;
    opt4Text = sh.opt4Text;
    beimladen = false;
}

std::array<TMaskenOptionListe *, 4> TQvLabel::optListen()
{
    // The order matters twice: entry k belongs to entry k of optTexte, and Save and Load store the
    // lists in this sequence.
    return {&opt1Liste, &opt2Liste, &opt3Liste, &opt4Liste};
}

std::array<QString *, 4> TQvLabel::optTexte()
{
    return {&opt1Text, &opt2Text, &opt3Text, &opt4Text};
}

// A box of no width or height takes its new width or height of kEpsilon from where it
// stands, so that a new element (all corners at 0) spans from the shift itself.
void TQvLabel::SetzeKante(Kante k, Length v)
{
    VerschiebeKante(Waagerecht(k), Vorn(k), v, kEpsilon, true);
    PasseGrenzenAn(Waagerecht(k));
}

void TQvLabel::SetLeftWidth()
{
    // The control is made a tenth wider than the corner box, so a box of 50 mm gets a control of
    // 55 mm. With dontupdate set, the new values are kept in iLeft and iWidth but the control is
    // not moved.
    iLeft = Konvmm2Pix(Links(), true, true, false);
    iWidth = Konvmm2Pix(Length::fromMm((Rechts().mm() - Links().mm()) * 1.1), true, true, true);
    if (!dontupdate)
        SetCBounds(iLeft, Top(), iWidth, Height());
}

void TQvLabel::SetTopHeight()
{
    iTop = Konvmm2Pix(Oben(), false, true, false);
    iHeight = Konvmm2Pix(Length::fromMm((Unten().mm() - Oben().mm()) * 1.1), false, true, true);
    if (!dontupdate)
        SetCBounds(Left(), iTop, Width(), iHeight);
}

void TQvLabel::SetWinkel(double x)
{
    // x is a further turn, not a final direction: the corners already hold the earlier turns, so
    // two calls with 0.1 turn the text by 0.2. The bounds are read after the turn because they
    // come from the turned corners; at least one pixel is kept in each direction.
    FWinkel = x;
    DreheEckpunkte();
    iLeft = Konvmm2Pix(Links(), true, true, false);
    iTop = Konvmm2Pix(Oben(), false, true, false);
    iWidth = std::max(1, Konvmm2Pix(Rechts() - Links(), true, true, true));
    iHeight = std::max(1, Konvmm2Pix(Unten() - Oben(), false, true, true));
    if (!dontupdate)
        SetCBounds(iLeft, iTop, iWidth, iHeight);
}

void TQvLabel::DreheEckpunkte()
{
    // A vertical diagonal has no finite slope to divide for, so the corners stay as they are.
    // Equal slopes below mean parallel diagonals without a crossing and end the same way.
    if (FWinkel == 0 || qvrP1x == qvrP3x || qvrP4x == qvrP2x)
        return;
    std::array<QPointF, 4> ecken = EckenMm();
    const QPointF P1 = ecken[0], P2 = ecken[1], P3 = ecken[2], P4 = ecken[3];
    const double s1 = (P1.y() - P3.y()) / (P1.x() - P3.x());
    const double s2 = (P4.y() - P2.y()) / (P4.x() - P2.x());
    if (s1 == s2)
        return;
    // The centre is where the diagonals cross.
    const double cx = (P3.x() * s1 - P3.y() - P2.x() * s2 + P2.y()) / (s1 - s2);
    // For corners (0,0), (4,0), (4,2), (0,2) the slopes are 0.5 and -0.5, which gives cx = 2 and
    // cy = 0.5 * (2 - 4) + 2 = 1.
    const double cy = s1 * (cx - P3.x()) + P3.y();
    std::array<double, 4> r{}, alpha{};
    for (size_t i = 0; i < 4; ++i) {
        const double x = ecken[i].x(), y = ecken[i].y();
        r[i] = std::hypot(x - cx, y - cy);
        if (r[i] == 0)
            return;
        // Each corner is put in polar form about the centre. The clamp keeps a quotient that
        // rounding pushed just past 1 from making acos return NaN.
        alpha[i] = std::acos(std::clamp((x - cx) / r[i], -1.0, 1.0));
        // acos covers only half a turn, so corners above the centre take the other half: one
        // straight above has acos 90 degrees and becomes 270, whose sine of -1 leads back up.
        if (cy > y)
            alpha[i] = k2Pi - alpha[i];
    }
    for (size_t i = 0; i < 4; ++i)
        ecken[i] = QPointF(cx + std::cos(FWinkel + alpha[i]) * r[i],
                           cy + std::sin(FWinkel + alpha[i]) * r[i]);
    // The corners are written only here, so an early return inside the loop leaves none of them
    // half turned.
    SetzeEckenMm(ecken);
}

double TQvLabel::TextWinkel() const
{
    // Read from the corners rather than FWinkel, which holds just the last turn. With a tolerance
    // of 0, any height difference between corners 1 and 2 counts.
    return richtungsWinkel(qvrP1x.mm(), qvrP1y.mm(), qvrP2x.mm(), qvrP2y.mm(), 0);
}

int32_t TQvLabel::Escapement() const
{
    // A quarter turn, kPi / 2, gives 900.
    return roundHalfEven(TextWinkel() * 3600 / k2Pi);
}

bool TQvLabel::IstGedreht() const
{
    // Looser than TextWinkel: height differences up to 0.0001 mm count as level, and directions
    // within 0.01 rad of 0, a half turn or a full turn count as not turned. An upside-down text is
    // therefore not turned in this sense.
    const double a = richtungsWinkel(qvrP1x.mm(), qvrP1y.mm(), qvrP2x.mm(), qvrP2y.mm(), 0.0001);
    return !(std::abs(a) < 0.01 || std::abs(a - kPi) < 0.01 || std::abs(a - k2Pi) < 0.01);
}

void TQvLabel::SetFontHeight(double e)
{
    // A new height voids the letter width derived for the old one. The box is refitted even when
    // the height is the same, unlike in SetFontName and SetFontStyle, where an equal value changes
    // nothing.
    if (e != Fontheight) {
        Fontheight = e;
        Fontwidth = 0;
    }
    AnpassungCaption();
}

void TQvLabel::SetFontName(const QString &s)
{
    if (s == Fontname)
        return;
    Fontname = s;
    AnpassungCaption();
}

void TQvLabel::SetFontStyle(TFontStyles s)
{
    if (s == Fontstyle)
        return;
    Fontstyle = s;
    AnpassungCaption();
}

void TQvLabel::AnpassungCaption()
{
    try {
        // Left and top stay put; right and bottom follow the measured size. Measuring comes before
        // the edges are touched, so a throw while measuring leaves the box as it was.
        const auto [breite, hoehe] = GedrehteAusdehnungMm(true);
        SetRechts(Length::fromMm(Links().mm() + breite));
        SetUnten(Length::fromMm(Oben().mm() + hoehe));
    } catch (...) {
    }
}

std::pair<double, double> TQvLabel::GedrehteAusdehnungMm(bool mitZeichenabstand)
{
    MessCanvas m;
    TQvCanvas &c = m.c();
    const double a = TextWinkel();
    c.Font =
        DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), roundHalfEven(a * 3600 / k2Pi),
                       Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
    double tw = c.TextWidth(Caption);
    const double th = c.TextHeight(Caption);
    // The spacing is added once for each letter, including the last: 10 letters with 3 pixels add
    // 30.
    if (mitZeichenabstand && a == 0 && Zeichenabstand != 0)
        tw += double(Konvmm2Pix(Length::fromMm(Zeichenabstand), true, true, true)) * Caption.size();
    // Upright bounds of a turned tw by th rectangle. With tw = 100 and th = 20, a quarter turn
    // gives 20 by 100, and 30 degrees gives 10 + 87 = 97 by 17 + 50 = 67.
    const int32_t breite =
        std::abs(roundHalfEven(std::sin(a) * th)) + std::abs(roundHalfEven(std::cos(a) * tw));
    const int32_t hoehe =
        std::abs(roundHalfEven(std::cos(a) * th)) + std::abs(roundHalfEven(std::sin(a) * tw));
    return {KonvPix2mm(breite, true, true, true).mm(), KonvPix2mm(hoehe, false, true, true).mm()};
}

void TQvLabel::BerechneFontSize()
{
    if (IstGedreht())
        return;
    const double L = Links().mm(), O = Oben().mm(), R = Rechts().mm(), U = Unten().mm();
    const auto ecken = EckenMm();
    double yL = 0, xO = 0, xU = 0;
    // Comparing doubles for equality works here: L, O and U are converted from one of the very
    // corner values searched, so a match is found. The first match in corner order wins.
    for (const QPointF &p : ecken)
        if (p.x() == L) {
            yL = p.y();
            break;
        }
    for (const QPointF &p : ecken)
        if (p.y() == O) {
            xO = p.x();
            break;
        }
    for (const QPointF &p : ecken)
        if (p.y() == U) {
            xU = p.x();
            break;
        }
    const bool achsenparallel = !Schraeg();
    // The sides are measured between the corners touching the left, top and bottom edges. An
    // axis-parallel box has several corners on each edge, so it uses the plain differences
    // instead.
    double h = std::hypot(xO - L, O - yL);
    double w = std::hypot(xU - L, U - yL);
    if (h == 0 || achsenparallel)
        h = U - O;
    if (w == 0 || achsenparallel)
        w = R - L;
    Fontheight = h;
    // The letter width is derived anew only when the box width changed; the height above is taken
    // over on each call that gets this far.
    if (w == altFBreite)
        return;
    altFBreite = w;
    if (Caption.isEmpty())
        return;
    const auto n = double(Caption.size());
    // The empty caption has returned above, so n is not 0. A 50 mm box with 10 letters gives 5 mm
    // per letter, or (50 - 10) / 10 = 4 mm with 1 mm spacing.
    Fontwidth = TextWinkel() == 0 && Zeichenabstand != 0 ? (w - n * Zeichenabstand) / n : w / n;

    MessCanvas m;
    TQvCanvas &c = m.c();
    c.Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), Escapement(),
                            Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
    auto zeichensumme = [&] {
        int64_t s = 0;
        for (const QChar ch : Caption)
            s += c.TextWidth(QString(ch));
        return s;
    };
    const int32_t kastenPx = Konvmm2Pix(Length::fromMm(R - L), true, true, true);
    int64_t summe = zeichensumme();
    int32_t fwPx = Konvmm2Pix(Length::fromMm(Fontwidth), true, true, true);
    // The font keeps the face's own widths, so an over-wide text ends at one pixel.
    while (summe > kastenPx && fwPx > 1 && std::isfinite(Fontwidth)) {
        // Shrinks by one percent a step. The isfinite test in the loop condition is needed because
        // an infinite width times 0.99 stays infinite and the loop would not end.
        Fontwidth *= 0.99;
        const int32_t neu = Konvmm2Pix(Length::fromMm(Fontwidth), true, true, true);
        // Many steps end on the same pixel width; the letters are measured again only when it
        // changes.
        if (neu != fwPx) {
            fwPx = neu;
            c.Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), Escapement(),
                                    Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
            summe = zeichensumme();
        }
    }
}

double TQvLabel::GetFontDescent()
{
    MessCanvas m;
    m.c().Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), 0,
                                Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
    const QFontMetricsF fm(m.c().qFont());
    const double zelle = fm.ascent() + fm.descent();
    // With an ascent of 9 and a descent of 3 this is 3 / 12 = 0.25. A font without height gives 0
    // rather than a division by zero.
    return zelle > 0 ? fm.descent() / zelle : 0.0;
}

void TQvLabel::getTextWidthheight(int32_t &tw, int32_t &th)
{
    qdbase::SQLMonitor(QStringLiteral("TqvLabel.getTextWidthheight in"));
    MessCanvas m;
    // Measured with turn 0 and without Zeichenabstand, unlike the size AnpassungCaption uses.
    m.c().Font = DrehFontHandle(SchriftVon(Fontname, Fontstyle, FontColor), 0,
                                Konvmm2Pix(Length::fromMm(Fontheight), false, true, true));
    tw = m.c().TextWidth(Caption);
    th = m.c().TextHeight(Caption);
    qdbase::SQLMonitor(QStringLiteral("TqvLabel.getTextWidthheight out"));
}

QString TQvLabel::ErsetzeNullen(const QString &s) const
{
    QString t = s;
    // Every digit zero is replaced, so "10" shows as "1" and U+00D8. Only the copy changes; the
    // caption keeps its real zeros for saving and editing.
    t.replace(QLatin1Char('0'), QChar(0x00D8));
    return t;
}

QString TQvLabel::AnzeigeText() const
{
    QString t = NullDurchStreichen ? ErsetzeNullen(Caption) : Caption;
    // The caret is blanked, not removed, so the text has the same number of letters whether marked
    // or not, and DoPaint divides the box by the same number of gaps.
    if (!FMarkiert && t.endsWith(kCaret))
        t[t.size() - 1] = QLatin1Char(' ');
    return t;
}

TQvLabel::TEckpunkte TQvLabel::EckpunktePixel(uint8_t mode)
{
    const bool forpaint = mode != kModusDrucker;
    TEckpunkte e;
    const auto xs = Xs(), ys = Ys();
    for (size_t i = 0; i < 4; ++i) {
        e.x[i] = Konvmm2Pix(*xs[i], true, forpaint, false);
        e.y[i] = Konvmm2Pix(*ys[i], false, forpaint, false);
    }
    if (mode == kModusBildschirm) {
        // On screen the element paints on its own canvas, so the corners become relative to the
        // box's top-left pixel. A corner landing on Width() or Height() is pulled back to the last
        // visible pixel: 120 - 100 = 20 becomes 19 in a control 20 wide.
        const int32_t ox = Konvmm2Pix(Links(), true, true, false);
        const int32_t oy = Konvmm2Pix(Oben(), false, true, false);
        for (size_t i = 0; i < 4; ++i) {
            e.x[i] -= ox;
            e.y[i] -= oy;
            if (e.x[i] >= Width())
                e.x[i] = Width() - 1;
            if (e.y[i] >= Height())
                e.y[i] = Height() - 1;
        }
    }
    return e;
}

void TQvLabel::SetzeCanvas(TQvCanvas &canvas)
{
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Pen.Style;
    canvas.Pen.Mode = Pen.Mode;
    canvas.Pen.Color = Pen.Color;
    canvas.Brush = Brush;
    // Must run before ErzeugeDrehFont, which builds the turned font from the one set here.
    canvas.Font = SchriftVon(Fontname, Fontstyle, FontColor);
}

TQvFont TQvLabel::ErzeugeDrehFont(TQvCanvas &canvas, bool forpaint)
{
    // The caller has to pass the returned font to LoescheDrehFont once the text is drawn.
    const TQvFont gesichert = canvas.Font;
    const int32_t hoehe = std::abs(Konvmm2Pix(Length::fromMm(Fontheight), false, forpaint, true));
    canvas.Font = DrehFontHandle(gesichert, Escapement(), hoehe);
    return gesichert;
}

void TQvLabel::LoescheDrehFont(TQvCanvas &canvas, const TQvFont &gesichert)
{
    canvas.Font = gesichert;
}

void TQvLabel::ZeichneText(TQvCanvas &canvas, int32_t x, int32_t y, const QString &s)
{
    canvas.TextOut(x, y, s);
}

void TQvLabel::ZeichneTextMitAbstand(TQvCanvas &canvas, int32_t x, int32_t y, const QString &s,
                                     double abstand, bool forpaint)
{
    // Without spacing the line goes out in one piece: one text run instead of one per letter.
    if (abstand == 0) {
        canvas.TextOut(x, y, s);
        return;
    }
    // Each position is worked out from the start of the line, so rounding does not add up from
    // letter to letter. With letters 10 pixels wide and a spacing of 2, the third one starts at x
    // + 4 + 20.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int32_t xi = x +
                           Konvmm2Pix(Length::fromMm(double(i) * abstand), true, forpaint, true) +
                           canvas.TextWidth(s.left(i));
        canvas.TextOut(xi, y, s.mid(i, 1));
    }
}

void TQvLabel::ZeichneRahmen(TQvCanvas &canvas, uint8_t mode, const TEckpunkte &e, int32_t startx,
                             int32_t starty)
{
    // Marks a text still to be asked for with a red frame, on the design sheet only, neither in
    // previews nor in print.
    if (!DialogText || mode != kModusBildschirm || !Owner() || Owner()->IstVorschau())
        return;
    const int32_t breite = canvas.Pen.Width;
    const uint32_t farbe = canvas.Pen.Color;
    const TBrushStyle stil = canvas.Brush.Style;
    canvas.Pen.Width = 1;
    canvas.Pen.Color = clRed;
    canvas.Brush.Style = bsClear;
    canvas.MoveTo(e.x[0] - startx, e.y[0] - starty);
    // Ends at corner 1 again to close the frame. Pen and brush are put back afterwards because
    // ZeichneMarken goes on with the same canvas.
    for (size_t i : {1, 2, 3, 0})
        canvas.LineTo(e.x[i] - startx, e.y[i] - starty);
    canvas.Pen.Width = breite;
    canvas.Pen.Color = farbe;
    canvas.Brush.Style = stil;
}

void TQvLabel::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    // Written as a negated >= so that a NaN height is turned away too; a plain < would let it
    // through.
    if (Caption.isEmpty() || !(Fontheight >= kMinFontheight))
        return;
    try {
        const bool forpaint = mode != kModusDrucker;
        const QString text = AnzeigeText();
        const TEckpunkte e = EckpunktePixel(mode);
        SetzeCanvas(canvas);
        const TQvFont gesichert = ErzeugeDrehFont(canvas, forpaint);
        const double a = TextWinkel();
        // A local copy, so spreading the text for one paint does not change the spacing that is
        // saved. A box of 50 mm with 10 letters measuring 41 mm gets 9 gaps of 1 mm; more than one
        // letter is required, as the divisor is the number of gaps.
        double s = Zeichenabstand;
        // An unturned text without spacing is spread across its box; in a box narrower than
        // the text at this scale it keeps its own spacing, so no letters run together.
        if (a == 0 && s == 0 && text.size() > 1 && !wardialogtext)
            s = std::max(0.0, (Rechts().mm() - Links().mm() -
                               KonvPix2mm(canvas.TextWidth(text), true, forpaint, true).mm()) /
                                  double(text.size() - 1));
        // A turned text goes out in one piece even when it has a letter spacing, because the
        // letter-by-letter way steps along x alone.
        if (s == 0 || a != 0)
            ZeichneText(canvas, e.x[0] - startx, e.y[0] - starty, text);
        else
            ZeichneTextMitAbstand(canvas, e.x[0] - startx, e.y[0] - starty, text, s, forpaint);
        LoescheDrehFont(canvas, gesichert);
        ZeichneRahmen(canvas, mode, e, startx, starty);
        ZeichneMarken(canvas, mode);
    } catch (...) {
    }
}

void TQvLabel::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    // An empty text leaves no record at all, not even its type character. Zaehlen is only passed
    // on, so a counting call takes the same path as a writing one.
    if (Caption.isEmpty())
        return;
    SaveChar(Typkennung(), LBB, AktIndex, Zaehlen);
    SaveSchriftKopf(LBB, AktIndex, Zaehlen);
    SaveBool(DialogText, LBB, AktIndex, Zaehlen);
    for (const Length *v : Koordinaten())
        SaveLaenge(*v, LBB, AktIndex, Zaehlen);
    for (const TMaskenOptionListe *l : optListen())
        SaveOptionListe(*l, LBB, AktIndex, Zaehlen);
    for (const QString *t : optTexte())
        SaveString(*t, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    // A letter width beyond 1000 mm either way is not written; the font height takes its place.
    SaveDouble(Fontwidth < -1000 || Fontwidth > 1000 ? Fontheight : Fontwidth, LBB, AktIndex,
               Zaehlen);
    SaveBool(NullDurchStreichen, LBB, AktIndex, Zaehlen);
    SaveInteger(lblDSNummer, LBB, AktIndex, Zaehlen);
    SaveDouble(Zeichenabstand, LBB, AktIndex, Zaehlen);
    // A short string holds no character above U+00FF; a caption of one such keeps it here.
    spezialchar =
        Caption.size() == 1 && Caption.at(0).unicode() > 0xFF ? Caption.at(0).unicode() : 0;
    SaveWord(spezialchar, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
    SaveZusatz(LBB, AktIndex, Zaehlen);
}

bool TQvLabel::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    // Starts behind the type character that Save writes first, so the caller must already have
    // read it. From here on the order has to match Save field by field. A false return can leave
    // the element partly filled.
    if (!LoadSchriftKopf(LBB, AktIndex, MaxIndex) || !laengeMoeglich(Fontheight) ||
        !LoadBool(DialogText, LBB, AktIndex, MaxIndex))
        return false;
    if (!LadeEckpunkte(LBB, AktIndex, MaxIndex))
        return false;
    for (TMaskenOptionListe *l : optListen())
        if (!LoadOptionListe(*l, LBB, AktIndex, MaxIndex))
            return false;
    for (QString *t : optTexte())
        if (!LoadString(*t, LBB, AktIndex, MaxIndex))
            return false;
    int32_t version = 0;
    if (!LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // Fields added over time are read only if the record's version has them; the others keep their
    // values. Version 8, for example, brings Fontwidth, NullDurchStreichen and lblDSNummer, but
    // neither Zeichenabstand nor spezialchar. A new field needs a higher version and its own test
    // here.
    if (version > 1 && !LoadDouble(Fontwidth, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 2 && !LoadBool(NullDurchStreichen, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 6 && !LoadInteger(lblDSNummer, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 9 &&
        (!LoadDouble(Zeichenabstand, LBB, AktIndex, MaxIndex) || !laengeMoeglich(Zeichenabstand)))
        return false;
    if (version > 17) {
        uint16_t w = 0;
        if (!LoadWord(w, LBB, AktIndex, MaxIndex))
            return false;
        spezialchar = w;
    }
    // Undoes what Save did for a single character above U+00FF: the code stored here replaces the
    // caption read earlier.
    if (spezialchar != 0)
        Caption = QString(QChar(spezialchar));
    // The result is held back so that nichtdrucken is set even after a failure; the derived part
    // is read only if the base part succeeded.
    const bool ok = TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
    // Hidden in previews until evaluated for its record number.
    nichtdrucken = true;
    return ok && LoadZusatz(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

void TQvLabel::UpdateNurNichtWennOptText(int32_t DSNummer, TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    // Record numbers 0 and 1 stand for each other; any other number must match exactly. After the
    // evaluation the number is set to 0, so a text loaded for record 3 answers to 0 and 1 from
    // then on.
    const bool passt = DSNummer == lblDSNummer || (DSNummer == 0 && lblDSNummer == 1) ||
                       (DSNummer == 1 && lblDSNummer == 0);
    if (!passt || !Owner() || !Owner()->IstVorschau())
        return;
    // Cleared first, or OptionalerText would return at once and keep the text chosen before.
    ersetzt = false;
    NurNichtwenn(dbLabel, dbQSO);
    OptionalerText(dbLabel, dbQSO);
    lblDSNummer = 0;
}

bool TQvLabel::OptionalerText(TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    if (ersetzt)
        return true;
    auto &erfuellt = NurNichtWennErfuellt();
    if (erfuellt) {
        const auto listen = optListen();
        const auto texte = optTexte();
        // The first list that holds wins and later ones are not looked at. The caption itself is
        // overwritten, and the designed text is not kept here; an empty replacement makes DoPaint
        // draw nothing.
        for (size_t k = 0; k < listen.size(); ++k)
            if (erfuellt(dbLabel, dbQSO, *listen[k])) {
                Caption = *texte[k];
                ersetzt = true;
                return true;
            }
    }
    ersetzt = false;
    return false;
}

bool TQvLabel::AbfrageDialogText(TdbProjectBase *dbLabel)
{
    // Clearing DialogText also removes the red frame, and wardialogtext stops DoPaint from
    // spreading the answer across the designed box.
    DialogText = false;
    wardialogtext = true;
    QString text = Caption;
    if (text.endsWith(kCaret))
        text.chop(1);
    // The way through the code page and back lets the dialog start with just the characters that
    // the code page can hold.
    text = qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(text));
    auto &dialog = TextAbfrageDialog();
    // Without the dialog the text stays as designed.
    if (!dialog)
        return true;
    if (dialog(Owner(), text, dbLabel)) {
        Caption = text;
        return true;
    }
    // A cancelled dialog leaves the caret alone, which is drawn as a blank while the element is
    // not marked. The false tells the caller of the cancel.
    Caption = QString(kCaret);
    return false;
}

void TQvLabel::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    qdbase::SQLMonitor(QStringLiteral("TQvLabel._InitEcken in"));
    // Only a turned element of the plain text type loses its resize handles; types derived from it
    // keep them at any angle. The handles are created first, then placed, then enabled.
    ErzeugeStandardEcken(!IstGedreht() || Typkennung() != kTypText, false);
    UpdateEcken();
    _EnableEcken(true);
    qdbase::SQLMonitor(QStringLiteral("TQvLabel._InitEcken out"));
}

} // namespace qdlabel

namespace qdlabel {

void TQvLabel::EnableEingabe(EditorPanelState &panel)
{
    // The shape sets its controls first, and the lines below override them, so the order must
    // stay. During loading only the shape's settings apply.
    TQvShape::EnableEingabe(panel);
    if (beimladen)
        return;
    TMaskenEditorVisuRec &v = panel.Visu;
    // A text takes its size from its font: no width, height or percentages of its own.
    v.eBreite_en = v.eHoehe_en = v.eBreiteProz_en = v.eHoeheproz_en = false;
    v.eLinie_en = v.eStyle_en = false;
    v.PanelText_en = v.PanelText_vis = true;
    v.CheckSpezial_en = v.CheckSpezial_vis = true;
    v.CheckSpezial_caption = Sprachtext(QStringLiteral("Null durchstreichen"));
    v.eDSNummer_en = v.eDSNummer_vis = v.lDSNummer_vis = true;
    v.lSpezial2_caption = Sprachtext(QStringLiteral("Zeichenabstand (mm)"));
    v.lSpezial2_vis = v.eSpezial2_vis = v.eSpezial2_en = true;
    v.btnOptionenOptional1_en = v.btnOptionenOptional2_en = v.lOptionenOptional_vis = true;
    v.lHoeheproz_vis = v.lBreiteProz_vis = v.eBreiteProz_vis = v.eHoeheproz_vis = false;
    v.btnSchlossAuf_vis = v.btnSchlossZu_vis = false;
    v.ZeigeGroesse(false);
    v.eStyle_vis = false;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmGroesse_en = m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
}

QString TMaskenEditorDatenRec::*TQvLabel::PanelTextZeile() const
{
    // A pointer to the member, not its value: InEigenschaften writes and EigenschaftenZuweisen
    // reads through it, so a derived text that overrides this redirects both ways together.
    return &TMaskenEditorDatenRec::eText;
}

QString TQvLabel::TextOhneSchreibmarke() const
{
    QString t = Caption;
    if (t.endsWith(kCaret))
        t.chop(1);
    return t;
}

void TQvLabel::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TqvLabel");
    if (beimladen || wirdgezogen || panel.Objekt != this || !Owner() ||
        Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    // While the panel is filled, EigenschaftenZuweisen returns at once on ChangeGesperrt, so
    // half-filled panel data cannot flow back into the element. The old values are restored rather
    // than set to false, which keeps an outer lock in force.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    const bool altText = std::exchange(panel.Changed.TextChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    // Remembered so that EigenschaftenZuweisen can tell words edited in the panel from words it
    // merely still shows.
    gezeigterText_ = TextOhneSchreibmarke();
    d.*PanelTextZeile() = gezeigterText_;
    SchriftInPanel(panel);
    // The text takes the outline colour: the swatch shows the text's own.
    d.FarbeUmriss = FontColor;
    d.Spezial = NullDurchStreichen;
    d.eSpezial2 = Zeichenabstand;
    panel.Changed.TextChangeGesperrt = altText;
    panel.Changed.ChangeGesperrt = alt;
}

void TQvLabel::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    Zeichenabstand = d.eSpezial2;
    // The words are taken when they were changed in the panel: its line holds them without
    // the typing mark, so a caption the panel did not see change, and its mark, stay; another
    // element's line never reaches this one.
    const QString &text = d.*PanelTextZeile();
    // Caption "DX|" is shown as "DX". If the line still says "DX", the caption and its mark stay;
    // if it says "DX1", that becomes the caption, without a mark.
    if (panel.Objekt == this && text != gezeigterText_ && text != TextOhneSchreibmarke())
        Caption = text;
    NullDurchStreichen = d.Spezial;
    TQvShape::EigenschaftenZuweisen(panel);
    // The lock covers the font transfer and refit, and is released before InEigenschaften shows
    // the resulting values in the panel.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    // The height is compared before and after SchriftAusPanel, since a changed one voids the
    // derived letter width, just as in SetFontHeight.
    const double alteHoehe = Fontheight;
    const bool neuMessen = SchriftAusPanel(panel);
    if (Fontheight != alteHoehe)
        Fontwidth = 0;
    SetFontColor(d.FarbeUmriss);
    // Another size or face needs another box, or the text would be cut off or squeezed.
    if (neuMessen)
        AnpassungCaption();
    panel.Changed.ChangeGesperrt = alt;
    InEigenschaften(panel);
    UpdateEcken();
}

} // namespace qdlabel
