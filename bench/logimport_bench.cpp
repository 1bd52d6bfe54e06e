// The log import of 100 000 QSOs from an ADIF file and from a delimited text file into a
// label's log table, through the whole import run: reading, bulk inserts with the key columns
// (the DXCC key resolves each QSO's entity number through the prefix data) and the rebuild of
// the indexes. Reported as QSOs per second; the ADIF import beside its plain reference
// (bench/logimport_referenz.py: parse and executemany in one transaction, the same fields) in
// alternating rounds of the same run (QD_BENCH_RUNDEN, default 5), medians of both.
#include "importumgebung.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "import/ImportFkt.h"
#include "import/dbImporteinstellung.h"
#include "isam/IsamTabellen.h"
#include "prefix/PrefixDaten.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

// Sizes the generated files and their buffers, and serves as the expected count: melde and
// referenz both compare against it, so changing it scales the whole comparison.
constexpr int kQSOs = 100000;

struct Umgebung : importbench::Umgebung
{
    Umgebung() : importbench::Umgebung(true) {}

    // Writes the content to the named file in the environment's directory, replacing an earlier
    // one, and returns its path. The local QFile closes and flushes on return, so the caller gets
    // the path of a finished file.
    QString schreibe(const QString &name, const QByteArray &inhalt) const
    {
        const QString pfad = dir.path() + "/" + name;
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
        return pfad;
    }

    // One whole import run of the file; the QSOs stored.
    int importiere(const QString &datei, const QString &art)
    {
        // The run asks these hooks instead of a user. They stay installed after this call, so the
        // lambdas hold copies of datei and art instead of references to the parameters.
        importDienste().HoleDatei = [datei] { return datei; };
        importDienste().LogSucheDatei = [art](TAssiRec_ &a, bool) { a.ImportFilterName = art; };
        if (!oImportFkt->EinlesenLogbuch(kEinlesenDatei, false, label.get(), {}, false))
            return 0;
        // The count is read back from the label's record after the run, not taken from the
        // import's answer. All runs share one label, so it equals kQSOs after several rounds only
        // if a run replaces what an earlier one stored.
        TLLogbuch LL;
        label->getLL_(LL);
        return LL.LogbuchAnzahl;
    }
};

struct QSO
{
    QByteArray call, datum, zeit, band, mode, freq, dxcc, loc, name;
};

// Builds the i-th QSO purely from i, without random numbers, so both file formats and every
// process get the same data.
QSO qso(int i)
{
    // praefixe and dxcc are parallel: the same index p picks the prefix and its entity number, so
    // an entry added to one needs its partner in the other, and the modulus 10 has to follow.
    static const char *const praefixe[] = {"DL", "OK", "G", "K", "JA", "VK", "F", "I", "EA", "OH"};
    static const char *const dxcc[] = {"230", "503", "223", "291", "339",
                                       "150", "227", "248", "281", "224"};
    static const char *const baender[][2] = {
        {"20m", "14.074"}, {"40m", "7.074"}, {"80m", "3.573"}, {"15m", "21.074"}};
    QSO q;
    const int p = i % 10;
    // Prefix, digit and three letters counted in base 26, lowest letter first: i = 12345 gives VK,
    // 5, V, G, S, so VK5VGS. The letters repeat after 17576 and the digit after 10, so calls
    // repeat from i = 87880 on.
    q.call = QByteArray(praefixe[p]) + QByteArray::number(i % 10) +
             QByteArray(1, char('A' + i % 26)) + QByteArray(1, char('A' + i / 26 % 26)) +
             QByteArray(1, char('A' + i / 676 % 26));
    // The month moves on every 300 QSOs and the day stays within 1 to 28, which exists in every
    // month. For i = 1000 the offsets are 300 and 20, giving 20140421.
    q.datum = QByteArray::number(20140101 + (i / 300) % 12 * 100 + i % 28);
    q.zeit = QByteArray::number(1000 + i % 1400).rightJustified(4, '0');
    q.band = baender[i % 4][0];
    q.freq = baender[i % 4][1];
    q.mode = i % 3 ? "FT8" : "CW";
    q.dxcc = dxcc[p];
    q.loc = "JO" + QByteArray::number(40 + i % 60);
    q.name = "Name " + QByteArray::number(i);
    return q;
}

