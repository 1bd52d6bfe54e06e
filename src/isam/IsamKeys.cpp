/*
 * Searches, steps through and changes the B-trees of a table, one tree per key number, whose inner
 * pages hold entries as well as the leaves. Public calls turn the key into length-prefixed bytes
 * and run through a wrapper for changes or for queries. A search leaves its way from the root in
 * the header's path, and the next or previous step goes on from there. Changes make that path
 * stale, and a later step finds the place again from the caller's key and record number. In save
 * mode pages and headers are journaled before they change, and the whole change is written and the
 * journal cut before the call returns.
 */
#include "isam/IsamKeys.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamIndex.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>

namespace qdisam {

namespace {

using KeyBytes = uint8_t[IsamMaxKeyLen + 1];

// A page reference or a tree shape that cannot be right.
bool treeDamaged()
{
    // A broken tree is reported like an unreadable page: as a read error with invalid data.
    isamCaptureDos(DosRead, WinInvalidData);
    return isamFailed(ErrFileAccess);
}

// Byte 0 holds the length, and the rest is zero-filled. Input beyond IsamMaxKeyLen is cut off.
void toKey(const QByteArray &in, uint8_t *out)
{
    const int n = std::min<int>(int(in.size()), IsamMaxKeyLen);
    std::memset(out, 0, IsamMaxKeyLen + 1);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, in.constData(), size_t(n));
}

// Takes the length from byte 0, so keys may contain zero bytes.
QByteArray fromKey(const uint8_t *key)
{
    return QByteArray(reinterpret_cast<const char *>(key + 1), key[0]);
}

int compareEntry(const HeaderState &h, const uint8_t *key, int32_t ref, const PageItem &item)
{
    const int c = isamCompareKeys(key, item.key);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Without duplicates the key alone decides and ref is ignored. With them the record number
    // orders equal keys, so each entry has one exact place.
    if (!h.duplicates)
        return 0;
    return ref < item.refNr ? -1 : (ref > item.refNr ? 1 : 0);
}

// Binary search over the items of a page: found at mid, or hi = the number of items below.
bool searchPage(const PageBuffer &p, const HeaderState &h, const uint8_t *key, int32_t ref, int &hi,
                int &mid)
{
    int lo = 1;
    hi = p.count;
    mid = 0;
    while (hi >= lo) {
        mid = (lo + hi) / 2;
        const int c = compareEntry(h, key, ref, p.item(mid));
        // A match takes both branches and leaves lo - hi at 2, a miss ends with 1. With five items
        // and a match at 3, hi becomes 2 and lo 4; for a key between items 3 and 4 the loop ends
        // with hi 3 and lo 4.
        if (c <= 0)
            hi = mid - 1;
        if (c >= 0)
            lo = mid + 1;
    }
    return lo - hi >= 2;
}

// Child i holds the entries between items i and i + 1, and index 0 is the left child. The hi of
// searchPage is therefore also the number of the child to descend into.
int32_t childAt(const PageBuffer &p, int index)
{
    return index == 0 ? p.leftChild : p.item(index).child;
}

bool fetch(FileBlock &b, int k, int32_t page, PageBuffer *&p)
{
    // Checked before the page is read, so a wrong reference does not lead outside the pages
    // allocated to this key.
    if (page <= 0 || page > b.header(k).allocated)
        return treeDamaged();
    if (!IsamFetchPage(b, k, page, p))
        return false;
    // Reading the page checked the count against IsamPageItems; the limit of this key can be
    // lower.
    if (p->count < 0 || p->count > b.header(k).pageItems)
        return treeDamaged();
    return true;
}

// The page of a descent at depth; a descent deeper than a path holds means a damaged tree.
bool fetchLevel(FileBlock &b, int k, int32_t page, int depth, PageBuffer *&p)
{
    if (depth >= IsamPathDepth)
        return treeDamaged();
    return fetch(b, k, page, p);
}

void deliver(const PageItem &item, int32_t &ref, uint8_t *key)
{
    ref = item.refNr;
    std::memcpy(key, item.key, IsamMaxKeyLen + 1);
}

// ---- Save mode -----------------------------------------------------------------------------

bool journalPage(FileBlock &b, PageBuffer &p)
{
    // Has to run before the first change to the page, since the image is taken from the buffer as
    // it is.
    return !b.saveMode || isamJournalPage(b, p);
}

bool headerJournaled(const FileBlock &b, int k)
{
    const std::pair<uint8_t, int32_t> id{uint8_t(k), JournalNoChain};
    return std::find(b.journaled.begin(), b.journaled.end(), id) != b.journaled.end();
}

// The header's before-image goes into the journal once per operation.
bool journalHeader(FileBlock &b, int k)
{
    // The image is the header as it stands now, so this must come before the first change to a
    // journaled field, unless newPage or dropPage has logged the header already.
    if (!b.saveMode || headerJournaled(b, k))
        return true;
    return isamJournalHeader(b, k, b.header(k), JournalNoChain);
}

// A new page. In save mode only the first allocation of an operation may come from the free
// chain: the one header image in the journal can restore one link only.
bool newPage(FileBlock &b, int k, PageBuffer *&p)
{
    HeaderState &h = b.header(k);
    if (!b.saveMode)
        return IsamNewPage(b, k, p);
    if (headerJournaled(b, k)) {
        const int32_t head = h.firstFree;
        // With -1 the free chain looks empty, and the page comes from the end of the allocated
        // ones. The real head is put back on failure too.
        h.firstFree = -1;
        const bool ok = IsamNewPage(b, k, p);
        h.firstFree = head;
        return ok;
    }
    // Copied before the allocation, which changes the header.
    const HeaderState before = h;
    if (!IsamNewPage(b, k, p))
        return false;
    // After an allocation from the chain, firstFree is the link the taken page held. If page 7
    // headed the chain and linked to 3, the record gets firstFree 7 and chain 3, which is what the
    // rollback needs to rebuild the link.
    return isamJournalHeader(b, k, before, h.fromChain ? h.firstFree : JournalNoChain);
}

bool dropPage(FileBlock &b, int k, PageBuffer &p)
{
    // The page image is needed because a freed slot no longer keeps the page's contents. If either
    // image cannot be logged, the page is not freed. Afterwards the buffer is detached and p must
    // not be used as that page.
    return journalPage(b, p) && journalHeader(b, k) && IsamDropPage(p);
}

// After a change in save mode: journal on disk, then pages and headers, then the index file.
bool saveModeCommitIndex(FileBlock &b)
{
    const bool own = isamOwnJournal(b);
    const bool refuse = b.net && IsamLockMode == 2;
    if (own && !isamJournalFlush(b))
        return false;
    if (!IsamFlushPages(b, false))
        return false;
    for (int k = 1; k <= b.nrOfKeys; ++k) {
        if (b.header(k).dirty && !IsamWriteHeader(b, k))
            return false;
    }
    if (own && !IsamFlushFile(b.ixFile, refuse))
        return false;
    // This cut completes the change: a failure in any step before it can still be rolled back from
    // the journal.
    return isamJournalTruncate(b);
}

// These errors are found before any page is changed, so nothing has to be rolled back and the
// caller gets the status itself.
bool softFailure()
{
    return IsamErrorNr == ErrKeyTooLong || IsamErrorNr == ErrDeleteKeyNotFound ||
           IsamErrorNr == ErrDuplicateKey;
}

// Runs a change of an index; in save mode it is written at once and rolled back on failure.
template <typename F> bool change(FileBlock *block, int k, int32_t rolledBack, F f)
{
    // The key number travels in the same integer as the call flags.
    return isamCall(block, CallChanges | CallCheckKey | CallNeedsTableLock | k, [&](FileBlock &b) {
        bool ok = f(b);
        if (ok && b.saveMode)
            ok = saveModeCommitIndex(b);
        if (!ok && !softFailure())
            isamRollBackAfterFailure(b, rolledBack);
        return ok;
    });
}

template <typename F> bool indexQuery(FileBlock *block, int k, F f)
{
    // The status counts too: a query that answers true but leaves an error behind is still a
    // failure.
    return isamCall(block, CallCheckKey | CallRefresh | k, f) && IsamSuccess;
}

// An index query that starts from key and, when f succeeds, hands the key it reached back.
template <typename F> bool keyQuery(FileBlock *block, int keyNr, QByteArray &key, F f)
{
    KeyBytes k;
    // The work is done on a copy, so after a failed step the caller's key still names the old
    // place.
    toKey(key, k);
    return indexQuery(block, keyNr, [&](FileBlock &b) {
        if (!f(b, k))
            return false;
        key = fromKey(k);
        return true;
    });
}

// ---- Searching and stepping ----------------------------------------------------------------

enum class Search { Found, NotFound, Failed };

// Exact search from the root, leaving the path at the entry or at the greatest entry below
// it (depth 0 when there is none).
Search searchPath(FileBlock &b, int k, const uint8_t *key, int32_t ref, int32_t *refOut)
{
    HeaderState &h = b.header(k);
    h.pathDepth = 0;
    // Stays false until the walk is complete, so a search that breaks off leaves no path that
    // looks usable.
    h.pathValid = false;
    int32_t page = h.root;
    while (page != 0) {
        PageBuffer *p = nullptr;
        if (h.pathDepth >= IsamPathDepth) {
            treeDamaged();
            h.pathDepth = 0;
            return Search::Failed;
        }
        if (!fetch(b, k, page, p)) {
            h.pathDepth = 0;
            return Search::Failed;
        }
        int hi = 0, mid = 0;
        const bool found = searchPage(*p, h, key, ref, hi, mid);
        // Each level records the child taken, which is also the last item below the key. Going
        // back up therefore needs no second search.
        IsamPathEntry &e = h.path[h.pathDepth++];
        e.page = page;
        if (found) {
            e.item = uint8_t(mid);
            h.pathValid = true;
            if (refOut)
                *refOut = p->item(mid).refNr;
            return Search::Found;
        }
        e.item = uint8_t(hi);
        page = childAt(*p, hi);
    }
    // Item 0 means that the whole page lies above the key, so the entry below it is further up.
    // With root items 10 and 20 and a leaf 12, 15 between them, a search for 11 ends in the leaf
    // at 0; the leaf is removed and the path names 10.
    while (h.pathDepth > 0 && h.path[h.pathDepth - 1].item == 0)
        --h.pathDepth;
    h.pathValid = true;
    return Search::NotFound;
}

// Refuses to go deeper than the path array; a tree with sound links does not get there, while a
// cycle of pages does.
bool pushPage(HeaderState &h, int32_t page, int item)
{
    if (h.pathDepth >= IsamPathDepth) {
        h.pathDepth = 0;
        return treeDamaged();
    }
    h.path[h.pathDepth].page = page;
    h.path[h.pathDepth].item = uint8_t(item);
    ++h.pathDepth;
    return true;
}

// Delivers the entry the deepest path entry names.
bool deliverPath(FileBlock &b, int k, int32_t &ref, uint8_t *key)
{
    // Needs a path of at least one level. The item is checked against the page, because the path
    // may name a place below the first item or past the last.
    HeaderState &h = b.header(k);
    const IsamPathEntry &e = h.path[h.pathDepth - 1];
    PageBuffer *p = nullptr;
    if (!fetch(b, k, e.page, p))
        return false;
    if (e.item < 1 || e.item > p->count)
        return treeDamaged();
    deliver(p->item(e.item), ref, key);
    h.pathValid = true;
    return true;
}

// Makes a stale path valid again by searching the last delivered entry; Found when the path
// was valid already (or empty).
Search revalidatePath(FileBlock &b, int k, int32_t ref, const uint8_t *key, int noPathError)
{
    HeaderState &h = b.header(k);
    // An empty path needs no search: a step forward starts at the first entry, a step back at the
    // last.
    if (h.pathDepth == 0)
        h.pathValid = true;
    if (h.pathValid)
        return Search::Found;
    // Without reFind a stale path is an error instead of a new search.
    if (!h.reFind) {
        isamFailed(noPathError);
        return Search::Failed;
    }
    // NotFound is a usable result: the path then names the greatest entry below the lost one.
    // stepNext goes on from it as usual, while stepPrev has to deliver that entry itself.
    return searchPath(b, k, key, ref, nullptr);
}

// Leaves the index without a path and fails with the status of its end.
bool pathAtEnd(HeaderState &h, int status)
{
    // The empty path counts as valid, so the step after the end of the index wraps round to the
    // first entry, and the step after its beginning to the last.
    h.pathDepth = 0;
    h.pathValid = true;
    return isamFailed(status);
}

bool stepNext(FileBlock &b, int k, int32_t &ref, uint8_t *key)
{
    HeaderState &h = b.header(k);
    if (revalidatePath(b, k, ref, key, ErrNextWithoutPath) == Search::Failed)
        return false;
    // An empty path starts at the root and goes down the left edge to the first entry. Otherwise
    // the next entry is in the subtree right of the current item, if there is one.
    int32_t page = h.root;
    PageBuffer *p = nullptr;
    if (h.pathDepth > 0) {
        const IsamPathEntry &e = h.path[h.pathDepth - 1];
        if (!fetch(b, k, e.page, p))
            return false;
        if (e.item > p->count)
            return treeDamaged();
        page = childAt(*p, e.item);
    }
    while (page != 0) {
        // Item 0 means that nothing of this page has been delivered yet; the increment further
        // down then picks item 1.
        if (!fetch(b, k, page, p) || !pushPage(h, page, 0))
            return false;
        page = p->leftChild;
    }
    while (h.pathDepth > 0) {
        const IsamPathEntry &e = h.path[h.pathDepth - 1];
        if (!fetch(b, k, e.page, p))
            return false;
        // A used-up page is left for its parent, where the recorded child number is the last item
        // before that child. After 15 in the leaf 12, 15 the path returns to the root at item 1,
        // and the increment gives 20. The root stays in the path, so the test below can see the
        // end.
        if (h.pathDepth > 1 && e.item >= p->count) {
            --h.pathDepth;
            continue;
        }
        break;
    }
    if (h.pathDepth > 0 && h.path[h.pathDepth - 1].item < p->count) {
        IsamPathEntry &e = h.path[h.pathDepth - 1];
        ++e.item;
        deliver(p->item(e.item), ref, key);
        h.pathValid = true;
        return true;
    }
    return pathAtEnd(h, ErrEndOfIndex);
}

bool stepPrev(FileBlock &b, int k, int32_t &ref, uint8_t *key)
{
    HeaderState &h = b.header(k);
    const Search s = revalidatePath(b, k, ref, key, ErrPrevWithoutPath);
    if (s == Search::Failed)
        return false;
    // The step must not move on from here, or it would skip an entry.
    if (s == Search::NotFound) {
        // The entry is gone: the greatest one below it.
        if (h.pathDepth > 0)
            return deliverPath(b, k, ref, key);
        return isamFailed(ErrBeginningOfIndex);
    }
    int32_t page = h.root;
    PageBuffer *p = nullptr;
    if (h.pathDepth > 0) {
        IsamPathEntry &e = h.path[h.pathDepth - 1];
        if (!fetch(b, k, e.page, p))
            return false;
        if (e.item < 1 || e.item > p->count)
            return treeDamaged();
        // The previous entry is the greatest one in the subtree left of the current item. In a
        // leaf there is no such subtree, and the lowered index names the entry itself.
        --e.item;
        page = childAt(*p, e.item);
    }
    while (page != 0) {
        // Enters each page at its last item and goes on to the last child, down the right edge.
        if (!fetch(b, k, page, p) || !pushPage(h, page, p->count))
            return false;
        page = childAt(*p, p->count);
    }
    // No decrement is needed on the way up: the parent's recorded number already names the item
    // before the child. From 12 in the leaf 12, 15 the leaf reaches 0 and the root's item 1, which
    // is 10, is delivered.
    while (h.pathDepth > 1 && h.path[h.pathDepth - 1].item == 0)
        --h.pathDepth;
    if (h.pathDepth > 0 && h.path[h.pathDepth - 1].item > 0)
        return deliverPath(b, k, ref, key);
    return pathAtEnd(h, ErrBeginningOfIndex);
}

// The first entry >= (key, ref); false with status 10250 when there is none.
bool searchFrom(FileBlock &b, int k, int32_t ref, uint8_t *key, int32_t &refOut)
{
    int32_t found = 0;
    const Search s = searchPath(b, k, key, ref, &found);
    if (s == Search::Failed)
        return false;
    // The record number is read from the page, as without duplicates it can differ from the one
    // searched for.
    if (s == Search::Found)
        return deliverPath(b, k, refOut, key);
    // The path now lies just below the place searched for, so one step forward gives the first
    // entry above it.
    refOut = ref;
    return stepNext(b, k, refOut, key);
}

// Separates the normal outcome that no entry exists from real failures, which callers must pass on
// unchanged.
bool notFoundOrEnd()
{
    return IsamErrorNr == 0 ||
           (IsamErrorNr >= NotFoundCodesFirst && IsamErrorNr <= NotFoundCodesLast);
}

bool findKey(FileBlock &b, int k, int32_t &ref, const uint8_t *key)
{
    int32_t found = 0;
    const Search s = searchPath(b, k, key, 0, &found);
    if (s == Search::Failed)
        return false;
    if (s == Search::Found) {
        ref = found;
        return true;
    }
    if (b.header(k).duplicates) {
        // (key, 0) lies before all equal keys: the next entry may carry the key.
        KeyBytes next;
        // stepNext overwrites its key, and the original is still needed for the comparison.
        std::memcpy(next, key, sizeof next);
        int32_t nextRef = 0;
        if (stepNext(b, k, nextRef, next)) {
            // If the keys differ, the wanted one is absent, and the path has already moved on to
            // the greater entry.
            if (isamCompareKeys(next, key) == 0) {
                ref = nextRef;
                return true;
            }
        } else if (!notFoundOrEnd()) {
            return false;
        }
    }
    return isamFailed(ErrKeyNotFound);
}

bool searchKey(FileBlock &b, int k, int32_t &ref, uint8_t *key)
{
    // Record number 0 makes this start before entries with the same key and a positive number, so
    // the first duplicate is delivered.
    if (searchFrom(b, k, 0, key, ref))
        return true;
    if (notFoundOrEnd())
        return isamFailed(ErrNoKeyAtOrAfter);
    return false;
}

// ---- Insertion -----------------------------------------------------------------------------

struct Level
{
    int32_t page;
    int index; // hi: the item after which to insert, or the child descended into
};

// Walks from the root toward (key, ref), adding each page with the child taken to lv; fails with
// err unless the item's presence is `present`. A present item leaves p on the page that holds
// it, last in lv with the item's index.
bool descendTo(FileBlock &b, int k, const uint8_t *key, int32_t ref, bool present, int32_t err,
               Level *lv, int &depth, PageBuffer *&p)
{
    // Fills a list of its own instead of the header's path, which changes invalidate and which the
    // repair loops could not use.
    const HeaderState &h = b.header(k);
    int32_t page = h.root;
    while (page != 0) {
        if (!fetchLevel(b, k, page, depth, p))
            return false;
        int hi = 0, mid = 0;
        const bool found = searchPage(*p, h, key, ref, hi, mid);
        lv[depth++] = {page, found ? mid : hi};
        if (found)
            return present || isamFailed(err);
        page = childAt(*p, hi);
    }
    // An empty tree comes here with depth 0, and addKey then creates the first root. Otherwise the
    // last level is the leaf with the place for the new item.
    return !present || isamFailed(err);
}

// Inserts `pending` into a full page P (child s of Q) together with its sibling S.
void redistribute(PageBuffer &p, int pos, const PageItem &pending, PageBuffer &q, int s,
                  PageBuffer &sib, bool right)
{
    // All items are gathered here before either page is overwritten. The full page, the new item,
    // the separator and a sibling with at least one free place need at most 2 * pageItems + 1
    // entries.
    PageItem seq[2 * IsamPageItems + 2];
    int n = 0;
    auto pageWithPending = [&]() {
        for (int i = 1; i <= pos; ++i)
            seq[n++] = p.item(i);
        seq[n++] = pending;
        for (int i = pos + 1; i <= p.count; ++i)
            seq[n++] = p.item(i);
    };
    // The separator is the item of Q between the two pages: s + 1 towards the right sibling, s
    // towards the left one.
    const int sepIdx = right ? s + 1 : s;
    PageItem sep = q.item(sepIdx);
    PageBuffer &left = right ? p : sib;
    PageBuffer &rightPage = right ? sib : p;
    // Within a page an item's child is the subtree to its right, so the separator takes over the
    // right page's left child when it comes down.
    sep.child = rightPage.leftChild;
    if (right) {
        pageWithPending();
        seq[n++] = sep;
        for (int i = 1; i <= sib.count; ++i)
            seq[n++] = sib.item(i);
    } else {
        for (int i = 1; i <= sib.count; ++i)
            seq[n++] = sib.item(i);
        seq[n++] = sep;
        pageWithPending();
    }
    // One of the n items goes up and K are shared out. A full page of 4, the new item, the
    // separator and a sibling of 2 make n = 8 and K = 7: the page that was full keeps 4, the
    // sibling gets 3 and one becomes the new separator.
    const int kk = n - 1;
    // The page that was full keeps ceil(K / 2) items.
    const int nl = right ? (kk + 1) / 2 : kk / 2;
    for (int i = 0; i < nl; ++i)
        left.item(i + 1) = seq[i];
    left.count = int16_t(nl);
    PageItem up = seq[nl];
    // The reverse step for the item going up: its subtree becomes the right page's left child, and
    // its child then points to the right page.
    rightPage.leftChild = up.child;
    for (int i = nl + 1; i < n; ++i)
        rightPage.item(i - nl) = seq[i];
    rightPage.count = int16_t(n - 1 - nl);
    up.child = rightPage.pageNr;
    q.item(sepIdx) = up;
    IsamDirtyPage(p);
    IsamDirtyPage(sib);
    IsamDirtyPage(q);
}

bool addKey(FileBlock &b, int k, int32_t ref, const uint8_t *key)
{
    HeaderState &h = b.header(k);
    const int m = h.pageItems, half = m / 2;
    if (!IsamMarkInUse(b))
        return false;
    // Items are about to move between pages, so the path is stale; the next step has to search its
    // place again.
    h.pathValid = false;

    Level lv[IsamPathDepth];
    int depth = 0;
    PageBuffer *leaf = nullptr;
    if (!descendTo(b, k, key, ref, false, ErrDuplicateKey, lv, depth, leaf))
        return false;

    PageItem pending;
    pending.refNr = ref;
    pending.child = 0;
    std::memcpy(pending.key, key, sizeof pending.key);
    bool isPending = true;
    // Works upwards from the leaf. A page with room takes the item and ends the loop; a full one
    // shares with a sibling, and is split only if that sibling is full too or the page is the
    // root. A split leaves its middle item pending for the parent, where the index of the child
    // descended into is also the place to insert.
    for (int l = depth - 1; l >= 0 && isPending; --l) {
        PageBuffer *p = nullptr;
        // Fetched again by number on each level, because buffers seen during the descent may have
        // been recycled since.
        if (!fetch(b, k, lv[l].page, p))
            return false;
        const int pos = lv[l].index;
        if (p->count < m) {
            if (!journalPage(b, *p))
                return false;
            // Moves from the top down so that no item is overwritten before it has been copied.
            for (int i = p->count; i > pos; --i)
                p->item(i + 1) = p->item(i);
            p->item(pos + 1) = pending;
            ++p->count;
            IsamDirtyPage(*p);
            isPending = false;
            break;
        }
        if (l > 0) {
            PageBuffer *q = nullptr, *sib = nullptr;
            if (!fetch(b, k, lv[l - 1].page, q))
                return false;
            if (q->count < 1)
                return treeDamaged();
            const int s = lv[l - 1].index;
            // The right sibling is preferred; the last child has none and uses the left one, which
            // exists because Q has at least one item.
            const bool right = s < q->count;
            const int32_t sibPage = right ? q->item(s + 1).child : childAt(*q, s - 1);
            if (!fetch(b, k, sibPage, sib))
                return false;
            if (sib->count < m) {
                // All three images are logged before the first change, so a failure here leaves
                // the pages as they were.
                if (!journalPage(b, *p) || !journalPage(b, *q) || !journalPage(b, *sib))
                    return false;
                redistribute(*p, pos, pending, *q, s, *sib, right);
                isPending = false;
                break;
            }
        }
        // Split: the first N stay, item N + 1 goes up, the last N go to a new page.
        PageItem seq[IsamPageItems + 1];
        // With pageItems 4 the five items divide into 2 that stay, item 3 that goes up and 2 for
        // the new page.
        int n = 0;
        for (int i = 1; i <= pos; ++i)
            seq[n++] = p->item(i);
        seq[n++] = pending;
        for (int i = pos + 1; i <= p->count; ++i)
            seq[n++] = p->item(i);
        if (!journalPage(b, *p))
            return false;
        PageBuffer *np = nullptr;
        // The page, its parent and a sibling may have been fetched by now, and this takes the
        // oldest buffer. The pool needs at least four buffers for p still to be the page below.
        if (!newPage(b, k, np))
            return false;
        for (int i = 0; i < half; ++i)
            p->item(i + 1) = seq[i];
        p->count = int16_t(half);
        pending = seq[half];
        // The subtree right of the middle item starts the new page, and the middle item then
        // points to that page from the level above.
        np->leftChild = pending.child;
        for (int i = half + 1; i < n; ++i)
            np->item(i - half) = seq[i];
        np->count = int16_t(n - half - 1);
        pending.child = np->pageNr;
        IsamDirtyPage(*p);
        IsamDirtyPage(*np);
    }
    // Still pending means that the root was split or that the tree was empty. The new root gets
    // the old one as left child, or 0 in an empty tree, where the item's child is 0 as well.
    if (isPending) {
        // One more level would make the tree deeper than a path can record.
        if (depth >= IsamPathDepth)
            return treeDamaged();
        PageBuffer *r = nullptr;
        if (!newPage(b, k, r))
            return false;
        r->count = 1;
        r->leftChild = h.root;
        r->item(1) = pending;
        IsamDirtyPage(*r);
        h.root = r->pageNr;
    }
    // If the root changed, newPage has logged the old header already and this does nothing.
    // Otherwise no journaled field has changed so far, and the image still shows the old state;
    // the count must therefore go up afterwards.
    if (!journalHeader(b, k))
        return false;
    ++h.keysStored;
    h.dirty = true;
    return true;
}

// ---- Deletion ------------------------------------------------------------------------------

// Repairs page P (fewer than N items), child s of Q.
bool repair(FileBlock &b, int k, PageBuffer *p, PageBuffer *q, int s)
{
    const int half = b.header(k).pageItems / 2;
    const int cp = p->count;
    // A parent without items has no separator and no sibling to repair with.
    if (q->count < 1)
        return treeDamaged();
    if (s < q->count) {
        PageBuffer *r = nullptr;
        if (!fetch(b, k, q->item(s + 1).child, r))
            return false;
        if (!journalPage(b, *p) || !journalPage(b, *q) || !journalPage(b, *r))
            return false;
        // The separator comes down to the end of P in both cases below and takes R's left child as
        // the subtree to its right.
        PageItem sep = q->item(s + 1);
        sep.child = r->leftChild;
        p->item(cp + 1) = sep;
        // Half of what R has above N moves over, rounded up. With N = 10, 9 items in P and 20 in R
        // this is 5: P gets the separator and 4 items and has 14, the fifth goes up and R keeps
        // 15. At 0 R has nothing to spare and the pages are merged.
        const int kk = (r->count - half + 1) / 2;
        if (kk > 0) {
            for (int i = 1; i < kk; ++i)
                p->item(cp + 1 + i) = r->item(i);
            PageItem up = r->item(kk);
            r->leftChild = up.child;
            up.child = r->pageNr;
            q->item(s + 1) = up;
            for (int i = kk + 1; i <= r->count; ++i)
                r->item(i - kk) = r->item(i);
            r->count = int16_t(r->count - kk);
            p->count = int16_t(cp + kk);
            IsamDirtyPage(*r);
        } else {
            // P takes in the separator and all of R, at most N - 1 + 1 + N items, which fits a
            // page. Removing item s + 1 from Q also removes the reference to R, which is then
            // freed.
            for (int i = 1; i <= r->count; ++i)
                p->item(cp + 1 + i) = r->item(i);
            p->count = int16_t(cp + 1 + r->count);
            for (int i = s + 2; i <= q->count; ++i)
                q->item(i - 1) = q->item(i);
            --q->count;
            if (!dropPage(b, k, *r))
                return false;
        }
    } else {
        PageBuffer *l = nullptr;
        if (!fetch(b, k, childAt(*q, s - 1), l))
            return false;
        if (!journalPage(b, *p) || !journalPage(b, *q) || !journalPage(b, *l))
            return false;
        const int cl = l->count;
        const int kk = (cl - half + 1) / 2;
        PageItem sep = q->item(s);
        sep.child = p->leftChild;
        if (kk > 0) {
            // Makes room at the front from the top down. The separator goes to place kk, in front
            // of P's old items.
            for (int i = cp; i >= 1; --i)
                p->item(i + kk) = p->item(i);
            p->item(kk) = sep;
            // With 20 items in L and kk = 5, items 17 to 20 go to places 1 to 4 of P, item 16 goes
            // up as the new separator and L keeps 15.
            for (int j = 1; j < kk; ++j)
                p->item(j) = l->item(cl - kk + 1 + j);
            PageItem up = l->item(cl - kk + 1);
            p->leftChild = up.child;
            up.child = p->pageNr;
            q->item(s) = up;
            l->count = int16_t(cl - kk);
            p->count = int16_t(cp + kk);
            IsamDirtyPage(*l);
        } else {
            l->item(cl + 1) = sep;
            for (int i = 1; i <= cp; ++i)
                l->item(cl + 1 + i) = p->item(i);
            l->count = int16_t(cl + 1 + cp);
            // P is the last child here, so its separator is Q's last item and lowering the count
            // removes it together with the reference to P.
            --q->count;
            IsamDirtyPage(*l);
            IsamDirtyPage(*q);
            // Returns directly: P is freed and must not be marked dirty below.
            return dropPage(b, k, *p);
        }
    }
    IsamDirtyPage(*p);
    IsamDirtyPage(*q);
    return true;
}

bool deleteKey(FileBlock &b, int k, int32_t ref, const uint8_t *key)
{
    HeaderState &h = b.header(k);
    const int half = h.pageItems / 2;
    if (!IsamMarkInUse(b))
        return false;
    h.pathValid = false;

    Level lv[2 * IsamPathDepth];
    int depth = 0;
    PageBuffer *p = nullptr;
    if (!descendTo(b, k, key, ref, true, ErrDeleteKeyNotFound, lv, depth, p))
        return false;
    const int foundLevel = depth - 1, foundIdx = lv[foundLevel].index;
    // In an inner page the item separates two subtrees and cannot simply be removed. The walk goes
    // to the rightmost leaf left of it and records the child taken on each level for the repair
    // loop.
    if (p->leftChild != 0) {
        // The greatest entry of the subtree left of the item takes its place.
        lv[foundLevel].index = foundIdx - 1;
        int32_t page = childAt(*p, foundIdx - 1);
        while (page != 0) {
            if (!fetchLevel(b, k, page, depth, p))
                return false;
            lv[depth++] = {page, p->count};
            page = childAt(*p, p->count);
        }
    }

    PageBuffer *leaf = nullptr;
    if (!fetch(b, k, lv[depth - 1].page, leaf) || !journalPage(b, *leaf))
        return false;
    if (foundLevel == depth - 1) {
        for (int i = foundIdx + 1; i <= leaf->count; ++i)
            leaf->item(i - 1) = leaf->item(i);
        --leaf->count;
    } else {
        if (leaf->count < 1)
            return treeDamaged();
        // A copy, because fetching the inner page may recycle the leaf's buffer; the leaf is
        // fetched again afterwards for the same reason.
        const PageItem last = leaf->item(leaf->count);
        PageBuffer *inner = nullptr;
        if (!fetch(b, k, lv[foundLevel].page, inner) || !journalPage(b, *inner))
            return false;
        PageItem &target = inner->item(foundIdx);
        // Key and record number are replaced but the child is kept, since the subtree to the right
        // of this place stays the same.
        target.refNr = last.refNr;
        std::memcpy(target.key, last.key, sizeof target.key);
        IsamDirtyPage(*inner);
        if (!fetch(b, k, lv[depth - 1].page, leaf))
            return false;
        --leaf->count;
    }
    IsamDirtyPage(*leaf);

    // Goes up as long as pages are too small; a merge takes an item from the parent, which can
    // then fall short itself. Once a page has at least N items, the levels above have lost nothing
    // and the loop ends. The root may have fewer.
    for (int l = depth - 1; l >= 1; --l) {
        PageBuffer *p = nullptr, *q = nullptr;
        if (!fetch(b, k, lv[l - 1].page, q) || !fetch(b, k, lv[l].page, p))
            return false;
        if (p->count >= half)
            break;
        if (!repair(b, k, p, q, lv[l - 1].index))
            return false;
    }
    PageBuffer *root = nullptr;
    if (!fetch(b, k, h.root, root))
        return false;
    // A merge took the root's last item, or the last entry of the tree is gone. The left child
    // becomes the root; it is 0 when the tree is now empty.
    if (root->count == 0) {
        const int32_t newRoot = root->leftChild;
        if (!dropPage(b, k, *root))
            return false;
        h.root = newRoot;
    }
    // A changed root was logged by dropPage before the change; otherwise the image is taken here,
    // ahead of the new count.
    if (!journalHeader(b, k))
        return false;
    --h.keysStored;
    h.dirty = true;
    return true;
}

} // namespace

