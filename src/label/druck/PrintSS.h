#pragma once
// Print service in millimetres: page margins, line model, output on the printer canvas.
#include "base/ssobject.h"
#include "label/druck/Length.h"
#include "label/druck/PrinterSS.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

namespace qdprint {

class TPrintSS : public Tssobject
{
public:
    TPrintSS();

    TPrinterSS drucker;
    // Page margins of the list print, from the paper's printable area.
    qdlabel::Length DruckLRand = qdlabel::Length::fromMm(20);
    qdlabel::Length DruckRRand = qdlabel::Length::fromMm(20);
    qdlabel::Length DruckORand = qdlabel::Length::fromMm(25);
    qdlabel::Length DruckURand = qdlabel::Length::fromMm(20);
    QString DruckFName;
    int32_t DruckFSize = 10;
    QColor DruckFColor;
    TFontStyles DruckFStyle;
    bool DruckQuer = false;
    qdlabel::Length pagewidth;
    qdlabel::Length pageheight;
    int32_t aktypix = 0;
    int32_t aktzeilenhoehe = 0;
    int32_t flexzeilenhoehe = 0;
    qdlabel::Length flexzeilenabstand;
    bool zeilenhoeheflexibel = false;
    std::function<void()> onPrintKopf;

    void resetPageParam(bool start);

    // Forwarded to the printer layer.
    QString getAktPrinterName() const { return drucker.getName(); }
    void setAktPrinterName(const QString &s) { drucker.setName(s); }
    int getAktPrinterNr() const { return drucker.getNr(); }
    void setAktPrinterNr(int i) { drucker.setNr(i); }
    bool getAktPrinterHochQuer() { return drucker.getHochQuer(); }
    void setAktPrinterHochQuer(bool h) { drucker.setHochQuer(h); }
    int getAktPrinterKopien() { return drucker.getKopien(); }
    void setAktPrinterKopien(int i) { drucker.setKopien(i); }
    bool DoPrintSetupDialog() { return drucker.DoPrintSetupDialog(); }
    bool DoPrintDialog() { return drucker.DoPrintDialog(); }
    QList<TPapierformat> getAktPrinterPaperSizes() const { return drucker.getPaperSizes(); }
    QList<TSchacht> getAktPrinterPaperBins() const { return drucker.getPaperBins(); }
    // Prints the character range [StartPos, EndPos) of a rich text into PageRect; answers the
    // position of the first character that did not fit.
    int PrintRichEditIntoRect(const QTextDocument &doc, const TRect &PageRect, int RectScaling,
                              int StartPos, int EndPos)
    {
        return drucker.PrintRichEditIntoRect(doc, PageRect, RectScaling, StartPos, EndPos);
    }
    // Appends the printer's font names; nothing without a list.
    void getFontsTS(QStringList *ts) const
    {
        if (ts)
            *ts << drucker.getFonts();
    }
    bool GetPrinterSettingsPrim(Geraetemodus &m);
    void SetPrinterSettingsPrim(const Geraetemodus &m);
    // Quality, vertical resolution, paper size and bin; the outputs stay on failure.
    bool GetPrinterSettings_(int32_t &PrintQuality, int32_t &YResolution, int32_t &Papersize,
                             int32_t &Schacht);
    void SetPrinterSettings_(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                             int16_t Schacht, bool Benutzerformat, qdlabel::Length Breite,
                             qdlabel::Length Hoehe);
    // Screen pixels at the given pixels per inch to printer pixels, ties to even.
    int32_t Screen2PrinterX(int32_t screenx, int screenDpi);
    int32_t Screen2PrinterY(int32_t screeny, int screenDpi);
    int getAktPrinterLogpixelsX() { return drucker.getLogpixelsX(); }
    int getAktPrinterLogpixelsY() { return drucker.getLogpixelsY(); }
    int getAnzPrinter() const { return drucker.getAnzPrinter(); }
    bool BegindocPrim(const QString &titel) { return drucker.BegindocPrim(titel); }
    void setTitel(const QString &s) { drucker.setTitel(s); }
    bool Enddoc() { return drucker.Enddoc(); }
    void newpage() { drucker.newpage(); }
    bool IsPrinting() const { return drucker.Printing(); }
    int getPageNumber() const { return drucker.getPageNumber(); }
    QPainter *getCanvas() { return drucker.getCanvas(); }

    // Margins, line spacing factor (unused) and page size; a size of 0 is A4's.
    void setPageParam(qdlabel::Length lrand, qdlabel::Length orand, qdlabel::Length rrand,
                      qdlabel::Length urand, double zeilenabstand, qdlabel::Length breite,
                      qdlabel::Length hoehe);
    void setPageParamPrim(qdlabel::Length lrand, qdlabel::Length orand, qdlabel::Length rrand,
                          qdlabel::Length urand, double zeilenabstand);
    void setPageWidth(qdlabel::Length l);
    void setPageHeight(qdlabel::Length l);
    qdlabel::Length getPageWidth() const;
    qdlabel::Length getPageHeight() const;
    int32_t getZeilenhoehe(double zeilenabstand);
    void setlnParam(int32_t start, int32_t step);
    // Line position and step; a flexible line grows to a wrapped block, its lines
    // zeilenabstand apart.
    void setlnParammm(qdlabel::Length start, qdlabel::Length step, bool flexibel,
                      qdlabel::Length zeilenabstand);
    int32_t getAktYPix() const { return aktypix; }
    void incAktYPix(int32_t p) { aktypix += p; }
    qdlabel::Length getAktYmm();
    void setAktYmm(qdlabel::Length y);
    void incAktYmm(qdlabel::Length d);
    void newln();
    bool TestNeueSeite(int32_t AnzZeilen, bool NewPage);

