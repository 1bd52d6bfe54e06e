/*
 * Runs the database base layer against temporary folders, with ISAM tables served by a scriptable
 * engine double and SQLite tables in real database files. A table is opened through its descriptor
 * into a driver pair that may hold an ISAM part, an SQLite part or both, and the record calls are
 * then checked on that pair. Opening an SQLite table can also take over an old ISAM table, and the
 * tests follow its rows, files and messages through success, failure and retry. Further tests
 * start and stop the engine. The last ones check that copying data does not wait on a named pipe.
 */
#include "data/dbbase.h"
#include "base/oStrings.h"
#include "isam/IsamEngine.h"
#include "isam/IsamTabellen.h"
#include "isamdouble.h"
#include "tablelayer.h"

#include "data/DatenUebernahme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dbbase_test {

using namespace qdtest;

namespace {

constexpr int kSize = kTestSatz;

// Numbered from 1, so record i holds the bytes of musterSatz(i, size) and can be compared after a
// conversion.
std::vector<QByteArray> saetze(int n, int size)
{
    std::vector<QByteArray> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(musterSatz(i, size));
    return v;
}

class DbBaseTest : public TableLayerTest
{
protected:
    // Lays down the three files of an old table. Only the .DAT file gets records; of the other two
    // the tests check just where they end up.
    void altTabelle(const QString &name, int n, int size)
    {
        IsamDouble::schreibeTabelle(dir.path() + name, saetze(n, size));
        dir.writeFile(name + ".IX", "ix");
        dir.writeFile(name + ".DIA", "dia");
    }
    bool inOrdner(const QString &f) const { return QFileInfo::exists(dir.file(f)); }
};

TEST(ToKeys, NumbersFromOneAndAnswersAnEmptyKeyOutside)
{
    ToKeys k;
    k.add(5, false, "autore AUTOKEY");
    k.add(20, true, "Gruppe,Name,lfdNummer");
    EXPECT_EQ(k.getLen(), 2);
    EXPECT_EQ(k.get(2).sql, "Gruppe,Name,lfdNummer");
    EXPECT_TRUE(k.get(2).dup);
    // The two values directly outside the valid range 1 to 2.
    for (uint8_t aus : {0, 3}) {
        EXPECT_EQ(k.get(aus).len, 0);
        EXPECT_TRUE(k.get(aus).sql.isEmpty());
    }
}

TEST_F(DbBaseTest, DispatchGoesToTheOnePartOrAnswersWithSqliteWhenBoth)
{
    IsamDouble eng;
    // ISAM tables open only while an engine is present and reports itself as started.
    eng.initialisiert = true;
    IsamDouble::schreibeTabelle(dir.path() + "VXTEST", saetze(3, kSize));

    // ISAM only, on its file.
    TestTabelle isam;
    std::unique_ptr<TdbTreiber> keinLocal;
    // The results of opening as the tests see them: 0 for newly opened, 1 when the table was open
    // already or the dummy pair was passed, 2 for failure.
    ASSERT_EQ(isam.oeffne(eTreiberIsam, dir.path(), keinLocal), 0);
    TdbTreiber &i = *isam.tr;
    EXPECT_TRUE(i.trCheckTreiberTyp(eTreiberIsam));
    EXPECT_FALSE(i.trCheckTreiberTyp(eTreiberSQLite));
    EXPECT_TRUE(i.trErste(1, eDBLimit1, {}));
    EXPECT_EQ(i.trUsedRecs(), 3);
    EXPECT_EQ(i.trZaehle(1, {}, "*"), 3);
    EXPECT_TRUE(i.trFinde(1, oStrings().int2link(2, true), eDBLimit1, {}));
    EXPECT_EQ(i.trGetWorkRefNr(), 2);
    EXPECT_EQ(i.trGetPRec(false), i.IsamRec);
    EXPECT_FALSE(i.trFinde(1, oStrings().int2link(9, true), eDBLimit1, {}));

    // SQLite only, on the slot's database file.
    TestTabelle sql;
    // With SQLite the opened driver lands in this caller-owned pair; the ISAM open above filled
    // the table's own tr instead.
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(sql.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertNo, "VXSQL"), 0);
    EXPECT_TRUE(local->trCheckTreiberTyp(eTreiberSQLite));
    EXPECT_FALSE(local->trCheckTreiberTyp(eTreiberIsam));
    EXPECT_FALSE(local->trErste(1, eDBLimit1, {}));
    EXPECT_EQ(local->trUsedRecs(), 0);

