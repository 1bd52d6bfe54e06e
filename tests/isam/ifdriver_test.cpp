// The table driver: call frame, reads and saved positions, adds, changes and deletes.
#include "drivertest.h"

#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include "base/IFDKey.h"
#include "base/Programm.h"

#include "station.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <map>
#include <optional>
#include <set>

namespace ifdriver_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Fixed records of 40 bytes: 0..3 zero, 4..11 key 1, 12..19 key 2, 20..23 automatic number,
// 24 prefix of key 3, 25..39 data. Key 3 is the prefix byte and the 5-byte key of the number.
constexpr uint16_t RecLen = 40;

// The slices have fixed lengths and match the definitions in the fixture: 8 bytes for keys 1 and
// 2, and 1 + 5 = 6 for key 3. With a number of 0 and the same prefix, key 3 is equal for many
// records, so it has to allow duplicates.
QByteArray tableKey(const void *record, uint16_t keyNr)
{
    const auto *r = static_cast<const char *>(record);
    switch (keyNr) {
    case 1:
        return QByteArray(r + 4, 8);
    case 2:
        return QByteArray(r + 12, 8);
    default: {
        int32_t n = 0;
        std::memcpy(&n, r + 20, 4);
        return QByteArray(r + 24, 1) + IFDLongToKey(n);
    }
    }
}

// A driver in a variable of its own; destroyed with the holder.
struct Table
{
    // The address of this pointer, given out by ptr(), is how other drivers and saved positions
    // name the table. A copy would have another address and would delete the same driver a second
    // time, so copying is ruled out.
    IFDriverLow *d = new IFDriver;
    Table() = default;
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;
    ~Table()
    {
        // Asked first, since a test may have destroyed the driver itself or never initialised it.
        // An error from Destroy is swallowed because an exception leaving a destructor would end
        // the program.
        if (d->IFDValid()) {
            try {
                drv().Destroy();
            } catch (const EDBError &) {
            }
        }
        delete d;
    }
    IFDriver &drv() { return *static_cast<IFDriver *>(d); }
    IFDriver *operator->() { return &drv(); }
    IFDriverPtr ptr() { return &d; }
};

class IFDriverTest : public DriverTest
{
protected:
    void TearDown() override
    {
        // The tables go first, while the base class still has everything they use. The two global
        // flags are then reset so that a test which failed halfway doesn't hand its state to the
        // next one.
        tables.clear();
        IFDCallActive = false;
        IFDAutoLink = true;
        DriverTest::TearDown();
    }

    // Sets up a table with one or three keys. Nothing touches the disk until the first call that
    // needs the files.
    Table &open(const QByteArray &name, const QString &file, bool dupKeys = false, bool net = false,
               uint16_t keys = 3)
    {
        tables.push_back(std::make_unique<Table>());
        Table &t = *tables.back();
        EXPECT_TRUE(t->Init(t.ptr(), name, QFile::encodeName(path(file)), false, net, false, true,
                            RecLen, keys, nullptr, RecLen, tableKey, 32))
            << stack.GetFirstError();
        // Definitions belong to the driver and not to the file, so each new driver for an existing
        // file has to repeat them before its first access.
        t->IFDDefineKey(1, 8, dupKeys);
        if (keys == 3) {
            t->IFDDefineKey(2, 8, dupKeys);
            t->IFDDefineKey(3, 6, true);
        }
        // Agrees to whatever is asked. The first call on a new table therefore creates the missing
        // files, and tests that need a refusal set a callback of their own.
        t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return true; });
        return t;
    }

    // Builds a complete image in the work buffer and stores nothing. The data letter fills bytes
    // 25 to 39, so a test can look at byte 30 to tell which version of a record it has read.
    static void fill(Table &t, const char *k1, const char *k2, char data = '.', int32_t number = 0,
                     char prefix = 'P')
    {
        uint8_t *w = t->WorkBuffer;
        std::memset(w, 0, RecLen);
        std::memcpy(w + 4, QByteArray(k1).leftJustified(8, ' ').constData(), 8);
        std::memcpy(w + 12, QByteArray(k2).leftJustified(8, ' ').constData(), 8);
        std::memcpy(w + 20, &number, 4);
        w[24] = uint8_t(prefix);
        std::memset(w + 25, data, RecLen - 25);
    }

    // Pads with blanks just as fill() does. A shorter key would not equal the stored one.
    static QByteArray key(const char *k)
    {
        return QByteArray(k).leftJustified(8, ' ');
    }

    static QByteArray work(Table &t) { return QByteArray(reinterpret_cast<char *>(t->WorkBuffer), RecLen); }

    static int32_t autoNumber(Table &t)
    {
        int32_t n = 0;
        std::memcpy(&n, t->WorkBuffer + 20, 4);
        return n;
    }

    // Entries count from 1, and the first is the cause of the failure. Later entries can come from
    // what follows on it.
    ErrorEntry firstError()
    {
        ErrorEntry e;
        stack.GetErrorEntry(1, e);
        return e;
    }

    // Held by pointer, because the references given out by open() must survive the growth of the
    // vector.
    std::vector<std::unique_ptr<Table>> tables;
};

// ---- Adding, changing, deleting ------------------------------------------------------------

TEST_F(IFDriverTest, AddWithDuplicateSecondKeyLeavesNothingBehind)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_EQ(t->IFDGetWorkRefNr(), 1);

    // Key 1 would take B, but X is already in key 2. The counts of 1 below show that the record,
    // its key 1 and its key 3 are all gone again.
    fill(t, "B", "X");
    t->IFDAddRec();
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrDuplicateKey);
    EXPECT_EQ(firstError().UsedKeyNr, 2);
    EXPECT_EQ(t->IFDGetWorkRefNr(), -1);
    EXPECT_EQ(t->IFDUsedRecs(), 1);
    EXPECT_FALSE(t->IFDKeyExists(1, 0, key("B")));
    EXPECT_EQ(t->IFDUsedKeys(1), 1);
    EXPECT_EQ(t->IFDUsedKeys(2), 1);
    EXPECT_EQ(t->IFDUsedKeys(3), 1);

    // The next add takes the freed slot and works.
    fill(t, "B", "Y");
    t->IFDAddRec();
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->IFDUsedRecs(), 2);
}

TEST_F(IFDriverTest, AddRefusesAWorkImageThatIsNotLive)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->WorkBuffer[0] = 1;
    // A misused image is thrown as an exception, whereas the duplicate key in the test before only
    // set class 1. Callers have to be ready for both ways of reporting.
    EXPECT_THROW(t->IFDAddRec(), EDBError);
    EXPECT_EQ(firstError().Error, ErrAddImageNotLive);
    EXPECT_EQ(t->IFDUsedRecs(), 0);
}

TEST_F(IFDriverTest, ChangeWithDuplicateKeyPutsTheChangedKeysBack)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    fill(t, "B", "Y");
    t->IFDAddRec();

    t->IFDFindRec(1, key("A"));
    ASSERT_EQ(IFDErrorClass, 0);
    fill(t, "C", "Y", 'c'); // key 1 changes first, then key 2 meets B's entry
    // Key 1 has already gone from A to C when key 2 finds Y taken. The change has to put A back
    // and remove C, and the record in the file must still have its old data byte.
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrDuplicateKey);
    EXPECT_TRUE(t->IFDKeyExists(1, 1, key("A")));
    EXPECT_FALSE(t->IFDKeyExists(1, 0, key("C")));
    EXPECT_EQ(t->IFDUsedKeys(1), 2);
    t->IFDFindRec(1, key("A"));
    EXPECT_EQ(t->WorkBuffer[30], '.');

    // A change that only touches data writes the record and keeps the keys.
    fill(t, "A", "X", 'd');
    t->IFDChangeRec();
    ASSERT_EQ(IFDErrorClass, 0);
    t->IFDFindRec(2, key("X"));
    EXPECT_EQ(t->WorkBuffer[30], 'd');
    EXPECT_EQ(t->IFDGetWorkRefNr(), 1);
}

