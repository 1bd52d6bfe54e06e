// The data window of the DB grid on 1 000 000 rows in the order of a two-column key: opening
// (first page, counted only on demand), PageDown, and a thumb jump (a move of a sixty-third of the table and
// the refresh after it), with the rows each one fetched.
#include "browse/DatenFenster.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Zeilen = 1000000;
constexpr int Sichtbar = 20;

struct Tabelle
{
    QTemporaryDir dir;
    ToSQLiteDriverListe liste;
    std::unique_ptr<TSqLiteDriver> treiber;

    Tabelle()
    {
        TSqliteTabelle t;
        t.TabelleName = QStringLiteral("QSOS");
        t.DateiPfad = dir.path() + QStringLiteral("/QSOS");
        t.TreiberTab = eTreiberTabUserDaten;
        t.SizeRec = 8;
        t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("CALL:string:KEY"),
                    QStringLiteral("BAND:longint:KEY"), QStringLiteral("NAME:ansistring:")};
        t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("CALL,BAND"),
                  QStringLiteral("BAND")};
        treiber = TSqLiteDriver::oeffne(t, liste);
        if (!treiber)
            return;
        treiber->keinSQLMonitor = true;
        // Calls repeat (300 000 different), so the key's second column orders within a call.
        treiber->getConnection()->exec(
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM c WHERE "
                           "x<") +
            QString::number(Zeilen - 1) +
            QStringLiteral(") INSERT INTO QSOS(CALL,BAND,NAME) SELECT printf('DL%07d', "
                           "(x*7919) % 300000), x % 5, 'Name ' || x FROM c;"));
    }
};

Tabelle &tabelle()
{
    static Tabelle t;
    return t;
}

void oeffne(TDatenFenster &f)
{
    Tabelle &t = tabelle();
    f.Connection = t.treiber->getConnection();
    f.Treiber = t.treiber.get();
    f.TableName = QStringLiteral("QSOS");
    f.IndexName = QStringLiteral("QSOS_index1");
    f.RowsetSize = 50;
    f.SetBufferCount(Sichtbar);
    f.Open();
}

void zaehler(benchmark::State &state, const TDatenFenster &f)
{
    const double n = double(state.iterations());
    state.counters["rows/op"] = f.zaehler.zeilen / n;
    state.counters["fetches/op"] = f.zaehler.fenster / n;
    state.counters["counts/op"] = f.zaehler.zaehlungen / n;
    state.counters["skips/op"] = f.zaehler.spruenge / n;
}

// Open and fetch the first page; the table is counted only when a count is asked for.
void BM_OeffnenErsteSeite(benchmark::State &state)
{
    if (!tabelle().treiber) {
        state.SkipWithError("Tabelle nicht geöffnet");
        return;
    }
    TDatenFenster f;
    oeffne(f);
    f.zaehler = {};
    for (auto _ : state) {
        f.Close();
        f.Open();
        benchmark::DoNotOptimize(f.WertAnzeige(Sichtbar - 1, QStringLiteral("CALL")));
    }
    if (f.RecordCount() != Zeilen)
        state.SkipWithError("falsche Zeilenzahl");
    zaehler(state, f);
}
BENCHMARK(BM_OeffnenErsteSeite)->Unit(benchmark::kMillisecond);

// One page (19 rows) down and the rows of the new page read.
void BM_PageDown(benchmark::State &state)
{
    TDatenFenster f;
    oeffne(f);
    f.zaehler = {};
    for (auto _ : state) {
        if (f.RecNo() > Zeilen - 100) {
            state.PauseTiming();
            f.First();
            state.ResumeTiming();
        }
        f.MoveBy(Sichtbar - 1);
        for (int i = 0; i < f.ShownRows(); ++i)
            benchmark::DoNotOptimize(f.WertAnzeige(i, QStringLiteral("CALL")));
    }
    zaehler(state, f);
}
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);

// The thumb dragged by a few positions of 63: a move by that share of the table, then the
// refresh the grid does after a jump.
void BM_Daumensprung(benchmark::State &state)
{
    TDatenFenster f;
    oeffne(f);
    const int schritt = int(std::nearbyint(double(state.range(0)) * Zeilen / 63));
    f.zaehler = {};
    int richtung = 1;
    for (auto _ : state) {
        if (f.RecNo() + richtung * schritt > Zeilen || f.RecNo() + richtung * schritt < 1)
            richtung = -richtung;
        f.MoveBy(richtung * schritt);
        f.Refresh();
        for (int i = 0; i < f.ShownRows(); ++i)
            benchmark::DoNotOptimize(f.WertAnzeige(i, QStringLiteral("CALL")));
    }
    zaehler(state, f);
}
BENCHMARK(BM_Daumensprung)->Arg(1)->Arg(8)->Arg(30)->Unit(benchmark::kMillisecond);

// A jump to a record by reference (locate by hrowID: one count of the rows before it).
void BM_LocateRef(benchmark::State &state)
{
    TDatenFenster f;
    oeffne(f);
    f.zaehler = {};
    int64_t ref = 1;
    for (auto _ : state) {
        ref = (ref * 48271) % Zeilen + 1;
        f.Locate(QStringLiteral("hrowID"), ref);
    }
    zaehler(state, f);
}
BENCHMARK(BM_LocateRef)->Unit(benchmark::kMillisecond);

} // namespace