    // Both parts in one pair: the ISAM part is driven, the SQLite part answers.
    ASSERT_EQ(isam.desc.initTreiberSQLite(isam.tr, eTreiberTabUserDaten, "VXTEST",
                                          dir.path() + "VXTEST", kSize, ToDatSetup::felder(),
                                          ToDatSetup::zuordnen, &isam.keys, false, nullptr),
              0);
    // Emptied so that the recorded calls show just what the next read triggers.
    eng.aufrufe.clear();
    // The ISAM side holds three records, yet the answer is false because the SQLite side is still
    // empty. The recorded "lies" proves that the ISAM side was read all the same.
    EXPECT_FALSE(i.trErste(1, eDBLimit1, {}));
    EXPECT_EQ(eng.aufrufe, QStringList{"lies"});
    EXPECT_EQ(i.trUsedRecs(), 0);
    EXPECT_EQ(i.trGetPRec(false), i.SqLiteTreiber->getPRec(false));
    i.trClear();
    // Written straight into the current record buffer, which belongs to the SQLite part while both
    // exist; trAdd then has to put it into both tables, giving 3 + 1 records in ISAM and 1 in
    // SQLite.
    std::memcpy(i.trGetPRec(false), musterSatz(0, kSize).constData(), kSize);
    ASSERT_TRUE(i.trAdd(eDBAddFast, 0)); // one record on each side
    EXPECT_EQ(eng.driver("VXTEST")->recs.size(), 4u);
    EXPECT_EQ(zeilen(dir.file("userdaten.db"), "VXTEST").size(), 1u);
    EXPECT_TRUE(i.trErste(1, eDBLimit1, {}));
    // The reverse case: ISAM has nothing to read any more, but the SQLite part still has its one
    // row.
    eng.driver("VXTEST")->recs.clear();
    EXPECT_TRUE(i.trErste(1, eDBLimit1, {})); // the ISAM failure does not count
    EXPECT_EQ(i.trUsedRecs(), 1);

    // Neither part.
    TdbTreiber leer;
    EXPECT_FALSE(leer.trErste(1, eDBLimit1, {}));
    EXPECT_EQ(leer.trUsedRecs(), 0);
    EXPECT_EQ(leer.trGetPRec(false), nullptr);
    EXPECT_TRUE(leer.trBuildkeywithnumber(1).isEmpty());
    sql.desc.closeTreiber(eTreiberSQLite, sql.tr, true, local);
    isam.desc.closeTreiber(eTreiberIsam, isam.tr, true, isam.tr);
}

TEST_F(DbBaseTest, SharedIsamTableLivesUntilItsLastClose)
{
    IsamDouble eng;
    eng.initialisiert = true;
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local), 0);
    EXPECT_EQ(eng.driver("VXTEST")->definierteKeys, 1);
    EXPECT_TRUE(eng.driver("VXTEST")->rebuildProc);
    EXPECT_EQ(eng.driver("VXTEST")->p.IDRetries, 32);
    EXPECT_TRUE(QFileInfo::exists(dir.file("VXTEST.DAT"))); // created when missing
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local), 1);
    EXPECT_EQ(eng.drivers.size(), 1u);
    // useCount counts the additional opens: 0 after the first, 1 after the second, while both
    // share one driver.
    EXPECT_EQ(eng.driver("VXTEST")->useCount, 1);

    // The first close lowers the count from 1 to 0 and keeps the driver; the next one finds 0,
    // removes the driver and clears both pointers in the pair.
    t.desc.closeTreiber(eTreiberIsam, t.tr, false, local);
    ASSERT_EQ(eng.drivers.size(), 1u);
    EXPECT_EQ(eng.driver("VXTEST")->useCount, 0);
    t.desc.closeTreiber(eTreiberIsam, t.tr, false, local);
    EXPECT_TRUE(eng.drivers.empty());
    EXPECT_EQ(t.tr->IsamTreiber, nullptr);
    EXPECT_EQ(t.tr->IsamRec, nullptr);

    // "alle" closes however often it was opened and frees the pair.
    t.oeffne(eTreiberIsam, dir.path(), local);
    t.oeffne(eTreiberIsam, dir.path(), local);
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
    EXPECT_TRUE(eng.drivers.empty());
    // Unlike the counted closes above, which left the pair in place with empty pointers, this one
    // releases the pair itself.
    EXPECT_EQ(t.tr, nullptr);
}

