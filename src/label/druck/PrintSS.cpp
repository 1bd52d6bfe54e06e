/*
 * Places text, lines and pictures on a printed page, converting millimetres to printer pixels and
 * drawing through drucker or the painter from getCanvas. Shared state is the margins, the
 * remembered pen and brush, and a line cursor, aktypix, which counts pixels down from the top
 * margin. The line step has to be set through setlnParam or setlnParammm before the line-wise text
 * methods are used; newln then advances the cursor, and TestNeueSeite puts it back to 0 for a new
 * page. Methods that draw on the painter themselves do nothing when there is none.
 */
#include "label/druck/PrintSS.h"

#include "base/Runden.h"
#include "label/druck/Length.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace qdprint {

using qdbase::rundeGerade;
using qdlabel::Length;

TPrintSS::TPrintSS()
{
    resetPageParam(true);
}

// Restores margins, default font, orientation and page head callback. Page size, line cursor, pen
// and brush keep their values.
void TPrintSS::resetPageParam(bool start)
{
    DruckLRand = Length::fromMm(20);
    DruckRRand = Length::fromMm(20);
    DruckORand = Length::fromMm(25);
    DruckURand = Length::fromMm(20);
    DruckFName = QStringLiteral("Arial");
    DruckFSize = 10;
    DruckFColor = Qt::black;
    DruckFStyle = {};
    DruckQuer = false;
    onPrintKopf = nullptr;
    if (!start)
        getTextHeight(QStringLiteral("X"));
}

void TPrintSS::setPageParam(Length lrand, Length orand, Length rrand, Length urand,
                            double zeilenabstand, Length breite, Length hoehe)
{
    setPageParamPrim(lrand, orand, rrand, urand, zeilenabstand);
    setPageWidth(breite);
    setPageHeight(hoehe);
}

// The margins come in the order left, top, right, bottom. They share one type, so a swapped pair
// compiles unnoticed.
void TPrintSS::setPageParamPrim(Length lrand, Length orand, Length rrand, Length urand, double)
{
    DruckLRand = lrand;
    DruckORand = orand;
    DruckRRand = rrand;
    DruckURand = urand;
}

namespace {

// A4 stands in for a page size of 0.
Length a4Breite(Length l)
{
    // Only an exact 0 is replaced; a negative length passes through.
    return l == Length() ? Length::fromCm(21) : l;
}
Length a4Hoehe(Length l)
{
    return l == Length() ? Length::fromCm(29.7) : l;
}

} // namespace

void TPrintSS::setPageWidth(Length l)
{
    pagewidth = a4Breite(l);
}
void TPrintSS::setPageHeight(Length l)
{
    pageheight = a4Hoehe(l);
}
Length TPrintSS::getPageWidth() const
{
    // Applied on reading as well as on setting, so a width still at 0 also reads as A4.
    return a4Breite(pagewidth);
}
Length TPrintSS::getPageHeight() const
{
    return a4Hoehe(pageheight);
}

int32_t TPrintSS::getZeilenhoehe(double zeilenabstand)
{
    // The cast cuts off the fraction: a text height of 33 at spacing 1.2 gives 39, not 40.
    return static_cast<int32_t>(getTextHeight(QStringLiteral("X")) * zeilenabstand);
}

void TPrintSS::setlnParam(int32_t start, int32_t step)
{
    aktypix = start;
    aktzeilenhoehe = step;
}

void TPrintSS::setlnParammm(Length start, Length step, bool flexibel, Length zeilenabstand)
{
    // Converted without the margin, because the output methods add it to the cursor themselves and
    // it would count twice.
    aktypix = konvmm2Pix(start, false, true);
    aktzeilenhoehe = konvmm2Pix(step, false, true);
    zeilenhoeheflexibel = flexibel;
    flexzeilenabstand = zeilenabstand;
}

