/*
 * Keeps pages of index files in one process-wide ring of buffers and logs before-images in a save
 * journal, from which a failed change is undone. A fetch looks the page up by hash; on a miss it
 * takes the least recently used buffer, writes that one out if dirty, reads the page and makes it
 * the most recent. In save mode a page has to be journaled before it is changed, and the page
 * write flushes the journal before it overwrites the old contents. A rollback discards the block's
 * buffers, replays the journal from offset 1 and cuts it back last.
 */
#include "isam/IsamIndex.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qdisam {

namespace {

// The buffers form a circular list through next and prev, so head->prev is the most recently used
// one and no tail pointer is needed. The vector owns them; ring and buckets hold plain pointers.
struct PagePool
{
    // Buffers asked for and not made yet: they are made when the pool is first used, as most
    // sessions open no index file at all.
    int ausstehend = 0;
    std::vector<std::unique_ptr<PageBuffer>> buffers;
    PageBuffer *head = nullptr; // least recently used
    // Counts read attempts, failed ones included, and runs on when the pool is freed and created
    // again.
    int64_t reads = 0;
    // Buffers holding a page, by (owner, key, page); a bucket lists the newest assignment first.
    std::vector<PageBuffer *> buckets;
    // A shift by 64 would be undefined, so bucketOf needs a pool that bauePool has set up;
    // IsamFetchPage tests head before it hashes.
    int bucketShift = 64;
};

// Gives the pool as it stands. Creating and freeing go through here, because pool() would first
// make the outstanding buffers.
PagePool &poolOhneBau()
{
    static PagePool p;
    return p;
}

void bauePool(PagePool &p)
{
    const int n = p.ausstehend;
    // Cleared before the work, so a pool that got fewer buffers than asked for is not built a
    // second time.
    p.ausstehend = 0;
    for (int i = 0; i < n; ++i) {
        PageBuffer *b = new (std::nothrow) PageBuffer;
        if (!b)
            break;
        p.buffers.emplace_back(b);
    }
    const size_t count = p.buffers.size();
    for (size_t i = 0; i < count; ++i) {
        // The modulo closes the ring; a single buffer becomes its own neighbour. Adding count
        // before subtracting 1 keeps the unsigned index from wrapping at i = 0: with 3 buffers
        // prev of 0 is (0 + 3 - 1) % 3 = 2.
        p.buffers[i]->next = p.buffers[(i + 1) % count].get();
        p.buffers[i]->prev = p.buffers[(i + count - 1) % count].get();
    }
    p.head = count ? p.buffers[0].get() : nullptr;
    // Takes the smallest power of two that is at least 8 and at least twice the buffer count: 100
    // buffers give 256 buckets, bits 8 and a shift of 56.
    int bits = 3;
    while ((size_t(1) << bits) < 2 * count)
        ++bits;
    p.buckets.assign(size_t(1) << bits, nullptr);
    p.bucketShift = 64 - bits;
}

PagePool &pool()
{
    PagePool &p = poolOhneBau();
    if (p.ausstehend > 0)
        bauePool(p);
    return p;
}

// Packs the page number above the 8-bit key, mixes in the owner's address and lets the top bits of
// a product choose the bucket. It answers a reference to the bucket's first pointer, so that
// inserting and removing can change it.
PageBuffer *&bucketOf(const FileBlock *owner, int key, int32_t page)
{
    PagePool &p = pool();
    uint64_t x = uint64_t(reinterpret_cast<uintptr_t>(owner));
    x ^= (uint64_t(uint32_t(page)) << 8 | uint8_t(key)) * 0x9E3779B97F4A7C15ull;
    return p.buckets[size_t((x * 0xBF58476D1CE4E5B9ull) >> p.bucketShift)];
}

// Called after owner, key and page are set.
void hashInsert(PageBuffer *b)
{
    PageBuffer *&first = bucketOf(b->owner, b->keyNr, b->pageNr);
    b->hashNext = first;
    first = b;
}

// Called before owner, key or page change; a buffer that is not listed is left alone.
void hashRemove(PageBuffer *b)
{
    // Walks the pointers to the buffers rather than the buffers, so the first one in a bucket is
    // unlinked like any other. The bucket is computed from the buffer's present fields, which is
    // why they must still be the ones it was inserted with.
    for (PageBuffer **at = &bucketOf(b->owner, b->keyNr, b->pageNr); *at; at = &(*at)->hashNext) {
        if (*at == b) {
            *at = b->hashNext;
            b->hashNext = nullptr;
            return;
        }
    }
}

// The buffer a search from the most recently used one would find first: with two buffers
// on one page the newer assignment is also the more recently used.
PageBuffer *hashFind(const FileBlock &block, int key, int32_t page)
{
    // Different pages can share a bucket, so all three parts of the identity are compared.
    for (PageBuffer *b = bucketOf(&block, key, page); b; b = b->hashNext) {
        if (b->owner == &block && b->keyNr == key && b->pageNr == page)
            return b;
    }
    return nullptr;
}

// Leaves the buffer's own links as they were; it must be linked in again at once, and it must not
// be the head.
void unlink(PageBuffer *b)
{
    b->prev->next = b->next;
    b->next->prev = b->prev;
}

// In a ring the place before the head is the most recent one; the head itself stays.
void insertBeforeHead(PageBuffer *b)
{
    PageBuffer *head = pool().head;
    b->next = head;
    b->prev = head->prev;
    head->prev->next = b;
    head->prev = b;
}

void moveToRecent(PageBuffer *b)
{
    PagePool &p = pool();
    // Advancing the head by one already turns the oldest buffer into the newest: A B C with head A
    // becomes B C A without relinking.
    if (b == p.head) {
        p.head = p.head->next;
        return;
    }
    unlink(b);
    insertBeforeHead(b);
}

// Ends the buffer's tie to its page and drops unwritten changes with it, so a caller that needs
// them writes first. The place in the ring stays the same.
void detach(PageBuffer *b)
{
    if (b->owner)
        hashRemove(b);
    b->owner = nullptr;
    b->dirty = false;
    b->journaled = false;
}

// Moves every buffer that still holds a page to the most recent place, keeping their order,
// so that detached buffers collect at the head.
void collectDetached()
{
    // Runs over a copy of the order, since each move relinks the ring. The order A, free, C, free
    // becomes free, free, A, C, and takeHead then uses up the free buffers before it evicts a
    // page.
    for (PageBuffer *b : isamPoolOrder()) {
        if (b->owner)
            moveToRecent(b);
    }
}

int keyLenOf(const PageBuffer &b)
{
    return b.owner->headers[b.keyNr].keyLen;
}

// The used part of a page in the stored layout.
std::vector<uint8_t> packPage(const PageBuffer &b, int keyLen)
{
    // An item takes 4 bytes for refNr, 4 for child, 1 for the key's length and keyLen for the key
    // itself. The 6 bytes before the items are the count and the left child.
    const int stride = keyLen + 9;
    std::vector<uint8_t> bytes(size_t(isamPageBytes(keyLen, b.count)));
    std::memcpy(bytes.data(), &b.count, 2);
    std::memcpy(bytes.data() + 2, &b.leftChild, 4);
    for (int i = 1; i <= b.count; ++i) {
        uint8_t *p = bytes.data() + 6 + (i - 1) * stride;
        const PageItem &it = b.item(i);
        std::memcpy(p, &it.refNr, 4);
        std::memcpy(p + 4, &it.child, 4);
        std::memcpy(p + 8, it.key, size_t(keyLen + 1));
    }
    return bytes;
}

// Unpacks the stored items; false when the item count or a key's length byte is impossible.
bool unpackItems(PageBuffer &b, const uint8_t *items, int count, int keyLen)
{
    // Everything is checked before the first write to the buffer, so refused data leaves its count
    // and items unchanged.
    if (count < 0 || count > IsamPageItems || keyLen < 1 || keyLen > IsamMaxKeyLen)
        return false;
    const int stride = keyLen + 9;
    for (int i = 1; i <= count; ++i) {
        if (items[(i - 1) * stride + 8] > keyLen)
            return false;
    }
    b.count = int16_t(count);
    for (int i = 1; i <= count; ++i) {
        const uint8_t *p = items + (i - 1) * stride;
        PageItem &it = b.item(i);
        std::memcpy(&it.refNr, p, 4);
        std::memcpy(&it.child, p + 4, 4);
        // Only keyLen + 1 bytes are copied, so the rest is cleared of what the buffer's former
        // page left there.
        std::memset(it.key, 0, sizeof it.key);
        std::memcpy(it.key, p + 8, size_t(keyLen + 1));
    }
    return true;
}

// A free buffer becomes the page's: clean, hashed and the most recent.
void adopt(FileBlock &block, int key, int32_t page, PageBuffer *b)
{
    // The buffer must come detached: a bucket entry under its former identity could no longer be
    // found once these fields change.
    b->owner = &block;
    b->keyNr = uint8_t(key);
    b->pageNr = page;
    b->dirty = false;
    b->journaled = false;
    hashInsert(b);
    moveToRecent(b);
}

// Reports impossible page contents as a read error with invalid data. The answer is false in every
// case, so it can end an || expression.
bool damagedPage()
{
    isamCaptureDos(DosRead, WinInvalidData);
    isamFail(ErrFileAccess);
    return false;
}

// Takes the least recently used buffer, writing it first when dirty; it comes detached.
bool takeHead(PageBuffer *&buffer)
{
    PageBuffer *b = pool().head;
    if (!b) {
        isamFail(ErrNotStarted);
        return false;
    }
    // The buffer may belong to another block or key than the one that needs it; its page goes to
    // its own owner's index file.
    if (b->dirty && b->owner && !IsamWritePage(*b))
        return false;
    detach(b);
    buffer = b;
    return true;
}

bool readPageInto(FileBlock &block, int key, int32_t page, PageBuffer &b)
{
    const int32_t size = block.headers[size_t(key)].size;
    const int64_t at = isamPageOffset(block, key, page);
    // File offsets are 32 bits wide, so the 64-bit sum is checked before it is narrowed.
    if (at < 0 || at + size > INT32_MAX) {
        isamCaptureDos(DosSeek, WinInvalidParameter);
        isamFail(ErrFileAccess);
        return false;
    }
    // At least 6 bytes are there for the count and left child, even if the header gives a smaller
    // page size.
    std::vector<uint8_t> bytes(size_t(std::max(size, 6)));
    ++pool().reads;
    if (!IsamReadAt(block.ixFile, int32_t(at), size, bytes.data()))
        return false;
    int16_t count = 0;
    std::memcpy(&count, bytes.data(), 2);
    std::memcpy(&b.leftChild, bytes.data() + 2, 4);
    const int keyLen = block.headers[size_t(key)].keyLen;
    // The items named by the count must fit the page: with keyLen 10 and size 1000, 52 items need
    // 994 bytes and pass, 53 need 1013 and fail. A negative count passes here as 0 and is refused
    // by unpackItems.
    if (6 + int64_t(std::max<int16_t>(count, 0)) * (keyLen + 9) > size)
        return damagedPage();
    return unpackItems(b, bytes.data() + 6, count, keyLen) || damagedPage();
}

// Page p of the key lies inside the index file as it is.
bool pageInFile(FileBlock &block, int key, int32_t page)
{
    int32_t size = 0;
    if (!IsamFileSize(block.ixFile, size))
        return false;
    // The full page size must lie inside the file, so a wrong page number in the journal cannot
    // make the replay extend it.
    if (page < 1 || isamPageOffset(block, key, page) + block.headers[size_t(key)].size > size)
        return damagedPage();
    return true;
}

// Writes where the dialog file stands, so between two records its position has to stay at the end
// of the journal.
bool appendJournal(FileBlock &block, const void *bytes, int32_t length)
{
    return IsamWriteHere(block.diaFile, bytes, length);
}

// Makes ErrJournalReplay the result of a failed replay. After an earlier failure just the number
// is replaced, so the I/O details recorded with it remain.
bool journalFailed()
{
    if (IsamSuccess)
        isamFail(ErrJournalReplay);
    else if (IsamErrorNr != ErrJournalReplay)
        IsamErrorNr = ErrJournalReplay;
    return false;
}

} // namespace

