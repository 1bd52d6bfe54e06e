// Data file: created images, free chain, in-use byte, record operations and counts.
#include "isamtest.h"
#include "isam/IsamStatus.h"

#include <QDir>

namespace isamdata_test {

using namespace qdisam;
using namespace isamtest;

namespace {

using DataTest = EngineTest;

// Pins the bytes that a fresh table has on disk. Existing tables depend on this layout, so a
// change in field order, width or byte order must fail here. The hex form makes a mismatch
// readable in the test output.
TEST_F(DataTest, CreatedFilesMatchTheirByteImages)
{
    ASSERT_TRUE(createSample("log", 30));

    QByteArray dat;
    // Slot 0 of the data file is the header: first free slot (-1 for none), free count, allocated
    // slots, record length, the 2 of the two keys, then the in-use byte at offset 20. That makes 5
    // * 4 + 1 = 21 bytes, and the rest of the 30-byte slot is zero.
    dat += le32(-1) + le32(0) + le32(0) + le32(30) + le32(2) + QByteArray(1, '\0');
    dat += QByteArray(30 - 21, '\0');
    EXPECT_EQ(readAll(path("log.DAT")).toHex(), dat.toHex());

    // Section 0 of the index: the headers of key 1 (length 10) and key 2 (length 20, with
    // duplicates) at offsets 0 and 1184, zeros elsewhere; 2988 bytes in all.
    auto header = [](int32_t pageSize, char dup) {
        // A key header takes 28 bytes: five 32-bit fields, two single bytes, a 32-bit field and a
        // 16-bit field. The page size sits at offset 12 and the 62 keys that a page can hold at
        // offset 26; the refused-open cases further down patch these same offsets.
        return le32(-1) + le32(0) + le32(0) + le32(pageSize) + le32(0) + QByteArray(1, dup) +
               QByteArray(1, '\0') + le32(0) + le16(62);
    };
    QByteArray ix(2988, '\0');
    ix.replace(0, 28, header(1184, 0));
    // Key 2's header starts where key 1's page ends, and both pages together fill the section:
    // 1184 + 1804 = 2988.
    ix.replace(1184, 28, header(1804, 1));
    const QByteArray onDisk = readAll(path("log.IX"));
    ASSERT_EQ(onDisk.size(), 2988);
    EXPECT_EQ(onDisk.toHex(), ix.toHex());
    EXPECT_FALSE(QFile::exists(path("log.DIA")));
}

// The free chain works as a stack: the header names the slot freed last, the first four bytes of
// each freed slot name the next one, and -1 ends the chain. A live record has 0 in those bytes,
// which is how the two are told apart.
TEST_F(DataTest, FreeChainReusesSlotsLastFreedFirst)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    for (int i = 1; i <= 6; ++i) {
        int32_t ref = 0;
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, char('0' + i)).constData()));
        EXPECT_EQ(ref, i);
        if (i == 1) {
            // Record n starts at n * 30 because the header takes slot 0, so one record makes a
            // file of 2 * 30 = 60 bytes.
            EXPECT_EQ(readAll(path("log.DAT")).size(), 60);
        }
    }
    // Deleting 5 and then 3 gives the chain header, 3, 5, -1. The links read below follow it step
    // by step.
    ASSERT_TRUE(IsamDeleteRec(b, 5));
    ASSERT_TRUE(IsamDeleteRec(b, 3));
    EXPECT_EQ(b->header(0).firstFree, 3);
    EXPECT_EQ(IsamFreeRecs(b), 2);
    EXPECT_EQ(IsamUsedRecs(b), 4);
    int32_t link = 0;
    ASSERT_TRUE(IsamGetStartingLongInt(b, 3, link));
    EXPECT_EQ(link, 5);
    ASSERT_TRUE(IsamGetStartingLongInt(b, 5, link));
    EXPECT_EQ(link, -1);
    ASSERT_TRUE(IsamGetStartingLongInt(b, 4, link));
    EXPECT_EQ(link, 0); // live

    // A freed slot keeps its old bytes after the link.
    QByteArray buf(30, '\0');
    // IsamGetRec succeeds on a freed slot and does not report the deletion, so a caller has to
    // look at the first four bytes itself.
    ASSERT_TRUE(IsamGetRec(b, 3, buf.data()));
    EXPECT_EQ(buf.mid(4), QByteArray(26, '3'));

    int32_t ref = 0;
    // The first two adds pop 3 and 5 from the chain. With the chain empty, the third extends the
    // file from 6 slots to 7.
    for (int expected : {3, 5, 7}) {
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'n').constData()));
        EXPECT_EQ(ref, expected);
    }
    EXPECT_EQ(IsamFreeRecs(b), 0);
    EXPECT_EQ(b->header(0).firstFree, -1);
    // The file length counts the header slot too: 7 records + 1.
    EXPECT_EQ(IsamFileLen(b), 8);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Read after the close, when the header has to be on disk: no free slot, free count 0, 7 slots
    // allocated.
    const QByteArray dat = readAll(path("log.DAT"));
    EXPECT_EQ(dat.size(), 8 * 30);
    EXPECT_EQ(int32At(dat, 0), -1);
    EXPECT_EQ(int32At(dat, 4), 0);
    EXPECT_EQ(int32At(dat, 8), 7);
}

