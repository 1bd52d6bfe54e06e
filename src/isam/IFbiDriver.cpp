/*
 * Carries one table's file operations: a call of the file layer runs inside retry or retryShort,
 * IsLockError decides whether it runs again, and the error class of the status is the answer.
 * Records travel through three buffers. A read normally lands in the temp buffer, and
 * CopyTempBuffer then moves it to the work and save buffers, so a failed read does not cost the
 * caller the current record. Writes and deletes take the work buffer and WorkRefNr, so these must
 * be set first. The lock counter, the keep flag and the delay are module state shared by the
 * drivers.
 */
#include "isam/IFbiDriver.h"

#include "isam/IsamData.h"
#include "isam/IsamEngine.h"
#include "isam/IsamError.h"
#include "isam/IsamIntern.h"
#include "isam/IsamNet.h"
#include "isam/IsamVarRec.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace qdisam {

// Set anew before each retry loop, to 0 or to Retries - Retries / 8, so a count never carries over
// from one operation to the next.
uint16_t LockRetryCount = 0;
// Good for one read: hbiGetRec skips the copy to the work buffer when it is set and clears it
// afterwards, even when the read failed.
bool KeepWorkBuffer = false;
int32_t IFDLockDelay = 30;

namespace {

// Above 0 only after a start that got page buffers; a failed stop leaves it as it was.
int32_t startedBuffers = 0;

// Writes the work buffer as a new record (add, ref receives its number) or over record ref; a
// variable-length record needs its write length.
void writeWorkRecord(IFbiDriver &d, bool add, int32_t &ref)
{
    if (!d.VarRec) {
        if (add)
            IsamAddRec(d.FileBlockPtr, ref, d.WorkBuffer);
        else
            IsamPutRec(d.FileBlockPtr, ref, d.WorkBuffer);
    } else if (d.WriteWorkLen > 0) {
        if (add)
            VarRecAdd(d.FileBlockPtr, ref, d.WorkBuffer, d.WriteWorkLen);
        else
            VarRecPut(d.FileBlockPtr, ref, d.WorkBuffer, d.WriteWorkLen);
        // The length becomes that of the record in the work buffer, so a later SaveWorkBuffer
        // copies just these bytes.
        d.WorkLen = d.WriteWorkLen;
    } else {
        // Length 0 is what ResetUserWorkLen leaves behind, so the caller must set WriteWorkLen
        // before each variable-length write.
        isamFail(ErrVarRecWithoutLength);
    }
}

} // namespace

// ---- Module routines -------------------------------------------------------------------------

void LockWait(int32_t n)
{
    const int32_t d = IFDLockDelay;
    // With the default delay of 30, n = 0 gives a range of 90 ms and n = -1 one of 30 ms. The
    // random part spreads out stations that wait for the same lock.
    const int32_t m = n >= 0 ? 3 * d : d;
    // A delay of 0 or less turns waiting off and keeps random from getting an empty range.
    if (m <= 0)
        return;
    IsamDelay(m - isamEnvironment().random(m));
}

QByteArray EngineVersion()
{
    return "05.53";
}

int32_t biInitIsam(int lockMode, int buffers)
{
    IsamReFind = true;
    startedBuffers = IsamInit(lockMode, buffers);
    return startedBuffers;
}

bool biExitIsam()
{
    if (!IsamExit())
        return false;
    startedBuffers = 0;
    return true;
}

bool biIsamStarted()
{
    // Both must hold: buffers were obtained by biInitIsam, and the engine itself still reports
    // that it runs.
    return startedBuffers > 0 && isamStarted();
}

int32_t biVarRecBufferSize()
{
    return VarRecBufferSize();
}

bool biAllocVarRecBuffer(int32_t size)
{
    // Three cases: 0 or less frees the buffer and answers how that went, more than 65535 answers
    // false and leaves the buffer alone, and the rest fits the uint16_t below.
    if (size <= 0 || size > 65535)
        return size <= 0 && VarRecBufferFree();
    return VarRecBufferAlloc(uint16_t(size));
}

void biFreeVarRecBuffer()
{
    VarRecBufferFree();
}

// ---- The driver ------------------------------------------------------------------------------

IFbiDriver::~IFbiDriver() = default;

QByteArray IFbiDriver::BuildKey(const void *DatS, uint16_t KeyNr)
{
    // Without a key procedure every key is empty. A longer key is cut to 50 bytes here, so adding
    // and deleting a key work with the same cut form.
    return UserBuildKey ? UserBuildKey(DatS, KeyNr).left(IFDMaxKeyLen) : QByteArray();
}

