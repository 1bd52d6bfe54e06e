// Index file: section growth, page images, the page pool and the save journal.
#include "isam/IsamKeys.h"
#include "isam/IsamStatus.h"
#include "isamtest.h"

#include <cstring>
#include <map>
#include <random>
#include <tuple>

namespace isamindex_test {

using namespace qdisam;
using namespace isamtest;

namespace {

// Common base for the page, pool and journal tests. fillPage gives a page recognisable content, so
// a later check of the count, record numbers or key bytes tells which image of the page survived.
// Expected file offsets follow from the page layout: 6 bytes of count and left child, then 9 bytes
// plus the key length for each item.
class IndexTest : public EngineTest
{
protected:
    // Fills a page buffer with n items whose key bytes are `fill`.
    static void fillPage(PageBuffer &p, int n, int keyLen, char fill, int32_t left = 0)
    {
        // Items are numbered from 1, as in the pages themselves, and get record numbers 101, 102
        // and so on. Every child is 0, so with the default left child the result is a leaf. A page
        // has room for 62 items, so n must stay within that.
        p.count = int16_t(n);
        p.leftChild = left;
        for (int i = 1; i <= n; ++i) {
            PageItem &it = p.item(i);
            it.refNr = 100 + i;
            it.child = 0;
            it.key[0] = uint8_t(keyLen);
            std::memset(it.key + 1, fill, size_t(keyLen));
        }
    }
};

TEST_F(IndexTest, SectionsGrowWithTheFirstPageOfAnyKey)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    ASSERT_NE(b, nullptr);
    // A section holds one page of each key. With key lengths 10 and 20 these take 6 + 62 * 19 =
    // 1184 and 6 + 62 * 29 = 1804 bytes, together 2988. Section 0 holds the headers, so page 1 of
    // key 2 starts at 2988 + 1184 = 4172.
    EXPECT_EQ(isamPageOffset(*b, 2, 1), 4172);

    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamNewPage(*b, 2, p));
    EXPECT_EQ(p->pageNr, 1);
    EXPECT_EQ(b->sectionsPresent, 1);
    // The header section plus section 1. Growth comes in whole sections, so asking for a page of
    // key 2 also makes room for page 1 of key 1.
    EXPECT_EQ(readAll(path("log.IX")).size(), 2 * 2988);
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    EXPECT_EQ(p->pageNr, 1);
    // Page 1 of key 1 lies in the section that key 2 brought in, so the file keeps its length.
    // Page 2 needs the next section and makes it three.
    EXPECT_EQ(readAll(path("log.IX")).size(), 2 * 2988);
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    EXPECT_EQ(p->pageNr, 2);
    EXPECT_EQ(readAll(path("log.IX")).size(), 3 * 2988);

