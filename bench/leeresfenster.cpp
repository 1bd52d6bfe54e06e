// The yardstick of bench/kaltstart.sh: an empty main window. With QD_KALTSTART_T0 (the launch
// time in nanoseconds since the epoch) it writes the time to its first mapped window to stderr
// and ends there.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace {

double cpuMs()
{
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
}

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
    // When main began and when QApplication stood: the part that both programs share.
    qint64 imMain = 0;
    qint64 anwendung = 0;
    double cpuMain = 0;
    double cpuAnwendung = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWindow *>(o);
        if (e->type() == QEvent::Expose && w && w->isExposed()) {
            const qint64 jetzt = jetztNs();
            std::fprintf(stderr, "%8.1f ms  (CPU %6.1f)  main\n", (imMain - t0) / 1e6, cpuMain);
            std::fprintf(stderr, "%8.1f ms  (CPU %6.1f)  QApplication\n", (anwendung - t0) / 1e6,
                         cpuAnwendung);
            std::fprintf(stderr, "%8.1f ms  (CPU %6.1f)  gemappt\n", (jetzt - t0) / 1e6, cpuMs());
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
    const qint64 tMain = jetztNs();
    const double cpuMain = cpuMs();
    QApplication app(argc, argv);
    const qint64 tAnwendung = jetztNs();
    const double cpuAnwendung = cpuMs();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Leeres Fenster"));
    w.resize(1024, 700);
    bool ok = false;
    const qint64 t0 = qEnvironmentVariable("QD_KALTSTART_T0").toLongLong(&ok);
    TErstesBild messung(ok ? t0 : 0);
    messung.imMain = tMain;
    messung.anwendung = tAnwendung;
    messung.cpuMain = cpuMain;
    messung.cpuAnwendung = cpuAnwendung;
    if (ok) {
        w.winId();
        w.windowHandle()->installEventFilter(&messung);
    }
    w.showMaximized();
    return app.exec();
}
