// The open-file ring: handles per table, room made by closing the least recently used table
// without locks, and the repairs on open.
#include "drivertest.h"
#include "isam/IsamStatus.h"

#include <filesystem>

namespace ifdring_test {

using namespace qdisam;
using namespace isamtest;

namespace {

using RingTest = DriverTest;

// Counts the entries of the process's descriptor folder on Linux. The listing itself holds a
// descriptor while it runs and adds the same amount each time, so the tests compare differences
// and not the bare number.
int openDescriptors()
{
    int n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd");
         it != std::filesystem::directory_iterator(); ++it)
        ++n;
    return n;
}

// The slots form a closed chain with the oldest at the head, so the one before the head is the
// newest.
OpenDriverList *newestSlot()
{
    return isamOpenFileRing()->head->Prev;
}

TEST_F(RingTest, HandlesATableNeeds)
{
    // A table takes one handle for its data and one more for the index if it has keys. Sharing
    // adds a third, which is dropped in the row with both read-only flags set but kept with
    // ReadOnly alone. Save adds one only while the table can be written.
    const struct
    {
        int keys;
        bool net, save, readOnly, allReadOnly;
        uint16_t expected;
    } cases[] = {
        {0, false, false, false, false, 1}, {0, true, false, false, false, 2},
        {0, true, false, true, true, 1},    {2, true, false, false, false, 3},
        {2, false, false, false, false, 2}, {0, false, true, false, false, 2},
        {0, false, true, true, false, 1},   {2, true, true, true, false, 3},
    };
    int i = 0;
    for (const auto &c : cases) {
        // The counter has moved on by the time the expectation prints it, so a failure in the
        // first row is reported as 1. The common file name does no harm, since no table is opened
        // here.
        DriverVar &v = make("T" + QByteArray::number(i++), "t", c.keys, c.net);
        v->Save = c.save;
        v->ReadOnly = c.readOnly;
        v->AllReadOnly = c.allReadOnly;
        EXPECT_EQ(v->HandlesNeeded(), c.expected) << i;
    }
}

TEST_F(RingTest, OpeningOneMoreClosesTheLeastRecentlyUsedTable)
{
    // Each table with two keys and sharing needs 3 handles. Two of them use 6, and with one handle
    // kept free a third table can enter only when another leaves.
    ASSERT_TRUE(isamBuildOpenFileRing(7));
    DriverVar &a = make("A", "a", 2, true);
    DriverVar &b = make("B", "b", 2, true);
    DriverVar &c = make("C", "c", 2, true);
    for (DriverVar *v : {&a, &b, &c})
        ASSERT_EQ((*v)->biCreateFileBlock(), 0);
    // Taken after the files have been created, so the differences below come from opening and
    // closing alone.
    const int base = openDescriptors();

    ASSERT_TRUE(a->OpenIFD(false));
    EXPECT_EQ(openDescriptors(), base + 3);
    ASSERT_TRUE(b->OpenIFD(false));
    EXPECT_EQ(openDescriptors(), base + 6);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 6);

    // A third table needs 3 more of the 7 handles, one of which always stays free.
    ASSERT_TRUE(c->OpenIFD(false));
    // A was opened first and not used since. Giving back its 3 handles and taking 3 for C leaves
    // the total at 6, both in the ring's own count and in the descriptors of the process.
    EXPECT_EQ(a->FileBlockPtr, nullptr);
    EXPECT_NE(b->FileBlockPtr, nullptr);
    EXPECT_NE(c->FileBlockPtr, nullptr);
    EXPECT_EQ(openDescriptors(), base + 6);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 6);
    EXPECT_EQ(a->IsInOpenList(), nullptr);

    // An operation on an open table only makes its slot the newest; no file is touched.
    FileBlock *const bBlock = b->FileBlockPtr;
    // Without this use B would be the oldest and the next open would close it. Touching it moves
    // it behind C, so C goes instead.
    ASSERT_TRUE(b->OpenIFD(false));
    EXPECT_EQ(b->FileBlockPtr, bBlock);
    EXPECT_EQ(newestSlot()->DPtr_, b.ptr());
    EXPECT_EQ(openDescriptors(), base + 6);

    // Now C is the least recently used.
    ASSERT_TRUE(a->OpenIFD(false));
    EXPECT_EQ(c->FileBlockPtr, nullptr);
    EXPECT_EQ(b->FileBlockPtr, bBlock);
    EXPECT_NE(a->FileBlockPtr, nullptr);
    EXPECT_EQ(newestSlot()->DPtr_, a.ptr());
    EXPECT_EQ(openDescriptors(), base + 6);
}

