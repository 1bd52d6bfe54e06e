#include "sqlitetest.h"

#include <algorithm>

namespace sqlitekeyset_test {

using namespace qdtest;

namespace {

constexpr int kZeilen = 100000;

// kZeilen rows in one statement; every Ref value twice, the two rows far apart.
void fuelleGross(TSqLiteDriver &d)
{
    d.getConnection()->exec(QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 "
                                           "FROM n WHERE x < %1) INSERT INTO T(Ref) SELECT "
                                           "(x * 7919) % %2 FROM n;")
                                .arg(kZeilen)
                                .arg(kZeilen / 2));
}

// Row ids and their Ref in key order of Ref, ties by row id: the order the index gives.
void keyOrder(qdsql::Connection *con, QVector<int> &ids, QVector<int> &refs)
{
    qdsql::Query q(con);
    q.setSql("SELECT hrowID, Ref FROM T ORDER BY Ref, hrowID");
    q.open();
    for (q.first(); q.hasRow(); q.setPosition(q.position() + 1)) {
        ids << int(q.value(0).toInt());
        refs << int(q.value(1).toInt());
    }
}

} // namespace

class SqliteKeysetTest : public SqliteTest
{
protected:
    void SetUp() override
    {
        SqliteTest::SetUp();
        d = &oeffne(tabelleT());
        d->keinSQLMonitor = true;
        fuelleGross(*d);
        keyOrder(d->getConnection(), order, refs);
        ASSERT_EQ(order.size(), kZeilen);
    }
    // Steps n rows from the current one and checks each against the key order.
    void schritte(int ab, int n, bool vor)
    {
        int p = ab;
        for (int k = 0; k < n; ++k) {
            p += vor ? 1 : -1;
            const bool ok = vor ? d->Naechste(2) : d->Vorige(2);
            if (p < 0 || p >= order.size()) {
                EXPECT_FALSE(ok) << p;
                return;
            }
            ASSERT_TRUE(ok) << p;
            ASSERT_EQ(d->GetWorkRefNr(), order[p]) << p;
            // At most one window is fetched for a step.
            ASSERT_LE(d->query()->rowsStepped(), d->getCacheLimit()) << p;
        }
    }
    int stelle(int id) const { return int(order.indexOf(id)); }

    TSqLiteDriver *d = nullptr;
    QVector<int> order, refs;
};

TEST_F(SqliteKeysetTest, FindKeyAndRefOpensTheKeyOrderAtTheRowWithinOneWindow)
{
    // Rows in the middle, at the start and at the end of the key order.
    for (const int p : {kZeilen / 2 + 17, 0, kZeilen - 1}) {
        int ref = order[p];
        QString ks;
        ASSERT_TRUE(d->FindKeyAndRef(2, ref, ks, 0)) << p;
        EXPECT_EQ(ref, order[p]);
        EXPECT_LE(d->query()->rowsStepped(), d->getCacheLimit());
        EXPECT_EQ(d->GetWorkRefNr(), order[p]);
        EXPECT_EQ(refVon(d->getPRec(false)), ks.toInt());
        // Stepping goes on in key order, on through the windows before and after.
        schritte(p, 120, true);
        ref = order[p];
        ASSERT_TRUE(d->FindKeyAndRef(2, ref, ks, 0));
        schritte(p, 120, false);
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteKeysetTest, FindKeyAndRefOfADeletedRowLandsOnItsNeighbour)
{
    const int p = 40000;
    const int id = order[p];
    int ref = id;
    QString ks;
    ASSERT_TRUE(d->FindKeyAndRef(2, ref, ks, 0));
    ASSERT_TRUE(d->LoescheSQL(QStringLiteral("hrowID=%1").arg(id)));
    order.remove(p);
    refs.remove(p);
    // The neighbours in the order of key and row id: the rows that stood right after and right
    // before the deleted one, also where its key's run goes on to either side.
    const int nach = p, vor = p - 1;
    ASSERT_TRUE(refs[vor] == ks.toInt() || refs[nach] == ks.toInt());
    const struct
    {
        int nfsd;
        bool ok;
        int stelle;
    } faelle[] = {{0, false, -1}, {1, true, nach}, {-1, true, vor}};
    for (const auto &f : faelle) {
        int r = id;
        QString k = ks;
        ASSERT_EQ(d->FindKeyAndRef(2, r, k, f.nfsd), f.ok) << f.nfsd;
        EXPECT_LE(d->query()->rowsStepped(), d->getCacheLimit()) << f.nfsd;
        if (!f.ok) {
            EXPECT_EQ(r, id);
            continue;
        }
        EXPECT_EQ(r, order[f.stelle]) << f.nfsd;
        schritte(f.stelle, 60, f.nfsd < 0);
    }
}

TEST_F(SqliteKeysetTest, LocateByRowIdStepsAtMostOneWindow)
{
    // After a find, and in a reading of the whole key order without LIMIT.
    for (const bool ganzeLesung : {false, true}) {
        if (ganzeLesung) {
            ASSERT_TRUE(d->Erste(2, false, false));
        } else {
            int ref = order[500];
            QString ks;
            ASSERT_TRUE(d->FindKeyAndRef(2, ref, ks, 0));
        }
        for (const int p : {kZeilen - 3, 7, 502, kZeilen / 3}) {
            d->Locatestattselect = true;
            ASSERT_TRUE(d->getrecbyrefnr(order[p])) << p;
            EXPECT_LE(d->query()->rowsStepped(), d->getCacheLimit()) << p;
            EXPECT_EQ(d->GetWorkRefNr(), order[p]);
            EXPECT_FALSE(d->Locatestattselect);
        }
        // The reading goes on from the row located.
        schritte(kZeilen / 3, 60, true);
        d->Locatestattselect = true;
        ASSERT_TRUE(d->getrecbyrefnr(order[10]));
        schritte(10, 15, false);
    }
    // A row no longer in the table.
    d->Locatestattselect = true;
    ASSERT_TRUE(d->LoescheSQL(QStringLiteral("hrowID=%1").arg(order[9])));
    EXPECT_FALSE(d->getrecbyrefnr(order[9]));
    EXPECT_EQ(d->GetWorkRefNr(), -1);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(SqliteTest, LongAddBatchHoldsABoundedNumberOfRows)
{
    TSqLiteDriver &d = oeffne(tabelleT());
    d.keinSQLMonitor = true;
    const int n = 20000;
    d.StartCache(true);
    for (int i = 0; i < n; ++i) {
        d.Clear();
        setzeRef(d, 1000 + i);
        ASSERT_TRUE(d.Add(0, false)); // the dataset path: T has a BLOB column
    }
    ASSERT_TRUE(d.EndCache());
    EXPECT_LE(d.query()->maxHeldRows(), 50);
    EXPECT_EQ(d.query()->rowCount(), n);
    // The last row added is current and reads back with its values.
    EXPECT_EQ(d.GetWorkRefNr(), n);
    EXPECT_EQ(refVon(d.getPRec(true)), 1000 + n - 1);
    EXPECT_EQ(d.query()->value("hrowID").toInt(), n);
    EXPECT_EQ(d.zaehle("", "*"), n);
    int ref = 5;
    QString ks;
    ASSERT_TRUE(d.FindKeyAndRef(2, ref, ks, 0));
    EXPECT_EQ(ks, "1004");
    EXPECT_EQ(refVon(d.getPRec(false)), 1004);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

} // namespace sqlitekeyset_test
