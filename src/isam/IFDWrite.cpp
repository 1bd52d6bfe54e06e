// Writing through the driver: adding, changing and deleting records with all their keys, the
// automatic numbers, and the single key writes.
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamIntern.h"
#include "isam/IsamStatus.h"

#include "base/IFDKey.h"

#include <climits>
#include <cstring>
#include <vector>

namespace qdisam {

namespace {

// A key missing on delete is no failure: it is noted for the debug stack and the status
// cleared. True when that was the failure.
bool deleteKeyNotFoundNoted()
{
    if (IsamErrorNr != ErrDeleteKeyNotFound)
        return false;
    if (DebugStack *s = activeDebugStack())
        s->PosErrorDelKey = true;
    IsamClearStatus();
    return true;
}

} // namespace

using intern::cut;

// The save buffer holds the record as last read or written, so this tells whether the pending
// change moves the record in this key.
bool IFDriver::KeyChanged(uint16_t KeyNr)
{
    return BuildKey(WorkBuffer, KeyNr) != BuildKey(SaveBuffer, KeyNr);
}

// Ends a write after success and failure alike; failures have been pushed by then, so clearing the
// status loses none. It also lets IsamSuccess speak for the flush alone. The locks go last, so the
// flush happens while they are still held.
void IFDriver::finishWrite(bool &fbLocked, int32_t &recLocked)
{
    IsamClearStatus();
    if (FlushAfterWrite && FileBlockPtr) {
        biFlushBuffer();
        if (!IsamSuccess)
            pushEngineError(0, WorkRefNr, 90);
    }
    DepUnLockFBAndRec(fbLocked, recLocked);
}

// Runs a write inside a sub function. The callback records in fb and rec which locks it took and
// returns true to have them released by finishWrite. It returns false only if it has already
// released them itself.
template <typename Write> void IFDriver::writeFrame(uint16_t number, Write write)
{
    const uint16_t previous = InitSubFunction(number);
    bool fb = false;
    int32_t rec = 0;
    if (write(fb, rec))
        finishWrite(fb, rec);
    ExitSubFunction(previous);
}

// ---- Automatic numbers ---------------------------------------------------------------------

void IFDriver::CreateAKPrim(uint16_t KeyNr, const QByteArray &MainLink, int32_t *AutoKey,
                            int32_t InitValue, int32_t IncValue)
{
    // Finds the highest number in use under the prefix and adds the increment. If the last key
    // carries 41, an increment of 1 gives 42, but an InitValue of 100 gives 100.
    const uint16_t previous = InitSubFunction(171);
    const QByteArray prefix = cut(MainLink);
    // Padded with 0xFF to full key length and paired with the largest reference, the search key
    // sorts behind every key of this prefix. Searching backwards from it meets the highest one
    // first.
    QByteArray s = prefix + QByteArray(IFDMaxKeyLen - prefix.size(), char(0xFF));
    int32_t ref = INT32_MAX;
    const int32_t cls = biFindKeyAndRef(KeyNr, ref, s, -1);
    if (cls >= 2) {
        pushEngineError(KeyNr, 0, 1);
        ExitSubFunction(previous);
        return;
    }
    int32_t number = InitValue;
    // Class 1 means that no key lies before the search key. Then, as when the key found belongs to
    // another prefix, the number stays at InitValue.
    if (cls == 1) {
        IsamClearStatus();
    } else if (s.startsWith(prefix)) {
        // Exactly five bytes must follow the prefix; any other length is not prefix plus number
        // and cannot be decoded.
        if (s.size() != prefix.size() + 5) {
            pushError(ErrAutoNumberFailed, KeyNr, ref, 2);
            ExitSubFunction(previous);
            return;
        }
        const int32_t n = IFDKeyToLong(s.mid(prefix.size()));
        // Written as a subtraction because n + IncValue could itself overflow. This relies on a
        // positive IncValue, which IFDCreateAutoKey checks.
        if (n > INT32_MAX - IncValue) {
            pushError(ErrAutoNumberFailed, KeyNr, ref, 3);
            ExitSubFunction(previous);
            return;
        }
        number = std::max(n + IncValue, InitValue);
    }
    if (AutoKey)
        std::memcpy(AutoKey, &number, sizeof number); // the field may lie anywhere in a record
    ExitSubFunction(previous);
}

// ---- Records -------------------------------------------------------------------------------

void IFDriver::AddPrim()
{
    // The order matters: the numbers are drawn after locking and before the record is written,
    // since they are part of it. The relation check follows, and the keys come last because they
    // need the reference of the new record.
    writeFrame(172, [&](bool &fb, int32_t &) {
        if (intern::firstInt(WorkBuffer) != 0) {
            pushError(ErrAddImageNotLive, 0, WorkRefNr, 1);
            return true;
        }
        const int32_t lock = LockFileBlockAndCheck();
        if (lock > 0) {
            pushEngineError(0, 0, 2);
            return true;
        }
        // 0 means that the lock was taken here and must be released by finishWrite. A negative
        // result goes on without one to release.
        fb = lock == 0;
        for (uint16_t k = 1; k <= NrOfKeys; ++k) {
            const KeyDescriptorDef &d = KeyDescr[k - 1];
            if (!d.AutoKey)
                continue;
            // The number field is not filled yet, but its five bytes are cut off anyway: a key of
            // 12 bytes leaves a prefix of 7. A key of five bytes or fewer has no prefix, so one
            // number sequence covers the whole key.
            const QByteArray key = cut(BuildKey(WorkBuffer, k));
            const QByteArray prefix = key.size() > 5 ? key.left(key.size() - 5) : QByteArray();
            CreateAKPrim(k, prefix, d.AutoKey, d.Initial, d.Increment);
            if (IFDErrorClass > 0)
                return true;
        }
        if (CheckRelations && !CheckRelationKeyExistance())
            return true;
        if (biAddRec() > 0) {
            pushEngineError(0, WorkRefNr, 3);
            return true;
        }
        for (uint16_t k = 1; k <= NrOfKeys; ++k) {
            if (hbiAddKey(k) == 0)
                continue;
            pushEngineError(k, WorkRefNr, 4);
            // All keys or none: take back the keys added so far and the record.
            for (uint16_t j = 1; j < k; ++j) {
                if (hbiDeleteKey(j) > 0)
                    pushEngineError(j, WorkRefNr, 5, 4);
            }
            // Kept for the message, whatever hbiDeleteRec leaves in WorkRefNr.
            const int32_t ref = WorkRefNr;
            if (hbiDeleteRec() > 0)
                pushEngineError(0, ref, 6, 4);
            break;
        }
        // The save buffer is the basis for the comparisons in ChangePrim and DeletePrim, so it
        // follows only when record and keys are all written.
        if (IFDErrorClass == 0)
            SaveWorkBuffer();
        return true;
    });
}

// Takes back the first count changed keys. ChangePrim visits the keys in the same ascending order,
// so counting is enough: if keys 1, 3 and 4 differ and 4 fails, count is 2 and keys 1 and 3 are
// put back. Both buffers must be unchanged since then.
void IFDriver::undoChangedKeys(int count)
{
    for (uint16_t k = 1; k <= NrOfKeys && count > 0; ++k) {
        const QByteArray w = BuildKey(WorkBuffer, k);
        const QByteArray s = BuildKey(SaveBuffer, k);
        if (w == s)
            continue;
        const int32_t before = IFDErrorClass;
        // ChangeKeyPrim sees a failure by a change of the class, so the class of the original
        // failure could hide a new one of equal height. The higher of the two is kept afterwards.
        IFDErrorClass = 0;
        ChangeKeyPrim(k, WorkRefNr, w, s);
        const bool failed = IFDErrorClass > 0;
        IFDErrorClass = std::max(IFDErrorClass, before);
        if (failed) {
            pushError(ErrUndoKeyFailed, k, WorkRefNr, 20);
            return;
        }
        --count;
    }
    // Fewer keys differ now than were changed, so some could not be taken back.
    if (count > 0)
        pushError(ErrUndoKeysRanOut, 0, WorkRefNr, 21);
}

// Changes the keys first and the record last, and puts the keys back if a later step fails. On a
// network the stored record is read again under lock and compared with the save buffer, so that a
// change made by another station is not overwritten.
void IFDriver::ChangePrim()
{
    writeFrame(173, [&](bool &fb, int32_t &rec) {
        if (WorkRefNr <= 0) {
            pushError(ErrChangeNoCurrent, 0, WorkRefNr, 1);
            return true;
        }
        if (intern::firstInt(WorkBuffer) != 0) {
            pushError(ErrChangeImageNotLive, 0, WorkRefNr, 2);
            return true;
        }
        // With nothing changed, it ends before any lock is taken.
        if (CompareWorkSave())
            return true;
        bool keysChanged = false;
        for (uint16_t k = 1; k <= NrOfKeys && !keysChanged; ++k)
            keysChanged = KeyChanged(k);
        if (Net) {
            // The record lock alone is enough when no key moves, the record length is fixed and no
            // relation is checked.
            LockFBAndRec(keysChanged || VarRec || CheckRelations, fb, WorkRefNr, rec);
            if (IFDErrorClass > 0)
                return true;
            const int32_t ref = WorkRefNr;
            const int32_t cls = biGetRec(ref);
            // The reread must not move the current record, so its reference is put back.
            WorkRefNr = ref;
            if (cls > 0 && IsamErrorNr == ErrRecordDeleted && !ExternLock && !ExternReadLock &&
                rec != 0) {
                // Another station deleted the record: the user may add it anew.
                DepUnLockFBAndRec(fb, rec);
                if (IFDErrorClass > 0)
                    return true;
                IsamClearStatus();
                if (FuncYesNoRequest && FuncYesNoRequest(DriverName, IURecDeleted)) {
                    AddPrim();
                    // AddPrim has run in a frame of its own with its own locks, and those of this
                    // frame are already gone.
                    return false;
                }
                pushError(ErrRecordDeleted, 0, WorkRefNr, 3);
                return true;
            }
            if (cls > 0) {
                pushEngineError(0, TempRefNr, 4);
                return true;
            }
            // Save buffer and reread record differ, so another station wrote in between. The
            // change is refused; with ActBuffersOnDataChange the buffers take over the stored
            // state.
            if (!CompareSaveTemp()) {
                if (ActBuffersOnDataChange)
                    CopyTempBuffer();
                pushError(ErrRecordChangedElsewhere, 0, WorkRefNr, 5);
                return true;
            }
            if (CompareWorkTemp())
                return true;
        }
        if (CheckRelations && !CheckRelationKeyExistance())
            return true;
        int count = 0;
        if (keysChanged) {
            for (uint16_t k = 1; k <= NrOfKeys; ++k) {
                const QByteArray w = BuildKey(WorkBuffer, k);
                const QByteArray s = BuildKey(SaveBuffer, k);
                if (w == s)
                    continue;
                ChangeKeyPrim(k, WorkRefNr, s, w);
                if (IFDErrorClass > 0) {
                    // Only class 1 is followed by an undo; after a higher class the keys stay as
                    // they are. The class is raised back to 1 afterwards, so a successful undo
                    // still reports the failed change.
                    if (IFDErrorClass == 1) {
                        IFDErrorClass = 0;
                        undoChangedKeys(count);
                        IFDErrorClass = std::max(IFDErrorClass, 1);
                    }
                    return true;
                }
                ++count;
            }
        }
        if (biPutRec() > 0) {
            pushEngineError(0, WorkRefNr, 6);
            undoChangedKeys(count);
            return true;
        }
        if (IFDErrorClass == 0)
            SaveWorkBuffer();
        return true;
    });
}

// Removes the keys, then the record, and then moves to a neighbour if Position asks for it. The
// buffers must hold the record unedited, because the keys to delete are those of the record as
// stored.
void IFDriver::DeletePrim(IFDPositions Position)
{
    writeFrame(174, [&](bool &fb, int32_t &rec) {
        if (!CompareWorkSave() || WorkRefNr != SaveRefNr) {
            pushError(ErrDeleteImageChanged, 0, WorkRefNr, 1);
            return true;
        }
        if (WorkRefNr <= 0) {
            pushError(ErrDeleteNoCurrent, 0, WorkRefNr, 2);
            return true;
        }
        if (Net) {
            LockFBAndRec(true, fb, WorkRefNr, rec);
            if (IFDErrorClass > 0)
                return true;
            const int32_t ref = WorkRefNr;
            const int32_t cls = biGetRec(ref);
            WorkRefNr = ref;
            // Already deleted by another station: this ends without an error and without moving,
            // and finishWrite clears the status.
            if (cls > 0 && IsamErrorNr == ErrRecordDeleted)
                return true;
            if (cls > 0) {
                pushEngineError(0, TempRefNr, 3);
                return true;
            }
            if (!CompareSaveTemp()) {
                pushError(ErrRecordChangedElsewhere, 0, WorkRefNr, 4);
                return true;
            }
        }
        if (CheckDepExOnDelete && DependentExistPrim()) {
            // DependentExistPrim may return true after a failure of its own, which is then not
            // covered by a second error.
            if (IFDErrorClass == 0)
                pushError(ErrDependentsExist, 0, WorkRefNr, 9);
            return true;
        }
        const int32_t r = WorkRefNr;
        // Lists only keys that were really deleted. A key that was missing from the start is not
        // added when the others are put back.
        std::vector<uint16_t> removed;
        bool allGone = true;
        for (uint16_t k = 1; k <= NrOfKeys; ++k) {
            if (hbiDeleteKey(k) == 0) {
                removed.push_back(k);
                continue;
            }
            if (deleteKeyNotFoundNoted())
                continue;
            pushEngineError(k, WorkRefNr, 5);
            // The record stays: its keys go back in.
            for (uint16_t j : removed) {
                if (hbiAddKey(j) > 0)
                    pushEngineError(j, WorkRefNr, 6, 4);
            }
            allGone = false;
            break;
        }
        if (allGone) {
            if (hbiDeleteRec() > 0) {
                pushEngineError(0, r, 7);
            } else {
                SaveRefNr = TempRefNr = -1;
            }
        }
        WorkRefNr = r;
        if (IFDErrorClass > 0)
            return true;
        // The moves below start from the place of the deleted record, so both references name it
        // once more.
        WorkRefNr = SaveRefNr = r;
        if (Position != IPNone) {
            if (ActiveKeyNr > NrOfKeys) {
                // Key number 0 stands for the sequential order of the records; other numbers move
                // along that key.
                pushError(ErrActiveKeyTooHigh, ActiveKeyNr, r, 8);
            } else if (ActiveKeyNr == 0) {
                switch (Position) {
                case IPEOF:
                    GetLastSequRecPrim();
                    break;
                case IPBOF:
                    GetFirstSequRecPrim();
                    break;
                case IPNextRec:
                    GetNextSequRecPrim();
                    break;
                default:
                    GetPrevSequRecPrim();
                    break;
                }
            } else {
                const uint16_t k = ActiveKeyNr;
                switch (Position) {
                case IPEOF:
                    LastRecPrim(k);
                    break;
                case IPBOF:
                    FirstRecPrim(k);
                    break;
                case IPNextRec:
                    NextPrim(k);
                    break;
                default:
                    PrevPrim(k);
                    break;
                }
            }
        }
        // Without a new record there is no current one. The reference -1 makes later calls of
        // ChangePrim and DeletePrim refuse.
        if (IFDErrorClass > 0 || Position == IPNone)
            WorkRefNr = SaveRefNr = -1;
        return true;
    });
}

// ---- Keys ----------------------------------------------------------------------------------

void IFDriver::AddKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey)
{
    QByteArray key = cut(UserKey);
    int32_t ref = UserDatRef;
    if (biAddKey(KeyNr, ref, key) > 0)
        pushEngineError(KeyNr, UserDatRef, 175);
}

