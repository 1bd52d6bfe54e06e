// Finding a call sign typed in small letters.
#include "qso/dbCall.h"

#include "data/tablelayer.h"

#include <QDir>

namespace dbCallKlein_test {

using namespace qdtest;

// Gives the tables a log folder of their own within the test's folder.
class CallKleinTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        // SQLite creates a missing file but no missing folder, so this must come before a table
        // opens there.
        QDir().mkpath(dir.path() + QStringLiteral("logbuch"));
        oSetups->getDirs()->DirLogbuch = dir.path() + QStringLiteral("logbuch/");
        qdqso::startDatCall();
        // Entries kept from an earlier test could otherwise answer for the table.
        qdqso::resetCallCache();
    }

    void TearDown() override
    {
        qdqso::resetCallCache();
        qdqso::stopDatCall();
        TableLayerTest::TearDown();
    }
};

// The key is put in capitals on SQLite as on ISAM, for every kind of call table.
TEST_F(CallKleinTest, SmallLettersFindTheStoredCall)
{
    for (enumCall typ : {eCallHG, eCallCB, eCallHG2}) {
        TdbCall t(typ, eTreiberSQLite, eDBFlushJa);
        t.Clear();
        t.SetCall(QStringLiteral("DL1ABC"));
        t.SetName(QStringLiteral("Hans"));
        ASSERT_TRUE(t.Add(eDBAddFast)) << int(typ);
        t.Clear();
        t.SetCall(QStringLiteral("ÖE1Ä"));
        ASSERT_TRUE(t.Add(eDBAddFast)) << int(typ);

        TdbCall f(typ, eTreiberSQLite, eDBFlushJa);
        // A second object looks up, so a hit cannot come from the buffers that wrote the row.
        for (const char *s : {"dl1abc", "Dl1AbC", "DL1ABC"}) {
            ASSERT_TRUE(f.FindeCall(QString::fromUtf8(s), false)) << s << ' ' << int(typ);
            EXPECT_EQ(f.Call(), "DL1ABC");
            EXPECT_EQ(f.Name(), "Hans");
        }
        // SQLite's own case folding knows ASCII only, so the key must be in capitals before the
        // comparison.
        EXPECT_TRUE(f.FindeCall(QStringLiteral("öe1ä"), false)) << int(typ);
        // Differs in the last letter only and must miss.
        EXPECT_FALSE(f.FindeCall(QStringLiteral("dl1abd"), false));
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

} // namespace dbCallKlein_test
