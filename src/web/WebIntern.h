#pragma once
// Folder-internal helpers of the web layer: one HTTP transfer over the network module's client
// that all operations share, the loading of the program's modules, and the small texts around
// them.
#include "web/Netz.h"
#include "web/TransferPtr.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>

class QIODevice;

namespace qdweb {

// Where the program's modules are looked for: beside the program, then in the installation's
// lib/qardisto.
QStringList modulOrdner();
// Loads the module datei from the first of ordner that holds it (pfad: its path; kept loaded
// for the rest of the run) and answers its function einstieg; nullptr with the reason
// (German) in fehler. vorLaden runs once the file is found, before it is loaded.
QFunctionPointer ladeModul(const QStringList &ordner, const char *datei, const char *einstieg,
                           const std::function<void()> &vorLaden, QString &pfad, QString &fehler);

// A client of the network module; without the module one whose every request fails with
// the reason. Qt parent parent, or owned by the caller.
qdnetz::Client *neuerClient(QObject *parent);
std::unique_ptr<qdnetz::Client> neuerClient();
// The network module's online check; false without the module.
bool istOnline();

// The address as a trace line may show it: no user information, no credential values.
QString spurAdresse(const QString &adresse);
// Form lines "name=value" as an application/x-www-form-urlencoded body (UTF-8).
QByteArray formKodiert(const QStringList &zeilen);
// True when a field name names a password or a similar secret.
bool istGeheimesFeld(const QString &name);
// Credentials in the address or among the form's field names of an http (not https) address.
bool zugangsdatenUeberHttp(const QUrl &url, const QStringList &formFelder);
// The program file's name, the agent name of the plain downloads.
QString agentName();

// One request: the body goes into sink in blocks, progress and completion are signalled on
// the thread of the manager. Success needs a 2xx status and, where the server announced a
// length, the whole length. fertig() is emitted exactly once for a started transfer.
class Transfer : public QObject
{
    Q_OBJECT
public:
    explicit Transfer(qdnetz::Client &client, QObject *parent = nullptr);
    ~Transfer() override;

    // Only http and https are started; sink must stay open until fertig(). False when the
    // request is refused (nothing is signalled then).
    bool start(const qdnetz::Anfrage &anfrage, QIODevice *sink);
    // Breaks the transfer off; it then ends as a failure (with grund as its text when given).
    void abbrechen(const QString &grund = QString());
    // Waits in a local event loop until the transfer has ended.
    void warte();

    bool laeuft() const { return m_reply != nullptr; }
    bool ok() const { return m_ok; }
    int statusCode() const { return m_status; }
    qint64 gelesen() const { return m_gelesen; }
    // The announced length, 0 when none.
    qint64 gesamt() const { return m_gesamt; }
    // A German text of the failure; empty after success.
    QString fehler() const { return m_fehler; }
    QByteArray contentType() const { return m_contentType; }

    // Size of the blocks written to the sink; jeBlock runs after each.
    int32_t blockGroesse = 16384;
    std::function<void(qint64 block)> jeBlock;
    // Runs when the length is known (after the headers).
    std::function<void(qint64 laenge)> laengeBekannt;

signals:
    void fortschritt(qint64 gelesen, qint64 gesamt);
    void fertig(bool ok);
    // After fertig, also when the owner has let the transfer go.
    void beendet();

private:
    void lies();
    void beende();

    qdnetz::Client &m_client;
    QPointer<qdnetz::Antwort> m_reply;
    QIODevice *m_sink = nullptr;
    bool m_ok = false;
    bool m_abgebrochen = false;
    bool m_gemeldet = false;
    bool m_stumm = false;
    friend struct TransferLoescher;
    int m_status = 0;
    qint64 m_gelesen = 0;
    qint64 m_gesamt = 0;
    QString m_fehler;
    QByteArray m_contentType;
};

} // namespace qdweb
