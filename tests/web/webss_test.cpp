/*
 * Exercises TWebSS against a local TestServer and a scratch folder, judging each download by its
 * return value, the file left behind or the number of requests the server counted. The ReadFile
 * tests share a fixture, and there the request count tells an answer from an earlier file apart
 * from a fresh download. Further tests cover blocking and asynchronous downloads, starting an
 * external program, and text encoding. An asynchronous completion is checked after warteBis or
 * processEvents, because it arrives on the application's thread once the start call has returned.
 */
#include "support/scratch.h"
#include "testserver.h"
#include "base/BaseHooks.h"
#include "web/WebIntern.h"
#include "web/WebSS.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QThread>

namespace webss_test {

using qdwebtest::Antwort;
using qdwebtest::TestServer;

// A file that cannot be opened gives an empty array, the same as an empty file, so tests for
// absence use QFile::exists instead.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each TEST_F, so request counts and the remembered address
// start fresh every time.
struct CacheFixture : ::testing::Test
{
    CacheFixture()
    {
        srv.setze("/info.txt", Antwort{200, "OK", "inhalt"});
        srv.setze("/qrz/seite", Antwort{200, "OK", "qrz"});
    }
    bool lade(const QString &pfad, const QString &datei, bool neu = false)
    {
        // The empty QString means no local copy; neu goes last and forces a download.
        return web.ReadFile(srv.url(pfad), dir.file(datei), false, QString(), 0, nullptr, nullptr,
                            0, neu);
    }
    // Members are destroyed in reverse order: web goes first, while the folder and the server
    // still exist.
    TestServer srv;
    qdtest::ScratchDataFolder dir;
    TWebSS web;
};

TEST_F(CacheFixture, SameAddressAnswersFromTheLastFile)
{
    const QString info = QStringLiteral("/info.txt");
    ASSERT_TRUE(lade(info, QStringLiteral("a.txt")));
    EXPECT_TRUE(lade(info, QStringLiteral("a.txt")));
    EXPECT_EQ(srv.anzahl("/info.txt"), 1);

    // Another name: the earlier file is moved there, no request.
    EXPECT_TRUE(lade(info, QStringLiteral("b.txt")));
    EXPECT_EQ(srv.anzahl("/info.txt"), 1);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("a.txt"))));
    EXPECT_EQ(lies(dir.file(QStringLiteral("b.txt"))), QByteArray("inhalt"));

    // Forced, after the file went away, after resetLastURL: downloaded again.
    EXPECT_TRUE(lade(info, QStringLiteral("b.txt"), true));
    EXPECT_EQ(srv.anzahl("/info.txt"), 2);
    // The address is still remembered here, but without its file it must not count as a hit: the
    // count goes from 2 to 3.
    QFile::remove(dir.file(QStringLiteral("b.txt")));
    EXPECT_TRUE(lade(info, QStringLiteral("b.txt")));
    EXPECT_EQ(srv.anzahl("/info.txt"), 3);
    // b.txt is still on disk this time, so the fourth request can only come from the reset.
    web.resetLastURL();
    EXPECT_TRUE(lade(info, QStringLiteral("b.txt")));
    EXPECT_EQ(srv.anzahl("/info.txt"), 4);
}

TEST_F(CacheFixture, FailureClearsTheCache)
{
    ASSERT_TRUE(lade(QStringLiteral("/info.txt"), QStringLiteral("a.txt")));
    srv.setze("/info.txt", Antwort{500, "Internal Server Error", "kaputt"});
    // Forcing is needed to reach the 500 answer; unforced, the known address would be served from
    // a.txt.
    EXPECT_FALSE(lade(QStringLiteral("/info.txt"), QStringLiteral("c.txt"), true));
    EXPECT_TRUE(web.lastineturl.isEmpty());
    EXPECT_TRUE(web.lastinetfile.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("c.txt"))));
    srv.setze("/info.txt", Antwort{200, "OK", "wieder"});
    EXPECT_TRUE(lade(QStringLiteral("/info.txt"), QStringLiteral("a.txt")));
    // Three requests: the first load, the failed one and this unforced retry, which finds no
    // remembered address to answer from.
    EXPECT_EQ(srv.anzahl("/info.txt"), 3);
    EXPECT_EQ(lies(dir.file(QStringLiteral("a.txt"))), QByteArray("wieder"));
}

TEST_F(CacheFixture, QrzPairAnswersEvenWhenForced)
{
    ASSERT_TRUE(lade(QStringLiteral("/qrz/seite"), QStringLiteral("q1.htm")));
    // The flag that costs /info.txt a second request leaves the count at 1 here, and the text
    // turns up under the new name.
    EXPECT_TRUE(lade(QStringLiteral("/qrz/seite"), QStringLiteral("q2.htm"), true));
    EXPECT_EQ(srv.anzahl("/qrz/seite"), 1);
    EXPECT_EQ(lies(dir.file(QStringLiteral("q2.htm"))), QByteArray("qrz"));
}

