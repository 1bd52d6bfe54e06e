// A label bound to an own data file by an older version, whose row names none of the file's
// call, date, mode, band or frequency fields, as the program finds it at its next start.
#include "base/oDates.h"
#include "import/ImportFkt.h"
#include "import/LogbuchZuordnungForm.h"
#include "label/designer/MaskenEditorCtrl.h"
#include "label/designer/MaskenEditorForm.h"
#include "label/designer/MaskenEditorQD4Ctrl.h"
#include "label/designer/PlatzhalterListe.h"
#include "lists/EigDatenEing.h"
#include "lists/EigDatenListe.h"
#include "lists/EigDatenLogs.h"
#include "lists/EingabeEditor.h"
#include "support/eigene_datei.h"
#include "label/druck/PrintSS.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "label/manage/LabelListeFkt.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/auswahlqso.h"
#include "print/dbGedruckt.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectDienste.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/StartWin.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"
#include "base/ssMeldung.h"
#include "shell/LabelListeSeite.h"
#include "ui/qvEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolButton>
#include <gtest/gtest.h>

namespace eigene_rollen_test {

using namespace qdtest;

namespace {

// One record typed into the entry form of the records page's "Neu".
void neuerEintrag(int32_t datei, const QStringList &werte)
{
    bool gespeichert = false;
    ModalAnswer antwort([&](TqvForm &f) {
        auto *form = dynamic_cast<TEigDatenEingForm *>(&f);
        if (!form) {
            f.close();
            return;
        }
        const QList<TQvEingFeld *> felder = form->felder();
        ASSERT_EQ(felder.size(), werte.size());
        for (int i = 0; i < werte.size(); ++i)
            felder[i]->setText(werte[i]);
        form->btnOK->click();
        gespeichert = true;
    });
    oEigDatenFkt().DateiNr = datei;
    int32_t ref = 0;
    EXPECT_TRUE(oEigDatenFkt().Neu(ref, nullptr));
    EXPECT_TRUE(gespeichert);
}

// Binds the file to the label through the logbook dialog's own-data choice.
bool bindeEigeneDatei(TdbProject &l, const QString &datei)
{
    return qdtest::bindeEigeneDateiImDialog(l, qdtest::dateiMitNamen(datei));
}

TLLogbuch gespeichert()
{
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    TLLogbuch LL{};
    if (l.FindeGruppeName(QStringLiteral("Eigen"), QStringLiteral("Gipfel"), 0))
        l.getLL_(LL);
    return LL;
}

// The entries of the designer's placeholder list for the label, as its button opens it.
QStringList platzhalterListe(TdbProject *l)
{
    QStringList r;
    qdlabel::TLabelMaskenEditorCtrl ctrl(nullptr, l, false, false);
    EXPECT_TRUE(ctrl.QD4Ctrl->Execute(false));
    ctrl.LoadLabel();
    qdlabel::TMaskenEditorqd4 *form = ctrl.QD4Ctrl->GetEditor();
    if (!form)
        return r;
    for (QToolButton *b : form->findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == 681)
            b->click();
    for (const QString &e : form->PlatzhalterListe->eintraege())
        r << qdlabel::TPlatzhalterListe::anzeige(e).trimmed();
    return r;
}

class EigeneRollen : public ::testing::Test
{
protected:
    void TearDown() override
    {
        freeStartWinCtrl();
        beendeSaubereMaschine(w);
    }

