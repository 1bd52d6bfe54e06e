#pragma once
// The mode machine the stock, card and template editors share. Their mode enums have the same
// values: 0 reset new, 1 reset change, 2 show, 3 new changed, 4 change changed, 5 save new,
// 6 save change.
#include "ui/qvEdit.h"

#include <QString>

#include <cstdint>

namespace qdlabel {

// What saving an entry did. AlterNameGeblieben: written under its new name, but the entry
// under its old name could not be removed, so both are in the table.
enum class TEingSpeichern : uint8_t { NichtGespeichert, Gespeichert, AlterNameGeblieben };

inline bool istGeschrieben(bool geschrieben)
{
    return geschrieben;
}
inline bool istGeschrieben(TEingSpeichern e)
{
    return e != TEingSpeichern::NichtGespeichert;
}

// Form is the editor: it has Ctrl (with InitDatenRec and SpeichereDatenRec), DatenInForm,
// DatenAusForm, UpdateMarken, SetMarke and the name field eName; Rec its record with the name
// eName_text.
template <class Form, class M, class Rec> class TEingModusSchritte
{
public:
    static constexpr M ResetNeu = M(0), ResetAendern = M(1), Anzeigen = M(2), ChangedNeu = M(3),
                       ChangedAendern = M(4), SpeichereNeu = M(5), SpeichereAendern = M(6);

    virtual ~TEingModusSchritte() = default;

    QString AktGruppe;
    QString AktName;
    M AktMode = Anzeigen;

protected:
    static bool istGeaendert(M m) { return m == ChangedNeu || m == ChangedAendern; }
    // The save mode of a changed mode.
    static M speichernVon(M geaendert)
    {
        return geaendert == ChangedNeu ? SpeichereNeu : SpeichereAendern;
    }

    // One step to Mode: show and reset load the entry AktGruppe/AktName; a save writes the
    // form's record when it was changed and valid and then shows it; a change takes the record
    // from the form. A save step that does not happen leaves everything as it was; every other
    // step ends in modusZeigen.
    void ModusSchritt(M Mode)
    {
        Form &f = *static_cast<Form *>(this);
        Rec R;
        switch (Mode) {
        case Anzeigen:
        case ResetNeu:
        case ResetAendern:
            AktMode = Mode;
            modusLaden(R, Mode);
            if (Mode == Anzeigen)
                break;
            modusMarkieren();
            AktMode = Mode;
            f.eName->setEnabled(true);
            f.eName->setFocus();
            break;
        case SpeichereNeu:
        case SpeichereAendern: {
            const M vorher = Mode == SpeichereNeu ? ChangedNeu : ChangedAendern;
            if (AktMode != vorher)
                return;
            f.DatenAusForm(R);
            if (!modusGueltig(R))
                return;
            AktMode = Mode;
            if (!modusSchreiben(R, Mode)) {
                // Nothing was written: the input stays for another try.
                AktMode = vorher;
                return;
            }
            f.UpdateMarken();
            f.SetMarke(AktGruppe, R.eName_text);
            AktMode = Mode;
            AktName = R.eName_text;
            ModusSchritt(Anzeigen);
            return;
        }
        case ChangedNeu:
        case ChangedAendern:
            f.DatenAusForm(R);
            AktMode = Mode;
            modusGeaendert();
            break;
        }
        modusZeigen(R);
    }
    // The changed mode an edit leads to; none while showing or saving.
    void ModusGeaendert()
    {
        if (AktMode == ResetNeu || AktMode == ChangedNeu)
            ModusSchritt(ChangedNeu);
        else if (AktMode == ResetAendern || AktMode == ChangedAendern)
            ModusSchritt(ChangedAendern);
    }
    // The save step of a changed mode; nothing in another mode.
    void ModusSpeichern()
    {
        if (istGeaendert(AktMode))
            ModusSchritt(speichernVon(AktMode));
    }

    // The record of Mode for AktGruppe/AktName, into the form.
    virtual void modusLaden(Rec &R, M Mode)
    {
        Form &f = *static_cast<Form *>(this);
        f.Ctrl->InitDatenRec(R, Mode, AktGruppe, AktName);
        f.DatenInForm(R);
    }
    // After a reset load: marks AktGruppe/AktName in the tree.
    virtual void modusMarkieren() = 0;
    // Whether R may be saved.
    virtual bool modusGueltig(const Rec &R) const = 0;
    // Writes R; false when nothing was written.
    virtual bool modusSchreiben(const Rec &R, M Mode)
    {
        return istGeschrieben(static_cast<Form *>(this)->Ctrl->SpeichereDatenRec(R, Mode));
    }
    // After a change step.
    virtual void modusGeaendert() {}
    // The controls for the record of the step.
    virtual void modusZeigen(const Rec &R) = 0;
};

} // namespace qdlabel
