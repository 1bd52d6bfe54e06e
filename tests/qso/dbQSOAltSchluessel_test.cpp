// The older logbook program's log changed and deleted on both engines by its main key.
#include "qso/dbqso_fixture.h"

#include <QDir>

namespace dbQSOAltSchluessel_test {

using namespace qdtest;
using namespace qdqso;

// Runs its test once per driver type on a project whose log has the older format. The parameter
// goes into the TdbQSO constructor, so the same steps and results must hold on both engines.
class QSOAltSchluesselTest : public QSOTabelleTest,
                             public ::testing::WithParamInterface<enumTreiberTyp>
{
protected:
    void SetUp() override
    {
        QSOTabelleTest::SetUp();
        // The import folder is set and created before a test opens the table, since a log of this
        // type is stored there.
        oSetups->getDirs()->DirImport = dir.path() + "import/";
        QDir().mkpath(oSetups->getDirs()->DirImport);
        alt = neuesProjekt(QStringLiteral("Alt"), [](TLLogbuch &LL) {
            LL.DateiTyp = kDateiTypOvadexAlt;
            LL.Logbuchprogramm.setStr(QStringLiteral("OVADEX"));
            LL.ImportDatei.setStr(QStringLiteral("ALT2.DAT"));
        });
    }
    void TearDown() override
    {
        // The project goes first, while the setup made by the base class still stands.
        alt.reset();
        QSOTabelleTest::TearDown();
    }

    // Column 2 takes the call, 1 the date and 44 the time. A failed ASSERT_TRUE leaves only this
    // helper; the calling test runs on.
    void schreibe(TdbQSO &q, const char *call, const char *datum, const char *zeit)
    {
        q.Clear();
        q.LbSet(2, QString::fromLatin1(call));
        q.LbSet(1, QString::fromLatin1(datum));
        q.LbSet(44, QString::fromLatin1(zeit));
        ASSERT_TRUE(q.Add(eDBAddStd, false)) << call;
    }

    std::unique_ptr<TdbProject> alt;
};

TEST_P(QSOAltSchluesselTest, ChangeAndDeleteFindTheQsoByItsMainKey)
{
    TdbQSO q(alt.get(), eLbLog, eDBFlushJa, GetParam(), true);
    ASSERT_EQ(q.GetTyp(), eQSOLA2000);
    ASSERT_TRUE(q.mitOpenDB()) << meldungen.join('\n').toStdString();
    schreibe(q, "K1ABC", "06.03.2024", "10:00:00");
    schreibe(q, "DL/W1AW/P", "05.03.2024", "12:00:00");
    schreibe(q, "W1AW", "05.03.2024", "12:30:00");
    EXPECT_EQ(q.getHauptKeyNr(), 2);

    // Key 1 sorts by date and time, so the QSO of 05.03. at 12:00 comes before K1ABC, which was
    // added first.
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    ASSERT_EQ(q.LbGet(2), "DL/W1AW/P");
    q.LbSet(19, QStringLiteral("Hiram"));
    EXPECT_TRUE(q.Change(eDBChangeStd));
    // Reading the record again shows that the name reached the table and not just the object's
    // buffer.
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    EXPECT_EQ(q.getRecZ2000().amName.str(), QStringLiteral("Hiram"));

    // The main key holds the call without prefix and suffix; it finds the QSO again.
    ASSERT_TRUE(q.Naechste(true, true));
    ASSERT_EQ(q.LbGet(2), "W1AW");
    const QString schluessel = q.getHauptKeyStr();
    // Going back to the first QSO forces the search to move the position. Both W1AW calls share
    // the day, so only 12:00 against 12:30 separates their main keys.
    ASSERT_TRUE(q.Erste(1, eDBLimit1));
    ASSERT_TRUE(q.FindWithHauptKeyStr(schluessel)) << schluessel.toStdString();
    ASSERT_EQ(q.LbGet(2), "W1AW");
    EXPECT_TRUE(q.Loesche());
    EXPECT_EQ(q.getAnzQSO(), 2);
    QStringList rest;
    for (bool ok = q.Erste(1, eDBLimit1); ok; ok = q.Naechste(true, true))
        rest << q.LbGet(2) + QLatin1Char(' ') + q.getRecZ2000().amName.str();
    // K1ABC has no name, so its entry ends with the joining blank.
    EXPECT_EQ(rest, QStringList({"DL/W1AW/P Hiram", "K1ABC "}));
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Treiber, QSOAltSchluesselTest,
                         ::testing::Values(eTreiberIsam, eTreiberSQLite),
                         [](const ::testing::TestParamInfo<enumTreiberTyp> &i) {
                             return i.param == eTreiberIsam ? std::string("Isam")
                                                            : std::string("SQLite");
                         });

} // namespace dbQSOAltSchluessel_test
