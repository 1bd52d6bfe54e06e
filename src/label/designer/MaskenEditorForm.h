#pragma once
// The template editor's window: the sheet with outline and rulers, the tool strip, the
// property pages with the format choice, the status line and the exit buttons. Its client
// panel pFormMaskeneditor is what the main window embeds.
#include "label/designer/MaskenEditorFenster.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QCheckBox;
class QKeyEvent;
class QLayout;
class QPlainTextEdit;
class TqvEdit;
class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qdlabel {

class TLabelMaskenEditorQD4Ctrl;
class TAutoVorschau;
class TQvBlatt;
class TQvShape;
struct TMaskenEditorDatenRec;
struct TMaskenEditorMenuRec;
struct TMaskenEditorVisuRec;
class TQvLineal;
class TPlatzhalterListe;

// The sheet colour the editor shows for a stored setting (0: none stored, the cream standard).
uint32_t MaskenEditorHGFarbe(uint32_t gespeichert);

class TMaskenEditorqd4 : public TMaskenEditorFenster
{
public:
    // Builds the form; none, with the error text in fehler, when the design's stock or card
    // is not in the database.
    static std::unique_ptr<TMaskenEditorqd4> Init(QWidget *owner, bool OeffneLeer,
                                                  TLabelMaskenEditorQD4Ctrl *ctrl, QString &fehler);
    ~TMaskenEditorqd4() override;

    // Sizes the outline for 100 % and centres it on the sheet.
    void LabelblattZentrieren();
    // Reloads the design onto the sheet; false when its format is not in the database.
    bool LabelNeuLaden(QString &fehler);
    void aktiviereInHaupt();
    // Panels, buttons and the sheet colour of a working editor (without reloading).
    void zeigeArbeitsansicht();
    // The format list, name and logbook from the label row.
    void fuelleFormatGruppe();
    // The label as its row holds it on the sheet, in the format box and the logbook panel;
    // the undo history stays. False with the cause when its format cannot be read.
    bool zeigeGespeichertesLabel(QString &fehler);
    void deaktiviereInHaupt();
    void ZoomProzent(double prozent, int32_t x, int32_t y) override;
    void ShowVorlageHinweis() override;
    // Rulers and status line as the state owner wants them.
    void ZeigeAnsicht(bool lineal, bool statuszeile);
    // The sheet's cursor: a drawing-tool slot of the cursor table, 0 the default one.
    void SetzeBlattCursor(int32_t slot);
    // The typed zoom percentage.
    void eLabelzoomExit();

    // ---- view switches (menu items and top-bar buttons)
    void mmLinealeClick();
    void mmFadenkreuzClick();
    void mmGitterClick();
    void mmDruckrandClick();
    void mmStatuszeileClick();
    void mmEigenschaftsleisteClick();

    // ---- format group
    void cFormatChange();
    void btnKarteClick();
    void btnEtiketteClick();
    void AktualisiereFormatGruppe();

    // "Startseite", "Schließen" and the menu's "Beenden und zur Startseite".
    void btnendeClick();

    // ---- menu commands
    void mmNeuClick();
    void mmOeffnenClick();
    void mmSpeichernClick();
    void neuemNamen1Click();
    // Asks, then puts the design back as last saved; undo history and zoom stay.
    void mmZurcksetzenClick();
    void mmDruckereinrichtungClick();
    void Druckvorschau1Click();
    void mmSymbolAufloesenClick();
    void mmHorizontalspiegelnClick();
    void mmVertikalspiegelnClick();
    void mmPositionClick();
    void mmGroesseClick();
    void mmTextformatierenClick();
    void mmanderesLogbuchClick();
    void mmVorlageeinfuegenClick();
    void mmHilfsLinienAnzeigenClick();
    void mmHilfslinienHorizontalClick();
    void mmHilfslinienVertikalClick();
    // The 18 element commands follow the state owner's menu state.
    void UpdateMenu(const TMaskenEditorMenuRec &rec) override;
    // The pop-up menu for the element at sheet pixel (x, y), or the sheet's.
    void ZeigePopup(int32_t x, int32_t y);

    // ---- placeholder list
    // The list box takes these entries; an entry picked for a click is forgotten.
    void SetPlatzhalterliste_items(const QStringList &eintraege) override;
    // A placeholder of the list row at sheet pixel (x, y), with an undo step; false for a
    // heading or a row that is not there.
    bool PlatzhalterAblegen(int32_t zeile, int32_t x, int32_t y);
    // Forgets an entry picked for a click onto the sheet.
    void PlatzhalterWahlEnde();

