// The title bands a user sees: the settings form and the print options open from the menu and
// the print page with a band across their top, and the QSO selection's page has its page head.
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "import/ImportFkt.h"
#include "platform/registry.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "shell/DruckSeite.h"
#include "shell/EinstellungenForm.h"
#include "shell/fenster_groesse.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "shell/StartWin.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <functional>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace titelbaender_test {

using qdplatform::Registry;

// Builds a log in memory with a header and n records. The lengths for date, time, band and mode
// are fixed in the tags, so these values must keep exactly that width.
QByteArray adif(int n)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        // Counting from i + 1 gives each record its own call. The call grows with the number,
        // DL1ABC with 6 characters for i = 0 and DL10ABC with 7 for i = 9, so its length tag is
        // computed and not fixed.
        const QByteArray call = "DL" + QByteArray::number(i + 1) + "ABC";
        // The day runs from 10 to 28 and then starts again, so it keeps two digits and exists in
        // March. The time is a 1 followed by the three digits of 100 + i: the 12 records used here
        // run from 1100 to 1111. Minutes stay below 60 only up to i = 59.
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i % 19) + " <TIME_ON:4>1" +
             QByteArray::number(100 + i).right(3) + " <BAND:3>20m <MODE:2>CW <EOR>\n";
    }
    return r;
}

// Pixels of a part that stand out from the ground colour, in a grab of the whole.
int deutlich(const QImage &g, QWidget *ganz, QWidget *teil, int grund)
{
    // The position is taken relative to ganz because g shows ganz from its top left corner. Widget
    // coordinates index the image directly, which fits a grab with one image pixel per widget
    // unit.
    const QRect r(teil->mapTo(ganz, QPoint(0, 0)), teil->size());
    int n = 0;
    // QRect's bottom and right are the last row and column inside it, hence <=. Points outside the
    // image are skipped before pixel() reads them. With a ground of 200, a grey value of 139
    // counts and 140 does not.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (g.rect().contains(x, y) && std::abs(qGray(g.pixel(x, y)) - grund) > 60)
                ++n;
    return n;
}

// The band of a dialog as the user sees it: the head picture across the top, the caption in
// white on it, the logo at the right, and the form's controls below the band.
void formBandGelesen(TqvForm &f, const QString &caption, QWidget *inhalt)
{
    // Dialogs of different classes come through here, so a failure names the class.
    SCOPED_TRACE(f.metaObject()->className());
    // The parts are found by object names that end in the name of their band. A failed ASSERT
    // leaves only this function; the caller goes on and can still close its dialog.
    auto *band = f.findChild<QWidget *>(QStringLiteral("panelCaption"));
    ASSERT_NE(band, nullptr) << "no title band";
    auto *cap = band->findChild<QLabel *>(QStringLiteral("lCaption1lpanelCaption"));
    auto *kopf = band->findChild<QWidget *>(QStringLiteral("imgFensterKopfpanelCaption"));
    auto *logo = band->findChild<QWidget *>(QStringLiteral("imgLogoKleinpanelCaption"));
    ASSERT_TRUE(cap && kopf && logo);
    EXPECT_EQ(cap->text(), caption);
    EXPECT_TRUE(f.windowTitle().isEmpty()) << "the caption went into the band";

    const QImage g = f.grab().toImage();
    // The band spans the form and its head picture is dark against the light form.
    EXPECT_EQ(band->width(), f.width());
    EXPECT_EQ(band->mapTo(&f, QPoint(0, 0)), QPoint(0, 0));
    // The ground colour of the form is read three pixels above its bottom edge, in the middle.
    // This point has to stay free of controls, or the comparison below uses a wrong ground.
    const QPoint unten(f.width() / 2, f.height() - 3);
    const int formGrund = qGray(g.pixel(unten));
    // More than half of the picture's area must differ from the form: at 400 x 50 that is over
    // 10000 of 20000 pixels.
    EXPECT_GT(deutlich(g, &f, kopf, formGrund), kopf->width() * kopf->height() / 2);
    // Caption and logo stand out from the head picture behind them.
    const int kopfGrund = qGray(g.pixel(kopf->mapTo(&f, QPoint(2, 2))));
    // The cast gives both list entries the same type, which a braced list in a range for needs.
    for (QWidget *teil : {static_cast<QWidget *>(cap), logo}) {
        SCOPED_TRACE(teil->objectName().toStdString());
        EXPECT_TRUE(teil->isVisible());
        // The part's whole rectangle, in band coordinates, must lie inside the band; one pixel
        // beyond an edge already fails.
        EXPECT_TRUE(band->rect().contains(QRect(teil->mapTo(band, QPoint(0, 0)), teil->size())))
            << "clipped";
        EXPECT_GT(deutlich(g, &f, teil, kopfGrund), 30);
    }
    // Only the left edge is compared with the middle, so the logo has to lie wholly in the right
    // half.
    EXPECT_GT(logo->x(), band->width() / 2) << "the logo stands at the right";
    // Nothing of the form hides under the band.
    EXPECT_GE(inhalt->mapTo(&f, QPoint(0, 0)).y(), band->height());
}