Length TPrintSS::getAktYmm()
{
    return konvPix2mm(aktypix, false);
}
void TPrintSS::setAktYmm(Length y)
{
    aktypix = konvmm2Pix(y, false, true);
}
void TPrintSS::incAktYmm(Length d)
{
    // Each step is rounded by itself, so small steps drift: at 300 dpi ten steps of 1 mm move 120
    // pixels, one step of 10 mm moves 118.
    aktypix += konvmm2Pix(d, false, true);
}

void TPrintSS::newln()
{
    // A wrapped text higher than the normal step pushes the next line down by its own height, for
    // this one line only.
    aktypix += flexzeilenhoehe > aktzeilenhoehe ? flexzeilenhoehe : aktzeilenhoehe;
    flexzeilenhoehe = 0;
}

bool TPrintSS::TestNeueSeite(int32_t AnzZeilen, bool NewPage)
{
    // With 2977 pixels between the margins, the cursor at 2900 and a step of 50, one more line
    // fits (2950) but two do not (3000).
    if (aktypix + AnzZeilen * aktzeilenhoehe <= getPageHeightPix() - getORandPix() - getURandPix())
        return false;
    // When NewPage is false the caller has to start the page; the cursor is still reset and the
    // head printed.
    if (NewPage)
        newpage();
    // Reset before the callback, so that the head starts at the top and the text continues
    // wherever it leaves the cursor.
    aktypix = 0;
    if (onPrintKopf)
        onPrintKopf();
    return true;
}

// absolut means the bare length; otherwise the left or top margin is added, before the rounding,
// so that it happens only once. At 300 dpi with a left margin of 20 mm, 10 mm gives 118 pixels
// absolute and 354 otherwise.
int32_t TPrintSS::konvmm2Pix(Length e, bool horiz, bool absolut)
{
    const int r = horiz ? getAktPrinterLogpixelsX() : getAktPrinterLogpixelsY();
    const Length m = absolut ? Length() : (horiz ? DruckLRand : DruckORand);
    return (e + m).toDevicePixels(r);
}

// Takes no margin off, so it reverses konvmm2Pix only for absolut true.
Length TPrintSS::konvPix2mm(int32_t i, bool horiz)
{
    return Length::fromDevicePixels(i,
                                    horiz ? getAktPrinterLogpixelsX() : getAktPrinterLogpixelsY());
}

void TPrintSS::setFontParam(const QString &FontName, int32_t FontSize, TFontStyles FontStyle,
                            const QColor &FontColor)
{
    // An empty name or a size of 0 falls back to the page's default font; style and colour are
    // used as given.
    drucker.setFontParam(FontName.isEmpty() ? DruckFName : FontName,
                         FontSize == 0 ? DruckFSize : FontSize, FontStyle, FontColor);
}

void TPrintSS::setPenParam(const QColor &PColor, int32_t PWidth, Qt::PenStyle PStyle)
{
    // Only remembered here; mitStift puts it on the painter for each line or rectangle.
    pen_ = QPen(PColor, PWidth, PStyle);
}

void TPrintSS::setBrushParam(const QColor &BColor, Qt::BrushStyle BStyle)
{
    brush_ = QBrush(BColor, BStyle);
}

void TPrintSS::textoutxypix(int32_t x, int32_t y, const QString &s)
{
    drucker.textout(x + getLRandPix(), y + getORandPix(), s);
}

void TPrintSS::textoutxpix(int32_t x, const QString &s)
{
    // Text goes one line step below the cursor, which stays put, so several columns can be written
    // before newln.
    textoutxypix(x, aktypix + aktzeilenhoehe, s);
}

void TPrintSS::textoutxpixln(int32_t x, const QString &s)
{
    textoutxpix(x, s);
    newln();
}

