#pragma once
// The main window of the program: its start, its pages, its private window messages and its
// shut-down.
#include "base/DateiOhneLink.h"
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "shell/HauptWinDienste.h"
#include "ui/qvPaintPanel.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TdbQSO;
class TDruckSeite;
class TStartSeite;

// A list of tool-bar pictures of one size. Its pictures can be left to a drawing function
// (zeichneSpaeter), which runs when they are first asked for.
struct TToolbarBilder
{
    TToolbarBilder() = default;
    // A drawing left to do fills the lists it was made for: no copies.
    TToolbarBilder(const TToolbarBilder &) = delete;
    TToolbarBilder &operator=(const TToolbarBilder &) = delete;

    int32_t breite = 0;
    int32_t hoehe = 0;
    int32_t Width() const { return breite; }
    int32_t Height() const { return hoehe; }
    void setGroesse(int32_t w, int32_t h)
    {
        breite = w;
        hoehe = h;
    }
    void Clear()
    {
        m_bilder.clear();
        m_ausstehend = nullptr;
    }
    // The pictures, drawn first when they are still to be drawn.
    const QList<QImage> &bilder() const
    {
        if (m_ausstehend)
            std::exchange(m_ausstehend, nullptr)();
        return m_bilder;
    }
    void fuegeHinzu(const QImage &b)
    {
        (void)bilder();
        m_bilder << b;
    }
    void ersetze(qsizetype index, const QImage &b)
    {
        (void)bilder();
        if (index >= 0 && index < m_bilder.size())
            m_bilder[index] = b;
    }
    void setzeBilder(QList<QImage> b)
    {
        m_bilder = std::move(b);
        m_ausstehend = nullptr;
    }
    // The list is empty until its pictures are first asked for; then zeichne fills it.
    void zeichneSpaeter(std::function<void()> zeichne)
    {
        m_bilder.clear();
        m_ausstehend = std::move(zeichne);
    }
    bool gezeichnet() const { return !m_ausstehend; }

private:
    mutable QList<QImage> m_bilder;
    mutable std::function<void()> m_ausstehend;
};

class THauptWin : public TqvForm
{
    Q_OBJECT
public:
    explicit THauptWin(std::unique_ptr<THauptWinDienste> dienste = nullptr,
                       QWidget *parent = nullptr);
    ~THauptWin() override;

    // --- Life cycle
    // The creation steps. False when the program is to end: the databases did not start
    // (exit code 1) or a close was accepted while the tables were opened (exit code 0).
    bool FormCreate();
    // Opens the program-wide tables; false when the label tables failed (a close was requested).
    bool InitAlleDateien(bool MitHauptwinanpassung, bool MitLeseSetup, bool Programmstart);
    // Writes the settings and closes the program-wide tables.
    void EntferneAlleDateien();
    // The close question and the closing steps; CanClose answers whether the window closes.
    void FormCloseQuery(bool &CanClose);
    // Requests the close: runs the close question and steps; true when the window closed.
    bool Close();
    void BeendeHauptfenster();
    void DoStartfenster(int32_t schritt);
    // Switches off every running timer owned by c or by its children.
    static void DisableTimer(QObject *c);
    // Serves base's program facade (TProgrammFkt) from the window in HauptWin.
    static void installiereProgrammDienste();
    void InitFensterGroesse(bool komplett);
    void ResetFensterGroesse();
    // A normal window whose frame reaches off the desktop is put back onto it, frame included.
    void RahmenAufDesktop();
    void StartTimerTimer();
    void PruefeNeueVersion();
    // The update information arrived: shows lneueversion when it names a newer program.
    void NeueVersionFertig();
    void InitialisiereDrucker(bool OrigSpeichern);
    void DeInitialisiereDrucker();

    // --- Page layer
    // Closes every embedded screen and shows the start page; false when a screen refused.
    bool hideall(bool mitstartseite);
    bool isVisibleP(QWidget *c) const;
    // Puts the control on the background layer, or takes it off to the sheet (none: the
    // window's own sheet).
    void setVisibleP(QWidget *c, bool sichtbar, QWidget *blatt = nullptr);
    QWidget *getVisibleP() const;
    void ShowStartbildschirm();
    void hideStartbildschirm();
    void AnpassungStartBildschirm();
    void UpdateAll(bool mitDatenauswahl);
    // Redraws the label preview of the print page.
    void AnpassungLabelvorschau(bool DruckFensterKomplett);
    void InitLayout();
    void FormResize(QObject *Sender);
    // The "Zurück" button and the "Startseite" item.
    void btnhauptzurueckvx5_Click();
    void InitHauptMenue();
    void EnableHauptmenueItemStartseite(bool b);
    bool hauptmenuitemstartseiteenabled() const;
    // Dims the visible page (or the empty layer) while a child screen runs, and restores it;
    // with startseiteWennLeer a layer left empty shows the start page again.
    void AusHauptform();
    void InHauptform(bool startseiteWennLeer = true);
    bool hauptformGedimmt() const { return m_gedimmt; }
    // Merges a screen's menu into the main menu or takes it out again.
    void hauptmenuemerge(QMenuBar *menue, bool merge);