// The program started on a clean machine, a card label bound to an ADIF log, the print page.
class TitelBaender : public ::testing::Test
{
protected:
    // The order matters: the label must exist before it is made current, and the log is read in
    // after that. The helpers report through ASSERT, which ends only the helper itself, so each
    // call is wrapped to stop the set-up too. The toolbar timer is stopped so that it does not
    // fire while the tests process events.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        ASSERT_NO_FATAL_FAILURE(
            qdtest::legeLabelAn(QStringLiteral("Karte"), QStringLiteral("Standard - Postkarte")));
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
        ASSERT_NO_FATAL_FAILURE(qdtest::liesLogEin(dir.file("log.adi"), adif(12)));
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
        w->imgdruckenlogoClick();
        w->timertoolbar->stop();
        seite = w->panelDruck();
        ASSERT_TRUE(seite);
    }
    // GoogleTest calls this even when SetUp stopped at a failed ASSERT, so it can meet a half
    // finished start.
    void TearDown() override
    {
        freeStartWinCtrl();
        qdtest::beendeSaubereMaschine(w);
    }

    // An entry of the main menu by its caption, in the menu named (and its submenus).
    QAction *menuePunkt(const QString &menue, const QString &caption)
    {
        // Captions are compared without mnemonic marks and outer blanks, so "&Extras " matches
        // "Extras". remove() changes its string, so it works on a copy.
        const auto ohne = [](const QString &t) { return QString(t).remove('&').trimmed(); };
        // The lambda calls itself for submenus and therefore needs a named std::function type. The
        // search goes depth first, and an entry's own caption is checked before its submenu.
        std::function<QAction *(QMenu *)> suche = [&](QMenu *m) -> QAction * {
            for (QAction *a : m->actions()) {
                if (ohne(a->text()) == caption)
                    return a;
                if (a->menu())
                    if (QAction *t = suche(a->menu()))
                        return t;
            }
            return nullptr;
        };
        // The first top menu with this caption decides: if the entry is not in it, the result is
        // null and no further menu is searched.
        for (QAction *oben : w->hauptmenue_->actions())
            if (oben->menu() && ohne(oben->text()) == menue)
                return suche(oben->menu());
        return nullptr;
    }

    // Declared before w and so destroyed after it: the window never outlives its data folder.
    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    // Not deleted by the fixture; SetUp fetches it anew for each test once the print page is open.
    TDruckSeite *seite = nullptr;
};