TEST_F(DbBaseTest, IsamOpenWithoutEngineFailsWithAMessageNamingTheTable)
{
    // No engine double exists in this test, so opening ISAM has to fail, whereas SQLite needs no
    // engine and counts as ready.
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    EXPECT_FALSE(ToDatBase::DBIstInitialisiert(eTreiberIsam));
    EXPECT_TRUE(ToDatBase::DBIstInitialisiert(eTreiberSQLite));
    EXPECT_EQ(t.oeffne(eTreiberIsam, dir.path(), local), 2);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("VXTEST")) << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[0].contains("nicht geöffnet"));
    // A driver type that is neither ISAM nor SQLite is refused with the same result.
    EXPECT_EQ(t.oeffne(eTreiberStr, dir.path(), local), 2);
}

TEST_F(DbBaseTest, DummyPairOpensNothing)
{
    TestTabelle t;
    // Passing the dummy pair is answered as already open; neither a driver nor a connection to the
    // database is created.
    EXPECT_EQ(t.oeffne(eTreiberSQLite, dir.path(), oDBFkt->DummyTreiber), 1);
    EXPECT_EQ(oDBFkt->DummyTreiber->SqLiteTreiber, nullptr);
    EXPECT_EQ(sqliteDriverListe().connection(eTreiberTabUserDaten), nullptr);
}

TEST_F(DbBaseTest, OldTableConvertsOnceAndItsFilesMoveToVxold)
{
    IsamDouble eng;
    eng.initialisiert = true;
    altTabelle("VEMPSETP", 250, int(sizeof(TSetupQd)));
    {
        // Constructing the table object opens the table and runs the conversion. The enclosing
        // block closes it again before the second object is built.
        TdbSetup s(eSetupQd, eTreiberSQLite);
        EXPECT_TRUE(s.mitopendb);
        EXPECT_EQ(s.wurdeKonvertiert(), 1);
        const auto z = zeilen(einstellungenDb(), "VEMPSETP");
        ASSERT_EQ(z.size(), 250u);
        // Checks the numbering as well as the bytes: the row with autore i + 1 must hold the old
        // record i + 1 unchanged.
        for (int i = 0; i < 250; ++i) {
            EXPECT_EQ(z[i].autore, i + 1);
            ASSERT_EQ(z[i].rec, musterSatz(i + 1, sizeof(TSetupQd))) << i;
        }
        for (const char *f : {"VEMPSETP.DAT", "VEMPSETP.IX", "VEMPSETP.DIA"}) {
            EXPECT_FALSE(inOrdner(f)) << f;
            EXPECT_TRUE(inOrdner(QStringLiteral("VXOLD/") + f)) << f;
        }
        EXPECT_TRUE(eng.drivers.empty()); // the source is closed again
        ASSERT_TRUE(s.Erste(1, eDBLimit1));
        const TSetupQd r = s.getRecQD();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&r), sizeof r),
                  musterSatz(1, sizeof(TSetupQd)));
    }
    TdbSetup zweit(eSetupQd, eTreiberSQLite);
    EXPECT_EQ(zweit.wurdeKonvertiert(), 0); // the table has rows: nothing is due
    EXPECT_EQ(zeilen(einstellungenDb(), "VEMPSETP").size(), 250u);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(DbBaseTest, EmptyTableWithoutOldFileReportsTwo)
{
    // The third answer of wurdeKonvertiert: 1 means converted, 0 that nothing was due because rows
    // exist, 2 that the table is empty and there is no old file to take over.
    TdbSetup s(eSetupQd, eTreiberSQLite);
    EXPECT_EQ(s.wurdeKonvertiert(), 2);
}

