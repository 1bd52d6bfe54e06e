#pragma once
// Printer layer: the device that the print service draws on, the printer list and choice.
#include "base/Seam.h"
#include "label/druck/Length.h"

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QSizeF>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "base/LayoutTypen.h"

class QTextDocument;

namespace qdprint {

// Font style as a set (the layout's style byte).
using ::TFontStyles;

// Applies a style set to a font / reads it from one.
void setFontStyles(QFont &f, TFontStyles s);
TFontStyles fontStyles(const QFont &f);

// Paper bin numbers as the stored printer settings keep them.
namespace schacht {
constexpr int16_t Keiner = 0; // no bin chosen
constexpr int16_t Oben = 1;   // also "only one"
constexpr int16_t Unten = 2;
constexpr int16_t Mitte = 3;
constexpr int16_t Manuell = 4;
constexpr int16_t Umschlag = 5;
constexpr int16_t UmschlagManuell = 6;
constexpr int16_t Auto = 7;
constexpr int16_t Traktor = 8;
constexpr int16_t KleinesFormat = 9;
constexpr int16_t GrossesFormat = 10;
constexpr int16_t GrosseKapazitaet = 11;
constexpr int16_t Kassette = 14;
constexpr int16_t Formularquelle = 15;
constexpr int16_t Benutzer = 256; // first driver-specific bin
} // namespace schacht

// Qt's paper source for a bin number and back; unknown bins are a custom source.
QPrinter::PaperSource paperSourceForBin(int16_t bin);
int16_t binForPaperSource(QPrinter::PaperSource q);

// A rectangle by its edges; right and bottom are exclusive.
struct TRect
{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

// One paper size of a printer: its number in the stored settings (0 for a size without one),
// its name and its size in millimetres.
struct TPapierformat
{
    int16_t nr = 0;
    QString name;
    QSizeF mm;
    bool operator==(const TPapierformat &) const = default;
};

// One paper bin (tray) of a printer: its number in the stored settings and its name.
struct TSchacht
{
    int16_t nr = 0;
    QString name;
    bool operator==(const TSchacht &) const = default;
};

// What a printer offers: its paper sizes and the names of its trays as the system reports them.
struct DruckerPapier
{
    QList<QPageSize> formate;
    QStringList schaechte;
};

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
    // False when the job's output could not be written whole; the cause in fehler().
    virtual bool beende() = 0;
    virtual QString fehler() const { return {}; }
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
    ~QPrinterGeraet() override;
    int dpiX() const override;
    int dpiY() const override;
    QSize seitePix() const override;
    QSize papierPix() const override;
    QPoint versatzPix() const override;
    bool beginne(const QString &titel) override;
    bool neueSeite() override;
    bool beende() override;
    QString fehler() const override { return fehler_; }
    QPainter *painter() override { return maler_.get(); }
    QPaintDevice *messGeraet() override;

private:
    bool oeffneDatei(const QString &datei);
    void gibDateiFrei(bool entfernen);

    QPrinter &p_;
    std::unique_ptr<QPainter> maler_;
    QString fehler_;
    // A PDF job's file: its name, and the descriptor the engine writes through, so that the
    // file checked is the file written and the file removed after a failure.
    QString datei_;
    int dateiFd_ = -1;
    bool angelegt_ = false;
};

// Whether a PDF file is whole: its cross-reference table lies where its trailer says. A
// write that failed on the way leaves it shorter, empty or without its end.
bool pdfVollstaendig(const QString &datei);
// Why a PDF file cannot be written at datei: it is something else than a regular file (a pipe,
// device, socket or folder, a link followed), on whose open a job could wait for good. Empty
// when the name is free or a regular file.
QString pdfZielHindernis(const QString &datei);

// Names of the installed printers.
extern qdbase::Seam<QStringList()> druckerNamen;
// The installed printers as the print system names them now.
QStringList installierteDrucker();
// A step that waits for the first use of the printer choice (asking the print system is slow):
// it runs once, before that use, and is then dropped.
void setDruckerStartSchritt(void (*schritt)());
// Paper sizes and trays of an installed printer, by name.
extern qdbase::Seam<DruckerPapier(const QString &)> druckerPapier;

// Bin numbers for tray names: the known names get their standard numbers, the others
// numbers from the first driver-specific one on.
QList<TSchacht> schaechteAusNamen(const QStringList &namen);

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

// The printer set-up window: the installed printers and the one chosen first (empty: none);
// the choice (empty: the system's default) and the orientation come back. False when
// cancelled. The print screens install it at start; unset, nothing is set up.
qdbase::Seam<bool(const QStringList &drucker, const QString &vorwahl, QString &gewaehlt,
                  bool &hoch)> &
DruckerEinrichtungDialog();
// The system's print dialog on a printer; true when confirmed. Unset, false.
qdbase::Seam<bool(QPrinter &printer)> &DruckDialog();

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
    // Every further job into it goes to a file of its own beside it, "name (2).pdf" and so
    // on, so that no job overwrites the pages of the one before.
    void setPdfDatei(const QString &datei);
    QString pdfDatei() const { return pdf_; }
    // The output is set by the caller already: a replacing device or a PDF file.
    bool ausgabeFestgelegt() const { return fremd_ || !pdf_.isEmpty(); }
    // The PDF printer without its file: a job cannot begin until the file is named.
    bool brauchtPdfDatei() const { return !ausgabeFestgelegt() && getName().isEmpty(); }
    // A PDF file's page: this paper, edge to edge; landscape when it is wider than high.
    // Does nothing while the output goes to a printer. The page is the file's alone: the
    // device's page comes back when the output moves on (setPdfDatei).
    void setPdfSeite(qdlabel::Length breite, qdlabel::Length hoehe);

