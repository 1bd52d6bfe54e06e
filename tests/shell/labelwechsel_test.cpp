// The current label changed by a click in the label list page (and the other ways the current
// label changes) while the disk fails: one German message at most for the one action, the
// program stays on a label and usable; and a change stored through another path meanwhile
// survives the switch.
#include "base/ssMeldung.h"
#include "label/druck/PrinterSS.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelListeFormVX4.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace labelwechsel_test {

using qdtest::VollePlatte;

class LabelWechsel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platte = std::make_unique<VollePlatte>();
        ASSERT_NO_FATAL_FAILURE(starte());
        ASSERT_NO_FATAL_FAILURE(qdtest::legeErsteUndZweiteAn());
        ASSERT_NO_FATAL_FAILURE(neuStart());
        ASSERT_EQ(aktName(), QStringLiteral("Erste"));
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt a, const QString &t) {
            if (a == qdbase::MeldungArt::JaNeinFrage)
                return true;
            boxen << t;
            return false;
        });
    }
    void TearDown() override { qdtest::beendeAufPlatte(platte, alteAnzeige, w); }

    void starte()
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        w->show();
        w->ZeigeLabelListeSeite();
        // the start's consent and notices are not part of these tests
        w->StartTimer->stop();
    }

    // The program ended as the user ends it and started again.
    void neuStart()
    {
        qdtest::beendeSaubereMaschine(w);
        ASSERT_NO_FATAL_FAILURE(starte());
    }

    // Every window shown meanwhile is a box: its texts are counted, it is closed.
    qdtest::ModalAnswer boxenZaehlen()
    {
        return qdtest::ModalAnswer([this](TqvForm &f) {
            if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                ja->click();
                return;
            }
            boxen << qdtest::beschriftungen(f);
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
    }

    TLabelListeSeite *seite() { return qobject_cast<TLabelListeSeite *>(w->panellistview); }

    // A mouse click on the label name in the label list page.
    void klicke(const QString &name)
    {
        TLabelListeSeite *s = seite();
        ASSERT_NE(s, nullptr);
        QListWidgetItem *ziel = nullptr;
        for (int i = 0; i < s->ListViewLabel->count(); ++i)
            if (s->ListViewLabel->item(i)->text().startsWith(name + QLatin1Char(' ')))
                ziel = s->ListViewLabel->item(i);
        ASSERT_NE(ziel, nullptr) << qPrintable(name);
        s->ListViewLabel->scrollToItem(ziel);
        const QPoint p = s->ListViewLabel->visualItemRect(ziel).center();
        QTest::mouseClick(s->ListViewLabel->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }

    QString aktName() { return oProjecte->getAktLabel()->Name().trimmed(); }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<VollePlatte> platte;
    std::unique_ptr<THauptWin> w;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
};

// A click on another label in the label list page while the disk fails at each point: the
// label changes, and the user sees one German message naming the cause at most once for the
// click, without the engine's text; the next click on a sound disk shows none.
TEST_F(LabelWechsel, AClickOnAnotherLabelOnAFailingDiskIsOneMessageAndTheLabelChanges)
{
    QString ziel = QStringLiteral("Zweite");
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(f.name);
        boxen.clear();
        {
            auto z = boxenZaehlen();
            platte->stelle = f.stelle;
            platte->fehler = f.code;
            platte->voll = true;
            ASSERT_NO_FATAL_FAILURE(klicke(ziel));
            platte->voll = false;
        }
        EXPECT_EQ(aktName(), ziel);
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], f.grund)) << qPrintable(boxen[0]);
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(boxen[0]);
        ziel = ziel == QStringLiteral("Erste") ? QStringLiteral("Zweite") : QStringLiteral("Erste");
    }
    boxen.clear();
    {
        auto z = boxenZaehlen();
        ASSERT_NO_FATAL_FAILURE(klicke(ziel));
    }
    EXPECT_EQ(aktName(), ziel);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
}

// Label > Label-Liste, the current label changed there ("Ändern", "nicht anzeigen", "Speichern"),
// then a click on another label and a restart: the change made through the list is kept, not
// overwritten by the row the program held for the current label.
TEST_F(LabelWechsel, AChangeStoredThroughTheLabelListSurvivesASwitchAndARestart)
{
    const auto verborgen = [] {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        return l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Erste"), 0) &&
               l.Name().trimmed() == QStringLiteral("Erste") && l.nichtanzeigen();
    };
    {
        auto z = boxenZaehlen();
        qdtest::verbirgImLabelListe(*w, QStringLiteral("Erste"), [this](TqvForm &f) {
            boxen << qdtest::beschriftungen(f);
            f.setModalResult(mrCancel);
        });
    }
    ASSERT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
    ASSERT_TRUE(verborgen());
    ASSERT_EQ(aktName(), QStringLiteral("Erste"));
    ASSERT_NO_FATAL_FAILURE(klicke(QStringLiteral("Zweite")));
    ASSERT_EQ(aktName(), QStringLiteral("Zweite"));
    ASSERT_NO_FATAL_FAILURE(neuStart());
    EXPECT_TRUE(verborgen());
    for (int i = 0; i < seite()->ListViewLabel->count(); ++i)
        EXPECT_FALSE(seite()->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Erste ")));
}

// With an e-mail label beside the two cards, the printers of the machine and the pages'
// commands the user reaches them by.
class KategorieWechsel : public LabelWechsel
{
protected:
    void SetUp() override
    {
        LabelWechsel::SetUp();
        if (HasFatalFailure())
            return;
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QStringLiteral("Post"));
        l.setEMailTyp(kEMailZweiBilder);
        ASSERT_TRUE(l.Add());
        ASSERT_NO_FATAL_FAILURE(neuStart());
    }

    static QString gespeicherterDrucker(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), name, 0));
        return l.drucker().trimmed();
    }
    // "Drucken" or "Email senden" of a category pop-up of the left tool bar.
    void popup(QMenu *m)
    {
        m->findChild<QAction *>(QStringLiteral("miDrucken"))->trigger();
        w->timertoolbar->stop();
    }
    // Optionen > Druckereinstellungen > the printer > OK, then the options cancelled: the
    // printer is a change the current label holds in memory.
    void waehleDrucker(const QString &name)
    {
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            if (auto *o = dynamic_cast<TLabelDruckoptionenQD4Form *>(&f)) {
                o->btnDruckereinstellungen->click();
                o->btnAbbrechen->click();
            } else if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(&f)) {
                d->cbDrucker->setCurrentText(name);
                d->btnOK->click();
            } else {
                boxen << qdtest::beschriftungen(f);
                f.setModalResult(mrCancel);
            }
        });
        w->panelDruck()->btnEinrichtungvx4->click();
        ASSERT_EQ(oProjecte->getAktLabel()->drucker().trimmed(), name);
        ASSERT_NE(gespeicherterDrucker(aktName()), name);
    }

    qdbase::Seam<QStringList()>::Scoped drucker{qdprint::druckerNamen, [] {
                                                    return QStringList{QStringLiteral("Laser"),
                                                                       QStringLiteral("Tinte")};
                                                }};
};

