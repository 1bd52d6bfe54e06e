/*
 * Carries numbered messages as one registered Qt event type, either queued with postEvent or
 * delivered at once with sendEvent. The broadcast functions take their targets from a replaceable
 * window source and hand each one to the single-target functions. A MessageHandler filter on the
 * target turns the event back into a function call and stores the answer in result, which
 * sendMessage reads.
 */
#include "platform/windowmessages.h"

#include <QCoreApplication>
#include <QPointer>

namespace qdplatform {

WindowMessageEvent::WindowMessageEvent(int m, qintptr w, qintptr l)
    : QEvent(eventType()), msg(m), wParam(w), lParam(l)
{
}

WindowMessageEvent::WindowMessageEvent(int m, qintptr w, const QString &t)
    : QEvent(eventType()), msg(m), wParam(w), lParam(0), text(t)
{
    // Taken from the member text, not from the parameter, so the pointer stays valid while the
    // event lives and text is unchanged.
    lParam = reinterpret_cast<qintptr>(text.utf16());
}

QEvent::Type WindowMessageEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void postMessage(QObject *target, int msg, qintptr wParam, qintptr lParam)
{
    // postEvent takes ownership and deletes the event after delivery, so it must come from the
    // heap.
    if (target)
        QCoreApplication::postEvent(target, new WindowMessageEvent(msg, wParam, lParam));
}

void postMessage(QObject *target, int msg, qintptr wParam, const QString &text)
{
    if (target)
        QCoreApplication::postEvent(target, new WindowMessageEvent(msg, wParam, text));
}

qintptr sendMessage(QObject *target, int msg, qintptr wParam, qintptr lParam)
{
    if (!target)
        return 0;
    // sendEvent leaves ownership here, so a local event is enough and its result can still be read
    // afterwards.
    WindowMessageEvent ev(msg, wParam, lParam);
    QCoreApplication::sendEvent(target, &ev);
    return ev.result;
}

namespace {

FensterQuelle &fensterQuelle()
{
    static FensterQuelle q;
    return q;
}

} // namespace

FensterQuelle setzeFensterQuelle(FensterQuelle quelle)
{
    // After the swap the parameter holds the previous source, which a caller can keep and install
    // again later.
    std::swap(quelle, fensterQuelle());
    return quelle;
}

QList<QObject *> topLevelFenster(bool nurErstellte)
{
    const FensterQuelle &q = fensterQuelle();
    return q ? q(nurErstellte) : QList<QObject *>();
}

void postMessageToAll(int msg, qintptr wParam, qintptr lParam)
{
    for (QObject *w : topLevelFenster())
        postMessage(w, msg, wParam, lParam);
}

void sendMessageToAll(int msg, qintptr wParam, qintptr lParam)
{
    // A receiver may close windows; keep guarded pointers.
    QList<QPointer<QObject>> targets;
    for (QObject *w : topLevelFenster())
        targets.append(w);
    for (const auto &w : targets)
        if (w)
            sendMessage(w, msg, wParam, lParam);
}

MessageHandler::MessageHandler(QObject *target, Handler handler)
    : QObject(target), handler_(std::move(handler))
{
    target->installEventFilter(this);
}

bool MessageHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == WindowMessageEvent::eventType() && watched == parent()) {
        auto *m = static_cast<WindowMessageEvent *>(event);
        m->result = handler_(m->msg, m->wParam, m->lParam);
        // Returning true ends the delivery, so the target's own event() does not see the message.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qdplatform
