/*
 * Starts and stops the table layer, owns the list of open blocks, and creates, opens, flushes,
 * closes and deletes the data, index and dialog files of a table. IsamInit has to succeed first,
 * because isamEntry refuses a call until the started flag is set. An opened block joins the list
 * as the last step of a successful open, and isamEntry accepts only pointers found there. Failures
 * are reported as false plus a process-wide status, so cleanup code saves that status and puts it
 * back. Calls on an open block run between isamEntry and isamExitCheck, which also begin and end
 * the call on a net block.
 */
#include "isam/IsamEngine.h"

#include "isam/IsamData.h"
#include "isam/IsamIndex.h"
#include "isam/IsamIntern.h"
#include "isam/IsamNet.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qdisam {

// Copied into each key header by readKeyHeaders when a table is opened, so changing it here does
// not reach the headers of tables already open.
bool IsamReFind = false;
const char *IsamDataExtension = "DAT";
IsamRebuildProgressProc IsamRebuildProgress;

namespace {

bool started = false;
int highestStation = 0;
bool exitHookInstalled = false;

// The list owns the blocks: erasing an entry destroys its FileBlock and leaves other pointers to
// it dangling.
std::vector<std::unique_ptr<FileBlock>> &openBlocks()
{
    static Lasting<std::vector<std::unique_ptr<FileBlock>>> blocks;
    return blocks.value;
}

// Compares addresses only and never reads through the pointer, so it can be asked about a block
// that has already been destroyed.
bool inOpenList(const FileBlock *block)
{
    const auto &blocks = openBlocks();
    return std::any_of(blocks.begin(), blocks.end(),
                       [block](const std::unique_ptr<FileBlock> &b) { return b.get() == block; });
}

// Closes every open block, clearing the status after each; reports the first error.
bool closeAllBlocks()
{
    int32_t firstError = 0;
    int16_t firstFunction = 0;
    int32_t firstDosError = 0;
    // IsamCloseFileBlock erases from the open list, which would invalidate an iteration over it,
    // so the loop walks a copy of the pointers.
    std::vector<FileBlock *> blocks;
    for (const auto &b : openBlocks())
        blocks.push_back(b.get());
    for (FileBlock *b : blocks) {
        // The close sets its reference argument to null on success, so it gets a variable of its
        // own.
        FileBlock *ref = b;
        IsamCloseFileBlock(ref);
        if (!IsamSuccess && firstError == 0) {
            firstError = IsamErrorNr;
            firstFunction = IsamDosFunction;
            firstDosError = IsamDosError;
        }
        IsamClearStatus();
    }
    if (firstError == 0)
        return true;
    // The status was cleared after each close. isamFail takes only the error number, so the two
    // DOS values of the first failure are put back after it.
    isamFail(firstError);
    IsamDosFunction = firstFunction;
    IsamDosError = firstDosError;
    return false;
}

void exitHook()
{
    // The hook stays registered after IsamExit, so it may run when the layer is already stopped.
    if (started)
        closeAllBlocks();
}

bool writeNewDataFile(FileBlock &b, int32_t datSLen)
{
    if (!IsamCreateFile(b.datFile, false))
        return false;
    HeaderState &h = b.header(0);
    // -1 marks an empty free chain; it goes together with a free count of 0.
    h.firstFree = -1;
    h.freeCount = 0;
    h.allocated = 0;
    h.size = datSLen;
    return IsamZeroFill(b.datFile, 0, datSLen) && IsamWriteHeader(b, 0, 0);
}

bool writeNewIndexFile(FileBlock &b, int nrOfKeys, const IsamKeyDescs &keys)
{
    // A section holds one page of every key side by side, so a key's offset is the sum of the page
    // sizes of the keys before it. With page sizes 196 and 296 the offsets are 0 and 196 and the
    // section size is 492. All key lengths are checked in this loop, before the index file is
    // created.
    int32_t offset = 0;
    for (int k = 1; k <= nrOfKeys; ++k) {
        const IsamKeyDesc &d = keys[k - 1];
        if (d.keyLen < 1 || d.keyLen > IsamMaxKeyLen)
            return isamFailed(ErrBadKeyLength);
        HeaderState &h = b.header(k);
        h.keyLen = d.keyLen;
        h.size = isamPageSize(d.keyLen);
        h.sectionOffset = offset;
        offset += h.size;
        h.keysStored = 0;
        h.pageItems = IsamPageItems;
        h.firstFree = -1;
        h.freeCount = 0;
        h.allocated = 0;
        h.root = 0;
        h.duplicates = d.allowDupKey ? 1 : 0;
        h.dirty = true;
    }
    b.sectionSize = offset;
    if (!IsamCreateFile(b.ixFile, false))
        return false;
    if (!IsamZeroFill(b.ixFile, 0, b.sectionSize))
        return false;
    for (int k = 1; k <= nrOfKeys; ++k) {
        if (!IsamWriteHeader(b, k))
            return false;
    }
    return true;
}

// Reads the key headers of an opened index file and derives the section layout.
bool readKeyHeaders(FileBlock &b)
{
    // Keys must be read in ascending order: the offset of key k is known only after the sizes of
    // keys 1 to k-1 have been read.
    int32_t offset = 0;
    b.sectionsPresent = 0;
    for (int k = 1; k <= b.nrOfKeys; ++k) {
        HeaderState &h = b.header(k);
        h.sectionOffset = offset;
        if (!IsamReadHeader(b, k))
            return false;
        // This test also keeps a page item count of zero out of the division below.
        if (h.pageItems > IsamPageItems || h.pageItems < 1)
            return isamFailed(ErrTooManyPageItems);
        // Recovers the key length from size = 6 + pageItems * (keyLen + 9), scaled by 10000 so
        // that a remainder shows up. With 10 items and size 196: 1900000 / 10 - 90000 = 100000,
        // giving key length 10. Size 197 gives 101000, which is no multiple of 10000 and is
        // refused.
        const int64_t scaled = (int64_t(h.size) * 10000 - 60000) / h.pageItems - 90000;
        if (scaled % 10000 != 0)
            return isamFailed(ErrPageSizeMismatch);
        const int64_t keyLen = scaled / 10000;
        if (keyLen < 1 || keyLen > IsamMaxKeyLen)
            return isamFailed(ErrKeyLengthOutOfRange);
        h.keyLen = uint8_t(keyLen);
        offset += h.size;
        // The key with the most allocated pages determines how many sections are present.
        b.sectionsPresent = std::max(b.sectionsPresent, h.allocated);
        h.pathDepth = 0;
        h.pathValid = false;
        h.reFind = IsamReFind;
    }
    b.sectionSize = offset;
    return true;
}

// An existing dialog file of a block without net state: a journal left behind is replayed;
// in save mode the journal then starts empty.
bool checkJournal(FileBlock &b)
{
    int32_t size = 0;
    if (!IsamFileSize(b.diaFile, size))
        return false;
    // A freshly created dialog file is a single zero byte, so only a longer one can contain a
    // journal.
    if (size > 1) {
        int16_t code = 0;
        int32_t count = 0;
        if (!IsamSeek(b.diaFile, 1) || !IsamReadHereCount(b.diaFile, &code, 2, count))
            return false;
        // Fewer than two bytes, or the end code, means there is nothing to replay. Such a file is
        // emptied in save mode and otherwise left as it is.
        const bool journal = count == 2 && code != JournalEndCode;
        if (journal && !IsamRollback(b))
            return false;
        if (!journal && b.saveMode && !isamJournalTruncate(b))
            return false;
    }
    return IsamFileSize(b.diaFile, size); // appends go to the end
}

} // namespace

