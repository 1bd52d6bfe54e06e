// The state and county tables on both engines: finders, accessors, writes and the conversion
// of old engine files into SQLite.
#include "qso/USStates.h"
#include "data/tablelayer.h"
#include "isam/IFDEngineStart.h"

#include <QFileInfo>

namespace USStates_test {

using namespace qdtest;

namespace {

struct Land
{
    const char *state, *name;
};
struct Kreis
{
    const char *state, *county, *kz;
};

// The old data keep names in capitals.
const Land laender[] = {
    {"AK", "ALASKA"}, {"NE", "NEBRASKA"}, {"NY", "NEW YORK"}, {"VA", "VIRGINIA"}};
// The order matters to the tests: KING AND QUEEN is added before FAIRFAX, so a search that answers
// FAIRFAX first must follow the key and not the order of adding.
const Kreis kreise[] = {
    {"AK", "ALEUTIANS EAST BOROUGH", "AK0013"},
    {"AK", "ANCHORAGE", "AK0020"},
    {"NY", "KINGS", "NY0047"},
    {"VA", "KING AND QUEEN", "VA0097"},
    {"VA", "FAIRFAX", "VA0059"},
};

// Takes a deep copy of the whole object, with the bytes after the used length of each text. A
// snapshot therefore stays as it was when the record is changed later.
template <class Rec> QByteArray bytes(const Rec &r)
{
    return QByteArray(reinterpret_cast<const char *>(&r), sizeof r);
}

// Starts the table descriptor before the engine and stops them in the reverse order. The table
// objects are locals of the test bodies, so they are gone before TearDown closes the engine.
class USStatesTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        qdqso::startDatUSStateCounty();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        // Any text that the closing engine puts in here fails the test.
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        qdqso::stopDatUSStateCounty();
        TableLayerTest::TearDown();
    }

    // Writes both fixtures with the given driver. A failed ASSERT returns from this function only,
    // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. Both table objects are
    // destroyed on return, so the rows are later read through new objects.
    static void fuelle(enumTreiberTyp typ)
    {
        TdbUSStateCounty s(eUSState, typ);
        ASSERT_TRUE(s.mitopendb);
        for (const Land &l : laender) {
            // Empties the buffers so that nothing of the row before gets into the next record.
            s.Clear();
            s.SetState(l.state);
            s.SetName(l.name);
            ASSERT_TRUE(s.Add(eDBAddStd)) << l.state;
        }
        TdbUSStateCounty c(eUSCounty, typ);
        ASSERT_TRUE(c.mitopendb);
        for (const Kreis &k : kreise) {
            c.Clear();
            c.SetState(k.state);
            c.SetCounty(k.county);
            c.SetKZ(k.kz);
            ASSERT_TRUE(c.Add(eDBAddStd)) << k.kz;
        }
    }

    bool inOrdner(const QString &f) const { return QFileInfo::exists(dir.file(f)); }
};

class BeideMotoren : public USStatesTest, public ::testing::WithParamInterface<enumTreiberTyp>
{
};

// The returned text becomes the end of the test name, which may hold only letters, digits and
// underscores.
std::string motorName(const ::testing::TestParamInfo<enumTreiberTyp> &i)
{
    return i.param == eTreiberIsam ? "Isam" : "SQLite";
}

