// The format windows and the designer's choice of preview QSOs, opened through the program's
// own menus and buttons: they store nothing until the user takes a choice, and on a failing
// disk each action is at most one German message naming the cause.
#include "base/ssMeldung.h"
#include "data/SetupQd.h"
#include "data/oSetups.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelEtikettenEingForm.h"
#include "label/manage/LabelKartenEingForm.h"
#include "print/LabelDruckoptionenQD4Form.h"
#include "print/auswahlqso.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "ui/SeitenMenue.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace formatfenster_platte_test {

using qdtest::VollePlatte;

class FormatFenster : public ::testing::Test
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
    void TearDown() override
    {
        platte->voll = false;
        platte->vollAb = -1;
        {
            auto z = antworten();
            qdtest::beendeSaubereMaschine(w);
        }
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        platte.reset();
    }

    // A machine as after an installation (the catalogues of cards and label stocks shipped)
    // whose user made the labels "Karte" (another card than the standard one), "Etikett" (a
    // label stock) and "Post" (an e-mail without a subject), ended the program on the label
    // named aktuell and started it again.
    void frischerStart(const QString &aktuell)
    {
        {
            auto z = antworten();
            qdtest::beendeSaubereMaschine(w);
        }
        dir = std::make_unique<qdtest::ScratchDataFolder>();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(*dir, w));
        TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
        for (const char *name : {"QSL 1", "QSL 2"}) {
            karten.Clear();
            karten.SetGruppe(QStringLiteral("QSL"));
            karten.SetName(QString::fromLatin1(name));
            karten.SetBlattBreite(14);
            karten.SetBlattHoehe(9);
            ASSERT_TRUE(karten.Add());
        }
        TdbEtikKarte etiketten(eLabelEtiketten, eTreiberSQLite);
        etiketten.Clear();
        etiketten.SetGruppe(QStringLiteral("Zweckform"));
        etiketten.SetName(QStringLiteral("Zweckform 3490"));
        etiketten.SetBreite(7);
        etiketten.SetHoehe(3.6);
        etiketten.SetAnzHoriz(3);
        etiketten.SetAnzVert(8);
        etiketten.SetBlattHoehe(29.7);
        ASSERT_TRUE(etiketten.Add());
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        const auto neu = [&l](const char *name) {
            l.Clear();
            l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
            l.setName(QString::fromLatin1(name));
        };
        neu("Karte");
        l.set_Karte(qdlabel::LabelKey(QStringLiteral("QSL"), QStringLiteral("QSL 2")));
        ASSERT_TRUE(l.Add());
        neu("Etikett");
        l.set_Etikette(qdlabel::StandardEtiketteKey());
        ASSERT_TRUE(l.Add());
        neu("Post");
        l.setEMailTyp(1);
        ASSERT_TRUE(l.Add());
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), aktuell));
        ASSERT_TRUE(SchreibeSetups());
        qdtest::beendeSaubereMaschine(w);
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(*dir, w));
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
        // the start's consent and notices are not part of these tests
        w->StartTimer->stop();
        ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), aktuell);
    }

    // Every modal form goes to fenster while it is set; a question is answered no, and any
    // other form is a box, counted and closed.
    qdtest::ModalAnswer antworten()
    {
        return qdtest::ModalAnswer(
            [this](TqvForm &f) {
                if (fenster && fenster(f))
                    return;
                auto *nein = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein"));
                if (nein && f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
                    nein->click();
                    return;
                }
                // the designer's question about the label: "Dieses Label bearbeiten."
                if (auto *weiter = f.findChild<QAbstractButton *>(QStringLiteral("btnspeichern"));
                    weiter && QString::fromLatin1(f.metaObject()->className())
                                  .contains(QLatin1String("OKFrage"))) {
                    weiter->click();
                    return;
                }
                // the printer chosen in the printer set-up stays
                if (QString::fromLatin1(f.metaObject()->className()).contains("DruckerWahl")) {
                    if (auto *ok = f.findChild<QAbstractButton *>(QStringLiteral("btnOK")))
                        ok->click();
                    return;
                }
                boxen << qdtest::beschriftungen(f);
                for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                    if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                        b->click();
                        return;
                    }
                f.setModalResult(mrCancel);
            },
            40);
    }

