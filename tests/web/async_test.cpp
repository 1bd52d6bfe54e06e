/*
 * Drives TAsync against a local TestServer and checks how Get, Post and Download report their end.
 * The fixture sets up three answers (one small, one slow and large, one shorter than announced)
 * and a completion method that counts its calls and notes the thread. The tests go through the
 * plain client, the request client and the direct fall-back, chosen by the constructor arguments,
 * and compare what differs: whether the call returns before the end, and whether a failure shows
 * in the return value or in async_Fehler. Because enden is shared by the requests of one test, it
 * has to be zeroed before the next wait.
 */
#include "support/scratch.h"
#include "testserver.h"
#include "base/BaseHooks.h"
#include "web/Async.h"
#include "web/WebIntern.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace async_test {

using qdwebtest::Antwort;
using qdwebtest::TestServer;

struct AsyncFixture : ::testing::Test
{
    AsyncFixture()
    {
        srv.setze("/antwort", Antwort{200, "OK", "hallo"});
        Antwort gross;
        // 200000 bytes in pieces of 4000 make 50 pieces with a pause of 10 ms, so the transfer
        // lasts long enough for a test to cancel it or to try a second request meanwhile.
        gross.body = QByteArray(200000, 'g');
        gross.stueck = 4000;
        gross.pauseMs = 10;
        srv.setze("/gross", gross);
        Antwort kurz;
        kurz.body = QByteArray(500, 'k');
        // The answer announces 1000 bytes but carries 500, which the failure test expects to read
        // back as "500 von 1000".
        kurz.angekuendigt = 1000;
        srv.setze("/kurz", kurz);
    }
    // The returned method holds the fixture's this pointer and writes to its members, so it may
    // run only while the fixture lives.
    TAsync::Methode zaehler()
    {
        return [this] {
            ++enden;
            aufUiThread = QThread::currentThread() == qApp->thread();
        };
    }
    // Comes back at once when enden is already above 0. A test with several requests must
    // therefore set enden to 0 before each one it waits for.
    bool warteEnde()
    {
        return qdwebtest::warteBis([this] { return enden > 0; });
    }

    TestServer srv;
    std::unique_ptr<qdnetz::Client> client = qdweb::neuerClient();
    // Bound to *client, so it has to stay declared after client: members are initialised in the
    // order of their declaration.
    qdnetz::Client &nam = *client;
    int enden = 0;
    bool aufUiThread = false;
};

TEST_F(AsyncFixture, AsynchronousGetCompletesLaterOnTheUiThread)
{
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain ? "plain client" : "request client");
        // The client goes into the first place for the plain road or the second for the request
        // road; the other place stays null and the third argument matches the choice.
        TAsync job(plain ? &nam : nullptr, plain ? nullptr : &nam, !plain, false);
        job.asynchron = true;
        enden = 0;
        ASSERT_TRUE(job.Get(srv.url(QStringLiteral("/antwort")), {}, zaehler(), 5000));
        // No events have been handled since Get, so a count above 0 here would mean that the
        // completion ran inside the call.
        EXPECT_EQ(enden, 0);
        EXPECT_FALSE(job.async_frei);
        ASSERT_TRUE(warteEnde());
        // One more round of events gives a completion queued twice the chance to show before the
        // count is compared with 1.
        QCoreApplication::processEvents();
        EXPECT_EQ(enden, 1);
        EXPECT_TRUE(aufUiThread);
        EXPECT_TRUE(job.async_frei);
        EXPECT_FALSE(job.async_Fehler);
        ASSERT_TRUE(job.ResponseStreamMem);
        EXPECT_EQ(*job.ResponseStreamMem, QByteArray("hallo"));
    }
}

TEST_F(AsyncFixture, SynchronousRequestClientHasCompletedOnReturn)
{
    TAsync job(nullptr, &nam, true, false);
    job.asynchron = false;
    ASSERT_TRUE(job.Get(srv.url(QStringLiteral("/antwort")), {}, zaehler(), 5000));
    // Nothing waits here: with asynchron off the completion must have run inside Get.
    EXPECT_EQ(enden, 1);
    EXPECT_TRUE(job.async_frei);
    EXPECT_EQ(*job.ResponseStreamMem, QByteArray("hallo"));
}

