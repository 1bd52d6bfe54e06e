// The print-list match of a label after its ADIF log was read again in another order: a log
// of 5 000 QSOs, 1 540 of them in the print list, every row's logbook number naming another QSO
// after the reading. Reported in seconds with the commits of the list's database, beside a plain
// peer on the same files (the C API reads both tables once and rewrites the 1 540 records in one
// transaction), in alternating rounds of one run (QD_BENCH_RUNDEN, default 3), medians of both.
#include "importumgebung.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/sqlitedb.h"
#include "import/ImportFkt.h"
#include "import/dbImporteinstellung.h"
#include "isam/IsamTabellen.h"
#include "label/formats/DrucklisteAbgleich.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/LogbuchQd.h"
#include "qso/dbQSO.h"
#include "benchanwendung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kLog = 5000;
constexpr int kListe = 1540;

struct Umgebung : importbench::Umgebung
{
    Umgebung() : importbench::Umgebung(false) {}

    // Writes the log in the order given and reads it into the label (first reading or again).
    bool lies(const std::vector<int> &reihe, bool erstes)
    {
        const QString pfad = dir.path() + "/log.adi";
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(adif(reihe));
        f.close();
        importDienste().HoleDatei = [pfad] { return pfad; };
        importDienste().LogSucheDatei = [](TAssiRec_ &a, bool) {
            a.ImportFilterName = QStringLiteral("ADIF");
        };
        return oImportFkt->EinlesenLogbuch(erstes ? kEinlesenDatei : kEinlesenNeu, false,
                                           label.get(), {}, false) &&
               label->reloadRef(label->getWorkRefNr());
    }

    static QByteArray adif(const std::vector<int> &reihe)
    {
        QByteArray b = "Bench <ADIF_VER:5>3.1.4 <EOH>\n";
        auto tag = [&b](const char *n, const QByteArray &w) {
            b += '<' + QByteArray(n) + ':' + QByteArray::number(w.size()) + '>' + w + ' ';
        };
        for (const int i : reihe) {
            tag("CALL", "DL" + QByteArray::number(i * 7919 % 100000).rightJustified(5, '0'));
            tag("QSO_DATE", QByteArray::number(20150101 + i % 12 * 100 + i % 28));
            tag("TIME_ON", QByteArray::number(i % 1440 / 60 * 100 + i % 60).rightJustified(4, '0'));
            tag("BAND", i % 2 ? "20M" : "40M");
            tag("MODE", i % 3 ? "FT8" : "CW");
            tag("RST_RCVD", "-" + QByteArray::number(i % 20));
            tag("NAME", "Name " + QByteArray::number(i));
            b += "<EOR>\n";
        }
        return b;
    }
};

// The file change counter of a database file (header bytes 24 to 27): every transaction that
// changed the file counted it up once.
uint32_t aenderungen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray kopf = f.read(28);
    if (kopf.size() < 28)
        return 0;
    const auto *b = reinterpret_cast<const uint8_t *>(kopf.constData()) + 24;
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

std::vector<std::pair<int64_t, QByteArray>> zeilen(sqlite3 *db, const QString &tabelle)
{
    std::vector<std::pair<int64_t, QByteArray>> r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT hrowID, Rec FROM " + tabelle).toUtf8().constData(), -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        r.emplace_back(sqlite3_column_int64(st, 0),
                       QByteArray(static_cast<const char *>(sqlite3_column_blob(st, 1)),
                                  sqlite3_column_bytes(st, 1)));
    sqlite3_finalize(st);
    return r;
}

