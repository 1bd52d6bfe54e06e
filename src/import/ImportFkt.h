#pragma once
// The log import facade: binds a label to its data source and fills the label's log table.
// What the run needs from the log search, the text import wizard, the field mapping and the
// readers comes through the replaceable services of TImportDienste.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QObject;
class TdbProject;
class TdbImporteinstellung;
class TLogEinlesenFkt;
struct TLLogbuch;

enum enumEinlesenLBFortschritt : uint8_t {
    eEinlesenLBFStart,
    eEinlesenLBFProgress,
    eEinlesenLBFEnd,
};

// Progress of an import run; empty means: the main window's status line shows it.
using PFortschrittEinlesenLB =
    std::function<void(enumEinlesenLBFortschritt mode, int32_t aktuell, int32_t gesamt,
                       const QString &s, bool &abbruchangefordert)>;

// The choice of the source, shared with the log search.
struct TAssiRec_
{
    QString ImportDatei;
    QString ImpSuchePfad;
    uint8_t ImpFilterErstellen = 0;
    QString ImportFilterName;
    uint8_t RecAnzChar[100] = {};
    uint8_t GetIAnzFeld = 0;
    QStringList *ImportFilterListe = nullptr; // set while a search fills it
    char ImpSucheDrive = 0;
    bool ImpSucheStop = false;
    bool IstKeinLogbuch = false;
    int32_t EigeneDatenNr = 0; // row number of the own data file chosen, 0 for none
};

// Modes of EinlesenLogbuch.
constexpr int32_t kEinlesenFragen = 0;
constexpr int32_t kEinlesenFragen1 = 1;
constexpr int32_t kEinlesenAbbruch = 2;
constexpr int32_t kEinlesenDatei = 11;
constexpr int32_t kEinlesenOrdner = 12;
constexpr int32_t kEinlesenProgramm = 13;
constexpr int32_t kEinlesenNeu = 14;
constexpr int32_t kEinlesenEigeneDaten = 15;

// The steps the run takes from other parts of the import and the main window.
struct TImportDienste
{
    // "Logbuch öffnen": the modal result (14 re-read, 2 cancel, …); waehlbar false leaves
    // only cancel and help.
    std::function<int32_t(TdbProject *label, bool waehlbar)> OeffneLogbuchDialog;
    // Open-file dialog; empty when nothing was chosen.
    std::function<QString()> HoleDatei;
    // Log search over one file: fills ImportFilterName when it recognises the kind.
    std::function<void(TAssiRec_ &assi, bool vonMaskedit)> LogSucheDatei;
    // Log search in a folder (mode 12) or for one program's logs (mode 13): a file chosen.
    std::function<bool(TAssiRec_ &assi, int32_t mode, bool vonMaskedit)> LogSucheWahl;
    // Own-data files list: sets the file, the name and the call, mode, frequency and band
    // columns of feldnummern; false when nothing was chosen.
    std::function<bool(TAssiRec_ &assi, TLLogbuch &feldnummern)> EigeneDatenWahl;
    // Whether the file is a dBase table.
    std::function<bool(const QString &datei)> IstDBF;
    // Text import wizard over a cleared definition.
    std::function<bool(TdbProject *label, TdbImporteinstellung &def, const QByteArray &datei)>
        TextAssistent;
    // Complete field mapping into the definition.
    std::function<bool(uint8_t import, const TdbProject *label, TdbImporteinstellung &def)>
        FeldZuordnung;
    // Readers; the run is open on the source.
    std::function<bool(TLogEinlesenFkt &run)> LeseDBFKopf;
    std::function<bool(TLogEinlesenFkt &run)> Einlesen_Logbuch_DBF;
    std::function<bool(TLogEinlesenFkt &run)> Einlesen_Logbuch_Text;
    std::function<bool(TLogEinlesenFkt &run)> Einlesen_Logbuch_ADIF;
    std::function<bool(TLogEinlesenFkt &run, int art)> Einlesen_Logbuch_STF;
    // The main window's status line when no callback is given.
    PFortschrittEinlesenLB StatusZeile;
    // The notice at the end of a run: a failed read, damaged records.
    std::function<void(const QString &ueberschrift, const QString &text)> Meldung;
    // Binding dialog of a label; with the names, the new program, file and type come back.
    std::function<bool(QObject *aowner, TdbProject *label, QString *logbuch, QString *datei,
                       uint8_t *typ)>
        LogbuchZuordnung;
    // The selection of records for printing of a label ("Logbuch öffnen"); the main window
    // sets it.
    std::function<void(TdbProject *label)> Datenauswahl;
};

// The open dialog's filter of the log files the import reads, every kind first.
QString LogbuchFilter();
TImportDienste &importDienste();

class TImportFkt
{
public:
    // One run; false when no source was set or reading failed, and while a run is going.
    bool EinlesenLogbuch(int32_t OpenMode, bool vonMaskedit, TdbProject *dbProjectFest,
                         const PFortschrittEinlesenLB &OnFortschritt, bool hintergrund);
    bool ZuordnungLogbuchLabel(QObject *aowner, TdbProject *dbLabel);
    bool ZuordnungLogbuchName(QObject *aowner, QString &LogbuchName, QString &LogbuchDatei,
                              uint8_t &LogbuchDateityp, TdbProject *dbLabel);
    // import 0 maps into the label's log settings, 2 into the definition.
    bool DBFeldZuordnung(uint8_t import, const TdbProject *dbProjectFest,
                         TdbImporteinstellung &dbImportEinstellung);

    // Line parsers of the contest logs (Cabrillo, STF, EDI): true when the line is a contact.
    bool ImportQSOCabrillo(const QString &zeile, QString &call, QString &datum, QString &utc,
                           QString &band, QString &freq, QString &mode, QString &rsts1,
                           QString &rsts2, QString &rsts3, QString &rsts4, QString &rstr1,
                           QString &rstr2, QString &rstr3, QString &rstr4, bool &qsoda);
    bool ImportQSOSTF(const QString &zeile, QString &header, QString &call, QString &datum,
                      QString &utc, QString &band, QString &freq, QString &mode, QString &rsts1,
                      QString &rsts2, QString &rsts3, QString &rsts4, QString &rstr1,
                      QString &rstr2, QString &rstr3, QString &rstr4, bool &qsoda);
    bool ImportQSOEdi(const QString &zeile, QString &call, QString &datum, QString &utc,
                      QString &band, QString &freq, QString &mode, QString &rsts1, QString &rsts2,
                      QString &rsts3, QString &rsts4, QString &rstr1, QString &rstr2,
                      QString &rstr3, QString &rstr4, bool &qsoda);

    bool laeuft() const { return laeuft_; }
    // Whether the last run failed and told the user why.
    bool scheiternGemeldet() const { return scheiternGemeldet_; }

private:
    bool laeuft_ = false;
    bool scheiternGemeldet_ = false;
};

// The facade; nullptr before startImportFkt and after stopImportFkt.
extern TImportFkt *oImportFkt;

namespace qdimport {
// The facade and the descriptors of VXIMPORT, VEMPIH and VEMPIN.
void startImportFkt();
void stopImportFkt();
} // namespace qdimport
