// Driver set-up, the driver list, and the basic driver's operations and buffers.
#include "drivertest.h"

#include "isam/IsamNet.h"
#include "isam/IsamStatus.h"

#include "station.h"

#include <algorithm>

namespace isamdriver_test {

using namespace qdisam;
using namespace isamtest;

namespace {

using DriverSetupTest = DriverTest;
using BasicDriverTest = DriverTest;

// The defaults make a set-up that Init accepts as long as the name is free. A case therefore names
// just the fields it wants wrong, and the error code it gets belongs to those fields.
struct InitArgs
{
    QByteArray name = "LOG";
    QByteArray file = "log";
    bool varRec = false;
    uint16_t datSLen = 100;
    uint16_t keys = 1;
    uint16_t bufferSize = 100;
    bool keyProc = true;
};

// Passes nullptr as the work buffer, which leaves the allocation to Init with the given size.
// Without keyProc the key procedure is empty, which matters as soon as there are keys.
bool initWith(DriverVar &v, const InitArgs &a)
{
    return v->Init(v.ptr(), a.name, a.file, false, false, a.varRec, true, a.datSLen, a.keys,
                   nullptr, a.bufferSize, a.keyProc ? FuncBuildKey(keyOfFirstBytes) : nullptr, 32);
}

TEST_F(DriverSetupTest, InitRejectsEachBadSetUp)
{
    // Registers LOG, so that the case with the name log meets a taken name and also shows that
    // case makes no difference. It is the one driver that must remain in the list after each
    // refusal.
    make("LOG", "log");
    // Fixed records need a work buffer as long as the slot, so 120 for 100 is refused; variable
    // records need a longer one, so 100 for 100 is refused. The slot of 20 comes with a buffer of
    // 20 to keep that second rule out of the way.
    const struct
    {
        const char *what;
        InitArgs args;
        int32_t code;
    } cases[] = {
        {"empty name", {.name = ""}, ErrEmptyDriverName},
        {"name taken", {.name = "log"}, ErrDriverNameTaken},
        {"empty file", {.name = "B", .file = ""}, ErrEmptyFileName},
        {"slot of 20", {.name = "B", .datSLen = 20, .bufferSize = 20}, ErrSlotTooShort},
        {"111 keys", {.name = "B", .keys = 111}, ErrDriverTooManyKeys},
        {"keys without key procedure", {.name = "B", .keyProc = false}, ErrNoKeyProc},
        {"variable records, buffer not larger",
         {.name = "B", .varRec = true, .datSLen = 100, .bufferSize = 100},
         ErrVarRecBufferTooSmall},
        {"fixed records, buffer larger",
         {.name = "B", .datSLen = 100, .bufferSize = 120},
         ErrBufferSizeMismatch},
    };
    for (const auto &c : cases) {
        // Empties the error stack, so that the single pending entry expected below comes from this
        // case.
        stack.InitErrorEnv();
        DriverVar v;
        EXPECT_FALSE(initWith(v, c.args)) << c.what;
        ASSERT_EQ(stack.NrOfErrorsPending(), 1) << c.what;
        ErrorEntry e;
        stack.GetErrorEntry(1, e);
        EXPECT_EQ(e.Error, c.code) << c.what;
        EXPECT_EQ(e.ErrorClass, 5) << c.what;
        EXPECT_EQ(e.SubProc, 197) << c.what;
        EXPECT_EQ(e.SubNr, 2) << c.what;
        EXPECT_EQ(e.ErrorDriverPtr, v.ptr()) << c.what;
        // A refused Init must leave the object unregistered and without a buffer, because nobody
        // is expected to call Destroy on it.
        EXPECT_FALSE(v->IFDValid()) << c.what;
        EXPECT_EQ(v->WorkBuffer, nullptr) << c.what;
        EXPECT_EQ(isamDriverList().size(), 1u) << c.what;
    }

    // The smallest slot length that Init takes; open and create want more.
    stack.InitErrorEnv();
    DriverVar v21;
    ASSERT_TRUE(initWith(v21, {.name = "B", .datSLen = 21, .keys = 0, .bufferSize = 21}));
    // CheckIFDriver returns the error code itself. The bi routines return the error class, 5 for a
    // bad definition, and leave the code in IsamErrorNr.
    EXPECT_EQ(v21->CheckIFDriver(), ErrSlotTooShort);
    EXPECT_EQ(v21->biCreateFileBlock(), 5);
    EXPECT_EQ(IsamErrorNr, ErrSlotTooShort);

    // Without a started engine (the stop is refused while these drivers are registered, so
    // the engine's flag stands for it).
    IFDInitialized = false;
    stack.InitErrorEnv();
    DriverVar v;
    EXPECT_FALSE(initWith(v, {.name = "C"}));
    // The flag is global and later set-ups need it true, so it goes back before the remaining
    // checks.
    IFDInitialized = true;
    ErrorEntry e;
    stack.GetErrorEntry(1, e);
    EXPECT_EQ(e.Error, ErrEngineNotStarted);
    // Place 1 within Init, where the refused arguments above report place 2.
    EXPECT_EQ(e.SubNr, 1);
}

TEST_F(DriverSetupTest, NamesCompareAsTheFamilyFoldsThem)
{
    // Written as byte values because folding depends on the byte and not on the character it
    // stands for in some code page: 84 and 94 become 8E and 99, while 81, E4, F6 and FC come back
    // unchanged.
    const struct
    {
        QByteArray in, out;
    } folds[] = {
        {"log", "LOG"},
        {"Qso-1_a", "QSO-1_A"},
        {QByteArray("\x84\x94", 2), QByteArray("\x8E\x99", 2)},         // DOS ä ö
        {QByteArray("\x81", 1), QByteArray("\x81", 1)},                 // DOS ü stays
        {QByteArray("\xE4\xF6\xFC", 3), QByteArray("\xE4\xF6\xFC", 3)}, // ANSI äöü stay
        {"{z}", "{Z}"},
    };
    for (const auto &f : folds)
        EXPECT_EQ(UpperDriverName(f.in), f.out) << f.in.toHex().constData();

    DriverVar &a = make(QByteArray("k\x84hne", 5), "a");
    // Init stores the folded name, and findDriverByName folds its argument as well, so a search in
    // another spelling still finds the driver.
    EXPECT_EQ(a->DriverName, QByteArray("K\x8EHNE", 5));
    stack.InitErrorEnv();
    DriverVar same;
    EXPECT_FALSE(initWith(same, {.name = QByteArray("K\x8Ehne", 5)}));
    EXPECT_EQ(stack.GetFirstError(), ErrDriverNameTaken);
    EXPECT_EQ(findDriverByName(QByteArray("k\x84HNE", 5)), a.ptr());
    // ü is not folded: another name.
    DriverVar &b = make(QByteArray("\x81", 1), "b");
    stack.InitErrorEnv();
    DriverVar other;
    // 9A is the DOS capital of 81. As 81 is not folded to it, both names can be registered side by
    // side.
    EXPECT_TRUE(initWith(other, {.name = QByteArray("\x9A", 1)}));
    EXPECT_EQ(findDriverByName(QByteArray("\x81", 1)), b.ptr());
    // Only the first 40 bytes of a name count.
    DriverVar &longName = make(QByteArray(40, 'x') + "1", "c");
    // The name is cut before it is compared, so two names that differ only in byte 41 collide.
    EXPECT_EQ(longName->DriverName, QByteArray(40, 'X'));
    stack.InitErrorEnv();
    DriverVar longer;
    EXPECT_FALSE(initWith(longer, {.name = QByteArray(40, 'x') + "2"}));
    EXPECT_EQ(stack.GetFirstError(), ErrDriverNameTaken);
}

TEST_F(DriverSetupTest, DriverListKeepsTheOrderOfSetUp)
{
    DriverVar &a = make("A", "a");
    DriverVar &b = make("B", "b");
    DriverVar &c = make("C", "c");
    EXPECT_EQ(isamDriverList(), (std::vector<IFDriverPtr>{a.ptr(), b.ptr(), c.ptr()}));
    // IFDDriverList is the head of the list, the driver registered first. New drivers go to the
    // end, and a removal keeps the order of the others.
    EXPECT_EQ(IFDDriverList, a.ptr());
    ASSERT_TRUE(b->Destroy());
    EXPECT_EQ(isamDriverList(), (std::vector<IFDriverPtr>{a.ptr(), c.ptr()}));
    EXPECT_FALSE(b->IFDValid());
    EXPECT_FALSE(isamDriverValid(b.ptr()));
    EXPECT_TRUE(b->FileName.isEmpty());
    ASSERT_TRUE(a->Destroy());
    EXPECT_EQ(isamDriverList(), (std::vector<IFDriverPtr>{c.ptr()}));
    DriverVar &d = make("D", "d");
    EXPECT_EQ(isamDriverList(), (std::vector<IFDriverPtr>{c.ptr(), d.ptr()}));
    // A freed object leaves the list even without Destroy.
    drivers.back().reset();
    EXPECT_EQ(isamDriverList(), (std::vector<IFDriverPtr>{c.ptr()}));

    // A driver whose files will not close stays registered.
    DriverVar &e = make("E", "e");
    ASSERT_EQ(e->biCreateFileBlock(), 0);
    ASSERT_EQ(e->biOpenFileBlock(), 0);
    int32_t ref = 0;
    // Leaves an unwritten change in the block, so the close inside Destroy has to write and runs
    // into the fault armed below. Without it there might be nothing to write and Destroy would
    // succeed.
    ASSERT_TRUE(IsamAddRec(e->FileBlockPtr, ref, record(30, 'e').constData()));
    stack.InitErrorEnv();
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(e->Destroy());
    EXPECT_TRUE(isamDriverValid(e.ptr()));
    EXPECT_EQ(isamDriverList().back(), e.ptr());
    EXPECT_EQ(stack.GetFirstError(), ErrFileAccess);
    ErrorEntry entry;
    stack.GetErrorEntry(1, entry);
    // 198 marks Destroy as the source, where Init reports 197.
    EXPECT_EQ(entry.SubProc, 198);
    stack.InitErrorEnv();
    // The fault is used up, so the same driver can now close its files and leave the list. This
    // works because the failed attempt kept it registered.
    EXPECT_TRUE(e->Destroy());
}

// Drivers with variable records share one buffer, whose size is the largest slot length among
// those registered. It has to grow with a new driver and shrink when the largest one goes.
TEST_F(DriverSetupTest, SharedBufferOfVariableRecordsFollowsTheLargestSlot)
{
    auto makeVar = [this](const QByteArray &name, uint16_t slot) -> DriverVar & {
        // The vector holds pointers, so the reference returned stays valid when later drivers make
        // the vector grow.
        drivers.push_back(std::make_unique<DriverVar>());
        DriverVar &v = *drivers.back();
        EXPECT_TRUE(initWith(
            v, {.name = name, .varRec = true, .datSLen = slot, .keys = 0, .bufferSize = 8000}));
        return v;
    };
    DriverVar &small = makeVar("S", 300);
    EXPECT_EQ(biVarRecBufferSize(), 300);
    DriverVar &large = makeVar("L", 500);
    EXPECT_EQ(biVarRecBufferSize(), 500);
    make("F", "f"); // fixed records take no part
    // Removing the smaller driver changes nothing, since 500 is still needed. The second round
    // below removes the larger one first, and the size falls from 500 to 300.
    ASSERT_TRUE(small->Destroy());
    EXPECT_EQ(biVarRecBufferSize(), 500);
    ASSERT_TRUE(large->Destroy());
    EXPECT_EQ(biVarRecBufferSize(), 0);

    DriverVar &small2 = makeVar("S2", 300);
    DriverVar &large2 = makeVar("L2", 500);
    ASSERT_TRUE(large2->Destroy());
    EXPECT_EQ(biVarRecBufferSize(), 300);
    ASSERT_TRUE(small2->Destroy());
    EXPECT_EQ(biVarRecBufferSize(), 0);
}

TEST_F(DriverSetupTest, BuffersAfterSetUp)
{
    // The caller's own work buffer. It is declared before the driver, so it outlives it, and it
    // must keep its address while the driver points to it.
    QByteArray own(40, 'o');
    DriverVar v;
    ASSERT_TRUE(v->Init(v.ptr(), "OWN", "own", false, true, true, false, 30, 2, own.data(), 40,
                        keyOfFirstBytes, 6));
    EXPECT_EQ(v->WorkBuffer, reinterpret_cast<uint8_t *>(own.data()));
    // False means that the driver does not own the buffer and must not free it. Temp and save
    // buffers are still allocated by the driver.
    EXPECT_FALSE(v->WorkBufferAllocated);
    EXPECT_NE(v->TempBuffer, nullptr);
    EXPECT_NE(v->SaveBuffer, nullptr);
    // Both names refer to the same memory, so filling one overwrites what the other held.
    EXPECT_EQ(v->SecondaryLinkBuffer, v->TempBuffer);
    EXPECT_EQ(v->WorkLen, 0);
    EXPECT_EQ(v->ReadWorkLen, 65520);
    // -1 means that the work buffer belongs to no record yet.
    EXPECT_EQ(v->WorkRefNr, -1);
    EXPECT_TRUE(v->Net);
    EXPECT_TRUE(v->ActBuffersOnDataChange);
    EXPECT_EQ(v->Retries, 6);
    EXPECT_EQ(v->Signature, IFDSignature);
    // A key is valid when its number lies between 1 and the number of keys and its description is
    // initialized. Key numbers start at 1 but KeyDescr at 0, so key 1 is KeyDescr[0]. With two
    // keys, 0 and 3 fall outside.
    EXPECT_FALSE(v->KeyValid(1));
    v->KeyDescr[0].Initialized = true;
    EXPECT_TRUE(v->KeyValid(1));
    EXPECT_FALSE(v->KeyValid(0));
    EXPECT_FALSE(v->KeyValid(3));

    // Field addresses inside the work buffer.
    EXPECT_TRUE(v->FieldInBuffer(own.data()));
    // The buffer has 40 bytes, so offset 39 is the last one inside and 40 already lies outside.
    EXPECT_TRUE(v->FieldInBuffer(own.data() + 39));
    EXPECT_FALSE(v->FieldInBuffer(own.data() + 40));
    EXPECT_FALSE(v->FieldInBuffer(own.data() - 1));

    // Variable records compare their lengths first.
    std::memcpy(v->SaveBuffer, own.constData(), 40);
    v->WorkLen = 10;
    v->SaveLen = 10;
    EXPECT_TRUE(v->CompareWorkSave());
    v->SaveLen = 11;
    EXPECT_FALSE(v->CompareWorkSave());
    // Byte 3 lies within the 10 bytes that count. The lengths agree again, so the difference has
    // to come from the contents.
    v->WorkBuffer[3] = 'x';
    v->SaveLen = 10;
    EXPECT_FALSE(v->CompareWorkSave());
    v->SaveRefNr = 9;
    // Copies the saved bytes and the saved record number back together. If the number were left
    // out, a later write could put the old contents into another record.
    v->RestoreWorkBuffer();
    EXPECT_TRUE(v->CompareWorkSave());
    EXPECT_EQ(v->WorkRefNr, 9);
    EXPECT_EQ(own.at(3), 'o');
    ASSERT_TRUE(v->Destroy());
}

// Faults are added one after another and mostly left in place, so each result also shows which
// check comes first: the file name, then the slot length, then the number of keys, then the keys
// in their order. Key 2 is reported although key 3 is still wrong.
TEST_F(DriverSetupTest, CheckOfTheDefinition)
{
    DriverVar &v = make("LOG", "log", 3);
    EXPECT_EQ(v->CheckIFDriver(), 0);
    v->KeyDescr[2].KeyLen = 51;
    EXPECT_EQ(v->CheckIFDriver(), ErrDriverKeyTooLong);
    v->KeyDescr[2].KeyLen = 0;
    EXPECT_EQ(v->CheckIFDriver(), ErrKeyLengthZero);
    v->KeyDescr[1].Initialized = false;
    EXPECT_EQ(v->CheckIFDriver(), ErrKeyNotInitialized);
    v->NrOfKeys = 111;
    EXPECT_EQ(v->CheckIFDriver(), ErrDriverTooManyKeys);
    v->DatSLen = 21;
    EXPECT_EQ(v->CheckIFDriver(), ErrSlotTooShort);
    v->FileName.clear();
    EXPECT_EQ(v->CheckIFDriver(), ErrEmptyFileName);
    // An open runs the same check and passes its code on through IsamErrorNr.
    EXPECT_EQ(v->biOpenFileBlock(), 5);
    EXPECT_EQ(IsamErrorNr, ErrEmptyFileName);
}

// ---- Basic driver ----------------------------------------------------------------------------

TEST_F(BasicDriverTest, RecordsThroughTheBuffers)
{
    DriverVar &v = make("LOG", "log");
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    for (char c : {'a', 'b', 'c'}) {
        std::memcpy(v->WorkBuffer, record(30, c).constData(), 30);
        // Fixed records do not need a write length, but an add resets it to 0 all the same. A
        // leftover value therefore cannot reach the next write.
        v->WriteWorkLen = 5;
        ASSERT_EQ(v->biAddRec(), 0);
        EXPECT_EQ(v->WriteWorkLen, 0);
    }
    // An add makes the new record the current one, so later calls without a number refer to it.
    EXPECT_EQ(v->WorkRefNr, 3);
    int32_t n = 0;
    EXPECT_EQ(v->biUsedRecs(n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(v->biFileLen(n), 0);
    // One more than the used records, because the header slot is counted.
    EXPECT_EQ(n, 4);

    ASSERT_EQ(v->hbiGetRec(2), 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(v->WorkBuffer), 30), record(30, 'b'));
    // hbiGetRec fills the work buffer and saves a copy with its number. Comparing the two later
    // tells whether the record was edited, as the changed byte below shows.
    EXPECT_TRUE(v->CompareWorkSave());
    EXPECT_EQ(v->SaveRefNr, 2);
    v->WorkBuffer[10] = 'B';
    EXPECT_FALSE(v->CompareWorkSave());
    ASSERT_EQ(v->biPutRec(), 0);
    // Makes the contents just written the new base for the comparison.
    v->SaveWorkBuffer();
    EXPECT_TRUE(v->CompareWorkSave());

    // A deleted record reads as class 1 with 12289 and keeps its number.
    ASSERT_EQ(v->hbiDeleteRec(), 0);
    // With no current record, a later put or delete cannot hit the freed slot by mistake.
    EXPECT_EQ(v->WorkRefNr, -1);
    EXPECT_EQ(v->biGetRec(2), 1);
    EXPECT_EQ(IsamErrorNr, ErrRecordDeleted);
    EXPECT_EQ(v->WorkRefNr, 2);
    EXPECT_EQ(v->biFreeRecs(n), 0);
    EXPECT_EQ(n, 1);

    // Slot order: the walk skips the free slot and ends with a clear status.
    int32_t ref = 0;
    EXPECT_TRUE(v->iFindNextValidRec(ref));
    EXPECT_EQ(ref, 1);
    EXPECT_TRUE(v->iFindNextValidRec(ref));
    EXPECT_EQ(ref, 3);
    EXPECT_FALSE(v->iFindNextValidRec(ref));
    EXPECT_TRUE(IsamSuccess);
    // After the last slot the number stands one past the end, 3 + 1 = 4, which is the right start
    // for the walk back.
    EXPECT_EQ(ref, 4);
    EXPECT_TRUE(v->iFindPrevValidRec(ref));
    EXPECT_EQ(ref, 3);
    EXPECT_TRUE(v->iFindPrevValidRec(ref));
    EXPECT_EQ(ref, 1);
    EXPECT_FALSE(v->iFindPrevValidRec(ref));
    EXPECT_FALSE(v->iThisRecIsValid(2));
    EXPECT_TRUE(v->iThisRecIsValid(3));
    int32_t first = -1;
    // Slot 9 lies beyond the file. The code comes back as the result and the global status stays
    // clear, so a probe like this does not disturb a pending operation.
    EXPECT_EQ(v->iGetStartingLongInt(9, first), ErrShortRead);
    EXPECT_TRUE(IsamSuccess);

    // Not shared: unlocking touches nothing.
    EXPECT_EQ(v->biUnLockFileBlock(), 0);
    EXPECT_EQ(v->biCloseFileBlock(), 0);
    // Close clears the pointer, and the unlock below has to cope with a driver that has no open
    // block.
    EXPECT_EQ(v->FileBlockPtr, nullptr);
    EXPECT_EQ(v->biUnLockFileBlock(), 0);
    EXPECT_TRUE(IsamSuccess);
}

TEST_F(BasicDriverTest, OpenComparesTheDefinitionWithTheFiles)
{
    DriverVar &v = make("LOG", "log");
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    // Creating writes the files but leaves nothing open; a separate open is needed before any
    // record call.
    EXPECT_EQ(v->FileBlockPtr, nullptr);

    // Describes the same files with one key instead of two. Class 4 tells that the files are there
    // but do not fit the definition.
    DriverVar &shorter = make("LOG2", "log", 1);
    EXPECT_EQ(shorter->biOpenFileBlock(), 4);
    EXPECT_EQ(IsamErrorNr, ErrKeysMismatch);
    EXPECT_EQ(shorter->FileBlockPtr, nullptr);
    // The comparison needs the opened files, so after a mismatch they have to be closed again and
    // the pointer cleared.
    EXPECT_TRUE(isamOpenBlocks().empty());

    DriverVar &dup = make("LOG3", "log");
    dup->KeyDescr[0].AllowDupKey = true;
    EXPECT_EQ(dup->biOpenFileBlock(), 4);
    EXPECT_EQ(IsamErrorNr, ErrKeysMismatch);

    drivers.push_back(std::make_unique<DriverVar>());
    DriverVar &wide = *drivers.back();
    ASSERT_TRUE(wide->Init(wide.ptr(), "LOG4", QFile::encodeName(path("log")), false, false, false,
                           true, 40, 2, nullptr, 40, keyOfFirstBytes, 32));
    // Init leaves the keys uninitialized. Without these values the definition check would end the
    // open with class 5 before anything is compared with the files.
    for (int k = 0; k < 2; ++k) {
        wide->KeyDescr[k].Initialized = true;
        wide->KeyDescr[k].KeyLen = 8;
        wide->KeyDescr[k].AllowDupKey = k > 0;
    }
    // The slot length is 40 here and 30 in the files.
    EXPECT_EQ(wide->biOpenFileBlock(), 4);
    EXPECT_EQ(IsamErrorNr, ErrSlotLengthMismatch);

    // A missing table: the layer's class.
    DriverVar &missing = make("NONE", "none");
    EXPECT_EQ(missing->biOpenFileBlock(), 1);
    EXPECT_EQ(IsamErrorNr, ErrFileNotFound);
}

TEST_F(BasicDriverTest, KeysThroughTheDriver)
{
    DriverVar &v = make("LOG", "log");
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);

    // Keys built from the work buffer for the work record's number.
    std::memcpy(v->WorkBuffer, record(30, 'a').constData(), 30);
    // The test key procedure takes its key from bytes 5 to 12 of the record, so the text goes
    // there.
    std::memcpy(v->WorkBuffer + 5, "ABCDEFGH", 8);
    ASSERT_EQ(v->biAddRec(), 0);
    // The hbi form builds the key from the work buffer and uses the current record number. The bi
    // form further down takes both from the caller.
    ASSERT_EQ(v->hbiAddKey(1), 0);
    int32_t ref = 0;
    QByteArray key = "ABCDEFGH";
    EXPECT_EQ(v->biFindKey(1, ref, key), 0);
    EXPECT_EQ(ref, v->WorkRefNr);
    int32_t used = 0;
    EXPECT_EQ(v->biUsedKeys(used, 1), 0);
    EXPECT_EQ(used, 1);

    // A key beginning with the given one.
    bool found = false;
    EXPECT_EQ(v->biSubKeyExists(1, "AB", found), 0);
    EXPECT_TRUE(found);
    // No record 9 exists. Keys are stored without looking at the data file, so keeping the two in
    // step is up to the caller.
    int32_t r2 = 9;
    QByteArray other = "AC";
    ASSERT_EQ(v->biAddKey(1, r2, other), 0);
    // The search goes to the first key not below the given one. ABCDEFGH < ABD < AC, so it stops
    // at AC, which does not begin with ABD. Z lies behind the last key, so the search itself finds
    // nothing and gives a different code.
    EXPECT_EQ(v->biSubKeyExists(1, "ABD", found), 1);
    EXPECT_EQ(IsamErrorNr, ErrNoKeyWithPrefix);
    EXPECT_FALSE(found);
    EXPECT_EQ(v->biSubKeyExists(1, "Z", found), 1);
    EXPECT_NE(IsamErrorNr, ErrNoKeyWithPrefix);
    EXPECT_FALSE(found);

    // Builds the key from the work buffer again, so the buffer must still hold the contents the
    // key was added with.
    ASSERT_EQ(v->hbiDeleteKey(1), 0);
    key = "ABCDEFGH";
    EXPECT_EQ(v->biFindKey(1, ref, key), 1);
    // The other key is still there, which shows that the delete removed just its own entry.
    EXPECT_EQ(v->biKeyExists(1, 9, "AC", found), 0);
    EXPECT_TRUE(found);
    EXPECT_EQ(v->biDeleteAllKeys(1), 0);
    EXPECT_EQ(v->biUsedKeys(used, 1), 0);
    EXPECT_EQ(used, 0);
}

TEST_F(BasicDriverTest, RebuildReportsItsProgress)
{
    DriverVar &v = make("LOG", "log");
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    // The records go in out of order and no key is added. The sorted keys found at the end can
    // therefore only come from the rebuild.
    for (const char *k : {"CCCCCCCC", "AAAAAAAA", "BBBBBBBB"}) {
        std::memcpy(v->WorkBuffer, record(30, 'r').constData(), 30);
        std::memcpy(v->WorkBuffer + 5, k, 8);
        ASSERT_EQ(v->biAddRec(), 0);
    }
    ASSERT_EQ(v->biCloseFileBlock(), 0);

    std::vector<ReXCallType> calls;
    std::vector<int32_t> keyNrs;
    // The driver passes its own name to the callback, so one callback can serve several drivers.
    v->ProcReXUser = [&](const QByteArray &name, ReXCallType type, int32_t keyNr, int32_t, int32_t,
                         const void *, uint16_t) {
        EXPECT_EQ(name, "LOG");
        calls.push_back(type);
        keyNrs.push_back(keyNr);
    };
    ASSERT_EQ(v->biRebuild(), 0);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), ReXFirst);
    EXPECT_EQ(calls.back(), ReXFinal);
    EXPECT_TRUE(std::count(calls.begin(), calls.end(), ReXPerform) > 0);
    // The engine's progress hook is global. It has to be cleared after the rebuild, or a later one
    // would report to a driver that may no longer exist.
    EXPECT_EQ(IsamRebuildProgress, nullptr);