public:
    qdlabel::TLabelMaskenEditorCtrl *editor() const
    {
        return dynamic_cast<qdlabel::TLabelMaskenEditorCtrl *>(w->LabelMaskeneditorCtrl.get());
    }
    // Label > Bearbeiten on the current label.
    void oeffneEditor()
    {
        auto z = antworten();
        w->Befehl(QStringLiteral("MenueLabelLabelBearbeitenClick"));
        QCoreApplication::processEvents();
        ASSERT_TRUE(editor());
    }
    qdlabel::TMaskenEditorqd4 &form() const { return *editor()->QD4Ctrl->GetEditor(); }

    // A click on the entry name of the group gruppe in a format window's tree.
    static void klicke(QTreeWidget *baum, const QString &gruppe, const QString &name)
    {
        QTreeWidgetItem *ziel = nullptr;
        for (int i = 0; i < baum->topLevelItemCount(); ++i) {
            QTreeWidgetItem *g = baum->topLevelItem(i);
            if (g->text(0) != gruppe)
                continue;
            g->setExpanded(true);
            for (int k = 0; k < g->childCount(); ++k)
                if (g->child(k)->text(0) == name)
                    ziel = g->child(k);
        }
        ASSERT_TRUE(ziel) << qPrintable(gruppe + "/" + name);
        baum->scrollToItem(ziel);
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {},
                          baum->visualItemRect(ziel).center());
        ASSERT_EQ(baum->currentItem(), ziel);
    }
    static void tippe(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }

    // Every file of the machine by name, with a digest of its bytes.
    QMap<QString, QByteArray> dateien() const
    {
        QMap<QString, QByteArray> m;
        QDirIterator it(dir->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile d(f);
            if (d.open(QIODevice::ReadOnly))
                m.insert(f, QCryptographicHash::hash(d.readAll(), QCryptographicHash::Md5));
        }
        return m;
    }
    // The row a label holds in memory.
    static QByteArray zeile(const TdbProject *l)
    {
        return l ? QByteArray(reinterpret_cast<const char *>(&l->neuRecLabel),
                              sizeof l->neuRecLabel)
                 : QByteArray();
    }
    // The stored row of the label name.
    static QByteArray gespeichert(const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), name, 0));
        return zeile(&l);
    }
    // The own cards and label stocks stored.
    static QStringList eigeneFormate()
    {
        QStringList r;
        for (enumEtikKarte t : {eLabelKartenEig, eLabelEtikettenEig}) {
            TdbEtikKarte e(t, eTreiberSQLite);
            for (bool ok = e.Erste(1, eDBLimitAll); ok; ok = e.Naechste(false, true))
                r << e.Name();
        }
        return r;
    }

    std::unique_ptr<VollePlatte> platte;
    std::function<bool(TqvForm &)> fenster;
    QStringList boxen;

protected:
    std::unique_ptr<qdtest::ScratchDataFolder> dir;
    std::unique_ptr<THauptWin> w;
    qdbase::MeldungAnzeige alteAnzeige;
};

// A format window as the user opens it: on which label, what comes before (not counted), the
// click or menu entry that opens it, and its cancel button.
struct Fenster
{
    const char *name;
    const char *label;
    std::function<void(FormatFenster &)> vorher;
    std::function<void(FormatFenster &, THauptWin &)> oeffne;
    const char *abbrechen;
};

const std::vector<Fenster> &alleFenster()
{
    static const std::vector<Fenster> f = {
        {"Daten > Karten-Formate",
         "Karte",
         {},
         [](FormatFenster &, THauptWin &w) {
             w.Befehl(QStringLiteral("MenueLabelDatenKartenClick"));
         },
         "btnabbruchvx4"},
        {"Daten > Etiketten-Formate",
         "Karte",
         {},
         [](FormatFenster &, THauptWin &w) {
             w.Befehl(QStringLiteral("MenueLabelDatenEtikettenClick"));
         },
         "btnabbruchvx4"},
        {"Maskeneditor > anderen Kartentyp auswählen", "Karte",
         [](FormatFenster &t) { t.oeffneEditor(); },
         [](FormatFenster &t, THauptWin &) {
             ASSERT_TRUE(t.form().btnKarte->isVisible());
             t.form().btnKarte->click();
         },
         "btnabbruchvx4"},
        {"Maskeneditor > anderen Etikettentyp auswählen", "Etikett",
         [](FormatFenster &t) { t.oeffneEditor(); },
         [](FormatFenster &t, THauptWin &) {
             ASSERT_TRUE(t.form().btnEtikette->isVisible());
             t.form().btnEtikette->click();
         },
         "btnabbruchvx4"},
        {"Druckseite > Optionen (Karte)",
         "Karte",
         {},
         [](FormatFenster &, THauptWin &w) {
             w.Befehl(QStringLiteral("MenueDatenauswahlClick"));
             w.panelDruck()->btnEinrichtungvx4->click();
         },
         "btnAbbrechen"},
        {"Druckseite > Optionen (E-Mail)",
         "Post",
         {},
         [](FormatFenster &, THauptWin &w) {
             w.Befehl(QStringLiteral("MenueDatenauswahlClick"));
             w.panelDruck()->btnEinrichtungvx4->click();
         },
         "btnAbbrechen"},
    };
    return f;
}

