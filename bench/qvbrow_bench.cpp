// The browse panel with its engines (DB grid shown, string grid beside it) over a logbook of
// 10 000, 100 000 and 1 000 000 QSOs sorted by call: type-ahead search to a call in the middle,
// clearing the search, opening to the first painted page, PageDown, Ctrl+End and the sort
// switch Call -> Datum, each beside a plain reference on the SQLite C API in the same run
// (keyset pages; a bare QTableView over a model of the first page; count and first page),
// the two run in turn so that both meet the same load of the machine. Each size runs in a child
// process. QD_BENCH_QSOS (e.g. "10000,100000") chooses the sizes.
#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "qsologbuch.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum Arbeit { Suche, Leeren, Oeffnen, PageDown, CtrlEnde, Sortwechsel, kArbeiten };
const char *kNamen[kArbeiten] = {"Suche",    "Suche leeren", "Öffnen",
                                 "PageDown", "Ctrl+Ende",    "Sortierung"};
const char *kSpalten = "QSO_DATE,TIME_ON,CALL,MODE,FREQ,NAME,QSL_SENT,QSL_RCVD";
constexpr int kSeite = 25;

double median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Milliseconds of the panel's work and of its reference, run in turn (so that both meet the
// same load of the machine) after one untimed round, at least 3 times and until 7 rounds or
// 3 s; the medians go to werte[a] and werte[kArbeiten + a]. vor (untimed) runs before each run
// of the panel.
void paar(double *werte, int a, const std::function<void()> &panel,
          const std::function<void()> &referenz, const std::function<void()> &vor = {})
{
    std::vector<double> p, r;
    QElapsedTimer gesamt;
    gesamt.start();
    auto miss = [](const std::function<void()> &f) {
        QElapsedTimer u;
        u.start();
        f();
        return double(u.nsecsElapsed()) / 1e6;
    };
    // One untimed round first: the first painting of a widget fills Qt's caches (glyphs,
    // style), which a list opened again meets filled.
    referenz();
    if (vor)
        vor();
    panel();
    while (p.size() < 3 || (p.size() < 7 && gesamt.elapsed() < 3000)) {
        r.push_back(miss(referenz));
        if (vor)
            vor();
        p.push_back(miss(panel));
    }
    werte[a] = median(p);
    werte[kArbeiten + a] = median(r);
}

void male(QWidget *w)
{
    QCoreApplication::processEvents();
    if (auto *s = qobject_cast<QAbstractScrollArea *>(w))
        s->viewport()->repaint();
    else if (w)
        w->repaint();
}

// Reads the rows of a prepared statement; answers their number.
int lies(sqlite3_stmt *st)
{
    int n = 0;
    qint64 l = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            l += sqlite3_column_bytes(st, i);
        ++n;
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(l);
    return n;
}

struct Panel
{
    TqvForm form;
    TqvBrow *b = nullptr;
    Panel(TdbBase &tab, const qsobench::Tabelle &t)
    {
        form.resize(900, 600);
        b = new TqvBrow(&form);
        b->setGeometry(0, 0, 900, 600);
        TqvBrow *p = b;
        const int ck = t.callKey, dk = t.datumKey;
        b->OnInitSortList = [p] {
            p->Sortlistitemsclear();
            p->SortlistItemsadd(QStringLiteral("Call"));
            p->SortlistItemsadd(QStringLiteral("Datum"));
        };
        b->OnSortList2Key = [ck, dk](int i, TBrowKeyStr &, TBrowKeyStr &) {
            return i == 1 ? dk : ck;
        };
        b->OnSetHeaderFooter = [p, ck, dk] {
            TCol2key c;
            c.set(1, uint8_t(dk));
            c.set(3, uint8_t(ck));
            p->SetHeaderFooter(QStringLiteral("Datum;UTC;Call;Mode;Freq;Name;QSLs;QSLr"), QString(),
                               c, TbrFormat{},
                               QStringLiteral("Datum:QSO_DATE;UTC:TIME_ON;Call:CALL;Mode:MODE;"
                                              "Freq:FREQ;Name:NAME;QSLs:QSL_SENT;QSLr:QSL_RCVD"));
        };
        b->OnBuildRow = [](RowRec &RR) { RR.Row = RR.IKS; };
        form.show();
        b->InitBrowser({.Tabelle = &tab, .StKey = uint16_t(ck), .MitSuche = true, .SkalForm = &form,
                          .MitMax = true, .MitHochrunter = true, .KeinTestbrlayout = false});
        male(b->GetDBControl());
    }
};

