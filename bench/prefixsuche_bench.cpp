// (call, day) and (call, no day) look-ups on the full prefix data made from the country file:
// 100 000 mixed calls (home calls on the file's prefixes, whole calls, prefix/call, call/suffix,
// lower case; never the same call twice in a row, so every look-up searches), compared with a
// plain hash-map peer over the same entries in the same run, for one shared object and for a
// new object per look-up; a repeated call (answered from the last-call memory); and the size of
// the in-memory form.
#include "base/BaseHooks.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "prefix/PrefixDaten.h"
#include "prefix/PrefixSpeicher.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The peer: whole calls and prefixes in two hash maps; a whole call first, else the longest
// prefix, a "/" dropped with the character before it.
class HashPeer
{
public:
    void ganzerCall(const QString &c, uint32_t z) { ganz_.emplace(c.toStdString(), z); }
    void prefix(const QString &p, uint32_t z) { prefixe_.emplace(p.toStdString(), z); }

    // The entry of a call, or -1.
    int64_t suche(const QString &call) const
    {
        std::string c = call.toStdString();
        for (char &ch : c)
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 'a' + 'A');
        if (const auto it = ganz_.find(c); it != ganz_.end())
            return it->second;
        while (!c.empty()) {
            if (const auto it = prefixe_.find(c); it != prefixe_.end())
                return it->second;
            c.pop_back();
            if (!c.empty() && c.back() == '/')
                c.pop_back();
        }
        return -1;
    }

private:
    std::unordered_map<std::string, uint32_t> ganz_, prefixe_;
};

struct Tabelle
{
    QTemporaryDir dir;
    std::vector<QString> calls;
    int32_t tag = 45000;
    // Entities of the peer's entries: country and ITU zone, as the table gives them.
    std::vector<std::pair<QString, QString>> eintraege;
    HashPeer peer;

    Tabelle()
    {
        qddata::startSetups();
        qddata::startDBFkt();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        oSetups->getDirs()->DirDaten = dir.path() + '/';
        oSetups->getDirs()->DirEinstellungen = dir.path() + '/';
        const QString cty = QStringLiteral(QD_QUELLEN "/resources/prefix/cty.dat");
        QString fehler;
        if (!qdprefix::erstellePrefixDaten(dir.path(), cty, fehler)) {
            std::fprintf(stderr, "%s\n", qPrintable(fehler));
            std::exit(1);
        }
        oPrefix->GlobPrefixMenue = false;

        // The peer's entries and the calls are made from the tables' own rows.
        std::vector<QString> prefixe, ganze;
        {
            TdbPrefix p(ePrefix, eTreiberSQLite);
            for (bool ok = p.Erste(0, eDBLimitAll); ok; ok = p.Naechste(false, true)) {
                const QString t = p.Prefix();
                if (t.endsWith(QLatin1Char('-')))
                    continue;
                const auto z = uint32_t(eintraege.size());
                eintraege.emplace_back(p.Country(), p.ITU());
                if (p.Sel() == QLatin1Char(qdprefix::kSelGanzesCall)) {
                    peer.ganzerCall(t, z);
                    ganze.push_back(t);
                } else {
                    peer.prefix(t, z);
                    prefixe.push_back(t);
                }
            }
            TdbPrefix s(ePrefixSpecial, eTreiberSQLite);
            for (bool ok = s.Erste(0, eDBLimitAll); ok; ok = s.Naechste(false, true)) {
                peer.ganzerCall(s.Prefix(), uint32_t(eintraege.size()));
                eintraege.emplace_back(s.Country(), s.ITU());
                ganze.push_back(s.Prefix());
            }
        }
        std::mt19937 g(4711);
        auto eins = [&](const std::vector<QString> &v) { return v[g() % v.size()]; };
        auto heim = [&] {
            const QString p = eins(prefixe);
            const QString ende =
                QString(QChar(char16_t('A' + g() % 26))) + QString(QChar(char16_t('A' + g() % 26)));
            return p.back().isDigit() ? p + ende : p + QString::number(g() % 10) + ende;
        };
        for (int i = 0; i < 100000; ++i) {
            QString c;
            switch (i % 6) {
            case 0:
            case 1:
                c = heim();
                break;
            case 2:
                c = eins(ganze);
                break;
            case 3:
                c = eins(prefixe) + QLatin1Char('/') + heim();
                break;
            case 4: {
                static const char *const suffixe[] = {"P", "M", "QRP", "MM", "SOTA", "7"};
                c = heim() + QLatin1Char('/') + QLatin1String(suffixe[g() % 6]);
                break;
            }
            default:
                c = (g() % 2 ? heim() : eins(ganze)).toLower();
            }
            if (!calls.empty() && calls.back().compare(c, Qt::CaseInsensitive) == 0)
                c += QLatin1Char('X');
            calls.push_back(c);
        }
    }
};

