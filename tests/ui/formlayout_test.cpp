/*
 * Runs the form layout on small dialogs built by hand and compares positions, colours and
 * visibility with fixed numbers. The layout recognises widgets by object name and tag, so the
 * helpers set both. FormLayout serves plain forms, FormLayoutPages those with pages; the latter
 * also creates the labels and corner pictures that PagesSetMenueColor and the other menu calls
 * work on, so it has to run before them. Colour scheme, DPI and FormVx4 are shared by the process
 * and are replaced for one scope by Schema, Dpi96 and Vx4Zaehler.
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
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace formlayout_test {

using namespace qdui;

namespace {

// Holds the colour scheme for one scope. It must be created before the layout call under test,
// which reads the scheme while it builds the form.
struct Schema
{
    explicit Schema(int32_t s) : alt_(layoutWerte().FarbschemaIntern)
    {
        layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// Fixes the resolution at 96 DPI, so that the pixel numbers expected below do not depend on the
// screen the tests run on.
struct Dpi96
{
    Dpi96() : dpi_(oWinskal().Dpi, [](const TqvForm *) { return 96; }) {}
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
};

// Counts the runs of FormVx4 made by the form layouts and what they asked for.
struct Vx4Zaehler
{
    // Takes the place of FormVx4: it counts the call, notes whether scaling was asked for and
    // hands that flag back, but leaves the form untouched. The lambda holds this, so the counter
    // must stay where it was created.
    Vx4Zaehler()
        : s_(oLayout().FormVx4Lauf, [this](TqvForm *, bool, bool scale, bool, QWidget *) {
              ++laeufe;
              if (scale)
                  ++skaliert;
              return scale;
          })
    {
    }
    int laeufe = 0, skaliert = 0;
    qdbase::Seam<bool(TqvForm *, bool, bool, bool, QWidget *)>::Scoped s_;
};

// The parent owns the new panel. A tag of 0 stands for "no tag" and is not set.
TqvPanel *panel(QWidget *eltern, const QString &name, QRect r, int32_t tag = 0)
{
    auto *p = new TqvPanel(eltern);
    p->setObjectName(name);
    p->setGeometry(r);
    if (tag)
        setzeTag(p, tag);
    return p;
}

// A dialog with a left-hand page menu of one section and three pages.
struct SeitenForm
{
    // The menu's height is the one thing that varies; the entries must fit into it. The section
    // starts at 10 and is 100 high, with three entries of 30 in it.
    explicit SeitenForm(int32_t menueHoehe)
    {
        f.resize(600, 400);
        menue = panel(&f, QStringLiteral("panelmenue"), QRect(0, 0, 150, menueHoehe), 10008);
        sektion = panel(menue, QStringLiteral("sektion"), QRect(0, 10, 150, 100), 10006);
        // Created out of order: the layout sorts them by their top.
        e1 = eintrag(QStringLiteral("  allgemein"), 1001, 60);
        e2 = eintrag(QStringLiteral("1. Seite"), 1002, 0);
        e3 = eintrag(QStringLiteral("äußeres"), 1003, 30);
        pages = new QTabWidget(&f);
        pages->setObjectName(QStringLiteral("pages"));
        pages->setGeometry(160, 0, 400, 300);
        for (int32_t t : {1001, 1002, 1003}) {
            // Created without a parent because addTab hands the page to the tab widget. The page
            // carries the same tag as its menu entry, and this number links the two.
            auto *s = new QWidget;
            setzeTag(s, t);
            pages->addTab(s, QString::number(t));
        }
    }
    QWidget *eintrag(const QString &caption, int32_t tag, int32_t top)
    {
        auto *e = panel(sektion, QStringLiteral("e%1").arg(tag), QRect(0, top, 150, 30), tag);
        e->setProperty("caption", caption);
        return e;
    }
    // The labels come from FormLayoutPages; before that call the result is nullptr.
    QLabel *labelMitTag(int32_t tag)
    {
        for (QLabel *l : f.findChildren<QLabel *>())
            if (tagVon(l) == tag)
                return l;
        return nullptr;
    }
    // Owns the widgets behind the pointers below through Qt's parent chain, so none of them is
    // deleted here.
    TqvForm f;
    QWidget *menue, *sektion, *e1, *e2, *e3;
    QTabWidget *pages;
};

} // namespace

TEST(FormLayout, ColoursByNameAndTagAndRunsFormVx4Once)
{
    Dpi96 d;
    Vx4Zaehler z;
    // Put back by hand after the loop. Only EXPECTs stand in between, and they do not leave the
    // test, so the reset is reached even after a failure.
    const QString altFont = layoutWerte().FontName;
    for (const QString &fontName : {QStringLiteral("Segoe UI"), QString()}) {
        layoutWerte().FontName = fontName;
        TqvForm f;
        f.resize(400, 300);
        auto *allg = panel(&f, QStringLiteral("irgendwas"), QRect(10, 60, 100, 100), 10010);
        auto *cap1 = panel(&f, QStringLiteral("panelCaption1"), QRect(0, 0, 10, 10));
        auto *vx3 = panel(&f, QStringLiteral("PanelButtonsVx3"), QRect(0, 0, 10, 10));
        auto *vx4 = panel(&f, QStringLiteral("panelbuttonsvx4"), QRect(0, 0, 400, 30));
        auto *arial = new QLabel(QStringLiteral("a"), allg);
        arial->setFont(QFont(QStringLiteral("Arial")));
        auto *tahoma = new QLabel(QStringLiteral("t"), allg);
        tahoma->setFont(QFont(QStringLiteral("Tahoma")));
        // A new child counts as hidden until it is first shown. Without this call the isHidden
        // checks below would hold even if the layout had done nothing.
        f.show();
        EXPECT_FALSE(oLayout().FormLayout(&f, false));
        EXPECT_EQ(farbeVon(allg), setupLayout().EingPanelColor_gc);
        // The tag 10010 makes the panel fill the whole form, although it began at (10, 60) with
        // 100 by 100.
        EXPECT_EQ(allg->geometry(), f.rect());
        EXPECT_TRUE(cap1->isHidden());
        EXPECT_TRUE(vx3->isHidden());
        // The button bar grows from 30 to 57 pixels and sits at the bottom edge: in a form 300
        // high it would start at 243.
        EXPECT_EQ(vx4->height(), 57);
        EXPECT_EQ(vx4->y(), f.height() - 57);
        // A font name set in the layout values replaces Arial, and an empty one leaves it alone.
        // Tahoma stays in both passes.
        EXPECT_EQ(arial->font().family(), fontName.isEmpty() ? QStringLiteral("Arial") : fontName);
        EXPECT_EQ(tahoma->font().family(), QStringLiteral("Tahoma"));
    }
    layoutWerte().FontName = altFont;
    // Two passes of the loop, one run in each, and neither asked for scaling.
    EXPECT_EQ(z.laeufe, 2);
    EXPECT_EQ(z.skaliert, 0);
}

TEST(FormLayout, PagesWithoutStandardPagesScaleTheFormOnce)
{
    Dpi96 d;
    Vx4Zaehler z;
    TqvForm f;
    f.resize(400, 300);
    auto *pages = new QTabWidget(&f);
    auto *seite = new QWidget;
    pages->addTab(seite, QStringLiteral("a"));
    auto *feld = new QLineEdit(seite);
    feld->move(10, 80);
    auto *rand = panel(&f, QStringLiteral("PanelRandRechts"), QRect(0, 0, 5, 5));
    oLayout().FormLayoutPages(&f, false, true, false);
    EXPECT_EQ(z.laeufe, 1);
    EXPECT_EQ(z.skaliert, 1);
    // The field moves up by 50, from 80 to 30, and the form shrinks by 30, from 300 to 270.
    // FormVx4 is replaced by the counter, so these changes come from the layout itself.
    EXPECT_EQ(feld->y(), 30);
    EXPECT_EQ(f.height(), 270);
    EXPECT_TRUE(rand->isHidden());
}

TEST(FormLayout, PageEntriesAreSortedAndTwentyFiveHigh)
{
    Dpi96 d;
    SeitenForm s(300);
    oLayout().FormLayoutPages(&s.f, true, false, false);
    // Moved onto the menu container, translated by the section's top (10). Each entry grew
    // by one pixel at its top position, so neighbours share their border line.
    EXPECT_EQ(s.e2->parentWidget(), s.menue);
    // The order follows the old tops 0, 30 and 60, hence e2, e3, e1. With a height of 25 and one
    // shared pixel, the step is 24: 10, 34, 58.
    EXPECT_EQ(s.e2->geometry(), QRect(0, 10, 150, 25));
    EXPECT_EQ(s.e3->geometry(), QRect(0, 34, 150, 25));
    EXPECT_EQ(s.e1->geometry(), QRect(0, 58, 150, 25));
    EXPECT_TRUE(s.sektion->isHidden());
    // The entries' share falls from 30 to 24 pixels, 6 less for each of the three, which leaves
    // the section 82 high.
    EXPECT_EQ(s.sektion->height(), 100 - 3 * 6);
    // Labels show the captions, a lower-case first letter raised.
    EXPECT_EQ(s.labelMitTag(1001)->text(), QStringLiteral("  Allgemein"));
    // Blanks in front of the text do not stop the raising, as "  Allgemein" shows. A leading digit
    // stays as it is, and "äußeres" is expected to keep its small ä.
    EXPECT_EQ(s.labelMitTag(1002)->text(), QStringLiteral("1. Seite"));
    EXPECT_EQ(s.labelMitTag(1003)->text(), QStringLiteral("äußeres"));
    EXPECT_EQ(s.labelMitTag(1001)->geometry(), s.e1->geometry());
    EXPECT_NE(s.f.findChild<TBildBox *>(QStringLiteral("imgEckeLO")), nullptr);
}

TEST(FormLayout, EntriesShrinkToFitAndStopAtTheLowerBound)
{
    Dpi96 d;
    struct Fall
    {
        int32_t menueHoehe, eintragHoehe;
    };
    // The section starts at 10 and holds 7 pixels besides its entries; it must end 10
    // above the container's bottom.
    const Fall faelle[] = {{300, 25}, {86, 19}, {20, 8}};
    for (const Fall &fall : faelle) {
        SeitenForm s(fall.menueHoehe);
        oLayout().FormLayoutPages(&s.f, true, false, false);
        for (QWidget *e : {s.e1, s.e2, s.e3})
            EXPECT_EQ(e->height(), fall.eintragHoehe) << fall.menueHoehe;
        EXPECT_EQ(s.e3->y(), s.e2->y() + fall.eintragHoehe - 1);
    }
}

TEST(FormLayout, CursorKeysWalkThePagesAndWrap)
{
    struct Fall
    {
        std::vector<int32_t> tags;
        int32_t start, key, ziel;
    };
    // Start and target are tags, not positions. Down on the last page leads to the first (1003 to
    // 1001), Up on the first to the last (1000 to 1002). Left is not a paging key here and keeps
    // the page.
    const Fall faelle[] = {
        {{1000, 1001, 1002}, 1002, Qt::Key_Down, 1000},
        {{1001, 1002, 1003}, 1003, Qt::Key_Down, 1001},
        {{1001, 1002, 1003}, 1001, Qt::Key_Down, 1002},
        {{1000, 1001, 1002}, 1000, Qt::Key_Up, 1002},
        {{1000, 1001, 1002}, 1001, Qt::Key_Up, 1000},
        {{1000, 1001, 1002}, 1001, Qt::Key_Left, 1001},
    };
    for (const Fall &fall : faelle) {
        QWidget f;
        auto *pages = new QTabWidget(&f);
        for (int32_t t : fall.tags) {
            auto *s = new QWidget;
            setzeTag(s, t);
            pages->addTab(s, QString::number(t));
            // Has to follow addTab, since a tab widget ignores a page it does not hold yet.
            if (t == fall.start)
                pages->setCurrentWidget(s);
        }
        oLayout().pagesIncActivePage(&f, pages, fall.key);
        EXPECT_EQ(tagVon(pages->currentWidget()), fall.ziel) << fall.start << " " << fall.key;
    }
}

TEST(FormLayout, MenuHighlightComesWithTheSecondCall)
{
    Dpi96 d;
    SeitenForm s(300);
    oLayout().FormLayoutPages(&s.f, true, false, false);
    s.f.show();
    QWidget *seite = s.pages->widget(2); // Tag 1003
    // The flag is passed by reference and carries the state from call to call. The first call
    // finds it false, hides the entries so that the labels show, and sets it; highlighting starts
    // with the next call.
    bool flag = false;
    oLayout().PagesSetMenueColor(&s.f, seite, flag);
    EXPECT_TRUE(flag);
    for (QWidget *e : {s.e1, s.e2, s.e3})
        EXPECT_TRUE(e->isHidden());
    EXPECT_FALSE(s.labelMitTag(1003)->isHidden());

    oLayout().PagesSetMenueColor(&s.f, seite, flag);
    // Entry and label share one place and swap: the highlighted page shows its coloured entry, the
    // others their label.
    EXPECT_FALSE(s.e3->isHidden());
    EXPECT_TRUE(s.labelMitTag(1003)->isHidden());
    EXPECT_EQ(farbeVon(s.e3), setupLayout().EingCaptionPanelColor_gc);
    auto *lo = s.f.findChild<TBildBox *>(QStringLiteral("imgEckeLO"));
    EXPECT_EQ(lo->parentWidget(), s.menue);
    // The corner picture lies on the menu, 3 pixels to the left of the entry and level with its
    // top.
    EXPECT_EQ(lo->pos(), QPoint(s.e3->x() - 3, s.e3->y()));
    EXPECT_FALSE(lo->isHidden());
    EXPECT_EQ(lo->bild().pixelColor(2, 0), ToGrafik::ZuQColor(ToGrafik::GetColorProzent_gc(
                                               setupLayout().EingCaptionPanelColor_gc, -10)));
    auto *li = s.f.findChild<TBildBox *>(QStringLiteral("imgEckeLinks"));
    // The piece for the left edge is 6 pixels shorter than the entry: 19 for an entry of 25.
    EXPECT_EQ(li->height(), s.e3->height() - 6);

    // Another page: the old entry is reset, the new one highlighted.
    oLayout().PagesSetMenueColor(&s.f, s.pages->widget(0), flag);
    EXPECT_TRUE(s.e3->isHidden());
    EXPECT_FALSE(s.e1->isHidden());

    // Hiding and showing go by the tag and act on the label, which stands for a page that is not
    // highlighted.
    oLayout().PagesHideMenuePunkt(&s.f, 1002);
    EXPECT_TRUE(s.labelMitTag(1002)->isHidden());
    oLayout().PagesShowMenuePunkt(&s.f, 1002);
    EXPECT_FALSE(s.labelMitTag(1002)->isHidden());

    // The clicked label's tag selects the page. 1002 was added as the second tab, so the index
    // becomes 1.
    oLayout().pagesMenueClick(&s.f, s.pages, s.labelMitTag(1002));
    EXPECT_EQ(s.pages->currentIndex(), 1);
}

TEST(FormLayout, ContrastSchemesHaveNoCornerPictures)
{
    Dpi96 d;
    Schema k(eFarbschemaKontrastVX5);
    SeitenForm s(300);
    oLayout().FormLayoutPages(&s.f, true, false, false);
    EXPECT_EQ(s.f.findChild<TBildBox *>(QStringLiteral("imgEckeLO")), nullptr);
    EXPECT_EQ(s.f.findChild<QWidget *>(QStringLiteral("shapeMenueOben")), nullptr);
    // Starts as true, so that this single call already highlights the entry.
    bool flag = true;
    oLayout().PagesSetMenueColor(&s.f, s.pages->widget(1), flag);
    EXPECT_FALSE(s.e2->isHidden());
    EXPECT_EQ(farbeVon(s.e2), setupLayout().EingCaptionPanelColor_gc);
}

// One dialog in three colour schemes. With QD_RENDER_DIR set the pictures are kept there.
TEST(FormLayout, DialogRendersInThreeSchemes)
{
    Dpi96 d;
    for (int32_t schema : {0, 4, 6}) {
        Schema sch(schema);
        TqvForm f;
        f.setWindowTitle(QStringLiteral("Station bearbeiten"));
        f.resize(460, 300);
        auto *band = panel(&f, QStringLiteral("panelCaption"), QRect(0, 0, 460, 40));
        Q_UNUSED(band);
        auto *allg = panel(&f, QStringLiteral("panelEingabe"), QRect(0, 40, 460, 200), 10002);
        auto *unter = panel(allg, QStringLiteral("panelCaption2"), QRect(10, 5, 440, 24));
        new QLabel(QStringLiteral("Adresse"), unter);
        auto *l = new QLabel(QStringLiteral("Call"), allg);
        l->move(20, 90);
        auto *e = new QLineEdit(QStringLiteral("DL1ABC"), allg);
        e->setGeometry(100, 86, 150, 24);
        auto *knoepfe = panel(&f, QStringLiteral("panelbuttonsvx4"), QRect(0, 250, 460, 50));
        auto *ok = new TqvBitBtn(knoepfe);
        ok->setText(QStringLiteral("OK"));
        ok->setGeometry(250, 12, 90, 30);
        auto *ab = new TqvBitBtn(knoepfe);
        ab->setText(QStringLiteral("Abbrechen"));
        ab->setGeometry(350, 12, 100, 30);
        // Here the layout runs before the form is shown; the picture is grabbed afterwards, in its
        // finished state.
        oLayout().FormLayout(&f, false);
        f.show();
        const QImage bild = f.grab().toImage();
        if (!qEnvironmentVariableIsEmpty("QD_RENDER_DIR"))
            bild.save(QDir(qEnvironmentVariable("QD_RENDER_DIR"))
                          .filePath(QStringLiteral("dialog_schema%1.png").arg(schema)));
        // The caption is written in white on the band.
        QLabel *cap = oLayout().LastGradientLabel;
        int weiss = 0;
        // The label's position counts from its parent. It is moved into the form's coordinates,
        // because the grabbed picture starts at the form's corner.
        const QRect r = cap->geometry().translated(cap->parentWidget()->mapTo(&f, QPoint()));
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (bild.pixelColor(x, y) == Qt::white)
                    ++weiss;
        // Only pure white pixels were counted, so blended edges of the letters do not help; more
        // than 10 are enough to prove that text is there.
        EXPECT_GT(weiss, 10) << schema;
        // The band's picture, not the form's colour, fills the top.
        EXPECT_NE(bild.pixelColor(5, 5), ToGrafik::ZuQColor(farbeVon(&f))) << schema;
        // The layout makes the form 50 pixels higher, 350 instead of 300, in each of the three
        // schemes.
        EXPECT_EQ(f.height(), 350);
    }
}

} // namespace formlayout_test
