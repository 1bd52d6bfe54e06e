// The yardstick of bench/kaltstart.sh: an empty main window. With QD_KALTSTART_T0 (the launch
// time in nanoseconds since the epoch) it writes the time to its first mapped window to stderr
// and ends there.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

qint64 jetztNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class TErstesBild : public QObject
{
public:
    explicit TErstesBild(qint64 t0) : t0(t0) {}
    // When QApplication stood: the part that both programs share.
    qint64 anwendung = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWindow *>(o);
        if (e->type() == QEvent::Expose && w && w->isExposed()) {
            const qint64 jetzt = jetztNs();
            std::fprintf(stderr, "%8.1f ms  QApplication\n", (anwendung - t0) / 1e6);
            std::fprintf(stderr, "%8.1f ms  gemappt\n", (jetzt - t0) / 1e6);
            std::fflush(stderr);
            std::_Exit(0);
        }
        return false;
    }

private:
    qint64 t0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const qint64 tAnwendung = jetztNs();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Leeres Fenster"));
    w.resize(1024, 700);
    bool ok = false;
    const qint64 t0 = qEnvironmentVariable("QD_KALTSTART_T0").toLongLong(&ok);
    TErstesBild messung(ok ? t0 : 0);
    messung.anwendung = tAnwendung;
    if (ok) {
        w.winId();
        w.windowHandle()->installEventFilter(&messung);
    }
    w.showMaximized();
    return app.exec();
}
