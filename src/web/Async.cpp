/*
 * Runs one HTTP request at a time, collecting the answer in memory or in a file, and builds
 * multipart bodies for posts. Get, Post and Download first pass beginne, which refuses while a
 * transfer runs and otherwise resets the counters and takes over both handlers. waehleWeg then
 * picks the client, and starte ties a new transfer to its target, to ReceiveDataEvent and to
 * EndDownloadEvent. EndDownloadEvent settles the target, lets go of the transfer and calls the
 * completion handler last.
 */
#include "web/Async.h"

#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "web/WebIntern.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace {

void asyncSpur(const QString &s)
{
    qdbase::SQLMonitor(QStringLiteral("TWebss.TAsync.") + s);
}

// Keeps the low 32 bits of the millisecond clock, so only differences count. Unsigned subtraction
// survives the wrap: from 4294967290 to 4 gives 10 ms.
uint32_t asyncTick()
{
    return uint32_t(QDateTime::currentMSecsSinceEpoch());
}

// A name or file name inside a quoted header parameter.
QByteArray kopfWert(const QString &s)
{
    QByteArray b = s.toUtf8();
    // A bare quote would end the parameter early and a line break would start a new header line,
    // so a"b goes out as a%22b and breaks become spaces.
    b.replace('"', "%22");
    b.replace('\r', ' ');
    b.replace('\n', ' ');
    return b;
}

} // namespace

TMultipartFormData::TMultipartFormData()
{
    // Drawn once per object, because the parts, the closing line and the Content-Type header must
    // all carry the same boundary. Padding keeps the length fixed: 0xff becomes fourteen zeros and
    // ff after the dashes.
    const quint64 z = QRandomGenerator::global()->generate64();
    m_grenze = "----------" + QByteArray::number(z, 16).rightJustified(16, '0');
}

void TMultipartFormData::teil(const QString &name, const QString &dateiname,
                              const QByteArray &inhalt)
{
    m_teile +=
        "--" + m_grenze + "\r\nContent-Disposition: form-data; name=\"" + kopfWert(name) + '"';
    // Null, not empty, marks a plain field: AddField passes QString(), while a file part gets a
    // file name and a content type.
    if (!dateiname.isNull())
        m_teile +=
            "; filename=\"" + kopfWert(dateiname) + "\"\r\nContent-Type: application/octet-stream";
    // The blank line ends the part's header; the last line break belongs to the delimiter that
    // follows, not to the content.
    m_teile += "\r\n\r\n" + inhalt + "\r\n";
}

void TMultipartFormData::AddField(const QString &name, const QString &wert)
{
    teil(name, QString(), wert.toUtf8());
}

bool TMultipartFormData::AddFile(const QString &name, const QString &pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    teil(name, QFileInfo(pfad).fileName(), f.readAll());
    return true;
}

QByteArray TMultipartFormData::Stream() const
{
    // The closing line is added to a copy, so further parts can still be appended and Stream
    // called again.
    return m_teile + "--" + m_grenze + "--\r\n";
}

QByteArray TMultipartFormData::MimeTypeHeader() const
{
    return "multipart/form-data; boundary=" + m_grenze;
}

TAsync::TAsync(qdnetz::Client *ClientHTTP_, qdnetz::Client *ClientNet_, bool MitNet, bool MitInet)
    : mitnet_(MitNet), mitinet_(MitInet), ClientHTTP(ClientHTTP_), ClientNet(ClientNet_)
{
    if (oSetups)
        asynchron = oSetups->getExtern()->Web.asynchron;
}

TAsync::~TAsync()
{
    // The transfer goes first, since it writes into puffer_ or ResponseStreamFile and its handlers
    // use this object. An unfinished download is then discarded instead of replacing the target
    // file.
    transfer_.reset();
    puffer_.reset();
    if (ResponseStreamFile)
        ResponseStreamFile->cancelWriting();
}

