#pragma once
// The printer and font dialog "Druckabfrage": printer and orientation, the four page margins
// in millimetres and the print font, all held by the print service.
#include "base/Seam.h"
#include "ui/qvForm.h"
#include "base/LayoutTypen.h"

#include <QString>
#include <cstdint>
#include <memory>

class QLabel;
class QSpinBox;
class TqvBitBtn;

struct TToolsDruckDialogCtrlRec
{
    int32_t elinks_i = 0;
    int32_t eoben_i = 0;
    int32_t eunten_i = 0;
    int32_t erechts_i = 0;
    bool elinks_en = false;
    bool eoben_en = false;
    bool eunten_en = false;
    bool erechts_en = false;
    bool schrift_en = false;
    QString ldrucker_s;
    QString lschrift_s;
};

class TToolsDruckDialogForm;

class TToolsDruckDialogCtrl
{
public:
    TToolsDruckDialogCtrl();
    ~TToolsDruckDialogCtrl();
    TToolsDruckDialogCtrl(const TToolsDruckDialogCtrl &) = delete;
    TToolsDruckDialogCtrl &operator=(const TToolsDruckDialogCtrl &) = delete;

    // Margins in mm (0 or less: keep the service's margin, field greyed), afsize in points
    // (0: font controls greyed), afcolor a stored colour (0: keep the service's colour).
    static std::unique_ptr<TToolsDruckDialogCtrl> InitDirekt(int32_t Nr, int32_t linksr,
                                                             int32_t rechtsr, int32_t obrand,
                                                             int32_t untrand, bool oquer,
                                                             const QString &afname, int32_t afsize,
                                                             uint32_t afcolor, TFontStyles afstyle);
    void InitMitDaten(int32_t Nr, int32_t linksr, int32_t rechtsr, int32_t obrand, int32_t untrand,
                      bool oquer, const QString &afname, int32_t afsize, uint32_t afcolor,
                      TFontStyles afstyle);
    // True on OK; the margins then go to the print service.
    bool Execute();
    // The system printer dialog; true when confirmed.
    bool DruckerDialog(TToolsDruckDialogCtrlRec &r);
    // The font dialog; true when confirmed. The font label is rebuilt either way.
    bool SchriftDialog(TToolsDruckDialogCtrlRec &r);
    // Font name, "  ", size "pt", then " fett" and " kursiv" as the service's font has them.
    static QString SchriftText();

    int32_t Nr = 0;
    int32_t linksr = 0;
    int32_t rechtsr = 0;
    int32_t obrand = 0;
    int32_t untrand = 0;
    bool oquer = false;
    QString afname;
    int32_t afsize = 0;
    uint32_t afcolor = 0;
    TFontStyles afstyle = 0;
    std::unique_ptr<TToolsDruckDialogForm> Form;
    int32_t setupid = 0;
};

class TToolsDruckDialogForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TToolsDruckDialogForm(TToolsDruckDialogCtrl &ctrl, QWidget *owner = nullptr);

    void DatenInForm(const TToolsDruckDialogCtrlRec &r);
    void DatenAusForm(TToolsDruckDialogCtrlRec &r) const;

    QLabel *lDrucker = nullptr;
    TqvBitBtn *btnDrucker = nullptr;
    QLabel *lLinks = nullptr, *lRechts = nullptr, *lOben = nullptr, *lUnten = nullptr;
    QSpinBox *eLinks = nullptr, *eRechts = nullptr, *eOben = nullptr, *eUnten = nullptr;
    QLabel *lSchrift = nullptr;
    TqvBitBtn *btnSchrift = nullptr;
    TqvBitBtn *btnDrucken = nullptr;
    TqvBitBtn *btnAbbrechen = nullptr;

private:
    // Greys the bottom bar, runs the step on the form's record and shows the result.
    template <class F> void mitRecord(F schritt);

    TToolsDruckDialogCtrl &m_ctrl;
};

namespace qdtools {
// The print service's system printer dialog; tests answer it.
qdbase::Seam<bool()> &SystemDruckerDialog();
} // namespace qdtools
