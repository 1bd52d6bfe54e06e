// The editor's undo steps (the whole design per step, in a ring of 256 temporary tables) and
// the automatic preview with one QSO of the label's print list.
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/AutoVorschau.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelPanel.h"
#include "label/formats/LabelVorschau.h"
#include "qso/dbQSO.h"
#include "projects/dbProjectTabelle.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>

namespace qdlabel {

namespace {

constexpr int32_t kUndoRing = 256;
constexpr int32_t kUndoMax = 9999;
constexpr int kVorschauTextLaenge = 27;

// The start of a print-list line for the preview's caption; a longer line ends in "…" within
// the same length, so that a cut value shows as cut.
QString vorschauText(const QString &zeile)
{
    if (zeile.size() <= kVorschauTextLaenge)
        return zeile;
    return zeile.left(kVorschauTextLaenge - 1) + QChar(0x2026);
}

bool mitUndo()
{
    return oSetups && oSetups->getLabels()->MitUndo;
}

uint8_t undoTabelle(int32_t nr)
{
    return uint8_t(nr % kUndoRing);
}

} // namespace

// The key of a print-list line: between the first "[" and the next "]".
QString VorschauSchluessel(const QString &zeile)
{
    const qsizetype a = zeile.indexOf(QLatin1Char('['));
    if (a < 0)
        return QString();
    const qsizetype e = zeile.indexOf(QLatin1Char(']'), a + 1);
    return e < 0 ? QString() : zeile.mid(a + 1, e - a - 1);
}

void TLabelMaskenEditorQD4Ctrl::NeueUndoHistorie()
{
    undoAeltester = 0;
    undoNeuester = 0;
}

bool TLabelMaskenEditorQD4Ctrl::wieDerSchritt() const
{
    // The design and the sheet's defaults as the current step holds them.
    return LabelBlattFkt().EntwurfDaten(Editor->Blatt()) == undoStand &&
           Editor->Blatt().Vorgaben() == undoVorgabenStand;
}

void TLabelMaskenEditorQD4Ctrl::Saveundo()
{
    // Applying what changed nothing (Enter again, leaving a field) is no step of its own:
    // one undo always takes back one change.
    if (Editor && mitUndo() && undoAeltester > 0 && undonr >= undoAeltester &&
        undonr <= undoNeuester && wieDerSchritt()) {
        Autovorschau();
        return;
    }
    ++undonr;
    if (Editor && mitUndo()) {
        // A step continues the kept history only from a step of it; otherwise it starts one.
        const bool fortsetzen =
            undoAeltester > 0 && undonr - 1 >= undoAeltester && undonr - 1 <= undoNeuester;
        if (LabelBlattFkt().SaveLabelTemp(Editor->Blatt(), undoTabelle(undonr), false)) {
            undoStand = LabelBlattFkt().EntwurfDaten(Editor->Blatt());
            undoVorgabenStand = Editor->Blatt().Vorgaben();
            undoVorgaben[undoTabelle(undonr)] = undoVorgabenStand;
            if (!fortsetzen)
                undoAeltester = undonr;
            undoNeuester = undonr;
            // The ring holds the last 256 steps: older tables now hold newer steps.
            undoAeltester = std::max(undoAeltester, undonr - (kUndoRing - 1));
        } else {
            NeueUndoHistorie();
        }
    } else {
        // Unrecorded edits: the stored steps no longer lead to the sheet.
        NeueUndoHistorie();
    }
    if (undonr > kUndoMax) {
        // The numbering starts again low, on the same tables of the ring.
        const int32_t tiefster = undoAeltester > 0 ? undoAeltester : undonr;
        const int32_t versatz = ((tiefster - 1) / kUndoRing) * kUndoRing;
        undonr -= versatz;
        if (undoAeltester > 0) {
            undoAeltester -= versatz;
            undoNeuester -= versatz;
        }
    }
    Autovorschau();
}

void TLabelMaskenEditorQD4Ctrl::LoadUndoLabel()
{
    if (!Editor || !Ctrl)
        return;
    TQvBlatt &blatt = Editor->Blatt();
    // The elements go: nothing may keep pointing at them.
    Ctrl->SetObjekt(nullptr);
    blatt.alVerknuepfung = nullptr;
    LabelBlattFkt().LoadLabelTemp(Ctrl->dbLabel, undoTabelle(undonr), blatt, true, nullptr, &blatt);
    undoStand = LabelBlattFkt().EntwurfDaten(blatt);
    blatt.SetVorgaben(undoVorgaben[undoTabelle(undonr)]);
    undoVorgabenStand = blatt.Vorgaben();
    Ctrl->AktElementInEigenschaften();
    // Loading clears the changed mark; the design may still differ from what is stored.
    Ctrl->SetGeaendertVermerk(Ctrl->EntwurfGeaendert());
}

void TLabelMaskenEditorQD4Ctrl::UndoRedo(bool zurueck)
{
    if (!Editor || !mitUndo())
        return;
    // An edit no step holds yet (text typed into the text line) becomes a step first: undo
    // then goes back to before it, and redo brings it back.
    if (undoAeltester > 0 && !wieDerSchritt())
        Saveundo();
    const int32_t ziel = undonr + (zurueck ? -1 : 1);
    if (undoAeltester <= 0 || ziel < undoAeltester || ziel > undoNeuester)
        return;
    Editor->Blatt().BeendeDrehung();
    Ctrl->LoescheMarkierung();
    undonr = ziel;
    LoadUndoLabel();
    Autovorschau();
    NeuZeichnen();
}

void TLabelMaskenEditorQD4Ctrl::Autovorschau()
{
    if (!Editor || !Editor->LabelUntergrundAutovorschau ||
        Editor->LabelUntergrundAutovorschau->isHidden() || !Ctrl || !Ctrl->dbLabel)
        return;
    Editor->lautovorschau->setText(Sprachtext(QStringLiteral("kein QSO in der Auswahlliste")));
    Editor->PlatziereVorschauText();
    const QString zeile = Editor->comboqso->currentText();
    const QString key = VorschauSchluessel(zeile);
    if (key.isEmpty())
        return;
    TdbQSO qso(Ctrl->dbLabel, eLbQSO, eDBFlushNein, eTreiberSQLite, false);
    if (!qso.getDB() || !qso.FindWithHauptKeyStr(key))
        return;
    // Without undo no step follows the sheet: the preview takes the sheet as it is.
    if (!mitUndo())
        LabelBlattFkt().SaveLabelTemp(Editor->Blatt(), undoTabelle(undonr), false);
    LabelBlattFkt().LoadLabelTemp(Ctrl->dbLabel, undoTabelle(undonr),
                                  Editor->LabelblattVorschau->Panel(), true, &qso, nullptr);
    Editor->LabelblattVorschau->update();
    Editor->lautovorschau->setText(Sprachtext(QStringLiteral("Vorschau-QSO")) +
                                   QStringLiteral(": ") + vorschauText(zeile));
    Editor->PlatziereVorschauText();
}

void TLabelMaskenEditorQD4Ctrl::ResizeUndZeichne_LabelblattUndUntergrund(int32_t maxWidth,
                                                                         int32_t maxHeight)
{
    if (!Editor || !Ctrl || !Ctrl->dbLabel || maxWidth <= 0 || maxHeight <= 0)
        return;
    TdbProject *l = Ctrl->dbLabel;
    TVorschauGroesse g;
    if (!ResizeUndZeichne_LabelvorschaupanelUndUntergrund(
            l, l->_Etikette().left(255), l->_Karte().left(255), l->EMailTyp(), 0, 0, maxWidth,
            maxHeight, std::max(1, Editor->logicalDpiX()), QSize(maxWidth, maxHeight), g))
        return;
    TAutoVorschau *v = Editor->LabelblattVorschau;
    v->Panel().dpix = g.dpix;
    v->setGeometry(0, 0, std::max(1, g.panel.width()), std::max(1, g.panel.height()));
}

} // namespace qdlabel
