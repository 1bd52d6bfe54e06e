/*
 * Appends support lines to a text file, but only in a run that found a marker file. The first
 * Protokoll() call after the settings exist looks for the marker and fixes the state for the rest
 * of the run, so later calls only test the state and write. haengeAn() opens and closes the file
 * for each line and keeps no handle between calls.
 */
#include "base/ProtSS.h"

#include "base/DateiSuche.h"
#include "base/FileBaseSS.h"
#include "platform/codepage.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TProtSS::TProtSS(const QString &releaseText, const QString &markerName, const QString &dateiName)
    : releaseText_(releaseText), markerName_(markerName), dateiName_(dateiName)
{
}

QString TProtSS::ordner()
{
    return qdbase::ablageVerzeichnis();
}

QString TProtSS::zeile(const QString &text, const QDateTime &wann) const
{
    return releaseText_ + wann.toString(QStringLiteral("dd.MM")) + QLatin1Char(' ') +
           wann.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + text;
}

void TProtSS::Protokoll(const QString &text)
{
    // Once found off, the folder is not looked up again for every line.
    if (!qdbase::einstellungenDa() || zustand_ == Zustand::Inaktiv)
        return;
    const QString o = ordner();
    if (zustand_ == Zustand::Unentschieden) {
        const QString marker = o + markerName_;
        if (fileBaseSS().fileexists(marker)) {
            zustand_ = Zustand::Aktiv;
            // The marker is used up here: the next run logs only when it has been laid down again,
            // while this run stays active through zustand_.
            fileBaseSS().EraseDat(marker);
        } else {
            zustand_ = Zustand::Inaktiv;
        }
    }
    if (zustand_ != Zustand::Aktiv)
        return;
    haengeAn(o + dateiName_, zeile(text, QDateTime::currentDateTime()));
}

bool TProtSS::haengeAn(const QString &pfad, const QString &zeile)
{
    // A link is never followed, and only the user's own plain file is written; a FIFO or a
    // device does not hold the caller up (O_NONBLOCK) and is refused below.
    const int fd =
        ::open(QFile::encodeName(pfad).constData(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // Tested on the open descriptor, not on the name, so the answer holds for the very file that
    // is written.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    if (ok) {
        const QByteArray b = qdplatform::unicodeToAnsi(zeile) + "\r\n";
        qsizetype geschrieben = 0;
        while (ok && geschrieben < b.size()) {
            const ssize_t n =
                ::write(fd, b.constData() + geschrieben, size_t(b.size() - geschrieben));
            // A signal before any byte was written only repeats the write; a short write continues
            // at geschrieben, and other errors end the loop with false.
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                geschrieben += n;
        }
    }
    ::close(fd);
    return ok;
}

void TProtSS::ssProt(const QString &s, bool)
{
    Protokoll(s);
}

TProtSS &protSS()
{
    static TProtSS dienst;
    return dienst;
}

void Protokoll(const QString &text)
{
    protSS().Protokoll(text);
}

void ProtokollBereich(const QString &, const QString &) {}
