// The network module loaded as the program loads it: through NetzModulLaden, without linking
// the module or Qt Network into this test program.
#include "web/Async.h"
#include "web/InetSS.h"
#include "web/Netz.h"
#include "web/WebIntern.h"
#include "web/WebSS.h"
#include "web/dbWebbase.h"

#include "web/modulladen.h"
#include "web/warten.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

namespace qdwebnetzladentest {

bool netzGemappt()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().contains("libQt6Network");
}

// A one-answer HTTP server on 127.0.0.1 in a thread of its own (plain sockets: this program
// must not link Qt Network). Every connection gets the same answer and is closed.
class EinfacherServer
{
public:
    explicit EinfacherServer(QByteArray antwort) : m_antwort(std::move(antwort))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr *>(&a), n) != 0 ||
            ::listen(m_fd, 4) != 0 ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { dienen(); });
    }
    ~EinfacherServer()
    {
        m_ende = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    QString url(const char *pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(QLatin1String(pfad));
    }
    int port() const { return m_port; }
    int anzahl() const { return m_anzahl; }

private:
    void dienen()
    {
        while (!m_ende) {
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                continue;
            QByteArray anfrage;
            char puffer[4096];
            while (!anfrage.contains("\r\n\r\n")) {
                const ssize_t r = ::recv(c, puffer, sizeof puffer, 0);
                if (r <= 0)
                    break;
                anfrage.append(puffer, r);
            }
            ::send(c, m_antwort.constData(), size_t(m_antwort.size()), MSG_NOSIGNAL);
            ::shutdown(c, SHUT_WR);
            ::close(c);
            ++m_anzahl;
        }
    }

    QByteArray m_antwort;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_ende{false};
    std::atomic<int> m_anzahl{0};
    std::thread m_thread;
};

const QByteArray hallo = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                         "Content-Length: 5\r\nConnection: close\r\n\r\nhallo";

TEST(NetzModul, LoadsFromTheBuildFolderAndTransfers)
{
    EXPECT_FALSE(netzGemappt()) << "Qt Network is mapped before the module is loaded";
    TNetzDienst dienst;
    QString fehler;
    // The first folder lacks the module: the search goes on to the next one.
    const QStringList ordner = {QStringLiteral("/gibt/es/nicht"),
                                QStringLiteral(QD_NETZ_MODUL_ORDNER)};
    ASSERT_TRUE(NetzModulLaden(ordner, dienst, fehler)) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(netzGemappt());
    ASSERT_NE(dienst(), nullptr);

    EinfacherServer srv(hallo);
    ASSERT_GT(srv.port(), 0);
    // A transfer through the module's client, with the program's own transfer logic.
    const std::unique_ptr<qdnetz::Client> client(dienst()->neuerClient(nullptr));
    ASSERT_TRUE(client);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    qdweb::Transfer t(*client);
    qdnetz::Anfrage a;
    a.url = QUrl(srv.url("/a"));
    a.timeoutMs = 5000;
    ASSERT_TRUE(t.start(a, &puffer));
    t.warte();
    EXPECT_TRUE(t.ok()) << t.fehler().toStdString();
    EXPECT_EQ(t.statusCode(), 200);
    EXPECT_EQ(t.gesamt(), 5);
    EXPECT_EQ(daten, QByteArray("hallo"));
    EXPECT_EQ(t.contentType(), QByteArray("text/plain; charset=utf-8"));

    // The program's functions on top of the loaded module.
    auto ersatz = NetzDienst().scoped([&dienst] { return dienst(); });
    QByteArray mem = "alt:";
    EXPECT_TRUE(oInetSS().GetInetMem(srv.url("/b"), mem, true, 5000, nullptr, nullptr, 0));
    EXPECT_EQ(mem, QByteArray("alt:hallo"));
    EXPECT_EQ(srv.anzahl(), 2);

    // A second load finds the module already loaded and installs again.
    TNetzDienst zweiter;
    ASSERT_TRUE(NetzModulLaden(ordner, zweiter, fehler)) << fehler.toStdString();
    EXPECT_EQ(zweiter(), dienst());
}

TEST(NetzModul, FailuresNameTheCause)
{
    qdtest::pruefeLadefehler<TNetzDienst>(NetzModulDatei, [](const QStringList &o, TNetzDienst &f, QString &e) {
        return NetzModulLaden(o, f, e);
    });
}

TEST(NetzDienst, MissingModuleFailsEveryRequestWithTheReason)
{
    // Beside this test program there is no module, nor in ../lib/qardisto.
    EXPECT_EQ(NetzDienst()(), nullptr);
    EXPECT_TRUE(NetzLadeFehler().startsWith(QStringLiteral("libqdnetz.so fehlt")))
        << NetzLadeFehler().toStdString();
    const QString grund =
        QStringLiteral("Die Netzwerkfunktionen konnten nicht geladen werden: libqdnetz.so fehlt");

    // An asynchronous request completes once as a failure, with the reason as its text.
    EinfacherServer srv(hallo);
    const std::unique_ptr<qdnetz::Client> client = qdweb::neuerClient();
    ASSERT_TRUE(client);
    for (const bool asynchron : {true, false}) {
        SCOPED_TRACE(asynchron ? "async" : "sync");
        TAsync job(nullptr, client.get(), true, false);
        job.asynchron = asynchron;
        int enden = 0;
        ASSERT_TRUE(job.Get(
            srv.url("/a"), {}, [&] { ++enden; }, 5000));
        ASSERT_TRUE(qdwebtest::warteBis([&] { return enden > 0; }));
        qdwebtest::warteBis([] { return false; }, 50);
        EXPECT_EQ(enden, 1);
        EXPECT_TRUE(job.async_Fehler);
        EXPECT_TRUE(job.async_Fehlers.startsWith(grund)) << job.async_Fehlers.toStdString();
        EXPECT_TRUE(job.async_frei);
    }

    // The web service's download says the same and leaves the target file alone.
    QTemporaryDir dir;
    const QString ziel = QDir(dir.path()).filePath(QStringLiteral("d.txt"));
    {
        QFile alt(ziel);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("vorher");
    }
    TWebSS web;
    int enden = 0;
    ASSERT_TRUE(web.Async_DownloadFile(
        srv.url("/d"), ziel, {}, [&] { ++enden; }, 5000));
    ASSERT_TRUE(qdwebtest::warteBis([&] { return enden > 0; }));
    EXPECT_TRUE(web.FAsync_Fehler);
    EXPECT_TRUE(web.FAsync_Fehlers.startsWith(grund)) << web.FAsync_Fehlers.toStdString();
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("vorher"));

    // The synchronous calls answer false; nothing reached the server.
    QByteArray mem;
    EXPECT_FALSE(oInetSS().GetInetMem(srv.url("/b"), mem, true, 5000, nullptr, nullptr, 0));
    EXPECT_TRUE(mem.isEmpty());
    TdbWebbase base;
    EXPECT_FALSE(base.HTTPClientGet(srv.url("/c"), mem, 5000));
    EXPECT_TRUE(mem.isEmpty());
    EXPECT_FALSE(web.IsOnline());
    EXPECT_EQ(srv.anzahl(), 0);
}

} // namespace qdwebnetzladentest
