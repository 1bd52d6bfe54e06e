#pragma once
// The editor's classic layout: a modal window with a tool bar, fly-out tool panels, the sheet,
// a one-line property bar and a status line, and the adaptor through which the editor's
// state owner talks to it. Values beyond the bar go through the properties dialog, which
// takes the panel traffic while it is open.
#include "label/designer/MaskenEditorFenster.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QMimeData;
class QPushButton;
class QToolButton;
class TqvEdit;

namespace qdlabel {
namespace designer {
struct StilFelder;
}

class TLabelMaskenEditorCtrl;
class TLabelMaskenEditorQD3Ctrl;
class TLabelMaskenEigenschaftenCtrl;
class TQvBlatt;
class TQvLineal;
class TPlatzhalterListe;
struct TQvEtik;
struct TMaskenEditorDatenRec;
struct TMaskenEditorMenuRec;
struct TMaskenEditorVisuRec;

class TMaskenEditor : public TMaskenEditorFenster
{
public:
    // Builds the window; Maskeditorinitok stays unset, with the error text in fehler, when
    // the design's stock or card is not in the database.
    TMaskenEditor(QWidget *aowner, TLabelMaskenEditorQD3Ctrl *Ctrl, QString &fehler);
    ~TMaskenEditor() override;

    void DatenInForm(const TMaskenEditorDatenRec &rec) override;
    void DatenAusform(TMaskenEditorDatenRec &rec) override;
    void UpdateVisu(const TMaskenEditorVisuRec &rec) override;
    void GetVisu(TMaskenEditorVisuRec &rec) override;
    void UpdateMenu(const TMaskenEditorMenuRec &rec) override;
    void GetMenu(TMaskenEditorMenuRec &rec);
    void ShowVorlageHinweis() override;
    void DeaktiviereActiveControl();
    // Another label into the open window; false (with the error shown) when its format is
    // not in the database.
    bool LabelNeuLaden();
    // Shows the fly-out of a tool button's tag (610, 620, 670); 0 hides them all.
    void ShowPanel(int32_t was) override;
    void ZoomProzent(double prozent, int32_t x, int32_t y) override;

    // ---- commands
    void ToolBClick(int32_t tag) override;
    void btnZuweisenClick();
    void btnFarbeClick(bool voll);
    void CheckUebernahme();
    // "Alle Objekte löschen?": on yes the sheet goes back to the stored design.
    void mmZuruecksetzenClick();
    // Starts turning the current element with the rotation grip.
    void btnWinkelClick();
    // A bar control takes the focus: drawing and turning end, the select tool is back.
    void eLinksEnter();
    // The bar's right end by the window width (font controls from 700, checkSpezial from 800).
    void FormResize();
    // A key going down while no control has the focus; true when it was consumed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers m);
    // A typed character (backspace 8, Enter 13, Esc 27) for the current text on the sheet;
    // true when it was consumed.
    bool FormKeyPress(QChar c);

    bool Maskeditorinitok = false;
    TLabelMaskenEditorQD3Ctrl *Ctrl = nullptr;

    // Values the bar has no control for.
    int32_t internDSNummer = 0;
    QString internFormat;
    int32_t internHoriz = 0, internVertikal = 0;
    long double internSpezial1 = 0, internSpezial2 = 0, internSpezial3 = 0;

    QWidget *ToolsUntergrund = nullptr, *MaskenTools = nullptr, *TextPanel = nullptr,
            *FormPanel = nullptr, *ZoomPanel = nullptr, *Eigenschaftsleiste = nullptr;
    QLabel *lSGroesse = nullptr, *LabelZoom = nullptr;
    QPushButton *btnFarbeUmriss = nullptr, *btnFarbeVoll = nullptr, *btnWinkel = nullptr,
                *btnZuweisen = nullptr, *btnWeitere = nullptr, *btnOptionen = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void baue();
    void baueWerkzeuge(QHBoxLayout *mitte);
    void baueBlattflaeche(QHBoxLayout *mitte);
    void baueStatuszeile(QWidget *unten);
    void baueLeiste(QWidget *leiste);
    void baueMenue() override;
    void bauePopups() override;
    bool FormCreate(QString &fehler);
    void leseEinstellungen();
    void schreibeEinstellungen();
    void setzeHaken() override;
    void zentriere();
    designer::StilFelder stilFelder() const;
    void beendePolylinie() override;
    // A placeholder list entry dropped at sheet pixel (x, y).
    bool platzhalterAbgelegt(const QMimeData *daten, int32_t x, int32_t y);
};

class TLabelMaskenEditorQD3Ctrl : public TLabelMaskenEditorLayoutCtrl
{
public:
    explicit TLabelMaskenEditorQD3Ctrl(TLabelMaskenEditorCtrl *Ctrl);
    ~TLabelMaskenEditorQD3Ctrl() override;

    // Creates the window (once), loads the design and shows it modally; false when the
    // window could not be initialised.
    bool Execute();

    TMaskenEditorFenster *Fenster() const override;
    TMaskenEditor *GetEditor() const { return Editor.get(); }

    // Panel traffic: to the properties dialog while it is open, else to the window.
    void DatenInForm(const TMaskenEditorDatenRec &aRec) override;
    void DatenAusForm(TMaskenEditorDatenRec &aRec) override;
    void UpdateVisu(const TMaskenEditorVisuRec &aRec) override;
    void GetVisu(TMaskenEditorVisuRec &aRec) override;
    void GetMenu(TMaskenEditorMenuRec &aRec) override;

    void LabelNeuLaden() override;
    void DeaktiviereActiveControl();
    QWidget *MEGetAktiveControl() const override;
    bool HilfslinienAnzeigen();
    // Opens the properties dialog on page tabnr (2 "&Erweitert"); the bar shows the current
    // element again afterwards.
    void StartEigenschaften(uint8_t tabnr);
    void EditorBeenden() {}
    void Druckereinrichtung();
    // Moves the current element, else the marked group.
    void VerschiebeAktElement(int32_t dx, int32_t dy);

    QWidget *aowner = nullptr;
    TLabelMaskenEigenschaftenCtrl *LabelMaskenEigenschaftenCtrl = nullptr;
    std::unique_ptr<TMaskenEditor> Editor;
    QWidget *vonForm = nullptr;
};

} // namespace qdlabel
