// B-tree key operations: order, searches, steps, split, redistribution and merge, the
// approximate position, save mode, and a long random run against a model.
#include "isam/IsamKeys.h"
#include "isam/IsamStatus.h"
#include "isamtest.h"

#include <map>
#include <random>
#include <set>
#include <string>

namespace isamkeys_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Shape of one key's tree as read through the pool.
struct TreeShape
{
    // Strings compare their characters as unsigned bytes with the shorter one first on a common
    // start, and pairs then compare the record number. That is the order of the index, so sorting
    // checks can use the plain operators.
    std::vector<std::pair<std::string, int32_t>> entries; // in tree order
    // Stays -1 for an empty tree. The root is level 1, so a tree of a single page has its leaves
    // on level 1.
    int leafLevel = -1;
    int pages = 0;
    // Starts above any possible count and keeps that value when the root is the only page, so a
    // minimum is meaningful just for trees of two or more pages.
    int minNonRoot = 1000;
    int maxCount = 0;
    // Empty as long as nothing is wrong. A fault also stops the item loops of the pages still
    // being walked.
    std::string fault;
};

// Walks in key order: first everything below the left child, then each item followed by the pages
// below its child. The entries therefore come out sorted if the tree is in order, and the checks
// for equal leaf depth and for unmixed pages are made on the way.
void walkPage(FileBlock &b, int k, int32_t page, int level, bool isRoot, TreeShape &t)
{
    PageBuffer *p = nullptr;
    if (!IsamFetchPage(b, k, page, p)) {
        t.fault = "page " + std::to_string(page) + " unreadable";
        return;
    }
    const PageBuffer copy = *p; // later fetches may reuse the buffer
    ++t.pages;
    t.maxCount = std::max<int>(t.maxCount, copy.count);
    if (!isRoot)
        t.minNonRoot = std::min<int>(t.minNonRoot, copy.count);
    if (isRoot && copy.count < 1)
        t.fault = "empty root";
    const bool leaf = copy.leftChild == 0;
    if (leaf) {
        if (t.leafLevel < 0)
            t.leafLevel = level;
        else if (t.leafLevel != level)
            t.fault = "leaves on different levels";
    } else {
        walkPage(b, k, copy.leftChild, level + 1, false, t);
    }
    for (int i = 1; i <= copy.count && t.fault.empty(); ++i) {
        const PageItem &it = copy.item(i);
        t.entries.emplace_back(std::string(reinterpret_cast<const char *>(it.key + 1), it.key[0]),
                               it.refNr);
        if (leaf != (it.child == 0))
            t.fault = "mixed leaf and inner items";
        if (!leaf)
            walkPage(b, k, it.child, level + 1, false, t);
    }
}

// A root of 0 means an index without entries. The shape then keeps its initial values, with no
// pages, no fault and no leaf level.
TreeShape shapeOf(FileBlock &b, int k)
{
    TreeShape t;
    if (b.header(k).root != 0)
        walkPage(b, k, b.header(k).root, 1, true, t);
    return t;
}

// Needs an index that is not empty, since the root page is fetched without a check for 0. A failed
// fetch gives -1, which matches no expected count.
int rootCount(FileBlock &b, int k)
{
    PageBuffer *p = nullptr;
    EXPECT_TRUE(IsamFetchPage(b, k, b.header(k).root, p));
    return p ? p->count : -1;
}

// Item counts of the root's children, left to right.
std::vector<int> childCounts(FileBlock &b, int k)
{
    PageBuffer *p = nullptr;
    EXPECT_TRUE(IsamFetchPage(b, k, b.header(k).root, p));
    // The child numbers are copied out before any child is fetched, because a fetch may reuse the
    // buffer of the root. The root must be an inner page; a leaf root would give child numbers of
    // 0.
    std::vector<int32_t> children{p->leftChild};
    for (int i = 1; i <= p->count; ++i)
        children.push_back(p->item(i).child);
    std::vector<int> counts;
    for (int32_t c : children) {
        PageBuffer *q = nullptr;
        EXPECT_TRUE(IsamFetchPage(b, k, c, q));
        counts.push_back(q ? q->count : -1);
    }
    return counts;
}

// A key of 4 digits: keyOf(7) = "0007".
QByteArray keyOf(int n)
{
    // The leading zeros make byte order equal to number order for 0 to 9999. A longer number would
    // break this, since "10000" sorts before "2000".
    return QByteArray::number(n).rightJustified(4, '0');
}

class KeysTest : public EngineTest
{
protected:
    // One key of the given length (with or without duplicates).
    FileBlock *oneKeyTable(int keyLen, bool dup, bool save = false)
    {
        IsamKeyDescs keys = {};
        keys[0] = {uint8_t(keyLen), uint8_t(dup ? 1 : 0)};
        EXPECT_TRUE(IsamCreateFileBlock(table("k"), 30, 1, keys));
        return open("k", false, save);
    }

    // The assertion ends just this helper. A failure is recorded with the key and the error
    // number, but the calling test runs on.
    void add(FileBlock *b, const QByteArray &key, int32_t ref, int k = 1)
    {
        ASSERT_TRUE(IsamAddKey(b, k, ref, key)) << key.toHex().constData() << " " << IsamErrorNr;
    }
};