    // ---- automatic preview
    void checkautovorschauClick();
    void btnqsoauswahlClick();
    // The preview at the sheet's top right, a third of the sheet's size.
    void PlatziereAutovorschau();
    // The caption under the preview wrapped to the preview's width, the panel as tall as both.
    void PlatziereVorschauText();

    // ---- tools and mouse
    // A tool button, drop-down row or menu item with this Tag was clicked.
    void ToolBClick(int32_t tag) override;
    // Shows the drop-down panel of the tool button with this Tag beside it; 0 hides all.
    void ShowPanel(int32_t tag) override;
    // Mouse on the sheet in sheet pixels: move (buttons held, modifiers) and release.
    void BlattMouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons, Qt::KeyboardModifiers m);
    void BlattMouseUp(int32_t x, int32_t y);
    // A left press with Shift or Ctrl on an element or picture under the select tool: true
    // when it went to the multi-selection.
    bool ShapeMouseDownMitUmschalt(int32_t x, int32_t y);

    // ---- keys
    // A key going down; true when it was swallowed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers m);
    // A typed character for the current text element; true when it was swallowed.
    bool FormKeyPress(QChar c);

    // ---- property panel
    void DatenInForm(const TMaskenEditorDatenRec &rec) override;
    void DatenAusform(TMaskenEditorDatenRec &rec) override;
    void UpdateVisu(const TMaskenEditorVisuRec &rec) override;
    void GetVisu(TMaskenEditorVisuRec &rec) override;
    // The values the state owner holds, into every field the user has not changed since.
    void ZeigeDaten();
    void btnZuweisenClick();
    // The pen colour (a text's colour) from the colour dialog; the panel is applied afterwards,
    // also when the dialog was cancelled.
    void btnFarbeUmrissClick();
    // The fill colour: the gradient dialog for rectangles, circles and polylines, else the
    // colour dialog; the panel is applied afterwards.
    void btnFarbeVollClick();
    void eLinksEnter();
    void btnschlossaufClick();
    // Starts turning the current element with the rotation grip.
    void btnWinkelClick();
    void checkSpezialClick();
    void CheckSpezial2Click();
    void eSpezial3Change();
    bool SchlossZu() const;

    TLabelMaskenEditorQD4Ctrl *Ctrl = nullptr;
    bool OeffneLeer = false;

    // Property panel controls beyond the shared ones.
    TqvEdit *eSpezial1 = nullptr, *eSpezial2 = nullptr, *eSpezial3 = nullptr, *eDSNummer = nullptr,
            *eFormat = nullptr, *eMPx = nullptr, *eMPy = nullptr;
    QWidget *gradient = nullptr;
    QCheckBox *CheckSpezial2 = nullptr;
    QButtonGroup *eHoriz_ = nullptr, *eVertikal_ = nullptr;
    QLabel *lFeldindex_ = nullptr;
    QToolButton *btnschlosszu = nullptr, *btnschlossauf = nullptr;
    // The drop-down panels of the tool strip (Tag 222000 plus the button's Tag).
    std::vector<QWidget *> Werkzeugpanels;

