// The QSO logbook on SQLite at 10 000, 100 000 and 1 000 000 QSOs: a whole walk through the
// record API (Erste/Naechste in the order of key 1) reading the fields of a user's list of every
// QSO (date, call, DXCC, both QSL marks, band, mode, frequency, name, time, and the distance,
// which has no column), beside a plain SELECT of the 10 columns in the same order, each value
// turned into a QString
// (before and after the walk, so that it meets the same load of the machine), and beside a
// plain SELECT * that fetches every column and the record blob as the record API must, the 10
// columns turned into QStrings (the floor of a walk over whole rows), the walk and the first
// peer each run once untimed first; and one write batch of QSOs added with Add(eDBAddFast)
// beside the same records added through the driver with Fast=true, each in a child process of its
// own so that the peak memory (VmHWM) belongs to that batch alone. QD_BENCH_QSOS (e.g.
// "10000,100000") and QD_BENCH_BATCH (default 1000000) choose the sizes.
#include "qsologbuch.h"
#include "base/BaseHooks.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const uint8_t kFelder[11] = {1, 2, 3, 12, 13, 15, 16, 18, 19, 44, 68};
const char *kSpalten = "QSO_DATE,CALL,DXCC_PFX,QSL_RCVD,QSL_SENT,BC,MODE,FREQ,NAME,TIME_ON";