TEST_F(RingTest, TablesHoldingLocksAreNotClosed)
{
    ASSERT_TRUE(isamBuildOpenFileRing(7));
    DriverVar &a = make("A", "a", 2, true);
    DriverVar &b = make("B", "b", 2, true);
    DriverVar &c = make("C", "c", 2, true);
    for (DriverVar *v : {&a, &b, &c})
        ASSERT_EQ((*v)->biCreateFileBlock(), 0);
    ASSERT_TRUE(a->OpenIFD(false));
    ASSERT_TRUE(b->OpenIFD(false));
    // One table holds a read lock and the other the full lock. Either kind must keep its table
    // open, since closing the files would give up the lock.
    ASSERT_EQ(a->biReadLockFileBlock(), 0);
    ASSERT_EQ(b->biLockFileBlock(), 0);
    const int before = openDescriptors();

    stack.InitErrorEnv();
    // C needs 3 handles, 6 are in use and neither table may be closed. The open fails before
    // anything has changed: the other tables, their locks and the count stay as they were.
    EXPECT_FALSE(c->OpenIFD(false));
    EXPECT_EQ(stack.GetFirstError(), ErrRingFull);
    EXPECT_EQ(IFDErrorClass, 4);
    EXPECT_NE(a->FileBlockPtr, nullptr);
    EXPECT_NE(b->FileBlockPtr, nullptr);
    EXPECT_EQ(c->FileBlockPtr, nullptr);
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 6);
    EXPECT_TRUE(a->IsReadLocked());
    EXPECT_TRUE(b->IsLocked());

    // A table that is not shared is closed even when it is the older one.
    ASSERT_EQ(b->biUnLockFileBlock(), 0);
    stack.InitErrorEnv();
    ASSERT_TRUE(c->OpenIFD(false));
    EXPECT_NE(a->FileBlockPtr, nullptr);
    EXPECT_EQ(b->FileBlockPtr, nullptr);
    EXPECT_TRUE(a->IsReadLocked());
    ASSERT_EQ(a->biUnLockFileBlock(), 0);
}

TEST_F(RingTest, ClosingTwiceFreesTheSlotOnce)
{
    ASSERT_TRUE(isamBuildOpenFileRing(7));
    DriverVar &a = make("A", "a", 2, true);
    DriverVar &b = make("B", "b", 0, false);
    ASSERT_EQ(a->biCreateFileBlock(), 0);
    ASSERT_EQ(b->biCreateFileBlock(), 0);
    ASSERT_TRUE(a->OpenIFD(false));
    a->ActiveKeyNr = 2;
    ASSERT_TRUE(a->CloseFilePrim(nullptr));
    EXPECT_EQ(a->FileBlockPtr, nullptr);
    EXPECT_EQ(a->ActiveKeyNr, 0);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);

    // B takes up the ring while A is already closed. The second close of A must still reset its
    // active key, but it must not lower the count or free a slot, or B's single handle would be
    // lost from the ring.
    ASSERT_TRUE(b->OpenIFD(false));
    a->ActiveKeyNr = 1;
    ASSERT_TRUE(a->CloseFilePrim(nullptr));
    EXPECT_EQ(a->ActiveKeyNr, 0);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 1);
    EXPECT_EQ(newestSlot()->DPtr_, b.ptr());
}