// The plain client wins unless mitnet_ is set; mitinet_ matters only on the request client. With
// both clients, mitnet_ false gives Plain, and mitnet_ with mitinet_ gives Inet. With mitnet_ set
// and no ClientNet the result is Keiner, even if ClientHTTP exists.
TAsync::Weg TAsync::waehleWeg() const
{
    if (ClientHTTP && !mitnet_)
        return Weg::Plain;
    if (ClientNet)
        return mitinet_ ? Weg::Inet : Weg::Net;
    return Weg::Keiner;
}

void TAsync::Reinit(const QString &methode, const QString &adresse)
{
    asyncSpur(methode + QStringLiteral(" in ") + qdweb::spurAdresse(adresse));
    asyncSpur(QStringLiteral("Reinit"));
    async_frei = false;
    LCancel = false;
    LTime = 0;
    LSpeed = 0;
    Prozent = 0;
    Gesamt = 0;
    Gelesen = 0;
    async_Fehler = false;
    GlobalStart = asyncTick();
}

bool TAsync::beginne(const QString &methode, const QString &adresse, Methode receiveData,
                     Methode enddownload)
{
    // Checked before anything changes, so a refused call leaves the running request's counters and
    // handlers alone.
    if (!Async_Result_iscompleted())
        return false;
    Reinit(methode, adresse);
    ReceiveData = std::move(receiveData);
    Enddownload = std::move(enddownload);
    return true;
}

bool TAsync::Async_Result_iscompleted() const
{
    return !transfer_ || !transfer_->laeuft();
}

void TAsync::FreigabeDatei()
{
    asyncSpur(QStringLiteral("FreigabeDatei"));
    if (!ResponseStreamFile)
        return;
    if (async_Fehler || !ResponseStreamFile->commit())
        ResponseStreamFile->cancelWriting();
    ResponseStreamFile.reset();
}

bool TAsync::starte(Weg weg, bool synchron, bool ohneEndeBeiFehler, const qdnetz::Anfrage &req,
                    bool inDatei)
{
    qdnetz::Client *nam = weg == Weg::Plain ? ClientHTTP : ClientNet;
    QIODevice *ziel = nullptr;
    if (inDatei) {
        ziel = ResponseStreamFile.get();
    } else {
        if (!ResponseStreamMem)
            ResponseStreamMem = std::make_unique<QByteArray>();
        // The buffer points into ResponseStreamMem, so that byte array must outlive puffer_ and
        // not be exchanged while the transfer writes.
        puffer_ = std::make_unique<QBuffer>(ResponseStreamMem.get());
        puffer_->open(QIODevice::WriteOnly | QIODevice::Append);
        ziel = puffer_.get();
    }
    transfer_.reset(nam ? new qdweb::Transfer(*nam) : nullptr);
    if (!transfer_) {
        async_frei = true;
        return false;
    }
    qdweb::Transfer *t = transfer_.get();
    // With t as context object both connections end together with the transfer.
    QObject::connect(t, &qdweb::Transfer::fortschritt, t,
                     [this](qint64 gelesen, qint64 gesamt) { ReceiveDataEvent(gelesen, gesamt); });
    QObject::connect(t, &qdweb::Transfer::fertig, t,
                     [this, t, inDatei](bool ok) { EndDownloadEvent(ok, t->fehler(), inDatei); });
    // These flags belong to one request and are set before the start, so that its completion finds
    // them ready.
    EnddownloadNetAufgerufen = false;
    ohneEndeBeiFehler_ = ohneEndeBeiFehler;
    letzterOk_ = false;
    // A request that does not start leaves neither answer memory nor target file behind; the false
    // result tells the caller, and Enddownload is not called here.
    if (!t->start(req, ziel)) {
        transfer_.reset();
        puffer_.reset();
        ResponseStreamMem.reset();
        if (ResponseStreamFile)
            ResponseStreamFile->cancelWriting();
        ResponseStreamFile.reset();
        async_frei = true;
        return false;
    }
    if (!synchron)
        return true;
    t->warte();
    // Read from letzterOk_, not from t, because EndDownloadEvent has let go of the transfer.
    // Without ohneEndeBeiFehler a failed synchronous request still answers true; the failure shows
    // in async_Fehler and the completion handler has run.
    return ohneEndeBeiFehler ? letzterOk_ : true;
}

