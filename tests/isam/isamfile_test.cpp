// File layer: status, names, case variants, sharing, byte-range locks, memory copy.
#include "isamtest.h"
#include "isam/IsamStatus.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace isamfile_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// These tests run the file layer against real files in a test folder and compare the returned
// flag, the status globals and the bytes on disk. IsamDosError and IsamDosFunction hold on to the
// first failure until IsamClearStatus, so a test clears the status before a failure whose values
// it checks. Faults planned with isamFailAt take the place of system errors that are hard to
// provoke, and two handles on one file play the part of two users.
class FileTest : public EngineTest
{
protected:
    // Opens the named file into f.
    bool openFile(IsamFile &f, const QString &name, bool shared, bool readOnly = false,
                  bool memoryMode = false)
    {
        // The name has to be in f before the open, because IsamOpenFile takes no name of its own.
        IsamSetFileName(f, table(name));
        return IsamOpenFile(f, shared, readOnly, memoryMode);
    }

    // In mode 2 a range held by one handle is refused to another. Tests that leave the mode alone
    // see ranges that are only counted in the table.
    void netMode() { IsamLockMode = 2; }
};

TEST_F(FileTest, MissingFileAndFolderKeepTheFirstFailure)
{
    IsamClearStatus();
    IsamFile f;
    IsamSetFileName(f, table("fehlt.dat"));
    EXPECT_FALSE(IsamOpenFile(f, false, false, false));
    EXPECT_FALSE(IsamSuccess);
    EXPECT_EQ(IsamErrorNr, ErrFileNotFound);
    EXPECT_EQ(IsamDosFunction, 0x6C00);
    EXPECT_EQ(IsamDosError, 2);
    EXPECT_FALSE(f.isOpen());

    // A second failure before the next clear keeps the first operation and error.
    IsamFile g;
    // The folder "kein" does not exist, so this open fails for another reason than the first one,
    // which found the folder but not the file.
    IsamSetFileName(g, table("kein/ordner.dat"));
    EXPECT_FALSE(IsamOpenFile(g, false, false, false));
    // IsamErrorNr and FileDosError follow the newest failure, while IsamDosError still shows the 2
    // from fehlt.dat. IsamDosFunction cannot show the difference here, since both failures were
    // opens.
    EXPECT_EQ(IsamErrorNr, ErrPathNotFound);
    EXPECT_EQ(IsamDosError, 2);
    EXPECT_EQ(IsamDosFunction, 0x6C00);
    EXPECT_EQ(FileDosError, 3);

    // The same open after a clear now yields 3 in IsamDosError, which proves that the 2 above was
    // held over and not found anew.
    IsamClearStatus();
    EXPECT_FALSE(IsamOpenFile(g, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrPathNotFound);
    EXPECT_EQ(IsamDosError, 3);

    IsamClearStatus();
    EXPECT_FALSE(IsamDeleteFile(table("fehlt.dat")));
    EXPECT_EQ(IsamErrorNr, ErrFileNotFound);
    EXPECT_EQ(IsamDosFunction, 0x4100);
    IsamClearStatus();
    // Create reports the same operation code as open, so the code alone does not tell the two
    // apart; delete has its own, 0x4100.
    EXPECT_FALSE(IsamCreateFile(g, false));
    EXPECT_EQ(IsamErrorNr, ErrPathNotFound);
    EXPECT_EQ(IsamDosFunction, 0x6C00);
}

TEST_F(FileTest, ErrnoTable)
{
    // Pairs of errno and the Windows error number the layer reports for it. Several errno values
    // may share a number: EMFILE and ENFILE both become 4.
    const struct
    {
        int err;
        int32_t win;
    } cases[] = {{ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4}, {EBADF, 6},   {EROFS, 12},
                 {EAGAIN, 33}, {EACCES, 5}, {ENOSPC, 112}, {EIO, 31}};
    for (const auto &c : cases)
        EXPECT_EQ(winErrorFromErrno(c.err), c.win) << c.err;
    // This plain file is used below as if it were a folder.
    dir.writeFile("da.txt", "x");
    // ENOENT alone does not say whether the file or its folder is missing, so the path is passed
    // too. With the folder present the result is 2; with a missing folder, or a file in the
    // folder's place, it is 3.
    EXPECT_EQ(winErrorFromErrno(ENOENT, QFile::encodeName(path("fehlt.txt"))), 2);
    EXPECT_EQ(winErrorFromErrno(ENOENT, QFile::encodeName(path("fehlt/x.txt"))), 3);
    EXPECT_EQ(winErrorFromErrno(ENOENT, QFile::encodeName(path("da.txt/x.txt"))), 3);
}

TEST_F(FileTest, StatusImageRoundTrip)
{
    IsamSuccess = false;
    IsamErrorNr = ErrFileAccess;
    // The value needs more than 16 bits on purpose, to show what the image drops.
    IsamDosError = 0x12345;
    IsamDosFunction = 0x3F00;
    IsamStatusImage image;
    IsamSaveStatus(image);
    // Byte 0 is the success flag. Bytes 1 to 4 are IsamErrorNr with the low byte first, 0x279C or
    // 10140. Bytes 5 and 6 keep 0x2345 of 0x12345, and bytes 7 and 8 hold 0x3F00.
    const uint8_t expected[9] = {0, 0x9C, 0x27, 0, 0, 0x45, 0x23, 0x00, 0x3F};
    EXPECT_EQ(std::memcmp(image.bytes, expected, 9), 0);
    // Clearing in between makes sure that the values checked below can only come from the image.
    IsamClearStatus();
    IsamRestoreStatus(image);
    EXPECT_FALSE(IsamSuccess);
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosError, 0x2345); // the low 16 bits, zero-extended
    EXPECT_EQ(IsamDosFunction, 0x3F00);
}