// Each format window opened and left without taking anything (its cancel button, Esc, the
// close box) writes nothing: no database, no settings file, and the label rows the program
// holds in memory, which later writes store, are as before.
TEST_F(FormatFenster, OpeningAndLeavingWritesNothing)
{
    const std::vector<std::pair<const char *, std::function<void(TqvForm &, const char *)>>> wege =
        {
            {"Abbrechen",
             [](TqvForm &f, const char *knopf) {
                 auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf));
                 ASSERT_TRUE(b);
                 b->click();
             }},
            {"Esc", [](TqvForm &f, const char *) { qdtest::sendKey(f, Qt::Key_Escape); }},
            {"Schließfeld", [](TqvForm &f, const char *) { f.close(); }},
        };
    for (const Fenster &fe : alleFenster()) {
        for (const auto &[weg, verlassen] : wege) {
            SCOPED_TRACE(std::string(fe.name) + " / " + weg);
            ASSERT_NO_FATAL_FAILURE(frischerStart(QString::fromLatin1(fe.label)));
            if (fe.vorher)
                ASSERT_NO_FATAL_FAILURE(fe.vorher(*this));
            QCoreApplication::processEvents();
            const auto vorher = dateien();
            const QByteArray akt = zeile(oProjecte->getAktLabel());
            const QByteArray entwurf = editor() ? zeile(editor()->dbLabel) : QByteArray();
            boxen.clear();
            platte->schreibzugriffe = 0;
            platte->vollAb = std::numeric_limits<long>::max();
            int gezeigt = 0;
            fenster = [&, verlassen = verlassen](TqvForm &f) {
                if (gezeigt++)
                    return false;
                verlassen(f, fe.abbrechen);
                return true;
            };
            {
                auto z = antworten();
                fe.oeffne(*this, *w);
                QCoreApplication::processEvents();
            }
            fenster = nullptr;
            platte->vollAb = -1;
            EXPECT_EQ(gezeigt, 1);
            EXPECT_EQ(platte->schreibzugriffe, 0);
            EXPECT_TRUE(vorher == dateien());
            EXPECT_TRUE(akt == zeile(oProjecte->getAktLabel()));
            if (editor())
                EXPECT_TRUE(entwurf == zeile(editor()->dbLabel));
            EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
        }
    }
}

// What the user does in an open window to take it: the step, and whether it must write
// (then a failing disk is exactly one message).
struct Nehmen
{
    std::function<void(FormatFenster &, TqvForm &)> lauf;
    bool schreibt;
};

// A new own card, typed in and saved while the disk fails.
void neueKarte(FormatFenster &, TqvForm &f)
{
    auto &k = dynamic_cast<TLabelKartenEingFormVX4 &>(f);
    k.btnNeuvx4->click();
    FormatFenster::tippe(k.eName, QStringLiteral("Eigen"));
    FormatFenster::tippe(k.eHoehe, QStringLiteral("9"));
    FormatFenster::tippe(k.eBreite, QStringLiteral("14"));
    ASSERT_TRUE(k.btnSpeichernvx4->isEnabled());
    k.btnSpeichernvx4->click();
    // not stored: the input stays for another try
    EXPECT_EQ(k.eName->text(), QStringLiteral("Eigen"));
    EXPECT_TRUE(k.btnSpeichernvx4->isEnabled());
}

