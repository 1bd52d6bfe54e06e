#pragma once
// The editor's "Optionen" dialog: grid, rulers, cross-hair, sheet placement on a test print,
// the editor's start mode and the placeholder rules.
#include "ui/qvForm.h"

#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QCloseEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qdlabel {

// The dialog's values; the byte booleans come back as 0 or 1.
struct TLabelGitterOptionenEingCtrlRec
{
    uint8_t eGitter_b = 0;
    uint8_t eGitterAus_b = 0;
    uint8_t eLineal_b = 0;
    uint8_t eFadenkreuz_b = 0;
    double eAbstand_e = 0; // grid spacing, mm
    uint32_t FarbeVoll = 0;
    uint8_t eAusrLinks_b = 0, eAusrRechts_b = 0, eAusrHZentriert_b = 0;
    uint8_t eAusrOben_b = 0, eAusrUnten_b = 0, eAusrVZentriert_b = 0;
    uint8_t rMEAbfrageBeiStart = 0; // 0 ask, 1 current label, 2 the choice
    uint8_t eDSNummerauto_b = 0;
    uint8_t eRSTrErsetzung_b = 0;
};

class TLabelGitterOptionenEingForm;

class TLabelGitterOptionenEingCtrl
{
public:
    explicit TLabelGitterOptionenEingCtrl(QWidget *aowner);
    ~TLabelGitterOptionenEingCtrl();
    // True when the user left with OK; only then ERec holds the edited values.
    bool Execute();

    QWidget *aowner = nullptr;
    TLabelGitterOptionenEingCtrlRec ERec;
};

class TLabelGitterOptionenEingForm : public TqvForm
{
public:
    TLabelGitterOptionenEingForm(QWidget *aowner, TLabelGitterOptionenEingCtrl *Ctrl);
    void DatenInForm(const TLabelGitterOptionenEingCtrlRec &R);
    // A spacing that is no number or not above 0 keeps the value R already holds.
    void DatenAusForm(TLabelGitterOptionenEingCtrlRec &R) const;
    void btnFarbeVollClick();

    QCheckBox *eGitter = nullptr, *eGitterAus = nullptr, *eLineal = nullptr, *eFadenkreuz = nullptr,
              *eDSnummerauto = nullptr, *eRSTrErsetzung = nullptr;
    QLineEdit *eAbstand = nullptr;
    QWidget *PanelFarbeVoll = nullptr, *PanelFarbeVollUntergrund = nullptr;
    QWidget *lFarbeVoll = nullptr, *lDSNummerauto = nullptr;
    QPushButton *btnFarbeVoll = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr;
    QRadioButton *eAusrLinks = nullptr, *eAusrHZentriert = nullptr, *eAusrRechts = nullptr;
    QRadioButton *eAusrOben = nullptr, *eAusrVZentriert = nullptr, *eAusrUnten = nullptr;
    QButtonGroup *radioMEAbfrageBeiStart = nullptr;
    TLabelGitterOptionenEingCtrl *Ctrl = nullptr;

protected:
    // Escape and the close box after a change ask whether to keep it.
    void closeEvent(QCloseEvent *e) override;

private:
    uint32_t m_farbe = 0;
    uint32_t m_farbeGezeigt = 0;
};

} // namespace qdlabel
