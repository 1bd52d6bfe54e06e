#pragma once
// Printer layer: the device that the print service draws on, the printer list and choice.
#include "base/Seam.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPrinter;

namespace qdprint {

// A device the print service draws on. The origin is the top-left corner of the printable
// area; sizes are device pixels.
class DruckGeraet
{
public:
    virtual ~DruckGeraet() = default;
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // Printable area.
    virtual QSize seitePix() const = 0;
    // Whole paper and the printable area's offset from its top-left corner.
    virtual QSize papierPix() const = 0;
    virtual QPoint versatzPix() const = 0;
    virtual bool beginne(const QString &titel) = 0;
    virtual bool neueSeite() = 0;
    virtual bool beende() = 0;
    virtual QPainter *painter() = 0;
    // Device for measuring text outside a job.
    virtual QPaintDevice *messGeraet() = 0;
};

// Pages drawn into images at a fixed resolution.
class BildGeraet : public DruckGeraet
{
public:
    BildGeraet(int dpi, QSize papier, QPoint versatz, QSize seite);
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    QSize seitePix() const override { return seite_; }
    QSize papierPix() const override { return papier_; }
    QPoint versatzPix() const override { return versatz_; }
    bool beginne(const QString &titel) override;
    bool neueSeite() override;
    bool beende() override;
    QPainter *painter() override { return maler_.get(); }
    QPaintDevice *messGeraet() override { return &mess_; }

    std::vector<QImage> seiten;
    QString titel;

private:
    int dpi_;
    QSize papier_;
    QPoint versatz_;
    QSize seite_;
    QImage mess_;
    std::unique_ptr<QPainter> maler_;
};

// A QPrinter (a CUPS queue, or a PDF file when no printer is chosen).
class QPrinterGeraet : public DruckGeraet
{
public:
    explicit QPrinterGeraet(QPrinter &p);
    int dpiX() const override;
    int dpiY() const override;
    QSize seitePix() const override;
    QSize papierPix() const override;
    QPoint versatzPix() const override;
    bool beginne(const QString &titel) override;
    bool neueSeite() override;
    bool beende() override;
    QPainter *painter() override { return maler_.get(); }
    QPaintDevice *messGeraet() override;

private:
    QPrinter &p_;
    std::unique_ptr<QPainter> maler_;
};

// Names of the installed printers.
extern qdbase::Seam<QStringList()> druckerNamen;

// Index of the printer that the name selects, or aktuell when none: first an exact,
// case-sensitive match among names shorter than 29 characters, then the first name that
// begins with it.
int findeDrucker(const QStringList &namen, const QString &name, int aktuell);

// The printer settings that are saved and applied as a whole; sizes in 0.1 mm.
struct Geraetemodus
{
    static constexpr uint32_t DM_PAPERSIZE = 0x2;
    static constexpr uint32_t DM_PAPERLENGTH = 0x4;
    static constexpr uint32_t DM_PAPERWIDTH = 0x8;
    static constexpr uint32_t DM_DEFAULTSOURCE = 0x200;
    static constexpr uint32_t DM_PRINTQUALITY = 0x400;
    static constexpr uint32_t DM_YRESOLUTION = 0x2000;

    uint32_t dmFields = 0;
    int16_t dmPaperSize = 0;
    int16_t dmPaperLength = 0;
    int16_t dmPaperWidth = 0;
    int16_t dmDefaultSource = 0;
    int16_t dmPrintQuality = 0;
    int16_t dmYResolution = 0;
    bool hoch = true;
    int16_t kopien = 1;
    bool operator==(const Geraetemodus &) const = default;
};

class TPrinterSS
{
public:
    TPrinterSS();
    ~TPrinterSS();

    QString getName() const;
    void setName(const QString &s);
    // Without a choice the system's default printer.
    int getNr() const;
    void setNr(int i);
    int getAnzPrinter() const;

    // Replaces the device (tests, PDF output); null goes back to the printer.
    void setGeraet(DruckGeraet *g) { fremd_ = g; }
    DruckGeraet *geraet();

    // Prints into this PDF file instead of the printer; empty goes back to the printer.
    void setPdfDatei(const QString &datei);

    int getLogpixelsX();
    int getLogpixelsY();

    bool BegindocPrim(const QString &titel);
    void setTitel(const QString &s) { titel_ = s; }
    QString getTitel() const { return titel_; }
    void Enddoc();
    void newpage();
    bool Printing() const { return druckt_; }
    int getPageNumber() const { return seite_; }
    QPainter *getCanvas();

    int textheight(const QString &s);
    int textwidth(const QString &s);
    void textout(int x, int y, const QString &s);
    // Lines of width-limited text: break after a blank, comma, semicolon, a full stop before
    // a blank or an inner hyphen; a word too wide is cut, one character at least per line.
    QStringList zeilen(const QString &s, int breite);
    // Width-limited text; answers the height used.
    int textoutbreite(int x, int y, const QString &s, int breite, bool flexibel,
                      int flexzeilenabstand);

    bool getHochQuer();
    void setHochQuer(bool h);
    int getKopien();
    void setKopien(int i);

    // Device mode of the current printer; false when there is none (a test device).
    bool GetPrinterSettings(Geraetemodus &m);
    // Applies a saved device mode; an identical one leaves the printer as it is.
    void SetPrinterSettingsPrim(const Geraetemodus &m);
    void SetPrinterSettings(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                            int16_t Schacht, bool Benutzerformat, double Breite, double Hoehe);
    // The common printer set-up and print dialogs; true when the user confirmed.
    bool DoPrintSetupDialog();
    bool DoPrintDialog();
    // Font families available for printing.
    QStringList getFonts() const;

    // How often the printer went back to the driver's defaults.
    int zurueckgesetzt() const { return zurueck_; }

    QFont font;

private:
    QPrinter *qprinter();
    bool leseModus(Geraetemodus &m);
    void zuruecksetzen();
    void schreibe(const Geraetemodus &m);
    int zurueck_ = 0;
    QFontMetrics metrik();
    int nr_ = -1;
    bool gewaehlt_ = false;
    DruckGeraet *fremd_ = nullptr;
    std::unique_ptr<QPrinter> drucker_;
    std::unique_ptr<QPrinterGeraet> druckerGeraet_;
    QString titel_;
    QString pdf_;
    bool druckt_ = false;
    int seite_ = 0;
};

} // namespace qdprint