TEST_F(IFDriverTest, FailedRecordWriteDuringChangeRestoresTheOldKeys)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    t->IFDFindRec(1, key("A"));
    fill(t, "C", "Z", 'c');
    // The fault strikes after the keys have been changed, so the undo is tested for an error of
    // the file and not for one of the key values.
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_THROW(t->IFDChangeRec(), EDBError);
    isamClearFaults();
    // The flag must come down even though the call ended in an exception. Otherwise the next call
    // would be refused as a call within a call.
    EXPECT_FALSE(IFDCallActive);
    // The record write failed, after both keys had changed.
    ASSERT_EQ(stack.NrOfErrorsPending(), 1);
    // Key number 0 with record 1 says that the record itself failed and not one of its keys. A
    // single pending error shows that putting the keys back raised none of its own.
    EXPECT_EQ(firstError().UsedKeyNr, 0);
    EXPECT_EQ(firstError().UsedRefNr, 1);

    EXPECT_TRUE(t->IFDKeyExists(1, 1, key("A")));
    EXPECT_TRUE(t->IFDKeyExists(2, 1, key("X")));
    EXPECT_FALSE(t->IFDKeyExists(1, 0, key("C")));
    EXPECT_FALSE(t->IFDKeyExists(2, 0, key("Z")));
    t->IFDFindRec(1, key("A"));
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[30], '.');
}

TEST_F(IFDriverTest, ChangeOfAnUnchangedImageWritesNothing)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    // The fault serves as a detector: any write during the change would fail, so class 0 proves
    // that none took place. After the add the work image equals the stored record.
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    t->IFDChangeRec();
    isamClearFaults();
    EXPECT_EQ(IFDErrorClass, 0);
}

TEST_F(IFDriverTest, AutomaticNumbersContinueAfterTheLargestAndRespectTheInitialValue)
{
    Table &t = open("ADR", "adr");
    // The pointer leads into the work buffer at 20, the bytes from which tableKey builds key 3. A
    // number assigned there is at once part of the record and of its key.
    t->KeyDescr[2].AutoKey = reinterpret_cast<int32_t *>(t->WorkBuffer + 20);
    t->KeyDescr[2].Initial = 1;
    t->KeyDescr[2].Increment = 1;
    // The number goes in as 0 and is replaced during the add, so it can be read from the work
    // buffer afterwards.
    const auto add = [&](const char *k1, char prefix) {
        fill(t, k1, k1, '.', 0, prefix);
        t->IFDAddRec();
        EXPECT_EQ(IFDErrorClass, 0) << k1 << " " << stack.GetFirstError();
        return autoNumber(t);
    };
    EXPECT_EQ(add("A", 'P'), 1);
    EXPECT_EQ(add("B", 'P'), 2);
    EXPECT_EQ(add("C", 'Q'), 1); // each prefix counts on its own
    t->IFDSetAutoValues(3, 100, 5);
    ASSERT_EQ(IFDErrorClass, 0);
    // The largest number under P is 2. With step 5 the next would be 7, which is below the initial
    // value, so 100 is taken. The add after it starts from 100 and gives 105.
    EXPECT_EQ(add("D", 'P'), 100);
    EXPECT_EQ(add("E", 'P'), 105);
    // The saved record carries the number in its key.
    t->IFDFindRec(3, QByteArray("P") + IFDLongToKey(105));
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[4], 'E');

    EXPECT_THROW(t->IFDSetAutoValues(3, 0, 1), EDBError);
    EXPECT_EQ(firstError().Error, ErrInitValueNotPositive);
    EXPECT_THROW(t->IFDSetAutoValues(2, 1, 1), EDBError);
    EXPECT_EQ(firstError().Error, ErrNotAutoKey);
}

TEST_F(IFDriverTest, CreateAutoKeyCases)
{
    Table &t = open("ADR", "adr");
    const QByteArray prefix = "M";
    // These calls enter keys without any records behind them. The search for the next number looks
    // only at the index.
    t->IFDAddKey(3, 1, prefix + IFDLongToKey(5));
    t->IFDAddKey(3, 2, prefix + IFDLongToKey(9));
    t->IFDAddKey(3, 3, QByteArray("N") + IFDLongToKey(7));
    ASSERT_EQ(IFDErrorClass, 0);
    int32_t n = 0;
    const struct
    {
        QByteArray prefix;
        int32_t init;
        int32_t next;
    } cases[] = {{"M", 1, 10}, {"N", 100, 100}, {"N", 1, 8}, {"O", 1, 1}, {"O", 40, 40}};
    // M has 9 as its largest number, so 10 follows. N has 7, so the next is 8, unless the initial
    // value 100 is higher. O has no entries and starts at the initial value itself, be it 1 or 40.
    for (const auto &c : cases) {
        t->IFDCreateAutoKey(3, c.prefix, &n, c.init, 1);
        EXPECT_EQ(IFDErrorClass, 0) << c.prefix.constData();
        EXPECT_EQ(n, c.next) << c.prefix.constData() << c.init;
    }
    t->IFDAddKey(3, 4, QByteArray("R") + IFDLongToKey(INT_MAX));
    n = 0;
    // Nothing comes after the largest 32-bit number, so the call fails instead of wrapping round
    // to a negative one, and the caller's variable keeps its 0.
    EXPECT_THROW(t->IFDCreateAutoKey(3, "R", &n, 1, 1), EDBError);
    EXPECT_EQ(firstError().Error, ErrAutoNumberFailed);
    EXPECT_EQ(n, 0);
    // The index under R is still full, yet the error is a different one: the step is checked
    // before the index is searched.
    EXPECT_THROW(t->IFDCreateAutoKey(3, "R", &n, 1, 0), EDBError);
    EXPECT_EQ(firstError().Error, ErrIncValueNotPositive);
}

TEST_F(IFDriverTest, DeleteWithPositions)
{
    Table &t = open("ADR", "adr");
    for (const char *k : {"A", "B", "C"}) {
        fill(t, k, k);
        t->IFDAddRec();
    }
    t->IFDFindRec(1, key("B"));
    // The next record is meant in the order of key 1, by which B was just read, and so it is C.
    t->IFDDeleteRec(IPNextRec);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[4], 'C');
    EXPECT_EQ(t->IFDUsedRecs(), 2);
    EXPECT_FALSE(t->IFDKeyExists(2, 0, key("B")));

    // The last one in key order: end of index, no current record.
    t->IFDDeleteRec(IPNextRec);
    // Class 1 concerns only the step to a next record. C itself was deleted, as the single entry
    // left in key 1 shows.
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrEndOfIndex);
    EXPECT_EQ(t->IFDGetWorkRefNr(), -1);
    EXPECT_EQ(t->IFDUsedKeys(1), 1);

    t->IFDFirstRec(1);
    t->IFDDeleteRec(IPNone);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->IFDGetWorkRefNr(), -1);
    EXPECT_EQ(t->IFDUsedRecs(), 0);

    // A changed work image is not deleted.
    fill(t, "D", "D");
    t->IFDAddRec();
    t->WorkBuffer[30] = 'x';
    // The delete compares the work image with the record as it was read or added. A caller that
    // has changed the buffer must restore it first, or the call is refused and the record stays.
    EXPECT_THROW(t->IFDDeleteRec(IPNone), EDBError);
    EXPECT_EQ(firstError().Error, ErrDeleteImageChanged);
    EXPECT_EQ(t->IFDUsedRecs(), 1);
}

TEST_F(IFDriverTest, DeleteFailingOnOneKeyPutsTheRemovedKeysBack)
{
    Table &t = open("ADR", "adr");
    // Enough keys that the index pages of key 2 leave the page pool.
    for (int i = 0; i < 2000; ++i) {
        // Leading zeros make the byte order of the keys equal to the order of the numbers. Key 2
        // counts down from 5000, so record i = 1000 has 00001000 in key 1 and 00004000 in key 2.
        const QByteArray k1 = QByteArray::number(i).rightJustified(8, '0');
        const QByteArray k2 = QByteArray::number(5000 - i).rightJustified(8, '0');
        fill(t, k1.constData(), k2.constData());
        t->IFDAddRec();
        ASSERT_EQ(IFDErrorClass, 0);
    }
    // Closing drops what is held in memory. The find that follows loads the path through key 1 and
    // the record, so the next read from the file is for key 2, and that is where the fault is
    // meant to strike.
    t->IFDCloseFile();
    t->IFDFindRec(1, QByteArray("00001000"));
    ASSERT_EQ(IFDErrorClass, 0);
    const int32_t ref = t->IFDGetWorkRefNr();
    isamFailAt(IsamIoKind::Read, 1, WinDiskFull);
    EXPECT_THROW(t->IFDDeleteRec(IPNone), EDBError);
    isamClearFaults();
    EXPECT_EQ(firstError().UsedKeyNr, 2);

    // Key 1 had already been removed when key 2 failed. It must be back under the same record
    // number, or the record could no longer be found by that key.
    EXPECT_TRUE(t->IFDKeyExists(1, ref, QByteArray("00001000")));
    EXPECT_TRUE(t->IFDKeyExists(2, ref, QByteArray("00004000")));
    EXPECT_EQ(t->IFDUsedKeys(1), 2000);
    t->IFDGetRecByRefNr(ref);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(t->WorkBuffer) + 4, 8), "00001000");
}