// The figures of one size: panel and reference per work, in ms.
void miss(int n, int fd)
{
    int argc = 1;
    char name[] = "bench_qvbrow";
    char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    double werte[2 * kArbeiten];
    std::fill(std::begin(werte), std::end(werte), -1.0);
    {
        qsobench::Umgebung u;
        qsobench::Tabelle t;
        const QString fehler = qsobench::fuelleLogbuch(u, n, t);
        if (!fehler.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            _exit(1);
        }
        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        const QString mitte = qsobench::mittlererCall(n);
        const QString such = mitte.left(7);

        // References on a connection of their own.
        sqlite3 *db = nullptr;
        sqlite3_open_v2(t.datei.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const QByteArray tab = t.name.toUtf8();
        auto stmt = [db](const QByteArray &sql) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            return st;
        };
        const QByteArray sel = QByteArray("SELECT ") + kSpalten + ",hrowID FROM " + tab;
        const QByteArray lim = " LIMIT " + QByteArray::number(kSeite);
        sqlite3_stmt *ab = stmt(sel + " WHERE CALL >= ? ORDER BY CALL,QSO_DATE,TIME_ON" + lim);
        sqlite3_stmt *erste = stmt(sel + " ORDER BY CALL,QSO_DATE,TIME_ON" + lim);
        sqlite3_stmt *weiter = stmt(sel +
                                    " WHERE (CALL,QSO_DATE,TIME_ON,hrowID) > (?,?,?,?) ORDER "
                                    "BY CALL,QSO_DATE,TIME_ON,hrowID" +
                                    lim);
        sqlite3_stmt *letzte =
            stmt(sel + " ORDER BY CALL DESC,QSO_DATE DESC,TIME_ON DESC,hrowID DESC" + lim);
        sqlite3_stmt *zahl = stmt("SELECT COUNT(*) FROM " + tab);
        sqlite3_stmt *datum = stmt(sel + " ORDER BY QSO_DATE,TIME_ON" + lim);
        const QByteArray suchBytes = such.toUtf8();
        sqlite3_bind_text(ab, 1, suchBytes.constData(), -1, SQLITE_TRANSIENT);
        lies(erste); // warms the file cache

        auto suche = [&] { lies(ab); };
        auto anfang = [&] { lies(erste); };
        auto weiterRef = [&] {
            sqlite3_bind_text(weiter, 1, "DL0001000", -1, SQLITE_STATIC);
            sqlite3_bind_text(weiter, 2, "20140101", -1, SQLITE_STATIC);
            sqlite3_bind_text(weiter, 3, "0000", -1, SQLITE_STATIC);
            sqlite3_bind_int64(weiter, 4, 0);
            lies(weiter);
        };
        auto endeRef = [&] { lies(letzte); };
        auto sortRef = [&] {
            lies(zahl);
            lies(datum);
        };
        auto bareView = [&] {
            QStandardItemModel m(0, 8);
            while (sqlite3_step(erste) == SQLITE_ROW) {
                QList<QStandardItem *> z;
                for (int i = 0; i < 8; ++i)
                    z << new QStandardItem(QString::fromUtf8(
                        reinterpret_cast<const char *>(sqlite3_column_text(erste, i))));
                m.appendRow(z);
            }
            sqlite3_reset(erste);
            QTableView v;
            v.resize(900, 600);
            v.setModel(&m);
            v.show();
            male(&v);
        };

        // The panel beside its reference.
        paar(
            werte, Oeffnen, [&] { Panel p(q, t); }, bareView);
        {
            Panel p(q, t);
            TqvBrow &b = *p.b;
            QWidget *grid = b.GetDBControl();
            auto tippe = [&](const QString &s) {
                return [&b, grid, s] {
                    b.SuchfeldChangePrim(s);
                    male(grid);
                };
            };
            paar(werte, Suche, tippe(such), suche, tippe(QString()));
            paar(werte, Leeren, tippe(QString()), anfang, tippe(such));
            paar(
                werte, PageDown,
                [&] {
                    b.PageDown();
                    male(grid);
                },
                weiterRef);
            paar(
                werte, CtrlEnde,
                [&] {
                    b.LastPage();
                    male(grid);
                },
                endeRef,
                [&] {
                    b.FirstPage();
                    male(grid);
                });
            auto sortiere = [&](int i) {
                return [&b, grid, i] {
                    b.comboboxSortList->setCurrentIndex(i);
                    b.SortListChange(b.comboboxSortList);
                    male(grid);
                };
            };
            paar(werte, Sortwechsel, sortiere(1), sortRef, sortiere(0));
        }
        for (sqlite3_stmt *st : {ab, erste, weiter, letzte, zahl, datum})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
    if (write(fd, werte, sizeof werte) != sizeof werte)
        _exit(1);
}

std::map<int, std::vector<double>> &ergebnisse()
{
    static std::map<int, std::vector<double>> e;
    return e;
}

void BM_Browse(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        double werte[2 * kArbeiten];
        int rohr[2];
        if (pipe(rohr) != 0)
            return;
        const pid_t kind = fork();
        if (kind == 0) {
            close(rohr[0]);
            miss(n, rohr[1]);
            _exit(0);
        }
        close(rohr[1]);
        const bool gelesen = read(rohr[0], werte, sizeof werte) == ssize_t(sizeof werte);
        close(rohr[0]);
        int status = 0;
        waitpid(kind, &status, 0);
        if (!gelesen) {
            state.SkipWithError("Messung gescheitert");
            return;
        }
        ergebnisse()[n] = std::vector<double>(std::begin(werte), std::end(werte));
        const auto &e = ergebnisse();
        std::printf("%8d QSOs %-14s %10s %10s %8s %s\n", n, "", "Panel ms", "Referenz", "Verh.",
                    e.size() > 1 ? "Wachstum Panel / Referenz seit kleinster Größe" : "");
        for (int a = 0; a < kArbeiten; ++a) {
            const double p = werte[a], r = werte[kArbeiten + a];
            std::printf("%14s %-14s %10.2f %10.2f %8.1f", "", kNamen[a], p, r, p / r);
            if (e.size() > 1) {
                const auto &k = e.begin()->second;
                std::printf("   %6.1fx / %6.1fx", p / k[size_t(a)], r / k[size_t(kArbeiten + a)]);
            }
            std::printf("\n");
            state.counters[std::string(kNamen[a]) + " ms"] = p;
            state.counters[std::string(kNamen[a]) + " /Ref"] = p / r;
        }
    }
}

const bool registriert = [] {
    for (int n : qsobench::groessen("QD_BENCH_QSOS", {10000, 100000, 1000000}))
        benchmark::RegisterBenchmark("BM_Browse", BM_Browse)
            ->Arg(n)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    return true;
}();

} // namespace
