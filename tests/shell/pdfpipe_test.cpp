// A PDF file name that stands for a pipe: the print page's Drucken refuses it with one box,
// never waits on it and never removes it.
#include "base/Dateidialoge.h"
#include "base/ssMeldung.h"
#include "import/ImportFkt.h"
#include "import/LogEinlesenFkt.h"
#include "label/druck/PrintSS.h"
#include "label/formats/LabelFkt.h"
#include "label/formats/dbEtikKarte.h"
#include "print/DruckerWahlForm.h"
#include "print/auswahlqso.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "qso/dbQSO.h"
#include "shell/DruckSeite.h"
#include "shell/HauptWin.h"
#include "shell/StartWin.h"
#include "shell/fenster_groesse.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdfpipe_test {

QByteArray adif(int n)
{
    QByteArray r = "Testlog <ADIF_VER:5>3.1.0\n<EOH>\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray call = "DL" + QByteArray::number(i + 1) + "ABC";
        r += "<CALL:" + QByteArray::number(call.size()) + ">" + call + " <QSO_DATE:8>202403" +
             QByteArray::number(10 + i) + " <TIME_ON:4>1" + QByteArray::number(100 + i) +
             " <BAND:3>20m <MODE:2>CW <EOR>\n";
    }
    return r;
}

bool istPipe(const QString &pfad)
{
    struct stat sb
    {
    };
    return ::lstat(QFile::encodeName(pfad).constData(), &sb) == 0 && S_ISFIFO(sb.st_mode);
}

// Frees a program that opened the pipe and waits on it: when the step the test waits for has
// not ended by the deadline, it opens the pipe from both sides and reads what comes, so that the
// test goes on and fails on what the program did instead of hanging with it.
class PipeWache
{
public:
    explicit PipeWache(QString pipe) : pipe_(std::move(pipe)), t_([this] { lauf(); }) {}
    ~PipeWache()
    {
        {
            std::lock_guard<std::mutex> l(m_);
            fertig_ = true;
        }
        cv_.notify_all();
        t_.join();
    }
    bool gehangen() const { return gehangen_; }

private:
    void lauf()
    {
        std::unique_lock<std::mutex> l(m_);
        if (cv_.wait_for(l, std::chrono::seconds(120), [this] { return fertig_; }))
            return;
        gehangen_ = true;
        // a pipe opened for reading and writing waits for nobody and frees both sides
        const int fd = ::open(QFile::encodeName(pipe_).constData(), O_RDWR | O_NONBLOCK);
        while (fd >= 0 && !fertig_) {
            l.unlock();
            pollfd p{fd, POLLIN, 0};
            char puffer[65536];
            if (::poll(&p, 1, 50) > 0)
                while (::read(fd, puffer, sizeof puffer) > 0) {
                }
            l.lock();
        }
        if (fd >= 0)
            ::close(fd);
    }

    QString pipe_;
    std::mutex m_;
    std::condition_variable cv_;
    bool fertig_ = false;
    std::atomic<bool> gehangen_{false};
    std::thread t_;
};