// The trace names the road's completion: the plain client's event, the request component's
// completion or its failure.
TEST_F(AsyncFixture, TheTraceNamesTheCompletionOfEachRoad)
{
    struct Fall
    {
        bool plain;
        const char *pfad;
        const char *zeile;
    } faelle[] = {{true, "/antwort", "TWebss.TAsync.EndDownloadEvent"},
                  {false, "/antwort", "TWebss.TAsync.EndDownloadNet"},
                  {false, "/fehlt", "TWebss.TAsync.NetHTTPRequest1RequestError"}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        QStringList spur;
        qdbase::setSQLMonitorSink([&](const QString &z) { spur << z; });
        TAsync job(f.plain ? &nam : nullptr, f.plain ? nullptr : &nam, !f.plain, false);
        job.asynchron = true;
        enden = 0;
        ASSERT_TRUE(job.Get(srv.url(QString::fromLatin1(f.pfad)), {}, zaehler(), 5000));
        ASSERT_TRUE(warteEnde());
        qdbase::setSQLMonitorSink({});
        EXPECT_TRUE(spur.contains(QString::fromLatin1(f.zeile))) << qPrintable(spur.join('|'));
        // Each road must leave its own line and neither of the other two, so a completion that
        // passes through two handlers is noticed.
        for (const char *andere : {"TWebss.TAsync.EndDownloadEvent", "TWebss.TAsync.EndDownloadNet",
                                   "TWebss.TAsync.NetHTTPRequest1RequestError"}) {
            if (qstrcmp(andere, f.zeile) != 0) {
                EXPECT_FALSE(spur.contains(QString::fromLatin1(andere))) << andere;
            }
        }
    }
}

TEST_F(AsyncFixture, FailuresCompleteOnceWithTheErrorFlag)
{
    struct Fall
    {
        const char *pfad;
        const char *textTeil;
    } faelle[] = {{"/fehlt", "404"}, {"/kurz", "500 von 1000"}};
    // Two failing answers with two settings give four rounds; the result has to be the same in all
    // of them.
    for (const Fall &f : faelle) {
        for (const bool asynchron : {true, false}) {
            SCOPED_TRACE(std::string(f.pfad) + (asynchron ? " async" : " sync"));
            TAsync job(nullptr, &nam, true, false);
            job.asynchron = asynchron;
            enden = 0;
            // Get answers true although the request fails: the return value speaks of the start,
            // and the failure arrives through async_Fehler and async_Fehlers.
            ASSERT_TRUE(job.Get(srv.url(QString::fromLatin1(f.pfad)), {}, zaehler(), 5000));
            ASSERT_TRUE(warteEnde());
            // The condition never holds, so this simply handles events for 50 ms and lets a second
            // completion show itself.
            qdwebtest::warteBis([] { return false; }, 50);
            EXPECT_EQ(enden, 1);
            EXPECT_TRUE(job.async_Fehler);
            EXPECT_TRUE(job.async_Fehlers.contains(QLatin1String(f.textTeil)))
                << qPrintable(job.async_Fehlers);
            EXPECT_FALSE(job.ResponseStreamMem);
            EXPECT_TRUE(job.async_frei);
        }
    }
}

// The look-up job with the direct fall-back: Get starts at once even without the asynchronous
// setting, and its completion runs on the UI thread after the read, also when the read failed.
TEST_F(AsyncFixture, DirectFallbackGetReturnsAtOnceAndAlwaysCompletes)
{
    struct Fall
    {
        const char *pfad;
        bool ok;
    } faelle[] = {{"/antwort", true}, {"/fehlt", false}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.pfad);
        TAsync job(nullptr, &nam, true, true);
        job.asynchron = false;
        enden = 0;
        ASSERT_TRUE(job.Get(srv.url(QString::fromLatin1(f.pfad)), {}, zaehler(), 5000));
        // Although asynchron is false, the completion may not have run yet; this is where the
        // fall-back differs from the synchronous request client.
        EXPECT_EQ(enden, 0);
        EXPECT_FALSE(job.async_frei);
        ASSERT_TRUE(warteEnde());
        EXPECT_EQ(enden, 1);
        EXPECT_TRUE(aufUiThread);
        EXPECT_TRUE(job.async_frei);
        if (f.ok) {
            ASSERT_TRUE(job.ResponseStreamMem);
            EXPECT_EQ(*job.ResponseStreamMem, QByteArray("hallo"));
        } else {
            // After a failed read the stream may be missing or empty; callers on this road have to
            // allow for both.
            EXPECT_TRUE(!job.ResponseStreamMem || job.ResponseStreamMem->isEmpty());
        }
    }
}

