#pragma once
// The one entry to the small tool dialogs: each operation builds the dialog's controller,
// runs it, copies the answer out and frees the controller again.
#include <QString>
#include <QtContainerFwd>
#include <cstdint>
#include <memory>

class TDatenschutzCtrl;
class TToolsDruckDialogCtrl;
class TToolsKalklocCtrl;
class TToolsListeDruckCtrl;
class TZDVonBis;

// Window bounds in and out of the notes dialog; right and bottom inclusive.
struct TPosition
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
using PPosition = TPosition *;

// Answer codes of the insert question.
enum enumFrageEinfuegen : int32_t {
    eFrageEinfuegenFehler = 0,
    eFrageEinfuegenUeberschreiben = 1,
    eFrageEinfuegenAlleUeberschreiben = 2,
    eFrageEinfuegenUeberspringen = 3,
    eFrageEinfuegenAlleUeberspringen = 4,
    eFrageEinfuegenHinzufuegen = 5,
    eFrageEinfuegenAlleHinzufuegen = 6,
    eFrageEinfuegenAbbrechen = 7,
};

class TToolsFkt
{
public:
    TToolsFkt();
    ~TToolsFkt();
    TToolsFkt(const TToolsFkt &) = delete;
    TToolsFkt &operator=(const TToolsFkt &) = delete;

    // Held controllers; empty unless dialogs are held preloaded.
    std::unique_ptr<TDatenschutzCtrl> DatenschutzCtrl;
    std::unique_ptr<TToolsDruckDialogCtrl> ToolsDruckDialogCtrl;
    std::unique_ptr<TToolsKalklocCtrl> ToolsKalklocCtrl;
    std::unique_ptr<TToolsListeDruckCtrl> ToolsListeDruckCtrl;

    // The locator taken over from the calculator, else empty.
    QString ZeigeKalkloc();
    void EntferneKalkloc();
    // True when consent is stored (only asked with mitzustimmung) or the dialog closed with OK.
    bool Datenschutz(bool mitzustimmung);
    void EntfernePreloads();

    // True when confirmed; only then text receives the line.
    bool EingabeZeile(const QString &caption, const QString &aufforderung, QString &text,
                      const QString &EMaildatei, bool SendeZeichenKeyer, uint8_t KeyerSchema,
                      int32_t maxZeichen, const QString &AuswahlKennung);
    // True on OK; then lines (when given) and text receive the dialog's content.
    bool EingabeMemo(const QString &caption, QStringList *lines, QString &text,
                     const QString &Dateiname, bool MitSpeichern, bool MitDrucken, bool MitEMail,
                     const QString &EMailAdresse, PPosition Position, const QString &hinweistext);
    // The answer code 1 to 7; 0 when the dialog failed.
    int32_t FrageEinfuegen(const QString &Frage);
    // The printer and font dialog over the print service, whose page parameters are reset
    // first; true on OK, and then the service's font goes to the printer. Margins in mm,
    // afcolor a stored colour, afstyle a font style set.
    bool DoDruckDialog(int32_t Nr, int32_t linksr, int32_t rechtsr, int32_t obrand, int32_t untrand,
                       bool oquer, const QString &afname, int32_t afsize, uint32_t afcolor,
                       uint8_t afstyle);
    // The list-print dialog over an iterator that the caller built, set up and frees.
    void DoListeDruck(int32_t Nr, TZDVonBis *ZDVonBis);
};

TToolsFkt &oToolsFkt();

namespace qdtools {
// Lends the one-line input to the lower layers that ask for a text (at program start).
void installiereToolsFkt();
} // namespace qdtools
