/*
 * Checks the call sign tables, reference and call book, from the accessors on the record buffers
 * through adding, changing, finding and copying rows to the stored SQLite columns, and then the
 * same finders on the ISAM engine. A row is usually written through one TdbCall object and read
 * through another, so that the answer comes from the table and not from the writer's buffers.
 * Whole records are compared as bytes, and zeile() reads a stored row past the table layer. The
 * fixtures start the table descriptor before a table object is built and stop it at the end; the
 * ISAM engine starts after it and closes before it.
 */
#include "qso/dbCall.h"

#include "data/tablelayer.h"
#include "isam/IFDEngineStart.h"

#include <QDir>
#include <map>
#include <random>
#include <sqlite3.h>

namespace dbCall_test {

using namespace qdtest;

namespace {

// Copies the record, so the result is a snapshot that later changes to the record do not touch.
template <class Rec> QByteArray bytes(const Rec &r)
{
    QByteArray b(sizeof r, '\0');
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// The values of one row of a table, by column name; empty when there is no such row.
std::map<QString, QByteArray> zeile(const QString &datei, const QString &tabelle,
                                    const QString &callSpalte, const QString &call)
{
    // Reads through its own connection, which sees committed rows only. Table and column names
    // cannot be bound as parameters and are joined into the SQL; the call sign is bound. If the
    // statement cannot be prepared, the map stays empty.
    std::map<QString, QByteArray> m;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    const QByteArray sql =
        "SELECT * FROM " + tabelle.toLatin1() + " WHERE " + callSpalte.toLatin1() + "=?";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray c = call.toUtf8();
        sqlite3_bind_text(st, 1, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        // Only the first matching row is taken. The values are fetched as raw bytes; SQLite turns
        // a number into its digits for this, which is why callers use toInt() on RecSize.
        if (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                m[QString::fromUtf8(sqlite3_column_name(st, i))] =
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)),
                               sqlite3_column_bytes(st, i));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return m;
}

class CallTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        // The call-book database lies in this folder, and SQLite would not create the folder
        // itself.
        QDir().mkpath(dir.path() + QStringLiteral("logbuch"));
        oSetups->getDirs()->DirLogbuch = dir.path() + QStringLiteral("logbuch/");
        qdqso::startDatCall();
        qdqso::resetCallCache();
    }

    void TearDown() override
    {
        // The switch outlives the test that sets it. It is put back here, because a failed ASSERT
        // leaves a test body early.
        callCacheAn = false;
        qdqso::resetCallCache();
        qdqso::stopDatCall();
        TableLayerTest::TearDown();
    }

    // Two databases: the reference tables are in this one, the call books in the one below.
    QString datenDb() const { return dir.file(QStringLiteral("daten.db")); }
    QString callsDb() const { return dir.path() + QStringLiteral("logbuch/usercalls.db"); }

    // Adds a row with a call sign and a name (and a birth date when given).
    static void neu(TdbCall &t, const QString &call, const QString &name,
                    const QString &geb = QString())
    {
        // Starts from empty buffers, so no field of the row before is carried over. The birth date
        // is set even when none is given, since an empty text stores no field. A failed ASSERT
        // marks the test as failed but returns from this helper only.
        t.Clear();
        t.SetCall(call);
        t.SetName(name);
        t.SetGebDatum(geb);
        ASSERT_TRUE(t.Add(eDBAddFast)) << qPrintable(call);
    }
};

