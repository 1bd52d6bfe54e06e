#pragma once
// The program's layout object: the classic layout of ToLayoutBasis and the painting of the
// owner-drawn menus (popup items, general popup items, main-menu drop-downs and the menu bar).
#include "base/Seam.h"
#include "ui/LayoutBasis.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;
class TqvForm;

// What the menu painters read of one menu item.
struct MenueEintrag
{
    QString Caption; // as set on the item, "&" and markers included; "-" for a separator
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
    // Top-level items of the main menu bar.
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

private:
    void ZeichnePopupBild(const MenueEintrag &sender, const QRect &arect, QPainter &acanvas,
                          TqvForm *f, uint32_t hintergrund) const;
};

// The program's one layout object.
ToLayout &oLayout();
