// The label module's label-list operations: each runs one label list controller modally.
#include "label/designer/DesignerDialoge.h"
#include "projects/oProjecte.h"
#include "label/manage/LabelFormTeile.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/elements/QvBlatt.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelListeCtrl.h"
#include "label/manage/LabelListeFormVx7.h"
#include "projects/dbProjectTabelle.h"
#include "base/ProgrammFkt.h"

#include <exception>
#include <memory>

namespace {

// A null label yields an empty QString, so callers may pass their dbLabel on unchecked.
QString schluessel(TdbProject *dbLabel)
{
    return dbLabel ? qdlabel::LabelKey(dbLabel->Gruppe(), dbLabel->Name()) : QString();
}

// Execute with a fault of the run taken as cancel.
bool ausfuehren(TLabelListeCtrl &ctrl)
{
    // Because a fault is reported as false, callers cannot tell it from a cancelled dialog and
    // treat both alike.
    return qdlabel::ohneAbbruch("TLabelListeCtrl.Execute", [&ctrl] { return ctrl.Execute(); });
}

// The same for a list opened from the main window: it writes label rows through table objects
// of its own, so the current label's pending changes are stored before, and its row is read
// anew after, and no later write stores the copy read before.
bool ausfuehrenUeberAktLabel(TLabelListeCtrl &ctrl)
{
    // Without a project object or a current label there is nothing to store, and the list simply
    // runs.
    if (oProjecte && oProjecte->hatAktLabel())
        oProjecte->sichereAktLabel();
    // The result is held back instead of returned at once, because the current label still has to
    // be read anew, after a cancel or fault as well as after a success.
    const bool ok = ausfuehren(ctrl);
    if (oProjecte && oProjecte->hatAktLabel())
        oProjecte->liesAktLabelNeu();
    return ok;
}

// The label list, new and change controllers of the main window, kept once made (newer
// layout only).
struct EingebetteteLabelListen
{
    // Each slot stays null until zeigeEingebettet first fills it, so every reader has to test for
    // null.
    std::unique_ptr<TLabelListeCtrl> liste, neu, aendern;
};

EingebetteteLabelListen &eingebetteteListen()
{
    // Built on the first call and shared by all later ones, so every function here works on the
    // same three slots.
    static EingebetteteLabelListen e;
    // The label module's stop frees them.
    static const bool angemeldet = [] {
        // Runs once, as the initialiser of a static. The removal function is therefore registered
        // only after something has asked for the lists, and a later removal does not register it
        // again.
        qdlabel::EingebetteteLabelListenEntfernen().set(qdlabel::EntferneEingebetteteLabelListen);
        return true;
    }();
    (void)angemeldet;
    return e;
}

// The slot comes in by reference so that a controller made here stays in the shared holder and is
// found again on the next call.
void zeigeEingebettet(std::unique_ptr<TLabelListeCtrl> &slot, enumLabelListeTyp typ,
                      const QString &key, bool karte, bool etikette, bool email, bool vonListe)
{
    if (!slot) {
        slot = std::make_unique<TLabelListeCtrl>(typ, key, karte, etikette, email);
    } else {
        // A kept controller still carries the values of its last use. The liste slot serves edit,
        // export, import and copy alike: opened first for editing and then with nurexport, it has
        // to switch from eLabelListeTypBearbeiten to eLabelListeTypExport.
        slot->listetyp = typ;
        slot->UebLabel = key;
    }
    // Set for new and reused controllers alike, and before the form is created.
    slot->VonLabelListe = vonListe;
    // the list writes label rows of its own: the current label's pending changes go first
    if (oProjecte && oProjecte->hatAktLabel())
        oProjecte->sichereAktLabel();
    slot->ErstelleForm(true);
    slot->showform();
}

} // namespace

bool TLabelFkt::HideLabelListe()
{
    bool antwort = false;
    EingebetteteLabelListen &e = eingebetteteListen();
    // Slots that were never filled are skipped. Hiding leaves the controllers in their slots, so a
    // later zeigeEingebettet reuses them.
    for (TLabelListeCtrl *c : {e.liste.get(), e.neu.get(), e.aendern.get()})
        antwort = c ? c->hideform() : false;
    return antwort;
}

