// The table layer under faults: a closed connection, lost and discarded write batches, foreign
// column names, unique keys and errors raised by the ISAM engine.
#include "isam/IsamError.h"
#include "isam/IsamFile.h"
#include "isamdouble.h"
#include "sqlitetest.h"
#include "tablelayer.h"

#include <QFileInfo>

namespace tablehardening_test {

using namespace qdtest;

namespace {

void roh(qdsql::Connection *con, const QString &sql)
{
    ASSERT_EQ(sqlite3_exec(con->handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(con->handle());
}

void fuelle(TSqLiteDriver &d, std::initializer_list<int32_t> refs)
{
    for (int32_t r : refs) {
        d.Clear();
        setzeRef(d, r);
        ASSERT_TRUE(d.Add(0, true)) << r;
    }
}

QString refs(const QString &datei, const QString &tabelle)
{
    QStringList r;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = "SELECT Ref FROM " + tabelle.toLatin1() + " ORDER BY Ref";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::number(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r.join(QLatin1Char(','));
}

} // namespace

// After the slot's connections were closed (as the stop of the databases does), the table's
// driver refers to no connection: writes answer false with a German message, readings answer
// false, nothing crashes.
TEST_F(SqliteTest, TableOfAClosedConnectionAnswersFalse)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {1, 2});
    ASSERT_TRUE(d.Erste(2, false, false));
    liste->SchliesseConnections(false);
    meldungen.clear();

    setzeRef(d, 5);
    EXPECT_FALSE(d.Change(0, false));
    EXPECT_FALSE(d.Change(0, true));
    d.Clear();
    EXPECT_FALSE(d.Add(0, true));
    EXPECT_FALSE(d.Loesche(false, 1));
    EXPECT_FALSE(d.Leeretabelle(false));
    EXPECT_EQ(d.DoExecuteSQL("DELETE FROM T"), 0);
    ASSERT_EQ(meldungen.size(), 6) << meldungen.join('\n').toStdString();
    for (const QString &m : meldungen)
        EXPECT_EQ(m, "T Die Datenbank dieser Tabelle ist geschlossen; nichts wurde geändert.");

    meldungen.clear();
    EXPECT_FALSE(d.Erste(1, false, false));
    EXPECT_FALSE(d.Naechste(1));
    EXPECT_FALSE(d.Finde(2, "1", true, false));
    EXPECT_EQ(d.zaehle(QString(), "*"), 0);
    EXPECT_FALSE(d.isCached());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    // A new connection of the slot at the same place is not the table's connection.
    qdsql::Connection *neu = nullptr;
    liste->InitConnection(eTreiberTabUserDaten, dir.path() + "T", neu);
    ASSERT_TRUE(neu && neu->isOpen());
    d.Clear();
    EXPECT_FALSE(d.Add(0, true));
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM T"), "2");
}

// Counting all rows runs beside the current row: a change after it still finds its row, also
// on a table without an auto number (whose row is not found again by its number).
TEST_F(SqliteTest, CountingKeepsTheCurrentRow)
{
    TSqliteTabelle t = tabelleT();
    t.Felder = QStringList{"Ref:longint:KEY", "Rec:BLOB:"};
    t.Keys = QStringList{"Ref"};
    t.Zuordnen = [](uint8_t *buf, TSqliteFelder &F, bool InBuffer, TSqLiteDriver *) {
        if (InBuffer) {
            const int32_t r = F.getWert(QStringLiteral("Ref")).toInt();
            std::memcpy(buf + 4, &r, 4);
        } else {
            F.SetWert(QStringLiteral("Ref"), QString::number(refVon(buf)));
        }
    };
    TSqLiteDriver &d = oeffne(t);
    fuelle(d, {1, 2, 3});
    ASSERT_TRUE(d.Finde(1, "2", true, false));
    ASSERT_EQ(refVon(d.getPRec(false)), 2);
    EXPECT_EQ(d.zaehle(QString(), "*"), 3);
    EXPECT_EQ(d.UsedKeys(1), 3);
    EXPECT_EQ(d.zaehle("Ref>1", "Ref"), 2);
    setzeRef(d, 20);
    EXPECT_TRUE(d.Change(0, false));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    EXPECT_EQ(refs(dir.file("userdaten.db"), "T"), "1,3,20");
}

// A batch ended without saving is rolled back as a whole, also the emptying in it; with two
// holders the discard of one takes the batch back for both.
TEST_F(SqliteTest, DiscardedBatchKeepsTheFormerContent)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {1, 2, 3});
    const QString db = dir.file("userdaten.db");

