#pragma once
// The label check before the template editor opens: name, format, logbook and preview of
// the current label, and the choice to edit it or to pick another one.
#include "ui/qvForm.h"

#include <cstdint>

class QLabel;
class TLabelListeCtrl;
class TqvBitBtn;
struct TLabelListeRec;

namespace qdlabel {
class TLabelListeVorschau;
}

class TLabelOKFrageForm : public TqvForm
{
    Q_OBJECT
public:
    static constexpr int32_t kHilfeKontext = 300020005;

    TLabelOKFrageForm(QWidget *aowner, TLabelListeCtrl *Ctrl);

    void DatenInForm(const TLabelListeRec &R);

    QLabel *lName = nullptr, *lEtikette_ = nullptr, *lDatei = nullptr;
    qdlabel::TLabelListeVorschau *LabelUntergrund = nullptr;
    TqvBitBtn *btnspeichern = nullptr, *btnabbruchvx4 = nullptr;

    TLabelListeCtrl *Ctrl = nullptr;
    QString Etikette, Karte;
    uint8_t EMailtyp = 0;
};
