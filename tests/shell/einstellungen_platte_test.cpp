// Extras > Einstellungen on a disk that fails while OK stores the settings: one German message,
// the window stays open with the input, the program goes on with the stored settings; OK once
// the disk is sound stores the input.
#include "base/ssMeldung.h"
#include "data/SetupQd.h"
#include "data/oSetups.h"
#include "shell/EinstellungenForm.h"
#include "shell/HauptWin.h"
#include "shell/sauberer_start.h"
#include "tools/Datenschutz.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "ui/qvBitBtn.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace einstellungen_platte_test {

using qdtest::VollePlatte;

// Runs the program on a scratch data folder with a disk that can be made to fail. Messages reach
// boxen by two routes, the replaced message display here and the ModalAnswer handlers in the
// tests, so a count of one covers both together.
class EinstellungenPlatte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platte = std::make_unique<VollePlatte>();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        w->StartTimer->stop();
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    }
    void TearDown() override
    {
        // The disk is made sound first, so that shutting the program down does not run into the
        // simulated failure.
        platte->voll = false;
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        qdtest::beendeSaubereMaschine(w);
        platte.reset();
    }

    // The settings as the settings database holds them.
    static ToSetupEigDaten gespeicherteEigDaten()
    {
        // Lesesetups overwrites the settings in memory, so these are copied first and put back
        // afterwards. Without that, looking at the stored values would itself change what the
        // program works with. Only the EigDaten part is put back.
        const ToSetupEigDaten imSpeicher = *oSetups->getEigDaten();
        Lesesetups(false);
        const ToSetupEigDaten gespeichert = *oSetups->getEigDaten();
        oSetups->setEigDaten(imSpeicher);
        return gespeichert;
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<VollePlatte> platte;
    std::unique_ptr<THauptWin> w;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
};

TEST_F(EinstellungenPlatte, AFailedSaveKeepsTheWindowAndTheStoredSettings)
{
    const QString nameVorher = oSetups->getEigDaten()->VName;
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        boxen.clear();
        bool offenMitEingabe = false;
        QString imSpeicher, gespeichertNachOk;
        // The handler is entered again for a message that opens while OK is being clicked: that
        // form is no TFormEinstellung, so its texts are recorded and it is closed, and the outer
        // click then returns.
        qdtest::ModalAnswer a([&](TqvForm &f) {
            auto *e = dynamic_cast<TFormEinstellung *>(&f);
            if (!e) {
                boxen << qdtest::beschriftungen(f);
                f.setModalResult(mrOk);
                return;
            }
            auto *name = e->findChild<QLineEdit *>(QStringLiteral("eName"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("Erika Muster"));
            platte->stelle = s.stelle;
            platte->fehler = s.code;
            // The failure is limited to the one click, so the checks after it and the second OK
            // run on a sound disk.
            platte->voll = true;
            e->btnendevx4->click();
            platte->voll = false;
            offenMitEingabe = e->isVisible() && e->ModalResult() != mrOk &&
                              name->text() == QStringLiteral("Erika Muster");
            // Must be read before the second OK, which puts the new name into the settings; it is
            // compared with the old name below.
            imSpeicher = oSetups->getEigDaten()->VName;
            // OK again on a sound disk stores the input and closes the window.
            e->btnendevx4->click();
            // Read back from the database, since the value in memory would not show that the
            // second OK really stored it.
            gespeichertNachOk = gespeicherteEigDaten().VName;
        });
        w->Befehl(QStringLiteral("MenueLabelExtrasEinstellungenClick"));
        // The values checked below are set inside the handler, so they mean something only if the
        // options window really came up, and just once.
        ASSERT_EQ(a.classes.count(QStringLiteral("TFormEinstellung")), 1)
            << qPrintable(a.classes.join(','));
        // Has to be fatal, because the checks below read boxen[0].
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], s.grund)) << qPrintable(boxen[0]);
        for (const char *t : qdtest::kEngineTexte)
            EXPECT_FALSE(boxen[0].contains(QLatin1String(t), Qt::CaseInsensitive))
                << t << ": " << qPrintable(boxen[0]);
        EXPECT_FALSE(boxen[0].contains(QStringLiteral("Beenden"))) << qPrintable(boxen[0]);
        EXPECT_TRUE(offenMitEingabe);
        EXPECT_EQ(imSpeicher.toStdString(), nameVorher.toStdString());
        EXPECT_EQ(gespeichertNachOk.toStdString(), "Erika Muster");
        EXPECT_FALSE(a.leftOpen);
        // back to the old name for the next failure point
        ToSetupEigDaten e = *oSetups->getEigDaten();
        // The second OK left "Erika Muster" in memory and in the database. Both go back to the old
        // name, or the next case would find the new name in memory after its failed save and the
        // comparison with nameVorher would break.
        e.VName = nameVorher;
        oSetups->setEigDaten(e);
        ASSERT_TRUE(SchreibeSetups());
    }
}

// Extras > Datenschutz, the secure connection switched and OK while the disk fails: one message
// with the cause, and the program goes on with the stored choice.
TEST_F(EinstellungenPlatte, AFailedPrivacyChoiceLeavesTheStoredChoiceInEffect)
{
    const bool vorher = oSetups->getExtern()->Web.https_alle;
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        boxen.clear();
        {
            qdtest::ModalAnswer a([&](TqvForm &f) {
                auto *d = dynamic_cast<TDatenschutzForm *>(&f);
                if (!d) {
                    boxen << qdtest::beschriftungen(f);
                    f.setModalResult(mrOk);
                    return;
                }
                // Clicks only if the box still shows the stored choice, so OK is always pressed
                // with the opposite one: with vorher false, an unchecked box becomes checked, and
                // one already checked is left alone.
                if (d->cSSL->isChecked() == vorher)
                    d->cSSL->click();
                platte->stelle = s.stelle;
                platte->fehler = s.code;
                platte->voll = true;
                d->btnOK->click();
            });
            w->Befehl(QStringLiteral("MenueExtrasDatenschutzClick"));
            // Unlike in the options test, the disk keeps failing until the command has returned,
            // so a store that runs only after the dialog has closed meets the failure too.
            platte->voll = false;
        }
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], s.grund)) << qPrintable(boxen[0]);
        EXPECT_FALSE(boxen[0].contains(QStringLiteral("Beenden"))) << qPrintable(boxen[0]);
        // Compares the choice in memory, the one the running program goes by, after the failed
        // store.
        EXPECT_EQ(oSetups->getExtern()->Web.https_alle, vorher);
    }
}

} // namespace einstellungen_platte_test
