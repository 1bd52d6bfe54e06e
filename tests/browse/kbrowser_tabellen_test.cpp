// The page browser over real tables of the table layer: an SQLite table and an ISAM table on
// the program's engine, shared with a second station that holds a record lock.
#include "browse/KBrowserDb.h"
#include "data/tablelayer.h"
#include "isam/IFDEngineStart.h"
#include "isam/IFbiDriver.h"
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/station.h"

#include <cstring>

namespace kbrowser_tabellen_test {

using namespace qdtest;

namespace {

// Rows show the autore of the table's work record as it was read.
class AutoreOwner : public TKBrowserOwner
{
public:
    explicit AutoreOwner(TdbTreiber &tr) : tr_(tr) {}
    void OnBuildRow(RowRec &RR) override
    {
        int32_t a = -1;
        if (const uint8_t *p = tr_.trGetPRec(true))
            std::memcpy(&a, p + 4, 4);
        RR.Row = QString::number(a);
    }

private:
    TdbTreiber &tr_;
};

QStringList texte(const TKBrowser &b)
{
    QStringList l;
    for (int i = 1; i <= b.NrOfDSRows(); ++i)
        l << b.Zeile(i).Row;
    return l;
}

QStringList zahlen(int von, int bis)
{
    QStringList l;
    for (int i = von; i <= bis; ++i)
        l << QString::number(i);
    return l;
}

class KBrowserTabellenTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        TableLayerTest::SetUp();
        ASSERT_TRUE(oDBFkt->Initialisiere_Datenbanken());
    }

    void TearDown() override
    {
        if (t.tr && t.tr->IsamTreiber)
            t.desc.closeTreiber(eTreiberIsam, t.tr, true, local);
        if (local && local->SqLiteTreiber)
            t.desc.closeTreiber(eTreiberSQLite, t.tr, true, local);
        qdisam::isamResetEnvironment();
        QString offen;
        oDBFkt->Schliesse_Datenbanken(offen);
        EXPECT_TRUE(offen.isEmpty()) << offen.toStdString();
        TableLayerTest::TearDown();
    }

    TdbTreiber &isamTabelle(int n)
    {
        EXPECT_EQ(t.oeffne(eTreiberIsam, dir.path(), local, eTreiberKonvertNo), 0);
        t.desc.SetAutoKey_(t.tr.get(), 1, t.tr->IsamRec + 4, eTreiberIsam);
        TdbTest tab(eTreiberIsam, t.tr.get());
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(tab.add(i, true)) << i;
        return *t.tr;
    }

    TdbTreiber &sqliteTabelle(int n)
    {
        EXPECT_EQ(t.oeffne(eTreiberSQLite, dir.path(), local, eTreiberKonvertNo), 0);
        TdbTest tab(eTreiberSQLite, local.get(), true);
        for (int i = 1; i <= n; ++i)
            EXPECT_TRUE(tab.add(i)) << i;
        return *local;
    }

    // Pages through 30 records on a screen of 10 rows.
    void blaettern(TdbTreiber &tr)
    {
        TKBrowserDbTreiber drv(tr);
        AutoreOwner owner(tr);
        TKBrowser b(drv, 1, 10, 1, {}, {}, false);
        bool ch = false;
        uint16_t moved = 0;
        ASSERT_EQ(b.HBuildFirstPage(owner, ch), KBrOk);
        EXPECT_EQ(texte(b), zahlen(1, 10));
        ASSERT_EQ(b.HBuildNextPage(owner, 10, moved, true, 0, ch, 0), KBrOk);
        EXPECT_EQ(moved, 10);
        EXPECT_EQ(texte(b), zahlen(11, 20));
        ASSERT_EQ(b.HBuildLastPage(owner, ch), KBrOk);
        EXPECT_EQ(texte(b), zahlen(21, 30));
        EXPECT_EQ(b.CurDSRow(), 10);
        ASSERT_EQ(b.HBuildPrevPage(owner, 3, moved, true, 2, ch), KBrOk);
        EXPECT_EQ(moved, 3);
        EXPECT_EQ(texte(b), zahlen(18, 27));
        EXPECT_EQ(b.CurDSRow(), 3);
        b.SetCurDSRow(5);
        ASSERT_EQ(b.HShrinkPage(owner, 4), KBrOk);
        EXPECT_EQ(texte(b).mid(0, 4), zahlen(19, 22));
        ASSERT_EQ(b.HBuildThisPage(owner, ch), KBrOk);
        EXPECT_EQ(texte(b).mid(0, 4), zahlen(19, 22));
        EXPECT_EQ(b.CurDSRow(), 4);
        EXPECT_EQ(b.Zeile(b.CurDSRow()).Row, "22");
    }

    TestTabelle t;
    std::unique_ptr<TdbTreiber> local;
};