    ASSERT_EQ(v->biOpenFileBlock(), 0);
    int32_t ref = 0;
    QByteArray key;
    // An empty key sorts before all others, so the search stops at the smallest key and the walk
    // starts there.
    ASSERT_EQ(v->biSearchKey(1, ref, key), 0);
    EXPECT_EQ(key, "AAAAAAAA");
    ASSERT_EQ(v->biNextKey(1, ref, key), 0);
    EXPECT_EQ(key, "BBBBBBBB");
    ASSERT_EQ(v->biNextKey(1, ref, key), 0);
    EXPECT_EQ(key, "CCCCCCCC");
    EXPECT_EQ(v->biNextKey(1, ref, key), 1);
}

TEST_F(BasicDriverTest, RebuildHandsTheKeyProcedureAWholeBuffer)
{
    // Records of 100 bytes in slots of 30; the key procedure reads the whole buffer of 200
    // bytes, as it may for every other call.
    drivers.push_back(std::make_unique<DriverVar>());
    DriverVar &v = *drivers.back();
    ASSERT_TRUE(v->Init(v.ptr(), "VAR", QFile::encodeName(path("var")), false, false, true, true,
                        30, 1, nullptr, 200, keyOfFirstBytes, 32));
    v->KeyDescr[0].Initialized = true;
    v->KeyDescr[0].KeyLen = 8;
    int beyondRecord = 0;
    // Counts the bytes that are not zero behind the 100 bytes of the record, up to the full buffer
    // size of 200. Stale or foreign bytes there would show up in the count.
    v->UserBuildKey = [&beyondRecord](const void *record, uint16_t) {
        const auto *r = static_cast<const uint8_t *>(record);
        beyondRecord += int(std::count_if(r + 100, r + 200, [](uint8_t c) { return c != 0; }));
        return QByteArray(reinterpret_cast<const char *>(r) + 5, 8);
    };
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    for (const char *k : {"CCCCCCCC", "AAAAAAAA", "BBBBBBBB"}) {
        std::memset(v->WorkBuffer, 0, 200);
        // The first four bytes stay 0, the mark of a live record, and 4 + 96 gives the record
        // length of 100. The key is then laid over bytes 5 to 12.
        std::memset(v->WorkBuffer + 4, 'r', 96);
        std::memcpy(v->WorkBuffer + 5, k, 8);
        v->WriteWorkLen = 100;
        ASSERT_EQ(v->biAddRec(), 0);
        ASSERT_EQ(v->hbiAddKey(1), 0);
    }
    ASSERT_EQ(v->biCloseFileBlock(), 0);
    // Forgets the calls made while adding keys, so the check below covers the rebuild alone.
    beyondRecord = 0;

    ASSERT_EQ(v->biRebuild(), 0) << IsamErrorNr;
    EXPECT_EQ(beyondRecord, 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    int32_t ref = 0;
    QByteArray key;
    ASSERT_EQ(v->biSearchKey(1, ref, key), 0);
    EXPECT_EQ(key, "AAAAAAAA");
    ASSERT_EQ(v->biNextKey(1, ref, key), 0);
    EXPECT_EQ(key, "BBBBBBBB");
}

// A variable record takes its length from WriteWorkLen, which has to be set before each add. The
// add clears it, so an old length cannot cut or stretch the next record.
TEST_F(BasicDriverTest, VariableRecordsNeedAWriteLength)
{
    drivers.push_back(std::make_unique<DriverVar>());
    DriverVar &v = *drivers.back();
    ASSERT_TRUE(v->Init(v.ptr(), "VAR", QFile::encodeName(path("var")), false, false, true, true,
                        30, 0, nullptr, 200, nullptr, 32));
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    QByteArray rec(100, 'v');
    std::memset(rec.data(), 0, 4);
    std::memcpy(v->WorkBuffer, rec.constData(), 100);
    EXPECT_EQ(v->biAddRec(), 5);
    EXPECT_EQ(IsamErrorNr, ErrVarRecWithoutLength);
    // A refused add stores nothing and leaves no current record.
    EXPECT_EQ(v->WorkRefNr, -1);
    v->WriteWorkLen = 100;
    ASSERT_EQ(v->biAddRec(), 0);
    EXPECT_EQ(v->WorkLen, 100);
    const int32_t ref = v->WorkRefNr;
    // The write length is used up by the add.
    EXPECT_EQ(v->biAddRec(), 5);
    EXPECT_EQ(IsamErrorNr, ErrVarRecWithoutLength);

    std::memset(v->WorkBuffer, 0, 200);
    ASSERT_EQ(v->hbiGetRec(ref), 0);
    EXPECT_EQ(v->WorkLen, 100);
    // The saved copy gets the length too, since CompareWorkSave looks at the lengths first.
    EXPECT_EQ(v->SaveLen, 100);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(v->WorkBuffer), 100), rec);
    // A read of at most 40 bytes.
    v->ReadWorkLen = 40;
    ASSERT_EQ(v->biGetRec(ref), 0);
    EXPECT_EQ(v->TempLen, 40);
    // biGetRec leaves the limit in place for further reads, while hbiGetRec sets it back to 65520.
    // A caller that mixes both has to set the limit again.
    EXPECT_EQ(v->ReadWorkLen, 40);
    EXPECT_EQ(v->hbiGetRec(ref), 0);
    EXPECT_EQ(v->ReadWorkLen, 65520);
}

