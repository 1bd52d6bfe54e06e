#pragma once
// The list "Ergebnis des Drucks" after a print or e-mail run: its lines, and for the QSOs the
// user left ticked the QSL-sent mark, the printed-log record and the removal from the print
// list.
#include "base/Seam.h"
#include "qso/QSOSchluessel.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TdbProject;

struct TLabelListeGedrucktErgebnis
{
    int32_t Markiert = 0;      // QSOs that got their mark
    int32_t Protokolliert = 0; // printed-log records written
    int32_t Entfernt = 0;      // QSOs removed from the print list
    QStringList Fehler;        // one German line per QSO that stayed in the print list
    bool NurLogdatei = false;  // the logbook is a log file: no QSL-sent mark was set
    bool NichtsGespeichert = false; // the run failed before anything was stored
};

class TLabelListeGedrucktFkt
{
public:
    // Lines "+n)fields[key]" (or "-" when not ticked) of the print list in the sort order;
    // eSchluessel 0: the label's stored sort. With MitMarkierung the lines start ticked,
    // only those whose key is in ausgelegt when that is given. tsauswahl limits the list to
    // these row references (decimal).
    void ErstelleListe(TdbProject *dbLabel, QStringList &ts, enumSchluessel eSchluessel,
                       const QStringList *tsauswahl, bool MitMarkierung,
                       const QSet<QString> *ausgelegt = nullptr);

    // The QSL-sent mark and the print-list removal the result list proposes: the stored ones,
    // else the defaults.
    static QChar VorschlagSetzen();
    static QString VorschlagLoeschen();

    // Applies the chosen lines (without their mark): the logbook QSO the print-list row was
    // copied from gets its QSL-sent mark (not on a log file) and, unless printed before, a
    // printed-log record; then the QSO leaves the print list (with VonPD it gets the mark
    // there instead). All of it is stored together or not at all. Two characters other than
    // the proposal are stored as the next one first; when they cannot be, nothing is stored
    // and the settings in memory stay as they were.
    TLabelListeGedrucktErgebnis SetQSLs(const QStringList &gewaehlt, TdbProject *dbLabel,
                                        bool VonPD, QChar ZeichenSetzen, const QString &loeschen);

    // Finishes a run that was stopped while its databases were being stored: its steps are
    // written again from the run's journal (each one only where it is missing). True when no
    // run is left open; otherwise fehler tells why.
    static bool Nachholen(QString *fehler = nullptr);
    // The journal of a run being stored.
    static QString JournalDatei();

    // True when the label's logbook is a log file whose QSOs the program cannot change.
    static bool NurLogdatei(TdbProject *dbLabel);

    // The main key between the first "[" and the following "]".
    static QString KeyAusZeile(const QString &zeile);
    // The lines (each with its mark) marked anew: "+" for those in gewaehlt (without their
    // mark), "-" for the others.
    static QStringList MitHaken(const QStringList &zeilen, const QStringList &gewaehlt);
};

TLabelListeGedrucktFkt &oLabelListeGedrucktFkt();

namespace qdprint {
// Called after the n-th QSO of a result-list run is written, before the run is stored.
qdbase::Seam<void(int32_t n)> &NachErgebnisQSO();
// Called after the n-th of the run's databases (logbook, printed log, print list) is stored.
qdbase::Seam<void(int32_t n)> &NachErgebnisGespeichert();
} // namespace qdprint
