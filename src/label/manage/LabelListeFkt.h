#pragma once
// Operations on one label of the label dialogs: opening it, the repair of rows without a
// group, the whole-design row copies, and the label exchange file "*.qd3" (one label row).
#include "base/Seam.h"

#include <QString>
#include <cstdint>
#include <functional>

class TdbBase;
class TdbProject;

// Results of an import of an exchange file.
enum class enumLabelImport : uint8_t {
    Importiert,
    Abgebrochen,     // no file chosen
    Lesefehler,      // the file cannot be read
    FalscheGroesse,  // not exactly one label record
    Beschaedigt,     // a label record whose fields no export writes
    KeinFreierName,  // every clash name is taken
    NichtGespeichert // the new row could not be added
};

class TLabelListeFkt
{
public:
    // Size of the exchange file: one label record.
    static constexpr int64_t kAustauschGroesse = 63317;
    // Highest clash number tried by the import.
    static constexpr int kMaxImportNr = 999;

    // Gives every row without a group the group "Leer" (and "Leer" as name when it has none);
    // answers the number of rows that could not be repaired.
    int BearbeiteLeere(TdbProject *dbLabel);
    void Bearbeiten(TdbProject *dbLabel, const QString &G, const QString &N, bool vonLabelliste);
    void Aendern(TdbProject *dbLabel, const QString &G, const QString &N);
    void Neu(bool VonLabelListe);
    void Assi();
    void Startseite();
    void LabelListe(TdbProject *dbLabel);
    void Maskeneditor(TdbProject *dbLabel, bool nachneu, bool vonLabelliste);
    // Writes the label to an exchange file chosen by the user; false when nothing was written.
    bool Exportieren(TdbProject *dbLabel, const QString &G, const QString &N);
    // Adds the label of an exchange file chosen by the user; G and N take its key.
    enumLabelImport Importieren(TdbProject *dbLabel, QString &G, QString &N);
    bool KonvertErlaubt(TdbProject *dbLabel);

    // The file work behind Exportieren and Importieren.
    // grund: the cause when the file could not be written.
    bool ExportiereDatei(TdbProject *dbLabel, const QString &G, const QString &N,
                         const QString &pfad, QString *grund = nullptr);
    // grund: the cause when the label could not be stored.
    enumLabelImport ImportiereDatei(TdbProject *dbLabel, const QString &pfad, QString &G,
                                    QString &N, QString *grund = nullptr);

    // Number of rows (main row and continuation rows) of a design; 0 when there is none.
    static int AnzahlZeilen(TdbProject &db, const QString &G, const QString &N);
    // Copies every row of G/N to nG/nN in one transaction; the copy gets its own note row.
    // With verschieben the old rows are removed after the copy (rename). False, with nothing
    // changed, when the source is missing, the target exists or a row cannot be written; grund
    // then takes the cause of a failed write in German words.
    static bool KopiereZeilen(TdbProject &db, const QString &G, const QString &N, const QString &nG,
                              const QString &nN, bool verschieben, QString *grund = nullptr);
    // Deletes the main row and every continuation row of G/N; false when a row stays.
    static bool LoescheZeilen(TdbProject &db, const QString &G, const QString &N);
    // Runs schreibe in one transaction on db's database: all it writes is stored, or nothing.
    // schreibe answers false when a write failed (and may name the cause in its argument).
    // False when nothing was stored, grund then holds the cause in German words, without the
    // engine's text or a table's name. The table layer's own messages are held back meanwhile,
    // so that the caller tells a failure once.
    static bool GanzOderGarNicht(TdbBase &db, const std::function<bool(QString &)> &schreibe,
                                 QString &grund);
};

TLabelListeFkt &oLabelListeFkt();

namespace qdlabel {
// The file chooser of the exchange file: speichern picks a target, else a source; empty on
// cancel.
qdbase::Seam<QString(bool speichern, const QString &frage)> &LabelAustauschDatei();
// A notice of the label dialogs.
qdbase::Seam<void(const QString &text)> &LabelListeMeldung();
} // namespace qdlabel
