// Variable-length records as chains of slots.
#include "isam/IsamVarRec.h"
#include "isam/IsamStatus.h"
#include "isamtest.h"

#include <vector>

namespace isamvarrec_test {

using namespace qdisam;
using namespace isamtest;

namespace {

class VarRecTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        IsamKeyDescs keys = {};
        ASSERT_TRUE(IsamCreateFileBlock(table("v"), 100, 0, keys));
        b = open("v");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(VarRecBufferEnsure(100));
    }

    void TearDown() override
    {
        if (b) {
            EXPECT_TRUE(IsamCloseFileBlock(b));
        }
        VarRecBufferFree();
        EngineTest::TearDown();
    }

    // A live record of n bytes: 0 in the first four, then a pattern.
    static QByteArray content(int n, int seed)
    {
        QByteArray r(n, '\0');
        for (int i = 4; i < n; ++i)
            r[i] = char('a' + (i * 7 + seed) % 26);
        return r;
    }

    QByteArray get(int32_t ref, int32_t limit = 65520)
    {
        QByteArray out(limit, '\0');
        int32_t len = limit;
        EXPECT_TRUE(VarRecGet(b, ref, out.data(), len, false)) << IsamErrorNr;
        return out.left(len);
    }

    QByteArray slot(int32_t n) { return readAll(path("v.DAT")).mid(n * 100, 100); }

    FileBlock *b = nullptr;
};

TEST_F(VarRecTest, SlotsAtEachBoundaryLength)
{
    struct Case
    {
        int length;
        int slotCount;
    };
    const Case cases[] = {{1, 1}, {94, 1}, {95, 2}, {187, 2}, {188, 3}, {280, 3}, {1000, 11}};
    for (const Case &c : cases) {
        EXPECT_EQ(varRecSlots(c.length, 100), c.slotCount);
        const int32_t before = IsamUsedRecs(b);
        int32_t ref = 0;
        const QByteArray rec = content(c.length, c.length);
        ASSERT_TRUE(VarRecAdd(b, ref, rec.constData(), c.length));
        EXPECT_EQ(IsamUsedRecs(b) - before, c.slotCount) << c.length;
        EXPECT_EQ(get(ref), rec) << c.length;
    }
    ASSERT_TRUE(IsamFlushFileBlock(b));
    // 95 bytes: the tail is written first (slot 3), then the head of 94 bytes naming it.
    const QByteArray h = slot(4);
    EXPECT_EQ(int32At(h, 96), 3);
    EXPECT_EQ(h.mid(94, 2), le16(94));
    const QByteArray cont = slot(3);
    EXPECT_EQ(cont[0], '\x01');
    EXPECT_EQ(cont.mid(94, 2), le16(1));
    EXPECT_EQ(int32At(cont, 96), 0);
    EXPECT_EQ(cont[1], content(95, 95)[94]);
}

TEST_F(VarRecTest, RewriteKeepsTheNumberAndFreesTheExtraSlots)
{
    int32_t ref = 0;
    ASSERT_TRUE(VarRecAdd(b, ref, content(250, 1).constData(), 250));
    EXPECT_EQ(IsamUsedRecs(b), 3);
    ASSERT_TRUE(VarRecPut(b, ref, content(50, 2).constData(), 50));
    EXPECT_EQ(get(ref), content(50, 2));
    EXPECT_EQ(IsamUsedRecs(b), 1);
    EXPECT_EQ(IsamFreeRecs(b), 2);
    // Growing again takes the freed slots.
    ASSERT_TRUE(VarRecPut(b, ref, content(280, 3).constData(), 280));
    EXPECT_EQ(get(ref), content(280, 3));
    EXPECT_EQ(IsamFreeRecs(b), 0);
    EXPECT_EQ(IsamFileLen(b), 4);
    ASSERT_TRUE(VarRecDelete(b, ref));
    EXPECT_EQ(IsamUsedRecs(b), 0);
    EXPECT_EQ(IsamFreeRecs(b), 3);
}

TEST_F(VarRecTest, ReadWithALimitDeliversExactlyTheLimit)
{
    int32_t ref = 0;
    const QByteArray rec = content(300, 4);
    ASSERT_TRUE(VarRecAdd(b, ref, rec.constData(), 300));
    for (int limit : {0, 10, 94, 95, 187, 200, 299, 300}) {
        EXPECT_EQ(get(ref, limit), rec.left(limit)) << limit;
    }
    EXPECT_EQ(get(ref, 1000), rec);
}

TEST_F(VarRecTest, NoChainBufferTouchesNothing)
{
    ASSERT_TRUE(VarRecBufferFree());
    int32_t ref = 0;
    EXPECT_FALSE(VarRecAdd(b, ref, content(50, 1).constData(), 50));
    EXPECT_EQ(IsamErrorNr, ErrNoChainBuffer);
    EXPECT_EQ(IsamUsedRecs(b), 0);
    ASSERT_TRUE(VarRecBufferAlloc(64));
    EXPECT_FALSE(VarRecAdd(b, ref, content(50, 1).constData(), 50));
    EXPECT_EQ(IsamErrorNr, ErrNoChainBuffer);
    ASSERT_TRUE(VarRecBufferEnsure(100));
    EXPECT_EQ(VarRecBufferSize(), 100);
    EXPECT_TRUE(VarRecAdd(b, ref, content(50, 1).constData(), 50));
}

