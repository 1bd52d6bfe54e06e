#pragma once
// Numbered window messages on Qt's event loop. A message is a WindowMessageEvent sent to
// (at once) or posted to (after the current handler returns) a QObject, normally a window.
// Receivers handle it in event() or through a MessageHandler filter.
#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>

namespace qdplatform {

constexpr int WM_APP = 0x8000;
// The program's own messages: WM_APP + 400 ... WM_APP + 476.
constexpr int WM_QD_FIRST = WM_APP + 400; // 33168
constexpr int WM_QD_LAST = WM_APP + 476;  // 33244

namespace qdmsg {
constexpr int AktElementInEigenschaften = 33168;
constexpr int Maskeneditor = 33169;
constexpr int Startseite = 33170;
constexpr int DruckeSeite = 33230;
constexpr int SchliesseHauptfenster = 33231;
constexpr int Fortschritt = 33232;
constexpr int StartfensterZu = 33237;
constexpr int LabelAssistent = 33238;
constexpr int NeuFertigstellen = 33239;
constexpr int LabelNeu = 33242;
constexpr int LabelAendern = 33243;
constexpr int LabelListe = 33244;
} // namespace qdmsg

class WindowMessageEvent : public QEvent
{
public:
    WindowMessageEvent(int msg, qintptr wParam, qintptr lParam);
    // A message that carries a text: lParam points to the characters of the event's own
    // copy, which lives as long as the event.
    WindowMessageEvent(int msg, qintptr wParam, const QString &text);
    static QEvent::Type eventType();

    int msg;
    qintptr wParam;
    qintptr lParam;
    qintptr result = 0;
    QString text;
};

// Delivers the message once the event loop runs again.
void postMessage(QObject *target, int msg, qintptr wParam = 0, qintptr lParam = 0);
// The same with a text that travels with the message (lParam points to its characters).
void postMessage(QObject *target, int msg, qintptr wParam, const QString &text);
// Delivers the message now and answers the receiver's result (0 when unhandled).
qintptr sendMessage(QObject *target, int msg, qintptr wParam = 0, qintptr lParam = 0);
// The program's top-level windows (with nurErstellte only those whose native window exists).
// The ui installs the source; without one there are none.
using FensterQuelle = std::function<QList<QObject *>(bool nurErstellte)>;
// Installs the source and hands back the one it replaces.
FensterQuelle setzeFensterQuelle(FensterQuelle quelle);
QList<QObject *> topLevelFenster(bool nurErstellte = false);

// To every top-level window of the program.
void postMessageToAll(int msg, qintptr wParam = 0, qintptr lParam = 0);
void sendMessageToAll(int msg, qintptr wParam = 0, qintptr lParam = 0);

// Routes the messages that reach one object to a function; owned by (and ends with) that object.
class MessageHandler : public QObject
{
public:
    using Handler = std::function<qintptr(int msg, qintptr wParam, qintptr lParam)>;
    MessageHandler(QObject *target, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler handler_;
};

} // namespace qdplatform