// The program on a clean machine with a card label bound to an ADIF log, four QSOs queued
// through "QSOs zum Druck auswählen", and the print page shown.
class PdfPipe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        const QString log = dir.file("log.adi");
        {
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(adif(6));
        }
        FileShellOperations::setFileChooser([log](FileChoice &c) {
            c.fileName = log;
            return true;
        });
        TdbEtikKarte karten(eLabelKarten, eTreiberSQLite);
        karten.Clear();
        karten.SetGruppe(QStringLiteral("Standard"));
        karten.SetName(QStringLiteral("Postkarte"));
        karten.SetBlattBreite(14);
        karten.SetBlattHoehe(9);
        ASSERT_TRUE(karten.Add());
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(QStringLiteral("Standard"));
        l.setName(QStringLiteral("Karte"));
        l.set_Karte(qdlabel::LabelKey(QStringLiteral("Standard"), QStringLiteral("Postkarte")));
        ASSERT_TRUE(l.Add());
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Standard"), QStringLiteral("Karte")));
        {
            qdtest::ModalAnswer weiter(qdtest::press(QStringLiteral("BitBtnSchliessen")));
            ASSERT_TRUE(oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, oProjecte->getAktLabel(),
                                                    {}, false));
        }
        ASSERT_NO_FATAL_FAILURE(qdtest::zeigeInGroesse(*w, {1024, 768}));
        w->imgdruckenlogoClick();
        w->timertoolbar->stop();
        seite = w->panelDruck();
        ASSERT_TRUE(seite);
        alteAnzeige = qdbase::setzeMeldungAnzeige([this](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
        ASSERT_NO_FATAL_FAILURE(reiheEin(4));
        ASSERT_EQ(zeilen(eLbQSO).size(), 4);
    }
    void TearDown() override
    {
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        qdbase::setzeMeldungAnzeige(alteAnzeige);
        freeStartWinCtrl();
        qdtest::beendeSaubereMaschine(w);
    }

    // "QSOs zum Druck auswählen" without reading the log again; n QSOs taken over one by one.
    void reiheEin(int n)
    {
        {
            qdtest::ModalAnswer a([](TqvForm &f) {
                if (auto *b = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnNein")))
                    b->click();
                else
                    f.setModalResult(mrCancel);
            });
            seite->btnhinzufuegen->click();
            QCoreApplication::processEvents();
        }
        auto *s = qobject_cast<Tauswahlqso *>(seite->fauswahlqso.data());
        ASSERT_TRUE(s);
        int ref = 0;
        QElapsedTimer uhr;
        uhr.start();
        while (!s->BrowLinks->GetRef(ref) && uhr.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(s->BrowLinks->GetRef(ref));
        ASSERT_TRUE(s->dbQSOL->Erste(eKAll, eDBLimitAll));
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(s->UebernehmeQSO(nullptr), qdprint::UebernahmeErgebnis::Uebernommen);
            if (i < n - 1) {
                ASSERT_TRUE(s->dbQSOL->Naechste(true, true));
            }
        }
        seite->btnDruckEndevx4->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w->imgdruckenlogoClick();
    }

    QStringList zeilen(enumLbWas art)
    {
        QStringList r;
        TdbQSO t(oProjecte->getAktLabel(), art, eDBFlushNein, eTreiberSQLite, true);
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.LbGet(2) + QLatin1Char('|') + t.LbGet(1);
        return r;
    }

    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    TDruckSeite *seite = nullptr;
    QStringList boxen;
    qdbase::MeldungAnzeige alteAnzeige;
};

// Drucken › "in PDF-Datei drucken" with the pipe's name typed in; or a regular file named there
// that another process swaps for a pipe while the user answers "Überschreiben?". Either way one
// box names the pipe, nothing waits on it, the pipe stays, the print list stays whole and the
// result list does not open.
TEST_F(PdfPipe, APipeAtThePdfNameIsRefusedOnceAndNeitherHoldsNorRemovesIt)
{
    const struct
    {
        const char *name;
        bool erstBeimUeberschreiben;
        const char *box;
    } faelle[] = {
        {"Pipe im Dialog", false, "bitte geben Sie einen anderen Dateinamen an."},
        {"Pipe erst nach dem Dialog", true, "konnte nicht begonnen werden"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString pdf = dir.file(QStringLiteral("fifo%1.pdf").arg(fall.erstBeimUeberschreiben));
        if (fall.erstBeimUeberschreiben) {
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("alt");
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
        }
        const QStringList liste = zeilen(eLbQSO);
        QStringList formen;
        boxen.clear();
        bool gehangen = false;
        {
            PipeWache wache(pdf);
            qdtest::ModalAnswer a([&](TqvForm &f) {
                formen << QString::fromLatin1(f.metaObject()->className());
                if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(&f)) {
                    d->cbDrucker->setCurrentIndex(
                        d->cbDrucker->findText(qdprint::TDruckerWahlForm::PdfEintrag()));
                    d->ePdfDatei->setText(pdf);
                    d->btnOK->click();
                    return;
                }
                const QString text = qdtest::beschriftungen(f);
                if (text.contains(QStringLiteral("Überschreiben?"))) {
                    if (fall.erstBeimUeberschreiben) {
                        QFile::remove(pdf);
                        EXPECT_EQ(::mkfifo(QFile::encodeName(pdf).constData(), 0600), 0);
                    }
                    f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))->click();
                    return;
                }
                boxen << text;
                for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                    if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                        b->click();
                        return;
                    }
                f.setModalResult(mrCancel);
            });
            seite->btnDruck->click();
            QCoreApplication::processEvents();
            gehangen = wache.gehangen();
        }
        EXPECT_FALSE(gehangen) << "the print waited on the pipe";
        ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
        EXPECT_TRUE(boxen[0].contains(QStringLiteral("„%1“ ist keine gewöhnliche Datei").arg(pdf)))
            << qPrintable(boxen[0]);
        EXPECT_TRUE(boxen[0].contains(QString::fromUtf8(fall.box))) << qPrintable(boxen[0]);
        if (fall.erstBeimUeberschreiben)
            EXPECT_TRUE(boxen[0].contains(QStringLiteral("Es wurde kein QSO als gedruckt vermerkt.")))
                << qPrintable(boxen[0]);
        EXPECT_FALSE(formen.contains(QStringLiteral("TLabelListeGedrucktForm")))
            << qPrintable(formen.join('\n'));
        EXPECT_TRUE(istPipe(pdf));
        EXPECT_EQ(zeilen(eLbQSO), liste);
        // the program answers: the page is back and can print again
        EXPECT_TRUE(w->isVisibleP(seite));
        EXPECT_TRUE(seite->btnDruck->isEnabled());
    }
}

