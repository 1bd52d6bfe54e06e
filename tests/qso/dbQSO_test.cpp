// The QSO tables: descriptor slots, columns and indexes, the record layer on SQLite and ISAM,
// counters and the field writer with its derived fields; key texts and rows as functions.
#include "qso/dbqso_fixture.h"
#include "base/Programm.h"
#include "isam/IsamTypes.h"
#include "prefix/oPrefix.h"

namespace dbQSO_test {

using namespace qdtest;
using namespace qdqso;

// Opens the standard logbook twice for one project and compares the slots. Then it reads the
// stored schema with plain SQL, after both objects are gone, so the result comes from the database
// file and not from their memory.
TEST_F(QSOTabelleTest, StandardLogbookOpensWithItsColumnsAndIndexesAndReusesItsSlot)
{
    {
        TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(a.mitOpenDB())
            << meldungen.join('\n').toStdString() << dialoge.join('\n').toStdString();
        ASSERT_EQ(a.GetTyp(), eQSOLVX3);
        const int slot = oDatQSO->FindeSlot(*projekt, eLbLog);
        EXPECT_GE(slot, 1);
        // A second object for the same project and purpose must share the slot of the first.
        // FreierSlot then answering slot + 1 shows that b took no slot of its own.
        TdbQSO b(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        EXPECT_EQ(oDatQSO->FindeSlot(*projekt, eLbLog), slot);
        EXPECT_EQ(oDatQSO->FreierSlot(*projekt, eLbLog), slot + 1);

        TLLogbuch LL;
        projekt->getLL_(LL);
        EXPECT_EQ(int32_t(LL.LBIndexe), kStandardIndexe);
    }
    const QStringList spalten = sqlListe(logbuchDb(), "SELECT name FROM pragma_table_info('Log1')");
    QStringList erwartet;
    // These are field numbers. The column names are asked from the project, so the test holds
    // whatever names the project's descriptors give them.
    for (int g : {44, 12, 19, 18, 16, 13, 29, 15, 14})
        erwartet << projekt->GlobCNr2Feldname(g, false, feldOptionBit(eProjectFeldSQL), false,
                                              true);
    for (const QString &s : erwartet) {
        ASSERT_FALSE(s.isEmpty());
        // A count of exactly 1 fails for a missing column as well as for one that was created
        // twice.
        EXPECT_EQ(spalten.count(s), 1)
            << s.toStdString() << " in " << spalten.join(',').toStdString();
    }
    for (const char *s : {"hrowID", "Rec", "RecSize"})
        EXPECT_EQ(spalten.count(QLatin1String(s)), 1) << s;

    // Every key becomes an index over its columns, the auto-number key over the row id.
    TLLogbuch LL;
    projekt->getLL_(LL);
    ToKeys keys;
    ErstelleQSOKeys(LL, LL.LBIndexe, keys, false, *projekt, 0, eTreiberSQLite);
    ASSERT_EQ(keys.getLen(), kStandardIndexe);
    // Key numbers start at 1 and index names at 0: key 1 is looked up as Log1_index0. Its columns
    // "autore AUTOKEY" become "hrowID" first, so the stored statement has to end in "(hrowID)".
    for (int k = 1; k <= keys.getLen(); ++k) {
        QString cols = keys.get(uint8_t(k)).sql;
        cols.replace(QLatin1String("autore AUTOKEY"), QLatin1String("hrowID"));
        const QStringList idx = sqlListe(
            logbuchDb(),
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Log1_index%1'").arg(k - 1));
        ASSERT_EQ(idx.size(), 1) << k;
        EXPECT_TRUE(idx.first().endsWith(QStringLiteral("(") + cols + ")"))
            << k << " " << idx.first().toStdString();
    }
}

// Checks the fixed mappings from purpose to layout and file name, then the key definitions built
// for a list and for a logbook, and last the slot after a list was closed and opened again.
TEST_F(QSOTabelleTest, SlotsAndLayoutsByPurpose)
{
    EXPECT_EQ(ToDatQSO::GetDatName(eQSOLB6), QString());
    EXPECT_EQ(ToDatQSO::GetDatName(eQSOImportZ98), QString());
    EXPECT_EQ(ToDatQSO::GetDatName(eQSOQVx3_2), QStringLiteral("QO2"));
    EXPECT_EQ(ToDatQSO::getEnumQSO(*projekt, eLbLog), eQSOLVX3);
    EXPECT_EQ(ToDatQSO::getEnumQSO(*projekt, eLbQSO2), eQSOQVx3_2);
    EXPECT_EQ(ToDatQSO::getEnumQSO(*projekt, eLbFiGesamt), eQSOQVX3);
    // The second argument decides between layouts of the same purpose. "OVADEX" is the beginning
    // of "OVADEX5" and yet gives another layout, so the text has to be compared whole.
    EXPECT_EQ(layoutVonZweck(eLbLog, QStringLiteral("OVADEX")), eQSOLA2000);
    EXPECT_EQ(layoutVonZweck(eLbLog, QStringLiteral("OVADEX5")), eQSOLVX3);
    EXPECT_EQ(layoutVonZweck(eLbExpQSO2, QString()), eQSOQVx3_2);

    // The print list lives in the temporary folder; its key 1 carries no auto-number mark.
    {
        TdbQSO l(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(l.mitOpenDB());
        EXPECT_EQ(l.GetTyp(), eQSOQVX3);
        ToKeys k;
        TLLogbuch LL;
        projekt->getLL_(LL);
        // The same project and key count are passed twice, here with true and 1 for a list, below
        // with false and 0 for a logbook. Only the logbook form marks key 1 with AUTOKEY.
        ErstelleQSOKeys(LL, 36, k, true, *projekt, 1, eTreiberSQLite);
        EXPECT_EQ(k.get(1).sql, QStringLiteral("autore"));
        ToKeys lk;
        ErstelleQSOKeys(LL, 36, lk, false, *projekt, 0, eTreiberSQLite);
        EXPECT_EQ(lk.get(1).sql, QStringLiteral("autore AUTOKEY"));
        // The first keyed descriptors of a new project are the call and the date.
        ASSERT_EQ(projekt->getLBFeldP(1, false)->Wert, 2);
        // The expectations below rest on this order. Keys of the descriptors start at 5, so
        // descriptor 1 (field 2, the call) is key 5 and descriptor 2 (field 1, the date) is key 6.
        ASSERT_EQ(projekt->getLBFeldP(2, false)->Wert, 1);
        const QString n1 =
            projekt->GlobCNr2Feldname(1, false, feldOptionBit(eProjectFeldSQL), false, true);
        const QString n2 =
            projekt->GlobCNr2Feldname(2, false, feldOptionBit(eProjectFeldSQL), false, true);
        const QString n44 =
            projekt->GlobCNr2Feldname(44, false, feldOptionBit(eProjectFeldSQL), false, true);
        EXPECT_EQ(lk.get(6).sql, n1 + "," + n44);
        // Date and time together take 8. The call's key adds the same 8 to the descriptor's own
        // key length, because date and time follow the call there.
        EXPECT_EQ(lk.get(6).len, 8);
        EXPECT_EQ(lk.get(5).sql, n2 + "," + n1 + "," + n44);
        EXPECT_EQ(lk.get(5).len, projekt->getLBFeldP(1, false)->keylen + 8);
        // A descriptor without an SQL name keeps the date and time columns only.
        for (int k = 1; k <= lk.getLen(); ++k)
            EXPECT_FALSE(lk.get(uint8_t(k)).sql.startsWith(',')) << k;
    }
    // The slot stays the project's for the next open.
    const int slot = oDatQSO->FindeSlot(*projekt, eLbQSO);
    EXPECT_GE(slot, 1);
    {
        // Opened for another purpose, eLbFiAuswahl, while the slot is asked for eLbQSO: this open
        // must not move the list to a new slot.
        TdbQSO l(projekt.get(), eLbFiAuswahl, eDBFlushJa, eTreiberSQLite, true);
        EXPECT_EQ(oDatQSO->FindeSlot(*projekt, eLbQSO), slot);
    }

    // A scratch project row always works as a print list.
    TdbProject temp(eProjectProjectTemp, 0, eTreiberSQLite);
    // The purpose passed in is the logbook, but the object has to answer with the list purpose,
    // since the project type decides here.
    TdbQSO t(&temp, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    EXPECT_EQ(t.getLbWas(), eLbQSO);
}

// Adds records of changing length with the fast mode inside one cache, compares each stored row
// with the number given at its add, and then loads the project again to see that its counter was
// stored.
TEST_F(QSOTabelleTest, HundredThousandAddsStoreUsedLengthsAndKeepTheCounter)
{
    constexpr int kAnzahl = 100000;
    // Numbers in the order of adding. Row i of the table is compared with entry i, so a row out of
    // order fails as surely as a wrong number.
    std::vector<int32_t> autore;
    autore.reserve(kAnzahl);
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushNein, eTreiberSQLite, true);
        // The adds lie between StartCache and EndCache.
        q.StartCache(false);
        for (int i = 0; i < kAnzahl; ++i) {
            q.Clear();
            // Calls repeat after 10 and dates after 28 records, so the key columns are full of
            // duplicates and the rows are told apart by autore.
            q.LbSet(2, QStringLiteral("DL%1AB").arg(i % 10));
            q.LbSet(1, QStringLiteral("%1.03.2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            // Every third record gets a comment of i % 200 characters: none for 0, three for 3,
            // one for 201. The lengths therefore go up and down, and a record that kept the tail
            // or length of a longer one before it would be noticed.
            if (i % 3 == 0)
                q.LbSet(29, QString(i % 200, QLatin1Char('x')));
            ASSERT_TRUE(q.Add(eDBAddFast, false)) << i;
            // The number must be there right after each add, although the cache is still open.
            ASSERT_GT(q.getAutore(), 0);
            autore.push_back(q.getAutore());
        }
        q.EndCache(true);
        EXPECT_EQ(q.getAnzQSO(), kAnzahl);
        // The counter was raised in the project object. It has to be written to the project's row
        // here, because the end of the test reads it from a newly loaded row.
        projekt->Change(eDBChangeStd);
    }
    const std::vector<Zeile> z = zeilen(logbuchDb(), QStringLiteral("Log1"));
    ASSERT_EQ(int(z.size()), kAnzahl);
    // ASSERT is used in this loop so that a wrong layout stops at its first row and does not print
    // a message for each of the 100000.
    for (int i = 0; i < kAnzahl; ++i) {
        ASSERT_EQ(z[size_t(i)].autore, autore[size_t(i)]) << i;
        int32_t laenge = 0, a = 0;
        // In the record's bytes autore starts at 4 and the used length at 8. They are copied out
        // with memcpy because a byte array need not be aligned for an int32_t.
        std::memcpy(&laenge, z[size_t(i)].rec.constData() + 8, 4);
        std::memcpy(&a, z[size_t(i)].rec.constData() + 4, 4);
        ASSERT_GT(laenge, 0);
        // The stored blob ends with the used part: its size is the used length plus the head of
        // kQSOKopf bytes, not the size of the whole structure.
        ASSERT_EQ(z[size_t(i)].rec.size(), laenge + kQSOKopf) << i;
    }

    // The counter comes back from the stored row.
    const int32_t nr = projekt->autore();
    projekt.reset();
    TdbProject p(eProjectProject, 0, eTreiberSQLite);
    ASSERT_TRUE(p.Finde(QString::number(nr), 1, true, eDBLimit1, QString()));
    EXPECT_EQ(p.LogbuchAnzahl(), kAnzahl);
    TdbQSO q(&p, eLbLog, eDBFlushJa, eTreiberSQLite, true);
    EXPECT_EQ(q.getAnzQSO(), kAnzahl);
}

// Two objects work on one table. The first keeps a QSO in its buffers while the second deletes the
// row, so the later change has nothing left to write to.
TEST_F(QSOTabelleTest, ChangeAfterAnotherObjectDeletedTheRowAnswersFalse)
{
    TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    TdbQSO b(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    a.Clear();
    a.LbSet(2, QStringLiteral("DL1ABC"));
    ASSERT_TRUE(a.Add(eDBAddStd, true));
    EXPECT_EQ(projekt->LogbuchAnzahl(), 1);

    // After the add the buffers name the new row, so it can be changed without being read first.
    a.LbSet(2, QStringLiteral("DL2ABC"));
    EXPECT_TRUE(a.Change(eDBChangeStd));

    // The second object reads from the table, so the new call here proves that the change was
    // stored and not just kept in the buffers of the first.
    ASSERT_TRUE(b.Erste(1, eDBLimit1));
    EXPECT_EQ(b.LbGet(2), QStringLiteral("DL2ABC"));
    ASSERT_TRUE(b.Loesche());
    EXPECT_EQ(projekt->LogbuchAnzahl(), 0);

    // Setting the field still works on the buffers. It is Change that must notice the missing row
    // and answer false instead of reporting success.
    a.LbSet(2, QStringLiteral("DL3ABC"));
    EXPECT_FALSE(a.Change(eDBChangeStd));
    // A delete with the counter at 0 leaves it there.
    a.Clear();
    ASSERT_TRUE(a.Add(eDBAddStd, false));
    // Set after the add, which itself raises the counter. There is now one row and a counter of 0,
    // and the delete must not make it -1.
    projekt->setLogbuchAnzahl(0);
    ASSERT_TRUE(a.Erste(1, eDBLimit1));
    ASSERT_TRUE(a.Loesche());
    EXPECT_EQ(projekt->LogbuchAnzahl(), 0);
}

// After Clear the buffers name no QSO: Change writes nothing, whether the fields stay empty or
// were filled again, and whatever the write mode.
TEST_F(QSOTabelleTest, ChangeAfterClearAnswersFalseAndLeavesTheTable)
{
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const char *c : {"DL1AAA", "DL2BBB", "DL3CCC"}) {
            q.Clear();
            q.LbSet(2, QString::fromLatin1(c));
            ASSERT_TRUE(q.Add(eDBAddStd, true));
        }
    }
    // Takes a picture of the table through an object of its own, so the buffers and position of
    // the object under test are not disturbed between its Change and the comparison.
    const auto stand = [&] {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        QList<QByteArray> r;
        for (bool ok = q.Erste(1, eDBLimitAll); ok; ok = q.Naechste(false, true)) {
            const TLogbuchQd rec = q.getRecVx3();
            // The whole structure is copied byte by byte, so a change in a field that the test
            // never names is seen too.
            r << QByteArray(reinterpret_cast<const char *>(&rec), sizeof rec);
        }
        return r;
    };
    const QList<QByteArray> vorher = stand();
    ASSERT_EQ(vorher.size(), 3);
    const struct
    {
        enumDBChangeTyp art;
        const char *call; // set after Clear; none: the buffers stay empty
    } faelle[] = {{eDBChangeStd, nullptr},
                  {eDBChangeFast, nullptr},
                  {eDBChangeStd, "DL9XYZ"},
                  {eDBChangeFast, "DL9XYZ"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.art) << ' ' << (f.call ? f.call : "-"));
        TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        // The object first stands on a real row. A Change that used this old position after Clear
        // would overwrite the first QSO, which the comparison with the earlier picture would show.
        ASSERT_TRUE(a.Erste(1, eDBLimit1));
        a.Clear();
        if (f.call)
            a.LbSet(2, QString::fromLatin1(f.call));
        EXPECT_FALSE(a.Change(f.art));
        EXPECT_EQ(stand(), vorher);
    }
    // A QSO read again is changed as before.
    TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    // The counterpart to the cases above: once a QSO is read again, the buffers name a row and
    // even the fast change, refused after Clear, has to write.
    ASSERT_TRUE(a.Erste(1, eDBLimit1));
    const QString call = a.LbGet(2);
    a.LbSet(2, call + QStringLiteral("/P"));
    EXPECT_TRUE(a.Change(eDBChangeFast));
    ASSERT_TRUE(a.Erste(1, eDBLimit1));
    EXPECT_EQ(a.LbGet(2), call + QStringLiteral("/P"));
}

// After Clear the buffers name no QSO: Loesche deletes none and leaves the project's counter.
TEST_F(QSOTabelleTest, LoescheAfterClearAnswersFalseAndDeletesNothing)
{
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        for (const char *c : {"DL1AAA", "DL2BBB", "DL3CCC"}) {
            q.Clear();
            q.LbSet(2, QString::fromLatin1(c));
            ASSERT_TRUE(q.Add(eDBAddStd, true));
        }
    }
    ASSERT_EQ(projekt->LogbuchAnzahl(), 3);
    // The cases differ in how the row before Clear was reached: a reading of one row, a walk moved
    // on by a step, and a walk whose call field is filled again afterwards.
    const struct
    {
        enumDBLimitTyp limit;
        bool weiter; // one step on before Clear
        const char *call; // set after Clear
    } faelle[] = {{eDBLimit1, false, nullptr},
                  {eDBLimitAll, true, nullptr},
                  {eDBLimitAll, false, "DL1AAA"}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.limit) << ' ' << f.weiter);
        TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(a.Erste(1, f.limit));
        if (f.weiter)
            ASSERT_TRUE(a.Naechste(false, true));
        a.Clear();
        // "DL1AAA" is the call of a stored QSO. Matching field contents alone must not be enough
        // for Loesche to pick a row.
        if (f.call)
            a.LbSet(2, QString::fromLatin1(f.call));
        EXPECT_FALSE(a.Loesche());
        // The object's count and the project's counter are asked separately; neither may go down
        // when nothing was deleted.
        EXPECT_EQ(a.getAnzQSO(), 3);
        EXPECT_EQ(projekt->LogbuchAnzahl(), 3);
    }
    TdbQSO a(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    // Count the rows by walking, since the counters could still say 3 after a row had gone.
    int n = 0;
    for (bool ok = a.Erste(1, eDBLimitAll); ok; ok = a.Naechste(false, true))
        ++n;
    EXPECT_EQ(n, 3);
    // A QSO read again is deleted as before.
    ASSERT_TRUE(a.Erste(1, eDBLimit1));
    EXPECT_TRUE(a.Loesche());
    EXPECT_EQ(projekt->LogbuchAnzahl(), 2);
}

// Follows the project's counter through adds for several purposes, then through counts with and
// without a condition, and last through emptying the table.
TEST_F(QSOTabelleTest, CountersFollowPurposeAndPlainCounts)
{
    TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    // Two of the three calls are equal, so counting rows gives 3 and counting different calls
    // gives 2.
    for (const char *c : {"DL1A", "DL1B", "DL1A"}) {
        log.Clear();
        log.LbSet(2, c);
        ASSERT_TRUE(log.Add(eDBAddStd, false));
    }
    EXPECT_EQ(projekt->LogbuchAnzahl(), 3);

    // Second lists and award lists count nothing.
    for (const enumLbWas w : {eLbQSO2, eLbDXAW}) {
        TdbQSO l(projekt.get(), w, eDBFlushJa, eTreiberSQLite, true);
        l.Clear();
        ASSERT_TRUE(l.Add(eDBAddStd, true));
        EXPECT_EQ(projekt->QSOAnzahl(), 0) << int(w);
    }
    EXPECT_EQ(projekt->LogbuchAnzahl(), 3);

    const QString call =
        projekt->GlobCNr2Feldname(2, false, feldOptionBit(eProjectFeldSQL), false, true);
    // A WHERE text or a DISTINCT column gives a count that is not the table's.
    projekt->setLogbuchAnzahl(77);
    // The condition leaves out the first of three rows, which gives 2. The counter was set to 77,
    // a value no count here can give, so any rewriting of it would show.
    EXPECT_EQ(log.Zaehle("hrowID > 1", QStringLiteral("*")), 2);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 77);
    // DL1A occurs twice, so the distinct count is 2 and must not be taken for the number of QSOs.
    EXPECT_EQ(log.Zaehle(QString(), call), 2);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 77);
    // A plain count rewrites the counter, with the expression empty or "*".
    EXPECT_EQ(log.Zaehle(QString(), QString()), 3);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 3);
    projekt->setLogbuchAnzahl(77);
    EXPECT_EQ(log.Zaehle(QString(), QStringLiteral("*")), 3);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 3);

    // Emptying must reset the counter by itself: it is read before the next Zaehle, which would
    // rewrite it.
    log.LeereTabelle(false);
    EXPECT_EQ(projekt->LogbuchAnzahl(), 0);
    EXPECT_EQ(log.Zaehle(QString(), QString()), 0);
}