TEST_F(TitelBaender, ProgramOptionsFromTheMenuHaveATitleBand)
{
    QAction *a = menuePunkt(QStringLiteral("Extras"), QStringLiteral("Programm-Optionen"));
    ASSERT_NE(a, nullptr);
    bool gesehen = false;
    // The answer has to be in place before the trigger, because the dialog is handled while
    // trigger() is still running. Any other form is cancelled so that it cannot hold up the test.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *e = dynamic_cast<TFormEinstellung *>(&f);
        if (!e) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        // Takes the larger value for each direction: 600 x 400 with a hint of 640 x 380 becomes
        // 640 x 400. A form smaller than its hint could clip the band's parts.
        f.resize(f.size().expandedTo(f.sizeHint()));
        f.show();
        // Pending layout and show events must run before positions are read and the form is
        // grabbed.
        QCoreApplication::processEvents();
        formBandGelesen(f, QStringLiteral("Optionen"), e->pages);
        e->btnabbruchvx4->click();
    });
    a->trigger();
    // Without this check the test would pass even if the dialog never appeared, since the band is
    // checked only inside the callback.
    EXPECT_TRUE(gesehen);
}

TEST_F(TitelBaender, PrintOptionsFromThePrintPageHaveATitleBand)
{
    bool gesehen = false;
    // Same pattern as for the program options; here the button on the print page opens the dialog.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        auto *d = dynamic_cast<TLabelDruckoptionenQD4Form *>(&f);
        if (!d) {
            f.setModalResult(mrCancel);
            return;
        }
        gesehen = true;
        f.resize(f.size().expandedTo(f.sizeHint()));
        f.show();
        QCoreApplication::processEvents();
        formBandGelesen(f, QStringLiteral("Label-Druckoptionen"), d->Seiten);
        d->btnAbbrechen->click();
    });
    seite->btnEinrichtungvx4->click();
    EXPECT_TRUE(gesehen);
}

TEST_F(TitelBaender, TheSelectionPageHasItsPageHead)
{
    {
        // A question on the way is answered with its No button if it has one, otherwise cancelled.
        // The block ends the answerer's life before the page is examined.
        qdtest::ModalAnswer a([](TqvForm &f) {
            if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
                b->click();
            else
                f.setModalResult(mrCancel);
        });
        seite->btnhinzufuegen->click();
        QCoreApplication::processEvents();
    }
    ASSERT_FALSE(seite->fauswahlqso.isNull());
    QWidget *pform = seite->fauswahlqso;
    auto *band = pform->findChild<QWidget *>(QStringLiteral("PanelAuswahlOben"));
    ASSERT_NE(band, nullptr);
    auto *cap = band->findChild<QLabel *>(QStringLiteral("lCaption1lPanelAuswahlOben"));
    auto *bild = band->findChild<QLabel *>(QStringLiteral("imgSeitePanelAuswahlOben"));
    auto *logo = band->findChild<QWidget *>(QStringLiteral("imgLogoKleinPanelAuswahlOben"));
    ASSERT_TRUE(cap && bild && logo);
    EXPECT_EQ(cap->text(), QStringLiteral("QSOs zum Druck auswählen"));
    // isHidden() asks whether the label itself was hidden, whatever the visibility of its parents.
    EXPECT_TRUE(band->findChild<QLabel *>(QStringLiteral("lPanelAuswahlOben"))->isHidden())
        << "the plain title is not drawn twice";

    // Pictures are saved only when the variable names a folder; they do not affect the result.
    const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!bilder.isEmpty())
        w->grab().save(bilder + QStringLiteral("/auswahl_seite_band.png"));
    const QImage g = pform->grab().toImage();
    // The ground is sampled two pixels below the band's top edge, halfway across, where no part
    // may lie.
    const int grund = qGray(g.pixel(band->mapTo(pform, QPoint(band->width() / 2, 2))));
    for (QWidget *teil : {static_cast<QWidget *>(cap), static_cast<QWidget *>(bild), logo}) {
        SCOPED_TRACE(teil->objectName().toStdString());
        EXPECT_TRUE(teil->isVisible());
        EXPECT_TRUE(band->rect().contains(QRect(teil->mapTo(band, QPoint(0, 0)), teil->size())))
            << "clipped";
        EXPECT_GT(deutlich(g, pform, teil, grund), 30);
    }
    EXPECT_EQ(band->height(), 80);
    // The logo must end exactly at the band's edge: in a band 700 wide, a logo 60 wide stands at x
    // = 640.
    EXPECT_EQ(logo->x() + logo->width(), band->width()) << "the logo stands at the right";
    // The lists lie below the head.
    auto *teiler = pform->findChild<QWidget *>(QStringLiteral("Teiler"));
    ASSERT_NE(teiler, nullptr);
    // Both edges are mapped to the page, so they compare correctly even if the widgets have
    // different parents.
    EXPECT_GE(teiler->mapTo(pform, QPoint(0, 0)).y(),
              band->mapTo(pform, QPoint(0, band->height())).y());
}

