/*
 * Fetches web files for the program, either blocking (ReadFile, LadeDateiSynchron) or in the
 * background (Async_DownloadFile), and encodes text for addresses. ReadFile tries a cached copy,
 * then the file of the last address, and only then the network, and it remembers the result for
 * the next call. The background download keeps its stream, transfer and callbacks in members, so
 * only one can run at a time; its end handler commits or drops the file before the caller is told.
 * Mail and browser calls are passed on to qdbase.
 */
#include "web/WebSS.h"

#include "base/BaseHooks.h"
#include "base/EMail.h"
#include "base/FileBaseSS.h"
#include "platform/shell.h"
#include "web/InetSS.h"
#include "web/WebIntern.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QVariant>

namespace {

void spur(const QString &s)
{
    qdbase::SQLMonitor(s);
}

// Milliseconds cut to 32 bits, which wrap about every 49.7 days. A difference taken in uint32_t
// survives that: from 4294967290 to 10 gives 16.
uint32_t tickCount()
{
    return uint32_t(QDateTime::currentMSecsSinceEpoch());
}

// The cache test of ReadFile: the address was the last one and its file is still there.
bool ausCache(const QString &url, const QString &FileName, const QString &lastUrl,
              QString &lastFile)
{
    // A file deleted since the last call makes the remembered address worthless.
    if (url != lastUrl || lastFile.isEmpty() || !fileBaseSS().fileexists(lastFile))
        return false;
    if (FileName.toLower() == lastFile.toLower())
        return true;
    // The last file is moved, not copied: after reading to a.htm, a call for b.htm with the same
    // address leaves only b.htm. If renaming fails, the caller goes on to download.
    if (!fileBaseSS().RenameDat(lastFile, FileName))
        return false;
    lastFile = FileName;
    return true;
}

} // namespace

TWebSS::TWebSS() = default;
TWebSS::~TWebSS() = default;

qdnetz::Client &TWebSS::client()
{
    // Created on first use and then shared by the background downloads; the application object is
    // its Qt parent.
    if (!FAsync_Client)
        FAsync_Client = qdweb::neuerClient(QCoreApplication::instance());
    return *FAsync_Client;
}

bool TWebSS::ReadFile(const QString &fileURL, const QString &FileName, bool nutzeCache,
                      const QString &caches, int32_t mittimeout, QLabel *lFortschritt,
                      QProgressBar *Fortschritt, int32_t asize, bool Neulesenerzwingen,
                      qint64 hoechstens)
{
    spur(QStringLiteral("TWebss.ReadFile in ") + qdweb::spurAdresse(fileURL));
    // The lowered address serves only for comparing; the request uses fileURL as given.
    const QString url = fileURL.toLower();

    // With nutzeCache the look-up names the copy and caches is ignored; without it caches itself
    // is the path of the copy, and empty means none.
    const QString kopie = nutzeCache ? CacheVorReadFile(fileURL, FileName) : caches;
    if (!kopie.isEmpty()) {
        if (!fileBaseSS().CopyFile(kopie, FileName)) {
            // FileName may now hold anything, so the next call must not take it for the last
            // result.
            lastineturl.clear();
            lastinetfile.clear();
            return false;
        }
        lastineturl = url;
        lastinetfile = FileName;
        return true;
    }

    if (!Neulesenerzwingen && ausCache(url, FileName, lastineturl, lastinetfile))
        return true;
    // Addresses containing "qrz" have a second memory, which outlasts reads of other addresses in
    // between. It is asked even when Neulesenerzwingen is set.
    if (url.contains(QLatin1String("qrz"))) {
        if (ausCache(url, FileName, lastineturlqrz, lastinetfileqrz))
            return true;
        lastineturlqrz = url;
        lastinetfileqrz = FileName;
    }

    const bool ok = oInetSS()._GetInetFile(fileURL, FileName, true, mittimeout, lFortschritt,
                                           Fortschritt, asize, hoechstens);
    if (ok) {
        lastineturl = url;
        lastinetfile = FileName;
        if (nutzeCache)
            CacheNachReadFile(fileURL, FileName);
    } else {
        lastineturl.clear();
        lastinetfile.clear();
    }
    spur(QStringLiteral("TWebss.ReadFile out ") + qdweb::spurAdresse(fileURL));
    return ok;
}

int32_t TWebSS::UrlDownloadFile(const QString &URL, const QString &Dateiname)
{
    // The result is turned round for callers that expect 0 as success.
    return oInetSS()._GetInetFile(URL, Dateiname, true, 0, nullptr, nullptr, 0) ? 0 : 1;
}

