// The mark table: its record, numbering, finders and where its ISAM file lives.
#include "data/dbSelect.h"
#include "data/tablelayer.h"

#include <QDir>
#include <QFileInfo>

namespace dbselect_test {

using namespace qdtest;

namespace {

class SelectTest : public TableLayerTest, public ::testing::WithParamInterface<enumTreiberTyp>
{
protected:
    // The folder must exist and be entered in the settings before the table description starts and
    // the databases open. If opening fails, the ASSERT marks the test as failed and its body does
    // not run.
    void SetUp() override
    {
        TableLayerTest::SetUp();
        // The ISAM file goes to the sixth folder of the settings.
        QDir(dir.path()).mkpath(QStringLiteral("marken"));
        oSetups->getDirs()->DirDiplom = dir.path() + QStringLiteral("/marken/");
        qddata::startDatSelect();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    // Runs the steps of SetUp backwards: the databases close while the description of the mark
    // table is still there, and the base fixture goes last.
    void TearDown() override
    {
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        qddata::stopDatSelect();
        TableLayerTest::TearDown();
    }

    // Walks key 1 from the first row to the last and collects Ref from the read copy iRec. A table
    // without rows gives an empty vector.
    static QVector<int32_t> refsInOrder(TdbSelect &t)
    {
        QVector<int32_t> r;
        for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
            r << t.iRec.Ref;
        return r;
    }
};

TEST_P(SelectTest, MarksAreNumberedInTheOrderSetAndFoundByNumberAndReference)
{
    const enumTreiberTyp typ = GetParam();
    TdbSelect t(eSelect, typ);
    ASSERT_TRUE(t.getDB());
    QVector<int32_t> nummern;
    // The references are neither ascending nor descending, so reading back 70, 30, 50 proves that
    // key 1 follows the assigned numbers. Sorted by reference the list would be 30, 50, 70.
    for (int32_t ref : {70, 30, 50}) {
        t.Clear();
        t.SetRef(ref);
        ASSERT_TRUE(t.Add(eDBAddFast));
        nummern << t.neuRec.autore;
    }
    EXPECT_LT(nummern[0], nummern[1]);
    EXPECT_LT(nummern[1], nummern[2]);
    EXPECT_EQ(refsInOrder(t), QVector<int32_t>({70, 30, 50}));

    ASSERT_TRUE(t.FindeRef(30));
    EXPECT_EQ(t.iRec.autore, nummern[1]);
    EXPECT_EQ(t.getHauptKeyStr(), oStrings().int2link(nummern[1], typ == eTreiberIsam));
    ASSERT_TRUE(t.FindeNr(nummern[2]));
    EXPECT_EQ(t.Ref(), 50);
    EXPECT_FALSE(t.FindeRef(31));
    // The third number is the highest given out, so one more cannot belong to a row.
    EXPECT_FALSE(t.FindeNr(nummern[2] + 1));

    // Loesche takes no argument and removes the current row, so the row has to be found first.
    ASSERT_TRUE(t.FindeRef(70));
    EXPECT_TRUE(t.Loesche());
    EXPECT_FALSE(t.FindeRef(70));
    EXPECT_EQ(refsInOrder(t), QVector<int32_t>({30, 50}));
    // The ISAM file lies in the sixth folder, the SQLite table in the data folder.
    if (typ == eTreiberIsam)
        EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/marken/QDSELECT.DAT")));
    else
        EXPECT_EQ(QFileInfo(t.getDB()->SqLiteTreiber->getConnection()->database()).absolutePath(),
                  QFileInfo(dir.file(QStringLiteral("x"))).absolutePath());
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join("\n").toStdString();
}

TEST_P(SelectTest, ChangeKeepsTheRowNumberAndMovesTheReference)
{
    TdbSelect t(eSelect, GetParam());
    t.Clear();
    t.SetRef(5);
    ASSERT_TRUE(t.Add(eDBAddStd));
    const int32_t nr = t.neuRec.autore;
    ASSERT_TRUE(t.FindeRef(5));
    // FindeRef has loaded the row, so only the reference is replaced and the row number goes back
    // unchanged.
    t.SetRef(6);
    ASSERT_TRUE(t.Change(eDBChangeStd));
    EXPECT_FALSE(t.FindeRef(5));
    ASSERT_TRUE(t.FindeRef(6));
    EXPECT_EQ(t.iRec.autore, nr);
}

INSTANTIATE_TEST_SUITE_P(Treiber, SelectTest, ::testing::Values(eTreiberSQLite, eTreiberIsam),
                         [](const auto &i) {
                             // The returned text ends the test name in place of an index, so it
                             // must differ for each driver and hold only letters, digits or
                             // underscores.
                             return i.param == eTreiberIsam ? std::string("Isam")
                                                            : std::string("SQLite");
                         });

TEST(SelectBeschreibung, NameAndDriverByKind)
{
    EXPECT_EQ(ToDatSelect::GetDatName(eSelect), QStringLiteral("QDSELECT"));
    EXPECT_EQ(ToDatSelect::GetDatName(enumSelect(1)), QString());
    ToDatSelect d;
    TdbTreiber lokal;
    EXPECT_EQ(d.GetDB(eSelect, eTreiberSQLite, nullptr), nullptr);
    std::unique_ptr<TdbTreiber> offen;
    // A kind set without the mark table opens nothing and succeeds.
    EXPECT_TRUE(d.Open(0, offen, eTreiberSQLite));
    EXPECT_FALSE(offen);
}

} // namespace

} // namespace dbselect_test
