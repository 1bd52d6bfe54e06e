// The server mode end to end: a request file prints the current label's print list into a
// PDF file through the print page, the label module and the print service.
#include "label/formats/entwurf_fixture.h"

#include "data/dbMeldung.h"
#include "print/LabelListeGedruckt.h"
#include "print/LabelListeGedrucktForm.h"
#include "label/druck/PrintSS.h"
#include "label/druck/PrinterSS.h"
#include "print/dbGedruckt.h"
#include "projects/oProjecte.h"
#include "shell/HauptWin.h"
#include "shell/HauptWinDienste.h"
#include "shell/StartWin.h"
#include "support/pdftext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace serverdruck_test {

using namespace qdtest;

namespace {

// Gives each test a current label saved with a placeholder, a PDF file in place of the printer and
// a main window known through the global HauptWin. The working directory is the temporary folder
// that anfrage() points into, so a test drops a request there and calls the timer itself. Messages
// and the result list are caught by the two scoped hooks at the end of the class.
class DruckEndeZuEnde : public EntwurfTest
{
protected:
    void SetUp() override
    {
        // Started before the base fixture and stopped after it in TearDown, so the two lifetimes
        // nest.
        qdprint::startDatGedruckt();
        EntwurfTest::SetUp();
        qdprojects::startProjecte();
        ASSERT_NO_FATAL_FAILURE(etikettUndEigenesLogbuch());
        auto *ph = neu<qdlabel::TQvPlatzhalter>(panel, 5, 5, 60, 15);
        ph->phFeldIndex = 2;
        ph->Setcaption(QStringLiteral("Call"));
        ASSERT_TRUE(qdlabel::TLabelBlattFkt().SaveLabel(panel, *label));
        ASSERT_TRUE(oProjecte->setAktLabel(QStringLiteral("Test"), QStringLiteral("Karte")));

        pdf = dir.file(QStringLiteral("server.pdf"));
        qdprint::oPrintSS().drucker.setPdfDatei(pdf);
        w = std::make_unique<THauptWin>();
        HauptWin = w.get();
        w->DruckAlle = true; // as the start leaves it
        ASSERT_TRUE(anfragen.isValid());
        // Kept for TearDown, which must leave the request folder before that temporary folder is
        // removed along with the fixture.
        altOrdner = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(anfragen.path()));
    }
    void TearDown() override
    {
        QDir::setCurrent(altOrdner);
        // The window goes before the project objects are stopped, the reverse of the order in
        // SetUp.
        w.reset();
        HauptWin = nullptr;
        freeStartWinCtrl();
        qdprint::oPrintSS().drucker.setPdfDatei(QString());
        qdprojects::stopProjecte();
        EntwurfTest::TearDown();
        qdprint::stopDatGedruckt();
    }

    // The calls in the label's logbook, all of them in its print list.
    void druckliste(const QStringList &calls)
    {
        logbuchUndDruckliste(calls);
    }

    int drucklisteAnzahl()
    {
        // Opens the print list anew on each call, so the count tells how it stands at that moment.
        TdbQSO liste(label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
        return liste.Zaehle(QString(), QStringLiteral("*"));
    }

    QString anfrage() const { return anfragen.filePath(QStringLiteral("vempserv.000")); }
    void schreibe(const QByteArray &b)
    {
        // The file closes when this function returns, so the bytes are written out before a
        // following timer tick looks for them.
        QFile f(anfrage());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

    QString pdf;
    std::unique_ptr<THauptWin> w;
    QTemporaryDir anfragen;
    QString altOrdner;
    QStringList hinweise;
    // Declared after hinweise, and members are destroyed in reverse order, so the hook is gone
    // before the list its lambda writes to.
    qdbase::Seam<void(const QString &)>::Scoped hinweis{
        THauptWinDienste::Hinweis(), [this](const QString &t) { hinweise << t; }};
    QStringList ergebnisZeilen;
    // The result list confirmed as proposed.
    qdbase::Seam<bool(TLabelListeGedrucktCtrlRec &)>::Scoped ergebnis{
        qdprint::ErgebnisDesDrucks(), [this](TLabelListeGedrucktCtrlRec &R) {
            // Takes the place of the user in the result list. Lines that start with a plus are
            // handed back without it, so "+abc" becomes "abc"; the others are left out. Returning
            // true confirms the result.
            ergebnisZeilen = R.liste_ts;
            R.liste_ts_ergebnis.clear();
            for (const QString &z : R.liste_ts)
                if (z.startsWith(QLatin1Char('+')))
                    R.liste_ts_ergebnis << z.mid(1);
            return true;
        }};
};

} // namespace

TEST_F(DruckEndeZuEnde, ARequestPrintsIntoThePdfFileAndGoesADamagedOneStaysWithAMessage)
{
    if (ohnePdftotext())
        GTEST_SKIP() << "pdftotext not installed";
    druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB")});
    w->SetServerMode(true);

    // A damaged request: nothing printed, one message, the file stays.
    schreibe(QByteArray(kServerDateiMax + 1, 'x'));
    // The request is one byte larger than kServerDateiMax. Two ticks over the same file must give
    // a single message, so a request that stays does not bring up a new one each time.
    w->IconTimerTimer();
    w->IconTimerTimer();
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("beschädigt"))) << hinweise[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(anfrage()));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(drucklisteAnzahl(), 2);

    // A readable request replaces it: the print list goes into the PDF, the request goes.
    hinweise.clear();
    ASSERT_TRUE(QFile::remove(anfrage()));
    schreibe("OK1AB\nMax\nDL2BB\nEva\n");
    // One tick does the whole run: when it returns, the PDF is written, the request removed and
    // ServerDruck false again.
    w->IconTimerTimer();
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(anfrage()));
    EXPECT_FALSE(w->ServerDruck);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << meldungen.join('\n').toStdString();
    const QString text = pdfText(pdf);
    // Exactly one hit for each call: none would be a missing label, two a label printed twice.
    EXPECT_EQ(text.count(QStringLiteral("OK1AB")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("DL2BB")), 1) << text.toStdString();
    // Confirmed in the result list: printed, and gone from the print list.
    EXPECT_EQ(ergebnisZeilen.size(), 2);
    EXPECT_EQ(drucklisteAnzahl(), 0);
    w->SetServerMode(false);
}