    // A failing growth takes the page back.
    isamFailAt(IsamIoKind::Write, 1, WinDiskFull);
    EXPECT_FALSE(IsamNewPage(*b, 1, p));
    // Page 3 had to be counted before its section could be written. After the failed write both
    // the count and the number of sections must be back at 2, or the header would name a page that
    // the file does not hold.
    EXPECT_EQ(b->header(1).allocated, 2);
    EXPECT_EQ(b->sectionsPresent, 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    b = open("log");
    EXPECT_EQ(b->sectionsPresent, 2);
    EXPECT_EQ(b->header(1).allocated, 2);
    EXPECT_EQ(b->header(2).allocated, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(IndexTest, PageIsWrittenInItsUsedPartOnly)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    // 62 items fill the page exactly: 6 + 62 * 19 = 1184 bytes. The shorter image written next
    // must leave the tail of this one in place.
    fillPage(*p, 62, 10, 'F', 7);
    ASSERT_TRUE(IsamWritePage(*p));
    fillPage(*p, 3, 10, 'a', 9);
    ASSERT_TRUE(IsamWritePage(*p));
    // 6 + 3 * 19 = 63 bytes are in use, so the second write ends there.
    EXPECT_EQ(isamPageBytes(10, 3), 63);

    const QByteArray page = readAll(path("log.IX")).mid(2988, 1184);
    QByteArray expected = le16(3) + le32(9);
    for (int i = 1; i <= 3; ++i)
        expected += le32(100 + i) + le32(0) + QByteArray(1, '\x0a') + QByteArray(10, 'a');
    EXPECT_EQ(page.left(63).toHex(), expected.toHex());
    // Beyond the used part the older bytes stay: item 4 of the full page.
    EXPECT_EQ(int32At(page, 63), 104);
    // Within an item the key bytes follow 4 bytes of record number, 4 of child and 1 of length,
    // hence the 9.
    EXPECT_EQ(page.mid(63 + 9, 10), QByteArray(10, 'F'));

    // Read back through the pool.
    IsamForgetPages(*b);
    PageBuffer *q = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, 1, q));
    EXPECT_EQ(q->count, 3);
    EXPECT_EQ(q->leftChild, 9);
    EXPECT_EQ(q->item(3).refNr, 103);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(q->item(3).key), 11),
              QByteArray(1, '\x0a') + QByteArray(10, 'a'));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(IndexTest, DamagedItemCountIsRefused)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    ASSERT_TRUE(IsamFlushHeaders(*b));
    // The count is the first field of a page, and 63 is one more than a page can hold. Accepting
    // it would let item loops run past the buffer.
    patch(path("log.IX"), 2988, le16(63));
    EXPECT_FALSE(IsamFetchPage(*b, 1, 1, p));
    EXPECT_EQ(IsamErrorNr, ErrFileAccess);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(IndexTest, KeyLongerThanTheKeyLengthIsADamagedPage)
{
    // Item 2 of the root leaf of key 1 (length 10) claims a longer key.
    for (const uint8_t length : {uint8_t(11), uint8_t(255)}) {
        // 11 is the smallest length that breaks the limit of 10, and 255 the largest a length byte
        // can hold. The table is built anew for each, since the patch stays in the file.
        ASSERT_TRUE(createSample("log"));
        FileBlock *b = open("log");
        for (int32_t r = 1; r <= 3; ++r)
            ASSERT_TRUE(IsamAddKey(b, 1, r, QByteArray(8, char('A' + r))));
        ASSERT_TRUE(IsamCloseFileBlock(b));
        // Page 1 of key 1 starts at 2988. Skipping its 6 leading bytes, item 1 with 19 bytes and
        // the record number and child of item 2 with 8 reaches the length byte of item 2.
        patch(path("log.IX"), 2988 + 6 + 19 + 8, QByteArray(1, char(length)));

        b = open("log");
        int32_t ref = 0;
        QByteArray key;
        // The damage must show on every way to the page: a step, a search and a plain fetch. The
        // step fails although item 1, the entry it would return, is intact, because the page is
        // checked as a whole.
        EXPECT_FALSE(IsamNextKey(b, 1, ref, key)) << int(length);
        EXPECT_EQ(IsamErrorNr, ErrFileAccess);
        EXPECT_FALSE(IsamFindKey(b, 1, ref, QByteArray(8, 'C')));
        EXPECT_EQ(IsamErrorNr, ErrFileAccess);
        PageBuffer *p = nullptr;
        EXPECT_FALSE(IsamFetchPage(*b, 1, 1, p));
        EXPECT_EQ(IsamErrorNr, ErrFileAccess);
        ASSERT_TRUE(IsamCloseFileBlock(b));
    }
}

class SmallPoolTest : public IndexTest
{
protected:
    // Eight buffers are one fewer than the nine pages of the test table, so a single extra fetch
    // forces a replacement.
    void SetUp() override { startEngine(0, 8); }