// ---- Reading and positions ----------------------------------------------------------------

TEST_F(IFDriverTest, StepsByKeyAndAcrossKeys)
{
    Table &t = open("ADR", "adr");
    // Key 2 runs the other way round.
    const char *k1[] = {"A", "B", "C", "D"};
    // Since the order is reversed, a step on key 2 moves against key 1. A step that wrongly stayed
    // on key 1 would land on a different record.
    const char *k2[] = {"80", "60", "40", "20"};
    for (int i = 0; i < 4; ++i) {
        fill(t, k1[i], k2[i]);
        t->IFDAddRec();
    }
    EXPECT_EQ(t->IFDGetWorkRefNr(), 4);
    t->IFDFirstRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'A');
    t->IFDNextRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'B');
    // Key 2 from B (60): the next is A (80), the one before is C (40).
    t->IFDNextRec(2);
    EXPECT_EQ(t->WorkBuffer[4], 'A');
    t->IFDFindRec(1, key("B"));
    t->IFDPrevRec(2);
    EXPECT_EQ(t->WorkBuffer[4], 'C');

    t->IFDLastRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'D');
    // Kept to show that a step beyond the end is without effect: the image and the record number
    // stay, and the caller can go on from D.
    const QByteArray before = work(t);
    t->IFDNextRec(1);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrEndOfIndex);
    EXPECT_EQ(work(t), before);
    EXPECT_EQ(t->IFDGetWorkRefNr(), 4);

    // Both ends belong to the range: B, C and D give 3, and B to B gives 1. The last argument is a
    // limit, so 0 yields 0. A range whose start lies above its end gives -1 and not 0.
    EXPECT_EQ(t->IFDCountKeys(1, key("B"), key("D"), 100), 3);
    EXPECT_EQ(t->IFDCountKeys(1, key("B"), key("B"), 100), 1);
    EXPECT_EQ(t->IFDCountKeys(1, key("B"), key("D"), 0), 0);
    EXPECT_EQ(t->IFDCountKeys(1, key("D"), key("B"), 100), -1);

    // After a read by number the step goes on from that record.
    t->IFDFirstRec(1);
    // Record 3 is C. If the step went on from the index place left by the first read, it would
    // reach B and not D.
    t->IFDGetRecByRefNr(3);
    t->IFDNextRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'D');
    t->IFDFirstRec(1);
    t->IFDGetLastSequRec();
    t->IFDPrevRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'C');

    // After an add the next step goes on from the new record.
    t->IFDFirstRec(1);
    // BB sorts between B and C. The add makes it the current record, so the next step gives C,
    // although the last keyed read stood on A.
    fill(t, "BB", "50");
    t->IFDAddRec();
    t->IFDNextRec(1);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[4], 'C');
    // Two steps back lead from C over BB to B. Byte 5 has to be looked at because both keys begin
    // with the same letter, and only B has a blank there.
    t->IFDPrevRec(1);
    t->IFDPrevRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'B');
    EXPECT_EQ(t->WorkBuffer[5], ' ');

    // A closed and reopened table finds its place from the save image.
    t->IFDFindRec(1, key("BB"));
    t->IFDCloseFile();
    EXPECT_EQ(t->FileBlockPtr, nullptr);
    t->IFDNextRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'C');
}

TEST_F(IFDriverTest, WalkGoesOnAfterTheRingClosedTheTable)
{
    // A ring of 7 handles keeps two tables of two handles each open.
    QByteArray left;
    // The start made by the fixture is ended first, because the size of the ring is given at
    // initialisation.
    IFDExitIsam(left);
    IFDInitIsam(2, 16, 7);
    ASSERT_TRUE(IFDIsamInitialized()) << stack.GetFirstError();
    Table &walked = open("WALK", "walk");
    for (const char *k : {"A", "B", "C", "D", "E"}) {
        fill(walked, k, k);
        walked->IFDAddRec();
    }
    std::vector<Table *> others;
    for (const char *n : {"O1", "O2", "O3"}) {
        Table &o = open(n, QString::fromLatin1(n));
        fill(o, n, n);
        o->IFDAddRec();
        others.push_back(&o);
    }
    QByteArray seen;
    walked->IFDFirstRec(2);
    while (IFDErrorClass == 0) {
        seen += char(walked->WorkBuffer[4]);
        // Reading from the other three tables after each step makes WALK the least recently used
        // one, and the ring closes it. Each IFDNextRec therefore has to open the table again and
        // find its place by the key of the last record.
        for (Table *o : others)
            (*o)->IFDFirstRec(1);
        EXPECT_EQ(walked->FileBlockPtr, nullptr);
        walked->IFDNextRec(2);
    }
    EXPECT_EQ(firstError().Error, ErrEndOfIndex);
    // Each letter once and in order: no reopening started the walk anew, skipped a record or
    // returned one twice.
    EXPECT_EQ(seen, "ABCDE");
}

TEST_F(IFDriverTest, StepOnAnotherKeyAfterTheEntryVanished)
{
    Table &t = open("ADR", "adr");
    const char *k1[] = {"A", "B", "C", "D"};
    const char *k2[] = {"20", "40", "60", "80"};
    for (int i = 0; i < 4; ++i) {
        fill(t, k1[i], k2[i]);
        t->IFDAddRec();
    }
    for (bool forward : {false, true}) {
        t->IFDFindRec(1, key("C"));
        ASSERT_EQ(IFDErrorClass, 0);
        // Removes only the entry in key 2. Record 3 still exists and can still be found as C by
        // key 1, so its key 2 value leads to a gap in the index.
        t->IFDDeleteKey(2, 3, key("60"));
        ASSERT_EQ(IFDErrorClass, 0);
        // Read again by key 1, so that the step on key 2 has to start from the value in the record
        // and not from a place already held in that index.
        t->IFDFindRec(1, key("C"));
        if (forward)
            t->IFDNextRec(2);
        else
            t->IFDPrevRec(2);
        EXPECT_EQ(IFDErrorClass, 0);
        // The neighbours of the vanished 60: 40 below, 80 above.
        EXPECT_EQ(t->WorkBuffer[4], forward ? 'D' : 'B') << forward;
        // Put back so that the second direction begins with the same index as the first.
        t->IFDAddKey(2, 3, key("60"));
    }
}

TEST_F(IFDriverTest, SlotOrderReads)
{
    Table &t = open("ADR", "adr");
    t->IFDGetFirstSequRec();
    EXPECT_EQ(firstError().Error, ErrNoSequentialRecord);
    for (const char *k : {"A", "B", "C", "D"}) {
        fill(t, k, k);
        t->IFDAddRec();
    }
    // Deleting A and B frees slots 1 and 2. The reads below must pass over them and find 3 as the
    // first live slot.
    t->IFDFindRec(1, key("A"));
    t->IFDDeleteRec(IPNone);
    t->IFDFindRec(1, key("B"));
    t->IFDDeleteRec(IPNone);

    t->IFDGetFirstSequRec();
    EXPECT_EQ(t->IFDGetWorkRefNr(), 3);
    t->IFDGetNextSequRec();
    EXPECT_EQ(t->IFDGetWorkRefNr(), 4);
    t->IFDGetNextSequRec();
    EXPECT_EQ(firstError().Error, ErrNoSequentialRecord);
    t->IFDGetLastSequRec();
    EXPECT_EQ(t->IFDGetWorkRefNr(), 4);
    t->IFDGetPrevSequRec();
    EXPECT_EQ(t->IFDGetWorkRefNr(), 3);
    t->IFDGetPrevSequRec();
    EXPECT_EQ(firstError().Error, ErrNoSequentialRecord);

    // Forward from the last slot, or from beyond the end, includes the last slot.
    const struct
    {
        int32_t ref;
        int32_t nfsd;
        int32_t found;
    } cases[] = {{4, 1, 4}, {99, 1, 4}, {1, 1, 3}, {2, -1, 0}, {2, 0, 0}, {3, 0, 3}, {99, -1, 4}};
    // The second value is the direction: 1 forward, -1 backward, 0 this slot alone. Forward from 1
    // passes the free slot 2 and finds 3. Backward from 2 finds only free slots, and so does 2 on
    // its own. A start at 99, past the end, comes to slot 4 in both directions.
    for (const auto &c : cases) {
        t->IFDGetSequRec(c.ref, c.nfsd);
        if (c.found) {
            EXPECT_EQ(IFDErrorClass, 0) << c.ref << " " << c.nfsd;
            EXPECT_EQ(t->IFDGetWorkRefNr(), c.found) << c.ref << " " << c.nfsd;
        } else {
            EXPECT_EQ(firstError().Error, ErrNoSequentialRecord) << c.ref << " " << c.nfsd;
        }
    }
}