    // --- Tool bars
    void ErstelleToolbar(QToolBar *bar, TToolbarBilder &liste, TToolbarBilder &listeHot);
    void AktualisiereToolbarHaupt(const QString *caption, bool changed);
    void ErstelleToolbarListview(QToolBar *bar, TToolbarBilder &liste, TToolbarBilder &listeHot,
                                 bool aktiv);
    // Paints one button picture into ziel (when given), or adds it to the list or replaces
    // the entry at index.
    void ZeichneToolbarBild(QImage *ziel, TToolbarBilder &liste, bool hot, const QString &caption,
                            uint32_t farbe, const QImage &icon, bool dropdown, bool add,
                            int32_t index, bool ohneVerlauf, bool aktiv);
    // Colour, icon and kind index (0 cards, 1 label stock, 2 e-mail) of a caption.
    void ToolbarArtDaten(const QString &caption, uint32_t &farbe, QImage &icon, int32_t &art,
                         bool grau, bool selektiert);

    // --- DPI and keys
    void DoFormAfterMonitorDpiChanged(QObject *Sender, int32_t OldDPI, int32_t NewDPI) override;
    void DoFormBeforeMonitorDpiChanged(QObject *Sender, int32_t OldDPI, int32_t NewDPI) override;
    // --- Commands
    // Runs a menu command by its handler name; unknown names do nothing.
    void Befehl(const QString &handler);
    void LabelErstellen(enumLabelErstellen art, bool vonListe);
    // Sender: the pop-up item that led here (its category is chosen afterwards), or none.
    void imgbearbeitenlogo_pngClick(bool frage, bool vonListe, QObject *Sender = nullptr);
    // ausMeldung: asked for by a screen's message (its "zum Druck"), not by a tool-bar click.
    void imgdruckenlogoClick(QObject *Sender = nullptr, bool ausMeldung = false);
    // After a command of a category pop-up: a label of that category becomes current.
    void WaehleKategorieLabel(QObject *Sender);
    // A command that ended with nothing on the page layer brings the start page back.
    void StartseiteWennLeer();
    // Clears the page layer and runs oeffnen (an editor or a wizard); a failure is passed over
    // and, when nothing came up, the start page comes back.
    void oeffneAufLeererSeite(const std::function<void()> &oeffnen);
    void menueExtrasSupportcenterClick();
    // The label list page and the own-data page of the current own-data file.
    void ZeigeLabelListeSeite();
    void BearbeiteEigLog();
    void MenueLabelExtrasDatensicherungClick();
    // The support centre beside the program.
    static QString SupportcenterPfad();

    // --- Server mode
    void SetServerMode(bool an);
    void IconTimerTimer();
    // Reads the request file. Beschaedigt: a file is there but cannot be read; KeinAuftrag: the
    // entry is no file (a folder stays, anything else goes) or vanished, and is not printed.
    enum class ServerLesen : uint8_t { Gelesen, Beschaedigt, KeinAuftrag };
    ServerLesen LeseServerDatei();
    void StarteServerDruck();
    // The print of a request ended.
    void ServerDruckFertig();
    // Tells the user why the request file stays and does not read it again until it changes.
    void serverAnfrageAbweisen(const QString &text);
    uint8_t ServerMode = 0;
    bool ServerDruck = false;
    bool Serverico = false;
    int32_t AnzahlQSO = 0;
    QStringList qsoliste;
    QIcon Hauptico;
    // Identity of the request file read last, and of one that was refused.
    QString ServerDateiGelesen;
    QString ServerDateiAbgewiesen;
    // The request read last, held open until it is deleted so that no later file takes its
    // inode meanwhile.
    qdbase::Deskriptor ServerDateiOffen;
    // Requests set aside under a private name because another took their place meanwhile;
    // each goes back as soon as the request name is free.
    QStringList ServerDateienGeparkt;

    // Posts the message to every form (without a text).
    void MeldunganAlle(int msg, qintptr wParam, qintptr lParam);