// Both tr and the text position count from the left margin and the cursor line, here without the
// added line step. The clip is undone by restore, so later output is not cut.
void TPrintSS::textrectxpix(const QRect &tr, int32_t x, int32_t y, const QString &s)
{
    QPainter *p = getCanvas();
    if (!p)
        return;
    const int32_t l = getLRandPix(), o = getORandPix() + aktypix;
    p->save();
    p->setClipRect(tr.translated(l, o));
    drucker.textout(x + l, y + o, s);
    p->restore();
}

// Takes r as painter pixels without adding margins, unlike rectangle.
void TPrintSS::Fillrectpix(const QRect &r)
{
    if (QPainter *p = getCanvas())
        p->fillRect(r, brush_);
}

void TPrintSS::textoutxymm(Length x, Length y, const QString &s)
{
    // absolut is false, so the conversion already brings in the margins.
    drucker.textout(konvmm2Pix(x, true, false), konvmm2Pix(y, false, false), s);
}

void TPrintSS::textoutxmm(Length x, const QString &s, Length breite)
{
    const int32_t px = getLRandPix() + konvmm2Pix(x, true, true);
    const int32_t py = getORandPix() + aktypix + aktzeilenhoehe;
    // Without a positive width the text is printed unwrapped and leaves the line height alone.
    if (breite <= Length()) {
        drucker.textout(px, py, s);
        return;
    }
    const int32_t h =
        drucker.textoutbreite(px, py, s, konvmm2Pix(breite, true, true), zeilenhoeheflexibel,
                              konvmm2Pix(flexzeilenabstand, false, true));
    // Keeps the highest column of the line: with a step of 50, columns of 100 and 150 make newln
    // advance by 150.
    if (h > aktzeilenhoehe && h > flexzeilenhoehe)
        flexzeilenhoehe = h;
}

void TPrintSS::textoutxmmln(Length x, const QString &s, Length breite)
{
    textoutxmm(x, s, breite);
    newln();
}

QPainter *TPrintSS::mitStift()
{
    QPainter *p = getCanvas();
    if (p)
        p->setPen(pen_);
    return p;
}

void TPrintSS::linepix(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    QPainter *p = mitStift();
    if (!p)
        return;
    const int32_t l = getLRandPix(), o = getORandPix();
    p->drawLine(x1 + l, y1 + o, x2 + l, y2 + o);
}

void TPrintSS::linemm(Length x1, Length y1, Length x2, Length y2)
{
    if (QPainter *p = mitStift())
        p->drawLine(konvmm2Pix(x1, true, false), konvmm2Pix(y1, false, false),
                    konvmm2Pix(x2, true, false), konvmm2Pix(y2, false, false));
}

void TPrintSS::rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    QPainter *p = mitStift();
    if (!p)
        return;
    p->setBrush(brush_);
    const int32_t l = getLRandPix(), o = getORandPix();
    // QRect counts its bottom-right corner in, so the 1 taken off gives a width of x2 - x1: 10 to
    // 30 is 20 wide.
    p->drawRect(QRect(QPoint(x1 + l, y1 + o), QPoint(x2 + l - 1, y2 + o - 1)));
}

void TPrintSS::Drawxypix(int32_t x, int32_t y, const QImage &tb)
{
    if (QPainter *p = getCanvas())
        p->drawImage(QPoint(x + getLRandPix(), y + getORandPix()), tb);
}

void TPrintSS::StretchDrawpix(const QRect &T, const QImage &tb)
{
    if (QPainter *p = getCanvas())
        p->drawImage(T, tb);
}

// Fits the picture into tr undistorted and centres it: 400 x 200 in a square of 1000 is scaled by
// 2.5 to 1000 x 500 and moved down by 250. A negative top or left edge switches off the centring
// in that direction. No margins are added to tr.
void TPrintSS::DruckeBildInRechteckPix(const QRect &tr, const QImage &tb)
{
    if (tb.isNull() || tb.width() <= 0 || tb.height() <= 0)
        return;
    const int w = tr.width(), h = tr.height();
    const double sx = double(w) / tb.width(), sy = double(h) / tb.height();
    const double f = sx > sy ? sy : sx;
    const int bw = static_cast<int>(tb.width() * f), bh = static_cast<int>(tb.height() * f);
    int left = tr.left(), top = tr.top();
    if (bh < h && tr.top() >= 0)
        top += (h - bh) / 2;
    if (bw < w && tr.left() >= 0)
        left += (w - bw) / 2;
    StretchDrawpix(QRect(left, top, bw, bh), tb);
}