Tabelle &tabelle()
{
    static Tabelle t;
    return t;
}

// Both in the same run: the look-ups per second of each, their ratio, the calls whose
// country or ITU zone differ, and the memory of the in-memory form.
void BM_FindePrefix_gemischt_gegen_Peer(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.FindePrefix(QStringLiteral("DL1ABC"), t.tag);
    int64_t abweichend = 0;
    for (size_t i = 0; i < t.calls.size(); ++i) {
        const int64_t e = t.peer.suche(t.calls[i]);
        const bool gefunden = p.FindePrefix(t.calls[i], t.tag) == TdbPrefix::kGefunden;
        if (gefunden != (e >= 0) ||
            (gefunden && std::make_pair(p.Country(), p.ITU()) != t.eintraege[size_t(e)]))
            ++abweichend;
    }
    using Uhr = std::chrono::steady_clock;
    double unser = 0, peer = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto a = Uhr::now();
        for (const QString &c : t.calls)
            benchmark::DoNotOptimize(p.FindePrefix(c, t.tag));
        const auto b = Uhr::now();
        for (const QString &c : t.calls)
            benchmark::DoNotOptimize(t.peer.suche(c));
        const auto e = Uhr::now();
        unser += std::chrono::duration<double>(b - a).count();
        peer += std::chrono::duration<double>(e - b).count();
        n += int64_t(t.calls.size());
    }
    state.counters["lookups/s"] = double(n) / unser;
    state.counters["peer lookups/s"] = double(n) / peer;
    state.counters["ratio"] = unser / peer;
    state.counters["differ"] = double(abweichend);
    const auto s = qdprefix::prefixSpeicher(p);
    state.counters["memory MB"] = s ? double(s->bytes()) / (1024.0 * 1024.0) : 0.0;
}
BENCHMARK(BM_FindePrefix_gemischt_gegen_Peer)->MinTime(3.0)->Unit(benchmark::kMillisecond);

// Look-ups without a day (today is taken), beside the peer in the same run: day 0 as the
// look-ups of a call without a QSO take it, and the look-up of today's local date.
template <typename Suche> void ohneTagGegenPeer(benchmark::State &state, Suche suche)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.FindePrefix(QStringLiteral("DL1ABC"), t.tag);
    using Uhr = std::chrono::steady_clock;
    double unser = 0, peer = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const auto a = Uhr::now();
        for (const QString &c : t.calls)
            benchmark::DoNotOptimize(suche(p, c));
        const auto b = Uhr::now();
        for (const QString &c : t.calls)
            benchmark::DoNotOptimize(t.peer.suche(c));
        const auto e = Uhr::now();
        unser += std::chrono::duration<double>(b - a).count();
        peer += std::chrono::duration<double>(e - b).count();
        n += int64_t(t.calls.size());
    }
    state.counters["lookups/s"] = double(n) / unser;
    state.counters["peer lookups/s"] = double(n) / peer;
    state.counters["ratio"] = unser / peer;
}

void BM_FindePrefix_Tag0_gegen_Peer(benchmark::State &state)
{
    ohneTagGegenPeer(state, [](TdbPrefix &p, const QString &c) { return p.FindePrefix(c, 0); });
}
BENCHMARK(BM_FindePrefix_Tag0_gegen_Peer)->MinTime(3.0)->Unit(benchmark::kMillisecond);

