/*
 * Drives the web look-up base class through whole request chains, mostly with fakes that record
 * requests and let the test hand in each answer, and twice against a local test server. A look-up
 * asks the service for its address, sends the request, saves and parses the answer, then calls the
 * completion, which the fixture counts. The file jobs take another path, through a pool whose
 * entries each carry one job at a time. The global settings are shared by the fixture's tests, so
 * they are started before each test body and stopped after it.
 */
#include "data/oSetups.h"
#include "support/scratch.h"
#include "testserver.h"
#include "web/WebCallFkt.h"
#include "web/dbWebbase.h"
#include "web/dbwebQRZcom.h"
#include "webcallfakes.h"

#include <gtest/gtest.h>

#include <QFile>

namespace webbase_test {

using qdwebcalltest::FakeAsync;
using qdwebcalltest::MitFakes;
using qdwebcalltest::SpurSammler;

struct WebbaseFixture : ::testing::Test
{
    // The settings object must exist before it is written to, so startSetups comes first. DirTemp
    // then points into the scratch folder, which is why the tests look for resp.txt there.
    WebbaseFixture()
    {
        qddata::startSetups();
        oSetups->getDirs()->DirTemp = dir.path();
        oSetups->getExtern()->Web.https_alle = false;
        oSetups->getExtern()->Web.asynchron = false;
        TdbwebQRZcom::Konfig().warteMs = 0;
    }
    // Callbook is emptied while oSetups can still be used; after stopSetups the pointer must not
    // be followed.
    ~WebbaseFixture() override
    {
        oSetups->getExtern()->Callbook = {};
        qddata::stopSetups();
    }
    // The returned function holds a bare this. That works because the objects under test are
    // locals of the test body and are gone before the fixture is destroyed.
    TdbwebCall_AbfrageFertigProc zaehler()
    {
        return [this](enumWebCallextern e) {
            ++fertig;
            letzter = e;
        };
    }

