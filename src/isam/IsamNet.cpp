/*
 * Keeps the stations that share a table in step through the slots of its dialog file. Each station
 * owns one slot of bits naming the headers that others have changed. Holding the own slot is a
 * read lock, while holding the whole slot area is the exclusive lock, so readers do not hinder
 * each other but do hold off a writer. Taking either lock runs refresh, which rolls back a
 * leftover journal or reloads the headers named in the own slot. Leaving the exclusive lock runs
 * writeBack, which stores the changes first and then adds their bits to the other slots. Record
 * locks are separate byte ranges in the data file, remembered in a list per block.
 */
#include "isam/IsamNet.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamIndex.h"
#include "isam/IsamIntern.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qdisam {

namespace {

using Bits = std::vector<uint8_t>;

// Upper bound in bytes for one read or write of the slot area. With slots of 2 bytes, 513 / 2
// gives 256 slots, so a transfer moves 512 bytes and slots are not split.
constexpr int MaxChunk = 513;

bool fail(int32_t errorNr)
{
    isamFail(errorNr);
    return false;
}

// Runs f keeping the status as it was (for clean-up after a failure).
template <typename F> void keepingStatus(F f)
{
    IsamStatusImage saved;
    IsamSaveStatus(saved);
    f();
    IsamRestoreStatus(saved);
}

bool bitSet(const Bits &bits, int i)
{
    // Bit i lives in byte i / 8, lowest bit first; an index past the end reads as not set, and
    // setBit ignores it.
    const size_t byte = size_t(i / 8);
    return byte < bits.size() && (bits[byte] & (1u << (i % 8))) != 0;
}

void setBit(Bits &bits, int i)
{
    const size_t byte = size_t(i / 8);
    if (byte < bits.size())
        bits[byte] |= uint8_t(1u << (i % 8));
}

int32_t stationSlotOffset(const FileBlock &b, int s)
{
    // Slots follow the unused byte 0 and the two marker bytes. With a width of 2, station 4 has
    // its slot at 3 + 4 * 2 = 11.
    return IsamOpenByte + s * b.net->slotWidth;
}

int64_t diaHandle(const FileBlock &b)
{
    return b.diaFile.handle;
}

bool lockOwnSlot(FileBlock &b)
{
    return IsamLockRange(diaHandle(b), stationSlotOffset(b, b.net->station), b.net->slotWidth,
                         IsamNetShortWait, IsamNetStep);
}

bool unlockOwnSlot(FileBlock &b)
{
    return IsamUnlockRange(diaHandle(b), stationSlotOffset(b, b.net->station), b.net->slotWidth);
}

// The slots below and above the own one (a recovery under a read lock keeps them all).
struct OtherSlots
{
    int32_t lowStart, lowLength, highStart, highLength;
};

OtherSlots otherSlots(const FileBlock &b)
{
    const IsamNetState &n = *b.net;
    OtherSlots o;
    // The two ranges leave out exactly the own slot, which the caller already holds. With width 2,
    // station 3 and highest station 10, the low range is bytes 3 to 8, the own slot 9 and 10, and
    // the high range starts at 11 with 14 bytes. A length of 0 means there is nothing on that
    // side.
    o.lowStart = IsamOpenByte;
    o.lowLength = n.station * n.slotWidth;
    o.highStart = stationSlotOffset(b, n.station + 1);
    o.highLength = (n.highestStation - n.station) * n.slotWidth;
    return o;
}

bool lockOtherSlots(FileBlock &b)
{
    // Both locks are tried with a wait of 0, because two stations that each hold their own slot
    // and want all the others could only wait for each other. It is all or nothing: when the high
    // range is refused, the low one is given back.
    const OtherSlots o = otherSlots(b);
    if (o.lowLength > 0 && !IsamLockRange(diaHandle(b), o.lowStart, o.lowLength, 0, IsamNetStep))
        return false;
    if (o.highLength > 0 &&
        !IsamLockRange(diaHandle(b), o.highStart, o.highLength, 0, IsamNetStep)) {
        if (o.lowLength > 0)
            IsamUnlockRange(diaHandle(b), o.lowStart, o.lowLength);
        return false;
    }
    return true;
}

void unlockOtherSlots(FileBlock &b)
{
    const OtherSlots o = otherSlots(b);
    if (o.lowLength > 0)
        IsamUnlockRange(diaHandle(b), o.lowStart, o.lowLength);
    if (o.highLength > 0)
        IsamUnlockRange(diaHandle(b), o.highStart, o.highLength);
}

Bits allBits(const FileBlock &b)
{
    return Bits(size_t(b.net->slotWidth), 0xFF);
}

// Reads the marker; a file too short to hold one has none.
bool readMarker(FileBlock &b, bool &marker)
{
    uint8_t head[3] = {};
    int32_t count = 0;
    // False means that the access failed. A short or unmarked file returns true with marker false,
    // which callers take as a sign that recovery or a fresh start is needed.
    if (!IsamSeek(b.diaFile, 0) || !IsamReadHereCount(b.diaFile, head, 3, count))
        return false;
    int16_t m = 0;
    std::memcpy(&m, head + 1, 2);
    marker = count == 3 && m == IsamDialogMarker;
    return true;
}

// Reloads the headers other stations changed; a failure asks the next refresh for all.
bool reload(FileBlock &b, const Bits &bits)
{
    IsamNetState &n = *b.net;
    // Bit nrOfKeys + 1 says that anything changed at all; bits 0 to nrOfKeys name the single
    // headers. Without it the headers in memory are current and nothing is read.
    if (!bitSet(bits, b.nrOfKeys + 1))
        return true;
    // The own slot is cleared before the headers are read, so from here on the message exists only
    // in bits. That is why each failure sets reloadAll, or the changes would be forgotten. A
    // read-only block cannot clear its slot and reads the same headers again at the next refresh.
    if (!b.readOnly) {
        const Bits zeros(size_t(n.slotWidth), 0);
        if (!IsamWriteAt(b.diaFile, stationSlotOffset(b, n.station), n.slotWidth, zeros.data())) {
            n.reloadAll = true;
            return false;
        }
    }
    const uint8_t keys = b.nrOfKeys;
    for (int i = 0; i <= keys; ++i) {
        if (!bitSet(bits, i))
            continue;
        const bool ok = IsamReadHeader(b, i);
        b.nrOfKeys = keys; // the layout of an open block does not change
        if (!ok) {
            n.reloadAll = true;
            return false;
        }
        // The remembered path and the cached key pages of an index belong to the tree as it was
        // before the other station's change, so they are dropped along with the old header. Header
        // 0 belongs to the data file and has neither.
        if (i >= 1) {
            HeaderState &h = b.header(i);
            h.pathValid = false;
            h.pathDepth = 0;
            b.sectionsPresent = std::max(b.sectionsPresent, h.allocated);
            IsamForgetKeyPages(b, i);
        }
    }
    return true;
}

// The change message of this block's changes since the exclusive lock was taken.
Bits changeMessage(const FileBlock &b, bool all)
{
    if (all)
        return allBits(b);
    // With 3 keys and changes in headers 0 and 2, bits 4, 0 and 2 are set, which makes the byte
    // 0x15. Both flags are asked because a header already written under this lock is still news to
    // the other stations.
    Bits bits(size_t(b.net->slotWidth), 0);
    setBit(bits, b.nrOfKeys + 1);
    for (int i = 0; i <= b.nrOfKeys; ++i) {
        const HeaderState &h = b.headers[size_t(i)];
        if (h.dirty || h.written)
            setBit(bits, i);
    }
    return bits;
}

// Writes the message into every other station's slot, zeroes the own one and writes the marker.
bool signalStations(FileBlock &b, const Bits &bits, bool all)
{
    const IsamNetState &n = *b.net;
    const int w = n.slotWidth;
    const int slotCount = n.highestStation + 1;
    const int perChunk = std::max(1, MaxChunk / w);
    Bits area(size_t(slotCount) * size_t(w), 0);
    // Existing bits are read so that new ones can be merged in. When all is set they are not
    // needed, and the slots on disk may not be valid ones either.
    if (!all) {
        for (int s = 0; s < slotCount; s += perChunk) {
            const int count = std::min(perChunk, slotCount - s);
            if (!IsamReadAt(b.diaFile, stationSlotOffset(b, s), count * w,
                            area.data() + size_t(s * w)))
                return false;
        }
    }
    // Bits are added with OR, since a station that has not refreshed for a while still needs the
    // earlier ones. The own slot becomes zero because this station's headers are the current ones.
    // Slot 0 gets no message, as shared stations count from 1.
    for (int s = 1; s < slotCount; ++s) {
        uint8_t *slot = area.data() + size_t(s * w);
        for (int i = 0; i < w; ++i)
            slot[i] = s == n.station ? 0 : uint8_t(slot[i] | bits[size_t(i)]);
    }
    for (int s = 0; s < slotCount; s += perChunk) {
        const int count = std::min(perChunk, slotCount - s);
        if (!IsamWriteAt(b.diaFile, stationSlotOffset(b, s), count * w,
                         area.data() + size_t(s * w)))
            return false;
    }
    // The marker goes last: until it stands in a file that had none, readMarker reports no marker
    // and the next refresh starts with a rollback instead of relying on half-written slots.
    const int16_t marker = IsamDialogMarker;
    return IsamWriteAt(b.diaFile, 1, 2, &marker);
}

// Writes this block's changes and tells the other stations which headers changed.
bool writeBack(FileBlock &b)
{
    if (!b.changed)
        return true;
    IsamNetState &n = *b.net;
    const bool all = n.resetSlots || b.saveMode;
    // The message is put together before the flush, so it does not depend on what flushing does to
    // the dirty flags.
    const Bits bits = changeMessage(b, all);
    if (!IsamFlushHeaders(b))
        return false;
    const HeaderState &h0 = b.header(0);
    // When header 0 has no changes of its own, only its in-use byte is cleared, which ends the
    // change on disk. Otherwise the whole header is written.
    if (!h0.dirty && !h0.written) {
        const uint8_t zero = 0;
        if (!IsamWriteAt(b.datFile, offsetof(DataHeaderImage, inUse), 1, &zero))
            return false;
    } else if (!IsamWriteHeader(b, 0, 0)) {
        return false;
    }
    // Signalling comes after all headers are written, since a station acting on its bits reads
    // those headers from disk. resetSlots is cleared only after success, so a repeated attempt
    // again writes the slots in full.
    if (!signalStations(b, bits, all))
        return false;
    n.resetSlots = false;
    return true;
}

// Brings the headers up to date: under the exclusive lock, or with the own slot (which then
// stays locked on success).
bool refresh(FileBlock &b, bool withOwnSlot)
{
    IsamNetState &n = *b.net;
    bool ownTaken = false, othersTaken = false;
    // Gives back just the locks this call has taken, in reverse order, and keeps the status of the
    // failure that led here. Under the exclusive lock both flags stay false and lockBlock releases
    // the area.
    auto undo = [&] {
        keepingStatus([&] {
            if (othersTaken)
                unlockOtherSlots(b);
            if (ownTaken)
                unlockOwnSlot(b);
        });
        return false;
    };
    if (withOwnSlot) {
        if (!lockOwnSlot(b))
            return fail(ErrFileAccess);
        ownTaken = true;
    }
    bool marker = false;
    if (!readMarker(b, marker))
        return undo();
    Bits bits(size_t(n.slotWidth), 0);
    if (marker) {
        if (!IsamReadAt(b.diaFile, stationSlotOffset(b, n.station), n.slotWidth, bits.data()))
            return undo();
        // An earlier reload failed after its slot was cleared, so the slot no longer tells the
        // whole story and every header is read. The flag is reset first because reload sets it
        // again if it fails too.
        if (n.reloadAll) {
            bits = allBits(b);
            n.reloadAll = false;
        }
        return reload(b, bits) || undo();
    }
    // A journal or a new file: roll back and start the slotCount afresh.
    IsamClearStatus();
    // The rollback and the new slots concern every station, so the own slot is not enough here.
    // With the exclusive lock the whole area is already held.
    if (withOwnSlot) {
        if (!lockOtherSlots(b)) {
            fail(ErrTableLockTimeout);
            return undo();
        }
        othersTaken = true;
    }
    if (!IsamRollback(b))
        return undo();
    if (!reload(b, allBits(b)))
        return undo();
    // In save mode under the exclusive lock, lockBlock truncates the journal right after this, so
    // slots written now would be wasted. resetSlots leaves it to writeBack to write them in full.
    if (!withOwnSlot && b.saveMode)
        n.resetSlots = true;
    else if (!signalStations(b, allBits(b), true))
        return undo();
    if (othersTaken)
        unlockOtherSlots(b);
    return true;
}

// refresh with the own slot; a failed file access is reported as err.
bool refreshOwnSlot(FileBlock &b, int32_t err)
{
    if (refresh(b, true))
        return true;
    // Only the general access error is renamed, so that a read lock and a call refresh can each
    // report their own number; other errors such as ErrTableLockTimeout pass through.
    if (IsamErrorNr == ErrFileAccess)
        IsamErrorNr = err;
    return false;
}

int32_t areaStart()
{
    return IsamOpenByte;
}

bool releaseArea(FileBlock &b)
{
    return IsamUnlockRange(diaHandle(b), areaStart(), b.net->slotAreaSize);
}

// Under the exclusive lock no live station is inside a change, so an in-use mark on disk was
// left by a station that died in the middle of one. The block's own unwritten changes, a copy
// in memory and a read-only block are not asked.
bool checkNotInterrupted(FileBlock &b)
{
    if (IsamLockMode != 2 || b.readOnly || b.changed || b.servedFromMemory())
        return true;
    uint8_t inUse = 0;
    if (!IsamReadAt(b.datFile, offsetof(DataHeaderImage, inUse), 1, &inUse))
        return false;
    return inUse == 0 || fail(ErrIndexUnusable);
}

bool lockBlock(FileBlock &b)
{
    // Locks are not counted: a second call on a locked block succeeds at once, and a single unlock
    // ends the lock.
    if (!b.net || b.net->allReadOnly || b.net->locked)
        return true;
    IsamNetState &n = *b.net;
    // The area to be locked includes the own slot, so the read lock has to go first. Other
    // stations may change the table in between, which the refresh below picks up. If the exclusive
    // lock then fails, the read lock is not taken back.
    if (n.readLocked) {
        if (!unlockOwnSlot(b))
            return fail(ErrTableUnlockFailed);
        n.readLocked = false;
    }
    if (!IsamLockRange(diaHandle(b), areaStart(), n.slotAreaSize, IsamNetLongWait, IsamNetStep))
        return fail(ErrTableLockTimeout);
    bool ok = refresh(b, false);
    // Truncating has to wait until refresh has rolled back whatever an interrupted change left in
    // the journal.
    if (ok && b.saveMode)
        ok = isamJournalTruncate(b);
    if (ok)
        ok = checkNotInterrupted(b);
    if (!ok) {
        keepingStatus([&] { releaseArea(b); });
        return false;
    }
    n.locked = true;
    // From here the written flags collect what happens under this lock, which is what
    // changeMessage reports to the other stations.
    for (HeaderState &h : b.headers)
        h.written = false;
    return true;
}

// Leaves the exclusive lock: write-back, then the slot area is released.
bool leaveExclusive(FileBlock &b)
{
    IsamNetState &n = *b.net;
    // If the write-back fails the area stays locked and locked stays true, so no other station
    // sees a half-written table and the call can be repeated.
    if (!b.readOnly && !writeBack(b))
        return false;
    if (!releaseArea(b))
        return fail(ErrTableUnlockFailed);
    n.locked = false;
    if (IsamLockMode != 0)
        b.changed = false;
    return true;
}

bool readLockBlock(FileBlock &b)
{
    if (!b.net || b.net->allReadOnly || b.net->readLocked)
        return true;
    IsamNetState &n = *b.net;
    // Going from exclusive to read lock writes back and releases everything first. Another station
    // may get in before the own slot is taken, and refreshOwnSlot then brings its changes in.
    if (n.locked && !leaveExclusive(b))
        return false;
    if (!refreshOwnSlot(b, ErrReadLockFailed))
        return false;
    n.readLocked = true;
    return true;
}

bool unlockBlock(FileBlock &b)
{
    if (!b.net || b.net->allReadOnly)
        return true;
    IsamNetState &n = *b.net;
    if (n.locked)
        return leaveExclusive(b);
    if (n.readLocked) {
        if (!unlockOwnSlot(b))
            return fail(ErrTableUnlockFailed);
        n.readLocked = false;
    }
    return true;
}

// ---- Record lock list ----------------------------------------------------------------------

bool inList(const IsamNetState &n, int32_t refNr)
{
    for (const IsamRecLockNode *node = &n.recordLocks; node; node = node->next.get()) {
        for (int i = 0; i < node->count; ++i) {
            if (node->refNr[i] == refNr)
                return true;
        }
    }
    return false;
}

bool addToList(IsamNetState &n, int32_t refNr)
{
    // Nodes hold four entries, and all but the last one are full because removeFromList fills its
    // gaps from the end. So only the last node needs checking for room.
    IsamRecLockNode *last = &n.recordLocks;
    while (last->next)
        last = last->next.get();
    if (last->count < 4) {
        last->refNr[last->count++] = refNr;
        return true;
    }
    auto *node = new (std::nothrow) IsamRecLockNode;
    if (!node)
        return false;
    node->refNr[0] = refNr;
    node->count = 1;
    last->next.reset(node);
    return true;
}

void removeFromList(IsamNetState &n, int32_t refNr)
{
    IsamRecLockNode *found = nullptr;
    int index = -1;
    for (IsamRecLockNode *node = &n.recordLocks; node && !found; node = node->next.get()) {
        for (int i = 0; i < node->count; ++i) {
            if (node->refNr[i] == refNr) {
                found = node;
                index = i;
                break;
            }
        }
    }
    if (!found)
        return;
    IsamRecLockNode *beforeLast = nullptr;
    IsamRecLockNode *last = &n.recordLocks;
    while (last->next) {
        beforeLast = last;
        last = last->next.get();
    }
    // The last entry of the list moves into the gap. From {5, 6, 7, 8} and {9}, removing 6 leaves
    // {5, 9, 7, 8} and the second node is freed. The first node is part of the state and stays, so
    // its count of 0 means an empty list.
    found->refNr[index] = last->refNr[last->count - 1];
    --last->count;
    if (last->count == 0 && beforeLast)
        beforeLast->next.reset();
}

bool recordRange(const FileBlock &b, int32_t refNr, int32_t &start)
{
    // Only the first four bytes of a record are locked, standing for the whole. For record 3 at
    // 100 bytes each that is 300 to 303. The product is formed in 64 bits and refused when the
    // range would not fit a 32-bit offset.
    const int64_t at = int64_t(refNr) * b.datSLen();
    if (refNr < 0 || at > INT32_MAX - 4)
        return false;
    start = int32_t(at);
    return true;
}

bool lockRec(FileBlock &b, int32_t refNr)
{
    if (!b.net)
        return true;
    IsamNetState &n = *b.net;
    if (inList(n, refNr))
        return true;
    // The entry is made before the lock, so running out of memory cannot leave a held lock that
    // nobody remembers. A refused lock takes its entry out again.
    if (!addToList(n, refNr))
        return fail(ErrNoMemoryForRecordLocks);
    int32_t start = 0;
    if (!recordRange(b, refNr, start) ||
        !IsamLockRange(b.datFile.handle, start, 4, IsamNetShortWait, IsamNetStep)) {
        removeFromList(n, refNr);
        return fail(ErrRecordLockTimeout);
    }
    return true;
}

bool unlockRec(FileBlock &b, int32_t refNr)
{
    if (!b.net || !inList(*b.net, refNr))
        return true;
    // The entry goes even if the unlock then fails, so a repeated unlockAllRecs moves on to the
    // next record instead of meeting the same one.
    removeFromList(*b.net, refNr);
    int32_t start = 0;
    if (!recordRange(b, refNr, start) || !IsamUnlockRange(b.datFile.handle, start, 4))
        return fail(ErrRecordUnlockFailed);
    return true;
}

bool unlockAllRecs(FileBlock &b)
{
    if (!b.net)
        return true;
    // Removal refills position 0 from the end of the list, so looking at the first entry until the
    // count is 0 visits them all. The first failure stops the loop.
    while (b.net->recordLocks.count > 0) {
        if (!unlockRec(b, b.net->recordLocks.refNr[0]))
            return false;
    }
    return true;
}

// A public operation: entry and exit checks around f.
template <typename F> bool call(FileBlock *block, F f)
{
    // The exit check runs after a refused entry as well, and f is not called then. A query built
    // on this also answers false on refusal, so the status has to tell the two cases apart.
    if (!isamEntry(block, 0)) {
        isamExitCheck(block);
        return false;
    }
    const bool ok = f(*block);
    isamExitCheck(block);
    return ok;
}

} // namespace