// True puts the number at the top, false at the bottom, right-aligned half a millimetre inside the
// right margin.
void TPrintSS::printPageNumber(bool obenunten)
{
    const QString text = QStringLiteral(" ") + Sprachtext(QStringLiteral("Seite")) +
                         QStringLiteral(" :") + QString::number(getPageNumber());
    const int32_t y = obenunten ? 0 : getPageHeightInnerPix() - getTextHeight(QStringLiteral("S"));
    const int32_t x =
        getPageWidthInnerPix() - getTextWidth(text) - konvmm2Pix(Length::fromMm(0.5), true, true);
    textoutxypix(x, y, text);
}

bool TPrintSS::GetPrinterSettingsPrim(Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.GetPrinterSettingsprim in"));
    const bool ok = drucker.GetPrinterSettings(m);
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.GetPrinterSettingsprim out"));
    return ok;
}

void TPrintSS::SetPrinterSettingsPrim(const Geraetemodus &m)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsprim in"));
    drucker.SetPrinterSettingsPrim(m);
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettingsprim out"));
}

// On failure the four values stay untouched but are still logged, so the caller should set them
// beforehand.
bool TPrintSS::GetPrinterSettings_(int32_t &PrintQuality, int32_t &YResolution, int32_t &Papersize,
                                   int32_t &Schacht)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.GetPrinterSettings_ in"));
    Geraetemodus m;
    const bool ok = drucker.GetPrinterSettings(m);
    if (ok) {
        PrintQuality = m.dmPrintQuality;
        YResolution = m.dmYResolution;
        Papersize = m.dmPaperSize;
        Schacht = m.dmDefaultSource;
    }
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.GetPrinterSettings_ out (result:%1,PrintQuality:%2,"
                                      "YResolution:%3,Papersize:%4,Schacht:%5")
                           .arg(ok ? QStringLiteral("ja") : QStringLiteral("nein"))
                           .arg(PrintQuality)
                           .arg(YResolution)
                           .arg(Papersize)
                           .arg(Schacht));
    return ok;
}

void TPrintSS::SetPrinterSettings_(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                                   int16_t Schacht, bool Benutzerformat, Length Breite,
                                   Length Hoehe)
{
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettings_ in"));
    drucker.SetPrinterSettings(PrintQuality, YResolution, Papersize, Schacht, Benutzerformat,
                               Breite, Hoehe);
    qdbase::SQLMonitor(QStringLiteral("TPrintSS.SetPrinterSettings_ out"));
}

namespace {

int32_t bildschirmZuDrucker(int32_t v, int screenDpi, int druckerDpi)
{
    if (screenDpi <= 0)
        return 0;
    // The product is formed in 64 bits so that large values do not overflow. From 96 to 300 dpi,
    // 100 pixels are 312.5 and round to the even 312.
    return rundeGerade(double(int64_t(v) * druckerDpi) / screenDpi);
}

} // namespace

int32_t TPrintSS::Screen2PrinterX(int32_t screenx, int screenDpi)
{
    return bildschirmZuDrucker(screenx, screenDpi, getAktPrinterLogpixelsX());
}

int32_t TPrintSS::Screen2PrinterY(int32_t screeny, int screenDpi)
{
    return bildschirmZuDrucker(screeny, screenDpi, getAktPrinterLogpixelsY());
}

// One shared instance, built on the first call; margins, cursor and pen set by one user remain for
// the next.
TPrintSS &oPrintSS()
{
    static TPrintSS dienst;
    return dienst;
}

} // namespace qdprint