void TAsync::EndDownloadEvent(bool ok, const QString &fehler, bool inDatei)
{
    // the request component names its completion and its failure apart
    asyncSpur(waehleWeg() == Weg::Plain ? QStringLiteral("EndDownloadEvent")
              : ok                      ? QStringLiteral("EndDownloadNet")
                                        : QStringLiteral("NetHTTPRequest1RequestError"));
    // Released before ResponseStreamMem can be reset below, as the buffer refers to it.
    puffer_.reset();
    if (!ok) {
        async_Fehler = true;
        async_Fehlers = fehler.isEmpty() ? QStringLiteral("Übertragung fehlgeschlagen") : fehler;
        ResponseStreamMem.reset();
    }
    if (inDatei && ResponseStreamFile) {
        const bool gespeichert = ok && ResponseStreamFile->commit();
        if (!gespeichert)
            ResponseStreamFile->cancelWriting();
        ResponseStreamFile.reset();
        // A complete transfer whose file cannot be committed counts as a failure from here on.
        if (ok && !gespeichert) {
            ok = false;
            async_Fehler = true;
            async_Fehlers = QStringLiteral("Die Datei kann nicht gespeichert werden");
        }
    }
    FreigabeDatei();
    letzterOk_ = ok;
    // A copy, because the handler may start the next request, and beginne then overwrites
    // Enddownload while it is being called. For the same reason transfer_ is reset and async_frei
    // set before the call.
    const Methode ende = Enddownload;
    const bool melden = !EnddownloadNetAufgerufen && (ok || !ohneEndeBeiFehler_);
    EnddownloadNetAufgerufen = true;
    transfer_.reset();
    async_frei = true;
    if (melden && ende)
        ende();
}

void TAsync::ReceiveDataEvent(qint64 gelesen, qint64 gesamt)
{
    asyncSpur(QStringLiteral("ReceiveDataEvent"));
    LTime = asyncTick() - GlobalStart;
    // Bytes per second: 50000 bytes after 2000 ms give 25000. Within the first millisecond the old
    // value stays, which avoids a division by zero.
    if (LTime != 0)
        LSpeed = int32_t(gelesen * 1000 / LTime);
    Prozent = 0;
    Gesamt = int32_t(gesamt);
    Gelesen = int32_t(gelesen);
    // Without a known total the percentage stays 0; 512 of 2048 bytes give 25.
    if (gesamt > 0)
        Prozent = double(gelesen) * 100 / double(gesamt);
    if (ReceiveData)
        ReceiveData();
    // Looked at after the progress handler, so an LCancel set there takes effect in the same
    // event.
    if (LCancel && transfer_)
        transfer_->abbrechen();
}

bool TAsync::Get(const QString &FileOnNet, Methode ReceiveData_, Methode Enddownload_,
                 int32_t timeout)
{
    if (!beginne(QStringLiteral("Get"), FileOnNet, std::move(ReceiveData_),
                 std::move(Enddownload_)))
        return false;
    ResponseStreamMem = std::make_unique<QByteArray>();
    qdnetz::Anfrage req;
    req.url = QUrl(FileOnNet);
    req.timeoutMs = timeout;
    const Weg weg = waehleWeg();
    // Only the Net road without the asynchronous setting waits here; Plain and Inet return while
    // the transfer runs.
    const bool synchron = weg == Weg::Net && !asynchron;
    const bool ok = weg != Weg::Keiner && starte(weg, synchron, false, req, false);
    if (!ok)
        async_frei = true;
    asyncSpur(QStringLiteral("Get out ") + qdweb::spurAdresse(FileOnNet));
    return ok;
}