    QPointer<QWidget> pFormMaskeneditor;
    QAction *mmDruckrand = nullptr, *mmStartseite = nullptr, *mmBeenden = nullptr;
    QWidget *paneloben = nullptr, *panellinks_ = nullptr;
    QLabel *panelobenlinks = nullptr;
    QToolButton *btngitter = nullptr, *btnlineal = nullptr, *btndruckrand = nullptr,
                *btnundo = nullptr, *btnredo = nullptr, *btnende = nullptr;
    QWidget *panelLinealOben = nullptr;
    QWidget *panelPlatzhalterliste = nullptr;
    QWidget *panelZuListview = nullptr;
    QPushButton *btnZuListview = nullptr;
    QWidget *panelschalterexit = nullptr;
    QTabWidget *Pages = nullptr;
    // The one-line and the multi-line text panel between sheet and pages.
    QWidget *paneltexte = nullptr;
    QLabel *lName = nullptr, *lDatei = nullptr, *lKarte_ = nullptr, *lformatlabel = nullptr;
    QComboBox *cFormat = nullptr;
    QPushButton *btnKarte = nullptr, *btnEtikette = nullptr;
    // The sheet drawing of the format group: the underlay, the sheet panel, the paint box.
    QWidget *tabBlattBlattuntergrund = nullptr, *tabBlattBlatt = nullptr,
            *tabBlattBlattbox = nullptr;
    QLineEdit *eLabelzoom = nullptr;
    QCheckBox *checkautovorschau = nullptr;
    QWidget *LabelUntergrundAutovorschau = nullptr;
    TAutoVorschau *LabelblattVorschau = nullptr;
    QLabel *lautovorschau = nullptr;
    QComboBox *comboqso = nullptr;
    QToolButton *btnqsoauswahl = nullptr;
    QPushButton *btnqsoauswahl2 = nullptr;
    // Shows a scanned picture until it is saved.
    QLabel *imgscan_ = nullptr;
    // The underlay's colour while the editor works (silver while it is a background).
    uint32_t UntergrundFarbe = 0;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    TMaskenEditorqd4(QWidget *owner, bool OeffneLeer, TLabelMaskenEditorQD4Ctrl *ctrl);
    // A typed field has the focus (a panel field or the zoom field): the keys are its own.
    bool tippfeldHatFokus() const;
    // Whether the editor's panel is wide enough for the control (the font controls need room).
    bool breitGenug(const QWidget *w) const;
    // The client panel's new width: the controls that need room, then the auto preview.
    void ClientResize();
    void baue();
    void baueObenleiste(QVBoxLayout *haupt);
    void baueWerkzeugleiste(QHBoxLayout *mitte);
    void baueArbeitsflaeche(QHBoxLayout *mitte);
    void baueUnterteil(QVBoxLayout *haupt);
    void seitenRollbar();
    // The panel as high as the rows of its tallest page at the panel's width, with every
    // control an element can show: choosing an element never changes it.
    void passeSeitenhoeheAn(bool nurWachsen = false);
    // The rows the tallest page needs at that width; alle: with every such control shown.
    int32_t seitenInhaltHoehe(int32_t breite, bool alle);
    // passeSeitenhoeheAn once the event loop turns; nurWachsen: it never lowers the panel.
    void planeSeitenhoehe(bool nurWachsen = false);
    void baueStatuszeile();
    void baueMenue() override;
    void bauePopups() override;
    bool FormCreate(QString &fehler);
    void leseEinstellungen();
    void schreibeEinstellungen();
    void setzeHaken() override;
    void setzeBlattFarbe(uint32_t farbe);
    // A card format (etikette false) or label stock from the catalogue for the design.
    void waehleFormat(bool etikette);
    // Mirrors the current element, a step of its own.
    void spiegleAktElement(void (*spiegle)(TQvBlatt &));
    // After a guide line was made from the menu.
    void neueHilfslinie();
    void paintLabelBlatt(QPainter &p);
    // A press on the sheet: true when the tool took it.
    bool BlattMausDruck(QMouseEvent &e);
    void baueWerkzeugpanels();
    void bauePanel(QWidget *seite1, QWidget *seite2, QWidget *seite3, QWidget *textzeile);
    void baueSchriftgruppe(QWidget *seite1, QLayout *s1);
    void baueOptionsseite(QWidget *seite3);
    void baueTextpanels(QWidget *textzeile);
    void bindeVisuFelder();
    void verbindePanel();
    // The linked fields after a change of one of them.
    void feldGeaendert(TqvEdit *feld);
    // A key for the editor (key preview); true when it was swallowed.
    bool editorTaste(QKeyEvent *e);
    void beendePolylinie() override;

    // One field of the control-state record and the controls it drives.
    struct VisuBindung
    {
        bool TMaskenEditorVisuRec::*flag = nullptr;
        QString TMaskenEditorVisuRec::*text = nullptr;
        uint8_t art = 0; // 0 enabled, 1 visible, 2 caption, 3 picture mask
        std::vector<QWidget *> ziele;
    };
    std::vector<VisuBindung> visu_;
    // Group boxes of the panel shown only while one of their controls is.
    std::vector<QWidget *> inhaltsGruppen_;
    // Panel fields the user changed since the state owner's values were shown.
    uint64_t geaendert_ = 0;
    bool schreibt_ = false;
    bool zeigeNurUngeaenderte_ = false;
    bool abbau_ = false;
    bool seitenhoeheGeplant_ = false;
    int32_t seitenhoeheRunden_ = 0;
    // The planned measuring follows a change of the shown controls only: the panel may grow.
    bool seitenhoeheNurWachsen_ = false;
    // The placeholder list row picked for the next click on the sheet, or -1.
    int32_t platzhalterZeile_ = -1;

    // Where the pointer rested when the editor came up; none once it moved.
    QPoint zeigerBeimZeigen_{-1, -1};
    uint32_t blattFarbe_ = 0;
    bool passiv_ = false;
    QRect altUntergrund_;
};

} // namespace qdlabel
