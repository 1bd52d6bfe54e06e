#pragma once
// "Logbuch öffnen": re-read the label's current log file, or go to the selection of records
// for printing. The modal result is the mode the import run goes on with.
#include "ui/qvForm.h"

#include <cstdint>

class QToolButton;
class TdbProject;
class TqvBitBtn;

class TOeffneLogbuch : public TqvForm
{
public:
    static constexpr int32_t mrNeuEinlesen = 14;

    TOeffneLogbuch(QWidget *aowner, TdbProject *dbLabel);

    // Without a current file only cancel and help are offered.
    void setWaehlbar(bool b);

    void btnUpdateClick();
    void btnAuswahlClick();

    TdbProject *dbLabel;
    QToolButton *btnUpdate = nullptr;
    QToolButton *btnAuswahl = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
};

namespace qdimport {
// Shows the dialog for the import run and answers its modal result.
int32_t ZeigeOeffneLogbuch(TdbProject *dbLabel, bool waehlbar);
} // namespace qdimport