    // The first start: an own data file of one record whose call is not its first field, and
    // the label "Eigen/Gipfel" on a card, bound to it and then stored as the older version
    // kept it; with ersteLabel a label "Aaa/Anders" before it, on no log.
    void legeAltesLabelAn(bool ersteLabel)
    {
        ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
        // the call is not the file's first field
        const int32_t datei = eigeneDatei(
            QStringLiteral("Gipfelbesuche"),
            {QStringLiteral("Band"), QStringLiteral("Rufzeichen"), QStringLiteral("Datum")});
        ASSERT_GT(datei, 0);
        neuerEintrag(
            datei, {QStringLiteral("20M"), QStringLiteral("DK1ABC"), QStringLiteral("07.03.2025")});
        {
            ASSERT_NO_FATAL_FAILURE(
                qdtest::legeKarteAn(QStringLiteral("Eigen"), QStringLiteral("Postkarte")));
            const QString karte =
                qdlabel::LabelKey(QStringLiteral("Eigen"), QStringLiteral("Postkarte"));
            ASSERT_NO_FATAL_FAILURE(
                qdtest::legeLabelAn(QStringLiteral("Gipfel"), karte, QStringLiteral("Eigen")));
            if (ersteLabel) {
                ASSERT_NO_FATAL_FAILURE(
                    qdtest::legeLabelAn(QStringLiteral("Anders"), karte, QStringLiteral("Aaa")));
            }
        }
        // the current label, as the next start opens it
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Eigen"), QStringLiteral("Gipfel")));
        akt = oProjecte->getAktLabel();
        ASSERT_TRUE(bindeEigeneDatei(*akt, QStringLiteral("Gipfelbesuche")));
        TLLogbuch LL = gespeichert();
        ASSERT_EQ(LL.DateiTyp, qdprojects::kDateiTypEigeneDaten);
        ASSERT_EQ(LL.RufZNr, 2);
        ASSERT_EQ(LL.DatumNr, 3);
        // the row as the older version wrote it: no roles, the file bound by its name
        akt->getLL_(LL);
        LL.RufZNr = LL.DatumNr = LL.ModeNr = LL.BandNr = LL.FreqNr = 0;
        qdprojects::setEigeneDatenNr(LL, 0);
        akt->setLL(LL);
        ASSERT_TRUE(akt->Change(eDBChangeStd, QStringLiteral("Test")));
        beendeSaubereMaschine(w);
    }

    ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    TdbProject *akt = nullptr;
};

} // namespace

// The older version kept no field roles with the label and bound it by the file's name. At
// the next start the label finds them in its file and stores them: the designer offers the
// date parts and the bureau, and the printed log takes the call and date of the record.
TEST_F(EigeneRollen, ALabelStoredWithoutRolesGetsThemAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(legeAltesLabelAn(false));

    ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
    akt = oProjecte->getAktLabel();
    ASSERT_EQ(akt->Name().trimmed(), QStringLiteral("Gipfel"));
    // stored once, with the roles the binding finds; the roles the file lacks stay 0
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.RufZNr, 2);
    EXPECT_EQ(LL.DatumNr, 3);
    EXPECT_EQ(LL.BandNr, 1);
    EXPECT_EQ(LL.ModeNr, 0);
    EXPECT_EQ(LL.FreqNr, 0);

    const QStringList liste = platzhalterListe(akt);
    for (const char *e : {"Datum (nur Tag)", "Datum (nur Monat)", "Datum (nur Jahr)", "__Bureau__"})
        EXPECT_TRUE(liste.contains(QLatin1String(e))) << e << ": " << liste.join('|').toStdString();

    // the record chosen on the print page and printed; the result list closed as it stands
    ASSERT_NO_FATAL_FAILURE(zeigeInGroesse(*w, {1024, 768}));
    w->imgdruckenlogoClick();
    w->timertoolbar->stop();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(seite);
    QStringList boxen;
    const auto schliesse = [&boxen](TqvForm &f) {
        boxen << beschriftungen(f);
        for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                b->click();
                return;
            }
        f.setModalResult(mrCancel);
    };
    {
        ModalAnswer a(schliesse);
        seite->btnhinzufuegen->click();
        QCoreApplication::processEvents();
    }
    auto *auswahl = qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data());
    ASSERT_TRUE(auswahl) << boxen.join('\n').toStdString();
    int ref = 0;
    QElapsedTimer uhr;
    uhr.start();
    while (!auswahl->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(auswahl->BrowLinks->GetRef(ref));
    {
        ModalAnswer a(schliesse);
        auswahl->btnLinksRechts->click();
    }
    seite->btnDruckEndevx4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->imgdruckenlogoClick();
    qdprint::oPrintSS().drucker.setPdfDatei(dir.file("druck.pdf"));
    QStringList ergebnis;
    {
        ModalAnswer a([&](TqvForm &f) {
            if (auto *e = qobject_cast<TLabelListeGedrucktForm *>(&f)) {
                for (int i = 0; i < e->liste->count(); ++i)
                    ergebnis << e->liste->item(i)->text();
                e->btnEndeVx4->click();
                return;
            }
            schliesse(f);
        });
        seite->btnDruck->click();
        QCoreApplication::processEvents();
    }
    qdprint::oPrintSS().drucker.setPdfDatei(QString());
    ASSERT_EQ(ergebnis.size(), 1) << boxen.join('\n').toStdString();
    QStringList gedruckt;
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        gedruckt << t.Call().trimmed() + QLatin1Char(' ') + QString::number(t.QSODatum());
    EXPECT_EQ(gedruckt,
              QStringList{QStringLiteral("DK1ABC ") +
                          QString::number(oDates().DateStringToDate(QStringLiteral("07.03.2025"),
                                                                    QStringLiteral("dd.mm.yyyy")))})
        << gedruckt.join('|').toStdString() << " / " << boxen.join('\n').toStdString();
}

