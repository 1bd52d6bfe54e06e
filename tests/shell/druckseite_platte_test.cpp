// The print page's "QSOs zum Druck auswählen" on a disk that fails: one failure, one message.
#include "base/Dateidialoge.h"
#include "base/ssMeldung.h"
#include "data/dbMeldung.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenFkt.h"
#include "platform/registry.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "shell/DruckSeite.h"
#include "shell/fenster_groesse.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "shell/StartWin.h"
#include "label/druck/PrintSS.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "print/DruckerWahlForm.h"
#include "print/LabelListeGedrucktForm.h"
#include "print/auswahlqso.h"
#include "print/dbGedruckt.h"
#include "qso/dbQSO.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"
#include "support/volldisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

namespace druckseite_platte_test {

using qdplatform::Registry;
using qdtest::VollePlatte;

// An ADIF log of n QSOs.
QByteArray adif(int n)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = "DL" + QByteArray::number(i + 1) + "ABC";
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i % 19) + " <TIME_ON:4>1" +
             QByteArray::number(100 + i).right(3) + " <BAND:3>20m <MODE:2>CW <EOR>\n";
    }
    return r;
}

// The program started on a clean machine whose databases lie on a disk that can fail, with a
// label bound to an ADIF log.
class DruckSeitePlatte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every connection the program opens goes through the disk that can fail.
        platte = std::make_unique<VollePlatte>();
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        // A postcard label whose log the user chose in the open dialog.
        ASSERT_NO_FATAL_FAILURE(
            qdtest::legeLabelAn(QStringLiteral("Karte"), QStringLiteral("Standard - Postkarte")));
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
        ASSERT_NO_FATAL_FAILURE(qdtest::liesLogEin(dir.file("log.adi"), adif(12)));
        // The privacy question and the update check of the start belong to no step here: on
        // a loaded machine they would come in the middle of one.
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
        w->imgdruckenlogoClick();
        w->timertoolbar->stop();
        seite = w->panelDruck();
        ASSERT_TRUE(seite);
        // What the program shows of the table layer and the file services, counted.
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    }
    void TearDown() override
    {
        platte->voll = false;
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        freeStartWinCtrl();
        qdtest::beendeSaubereMaschine(w);
        platte.reset();
    }

    // The selection's first three QSOs taken into the print list with "Übernehmen", the
    // selection ended and the print page shown again.
    void nimmDreiInDieDruckliste(Tauswahlqso *s)
    {
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->dbQSOL->Erste(eKAll, eDBLimitAll));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s->UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
            if (i < 2) {
                ASSERT_TRUE(s->dbQSOL->Naechste(true, true));
            }
        }
        seite->btnDruckEndevx4->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->imgdruckenlogoClick();
    }

    // "QSOs zum Druck auswählen" with the answer to "Logbuchdaten aktualisieren?"; every other
    // window the program shows is a message box and is closed.
    void auswaehlen(bool einlesen)
    {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            QString text;
            for (QLabel *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            if (text.contains(QStringLiteral("Logbuchdaten aktualisieren?"))) {
                f.findChild<QAbstractButton *>(einlesen ? "BitBtnJa" : "BitBtnNein")->click();
                return;
            }
            boxen << text;
            for (const char *n : {"BitBtnSchliessen", "BitBtnWeiter", "BitBtnOK", "BitBtnNein"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
        seite->btnhinzufuegen->click();
        QCoreApplication::processEvents();
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<VollePlatte> platte;
    std::unique_ptr<THauptWin> w;
    TDruckSeite *seite = nullptr;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
};

TEST_F(DruckSeitePlatte, AFailedReadOfTheLogIsOneMessageAndNothingFollows)
{
    const struct
    {
        int code;
        const char *ursache;
    } faelle[] = {{SQLITE_FULL, "Der Datenträger ist voll."},
                  {SQLITE_IOERR_WRITE, "Lese- oder Schreibfehler des Datenträgers."}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.ursache);
        boxen.clear();
        platte->fehler = f.code;
        platte->voll = true;
        auswaehlen(true);
        platte->voll = false;
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(boxen[0].contains(QString::fromUtf8(f.ursache))) << qPrintable(boxen[0]);
        // The selection did not open: the page is back.
        EXPECT_TRUE(seite->fauswahlqso.isNull());
        EXPECT_TRUE(w->isVisibleP(seite));
    }
}

TEST_F(DruckSeitePlatte, WithoutReadingTheLogAFullDiskIsSaidOnce)
{
    platte->voll = true;
    auswaehlen(false);
    platte->voll = false;
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(boxen[0], QStringLiteral("Der Datenträger ist voll."));
}

// On a sound disk the selection opens after the read, and also for a label with no log to
// read, where the read does not start.
TEST_F(DruckSeitePlatte, ASoundReadOrNoLogToReadOpensTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(
        qdtest::legeLabelAn(QStringLiteral("Ohne Log"), QStringLiteral("Standard - Postkarte")));
    for (const char *name : {"Karte", "Ohne Log"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QString::fromUtf8(name)));
        boxen.clear();
        auswaehlen(true);
        EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
        ASSERT_FALSE(seite->fauswahlqso.isNull());
        EXPECT_TRUE(w->isVisibleP(seite->fauswahlqso));
        seite->btnDruckEndevx4->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->imgdruckenlogoClick();
    }
}

// "Logbuchdaten aktualisieren?" answered yes while the bound log file has gone: one message
// names the file, and the selection does not open on the old data.
TEST_F(DruckSeitePlatte, AReReadOfALogFileThatHasGoneNamesTheFile)
{
    ASSERT_TRUE(QFile::remove(dir.file("log.adi")));
    auswaehlen(true);
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_TRUE(boxen[0].contains(QDir::toNativeSeparators(dir.file("log.adi"))))
        << qPrintable(boxen[0]);
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("nicht gefunden"))) << qPrintable(boxen[0]);
    EXPECT_TRUE(seite->fauswahlqso.isNull());
    EXPECT_TRUE(w->isVisibleP(seite));
}

