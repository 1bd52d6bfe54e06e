/*
 * Runs call look-ups, file transfers and blocking HTTP requests for web services that override the
 * virtual builder and parser methods. A look-up passes through AbfrageCall_1 to AbfrageCall_3,
 * where GetPost asks a builder for each request and hands the next step, or AbfrageCall_Fertig, to
 * the request object as its end callback. AbfrageCall_Fertig stores the answer, lets
 * AbfrageCall_DAF evaluate it and then tells the caller. File jobs borrow a request object from a
 * pool and are refused while that object is busy. Chain and pool have separate stop flags; the
 * blocking helpers look at neither.
 */
#include "web/dbWebbase.h"

#include "base/FileBaseSS.h"
#include "base/Sprache.h"
#include "data/oSetups.h"
#include "platform/codepage.h"
#include "web/Async.h"
#include "web/WebCallIntern.h"
#include "web/WebIntern.h"
#include "web/WebSS.h"

#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QSaveFile>
#include <QUrl>

namespace {

const QString klasse = QStringLiteral("TdbWebBase.");

} // namespace

TdbWebbase::TdbWebbase() = default;

// The chain's callbacks capture this, so the request object holding them must be gone before the
// members they touch are destroyed.
TdbWebbase::~TdbWebbase()
{
    // The request objects go before the clients they use.
    Async_AbfrageCall.reset();
    for (auto &a : Async_GetDateiStd)
        a.reset();
}

void TdbWebbase::ssProt(const QString &s, bool erzwingen)
{
    oWebSS().ssProt(QStringLiteral("WebDB ") + s, erzwingen);
}

QString TdbWebbase::TempDatei(const QString &name)
{
    // Without a settings object, or when it gives an empty folder, the system's temporary folder
    // is used.
    QString dir = oSetups ? oSetups->DirTemp() : QString();
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(name);
}

std::unique_ptr<TAsync> TdbWebbase::NeuesAsync(bool mitInet)
{
    // Both clients are created whatever UseNetClient says. The request object receives raw
    // pointers to them, so neither client may be replaced or reset while a request object made
    // here still exists.
    if (!NetClient)
        NetClient = qdweb::neuerClient();
    if (!HTTPClient_)
        HTTPClient_ = qdweb::neuerClient();
    return std::make_unique<TAsync>(HTTPClient_.get(), NetClient.get(), UseNetClient, mitInet);
}

QString TdbWebbase::AntwortText() const
{
    // Before the first look-up there is no request object, and the object may hold no stream; both
    // cases give an empty text.
    if (!Async_AbfrageCall || !Async_AbfrageCall->ResponseStreamMem)
        return QString();
    return qdplatform::ansiToUnicode(*Async_AbfrageCall->ResponseStreamMem);
}

// ---------------------------------------------------------------- look-up chain

bool TdbWebbase::AbfrageCall(const QString &call, TdbwebCall_AbfrageFertigProc proc)
{
    // The stop flag is not cleared here: after StopAbfrageCall a new look-up needs
    // ResetAbfrageCall first, otherwise step 1 leaves at once and proc is not told. The result
    // true therefore does not mean that a request was sent. If step 1 has no request to send, proc
    // can already have run before this method returns.
    qdwebcall::callSpur(klasse + QStringLiteral("AbfrageCall in (") + call + QLatin1Char(')'));
    AbfrageCall_call = call;
    AbfrageCall_FertigProc = std::move(proc);
    AbfrageCall_1();
    qdwebcall::callSpur(klasse + QStringLiteral("AbfrageCall out (") + call + QLatin1Char(')'));
    return true;
}

void TdbWebbase::StopAbfrageCall()
{
    // A running request is not aborted. The chain ends when its next step or AbfrageCall_Fertig
    // finds the flag set, and as the callback is dropped too, the caller hears nothing more of
    // this look-up.
    abfrageCall_stopped = true;
    AbfrageCall_FertigProc = nullptr;
}

void TdbWebbase::ResetAbfrageCall()
{
    abfrageCall_stopped = false;
}

void TdbWebbase::CancelAbfrageCall_FertigProc()
{
    // Drops only the notification. The chain runs on and its answer is still passed to
    // AbfrageCall_DAF, in contrast to StopAbfrageCall.
    AbfrageCall_FertigProc = nullptr;
}

