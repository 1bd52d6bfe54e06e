#pragma once
// The program's layout object: the classic layout of ToLayoutBasis and the painting of the
// owner-drawn menus (popup items, general popup items, main-menu drop-downs and the menu bar).
#include "base/Seam.h"
#include "ui/LayoutBasis.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

class QLabel;
class QPainter;
class QTabWidget;
class QWidget;
class TqvForm;

// What the menu painters read of one menu item.
struct MenueEintrag
{
    QString Caption; // as set on the item, "&" and markers included; "-" for a separator
    QString Kurztaste; // the item's shortcut as text, empty without one
    bool Enabled = true;
    bool Checked = false; // ticked
};

class ToLayout : public ToLayoutBasis
{
public:
    // Popup items of context menus and the main window's extra menus.
    void GlobPopupMeasureItem(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                              TqvForm *f) const;
    void GlobPopupDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                           bool Selected, TqvForm *f) const;
    // Popup items of general menus: plain text.
    void GlobPopupMeasureItemallg(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                                  TqvForm *f) const;
    void GlobPopupDrawItemallg(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                               bool Selected, TqvForm *f, bool DatumZeichen) const;
    // Items of the main menu's drop-downs, and their second drawing of the design editor.
    void GlobHauptmenueMeasureItem(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                                   TqvForm *f) const;
    void GlobHauptmenueDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                bool Selected, TqvForm *f) const;
    void GlobHauptmenueDrawItem2(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                 bool Selected, TqvForm *f) const;
    // Top-level items of the main menu bar, and the ground of the bar behind them.
    uint32_t HauptmenueGrundFarbe() const;
    void GlobHauptmenueMeasureItemw(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                                    TqvForm *f) const;
    void GlobHauptmenueDrawItemw(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                 bool Selected, TqvForm *f) const;

    // Number of the popup picture for a caption (-1: none) and the picture's resource name
    // (an image-list entry when the table says so).
    static int32_t PopupBildNummer(const QString &caption);
    static QString PopupBildName(int32_t nr);
    static int32_t HauptmenueBildNummer(const QString &text);
    static QString HauptmenueBildName(int32_t nr);

    // What the menu bar needs of the main window: the width of its toolbar and whether its
    // home item is enabled.
    qdbase::Seam<int32_t()> HauptToolbarBreite;
    qdbase::Seam<bool()> StartseiteAktiv;

    // --- Title bands and subtitles (TitelBand.cpp)
    // Builds a title band on p (nullptr: a new one at the top of f): the window-head
    // picture, the small logo and the caption in white; vollseite builds the taller head of
    // a full page with its page picture.
    void ErstelleTitelGradientenVx5(TqvForm *f, QWidget *p, bool bigpages, bool vollseite,
                                    bool mitVx5Logo, bool titelwechselbar);
    void LogokleinObenrechts(TqvForm *f, QWidget *paintpanelvollseite, const QString &apanelname);
    // Puts the page picture for the upper-case caption on bild (empty for other captions).
    static void TitelBildZuCaption(QLabel *bild, const QString &caption);
    // Turns a subtitle panel into a thin silver line with the caption boxed at its right.
    void ErstelleUntertitelVx5(QWidget *f, QWidget *p, bool nachuntenversetzen);
    // Fills the left-hand menu panel with a gradient picture.
    void ImageLinksVx5(QWidget *f, QWidget *p, bool Bild);
    // A shadow edge along the left (or top) of a button bar.
    void SchattenLeiste(TqvForm *f, QWidget *p, bool waagerecht, bool schalterverschieben,
                        bool schwach);
    // The latest band built and its caption label; they belong to the form.
    QPointer<QWidget> LastGradientPanel;
    QPointer<QLabel> LastGradientLabel;

    // --- Bottom panels, browse frames and page captions (UntenPanel.cpp)
    void FormLayoutVx5(QWidget *bevelunten, QWidget *bevelunten2, QWidget *panelunten,
                       QWidget *panelbuttonsvx4, int32_t paneluntenheight, QWidget *pForm,
                       QWidget *panelCalllIstoben, TqvForm *f, bool mitVx5Logo, bool mitMuster);
    void AnpassungPanelUnten(TqvForm *f, int32_t paneluntenheight, QWidget *panelunten,
                             QWidget *panelbuttonsvx4);
    // The frame around a browse panel; the browse panel's own parts are set by its layout.
    void AnpassungLayoutBrow(TqvForm *tf, QWidget *pForm, QWidget *panelalle, QWidget *paneloben,
                             QWidget *panelunten, QWidget *gradientoben, QWidget *gradientunten,
                             QWidget *bevelunten, QWidget *bevelunten2, QLabel *lcaption,
                             QWidget *panelabstand, QWidget *panelbuttonsvx4, int32_t btnheight,
                             QWidget *btnRandrechts, QWidget *btnRandlinks, QWidget *browrandrechts,
                             QWidget *browrandlinks, bool mitMuster, bool hgcolor,
                             int32_t untenheight);
    // Shows the title found on page in every title-band caption of f.
    void PagesSetCaption(QWidget *f, QWidget *page, bool vx);
    // Window geometry is kept only by the newer layout, which is off.
    void SpeicherFensterPosition(TqvForm *f, const QByteArray &Kuerzel);
    bool LeseFensterPosition(TqvForm *f, const QByteArray &Kuerzel);
    bool paintpanelvollseiteChange(QObject *sender, const QString &caption);
    // Height of the current screen; tests fake small screens.
    static int32_t standardBildschirmHoehe();
    qdbase::Seam<int32_t()> BildschirmHoehe{&ToLayout::standardBildschirmHoehe};

    // --- Form and page layout (FormLayout.cpp)
    // Colours and arranges a dialog by the names and tags of its widgets, then runs FormVx4.
    // Replaces the base class's version, which only the newer layout would call.
    bool FormLayout(TqvForm *f, bool mitscaleall);
    // The same for a dialog with pages; with standardpages its left-hand page menu becomes
    // the painted menu.
    bool FormLayoutPages(TqvForm *f, bool standardpages, bool mitscaleall, bool titelwechselbar);
    void pagesMenueMouseMove(QWidget *f, QObject *sender);
    void PagesSetMenueColor(QWidget *f, QWidget *sender, bool &menuechanged);
    void PagesHideMenuePunkt(QWidget *f, int32_t atag);
    void PagesShowMenuePunkt(QWidget *f, int32_t atag);
    void pagesMenueClick(QWidget *f, QTabWidget *pages, QObject *sender);
    void pagesIncActivePage(QWidget *f, QTabWidget *pages, int32_t key);
    // The call of FormVx4 made by the form layouts; tests count the runs.
    qdbase::Seam<bool(TqvForm *, bool, bool, bool, QWidget *)> FormVx4Lauf{
        [this](TqvForm *f, bool a, bool s, bool sa, QWidget *t) {
            return FormVx4(f, a, s, sa, t);
        }};

    // --- Inactive look while a sub-dialog runs (AusInForm.cpp)
    void AusForm(QWidget *p);
    void InForm(QWidget *p, QWidget *akt);

private:
    void ZeichnePopupBild(const MenueEintrag &sender, const QRect &arect, QPainter &acanvas,
                          TqvForm *f, uint32_t hintergrund) const;
};

// The program's one layout object.
ToLayout &oLayout();
