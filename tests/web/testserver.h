/*
 * Bytes are gathered per socket until a request is whole; the request is then recorded, its path
 * is looked up in the route table, and the answer goes out at once or in timed pieces. Everything
 * runs on Qt signals, so the thread that owns the server has to keep its event loop turning while
 * a client waits. Routes are found by the path without its query, while the recorded request keeps
 * the query. The look-up happens when the request is complete, so a route must be set before that
 * moment.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the web tests: fixed answers per path, every
// request recorded. Each connection serves one request and is closed after the answer.
#include "warten.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace qdwebtest {

struct Antwort
{
    Antwort() = default;
    Antwort(int s, const QByteArray &g, const QByteArray &b) : status(s), grund(g), body(b) {}

    int status = 200;
    QByteArray grund = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> kopf;
    bool ohneLaenge = false;  // no Content-Length: the body ends with the connection
    qint64 angekuendigt = -1; // announced length when it differs from the body
    bool schweigen = false;   // never answers
    int stueck = 0;           // body in pieces of this size ...
    int pauseMs = 0;          // ... with this pause between them
};

struct Anfrage
{
    QByteArray methode;
    QByteArray pfad;                   // with its query
    QMap<QByteArray, QByteArray> kopf; // names lower-cased
    QByteArray body;
    QByteArray roh; // request line and header block as received
};

class TestServer
{
public:
    TestServer()
    {
        // Port 0 lets the system pick a free port, which url() then reads back; a fixed port could
        // already be taken.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket *s = server_.nextPendingConnection()) {
                s->setParent(&server_);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { lies(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    bool laeuft() const { return server_.isListening(); }
    QString url(const QString &pfad) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(pfad);
    }
    // Setting a path again replaces its former answer.
    void setze(const QByteArray &pfad, const Antwort &a) { routen_[pfad] = a; }
    int anzahl(const QByteArray &pfad) const
    {
        int n = 0;
        for (const Anfrage &a : anfragen)
            if (a.pfad.split('?').first() == pfad)
                ++n;
        return n;
    }

    QList<Anfrage> anfragen;

private:
    void lies(QTcpSocket *s)
    {
        // This reference points into the hash: the body must be copied out before the entry is
        // removed below.
        QByteArray &puffer = puffer_[s];
        puffer += s->readAll();
        const qsizetype ende = puffer.indexOf("\r\n\r\n");
        // A header block may arrive in several pieces; the buffer stays and the next readyRead
        // goes on from there.
        if (ende < 0)
            return;
        Anfrage a;
        a.roh = puffer.left(ende + 4);
        const QList<QByteArray> zeilen = puffer.left(ende).split('\n');
        const QList<QByteArray> erste = zeilen.first().trimmed().split(' ');
        a.methode = erste.value(0);
        a.pfad = erste.value(1);
        for (qsizetype i = 1; i < zeilen.size(); ++i) {
            const qsizetype p = zeilen[i].indexOf(':');
            // Only the first colon splits, so a value may hold colons itself.
            if (p > 0)
                a.kopf[zeilen[i].left(p).trimmed().toLower()] = zeilen[i].mid(p + 1).trimmed();
        }
        const qsizetype laenge = a.kopf.value("content-length", "0").toLongLong();
        // The 4 bytes are the blank line: with ende 100 and a length of 10, the request is whole
        // at 114 bytes.
        if (puffer.size() - (ende + 4) < laenge)
            return;
        a.body = puffer.mid(ende + 4, laenge);
        puffer_.remove(s);
        anfragen << a;
        antworte(s,
                 routen_.value(a.pfad.split('?').first(), Antwort{404, "Not Found", "nicht da"}));
    }

    void antworte(QTcpSocket *s, const Antwort &a)
    {
        if (a.schweigen)
            return;
        QByteArray kopf = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.grund + "\r\n";
        // An announced length of 0 counts as set; -1 falls back to the real size.
        if (!a.ohneLaenge)
            kopf += "Content-Length: " +
                    QByteArray::number(a.angekuendigt >= 0 ? a.angekuendigt : a.body.size()) +
                    "\r\n";
        for (const auto &k : a.kopf)
            kopf += k.first + ": " + k.second + "\r\n";
        kopf += "Connection: close\r\n\r\n";
        s->write(kopf);
        if (a.stueck <= 0) {
            s->write(a.body);
            s->disconnectFromHost();
            return;
        }
        // As a child of the socket the timer dies with it when the client hangs up early.
        auto *t = new QTimer(s);
        auto pos = std::make_shared<qsizetype>(0);
        QObject::connect(t, &QTimer::timeout, s, [s, t, a, pos] {
            s->write(a.body.mid(*pos, a.stueck));
            *pos += a.stueck;
            // A body of 150 bytes in pieces of 64 goes out as 64, 64 and 22; the position is then
            // 192 and the connection closes.
            if (*pos >= a.body.size()) {
                t->stop();
                s->disconnectFromHost();
            }
        });
        t->start(a.pauseMs);
    }

    QTcpServer server_;
    QMap<QByteArray, Antwort> routen_;
    QHash<QTcpSocket *, QByteArray> puffer_;
};

} // namespace qdwebtest
