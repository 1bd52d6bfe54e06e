#pragma once
// Synchronous downloads and form posts: each call runs its own request to the end on the
// calling thread and keeps no state.
#include "base/ssobject.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class QLabel;
class QProgressBar;

class TInetSS : public Tssobject
{
public:
    // Download time-out: 60000 ms or mittimeout when above 0; 50000 ms for "qrz" addresses.
    static int32_t DownloadTimeout(const QString &fileURL, int32_t mittimeout);
    // Post time-out: 10000 ms or Mittimeout when above 0.
    static int32_t PostTimeout(int32_t Mittimeout);

    // Downloads the address into FileName. True when a 2xx answer arrived completely and the
    // file is in place; on failure an earlier file of that name stays as it was. asize is
    // the expected size in thousands of bytes (0 = 10) for the progress controls. With
    // hoechstens > 0 an answer announced or grown larger than that many bytes fails.
    bool _GetInetFile(const QString &fileURL, const QString &FileName, bool weboeffnen,
                      int32_t mittimeout, QLabel *lFortschritt, QProgressBar *Fortschritt,
                      int32_t asize, qint64 hoechstens = 0);
    // Appends the answer to TMem; on failure TMem keeps its earlier content.
    bool GetInetMem(const QString &fileURL, QByteArray &TMem, bool weboeffnen, int32_t mittimeout,
                    QLabel *lFortschritt, QProgressBar *Fortschritt, int32_t asize);
    // GET (empty AData) or form POST; answers the decoded answer, empty on failure. The raw
    // answer goes to localfile when given, else it replaces TMem.
    QString InetPost(const QString &Fileonnet, const QString &localfile, const QByteArray &AData,
                     QByteArray &TMem, int32_t Mittimeout);

private:
    bool lade(const QString &fileURL, class QIODevice &ziel, int32_t mittimeout,
              QLabel *lFortschritt, QProgressBar *Fortschritt, int32_t asize,
              qint64 hoechstens = 0);
};

TInetSS &oInetSS();
