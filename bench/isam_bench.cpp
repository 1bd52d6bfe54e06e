// The ISAM engine's B-tree next to an SQLite table with an index: one million random keys of
// 20 bytes inserted, each found again, and the whole index walked in key order.
#include "isam/IsamEngine.h"
#include "isam/IsamKeys.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace qdisam;

namespace {

constexpr int KeyCount = 1000000;
constexpr int KeyLen = 20;

// State shared by all benchmarks of the run, so that both engines get the same keys in the same
// order.
struct Data
{
    QTemporaryDir dir;
    std::vector<QByteArray> keys;     // in insertion order
    std::vector<int32_t> lookupOrder; // a shuffled order for the finds
    // Set once a build has succeeded. The find and walk benchmarks then reuse the table instead of
    // building it again.
    bool isamBuilt = false;
    bool sqliteBuilt = false;
};

// Fills the shared state on the first call and returns the same object afterwards. IsamInit runs
// here too, so data() has to be called before any other ISAM call; isamTable() does that by
// itself.
Data &data()
{
    static Data d;
    if (d.keys.empty()) {
        // The fixed seed gives the same keys in every run, which keeps results comparable.
        std::mt19937 rng(4711);
        static const char alphabet[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        d.keys.reserve(KeyCount);
        for (int i = 0; i < KeyCount; ++i) {
            QByteArray k(KeyLen, '\0');
            // The alphabet has 62 characters, so the remainder 0 to 61 reaches each of them but
            // not the terminating null.
            for (char &c : k)
                c = alphabet[rng() % 62];
            d.keys.push_back(k);
        }
        d.lookupOrder.resize(KeyCount);
        for (int i = 0; i < KeyCount; ++i)
            d.lookupOrder[size_t(i)] = i;
        std::shuffle(d.lookupOrder.begin(), d.lookupOrder.end(), rng);
        IsamInit(0, 160);
    }
    return d;
}

QByteArray isamTable()
{
    return QFile::encodeName(data().dir.filePath("bench"));
}

std::string sqliteFile()
{
    return data().dir.filePath("bench.db").toStdString();
}

// ---- ISAM ------------------------------------------------------------------------------------

bool isamInsertAll(benchmark::State &state)
{
    // Opening and closing the table happen in here, so BM_IsamInsert times them along with the
    // inserts.
    FileBlock *b = nullptr;
    if (!IsamOpenFileBlock(b, isamTable(), false, false, false, false, false))
        return false;
    const std::vector<QByteArray> &keys = data().keys;
    for (int i = 0; i < KeyCount; ++i) {
        // References run from 1 to 1000000: keys[0] is stored with 1. An add that fails with 10230
        // is passed over; any other error ends the build.
        if (!IsamAddKey(b, 1, i + 1, keys[size_t(i)]) && IsamErrorNr != 10230) {
            state.SkipWithError("IsamAddKey failed");
            return false;
        }
    }
    return IsamCloseFileBlock(b);
}

void createIsamTable()
{
    IsamKeyDescs keys = {};
    // The description of the key sits in slot 0, while the add, find and walk calls address it as
    // number 1.
    keys[0] = {KeyLen, 0};
    IsamCreateFileBlock(isamTable(), 30, 1, keys);
}

void ensureIsam(benchmark::State &state)
{
    // Lets the find and walk benchmarks run alone, for instance under a filter, when no insert
    // benchmark has built the table.
    if (data().isamBuilt)
        return;
    createIsamTable();
    data().isamBuilt = isamInsertAll(state);
}

void BM_IsamInsert(benchmark::State &state)
{
    // Generates the keys before the loop, so that this work is not timed.
    data();
    for (auto _ : state) {
        state.PauseTiming();
        createIsamTable();
        state.ResumeTiming();
        data().isamBuilt = isamInsertAll(state);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * KeyCount);
}

void BM_IsamFind(benchmark::State &state)
{
    ensureIsam(state);
    FileBlock *b = nullptr;
    IsamOpenFileBlock(b, isamTable(), true, false, false, false, false);
    const Data &d = data();
    // Counts hits over all iterations. The total serves as the check after the loop: one iteration
    // has to give 1000000.
    int64_t found = 0;
    for (auto _ : state) {
        for (int32_t i : d.lookupOrder) {
            int32_t ref = 0;
            found += IsamFindKey(b, 1, ref, d.keys[size_t(i)]) ? 1 : 0;
        }
    }
    IsamCloseFileBlock(b);
    if (found != int64_t(state.iterations()) * KeyCount)
        state.SkipWithError("a key was not found");
    state.SetItemsProcessed(int64_t(state.iterations()) * KeyCount);
}

void BM_IsamWalk(benchmark::State &state)
{
    ensureIsam(state);
    FileBlock *b = nullptr;
    IsamOpenFileBlock(b, isamTable(), true, false, false, false, false);
    int64_t seen = 0;
    for (auto _ : state) {
        // The previous iteration left the position at the end of the index, so it is cleared
        // before walking again.
        IsamClearKey(b, 1);
        QByteArray key;
        int32_t ref = 0;
        while (IsamNextKey(b, 1, ref, key))
            ++seen;
    }
    IsamCloseFileBlock(b);
    // With three iterations the walk has to see 3000000 keys.
    if (seen != int64_t(state.iterations()) * KeyCount)
        state.SkipWithError("the walk missed keys");
    state.SetItemsProcessed(seen);
}

// ---- SQLite ----------------------------------------------------------------------------------

bool exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Builds the table anew and returns whether all inserts and the commit succeeded. Pass timed only
// from inside a benchmark loop, since PauseTiming and ResumeTiming need a running timer;
// ensureSqlite calls it outside one.
bool sqliteBuild(benchmark::State &state, bool timed)
{
    if (timed)
        state.PauseTiming();
    // A file left by an earlier build would make CREATE TABLE fail.
    std::remove(sqliteFile().c_str());
    sqlite3 *db = nullptr;
    sqlite3_open(sqliteFile().c_str(), &db);
    exec(db, "CREATE TABLE t (k BLOB NOT NULL, r INTEGER NOT NULL)");
    // Created before the inserts, so the index is maintained row by row as in a B-tree insert, not
    // built in one go at the end.
    exec(db, "CREATE UNIQUE INDEX t_k ON t (k)");
    if (timed)
        state.ResumeTiming();
    // One transaction for all rows; without it each insert would commit on its own.
    exec(db, "BEGIN");
    sqlite3_stmt *ins = nullptr;
    // OR IGNORE skips a duplicate key, and the step still ends with SQLITE_DONE.
    sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO t (k, r) VALUES (?1, ?2)", -1, &ins, nullptr);
    const std::vector<QByteArray> &keys = data().keys;
    bool ok = true;
    for (int i = 0; i < KeyCount && ok; ++i) {
        // SQLITE_STATIC makes SQLite use the bytes in place without a copy. That holds because the
        // shared keys stay unchanged while bound.
        sqlite3_bind_blob(ins, 1, keys[size_t(i)].constData(), KeyLen, SQLITE_STATIC);
        sqlite3_bind_int(ins, 2, i + 1);
        ok = sqlite3_step(ins) == SQLITE_DONE;
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // exec stands on the left so that COMMIT runs even after a failed insert; the other way round,
    // && would skip it.
    ok = exec(db, "COMMIT") && ok;
    sqlite3_close(db);
    if (!ok)
        state.SkipWithError("SQLite insert failed");
    return ok;
}

void ensureSqlite(benchmark::State &state)
{
    if (!data().sqliteBuilt)
        data().sqliteBuilt = sqliteBuild(state, false);
}

void BM_SqliteInsert(benchmark::State &state)
{
    data();
    // The time covers the inserts, the commit and the close, but not deleting the old file or
    // creating the schema.
    for (auto _ : state)
        data().sqliteBuilt = sqliteBuild(state, true);
    state.SetItemsProcessed(int64_t(state.iterations()) * KeyCount);
}

void BM_SqliteFind(benchmark::State &state)
{
    ensureSqlite(state);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(sqliteFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *find = nullptr;
    // The index holds k but not r, so a find goes on from the index entry to the table row.
    sqlite3_prepare_v2(db, "SELECT r FROM t WHERE k = ?1", -1, &find, nullptr);
    const Data &d = data();
    int64_t found = 0;
    for (auto _ : state) {
        for (int32_t i : d.lookupOrder) {
            sqlite3_bind_blob(find, 1, d.keys[size_t(i)].constData(), KeyLen, SQLITE_STATIC);
            // The unique index allows at most one row per key, so a single step is enough. The
            // reset has to follow before the next bind.
            found += sqlite3_step(find) == SQLITE_ROW ? 1 : 0;
            sqlite3_reset(find);
        }
    }
    sqlite3_finalize(find);
    sqlite3_close(db);
    if (found != int64_t(state.iterations()) * KeyCount)
        state.SkipWithError("a key was not found");
    state.SetItemsProcessed(int64_t(state.iterations()) * KeyCount);
}

void BM_SqliteWalk(benchmark::State &state)
{
    ensureSqlite(state);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(sqliteFile().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *walk = nullptr;
    sqlite3_prepare_v2(db, "SELECT k, r FROM t ORDER BY k", -1, &walk, nullptr);
    int64_t seen = 0;
    for (auto _ : state) {
        while (sqlite3_step(walk) == SQLITE_ROW) {
            // Keeps the compiler from dropping the read of the key, whose value is not used
            // otherwise.
            benchmark::DoNotOptimize(sqlite3_column_blob(walk, 0));
            ++seen;
        }
        // Rewinds the statement so that the next iteration starts at the first row again.
        sqlite3_reset(walk);
    }
    sqlite3_finalize(walk);
    sqlite3_close(db);
    if (seen != int64_t(state.iterations()) * KeyCount)
        state.SkipWithError("the walk missed rows");
    state.SetItemsProcessed(seen);
}

} // namespace

// Benchmarks run in the order of registration, so the inserts leave their tables behind for the
// finds and walks.
BENCHMARK(BM_IsamInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsamFind)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteFind)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsamWalk)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteWalk)->Iterations(3)->Unit(benchmark::kMillisecond);