void BM_FindePrefixHeute_gegen_Peer(benchmark::State &state)
{
    ohneTagGegenPeer(state,
                     [](TdbPrefix &p, const QString &c) { return p.FindePrefixHeute(c, false); });
}
BENCHMARK(BM_FindePrefixHeute_gegen_Peer)->MinTime(3.0)->Unit(benchmark::kMillisecond);

void BM_FindePrefix_wiederholt(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    const QString call = QStringLiteral("DL1ABC");
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(call, t.tag));
        ++n;
    }
    state.counters["lookups/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindePrefix_wiederholt)->MinTime(2.0);

// Label printing: runs of QSOs with the same station, so every fourth look-up is new.
void BM_FindePrefix_laeufe(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    size_t i = 0;
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(t.calls[(i / 4) % t.calls.size()], t.tag));
        ++i;
        ++n;
    }
    state.counters["lookups/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindePrefix_laeufe)->MinTime(3.0);

// A new object per look-up, as a placeholder makes one per QSO, beside the peer in the same
// run.
void BM_FindePrefix_neuesObjekt_gegen_Peer(benchmark::State &state)
{
    Tabelle &t = tabelle();
    {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        p.FindePrefix(QStringLiteral("DL1ABC"), t.tag);
    }
    using Uhr = std::chrono::steady_clock;
    constexpr size_t kRunde = 10000;
    double unser = 0, peer = 0;
    int64_t n = 0;
    size_t i = 0;
    for (auto _ : state) {
        const size_t von = i;
        const auto a = Uhr::now();
        for (size_t k = 0; k < kRunde; ++k, i = (i + 1) % t.calls.size()) {
            TdbPrefix p(ePrefix, eTreiberSQLite);
            benchmark::DoNotOptimize(p.FindePrefix(t.calls[i], t.tag));
        }
        const auto b = Uhr::now();
        for (size_t k = 0, j = von; k < kRunde; ++k, j = (j + 1) % t.calls.size())
            benchmark::DoNotOptimize(t.peer.suche(t.calls[j]));
        const auto e = Uhr::now();
        unser += std::chrono::duration<double>(b - a).count();
        peer += std::chrono::duration<double>(e - b).count();
        n += int64_t(kRunde);
    }
    state.counters["lookups/s"] = double(n) / unser;
    state.counters["peer lookups/s"] = double(n) / peer;
    state.counters["ratio"] = unser / peer;
}
BENCHMARK(BM_FindePrefix_neuesObjekt_gegen_Peer)->MinTime(2.0)->Unit(benchmark::kMillisecond);

// Reading the tables into the in-memory form, as after every change.
void BM_Speicher_aufbauen(benchmark::State &state)
{
    tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    for (auto _ : state) {
        qdprefix::verwerfePrefixSpeicher();
        benchmark::DoNotOptimize(qdprefix::prefixSpeicher(p));
    }
}
BENCHMARK(BM_Speicher_aufbauen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The object alone: opening its table.
void BM_TdbPrefix_erstellen(benchmark::State &state)
{
    tabelle();
    for (auto _ : state) {
        TdbPrefix p(ePrefix, eTreiberSQLite);
        benchmark::DoNotOptimize(p.getDB());
    }
}
BENCHMARK(BM_TdbPrefix_erstellen)->MinTime(1.0);

// How many statements one mixed look-up sends to SQLite once the in-memory form is built.
void BM_FindePrefix_Statements(benchmark::State &state)
{
    Tabelle &t = tabelle();
    TdbPrefix p(ePrefix, eTreiberSQLite);
    p.FindePrefix(QStringLiteral("DL1ABC"), t.tag);
    int64_t anweisungen = 0, n = 0;
    qdbase::setSQLMonitorSink([&](const QString &) { ++anweisungen; });
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.FindePrefix(t.calls[i], t.tag));
        i = (i + 1) % t.calls.size();
        ++n;
    }
    qdbase::setSQLMonitorSink({});
    state.counters["statements/lookup"] = double(anweisungen) / double(n);
}
BENCHMARK(BM_FindePrefix_Statements)->Iterations(20000);

} // namespace
