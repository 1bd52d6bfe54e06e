#pragma once
// The backup service: backup kinds, the file table, the schedule, the test of a backup folder,
// and one backup or restore run over the wizard's file tree (plain copies or one zip archive
// per file).
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QWidget;
namespace qdbackup {
struct Tausch;
}

enum enumBackupRestoreFortschritt : uint8_t {
    eBackupRestoreFInit = 0,
    eBackupRestoreFProgress,
    eBackupRestoreFEnd,
    eBackupRestoreFPackeStart,
    eBackupRestoreFEntpackeStart,
    eBackupRestoreFKopieInit,
    eBackupRestoreFKopieProgress,
    eBackupRestoreFAutoStart,
    eBackupRestoreFAutoKopie,
    eBackupRestoreFEnde,
    eBackupRestoreFAbbruch,
    eBackupRestoreFKopieStart, // 11
};

// Progress of a run; the handler sets abbruchangefordert to ask for a stop.
using PFortschrittBackupRestore = std::function<void(
    enumBackupRestoreFortschritt mode, const QString &s1, int64_t aktuell1, int64_t gesamt1,
    const QString &s2, int64_t aktuell2, int64_t gesamt2, bool &abbruchangefordert)>;
// Progress of packing or unpacking one archive: bytes done and the whole.
using PZipFortschritt = std::function<void(int64_t erledigt, int64_t gesamt)>;

// One entry of the file table.
struct TSaveArray
{
    QString gruppe;
    QString verzeichnis;     // folder of the entry's files, filled at run time from iV
    QString verzeichnisOrig; // subfolder inside a backup set, with "/" when not empty
    uint8_t iV = 0;          // 5 data, 6 logbook, 7 statistics, 8 award folder
    QString name;
    QString dateiname; // file name, name prefix (start), extension (endung) or "*.*"
    uint8_t allelogs = 0;
    uint8_t log = 0;
    uint8_t auto_ = 0; // `auto` of the stored layout
    uint8_t start = 0;
    uint8_t endung = 0;
};

struct TSaveObject
{
    TSaveArray data;
};

// Node states of the backup and restore tree.
constexpr uint8_t kGruppeGewaehlt = 1;
constexpr uint8_t kGruppeNichtGewaehlt = 2;
constexpr uint8_t kDateiGewaehlt = 3;
constexpr uint8_t kDateiNichtGewaehlt = 4;

// One node of the file tree; the tree is kept in index order (a group, then its files).
struct TBackupKnoten
{
    QString caption;
    uint8_t zustand = kDateiNichtGewaehlt;
    int ebene = 0; // 0 group, 1 file
    TSaveObject obj;
};
using TBackupBaum = std::vector<TBackupKnoten>;

// One item of the kind list or the restore list; bild -1 is none.
struct TBackupListEintrag
{
    QString caption;
    int bild = -1;
};
using TBackupListe = std::vector<TBackupListEintrag>;

constexpr int kDateilisteAnzahl = 9;
// The file table; captions and file names are written by AufbauDateiliste.
extern std::array<TSaveArray, kDateilisteAnzahl> Dateiliste;

class TBackupRestoreFkt
{
public:
    TBackupRestoreFkt();

    std::array<QString, 11> sBTyp;  // kind names, 1 to 4 used
    std::array<QString, 11> sBText; // explanations of kinds 1 to 3
    QString sautoalle;              // explanation of kind 4

    // The main window's tables: closed before a run and opened again after it (restore true
    // after a restore). Empty while no main window exists.
    std::function<void()> TabellenSchliessen;
    std::function<void(bool restore)> TabellenOeffnen;
    // Log file name and project name of every logbook project, for GetLogName.
    std::function<std::vector<std::pair<QString, QString>>()> LogProjekte;

    void AufbauDateiliste();
    static QString getPfadProgrammDaten();
    static QString GetEndung(const QString &s);
    static bool Zahlname(const QString &sgefunden, const QString &sarray);
    // The match test of a found file name against a table entry.
    static bool PasstZuEintrag(const QString &gefunden, const TSaveArray &e);
    // Admission of a matching file to a kind; knotenGewaehlt is the node's tick (kind 3).
    static bool Zugelassen(const TSaveArray &e, uint8_t typ, bool keineFotos, bool knotenGewaehlt);
    // The search pattern of an entry (file name part only) and whether it names one file.
    static QString Suchmuster(const TSaveArray &e, bool &einzeln);
    // The folder the entry's file is opened from: that of the slot's open connection, else
    // the first folder setting of the entry that holds the file, else the one the program
    // would create it in. With "/" at its end; empty without settings.
    static QString EintragsOrdner(const TSaveArray &e);
    // The files a restore may replace: each table entry's file in each folder the program
    // opens it from. Absolute and clean.
    static QStringList RestoreZiele();

