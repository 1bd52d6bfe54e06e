/*
 * Checks what is stored by reading the table through plain SQLite, independent of the classes
 * under test. SetUp points the statistics folder into the test's own directory, and the readers
 * look for the database there, in the table of the current project. zaehle and entferne fill a QSO
 * buffer through qso and fuelle and pass it to a new TdbStatistik, so calls within one test work
 * on the same table.
 */
#pragma once
// Fixture of the statistics tests: a logbook project with its QSO table, the prefix data,
// the statistics descriptor and a statistics folder, and readers of the statistics table.
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"
#include "qso/QSOLogFixture.h"
#include "qso/dbqso_fixture.h"
#include "stats/Statistiken.h"
#include "stats/dbStatistik.h"

#include <QDir>
#include <ostream>
#include <map>
#include <sqlite3.h>

// Readable QStrings in the failure messages of this folder's tests.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qdtest {

// One row of a statistics table as text: STyp|SName|Modecode|Bandcode|ModeS|amcs|DXCC|
// ModecodeModeS|worked|confirmed|confirms|EUWorked|EUconfirm.
inline QStringList statistikZeilen(const QString &datei, const QString &tabelle,
                                   const QString &bedingung = QString())
{
    // Stays empty if the database or the table cannot be read, so a test cannot tell that from a
    // table without rows.
    QStringList r;
    sqlite3 *db = nullptr;
    // Read-only, so that looking at a missing database does not create it.
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    // bedingung goes into the statement as it stands and has to be valid SQL with its own quotes.
    // The sort order makes the result independent of the order of insertion.
    const QString sql = "SELECT STyp,SName,Modecode,Bandcode,ModeS,amcs,DXCC,ModecodeModeS,worked,"
                        "confirmed,confirms,EUWorked,EUconfirm FROM " +
                        tabelle + (bedingung.isEmpty() ? QString() : " WHERE " + bedingung) +
                        " ORDER BY STyp,SName,Modecode,Bandcode,ModeS,DXCC";
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList z;
            // 13 is the number of columns selected above and has to change with them. A NULL
            // column becomes an empty text.
            for (int i = 0; i < 13; ++i)
                z << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
            r << z.join(QLatin1Char('|'));
        }
    // The statement has to go first, since sqlite3_close refuses a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

class StatistikTest : public QSOLogTest
{
protected:
    void SetUp() override
    {
        // The base class comes first because dir and oSetups are used right after it.
        QSOLogTest::SetUp();
        ToSetupDirs &d = *oSetups->getDirs();
        // Set before applyFolderSettings runs; statistikDb repeats this path and has to match it.
        d.DirStatistik = dir.path() + "stat/";
        QDir().mkpath(d.DirStatistik);
        qddata::applyFolderSettings();
        qdprefix::startDatPrefix();
        qdprefix::startPrefix();
        qdstats::startStatistiken();
        qdstats::startDatStatistik();
        oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("J");
        oSetups->getWeitere()->DOK = QStringLiteral("DOK");
        oSetups->_GlobDOKDXCC = QStringLiteral("DL");
    }

    void TearDown() override
    {
        // Stops in the reverse order of SetUp, with the base class last.
        qdstats::stopDatStatistik();
        qdstats::stopStatistiken();
        qdprefix::stopPrefix();
        qdprefix::stopDatPrefix();
        QSOLogTest::TearDown();
    }

    QString statistikDb() const { return dir.path() + "stat/userstatistik.db"; }
    // Asks the project on each call, so a test that replaces projekt reads the new project's table
    // from then on.
    QString tabelle() const { return ToDatStatistik::TabellenName(projekt->autore()); }
    QStringList zeilen(const QString &bedingung = QString()) const
    {
        return statistikZeilen(statistikDb(), tabelle(), bedingung);
    }
    QStringList zeilenVon(char typ) const
    {
        return zeilen(QStringLiteral("STyp='%1'").arg(QLatin1Char(typ)));
    }

    // Fills the QSO buffer: a 20 m CW QSO of DL1ABC plus the given fields (global numbers).
    void fuelle(TdbQSO &q, const std::map<int, QString> &felder)
    {
        // Drops what an earlier fill left in the buffer.
        q.Clear();
        q.LbSet(1, QStringLiteral("01.02.2024"));
        q.LbSet(2, QStringLiteral("DL1ABC"));
        q.LbSet(17, QStringLiteral("20m"));
        q.LbSet(18, QStringLiteral("14.020"));
        q.LbSet(16, QStringLiteral("CW"));
        // Runs after the defaults so that given fields replace them: {17, "40m"} overrides the 20m
        // above.
        for (const auto &[nr, wert] : felder)
            q.LbSet(uint8_t(nr), wert);
    }

    std::unique_ptr<TdbQSO> qso()
    {
        return std::make_unique<TdbQSO>(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
    }

    // Counts a QSO of these fields in (outside a batch); answers AddStatistik's result.
    bool zaehle(const std::map<int, QString> &felder, TStatistikZaehler *z = nullptr)
    {
        auto q = qso();
        fuelle(*q, felder);
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
        // Takes the counts when the caller passes no counter, and is dropped on return.
        TStatistikZaehler eigene;
        return st.AddStatistik(q.get(), z ? *z : eigene, nullptr, nullptr);
    }

    // Builds the QSO anew from its fields, so the map has to be the one given to zaehle to take
    // the same QSO out again.
    bool entferne(const std::map<int, QString> &felder)
    {
        auto q = qso();
        fuelle(*q, felder);
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
        return st.SubStatistik(q.get());
    }
};

} // namespace qdtest