// The builders return true when they have filled in a request, and set weiter when the next step
// should follow it. These defaults return false, which makes GetPost go straight to
// AbfrageCall_Fertig, so a service overrides just the steps it needs.
bool TdbWebbase::AbfrageCall_C1(QString &, TMultipartFormData &, QStringList &, bool &, bool &,
                                int32_t &)
{
    return false;
}

bool TdbWebbase::AbfrageCall_C2(QString &, TMultipartFormData &, QStringList &, bool &, bool &,
                                int32_t &)
{
    return false;
}

// The last builder: AbfrageCall_3 passes no successor, so setting weiter here has no effect.
bool TdbWebbase::AbfrageCall_C3(QString &, TMultipartFormData &, QStringList &, bool &, bool &,
                                int32_t &)
{
    return false;
}

// Builds one request and starts it, with the follow-up chosen beforehand. Example: the builder of
// step 1 returns true with weiter set, so AbfrageCall_2 becomes the end callback; if the builder
// of step 2 then returns true without weiter, its request ends in AbfrageCall_Fertig. When no
// request could be started, Fertig is called from here instead, so the chain still comes to an
// end.
bool TdbWebbase::GetPost(std::unique_ptr<TAsync> &async, Methode ReceiveData, Anfragefkt Anfrage,
                         Methode Naechster, Methode Fertig)
{
    qdwebcall::callSpur(klasse + QStringLiteral("GetPost in ") + Kuerzel);
    ssProt(QStringLiteral("Webbase_GP ") + Kuerzel + QStringLiteral(" in"));
    bool ok = false;
    try {
        TMultipartFormData form;
        QStringList felder;
        QString adresse;
        // With these presets a builder that sets only the address and returns true gets a single
        // GET with no following step.
        bool isPost = false;
        bool weiter = false;
        int32_t timeout = 120000;
        // The call through the member pointer is virtual, so it reaches the override of the
        // derived service although the chain names the base method.
        ok = (this->*Anfrage)(adresse, form, felder, isPost, weiter, timeout);
        ssProt(QStringLiteral("Webbase_GP ") + Kuerzel + QStringLiteral(" :") +
               qdwebcall::jaNein(ok) + QLatin1Char(' ') + qdwebcall::jaNein(weiter) +
               QLatin1Char(' ') + qdwebcall::jaNein(static_cast<bool>(Naechster)));
        if (ok) {
            Methode ende = (weiter && Naechster) ? Naechster : Fertig;
            // A missing request object is treated like a failed start and also leads to Fertig.
            if (!async)
                ok = false;
            else if (isPost)
                ok = async->Post(adresse, form, felder, ReceiveData, ende, true, timeout);
            else
                ok = async->Get(adresse, ReceiveData, ende, timeout);
        }
    } catch (const std::exception &e) {
        ssProt(QStringLiteral("Webbase_GP ") + Kuerzel + QStringLiteral(" Ausnahme: ") +
               QString::fromLocal8Bit(e.what()));
        // An exception from the builder or from starting the request must not cut the chain off,
        // so it is turned into an ordinary failure. Only types derived from std::exception are
        // caught.
        ok = false;
    }
    // Fertig runs directly on the caller's stack here, not later from a callback. A false result
    // thus means that the completion has already been called, and the caller must not call it
    // again.
    if (!ok) {
        ssProt(QStringLiteral("Webbase_GP ") + Kuerzel + QStringLiteral(" ->A_F"));
        if (Fertig)
            Fertig();
    }
    ssProt(QStringLiteral("Webbase_GP ") + Kuerzel +
           (ok ? QStringLiteral(" out") : QStringLiteral(" out (false)")));
    qdwebcall::callSpur(klasse + QStringLiteral("GetPost out ") + Kuerzel + QLatin1Char(' ') +
                        qdwebcall::jaNein(ok));
    return ok;
}

