#pragma once
// The template editor's state owner: the label being edited, its loading and saving, the
// drawing tools and zoom, the property panel's state, and the bridge between the main window
// and the editor's controller.
#include "base/Seam.h"
#include "label/designer/MaskenEditorListen.h"
#include "label/elements/MaskenEditorRec.h"
#include "base/MaskenEditorSchnittstelle.h"

#include <QString>
#include <QStringList>
#include <QtCore/qnamespace.h>
#include <memory>
#include <optional>

class QKeyEvent;
class QMenuBar;
class QWidget;
class TdbProject;

namespace qdlabel {

class TLabelMaskenEditorLayoutCtrl;
class TLabelMaskenEditorQD3Ctrl;
class TLabelMaskenEditorQD4Ctrl;
struct TLogbuchStand;
class TQvBlatt;
class TQvShape;
struct TZwischenablage;

// The editor's input mode: the drawing tool and what a click on the sheet does.
enum enumNeuEingabe : uint8_t {
    eNeuEingabeNichts,
    eNeuEingabeTextLabel,
    eNeuEingabeTextDialog,
    eNeuEingabeTextRund,
    eNeuEingabeTextFeld,
    eNeuEingabeBild,
    eNeuEingabeZoomPlus,
    eNeuEingabeZoomMinus,
    eNeuEingabeSymbol,
    eNeuEingabeFormLinie,
    eNeuEingabeFormRechteck,
    eNeuEingabeFormPolyLinie,
    eNeuEingabeFormKreis,
    eNeuEingabeFormPolygon,
    eNeuEingabeFormRundRechteck,
    eNeuEingabeFormEllipse,
    eNeuEingabeFormWelle,
    eNeuEingabeFormSpule,
    eNeuEingabeFormKKreuz,
    eNeuEingabeGruppe,
    eNeuEingabeMarkierung,
    eNeuEingabeVerknuepfung,
    eNeuEingabeEinfuegenObjekt,
};

// The text tools; the shape tools; of these the ones drawn by dragging (a polyline and a polygon
// take their points click by click).
constexpr bool istTextWerkzeug(enumNeuEingabe e)
{
    return e >= eNeuEingabeTextLabel && e <= eNeuEingabeTextFeld;
}
constexpr bool istFormWerkzeug(enumNeuEingabe e)
{
    return e >= eNeuEingabeFormLinie && e <= eNeuEingabeFormKKreuz;
}
constexpr bool ziehtForm(enumNeuEingabe e)
{
    return istFormWerkzeug(e) && e != eNeuEingabeFormPolyLinie && e != eNeuEingabeFormPolygon;
}
// Selecting rather than drawing: no tool, or the multi-selection's.
constexpr bool istAuswahl(enumNeuEingabe e)
{
    return e == eNeuEingabeNichts || e == eNeuEingabeMarkierung;
}

// The editor layout: true (this program) the newer layout, false the classic window with its
// properties dialog. Read when a controller is created.
qdbase::Seam<bool()> &NeueresEditorLayout();

// The label of a key of group (10) and name (20 characters) made current; false when none.
bool findeLabel(TdbProject &db, const QString &key);

// The zoom one step in or out from z percent: below 200 % in steps of 50, above by doubling,
// never beyond the sheet's largest zoom; out by halving down to 2 %. z itself when no step
// is left.
double NaechsterZoom(double z, bool rein);

class TLabelMaskenEditorCtrl : public TMaskenEditorSchnittstelle
{
public:
    // aOwner: the window that shows the editor; dbLabel: the label row, which must outlive
    // the editor.
    TLabelMaskenEditorCtrl(QWidget *aOwner, TdbProject *dbLabel, bool oeffneLeer,
                           bool VonLabelListe);
    ~TLabelMaskenEditorCtrl() override;

    // ---- the main window's view
    QWidget *Hauptpanel() override;
    bool ME_aktiv() const override;
    // Stores the design; mitFrage: asks first ("Ja", "Nein", "Abbrechen"), and only when it
    // changed since it was loaded or stored. False when the editor stays: the user went back,
    // or the design could not be stored (said in a message).
    bool Sichern(bool mitFrage) override;
    // The design or its format differs from what was loaded or stored last.
    bool EntwurfGeaendert();
    void ErstelleImage(const QString &datei, QPoint screenPos) override;
    void ShowVorlageHinweis() override;
    QMenuBar *Hauptmenue();

