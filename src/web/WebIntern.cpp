/*
 * Runs single HTTP transfers into a sink, loads program modules and prepares addresses and form
 * bodies. A Transfer goes from start through lies, called for each arrival of data, to beende,
 * which picks the result, releases the reply and only then signals. Breaking off only marks the
 * transfer and stops the reply; the end is still reported by beende. m_reply is the running mark:
 * it is set by start, cleared by beende, and may vanish inside a callback, so it is tested again
 * after those.
 */
#include "web/WebIntern.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIODevice>
#include <QLibrary>
#include <QUrlQuery>

#include <vector>

namespace qdweb {

// Matches a part of the name in any case: "userPassword" is lowered and hit by "pass".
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
    // Text without a host is no full address and is returned unchanged.
    if (!u.isValid() || u.host().isEmpty())
        return adresse;
    u.setUserInfo(QString());
    if (u.hasQuery()) {
        QUrlQuery q(u);
        // The query is rebuilt only when a value was masked: user=a&pwd=b becomes user=a&pwd=***,
        // while a query without such a field keeps its form.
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
        // Only the first "=" separates, so "a=b=c" gives the name a and the value "b=c", sent as
        // a=b%3Dc. A line without "=" is sent with an empty value.
        const qsizetype gleich = z.indexOf(QLatin1Char('='));
        const QString name = gleich < 0 ? z : z.left(gleich);
        const QString wert = gleich < 0 ? QString() : z.mid(gleich + 1);
        if (!r.isEmpty())
            r += '&';
        // A literal plus is already %2B at this point, so the "+" put in for a blank stays
        // unambiguous.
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
    // Only the part before the first "=" is tested, so a value that contains such a word does not
    // count.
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

QStringList modulOrdner()
{
    const QString bin = QCoreApplication::applicationDirPath();
    // The order matters, as ladeModul takes the first hit. cleanPath resolves the "..": /usr/bin
    // leads to /usr/lib/qardisto.
    return {bin, QDir::cleanPath(bin + QStringLiteral("/../lib/qardisto"))};
}

// fehler is written only on failure and is not cleared on success, so the returned pointer
// decides. pfad stays set when the file was found but could not be loaded.
QFunctionPointer ladeModul(const QStringList &ordner, const char *datei, const char *einstieg,
                           const std::function<void()> &vorLaden, QString &pfad, QString &fehler)
{
    const QString name = QString::fromLatin1(datei);
    pfad.clear();
    for (const QString &o : ordner) {
        const QFileInfo fi(QDir(o).filePath(name));
        if (fi.isFile()) {
            pfad = fi.absoluteFilePath();
            break;
        }
    }
    if (pfad.isEmpty()) {
        fehler = QStringLiteral("%1 fehlt (gesucht in: %2).")
                     .arg(name, ordner.join(QStringLiteral(", ")));
        return nullptr;
    }
    if (vorLaden)
        vorLaden();
    // Kept loaded for the rest of the run: what the module made may outlive any owner here.
    // All symbols are resolved now, so that a missing one fails here and not at its first call.
    auto lib = std::make_unique<QLibrary>(pfad);
    lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!lib->load()) {
        fehler = QStringLiteral("%1 (%2)").arg(pfad, lib->errorString());
        return nullptr;
    }
    // Never destroyed: at exit Qt's library registry may be gone before this.
    static auto *geladen = new std::vector<std::unique_ptr<QLibrary>>;
    // Stored before the function is looked up, so the module stays loaded even when einstieg is
    // missing.
    geladen->push_back(std::move(lib));
    const QFunctionPointer f = geladen->back()->resolve(einstieg);
    if (!f)
        fehler = QStringLiteral("%1 enthält die Funktion %2 nicht.")
                     .arg(pfad, QString::fromLatin1(einstieg));
    return f;
}

// Muting comes before breaking off, because the reply may end at once and fertig would then reach
// an owner that is gone. deleteLater allows the owner to let go from inside the transfer's own
// signal.
void TransferLoescher::operator()(Transfer *t) const
{
    if (!t)
        return;
    // Its owner is gone: a running transfer ends without telling anyone but a waiting loop.
    t->m_stumm = true;
    t->abbrechen();
    t->deleteLater();
}

Transfer::Transfer(qdnetz::Client &client, QObject *parent) : QObject(parent), m_client(client) {}

Transfer::~Transfer()
{
    if (m_reply) {
        // Disconnected first, so that breaking off cannot call back into an object being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abbrechen();
        m_reply->deleteLater();
    }
}

bool Transfer::start(const qdnetz::Anfrage &anfrage, QIODevice *sink)
{
    // One request at a time; after beende the same object can be started again.
    if (m_reply || !sink)
        return false;
    const QUrl &url = anfrage.url;
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    // Refused before anything is sent; the form list is empty, so this tests the address alone.
    if (zugangsdatenUeberHttp(url, {}))
        return false;

    m_sink = sink;
    m_ok = m_abgebrochen = m_gemeldet = false;
    m_status = 0;
    m_gelesen = m_gesamt = 0;
    m_fehler.clear();
    m_contentType.clear();

    m_reply = m_client.sende(anfrage);
    if (!m_reply)
        return false;

    connect(m_reply, &qdnetz::Antwort::kopfDa, this, [this] {
        if (!m_reply)
            return;
        // The length is known before the body is read, so laengeBekannt can break off an answer
        // that is too long.
        m_gesamt = m_reply->laenge();
        if (m_gesamt > 0 && laengeBekannt)
            laengeBekannt(m_gesamt);
    });
    connect(m_reply, &qdnetz::Antwort::datenDa, this, &Transfer::lies);
    connect(m_reply, &qdnetz::Antwort::fertig, this, &Transfer::beende);
    return true;
}

void Transfer::lies()
{
    const int32_t block = blockGroesse > 0 ? blockGroesse : 16384;
    while (m_reply && !m_abgebrochen && m_reply->verfuegbar() > 0) {
        const QByteArray daten = m_reply->lies(block);
        if (daten.isEmpty())
            break;
        if (m_sink->write(daten) != daten.size()) {
            // The text is set before breaking off, since abbrechen keeps a reason that is already
            // there.
            m_fehler = QStringLiteral("Die Daten können nicht gespeichert werden: %1")
                           .arg(m_sink->errorString());
            abbrechen();
            return;
        }
        m_gelesen += daten.size();
        if (jeBlock)
            jeBlock(daten.size());
        // jeBlock may have broken the transfer off, and beende may already have cleared m_reply.
        if (!m_reply)
            return;
        if (!m_stumm)
            emit fortschritt(m_gelesen, m_gesamt);
    }
}

void Transfer::abbrechen(const QString &grund)
{
    if (!m_reply || m_abgebrochen)
        return;
    // Only the first call counts; lies stops at this mark and beende reports a failure even if the
    // status was 200.
    m_abgebrochen = true;
    if (m_fehler.isEmpty())
        m_fehler = grund;
    if (m_fehler.isEmpty())
        m_fehler = QStringLiteral("Übertragung abgebrochen");
    m_reply->abbrechen();
}

void Transfer::beende()
{
    if (m_gemeldet || !m_reply)
        return;
    qdnetz::Antwort *reply = m_reply;
    // Data that arrived together with the end is still fetched, or the length test below would
    // fail.
    if (!m_abgebrochen)
        lies();
    m_status = reply->statusCode();
    m_contentType = reply->inhaltsTyp();
    // With a content encoding such as gzip the announced length counts encoded bytes, which need
    // not match the bytes read, so it is compared only without one.
    const QByteArray kodierung = reply->kopfZeile("Content-Encoding").trimmed().toLower();
    const bool laengeGilt = kodierung.isEmpty() || kodierung == "identity";

    // The first matching case names the failure, from the most specific to the most general. A 200
    // with 1000 bytes announced and 600 read is incomplete; a 404 is reported by its status, even
    // if the reply also has a network error.
    if (m_abgebrochen) {
        // the text was set when breaking off
    } else if (reply->fehlerArt() == qdnetz::FehlerArt::OhneModul) {
        m_fehler = reply->fehlerText();
    } else if (reply->fehlerArt() == qdnetz::FehlerArt::Abgebrochen) {
        m_fehler = QStringLiteral("Zeitüberschreitung: der Server antwortet nicht");
    } else if (m_status >= 200 && m_status <= 299 && laengeGilt && m_gesamt > 0 &&
               m_gelesen != m_gesamt) {
        m_fehler = QStringLiteral("Übertragung unvollständig: %1 von %2 Byte")
                       .arg(m_gelesen)
                       .arg(m_gesamt);
    } else if (m_status != 0 && (m_status < 200 || m_status > 299)) {
        m_fehler = QStringLiteral("Der Server antwortet mit dem Status %1").arg(m_status);
        const QString grund = reply->statusText();
        if (!grund.isEmpty())
            m_fehler += QStringLiteral(" (%1)").arg(grund);
    } else if (reply->fehlerArt() != qdnetz::FehlerArt::Keiner) {
        m_fehler = QStringLiteral("Netzwerkfehler: %1").arg(reply->fehlerText());
    } else if (m_status == 0) {
        m_fehler = QStringLiteral("Keine gültige HTTP-Antwort");
    } else {
        m_ok = true;
    }

    reply->disconnect(this);
    // beende runs inside a signal of the reply, so the reply must outlive this call.
    reply->deleteLater();
    m_reply = nullptr;
    m_sink = nullptr;
    m_gemeldet = true;
    // All state is final before the signal, so a handler sees laeuft() as false and can start the
    // next request. It may also delete this object, hence the guard before beendet.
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
    // Waits for beendet and not fertig, because a muted transfer no longer emits fertig.
    connect(this, &Transfer::beendet, &schleife, &QEventLoop::quit);
    // User input is held back while waiting, but timers and network events still run, so other
    // code can be entered meanwhile.
    if (m_reply)
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace qdweb
