/*
 * Carries out the program's network requests with Qt Network. The installed factory hands out one
 * TQtDienst, which creates clients and tells whether the machine is online. A client turns each
 * Anfrage into a QNetworkRequest and wraps the reply in a TQtAntwort, which passes the reply's
 * signals on and translates its state and errors. Requests run asynchronously, so results arrive
 * through those signals.
 */
#include "web/netz/NetzModul.h"

#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// One request's answer over a QNetworkReply, which it owns.
class TQtAntwort : public qdnetz::Antwort
{
public:
    explicit TQtAntwort(QNetworkReply *reply) : m_reply(reply)
    {
        // Taking over as parent ties the reply's life to this answer: deleting the answer frees
        // the reply too.
        m_reply->setParent(this);
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Antwort::kopfDa);
        connect(m_reply, &QNetworkReply::readyRead, this, &Antwort::datenDa);
        connect(m_reply, &QNetworkReply::finished, this, &Antwort::fertig);
    }
    ~TQtAntwort() override
    {
        // Disconnecting comes first because abort() emits finished at once, which would otherwise
        // be passed on by an object already being destroyed.
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
    }

    qint64 verfuegbar() const override { return m_reply->bytesAvailable(); }
    QByteArray lies(qint64 hoechstens) override
    {
        // A negative limit means everything that has arrived so far, not the whole body to come.
        return hoechstens < 0 ? m_reply->readAll() : m_reply->read(hoechstens);
    }
    bool istFertig() const override { return m_reply->isFinished(); }
    int statusCode() const override
    {
        // Before a status has arrived the attribute is invalid and toInt() gives 0.
        return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }
    QString statusText() const override
    {
        return m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    }
    qint64 laenge() const override
    {
        const QVariant l = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // 0 stands for an unknown length as well as for an empty body, so it can't serve as proof
        // that nothing follows.
        return l.isValid() ? l.toLongLong() : 0;
    }
    QByteArray inhaltsTyp() const override
    {
        return m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    }
    QByteArray kopfZeile(const QByteArray &name) const override { return m_reply->rawHeader(name); }
    qdnetz::FehlerArt fehlerArt() const override
    {
        const QNetworkReply::NetworkError e = m_reply->error();
        if (e == QNetworkReply::NoError)
            return qdnetz::FehlerArt::Keiner;
        // Must be tested before the range check below: Qt's cancel code lies in the connection
        // range and would come out as Verbindung.
        if (e == QNetworkReply::OperationCanceledError)
            return qdnetz::FehlerArt::Abgebrochen;
        // Content, protocol and server errors come with an answer of the server.
        return e > QNetworkReply::UnknownProxyError ? qdnetz::FehlerArt::Http
                                                    : qdnetz::FehlerArt::Verbindung;
    }
    QString fehlerText() const override { return m_reply->errorString(); }
    void abbrechen() override { m_reply->abort(); }

private:
    QNetworkReply *m_reply;
};

class TQtClient : public qdnetz::Client
{
public:
    explicit TQtClient(QObject *parent) : Client(parent), m_nam(new QNetworkAccessManager(this)) {}

    qdnetz::Antwort *sende(const qdnetz::Anfrage &a) override
    {
        QNetworkRequest req(a.url);
        for (const auto &[name, wert] : a.kopf)
            req.setRawHeader(name, wert);
        // Without a positive value no limit is set here. Qt's limit applies to a stalled transfer,
        // so a slow download that keeps moving may take longer than timeoutMs.
        if (a.timeoutMs > 0)
            req.setTransferTimeout(a.timeoutMs);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
        // Redirects are followed, never from https down to http; certificates are always
        // checked (Qt's default, never relaxed here).
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = nullptr;
        // Verbs are compared exactly, in capitals. GET drops a.body; verbs other than GET and POST
        // go out as custom requests with the body.
        if (a.verb == "GET")
            reply = m_nam->get(req);
        else if (a.verb == "POST")
            reply = m_nam->post(req, a.body);
        else
            reply = m_nam->sendCustomRequest(req, a.verb, a.body);
        // The answer gets no parent here, so its lifetime is up to the caller.
        return reply ? new TQtAntwort(reply) : nullptr;
    }

private:
    QNetworkAccessManager *m_nam;
};

class TQtDienst : public qdnetz::Dienst
{
public:
    qdnetz::Client *neuerClient(QObject *parent) override { return new TQtClient(parent); }

    bool istOnline() override
    {
        // instance() is null until a backend is loaded, hence the order of these tests. Where
        // reachability is supported, only Online counts; a merely local network is reported as
        // offline.
        if (QNetworkInformation::loadDefaultBackend() && QNetworkInformation::instance() &&
            QNetworkInformation::instance()->supports(QNetworkInformation::Feature::Reachability))
            return QNetworkInformation::instance()->reachability() ==
                   QNetworkInformation::Reachability::Online;
        // Without reachability information, one interface that is up, running and not loopback is
        // enough. That shows a connected network, not that the internet can be reached.
        const auto schnittstellen = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &n : schnittstellen) {
            const auto f = n.flags();
            if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) &&
                !f.testFlag(QNetworkInterface::IsLoopBack))
                return true;
        }
        return false;
    }
};

} // namespace

void qdNetzEinrichten(TNetzDienst &dienst)
{
    // The service is created on the first call, and later calls return the same object. It is a
    // static, so callers must not delete it.
    dienst.set([]() -> qdnetz::Dienst * {
        static TQtDienst d;
        return &d;
    });
}

void NetzEinrichten()
{
    qdNetzEinrichten(NetzDienst());
}
