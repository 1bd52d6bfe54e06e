/*
 * Checks the lower part of a form and the switching of whole forms: the height of the bottom
 * panel, its line and button colours, page captions, and the greying of a form or panel while
 * something else is open over it. The tests build a small widget tree, call oLayout() and read the
 * widgets back. AusForm and InForm work as a pair: the first deactivates buttons and greys the
 * title band, the second undoes this and can hand the focus to a control. Screen height, density
 * and colour scheme are shared state, so scope objects replace them for a block.
 */
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/LayoutBasis.h"
#include "ui/TitelBand.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace untenpanel_test {

using namespace qdui;

namespace {

// Saves the shared scheme before overwriting it and writes it back at the end of the scope, so
// later tests find the scheme they expect.
struct Schema
{
    explicit Schema(int32_t s) : alt_(layoutWerte().FarbschemaIntern)
    {
        layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// Replaces the screen height the layout object asks for, so a small or large screen can be played
// through on one machine.
struct Hoehe
{
    explicit Hoehe(int32_t h) : s_(oLayout().BildschirmHoehe, [h] { return h; }) {}
    qdbase::Seam<int32_t()>::Scoped s_;
};

// Fixes the density at 96, where design units equal pixels, so the plain numbers in the tests can
// be compared directly.
struct Dpi96
{
    Dpi96() : dpi_(oWinskal().Dpi, [](const TqvForm *) { return 96; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// The Qt parent owns the panel. Tag 0 leaves the tag unset; the caption test below relies on real
// tags to mark its band.
TqvPanel *panel(QWidget *eltern, const QString &name, QRect r, int32_t tag = 0)
{
    auto *p = new TqvPanel(eltern);
    p->setObjectName(name);
    p->setGeometry(r);
    if (tag)
        setzeTag(p, tag);
    return p;
}

} // namespace

TEST(UntenPanel, BottomPanelShrinksOnSmallScreens)
{
    Dpi96 d;
    struct Fall
    {
        // h is the height asked for; unten and knopfTop are the panel height and the button
        // panel's top that must come out.
        int32_t bildschirm, formHoehe, h, unten, knopfTop;
    };
    const Fall faelle[] = {
        {600, 900, 120, 100, 10},  // small screen: 100 high, buttons up to 10
        {1080, 900, 120, 120, 32}, // large screen and tall form: as asked
        {1080, 700, 120, 82, 10},  // low form: 38 less, buttons at 10
        {600, 900, 140, 140, 32},  // other heights are kept
    };
    for (const Fall &fall : faelle) {
        // Has to be in place before AnpassungPanelUnten runs, because the screen height decides
        // between the first two rows.
        Hoehe h(fall.bildschirm);
        TqvForm f;
        f.resize(500, fall.formHoehe);
        auto *unten = panel(&f, QStringLiteral("panelunten"), QRect(0, 0, 500, 50));
        auto *knoepfe = panel(unten, QStringLiteral("panelbuttonsvx4"), QRect(0, 0, 500, 20));
        oLayout().AnpassungPanelUnten(&f, fall.h, unten, knoepfe);
        EXPECT_EQ(unten->height(), fall.unten) << fall.bildschirm << " " << fall.formHoehe;
        EXPECT_EQ(knoepfe->y(), fall.knopfTop) << fall.bildschirm << " " << fall.formHoehe;
        // The button panel's height follows the height asked for, not the reduced one: 120 - 45 =
        // 75 in the first three rows, even where the bottom panel shrinks to 100 or 82.
        EXPECT_EQ(knoepfe->height(), fall.h - 45);
    }
}

TEST(UntenPanel, BottomLayoutAddsItsLineOnceAndColoursButtons)
{
    Dpi96 d;
    Hoehe h(1080);
    TqvForm f;
    f.resize(600, 900);
    auto *unten = panel(&f, QStringLiteral("panelunten"), QRect(0, 700, 600, 120));
    auto *knoepfe = panel(unten, QStringLiteral("panelbuttonsvx4"), QRect(0, 0, 600, 60));
    // Dark behind b1 and white behind b2 below: the font colour of a button must follow the panel
    // it lies on, giving white and black.
    setzeFarbe(knoepfe, 0x202020);
    auto *b1 = new TqvBitBtn(knoepfe);
    auto *tief = panel(knoepfe, QStringLiteral("tief"), QRect(0, 0, 100, 30));
    setzeFarbe(tief, clWhite);
    auto *b2 = new TqvBitBtn(tief);
    auto *kopf = panel(&f, QStringLiteral("kopf"), QRect(0, 0, 600, 40));
    // Runs twice on the same panels because a form can be laid out again; the second pass must not
    // add another line.
    for (int i = 0; i < 2; ++i)
        oLayout().FormLayoutVx5(nullptr, nullptr, unten, knoepfe, 0, nullptr, kopf, &f, true, true);
    // Counts direct children only, so a gradient deeper inside, for example on the button panel,
    // would not be mistaken for the line.
    EXPECT_EQ(unten->findChildren<TSRGradient *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(b1->zeigehauptuntergrund_startseiten, 2);
    EXPECT_EQ(schriftFarbeVon(b1), clWhite);
    EXPECT_EQ(schriftFarbeVon(b2), clBlack);
    EXPECT_EQ(unten->property("muster").toInt(), int(ePaintPSeitenHell));
    // The head panel went in 40 high and is 80 after both passes.
    EXPECT_EQ(kopf->height(), 80);

    // Takes effect from here to the end of the test, so the checks above still ran under the
    // earlier scheme. A new bottom panel is used because the first one already has its line.
    Schema s(eFarbschemaKontrastVX7);
    auto *unten2 = panel(&f, QStringLiteral("panelunten2"), QRect(0, 700, 600, 120));
    auto *b3 = new TqvBitBtn(panel(unten2, QStringLiteral("k2"), QRect(0, 0, 600, 60)));
    // findChild looks at direct children before deeper ones, so it yields a child of unten2 and
    // not the button inside k2.
    oLayout().FormLayoutVx5(nullptr, nullptr, unten2, unten2->findChild<QWidget *>(), 0, nullptr,
                            nullptr, &f, false, true);
    EXPECT_TRUE(
        unten2->findChildren<TSRGradient *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(b3->zeigehauptuntergrund_startseiten, 0); // no pattern in the contrast schemes
}

TEST(UntenPanel, PageCaptionComesFromTheDesignTimeBand)
{
    QWidget f;
    auto *cap1 = new QLabel(QStringLiteral("alt"), &f);
    cap1->setObjectName(QStringLiteral("lCaption1l"));
    auto *cap2 = new QLabel(QStringLiteral("alt"), panel(&f, QStringLiteral("x"), QRect()));
    // Same pattern as the title band's own label, lCaption1l plus a band name, and nested in a
    // panel: the caption must reach such labels at any of these depths. Plain lCaption1 below
    // lacks the final l and must keep its text.
    cap2->setObjectName(QStringLiteral("lCaption1lkopf"));
    auto *andere = new QLabel(QStringLiteral("alt"), &f);
    andere->setObjectName(QStringLiteral("lCaption1"));

    // A page without a band changes nothing.
    auto *leer = panel(&f, QStringLiteral("seite1"), QRect());
    new QLabel(QStringLiteral("irgendwas"), panel(leer, QStringLiteral("p"), QRect()));
    oLayout().PagesSetCaption(&f, leer, false);
    EXPECT_EQ(cap1->text(), QStringLiteral("alt"));

    auto *seite = panel(&f, QStringLiteral("seite2"), QRect());
    auto *innen = panel(seite, QStringLiteral("innen"), QRect());
    // The caption is found by tags, not names: a band tagged 10013, in it a panel tagged 10001, in
    // that a label tagged 10003. The band lies one panel below the page, so the search has to go
    // deeper than the page's direct children.
    auto *band = panel(innen, QStringLiteral("band"), QRect(), 10013);
    auto *akzent = panel(band, QStringLiteral("akzent"), QRect(), 10001);
    setzeTag(new QLabel(QStringLiteral("Erster"), akzent), 10003);
    // Two labels carry the tag 10003 and the later one wins, so the order of creation matters
    // here. The untagged label after it is ignored although it comes last.
    setzeTag(new QLabel(QStringLiteral("Sicherung"), akzent), 10003);
    new QLabel(QStringLiteral("ohne Tag"), akzent);
    oLayout().PagesSetCaption(&f, seite, false);
    EXPECT_EQ(cap1->text(), QStringLiteral("Sicherung"));
    EXPECT_EQ(cap2->text(), QStringLiteral("Sicherung"));
    EXPECT_EQ(andere->text(), QStringLiteral("alt"));
}

TEST(AusInForm, PanelTouchesButtonsOneLevelDeepAndInFormRestoresThem)
{
    QWidget p;
    auto *b0 = new TqvBitBtn(&p);
    auto *innen = panel(&p, QStringLiteral("innen"), QRect());
    auto *b1 = new TqvBitBtn(innen);
    auto *b2 = new TqvBitBtn(panel(innen, QStringLiteral("tiefer"), QRect()));
    // Given a plain widget, the call reaches b0 directly on it and b1 one panel further in, but
    // not b2 two panels in.
    oLayout().AusForm(&p);
    EXPECT_TRUE(b0->qvDeaktiviert());
    EXPECT_TRUE(b1->qvDeaktiviert());
    EXPECT_FALSE(b2->qvDeaktiviert());
    b2->setQvDeaktiviert(true); // InForm must leave the deeper one as it is
    oLayout().InForm(&p, nullptr);
    EXPECT_FALSE(b0->qvDeaktiviert());
    EXPECT_FALSE(b1->qvDeaktiviert());
    EXPECT_TRUE(b2->qvDeaktiviert());
}

TEST(AusInForm, InFormGivesTheFocusToTheNamedControl)
{
    TqvForm f;
    f.resize(300, 200);
    auto *p = panel(&f, QStringLiteral("panelbuttonsvx4"), QRect(0, 150, 300, 50));
    auto *b = new TqvBitBtn(p);
    auto *e1 = new QLineEdit(&f);
    auto *e2 = new QLineEdit(&f);
    e2->move(0, 40);
    f.show();
    // The focus starts on e1, so finding it on e2 at the end shows that InForm moved it.
    e1->setFocus();
    // The dialog over the button panel closes: the named control becomes the active one.
    oLayout().AusForm(p);
    EXPECT_TRUE(b->qvDeaktiviert());
    oLayout().InForm(p, e2);
    EXPECT_FALSE(b->qvDeaktiviert());
    // focusWidget() names the control that holds the focus within the form even if the window
    // itself is not active, so the check does not depend on the window system activating it.
    EXPECT_EQ(f.focusWidget(), e2);
}

TEST(AusInForm, FormGreysItsBandAndInFormTurnsItBack)
{
    Dpi96 d;
    TqvForm f;
    f.resize(400, 300);
    auto *band = panel(&f, QStringLiteral("panelCaption"), QRect(0, 0, 400, 40));
    // Two panels deep, where a call on a mere panel stops. Called on the form, AusForm must reach
    // it too.
    auto *tief =
        new TqvBitBtn(panel(panel(&f, QStringLiteral("a"), QRect()), QStringLiteral("b"), QRect()));
    // Creates the head picture, the logo and the caption label, so it has to come before the
    // lookups below.
    oLayout().ErstelleTitelGradientenVx5(&f, band, false, false, true, false);
    auto *kopf = f.findChild<TBildBox *>(QStringLiteral("imgFensterKopfpanelCaption"));
    auto *logo = f.findChild<TBildBox *>(QStringLiteral("imgLogoKleinpanelCaption"));
    QLabel *cap = oLayout().LastGradientLabel;
    // isVisible() is true only when the parents are shown as well; without this the logo could not
    // count as visible again after InForm.
    f.show();
    oLayout().AusForm(&f);
    EXPECT_TRUE(tief->qvDeaktiviert());
    EXPECT_EQ(kopf->bild(), titelBild(QStringLiteral("imgFensterKopfgrau")));
    EXPECT_FALSE(logo->isVisible());
    EXPECT_EQ(schriftFarbeVon(cap), 0xC0C0C0u);
    oLayout().InForm(&f, nullptr);
    EXPECT_FALSE(tief->qvDeaktiviert());
    EXPECT_EQ(kopf->bild(), titelBild(QStringLiteral("imgFensterKopf")));
    EXPECT_TRUE(logo->isVisible());
    EXPECT_EQ(schriftFarbeVon(cap), clWhite);

    // A caption written dark on a light page is greyed meanwhile and dark again afterwards.
    setzeSchriftFarbe(cap, 0x202020u);
    oLayout().AusForm(&f);
    // The grey depends on the colour found: white became 0xC0C0C0 above, the dark 0x202020 becomes
    // 0x808080. InForm then brings back the colour from before, not a fixed white.
    EXPECT_EQ(schriftFarbeVon(cap), 0x808080u);
    oLayout().InForm(&f, nullptr);
    EXPECT_EQ(schriftFarbeVon(cap), 0x202020u);
}

} // namespace untenpanel_test