TEST_F(RingTest, FailedCloseKeepsTheTableInItsSlot)
{
    ASSERT_TRUE(isamBuildOpenFileRing(7));
    DriverVar &a = make("A", "a", 1, false);
    ASSERT_EQ(a->biCreateFileBlock(), 0);
    ASSERT_TRUE(a->OpenIFD(false));
    std::memcpy(a->WorkBuffer, record(30, 'x').constData(), 30);
    ASSERT_EQ(a->biAddRec(), 0);

    stack.InitErrorEnv();
    // The record added above has yet to reach the file, so the close has to write and runs into
    // the fault. The table keeps its block, its slot and its 2 handles, and the close can be
    // repeated.
    isamFailAt(IsamIoKind::Write, 1, 112);
    EXPECT_FALSE(a->CloseFilePrim(nullptr));
    EXPECT_NE(stack.GetFirstError(), 0);
    EXPECT_NE(a->FileBlockPtr, nullptr);
    EXPECT_EQ(a->IsInOpenList(), newestSlot());
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 2);

    isamClearFaults();
    EXPECT_TRUE(a->CloseFilePrim(nullptr));
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);
}

// A table of three records with both keys, closed again.
void fillAndClose(DriverVar &v)
{
    // An ASSERT in this helper leaves only the helper. The calling test goes on and reports its
    // own failures after that.
    ASSERT_EQ(v->biCreateFileBlock(), 0);
    ASSERT_TRUE(v->OpenIFD(false));
    // The low-level calls take no lock themselves, so a shared table is locked around its writes
    // and unlocked before it is closed.
    if (v->Net) {
        ASSERT_EQ(v->biLockFileBlock(), 0);
    }
    for (char c : {'a', 'b', 'c'}) {
        QByteArray r(30, c);
        // The first four bytes must be zero in a live record, so the letter of the record is first
        // seen at byte 4. Both keys are then entered by hand, because biAddRec stores the record
        // alone.
        std::memset(r.data(), 0, 4);
        std::memcpy(v->WorkBuffer, r.constData(), 30);
        ASSERT_EQ(v->biAddRec(), 0);
        ASSERT_EQ(v->hbiAddKey(1), 0);
        ASSERT_EQ(v->hbiAddKey(2), 0);
    }
    if (v->Net) {
        ASSERT_EQ(v->biUnLockFileBlock(), 0);
    }
    ASSERT_TRUE(v->CloseFilePrim(nullptr));
}

TEST_F(RingTest, DefectiveIndexIsRebuiltWhenTheCallbackAgrees)
{
    enum Damage { NoIndex, DataFileInUse };
    for (Damage damage : {NoIndex, DataFileInUse}) {
        SCOPED_TRACE(damage);
        const QByteArray name = damage == NoIndex ? "NOIX" : "INUSE";
        const QString file = damage == NoIndex ? "noix" : "inuse";
        // Each round gets a table and files of its own, so the second kind of damage doesn't meet
        // an index repaired in the first.
        DriverVar &v = make(name, file, 2, false);
        fillAndClose(v);
        if (damage == NoIndex)
            ASSERT_TRUE(QFile::remove(path(file + ".IX")));
        else
            patch(path(file + ".DAT"), 20, QByteArray(1, '\x01'));

        std::vector<IFDUserMsgType> asked;
        bool answer = false;
        // The lambda holds answer and asked by reference. Setting answer to true later changes the
        // reply without a new callback, and asked shows exactly which questions were put.
        v->FuncYesNoRequest = [&](const QByteArray &, IFDUserMsgType q) {
            asked.push_back(q);
            return answer;
        };

        // Read-only: no rebuild and no question.
        v->ReadOnly = true;
        stack.InitErrorEnv();
        EXPECT_FALSE(v->OpenIFD(false));
        EXPECT_EQ(stack.GetFirstError(), ErrReadOnlyIndexDefect);
        EXPECT_TRUE(asked.empty());
        // Taken back before the next open, which would otherwise stop at the read-only error and
        // never get to the question.
        v->ReadOnly = false;

        // Declined: the open's own code with class 4, the slot free again.
        stack.InitErrorEnv();
        EXPECT_FALSE(v->OpenIFD(false));
        ErrorEntry e;
        stack.GetErrorEntry(1, e);
        // Two codes are accepted because the two kinds of damage need not be found by the same
        // check. In both the open's own error is kept after the refusal.
        EXPECT_TRUE(e.Error == ErrIndexUnusable || e.Error == ErrPageSizeMismatch) << e.Error;
        EXPECT_EQ(e.ErrorClass, 4);
        EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUIndexDefect});
        EXPECT_EQ(v->FileBlockPtr, nullptr);
        EXPECT_EQ(v->IsInOpenList(), nullptr);
        EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);

        // Agreed: rebuilt and open, with every key back.
        answer = true;
        asked.clear();
        stack.InitErrorEnv();
        ASSERT_TRUE(v->OpenIFD(false)) << stack.GetFirstError();
        EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUIndexDefect});
        int32_t keys = 0;
        // The table holds three records, so three entries in key 2 show that the index was filled
        // from the data file and not merely created empty.
        ASSERT_EQ(v->biUsedKeys(keys, 2), 0);
        EXPECT_EQ(keys, 3);
        EXPECT_EQ(isamOpenFileRing()->handlesInUse, 2);
        ASSERT_TRUE(v->CloseFilePrim(nullptr));
    }
}

