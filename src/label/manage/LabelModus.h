#pragma once
// The mode steps the label forms share: the mode an edit or a save leads to.
#include "label/manage/LabelListeCtrl.h"

#include <optional>

namespace qdlabel {

// ChangedNeu, ChangedAendern or ChangedKopie.
inline bool istGeaendertModus(enumLabelListeMode m)
{
    return m == eLabelListeChangedNeu || m == eLabelListeChangedAendern ||
           m == eLabelListeChangedKopie;
}

// The changed mode an edit leads to from a new, change or copy mode (reset or changed); none
// while showing or saving.
inline std::optional<enumLabelListeMode> geaendertNach(enumLabelListeMode m)
{
    switch (m) {
    case eLabelListeResetNeu:
    case eLabelListeChangedNeu:
        return eLabelListeChangedNeu;
    case eLabelListeResetAendern:
    case eLabelListeChangedAendern:
        return eLabelListeChangedAendern;
    case eLabellisteResetKopie:
    case eLabelListeChangedKopie:
        return eLabelListeChangedKopie;
    default:
        return std::nullopt;
    }
}

// The save mode of a changed new label, or of a change or copy (reset or changed); none
// otherwise: a new label not yet edited has nothing to save.
inline std::optional<enumLabelListeMode> speichernNach(enumLabelListeMode m)
{
    switch (m) {
    case eLabelListeChangedNeu:
        return eLabelListeSpeichereNeu;
    case eLabelListeResetAendern:
    case eLabelListeChangedAendern:
        return eLabelListeSpeichereAendern;
    case eLabellisteResetKopie:
    case eLabelListeChangedKopie:
        return eLabelListeSpeichereKopie;
    default:
        return std::nullopt;
    }
}

// The changed mode whose entries a save mode writes.
inline enumLabelListeMode geaendertFuer(enumLabelListeMode speichere)
{
    return speichere == eLabelListeSpeichereNeu       ? eLabelListeChangedNeu
           : speichere == eLabelListeSpeichereAendern ? eLabelListeChangedAendern
                                                      : eLabelListeChangedKopie;
}

} // namespace qdlabel