    d.StartCache(true);
    ASSERT_TRUE(d.Leeretabelle(false));
    fuelle(d, {7});
    EXPECT_FALSE(d.EndCache(false));
    EXPECT_FALSE(d.isCached());
    EXPECT_EQ(refs(db, "T"), "1,2,3");

    TSqLiteDriver &e = oeffne(tabelleT("U"));
    d.StartCache(true);
    e.StartCache(true);
    fuelle(d, {8});
    fuelle(e, {9});
    EXPECT_FALSE(e.EndCache(false));
    EXPECT_FALSE(d.EndCache(true)); // its rows went with the batch
    EXPECT_EQ(refs(db, "T"), "1,2,3");
    EXPECT_EQ(refs(db, "U"), "");
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
    EXPECT_TRUE(meldungen[0].startsWith("T Der Schreibvorgang wurde verworfen"));

    // The next batch is stored as usual.
    meldungen.clear();
    d.StartCache(true);
    fuelle(d, {4});
    EXPECT_TRUE(d.EndCache(true));
    EXPECT_EQ(refs(db, "T"), "1,2,3,4");
    EXPECT_TRUE(meldungen.isEmpty());
}

// Column names from imported headers and key words are written quoted: they can neither break
// the table nor add statements; a name with a NUL is refused.
TEST_F(SqliteTest, ForeignColumnNamesAreQuoted)
{
    roh(oeffne(tabelleT("Opfer")).getConnection(), "INSERT INTO Opfer(Ref) VALUES (1)");
    const QString boese = QStringLiteral("x INTEGER); DROP TABLE Opfer; --");
    TSqliteTabelle t = tabelleT("F");
    t.Felder = QStringList{"autore:longint:KEY",
                           "Ref:longint:KEY",
                           "Call Sign:string:KEY",
                           "Order:string:KEY",
                           "Zitat\"x:string:KEY",
                           boese + ":string:KEY",
                           "Laenge:string[5); DROP TABLE Opfer; --]:KEY",
                           "Rec:BLOB:"};
    t.Keys = QStringList{"autore AUTOKEY", "Ref", "Call Sign,Order DESC"};
    t.Zuordnen = [](uint8_t *buf, TSqliteFelder &F, bool InBuffer, TSqLiteDriver *d) {
        zuordnenT(buf, F, InBuffer, d);
        if (!InBuffer)
            for (const char *n : {"Call Sign", "Order", "Zitat\"x", "Laenge"})
                F.SetWert(QString::fromLatin1(n), QStringLiteral("DL1ABC"));
    };
    TSqLiteDriver &f = oeffne(t);
    fuelle(f, {1, 2});
    ASSERT_TRUE(f.Erste(2, false, false));
    setzeRef(f, 3);
    EXPECT_TRUE(f.Change(0, false));
    setzeRef(f, 4);
    EXPECT_TRUE(f.Change(0, true));
    EXPECT_EQ(refs(dir.file("userdaten.db"), "F"), "2,4");
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();

    const QString db = dir.file("userdaten.db");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM Opfer"), "1");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM F WHERE \"Call Sign\"='DL1ABC' AND \"Order\"="
                        "'DL1ABC' AND \"Zitat\"\"x\"='DL1ABC'"),
              "2");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM pragma_table_info('F') WHERE name='" + boese + "'"),
              "1");
    EXPECT_EQ(frage(db, "SELECT type FROM pragma_table_info('F') WHERE name='Laenge'"), "VARCHAR");
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='F_index2'"), "1");

    TSqliteTabelle n = tabelleT("N");
    n.Felder << QStringLiteral("Na") + QChar(0) + QStringLiteral("me:string:KEY");
    EXPECT_EQ(TSqLiteDriver::oeffne(n, *liste), nullptr);
    ASSERT_FALSE(meldungen.isEmpty());
    EXPECT_TRUE(meldungen.last().contains("Nullzeichen")) << meldungen.last().toStdString();
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM sqlite_master WHERE name='N'"), "0");
}

