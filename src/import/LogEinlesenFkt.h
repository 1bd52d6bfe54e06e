#pragma once
// One import run: chooses the source, finds its file type, writes the new log settings into
// the label row and reads the log by type.
#include "base/Seam.h"
#include "base/qvstring.h"
#include "data/dbBase_type.h"
#include "import/ImportFkt.h"
#include "projects/FelderLogStatTypen.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>
#include <memory>

class TFileSS;
class TdbProject;
class TdbQSO;
namespace qdsql {
class Connection;
}

#pragma pack(push, 1)
// The first 12 bytes of a dBase file.
struct DBFHeader
{
    uint8_t Version = 0;
    uint8_t Datum[3] = {};
    int32_t Anzahl = 0;
    uint16_t KopfLaenge = 0;
    uint16_t SatzLaenge = 0;
};
#pragma pack(pop)
static_assert(sizeof(DBFHeader) == 12);

class TLogEinlesenFkt
{
public:
    TLogEinlesenFkt(bool vonMaskedit, int32_t OpenMode, TdbProject *dbProjectFest,
                    PFortschrittEinlesenLB OnFortschritt, bool hintergrund);
    ~TLogEinlesenFkt();
    TLogEinlesenFkt(const TLogEinlesenFkt &) = delete;
    TLogEinlesenFkt &operator=(const TLogEinlesenFkt &) = delete;

    bool Execute();

    // Finishes a logbook change stopped after storing the label row: the print list of the old
    // log (and the old log table) of a label that names the new log table are dropped; a
    // journal of an older version empties the label's print list. True when no change is left
    // open; otherwise fehler tells why.
    static bool Nachholen(QString *fehler = nullptr);
    // The journal of a logbook change being stored.
    static QString JournalDatei();

    // Reports progress to the callback or the status line; answers a stop request.
    bool Fortschritt(enumEinlesenLBFortschritt mode, int32_t aktuell, int32_t gesamt,
                     const QString &s);

    TLLogbuch einlFeldnummern{};
    bool VonMaskedit = false;
    int32_t OpenMode = 0;
    QByteArray vorgegebene_Datei;
    TdbProject *dbProjectFest = nullptr;
    std::unique_ptr<TFileSS> ifile;
    std::unique_ptr<TFileSS> itext;
    DBFHeader iDBFHeader{};
    PFortschrittEinlesenLB OnFortschritt;
    int32_t ErsteZeile = 1;
    char Textzeichen = 0;
    char Trennz = 0;
    bool TrennzZusammen = false;
    bool KeinLogbuch = false;
    bool updateDatei = false;
    QByteArray alterDateiName;
    QByteArray altesLogProgramm;
    uint8_t alterDateiTyp = 0;
    uint8_t neuerDateiTyp = 0;
    TAssiRec_ einlAssi;
    DBFeld einlDBBlock[52];
    bool hintergrund = false;
    // Lines (1-based) of records a reader found damaged; they are named at the end.
    QList<int> beschaedigteZeilen;
    // Notes of a reader for the end message (values changed or fields left out).
    QStringList hinweise;
    // Why a reader found nothing to read; shown instead of the general failure text.
    QString fehlerText;
    // The run ended in a failure and told the user so.
    bool scheiternGemeldet = false;

private:
    bool WaehleQuelle();
    int32_t FrageLogbuchOeffnen();
    bool WaehleDatei();
    bool OeffneQuelle();
    bool OeffneAlteDatei();
    void DateiTypAusProgramm();
    void ErkenneDateiTyp();
    bool OeffneTextDatei();
    bool OeffneDBF();
    void SetzeLogEinstellung();
    bool FeldZuordnungDBF();
    bool WaehleDruckliste();
    // A new, empty print list named in the row's buffer only; false when no number is found.
    bool NeueDrucklisteImPuffer();
    // An own data label's print list: its own, and a new one when it was bound to another
    // source whose QSOs its list still holds.
    bool EigeneDruckliste(const TLLogbuch &alt);
    bool LeseLogbuch();
    // Names the values of the new log's date column that are no date.
    void PruefeDaten();
    bool Uebernehme(const TLLogbuch &alt);
    void Verwerfe(const TLLogbuch &alt);
    void MeldeEnde(bool ok);
    void SchliesseDateien();
    QString importDatei() const;