TEST_F(RingTest, MissingDataFileIsCreatedOnlyWhenAsked)
{
    DriverVar &v = make("NEU", "neu", 2, false);
    std::vector<IFDUserMsgType> asked;
    bool answer = false;
    v->FuncYesNoRequest = [&](const QByteArray &, IFDUserMsgType q) {
        asked.push_back(q);
        return answer;
    };

    // With CreateOnFail off the missing file is an error at once, and the callback is not even
    // called.
    v->CreateOnFail = false;
    stack.InitErrorEnv();
    EXPECT_FALSE(v->OpenIFD(false));
    EXPECT_EQ(stack.GetFirstError(), ErrFilesMissing);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(QFile::exists(path("neu.DAT")));

    v->CreateOnFail = true;
    // Now the callback is asked once. Its refusal has a code of its own, leaves no file behind and
    // gives the ring its handles back.
    stack.InitErrorEnv();
    EXPECT_FALSE(v->OpenIFD(false));
    EXPECT_EQ(stack.GetFirstError(), ErrCreateDeclined);
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUFileNotExist});
    EXPECT_FALSE(QFile::exists(path("neu.DAT")));
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);

    answer = true;
    asked.clear();
    stack.InitErrorEnv();
    ASSERT_TRUE(v->OpenIFD(false));
    EXPECT_EQ(asked, std::vector<IFDUserMsgType>{IUFileNotExist});
    EXPECT_TRUE(QFile::exists(path("neu.DAT")));
    EXPECT_TRUE(QFile::exists(path("neu.IX")));
    EXPECT_NE(v->FileBlockPtr, nullptr);
    EXPECT_EQ(IFDErrorClass, 0);
}

TEST_F(RingTest, DeleteAndRebuildCloseFirst)
{
    DriverVar &a = make("A", "a", 2, false);
    DriverVar &b = make("B", "b", 2, false);
    fillAndClose(a);
    ASSERT_EQ(b->biCreateFileBlock(), 0);
    ASSERT_TRUE(a->OpenIFD(false));
    ASSERT_TRUE(b->OpenIFD(false));

    // The rebuild closes every table of the ring.
    ASSERT_TRUE(a->RebuildPrim());
    // B took no part in the rebuild and was closed all the same. A isn't opened again either, so a
    // caller has to open its tables afresh afterwards.
    EXPECT_EQ(a->FileBlockPtr, nullptr);
    EXPECT_EQ(b->FileBlockPtr, nullptr);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);

    ASSERT_TRUE(b->OpenIFD(false));
    ASSERT_TRUE(b->DeleteFilePrim());
    EXPECT_EQ(b->FileBlockPtr, nullptr);
    EXPECT_FALSE(QFile::exists(path("b.DAT")));
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 0);

    // A definition fault stops both before anything is touched.
    b->KeyDescr[1].Initialized = false;
    // Key 2 of B no longer counts as defined. A is opened between the two calls as a witness: had
    // the delete gone on to closing tables, A would have lost its file block.
    stack.InitErrorEnv();
    EXPECT_FALSE(b->RebuildPrim());
    EXPECT_NE(stack.GetFirstError(), 0);
    ASSERT_TRUE(a->OpenIFD(false));
    EXPECT_FALSE(b->DeleteFilePrim());
    EXPECT_NE(a->FileBlockPtr, nullptr);
}