TEST_F(FileTest, SplitNamesAndForceExtension)
{
    QByteArray l, r;
    // Only the first semicolon separates; later ones stay in the right-hand name.
    IsamSplitNames("a/b;c/d;e", l, r);
    EXPECT_EQ(l, "a/b");
    EXPECT_EQ(r, "c/d;e");
    // Without a semicolon both results receive the whole name, so the right one is not left empty.
    IsamSplitNames("a/b", l, r);
    EXPECT_EQ(l, "a/b");
    EXPECT_EQ(r, "a/b");

    // Only a dot after the last slash counts as the start of an extension, so "/daten.v2/log" gets
    // one appended. Of several dots the last one decides, and a trailing dot is reused instead of
    // doubled.
    const struct
    {
        const char *name, *ext, *expected;
    } cases[] = {
        {"/daten.v2/log", "DAT", "/daten.v2/log.DAT"},
        {"/daten/log.abc", "IX", "/daten/log.IX"},
        {"/daten/log.", "DIA", "/daten/log.DIA"},
        {"log.tar.gz", "DAT", "log.tar.DAT"},
        {"log", "IX", "log.IX"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsamForceExtension(c.name, c.ext), QByteArray(c.expected)) << c.name;
}

TEST_F(FileTest, NamesResolveAcrossCase)
{
    QDir().mkpath(path("Alt"));
    dir.writeFile("Alt/log.ix", "abc");
    // Folder and file both differ in case from what is on disk, so each part of the path has to be
    // matched, not just the last.
    const QByteArray upper = table("ALT/LOG.IX");
    EXPECT_TRUE(IsamFileExists(upper));
    EXPECT_EQ(isamResolveName(upper), table("Alt/log.ix"));

    IsamFile f;
    IsamSetFileName(f, upper);
    ASSERT_TRUE(IsamOpenFile(f, false, false, false));
    int32_t size = 0;
    EXPECT_TRUE(IsamFileSize(f, size));
    // Three bytes show that the existing "abc" was opened under the other spelling.
    EXPECT_EQ(size, 3);
    ASSERT_TRUE(IsamCloseFile(f));

    // Create empties the existing variant instead of leaving it beside a new file.
    ASSERT_TRUE(IsamCreateFile(f, false));
    ASSERT_TRUE(IsamCloseFile(f));
    EXPECT_EQ(QDir(path("Alt")).entryList(QDir::Files), QStringList{"log.ix"});
    EXPECT_EQ(readAll(path("Alt/log.ix")).size(), 0);

    // Create leaves no other spelling beside the file it creates.
    dir.writeFile("Alt/LOG.IX", "x");
    // Now both log.ix and LOG.IX exist. The exact spelling asked for survives and the other one
    // goes, whereas above, with no exact match, the existing spelling was kept.
    IsamSetFileName(f, table("Alt/LOG.IX"));
    ASSERT_TRUE(IsamCreateFile(f, false));
    ASSERT_TRUE(IsamCloseFile(f));
    EXPECT_EQ(QDir(path("Alt")).entryList(QDir::Files), QStringList{"LOG.IX"});

    // Delete removes every variant.
    dir.writeFile("Alt/log.ix", "x");
    // The name asked for matches neither of the two files exactly, yet both must go.
    EXPECT_TRUE(IsamDeleteFile(table("alt/Log.Ix")));
    EXPECT_TRUE(QDir(path("Alt")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(IsamFileExists(upper));
}

TEST_F(FileTest, ReadPastTheEndAndPlannedFaults)
{
    dir.writeFile("f.dat", QByteArray(10, 'a'));
    IsamFile f;
    ASSERT_TRUE(openFile(f, "f.dat", false));
    char buf[8];
    IsamClearStatus();
    // Bytes 8 to 11 are wanted but the file ends after byte 9. The system call itself does not
    // fail, hence a short read with a system error of 0.
    EXPECT_FALSE(IsamReadAt(f, 8, 4, buf));
    EXPECT_EQ(IsamErrorNr, ErrShortRead);
    EXPECT_EQ(IsamDosError, 0);

    int32_t count = -1;
    IsamClearStatus();
    ASSERT_TRUE(IsamSeek(f, 8));
    // This variant accepts a short result: it succeeds and reports the 2 bytes left of the 8
    // wanted. It reads from the current position, so the seek must come first.
    EXPECT_TRUE(IsamReadHereCount(f, buf, 8, count));
    EXPECT_EQ(count, 2);

    IsamClearStatus();
    // The number counts calls of that kind from here on: with 2, the first read passes and the
    // second fails.
    isamFailAt(IsamIoKind::Read, 2, WinInvalidHandle);
    EXPECT_TRUE(IsamReadAt(f, 0, 4, buf));
    EXPECT_FALSE(IsamReadAt(f, 0, 4, buf));
    EXPECT_EQ(IsamErrorNr, ErrInvalidHandle);
    EXPECT_EQ(IsamDosFunction, 0x3F00);
    EXPECT_EQ(IsamDosError, 6);
    EXPECT_TRUE(IsamReadAt(f, 0, 4, buf)); // the plan fires once

    IsamClearStatus();
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamWriteAt(f, 0, 4, "abcd"));
    // A full disk has no error number of its own and ends up as ErrFileAccess; only IsamDosError
    // tells the cause. An invalid handle, as above, does get its own number.
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosFunction, 0x4000);
    EXPECT_EQ(IsamDosError, 112);
    ASSERT_TRUE(IsamCloseFile(f));
    // The planned fault strikes before anything is written, so all ten bytes are unchanged.
    EXPECT_EQ(readAll(path("f.dat")), QByteArray(10, 'a'));

    IsamClearStatus();
    EXPECT_FALSE(IsamReadAt(f, 0, 4, buf)); // closed
    EXPECT_EQ(IsamErrorNr, ErrInvalidHandle);
}

TEST_F(FileTest, WriteOfLengthZeroCutsTheFile)
{
    dir.writeFile("f.dat", QByteArray(10, 'a'));
    IsamFile f;
    ASSERT_TRUE(openFile(f, "f.dat", false));
    // Length 0 does not mean "nothing to do": it cuts the file at the offset, here from 10 bytes
    // to 4. A caller with a computed length must rule out 0 unless it wants the cut. No data is
    // needed, so the buffer may be null.
    ASSERT_TRUE(IsamWriteAt(f, 4, 0, nullptr));
    int32_t size = 0;
    ASSERT_TRUE(IsamFileSize(f, size));
    EXPECT_EQ(size, 4);
    int32_t pos = 0;
    ASSERT_TRUE(IsamFilePosition(f, pos));
    EXPECT_EQ(pos, 4); // the size query seeks to the end
    ASSERT_TRUE(IsamWriteHere(f, "xy", 2));
    ASSERT_TRUE(IsamCloseFile(f));
    EXPECT_EQ(readAll(path("f.dat")), QByteArray("aaaaxy"));
}

TEST_F(FileTest, ZeroFillWritesExactlyTheCount)
{
    for (int count : {1000, 1500, 5000}) {
        // The file is written anew for each count, so zeros from the previous round cannot hide a
        // fill that is too short.
        dir.writeFile("z.dat", QByteArray(8000, 'x'));
        IsamFile f;
        ASSERT_TRUE(openFile(f, "z.dat", false));
        ASSERT_TRUE(IsamZeroFill(f, 100, count));
        ASSERT_TRUE(IsamCloseFile(f));
        const QByteArray bytes = readAll(path("z.dat"));
        EXPECT_EQ(bytes.size(), 8000);
        EXPECT_EQ(bytes.mid(100, count), QByteArray(count, '\0')) << count;
        // The bytes on either side must survive. For a count of 1000 the zeros cover 100 to 1099,
        // so 99 and 1100 are still 'x'.
        EXPECT_EQ(bytes.at(99), 'x');
        EXPECT_EQ(bytes.at(100 + count), 'x') << count;
    }
}

TEST_F(FileTest, MemoryCopyLeavesTheDiskAlone)
{
    dir.writeFile("m.dat", "0123456789");
    IsamFile f;
    ASSERT_TRUE(openFile(f, "m.dat", false, false, true));
    // The write starts inside the ten bytes and runs past them, so the copy must grow to 8 + 4 =
    // 12.
    ASSERT_TRUE(IsamWriteAt(f, 8, 4, "WXYZ"));
    int32_t size = 0;
    ASSERT_TRUE(IsamFileSize(f, size));
    EXPECT_EQ(size, 12);
    char buf[6] = {};
    // Bytes 6 and 7 come from the file as loaded, 8 to 11 from the write.
    ASSERT_TRUE(IsamReadAt(f, 6, 6, buf));
    EXPECT_EQ(QByteArray(buf, 6), QByteArray("67WXYZ"));
    ASSERT_TRUE(IsamWriteAt(f, 3, 0, nullptr));
    ASSERT_TRUE(IsamFileSize(f, size));
    EXPECT_EQ(size, 3);
    // Flush reports success although it writes nothing back; changes made in memory mode are lost
    // at close.
    EXPECT_TRUE(IsamFlushFile(f, true));
    EXPECT_EQ(readAll(path("m.dat")), QByteArray("0123456789"));
    ASSERT_TRUE(IsamCloseFile(f));
    EXPECT_EQ(readAll(path("m.dat")), QByteArray("0123456789"));
}

TEST_F(FileTest, MappedViewServesTheReads)
{
    dir.writeFile("v.dat", "abcdefghij");
    IsamFile f;
    ASSERT_TRUE(openFile(f, "v.dat", false, false, true));
    ASSERT_TRUE(IsamMapFile(f));
    int32_t size = 0, pos = 0;
    ASSERT_TRUE(IsamFileSize(f, size));
    EXPECT_EQ(size, 10);
    char buf[3];
    ASSERT_TRUE(IsamReadAt(f, 4, 3, buf));
    EXPECT_EQ(QByteArray(buf, 3), QByteArray("efg"));
    // A read served from the view still moves the position, to 4 + 3 = 7, so calls that work from
    // the current position carry on correctly.
    ASSERT_TRUE(IsamFilePosition(f, pos));
    EXPECT_EQ(pos, 7);
    EXPECT_FALSE(IsamReadAt(f, 8, 3, buf));
    EXPECT_EQ(IsamErrorNr, ErrShortRead);
    ASSERT_TRUE(IsamCloseFile(f));
    // The view ends with the file, and the pointer is reset so that no later read can go through
    // it.
    EXPECT_EQ(f.view, nullptr);
}

TEST_F(FileTest, DescriptorMappingAndLocksGoWithTheFile)
{
    dir.writeFile("o.dat", "abcdefghij");
    // The system lists mappings under the resolved path. Without this step a symbolic link in the
    // test folder's path would keep the search from matching.
    const QByteArray real = QFile::encodeName(QFileInfo(path("o.dat")).canonicalFilePath());
    auto mapped = [&] { return readAll("/proc/self/maps").contains(real); };
    // Kept outside the block, because the lock table is queried by handle after f is gone.
    int64_t handle = IsamClosedHandle;
    {
        // No close follows in this block: the end of f's lifetime alone has to release descriptor,
        // mapping and lock.
        IsamFile f;
        ASSERT_TRUE(openFile(f, "o.dat", true, false, true));
        ASSERT_TRUE(IsamMapFile(f));
        ASSERT_TRUE(IsamLockRange(f.handle, 0, 4, 0, 64));
        handle = f.handle;
        // Without this check the negative one after the block would also pass if the path were
        // never found.
        EXPECT_TRUE(mapped());
    }
    EXPECT_FALSE(mapped());
    EXPECT_TRUE(isamLockTableRanges(handle).empty());
    // No open holds the file any more: it opens without sharing.
    IsamFile g;
    EXPECT_TRUE(openFile(g, "o.dat", false)) << IsamDosError;
    // Naming an open file anew, or opening it again, lets go of what it held.
    IsamSetFileName(g, table("p.dat"));
    EXPECT_FALSE(g.isOpen());
    IsamFile h;
    // An open without sharing would be refused if g still held o.dat. The next line opens h over
    // itself, which works only if its own hold is dropped first.
    EXPECT_TRUE(openFile(h, "o.dat", false)) << IsamDosError;
    EXPECT_TRUE(IsamOpenFile(h, false, false, false)) << IsamDosError;
    ASSERT_TRUE(IsamCloseFile(h));
}

TEST_F(FileTest, FlushWithTooManyFilesReopensOrRefuses)
{
    dir.writeFile("r.dat", "abc");
    IsamFile f;
    ASSERT_TRUE(openFile(f, "r.dat", false));
    IsamClearStatus();
    isamFailAt(IsamIoKind::Flush, 1, WinTooManyOpenFiles);
    // Called this way, the flush does not reopen the file. It fails with an error number of its
    // own and leaves the file open.
    EXPECT_FALSE(IsamFlushFile(f, true));
    EXPECT_EQ(IsamErrorNr, ErrFlushReopenRefused);
    EXPECT_EQ(IsamDosFunction, 0x6800);
    EXPECT_EQ(IsamDosError, 4);
    EXPECT_TRUE(f.isOpen());

    IsamClearStatus();
    bool reopened = false;
    isamFailAt(IsamIoKind::Flush, 1, WinTooManyOpenFiles);
    // With false and a flag to fill, the same fault is overcome by reopening. The call succeeds,
    // and the flag tells the caller that it happened.
    EXPECT_TRUE(IsamFlushFile(f, false, &reopened));
    EXPECT_TRUE(reopened);
    EXPECT_TRUE(f.isOpen());
    char buf[3];
    EXPECT_TRUE(IsamReadAt(f, 0, 3, buf));

    IsamClearStatus();
    // Only the shortage of handles leads to a reopen. A full disk fails the flush even with the
    // arguments that allowed it above.
    isamFailAt(IsamIoKind::Flush, 1, WinDiskFull);
    EXPECT_FALSE(IsamFlushFile(f, false, &reopened));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    ASSERT_TRUE(IsamCloseFile(f));
}

TEST_F(FileTest, OpenWithoutSharingExcludesOtherOpens)
{
    dir.writeFile("s.dat", "abc");
    // A second open succeeds when both share, or when the first shares and the second only reads.
    // If the first does not share, even a reader is refused.
    const struct
    {
        bool firstShared, secondShared, secondReadOnly, ok;
    } cases[] = {
        {true, true, false, true},   {true, false, true, true}, {true, false, false, false},
        {false, true, false, false}, {false, false, true, false},
    };
    for (const auto &c : cases) {
        IsamFile a, b;
        ASSERT_TRUE(openFile(a, "s.dat", c.firstShared));
        IsamClearStatus();
        EXPECT_EQ(openFile(b, "s.dat", c.secondShared, c.secondReadOnly), c.ok)
            << c.firstShared << c.secondShared << c.secondReadOnly;
        if (!c.ok) {
            EXPECT_EQ(IsamErrorNr, ErrFileAccess);
            EXPECT_EQ(IsamDosError, 32);
            EXPECT_FALSE(b.isOpen());
        } else {
            ASSERT_TRUE(IsamCloseFile(b));
        }
        // Each row needs the file free again, or its first open would meet the handle of the row
        // before.
        ASSERT_TRUE(IsamCloseFile(a));
    }

    // Create, delete, rename and copy of a held file fail with a sharing violation.
    IsamFile a, c;
    ASSERT_TRUE(openFile(a, "s.dat", true));
    IsamSetFileName(c, table("s.dat"));
    IsamClearStatus();
    // The sharing check has to come before the file is emptied, otherwise a refused create would
    // already have destroyed the data.
    EXPECT_FALSE(IsamCreateFile(c, false));
    EXPECT_EQ(IsamDosError, 32);
    EXPECT_EQ(readAll(path("s.dat")), QByteArray("abc")); // not emptied
    IsamClearStatus();
    EXPECT_FALSE(IsamDeleteFile(table("s.dat")));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosError, 32);
    IsamClearStatus();
    EXPECT_FALSE(IsamRenameFile(c, table("t.dat")));
    EXPECT_EQ(IsamDosFunction, 0x5600);
    EXPECT_EQ(IsamDosError, 32);
    IsamClearStatus();
    // Copy reports ErrShortWrite whatever went wrong: here the source is held, further down the
    // target already exists.
    EXPECT_FALSE(IsamCopyFile(table("s.dat"), table("u.dat"), false));
    EXPECT_EQ(IsamErrorNr, ErrShortWrite);
    ASSERT_TRUE(IsamCloseFile(a));

    IsamClearStatus();
    EXPECT_TRUE(IsamCopyFile(table("s.dat"), table("u.dat"), false));
    EXPECT_FALSE(IsamCopyFile(table("s.dat"), table("u.dat"), false)); // target exists
    EXPECT_EQ(IsamErrorNr, ErrShortWrite);
    IsamClearStatus();
    // With true as the last argument the source is removed after the copy, which makes it a move.
    EXPECT_TRUE(IsamCopyFile(table("u.dat"), table("v.dat"), true));
    EXPECT_FALSE(QFile::exists(path("u.dat")));
    EXPECT_EQ(readAll(path("v.dat")), QByteArray("abc"));
    // The refused rename above left the name in c as it was, so the same call now finds s.dat.
    EXPECT_TRUE(IsamRenameFile(c, table("t.dat")));
    EXPECT_EQ(readAll(path("t.dat")), QByteArray("abc"));
    EXPECT_FALSE(QFile::exists(path("s.dat")));
}