TEST_F(AsyncFixture, RefusedStartAnswersFalseAndSignalsNothing)
{
    // With neither client and no fall-back there is nothing to carry the request, so Get has to
    // refuse.
    TAsync ohne(nullptr, nullptr, false, false);
    EXPECT_FALSE(ohne.Get(srv.url(QStringLiteral("/antwort")), {}, zaehler(), 5000));
    TAsync job(&nam, nullptr, false, false);
    // Refused before anything starts: two schemes other than http and https, and an http address
    // that carries a user name and password.
    for (const char *u :
         {"file:///etc/hostname", "ftp://127.0.0.1/a", "http://user:pw@127.0.0.1/a"})
        EXPECT_FALSE(job.Get(QString::fromLatin1(u), {}, zaehler(), 5000)) << u;
    // A refused start must not leave the job marked as busy, or the next request below could not
    // start.
    EXPECT_TRUE(job.async_frei);

    // A second request while one runs is refused; the first still completes once.
    ASSERT_TRUE(job.Get(srv.url(QStringLiteral("/gross")), {}, zaehler(), 5000));
    // Relies on "/gross" still running, which its pauses between the pieces ensure.
    EXPECT_FALSE(job.Get(srv.url(QStringLiteral("/antwort")), {}, zaehler(), 5000));
    ASSERT_TRUE(warteEnde());
    qdwebtest::warteBis([] { return false; }, 50);
    EXPECT_EQ(enden, 1);
    EXPECT_EQ(job.ResponseStreamMem->size(), 200000);
    // The refused request must not have reached the server at all.
    EXPECT_EQ(srv.anzahl("/antwort"), 0);
}

TEST_F(AsyncFixture, CancelInTheProgressMethodAbortsMidTransfer)
{
    TAsync job(nullptr, &nam, true, false);
    job.asynchron = true;
    int fortschritte = 0;
    ASSERT_TRUE(job.Get(
        srv.url(QStringLiteral("/gross")),
        [&] {
            ++fortschritte;
            EXPECT_EQ(job.Gesamt, 200000);
            // Cancels at the first call that reports bytes. As one call in total is expected
            // below, that first call must already have Gelesen above 0, and none may follow the
            // cancel.
            if (job.Gelesen > 0)
                job.LCancel = true;
        },
        zaehler(), 5000));
    ASSERT_TRUE(warteEnde());
    qdwebtest::warteBis([] { return false; }, 50);
    EXPECT_EQ(enden, 1);
    EXPECT_EQ(fortschritte, 1);
    EXPECT_TRUE(job.async_Fehler);
    EXPECT_EQ(job.async_Fehlers, QStringLiteral("Übertragung abgebrochen"));
    // The transfer has to stop midway: fewer than 200000 bytes read and a percentage strictly
    // between 0 and 100.
    EXPECT_LT(job.Gelesen, 200000);
    EXPECT_GT(job.Prozent, 0.0);
    EXPECT_LT(job.Prozent, 100.0);
}

TEST_F(AsyncFixture, TimeoutEndsASilentRequest)
{
    Antwort still;
    still.schweigen = true;
    srv.setze("/still", still);
    TAsync job(&nam, nullptr, false, false);
    QElapsedTimer uhr;
    uhr.start();
    // The time limit is 300 ms here instead of the 5000 ms used elsewhere. The bound of 4000 ms
    // below leaves room for a slow machine, yet stays under 5000 so that the shorter limit must
    // have worked.
    ASSERT_TRUE(job.Get(srv.url(QStringLiteral("/still")), {}, zaehler(), 300));
    ASSERT_TRUE(warteEnde());
    EXPECT_LT(uhr.elapsed(), 4000);
    EXPECT_TRUE(job.async_Fehler);
    EXPECT_TRUE(job.async_Fehlers.contains(QStringLiteral("Zeitüberschreitung")))
        << qPrintable(job.async_Fehlers);
}

