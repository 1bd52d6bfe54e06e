// The classic editor window: its set-up, settings and commands, and the adaptor the editor's
// state owner talks to it through.
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "ui/qvBitBtn.h"

#include "base/EingabenMerker.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/LabelFarbverlaufEing.h"
#include "label/designer/LabelMaskenEigenschaften.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/QvEtik.h"
#include "label/designer/PlatzhalterListe.h"
#include "label/designer/QvLineal.h"
#include "label/elements/QvBlatt.h"
#include "label/designer/QvBlattAnsicht.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRotLab.h"
#include "label/formats/LabelBlattFkt.h"
#include "platform/windowmessages.h"
#include "label/druck/PrintSS.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "ui/qvEdit.h"

#include "ui/qvMenu.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace qdlabel {

using designer::farbe;
using designer::farbeVon;
using designer::setzeFarbe;
using designer::zahlWert;

// ---------------------------------------------------------------- window

TMaskenEditor::TMaskenEditor(QWidget *aowner, TLabelMaskenEditorQD3Ctrl *ctrl, QString &fehler)
    : TMaskenEditorFenster(aowner, ctrl, "MaskenEditor"), Ctrl(ctrl)
{
    // A provisional title; FormCreate replaces it once the sheet has its format.
    setWindowTitle(QStringLiteral("MaskenEditor"));
    resize(900, 640);
    // Has to run before FormCreate, which fills and reads the controls.
    baue();
    hauptpanel_ = panelUntergrund;
    // Stays unset when FormCreate fails. Execute then discards the window and shows the error
    // text, and neither closeEvent nor the destructor stores settings from a half-built window.
    if (FormCreate(fehler))
        Maskeditorinitok = true;
}

TMaskenEditor::~TMaskenEditor()
{
    // Covers a window destroyed without having been closed. After a normal close, closeEvent has
    // already stored the settings and set geschlossen_.
    if (Maskeditorinitok && !geschlossen_)
        schreibeEinstellungen();
    if (TLabelMaskenEditorCtrl *s = st()) {
        s->LoescheZwischenablage();
        s->LoescheMarkierung();
    }
    // The view goes before the sheet it shows.
    delete BlattAnsicht;
}

// Starts turning the current element on the sheet. Without an element, or while a rotation is
// already running, the click does nothing.
void TMaskenEditor::btnWinkelClick()
{
    TLabelMaskenEditorCtrl *s = st();
    TQvShape *akt = blatt_->Aktelement();
    if (!s || !akt || blatt_->Drehung())
        return;
    blatt_->CursorHilfslinien(false);
    // The open polyline is ended first, while the input mode is still set; after that the mode is
    // cleared, so that drawing and turning do not overlap.
    beendePolylinie();
    s->NeuEingabe = eNeuEingabeNichts;
    blatt_->StarteDrehung(akt);
    BlattAnsicht->update();
}

// Entering the position field leaves whatever was going on: polyline, drawing tool, rotation and
// the pop-up tool panel. It switches the cursor guide lines on, which btnWinkelClick switches off.
void TMaskenEditor::eLinksEnter()
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s)
        return;
    beendePolylinie();
    s->NeuEingabe = eNeuEingabeNichts;
    blatt_->BeendeDrehung();
    ShowPanel(0);
    blatt_->CursorHilfslinien(true);
    BlattAnsicht->update();
}

