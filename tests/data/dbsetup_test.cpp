/*
 * Checks that setup records of three kinds reach SQLite and come back byte for byte. A record is
 * handed over with setRec, stored with Add or Change, and read by a fresh object through Erste and
 * the getter for its type, so that the comparison sees the stored row and not a copy left in
 * memory. Further tests cover an object without a current row, a record of another kind, two
 * objects side by side, and a driver choice that turns to ISAM.
 */
#include "data/dbSetup.h"
#include "tablelayer.h"

#include <random>

namespace dbsetup_test {

using namespace qdtest;

namespace {

class SetupTest : public TableLayerTest
{
};

// The seed fixes the bytes, so a failing run can be repeated with the same record. autore is set
// to 0 because Add assigns the row number.
template <class Rec> Rec zufallsSatz(unsigned seed)
{
    Rec r;
    auto *b = reinterpret_cast<uint8_t *>(&r);
    std::mt19937 g(seed);
    for (size_t i = 0; i < sizeof r; ++i)
        b[i] = uint8_t(g());
    r.autore = 0;
    return r;
}

template <class Rec> QByteArray bytes(const Rec &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// Has no general body: a record type without a specialisation below fails at link time.
template <class Rec> Rec leseRec(TdbSetup &s);
template <> TSetupVx leseRec(TdbSetup &s)
{
    return s.getRecVX();
}
template <> TSetupVxZus leseRec(TdbSetup &s)
{
    return s.getRecVXZus();
}
template <> TSetupQd leseRec(TdbSetup &s)
{
    return s.getRecQD();
}

// Writes a random record, reads it back through a new object, changes it and reads again.
template <class Rec> void rundreise(enumSetup typ, const QString &tabelle, const QString &datei)
{
    // A failed ASSERT leaves only this helper and the caller goes on with the next table, so the
    // trace tells which table a failure belongs to.
    SCOPED_TRACE(tabelle.toStdString());
    Rec r = zufallsSatz<Rec>(unsigned(sizeof(Rec)));
    int32_t nr = 0;
    {
        TdbSetup s(typ, eTreiberSQLite);
        ASSERT_TRUE(s.mitopendb);
        EXPECT_FALSE(s.Erste(1, eDBLimit1));
        s.setRec(r);
        ASSERT_TRUE(s.Add());
        nr = leseRec<Rec>(s).autore;
        EXPECT_GT(nr, 0);
    }
    const auto z = zeilen(datei, tabelle);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(z[0].autore, nr);
    // r still holds 0 here. Without the assigned number the byte comparison below would differ in
    // autore.
    r.autore = nr;
    {
        TdbSetup s(typ, eTreiberSQLite);
        ASSERT_TRUE(s.Erste(1, eDBLimit1));
        EXPECT_EQ(bytes(leseRec<Rec>(s)), bytes(r));
        // Flipping all bits of the last byte, for example 0x5A to 0xA5, is certain to change the
        // record and shows that Change writes its full length.
        reinterpret_cast<uint8_t *>(&r)[sizeof(Rec) - 1] ^= 0xFF;
        s.setRec(r);
        ASSERT_TRUE(s.Change(eDBChangeFast));
    }
    TdbSetup s(typ, eTreiberSQLite);
    ASSERT_TRUE(s.Erste(1, eDBLimit1));
    EXPECT_EQ(bytes(leseRec<Rec>(s)), bytes(r));
    EXPECT_EQ(s.UsedRecs(), 1);
}

TEST_F(SetupTest, RecordsRoundTripByteForByte)
{
    rundreise<TSetupQd>(eSetupQd, "VEMPSETP", einstellungenDb());
    rundreise<TSetupVx>(eSetupVx, "VXSETUP", einstellungenDb());
    rundreise<TSetupVxZus>(eSetupVxZus, "VXSETUP2", einstellungenDb());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(SetupTest, EmptyTableGetsAZeroedRecordWithItsNumber)
{
    TdbSetup s(eSetupQd, eTreiberSQLite);
    ASSERT_FALSE(s.Erste(1, eDBLimit1));
    s.Clear();
    ASSERT_TRUE(s.Add());
    const TSetupQd r = s.getRecQD();
    EXPECT_EQ(r.autore, 1);
    EXPECT_EQ(r.dele, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(r.daten), sizeof r.daten),
              QByteArray(sizeof r.daten, '\0'));
    EXPECT_EQ(bytes(s.iRecSetupQD), bytes(r));
    EXPECT_EQ(s.getHauptKeyStr(), "1");
}

// After Clear the object names no row: Change writes nothing and answers false, whatever the
// write mode; the record read again is changed as before.
TEST_F(SetupTest, ChangeAfterClearAnswersFalseAndLeavesTheRecord)
{
    const TSetupQd r = zufallsSatz<TSetupQd>(7);
    {
        TdbSetup s(eSetupQd, eTreiberSQLite);
        s.setRec(r);
        ASSERT_TRUE(s.Add());
    }
    const auto gespeichert = [] {
        TdbSetup t(eSetupQd, eTreiberSQLite);
        // ASSERT cannot be used here, since it returns without a value and this lambda returns a
        // QByteArray.
        EXPECT_TRUE(t.Erste(1, eDBLimit1));
        EXPECT_EQ(t.UsedRecs(), 1);
        return bytes(t.getRecQD());
    };
    const QByteArray vorher = gespeichert();
    for (enumDBChangeTyp art : {eDBChangeStd, eDBChangeFast, eDBChangeFastChecked}) {
        SCOPED_TRACE(int(art));
        TdbSetup s(eSetupQd, eTreiberSQLite);
        ASSERT_TRUE(s.Erste(1, eDBLimit1));
        // The row is read first so that Clear has a current row to drop. A new object for each
        // mode keeps one mode from influencing the next.
        s.Clear();
        EXPECT_FALSE(s.Change(art));
        EXPECT_EQ(gespeichert(), vorher);
    }
    TdbSetup s(eSetupQd, eTreiberSQLite);
    ASSERT_TRUE(s.Erste(1, eDBLimit1));
    TSetupQd neu = s.getRecQD();
    neu.daten[0] ^= 0xFF;
    s.setRec(neu);
    ASSERT_TRUE(s.Change(eDBChangeStd));
    EXPECT_EQ(gespeichert(), bytes(neu));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(SetupTest, KindsAndRecordsOfOtherKinds)
{
    EXPECT_EQ(ToDatSetup::GetDatName(eSetupVx), "VXSETUP");
    EXPECT_EQ(ToDatSetup::GetDatName(eSetupVxZus), "VXSETUP2");
    EXPECT_EQ(ToDatSetup::GetDatName(eSetupQd), "VEMPSETP");
    EXPECT_TRUE(ToDatSetup::GetDatName(3).isEmpty());

    TdbSetup qd(eSetupQd, eTreiberSQLite);
    TSetupVx vx = zufallsSatz<TSetupVx>(1);
    // The object is of the QD kind, so the Vx record is not taken over and getRecVX answers with a
    // zeroed one.
    qd.setRec(vx);
    EXPECT_EQ(bytes(qd.getRecVX()), bytes(TSetupVx{}));
    TdbSetup v(eSetupVx, eTreiberSQLite);
    EXPECT_EQ(bytes(v.getRecQD()), bytes(TSetupQd{}));
    EXPECT_FALSE(v.Change(eDBChangeFast)); // nothing read yet: no current row to write
}

TEST_F(SetupTest, EveryObjectHasItsOwnSqliteDriver)
{
    auto a = std::make_unique<TdbSetup>(eSetupQd, eTreiberSQLite);
    TdbSetup b(eSetupQd, eTreiberSQLite);
    a->Clear();
    ASSERT_TRUE(a->Add());
    ASSERT_NE(a->getDB(), b.getDB());
    ASSERT_NE(a->getDB()->SqLiteTreiber, b.getDB()->SqLiteTreiber);
    // b must go on working once a is destroyed, and it still finds the row that a stored.
    a.reset();
    ASSERT_NE(b.getDB(), nullptr);
    EXPECT_TRUE(b.Erste(1, eDBLimit1));
    EXPECT_EQ(b.getRecQD().autore, 1);
}

TEST_F(SetupTest, FamilyLogbookProgramSelectsIsamAndWithoutEngineNothingOpens)
{
    EXPECT_EQ(TestVXTreiber(), eTreiberSQLite);
    oSetups->getExtern()->Programme.OvadexPfadProg = dir.path() + "ovadex";
    dir.writeFile("ovadex/OVADEX5.EXE", "MZ");
    EXPECT_EQ(TestVXTreiber(), eTreiberIsam);

    TdbSetup vx(eSetupVx, eTreiberSQLite);
    // The request for SQLite is overruled for this table. With no database open the object still
    // exists, and Erste answers false.
    EXPECT_EQ(vx.getTreiberTyp(), eTreiberIsam);
    EXPECT_FALSE(vx.mitopendb);
    EXPECT_EQ(vx.getDB(), nullptr);
    EXPECT_FALSE(vx.Erste(1, eDBLimit1));
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].contains("VXSETUP")) << meldungen[0].toStdString();

    // The own record is not a family table and stays on SQLite.
    TdbSetup qd(eSetupQd, eTreiberSQLite);
    EXPECT_TRUE(qd.mitopendb);
}

} // namespace

} // namespace dbsetup_test