// A failed copy leaves the new table empty and the old files where they were.
TEST_F(DbBaseTest, FailedConversionRollsBackAndKeepsTheOldFiles)
{
    // A leseFehlerNach of -1 means that no read error is scripted; 100 makes reading fail in the
    // middle of the 250 records.
    struct Fall
    {
        const char *name;
        bool engine;
        bool initFehler;
        int leseFehlerNach;
    };
    const Fall faelle[] = {
        {"read error after 100 records", true, false, 100},
        {"source cannot be opened", true, true, -1},
        {"no engine registered", false, false, -1},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        meldungen.clear();
        altTabelle("VEMPSETP", 250, int(sizeof(TSetupQd)));
        // Stays empty in the case without an engine, so that no double is present while the table
        // is opened.
        std::unique_ptr<IsamDouble> eng;
        if (f.engine) {
            eng = std::make_unique<IsamDouble>();
            eng->initialisiert = true;
            eng->initEMSFehler = f.initFehler;
            eng->leseFehlerNach = f.leseFehlerNach;
        }
        {
            TdbSetup s(eSetupQd, eTreiberSQLite);
            EXPECT_TRUE(s.mitopendb); // the new table is open all the same
            // Zero rows even in the case where 100 records had been read before the error: the
            // copy is taken back as a whole.
            EXPECT_EQ(zeilen(einstellungenDb(), "VEMPSETP").size(), 0u);
            for (const char *d : {"VEMPSETP.DAT", "VEMPSETP.IX", "VEMPSETP.DIA"}) {
                EXPECT_TRUE(inOrdner(d)) << d;
                EXPECT_FALSE(inOrdner(QStringLiteral("VXOLD/") + d)) << d;
            }
            ASSERT_FALSE(meldungen.isEmpty());
            EXPECT_TRUE(meldungen.last().contains("VEMPSETP")) << meldungen.last().toStdString();
            if (eng) {
                EXPECT_TRUE(eng->drivers.empty());
            }
        }
        // The old files are still there for the next try.
        if (eng) {
            // With the read error switched off, the untouched old files yield all 250 rows, which
            // shows that the failure lost nothing.
            eng->leseFehlerNach = -1;
            TdbSetup s(eSetupQd, eTreiberSQLite);
            EXPECT_EQ(zeilen(einstellungenDb(), "VEMPSETP").size(), 250u);
            EXPECT_TRUE(inOrdner("VXOLD/VEMPSETP.DAT"));
            // Clears up for the next case. The table must be empty again, since a table with rows
            // would not be converted, and the moved files must be gone from VXOLD.
            QDir(dir.file("VXOLD")).removeRecursively();
            TdbSetup(eSetupQd, eTreiberSQLite).LeereTabelle(false);
        }
    }
}