// The disk fails while the label's roles are found in its file, as the label is opened from the
// label list: its stored row stays as it was, no message is shown, and it opens with the roles
// (the printed log takes its call and date); the next opening on a sound disk stores them.
TEST_F(EigeneRollen, ARoleStoreThatFailsLeavesTheRowAndTheLabelOpensWithItsRoles)
{
    ASSERT_NO_FATAL_FAILURE(legeAltesLabelAn(true));
    VollePlatte platte;
    ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Anders"));
    const TLLogbuch alt = gespeichert();
    ASSERT_EQ(alt.DateiTyp, qdprojects::kDateiTypEigeneDaten);
    ASSERT_EQ(alt.RufZNr, 0);
    TLabelListeSeite *seite = labelListeSeite(*w);
    seite->UpdateListView(false);
    const auto waehle = [seite](const QString &name) {
        for (int i = 0; i < seite->ListViewLabel->count(); ++i)
            if (seite->ListViewLabel->item(i)->text().startsWith(name + QLatin1Char(' ')))
                seite->ListViewLabel->setCurrentItem(seite->ListViewLabel->item(i));
        ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), name);
    };
    const auto bytes = [](const TLLogbuch &LL) {
        return QByteArray(reinterpret_cast<const char *>(&LL), sizeof LL);
    };
    // the program's finder, with the disk failing from its start on: finding reads the file,
    // and opening its tables may write
    auto &finder = qdprojects::eigeneDatenRollenFinden();
    auto programm = finder.set({});
    finder.set(programm);
    const auto scharf = finder.scoped([&](TdbProject &datei, TLLogbuch &LL) {
        platte.voll = true;
        programm(datei, LL);
    });
    QStringList boxen;
    const qdbase::MeldungAnzeige vorherige =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    ModalAnswer a([&boxen](TqvForm &f) {
        boxen << beschriftungen(f);
        f.setModalResult(mrCancel);
    });
    for (const PlattenFall &f : kPlattenFaelle) {
        SCOPED_TRACE(f.name);
        ASSERT_NO_FATAL_FAILURE(waehle(QStringLiteral("Anders")));
        // the row as the older version left it, also after the roles the last case held
        {
            TdbProject l(eProjectLabel, 0, eTreiberSQLite);
            ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Eigen"), QStringLiteral("Gipfel"), 0));
            TLLogbuch LL = alt;
            l.setLL(LL);
            ASSERT_TRUE(l.Change(eDBChangeStd, QStringLiteral("Test")));
        }
        boxen.clear();
        platte.stelle = f.stelle;
        platte.fehler = f.code;
        ASSERT_NO_FATAL_FAILURE(waehle(QStringLiteral("Gipfel")));
        platte.voll = false;
        EXPECT_EQ(bytes(gespeichert()), bytes(alt));
        EXPECT_TRUE(boxen.isEmpty()) << boxen.join('\n').toStdString();
        akt = oProjecte->getAktLabel();
        TdbQSO q(akt, eLbLog, eDBFlushNein, eTreiberSQLite, true);
        ASSERT_TRUE(q.Erste(1, eDBLimitAll));
        const TGedrucktWerte g = TPrintedFkt::GedrucktWerte(akt, q);
        EXPECT_EQ(g.call.trimmed(), QStringLiteral("DK1ABC"));
        EXPECT_EQ(g.datum.trimmed(), QStringLiteral("07.03.2025"));
    }
    qdbase::setzeMeldungAnzeige(vorherige);
    finder.set(programm);
    ASSERT_NO_FATAL_FAILURE(waehle(QStringLiteral("Anders")));
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(l.FindeGruppeName(QStringLiteral("Eigen"), QStringLiteral("Gipfel"), 0));
        TLLogbuch LL = alt;
        l.setLL(LL);
        ASSERT_TRUE(l.Change(eDBChangeStd, QStringLiteral("Test")));
    }
    ASSERT_NO_FATAL_FAILURE(waehle(QStringLiteral("Gipfel")));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.RufZNr, 2);
    EXPECT_EQ(LL.DatumNr, 3);
    EXPECT_EQ(LL.BandNr, 1);
}

