// One in-grid edit of a QSO field with the upkeep of the project's statistics (take the QSO
// out, write the field, count it in, one transaction) on a logbook of 100 000 QSOs whose
// statistics table holds as many rows again. The edit should cost the same whatever the size
// of the logbook and of the statistics. QD_BENCH_QSOS (e.g. "100000,1000000") chooses the sizes.
#include "qsologbuch.h"

#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "stats/QSOFeldStatistik.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"
#include "benchanwendung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct StatUmgebung
{
    qsobench::Umgebung u;
    qsobench::Tabelle t;
    std::unique_ptr<TdbQSO> q;
    QString fehler;
    double aufbau = 0;
    int zeilen = 0;

    explicit StatUmgebung(int n)
    {
        fehler = qsobench::fuelleLogbuch(u, n, t);
        if (!fehler.isEmpty())
            return;
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirStatistik = u.dir.path() + "/stat/";
        QDir().mkpath(d.DirStatistik);
        qddata::applyFolderSettings();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        qdstats::startStatistiken();
        qdstats::startDatStatistik();
        oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("J");

        // The statistics of every QSO, then filler rows of other values up to n rows.
        QElapsedTimer uhr;
        uhr.start();
        {
            TdbQSO alle(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
            TdbPrefix prefix(ePrefix, eTreiberSQLite);
            TdbStatistik st(eStatistikVX, u.projekt.get(), eDBFlushNein, eTreiberSQLite);
            st.mitMeldung = false;
            st.StartCache(true);
            TStatistikZaehler z;
            for (bool ok = alle.Erste(1, eDBLimitAll); ok; ok = alle.Naechste(true, true))
                if (!st.AddStatistik(&alle, z, &prefix, nullptr)) {
                    fehler = QStringLiteral("Zählen gescheitert");
                    break;
                }
            qdsql::Connection *con = st.verbindung();
            const QString tab = ToDatStatistik::TabellenName(u.projekt->autore());
            con->exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                    "INSERT INTO %2 (STyp,SName,Modecode,Bandcode,ModeS,amcs,DXCC,"
                    "ModecodeModeS,worked,confirmed,confirms,EUWorked,EUconfirm) "
                    "SELECT 'K','JN'||i,'z','z','','0','','z',1,0,'',0,0 FROM n;")
                    .arg(n)
                    .arg(tab));
            st.beendeBatch(true);
            zeilen = st.Zaehle(QString(), QStringLiteral("*"));
        }
        aufbau = double(uhr.nsecsElapsed()) / 1e9;
        q = std::make_unique<TdbQSO>(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        if (fehler.isEmpty() && !q->Erste(1, eDBLimit1))
            fehler = QStringLiteral("kein QSO");
    }

    ~StatUmgebung()
    {
        q.reset();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qdstats::stopDatStatistik();
        qdstats::stopStatistiken();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
    }
};

void BM_FeldAendernMitStatistik(benchmark::State &state)
{
    qdbench::anwendung("bench_statistik");
    const int n = int(state.range(0));
    // Built once per size: the runs of one size share it. The last one is left to the end of
    // the process, whose static objects it outlives.
    static StatUmgebung *umgebung = nullptr;
    static int groesse = 0;
    if (!umgebung || groesse != n) {
        delete umgebung;
        umgebung = new StatUmgebung(n);
        groesse = n;
    }
    StatUmgebung &e = *umgebung;
    if (!e.fehler.isEmpty()) {
        state.SkipWithError(qPrintable(e.fehler));
        return;
    }
    const QString locs[2] = {QStringLiteral("JO62QN"), QStringLiteral("JO62QM")};
    int i = 0;
    for (auto _ : state) {
        if (!qdstats::aendereQSOFeld(e.u.projekt.get(), *e.q, 6, locs[i++ % 2])) {
            state.SkipWithError("Änderung gescheitert");
            return;
        }
    }
    state.counters["Statistikzeilen"] = e.zeilen;
    state.counters["Aufbau_s"] = e.aufbau;
}

const bool registriert = [] {
    for (int n : qsobench::groessen("QD_BENCH_QSOS", {100000}))
        benchmark::RegisterBenchmark("BM_FeldAendernMitStatistik", BM_FeldAendernMitStatistik)
            ->Arg(n)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