// A key that is not there counts as deleted, so ChangeKeyPrim also succeeds when only the new key
// was left to add.
void IFDriver::DeleteKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey)
{
    QByteArray key = cut(UserKey);
    int32_t ref = UserDatRef;
    if (biDeleteKey(KeyNr, ref, key) == 0)
        return;
    if (deleteKeyNotFoundNoted())
        return;
    pushEngineError(KeyNr, UserDatRef, 176);
}

// The new key goes in before the old one comes out, so a failed add leaves the record reachable by
// its old key. Keys that are equal once cut need no write; adding and then deleting would remove
// the entry.
void IFDriver::ChangeKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &OldKey,
                             const QByteArray &NewKey)
{
    if (cut(OldKey) == cut(NewKey))
        return;
    const int32_t before = IFDErrorClass;
    AddKeyPrim(KeyNr, UserDatRef, NewKey);
    if (IFDErrorClass == before)
        DeleteKeyPrim(KeyNr, UserDatRef, OldKey);
}

// Runs op under the file block lock and releases it only if it was taken here, which result 0
// tells. The release also follows an op that pushed an error.
template <typename Op> void IFDriver::keyWriteLocked(int32_t subNr, Op op)
{
    const int32_t lock = LockFileBlockAndCheck();
    if (lock > 0) {
        pushEngineError(0, 0, subNr);
        return;
    }
    op();
    if (lock == 0 && ResetLockStatus() > 0)
        pushEngineError(0, 0, subNr, 4);
}

