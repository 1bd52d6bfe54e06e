#pragma once
// The window of the backup and restore wizard: eight pages walked with "Weiter" and "Zurück",
// a bar of steps, and the run with its progress on the last page.
#include "backup/BackupRestoreFkt.h"
#include "ui/qvForm.h"

#include <vector>
#include <QString>
#include <QStringList>
#include <cstdint>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TBackupRestoreCtrl;
class TqvBitBtn;
struct TBackupRestoreCtrlRec;
namespace qdbackup {
class KlickLabel;
}

class TBackupRestoreForm : public TqvForm
{
    Q_OBJECT
public:
    // Ctrl is known before the window builds itself: the creation fills the kind list and the
    // file tree through it.
    explicit TBackupRestoreForm(TBackupRestoreCtrl *Ctrl);
    ~TBackupRestoreForm() override;

    bool Abbruchsicherung = false;
    int64_t Gesamtbyte = 0;
    int64_t ZipByte = 0;
    bool keinTreeViewNeuaufbau = false;
    TBackupRestoreCtrl *Ctrl = nullptr;
    QStringList tsControlListAutobackupOrdner;
    // The nodes of the file tree, in the tree's order; each item of TreeViewbackup carries
    // its index here.
    TBackupBaum baum;

    // Caption band, picture panel, bars of steps.
    QFrame *panelCaptions = nullptr;
    QLabel *lCaption1 = nullptr;
    QFrame *panelBild = nullptr;
    QLabel *imgBild = nullptr;
    QWidget *panelSchritteBackup = nullptr;
    QWidget *panelSchritteRestore = nullptr;
    QStackedWidget *pages = nullptr;
    QWidget *tabanfang = nullptr, *tabauswahl = nullptr, *tabverzeichnis = nullptr,
            *tabzf = nullptr, *tabbearbeitenallg = nullptr, *tabbearbeitenautobackup = nullptr,
            *tabeinzelsicherungneu = nullptr, *tabbrausgabe = nullptr;

    // Start page.
    QLabel *lanfang1 = nullptr, *lanfang2 = nullptr, *lwarnung = nullptr;
    // Choice page.
    QLabel *lauswahl1 = nullptr, *lauswahl2 = nullptr;
    QFrame *panelListe = nullptr;
    QListWidget *ListViewBackup = nullptr;
    QFrame *panelerklaerung = nullptr;
    QLabel *lauswahlerklaerung = nullptr;
    // Folder page.
    QLineEdit *everzeichnis = nullptr;
    TqvBitBtn *btnverzeichnisaendern = nullptr;
    QLabel *lverzeichnisfehler = nullptr;
    QFrame *panelpfad = nullptr;
    QCheckBox *cDatensicherung_packen = nullptr, *cUnterverzeichnis = nullptr,
              *cVerzeichnisseloeschen = nullptr, *ckeineFotos = nullptr;
    QLabel *lautobackupordner = nullptr;
    QListWidget *ControlListAutobackupOrdner = nullptr;
    // Summary.
    QTextEdit *memozf = nullptr;
    // General settings page.
    QLabel *lCaption2bearbeitenallg = nullptr, *lbearbeitenallgemein = nullptr;
    QLineEdit *eName = nullptr;
    TqvBitBtn *btnVerzeichnisallg = nullptr;
    QCheckBox *checkpacken1 = nullptr, *checkkeineFotos = nullptr,
              *checkunterverzeichnis1 = nullptr, *checkVerzeichnisseloeschen1 = nullptr;
    QRadioButton *rZeit[5] = {};
    // Autobackup settings page.
    QLineEdit *eautoname = nullptr;
    TqvBitBtn *btnVerzeichnisauto = nullptr;
    QCheckBox *eautobackup = nullptr, *eAutoabfrage = nullptr, *checkpacken2 = nullptr,
              *checkunterverzeichnis2 = nullptr, *Checkaktlog = nullptr;
    // File page.
    QLabel *leinzel1 = nullptr, *leinzel2 = nullptr;
    qdbackup::KlickLabel *lalleauswaehlen = nullptr;
    QTreeWidget *TreeViewbackup = nullptr;
    // Run page.
    QLabel *lbrausgabe1 = nullptr, *lbrausgabe2 = nullptr, *lgesamt = nullptr, *animation = nullptr;
    QProgressBar *ProgressbarBackRest1 = nullptr, *ProgressBarBackrest2 = nullptr;
    // Button row.
    TqvBitBtn *btnhilfe = nullptr, *btnbearbeiten = nullptr, *btnzurueck = nullptr,
              *btnweiter = nullptr, *btnbeenden = nullptr, *btnabbruch = nullptr;

