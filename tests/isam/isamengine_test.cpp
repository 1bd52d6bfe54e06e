// Engine start and stop, the call protocol and the life of a file block.
#include "isamtest.h"
#include "isam/IsamStatus.h"

#include <QDir>

#include <fcntl.h>

namespace isamengine_test {

using namespace qdisam;
using namespace isamtest;

namespace {

using EngineStartTest = EngineTest;
using BlockTest = EngineTest;

// The fixture has already started the engine, so this first IsamInit is the refused second start;
// the body ends with the engine running again.
TEST_F(EngineStartTest, InitRefusesBadArgumentsAndASecondStart)
{
    EXPECT_EQ(IsamInit(0, 160), 0);
    EXPECT_FALSE(IsamSuccess);
    EXPECT_EQ(IsamErrorNr, ErrAlreadyStarted);
    ASSERT_TRUE(IsamExit());
    EXPECT_FALSE(isamStarted());

    // Each row breaks one rule, so the error names the check that caught it. Seven buffers is one
    // short of the eight that mode 2 accepts below, while modes 1 and 3 come with enough buffers
    // and fail on the mode alone.
    const struct
    {
        int mode, buffers;
    } bad[] = {{2, 7}, {0, 0}, {1, 160}, {3, 8}};
    const int32_t expected[] = {ErrTooFewBuffersAsked, ErrTooFewBuffersAsked, ErrBadLockMode,
                                ErrBadLockMode};
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(IsamInit(bad[i].mode, bad[i].buffers), 0);
        EXPECT_FALSE(IsamSuccess);
        EXPECT_EQ(IsamErrorNr, expected[i]) << i;
        EXPECT_FALSE(isamStarted());
    }

