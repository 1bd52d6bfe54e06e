// The windows of the print service and the print run: the part of printing that needs
// QtWidgets, installed into the core's seams at start.
#include "print/DruckDialoge.h"

#include "label/druck/PrinterSS.h"
#include "label/formats/LabelDruckLauf.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelDruckvorschauForm.h"
#include "print/LabelFrageDruckwiederholung.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "ui/DateiNamenQuelle.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace qdprint {

namespace {

// hoch goes in as the preset orientation and comes back as the chosen one. On cancel, gewaehlt and
// hoch keep the caller's values.
bool druckerEinrichtung(const QStringList &drucker, const QString &vorwahl, QString &gewaehlt,
                        bool &hoch)
{
    TDruckerWahlRec R;
    R.drucker = drucker;
    R.mitDatei = false;
    R.vorwahl = vorwahl;
    R.hoch = hoch;
    TDruckerWahlForm f(QApplication::activeWindow());
    f.DatenInForm(R);
    if (f.ShowTransparentModal() != mrOk)
        return false;
    f.DatenAusForm(R);
    gewaehlt = R.gewaehlt;
    hoch = R.hoch;
    return true;
}

// The dialog works directly on p, so the caller's printer carries the accepted settings.
bool druckDialog(QPrinter &p)
{
    QPrintDialog d(&p, QApplication::activeWindow());
    qdui::nurDateinamen(d);
    return d.exec() == QDialog::Accepted;
}

void vorschau(TSeitenRenderer &r)
{
    TLabelDruckvorschauFormVx4 form(nullptr, r);
    form.ShowTransparentModal();
}

// gesendet is handed on by address, which is enough because ctrl lives only during this call.
QStringList ergebnisListe(TdbProject &dbLabel, enumSchluessel sortierung, bool bisZumEnde,
                          const QSet<QString> &gesendet)
{
    TLabelListeGedrucktCtrl ctrl;
    ctrl.init(nullptr, &dbLabel, nullptr, sortierung, bisZumEnde, &gesendet);
    // A cancelled window and a run without errors both give an empty list, so the caller cannot
    // tell them apart by the answer.
    if (ctrl.Execute())
        return ctrl.Fehler;
    return {};
}

} // namespace

void installiereDruckDialoge()
{
    // A function set here must fit its seam's signature; a new print dialog needs its own line, or
    // its seam keeps what it held before.
    DruckerEinrichtungDialog().set(druckerEinrichtung);
    DruckDialog().set(druckDialog);
    DruckerWahl().set(DruckerFuerDruckWaehlen);
    DruckwiederholungFenster().set(FrageDruckwiederholungDialog);
    DruckVorschauZeigen().set(vorschau);
    DruckErgebnisListe().set(ergebnisListe);
}

} // namespace qdprint
