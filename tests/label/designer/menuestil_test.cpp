// The design editors draw their menus themselves: the pop-up menus as general menus, their own
// menu bar as the main menu, with the main window's scaling.
#include "label/formats/entwurf_fixture.h"

#include "data/oSetups.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD3Ctrl.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/formats/dbEtikKarte.h"
#include "support/modal_runner.h"
#include "ui/qvMenu.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace menuestil_test {

using namespace qdlabel;
using namespace qdtest;

namespace {

// Checks who draws the menus of the two design editors, both by asking a menu's style for its kind
// and by painting single items into an image and counting dark pixels. Each test first sets the
// seam that picks the layout, then builds the controller, which creates the newer editor's control
// (QD4Ctrl) or the classic one's (QD3Ctrl), and looks at the menus once Execute has returned. The
// helpers here read the kind as text and walk the pop-ups with their submenus; the free functions
// further down do the painting. The screen reader test expects the platform style instead.
class MenueStil : public EntwurfTest
{
protected:
    void SetUp() override
    {
        EntwurfTest::SetUp();
        // The macro stops SetUp when a fatal failure happened inside aufQslKarte; a plain call
        // would carry on, since an ASSERT leaves only its own function.
        ASSERT_NO_FATAL_FAILURE(aufQslKarte());
    }

    // The kind a menu is drawn with; empty when the platform style draws it.
    static QString art(QWidget *m)
    {
        // A null menu and a style of another class both end in "Qt", so callers that expect a menu
        // check the pointer first.
        auto *s = m ? qobject_cast<TqvMenueStil *>(m->style()) : nullptr;
        if (!s)
            return QStringLiteral("Qt");
        switch (s->art()) {
        case TqvMenueStil::Art::Popup:
            return QStringLiteral("Popup");
        case TqvMenueStil::Art::PopupAllg:
            return QStringLiteral("PopupAllg");
        case TqvMenueStil::Art::Hauptmenue:
            return QStringLiteral("Hauptmenue");
        case TqvMenueStil::Art::Hauptmenue2:
            return QStringLiteral("Hauptmenue2");
        case TqvMenueStil::Art::Hauptmenuew:
            return QStringLiteral("Hauptmenuew");
        }
        return QString();
    }

    // Every menu below m (its submenus) is drawn with the kind k.
    static void alleUnter(QMenu *m, const QString &k)
    {
        for (QAction *a : m->actions())
            if (a->menu()) {
                EXPECT_EQ(art(a->menu()), k) << a->text().toStdString();
                // Goes down to any depth; the kind of m itself is left to the caller.
                alleUnter(a->menu(), k);
            }
    }

    // A template, because it serves the editors of both controllers through members of the same
    // names. dropdowns is the kind expected for the menus hanging from the bar, the one point
    // where the two editors differ.
    template <class Editor> static void pruefe(Editor *e, const QString &dropdowns)
    {
        ASSERT_NE(e, nullptr);
        for (QMenu *m : {e->Objektpopup, e->PlatzhPopup, e->BlattPopup}) {
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(art(m), QStringLiteral("PopupAllg")) << m->objectName().toStdString();
            alleUnter(m, QStringLiteral("PopupAllg"));
        }
        ASSERT_NE(e->MainMenu1, nullptr);
        EXPECT_EQ(art(e->MainMenu1), QStringLiteral("Hauptmenuew"));
        int dropdown = 0;
        for (QAction *a : e->MainMenu1->actions())
            if (a->menu()) {
                ++dropdown;
                EXPECT_EQ(art(a->menu()), dropdowns) << a->text().toStdString();
            }
        // Without this, a bar with no drop-downs would pass, as the loop would have checked
        // nothing.
        EXPECT_GT(dropdown, 0);
    }
};

} // namespace

