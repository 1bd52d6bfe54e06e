#pragma once
// The base of the web services: the look-up of a call sign as a chain of up to three requests,
// the pool of request objects for file jobs, the result array and the QSL-route normaliser.
#include "projects/ExternType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TAsync;
class TMultipartFormData;
class TWebDBBrow;
class TdbProject;
namespace qdnetz {
class Client;
} // namespace qdnetz

// The look-up services; the value is the index of the service's call-book settings entry.
enum enumWebCallextern : uint8_t {
    eWebCallDBRAC,
    eWebCallDBBNetzA,
    eWebCallDBQRZ,
    eWebCallDBVXCallHG,
    eWebCallDBClubLog,
    eWebCallDB1,
    eWebCallDB2,
    eWebCallDB3,
    eWebCallDB4,
    eWebCallDB5,
    eWebCallDBNone,
    eWebCallDBReihenfolge,
    eWebCallDBBNetzAVX,
    eWebCallDBQRZVX,
};

// Kinds of asynchronous file job.
enum enumAsyncNr : uint8_t {
    eAsyncNrLotWMember,
    eAsyncNrEQSLMember,
    eAsyncNrStartInfo,
    eAsyncNrUpdateInfo,
    eAsyncNrFreq,
    eAsyncNrSendeCallHG,
    eAsyncNrImport,
    eAsyncNrFotos,
    eAsyncNrSatAmsat,
    eAsyncNrSatCelestrak,
    eAsyncNrSatInfos,
    eAsyncNrVXVersion,
};

enum enumWebGetDateiDirekt : uint8_t {
    eWebGetDateiDirektRead,
    eWebGetDateiDirektURL,
    eWebGetDateiDirektClient,
};

// The result of one look-up (entry meanings: 0 call sign, 1 address or QTH, 2 name, 25 locator,
// 26 found mark, ...).
using TCallDataArr = std::array<QString, 50>;
using TdbwebCall_AbfrageFertigProc = std::function<void(enumWebCallextern)>;
using TBrowFertigProc = std::function<void()>;
using TdbWeb_FertigProc = std::function<void()>;
// Told with the panel, whether something was found and the text found.
using TProcNachScript_Proc = std::function<void(TWebDBBrow *webbrow, bool ok, const QString &s)>;

// The caller's timer that paces the browser steps; Tag carries the service's timer state.
class TWebTimer : public QTimer
{
public:
    using QTimer::QTimer;
    int32_t Tag = 0;
};

// A loaded browser page or a timer tick handed to a service.
struct TWebDBBrowRec
{
    TWebDBBrow *webbrow = nullptr;
    QString call;
    TWebTimer *timer = nullptr;
    QString qrzcom_user;
    QString qrzcom_pw;
    TBrowFertigProc FertigProcQRZ;
    TBrowFertigProc FertigProcBNetzA;
    bool *closeverlangt = nullptr;
    bool MitVerschiebung = false;
    bool NurParse = false;
    uint8_t WebbrowNr = 0;
    QString akturl;
    bool eqslseite2 = false;
};

class TdbWebbase
{
public:
    using Methode = std::function<void()>;
    // A request builder of the chain: address, form, form lines, isPost, weiter, time-out.
    using Anfragefkt = bool (TdbWebbase::*)(QString &, TMultipartFormData &, QStringList &, bool &,
                                            bool &, int32_t &);

    static constexpr int AnzPool = 10;

    TdbWebbase();
    virtual ~TdbWebbase();
    TdbWebbase(const TdbWebbase &) = delete;
    TdbWebbase &operator=(const TdbWebbase &) = delete;

    // --- Look-up chain
    // The result arrives later in LastResult; then proc is told with ewebcalldb.
    bool AbfrageCall(const QString &call, TdbwebCall_AbfrageFertigProc proc);
    void StopAbfrageCall();
    void ResetAbfrageCall();
    void CancelAbfrageCall_FertigProc();
    void AbfrageCall_1();
    void AbfrageCall_2();
    void AbfrageCall_3();
    void AbfrageCall_Fertig();

    virtual bool AbfrageCall_C1(QString &adresse, TMultipartFormData &form, QStringList &felder,
                                bool &isPost, bool &weiter, int32_t &timeout);
    virtual bool AbfrageCall_C2(QString &adresse, TMultipartFormData &form, QStringList &felder,
                                bool &isPost, bool &weiter, int32_t &timeout);
    virtual bool AbfrageCall_C3(QString &adresse, TMultipartFormData &form, QStringList &felder,
                                bool &isPost, bool &weiter, int32_t &timeout);
    virtual void AbfrageCall_DAF() {}
    virtual void AbfrageCall_ReceiveData() {}

    // --- Browser steps, driven by the look-up facade
    virtual void WebBrowFkt(const TWebDBBrowRec &t) {}
    virtual void BrowOnTimer(const TWebDBBrowRec &t) {}
    virtual void AufrufLog(TdbProject *dbProjectFest_, TWebDBBrow *webbrow) {}

