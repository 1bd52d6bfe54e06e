#pragma once
// The dialog "Logbuch zuordnen": a short panel with the current log and the family button,
// and the panel with every source.
#include "ui/qvForm.h"
#include "import/ImportFkt.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class TLogbuchZuordnungCtrl;
class TqvBitBtn;

class TLogbuchZuordnungForm : public TqvForm
{
public:
    TLogbuchZuordnungForm(QWidget *aowner, TLogbuchZuordnungCtrl *Ctrl);

    void btnUebernehmenClick();
    void btnUmschaltungClick();
    void Fortschritt(enumEinlesenLBFortschritt mode, int32_t aktuell, int32_t gesamt,
                     const QString &text, bool &abbruchangefordert);

    TLogbuchZuordnungCtrl *Ctrl;
    QWidget *panelKlein = nullptr;
    QWidget *panelalle = nullptr;
    QLabel *laktiv1 = nullptr, *laktiv2b = nullptr, *laktiv3 = nullptr;
    QLabel *laktiv1a = nullptr, *laktiv2a = nullptr, *laktiv3a = nullptr;
    QPushButton *btnUebernehmen = nullptr;
    QPushButton *btnUebernehmen2 = nullptr;
    QPushButton *btnOvadex = nullptr;
    QPushButton *btnOvadexVerdeckt = nullptr;
    QPushButton *btnOvadex2 = nullptr;
    QPushButton *btnOvadex2Verdeckt = nullptr;
    QPushButton *btnUmschaltung = nullptr;
    QToolButton *btnNameVerz = nullptr;
    QToolButton *btnVerz = nullptr;
    QToolButton *btnProgramm = nullptr;
    QToolButton *btnQDLog = nullptr;
    QLabel *lProgress = nullptr;
    QProgressBar *ProgressBar = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

private:
    // Greys the buttons for the call; true closes the dialog with OK.
    void quelle(const std::function<bool()> &aufruf);
};
