// The label module's label-list operations: each runs one label list controller modally.
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/LabelListeCtrl.h"
#include "projects/dbProjectTabelle.h"
#include "shell/ProgrammFkt.h"

#include <exception>

namespace {

QString schluessel(TdbProject *dbLabel)
{
    return dbLabel ? qdlabel::LabelKey(dbLabel->Gruppe(), dbLabel->Name()) : QString();
}

// Execute with a fault of the run taken as cancel.
bool ausfuehren(TLabelListeCtrl &ctrl)
{
    try {
        return ctrl.Execute();
    } catch (const std::exception &e) {
        TProgrammFkt::SQLMonitor(QStringLiteral("TLabelListeCtrl.Execute Abbruch: ") +
                                 QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace

void TLabelFkt::ZeigeLabelListe(TdbProject *dbLabel, bool, bool nurexport, bool nurimport,
                                bool nurKopie)
{
    enumLabelListeTyp typ = eLabelListeTypBearbeiten;
    if (nurexport)
        typ = eLabelListeTypExport;
    if (nurimport)
        typ = eLabelListeTypImport;
    if (nurKopie)
        typ = eLabelListeTypKopie;
    TLabelListeCtrl ctrl(typ, schluessel(dbLabel), false, false, false);
    ausfuehren(ctrl);
}

bool TLabelFkt::ZeigeLabelNeuForm(TdbProject *dbLabel, bool MitFolgeFunktionen, bool Karte,
                                  bool Etikette, bool Email, bool, bool assi,
                                  qdlabel::TLabelMaskenEditorCtrl *Ctrl, bool,
                                  bool vonlabelListe)
{
    TLabelListeCtrl ctrl(assi ? eLabelListeTypAssi : eLabelListeTypNeu, schluessel(dbLabel),
                         Karte, Etikette, Email);
    ctrl.VonLabelListe = vonlabelListe;
    const bool ok = ausfuehren(ctrl);
    if (ok && MitFolgeFunktionen && Ctrl)
        VorlageErstellen(dbLabel, ctrl.UebLabel, ctrl.VorlageGruppe, ctrl.VorlageName, Ctrl);
    return ok;
}

bool TLabelFkt::LabelAssistent(TdbProject *dbLabel, uint8_t ohnebearbeiten)
{
    const enumLabelListeTyp typ = ohnebearbeiten == 1   ? eLabelListeTypAssiKurz
                                  : ohnebearbeiten == 2 ? eLabelListeTypSpeichernUnter
                                                        : eLabelListeTypAssi;
    TLabelListeCtrl ctrl(typ, schluessel(dbLabel), false, false, false);
    return ausfuehren(ctrl);
}

bool TLabelFkt::HoleLabellisteGruppeName(QString &UebLabel, bool nurEMail)
{
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.HoleLabellisteGruppeName in"));
    TLabelListeCtrl ctrl(eLabelListeTypHolen, UebLabel, false, false, nurEMail);
    const bool ok = ausfuehren(ctrl);
    if (ok)
        UebLabel = ctrl.UebLabel;
    TProgrammFkt::SQLMonitor(QStringLiteral("TLabelFkt.HoleLabellisteGruppeName out"));
    return ok;
}

namespace qdlabel {

void installiereLabelDialoge()
{
    LabelListeDialog().set([](enumLabelListeTyp typ, QString &key, bool nurEMail) {
        if (typ == eLabelListeTypHolen)
            return oLabelFkt && oLabelFkt->HoleLabellisteGruppeName(key, nurEMail);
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
    VorlagenWahl().set([](TQvContainer &, TdbQSO *dbQSO, TdbProject &vorlagen) {
        return oLabelFkt && oLabelFkt->HoleVorlageTemp(nullptr, dbQSO, vorlagen, nullptr);
    });
}

} // namespace qdlabel
