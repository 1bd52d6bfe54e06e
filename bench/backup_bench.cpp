// Backing up one large file plainly and packed, beside cp and zip on the same machine.
// bench_backup [--groesse=1G] [benchmark flags]; the file lies in a temporary folder that is
// removed at the end.
#include "backup/BackupIntern.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int64_t g_groesse = int64_t(1) << 30;
std::unique_ptr<QTemporaryDir> g_ordner;

QString quelle()
{
    return g_ordner->filePath(QStringLiteral("gross.db"));
}

int64_t leseGroesse(const char *text)
{
    char *ende = nullptr;
    const double v = std::strtod(text, &ende);
    int64_t faktor = 1;
    if (ende && (*ende == 'k' || *ende == 'K'))
        faktor = int64_t(1) << 10;
    else if (ende && (*ende == 'm' || *ende == 'M'))
        faktor = int64_t(1) << 20;
    else if (ende && (*ende == 'g' || *ende == 'G'))
        faktor = int64_t(1) << 30;
    return int64_t(v * double(faktor));
}

// Half random bytes, half repeated records: deflate has work of both kinds.
bool erzeugeQuelle()
{
    QFile f(quelle());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    std::vector<char> block(1 << 20);
    QRandomGenerator rng(4711);
    int64_t geschrieben = 0;
    for (int64_t nr = 0; geschrieben < g_groesse; ++nr) {
        if (nr % 2 == 0) {
            rng.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
        } else {
            const std::string satz = "DL1ABC;20231031;1345;14.074;FT8;-12;JO31;QSL via Buero;";
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = satz[(i + size_t(nr)) % satz.size()];
        }
        const int64_t n = std::min<int64_t>(int64_t(block.size()), g_groesse - geschrieben);
        if (f.write(block.data(), n) != n)
            return false;
        geschrieben += n;
    }
    return true;
}

void fertig(benchmark::State &state, const QString &ziel)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * g_groesse);
    QFile::remove(ziel);
}

void BM_BackupPlain(benchmark::State &state)
{
    const QString ziel = g_ordner->filePath(QStringLiteral("GROSS.DB"));
    for (auto _ : state)
        if (qdbackup::kopiereDatei(quelle(), ziel, {}) != qdbackup::Kopie::Ok)
            state.SkipWithError("copy failed");
    fertig(state, ziel);
}

void BM_BackupGepackt(benchmark::State &state)
{
    const QString ziel = g_ordner->filePath(QStringLiteral("GROSS.DB.zip"));
    for (auto _ : state) {
        QFile::remove(ziel); // an unchanged file would not be packed again
        if (qdbackup::packeDatei(quelle(), QStringLiteral("gross.db"), ziel, {}) !=
            qdbackup::Zip::Ok)
            state.SkipWithError("packing failed");
    }
    state.counters["Archiv_MB"] = double(QFile(ziel).size()) / double(1 << 20);
    fertig(state, ziel);
}

// Runs the tool; with sync the copy is also written through to the disk, as ours is.
void fremd(benchmark::State &state, const QString &programm, const QStringList &args,
           const QString &ziel, bool sync = false)
{
    for (auto _ : state) {
        QFile::remove(ziel);
        QProcess p;
        p.start(programm, args);
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("tool failed");
        if (sync) {
            p.start(QStringLiteral("sync"), {ziel});
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                state.SkipWithError("sync failed");
        }
    }
    if (ziel.endsWith(QLatin1String(".zip")))
        state.counters["Archiv_MB"] = double(QFile(ziel).size()) / double(1 << 20);
    fertig(state, ziel);
}

void BM_cp(benchmark::State &state)
{
    const QString ziel = g_ordner->filePath(QStringLiteral("cp.db"));
    fremd(state, QStringLiteral("cp"), {quelle(), ziel}, ziel);
}

void BM_cpSync(benchmark::State &state)
{
    const QString ziel = g_ordner->filePath(QStringLiteral("cp.db"));
    fremd(state, QStringLiteral("cp"), {quelle(), ziel}, ziel, true);
}

void BM_zip(benchmark::State &state)
{
    const QString ziel = g_ordner->filePath(QStringLiteral("gross.zip"));
    fremd(state, QStringLiteral("zip"),
          {QStringLiteral("-q"), QStringLiteral("-j"), ziel, quelle()}, ziel);
}

BENCHMARK(BM_BackupPlain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_cpSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BackupGepackt)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_zip)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    std::vector<char *> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--groesse=", 10) == 0)
            g_groesse = leseGroesse(argv[i] + 10);
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    QCoreApplication app(n, rest.data());
    benchmark::Initialize(&n, rest.data());
    if (benchmark::ReportUnrecognizedArguments(n, rest.data()))
        return 1;
    if (g_groesse <= 0) {
        std::fprintf(stderr, "--groesse: a size such as 1G, 200M or 64K\n");
        return 1;
    }
    g_ordner = std::make_unique<QTemporaryDir>();
    if (!g_ordner->isValid() || !erzeugeQuelle()) {
        std::fprintf(stderr, "cannot write the test file\n");
        return 1;
    }
    benchmark::AddCustomContext("groesse_bytes", std::to_string(g_groesse));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ordner.reset(); // removes the file
    return 0;
}
