#pragma once
// What the editor's two layouts have alike: the window base (the sheet and its view, the
// rulers, the property fields both bind, the view switches of the menu, the pop-ups and the
// status line) and the controller base through which the editor's state owner talks to the
// layout in use. The layouts differ in how they build and place these; that stays theirs.
#include "ui/qvForm.h"

#include <QPointer>
#include <QtContainerFwd>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class TqvEdit;
struct ToSetupLabels;

namespace qdlabel {

class TLabelMaskenEditorCtrl;
class TLabelMaskenEditorLayoutCtrl;
class TPlatzhalterListe;
class TQvBlatt;
class TQvLineal;
struct TQvEtik;
struct TMaskenEditorDatenRec;
struct TMaskenEditorMenuRec;
struct TMaskenEditorVisuRec;

class TMaskenEditorFenster : public TqvForm
{
public:
    ~TMaskenEditorFenster() override;

    TQvBlatt &Blatt() { return *blatt_; }
    // What the main window takes: the client panel, or the sheet's area of a window of its own.
    QWidget *Hauptpanel() const { return hauptpanel_.data(); }
    // "Geändert" in the status line while the design has unsaved changes.
    void SetGeaendertVermerk(bool b);

    // ---- what each layout does its own way
    virtual void ShowVorlageHinweis() = 0;
    virtual void ZoomProzent(double prozent, int32_t x, int32_t y) = 0;
    virtual void DatenInForm(const TMaskenEditorDatenRec &rec) = 0;
    virtual void DatenAusform(TMaskenEditorDatenRec &rec) = 0;
    virtual void UpdateVisu(const TMaskenEditorVisuRec &rec) = 0;
    virtual void GetVisu(TMaskenEditorVisuRec &rec) = 0;
    virtual void UpdateMenu(const TMaskenEditorMenuRec &rec) = 0;
    // Shows the drop-down of the tool button with this tag beside it; 0 hides them all.
    virtual void ShowPanel(int32_t tag) = 0;
    // A tool button, drop-down row or menu item with this tag was clicked.
    virtual void ToolBClick(int32_t tag) = 0;

    // Opens the help at a context number: the main window's help, else the help file.
    void Hilfe(int32_t kontext);
    // After the grid options dialog: the view menu's check marks follow the controls again.
    void NachEingabeGitter() { setzeHaken(); }
    // The placeholder list takes these entries (the state owner's placeholder lines).
    virtual void SetPlatzhalterliste_items(const QStringList &eintraege);

    // The property fields both layouts show.
    TqvEdit *eText = nullptr, *eLinks = nullptr, *eOben = nullptr, *ebreite = nullptr,
            *eHoehe = nullptr, *eBreiteProz = nullptr, *eHoeheProz = nullptr, *ewinkel = nullptr,
            *eLinie = nullptr, *eSGroesse = nullptr;
    QPlainTextEdit *etextfeld = nullptr;
    QWidget *PanelText = nullptr, *paneltextfeld = nullptr;
    QWidget *panelFarbeUmriss = nullptr, *PanelFarbeVoll = nullptr;
    QCheckBox *checkTransparent = nullptr, *checkSpezial = nullptr;
    QComboBox *eStyle = nullptr, *eSchriftbox = nullptr, *eSchrifttyp = nullptr;