TEST_F(FileTest, LockTableCountsReferences)
{
    netMode();
    dir.writeFile("l.dat", QByteArray(200, 'a'));
    IsamFile a, b;
    ASSERT_TRUE(openFile(a, "l.dat", true));
    ASSERT_TRUE(openFile(b, "l.dat", true));

    // Locking the same range twice through one handle adds to a count instead of making a second
    // entry. Each lock needs its own unlock, and the range is free for others only when the count
    // reaches 0.
    ASSERT_TRUE(IsamLockRange(a.handle, 100, 4, 0, 64));
    ASSERT_TRUE(IsamLockRange(a.handle, 100, 4, 0, 64));
    ASSERT_EQ(isamLockTableRanges(a.handle).size(), 1u);
    EXPECT_EQ(isamLockTableRanges(a.handle)[0].refCount, 2);

    EXPECT_TRUE(IsamUnlockRange(a.handle, 100, 4));
    EXPECT_FALSE(IsamLockRange(b.handle, 100, 4, 0, 64)); // still held
    EXPECT_TRUE(IsamUnlockRange(a.handle, 100, 4));
    EXPECT_FALSE(IsamUnlockRange(a.handle, 100, 4));
    EXPECT_TRUE(IsamLockRange(b.handle, 100, 4, 0, 64));
    EXPECT_TRUE(IsamUnlockRange(b.handle, 100, 4));

    // Same start, other length: refused by the table without a system call.
    ASSERT_TRUE(IsamLockRange(a.handle, 100, 4, 0, 64));
    // The zero serves as a marker: a system call would overwrite it with its operation code.
    FileDosFunction = 0;
    EXPECT_FALSE(IsamLockRange(a.handle, 100, 8, 768, 64));
    EXPECT_EQ(FileDosFunction, 0);
    EXPECT_FALSE(IsamUnlockRange(a.handle, 100, 8));

    // One handle refuses an overlapping lock of its own, as Windows does.
    IsamClearStatus();
    // Bytes 102 to 105 overlap the held 100 to 103. A lock starting at 104 only touches them and
    // is granted.
    EXPECT_FALSE(IsamLockRange(a.handle, 102, 4, 0, 64));
    EXPECT_EQ(IsamDosFunction, 0x5C00);
    EXPECT_EQ(IsamDosError, 33);
    EXPECT_TRUE(IsamLockRange(a.handle, 104, 4, 0, 64)); // adjacent

    // Never a lock of length 0; ranges reaching 2^31 work.
    EXPECT_FALSE(IsamLockRange(a.handle, 50, 0, 0, 64));
    // 0x7FFF0001 + 65535 is exactly 2^31, one more than a signed 32-bit number can hold, so the
    // end of a range must be computed in a wider type. The byte at 0x7FFFFFFE lies inside and is
    // refused to b.
    EXPECT_TRUE(IsamLockRange(a.handle, 0x7FFF0001, 65535, 0, 64));
    EXPECT_FALSE(IsamLockRange(b.handle, 0x7FFFFFFE, 1, 0, 64));

    // Closing releases every range of the handle.
    ASSERT_TRUE(IsamCloseFile(a));
    EXPECT_TRUE(isamLockTableRanges(a.handle).empty());
    // Bytes 100 to 107 span both ranges that a held, so this succeeds only if neither was left
    // behind.
    EXPECT_TRUE(IsamLockRange(b.handle, 100, 8, 0, 64));
    EXPECT_TRUE(IsamLockRange(b.handle, 0x7FFFFFFE, 1, 0, 64));
    ASSERT_TRUE(IsamCloseFile(b));
    EXPECT_EQ(isamLockTableFiles(), 0);
}