    // The outline takes the design's stock or card geometry; false when that format is not
    // in the database.
    bool setWerteAndPaintLabelBlatt(TQvBlatt &blatt);
    // Name, size line and whether a card or a label stock is set.
    void getKarteEtikCaption(QString &name, QString &groesse, bool &karte, bool &etikette);
    void getAktKarteEtikName(QString &karte, QString &etikette, uint8_t &eMailTyp) const;
    void getAktLogbuchLabelName(QString &logbuch, QString &name) const;
    QString GetEditorCaption() const;
    // Loads the design onto the editor's sheet.
    void LoadLabel();
    // Removes every design element from the sheet; the sheet's own parts stay.
    void LeereBlatt();

    // ---- label commands
    // The save command of the menu: saves with a short progress display.
    void SpeicherLabel(TQvBlatt &blatt);
    // Asks to save, lets the user pick another label and reloads the sheet from it.
    void LabelOeffnen(TQvBlatt &blatt);
    // Asks to save and creates a new label; the row goes back to the old one on cancel.
    void NeuesLabel();
    // Saves the design under another name; the label keeps its logbook settings.
    void SpeichernUnter(TQvBlatt &blatt);
    // Saves and asks the main window for the print preview.
    void DruckVorschau(TQvBlatt &blatt);
    // Lets the user bind another logbook to the label; an open placeholder list is built anew
    // from the new logbook's fields. A print list that the change empties is named first. The
    // change lives in the label row's buffer only, with a new log table and a new, empty print
    // list, until the design is saved: nothing of the stored label changes before. A cancel
    // anywhere, and the editor's cancel, put the buffer back. logName takes the log file the
    // label names afterwards. True when another logbook was bound.
    bool LogbuchAendern(TQvBlatt &blatt, QString &logName);
    // Puts back the label row's buffer of a logbook change not saved yet; the tables it built
    // go.
    void VerwirfLogbuchAenderung();
    // Puts back the card, label stock and e-mail kind of the label row's buffer as they were
    // loaded or stored last.
    void VerwirfFormatAenderung();
    // The label row's buffer is held (nothing of it is written, not even by a count of its
    // print list) while a logbook or format change waits for the save.
    void HalteOffeneAenderungen();
    // The card, label stock or e-mail kind in the row's buffer differs from what was loaded
    // or stored last.
    bool FormatGeaendert() const;
    // Every change since the last save goes: the row's buffer holds the label as stored and
    // the sheet is empty; the layout then loads the stored design and refreshes its panels.
    void Zuruecksetzen();
    // A logbook change saved with the design: the tables the label named before it go.
    void LogbuchAenderungUebernehmen();
    void InitialisiereDrucker();
    // Lets the user choose a template and adds it to the sheet.
    void VorlageEinfuegen();
    // A template when the sheet holds no shape and no picture (only while the form exists).
    void FuegeVorlageEinWennLeer();
    // Saving as template or symbol is not offered: both do nothing.
    void VorlageSpeichern(TQvBlatt &) {}
    void SymbolSpeichern(TQvBlatt &) {}
    // Shrinks the direct children of c (and of its panels and group boxes) for a small
    // screen; for the editor form the factor follows from the screen width.
    void setzeumaufklein(QWidget *c, double faktor, int32_t panelrechtsbegrenzungleft);
    void SetGeaendertVermerk(bool b);
    void FormKeyUp(QKeyEvent *e) override;

    // ---- forwarders to the editor form (nothing, or none, without a form)
    TQvBlatt *Blattcontainer() const;
    void ZoomProzent(double prozent, int32_t x, int32_t y);
    void ResetToolPanel();
    QWidget *MEGetAktiveControl() const;
    void SaveUndo();