void TdbWebbase::AbfrageCall_1()
{
    const QString name = QStringLiteral("AbfrageCall_1");
    const QString prot = QStringLiteral("Webbase_A1 ") + Kuerzel;
    qdwebcall::callSpur(klasse + name + QStringLiteral(" in ") + Kuerzel);
    auto ende = [&](const QString &text) {
        ssProt(prot + QLatin1Char(' ') + text);
        qdwebcall::callSpur(klasse + name + QStringLiteral(" out ") + Kuerzel + QLatin1Char(' ') +
                            text);
    };
    // Leaving here, or below for a busy object, skips AbfrageCall_Fertig, so this call itself
    // triggers no notification.
    if (abfrageCall_stopped) {
        ende(QStringLiteral("out (stopped)"));
        return;
    }
    // The object is kept for later look-ups. MitInet is read only at this point, so changing it
    // afterwards does not affect an existing object.
    if (!Async_AbfrageCall)
        Async_AbfrageCall = NeuesAsync(MitInet);
    if (!Async_AbfrageCall->async_frei) {
        ende(QStringLiteral("out (nicht frei)"));
        return;
    }
    // An error left from an earlier request is only logged and does not prevent a new look-up.
    if (Async_AbfrageCall->async_Fehler)
        ssProt(prot + QStringLiteral(" (Fehler)"));
    // Cleared once per look-up; steps 2 and 3 leave it alone, and AbfrageCall_Fertig fills it.
    responseAbfrageCall.clear();
    GetPost(
        Async_AbfrageCall, [this] { AbfrageCall_ReceiveData(); }, &TdbWebbase::AbfrageCall_C1,
        [this] { AbfrageCall_2(); }, [this] { AbfrageCall_Fertig(); });
    ende(QStringLiteral("out"));
}

bool TdbWebbase::gestopptMelden(const QString &name, const QString &prot)
{
    if (!abfrageCall_stopped)
        return false;
    ssProt(prot + QStringLiteral(" out (stopped)"));
    qdwebcall::callSpur(klasse + name + QStringLiteral(" out ") + Kuerzel +
                        QStringLiteral(" out (stopped)"));
    return true;
}

// Common body of steps 2 and 3. The last character of name selects the log prefix: a name ending
// in 2 gives Webbase_A2, any other gives Webbase_A3.
void TdbWebbase::schrittWeiter(const QString &name, Anfragefkt Anfrage, Methode Naechster)
{
    const QString prot = (name.endsWith(QLatin1Char('2')) ? QStringLiteral("Webbase_A2 ")
                                                          : QStringLiteral("Webbase_A3 ")) +
                         Kuerzel;
    qdwebcall::callSpur(klasse + name + QStringLiteral(" in ") + Kuerzel);
    if (gestopptMelden(name, prot))
        return;
    if (Async_AbfrageCall && Async_AbfrageCall->async_Fehler)
        ssProt(prot + QStringLiteral(" (Fehler)"));
    // Unlike in step 1, a busy object is accepted here: this step runs as the end callback of the
    // preceding request, whose object may not be marked free yet.
    if (Async_AbfrageCall && !Async_AbfrageCall->async_frei)
        ssProt(prot + QStringLiteral(" (nicht frei, ok)"));
    GetPost(
        Async_AbfrageCall, [this] { AbfrageCall_ReceiveData(); }, Anfrage, std::move(Naechster),
        [this] { AbfrageCall_Fertig(); });
    ssProt(prot + QStringLiteral(" out"));
    qdwebcall::callSpur(klasse + name + QStringLiteral(" out ") + Kuerzel);
}

void TdbWebbase::AbfrageCall_2()
{
    schrittWeiter(QStringLiteral("AbfrageCall_2"), &TdbWebbase::AbfrageCall_C2,
                  [this] { AbfrageCall_3(); });
}

void TdbWebbase::AbfrageCall_3()
{
    // Without a successor GetPost always picks AbfrageCall_Fertig, which limits the chain to three
    // requests.
    schrittWeiter(QStringLiteral("AbfrageCall_3"), &TdbWebbase::AbfrageCall_C3, nullptr);
}