// Compares the bytes as unsigned values, and of two keys with a common start the shorter one comes
// first: "AB" against "ABC" gives -1. Just the sign has a meaning.
int isamCompareKeys(const uint8_t *a, const uint8_t *b)
{
    const int la = a[0], lb = b[0];
    const int c = std::memcmp(a + 1, b + 1, size_t(std::min(la, lb)));
    if (c != 0)
        return c;
    return la - lb;
}

// ---- Public operations -----------------------------------------------------------------------

bool IsamAddKey(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key)
{
    KeyBytes k;
    toKey(key, k);
    return change(block, keyNr, ErrAddKeyRolledBack, [&](FileBlock &b) {
        // Checked inside the call, as the key's length limit is in the header.
        if (k[0] > b.header(keyNr).keyLen)
            return isamFailed(ErrKeyTooLong);
        return addKey(b, keyNr, refNr, k);
    });
}

bool IsamDeleteKey(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key)
{
    KeyBytes k;
    toKey(key, k);
    return change(block, keyNr, ErrDeleteKeyRolledBack,
                  [&](FileBlock &b) { return deleteKey(b, keyNr, refNr, k); });
}

bool IsamDeleteAllKeys(FileBlock *block, int keyNr)
{
    return isamCall(
        block, CallChanges | CallCheckKey | CallNeedsTableLock | keyNr, [&](FileBlock &b) {
            HeaderState &h = b.header(keyNr);
            bool ok = IsamMarkInUse(b) && journalHeader(b, keyNr);
            if (ok) {
                // Dropped unwritten; otherwise old pages could be written back later over new ones
                // with the same numbers.
                IsamForgetKeyPages(b, keyNr);
                h.keysStored = 0;
                // Just the header is reset. The pages in the file are not touched, so no page
                // images are needed, and with allocated at 0 numbering starts afresh.
                h.firstFree = -1;
                h.freeCount = 0;
                h.allocated = 0;
                h.root = 0;
                h.pathDepth = 0;
                h.pathValid = true;
                h.dirty = true;
                if (b.saveMode) {
                    const bool own = isamOwnJournal(b);
                    // The same order as in other changes: journal on disk, header, index file on
                    // disk, and the journal is cut last.
                    ok = (!own || isamJournalFlush(b)) && IsamWriteHeader(b, keyNr) &&
                         (!own || IsamFlushFile(b.ixFile, b.net && IsamLockMode == 2)) &&
                         isamJournalTruncate(b);
                }
            }
            if (!ok)
                isamRollBackAfterFailure(b, ErrClearIndexRolledBack);
            return ok;
        });
}

