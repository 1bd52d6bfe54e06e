// Stand-ins of the screens still being built; each goes when its screen arrives.
#include "label/formats/LabelFkt.h"
#include "label/manage/LabelDialoge.h"

// Stock screen
bool TLabelFkt::HoleEtiketteGruppeName(QString &) { return false; }
void TLabelFkt::ZeigeEditEtiketten(bool, QWidget *, const QString &, const QString &) {}
// Stock screen end

// Card format editor
bool TLabelFkt::HoleKarteGruppeName(QString &) { return false; }
void TLabelFkt::ZeigeEditKarten(bool, QWidget *, const QString &, const QString &) {}
// Card format editor end

// Symbol library
bool TLabelFkt::HoleSymbol(QWidget *, TdbSymbol &, TdbProject *) { return false; }
void TLabelFkt::ZeigeSymbole(TdbProject *, bool) {}
// Symbol library end

// Template picker
bool TLabelFkt::HoleVorlageTemp(QWidget *, TdbQSO *, TdbProject &, TdbProject *) { return false; }
bool TLabelFkt::HoleVorlageGruppeName(QWidget *, QString &, TdbProject *, bool, bool, bool)
{
    return false;
}
void TLabelFkt::ZeigeVorlagen(TdbProject *, bool, QWidget *, const QString &) {}
// Template picker end

// Label list and check dialog
bool qdlabel::ZeigeLabelOKFrage(TLabelListeCtrl &) { return false; }
bool qdlabel::ZeigeLabelListeDialog(TLabelListeCtrl &, bool) { return false; }
// Label list and check dialog end

// New-label dialog and wizard
bool qdlabel::ZeigeLabelAssistent(TLabelListeCtrl &, const QString &, const QString &)
{
    return false;
}
int qdlabel::ZeigeLabelNeuDialog(TLabelListeCtrl &) { return 2; }
// New-label dialog and wizard end