// "Logbuch öffnen" of the import run, "auszudruckende Datensätze auswählen" on a disk that
// fails: one failure, one message, as on the print page's path.
TEST_F(DruckSeitePlatte, TheSelectionOfTheOpenLogDialogSaysAFullDiskOnce)
{
    bool gewaehlt = false;
    QStringList gezeigt;
    qdtest::ModalAnswer a([&](TqvForm &f) {
        if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("btnAuswahl"));
            b && !gewaehlt) {
            gewaehlt = true;
            platte->voll = true;
            b->click();
            return;
        }
        if (f.inherits("MessageDialogForm")) {
            QString text;
            for (QLabel *l : f.findChildren<QLabel *>())
                text += l->text() + QLatin1Char('|');
            boxen << text;
        } else {
            // The selection stands: what follows is not its opening.
            gezeigt << QString::fromLatin1(f.metaObject()->className());
            platte->voll = false;
        }
        f.setModalResult(mrCancel);
    });
    EXPECT_FALSE(oImportFkt->EinlesenLogbuch(kEinlesenFragen, false, oProjecte->getAktLabel(), {},
                                             false));
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(gezeigt, QStringList{QStringLiteral("Tauswahlqso")});
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("Der Datenträger ist voll."))) << qPrintable(boxen[0]);
}