TEST_F(IFDriverTest, SavedPositions)
{
    Table &t = open("ADR", "adr");
    for (const char *k : {"A", "B", "C"}) {
        fill(t, k, k);
        t->IFDAddRec();
    }
    DStat ds;
    t->IFDFindRec(1, key("B"));
    // The position holds the key number, the key value and the record number. The value is what
    // makes it possible to find a neighbour once the record is gone.
    t->IFDSaveDriverStatus(1, ds);
    EXPECT_EQ(ds.SaveSKeyNr, 1);
    EXPECT_EQ(ds.SaveSRefNr, 2);
    EXPECT_EQ(ds.SaveSKey, key("B"));
    EXPECT_EQ(ds.SaveSDriverPtr, t.ptr());
    EXPECT_THROW(t->IFDSaveDriverStatus(4, ds), EDBError);
    EXPECT_EQ(firstError().Error, ErrKeyNrTooHigh);

    t->IFDFirstRec(1);
    t->IFDRestoreDriverStatus(ds, ISNoAlternativ);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[4], 'B');

    t->IFDDeleteRec(IPNone);
    // Restoring writes a substitute position back into the structure, as the record number 3 below
    // shows. Each attempt therefore works on a fresh copy of the original.
    DStat gone = ds;
    t->IFDRestoreDriverStatus(gone, ISNoAlternativ);
    EXPECT_EQ(firstError().Error, ErrPositionLost);
    gone = ds;
    // B is gone and lay between A and C. Forward gives C, backward gives A, and without an
    // alternative the position is lost.
    t->IFDRestoreDriverStatus(gone, ISPreferForward);
    EXPECT_EQ(t->WorkBuffer[4], 'C');
    EXPECT_EQ(gone.SaveSRefNr, 3);
    gone = ds;
    t->IFDRestoreDriverStatus(gone, ISOnlyBackward);
    EXPECT_EQ(t->WorkBuffer[4], 'A');

    // The last of the table, forward only, goes back with the preferring option.
    t->IFDFindRec(1, key("C"));
    DStat last;
    t->IFDSaveDriverStatus(1, last);
    t->IFDDeleteRec(IPNone);
    // After this delete only A is left. Preferring forward finds nothing behind C and turns back
    // to A, while the forward-only option gives up.
    DStat l2 = last;
    t->IFDRestoreDriverStatus(l2, ISPreferForward);
    EXPECT_EQ(t->WorkBuffer[4], 'A');
    l2 = last;
    t->IFDRestoreDriverStatus(l2, ISOnlyForward);
    EXPECT_EQ(firstError().Error, ErrPositionLost);

    // A position without a record number stands for no current record. Only the driver pointer is
    // filled in, and restoring it clears the current record without an error.
    DStat none;
    none.SaveSDriverPtr = t.ptr();
    t->IFDRestoreDriverStatus(none, ISNoAlternativ);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->IFDGetWorkRefNr(), -1);

    // Slot order positions.
    t->IFDGetFirstSequRec();
    DStat slot;
    // Key number 0 saves a place in slot order. There is no key value to keep, and the record
    // number alone is enough to return.
    t->IFDSaveDriverStatus(0, slot);
    EXPECT_TRUE(slot.SaveSKey.isEmpty());
    t->IFDGetLastSequRec();
    t->IFDRestoreDriverStatus(slot, ISNoAlternativ);
    EXPECT_EQ(t->IFDGetWorkRefNr(), slot.SaveSRefNr);
}

// ---- Call frame ----------------------------------------------------------------------------

TEST_F(IFDriverTest, CallFromInsideTheCallbackIsRefusedWithoutEffect)
{
    Table &other = open("OTHER", "other");
    Table &t = open("ADR", "adr");
    int32_t innerClass = -1;
    int32_t innerError = 0;
    // The result of the inner call is copied at once, because the error class and the stack are
    // shared by all drivers and belong to the outer call again when it ends.
    t->IFDSetLockRetries(32, [&](const QByteArray &, IFDUserMsgType q) {
        if (q == IUFileNotExist) {
            other->IFDFirstRec(1);
            innerClass = IFDErrorClass;
            innerError = stack.GetFirstError();
        }
        return true;
    });
    // The missing table asks whether to create it.
    fill(t, "A", "X");
    t->IFDAddRec();
    EXPECT_EQ(innerClass, 1);
    EXPECT_EQ(innerError, ErrCallRunning);
    // The refused call did not open its table. The outer add goes on as if nothing had happened:
    // class 0, no pending error and one record stored.
    EXPECT_EQ(other->FileBlockPtr, nullptr);
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_EQ(stack.NrOfErrorsPending(), 0);
    EXPECT_EQ(t->IFDUsedRecs(), 1);
    EXPECT_FALSE(IFDCallActive);
}

TEST_F(IFDriverTest, QueriesFromInsideTheCallbackAnswerTheirRefusalValue)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    // Most start values differ from the refusal values, for example 0 against -1 or true against
    // false, so a query that never ran could not pass as a refused one.
    struct Answers
    {
        int32_t usedRecs = 0, usedKeys = 0, fileLen = 0;
        bool exists = true;
        QByteArray name = "?";
        uint8_t *buffer = nullptr;
        uint16_t workLen = 1;
    };
    // The same queries run once outside a call and once inside the callback. The first run shows
    // that they have real answers, so the later values can come only from the refusal.
    auto ask = [&] {
        Answers a;
        a.usedRecs = t->IFDUsedRecs();
        a.usedKeys = t->IFDUsedKeys(1);
        a.fileLen = t->IFDFileLen();
        a.exists = t->IFDKeyExists(1, 1, key("A"));
        a.name = t->IFDGetDriverName();
        a.buffer = t->IFDGetWorkBufferAddress();
        a.workLen = t->IFDGetWorkLen();
        return a;
    };
    const Answers outside = ask();
    EXPECT_EQ(outside.usedRecs, 1);
    EXPECT_EQ(outside.usedKeys, 1);
    EXPECT_GT(outside.fileLen, 0);
    EXPECT_TRUE(outside.exists);
    EXPECT_EQ(outside.name, "ADR");
    EXPECT_EQ(outside.buffer, t->WorkBuffer);

    // The missing table asks whether to create it; queries from there are refused.
    Table &other = open("OTHER", "other");
    std::optional<Answers> inside;
    other->IFDSetLockRetries(32, [&](const QByteArray &, IFDUserMsgType q) {
        // Asks only at the first question of this kind. The ASSERT after the add then makes sure
        // that the callback ran at all.
        if (q == IUFileNotExist && !inside)
            inside = ask();
        return true;
    });
    fill(other, "B", "Y");
    other->IFDAddRec();
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->usedRecs, -1);
    EXPECT_EQ(inside->usedKeys, -1);
    EXPECT_EQ(inside->fileLen, -1);
    EXPECT_FALSE(inside->exists);
    EXPECT_EQ(inside->name, "");
    EXPECT_EQ(inside->buffer, nullptr);
    EXPECT_EQ(inside->workLen, 0);
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    // The same query works again as soon as the outer call has ended.
    EXPECT_EQ(t->IFDUsedRecs(), 1);
}