TEST_F(DbBaseTest, ConversionTypesDecideAboutATableWithRows)
{
    IsamDouble eng;
    eng.initialisiert = true;
    struct Fall
    {
        enumDBKonvertTyp typ;
        size_t zeilen;
        uint8_t konvertiert;
    };
    // The table holds two rows when the type is put to the test. Std and No leave them alone;
    // Immer replaces them with the three old records, so the result is 3 and not 5.
    for (const Fall &f : {Fall{eTreiberKonvertStd, 2, 0}, Fall{eTreiberKonvertNo, 2, 0},
                          Fall{eTreiberKonvertImmer, 3, 1}}) {
        SCOPED_TRACE(int(f.typ));
        QDir(dir.file("VXOLD")).removeRecursively();
        altTabelle("VXTEST", 3, kSize);
        TestTabelle t;
        std::unique_ptr<TdbTreiber> local;
        // Opened without conversion first, just to put the two rows in place before the old table
        // can be taken over.
        ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertNo), 0);
        TdbTest tab(eTreiberSQLite, local.get(), true);
        // The database file outlives the single case, so rows from the case before have to go.
        tab.LeereTabelle(false);
        ASSERT_TRUE(tab.add(70));
        ASSERT_TRUE(tab.add(71));
        t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
        ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, f.typ), 0);
        EXPECT_EQ(local->wurdekonvertiert, f.konvertiert);
        const auto z = zeilen(dir.file("userdaten.db"), "VXTEST");
        ASSERT_EQ(z.size(), f.zeilen);
        if (f.typ == eTreiberKonvertImmer) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(z[i].rec, musterSatz(i + 1, kSize));
        }
        // The old data file is still in its folder exactly when no conversion took place.
        EXPECT_EQ(inOrdner("VXTEST.DAT"), f.konvertiert == 0);
        t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
    }
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(DbBaseTest, AutokeyConversionRebuildsTheIndexes)
{
    IsamDouble eng;
    eng.initialisiert = true;
    altTabelle("VXTEST", 120, kSize);
    TestTabelle t;
    // A second key that allows duplicates, so that there is an index to build besides the
    // automatic number.
    t.keys.add(5, true, "Rec");
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertAutokey), 0);
    EXPECT_EQ(zeilen(dir.file("userdaten.db"), "VXTEST").size(), 120u);
    sqlite3 *db = nullptr;
    // Looks into the schema through a connection of its own, so the result does not depend on the
    // driver under test.
    sqlite3_open(QFile::encodeName(dir.file("userdaten.db")).constData(), &db);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='VXTEST'", -1, &st,
        nullptr);
    sqlite3_step(st);
    EXPECT_GE(sqlite3_column_int(st, 0), 1);
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // with open statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
    t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
}

