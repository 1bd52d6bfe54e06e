#pragma once
// The backup and restore wizard's controller: the choice of a kind or of a backup, the folder
// check, the summary, a kind's settings and schedule, and the run through the service.
#include "backup/BackupRestoreFkt.h"

#include <QString>
#include <cstdint>
#include <memory>

class QTextEdit;
class QWidget;
class TBackupRestoreForm;

// What passes between the wizard's window and its controller: _s a control's text, _b a
// box's state, _v a control's visibility, _e a control's enabled state.
struct TBackupRestoreCtrlRec
{
    QString lCaption2bearbeitenallg_s;
    QString lbearbeitenallgemein_s;
    QString eVerzeichnis_s;
    QString eautoname_s;
    QString lverzeichnisfehler_s;
    QString lauswahlerklaerung_s;
    QString eName_s;
    bool checkpacken1_b = false;
    bool checkUnterverzeichnis1_b = false;
    bool cunterverzeichnis_b = false;
    bool checkkeineFotos_b = false;
    bool ckeineFotos_b = false;
    bool checkVerzeichnisseloeschen1_b = false;
    bool cVerzeichnisseloeschen_b = false;
    bool eautobackup_b = false;
    bool eautoabfrage_b = false;
    bool checkpacken2_b = false;
    bool cDatensicherung_packen_b = false;
    bool checkaktlog_b = false;
    bool checkUnterverzeichnis2_b = false;
    bool checkaktlog_v = false;
    bool checkUnterverzeichnis2_v = false;
    uint8_t rzeit_b = 0; // 1 to 5 for rZeit1 to rZeit5, 0 when none is ticked
    bool btnbearbeiten_e = false;
    bool btnweiter_v = false;
    bool btnbeenden_v = false;
    bool btnabbruch_e = false;
    bool ckeineFotos_v = false;
    bool cVerzeichnisseloeschen_e = false;
    bool btnweiter_e = false;
};

class TBackupRestoreCtrl
{
public:
    TBackupRestoreCtrl();
    ~TBackupRestoreCtrl();
    TBackupRestoreCtrl(const TBackupRestoreCtrl &) = delete;
    TBackupRestoreCtrl &operator=(const TBackupRestoreCtrl &) = delete;

    QWidget *aowner = nullptr;
    QString unterverzeichnis;
    QString autorestorename;
    QString autorestorevollname;
    TBackupRestoreForm *Form = nullptr; // while the window exists
    int32_t LastDatum = 0;
    uint8_t zeitsteuerungstyp = 0;
    bool backup = true;
    uint8_t backupTyp = 0;
    bool dovis = false;
    bool bautorestore = false;

    void Init(QWidget *aowner, bool backup, bool autorestore, uint8_t zeitsteuerungstyp);
    // Runs the wizard; true when it ended with "Beenden".
    bool Execute();
    // Creates the window without showing it (Execute does this first).
    TBackupRestoreForm *ErstelleForm();

    void initzeitsteuerung(uint8_t zeitsteuerungstyp);
    void AufbauAuswahlundDatensicherungsart(TBackupBaum &treeviewbackupitems,
                                            TBackupListe &listviewbackupitems);
    void AufbauAuswahlRestore(TBackupListe &listviewbackupitems);
    void AufbauTreeviewEinzelsicherung(TBackupBaum &treeviewitems);
    void GetBackupTyp(int ListviewBackupitems_i, const QString &itemcaption);
    void CheckVerzeichnis();
    void AuswahlVerzeichnis();
    void InitWerteBearbeitenNichtAuto();
    void InitWerteBearbeitenAuto();
    void SichernNachBearbeiten();
    void InitWerteAutoVerzeichnis();
    void ErstelleZusammenfassung(QTextEdit *memozf, const TBackupBaum &treeviewbackupitems);
    bool SichereDateien(TBackupBaum &TreeViewbackupitems, const PZipFortschritt &onZIPProgressEvent,
                        const PFortschrittBackupRestore &OnBackupRestoreFortschritt);
    void GetAutorestoreordner(QStringList &ts, const QString &verzeichnis) const;

private:
    std::unique_ptr<TBackupRestoreForm> m_form;
};