void IFDriver::IFDAddKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey)
{
    if (InitFunction(0x300b))
        keyWriteLocked(1, [&] { AddKeyPrim(KeyNr, UserDatRef, UserKey); });
    // Runs even if InitFunction refused, so the two calls stay paired.
    ExitFunction(false);
}

void IFDriver::IFDDeleteKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey)
{
    if (InitFunction(0x300f))
        keyWriteLocked(1, [&] { DeleteKeyPrim(KeyNr, UserDatRef, UserKey); });
    ExitFunction(false);
}

void IFDriver::IFDDeleteAllKeys(uint16_t KeyNr)
{
    if (InitFunction(0x306b))
        keyWriteLocked(1, [&] {
            if (biDeleteAllKeys(KeyNr) > 0)
                pushEngineError(KeyNr, 0, 2);
        });
    ExitFunction(false);
}

void IFDriver::IFDChangeKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &OldKey,
                            const QByteArray &NewKey)
{
    if (InitFunction(0x3006))
        keyWriteLocked(1, [&] { ChangeKeyPrim(KeyNr, UserDatRef, OldKey, NewKey); });
    ExitFunction(false);
}

void IFDriver::IFDCreateAutoKey(uint16_t KeyNr, const QByteArray &MainLink, int32_t *AutoKey,
                                int32_t InitValue, int32_t IncValue)
{
    // Both values must be positive: CreateAKPrim relies on it for its overflow test and for
    // numbers that rise.
    inFrame(0x300c, false, [&] {
        if (InitValue <= 0)
            pushError(ErrInitValueNotPositive, KeyNr, 0, 1);
        else if (IncValue <= 0)
            pushError(ErrIncValueNotPositive, KeyNr, 0, 2);
        else
            CreateAKPrim(KeyNr, MainLink, AutoKey, InitValue, IncValue);
    });
}

void IFDriver::IFDAddRec()
{
    inFrame(0x400e, false, [&] { AddPrim(); });
}

void IFDriver::IFDChangeRec()
{
    inFrame(0x4007, false, [&] { ChangePrim(); });
}

void IFDriver::IFDDeleteRec(IFDPositions Position)
{
    if (InitFunction(0x400d))
        DeletePrim(Position);
    ExitFunction(Position != IPNone);
}

} // namespace qdisam