// A new own label stock made from the shipped one and saved while the disk fails.
void neueEtikette(FormatFenster &, TqvForm &f)
{
    auto &e = dynamic_cast<TLabelEtikettenEingFormVx4 &>(f);
    ASSERT_NO_FATAL_FAILURE(FormatFenster::klicke(e.eMarken, QStringLiteral("Zweckform"),
                                                  QStringLiteral("Zweckform 3490")));
    e.btnNeuvx4->click();
    FormatFenster::tippe(e.eName, QStringLiteral("Eigen"));
    ASSERT_TRUE(e.btnSpeichernvx4->isEnabled());
    e.btnSpeichernvx4->click();
    EXPECT_EQ(e.eName->text(), QStringLiteral("Eigen"));
    EXPECT_TRUE(e.btnSpeichernvx4->isEnabled());
}

// Another entry clicked and taken.
std::function<void(FormatFenster &, TqvForm &)> nimm(const char *gruppe, const char *name)
{
    return [gruppe, name](FormatFenster &, TqvForm &f) {
        auto *baum = f.findChild<QTreeWidget *>(QStringLiteral("eMarken"));
        ASSERT_TRUE(baum);
        ASSERT_NO_FATAL_FAILURE(
            FormatFenster::klicke(baum, QString::fromLatin1(gruppe), QString::fromLatin1(name)));
        auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnUebernehmenvx4"));
        ASSERT_TRUE(b && b->isEnabled());
        b->click();
    };
}

void drueckeOK(FormatFenster &, TqvForm &f)
{
    auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnOK"));
    ASSERT_TRUE(b);
    b->click();
}

// Each window, and the designer's "QSOs für Autovorschau auswählen", on a disk that fails at
// each point, once while it opens and once when the user takes what it shows: at most one
// message per action, exactly one where the action must write, naming the cause in German
// without the engine's words; nothing half stored, and a window whose write failed stays
// open with the user's input.
TEST_F(FormatFenster, OnAFailingDiskEachActionIsAtMostOneMessageNamingTheCause)
{
    std::vector<std::pair<Fenster, Nehmen>> zeilen;
    const auto &f = alleFenster();
    zeilen.push_back({f[0], {neueKarte, true}});
    zeilen.push_back({f[1], {neueEtikette, true}});
    zeilen.push_back({f[2], {nimm("QSL", "QSL 1"), false}});
    zeilen.push_back({f[3], {nimm("Zweckform", "Zweckform 3490"), false}});
    zeilen.push_back({f[4], {drueckeOK, true}});
    zeilen.push_back({f[5], {drueckeOK, true}});
    Fenster druckerwahl = f[4];
    druckerwahl.name = "Druckseite > Optionen > Druckereinstellungen";
    zeilen.push_back({druckerwahl,
                      {[](FormatFenster &, TqvForm &form) {
                           auto *b = form.findChild<QAbstractButton *>(
                               QStringLiteral("btnDruckereinstellungen"));
                           ASSERT_TRUE(b);
                           b->click();
                       },
                       true}});
    zeilen.push_back(
        {{"Maskeneditor > QSOs für Autovorschau auswählen", "Karte",
          [](FormatFenster &t) { t.oeffneEditor(); },
          [](FormatFenster &t, THauptWin &) { t.form().btnqsoauswahl2->click(); }, "btnOK"},
         {drueckeOK, false}});
    for (const qdtest::PlattenFall &fall : qdtest::kPlattenFaelle) {
        for (const auto &[fe, nehmen] : zeilen) {
            for (const bool beimOeffnen : {true, false}) {
                SCOPED_TRACE(std::string(fall.name) + " / " + fe.name +
                             (beimOeffnen ? " / Öffnen" : " / Nehmen"));
                ASSERT_NO_FATAL_FAILURE(frischerStart(QString::fromLatin1(fe.label)));
                if (fe.vorher)
                    ASSERT_NO_FATAL_FAILURE(fe.vorher(*this));
                QCoreApplication::processEvents();
                const QString label = QString::fromLatin1(fe.label);
                const QByteArray zeileVorher = gespeichert(label);
                const auto platteFaellt = [&](bool an) {
                    platte->stelle = fall.stelle;
                    platte->fehler = fall.code;
                    platte->voll = an;
                };
                boxen.clear();
                int gezeigt = 0;
                bool offenNachFehler = false;
                QString klasse;
                // the window is the first form shown; the disk fails from the user's step on
                // until the window is back or the action ends
                fenster = [&](TqvForm &form) {
                    const QString k = QString::fromLatin1(form.metaObject()->className());
                    if (!klasse.isEmpty() && k != klasse)
                        return false;
                    klasse = k;
                    if (++gezeigt > 1) {
                        // the window back after a failed write: the user gives up
                        platteFaellt(false);
                        offenNachFehler = true;
                    } else if (!beimOeffnen) {
                        platteFaellt(true);
                        nehmen.lauf(*this, form);
                        if (form.ModalResult() == 0) {
                            offenNachFehler = true;
                            platteFaellt(false);
                        }
                    }
                    if (form.ModalResult() == 0) {
                        auto *b = form.findChild<QAbstractButton *>(QLatin1String(fe.abbrechen));
                        EXPECT_TRUE(b);
                        if (b)
                            b->click();
                        if (form.ModalResult() == 0)
                            form.setModalResult(mrCancel);
                    }
                    return true;
                };
                {
                    auto z = antworten();
                    platteFaellt(beimOeffnen);
                    fe.oeffne(*this, *w);
                    QCoreApplication::processEvents();
                    platteFaellt(false);
                }
                fenster = nullptr;
                ASSERT_LE(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
                // a window that could not open says why
                if (gezeigt == 0)
                    ASSERT_EQ(boxen.size(), 1);
                if (!beimOeffnen && nehmen.schreibt) {
                    ASSERT_EQ(boxen.size(), 1);
                    // the window stayed with the input for another try
                    EXPECT_TRUE(offenNachFehler);
                }
                // nothing half stored: no own format, the label row as it was
                EXPECT_TRUE(eigeneFormate().isEmpty()) << qPrintable(eigeneFormate().join(","));
                EXPECT_TRUE(gespeichert(label) == zeileVorher);
                if (boxen.isEmpty())
                    continue;
                EXPECT_TRUE(qdtest::nenntGrund(boxen[0], fall.grund))
                    << qPrintable(boxen[0]);
                for (const char *e : qdtest::kEngineTexte)
                    EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                        << e << ": " << qPrintable(boxen[0]);
            }
        }
    }
}

} // namespace formatfenster_platte_test