// A label exchange file written by the older version, taken in through the label import and
// then opened from the label list: the imported label gets its roles and stores them.
TEST_F(EigeneRollen, AnImportedExchangeFileLabelGetsItsRolesWhenOpened)
{
    ASSERT_NO_FATAL_FAILURE(legeAltesLabelAn(true));
    ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Anders"));
    // the older version's file: the label row as it stood, then the label gone from the list
    const QString qd3 = dir.file(QStringLiteral("Gipfel.qd3"));
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ASSERT_TRUE(oLabelListeFkt().ExportiereDatei(&l, QStringLiteral("Eigen"),
                                                     QStringLiteral("Gipfel"), qd3));
        ASSERT_TRUE(
            TLabelListeFkt::LoescheZeilen(l, QStringLiteral("Eigen"), QStringLiteral("Gipfel")));
    }
    FileShellOperations::setFileChooser([qd3](FileChoice &c) {
        c.fileName = qd3;
        return true;
    });
    QString g, n;
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        ModalAnswer ok(press(QStringLiteral("BitBtnOK")));
        ASSERT_EQ(oLabelListeFkt().Importieren(&l, g, n), enumLabelImport::Importiert);
    }
    ASSERT_EQ(n.trimmed(), QStringLiteral("Gipfel"));
    ASSERT_EQ(gespeichert().RufZNr, 0);
    TLabelListeSeite *seite = labelListeSeite(*w);
    seite->UpdateListView(false);
    for (int i = 0; i < seite->ListViewLabel->count(); ++i)
        if (seite->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Gipfel ")))
            seite->ListViewLabel->setCurrentItem(seite->ListViewLabel->item(i));
    ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Gipfel"));
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.RufZNr, 2);
    EXPECT_EQ(LL.DatumNr, 3);
    EXPECT_EQ(LL.BandNr, 1);
}

// "Bearbeiten" in the label list opens the designer on the list's own row of a label that is
// not the current one: its placeholder list offers the date parts and the bureau as well.
TEST_F(EigeneRollen, TheDesignerOpenedFromTheLabelListOffersTheDatePartsAndTheBureau)
{
    ASSERT_NO_FATAL_FAILURE(legeAltesLabelAn(true));
    ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
    ASSERT_EQ(oProjecte->getAktLabel()->Name().trimmed(), QStringLiteral("Anders"));
    QStringList liste;
    QStringList andere;
    {
        ModalAnswer a([&](TqvForm &f) {
            auto *form = dynamic_cast<qdlabel::TMaskenEditorqd4 *>(&f);
            if (!form) {
                andere << QString::fromLatin1(f.metaObject()->className());
                f.setModalResult(mrCancel);
                return;
            }
            for (QToolButton *b : form->findChildren<QToolButton *>())
                if (b->property("Tag").toInt() == 681)
                    b->click();
            for (const QString &e : form->PlatzhalterListe->eintraege())
                liste << qdlabel::TPlatzhalterListe::anzeige(e).trimmed();
            f.setModalResult(mrCancel);
        });
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        oLabelListeFkt().Bearbeiten(&l, QStringLiteral("Eigen"), QStringLiteral("Gipfel"), true);
    }
    ASSERT_FALSE(liste.isEmpty()) << andere.join(',').toStdString();
    for (const char *e : {"Datum (nur Tag)", "Datum (nur Monat)", "Datum (nur Jahr)", "__Bureau__"})
        EXPECT_TRUE(liste.contains(QLatin1String(e))) << e << ": " << liste.join('|').toStdString();
    EXPECT_EQ(gespeichert().RufZNr, 2);
}