// Builds the whole ADIF file in memory: a header closed by EOH, then one record per QSO closed by
// EOR.
QByteArray adif()
{
    QByteArray b = "Bench export\n<ADIF_VER:5>3.1.4 <PROGRAMID:5>Bench <EOH>\n";
    b.reserve(kQSOs * 200);
    // ADIF fields carry their length in bytes, so w.size() must be the exact size of the value:
    // CALL with DL0AAA becomes <CALL:6>DL0AAA. The blank after it lies outside the counted length
    // and only separates the fields.
    auto tag = [&b](const char *n, const QByteArray &w) {
        b += '<';
        b += n;
        b += ':';
        b += QByteArray::number(w.size());
        b += '>';
        b += w;
        b += ' ';
    };
    for (int i = 0; i < kQSOs; ++i) {
        const QSO q = qso(i);
        tag("CALL", q.call);
        tag("QSO_DATE", q.datum);
        tag("TIME_ON", q.zeit);
        tag("BAND", q.band);
        tag("FREQ", q.freq);
        tag("MODE", q.mode);
        tag("RST_SENT", "599");
        tag("RST_RCVD", "579");
        tag("DXCC", q.dxcc);
        tag("GRIDSQUARE", q.loc);
        tag("NAME", q.name);
        b += "<EOR>\n";
    }
    return b;
}

// The same QSOs as adif(), one per line and without a heading line. The column order must match
// the list namen in BM_ImportCSV, which assigns the field names by position.
QByteArray csv()
{
    QByteArray b;
    b.reserve(kQSOs * 80);
    for (int i = 0; i < kQSOs; ++i) {
        const QSO q = qso(i);
        b += q.call + ';' + q.datum + ';' + q.zeit + ';' + q.band + ';' + q.freq + ';' + q.mode +
             ";599;579;" + q.dxcc + ';' + q.loc + ";\"" + q.name + "\"\r\n";
    }
    return b;
}

// One set-up for the process: the engines are started once.
Umgebung &umgebung()
{
    static Umgebung u;
    return u;
}

// The goal: 100 000 QSOs in at most 2 s with prefix resolution.
constexpr double kZielSekunden = 2.0;

