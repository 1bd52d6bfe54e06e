#pragma once
// The program's web service object: opening addresses and mail, downloads with a cache of the
// last one, and the small web text functions.
#include "base/Seam.h"
#include "base/ssobject.h"
#include "web/TransferPtr.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QSaveFile;
class QVariant;
namespace qdnetz {
class Client;
} // namespace qdnetz

class TWebSS : public Tssobject
{
public:
    using Methode = std::function<void()>;

    TWebSS();
    ~TWebSS() override;

    // Downloads fileURL into FileName; the last download answers a repeated request of the
    // same address from its file (moved to the new name when needed) unless
    // Neulesenerzwingen. caches names a local copy to take instead, when not empty. With
    // hoechstens > 0 a download larger than that many bytes fails.
    bool ReadFile(const QString &fileURL, const QString &FileName, bool nutzeCache,
                  const QString &caches, int32_t mittimeout, QLabel *lFortschritt,
                  QProgressBar *Fortschritt, int32_t asize, bool Neulesenerzwingen,
                  qint64 hoechstens = 0);
    void resetLastURL() { lastineturl.clear(); }
    // Hooks around ReadFile; they do nothing here.
    virtual void CacheIntern(const QString &URL, const QString &filename) {}
    virtual QString CacheVorReadFile(const QString &fileurl, const QString &filename)
    {
        return QString();
    }
    virtual void CacheNachReadFile(const QString &fileurl, const QString &filename) {}

    // 0 on success, otherwise a code that is not 0.
    int32_t UrlDownloadFile(const QString &URL, const QString &Dateiname);
    // Downloads into LocalFilename with httpclient (created and handed back when missing).
    // True for a 2xx answer; the answer is saved whatever its status.
    bool LadeDateiSynchron(std::unique_ptr<qdnetz::Client> &httpclient, const QString &FileOnNet,
                           const QString &LocalFilename);
    // Starts an asynchronous download; Enddownload runs once on the UI thread when it ends,
    // with FAsync_Fehler telling a failure (the file then stays as it was). False when the
    // request cannot be started; nothing runs then. With hoechstens > 0 an answer announced
    // or grown larger than that many bytes is broken off as a failure.
    bool Async_DownloadFile(const QString &FileOnNet, const QString &LocalFileName,
                            Methode ReceiveData, Methode Enddownload, int32_t timeout,
                            qint64 hoechstens = 0);

    bool IsOnline() const;
    // http, https, mailto, or a local file or folder; a bare mail address gets "mailto:".
    bool Go2Internet(const QString &s);
    // Starts the command line (no shell); answers the process id, 0 when it does not start.
    int64_t Go2InternetWin(const QString &ACommandLine, int32_t AWidth, int32_t AHeight);

    static QString HTTPEncode(const QString &AStr);
    static QString htmlstr(const QString &s);
    static QString urlstr(const QString &s);
    static bool VarIsLeer(const QVariant &V);

    void ssProt(const QString &s, bool erzwingen = false) override;

    // --- Mail
    // Opens a new message in the user's mail program with the attachments; the attachment
    // files are also put on the clipboard.
    bool SendMail(const QString &Subject, const QString &Mailtext, const QString &FromName,
                  const QString &FromAdress, const QString &ToName, const QString &ToAdress,
                  const QString &AttachedFileName, const QString &DisplayFileName,
                  const QString &AttachedFileName2, const QString &DisplayFileName2,
                  bool ShowDialog, bool Ordneroffen);
    // The desktop file of the default mail program; empty when none is set.
    QString GetDefaultMailApplication() const;
    // "mailto:" link with percent-encoded recipient, subject and text.
    static QString MailtoAdresse(const QString &ToAdress, const QString &Subject,
                                 const QString &Mailtext);

    // Starts a program with its arguments (xdg-email by default); true when it started.
    using Starter = qdbase::Seam<bool(const QString &, const QStringList &)>;
    static Starter &mailStarter();
    // Runs a program and answers its standard output (xdg-mime by default).
    using Abfrage = qdbase::Seam<QString(const QString &, const QStringList &)>;
    static Abfrage &mailAbfrage();

    QString lastineturl;
    QString lastinetfile;
    QString lastineturlqrz;
    QString lastinetfileqrz;

    uint32_t FAsync_GlobalStart = 0;
    uint32_t FAsync_LTime = 0;
    int32_t FAsync_LSpeed = 0;
    // Set (by the progress method) to break the download off.
    bool FAsync_LCancel = false;
    bool FAsync_Fehler = false;
    QString FAsync_Fehlers;

private:
    qdnetz::Client &client();

    QPointer<qdnetz::Client> FAsync_Client;
    std::unique_ptr<QSaveFile> FAsync_DownloadStream;
    qdweb::TransferPtr FAsync_Transfer;
    Methode FAsync_Enddownload;
    Methode FAsync_ReceiveData;
};

TWebSS &oWebSS();