TEST_F(DbBaseTest, RecordApiOnIsamAndSqlite)
{
    IsamDouble eng;
    eng.initialisiert = true;
    IsamDouble::schreibeTabelle(dir.path() + "VXTEST", saetze(5, kSize));
    TestTabelle ti, ts;
    std::unique_ptr<TdbTreiber> li, ls;
    ASSERT_EQ(ti.oeffne(eTreiberIsam, dir.path(), li), 0);
    ASSERT_EQ(ts.oeffne(eTreiberSQLite, dir.path(), ls, eTreiberKonvertNo, "VXSQL"), 0);
    TdbTest isam(eTreiberIsam, ti.tr.get(), true);
    TdbTest sql(eTreiberSQLite, ls.get(), true);
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(sql.add(n));

    // An arbitrary value, to show that Erste starts the running index afresh at 1.
    isam.laufindex = 7;
    EXPECT_TRUE(isam.Erste(0, eDBLimit1));
    EXPECT_EQ(isam.laufindex, 1);
    EXPECT_EQ(isam.rec, musterSatz(1, kSize));
    EXPECT_TRUE(isam.Naechste(true, true));
    EXPECT_EQ(isam.rec, musterSatz(2, kSize));

    // The status word of the find survives the reload.
    EXPECT_FALSE(isam.Finde(oStrings().int2link(99, true), 1, true, eDBLimit1, {}));
    EXPECT_NE(eng.IFDStatus(), 0);

    // ISAM: the current record is found again by its main key before it is deleted.
    ASSERT_TRUE(isam.Erste(1, eDBLimit1));
    // Removes record 1 behind the table object's back. Loesche cannot find it again by its main
    // key and must delete nothing rather than hit another record.
    eng.driver("VXTEST")->recs.erase(1);
    EXPECT_FALSE(isam.Loesche());
    ASSERT_TRUE(isam.FindByRef(3));
    EXPECT_TRUE(isam.Loesche());
    // Five records less the one erased by hand and the one deleted through Loesche: 2, 4 and 5
    // remain.
    EXPECT_EQ(isam.UsedRecs(), 3);

    // SQLite: no find is needed.
    ASSERT_TRUE(sql.Erste(0, eDBLimitAll));
    EXPECT_TRUE(sql.Loesche());
    EXPECT_EQ(sql.UsedRecs(), 4);

    // The upper key 2 would leave one record if it limited the count; all three are counted. In
    // the next line the lower key 4 does work and leaves 4 and 5.
    EXPECT_EQ(isam.ZaehleKeys(1, {}, oStrings().int2link(2, true)), 3); // highkey limits nothing
    EXPECT_EQ(isam.ZaehleKeys(1, oStrings().int2link(4, true), {}), 2);
    // Counting must give back any lock it took on the table.
    EXPECT_EQ(eng.driver("VXTEST")->locks, 0);
    EXPECT_EQ(sql.ZaehleKeys(1, {}, {}), 4);

    EXPECT_EQ(isam.sqlTrenner(), "");
    EXPECT_EQ(sql.sqlTrenner(), "||");

    EXPECT_EQ(sql.getFlushPrim(), eDBFlushJa);
    // On SQLite the flush mode cannot be changed and stays at eDBFlushJa. On ISAM the result tells
    // whether something changed: the first switch to eDBFlushNein answers true, the repeated one
    // false.
    EXPECT_FALSE(sql.setFlushPrim(nullptr, eDBFlushNein));
    eng.driver("VXTEST")->flush = true;
    EXPECT_TRUE(isam.setFlushPrim(nullptr, eDBFlushNein));
    EXPECT_FALSE(isam.setFlushPrim(nullptr, eDBFlushNein));
    EXPECT_EQ(isam.getFlushPrim(), eDBFlushNein);
    EXPECT_TRUE(isam.setFlushPrim(nullptr, eDBFlushJa));

    int ref = -1;
    QString key;
    EXPECT_FALSE(sql.ErsteKey(1, ref, key));
    // Walks the keys without SQLite's help, which refuses the call. The keys are 2 and then 4,
    // because records 1 and 3 are gone by now.
    EXPECT_TRUE(isam.ErsteKey(1, ref, key));
    EXPECT_EQ(ref, 0);
    EXPECT_EQ(key, oStrings().int2link(2, true));
    EXPECT_TRUE(isam.NaechsteKey(1, ref, key));
    EXPECT_EQ(key, oStrings().int2link(4, true));
    EXPECT_EQ(ref, 4);

    // Caching holds one lock on the table from StartCache to EndCache, so the two calls have to be
    // paired.
    isam.StartCache(true);
    EXPECT_TRUE(isam.cached);
    EXPECT_EQ(eng.driver("VXTEST")->locks, 1);
    isam.EndCache(true);
    EXPECT_EQ(eng.driver("VXTEST")->locks, 0);

    // A table object without a driver must answer quietly with false or 0 and not crash.
    TdbTest ohne(eTreiberSQLite, nullptr);
    EXPECT_FALSE(ohne.Erste(1, eDBLimit1));
    EXPECT_EQ(ohne.Zaehle({}, "*"), 0);
    EXPECT_EQ(ohne.wurdeKonvertiert(), 0);
    ti.desc.closeTreiber(eTreiberIsam, ti.tr, true, li);
    ts.desc.closeTreiber(eTreiberSQLite, ts.tr, true, ls);
}

// After Clear the table object names no row: Loesche deletes nothing and answers false.
TEST_F(DbBaseTest, LoescheAfterClearDeletesNothing)
{
    TestTabelle ts;
    std::unique_ptr<TdbTreiber> ls;
    ASSERT_EQ(ts.oeffne(eTreiberSQLite, dir.path(), ls, eTreiberKonvertNo, "VXSQL"), 0);
    TdbTest sql(eTreiberSQLite, ls.get(), true);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(sql.add(n));
    ASSERT_TRUE(sql.Erste(0, eDBLimit1));
    ls->trClear(); // what every table class's Clear runs
    EXPECT_FALSE(sql.Loesche());
    EXPECT_EQ(sql.UsedRecs(), 3);
    // The same check after a read without limit and a step to the second row: here too Clear must
    // forget the position, so all three rows survive.
    ASSERT_TRUE(sql.Erste(0, eDBLimitAll));
    ASSERT_TRUE(sql.Naechste(false, true));
    ls->trClear(); // what every table class's Clear runs
    EXPECT_FALSE(sql.Loesche());
    EXPECT_EQ(sql.UsedRecs(), 3);
}