// Common end of the chain, reached after the last request as well as when a step had nothing to
// send or failed to start. AbfrageCall_DAF must therefore cope with an empty or incomplete answer.
void TdbWebbase::AbfrageCall_Fertig()
{
    const QString name = QStringLiteral("AbfrageCall_Fertig");
    const QString prot = QStringLiteral("Webbase_A_F ") + Kuerzel;
    qdwebcall::callSpur(klasse + name + QStringLiteral(" in ") + Kuerzel);
    if (gestopptMelden(name, prot))
        return;
    // If LastResult already belongs to this call, compared without regard to case, it is reported
    // as it stands and AbfrageCall_DAF is not run. The test comes after the requests, so it saves
    // the evaluation, not the transfer.
    if (LastResult[0].toUpper() == AbfrageCall_call.toUpper()) {
        ssProt(prot + QStringLiteral(" (Calldaten liegen bereits vor)"));
        if (AbfrageCall_FertigProc)
            AbfrageCall_FertigProc(ewebcalldb);
        qdwebcall::callSpur(klasse + name + QStringLiteral(" out ") + Kuerzel +
                            QStringLiteral(" (Calldaten liegen bereits vor)"));
        return;
    }
    if (Async_AbfrageCall) {
        responseAbfrageCall.clear();
        if (Async_AbfrageCall->ResponseStreamMem) {
            responseAbfrageCall = *Async_AbfrageCall->ResponseStreamMem;
            // A copy of the last answer for inspection, overwritten by each look-up. If the file
            // cannot be opened the look-up continues without it.
            QFile f(TempDatei(QStringLiteral("resp.txt")));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(responseAbfrageCall);
        }
        // Errors and unfinished transfers are only logged; the evaluation and the notification
        // below follow in either case.
        if (Async_AbfrageCall->async_Fehler)
            ssProt(prot + QStringLiteral(" Fehler"));
        else if (!Async_AbfrageCall->Async_Result_iscompleted())
            ssProt(prot + QStringLiteral(" notc"));
        AbfrageCall_DAF();
        // The parse may have stopped the chain or the object may be asked again from here.
        if (AbfrageCall_FertigProc) {
            // Called through a copy because proc may start another look-up or cancel, which
            // assigns to AbfrageCall_FertigProc while the function is still executing.
            const TdbwebCall_AbfrageFertigProc proc = AbfrageCall_FertigProc;
            proc(ewebcalldb);
        }
    }
    ssProt(prot + QStringLiteral(" out"));
    qdwebcall::callSpur(klasse + name + QStringLiteral(" out ") + Kuerzel);
}

// ---------------------------------------------------------------- file jobs

int TdbWebbase::PoolNr(enumAsyncNr AsyncNr)
{
    // Kinds with the same number share one request object and so exclude each other: while an
    // eAsyncNrUpdateInfo job runs, an eAsyncNrFotos job is refused, but an eAsyncNrFreq job can
    // start. Results must stay below AnzPool, as they index the array unchecked.
    switch (AsyncNr) {
    case eAsyncNrLotWMember:
    case eAsyncNrUpdateInfo:
    case eAsyncNrFotos:
    case eAsyncNrSatCelestrak:
        return 2;
    case eAsyncNrFreq:
        return 3;
    case eAsyncNrSatInfos:
        return 4;
    case eAsyncNrVXVersion:
        return 5;
    default:
        return 1;
    }
}

TAsync *TdbWebbase::PoolEintrag(enumAsyncNr AsyncNr) const
{
    return Async_GetDateiStd[size_t(PoolNr(AsyncNr))].get();
}

// Gatekeeper of the three asynchronous file jobs. On refusal it returns nullptr and sets status to
// 1 for stopped or 2 for busy; on success status keeps the caller's value. Nothing is queued, so a
// refused job has to be requested again.
TAsync *TdbWebbase::poolFrei(enumAsyncNr AsyncNr, const QString &prot, int &status)
{
    if (getdateistd_stopped) {
        status = 1;
        ssProt(prot + QStringLiteral(" out (stopped) nein 1"));
        return nullptr;
    }
    std::unique_ptr<TAsync> &a = Async_GetDateiStd[size_t(PoolNr(AsyncNr))];
    // Entries are created at their first job and then reused.
    if (!a)
        a = NeuesAsync(false);
    if (!a->async_frei) {
        status = 2;
        ssProt(prot + QStringLiteral(" out (nicht frei) nein 2"));
        return nullptr;
    }
    return a.get();
}

bool TdbWebbase::GetDateiAsynchron(const QString &FileOnNet, const QString &Localfilename,
                                   TdbWeb_FertigProc FertigProc, enumAsyncNr AsyncNr,
                                   int32_t timeout)
{
    // This form of the address goes only into trace and log; the request itself uses FileOnNet.
    const QString adr = qdweb::spurAdresse(FileOnNet);
    qdwebcall::callSpur(klasse + QStringLiteral("GetDateiAsynchron in (") + adr + QLatin1Char(')'));
    const QString prot = QStringLiteral("Webbase_GetDateiAsynchron");
    ssProt(prot + QStringLiteral(" in ") + adr + QLatin1Char('/') + Localfilename);
    int status = 0;
    bool ok = false;
    // If the pool refuses the job, FertigProc is dropped without being called, so the caller has
    // to check the return value.
    if (TAsync *a = poolFrei(AsyncNr, prot, status)) {
        responseGetDateiStd.clear();
        ok = a->Download(FileOnNet, Localfilename, nullptr, std::move(FertigProc), timeout);
        ssProt(prot + QStringLiteral(" out ") + qdwebcall::jaNein(ok) + QLatin1Char(' ') +
               QString::number(status));
    }
    qdwebcall::callSpur(klasse + QStringLiteral("GetDateiAsynchron out (") + adr +
                        QLatin1Char(')'));
    return ok;
}

