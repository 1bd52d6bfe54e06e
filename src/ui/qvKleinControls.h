#pragma once
// Small controls of the program's own: mouse-aware label and panel, the label preview panel,
// the see-through panel, the splitter, the patterned scroll box, the one-level menu tree,
// the browse grid, the caption line, the flat arched button and the link label.
#include "base/Seam.h"
#include "label/elements/KonvFunc.h"
#include "base/LayoutTypen.h"
#include "ui/Winskal.h"
#include "ui/qvEdit.h"
#include "ui/qvPanel.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QMenu;
class QTimer;
class TqvForm;

// Background patterns of the painted panels.
inline constexpr enumPaintPanelMuster ePaintPNone = ePaintPanelMusterKeins;

namespace qdui {
// The pattern painter: paints the pattern of that kind for the control into the rectangle;
// false when it painted nothing (the caller then paints the platform look). Without a
// painter installed nothing is painted.
using MusterMaler = bool(enumPaintPanelMuster muster, enumThemaMusterID id, QWidget *control,
                         QPainter &p, const QRect &ziel);
qdbase::Seam<MusterMaler> &PaintMuster();
// A pattern that the contrast colour schemes do without.
enumPaintPanelMuster MusterImSchema(enumPaintPanelMuster muster);
// v design units in pixels for the form the widget stands on (v itself without one).
int32_t W(const QWidget *w, int32_t v, enumFontFaktor k);
} // namespace qdui

// A control that reports the mouse entering and leaving it while it is enabled.
template <class Basis> class TqvMausMelder : public Basis
{
public:
    using Basis::Basis;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void enterEvent(QEnterEvent *) override { melde(OnMouseEnter); }
    void leaveEvent(QEvent *) override { melde(OnMouseLeave); }

private:
    void melde(const TNotifyEvent &e)
    {
        if (this->isEnabled() && e)
            e(this);
    }
};

class TqvMouseLabel : public TqvMausMelder<QLabel>
{
    Q_OBJECT
public:
    using TqvMausMelder<QLabel>::TqvMausMelder;
};

class TqvMousePanel : public TqvMausMelder<TqvPanel>
{
    Q_OBJECT
public:
    using TqvMausMelder<TqvPanel>::TqvMausMelder;
};

// The panel on which the label screens show a card or label preview.
class TGetLabelPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TGetLabelPanel(QWidget *parent = nullptr);

    qdlabel::TqvKonvPix2mmFunc OnKonvPix2mm;
    qdlabel::TqvKonvmm2PixFunc OnKonvmm2Pix;
    double dpix = 0; // pixels per millimetre of the preview

    double KonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) const;
    int32_t Konvmm2Pix(double e, bool horiz, bool forpaint, bool absolut) const;
    int32_t PixelsPerInchx() const;
    int32_t PixelsPerInchy() const { return PixelsPerInchx(); }
};

// A panel that shows what lies behind it.
class TqvTransPanel : public TqvPanel
{
    Q_OBJECT
public:
    explicit TqvTransPanel(QWidget *parent = nullptr);
    bool hatSchnappschuss() const { return !FBackground.isNull(); }

protected:
    void paintEvent(QPaintEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void nimmSchnappschuss();
    QImage FBackground;
    bool m_imSchnappschuss = false;
};

// Splitter with an optional pattern mode and grab handles on its two panels.
class TqvSplitter : public QSplitter
{
    Q_OBJECT
public:
    explicit TqvSplitter(Qt::Orientation o, QWidget *parent = nullptr);

    QPointer<TqvTransPanel> p1, p2;
    QWidget *panel1 = nullptr; // the panel that takes the rest
    QWidget *panel2 = nullptr; // the panel the splitter sizes
    QTimer *Timer = nullptr;
    bool Aktiv = false; // the mouse is over the splitter (pattern mode)

    void MitMuster(bool on);
    bool HatMuster() const { return MitMuster_b; }
    void ErstelleAnfasser();
    void PositioniereAnfasser();
    void ZeigeAnfasser(bool visible);
    void EntferneAnfasser();
    void DoOnMouseEnter();
    void DoOnMouseLeave();
    // Whether the bar paints itself now (pattern mode over a patterned parent paints nothing
    // while the mouse is elsewhere).
    bool maltBalken() const;

protected:
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void pruefeMaus();
    void greife(TqvTransPanel *anfasser);
    bool MitMuster_b = false;
};

// Scroll box with a background pattern that keeps its painted children redrawn.
class TqvPaintScrollBox : public QScrollArea
{
    Q_OBJECT
public:
    explicit TqvPaintScrollBox(QWidget *parent = nullptr);

    TNotifyEvent OnScrollVert;
    TNotifyEvent OnScrollHorz;
    enumThemaMusterID ThemaMusterID = eThemaMusterIDKeins;