    // The menu with its view switches, the sheet's area and the status line.
    QMenuBar *MainMenu1 = nullptr;
    QAction *mmEigenschaftsleiste = nullptr, *mmStatuszeile = nullptr, *mmLineale = nullptr,
            *mmFadenkreuz = nullptr, *mmGitter = nullptr, *mmAnzeigen = nullptr;
    QWidget *panelUntergrund = nullptr, *BlattAnsicht = nullptr, *panelVorlageHinweis = nullptr,
            *PanelUnten = nullptr, *Statuszeile = nullptr;
    TQvLineal *LinealOben = nullptr, *LinealLinks = nullptr;
    TPlatzhalterListe *PlatzhalterListe = nullptr;
    QLabel *Labelx = nullptr, *Labely = nullptr, *lGeandert = nullptr;
    QMenu *Objektpopup = nullptr, *PlatzhPopup = nullptr, *BlattPopup = nullptr;

protected:
    // name: the window's object name.
    TMaskenEditorFenster(QWidget *owner, TLabelMaskenEditorLayoutCtrl *layout, const char *name);
    // The editor's state owner, none without a controller.
    TLabelMaskenEditorCtrl *st() const;
    // Ends a polyline or polygon being drawn.
    virtual void beendePolylinie() = 0;
    // The view menu's check marks from the controls and the outline's switches.
    virtual void setzeHaken() = 0;
    // The layout's main menu and its pop-ups (Objektpopup, PlatzhPopup, BlattPopup).
    virtual void baueMenue() = 0;
    virtual void bauePopups() = 0;
    // Builds the main menu and the pop-ups and gives them the editor's menu style (the
    // classic layout's own variant when klassisch).
    void baueMenues(bool klassisch);
    // Before another tool: the turning, the multi-selection, a polyline being drawn and a text
    // never typed end, the marks go and the drop-downs close; the select tool is current.
    void werkzeugWechsel(TLabelMaskenEditorCtrl &s);
    // The design's stock or card geometry onto the sheet; false, with the error text in
    // fehler, when its format is not in the database. True without a state owner.
    bool formatAufsBlatt(QString &fehler);
    // Zooms the sheet to p percent around sheet pixel (x, y), leaving a margin and the text
    // panel's room; p takes the zoom applied. False when none could be computed.
    bool zoomeAnsicht(double &p, int32_t x, int32_t y);
    // The cross-hair on or off; the rulers keep their visibility.
    void setzeFadenkreuz(bool an);
    // The window's place, the grid, the status line and the sheet's snapping as the editor
    // settings keep them (a status line only hidden once a window size was stored).
    void ansichtAusSetups(const ToSetupLabels &lab);
    // The menu bar's help menu; the classic layout names and spells its entries its own way.
    void baueHilfeMenue(bool klassisch);
    // The pop-up menus of an element (Objektpopup), a placeholder (PlatzhPopup) and the sheet
    // (BlattPopup); eigenschaften opens the element's properties. verknuepfen is the newer
    // layout's link command, whose menus set their groups apart and list "Duplizieren" before
    // "Löschen" for a placeholder; the classic layout has none and plain lists.
    void baueKontextmenues(const std::function<void()> &eigenschaften,
                           const std::function<void()> &verknuepfen);
    // The sheet reports its changed mark and the pointer for the rulers' cross-hair.
    void verbindeBlatt();

    TLabelMaskenEditorLayoutCtrl *layout_ = nullptr;
    std::unique_ptr<TQvBlatt> blatt_;
    QPointer<QWidget> hauptpanel_;
    bool geschlossen_ = false;
};

// The state owner's side of a layout: the window's parts it asks for, and the panel traffic.
class TLabelMaskenEditorLayoutCtrl
{
public:
    explicit TLabelMaskenEditorLayoutCtrl(TLabelMaskenEditorCtrl *ctrl) : Ctrl(ctrl) {}
    virtual ~TLabelMaskenEditorLayoutCtrl() = default;
    TLabelMaskenEditorLayoutCtrl(const TLabelMaskenEditorLayoutCtrl &) = delete;
    TLabelMaskenEditorLayoutCtrl &operator=(const TLabelMaskenEditorLayoutCtrl &) = delete;

    // The window, none before it is created.
    virtual TMaskenEditorFenster *Fenster() const = 0;
    // Calls f with the window; nothing without one.
    template <class F> void imFenster(F f) const
    {
        if (TMaskenEditorFenster *w = Fenster())
            f(*w);
    }
    bool ME_aktiv() const { return Fenster() != nullptr; }
    QMenuBar *Hauptmenue() const;
    QWidget *Hauptpanel() const;
    TQvBlatt *Blattcontainer() const;
    TQvEtik *GetLabelblatt() const;

    // ---- to the window; nothing without one
    void SetGeaendertVermerk(bool b);
    void ShowVorlageHinweis();
    void ZoomProzent(double prozent, int32_t x, int32_t y);
    // Closes any open drop-down of the tool strip.
    void ResetToolPanel();
    void NachEingabeGitter();
    virtual void DatenInForm(const TMaskenEditorDatenRec &rec);
    virtual void DatenAusForm(TMaskenEditorDatenRec &rec);
    virtual void UpdateVisu(const TMaskenEditorVisuRec &rec);
    virtual void GetVisu(TMaskenEditorVisuRec &rec);
    virtual void UpdateMenu(const TMaskenEditorMenuRec &rec);
    virtual void GetMenu(TMaskenEditorMenuRec &rec) = 0;
    virtual QWidget *MEGetAktiveControl() const = 0;
    // Another label into the open window.
    virtual void LabelNeuLaden() = 0;
    // One undo step of the design; the classic layout keeps none.
    virtual void SaveUndo() {}

    TLabelMaskenEditorCtrl *Ctrl = nullptr;
};

} // namespace qdlabel