TEST_F(IFDriverTest, NextCallAfterAnErrorWorks)
{
    Table &t = open("ADR", "adr");
    fill(t, "A", "X");
    t->IFDAddRec();
    // Closing makes the next read go to the file. From a table still in memory the read might
    // succeed without meeting the fault.
    t->IFDCloseFile();
    isamFailAt(IsamIoKind::Read, 1, WinDiskFull);
    try {
        t->IFDGetRecByRefNr(1);
        ADD_FAILURE() << "no EDBError";
    } catch (const EDBError &e) {
        // Errors of a class above 2 come as an exception that carries the class and the table's
        // name. The class 1 results of other tests are read from IFDErrorClass instead.
        EXPECT_GT(e.ErrorClass, 2);
        EXPECT_EQ(e.DBName, "ADR");
    }
    isamClearFaults();
    EXPECT_FALSE(IFDCallActive);
    t->IFDGetRecByRefNr(1);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WorkBuffer[4], 'A');
}

TEST_F(IFDriverTest, DefinitionAndBufferSettings)
{
    Table &t = open("ADR", "adr");
    EXPECT_THROW(t->IFDDefineKey(1, 51, false), EDBError);
    EXPECT_EQ(firstError().Error, ErrDriverKeyTooLong);
    // The refused definition left the earlier length in place, so the key can still be used.
    EXPECT_EQ(t->KeyDescr[0].KeyLen, 8);
    EXPECT_THROW(t->IFDDefineKey(1, 0, false), EDBError);
    EXPECT_EQ(firstError().Error, ErrKeyLengthZero);
    EXPECT_THROW(t->IFDDefineKey(4, 8, false), EDBError);
    EXPECT_EQ(firstError().Error, ErrKeyNrTooHigh);
    EXPECT_EQ(t->IFDGetWorkRefNr(), -1);
    t->IFDSetWriteWorkLen(4); // fixed records: nothing happens
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->WriteWorkLen, 0);
    // The last keyed read is noted.
    fill(t, "A", "X");
    t->IFDAddRec();
    // An add sets no user key, even though it enters keys. Only the keyed read below does.
    EXPECT_EQ(t->IFDGetLastUserKey(), "");
    // No key W exists, so the search stops at the next higher one, X. What is noted is the full
    // stored key with its blanks and not the value that was searched for.
    t->IFDSearchRec(2, "W");
    EXPECT_EQ(t->IFDGetLastUserKey(), key("X"));
    EXPECT_EQ(t->IFDGetLastKeyRef(), 1);
    EXPECT_EQ(t->IFDGetActiveKeyNr(), 2);
}

TEST_F(IFDriverTest, KeyNamesRebuildAndReadOnlyMode)
{
    Table &t = open("ADR", "adr");
    t->IFDSetKeyName(2, "Rufzeichen");
    EXPECT_EQ(t->IFDGetKeyName(2), "Rufzeichen");
    EXPECT_EQ(t->IFDGetKeyName(1), "");
    for (const char *k : {"A", "B", "C"}) {
        fill(t, k, k);
        t->IFDAddRec();
    }
    // Empties key 2 while the records stay. The rebuild then has to draw the three entries from
    // the data file.
    t->IFDDeleteAllKeys(2);
    EXPECT_EQ(t->IFDUsedKeys(2), 0);
    t->IFDRebuildIndex();
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_EQ(t->IFDUsedKeys(2), 3);
    t->IFDFindRec(2, key("B"));
    EXPECT_EQ(t->WorkBuffer[12], 'B');

    t->IFDSetReadOnlyMode(true, false);
    // The switch closes the files, and the next read opens them again in the new mode. A rebuild
    // has to write and is refused before that.
    EXPECT_EQ(t->FileBlockPtr, nullptr);
    EXPECT_THROW(t->IFDRebuildIndex(), EDBError);
    EXPECT_EQ(firstError().Error, ErrRebuildReadOnly);
    t->IFDFirstRec(1);
    EXPECT_EQ(t->WorkBuffer[4], 'A');
}

// ---- InitEMS -------------------------------------------------------------------------------

TEST_F(IFDriverTest, InitEMSRestoresAnEmptyDataFileFromItsCopy)
{
    {
        Table &t = open("ADR", "adr");
        for (const char *k : {"A", "B", "C"}) {
            fill(t, k, k);
            t->IFDAddRec();
        }
        // The driver has to release its files before they are renamed and replaced.
        ASSERT_TRUE(t->Destroy());
        tables.clear();
    }
    // Sets up the state after an interrupted reorganisation: the data under the name of the copy,
    // an empty data file and an index still there.
    ASSERT_TRUE(QFile::rename(path("adr.DAT"), path("adr.ALT")));
    writeAll(path("adr.DAT"), QByteArray());
    ASSERT_TRUE(QFileInfo::exists(path("adr.IX")));

    tables.push_back(std::make_unique<Table>());
    Table &t = *tables.back();
    ASSERT_TRUE(t->InitEMS(t.ptr(), "ADR", QFile::encodeName(path("adr.DAT")), false, false,
                           false, true, RecLen, 3, nullptr, RecLen, tableKey, 32));
    // The copy has become the data file. The index is removed along with it, because it need not
    // match the restored records, and its absence makes the first open build a new one.
    EXPECT_FALSE(QFileInfo::exists(path("adr.ALT")));
    EXPECT_FALSE(QFileInfo::exists(path("adr.IX")));
    EXPECT_GT(QFileInfo(path("adr.DAT")).size(), 0);
    t->IFDDefineKey(1, 8, false);
    t->IFDDefineKey(2, 8, false);
    t->IFDDefineKey(3, 6, true);
    // The rebuild asks first, so without a callback that agrees the find below would fail.
    t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return true; });
    // The first open rebuilds the index.
    t->IFDFindRec(2, key("B"));
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_EQ(t->WorkBuffer[4], 'B');
    EXPECT_EQ(t->IFDUsedKeys(1), 3);
}

TEST_F(IFDriverTest, InitEMSWithoutCopyDropsTheEmptyFileAndTakesTheStartFolder)
{
    writeAll(path("leer.DAT"), QByteArray());
    const QString previous = StartVerzeichnis;
    StartVerzeichnis = dir.path();
    tables.push_back(std::make_unique<Table>());
    Table &t = *tables.back();
    const QString cwd = QDir::currentPath();
    // The bare name is looked up from the current folder, so that has to be the test folder for
    // the empty file to be found.
    QDir::setCurrent(dir.path());
    const bool ok = t->InitEMS(t.ptr(), "LEER", "leer", false, false, false, true, RecLen, 3,
                               nullptr, RecLen, tableKey, 32);
    // Both global settings are put back before the first ASSERT. If the test ended there, later
    // tests would otherwise run with a changed folder.
    QDir::setCurrent(cwd);
    StartVerzeichnis = previous;
    ASSERT_TRUE(ok);
    EXPECT_FALSE(QFileInfo::exists(path("leer.DAT")));
    // The start folder is set directly before the bare name, and no separator is added. The second
    // table shows that a name which already has a path is left alone.
    EXPECT_EQ(t->FileName, QFile::encodeName(dir.path()) + "leer");

    tables.push_back(std::make_unique<Table>());
    Table &own = *tables.back();
    ASSERT_TRUE(own->InitEMS(own.ptr(), "OWN", "C:\\daten\\own", false, false, false, true,
                             RecLen, 3, nullptr, RecLen, tableKey, 32));
    EXPECT_EQ(own->FileName, "C:\\daten\\own");
}

// ---- Two stations --------------------------------------------------------------------------