// Sets up the sheet in a fixed order: paint hook and defaults, then format, centring, fonts,
// stored settings and menu ticks. It returns false with the text in fehler when the format cannot
// be applied, and the later steps are then left out.
bool TMaskenEditor::FormCreate(QString &fehler)
{
    qdprogramm::trace(QStringLiteral("TMaskenEditor.FormCreate in"));
    TLabelMaskenEditorCtrl *s = st();
    blatt_->dbLabel = s ? s->dbLabel : nullptr;
    // The hook reads dbLabel at each paint, so a label set later is used without installing the
    // hook again. It captures this, so the sheet must not paint once the window is gone.
    blatt_->PaintLabelBlatt = [this](QPainter &p) {
        ZeichneLabelBlatt(p, *blatt_, blatt_->dbLabel, farbe(designer::kBlattFarbe),
                          QColor(Qt::white), 1);
    };
    verbindeBlatt();
    TQvEtik &o = blatt_->LabelBlatt;
    // Defaults come before leseEinstellungen. The crosshair has to start as false, because the
    // ruler code there just switches it on.
    o.Gitterabstand = 10;
    o.FGitter = false;
    o.FFadenkreuz = false;
    if (!formatAufsBlatt(fehler))
        return false;
    zentriere();
    lGeandert->clear();
    setWindowTitle(s ? s->GetEditorCaption() : QStringLiteral("MaskenEditor"));
    QStringList fonts;
    qdprint::oPrintSS().getFontsTS(&fonts);
    // Duplicates are compared with case, the sort ignores case: "Arial" and "arial" would both
    // stay in the list, next to each other.
    fonts.removeDuplicates();
    fonts.sort(Qt::CaseInsensitive);
    eSchriftbox->addItems(fonts);
    leseEinstellungen();
    // Comes after the settings are read, since the ticks copy the state those settings produce.
    setzeHaken();
    btnFarbeUmriss->setFocus();
    qdprogramm::trace(QStringLiteral("TMaskenEditor.FormCreate out"));
    return true;
}

// Fits the underlay to the client area, centres the label sheet on it and adapts the elements to
// the zoom. It needs a format on the sheet, so FormCreate and LabelNeuLaden call it after
// formatAufsBlatt.
void TMaskenEditor::zentriere()
{
    TQvPuli &u = blatt_->Blattuntergrund;
    u.Left = u.Top = 0;
    // A negative client size becomes 0, so the underlay cannot get a negative extent.
    u.Width = std::max(blatt_->ClientWidth, 0);
    u.Height = std::max(blatt_->ClientHeight, 0);
    ZentriereLabelBlatt(*blatt_);
    SetTopmm(*blatt_);
    SetLeftmm(*blatt_);
    AnpassungBlattElementeNachZoom(*blatt_);
    LabelZoom->setText(QString::number(std::lround(blatt_->aktzoomprozent)));
}

// Takes the stored view settings over into the window. Without a settings object the defaults from
// FormCreate stay.
void TMaskenEditor::leseEinstellungen()
{
    if (!oSetups)
        return;
    const ToSetupLabels lab = *oSetups->getLabels();
    ansichtAusSetups(lab);
    // The window is not yet its controller's: the rulers are switched here, not through it.
    if (lab.meLineal && lab.meFadenkreuz)
        blatt_->LabelBlatt.FFadenkreuz = true;
    // The crosshair flag was decided just above, because SetVis takes it along with the
    // visibility. A stored crosshair counts here just in combination with the rulers.
    if (lab.meLineal)
        for (TQvLineal *l : {LinealOben, LinealLinks})
            l->SetVis(true, blatt_->LabelBlatt.FFadenkreuz);
    Ctrl->HilfslinienAnzeigen();
    // The lower panel is hidden when it was stored as off and a height above 0 was stored as well.
    // With meHeight at 0 it stays shown, whatever meEFenster says.
    if (!lab.meEFenster && lab.meHeight > 0)
        PanelUnten->hide();
}

// Reads the whole settings record, changes the editor's part and writes it back, so the other
// label settings survive.
void TMaskenEditor::schreibeEinstellungen()
{
    if (!oSetups)
        return;
    ToSetupLabels lab = *oSetups->getLabels();
    designer::editorInSetups(lab, *this, *blatt_);
    oSetups->setLabels(lab);
}