TEST_F(MenueStil, NewerEditorDrawsItsPopupsAsGeneralMenusAndItsBarAsTheMainMenu)
{
    // Set before c is built, as the choice of editor is already made when the constructor returns.
    // Being declared first, it is also undone only after c is gone.
    qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    ASSERT_TRUE(c.QD4Ctrl);
    ASSERT_TRUE(c.QD4Ctrl->Execute(false));
    pruefe(c.QD4Ctrl->GetEditor(), QStringLiteral("Hauptmenue"));

    // The layout's general painter measures the item, not the platform style.
    QMenu *m = c.QD4Ctrl->GetEditor()->BlattPopup;
    QStyleOptionMenuItem opt;
    opt.initFrom(m);
    opt.text = QStringLiteral("Einfügen");
    opt.menuItemType = QStyleOptionMenuItem::Normal;
    int32_t breite = 0, hoehe = 0;
    oLayout().GlobPopupMeasureItemallg(TqvMenueStil::EintragAus(&opt), breite, hoehe, nullptr);
    // The empty QSize offers no contents size, so the result has to come from the style's own
    // measuring and match the painter's numbers.
    EXPECT_EQ(m->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(), m),
              QSize(breite, hoehe));
}

// An item of the newer editor's sheet pop-up as drawn: dark pixels per column band.
struct Gezeichnet
{
    int links = 0;  // dark pixels in the left three quarters
    int rechts = 0; // dark pixels in the right quarter
    int zeilen = 0; // rows that are dark over most of the width
};

Gezeichnet zeichne(QMenu *m, QStyleOptionMenuItem::MenuItemType typ, const QString &text)
{
    QStyleOptionMenuItem opt;
    opt.initFrom(m);
    // Drawn as enabled whatever state the menu is in; a greyed caption could be too pale for the
    // dark limit below.
    opt.state |= QStyle::State_Enabled;
    opt.text = text;
    opt.menuItemType = typ;
    const QSize s = m->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, QSize(), m);
    // At least 160 wide, which puts the right quarter at columns 120 to 159, well clear of a short
    // caption.
    opt.rect = QRect(QPoint(0, 0), QSize(std::max(s.width(), 160), s.height()));
    QImage bild(opt.rect.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the white ground must be laid before anything is
    // counted.
    bild.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&bild);
        m->style()->drawControl(QStyle::CE_MenuItem, &opt, &p, m);
    }
    Gezeichnet g;
    for (int y = 0; y < bild.height(); ++y) {
        int zeile = 0;
        for (int x = 0; x < bild.width(); ++x) {
            const bool dunkel = qGray(bild.pixel(x, y)) < 200;
            zeile += dunkel;
            (x < bild.width() * 3 / 4 ? g.links : g.rechts) += dunkel;
        }
        // A row counts when more than half of it is dark, at width 160 from 81 pixels on. Letters
        // do not reach that, a separator line does.
        g.zeilen += zeile > bild.width() / 2;
    }
    return g;
}

TEST_F(MenueStil, SheetPopupDrawsSeparatorsAsLinesAndSubMenusWithAnArrow)
{
    qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    ASSERT_TRUE(c.QD4Ctrl->Execute(false));
    QMenu *m = c.QD4Ctrl->GetEditor()->BlattPopup;
    ASSERT_EQ(art(m), QStringLiteral("PopupAllg"));
    int untermenues = 0;
    for (QAction *a : m->actions())
        untermenues += a->menu() != nullptr;
    EXPECT_GT(untermenues, 0);

    // A separator is one line across, no caption.
    const Gezeichnet trenner = zeichne(m, QStyleOptionMenuItem::Separator, QString());
    EXPECT_GE(trenner.zeilen, 1);
    // More than two such rows would be a filled band rather than a line.
    EXPECT_LE(trenner.zeilen, 2);
    // A sub-menu item carries an arrow at its right end; a plain one does not.
    const Gezeichnet unter = zeichne(m, QStyleOptionMenuItem::SubMenu, QStringLiteral("Zoom"));
    // The same caption as the submenu item, so a difference in the right quarter comes from the
    // item type alone.
    const Gezeichnet eintrag = zeichne(m, QStyleOptionMenuItem::Normal, QStringLiteral("Zoom"));
    EXPECT_GT(unter.rechts, 0);
    EXPECT_EQ(eintrag.rechts, 0);
    // Proves that the plain item was painted at all; otherwise the zero on the right would mean
    // nothing.
    EXPECT_GT(eintrag.links, 0);
}

