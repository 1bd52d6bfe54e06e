#include "web/WebIntern.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace qdweb {

bool istGeheimesFeld(const QString &name)
{
    static const char *const marken[] = {"pass", "pwd", "kennwort", "token", "secret"};
    const QString n = name.toLower();
    for (const char *m : marken)
        if (n.contains(QLatin1String(m)))
            return true;
    return false;
}

QString spurAdresse(const QString &adresse)
{
    QUrl u(adresse, QUrl::TolerantMode);
    if (!u.isValid() || u.host().isEmpty())
        return adresse;
    u.setUserInfo(QString());
    if (u.hasQuery()) {
        QUrlQuery q(u);
        auto items = q.queryItems(QUrl::FullyEncoded);
        bool geaendert = false;
        for (auto &item : items)
            if (istGeheimesFeld(item.first)) {
                item.second = QStringLiteral("***");
                geaendert = true;
            }
        if (geaendert) {
            q.setQueryItems(items);
            u.setQuery(q);
        }
    }
    return u.toString();
}

QByteArray formKodiert(const QStringList &zeilen)
{
    QByteArray r;
    for (const QString &z : zeilen) {
        const qsizetype gleich = z.indexOf(QLatin1Char('='));
        const QString name = gleich < 0 ? z : z.left(gleich);
        const QString wert = gleich < 0 ? QString() : z.mid(gleich + 1);
        if (!r.isEmpty())
            r += '&';
        r += QUrl::toPercentEncoding(name).replace("%20", "+");
        r += '=';
        r += QUrl::toPercentEncoding(wert).replace("%20", "+");
    }
    return r;
}

bool zugangsdatenUeberHttp(const QUrl &url, const QStringList &formFelder)
{
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0)
        return false;
    if (!url.userInfo().isEmpty())
        return true;
    const QUrlQuery q(url);
    for (const auto &item : q.queryItems())
        if (istGeheimesFeld(item.first))
            return true;
    for (const QString &f : formFelder)
        if (istGeheimesFeld(f.section(QLatin1Char('='), 0, 0)))
            return true;
    return false;
}

QString agentName()
{
    const QString n = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return n.isEmpty() ? QStringLiteral("Qardisto") : n;
}

void TransferLoescher::operator()(Transfer *t) const
{
    if (!t)
        return;
    // Its owner is gone: a running transfer ends without telling anyone but a waiting loop.
    t->m_stumm = true;
    t->abbrechen();
    t->deleteLater();
}

Transfer::Transfer(QNetworkAccessManager &nam, QObject *parent) : QObject(parent), m_nam(nam) {}

Transfer::~Transfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool Transfer::start(QNetworkRequest req, const QByteArray &verb, const QByteArray &body,
                     QIODevice *sink, int32_t timeoutMs)
{
    if (m_reply || !sink)
        return false;
    const QUrl url = req.url();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (zugangsdatenUeberHttp(url, {}))
        return false;

    m_sink = sink;
    m_ok = m_abgebrochen = m_gemeldet = false;
    m_status = 0;
    m_gelesen = m_gesamt = 0;
    m_fehler.clear();
    m_contentType.clear();

    if (timeoutMs > 0)
        req.setTransferTimeout(timeoutMs);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed, never from https down to http; certificates are always checked.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::NoLessSafeRedirectPolicy);

    if (verb == "GET")
        m_reply = m_nam.get(req);
    else if (verb == "POST")
        m_reply = m_nam.post(req, body);
    else
        m_reply = m_nam.sendCustomRequest(req, verb, body);
    if (!m_reply)
        return false;

    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (!m_reply)
            return;
        const QVariant l = m_reply->header(QNetworkRequest::ContentLengthHeader);
        m_gesamt = l.isValid() ? l.toLongLong() : 0;
        if (m_gesamt > 0 && laengeBekannt)
            laengeBekannt(m_gesamt);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &Transfer::lies);
    connect(m_reply, &QNetworkReply::finished, this, &Transfer::beende);
    return true;
}

void Transfer::lies()
{
    const int32_t block = blockGroesse > 0 ? blockGroesse : 16384;
    while (m_reply && !m_abgebrochen && m_reply->bytesAvailable() > 0) {
        const QByteArray daten = m_reply->read(block);
        if (daten.isEmpty())
            break;
        if (m_sink->write(daten) != daten.size()) {
            m_fehler = QStringLiteral("Die Daten können nicht gespeichert werden: %1")
                           .arg(m_sink->errorString());
            abbrechen();
            return;
        }
        m_gelesen += daten.size();
        if (jeBlock)
            jeBlock(daten.size());
        if (!m_reply)
            return;
        if (!m_stumm)
            emit fortschritt(m_gelesen, m_gesamt);
    }
}

void Transfer::abbrechen()
{
    if (!m_reply || m_abgebrochen)
        return;
    m_abgebrochen = true;
    if (m_fehler.isEmpty())
        m_fehler = QStringLiteral("Übertragung abgebrochen");
    m_reply->abort();
}

void Transfer::beende()
{
    if (m_gemeldet || !m_reply)
        return;
    QNetworkReply *reply = m_reply;
    if (!m_abgebrochen)
        lies();
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray kodierung = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const bool laengeGilt = kodierung.isEmpty() || kodierung == "identity";

    if (m_abgebrochen) {
        // the text was set when breaking off
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        m_fehler = QStringLiteral("Zeitüberschreitung: der Server antwortet nicht");
    } else if (m_status >= 200 && m_status <= 299 && laengeGilt && m_gesamt > 0 &&
               m_gelesen != m_gesamt) {
        m_fehler = QStringLiteral("Übertragung unvollständig: %1 von %2 Byte")
                       .arg(m_gelesen)
                       .arg(m_gesamt);
    } else if (m_status != 0 && (m_status < 200 || m_status > 299)) {
        m_fehler = QStringLiteral("Der Server antwortet mit dem Status %1").arg(m_status);
        const QString grund =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        if (!grund.isEmpty())
            m_fehler += QStringLiteral(" (%1)").arg(grund);
    } else if (reply->error() != QNetworkReply::NoError) {
        m_fehler = QStringLiteral("Netzwerkfehler: %1").arg(reply->errorString());
    } else if (m_status == 0) {
        m_fehler = QStringLiteral("Keine gültige HTTP-Antwort");
    } else {
        m_ok = true;
    }

    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    m_sink = nullptr;
    m_gemeldet = true;
    QPointer<Transfer> selbst(this);
    if (!m_stumm)
        emit fertig(m_ok);
    if (selbst)
        emit beendet();
}

void Transfer::warte()
{
    if (!m_reply)
        return;
    QEventLoop schleife;
    connect(this, &Transfer::beendet, &schleife, &QEventLoop::quit);
    if (m_reply)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace qdweb