// ---- Public operations --------------------------------------------------------------------

bool IsamLockFileBlock(FileBlock *block)
{
    return call(block, lockBlock);
}

bool IsamReadLockFileBlock(FileBlock *block)
{
    return call(block, readLockBlock);
}

bool IsamUnLockFileBlock(FileBlock *block)
{
    return call(block, unlockBlock);
}

bool IsamFileBlockIsLocked(FileBlock *block)
{
    return call(block, [](FileBlock &b) { return b.net && b.net->locked; });
}

bool IsamFileBlockIsReadLocked(FileBlock *block)
{
    return call(block, [](FileBlock &b) { return b.net && b.net->readLocked; });
}

bool IsamPeekFileBlockIsLocked(FileBlock *block)
{
    return intern::peek([block] { return IsamFileBlockIsLocked(block); });
}

bool IsamPeekFileBlockIsReadLocked(FileBlock *block)
{
    return intern::peek([block] { return IsamFileBlockIsReadLocked(block); });
}

bool IsamLockRec(FileBlock *block, int32_t refNr)
{
    return call(block, [refNr](FileBlock &b) { return lockRec(b, refNr); });
}

bool IsamUnLockRec(FileBlock *block, int32_t refNr)
{
    return call(block, [refNr](FileBlock &b) { return unlockRec(b, refNr); });
}

