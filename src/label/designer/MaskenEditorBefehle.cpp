// The editor's editing commands: multi-selection, clipboard, delete helpers, z-order,
// dissolving symbols, print conditions, guide lines and the test print.
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "data/oSetups.h"
#include "label/designer/BlattBearbeitung.h"
#include "label/designer/LabelGitterOptionenEing.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/MaskenOptionen.h"
#include "label/designer/QvEtik.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvSymbol.h"
#include "label/druck/PrintSS.h"
#include "print/DruckerWahlForm.h"
#include "projects/dbProjectTabelle.h"

#include <QScopeGuard>
#include <exception>

namespace qdlabel {

namespace {

// The marker of select-all covers the whole sheet.
constexpr int32_t kMarkerGanzesBlatt = 10000;

} // namespace

// True means that no multi-selection exists; a missing sheet counts as that too.
bool TLabelMaskenEditorCtrl::MarkierungAus() const
{
    TQvBlatt *blatt = Blattcontainer();
    return !blatt || !blatt->Markierung();
}

void TLabelMaskenEditorCtrl::MarkiereAlles()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    LoescheMarkierung();
    // The mark starts as a point at the origin and is stretched over the sheet with its corners
    // disabled. SetzeMarker then works out what lies inside, so the bounds must be set before it
    // is called.
    TqvMark *m = blatt->NeueMarkierung(0, 0);
    m->_InitEcken();
    m->SetMarkiert(true);
    m->_EnableEcken(false);
    m->SetCBounds(0, 0, kMarkerGanzesBlatt, kMarkerGanzesBlatt);
    NeuEingabe = eNeuEingabeMarkierung;
    // With result 0 the mark is removed again. Only result 1 switches the corners back on; for any
    // other result the mark stays with its corners disabled.
    switch (m->SetzeMarker()) {
    case 0:
        LoescheMarkierung();
        break;
    case 1:
        m->_EnableEcken(true);
        break;
    default:
        break;
    }
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::DemarkiereElemente()
{
    if (TQvBlatt *blatt = Blattcontainer())
        qdlabel::DemarkiereElemente(*blatt);
}

TQvShape *TLabelMaskenEditorCtrl::FindeClickElement(int32_t x, int32_t y, bool Ctrl)
{
    TQvBlatt *blatt = Blattcontainer();
    return blatt ? qdlabel::FindeClickElement(*blatt, x, y, Ctrl) : nullptr;
}

void TLabelMaskenEditorCtrl::LoescheZwischenablage()
{
    Zwischenablage.reset();
}

void TLabelMaskenEditorCtrl::CreateDupAktElement(bool MitLoeschen)
{
    // The old clipboard content goes first, even if there turns out to be no sheet to copy from.
    LoescheZwischenablage();
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    // The panel has to let go of the active element before CreateDupVonAktElement removes it, or
    // it would keep a pointer to a deleted object.
    if (MitLoeschen && blatt->Aktelement() && Panel.Objekt == blatt->Aktelement())
        Panel.Objekt = nullptr;
    Zwischenablage = CreateDupVonAktElement(*blatt, MitLoeschen);
    if (MitLoeschen) {
        // After a cut the panel's pointer is dropped whatever it pointed to, and the mark goes
        // too, since what it covered has been cut.
        Panel.Objekt = nullptr;
        LoescheMarkierung();
    }
}

void TLabelMaskenEditorCtrl::Kopieren()
{
    CreateDupAktElement(false);
}

void TLabelMaskenEditorCtrl::Ausschneiden()
{
    CreateDupAktElement(true);
    SetGeaendertVermerk(true);
    // Nothing is marked now: the panel shows the sheet's own values.
    AktElementInEigenschaften();
    // The undo state is saved only once the elements are gone and the panel is refilled.
    SaveUndo();
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::Einfuegen()
{
    if (!Zwischenablage)
        return;
    NeuEingabe = eNeuEingabeEinfuegenObjekt;
    // The target position is where the copy came from: a group brings its own left and top, a
    // single element is asked for its own. The clipboard is only lent to the insertion, so the
    // same content can be pasted repeatedly.
    int32_t x = Zwischenablage->GruppeLeft, y = Zwischenablage->GruppeTop;
    if (!Zwischenablage->IstGruppe() && Zwischenablage->Element) {
        x = Zwischenablage->Element->Left();
        y = Zwischenablage->Element->Top();
    }
    EinfuegenObjekt(eNeuEingabeEinfuegenObjekt, x, y);
    SaveUndo();
}

void TLabelMaskenEditorCtrl::Duplizieren()
{
    // Any value other than eNeuEingabeEinfuegenObjekt makes EinfuegenObjekt duplicate instead of
    // paste.
    EinfuegenObjekt(eNeuEingabeNichts, 0, 0);
    SaveUndo();
}

// Shared by paste and duplicate. It marks the sheet as changed and redraws but saves no undo
// state; both callers do that afterwards.
void TLabelMaskenEditorCtrl::EinfuegenObjekt(enumNeuEingabe was, int32_t x, int32_t y)
{
    NeuEingabe = eNeuEingabeNichts;
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return;
    const bool neu = was != eNeuEingabeEinfuegenObjekt;
    qdlabel::EinfuegenObjekt(*blatt, neu, Zwischenablage.get(), x, y);
    // A duplicated group leaves a mark but no active element. The input mode then has to return to
    // the multi-selection, because it was reset at the top.
    if (neu && !blatt->Aktelement() && blatt->Markierung())
        NeuEingabe = eNeuEingabeMarkierung;
    SetGeaendertVermerk(true);
    QD4Ctrl->NeuZeichnen();
}

// Common frame of the four z-order commands: the step comes as a pointer to a sheet method, so
// undo and redraw are written once. Without a sheet nothing happens.
void TLabelMaskenEditorCtrl::ordne(void (TQvBlatt::*schritt)())
{
    if (TQvBlatt *blatt = Blattcontainer()) {
        (blatt->*schritt)();
        SaveUndo();
        QD4Ctrl->NeuZeichnen();
    }
}

void TLabelMaskenEditorCtrl::Nachhinten()
{
    ordne(&TQvBlatt::NachHinten);
}

void TLabelMaskenEditorCtrl::Nachvorne()
{
    ordne(&TQvBlatt::Nachvorne);
}

void TLabelMaskenEditorCtrl::EinsNachHinten()
{
    ordne(&TQvBlatt::EinsNachHinten);
}

void TLabelMaskenEditorCtrl::EinsNachVorne()
{
    ordne(&TQvBlatt::EinsNachvorne);
}

void TLabelMaskenEditorCtrl::SymbolAufloesen(TQvBlatt &blatt)
{
    // The cast gives null both for no active element and for one that is not a symbol, and either
    // way nothing is done.
    auto *sy = dynamic_cast<TQvSymbol *>(blatt.Aktelement());
    if (!sy)
        return;
    // Dissolving ends the symbol, so the panel must drop its pointer first.
    if (Panel.Objekt == sy)
        Panel.Objekt = nullptr;
    blatt.SymbolAufloesen(sy);
    SetGeaendertVermerk(true);
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::ZeigeOptionen(TQvBlatt &blatt, uint8_t was)
{
    TQvShape *akt = blatt.Aktelement();
    if (!akt)
        return;
    TLabelMaskenOptionenCtrl c(aOwner, dbLabel, akt, was);
    if (c.Execute())
        SetGeaendertVermerk(true);
    // The dialog worked on the element itself, so the panel is filled again to show its present
    // values.
    AktElementInEigenschaften();
    SaveUndo();
}

// Returns the state after the switch: true when the guide lines are now shown.
bool TLabelMaskenEditorCtrl::HilfslinienAnzeigen(TQvBlatt &blatt)
{
    blatt.SetHilfslinien(); // toggles
    QD4Ctrl->NeuZeichnen();
    return blatt.Hilfslinien;
}

void TLabelMaskenEditorCtrl::ErstelleHilfslinieVertikal(TQvBlatt &blatt)
{
    // HilfslinienAnzeigen toggles, so it may be called only while the lines are hidden; otherwise
    // adding a line would hide them all.
    if (!blatt.Hilfslinien)
        HilfslinienAnzeigen(blatt);
    blatt.Add(std::make_unique<TQvHilfsLinie>(&blatt, 20, 0, 0));
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::ErstelleHilfslinieHorizontal(TQvBlatt &blatt)
{
    if (!blatt.Hilfslinien)
        HilfslinienAnzeigen(blatt);
    blatt.Add(std::make_unique<TQvHilfsLinie>(&blatt, 0, 20, 1));
    QD4Ctrl->NeuZeichnen();
}

void TLabelMaskenEditorCtrl::EingabeGitter()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt || !oSetups)
        return;
    const auto b = [](bool v) { return uint8_t(v ? 1 : 0); };
    TLabelGitterOptionenEingCtrl c(aOwner);
    // r refers to the controller's own record, so after Execute it already holds the user's
    // entries and nothing has to be fetched.
    TLabelGitterOptionenEingCtrlRec &r = c.ERec;
    r.eGitter_b = b(blatt->LabelBlatt.FGitter);
    r.eAbstand_e = blatt->LabelBlatt.Gitterabstand;
    r.eLineal_b = b(Lineal_getVisible());
    r.eFadenkreuz_b = b(blatt->LabelBlatt.FFadenkreuz);
    r.eGitterAus_b = b(blatt->Gitterausrichtung);
    r.eAusrLinks_b = b(blatt->AusrLinks);
    r.eAusrHZentriert_b = b(blatt->AusrHZentriert);
    r.eAusrRechts_b = b(blatt->AusrRechts);
    r.eAusrOben_b = b(blatt->AusrOben);
    r.eAusrVZentriert_b = b(blatt->AusrVZentriert);
    r.eAusrUnten_b = b(blatt->AusrUnten);
    // A copy of the settings, used here only to fill the dialog.
    ToSetupLabels lab = *oSetups->getLabels();
    r.rMEAbfrageBeiStart = lab.MEAbfrageBeiStart;
    r.eDSNummerauto_b = b(lab.MitAutoDSNummer != 0);
    r.eRSTrErsetzung_b = b(lab.RSTrErsetzung != 0);
    if (c.Execute()) {
        blatt->LabelBlatt.Gitterabstand = r.eAbstand_e;
        blatt->LabelBlatt.FGitter = r.eGitter_b != 0;
        Lineal_setVisible(r.eLineal_b != 0);
        blatt->LabelBlatt.FFadenkreuz = r.eFadenkreuz_b != 0;
        blatt->Gitterausrichtung = r.eGitterAus_b != 0;
        blatt->AusrLinks = r.eAusrLinks_b != 0;
        blatt->AusrHZentriert = r.eAusrHZentriert_b != 0;
        blatt->AusrRechts = r.eAusrRechts_b != 0;
        blatt->AusrOben = r.eAusrOben_b != 0;
        blatt->AusrVZentriert = r.eAusrVZentriert_b != 0;
        blatt->AusrUnten = r.eAusrUnten_b != 0;
        // The sheet colour stays: this build shows no colour in the dialog.
        lab = *oSetups->getLabels();
        // Only these three values are changed in settings read afresh after the dialog, so the
        // remaining ones are written back as they stand now, not as they were when it opened.
        lab.MEAbfrageBeiStart = r.rMEAbfrageBeiStart;
        // Switches are stored as 255 or 0, but reading tests for non-zero, so a stored 1 also
        // counts as on.
        lab.MitAutoDSNummer = r.eDSNummerauto_b ? 255 : 0;
        lab.RSTrErsetzung = r.eRSTrErsetzung_b ? 255 : 0;
        oSetups->setLabels(lab);
    }
    Layout().NachEingabeGitter();
    QD4Ctrl->NeuZeichnen();
}

bool TLabelMaskenEditorCtrl::MaskDruck()
{
    TQvBlatt *blatt = Blattcontainer();
    if (!blatt)
        return false;
    // The PDF printer prints the design into a file the user names first.
    const qdprint::TPdfDateiFuerAuftrag pdf(aOwner, dbLabel ? dbLabel->Name() : QString());
    // Leaves before the sheet's margin is touched, so there is nothing to restore yet.
    if (pdf.abgebrochen())
        return false;
    // The sheet converts for the printer with the page geometry the print margin takes; it is
    // taken afresh because the printer may have been changed since the margin was switched on.
    const bool randAn = blatt->LabelBlatt.FDruckrand;
    SetDruckrand(*blatt, false, dbLabel);
    SetDruckrand(*blatt, true, dbLabel);
    // The stock's sheet size places the sheet on the paper; painting the margin sets it too.
    if (dbLabel && !dbLabel->_Etikette().trimmed().isEmpty())
        BlattGroesseAusFormat(blatt->LabelBlatt);
    // Restores the margin on every way out from here, including the error returns. It acts only if
    // the margin was off before, which is why randAn is read ahead of the two SetDruckrand calls.
    const auto zurueck = qScopeGuard([&] {
        if (!randAn)
            SetDruckrand(*blatt, false, dbLabel);
    });
    qdprint::TPrintSS &druck = qdprint::oPrintSS();
    if (!druck.BegindocPrim(QString())) {
        const QString ursache = druck.drucker.BegindocFehler();
        oMessages().qvFehler(
            ursache.isEmpty()
                ? Sprachtext(QStringLiteral("Der Probedruck konnte nicht begonnen werden. Bitte "
                                            "prüfen Sie den Drucker oder die Ausgabedatei."))
                : Sprachtext(QStringLiteral("Der Probedruck konnte nicht begonnen werden: %1."))
                      .arg(ursache));
        return false;
    }
    try {
        if (QPainter *canvas = druck.getCanvas())
            blatt->Elemente.Druck(*canvas);
    } catch (const std::exception &e) {
        // The job has already begun, so it is ended before the message appears; otherwise it would
        // stay open behind the dialog.
        druck.Enddoc();
        oMessages().qvFehler(Sprachtext(QStringLiteral("Der Probedruck ist fehlgeschlagen: ")) +
                             QString::fromLocal8Bit(e.what()));
        return false;
    }
    // Painting without an error is not enough: the test print counts as done only when the job
    // could also be closed.
    if (!druck.Enddoc()) {
        oMessages().qvFehler(Sprachtext(QStringLiteral("Der Probedruck konnte nicht geschrieben "
                                                       "werden: %1."))
                                 .arg(druck.drucker.EnddocFehler()));
        return false;
    }
    return true;
}

void TLabelMaskenEditorCtrl::SperreAutos(bool b)
{
    if (TQvBlatt *blatt = Blattcontainer())
        SperreBlattAutoFkt(*blatt, b);
}

bool TLabelMaskenEditorCtrl::Mit_AutoDSNummer() const
{
    // Without loaded settings the automatic number counts as off.
    return oSetups && oSetups->getLabels()->MitAutoDSNummer != 0;
}

} // namespace qdlabel
