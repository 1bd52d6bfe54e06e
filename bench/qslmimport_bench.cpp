// The imports of the QSL-manager lists: 50 000 records of MGR.DBF and 50 000 lines of the text
// list, each replacing its table in one transaction.
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "lists/DatenQSLM.h"
#include "lists/dbQSLM.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Umgebung
{
    QTemporaryDir dir;

    Umgebung()
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        // The directories must point to the temporary one before the databases are initialised
        // further down.
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = dir.path() + "/";
        qdlists::startDatQSLM();
        oDBFkt->Initialisiere_Datenbanken();
    }
    ~Umgebung()
    {
        qdlists::stopDatQSLM();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
};

// Exactly n bytes: shorter text is padded with blanks, longer text is cut. DX7 at width 12 gets
// nine blanks.
QByteArray feld(const QByteArray &s, int n)
{
    return s.leftJustified(n, ' ', true);
}

QString schreibeDbf(const QString &ordner, int n)
{
    // The header is nothing but zero bytes and so holds no record count; the records begin at
    // kMgrStart.
    QByteArray b(qdlists::kMgrStart, '\0');
    b.reserve(qdlists::kMgrStart + n * qdlists::kMgrSatz + 1);
    for (int i = 0; i < n; ++i) {
        const QByteArray nr = QByteArray::number(i);
        // The first blank is the DBF deletion mark, meaning a live record. With the second one and
        // the fields of 12, 10, 15 and 8 a record has 47 bytes; a changed width shifts everything
        // after it.
        b += ' ';
        b += ' ';
        b += feld("DX" + nr, 12) + feld("DL" + nr, 10) + feld("Hinweis " + nr, 15) + feld("", 8);
    }
    // The DBF end-of-file mark, the one extra byte in the reserve.
    b += '\x1a';
    const QString pfad = ordner + "/MGR.DBF";
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    return pfad;
}

// One line per entry, the call padded to 12 columns and free text after it: i = 7 gives DX7, nine
// blanks, then QSL via DL7 direct.
QString schreibeText(const QString &ordner, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += feld("DX" + QByteArray::number(i), 12) + "QSL via DL" + QByteArray::number(i) +
             " direct\r\n";
    const QString pfad = ordner + "/qslm.txt";
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(b);
    return pfad;
}

// One set-up for the process: the storage engines start once; it is left to the end of the
// process.
Umgebung &umgebung()
{
    static Umgebung *u = new Umgebung;
    return *u;
}

// Qt permits one application object, so an existing one is reused. A new one keeps referring to
// argc and argv, which is why they are static.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_qslmimport";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *a = QCoreApplication::instance() ? QCoreApplication::instance()
                                                              : new QCoreApplication(argc, argv);
    return *a;
}

void BM_MgrDbfImport(benchmark::State &state)
{
    app();
    Umgebung &u = umgebung();
    const int n = int(state.range(0));
    // Written once outside the loop, so only the import is timed.
    const QString datei = schreibeDbf(u.dir.path(), n);
    for (auto _ : state) {
        const TQSLMImportErgebnis e = qdlists::ImportiereMgrDbf(datei, {});
        // Each import replaces the table, so the count must be n in every iteration, not a growing
        // sum.
        if (e.eingelesen != n)
            state.SkipWithError("not every record imported");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
// Wall time instead of CPU time, so that waiting for the disk counts in the rate.
BENCHMARK(BM_MgrDbfImport)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QSLMTextImport(benchmark::State &state)
{
    app();
    Umgebung &u = umgebung();
    const int n = int(state.range(0));
    const QString datei = schreibeText(u.dir.path(), n);
    for (auto _ : state) {
        const TQSLMImportErgebnis e = qdlists::ImportiereQSLMText(datei, {});
        if (e.eingelesen != n)
            state.SkipWithError("not every line imported");
    }
    // Items are totalled over all iterations: four runs of 50000 lines count as 200000.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QSLMTextImport)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