bool TWebSS::LadeDateiSynchron(std::unique_ptr<qdnetz::Client> &httpclient,
                               const QString &FileOnNet, const QString &LocalFilename)
{
    spur(QStringLiteral("TWebss.LadeDateiSynchron in ") + qdweb::spurAdresse(FileOnNet));
    // The client is left with the caller, so further calls can reuse it.
    if (!httpclient)
        httpclient = qdweb::neuerClient();
    // The answer is collected in memory, so the target file is untouched until the transfer has
    // ended.
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    qdweb::Transfer t(*httpclient);
    bool ok = false;
    qdnetz::Anfrage anfrage;
    anfrage.url = QUrl(FileOnNet);
    if (t.start(anfrage, &puffer)) {
        t.warte();
        ok = t.ok();
        // The answer is kept also when it is an error page; a broken transfer is not.
        const bool vollstaendig = t.gesamt() <= 0 || t.gelesen() == t.gesamt();
        if (t.statusCode() != 0 && vollstaendig) {
            // QSaveFile replaces the target only on commit. After a complete 404 page the file
            // holds that page and the result is still false.
            QSaveFile datei(LocalFilename);
            if (!datei.open(QIODevice::WriteOnly) || datei.write(daten) != daten.size() ||
                !datei.commit())
                ok = false;
        }
    }
    spur(QStringLiteral("TWebss.LadeDateiSynchron out ") + qdweb::spurAdresse(FileOnNet));
    return ok;
}

bool TWebSS::Async_DownloadFile(const QString &FileOnNet, const QString &LocalFileName,
                                Methode ReceiveData, Methode Enddownload, int32_t timeout,
                                qint64 hoechstens)
{
    spur(QStringLiteral("TWebss.Async_DownloadFile ") + qdweb::spurAdresse(FileOnNet));
    // Tested before any member is changed, so a refused call leaves the running download and its
    // callbacks alone. After false, Enddownload is not called by this call.
    if (FAsync_Transfer && FAsync_Transfer->laeuft())
        return false;
    FAsync_Enddownload = std::move(Enddownload);
    FAsync_ReceiveData = std::move(ReceiveData);
    FAsync_LCancel = false;
    FAsync_Fehler = false;
    FAsync_Fehlers.clear();
    FAsync_LTime = 0;
    FAsync_LSpeed = 0;

    FAsync_DownloadStream = std::make_unique<QSaveFile>(LocalFileName);
    if (!FAsync_DownloadStream->open(QIODevice::WriteOnly)) {
        FAsync_DownloadStream.reset();
        return false;
    }
    FAsync_GlobalStart = tickCount();
    FAsync_Transfer.reset(new qdweb::Transfer(client()));
    qdweb::Transfer *t = FAsync_Transfer.get();
    // The limit is tested twice: on the announced length and, for answers without one, on the
    // bytes read. With hoechstens 1000, an announced 5000 ends after the headers; otherwise the
    // first block that passes 1000 ends it, and what was written is dropped.
    if (hoechstens > 0) {
        const auto zuGross = [t, hoechstens](qint64 n) {
            if (n > hoechstens)
                t->abbrechen(QStringLiteral("Die Antwort ist größer als erwartet"));
        };
        t->laengeBekannt = zuGross;
        t->jeBlock = [t, zuGross](qint64) { zuGross(t->gelesen()); };
    }
    QObject::connect(t, &qdweb::Transfer::fortschritt, t, [this, t](qint64 gelesen, qint64) {
        spur(QStringLiteral("TWebss.Async_ReceiveDataEvent"));
        FAsync_LTime = tickCount() - FAsync_GlobalStart;
        // Within the first millisecond there is no speed yet, and the division would be by zero.
        // 50000 bytes in 2000 ms give 25000 bytes per second.
        if (FAsync_LTime != 0)
            FAsync_LSpeed = int32_t(gelesen * 1000 / FAsync_LTime);
        if (FAsync_ReceiveData)
            FAsync_ReceiveData();
        // Tested after the callback, so a cancel set in ReceiveData takes effect at once.
        if (FAsync_LCancel)
            t->abbrechen();
    });
    QObject::connect(t, &qdweb::Transfer::fertig, t, [this, t](bool ok) {
        spur(QStringLiteral("TWebss.Async_EndDownloadEvent"));
        // The file appears under its name only here; a failed commit turns a good transfer into a
        // failure.
        if (ok && !FAsync_DownloadStream->commit())
            ok = false;
        if (!ok)
            FAsync_DownloadStream->cancelWriting();
        FAsync_DownloadStream.reset();
        FAsync_Fehler = !ok;
        // An empty text from the transfer means that the transfer went well and the commit failed.
        FAsync_Fehlers =
            ok ? QString()
               : (t->fehler().isEmpty() ? QStringLiteral("Die Datei kann nicht gespeichert werden")
                                        : t->fehler());
        // Copied, and the transfer released first, because the callback may start the next
        // download, which overwrites FAsync_Enddownload and needs the place free. t itself lives
        // on until its deferred deletion.
        const Methode ende = FAsync_Enddownload;
        FAsync_Transfer.reset();
        if (ende)
            ende();
    });
    qdnetz::Anfrage anfrage;
    anfrage.url = QUrl(FileOnNet);
    anfrage.timeoutMs = timeout;
    // A refused start signals nothing, so the handler above does not run and the clean-up is done
    // here. The transfer goes before the stream it points to.
    if (!t->start(anfrage, FAsync_DownloadStream.get())) {
        FAsync_Transfer.reset();
        FAsync_DownloadStream->cancelWriting();
        FAsync_DownloadStream.reset();
        return false;
    }
    return true;
}