// Keys on such columns are read, searched and stepped through like any other key.
TEST_F(SqliteTest, KeysOnForeignColumnNamesReadAndFind)
{
    for (const char *name : {"P", "QDLABELS"}) { // bound values and values in the text
        TSqliteTabelle t = tabelleT(name);
        t.Felder = {"Call Sign:string:KEY", "Order:string:KEY", "Info:string", "Rec:BLOB:"};
        t.Keys = {"Call Sign,Order DESC", "Order"};
        t.Zuordnen = nullptr;
        TSqLiteDriver &d = oeffne(t);
        const QStringList calls = {"A", "A", "B", "B"}, orders = {"1", "2", "3", "4"};
        for (int i = 0; i < calls.size(); ++i) {
            d.Clear();
            d.getFelder().SetWert("Call Sign", calls[i]);
            d.getFelder().SetWert("Order", orders[i]);
            ASSERT_TRUE(d.Add(0, true)) << name;
        }
        auto lauf = [&](int index) {
            QStringList r;
            for (bool ok = d.Erste(index, false, false); ok; ok = d.Naechste(index))
                r << d.query()->value("Order").toString();
            return r.join(',');
        };
        EXPECT_EQ(lauf(1), "2,1,4,3") << name;
        EXPECT_EQ(lauf(2), "1,2,3,4") << name;
        ASSERT_TRUE(d.Finde(1, "B||3", false, true)) << name;
        EXPECT_EQ(d.AnzGefunden, 1);
        EXPECT_EQ(d.query()->value("Order").toString(), "3");
        int ref = 0;
        QString ks = "B||4";
        ASSERT_TRUE(d.FindKeyAndRef(1, ref, ks, 1)) << name;
        EXPECT_EQ(ref, 4) << name;
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    }
}

// A key declared without duplicates is enforced as on ISAM, an empty (NULL) part included; a
// table that already holds duplicates still opens.
TEST_F(SqliteTest, UniqueKeysAreEnforced)
{
    TSqliteTabelle t = tabelleT("E");
    t.Eindeutig = {true, true};
    TSqLiteDriver &d = oeffne(t);
    fuelle(d, {1, 2});
    d.Clear();
    setzeRef(d, 2);
    EXPECT_FALSE(d.Add(0, true));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("UNIQUE")) << meldungen[0].toStdString();
    EXPECT_EQ(d.DoExecuteSQL("INSERT INTO E(Ref) VALUES (NULL)"), 1);
    EXPECT_EQ(d.DoExecuteSQL("INSERT INTO E(Ref) VALUES (NULL)"), 0);
    EXPECT_EQ(frage(dir.file("userdaten.db"), "SELECT COUNT(*) FROM E"), "3");

    // Without the mark duplicates stay allowed.
    TSqLiteDriver &f = oeffne(tabelleT("D"));
    fuelle(f, {1, 1});

    // Duplicates written before: the table opens, the index is left out.
    meldungen.clear();
    TSqliteTabelle g = tabelleT("D");
    g.Eindeutig = {false, true};
    auto zweiter = TSqLiteDriver::oeffne(g, *liste);
    EXPECT_NE(zweiter, nullptr);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

// The failure of a batch is shown once; the adds after it and its end answer false silently,
// in German.
TEST_F(SqliteTest, LostBatchShowsOneGermanMessage)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    fuelle(d, {1});
    const QString db = dir.file("userdaten.db");
    const int seiten = frage(db, "PRAGMA page_count").toInt();
    roh(d.getConnection(), QStringLiteral("PRAGMA max_page_count=%1").arg(seiten + 3));
    d.keinSQLMonitor = true;
    d.StartCache(true);
    int fehler = 0;
    for (int i = 0; i < 600; ++i) {
        d.Clear();
        setzeRef(d, 1000 + i);
        fehler += d.Add(0, true) ? 0 : 1;
    }
    ASSERT_GT(fehler, 1);
    EXPECT_FALSE(d.EndCache());
    ASSERT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
    EXPECT_TRUE(meldungen[0] == QStringLiteral("Der Datenträger ist voll.") ||
                meldungen[0] == QStringLiteral("Die Datenbank hat den Schreibvorgang von sich aus "
                                               "abgebrochen."))
        << meldungen[0].toStdString();
    EXPECT_EQ(frage(db, "SELECT COUNT(*) FROM T"), "1");
    roh(d.getConnection(), QStringLiteral("PRAGMA max_page_count=1073741823"));
}