TEST_F(BasicDriverTest, RecordReadRetriesWhileAnotherStationHoldsTheRecord)
{
    DriverVar &v = make("LOG", "log", 2, true);
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    // The table is opened as shared, so the records are added under the table lock, which is
    // released before the other station comes in.
    ASSERT_EQ(v->biLockFileBlock(), 0);
    for (char c : {'a', 'b'}) {
        std::memcpy(v->WorkBuffer, record(30, c).constData(), 30);
        ASSERT_EQ(v->biAddRec(), 0);
    }
    ASSERT_EQ(v->biUnLockFileBlock(), 0);

    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    ASSERT_EQ(other("lockrec 2"), "ok");

    std::vector<IFDUserMsgType> asked;
    // A wait is the upper bound minus the random number, so 0 gives the longest wait and the times
    // below are exact.
    isamEnvironment().random = [](int) { return 0; };
    v->FuncYesNoRequest = [&](const QByteArray &name, IFDUserMsgType q) {
        EXPECT_EQ(name, "LOG");
        asked.push_back(q);
        if (asked.size() == 1)
            return true; // another series
        return other("unlockrec 2") == "ok";
    };
    sleeps.clear();
    // Series 1: 32 failed reads, the question, series 2: 32 more, the question (the other
    // station lets go while it is asked), then the read succeeds.
    EXPECT_EQ(v->hbiGetRec(2), 0);
    EXPECT_EQ(asked, (std::vector<IFDUserMsgType>{IULockViolation, IULockViolation}));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(v->WorkBuffer), 30), record(30, 'b'));
    // Each failure waited: up to 90 ms in the first half of a series, up to 30 ms after.
    ASSERT_EQ(sleeps.size(), 64u);
    EXPECT_EQ(sleeps[0], 90);
    EXPECT_EQ(sleeps[15], 90);
    EXPECT_EQ(sleeps[16], 30);
    EXPECT_EQ(sleeps[31], 30);
    EXPECT_EQ(sleeps[32], 90);

    // A refused answer ends the read with the lock status.
    ASSERT_EQ(other("lockrec 2"), "ok");
    v->FuncYesNoRequest = [](const QByteArray &, IFDUserMsgType) { return false; };
    // Class 2 stands for a lock problem that may pass, so the caller can try again later. The
    // count of 32 shows that the refusal came after one full series.
    EXPECT_EQ(v->biGetRec(2), 2);
    EXPECT_EQ(IsamErrorNr, ErrNetIoError);
    EXPECT_EQ(LockRetryCount, 32);
}