TEST_F(DataTest, CountsOfANewTable)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    // An empty table has length 1 because slot 0 is counted, while the used count leaves it out.
    EXPECT_EQ(IsamFileLen(b), 1);
    EXPECT_EQ(IsamUsedRecs(b), 0);
    int32_t ref = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'x').constData()));
    ASSERT_TRUE(IsamDeleteRec(b, 2));
    // Used records are allocated minus free: 3 - 1 = 2. A delete does not lower the allocated
    // count, which is still 3 below.
    EXPECT_EQ(IsamUsedRecs(b), 2);
    EXPECT_EQ(IsamFreeRecs(b), 1);
    EXPECT_EQ(IsamDatRecordSize(b), 30);
    EXPECT_EQ(IsamKeyRecordSize(b), 2988);
    int32_t *allocated = IsamAllocatedRef(b);
    ASSERT_NE(allocated, nullptr);
    EXPECT_EQ(*allocated, 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// Estimates how many records with their keys fit into a given space. The fixed part is two index
// sections and the header slot, 5976 + 30 = 6006 bytes. Each record then costs its 30 bytes plus a
// share of an index section, 2988 div 31 = 96, where 31 is half of the 62 keys a page can hold.
// For 100000 bytes that is 93994 div 126 = 745.
TEST_F(DataTest, MinimumDatKeys)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    // (space - 2 * 2988 - 30) div (30 + 2988 div 31)
    EXPECT_EQ(IsamMinimumDatKeys(b, 100000), (100000 - 5976 - 30) / (30 + 96));
    // 6005 bytes is one short of the fixed part, and the result is 0, not a negative number.
    EXPECT_EQ(IsamMinimumDatKeys(b, 2 * 2988 + 29), 0);
    EXPECT_EQ(IsamMinimumDatKeys(b, 0), 0);

    // The Peek form keeps a pending error.
    isamFail(ErrShortRead);
    // Set by hand next to the failure above, so that all three status variables hold values which
    // a query that resets the status would lose.
    IsamDosError = 5;
    EXPECT_EQ(IsamPeekMinimumDatKeys(b, 100000), 745);
    EXPECT_EQ(IsamPeekDatRecordSize(b), 30);
    EXPECT_FALSE(IsamSuccess);
    EXPECT_EQ(IsamErrorNr, ErrShortRead);
    EXPECT_EQ(IsamDosError, 5);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Without keys there is no index share, so only the header slot comes off and each record
    // costs just its own length.
    qdisam::IsamKeyDescs none = {};
    ASSERT_TRUE(IsamCreateFileBlock(table("plain"), 40, 0, none));
    b = open("plain");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(IsamMinimumDatKeys(b, 400), 9); // (400 - 40) div 40
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// The in-use byte goes to disk as 1 with a change and back to 0 with a flush or close. A table
// whose byte is still 1 at the open may have an index that does not match its records, so it is
// refused.
TEST_F(DataTest, InUseByteMarksUnwrittenChanges)
{
    ASSERT_TRUE(createSample("log"));
    // Reads the file afresh on each call instead of asking the block, so the checks see what is
    // really on disk at that moment.
    auto inUse = [&] { return readAll(path("log.DAT")).at(20); };
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(inUse(), 0);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    EXPECT_EQ(inUse(), 1);
    ASSERT_TRUE(IsamFlushFileBlock(b));
    EXPECT_EQ(inUse(), 0);
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1); // allocated written back

    // Writing a record back changes no key and leaves the byte alone.
    ASSERT_TRUE(IsamPutRec(b, 1, record(30, 'b').constData()));
    EXPECT_EQ(inUse(), 0);
    ASSERT_TRUE(IsamDeleteRec(b, 1));
    EXPECT_EQ(inUse(), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(inUse(), 0);

    // An open that finds the byte set refuses the table.
    patch(path("log.DAT"), 20, QByteArray(1, '\1'));
    FileBlock *c = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(c, table("log"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrIndexUnusable);
    EXPECT_EQ(IsamErrorClass(), 4);
    EXPECT_EQ(c, nullptr);
    EXPECT_TRUE(isamOpenBlocks().empty());
}

// Valid record numbers run from 1 to the allocated count, here 3, so 0 and 4 are the nearest bad
// ones. Delete and put report them with different codes, and put uses ErrRecordNumberZero for the
// number beyond the end as well.
TEST_F(DataTest, BadRecordNumbersAndDamagedChain)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));

    EXPECT_FALSE(IsamDeleteRec(b, 0));
    EXPECT_EQ(IsamErrorNr, ErrRecordNumberOutOfRange);
    EXPECT_FALSE(IsamDeleteRec(b, 4));
    EXPECT_EQ(IsamErrorNr, ErrRecordNumberOutOfRange);
    EXPECT_FALSE(IsamPutRec(b, 0, record(30, 'x').constData()));
    EXPECT_EQ(IsamErrorNr, ErrRecordNumberZero);
    EXPECT_FALSE(IsamPutRec(b, 4, record(30, 'x').constData()));
    EXPECT_EQ(IsamErrorNr, ErrRecordNumberZero);
    // A refused put must not extend the file: header and three records, 120 bytes.
    EXPECT_EQ(readAll(path("log.DAT")).size(), 4 * 30);

    int32_t value = 0;
    // Slot 4 would begin at 4 * 30 = 120, exactly the end of the file, so no byte can be read.
    EXPECT_FALSE(IsamGetStartingLongInt(b, 4, value));
    EXPECT_EQ(IsamErrorNr, ErrShortRead);

    // A chain head whose link is 0 is damaged: the add fails and the header stays.
    ASSERT_TRUE(IsamDeleteRec(b, 2));
    // Writing a record over the freed slot replaces its link with the 0 of a live record, while
    // the header still names slot 2 as the head. A link of 0 cannot be valid, since slot 0 is the
    // header and the chain ends with -1.
    ASSERT_TRUE(IsamPutRec(b, 2, record(30, 'z').constData()));
    EXPECT_FALSE(IsamAddRec(b, ref, record(30, 'y').constData()));
    EXPECT_EQ(IsamErrorNr, ErrFreeChainDamaged);
    EXPECT_EQ(b->header(0).firstFree, 2);
    EXPECT_EQ(b->header(0).freeCount, 1);
    EXPECT_EQ(b->header(0).allocated, 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// An open checks the header numbers against fixed limits and against the real file size before it
// relies on them for offsets and buffer sizes.
TEST_F(DataTest, HeaderNumbersBeyondTheLimitsOrTheFileRefuseTheOpen)
{
    // Two records (three slots of 30 bytes) and one page of key 1 (two sections of 2988).
    auto sample = [&] {
        ASSERT_TRUE(createSample("log"));
        FileBlock *b = open("log");
        int32_t ref = 0;
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'b').constData()));
        PageBuffer *p = nullptr;
        ASSERT_TRUE(IsamNewPage(*b, 1, p));
        ASSERT_TRUE(IsamCloseFileBlock(b));
    };
    // Each case damages one 32-bit field of an otherwise good table. In the data file 4 is the
    // free count, 8 the slot count and 12 the record length; in the index 4 is the free pages, 8
    // the pages and 22 the key count. Three slots, for example, would need (3 + 1) * 30 = 120
    // bytes, but the file has 90.
    const struct
    {
        const char *what;
        const char *file;
        int offset;
        int32_t value;
    } cases[] = {
        {"record length 0", "log.DAT", 12, 0},
        {"record length -1", "log.DAT", 12, -1},
        {"record length 8", "log.DAT", 12, 8},
        {"record length 20", "log.DAT", 12, 20},
        {"record length 65536", "log.DAT", 12, 65536},
        {"record length 1 MB", "log.DAT", 12, 1 << 20},
        {"slots at the top", "log.DAT", 8, 0x7FFFFFFF},
        {"one slot more than the file", "log.DAT", 8, 3},
        {"negative slot count", "log.DAT", 8, -1},
        {"negative free count", "log.DAT", 4, -1},
        {"more free slots than slots", "log.DAT", 4, 3},
        {"pages at the top", "log.IX", 8, 0x7FFFFFFF},
        {"one page more than the file", "log.IX", 8, 2},
        {"second key beyond the file", "log.IX", 1184 + 8, 2},
        {"negative page count", "log.IX", 8, -1},
        {"more free pages than pages", "log.IX", 4, 2},
        {"negative key count", "log.IX", 22, -1},
        {"more keys than one page holds", "log.IX", 22, 63},
    };
    for (const auto &c : cases) {
        sample();
        patch(path(c.file), c.offset, le32(c.value));
        // Taken after the patch, so the comparison below shows that a refused open writes nothing,
        // not even the in-use byte.
        const QByteArray dat = readAll(path("log.DAT")), ix = readAll(path("log.IX"));
        FileBlock *b = nullptr;
        EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false))
            << c.what;
        EXPECT_EQ(IsamErrorNr, ErrFileAccess) << c.what;
        EXPECT_EQ(b, nullptr);
        EXPECT_TRUE(isamOpenBlocks().empty());
        EXPECT_EQ(readAll(path("log.DAT")), dat) << c.what;
        EXPECT_EQ(readAll(path("log.IX")), ix) << c.what;
    }

    // The limits themselves are fine, and a header read again into an open block is checked.
    sample();
    // Two free slots out of two and 62 keys in a page for 62 are the largest values that still
    // pass.
    patch(path("log.DAT"), 4, le32(2));
    patch(path("log.IX"), 22, le32(62));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    // Changed on disk behind the open block. The status is cleared before each read so that the
    // error number checked comes from that read.
    patch(path("log.DAT"), 8, le32(0x7FFFFFFF));
    IsamClearStatus();
    EXPECT_FALSE(IsamReadHeader(*b, 0));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    // The layout of an open table stays as it was opened.
    patch(path("log.IX"), 26, le16(100));
    IsamClearStatus();
    EXPECT_FALSE(IsamReadHeader(*b, 1));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    // Put back first, so that the next read can only stumble over the page size, which no longer
    // matches the 1184 of the open table.
    patch(path("log.IX"), 26, le16(62));
    patch(path("log.IX"), 12, le32(1000000));
    IsamClearStatus();
    EXPECT_FALSE(IsamReadHeader(*b, 1));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    b->readOnly = true; // nothing of it is written back
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(DataTest, FailedWriteGivesTheSlotBack)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'b').constData()));

    // Arms a single fault: the next write fails as if the disk were full, and the repeated add
    // below goes through.
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamAddRec(b, ref, record(30, 'c').constData()));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    // The add had already been given slot 3. If the count stayed at 3, the retry would get number
    // 4 and slot 3 would be left as a hole that is neither live nor in the chain.
    EXPECT_EQ(b->header(0).allocated, 2);
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'c').constData()));
    EXPECT_EQ(ref, 3);

    // From the chain: the head comes back as it was.
    ASSERT_TRUE(IsamDeleteRec(b, 1));
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamAddRec(b, ref, record(30, 'd').constData()));
    // Head and free count both return to their values before the add. Otherwise slot 1 would be
    // lost to the chain although nothing was stored in it.
    EXPECT_EQ(b->header(0).firstFree, 1);
    EXPECT_EQ(b->header(0).freeCount, 1);
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'd').constData()));
    EXPECT_EQ(ref, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(DataTest, RecordUnderAForeignLockComesWithoutItsFirstBytes)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'q').constData()));
    // Filled with a marker so that bytes the read leaves alone can be told from bytes it delivers.
    QByteArray buf(30, '#');
    isamFailAt(IsamIoKind::Read, 1, WinLockViolation);
    // The result is false, yet the buffer is usable from byte 4 on. The caller must not take the
    // first four bytes, the live or free mark, from this read.
    EXPECT_FALSE(IsamGetRecUnderLock(b, 1, buf.data()));
    EXPECT_FALSE(IsamSuccess);
    EXPECT_EQ(IsamErrorNr, ErrRecordLockedElsewhere);
    EXPECT_EQ(buf, QByteArray(4, '#') + QByteArray(26, 'q'));

    EXPECT_TRUE(IsamGetRecUnderLock(b, 1, buf.data()));
    EXPECT_EQ(buf, record(30, 'q'));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(DataTest, ReadOnlyBlockRefusesChanges)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *w = open("log");
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(w, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamCloseFileBlock(w));
    // Compared again after the close: a read-only block must leave the file as it was, including
    // the header and the in-use byte.
    const QByteArray before = readAll(path("log.DAT"));

    FileBlock *b = open("log", true);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(IsamAddRec(b, ref, record(30, 'b').constData()));
    EXPECT_EQ(IsamErrorNr, ErrReadOnlyBlock);
    EXPECT_EQ(IsamErrorClass(), 2);
    EXPECT_FALSE(IsamPutRec(b, 1, record(30, 'b').constData()));
    EXPECT_EQ(IsamErrorNr, ErrReadOnlyBlock);
    EXPECT_FALSE(IsamDeleteRec(b, 1));
    EXPECT_EQ(IsamErrorNr, ErrReadOnlyBlock);

    // An I/O error on a read-only block is reported as 10397.
    QByteArray buf(30, '\0');
    // The same disk error gives ErrFileAccess on a writable block, as in the failed write test
    // above.
    isamFailAt(IsamIoKind::Read, 1, WinDiskFull);
    EXPECT_FALSE(IsamGetRec(b, 1, buf.data()));
    EXPECT_EQ(IsamErrorNr, ErrNetIoError);
    ASSERT_TRUE(IsamGetRec(b, 1, buf.data()));
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(readAll(path("log.DAT")), before);
}

} // namespace

} // namespace isamdata_test
