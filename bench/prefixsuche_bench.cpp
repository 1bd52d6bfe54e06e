// (call, day) look-ups on the full prefix table made from the country file: mixed calls (each
// differs from the one before, so every look-up searches the table) and a repeated call
// (answered from the last-call memory).
#include "base/BaseHooks.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "prefix/PrefixDaten.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Tabelle
{
    QTemporaryDir dir;
    std::vector<QString> calls;
    int32_t tag = 0;

    Tabelle()
    {
        qddata::startSetups();
        qddata::startDBFkt();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        oSetups->getDirs()->DirDaten = dir.path() + '/';
        oSetups->getDirs()->DirEinstellungen = dir.path() + '/';
        const QString cty = QFileInfo(QStringLiteral(__FILE__))
                                .dir()
                                .absoluteFilePath(QStringLiteral("../resources/prefix/cty.dat"));
        QString fehler;
        if (!qdprefix::erstellePrefixDaten(dir.path(), cty, fehler))
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
        oPrefix->GlobPrefixMenue = false;
        tag = 45000;

        // Calls made from the table's own prefixes and whole calls.
        std::vector<QString> prefixe;
        TdbPrefix p(ePrefix, eTreiberSQLite);
        for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(false, true))
            if (!p.Prefix().endsWith(QLatin1Char('-')))
                prefixe.push_back(p.Prefix());
        std::mt19937 g(4711);
        for (int i = 0; i < 20000 && !prefixe.empty(); ++i) {
            const QString &x = prefixe[g() % prefixe.size()];
            calls.push_back(i % 3 == 0 ? x : x + QString::number(g() % 10) + QStringLiteral("AB"));
        }
    }
};

Tabelle &tabelle()
{
    static Tabelle t;
    return t;
}

void BM_FindePrefix_gemischt(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    size_t i = 0;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(t.calls[i], t.tag));
        i = (i + 1) % t.calls.size();
        ++n;
    }
    state.counters["lookups/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindePrefix_gemischt)->MinTime(3.0);

void BM_FindePrefix_wiederholt(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    const QString call = QStringLiteral("DL1ABC");
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(call, t.tag));
        ++n;
    }
    state.counters["lookups/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindePrefix_wiederholt)->MinTime(2.0);

// Label printing: runs of QSOs with the same station, so every fourth look-up is new.
void BM_FindePrefix_laeufe(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    size_t i = 0;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(t.calls[(i / 4) % t.calls.size()], t.tag));
        ++i;
        ++n;
    }
    state.counters["lookups/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindePrefix_laeufe)->MinTime(3.0);

// How many statements one mixed look-up sends to SQLite.
void BM_FindePrefix_Statements(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    int64_t anweisungen = 0, n = 0;
    qdbase::setSQLMonitorSink([&](const QString &) { ++anweisungen; });
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(t.calls[i], t.tag));
        i = (i + 1) % t.calls.size();
        ++n;
    }
    qdbase::setSQLMonitorSink({});
    state.counters["statements/lookup"] = double(anweisungen) / double(n);
}
BENCHMARK(BM_FindePrefix_Statements)->Iterations(20000);

} // namespace
