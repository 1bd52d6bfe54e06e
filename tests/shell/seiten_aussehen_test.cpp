/*
 * Builds a main window without running its FormCreate and checks the look of the pages taken from
 * it: pictures, sizes, fonts and whether controls fit their containers. The fixture owns the
 * window and starts the setups around it, so each test gets a fresh window at w. Tests that only
 * read properties leave the window hidden. Those that measure geometry show a page first and
 * process events, because positions are settled only after the pending layout work has run.
 */
#include "data/oSetups.h"
#include "shell/DruckSeite.h"
#include "shell/EigDatenSeite.h"
#include "shell/fenster_groesse.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "ui/qvBitBtn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace seiten_aussehen_test {

namespace {

class SeitenAussehen : public ::testing::Test
{
protected:
    // The setups are started before the window is created and stopped only after it is destroyed,
    // so the window lives wholly inside their lifetime.
    void SetUp() override
    {
        qddata::startSetups();
        w = std::make_unique<THauptWin>();
        // Normal and hot pictures get one size, 70 by 70, which is also the size the icon test
        // asks for and the width the tool bar test compares with.
        for (TToolbarBilder *b : {&w->ImageListHauptLV, &w->ImageListHauptHotLV})
            b->setGroesse(70, 70);
    }
    void TearDown() override
    {
        w.reset();
        qddata::stopSetups();
    }
    std::unique_ptr<THauptWin> w;
};

TEST_F(SeitenAussehen, TheLabelListsFilterButtonsArePictures)
{
    TLabelListeSeite *s = labelListeSeite(*w);
    QList<QImage> bilder;
    for (QToolButton *b : {s->tbListviewKarten, s->tbListviewEtiketten, s->tbListviewEmail}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
        ASSERT_FALSE(b->icon().isNull());
        // QIcon falls back to another picture when one state has none of its own. A button with a
        // single picture would therefore give two equal images here and fail the comparison below.
        const QImage aus = b->icon().pixmap(70, 70, QIcon::Normal, QIcon::Off).toImage();
        const QImage an = b->icon().pixmap(70, 70, QIcon::Normal, QIcon::On).toImage();
        EXPECT_NE(aus, an) << "the chosen category shows its full colour";
        bilder << aus;
    }
    EXPECT_NE(bilder[0], bilder[1]);
    EXPECT_NE(bilder[1], bilder[2]);
}

TEST_F(SeitenAussehen, AllThreeFilterButtonsFitTheLabelListsToolBar)
{
    TLabelListeSeite *s = labelListeSeite(*w);
    // Without a parent the page is a window of its own and can be shown while the main window
    // stays hidden. The checks up to the end are EXPECTs, which do not leave the test, so the page
    // always gets its parent back.
    s->setParent(nullptr);
    s->show();
    QApplication::processEvents();
    const QRect bar = s->ToolBarListview->rect();
    for (QToolButton *b : {s->tbListviewKarten, s->tbListviewEtiketten, s->tbListviewEmail}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Not pushed into the tool bar's overflow menu.
        EXPECT_TRUE(b->isVisible());
        // The button's rectangle is moved into the tool bar's coordinates first. A button that is
        // visible but cut off at the edge fails here.
        EXPECT_TRUE(bar.contains(QRect(b->mapTo(s->ToolBarListview, QPoint(0, 0)), b->size())));
        EXPECT_GE(b->width(), w->ImageListHauptLV.Width());
    }
    // As a child of the main window the page is deleted with it in TearDown. Left without a parent
    // it would outlive the window.
    s->setParent(w.get());
}

TEST_F(SeitenAussehen, PageButtonsAreFramedPicturesThatKeepThePagesHandlers)
{
    TEigDatenSeite *eig = eigDatenSeite(*w);
    TDruckSeite *d = w->panelDruck();
    QList<TqvBitBtn *> knoepfe = {d->btnDruckEndevx4,
                                  d->btnEinrichtungvx4,
                                  d->btnDruck,
                                  d->btnemail,
                                  d->btnDruckV,
                                  d->btnhilfevx4,
                                  d->btnhinzufuegen,
                                  eig->btnEigDatenNeuvx4,
                                  eig->btnEigDatenAendernvx4,
                                  eig->btnEigDatenLoeschenvx4,
                                  eig->btnEigDatenHilfevx4,
                                  eig->btnEigDatenEndevx4};
    for (TqvBitBtn *b : knoepfe) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->ImageNormal().isNull());
        EXPECT_TRUE(b->qvnichtFlat());
        // A close or help kind would close the main window or open help beside the handler.
        EXPECT_EQ(b->qvKind(), TqvBitBtnKind::bkCustom);
        // Text and picture must fit side by side: a text 60 pixels wide with a picture of 40 needs
        // a minimum width of at least 100.
        EXPECT_GE(b->minimumWidth(),
                  b->fontMetrics().horizontalAdvance(b->text()) + b->ImageNormal().width());
    }
    // Both pages' titles in one face and size.
    EXPECT_EQ(eig->lPanelEigDatenOben->font(), d->lPanelDruckOben->font());
}

TEST_F(SeitenAussehen, ThePrintPagesSettingsBoxHoldsItsControlsWithoutALabel)
{
    TDruckSeite *d = w->panelDruck();
    // A fatal failure inside a helper only leaves the helper. The wrapper carries it on and ends
    // this test too.
    ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {800, 700}));
    w->setVisibleP(d, true);
    d->show();
    QCoreApplication::processEvents();
    w->UpdateHauptwin(true);
    QCoreApplication::processEvents();
    // No label: the heading shows no empty name box.
    EXPECT_TRUE(d->lAktLabel->text().isEmpty());
    // isVisibleTo asks whether the label would be seen if the page were, so the answer depends on
    // the label's own hidden state and not on the windows around it.
    EXPECT_FALSE(d->lAktLabel->isVisibleTo(d));
    // Every visible control lies inside its panel and box.
    // The boxes of windows 800, 1024 and 1600 pixels wide.
    for (int breite : {230, 340, 630}) {
        SCOPED_TRACE(breite);
        d->PanelDruckAngaben->resize(breite, d->PanelDruckAngaben->height());
        // Shown by force, because the loop below skips hidden controls and would otherwise leave
        // these five untested at this width.
        for (QWidget *c :
             {static_cast<QWidget *>(d->labelspaltezeile), static_cast<QWidget *>(d->eSpalte),
              static_cast<QWidget *>(d->eZeile), static_cast<QWidget *>(d->eSortierung),
              static_cast<QWidget *>(d->csortierungesc)})
            c->show();
        // Runs after the resize and after the controls are shown, so the arrangement under test is
        // the one for this width with all five in place.
        d->AnpassungDruckangaben();
        const QRect innen = d->paneldruckangabeninnen->rect();
        // Direct children only: geometry() counts from a widget's own parent, so a deeper child's
        // position could not be compared with this panel's rectangle.
        for (QWidget *c : d->paneldruckangabeninnen->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (!c->isVisibleTo(d))
                continue;
            EXPECT_TRUE(innen.contains(c->geometry())) << c->objectName().toStdString();
        }
        EXPECT_TRUE(d->GroupBox1->rect().contains(d->paneldruckangabeninnen->geometry()));
    }
}

} // namespace

} // namespace seiten_aussehen_test