TEST_F(RingTest, MemoryModeReadsFromACopyOfTheFiles)
{
    DriverVar &v = make("MEM", "mem", 2, true);
    fillAndClose(v);
    ASSERT_TRUE(v->OpenIFD(false));
    // The answer is the sharing flag as it was before the call: true now, and false on the second
    // call because the first cleared it. Keep the first answer, since it is what WechselZuFile
    // needs to bring the flag back.
    EXPECT_TRUE(v->WechselZuMem());
    EXPECT_TRUE(v->MitMem);
    EXPECT_FALSE(v->Net);
    FileBlock &b = *v->FileBlockPtr;
    EXPECT_NE(b.datFile.view, nullptr);
    EXPECT_NE(b.ixFile.view, nullptr);
    ASSERT_TRUE(b.datFile.memoryCopy);
    // The address is remembered so that a second copy of the file would be noticed after the
    // repeated switch.
    const auto *copy = b.datFile.memoryCopy.get();

    // A second switch answers the cleared flag and changes nothing.
    EXPECT_FALSE(v->WechselZuMem());
    EXPECT_TRUE(v->MitMem);
    EXPECT_EQ(b.datFile.memoryCopy.get(), copy);

    ASSERT_EQ(v->hbiGetRec(2), 0);
    EXPECT_EQ(v->WorkBuffer[4], 'b');

    // The first argument goes into the sharing flag, true here as before the switch. Views and
    // copy are released, and the next read has to come from the file.
    v->WechselZuFile(true, false);
    EXPECT_FALSE(v->MitMem);
    EXPECT_TRUE(v->Net);
    EXPECT_EQ(b.datFile.view, nullptr);
    EXPECT_EQ(b.datFile.memoryCopy, nullptr);
    EXPECT_EQ(b.ixFile.view, nullptr);
    ASSERT_EQ(v->hbiGetRec(3), 0);
    EXPECT_EQ(v->WorkBuffer[4], 'c');
    v->WechselZuFile(false, false); // not in memory mode: nothing
    EXPECT_TRUE(v->Net);
}

TEST_F(RingTest, RelinkOpenSparesTheTableThatStartedIt)
{
    ASSERT_TRUE(isamBuildOpenFileRing(7));
    // Tables of one handle each: six fit into the ring.
    std::vector<DriverVar *> t;
    // The files T1 to T8 are t[0] to t[7]. Without keys and sharing each needs one handle, so of
    // the 7 handles six are used and one stays free.
    for (int i = 1; i <= 8; ++i) {
        DriverVar &v = make("T" + QByteArray::number(i), QString("t%1").arg(i), 0, false);
        ASSERT_EQ(v->biCreateFileBlock(), 0);
        t.push_back(&v);
    }
    DriverVar &first = *t[0], &x = *t[6], &related = *t[7];
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE((*t[i])->OpenIFD(false));
    // X needs room and closes the oldest; then the others are used again, so X is the oldest.
    ASSERT_TRUE(x->OpenIFD(false));
    EXPECT_EQ(first->FileBlockPtr, nullptr);
    // T2 to T6 are used again after X, which leaves the order X, T2, T3, T4, T5, T6 from oldest to
    // newest.
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE((*t[i])->OpenIFD(false));
    IFDriverPtr oldest = nullptr;
    // The slots come oldest first and some may be empty, so the first one with a driver holds the
    // oldest table.
    for (OpenDriverList *slot : isamRingSlots()) {
        if (slot->DPtr_ && !oldest)
            oldest = slot->DPtr_;
    }
    EXPECT_EQ(oldest, x.ptr());

    // A related table opened for X does not close X but the newest table.
    ASSERT_TRUE(related->OpenIFD(true));
    // Closing the oldest as usual would take X, the table whose own call may need the related one.
    // The newest, T6, goes instead, and T2 shows that the rest stayed.
    EXPECT_NE(x->FileBlockPtr, nullptr);
    EXPECT_EQ((*t[5])->FileBlockPtr, nullptr);
    EXPECT_NE((*t[1])->FileBlockPtr, nullptr);

    // An ordinary open closes the oldest again, X included.
    ASSERT_TRUE(first->OpenIFD(false));
    EXPECT_EQ(x->FileBlockPtr, nullptr);
    EXPECT_EQ(isamOpenFileRing()->handlesInUse, 6);
}

} // namespace

} // namespace ifdring_test