// ---- Page pool -------------------------------------------------------------------------------

int isamCreatePool(int n)
{
    isamFreePool();
    // The buffers of a former pool are gone by now, and with them any dirty pages, so blocks have
    // to be flushed before. A negative n counts as 0.
    poolOhneBau().ausstehend = std::max(n, 0);
    return std::max(n, 0);
}

void isamFreePool()
{
    PagePool &p = poolOhneBau();
    p.ausstehend = 0;
    // Head and buckets point into this vector and must be emptied together with it.
    p.buffers.clear();
    p.head = nullptr;
    p.buckets.clear();
}

int isamPoolSize()
{
    // Asking for the size builds the pool, so the answer is the number of buffers really made,
    // which can be below the number asked for.
    return int(pool().buffers.size());
}

std::vector<PageBuffer *> isamPoolOrder()
{
    std::vector<PageBuffer *> order;
    PageBuffer *head = pool().head;
    if (!head)
        return order;
    PageBuffer *b = head;
    // The ring has no end mark; the walk stops on coming back to the head. Callers get a copy and
    // may relink or detach buffers while they loop over it.
    do {
        order.push_back(b);
        b = b->next;
    } while (b != head);
    return order;
}

int64_t isamPageReads()
{
    return pool().reads;
}

int32_t isamPageBytes(int keyLen, int count)
{
    // With keyLen 10 and 3 items this is 3 * 19 + 6 = 63 bytes.
    return count * (keyLen + 9) + 6;
}