bool TWebSS::IsOnline() const
{
    return qdweb::istOnline();
}

bool TWebSS::Go2Internet(const QString &s)
{
    return qdbase::Go2Internet(s);
}

// The mail functions live in base (base/EMail.h).
TWebSS::Starter &TWebSS::mailStarter()
{
    return qdbase::mailStarter();
}

TWebSS::Abfrage &TWebSS::mailAbfrage()
{
    return qdbase::mailAbfrage();
}

QString TWebSS::GetDefaultMailApplication() const
{
    return qdbase::GetDefaultMailApplication();
}

QString TWebSS::MailtoAdresse(const QString &ToAdress, const QString &Subject,
                              const QString &Mailtext)
{
    return qdbase::MailtoAdresse(ToAdress, Subject, Mailtext);
}

bool TWebSS::SendMail(const QString &Subject, const QString &Mailtext, const QString &FromName,
                      const QString &FromAdress, const QString &ToName, const QString &ToAdress,
                      const QString &AttachedFileName, const QString &DisplayFileName,
                      const QString &AttachedFileName2, const QString &DisplayFileName2,
                      bool ShowDialog, bool Ordneroffen)
{
    return qdbase::SendMail(Subject, Mailtext, FromName, FromAdress, ToName, ToAdress,
                            AttachedFileName, DisplayFileName, AttachedFileName2, DisplayFileName2,
                            ShowDialog, Ordneroffen);
}

int64_t TWebSS::Go2InternetWin(const QString &ACommandLine, int32_t AWidth, int32_t AHeight)
{
    // The window size is the started program's own business here.
    Q_UNUSED(AWidth);
    Q_UNUSED(AHeight);
    // Quoted parts stay together: "my prog" -n, with the quotes, gives the program my prog and one
    // argument.
    QStringList teile = QProcess::splitCommand(ACommandLine);
    if (teile.isEmpty())
        return 0;
    const QString programm = teile.takeFirst();
    qint64 pid = 0;
    // 0 stands for both an empty command line and a failed start; otherwise the process number is
    // returned.
    if (!qdplatform::shell::startDetached(programm, teile, QString(), &pid))
        return 0;
    return pid;
}

// Encodes for form values: a blank becomes "+", "ä" becomes %e4 from its single code, and "€",
// being above 0xFF, becomes its UTF-8 bytes %e2%82%ac.
QString TWebSS::HTTPEncode(const QString &AStr)
{
    static const QString frei = QStringLiteral("@!$'()*-._");
    QString r;
    r.reserve(AStr.size() * 3);
    auto prozent = [&r](uint c) {
        r += QLatin1Char('%');
        r += QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0'));
    };
    for (const QChar ch : AStr) {
        const char16_t c = ch.unicode();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            frei.contains(ch))
            r += ch;
        else if (c == ' ')
            r += QLatin1Char('+');
        else if (c <= 0xFF)
            prozent(c);
        else // no cell of three characters holds it: its UTF-8 bytes each get one
            for (const char b : QString(ch).toUtf8())
                prozent(uint(uint8_t(b)));
    }
    return r;
}

// Differs from HTTPEncode in its free characters, its capital hex digits and the blank, which
// becomes %20. "&", "-" and "?" pass, so a query keeps its separators.
QString TWebSS::htmlstr(const QString &s)
{
    static const QString frei = QStringLiteral("&-?_~");
    QString r;
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            frei.contains(ch))
            r += ch;
        else
            r += QLatin1Char('%') +
                 QStringLiteral("%1").arg(uint(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return r;
}

// Encodes as UTF-8, so "ä" becomes %C3%A4 here but %E4 in htmlstr; the two are not
// interchangeable.
QString TWebSS::urlstr(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// Tests for a missing value, not for a blank one: a variant holding the number 0 counts as filled.
bool TWebSS::VarIsLeer(const QVariant &V)
{
    return !V.isValid() || V.isNull();
}

void TWebSS::ssProt(const QString &s, bool erzwingen)
{
    Tssobject::ssProt(QStringLiteral("webss ") + s, erzwingen);
}

TWebSS &oWebSS()
{
    // Made on the first call and the same for all callers, who therefore share the remembered
    // addresses and the single background download.
    static TWebSS o;
    return o;
}