TEST_F(KeysTest, DuplicatesAreOrderedByRecordNumber)
{
    FileBlock *b = oneKeyTable(10, true);
    add(b, "CALL", 7);
    add(b, "CALL", 3);
    add(b, "ALPHA", 9);
    int32_t ref = 0;
    // Record 7 was added first, yet the search lands on 3: with duplicates the entries of one
    // string are sorted by record number, and FindKey gives the lowest.
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "CALL"));
    EXPECT_EQ(ref, 3);
    QByteArray key = "CALL";
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(key, "CALL");
    // The equal pair is refused; another record number of the same string is not.
    EXPECT_FALSE(IsamAddKey(b, 1, 7, "CALL"));
    EXPECT_EQ(IsamErrorNr, ErrDuplicateKey);
    // Record number 0 asks for the string alone. Any other number has to match as well, so 5 is
    // not found.
    EXPECT_TRUE(IsamKeyExists(b, 1, 0, "CALL"));
    EXPECT_TRUE(IsamKeyExists(b, 1, 7, "CALL"));
    EXPECT_FALSE(IsamKeyExists(b, 1, 5, "CALL"));
    // A beginning of a stored key is not a match; the whole string has to be equal.
    EXPECT_FALSE(IsamFindKey(b, 1, ref, "CAL"));
    EXPECT_EQ(IsamErrorNr, ErrKeyNotFound);
    EXPECT_FALSE(IsamDeleteKey(b, 1, 5, "CALL"));
    EXPECT_EQ(IsamErrorNr, ErrDeleteKeyNotFound);
    EXPECT_EQ(IsamUsedKeys(b, 1), 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, UniqueIndexIgnoresTheRecordNumber)
{
    FileBlock *b = oneKeyTable(10, false);
    add(b, "DL1ABC", 5);
    EXPECT_FALSE(IsamAddKey(b, 1, 9, "DL1ABC"));
    EXPECT_EQ(IsamErrorNr, ErrDuplicateKey);
    // In a unique index the string alone identifies an entry, so asking for or deleting it with
    // record 9 hits the entry of record 5.
    EXPECT_TRUE(IsamKeyExists(b, 1, 9, "DL1ABC"));
    int32_t ref = 0;
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "DL1ABC"));
    EXPECT_EQ(ref, 5);
    ASSERT_TRUE(IsamDeleteKey(b, 1, 9, "DL1ABC"));
    EXPECT_EQ(IsamUsedKeys(b, 1), 0);
    // Deleting the last entry gives up the root page too, and 0 marks the index as empty.
    EXPECT_EQ(b->header(1).root, 0);
    // Longer than the key length: refused; empty keys are keys like any other.
    EXPECT_FALSE(IsamAddKey(b, 1, 1, "ABCDEFGHIJK"));
    EXPECT_EQ(IsamErrorNr, ErrKeyTooLong);
    add(b, "", 4);
    ASSERT_TRUE(IsamFindKey(b, 1, ref, ""));
    EXPECT_EQ(ref, 4);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, OrderIsBytewiseUnsignedShorterFirst)
{
    FileBlock *b = oneKeyTable(5, false);
    // Keys with a zero byte or a single high byte are built with an explicit length. Made from a
    // plain literal, "A\x00" would end at the zero and become the same key as "A".
    const QByteArray keys[] = {QByteArray("\xff", 1),
                               "AB",
                               QByteArray("A\x00", 2),
                               "A",
                               QByteArray("A\x80", 2),
                               "ABC",
                               ""};
    int32_t ref = 0;
    for (const QByteArray &k : keys)
        add(b, k, ++ref);
    // "A" comes before "A\x00" since it is the shorter of two with the same start. The bytes 0x80
    // and 0xff must sort above the letters, which a comparison of signed characters would get
    // wrong.
    const QByteArray sorted[] = {"",
                                 "A",
                                 QByteArray("A\x00", 2),
                                 "AB",
                                 "ABC",
                                 QByteArray("A\x80", 2),
                                 QByteArray("\xff", 1)};
    ASSERT_TRUE(IsamClearKey(b, 1));
    QByteArray key;
    for (const QByteArray &want : sorted) {
        ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
        EXPECT_EQ(key.toHex(), want.toHex());
    }
    EXPECT_FALSE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrEndOfIndex);
    // After the end the next step starts at the first entry again.
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, "");
    // With the position cleared, the first step backwards starts at the last entry, just as a step
    // forwards starts at the first.
    ASSERT_TRUE(IsamClearKey(b, 1));
    ASSERT_TRUE(IsamPrevKey(b, 1, ref, key));
    EXPECT_EQ(key.toHex(), QByteArray("\xff", 1).toHex());
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, SearchesAndFindKeyAndRefDirections)
{
    FileBlock *b = oneKeyTable(10, true);
    for (int i = 1; i <= 200; ++i)
        add(b, keyOf(i * 10), i);
    // The index holds the keys 10, 20 to 2000 with records 1 to 200, so 500 belongs to record 50.
    // This adds a second entry for 500, which gives a run of two equal keys, 50 and 1000.
    add(b, keyOf(500), 1000);

    int32_t ref = 0;
    QByteArray key = keyOf(495);
    // There is no key 495, so the search moves on to the next greater one and reports both its
    // string and its lowest record number.
    ASSERT_TRUE(IsamSearchKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(500));
    EXPECT_EQ(ref, 50);
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(ref, 1000);
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(510));
    // KeyExists leaves the position alone.
    EXPECT_TRUE(IsamKeyExists(b, 1, 0, keyOf(1500)));
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(520));
    key = keyOf(2001);
    EXPECT_FALSE(IsamSearchKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrNoKeyAtOrAfter);

    // SearchKeyAndRef: first entry >= (key, ref); nothing after it gives the last entry.
    key = keyOf(500);
    ref = 51;
    // The pair (500, 51) lies between the two entries of 500, so record 1000 is the first one not
    // below it.
    ASSERT_TRUE(IsamSearchKeyAndRef(b, 1, ref, key));
    EXPECT_EQ(ref, 1000);
    key = keyOf(9999);
    ASSERT_TRUE(IsamSearchKeyAndRef(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(2000));

    struct Case
    {
        int key;
        int32_t ref;
        int direction;
        // On success this is 0, which relies on a successful call resetting the error number. The
        // wanted key and record are compared just for the cases that succeed.
        int32_t wantError;
        int wantKey;
        int32_t wantRef;
    };
    // Direction 0 demands the exact pair, 1 accepts the first entry at or after it, and -1 the
    // last one at or before it. For example (505, 1) lies between 500/1000 and 510/51, and the
    // direction chooses which of the two comes back.
    const Case cases[] = {
        {500, 1000, 0, 0, 500, 1000},
        {500, 999, 0, ErrKeyAndRefNotFound, 0, 0},
        {500, 999, 1, 0, 500, 1000},
        {500, 999, -1, 0, 500, 50},
        // A reference beyond the run of equal keys lands after the run, or on its last entry.
        {500, 12345, 1, 0, 510, 51},
        {500, 12345, -1, 0, 500, 1000},
        {500, 49, 1, 0, 500, 50},
        {505, 1, 1, 0, 510, 51},
        {505, 1, -1, 0, 500, 1000},
        {5, 1, -1, ErrBeginningOfIndex, 0, 0},
        {2005, 1, 1, ErrEndOfIndex, 0, 0},
        {10, 1, 0, 0, 10, 1},
    };
    for (const Case &c : cases) {
        key = keyOf(c.key);
        ref = c.ref;
        const bool ok = IsamFindKeyAndRef(b, 1, ref, key, c.direction);
        EXPECT_EQ(IsamErrorNr, c.wantError) << c.key << "/" << c.ref << "/" << c.direction;
        if (ok) {
            EXPECT_EQ(key, keyOf(c.wantKey));
            EXPECT_EQ(ref, c.wantRef);
        }
    }
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, StepsFindTheirEntryAgainAfterAChange)
{
    // The switch needs to be on while the table is opened. It is turned off right afterwards, and
    // the steps below still find their entry again, so the block keeps the setting for itself.
    IsamReFind = true;
    FileBlock *b = oneKeyTable(10, false);
    IsamReFind = false;
    for (int i = 1; i <= 300; ++i)
        add(b, keyOf(i), i);
    QByteArray key = keyOf(100);
    int32_t ref = 0;
    ASSERT_TRUE(IsamFindKey(b, 1, ref, key));
    // Another entry changes the index: the step finds 100 again and goes on from there.
    ASSERT_TRUE(IsamDeleteKey(b, 1, 101, keyOf(101)));
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(102));
    // The entry itself is gone: Next gives the one after it, Prev the one before it.
    ASSERT_TRUE(IsamDeleteKey(b, 1, 102, keyOf(102)));
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(103));
    ASSERT_TRUE(IsamDeleteKey(b, 1, 103, keyOf(103)));
    ASSERT_TRUE(IsamPrevKey(b, 1, ref, key));
    // By now 101, 102 and 103 are all gone, so the entry before the lost 103 is 100.
    EXPECT_EQ(key, keyOf(100));
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Without the re-find switch an outdated position is refused.
    b = open("k");
    ASSERT_TRUE(IsamFindKey(b, 1, ref, keyOf(50)));
    key = keyOf(50);
    // The added key lies far from 50, but any change to the index makes the stored position
    // outdated, since a split or merge could have moved the entry.
    ASSERT_TRUE(IsamAddKey(b, 1, 999, keyOf(999)));
    EXPECT_FALSE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrNextWithoutPath);
    EXPECT_FALSE(IsamPrevKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrPrevWithoutPath);
    // Clearing the position is the way out: the next step then starts at the first entry and needs
    // no earlier position.
    ASSERT_TRUE(IsamClearKey(b, 1));
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key, keyOf(1));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, NextAndPrevDiffKey)
{
    FileBlock *b = oneKeyTable(3, true);
    add(b, "AB", 1);
    add(b, "AB", 2);
    add(b, "ABC", 3);
    add(b, "B", 4);
    int32_t ref = 0;
    QByteArray key = "AB";
    // Moves past every entry of the given string, so the second "AB" is skipped. A plain step from
    // AB/1 would have given AB/2.
    ASSERT_TRUE(IsamNextDiffKey(b, 1, ref, key));
    EXPECT_EQ(key, "ABC");
    EXPECT_EQ(ref, 3);
    key = "ABC";
    ASSERT_TRUE(IsamNextDiffKey(b, 1, ref, key));
    EXPECT_EQ(key, "B");
    key = "B";
    EXPECT_FALSE(IsamNextDiffKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrNoGreaterKey);

    key = "ABC";
    ASSERT_TRUE(IsamPrevDiffKey(b, 1, ref, key));
    EXPECT_EQ(key, "AB");
    // Going backwards lands on the last entry of the smaller string, record 2, and not on its
    // first.
    EXPECT_EQ(ref, 2);
    // The starting string need not be in the index; the greatest key below it is found.
    key = "Z";
    ASSERT_TRUE(IsamPrevDiffKey(b, 1, ref, key));
    EXPECT_EQ(key, "B");
    key = "AB";
    EXPECT_FALSE(IsamPrevDiffKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrNoSmallerKey);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // With KeyLen 2 the bytes A, 255 count up to B, 0.
    ASSERT_TRUE(IsamDeleteFileBlock(table("k")));
    b = oneKeyTable(2, false);
    add(b, QByteArray("A\xff", 2), 1);
    add(b, "B", 2);
    add(b, QByteArray("B\x00", 2), 3);
    key = QByteArray("A\xff", 2);
    ASSERT_TRUE(IsamNextDiffKey(b, 1, ref, key));
    // The plain "B" sorts before "B\x00", the string the search starts from, and so it is passed
    // over here.
    EXPECT_EQ(key.toHex(), QByteArray("B\x00", 2).toHex());
    EXPECT_EQ(ref, 3);
    // All bytes 255: no greater key, and the position is cleared.
    key = QByteArray("\xff\xff", 2);
    EXPECT_FALSE(IsamNextDiffKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrNoGreaterKey);
    // A path depth of 0 means that there is no current position, so the following step begins at
    // the first entry.
    EXPECT_EQ(b->header(1).pathDepth, 0);
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(key.toHex(), QByteArray("A\xff", 2).toHex());
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, SplitOfAFullRootLeaf)
{
    FileBlock *b = oneKeyTable(10, false);
    for (int i = 1; i <= 62; ++i)
        add(b, keyOf(i), i);
    EXPECT_EQ(rootCount(*b, 1), 62);
    EXPECT_EQ(b->header(1).allocated, 1);
    // 62 items fill the root leaf. The 63rd splits it into 31 items, one separator and 31 items,
    // so the separator is key 32. The two leaves and the new root make three allocated pages.
    add(b, keyOf(63), 63);
    EXPECT_EQ(rootCount(*b, 1), 1);
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{31, 31}));
    EXPECT_EQ(b->header(1).allocated, 3);
    PageBuffer *root = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, b->header(1).root, root));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(root->item(1).key + 1), 4), keyOf(32));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, FullLeafRedistributesWithItsRightSibling)
{
    FileBlock *b = oneKeyTable(10, false);
    for (int i = 1; i <= 63; ++i)
        add(b, keyOf(i * 10), i); // leaves 10..310 and 330..630, separator 320
    for (int i = 1; i <= 9; ++i)
        add(b, keyOf(630 + i), 1000 + i); // right leaf: 40
    for (int i = 1; i <= 31; ++i)
        add(b, keyOf(i * 10 - 5), 2000 + i); // left leaf: 62
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{62, 40}));
    // The left leaf would reach 63 items. Together with the 40 on the right that makes 103 beside
    // the separator, of which the full page keeps 52 and its sibling 51. Splitting is not needed
    // as long as the sibling has room.
    add(b, keyOf(1), 3000);
    EXPECT_EQ(rootCount(*b, 1), 1);
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{52, 51}));
    EXPECT_EQ(b->header(1).allocated, 3); // no new page
    const TreeShape t = shapeOf(*b, 1);
    EXPECT_EQ(t.fault, "");
    // 63 + 9 + 31 + 1 entries. The count together with the sort check shows that moving items
    // through the separator neither lost nor doubled one.
    EXPECT_EQ(t.entries.size(), 104u);
    EXPECT_TRUE(std::is_sorted(t.entries.begin(), t.entries.end()));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, FullLastLeafRedistributesWithItsLeftSibling)
{
    FileBlock *b = oneKeyTable(10, false);
    for (int i = 1; i <= 63; ++i)
        add(b, keyOf(i * 10), i);
    for (int i = 1; i <= 9; ++i)
        add(b, keyOf(i * 10 - 5), 1000 + i); // left leaf: 40
    // The keys 325 to 625 fall between those in the right leaf and raise it from 31 to 62. As the
    // last child it has no right sibling, so the left one has to take the surplus.
    for (int i = 33; i <= 63; ++i)
        add(b, keyOf(i * 10 - 5), 2000 + i); // right leaf: 62
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{40, 62}));
    add(b, keyOf(9000), 3000);
    // 40 + separator + 63 items: the full page keeps ceil(103 / 2).
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{51, 52}));
    EXPECT_EQ(shapeOf(*b, 1).fault, "");
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, UnderflowMergesOrBorrows)
{
    FileBlock *b = oneKeyTable(10, false);
    for (int i = 1; i <= 63; ++i)
        add(b, keyOf(i), i);
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{31, 31}));
    // 30 items beside a sibling of 31: one page of 62, the root goes.
    ASSERT_TRUE(IsamDeleteKey(b, 1, 5, keyOf(5)));
    EXPECT_EQ(rootCount(*b, 1), 62);
    // Two of the three pages are free now: the leaf that was merged away and the old root, whose
    // single separator moved down into the merged page. That page holds 30 + 1 + 31 = 62 items and
    // is itself the root.
    EXPECT_EQ(b->header(1).freeCount, 2);
    const int32_t mergedRoot = b->header(1).root;
    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, mergedRoot, p));
    EXPECT_EQ(p->leftChild, 0);

    // Borrowing: a leaf of 30 beside a right sibling of 35 takes (35 - 31 + 1) div 2 = 2.
    for (int i = 100; i <= 104; ++i)
        add(b, keyOf(i), i); // split at 63, then right leaf grows
    std::vector<int> counts = childCounts(*b, 1);
    // The first of the five adds meets a full page of 62 and splits it into 31 and 31; the other
    // four go to the right leaf.
    ASSERT_EQ(counts, (std::vector<int>{31, 35}));
    ASSERT_TRUE(IsamDeleteKey(b, 1, 1, keyOf(1)));
    // Moving 2 items by way of the separator takes the left leaf from 30 to 32 and the right one
    // from 35 to 33.
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{32, 33}));
    // And from the left: the last leaf underflows beside 32.
    for (int i = 0; i < 3; ++i) {
        PageBuffer *root = nullptr;
        ASSERT_TRUE(IsamFetchPage(*b, 1, b->header(1).root, root));
        PageBuffer *last = nullptr;
        ASSERT_TRUE(IsamFetchPage(*b, 1, root->item(1).child, last));
        // A copy is taken because the delete works on the same page and would change the item
        // while its key is still needed.
        const PageItem victim = last->item(1);
        ASSERT_TRUE(IsamDeleteKey(
            b, 1, victim.refNr,
            QByteArray(reinterpret_cast<const char *>(victim.key + 1), victim.key[0])));
    }
    // The right leaf goes from 33 to 32, 31 and then 30, below the minimum of 31. The left one
    // holds 32 and gives (32 - 31 + 1) div 2 = 1 item, which leaves 31 in both.
    EXPECT_EQ(childCounts(*b, 1), (std::vector<int>{31, 31}));
    // One more: 30 beside 31 on the left merge into the left page, which becomes the root.
    PageBuffer *root = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, b->header(1).root, root));
    const int32_t leftPage = root->leftChild;
    ASSERT_TRUE(IsamDeleteKey(b, 1, 104, keyOf(104)));
    EXPECT_EQ(b->header(1).root, leftPage);
    EXPECT_EQ(rootCount(*b, 1), 62);
    EXPECT_EQ(shapeOf(*b, 1).fault, "");
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, DeleteAllKeysEmptiesTheIndexAndReusesPages)
{
    FileBlock *b = oneKeyTable(10, true);
    for (int i = 1; i <= 500; ++i)
        add(b, keyOf(i % 50), i);
    const int64_t size = readAll(path("k.IX")).size();
    QByteArray key;
    int32_t ref = 0;
    // Sets a position that the emptying makes worthless. The step after it must report the end of
    // the index instead of following the old path into pages that are gone.
    ASSERT_TRUE(IsamNextKey(b, 1, ref, key));
    ASSERT_TRUE(IsamDeleteAllKeys(b, 1));
    EXPECT_EQ(IsamUsedKeys(b, 1), 0);
    EXPECT_EQ(b->header(1).root, 0);
    EXPECT_FALSE(IsamNextKey(b, 1, ref, key));
    EXPECT_EQ(IsamErrorNr, ErrEndOfIndex);
    add(b, "X", 1);
    // Page numbers start at 1 again, so pages already in the file are used anew and its length
    // stays the same to the end.
    EXPECT_EQ(b->header(1).root, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_EQ(readAll(path("k.IX")).size(), size);
    b = open("k");
    ASSERT_TRUE(IsamFindKey(b, 1, ref, "X"));
    EXPECT_EQ(IsamUsedKeys(b, 1), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, ApproximatePositionOnEmptyAndSmallIndexes)
{
    FileBlock *b = oneKeyTable(10, false);
    uint16_t rel = 0;
    QByteArray key;
    int32_t ref = 0;
    // The scale is checked before the index: with a scale of 0 the error names the scale although
    // the index is empty as well.
    EXPECT_FALSE(IsamGetApprRelPos(b, 1, rel, 0, "A", 0));
    EXPECT_EQ(IsamErrorNr, ErrApprPosBadScale);
    EXPECT_FALSE(IsamGetApprRelPos(b, 1, rel, 100, "A", 0));
    EXPECT_EQ(IsamErrorNr, ErrApprPosEmptyIndex);
    EXPECT_FALSE(IsamGetApprKeyAndRef(b, 1, 0, 100, key, ref));
    EXPECT_EQ(IsamErrorNr, ErrApprKeyEmptyIndex);
    EXPECT_FALSE(IsamGetApprKeyAndRef(b, 1, 0, 0, key, ref));
    EXPECT_EQ(IsamErrorNr, ErrApprKeyBadScale);
    // The position may run from 0 up to and including the scale, so 101 of 100 is refused.
    EXPECT_FALSE(IsamGetApprKeyAndRef(b, 1, 101, 100, key, ref));
    EXPECT_EQ(IsamErrorNr, ErrApprKeyBadScale);

    for (int i = 1; i <= 10; ++i)
        add(b, keyOf(i), i);
    // Position 0 stands before the first entry and gives an empty key with record 0. The values
    // set here show that both are really overwritten.
    key = "junk";
    ref = 77;
    ASSERT_TRUE(IsamGetApprKeyAndRef(b, 1, 0, 100, key, ref));
    EXPECT_EQ(key, "");
    EXPECT_EQ(ref, 0);
    ASSERT_TRUE(IsamGetApprKeyAndRef(b, 1, 100, 100, key, ref));
    EXPECT_EQ(key, keyOf(10));
    EXPECT_EQ(ref, 10);
    ASSERT_TRUE(IsamGetApprRelPos(b, 1, rel, 100, keyOf(5), 0));
    EXPECT_EQ(rel, 45); // 5 × 101 div 11
    ASSERT_TRUE(IsamGetApprRelPos(b, 1, rel, 100, keyOf(10), 0));
    // 10 × 101 div 11 = 91: even the last of the 10 entries stays below the scale.
    EXPECT_EQ(rel, 91);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, ApproximatePositionFollowsTheKeyOrderOnADeepTree)
{
    FileBlock *b = oneKeyTable(10, false);
    for (int i = 0; i < 5000; ++i)
        add(b, keyOf((i * 7919) % 10000), i + 1);
    ASSERT_GE(shapeOf(*b, 1).leafLevel, 2);
    uint16_t last = 0;
    for (int i = 0; i < 10000; i += 37) {
        uint16_t rel = 0;
        ASSERT_TRUE(IsamGetApprRelPos(b, 1, rel, 1000, keyOf(i), 0));
        // Half of the probed numbers are not in the index, so this also covers positions between
        // entries. The result is an estimate, but it must not fall as the key grows.
        EXPECT_GE(rel, last);
        EXPECT_LE(rel, 1000);
        last = rel;
    }
    EXPECT_GT(last, 900);
    QByteArray prev;
    for (int r = 0; r <= 1000; r += 10) {
        QByteArray key;
        int32_t ref = 0;
        ASSERT_TRUE(IsamGetApprKeyAndRef(b, 1, uint16_t(r), 1000, key, ref));
        EXPECT_GE(key, prev);
        prev = key;
        int32_t found = 0;
        // At position 0 the key is empty and belongs to no entry. Any other answer must be a real
        // entry with its own record number, not a value worked out from the position.
        if (!key.isEmpty()) {
            ASSERT_TRUE(IsamFindKey(b, 1, found, key));
            EXPECT_EQ(found, ref);
        }
    }
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(KeysTest, SaveModeWritesAtOnceAndRollsFailedChangesBack)
{
    FileBlock *b = oneKeyTable(10, false, true);
    for (int i = 1; i <= 62; ++i)
        add(b, keyOf(i), i);
    // The journal is cut back after every change.
    EXPECT_EQ(readAll(path("k.DIA")).size(), 1);
    // The split's pages and header are written, then flushing the index file fails.
    isamFailAt(IsamIoKind::Flush, 3, WinDiskFull);
    EXPECT_FALSE(IsamAddKey(b, 1, 63, keyOf(63)));
    EXPECT_EQ(IsamErrorNr, ErrAddKeyRolledBack);
    isamClearFaults();
    EXPECT_EQ(readAll(path("k.DIA")).size(), 1);
    // Closing and opening again makes the following checks read what is on disk, so a rollback
    // that repaired just the memory would show up here.
    ASSERT_TRUE(IsamCloseFileBlock(b));

    b = open("k", false, true);
    EXPECT_EQ(IsamUsedKeys(b, 1), 62);
    const TreeShape t = shapeOf(*b, 1);
    EXPECT_EQ(t.fault, "");
    EXPECT_EQ(t.entries.size(), 62u);
    // The two pages added by the split are gone from the tree, and the single root leaf with its
    // 62 keys is back.
    EXPECT_EQ(t.pages, 1);
    add(b, keyOf(63), 63);
    EXPECT_EQ(shapeOf(*b, 1).entries.size(), 63u);

    // A delete and an emptying whose index flush fails are rolled back as well.
    isamFailAt(IsamIoKind::Flush, 3, WinDiskFull);
    // This delete leaves 30 items in the right leaf and so involves a merge, which means that
    // several pages and the header have to be put back.
    EXPECT_FALSE(IsamDeleteKey(b, 1, 40, keyOf(40)));
    EXPECT_EQ(IsamErrorNr, ErrDeleteKeyRolledBack);
    isamFailAt(IsamIoKind::Flush, 2, WinDiskFull);
    EXPECT_FALSE(IsamDeleteAllKeys(b, 1));
    EXPECT_EQ(IsamErrorNr, ErrClearIndexRolledBack);
    isamClearFaults();
    ASSERT_TRUE(IsamCloseFileBlock(b));
    b = open("k", false, true);
    EXPECT_EQ(IsamUsedKeys(b, 1), 63);
    int32_t ref = 0;
    EXPECT_TRUE(IsamFindKey(b, 1, ref, keyOf(40)));
    EXPECT_EQ(shapeOf(*b, 1).entries.size(), 63u);
    ASSERT_TRUE(IsamDeleteKey(b, 1, 5, keyOf(5)));
    // The restored tree of 31, a separator and 31 still merges correctly: 30 + 1 + 31 = 62 items
    // in one root page.
    EXPECT_EQ(rootCount(*b, 1), 62);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// ---- Random run against a model -------------------------------------------------------------

class KeysModelTest : public EngineTest
{
protected:
    // The trees grow to thousands of entries with at most 62 to a page, far more pages than 24
    // buffers hold. Pages are therefore written out and read again in the middle of operations.
    void SetUp() override { startEngine(0, 24); }
};

using DupModel = std::set<std::pair<std::string, int32_t>>;
using UniqueModel = std::map<std::string, int32_t>;

// This and the reverse conversion pass the length along, so keys with zero bytes come through
// whole.
QByteArray qb(const std::string &s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string st(const QByteArray &q)
{
    return std::string(q.constData(), size_t(q.size()));
}

// Compares complete walks in both directions with the model, whose containers are sorted like the
// index. Each loop ends at the first failed step, so the error number is checked to tell the end
// of the index from a read failure that would cut the walk short.
template <typename Model> void expectSameWalk(FileBlock *b, int k, const Model &model)
{
    std::vector<std::pair<std::string, int32_t>> forward, backward;
    QByteArray key;
    int32_t ref = 0;
    ASSERT_TRUE(IsamClearKey(b, k));
    while (IsamNextKey(b, k, ref, key))
        forward.emplace_back(st(key), ref);
    ASSERT_EQ(IsamErrorNr, ErrEndOfIndex);
    ASSERT_TRUE(IsamClearKey(b, k));
    while (IsamPrevKey(b, k, ref, key))
        backward.emplace_back(st(key), ref);
    ASSERT_EQ(IsamErrorNr, ErrBeginningOfIndex);
    const std::vector<std::pair<std::string, int32_t>> want(model.begin(), model.end());
    ASSERT_EQ(forward, want);
    std::reverse(backward.begin(), backward.end());
    ASSERT_EQ(backward, want);
}

template <typename Model> void expectShape(FileBlock *b, int k, const Model &model)
{
    const TreeShape t = shapeOf(*b, k);
    ASSERT_EQ(t.fault, "");
    ASSERT_EQ(t.entries.size(), model.size());
    if (!model.empty()) {
        if (t.pages > 1) {
            // 31 is half of the 62 items a page can hold, the least that a delete may leave in any
            // page but the root. The root may go down to a single item, so it is checked by the
            // page walk instead.
            ASSERT_GE(t.minNonRoot, 31);
        }
        ASSERT_LE(t.maxCount, 62);
        ASSERT_LE(t.leafLevel, 8);
    }
    ASSERT_EQ(IsamUsedKeys(b, k), int32_t(model.size()));
}

TEST_F(KeysModelTest, RandomOperationsAgreeWithTheModel)
{
    IsamKeyDescs keys = {};
    keys[0] = {6, 0}; // unique
    keys[1] = {4, 1}; // duplicates
    ASSERT_TRUE(IsamCreateFileBlock(table("m"), 30, 2, keys));
    FileBlock *b = open("m");

    // The fixed seed repeats the same sequence of operations in each run, so a failing operation
    // can be reached again.
    std::mt19937 rng(20261213);
    auto randomKey = [&](int maxLen) {
        // Sixteen byte values, with zero and both sides of 0x80 among them, so errors in signed
        // comparison or in the handling of zero bytes come up often. So few values also make keys
        // collide and share beginnings.
        static const char alphabet[] = {'\x00', '0', '1', '2', 'A',    'B',    'C',    'D',
                                        'E',    'F', 'G', 'H', '\x7f', '\x80', '\xfe', '\xff'};
        std::string s(size_t(1 + rng() % unsigned(maxLen)), '\0');
        for (char &c : s)
            c = alphabet[rng() % 16];
        return s;
    };
    UniqueModel unique;
    DupModel dup;
    int splits = 0, merges = 0, deepest = 0;
    // Indexed by key number, so element 0 stays unused.
    int32_t lastAllocated[3] = {}, lastFree[3] = {};
    const int total = 200000;
    for (int op = 0; op < total; ++op) {
        // Grow and shrink in waves so that the trees split and merge all the way.
        const bool growing = (op / 40000) % 2 == 0;
        const unsigned roll = rng() % 100;
        // Of 100 operations 60 add and 20 delete while growing, against 15 and 65 while shrinking.
        // The remaining 20 are searches in both phases. With 200000 operations in waves of 40000
        // the run starts and ends growing.
        const unsigned insertShare = growing ? 60 : 15;
        const unsigned deleteShare = growing ? 20 : 65;
        const int k = 1 + int(rng() % 2);
        if (roll < insertShare) {
            if (k == 1) {
                const std::string s = randomKey(6);
                const int32_t ref = int32_t(1 + rng() % 100000);
                const bool ok = IsamAddKey(b, 1, ref, qb(s));
                // The model still holds the state before the call here, and it changes just when
                // the add is expected to succeed.
                if (unique.count(s)) {
                    ASSERT_FALSE(ok);
                    ASSERT_EQ(IsamErrorNr, ErrDuplicateKey);
                } else {
                    ASSERT_TRUE(ok) << IsamErrorNr;
                    unique[s] = ref;
                }
            } else {
                // Strings of up to 3 bytes with 200 record numbers give many entries per string,
                // so runs of equal strings extend over page borders.
                const std::string s = randomKey(3);
                const int32_t ref = int32_t(1 + rng() % 200);
                const bool ok = IsamAddKey(b, 2, ref, qb(s));
                if (dup.count({s, ref})) {
                    ASSERT_FALSE(ok);
                    ASSERT_EQ(IsamErrorNr, ErrDuplicateKey);
                } else {
                    ASSERT_TRUE(ok) << IsamErrorNr;
                    dup.insert({s, ref});
                }
            }
        } else if (roll < insertShare + deleteShare) {
            if (k == 1) {
                // Picks an existing entry near a random key, since a random key by itself would
                // seldom be present. The other path, taken one time in ten or when nothing
                // follows, uses a random key that may be missing.
                auto it = unique.lower_bound(randomKey(6));
                if (it == unique.end() || rng() % 10 == 0) {
                    const std::string s = randomKey(6);
                    const bool ok = IsamDeleteKey(b, 1, 1, qb(s));
                    ASSERT_EQ(ok, unique.count(s) == 1);
                    if (ok)
                        unique.erase(s);
                    else
                        ASSERT_EQ(IsamErrorNr, ErrDeleteKeyNotFound);
                } else {
                    // The record number is wrong by one on purpose: a unique index must delete by
                    // the string alone.
                    ASSERT_TRUE(IsamDeleteKey(b, 1, it->second + 1, qb(it->first))) << IsamErrorNr;
                    unique.erase(it);
                }
            } else {
                auto it = dup.lower_bound({randomKey(3), int32_t(rng() % 200)});
                if (it == dup.end()) {
                    const std::pair<std::string, int32_t> e{randomKey(3), 1 + int32_t(rng() % 200)};
                    const bool ok = IsamDeleteKey(b, 2, e.second, qb(e.first));
                    ASSERT_EQ(ok, dup.count(e) == 1);
                    if (ok)
                        dup.erase(e);
                } else {
                    // With duplicates the exact pair is needed, as the string may have many
                    // entries.
                    ASSERT_TRUE(IsamDeleteKey(b, 2, it->second, qb(it->first))) << IsamErrorNr;
                    dup.erase(it);
                }
            }
        } else {
            // Searches, each followed by a step.
            QByteArray key = qb(randomKey(k == 1 ? 6 : 3));
            int32_t ref = 0;
            if (k == 1) {
                // The model is asked before the search, because the search replaces key with the
                // one it found.
                const auto want = unique.lower_bound(st(key));
                const bool ok = IsamSearchKey(b, 1, ref, key);
                ASSERT_EQ(ok, want != unique.end());
                if (ok) {
                    ASSERT_EQ(st(key), want->first);
                    ASSERT_EQ(ref, want->second);
                    const auto after = std::next(want);
                    // The step right after the search shows that the search also left a correct
                    // position, on the entry it returned.
                    const bool next = IsamNextKey(b, 1, ref, key);
                    ASSERT_EQ(next, after != unique.end());
                    if (next) {
                        ASSERT_EQ(st(key), after->first);
                    }
                }
                int32_t found = 0;
                const std::string probe = randomKey(6);
                ASSERT_EQ(IsamFindKey(b, 1, found, qb(probe)), unique.count(probe) == 1);
            } else {
                const std::string probe = st(key);
                // Record numbers start at 1, so the pair with 0 sorts before every entry of the
                // string, and the lower bound is its first one, as FindKey should return.
                const auto want = dup.lower_bound({probe, 0});
                const bool found = IsamFindKey(b, 2, ref, key);
                const bool exists = want != dup.end() && want->first == probe;
                ASSERT_EQ(found, exists);
                if (found) {
                    ASSERT_EQ(ref, want->second);
                    // The end of the set stands for "no entry before", so stepping back from the
                    // very first entry is expected to fail.
                    const auto before = want == dup.begin() ? dup.end() : std::prev(want);
                    const bool prev = IsamPrevKey(b, 2, ref, key);
                    ASSERT_EQ(prev, before != dup.end());
                    if (prev) {
                        ASSERT_EQ(st(key), before->first);
                        ASSERT_EQ(ref, before->second);
                    }
                }
            }
        }
        for (int kk = 1; kk <= 2; ++kk) {
            const HeaderState &h = b->header(kk);
            // Splits are told from the header alone: a new page either raises the allocated count
            // or comes off the free chain and lowers the free count. A growing free count means
            // that a page was given back.
            if (h.allocated > lastAllocated[kk] || h.freeCount < lastFree[kk])
                ++splits;
            if (h.freeCount > lastFree[kk])
                ++merges;
            lastAllocated[kk] = h.allocated;
            lastFree[kk] = h.freeCount;
        }
        // Walking the whole tree reads all its pages, so the depth is sampled once in 1000
        // operations.
        if (op % 1000 == 0)
            deepest = std::max(deepest, shapeOf(*b, 2).leafLevel);
        if (op % 20000 == 19999) {
            expectShape(b, 1, unique);
            expectShape(b, 2, dup);
        }
        if (op == total / 2) {
            // Through the disk and back.
            ASSERT_TRUE(IsamCloseFileBlock(b));
            b = open("m");
            ASSERT_NE(b, nullptr);
            expectSameWalk(b, 1, unique);
            expectSameWalk(b, 2, dup);
        }
    }
    expectShape(b, 1, unique);
    expectShape(b, 2, dup);
    expectSameWalk(b, 1, unique);
    expectSameWalk(b, 2, dup);
    // Shows that the run really did what it is meant to test: many splits and merges, and a tree
    // of at least three levels, where inner pages split and merge too.
    EXPECT_GT(splits, 1000);
    EXPECT_GT(merges, 1000);
    EXPECT_GE(deepest, 3);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamkeys_test
