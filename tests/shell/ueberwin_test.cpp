/*
 * Checks what the about window displays and how it leads to the notices and service windows. One
 * test fills the form directly from the setups and the controller's record and compares its
 * labels; another runs the real modal sequence and answers each window from a callback. The
 * screenshot test only renders the forms to files. The setups are global, so the fixture starts
 * them before each test and stops them afterwards.
 */
#include "base/Programm.h"
#include "data/oSetups.h"
#include "shell/UeberWin.h"
#include "support/modal_runner.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace ueberwin_test {

namespace {

class UeberWin : public ::testing::Test
{
protected:
    void SetUp() override { qddata::startSetups(); }
    void TearDown() override { qddata::stopSetups(); }
};

// Every label text of a form.
QString texte(TqvForm &f)
{
    // The separator keeps the end of one label and the start of the next from joining into a text
    // that no label shows.
    QString s;
    for (auto *l : f.findChildren<QLabel *>())
        s += l->text() + QLatin1Char('|');
    return s;
}

TEST_F(UeberWin, AboutWindowShowsReleaseAndFolders)
{
    // An empty data path leaves the bare prefix; a set path follows it unchanged.
    const struct
    {
        const char *daten;
        const char *zeile;
    } faelle[] = {{"", "Daten: "}, {"/home/dl1abc/Qardisto/", "Daten: /home/dl1abc/Qardisto/"}};
    // The program line names the program's folder, whatever folder it was started in.
    const QString startAlt = StartVerzeichnis;
    // A folder different from the program's own makes the check below fail if the form showed this
    // one instead.
    StartVerzeichnis = QStringLiteral("/tmp/arbeitsordner/");
    for (const auto &fall : faelle) {
        // Must be set before infoRec() is called for the form.
        oSetups->getExtern()->Programme.QardistoPfadDaten = QString::fromUtf8(fall.daten);
        TInfoWinCtrl ctrl;
        ctrl.Init(nullptr);
        TInfowinForm form(nullptr, &ctrl);
        form.DatenInForm(TInfoWinCtrl::infoRec());
        EXPECT_EQ(form.ldatenverzeichnis->text(), fall.zeile);
        EXPECT_EQ(form.lprogrammverzeichnis->text(),
                  "Programm: " + QCoreApplication::applicationDirPath() + "/");
        EXPECT_EQ(form.lRelease->text(), "Rel. 64.0");
        EXPECT_EQ(form.l64bit->text(), "(64-Bit) ");
        EXPECT_EQ(form.windowTitle(), "Info");
        // The form is never shown, so isVisible() would be false for every child; isVisibleTo()
        // tells whether the picture would appear with the form.
        EXPECT_FALSE(form.Image2->isVisibleTo(&form));
    }
    // The variable is global and would otherwise carry over into later tests. The EXPECT checks
    // above do not leave the function, so this line is reached after a failed one too.
    StartVerzeichnis = startAlt;
}

TEST_F(UeberWin, ButtonsOpenNoticesAndServiceAndReturnToTheAboutWindow)
{
    QStringList ablauf;
    QString service;
    bool wiederAktiv = true;
    // The callback is entered again: each click in the about window opens a window that is
    // answered here before click() returns. So ablauf records the windows in the order they open.
    qdtest::ModalAnswer antwort([&](TqvForm &f) {
        const QString k = QString::fromLatin1(f.metaObject()->className());
        ablauf << k;
        if (k == QLatin1String("TInfowinForm")) {
            auto &info = static_cast<TInfowinForm &>(f);
            info.ZAKBtn1->click();
            info.ZAKBtn2->click();
            // Back in the about window, which is still open.
            wiederAktiv = info.isEnabled();
            // Zero means that no button has ended the about window yet; ZAKBtn4 does that next.
            EXPECT_EQ(info.ModalResult(), 0);
            info.ZAKBtn4->click();
        } else if (k == QLatin1String("TFirmaWin")) {
            // The texts are copied now, while the form exists, and checked after the run.
            service = texte(f);
            EXPECT_EQ(f.findChild<QTabWidget *>()->tabText(0), "Softwareservice");
            f.findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        } else {
            f.findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->click();
        }
    });
    ZeigeInfo(nullptr);
    EXPECT_EQ(ablauf, (QStringList{"TInfowinForm", "TCopyrightWin", "TFirmaWin"}));
    EXPECT_FALSE(antwort.leftOpen);
    EXPECT_TRUE(wiederAktiv);
    // Our own texts: a web address, no postal address, telephone or fax.
    EXPECT_TRUE(service.contains("www.qardisto.de"));
    for (const char *kein : {"Tel:", "Fax:", "Str."})
        EXPECT_FALSE(service.contains(QLatin1String(kein))) << kein;
}

TEST_F(UeberWin, Screenshot)
{
    // Without a target folder the test is reported as skipped, not as passed.
    if (!qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
        GTEST_SKIP();
    const QString ordner = qEnvironmentVariable("QD_SCREENSHOT_DIR");
    TInfoWinCtrl ctrl;
    TInfowinForm info(nullptr, &ctrl);
    info.DatenInForm(TInfoWinCtrl::infoRec());
    info.grab().save(ordner + QStringLiteral("/info.png"));
    TCopyrightWin hinweise(nullptr);
    hinweise.grab().save(ordner + QStringLiteral("/hinweise.png"));
    TFirmaWin firma(nullptr);
    firma.DatenInForm({QStringLiteral("www.qardisto.de"), QStringLiteral("Kontakt")});
    firma.grab().save(ordner + QStringLiteral("/service.png"));
}

} // namespace

} // namespace ueberwin_test