    void initzeitsteuerung(uint8_t zeitsteuerungstyp);
    void DatenInForm() {}
    void DatenAusForm(TBackupRestoreCtrlRec &r) const;
    void DatenAusFormVerzeichnis(TBackupRestoreCtrlRec &r) const;
    void DatenInFormVerzeichnis(const TBackupRestoreCtrlRec &r);
    void DatenInFormAutoVerzeichnis(const TBackupRestoreCtrlRec &r);
    void DatenInFormVerzeichnisCheck(const TBackupRestoreCtrlRec &r);
    void DatenAusFormSichern(TBackupRestoreCtrlRec &r) const;
    void DatenAusFormBackupTyp(TBackupRestoreCtrlRec &r) const;
    void DatenInFormBackupTyp(const TBackupRestoreCtrlRec &r);
    void DatenAusFormBearbeiten(TBackupRestoreCtrlRec &r) const;
    void DatenInFormBearbeitenNichtAuto(const TBackupRestoreCtrlRec &r);
    void DatenInFormBearbeitenAuto(const TBackupRestoreCtrlRec &r);

    // Handlers.
    void btnweiterClick();
    void btnzurueckClick();
    void btnbearbeitenClick();
    void btnBeendenClick();
    void btnabbruchClick();
    void pagesChange();
    void everzeichnisChange();
    void ListViewBackupSelectItem();
    void TreeViewbackupClick(QTreeWidgetItem *item);
    void lalleauswaehlenClick();
    void btnverzeichnisaendernClick();
    void btnVerzeichnisallgClick();
    void btnVerzeichnisautoClick();
    void checkkeineFotosClick();
    void ControlListAutobackupOrdnerItemClick(int index);
    void ZipFortschrittSicherung(int64_t erledigt, int64_t gesamt);
    void BackupRestoreFortschritt(enumBackupRestoreFortschritt mode, const QString &s1,
                                  int64_t aktuell1, int64_t gesamt1, const QString &s2,
                                  int64_t aktuell2, int64_t gesamt2, bool &abbruchangefordert);
    void WMFortschritt(qintptr wParam, qintptr lParam);
    void InitFarben();

    // The heading of a page, which the caption band shows while the page is current.
    QString ueberschrift(QWidget *page) const;
    void setzeUeberschrift(QWidget *page, const QString &text);
    // The text of the marked step of the visible bar.
    QString aktuellerSchritt() const;
    // Whether the run is going on.
    bool laeuft() const { return m_laeuft; }
    // The tree shown again from baum.
    void baumZeigen();

protected:
    bool event(QEvent *e) override;
    void FormShow() override;
    void closeEvent(QCloseEvent *e) override;
    // Escape and the window's close box ask once the settings page shown, the folder page or
    // the file choice holds another value than the program put there.
    bool verlassenVerwirftEingaben() override;
    // "Ja": a settings page stores its values; every other page goes on with "Weiter" (or
    // "Beenden"), which says why not where the page is not complete.
    bool eingabenUebernehmen() override;

private:
    void bauen();
    // The wizard pages, in their order on the stack.
    void baueStartseite();
    void baueAuswahlseite();
    void baueVerzeichnisseite();
    void baueZusammenfassung();
    void baueEinstellungsseite();
    void baueAutobackupseite();
    void baueDateiseite();
    void baueLaufseite();
    QWidget *neueSeite(const char *name);
    void zeigeSeite(QWidget *page);
    // The folder page and the file choice as the program filled them.
    void merkeVerzeichnisseite();
    void merkeDateiauswahl();
    void setzeZustand(size_t i, uint8_t zustand);
    void zeigeZustand(QTreeWidgetItem *item);

    bool m_laeuft = false;
    int64_t m_zipLetzt = 0;
    std::vector<uint8_t> m_dateiauswahlGemerkt;
};