TEST_F(IFDriverTest, StationsChangeTheSameRecord)
{
    // One key is enough here and keeps the other station's part small: it has to remove just one
    // key by hand. The key has eight letters and no blanks, so it can stand as one word in a
    // command.
    Table &t = open("ADR", "adr", false, true, 1);
    fill(t, "AAAAAAAA", "X");
    t->IFDAddRec();
    ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    t->IFDFindRec(1, "AAAAAAAA");

    Station other;
    ASSERT_EQ(other("open " + path("adr")), "ok");
    ASSERT_EQ(other("lock"), "ok");
    // Puts the letter z at byte 30 of record 1 while this station still holds the older version in
    // its buffers.
    ASSERT_EQ(other("putrec 1 30 z"), "ok");
    ASSERT_EQ(other("unlock"), "ok");

    // Another station changed the record since it was read.
    t->WorkBuffer[31] = 'q';
    // The stored record no longer equals the one that was read, so nothing is written. The buffer
    // now holds the other station's version: z at 30, and the caller's q at 31 is gone and has to
    // be entered again before the second attempt.
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrRecordChangedElsewhere);
    EXPECT_EQ(t->WorkBuffer[30], 'z');
    EXPECT_EQ(t->WorkBuffer[31], '.');
    EXPECT_FALSE(t->LockIsLeft());
    // On the other station's version the change goes through.
    t->WorkBuffer[31] = 'q';
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    ASSERT_EQ(other("getrec 1"), "ok");

    // Another station deleted it: asked, and added anew.
    const auto removeOnOther = [&](int32_t ref) {
        // The key goes before the record, both under one table lock, so no entry is left that
        // points to a free slot.
        ASSERT_EQ(other("lock"), "ok");
        ASSERT_EQ(other("delkey 1 AAAAAAAA " + QString::number(ref)), "ok");
        ASSERT_EQ(other("delrec " + QString::number(ref)), "ok");
        ASSERT_EQ(other("unlock"), "ok");
    };
    removeOnOther(1);
    std::vector<IFDUserMsgType> asked;
    t->IFDSetLockRetries(32, [&](const QByteArray &, IFDUserMsgType q) {
        asked.push_back(q);
        return true;
    });
    t->WorkBuffer[32] = 'r';
    // The callback agrees, so the record is added again from the work image. The list proves that
    // the one question asked was about the deleted record.
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IURecDeleted});
    // The record may get a different slot when it is added anew, so the second removal uses the
    // number read here.
    const int32_t now = t->IFDGetWorkRefNr();
    EXPECT_GT(now, 0);
    EXPECT_EQ(t->IFDUsedRecs(), 1);
    t->IFDFindRec(1, "AAAAAAAA");
    EXPECT_EQ(t->WorkBuffer[32], 'r');

    // Declined: 12289, and the images stay.
    removeOnOther(now);
    t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return false; });
    t->WorkBuffer[33] = 's';
    // With a refusal nothing is added and the caller gets the error. The table stays empty, as the
    // other station left it.
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrRecordDeleted);
    EXPECT_EQ(t->IFDUsedRecs(), 0);
    // Deleting what the other station already deleted changes nothing and reports nothing.
    t->IFDRestoreWorkBuffer();
    // The work buffer was restored just before, since a delete with a changed image would be
    // refused for that reason and never get to the missing record.
    t->IFDDeleteRec(IPNone);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(t->IFDGetWorkRefNr(), now);
    EXPECT_EQ(other("close"), "ok");
}

TEST_F(IFDriverTest, ReadByNumberLeavesNoLockBehindForEitherRecordKind)
{
    for (const bool varRec : {false, true}) {
        SCOPED_TRACE(varRec ? "variable" : "fixed");
        tables.push_back(std::make_unique<Table>());
        Table &t = *tables.back();
        // Variable records of 60 bytes take two slots of 40.
        ASSERT_TRUE(t->Init(t.ptr(), varRec ? "VAR" : "FIX",
                            QFile::encodeName(path(varRec ? "var" : "fix")), false, true, varRec,
                            true, RecLen, 1, nullptr, varRec ? 2 * RecLen : RecLen, tableKey, 32))
            << stack.GetFirstError();
        t->IFDDefineKey(1, 8, false);
        // A table lock that stays refused ends the call instead of asking again.
        t->IFDSetLockRetries(32,
                             [](const QByteArray &, IFDUserMsgType q) { return q != IULockFile; });
        // Long records take more than one slot, so the number of the second record can't be
        // assumed to be 2 and is noted at each add.
        std::vector<int32_t> refs;
        for (const char *k : {"A", "B", "C", "D", "E", "F"}) {
            fill(t, k, k);
            if (varRec)
                t->IFDSetWriteWorkLen(60);
            t->IFDAddRec();
            ASSERT_EQ(IFDErrorClass, 0) << k << " " << stack.GetFirstError();
            refs.push_back(t->IFDGetWorkRefNr());
        }
        t->IFDGetRecByRefNr(refs[1]);
        ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        EXPECT_EQ(QByteArray(reinterpret_cast<char *>(t->WorkBuffer) + 4, 8), key("B"));
        // The read's own slot lock is gone, so the delete gets the table lock.
        t->IFDDeleteRec(IPNone);
        EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        // The count is of slots, not of records. Six records of two slots are 12, less 2 for the
        // deleted one makes 10; with fixed records it is 6 - 1 = 5.
        EXPECT_EQ(t->IFDUsedRecs(), varRec ? 10 : 5);
        EXPECT_FALSE(t->IFDKeyExists(1, 0, key("B")));
    }
}

TEST_F(IFDriverTest, StationThatDiesInsideItsChangeIsRepairedByTheNextLock)
{
    // Where the other station dies: what it did under the table lock after writing its record
    // into the slot at the head of the free chain.
    const struct
    {
        const char *point;
        // These commands run after the record write. An empty list means that neither key was
        // entered, one entry leaves the second key missing, and two leave only the unlock undone.
        QStringList steps;
    } cases[] = {
        {"after the record write", {}},
        {"after the first key", {"addkey 1 ssssssss 2"}},
        {"before the unlock", {"addkey 1 ssssssss 2", "addkey 2 ssssssss 2"}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.point);
        // Each case has files of its own, so the damage of one round doesn't reach the next.
        const QString file = "adr" + QString::number(++n);
        tables.push_back(std::make_unique<Table>());
        Table &t = *tables.back();
        ASSERT_TRUE(t->Init(t.ptr(), "ADR" + QByteArray::number(n), QFile::encodeName(path(file)),
                            false, true, false, true, RecLen, 2, nullptr, RecLen, tableKey, 32))
            << stack.GetFirstError();
        t->IFDDefineKey(1, 8, false);
        t->IFDDefineKey(2, 8, true);
        t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return true; });
        for (const char *k : {"A", "B", "C", "D"}) {
            fill(t, k, k);
            t->IFDAddRec();
            ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        }
        // Deleting B frees slot 2 and puts it at the head of the free chain. That is why the other
        // station's record goes there, as its reply "ok 2" confirms.
        t->IFDFindRec(1, key("B"));
        t->IFDDeleteRec(IPNone);
        ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        {
            Station other;
            ASSERT_EQ(other("open " + path(file)), "ok");
            ASSERT_EQ(other("lock"), "ok");
            ASSERT_EQ(other("addrec"), "ok 2");
            for (const QString &step : c.steps)
                ASSERT_EQ(other(step), "ok");
            // Ends the station with the table lock still held and the change half done. The reply
            // is not looked at.
            other("die");
        }

        fill(t, "E", "E");
        // This add is the first to take the table lock after the death. It has to notice the
        // unfinished change, repair the table and then do its own work without an error.
        EXPECT_NO_THROW(t->IFDAddRec());
        EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        for (const char *k : {"A", "C", "D", "E"}) {
            t->IFDFindRec(1, key(k));
            EXPECT_EQ(IFDErrorClass, 0) << k << " " << stack.GetFirstError();
            // Each record is found by key 1 and must still have its own value in the field of key
            // 2, so the repair neither lost a record nor mixed two up.
            EXPECT_EQ(work(t).mid(12, 8), key(k)) << k;
        }
        EXPECT_FALSE(t->IFDKeyExists(1, 0, key("B")));
        EXPECT_FALSE(t->LockIsLeft());

        // The repair lasts: the next station adds in turn.
        Station next;
        // A station with no knowledge of the repair opens the files afresh. Its add shows that
        // what was written to disk is consistent and not just this driver's memory.
        ASSERT_EQ(next("open " + path(file)), "ok");
        ASSERT_EQ(next("lock"), "ok");
        EXPECT_TRUE(next("addrec").startsWith("ok ")) << c.point;
        EXPECT_EQ(next("unlock"), "ok");
        EXPECT_EQ(next("close"), "ok");
    }
}

