#pragma once
// A standard logbook of a project on SQLite for the benchmarks: set up in a temporary folder,
// filled with n QSOs (three added through TdbQSO, the rest copies of the first with call,
// date and time changed in its columns and its record, inserted with the plain C API).
#include "base/oDates.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "isam/IsamTabellen.h"
#include "projects/dbProject.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace qsobench {

struct Umgebung
{
    QTemporaryDir dir;
    std::unique_ptr<TdbProject> projekt;

    // programm: the logbook program the logbook names (empty: none).
    explicit Umgebung(const QString &programm = QString())
    {
        qddata::startSetups();
        qddata::startDatSetup();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        ToSetupDirs &d = *oSetups->getDirs();
        d.DirDaten = d.DirEinstellungen = dir.path() + "/";
        d.DirLogbuch = dir.path() + "/logbuch/";
        d.DirTemp = dir.path() + "/tmp/";
        QDir().mkpath(d.DirLogbuch);
        QDir().mkpath(d.DirTemp);
        qdprojects::startDatProject();
        qdqso::startDatQSO();
        oDBFkt->Initialisiere_Datenbanken();
        projekt = std::make_unique<TdbProject>(eProjectProject, 0, eTreiberSQLite);
        projekt->Clear();
        projekt->setName(QStringLiteral("Bench"));
        TLLogbuch LL;
        projekt->getLL_(LL);
        LL.DateiTyp = qdqso::kDateiTypStandard;
        if (!programm.isEmpty())
            LL.Logbuchprogramm.setStr(programm);
        LL.ImportDatei.setStr(d.DirLogbuch + "Bench");
        projekt->setLL(LL);
        projekt->Add();
    }
    ~Umgebung()
    {
        projekt.reset();
        qdqso::stopDatQSO();
        qdprojects::stopDatProject();
        sqliteDriverListe().SchliesseConnections(false);
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopSetups();
    }
};

// QSO x of n: calls DL0000000.. in a scattered order (all different), dates over ten years
// rising with x, times by the minute.
struct QSOWerte
{
    QString call, datum, zeit;
};

inline QSOWerte qsoWerte(int x, int n)
{
    QSOWerte w;
    w.call = QStringLiteral("DL%1").arg(qint64(x) * 7919 % n, 7, 10, QLatin1Char('0'));
    w.datum =
        QDate(2014, 1, 1).addDays(qint64(x) * 3650 / n).toString(QStringLiteral("dd.MM.yyyy"));
    w.zeit = QStringLiteral("%1:%2:00")
                 .arg(x / 60 % 24, 2, 10, QLatin1Char('0'))
                 .arg(x % 60, 2, 10, QLatin1Char('0'));
    return w;
}

// The call in the middle of the call order, and the search text that finds it and the 99
// calls after it.
inline QString mittlererCall(int n)
{
    return QStringLiteral("DL%1").arg(n / 2, 7, 10, QLatin1Char('0'));
}

inline void setzeQSO(TdbQSO &q, const QSOWerte &w)
{
    q.Clear();
    q.LbSet(1, w.datum);
    q.LbSet(44, w.zeit);
    q.LbSet(2, w.call);
    q.LbSet(17, QStringLiteral("20m"));
    q.LbSet(18, QStringLiteral("14.074"));
    q.LbSet(16, QStringLiteral("FT8"));
    q.LbSet(19, QStringLiteral("Hans"));
    q.LbSet(20, QStringLiteral("Berlin"));
    q.LbSet(6, QStringLiteral("JO62QM"));
    q.LbSet(12, QStringLiteral("J"));
    q.LbSet(13, QStringLiteral("N"));
    q.LbSet(29, QStringLiteral("Bench"));
    q.LbSet(31, QStringLiteral("599"));
    q.LbSet(30, QStringLiteral("579"));
}

// The logbook table as the driver created it.
struct Tabelle
{
    QString datei;
    QString name;
    QStringList spalten; // without hrowID
    QStringList indexe;  // CREATE INDEX texts
    int callKey = 0;     // key number whose first column is CALL
    int datumKey = 0;    // key number of (QSO_DATE, TIME_ON)
};

inline QString text(sqlite3_stmt *st, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
}

// Opens each file below dir read-only and hands it to pruefe(path, db) until pruefe answers
// true; each database is closed after its call.
template <class F> void jedeDatenbank(const QString &dir, F pruefe)
{
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(f.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            sqlite3_close(db);
            continue;
        }
        const bool gefunden = pruefe(f, db);
        sqlite3_close(db);
        if (gefunden)
            return;
    }
}

