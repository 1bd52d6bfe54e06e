#pragma once
// What the main window asks of the other subsystems while it starts, runs and closes. The
// standard implementation serves each call through the subsystem that exists; calls into
// subsystems that do not exist yet do the least their callers rely on.
#include "base/MaskenEditorSchnittstelle.h"
#include "base/Seam.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class TDatenBrowCtrl;
class THauptWin;
class TqvBrow;
class TdbProject;
class QKeyEvent;
class QWidget;

// The program-wide tables the main window opens and closes.
enum class enumHauptTabelle : uint8_t {
    Label,          // label designs
    LabelModul,     // the label module's tables (stock and card formats ...)
    QSLM,           // both QSL-manager tables
    Prefix,         // prefix tables
    Gedruckt,       // printed log
    Eingabedateien, // own-data input files (project rows)
    Eingabe,        // input layouts
    QSOEingabe      // the QSO table of the current input file
};
QString tabellenName(enumHauptTabelle t);

// How a label is to be made (new, by the assistant, or changed); the category pop-ups start
// a new label as a card, on the default label stock or as an e-mail.
enum class enumLabelErstellen : uint8_t {
    Neu,
    Assistent,
    Aendern,
    NeuKarte,
    NeuEtikette,
    NeuEmail
};

class THauptWinDienste
{
public:
    virtual ~THauptWinDienste() = default;

    // Finds the data folder below the start folder and stores it in the settings.
    virtual void FindeDatenordner(const QString &startVerzeichnis);
    // Starts the file engines; false when they cannot start (a message was shown).
    virtual bool InitialisiereDatenbanken();
    // Closes the file engine and every SQLite connection.
    virtual void SchliesseDatenbanken();
    // The picture-resource forms whose pictures the pages borrow.
    virtual void ErstelleBildressourcen(THauptWin &w);
    virtual bool OeffneTabelle(enumHauptTabelle t);
    virtual void SchliesseTabelle(enumHauptTabelle t);
    // Reads the settings; the notice that asks for the own data waits for HinweiseNachStart.
    virtual void LeseSetups();
    virtual bool SchreibeSetups();
    // The notices of reading the settings, once the window is on the screen.
    virtual void HinweiseNachStart();
    // Own-data grid over the current input file.
    virtual void InitEigDaten(THauptWin &w);
    virtual void FreigebenEigDaten(THauptWin &w);
    virtual void KorrekturLabel();
    // True when the scheduled backup of that kind is due.
    virtual bool CheckBackupDatum(uint8_t kind);
    virtual void DoBackupRestore(THauptWin &w, bool backup, bool autorestore, uint8_t kind);
    // The automatic copy of the label file; asks first unless ohneFrage.
    virtual void AutoBackup(bool ohneFrage, bool erzwingen);
    // The privacy consent; with zustimmung only asked while none is stored.
    virtual bool Datenschutz(bool zustimmung);
    // Starts fetching the update information; fertig runs when it is there.
    virtual void HoleUpdateInfo(std::function<void()> fertig);
    // Size of the running program file in bytes, 0 or less when unknown.
    virtual int64_t ProgrammGroesse();

    // Screens the main window opens (menu commands, pages).
    virtual void OeffneMaskeneditor(THauptWin &w, bool frage, bool vonListe);
    virtual void OeffneDruckseite(THauptWin &w);
    virtual void LabelErstellen(THauptWin &w, enumLabelErstellen art, bool vonListe);
    virtual void ZeigeLabelListe(THauptWin &w);
    // Builds the design of a new label from its chosen template.
    virtual void VorlageErstellen(THauptWin &w);
    // Runs a menu command of another subsystem by its handler name; false when that subsystem
    // is not part of this build (the window then says so).
    virtual bool Befehl(THauptWin &w, const QString &handler);
    // Prints the server-mode requests with preview; false when it could not start.
    virtual bool ServerDruck(THauptWin &w, const QStringList &eintraege);
    // Starts a program by its path without arguments; false when it did not start.
    virtual bool StarteProgramm(const QString &pfad);
    virtual void OeffneWebseite(const QString &adresse);