TEST_P(BeideMotoren, StateAndCountyFindersOnASmallFixture)
{
    const enumTreiberTyp typ = GetParam();
    ASSERT_NO_FATAL_FAILURE(fuelle(typ));

    TdbUSStateCounty st(eUSState, typ);
    EXPECT_TRUE(st.FindeState("VA"));
    EXPECT_EQ(st.Name(), "VIRGINIA");
    EXPECT_EQ(st.getHauptKeyStr(), "VA");
    EXPECT_FALSE(st.FindeState("TX"));
    EXPECT_TRUE(st.FindeStateName("New York"));
    EXPECT_EQ(st.State(), "NY");
    EXPECT_FALSE(st.FindeStateName("Texas"));
    // Both engines agree on these inputs because AL and VI, the first two letters of the names,
    // are no abbreviations in the fixture. New York, which begins with Nebraska's NE, is left to
    // KeyTextsOfEachEngine.
    struct
    {
        const char *s, *state;
    } nrName[] = {{"ak", "AK"}, {"alaska", "AK"}, {"Virginia", "VA"}};
    for (const auto &n : nrName) {
        EXPECT_TRUE(st.FindeInNrName(n.s)) << n.s;
        EXPECT_EQ(st.State(), n.state) << n.s;
        // A hit fills the read buffer and the edit buffer with the same row.
        EXPECT_EQ(bytes(st.iRecState), bytes(st.neuRecState)) << n.s;
    }
    EXPECT_FALSE(st.FindeInNrName("XX"));

    TdbUSStateCounty c(eUSCounty, typ);
    EXPECT_TRUE(c.FindeStateCounty("VA", "King and Queen"));
    EXPECT_EQ(c.KZ(), "VA0097");
    // State and county must match together: the county exists, but under VA.
    EXPECT_FALSE(c.FindeStateCounty("NY", "King and Queen"));
    EXPECT_TRUE(c.FindeCounty("fairfax"));
    EXPECT_EQ(c.KZ(), "VA0059");
    // The finder wants the whole name, so the beginning of FAIRFAX is no hit.
    EXPECT_FALSE(c.FindeCounty("Fair"));
    EXPECT_TRUE(c.FindeCountyKZ("NY0047"));
    EXPECT_EQ(c.County(), "KINGS");
    EXPECT_EQ(c.State(), "NY");
    EXPECT_EQ(c.getHauptKeyStr(), "NY0047");
    EXPECT_EQ(c.getHauptKeyNr(), 3);
    EXPECT_FALSE(c.FindeCountyKZ("TX0001"));
    // The first county of a state in state and county order.
    EXPECT_TRUE(c.SearchState("VA", eDBLimit1, eDBSearchAlle));
    EXPECT_EQ(c.County(), "FAIRFAX");
    // There is no AK0014. The search goes on to the next greater code, past AK0013 to AK0020.
    EXPECT_TRUE(c.SearchCountyKZ("AK0014", eDBLimit1, eDBSearchAlle));
    EXPECT_EQ(c.KZ(), "AK0020");
    // ZZ lies behind VA0097, the last code, so there is no row to land on.
    EXPECT_FALSE(c.SearchCountyKZ("ZZ", eDBLimit1, eDBSearchAlle));

    // A driver of the other engine is no driver.
    const enumTreiberTyp anderer = typ == eTreiberIsam ? eTreiberSQLite : eTreiberIsam;
    EXPECT_NE(c.getDB(), nullptr);
    EXPECT_EQ(oDatUSStateCounty->GetDB(eUSCounty, anderer, c.TreiberLocal.get()), nullptr);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_P(BeideMotoren, FindersOfTheWrongKindAnswerFalseAndLeaveTheRow)
{
    const enumTreiberTyp typ = GetParam();
    ASSERT_NO_FATAL_FAILURE(fuelle(typ));

    TdbUSStateCounty st(eUSState, typ);
    ASSERT_TRUE(st.FindeStateName("Alaska"));
    // Taken while a found row is loaded, so that a finder that clears or overwrites the buffer is
    // noticed.
    const QByteArray vorher = bytes(st.neuRecState);
    const int zeile = st.getWorkRefNr();
    // These counties are in the county table, so false comes from the kind of the object and not
    // from a missing row.
    EXPECT_FALSE(st.FindeCounty("ANCHORAGE"));
    EXPECT_FALSE(st.FindeCountyKZ("AK0020"));
    EXPECT_FALSE(st.FindeStateCounty("AK", "ANCHORAGE"));
    EXPECT_FALSE(st.SearchState("AK", eDBLimit1, eDBSearchAlle));
    EXPECT_FALSE(st.SearchCountyKZ("AK", eDBLimit1, eDBSearchAlle));
    // The refused calls must not switch the index: it is 2 here after FindeStateName, and 3 below
    // after FindeCountyKZ.
    EXPECT_EQ(st.laufindex, 2);
    EXPECT_EQ(bytes(st.neuRecState), vorher);
    EXPECT_EQ(st.getWorkRefNr(), zeile);

    TdbUSStateCounty c(eUSCounty, typ);
    ASSERT_TRUE(c.FindeCountyKZ("NY0047"));
    const int kreis = c.getWorkRefNr();
    EXPECT_FALSE(c.FindeState("NY"));
    EXPECT_FALSE(c.FindeStateName("New York"));
    EXPECT_FALSE(c.FindeInNrName("NY"));
    EXPECT_EQ(c.laufindex, 3);
    EXPECT_EQ(c.County(), "KINGS");
    EXPECT_EQ(c.getWorkRefNr(), kreis);
}

TEST_P(BeideMotoren, AddAndChangeStoreTheWholeRecordAndItsKeys)
{
    const enumTreiberTyp typ = GetParam();
    TdbUSStateCounty neu(eUSCounty, typ);
    neu.Clear();
    neu.SetState("NM");
    neu.SetCounty("DOÑA ANA");
    // DOÑA ANA takes bytes 0 to 7 of the text, so byte 20 lies outside it. It is set after
    // SetCounty and must come back from the table in the comparison below.
    neu.neuRecCounty.County.s[20] = 'q'; // after the used length: kept as it is
    neu.SetKZ("NM0013");
    ASSERT_TRUE(neu.Add(eDBAddStd));
    EXPECT_EQ(bytes(neu.iRecCounty), bytes(neu.neuRecCounty));

    TdbUSStateCounty c(eUSCounty, typ);
    ASSERT_TRUE(c.FindeStateCounty("NM", "Doña Ana"));
    EXPECT_EQ(bytes(c.iRecCounty), bytes(neu.neuRecCounty));
    EXPECT_EQ(c.County(), "DOÑA ANA");
    EXPECT_EQ(uint8_t(c.neuRecCounty.County.s[2]), 0xD1); // Windows-1252
    // Changes a key field of a stored row. Afterwards the old code must miss and the new one must
    // hit, which shows that the index entry moved with the record.
    c.SetKZ("NM0014");
    ASSERT_TRUE(c.Change(eDBChangeStd));
    EXPECT_EQ(bytes(c.iRecCounty), bytes(c.neuRecCounty));

    TdbUSStateCounty d(eUSCounty, typ);
    EXPECT_FALSE(d.FindeCountyKZ("NM0013"));
    ASSERT_TRUE(d.FindeCountyKZ("NM0014"));
    EXPECT_EQ(bytes(d.iRecCounty), bytes(c.neuRecCounty));
    EXPECT_TRUE(d.FindeCounty("DOÑA ANA"));
    // Still one row: Change replaced the record and added none.
    EXPECT_EQ(d.UsedRecs(), 1);
}

// Key texts differ by engine: the engine compares bytes and cuts keys to their length,
// SQLite compares whole texts without regard to case.
TEST_P(BeideMotoren, KeyTextsOfEachEngine)
{
    const enumTreiberTyp typ = GetParam();
    const bool isam = typ == eTreiberIsam;
    ASSERT_NO_FATAL_FAILURE(fuelle(typ));
    TdbUSStateCounty c(eUSCounty, typ);

    // The driver picks the expected column. For the second pair the engine looks for akANCHORAGE,
    // which differs in its bytes from the stored AKANCHORAGE, while SQLite ignores the case.
    struct
    {
        const char *state, *county;
        const char *isamKZ, *sqliteKZ; // "" = not found
    } paare[] = {
        {"AK", "Anchorage", "AK0020", "AK0020"},
        {"ak", "Anchorage", "", "AK0020"}, // only the county is upper-cased
        // The engine's key holds nine letters of the county: "AKALEUTIANS".
        {"AK", "Aleutians West Census Area", "AK0013", ""},
        {"VA", "KING AND QUEEN", "VA0097", "VA0097"},
    };
    for (const auto &p : paare) {
        const QString soll = isam ? p.isamKZ : p.sqliteKZ;
        EXPECT_EQ(c.FindeStateCounty(p.state, p.county), !soll.isEmpty()) << p.state << p.county;
        if (!soll.isEmpty()) {
            EXPECT_EQ(c.KZ(), soll) << p.state << p.county;
        }
    }

    // AK002 misses on both engines, since a code must be given in full.
    struct
    {
        const char *kz;
        bool isam, sqlite;
    } codes[] = {{"AK0020", true, true}, {"ak0020", false, true}, {"AK002", false, false}};
    for (const auto &k : codes)
        EXPECT_EQ(c.FindeCountyKZ(k.kz), isam ? k.isam : k.sqlite) << k.kz;

    // On the engine the abbreviation is tried with the first two letters of a name.
    TdbUSStateCounty st(eUSState, typ);
    // The engine cuts New York to NE and answers Nebraska before the name is tried. SQLite
    // compares the whole text, finds no such abbreviation and goes on to the name.
    ASSERT_TRUE(st.FindeInNrName("New York"));
    EXPECT_EQ(st.State(), isam ? "NE" : "NY");

    // Key 1 of the counties admits no duplicates: on the engine nine letters decide.
    c.Clear();
    c.SetState("AK");
    c.SetCounty("ALEUTIANS WEST CENSUS AREA");
    c.SetKZ("AK0016");
    // East and West both become AKALEUTIANS on the engine, so it refuses the second one and keeps
    // five rows. SQLite tells the full names apart and ends with six.
    EXPECT_EQ(c.Add(eDBAddStd), !isam);
    EXPECT_EQ(c.UsedRecs(), int(std::size(kreise)) + (isam ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(USStates, BeideMotoren, ::testing::Values(eTreiberIsam, eTreiberSQLite),
                         motorName);

TEST_F(USStatesTest, AccessorsWorkOnTheEditBufferOfTheirKind)
{
    TdbUSStateCounty st(eUSState, eTreiberSQLite);
    TdbUSStateCounty c(eUSCounty, eTreiberSQLite);

    // The state holds two characters and the leading blank counts as one, so the k is lost.
    st.SetState(" ak");
    EXPECT_EQ(st.State(), " a"); // cut, neither trimmed nor upper-cased
    st.SetName(" New Hampshire and Vermont region");
    // The name holds 25 characters with the leading blank, which cuts the text within Vermont.
    EXPECT_EQ(st.Name(), " New Hampshire and Vermon");
    // Both buffers are kept, because a setter of the other kind must change neither of them.
    const QByteArray state = bytes(st.neuRecState);
    const QByteArray leer = bytes(st.neuRecCounty);
    st.SetCounty("X");
    st.SetKZ("X");
    EXPECT_EQ(bytes(st.neuRecState), state);
    EXPECT_EQ(bytes(st.neuRecCounty), leer);
    EXPECT_EQ(st.County(), "");
    EXPECT_EQ(st.KZ(), "");

    c.SetState("VA");
    c.SetCounty("King and Queen");
    // Seven characters for a code of six: the last is cut and the small letters stay.
    c.SetKZ("va00971");
    const QByteArray county = bytes(c.neuRecCounty);
    c.SetName("X");
    EXPECT_EQ(bytes(c.neuRecCounty), county);
    // SetState above wrote to the county record only, so the state record is still as it was
    // created.
    EXPECT_EQ(bytes(c.neuRecState), bytes(TStates{}));
    EXPECT_EQ(c.Name(), "");
    EXPECT_EQ(c.State(), "VA");
    EXPECT_EQ(c.County(), "King and Queen");
    EXPECT_EQ(c.KZ(), "va0097");

    c.Clear();
    EXPECT_EQ(bytes(c.neuRecCounty), bytes(TCounty{}));
    EXPECT_EQ(bytes(c.iRecCounty), bytes(TCounty{}));

    EXPECT_EQ(ToDatUSStateCounty::GetDatName(eUSState), "VXSTATE");
    EXPECT_EQ(ToDatUSStateCounty::GetDatName(eUSCounty), "VXCTY");
}

TEST_F(USStatesTest, OldEngineFilesAreConvertedOnFirstOpen)
{
    // The old files are closed again when this returns, before the SQLite objects below open the
    // tables.
    ASSERT_NO_FATAL_FAILURE(fuelle(eTreiberIsam));
    ASSERT_TRUE(inOrdner("VXCTY.DAT"));
    {
        TdbUSStateCounty c(eUSCounty, eTreiberSQLite);
        ASSERT_TRUE(c.mitopendb);
        // Opening alone converts the table, without a further call. The state table below is
        // converted by its own opening.
        EXPECT_EQ(c.wurdeKonvertiert(), 1);
        EXPECT_EQ(c.UsedRecs(), int(std::size(kreise)));
        // The key columns come from the records.
        ASSERT_TRUE(c.FindeStateCounty("VA", "King and Queen"));
        EXPECT_EQ(c.KZ(), "VA0097");
        ASSERT_TRUE(c.FindeCountyKZ("AK0020"));
        EXPECT_EQ(c.County(), "ANCHORAGE");

        TdbUSStateCounty st(eUSState, eTreiberSQLite);
        EXPECT_EQ(st.wurdeKonvertiert(), 1);
        ASSERT_TRUE(st.FindeStateName("Nebraska"));
        EXPECT_EQ(st.State(), "NE");
    }
    // The old files are gone after the conversion. This is checked after the block, when both
    // table objects are closed.
    EXPECT_FALSE(inOrdner("VXCTY.DAT"));
    EXPECT_FALSE(inOrdner("VXSTATE.DAT"));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_F(USStatesTest, TableThatFailsToOpenFindsAndStoresNothing)
{
    // Nothing creates this folder, and SQLite creates no folders, so the open must fail. The path
    // has to be set before the object is built, because its constructor opens the table.
    oSetups->getDirs()->DirDaten = dir.path() + "fehlt/";
    TdbUSStateCounty c(eUSCounty, eTreiberSQLite);
    EXPECT_FALSE(c.mitopendb);
    EXPECT_EQ(c.getDB(), nullptr);
    EXPECT_FALSE(meldungen.isEmpty());
    c.SetState("VA");
    c.SetKZ("VA0097");
    // The accessors need only the edit buffer and work without a driver.
    EXPECT_EQ(c.KZ(), "VA0097");
    EXPECT_FALSE(c.Add(eDBAddStd));
    EXPECT_FALSE(c.Change(eDBChangeStd));
    EXPECT_FALSE(c.FindeCountyKZ("VA0097"));
    EXPECT_FALSE(c.SearchState("VA", eDBLimit1, eDBSearchAlle));
    // The refused writes and finders left the edit buffer as it was.
    EXPECT_EQ(c.KZ(), "VA0097");
}

} // namespace

} // namespace USStates_test