bool TAsync::Download(const QString &FileOnNet, const QString &Localfilename, Methode ReceiveData_,
                      Methode Enddownload_, int32_t timeout)
{
    if (!beginne(QStringLiteral("Download"), FileOnNet, std::move(ReceiveData_),
                 std::move(Enddownload_)))
        return false;
    bool ok = false;
    const Weg weg = waehleWeg();
    ResponseStreamFile = std::make_unique<QSaveFile>(Localfilename);
    // The target is opened before anything is sent, so an unwritable path costs no request.
    if (weg != Weg::Keiner && ResponseStreamFile->open(QIODevice::WriteOnly)) {
        qdnetz::Anfrage req;
        req.url = QUrl(FileOnNet);
        req.timeoutMs = timeout;
        // The direct road without the asynchronous setting loads synchronously and runs the
        // completion only on success.
        const bool direkt = weg == Weg::Inet && !asynchron;
        const bool synchron = (weg == Weg::Net && !asynchron) || direkt;
        ok = starte(weg, synchron, direkt, req, true);
    }
    if (!ok) {
        ResponseStreamFile.reset();
        async_frei = true;
    }
    asyncSpur(QStringLiteral("Download out ") + qdweb::spurAdresse(FileOnNet));
    return ok;
}

bool TAsync::Post(const QString &FileOnNet, const TMultipartFormData &Data,
                  const QStringList &tsData, Methode ReceiveData_, Methode Enddownload_,
                  bool mitresponsestream, int32_t timeout)
{
    if (!beginne(QStringLiteral("Post"), FileOnNet, std::move(ReceiveData_),
                 std::move(Enddownload_)))
        return false;
    const QUrl url(FileOnNet);
    // Without mitresponsestream an existing byte array is emptied but stays the same object;
    // otherwise a new one takes its place.
    if (mitresponsestream || !ResponseStreamMem)
        ResponseStreamMem = std::make_unique<QByteArray>();
    else
        ResponseStreamMem->clear();

    qdnetz::Anfrage req;
    req.url = url;
    req.timeoutMs = timeout;
    const Weg weg = waehleWeg();
    const bool mitZeilen = !tsData.isEmpty();
    bool ok = false;
    if (weg != Weg::Keiner && !qdweb::zugangsdatenUeberHttp(url, tsData)) {
        req.verb = "POST";
        if (weg == Weg::Plain) {
            req.kopf.emplace_back("Content-Type", Data.MimeTypeHeader());
            req.body = Data.Stream();
            ok = starte(weg, false, false, req, false);
        } else if (weg == Weg::Net || (asynchron && mitZeilen)) {
            // Asynchronous only with both the setting and form lines; a multipart body on the Net
            // road is waited for even when asynchron is set.
            const bool synchron = !(asynchron && mitZeilen);
            if (mitZeilen) {
                req.kopf.emplace_back("Content-Type", "application/x-www-form-urlencoded");
                req.body = qdweb::formKodiert(tsData);
            } else {
                req.kopf.emplace_back("Content-Type", Data.MimeTypeHeader());
                req.body = Data.Stream();
            }
            ok = starte(weg, synchron, false, req, false);
        } else {
            // The direct road: the form lines with the fixed header block, synchronously.
            req.kopf = {{"User-Agent", "OVADEX"},
                        {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"},
                        {"Accept", "*/*"}};
            req.body = qdweb::formKodiert(tsData);
            // No form lines encode to an empty body, and the request then goes out as GET.
            req.verb = req.body.isEmpty() ? "GET" : "POST";
            ok = starte(weg, true, true, req, false);
        }
    }
    if (!ok)
        async_frei = true;
    asyncSpur(QStringLiteral("Post out ") + qdweb::spurAdresse(FileOnNet));
    return ok;
}
