/*
 * Supplies the criteria dialog with its field and operator texts and moves the eight criteria rows
 * between the settings, saved selections and the condition lists of a run. A row refers to its
 * field and operator by position in the text lists, with 255 for none. Pages that were never
 * filled in hold zeros in the settings and are turned into blank rows on reading.
 */
#include "print/AuswahlQSOOptionenFkt.h"

#include "print/SpeicherLadeAusListe.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"

#include <exception>

namespace {

// The position in this table is the stored operator number, so the order must not change: kOpLeer
// (4) and kOpNichtLeer (5) point at "leer" and "nicht leer". The number of texts has to match
// kAnzOperatoren.
const char *const kOperatorTexte[qdprint::kAnzOperatoren] = {
    "gleich        [=]",
    "ungleich    [<>]",
    "kleiner als  [<]",
    "größer als  [>]",
    "leer",
    "nicht leer",
    "enthält",
    "enthält nicht",
    "beginnt mit",
    "endet mit",
    "ähnlich",
    "in Datei",
    "beginnt nicht mit",
    "endet nicht mit",
    "nicht in Datei",
};

// A page never filled in: every row without field, operator and value.
void leereSeiteKorrigieren(arrPHListE_4 &seite)
{
    // 0 can mean "never set" or the first field or operator. Only a page on which every row is
    // empty is taken as never set; one row in use leaves the whole page unchanged.
    for (const PHListE &e : seite) {
        const bool feldLeer = e.FeldNr == 0 || e.FeldNr == qdprint::kKeinFeld;
        const bool opLeer = e.opNr == 0 || e.opNr == qdprint::kKeinOp;
        if (!feldLeer || !opLeer || e.bedingung[0] != 0)
            return;
    }
    for (PHListE &e : seite) {
        e.FeldNr = qdprint::kKeinFeld;
        e.opNr = qdprint::kKeinOp;
    }
}

} // namespace

PHListE qdprint::leereZeile()
{
    PHListE e{};
    e.FeldNr = kKeinFeld;
    e.opNr = kKeinOp;
    return e;
}

void TAuswahlQSOOptionenFkt::GetFelder(TdbProject *dbProject, QStringList &Liste, bool)
{
    // The dialog stores the position in this list as FeldNr.
    Liste.clear();
    if (dbProject)
        dbProject->getMatchItems(Liste, false, feldOptionBit(eProjectFeldKlein), false, false);
}

void TAuswahlQSOOptionenFkt::GetOperatoren(QStringList &Liste)
{
    for (const char *t : kOperatorTexte)
        Liste << QString::fromUtf8(t);
}

void TAuswahlQSOOptionenFkt::GetEintraege(arrPHListE_4 &Nur, arrPHListE_4 &Nicht)
{
    // Without settings both arrays keep what the caller put in.
    if (!oSetups)
        return;
    const ToSetupWeitere *w = oSetups->getWeitere();
    Nur = w->AuswahlQSOEintraegeNur;
    Nicht = w->AuswahlQSOEintraegeNicht;
    // Corrects the copies only; the settings keep their zeros until SpeichereEintraege writes the
    // rows back.
    leereSeiteKorrigieren(Nur);
    leereSeiteKorrigieren(Nicht);
}

void TAuswahlQSOOptionenFkt::SpeichereEintraege(const arrPHListE_4 &Nur, const arrPHListE_4 &Nicht)
{
    if (!oSetups)
        return;
    ToSetupWeitere *w = oSetups->getWeitere();
    w->AuswahlQSOEintraegeNur = Nur;
    w->AuswahlQSOEintraegeNicht = Nicht;
}

bool TAuswahlQSOOptionenFkt::LadeAusDatei(QWidget *aowner, arrPHListE_4 &Nur, arrPHListE_4 &Nicht)
{
    try {
        TSpeicherQSOOptionenCtrl ctrl(aowner, TRecAuswahlValues{}, true);
        // Nothing is written to the rows before this succeeds, so a cancelled choice leaves them
        // untouched.
        if (!ctrl.Execute())
            return false;
        const TRecAuswahlValues &v = ctrl.AuswahlValues;
        for (int i = 0; i < 4; ++i) {
            // The numbers are saved as signed bytes, and the cast undoes that: 255 is saved as -1
            // and becomes 255 again, 200 goes through -56.
            Nur[i].FeldNr = uint8_t(v.auswFeldnur[i]);
            Nur[i].opNr = uint8_t(v.auswOpnur[i]);
            qdqso::setBedingung(Nur[i], v.auswWertnur[i].str());
            Nicht[i].FeldNr = uint8_t(v.auswFeldnicht[i]);
            Nicht[i].opNr = uint8_t(v.auswOpnicht[i]);
            qdqso::setBedingung(Nicht[i], v.auswWertnicht[i].str());
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void TAuswahlQSOOptionenFkt::SpeicherInDatei(QWidget *aowner, const arrPHListE_4 &Nur,
                                             const arrPHListE_4 &Nicht)
{
    TRecAuswahlValues v;
    for (int i = 0; i < 4; ++i) {
        v.auswFeldnur[i] = int8_t(Nur[i].FeldNr);
        v.auswOpnur[i] = int8_t(Nur[i].opNr);
        // A saved selection keeps at most 100 characters of a value, while the settings rows are
        // filled with up to 255 from the dialog.
        v.auswWertnur[i].setStr(qdqso::bedingungText(Nur[i]).left(qdprint::kMaxGespeichertLaenge));
        v.auswFeldnicht[i] = int8_t(Nicht[i].FeldNr);
        v.auswOpnicht[i] = int8_t(Nicht[i].opNr);
        v.auswWertnicht[i].setStr(
            qdqso::bedingungText(Nicht[i]).left(qdprint::kMaxGespeichertLaenge));
    }
    try {
        TSpeicherQSOOptionenCtrl ctrl(aowner, v, false);
        ctrl.Execute();
    } catch (const std::exception &) {
    }
}

// Each list gets all four rows of its page, blank ones included. They are copies, so later changes
// to the settings do not affect a list already built.
void TAuswahlQSOOptionenFkt::AufbauListeAusSetup(TPHListEListe &NurWennListe,
                                                 TPHListEListe &nichtWennListe)
{
    NurWennListe.clear();
    nichtWennListe.clear();
    arrPHListE_4 nur{}, nicht{};
    GetEintraege(nur, nicht);
    NurWennListe.assign(nur.begin(), nur.end());
    nichtWennListe.assign(nicht.begin(), nicht.end());
}

TAuswahlQSOOptionenFkt &oAuswahlQSOOptionenFkt()
{
    static TAuswahlQSOOptionenFkt f;
    return f;
}
