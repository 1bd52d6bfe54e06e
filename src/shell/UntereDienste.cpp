/*
 * Connects the seams of the lower folders to the services that fill them; each printer call is
 * passed straight on to oPrintSS(), so no printer state is kept here.
 */
#include "shell/UntereDienste.h"

#include "data/SetupQd.h"
#include "label/druck/PrintSS.h"
#include "label/druck/PrinterSS.h"
#include "ui/MeldungsCtrl.h"

namespace {

// The printer choice of the print service.
class SystemDrucker : public qddata::DruckerAuswahl
{
public:
    int getAktPrinterNr() override { return qdprint::oPrintSS().getAktPrinterNr(); }
    void setAktPrinterNr(int n) override { qdprint::oPrintSS().setAktPrinterNr(n); }
    QString getAktPrinterName() override { return qdprint::oPrintSS().getAktPrinterName(); }
    void setAktPrinterName(const QString &name) override
    {
        qdprint::oPrintSS().setAktPrinterName(name);
    }
};

} // namespace

void installiereUntereDienste()
{
    qdui::installiereDialogDienste();
    // The static inside is built at the first request, and the reference stays valid until the
    // program ends.
    qddata::druckerAuswahl.set([]() -> qddata::DruckerAuswahl & {
        static SystemDrucker d;
        return d;
    });
    qddata::druckerStartSchritt.set(qdprint::setDruckerStartSchritt);
}