namespace formatfenster_platte_test {

// Print options as the user fills them in: an offset, a note and the standard background
// colour of the designer (a setting of the program, not of the label).
void fuelleDruckoptionen(TqvForm &form)
{
    auto &f = dynamic_cast<TLabelDruckoptionenQD4Form &>(form);
    FormatFenster::tippe(f.eVersatzh, QStringLiteral("5"));
    QTest::mouseClick(f.Menue->punkt(1), Qt::LeftButton);
    ASSERT_TRUE(f.Memo->isVisible());
    f.Memo->setFocus();
    QTest::keyClicks(f.Memo, QStringLiteral("Neue Notiz"));
    auto *standard = f.findChild<QWidget *>(QStringLiteral("lStandardFarbe"));
    ASSERT_TRUE(standard && standard->isVisible());
    QTest::mouseClick(standard, Qt::LeftButton);
}

// The print options' OK writes the label row with its note and the settings: when either
// database fails at any point, neither keeps a part of the OK (both as before after a new
// start), the user gets one message naming the cause, and the window stays with the input.
// On a sound disk the same OK stores all of it.
TEST_F(FormatFenster, PrintOptionsOkStoresTheLabelAndTheSettingsWholeOrNotAtAll)
{
    constexpr ColorRef kStandard = 0x00D0F0FF; // the "Standard" colour, 255/240/208
    const auto stand = [](int16_t &versatz, QString &notiz, ColorRef &farbe) {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Standard"), QStringLiteral("Karte"), 0));
        versatz = l.VersatzH();
        notiz = l.getNotiz();
        farbe = oSetups->getLabels()->meHGFarbe_gc;
    };
    const auto neuStart = [this] {
        {
            auto z = antworten();
            qdtest::beendeSaubereMaschine(w);
        }
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(*dir, w));
        w->StartTimer->stop();
    };
    const auto oeffne = [this] {
        auto z = antworten();
        w->Befehl(QStringLiteral("MenueDatenauswahlClick"));
        w->panelDruck()->btnEinrichtungvx4->click();
        QCoreApplication::processEvents();
    };
    struct Ziel
    {
        const char *name;
        QStringList dateien; // the database's file as it may be named
    };
    const Ziel ziele[] = {
        {"Einstellungen", {"usereinstellungen.db", "usersettings.db"}},
        {"Labels", {"userLabel.db"}},
    };
    for (const qdtest::PlattenFall &fall : qdtest::kPlattenFaelle) {
        for (const Ziel &ziel : ziele) {
            SCOPED_TRACE(std::string(fall.name) + " / " + ziel.name);
            ASSERT_NO_FATAL_FAILURE(frischerStart(QStringLiteral("Karte")));
            QByteArray datei;
            for (const QString &d : ziel.dateien)
                if (datei.isEmpty() && !QDir(dir->path()).entryList({d}, QDir::Files).isEmpty())
                    datei = d.toUtf8();
            if (datei.isEmpty()) {
                QDirIterator it(dir->path(), ziel.dateien, QDir::Files,
                                QDirIterator::Subdirectories);
                if (it.hasNext())
                    datei = QFileInfo(it.next()).fileName().toUtf8();
            }
            ASSERT_FALSE(datei.isEmpty()) << qPrintable(ziel.dateien.join(","));
            int16_t versatz = 0;
            QString notiz;
            ColorRef farbe = 0;
            ASSERT_NO_FATAL_FAILURE(stand(versatz, notiz, farbe));
            ASSERT_NE(farbe, kStandard);
            boxen.clear();
            int gezeigt = 0;
            bool offenMitEingabe = false;
            fenster = [&](TqvForm &form) {
                if (!QString::fromLatin1(form.metaObject()->className())
                         .contains(QLatin1String("Druckoptionen")))
                    return false;
                auto &f = dynamic_cast<TLabelDruckoptionenQD4Form &>(form);
                if (++gezeigt == 1) {
                    fuelleDruckoptionen(form);
                    platte->nurDatei = datei.constData();
                    platte->stelle = fall.stelle;
                    platte->fehler = fall.code;
                    platte->voll = true;
                    f.btnOK->click();
                    return true;
                }
                // the window back after the failed write, with the input: the user gives up
                platte->voll = false;
                offenMitEingabe = f.eVersatzh->text() == QStringLiteral("5") &&
                                  f.Memo->toPlainText() == QStringLiteral("Neue Notiz");
                f.btnAbbrechen->click();
                return true;
            };
            oeffne();
            platte->voll = false;
            platte->nurDatei = nullptr;
            fenster = nullptr;
            EXPECT_EQ(gezeigt, 2);
            EXPECT_TRUE(offenMitEingabe);
            ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join("\n----\n"));
            EXPECT_TRUE(qdtest::nenntGrund(boxen[0], fall.grund)) << qPrintable(boxen[0]);
            for (const char *e : qdtest::kEngineTexte)
                EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                    << e << ": " << qPrintable(boxen[0]);
            // what a new start finds: nothing of the OK
            ASSERT_NO_FATAL_FAILURE(neuStart());
            int16_t v2 = 0;
            QString n2;
            ColorRef f2 = 0;
            ASSERT_NO_FATAL_FAILURE(stand(v2, n2, f2));
            EXPECT_EQ(v2, versatz);
            EXPECT_EQ(n2, notiz);
            EXPECT_EQ(f2, farbe);
        }
    }

    // the same OK on a sound disk stores all of it
    ASSERT_NO_FATAL_FAILURE(frischerStart(QStringLiteral("Karte")));
    boxen.clear();
    fenster = [&](TqvForm &form) {
        if (!QString::fromLatin1(form.metaObject()->className())
                 .contains(QLatin1String("Druckoptionen")))
            return false;
        fuelleDruckoptionen(form);
        dynamic_cast<TLabelDruckoptionenQD4Form &>(form).btnOK->click();
        if (form.ModalResult() == 0)
            form.setModalResult(mrCancel);
        return true;
    };
    oeffne();
    fenster = nullptr;
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join("\n----\n"));
    ASSERT_NO_FATAL_FAILURE(neuStart());
    int16_t versatz = 0;
    QString notiz;
    ColorRef farbe = 0;
    ASSERT_NO_FATAL_FAILURE(stand(versatz, notiz, farbe));
    EXPECT_EQ(versatz, 5);
    EXPECT_EQ(notiz, QStringLiteral("Neue Notiz"));
    EXPECT_EQ(farbe, kStandard);
}

} // namespace formatfenster_platte_test
