#pragma once
// Net mode of the ISAM engine: stations sharing a table through its dialog file, the table's
// exclusive and read locks, record locks and the change signalling between stations.
#include "isam/IsamTypes.h"

namespace qdisam {

constexpr int16_t IsamDialogMarker = 2000;
constexpr int32_t IsamPresenceBase = 0x7FFFFFFF; // presence byte of station s: base - s
constexpr int32_t IsamPresenceProbeStart = 0x7FFF0001;
constexpr int32_t IsamPresenceProbeLength = 65535;
constexpr int32_t IsamOpenByte = 3;
constexpr int IsamNetShortWait = 768;
constexpr int IsamNetLongWait = 4 * 768;
constexpr int IsamNetStep = 64;

// ---- Public operations --------------------------------------------------------------------

bool IsamLockFileBlock(FileBlock *block);
bool IsamReadLockFileBlock(FileBlock *block);
bool IsamUnLockFileBlock(FileBlock *block);
bool IsamFileBlockIsLocked(FileBlock *block);
bool IsamFileBlockIsReadLocked(FileBlock *block);
bool IsamPeekFileBlockIsLocked(FileBlock *block);
bool IsamPeekFileBlockIsReadLocked(FileBlock *block);
bool IsamLockRec(FileBlock *block, int32_t refNr);
bool IsamUnLockRec(FileBlock *block, int32_t refNr);
bool IsamUnLockAllRecs(FileBlock *block);
bool IsamRecIsLocked(FileBlock *block, int32_t refNr);
bool IsamAnyRecIsLocked(FileBlock *block);
bool IsamPeekRecIsLocked(FileBlock *block, int32_t refNr);
bool IsamPeekAnyRecIsLocked(FileBlock *block);
int IsamGetInternalDialogID(FileBlock *block);

// ---- Steps for the file layer -------------------------------------------------------------

// Slot width of a table with n keys.
inline int16_t isamSlotWidth(int nrOfKeys)
{
    return int16_t((nrOfKeys + 1) / 8 + 1);
}

// Open: locks the open-in-progress byte of a shared block (10355).
bool isamNetLockOpenByte(FileBlock &block);
// Open: releases it again (10342); keeps a pending error.
bool isamNetReleaseOpenByte(FileBlock &block);
// Open, after the data and index files: checks the dialog file, takes a station number,
// recovers or initialises the file and creates the net state.
bool isamNetOpen(FileBlock &block, bool shared, bool allReadOnly);
// Undoes isamNetOpen after a later failure (presence byte released, state freed).
void isamNetAbandon(FileBlock &block);
// Close, before anything is written: releases the record locks (10323) and a held table lock
// with write-back (10322).
bool isamNetCloseLocks(FileBlock &block);
// Close: releases the presence byte (10341) and frees the state.
bool isamNetCloseState(FileBlock &block);
// Flush under the exclusive lock: write-back and signalling.
bool isamNetFlush(FileBlock &block);
// Entry check of a call with the refresh flag (10399).
bool isamNetCallRefresh(FileBlock &block);
// Exit check: releases the call lock (10341).
void isamNetEndCall(FileBlock &block);

} // namespace qdisam