int64_t isamPageOffset(const FileBlock &block, int key, int32_t page)
{
    // Pages with the same number share a section, and sectionOffset sets the key's page apart
    // within it. With a section size of 2048 and an offset of 512, page 3 starts at 6656.
    return int64_t(page) * block.sectionSize + block.headers[size_t(key)].sectionOffset;
}

// The pointer handed out holds only until the buffer is recycled: with n buffers the page survives
// fetches of n - 1 other pages. Code that works on several pages at once depends on the pool being
// larger than that.
bool IsamFetchPage(FileBlock &block, int key, int32_t page, PageBuffer *&buffer)
{
    if (!pool().head) {
        isamFail(ErrNotStarted);
        return false;
    }
    PageBuffer *b = hashFind(block, key, page);
    if (b) {
        moveToRecent(b);
        buffer = b;
        return true;
    }
    if (!takeHead(b))
        return false;
    if (!readPageInto(block, key, page, *b))
        return false; // the buffer stays detached
    adopt(block, key, page, b);
    buffer = b;
    return true;
}

bool IsamNewPage(FileBlock &block, int key, PageBuffer *&buffer)
{
    PageBuffer *b = nullptr;
    // The buffer is taken before the slot, so a failed write of its old page does not use up a
    // page number. It still holds old contents: the caller has to set count, left child and items
    // and mark it dirty.
    if (!takeHead(b))
        return false;
    int32_t page = 0;
    if (!IsamAllocSlot(block, key, page))
        return false;
    adopt(block, key, page, b);
    buffer = b;
    return true;
}