void IFbiDriver::biFlushBuffer()
{
    // The class is dropped here; a caller that needs the outcome reads it from the status.
    retry([this] { IsamFlushFileBlock(FileBlockPtr); });
}

int32_t IFbiDriver::biFileLen(int32_t &FL)
{
    return retry([&] { FL = IsamFileLen(FileBlockPtr); });
}

int32_t IFbiDriver::biUsedRecs(int32_t &UR)
{
    return retry([&] { UR = IsamUsedRecs(FileBlockPtr); });
}

int32_t IFbiDriver::biFreeRecs(int32_t &FR)
{
    return retry([&] { FR = IsamFreeRecs(FileBlockPtr); });
}

int32_t IFbiDriver::biCloseFileBlock()
{
    return retry([this] { IsamCloseFileBlock(FileBlockPtr); });
}

int32_t IFbiDriver::biDeleteFileBlock()
{
    // Works by file name and not through FileBlockPtr, so no open block is needed.
    return retry([this] { IsamDeleteFileBlock(FileName); });
}

int32_t IFbiDriver::biLockFileBlock()
{
    // The counter starts near its end and not at 0: with Retries 20 it starts at 20 - 20 / 8 = 18.
    return retryShort([this] { IsamLockFileBlock(FileBlockPtr); });
}

int32_t IFbiDriver::biReadLockFileBlock()
{
    return retryShort([this] { IsamReadLockFileBlock(FileBlockPtr); });
}

int32_t IFbiDriver::biLockRec(int32_t Rec)
{
    retryShort([&] { IsamLockRec(FileBlockPtr, Rec); });
    // Replaced only after the loop, so IsLockError still judges the original code; the class is
    // then taken from the new one.
    if (IsamErrorNr == ErrNoMemoryForRecordLocks)
        IsamErrorNr = ErrRecordLockFailed;
    return StatusClass();
}

int32_t IFbiDriver::biGetRec(int32_t RefNr)
{
    TempRefNr = RefNr;
    LockRetryCount = 0;
    // Asked once before the loop, so each try reads in the same way.
    const bool locked =
        IsamPeekFileBlockIsReadLocked(FileBlockPtr) || IsamPeekFileBlockIsLocked(FileBlockPtr);
    uint8_t *target = MitMem ? WorkBuffer : TempBuffer;
    do {
        if (VarRec) {
            // Set again on each pass, because TempLen takes the length that came back and would
            // otherwise cap the next try. With ReadWorkLen 65520 and a buffer of 200 bytes the
            // limit is 200.
            TempLen = std::min(ReadWorkLen, BufferSize);
            int32_t length = TempLen;
            VarRecGet(FileBlockPtr, RefNr, target, length, locked);
            TempLen = uint16_t(length);
        } else if (locked) {
            IsamGetRecUnderLock(FileBlockPtr, RefNr, TempBuffer);
        } else {
            IsamGetRec(FileBlockPtr, RefNr, target);
        }
    } while (IsLockError());
    if (!IsamSuccess && IsamErrorNr == ErrRecordLockedElsewhere) {
        // Another station's record lock hid the first four bytes: the record is live.
        IsamClearStatus();
        std::memset(TempBuffer, 0, 4);
    }
    if (IsamSuccess) {
        WorkRefNr = TempRefNr;
        // A free slot begins with its chain link, which is the next free number or -1 and so never
        // 0. A live record must therefore keep its first int32 at 0.
        if (intern::firstInt(target) != 0)
            isamFail(ErrRecordDeleted);
    }
    return StatusClass();
}

int32_t IFbiDriver::biAddRec()
{
    int32_t ref = -1;
    const int32_t cls = retry([&] { writeWorkRecord(*this, true, ref); });
    // A failed add leaves no usable number, even if the file layer had already handed one out.
    WorkRefNr = cls > 0 ? -1 : ref;
    ResetUserWorkLen();
    return cls;
}

int32_t IFbiDriver::biPutRec()
{
    const int32_t cls = retry([this] { writeWorkRecord(*this, false, WorkRefNr); });
    ResetUserWorkLen();
    return cls;
}

int32_t IFbiDriver::biDeleteRec()
{
    const int32_t cls = retry([this] {
        if (VarRec)
            VarRecDelete(FileBlockPtr, WorkRefNr);
        else
            IsamDeleteRec(FileBlockPtr, WorkRefNr);
    });
    ResetUserWorkLen();
    return cls;
}

