#pragma once
// Records of the ISAM engine: the stored header images, the in-memory header state, the
// page buffer and the file block of one open table.
#include "isam/IsamFile.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace qdisam {

// Little-endian fields inside stored images, read and written with memcpy.
inline uint16_t isamGet16(const uint8_t *p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline int32_t isamGet32(const uint8_t *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void isamPut16(uint8_t *p, uint16_t v)
{
    std::memcpy(p, &v, 2);
}
inline void isamPut32(uint8_t *p, int32_t v)
{
    std::memcpy(p, &v, 4);
}

static_assert(std::endian::native == std::endian::little,
              "the engine's files are little-endian byte images");

constexpr int IsamMaxKeys = 110;
constexpr int IsamMaxKeyLen = 50;
constexpr int IsamPageItems = 62;
constexpr int IsamPathDepth = 8;
constexpr int32_t IsamBlockMark = 0x11195851;

// Page size of a key of the given length.
constexpr int32_t isamPageSize(int keyLen)
{
    return IsamPageItems * (keyLen + 9) + 6;
}

#pragma pack(push, 1)

// Slot 0 of the data file.
struct DataHeaderImage
{
    int32_t firstFree;
    int32_t freeCount;
    int32_t allocated;
    int32_t datSLen;
    int32_t nrOfKeys;
    uint8_t inUse;
};
static_assert(sizeof(DataHeaderImage) == 21);
static_assert(offsetof(DataHeaderImage, inUse) == 20);

// The header of key k at its section offset in section 0 of the index file.
struct IndexHeaderImage
{
    int32_t firstFree;
    int32_t freeCount;
    int32_t allocated;
    int32_t pageSize;
    int32_t root;
    uint8_t allowDupKey;
    uint8_t reserved;
    int32_t keysStored;
    int16_t pageItems;
};
static_assert(sizeof(IndexHeaderImage) == 28);
static_assert(offsetof(IndexHeaderImage, keysStored) == 22);
static_assert(offsetof(IndexHeaderImage, pageItems) == 26);

// Journal record of a header's before-image (code 1000).
struct JournalHeaderImage
{
    int16_t code;
    int16_t keyNr;
    IndexHeaderImage header; // key 0: first free, free count, allocated, DatSLen, keys
    int32_t chain;
};
static_assert(sizeof(JournalHeaderImage) == 36);

// Start of a journal page record; the packed items, the page number and the left-most
// child follow.
struct JournalPageStart
{
    int16_t count;
    int16_t keyNr;
    uint8_t unused[2];
};
static_assert(sizeof(JournalPageStart) == 6);

#pragma pack(pop)

constexpr int16_t JournalHeaderCode = 1000;
constexpr int16_t JournalEndCode = 2000;
constexpr int32_t JournalNoChain = -2;

struct IsamPathEntry
{
    int32_t page = 0;
    uint8_t item = 0;
};

// In-memory state of one header: 0 = the data file, k = key k.
struct HeaderState
{
    int32_t keysStored = 0;
    int32_t firstFree = -1;
    int32_t freeCount = 0;
    int32_t allocated = 0;
    int32_t size = 0;
    int32_t root = 0;
    int16_t pageItems = IsamPageItems;
    uint8_t duplicates = 0;
    bool dirty = false;
    bool written = false;
    bool fromChain = false;
    bool reFind = false;
    bool pathValid = false;
    uint8_t keyLen = 0;
    int32_t sectionOffset = 0;
    IsamPathEntry path[IsamPathDepth];
    uint8_t pathDepth = 0;
};

// One item of a page as the pool holds it (key: length byte and up to 50 bytes).
struct PageItem
{
    int32_t refNr = 0;
    int32_t child = 0;
    uint8_t key[IsamMaxKeyLen + 1] = {};
};

struct FileBlock;

// One buffer of the process-wide page pool.
struct PageBuffer
{
    int16_t count = 0;
    int32_t leftChild = 0;
    PageItem items[IsamPageItems]; // item i (1-based) is items[i - 1]
    FileBlock *owner = nullptr;
    uint8_t keyNr = 0;
    int32_t pageNr = 0;
    bool dirty = false;
    bool journaled = false;
    PageBuffer *prev = nullptr;
    PageBuffer *next = nullptr;
    PageBuffer *hashNext = nullptr; // next buffer in the pool's look-up bucket

    PageItem &item(int i) { return items[i - 1]; }
    const PageItem &item(int i) const { return items[i - 1]; }
};

// Record numbers locked through one block in net mode.
struct IsamRecLockNode
{
    int32_t refNr[4] = {};
    uint8_t count = 0;
    std::unique_ptr<IsamRecLockNode> next;
};

// Net-mode state of a block (shared tables through the dialog file).
struct IsamNetState
{
    bool locked = false;
    bool readLocked = false;
    bool callLocked = false;
    bool allReadOnly = false;
    bool reloadAll = false;
    bool resetSlots = false;
    // Calls made from inside the call that holds the call lock; they share it.
    int32_t nestedCalls = 0;
    int32_t slotAreaSize = 0;
    int16_t slotWidth = 0;
    int16_t station = 0;
    int16_t highestStation = 0;
    IsamRecLockNode recordLocks;
};

// One open table.
struct FileBlock
{
    int32_t validity = 0;
    IsamFile datFile;
    IsamFile ixFile;
    IsamFile diaFile;
    uint8_t nrOfKeys = 0;
    int32_t sectionSize = 0;
    int32_t sectionsPresent = 0;
    std::vector<HeaderState> headers; // nrOfKeys + 1
    bool changed = false;
    bool readOnly = false;
    bool saveMode = false;
    std::unique_ptr<IsamNetState> net;
    // Pages (key, page) journaled by the running operation; page -2 stands for the header.
    std::vector<std::pair<uint8_t, int32_t>> journaled;

    HeaderState &header(int k) { return headers[size_t(k)]; }
    int32_t datSLen() const { return headers.empty() ? 0 : headers[0].size; }
    bool servedFromMemory() const { return datFile.memoryCopy != nullptr || datFile.view; }
};

// Key description for creating a table.
struct IsamKeyDesc
{
    uint8_t keyLen = 0;
    uint8_t allowDupKey = 0;
};
using IsamKeyDescs = IsamKeyDesc[IsamMaxKeys];

// A process-wide object that is never destroyed: the engine's exit step runs from an
// end-of-process hook and reads it after ordinary statics may be gone.
template <typename T> union Lasting {
    template <typename... A> explicit Lasting(A &&...a) : value(std::forward<A>(a)...) {}
    ~Lasting() {}
    T value;
};

} // namespace qdisam
