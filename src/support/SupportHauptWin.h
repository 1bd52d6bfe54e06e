#pragma once
// The support centre's one window: a menu of its functions on the left, one page per function,
// and the timer that runs the automatic start modes.
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "data/dbBase_type.h"
#include "support/SupportStart.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QProgressBar;
class QTabWidget;
class QTimer;
class TqvBitBtn;
class TqvPanel;

namespace qdsupport {
struct TSaveArray;
}

class Tschauptwin : public TqvForm
{
    Q_OBJECT
public:
    static constexpr int32_t kHilfeKontext = 701000001;
    static constexpr int32_t kTimerTicks = 10;

    explicit Tschauptwin(QWidget *parent = nullptr);
    ~Tschauptwin() override;

    // Builds the pages for the arguments after the program name; progDir is the folder of the
    // program file (the program passes its own, tests a folder of theirs).
    void FormCreate(const QStringList &argumente, const QString &progDir);

    // Finds the data folder for the program folder; empty when there is none. In the
    // automatic modes no dialog may be shown (mitDialog false).
    static qdbase::Seam<QString(const QString &progDir, bool mitDialog)> &datenOrdnerSuche();
    // The window's message box: the sentence in the title, the short text in the body.
    static qdbase::Seam<void(const QString &titel, const QString &text)> &meldung();

    void timerupdateTimer();
    void btnupdatestartClick();
    // Moves the update folder's files into the program folder; false after one message.
    bool VerschiebeUpdateDateien();
    void qvBitBtn14Click();
    void btnupdate2Click();
    bool EntpackeUpdate(const QString &zip, const QString &ziel, bool &unsicher, QString &fehler);
    void btnhilfeClick();
    void btnendeClick();
    void btnendevxClick();
    void panelMenueAllgemeinClick(QWidget *sender);
    void pagesChange(QWidget *seite);
    void FormClose();

    // Database check.
    void btnloescheindexalleClick();
    void btnloescheindexdatenClick();
    void PruefeDatenbank(enumTreiberTabelleGruppe slot);
    void PruefungFortschritt(const QString &meldung);
    // The four list switches, stored where the browse grids read them.
    void ReadPerformanceFlags();
    // Writes the list switches; false (after one message naming the cause) when one could not
    // be stored.
    bool WritePerformanceFlags();
    // Clean-up: the folders of a row ("Backupdateien", "Temp-Verzeichnis", "Updatedateien",
    // "alle Dateien").
    enum class enumAufrZeile : uint8_t { Backup, Temp, Update, Alle };
    QStringList AufraeumOrdner(enumAufrZeile zeile) const;
    void ZeigeDateien(const QStringList &ordnerListe);
    void TreeViewbackupClick();
    void lalleauswaehlenClick();
    void btndateiauswahlzurueckClick();
    void LoescheAuswahl(const QStringList &ordnerListe);
    void paneldatanzeigeResize();
    // The state picture of a tree node (enumBaumZustand).
    static int32_t Zustand(const QTreeWidgetItem *knoten);
    // Hotline mail.
    void btnemailsendenClick();
    static inline const QString kHotlineAdresse = QStringLiteral("hotline@qardisto.de");

    TSupportStart start;
    TSupportOrdner ordner;
    QString DatenDir;
    QString sdirupdate;
    QString sdirprogupdate;
    QString sdirtemp;
    int32_t timerzaehler = 0;
    bool UpdateFehler = false;
    QString UpdateFehlerDir;
    QString UpdateZielDir;
    uint32_t FNewCount = 0;
    bool screenreader = false;

    QTabWidget *pages = nullptr;
    QWidget *tabstart = nullptr;
    QWidget *tabupdate = nullptr;
    QWidget *tabifd = nullptr;
    QWidget *tabreparatur = nullptr;
    QWidget *tabaufraeumen = nullptr;
    QWidget *tabemail = nullptr;
    QWidget *tabdatanzeige = nullptr;
    QWidget *panelmenue = nullptr;
    QWidget *panelMenueGruppeAllgemein = nullptr;
    QWidget *panelbuttons = nullptr;
    TqvBitBtn *btnhilfe = nullptr;
    TqvBitBtn *btnende = nullptr;
    TqvBitBtn *btnendevx = nullptr;
    QLabel *lgefunden = nullptr;
    QLabel *lgefunden2 = nullptr;
    QProgressBar *progress = nullptr;
    TqvBitBtn *btnupdatestart = nullptr;
    QLabel *Label32 = nullptr;
    QLabel *Label33 = nullptr;
    TqvBitBtn *qvBitBtn14 = nullptr;
    QLabel *lupdatedatei = nullptr;
    TqvBitBtn *btnupdate2 = nullptr;
    QLabel *lupdatebeendet = nullptr;
    QTimer *timerupdate = nullptr;

    QListWidget *checklistldw = nullptr;
    TqvBitBtn *btnloescheindexalle = nullptr;
    QLabel *lgefundenloescheindexdaten = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *lanzbackup = nullptr;
    QLabel *lanztemp = nullptr;
    QLabel *lanzupdate = nullptr;
    QLabel *lanzalle = nullptr;
    QWidget *paneldatanzeige = nullptr;
    QLabel *lalleauswaehlen = nullptr;
    QTreeWidget *TreeViewbackup = nullptr;
    TqvBitBtn *btndateiauswahlzurueck = nullptr;
    QLineEdit *eRufzeichen = nullptr;
    QLineEdit *eBetreff = nullptr;
    QPlainTextEdit *mText = nullptr;
    TqvBitBtn *btnemailsenden = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void baueFenster();
    QWidget *baueSeite(const QString &name, int32_t tag, const QString &tab,
                       const QString &ueberschrift);
    void baueUpdateSeite();
    void baueSpezialSeite();
    void baueReparaturSeite();
    void baueAufraeumSeite();
    void baueDatAnzeigeSeite();
    void baueEmailSeite();
    void setzeZustand(QTreeWidgetItem *knoten, int32_t zustand);
    // A folder node is selected while one of its files is.
    void setzeOrdnerNachDateien(QTreeWidgetItem *ordner);
    void LeseOrdner(const QString &ordner, QString &letzterOrdner);
    bool LoescheAuswahlOrdner(const QString &ordner, QStringList &fehlgeschlagen);
    void melde(const QString &titel, const QString &text);
    // Starts the main program of the program folder; reports when it cannot be started.
    void starteQardisto(const QString &progDir);

    // A hotline mail typed and not handed to the mail program asks before the window closes.
    bool darfSchliessen();

    bool m_menueGeaendert = false;
    bool m_geschlossen = false;
    bool m_mailOffen = false;
    bool m_schliessenBestaetigt = false;
    bool m_pruefungLaeuft = false;
    // The records of the tree's nodes, by the index a node keeps.
    std::vector<qdsupport::TSaveArray> m_eintraege;
};