TEST_F(CacheFixture, LocalCopyTakesThePlaceOfTheDownload)
{
    const QString kopie = dir.writeFile(QStringLiteral("kopie.txt"), "lokal");
    // The copy holds "lokal" and the server page "inhalt", so the text in z.txt shows which source
    // was used.
    EXPECT_TRUE(web.ReadFile(srv.url(QStringLiteral("/info.txt")),
                             dir.file(QStringLiteral("z.txt")), false, kopie, 0, nullptr, nullptr,
                             0, false));
    EXPECT_EQ(lies(dir.file(QStringLiteral("z.txt"))), QByteArray("lokal"));
    EXPECT_EQ(srv.anzahl("/info.txt"), 0);
    // A named copy that does not exist fails the call, even though the server has /info.txt.
    EXPECT_FALSE(
        web.ReadFile(srv.url(QStringLiteral("/info.txt")), dir.file(QStringLiteral("y.txt")), false,
                     dir.file(QStringLiteral("fehlt.txt")), 0, nullptr, nullptr, 0, false));
}

TEST_F(CacheFixture, TraceShowsNoCredentials)
{
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &z) { spur << z; });
    const QString url = srv.url(QStringLiteral("/info.txt?call=DL1ABC&passwort=geheim"));
    // Credentials over plain http are not sent at all.
    EXPECT_FALSE(web.ReadFile(url, dir.file(QStringLiteral("a.txt")), false, QString(), 0, nullptr,
                              nullptr, 0, false));
    // The sink refers to the local spur, so it is removed before the ASSERT below, which can leave
    // the test early.
    qdbase::setSQLMonitorSink({});
    EXPECT_EQ(srv.anzahl("/info.txt"), 0);
    ASSERT_EQ(spur.size(), 2);
    EXPECT_TRUE(spur[0].startsWith(QStringLiteral("TWebss.ReadFile in http://127.0.0.1:")));
    EXPECT_TRUE(spur[0].contains(QStringLiteral("call=DL1ABC&passwort=***")))
        << qPrintable(spur[0]);
    EXPECT_TRUE(spur[1].startsWith(QStringLiteral("TWebss.ReadFile out ")));
    EXPECT_FALSE(spur.join(QString()).contains(QStringLiteral("geheim")));
    // User and password before the host are dropped entirely, while a token keeps its name and
    // loses its value; b=1 stays readable.
    EXPECT_EQ(qdweb::spurAdresse(QStringLiteral("https://ich:pw@example.org/a?token=t&b=1")),
              QStringLiteral("https://example.org/a?token=***&b=1"));
}

TEST(Go2InternetWin, StartsTheCommandLineWithoutAShell)
{
    TWebSS web;
    EXPECT_EQ(web.Go2InternetWin(QString(), 800, 600), 0);
    EXPECT_EQ(web.Go2InternetWin(QStringLiteral("/nicht/vorhanden/programm"), 800, 600), 0);
    // The ";" reaches the program as an argument: no shell runs the second command.
    qdtest::ScratchDataFolder dir;
    const QString marke = dir.file(QStringLiteral("marke"));
    // "true" ignores its arguments, so marke could only appear if something ran touch as a command
    // of its own.
    EXPECT_GT(web.Go2InternetWin(QStringLiteral("true \"a b\" ; touch ") + marke, 800, 600), 0);
    // The condition never holds, so this waits out the full limit and gives a stray touch time to
    // create the file.
    qdwebtest::warteBis([] { return false; }, 200);
    EXPECT_FALSE(QFile::exists(marke));
}

TEST(LadeDateiSynchron, StatusDecidesAndTheAnswerIsSaved)
{
    TestServer srv;
    srv.setze("/ok", Antwort{200, "", "gut"}); // no reason text, as in HTTP/2
    srv.setze("/verboten", Antwort{403, "Forbidden", "nein"});
    qdtest::ScratchDataFolder dir;
    TWebSS web;
    // Starts empty; the first call fills it and the later calls reuse the same client.
    std::unique_ptr<qdnetz::Client> client;
    EXPECT_TRUE(web.LadeDateiSynchron(client, srv.url(QStringLiteral("/ok")),
                                      dir.file(QStringLiteral("ok.txt"))));
    ASSERT_TRUE(client);
    EXPECT_EQ(lies(dir.file(QStringLiteral("ok.txt"))), QByteArray("gut"));
    EXPECT_FALSE(web.LadeDateiSynchron(client, srv.url(QStringLiteral("/fehlt")),
                                       dir.file(QStringLiteral("404.txt"))));
    // The error body is saved although the call returns false, unlike ReadFile, which leaves no
    // file after a failure.
    EXPECT_EQ(lies(dir.file(QStringLiteral("404.txt"))), QByteArray("nicht da"));
    EXPECT_FALSE(web.LadeDateiSynchron(client, srv.url(QStringLiteral("/verboten")),
                                       dir.file(QStringLiteral("403.txt"))));
}