// Derives the menu ticks from the widgets and the sheet themselves. isHidden gives the right
// answer even before the window is first shown.
void TMaskenEditor::setzeHaken()
{
    mmEigenschaftsleiste->setChecked(!PanelUnten->isHidden());
    mmStatuszeile->setChecked(!Statuszeile->isHidden());
    mmLineale->setChecked(!LinealOben->isHidden());
    mmFadenkreuz->setChecked(blatt_->LabelBlatt.FFadenkreuz);
    mmGitter->setChecked(blatt_->LabelBlatt.FGitter);
    mmAnzeigen->setChecked(blatt_->Hilfslinien);
}

// Asks the state owner to save before closing. When Sichern returns false the event is ignored and
// the window stays open with its content.
void TMaskenEditor::closeEvent(QCloseEvent *e)
{
    if (TLabelMaskenEditorCtrl *s = st(); s && !s->Sichern(true)) {
        // back to the editor, with the change
        e->ignore();
        return;
    }
    // Settings are stored once, and geschlossen_ keeps the destructor from writing them a second
    // time.
    if (!geschlossen_ && Maskeditorinitok) {
        schreibeEinstellungen();
        geschlossen_ = true;
    }
    TqvForm::closeEvent(e);
}

// Shows the pop-up panel that belongs to a tool button and hides the others; 0 hides them all. The
// link is the Tag property: a panel tagged 222450 gives 222 when divided by 1000 and 450 as the
// remainder, so it opens for was = 450.
void TMaskenEditor::ShowPanel(int32_t was)
{
    for (QWidget *p : {TextPanel, FormPanel, ZoomPanel}) {
        const int32_t t = p->property("Tag").toInt();
        const bool an = was != 0 && t / 1000 == 222 && was == t % 1000;
        p->setVisible(an);
        if (an) {
            // Beside its button, right of the tool strip, as large as its buttons need.
            QPoint ort(0, 0);
            // Just the height of the button is used later; the left edge comes from the tool
            // strip. If no button has the tag, the panel lands at the top of the window.
            for (auto *b : MaskenTools->findChildren<QToolButton *>())
                if (b->property("Tag").toInt() == was)
                    ort = b->mapTo(this, QPoint(0, 0));
            const int32_t rechts = MaskenTools->mapTo(this, QPoint(MaskenTools->width(), 0)).x();
            p->adjustSize();
            p->resize(p->sizeHint());
            p->move(rechts + 4, ort.y());
            p->raise();
        }
    }
}

void TMaskenEditor::beendePolylinie()
{
    if (TLabelMaskenEditorCtrl *s = st())
        designer::beendePolylinie(*s, *blatt_);
}

// Dispatches a tool button by its tag. The running tool is left first in every case; then drawing
// tools start and return, the listed tags run their command, and the rest is tried as a zoom step.
void TMaskenEditor::ToolBClick(int32_t tag)
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s)
        return;
    werkzeugWechsel(*s);
    const enumNeuEingabe w = designer::werkzeugVonTag(tag);
    if (w != eNeuEingabeNichts) {
        s->NeuEingabeStart(w);
        return;
    }
    switch (tag) {
    case 605:
        s->ResetAktElement(true, true, true, true, true, true);
        s->SetAktElement();
        break;
    case 641:
    case 661:
    // 641 starts a symbol, 661 and 662 both start a picture.
    case 662:
        // Symbols and pictures come through the state owner's own choosers.
        s->NeuEingabeStart(tag == 641 ? eNeuEingabeSymbol : eNeuEingabeBild);
        break;
    case 681: {
        QStringList l;
        s->PlatzhalterEingabe(l);
        PlatzhalterListe->setzeEintraege(l);
        break;
    }
    case 693:
        s->EingabeGitter();
        break;
    case 694:
        // Printing follows just when the printer dialog returns true. The current element is reset
        // first.
        if (qdprint::oPrintSS().DoPrintSetupDialog()) {
            s->ResetAktElement(true, true, true, true, true, true);
            s->MaskDruck();
        }
        break;
    case 726:
        s->ResetAktElement(true, true, true, true, true, true);
        s->SetAktElement();
        s->MarkiereAlles();
        break;
    default:
        // A result of 0 means the tag is no zoom step, so an unknown tag ends here with nothing
        // but the repaint.
        if (const uint8_t z = designer::zoomVonTag(tag))
            s->Zoom(z);
        break;
    }
    BlattAnsicht->update();
}

