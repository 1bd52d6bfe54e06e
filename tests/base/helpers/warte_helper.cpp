// Usage: qd_warte_helper waitms|waitms2 — waits 5000 ms, quits the application after 50 ms,
// and prints how long the wait lasted.
#include "base/oDates.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool zwei = argc > 1 && std::strcmp(argv[1], "waitms2") == 0;
    qint64 gewartet = -1;
    QTimer::singleShot(0, [&] {
        QElapsedTimer t;
        t.start();
        QTimer::singleShot(50, &app, &QCoreApplication::quit);
        if (zwei)
            oDates().waitms2(5000);
        else
            oDates().waitms(5000);
        gewartet = t.elapsed();
        QCoreApplication::quit();
    });
    app.exec();
    std::printf("%lld\n", static_cast<long long>(gewartet));
    return 0;
}
