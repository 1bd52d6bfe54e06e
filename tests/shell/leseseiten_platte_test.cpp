// Screens that only read a label's log and print list, opened while the disk fails for writes:
// the tables they find missing cannot be made, and the user sees at most one German message
// per action, naming the cause, never a row of them and never a false one.
#include "base/ssMeldung.h"
#include "data/oSetups.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/LabelListeSeite.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "ui/qvBitBtn.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace leseseiten_platte_test {

using qdtest::VollePlatte;

// The program on a clean machine, each case on a new one, with two labels that were never bound
// to a log: their log tables and print lists are not there yet.
class LeseSeitenPlatte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platte = std::make_unique<VollePlatte>();
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt a, const QString &t) {
            if (a != qdbase::MeldungArt::JaNeinFrage)
                boxen << t;
            return false;
        });
    }
    void TearDown() override { qdtest::beendeAufPlatte(platte, alteAnzeige, w); }

    // A clean machine whose user made a card format and the labels "Erste" and "Zweite",
    // ended the program on "Erste" and started it again.
    void frischerStart()
    {
        qdtest::beendeSaubereMaschine(w);
        dir = std::make_unique<qdtest::ScratchDataFolder>();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(*dir, w));
        ASSERT_NO_FATAL_FAILURE(qdtest::legeErsteUndZweiteAn());
        qdtest::beendeSaubereMaschine(w);
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(*dir, w));
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
        // the start's consent and notices are not part of these tests
        w->StartTimer->stop();
        ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Erste"));
    }

    // Every window shown meanwhile is a box and is closed, except the screens the user asked
    // for (the printer choice, the preview, the designer's question about the label), which go
    // on, and a question, answered no.
    qdtest::ModalAnswer boxenZaehlen()
    {
        return qdtest::ModalAnswer(
            [this](TqvForm &f) {
                const QString klasse = QString::fromLatin1(f.metaObject()->className());
                auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"));
                if (nein && f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                    nein->click();
                    return;
                }
                if (auto *weiter = f.findChild<QAbstractButton *>(QStringLiteral("btnspeichern"));
                    weiter && klasse.contains(QStringLiteral("OKFrage"))) {
                    weiter->click();
                    return;
                }
                if (!klasse.contains(QStringLiteral("DruckerWahl")) &&
                    !klasse.contains(QStringLiteral("Druckvorschau")))
                    boxen << qdtest::beschriftungen(f);
                for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnWeiter", "btnOK"})
                    if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                        b->click();
                        return;
                    }
                f.setModalResult(mrCancel);
            },
            40);
    }

public:
    // A mouse click on the label name in the label list page.
    void klicke(const QString &name)
    {
        auto *s = qobject_cast<TLabelListeSeite *>(w->panellistview);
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

    std::unique_ptr<VollePlatte> platte;

protected:
    std::unique_ptr<qdtest::ScratchDataFolder> dir;
    std::unique_ptr<THauptWin> w;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
};

// One user action on the running program.
struct Aktion
{
    const char *name;
    std::function<void(LeseSeitenPlatte &, THauptWin &)> lauf;
    bool mussMelden; // it needs a table that cannot be made: one message says so
};