// Drucken into a regular PDF file whose writing stops at a few kilobytes (the process's file size
// limit stands in for a full disk): one box says the print was not written and nothing was
// marked, the result list does not open, the print list stays and the cut-short file goes.
TEST_F(PdfPipe, APrintWhoseFileIsCutShortIsOneMessageAndLeavesNoFile)
{
    const QString pdf = dir.file(QStringLiteral("kurz.pdf"));
    const QStringList liste = zeilen(eLbQSO);
    QStringList formen;
    boxen.clear();
    rlimit vorher{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &vorher), 0);
    const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
    bool begrenzt = false;
    {
        qdtest::ModalAnswer a([&](TqvForm &f) {
            formen << QString::fromLatin1(f.metaObject()->className());
            if (auto *d = dynamic_cast<qdprint::TDruckerWahlForm *>(&f)) {
                d->cbDrucker->setCurrentIndex(
                    d->cbDrucker->findText(qdprint::TDruckerWahlForm::PdfEintrag()));
                d->ePdfDatei->setText(pdf);
                const rlimit klein{2048, vorher.rlim_max};
                begrenzt = ::setrlimit(RLIMIT_FSIZE, &klein) == 0;
                d->btnOK->click();
                return;
            }
            boxen << qdtest::beschriftungen(f);
            for (const char *n : {"BitBtnOK", "BitBtnSchliessen", "btnOK"})
                if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(n))) {
                    b->click();
                    return;
                }
            f.setModalResult(mrCancel);
        });
        seite->btnDruck->click();
        QCoreApplication::processEvents();
    }
    ::setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, alterHandler);
    ASSERT_TRUE(begrenzt);
    EXPECT_FALSE(formen.contains(QStringLiteral("TLabelListeGedrucktForm")))
        << qPrintable(formen.join('\n'));
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("nicht vollständig geschrieben")))
        << qPrintable(boxen[0]);
    EXPECT_TRUE(boxen[0].contains(QStringLiteral("Es wurde kein QSO als gedruckt vermerkt.")))
        << qPrintable(boxen[0]);
    EXPECT_EQ(zeilen(eLbQSO), liste);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace pdfpipe_test