bool TdbWebbase::SendeAsynchron(const QString &FileOnNet, const QString &LocalFilename,
                                TdbWeb_FertigProc FertigProc, enumAsyncNr AsyncNr)
{
    // With both a file name and a callback this is a download with a time-out of 1000. If either
    // is missing, a plain GET is sent and the file name is not used.
    if (!LocalFilename.isEmpty() && FertigProc)
        return GetDateiAsynchron(FileOnNet, LocalFilename, std::move(FertigProc), AsyncNr, 1000);
    const QString adr = qdweb::spurAdresse(FileOnNet);
    qdwebcall::callSpur(klasse + QStringLiteral("SendeAsynchron in (") + adr + QLatin1Char(')'));
    const QString prot = QStringLiteral("Webbase_SendeAsynchron");
    ssProt(prot + QStringLiteral(" in ") + adr);
    int status = 0;
    bool ok = false;
    if (TAsync *a = poolFrei(AsyncNr, prot, status)) {
        responseGetDateiStd.clear();
        ok = a->Get(FileOnNet, nullptr, std::move(FertigProc), 1000);
        ssProt(prot + QStringLiteral(" out ") + qdwebcall::jaNein(ok) + QLatin1Char(' ') +
               QString::number(status));
    }
    qdwebcall::callSpur(klasse + QStringLiteral("SendeAsynchron out (") + adr + QLatin1Char(')'));
    return ok;
}

bool TdbWebbase::PostAsynchron(const QString &FileOnNet, const TMultipartFormData &data,
                               const QStringList &tsdata, TdbWeb_FertigProc FertigProc,
                               enumAsyncNr AsyncNr)
{
    const QString adr = qdweb::spurAdresse(FileOnNet);
    qdwebcall::callSpur(klasse + QStringLiteral("PostAsynchron in (") + adr + QLatin1Char(')'));
    const QString prot = QStringLiteral("Webbase_PostAsynchron");
    int status = 0;
    bool ok = false;
    if (TAsync *a = poolFrei(AsyncNr, prot, status)) {
        responseGetDateiStd.clear();
        ok = a->Post(FileOnNet, data, tsdata, nullptr, std::move(FertigProc), true, 1000);
    }
    qdwebcall::callSpur(klasse + QStringLiteral("PostAsynchron out (") + adr + QLatin1Char(')'));
    return ok;
}

void TdbWebbase::FreigabeDatei(enumAsyncNr AsyncNr)
{
    // Acts on the shared pool entry, so it also concerns the other kinds mapped to the same
    // number. Before the first job there is nothing to release.
    if (TAsync *a = PoolEintrag(AsyncNr))
        a->FreigabeDatei();
}

bool TdbWebbase::GetDateiDirekt(const QString &FileOnNet, const QString &LocalFileName,
                                enumWebGetDateiDirekt e)
{
    const QString adr = qdweb::spurAdresse(FileOnNet);
    qdwebcall::callSpur(klasse + QStringLiteral("GetDateiDirekt in (") + adr + QLatin1Char(')'));
    // The old file goes first, so after a failed download a caller cannot mistake it for the new
    // one. The price is that the previous content is lost even when the transfer fails.
    fileBaseSS().EraseDat(LocalFileName);
    bool ok = false;
    switch (e) {
    case eWebGetDateiDirektRead:
        ok = oWebSS().ReadFile(FileOnNet, LocalFileName, false, QString(), 0, nullptr, nullptr, 0,
                               false);
        break;
    case eWebGetDateiDirektURL:
        // This variant reports success as 0, the other two as true.
        ok = oWebSS().UrlDownloadFile(FileOnNet, LocalFileName) == 0;
        break;
    case eWebGetDateiDirektClient:
        ok = oWebSS().LadeDateiSynchron(HTTPClient_, FileOnNet, LocalFileName);
        break;
    }
    qdwebcall::callSpur(klasse + QStringLiteral("GetDateiDirekt out (") + adr + QLatin1Char(')'));
    return ok;
}

