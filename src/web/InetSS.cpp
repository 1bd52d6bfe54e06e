/*
 * Fetches an address into a file or into memory, or sends a form, and returns only when the
 * transfer has ended. The two download methods differ only in their target: lade does the transfer
 * for both, drives the optional progress controls and enforces the size limit. InetPost builds its
 * own request, stores the raw answer and returns it as decoded text. A client and a transfer are
 * created for each call, so calls share nothing.
 */
#include "web/InetSS.h"

#include "platform/codepage.h"
#include "web/WebIntern.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QStringDecoder>

int32_t TInetSS::DownloadTimeout(const QString &fileURL, int32_t mittimeout)
{
    int32_t t = mittimeout > 0 ? mittimeout : 60000;
    // An address containing "qrz" in any case gets 50 seconds even when the caller gave a value:
    // mittimeout 5000 still yields 50000.
    if (fileURL.toLower().contains(QLatin1String("qrz")))
        t = 50000;
    return t;
}

int32_t TInetSS::PostTimeout(int32_t Mittimeout)
{
    return Mittimeout > 0 ? Mittimeout : 10000;
}

bool TInetSS::lade(const QString &fileURL, QIODevice &ziel, int32_t mittimeout,
                   QLabel *lFortschritt, QProgressBar *Fortschritt, int32_t asize,
                   qint64 hoechstens)
{
    if (lFortschritt)
        lFortschritt->clear();
    // Only a first estimate for the progress bar: asize 0 gives 10000 bytes, 250 gives 250000. The
    // announced length or the bytes received correct it later.
    int64_t erwartet = asize == 0 ? 10000 : int64_t(asize) * 1000;
    if (Fortschritt) {
        Fortschritt->setMaximum(int(qMin<int64_t>(erwartet, INT32_MAX)));
        Fortschritt->setValue(0);
    }

    // Declared before the transfer and so destroyed after it, since the transfer works on this
    // client.
    const std::unique_ptr<qdnetz::Client> client = qdweb::neuerClient();
    qdweb::Transfer t(*client);
    t.blockGroesse = 1024;
    int64_t gesamt = 0;
    // Checked against the announced length and again after each block, because an answer may
    // announce no length or a wrong one. A limit of 0 or less switches the check off.
    const auto zuGross = [&t, hoechstens](qint64 n) {
        if (hoechstens > 0 && n > hoechstens)
            t.abbrechen(QStringLiteral("Die Antwort ist größer als erwartet"));
    };
    // The callbacks hold references to locals of this function, so the transfer must not outlive
    // the call.
    t.laengeBekannt = [&](qint64 laenge) {
        zuGross(laenge);
        erwartet = laenge;
        if (Fortschritt)
            Fortschritt->setMaximum(int(qMin<int64_t>(erwartet, INT32_MAX)));
    };
    t.jeBlock = [&](qint64 block) {
        gesamt += block;
        zuGross(gesamt);
        // Keeps the estimate at or above what has arrived: 12000 bytes against an expected 10000
        // raise it to 12000.
        if (gesamt > erwartet)
            erwartet = gesamt;
        if (Fortschritt) {
            if (Fortschritt->maximum() != int(qMin<int64_t>(erwartet, INT32_MAX)))
                Fortschritt->setMaximum(int(qMin<int64_t>(erwartet, INT32_MAX)));
            // The test for 0 guards the modulo. When gesamt equals erwartet the remainder is 0,
            // and the bar is filled only after the transfer.
            Fortschritt->setValue(int(erwartet > 0 ? gesamt % erwartet : 0));
        }
        if (lFortschritt)
            lFortschritt->setText(QStringLiteral("%1 von %2 Byte").arg(gesamt).arg(erwartet));
    };

    qdnetz::Anfrage anfrage;
    anfrage.url = QUrl(fileURL);
    anfrage.kopf.emplace_back("User-Agent", qdweb::agentName().toUtf8());
    anfrage.timeoutMs = DownloadTimeout(fileURL, mittimeout);
    bool ok = false;
    if (t.start(anfrage, &ziel)) {
        t.warte();
        ok = t.ok();
    }
    // Ends at the maximum once any byte has arrived, also after a failure; an empty answer leaves
    // the bar at 0.
    if (Fortschritt)
        Fortschritt->setValue(gesamt > 0 ? Fortschritt->maximum() : 0);
    return ok;
}

