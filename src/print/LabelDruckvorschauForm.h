#pragma once
// The preview window of a print run: one page at a time, paging and zoom.
#include "ui/qvForm.h"
#include "label/formats/DruckLauf.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace qdprint {

class TSeitenRenderer;

class TLabelDruckvorschauFormVx4 : public TqvForm
{
    Q_OBJECT
public:
    // Opens on the first page of r, the whole page fitted into the window.
    TLabelDruckvorschauFormVx4(QWidget *aowner, TSeitenRenderer &r);

    void btnVSeiteClick();
    void btnNSeiteClick();
    void btnZoomPlusClick();
    void btnZoomMinusClick();
    void ToolButton3Click();
    void ToolButton4Click();
    // Shows page n (1-based).
    void SetSeite(int32_t n);
    // Zooms one step in (was 3) or out (was 4), the point p of the page picture staying where
    // it is in the window.
    void ZoomAnPunkt(int was, QPoint p);

    const TVorschauNavigation &Navigation() const { return nav_; }
    // The page picture as shown.
    QImage SeitenBild() const;
    QScrollArea *Blatt() const { return scroll_; }

    QPushButton *btnZoomPlus = nullptr;
    QPushButton *btnZoomMinus = nullptr;
    QPushButton *ToolButton3 = nullptr;
    QPushButton *ToolButton4 = nullptr;
    QPushButton *btnVSeite = nullptr;
    QPushButton *btnNSeite = nullptr;
    QLabel *laktseite = nullptr;
    // One entry per page; a click shows that page.
    QListWidget *lbSeiten = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void zeige();
    // Sets the zoom, keeping the point p of the picture at the same place in the window.
    void zoomeAuf(double zoom, QPointF p);
    QSize seitePix100() const;

    TSeitenRenderer &r_;
    TVorschauNavigation nav_;
    QLabel *bild_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    bool eingepasst_ = false;
};

} // namespace qdprint
