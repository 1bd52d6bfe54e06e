// Reorganisation and index rebuild: compact data files, the save file, the message file.
#include "isam/IsamKeys.h"
#include "isam/IsamReorg.h"
#include "isam/IsamVarRec.h"
#include "isam/IsamStatus.h"
#include "isamtest.h"

#include <QDir>
#include <QProcess>

namespace isamreorg_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Records of 30 bytes: 0, a key of 10 bytes, then a fill byte.
QByteArray rec30(const QByteArray &key, char fill)
{
    // The four zero bytes mark the record as live. The key is padded with dots to bytes 4 to 13,
    // and the fill byte keeps bytes 14 to 29.
    QByteArray r(30, fill);
    std::memset(r.data(), 0, 4);
    std::memcpy(r.data() + 4, key.leftJustified(10, '.').constData(), 10);
    return r;
}

// Key 1 is the padded key text, key 2 the first two fill bytes: rec30("DL3CCC", 'd') gives
// "DL3CCC...." and "dd". The offsets must stay in step with rec30 and the lengths with keys2.
QByteArray keyOfRecord(const uint8_t *record, int32_t, int keyNr)
{
    if (keyNr == 1)
        return QByteArray(reinterpret_cast<const char *>(record) + 4, 10);
    return QByteArray(reinterpret_cast<const char *>(record) + 14, 2);
}

// makeTable adds data records but enters no keys, so the index has nothing to find until a test
// rebuilds it. The tests then check the raw files as well as what the engine reports.
class ReorgTest : public EngineTest
{
protected:
    void TearDown() override
    {
        // The progress hook is global and some tests give it lambdas that refer to their local
        // variables. It must be gone before another test runs a reorganisation.
        IsamRebuildProgress = nullptr;
        VarRecBufferFree();
        EngineTest::TearDown();
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        keys2[0] = {10, 0};
        keys2[1] = {2, 1};
    }

    // Key 1 unique (10 bytes), key 2 with duplicates (2 bytes).
    IsamKeyDescs keys2 = {};

    // A table with the given records; the slots in `freed` are deleted afterwards.
    void makeTable(const QString &name, const std::vector<QByteArray> &records,
                   const std::vector<int32_t> &freed = {})
    {
        ASSERT_TRUE(IsamCreateFileBlock(table(name), 30, 2, keys2));
        FileBlock *b = open(name);
        for (const QByteArray &r : records) {
            int32_t ref = 0;
            ASSERT_TRUE(IsamAddRec(b, ref, r.constData()));
        }
        // Deleting waits until all records are added. Slot n then holds records[n - 1], and no
        // later add can take a freed slot.
        for (int32_t f : freed)
            ASSERT_TRUE(IsamDeleteRec(b, f));
        ASSERT_TRUE(IsamCloseFileBlock(b));
    }

    std::vector<QByteArray> liveRecords(const QString &name)
    {
        const QByteArray dat = readAll(path(name + ".DAT"));
        std::vector<QByteArray> out;
        // Starts at 30 to skip the header slot. A freed slot has a non-zero link in its first four
        // bytes and is left out; the rest come back in file order.
        for (int at = 30; at + 30 <= dat.size(); at += 30) {
            if (int32At(dat, at) == 0)
                out.push_back(dat.mid(at, 30));
        }
        return out;
    }

    // A snapshot of names and contents. Comparing two of them shows a changed, added or missing
    // file alike.
    std::map<QString, QByteArray> folder()
    {
        std::map<QString, QByteArray> files;
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            files[f] = readAll(path(f));
        return files;
    }
};

