/*
 * Keeps the table headers, the slots and the records of an open block. The data file is a row of
 * equal slots with the header in slot 0; the index file is a row of sections, each with a page per
 * key. Freed slots form a chain through their first four bytes, starting at firstFree and ending
 * with -1, and new records take from it before the file grows. In save mode a change of the slot
 * chain is journaled before it is written, committed by header and flush, and rolled back on
 * failure.
 */
#include "isam/IsamData.h"

#include "isam/IsamEngine.h"
#include "isam/IsamIndex.h"
#include "isam/IsamIntern.h"
#include "isam/IsamStatus.h"

#include <cstring>

namespace qdisam {

namespace {

// The most a uint16_t record length can hold.
constexpr int32_t LargestSlot = 65535;

int64_t slotOffset(const FileBlock &block, int k, int32_t n)
{
    if (k == 0)
        return int64_t(n) * block.headers[0].size;
    // Page n of key k: with sections of 1000 bytes and a section offset of 200, page 3 lies at
    // 3200. The int64_t keeps the product from overflowing before offsetFits has seen it.
    return int64_t(n) * block.sectionSize + block.headers[size_t(k)].sectionOffset;
}

IsamFile &fileOf(FileBlock &block, int k)
{
    return k == 0 ? block.datFile : block.ixFile;
}

bool offsetFits(int64_t offset)
{
    // File positions are passed on as int32_t, so a larger one must stop here and not wrap to a
    // wrong place. Slot 40000 of 65535 bytes would lie at 2621400000, above the limit of
    // 2147483647, and is reported as a failed seek.
    if (offset >= 0 && offset <= INT32_MAX)
        return true;
    isamCaptureDos(DosSeek, WinInvalidParameter);
    isamFail(ErrFileAccess);
    return false;
}

// Writes the data header (in use 0) and flushes the data file after a change in save mode.
bool saveModeCommitData(FileBlock &block)
{
    // The order matters: header, then flush, and the journal is emptied last, so that until then
    // it can still undo the change.
    if (!IsamWriteHeader(block, 0, 0))
        return false;
    if (isamOwnJournal(block) && !IsamFlushFile(block.datFile, block.net && IsamLockMode == 2))
        return false;
    return isamJournalTruncate(block);
}

} // namespace

// ---- Headers and slots -------------------------------------------------------------------

bool isamFileDamaged()
{
    // Sets the status as for a failed read with invalid data, so a damaged header looks to callers
    // like any other file access error.
    isamCaptureDos(DosRead, WinInvalidData);
    return isamFailed(ErrFileAccess);
}

bool isamSlotLengthFits(int32_t datSLen)
{
    // Accepts 21 to 65535.
    return (datSLen > 20 && datSLen <= LargestSlot) || isamFileDamaged();
}

bool isamHeaderFits(FileBlock &block, int k, const HeaderState &h)
{
    // Free slots are part of the allocated ones, so their count can never be larger.
    if (h.allocated < 0 || h.freeCount < 0 || h.freeCount > h.allocated)
        return isamFileDamaged();
    int64_t slotBytes = block.sectionSize;
    if (k == 0) {
        if (!isamSlotLengthFits(h.size))
            return false;
        slotBytes = h.size;
    } else {
        // Every page holds at most its items.
        if (h.keysStored < 0 || h.keysStored > int64_t(h.allocated) * IsamPageItems)
            return isamFileDamaged();
        if (slotBytes <= 0)
            return true; // the layout is not known yet
    }
    int32_t fileSize = 0;
    if (!IsamFileSize(fileOf(block, k), fileSize))
        return false;
    // The header takes up slot 0, hence the + 1: 10 allocated slots of 100 bytes need a file of at
    // least 1100 bytes.
    if ((int64_t(h.allocated) + 1) * slotBytes > fileSize)
        return isamFileDamaged();
    return true;
}

namespace {

// A header reread into an open block is checked at once, and the layout of an open block does
// not change; while a block is being opened, the open checks its headers itself once a
// journal left behind has been replayed.
bool rereadFits(FileBlock &block, int k, const HeaderState &before)
{
    if (block.validity != IsamBlockMark)
        return true;
    const HeaderState &h = block.header(k);
    // Slot positions are computed from these values, so a change under an open block would move
    // every later access.
    if (h.size != before.size || h.pageItems != before.pageItems)
        return isamFileDamaged();
    return isamHeaderFits(block, k, h);
}

} // namespace

bool IsamReadHeader(FileBlock &block, int k, uint8_t *inUse)
{
    // The state is overwritten below before it is checked, so the old layout is kept for the
    // comparison.
    const HeaderState before = block.header(k);
    if (k == 0) {
        uint8_t bytes[sizeof(DataHeaderImage)];
        if (!IsamReadAt(block.datFile, 0, sizeof bytes, bytes))
            return false;
        DataHeaderImage image;
        std::memcpy(&image, bytes, sizeof image);
        HeaderState &h = block.header(0);
        h.firstFree = image.firstFree;
        h.freeCount = image.freeCount;
        h.allocated = image.allocated;
        h.size = image.datSLen;
        h.dirty = false;
        // Only the low byte is kept, the block's counter being a uint8_t.
        block.nrOfKeys = uint8_t(image.nrOfKeys & 0xFF);
        if (inUse)
            *inUse = image.inUse;
        return rereadFits(block, 0, before);
    }
    HeaderState &h = block.header(k);
    uint8_t bytes[sizeof(IndexHeaderImage)];
    // The section offset of the key must already be known; it is not part of the header read here.
    if (!IsamReadAt(block.ixFile, h.sectionOffset, sizeof bytes, bytes))
        return false;
    IndexHeaderImage image;
    std::memcpy(&image, bytes, sizeof image);
    h.firstFree = image.firstFree;
    h.freeCount = image.freeCount;
    h.allocated = image.allocated;
    h.size = image.pageSize;
    h.root = image.root;
    h.duplicates = image.allowDupKey;
    h.keysStored = image.keysStored;
    // A header without a page size in items stands for the default IsamPageItems.
    h.pageItems = image.pageItems == 0 ? IsamPageItems : image.pageItems;
    h.dirty = false;
    return rereadFits(block, k, before);
}

IndexHeaderImage isamHeaderImage(const FileBlock &block, int k)
{
    const HeaderState &h = block.headers[size_t(k)];
    IndexHeaderImage image;
    // Fields not set below, and any padding, reach the file as zero and not as stray memory.
    std::memset(&image, 0, sizeof image);
    image.firstFree = h.firstFree;
    image.freeCount = h.freeCount;
    image.allocated = h.allocated;
    image.pageSize = h.size;
    if (k == 0) {
        image.root = block.nrOfKeys; // the data layout: number of keys in the fifth int32
        return image;
    }
    image.root = h.root;
    image.allowDupKey = h.duplicates;
    image.keysStored = h.keysStored;
    image.pageItems = h.pageItems;
    return image;
}

bool IsamWriteHeader(FileBlock &block, int k, uint8_t inUse)
{
    HeaderState &h = block.header(k);
    bool ok;
    if (k == 0) {
        DataHeaderImage image;
        image.firstFree = h.firstFree;
        image.freeCount = h.freeCount;
        image.allocated = h.allocated;
        image.datSLen = h.size;
        image.nrOfKeys = block.nrOfKeys;
        image.inUse = inUse;
        uint8_t bytes[sizeof image];
        std::memcpy(bytes, &image, sizeof image);
        ok = IsamWriteAt(block.datFile, 0, sizeof bytes, bytes);
    } else {
        const IndexHeaderImage image = isamHeaderImage(block, k);
        uint8_t bytes[sizeof image];
        std::memcpy(bytes, &image, sizeof image);
        ok = IsamWriteAt(block.ixFile, h.sectionOffset, sizeof bytes, bytes);
    }
    // After a failed write the header stays dirty, so the change is still known to be unsaved.
    if (ok) {
        h.dirty = false;
        h.written = true;
    }
    return ok;
}

// Takes a slot from the free chain or, when that is empty, from the end. Only the header in memory
// changes; writing it is left to the caller. fromChain tells the caller which way to undo.
bool IsamAllocSlot(FileBlock &block, int k, int32_t &number)
{
    HeaderState &h = block.header(k);
    h.dirty = true;
    if (h.firstFree == -1) {
        h.fromChain = false;
        ++h.allocated;
        // Sections are shared by the keys, so the file grows only when this key needs a page
        // beyond those present. With 5 sections, page 5 needs nothing, while page 6 first
        // zero-fills a section at 6 x sectionSize. A data slot is not filled here; the record
        // written to it extends the file.
        if (k >= 1 && block.sectionsPresent < h.allocated) {
            const int64_t at = int64_t(block.sectionSize) * (block.sectionsPresent + 1);
            // The end of the new section is tested, not just its start.
            if (!offsetFits(at + block.sectionSize) ||
                !IsamZeroFill(block.ixFile, int32_t(at), block.sectionSize)) {
                --h.allocated;
                return false;
            }
            ++block.sectionsPresent;
        }
        number = h.allocated;
        return true;
    }
    const int32_t n = h.firstFree;
    if (n > 0 && n <= h.allocated) {
        const int64_t at = slotOffset(block, k, n);
        int32_t link = 0;
        if (!offsetFits(at) || !IsamReadAt(fileOf(block, k), int32_t(at), 4, &link))
            return false;
        // The link must be -1 for the end of the chain or an allocated number. A 0 would mean that
        // the slot holds a live record, so the chain is reported as damaged and not followed.
        if (link != 0 && link <= h.allocated && link >= -1) {
            h.firstFree = link;
            h.fromChain = true;
            --h.freeCount;
            number = n;
            return true;
        }
    }
    isamFail(ErrFreeChainDamaged);
    return false;
}

// Puts the slot at the front of the chain: with firstFree 7, freeing slot 3 writes 7 into slot 3
// and makes 3 the new firstFree. The link overwrites the first four bytes, which also marks a
// record as deleted.
bool IsamFreeSlot(FileBlock &block, int k, int32_t number)
{
    HeaderState &h = block.header(k);
    h.dirty = true;
    const int64_t at = slotOffset(block, k, number);
    const int32_t link = h.firstFree;
    // The link is written first; if that fails, chain and count in memory are still the old ones.
    if (!offsetFits(at) || !IsamWriteAt(fileOf(block, k), int32_t(at), 4, &link))
        return false;
    h.firstFree = number;
    ++h.freeCount;
    return true;
}

bool IsamMarkInUse(FileBlock &block)
{
    // The mark is needed once per run of changes, so later calls cost nothing.
    if (block.changed)
        return true;
    block.changed = true;
    // In save mode each change is committed with the mark at 0, so it is not set in the file.
    if (block.saveMode)
        return true;
    const uint8_t one = 1;
    // Writes the single byte in place; the rest of the header in the file stays as it is.
    return IsamWriteAt(block.datFile, offsetof(DataHeaderImage, inUse), 1, &one);
}

// ---- Records ---------------------------------------------------------------------------------

bool IsamAddRec(FileBlock *block, int32_t &refNr, const void *record)
{
    return isamCall(block, CallChanges | CallNeedsTableLock, [&](FileBlock &b) {
        HeaderState &h = b.header(0);
        bool ok = IsamMarkInUse(b);
        if (ok) {
            // Taken before the slot is allocated, because the journal needs the header as it was.
            const HeaderState before = h;
            const int32_t remembered = h.firstFree;
            int32_t slot = 0;
            ok = IsamAllocSlot(b, 0, slot);
            if (ok) {
                if (b.saveMode) {
                    // The slot's old link is now in firstFree and about to be overwritten by the
                    // record, so it goes into the journal to let a rollback rebuild the chain. A
                    // slot from the end had no link.
                    ok =
                        isamJournalHeader(b, 0, before, h.fromChain ? h.firstFree : JournalNoChain);
                    // The journal must be on its way to disk before the record is written, or a
                    // crash in between could not be undone.
                    if (ok && isamOwnJournal(b))
                        ok = isamJournalFlush(b);
                }
                const int64_t at = int64_t(slot) * h.size;
                if (ok)
                    ok = offsetFits(at) && IsamWriteAt(b.datFile, int32_t(at), h.size, record);
                if (!ok) {
                    // Give the slot back; a slot from the chain kept its link.
                    if (h.fromChain) {
                        h.firstFree = remembered;
                        ++h.freeCount;
                    } else {
                        --h.allocated;
                    }
                } else {
                    // Set only once the record is written; the commit may still fail after this,
                    // so callers must check the result.
                    refNr = slot;
                    if (b.saveMode)
                        ok = saveModeCommitData(b);
                }
                if (!ok)
                    isamRollBackAfterFailure(b, ErrAddRecRolledBack);
            }
        }
        return ok;
    });
}

namespace {

// Reads record refNr into buffer; underLock reads past another station's lock on its first four
// bytes.
bool getRec(FileBlock *block, int32_t refNr, void *buffer, bool underLock)
{
    return isamCall(block, 0, [&](FileBlock &b) {
        const int32_t len = b.datSLen();
        const int64_t at = int64_t(refNr) * len;
        // Slot number times length is the position, as the header fills slot 0.
        const bool ok = offsetFits(at) && IsamReadAt(b.datFile, int32_t(at), len, buffer);
        if (underLock && !ok && IsamErrorNr == ErrFileAccess) {
            // Another station's record lock covers the first four bytes: read the rest.
            IsamClearStatus();
            // The caller still gets false, with the buffer filled from byte 4 on and a code of its
            // own; biGetRec then supplies the missing zeros. If this read fails too, its error
            // stays in the status.
            if (IsamReadAt(b.datFile, int32_t(at + 4), len - 4, static_cast<uint8_t *>(buffer) + 4))
                isamFail(ErrRecordLockedElsewhere);
        }
        return ok;
    });
}

} // namespace

bool IsamGetRec(FileBlock *block, int32_t refNr, void *buffer)
{
    return getRec(block, refNr, buffer, false);
}

bool IsamGetRecUnderLock(FileBlock *block, int32_t refNr, void *buffer)
{
    return getRec(block, refNr, buffer, true);
}

bool IsamPutRec(FileBlock *block, int32_t refNr, const void *record)
{
    // Overwriting a record changes neither counts nor chain, so no table lock, header write or
    // journal entry is needed.
    return isamCall(block, CallChanges, [&](FileBlock &b) {
        bool ok = true;
        // A number outside the allocated slots would write a slot the header does not know.
        if (refNr <= 0 || refNr > b.header(0).allocated) {
            isamFail(ErrRecordNumberZero);
            ok = false;
        }
        if (ok) {
            const int64_t at = int64_t(refNr) * b.datSLen();
            ok = offsetFits(at) && IsamWriteAt(b.datFile, int32_t(at), b.datSLen(), record);
        }
        if (ok && b.saveMode && isamOwnJournal(b))
            ok = IsamFlushFile(b.datFile, b.net && IsamLockMode == 2);
        return ok;
    });
}

bool IsamDeleteRec(FileBlock *block, int32_t refNr)
{
    return isamCall(block, CallChanges | CallNeedsTableLock, [&](FileBlock &b) {
        HeaderState &h = b.header(0);
        bool ok = true;
        // Tested before anything is marked or journaled, so a bad number leaves the files
        // untouched and needs no rollback below.
        if (refNr < 1 || refNr > h.allocated) {
            isamFail(ErrRecordNumberOutOfRange);
            ok = false;
        }
        if (ok)
            ok = IsamMarkInUse(b);
        if (ok && b.saveMode) {
            // The header is saved as it was before the slot joins the chain.
            ok = isamJournalHeader(b, 0, h, JournalNoChain);
            if (ok && isamOwnJournal(b))
                ok = isamJournalFlush(b);
        }
        if (ok)
            ok = IsamFreeSlot(b, 0, refNr);
        if (ok && b.saveMode)
            ok = saveModeCommitData(b);
        if (!ok && IsamErrorNr != ErrRecordNumberOutOfRange)
            isamRollBackAfterFailure(b, ErrDeleteRecRolledBack);
        return ok;
    });
}

bool IsamGetStartingLongInt(FileBlock *block, int32_t refNr, int32_t &value)
{
    return isamCall(block, 0, [&](FileBlock &b) {
        const int64_t at = int64_t(refNr) * b.datSLen();
        // Reads just four bytes, enough for the walks over the slots to tell live records from
        // free ones.
        return offsetFits(at) && IsamReadAt(b.datFile, int32_t(at), 4, &value);
    });
}

namespace {

template <typename F>
int32_t valueQuery(FileBlock *block, int flags, F f)
{
    int32_t result = 0;
    // When the entry is refused the answer is 0, which is also a valid count, so callers must look
    // at the status. The exit check runs in both cases.
    if (isamEntry(block, flags))
        result = f(*block);
    isamExitCheck(block);
    return result;
}

} // namespace

int32_t IsamUsedRecs(FileBlock *block)
{
    // With 10 slots allocated and 3 free the answer is 7. Counts ask for a refresh, while the
    // lengths further down do not, as the layout of an open block is fixed.
    return valueQuery(block, CallRefresh,
                      [](FileBlock &b) { return b.header(0).allocated - b.header(0).freeCount; });
}

int32_t IsamFreeRecs(FileBlock *block)
{
    return valueQuery(block, CallRefresh, [](FileBlock &b) { return b.header(0).freeCount; });
}

int32_t IsamFileLen(FileBlock *block)
{
    // Counts the header slot too: 10 allocated slots give 11.
    return valueQuery(block, CallRefresh, [](FileBlock &b) { return b.header(0).allocated + 1; });
}

int32_t IsamDatRecordSize(FileBlock *block)
{
    return valueQuery(block, 0, [](FileBlock &b) { return b.datSLen(); });
}

int32_t IsamKeyRecordSize(FileBlock *block)
{
    return valueQuery(block, 0, [](FileBlock &b) { return b.sectionSize; });
}

int32_t IsamMinimumDatKeys(FileBlock *block, int32_t space)
{
    // Estimates how many records fit into space with index pages only half full. With s = 1000, l
    // = 100 and 62 items per page, half is 31 and a record costs 100 + 1000 / 31 = 132 bytes. For
    // space 100000, two sections and one record are set aside, leaving 97900 / 132 = 741.
    return valueQuery(block, 0, [space](FileBlock &b) {
        const int64_t s = b.sectionSize, l = b.datSLen();
        const int64_t p = b.nrOfKeys > 0 ? b.header(1).pageItems : IsamPageItems;
        const int64_t half = p / 2;
        const int64_t divisor = l + (half > 0 ? s / half : 0);
        if (divisor <= 0)
            return int32_t(0);
        const int64_t result = (int64_t(space) - 2 * s - l) / divisor;
        // Too little space gives a negative quotient, answered as 0.
        return int32_t(result < 0 ? 0 : result);
    });
}

int32_t IsamPeekDatRecordSize(FileBlock *block)
{
    return intern::peek([block] { return IsamDatRecordSize(block); });
}

int32_t IsamPeekKeyRecordSize(FileBlock *block)
{
    return intern::peek([block] { return IsamKeyRecordSize(block); });
}

int32_t IsamPeekMinimumDatKeys(FileBlock *block, int32_t space)
{
    return intern::peek([block, space] { return IsamMinimumDatKeys(block, space); });
}

int32_t *IsamAllocatedRef(FileBlock *block)
{
    int32_t *result = nullptr;
    // The pointer leads into the block's own state: it is valid only while the block exists, a
    // write through it changes the count, and it is null when the entry is refused.
    if (isamEntry(block, 0))
        result = &block->header(0).allocated;
    isamExitCheck(block);
    return result;
}

} // namespace qdisam