    // Calls while the layer is stopped.
    EXPECT_FALSE(IsamCheckReady());
    EXPECT_EQ(IsamErrorNr, ErrNotStarted);
    EXPECT_FALSE(IsamExit());
    EXPECT_EQ(IsamErrorNr, ErrNotStarted);
    FileBlock *b = nullptr;
    // No table x was created, so ErrNotStarted instead of a missing-file code shows that the
    // engine state is checked before the disk.
    EXPECT_FALSE(IsamOpenFileBlock(b, table("x"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrNotStarted);

    // A successful start returns the buffer count, which is why 0 can stand for failure above. The
    // highest station follows the lock mode: 5 in mode 2 and 0 in mode 0.
    EXPECT_EQ(IsamInit(2, 8), 8);
    EXPECT_TRUE(IsamSuccess);
    EXPECT_EQ(IsamLockMode, 2);
    EXPECT_EQ(isamHighestStation(), 5);
    EXPECT_EQ(isamPoolSize(), 8);
    EXPECT_TRUE(IsamCheckReady());
    ASSERT_TRUE(IsamExit());
    EXPECT_EQ(isamPoolSize(), 0);
    EXPECT_EQ(IsamInit(0, 160), 160);
    EXPECT_EQ(isamHighestStation(), 0);
}

TEST_F(EngineStartTest, PeekCheckReadyKeepsAPendingError)
{
    // The peek answers the same question as IsamCheckReady but leaves the planted error for the
    // caller. IsamCheckReady wipes it to 0, so the peek has to be tested first.
    isamFail(ErrShortRead);
    EXPECT_TRUE(IsamPeekCheckReady());
    EXPECT_EQ(IsamErrorNr, ErrShortRead);
    EXPECT_TRUE(IsamCheckReady());
    EXPECT_EQ(IsamErrorNr, 0);
}

TEST_F(EngineStartTest, ErrorClasses)
{
    const struct
    {
        int32_t nr;
        int cls;
    } cases[] = {{0, 0},
                 {ErrFileNotFound, 1},
                 {ErrKeyNotFound, 1},
                 {NotFoundCodesLast, 1},
                 {ErrNoWayToMoveDataFile, 1},
                 {ErrPathNotFound, 2},
                 {ErrReadOnlyBlock, 2},
                 {ErrDriveNotReady, 2},
                 {ErrNoFreeStation, 2},
                 {ErrTableLockTimeout, 2},
                 {ErrReadLockFailed, 2},
                 {ErrRecordLockTimeout, 2},
                 {ErrOpenByteTimeout, 2},
                 {ErrOtherStationPresent, 2},
                 {10390, 2},
                 {ErrNetIoError, 2},
                 {ErrRefreshOrMoveFailed, 2},
                 {ErrAddRecRolledBack, 3},
                 {RolledBackCodesLast, 3},
                 {ErrTooFewPageBuffers, 4},
                 {ErrIndexUnusable, 4},
                 {ErrFileAccess, 4},
                 {10300, 4},
                 {ErrInvalidHandle, 4}};
    for (const auto &c : cases)
        EXPECT_EQ(IsamErrorClassOf(c.nr), c.cls) << c.nr;
}

TEST_F(BlockTest, CreateRefusesBadDefinitionsAndLeavesNoFile)
{
    IsamKeyDescs keys = {};
    keys[0] = {10, 0};
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 20, 1, keys));
    EXPECT_EQ(IsamErrorNr, ErrRecordTooShort);
    // Entries from keys[1] on still have length 0, yet the answer is ErrTooManyKeys, so a bad key
    // count outranks bad key lengths.
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 30, 111, keys));
    EXPECT_EQ(IsamErrorNr, ErrTooManyKeys);
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 20, 111, keys));
    EXPECT_EQ(IsamErrorNr, ErrTooManyKeys); // the last failing check
    keys[1] = {51, 0};
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 30, 2, keys));
    EXPECT_EQ(IsamErrorNr, ErrBadKeyLength);
    keys[1] = {0, 0};
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 30, 2, keys));
    EXPECT_EQ(IsamErrorNr, ErrBadKeyLength);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    // A failing write removes what was created.
    keys[1] = {20, 0};
    // Earlier writes have succeeded when the third one fails, so the create has files to clean up.
    // IsamErrorNr carries the general ErrFileAccess and IsamDosError the system's own code, 112
    // for a full disk.
    isamFailAt(IsamIoKind::Write, 3, WinDiskFull);
    EXPECT_FALSE(IsamCreateFileBlock(table("t"), 30, 2, keys));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosError, 112);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(BlockTest, CreateReplacesOldFilesOfAnyCase)
{
    // The old files are in lower case while the table is created as LOG. On a case-sensitive
    // system a plain create would leave both spellings side by side, five files in all; two remain
    // because the old pair is replaced and the .dia file goes.
    dir.writeFile("log.dat", "old");
    dir.writeFile("log.ix", "old");
    dir.writeFile("log.dia", "old");
    ASSERT_TRUE(createSample("LOG"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files.size(), 2) << files.join(",").toStdString();
    EXPECT_EQ(readAll(path(files.contains("log.ix") ? "log.ix" : "LOG.IX")).size(), 2988);
}

TEST_F(BlockTest, OpenedTableHasItsLayout)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->validity, IsamBlockMark);
    EXPECT_EQ(b->nrOfKeys, 2);
    // A section holds one page per key. A page takes 62 items of key length + 9 bytes, plus 6
    // bytes: 62 * 19 + 6 = 1184 for length 10 and 62 * 29 + 6 = 1804 for length 20, together 2988.
    // The second key's page therefore starts at offset 1184.
    EXPECT_EQ(b->sectionSize, 2988);
    EXPECT_EQ(b->sectionsPresent, 0);
    EXPECT_EQ(b->header(1).keyLen, 10);
    EXPECT_EQ(b->header(2).keyLen, 20);
    EXPECT_EQ(b->header(2).sectionOffset, 1184);
    EXPECT_EQ(b->header(2).duplicates, 1);
    EXPECT_EQ(b->header(1).pageItems, 62);
    EXPECT_FALSE(b->header(1).pathValid);
    EXPECT_EQ(b->header(1).pathDepth, 0);
    EXPECT_EQ(readAll(path("log.DAT")).size(), 30);
    EXPECT_EQ(readAll(path("log.IX")).size(), 2988);
    EXPECT_EQ(isamOpenBlocks().size(), 1u);
    EXPECT_FALSE(QFile::exists(path("log.DIA")));

    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(isamOpenBlocks().empty());
    // The close has set the caller's pointer to null, so later calls with the same variable get
    // ErrBadBlock instead of using the old block.
    EXPECT_FALSE(IsamCloseFileBlock(b));
    EXPECT_EQ(IsamErrorNr, ErrBadBlock);
    int32_t ref = 0;
    EXPECT_FALSE(IsamAddRec(b, ref, "x"));
    EXPECT_EQ(IsamErrorNr, ErrBadBlock);
}

