/*
 * Creates the editor form, ties its sheet to the state owner and runs it either laid out for
 * embedding or as a window of its own. Execute comes first: without a form the layout, menu and
 * redraw methods do nothing. For embedding, AktiviereNachInit completes what Execute prepared. The
 * panel state lives in Ctrl->Panel, where the sheet writes it directly, and NeuZeichnen carries it
 * to the controls. The exit buttons ask eingebettet whether to close the window or to send the
 * main window a message. The format choice translates between card, stock and e-mail type of the
 * label record and six selectable texts.
 */
#include "label/designer/MaskenEditorQD4Ctrl.h"

#include "base/Sprache.h"
#include "data/oSetups.h"
#include "label/designer/DesignerIntern.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvMark.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelVorschau.h"
#include "label/formats/dbSymbol.h"
#include "platform/windowmessages.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"
#include "import/ImportFkt.h"
#include "ui/LayoutBasis.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QToolButton>
#include <QMenuBar>
#include <QScreen>

namespace qdlabel {

// The static is built on the first call and shared by all callers, so a picker installed through
// this reference serves everyone. The default answers false, which callers read as no choice made,
// and leaves the key untouched.
qdbase::Seam<bool(bool, QString &)> &KatalogWahl()
{
    static qdbase::Seam<bool(bool, QString &)> s([](bool etikette, QString &) {
        TProgrammFkt::nichtVerfuegbar(Sprachtext(etikette
                                                         ? QStringLiteral("Etikettentyp auswählen")
                                                         : QStringLiteral("Kartentyp auswählen")));
        return false;
    });
    return s;
}

TLabelMaskenEditorQD4Ctrl::TLabelMaskenEditorQD4Ctrl(TLabelMaskenEditorCtrl *ctrl)
    : TLabelMaskenEditorLayoutCtrl(ctrl)
{
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.Init in"));
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.Init out"));
}

TLabelMaskenEditorQD4Ctrl::~TLabelMaskenEditorQD4Ctrl()
{
    // The form goes first, while the members and the base that its sheet's callbacks reach through
    // this still exist.
    Editor.reset();
}

// True says that the form exists or was created, not that a design was stored. With separat it
// comes only after the window has closed.
bool TLabelMaskenEditorQD4Ctrl::Execute(bool separat)
{
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.execute in"));
    if (Editor) {
        qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.execute out"));
        return true;
    }
    QString fehler;
    Editor = TMaskenEditorqd4::Init(Ctrl->aOwner, Ctrl->oeffneLeer, this, fehler);
    if (!Editor) {
        // The design's format is not in the database: the editor does not open.
        LabelMeldung()(Sprachtext(QStringLiteral("Maskeneditor")), fehler);
        qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.execute out"));
        return false;
    }
    // The sheet fills the panel state of the state owner and reports its undo steps.
    Editor->Blatt().Panel = &Ctrl->Panel;
    // Both callbacks are in place before a design is loaded below. They hold this, so the
    // controller must outlive the sheet.
    Editor->Blatt().OnUndo = [this] { Ctrl->SaveUndo(); };
    Editor->Blatt().OnPanelZeigen = [this] { Ctrl->PanelZeigen(); };
    Ctrl->InitVisu();
    if (!separat) {
        // The form's own size serves only when the main window offers no area to fill.
        int32_t h = Editor->height(), w = Editor->width();
        if (QWidget *u = TProgrammFkt::HauptwinUntergrund(Ctrl->aOwner)) {
            h = u->height();
            w = u->width();
        }
        // Set before the layout changes the form's size; it stays true until AktiviereNachInit
        // clears it.
        keinblattresize = true;
        InitStartLayoutQD5(h, w);
    } else {
        if (QWidget *von = Ctrl->vonForm) {
            SetGroesseEditor(von->x(), von->y(), von->width(), von->height(), von->isMaximized());
        } else if (!Ctrl->aOwner && Editor->screen()) {
            // Without a window to take the size from: a design size larger than the screen
            // leaves the window to the screen's size, its frame included.
            const QRect frei = Editor->screen()->availableGeometry();
            // A form of 1400 x 900 on a free area of 1366 x 728 is maximised. One that fits keeps
            // its design size. The zeros are not used, since SetGroesseEditor ignores the
            // rectangle when maximized is true.
            if (Editor->width() > frei.width() || Editor->height() > frei.height())
                SetGroesseEditor(0, 0, 0, 0, true);
        }
        Editor->zeigeArbeitsansicht();
        Editor->panelschalterexit->show();
        Ctrl->LoadLabel();
        // An empty design starts from a template.
        Ctrl->FuegeVorlageEinWennLeer();
        // The history starts after loading and after the template, so the first step already holds
        // both and undo cannot go back to the empty sheet.
        NeueUndoHistorie();
        Saveundo();
        Editor->fuelleFormatGruppe();
        Editor->LabelblattZentrieren();
        // Blocks until the window closes, so everything the user is to find must be set up above.
        Editor->ShowTransparentModal();
    }
    qdprogramm::trace(QStringLiteral("TLabelMaskenEditorQD4Ctrl.execute out"));
    return true;
}

TMaskenEditorFenster *TLabelMaskenEditorQD4Ctrl::Fenster() const
{
    return Editor.get();
}

// The height comes first in the parameters, but setGeometry wants the width first: (800, 1200)
// gives a panel 1200 wide and 800 high.
void TLabelMaskenEditorQD4Ctrl::InitStartLayoutQD5(int32_t hoehe, int32_t breite)
{
    if (!Editor)
        return;
    Editor->pFormMaskeneditor->setGeometry(0, 0, breite, hoehe);
    Editor->deaktiviereInHaupt();
    Editor->btnende->hide();
}

void TLabelMaskenEditorQD4Ctrl::AktiviereNachInit()
{
    if (!Editor)
        return;
    // Cleared before the sheet is centred, which ends the state Execute began for embedding.
    keinblattresize = false;
    Editor->aktiviereInHaupt();
    Editor->panelschalterexit->show();
    Editor->LabelblattZentrieren();
}

void TLabelMaskenEditorQD4Ctrl::LabelNeuLaden()
{
    QString fehler;
    if (Editor && !Editor->LabelNeuLaden(fehler))
        LabelMeldung()(Sprachtext(QStringLiteral("Maskeneditor")), fehler);
}

// Maximised, the rectangle is ignored. Otherwise the maximised flag is taken off before the
// geometry is set, and the other window state flags stay as they are in both cases.
void TLabelMaskenEditorQD4Ctrl::SetGroesseEditor(int32_t left, int32_t top, int32_t width,
                                                 int32_t height, bool maximized)
{
    if (!Editor)
        return;
    if (maximized) {
        Editor->setWindowState(Editor->windowState() | Qt::WindowMaximized);
    } else {
        Editor->setWindowState(Editor->windowState() & ~Qt::WindowMaximized);
        Editor->setGeometry(left, top, width, height);
    }
    Editor->LabelblattZentrieren();
}

// A panel alone is not enough: the main window must also be showing it. Without a panel the second
// test is not reached.
bool TLabelMaskenEditorQD4Ctrl::eingebettet() const
{
    QWidget *p = Hauptpanel();
    return p && TProgrammFkt::HauptwinZeigt(p->window(), p);
}

void TLabelMaskenEditorQD4Ctrl::schliesse()
{
    if (Editor)
        Editor->close();
}

// In a window of its own the button only closes the form. Embedded, the design is stored first,
// and the message goes out only when that succeeded.
void TLabelMaskenEditorQD4Ctrl::FertigZurStartseite()
{
    if (!eingebettet())
        return schliesse();
    // a design that could not be stored keeps the editor open
    if (!Ctrl->Sichern(false))
        return;
    HauptWinMeldung()(qdplatform::qdmsg::Startseite, 0);
}

void TLabelMaskenEditorQD4Ctrl::FertigZurLabelliste()
{
    if (!eingebettet())
        return schliesse();
    if (!Ctrl->Sichern(false))
        return;
    // The designer leaves the window first: the list never opens over it.
    HauptWinMeldung()(qdplatform::qdmsg::Startseite, 0);
    HauptWinMeldung()(qdplatform::qdmsg::LabelListe, 0);
}

void TLabelMaskenEditorQD4Ctrl::Abbruch()
{
    // a logbook or format change not saved goes with the rest
    Ctrl->VerwirfLogbuchAenderung();
    Ctrl->VerwirfFormatAenderung();
    if (!eingebettet()) {
        // Nothing is saved on the way out.
        if (Editor) {
            // The flag falls before close(), because Qt runs the form's close handling within that
            // call.
            Ctrl->LabelGeladen = false;
            Editor->close();
        }
        return;
    }
    // Nothing is saved; the designer closes and the start page shows, wherever it was opened
    // from.
    Ctrl->LabelGeladen = false;
    HauptWinMeldung()(qdplatform::qdmsg::Startseite, 0);
}

// ---- format choice

QString TLabelMaskenEditorQD4Ctrl::GetKarteEtikFormatAuswahlText(const QString &karte,
                                                                 const QString &etikette,
                                                                 uint8_t eMailTyp) const
{
    // The first match wins: card before stock before e-mail. E-mail types 1 to 3 give entries 3 to
    // 5, so type 2 picks entry 4. With nothing set, the standard card's entry 0 is the answer.
    int i = 0;
    if (karte == StandardKarteKey())
        i = 0;
    else if (!karte.trimmed().isEmpty())
        i = 1;
    else if (!etikette.trimmed().isEmpty())
        i = 2;
    else if (eMailTyp >= 1 && eMailTyp <= 3)
        i = 2 + eMailTyp;
    return QString::fromUtf8(kFormatAuswahl[i]);
}

void TLabelMaskenEditorQD4Ctrl::GetKarteEtikFromFormatAuswahltext(const QString &text,
                                                                  QString &karte, QString &etikette,
                                                                  uint8_t &eMailTyp) const
{
    TdbProject *l = Ctrl ? Ctrl->dbLabel : nullptr;
    // The label's present values are the starting point. A text that matches none of the six
    // leaves i at -1 and hands them back unchanged.
    karte = l ? l->_Karte() : QString();
    etikette = l ? l->_Etikette() : QString();
    eMailTyp = l ? l->EMailTyp() : 0;
    int i = -1;
    for (int k = 0; k < 6; ++k)
        if (text == QString::fromUtf8(kFormatAuswahl[k]))
            i = k;
    switch (i) {
    case 0:
        karte = StandardKarteKey();
        etikette.clear();
        eMailTyp = 0;
        break;
    case 1:
        // A card the label already has is kept; only an empty one is filled with the standard key.
        if (karte.trimmed().isEmpty())
            karte = StandardKarteKey();
        etikette.clear();
        eMailTyp = 0;
        break;
    case 2:
        if (etikette.trimmed().isEmpty())
            etikette = StandardEtiketteKey();
        // The card must be emptied here, since GetKarteEtikFormatAuswahlText looks at it first and
        // would go on showing a card instead of the stock.
        karte.clear();
        eMailTyp = 0;
        break;
    case 3:
    case 4:
    case 5:
        karte.clear();
        etikette.clear();
        // Reverses the mapping of GetKarteEtikFormatAuswahlText: entries 3, 4 and 5 become types
        // 1, 2 and 3.
        eMailTyp = uint8_t(i - 2);
        break;
    default:
        break;
    }
}

void TLabelMaskenEditorQD4Ctrl::SetLabelKarteEtikEMail(const QString &karte,
                                                       const QString &etikette, uint8_t eMailTyp)
{
    TdbProject *l = Ctrl ? Ctrl->dbLabel : nullptr;
    if (!l)
        return;
    l->set_Karte(karte);
    l->set_Etikette(etikette);
    l->setEMailTyp(eMailTyp);
    // held in the buffer until it is saved or put back
    Ctrl->HalteOffeneAenderungen();
    // another format is a change of the label, marked until it is saved or put back
    Ctrl->SetGeaendertVermerk(true);
}

// ---- the property panel and the sheet

void TLabelMaskenEditorQD4Ctrl::UpdateMenu(const TMaskenEditorMenuRec &rec)
{
    // Without a form the state owner's menu state stays untouched too, not just the display.
    if (!Editor)
        return;
    Ctrl->Panel.Menu = rec;
    Editor->UpdateMenu(rec);
}

void TLabelMaskenEditorQD4Ctrl::GetMenu(TMaskenEditorMenuRec &rec)
{
    // Without a form rec keeps what the caller put in.
    if (Editor)
        rec = Ctrl->Panel.Menu;
}

void TLabelMaskenEditorQD4Ctrl::SetzeBlattCursor(int32_t slot)
{
    if (Editor)
        Editor->SetzeBlattCursor(slot);
}

void TLabelMaskenEditorQD4Ctrl::NeuZeichnen()
{
    if (!Editor)
        return;
    // The elements fill the panel state directly; the controls follow it here.
    Editor->UpdateVisu(Ctrl->Panel.Visu);
    Editor->UpdateMenu(Ctrl->Panel.Menu);
    Editor->ZeigeDaten();
    Editor->BlattAnsicht->update();
}

QWidget *TLabelMaskenEditorQD4Ctrl::MEGetAktiveControl() const
{
    QWidget *f = QApplication::focusWidget();
    if (!Editor || !f)
        return nullptr;
    QWidget *p = Hauptpanel();
    // Controls of the editor can lie in the form or in the main panel, so both are searched. Focus
    // anywhere else gives null.
    return Editor->isAncestorOf(f) || (p && p->isAncestorOf(f)) ? f : nullptr;
}

void TLabelMaskenEditorQD4Ctrl::Ausrichtung(int32_t wie)
{
    TQvBlatt *blatt = Blattcontainer();
    TqvMark *m = blatt ? blatt->Markierung() : nullptr;
    if (!m || !m->IstGruppe())
        return;
    m->Ausrichten(wie);
    Ctrl->SetGeaendertVermerk(true);
    // The step is recorded after the alignment, because a step holds the design as it stands at
    // that moment.
    Ctrl->SaveUndo();
    NeuZeichnen();
}

void TLabelMaskenEditorQD4Ctrl::QSOAuswahl(QStringList &liste)
{
    liste.clear();
    if (Ctrl && Ctrl->dbLabel) {
        // The user picks the QSOs first; the print list then holds them.
        if (const auto &auswahl = importDienste().Datenauswahl)
            auswahl(Ctrl->dbLabel);
        // Only liste matters to the caller; the other results are dropped. Without a label or
        // oLabelFkt the list stays empty, yet the preview below is refreshed all the same.
        if (oLabelFkt) {
            QStringList anzeige, sortierung;
            int32_t sortindex = -1;
            oLabelFkt->GetDatenauswahl(Ctrl->dbLabel, liste, anzeige, sortierung, sortindex,
                                       false);
        }
    }
    Autovorschau();
}

void TLabelMaskenEditorQD4Ctrl::ZeichneEtikettenblatt(QWidget *paintBox, QWidget *sheetPanel,
                                                      QWidget *underlay)
{
    if (!paintBox || !sheetPanel || !underlay)
        return;
    TdbProject *l = Ctrl ? Ctrl->dbLabel : nullptr;
    const QString etikette = l ? l->_Etikette() : QString();
    // Set before the early return, so the underlay follows the stock even when the sheet panel is
    // hidden.
    underlay->setVisible(!etikette.trimmed().isEmpty());
    TEtikKarteInfo info{};
    TBlattImUntergrund lage;
    // The order of the tests matters: GetEtikKarteInfo fills info, and BlattImUntergrund then
    // works out the rectangles in lage from it. If one of them fails, no geometry is touched and
    // the panel is hidden.
    if (!l || !oLabelFkt ||
        oLabelFkt->GetEtikKarteInfo(nullptr, info, etikette, QString(), l->EMailTyp()) !=
            kEtikKarteGefunden ||
        !BlattImUntergrund(info, underlay->size(), true, lage)) {
        sheetPanel->hide();
        return;
    }
    QPalette pal = sheetPanel->palette();
    pal.setColor(QPalette::Window, designer::farbe(oSetups ? oSetups->clHintergrundQD5_gc : 0));
    sheetPanel->setPalette(pal);
    // Qt does not paint a plain child widget's Window colour by itself, so without this the colour
    // set above would not show.
    sheetPanel->setAutoFillBackground(true);
    sheetPanel->setGeometry(lage.panel);
    // Geometry is relative to the parent widget, so with the paint box inside the sheet panel,
    // lage.box counts from the panel's corner and not from the underlay's.
    paintBox->setGeometry(lage.box);
    sheetPanel->show();
    paintBox->update();
}

void TLabelMaskenEditorQD4Ctrl::TabBlattBoxPaint(QPainter &p, QWidget *paintBox,
                                                 QWidget *colourPanel)
{
    TdbProject *l = Ctrl ? Ctrl->dbLabel : nullptr;
    if (!l || !paintBox)
        return;
    // Without a colour panel z keeps its default background. The drawing is fitted to the paint
    // box's current size, so a resize needs a repaint.
    TBlattZeichnung z;
    z.nacht = oLayoutBasis().Nacht();
    if (colourPanel)
        z.untergrund = colourPanel->palette().color(QPalette::Window);
    ZeichneEtikettenblattOderEMailAufPaintbox(p, paintBox->size(), l->_Etikette(), l->EMailTyp(),
                                              z);
}

} // namespace qdlabel