    // --- Window messages
    // Handles one of the window's messages; answers the message's result.
    qintptr WndMessage(int msg, qintptr wParam, qintptr lParam);
    void WMNeuFertigstellen(bool vonListe);
    // Files dropped on the window: the first one goes to the active template editor as a
    // picture at the screen position; true when it was taken.
    bool WMDropFiles(const QStringList &dateien, QPoint screenPos);

    // --- Fields
    bool forminitok = false;
    bool allfilesopen = false;
    bool IsamInitialisiert = false;
    bool startseiteda = false;
    bool formshowok = false;
    bool closeverlangt = false;
    bool keineCloseFrage = false;
    bool keinAutoBackup = false;
    bool startbildschirmsichtbar = false;
    // The label tables could not be opened: the window runs without them.
    bool ohneLabelTabellen = false;
    std::unique_ptr<TMaskenEditorSchnittstelle> LabelMaskeneditorCtrl;
    std::unique_ptr<TdbQSO> dbQSO6Buildrow;
    bool FShowHoriz = false;
    bool FShowVert = true;
    bool DruckAlle = false;
    // The record range and the printer copies of the print options, kept for every print run.
    int32_t DruckDSVon = 0;
    int32_t DruckDSBis = 0;
    int32_t DruckKopien = 1;
    // The print page, built and filled on its first use.
    TDruckSeite *panelDruck();
    // The print page when it has been built, else nullptr.
    TDruckSeite *panelDruckGebaut() const { return m_panelDruck; }
    // Refreshes the print page for the current label (with its print list when asked); before
    // the page is built only the first label is made current and the start page follows.
    void UpdateHauptwin(bool mitDatenauswahl);
    int32_t showpositionleft = 0;
    int32_t showpositiontop = 0;

    // --- Controls
    QStackedWidget *container = nullptr;
    QWidget *tabaktuell = nullptr;
    // The sheet that holds the controls while they are off the layer.
    QWidget *tabbilder = nullptr;
    TqvPaintPanel *pUntergrund = nullptr;
    TStartSeite *startseite = nullptr;
    TqvPaintPanel *panelhauptlinks_ = nullptr;
    QWidget *panelschalterlinks_ = nullptr;
    QWidget *paneltoolbarhauptuntergrund_ = nullptr;
    QSplitter *SplitterhauptLinks = nullptr;
    TqvPaintPanel *panelhauptrechts = nullptr;
    QToolBar *ToolBarHaupt_ = nullptr;
    QToolButton *btnHauptKarten_ = nullptr;
    QToolButton *btnHauptEtiketten_ = nullptr;
    QToolButton *btnHauptEmail_ = nullptr;
    // The label list page and its tool bar, while that page exists.
    QWidget *panellistview = nullptr;
    QToolBar *ToolBarListview = nullptr;
    TToolbarBilder ImageListHaupt;
    TToolbarBilder ImageListHauptHot;
    TToolbarBilder ImageListHauptLV;
    TToolbarBilder ImageListHauptHotLV;
    // The large label-list pictures; the tool-bar pictures take half their width.
    QSize imgLabelliste;
    bool toolbarchanged = false;
    bool inUpdateAll = false;
    bool inAnpassungLabelvorschau = false;
    bool sperreformresize = false;
    QWidget *StatusPanel = nullptr;
    QLabel *eFortschrittlabel = nullptr;
    QProgressBar *eFortschritt = nullptr;
    QLabel *lneueversion = nullptr;
    QLabel *lsqlmonitor = nullptr;
    QLabel *lhersteller = nullptr;
    // The product's web address in the status bar.
    QLabel *Label2 = nullptr;
    // The classic main menu, or the action menu bar of the other construction path.
    QMenuBar *hauptmenue_ = nullptr;
    QAction *hauptmenuitemstartseite_ = nullptr;
    QMenuBar *hauptmenuebar = nullptr;
    QAction *hauptMenuItemBarStartseite = nullptr;
    QMenuBar *mergedmenue = nullptr;
    QTimer *StartTimer = nullptr;
    QTimer *startfenstertimer = nullptr;
    QTimer *showtimer = nullptr;
    QTimer *IconTimer = nullptr;
    QTimer *zeittimer = nullptr;
    QTimer *TimerInitDrucker = nullptr;
    QTimer *TimerStartwinschliessen = nullptr;
    QTimer *TimerAfterMonitorDpiChanged = nullptr;
    QTimer *TimerListView = nullptr;
    // The click lock of the tool-bar and tile commands.
    QTimer *timertoolbar = nullptr;
    QMenu *PopupZusatz = nullptr;
    // The category pop-ups of the main tool bar: "Neu erstellen", "Ändern / Bearbeiten" and
    // "Drucken" (cards, label stock) or "Email senden" (e-mail).
    QMenu *popupkarten = nullptr;
    QMenu *popupetiketten = nullptr;
    QMenu *popupemail = nullptr;