    int getLogpixelsX();
    int getLogpixelsY();

    // False when the job could not begin; a cause that is known in BegindocFehler().
    bool BegindocPrim(const QString &titel);
    QString BegindocFehler() const { return beginFehler_; }
    void setTitel(const QString &s) { titel_ = s; }
    QString getTitel() const { return titel_; }
    // False when the job's output could not be written whole; the cause in EnddocFehler().
    bool Enddoc();
    QString EnddocFehler() const { return endFehler_; }
    void newpage();
    bool Printing() const { return druckt_; }
    int getPageNumber() const { return seite_; }
    QPainter *getCanvas();

    // Canvas font: the name only when not empty, the size only when above 0; style and
    // colour always.
    void setFontParam(const QString &FontName, int32_t FontSize, TFontStyles FontStyle,
                      const QColor &FontColor);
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
    // Whether the device makes the copies itself (a PDF file or a test device does not), and
    // whether copies are to come one whole copy after the other.
    bool machtKopien();
    bool kopienSortiert();

    // Device mode of the current printer; false when there is none (a test device).
    bool GetPrinterSettings(Geraetemodus &m);
    // Applies a saved device mode; an identical one leaves the printer as it is.
    void SetPrinterSettingsPrim(const Geraetemodus &m);
    // A user format takes effect with a width above 0.
    void SetPrinterSettings(int16_t PrintQuality, int16_t YResolution, int16_t Papersize,
                            int16_t Schacht, bool Benutzerformat, qdlabel::Length Breite,
                            qdlabel::Length Hoehe);
    // The common printer set-up and print dialogs (DruckerEinrichtungDialog, DruckDialog);
    // true when the user confirmed, false without the dialog.
    bool DoPrintSetupDialog();
    bool DoPrintDialog();
    // Font families available for printing.
    QStringList getFonts() const;
    // Paper sizes and bins of the current printer; empty without one.
    QList<TPapierformat> getPaperSizes() const;
    QList<TSchacht> getPaperBins() const;

    // Prints the characters StartPos to EndPos (-1: to the end) of a rich text into PageRect:
    // with RectScaling 0 in device pixels of the printable area; above 0 in units of
    // 100 / RectScaling inch from the paper's corner (hundredths of a mm per inch: mm), left and
    // top shifted by the printable area's offset; below 0 the same, with right and bottom measured
    // from the paper's right and bottom edge. Answers the position of the first character that did
    // not fit.
    int PrintRichEditIntoRect(const QTextDocument &doc, const TRect &PageRect, int RectScaling,
                              int StartPos, int EndPos);

    // How often the printer went back to the driver's defaults.
    int zurueckgesetzt() const { return zurueck_; }

    QFont font;
    QColor fontFarbe = Qt::black;

private:
    QPrinter *qprinter();
    bool leseModus(Geraetemodus &m);
    void zuruecksetzen();
    void schreibe(const Geraetemodus &m);
    int zurueck_ = 0;
    // Bin last written: Qt's paper source cannot hold every bin number.
    int16_t schacht_ = schacht::Keiner;
    QFontMetrics metrik();
    int nr_ = -1;
    bool gewaehlt_ = false;
    DruckGeraet *fremd_ = nullptr;
    std::unique_ptr<QPrinter> drucker_;
    std::unique_ptr<QPrinterGeraet> druckerGeraet_;
    QString titel_;
    QString pdf_;
    // Jobs begun into pdf_ since it was set.
    int pdfAuftraege_ = 0;
    // The device's page before setPdfSeite, while a PDF file's page stands in for it.
    std::optional<QPageLayout> vorPdfSeite_;
    bool druckt_ = false;
    int seite_ = 0;
    QString beginFehler_;
    QString endFehler_;
};

} // namespace qdprint