bool IsamClearKey(FileBlock *block, int keyNr)
{
    return indexQuery(block, keyNr, [&](FileBlock &b) {
        HeaderState &h = b.header(keyNr);
        // An empty, valid path makes the following IsamNextKey deliver the first entry and
        // IsamPrevKey the last.
        h.pathDepth = 0;
        h.pathValid = true;
        return true;
    });
}

bool IsamFindKey(FileBlock *block, int keyNr, int32_t &refNr, const QByteArray &key)
{
    KeyBytes k;
    toKey(key, k);
    return indexQuery(block, keyNr, [&](FileBlock &b) { return findKey(b, keyNr, refNr, k); });
}

bool IsamSearchKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key,
                    [&](FileBlock &b, KeyBytes &k) { return searchKey(b, keyNr, refNr, k); });
}

bool IsamFindKeyAndRef(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key, int direction)
{
    return keyQuery(block, keyNr, key, [&](FileBlock &b, KeyBytes &k) {
        int32_t found = 0;
        const Search s = searchPath(b, keyNr, k, refNr, &found);
        if (s == Search::Failed)
            return false;
        bool ok;
        if (s == Search::Found) {
            ok = deliverPath(b, keyNr, refNr, k);
        } else if (direction == 0) {
            ok = isamFailed(ErrKeyAndRefNotFound);
        } else if (direction > 0) {
            // The failed search left the path at the greatest entry below the place. A positive
            // direction steps on from it, a negative one delivers it as it is.
            ok = stepNext(b, keyNr, refNr, k);
        } else {
            HeaderState &h = b.header(keyNr);
            ok =
                h.pathDepth > 0 ? deliverPath(b, keyNr, refNr, k) : isamFailed(ErrBeginningOfIndex);
        }
        return ok;
    });
}