int32_t IFbiDriver::biOpenFileBlock()
{
    // Checked before the file is touched; the open later reads KeyDescr up to NrOfKeys and relies
    // on this check for it.
    const int32_t c = CheckIFDriver();
    if (c > 0) {
        isamFail(c);
        return StatusClass();
    }
    const int32_t cls = retryShort([this] {
        IsamOpenFileBlock(FileBlockPtr, FileName, ReadOnly, AllReadOnly, Save, Net, MitMem);
    });
    if (cls > 0 || !FileBlockPtr)
        return cls;
    FileBlock &b = *FileBlockPtr;
    int32_t mismatch = 0;
    // The file's own headers are compared with the definition, since a wrong record length or key
    // layout would make later reads and writes hit the wrong bytes.
    if (b.datSLen() != DatSLen) {
        mismatch = ErrSlotLengthMismatch;
    } else if (b.nrOfKeys != NrOfKeys) {
        mismatch = ErrKeysMismatch;
    } else {
        for (int k = 1; k <= NrOfKeys && mismatch == 0; ++k) {
            const KeyDescriptorDef &d = KeyDescr[k - 1];
            const HeaderState &h = b.header(k);
            if (h.keyLen != d.KeyLen || (h.duplicates != 0) != d.AllowDupKey)
                mismatch = ErrKeysMismatch;
        }
    }
    if (mismatch == 0)
        return 0;
    // Close first, then report: the close leaves its own result in the status, and the mismatch
    // code must be the one that stays.
    const int32_t code = biCloseFileBlock() > 0 ? ErrMismatchCloseFailed : mismatch;
    isamFail(code);
    return StatusClass();
}

int32_t IFbiDriver::biCreateFileBlock()
{
    const int32_t c = CheckIFDriver();
    if (c > 0) {
        isamFail(c);
        return StatusClass();
    }
    // CheckIFDriver has limited NrOfKeys to IsamMaxKeys, so the loop stays inside pairs.
    IsamKeyDescs pairs = {};
    for (int k = 1; k <= NrOfKeys; ++k)
        pairs[k - 1] = {KeyDescr[k - 1].KeyLen, uint8_t(KeyDescr[k - 1].AllowDupKey ? 1 : 0)};
    return retry([&] { IsamCreateFileBlock(FileName, DatSLen, NrOfKeys, pairs); });
}

int32_t IFbiDriver::biUnLockFileBlock()
{
    // A table opened without Net has no file lock to give back; the status is left untouched.
    if (!Net)
        return 0;
    IsamUnLockFileBlock(FileBlockPtr);
    return StatusClass();
}

int32_t IFbiDriver::biUnLockRec(int32_t Rec)
{
    IsamUnLockRec(FileBlockPtr, Rec);
    return StatusClass();
}

int32_t IFbiDriver::biUnLockAllRecs()
{
    IsamUnLockAllRecs(FileBlockPtr);
    return StatusClass();
}

bool IFbiDriver::biRecIsLocked(int32_t Rec, bool Peek)
{
    return Peek ? IsamPeekRecIsLocked(FileBlockPtr, Rec) : IsamRecIsLocked(FileBlockPtr, Rec);
}

bool IFbiDriver::biaRecIsLocked(bool Peek)
{
    return Peek ? IsamPeekAnyRecIsLocked(FileBlockPtr) : IsamAnyRecIsLocked(FileBlockPtr);
}

bool IFbiDriver::biFileBlockIsLocked(bool Peek)
{
    return Peek ? IsamPeekFileBlockIsLocked(FileBlockPtr) : IsamFileBlockIsLocked(FileBlockPtr);
}

bool IFbiDriver::biFileBlockIsReadLocked(bool Peek)
{
    return Peek ? IsamPeekFileBlockIsReadLocked(FileBlockPtr)
                : IsamFileBlockIsReadLocked(FileBlockPtr);
}

int32_t IFbiDriver::biMinimumDatKeys(int32_t Space, bool Peek)
{
    return Peek ? IsamPeekMinimumDatKeys(FileBlockPtr, Space)
                : IsamMinimumDatKeys(FileBlockPtr, Space);
}

int32_t IFbiDriver::biKeyRecordSize(bool Peek)
{
    return Peek ? IsamPeekKeyRecordSize(FileBlockPtr) : IsamKeyRecordSize(FileBlockPtr);
}

int32_t IFbiDriver::biDatRecordSize(bool Peek)
{
    return Peek ? IsamPeekDatRecordSize(FileBlockPtr) : IsamDatRecordSize(FileBlockPtr);
}

int IFbiDriver::biGetInternalDialogID()
{
    return IsamGetInternalDialogID(FileBlockPtr);
}