TEST_F(BasicDriverTest, TableLockTriesTheLastEighthOfTheRetries)
{
    DriverVar &v = make("LOG", "log", 2, true);
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_EQ(v->biOpenFileBlock(), 0);
    Station other;
    ASSERT_EQ(other("open " + path("log")), "ok");
    // A read lock of another station is enough to keep this one from getting the full table lock.
    ASSERT_EQ(other("readlock"), "ok");

    int asked = 0;
    v->FuncYesNoRequest = [&asked](const QByteArray &, IFDUserMsgType q) {
        EXPECT_EQ(q, IULockFile);
        ++asked;
        return false;
    };
    isamEnvironment().random = [](int) { return 0; };
    sleeps.clear();
    EXPECT_EQ(v->biLockFileBlock(), 2);
    EXPECT_EQ(IsamErrorNr, ErrTableLockTimeout);
    EXPECT_EQ(asked, 1);
    // Four attempts, each of 48 tries of the slot area, each followed by a short wait.
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 64), 4 * 47);
    EXPECT_EQ(std::count(sleeps.begin(), sleeps.end(), 30), 4);
    EXPECT_FALSE(v->biFileBlockIsLocked(true));

    // While this station holds a lock elsewhere nobody is asked.
    DriverVar &w = make("OTHER", "other", 1, true);
    ASSERT_EQ(w->biCreateFileBlock(), 0);
    ASSERT_TRUE(w->OpenIFD(false));
    ASSERT_EQ(w->biReadLockFileBlock(), 0);
    EXPECT_TRUE(w->LockIsLeft());
    EXPECT_EQ(v->biLockFileBlock(), 2);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(w->biUnLockFileBlock(), 0);

    ASSERT_EQ(other("unlock"), "ok");
    // Succeeds once the other station has let go, so the failed attempts left no partial lock
    // behind that would get in the way.
    EXPECT_EQ(v->biLockFileBlock(), 0);
    EXPECT_TRUE(v->biFileBlockIsLocked(false));
    EXPECT_TRUE(v->LockIsLeft());
    EXPECT_GE(v->biGetInternalDialogID(), 1);
}

TEST_F(BasicDriverTest, LockWaitRange)
{
    std::vector<int> bounds;
    // Returns the largest value allowed, which gives the shortest wait: 90 - 89 = 1 and 30 - 29 =
    // 1. The wait is thus at least 1 ms and at most the bound.
    isamEnvironment().random = [&bounds](int n) {
        bounds.push_back(n);
        return n - 1;
    };
    sleeps.clear();
    LockWait(100);
    LockWait(0);
    // A negative argument selects the short range, while 0 still belongs to the long one.
    LockWait(-1);
    EXPECT_EQ(bounds, (std::vector<int>{90, 90, 30}));
    EXPECT_EQ(sleeps, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(EngineVersion(), "05.53");
}

} // namespace

} // namespace isamdriver_test