    qdtest::ScratchDataFolder dir;
    int fertig = 0;
    // Starts with a value that no test expects to be reported, so a completion that was not called
    // cannot pass for one that was.
    enumWebCallextern letzter = eWebCallDBNone;
};

// A service with one GET step whose parse writes the answer into entry 1.
class EinSchritt : public MitFakes<TdbWebbase>
{
public:
    // Kuerzel turns up in the protocol lines, so the tests below search for texts such as
    // "Webbase_A1 Test out (nicht frei)".
    EinSchritt() { Kuerzel = QStringLiteral("Test"); }
    bool AbfrageCall_C1(QString &adresse, TMultipartFormData &, QStringList &, bool &isPost,
                        bool &weiter, int32_t &timeout) override
    {
        adresse = QStringLiteral("https://example.org/c/") + AbfrageCall_call;
        isPost = false;
        weiter = false;
        timeout = 500;
        return true;
    }
    // Entry 0 gets the call sign in capitals and entry 1 the raw answer. The result is emptied
    // first so that nothing of an earlier call sign stays behind, and geparst lets a test tell a
    // fresh parse from a reused result.
    void AbfrageCall_DAF() override
    {
        ++geparst;
        LastResult = {};
        LastResult[0] = AbfrageCall_call.toUpper();
        LastResult[1] = QString::fromLatin1(responseAbfrageCall);
    }
    int geparst = 0;
};

TEST_F(WebbaseFixture, ABuilderThatDeclinesEndsTheChainAtOnce)
{
    // The bare base class supplies no request of its own. The look-up still returns true and
    // reports completion within the call itself, so a caller must be ready for its completion to
    // run before AbfrageCall returns.
    MitFakes<TdbWebbase> base;
    EXPECT_TRUE(base.AbfrageCall(QStringLiteral("DL1ABC"), zaehler()));
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(letzter, eWebCallDBRAC);
    EXPECT_TRUE(base.gesendet.empty());
    EXPECT_TRUE(base.responseAbfrageCall.isEmpty());
    // Nothing was received, so no answer file may appear either.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("resp.txt"))));
    EXPECT_TRUE(base.prot.contains(QStringLiteral("Webbase_GP  ->A_F")));
}

TEST_F(WebbaseFixture, TheAnswerIsSavedParsedAndReported)
{
    EinSchritt s;
    // Sending alone completes nothing: fertig stays 0 until antworte hands in the reply, which
    // then runs save, parse and report before it returns.
    s.AbfrageCall(QStringLiteral("dl1abc"), zaehler());
    ASSERT_EQ(s.gesendet.size(), 1u);
    EXPECT_EQ(s.gesendet[0].url, QStringLiteral("https://example.org/c/dl1abc"));
    EXPECT_EQ(s.gesendet[0].timeout, 500);
    EXPECT_EQ(fertig, 0);
    s.chain()->antworte("Antwort");
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(s.geparst, 1);
    EXPECT_EQ(s.LastResult[1], QStringLiteral("Antwort"));
    QFile f(dir.file(QStringLiteral("resp.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Antwort"));

    // The same call sign again: the request goes out, but the kept result is reported unparsed.
    s.AbfrageCall(QStringLiteral("DL1ABC"), zaehler());
    // The look-up spelled dl1abc also serves DL1ABC. "Andere" is received but dropped: fertig
    // rises to 2 while geparst stays at 1 and entry 1 keeps "Antwort".
    ASSERT_EQ(s.gesendet.size(), 2u);
    s.chain()->antworte("Andere");
    EXPECT_EQ(fertig, 2);
    EXPECT_EQ(s.geparst, 1);
    EXPECT_EQ(s.LastResult[1], QStringLiteral("Antwort"));
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_A_F Test (Calldaten liegen bereits vor)")));
}

TEST_F(WebbaseFixture, ABusyRequestObjectRefusesASecondLookUp)
{
    EinSchritt s;
    s.AbfrageCall(QStringLiteral("DL1AAA"), zaehler());
    // The second look-up comes while the first is still waiting for its answer. It sends nothing
    // and calls no completion, so one answer later brings fertig to 1, not 2.
    s.AbfrageCall(QStringLiteral("DL1BBB"), zaehler());
    EXPECT_EQ(s.gesendet.size(), 1u);
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_A1 Test out (nicht frei)")));
    EXPECT_EQ(fertig, 0);
    // The first chain's answer is parsed for the second call sign, the last one asked for.
    s.chain()->antworte("erste");
    EXPECT_EQ(fertig, 1);
    EXPECT_FALSE(s.chain()->laeuft());
}

TEST_F(WebbaseFixture, AStoppedChainEndsWithoutTellingAndRunsAgainAfterAReset)
{
    EinSchritt s;
    s.AbfrageCall(QStringLiteral("DL1AAA"), zaehler());
    // The stop comes while the request is under way. Its answer may still arrive afterwards, and
    // must then be neither parsed nor reported.
    s.StopAbfrageCall();
    s.chain()->antworte("x");
    EXPECT_EQ(fertig, 0);
    EXPECT_EQ(s.geparst, 0);
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_A_F Test out (stopped)")));

    s.AbfrageCall(QStringLiteral("DL1AAA"), zaehler());
    EXPECT_EQ(s.gesendet.size(), 1u) << "a stopped object sends nothing";
    // The stop lasts beyond the chain it ended: the look-up just before this sent nothing, so the
    // count was still 1 from the first request. Only after the reset does a second request go out.
    s.ResetAbfrageCall();
    s.AbfrageCall(QStringLiteral("DL1AAA"), zaehler());
    ASSERT_EQ(s.gesendet.size(), 2u);
    s.chain()->antworte("y");
    EXPECT_EQ(fertig, 1);
    EXPECT_EQ(s.LastResult[1], QStringLiteral("y"));
}

TEST_F(WebbaseFixture, AFailedRequestIsStillReportedAndAnUnstartableOneEndsAtOnce)
{
    EinSchritt s;
    s.AbfrageCall(QStringLiteral("DL1AAA"), zaehler());
    // The second argument marks the request as failed. The completion has to run all the same, or
    // a caller waiting for it would never go on.
    s.chain()->antworte({}, true);
    EXPECT_EQ(fertig, 1);
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_A_F Test Fehler")));

    // With no request started there will be no answer to end the chain, so the completion must
    // come from AbfrageCall itself. That is why fertig is 2 without another antworte.
    s.chain()->startErlaubt = false;
    s.AbfrageCall(QStringLiteral("DL1BBB"), zaehler());
    EXPECT_EQ(fertig, 2);
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_A1 Test (Fehler)")));
    EXPECT_TRUE(s.prot.contains(QStringLiteral("Webbase_GP Test out (false)")));
}

// The kinds that share a pool entry, as the pool is laid out.
int gruppe(enumAsyncNr n)
{
    switch (n) {
    case eAsyncNrLotWMember:
    case eAsyncNrUpdateInfo:
    case eAsyncNrFotos:
    case eAsyncNrSatCelestrak:
        return 2;
    case eAsyncNrFreq:
        return 3;
    case eAsyncNrSatInfos:
        return 4;
    case eAsyncNrVXVersion:
        return 5;
    default:
        return 1;
    }
}

TEST_F(WebbaseFixture, JobsOfOnePoolEntryNeverRunAtOnce)
{
    // Tries each ordered pair of kinds, including a kind with itself. The loops count through the
    // enum as integers, so the values between the first and the last name must have no gaps.
    for (int a = eAsyncNrLotWMember; a <= eAsyncNrVXVersion; ++a) {
        for (int b = eAsyncNrLotWMember; b <= eAsyncNrVXVersion; ++b) {
            SCOPED_TRACE(QStringLiteral("%1 then %2").arg(a).arg(b).toStdString());
            // A new object for each pair, because job a is never answered and would keep its entry
            // busy for the pairs that follow.
            MitFakes<TdbWebbase> w;
            ASSERT_TRUE(w.GetDateiAsynchron(
                QStringLiteral("https://example.org/a"), dir.file(QStringLiteral("a")), [] {},
                enumAsyncNr(a), 1000));
            const bool zweiter = w.GetDateiAsynchron(
                QStringLiteral("https://example.org/b"), dir.file(QStringLiteral("b")), [] {},
                enumAsyncNr(b), 1000);
            // The second job is accepted exactly when the groups differ. LotWMember then
            // UpdateInfo are both in group 2, so it is refused; LotWMember then Freq are 2 and 3,
            // so both run.
            EXPECT_EQ(zweiter, gruppe(enumAsyncNr(a)) != gruppe(enumAsyncNr(b)));
            if (!zweiter) {
                EXPECT_TRUE(w.prot.contains(
                    QStringLiteral("Webbase_GetDateiAsynchron out (nicht frei) nein 2")));
            }
        }
    }
}

TEST_F(WebbaseFixture, FileJobsAndTheirRequestKinds)
{
    MitFakes<TdbWebbase> w;
    // With a file but no completion: a plain GET that keeps no file.
    EXPECT_TRUE(w.SendeAsynchron(QStringLiteral("https://example.org/s"),
                                 dir.file(QStringLiteral("s.txt")), nullptr, eAsyncNrSendeCallHG));
    // The first job is still open here. This one can start beside it only because Freq has an
    // entry of its own, and having a completion makes it a DOWNLOAD instead of a GET.
    EXPECT_TRUE(w.SendeAsynchron(
        QStringLiteral("https://example.org/d"), dir.file(QStringLiteral("d.txt")), [] {},
        eAsyncNrFreq));
    ASSERT_EQ(w.gesendet.size(), 2u);
    EXPECT_EQ(w.gesendet[0].verb, QByteArray("GET"));
    EXPECT_EQ(w.gesendet[0].timeout, 1000);
    EXPECT_EQ(w.gesendet[1].verb, QByteArray("DOWNLOAD"));

    // The entry for SatInfos is idle, so the refusal can only come from this flag. The protocol
    // tells the two reasons apart: "nein 1" for stopped, "nein 2" for busy.
    w.getdateistd_stopped = true;
    EXPECT_FALSE(w.GetDateiAsynchron(
        QStringLiteral("https://example.org/x"), dir.file(QStringLiteral("x")), [] {},
        eAsyncNrSatInfos, 1000));
    EXPECT_TRUE(w.prot.contains(QStringLiteral("Webbase_GetDateiAsynchron out (stopped) nein 1")));
}

TEST_F(WebbaseFixture, ADownloadOverThePoolWritesTheFileAndTellsTheCaller)
{
    qdwebtest::TestServer srv;
    srv.setze("/info.txt", qdwebtest::Antwort{200, "OK", "Version 7"});
    // The real class without fakes, so the job goes through the pool to the server.
    TdbWebbase w;
    bool fertigGerufen = false;
    const QString datei = dir.file(QStringLiteral("info.txt"));
    ASSERT_TRUE(w.GetDateiAsynchron(
        srv.url(QStringLiteral("/info.txt")), datei, [&] { fertigGerufen = true; },
        eAsyncNrUpdateInfo, 5000));
    // The file is read only once the completion has run. The wait keeps the event loop turning and
    // gives up after 5000 ms, so a lost completion fails the test and does not hang it.
    ASSERT_TRUE(qdwebtest::warteBis([&] { return fertigGerufen; }));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Version 7"));
}

TEST_F(WebbaseFixture, HttpHelpersTakeOnlyStatus200WithTheTextOK)
{
    qdwebtest::TestServer srv;
    srv.setze("/ok", qdwebtest::Antwort{200, "OK", "inhalt"});
    // Same code and body as /ok, but the text differs in one letter's case, which is enough for
    // the helper to return false.
    srv.setze("/klein", qdwebtest::Antwort{200, "Ok", "inhalt"});
    srv.setze("/verboten", qdwebtest::Antwort{403, "Forbidden", "nein"});
    TdbWebbase w;
    QByteArray antwort;
    EXPECT_TRUE(w.HTTPClientGet(srv.url(QStringLiteral("/ok")), antwort, 5000));
    EXPECT_EQ(antwort, QByteArray("inhalt"));
    EXPECT_FALSE(w.HTTPClientGet(srv.url(QStringLiteral("/klein")), antwort, 5000));
    EXPECT_FALSE(w.HTTPClientGet(srv.url(QStringLiteral("/verboten")), antwort, 5000));
    TMultipartFormData form;
    form.AddField(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(w.HTTPClientPost(srv.url(QStringLiteral("/ok")), form, antwort, 5000));
    EXPECT_EQ(srv.anfragen.last().methode, QByteArray("POST"));

    const QString datei = dir.file(QStringLiteral("dl.txt"));
    // The refused download runs first on the same path. After the successful one the file would
    // exist anyway, and the check for no file would prove nothing.
    EXPECT_FALSE(w.HTTPClientDownload(srv.url(QStringLiteral("/verboten")), datei, 5000));
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(w.HTTPClientDownload(srv.url(QStringLiteral("/ok")), datei, 5000));
    EXPECT_TRUE(QFile::exists(datei));
}

// The expected texts show how separators are treated: " OR " and " AND " become ", ", while " /"
// becomes a bare comma, so "EQSL.CC /QRZ.COM" gives "eQSL,Qrz". BÜRO, already written with its
// umlaut, comes back unchanged.
TEST(QSLInfoErsetze, NormalisesTheRouteText)
{
    const struct
    {
        const char *ein;
        const char *aus;
    } faelle[] = {
        {"QSL VIA BUREAU OR DIRECT", "QSL via Büro, Direkt"},
        {"LOTW AND EQSL", "LotW, eQSL"},
        {"EQSL.CC /QRZ.COM", "eQSL,Qrz"},
        {"HRDLOG.NET OR CLUB LOG", "HRD, ClubLog"},
        {"E-QSL,NO BURO", "eQSL,kein Büro"},
        {"BÜRO", "BÜRO"},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(TdbWebbase::QSLInfoErsetze(QString::fromUtf8(f.ein)), QString::fromUtf8(f.aus))
            << f.ein;
}

TEST_F(WebbaseFixture, TimerActionsAlternateBetweenTwoSlots)
{
    TdbWebbase w;
    QStringList gelaufen;
    // Two actions are requested before the event loop runs, and both must be kept. If the second
    // replaced the first, the list would stop at one entry and the wait would run out.
    w.EnableTimerSynchroneAktion([&] { gelaufen << QStringLiteral("a"); });
    w.EnableTimerSynchroneAktion([&] { gelaufen << QStringLiteral("b"); });
    EXPECT_EQ(w.AktTimerSynchroneAktion, 0);
    ASSERT_TRUE(qdwebtest::warteBis([&] { return gelaufen.size() == 2; }));
    // The order in which the two timers fire is not part of the rule, so the list is sorted before
    // it is compared.
    gelaufen.sort();
    EXPECT_EQ(gelaufen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

} // namespace webbase_test
