// Shift-click over 100 000 rows of a list marked in the mark table: the panel's range marking
// (the key walk of the listed table, a test for an existing mark and an insert per row, one
// write batch) beside the same work as a plain SQLite C API loop in one transaction. Reports
// rows per second of both, their ratio and the commits of the marking.
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSelect.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "lists/dbEingabe.h"
#include "benchanwendung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The SQL text in cSchleife carries the same number as a literal; both must change together, or
// the two sides mark different amounts.
constexpr int kZeilen = 100000;

// SQLite calls this before each commit on the hooked connection. Returning 0 lets the commit go
// on; any other value would turn it into a rollback.
int zaehleCommit(void *n)
{
    ++*static_cast<int *>(n);
    return 0;
}

// Starts the engines and tables in a directory of its own. The destructor's body runs before dir
// is destroyed, so the databases are closed before their files are removed.
struct Umgebung
{
    QTemporaryDir dir;

    Umgebung()
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        // The directories are set before the databases are initialised, so that these are created
        // in the temporary directory.
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = d.DirDiplom = dir.path() + "/";
        qdlists::startDatEingabe();
        qddata::startDatSelect();
        oDBFkt->Initialisiere_Datenbanken();
    }
    ~Umgebung()
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qddata::stopDatSelect();
        qdlists::stopDatEingabe();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
};

// The same marking written directly: the listed rows in key order, each looked up in the mark
// table and inserted when missing.
double cSchleife(const QString &datei)
{
    sqlite3 *db = nullptr;
    sqlite3_open(datei.toUtf8().constData(), &db);
    // Creating and filling the tables lies before the timer. liste gets the keys 1 to 100000,
    // marken starts empty but already has its index, so each insert also pays for the index.
    sqlite3_exec(db,
                 "CREATE TABLE liste(autore INTEGER PRIMARY KEY, Ref INTEGER);"
                 "CREATE TABLE marken(autore INTEGER PRIMARY KEY, Ref INTEGER);"
                 "CREATE INDEX marken_ref ON marken(Ref);"
                 "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<100000) "
                 "INSERT INTO liste(Ref) SELECT x FROM c;",
                 nullptr, nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *lies = nullptr, *finde = nullptr, *neu = nullptr;
    sqlite3_prepare_v2(db, "SELECT autore FROM liste ORDER BY autore", -1, &lies, nullptr);
    sqlite3_prepare_v2(db, "SELECT 1 FROM marken WHERE Ref=?", -1, &finde, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO marken(Ref) VALUES(?)", -1, &neu, nullptr);
    // One transaction around the loop; without it every insert would commit on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    while (sqlite3_step(lies) == SQLITE_ROW) {
        const int ref = sqlite3_column_int(lies, 0);
        sqlite3_bind_int(finde, 1, ref);
        const bool da = sqlite3_step(finde) == SQLITE_ROW;
        // A stepped statement must be reset before it can be bound again, here for the next row.
        sqlite3_reset(finde);
        // With an empty mark table and distinct keys every row is inserted; the look-up remains
        // because its cost belongs to the work compared.
        if (!da) {
            sqlite3_bind_int(neu, 1, ref);
            sqlite3_step(neu);
            sqlite3_reset(neu);
        }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double s = double(t.nsecsElapsed()) / 1e9;
    // sqlite3_close refuses to close a connection that still has open statements, so they are
    // finalized first.
    sqlite3_finalize(lies);
    sqlite3_finalize(finde);
    sqlite3_finalize(neu);
    sqlite3_close(db);
    return s;
}

void BM_ShiftKlickUeber100000Zeilen(benchmark::State &state)
{
    // Qt reads this variable when the application object is created, so it has to be set before
    // anwendung is called.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qdbench::anwendung("bench_marken");
    for (auto _ : state) {
        // A fresh environment per iteration means empty tables and a new c.db. It is declared
        // first and so destroyed last, after the form and the tables that need its engines.
        Umgebung u;
        TdbEingabe tab(eEingabeFeld, eTreiberSQLite);
        tab.StartCache(false);
        for (int i = 1; i <= kZeilen; ++i) {
            tab.Clear();
            tab.neuRec.Ref = i;
            tab.Add(eDBAddFast);
        }
        tab.EndCache(true);
        TdbSelect sel(eSelect, eTreiberSQLite);
        sel.LeereTabelle(false);

        // Declared after tab and sel, so it is destroyed before the tables its panel points to.
        TqvForm form;
        auto *brow = new TqvBrow(&form);
        brow->resize(400, 400);
        brow->brLayout = ebrLayoutKurz; // the string grid serves
        brow->internselect = eInternSelectdbSelect;
        brow->Browinternselect->externdbselect = &sel;
        brow->OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS; };
        brow->InitBrowser({.Tabelle = &tab, .StKey = 1, .MitSuche = true, .SkalForm = &form,
                          .MitMax = true, .MitHochrunter = true, .KeinTestbrlayout = true});
        TqvBrowSelect &s = *brow->Browinternselect;
        // A click on the first row, then Shift with the last one current.
        brow->FirstPage();
        s.AddSelectRow_dbSelect(&sel, &tab, kMarkeMerken, true);
        brow->LastPage();

        // The hook goes on the connection of the mark table itself, and only after the list is
        // filled and the first row marked, so it counts nothing but the range marking.
        sqlite3 *db = sel.getDB()->SqLiteTreiber->getConnection()->handle();
        int commits = 0;
        sqlite3_commit_hook(db, zaehleCommit, &commits);
        QElapsedTimer t;
        t.start();
        s.AddSelectRow_dbSelect(&sel, &tab, kMarkeBereich, true);
        const double unser = double(t.nsecsElapsed()) / 1e9;
        // Removed before commits goes out of scope: the connection lives on, and a later commit
        // would write through a dangling pointer.
        sqlite3_commit_hook(db, nullptr, nullptr);
        int n = 0;
        sqlite3_stmt *z = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM QDSELECT", -1, &z, nullptr);
        // The marks are counted in the table itself, including the one from the first click. If
        // the query yields no row, n stays 0 and so does the panel's rate.
        if (sqlite3_step(z) == SQLITE_ROW)
            n = sqlite3_column_int(z, 0);
        sqlite3_finalize(z);

        const double c = cSchleife(u.dir.filePath(QStringLiteral("c.db")));
        state.counters["markiert"] = n;
        state.counters["Commits"] = commits;
        state.counters["Panel_Zeilen_s"] = n / unser;
        state.counters["C_Zeilen_s"] = kZeilen / c;
        // A ratio of times, not of rates: 0.6 s against 0.2 s gives 3, so larger means a slower
        // panel.
        state.counters["Verhaeltnis_Zeit"] = unser / c;
        std::printf("Markiert %d Zeilen in %.3f s (%d Commit), C-Schleife %.3f s, "
                    "Verhaeltnis %.1f\n",
                    n, unser, commits, c, unser / c);
    }
}

} // namespace

// Filling the list and building the panel are repeated in each iteration and count towards its
// reported time, so one is fixed; the counters hold the separately timed parts.
BENCHMARK(BM_ShiftKlickUeber100000Zeilen)->Iterations(1)->Unit(benchmark::kSecond);
