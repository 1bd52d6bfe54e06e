// The QSO logbook on SQLite: 100 000 QSOs added in one batch, then a whole walk in key order
// reading 10 fields of every QSO. Both report QSOs per second, beside a plain peer on the
// SQLite C API: the same rows inserted into a table of the same schema and indexes in one
// transaction, and a SELECT in the order of the first key reading 10 columns.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"
#include "qsologbuch.h"
#include "benchanwendung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QDirIterator>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

namespace {

// Used both as the length of the insert loop and as the numerator of the insert rate; the walk
// rate uses the rows actually read instead.
constexpr int kAnzahl = 100000;
// Field numbers handed to LbGet during the walk. The insert loop fills only 1, 2, 16, 18 and 44 of
// them; the others are read as Clear and Add left them. Ten entries match the limit of ten columns
// in the peer's SELECT.
const uint8_t kFelder[10] = {1, 2, 3, 12, 15, 16, 18, 29, 44, 68};

using qsobench::Umgebung;

// The database file of the logbook table below dir: the one whose schema holds a table with
// "hrowID" and a "_index0" index.
struct Schema
{
    QString datei;
    QString tabelle;
    // The CREATE texts, tables before their indexes, so that they can be replayed in list order on
    // an empty database.
    QStringList ddl;
    // Column names of the "_index0" index in index order; joined with commas they form the peer's
    // ORDER BY.
    QStringList ordnung;
};

Schema findeSchema(const QString &dir)
{
    Schema ergebnis;
    // The callback answers true at the first matching file, which ends the search. Without a match
    // ergebnis stays empty, and an empty datei is what peer() tests for.
    qsobench::jedeDatenbank(dir, [&](const QString &f, sqlite3 *db) {
        Schema s;
        sqlite3_stmt *st = nullptr;
        // Descending type puts "table" before "index", because an index cannot be created before
        // its table. Automatic indexes have a null sql and sqlite_ names are reserved, so neither
        // could be replayed. A file that is no database usually opens without error and fails only
        // here.
        if (sqlite3_prepare_v2(db,
                               "SELECT name, sql, type FROM sqlite_master WHERE sql IS NOT NULL "
                               "AND name NOT LIKE 'sqlite_%' ORDER BY type DESC",
                               -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString name =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                const QString sql =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                const QString typ =
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
                if (typ == QLatin1String("table") && sql.contains(QLatin1String("hrowID")))
                    s.tabelle = name;
                s.ddl << sql;
            }
        }
        // After a failed prepare st is null, and sqlite3_finalize accepts null.
        sqlite3_finalize(st);
        if (!s.tabelle.isEmpty()) {
            // index_info returns one row for each index column in rank order, with the name in
            // result column 2. An index that does not exist gives no rows, so ordnung stays empty
            // and the file is rejected below.
            const QByteArray q = "PRAGMA index_info('" + s.tabelle.toUtf8() + "_index0')";
            if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    s.ordnung << QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
            sqlite3_finalize(st);
        }
        if (s.tabelle.isEmpty() || s.ordnung.isEmpty())
            return false;
        s.datei = f;
        ergebnis = s;
        return true;
    });
    return ergebnis;
}

// The peer: copies every row of the logbook table into a new database with the same schema
// (rows read into memory first, so only the inserts are timed), then walks it in key order.
void peer(const QString &dir, double &einfProS, double &laufProS)
{
    // Zero rates mean "no peer result"; the caller computes the ratios only when both are above
    // zero.
    einfProS = laufProS = 0;
    const Schema s = findeSchema(dir);
    if (s.datei.isEmpty())
        return;
    sqlite3 *alt = nullptr;
    sqlite3_open_v2(s.datei.toUtf8().constData(), &alt, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sel = "SELECT * FROM " + s.tabelle.toUtf8();
    sqlite3_prepare_v2(alt, sel.constData(), -1, &st, nullptr);
    // The column count is known once the statement is prepared, even for an empty table. It also
    // sets the number of placeholders and of bindings further down.
    const int spalten = sqlite3_column_count(st);
    std::vector<std::vector<sqlite3_value *>> zeilen;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The value from sqlite3_column_value is valid only until the next step, so each one is
        // duplicated. The copies belong to zeilen and must be released with sqlite3_value_free.
        std::vector<sqlite3_value *> z(static_cast<size_t>(spalten));
        for (int i = 0; i < spalten; ++i)
            z[size_t(i)] = sqlite3_value_dup(sqlite3_column_value(st, i));
        zeilen.push_back(std::move(z));
    }
    sqlite3_finalize(st);
    sqlite3_close(alt);

    sqlite3 *db = nullptr;
    // The new file lies in the temporary folder of the pass and is created after findeSchema has
    // searched that folder, so the search cannot find it.
    const QString neu = dir + QStringLiteral("/peer.db");
    sqlite3_open(neu.toUtf8().constData(), &db);
    // The indexes exist before the first insert, so every inserted row also pays for their upkeep.
    for (const QString &ddl : s.ddl)
        sqlite3_exec(db, ddl.toUtf8().constData(), nullptr, nullptr, nullptr);
    // Three columns give "VALUES (?,?,?)". No column names are needed, because SELECT * delivered
    // the values in the order of the same CREATE TABLE.
    QByteArray ins = "INSERT INTO " + s.tabelle.toUtf8() + " VALUES (";
    for (int i = 0; i < spalten; ++i)
        ins += i ? ",?" : "?";
    ins += ")";
    QElapsedTimer t;
    // The timed span runs from BEGIN through COMMIT and includes the prepare; reading the rows and
    // creating the schema lie before it, releasing the copies after it.
    t.start();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
    for (const auto &z : zeilen) {
        // SQLite numbers parameters from 1, the vector from 0.
        for (int i = 0; i < spalten; ++i)
            sqlite3_bind_value(st, i + 1, z[size_t(i)]);
        sqlite3_step(st);
        // A statement must be reset after its step before new values can be bound to it.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    einfProS = double(zeilen.size()) / (double(t.nsecsElapsed()) / 1e9);
    for (auto &z : zeilen)
        for (sqlite3_value *v : z)
            sqlite3_value_free(v);

    const QByteArray lauf = "SELECT * FROM " + s.tabelle.toUtf8() + " ORDER BY " +
                            s.ordnung.join(QLatin1Char(',')).toUtf8();
    // The time for the walk includes preparing the SELECT, and with it any sorting SQLite does
    // while stepping.
    t.restart();
    int n = 0;
    qint64 laenge = 0;
    sqlite3_prepare_v2(db, lauf.constData(), -1, &st, nullptr);
    // Reads the first ten columns in table order, or fewer if the table has fewer.
    const int lesen = std::min(10, sqlite3_column_count(st));
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < lesen; ++i)
            laenge += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 1 : 0);
        ++n;
    }
    sqlite3_finalize(st);
    laufProS = n / (double(t.nsecsElapsed()) / 1e9);
    // Keeps the summed lengths alive, so the compiler cannot drop the reads that produced them.
    benchmark::DoNotOptimize(laenge);
    sqlite3_close(db);
}

