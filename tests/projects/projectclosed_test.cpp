// A project row table whose database was closed by the stop of the databases.
#include "projects/projectfixture.h"

namespace projectclosed_test {

using namespace qdtest;
using namespace qdprojects;

class ProjectClosedTest : public ProjectTableTest
{
};

// Writing a row after the stop answers false with a German message instead of using the
// connection that is gone; the row stays as it was stored.
TEST_F(ProjectClosedTest, WritingAfterTheStopAnswersFalse)
{
    TdbProjectBase l(eProjectLabelVorlage2, 0, eTreiberSQLite);
    l.Clear();
    l.neuRecLabel.Gruppe.setStr("Standard");
    l.setName("QSL");
    ASSERT_TRUE(l.Add());

    QString offen;
    oDBFkt->Schliesse_Datenbanken(offen);
    meldungen.clear();
    l.setName("Neu");
    EXPECT_FALSE(l.Change(eDBChangeFast));
    l.Clear();
    l.setName("Zweite");
    EXPECT_FALSE(l.Add());
    EXPECT_FALSE(l.Erste(1, eDBLimit1));
    ASSERT_EQ(meldungen.size(), 2) << meldungen.join('\n').toStdString();
    EXPECT_TRUE(meldungen[0].endsWith("Die Datenbank dieser Tabelle ist geschlossen; nichts "
                                      "wurde geändert."))
        << meldungen[0].toStdString();

    TdbProjectBase m(eProjectLabelVorlage2, 0, eTreiberSQLite);
    ASSERT_TRUE(m.FindWithHauptKeyStr("Standard||QSL||0"));
    EXPECT_EQ(m.Name(), "QSL");
    EXPECT_EQ(m.UsedRecs(), 1);
}

} // namespace projectclosed_test