TEST_F(FileTest, SingleUserModeCountsWithoutSystemLocks)
{
    dir.writeFile("l.dat", QByteArray(200, 'a'));
    IsamFile a, b;
    ASSERT_TRUE(openFile(a, "l.dat", true));
    ASSERT_TRUE(openFile(b, "l.dat", true));
    // Without net mode neither the second handle nor the overlap at 102 is refused. The table just
    // records them, one entry per start, which gives a two entries.
    EXPECT_TRUE(IsamLockRange(a.handle, 100, 4, 768, 64));
    EXPECT_TRUE(IsamLockRange(b.handle, 100, 4, 768, 64));
    EXPECT_TRUE(IsamLockRange(a.handle, 102, 4, 768, 64));
    EXPECT_EQ(isamLockTableRanges(a.handle).size(), 2u);
    EXPECT_TRUE(IsamUnlockAllRanges(a.handle));
    EXPECT_TRUE(isamLockTableRanges(a.handle).empty());
    ASSERT_TRUE(IsamCloseFile(a));
    ASSERT_TRUE(IsamCloseFile(b));
}

TEST_F(FileTest, LockRetriesFollowTheClock)
{
    netMode();
    std::vector<int> sleeps;
    // The hook records the pauses instead of waiting, so the test can check the timing without
    // taking the time.
    isamEnvironment().sleepMs = [&](int ms) { sleeps.push_back(ms); };
    dir.writeFile("l.dat", QByteArray(200, 'a'));
    IsamFile a, b;
    ASSERT_TRUE(openFile(a, "l.dat", true));
    ASSERT_TRUE(openFile(b, "l.dat", true));
    ASSERT_TRUE(IsamLockRange(a.handle, 10, 4, 0, 64));

    // A limit of 768 with pauses of 64 gives 12 attempts and 11 pauses between them, 11 * 64 =
    // 704. No pause follows the last attempt.
    EXPECT_FALSE(IsamLockRange(b.handle, 12, 4, 768, 64));
    EXPECT_EQ(sleeps.size(), 11u); // 12 attempts
    int total = 0;
    for (int s : sleeps)
        total += s;
    EXPECT_EQ(total, 704);

    sleeps.clear();
    EXPECT_FALSE(IsamLockRange(b.handle, 12, 4, 0, 64));
    EXPECT_TRUE(sleeps.empty()); // one attempt

    // The lock comes free during the retries.
    sleeps.clear();
    // The third pause releases the lock, so the fourth attempt succeeds and no further pause may
    // follow.
    isamEnvironment().sleepMs = [&](int ms) {
        sleeps.push_back(ms);
        if (sleeps.size() == 3)
            IsamUnlockRange(a.handle, 10, 4);
    };
    EXPECT_TRUE(IsamLockRange(b.handle, 12, 4, 768, 64));
    EXPECT_EQ(sleeps.size(), 3u);
    ASSERT_TRUE(IsamCloseFile(a));
    ASSERT_TRUE(IsamCloseFile(b));
}

