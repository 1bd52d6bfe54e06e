// Net mode: stations sharing a table through the dialog file, in this process and in
// station processes.
#include "isam/IsamKeys.h"
#include "isam/IsamNet.h"
#include "isam/IsamStatus.h"
#include "isamtest.h"

#include "station.h"

#include <memory>

namespace isamnet_test {

using namespace qdisam;
using namespace isamtest;

namespace {

class NetTest : public EngineTest
{
protected:
    void SetUp() override
    {
        startEngine(2, 16);
        isamEnvironment().sleepMs = [this](int ms) { slept += ms; };
    }

    // The search for a free station number starts at `first`.
    void firstStation(int first)
    {
        isamEnvironment().random = [first](int) { return first - 1; };
    }

    FileBlock *openNet(const QString &name, bool allReadOnly = false)
    {
        FileBlock *b = nullptr;
        EXPECT_TRUE(IsamOpenFileBlock(b, table(name), false, allReadOnly, false, true, false))
            << IsamErrorNr;
        return b;
    }

    bool createKeys(const QString &name, int nrOfKeys)
    {
        IsamKeyDescs keys = {};
        for (int k = 0; k < nrOfKeys; ++k)
            keys[k] = {10, 1};
        return IsamCreateFileBlock(table(name), 30, nrOfKeys, keys);
    }

    QByteArray dia(const QString &name) const { return readAll(path(name + ".DIA")); }