bool IsamUnLockAllRecs(FileBlock *block)
{
    return call(block, unlockAllRecs);
}

bool IsamRecIsLocked(FileBlock *block, int32_t refNr)
{
    return call(block, [refNr](FileBlock &b) { return b.net && inList(*b.net, refNr); });
}

bool IsamAnyRecIsLocked(FileBlock *block)
{
    return call(block, [](FileBlock &b) { return b.net && b.net->recordLocks.count > 0; });
}

bool IsamPeekRecIsLocked(FileBlock *block, int32_t refNr)
{
    return intern::peek([block, refNr] { return IsamRecIsLocked(block, refNr); });
}

bool IsamPeekAnyRecIsLocked(FileBlock *block)
{
    return intern::peek([block] { return IsamAnyRecIsLocked(block); });
}

int IsamGetInternalDialogID(FileBlock *block)
{
    int station = 0;
    call(block, [&station](FileBlock &b) {
        // 0 stands for a block without net state or without a station of its own; shared stations
        // are numbered from 1.
        station = b.net ? b.net->station : 0;
        return true;
    });
    return station;
}

// ---- Steps for the file layer -------------------------------------------------------------

bool isamNetLockOpenByte(FileBlock &block)
{
    // This byte is the first one of slot 0. It touches no shared station's own slot but lies
    // inside the area of the exclusive lock, so an open and a table lock exclude each other.
    if (!IsamLockRange(block.diaFile.handle, IsamOpenByte, 1, IsamNetLongWait, IsamNetStep))
        return fail(ErrOpenByteTimeout);
    return true;
}