// Decides whether the entered size may be applied. A height or width of 0 is accepted for the
// three line kinds alone: 0 by 50 passes for a TQvLinie but not for a label. Without a current
// object the casts give null, so a zero size is refused.
void TMaskenEditor::CheckUebernahme()
{
    bool an = true;
    if (zahlWert(eHoehe) == 0 || zahlWert(ebreite) == 0) {
        TQvShape *o = st() ? st()->GetObjekt() : nullptr;
        an = dynamic_cast<TQvLinie *>(o) || dynamic_cast<TQvPolyLinie *>(o) ||
             dynamic_cast<TQvHilfsLinie *>(o);
    }
    btnZuweisen->setEnabled(an);
    // Exactly one of the two buttons is the default, so Enter applies valid input and otherwise
    // goes to btnWeitere.
    btnZuweisen->setDefault(an);
    btnWeitere->setDefault(!an);
}

// Writes the bar's values to the current element and marks the label as changed. The button is
// disabled afterwards, since there is nothing new to apply.
void TMaskenEditor::btnZuweisenClick()
{
    if (TLabelMaskenEditorCtrl *s = st()) {
        s->EigenschaftenAnAktElementZuweisen();
        s->SetGeaendertVermerk(true);
    }
    btnZuweisen->setEnabled(false);
    BlattAnsicht->update();
}

void TMaskenEditor::btnFarbeClick(bool voll)
{
    designer::waehleSwatchFarbe(this, voll ? PanelFarbeVoll : panelFarbeUmriss, voll,
                                checkTransparent, st());
    btnZuweisen->setEnabled(true);
}

// Asks first, then goes back to the state stored last. Declining leaves sheet and rotation
// untouched.
void TMaskenEditor::mmZuruecksetzenClick()
{
    if (!oMessages().qvJaNeinFrage(QString(), Sprachtext(QStringLiteral("Sicherheitsabfrage")),
                                   Sprachtext(QStringLiteral("Alle Objekte löschen?")), false))
        return;
    // Ended while the turned element still exists, because LabelNeuLaden empties the sheet.
    blatt_->BeendeDrehung();
    // the state stored last has the logbook and the format stored last
    if (TLabelMaskenEditorCtrl *s = st()) {
        // Must come before LabelNeuLaden, which sets the format and loads the elements afresh.
        s->Zuruecksetzen();
        LabelNeuLaden();
    }
    BlattAnsicht->update();
}

// Takes the focus out of the input fields and hands Enter back to btnWeitere. The buttons are set
// after clearFocus, so a handler that runs on the loss of focus cannot leave btnZuweisen enabled.
void TMaskenEditor::DeaktiviereActiveControl()
{
    if (QWidget *f = focusWidget())
        f->clearFocus();
    btnZuweisen->setEnabled(false);
    btnZuweisen->setDefault(false);
    btnWeitere->setDefault(true);
}

void TMaskenEditor::ShowVorlageHinweis()
{
    // 360 pixels at 96 dpi, scaled to the screen: 144 dpi gives 360 * 144 / 96 = 540. Multiplying
    // first keeps the integer division from cutting the factor down to 1.
    panelVorlageHinweis->setFixedWidth(360 * std::max(1, logicalDpiX()) / 96);
    designer::zeigeVorlageHinweis(panelVorlageHinweis, 10, 10);
}