bool IsamSearchKeyAndRef(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key, [&](FileBlock &b, KeyBytes &k) {
        // Works on a copy, so refNr changes only on success.
        int32_t ref = refNr;
        bool ok = searchFrom(b, keyNr, refNr, k, ref);
        if (!ok && IsamErrorNr == ErrEndOfIndex) {
            // Nothing at or after it: the last entry.
            IsamClearStatus();
            b.header(keyNr).pathDepth = 0;
            ok = stepPrev(b, keyNr, ref, k);
        }
        if (ok)
            refNr = ref;
        return ok;
    });
}

bool IsamNextKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key,
                    [&](FileBlock &b, KeyBytes &k) { return stepNext(b, keyNr, refNr, k); });
}

bool IsamPrevKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key,
                    [&](FileBlock &b, KeyBytes &k) { return stepPrev(b, keyNr, refNr, k); });
}

bool IsamNextDiffKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key, [&](FileBlock &b, KeyBytes &k) {
        HeaderState &h = b.header(keyNr);
        if (k[0] < h.keyLen) {
            if (k[0] < IsamMaxKeyLen) {
                // Appending a zero byte gives the smallest key above the given one, so all its
                // duplicates are passed over in a single search.
                ++k[0];
                k[k[0]] = 0;
            }
        } else {
            k[0] = h.keyLen;
            int i = h.keyLen;
            while (i >= 1) {
                ++k[i];
                if (k[i] != 0)
                    break;
                --i;
            }
            // Every byte was 0xFF and has wrapped to zero, so no greater key can exist.
            if (i < 1)
                return pathAtEnd(h, ErrNoGreaterKey);
        }
        if (!searchKey(b, keyNr, refNr, k))
            return notFoundOrEnd() ? isamFailed(ErrNoGreaterKey) : false;
        return true;
    });
}

