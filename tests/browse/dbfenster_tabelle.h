#pragma once
// An SQLite table of the table layer for the data window and DB grid tests: columns CALL (text
// without case), BAND (integer) and NAME (text with case); keys 1 the auto key, 2 CALL,BAND,
// 3 BAND. The rows are filled by SQL.
#include "browse/DatenFenster.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbBase_SqLite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace browsetest {

// Lets the counts a window takes off its thread come in, then runs the queued events.
inline void warteAufZaehlung(const TDatenFenster &f)
{
    QElapsedTimer u;
    u.start();
    QCoreApplication::sendPostedEvents();
    while (f.ZaehltNachher() && u.elapsed() < 10000) {
        QThread::msleep(1);
        QCoreApplication::sendPostedEvents();
    }
}

struct FensterTabelle
{
    QTemporaryDir dir;
    ToSQLiteDriverListe liste;
    std::unique_ptr<TSqLiteDriver> treiber;

    explicit FensterTabelle(const QString &name = QStringLiteral("QSOS"))
    {
        TSqliteTabelle t;
        t.TabelleName = name;
        t.DateiPfad = dir.path() + QLatin1Char('/') + name;
        t.TreiberTab = eTreiberTabUserDaten;
        t.SizeRec = 8;
        t.Felder = {QStringLiteral("autore:longint:KEY"), QStringLiteral("CALL:string:KEY"),
                    QStringLiteral("BAND:longint:KEY"), QStringLiteral("NAME:ansistring:")};
        t.Keys = {QStringLiteral("autore AUTOKEY"), QStringLiteral("CALL,BAND"),
                  QStringLiteral("BAND")};
        treiber = TSqLiteDriver::oeffne(t, liste);
        if (treiber)
            treiber->keinSQLMonitor = true;
    }
    ~FensterTabelle()
    {
        treiber.reset();
        liste.SchliesseConnections(false);
    }

    qdsql::Connection *con() const { return treiber->getConnection(); }
    QString name() const { return treiber->getTabelleName(); }

    // n rows: CALL "C" + (i*7 mod m) with 6 digits, BAND i mod 5, NAME "Name" + i.
    void fuelle(int n, int m = 0)
    {
        if (m <= 0)
            m = n;
        con()->exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM c "
                                   "WHERE x<") +
                    QString::number(n - 1) + QStringLiteral(") INSERT INTO ") + name() +
                    QStringLiteral("(CALL,BAND,NAME) SELECT printf('C%06d', (x*7) % ") +
                    QString::number(m) + QStringLiteral("), x % 5, 'Name' || x FROM c;"));
    }

    // hrowIDs of the rows in the order given, filtered by the condition.
    QVector<int64_t> reihenfolge(const QString &order, const QString &bedingung = {}) const
    {
        qdsql::Query q(con());
        q.setSql(QStringLiteral("SELECT hrowID FROM ") + name() +
                 (bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bedingung) +
                 QStringLiteral(" ORDER BY ") + order + QLatin1Char(';'));
        q.open();
        QVector<int64_t> r;
        for (q.first(); q.hasRow(); q.setPosition(q.position() + 1))
            r.append(q.value(0).toInt());
        return r;
    }
};

} // namespace browsetest
