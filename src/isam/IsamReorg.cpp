/*
 * Copies a table's records into a fresh data file and builds its indexes anew from the records.
 * ReorgFileBlock turns the data file into a save file, carries each record over through a keep
 * function, and deletes the save file at the very end. ReIndexFileBlock creates an empty index and
 * reads the data file once per key, while rebuild runs the two in turn. Both read through a buffer
 * kept in one state for the whole process, so only one run can use it at a time. BufRecIOInit has
 * to come first, and BufRecIODone must follow the last append, since records may still be waiting
 * in memory.
 */
#include "isam/IsamReorg.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamKeys.h"
#include "isam/IsamVarRec.h"
#include "isam/IsamStatus.h"

#include <QList>

#include <algorithm>
#include <cstring>
#include <new>

namespace qdisam {

namespace {

constexpr int32_t BlockBytes = 32768;
// Half of BlockBytes: a longer slot would fit a block only once, and buffering it would gain
// nothing.
constexpr int32_t MaxBufferedSlot = 16384;

// State of the buffered record I/O (one per process).
struct BufIO
{
    int32_t slotLen = 0;
    std::vector<uint8_t> read;
    int32_t readCap = 0;
    // The read buffer holds the slots from first to first + loaded - 1. It starts at 1 because
    // slot 0 is the file's header.
    int32_t first = 1;
    int32_t loaded = 0;
    // Null when writes are not buffered; BufAppendRec then hands each record straight to
    // IsamAddRec.
    FileBlock *target = nullptr;
    std::vector<uint8_t> write;
    int32_t writeCap = 0;
    // Slots in the write buffer that neither the file nor the header's allocated count knows of
    // yet.
    int32_t waiting = 0;
};

BufIO &io()
{
    static BufIO state;
    return state;
}

bool writeWaiting()
{
    BufIO &s = io();
    if (s.waiting == 0)
        return true;
    FileBlock &b = *s.target;
    const int32_t len = b.datSLen();
    HeaderState &h = b.header(0);
    // Slot 0 is the header, so the next free position is allocated + 1. With 10 slots of 100 bytes
    // allocated and 5 waiting, 500 bytes go to offset 1100 and allocated becomes 15.
    const int64_t at = int64_t(h.allocated + 1) * len;
    // File offsets are 32 bits wide; a file that would grow past that is reported like a full
    // disk, before anything is written.
    if (at + int64_t(s.waiting) * len > INT32_MAX) {
        isamCaptureDos(DosWrite, WinDiskFull);
        return isamFailed(ErrFileAccess);
    }
    if (!IsamWriteAt(b.datFile, int32_t(at), s.waiting * len, s.write.data()))
        return false;
    // The count is raised only after the write has succeeded, so the header does not claim slots
    // that are missing from the file.
    h.allocated += s.waiting;
    h.dirty = true;
    b.changed = true;
    s.waiting = 0;
    return true;
}

// Drops the buffers without writing what waits.
void discardBufIO()
{
    io() = BufIO();
}

bool allocateOrFail(std::vector<uint8_t> &v, size_t n)
{
    // Turns an exception from the allocation into the module's error status. The buffer is also
    // zero-filled, which ReorgFileBlock relies on when records get longer.
    try {
        v.assign(n, 0);
    } catch (const std::bad_alloc &) {
        return isamFailed(ErrNoMemoryForReorgBuffers);
    }
    return true;
}

enum class VarRead { Record, End, Failed };

// Reads the next record of a variable-record chain into buf, passing over damaged chains and
// short reads. A record longer than size grows buf to its length (grow then grows what goes
// with it) and is read again.
template <typename Grow>
VarRead nextVarRec(IsamFile &file, int32_t slotLen, int32_t &slot, std::vector<uint8_t> &buf,
                   int32_t &size, int32_t &length, Grow grow)
{
    // The loop ends because BufReadVarRec moves slot past a record it finds damaged or cut short,
    // so each retry starts further on. Other errors end the reading.
    for (;;) {
        bool fits = false;
        if (!BufReadVarRec(file, slotLen, slot, buf.data(), size, fits, length)) {
            if (IsamErrorNr != ErrVarRecChainDamaged && IsamErrorNr != ErrShortRead)
                return VarRead::Failed;
            IsamClearStatus();
            continue;
        }
        if (length == 0)
            return VarRead::End;
        if (fits)
            return VarRead::Record;
        // For a record that did not fit, BufReadVarRec left slot in front of it and gave its full
        // length, so the next turn reads the same record into the larger buffer. size is updated
        // before grow runs, since grow may work out its own buffer from it.
        size = length;
        if (!allocateOrFail(buf, size_t(size)) || !grow())
            return VarRead::Failed;
    }
}

// ---- Names ---------------------------------------------------------------------------------

struct Names
{
    QByteArray dat, ix, sav, msg, table;
    bool separateSave = false;
};

Names splitNames(const QByteArray &name)
{
    // The name has the form data;index;save, where an empty or missing part falls back to the data
    // name. "A;B" gives the data, save and log files the name A and the index B; "A" alone gives
    // "A;A" as the table name.
    const QList<QByteArray> parts = name.split(';');
    const QByteArray data = parts.value(0);
    const QByteArray index = parts.size() > 1 && !parts[1].isEmpty() ? parts[1] : data;
    Names n;
    n.separateSave = parts.size() > 2 && !parts[2].isEmpty();
    const QByteArray save = n.separateSave ? parts[2] : data;
    n.dat = IsamForceExtension(data, "DAT");
    n.ix = IsamForceExtension(index, "IX");
    n.sav = IsamForceExtension(save, "SAV");
    n.msg = IsamForceExtension(data, "MSG");
    n.table = data + ";" + index;
    return n;
}

bool progress(int keyNr, int32_t read, int32_t written, const void *record, int32_t length)
{
    if (!IsamRebuildProgress)
        return true;
    // The callback returns nothing and asks for a stop by leaving an error status, which becomes
    // ErrStoppedByProgress here.
    IsamRebuildProgress(keyNr, read, written, record, length);
    return IsamSuccess || isamFailed(ErrStoppedByProgress);
}

// Record buffers of the variable form: new = old + extra, or -extra when extra is negative.
int32_t newSizeFor(int32_t oldSize, int32_t extra)
{
    // With an old size of 500, an extra of 100 gives 600, while -800 gives 800 whatever the old
    // size is.
    return extra >= 0 ? oldSize + extra : -extra;
}

} // namespace

// ---- Buffered record I/O -------------------------------------------------------------------

bool BufRecIOInit(int32_t slotLen, FileBlock *target)
{
    BufIO &s = io();
    // Starting afresh drops anything still waiting from an earlier run, unwritten.
    s = BufIO();
    s.slotLen = slotLen;
    if (target) {
        const int32_t len = target->datSLen();
        // Buffered writes go to the end of the file, so they are used only for a target without
        // any slots, where there can be no free slot to reuse. The target is entered only once its
        // buffer exists.
        if (target->header(0).allocated == 0 && len >= 1 && len <= MaxBufferedSlot &&
            BlockBytes / len >= 2) {
            s.writeCap = BlockBytes / len;
            if (!allocateOrFail(s.write, size_t(s.writeCap) * size_t(len)))
                return false;
            s.target = target;
        }
    }
    // The read side has its own slot length, as the file being read may have shorter or longer
    // slots than the target.
    if (slotLen >= 1 && slotLen <= MaxBufferedSlot && BlockBytes / slotLen >= 2) {
        s.readCap = BlockBytes / slotLen;
        if (!allocateOrFail(s.read, size_t(s.readCap) * size_t(slotLen)))
            return false;
    }
    return true;
}

bool BufRecIODone()
{
    // This is where a failure of the last buffered writes shows up, so the result must be checked.
    // The buffers are dropped either way.
    const bool ok = writeWaiting();
    discardBufIO();
    return ok;
}

void BufRewind()
{
    // With nothing loaded, the next read of slot 1 fetches the first block again. The write side
    // is not touched.
    io().first = 1;
    io().loaded = 0;
}

bool BufReadAt(IsamFile &file, int32_t offset, int32_t length, void *target)
{
    BufIO &s = io();
    if (s.readCap > 0) {
        const int64_t len = s.slotLen;
        // The buffer covers the bytes from lo up to but not including hi. With slots of 100 bytes
        // and nothing loaded both are 100, and the first load takes 327 slots, up to 32800.
        int64_t lo = s.first * len, hi = (int64_t(s.first) + s.loaded) * len;
        const int64_t end = int64_t(offset) + length;
        if (offset >= lo && end <= hi) {
            std::memcpy(target, s.read.data() + (offset - lo), size_t(length));
            return true;
        }
        // Only a read starting within the next block moves the buffer on. Reads further ahead or
        // behind, as when following a record chain, go directly to the file and leave the buffer
        // where it is.
        if (offset >= hi && offset < hi + s.readCap * len && hi <= INT32_MAX) {
            int32_t count = 0;
            if (!IsamSeek(file, int32_t(hi)) ||
                !IsamReadHereCount(file, s.read.data(), int32_t(s.readCap * len), count))
                return false;
            s.first += s.loaded;
            // A partial slot at the end of the file is not counted. A request for it falls through
            // to IsamReadAt below, which reports the short read that callers take as the end.
            s.loaded = int32_t(count / len);
            lo = s.first * len;
            hi = lo + s.loaded * len;
            if (end <= hi) {
                std::memcpy(target, s.read.data() + (offset - lo), size_t(length));
                return true;
            }
        }
    }
    return IsamReadAt(file, offset, length, target);
}

bool BufAppendRec(FileBlock *block, const void *record)
{
    BufIO &s = io();
    // Without a write buffer for this block the record is added at once. Otherwise success only
    // means that it is waiting, and a write error can appear at a later append or in BufRecIODone.
    if (s.target != block || s.write.empty()) {
        int32_t ref = 0;
        return IsamAddRec(block, ref, record);
    }
    if (s.waiting == s.writeCap && !writeWaiting())
        return false;
    const int32_t len = block->datSLen();
    std::memcpy(s.write.data() + size_t(s.waiting) * size_t(len), record, size_t(len));
    ++s.waiting;
    return true;
}

bool BufNextLiveSlot(IsamFile &file, int32_t &slot)
{
    const int64_t len = io().slotLen;
    for (;;) {
        // The search starts behind slot, so 0 begins with the first record. A slot is live when
        // its first four bytes are zero; deleted slots and the continuation slots of a variable
        // record, which start with a 1, are passed over.
        ++slot;
        if (slot * len > INT32_MAX - 4)
            return false;
        int32_t first = 0;
        if (!BufReadAt(file, int32_t(slot * len), 4, &first)) {
            // The end of the file is a normal result: false with the status cleared. After any
            // other read error the status stays set, so callers check IsamSuccess to tell the two
            // apart.
            if (IsamErrorNr == ErrShortRead)
                IsamClearStatus();
            return false;
        }
        if (first == 0)
            return true;
    }
}

bool BufReadVarRec(IsamFile &file, int32_t slotLen, int32_t &slot, uint8_t *buffer, int32_t size,
                   bool &fits, int32_t &length)
{
    IsamClearStatus();
    length = 0;
    fits = false;
    int32_t h = slot;
    if (!BufNextLiveSlot(file, h))
        return IsamSuccess;
    fits = true;
    slot = h - 1; // a second call reads the same record
    uint8_t *cb = varRecBuffer();
    // Limits the number of slots followed, so a chain that loops back on itself ends as damaged.
    // With slots of 106 bytes the limit is 65419 / 100 + 2 = 656.
    const int32_t maxSlots = (65525 - slotLen) / (slotLen - 6) + 2;
    int32_t total = 0, chained = 0;
    int32_t s = h;
    bool first = true;
    for (;;) {
        // On damage slot is set to the record's first slot, so that the next call goes on behind
        // it and does not meet the same chain again.
        if (++chained > maxSlots) {
            slot = h;
            return isamFailed(ErrVarRecChainDamaged);
        }
        if (!BufReadAt(file, int32_t(int64_t(s) * slotLen), slotLen, cb)) {
            if (IsamErrorNr == ErrShortRead)
                slot = h;
            return false;
        }
        // The last six bytes of a slot hold its data length, then the number of the next slot. A
        // continuation slot gives its first byte to the mark 1, so it carries one byte less than
        // the first slot. A larger count or a missing mark means that the chain is broken.
        const int32_t count = isamGet16(cb + slotLen - 6);
        if (count > (first ? slotLen - 6 : slotLen - 7) || (!first && cb[0] != 1)) {
            slot = h;
            return isamFailed(ErrVarRecChainDamaged);
        }
        // Once a piece does not fit, copying stops but the chain is followed to its end, so that
        // length gives the size the caller needs. The buffer then holds only part of the record.
        if (fits && total + count <= size)
            std::memcpy(buffer + total, cb + (first ? 0 : 1), size_t(count));
        else
            fits = false;
        total += count;
        const int32_t next = isamGet32(cb + slotLen - 4);
        if (next == 0)
            break;
        s = next;
        first = false;
    }
    // An empty record cannot be passed on as length 0, because callers read that as the end of the
    // file.
    if (total == 0) {
        slot = h;
        return isamFailed(ErrVarRecChainDamaged);
    }
    length = total;
    if (fits)
        slot = h;
    return true;
}

bool BufWriteVarRec(FileBlock *block, const uint8_t *record, int32_t length)
{
    const int32_t len = block->datSLen();
    const int32_t n = varRecSlots(length, len);
    // Slot numbers are worked out before the slots are written, so those still waiting must be
    // counted in. This needs slots to be given out in sequence, as in a newly created target.
    const int32_t before = block->header(0).allocated + (io().target == block ? io().waiting : 0);
    // The slots are built in the shared slot buffer, which BufReadVarRec uses too, so record must
    // not point into it.
    uint8_t *cb = varRecBuffer();
    int32_t offset = 0;
    for (int32_t j = 0; j < n; ++j) {
        int32_t count;
        if (j == 0) {
            // With slots of 106 bytes, a record of 250 bytes is split into 100, 99 and 51.
            count = std::min(length, len - 6);
            std::memcpy(cb, record, size_t(count));
        } else {
            count = std::min(length - offset, len - 7);
            cb[0] = 1;
            std::memcpy(cb + 1, record + offset, size_t(count));
        }
        offset += count;
        isamPut16(cb + len - 6, uint16_t(count));
        // Piece j lies in slot before + j + 1 and points to the one after it. With 10 slots
        // before, three pieces take 11, 12 and 13 and hold the links 12, 13 and 0, where 0 ends
        // the chain.
        isamPut32(cb + len - 4, j < n - 1 ? before + j + 2 : 0);
        if (!BufAppendRec(block, cb))
            return false;
    }
    return true;
}

void BufMarkDeleted(int32_t slot)
{
    BufIO &s = io();
    // The buffered copy was read before the deletion and would still look live. A 1 in its first
    // byte is enough for BufNextLiveSlot to pass over it.
    if (s.readCap > 0 && slot >= s.first && slot < s.first + s.loaded)
        s.read[size_t(slot - s.first) * size_t(s.slotLen)] = 1;
}

// ---- Reorganisation --------------------------------------------------------------------------

bool isamDefaultKeep(const uint8_t *oldRecord, uint8_t *newRecord, int32_t &length)
{
    // Deleted slots are told by a nonzero value in their first four bytes; all other records are
    // copied as they are.
    if (isamGet32(oldRecord) != 0)
        return false;
    std::memcpy(newRecord, oldRecord, size_t(length));
    return true;
}

bool ReorgFileBlock(const QByteArray &name, int32_t newLen, int32_t oldLen, bool variable,
                    int32_t extra, const IsamKeepFunc &keep, const IsamConvertProc &convert,
                    void *userData)
{
    IsamClearStatus();
    const Names n = splitNames(name);
    const int32_t largest = variable ? 65520 : 65535;
    if (newLen > largest || oldLen > largest)
        return isamFailed(ErrRecordTooLong);
    // With both files present it is unclear which holds the right records, so neither is touched.
    // A save file alone is accepted and is the source of the records further down.
    if (IsamFileExists(n.sav) && IsamFileExists(n.dat))
        return isamFailed(ErrSaveFilePresent);
    IsamClearStatus();
    if (variable && !VarRecBufferEnsure(uint16_t(std::max(newLen, oldLen))))
        return isamFailed(ErrNoMemoryForReorgBuffers);

    // The data file becomes the save file.
    bool saveFromEarlier = false;
    IsamFile data;
    IsamSetFileName(data, n.dat);
    if (!IsamRenameFile(data, n.sav)) {
        if (IsamErrorNr == ErrFileAccess)
            return isamFailed(ErrRefreshOrMoveFailed);
        if (IsamFileExists(n.sav)) {
            // The data file was already missing and the save file is the only copy of the records.
            // undo therefore leaves it under its name instead of moving it back.
            saveFromEarlier = true;
            IsamClearStatus();
        } else if (n.separateSave) {
            // Only a name with its own save part may fall back to copying. The old index is
            // deleted before the copy is made.
            IsamClearStatus();
            IsamDeleteFile(n.ix);
            IsamClearStatus();
            if (!IsamCopyFile(n.dat, n.sav, true))
                return false;
        } else {
            return isamFailed(ErrNoWayToMoveDataFile);
        }
    }

    // The new table starts without keys; its indexes have to be built afterwards by
    // ReIndexFileBlock.
    IsamKeyDescs noKeys = {};
    if (!IsamCreateFileBlock(n.table, newLen, 0, noKeys))
        return false; // the records stay in the save file

    FileBlock *target = nullptr;
    IsamFile save;
    IsamSetFileName(save, n.sav);
    std::vector<uint8_t> oldRec, newRec;

    // Undoes everything: the new files go, the save file becomes the data file again.
    auto undo = [&]() {
        IsamStatusImage status;
        // The clean-up calls below change the status, so the failure that led here is set aside
        // and put back at the end.
        IsamSaveStatus(status);
        // Dropping the buffers first keeps waiting records from being written and leaves no
        // pointer to a target that is about to be closed.
        discardBufIO();
        if (save.isOpen())
            IsamCloseFile(save);
        if (target) {
            target->readOnly = true; // nothing of it is worth writing
            IsamCloseFileBlock(target);
        }
        IsamDeleteFile(n.dat);
        IsamDeleteFile(n.ix);
        if (!saveFromEarlier) {
            IsamFile moved;
            IsamSetFileName(moved, n.sav);
            if (!IsamRenameFile(moved, n.dat))
                IsamCopyFile(n.sav, n.dat, true);
        }
        IsamRestoreStatus(status);
        return false;
    };

    if (!IsamOpenFileBlock(target, n.table, false, false, false, false, false))
        return undo();
    if (!BufRecIOInit(oldLen, target))
        return undo();
    // The old buffer has room for the longer of the two lengths, because the default keep function
    // copies newLen bytes out of it. When fixed records grow, the bytes beyond oldLen are the
    // zeros from the allocation unless convert sets them.
    int32_t oldSize = std::max(oldLen, newLen);
    int32_t newSize = variable ? newSizeFor(oldSize, extra) : newLen;
    if (!allocateOrFail(oldRec, size_t(oldSize)) ||
        !allocateOrFail(newRec, size_t(std::max(newSize, 1))))
        return undo();
    if (!IsamOpenFile(save, false, false, false))
        return undo();

    const IsamKeepFunc &keeper = keep ? keep : IsamKeepFunc(isamDefaultKeep);
    int32_t read = 0, written = 0;
    // One record read: converted, offered to the keeper, written when kept, and reported.
    // A variable record keeps and reports its converted length; a fixed one offers the new
    // record length and reports the old one.
    const auto carryOver = [&](int32_t length, bool varRec) {
        // The direction is 1 after reading and 0 before writing, so the keep function sees
        // converted records on both sides.
        if (convert)
            convert(oldRec.data(), length, 1, userData);
        int32_t kept = varRec ? length : newLen;
        const bool keepIt = keeper(oldRec.data(), newRec.data(), kept);
        // An error status left by the keep function ends the run, whatever it returned.
        if (!IsamSuccess) {
            isamFailed(ErrKeepFuncFailed);
            return false;
        }
        if (keepIt) {
            if (convert)
                convert(newRec.data(), kept, 0, userData);
            if (!(varRec ? BufWriteVarRec(target, newRec.data(), kept)
                         : BufAppendRec(target, newRec.data())))
                return false;
            ++written;
        }
        // Counts every record offered, kept or not, so read minus written is the number dropped.
        ++read;
        return progress(0, read, written, oldRec.data(), varRec ? length : oldLen);
    };
    if (!variable) {
        // Every slot after the header is offered, deleted ones included, so a keep function for
        // fixed records has to reject those itself, as isamDefaultKeep does. In the variable form
        // only live records arrive here.
        for (int32_t s = 1;; ++s) {
            const int64_t at = int64_t(s) * oldLen;
            if (at > INT32_MAX)
                break;
            if (!BufReadAt(save, int32_t(at), oldLen, oldRec.data())) {
                if (IsamErrorNr != ErrShortRead)
                    return undo();
                IsamClearStatus();
                break;
            }
            if (!carryOver(oldLen, false))
                return undo();
        }
    } else {
        int32_t slot = 0, length = 0;
        const auto growNew = [&]() {
            // nextVarRec has already raised oldSize to the longer record when it calls this, so
            // the new buffer grows in step.
            newSize = newSizeFor(oldSize, extra);
            return allocateOrFail(newRec, size_t(std::max(newSize, 1)));
        };
        for (;;) {
            const VarRead r = nextVarRec(save, oldLen, slot, oldRec, oldSize, length, growNew);
            if (r == VarRead::End)
                break;
            if (r == VarRead::Failed || !carryOver(length, true))
                return undo();
        }
    }

    // The save file goes only when everything before it is safely written; a failure of the
    // last writes is reported and the save file put back.
    if (!BufRecIODone())
        return undo();
    if (!IsamCloseFileBlock(target))
        return undo(); // a block that could not be closed is dropped there
    if (!IsamCloseFile(save))
        return undo();
    return IsamDeleteFile(n.sav);
}

// ---- Index rebuild ---------------------------------------------------------------------------

namespace {

// The data file's header and size agree, and its free chain starts at a free slot.
bool dataFileConsistent(const QByteArray &dat, int32_t &slotLen)
{
    IsamFile f;
    IsamSetFileName(f, dat);
    if (!IsamOpenFile(f, false, true, false))
        return false;
    uint8_t bytes[sizeof(DataHeaderImage)];
    DataHeaderImage h;
    int32_t size = 0;
    bool ok = IsamReadAt(f, 0, sizeof bytes, bytes) && IsamFileSize(f, size);
    if (ok) {
        std::memcpy(&h, bytes, sizeof h);
        slotLen = h.datSLen;
        // The size must be exactly the header plus all allocated slots: with 10 slots of 100
        // bytes, 1100. slotLen is handed out for the caller to use once the check has passed.
        ok = h.datSLen > 0 && size % h.datSLen == 0 && size / h.datSLen == int64_t(h.allocated) + 1;
        // -1 stands for an empty free chain. Otherwise the first free slot must lie behind the
        // header and start with a nonzero value; the rest of the chain is not followed.
        if (ok && h.firstFree != -1) {
            int32_t link = 0;
            const int64_t at = int64_t(h.firstFree) * h.datSLen;
            ok = h.firstFree > 0 && at <= INT32_MAX - 4 && IsamReadAt(f, int32_t(at), 4, &link) &&
                 link != 0;
        }
    }
    IsamCloseFile(f);
    // Read errors are cleared so that everything after a successful open is reported as the one
    // error below.
    IsamClearStatus();
    return ok || isamFailed(ErrDataHeaderInconsistent);
}

bool setKeysInHeader(const QByteArray &dat, int nrOfKeys)
{
    IsamFile f;
    IsamSetFileName(f, dat);
    if (!IsamOpenFile(f, false, false, false))
        return false;
    // The header must name the same number of keys as the new index before the block is opened,
    // and the in-use mark of an interrupted run is taken away. The file is closed even if a write
    // failed.
    const int32_t keys = nrOfKeys;
    const uint8_t inUse = 0;
    bool ok = IsamWriteAt(f, offsetof(DataHeaderImage, nrOfKeys), 4, &keys) &&
              IsamWriteAt(f, offsetof(DataHeaderImage, inUse), 1, &inUse);
    ok = IsamCloseFile(f) && ok;
    return ok;
}

QByteArray cutKey(const QByteArray &key)
{
    // Adding and deleting keys both go through this cut, so a long key is looked for in the form
    // in which it was stored.
    return key.left(IsamMaxKeyLen);
}

} // namespace

bool ReIndexFileBlock(const QByteArray &name, int nrOfKeys, const IsamKeyDescs &keys, bool variable,
                      const IsamKeyProc &keyProc, bool removeClashing, bool &logOpened,
                      const IsamConvertProc &convert, void *userData, int32_t *removed)
{
    IsamClearStatus();
    logOpened = false;
    if (removed)
        *removed = 0;
    const Names n = splitNames(name);
    int32_t slotLen = 0;
    if (!dataFileConsistent(n.dat, slotLen))
        return false;
    if (slotLen > (variable ? 65520 : 65535))
        return isamFailed(ErrRecordTooLong);
    if (variable && !VarRecBufferEnsure(uint16_t(slotLen)))
        return isamFailed(ErrNoMemoryForReorgBuffers);

    // A new, empty index: created beside a scratch data file, which then goes.
    IsamDataExtension = "MSG";
    const bool created = IsamCreateFileBlock(n.table, slotLen, nrOfKeys, keys);
    // While the extension was "MSG", the creation made its data file under that name and left the
    // real one alone. It is put back before the result is tested, so a failure cannot leave the
    // process working with the wrong extension.
    IsamDataExtension = "DAT";
    if (!created)
        return false;
    // The clash log uses this name too, so the scratch file must be gone before the log is
    // created.
    IsamDeleteFile(n.msg);
    IsamClearStatus();
    if (!setKeysInHeader(n.dat, nrOfKeys))
        return false;

    FileBlock *block = nullptr;
    if (!IsamOpenFileBlock(block, n.table, false, false, false, false, false))
        return false;
    IsamFile log;
    IsamSetFileName(log, n.msg);
    std::vector<uint8_t> rec;
    auto undo = [&]() {
        IsamStatusImage status;
        IsamSaveStatus(status);
        discardBufIO();
        if (log.isOpen())
            IsamCloseFile(log);
        if (block && !IsamCloseFileBlock(block) && block) {
            block->readOnly = true;
            IsamCloseFileBlock(block);
        }
        // The index is incomplete: the data file stays marked in use, so that the next open
        // asks for a rebuild instead of trusting it.
        IsamFile data;
        IsamSetFileName(data, n.dat);
        const uint8_t one = 1;
        if (IsamOpenFile(data, false, false, false)) {
            IsamWriteAt(data, offsetof(DataHeaderImage, inUse), 1, &one);
            IsamCloseFile(data);
        }
        IsamRestoreStatus(status);
        return false;
    };
    // Only reading is buffered here; keys and deletions go directly through the open block.
    if (!BufRecIOInit(slotLen, nullptr))
        return undo();
    int32_t size = slotLen;
    if (!allocateOrFail(rec, size_t(size)))
        return undo();

    auto writeLog = [&](const QByteArray &key, int k, int32_t slot, int32_t length) {
        // The log is created at the first clash, so a run without any leaves none, and logOpened
        // tells the caller whether to look for one.
        if (!log.isOpen()) {
            if (!IsamCreateFile(log, false))
                return isamFailed(ErrLogWriteBase + FileDosError);
            logOpened = true;
        }
        QByteArray text = "Key:<" + key + ">" + " KeyNr: " + QByteArray::number(k) +
                          " Ref: " + QByteArray::number(slot) + " not added\r\n";
        if (removeClashing) {
            // The whole record, so that it can be recovered from the log.
            text += "Data record deleted - Dump follows\r\n";
            text += QByteArray(reinterpret_cast<const char *>(rec.data()), length);
            text += "\r\n\r\n";
        }
        if (!IsamWriteHere(log, text.constData(), int32_t(text.size())))
            return isamFailed(ErrLogWriteBase + FileDosError);
        return true;
    };

    int32_t read = 0, added = 0;
    // Each key takes its own pass over the whole file. With 3 keys and 100 records, none of them
    // removed, read ends at 300.
    for (int k = 1; k <= nrOfKeys; ++k) {
        BufRewind();
        int32_t slot = 0;
        for (;;) {
            int32_t length = slotLen;
            int32_t s = 0;
            if (!variable) {
                // False with a clean status is the end of the file and moves on to the next key;
                // with an error set the run is undone.
                if (!BufNextLiveSlot(block->datFile, slot)) {
                    if (!IsamSuccess)
                        return undo();
                    break;
                }
                s = slot;
                if (!BufReadAt(block->datFile, int32_t(int64_t(s) * slotLen), slotLen, rec.data()))
                    return undo();
            } else {
                // Growing rec is all that is needed here, so the callback has nothing to add.
                const VarRead r = nextVarRec(block->datFile, slotLen, slot, rec, size, length,
                                             [] { return true; });
                if (r == VarRead::End)
                    break;
                if (r == VarRead::Failed)
                    return undo();
                s = slot;
            }
            ++read;
            if (convert)
                convert(rec.data(), length, 1, userData);
            const QByteArray key = cutKey(keyProc(rec.data(), length, k));
            if (!IsamSuccess) {
                isamFailed(ErrKeyProcFailed);
                return undo();
            }
            if (IsamAddKey(block, k, s, key)) {
                ++added;
            } else {
                // Only a duplicate key is handled per record: it is logged, and without
                // removeClashing the record stays in the data file but is not found through this
                // key. Any other error ends the run.
                if (IsamErrorNr != ErrDuplicateKey)
                    return undo();
                IsamClearStatus();
                if (!writeLog(key, k, s, length))
                    return undo();
                if (removeClashing) {
                    // A record clashing at key k already has entries under keys 1 to k - 1, which
                    // would point to a deleted slot. For k = 3, keys 1 and 2 are worked out again
                    // and removed; later indexes are not built yet. An entry that is not found is
                    // no error.
                    for (int j = 1; j < k; ++j) {
                        const QByteArray earlier = cutKey(keyProc(rec.data(), length, j));
                        if (!IsamDeleteKey(block, j, s, earlier) &&
                            IsamErrorNr != ErrDeleteKeyNotFound)
                            return undo();
                    }
                    IsamClearStatus();
                    if (!(variable ? VarRecDelete(block, s) : IsamDeleteRec(block, s)))
                        return undo();
                    // Brings the read buffer in line with the deletion just made on disk.
                    BufMarkDeleted(s);
                    if (removed)
                        ++*removed;
                }
            }
            if (!progress(k, read, added, rec.data(), length))
                return undo();
        }
    }

    discardBufIO();
    bool ok = true;
    // The log is closed while the block is still open, so that a failure here can go through undo
    // and mark the data file in use.
    if (log.isOpen())
        ok = IsamCloseFile(log);
    if (!ok)
        return undo();
    return IsamCloseFileBlock(block);
}

namespace {

// Reorganises the data file (fixed or variable-length slots) and builds every index anew.
bool rebuild(const QByteArray &name, int32_t datSLen, int nrOfKeys, const IsamKeyDescs &keys,
             const IsamKeyProc &keyProc, int32_t *removed, bool varRec)
{
    // Set here as well, because the reorganisation can fail, or there may be no keys, before
    // ReIndexFileBlock gets to set it.
    if (removed)
        *removed = 0;
    // With equal old and new lengths this only drops deleted records and closes the gaps. Slot
    // numbers change with it, so the indexes have to be built again.
    if (!ReorgFileBlock(name, datSLen, datSLen, varRec, 0, isamDefaultKeep, {}, nullptr))
        return false;
    // The reorganisation has already created the table without keys, so nothing is left to do.
    if (nrOfKeys == 0)
        return true;
    // Records with clashing keys are removed, not just logged. The caller learns of this only
    // through removed and the log file, as logOpened is not passed on.
    bool logOpened = false;
    return ReIndexFileBlock(name, nrOfKeys, keys, varRec, keyProc, true, logOpened, {}, nullptr,
                            removed);
}

} // namespace

bool RebuildFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                      const IsamKeyDescs &keys, const IsamKeyProc &keyProc, int32_t *removed)
{
    return rebuild(name, datSLen, nrOfKeys, keys, keyProc, removed, false);
}

bool VRebuildFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                       const IsamKeyDescs &keys, const IsamKeyProc &keyProc, int32_t *removed)
{
    // datSLen is the length of a slot here, not of a record, which may span several slots.
    return rebuild(name, datSLen, nrOfKeys, keys, keyProc, removed, true);
}

} // namespace qdisam
