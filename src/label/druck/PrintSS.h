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
    double DruckLRandmm = 20;
    double DruckRRandmm = 20;
    double DruckORandmm = 25;
    double DruckURandmm = 20;
    QString DruckFName;
    int32_t DruckFSize = 10;
    QColor DruckFColor;
    TFontStyles DruckFStyle;
    bool DruckQuer = false;
    double pagewidthcm = 0;
    double pageheightcm = 0;
    int32_t aktypix = 0;
    int32_t aktzeilenhoehe = 0;
    int32_t flexzeilenhoehe = 0;
    double flexzeilenabstand = 0;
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
                             int16_t Schacht, bool Benutzerformat, double Breite, double Hoehe);
    // Screen pixels at the given pixels per inch to printer pixels, ties to even.
    int32_t Screen2PrinterX(int32_t screenx, int screenDpi);
    int32_t Screen2PrinterY(int32_t screeny, int screenDpi);
    int getAktPrinterLogpixelsX() { return drucker.getLogpixelsX(); }
    int getAktPrinterLogpixelsY() { return drucker.getLogpixelsY(); }
    int getAnzPrinter() const { return drucker.getAnzPrinter(); }
    bool BegindocPrim(const QString &titel) { return drucker.BegindocPrim(titel); }
    void setTitel(const QString &s) { drucker.setTitel(s); }
    void Enddoc() { drucker.Enddoc(); }
    void newpage() { drucker.newpage(); }
    bool IsPrinting() const { return drucker.Printing(); }
    int getPageNumber() const { return drucker.getPageNumber(); }
    QPainter *getCanvas() { return drucker.getCanvas(); }

    void setPageParam(double lrand, double orand, double rrand, double urand, double zeilenabstand,
                      double pagewidthcm, double pageheightcm);
    void setPageParamPrim(double lrand, double orand, double rrand, double urand,
                          double zeilenabstand);
    void setPageWidthcm(double d);
    void setPageHeightcm(double d);
    double getPageWidthcm() const;
    double getPageHeightcm() const;
    int32_t getZeilenhoehe(double zeilenabstand);
    void setlnParam(int32_t start, int32_t step);
    void setlnParammm(double start, double step, bool flexibel, double zeilenabstand);
    int32_t getAktYPix() const { return aktypix; }
    void incAktYPix(int32_t p) { aktypix += p; }
    double getAktYmm();
    void setAktYmm(double mm);
    void incAktYmm(double mm);
    void newln();
    bool TestNeueSeite(int32_t AnzZeilen, bool NewPage);

    // Millimetres to printer pixels, ties to even; 0 when there is no resolution.
    int32_t konvmm2Pix(double e, bool horiz, bool absolut);
    double konvPix2mm(int32_t i, bool horiz) { return pixLaenge(i, horiz).mm(); }
    // Printer pixels as a length; 0 when there is no resolution.
    qdlabel::Length pixLaenge(int32_t i, bool horiz);
    int32_t getLRandPix() { return konvmm2Pix(DruckLRandmm, true, true); }
    int32_t getRRandPix() { return konvmm2Pix(DruckRRandmm, true, true); }
    int32_t getORandPix() { return konvmm2Pix(DruckORandmm, false, true); }
    int32_t getURandPix() { return konvmm2Pix(DruckURandmm, false, true); }
    QSize getPaperPix() { return drucker.geraet()->papierPix(); }
    int32_t getPageWidthPix() { return drucker.geraet()->seitePix().width(); }
    int32_t getPageHeightPix() { return drucker.geraet()->seitePix().height(); }
    int32_t getPageWidthInnerPix() { return getPageWidthPix() - getRRandPix() - getLRandPix(); }
    int32_t getPageHeightInnerPix() { return getPageHeightPix() - getORandPix() - getURandPix(); }
    // The printer page: paper, printable area and its margins.
    qdlabel::Length getPaperWidthmm() { return pixLaenge(getPaperPix().width(), true); }
    qdlabel::Length getPaperHeightmm() { return pixLaenge(getPaperPix().height(), false); }
    qdlabel::Length getPrintableWidthmm() { return pixLaenge(getPageWidthPix(), true); }
    qdlabel::Length getPrintableHeightmm() { return pixLaenge(getPageHeightPix(), false); }
    qdlabel::Length getLeftMarginmm() { return pixLaenge(getLeftMarginpix(), true); }
    qdlabel::Length getTopMarginmm() { return pixLaenge(getTopMarginpix(), false); }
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
    double getTextHeightmm(const QString &s) { return konvPix2mm(getTextHeight(s), false); }
    double getTextWidthmm(const QString &s) { return konvPix2mm(getTextWidth(s), true); }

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
    void textoutxymm(double x, double y, const QString &s);
    void textoutxmm(double x, const QString &s, double breite);
    void textoutxmmln(double x, const QString &s, double breite);
    void linepix(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void linemm(double x1, double y1, double x2, double y2);
    void rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Drawxypix(int32_t x, int32_t y, const QImage &tb);
    void StretchDrawpix(const QRect &T, const QImage &tb);
    void DruckeBildInRechteckPix(const QRect &tr, const QImage &tb);
    void printPageNumber(bool obenunten);

private:
    QPen pen_;
    QBrush brush_;
};

// The program's print service.
TPrintSS &oPrintSS();

} // namespace qdprint