// A label bound to an own data file through the logbook dialog names the file by the name the
// user gave it wherever the label's log is shown: its item on the label list page, the "Info"
// of that list and the title of the print page's selection; never by the file's table.
TEST_F(EigeneRollen, ALabelShowsItsOwnDataFileByItsName)
{
    ASSERT_NO_FATAL_FAILURE(starteAufSaubererMaschine(dir, w));
    const QString name = QStringLiteral("Gipfelbesuche Süd");
    const int32_t datei =
        eigeneDatei(name, {QStringLiteral("Rufzeichen"), QStringLiteral("Datum")});
    ASSERT_GT(datei, 0);
    ASSERT_NO_FATAL_FAILURE(qdtest::legeLabelAn(
        QStringLiteral("Gipfel"), qdlabel::StandardKarteKey(), QStringLiteral("Eigen")));
    ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Eigen"), QStringLiteral("Gipfel")));
    ASSERT_TRUE(bindeEigeneDatei(*oProjecte->getAktLabel(), QStringLiteral("Gipfelbesuche")));
    ASSERT_TRUE(oProjecte->getAktLabel()->ImportDatei().startsWith(QStringLiteral("QD")));
    QStringList boxen;
    const qdbase::MeldungAnzeige vorher =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    const auto zurueck = qScopeGuard([&] { qdbase::setzeMeldungAnzeige(vorher); });

    ASSERT_NO_FATAL_FAILURE(zeigeInGroesse(*w, {1024, 768}));
    w->ZeigeLabelListeSeite();
    TLabelListeSeite *liste = labelListeSeite(*w);
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < liste->ListViewLabel->count(); ++i)
        if (liste->ListViewLabel->item(i)->text().startsWith(QStringLiteral("Gipfel ")))
            item = liste->ListViewLabel->item(i);
    ASSERT_TRUE(item);
    const QString kachel = item->text();
    EXPECT_TRUE(kachel.endsWith(QStringLiteral("Log:GipfelbesucheSüd"))) << qPrintable(kachel);
    liste->ListViewLabel->setCurrentItem(item);
    {
        ModalAnswer a([&boxen](TqvForm &f) {
            boxen << beschriftungen(f);
            f.setModalResult(mrOk);
        });
        for (QAction *a : liste->popuplistview->actions())
            if (a->text() == QStringLiteral("Info"))
                a->trigger();
    }
    ASSERT_EQ(boxen.size(), 1);
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("Logbuch: ") + name)) << qPrintable(boxen[0]);

    w->imgdruckenlogoClick();
    w->timertoolbar->stop();
    TDruckSeite *seite = w->panelDruck();
    ASSERT_TRUE(seite);
    {
        ModalAnswer a([&boxen](TqvForm &f) {
            boxen << beschriftungen(f);
            f.setModalResult(mrCancel);
        });
        seite->btnhinzufuegen->click();
        QCoreApplication::processEvents();
    }
    auto *auswahl = qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data());
    ASSERT_TRUE(auswahl) << boxen.join('\n').toStdString();
    EXPECT_TRUE(auswahl->windowTitle().endsWith(QStringLiteral("(") + name + QStringLiteral(")")))
        << qPrintable(auswahl->windowTitle());
    for (const QString &t : boxen + QStringList{kachel, auswahl->windowTitle()})
        EXPECT_FALSE(t.contains(QStringLiteral("QD0"))) << qPrintable(t);
}

} // namespace eigene_rollen_test