bool IsamPrevDiffKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key)
{
    return keyQuery(block, keyNr, key, [&](FileBlock &b, KeyBytes &k) {
        int32_t ref = 0;
        // Finds the first entry with this key or, failing that, the next greater one; the entry
        // before it has a smaller key. If the search ran off the end, the path is empty and the
        // step back delivers the last entry.
        if (!searchKey(b, keyNr, ref, k) && !notFoundOrEnd())
            return false;
        IsamClearStatus();
        if (!stepPrev(b, keyNr, ref, k))
            return IsamErrorNr == ErrBeginningOfIndex ? isamFailed(ErrNoSmallerKey) : false;
        refNr = ref;
        return true;
    });
}

bool IsamKeyExists(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key)
{
    KeyBytes k;
    toKey(key, k);
    bool exists = false;
    indexQuery(block, keyNr, [&](FileBlock &b) {
        // A copy, so that switching duplicates off for this search does not change the index. The
        // walk keeps no path either, so the caller's place for the next or previous step is not
        // moved.
        HeaderState h = b.header(keyNr);
        if (refNr == 0)
            h.duplicates = 0; // any record number
        int32_t page = h.root;
        for (int level = 0; page != 0; ++level) {
            PageBuffer *p = nullptr;
            if (level >= IsamPathDepth)
                return treeDamaged();
            if (!fetch(b, keyNr, page, p))
                return false;
            int hi = 0, mid = 0;
            if (searchPage(*p, h, k, refNr, hi, mid)) {
                exists = true;
                return true;
            }
            page = childAt(*p, hi);
        }
        // A missing key is a normal answer and sets no error.
        return true;
    });
    return exists && IsamSuccess;
}

