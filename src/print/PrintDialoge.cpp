// The printer dialogs: the only part of the print service that needs QtWidgets.
#include "print/DruckerWahlForm.h"
#include "print/PrinterSS.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace qdprint {

bool TPrinterSS::DoPrintSetupDialog()
{
    // Our own choice: Qt's page set-up works with native printers only, not with a PDF file.
    TDruckerWahlRec R;
    R.drucker = installierteDrucker();
    R.mitDatei = false;
    const QString aktuell = gewaehlt_ ? getName() : QPrinterInfo::defaultPrinterName();
    R.vorwahl = R.drucker.contains(aktuell) ? aktuell : QString();
    R.hoch = getHochQuer();
    TDruckerWahlForm f(QApplication::activeWindow());
    f.DatenInForm(R);
    if (f.ShowTransparentModal() != mrOk)
        return false;
    f.DatenAusForm(R);
    if (R.gewaehlt.isEmpty())
        setNr(-1);
    else
        setName(R.gewaehlt);
    setHochQuer(R.hoch);
    return true;
}

bool TPrinterSS::DoPrintDialog()
{
    QPrinter *p = qprinter();
    if (!p)
        return false;
    QPrintDialog d(p, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

} // namespace qdprint
