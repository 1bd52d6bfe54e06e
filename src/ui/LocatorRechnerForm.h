#pragma once
// The classic form of the locator calculator.
#include "ui/qvForm.h"
#include "ui/LocatorRechner.h"

#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class TqvBitBtn;
class TqvEdit;

class TToolsKalklocForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TToolsKalklocForm(TToolsKalklocCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm(const TToolsKalklocCtrlRec &r);
    void DatenAusForm(TToolsKalklocCtrlRec &r) const;

    // Shows the group pair of the notation: 1 the second, 2 the third, any other the first.
    void ZeigeGradauswahl(int32_t index);
    // The range check of a minute or second edit as it is left; false when it showed the
    // notice.
    bool PruefeMinSec(TqvEdit *e);

    // Distance
    TqvEdit *eLoc1 = nullptr, *eLoc2 = nullptr;
    TqvBitBtn *btnEntfernung = nullptr;
    QLabel *lQRB = nullptr, *lBeam = nullptr;
    QComboBox *eGradauswahl = nullptr;
    // Coordinates of a locator
    QGroupBox *Koordinaten1 = nullptr, *Koordinaten2 = nullptr, *Koordinaten3 = nullptr;
    TqvEdit *eKLoc1 = nullptr, *eKLoc2 = nullptr, *eKLoc3 = nullptr;
    TqvBitBtn *btnKoordinaten1 = nullptr, *btnKoordinaten2 = nullptr, *btnKoordinaten3 = nullptr;
    QLabel *lKBgrad1 = nullptr, *lKBmin1 = nullptr, *lKBsec1 = nullptr, *lKLgrad1 = nullptr,
           *lKLmin1 = nullptr, *lKLsec1 = nullptr, *llricht1 = nullptr, *lbricht1 = nullptr;
    QLabel *lKBgrad2 = nullptr, *lKBmin2 = nullptr, *lKLgrad2 = nullptr, *lKLmin2 = nullptr,
           *llricht2 = nullptr, *lbricht2 = nullptr;
    QLabel *lKBgrad3 = nullptr, *lKLgrad3 = nullptr, *llricht3 = nullptr, *lbricht3 = nullptr;
    // Locator of coordinates
    QGroupBox *Suchen1 = nullptr, *Suchen2 = nullptr, *Suchen3 = nullptr;
    TqvEdit *esbgrad1 = nullptr, *esbmin1 = nullptr, *esbsec1 = nullptr, *eslgrad1 = nullptr,
            *eslmin1 = nullptr, *eslsec1 = nullptr;
    TqvEdit *esbgrad2 = nullptr, *esbmin2 = nullptr, *eslgrad2 = nullptr, *eslmin2 = nullptr;
    TqvEdit *esbgrad3 = nullptr, *eslgrad3 = nullptr;
    QComboBox *eSBRicht1 = nullptr, *eSLRicht1 = nullptr, *eSBRicht2 = nullptr,
              *eSLRicht2 = nullptr, *eSBRicht3 = nullptr, *eSLRicht3 = nullptr;
    TqvBitBtn *btnSuchen1 = nullptr, *btnSuchen2 = nullptr, *btnSuchen3 = nullptr;
    QLabel *lsloc1 = nullptr, *lsloc2 = nullptr, *lsloc3 = nullptr;
    // Bottom buttons
    TqvBitBtn *btnEndevx4 = nullptr;
    TqvBitBtn *btnuebernahme = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Runs one calculation of the controller on the form's values.
    void berechne(void (TToolsKalklocCtrl::*rechnung)(TToolsKalklocCtrlRec &), bool locator);

    TToolsKalklocCtrl &m_ctrl;
    QList<TqvEdit *> m_minSecEdits;
    QString m_loc1; // locator of the last coordinate calculation
};