TEST(AsyncDownloadFile, CompletesOnceOnTheUiThread)
{
    TestServer srv;
    Antwort a;
    a.body = QByteArray(40000, 'd');
    // 40000 bytes at 8000 each make five pieces, so progress can be reported before the end.
    a.stueck = 8000;
    a.pauseMs = 5;
    srv.setze("/d", a);
    qdtest::ScratchDataFolder dir;
    TWebSS web;
    int enden = 0, fortschritte = 0;
    bool uiThread = false;
    const QString ziel = dir.file(QStringLiteral("d.bin"));
    ASSERT_TRUE(web.Async_DownloadFile(
        srv.url(QStringLiteral("/d")), ziel, [&] { ++fortschritte; },
        [&] {
            ++enden;
            uiThread = QThread::currentThread() == qApp->thread();
        },
        5000));
    // The completion must not run inside the start call.
    EXPECT_EQ(enden, 0);
    ASSERT_TRUE(qdwebtest::warteBis([&] { return enden > 0; }));
    // One more pass over the event queue lets a wrongly queued second completion show up before
    // the count is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(enden, 1);
    EXPECT_TRUE(uiThread);
    EXPECT_GT(fortschritte, 0);
    EXPECT_FALSE(web.FAsync_Fehler);
    EXPECT_EQ(lies(ziel), a.body);

    enden = 0;
    // The start succeeds even for a missing page; the failure shows later in FAsync_Fehler, with
    // the completion still run. An empty progress callback is allowed.
    ASSERT_TRUE(web.Async_DownloadFile(
        srv.url(QStringLiteral("/fehlt")), dir.file(QStringLiteral("e.bin")), {}, [&] { ++enden; },
        5000));
    ASSERT_TRUE(qdwebtest::warteBis([&] { return enden > 0; }));
    EXPECT_TRUE(web.FAsync_Fehler);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("e.bin"))));

    // A start that is refused answers false and runs nothing.
    enden = 0;
    EXPECT_FALSE(web.Async_DownloadFile(
        QStringLiteral("file:///etc/hostname"), dir.file(QStringLiteral("f.bin")), {},
        [&] { ++enden; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(enden, 0);
}

TEST(WebText, EncodingTables)
{
    // HTTPEncode writes a space as "+" and uses lower-case hex; htmlstr writes %20, uses
    // upper-case hex and leaves "&", "?" and "~" alone but encodes ".". For "€", HTTPEncode gives
    // the three UTF-8 bytes, while htmlstr puts the code unit 20AC after a single "%".
    struct Fall
    {
        QString ein, httpEncode, htmlstr;
    } faelle[] = {
        {QStringLiteral("a b&c"), QStringLiteral("a+b%26c"), QStringLiteral("a%20b&c")},
        {QStringLiteral("ä"), QStringLiteral("%e4"), QStringLiteral("%E4")},
        {QStringLiteral("a.b"), QStringLiteral("a.b"), QStringLiteral("a%2Eb")},
        {QStringLiteral("DL1ABC/p@x!$'()*-._"), QStringLiteral("DL1ABC%2fp@x!$'()*-._"),
         QStringLiteral("DL1ABC%2Fp%40x%21%24%27%28%29%2A-%2E_")},
        {QStringLiteral("?=~\n"), QStringLiteral("%3f%3d%7e%0a"), QStringLiteral("?%3D~%0A")},
        {QStringLiteral("€"), QStringLiteral("%e2%82%ac"), QStringLiteral("%20AC")},
        {QString(), QString(), QString()},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(TWebSS::HTTPEncode(f.ein), f.httpEncode) << qPrintable(f.ein);
        EXPECT_EQ(TWebSS::htmlstr(f.ein), f.htmlstr) << qPrintable(f.ein);
    }
    // Here "ä" becomes its two UTF-8 bytes C3 A4, where both functions above give the single value
    // E4.
    EXPECT_EQ(TWebSS::urlstr(QStringLiteral("a b/ä")), QStringLiteral("a%20b%2F%C3%A4"));
    // An invalid variant and one holding nullptr count as empty; the number 0 is a value.
    EXPECT_TRUE(TWebSS::VarIsLeer(QVariant()));
    EXPECT_TRUE(TWebSS::VarIsLeer(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(TWebSS::VarIsLeer(QVariant(0)));
}

} // namespace webss_test