// ---------------------------------------------------------------- synchronous HTTP helpers

void TdbWebbase::InitHTTPClient()
{
    if (!HTTPClient_)
        HTTPClient_ = qdweb::neuerClient();
}

// Blocks the caller until the answer is there. The result says whether the server answered at all:
// a 404 gives true with status 404, a broken transfer gives false. On the early exits status is 0
// and antwort keeps its previous content.
bool TdbWebbase::httpAnfrage(const QByteArray &verb, const QString &url, const QByteArray &body,
                             const QByteArray &contentType, QByteArray &antwort, int &status,
                             QByteArray &statusText, int32_t timeout)
{
    status = 0;
    statusText.clear();
    const QUrl u(url);
    const QString schema = u.scheme().toLower();
    // Only http and https are accepted, in any letter case, and an address for which
    // zugangsdatenUeberHttp answers true is rejected before anything is sent.
    if (!u.isValid() || (schema != QLatin1String("http") && schema != QLatin1String("https")) ||
        qdweb::zugangsdatenUeberHttp(u, {}))
        return false;
    InitHTTPClient();
    qdnetz::Anfrage anfrage;
    anfrage.url = u;
    // The comparison is exact: every verb other than POST in capitals is sent as GET, and its body
    // is ignored.
    anfrage.verb = verb == "POST" ? QByteArray("POST") : QByteArray("GET");
    if (verb == "POST")
        anfrage.body = body;
    // Zero and negative values select the default of 120000 ms, which is two minutes.
    anfrage.timeoutMs = timeout > 0 ? timeout : 120000;
    if (!contentType.isEmpty())
        anfrage.kopf.emplace_back("Content-Type", contentType);
    std::unique_ptr<qdnetz::Antwort> reply(HTTPClient_->sende(anfrage));
    if (!reply)
        return false;
    // The local loop keeps handling events while it waits, so timers and other slots can run in
    // the meantime, including ones that call into this object. The object has to stay alive until
    // the loop ends.
    QEventLoop schleife;
    QObject::connect(reply.get(), &qdnetz::Antwort::fertig, &schleife, &QEventLoop::quit);
    // A reply that is already finished would not emit fertig again, and the loop would then wait
    // without end.
    if (!reply->istFertig())
        schleife.exec();
    antwort = reply->lies(-1);
    status = reply->statusCode();
    statusText = reply->statusText().toUtf8();
    // An answer of the server counts, whatever its status; the caller judges that.
    const qdnetz::FehlerArt art = reply->fehlerArt();
    const bool ok = art == qdnetz::FehlerArt::Keiner || art == qdnetz::FehlerArt::Http;
    // Without a status code there was no usable answer, even if no error was reported.
    return ok && status != 0;
}

bool TdbWebbase::HTTPClientGet(const QString &fileurl, QByteArray &responseweb, int32_t TimeOut)
{
    const QString adr = qdweb::spurAdresse(fileurl);
    qdwebcall::callSpur(klasse + QStringLiteral("HTTPClientGet in (") + adr + QLatin1Char(')'));
    int status = 0;
    QByteArray text;
    // Stricter than httpAnfrage: a 404, or a 200 with a different status text, gives false.
    // responseweb then still holds what the server sent.
    const bool ok = httpAnfrage("GET", fileurl, {}, {}, responseweb, status, text, TimeOut) &&
                    status == 200 && text == "OK";
    qdwebcall::callSpur(klasse + QStringLiteral("HTTPClientGet out (") + adr + QLatin1Char(')'));
    return ok;
}

bool TdbWebbase::HTTPClientPost(const QString &fileurl, const TMultipartFormData &data,
                                QByteArray &responseweb, int32_t Timeout)
{
    const QString adr = qdweb::spurAdresse(fileurl);
    qdwebcall::callSpur(klasse + QStringLiteral("HTTPClientPost in (") + adr + QLatin1Char(')'));
    int status = 0;
    QByteArray text;
    // Body and content type must come from the same data object, because the header of a multipart
    // form names the boundary that separates the parts in the body.
    const bool ok = httpAnfrage("POST", fileurl, data.Stream(), data.MimeTypeHeader(), responseweb,
                                status, text, Timeout) &&
                    status == 200 && text == "OK";
    qdwebcall::callSpur(klasse + QStringLiteral("HTTPClientPost out (") + adr + QLatin1Char(')'));
    return ok;
}