TEST_F(IFDriverTest, WritesPutBackTheCallersLocks)
{
    Table &t = open("ADR", "adr", false, true);
    for (const char *k : {"A", "B"}) {
        fill(t, k, k);
        t->IFDAddRec();
    }
    EXPECT_FALSE(t->LockIsLeft());
    t->IFDFindRec(1, key("A"));
    EXPECT_FALSE(t->LockIsLeft());

    // A key change under the caller's read lock goes back to the read lock.
    t->IFDReadLockFileBlock();
    // Key 1 goes from A to C, which needs the full lock. The call has to raise the caller's read
    // lock for the write and lower it again, not drop it.
    fill(t, "C", "A");
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_TRUE(t->IsReadLocked());
    EXPECT_FALSE(t->IsLocked());
    // No switch of the read-only mode while a lock is held.
    EXPECT_THROW(t->IFDSetReadOnlyMode(true, false), EDBError);
    EXPECT_EQ(firstError().Error, ErrReadOnlySwitchLocked);
    EXPECT_FALSE(t->ReadOnly);
    t->IFDUnLockFileBlock();

    // A record the caller locked stays locked.
    t->IFDLockRec(1);
    // Only data changes this time, so the record lock is the one at stake. The change needs that
    // lock itself and must not release it at the end, because the caller took it.
    fill(t, "C", "A", 'x');
    t->IFDChangeRec();
    EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    EXPECT_TRUE(t->biRecIsLocked(1, true));
    t->IFDUnlockRec(1);
    t->IFDDeleteRec(IPNone);
    EXPECT_EQ(IFDErrorClass, 0);
    // The caller has released its lock, so the delete leaves none behind. Of the two records only
    // B remains.
    EXPECT_FALSE(t->LockIsLeft());
    EXPECT_EQ(t->IFDUsedRecs(), 1);
}

// ---- Relations ----------------------------------------------------------------------------

// 4..11 name, 20..23 own number, 24..27 link to the master. Key 1 is the own number, key 2 the
// link followed by the name, key 3 the name.
QByteArray relKey(const void *record, uint16_t keyNr)
{
    const auto *r = static_cast<const char *>(record);
    // The lengths are 5 for the number, 5 + 8 = 13 for the link with the name, and 8 for the name.
    // The link has to come first in key 2, or that key could not be declared as the derived key of
    // the relation.
    int32_t own = 0, link = 0;
    std::memcpy(&own, r + 20, 4);
    std::memcpy(&link, r + 24, 4);
    switch (keyNr) {
    case 1:
        return IFDLongToKey(own);
    case 2:
        return IFDLongToKey(link) + QByteArray(r + 4, 8);
    default:
        return QByteArray(r + 4, 8);
    }
}

// Adds to the driver fixture tables that can be master or dependent, all with the layout of
// relKey.
class LinkFollowTest : public IFDriverTest
{
protected:
    Table &table(const QByteArray &name)
    {
        tables.push_back(std::make_unique<Table>());
        Table &t = *tables.back();
        EXPECT_TRUE(t->Init(t.ptr(), name, QFile::encodeName(path(QString::fromLatin1(name))),
                            false, false, false, true, RecLen, 3, nullptr, RecLen, relKey, 32));
        // Key 1 allows no duplicates and is nothing but the number, as a master key must be. Keys
        // 2 and 3 may repeat, since several records can have the same link or name.
        t->IFDDefineKey(1, 5, false);
        t->IFDDefineKey(2, 13, true);
        t->IFDDefineKey(3, 8, true);
        t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return true; });
        // Comes after the definitions because it refers to key 1. From here on each add fills in
        // the number at 20 by itself.
        t->IFDSetAutoKey(1, reinterpret_cast<int32_t *>(t->WorkBuffer + 20));
        EXPECT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
        return t;
    }

    // Clearing the buffer first removes the previous record's number and link, so what is stored
    // depends on the arguments alone.
    static void add(Table &t, const char *name, int32_t link)
    {
        t->IFDClearWorkBuffer();
        std::memcpy(t->WorkBuffer + 4, QByteArray(name).leftJustified(8, ' ').constData(), 8);
        std::memcpy(t->WorkBuffer + 24, &link, 4);
        t->IFDAddRec();
    }

    static QByteArray name(Table &t) { return QByteArray(reinterpret_cast<char *>(t->WorkBuffer) + 4, 8).trimmed(); }
};

TEST_F(LinkFollowTest, ReadsFollowTheMasterAndDeletesAskForDependents)
{
    Table &master = table("MASTER");
    Table &dep = table("DEP");
    // The link field is passed as a reference into the work buffer, so the relation follows
    // whatever record is there. Key 2 is the derived key that later finds the dependents of a
    // master.
    dep->IFDSetRelationDriver(master.ptr(), 1, *reinterpret_cast<int32_t *>(dep->WorkBuffer + 24), 2,
                              true);
    ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();
    add(master, "ERSTER", 0);
    add(master, "ZWEITER", 0);
    EXPECT_EQ(autoNumber(master), 2);
    add(dep, "D2", 2);
    add(dep, "D0", 0);
    // Number 99 doesn't exist in the master and is accepted here, because the relation check is
    // still off. This record supplies the failed link below.
    add(dep, "D99", 99);
    ASSERT_EQ(IFDErrorClass, 0) << stack.GetFirstError();

    // Reading a dependent record reads its master.
    master->IFDFirstRec(3);
    EXPECT_EQ(name(master), "ERSTER");
    dep->IFDFindRec(3, QByteArray("D2").leftJustified(8, ' '));
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(name(master), "ZWEITER");
    EXPECT_EQ(master->IFDGetLastLinkOp(), LinkOk);
    dep->IFDFindRec(3, QByteArray("D0").leftJustified(8, ' '));
    // Link 0 needs no master record, so the master is not read and the status tells this apart
    // from a link that was followed.
    EXPECT_EQ(master->IFDGetLastLinkOp(), LinkNotReq);
    dep->IFDFindRec(3, QByteArray("D99").leftJustified(8, ' '));
    // A link without a master record is not an error of the read. The dependent record is there,
    // the failure shows only in the master's link status, and the master keeps the record it had
    // before.
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(name(dep), "D99");
    EXPECT_EQ(master->IFDGetLastLinkOp(), LinkFailed);
    EXPECT_EQ(name(master), "ZWEITER");

    // Without automatic following, on request.
    IFDSetAutoLink(false);
    master->IFDFirstRec(3);
    dep->IFDFindRec(3, QByteArray("D2").leftJustified(8, ' '));
    // With following switched off the master stays where it was, until one of the two explicit
    // requests moves it: one for all relations, one for a single master.
    EXPECT_EQ(name(master), "ERSTER");
    dep->IFDGetRelations();
    EXPECT_EQ(name(master), "ZWEITER");
    master->IFDFirstRec(3);
    dep->IFDGetRelationTo(master.ptr(), false);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(name(master), "ZWEITER");
    IFDSetAutoLink(true);

    // With the relation check, a link to a missing master record is refused.
    dep->IFDSetCheckRelations(true);
    // Number 77 has no master record. The count of 3 shows that the refused add stored nothing,
    // and the next one, with link 1, goes through.
    add(dep, "D77", 77);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(dep->IFDUsedRecs(), 3);
    add(dep, "D1", 1);
    EXPECT_EQ(IFDErrorClass, 0);

    // A master record with dependents is not deleted while the check is on.
    master->IFDSetCheckDepExOnDelete(true);
    ASSERT_EQ(IFDErrorClass, 0);
    master->IFDFindRec(3, QByteArray("ZWEITER").leftJustified(8, ' '));
    // Returns the dependent table in which a record was found: D2 has link 2, the number of
    // ZWEITER. The delete makes the same search and stops with class 1.
    EXPECT_EQ(master->IFDDependentExist(), dep.ptr());
    master->IFDDeleteRec(IPNone);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrDependentsExist);
    EXPECT_EQ(master->IFDUsedRecs(), 2);
    // D1 is the only record with link 1. Once it is gone ERSTER has no dependents left and can be
    // deleted.
    dep->IFDFindRec(3, QByteArray("D1").leftJustified(8, ' '));
    dep->IFDDeleteRec(IPNone);
    master->IFDFindRec(3, QByteArray("ERSTER").leftJustified(8, ' '));
    EXPECT_EQ(master->IFDDependentExist(), nullptr);
    master->IFDDeleteRec(IPNone);
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(master->IFDUsedRecs(), 1);

    // Read-outs of the descriptor.
    EXPECT_EQ(dep->IFDGetNextRelationDriver(nullptr), master.ptr());
    // The drivers are listed by passing in the last answer: null starts the list and null ends it.
    EXPECT_EQ(dep->IFDGetNextRelationDriver(master.ptr()), nullptr);
    EXPECT_EQ(master->IFDGetNextDependentDriver(nullptr), dep.ptr());
    // A root is a table with no master of its own. MASTER has only dependents, so it is one and
    // DEP is not.
    EXPECT_TRUE(master->IFDIsRootDriver());
    EXPECT_FALSE(dep->IFDIsRootDriver());
    EXPECT_EQ(dep->IFDGetRelationKeyNr(master.ptr()), 1);
    EXPECT_EQ(dep->IFDGetDerivedKeyNr(master.ptr()), 2);
    dep->IFDSetLinkOptionByte(master.ptr(), 7);
    RelationDescRec rec;
    dep->IFDGetRelationDescrRec(master.ptr(), rec);
    EXPECT_EQ(rec.LinkOptionByte, 7);
    EXPECT_TRUE(rec.AutomaticLink);
    EXPECT_EQ(rec.DerivedKey, reinterpret_cast<int32_t *>(dep->WorkBuffer + 24));
    master->IFDFirstRec(1);
    QByteArray k;
    uint16_t nr = 0;
    // The key is built from the master's current record: its number encoded as a link, which is
    // how the keys of its dependents begin in key 2. The caller can start a search there with the
    // key number returned beside it.
    dep->IFDGetDerivedKeyAndNr(master.ptr(), k, nr);
    EXPECT_EQ(k, IFDLongToKey(autoNumber(master)));
    EXPECT_EQ(nr, 2);
    // A driver without a relation to it is refused.
    EXPECT_EQ(master->IFDGetRelationKeyNr(dep.ptr()), 0);
    EXPECT_EQ(IFDErrorClass, 1);
    EXPECT_EQ(firstError().Error, ErrNoRelationDescr);

    dep->IFDRemoveRelationDriver(master.ptr());
    EXPECT_EQ(IFDErrorClass, 0);
    EXPECT_EQ(dep->IFDGetNextRelationDriver(nullptr), nullptr);
}