void BM_QSOEinfuegenUndLaufen(benchmark::State &state)
{
    qdbench::anwendung("bench_qso");
    for (auto _ : state) {
        Umgebung u;
        // Declared after u and therefore destroyed before it: the table uses the project that u
        // owns.
        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        QElapsedTimer t;
        t.start();
        // The batch is opened and closed inside the timed span, so the work EndCache does counts
        // towards the insert rate.
        q.StartCache(false);
        for (int i = 0; i < kAnzahl; ++i) {
            q.Clear();
            // The day runs from 01 to 28 and starts again: i = 27 gives 28.03.2024, i = 28 gives
            // 01.03.2024. Dates therefore do not arrive in ascending order, and date, time and
            // call together repeat after 420 QSOs.
            q.LbSet(1, QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            q.LbSet(44, QStringLiteral("12:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
            q.LbSet(2, QStringLiteral("DL%1ABC").arg(i % 10));
            q.LbSet(18, QStringLiteral("14.074"));
            q.LbSet(16, QStringLiteral("FT8"));
            q.Add(eDBAddFast, false);
        }
        q.EndCache(true);
        const double einf = double(t.nsecsElapsed()) / 1e9;

        t.restart();
        int n = 0;
        qint64 laenge = 0;
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(true, true)) {
            for (uint8_t f : kFelder)
                laenge += q.LbGet(f).size();
            ++n;
        }
        const double lauf = double(t.nsecsElapsed()) / 1e9;
        benchmark::DoNotOptimize(laenge);
        state.counters["Einfuegen_QSO_s"] = kAnzahl / einf;
        // n counts the QSOs the walk really met; "gelesen" reports it, so a walk that ends early
        // shows up beside the number added.
        state.counters["Lauf_QSO_s"] = n / lauf;
        state.counters["gelesen"] = n;
        double peerEinf = 0, peerLauf = 0;
        // Runs while q is still open and reads the logbook file through its own read-only
        // connection.
        peer(u.dir.path(), peerEinf, peerLauf);
        state.counters["C_API_Einfuegen_QSO_s"] = peerEinf;
        state.counters["C_API_Lauf_QSO_s"] = peerLauf;
        if (peerEinf > 0 && peerLauf > 0) {
            // Peer rate divided by logbook rate: 400 000 against 100 000 QSOs per second gives 4,
            // so the logbook needs four times as long.
            state.counters["Verhaeltnis_Einfuegen"] = peerEinf / (kAnzahl / einf);
            state.counters["Verhaeltnis_Lauf"] = peerLauf / (n / lauf);
        }
    }
}

} // namespace

// One iteration, because a pass builds a whole logbook and each pass would overwrite the counters
// of the one before.
BENCHMARK(BM_QSOEinfuegenUndLaufen)->Iterations(1)->Unit(benchmark::kSecond);