TEST_F(ReorgTest, ReorganisationDropsFreeSlotsAndKeepsTheOrder)
{
    std::vector<QByteArray> records;
    for (int i = 1; i <= 10; ++i)
        records.push_back(rec30("K" + QByteArray::number(i), char('a' + i)));
    makeTable("t", records, {3, 5, 8});
    int32_t lastRead = 0, lastWritten = 0;
    IsamRebuildProgress = [&](int keyNr, int32_t read, int32_t written, const void *, int32_t) {
        // Number 0 stands for the pass over the data file; index passes report their key number
        // from 1.
        EXPECT_EQ(keyNr, 0);
        lastRead = read;
        lastWritten = written;
    };
    ASSERT_TRUE(ReorgFileBlock(table("t"), 30, 30, false, 0, isamDefaultKeep, {}, nullptr))
        << IsamErrorNr;
    // Free slots count as read: 10 slots are read, and 10 - 3 = 7 are written.
    EXPECT_EQ(lastRead, 10);
    EXPECT_EQ(lastWritten, 7);
    const QByteArray dat = readAll(path("t.DAT"));
    // Seven records and the header slot make 240 bytes. The header holds the head of the free
    // chain at 0, the number of free slots at 4 and the number of slots at 8.
    EXPECT_EQ(dat.size(), 8 * 30);
    EXPECT_EQ(int32At(dat, 0), -1); // no free chain
    EXPECT_EQ(int32At(dat, 4), 0);
    EXPECT_EQ(int32At(dat, 8), 7);
    std::vector<QByteArray> want;
    for (int i : {1, 2, 4, 6, 7, 9, 10})
        want.push_back(records[size_t(i - 1)]);
    EXPECT_EQ(liveRecords("t"), want);
    EXPECT_FALSE(QFile::exists(path("t.SAV")));
    EXPECT_FALSE(QFile::exists(path("t.IX"))); // until the index is rebuilt
}

TEST_F(ReorgTest, RebuildLogsAndRemovesUniqueKeyClashes)
{
    // Records 1 and 3 share key 1. The first in file order keeps the key, so record 3 is the one
    // logged and removed.
    makeTable("t", {rec30("DL1AAA", 'a'), rec30("DL2BBB", 'b'), rec30("DL1AAA", 'c'),
                    rec30("DL3CCC", 'd')});
    int32_t removed = -1;
    ASSERT_TRUE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord, &removed)) << IsamErrorNr;
    EXPECT_EQ(removed, 1);
    // The log shows the key at its full length of 10, dots included, and the dump is the raw 30
    // bytes with their leading zeros.
    const QByteArray want = "Key:<DL1AAA....> KeyNr: 1 Ref: 3 not added\r\n"
                            "Data record deleted - Dump follows\r\n" +
                            rec30("DL1AAA", 'c') + "\r\n\r\n";
    EXPECT_EQ(readAll(path("t.MSG")), want);

    FileBlock *b = open("t");
    EXPECT_EQ(IsamUsedRecs(b), 3);
    EXPECT_EQ(IsamUsedKeys(b, 1), 3);
    EXPECT_EQ(IsamUsedKeys(b, 2), 3); // the removed record's key 2 is gone too
    int32_t ref = 0;
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "DL1AAA...."));
    EXPECT_EQ(ref, 1);
    ASSERT_TRUE(IsamFindKey(b, 2, ref, "dd"));
    // The data file is compacted before the keys are added, so removing record 3 leaves a free
    // slot and the last record stays at 4.
    EXPECT_EQ(ref, 4);
    EXPECT_FALSE(IsamFindKey(b, 2, ref, "cc"));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ReorgTest, IndexRebuildWithoutRemovalKeepsTheClashingRecord)
{
    makeTable("t", {rec30("SAME", 'a'), rec30("SAME", 'b'), rec30("OTHER", 'c')});
    std::vector<std::tuple<int, int32_t, int32_t>> calls;
    IsamRebuildProgress = [&](int keyNr, int32_t read, int32_t added, const void *, int32_t) {
        calls.emplace_back(keyNr, read, added);
    };
    // logOpened is set by the call: here it goes from false to true, and in the test of
    // inconsistent files from true to false.
    bool logOpened = false;
    int32_t removed = -1;
    ASSERT_TRUE(ReIndexFileBlock(table("t"), 2, keys2, false, keyOfRecord, false, logOpened, {},
                                 nullptr, &removed));
    EXPECT_TRUE(logOpened);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(readAll(path("t.MSG")), "Key:<SAME......> KeyNr: 1 Ref: 2 not added\r\n");
    // Both counters run on from key to key. The clash at record 2 leaves the added count at 1,
    // record 3 brings it to 2, and key 2 goes on with read 4 and added 3.
    const std::vector<std::tuple<int, int32_t, int32_t>> want = {{1, 1, 1}, {1, 2, 1}, {1, 3, 2},
                                                                 {2, 4, 3}, {2, 5, 4}, {2, 6, 5}};
    EXPECT_EQ(calls, want);
    FileBlock *b = open("t");
    EXPECT_EQ(IsamUsedRecs(b), 3);
    EXPECT_EQ(IsamUsedKeys(b, 1), 2);
    // The clashing record lacks only its key 1. It stays in the data file and can still be found
    // by key 2, "bb".
    EXPECT_EQ(IsamUsedKeys(b, 2), 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ReorgTest, SaveFileBesideTheDataFileStopsEverything)
{
    makeTable("t", {rec30("A", 'a'), rec30("B", 'b')});
    writeAll(path("t.SAV"), "older");
    const auto before = folder();
    // With both .DAT and .SAV present the rebuild can't tell which one is complete, so it must
    // stop before it touches either.
    EXPECT_FALSE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord));
    EXPECT_EQ(IsamErrorNr, ErrSaveFilePresent);
    EXPECT_EQ(folder(), before);
}

