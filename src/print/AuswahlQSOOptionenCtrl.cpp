/*
 * Runs the dialog for the selection criteria, four rows that include and four that exclude.
 * Execute loads the rows and the texts for the combo boxes into a record, lets the form edit them
 * and stores the rows only on OK. While the dialog is open, the form calls back into
 * EinstellungLaden and EinstellungSpeichern for saved selections.
 */
#include "print/AuswahlQSOOptionenCtrl.h"

#include "print/AuswahlQSOOptionenFormVX4.h"
#include "ui/qvBitBtn.h"

#include <exception>

TAuswahlQSOOptionenCtrl::TAuswahlQSOOptionenCtrl(QWidget *owner, TdbProject *project, bool pd)
    : aowner(owner), mitPendrova(pd), dbProject(project)
{
}

TAuswahlQSOOptionenCtrl::~TAuswahlQSOOptionenCtrl() = default;

int TAuswahlQSOOptionenCtrl::Execute()
{
    auto form = std::make_unique<TAuswahlQSOOptionenFormVx4>(aowner, this);
    // Makes the dialog the parent of the load and save windows; the QPointer becomes null by
    // itself when the form is destroyed.
    Form = form.get();
    TAuswahlQSOOptionenRec R;
    int ergebnis = 0;
    InitDatenRec(R);
    form->DatenInForm(R);
    if (form->ShowTransparentModal() == mrOk) {
        form->DatenAusForm(R);
        oAuswahlQSOOptionenFkt().SpeichereEintraege(R.EintraegeNur, R.EintraegeNicht);
        ergebnis = 1;
    }
    EntferneDatenRec(R);
    return ergebnis;
}

// Resets the rows only and leaves the two text lists alone. Zeroed rows would not do, because 0 is
// the position of the first field and the first operator.
void TAuswahlQSOOptionenCtrl::ResetDatenRec(TAuswahlQSOOptionenRec &R)
{
    R.EintraegeNur.fill(qdprint::leereZeile());
    R.EintraegeNicht.fill(qdprint::leereZeile());
}

void TAuswahlQSOOptionenCtrl::InitDatenRec(TAuswahlQSOOptionenRec &R)
{
    // Must come first: without settings GetEintraege leaves the rows as they are, and they then
    // stay blank.
    ResetDatenRec(R);
    R.Feld_Liste = std::make_unique<QStringList>();
    R.Opt_Liste = std::make_unique<QStringList>();
    oAuswahlQSOOptionenFkt().GetFelder(dbProject, *R.Feld_Liste, false);
    oAuswahlQSOOptionenFkt().GetOperatoren(*R.Opt_Liste);
    oAuswahlQSOOptionenFkt().GetEintraege(R.EintraegeNur, R.EintraegeNicht);
}

void TAuswahlQSOOptionenCtrl::EntferneDatenRec(TAuswahlQSOOptionenRec &R)
{
    R.Feld_Liste.reset();
    R.Opt_Liste.reset();
}

bool TAuswahlQSOOptionenCtrl::EinstellungLaden(TAuswahlQSOOptionenRec &R)
{
    // When loading returns false the record no longer holds its former rows, so the caller should
    // use it only on true.
    ResetDatenRec(R);
    return oAuswahlQSOOptionenFkt().LadeAusDatei(Form ? static_cast<QWidget *>(Form) : aowner,
                                                 R.EintraegeNur, R.EintraegeNicht);
}

void TAuswahlQSOOptionenCtrl::EinstellungSpeichern(TAuswahlQSOOptionenRec &R)
{
    oAuswahlQSOOptionenFkt().SpeicherInDatei(Form ? static_cast<QWidget *>(Form) : aowner,
                                             R.EintraegeNur, R.EintraegeNicht);
}

void TAuswahlQSOOptionenCtrl::KorrekturDatumZeit(TAuswahlQSOOptionenRec &)
{
    // Dates and times of the rows are taken as typed.
}
