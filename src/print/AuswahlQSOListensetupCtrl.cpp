/*
 * Runs the modal dialog in which the user picks the columns of the logbook list and the print
 * list. Execute loads a record through oAuswahlQSOListensetupFkt(), lets the form show and change
 * it, and writes it back on OK. Both lists are stored, whichever was on screen last.
 */
#include "print/AuswahlQSOListensetupCtrl.h"

#include "print/AuswahlQSOListensetupFkt.h"
#include "print/AuswahlQSOListensetupFormVX4.h"
#include "ui/qvBitBtn.h"

#include <exception>

TAuswahlQSOListensetupCtrl::TAuswahlQSOListensetupCtrl(QWidget *owner, TdbProject *label)
    : aowner(owner), dbLabel(label)
{
}

bool TAuswahlQSOListensetupCtrl::Execute()
{
    TAuswahlQSOListensetupRec R;
    bool ok = false;
    try {
        auto form = std::make_unique<TAuswahlQSOListensetupFormVx4>(aowner);
        InitDatenRec(R);
        form->DatenInForm(R);
        if (form->ShowTransparentModal() == mrOk) {
            form->DatenAusForm(R);
            SpeichereDatenRec(R);
            // Set only after storing has returned, so a standard exception while loading, showing
            // or storing ends in false.
            ok = true;
        }
    } catch (const std::exception &) {
        ok = false;
    }
    EntferneDatenRec(R);
    return ok;
}

void TAuswahlQSOListensetupCtrl::InitDatenRec(TAuswahlQSOListensetupRec &R)
{
    R.ListeLinks_Liste = std::make_unique<QStringList>();
    R.ListerechtsLB_Liste = std::make_unique<QStringList>();
    R.ListerechtsQSO_Liste = std::make_unique<QStringList>();
    TAuswahlQSOListensetupFkt &f = oAuswahlQSOListensetupFkt();
    f.GetListeFelder(dbLabel, *R.ListeLinks_Liste);
    f.GetListeLogbuch(dbLabel, *R.ListerechtsLB_Liste);
    f.GetListeQSO(dbLabel, *R.ListerechtsQSO_Liste);
}

void TAuswahlQSOListensetupCtrl::EntferneDatenRec(TAuswahlQSOListensetupRec &R)
{
    R.ListeLinks_Liste.reset();
    R.ListerechtsLB_Liste.reset();
    R.ListerechtsQSO_Liste.reset();
}

void TAuswahlQSOListensetupCtrl::SpeichereDatenRec(const TAuswahlQSOListensetupRec &R)
{
    TAuswahlQSOListensetupFkt &f = oAuswahlQSOListensetupFkt();
    // A missing list is skipped, whereas an empty one is stored and clears that list's columns.
    if (R.ListerechtsLB_Liste)
        f.SpeichereListeLogbuch(dbLabel, *R.ListerechtsLB_Liste);
    if (R.ListerechtsQSO_Liste)
        f.SpeichereListeQSO(dbLabel, *R.ListerechtsQSO_Liste);
}