TEST_F(AsyncFixture, PostFormLinesAndMultipart)
{
    srv.setze("/post", Antwort{200, "OK", "danke"});
    TMultipartFormData daten;
    daten.AddField(QStringLiteral("call"), QStringLiteral("DL1ABC"));
    // The quote in the name and the non-ASCII value test the escaping: the body must carry the
    // name as x%22y and the value as the UTF-8 bytes C3 A4.
    daten.AddField(QStringLiteral("x\"y"), QStringLiteral("ä"));

    TAsync job(nullptr, &nam, true, false);
    job.asynchron = true;
    // Form lines: encoded, asynchronous.
    ASSERT_TRUE(job.Post(srv.url(QStringLiteral("/post")), daten,
                         {QStringLiteral("call=DL1ABC/P"), QStringLiteral("name=Jörg & Co")}, {},
                         zaehler(), true, 5000));
    EXPECT_EQ(enden, 0);
    ASSERT_TRUE(warteEnde());
    EXPECT_EQ(*job.ResponseStreamMem, QByteArray("danke"));
    ASSERT_EQ(srv.anfragen.size(), 1);
    EXPECT_EQ(srv.anfragen[0].methode, "POST");
    // Slash, umlaut, blank and ampersand inside the values become %2F, %C3%B6, + and %26, so the
    // one bare & is the separator between the two lines.
    EXPECT_EQ(srv.anfragen[0].body, "call=DL1ABC%2FP&name=J%C3%B6rg+%26+Co");
    EXPECT_EQ(srv.anfragen[0].kopf.value("content-type"), "application/x-www-form-urlencoded");

    // No lines: the multipart body, synchronously even with the asynchronous setting.
    enden = 0;
    ASSERT_TRUE(job.Post(srv.url(QStringLiteral("/post")), daten, {}, {}, zaehler(), true, 5000));
    EXPECT_EQ(enden, 1);
    ASSERT_EQ(srv.anfragen.size(), 2);
    const auto &q = srv.anfragen[1];
    // Header and body are compared with the same daten object, so the boundary named in the header
    // is the one used in the body.
    EXPECT_EQ(q.kopf.value("content-type"), daten.MimeTypeHeader());
    EXPECT_EQ(q.body, daten.Stream());
    EXPECT_TRUE(q.body.contains("name=\"call\"\r\n\r\nDL1ABC\r\n"));
    EXPECT_TRUE(q.body.contains("name=\"x%22y\"\r\n\r\n\xc3\xa4\r\n"));
    EXPECT_TRUE(q.body.endsWith("--\r\n"));

    // A password field over plain http is not sent.
    enden = 0;
    EXPECT_FALSE(job.Post(srv.url(QStringLiteral("/post")), daten,
                          {QStringLiteral("user=a"), QStringLiteral("Passwort=b")}, {}, zaehler(),
                          true, 5000));
    EXPECT_EQ(enden, 0);
    // Still the two requests from above: the refusal comes before anything goes out.
    EXPECT_EQ(srv.anfragen.size(), 2);
}

TEST_F(AsyncFixture, DirectRoadPostsTheFormWithTheHeaderBlock)
{
    srv.setze("/post", Antwort{200, "OK", "direkt"});
    TAsync job(nullptr, &nam, true, true);
    job.asynchron = false;
    ASSERT_TRUE(job.Post(srv.url(QStringLiteral("/post")), TMultipartFormData(),
                         {QStringLiteral("a=1"), QStringLiteral("b=2")}, {}, zaehler(), true,
                         5000));
    // Post on the direct road has completed on return, unlike Get on the same road, which returns
    // first.
    EXPECT_EQ(enden, 1);
    ASSERT_EQ(srv.anfragen.size(), 1);
    EXPECT_EQ(srv.anfragen[0].body, "a=1&b=2");
    EXPECT_EQ(srv.anfragen[0].kopf.value("user-agent"), "OVADEX");
    EXPECT_EQ(srv.anfragen[0].kopf.value("content-type"),
              "application/x-www-form-urlencoded; charset=utf-8");
    // Its failure answers false and runs nothing.
    enden = 0;
    EXPECT_FALSE(job.Post(srv.url(QStringLiteral("/fehlt")), TMultipartFormData(),
                          {QStringLiteral("a=1")}, {}, zaehler(), true, 5000));
    EXPECT_EQ(enden, 0);
    EXPECT_TRUE(job.async_frei);
}

TEST_F(AsyncFixture, DownloadKeepsOnlyCompleteFiles)
{
    qdtest::ScratchDataFolder dir;
    for (const bool direkt : {false, true}) {
        SCOPED_TRACE(direkt ? "direct" : "request client");
        TAsync job(nullptr, &nam, true, direkt);
        // The request client runs asynchronously and the direct road synchronously; warteEnde
        // below suits both, since it returns at once when the count is already up.
        job.asynchron = !direkt;
        const QString ziel = dir.file(QStringLiteral("ok.bin"));
        enden = 0;
        ASSERT_TRUE(job.Download(srv.url(QStringLiteral("/gross")), ziel, {}, zaehler(), 5000));
        ASSERT_TRUE(warteEnde());
        EXPECT_FALSE(job.async_Fehler);
        EXPECT_EQ(QFileInfo(ziel).size(), 200000);

        const QString kurz = dir.file(QStringLiteral("kurz.bin"));
        enden = 0;
        const bool gestartet =
            job.Download(srv.url(QStringLiteral("/kurz")), kurz, {}, zaehler(), 5000);
        // The direct road tells of the short transfer by answering false and runs no completion;
        // the request client starts, then completes once with the error flag. Hence 0 or 1 in the
        // count below.
        if (direkt) {
            EXPECT_FALSE(gestartet);
        } else {
            ASSERT_TRUE(gestartet);
            ASSERT_TRUE(warteEnde());
            EXPECT_TRUE(job.async_Fehler);
        }
        qdwebtest::warteBis([] { return false; }, 50);
        EXPECT_EQ(enden, direkt ? 0 : 1);
        // On both roads the 500 bytes that did arrive must not remain on disk under the target
        // name.
        EXPECT_FALSE(QFile::exists(kurz));
        EXPECT_TRUE(job.async_frei);
    }
}

} // namespace async_test