// QSOs waiting in the print list, the log gaining a field, "Logbuchdaten aktualisieren?" › Ja
// and the disk full once the log is read, as the label row is to be stored: one message, the
// selection does not open, and the waiting QSOs are there when it opens next and after a
// restart of the label.
TEST_F(DruckSeitePlatte, AReReadWhoseSaveFailsKeepsTheWaitingQSOs)
{
    auswaehlen(false);
    ASSERT_FALSE(seite->fauswahlqso.isNull());
    // the print list as the label stored in the database names it
    const auto warten = [](TdbProject *l) {
        QStringList r;
        TdbQSO q(l, eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = q.Erste(eKAll, eDBLimitAll); ok; ok = q.Naechste(true, true))
            r << q.LbGet(2).trimmed();
        r.sort();
        return r;
    };
    ASSERT_NO_FATAL_FAILURE(
        nimmDreiInDieDruckliste(qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data())));
    const QStringList vorher = warten(oProjecte->getAktLabel());
    ASSERT_EQ(vorher.size(), 3);

    {
        QFile f(dir.file("log.adi"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(adif(12).replace("<MODE:2>CW", "<MODE:2>CW <QTH:4>Wien"));
    }
    boxen.clear();
    qdimport::NachWechselSchritt().set([this](int32_t s) {
        if (s == 0)
            platte->voll = true;
    });
    auswaehlen(true);
    qdimport::NachWechselSchritt().set([](int32_t) {});
    platte->voll = false;
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("Der Datenträger ist voll.")))
        << qPrintable(boxen[0]);
    EXPECT_TRUE(seite->fauswahlqso.isNull());

    TdbProject gespeichert(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(gespeichert.FindWithHauptKeyStr(oProjecte->getAktLabel()->getHauptKeyStr()));
    EXPECT_EQ(warten(&gespeichert), vorher);
    auswaehlen(false);
    ASSERT_FALSE(seite->fauswahlqso.isNull());
    EXPECT_EQ(warten(oProjecte->getAktLabel()), vorher);
}

} // namespace druckseite_platte_test