int32_t IsamUsedKeys(FileBlock *block, int keyNr)
{
    int32_t n = 0;
    indexQuery(block, keyNr, [&](FileBlock &b) {
        n = b.header(keyNr).keysStored;
        return true;
    });
    return n;
}

bool IsamGetApprRelPos(FileBlock *block, int keyNr, uint16_t &relPos, uint16_t scale,
                       const QByteArray &key, int32_t refNr)
{
    KeyBytes k;
    toKey(key, k);
    return indexQuery(block, keyNr, [&](FileBlock &b) {
        const HeaderState &h = b.header(keyNr);
        if (scale == 0)
            return isamFailed(ErrApprPosBadScale);
        if (h.root == 0)
            return isamFailed(ErrApprPosEmptyIndex);
        const int64_t m = h.pageItems;
        // The estimate reads at most the root and one child and takes three quarters of pageItems
        // as the usual fill of a child: 15 for 20.
        const int64_t f = m - m / 4;
        PageBuffer *p = nullptr;
        if (!fetch(b, keyNr, h.root, p))
            return false;
        int hi = 0, mid = 0;
        const bool found = searchPage(*p, h, k, refNr, hi, mid);
        const int64_t r0 = found ? mid : hi;
        const int64_t c0 = p->count;
        int64_t r1 = 0, d = f;
        if (!found && p->leftChild != 0) {
            if (!fetch(b, keyNr, childAt(*p, hi), p))
                return false;
            const bool found1 = searchPage(*p, h, k, refNr, hi, mid);
            r1 = found1 ? mid : hi;
            d = p->count;
        }
        int64_t g;
        if (r1 == 1 && r0 == 0) {
            g = 1;
        } else {
            // Scales the place in the child to the assumed fill and rounds to the nearest: q is
            // twice the value, and q - q / 2 halves it upwards. With f = 15, place 5 of 10 below
            // root child 1 gives q = 16 and g = 16 + 8 = 24.
            const int64_t q = d > 0 ? (2 * r1 * (f + 1)) / d : 0;
            g = r0 * (f + 1) + (q - q / 2);
        }
        // Sets g against all places under the root. With 3 root items and scale 100, g = 24 gives
        // 24 * 101 / 64 = 37; the result is capped at scale.
        const int64_t rel = (g * (int64_t(scale) + 1)) / ((f + 1) * (c0 + 1));
        relPos = uint16_t(std::min<int64_t>(rel, scale));
        return true;
    });
}