    enumPaintPanelMuster Muster() const { return fMuster; }
    void SetMuster(enumPaintPanelMuster m);
    void ZeichneKinderNeu();

protected:
    void wheelEvent(QWheelEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void gescrollt(Qt::Orientation o, int pos);
    enumPaintPanelMuster fMuster = ePaintPNone;
    int32_t althpos = 0, altvpos = 0;
};

// One-level tree of the left-hand menu panel with hover tracking.
class TqvPaintTreeview : public QTreeWidget
{
    Q_OBJECT
public:
    TqvPaintTreeview(QWidget *parent, int32_t itemheight);

    enumThemaMusterID ThemaMusterID = eThemaMusterIDKeins;
    enumPaintPanelMuster Muster() const { return fMuster; }
    void SetMuster(enumPaintPanelMuster m);

    int32_t Getmouseoverindex() const { return mouseoverindex; }
    // Item height in pixels.
    int32_t ZeilenHoehe() const;
    void resizetreeview();
    void SetAktuell(int32_t absIndex);
    void AfterDpiChange();
    // Absolute index of the node or child at client y; -1 below all nodes.
    int32_t IndexBeiY(int32_t y) const;
    static int32_t AbsoluterIndex(const QTreeWidgetItem *item);

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    int32_t itemheight = 0;
    int32_t mouseoverindex = -1;
    enumPaintPanelMuster fMuster = ePaintPNone;
};

// Data grid of the browse panels: hover row, remembered row height, no in-place editing.
class TqvMouseDBGrid : public TqvMausMelder<QTableView>
{
    Q_OBJECT
public:
    explicit TqvMouseDBGrid(QWidget *parent = nullptr);

    std::function<void(QMouseEvent *)> OnMouseDown;
    // The grid's cell click (column).
    std::function<void(int32_t col)> OnCellClick;

    int32_t LastMouseX = 0, LastMouseY = 0;
    int32_t MouseRow = -1;
    bool nAnpassungDefaultrowheight = false;

    int32_t DefaultRowHeight() const;
    void setDefaultRowHeight(int32_t h);
    int32_t defaultRowHeightAlt() const { return defaultrowheight_; }
    void InvalidateRowGrid(int32_t row);
    void MouseToCell(int32_t x, int32_t y, int32_t &col, int32_t &row) const;
    void SetDefaultRowheightalt(int32_t h);
    void ReSetDefaultRowHeightalt();
    static bool CanEditShow() { return false; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ColWidthsChanged();
    int32_t defaultrowheight_ = 0;
    bool m_spalteGezogen = false;
    bool m_imLayout = false;
};

// One-pixel line under a caption label up to its input control.
class TZAKLinie : public QWidget
{
    Q_OBJECT
public:
    explicit TZAKLinie(QWidget *parent = nullptr);

    QWidget *OwnerLeft() const { return FOwnerLeft; }
    QWidget *OwnerRight() const { return FOwnerRight; }
    void setOwnerLeft(QWidget *w);
    void setOwnerRight(QWidget *w);
    void Update();
    uint32_t PenColor() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPointer<QWidget> FOwnerLeft, FOwnerRight;
    uint32_t m_pen = 0xEFEFEF;
};

// Flat speed button with arched corners.
class TZAKBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit TZAKBtn(QWidget *parent = nullptr);
    uint32_t zakcolor = 0xAADFFF;

protected:
    void paintEvent(QPaintEvent *e) override;
};

enum TLabelType : uint8_t {
    hmHTTP,
    hmMAIL,
    hmFTP,
    hmNews,
    hmCUSTOM,
};

// Link label that opens a web, mail, FTP or news target.
class TJNUrlLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TJNUrlLabel(QWidget *parent = nullptr);
    ~TJNUrlLabel() override;

    QString URL;
    QString MailSubject;

    TLabelType LabelType() const { return FLabelType; }
    void setLabelType(TLabelType t);
    uint32_t URLColStd() const { return FColStd; }
    void setURLColStd(uint32_t c);
    uint32_t URLColPre() const { return FColPre; }
    void setURLColPre(uint32_t c);
    bool AllowDown() const { return FAllowDown; }
    void setAllowDown(bool b);
    bool Effect98() const { return FEffect98; }
    void setEffect98(bool b);
    QMenu *PopupMenu() const { return FPopupMenu; }

    // The target a click opens.
    QString Ziel() const;
    void OpenObject(const QString &ziel);
    // The click of the label: OnClick, then the target opens.
    void Click();
    TNotifyEvent OnClick;

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void setzeFarbe(uint32_t c);
    void setzeUnterstrich(bool u);
    // The hover look of the 98 effect: colour and underline while the mouse is over the link.
    void zeigeUeber(bool ueber);
    QMenu *FPopupMenu = nullptr;
    TLabelType FLabelType = hmHTTP;
    uint32_t FColStd = 0xFF0000;
    uint32_t FColPre = 0x0000FF;
    bool FAllowDown = false;
    bool FEffect98 = false;
};
