#pragma once
// Design persistence: a design is the element stream of a label's main row (lfdNummer 0) and
// its continuation rows (1, 2, ...), each holding one 60000-byte element block. The design is
// rebuilt on any container: the editor's sheet, a print-preview cell, the preview panel or a
// thumbnail. Also temporary copies (undo steps, element export), the element factory, the
// layout of linked chains, templates and the drawing of a design into a picture.
#include "base/Seam.h"
#include "projects/FelderLabelFenster.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

class TdbProject;
class TdbProjectBase;
class TdbQSO;

namespace qdlabel {

class TQvBlatt;
class TQvContainer;
class TQvLabelPanel;
class TQvShape;

// How a design was read.
enum class TLadeErgebnis : uint8_t {
    Geladen,     // every row read to its end
    Beschaedigt, // a row is damaged or missing: what could be read was loaded
};

// Shows a notice to the user (heading, text); the program's message window unless replaced.
qdbase::Seam<void(const QString &ueberschrift, const QString &text)> &LabelMeldung();
// Shows a failure to the user (heading, text) with the error symbol.
qdbase::Seam<void(const QString &ueberschrift, const QString &text)> &LabelFehler();

// Lets the user choose a template; leaves a temporary copy of it as the current row of
// vorlagen and answers true, false when nothing was chosen. Nothing is chosen until the
// template picker installs itself.
qdbase::Seam<bool(TQvContainer &owner, TdbQSO *dbQSO, TdbProject &vorlagen)> &VorlagenWahl();

class TLabelBlattFkt
{
public:
    // Writes the elements of Blatt as the design of dbLabel's current row, together with the
    // row's pending settings, in one transaction. False when the design does not fit or a
    // write failed: the stored design stays as it was and the user is told. editor: the
    // editor's sheet (its modified mark is cleared), or none. grund: where given, the cause of
    // a failure goes there in German words instead of into a message, for a caller that tells
    // a larger command once.
    bool SaveLabel(TQvContainer &Blatt, TdbProject &dbLabel, TQvBlatt *editor = nullptr,
                   QString *grund = nullptr);
    // The records SaveLabel would write for the elements of Blatt, one after the other: equal
    // designs give equal bytes.
    QByteArray EntwurfDaten(TQvContainer &Blatt);

    // Rebuilds the design of dbLabel's current row on AOwner. dbQSO may be none; druck: the
    // load is for printing (texts asked at print time are asked in a print-preview cell).
    // editor: the editor's sheet, or none. A damaged design is loaded as far as it can be
    // read, the user is told which label it is, and it is never written back by the load.
    TLadeErgebnis LoadLabel(TQvContainer &AOwner, TdbQSO *dbQSO, TdbProject &dbLabel, bool druck,
                            TQvBlatt *editor = nullptr);

    // Temporary copy Nr (0 to 255) of the design on Blatt, or with Nurmarkiert only of its
    // selection; false when the copy could not be written.
    bool SaveLabelTemp(TQvBlatt &Blatt, uint8_t Nr, bool Nurmarkiert);
    // Loads temporary copy Nr onto AOwner; Ueberschreiben replaces the owner's elements.
    // dbLabel: the real label (placeholders of the preview panel are filled from it).
    void LoadLabelTemp(TdbProject *dbLabel, uint8_t Nr, TQvContainer &AOwner, bool Ueberschreiben,
                       TdbQSO *dbQSO, TQvBlatt *editor = nullptr);

    // The element of type letter was on AOwner at pixel (x, y). With MitLaden the element
    // reads itself from LBB at AktIndex (bounded by MaxIndex); else it is a new element and
    // zusatz sets its variant. aSymbol: the symbol the element belongs to, or none. None for
    // H, I, unknown letters and elements that cannot be read.
    std::unique_ptr<TQvShape> CreateElement(char was, char zusatz, TQvContainer &AOwner, int32_t x,
                                            int32_t y, bool MitLaden, TdbProjectBase *dbLabel,
                                            TdbQSO *dbQSO, int32_t &AktIndex, TQvShape *aSymbol,
                                            const TLabelBlock *LBB, int32_t MaxIndex);

    // Every linked element stands right of its predecessor on the same bottom line.
    void AnpassungNachfolger(TQvContainer &AOwner);

    // Adds the template of dbVorlage's current row to AOwner (the editor's sheet when one is
    // given); MitBeispiel fills the placeholders with sample values.
    void LoadVorlage(TQvContainer &AOwner, bool MitBeispiel, TdbQSO *dbQSO, TdbProject &dbVorlage,
                     TQvBlatt *editor = nullptr);
    // Lets the user choose a template and adds it to the editor's sheet.
    void GetVorlage(TQvBlatt &editor, TdbQSO *dbQSO);

    // Draws the design of dbLabel with dbQSO into AImage: the panel is sized to the label's
    // format inside an underlay of the given size, the picture is centred in posrect
    // (bildRect receives its place). False, and nothing drawn, without a known format.
    bool DrawLabel(TQvLabelPanel &Labelblatt, QSize Labeluntergrund, QImage &AImage,
                   QRect &bildRect, const QRect &posrect, TdbQSO *dbQSO, TdbProject &dbLabel,
                   int32_t ppi);

    // Deletes a design with all its continuation rows; false when a row could not be deleted.
    bool LoescheLabel(TdbProject &db, const QString &Gruppe, const QString &Name);

    // Keeps the design of dbLabel's current row in memory, so that the loads of one print
    // run do not read the table for every card; VergissEntwurf drops it.
    void HalteEntwurf(TdbProject &dbLabel);
    void VergissEntwurf();

private:
    struct GehaltenerEntwurf;
    std::shared_ptr<GehaltenerEntwurf> gehalten_;

    // melden: a damaged design is reported (once until it loads soundly or is saved).
    TLadeErgebnis ladeLabel(TQvContainer &AOwner, TdbQSO *dbQSO, TdbProject &dbLabel, bool druck,
                            TQvBlatt *editor, bool melden);
};

// The one instance of the program.
TLabelBlattFkt &LabelBlattFkt();

// Installs the chain layout of the containers and the preview loader of the text question.
void startLabelBlattFkt();
void stopLabelBlattFkt();

} // namespace qdlabel