void IsamDirtyPage(PageBuffer &buffer)
{
    // Without this mark a change in the buffer is lost when the buffer is recycled, as clean pages
    // are not written.
    buffer.dirty = true;
}

bool IsamDropPage(PageBuffer &buffer)
{
    // A buffer without a page counts as dropped already.
    if (!buffer.owner)
        return true;
    if (!IsamFreeSlot(*buffer.owner, buffer.keyNr, buffer.pageNr))
        return false;
    detach(&buffer);
    collectDetached();
    return true;
}

bool IsamWritePage(PageBuffer &buffer)
{
    FileBlock &block = *buffer.owner;
    if (block.saveMode && isamOwnJournal(block) && buffer.journaled) {
        // The before-image reaches the disk before the page is overwritten.
        if (!isamJournalFlush(block))
            return false;
        // One flush covers the before-images appended so far, so the marks go and the next pages
        // of the operation are written without flushing again.
        for (PageBuffer *b : isamPoolOrder())
            b->journaled = false;
    }
    buffer.dirty = false;
    // Just the used part is written; bytes behind it in the page's slot keep their old values and
    // are ignored on reading because of the count.
    const std::vector<uint8_t> bytes = packPage(buffer, keyLenOf(buffer));
    const int64_t at = isamPageOffset(block, buffer.keyNr, buffer.pageNr);
    if (at < 0 || at + int64_t(bytes.size()) > INT32_MAX) {
        isamCaptureDos(DosSeek, WinInvalidParameter);
        isamFail(ErrFileAccess);
        return false;
    }
    return IsamWriteAt(block.ixFile, int32_t(at), int32_t(bytes.size()), bytes.data());
}

