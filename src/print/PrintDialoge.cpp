// The printer dialogs: the only part of the print service that needs QtWidgets.
#include "print/PrinterSS.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace qdprint {

bool TPrinterSS::DoPrintSetupDialog()
{
    QPrinter *p = qprinter();
    if (!p)
        return false;
    QPageSetupDialog d(p, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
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