namespace druckseite_platte_test {

// The print page's paths that write while the disk fails at each point of the write.
class DruckSeitePlattenfall : public DruckSeitePlatte
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DruckSeitePlatte::SetUp());
        // The label's card, for a print.
        ASSERT_NO_FATAL_FAILURE(
            qdtest::legeKarteAn(QStringLiteral("Standard"), QStringLiteral("Postkarte")));
        TdbProject *l = oProjecte->getAktLabel();
        l->set_Karte(qdlabel::LabelKey(QStringLiteral("Standard"), QStringLiteral("Postkarte")));
        ASSERT_TRUE(l->Change(eDBChangeStd));
    }
    // "QSOs zum Druck auswählen" without reading the log again, once its log list is filled.
    Tauswahlqso *auswahlGefuellt()
    {
        auswaehlen(false);
        auto *s = qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data());
        int ref = 0;
        QElapsedTimer uhr;
        uhr.start();
        while (s && !s->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return s && s->BrowLinks->GetRef(ref) ? s : nullptr;
    }
    // klick while the disk fails as in s; every box shown meanwhile is recorded and cancelled.
    void klickBeiPlatte(const qdtest::PlattenFall &s, const std::function<void()> &klick)
    {
        boxen.clear();
        qdtest::ModalAnswer a([&](TqvForm &f) {
            boxen << qdtest::beschriftungen(f);
            f.setModalResult(mrCancel);
        });
        platteFaellt(s);
        klick();
        platte->voll = false;
    }
    // One box that names the cause in German and shows nothing of the engine.
    void pruefeEineBox(const qdtest::PlattenFall &s)
    {
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(qdtest::nenntGrund(boxen[0], s.grund)) << qPrintable(boxen[0]);
        for (const char *e : qdtest::kEngineTexte)
            EXPECT_FALSE(boxen[0].contains(QLatin1String(e), Qt::CaseInsensitive))
                << e << ": " << qPrintable(boxen[0]);
    }
    void platteFaellt(const qdtest::PlattenFall &s)
    {
        platte->stelle = s.stelle;
        platte->fehler = s.code;
        platte->voll = true;
    }
    // The rows of the label's log (eLbLog) or print list (eLbQSO), each as its call and date.
    QStringList zeilen(enumLbWas art)
    {
        QStringList r;
        TdbQSO t(oProjecte->getAktLabel(), art, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.LbGet(2) + QLatin1Char('|') + t.LbGet(1) + QLatin1Char('|') +
                     QString::number(t.getRecVx3().LogNr);
        return r;
    }
    QByteArray labelZeile()
    {
        TLLogbuch LL{};
        oProjecte->getAktLabel()->getLL_(LL);
        return QByteArray(reinterpret_cast<const char *>(&LL), sizeof LL);
    }
    void schreibeLog(const QByteArray &inhalt)
    {
        QFile f(dir.file("log.adi"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
    }
};

// "Logbuchdaten aktualisieren?" answered yes, the log file grown, while the disk fails: one box,
// the log, the print list and the label as they were, the selection not opened.
TEST_F(DruckSeitePlattenfall, ReadingTheLogAgainIsOneMessageAndKeepsTheLog)
{
    const QStringList log = zeilen(eLbLog);
    ASSERT_EQ(log.size(), 12);
    ASSERT_NO_FATAL_FAILURE(schreibeLog(adif(20)));
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        const QByteArray label = labelZeile();
        boxen.clear();
        platteFaellt(s);
        auswaehlen(true);
        platte->voll = false;
        pruefeEineBox(s);
        EXPECT_EQ(zeilen(eLbLog), log);
        EXPECT_EQ(labelZeile(), label);
        EXPECT_TRUE(seite->fauswahlqso.isNull());
        EXPECT_TRUE(w->isVisibleP(seite));
    }
    // On a sound disk the same read takes the grown log.
    boxen.clear();
    auswaehlen(true);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(zeilen(eLbLog).size(), 20);
}

// A QSO of the log moved into the print list, the log read again with a QSO in front, so that
// the copy's number is out of date; then "QSOs zum Druck auswählen" without reading again,
// whose match writes the copy anew, while the disk fails: one box, the print list as it was.
TEST_F(DruckSeitePlattenfall, TheMatchOfThePrintListIsOneMessageAndKeepsTheList)
{
    {
        Tauswahlqso *s = auswahlGefuellt();
        ASSERT_TRUE(s);
        qdtest::ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "no question expected"; });
        s->btnLinksRechts->click();
    }
    seite->btnDruckEndevx4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->imgdruckenlogoClick();
    const QStringList liste = zeilen(eLbQSO);
    ASSERT_EQ(liste.size(), 1);
    QByteArray log = adif(12);
    log.insert(log.indexOf("<EOH>\n") + 6,
               "<CALL:5>OK1XY <QSO_DATE:8>20240301 <TIME_ON:4>0900 <BAND:3>20m <MODE:2>CW <EOR>\n");
    ASSERT_NO_FATAL_FAILURE(schreibeLog(log));
    {
        qdtest::ModalAnswer weiter(qdtest::press(QStringLiteral("BitBtnSchliessen")));
        ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenNeu, false, oProjecte->getAktLabel(), {},
                                                false));
    }
    ASSERT_EQ(zeilen(eLbLog).size(), 13);
    ASSERT_EQ(zeilen(eLbQSO), liste);
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        const QByteArray label = labelZeile();
        boxen.clear();
        platteFaellt(s);
        auswaehlen(false);
        platte->voll = false;
        pruefeEineBox(s);
        EXPECT_EQ(zeilen(eLbQSO), liste);
        EXPECT_EQ(labelZeile(), label);
        if (!seite->fauswahlqso.isNull()) {
            seite->btnDruckEndevx4->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            w->imgdruckenlogoClick();
        }
    }
    // "Drucken" matches first: a failed match is its one message and nothing is printed.
    qdprint::oPrintSS().drucker.setPdfDatei(dir.file("druck.pdf"));
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(std::string("Drucken, ") + s.name);
        klickBeiPlatte(s, [&] { seite->btnDruck->click(); });
        pruefeEineBox(s);
        EXPECT_EQ(zeilen(eLbQSO), liste);
        EXPECT_FALSE(QFile::exists(dir.file("druck.pdf")));
    }
    qdprint::oPrintSS().drucker.setPdfDatei(QString());
    // On a sound disk the match gives the copy its QSO's new number.
    boxen.clear();
    auswaehlen(false);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_NE(zeilen(eLbQSO), liste);
}