TEST_F(VarRecTest, PutWritesTheNewHeadBeforeFreeingTheOldChain)
{
    int32_t ref = 0;
    ASSERT_TRUE(VarRecAdd(b, ref, content(250, 1).constData(), 250));
    // Two tail slots and the head are written; freeing the old chain then fails.
    isamFailAt(IsamIoKind::Write, 4, WinDiskFull);
    EXPECT_FALSE(VarRecPut(b, ref, content(260, 2).constData(), 260));
    isamClearFaults();
    // The record already is the new one; the old tail stays allocated, nothing is lost.
    EXPECT_EQ(get(ref), content(260, 2));
    EXPECT_EQ(IsamFreeRecs(b), 0);
}

TEST_F(VarRecTest, DamagedChainIsReadAsFarAsItGoes)
{
    int32_t ref = 0;
    ASSERT_TRUE(VarRecAdd(b, ref, content(250, 1).constData(), 250));
    ASSERT_TRUE(IsamCloseFileBlock(b));
    // The second slot's count claims more than a slot holds.
    patch(path("v.DAT"), 2 * 100 + 94, le16(500));
    b = open("v");
    QByteArray out(400, '\0');
    int32_t len = 400;
    EXPECT_FALSE(VarRecGet(b, ref, out.data(), len, false));
    EXPECT_EQ(IsamErrorNr, ErrVarRecChainDamaged);
    EXPECT_EQ(len, 94);
}

// A record of 250 bytes takes slots 1 and 2 for its tail and slot 3 for its head; slot 2 is
// the first continuation. Its count and link are patched; the file then has slotCount slots.
class DamagedChainTest : public VarRecTest
{
protected:
    int32_t recordWithLink(int32_t next, int16_t count, int32_t slotCount)
    {
        int32_t ref = 0;
        EXPECT_TRUE(VarRecAdd(b, ref, content(250, 1).constData(), 250));
        EXPECT_EQ(ref, 3);
        EXPECT_TRUE(IsamCloseFileBlock(b));
        patch(path("v.DAT"), 2 * 100 + 94, le16(count) + le32(next));
        if (slotCount > 3) {
            patch(path("v.DAT"), 8, le32(slotCount));
            patch(path("v.DAT"), 4 * 100, QByteArray((slotCount - 3) * 100, '\0'));
        }
        b = open("v");
        return ref;
    }
};

TEST_F(DamagedChainTest, SlotLinkedToItselfEndsAtTheLongestRecord)
{
    // 3000 slots in the file; the longest record of slots of 100 bytes takes 705.
    EXPECT_EQ(varRecMaxSlots(100), 705);
    const int32_t ref = recordWithLink(2, 0, 3000);
    // A walk bounded only by the file would fail at its 1000th read.
    isamFailAt(IsamIoKind::Read, 1000, WinGenFailure);
    QByteArray out(65520, '\0');
    int32_t len = out.size();
    EXPECT_FALSE(VarRecGet(b, ref, out.data(), len, false));
    EXPECT_EQ(IsamErrorNr, ErrVarRecChainDamaged);
    EXPECT_EQ(len, 94);
    EXPECT_EQ(out.left(94), content(250, 1).left(94));
}

TEST_F(DamagedChainTest, DeleteAndPutNeverFreeASlotTwice)
{
    // Delete: slots 3 and 2 go, then the link back to 2 ends the walk.
    int32_t ref = recordWithLink(2, 5, 3);
    EXPECT_FALSE(VarRecDelete(b, ref));
    EXPECT_EQ(IsamErrorNr, ErrVarRecChainDamaged);
    EXPECT_EQ(IsamFreeRecs(b), 2);
    int32_t a = 0, c = 0, d = 0;
    ASSERT_TRUE(IsamAddRec(b, a, content(100, 2).constData()));
    ASSERT_TRUE(IsamAddRec(b, c, content(100, 3).constData()));
    ASSERT_TRUE(IsamAddRec(b, d, content(100, 4).constData()));
    EXPECT_EQ((std::vector<int32_t>{a, c, d}), (std::vector<int32_t>{2, 3, 4}));
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Put: the old tail links back to the head, which stays with the new content.
    IsamKeyDescs keys = {};
    ASSERT_TRUE(IsamCreateFileBlock(table("v"), 100, 0, keys));
    b = open("v");
    ref = recordWithLink(3, 5, 3);
    EXPECT_FALSE(VarRecPut(b, ref, content(50, 7).constData(), 50));
    EXPECT_EQ(IsamErrorNr, ErrVarRecChainDamaged);
    EXPECT_EQ(get(ref), content(50, 7));
    EXPECT_EQ(IsamFreeRecs(b), 1); // slot 2 only
}

} // namespace

} // namespace isamvarrec_test
