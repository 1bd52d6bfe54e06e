#pragma once
// The controller between the editor's state owner and its form: creates and shows the form
// (embedded in the main window or as a window of its own), its exit buttons, the changed
// mark and the card / label stock / e-mail format choice.
#include "base/Seam.h"
#include "label/designer/MaskenEditorFenster.h"
#include "label/elements/QvBlatt.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class QImage;
class QMenuBar;
class QPainter;
class QWidget;
class TdbSymbol;

class TdbProject;

namespace qdlabel {

enum enumNeuEingabe : uint8_t;
class TLabelMaskenEditorCtrl;
class TMaskenEditorqd4;
class TQvBlatt;
class TQvShape;
struct TQvEtik;
struct TMaskenEditorMenuRec;
struct TMaskenEditorVisuRec;

// The catalogue picker of card formats (etikette false) or label stocks: true, and the
// chosen key, when the user confirmed. Until a picker installs itself it says that it is
// not available and answers false.
qdbase::Seam<bool(bool etikette, QString &key)> &KatalogWahl();

// The symbol picker: true when the user chose a symbol, which is then the current record of
// db. Until a picker installs itself a list of the library's symbols is offered.
qdbase::Seam<bool(QWidget *parent, TdbSymbol &db, TdbProject *label)> &SymbolWahl();
// The file chooser of the editor (pictures, scans, element files): open or save, with a
// filter of description|pattern pairs; the chosen file, empty when cancelled.
qdbase::Seam<QString(QWidget *parent, const QString &titel, const QString &filter, bool speichern)>
    &DateiDialog();

class TLabelMaskenEditorQD4Ctrl : public TLabelMaskenEditorLayoutCtrl
{
public:
    explicit TLabelMaskenEditorQD4Ctrl(TLabelMaskenEditorCtrl *Ctrl);
    ~TLabelMaskenEditorQD4Ctrl() override;

    // Creates and shows the form; separat: as a modal window of its own (returns when it
    // closes), else laid out for embedding. A second call while the form exists does nothing.
    bool Execute(bool separat);

    TMaskenEditorFenster *Fenster() const override;
    TMaskenEditorqd4 *GetEditor() const { return Editor.get(); }

    void AktiviereNachInit();
    void LabelNeuLaden() override;
    void InitStartLayoutQD5(int32_t hoehe, int32_t breite);
    void SetGroesseEditor(int32_t left, int32_t top, int32_t width, int32_t height, bool maximized);

    // ---- the property panel and the sheet; nothing without a form
    // The menu state is the state owner's; the form shows it.
    void UpdateMenu(const TMaskenEditorMenuRec &rec) override;
    void GetMenu(TMaskenEditorMenuRec &rec) override;
    // The sheet's cursor: a drawing-tool slot of the cursor table, 0 the default one.
    void SetzeBlattCursor(int32_t slot);
    void NeuZeichnen();
    QWidget *MEGetAktiveControl() const override;
    void SaveUndo() override { Saveundo(); }
    // One undo step: the whole design as temporary copy (step number modulo 256) while the
    // labels setting asks for undo. Past 9999 the numbering wraps within the ring.
    void Saveundo();
    // Puts the current step back onto the sheet.
    void LoadUndoLabel();
    // Undo (zurueck) or redo: between the oldest step the ring still holds and the newest
    // one; nothing while undo is switched off.
    void UndoRedo(bool zurueck);
    // Forgets every step: the next one starts the history of a freshly loaded design.
    void NeueUndoHistorie();
    // The preview panel with the chosen QSO of the print list: the current step, or the live
    // sheet while undo is off.
    void Autovorschau();
    // The label's print list as lines "n)fields[key]" into liste.
    void QSOAuswahl(QStringList &liste);
    // Sizes the preview within the maximum, at the label format's proportions.
    void ResizeUndZeichne_LabelblattUndUntergrund(int32_t maxWidth, int32_t maxHeight);

    // ---- pictures, scanning, symbols and links
    // Lets the user choose a picture file; true arms the picture tool.
    bool BildEingabe();
    // Places the picture of aBildName at sheet pixel (x, y).
    void CreateImage(int32_t x, int32_t y);
    // A dropped file at a point of the sheet's widget.
    void ErstelleImage(TQvBlatt &blatt, const QString &fileName, int32_t x, int32_t y);
    void BildScan();
    // Opens a scanner source; without scanner support the user is told.
    void ErstelleImageScan();
    // One scanned picture: saved under a name the user chooses and placed at the design's
    // origin. cancel is always set, so that one scan gives one picture.
    void TwainTwainAcquire(const QImage &bitmap, bool &cancel);
    // Lets the user pick a symbol; true arms the symbol tool.
    bool SymbolEingabe();
    // Places the picked symbol at sheet pixel (x, y).
    void CreateSymbol(int32_t x, int32_t y);
    // Starts link mode for the current element.
    void Verknuepfen();
    // Completes (or with no zu removes) the link of von.
    void Verknuepfe(TQvShape *zu, TQvShape *von);

    // Aligns the members of the multi-selection: 1 left, 2 horizontal centre, 3 right, 4 top,
    // 5 vertical centre, 6 bottom. Nothing without a multi-selection.
    void Ausrichtung(int32_t wie);

    // The exit buttons.
    void FertigZurStartseite();
    void FertigZurLabelliste();
    void Abbruch();

    // ---- format choice
    QString GetKarteEtikFormatAuswahlText(const QString &karte, const QString &etikette,
                                          uint8_t eMailTyp) const;
    void GetKarteEtikFromFormatAuswahltext(const QString &text, QString &karte, QString &etikette,
                                           uint8_t &eMailTyp) const;
    void SetLabelKarteEtikEMail(const QString &karte, const QString &etikette, uint8_t eMailTyp);
    // The sheet drawing of the format group: the underlay shows exactly for a label stock; the
    // sheet panel takes the settings' background colour and, with the paint box inside it, the
    // sheet's proportions within the underlay; then the paint box repaints.
    void ZeichneEtikettenblatt(QWidget *paintBox, QWidget *sheetPanel, QWidget *underlay);
    // Draws every label position of the stock's sheet on the paint box; the colour panel gives
    // the colour between the parts of an endless sheet.
    void TabBlattBoxPaint(QPainter &p, QWidget *paintBox, QWidget *colourPanel);

    bool keinblattresize = false;
    QString aBildName;
    int32_t undonr = 0;
    // The oldest and the newest step the ring holds; 0 when it holds none.
    int32_t undoAeltester = 0, undoNeuester = 0;
    // The design as the current step holds it: an edit applied live (the text line) that no
    // step recorded yet shows as a difference.
    QByteArray undoStand;
    // The sheet's defaults of each step of the ring, and of the current step: they belong to
    // a step as the design does.
    std::array<TBlattVorgaben, 256> undoVorgaben{};
    TBlattVorgaben undoVorgabenStand;
    std::unique_ptr<TdbSymbol> dbSymbol;
    std::unique_ptr<TMaskenEditorqd4> Editor;

    // Whether the editor lies on the main window.
    bool eingebettet() const;

private:
    // The sheet shows what the current step holds.
    bool wieDerSchritt() const;
    void schliesse();
    // A picture or symbol waits for its place on the sheet: the picture cursor, no guide lines;
    // and its end, which answers the sheet.
    void platzierungStarten(enumNeuEingabe was);
    TQvBlatt &platzierungBeenden();
};

} // namespace qdlabel