TEST_F(CallTest, TenThousandCallBookRecordsSurviveReopeningByteForByte)
{
    std::map<QString, QByteArray> soll;
    {
        TdbCall t(eCallCB, eTreiberSQLite, eDBFlushNein);
        ASSERT_TRUE(t.mitopendb);
        // A fixed seed gives the same records on every run, so a differing record can be found
        // again.
        std::mt19937 g(4711);
        t.StartCache(true);
        for (int i = 0; i < 10000; ++i) {
            t.Clear();
            // Five digits with leading zeros make the order of the texts that of the numbers; the
            // reading loop below relies on it.
            const QString call = QStringLiteral("DL%1X").arg(i, 5, 10, QLatin1Char('0'));
            t.SetCall(call);
            // Every 500th record, 20 in all, gets 35 fields of 60 characters to fill it up. The
            // others get none to seven fields of up to 39 characters.
            const int anzahl = i % 500 == 0 ? 35 : int(g() % 8);
            for (int k = 0; k < anzahl; ++k) {
                QString w;
                const int len = i % 500 == 0 ? 60 : int(g() % 40);
                for (int j = 0; j < len; ++j)
                    w += QChar(char16_t(0x20 + g() % 0xE0));
                // The full records use each id from 1 to 35 once. The others draw ids at random,
                // so an id can come twice or out of order. The characters run from 0x20 to 0xFF.
                CallbuchSetFeld(uint8_t(i % 500 == 0 ? k + 1 : 1 + g() % 35), w, t.neuRecCB);
            }
            ASSERT_TRUE(t.Add(eDBAddFast)) << i;
            // The expected bytes come from the buffer after Add and not from the texts put in, so
            // the comparison holds whatever the record made of them.
            soll[call] = bytes(t.neuRecCB);
        }
        t.EndCache(true);
    }
    // Closes the connections, so that the records below are read through a newly opened database.
    // The writing object is gone by then, as its block has ended.
    sqliteDriverListe().SchliesseConnections(false);

    TdbCall t(eCallCB, eTreiberSQLite, eDBFlushNein);
    int n = 0, falsch = 0;
    QString vorige;
    for (bool ok = t.Erste(1, eDBLimitCache); ok; ok = t.Naechste(false, true)) {
        ++n;
        const QString call = t.Call();
        // Strictly rising call signs show that the loop follows the key and meets no row twice.
        // The first comparison is against an empty text.
        EXPECT_LT(vorige, call);
        vorige = call;
        const auto it = soll.find(call);
        if (it == soll.end() || bytes(t.iRecCB) != it->second || bytes(t.neuRecCB) != it->second) {
            // Only the first difference is reported in detail; the count is checked after the
            // loop.
            if (++falsch == 1)
                ADD_FAILURE() << "first differing record: " << qPrintable(call);
        }
    }
    EXPECT_EQ(n, 10000);
    EXPECT_EQ(falsch, 0);
    EXPECT_EQ(t.UsedRecs(), 10000);
    // Each row holds the head and the used area only.
    const auto z = zeile(callsDb(), "VX6CBUCH", "cbCall", "DL00500X");
    ASSERT_FALSE(z.empty());
    const QByteArray &voll = soll["DL00500X"];
    // RecSize is the length of the stored record. For the full record it must pass 1900 bytes, and
    // the bytes must be the beginning of the record in memory. The unused rest is not stored,
    // though the loop above compared whole records.
    EXPECT_EQ(z.at("RecSize").toInt(), z.at("Rec").size());
    EXPECT_GT(z.at("Rec").size(), 1900);
    EXPECT_EQ(z.at("Rec"), voll.left(z.at("Rec").size()));
}