// The plain peer: both tables read once, each row's record found by its field block, the
// records with the logbook number rewritten in one transaction. Answers the rows written.
int peer(const QString &datei, const QString &liste, const QString &logDatei, const QString &log)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &db);
    sqlite3_exec(db, ("ATTACH DATABASE '" + logDatei + "' AS logbuch").toUtf8().constData(),
                 nullptr, nullptr, nullptr);
    constexpr int kLB = int(offsetof(TLogbuchQd, LB));
    constexpr int kNr = int(offsetof(TLogbuchQd, LogNr));
    QHash<QByteArray, std::pair<int64_t, QByteArray>> nachFeldern;
    for (auto &[id, rec] : zeilen(db, "logbuch." + log))
        nachFeldern.insert(rec.mid(kLB), {id, rec});
    int n = 0;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, ("UPDATE " + liste + " SET Rec=? WHERE hrowID=?").toUtf8().constData(),
                       -1, &st, nullptr);
    for (auto &[id, rec] : zeilen(db, liste)) {
        const auto it = nachFeldern.constFind(rec.mid(kLB));
        if (it == nachFeldern.cend())
            continue;
        QByteArray neu = it->second;
        const auto nr = int32_t(it->first);
        std::memcpy(neu.data() + kNr, &nr, 4);
        sqlite3_bind_blob(st, 1, neu.constData(), int(neu.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, id);
        n += sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return n;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_DrucklisteAbgleich(benchmark::State &state)
{
    qdbench::anwendung("bench_druckliste");
    const int runden = std::max(1, qEnvironmentVariableIntValue("QD_BENCH_RUNDEN") > 0
                                       ? qEnvironmentVariableIntValue("QD_BENCH_RUNDEN")
                                       : 3);
    for (auto _ : state) {
        Umgebung u;
        std::vector<int> reihe(kLog);
        for (int i = 0; i < kLog; ++i)
            reihe[size_t(i)] = i;
        if (!u.lies(reihe, true)) {
            state.SkipWithError("Log nicht gelesen");
            return;
        }
        QString datei, listeName, logDatei, logName;
        {
            // Every third QSO into the print list, as the selection copies it.
            TdbQSO log(u.label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
            TdbQSO liste(u.label.get(), eLbQSO, eDBFlushNein, eTreiberSQLite, true);
            liste.StartCache(false);
            int n = 0, k = 0;
            for (bool ok = log.Erste(1, eDBLimitAll); ok && n < kListe;
                 ok = log.Naechste(false, true), ++k)
                if (k % 3 == 0)
                    n += liste.CopyFrom(&log, eDBcopyAdd, true, QString(), false) ? 1 : 0;
            liste.EndCache(true);
            if (n != kListe) {
                state.SkipWithError("Druckliste nicht gefüllt");
                return;
            }
            datei = liste.getDB()->SqLiteTreiber->getConnection()->database();
            listeName = liste.getDB()->SqLiteTreiber->getTabelleName();
            logDatei = log.getDB()->SqLiteTreiber->getConnection()->database();
            logName = log.getDB()->SqLiteTreiber->getTabelleName();
        }
        std::vector<double> zeiten, peerZeiten;
        int commits = 0, aktualisiert = 0, geschrieben = 0;
        for (int r = 0; r < runden; ++r) {
            // Read again in another order: every number names another QSO now.
            std::reverse(reihe.begin(), reihe.end());
            std::rotate(reihe.begin(), reihe.begin() + 17 * (r + 1), reihe.end());
            if (!u.lies(reihe, false)) {
                state.SkipWithError("Log nicht neu gelesen");
                return;
            }
            {
                // The reading built the log in a table of its own.
                TdbQSO log(u.label.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
                logDatei = log.getDB()->SqLiteTreiber->getConnection()->database();
                logName = log.getDB()->SqLiteTreiber->getTabelleName();
            }
            const uint32_t vorher = aenderungen(datei);
            QElapsedTimer t;
            t.start();
            const qdprint::TAbgleichErgebnis e = qdprint::DrucklisteAbgleichen(*u.label);
            zeiten.push_back(double(t.nsecsElapsed()) / 1e9);
            commits = std::max(commits, int(aenderungen(datei) - vorher));
            aktualisiert = e.Aktualisiert;

            t.restart();
            geschrieben = peer(datei, listeName, logDatei, logName);
            peerZeiten.push_back(double(t.nsecsElapsed()) / 1e9);
        }
        const double s = median(zeiten), p = median(peerZeiten);
        std::printf("Druckliste %d Zeilen, Log %d QSOs, neu gelesen in anderer Reihenfolge: "
                    "Abgleich %.3f s (%d aktualisiert, %d Commits), Peer %.3f s (%d Zeilen), "
                    "Verhaeltnis %.1f\n",
                    kListe, kLog, s, aktualisiert, commits, p, geschrieben, p > 0 ? s / p : 0);
        state.counters["Abgleich_s"] = s;
        state.counters["Commits"] = commits;
        state.counters["Aktualisiert"] = aktualisiert;
        state.counters["Peer_s"] = p;
        state.counters["Verhaeltnis"] = p > 0 ? s / p : 0;
    }
}

} // namespace

BENCHMARK(BM_DrucklisteAbgleich)->Iterations(1)->Unit(benchmark::kSecond);