// Rebuilds the sheet in place: clear, set the format, centre, then load the elements. If the
// format fails, the error is shown, the result is false and the sheet stays empty.
bool TMaskenEditor::LabelNeuLaden()
{
    TLabelMaskenEditorCtrl *s = st();
    if (!s)
        return false;
    // The marking goes first, so that it does not refer to elements LeereBlatt has removed.
    s->LoescheMarkierung();
    s->LeereBlatt();
    PlatzhalterListe->setzeEintraege({});
    PlatzhalterListe->hide();
    if (QString fehler; !formatAufsBlatt(fehler)) {
        oMessages().qvFehler(fehler);
        return false;
    }
    // Set before zentriere, which adapts the elements to this value and shows it in LabelZoom.
    blatt_->aktzoomprozent = 100;
    zentriere();
    setWindowTitle(s->GetEditorCaption());
    s->LoadLabel();
    return true;
}

// Zooms around the given point. If zoomeAnsicht refuses the step, rulers and zoom label stay as
// they are.
void TMaskenEditor::ZoomProzent(double p, int32_t x, int32_t y)
{
    if (!zoomeAnsicht(p, x, y))
        return;
    for (TQvLineal *l : {LinealOben, LinealLinks}) {
        l->Reset();
        l->update();
    }
    // No decimals and German grouping, so 1250 is shown as 1.250.
    LabelZoom->setText(QLocale(QLocale::German).toString(p, 'f', 0));
    BlattAnsicht->update();
}

// ---------------------------------------------------------------- adaptor

TLabelMaskenEditorQD3Ctrl::TLabelMaskenEditorQD3Ctrl(TLabelMaskenEditorCtrl *ctrl)
    : TLabelMaskenEditorLayoutCtrl(ctrl), aowner(ctrl ? ctrl->aOwner : nullptr),
      vonForm(ctrl ? ctrl->vonForm : nullptr)
{
}

TLabelMaskenEditorQD3Ctrl::~TLabelMaskenEditorQD3Ctrl() = default;

// Creates the window on the first call and keeps it for later ones. It then sets up visibility,
// position and panel, loads the label and shows the window. False means the window could not be
// built; how the user left the editor is not reported.
bool TLabelMaskenEditorQD3Ctrl::Execute()
{
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute in"));
    if (!Editor) {
        QString fehler;
        Editor = std::make_unique<TMaskenEditor>(aowner, this, fehler);
        if (!Editor->Maskeditorinitok) {
            // Discarding the failed window leaves Editor null, so the next call tries again from
            // scratch.
            Editor.reset();
            oMessages().qvFehler(fehler);
            qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute out"));
            return false;
        }
        // The sheet works directly on the state owner's Panel through a pointer, so both see the
        // same values and the state owner has to outlive the window. This wiring is done once per
        // window.
        Editor->Blatt().Panel = &Ctrl->Panel;
        Editor->Blatt().OnPanelZeigen = [this] { Ctrl->PanelZeigen(); };
    }
    Ctrl->InitVisu();
    if (vonForm) {
        if (vonForm->isMaximized()) {
            Editor->move(0, 0);
            // Adds the maximized flag to the present state, so other window flags are kept.
            Editor->setWindowState(Editor->windowState() | Qt::WindowMaximized);
        } else {
            Editor->setGeometry(vonForm->geometry());
        }
    }
    TQvBlatt &b = Editor->Blatt();
    b.EnableEingabe(Ctrl->Panel);
    b.InEigenschaften(Ctrl->Panel);
    Ctrl->LoadLabel();
    // Has to follow LoadLabel, since before that it is not known whether the label is empty.
    Ctrl->FuegeVorlageEinWennLeer();
    Editor->ShowTransparentModal();
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.Execute out"));
    return true;
}

// Null until Execute has built the window. The adaptor keeps ownership.
TMaskenEditorFenster *TLabelMaskenEditorQD3Ctrl::Fenster() const
{
    return Editor.get();
}

// While the properties dialog is open it receives the record in place of the bar. The three
// methods below choose their target the same way, so reading and writing always meet the same
// controls.
void TLabelMaskenEditorQD3Ctrl::DatenInForm(const TMaskenEditorDatenRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->DatenInForm(aRec);
    else
        TLabelMaskenEditorLayoutCtrl::DatenInForm(aRec);
}