namespace qdlabel {

// Destroys the controllers and sets the slots back to null, so the next zeigeEingebettet builds
// new ones. Pointers handed out earlier by EingebetteteLabelListe dangle afterwards. Slots already
// empty do no harm.
void EntferneEingebetteteLabelListen()
{
    EingebetteteLabelListen &e = eingebetteteListen();
    e.liste.reset();
    e.neu.reset();
    e.aendern.reset();
}

// Returns a borrowed pointer that the holder keeps owning, or null while that controller has not
// been made. Every type other than new and change maps to the general list; eLabelListeTypExport,
// for example, gives liste.
TLabelListeCtrl *EingebetteteLabelListe(enumLabelListeTyp typ)
{
    EingebetteteLabelListen &e = eingebetteteListen();
    if (typ == eLabelListeTypNeu)
        return e.neu.get();
    if (typ == eLabelListeTypAendern)
        return e.aendern.get();
    return e.liste.get();
}

} // namespace qdlabel

void TLabelFkt::ZeigeLabelListe(TdbProject *dbLabel, bool gross, bool nurexport, bool nurimport,
                                bool nurKopie)
{
    // The flags are tested in turn and a later one overrides an earlier one: with nurexport and
    // nurKopie both set, the type ends as eLabelListeTypKopie. With none set it stays at editing.
    enumLabelListeTyp typ = eLabelListeTypBearbeiten;
    if (nurexport)
        typ = eLabelListeTypExport;
    if (nurimport)
        typ = eLabelListeTypImport;
    if (nurKopie)
        typ = eLabelListeTypKopie;
    // The embedded list needs both the large form and the newer layout; otherwise a controller
    // local to this call runs modally.
    if (gross && qdlabel::LabelLayoutVX7()()) {
        HideLabelListe();
        zeigeEingebettet(eingebetteteListen().liste, typ, schluessel(dbLabel), false, false, false,
                         false);
        return;
    }
    TLabelListeCtrl ctrl(typ, schluessel(dbLabel), false, false, false);
    ausfuehrenUeberAktLabel(ctrl);
}

bool TLabelFkt::ZeigeLabelNeuForm(TdbProject *dbLabel, bool MitFolgeFunktionen, bool Karte,
                                  bool Etikette, bool Email, bool gross, bool assi,
                                  qdlabel::TLabelMaskenEditorCtrl *Ctrl, bool aendern,
                                  bool vonlabelListe, bool *vorlageEingefuegt)
{
    // Cleared before any return, so the caller reads false on the embedded path and after a cancel
    // too.
    if (vorlageEingefuegt)
        *vorlageEingefuegt = false;
    if (gross && qdlabel::LabelLayoutVX7()()) {
        HideLabelListe();
        EingebetteteLabelListen &e = eingebetteteListen();
        // Both branches name a slot itself, not a copy, so the reference passed on fills the
        // chosen one.
        zeigeEingebettet(aendern ? e.aendern : e.neu,
                         aendern ? eLabelListeTypAendern : eLabelListeTypNeu, schluessel(dbLabel),
                         Karte, Etikette, Email, vonlabelListe);
        // True here means only that the form was shown. No template has been inserted yet;
        // VorlageErstellenNachNeu does that later from the choices kept in the neu controller.
        return true;
    }
    TLabelListeCtrl ctrl(assi ? eLabelListeTypAssi : eLabelListeTypNeu, schluessel(dbLabel), Karte,
                         Etikette, Email);
    ctrl.VonLabelListe = vonlabelListe;
    const bool ok = ausfuehrenUeberAktLabel(ctrl);
    // The template step needs a confirmed dialog, the caller's wish for follow-up steps and an
    // editor whose sheet container can receive the template.
    if (ok && MitFolgeFunktionen && Ctrl) {
        const bool eingefuegt =
            VorlageErstellen(dbLabel, ctrl.UebLabel, ctrl.VorlageGruppe, ctrl.VorlageName,
                             Ctrl->Blattcontainer());
        if (vorlageEingefuegt)
            *vorlageEingefuegt = eingefuegt;
    }
    // Reports the dialog alone: a confirmed label whose template was not inserted still gives
    // true, and vorlageEingefuegt tells the difference.
    return ok;
}

bool TLabelFkt::VorlageErstellenNachNeu(TdbProject *dblabel, qdlabel::TLabelMaskenEditorCtrl *Ctrl)
{
    const TLabelListeCtrl *neu = eingebetteteListen().neu.get();
    // The neu slot is null until the embedded form was first opened. Names made only of blanks
    // count as empty, and a template group of "-", with or without blanks around it, also ends
    // here with false.
    if (!dblabel || !neu || neu->UebLabel.trimmed().isEmpty() ||
        neu->VorlageName.trimmed().isEmpty() || neu->VorlageGruppe.trimmed() == QStringLiteral("-"))
        return false;
    return VorlageErstellen(dblabel, neu->UebLabel, neu->VorlageGruppe, neu->VorlageName,
                            Ctrl ? Ctrl->Blattcontainer() : nullptr);
}