// CPU seconds of this thread: on a loaded machine they stand beside the wall-clock seconds.
double cpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The walk and its peer on n QSOs in a child process; writes the seconds of both (-1: failed).
void laufe(int n, int fd)
{
    int argc = 1;
    char name[] = "bench_qsowalk";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QApplication> a;
    if (!QCoreApplication::instance())
        a = std::make_unique<QApplication>(argc, argv);
    double werte[5] = {-1, -1, -1, -1, -1};
    {
        qsobench::Umgebung u;
        qsobench::Tabelle t;
        const QString fehler = qsobench::fuelleLogbuch(u, n, t);
        if (!fehler.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            _exit(1);
        }
        // The peer on its own connection, warming the file cache for both.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(t.datei.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray sel =
            QByteArray("SELECT ") + kSpalten + " FROM " + t.name.toUtf8() + " ORDER BY hrowID";
        auto plain = [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sel.constData(), -1, &st, nullptr);
            int z = 0;
            qint64 laenge = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int i = 0; i < 10; ++i)
                    laenge += QString::fromUtf8(
                                  reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                  sqlite3_column_bytes(st, i))
                                  .size();
                ++z;
            }
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(laenge);
            return z;
        };
        // Whole rows: every column fetched in its stored kind (texts and the blob copied), the 10
        // columns as text.
        const QByteArray alle = QByteArray("SELECT * FROM ") + t.name.toUtf8() + " ORDER BY hrowID";
        auto ganz = [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, alle.constData(), -1, &st, nullptr);
            int spalten[10];
            for (int i = 0; i < 10; ++i) {
                spalten[i] = -1;
                const QByteArray n = QByteArray(kSpalten).split(',').at(i);
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    if (n == sqlite3_column_name(st, c))
                        spalten[i] = c;
            }
            QByteArray puffer(8192, 0);
            int z = 0;
            qint64 laenge = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    // Each value in its stored kind, as the driver fetches it.
                    const void *b = nullptr;
                    switch (sqlite3_column_type(st, c)) {
                    case SQLITE_INTEGER:
                        laenge += sqlite3_column_int64(st, c);
                        break;
                    case SQLITE_FLOAT:
                        laenge += qint64(sqlite3_column_double(st, c));
                        break;
                    case SQLITE_TEXT:
                        b = sqlite3_column_text(st, c);
                        break;
                    case SQLITE_BLOB:
                        b = sqlite3_column_blob(st, c);
                        break;
                    default:
                        break;
                    }
                    const int n = b ? qMin(sqlite3_column_bytes(st, c), int(puffer.size())) : 0;
                    if (n > 0)
                        std::memcpy(puffer.data(), b, size_t(n));
                    laenge += n;
                }
                for (int i : spalten)
                    if (i >= 0)
                        laenge += QString::fromUtf8(
                                      reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i))
                                      .size();
                ++z;
            }
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(laenge);
            return z;
        };
        {
            sqlite3_stmt *st = nullptr;
            const QByteArray q = "SELECT avg(length(Rec)), avg(RecSize), (SELECT page_size FROM pragma_page_size), (SELECT cache_size FROM pragma_cache_size), count(*) FROM " + t.name.toUtf8();
            sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
            if (sqlite3_step(st) == SQLITE_ROW)
                std::fprintf(stderr, "Rec %f RecSize %f page %d cache %d n %d\n", sqlite3_column_double(st, 0), sqlite3_column_double(st, 1), sqlite3_column_int(st, 2), sqlite3_column_int(st, 3), sqlite3_column_int(st, 4));
            sqlite3_finalize(st);
            sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master", -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) std::fprintf(stderr, "%s\n", (const char*)sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        plain();
        QElapsedTimer uhr;
        double c = cpu();
        uhr.start();
        const int p = plain();
        const double selectVor = double(uhr.nsecsElapsed()) / 1e9;
        const double selectVorCpu = cpu() - c;
        uhr.restart();
        const int g = ganz();
        const double ganzVor = double(uhr.nsecsElapsed()) / 1e9;

        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        qint64 laenge = 0;
        auto walk = [&] {
            int z = 0;
            for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
                for (uint8_t f : kFelder)
                    laenge += q.LbGet(f).size();
                ++z;
            }
            return z;
        };
        // Warmed once as the peer is: both read from their connection's page cache.
        {
            int k = 0;
            qdbase::setSQLMonitorSink([&](const QString &t) { if (k++ < 8) std::fprintf(stderr, "SQL %s\n", qPrintable(t.left(600))); });
        }
        qdbase::setSQLMonitorSink({});
        for (int r = 0; r < (getenv("QD_WALK_REP") ? atoi(getenv("QD_WALK_REP")) : 1); ++r) walk();
        c = cpu();
        uhr.restart();
        const int z = walk();
        const double lauf = double(uhr.nsecsElapsed()) / 1e9;
        const double laufCpu = cpu() - c;
        benchmark::DoNotOptimize(laenge);
        // The peer once more after the walk: the mean of both stands beside the walk.
        c = cpu();
        uhr.restart();
        plain();
        const double select = (selectVor + double(uhr.nsecsElapsed()) / 1e9) / 2;
        const double selectCpu = (selectVorCpu + cpu() - c) / 2;
        uhr.restart();
        ganz();
        const double selectAlle = (ganzVor + double(uhr.nsecsElapsed()) / 1e9) / 2;
        sqlite3_close(db);
        if (p != n || z != n || g != n)
            std::fprintf(stderr, "gelesen: SELECT %d, SELECT * %d, Erste/Naechste %d von %d\n", p,
                         g, z, n);
        if (p == n && z == n && g == n) {
            werte[0] = lauf;
            werte[1] = select;
            werte[2] = selectAlle;
            werte[3] = laufCpu;
            werte[4] = selectCpu;
        }
    }
    if (write(fd, werte, sizeof werte) != sizeof werte)
        _exit(1);
}

// Runs f(fd) in a child process and reads k doubles from it.
template <class F> bool imKind(F f, double *werte, size_t k)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return false;
    const pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        f(rohr[1]);
        _exit(0);
    }
    close(rohr[1]);
    const bool gelesen = read(rohr[0], werte, k * sizeof(double)) == ssize_t(k * sizeof(double));
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    return gelesen;
}

