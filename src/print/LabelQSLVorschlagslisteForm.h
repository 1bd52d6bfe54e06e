#pragma once
// The window of the suggestion list: further QSOs of a call with a tick each and the QSL-sent
// character to set.
#include "print/QSOHakenForm.h"

#include <QStringList>

class QLabel;
class TqvBitBtn;
struct TLabelQSLVorschlagslisteCtrlRec;

class TLabelQSLVorschlagslisteForm : public TQSOHakenForm
{
    Q_OBJECT
public:
    TLabelQSLVorschlagslisteForm(QWidget *aowner, bool QSLDruck);
    void InitMitDaten(bool QSLDruck);
    void DatenInForm(const TLabelQSLVorschlagslisteCtrlRec &R);
    void DatenAusForm(TLabelQSLVorschlagslisteCtrlRec &R) const;

    void btnOKClick();

    bool QSLDruck = true;

    QLabel *lErklaerung = nullptr;
    QWidget *PanelSetzen = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    TqvBitBtn *btnAbbruch = nullptr;
    TqvBitBtn *btnOK = nullptr;
    TqvBitBtn *btnHilfe = nullptr;
};