bool isamStarted()
{
    return started;
}

int isamHighestStation()
{
    return highestStation;
}

const std::vector<std::unique_ptr<FileBlock>> &isamOpenBlocks()
{
    return openBlocks();
}

// Answers the number of page buffers obtained, or 0 on failure. A second call without an IsamExit
// in between is refused.
int IsamInit(int lockMode, int buffers)
{
    IsamClearStatus();
    if (started) {
        isamFail(ErrAlreadyStarted);
        return 0;
    }
    if (buffers <= 7) {
        isamFail(ErrTooFewBuffersAsked);
        return 0;
    }
    openBlocks().clear();
    IsamRebuildProgress = nullptr;
    if (lockMode == 0) {
        highestStation = 0;
    } else if (lockMode == 2) {
        highestStation = 5;
    } else {
        isamFail(ErrBadLockMode);
        return 0;
    }
    // The pool may come out smaller than asked for; with fewer than 8 buffers it is released again
    // and the layer stays stopped.
    const int got = isamCreatePool(buffers);
    if (got < 8) {
        isamFreePool();
        isamFail(ErrTooFewPageBuffers);
        return 0;
    }
    IsamLockMode = lockMode;
    started = true;
    if (!exitHookInstalled) {
        // Everything the hook may use exists before it is registered, so it runs first.
        isamEnvironment();
        std::atexit(exitHook);
        exitHookInstalled = true;
    }
    return got;
}

