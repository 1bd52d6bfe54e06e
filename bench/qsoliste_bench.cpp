// The logbook QSO list (the controller with its computed fields over the browse panel) on a
// logbook of 100 000 QSOs: opening, 20 times PageDown, Ctrl+End and a typed year, each with
// the rows the data window fetched, its fetches, and the QSOs read for computed fields.
// QD_BENCH_QSOS (e.g. "10000,100000") chooses the sizes.
#include "ui/qvForm.h"
#include "browse/DatenFenster.h"
#include "browse/qvBrow.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "qsologbuch.h"
#include "benchanwendung.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// Paints at once instead of waiting for the event loop. Pending events go first, so the widget is
// drawn in its current state. A scroll area shows its contents in the viewport, which therefore
// has to be repainted itself; a null widget is allowed.
void male(QWidget *w)
{
    QCoreApplication::processEvents();
    if (auto *s = qobject_cast<QAbstractScrollArea *>(w))
        s->viewport()->repaint();
    else if (w)
        w->repaint();
}

QApplication &app()
{
    return qdbench::anwendung("bench_qsoliste");
}

// Cost of one action: milliseconds including the painting, rows fetched, fetches, and calls of the
// computed-field callback.
struct Messung
{
    double ms = 0;
    int zeilen = 0, fenster = 0, berechnet = 0;
};

void BM_QSOListe(benchmark::State &state)
{
    app();
    const int n = int(state.range(0));
    for (auto _ : state) {
        qsobench::Umgebung u;
        qsobench::Tabelle t;
        // Fills the logbook before any clock starts; a text in the result means failure and ends
        // the benchmark with that message.
        const QString fehler = qsobench::fuelleLogbuch(u, n, t);
        if (!fehler.isEmpty()) {
            state.SkipWithError(qPrintable(fehler));
            return;
        }
        TqvForm form;
        form.resize(900, 600);
        auto *b = new TqvBrow(&form);
        b->setGeometry(0, 0, 900, 600);
        TdbQSO tab(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        TDatenQSOBrowCtrl c(33, b, false, u.projekt.get(), nullptr, &form);
        int berechnet = 0;
        // The panel reaches the controller only through these callbacks. They hold c by reference,
        // so they may run only while c exists.
        b->OnBuildRow = [&c](RowRec &r) { c.DoBrowBuildRow(r); };
        b->OnSetHeaderFooter = [&c] { c.DoBrowSetHeaderFooter(); };
        b->OnInitSortList = [&c] { c.DoBrowInitSortList(); };
        b->OnSortList2Key = [&c](int i, TBrowKeyStr &l, TBrowKeyStr &h) {
            return c.DoBrowSortList2Key(i, l, h);
        };
        b->OnSuchFeld2KeyStr = [&c] { return c.DoBrowSuchFeld2KeyStr(); };
        // Counts each call before passing it on; miss() takes the difference around an action.
        b->OnCalcFields = [&c, &berechnet](TDatenFenster &d) {
            ++berechnet;
            c.DoBrowCalcFields(d);
        };
        form.show();

        Messung m[4];
        auto miss = [&](Messung &e, const std::function<void()> &f) {
            // Before the list is opened there may be no data set yet; the counters then start from
            // zero.
            TDatenFenster *ds = b->GetDataSet();
            const TDatenFenster::Zaehler vor = ds ? ds->zaehler : TDatenFenster::Zaehler{};
            const int bvor = berechnet;
            QElapsedTimer z;
            z.start();
            f();
            // Painting belongs to the measured time, since drawing the rows can trigger fetches
            // and computed fields.
            male(b->GetDBControl());
            e.ms = double(z.nsecsElapsed()) / 1e6;
            // Asked for again, because the action itself may have created the data set.
            ds = b->GetDataSet();
            if (ds) {
                e.zeilen = ds->zaehler.zeilen - vor.zeilen;
                e.fenster = ds->zaehler.fenster - vor.fenster;
            }
            e.berechnet = berechnet - bvor;
        };
        miss(m[0], [&] {
            QString cap, anz;
            c.reinit(33, cap, anz, eLbLog, eShowLog2, false, false, u.projekt.get(), &tab, true, 0,
                     QString(), QString());
        });
        miss(m[1], [&] {
            // Each page is painted before the next key press, so no page is skipped over undrawn.
            for (int i = 0; i < 20; ++i) {
                b->NextPage();
                male(b->GetDBControl());
            }
        });
        miss(m[2], [&] { b->LastRecord(); });
        // The dates start on 01.01.2014 and cover 3650 days, so 2019 begins near the middle: with
        // 100 000 QSOs at number 50 028, day 1826.
        miss(m[3], [&] { c.DoOnSuchfeldchange(QStringLiteral("2019")); });
        const char *namen[] = {"Öffnen", "20x PageDown", "Ctrl+Ende", "Jahr 2019"};
        std::printf("%8d QSOs %-14s %10s %10s %10s %10s\n", n, "", "ms", "Zeilen", "Abrufe",
                    "berechnet");
        for (int a = 0; a < 4; ++a) {
            std::printf("%14s %-14s %10.2f %10d %10d %10d\n", "", namen[a], m[a].ms, m[a].zeilen,
                        m[a].fenster, m[a].berechnet);
            // Only time and rows become counters; fetches and computed fields appear in the
            // printed table alone.
            state.counters[std::string(namen[a]) + " ms"] = m[a].ms;
            state.counters[std::string(namen[a]) + " Zeilen"] = m[a].zeilen;
        }
        c.EndeOhneAufraeumen = true;
    }
}

// Registers while static objects are initialised, before main runs, because the sizes are read
// from the environment. "10000,100000" gives two benchmarks; entries below 3 are dropped, as
// filling needs three QSOs. The constant exists only to run the lambda.
const bool registriert = [] {
    for (int n : qsobench::groessen("QD_BENCH_QSOS", {100000}))
        benchmark::RegisterBenchmark("BM_QSOListe", BM_QSOListe)
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