// Two QSOs printed into a PDF file; in "Ergebnis des Drucks" the user unticks the second and
// closes the list while the disk fails: one box, the print list and the printed log as they
// were, and the list comes back as the user left it. Cancelled there it says nothing more;
// confirmed again on a sound disk it stores the user's choice. (A log read from a file takes
// no QSL mark.)
TEST_F(DruckSeitePlattenfall, TheResultListOfAPrintIsOneMessageAndComesBackAsTheUserLeftIt)
{
    auswaehlen(false);
    ASSERT_FALSE(seite->fauswahlqso.isNull());
    {
        auto *s = qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data());
        ASSERT_TRUE(s);
        int ref = 0;
        QElapsedTimer uhr;
        uhr.start();
        while (!s->BrowLinks->GetRef(ref) && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(s->BrowLinks->GetRef(ref));
        qdtest::ModalAnswer keine([](TqvForm &) { ADD_FAILURE() << "no question expected"; });
        s->btnLinksRechts->click();
        // the QSO above it in the log (the list opens on its last QSO), as the arrow key goes
        const int erster = ref;
        s->BrowLinks->PrevRecord();
        uhr.restart();
        while ((!s->BrowLinks->GetRef(ref) || ref == erster) && uhr.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_NE(ref, erster);
        s->btnLinksRechts->click();
    }
    seite->btnDruckEndevx4->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w->imgdruckenlogoClick();
    const QStringList liste = zeilen(eLbQSO);
    ASSERT_EQ(liste.size(), 2);
    const auto gedruckt = [] {
        TdbGedruckt g(eGedruckt, eTreiberSQLite);
        return g.Zaehle(QString(), QStringLiteral("*"));
    };
    const auto vorherGedruckt = gedruckt();
    qdprint::oPrintSS().drucker.setPdfDatei(dir.file("druck.pdf"));
    // "Drucken"; in the result list the second QSO unticked and the list closed, the disk
    // failing from then on when s is given. The ticks of each showing of the list are kept;
    // a second showing ends with OK on a sound disk (nochmal) or with cancel.
    QList<QList<bool>> haken;
    QString abgewaehlt;
    const auto drucke = [&](const qdtest::PlattenFall *s, bool nochmal) {
        haken.clear();
        qdtest::ModalAnswer a([&](TqvForm &f) {
            if (auto *e = qobject_cast<TLabelListeGedrucktForm *>(&f)) {
                QList<bool> h;
                for (int i = 0; i < e->liste->count(); ++i)
                    h << (e->liste->item(i)->checkState() == Qt::Checked);
                haken << h;
                if (haken.size() == 1) {
                    if (e->liste->count() == 2) {
                        e->liste->item(1)->setCheckState(Qt::Unchecked);
                        abgewaehlt = e->liste->item(1)->text();
                    }
                    if (s)
                        platteFaellt(*s);
                    e->btnEndeVx4->click();
                    return;
                }
                platte->voll = false;
                (nochmal ? e->btnEndeVx4 : e->btnabbruchvx4)->click();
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
        seite->btnDruck->click();
        platte->voll = false;
    };
    const QList<bool> beide{true, true}, ersterNur{true, false};
    for (const qdtest::PlattenFall &s : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(s.name);
        boxen.clear();
        drucke(&s, false);
        pruefeEineBox(s);
        // A failing sync comes after the run's journal is written: the choice is kept there
        // and the box says so; otherwise nothing is kept and the list comes back.
        if (s.stelle == VollePlatte::Stelle::Sync) {
            EXPECT_EQ(haken, QList<QList<bool>>{beide});
            EXPECT_TRUE(boxen.value(0).contains(QStringLiteral("erst zum Teil gespeichert")))
                << qPrintable(boxen.value(0));
        } else {
            EXPECT_EQ(haken, (QList<QList<bool>>{beide, ersterNur}));
        }
        EXPECT_EQ(zeilen(eLbQSO), liste);
        EXPECT_EQ(gedruckt(), vorherGedruckt);
    }
    // Confirmed again on a sound disk: the first QSO leaves the print list, the second stays.
    boxen.clear();
    drucke(&qdtest::kPlattenFaelle[1], true);
    pruefeEineBox(qdtest::kPlattenFaelle[1]);
    EXPECT_EQ(haken, (QList<QList<bool>>{beide, ersterNur}));
    const QStringList rest = zeilen(eLbQSO);
    ASSERT_EQ(rest.size(), 1);
    EXPECT_TRUE(abgewaehlt.contains(rest[0].section(QLatin1Char('|'), 0, 0)))
        << qPrintable(abgewaehlt) << " / " << qPrintable(rest[0]);
    EXPECT_EQ(gedruckt(), vorherGedruckt + 1);
    // On a sound disk the list shows once and says nothing.
    boxen.clear();
    drucke(nullptr, false);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(haken, QList<QList<bool>>{QList<bool>{true}});
    EXPECT_TRUE(zeilen(eLbQSO).isEmpty());
    EXPECT_EQ(gedruckt(), vorherGedruckt + 2);
    qdprint::oPrintSS().drucker.setPdfDatei(QString());
}

// All QSOs marked with "alle auswählen" in "QSOs zum Druck auswählen" and moved with the arrow
// button, the disk failing once the move is confirmed: one box, the print list as it was, and
// the marks kept for another try, which on a sound disk moves them.
TEST_F(DruckSeitePlattenfall, AFailedMoveOfMarkedQSOsIsOneMessageAndKeepsTheMarks)
{
    Tauswahlqso *s = auswahlGefuellt();
    ASSERT_TRUE(s);
    s->btnAlleAuswaehlen->click();
    ASSERT_EQ(s->anzahlMarkiert(), 12);
    const QStringList liste = zeilen(eLbQSO);
    // The arrow button; "übernehmen?" answered yes, the disk failing from then on when f is
    // given; every other window is a box and is closed.
    const auto bewege = [&](const qdtest::PlattenFall *f) {
        qdtest::ModalAnswer a([&](TqvForm &form) {
            const QString text = qdtest::beschriftungen(form);
            if (text.contains(QStringLiteral("übernehmen?"))) {
                if (f)
                    platteFaellt(*f);
                form.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))->click();
                return;
            }
            boxen << text;
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "BitBtnNein", "btnOK"})
                if (auto *b = form.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            form.setModalResult(mrCancel);
        });
        s->btnLinksRechts->click();
        platte->voll = false;
    };
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(f.name);
        boxen.clear();
        bewege(&f);
        pruefeEineBox(f);
        EXPECT_EQ(zeilen(eLbQSO), liste);
        EXPECT_EQ(s->anzahlMarkiert(), 12);
        EXPECT_EQ(s->lMarkiert->text(), QStringLiteral("12"));
    }
    // "Auswahl aufheben" while the disk fails: one box, and the count still shows the marks.
    for (const qdtest::PlattenFall &f : qdtest::kPlattenFaelle) {
        SCOPED_TRACE(std::string("aufheben, ") + f.name);
        klickBeiPlatte(f, [&] { s->btnAuswahlAufheben->click(); });
        pruefeEineBox(f);
        EXPECT_EQ(s->anzahlMarkiert(), 12);
        EXPECT_EQ(s->lMarkiert->text(), QStringLiteral("12"));
    }
    boxen.clear();
    bewege(nullptr);
    EXPECT_TRUE(boxen.isEmpty()) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(zeilen(eLbQSO).size(), 12);
    EXPECT_EQ(s->anzahlMarkiert(), 0);
}

} // namespace druckseite_platte_test