bool IsamExit()
{
    IsamClearStatus();
    if (!started)
        return isamFailed(ErrNotStarted);
    // When a close fails, the layer stays started and keeps its page buffers, so IsamExit can be
    // called again.
    if (!closeAllBlocks())
        return false;
    started = false;
    isamFreePool();
    return true;
}

bool IsamCheckReady()
{
    IsamClearStatus();
    if (!started)
        return isamFailed(ErrNotStarted);
    return true;
}

bool IsamPeekCheckReady()
{
    return intern::peek(IsamCheckReady);
}

// Classes: 0 no error, 1 the not-found group, 2 the codes listed in the switch, 3 the rolled-back
// range, 4 everything else. The tests run in that order, so the first match decides for a code
// that fits several.
int IsamErrorClassOf(int32_t n)
{
    if (n == 0)
        return 0;
    if (n == ErrFileNotFound || (n >= NotFoundCodesFirst && n <= NotFoundCodesLast) ||
        n == ErrNoWayToMoveDataFile)
        return 1;
    switch (n) {
    case ErrPathNotFound:
    case ErrReadOnlyBlock:
    case ErrDriveNotReady:
    case ErrNoFreeStation:
    case ErrTableLockTimeout:
    case ErrReadLockFailed:
    case ErrRecordLockTimeout:
    case ErrOpenByteTimeout:
    case ErrOtherStationPresent:
    case 10390:
    case ErrNetIoError:
    case ErrRefreshOrMoveFailed:
        return 2;
    default:
        break;
    }
    if (n >= RolledBackCodesFirst && n <= RolledBackCodesLast)
        return 3;
    return 4;
}

int IsamErrorClass()
{
    return IsamErrorClassOf(IsamErrorNr);
}

bool isamEntry(FileBlock *block, int flags)
{
    IsamClearStatus();
    if (!started)
        return isamFailed(ErrNotStarted);
    if (!block)
        return isamFailed(ErrBadBlock);
    // IsamNoBlock is the address 1 and must be recognised before anything reads through the
    // pointer. The flags are not looked at for it.
    if (block == IsamNoBlock)
        return true;
    // The list test comes first, so the validity mark is read only from a block that still exists.
    if (!inOpenList(block) || block->validity != IsamBlockMark)
        return isamFailed(ErrBadBlock);
    // A call from inside a call that holds the call lock keeps that lock for the outer one.
    const bool nested = block->net && block->net->callLocked;
    // Counted before the checks below can fail. isamCall runs isamExitCheck after a failed entry
    // too, so the call still reaches isamNetEndCall.
    if (nested)
        ++block->net->nestedCalls;
    if ((flags & CallChanges) && block->readOnly)
        return isamFailed(ErrReadOnlyBlock);
    if ((flags & CallNeedsTableLock) && block->net && !block->servedFromMemory() &&
        !block->net->locked)
        return isamFailed(ErrChangeWithoutLock);
    if (flags & CallCheckKey) {
        // The flag bits start at 0x100, which leaves the low byte for the key number: CallCheckKey
        // | 3 asks for key 3. Key 0, the data header, is refused.
        const int k = flags & 0xFF;
        if (k < 1 || k > block->nrOfKeys)
            return isamFailed(ErrBadKeyNumber);
    }
    if (block->net && !block->servedFromMemory() && !nested) {
        block->net->callLocked = false;
        if ((flags & CallRefresh) && !isamNetCallRefresh(*block))
            return false;
    }
    return true;
}