bool isamNetReleaseOpenByte(FileBlock &block)
{
    if (IsamUnlockRange(block.diaFile.handle, IsamOpenByte, 1))
        return true;
    if (IsamSuccess)
        isamFail(ErrOpenByteReleaseFailed);
    return false;
}

bool isamNetOpen(FileBlock &b, bool shared, bool allReadOnly)
{
    const int16_t w = isamSlotWidth(b.nrOfKeys);
    const int highest = isamHighestStation();
    bool isNew = false, valid = false;
    if (b.diaFile.isOpen()) {
        int32_t size = 0;
        if (!IsamFileSize(b.diaFile, size))
            return false;
        bool marker = false;
        // A size of one byte marks a newly created dialog file, which needs slots but no rollback.
        if (size == 1)
            isNew = true;
        else if (!readMarker(b, marker))
            return false;
        // A file of another slot layout (another number of keys or stations) is recovered.
        valid = marker && size > 3 && (size - 3) % w == 0 && (size - 3) / w == highest + 1;
    }
    // With 7 keys the slots are 2 bytes wide; with highest station 10 a valid file has 3 + 11 * 2
    // = 25 bytes. Any other size, or a missing marker, leads to recovery, which a read-only block
    // cannot do.
    const bool recover = b.diaFile.isOpen() && !isNew && !valid;
    if (b.readOnly && recover)
        return fail(ErrDialogFileNeedsRecovery);
    const bool initialise = (isNew || recover) && !b.readOnly;
    if (initialise && shared) {
        // The range ends at the presence base and so covers the presence bytes of the stations.
        // Getting it without waiting shows that nobody else has the table open, the condition for
        // rewriting the dialog file. It is released at once because the own presence byte lies
        // inside it.
        if (!IsamLockRange(b.diaFile.handle, IsamPresenceProbeStart, IsamPresenceProbeLength, 0,
                           IsamNetStep))
            return fail(ErrOtherStationPresent);
        IsamUnlockRange(b.diaFile.handle, IsamPresenceProbeStart, IsamPresenceProbeLength);
        IsamClearStatus();
    }
    auto *state = new (std::nothrow) IsamNetState;
    if (!state)
        return fail(ErrNoMemoryForNetState);
    b.net.reset(state);
    IsamNetState &n = *state;
    n.allReadOnly = allReadOnly;
    n.slotWidth = w;
    n.highestStation = int16_t(highest);
    n.slotAreaSize = (highest + 1) * w;
    if (shared && !allReadOnly) {
        const int start = isamEnvironment().random(highest) + 1;
        bool found = false;
        for (int i = 0; i < highest && !found; ++i) {
            // Walks down from the starting number and wraps round, trying each station once. With
            // highest 5 and start 2 the order is 2, 1, 5, 4, 3. The presence byte taken stays
            // locked until the block is closed or abandoned.
            const int s = (start - 1 - i + highest) % highest + 1;
            if (IsamLockRange(b.diaFile.handle, IsamPresenceBase - s, 1, 0, IsamNetStep)) {
                n.station = int16_t(s);
                found = true;
            }
        }
        if (!found) {
            b.net.reset();
            return fail(ErrNoFreeStation);
        }
        IsamClearStatus();
    }
    // The net state must exist by now, as signalStations takes the slot width and station numbers
    // from it. From here a failure goes through isamNetAbandon so that the presence byte is
    // released.
    if (recover && !IsamRollback(b)) {
        isamNetAbandon(b);
        return false;
    }
    if (initialise && !signalStations(b, allBits(b), true)) {
        isamNetAbandon(b);
        return false;
    }
    return true;
}