void BM_Lauf(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        double werte[5] = {-1, -1, -1, -1, -1};
        if (!imKind([n](int fd) { laufe(n, fd); }, werte, 5) || werte[0] < 0) {
            state.SkipWithError("Lauf gescheitert");
            return;
        }
        const double lauf = werte[0], select = werte[1], alle = werte[2];
        state.counters["Lauf_s"] = lauf;
        state.counters["SELECT_s"] = select;
        state.counters["SELECT*_s"] = alle;
        state.counters["Lauf/SELECT"] = lauf / select;
        state.counters["Lauf/SELECT*"] = lauf / alle;
        state.counters["CPU Lauf/SELECT"] = werte[3] / werte[4];
        std::printf("Lauf %8d QSOs: Erste/Naechste %8.3f s, SELECT %7.3f s, Verhältnis %5.1f; "
                    "SELECT * %7.3f s, Verhältnis %5.1f; CPU %7.3f s gegen %7.3f s, "
                    "Verhältnis %5.2f (Ziel 2)\n",
                    n, lauf, select, lauf / select, alle, lauf / alle, werte[3], werte[4],
                    werte[3] / werte[4]);
    }
}

// One batch of n QSOs in a child process; writes seconds, peak memory before and after.
void schreibeStapel(int n, bool direkt, int fd)
{
    int argc = 1;
    char name[] = "bench_qsowalk";
    char *argv[] = {name, nullptr};
    std::unique_ptr<QApplication> a;
    if (!QCoreApplication::instance())
        a = std::make_unique<QApplication>(argc, argv);
    double werte[3] = {-1, 0, 0};
    {
        qsobench::Umgebung u;
        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TdbTreiber *tr = q.getDB();
        TSqLiteDriver *d = tr ? tr->SqLiteTreiber : nullptr;
        if (d) {
            werte[1] = qsobench::spitzeMB();
            QElapsedTimer uhr;
            uhr.start();
            bool ok = true;
            if (direkt)
                d->StartCache(false);
            else
                q.StartCache(false);
            for (int x = 0; x < n && ok; ++x) {
                qsobench::setzeQSO(q, qsobench::qsoWerte(x, n));
                if (direkt) {
                    const TLogbuchQd r = q.getRecVx3();
                    std::memcpy(d->getPRec(false), &r, sizeof r);
                    ok = d->Add(0, true);
                } else {
                    ok = q.Add(eDBAddFast, false);
                }
            }
            if (direkt)
                d->EndCache();
            else
                q.EndCache(true);
            if (ok && q.getAnzQSO() >= 0)
                werte[0] = double(uhr.nsecsElapsed()) / 1e9;
            werte[2] = qsobench::spitzeMB();
        }
    }
    if (write(fd, werte, sizeof werte) != sizeof werte)
        _exit(1);
}

void BM_Stapel(benchmark::State &state)
{
    const int n = int(state.range(0));
    const bool direkt = state.range(1) != 0;
    for (auto _ : state) {
        double werte[3] = {-1, 0, 0};
        const bool gelesen =
            imKind([n, direkt](int fd) { schreibeStapel(n, direkt, fd); }, werte, 3);
        if (!gelesen || werte[0] < 0) {
            state.SkipWithError("Stapel gescheitert");
            return;
        }
        state.counters["s"] = werte[0];
        state.counters["QSO_s"] = n / werte[0];
        state.counters["VmHWM_MB"] = werte[2];
        state.counters["Zuwachs_MB"] = werte[2] - werte[1];
        std::printf("Stapel %8d QSOs %-22s %7.1f s, Spitze %7.0f MB (vorher %4.0f MB)\n", n,
                    direkt ? "Treiber Add(Fast=true):" : "Add(eDBAddFast):", werte[0], werte[2],
                    werte[1]);
    }
}

const bool registriert = [] {
    for (int n : qsobench::groessen("QD_BENCH_BATCH", {1000000}))
        for (int direkt : {0, 1})
            benchmark::RegisterBenchmark(direkt ? "BM_StapelTreiberFast" : "BM_StapelAddFast",
                                         BM_Stapel)
                ->Args({n, direkt})
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    for (int n : qsobench::groessen("QD_BENCH_QSOS", {10000, 100000, 1000000}))
        benchmark::RegisterBenchmark("BM_Lauf", BM_Lauf)
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
