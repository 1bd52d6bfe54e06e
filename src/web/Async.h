#pragma once
// One web request at a time for one job: a GET into memory, a form or multipart POST, or a
// download into a file. The completion method runs exactly once on the UI thread for every
// request whose start answered true; async_Fehler tells a failure.
#include "web/TransferPtr.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QSaveFile;
namespace qdnetz {
class Client;
struct Anfrage;
} // namespace qdnetz

// A multipart/form-data body.
class TMultipartFormData
{
public:
    TMultipartFormData();
    void AddField(const QString &name, const QString &wert);
    // False when the file cannot be read.
    bool AddFile(const QString &name, const QString &pfad);
    bool istLeer() const { return m_teile.isEmpty(); }
    // The whole body, closing boundary included.
    QByteArray Stream() const;
    // "multipart/form-data; boundary=…"
    QByteArray MimeTypeHeader() const;

private:
    void teil(const QString &name, const QString &dateiname, const QByteArray &inhalt);
    QByteArray m_grenze;
    QByteArray m_teile;
};

class TAsync
{
public:
    using Methode = std::function<void()>;

    // ClientHTTP: the plain client; ClientNet: the request client (its requests run
    // asynchronously or synchronously by the setting asynchron); both owned by the caller.
    TAsync(qdnetz::Client *ClientHTTP, qdnetz::Client *ClientNet, bool MitNet, bool MitInet);
    virtual ~TAsync();
    TAsync(const TAsync &) = delete;
    TAsync &operator=(const TAsync &) = delete;

    // Get, Post, Download, FreigabeDatei and Async_Result_iscompleted are virtual so that tests
    // can put a request object of their own in its place.
    virtual bool Get(const QString &FileOnNet, Methode ReceiveData, Methode Enddownload,
                     int32_t timeout);
    // tsData holds form lines "name=value" (encoded here); without lines Data is sent.
    virtual bool Post(const QString &FileOnNet, const TMultipartFormData &Data,
                      const QStringList &tsData, Methode ReceiveData, Methode Enddownload,
                      bool mitresponsestream, int32_t timeout);
    virtual bool Download(const QString &FileOnNet, const QString &Localfilename,
                          Methode ReceiveData, Methode Enddownload, int32_t timeout);
    // Closes the target file of a download (kept only when the download succeeded).
    virtual void FreigabeDatei();
    virtual bool Async_Result_iscompleted() const;

    uint32_t GlobalStart = 0;
    uint32_t LTime = 0;
    int32_t LSpeed = 0;
    // Set by the progress method to break the transfer off.
    bool LCancel = false;
    double Prozent = 0;
    int32_t Gelesen = 0;
    int32_t Gesamt = 0;
    // Answer of Get and Post; absent after a failure.
    std::unique_ptr<QByteArray> ResponseStreamMem;
    bool async_frei = true;
    bool async_Fehler = false;
    QString async_Fehlers;
    bool mitnet_ = false;
    bool mitinet_ = false;
    // Requests of the request client run asynchronously (the setting "asynchron" of "Web").
    bool asynchron = false;

private:
    enum class Weg { Keiner, Plain, Net, Inet };
    Weg waehleWeg() const;
    void Reinit(const QString &methode, const QString &adresse);
    // The start of a request when none runs: Reinit and the request's handlers; false while
    // one runs.
    bool beginne(const QString &methode, const QString &adresse, Methode receiveData,
                 Methode enddownload);
    // ohneEndeBeiFehler: a synchronous request whose failure answers false and runs nothing.
    bool starte(Weg weg, bool synchron, bool ohneEndeBeiFehler, const qdnetz::Anfrage &req,
                bool inDatei);
    void EndDownloadEvent(bool ok, const QString &fehler, bool inDatei);
    void ReceiveDataEvent(qint64 gelesen, qint64 gesamt);

    qdnetz::Client *ClientHTTP = nullptr;
    qdnetz::Client *ClientNet = nullptr;
    Methode Enddownload;
    Methode ReceiveData;
    std::unique_ptr<QSaveFile> ResponseStreamFile;
    std::unique_ptr<class QBuffer> puffer_;
    qdweb::TransferPtr transfer_;
    bool EnddownloadNetAufgerufen = false;
    bool ohneEndeBeiFehler_ = false;
    bool letzterOk_ = false;
};