bool TInetSS::_GetInetFile(const QString &fileURL, const QString &FileName, bool weboeffnen,
                           int32_t mittimeout, QLabel *lFortschritt, QProgressBar *Fortschritt,
                           int32_t asize, qint64 hoechstens)
{
    // Every request goes to the network (weboeffnen only chose the connection reuse).
    Q_UNUSED(weboeffnen);
    if (FileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces FileName only on commit, which is what
    // keeps an earlier file through a failed download.
    QSaveFile datei(FileName);
    if (!datei.open(QIODevice::WriteOnly))
        return false;
    if (!lade(fileURL, datei, mittimeout, lFortschritt, Fortschritt, asize, hoechstens)) {
        datei.cancelWriting();
        return false;
    }
    return datei.commit() && QFileInfo::exists(FileName);
}

bool TInetSS::GetInetMem(const QString &fileURL, QByteArray &TMem, bool weboeffnen,
                         int32_t mittimeout, QLabel *lFortschritt, QProgressBar *Fortschritt,
                         int32_t asize)
{
    Q_UNUSED(weboeffnen);
    // Collected apart from TMem, so that a transfer that breaks off halfway adds nothing to the
    // caller's data.
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    if (!lade(fileURL, puffer, mittimeout, lFortschritt, Fortschritt, asize))
        return false;
    TMem += daten;
    return true;
}

QString TInetSS::InetPost(const QString &Fileonnet, const QString &localfile,
                          const QByteArray &AData, QByteArray &TMem, int32_t Mittimeout)
{
    // Server and object as the address gives them; the scheme decides on TLS and the port.
    const qsizetype doppel = Fileonnet.indexOf(QLatin1String("//"));
    const QString rest = doppel < 0 ? Fileonnet : Fileonnet.mid(doppel + 2);
    const qsizetype strich = rest.indexOf(QLatin1Char('/'));
    // After the scheme, "server/a?x=1" splits into "server" and "/a?x=1". Without a slash the
    // server stays empty and the call ends without a request, so a bare host needs a trailing
    // slash.
    const QString server = strich < 0 ? QString() : rest.left(strich);
    const QString objekt = strich < 0 ? rest : rest.mid(strich);
    if (server.isEmpty())
        return QString();
    // Any address that does not begin with https:, also one without a scheme, is sent as http.
    const bool sicher = Fileonnet.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);

    QUrl url(QStringLiteral("%1://%2%3")
                 .arg(sicher ? QStringLiteral("https") : QStringLiteral("http"), server, objekt),
             QUrl::TolerantMode);
    // A port written in the address is kept; 443 or 80 is filled in only when there is none.
    if (url.port() < 0)
        url.setPort(sicher ? 443 : 80);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    // Latin-1 maps each byte to one character, so the fields reach the check unchanged. If it
    // answers true, nothing is sent.
    const QStringList felder = QString::fromLatin1(AData).split(QLatin1Char('&'));
    if (!AData.isEmpty() && qdweb::zugangsdatenUeberHttp(url, felder))
        return QString();

    qdnetz::Anfrage anfrage;
    anfrage.url = url;
    anfrage.verb = AData.isEmpty() ? QByteArray("GET") : QByteArray("POST");
    anfrage.body = AData;
    anfrage.kopf = {{"User-Agent", "OVADEX"},
                    {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
                    {"Accept", "*/*"}};
    anfrage.timeoutMs = PostTimeout(Mittimeout);

    const std::unique_ptr<qdnetz::Client> client = qdweb::neuerClient();
    qdweb::Transfer t(*client);
    QByteArray antwort;
    QBuffer puffer(&antwort);
    puffer.open(QIODevice::WriteOnly);
    if (!t.start(anfrage, &puffer))
        return QString();
    t.warte();
    if (!t.ok())
        return QString();

    // The answer is stored before it is decoded. If the file cannot be written completely the
    // result is empty although the server answered, and TMem is not touched when localfile is
    // given.
    if (!localfile.isEmpty()) {
        QSaveFile datei(localfile);
        if (!datei.open(QIODevice::WriteOnly) || datei.write(antwort) != antwort.size() ||
            !datei.commit())
            return QString();
    } else {
        TMem = antwort;
    }

    // The charset the server names, else the system code page.
    const QByteArray typ = t.contentType().toLower();
    const qsizetype cs = typ.indexOf("charset=");
    if (cs >= 0) {
        // Cuts out the bare name: from charset="utf-8"; x=1 first "utf-8" with its quotes, then
        // utf-8. A name the decoder does not know falls through to the code page.
        QByteArray name = typ.mid(cs + 8).trimmed();
        name = name.left(name.indexOf(';') < 0 ? name.size() : name.indexOf(';'));
        name.replace('"', "");
        QStringDecoder dec(name.constData());
        if (dec.isValid())
            return dec.decode(antwort);
    }
    return qdplatform::ansiToUnicode(antwort);
}

TInetSS &oInetSS()
{
    static TInetSS o;
    return o;
}
