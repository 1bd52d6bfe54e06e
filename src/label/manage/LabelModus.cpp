/*
 * Steps a form's record through showing, resetting, changing and saving, with the form's own part
 * done in hooks. An edit or a save is first mapped from AktMode to the next mode, which
 * ModusSchritt then carries out.
 */
#include "label/manage/LabelModus.h"

namespace qdlabel {

void TLabelModusSchritte::ModusSchritt(enumLabelListeMode Mode)
{
    TLabelListeRec R;
    switch (Mode) {
    case eLabelListeAnzeigen:
    case eLabelListeResetNeu:
    case eLabelListeResetAendern:
    case eLabellisteResetKopie:
        AktMode = Mode;
        Ctrl->InitDatenRec(R, Mode, aktgruppe, aktname);
        modusInForm(R);
        if (Mode != eLabelListeAnzeigen)
            modusEingabe(Mode);
        break;
    case eLabelListeSpeichereNeu:
    case eLabelListeSpeichereAendern:
    case eLabelListeSpeichereKopie: {
        const enumLabelListeMode geaendert = geaendertFuer(Mode);
        // A new label is only saved once it was edited.
        if (Mode == eLabelListeSpeichereNeu && AktMode != geaendert)
            return;
        modusAusForm(R);
        // A change or copy that was not edited skips the write but still goes on to the show step.
        const bool schreiben = AktMode == geaendert;
        if (schreiben) {
            if (!TLabelListeCtrl::TestVollstaendig(R) || !modusSchreiben(R, Mode))
                return;
            AktMode = Mode;
        }
        // Must come before the show step: the hook can set aktname, and the show step loads the
        // label under that name.
        modusGespeichert(R, Mode, schreiben);
        ModusSchritt(eLabelListeAnzeigen);
        return;
    }
    case eLabelListeChangedNeu:
    case eLabelListeChangedAendern:
    case eLabelListeChangedKopie:
        modusAusForm(R);
        AktMode = Mode;
        modusGeaendert(R);
        break;
    }
    modusZeigen(R);
}

void TLabelModusSchritte::ModusGeaendert()
{
    if (AktMode == eLabelListeAnzeigen)
        return;
    if (const auto m = geaendertNach(AktMode))
        ModusSchritt(*m);
}

void TLabelModusSchritte::ModusSpeichern()
{
    if (const auto m = speichernNach(AktMode))
        ModusSchritt(*m);
}

} // namespace qdlabel