// Stops at the first failed write; pages later in the order are then untouched and still dirty.
// With detachThem the next access reads the block's pages from the file again.
bool IsamFlushPages(FileBlock &block, bool detachThem)
{
    bool any = false;
    for (PageBuffer *b : isamPoolOrder()) {
        if (b->owner != &block)
            continue;
        if (b->dirty && !IsamWritePage(*b))
            return false;
        if (detachThem) {
            detach(b);
            any = true;
        }
    }
    if (any)
        collectDetached();
    return true;
}

bool IsamFlushHeaders(FileBlock &block)
{
    // Pages go first, so a header written afterwards does not name a root that is still only in
    // memory.
    if (!IsamFlushPages(block, true))
        return false;
    for (int k = 1; k <= block.nrOfKeys; ++k) {
        if (block.header(k).dirty && !IsamWriteHeader(block, k))
            return false;
    }
    return true;
}

// Drops the block's pages without writing them. The rollback needs this: a changed buffer written
// later would overwrite a restored page.
void IsamForgetPages(FileBlock &block)
{
    bool any = false;
    for (PageBuffer *b : isamPoolOrder()) {
        if (b->owner == &block) {
            detach(b);
            any = true;
        }
    }
    if (any)
        collectDetached();
}

void IsamForgetKeyPages(FileBlock &block, int key)
{
    bool any = false;
    for (PageBuffer *b : isamPoolOrder()) {
        if (b->owner == &block && b->keyNr == key) {
            detach(b);
            any = true;
        }
    }
    if (any)
        collectDetached();
}

// ---- Save journal ----------------------------------------------------------------------------

bool isamOwnJournal(const FileBlock &block)
{
    return !block.net || IsamLockMode == 0;
}

bool isamJournalPage(FileBlock &block, PageBuffer &buffer)
{
    const std::pair<uint8_t, int32_t> id{buffer.keyNr, buffer.pageNr};
    // Only the first image shows the state before the operation. The replay runs forward, so a
    // second, half-changed image would win over it.
    if (std::find(block.journaled.begin(), block.journaled.end(), id) != block.journaled.end())
        return true;
    const int keyLen = keyLenOf(buffer);
    const std::vector<uint8_t> page = packPage(buffer, keyLen);
    // The record holds the start, the items without the 6-byte page head, then page number and
    // left child; IsamRollback reads them in this order. The item count comes first and doubles as
    // the record's code there.
    std::vector<uint8_t> record(sizeof(JournalPageStart) + page.size() - 6 + 8);
    JournalPageStart start;
    start.count = buffer.count;
    start.keyNr = buffer.keyNr;
    start.unused[0] = start.unused[1] = 0;
    std::memcpy(record.data(), &start, sizeof start);
    std::memcpy(record.data() + sizeof start, page.data() + 6, page.size() - 6);
    uint8_t *tail = record.data() + sizeof start + (page.size() - 6);
    std::memcpy(tail, &buffer.pageNr, 4);
    std::memcpy(tail + 4, &buffer.leftChild, 4);
    if (!appendJournal(block, record.data(), int32_t(record.size())))
        return false;
    // Noted only after the append succeeded. The mark on the buffer makes IsamWritePage flush the
    // journal before it writes the page.
    block.journaled.push_back(id);
    buffer.journaled = true;
    return true;
}