// ---- End to end ----------------------------------------------------------------------------

TEST_F(IFDriverTest, TenThousandVariableRecordsWalkedByEveryKeyAndBySlot)
{
    constexpr int Count = 10000;
    constexpr uint16_t Slot = 64;
    constexpr uint16_t Buffer = 400;
    // 0..3 zero, 4..11 key 1 (the number), 12..15 key 2 (a group), 16..23 key 3 (mirror), data.
    const auto varKey = [](const void *record, uint16_t keyNr) {
        // The lambda captures nothing and can therefore be passed where the driver expects a plain
        // function.
        const auto *r = static_cast<const char *>(record);
        return keyNr == 1 ? QByteArray(r + 4, 8) : keyNr == 2 ? QByteArray(r + 12, 4)
                                                              : QByteArray(r + 16, 8);
    };
    const auto recordOf = [](int i) {
        // Lengths run from 24 to 383 and fit into the buffer of 400. Record 0 has 24 bytes and no
        // data, and record 10 has 24 + 370 % 360 = 34. Neighbouring records thus differ in size
        // and take different numbers of slots.
        const int len = 24 + (i * 37) % 360;
        QByteArray r(len, '\0');
        const QByteArray id = QByteArray::number(i).rightJustified(8, '0');
        r.replace(4, 8, id);
        // Only 97 groups for 10000 records, so each value of key 2 occurs more than a hundred
        // times and the walk has to order and pass through long runs of duplicates.
        r.replace(12, 4, QByteArray::number(i % 97).rightJustified(4, '0'));
        QByteArray mirror = id;
        // Reversed digits turn 00000012 into 21000000. The values stay unique, but they reach key
        // 3 far out of order, which spreads the inserts over the whole index.
        std::reverse(mirror.begin(), mirror.end());
        r.replace(16, 8, mirror);
        for (int p = 24; p < len; ++p)
            r[p] = char((i + p) % 251);
        return r;
    };
    const auto make = [&](Table &t) {
        return t->Init(t.ptr(), "VAR", QFile::encodeName(path("var")), false, false, true, true,
                       Slot, 3, nullptr, Buffer, varKey, 32);
    };
    const auto define = [](Table &t) {
        t->IFDDefineKey(1, 8, false);
        t->IFDDefineKey(2, 4, true);
        t->IFDDefineKey(3, 8, false);
        t->IFDSetLockRetries(32, [](const QByteArray &, IFDUserMsgType) { return true; });
    };
    {
        // The first driver lives only in this block. The walks below use a second one on the same
        // files, so they see what was written to disk and not what the first still had in memory.
        Table t;
        ASSERT_TRUE(make(t)) << stack.GetFirstError();
        define(t);
        for (int i = 0; i < Count; ++i) {
            const QByteArray r = recordOf(i);
            t->IFDClearWorkBuffer();
            std::memcpy(t->WorkBuffer, r.constData(), size_t(r.size()));
            // Each record sets its own length before the add; otherwise the stored length would
            // not be that of the image.
            t->IFDSetWriteWorkLen(uint16_t(r.size()));
            t->IFDAddRec();
            ASSERT_EQ(IFDErrorClass, 0) << i << " " << stack.GetFirstError();
        }
        ASSERT_TRUE(t->Destroy());
    }
    Table t;
    ASSERT_TRUE(make(t));
    define(t);
    // The shortest length accepted is 5, one more than the four leading bytes, and anything above
    // the buffer is refused. Both limits are checked when the length is set and not only at the
    // next write.
    EXPECT_THROW(t->IFDSetWriteWorkLen(4), EDBError);
    EXPECT_EQ(firstError().Error, ErrWriteLenTooShort);
    EXPECT_THROW(t->IFDSetWriteWorkLen(Buffer + 1), EDBError);
    EXPECT_EQ(firstError().Error, ErrWriteLenTooLong);
    t->IFDSetWriteWorkLen(5);
    EXPECT_EQ(t->WriteWorkLen, 5);
    const auto current = [&] {
        // The length comes from the record just read, so a wrongly stored length makes the
        // comparison fail just as a wrong byte does.
        return QByteArray(reinterpret_cast<char *>(t->WorkBuffer), t->IFDGetWorkLen());
    };
    // Takes the two steps of a walk as functions, so one loop serves the keys and the slot order
    // in both directions.
    const auto walk = [&](auto first, auto next, const char *what) {
        std::set<int> seen;
        QByteArray lastKey;
        first();
        while (IFDErrorClass == 0) {
            const QByteArray r = current();
            // The number is read from key 1 in the record, and the expected image is computed
            // again from it. No copy of the 10000 records has to be kept.
            const int id = r.mid(4, 8).toInt();
            EXPECT_EQ(r, recordOf(id)) << what << " " << id;
            // The insert reports whether the number is new, so a record met twice fails here.
            // Together with the final count this proves that each record was met exactly once.
            EXPECT_TRUE(seen.insert(id).second) << what << " " << id;
            next();
        }
        // A walk ends with an error class in any case. Only the three codes for the end of a key
        // or of the slots are right; any other would mean that it broke off early.
        EXPECT_EQ(stack.GetFirstError() == ErrEndOfIndex ||
                      stack.GetFirstError() == ErrBeginningOfIndex ||
                      stack.GetFirstError() == ErrNoSequentialRecord,
                  true)
            << what << " " << stack.GetFirstError();
        EXPECT_EQ(int(seen.size()), Count) << what;
    };
    for (uint16_t k = 1; k <= 3; ++k)
        walk([&] { t->IFDFirstRec(k); }, [&] { t->IFDNextRec(k); }, "forward");
    // Key 2 is the one walked backward, because its long runs of equal keys also have to be passed
    // in reverse without a gap or a repeat.
    walk([&] { t->IFDLastRec(2); }, [&] { t->IFDPrevRec(2); }, "backward");
    walk([&] { t->IFDGetFirstSequRec(); }, [&] { t->IFDGetNextSequRec(); }, "slots");
    walk([&] { t->IFDGetLastSequRec(); }, [&] { t->IFDGetPrevSequRec(); }, "slots backward");
}

} // namespace

} // namespace ifdriver_test
