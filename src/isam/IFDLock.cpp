// The lock policy of the driver: which locks a write takes, and how the state the caller set up
// before the call is put back.
#include "isam/IFDriverLow.h"
#include "isam/IFDriverRing.h"
#include "isam/IsamError.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include <algorithm>

namespace qdisam {

// Takes and returns the table and record locks of a driver. The lock calls answer -1 when there is
// nothing to do, 0 when they took the lock themselves and above 0 on failure, and only a 0 obliges
// the caller to release. SetExternLockData must record the caller's locks before a call takes its
// own, because ResetLockStatus goes back to that record. The station-wide test asks the registered
// drivers of the open-file ring.
bool ThisStationHoldsNoLock()
{
    for (OpenDriverList *slot : isamRingSlots()) {
        if (slot->DPtr_ && isamDriverValid(slot->DPtr_) && (*slot->DPtr_)->LockIsLeft())
            return false;
    }
    return true;
}

bool IFDriverLow::IsLocked()
{
    return FileBlockPtr && biFileBlockIsLocked(true);
}

bool IFDriverLow::IsReadLocked()
{
    return FileBlockPtr && biFileBlockIsReadLocked(true);
}

int32_t IFDriverLow::LockFileBlockAndCheck()
{
    if (!Net || IsLocked())
        return -1;
    return lockTableRepairing();
}

int32_t IFDriverLow::lockTableRepairing()
{
    const int32_t r = biLockFileBlock();
    if (r == 0 || IsamErrorNr != ErrIndexUnusable || ReadOnly)
        return r;
    // A station died inside its change: rebuild and reopen as an open would, with the same
    // question, then lock again. Declined, the 10010 stays with the caller.
    IsamStatusImage status;
    // The callback may run calls of its own that change the status; if the user declines, the
    // caller must still find the original error.
    IsamSaveStatus(status);
    const bool yes = FuncYesNoRequest && FuncYesNoRequest(DriverName, IUIndexDefect);
    IsamRestoreStatus(status);
    if (!yes)
        return r;
    // Raised to at least 4, since a class of 0 would be read as a lock taken.
    if (!RebuildPrim() || !OpenIFD(false))
        return std::max<int32_t>(IFDErrorClass, 4);
    return biLockFileBlock();
}

int32_t IFDriverLow::ReadLockFileBlockAndCheck()
{
    if (!Net || IsLocked() || IsReadLocked())
        return -1;
    return biReadLockFileBlock();
}

// Both outputs report only locks taken here, so a lock the caller already held is not released by
// DepUnLockFBAndRec. If the table lock fails, the record lock is not tried.
void IFDriverLow::LockFBAndRec(bool LockFB, bool &FBLocked, int32_t LockRec, int32_t &RecLocked)
{
    FBLocked = false;
    RecLocked = 0;
    if (LockFB) {
        const int32_t r = LockFileBlockAndCheck();
        if (r > 0) {
            PushErrorSelfM1IE00(1);
            return;
        }
        FBLocked = r == 0;
    }
    if (LockRec > 0 && Net && !biRecIsLocked(LockRec, true)) {
        if (biLockRec(LockRec) == 0) {
            RecLocked = LockRec;
        } else if (DebugStack *s = activeDebugStack()) {
            s->PushError(IFDAdresse, -1, IsamErrorNr, 0, LockRec, 2);
        }
    }
}

void IFDriverLow::DepUnLockFBAndRec(bool &FBLocked, int32_t &RecLocked)
{
    if (FBLocked) {
        if (ResetLockStatus() > 0) {
            if (DebugStack *s = activeDebugStack())
                s->PushError(IFDAdresse, 4, IsamErrorNr, 0, 0, 1);
        }
        FBLocked = false;
    }
    if (RecLocked > 0) {
        if (biUnLockRec(RecLocked) > 0) {
            if (DebugStack *s = activeDebugStack())
                s->PushError(IFDAdresse, 4, IsamErrorNr, 0, RecLocked, 2);
        }
        RecLocked = 0;
    }
}

// A plain unlock would also drop a lock the caller had set before the call.
int32_t IFDriverLow::ResetLockStatus()
{
    if (ExternReadLock)
        return biReadLockFileBlock();
    if (ExternLock)
        return biLockFileBlock();
    return biUnLockFileBlock();
}

void IFDriverLow::SetExternLockData()
{
    ExternLock = false;
    ExternReadLock = false;
    if (FileBlockPtr && Net) {
        ExternLock = IsLocked();
        ExternReadLock = IsReadLocked();
    }
}

void IFDriverLow::ResetExternLockData()
{
    ExternLock = false;
    ExternReadLock = false;
}

} // namespace qdisam
