// The SQLite driver on 1 KB records: 100 000 inserts in one batch against the sqlite3 shell,
// and whole walks in key order (windows of 50 rows, each continued from the last row by key)
// against a plain SELECT over 10 000, 100 000 and 1 000 000 rows.
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <sqlite3.h>

namespace {

// Size in bytes of one record: SizeRec, the fill of each inserted row and the last byte read in
// the walks depend on it. The SQL texts spell out 1024 themselves, so a change here must be made
// there too.
constexpr int RecGroesse = 1024;

// Carries Ref between the record buffer and the named fields, into the buffer when InBuffer is set
// and out of it otherwise. Ref lies in bytes 4 to 7 in the machine's byte order; memcpy moves it
// without asking for an aligned address.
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
    // The order counts: the walks pass 2 to get the order of Ref, the second entry.
    t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("Ref")};
    t.Zuordnen = zuordnen;
    return t;
}

// Used only for the shell's database. Its two indexes make the shell pay for index upkeep on every
// row as well.
const char *kSchema =
    "CREATE TABLE IF NOT EXISTS T (hrowID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE,"
    "Ref INTEGER,Rec BLOB );\nCREATE INDEX IF NOT EXISTS T_index0 ON T (hrowID);\n"
    "CREATE INDEX IF NOT EXISTS T_index1 ON T (Ref);\n";

// Runs the sqlite3 shell on a database with a script; answers the seconds it took, or -1.
double shell(const QString &db, const QString &scriptFile)
{
    // The time includes starting the process and parsing the script. There is no time limit; a
    // shell that can't be started or exits with an error gives -1.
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
    // The file is closed on return, so the whole text is on hand before the shell is started on
    // it.
    QFile f(datei);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}

void BM_Insert1KB(benchmark::State &state)
{
    const int n = int(state.range(0));
    double wir = 0, sh = 0;
    for (auto _ : state) {
        // Declared first and so destroyed last: the directory is removed after the driver and its
        // list are gone.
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
            // The order matters: the fill covers the whole record, so Ref and the four zero bytes
            // must come after it. For i = 300 the fill byte is 44 and bytes 4 to 7 hold 300.
            std::memset(b, i & 0xFF, RecGroesse);
            const int32_t ref = i;
            std::memcpy(b + 4, &ref, 4);
            std::memset(b, 0, 4);
            d->Add(0, true);
        }
        // Ending the batch belongs to the measured time, as COMMIT does for the shell.
        d->EndCache();
        wir = t.elapsed() / 1000.0;

        state.PauseTiming();
        QByteArray script = kSchema;
        // One transaction for all rows; without it SQLite would commit each INSERT on its own.
        script += "BEGIN;\n";
        for (int i = 0; i < n; ++i)
            script +=
                "INSERT INTO T(Ref,Rec) VALUES (" + QByteArray::number(i) + ",zeroblob(1024));\n";
        script += "COMMIT;\n";
        schreibe(dir.filePath(QStringLiteral("ins.sql")), script);
        sh = shell(dir.filePath(QStringLiteral("shell.db")),
                   dir.filePath(QStringLiteral("ins.sql")));
        state.ResumeTiming();
    }
    state.counters["rows/s"] = n / wir;
    // A failed shell run, -1, is shown as rate 0.
    state.counters["shell rows/s"] = sh > 0 ? n / sh : 0;
}
BENCHMARK(BM_Insert1KB)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// Whole walks in key order through the record API (first window, then the following
// windows) against one prepared SELECT stepped over every row with the C API, on n rows of
// 1 KB. Every row's record is read on both sides.
void BM_WalkKeyOrder(benchmark::State &state)
{
    const int n = int(state.range(0));
    double vor = 0, rueck = 0, select = 0;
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
            QStringLiteral(
                "WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM c WHERE x<%1) "
                "INSERT INTO T(Ref,Rec) SELECT (x*7919) % %2, randomblob(1024) FROM c;")
                .arg(n - 1)
                .arg(n));

        auto plain = [&] {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(d->getConnection()->handle(), "SELECT * FROM T ORDER BY Ref", -1,
                               &st, nullptr);
            int zeilen = 0;
            int64_t summe = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                summe += sqlite3_column_int64(st, 1);
                const auto *b = static_cast<const uint8_t *>(sqlite3_column_blob(st, 2));
                // Reads the last byte of the record, as the walks do; the index needs a blob that
                // isn't empty.
                summe += b[sqlite3_column_bytes(st, 2) - 1];
                ++zeilen;
            }
            sqlite3_finalize(st);
            benchmark::DoNotOptimize(summe);
            return zeilen;
        };
        plain(); // warms the file cache for all three
        QElapsedTimer t;
        t.start();
        const int p = plain();
        select = t.elapsed() / 1000.0;

        int zeilen = 0;
        t.restart();
        // A false result ends the walk, whatever its cause, so only the row count tells a full
        // walk from one cut short.
        for (bool ok = d->Erste(2, false, true); ok; ok = d->Naechste(2)) {
            benchmark::DoNotOptimize(d->getPRec(false)[RecGroesse - 1]);
            ++zeilen;
        }
        vor = t.elapsed() / 1000.0;
        const int z1 = zeilen;

        zeilen = 0;
        t.restart();
        for (bool ok = d->Letzte(2, false, true); ok; ok = d->Vorige(2)) {
            benchmark::DoNotOptimize(d->getPRec(false)[RecGroesse - 1]);
            ++zeilen;
        }
        rueck = t.elapsed() / 1000.0;
        // Catches rows lost or read twice where one window continues the last, unless they cancel
        // out; the order itself isn't checked. The clean-up below still runs after a mismatch.
        if (p != n || z1 != n || zeilen != n)
            state.SkipWithError("nicht jede Zeile gelesen");
        d.reset();
        liste.SchliesseConnections(false);
        state.ResumeTiming();
    }
    state.counters["select s"] = select;
    state.counters["vor s"] = vor;
    state.counters["rueck s"] = rueck;
    // A ratio of 2 means the walk took twice as long as the plain SELECT.
    state.counters["vor/select"] = vor / select;
    state.counters["rueck/select"] = rueck / select;
}
BENCHMARK(BM_WalkKeyOrder)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