namespace {

class HardeningTest : public TableLayerTest
{
};

// An ISAM driver whose writes end in an engine error, as on a full disk.
class WerfenderTreiber : public IsamDoubleDriver
{
public:
    using IsamDoubleDriver::IsamDoubleDriver;
    void IFDAddRec() override { throw qdisam::EDBError(3, QStringLiteral("9101"), p.IDDriverName); }
    void IFDChangeRec() override
    {
        throw qdisam::EDBError(3, QStringLiteral("9102"), p.IDDriverName);
    }
};

class WerfenderMotor : public IsamDouble
{
public:
    qddata::IsamDriverInterface *newDriver() override
    {
        drivers.push_back(std::make_unique<WerfenderTreiber>(*this));
        return drivers.back().get();
    }
};

} // namespace

// An engine error that reaches the table layer is shown and answered with false.
TEST_F(HardeningTest, EngineErrorsBecomeAMessageAndFalse)
{
    WerfenderMotor eng;
    eng.initialisiert = true;
    IsamDouble::schreibeTabelle(dir.path() + "VXTEST", {musterSatz(1, kTestSatz)});
    TestTabelle t;
    std::unique_ptr<TdbTreiber> keinLocal;
    ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), keinLocal), 0);
    TdbTest tab(eTreiberIsam, t.tr.get());
    EXPECT_FALSE(tab.add(2));
    ASSERT_TRUE(tab.Erste(1, eDBLimit1));
    EXPECT_FALSE(t.tr->trChange(eDBChangeFast, 0));
    ASSERT_EQ(meldungen.size(), 2) << meldungen.join('\n').toStdString();
    // What failed and what was kept in German, the engine's code behind it.
    for (const QString &m : meldungen) {
        EXPECT_TRUE(m.startsWith("Beim Zugriff auf die Tabelle VXTEST ist ein Fehler "
                                 "aufgetreten."))
            << m.toStdString();
        EXPECT_TRUE(m.contains("was zuvor gespeichert war, bleibt erhalten")) << m.toStdString();
    }
    EXPECT_TRUE(meldungen[0].endsWith("(Datenbankfehler 3(9101) VXTEST)"))
        << meldungen[0].toStdString();
    EXPECT_TRUE(meldungen[1].endsWith("(Datenbankfehler 3(9102) VXTEST)"));
    t.desc.closeTreiber(eTreiberIsam, t.tr, true, t.tr);
}

// The answer of a batch reaches the record API; a discarded batch keeps the former rows.
TEST_F(HardeningTest, EndCacheAnswersThroughTheRecordApi)
{
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertNo), 0);
    TdbTest tab(eTreiberSQLite, local.get());
    ASSERT_TRUE(tab.add(1));
    const QString db = dir.file("userdaten.db");

    tab.StartCache(true);
    ASSERT_TRUE(tab.LeereTabelle(false));
    ASSERT_TRUE(tab.add(2));
    EXPECT_FALSE(tab.EndCache(false));
    EXPECT_FALSE(tab.cached);
    ASSERT_EQ(zeilen(db, "VXTEST").size(), 1u);
    EXPECT_EQ(zeilen(db, "VXTEST")[0].autore, 1);

    qdsql::Connection *con = local->SqLiteTreiber->getConnection();
    const int seiten = int(QFileInfo(db).size() / 4096) + 4;
    roh(con, QStringLiteral("PRAGMA max_page_count=%1").arg(seiten));
    local->SqLiteTreiber->keinSQLMonitor = true;
    tab.StartCache(true);
    int erfolg = 0;
    for (int i = 10; i < 2000; ++i)
        erfolg += tab.add(i) ? 1 : 0;
    ASSERT_LT(erfolg, 1990);
    EXPECT_FALSE(tab.EndCache(true));
    EXPECT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
    EXPECT_EQ(zeilen(db, "VXTEST").size(), 1u);
    roh(con, QStringLiteral("PRAGMA max_page_count=1073741823"));

    tab.StartCache(true);
    ASSERT_TRUE(tab.add(5));
    EXPECT_TRUE(tab.EndCache(true));
    EXPECT_EQ(zeilen(db, "VXTEST").size(), 2u);
    t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
}