TEST_F(BlockTest, ReFindSwitchReachesTheKeys)
{
    ASSERT_TRUE(createSample("log"));
    // The switch is read while the table is opened and copied into the key headers. Turning it off
    // straight after the open shows that the open table keeps its own copy.
    IsamReFind = true;
    FileBlock *b = open("log");
    IsamReFind = false;
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->header(1).reFind);
    EXPECT_TRUE(b->header(2).reFind);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(BlockTest, OpenRefusesDamagedOrMissingFiles)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = nullptr;

    QFile::rename(path("log.IX"), path("log.sik"));
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrIndexUnusable);
    QFile::rename(path("log.sik"), path("log.IX"));

    const QByteArray good = readAll(path("log.IX"));
    const struct
    {
        // Offset 12 holds the page size of the first key and offset 26 its items per page; the
        // second key's part starts at 1184. The key length is worked back as (page size - 6) /
        // items - 9, so 3726 gives 3720 / 62 - 9 = 51, which is out of range.
        int offset;
        QByteArray bytes;
        int32_t error;
    } cases[] = {
        {12, le32(1000), ErrPageSizeMismatch},                 // (1000 - 6) / 62 is not whole
        {26, le16(63), ErrTooManyPageItems},                   // more items than a page holds
        {12, le32(62 * (51 + 9) + 6), ErrKeyLengthOutOfRange}, // key length 51
        {1184 + 12, le32(62 * 1 + 6), ErrKeyLengthOutOfRange}, // key length 0 in the second key
    };
    for (const auto &c : cases) {
        writeAll(path("log.IX"), good);
        patch(path("log.IX"), c.offset, c.bytes);
        EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false));
        EXPECT_EQ(IsamErrorNr, c.error) << c.offset;
        EXPECT_EQ(b, nullptr);
    }

    // Items per page 0 is read as 62.
    writeAll(path("log.IX"), good);
    // With 0 taken as 62, the unchanged page size 1184 still yields (1184 - 6) / 62 - 9 = 10 as
    // the key length.
    patch(path("log.IX"), 26, le16(0));
    b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header(1).pageItems, 62);
    EXPECT_EQ(b->header(1).keyLen, 10);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // More than 110 keys in the data header.
    patch(path("log.DAT"), 16, le32(111));
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrHeaderTooManyKeys);
    EXPECT_TRUE(isamOpenBlocks().empty());

    // Failed opens left every file free.
    EXPECT_TRUE(IsamDeleteFileBlock(table("log")));
}

TEST_F(BlockTest, TableWithoutKeysNeedsNoIndex)
{
    IsamKeyDescs none = {};
    ASSERT_TRUE(IsamCreateFileBlock(table("plain"), 25, 0, none));
    EXPECT_FALSE(QFile::exists(path("plain.IX")));
    FileBlock *b = open("plain");
    ASSERT_NE(b, nullptr);
    // Without keys no index file is open, so add, flush and close have to do without ixFile. The
    // final 50 bytes are the header and one record of 25 each.
    EXPECT_FALSE(b->ixFile.isOpen());
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(25, 'p').constData()));
    ASSERT_TRUE(IsamFlushFileBlock(b));
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(readAll(path("plain.DAT")).size(), 50);
}

TEST_F(BlockTest, IndexPartOfTheName)
{
    // A semicolon separates the data file's path from the index file's. Create, open and delete
    // need the same combined name to find both files.
    const QByteArray name = table("daten") + ';' + table("index/schluessel");
    IsamKeyDescs keys = {};
    keys[0] = {10, 0};
    EXPECT_FALSE(IsamCreateFileBlock(name, 30, 1, keys)); // folder missing
    EXPECT_EQ(IsamErrorNr, ErrPathNotFound);
    EXPECT_FALSE(QFile::exists(path("daten.DAT")));
    QDir().mkpath(path("index"));
    ASSERT_TRUE(IsamCreateFileBlock(name, 30, 1, keys));
    EXPECT_TRUE(QFile::exists(path("daten.DAT")));
    EXPECT_TRUE(QFile::exists(path("index/schluessel.IX")));
    FileBlock *b = nullptr;
    ASSERT_TRUE(IsamOpenFileBlock(b, name, false, false, false, false, false));
    EXPECT_TRUE(b->ixFile.isOpen());
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_TRUE(IsamDeleteFileBlock(name));
    EXPECT_FALSE(QFile::exists(path("index/schluessel.IX")));
    EXPECT_FALSE(QFile::exists(path("daten.DAT")));
}

TEST_F(BlockTest, NamesKeepEveryCharacterTheSystemHolds)
{
    const QString folder = QString::fromUtf8("Юрий Ölmann");
    QDir().mkpath(path(folder));
    ASSERT_TRUE(createSample(folder + "/log"));
    EXPECT_TRUE(QFile::exists(path(folder + "/log.DAT")));
    // The lookup has to ignore case for Cyrillic letters and umlauts as well as for ASCII. The
    // final size of 60, header plus one record of 30, shows that the record reached the original
    // file and not a second one.
    FileBlock *b = open(folder.toUpper() + "/LOG");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'u').constData()));
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(readAll(path(folder + "/log.DAT")).size(), 60);
}