TEST_F(DbBaseTest, EngineStartFailureShowsOneErrorAndKeepsTheStartFile)
{
    IsamDouble eng;
    eng.initFehler = 10000;
    EXPECT_FALSE(oDBFkt->Initialisiere_Datenbanken());
    ASSERT_EQ(dialoge.size(), 1);
    EXPECT_TRUE(dialoge[0].contains("Dateiverwaltung konnte nicht initialisiert werden"));
    // The start stops after setting its first error file. A successful start goes on to "IFD.ERR"
    // and installs the question callback, which is missing here.
    EXPECT_EQ(eng.fehlerDateien, QStringList{"QV.ERR"});
    EXPECT_FALSE(eng.anfrage);
}

TEST_F(DbBaseTest, EngineStartAndStop)
{
    IsamDouble eng;
    ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    EXPECT_EQ(eng.initArgs, (std::vector<int>{2, 160, 32}));
    EXPECT_EQ(eng.fehlerDateien, (QStringList{"QV.ERR", "IFD.ERR"}));
    // The callback through which the engine asks whether to go on after an error; the calls below
    // drive it directly.
    ASSERT_TRUE(eng.anfrage);
    EXPECT_TRUE(dialoge.isEmpty());

    // Repairs need no question; a lock asks until the user says no.
    EXPECT_TRUE(eng.anfrage("VEMPSETP", qddata::IUIndexDefect));
    EXPECT_TRUE(eng.anfrage("VEMPSETP", qddata::IUFileNotExist));
    EXPECT_TRUE(dialoge.isEmpty());
    EXPECT_TRUE(eng.anfrage("VEMPSETP", qddata::IULockViolation));
    // From here on the simulated user answers no, and that answer has to reach the engine as
    // false.
    antwortJa = false;
    // The name is 50 characters long and is cut to 40 in the dialogue. The check for 41 letters
    // below proves that it really is cut, since the check for 40 alone would also match the full
    // name.
    EXPECT_FALSE(eng.anfrage(QByteArray(50, 'A'), qddata::IUDriveNotReady));
    ASSERT_EQ(dialoge.size(), 2);
    EXPECT_TRUE(
        dialoge[0].contains("VEMPSETP:  Record oder Datei gelockt. Noch einmal versuchen? "));
    EXPECT_TRUE(dialoge[1].contains(QString(40, 'A') + ":  Laufwerk nicht bereit."));
    EXPECT_FALSE(dialoge[1].contains(QString(41, 'A')));
    EXPECT_EQ(ToDBFkt::anfrageText(qddata::IUNone),
              " undefinierter Fehler. Noch einmal versuchen? ");

    // Stop: the engine names a table still open; every connection is closed.
    TdbSetup s(eSetupQd, eTreiberSQLite);
    ASSERT_NE(sqliteDriverListe().connection(eTreiberTabUserEinstellungen), nullptr);
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local), 0);
    QString offen;
    // The ISAM table is left open on purpose, and its name has to come back in offen.
    oDBFkt->Schliesse_Datenbanken(offen);
    EXPECT_EQ(offen, "VXTEST");
    EXPECT_EQ(sqliteDriverListe().connection(eTreiberTabUserEinstellungen), nullptr);
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
}