bool TdbWebbase::HTTPClientDownload(const QString &neturl, const QString &localurl, int32_t TimeOut)
{
    QByteArray antwort;
    if (!HTTPClientGet(neturl, antwort, TimeOut))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit. If opening,
    // writing in full or committing fails, an existing file keeps its content, unlike in
    // GetDateiDirekt. The whole answer is held in memory first.
    QSaveFile f(localurl);
    return f.open(QIODevice::WriteOnly) && f.write(antwort) == antwort.size() && f.commit();
}

// ---------------------------------------------------------------- others

QString TdbWebbase::QSLInfoErsetze(const QString &s)
{
    const QString direkt = Sprachtext(QStringLiteral("Direkt"));
    const QString buero = Sprachtext(QStringLiteral("Büro"));
    // The rules are applied in this order, each to the result of the previous ones, so longer
    // forms must precede the shorter ones they contain: with EQSL first, EQSL.CC would become
    // eQSL.CC. The question mark in B?RO is a literal character, not a wildcard.
    const std::pair<QString, QString> regeln[] = {
        {QStringLiteral("EQSL.CC"), QStringLiteral("eQSL")},
        {QStringLiteral("QRZ.COM"), QStringLiteral("Qrz")},
        {QStringLiteral("EQSL"), QStringLiteral("eQSL")},
        {QStringLiteral("LOTW"), QStringLiteral("LotW")},
        {QStringLiteral("DIRECT"), direkt},
        {QStringLiteral(" OR"), QStringLiteral(",")},
        {QStringLiteral(" AND"), QStringLiteral(",")},
        {QStringLiteral(",NO "), QStringLiteral(",kein ")},
        {QStringLiteral("VIA"), QStringLiteral("via")},
        {QStringLiteral("BUREAU"), buero},
        {QStringLiteral("BURO"), buero},
        {QStringLiteral("BüRO"), buero},
        {QStringLiteral("B?RO"), buero},
        {QStringLiteral("E-QSL"), QStringLiteral("eQSL")},
        {QStringLiteral(" /"), QStringLiteral(",")},
        {QStringLiteral("CLUBLOG"), QStringLiteral("ClubLog")},
        {QStringLiteral("CLUB LOG"), QStringLiteral("ClubLog")},
        {QStringLiteral("HRDLOG.NET"), QStringLiteral("HRD")},
        {QStringLiteral("HRDLOG"), QStringLiteral("HRD")},
    };
    QString r = s;
    // Case matters, so the input is expected in capitals. Example: "LOTW,NO BURO" becomes "LotW,NO
    // BURO", then "LotW,kein BURO", and finally BURO is replaced by the translated word.
    for (const auto &[von, nach] : regeln)
        r.replace(von, nach, Qt::CaseSensitive);
    return r;
}

// Two slots allow a running Proc to schedule a successor without touching its own slot. At most
// two actions can be pending: if A, B and C are requested before the event loop runs, C takes the
// slot of A, and only B and C are executed.
void TdbWebbase::EnableTimerSynchroneAktion(TdbWeb_FertigProc Proc)
{
    auto slot = [](std::unique_ptr<QTimer> &timer, TdbWeb_FertigProc &ziel) {
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            // An interval of 0 fires as soon as control returns to the event loop, so Proc does
            // not run inside this call.
            timer->setInterval(0);
            // Connected once, when the timer is created. The lambda refers to the member, not to a
            // particular Proc, and so picks up whatever the slot holds when the timer fires.
            QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [&ziel] {
                // The copy keeps the function alive if it schedules further actions and its own
                // slot is assigned again meanwhile.
                const TdbWeb_FertigProc p = ziel;
                if (p)
                    p();
            });
        }
        timer->start();
    };
    if (AktTimerSynchroneAktion == 0) {
        ProcSynchroneAktion1 = std::move(Proc);
        AktTimerSynchroneAktion = 1;
        slot(TimerSynchroneAktion1, ProcSynchroneAktion1);
    } else {
        ProcSynchroneAktion2 = std::move(Proc);
        AktTimerSynchroneAktion = 0;
        slot(TimerSynchroneAktion2, ProcSynchroneAktion2);
    }
}