void isamNetAbandon(FileBlock &block)
{
    if (!block.net)
        return;
    keepingStatus([&] {
        if (block.net->station != 0)
            IsamUnlockRange(block.diaFile.handle, IsamPresenceBase - block.net->station, 1);
    });
    block.net.reset();
}

bool isamNetCloseLocks(FileBlock &block)
{
    if (!block.net)
        return true;
    if (!unlockAllRecs(block))
        return fail(ErrRecordUnlockOnClose);
    if (!unlockBlock(block))
        return fail(ErrTableUnlockOnClose);
    return true;
}

bool isamNetCloseState(FileBlock &block)
{
    if (!block.net)
        return true;
    bool ok = true;
    // Station 0 holds no presence byte. The state is freed even when the release fails, so the
    // block has no net state afterwards in either case.
    if (block.net->station != 0 &&
        !IsamUnlockRange(block.diaFile.handle, IsamPresenceBase - block.net->station, 1)) {
        isamFail(ErrSlotReleaseFailed);
        ok = false;
    }
    block.net.reset();
    return ok;
}

bool isamNetFlush(FileBlock &b)
{
    if (!b.net->locked)
        return true;
    const bool changed = b.changed;
    const bool refuse = IsamLockMode == 2;
    // The block must have a net state. Headers and slots are written first, then the files are
    // flushed: data always, dialog and index only after a change. The lock stays held, and changed
    // is cleared only when everything succeeded.
    bool ok = !changed || writeBack(b);
    ok = ok && IsamFlushFile(b.datFile, refuse);
    if (ok && changed)
        ok = IsamFlushFile(b.diaFile, refuse);
    if (ok && changed && b.nrOfKeys > 0)
        ok = IsamFlushFile(b.ixFile, refuse);
    if (ok)
        b.changed = false;
    return ok;
}

bool isamNetCallRefresh(FileBlock &b)
{
    IsamNetState &n = *b.net;
    n.callLocked = false;
    // A table lock already keeps the headers current. Otherwise the own slot is held for the
    // length of this call, and callLocked tells isamNetEndCall to release it.
    if (n.locked || n.readLocked || n.allReadOnly)
        return true;
    if (!refreshOwnSlot(b, ErrRefreshOrMoveFailed))
        return false;
    n.callLocked = true;
    return true;
}

void isamNetEndCall(FileBlock &b)
{
    if (!b.net || !b.net->callLocked)
        return;
    // The end of an inner call only counts down; the slot is released at the end of the outermost
    // one, so the headers cannot change under a call still running.
    if (b.net->nestedCalls > 0) {
        --b.net->nestedCalls;
        return;
    }
    b.net->callLocked = false;
    if (!unlockOwnSlot(b))
        isamFail(ErrSlotReleaseFailed);
}

} // namespace qdisam
