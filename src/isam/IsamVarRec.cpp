#include "isam/IsamVarRec.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>

namespace qdisam {

namespace {

struct ChainBuffer
{
    std::unique_ptr<uint8_t[]> bytes;
    uint16_t size = 0;
};

ChainBuffer &chain()
{
    static ChainBuffer c;
    return c;
}

bool allocBuffer(uint16_t size)
{
    ChainBuffer &c = chain();
    c.bytes.reset();
    c.size = 0;
    if (!IsamGetMem(c.bytes, size))
        return isamFailed(ErrNoChainBuffer);
    c.size = size;
    return true;
}

// Writes what of a record (length bytes) does not fit its head slot as continuation slots,
// the last piece first, so that each slot can name its successor; `first` receives the slot
// of the first piece, 0 when the head holds it all.
bool writeTail(FileBlock *block, const void *record, int32_t length, int32_t &first)
{
    const int32_t slotLen = block->datSLen();
    length = std::max(length, 0);
    first = 0;
    if (length <= slotLen - 6)
        return true;
    const uint8_t *tail = static_cast<const uint8_t *>(record) + slotLen - 6;
    const int32_t t = length - (slotLen - 6);
    const int32_t piece = slotLen - 7;
    const int32_t n = (t + piece - 1) / piece;
    uint8_t *buf = chain().bytes.get();
    int32_t next = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
        const int32_t count = i == n - 1 ? t - piece * (n - 1) : piece;
        buf[0] = 1;
        std::memcpy(buf + 1, tail + int64_t(i) * piece, size_t(count));
        isamPut16(buf + slotLen - 6, uint16_t(count));
        isamPut32(buf + slotLen - 4, next);
        int32_t slot = 0;
        if (!IsamAddRec(block, slot, buf))
            return false;
        next = slot;
    }
    first = next;
    return true;
}

// Builds the head slot of a record in the chain buffer.
void buildHead(FileBlock *block, const void *record, int32_t length, int32_t first)
{
    const int32_t slotLen = block->datSLen();
    uint8_t *buf = chain().bytes.get();
    const int32_t count = std::min(std::max(length, 0), slotLen - 6);
    std::memcpy(buf, record, size_t(count));
    isamPut16(buf + slotLen - 6, uint16_t(count));
    isamPut32(buf + slotLen - 4, first);
}

// Most slots a chain of this file may have: what the longest record needs, and no more than
// the file holds.
int32_t chainLimit(FileBlock *block)
{
    return std::min(varRecMaxSlots(block->datSLen()), block->header(0).allocated);
}

// Frees slot s and the slots it links to. A link to a slot met before (or to `keep`, the
// head of a record that stays) ends the walk as damaged: freeing it again would tie the
// free chain into a loop.
bool freeChain(FileBlock *block, int32_t s, int32_t keep = 0)
{
    const int32_t slotLen = block->datSLen();
    const int32_t limit = chainLimit(block);
    uint8_t *buf = chain().bytes.get();
    std::vector<int32_t> freed;
    while (s != 0) {
        if (int32_t(freed.size()) >= limit || s == keep ||
            std::find(freed.begin(), freed.end(), s) != freed.end())
            return isamFailed(ErrVarRecChainDamaged);
        if (!IsamGetRec(block, s, buf))
            return false;
        const int32_t next = isamGet32(buf + slotLen - 4);
        if (!IsamDeleteRec(block, s))
            return false;
        freed.push_back(s);
        s = next;
    }
    return true;
}

// Entry check of a record operation and the chain buffer's size.
bool enter(FileBlock *block, int flags)
{
    if (!isamEntry(block, flags))
        return false;
    if (chain().size < block->datSLen() || block->datSLen() < 8)
        return isamFailed(ErrNoChainBuffer);
    return true;
}

// The record lock of refNr is held through this block (net mode).
bool holdsRecordLock(const FileBlock *block, int32_t refNr)
{
    const auto &open = isamOpenBlocks();
    const bool known =
        std::any_of(open.begin(), open.end(), [block](const auto &b) { return b.get() == block; });
    if (!known || !block->net)
        return false;
    for (const IsamRecLockNode *n = &block->net->recordLocks; n; n = n->next.get()) {
        for (int i = 0; i < n->count && i < 4; ++i) {
            if (n->refNr[i] == refNr)
                return true;
        }
    }
    return false;
}

template <typename F> bool run(FileBlock *block, int flags, F f)
{
    bool ok = enter(block, flags) && f();
    isamExitCheck(block);
    return ok && IsamSuccess;
}

} // namespace