void isamExitCheck(FileBlock *block)
{
    if (!started || IsamErrorNr == ErrBadBlock)
        return;
    if (!block || block == IsamNoBlock || !inOpenList(block))
        return;
    // On a read-only or net block a plain file access failure is reported as a net error, which
    // IsamErrorClassOf puts in class 2.
    if (IsamErrorNr == ErrFileAccess && (block->readOnly || block->net))
        IsamErrorNr = ErrNetIoError;
    if (block->net)
        isamNetEndCall(*block);
}

void isamTableFileNames(const QByteArray &name, QByteArray &dat, QByteArray &ix, QByteArray &dia)
{
    QByteArray dataPart, indexPart;
    IsamSplitNames(name, dataPart, indexPart);
    dat = IsamForceExtension(dataPart, IsamDataExtension);
    // The dialog file takes the data part's name, so it stays beside the data file even when the
    // index part names another place.
    dia = IsamForceExtension(dataPart, "DIA");
    ix = IsamForceExtension(indexPart, "IX");
}

bool IsamCreateFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                         const IsamKeyDescs &keys)
{
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    // A later test overwrites an earlier one: with a slot length of 20 and too many keys the
    // caller sees ErrTooManyKeys. A length of 21 is the smallest accepted.
    int32_t refused = 0;
    if (datSLen <= 20)
        refused = ErrRecordTooShort;
    if (nrOfKeys > IsamMaxKeys || nrOfKeys < 0)
        refused = ErrTooManyKeys;
    if (refused)
        return isamFailed(refused);

    QByteArray dat, ix, dia;
    isamTableFileNames(name, dat, ix, dia);
    IsamDeleteFile(ix);
    IsamDeleteFile(dia);
    IsamDeleteFile(dat);
    // The old files need not exist, so failures of the three deletions are dropped.
    IsamClearStatus();

    // Works only as a carrier for the file handles and headers during creation; it never enters
    // the open list.
    FileBlock b;
    IsamSetFileName(b.datFile, dat);
    IsamSetFileName(b.ixFile, ix);
    IsamSetFileName(b.diaFile, dia);
    b.nrOfKeys = uint8_t(nrOfKeys);
    // Entry 0 is the data header and entries 1 to nrOfKeys are the keys, hence one more than the
    // key count.
    b.headers.resize(size_t(nrOfKeys) + 1);

    bool datCreated = false, ixCreated = false;
    bool ok = writeNewDataFile(b, datSLen);
    // Taken before the close, while an open handle still shows that the file was created.
    datCreated = b.datFile.isOpen();
    if (ok)
        ok = IsamCloseFile(b.datFile);
    if (ok && nrOfKeys > 0) {
        ok = writeNewIndexFile(b, nrOfKeys, keys);
        ixCreated = b.ixFile.isOpen();
        if (ok)
            ok = IsamCloseFile(b.ixFile);
    }
    if (!ok) {
        // Closing and deleting change the status, so the error that caused the failure is kept
        // aside and restored afterwards.
        IsamStatusImage saved;
        IsamSaveStatus(saved);
        if (b.ixFile.isOpen())
            IsamCloseFile(b.ixFile);
        if (b.datFile.isOpen())
            IsamCloseFile(b.datFile);
        if (ixCreated || (nrOfKeys > 0 && IsamFileExists(ix)))
            IsamDeleteFile(ix);
        if (datCreated || IsamFileExists(dat))
            IsamDeleteFile(dat);
        IsamRestoreStatus(saved);
        FileDosFunction = IsamDosFunction;
        return false;
    }
    return true;
}