    THauptWinDienste &dienste() { return *m_dienste; }

    // Ends the program at once with an exit code; tests record it instead.
    static qdbase::Seam<void(int)> &ProgrammHalt();

signals:
    // The start page was rebuilt (tests wait on it).
    void startseiteGezeigt();

protected:
    void FormShow() override;
    void FormKeyDown(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    // Clicks on the status-bar notice of a new version.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void baueFenster();
    void baueTimer();
    void zeigeLinks(bool an);
    void zeittimerTimer();
    void TimerInitDruckerTimer();
    void TimerAfterMonitorDpiChangedTimer();
    void baueMenueLeiste(QMenuBar *bar, QMenu *struktur, bool startseiteAn);
    void dimmeSeite(QWidget *seite, bool aus);
    void dimmeUntergrund(bool aus);
    void zeigeFortschritt(qintptr wParam, qintptr lParam);

    std::unique_ptr<THauptWinDienste> m_dienste;
    TDruckSeite *m_panelDruck = nullptr;
    bool m_geschlossen = false;
    bool m_setupsGelesen = false;
    bool m_gedimmt = false;
    QPointer<QWidget> m_gedimmteSeite;
    QList<QAction *> m_gemergt;
    // Ctrl+Q while a screen's menu hides the main menu's "Beenden".
    QAction *m_beendenTaste = nullptr;
    void pruefeBeendenTaste();
    void beendenTasteClick();
    // Runs a screen of another subsystem between AusHauptform and InHauptform.
    void modal(const QString &handler, const QString &caption);
    // Starts the click lock; false when it already runs for the same source (a double click).
    // The tool-bar and menu commands share one source; a screen's request has its own.
    bool klickSperre(bool ausMeldung = false);
    bool m_klickAusMeldung = false;
    void bauePopupZusatz();
    void bauePopupKategorien();
    // Un-maximising: the window comes back onto the desktop with its frame.
    void changeEvent(QEvent *e) override;
};

// The request file of the server mode: line pairs joined with ";" up to an empty pair.
struct TServerAnfrage
{
    QStringList eintraege;
    int32_t anzahl = 0;
};
TServerAnfrage leseServerZeilen(const QByteArray &inhalt);
// The largest request file that is read.
constexpr qint64 kServerDateiMax = 4 * 1024 * 1024;

// The window frame moved (and, when larger, shrunk) so that it lies wholly on the desktop.
QRect rahmenAufDesktop(const QRect &rahmen, const QRect &desktop);

// Whether a version text is newer than the reference, compared number by number.
bool istNeuereVersion(const QString &version, const QString &bezug);
// The version after the third ";" of the program's line in the update information, or empty.
QString programmVersionAusUpdateInfo(const QByteArray &inhalt);

// The one main window; nullptr before the program body creates it.
extern THauptWin *HauptWin;

// The single-instance guard of the program: true when this process may run. Shows
// "Anwendung läuft bereits." when another instance holds the lock; the marker file
// "vxmehrfach.dat" in the current folder switches the guard off.
bool EinzelInstanzPruefung();
// Releases the single-instance lock (program end).
void EinzelInstanzFreigeben();
// The plain message box of the guard; tests record the text instead.
qdbase::Seam<void(const QString &)> &EinzelInstanzMeldung();
// Called with the request file's path right before a request that was dealt with is renamed
// away (weg true) and before one found to be another is put back (weg false); tests write a
// new request there.
qdbase::Seam<void(const QString &pfad, bool weg)> &ServerAnfrageUmbenennen();
// The calls by which the server mode renames entries inside the request folder dir:
// renameat2 with its flags, renameat, linkat and the unlinkat that ends a link's move; tests
// stand in for a file system that lacks RENAME_NOREPLACE.
struct TServerUmbenennen
{
    qdbase::Seam<int(int dir, const char *von, const char *nach, unsigned flags)> renameat2;
    qdbase::Seam<int(int dir, const char *von, const char *nach)> renameat;
    qdbase::Seam<int(int dir, const char *von, const char *nach)> linkat;
    qdbase::Seam<int(int dir, const char *name)> unlinkat;
};
TServerUmbenennen &ServerUmbenennen();