    // Finishes or takes back a restore that was interrupted while it swapped its files in,
    // and removes the staged copies a run left behind. Run at start before any table opens.
    // True when something had to be taken back, also when it could not be.
    static bool UnterbrochenenRestoreAbschliessen(const QString &datenordner);
    // Before a restore: finishes or takes back the journal an earlier one left in the data
    // folder. False, told to the user, while that journal stays (its old files wait under
    // their second names for the next start, which would put them over a new restore).
    static bool FruehereRestoreAbschliessen(const QString &datenordner);

    bool CheckBackupDatum(uint8_t backuptyp) const;
    void AufbauAuswahlundDatensicherungsart(bool backup, TBackupBaum *tree, TBackupListe *list);
    void Autobackhinweis_Wochentage(bool erzwingen);

    // The set folder of a backup of that kind made now: "yyyymmdd_hhmm_k/".
    static QString Satzordner(uint8_t typ);

    // One backup or restore run; false only when the user stopped a restore at its warning.
    bool SichereDateien(bool backup, const QString &backuppfad, const QString &unterverzeichnis,
                        uint8_t BackupTyp, TBackupBaum &TreeViewbackupItems,
                        bool ckeineFotoschecked, bool bautorestore,
                        bool cVerzeichnisseloeschenchecked, bool cDatensicherung_packenchecked,
                        const QString &autorestorename, const PZipFortschritt &onZIPProgressEvent,
                        const PFortschrittBackupRestore &OnBackupRestoreFortschritt);

    // Runs the backup and restore wizard for a backup, a restore or a restore of automatic
    // copies, with the calling window hidden meanwhile. True when it ended with "Beenden".
    bool DoBackupRestore(QWidget *vonForm, bool backup, bool autorestore,
                         uint8_t zeitsteuerungstyp);

    bool CheckVerzeichnis(QString &everzeichnis_s, QString &lverzeichnisfehler_s) const;
    void AufbauAuswahlRestore(TBackupListe &Listviewbackupitems, const QString &verzeichnis);
    void AufbauTreeviewEinzelsicherung(TBackupBaum &treeviewbackupitems, const QString &Verzeichnis,
                                       const QString &Unterverzeichnis);
    QString GetLogName(const QString &aname) const;
    void GetAutorestoreordner(QStringList &ts, const QString &verzeichnis) const;

    // Whether the last run ended complete (not stopped, no file failed).
    bool letzterLaufVollstaendig() const { return m_vollstaendig; }

    // One chosen file of a restore run.
    struct Rueckdatei;

private:
    struct Lauf;
    void loescheAlteSaetze(const QString &basis, uint8_t typ);
    QString gruppeDerKopie(const QString &kopie) const;
    bool kopiereEinzeln(Lauf &l, const TSaveArray &e, const QString &name);
    bool packeEinzeln(Lauf &l, const TSaveArray &e, const QString &name);
    // A restore: the chosen files checked into copies beside the live ones, swapped in
    // together, rolled back when one fails.
    void zuruecksichern(Lauf &l, const TBackupBaum &baum, const QString &datenordner);
    bool pruefeRueckdatei(Lauf &l, const Rueckdatei &d, const QString &neu, int64_t &platz);
    bool bereiteRestoreVor(Lauf &l, const std::vector<Rueckdatei> &dateien,
                           std::vector<qdbackup::Tausch> &tausch, QStringList &kopiert);
    // Swaps the checked copies in; a swap that fails and is taken back is told by the caller,
    // one whose rollback left files (offen, ohneAlt) here.
    bool tauscheRestoreEin(Lauf &l, const QString &journal, std::vector<qdbackup::Tausch> &tausch,
                           QStringList &offen, QStringList &ohneAlt);
    void scheitere(Lauf &l, const QString &text);
    void brichAb(Lauf &l, const QString &text);
    void melde(Lauf &l, enumBackupRestoreFortschritt mode, const QString &s1, int64_t a1,
               int64_t g1, const QString &s2, int64_t a2, int64_t g2);

    bool m_vollstaendig = false;
};

// The one backup service of the program.
TBackupRestoreFkt &oBackupRestoreFkt();