int32_t IFbiDriver::CheckIFDriver() const
{
    if (FileName.isEmpty())
        return ErrEmptyFileName;
    if (!WorkBuffer)
        return ErrNoWorkBuffer;
    if (!TempBuffer)
        return ErrNoTempBuffer;
    if (!SaveBuffer)
        return ErrNoSaveBuffer;
    // The shortest slot accepted is 22 bytes.
    if (DatSLen <= 21)
        return ErrSlotTooShort;
    if (NrOfKeys > IsamMaxKeys)
        return ErrDriverTooManyKeys;
    // A table without keys is valid and may leave KeyDescr null, so this comes before the null
    // check.
    if (NrOfKeys == 0)
        return 0;
    if (!KeyDescr)
        return ErrNoKeyDescr;
    for (int k = 0; k < NrOfKeys; ++k) {
        const KeyDescriptorDef &d = KeyDescr[k];
        if (!d.Initialized)
            return ErrKeyNotInitialized;
        if (d.KeyLen == 0)
            return ErrKeyLengthZero;
        if (d.KeyLen > IFDMaxKeyLen)
            return ErrDriverKeyTooLong;
    }
    return 0;
}

void IFbiDriver::CopyTempBuffer()
{
    // With MitMem no bytes are taken from the temp buffer; only length and number move over before
    // the work buffer is saved.
    if (MitMem) {
        WorkLen = TempLen;
        WorkRefNr = TempRefNr;
        SaveWorkBuffer();
        return;
    }
    copyRecord(WorkBuffer, WorkLen, WorkRefNr, TempBuffer, TempLen, TempRefNr);
    copyRecord(SaveBuffer, SaveLen, SaveRefNr, TempBuffer, TempLen, TempRefNr);
}

void IFbiDriver::SaveWorkBuffer()
{
    copyRecord(SaveBuffer, SaveLen, SaveRefNr, WorkBuffer, WorkLen, WorkRefNr);
}

void IFbiDriver::copyRecord(uint8_t *to, uint16_t &toLen, int32_t &toRef, const uint8_t *from,
                            uint16_t fromLen, int32_t fromRef)
{
    if (VarRec)
        toLen = fromLen;
    toRef = fromRef;
    // A variable-length copy moves only fromLen bytes, so the target keeps older bytes beyond
    // them. The two buffers must not overlap.
    std::memcpy(to, from, VarRec ? fromLen : DatSLen);
}

void IFbiDriver::ResetUserWorkLen()
{
    // Both lengths count for one operation only.
    WriteWorkLen = 0;
    ReadWorkLen = 65520;
}

int32_t IFbiDriver::iGetStartingLongInt(int32_t RefNr, int32_t &Buf)
{
    retry([&] { IsamGetStartingLongInt(FileBlockPtr, RefNr, Buf); });
    const int32_t code = IsamErrorNr;
    // A short read just means the walk passed the end of the file, so the status is cleared; the
    // code is still returned to stop the walk.
    if (code == ErrShortRead)
        IsamClearStatus();
    return code;
}

bool IFbiDriver::iThisRecIsValid(int32_t NRef)
{
    IsamClearStatus();
    int32_t v = -1;
    return iGetStartingLongInt(NRef, v) == 0 && v == 0;
}

bool IFbiDriver::iFindNextValidRec(int32_t &NRef)
{
    IsamClearStatus();
    for (;;) {
        // NRef is stepped before the read: starting at 0 tests slot 1 first, and passing the
        // number just found continues the walk. After false, the status tells a real error from
        // the end of the file.
        ++NRef;
        int32_t v = -1;
        if (iGetStartingLongInt(NRef, v) != 0)
            return false;
        if (v == 0)
            return true;
    }
}

bool IFbiDriver::iFindPrevValidRec(int32_t &PRef)
{
    IsamClearStatus();
    if (PRef <= 0)
        return false;
    for (;;) {
        --PRef;
        // Slot 0 is the file header, so the walk ends before it: from 3 it tests 2, then 1, then
        // answers false.
        if (PRef <= 0)
            return false;
        int32_t v = -1;
        if (iGetStartingLongInt(PRef, v) != 0)
            return false;
        if (v == 0)
            return true;
    }
}

int32_t IFbiDriver::hbiGetRec(int32_t RefNr)
{
    const int32_t cls = biGetRec(RefNr);
    if (cls == 0 && !KeepWorkBuffer)
        CopyTempBuffer();
    KeepWorkBuffer = false;
    ResetUserWorkLen();
    return cls;
}

int32_t IFbiDriver::hbiDeleteRec()
{
    const int32_t cls = biDeleteRec();
    // Cleared even when the delete failed, so a later put cannot reuse the number by accident.
    WorkRefNr = -1;
    return cls;
}

} // namespace qdisam
