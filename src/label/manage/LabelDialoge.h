#pragma once
// The modal label dialogs that the label list controller runs for its modes.
#include <QString>

class TLabelListeCtrl;

namespace qdlabel {
// The label check dialog over ctrl.R (filled for the label to check); true on OK.
bool ZeigeLabelOKFrage(TLabelListeCtrl &ctrl);
// The new-label wizard in ctrl.listetyp (Assi, AssiKurz or SpeichernUnter) for the label
// gruppe/name; on OK ctrl.UebLabel takes the key of the label the wizard ended on. Save under
// offers the name of the key vorschlag when one is given, else the label's own.
bool ZeigeLabelAssistent(TLabelListeCtrl &ctrl, const QString &gruppe, const QString &name,
                         const QString &vorschlag = QString());
// The classic new-label form; its modal result: 1 OK (ctrl.R holds the form's record and
// ctrl.fUebLabel the saved label's key), 6 the wizard instead, anything else cancel.
int ZeigeLabelNeuDialog(TLabelListeCtrl &ctrl);
// The classic label list in ctrl.listetyp with ctrl.R filled for ctrl.UebLabel; edit: the list
// manages labels and offers no "Übernehmen". On OK ctrl.R holds the form's record and
// ctrl.UebLabel the chosen key.
bool ZeigeLabelListeDialog(TLabelListeCtrl &ctrl, bool edit);
} // namespace qdlabel
