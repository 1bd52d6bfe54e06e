/*
 * Runs the download, memory and post calls of TInetSS against a small test server and checks
 * results, progress and the requests as sent. Answers are stored by path with setze before the
 * call, and the server keeps what it received in anfragen for the checks afterwards. A path
 * without a stored answer serves as the failing case. The timeout rules are checked as plain
 * functions, without a server.
 */
#include "support/scratch.h"
#include "testserver.h"
#include "web/InetSS.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace inetss_test {

using qdwebtest::Antwort;
using qdwebtest::TestServer;

// A file that can't be opened gives the same empty array as an empty file, so a test that must
// tell them apart also asks QFile::exists.
QByteArray lies(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(InetTimeout, RulesOfDownloadAndPost)
{
    struct Fall
    {
        const char *url;
        int mittimeout;
        int erwartet;
    } faelle[] = {
        {"https://example.org/a", 0, 60000},   {"https://example.org/a", -5, 60000},
        {"https://example.org/a", 1234, 1234}, {"https://www.QRZ.com/db", 90000, 50000},
        {"https://www.qrz.com/db", 0, 50000},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TInetSS::DownloadTimeout(QString::fromLatin1(f.url), f.mittimeout), f.erwartet)
            << f.url << " " << f.mittimeout;
    EXPECT_EQ(TInetSS::PostTimeout(0), 10000);
    EXPECT_EQ(TInetSS::PostTimeout(-1), 10000);
    EXPECT_EQ(TInetSS::PostTimeout(2500), 2500);
}

TEST(InetGetFile, ProgressFollowsTheDataWithoutAnnouncedLength)
{
    TestServer srv;
    ASSERT_TRUE(srv.laeuft());
    Antwort a;
    a.body = QByteArray(25000, 'x');
    a.ohneLaenge = true;
    srv.setze("/gross", a);
    qdtest::ScratchDataFolder dir;
    QLabel label;
    QProgressBar bar;
    QList<int> positionen;
    // The bar is read back through its signal because the steps in between are gone once the call
    // returns. valueChanged fires only when the value really changes, so repeated equal positions
    // count once.
    QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&](int v) { positionen << v; });

    const QString ziel = dir.file(QStringLiteral("g.bin"));
    ASSERT_TRUE(
        oInetSS()._GetInetFile(srv.url(QStringLiteral("/gross")), ziel, true, 0, &label, &bar, 0));
    EXPECT_EQ(lies(ziel), a.body);
    EXPECT_EQ(label.text(), QStringLiteral("25000 von 25000 Byte"));
    EXPECT_EQ(bar.maximum(), 25000);
    EXPECT_EQ(bar.value(), bar.maximum());
    // Past the expected 10000 bytes the size follows the total: the position shows 0.
    ASSERT_GE(positionen.size(), 3);
    // The last entry is the final jump to 25000, so the one before it is the position shown while
    // data was still coming in.
    EXPECT_EQ(positionen[positionen.size() - 2], 0);
}

TEST(InetGetFile, AnnouncedLengthSetsTheBarMaximum)
{
    TestServer srv;
    Antwort a;
    a.body = QByteArray(3000, 'y');
    srv.setze("/f", a);
    qdtest::ScratchDataFolder dir;
    QProgressBar bar;
    int ersteMax = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&](int v) {
        // Keeps the maximum at the first position above 0. Reading it only at the end would not
        // show that 3000 was already set from the announced length while loading.
        if (v > 0 && !ersteMax)
            ersteMax = bar.maximum();
    });
    EXPECT_TRUE(oInetSS()._GetInetFile(srv.url(QStringLiteral("/f")),
                                       dir.file(QStringLiteral("f.bin")), false, 0, nullptr, &bar,
                                       50));
    EXPECT_EQ(ersteMax, 3000);
    ASSERT_EQ(srv.anfragen.size(), 1);
    EXPECT_EQ(srv.anfragen[0].methode, "GET");
}

TEST(InetGetFile, ErrorPageAndTruncatedBodyAreFailuresAndLeaveNoFile)
{
    TestServer srv;
    Antwort kurz;
    kurz.body = QByteArray(500, 'k');
    // Announces 1000 bytes but holds only 500, so the transfer ends early although the status
    // itself is no error.
    kurz.angekuendigt = 1000;
    srv.setze("/kurz", kurz);
    qdtest::ScratchDataFolder dir;

    struct Fall
    {
        const char *pfad;
        bool alteDatei;
    } faelle[] = {{"/fehlt", false}, {"/kurz", false}, {"/fehlt", true}, {"/kurz", true}};
    for (const Fall &f : faelle) {
        const QString ziel = dir.file(QStringLiteral("z.bin"));
        // The rows share one target name, so a file left by the row before would spoil the rows
        // that start without one.
        QFile::remove(ziel);
        if (f.alteDatei)
            dir.writeFile(QStringLiteral("z.bin"), "alt");
        QProgressBar bar;
        EXPECT_FALSE(oInetSS()._GetInetFile(srv.url(QString::fromLatin1(f.pfad)), ziel, true, 0,
                                            nullptr, &bar, 0))
            << f.pfad;
        // An earlier file stays as it was; no partial or error page takes its place.
        EXPECT_EQ(QFile::exists(ziel), f.alteDatei) << f.pfad;
        if (f.alteDatei) {
            EXPECT_EQ(lies(ziel), QByteArray("alt")) << f.pfad;
        }
    }
}