    // A table with one key and nine written pages.
    FileBlock *tableWithNinePages()
    {
        IsamKeyDescs keys = {};
        keys[0] = {10, 0};
        EXPECT_TRUE(IsamCreateFileBlock(table("p"), 30, 1, keys));
        FileBlock *b = open("p");
        for (int i = 1; i <= 9; ++i) {
            PageBuffer *p = nullptr;
            EXPECT_TRUE(IsamNewPage(*b, 1, p));
            // The item count equals the page number, so the count alone shows which page a buffer
            // holds. The fill letter differs from page to page as well.
            fillPage(*p, i, 10, char('a' + i));
            IsamDirtyPage(*p);
        }
        EXPECT_TRUE(IsamFlushHeaders(*b));
        return b;
    }
};

TEST_F(SmallPoolTest, OneFetchMoreThanThePoolHoldsRereadsTheOldest)
{
    FileBlock *b = tableWithNinePages();
    PageBuffer *p = nullptr;
    // Building the table may have caused reads already, so the tests compare differences of the
    // counter and not its value.
    const int64_t start = isamPageReads();
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
    // Even if the pool still held pages 2 to 9, each of these fetches would miss: fetching 1
    // replaces 2, fetching 2 replaces 3, and so on up to 8.
    EXPECT_EQ(isamPageReads() - start, 8);
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
    EXPECT_EQ(isamPageReads() - start, 8); // all in the pool
    ASSERT_TRUE(IsamFetchPage(*b, 1, 9, p));
    EXPECT_EQ(p->count, 9);
    EXPECT_EQ(isamPageReads() - start, 9);
    ASSERT_TRUE(IsamFetchPage(*b, 1, 1, p)); // page 1 was the oldest
    EXPECT_EQ(isamPageReads() - start, 10);
    EXPECT_EQ(p->count, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(SmallPoolTest, FetchingAgainKeepsAPageInThePool)
{
    FileBlock *b = tableWithNinePages();
    PageBuffer *p = nullptr;
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
    // The pool now holds 1 to 8 with page 1 the oldest. Fetching it again must make it the newest,
    // which leaves page 2 as the one to give way to page 9. A pool that went by loading order
    // would drop page 1 instead.
    const int64_t start = isamPageReads();
    ASSERT_TRUE(IsamFetchPage(*b, 1, 1, p));
    ASSERT_TRUE(IsamFetchPage(*b, 1, 9, p)); // replaces page 2
    ASSERT_TRUE(IsamFetchPage(*b, 1, 1, p));
    EXPECT_EQ(isamPageReads() - start, 1);
    ASSERT_TRUE(IsamFetchPage(*b, 1, 2, p));
    EXPECT_EQ(isamPageReads() - start, 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(SmallPoolTest, DirtyPageIsWrittenBeforeItsBufferIsReused)
{
    FileBlock *b = tableWithNinePages();
    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, 1, p));
    fillPage(*p, 5, 10, 'z');
    IsamDirtyPage(*p);
    // Eight other pages take all eight buffers, so the one with the changed page 1 must be given
    // up. Nothing here flushes it explicitly: the new count can reach the file only through the
    // replacement.
    for (int i = 2; i <= 9; ++i)
        ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
    // With a single key a section is just one page of 1184 bytes, so page 1 starts at 1184.
    const QByteArray page1 = readAll(path("p.IX")).mid(1 * 1184, 1184);
    EXPECT_EQ(page1.left(2), le16(5));
    EXPECT_EQ(page1.mid(6 + 9, 10), QByteArray(10, 'z'));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(SmallPoolTest, DroppedPageGoesToTheChainAndItsBufferIsReusedFirst)
{
    FileBlock *b = tableWithNinePages();
    PageBuffer *p = nullptr;
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
    PageBuffer *five = nullptr;
    ASSERT_TRUE(IsamFetchPage(*b, 1, 5, five));
    ASSERT_TRUE(IsamDropPage(*five));
    EXPECT_EQ(five->owner, nullptr);
    // The front of the pool order is the buffer taken next. A dropped page has nothing worth
    // keeping, so it goes there although it was used last.
    EXPECT_EQ(isamPoolOrder().front(), five);
    EXPECT_EQ(b->header(1).firstFree, 5);
    EXPECT_EQ(b->header(1).freeCount, 1);

    const int64_t start = isamPageReads();
    // Page 9 moves into the freed buffer and pushes out no other page. The seven remaining pages
    // are then all hits, which leaves one read in total.
    ASSERT_TRUE(IsamFetchPage(*b, 1, 9, p));
    EXPECT_EQ(p, five);
    for (int i = 1; i <= 8; ++i) {
        if (i != 5) {
            ASSERT_TRUE(IsamFetchPage(*b, 1, i, p));
        }
    }
    EXPECT_EQ(isamPageReads() - start, 1);

    // The next new page comes from the chain, its link from the page's first bytes.
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    EXPECT_EQ(p->pageNr, 5);
    // Page 5 was the sole link of the chain, so taking it leaves -1, the end mark.
    EXPECT_EQ(b->header(1).firstFree, -1);
    EXPECT_TRUE(b->header(1).fromChain);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

// The look-up finds the buffer that a search of the ring from the most recently used one
// finds, through reuse, drops, detaches and a table closed and opened again (its block may
// come back at the same address); a page not held is read afresh.
TEST_F(SmallPoolTest, LookUpAgreesWithTheRing)
{
    ASSERT_TRUE(createSample("a"));
    ASSERT_TRUE(createSample("b"));
    const QString names[2] = {"a", "b"};
    FileBlock *blocks[2] = {open("a"), open("b")};
    ASSERT_TRUE(blocks[0] && blocks[1]);
    const int keyLens[3] = {0, 10, 20};

    // A plain reference search to compare the pool's look-up with. The back of the pool order is
    // the most recently used buffer, so the walk runs in reverse and returns the newest match, or
    // null if the page is not held.
    auto ringFind = [](const FileBlock *b, int k, int32_t page) -> PageBuffer * {
        const std::vector<PageBuffer *> order = isamPoolOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if ((*it)->owner == b && (*it)->keyNr == k && (*it)->pageNr == page)
                return *it;
        }
        return nullptr;
    };
    // Live pages by (table, key, page), each marked by its own left-most child.
    std::map<std::tuple<int, int, int32_t>, int32_t> marks;
    int32_t nextMark = 1;
    std::mt19937 rng(20261213);
    auto livePages = [&](int t, int k) {
        std::vector<int32_t> pages;
        for (const auto &[id, mark] : marks) {
            if (std::get<0>(id) == t && std::get<1>(id) == k)
                pages.push_back(std::get<2>(id));
        }
        return pages;
    };
    // Gives the page a mark that no earlier image had and records it as the expected one. The page
    // must be marked dirty, or the new mark would be lost when its buffer is reused and the next
    // fetch would read an older one.
    auto remark = [&](int t, int k, PageBuffer &p) {
        fillPage(p, 1 + int(rng() % 5), keyLens[k], char('a' + t), nextMark);
        IsamDirtyPage(p);
        marks[{t, k, p.pageNr}] = nextMark++;
    };

    int hits = 0, misses = 0;
    for (int op = 0; op < 5000; ++op) {
        const int t = int(rng() % 2);
        const int k = 1 + int(rng() % 2);
        FileBlock *b = blocks[t];
        const std::vector<int32_t> live = livePages(t, k);
        const int32_t some = live.empty() ? 0 : live[rng() % live.size()];
        const unsigned roll = rng() % 100;
        PageBuffer *p = nullptr;
        // With fewer than three live pages a new one is made whatever the roll, so the branches
        // below can rely on some being a real page. Up to 12 pages for each of four trees far
        // exceed the eight buffers, which gives plenty of misses.
        if (live.size() < 3 || (roll < 15 && live.size() < 12)) {
            ASSERT_TRUE(IsamNewPage(*b, k, p)) << IsamErrorNr;
            remark(t, k, *p);
            ASSERT_EQ(ringFind(b, k, p->pageNr), p);
        } else if (roll < 75) {
            // The reference search has to run before the fetch, because the fetch itself reorders
            // the ring and may load the page.
            PageBuffer *held = ringFind(b, k, some);
            const int64_t reads = isamPageReads();
            ASSERT_TRUE(IsamFetchPage(*b, k, some, p)) << IsamErrorNr;
            if (held) {
                ASSERT_EQ(p, held);
                ++hits;
            } else {
                ++misses;
            }
            ASSERT_EQ(isamPageReads(), reads + (held ? 0 : 1));
            ASSERT_EQ(isamPoolOrder().back(), p);
            // The mark proves that the content is the latest one, also after the page was written
            // out, dropped from memory and read again.
            ASSERT_EQ(p->leftChild, marks.at({t, k, some})) << op;
            if (rng() % 3 == 0)
                remark(t, k, *p);
        } else if (roll < 83) {
            ASSERT_TRUE(IsamFetchPage(*b, k, some, p));
            ASSERT_TRUE(IsamDropPage(*p));
            marks.erase({t, k, some});
            ASSERT_EQ(ringFind(b, k, some), nullptr);
        } else if (roll < 89) {
            // Changed pages are written first, so that reading them again after they have left the
            // pool gives the recorded marks.
            ASSERT_TRUE(IsamFlushPages(*b, false));
            IsamForgetKeyPages(*b, k);
        } else if (roll < 94) {
            ASSERT_TRUE(IsamFlushPages(*b, true));
        } else if (roll < 97) {
            ASSERT_TRUE(IsamFlushPages(*b, false));
            IsamForgetPages(*b);
        } else {
            ASSERT_TRUE(IsamCloseFileBlock(blocks[t]));
            blocks[t] = open(names[t]);
            ASSERT_NE(blocks[t], nullptr);
        }
    }
    // Guards the test itself: without enough of both outcomes the comparison would say little
    // about one of the two paths.
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
    ASSERT_TRUE(IsamCloseFileBlock(blocks[0]));
    ASSERT_TRUE(IsamCloseFileBlock(blocks[1]));
}

// ---- Save journal --------------------------------------------------------------------------

class JournalTest : public IndexTest
{
protected:
    // A save-mode table "log" with one page of key 1 and one record, closed cleanly.
    void writeLogWithOnePageAndRecord()
    {
        ASSERT_TRUE(createSample("log"));
        FileBlock *b = open("log", false, true);
        PageBuffer *p = nullptr;
        ASSERT_TRUE(IsamNewPage(*b, 1, p));
        fillPage(*p, 2, 10, 'v', 0);
        ASSERT_TRUE(IsamWritePage(*p));
        ASSERT_TRUE(IsamFlushHeaders(*b));
        int32_t ref = 0;
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
        ASSERT_TRUE(IsamCloseFileBlock(b));
    }
};

TEST_F(JournalTest, SaveModeJournalsAndCutsBack)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log", false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->saveMode);
    // An idle journal is a single zero byte. Records are appended behind it, and a finished
    // operation cuts the file back to this length.
    EXPECT_EQ(readAll(path("log.DIA")), QByteArray(1, '\0'));
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    // Save mode writes the header at once and never marks the file in use.
    const QByteArray dat = readAll(path("log.DAT"));
    EXPECT_EQ(dat.at(20), 0);
    // The data file header starts with the first free slot at offset 0, the free count at 4 and
    // the allocated count at 8.
    EXPECT_EQ(int32At(dat, 8), 1);
    ASSERT_TRUE(IsamDeleteRec(b, 1));
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 0), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_TRUE(QFile::exists(path("log.DIA")));
}

TEST_F(JournalTest, PageImageGoesOnceIntoTheJournalAndReachesTheDiskFirst)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log", false, true);
    PageBuffer *p = nullptr;
    ASSERT_TRUE(IsamNewPage(*b, 1, p));
    fillPage(*p, 2, 10, 'j', 4);
    ASSERT_TRUE(isamJournalPage(*b, *p));
    // The page changes after its image was taken. The journal must go on holding the older image
    // with 2 items of 'j', since that is what a rollback needs.
    fillPage(*p, 3, 10, 'k', 4);
    ASSERT_TRUE(isamJournalPage(*b, *p)); // once per operation
    EXPECT_TRUE(p->journaled);

    // A page record is the start of the page with the key number and two spare bytes put in after
    // the count, then the items, the page number and the left child. Here that makes 1 + 6 + 2 *
    // 19 + 8 = 53 bytes.
    QByteArray expected = QByteArray(1, '\0') + le16(2) + le16(1) + QByteArray(2, '\0');
    for (int i = 1; i <= 2; ++i)
        expected += le32(100 + i) + le32(0) + QByteArray(1, '\x0a') + QByteArray(10, 'j');
    expected += le32(1) + le32(4);
    EXPECT_EQ(readAll(path("log.DIA")).toHex(), expected.toHex());

    // Writing the page flushes the journal first; a failed flush keeps the page dirty.
    IsamDirtyPage(*p);
    isamFailAt(IsamIoKind::Flush, 1, WinDiskFull);
    EXPECT_FALSE(IsamWritePage(*p));
    EXPECT_TRUE(p->dirty);
    EXPECT_TRUE(p->journaled);
    // The count on disk is still 0, which shows that the page was not written ahead of its
    // before-image. In the other order a crash between the two could leave a changed page with no
    // way back.
    EXPECT_EQ(readAll(path("log.IX")).mid(2988, 2), le16(0));
    ASSERT_TRUE(IsamWritePage(*p));
    EXPECT_FALSE(p->dirty);
    EXPECT_FALSE(p->journaled);
    EXPECT_EQ(readAll(path("log.IX")).mid(2988, 2), le16(3));

    ASSERT_TRUE(isamJournalTruncate(*b));
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    // Writing the page cleared the flag on the buffer; the block's own list must be empty once the
    // journal is cut back, so that the next operation journals its pages anew.
    EXPECT_TRUE(b->journaled.empty());
    ASSERT_TRUE(IsamFlushHeaders(*b));
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(JournalTest, FailedAddIsRolledBack)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log", false, true);
    int32_t ref = 0;
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'b').constData()));
    ASSERT_TRUE(IsamDeleteRec(b, 1));

    // Journal write is 1, the record write 2.
    isamFailAt(IsamIoKind::Write, 2, WinDiskFull);
    EXPECT_FALSE(IsamAddRec(b, ref, record(30, 'c').constData()));
    EXPECT_EQ(IsamErrorNr, ErrAddRecRolledBack);
    EXPECT_EQ(IsamErrorClass(), 3);
    EXPECT_EQ(IsamDosError, 112);
    // Slot 1 was the only free slot, and the add had begun to take it. The header is back to one
    // free slot out of two allocated.
    EXPECT_EQ(b->header(0).firstFree, 1);
    EXPECT_EQ(b->header(0).freeCount, 1);
    EXPECT_EQ(b->header(0).allocated, 2);
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    int32_t link = 0;
    ASSERT_TRUE(IsamGetStartingLongInt(b, 1, link));
    // The link in slot 1 still reads -1, so the chain is whole and the repeated add gets slot 1
    // again.
    EXPECT_EQ(link, -1);

    ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'c').constData()));
    EXPECT_EQ(ref, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(JournalTest, JournalWithoutEndCodeIsReplayedAtTheNextOpen)
{
    writeLogWithOnePageAndRecord();
    // A failed ASSERT in the helper leaves just the helper, so the test has to stop by itself.
    if (HasFatalFailure())
        return;

    // A change was under way: its page and header before-images are in the journal,
    // the page and the header on disk already changed, and no end code follows.
    QByteArray journal(1, '\0');
    journal += le16(1) + le16(1) + QByteArray(2, '\0');
    journal += le32(201) + le32(0) + QByteArray(1, '\x0a') + QByteArray(10, 'o');
    journal += le32(1) + le32(0);
    // The first number of a record tells its kind: an item count begins a page record, 1000 a
    // header record, and 2000 is the end code. The number after 1000 is the key, with 0 for the
    // data file.
    journal += le16(1000) + le16(0);
    journal += le32(-1) + le32(0) + le32(1) + le32(30) + le32(2) + QByteArray(8, '\0');
    journal += le32(-2);
    writeAll(path("log.DIA"), journal);
    // The disk now claims 3 items and 5 allocated records. The journal says 1 for both, and the
    // checks below look for those values.
    patch(path("log.IX"), 2988, le16(3));
    patch(path("log.DAT"), 8, le32(5));

    FileBlock *b = open("log", false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(readAll(path("log.DIA")), QByteArray(1, '\0'));
    const QByteArray page = readAll(path("log.IX")).mid(2988, 25);
    EXPECT_EQ(page.toHex(), (le16(1) + le32(0) + le32(201) + le32(0) + QByteArray(1, '\x0a') +
                             QByteArray(10, 'o'))
                                .toHex());
    EXPECT_EQ(int32At(readAll(path("log.DAT")), 8), 1);
    EXPECT_EQ(b->header(0).allocated, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // Outside save mode the journal is replayed as well before the dialog file goes.
    writeAll(path("log.DIA"), journal);
    patch(path("log.DAT"), 8, le32(5));
    b = open("log");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header(0).allocated, 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
    EXPECT_FALSE(QFile::exists(path("log.DIA")));
}

TEST_F(JournalTest, HeaderRecordRestoresAChainLink)
{
    ASSERT_TRUE(createSample("log"));
    FileBlock *b = open("log");
    int32_t ref = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(IsamAddRec(b, ref, record(30, 'a').constData()));
    ASSERT_TRUE(IsamDeleteRec(b, 3));
    ASSERT_TRUE(IsamDeleteRec(b, 2)); // chain 2 -> 3 -> -1
    ASSERT_TRUE(IsamCloseFileBlock(b));

    // An add took slot 2 from the chain and overwrote its link; the journal holds the
    // header before it and the chain head after it (3).
    QByteArray journal(1, '\0');
    journal += le16(1000) + le16(0);
    journal += le32(2) + le32(2) + le32(3) + le32(30) + le32(2) + QByteArray(8, '\0');
    journal += le32(3);
    journal += le16(2000);
    writeAll(path("log.DIA"), journal);
    patch(path("log.DAT"), 0, le32(3) + le32(1));
    // Slots are 30 bytes long and the header takes the place of slot 0, so slot 2 starts at 60.
    // Its first four bytes were the link to slot 3.
    patch(path("log.DAT"), 60, record(30, 'n'));

    b = open("log", false, true);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->header(0).firstFree, 2);
    EXPECT_EQ(b->header(0).freeCount, 2);
    int32_t link = 0;
    ASSERT_TRUE(IsamGetStartingLongInt(b, 2, link));
    // The replay has to rebuild this link: the slot named by the restored header, 2, gets the
    // chain head noted in the journal, 3. With the header alone, slot 2 would be free but lead to
    // record bytes.
    EXPECT_EQ(link, 3);
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    const QByteArray dat = readAll(path("log.DAT"));
    EXPECT_EQ(int32At(dat, 0), 2);
    EXPECT_EQ(int32At(dat, 4), 2);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

TEST_F(JournalTest, JournalsThatDoNotFitTheFilesAreRefusedUntouched)
{
    // Page record of key 1 (length 10): count, key, two spare bytes, items, page, left child.
    auto pageRecord = [](int32_t page, uint8_t keyLength) {
        return le16(1) + le16(1) + QByteArray(2, '\0') + le32(201) + le32(0) +
               QByteArray(1, char(keyLength)) + QByteArray(10, 'o') + le32(page) + le32(0);
    };
    // Header record: first free, free count, allocated, size, keys or root, rest, chain.
    auto headerRecord = [](int16_t key, int32_t firstFree, int32_t freeCount, int32_t allocated,
                           int32_t size, int32_t chain) {
        // The field after the size is the number of keys for the data file, 2 here, and the root
        // page for an index, where 0 means empty.
        return le16(1000) + le16(key) + le32(firstFree) + le32(freeCount) + le32(allocated) +
               le32(size) + le32(key == 0 ? 2 : 0) + QByteArray(8, '\0') + le32(chain);
    };
    // Each journal is complete up to its end code and differs from the table in its one record.
    // The table has one record and one page of key 1, so a slot 2 or a page 5000 cannot exist. At
    // 0x7FFFFFFF records of 30 bytes a 32-bit product would overflow.
    const struct
    {
        const char *what;
        QByteArray records;
    } cases[] = {
        {"key longer than its key length", pageRecord(1, 11)},
        {"page far beyond the index file", pageRecord(5000, 10)},
        {"page 0", pageRecord(0, 10)},
        {"freed slot beyond the allocated ones", headerRecord(0, 2, 1, 1, 30, -1)},
        {"freed page far beyond the index file", headerRecord(1, 5000, 1, 1, 1184, -1)},
        {"allocated beyond the data file", headerRecord(0, -1, 0, 5000, 30, -2)},
        {"allocated count at the top", headerRecord(0, -1, 0, 0x7FFFFFFF, 30, -2)},
        {"another record length", headerRecord(0, -1, 0, 1, 1000000, -2)},
        {"pages beyond the index file", headerRecord(1, -1, 0, 5000, 1184, -2)},
    };
    for (const auto &c : cases) {
        writeLogWithOnePageAndRecord();
        if (HasFatalFailure())
            return;
        const QByteArray journal = QByteArray(1, '\0') + c.records + le16(2000);
        writeAll(path("log.DIA"), journal);
        const QByteArray dat = readAll(path("log.DAT")), ix = readAll(path("log.IX"));

        FileBlock *b = nullptr;
        EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, true, false, false))
            << c.what;
        EXPECT_EQ(IsamErrorNr, ErrJournalReplay) << c.what;
        EXPECT_TRUE(isamOpenBlocks().empty());
        // Refusal has to come before the first write: both files and the journal must stay byte
        // for byte the same, so that nothing is lost by the attempt.
        EXPECT_EQ(readAll(path("log.DAT")), dat) << c.what;
        EXPECT_EQ(readAll(path("log.IX")), ix) << c.what;
        EXPECT_EQ(readAll(path("log.DIA")), journal) << c.what;
    }
}

TEST_F(JournalTest, BadJournalsAreRefused)
{
    ASSERT_TRUE(createSample("log"));
    QByteArray journal(1, '\0');
    // 77 is neither a possible item count, which ends at 62, nor one of the codes 1000 and 2000.
    journal += le16(77);
    writeAll(path("log.DIA"), journal);
    FileBlock *b = nullptr;
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), false, false, true, false, false));
    EXPECT_EQ(IsamErrorNr, ErrJournalReplay);
    EXPECT_TRUE(isamOpenBlocks().empty());
    EXPECT_EQ(readAll(path("log.DIA")), journal);

    // A read-only open cannot replay a journal.
    journal = QByteArray(1, '\0') + le16(1000);
    writeAll(path("log.DIA"), journal);
    EXPECT_FALSE(IsamOpenFileBlock(b, table("log"), true, false, false, false, false));
    EXPECT_EQ(IsamErrorNr, ErrReadOnlyJournal);

    // A record cut off by the end of the file ends the replay.
    b = open("log", false, true);
    ASSERT_NE(b, nullptr);
    // The 1000 announces a header record, but no fields follow. It counts as a record whose
    // writing was interrupted, so nothing is restored, the open succeeds and the journal is cut
    // back to its first byte.
    EXPECT_EQ(readAll(path("log.DIA")).size(), 1);
    ASSERT_TRUE(IsamCloseFileBlock(b));
}

} // namespace

} // namespace isamindex_test
