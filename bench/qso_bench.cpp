// The QSO logbook on SQLite: 100 000 QSOs added in one batch, then a whole walk in key order
// reading 10 fields of every QSO. Both report QSOs per second.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kAnzahl = 100000;
const uint8_t kFelder[10] = {1, 2, 3, 12, 15, 16, 18, 29, 44, 68};

struct Umgebung
{
    QTemporaryDir dir;
    std::unique_ptr<TdbProject> projekt;

    Umgebung()
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = dir.path() + "/";
        d.DirLogbuch = dir.path() + "/logbuch/";
        d.DirTemp = dir.path() + "/tmp/";
        QDir().mkpath(d.DirLogbuch);
        qdprojects::startDatProject();
        qdqso::startDatQSO();
        oDBFkt->Initialisiere_Datenbanken();
        projekt = std::make_unique<TdbProject>(eProjectProject, 0, eTreiberSQLite);
        projekt->Clear();
        projekt->setName(QStringLiteral("Bench"));
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.DateiTyp = qdqso::kDateiTypStandard;
        LL.ImportDatei.setStr(d.DirLogbuch + "Bench");
        projekt->setLL(LL);
        projekt->Add();
    }
    ~Umgebung()
    {
        projekt.reset();
        qdqso::stopDatQSO();
        qdprojects::stopDatProject();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
};

void BM_QSOEinfuegenUndLaufen(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "bench_qso";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    for (auto _ : state) {
        Umgebung u;
        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        QElapsedTimer t;
        t.start();
        q.StartCache(false);
        for (int i = 0; i < kAnzahl; ++i) {
            q.Clear();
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
        state.counters["Lauf_QSO_s"] = n / lauf;
        state.counters["gelesen"] = n;
    }
}

} // namespace

BENCHMARK(BM_QSOEinfuegenUndLaufen)->Iterations(1)->Unit(benchmark::kSecond);
