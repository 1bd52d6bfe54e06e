#pragma once
// The window of the suggestion list: further QSOs of a call with a tick each and the QSL-sent
// character to set.
#include "ui/qvForm.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class TqvBitBtn;
struct TLabelQSLVorschlagslisteCtrlRec;

class TLabelQSLVorschlagslisteForm : public TqvForm
{
    Q_OBJECT
public:
    TLabelQSLVorschlagslisteForm(QWidget *aowner, bool QSLDruck);
    void InitMitDaten(bool QSLDruck);
    void DatenInForm(const TLabelQSLVorschlagslisteCtrlRec &R);
    void DatenAusForm(TLabelQSLVorschlagslisteCtrlRec &R) const;

    void lalleauswaehlenClick();
    void lalleabwaehlenClick();
    void btnOKClick();

    bool QSLDruck = true;

    QLabel *lErklaerung = nullptr;
    QWidget *PanelSetzen = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *esetzen = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lalleauswaehlen = nullptr;
    QLabel *lalleabwaehlen = nullptr;
    QListWidget *liste = nullptr;
    TqvBitBtn *btnAbbruch = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnHilfe = nullptr;

private:
    QStringList zeilen_;
    void setzeAlle(bool an);
};