bool IsamOpenFileBlock(FileBlock *&block, const QByteArray &name, bool readOnly,
                       bool allReadOnly, bool save, bool net, bool mitMem)
{
    block = nullptr;
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    if (allReadOnly)
        readOnly = true;
    const bool saveMode = save && !readOnly;
    const bool shared = net && IsamLockMode == 2;
    // A net open needs the dialog file unless everything is read-only, a local open only in save
    // mode. A net open with readOnly but not allReadOnly therefore needs one too, yet cannot
    // create it and is refused below if it is absent.
    const bool diaNeeded = net ? !allReadOnly : saveMode;

    auto owned = std::make_unique<FileBlock>();
    FileBlock &b = *owned;
    QByteArray dat, ix, dia;
    isamTableFileNames(name, dat, ix, dia);
    IsamSetFileName(b.datFile, dat);
    IsamSetFileName(b.ixFile, ix);
    IsamSetFileName(b.diaFile, dia);
    b.readOnly = readOnly;
    b.saveMode = saveMode;

    bool diaExisted = false, diaCreated = false;
    // Only a lock or sharing conflict is a timeout of the open byte; a file whose content
    // cannot be read stays a failed file operation, which no retry mends.
    auto netError = [net]() {
        if (net && IsamErrorNr == ErrFileAccess &&
            (IsamDosError == WinLockViolation || IsamDosError == WinSharingViolation))
            IsamErrorNr = ErrOpenByteTimeout;
        return false;
    };
    // Takes back whatever has been opened so far and always answers false. The error is translated
    // and saved first because the closes overwrite it. Only a dialog file created by this call is
    // deleted; an existing one may hold a journal.
    auto undo = [&]() {
        netError();
        IsamStatusImage saved;
        IsamSaveStatus(saved);
        isamNetAbandon(b);
        IsamForgetPages(b);
        if (b.ixFile.isOpen())
            IsamCloseFile(b.ixFile);
        if (b.datFile.isOpen())
            IsamCloseFile(b.datFile);
        if (b.diaFile.isOpen())
            IsamCloseFile(b.diaFile);
        if (diaCreated)
            IsamDeleteFile(b.diaFile);
        IsamRestoreStatus(saved);
        return false;
    };

    // Dialog file.
    if (IsamOpenFile(b.diaFile, shared, readOnly, false)) {
        diaExisted = true;
    } else if (IsamErrorNr == ErrFileNotFound) {
        if (diaNeeded) {
            if (readOnly)
                return isamFailed(ErrDialogFileNeedsRecovery);
            IsamClearStatus();
            const uint8_t zero = 0;
            if (!IsamCreateFile(b.diaFile, false))
                return undo();
            diaCreated = true;
            // The new file is closed and reopened with the same shared and readOnly arguments as
            // an existing one.
            if (!IsamWriteAt(b.diaFile, 0, 1, &zero) || !IsamCloseFile(b.diaFile) ||
                !IsamOpenFile(b.diaFile, shared, readOnly, false))
                return undo();
        } else {
            IsamClearStatus();
        }
    } else {
        // Nothing has been opened at this point, so there is nothing to undo.
        return netError();
    }
    if (shared && !allReadOnly && b.diaFile.isOpen() && !isamNetLockOpenByte(b))
        return undo();

    // Data and index files.
    if (!IsamOpenFile(b.datFile, shared, readOnly, mitMem)) {
        // A reorganisation broken off left the records in the save file: report it rather
        // than let a new, empty table take its place.
        if (IsamErrorNr == ErrFileNotFound && IsamFileExists(IsamForceExtension(dat, "SAV")))
            isamFailed(ErrSaveFilePresent);
        return undo();
    }
    // The number of keys is known only once header 0 has been read, so the header array starts
    // with one entry and grows afterwards.
    b.headers.resize(1);
    uint8_t inUse = 0;
    if (!IsamReadHeader(b, 0, &inUse))
        return undo();
    if (b.nrOfKeys > IsamMaxKeys) {
        isamFailed(ErrHeaderTooManyKeys);
        return undo();
    }
    if (!isamSlotLengthFits(b.datSLen()))
        return undo();
    b.headers.resize(size_t(b.nrOfKeys) + 1);
    if (b.nrOfKeys > 0) {
        if (!IsamOpenFile(b.ixFile, shared, readOnly, mitMem)) {
            // Running out of file handles says nothing about the index, so that error is kept;
            // other failures are reported as an unusable index.
            if (IsamErrorNr != ErrTooManyOpenFiles)
                IsamErrorNr = ErrIndexUnusable;
            return undo();
        }
        if (!readKeyHeaders(b))
            return undo();
    }
    // Flushing and closing a local block without save mode write this byte as 0. Another value
    // means the file was not left in that state, and the open is refused.
    if (inUse != 0) {
        isamFailed(ErrIndexUnusable);
        return undo();
    }

    if (net) {
        // Stations, and recovery of the dialog file; the open-in-progress byte goes last.
        if (!isamNetOpen(b, shared, allReadOnly))
            return undo();
        if (shared && !allReadOnly && b.diaFile.isOpen() && !isamNetReleaseOpenByte(b))
            return undo();
    } else if (b.diaFile.isOpen() && !checkJournal(b)) {
        // A journal left behind is replayed before anything else happens.
        return undo();
    }
    // The counts of the headers as they stand now must fit their files.
    for (int k = 0; k <= b.nrOfKeys; ++k) {
        if (!isamHeaderFits(b, k, b.header(k)))
            return undo();
    }

    // The dialog file was opened only to look for something to recover. It is closed now and,
    // unless the open is read-only, removed.
    if (b.diaFile.isOpen() && !diaNeeded) {
        if (!IsamCloseFile(b.diaFile))
            return undo();
        if (!readOnly && diaExisted)
            IsamDeleteFile(b.diaFile);
        IsamClearStatus();
    }
    b.validity = IsamBlockMark;
    // Moving the pointer into the list does not move the block itself, so b still refers to it on
    // the next line.
    openBlocks().push_back(std::move(owned));
    block = &b;
    return true;
}