bool isamJournalHeader(FileBlock &block, int k, const HeaderState &before, int32_t chain)
{
    JournalHeaderImage record;
    // Clears fields and padding that are not set below, so that no stray memory reaches the file.
    std::memset(&record, 0, sizeof record);
    record.code = JournalHeaderCode;
    record.keyNr = int16_t(k);
    record.header.firstFree = before.firstFree;
    record.header.freeCount = before.freeCount;
    record.header.allocated = before.allocated;
    record.header.pageSize = before.size;
    if (k == 0) {
        // Header 0 has no tree; the number of keys stands in the root field, and the rollback
        // compares it with the block.
        record.header.root = block.nrOfKeys;
    } else {
        record.header.root = before.root;
        record.header.allowDupKey = before.duplicates;
        record.header.keysStored = before.keysStored;
        record.header.pageItems = before.pageItems;
    }
    record.chain = chain;
    uint8_t bytes[sizeof record];
    std::memcpy(bytes, &record, sizeof record);
    if (!appendJournal(block, bytes, sizeof bytes))
        return false;
    // JournalNoChain in place of a page number marks a header entry; headerJournaled looks for
    // just this pair, whatever chain value the record holds.
    block.journaled.emplace_back(uint8_t(k), JournalNoChain);
    return true;
}

bool isamJournalFlush(FileBlock &block)
{
    bool reopened = false;
    if (!IsamFlushFile(block.diaFile, block.net && IsamLockMode == 2, &reopened))
        return false;
    if (reopened) {
        int32_t size = 0;
        return IsamFileSize(block.diaFile, size); // positions at the end
    }
    return true;
}

bool isamJournalTruncate(FileBlock &block)
{
    block.journaled.clear();
    // Writing zero bytes at offset 1 cuts the file there and keeps byte 0. The seek at the end
    // leaves the file where the next operation's first record belongs.
    if (!IsamSeek(block.diaFile, 1) || !IsamWriteHere(block.diaFile, nullptr, 0))
        return false;
    if (isamOwnJournal(block) && !isamJournalFlush(block))
        return false;
    return IsamSeek(block.diaFile, 1);
}