inline Tabelle findeTabelle(const QString &dir)
{
    Tabelle ergebnis;
    jedeDatenbank(dir, [&](const QString &f, sqlite3 *db) {
        Tabelle t;
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type='table' AND sql LIKE "
                           "'%hrowID%' AND sql LIKE '%QSO_DATE%'",
                           -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            t.name = text(st, 0);
        sqlite3_finalize(st);
        if (!t.name.isEmpty()) {
            t.datei = f;
            QByteArray q = "PRAGMA table_info('" + t.name.toUtf8() + "')";
            sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW)
                if (text(st, 1) != QLatin1String("hrowID"))
                    t.spalten << text(st, 1);
            sqlite3_finalize(st);
            q = "SELECT name, sql FROM sqlite_master WHERE type='index' AND sql IS NOT NULL AND "
                "tbl_name='" +
                t.name.toUtf8() + "'";
            sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString name = text(st, 0), sql = text(st, 1);
                t.indexe << sql;
                const int k = name.section(QStringLiteral("_index"), -1).toInt() + 1;
                const QString spalten =
                    sql.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
                if (spalten.startsWith(QLatin1String("CALL,")) && !t.callKey)
                    t.callKey = k;
                if (spalten == QLatin1String("QSO_DATE,TIME_ON"))
                    t.datumKey = k;
            }
            sqlite3_finalize(st);
        }
        if (t.name.isEmpty())
            return false;
        ergebnis = t;
        return true;
    });
    return ergebnis;
}

// One row of the table (all columns but hrowID) as the driver wrote it.
inline std::vector<QByteArray> leseZeile(sqlite3 *db, const Tabelle &t, int64_t rowid)
{
    std::vector<QByteArray> r;
    sqlite3_stmt *st = nullptr;
    const QByteArray q = "SELECT " + t.spalten.join(QLatin1Char(',')).toUtf8() + " FROM " +
                         t.name.toUtf8() + " WHERE hrowID=?";
    sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, rowid);
    if (sqlite3_step(st) == SQLITE_ROW)
        for (int i = 0; i < int(t.spalten.size()); ++i) {
            const auto *p = static_cast<const char *>(sqlite3_column_blob(st, i));
            r.push_back(sqlite3_column_type(st, i) == SQLITE_NULL
                            ? QByteArray()
                            : QByteArray(p ? p : "", sqlite3_column_bytes(st, i)));
        }
    sqlite3_finalize(st);
    return r;
}

// Builds the rows of further QSOs from the first one the driver wrote: the columns CALL,
// QSO_DATE, TIME_ON and DatumESC and the texts of call, date and time in the record.
class ZeilenBauer
{
public:
    ZeilenBauer(const Tabelle &t, std::vector<QByteArray> muster, const QSOWerte &w)
        : vorlage(std::move(muster))
    {
        iCall = int(t.spalten.indexOf(QStringLiteral("CALL")));
        iDatum = int(t.spalten.indexOf(QStringLiteral("QSO_DATE")));
        iZeit = int(t.spalten.indexOf(QStringLiteral("TIME_ON")));
        iEsc = int(t.spalten.indexOf(QStringLiteral("DatumESC")));
        iRec = int(t.spalten.indexOf(QStringLiteral("Rec")));
        const QByteArray &rec = vorlage[size_t(iRec)];
        pCall = int(rec.indexOf(w.call.toLatin1()));
        pDatum = int(rec.indexOf(w.datum.toLatin1()));
        pZeit = int(rec.indexOf(w.zeit.toLatin1()));
    }
    bool gueltig() const
    {
        return iCall >= 0 && iDatum >= 0 && iZeit >= 0 && iEsc >= 0 && iRec >= 0 && pCall > 0 &&
               pDatum > 0 && pZeit > 0;
    }
    std::vector<QByteArray> zeile(const QSOWerte &w)
    {
        std::vector<QByteArray> z = vorlage;
        z[size_t(iCall)] = w.call.toLatin1();
        const QByteArray d = w.datum.toLatin1();
        z[size_t(iDatum)] = d.mid(6, 4) + d.mid(3, 2) + d.left(2);
        z[size_t(iZeit)] = w.zeit.left(5).remove(2, 1).toLatin1();
        z[size_t(iEsc)] = oDates().GetDatumESC(w.datum, w.zeit.left(5)).toLatin1();
        QByteArray &rec = z[size_t(iRec)];
        std::memcpy(rec.data() + pCall, w.call.toLatin1().constData(), size_t(w.call.size()));
        std::memcpy(rec.data() + pDatum, d.constData(), size_t(d.size()));
        std::memcpy(rec.data() + pZeit, w.zeit.toLatin1().constData(), size_t(w.zeit.size()));
        return z;
    }
    int recSpalte() const { return iRec; }

private:
    std::vector<QByteArray> vorlage;
    int iCall = -1, iDatum = -1, iZeit = -1, iEsc = -1, iRec = -1;
    int pCall = -1, pDatum = -1, pZeit = -1;
};