// ns is the sum over all iterations, and n the count after the last run. With 3 s over two
// iterations s is 1.5, the rate about 66667 QSOs/s and the ratio to the goal 0.75.
void melde(benchmark::State &state, const char *art, double ns, int n)
{
    const double s = ns / 1e9 / double(state.iterations());
    state.counters["QSOs/s"] = kQSOs / s;
    state.counters["s"] = s;
    state.counters["s/Ziel"] = s / kZielSekunden;
    state.counters["QSOs"] = n;
    std::printf("Import %-4s %d QSOs: %6.3f s, %8.0f QSOs/s, Verhältnis zum Ziel (%.0f s) %4.2f\n",
                art, kQSOs, s, kQSOs / s, kZielSekunden, s / kZielSekunden);
    if (n != kQSOs)
        state.SkipWithError("not every QSO was stored");
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two,
// {1, 2, 3, 4} giving 2.5; an empty list gives -1, which BM_ImportADIF reads as no reference.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? -1 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// CPU time of all threads of this process. Child processes are not in it, so the reference has to
// report its own.
double cpuSekunden()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds of one run of the plain reference on the file (-1: not run) and its CPU seconds.
double referenz(const QString &datei, const QString &ordner, double &cpu)
{
    const QString skript = QStringLiteral(QD_QUELLEN "/bench/logimport_referenz.py");
    const QString db = ordner + QStringLiteral("/referenz.db");
    // A database left by an earlier round would not be an empty start for the script.
    QFile::remove(db);
    QProcess p;
    p.start(QStringLiteral("python3"), {skript, datei, db});
    // Waits up to ten minutes; a python3 that cannot be started also ends up here.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "Referenz gescheitert: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    // The script prints seconds, stored QSOs and CPU seconds, separated by single blanks. Any
    // other shape, or a count other than kQSOs, discards the round, and cpu is then left
    // untouched.
    const QList<QByteArray> aus = p.readAllStandardOutput().trimmed().split(' ');
    QFile::remove(db);
    if (aus.size() != 3 || aus[1].toInt() != kQSOs)
        return -1;
    cpu = aus[2].toDouble();
    return aus[0].toDouble();
}

void BM_ImportADIF(benchmark::State &state)
{
    Umgebung &u = umgebung();
    const QString datei = u.schreibe(QStringLiteral("bench.adi"), adif());
    // An unreadable, zero or negative value gives one round; the default of 5 applies only when
    // the variable is not set.
    const int runden = qMax(1, qEnvironmentVariableIntValue("QD_BENCH_RUNDEN"));
    const int anzahl = qEnvironmentVariableIsSet("QD_BENCH_RUNDEN") ? runden : 5;
    std::vector<double> wir, peer, wirCpu, peerCpu;
    double ns = 0;
    int n = 0;
    for (auto _ : state) {
        for (int r = 0; r < anzahl; ++r) {
            double pc = 0;
            const double p = referenz(datei, u.dir.path(), pc);
            // A failed reference round is left out of the medians, while the import still runs, so
            // peer may hold fewer values than wir.
            if (p > 0) {
                peer.push_back(p);
                peerCpu.push_back(pc);
            }
            QElapsedTimer t;
            const double c0 = cpuSekunden();
            t.start();
            n = u.importiere(datei, QStringLiteral("ADIF"));
            const double e = double(t.nsecsElapsed());
            wirCpu.push_back(cpuSekunden() - c0);
            wir.push_back(e / 1e9);
            ns += e;
        }
    }
    // The rounds run inside the single iteration, and melde divides only by iterations, so the sum
    // is brought down to one round first.
    melde(state, "ADIF", ns / anzahl, n);
    const double a = median(wir), b = median(peer);
    state.counters["Median_s"] = a;
    state.counters["Referenz_s"] = b;
    if (b > 0) {
        state.counters["Median/Referenz"] = a / b;
        const double ac = median(wirCpu), bc = median(peerCpu);
        state.counters["CPU/Referenz"] = ac / bc;
        std::printf("Import ADIF %d QSOs, Median aus %d Runden: %6.3f s, Referenz (Python, "
                    "executemany) %6.3f s, Verhältnis %4.2f (Ziel 1.3); CPU %6.3f s gegen "
                    "%6.3f s, Verhältnis %4.2f\n",
                    kQSOs, anzahl, a, b, a / b, ac, bc, ac / bc);
    } else {
        std::printf("Import ADIF: Referenz nicht gelaufen (python3 fehlt?)\n");
    }
}
// One iteration is fixed because the function repeats the work itself through its rounds.
BENCHMARK(BM_ImportADIF)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImportCSV(benchmark::State &state)
{
    Umgebung &u = umgebung();
    const QString datei = u.schreibe(QStringLiteral("bench.csv"), csv());
    importDienste().IstDBF = [](const QString &) { return false; };
    // Answers in place of the text assistant: it describes the columns of csv() in the import
    // definition and accepts.
    importDienste().TextAssistent = [](TdbProject *, TdbImporteinstellung &def,
                                       const QByteArray &) {
        static const char *const namen[] = {"CALL", "QSO_DATE",   "TIME_ON",  "BAND",
                                            "FREQ", "MODE",       "RST_SENT", "RST_RCVD",
                                            "DXCC", "GRIDSQUARE", "NAME"};
        TImporteinstellung d = def.getRecImporteinstellung();
        d.assiDateiTyp = 2;
        d.assiTrennz = ';';
        d.assiTextzeichen = '"';
        d.assiErsteZeile = 1;
        for (int k = 0; k < 11; ++k)
            d.assiDBBlock[k].s.setBytes(namen[k]);
        // The blocks count from 0, so block 1 is QSO_DATE; its format matches the eight digits
        // that csv() writes, such as 20140101.
        d.assiDBBlock[1].typ = 'D';
        d.assiDBBlock[1].Format.setBytes("yyyymmdd");
        // These column numbers count from 1, unlike the blocks: DXCC is namen[8] but column 9.
        d.assiRufZNr = 1;
        d.assiDatumNr = 2;
        d.assiUTCNr = 3;
        d.assiDXCCNr = 9;
        // d is a copy, so the settings take effect only once they are written back.
        def.setRecImporteinstellung(d);
        return true;
    };
    double ns = 0;
    int n = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        n = u.importiere(datei, QString());
        ns += double(t.nsecsElapsed());
    }
    melde(state, "CSV", ns, n);
}
BENCHMARK(BM_ImportCSV)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