TEST(InetGetMem, AppendsOnSuccessOnly)
{
    TestServer srv;
    srv.setze("/m", Antwort{200, "OK", "neu"});
    // The text already there shows that the download is added behind it: "alt-" and "neu" give
    // "alt-neu". The failing call after it must leave those seven bytes alone.
    QByteArray mem = "alt-";
    EXPECT_TRUE(
        oInetSS().GetInetMem(srv.url(QStringLiteral("/m")), mem, true, 0, nullptr, nullptr, 0));
    EXPECT_EQ(mem, QByteArray("alt-neu"));
    EXPECT_FALSE(
        oInetSS().GetInetMem(srv.url(QStringLiteral("/x")), mem, true, 0, nullptr, nullptr, 0));
    EXPECT_EQ(mem, QByteArray("alt-neu"));
}

TEST(InetGetMem, RefusesOtherSchemes)
{
    QByteArray mem;
    // The last entry has no scheme at all. The data address carries its own content, so "abc"
    // would turn up in mem if it were let through.
    for (const char *u : {"file:///etc/hostname", "ftp://127.0.0.1/x", "data:,abc", "kein"})
        EXPECT_FALSE(
            oInetSS().GetInetMem(QString::fromLatin1(u), mem, true, 0, nullptr, nullptr, 0))
            << u;
    EXPECT_TRUE(mem.isEmpty());
}

TEST(InetPost, PostSendsTheHeaderBlockAndTheData)
{
    TestServer srv;
    Antwort a{200, "OK", "Grüße"};
    a.kopf << qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8"));
    srv.setze("/cgi/suche", a);
    // Longer than the answer on purpose: unlike GetInetMem, InetPost replaces the content, and a
    // leftover tail would show here.
    QByteArray mem = "vorher, länger als die Antwort";
    const QString antwort = oInetSS().InetPost(srv.url(QStringLiteral("/cgi/suche?x=1")), QString(),
                                               "call=DL1ABC&z=2", mem, 0);
    EXPECT_EQ(antwort, QStringLiteral("Grüße"));
    EXPECT_EQ(mem, QByteArray("Grüße"));
    // Stops the test before the index below if no request arrived.
    ASSERT_EQ(srv.anfragen.size(), 1);
    const auto &q = srv.anfragen[0];
    EXPECT_EQ(q.methode, "POST");
    // The query stays in the address and is sent along with the post data, though the answer was
    // stored under the bare path.
    EXPECT_EQ(q.pfad, "/cgi/suche?x=1");
    EXPECT_EQ(q.kopf.value("user-agent"), "OVADEX");
    EXPECT_EQ(q.kopf.value("content-type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(q.body, "call=DL1ABC&z=2");
}

// Empty data turns the call into a GET, and a file name sends the answer to the file instead of
// mem. The file keeps the raw byte E4, while the returned text has it decoded to "ä". The form
// content type goes out even though there is no body.
TEST(InetPost, EmptyDataSendsGetIntoTheLocalFile)
{
    TestServer srv;
    srv.setze("/seite", Antwort{200, "OK", "abc\xe4"});
    qdtest::ScratchDataFolder dir;
    const QString ziel = dir.file(QStringLiteral("antwort.htm"));
    QByteArray mem = "bleibt";
    const QString antwort =
        oInetSS().InetPost(srv.url(QStringLiteral("/seite")), ziel, QByteArray(), mem, 0);
    // Without a named charset the answer reads in Windows-1252.
    EXPECT_EQ(antwort, QStringLiteral("abcä"));
    EXPECT_EQ(lies(ziel), QByteArray("abc\xe4"));
    EXPECT_EQ(mem, QByteArray("bleibt"));
    ASSERT_EQ(srv.anfragen.size(), 1);
    EXPECT_EQ(srv.anfragen[0].methode, "GET");
    EXPECT_TRUE(srv.anfragen[0].body.isEmpty());
    EXPECT_EQ(srv.anfragen[0].kopf.value("content-type"),
              "application/x-www-form-urlencoded; charset=utf-8");
}

TEST(InetPost, FailuresGiveAnEmptyText)
{
    TestServer srv;
    Antwort still;
    // The server takes the request but gives no answer, so only the timeout can end the call.
    still.schweigen = true;
    srv.setze("/still", still);
    QByteArray mem;
    // No "/" after the server part: no server.
    EXPECT_TRUE(
        oInetSS().InetPost(QStringLiteral("http://127.0.0.1"), QString(), "a=1", mem, 0).isEmpty());
    EXPECT_TRUE(
        oInetSS().InetPost(srv.url(QStringLiteral("/nix")), QString(), "a=1", mem, 0).isEmpty());
    // A password field never goes over plain http.
    EXPECT_TRUE(
        oInetSS()
            .InetPost(srv.url(QStringLiteral("/nix")), QString(), "user=a&password=b", mem, 0)
            .isEmpty());
    // The one request is the a=1 call above; the call with the password field must fail before
    // anything is sent, or the count would be 2.
    EXPECT_EQ(srv.anzahl("/nix"), 1);
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_TRUE(oInetSS()
                    .InetPost(srv.url(QStringLiteral("/still")), QString(), "a=1", mem, 300)
                    .isEmpty());
    // The limit leaves slow machines plenty of room over the 300 ms, yet stays below the 10000 ms
    // that PostTimeout uses when no timeout is given, so an ignored argument would be noticed.
    EXPECT_LT(uhr.elapsed(), 5000);
    // The same mem went through all four failed calls, so none of them may have written to it.
    EXPECT_TRUE(mem.isEmpty());
}

} // namespace inetss_test