bool TLabelFkt::LabelAssistent(TdbProject *dbLabel, uint8_t ohnebearbeiten)
{
    // Only 1 and 2 select a special type; 0, 3 and any other value run the full assistant.
    const enumLabelListeTyp typ = ohnebearbeiten == 1   ? eLabelListeTypAssiKurz
                                  : ohnebearbeiten == 2 ? eLabelListeTypSpeichernUnter
                                                        : eLabelListeTypAssi;
    TLabelListeCtrl ctrl(typ, schluessel(dbLabel), false, false, false);
    return ausfuehren(ctrl);
}

void TLabelFkt::AufrufMaskeneditor(QWidget *aowner, TdbProject *dbLabel, QWidget *aform,
                                   bool vonLabelliste)
{
    // Has to come first, since the next call dereferences the label.
    if (!dbLabel)
        return;
    // a label row of the label list, not the current label, gets its own data roles too
    qdprojects::ergaenzeEigeneDatenRollen(*dbLabel);
    if (qdlabel::LabelLayoutVX7()()) {
        AufrufMaskeneditor2(dbLabel, false, vonLabelliste);
        return;
    }
    qdlabel::TLabelMaskenEditorCtrl ctrl(aowner, dbLabel, false, vonLabelliste);
    ctrl.vonForm = aform;
    // The QD3 controller takes precedence, and QD4 runs only when it is absent. With neither
    // present, nothing is executed.
    if (ctrl.QD3Ctrl)
        ctrl.QD3Ctrl->Execute();
    else if (ctrl.QD4Ctrl)
        ctrl.QD4Ctrl->Execute(true);
}

bool TLabelFkt::HoleLabellisteGruppeName(QString &UebLabel, bool nurEMail)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.HoleLabellisteGruppeName in"));
    TLabelListeCtrl ctrl(eLabelListeTypHolen, UebLabel, false, false, nurEMail);
    const bool ok = ausfuehren(ctrl);
    // UebLabel is both the starting key and the result, so after a cancel the caller keeps the key
    // it passed in.
    if (ok)
        UebLabel = ctrl.UebLabel;
    // Reached after a fault of the run as well, because ausfuehren turns it into false, so the
    // "in" entry gets its matching "out".
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.HoleLabellisteGruppeName out"));
    return ok;
}

namespace qdlabel {

void installiereLabelDialoge()
{
    installiereDesignerDialoge();
    // The handlers look up oLabelFkt at each call, not at installation, so it may be set later.
    // While it is null, the picking handlers answer false, as after a cancel.
    LabelListeDialog().set([](enumLabelListeTyp typ, QString &key, bool nurEMail) {
        if (typ == eLabelListeTypHolen)
            return oLabelFkt && oLabelFkt->HoleLabellisteGruppeName(key, nurEMail);
        // Types other than picking do not need oLabelFkt; they run a controller of their own, and
        // key changes only on success.
        TLabelListeCtrl ctrl(typ, key, false, false, nurEMail);
        if (!ausfuehren(ctrl))
            return false;
        key = ctrl.UebLabel;
        return true;
    });
    KatalogWahl().set([](bool etikette, QString &key) {
        if (!oLabelFkt)
            return false;
        return etikette ? oLabelFkt->HoleEtiketteGruppeName(key)
                        : oLabelFkt->HoleKarteGruppeName(key);
    });
    SymbolWahl().set([](QWidget *parent, TdbSymbol &db, TdbProject *label) {
        return oLabelFkt && oLabelFkt->HoleSymbol(parent, db, label);
    });
    VorlagenWahl().set([](TQvContainer &owner, TdbQSO *dbQSO, TdbProject &vorlagen) {
        // The copy is adapted to the label of the editor's sheet.
        auto *blatt = dynamic_cast<TQvBlatt *>(&owner);
        return oLabelFkt && oLabelFkt->HoleVorlageTemp(nullptr, dbQSO, vorlagen,
                                                       blatt ? blatt->dbLabel : nullptr);
    });
}

} // namespace qdlabel