TEST_F(ReorgTest, OnlyASaveFileIsReportedAtOpenAndRecoveredByTheNextReorganisation)
{
    makeTable("t", {rec30("A", 'a'), rec30("B", 'b'), rec30("C", 'c')}, {2});
    // Leaves the state of a reorganisation that broke off after the data file was set aside and
    // before a new one was begun.
    ASSERT_TRUE(QFile::rename(path("t.DAT"), path("t.SAV")));
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("t"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrSaveFilePresent);
    // The refused open must not create an empty data file, since that would block the recovery
    // below.
    EXPECT_FALSE(QFile::exists(path("t.DAT")));

    // With no .DAT present the save file serves as the source. It is deleted after success, and
    // the free slot 2 is dropped on the way.
    ASSERT_TRUE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord)) << IsamErrorNr;
    EXPECT_FALSE(QFile::exists(path("t.SAV")));
    EXPECT_EQ(liveRecords("t"), (std::vector<QByteArray>{rec30("A", 'a'), rec30("C", 'c')}));
    b = open("t");
    EXPECT_EQ(IsamUsedKeys(b, 1), 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ReorgTest, FailedLastWriteIsReportedAndTheSaveFileRestored)
{
    makeTable("t", {rec30("A", 'a'), rec30("B", 'b'), rec30("C", 'c')}, {2});
    const QByteArray dat = readAll(path("t.DAT"));
    IsamRebuildProgress = [](int, int32_t read, int32_t, const void *, int32_t) {
        // The deleted slot 2 is counted too, so record C arrives as read 3. The fault planned here
        // hits the next write.
        if (read == 3) // the copied slots are written after the last record
            isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    };
    EXPECT_FALSE(ReorgFileBlock(table("t"), 30, 30, false, 0, isamDefaultKeep, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    EXPECT_EQ(IsamDosError, WinDiskFull);
    // The old data file is back byte for byte, still with its free slot, and no save file is left
    // to block the next attempt.
    EXPECT_EQ(readAll(path("t.DAT")), dat);
    EXPECT_FALSE(QFile::exists(path("t.SAV")));
}

TEST_F(ReorgTest, FailuresOfTheCallbacksStopAndRestore)
{
    makeTable("t", {rec30("A", 'a'), rec30("B", 'b')});
    const QByteArray dat = readAll(path("t.DAT"));
    IsamKeepFunc refusing = [](const uint8_t *, uint8_t *, int32_t &) {
        // A callback reports failure through isamFail. The progress hook returns nothing, so it
        // has no other way to stop the run.
        isamFail(1);
        return false;
    };
    EXPECT_FALSE(ReorgFileBlock(table("t"), 30, 30, false, 0, refusing, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrKeepFuncFailed);
    EXPECT_EQ(readAll(path("t.DAT")), dat);

    IsamRebuildProgress = [](int, int32_t, int32_t, const void *, int32_t) { isamFail(1); };
    EXPECT_FALSE(ReorgFileBlock(table("t"), 30, 30, false, 0, isamDefaultKeep, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrStoppedByProgress);
    EXPECT_EQ(readAll(path("t.DAT")), dat);
    // Without this the hook would also stop the calls below, and they would end in
    // ErrStoppedByProgress.
    IsamRebuildProgress = nullptr;

    EXPECT_FALSE(ReorgFileBlock(table("t"), 70000, 30, false, 0, isamDefaultKeep, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrRecordTooLong);

    auto badKey = [](const uint8_t *, int32_t, int) {
        isamFail(1);
        return QByteArray();
    };
    // The key function is first called after the data file has been reorganised. Its failure
    // therefore leaves the records in place and only the index half built.
    EXPECT_FALSE(RebuildFileBlock(table("t"), 30, 2, keys2, badKey));
    EXPECT_EQ(IsamErrorNr, ErrKeyProcFailed);
    // The broken-off index is not trusted by the next open.
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("t"), false, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrIndexUnusable);
    // Repeating the rebuild with a working key function is enough to make the table usable again.
    ASSERT_TRUE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord));
    b = open("t");
    EXPECT_EQ(IsamUsedKeys(b, 1), 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ReorgTest, TableWithoutKeysIsOnlyReorganised)
{
    IsamKeyDescs none = {};
    ASSERT_TRUE(IsamCreateFileBlock(table("t"), 30, 0, none));
    FileBlock *b = open("t");
    int32_t ref = 0;
    for (char c : {'a', 'b', 'c'})
        ASSERT_TRUE(IsamAddRec(b, ref, rec30("X", c).constData()));
    ASSERT_TRUE(IsamDeleteRec(b, 1));
    ASSERT_TRUE(IsamCloseFileBlock(b));
    // With no keys the rebuild ends after compacting: slot 1 is dropped, and neither an index nor
    // a message file appears.
    ASSERT_TRUE(RebuildFileBlock(table("t"), 30, 0, none, keyOfRecord));
    EXPECT_EQ(liveRecords("t"), (std::vector<QByteArray>{rec30("X", 'b'), rec30("X", 'c')}));
    EXPECT_FALSE(QFile::exists(path("t.IX")));
    EXPECT_FALSE(QFile::exists(path("t.MSG")));
}

TEST_F(ReorgTest, IndexRebuildRefusesAnInconsistentDataFile)
{
    makeTable("t", {rec30("A", 'a'), rec30("B", 'b')});
    QByteArray dat = readAll(path("t.DAT"));
    // Header and two records take 90 bytes; two more make 92, which is no multiple of the record
    // length.
    writeAll(path("t.DAT"), dat + "xx");
    bool logOpened = true;
    EXPECT_FALSE(
        ReIndexFileBlock(table("t"), 2, keys2, false, keyOfRecord, true, logOpened, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrDataHeaderInconsistent);
    EXPECT_FALSE(logOpened);
    // A free chain whose head slot holds no link.
    writeAll(path("t.DAT"), dat);
    // The header now claims one free slot with slot 2 at its head, but slot 2 still starts with 0
    // like a live record. Following it would treat record B as free.
    patch(path("t.DAT"), 0, le32(2) + le32(1));
    EXPECT_FALSE(
        ReIndexFileBlock(table("t"), 2, keys2, false, keyOfRecord, true, logOpened, {}, nullptr));
    EXPECT_EQ(IsamErrorNr, ErrDataHeaderInconsistent);
}

TEST_F(ReorgTest, VariableRecordsKeepTheirChainsAndDumpWhole)
{
    IsamKeyDescs keys = {};
    keys[0] = {10, 0};
    ASSERT_TRUE(IsamCreateFileBlock(table("v"), 100, 1, keys));
    ASSERT_TRUE(VarRecBufferEnsure(100));
    FileBlock *b = open("v");
    // Same layout as rec30 but of any length, so keyOfRecord finds key 1 here too.
    auto varRec = [](const QByteArray &key, int n, char fill) {
        QByteArray r(n, fill);
        std::memset(r.data(), 0, 4);
        std::memcpy(r.data() + 4, key.leftJustified(10, '.').constData(), 10);
        return r;
    };
    // The last four bytes of a 100-byte slot hold the number of the next one, which leaves at most
    // 96 for data. Two slots can't hold 250 or 200 bytes, so both records take three.
    const QByteArray big = varRec("BIG", 250, 'b');  // 3 slots
    const QByteArray twin = varRec("BIG", 200, 't'); // clashes
    const QByteArray small = varRec("SMALL", 40, 's');
    int32_t r1 = 0, r2 = 0, r3 = 0, scratch = 0;
    ASSERT_TRUE(VarRecAdd(b, scratch, small.constData(), 40));
    ASSERT_TRUE(VarRecAdd(b, r1, big.constData(), 250));
    ASSERT_TRUE(VarRecAdd(b, r2, twin.constData(), 200));
    ASSERT_TRUE(VarRecAdd(b, r3, small.constData(), 40));
    ASSERT_TRUE(VarRecDelete(b, scratch)); // a free slot before the chains
    ASSERT_TRUE(IsamCloseFileBlock(b));

    int32_t removed = 0;
    ASSERT_TRUE(VRebuildFileBlock(table("v"), 100, 1, keys, keyOfRecord, &removed)) << IsamErrorNr;
    EXPECT_EQ(removed, 1);
    // The reorganised file: BIG in slots 1 to 3, TWIN in 4 to 6, SMALL in 7.
    const QByteArray dat = readAll(path("v.DAT"));
    // The slots of the removed TWIN still count: 3 + 3 + 1 = 7. They are only free, which is why
    // IsamUsedRecs gives 7 - 3 = 4 further down.
    EXPECT_EQ(int32At(dat, 8), 7);
    // The deleted slot 1 had pushed BIG to slots 2 to 4. Compacting moves it to 1 to 3, so its
    // links must be rewritten from 3 and 4 to 2 and 3; 0 ends the chain.
    EXPECT_EQ(int32At(dat, 100 + 96), 2);
    EXPECT_EQ(int32At(dat, 200 + 96), 3);
    EXPECT_EQ(int32At(dat, 300 + 96), 0);
    const QByteArray log = readAll(path("v.MSG"));
    // The dump is the record put together again, 200 bytes in one piece without the links between
    // its slots.
    EXPECT_TRUE(log.startsWith("Key:<BIG.......> KeyNr: 1 Ref: 4 not added\r\n"
                               "Data record deleted - Dump follows\r\n" +
                               twin + "\r\n\r\n"))
        << log.toStdString();

    b = open("v");
    int32_t ref = 0;
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "BIG......."));
    QByteArray out(400, '\0');
    // len goes in as the room in the buffer and comes back as the record's length, here 250.
    int32_t len = 400;
    ASSERT_TRUE(VarRecGet(b, ref, out.data(), len, false));
    EXPECT_EQ(out.left(len), big);
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "SMALL....."));
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(IsamUsedRecs(b), 4);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(ReorgTest, KilledReorganisationLosesNoRecord)
{
    std::vector<QByteArray> records;
    // The numbered keys R0 to R2999 are all different, so key 1 has no clash. The fill bytes
    // repeat, which key 2 allows.
    for (int i = 0; i < 3000; ++i)
        records.push_back(rec30("R" + QByteArray::number(i), char('a' + i % 26)));
    makeTable("t", records);
    const QByteArray original = readAll(path("t.DAT"));

    QProcess helper;
    helper.start(QStringLiteral(QD_ISAM_REORG_HELPER), {path("t"), "2500"});
    ASSERT_TRUE(helper.waitForFinished(30000));
    // The helper must die in the middle of its work; a normal exit would have cleaned up and
    // proved nothing.
    ASSERT_EQ(helper.exitStatus(), QProcess::CrashExit);
    // The save file is the complete original at the moment of the crash, so no record depends on
    // the unfinished .DAT.
    EXPECT_EQ(readAll(path("t.SAV")), original);
    EXPECT_TRUE(QFile::exists(path("t.DAT")));

    // The next reorganisation stops and changes nothing.
    const auto before = folder();
    EXPECT_FALSE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord));
    EXPECT_EQ(IsamErrorNr, ErrSaveFilePresent);
    EXPECT_EQ(folder(), before);

    // With the broken copy out of the way the save file is taken up again.
    ASSERT_TRUE(QFile::remove(path("t.DAT")));
    ASSERT_TRUE(RebuildFileBlock(table("t"), 30, 2, keys2, keyOfRecord)) << IsamErrorNr;
    // All 3000 records are back in their old order, and the index below has a key 1 for each.
    EXPECT_EQ(liveRecords("t"), records);
    FileBlock *b = open("t");
    EXPECT_EQ(IsamUsedKeys(b, 1), 3000);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamreorg_test