    // --- File jobs over the pool
    bool GetDateiAsynchron(const QString &FileOnNet, const QString &Localfilename,
                           TdbWeb_FertigProc FertigProc, enumAsyncNr AsyncNr, int32_t timeout);
    bool SendeAsynchron(const QString &FileOnNet, const QString &LocalFilename,
                        TdbWeb_FertigProc FertigProc, enumAsyncNr AsyncNr);
    bool PostAsynchron(const QString &FileOnNet, const TMultipartFormData &data,
                       const QStringList &tsdata, TdbWeb_FertigProc FertigProc,
                       enumAsyncNr AsyncNr);
    void FreigabeDatei(enumAsyncNr AsyncNr);
    // Synchronous download into a file (deleted first).
    virtual bool GetDateiDirekt(const QString &FileOnNet, const QString &LocalFileName,
                                enumWebGetDateiDirekt e);
    // The pool entry (1 to 5) that serves a kind of job.
    static int PoolNr(enumAsyncNr AsyncNr);
    // The pool entry of a kind, nullptr before its first job.
    TAsync *PoolEintrag(enumAsyncNr AsyncNr) const;

    // --- Synchronous HTTP helpers: true only for status 200 with the status text "OK".
    void InitHTTPClient();
    bool HTTPClientGet(const QString &fileurl, QByteArray &responseweb, int32_t TimeOut);
    bool HTTPClientPost(const QString &fileurl, const TMultipartFormData &data,
                        QByteArray &responseweb, int32_t Timeout);
    bool HTTPClientDownload(const QString &neturl, const QString &localurl, int32_t TimeOut);

    static QString QSLInfoErsetze(const QString &s);
    // Runs Proc from the event loop, alternating between two slots.
    void EnableTimerSynchroneAktion(TdbWeb_FertigProc Proc);

    QString GetKuerzel() const { return Kuerzel; }
    QString GetName() const { return Name; }
    QString GetLink() const { return Link; }
    void SetdbProjectFest(TdbProject *db) { dbProjectFest = db; }

    virtual void ssProt(const QString &s, bool erzwingen = false);

    bool abfrageCall_stopped = false;
    bool getdateistd_stopped = false;
    bool dateiinsweb_stopped = false;
    QString Kuerzel;
    QString Name;
    QString Link;
    // Answer of the last request of a look-up chain.
    QByteArray responseAbfrageCall;
    QByteArray responseGetDateiStd;
    std::unique_ptr<qdnetz::Client> HTTPClient_;
    std::unique_ptr<qdnetz::Client> NetClient;
    std::unique_ptr<TAsync> Async_AbfrageCall;
    std::array<std::unique_ptr<TAsync>, AnzPool> Async_GetDateiStd;
    QString AbfrageCall_call;
    QString AbfrageCall_datum;
    TdbwebCall_AbfrageFertigProc AbfrageCall_FertigProc;
    enumWebCallextern ewebcalldb = eWebCallDBRAC;
    enumExternWebdb ewebexterndb = eExternWebDBNone;
    TdbProject *dbProjectFest = nullptr;
    std::unique_ptr<QTimer> TimerSynchroneAktion1;
    std::unique_ptr<QTimer> TimerSynchroneAktion2;
    TdbWeb_FertigProc ProcSynchroneAktion1;
    TdbWeb_FertigProc ProcSynchroneAktion2;
    uint8_t AktTimerSynchroneAktion = 0;
    TCallDataArr LastResult;
    bool UseNetClient = false;
    bool MitInet = false;

protected:
    // A new request object over this object's clients (created here when missing).
    virtual std::unique_ptr<TAsync> NeuesAsync(bool mitInet);
    bool GetPost(std::unique_ptr<TAsync> &async, Methode ReceiveData, Anfragefkt Anfrage,
                 Methode Naechster, Methode Fertig);
    // The answer of the chain's request object as text (single-byte, as the pages are read).
    QString AntwortText() const;
    // A file of the temporary folder.
    static QString TempDatei(const QString &name);

private:
    // One synchronous request over HTTPClient_; false on a transfer failure.
    bool httpAnfrage(const QByteArray &verb, const QString &url, const QByteArray &body,
                     const QByteArray &contentType, QByteArray &antwort, int &status,
                     QByteArray &statusText, int32_t timeout);
    // While the query is stopped: reports the step name leaving and answers true.
    bool gestopptMelden(const QString &name, const QString &prot);
    void schrittWeiter(const QString &name, Anfragefkt Anfrage, Methode Naechster);
    // Steps 2 to 4 of the file jobs; the pool entry or nullptr when the job may not start.
    TAsync *poolFrei(enumAsyncNr AsyncNr, const QString &prot, int &status);
};