    // The label list of the main window: refreshed for the current label.
    virtual bool HatAktLabel();
    virtual void UpdateListView(THauptWin &w, bool mitDatenauswahl);
    // Draws the label preview of the print page; with komplett the page is laid out again.
    virtual void ZeichneLabelvorschau(THauptWin &w, bool komplett);
    // Closes the screens of other subsystems that embed themselves; true when the update
    // page was among them.
    virtual bool SchliesseSeiten(THauptWin &w);
    // A key for the embedded update page; true when the page used it.
    virtual bool UpdateSeiteTaste(THauptWin &w, QKeyEvent *e, bool runter);

    // The notice for a function that is not in this build; tests record the text.
    static qdbase::Seam<void(const QString &)> &Hinweis();
    static void nichtVerfuegbar(const QString &funktion);

    // --- Label list page and own-data page
public:
    // The label module's information window for the current label.
    virtual void LabelInfo(THauptWin &w);
    // The own-data entry of the server mode for the current label, until its form closes.
    virtual void EigDatenServerEingabe(THauptWin &w);
    // Refreshes the print page; with mitDatenauswahl its print list is read again.
    virtual void DruckseiteAktualisieren(THauptWin &w, bool mitDatenauswahl);
    virtual bool DruckseiteSichtbar(THauptWin &w);
    // The list controller of the own-data grid; none without the own-data lists.
    virtual std::unique_ptr<TDatenBrowCtrl> ErstelleEigDatenBrowCtrl(THauptWin &w, TqvBrow *brow);
    // Reopens the current own-data file for the grid.
    virtual void OeffneEigDatenTabelle(THauptWin &w, TqvBrow *brow, TDatenBrowCtrl *ctrl);
    virtual int EigDatenSpaltenbreite(TDatenBrowCtrl &ctrl, int spalte);
    // Stores the column widths the own-data grid shows now with its file.
    virtual void EigDatenSpaltenSichern(TDatenBrowCtrl &ctrl);
    virtual void EigDatenNeu(THauptWin &w, TDatenBrowCtrl *ctrl);
    virtual void EigDatenAendern(THauptWin &w, TDatenBrowCtrl *ctrl);
    // Deletes the current or marked records; true when deleted.
    virtual bool EigDatenLoeschen(THauptWin &w, TDatenBrowCtrl *ctrl);
    // --- The print page
    // The print list of the label as lines "n)QSO[key]", its display lines (columns split by
    // ";") and the names of its sort orders, in the chosen order; sortIndex is read and set
    // (-1: the label has no data file).
    virtual void GetDatenauswahl(TdbProject *label, QStringList &liste, QStringList &zeilen,
                                 QStringList &sortNamen, int32_t &sortIndex, bool umgekehrt);
    // Sort number from 1.
    virtual void AendereSortierung(TdbProject *label, int32_t sortNr);
    // The print options; they may change the record range.
    virtual void Druckeinrichtung(THauptWin &w, TdbProject *label, int32_t &von, int32_t &bis,
                                  bool &alle);
    // Binds another logbook file to the label; true when done.
    virtual bool LogbuchZuordnung(THauptWin &w, TdbProject *label);
    // Reads the label's logbook again; false when the read failed and the import said why.
    virtual bool EinlesenLogbuch(THauptWin &w, TdbProject *label);
    // The QSO selection to embed in the main window: its page, or none when it did not start.
    virtual QWidget *ErstelleQSOAuswahl(THauptWin &w, TdbProject *label);
    virtual void Hilfe(THauptWin &w, int32_t kontext);

private:
    bool m_hinweisEigeneAngaben = false;
};

// "auszudruckende Datensätze auswählen" of "Logbuch öffnen": the modal QSO selection of the
// label (the import reaches it through its services); installed at start.
void installiereDatenauswahl();

// The import's progress without a callback of its own: the main window's status line shows
// the text and the bar; installed at start.
void installiereImportStatuszeile();