bool IsamGetApprKeyAndRef(FileBlock *block, int keyNr, uint16_t relPos, uint16_t scale,
                          QByteArray &key, int32_t &refNr)
{
    return indexQuery(block, keyNr, [&](FileBlock &b) {
        const HeaderState &h = b.header(keyNr);
        if (scale == 0 || relPos > scale)
            return isamFailed(ErrApprKeyBadScale);
        if (h.root == 0)
            return isamFailed(ErrApprKeyEmptyIndex);
        PageBuffer *p = nullptr;
        if (!fetch(b, keyNr, h.root, p))
            return false;
        const bool leaf = p->leftChild == 0;
        const int64_t m = h.pageItems;
        // A root that is a leaf has nothing below it, so each of its items counts as one place.
        const int64_t f = leaf ? 0 : m - m / 4;
        const int64_t c0 = p->count;
        const int64_t g = (f + 1) * (c0 + 1);
        // Turns the relative position back into a place among g, the reverse of IsamGetApprRelPos.
        // Position 37 of 100 with g = 64 gives 23, that is root child 1 and place 7 within it.
        int64_t hh = (g * relPos) / (int64_t(scale) + 1) + (g / scale) - (g / scale) / 2;
        hh = std::min(hh, g - 1);
        const int64_t i = hh / (f + 1), j = hh % (f + 1);
        if (leaf || j == 0) {
            // The place before the first item has no entry; an empty key and record number 0 stand
            // for it.
            if (i == 0) {
                key.clear();
                refNr = 0;
                return true;
            }
            if (i > p->count)
                return treeDamaged();
            refNr = p->item(int(i)).refNr;
            key = fromKey(p->item(int(i)).key);
            return true;
        }
        if (!fetch(b, keyNr, childAt(*p, int(i)), p))
            return false;
        const int64_t count = p->count;
        int64_t t;
        if (j == 2 && i == 0) {
            t = 2;
        } else {
            // Scales from the assumed to the real fill with the same rounding: place 7 of 15 in a
            // child of 10 items gives q = 9 and item 5.
            const int64_t q = (2 * j * count) / f;
            t = q - q / 2;
        }
        // Items start at 1, so 0 is raised. An empty child brings it back to 0 in the next step
        // and is reported as damage.
        if (t == 0)
            t = 1;
        t = std::min(t, count);
        if (t < 1)
            return treeDamaged();
        refNr = p->item(int(t)).refNr;
        key = fromKey(p->item(int(t)).key);
        return true;
    });
}

} // namespace qdisam