    // ---- tools and the sheet
    void NeuEingabeStart(enumNeuEingabe e);
    // A left click at sheet pixel (x, y) with the current tool.
    void BlattMouseDown(int32_t x, int32_t y);
    void CreateShape(enumNeuEingabe was, int32_t x, int32_t y);
    // 1 zoom-in tool, 2 zoom-out tool, 3 100 %, 4 the whole page.
    void Zoom(uint8_t wie);
    // Ends the current tool (the select tool).
    void SetAktElement();
    // After a left release while selecting: a rubber band that became a group keeps the
    // multi-selection tool, else the select tool is current. False while a drawing tool is.
    bool AuswahlNachLoslassen();
    void ResetAktElement(bool TextEingabe, bool FormEingabe, bool SymbolEingabe, bool Bildeingabe,
                         bool ZoomEingabe, bool PlatzhalterEingabe);
    // The multi-selection takes the current element (a new one is started when there is
    // none); the tool becomes the multi-selection's.
    void AddMarker();
    void LoescheMarkierung();
    // Deletes the current element, else every element of the multi-selection.
    void Loeschen();
    // True when no multi-selection marker exists.
    bool MarkierungAus() const;
    // A marker over the whole sheet collects every element; none is left for fewer than two.
    void MarkiereAlles();
    void DemarkiereElemente();
    TQvShape *FindeClickElement(int32_t x, int32_t y, bool Ctrl);

    // ---- clipboard (the controller's own, not the desktop's) and copies
    void LoescheZwischenablage();
    // The current element or the marker's elements into the clipboard; MitLoeschen cuts.
    void CreateDupAktElement(bool MitLoeschen);
    void Kopieren();
    void Ausschneiden();
    // Pastes the clipboard at its own position; the clipboard keeps its entry.
    void Einfuegen();
    void Duplizieren();
    // was eNeuEingabeEinfuegenObjekt pastes the clipboard, anything else duplicates.
    void EinfuegenObjekt(enumNeuEingabe was, int32_t x, int32_t y);

    // ---- z-order, symbols, print conditions, guide lines
    void Nachhinten();
    void Nachvorne();
    void EinsNachHinten();
    void EinsNachVorne();
    // The current symbol's members become free, unlocked elements of the sheet.
    void SymbolAufloesen(TQvBlatt &blatt);
    // The print-condition dialog of the current element; was is the tab (0 to 3).
    void ZeigeOptionen(TQvBlatt &blatt, uint8_t was);
    // Writes the marked elements (else the current one) to an element file (one label
    // record) and ends the multi-selection; false when nothing was written.
    bool Auslagern(TQvBlatt &blatt);
    // Adds copies of the elements of an element file to the sheet and stores an undo step;
    // false when none were read.
    bool Einlagern(TQvBlatt &blatt);
    // Toggles the guide lines; returns the new state for the menu's check mark.
    bool HilfslinienAnzeigen(TQvBlatt &blatt);
    void ErstelleHilfslinieVertikal(TQvBlatt &blatt);
    void ErstelleHilfslinieHorizontal(TQvBlatt &blatt);
    // The grid and editor options dialog; on OK the sheet and the editor settings take its
    // values.
    void EingabeGitter();
    // Prints the sheet's elements once on the current printer, with the page geometry of the
    // print margin; the margin display is left as it was. False when no job could be begun.
    bool MaskDruck();
    void SperreAutos(bool b);
    bool Mit_AutoDSNummer() const;

    // Moves the current element, else the multi-selection, by pixels.
    void VerschiebeAktElement(int32_t dx, int32_t dy);
    // A released key of the editor; Key becomes 0 when the release ended an arrow-key move.
    void AllKeyUp(TQvBlatt &blatt, int &Key, Qt::KeyboardModifiers Shift);

    // ---- placeholders
    // Opens or closes the placeholder list; an empty list is filled from the label's fields
    // when it opens.
    void PlatzhalterEingabe(QStringList &Platzhalterliste);
    // A placeholder for the list entry at the index, at sheet pixel (x, y); none for an
    // index below 0.
    TQvShape *CreatePlatzhalter(int32_t x, int32_t y, const QStringList &Platzhalterliste,
                                int32_t Platzhalterlisteitemindex);

