// The SQLite driver against the sqlite3 shell doing the same statements on the same machine:
// 100 000 inserts of 1 KB records in one batch, and a windowed key-order walk (50 rows per
// window, the driver's "LIMIT offset,50" texts) over 100 000 and 1 000 000 rows.
//
// Each window skips its offset from the start of the index, so a whole walk costs about
// n * n / 100 index steps: ten times the rows take about a hundred times as long, in the
// driver and in the shell alike (on an 8-core 2.1 GHz machine: 100 000 rows in about 4 s,
// 1 000 000 rows in 380 to 500 s).
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int RecGroesse = 1024;

void zuordnen(uint8_t *buf, TSqliteFelder &F, bool InBuffer, TSqLiteDriver *)
{
    int32_t r;
    if (InBuffer) {
        r = F.getWert(QStringLiteral("Ref")).toInt();
        std::memcpy(buf + 4, &r, 4);
    } else {
        std::memcpy(&r, buf + 4, 4);
        F.SetWert(QStringLiteral("Ref"), QString::number(r));
    }
}

TSqliteTabelle tabelle(const QString &ordner)
{
    TSqliteTabelle t;
    t.TabelleName = QStringLiteral("T");
    t.DateiPfad = ordner + QStringLiteral("/T");
    t.TreiberTab = eTreiberTabUserDaten;
    t.SizeRec = RecGroesse;
    t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("Ref:longint:KEY"),
                QStringLiteral("Rec:BLOB:")};
    t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("Ref")};
    t.Zuordnen = zuordnen;
    return t;
}

const char *kSchema =
    "CREATE TABLE IF NOT EXISTS T (hrowID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE,"
    "Ref INTEGER,Rec BLOB );\nCREATE INDEX IF NOT EXISTS T_index0 ON T (hrowID);\n"
    "CREATE INDEX IF NOT EXISTS T_index1 ON T (Ref);\n";

// Runs the sqlite3 shell on a database with a script; answers the seconds it took, or -1.
double shell(const QString &db, const QString &scriptFile)
{
    QProcess p;
    p.setStandardInputFile(scriptFile);
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sqlite3"), {db});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return -1;
    return t.elapsed() / 1000.0;
}

void schreibe(const QString &datei, const QByteArray &text)
{
    QFile f(datei);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

void BM_Insert1KB(benchmark::State &state)
{
    const int n = int(state.range(0));
    double wir = 0, sh = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        ToSQLiteDriverListe liste;
        auto d = TSqLiteDriver::oeffne(tabelle(dir.path()), liste);
        if (!d) {
            state.SkipWithError("Tabelle nicht geöffnet");
            return;
        }
        d->keinSQLMonitor = true;
        QElapsedTimer t;
        t.start();
        d->StartCache(true);
        for (int i = 0; i < n; ++i) {
            uint8_t *b = d->getPRec(false);
            std::memset(b, i & 0xFF, RecGroesse);
            const int32_t ref = i;
            std::memcpy(b + 4, &ref, 4);
            std::memset(b, 0, 4);
            d->Add(0, true);
        }
        d->EndCache();
        wir = t.elapsed() / 1000.0;

        state.PauseTiming();
        QByteArray script = kSchema;
        script += "BEGIN;\n";
        for (int i = 0; i < n; ++i)
            script += "INSERT INTO T(Ref,Rec) VALUES (" + QByteArray::number(i) + ",zeroblob(1024));\n";
        script += "COMMIT;\n";
        schreibe(dir.filePath(QStringLiteral("ins.sql")), script);
        sh = shell(dir.filePath(QStringLiteral("shell.db")), dir.filePath(QStringLiteral("ins.sql")));
        state.ResumeTiming();
    }
    state.counters["rows/s"] = n / wir;
    state.counters["shell rows/s"] = sh > 0 ? n / sh : 0;
}
BENCHMARK(BM_Insert1KB)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WalkWindowed(benchmark::State &state)
{
    const int n = int(state.range(0));
    double wir = 0, sh = 0;
    int gelesen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ToSQLiteDriverListe liste;
        auto d = TSqLiteDriver::oeffne(tabelle(dir.path()), liste);
        if (!d) {
            state.SkipWithError("Tabelle nicht geöffnet");
            return;
        }
        d->keinSQLMonitor = true;
        // Ref is a permutation of 0..n-1, so key order differs from row order.
        d->getConnection()->exec(
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM c WHERE x<%1) "
                           "INSERT INTO T(Ref,Rec) SELECT (x*7919) % %2, zeroblob(1024) FROM c;")
                .arg(n - 1)
                .arg(n));
        state.ResumeTiming();

        QElapsedTimer t;
        t.start();
        gelesen = 0;
        bool ok = d->Erste(2, false, true);
        while (ok) {
            benchmark::DoNotOptimize(d->getPRec(false));
            ++gelesen;
            ok = d->Naechste(2);
        }
        wir = t.elapsed() / 1000.0;

        state.PauseTiming();
        QByteArray script = ".output /dev/null\nSELECT * FROM T ORDER BY Ref LIMIT 50;\n";
        for (int off = 50; off <= n; off += 50)
            script += "SELECT * FROM T INDEXED BY T_index1 ORDER BY Ref LIMIT " + QByteArray::number(off) +
                      ",50;\n";
        schreibe(dir.filePath(QStringLiteral("walk.sql")), script);
        d.reset();
        liste.SchliesseConnections(false);
        sh = shell(dir.filePath(QStringLiteral("userdaten.db")), dir.filePath(QStringLiteral("walk.sql")));
        state.ResumeTiming();
    }
    if (gelesen != n)
        state.SkipWithError("nicht jede Zeile gelesen");
    state.counters["rows/s"] = n / wir;
    state.counters["shell rows/s"] = sh > 0 ? n / sh : 0;
    state.counters["s"] = wir;
    state.counters["shell s"] = sh;
}
BENCHMARK(BM_WalkWindowed)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