// Keys declared without duplicates reach the SQLite table from the descriptor's key list.
TEST_F(HardeningTest, DescriptorKeysWithoutDuplicatesAreUnique)
{
    ToDatBase desc;
    ToKeys keys;
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    keys.add(12, true, QStringLiteral("Ref"));
    keys.add(12, false, QStringLiteral("Ref,autore"));
    ToKeys einmal;
    einmal.add(5, false, QStringLiteral("autore AUTOKEY"));
    einmal.add(12, false, QStringLiteral("Ref"));
    const QStringList felder = {"autore:longint:KEY", "Ref:longint:KEY", "Rec:BLOB:"};
    for (const ToKeys *k : {&keys, &einmal}) {
        const QString name = k == &keys ? "ZWEI" : "EINS";
        std::unique_ptr<TdbTreiber> tr, local;
        ASSERT_EQ(desc.initTreiber(eTreiberSQLite, tr, 64, 64, name, dir.path() + name, 2,
                                   ToDatSetup::keyFunc, true, eTreiberTabUserDaten,
                                   eTreiberKonvertNo, felder, zuordnenT, local, nullptr, k,
                                   nullptr),
                  0);
        TSqLiteDriver &d = *local->SqLiteTreiber;
        for (int i = 0; i < 2; ++i) {
            d.Clear();
            setzeRef(d, 7);
            EXPECT_EQ(d.Add(0, true), k == &keys || i == 0) << name.toStdString() << i;
        }
        desc.closeTreiber(eTreiberSQLite, tr, true, local);
    }
    EXPECT_EQ(meldungen.size(), 1) << meldungen.join('\n').toStdString();
}

} // namespace tablehardening_test

namespace tablehardening_test {

namespace {

class TdbAendern : public TdbTest
{
public:
    using TdbBase::ChangePrim;
    using TdbTest::TdbTest;
};

} // namespace

// Counting the rows through the record API keeps the row read before it: the change that
// follows stores it.
TEST_F(HardeningTest, UsedRecsKeepsTheCurrentRowForTheChange)
{
    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
    ASSERT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertNo), 0);
    TdbAendern tab(eTreiberSQLite, local.get());
    for (int32_t i = 1; i <= 3; ++i)
        ASSERT_TRUE(tab.add(i));
    for (const enumDBChangeTyp art : {eDBChangeFast, eDBChangeFastChecked}) {
        ASSERT_TRUE(tab.Finde(oStrings().int2link(2, false), 1, true, eDBLimit1, {}));
        EXPECT_EQ(tab.UsedRecs(), 3);
        uint8_t *p = tab.getPRec(false);
        ASSERT_NE(p, nullptr);
        p[40] = char(art + 1);
        EXPECT_TRUE(tab.ChangePrim(art, 0)) << int(art);
        EXPECT_EQ(zeilen(dir.file("userdaten.db"), "VXTEST")[1].rec[40], char(art + 1));
    }
    // A reading goes on after the count.
    ASSERT_TRUE(tab.Erste(1, eDBLimitAll));
    EXPECT_EQ(tab.UsedRecs(), 3);
    EXPECT_EQ(tab.Zaehle({}, QStringLiteral("*")), 3);
    ASSERT_TRUE(tab.Naechste(false, true));
    EXPECT_EQ(tab.rec, zeilen(dir.file("userdaten.db"), "VXTEST")[1].rec);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
    t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
}

} // namespace tablehardening_test

namespace tablehardening_test {

namespace {

class AlteTabelleTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
        // The engine's clock runs with its waits only.
        qdisam::isamEnvironment().sleepMs = [this](int ms) { uhr += ms; };
        qdisam::isamEnvironment().nowMs = [this] { return uhr; };
    }
    void TearDown() override
    {
        qdisam::isamResetEnvironment();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        TableLayerTest::TearDown();
    }
    int64_t uhr = 0;
};