void TLabelMaskenEditorQD3Ctrl::DatenAusForm(TMaskenEditorDatenRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->DatenAusform(aRec);
    else
        TLabelMaskenEditorLayoutCtrl::DatenAusForm(aRec);
}

void TLabelMaskenEditorQD3Ctrl::UpdateVisu(const TMaskenEditorVisuRec &aRec)
{
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->UpdateVisu(aRec);
    else
        TLabelMaskenEditorLayoutCtrl::UpdateVisu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::GetVisu(TMaskenEditorVisuRec &aRec)
{
    // Cleared first, so that the caller's old flags do not survive where the target sets nothing.
    aRec = TMaskenEditorVisuRec{};
    if (LabelMaskenEigenschaftenCtrl)
        LabelMaskenEigenschaftenCtrl->GetVisu(aRec);
    else
        TLabelMaskenEditorLayoutCtrl::GetVisu(aRec);
}

// The menu belongs to the window, so this asks the editor even while the properties dialog is
// open. Without a window the caller gets a default record.
void TLabelMaskenEditorQD3Ctrl::GetMenu(TMaskenEditorMenuRec &aRec)
{
    aRec = TMaskenEditorMenuRec{};
    if (Editor)
        Editor->GetMenu(aRec);
}

void TLabelMaskenEditorQD3Ctrl::LabelNeuLaden()
{
    if (Editor)
        Editor->LabelNeuLaden();
}

void TLabelMaskenEditorQD3Ctrl::DeaktiviereActiveControl()
{
    if (Editor)
        Editor->DeaktiviereActiveControl();
}

QWidget *TLabelMaskenEditorQD3Ctrl::MEGetAktiveControl() const
{
    return Editor ? Editor->focusWidget() : nullptr;
}

// The state owner decides whether the guide lines are on; the menu tick follows its answer.
// Without a window the result is false.
bool TLabelMaskenEditorQD3Ctrl::HilfslinienAnzeigen()
{
    if (!Editor)
        return false;
    const bool an = Ctrl->HilfslinienAnzeigen(Editor->Blatt());
    if (Editor->mmAnzeigen)
        Editor->mmAnzeigen->setChecked(an);
    return an;
}

// Runs the properties dialog for the current element, opened at the given tab. A second call while
// it is open does nothing.
void TLabelMaskenEditorQD3Ctrl::StartEigenschaften(uint8_t tabnr)
{
    if (LabelMaskenEigenschaftenCtrl)
        return;
    auto dlg = std::make_unique<TLabelMaskenEigenschaftenCtrl>(aowner, Ctrl, tabnr);
    // Set before Execute, so that records sent while the dialog runs already go to it.
    LabelMaskenEigenschaftenCtrl = dlg.get();
    try {
        dlg->Execute();
    } catch (const std::exception &e) {
        // The exception ends here with a trace line, so the clean-up below still runs and the
        // pointer is not left on a dead dialog.
        qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD3Ctrl.StartEigenschaften: ") +
                          QString::fromLocal8Bit(e.what()));
    }
    dlg.reset();
    LabelMaskenEigenschaftenCtrl = nullptr;
    // Comes after the pointer is cleared, so the element's values go to the bar of the window
    // again and not to the closed dialog.
    Ctrl->AktElementInEigenschaften();
    if (Editor)
        Editor->BlattAnsicht->update();
}

// Just opens the printer dialog and ignores its answer, unlike tool tag 694, which prints after a
// confirmed dialog.
void TLabelMaskenEditorQD3Ctrl::Druckereinrichtung()
{
    qdprint::oPrintSS().DoPrintSetupDialog();
}

// Without a window nothing is moved, not even in the state owner.
void TLabelMaskenEditorQD3Ctrl::VerschiebeAktElement(int32_t dx, int32_t dy)
{
    if (!Editor)
        return;
    // The state owner moves the current element, else the marked group.
    Ctrl->VerschiebeAktElement(dx, dy);
    Editor->BlattAnsicht->update();
}

} // namespace qdlabel
