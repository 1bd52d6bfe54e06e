#pragma once
// Waiting in the web tests without Qt Network.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace qdwebtest {

// Runs the event loop until pred holds or ms have passed; answers pred().
template <class P> bool warteBis(P pred, int ms = 5000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!pred() && uhr.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

} // namespace qdwebtest