QByteArray dateiInhalt(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Old tables with a garbage header or a cut data file, converted where no one can answer the
// engine's question (no display, no answering hook): the retries end within seconds, the
// question is answered with no, and the conversion ends in its message with the old files
// untouched.
TEST_F(AlteTabelleTest, DamagedTableEndsWithoutAnAnswer)
{
    for (const bool kurz : {false, true}) {
        const QString name = kurz ? QStringLiteral("VXKURZ") : QStringLiteral("VXKOPF");
        {
            TestTabelle t;
            std::unique_ptr<TdbTreiber> local;
            ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo, name), 0);
            t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
            TdbTest isam(eTreiberIsam, t.tr.get());
            for (int i = 1; i <= 5; ++i)
                ASSERT_TRUE(isam.add(i, true));
            t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
        }
        QByteArray dat = dateiInhalt(dir.file(name + ".DAT"));
        ASSERT_GT(dat.size(), 32);
        if (kurz)
            dat.truncate(dat.size() / 2 + 3);
        else
            for (int i = 0; i < 21; ++i)
                dat[i] = char(0xA5 ^ (i * 37));
        {
            QFile f(dir.file(name + ".DAT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dat);
        }
        const QByteArray ix = dateiInhalt(dir.file(name + ".IX"));
        meldungen.clear();
        uhr = 0;

        const TqvForm::ModalRunner tester = TqvForm::setModalRunner({});
        TestTabelle t;
        std::unique_ptr<TdbTreiber> local;
        const uint8_t r = t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertStd, name);
        TqvForm::setModalRunner(tester);

        EXPECT_EQ(r, 0);
        EXPECT_LT(uhr, 10000) << "ms waited";
        EXPECT_TRUE(dialoge.isEmpty()) << dialoge.join('\n').toStdString();
        ASSERT_FALSE(meldungen.isEmpty()) << name.toStdString();
        EXPECT_TRUE(meldungen.last().contains(name + " konnte nicht übernommen werden"))
            << meldungen.last().toStdString();
        EXPECT_EQ(dateiInhalt(dir.file(name + ".DAT")), dat);
        EXPECT_EQ(dateiInhalt(dir.file(name + ".IX")), ix);
        EXPECT_TRUE(zeilen(dir.file("userdaten.db"), name).empty());
        t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
    }
}

// With someone to answer "Ja", a damaged old table is still reported as damaged: it is never
// put as a lock to the user and never retried.
TEST_F(AlteTabelleTest, DamagedTableIsReportedAsDamagedAndNotRetried)
{
    for (const bool kurz : {false, true}) {
        const QString name = kurz ? QStringLiteral("VXKURZ") : QStringLiteral("VXKOPF");
        {
            TestTabelle t;
            std::unique_ptr<TdbTreiber> local;
            ASSERT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo, name), 0);
            t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
            TdbTest isam(eTreiberIsam, t.tr.get());
            for (int i = 1; i <= 5; ++i)
                ASSERT_TRUE(isam.add(i, true));
            t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
        }
        QByteArray dat = dateiInhalt(dir.file(name + ".DAT"));
        if (kurz)
            dat.truncate(dat.size() / 2 + 3);
        else
            for (int i = 0; i < 21; ++i)
                dat[i] = char(0xA5 ^ (i * 37));
        {
            QFile f(dir.file(name + ".DAT"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dat);
        }
        meldungen.clear();
        dialoge.clear();
        uhr = 0;
        antwortJa = true;
        // The answer is "Ja" for the first questions, then "Nein" so that a retry loop ends.
        TqvForm::ModalRunner fixture = TqvForm::setModalRunner({});
        TqvForm::setModalRunner([&](TqvForm &f) {
            antwortJa = dialoge.size() < 3;
            return fixture(f);
        });
        TestTabelle t;
        std::unique_ptr<TdbTreiber> local;
        t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertStd, name);
        TqvForm::setModalRunner(std::move(fixture));

        EXPECT_TRUE(dialoge.filter("gelockt").isEmpty()) << dialoge.join('\n').toStdString();
        EXPECT_LT(uhr, 10000) << "ms waited";
        EXPECT_EQ(dateiInhalt(dir.file(name + ".DAT")), dat);
        EXPECT_FALSE((meldungen + dialoge).filter("beschädigt").isEmpty())
            << (meldungen + dialoge).join('\n').toStdString();
        t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
    }
}

} // namespace tablehardening_test

// A database path on the kernel's views (/proc, /sys) is a regular file of size 0 whose read
// may block for good: it is refused before the engine opens it, as the file readers refuse it.
TEST(KernelSicht, ADatabaseOnProcOrSysIsRefusedBeforeTheEngineOpensIt)
{
    for (const char *pfad : {"/proc/self/status", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        SCOPED_TRACE(pfad);
        if (!QFileInfo(QString::fromLatin1(pfad)).isFile())
            continue; // not offered by this system
        qdsql::Connection c;
        try {
            c.open(QString::fromLatin1(pfad));
            ADD_FAILURE() << "opened";
        } catch (const qdsql::DbError &e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("keine gewöhnliche Datei")))
                << qPrintable(e.text());
        }
        EXPECT_FALSE(c.isOpen());
    }
}