bool IsamFlushFileBlock(FileBlock *block)
{
    // For a read-only block or one in save mode neither branch applies, and the flush succeeds
    // without writing.
    return isamCall(block, 0, [&](FileBlock &b) {
        bool ok = true;
        if (b.net && !b.readOnly && !b.saveMode) {
            ok = isamNetFlush(b);
        } else if (!b.readOnly && !b.saveMode) {
            if (b.changed)
                ok = IsamFlushHeaders(b);
            ok = ok && IsamWriteHeader(b, 0, 0) && IsamFlushFile(b.datFile, false);
            if (ok && b.nrOfKeys > 0 && b.changed)
                ok = IsamFlushFile(b.ixFile, false);
            // Cleared only after every step succeeded, so a later flush after a failure writes
            // everything again.
            if (ok)
                b.changed = false;
        }
        return ok;
    });
}

bool IsamCloseFileBlock(FileBlock *&block)
{
    // isamCall does not fit here, because a successful close destroys the block before an exit
    // check could use it. The exit check is called by hand on the paths where the block survives.
    if (!isamEntry(block, 0)) {
        isamExitCheck(block);
        return false;
    }
    // isamEntry lets IsamNoBlock through, so it has to be caught here before the pointer is used.
    if (!inOpenList(block))
        return isamFailed(ErrBlockNotOpen);
    FileBlock &b = *block;
    // Up to the header writes below, a failure leaves the block open and in the list, so the close
    // can be tried again.
    if (b.net && !isamNetCloseLocks(b)) {
        isamExitCheck(block);
        return false;
    }
    if ((!b.net || IsamLockMode == 0) && !b.saveMode && !b.readOnly) {
        if (!IsamFlushHeaders(b) || !IsamWriteHeader(b, 0, 0)) {
            isamExitCheck(block);
            return false;
        }
    }
    // From here on the close goes through to the end. Each call stands before "&& ok", so it runs
    // even when an earlier step failed and no file is left out.
    bool ok = isamNetCloseState(b);
    if (b.diaFile.isOpen())
        ok = IsamCloseFile(b.diaFile) && ok;
    IsamForgetPages(b);
    if (b.ixFile.isOpen())
        ok = IsamCloseFile(b.ixFile) && ok;
    if (b.datFile.isOpen())
        ok = IsamCloseFile(b.datFile) && ok;
    b.validity = 0;
    auto &blocks = openBlocks();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->get() == &b) {
            // Destroys the block, so b must not be used after this.
            blocks.erase(it);
            break;
        }
    }
    block = nullptr;
    if (!ok)
        isamFail(ErrCloseFailed);
    return ok;
}

bool IsamDeleteFileBlock(const QByteArray &name)
{
    if (!isamEntry(IsamNoBlock, 0))
        return false;
    QByteArray dat, ix, dia;
    isamTableFileNames(name, dat, ix, dia);
    // A table without keys has no index file, and a dialog file may be absent too. Their results
    // are dropped, and only the data file decides the answer.
    IsamDeleteFile(ix);
    IsamClearStatus();
    IsamDeleteFile(dia);
    IsamClearStatus();
    return IsamDeleteFile(dat);
}

} // namespace qdisam