    // ---- property panel: whole records
    void DatenAusForm(TMaskenEditorDatenRec &aRec);
    void DatenInForm(const TMaskenEditorDatenRec &aRec);
    void InitVisu();

    // ---- property panel: single values (eigens is not used)
#define QD_DATEN_WERTE(X)                                                                          \
    X(double, eSpezial1)                                                                           \
    X(double, eSpezial2)                                                                           \
    X(double, eSpezial3)                                                                           \
    X(QString, eText)                                                                              \
    X(QString, eTextfeld)                                                                          \
    X(double, eSGroesse)                                                                           \
    X(int32_t, eDSNummer)                                                                          \
    X(QString, eFormat)                                                                            \
    X(double, eLinks)                                                                              \
    X(double, eOben)                                                                               \
    X(double, eBreite)                                                                             \
    X(double, eHoehe)                                                                              \
    X(double, eBreiteProz)                                                                         \
    X(double, eHoeheProz)                                                                          \
    X(double, eWinkel)                                                                             \
    X(double, eLinie)                                                                              \
    X(double, eMPx)                                                                                \
    X(double, eMPy)                                                                                \
    X(uint32_t, FarbeVoll)                                                                         \
    X(uint32_t, FarbeUmriss)                                                                       \
    X(bool, Transparent)                                                                           \
    X(int32_t, eStyle)                                                                             \
    X(QString, Schrift)                                                                            \
    X(bool, Spezial)                                                                               \
    X(bool, Spezial2)                                                                              \
    X(QString, Feldindex)                                                                          \
    X(int32_t, eHoriz)                                                                             \
    X(int32_t, eVertikal)
#define QD_DEKL_WERT(T, N)                                                                         \
    T get_##N##_(bool eigens = false);                                                             \
    void set_##N##_(const T &v, bool eigens = false);
    QD_DATEN_WERTE(QD_DEKL_WERT)
#undef QD_DEKL_WERT
    int32_t get_FarbeVollWidth_(bool eigens = false);
    void get_Schrifttyp_(TFontStyles &t, bool eigens = false);
    void set_Schrifttyp_(TFontStyles t, bool eigens = false);
    void get_Gradient_(uint32_t &startcolor, uint32_t &endcolor, int32_t &gradientwidth);
    // With arec only that record changes, the panel stays as it is.
    void set_Gradient_(uint32_t startcolor, uint32_t endcolor, int32_t gradientwidth,
                       TMaskenEditorDatenRec *arec = nullptr);
    double get_OrigHoehe_() const
    {
        return Panel.OrigHoehe;
    }
    double get_OrigBreite_() const
    {
        return Panel.OrigBreite;
    }
    void set_OrigHoehe_(double v)
    {
        Panel.OrigHoehe = v;
    }
    void set_OrigBreite_(double v)
    {
        Panel.OrigBreite = v;
    }

    // ---- property panel: control state, each setter refreshes the panel
#define QD_DEKL_VISU(S, F) void S(bool b);
    QD_VISU_FLAGS(QD_DEKL_VISU)
#undef QD_DEKL_VISU
#define QD_DEKL_VISU(S, F) void S(const QString &s);
    QD_VISU_TEXTE(QD_DEKL_VISU)
#undef QD_DEKL_VISU
    void set_OptionCaption_(const QString &nur, const QString &nicht, const QString &optional);
    bool Platzhalter_getVisible();
    bool Lineal_getVisible();
    bool StatusZeile_getVisible();

    // ---- menu state: one flag changes, the others stay as the form has them
#define QD_DEKL_MENU(S, F) void S(bool b);
    QD_MENU_FLAGS(QD_DEKL_MENU)
#undef QD_DEKL_MENU