TEST_F(CallTest, FindersOnASmallFixture)
{
    TdbCall hg(eCallHG, eTreiberSQLite, eDBFlushJa);
    neu(hg, "DL1ABC", "Hans", "24.12.1960");
    hg.SetDOK("A01");
    ASSERT_TRUE(hg.Change(eDBChangeFast));
    neu(hg, "DK2XY", "Eva", "1.12.");
    neu(hg, "DL1ABD", "Otto");
    // The same call sign goes into three tables with different names, so that an answer from the
    // wrong table is noticed.
    TdbCall cb(eCallCB, eTreiberSQLite, eDBFlushJa);
    neu(cb, "DL1ABC", "Hans im Callbuch");
    TdbCall hg2(eCallHG2, eTreiberSQLite, eDBFlushJa);
    neu(hg2, "DL1ABC", "Hans 2", "24.12.1960");

    TdbCall t(eCallHG, eTreiberSQLite, eDBFlushJa);
    ASSERT_TRUE(t.FindeCall("DL1ABC", true));
    EXPECT_EQ(t.Name(), "Hans");
    EXPECT_EQ(t.DOK(), "A01");
    EXPECT_EQ(bytes(t.iRecHG), bytes(t.neuRecHG));
    EXPECT_FALSE(t.FindeCall("XX9XX", true));
    // An empty call sign is answered with false.
    EXPECT_FALSE(t.FindeCall("", true));

    // The beginning of a call sign is enough here: the search lands on the first key from DL1 on,
    // past DK2XY.
    ASSERT_TRUE(t.SearchCall("DL1", eDBSearchAlle));
    EXPECT_EQ(t.Call(), "DL1ABC");
    ASSERT_TRUE(t.SearchCall("DL1ABD", eDBSearchCheckedGleich));
    EXPECT_EQ(t.Name(), "Otto");
    EXPECT_EQ(bytes(t.iRecHG), bytes(t.neuRecHG));

    // The key is day and month in four digits, without the year: 24.12.1960 is found as 2412, and
    // 1.12. below as 0112 with a zero in front.
    ASSERT_TRUE(t.SearchGebDatum("2412", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_EQ(t.Call(), "DL1ABC");
    ASSERT_TRUE(t.SearchGebDatum("0112", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_EQ(t.Call(), "DK2XY");
    EXPECT_FALSE(t.SearchGebDatum("3112", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_FALSE(t.FindeAutore(1));

    // Each kind has its own table; the birthday search is for the reference table only.
    TdbCall c(eCallCB, eTreiberSQLite, eDBFlushJa);
    ASSERT_TRUE(c.FindeCall("DL1ABC", false));
    EXPECT_EQ(c.Name(), "Hans im Callbuch");
    EXPECT_FALSE(c.FindeCall("DL1ABD", false));
    EXPECT_FALSE(c.SearchGebDatum("2412", eDBLimit1, eDBSearchCheckedGleich));
    TdbCall h2(eCallHG2, eTreiberSQLite, eDBFlushJa);
    // This table does hold a row born on 24.12., so the refusal comes from the kind and not from
    // missing data.
    EXPECT_FALSE(h2.SearchGebDatum("2412", eDBLimit1, eDBSearchCheckedGleich));
    ASSERT_TRUE(h2.FindeCall("DL1ABC", false));
    EXPECT_EQ(h2.Name(), "Hans 2");
}

TEST_F(CallTest, WritesNeedADriverAndACallSign)
{
    TdbCall t(eCallCB, eTreiberSQLite, eDBFlushNein);
    neu(t, "DL1ABC", "Hans");
    t.Clear();
    // Blanks alone count as no call sign: Add refuses them and the number of rows stays 1.
    t.SetCall("   ");
    t.SetName("Niemand");
    EXPECT_FALSE(t.Add(eDBAddFast));
    EXPECT_EQ(t.UsedRecs(), 1);

    ASSERT_TRUE(t.FindeCall("DL1ABC", false));
    t.SetName("Hans-Peter");
    t.SetQSLvia("DARC");
    ASSERT_TRUE(t.Change(eDBChangeFast));
    EXPECT_EQ(bytes(t.iRecCB), bytes(t.neuRecCB));
    {
        // A second object reads the row back, which shows that the change reached the table.
        TdbCall u(eCallCB, eTreiberSQLite, eDBFlushNein);
        ASSERT_TRUE(u.FindeCall("DL1ABC", false));
        EXPECT_EQ(bytes(u.iRecCB), bytes(t.neuRecCB));
        EXPECT_EQ(u.Name(), "Hans-Peter");
        EXPECT_EQ(u.QSLvia(), "DARC");
    }
    // Change has the same rule as Add: without a call sign nothing is written.
    t.SetCall("");
    EXPECT_FALSE(t.Change(eDBChangeFast));
    EXPECT_EQ(t.UsedRecs(), 1);

    // A table that fails to open (no ISAM engine started): the object works on its buffers.
    TdbCall isam(eCallCB, eTreiberIsam, eDBFlushNein);
    EXPECT_FALSE(isam.mitopendb);
    EXPECT_EQ(isam.getDB(), nullptr);
    EXPECT_FALSE(isam.FindeCall("DL1ABC", false));
    isam.SetCall("DL1ABC");
    EXPECT_FALSE(isam.Add(eDBAddFast));
    // The one message comes from the failed opening; the finder and Add after it are refused
    // without another.
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("VX6CBUCH")) << meldungen[0].toStdString();
    // Open stops at the first table that fails.
    std::unique_ptr<TdbTreiber> local;
    // The new message names VX5CALL2 although eCallCB stands first in the expression. The second
    // reference table is thus tried first, and after its failure the call book is not tried, or
    // there would be a third message.
    EXPECT_FALSE(oDatCall->Open(callBit(eCallCB) | callBit(eCallHG2), local, eTreiberIsam));
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].contains("VX5CALL2")) << meldungen[1].toStdString();

    // Without the descriptor no table opens: writes and finders answer false.
    qdqso::stopDatCall();
    TdbCall ohne(eCallCB, eTreiberSQLite, eDBFlushNein);
    EXPECT_FALSE(ohne.mitopendb);
    EXPECT_EQ(ohne.getDB(), nullptr);
    ohne.SetCall("DL1ABC");
    EXPECT_TRUE(ohne.SetName("Hans"));
    EXPECT_EQ(ohne.Name(), "Hans");
    EXPECT_FALSE(ohne.Add(eDBAddFast));
    EXPECT_FALSE(ohne.FindeCall("DL1ABC", true));
    EXPECT_FALSE(ohne.SearchCall("DL1ABC", eDBSearchAlle));
    // TearDown stops the descriptor again, so it must be running when the test ends.
    qdqso::startDatCall();
}

TEST_F(CallTest, AccessorsUseTheFieldIdsOfTheirKind)
{
    using Get = QString (TdbCallBase::*)() const;
    using Set = bool (TdbCallBase::*)(const QString &);
    // One line per field, with its accessors and its id in each kind of record. The ids differ:
    // QTH is 26 in the reference record and 15 in the call book, and QSLvia is 0 and 16, so only
    // the call book has it.
    struct
    {
        const char *name;
        Get get;
        Set set;
        uint8_t idHG, idCB; // 0: the kind has no such field
    } felder[] = {
        {"DIG", &TdbCallBase::DIG, &TdbCallBase::SetDIG, 1, 1},
        {"AGCW", &TdbCallBase::AGCW, &TdbCallBase::SetAGCW, 2, 2},
        {"ExCall", &TdbCallBase::ExCall, &TdbCallBase::SetExCall, 3, 3},
        {"Kennung", &TdbCallBase::Kennung, &TdbCallBase::SetKennung, 4, 0},
        {"Name", &TdbCallBase::Name, &TdbCallBase::SetName, 5, 4},
        {"MF", &TdbCallBase::MF, &TdbCallBase::SetMF, 6, 5},
        {"DOK", &TdbCallBase::DOK, &TdbCallBase::SetDOK, 7, 6},
        {"ExCall2", &TdbCallBase::ExCall2, &TdbCallBase::SetExCall2, 8, 0},
        {"ExCall3", &TdbCallBase::ExCall3, &TdbCallBase::SetExCall3, 9, 0},
        {"Loc", &TdbCallBase::Loc, &TdbCallBase::SetLoc, 10, 7},
        {"GebDatum", &TdbCallBase::GebDatum, &TdbCallBase::SetGebDatum, 11, 18},
        {"EMailwww", &TdbCallBase::EMailwww, &TdbCallBase::SetEMailwww, 12, 19},
        {"Mitglied", &TdbCallBase::Mitglied, &TdbCallBase::SetMitglied, 13, 20},
        {"GebJahr", &TdbCallBase::GebJahr, &TdbCallBase::SetGebJahr, 14, 21},
        {"M1", &TdbCallBase::M1, &TdbCallBase::SetM1, 15, 8},
        {"M2", &TdbCallBase::M2, &TdbCallBase::SetM2, 16, 9},
        {"M3", &TdbCallBase::M3, &TdbCallBase::SetM3, 17, 10},
        {"M4", &TdbCallBase::M4, &TdbCallBase::SetM4, 18, 11},
        {"M5", &TdbCallBase::M5, &TdbCallBase::SetM5, 19, 12},
        {"M6", &TdbCallBase::M6, &TdbCallBase::SetM6, 20, 13},
        {"LDK", &TdbCallBase::LDK, &TdbCallBase::SetLDK, 21, 14},
        {"M7", &TdbCallBase::M7, &TdbCallBase::SetM7, 22, 32},
        {"M8", &TdbCallBase::M8, &TdbCallBase::SetM8, 23, 33},
        {"M9", &TdbCallBase::M9, &TdbCallBase::SetM9, 24, 34},
        {"M10", &TdbCallBase::M10, &TdbCallBase::SetM10, 25, 35},
        {"QTH", &TdbCallBase::QTH, &TdbCallBase::SetQTH, 26, 15},
        {"QSLvia", &TdbCallBase::QSLvia, &TdbCallBase::SetQSLvia, 0, 16},
        {"CallBem", &TdbCallBase::CallBem, &TdbCallBase::SetCallBem, 0, 17},
        {"Op1", &TdbCallBase::Op1, &TdbCallBase::SetOp1, 0, 22},
        {"Op2", &TdbCallBase::Op2, &TdbCallBase::SetOp2, 0, 23},
        {"Op3", &TdbCallBase::Op3, &TdbCallBase::SetOp3, 0, 24},
        {"Op4", &TdbCallBase::Op4, &TdbCallBase::SetOp4, 0, 25},
        {"Op5", &TdbCallBase::Op5, &TdbCallBase::SetOp5, 0, 26},
        {"Op6", &TdbCallBase::Op6, &TdbCallBase::SetOp6, 0, 27},
        {"Op7", &TdbCallBase::Op7, &TdbCallBase::SetOp7, 0, 28},
        {"Op8", &TdbCallBase::Op8, &TdbCallBase::SetOp8, 0, 29},
        {"Op9", &TdbCallBase::Op9, &TdbCallBase::SetOp9, 0, 30},
        {"Op10", &TdbCallBase::Op10, &TdbCallBase::SetOp10, 0, 31},
    };
    qdqso::stopDatCall(); // the buffers alone
    for (enumCall kind : {eCallHG, eCallCB, eCallHG2, eCallCB2}) {
        TdbCall t(kind, eTreiberSQLite, eDBFlushJa);
        const bool cb = kind == eCallCB || kind == eCallCB2;
        for (const auto &f : felder) {
            SCOPED_TRACE(std::string(f.name) + " kind " + std::to_string(int(kind)));
            const uint8_t id = cb ? f.idCB : f.idHG;
            // The value holds the name of the field, so a mix-up of two fields shows up. The
            // record is not cleared in between and fills up with the fields set before.
            const QString wert = QStringLiteral("w%1").arg(QLatin1String(f.name));
            const QByteArray vorher = cb ? bytes(t.neuRecCB) : bytes(t.neuRecHG);
            // A setter answers false when its kind lacks the field. The record must then be
            // unchanged and the getter empty.
            EXPECT_EQ((t.*f.set)(wert), id != 0);
            if (id == 0) {
                EXPECT_EQ(cb ? bytes(t.neuRecCB) : bytes(t.neuRecHG), vorher);
                EXPECT_TRUE((t.*f.get)().isEmpty());
                continue;
            }
            // Reads the field by its id as well as through the getter. A getter and a setter that
            // share the same wrong id would agree with each other and pass the second check alone.
            EXPECT_EQ(cb ? CallbuchGetFeld(id, t.neuRecCB) : CallDatGetFeld(id, t.neuRecHG), wert);
            EXPECT_EQ((t.*f.get)(), wert);
        }
    }
    qdqso::startDatCall();
}

TEST_F(CallTest, CallSignAndBirthDateAccessors)
{
    TdbCall t(eCallCB, eTreiberSQLite, eDBFlushJa);
    t.SetCall("dl1abc/p");
    EXPECT_EQ(t.Call(), "DL1ABC/P");
    // The call sign holds 14 characters; the last two of these 16 are cut.
    t.SetCall("dl1abcdefghijklm");
    EXPECT_EQ(t.Call(), "DL1ABCDEFGHIJK");
    t.SetCall(QStringLiteral("\u00f6k1a"));
    EXPECT_EQ(t.Call(), QStringLiteral("\u00d6K1A"));
    // The capital umlaut is one byte in the record, as in Windows-1252, not two as in UTF-8.
    EXPECT_EQ(uint8_t(t.neuRecCB.cbCALL.s[0]), 0xD6);

    // These texts are stored as given, as the raw field shows, but GebDatum() answers with an
    // empty text for them: the year 1600, the day 00 and a lone year.
    for (const char *leer : {"01.01.1600", "00.01.1600", "2000"}) {
        ASSERT_TRUE(t.SetGebDatum(leer));
        EXPECT_TRUE(t.GebDatum().isEmpty()) << leer;
        EXPECT_EQ(CallbuchGetFeld(18, t.neuRecCB), leer);
    }
    ASSERT_TRUE(t.SetGebDatum("24.12.1960"));
    EXPECT_EQ(t.GebDatum(), "24.12.1960");
    ASSERT_TRUE(t.SetGebDatum(""));
    // An empty text removes the field. It was the only one, so the used length falls back to 0.
    EXPECT_EQ(int32_t(t.neuRecCB.CBLaenge), 0);
    EXPECT_EQ(t.Loc1(), 0);
    t.SetNotiz("x");
    EXPECT_TRUE(t.Notiz().isEmpty());
}

TEST_F(CallTest, CopyFromOnlyBetweenReferenceCallObjects)
{
    TdbCall quelle(eCallHG, eTreiberSQLite, eDBFlushJa);
    neu(quelle, "DL1ABC", "Hans", "24.12.1960");
    TdbCall cb(eCallCB, eTreiberSQLite, eDBFlushJa);
    TdbCall hg2(eCallHG2, eTreiberSQLite, eDBFlushJa);
    // Kept to show that the refused copies below do not touch the target's buffer. The counts show
    // that they write no row either.
    const QByteArray cbVorher = bytes(cb.neuRecCB);
    EXPECT_FALSE(cb.copyFrom(&quelle, eDBcopyAdd, true));
    EXPECT_FALSE(quelle.copyFrom(&cb, eDBcopyAdd, true));
    EXPECT_FALSE(hg2.copyFrom(&quelle, eDBcopyAdd, true));
    EXPECT_FALSE(quelle.copyFrom(nullptr, eDBcopyAdd, true));
    EXPECT_EQ(bytes(cb.neuRecCB), cbVorher);
    EXPECT_EQ(cb.UsedRecs(), 0);
    EXPECT_EQ(hg2.UsedRecs(), 0);

    TdbCall ziel(eCallHG, eTreiberSQLite, eDBFlushJa);
    // Sets the call sign in the edit buffer only. The source now holds DK2XY with the name Hans,
    // while its stored row is still DL1ABC.
    quelle.neuRecHG.CALL.setStr("DK2XY");
    ASSERT_TRUE(ziel.copyFrom(&quelle, eDBcopyAdd, false));
    EXPECT_EQ(bytes(ziel.iRecHG), bytes(quelle.neuRecHG));
    EXPECT_EQ(ziel.UsedRecs(), 2);
    quelle.SetName("Eva");
    // Copies into the buffers without writing: the count stays 2, and the lookup below still finds
    // Hans in the table.
    EXPECT_TRUE(ziel.copyFrom(&quelle, eDBcopyPrim, true));
    EXPECT_EQ(ziel.Name(), "Eva");
    EXPECT_EQ(ziel.UsedRecs(), 2);

    // Loads the stored row again, so that the copy with eDBcopyChange has a current row to
    // replace.
    ASSERT_TRUE(ziel.FindeCall("DK2XY", false));
    EXPECT_EQ(ziel.Name(), "Hans");
    ASSERT_TRUE(ziel.copyFrom(&quelle, eDBcopyChange, true));
    TdbCall pruef(eCallHG, eTreiberSQLite, eDBFlushJa);
    ASSERT_TRUE(pruef.FindeCall("DK2XY", false));
    EXPECT_EQ(pruef.Name(), "Eva");
    EXPECT_EQ(pruef.UsedRecs(), 2);
}

TEST_F(CallTest, TablesOpenInTheirFoldersWithTheirColumns)
{
    const char *namen[] = {"VX5CALL", "VX6CBUCH", "VX5CALL2", "VX5CBUCH2"};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(ToDatCall::GetDatName(k), namen[k]);
    // Numbers outside 0 to 3 give an empty name.
    EXPECT_TRUE(ToDatCall::GetDatName(4).isEmpty());
    EXPECT_TRUE(ToDatCall::GetDatName(-1).isEmpty());

    // The reference table comes first; on SQLite the caller's driver takes that one.
    std::unique_ptr<TdbTreiber> local;
    ASSERT_TRUE(oDatCall->Open(callBit(eCallCB) | callBit(eCallHG), local, eTreiberSQLite));
    ASSERT_TRUE(local && local->SqLiteTreiber);
    EXPECT_EQ(local->SqLiteTreiber->getTabelleName(), "VX5CALL");
    oDatCall->Close(callBit(eCallCB) | callBit(eCallHG), false, local, eTreiberSQLite);
    // After Close the same driver no longer leads to a database.
    EXPECT_EQ(oDatCall->GetDB(eCallHG, eTreiberSQLite, local.get()), nullptr);

    TdbCall hg(eCallHG, eTreiberSQLite, eDBFlushJa);
    hg.Clear();
    hg.SetCall("DL1ABC");
    hg.SetMF("42");
    hg.SetKennung("K");
    // A date without a year. Its column gets four digits with the month filled up, 1205, in the
    // form that SearchGebDatum looks for.
    hg.SetGebDatum("12.5.");
    // The semicolon becomes a comma in the column, as checked below.
    hg.SetM10("m;10");
    ASSERT_TRUE(hg.Add(eDBAddStd));
    auto z = zeile(datenDb(), "VX5CALL", "Call", "DL1ABC");
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.at("CD_MF"), "42");
    EXPECT_EQ(z.at("CD_Kennung"), "K");
    EXPECT_EQ(z.at("CD_GebDatum"), "1205");
    EXPECT_EQ(z.at("CD_M10"), "m,10");
    EXPECT_EQ(z.at("CD_DIG"), "");
    // The stored length is the 23 bytes of the head and the used length of the fields. The record
    // column holds exactly these bytes.
    EXPECT_EQ(z.at("RecSize").toInt(), 23 + hg.neuRecHG.CDLaenge);
    EXPECT_EQ(z.at("Rec"), bytes(hg.neuRecHG).left(23 + hg.neuRecHG.CDLaenge));

    TdbCall cb(eCallCB2, eTreiberSQLite, eDBFlushJa);
    cb.Clear();
    cb.SetCall("DK2XY");
    cb.SetName("Eva");
    cb.SetDOK("B02");
    ASSERT_TRUE(cb.Add(eDBAddFast));
    z = zeile(callsDb(), "VX5CBUCH2", "cbCall", "DK2XY");
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.at("CB_NAME"), "Eva");
    EXPECT_EQ(z.at("CB_DOK"), "B02");
    // 23 bytes of head, then two fields of 5 bytes: Eva and B02 have three characters each and
    // take two bytes more.
    EXPECT_EQ(z.at("RecSize").toInt(), 23 + 5 + 5);
    // The call book must not appear in the database of the reference tables as well.
    EXPECT_TRUE(zeile(datenDb(), "VX5CBUCH2", "cbCall", "DK2XY").empty());

    // Read back, the call sign comes from its column, the rest from the record.
    sqlite3 *db = nullptr;
    // Changes only the call sign column through a connection of its own. The stored record still
    // holds DK2XY, so the two disagree and the reader has to choose.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(callsDb()).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "UPDATE VX5CBUCH2 SET cbCall='DK2XYZ'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    TdbCall cb2(eCallCB2, eTreiberSQLite, eDBFlushJa);
    ASSERT_TRUE(cb2.FindeCall("DK2XYZ", false));
    EXPECT_EQ(cb2.Call(), "DK2XYZ");
    // Expected is the record as written, with nothing but the call sign replaced.
    TCallbuch soll = cb.neuRecCB;
    soll.cbCALL.setStr("DK2XYZ");
    EXPECT_EQ(bytes(cb2.iRecCB), bytes(soll));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

// The switched-off call cache, switched on.
TEST_F(CallTest, CallCacheAnswersFromItsDictionary)
{
    callCacheAn = true;
    TdbCall t(eCallHG, eTreiberSQLite, eDBFlushJa);
    neu(t, "DL1ABC", "Hans");
    TdbCall h2(eCallHG2, eTreiberSQLite, eDBFlushJa);
    neu(h2, "DL1ABC", "Hans 2");

    // These lookups put the row of the reference table into the cache before both rows are
    // deleted.
    ASSERT_TRUE(t.FindeCall("DL1ABC", true));
    ASSERT_TRUE(h2.FindeCall("DL1ABC", true));
    ASSERT_TRUE(t.Loesche());
    ASSERT_TRUE(h2.Loesche());
    // The cached row answers without the table; the second reference table has no cache.
    t.Clear();
    // The row is deleted, so only the cache can answer. The small letters show that its key is in
    // capitals too.
    ASSERT_TRUE(t.FindeCall("dl1abc", true));
    EXPECT_EQ(t.Name(), "Hans");
    EXPECT_EQ(bytes(t.iRecHG), bytes(t.neuRecHG));
    // With false as the second argument the table itself is asked, where the row is gone.
    EXPECT_FALSE(t.FindeCall("DL1ABC", false));
    EXPECT_FALSE(h2.FindeCall("DL1ABC", true));

    // A miss leaves the looked-up call sign in the read buffer, and stays a miss.
    EXPECT_FALSE(t.FindeCall("xx1xx", true));
    EXPECT_EQ(t.iRecHG.CALL.str(), "XX1XX");
    EXPECT_FALSE(t.FindeCall("XX1XX", true));

    // Writes replace the cached record.
    neu(t, "DK2XY", "Eva");
    ASSERT_TRUE(t.FindeCall("DK2XY", true));
    t.SetName("Eva-Maria");
    ASSERT_TRUE(t.Change(eDBChangeFast));
    // Empties the buffers, so that the new name cannot be left over from the change.
    t.Clear();
    ASSERT_TRUE(t.FindeCall("DK2XY", true));
    EXPECT_EQ(t.Name(), "Eva-Maria");
}

// The call-book tables on the program's ISAM engine.
class CallIsamTest : public CallTest
{
protected:
    void SetUp() override
    {
        CallTest::SetUp();
        // The engine starts after the base class has set up the folders and the descriptor.
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        QString offen;
        // There may be no engine object if the setup broke off early; offen then stays empty and
        // the check below passes.
        if (oDBFkt)
            oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        CallTest::TearDown();
    }
};

TEST_F(CallIsamTest, FindeCallUpperCasesAndCutsTheKeyToTen)
{
    QByteArray soll;
    {
        TdbCall t(eCallCB, eTreiberIsam, eDBFlushNein);
        ASSERT_TRUE(t.mitopendb);
        // Compared after three fast adds, which must leave the flush mode of the table as they
        // found it.
        const enumDBFlushMode vorher = t.getFlushPrim();
        neu(t, "DL1ABC", "Hans");
        neu(t, "DL1ABCDEFGHI", "Lang");
        neu(t, "DK2XY", "Eva");
        EXPECT_EQ(t.getFlushPrim(), vorher);
        ASSERT_TRUE(t.FindeCall("DK2XY", false));
        t.SetQTH("Berlin");
        ASSERT_TRUE(t.Change(eDBChangeStd));
        // The record as changed; the block then ends and closes this object, so the comparison
        // below reads the row through a new one.
        soll = bytes(t.neuRecCB);
    }
    EXPECT_TRUE(QDir(dir.path() + "logbuch").entryList(QDir::Files).contains("VX6CBUCH.DAT"));
    TdbCall t(eCallCB, eTreiberIsam, eDBFlushNein);
    ASSERT_TRUE(t.FindeCall("dl1abc", false));
    EXPECT_EQ(t.Call(), "DL1ABC");
    EXPECT_EQ(t.Name(), "Hans");
    // The key has a fixed length of ten, so the six characters are filled up with four blanks.
    EXPECT_EQ(t.getHauptKeyStr(), "DL1ABC    ");
    // Cut to ten characters, this becomes DL1ABCDEFG, the same key as that of the stored
    // DL1ABCDEFGHI. The last two letters do not count.
    ASSERT_TRUE(t.FindeCall("DL1ABCDEFGXY", false));
    EXPECT_EQ(t.Call(), "DL1ABCDEFGHI");
    ASSERT_TRUE(t.FindeCall("DK2XY", false));
    EXPECT_EQ(bytes(t.iRecCB), soll);
    EXPECT_EQ(t.QTH(), "Berlin");
    // DL1AB is filled up with blanks and so differs from the key of DL1ABC; the finder accepts no
    // mere beginning.
    EXPECT_FALSE(t.FindeCall("DL1AB", false));
    // The first key from DL on is DL1ABC: DK2XY sorts before it, and its blanks sort before the D
    // of the longer call sign.
    ASSERT_TRUE(t.SearchCall("DL", eDBSearchAlle));
    EXPECT_EQ(t.Call(), "DL1ABC");
}

} // namespace

} // namespace dbCall_test