int32_t varRecSlots(int32_t n, int32_t slotLen)
{
    if (n <= slotLen - 6)
        return 1;
    const int32_t piece = slotLen - 7;
    return 1 + (n - (slotLen - 6) + piece - 1) / piece;
}

int32_t varRecMaxSlots(int32_t slotLen)
{
    return varRecSlots(65520, slotLen);
}

bool VarRecBufferAlloc(uint16_t size)
{
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    return allocBuffer(size);
}

bool VarRecBufferFree()
{
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    chain().bytes.reset();
    chain().size = 0;
    return true;
}

bool VarRecBufferEnsure(uint16_t size)
{
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    if (chain().bytes && chain().size >= size)
        return true;
    return allocBuffer(size);
}

uint16_t VarRecBufferSize()
{
    return chain().bytes ? chain().size : 0;
}

uint8_t *varRecBuffer()
{
    return chain().bytes.get();
}

bool VarRecAdd(FileBlock *block, int32_t &refNr, const void *record, int32_t length)
{
    return run(block, CallChanges | CallNeedsTableLock, [&]() {
        int32_t first = 0;
        if (!writeTail(block, record, length, first))
            return false;
        buildHead(block, record, length, first);
        return IsamAddRec(block, refNr, chain().bytes.get());
    });
}

bool VarRecPut(FileBlock *block, int32_t refNr, const void *record, int32_t length)
{
    return run(block, CallChanges | CallNeedsTableLock, [&]() {
        int32_t first = 0;
        if (!writeTail(block, record, length, first))
            return false;
        if (!IsamGetRec(block, refNr, chain().bytes.get()))
            return false;
        const int32_t oldFirst = isamGet32(chain().bytes.get() + block->datSLen() - 4);
        // The new head goes in before the old chain is given back, so the record never
        // names freed slots.
        buildHead(block, record, length, first);
        if (!IsamPutRec(block, refNr, chain().bytes.get()))
            return false;
        return oldFirst == 0 || freeChain(block, oldFirst, refNr);
    });
}

bool VarRecDelete(FileBlock *block, int32_t refNr)
{
    return run(block, CallChanges | CallNeedsTableLock, [&]() { return freeChain(block, refNr); });
}

bool VarRecGet(FileBlock *block, int32_t refNr, void *buffer, int32_t &length, bool tolerant)
{
    int32_t delivered = 0;
    bool foreignLock = false;
    const int flags = holdsRecordLock(block, refNr) ? 0 : CallRefresh;
    const bool ok = run(block, flags, [&]() {
        const int32_t slotLen = block->datSLen();
        uint8_t *buf = chain().bytes.get();
        auto *out = static_cast<uint8_t *>(buffer);
        int32_t remaining = std::max(length, 0);
        int32_t s = refNr;
        bool first = true;
        const int32_t limit = chainLimit(block);
        int32_t chained = 1;
        for (;;) {
            bool read;
            if (first && tolerant) {
                read = IsamGetRecUnderLock(block, s, buf);
                if (!read && IsamErrorNr == ErrRecordLockedElsewhere) {
                    IsamClearStatus();
                    foreignLock = true;
                    read = true;
                }
            } else {
                read = IsamGetRec(block, s, buf);
            }
            if (!read)
                return false;
            const int32_t capacity = first ? slotLen - 6 : slotLen - 7;
            const int32_t stored = isamGet16(buf + slotLen - 6);
            if (stored > capacity)
                return isamFailed(ErrVarRecChainDamaged);
            const int32_t c = std::min(stored, remaining);
            std::memcpy(out + delivered, buf + (first ? 0 : 1), size_t(c));
            delivered += c;
            const int32_t next = isamGet32(buf + slotLen - 4);
            if (next == 0 || c == remaining)
                return true;
            if (++chained > limit)
                return isamFailed(ErrVarRecChainDamaged);
            remaining -= c;
            s = next;
            first = false;
        }
    });
    length = delivered;
    if (ok && foreignLock)
        return isamFailed(ErrRecordLockedElsewhere);
    return ok;
}

} // namespace qdisam