TEST_F(TitelBaender, TheOnlineUpdatePageHasItsPageHead)
{
    QAction *a = menuePunkt(QStringLiteral("Extras"), QStringLiteral("Online-Update"));
    ASSERT_NE(a, nullptr);
    // This entry leads to a page within the main window, so no modal answer is prepared.
    a->trigger();
    QCoreApplication::processEvents();
    auto *band = w->findChild<QWidget *>(QStringLiteral("panelTitel"));
    ASSERT_NE(band, nullptr);
    ASSERT_TRUE(band->isVisible()) << "the update page is shown";
    auto *cap = band->findChild<QLabel *>(QStringLiteral("lCaption1lpanelTitel"));
    auto *logo = band->findChild<QWidget *>(QStringLiteral("imgLogoKleinpanelTitel"));
    ASSERT_TRUE(cap && logo);
    EXPECT_EQ(cap->text(), QStringLiteral("Online-Update"));
    EXPECT_TRUE(band->findChild<QLabel *>(QStringLiteral("lTitel"))->isHidden());
    auto *bild = band->findChild<QLabel *>(QStringLiteral("imgSeitepanelTitel"));
    ASSERT_NE(bild, nullptr);
    EXPECT_TRUE(bild->pixmap().isNull()) << "no page picture for the update page";

    // This local name hides the fixture's print page for the rest of the test.
    QWidget *seite = band->parentWidget();
    const QString bilder = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    if (!bilder.isEmpty())
        w->grab().save(bilder + QStringLiteral("/update_seite_band.png"));
    const QImage g = seite->grab().toImage();
    const int grund = qGray(g.pixel(band->mapTo(seite, QPoint(band->width() / 2, 2))));
    for (QWidget *teil : {static_cast<QWidget *>(cap), logo}) {
        SCOPED_TRACE(teil->objectName().toStdString());
        EXPECT_TRUE(teil->isVisible());
        EXPECT_TRUE(band->rect().contains(QRect(teil->mapTo(band, QPoint(0, 0)), teil->size())))
            << "clipped";
        EXPECT_GT(deutlich(g, seite, teil, grund), 30);
    }
    EXPECT_EQ(band->height(), 80);
    EXPECT_EQ(logo->x() + logo->width(), band->width()) << "the logo stands at the right";
    auto *info = seite->findChild<QWidget *>(QStringLiteral("panelWebbrow"));
    ASSERT_NE(info, nullptr);
    EXPECT_GE(info->y(), band->y() + band->height());

    // Leaving the page as the user does closes it.
    QPointer<QWidget> titel(band);
    // Closing may hide the page or delete it. The QPointer turns null on deletion, so the loop and
    // the final check cover both without touching a dead widget. The loop gives up after 100
    // rounds of at most 20 ms each.
    auto *schliessen = seite->findChild<QAbstractButton *>(QStringLiteral("btnEndevx4"));
    ASSERT_NE(schliessen, nullptr);
    schliessen->click();
    for (int i = 0; i < 100 && titel && titel->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(!titel || !titel->isVisible());
}

} // namespace titelbaender_test