TEST_F(DbBaseTest, WithoutRegisteredEngineTheStartRegistersTheProgramsEngine)
{
    // These checks make sure that no engine is left from elsewhere; otherwise the start would use
    // that one and not create the program's own.
    ASSERT_EQ(qddata::isamEngine(), nullptr);
    ASSERT_FALSE(qdisam::isamStarted());
    ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    EXPECT_NE(dynamic_cast<qdisam::IsamTabellenMotor *>(qddata::isamEngine()), nullptr);
    EXPECT_TRUE(qdisam::isamStarted());
    EXPECT_EQ(oDBFkt->fehlerDatei, "IFD.ERR");
    // Filled beforehand, so the empty result below shows that the call resets the text when no
    // table was left open.
    QString offen = "x";
    oDBFkt->Schliesse_Datenbanken(offen);
    EXPECT_FALSE(qdisam::isamStarted());
    // An engine that the start registered by itself is also taken out of registration by the stop.
    EXPECT_EQ(qddata::isamEngine(), nullptr);
    EXPECT_TRUE(offen.isEmpty());
}

} // namespace

} // namespace dbbase_test
namespace dbbase_test {
TEST_F(DbBaseTest, OldIotaDataFileIsConvertedUnderItsNewName)
{
    IsamDouble eng;
    eng.initialisiert = true;
    // The old data carries the name VX5IOTA while the table is opened as VX6IOTA. The data file is
    // taken over under the new name and ends in VXOLD as VX6IOTA.DAT; the old index file stays
    // where it was, under its old name.
    altTabelle("VX5IOTA", 4, kSize);
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertStd, "VX6IOTA"), 0);
    EXPECT_EQ(local->wurdekonvertiert, 1);
    EXPECT_EQ(zeilen(dir.file("userdaten.db"), "VX6IOTA").size(), 4u);
    EXPECT_TRUE(inOrdner("VXOLD/VX6IOTA.DAT"));
    EXPECT_TRUE(inOrdner("VX5IOTA.IX"));
}
}

namespace uebernahme_fifo_test {

// An update whose shipped database has become a pipe: the takeover refuses it as damaged and
// never waits on the pipe; the data folder keeps its database.
TEST(DatenUebernahme, EinePipeStattDerDatenbankBlockiertNichts)
{
    QTemporaryDir quelle, ziel;
    ASSERT_TRUE(quelle.isValid() && ziel.isValid());
    const QString pipe = quelle.filePath(QStringLiteral("daten.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString neu = ziel.filePath(QStringLiteral("daten.db.neu"));
    QString fehler;
    // Runs in a second thread, so that this one can watch for a blocked reader and free it; a
    // blocking call made here would hang the whole test program.
    auto lauf = std::async(std::launch::async,
                           [&] { return qddata::uebernehmeDaten(quelle.path(), ziel.path(), fehler); });
    // A reader waiting on the pipe shows as a writer that can open it; that writer lets it go.
    int gewartet = 0;
    // A zero timeout just asks whether the call has finished, so the pipes are probed over and
    // over until it has.
    while (lauf.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // The name of the new file in the target folder is probed too, in case the pipe itself
        // turns up there and is opened under that name.
        for (const QString &p : {pipe, neu}) {
            // With O_NONBLOCK, opening a pipe for writing fails at once as long as nobody has it
            // open for reading. A valid descriptor therefore means that the takeover has opened
            // the pipe to read; closing it gives that reader an end of file.
            const int fd = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++gewartet;
                ::close(fd);
            }
        }
        std::this_thread::yield();
    }
    EXPECT_FALSE(lauf.get());
    // The call must be refused without the pipe ever being seen open for reading; a refusal after
    // waiting would fail here.
    EXPECT_EQ(gewartet, 0);
    EXPECT_TRUE(fehler.contains(QStringLiteral("beschädigt"))) << fehler.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ziel.filePath(QStringLiteral("daten.db"))));
}

// The safe copy the support centre moves files with reads only a regular file.
TEST(DatenUebernahme, DieSichereKopieLiestKeinePipe)
{
    QTemporaryDir quelle, ziel;
    ASSERT_TRUE(quelle.isValid() && ziel.isValid());
    const QString pipe = quelle.filePath(QStringLiteral("qardisto.zip"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString kopie = ziel.filePath(QStringLiteral("qardisto.zip"));
    // The same arrangement as for the takeover: the copy runs in its own thread while this one
    // probes the pipe for a reader.
    auto lauf = std::async(std::launch::async, [&] { return qddata::kopiereSicher(pipe, kopie); });
    int gewartet = 0;
    while (lauf.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // Fails while no reader has the pipe open. If it succeeds, the attempt is counted and the
        // reader released, so the test ends with a failure and not with a hang.
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ++gewartet;
            ::close(fd);
        }
        std::this_thread::yield();
    }
    EXPECT_FALSE(lauf.get());
    EXPECT_EQ(gewartet, 0);
    // A refused copy must not leave an empty or partial file under the target name.
    EXPECT_FALSE(QFileInfo::exists(kopie));
}

} // namespace uebernahme_fifo_test
