#pragma once
// What the program knows of the network without linking Qt Network: an HTTP client, the
// answer of one request, and the module that provides them. The module (Qt Network and the
// libraries it brings) is loaded on the first network use, so a start that never goes online
// does not map it.
#include "base/Seam.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtContainerFwd>

#include <cstdint>
#include <utility>

namespace qdnetz {

// One HTTP request. Certificates are always checked, redirects are followed but never from
// https down to http, and nothing is answered from a cache.
struct Anfrage
{
    QUrl url;
    QByteArray verb = "GET";
    QByteArray body;
    // Header lines as sent (name, value).
    QList<std::pair<QByteArray, QByteArray>> kopf;
    // The whole transfer's time limit; 0 or less: none.
    int32_t timeoutMs = 0;
};

enum class FehlerArt : uint8_t {
    Keiner,
    // Broken off (abbrechen) or the time limit ran out.
    Abgebrochen,
    // No HTTP answer: name, connection, TLS or proxy failure.
    Verbindung,
    // An HTTP answer arrived whose status or content is a failure.
    Http,
    // The network module is not there; fehlerText says why.
    OhneModul,
};

// The answer of one request while it arrives. kopfDa, datenDa and fertig come on the thread
// of its client; fertig comes exactly once, also after abbrechen (then within that call).
class Antwort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 verfuegbar() const = 0;
    // At most hoechstens bytes of what has arrived; all of it when hoechstens < 0.
    virtual QByteArray lies(qint64 hoechstens) = 0;
    virtual bool istFertig() const = 0;
    // Status code and reason phrase; 0 and empty before the header has arrived.
    virtual int statusCode() const = 0;
    virtual QString statusText() const = 0;
    // The announced Content-Length; 0 when none.
    virtual qint64 laenge() const = 0;
    virtual QByteArray inhaltsTyp() const = 0;
    virtual QByteArray kopfZeile(const QByteArray &name) const = 0;
    virtual FehlerArt fehlerArt() const = 0;
    virtual QString fehlerText() const = 0;
    virtual void abbrechen() = 0;

signals:
    void kopfDa();
    void datenDa();
    void fertig();
};

// A client keeps its connections for the requests sent through it.
class Client : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The answer belongs to the caller (deleteLater while it may be signalling); nullptr
    // when the request cannot be sent.
    virtual Antwort *sende(const Anfrage &a) = 0;
};

// What the module provides.
class Dienst
{
public:
    virtual ~Dienst() = default;
    // A client whose Qt parent is parent (nullptr: the caller owns it).
    virtual Client *neuerClient(QObject *parent) = 0;
    // True when the system reports a connection (or an active interface other than loopback).
    virtual bool istOnline() = 0;
};

} // namespace qdnetz

// The network functions; nullptr without them.
using TNetzDienst = qdbase::Seam<qdnetz::Dienst *()>;

// The program's network functions. The first call loads the network module and takes its
// functions; when that fails every call answers nullptr and NetzLadeFehler says why. Tests
// replace it for a scope.
TNetzDienst &NetzDienst();
// The German reason why the module could not be loaded; empty while there is none.
QString NetzLadeFehler();

// The module's one entry function, named NetzEinstiegName: installs its functions in dienst.
using TNetzEinstieg = void (*)(TNetzDienst &dienst);
inline constexpr char NetzEinstiegName[] = "qdNetzEinrichten";
inline constexpr char NetzModulDatei[] = "libqdnetz.so";

// Loads the module from the first of ordner that holds it and lets it install its functions
// in dienst; false with the reason (German) in fehler.
bool NetzModulLaden(const QStringList &ordner, TNetzDienst &dienst, QString &fehler);