TEST_F(KBrowserTabellenTest, BlaettertDurchEineSqliteTabelle)
{
    blaettern(sqliteTabelle(30));
}

TEST_F(KBrowserTabellenTest, BlaettertDurchEineIsamTabelle)
{
    TdbTreiber &tr = isamTabelle(30);
    blaettern(tr);
    // Every page ran under the table's read lock, and none is left behind.
    auto *e = dynamic_cast<qdisam::IsamTabelle *>(tr.IsamTreiber)->driver();
    ASSERT_TRUE(e->IsNet());
    EXPECT_FALSE(e->biFileBlockIsReadLocked(true));
}

TEST_F(KBrowserTabellenTest, IsamLageAufDerBildlaufleiste)
{
    TdbTreiber &tr = isamTabelle(200);
    TKBrowserDbTreiber drv(tr);
    AutoreOwner owner(tr);
    TKBrowser b(drv, 1, 10, 1, {}, {}, false);
    QString key;
    int32_t ref = 0;
    ASSERT_EQ(b.HGetApprKeyAndRef(owner, 0, 1000, key, ref), KBrOk);
    EXPECT_EQ(ref, 1);
    uint16_t pos = 99;
    ASSERT_EQ(b.HGetApprRelPos(pos, 1000, key, ref), KBrOk);
    EXPECT_EQ(pos, 0);
    ASSERT_EQ(b.HGetApprKeyAndRef(owner, 1000, 1000, key, ref), KBrOk);
    EXPECT_EQ(ref, 200);
    ASSERT_EQ(b.HGetApprRelPos(pos, 1000, key, ref), KBrOk);
    EXPECT_EQ(pos, 1000);
    // A position in the middle finds a record in the middle.
    ASSERT_EQ(b.HGetApprKeyAndRef(owner, 500, 1000, key, ref), KBrOk);
    EXPECT_GT(ref, 60);
    EXPECT_LT(ref, 140);
}

TEST_F(KBrowserTabellenTest, GesperrterIsamDatensatzWirdOhneFrageUnlesbar)
{
    TdbTreiber &tr = isamTabelle(8);
    isamtest::Station other;
    ASSERT_EQ(other("open " + dir.path() + "VXTEST"), "ok");
    ASSERT_EQ(other("lockrec 3"), "ok");
    std::vector<int> pausen;
    qdisam::isamEnvironment().sleepMs = [&](int ms) { pausen.push_back(ms); };
    auto *e = dynamic_cast<qdisam::IsamTabelle *>(tr.IsamTreiber)->driver();
    uint16_t retriesVorher = 0;
    qdisam::FuncUserYesNo antwortVorher;
    e->IFDGetLockRetries(retriesVorher, antwortVorher);
    const int32_t delayVorher = qdisam::IFDLockDelay;

    TKBrowserDbTreiber drv(tr);
    AutoreOwner owner(tr);
    TKBrowser b(drv, 1, 5, 1, {}, {}, false);
    bool ch = false;
    // Under the table's read lock the engine reads past another station's record lock.
    ASSERT_TRUE(b.UseReadLock);
    EXPECT_EQ(b.HBuildFirstPage(owner, ch), KBrOk);
    EXPECT_EQ(texte(b), zahlen(1, 5));
    EXPECT_TRUE(pausen.empty());

    // Without it the record lock blocks the read.
    b.UseReadLock = false;
    EXPECT_EQ(b.HBuildThisPage(owner, ch), KBrNichts);
    EXPECT_EQ(texte(b), (QStringList{"1", "2", KBrNichtLesbar, "4", "5"}));
    EXPECT_TRUE(dialoge.isEmpty()) << dialoge.join('\n').toStdString();
    // The short retries: waits of at most 3 x 6 ms.
    EXPECT_FALSE(pausen.empty());
    for (int ms : pausen)
        EXPECT_LE(ms, 18);
    uint16_t retriesNachher = 0;
    qdisam::FuncUserYesNo antwortNachher;
    e->IFDGetLockRetries(retriesNachher, antwortNachher);
    EXPECT_EQ(retriesNachher, retriesVorher);
    // The engine has its own answer procedure back, not one wrapped per row read.
    EXPECT_EQ(antwortNachher.target_type(), antwortVorher.target_type());
    EXPECT_EQ(qdisam::IFDLockDelay, delayVorher);

    // Once the other station lets go, the next move rebuilds the page with the record.
    ASSERT_EQ(other("unlockrec 3"), "ok");
    uint16_t moved = 0;
    EXPECT_EQ(b.HBuildNextPage(owner, 1, moved, true, 0, ch, 0), KBrOk);
    EXPECT_TRUE(b.OtherAction);
    EXPECT_EQ(texte(b), (QStringList{"2", "3", "4", "5", "6"}));
}

} // namespace

} // namespace kbrowser_tabellen_test