    int64_t slept = 0;
};

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

TEST_F(NetTest, NewDialogFileGetsItsSlots)
{
    ASSERT_TRUE(createKeys("log", 10));
    firstStation(3);
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamGetInternalDialogID(b), 3);
    // w = 2; 3 + 6 slots of 2 bytes: every slot but slot 0 and the own one has all bits.
    EXPECT_EQ(dia("log"),
              bytes({0, 0xD0, 0x07, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(isamSlotWidth(10), 2);
    EXPECT_EQ(isamSlotWidth(6), 1);
    EXPECT_EQ(isamSlotWidth(7), 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    // The dialog file of a shared table stays.
    EXPECT_EQ(dia("log").size(), 15);
}

TEST_F(NetTest, ReleasingTheTableLockSignalsTheChangedHeaders)
{
    ASSERT_TRUE(createKeys("log", 10));
    // A valid dialog file: slot 0 and slot 1 carry bits of their own.
    writeAll(path("log.DIA"),
             bytes({0x5A, 0xD0, 0x07, 0xAA, 0x55, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
    firstStation(3);
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(IsamGetInternalDialogID(b), 3);
    ASSERT_TRUE(IsamLockFileBlock(b));
    EXPECT_TRUE(IsamFileBlockIsLocked(b));
    // One key added to index 2 and no record.
    ASSERT_TRUE(IsamAddKey(b, 2, 7, "K"));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 1);
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_FALSE(IsamFileBlockIsLocked(b));
    // Bits 2 and 11 ORed into slots 1, 2, 4 and 5; the own slot zero; slot 0 as it was.
    EXPECT_EQ(dia("log"), bytes({0x5A, 0xD0, 0x07, 0xAA, 0x55, 0x05, 0x08, 0x04, 0x08, 0, 0, 0x04,
                                 0x08, 0x04, 0x08}));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 0);
    EXPECT_EQ(int32At(readAll(path("log.IX")), b->header(2).sectionOffset + 22), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, ChangesWithoutTheTableLockAreRefused)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = openNet("log");
    const QByteArray r = record(30, 'a');
    int32_t ref = 0;
    EXPECT_FALSE(IsamAddRec(b, ref, r.constData()));
    EXPECT_EQ(IsamErrorNr, ErrChangeWithoutLock);
    EXPECT_EQ(IsamErrorClass(), 4);
    ASSERT_TRUE(IsamLockFileBlock(b));
    ASSERT_TRUE(IsamAddRec(b, ref, r.constData()));
    // Writing a record back needs only the record lock.
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    ASSERT_TRUE(IsamLockRec(b, ref));
    EXPECT_TRUE(IsamPutRec(b, ref, record(30, 'b').constData()));
    EXPECT_TRUE(IsamUnLockRec(b, ref));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, ReadLockAndDowngrade)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = openNet("log");
    ASSERT_TRUE(IsamReadLockFileBlock(b));
    EXPECT_TRUE(IsamFileBlockIsReadLocked(b));
    // Raising to the table lock gives up the read lock first.
    ASSERT_TRUE(IsamLockFileBlock(b));
    EXPECT_FALSE(IsamFileBlockIsReadLocked(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    // Going back to the read lock writes the change back.
    ASSERT_TRUE(IsamReadLockFileBlock(b));
    EXPECT_FALSE(IsamFileBlockIsLocked(b));
    EXPECT_TRUE(IsamFileBlockIsReadLocked(b));
    EXPECT_FALSE(b->changed);
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1);
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_FALSE(IsamFileBlockIsReadLocked(b));
    // Peek queries keep a pending error.
    isamFail(ErrShortRead);
    EXPECT_FALSE(IsamPeekFileBlockIsLocked(b));
    EXPECT_EQ(IsamErrorNr, ErrShortRead);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, FailedWriteBackKeepsTheTableLock)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = openNet("log");
    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamUnLockFileBlock(b));
    EXPECT_EQ(IsamErrorNr, ErrNetIoError);
    // No other station may see the half-written headers: the lock stays until it is written.
    EXPECT_TRUE(IsamFileBlockIsLocked(b));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 1);
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_FALSE(IsamFileBlockIsLocked(b));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 0);
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, FlushUnderTheTableLockSignalsAtOnce)
{
    ASSERT_TRUE(createSample("log"));
    firstStation(1);
    FileBlock *b = openNet("log");
    FileBlock *c = openNet("log"); // station 5
    ASSERT_EQ(IsamGetInternalDialogID(c), 5);
    EXPECT_EQ(IsamUsedRecs(c), 0); // the reload empties its slot
    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    // Without the table lock a flush writes nothing of a net block.
    EXPECT_TRUE(IsamFlushFileBlock(c));
    ASSERT_TRUE(IsamFlushFileBlock(b));
    EXPECT_FALSE(b->changed);
    // The data header changed (bit 0) and something changed (bit 3 with two keys).
    EXPECT_EQ(dia("log").at(3 + 5), char(0x09));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 0);
    const QByteArray afterFlush = dia("log");
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(dia("log"), afterFlush);
    EXPECT_EQ(IsamUsedRecs(c), 1);
    EXPECT_EQ(dia("log").at(3 + 5), 0);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    ASSERT_TRUE(IsamCloseFileBlock(c));
}

TEST_F(NetTest, RecordLocksAreCountedOncePerBlock)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = openNet("log");
    const int64_t dat = b->datFile.handle;
    ASSERT_TRUE(IsamLockRec(b, 2));
    ASSERT_TRUE(IsamLockRec(b, 2));
    auto ranges = isamLockTableRanges(dat);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].start, 60);
    EXPECT_EQ(ranges[0].length, 4);
    EXPECT_EQ(ranges[0].refCount, 1);
    EXPECT_TRUE(IsamRecIsLocked(b, 2));
    ASSERT_TRUE(IsamUnLockRec(b, 2));
    EXPECT_TRUE(isamLockTableRanges(dat).empty());
    EXPECT_FALSE(IsamAnyRecIsLocked(b));
    // A record not in the list is ignored.
    EXPECT_TRUE(IsamUnLockRec(b, 2));

    // More than one node of the list: the last entry takes the place of a removed one.
    for (int r = 1; r <= 9; ++r)
        ASSERT_TRUE(IsamLockRec(b, r));
    ASSERT_TRUE(IsamUnLockRec(b, 3));
    for (int r = 1; r <= 9; ++r)
        EXPECT_EQ(IsamRecIsLocked(b, r), r != 3) << r;
    EXPECT_EQ(b->net->recordLocks.refNr[2], 9);
    ASSERT_TRUE(IsamUnLockAllRecs(b));
    EXPECT_FALSE(IsamAnyRecIsLocked(b));
    EXPECT_EQ(b->net->recordLocks.next, nullptr);
    EXPECT_TRUE(isamLockTableRanges(dat).empty());
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, DamagedDialogFileIsRecovered)
{
    ASSERT_TRUE(createKeys("log", 10));
    // Written for another number of keys: 3 + 6 slots of one byte.
    writeAll(path("log.DIA"), bytes({0, 0xD0, 0x07, 1, 2, 3, 4, 5, 6}));
    firstStation(1);
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dia("log"),
              bytes({0, 0xD0, 0x07, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Slots that fit the width but are too few for six stations.
    writeAll(path("log.DIA"), bytes({0, 0xD0, 0x07, 1, 1, 2, 2, 3, 3}));
    b = openNet("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(dia("log").size(), 15);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // An all-read-only open does not recover.
    writeAll(path("log.DIA"), bytes({0, 0xD0, 0x07, 1, 2, 3}));
    b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, true, false, true, false));
    EXPECT_EQ(IsamErrorNr, ErrDialogFileNeedsRecovery);
    EXPECT_TRUE(isamOpenBlocks().empty());
}

TEST_F(NetTest, StationsInOneProcessSeeEachOthersChanges)
{
    ASSERT_TRUE(createSample("log"));
    firstStation(2);
    FileBlock *a = openNet("log");
    FileBlock *c = openNet("log");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(IsamGetInternalDialogID(a), 2);
    EXPECT_EQ(IsamGetInternalDialogID(c), 1);
    EXPECT_EQ(IsamUsedRecs(c), 0);
    ASSERT_TRUE(IsamLockFileBlock(a));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(a, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamAddRec(a, ref, record(30, 'b').constData()));
    // The other station cannot refresh while the table lock is held.
    slept = 0;
    EXPECT_EQ(IsamUsedRecs(c), 0);
    EXPECT_EQ(IsamErrorNr, ErrRefreshOrMoveFailed);
    EXPECT_EQ(IsamErrorClass(), 2);
    EXPECT_EQ(slept, 768 - 64);
    ASSERT_TRUE(IsamUnLockFileBlock(a));
    EXPECT_EQ(IsamUsedRecs(c), 2);
    EXPECT_TRUE(IsamSuccess);
    // The call lock ends with the call.
    EXPECT_TRUE(isamLockTableRanges(c->diaFile.handle).size() == 1); // the presence byte
    ASSERT_TRUE(IsamCloseFileBlock(a));
    ASSERT_TRUE(IsamCloseFileBlock(c));
}

TEST_F(NetTest, InitialisingNeedsNoOtherStation)
{
    ASSERT_TRUE(createKeys("log", 10));
    FileBlock *a = openNet("log");
    ASSERT_NE(a, nullptr);
    writeAll(path("log.DIA"), bytes({0, 1, 2})); // damaged while a station is present
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, true, false));
    EXPECT_EQ(IsamErrorNr, ErrOtherStationPresent);
    EXPECT_EQ(IsamErrorClass(), 2);
    EXPECT_EQ(isamOpenBlocks().size(), 1u);
    ASSERT_TRUE(IsamCloseFileBlock(a));
}