// Writes single fields and reads back others that depend on them, all in the buffers of one
// object. The order matters, as later steps build on the locators and the time set earlier.
TEST_F(QSOTabelleTest, LbSetDerivedFieldsAndUnchangedWrites)
{
    // The distances come from this function, so the expected texts do not depend on real geometry:
    // 914.5 for JO62QM to IO91WM in this direction and 1234.4 for other pairs. The result is held
    // in entf so that it lasts to the end of the test.
    const auto entf =
        qsoDienste().LocLoc2Entf.scoped([](const QString &a, const QString &b, double &km) {
            // A locator of fewer than four characters gives no distance, and km is left untouched.
            if (a.trimmed().size() < 4 || b.trimmed().size() < 4)
                return false;
            km = a == QLatin1String("JO62QM") && b == QLatin1String("IO91WM") ? 914.5 : 1234.4;
            return true;
        });
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();

    // Times: the standard logbook keeps only the long form.
    q.LbSet(44, QStringLiteral("12:34"));
    EXPECT_EQ(q.LbGet(44), QStringLiteral("12:34:00"));
    // Field 28 is the other way to write the time: the value shows up in field 44, completed with
    // seconds.
    q.LbSet(28, QStringLiteral("07:05"));
    EXPECT_EQ(q.LbGet(44), QStringLiteral("07:05:00"));

    // Frequencies keep a decimal comma; a band is stored as its default frequency.
    q.LbSet(17, QStringLiteral("80m"));
    // Writing the band into field 17 has filled field 18, and the text comes back with a comma.
    // The next write goes to field 18 itself with a point and is turned into a comma as well.
    EXPECT_EQ(q.Logbuch_GetQSOStr(18), QStringLiteral("3,5"));
    q.LbSet(18, QStringLiteral("14.074"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(18), QStringLiteral("14,074"));

    // Distances, long path included; "JO51" counts as no locator.
    q.LbSet(42, QStringLiteral("JO62QM"));
    q.LbSet(6, QStringLiteral("IO91WM"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68).trimmed(), QStringLiteral("914"));
    // The text in the comment field asks for the long way round. The expected value is 40000 less
    // the short distance: 40000 - 914 = 39086. Field 6 is written again with the same value before
    // the distance is read.
    q.LbSet(29, QStringLiteral("via LongPath"));
    q.LbSet(6, QStringLiteral("IO91WM"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68).trimmed(), QStringLiteral("39086"));
    q.LbSet(29, QString());
    // This time the other locator, field 42, is written again with its old value, and the short
    // distance has to come back now that the comment is empty.
    q.LbSet(42, QStringLiteral("JO62QM"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68).trimmed(), QStringLiteral("914"));
    // With four characters "JO51" would pass the length check of the function above and give
    // 1234.4, so the empty distance comes from the field writer's own rule. The old distance must
    // be removed, not kept.
    q.LbSet(6, QStringLiteral("JO51"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68), QString());

    // A county code is stored as the county's name.
    const auto county = qsoDienste().CountyName.scoped([](const QString &kz) {
        return kz == QLatin1String("NY0047") ? QStringLiteral("KINGS") : QString();
    });
    q.LbSet(50, QStringLiteral("NY0047"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(9), QStringLiteral("KINGS"));

    // Writing the stored value again leaves every byte as it was.
    q.LbSet(2, QStringLiteral("DL1ABC"));
    // The whole record is compared, not only the fields: a rewrite that moved strings or changed
    // the used length would still read back correctly.
    const TLogbuchQd vorher = q.getRecVx3();
    EXPECT_TRUE(q.LbSet(2, QStringLiteral("DL1ABC")));
    // The stored time is "07:05:00". The short form means the same value and has to count as
    // unchanged.
    EXPECT_TRUE(q.LbSet(44, QStringLiteral("07:05")));
    const TLogbuchQd nachher = q.getRecVx3();
    EXPECT_EQ(std::memcmp(&vorher, &nachher, sizeof vorher), 0);
}

TEST_F(QSOTabelleTest, LogNotesKeepTheirLengthWhateverTheOwnCall)
{
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();
    // Exactly the longest text allowed for a tagged value. The last check makes sure that this is
    // more than kNotizMax, because otherwise cutting at the smaller limit would go unnoticed.
    const QString lang(kTaggedWertMax, QLatin1Char('n'));
    q.LbSet(66, lang);
    EXPECT_EQ(q.Logbuch_GetQSOStr(66).size(), kTaggedWertMax);
    EXPECT_GT(kTaggedWertMax, kNotizMax);
}

// Tests the key texts as plain functions on a context filled by hand, without opening a table. The
// numbers of the two keys are worked out from the standard descriptors first.
TEST(QSOKeys, DateTimeKeysSortTheWayTheirKeysSay)
{
    TQSOTabellenKontext k;
    TQSOProjekt &p = k.projekt;
    p.LL.DateiTyp = kDateiTypStandard;
    p.LBFelder = qdprojects::StandardLBFelder();
    p.LBFelderEGB = p.LBFelder;
    // Four fixed keys come before those of the descriptors, so n starts at 4 and the first
    // descriptor with a key length becomes key 5. Descriptors without a key length take no number.
    int k83 = 0, kDatum = 0, n = 4;
    for (int i = 1; i <= 55; ++i) {
        const TLBFeld &f = qdprojects::StandardLBFelder().f[i - 1];
        if (f.keylen == 0)
            continue;
        ++n;
        if (f.Wert == 83)
            k83 = n;
        if (f.Wert == 1)
            kDatum = n;
    }
    ASSERT_GT(k83, 0);
    ASSERT_GT(kDatum, 0);

    // Builds a zeroed record with just date and time. It uses EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    auto satz = [&](const char *datum, const char *zeit) {
        auto r = std::make_unique<TLogbuchQd>();
        const TQSOSatz s{r.get(), nullptr};
        EXPECT_TRUE(LbSetFeld(p, s, 1, QString::fromLatin1(datum)));
        EXPECT_TRUE(LbSetFeld(p, s, 44, QString::fromLatin1(zeit)));
        return r;
    };
    const auto frueh = satz("05.03.2024", "08:00:00");
    const auto spaet = satz("05.03.2024", "21:30:15");
    // One second after midnight: the time of day is smaller than in both other records, so the
    // right order can only come from the date ranking before the time.
    const auto morgen = satz("06.03.2024", "00:00:01");

    // Newest first in key 83, oldest first in the date key.
    const QByteArray a = BuildKeyQSO(k, *frueh, k83), b = BuildKeyQSO(k, *spaet, k83),
                     c = BuildKeyQSO(k, *morgen, k83);
    EXPECT_EQ(a.size(), 8);
    // The keys are compared as bytes. For key 83 the later moment has to give the smaller key,
    // while the date key further down has to rise with time.
    EXPECT_LT(b, a);
    EXPECT_LT(c, b);
    const QByteArray d = BuildKeyQSO(k, *frueh, kDatum), e = BuildKeyQSO(k, *spaet, kDatum);
    EXPECT_EQ(d.size(), 8);
    EXPECT_LT(d, e);

    // Key 1 is the order-preserving form of autore.
    frueh->autore = 9;
    spaet->autore = 300;
    EXPECT_LT(BuildKeyQSO(k, *frueh, 1), BuildKeyQSO(k, *spaet, 1));
}

// Fills the columns of a row from a record given as bytes, with no database involved.
TEST(QSORow, RowCarriesUsedLengthAndAutore)
{
    TQSOTabellenKontext k;
    k.projekt.LL.DateiTyp = kDateiTypEigene;
    TSqliteFelder f;
    f.add("autore", "INTEGER", "KEY");
    f.add("RecSize", "INTEGER", "");
    auto r = std::make_unique<TLogbuchQd>();
    r->LBLaenge = 120;
    r->autore = 42;
    QByteArray buf(sizeof(TLogbuchQd), '\0');
    std::memcpy(buf.data(), r.get(), sizeof(TLogbuchQd));
    // With false as the last argument the columns are filled from the record; with true, as in a
    // later test, the record is filled from the columns.
    ZuordnenQSO(k, reinterpret_cast<uint8_t *>(buf.data()), f, false);
    // The row size is the used length plus the head: 120 + 23 = 143.
    EXPECT_EQ(f.getWert("RecSize"), QStringLiteral("143"));
    EXPECT_EQ(f.getWert("autore"), QStringLiteral("42"));
}

// Runs add, walk and change on the ISAM driver. Unlike the SQLite tests it passes a layout,
// eQSOLB6, where a purpose is passed elsewhere.
TEST_F(QSOTabelleTest, IsamLogbookAddsAndWalksByAutore)
{
    {
        TdbQSO q(projekt.get(), eQSOLB6, eDBFlushJa, eTreiberIsam, true);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        for (const char *c : {"DL1A", "DL1B", "DL1C"}) {
            q.Clear();
            q.LbSet(1, QStringLiteral("05.03.2024"));
            q.LbSet(2, QString::fromLatin1(c));
            ASSERT_TRUE(q.Add(eDBAddStd, false)) << c;
            EXPECT_GT(q.getAutore(), 0);
        }
        QStringList calls;
        // The limit of one row concerns the positioning; Naechste still has to reach the following
        // records.
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            calls << q.LbGet(2);
        EXPECT_EQ(calls, QStringList({"DL1A", "DL1B", "DL1C"}));
        ASSERT_TRUE(q.Erste(1, eDBLimit1));
        q.LbSet(2, QStringLiteral("DL9Z"));
        EXPECT_TRUE(q.Change(eDBChangeStd));
        // Moving to the last record and back forces the first one to be read again, so the call
        // checked next comes from the file and not from the buffers.
        ASSERT_TRUE(q.Letzte(1, eDBLimit1));
        ASSERT_TRUE(q.Erste(1, eDBLimit1));
        EXPECT_EQ(q.LbGet(2), QStringLiteral("DL9Z"));
    }
    // Checked after the object is gone, so that a message raised while closing counts as well.
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

// Stores one QSO and checks which columns the table has, in which order, and in what form the
// sortable ones hold the call, the date and the time.
TEST_F(QSOTabelleTest, SortColumnsHoldTheBaseCallDateMinuteAndNewestFirstDate)
{
    // Prefix handling has to run before the QSO is added: the base call W1ABC is picked out of
    // "dl/W1ABC/p" when the row is written. It is stopped only after the table object has gone.
    qdprefix::startPrefix();
    QStringList sortierung;
    projekt->getSortItems(sortierung, nullptr, true, feldOptionBit(eProjectFeldSQL), true);
    ASSERT_FALSE(sortierung.isEmpty());
    {
        TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        q.Clear();
        q.LbSet(2, QStringLiteral("dl/W1ABC/p"));
        q.LbSet(1, QStringLiteral("15.03.2024"));
        q.LbSet(44, QStringLiteral("12:34:56"));
        ASSERT_TRUE(q.Add(eDBAddStd, false));
    }
    qdprefix::stopPrefix();

    // The sort list gives the columns, then the fields the lists show; each name once.
    QStringList erwartet;
    // Names are compared without regard to case, as SQLite does with column names; two spellings
    // of one name could not both be columns.
    for (const QString &s : sortierung)
        if (!erwartet.contains(s, Qt::CaseInsensitive))
            erwartet << s;
    for (int g : {44, 12, 19, 18, 16, 13, 29, 15, 14})
        if (!erwartet.contains(sqlName(*projekt, g), Qt::CaseInsensitive))
            erwartet << sqlName(*projekt, g);
    QStringList spalten = sqlListe(logbuchDb(), "SELECT name FROM pragma_table_info('Log1')");
    // The row's own columns are taken out first. What remains is compared as a list, so the order
    // counts too.
    for (const char *s : {"hrowID", "autore", "Rec", "RecSize"})
        spalten.removeAll(QLatin1String(s));
    EXPECT_EQ(spalten, erwartet);

    auto wert = [&](int g) {
        const QString n = sqlName(*projekt, g);
        EXPECT_FALSE(n.isEmpty()) << g;
        return sqlListe(logbuchDb(), "SELECT " + n + " FROM Log1").value(0);
    };
    EXPECT_EQ(wert(2), QStringLiteral("W1ABC"));
    EXPECT_EQ(wert(1), QStringLiteral("20240315"));
    // The time column holds hours and minutes, as the finders search it.
    EXPECT_EQ(wert(44), QStringLiteral("1234"));
    // This is 1000000000000 less 202403151234, the date and time to the minute. A later QSO gives
    // a smaller number, so an ascending index lists the newest first. The seconds, 56 here, do not
    // enter.
    EXPECT_EQ(wert(83), QStringLiteral("797596848766"));
}

// Opening a table writes its slot into the project object. The test compares these remembered
// numbers with what FindeSlot answers, for three purposes, for a second project and for an
// evaluation.
TEST_F(QSOTabelleTest, ProjectRowsRememberTheirSlots)
{
    int slot = 0;
    {
        TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        TdbQSO liste(projekt.get(), eLbQSO, eDBFlushJa, eTreiberSQLite, true);
        TdbQSO zweite(projekt.get(), eLbQSO2, eDBFlushJa, eTreiberSQLite, true);
        slot = projekt->getLogitemindex();
        EXPECT_GE(slot, 1);
        EXPECT_EQ(slot, oDatQSO->FindeSlot(*projekt, eLbLog));
        EXPECT_EQ(projekt->getQsoitemindex(), oDatQSO->FindeSlot(*projekt, eLbQSO));
        EXPECT_EQ(projekt->getQso2itemindex(), oDatQSO->FindeSlot(*projekt, eLbQSO2));
        EXPECT_GE(projekt->getQso2itemindex(), 1);

        // On SQLite binding changes nothing: fields stay in the object's own record.
        log.Clear();
        log.LbSet(2, QStringLiteral("DL1ABC"));
        log.LockDB(true);
        EXPECT_EQ(log.LbGet(2), QStringLiteral("DL1ABC"));
        auto r = std::make_unique<TLogbuchQd>();
        // GetDBRec has to give the object's own record here, byte for byte, though LockDB was
        // called before.
        ASSERT_TRUE(log.GetDBRec(*r));
        const TLogbuchQd eigen = log.getRecVx3();
        EXPECT_EQ(std::memcmp(r.get(), &eigen, sizeof eigen), 0);
    }
    auto zweites = neuesProjekt(QStringLiteral("Log2"));
    {
        TdbQSO log(zweites.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        EXPECT_GE(zweites->getLogitemindex(), 1);
        // The first project's objects are already gone, yet its slot must not be handed to the
        // second project.
        EXPECT_NE(zweites->getLogitemindex(), slot);
    }
    // An evaluation works on the logbook slot it remembers.
    TdbProject auswertung(eProjectAuswertung, 0, eTreiberSQLite);
    // 7 is put in by hand and no table was opened for this row, so FindeSlot can only have it from
    // the row itself.
    auswertung.setLogitemindex(7);
    EXPECT_EQ(oDatQSO->FindeSlot(auswertung, eLbLog), 7);
    EXPECT_TRUE(dialoge.isEmpty()) << dialoge.join('\n').toStdString();
}

// A project row object keeps the slots it remembers when it moves on to another project, as
// the current project does when the user switches. While another screen holds the first
// project's log open in that slot, a log opened through the moved object is its new project's,
// on ISAM as on SQLite, and the other screen keeps its table.
TEST_F(QSOTabelleTest, ARowObjectMovedToAnotherProjectReadsThatProjectsLog)
{
    // Counts by reading the table from the start. This also moves the object's position, so each
    // call begins again with Erste.
    const auto zeilen = [](TdbQSO &q) {
        int n = 0;
        for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
            ++n;
        return n;
    };
    for (const enumTreiberTyp typ : {eTreiberIsam, eTreiberSQLite}) {
        SCOPED_TRACE(typ == eTreiberIsam ? "ISAM" : "SQLite");
        // The names get a letter per driver, so the second pass works on projects of its own and
        // not on those of the first.
        const QString art = typ == eTreiberIsam ? QStringLiteral("I") : QStringLiteral("S");
        // Creates a project with a log of the given number of QSOs. The log object ends with the
        // lambda; the project goes to the caller, who has to keep it as long as tables are opened
        // through it.
        const auto mitLog = [&](const QString &name, int qsos) {
            auto p = neuesProjekt(name);
            TdbQSO log(p.get(), eLbLog, eDBFlushJa, typ, true);
            for (int i = 0; i < qsos; ++i) {
                log.Clear();
                log.LbSet(1, QStringLiteral("05.03.2024"));
                log.LbSet(2, QStringLiteral("DL%1%2").arg(i).arg(name));
                EXPECT_TRUE(log.Add(eDBAddStd, false)) << meldungen.join('\n').toStdString();
            }
            return p;
        };
        // Different sizes on purpose: a reading that returns 3 or 5 rows shows at once whose log
        // it came from.
        auto a = mitLog(QStringLiteral("LogA") + art, 3);
        auto b = mitLog(QStringLiteral("LogB") + art, 5);

        // Stands for the other screen. It stays open until the end of the pass, so the first
        // project's slot is in use while the row object moves on.
        TdbQSO offen(a.get(), eLbLog, eDBFlushJa, typ, true);
        ASSERT_EQ(zeilen(offen), 3);
        TdbProject zeile(eProjectProject, 0, eTreiberSQLite);
        ASSERT_TRUE(zeile.FindeNr(a->autore()));
        {
            // This open makes the row object remember the first project's slot, which it still
            // carries when it moves to the second project below.
            TdbQSO q(&zeile, eLbLog, eDBFlushJa, typ, true);
            EXPECT_EQ(zeilen(q), 3);
        }
        ASSERT_TRUE(zeile.FindeNr(b->autore()));
        {
            TdbQSO q(&zeile, eLbLog, eDBFlushJa, typ, true);
            EXPECT_EQ(zeilen(q), 5);
        }
        EXPECT_EQ(zeilen(offen), 3);
    }
    EXPECT_TRUE(dialoge.isEmpty()) << dialoge.join('\n').toStdString();
}

TEST_F(QSOTabelleTest, IsamLogbookBindsTheDriverRecordAndKeepsTheBaseFolder)
{
    // A relative file name: the standard logbook opens it without the engine's base folder.
    const QString vorher = QDir::currentPath();
    // Current folder and StartVerzeichnis are global to the process. Both old values are kept here
    // and put back near the end of the test.
    const QString startVorher = StartVerzeichnis;
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // The two folders differ, so the place where the files appear shows which one was used:
    // "logbuch" below the current folder is expected, and "anderswo" must not even be created.
    StartVerzeichnis = dir.path() + "anderswo/";
    auto p = neuesProjekt(QStringLiteral("Rel"), [](TLLogbuch &LL) {
        LL.DateiTyp = kDateiTypStandard;
        LL.ImportDatei.setStr(QStringLiteral("logbuch/Rel"));
    });
    {
        TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        EXPECT_EQ(StartVerzeichnis, dir.path() + "anderswo/");
        EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("anderswo")));
        EXPECT_FALSE(QDir(dir.path() + "logbuch").entryList({"Rel*"}, QDir::Files).isEmpty());
        for (const char *c : {"DL1A", "DL1B", "DL1C"}) {
            q.Clear();
            q.LbSet(1, QStringLiteral("05.03.2024"));
            q.LbSet(2, QString::fromLatin1(c));
            ASSERT_TRUE(q.Add(eDBAddStd, false)) << c;
        }
        ASSERT_TRUE(q.Erste(1, eDBLimit1));
        TLogbuchQd r;
        // Asks for the driver's record directly, by project and purpose, and compares it with the
        // one the object holds after the same positioning.
        ASSERT_TRUE(oDatQSO->getRecLogbuchQd(p.get(), eLbLog, eTreiberIsam, nullptr, r));
        const TLogbuchQd erster = q.getRecVx3();
        EXPECT_EQ(std::memcmp(&r, &erster, sizeof r), 0);
        EXPECT_EQ(q.LbGet(2), QStringLiteral("DL1A"));

        // Bound, the object reads the driver's record wherever another object moved it, and
        // its writes go there.
        q.LockDB(true);
        TdbQSO b(p.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
        // False is expected for the second object while q has the same table open; it must be able
        // to read all the same.
        EXPECT_FALSE(b.mitOpenDB());
        ASSERT_TRUE(b.Letzte(1, eDBLimit1));
        // The bound object was not moved itself. It shows the last QSO because the other object
        // moved the driver there.
        EXPECT_EQ(q.LbGet(2), QStringLiteral("DL1C"));
        EXPECT_EQ(q.getAutore(), b.getAutore());
        q.LbSet(2, QStringLiteral("DL9Z"));
        EXPECT_TRUE(q.Change(eDBChangeStd));
        // Go away from the last record and come back, so that the changed call is read from the
        // file again.
        ASSERT_TRUE(b.Erste(1, eDBLimit1));
        ASSERT_TRUE(b.Letzte(1, eDBLimit1));
        EXPECT_EQ(b.LbGet(2), QStringLiteral("DL9Z"));
        ASSERT_TRUE(q.GetDBRec(r));
        EXPECT_EQ(r.autore, b.getAutore());

        // Closing through a row object that remembers no slot leaves the table open.
        TdbProject anderer(eProjectProject, 0, eTreiberSQLite);
        ASSERT_TRUE(anderer.Finde(QString::number(p->autore()), 1, true, eDBLimit1, QString()));
        // The row was loaded anew from the database, and the remembered slot is not part of what
        // it got there. Close is therefore called with no slot to go by.
        EXPECT_EQ(anderer.getLogitemindex(), 0);
        std::unique_ptr<TdbTreiber> lokal;
        oDatQSO->Close(&anderer, qsoBit(eQSOLVX3), true, lokal, eTreiberIsam, false);
        EXPECT_TRUE(b.Erste(1, eDBLimit1));
    }
    EXPECT_TRUE(dialoge.isEmpty()) << dialoge.join('\n').toStdString();
    QDir::setCurrent(vorher);
    StartVerzeichnis = startVorher;

    // A logbook that was never opened has no record: the notice names slot and row.
    TLogbuchQd r;
    EXPECT_FALSE(oDatQSO->getRecLogbuchQd(projekt.get(), eLbLog, eTreiberIsam, nullptr, r));
    // The list was checked to be empty just before, so this single notice belongs to the call
    // above.
    ASSERT_EQ(dialoge.size(), 1);
    EXPECT_TRUE(dialoge.first().contains(
        QStringLiteral("Datenbank nicht initialisiert (-1 %1)").arg(projekt->autore())))
        << dialoge.first().toStdString();
}

TEST_F(QSOTabelleTest, ForeignLogKeysFollowItsSortListAndColumnsAnswerByName)
{
    auto p = fremdesProjekt(QStringLiteral("Fremd"), kDateiTypTrennLang);
    TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    TLLogbuch LL;
    p->getLL_(LL);
    EXPECT_EQ(int32_t(LL.LBIndexe), 4);
    // The entries not listed are zero, so the comparison also checks that the remaining 48 places
    // name no key.
    const uint8_t erwartet[52] = {1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(LL._LBSchluessel, erwartet, 52), 0);
    ToKeys keys;
    ErstelleQSOKeys(LL, LL.LBIndexe, keys, false, *p, 0, eTreiberSQLite);
    ASSERT_EQ(keys.getLen(), 4);
    // Key 1 is the main key, which shifts the columns by one: CALL as the first column has key 2
    // and MODE as the third has key 4.
    EXPECT_EQ(keys.get(2).sql, QStringLiteral("CALL"));
    EXPECT_EQ(keys.get(4).sql, QStringLiteral("MODE"));

    const QByteArray zeile("dl1abc;20240305;SSB;20m");
    auto r = std::make_unique<TLogbuchQd>();
    // The line is copied without an end mark; LBLaenge alone says where it ends.
    std::memcpy(r->LB, zeile.constData(), size_t(zeile.size()));
    r->LBLaenge = int32_t(zeile.size());
    q.setRec(*r);
    // Column names are found in any case, and a name the log does not have gives an empty text.
    EXPECT_EQ(q.getADIFPrim(QStringLiteral("mode")), QStringLiteral("SSB"));
    EXPECT_EQ(q.getADIFPrim(QStringLiteral("Call")), QStringLiteral("dl1abc"));
    EXPECT_EQ(q.getADIFPrim(QStringLiteral("GRID")), QString());
    ASSERT_TRUE(q.Add(eDBAddStd, false));
    // Foreign logs share the table in the data folder's logbook database.
    EXPECT_EQ(sqlListe(dir.file("userlogbuch.db"), "SELECT CALL FROM VEMPLB"),
              QStringList({"dl1abc"}));

    // The ISAM key texts are the upper-cased column values.
    TQSOTabellenKontext k = QSOTabellenKontext(*p, 0);
    // The key is upper-cased and filled with blanks to ten characters, while the column itself
    // keeps "dl1abc" as written.
    EXPECT_EQ(BuildKeyQSO(k, *r, 2), QByteArray("DL1ABC    "));
    EXPECT_EQ(BuildKeyQSO(k, *r, 4), QByteArray("SSB       "));
}

// A foreign log of lines "date;mode;band;call", the call being the last column of its list.
namespace {
// Dates rise but calls do not, so the order of the main key (DL, AA, OE) differs from that of the
// call's key (AA, DL, OE) and one cannot pass for the other.
const char *const kFremdZeilen[] = {"20240305;SSB;20m;DL1ABC", "20240306;CW;40m;AA1AA",
                                    "20240307;FM;2m;OE1XYZ"};

// Names the first anzahl columns and empties the others, so it can be used both to build a layout
// and to widen one that is already stored.
void setzeFremdeSpalten(TLLogbuch &LL, int anzahl)
{
    LL.DateiTyp = kDateiTypTrennLang;
    LL.Trennz = ';';
    const char *namen[] = {"QSO_DATE", "MODE", "BAND", "CALL"};
    for (int i = 0; i < 4; ++i) {
        LL.DBBlock[i].s.setStr(i < anzahl ? QString::fromLatin1(namen[i]) : QString());
        LL.DBBlock[i].anz = 10;
    }
}

void fuelleFremdesLog(TdbQSO &q)
{
    for (const char *zeile : kFremdZeilen) {
        auto r = std::make_unique<TLogbuchQd>();
        std::memcpy(r->LB, zeile, std::strlen(zeile));
        r->LBLaenge = int32_t(std::strlen(zeile));
        q.Clear();
        q.setRec(*r);
        // A failed ASSERT leaves only this helper. A caller that has to stop as well wraps the
        // call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(q.Add(eDBAddStd, false)) << zeile;
    }
}

// Every row comes back whole by the main key, in call order by the call's key, and the call's
// key finds its row.
void pruefeFremdesLog(TdbQSO &q)
{
    QStringList zeilen;
    // The limit of 5 is above the three rows expected. A walk that never ended would stop there
    // and fail the comparison instead of hanging the test.
    for (bool da = q.Erste(1, eDBLimitAll); da && zeilen.size() < 5; da = q.Naechste(true, true)) {
        const TLogbuchQd r = q.getRecVx3();
        zeilen << QString::fromLatin1(reinterpret_cast<const char *>(r.LB), r.LBLaenge);
    }
    EXPECT_EQ(zeilen, QStringList({kFremdZeilen[0], kFremdZeilen[1], kFremdZeilen[2]}));
    // The call is the fourth column and the main key takes number 1, so its key has to be 5. With
    // a key too few the reading in call order below would have nothing to go by.
    ASSERT_EQ(q.Schluessel2key(eKCall), 5);
    QStringList calls;
    for (bool da = q.Erste(eKCall, eDBLimitAll); da && calls.size() < 5;
         da = q.Naechste(true, true))
        calls << q.getADIFPrim(QStringLiteral("CALL"));
    EXPECT_EQ(calls, QStringList({"AA1AA", "DL1ABC", "OE1XYZ"}));
    ASSERT_TRUE(q.Search_(eKCall, QStringLiteral("OE1XYZ"), eDBLimit1, eDBSearchGleich, QString()));
    EXPECT_EQ(q.getADIFPrim(QStringLiteral("CALL")), QStringLiteral("OE1XYZ"));
}

// The key count an ISAM data file's header records; -1 without the file.
int32_t isamKeyAnzahl(const QString &ordner, const QString &name)
{
    // The name filter of QDir ignores case by default, so the file is found however its name is
    // written. Exactly one match is required before it is opened.
    const QStringList d = QDir(ordner).entryList({name + ".DAT"}, QDir::Files);
    QFile f(ordner + d.value(0));
    if (d.size() != 1 || !f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray kopf = f.read(sizeof(qdisam::DataHeaderImage));
    if (kopf.size() != int(sizeof(qdisam::DataHeaderImage)))
        return -1;
    int32_t n = 0;
    // The position comes from the header structure, so the function follows its layout. A file
    // shorter than the header was answered with -1 before.
    std::memcpy(&n, kopf.constData() + offsetof(qdisam::DataHeaderImage, nrOfKeys), sizeof n);
    return n;
}
} // namespace

TEST_F(QSOTabelleTest, EveryKeyedColumnOfAForeignLogHasItsKeyIncludingTheLast)
{
    // The call is the last column of the sort list, so its key is the last one.
    auto p = neuesProjekt(QStringLiteral("Fremd4"), [](TLLogbuch &LL) { setzeFremdeSpalten(LL, 4); });
    TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    fuelleFremdesLog(q);
    TLLogbuch LL;
    p->getLL_(LL);
    // One key is counted per listed column, four in all, while key numbers start with the main
    // key. That puts the date, the first column, at 2.
    ASSERT_EQ(int32_t(LL.LBIndexe), 4);
    ASSERT_EQ(q.Schluessel2key(eKDatum), 2);
    pruefeFremdesLog(q);
}

TEST_F(QSOTabelleTest, ForeignLogTableWithOneKeyFewerGetsTheMissingIndexOnSQLite)
{
    auto p = neuesProjekt(QStringLiteral("FremdAlt"), [](TLLogbuch &LL) {
        setzeFremdeSpalten(LL, 4);
    });
    {
        // The table is created, filled and closed within this block, so no object of the program
        // holds the database when the index is dropped below.
        TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(fuelleFremdesLog(q));
    }
    // The table as it was stored with one key fewer: same columns, no index on the call.
    const QString db = dir.file("userlogbuch.db");
    // Index names count from 0, so "index4" belongs to key 5, the key of the call.
    const QString index = "SELECT name FROM sqlite_master WHERE name='VEMPLB_index4'";
    // Without this check the test would also pass if the index had never been created under this
    // name.
    ASSERT_EQ(sqlListe(db, index).size(), 1);
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, "DROP INDEX VEMPLB_index4", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
    }
    ASSERT_TRUE(sqlListe(db, index).isEmpty());

    // Opening alone has to notice the missing index and create it; the rows already stored must
    // then be found through it.
    TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    EXPECT_EQ(sqlListe(db, index).size(), 1);
    pruefeFremdesLog(q);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(QSOTabelleTest, ForeignLogTableWithOneKeyFewerIsReindexedOnIsam)
{
    // With three listed columns the table has the four keys a four-column list had before
    // every listed column got its key: the main key and the first three columns.
    auto p = neuesProjekt(QStringLiteral("FremdAlt"), [](TLLogbuch &LL) {
        setzeFremdeSpalten(LL, 3);
    });
    {
        TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
        ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
        ASSERT_NO_FATAL_FAILURE(fuelleFremdesLog(q));
    }
    // Three columns and the main key make four. This fixes the starting point before the layout is
    // widened.
    ASSERT_EQ(isamKeyAnzahl(dir.path(), "VEMPLB"), 4);

    // The fourth column brings the fifth key; the stored index has four.
    TLLogbuch LL;
    // Only the project's description changes here. The data file still has four keys, so the next
    // open meets a file that does not match its key list.
    p->getLL_(LL);
    setzeFremdeSpalten(LL, 4);
    p->setLL(LL);
    ASSERT_TRUE(p->Change(eDBChangeStd));

    TdbQSO q(p.get(), eLbLog, eDBFlushJa, eTreiberIsam, true);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    EXPECT_EQ(isamKeyAnzahl(dir.path(), "VEMPLB"), 5);
    // The stored lines always held the call as their fourth part, so once the index has been
    // rebuilt the old records are found by it without being written again.
    pruefeFremdesLog(q);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(QSOTabelleTest, ListKeysTakeTheQslMarkFromTheConfirmedCharacters)
{
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("XJ");
    TQSOTabellenKontext k = QSOTabellenKontext(*projekt, 0);
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    LbSetFeld(k.projekt, s, 1, QStringLiteral("05.03.2024"));
    LbSetFeld(k.projekt, s, 3, QStringLiteral("DL"));
    LbSetFeld(k.projekt, s, 7, QStringLiteral("B01"));
    LbSetFeld(k.projekt, s, 16, QStringLiteral("FM"));
    LbSetFeld(k.projekt, s, 18, QStringLiteral("145,5"));
    // A case gives the QSL field, the kind of list and the mark expected in the keys. Kind 0 takes
    // the first character as it stands. Kind 1 gives 'J' for "X" but a blank for "x" and "N", so
    // case matters. Kind 2 gives 'J' for "NJ", although its first character confirms nothing.
    struct Fall
    {
        const char *qsl;
        int art;
        char q;
    } faelle[] = {{"x", 0, 'x'},  {"x", 1, ' '}, {"X", 1, 'J'},
                  {"NJ", 2, 'J'}, {"N", 0, 'N'}, {"N", 1, ' '}};
    for (const Fall &f : faelle) {
        LbSetFeld(k.projekt, s, 12, QString::fromLatin1(f.qsl));
        k.art = f.art;
        const QByteArray k2 = BuildKeyQSO(k, *r, 2), k3 = BuildKeyQSO(k, *r, 3),
                         k4 = BuildKeyQSO(k, *r, 4);
        // The sizes are checked with ASSERT because the characters are then read by position.
        ASSERT_EQ(k2.size(), 13);
        ASSERT_EQ(k4.size(), 15);
        EXPECT_EQ(k2.at(6), f.q) << f.qsl << f.art;
        EXPECT_EQ(k4.at(8), f.q) << f.qsl << f.art;
        // FM counts as phone for the awards and as another mode without the award flag.
        EXPECT_EQ(k2.at(8), '1');
        EXPECT_EQ(k3.at(7), '1');
        EXPECT_EQ(k4.at(10), '9');
        // Both keys hold the same character for the band, at place 7 in key 2 and at place 8 in
        // key 3.
        EXPECT_EQ(k2.at(7), k3.at(8));
    }
}

TEST(QSORow, OwnDataRowTakesDatesSortableAndCountsItsStrings)
{
    TQSOTabellenKontext k;
    k.projekt.LL.DateiTyp = kDateiTypEigene;
    k.projekt.LL.LBIndexe = 2;
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    ASSERT_TRUE(LbSetFeld(k.projekt, s, 1, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(LbSetFeld(k.projekt, s, 2, QStringLiteral("abc")));
    TSqliteFelder f;
    f.add("Fe1", "TEXT", "KEY");
    f.add("Fe2", "TEXT", "KEY");
    f.add("autore", "INTEGER", "KEY");
    f.add("RecSize", "INTEGER", "");
    QByteArray buf(sizeof(TLogbuchQd), '\0');
    std::memcpy(buf.data(), r.get(), sizeof(TLogbuchQd));
    ZuordnenQSO(k, reinterpret_cast<uint8_t *>(buf.data()), f, false);
    EXPECT_EQ(f.getWert("Fe1"), QStringLiteral("20240305"));
    EXPECT_EQ(f.getWert("Fe2"), QStringLiteral("abc"));
    EXPECT_EQ(f.getWert("RecSize"), QString::number(r->LBLaenge + kQSOKopf));
    // Without a used length the row counts the strings it holds.
    const int32_t null = 0;
    // Bytes 8 to 11 hold the used length. Setting them to 0 in the copy leaves the strings as they
    // are.
    std::memcpy(buf.data() + 8, &null, 4);
    ZuordnenQSO(k, reinterpret_cast<uint8_t *>(buf.data()), f, false);
    // The date counts 8 characters and one byte more, which is 9; "abc" counts 3 and one, which is
    // 4. The head is added as before.
    EXPECT_EQ(f.getWert("RecSize"), QString::number(9 + 4 + kQSOKopf));
}

// Runs one record through column lists in different orders, with extra columns and with a missing
// one, using the same list variable throughout. Positions noted for an earlier list must not be
// used for the next.
TEST(QSORow, ColumnsAreFoundByNameWhateverTheLayoutOfTheColumnList)
{
    TQSOTabellenKontext k;
    TQSOProjekt &p = k.projekt;
    p.LL.DateiTyp = kDateiTypStandard;
    p.LBFelder = qdprojects::StandardLBFelder();
    p.LBFelderEGB = p.LBFelder;
    // Names come from two places: the sort columns with their field numbers, and a table indexed
    // by field number for the others.
    k.sortSpalten = {{"CALL", 2}, {"QSO_DATE", 1}};
    k.namen[19] = "NAME";
    k.namen[16] = "MODE";
    k.namen[15] = "BC";
    auto r = std::make_unique<TLogbuchQd>();
    const TQSOSatz s{r.get(), nullptr};
    ASSERT_TRUE(LbSetFeld(p, s, 2, QStringLiteral("DL1ABC")));
    ASSERT_TRUE(LbSetFeld(p, s, 1, QStringLiteral("05.03.2024")));
    ASSERT_TRUE(LbSetFeld(p, s, 19, QStringLiteral("Hans")));
    ASSERT_TRUE(LbSetFeld(p, s, 16, QStringLiteral("CW")));
    ASSERT_TRUE(LbSetFeld(p, s, 18, QStringLiteral("14.074")));
    r->autore = 42;
    QByteArray buf(sizeof(TLogbuchQd), '\0');
    std::memcpy(buf.data(), r.get(), sizeof(TLogbuchQd));
    auto zeile = [&](TSqliteFelder &f) {
        ZuordnenQSO(k, reinterpret_cast<uint8_t *>(buf.data()), f, false);
    };
    const QStringList soll = {"CALL=DL1ABC", "QSO_DATE=20240305", "NAME=Hans", "MODE=CW",
                              "BC=e",        "autore=42"};
    auto pruefe = [&](const TSqliteFelder &f, const char *layout) {
        for (const QString &paar : soll) {
            const QString name = paar.section('=', 0, 0);
            // indexOf answers 0 for a column that is not in the list, so positions count from 1.
            // Expected values without a column in this layout are skipped.
            if (f.indexOf(name))
                EXPECT_EQ(f.getWert(name), paar.section('=', 1)) << layout << " " << qPrintable(name);
        }
        EXPECT_EQ(f.getWert("EXTRA"), QString()) << layout;
    };
    struct
    {
        const char *layout;
        QStringList spalten;
    } faelle[] = {
        {"as created", {"CALL", "QSO_DATE", "NAME", "MODE", "BC", "autore", "RecSize"}},
        {"reordered with extra columns",
         {"EXTRA", "MODE", "autore", "RecSize", "NAME", "QSO_DATE", "XY", "CALL", "BC"}},
        {"without the band", {"autore", "CALL", "EXTRA", "QSO_DATE", "NAME", "MODE", "RecSize"}},
    };
    // One variable for all layouts: a table opened again in the same place with another schema.
    TSqliteFelder f;
    for (const auto &fall : faelle) {
        // Assigning a fresh list keeps the variable at the same address, so a lookup remembered by
        // address alone would point into the previous layout.
        f = TSqliteFelder();
        for (const QString &c : fall.spalten)
            f.add(c, "TEXT", "");
        zeile(f);
        pruefe(f, fall.layout);
        // Reading back: autore from wherever the layout holds it.
        f.SetWert(f.indexOf("autore"), QStringLiteral("77"));
        // The target starts as zeros and the column was set to 77 while the record held 42, so 77
        // can only have come from the column.
        QByteArray zurueck(sizeof(TLogbuchQd), '\0');
        ZuordnenQSO(k, reinterpret_cast<uint8_t *>(zurueck.data()), f, true);
        int32_t a = 0;
        std::memcpy(&a, zurueck.constData() + 4, 4);
        EXPECT_EQ(a, 77) << fall.layout;
    }
    // A column added to a list already used counts from then on.
    f.add("BC", "TEXT", "");
    // The last layout had no band column and was already filled once. The added column must be
    // picked up all the same.
    zeile(f);
    EXPECT_EQ(f.getWert("BC"), QStringLiteral("e"));
    pruefe(f, "with the band added");
}

// A delete never takes the counter below 0.
TEST_F(QSOTabelleTest, DeleteWithTheCounterAtZeroKeepsItThere)
{
    TdbQSO log(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    for (const char *c : {"DL1A", "DL1B"}) {
        log.Clear();
        log.LbSet(2, c);
        ASSERT_TRUE(log.Add(eDBAddStd, true));
    }
    // The counter now disagrees with the two stored rows.
    projekt->setLogbuchAnzahl(0);
    ASSERT_TRUE(log.Erste(1, eDBLimitAll));
    EXPECT_TRUE(log.Loesche());
    EXPECT_EQ(projekt->LogbuchAnzahl(), 0);
    // Counting with a condition shows that the row was really deleted. It also leaves the counter
    // alone, which a plain count would rewrite.
    EXPECT_EQ(log.Zaehle(QStringLiteral("hrowID > 0"), QStringLiteral("*")), 1);
}

// The prefix locator gives a distance only while the other station's locator is empty and
// the station is not in DL.
TEST_F(QSOTabelleTest, PrefixLocatorDistanceRules)
{
    // Gives 200 when the second locator is the full IO91WM and 100.5 otherwise, so the distance
    // tells whether field 6 or the prefix locator in field 49 was used.
    const auto entf =
        qsoDienste().LocLoc2Entf.scoped([](const QString &a, const QString &b, double &km) {
            if (a.trimmed().size() < 4 || b.trimmed().size() < 4)
                return false;
            km = b == QLatin1String("IO91WM") ? 200.0 : 100.5;
            return true;
        });
    TdbQSO q(projekt.get(), eLbLog, eDBFlushJa, eTreiberSQLite, true);
    q.Clear();
    q.LbSet(42, QStringLiteral("JO62QM"));
    q.LbSet(49, QStringLiteral("IO91"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68).trimmed(), QStringLiteral("100")) << "a half to the even";
    q.LbSet(49, QStringLiteral("JO51"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68), QString());
    // With field 6 set, writing the prefix locator afterwards must not replace 200 by 100.
    q.LbSet(6, QStringLiteral("IO91WM"));
    q.LbSet(49, QStringLiteral("IO91"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68).trimmed(), QStringLiteral("200")) << "field 6 is set";
    // Emptying field 6 removes the distance as well; the prefix locator still stored in field 49
    // is not used in its place.
    q.LbSet(6, QString());
    EXPECT_EQ(q.Logbuch_GetQSOStr(68), QString());
    q.LbSet(3, QStringLiteral("DL"));
    q.LbSet(49, QStringLiteral("JN58"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68), QString()) << "DL";
    // The rule for DL also has to hold when the own locator is written, not just when field 49 is.
    q.LbSet(42, QStringLiteral("JO62QM"));
    EXPECT_EQ(q.Logbuch_GetQSOStr(68), QString()) << "DL";
}

} // namespace dbQSO_test