TEST_F(BlockTest, DeleteReportsTheDataFile)
{
    ASSERT_TRUE(createSample("log"));
    dir.writeFile("log.DIA", QByteArray(1, '\0'));
    EXPECT_TRUE(IsamDeleteFileBlock(table("log")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(IsamDeleteFileBlock(table("log")));
    EXPECT_EQ(IsamErrorNr, ErrFileNotFound);
    EXPECT_EQ(IsamDosFunction, 0x4100);

    // An open table cannot be deleted.
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    // The sharing violation, system code 32, must leave the index in place as well, or the open
    // table would be left without its keys on disk.
    EXPECT_FALSE(IsamDeleteFileBlock(table("log")));
    EXPECT_EQ(IsamDosError, 32);
    EXPECT_TRUE(QFile::exists(path("log.IX")));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(BlockTest, SecondExclusiveOpenFailsWithSharingViolation)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *a = open("log");
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosFunction, 0x6C00);
    EXPECT_EQ(IsamDosError, 32);
    EXPECT_EQ(isamOpenBlocks().size(), 1u);
    ASSERT_TRUE(IsamCloseFileBlock(a));

    // Read-only opens share the table.
    FileBlock *r1 = open("log", true);
    FileBlock *r2 = open("log", true);
    ASSERT_NE(r1, nullptr);
    ASSERT_NE(r2, nullptr);
    ASSERT_TRUE(IsamCloseFileBlock(r1));
    ASSERT_TRUE(IsamCloseFileBlock(r2));
}

TEST_F(BlockTest, StaleDialogFileIsRemovedOutsideSaveMode)
{
    ASSERT_TRUE(createSample("log"));
    dir.writeFile("log.DIA", QByteArray(1, '\0'));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->diaFile.isOpen());
    EXPECT_FALSE(QFile::exists(path("log.DIA")));
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // A read-only open leaves it in place.
    dir.writeFile("log.DIA", QByteArray(1, '\0'));
    b = open("log", true);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_TRUE(QFile::exists(path("log.DIA")));
}

TEST_F(BlockTest, FailedCloseStillFreesTheBlock)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    // A range lock whose release fails makes the data file's close fail.
    IsamLockMode = 2;
    const int64_t datHandle = b->datFile.handle;
    const int lockedFiles = isamLockTableFiles();
    ASSERT_TRUE(IsamLockRange(datHandle, 30, 4, 0, 64));
    ASSERT_EQ(isamLockTableFiles(), lockedFiles + 1);
    isamFailAt(IsamIoKind::Unlock, 1, WinInvalidHandle);
    EXPECT_FALSE(IsamCloseFileBlock(b));
    EXPECT_EQ(IsamErrorNr, ErrCloseFailed);
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(isamOpenBlocks().empty());
    // The data file's handle is closed and its entry has left the lock table all the same.
    EXPECT_EQ(::fcntl(int(datHandle), F_GETFD), -1);
    EXPECT_TRUE(isamLockTableRanges(datHandle).empty());
    EXPECT_EQ(isamLockTableFiles(), lockedFiles);
    IsamLockMode = 0;
}

TEST_F(BlockTest, ExitReportsAFailedCloseAndStaysStarted)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    // The injected failure hits the first write of the shutdown, and only that one. The table
    // stays open and the engine started, so the caller can repeat IsamExit once the cause is gone,
    // as the second call below does.
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamExit());
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosError, 112);
    EXPECT_TRUE(isamStarted());
    EXPECT_EQ(isamOpenBlocks().size(), 1u);
    // Byte 20 of the data header tells whether the table was closed properly: it is still 1 after
    // the failed close and 0 after the good one.
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 1);

    ASSERT_TRUE(IsamExit());
    EXPECT_FALSE(isamStarted());
    EXPECT_EQ(readAll(path("log.DAT")).at(20), 0);
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1);
}

TEST_F(BlockTest, EntryChecksKeyNumbers)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    // The call word carries a flag and the key number together. The sample table has two keys, so
    // 2 passes, while 3 and 0 lie just outside the range.
    EXPECT_TRUE(isamEntry(b, CallCheckKey | 2));
    EXPECT_FALSE(isamEntry(b, CallCheckKey | 3));
    EXPECT_EQ(IsamErrorNr, ErrBadKeyNumber);
    EXPECT_FALSE(isamEntry(b, CallCheckKey | 0));
    EXPECT_EQ(IsamErrorNr, ErrBadKeyNumber);
    EXPECT_FALSE(isamEntry(nullptr, 0));
    EXPECT_EQ(IsamErrorNr, ErrBadBlock);
    FileBlock stranger;
    EXPECT_FALSE(isamEntry(&stranger, 0));
    EXPECT_EQ(IsamErrorNr, ErrBadBlock);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamengine_test
