/*
 * Measures how fast ToPrefix::CallAusCall takes the call out of a million mixed call signs.
 * gemischteCalls builds the list once, and each iteration sends it first through CallAusCall and
 * then through schlichterCall, a simple split that serves as the yardstick. Both passes are timed
 * separately and summed, and the counters give calls per second for each and the ratio of the two
 * times.
 */
#include "prefix/oPrefix.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A million call signs: plain calls, portable and maritime suffixes, prefixes before and
// after the call, three and four parts, lower case and slashed zeros.
std::vector<QString> gemischteCalls()
{
    // The fixed seed keeps the mix comparable from run to run.
    std::mt19937 g(4711);
    auto zufall = [&](int n) { return int(g() % unsigned(n)); };
    auto buchstaben = [&](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(char16_t('A' + zufall(26)));
        return s;
    };
    static const char *const prefixe[] = {"DL", "G", "K", "EA8", "VK9", "3Y", "JW", "F", "OH0"};
    static const char *const suffixe[] = {"P", "M", "MM", "AM", "QRP", "4", "B", "SH", "A"};
    std::vector<QString> v;
    v.reserve(1000000);
    while (v.size() < 1000000) {
        // Prefix, digit and one to three letters: "DL", 4 and "XY" give DL4XY.
        const QString call = QString::fromLatin1(prefixe[zufall(9)]) + QString::number(zufall(10)) +
                             buchstaben(1 + zufall(3));
        const QString pre = QString::fromLatin1(prefixe[zufall(9)]);
        const QString suf = QString::fromLatin1(suffixe[zufall(9)]);
        switch (zufall(8)) {
        case 0:
            v.push_back(call);
            break;
        case 1:
            v.push_back(call + '/' + suf);
            break;
        case 2:
            v.push_back(pre + '/' + call);
            break;
        case 3:
            v.push_back(call + '/' + pre);
            break;
        case 4:
            v.push_back(pre + '/' + call + '/' + suf);
            break;
        case 5:
            v.push_back(pre + "/B/" + call + '/' + suf);
            break;
        case 6:
            // DL0AB with the suffix P becomes "dlØab /P": the zero is replaced after lowering, so
            // the Ø stays a capital.
            v.push_back(call.toLower().replace('0', QChar(0x00D8)) + " /" + suf);
            break;
        default:
            // The double slash leaves an empty part between the call and its suffix, and spaces
            // stand at both ends.
            v.push_back(' ' + call + "//" + suf + ' ');
            break;
        }
    }
    return v;
}

// The plain peer: the string work every analysis needs at least (trim, upper case, split at
// "/") and the longest part that holds a digit taken as the call.
QString schlichterCall(const QString &c)
{
    // "EA8/DL1A/P" gives DL1A. Of equally long parts the first one stays, so "VK9/G4X" gives VK9;
    // without a digit in any part the result is empty.
    QString best;
    for (const QString &teil : c.trimmed().toUpper().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        bool ziffer = false;
        for (QChar ch : teil)
            ziffer = ziffer || ch.isDigit();
        if (ziffer && teil.size() > best.size())
            best = teil;
    }
    return best;
}

void BM_CallAusCall(benchmark::State &state)
{
    // Static, because the library may call this function several times while it looks for the
    // number of iterations.
    static const std::vector<QString> calls = gemischteCalls();
    ToPrefix p;
    double unsere = 0, schlicht = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QString &c : calls)
            benchmark::DoNotOptimize(p.CallAusCall(c, false, nullptr));
        unsere += double(t.nsecsElapsed());
        t.restart();
        for (const QString &c : calls)
            benchmark::DoNotOptimize(schlichterCall(c));
        schlicht += double(t.nsecsElapsed());
    }
    const double n = double(state.iterations() * calls.size());
    // The sums are nanoseconds over all iterations, so n counts each call once per iteration. A
    // Verhaeltnis of 3 means that CallAusCall takes three times as long as the plain split.
    state.counters["calls/s"] = n / (unsere / 1e9);
    state.counters["schlicht_calls/s"] = n / (schlicht / 1e9);
    state.counters["Verhaeltnis"] = unsere / schlicht;
}
BENCHMARK(BM_CallAusCall)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