bool IsamRollback(FileBlock &block)
{
    if (block.readOnly) {
        isamFail(ErrReadOnlyJournal);
        return false;
    }
    // The buffers hold the state to be undone and must not reach the file after the restored
    // pages.
    IsamForgetPages(block);
    if (!IsamSeek(block.diaFile, 1))
        return journalFailed();
    bool endCode = false;
    for (;;) {
        int16_t code = 0;
        int32_t count = 0;
        if (!IsamReadHereCount(block.diaFile, &code, 2, count))
            return journalFailed();
        if (count < 2)
            break; // the journal ends with the file
        if (code == JournalEndCode) {
            endCode = true;
            break;
        }
        // A code from 1 to IsamPageItems is the item count of a page image.
        if (code >= 1 && code <= IsamPageItems) {
            uint8_t rest[4];
            if (!IsamReadHereCount(block.diaFile, rest, 4, count))
                return journalFailed();
            // A record cut short ends the replay without an error. Images are flushed before their
            // pages are overwritten when the block owns its journal, so the page of a half-written
            // record is still in its old state.
            if (count < 4)
                break;
            int16_t key = 0;
            std::memcpy(&key, rest, 2);
            if (key < 1 || key > block.nrOfKeys)
                return journalFailed();
            const int keyLen = block.header(key).keyLen;
            const int32_t itemBytes = code * (keyLen + 9);
            std::vector<uint8_t> items(size_t(itemBytes + 8));
            if (!IsamReadHereCount(block.diaFile, items.data(), int32_t(items.size()), count))
                return journalFailed();
            if (count < int32_t(items.size()))
                break;
            int32_t page = 0;
            std::memcpy(&page, items.data() + itemBytes, 4);
            if (!pageInFile(block, key, page))
                return journalFailed();
            PageBuffer *b = nullptr;
            // May write out a dirty page of another block; this block's own pages were dropped at
            // the start.
            if (!takeHead(b))
                return journalFailed();
            if (!unpackItems(*b, items.data(), code, keyLen)) {
                damagedPage();
                return journalFailed();
            }
            b->pageNr = page;
            std::memcpy(&b->leftChild, items.data() + itemBytes + 4, 4);
            b->owner = &block;
            b->keyNr = uint8_t(key);
            // The write needs owner, key and page for the offset and key length. The buffer was
            // never put into a bucket, so no fetch can find it, and its journaled mark is off, so
            // the journal being read is not flushed here.
            const bool written = IsamWritePage(*b);
            detach(b);
            if (!written)
                return journalFailed();
            continue;
        }
        if (code == JournalHeaderCode) {
            uint8_t rest[sizeof(JournalHeaderImage) - 2];
            if (!IsamReadHereCount(block.diaFile, rest, sizeof rest, count))
                return journalFailed();
            if (count < int32_t(sizeof rest))
                break;
            JournalHeaderImage record;
            record.code = code;
            std::memcpy(reinterpret_cast<uint8_t *>(&record) + 2, rest, sizeof rest);
            const int k = record.keyNr;
            if (k < 0 || k > block.nrOfKeys)
                return journalFailed();
            HeaderState &h = block.header(k);
            const IndexHeaderImage &img = record.header;
            // The image must describe this file as it is: same layout, counts within it.
            HeaderState restored = h;
            // The image is tried on a copy, so one that does not fit leaves the header in memory
            // unchanged.
            restored.firstFree = img.firstFree;
            restored.freeCount = img.freeCount;
            restored.allocated = img.allocated;
            if (k >= 1)
                restored.keysStored = img.keysStored;
            if (img.pageSize != h.size || !isamHeaderFits(block, k, restored))
                return journalFailed();
            if (record.chain != JournalNoChain &&
                (img.firstFree < 1 || img.firstFree > img.allocated))
                return journalFailed();
            if (record.chain != JournalNoChain) {
                // Restore the link that the allocation's data overwrote.
                h.firstFree = record.chain;
                // Say the record has firstFree 7 and chain 3: the header points to 3 for a moment,
                // and freeing page 7 makes it link to 3 again. The assignments below then put back
                // the image's values over what this call changed in the header.
                if (!IsamFreeSlot(block, k, img.firstFree))
                    return journalFailed();
            }
            if (k == 0 && (img.root & 0xFF) != block.nrOfKeys)
                return journalFailed();
            h.firstFree = img.firstFree;
            h.freeCount = img.freeCount;
            h.allocated = img.allocated;
            h.size = img.pageSize;
            if (k >= 1) {
                h.root = img.root;
                h.duplicates = img.allowDupKey;
                h.keysStored = img.keysStored;
            }
            if (!IsamWriteHeader(block, k, 0))
                return journalFailed();
            continue;
        }
        return journalFailed();
    }
    // The restored images reach the disk before the journal that holds them is cut.
    if (isamOwnJournal(block)) {
        const bool refuse = block.net && IsamLockMode == 2;
        if ((endCode && !IsamWriteHeader(block, 0, 0)) || !IsamFlushFile(block.datFile, refuse) ||
            (block.nrOfKeys > 0 && !IsamFlushFile(block.ixFile, refuse)))
            return journalFailed();
    }
    // Until this cut the images are still there, and a rollback that broke off can start again
    // from the first record.
    if (!isamJournalTruncate(block))
        return journalFailed();
    return true;
}

void isamRollBackAfterFailure(FileBlock &block, int32_t rolledBack)
{
    if (!block.saveMode)
        return;
    // Saved first because the file calls of the rollback can replace them. If the rollback fails,
    // its own status stands instead.
    const int32_t dosFunction = IsamDosFunction, dosError = IsamDosError;
    if (IsamRollback(block)) {
        isamFail(rolledBack);
        IsamDosFunction = int16_t(dosFunction);
        IsamDosError = dosError;
    }
}

} // namespace qdisam