TEST_F(FileTest, PlannedLockAndUnlockFaults)
{
    netMode();
    dir.writeFile("l.dat", QByteArray(200, 'a'));
    IsamFile a;
    ASSERT_TRUE(openFile(a, "l.dat", true));
    isamFailAt(IsamIoKind::Lock, 1, WinLockViolation);
    IsamClearStatus();
    EXPECT_FALSE(IsamLockRange(a.handle, 10, 4, 0, 64));
    EXPECT_EQ(IsamDosError, 33);
    // A refused lock must not enter the table, or the next request would only raise the count of a
    // lock that was never taken.
    EXPECT_TRUE(isamLockTableRanges(a.handle).empty());
    ASSERT_TRUE(IsamLockRange(a.handle, 10, 4, 0, 64));
    ASSERT_TRUE(IsamLockRange(a.handle, 20, 4, 0, 64));

    // A failed release leaves the range in the table.
    isamFailAt(IsamIoKind::Unlock, 1, WinInvalidHandle);
    IsamClearStatus();
    EXPECT_FALSE(IsamUnlockRange(a.handle, 10, 4));
    EXPECT_EQ(IsamDosFunction, 0x5C01);
    EXPECT_EQ(isamLockTableRanges(a.handle).size(), 2u);

    // Unlock all goes from the last range and stops at the first failure.
    isamFailAt(IsamIoKind::Unlock, 2, WinInvalidHandle);
    EXPECT_FALSE(IsamUnlockAllRanges(a.handle));
    ASSERT_EQ(isamLockTableRanges(a.handle).size(), 1u);
    EXPECT_EQ(isamLockTableRanges(a.handle)[0].start, 10);
    ASSERT_TRUE(IsamCloseFile(a));
}