TEST_F(DruckEndeZuEnde, AFolderOrALinkNamedLikeTheRequestPrintsNothing)
{
    druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB")});
    w->SetServerMode(true);

    // A folder: it stays, nothing prints on any tick, the user hears of it once.
    ASSERT_TRUE(QDir().mkdir(anfrage()));
    // Four ticks over the same folder, yet only one message may come.
    for (int i = 0; i < 4; ++i)
        w->IconTimerTimer();
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("Ordner"))) << hinweise[0].toStdString();
    EXPECT_TRUE(QFileInfo(anfrage()).isDir());
    EXPECT_FALSE(w->ServerDruck);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(drucklisteAnzahl(), 2);

    // A link to a request elsewhere: the link goes, its target is neither read nor touched.
    hinweise.clear();
    // QFile::link does not replace an existing name, so the folder has to go before the link can
    // be made.
    ASSERT_TRUE(QDir().rmdir(anfrage()));
    QTemporaryDir anderswo;
    const QString ziel = anderswo.filePath(QStringLiteral("auftrag.txt"));
    {
        QFile f(ziel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OK1AB\nMax\n");
    }
    ASSERT_TRUE(QFile::link(ziel, anfrage()));
    for (int i = 0; i < 4; ++i)
        w->IconTimerTimer();
    ASSERT_EQ(hinweise.size(), 1);
    EXPECT_TRUE(hinweise[0].contains(QStringLiteral("entfernt"))) << hinweise[0].toStdString();
    // isSymLink looks at the name itself. An existence check follows the link and would also say
    // no for a link whose target had gone.
    EXPECT_FALSE(QFileInfo(anfrage()).isSymLink());
    EXPECT_TRUE(QFileInfo(ziel).isFile());
    EXPECT_FALSE(w->ServerDruck);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(drucklisteAnzahl(), 2);
    w->SetServerMode(false);
}

// A result run stopped between storing its databases is finished by the next start.
TEST_F(DruckEndeZuEnde, TheStartFinishesAResultRunStoppedBetweenItsDatabases)
{
    druckliste({QStringLiteral("OK1AB"), QStringLiteral("DL2BB")});
    QStringList ts;
    // Each line loses its first character, as in the result hook above, since SetQSLs is given the
    // lines without their mark.
    oLabelListeGedrucktFkt().ErstelleListe(label.get(), ts, eKDatum, nullptr, true);
    for (QString &z : ts)
        z.remove(0, 1);
    QString offen;
    // An open SQLite connection must not be carried across fork. The child opens its own
    // databases, and the parent reopens them only after the child has ended.
    oDBFkt->Schliesse_Datenbanken(offen);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    // The child leaves through _exit or the signal, never by returning. Otherwise it would run the
    // rest of the test and the fixture's destructors, which remove folders the parent still uses.
    if (kind == 0) {
        if (!oDBFkt->Initialisiere_Datenbanken())
            _exit(2);
        // SIGKILL cannot be caught, so nothing is closed or tidied up after it: the disk keeps
        // just what had been stored when the hook was called with 1.
        auto nach = qdprint::NachErgebnisGespeichert().scoped([](int32_t n) {
            if (n == 1)
                std::raise(SIGKILL);
        });
        oLabelListeGedrucktFkt().SetQSLs(ts, label.get(), false, QLatin1Char('S'),
                                         QStringLiteral("J"));
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    // An exit with 2 means the databases did not open, with 3 that the run ended without being
    // stopped. Both fail here, and the printed status tells them apart, on Linux 512 and 768
    // against 9 for the kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Shows that the run really was left half done. Without a journal the start below would have
    // nothing to finish.
    ASSERT_TRUE(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()));

    QStringList dbMeldungen;
    const auto alt = qddata::setDbMeldungHook(
        [&](qddata::DbMeldungArt, const QString &t) { dbMeldungen << t; });
    THauptWinDienste dienste;
    ASSERT_TRUE(dienste.InitialisiereDatenbanken());
    // Put back before dbMeldungen, which the lambda refers to, goes out of scope.
    qddata::setDbMeldungHook(alt);
    EXPECT_TRUE(dbMeldungen.isEmpty()) << dbMeldungen.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(TLabelListeGedrucktFkt::JournalDatei()));
    EXPECT_EQ(drucklisteAnzahl(), 0);
    TdbGedruckt gedruckt(eGedruckt, eTreiberSQLite);
    // Two calls must give two records: a start that repeated a stored step could leave more, one
    // that skipped a step fewer.
    EXPECT_EQ(gedruckt.Zaehle(QString(), QStringLiteral("*")), 2);
}

} // namespace serverdruck_test
