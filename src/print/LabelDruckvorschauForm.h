#pragma once
// The preview window of a print run: one page at a time, paging and zoom.
#include "base/qvForm.h"
#include "print/DruckLauf.h"

class QLabel;
class QPushButton;

namespace qdprint {

class TSeitenRenderer;

class TLabelDruckvorschauFormVx4 : public TqvForm
{
    Q_OBJECT
public:
    // Opens on the last page of r.
    TLabelDruckvorschauFormVx4(QWidget *aowner, TSeitenRenderer &r);

    void btnVSeiteClick();
    void btnNSeiteClick();
    void btnZoomPlusClick();
    void btnZoomMinusClick();
    void ToolButton3Click();
    void ToolButton4Click();

    const TVorschauNavigation &Navigation() const { return nav_; }

    QPushButton *btnZoomPlus = nullptr;
    QPushButton *btnZoomMinus = nullptr;
    QPushButton *ToolButton3 = nullptr;
    QPushButton *ToolButton4 = nullptr;
    QPushButton *btnVSeite = nullptr;
    QPushButton *btnNSeite = nullptr;
    QLabel *laktseite = nullptr;

private:
    void zeige();

    TSeitenRenderer &r_;
    TVorschauNavigation nav_;
    QLabel *bild_ = nullptr;
    class QScrollArea *scroll_ = nullptr;
};

} // namespace qdprint