    // The write batch on the connection of the log tables: everything the run writes there
    // is stored in one commit before the label row names the new table.
    class LogStapel
    {
    public:
        ~LogStapel() { ende(false); }
        void beginne();
        bool ende(bool speichern);
        // Why the last end could not store the batch, in the database's words; empty when
        // it could.
        const QString &fehler() const { return fehler_; }

    private:
        qdsql::Connection *con_ = nullptr;
        QString fehler_;
    };
    LogStapel logStapel;
};

// The write bracket of a reader: the rows go into a new log table of the label (the next
// generation), built beside the one in use; the label row and the new table cache their
// writes. The end stores the rows and the indexes; the label row points at the new table
// only when its batch is stored, which the run does once everything else is in.
class TEinlesenKlammer
{
public:
    explicit TEinlesenKlammer(TdbProject *label);
    ~TEinlesenKlammer();
    TEinlesenKlammer(const TEinlesenKlammer &) = delete;
    TEinlesenKlammer &operator=(const TEinlesenKlammer &) = delete;

    TdbQSO &log() { return *log_; }
    // Bulk insert into the emptied table: its indexes are dropped now and built again by Ende.
    void OhneIndexe();
    // Adds a row whose field block starts with the bytes (at most the block's size) and whose
    // used length is laenge.
    bool Speichere(const char *daten, int n, int32_t laenge, enumDBAddTyp art);
    // Ends the bracket now; true when both batches were stored and the dropped indexes were
    // built again.
    bool Ende();

private:
    TdbProject *label_;
    std::unique_ptr<TdbQSO> log_;
    bool offen_ = false;
    bool ohneIndexe_ = false;
    bool labelCache_ = false;
    uint32_t alteGeneration_ = 0;
};

namespace qdimport {
// Drops a label's log table of the given generation (not the shared one of generation 0) unless
// a label names it; false when it is still there, and fehler (when empty) tells why.
bool LoescheLogTabelle(TdbProject *label, uint32_t generation, QString *fehler = nullptr);
// The whole tag names of a log table's columns, kept beside the table: entry k - 1 for
// column k (52 entries), empty where the column's own name is all there is. A table without
// them (written before they were kept, or by another reader) answers empty entries.
void SpeichereVolleNamen(TdbProject *label, uint32_t tabelle, const QStringList &namen);
QStringList VolleNamen(TdbProject *label, uint32_t tabelle);
// A reader's pass 2: hands each line with its number to the row function until it answers false.
using ZeilenQuelle =
    std::function<void(const std::function<bool(const QByteArray &zeile, int nr)> &)>;
// Stores the lines of quelle as rows of the label's log in one bracket without indexes (built
// again at its end); gespeichert counts them. The progress moves on where nr + versatz is
// within the first 10 of a schritt. False when a row or the bracket's end failed.
bool SpeichereZeilen(TLogEinlesenFkt &run, TdbProject *label, int schritt, int versatz,
                     int32_t &gespeichert, const ZeilenQuelle &quelle);
// Called after each step of the logbook change once the new log is read: 0 before the log
// tables are stored, 1 after the journal is written, 2 after the label row is stored, 3 after
// the old log table is dropped, 4 after the print list is emptied (and the old one dropped),
// 5 after the journal is gone.
qdbase::Seam<void(int32_t schritt)> &NachWechselSchritt();
// German text of the records found damaged, empty when none.
QString BeschaedigtText(const QList<int> &zeilen);
// The call, date, mode, band and frequency fields of the own data file datei for the roles of
// LL that are 0; a role already set stays.
void EigeneDatenRollen(TdbProject &datei, TLLogbuch &LL);
// What the roles of the own data file datei are found from: its record count and captions.
QString EigeneDatenStand(TdbProject &datei);
} // namespace qdimport