TEST_F(NetTest, SaveModeSharesTheDialogFileWithTheJournal)
{
    ASSERT_TRUE(createSample("log"));
    firstStation(2);
    FileBlock *b = nullptr;
    ASSERT_TRUE(IsamOpenFileBlock(b, table("log"), false, false, true, true, false));
    ASSERT_EQ(dia("log").size(), 3 + 6 * 1);
    // The exclusive lock starts an empty journal; the release writes all slots afresh.
    ASSERT_TRUE(IsamLockFileBlock(b));
    EXPECT_EQ(dia("log").size(), 1);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(dia("log"), bytes({0, 0xD0, 0x07, 0, 0xFF, 0, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(IsamUsedRecs(b), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

class SingleStationNetTest : public EngineTest
{
};

TEST_F(SingleStationNetTest, LockModeZeroKeepsOneSlot)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = nullptr;
    ASSERT_TRUE(IsamOpenFileBlock(b, table("log"), false, false, false, true, false));
    EXPECT_EQ(IsamGetInternalDialogID(b), 0);
    EXPECT_EQ(readAll(path("log.DIA")), bytes({0, 0xD0, 0x07, 0}));
    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(IsamUsedRecs(b), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1);
    // A shared table's dialog file of six slots is recovered to one.
    writeAll(path("log.DIA"), bytes({0, 0xD0, 0x07, 1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(IsamOpenFileBlock(b, table("log"), false, false, false, true, false));
    EXPECT_EQ(readAll(path("log.DIA")).size(), 4);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// ---- Several processes ---------------------------------------------------------------------

TEST_F(NetTest, SixthStationFindsNoNumber)
{
    ASSERT_TRUE(createSample("log"));
    std::vector<std::unique_ptr<Station>> stations;
    std::vector<int> numbers;
    for (int i = 0; i < 5; ++i) {
        stations.push_back(std::make_unique<Station>());
        Station &s = *stations.back();
        ASSERT_EQ(s("open " + path("log")), "ok") << i;
        const QString station = s("station");
        numbers.push_back(station.mid(3).toInt());
    }
    const std::vector<int> assigned = numbers;
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, true, false));
    EXPECT_EQ(IsamErrorNr, ErrNoFreeStation);
    EXPECT_EQ(IsamErrorClass(), 2);
    // An all-read-only station needs no number.
    b = openNet("log", true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamGetInternalDialogID(b), 0);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    // A station that closes gives its number back.
    ASSERT_EQ((*stations[2])("close"), "ok");
    b = openNet("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamGetInternalDialogID(b), assigned[2]);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, ChangesOfOneStationReachTheNextCallOfAnother)
{
    ASSERT_TRUE(createSample("log"));
    Station s1, s2;
    ASSERT_EQ(s1("open " + path("log")), "ok");
    ASSERT_EQ(s2("open " + path("log")), "ok");
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamUsedRecs(b), 0);

    ASSERT_EQ(s1("lock"), "ok");
    EXPECT_EQ(s1("addrec"), "ok 1");
    EXPECT_EQ(s1("addrec"), "ok 2");
    ASSERT_EQ(s1("unlock"), "ok");
    EXPECT_EQ(s2("used"), "ok 2");
    EXPECT_EQ(IsamUsedRecs(b), 2);

    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'x').constData()));
    EXPECT_EQ(ref, 3);
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(s1("used"), "ok 3");
    EXPECT_EQ(s2("used"), "ok 3");
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, KeyAddedByOneStationIsFoundByTheNextCallOfAnother)
{
    ASSERT_TRUE(createSample("log"));
    Station s1, s2;
    ASSERT_EQ(s1("open " + path("log")), "ok");
    ASSERT_EQ(s2("open " + path("log")), "ok");
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    EXPECT_FALSE(IsamFindKey(b, 1, ref, "CALL"));
    EXPECT_EQ(s2("findkey 1 CALL"), "fail 10200 0");

    // Without the table lock a key cannot be added.
    EXPECT_EQ(s1("addkey 1 CALL 5"), "fail 10398 0");
    ASSERT_EQ(s1("lock"), "ok");
    ASSERT_EQ(s1("addkey 1 CALL 5"), "ok");
    ASSERT_EQ(s1("addkey 2 DUP 5"), "ok");
    ASSERT_EQ(s1("unlock"), "ok");
    EXPECT_EQ(s2("findkey 1 CALL"), "ok 5");
    EXPECT_TRUE(IsamFindKey(b, 1, ref, "CALL"));
    EXPECT_EQ(ref, 5);
    EXPECT_EQ(IsamUsedKeys(b, 2), 1);

    // And the other way round, many keys so that pages split.
    ASSERT_TRUE(IsamLockFileBlock(b));
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(IsamAddKey(b, 1, 100 + i, "K" + QByteArray::number(1000 + i)));
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(s1("findkey 1 K1199"), "ok 299");
    EXPECT_EQ(s2("findkey 1 K1000"), "ok 100");
    EXPECT_EQ(s2("findkey 1 CALL"), "ok 5");
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, InUseMarkFoundUnderTheTableLockAsksForARebuild)
{
    ASSERT_TRUE(createKeys("log", 1));
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    // Its own change marks the table in use; the write-back clears the mark again.
    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 1);
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    ASSERT_TRUE(IsamLockFileBlock(b));
    ASSERT_TRUE(IsamUnLockFileBlock(b));

    // A mark nobody holds the lock for: a station died inside its change.
    patch(path("log.DAT"), 20, bytes({1}));
    EXPECT_FALSE(IsamLockFileBlock(b));
    EXPECT_EQ(IsamErrorNr, ErrIndexUnusable);
    EXPECT_FALSE(IsamFileBlockIsLocked(b));
    // Only the presence byte stays locked, and the mark stays for the repair.
    EXPECT_EQ(isamLockTableRanges(b->diaFile.handle).size(), 1u);
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(NetTest, ReadLockOfAnotherStationHoldsOffTheTableLock)
{
    ASSERT_TRUE(createSample("log"));
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("readlock"), "ok");
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    slept = 0;
    EXPECT_FALSE(IsamLockFileBlock(b));
    EXPECT_EQ(IsamErrorNr, ErrTableLockTimeout);
    EXPECT_EQ(IsamErrorClass(), 2);
    EXPECT_EQ(IsamDosFunction, 0x5C00);
    EXPECT_EQ(IsamDosError, 33);
    // 48 attempts over 3072 ms in steps of 64 ms.
    EXPECT_EQ(slept, 3072 - 64);
    EXPECT_FALSE(IsamFileBlockIsLocked(b));
    // Readers share the table.
    EXPECT_TRUE(IsamReadLockFileBlock(b));
    EXPECT_TRUE(IsamUnLockFileBlock(b));

    ASSERT_EQ(other("unlock"), "ok");
    EXPECT_TRUE(IsamLockFileBlock(b));
    // Now the other station waits for this one.
    ASSERT_EQ(other("fastclock"), "ok");
    EXPECT_EQ(other("readlock"), "fail 10332 33");
    EXPECT_EQ(other("lock"), "fail 10330 33");
    EXPECT_EQ(other("slept"), "ok " + QString::number(704 + 3008));
    ASSERT_TRUE(IsamUnLockFileBlock(b));
    EXPECT_EQ(other("lock"), "ok");
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// The three lock-violation cases of lock mode 2: a record read around another station's
// record lock, a call on a block another station holds locked, a record read retried until
// the other station lets go.
TEST_F(NetTest, LockViolationsAcrossProcesses)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = openNet("log");
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(IsamLockFileBlock(b));
    int32_t ref = 0;
    for (char c : {'a', 'b', 'c'})
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, c).constData()));
    ASSERT_TRUE(IsamUnLockFileBlock(b));

    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");

    // 1: the read under a lock delivers the rest of the record and reports 10205.
    QByteArray buf(30, '\0');
    ASSERT_TRUE(IsamReadLockFileBlock(b));
    EXPECT_FALSE(IsamGetRecUnderLock(b, 2, buf.data()));
    EXPECT_EQ(IsamErrorNr, ErrRecordLockedElsewhere);
    EXPECT_EQ(IsamErrorClass(), 1);
    EXPECT_EQ(buf.mid(4), QByteArray(26, 'b'));
    ASSERT_TRUE(IsamUnLockFileBlock(b));

    // 2: a plain read of the locked record fails with the net block's I/O status, class 2,
    // and so does this station's record lock; the other records stay readable.
    EXPECT_FALSE(IsamGetRec(b, 2, buf.data()));
    EXPECT_EQ(IsamErrorNr, ErrNetIoError);
    EXPECT_EQ(IsamErrorClass(), 2);
    EXPECT_EQ(IsamDosError, 33);
    EXPECT_TRUE(IsamGetRec(b, 3, buf.data()));
    slept = 0;
    EXPECT_FALSE(IsamLockRec(b, 2));
    EXPECT_EQ(IsamErrorNr, ErrRecordLockTimeout);
    EXPECT_EQ(slept, 768 - 64);
    EXPECT_FALSE(IsamRecIsLocked(b, 2));

    // 3: the same read succeeds once the other station lets go.
    ASSERT_EQ(other("unlockrec 2"), "ok");
    EXPECT_TRUE(IsamGetRec(b, 2, buf.data()));
    EXPECT_EQ(buf.mid(4), QByteArray(26, 'b'));

    // A call on a table another station holds locked: the refresh of the call fails.
    ASSERT_EQ(other("lock"), "ok");
    slept = 0;
    IsamUsedRecs(b);
    EXPECT_EQ(IsamErrorNr, ErrRefreshOrMoveFailed);
    EXPECT_EQ(slept, 768 - 64);
    ASSERT_EQ(other("unlock"), "ok");
    EXPECT_EQ(IsamUsedRecs(b), 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamnet_test