    // A length (absolut) or a position from the margins to printer pixels, ties to even; 0
    // when there is no resolution.
    int32_t konvmm2Pix(qdlabel::Length e, bool horiz, bool absolut);
    // Printer pixels as a length; 0 when there is no resolution.
    qdlabel::Length konvPix2mm(int32_t i, bool horiz);
    int32_t getLRandPix() { return konvmm2Pix(DruckLRand, true, true); }
    int32_t getRRandPix() { return konvmm2Pix(DruckRRand, true, true); }
    int32_t getORandPix() { return konvmm2Pix(DruckORand, false, true); }
    int32_t getURandPix() { return konvmm2Pix(DruckURand, false, true); }
    QSize getPaperPix() { return drucker.geraet()->papierPix(); }
    int32_t getPageWidthPix() { return drucker.geraet()->seitePix().width(); }
    int32_t getPageHeightPix() { return drucker.geraet()->seitePix().height(); }
    int32_t getPageWidthInnerPix() { return getPageWidthPix() - getRRandPix() - getLRandPix(); }
    int32_t getPageHeightInnerPix() { return getPageHeightPix() - getORandPix() - getURandPix(); }
    // The printer page: paper, printable area and its margins.
    qdlabel::Length getPaperWidthmm() { return konvPix2mm(getPaperPix().width(), true); }
    qdlabel::Length getPaperHeightmm() { return konvPix2mm(getPaperPix().height(), false); }
    qdlabel::Length getPrintableWidthmm() { return konvPix2mm(getPageWidthPix(), true); }
    qdlabel::Length getPrintableHeightmm() { return konvPix2mm(getPageHeightPix(), false); }
    qdlabel::Length getLeftMarginmm() { return konvPix2mm(getLeftMarginpix(), true); }
    qdlabel::Length getTopMarginmm() { return konvPix2mm(getTopMarginpix(), false); }
    qdlabel::Length getRightMarginmm()
    {
        return getPaperWidthmm() - getPrintableWidthmm() - getLeftMarginmm();
    }
    qdlabel::Length getBottomMarginmm()
    {
        return getPaperHeightmm() - getPrintableHeightmm() - getTopMarginmm();
    }
    int32_t getLeftMarginpix() { return drucker.geraet()->versatzPix().x(); }
    int32_t getTopMarginpix() { return drucker.geraet()->versatzPix().y(); }
    int32_t getTextHeight(const QString &s) { return drucker.textheight(s); }
    int32_t getTextWidth(const QString &s) { return drucker.textwidth(s); }
    qdlabel::Length getTextHeightmm(const QString &s)
    {
        return konvPix2mm(getTextHeight(s), false);
    }
    qdlabel::Length getTextWidthmm(const QString &s) { return konvPix2mm(getTextWidth(s), true); }

    // An empty name takes DruckFName, a size of 0 DruckFSize.
    void setFontParam(const QString &FontName, int32_t FontSize, TFontStyles FontStyle,
                      const QColor &FontColor);
    void setPenParam(const QColor &PColor, int32_t PWidth, Qt::PenStyle PStyle);
    void setBrushParam(const QColor &BColor, Qt::BrushStyle BStyle);

    void textoutxypix(int32_t x, int32_t y, const QString &s);
    void textoutxpix(int32_t x, const QString &s);
    void textoutxpixln(int32_t x, const QString &s);
    // Text clipped to tr; tr and the point are shifted by the margins and the line position.
    void textrectxpix(const QRect &tr, int32_t x, int32_t y, const QString &s);
    void Fillrectpix(const QRect &r);
    void textoutxymm(qdlabel::Length x, qdlabel::Length y, const QString &s);
    // Text at x on the current line; a width above 0 wraps it into that width.
    void textoutxmm(qdlabel::Length x, const QString &s, qdlabel::Length breite);
    void textoutxmmln(qdlabel::Length x, const QString &s, qdlabel::Length breite);
    void linepix(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void linemm(qdlabel::Length x1, qdlabel::Length y1, qdlabel::Length x2, qdlabel::Length y2);
    void rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Drawxypix(int32_t x, int32_t y, const QImage &tb);
    void StretchDrawpix(const QRect &T, const QImage &tb);
    void DruckeBildInRechteckPix(const QRect &tr, const QImage &tb);
    void printPageNumber(bool obenunten);

private:
    // The canvas with the pen set; nullptr outside a print job.
    QPainter *mitStift();

    QPen pen_;
    QBrush brush_;
};

// The program's print service.
TPrintSS &oPrintSS();

} // namespace qdprint