    // ---- change flags and locks
#define QD_AENDERUNGEN(X)                                                                          \
    X(KarteKennzChanged)                                                                           \
    X(FuellungFarbeChanged)                                                                        \
    X(UmrissFarbeChanged)                                                                          \
    X(TransparentChanged)                                                                          \
    X(SchriftChanged)                                                                              \
    X(SchrifttypChanged)                                                                           \
    X(LinieChanged)                                                                                \
    X(LinieStyleChanged)                                                                           \
    X(SchriftGroesseChanged)                                                                       \
    X(ChangeGesperrt)                                                                              \
    X(TextChangeGesperrt)
#define QD_DEKL_FLAG(N)                                                                            \
    void Set##N(bool b)                                                                            \
    {                                                                                              \
        Panel.Changed.N = b;                                                                       \
    }                                                                                              \
    bool N() const                                                                                 \
    {                                                                                              \
        return Panel.Changed.N;                                                                    \
    }
    QD_AENDERUNGEN(QD_DEKL_FLAG)
#undef QD_DEKL_FLAG
    void SetObjekt(TQvShape *tc)
    {
        Panel.Objekt = tc;
    }
    TQvShape *GetObjekt() const
    {
        return Panel.Objekt;
    }
    // Sets the refresh lock and returns its previous value; unlocking refreshes at once.
    bool SperreUpdateVisu(bool b);
    TMaskenEditorVisuRec &VisuRec()
    {
        return Panel.Visu;
    }

    // ---- values between panel and element
    void AktElementInEigenschaften();
    // The form shows the panel state as the marked element or the sheet filled it.
    void PanelZeigen();
    void EigenschaftenAnAktElementZuweisen();
    // Live update of the current text while its text is typed.
    void eTextChange(TQvBlatt &Blatt);
    // The first element-specific check box was clicked (anaus: its new state).
    void CheckSpezial(TQvBlatt &blatt, bool anaus);

    QWidget *aOwner = nullptr;
    QWidget *vonForm = nullptr;
    TdbProject *dbLabel = nullptr;
    bool oeffneLeer = false;
    bool VonLabelListe = false;
    bool LabelGeladen = false;
    // The design and its format as loaded or stored last.
    QByteArray gesicherterStand_;
    // The format as loaded or stored last.
    struct TFormat
    {
        QString karte, etikette;
        uint8_t eMailTyp = 0;
    };
    std::optional<TFormat> gesichertesFormat_;
    // The last leave question was answered "Nein": the design on the sheet is no longer the
    // user's.
    bool verworfen_ = false;
    // After a leave question answered "Nein" and no other label opened: the stored label on
    // the sheet and in the panels.
    void zeigeGespeichertWennVerworfen();
    // The label row as stored, and the tables of the pending logbook change, from the first
    // logbook change since the last save.
    std::shared_ptr<TLogbuchStand> logbuchVorher_, logbuchNeu_;
    // After a save under another name that failed: the key of the label saved from followed by
    // the key the user typed, offered again on the next try.
    QString speichernUnterVersuch_;
    std::unique_ptr<TLabelMaskenEditorQD4Ctrl> QD4Ctrl;
    // The classic layout's adaptor; only while the newer layout is switched off.
    std::unique_ptr<TLabelMaskenEditorQD3Ctrl> QD3Ctrl;

    // The panel as the elements and the sheet fill it: values, control state, menu state,
    // change flags and the element it shows. The form takes the view switches from it.
    EditorPanelState Panel;
    bool UpdateVisuGesperrt = false;
    enumNeuEingabe NeuEingabe = eNeuEingabeNichts;
    // The sheet's drawing-tool cursor: a slot 1 to 15 of the cursor table, 0 the default.
    int32_t BlattCursor = 0;
    std::unique_ptr<TZwischenablage> Zwischenablage;

private:
    void UpdateVisu();
    void GetVisu(TMaskenEditorVisuRec &rec);
    void GetMenu(TMaskenEditorMenuRec &rec);
    void UpdateMenu(const TMaskenEditorMenuRec &rec);
    void ZoomSchritt(int32_t x, int32_t y, enumNeuEingabe was);
    // Text and font of the current text element into the panel record.
    void textInsPanel(TQvShape *akt);
    // One step of the stacking order on the sheet, stored for undo.
    void ordne(void (TQvBlatt::*schritt)());
    // The controller of the layout in use.
    TLabelMaskenEditorLayoutCtrl &Layout() const;
};

} // namespace qdlabel