// Every screen that reads the current label's log or print list, opened from the program's
// menu and buttons right after a start while the disk fails at each point: each action shows
// at most one message, one that names the cause in German without the engine's words, and
// one wherever a table it needs could not be made; none says the label lost its data file,
// that its design is damaged or that its format is missing.
TEST_F(LeseSeitenPlatte, EachScreenThatReadsTheLogIsAtMostOneMessageOnAFailingDisk)
{
    const auto druckseite = [](LeseSeitenPlatte &, THauptWin &w) {
        w.Befehl(QStringLiteral("MenueDatenauswahlClick"));
    };
    const auto auswahl = [](LeseSeitenPlatte &, THauptWin &w) {
        w.Befehl(QStringLiteral("MenueDatenauswahlClick"));
        w.panelDruck()->btnhinzufuegen->click();
        QCoreApplication::processEvents();
    };
    // The selection's "OK": back on the print page.
    const auto zurueck = [](LeseSeitenPlatte &, THauptWin &w) {
        TDruckSeite *seite = w.panelDruck();
        auto *a = seite->fauswahlqso.data();
        if (!a)
            return; // it did not open
        auto *ok = a->findChild<QAbstractButton *>(QStringLiteral("btnOK"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        QTRY_VERIFY(seite->fauswahlqso.isNull());
        QTRY_VERIFY(w.isVisibleP(seite));
    };
    // A button of the print page, which the menu opens first where it is not shown.
    const auto knopf = [](TqvBitBtn *TDruckSeite::*k) {
        return [k](LeseSeitenPlatte &, THauptWin &w) {
            if (!w.isVisibleP(w.panelDruck()))
                w.Befehl(QStringLiteral("MenueDatenauswahlClick"));
            (w.panelDruck()->*k)->click();
            QCoreApplication::processEvents();
        };
    };
    const std::vector<std::pair<const char *, std::vector<Aktion>>> zeilen = {
        {"Druckseite", {{"Daten auswählen", druckseite, false}}},
        {"QSOs zum Druck auswählen", {{"Auswahl", auswahl, true}}},
        {"Druckvorschau", {{"Vorschau", knopf(&TDruckSeite::btnDruckV), true}}},
        {"E-Mail senden", {{"E-Mail", knopf(&TDruckSeite::btnemail), true}}},
        {"Auswahl, zurück, Vorschau",
         {{"Auswahl", auswahl, true},
          {"OK", zurueck, false},
          {"Vorschau", knopf(&TDruckSeite::btnDruckV), true}}},
        {"Auswahl schließen",
         {{"Auswahl auf gesunder Platte",
           [auswahl](LeseSeitenPlatte &t, THauptWin &w) {
               t.platte->voll = false;
               auswahl(t, w);
               ASSERT_FALSE(w.panelDruck()->fauswahlqso.isNull());
           },
           false},
          {"OK", zurueck, false}}},
        {"Label bearbeiten",
         {{"Maskeneditor",
           [](LeseSeitenPlatte &, THauptWin &w) {
               w.Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
               QCoreApplication::processEvents();
           },
           false}}},
        {"Label-Liste, anderes Label",
         {{"Labelwechsel",
           [](LeseSeitenPlatte &t, THauptWin &w) {
               w.ZeigeLabelListeSeite();
               t.klicke(QStringLiteral("Zweite"));
               QCoreApplication::processEvents();
           },
           false}}},
    };
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle) {
        for (const auto &[zeile, aktionen] : zeilen) {
            SCOPED_TRACE(std::string(f.name) + " / " + zeile);
            ASSERT_NO_FATAL_FAILURE(frischerStart());
            for (const Aktion &a : aktionen) {
                SCOPED_TRACE(a.name);
                boxen.clear();
                {
                    auto z = boxenZaehlen();
                    platte->stelle = f.stelle;
                    platte->fehler = f.code;
                    platte->voll = true;
                    a.lauf(*this, *w);
                    platte->voll = false;
                }
                ASSERT_LE(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
                if (a.mussMelden)
                    ASSERT_EQ(boxen.size(), 1);
                if (boxen.isEmpty())
                    continue;
                EXPECT_TRUE(boxen[0].contains(QString::fromUtf8(f.grund))) << qPrintable(boxen[0]);
                // a read that failed is no lost file, no damaged design and no missing format
                for (const char *falsch :
                     {"nicht mehr vorhanden", "beschädigt", "nicht in Datenbank"})
                    EXPECT_FALSE(boxen[0].contains(QString::fromUtf8(falsch)))
                        << qPrintable(boxen[0]);
                for (const char *e : qdtest::kEngineTexte)
                    EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                        << e << ": " << qPrintable(boxen[0]);
            }
            w->hideall(true);
        }
    }
}

// The program started again on the label "Erste" while the disk fails at each point (its
// shipped data in place, as after an installation): it starts on that label and shows at most
// one message, naming the cause.
TEST_F(LeseSeitenPlatte, AStartOnTheLastLabelIsAtMostOneMessageOnAFailingDisk)
{
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(frischerStart());
        qdtest::beendeSaubereMaschine(w);
        qdplatform::Registry::setStoreFiles(dir->file("reg/user.ini"), dir->file("reg/system.ini"));
        ASSERT_TRUE(qddata::createShippedDataDatabase(dir->path() + "share/qardisto"));
        ToVerzeichnisse::setShippedDataFolder(dir->path() + "share/qardisto");
        FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
        boxen.clear();
        {
            auto z = boxenZaehlen();
            platte->stelle = f.stelle;
            platte->fehler = f.code;
            platte->voll = true;
            starteDienstobjekte();
            w = std::make_unique<THauptWin>();
            w->FormCreate();
            QCoreApplication::processEvents();
            platte->voll = false;
        }
        w->StartTimer->stop();
        ASSERT_NE(oProjecte->getAktLabel(), nullptr);
        EXPECT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Erste"));
        ASSERT_LE(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
        if (!boxen.isEmpty())
            EXPECT_TRUE(boxen[0].contains(QString::fromUtf8(f.grund))) << qPrintable(boxen[0]);
    }
}

} // namespace leseseiten_platte_test