// Fills the project's logbook with n QSOs (n >= 3); answers an error text or empty.
inline QString fuelleLogbuch(Umgebung &u, int n, Tabelle &t)
{
    {
        TdbQSO q(u.projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        for (int x = 0; x < 3; ++x) {
            setzeQSO(q, qsoWerte(x, n));
            if (!q.Add(eDBAddFast, false))
                return QStringLiteral("Add scheitert");
        }
    }
    t = findeTabelle(u.dir.path());
    if (t.name.isEmpty() || !t.callKey || !t.datumKey)
        return QStringLiteral("Logbuchtabelle nicht gefunden");
    sqlite3 *db = nullptr;
    if (sqlite3_open(t.datei.toUtf8().constData(), &db) != SQLITE_OK)
        return QStringLiteral("Datenbank nicht geöffnet");
    ZeilenBauer bauer(t, leseZeile(db, t, 1), qsoWerte(0, n));
    QString fehler;
    if (!bauer.gueltig())
        fehler = QStringLiteral("Muster-QSO nicht erkannt");
    // The generated rows of the QSOs 1 and 2 must be the ones the driver wrote.
    for (int x = 1; x < 3 && fehler.isEmpty(); ++x) {
        const std::vector<QByteArray> a = bauer.zeile(qsoWerte(x, n)), b = leseZeile(db, t, x + 1);
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                fehler += t.spalten[int(i)] + QLatin1Char(' ');
        if (a.size() != b.size() || !fehler.isEmpty())
            fehler = QStringLiteral("erzeugte Zeile weicht vom Treiber ab: ") + fehler;
    }
    if (fehler.isEmpty()) {
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr,
                     nullptr);
        for (const QString &i : t.indexe)
            sqlite3_exec(db,
                         ("DROP INDEX " + i.section(QLatin1Char(' '), 2, 2)).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
        QByteArray ins = "INSERT INTO " + t.name.toUtf8() + "(" +
                         t.spalten.join(QLatin1Char(',')).toUtf8() + ") VALUES (";
        for (int i = 0; i < int(t.spalten.size()); ++i)
            ins += i ? ",?" : "?";
        ins += ")";
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, ins.constData(), -1, &st, nullptr);
        for (int x = 3; x < n; ++x) {
            const std::vector<QByteArray> z = bauer.zeile(qsoWerte(x, n));
            for (int i = 0; i < int(z.size()); ++i) {
                if (z[size_t(i)].isNull())
                    sqlite3_bind_null(st, i + 1);
                else if (i == bauer.recSpalte())
                    sqlite3_bind_blob(st, i + 1, z[size_t(i)].constData(), int(z[size_t(i)].size()),
                                      SQLITE_TRANSIENT);
                else
                    sqlite3_bind_text(st, i + 1, z[size_t(i)].constData(), int(z[size_t(i)].size()),
                                      SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        for (const QString &i : t.indexe)
            sqlite3_exec(db, i.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            fehler = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    u.projekt->setLogbuchAnzahl(n);
    u.projekt->Change(eDBChangeStd);
    return fehler;
}

// The sizes named in the environment variable env (a comma list), else standard.
inline std::vector<int> groessen(const char *env, std::vector<int> standard)
{
    const QByteArray e = qgetenv(env);
    if (e.isEmpty())
        return standard;
    std::vector<int> r;
    for (const QByteArray &s : e.split(','))
        if (s.toInt() >= 3)
            r.push_back(s.toInt());
    return r;
}

// Peak resident memory of the process so far, in MB.
inline double spitzeMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &z : f.readAll().split('\n'))
        if (z.startsWith("VmHWM:"))
            return z.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace qsobench