// The left tool bar's category pop-ups make another label current as a click in the list
// does: what the label left had changed is written back, also when no label of the chosen
// kind exists, and it is there after a restart.
TEST_F(KategorieWechsel, ACategoryChoiceKeepsWhatTheLabelLeftHadChanged)
{
    popup(w->popupkarten);
    ASSERT_EQ(aktName(), QStringLiteral("Erste"));
    ASSERT_TRUE(w->isVisibleP(w->panelDruck()));
    ASSERT_NO_FATAL_FAILURE(waehleDrucker(QStringLiteral("Tinte")));
    popup(w->popupemail);
    EXPECT_EQ(aktName(), QStringLiteral("Post"));
    EXPECT_EQ(gespeicherterDrucker(QStringLiteral("Erste")), QStringLiteral("Tinte"));

    // the last card
    popup(w->popupkarten);
    ASSERT_EQ(aktName(), QStringLiteral("Zweite"));
    ASSERT_NO_FATAL_FAILURE(waehleDrucker(QStringLiteral("Laser")));
    // No label stock at all: the list shows none, the print page takes the first label as
    // it does without a current label, and names the label the program holds.
    popup(w->popupetiketten);
    EXPECT_EQ(gespeicherterDrucker(QStringLiteral("Zweite")), QStringLiteral("Laser"));
    EXPECT_TRUE(seite()->ListViewnurEtiketten);
    EXPECT_EQ(seite()->ListViewLabel->count(), 0);
    EXPECT_EQ(aktName(), QStringLiteral("Erste"));
    EXPECT_EQ(oProjecte->getAktLabel()->drucker().trimmed(), QStringLiteral("Tinte"));
    EXPECT_TRUE(w->panelDruck()->lAktLabel->text().contains(QStringLiteral(": Erste")))
        << qPrintable(w->panelDruck()->lAktLabel->text());
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));

    ASSERT_NO_FATAL_FAILURE(neuStart());
    EXPECT_EQ(gespeicherterDrucker(QStringLiteral("Erste")), QStringLiteral("Tinte"));
    EXPECT_EQ(gespeicherterDrucker(QStringLiteral("Zweite")), QStringLiteral("Laser"));
}

// The write-back fails: the category still changes, and one German message names the label
// left and the cause, as for a click in the list.
TEST_F(KategorieWechsel, AWriteBackThatFailsOnACategoryChoiceIsOneMessage)
{
    popup(w->popupkarten);
    ASSERT_EQ(aktName(), QStringLiteral("Erste"));
    ASSERT_NO_FATAL_FAILURE(waehleDrucker(QStringLiteral("Tinte")));
    const qdtest::PlattenFall &f = qdtest::kPlattenFaelle[1];
    {
        auto z = boxenZaehlen();
        platte->stelle = f.stelle;
        platte->fehler = f.code;
        platte->voll = true;
        popup(w->popupemail);
        platte->voll = false;
    }
    EXPECT_EQ(aktName(), QStringLiteral("Post"));
    EXPECT_TRUE(gespeicherterDrucker(QStringLiteral("Erste")).isEmpty());
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("„Erste“"))) << qPrintable(boxen[0]);
    EXPECT_TRUE(qdtest::nenntGrund(boxen[0], f.grund)) << qPrintable(boxen[0]);
}

// "Ändern / Bearbeiten" of a category pop-up: the category's label becomes current before
// the editor is asked for, so the label check names the label the editor would open on.
TEST_F(KategorieWechsel, TheEditorIsAskedForOnTheLabelOfTheChosenCategory)
{
    ASSERT_EQ(aktName(), QStringLiteral("Erste"));
    QStringList gefragt;
    {
        qdtest::ModalAnswer antwort([&](TqvForm &f) {
            gefragt << qdtest::beschriftungen(f);
            f.setModalResult(mrCancel);
        });
        w->popupemail->findChild<QAction *>(QStringLiteral("miAendern"))->trigger();
        w->timertoolbar->stop();
    }
    EXPECT_EQ(aktName(), QStringLiteral("Post"));
    ASSERT_EQ(gefragt.size(), 1);
    EXPECT_TRUE(gefragt[0].contains(QStringLiteral("Post"))) << qPrintable(gefragt[0]);
    EXPECT_FALSE(gefragt[0].contains(QStringLiteral("Erste"))) << qPrintable(gefragt[0]);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
}

} // namespace labelwechsel_test
