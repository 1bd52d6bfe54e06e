#pragma once
// The mode steps the label forms share: the mode an edit or a save leads to, and the step
// machine that loads, resets, saves and marks a form's record as changed.
#include "label/manage/LabelListeCtrl.h"

#include <QString>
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

// The mode machine of a label form: the steps are the same in every form; what a form does
// around them (focus, the label tree, the keys it hands back) it does in its hooks.
class TLabelModusSchritte
{
public:
    virtual ~TLabelModusSchritte() = default;

    enumLabelListeMode AktMode = eLabelListeResetNeu;
    TLabelListeCtrl *Ctrl = nullptr; // not owned
    QString aktgruppe;
    QString aktname;

protected:
    explicit TLabelModusSchritte(TLabelListeCtrl *ctrl) : Ctrl(ctrl) {}

    // One step to Mode: show and reset load the label (group and name) from the controller;
    // a save writes the form's record when it was changed and then shows the label; a change
    // takes the record from the form. A save that is incomplete or fails keeps the entries.
    void ModusSchritt(enumLabelListeMode Mode);
    // The step an edit leads to (none while showing).
    void ModusGeaendert();
    // The save step of the current mode (none for a new label not yet edited).
    void ModusSpeichern();

    virtual void modusInForm(const TLabelListeRec &R) = 0;
    virtual void modusAusForm(TLabelListeRec &R) = 0;
    // After a reset to Mode: the entry ready for input.
    virtual void modusEingabe(enumLabelListeMode Mode) = 0;
    // Writes the complete record R; false keeps the entries and the mode.
    virtual bool modusSchreiben(TLabelListeRec &R, enumLabelListeMode Mode)
    {
        return Ctrl->SpeichereDatenRec(R, Mode);
    }
    // After a save step; gespeichert: a row was written.
    virtual void modusGespeichert(const TLabelListeRec &R, enumLabelListeMode Mode,
                                  bool gespeichert) = 0;
    // After a change step.
    virtual void modusGeaendert(const TLabelListeRec &) {}
    // The controls for the record of the step.
    virtual void modusZeigen(const TLabelListeRec &R) = 0;
};

// The step machine of a form whose record moves through its DatenInForm and DatenAusForm.
template <class Form> class TLabelModusForm : public TLabelModusSchritte
{
protected:
    using TLabelModusSchritte::TLabelModusSchritte;

    void modusInForm(const TLabelListeRec &R) override
    {
        static_cast<Form *>(this)->DatenInForm(R);
    }
    void modusAusForm(TLabelListeRec &R) override { static_cast<Form *>(this)->DatenAusForm(R); }

    // The form's record changed by aendere, back in the form and marked as edited.
    template <class F> void aendereRec(F aendere)
    {
        Form &f = *static_cast<Form *>(this);
        TLabelListeRec R;
        f.DatenAusForm(R);
        aendere(R);
        f.DatenInForm(R);
        f.DatenGeaendert();
    }
};

} // namespace qdlabel
