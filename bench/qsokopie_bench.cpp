// Copy of 10 000 QSOs from a logbook into a label's print list: the fast row copy inside
// SQLite (source attached, one write batch) beside the record copy through the buffers.
// Both report QSOs per second.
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
#include <benchmark/benchmark.h>

namespace {

constexpr int kAnzahl = 10000;

using qsobench::Umgebung;

// Adds kAnzahl QSOs in one batch. Date, time and call repeat in cycles, but the name carries i,
// from "Name 0" to "Name 9999", so no two QSOs are alike.
void fuelle(TdbQSO &q)
{
    q.StartCache(false);
    for (int i = 0; i < kAnzahl; ++i) {
        q.Clear();
        q.LbSet(1, QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        q.LbSet(28, QStringLiteral("12:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
        q.LbSet(2, QStringLiteral("DL%1ABC").arg(i % 10));
        q.LbSet(17, QStringLiteral("20m"));
        q.LbSet(16, QStringLiteral("FT8"));
        q.LbSet(19, QStringLiteral("Name %1").arg(i));
        q.Add(eDBAddFast, false);
    }
    q.EndCache(true);
}

void BM_QSOKopieInDruckliste(benchmark::State &state)
{
    qdbench::anwendung("bench_qsokopie");
    for (auto _ : state) {
        // The argument becomes the logbook program named in the project's logbook settings.
        Umgebung u(QStringLiteral("OVADEX6"));
        TdbQSO log(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        fuelle(log);
        TdbQSO liste(u.projekt.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);

        QElapsedTimer t;
        t.start();
        // Preparation and its counterpart after the loop enclose all CopyFrom calls, and both are
        // timed, so the fixed cost of the fast way is spread over the copied QSOs.
        liste.VorbereitungCopyAddSQL(&log);
        int n = 0;
        // Only copies that CopyFrom reports as successful are counted, so n can be lower than the
        // number of QSOs walked.
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true))
            n += liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false) ? 1 : 0;
        liste.NachbereitungCopyAddSQL(&log);
        const double schnell = double(t.nsecsElapsed()) / 1e9;

        // Empties the list before the clock restarts, so the second way also begins with an empty
        // table and the clearing is not charged to it.
        liste.LeereTabelle(false);
        t.restart();
        liste.StartCache(false);
        int m = 0;
        for (bool ok = log.Erste(1, eDBLimitAll); ok; ok = log.Naechste(true, true)) {
            // The buffer is cleared, takes the whole record of the QSO the log stands on, and is
            // then added like a new QSO.
            liste.Clear();
            liste.setRec(log.getRecVx3());
            m += liste.Add(eDBAddFast, false) ? 1 : 0;
        }
        liste.EndCache(true);
        const double satz = double(t.nsecsElapsed()) / 1e9;

        state.counters["kopiert"] = n;
        state.counters["Zeilenkopie_QSO_s"] = n / schnell;
        state.counters["Satzkopie_QSO_s"] = m / satz;
        // Above 1 the row copy is faster: 50 000 against 10 000 QSOs per second gives 5.
        state.counters["Verhaeltnis"] = (n / schnell) / (m / satz);
    }
}

} // namespace

BENCHMARK(BM_QSOKopieInDruckliste)->Iterations(1)->Unit(benchmark::kSecond);
