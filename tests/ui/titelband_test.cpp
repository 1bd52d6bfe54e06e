/*
 * Checks how the layout object turns plain panels into title bands, subtitles and shadow bars, by
 * building small widget trees and reading back positions, texts, colours and pictures. A tree is
 * filled before the layout call, because that call works on the labels and siblings it finds
 * there. Results are then looked up by generated object names or through LastGradientLabel and
 * LastGradientPanel. oLayout(), oWinskal() and layoutWerte() are shared by the tests, so small
 * scope objects tie a changed density or colour scheme to a block.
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

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace titelband_test {

using namespace qdui;

namespace {

// Switches the shared colour scheme for one scope. alt_ is filled in the initializer list, before
// the constructor body overwrites the value, so the destructor can put the old scheme back even
// when an ASSERT leaves the test early.
struct Schema
{
    explicit Schema(int32_t s) : alt_(layoutWerte().FarbschemaIntern)
    {
        layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// Answers the density query with one fixed value, whatever form is passed, so the expected pixels
// do not depend on the screen the test runs on.
struct Dpi
{
    explicit Dpi(int32_t dpi) : dpi_(oWinskal().Dpi, [dpi](const TqvForm *) { return dpi; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// The parent owns the new panel through Qt's parent link, so callers do not delete it. A tag of 0
// means that no tag is set.
TqvPanel *panel(QWidget *eltern, const QString &name, QRect r, int32_t tag = 0)
{
    auto *p = new TqvPanel(eltern);
    p->setObjectName(name);
    p->setGeometry(r);
    if (tag)
        setzeTag(p, tag);
    return p;
}

// Sets no geometry, unlike panel(): the tests that use it look at the label's text and visibility,
// not at its place.
QLabel *label(QWidget *eltern, const QString &name, const QString &text, int32_t tag = 0)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(name);
    if (tag)
        setzeTag(l, tag);
    return l;
}

} // namespace

TEST(TitelBand, FormBandTakesItsCaptionAndPushesTheFormDown)
{
    Dpi d(96);
    struct Fall
    {
        bool lCaption1, panelLabel;
        QString erwartet;
    };
    // Each row adds one more source, which shows the precedence: a label nested in a panel on the
    // band beats lCaption1, and lCaption1 beats the window title.
    const Fall faelle[] = {{false, false, QStringLiteral("Mein Dialog")},
                           {true, false, QStringLiteral("Aus lCaption1")},
                           {true, true, QStringLiteral("Vom Panel")}};
    for (const Fall &fall : faelle) {
        TqvForm f;
        f.resize(400, 300);
        f.setWindowTitle(QStringLiteral("Mein Dialog"));
        auto *knopf = new QLabel(QStringLiteral("x"), &f);
        knopf->setGeometry(10, 100, 50, 20);
        auto *captions = panel(&f, QStringLiteral("panelCaptions"), QRect(0, 200, 400, 50));
        auto *band = panel(&f, QStringLiteral("panelCaption"), QRect(0, 0, 400, 40));
        // Lies directly on the band. In this test its text must not become the caption, and the
        // label ends up hidden.
        auto *alt = label(band, QStringLiteral("lAlt"), QStringLiteral("alt"));
        if (fall.lCaption1)
            label(&f, QStringLiteral("lCaption1"), QStringLiteral("Aus lCaption1"));
        if (fall.panelLabel)
            label(panel(band, QStringLiteral("pInnen"), QRect(0, 0, 50, 20)), QStringLiteral("l"),
                  QStringLiteral("Vom Panel"));

        oLayout().ErstelleTitelGradientenVx5(&f, band, false, false, true, false);

        // Kept in the shared layout object, so it is read straight after the call it belongs to.
        QLabel *cap = oLayout().LastGradientLabel;
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->text(), fall.erwartet);
        // The name is lCaption1l plus the band's object name. The pictures looked up below append
        // the band's name in the same way, so bands with different names can be told apart.
        EXPECT_EQ(cap->objectName(), QStringLiteral("lCaption1lpanelCaption"));
        EXPECT_EQ(schriftFarbeVon(cap), clWhite);
        EXPECT_EQ(cap->font().family(), QStringLiteral("Segoe UI"));
        EXPECT_EQ(cap->x(), 16);
        // The title is emptied in all three cases, also when the caption came from a label.
        EXPECT_TRUE(f.windowTitle().isEmpty());
        EXPECT_TRUE(alt->isHidden());
        EXPECT_EQ(oLayout().LastGradientPanel, band);
        EXPECT_EQ(band->height(), titelBild(QStringLiteral("imgFensterKopf")).height());
        // The form grows by 50, from 300 to 350, and an ordinary control moves down by the same
        // 50, from 100 to 150.
        EXPECT_EQ(f.height(), 350);
        EXPECT_EQ(knopf->y(), 150);
        // panelCaptions is the exception: it keeps its top at 200 and takes the 50 as extra
        // height, 50 + 50 = 100.
        EXPECT_EQ(captions->y(), 200);
        EXPECT_EQ(captions->height(), 100);
        auto *logo = f.findChild<TBildBox *>(QStringLiteral("imgLogoKleinpanelCaption"));
        ASSERT_NE(logo, nullptr);
        const QImage lg = titelBild(QStringLiteral("imgvx5logo_qd6_de"));
        EXPECT_EQ(logo->width(), qRound(lg.width() * 0.7));
        EXPECT_EQ(logo->x(), 400 - logo->width() - 20);
        EXPECT_EQ(logo->y(), 10);
        EXPECT_NE(f.findChild<TBildBox *>(QStringLiteral("imgFensterKopfpanelCaption")), nullptr);
    }
}

// The band sits on a page here, not directly on the form. Room for it comes from the sibling
// below, which moves from 40 to 90, while the form stays 300 high.
TEST(TitelBand, NewBandOnBigPagesMovesSiblingsNotTheForm)
{
    TqvForm f;
    f.resize(400, 300);
    auto *seite = panel(&f, QStringLiteral("seite"), QRect(0, 0, 400, 300));
    auto *band = panel(seite, QStringLiteral("kopf"), QRect(0, 0, 400, 40));
    auto *inhalt = panel(seite, QStringLiteral("inhalt"), QRect(0, 40, 400, 100));
    oLayout().ErstelleTitelGradientenVx5(&f, band, true, false, false, false);
    EXPECT_EQ(f.height(), 300);
    EXPECT_EQ(inhalt->y(), 90);
    EXPECT_EQ(band->y(), 0);
    EXPECT_EQ(oLayout().LastGradientLabel->x(), 20);
    // The third flag is false here and no logo appears; the calls in this file that pass true do
    // find one.
    EXPECT_EQ(f.findChild<TBildBox *>(QStringLiteral("imgLogoKleinkopf")), nullptr);
}

TEST(TitelBand, PagePictureFollowsTheCaptionWhateverItsCase)
{
    struct Fall
    {
        QString caption, bild;
    };
    // The last two rows expect an empty name, meaning no picture: one caption is simply unknown,
    // and Online-Update gets none either.
    const Fall faelle[] = {
        {QStringLiteral("Vorlagen"), QStringLiteral("imghauptdruckenwgross")},
        {QStringLiteral("vORLAGEN"), QStringLiteral("imghauptdruckenwgross")},
        {QStringLiteral("Label ändern"), QStringLiteral("imghauptdruckenwgross")},
        {QStringLiteral("eigene logs"), QStringLiteral("imghauptlistewgross")},
        {QStringLiteral("QSL-Manager (Liste 1)"), QStringLiteral("imghauptlistewgross")},
        {QStringLiteral("qsl-manager (liste 2)"), QStringLiteral("imghauptlistewgross")},
        {QStringLiteral("Online-Update"), QString()},
        {QStringLiteral("Sonstwas"), QString()}};
    for (const Fall &fall : faelle) {
        // A new label for each row, so a picture left from the row before cannot pass for a
        // result.
        QLabel bild;
        ToLayout::TitelBildZuCaption(&bild, fall.caption);
        // A property that was never set also reads as an empty string, so rows without a picture
        // accept an unset name as well as an empty one.
        EXPECT_EQ(bild.property("bildname").toString(), fall.bild) << fall.caption.toStdString();
        EXPECT_EQ(bild.pixmap().isNull(), fall.bild.isEmpty()) << fall.caption.toStdString();
    }
}

TEST(TitelBand, FullPageCaptionIsSmallerAbove96Dpi)
{
    for (int32_t dpi : {96, 120}) {
        Dpi d(dpi);
        TqvForm f;
        f.resize(600, 400);
        auto *band = panel(&f, QStringLiteral("kopf"), QRect(0, 0, 600, 40));
        label(band, QStringLiteral("lk"), QStringLiteral("Vorlagen"));
        oLayout().ErstelleTitelGradientenVx5(&f, band, true, true, true, false);
        QLabel *cap = oLayout().LastGradientLabel;
        EXPECT_EQ(cap->text(), QStringLiteral("Vorlagen"));
        EXPECT_EQ(cap->font().pointSize(), dpi > 96 ? 16 : 18);
        // Compared through the form's own conversion, so the check holds at both densities. At 96
        // dpi this is 80, with the caption ending 2 above the lower edge; for a form that counts
        // as scaled, 120 dpi gives 100 and 2 (2.5 to even).
        EXPECT_EQ(band->height(), f.Wert2ScreenX(80, false, eFontFaktorUndef));
        EXPECT_EQ(cap->y(),
                  band->height() - cap->height() - f.Wert2ScreenX(2, false, eFontFaktorUndef));
        EXPECT_NE(f.findChild<TBildBox *>(QStringLiteral("imgLogoKleinkopf")), nullptr);
        // A full page keeps the form's title.
        EXPECT_EQ(f.height(), 400);
    }
}

TEST(TitelBand, SubtitleBoxesItsCaptionAndMovesDownOnlyWhenAsked)
{
    for (bool runter : {false, true}) {
        QWidget f;
        f.resize(300, 200);
        auto *p = panel(&f, QStringLiteral("panelCaption2"), QRect(10, 20, 200, 24));
        label(p, QStringLiteral("lUnter"), QStringLiteral("Adresse"));
        // In both passes the panel goes from left 10 to 4 and becomes 300 - 15 = 285 wide. Only
        // its top depends on runter: 20 + 50 = 70, or still 20.
        oLayout().ErstelleUntertitelVx5(&f, p, runter);
        EXPECT_EQ(p->x(), 4);
        EXPECT_EQ(p->y(), runter ? 70 : 20);
        EXPECT_EQ(p->width(), 300 - 15);
        auto *box = p->findChild<QLabel *>(QStringLiteral("lUnterBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("Adresse"));
        const QWidget *K = box->parentWidget();
        // With the panel 285 wide, the box's parent has to end at 265.
        EXPECT_EQ(K->x() + K->width(), p->width() - 20);
        EXPECT_TRUE(p->findChild<QLabel *>(QStringLiteral("lUnter"))->isHidden());
    }
}

TEST(TitelBand, ShadowBarMovesControlsBySevenAtTheEdgeElseFive)
{
    for (bool waagerecht : {false, true}) {
        TqvForm f;
        auto *p = panel(&f, QStringLiteral("leiste"), QRect(0, 0, 300, 100));
        auto *a = panel(p, QStringLiteral("a"), QRect(0, 0, 20, 20));
        auto *b = panel(p, QStringLiteral("b"), QRect(40, 40, 20, 20));
        // The flag picks the axis: y when true, x when false. On that axis a, lying at the edge,
        // goes from 0 to 7 and b from 40 to 45; the other coordinate of a stays 0.
        oLayout().SchattenLeiste(&f, p, waagerecht, true, false);
        EXPECT_EQ(waagerecht ? a->y() : a->x(), 7);
        EXPECT_EQ(waagerecht ? b->y() : b->x(), 45);
        EXPECT_EQ(waagerecht ? a->x() : a->y(), 0);
        EXPECT_EQ(p->findChildren<TSRGradient *>().size(), 2);
    }
    // Declared after the loop, so the two gradients above are still checked under the scheme that
    // was set before.
    Schema s(eFarbschemaKontrastVX5);
    TqvForm f;
    auto *p = panel(&f, QStringLiteral("leiste"), QRect(0, 0, 300, 100));
    oLayout().SchattenLeiste(&f, p, false, false, false);
    EXPECT_TRUE(p->findChildren<TSRGradient *>().isEmpty());
}

} // namespace titelband_test