TEST_F(MenueStil, ClassicEditorDrawsItsDropDownsWithTheEditorsSecondPainter)
{
    qdbase::Seam<bool()>::Scoped aus(NeueresEditorLayout(), [] { return false; });
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    ASSERT_TRUE(c.QD3Ctrl);
    // Execute runs the classic editor as a modal form, so an answer is set up although it clicks
    // nothing. The editor can still be reached through GetEditor afterwards.
    ModalAnswer zu([](TqvForm &) {});
    ASSERT_TRUE(c.QD3Ctrl->Execute());
    pruefe(c.QD3Ctrl->GetEditor(), QStringLiteral("Hauptmenue2"));
}

// The rightmost dark column of a menu item as its menu draws it, -1 when nothing is dark.
int rechtesEnde(QMenu *m, const QString &text)
{
    QStyleOptionMenuItem opt;
    opt.initFrom(m);
    opt.state |= QStyle::State_Enabled;
    opt.text = text;
    opt.menuItemType = QStyleOptionMenuItem::Normal;
    // The width is fixed at 300 instead of taken from the style, so that columns can be compared
    // between captions of different length.
    opt.rect = QRect(0, 0, 300, m->style()->sizeFromContents(QStyle::CT_MenuItem, &opt,
                                                             QSize(), m).height());
    QImage bild(opt.rect.size(), QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        QPainter p(&bild);
        m->style()->drawControl(QStyle::CE_MenuItem, &opt, &p, m);
    }
    int r = -1;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, y)) < 128)
                r = std::max(r, x);
    return r;
}

// The classic editor's drop-downs show their captions without the hot-key mark "&".
TEST_F(MenueStil, ClassicDropDownsHideTheHotKeyMark)
{
    qdbase::Seam<bool()>::Scoped aus(NeueresEditorLayout(), [] { return false; });
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    ASSERT_TRUE(c.QD3Ctrl);
    ModalAnswer zu([](TqvForm &) {});
    ASSERT_TRUE(c.QD3Ctrl->Execute());
    // From here on label means the menu and hides the fixture's label, which c was given above.
    QMenu *label = nullptr;
    for (QAction *a : c.QD3Ctrl->GetEditor()->MainMenu1->actions())
        if (a->menu() && a->text().contains(QStringLiteral("Label")))
            label = a->menu();
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(art(label), QStringLiteral("Hauptmenue2"));
    QStringList texte;
    for (QAction *a : label->actions())
        texte << a->text();
    // The action's text really carries the mark, so it is the drawing that has to hide it.
    ASSERT_TRUE(texte.contains(QStringLiteral("&Neu"))) << texte.join('|').toStdString();
    const int ohne = rechtesEnde(label, QStringLiteral("Neu"));
    // Guards the comparison: if nothing were drawn, both sides would be -1 and agree.
    ASSERT_GT(ohne, 0);
    // A visible "&" would push the caption to the right and move its last dark column.
    EXPECT_EQ(rechtesEnde(label, QStringLiteral("&Neu")), ohne);
    EXPECT_EQ(rechtesEnde(label, QStringLiteral("Ö&ffnen...")),
              rechtesEnde(label, QStringLiteral("Öffnen...")));
}

TEST_F(MenueStil, ScreenReaderKeepsThePlatformMenus)
{
    const bool alt = oSetups->Layout.Blinde;
    oSetups->Layout.Blinde = true;
    qdbase::Seam<bool()>::Scoped an(NeueresEditorLayout(), [] { return true; });
    TLabelMaskenEditorCtrl c(nullptr, label.get(), false, false);
    const bool ok = c.QD4Ctrl && c.QD4Ctrl->Execute(false);
    // Put back before the ASSERT, which would otherwise leave the test with the flag still set for
    // the tests after it.
    oSetups->Layout.Blinde = alt;
    ASSERT_TRUE(ok);
    EXPECT_EQ(art(c.QD4Ctrl->GetEditor()->Objektpopup), QStringLiteral("Qt"));
    EXPECT_EQ(art(c.QD4Ctrl->GetEditor()->MainMenu1), QStringLiteral("Qt"));
}

} // namespace menuestil_test