TEST_F(FileTest, ForeignLocksRefuseReadsAndWritesInNetMode)
{
    netMode();
    dir.writeFile("d.dat", QByteArray(100, 'a'));
    IsamFile a, b;
    ASSERT_TRUE(openFile(a, "d.dat", true));
    ASSERT_TRUE(openFile(b, "d.dat", true));
    ASSERT_TRUE(IsamLockRange(a.handle, 40, 4, 0, 64));
    char buf[16];
    IsamClearStatus();
    EXPECT_TRUE(IsamReadAt(a, 36, 16, buf)); // its own lock
    // The read covers 36 to 51 and crosses the locked bytes 40 to 43. One locked byte in the range
    // is enough to refuse the whole read; the read from 44 on passes.
    EXPECT_FALSE(IsamReadAt(b, 36, 16, buf));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosFunction, 0x3F00);
    EXPECT_EQ(IsamDosError, 33);
    IsamClearStatus();
    EXPECT_TRUE(IsamReadAt(b, 44, 16, buf));
    EXPECT_FALSE(IsamWriteAt(b, 42, 2, "xy"));
    EXPECT_EQ(IsamDosFunction, 0x4000);
    EXPECT_EQ(IsamDosError, 33);

    // In single-user mode the locks are advisory only.
    IsamLockMode = 0;
    IsamClearStatus();
    EXPECT_TRUE(IsamReadAt(b, 36, 16, buf));
    // The lock on a was taken in mode 2 and is still held, so the mode is set back before the
    // close releases it.
    IsamLockMode = 2;
    ASSERT_TRUE(IsamCloseFile(a));
    ASSERT_TRUE(IsamCloseFile(b));
}

TEST_F(FileTest, GetMemRefusesSizeZero)
{
    std::unique_ptr<uint8_t[]> block;
    // A size of 0 counts as a failure, not as an empty block, so a caller that may need nothing
    // has to skip the request.
    EXPECT_FALSE(IsamGetMem(block, 0));
    EXPECT_TRUE(IsamGetMem(block, 4096));
    EXPECT_NE(block, nullptr);
}

} // namespace

} // namespace isamfile_test
