// Reading through the driver: by key, in slot order and by a saved position, and the key-only
// movements, tests and counts.
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamIntern.h"
#include "isam/IsamStatus.h"

namespace qdisam {

using intern::cut;

namespace {

// Byte-wise unsigned order of two keys.
bool keyBelow(const QByteArray &a, const QByteArray &b)
{
    // A key that is the beginning of another sorts first: with AB as the high bound, CountKeysPrim
    // still counts AB but stops at ABC.
    return a < b;
}

} // namespace

// ---- Read frame ----------------------------------------------------------------------------

int32_t IFDriver::enterRead(int32_t subNr)
{
    // Gives -1 when no lock is needed or one is already held, 0 when this read took it, and above
    // 0 on failure. Callers go on for 0 or less and pass the value to leaveRead.
    const int32_t r = ReadLockFileBlockAndCheck();
    if (r > 0)
        pushEngineError(0, 0, subNr);
    return r;
}

// Only a lock taken by enterRead is given back. With -1 the lock was there before, and releasing
// it would break the caller's protection.
void IFDriver::leaveRead(int32_t lock, int32_t subNr)
{
    if (lock == 0 && ResetLockStatus() > 0)
        pushEngineError(0, 0, subNr, 4);
}

// Reads the record and notes where the index path stands, which lets stepPrim go on without a new
// search. With KeepWorkBuffer the read is a side trip: the old record number is put back whether
// or not it succeeds.
void IFDriver::GetRecAndSetKeyInfo(uint16_t KeyNr, int32_t RefNr, const QByteArray &UserKey)
{
    const int32_t workRef = WorkRefNr;
    const bool keep = KeepWorkBuffer;
    if (keep) {
        // The search moved the index path away from the current record. As key numbers start at 1,
        // a 0 matches none and forces the next stepPrim to find its place again.
        ActiveKeyNr = 0;
    } else {
        LastUserKey = cut(UserKey);
        LastKeyRef = RefNr;
        ActiveKeyNr = KeyNr;
    }
    if (hbiGetRec(RefNr) > 0) {
        // A failed read must not leave the number of a record that was never delivered.
        WorkRefNr = workRef;
        pushEngineError(KeyNr, RefNr, 150);
    } else if (keep) {
        WorkRefNr = workRef;
    }
}

// Common course of the keyed reads. op searches the index, fills ref and key and returns 0 on
// success. The read lock spans both the search and the record read, so another station cannot
// change the record between them.
template <typename Op> void IFDriver::keyedRead(uint16_t keyNr, uint16_t subFunction, Op op)
{
    const uint16_t previous = InitSubFunction(subFunction);
    const int32_t lock = enterRead(1);
    if (lock <= 0) {
        int32_t ref = 0;
        QByteArray key;
        if (op(ref, key) == 0)
            GetRecAndSetKeyInfo(keyNr, ref, key);
        else
            pushEngineError(keyNr, 0, 2);
        leaveRead(lock, 3);
    }
    ExitSubFunction(previous);
}

// A search at or after the empty key with reference 0 lands on the first entry, as nothing sorts
// before it.
void IFDriver::FirstRecPrim(uint16_t KeyNr)
{
    keyedRead(KeyNr, 151, [&](int32_t &ref, QByteArray &key) {
        ref = 0;
        key.clear();
        return biSearchKey(KeyNr, ref, key);
    });
}

void IFDriver::LastRecPrim(uint16_t KeyNr)
{
    keyedRead(KeyNr, 152, [&](int32_t &ref, QByteArray &key) {
        // With the index path cleared, a step back starts behind the end and so gives the last
        // entry.
        if (const int32_t c = biClearKey(KeyNr); c > 0)
            return c;
        return biPrevKey(KeyNr, ref, key);
    });
}

void IFDriver::SearchPrim(uint16_t KeyNr, const QByteArray &UserKey)
{
    keyedRead(KeyNr, 153, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        return biSearchKey(KeyNr, ref, key);
    });
}

void IFDriver::FindPrim(uint16_t KeyNr, const QByteArray &UserKey)
{
    keyedRead(KeyNr, 154, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        return biFindKey(KeyNr, ref, key);
    });
}

// UserDatRef is both input and result: it names the wanted entry among equal keys and receives the
// one found. NFSD is 0 for that entry only, 1 to accept the next one and -1 the previous one.
void IFDriver::FindKeyAndRefRecPrim(uint16_t KeyNr, int32_t &UserDatRef, const QByteArray &UserKey,
                                    int32_t NFSD)
{
    keyedRead(KeyNr, 155, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        const int32_t c = biFindKeyAndRef(KeyNr, UserDatRef, key, NFSD);
        ref = UserDatRef;
        return c;
    });
}

void IFDriver::SearchKeyAndRefRecPrim(uint16_t KeyNr, int32_t &UserDatRef,
                                      const QByteArray &UserKey)
{
    keyedRead(KeyNr, 156, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        const int32_t c = biSearchKeyAndRef(KeyNr, UserDatRef, key);
        ref = UserDatRef;
        return c;
    });
}

void IFDriver::NextDiffPrim(uint16_t KeyNr, const QByteArray &UserKey)
{
    keyedRead(KeyNr, 157, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        return biNextDiffKey(KeyNr, ref, key);
    });
}

void IFDriver::PrevDiffPrim(uint16_t KeyNr, const QByteArray &UserKey)
{
    keyedRead(KeyNr, 158, [&](int32_t &ref, QByteArray &key) {
        key = cut(UserKey);
        return biPrevDiffKey(KeyNr, ref, key);
    });
}

// Moves one entry from the current record along the given key. The lock is held from the check of
// the index position to the record read, so the neighbour found is still the neighbour when it is
// read.
void IFDriver::stepPrim(uint16_t KeyNr, bool forward)
{
    const uint16_t previous = InitSubFunction(forward ? 159 : 160);
    if (WorkRefNr <= 0) {
        pushError(ErrNoCurrentRecord, KeyNr, WorkRefNr, 1);
        ExitSubFunction(previous);
        return;
    }
    // Has to come before BuildKey, which needs a valid key number.
    if (KeyNr < 1 || KeyNr > NrOfKeys) {
        pushError(ErrKeyNrTooHigh, KeyNr, WorkRefNr, 2);
        ExitSubFunction(previous);
        return;
    }
    const int32_t lock = enterRead(3);
    if (lock > 0) {
        ExitSubFunction(previous);
        return;
    }
    // The start is the record as saved, not the work buffer, so a key field the caller has changed
    // but not written does not move the step's starting point.
    const QByteArray savedKey = BuildKey(SaveBuffer, KeyNr);
    QByteArray k = savedKey;
    int32_t r = SaveRefNr;
    int32_t cls = 0;
    bool delivered = false;
    // The index path stands at the last keyed read. After a read on another key, a reopen, or
    // when the current record came otherwise (by number, by slot, by a write), the place is
    // found again from the save image.
    if (ActiveKeyNr != KeyNr || LastKeyRef != SaveRefNr || LastUserKey != savedKey) {
        // An exact hit only restores the path; the step itself follows below.
        cls = biFindKeyAndRef(KeyNr, r, k, 0);
        if (cls == 1) {
            // The entry has gone: the neighbour in the step's direction is the step's result.
            k = savedKey;
            // Both were passed to the failed search and may have changed, so the second search
            // starts from the saved values again.
            r = SaveRefNr;
            cls = biFindKeyAndRef(KeyNr, r, k, forward ? 1 : -1);
            // Keeps the step below from running as well. If the entry for B was removed between A
            // and C, the forward search already stands on C, and another biNextKey would skip it.
            delivered = true;
            if (cls > 0)
                pushEngineError(KeyNr, 0, 4);
        } else if (cls > 1) {
            pushEngineError(KeyNr, 0, 5);
        }
    }
    if (cls == 0 && !delivered) {
        cls = forward ? biNextKey(KeyNr, r, k) : biPrevKey(KeyNr, r, k);
        if (cls > 0)
            pushEngineError(KeyNr, 0, 6);
    }
    if (cls == 0)
        GetRecAndSetKeyInfo(KeyNr, r, k);
    leaveRead(lock, 7);
    ExitSubFunction(previous);
}

void IFDriver::NextPrim(uint16_t KeyNr)
{
    stepPrim(KeyNr, true);
}

void IFDriver::PrevPrim(uint16_t KeyNr)
{
    stepPrim(KeyNr, false);
}

// Counts the entries from LowKey to HighKey, both included, and stops at MaxCount. With the keys
// 10, 20, 20 and 30, the bounds 10 and 20 give 3. The result is -1 when the lock or the index
// fails and also when HighKey is below LowKey.
int32_t IFDriver::CountKeysPrim(uint16_t KeyNr, const QByteArray &LowKey,
                                const QByteArray &HighKey, int32_t MaxCount)
{
    const QByteArray low = cut(LowKey);
    const QByteArray high = cut(HighKey);
    const uint16_t previous = InitSubFunction(161);
    int32_t result = -1;
    int32_t lock = enterRead(1);
    if (lock <= 0 && !keyBelow(high, low)) {
        QByteArray key = low;
        int32_t ref = 0;
        const int32_t cls = biSearchKey(KeyNr, ref, key);
        // Nothing at or after the low bound is no failure: the error number is still set, so the
        // loop ends at once with 0.
        if (cls > 0 && IsamErrorNr != ErrNoKeyAtOrAfter) {
            pushEngineError(KeyNr, 0, 2);
        } else {
            int32_t n = 0;
            for (;;) {
                // The end of the index arrives here as an error number, because ErrEndOfIndex is
                // let through by the step below. The limit is tested before counting, so a
                // MaxCount of 0 gives 0.
                if (IsamErrorNr != 0 || keyBelow(high, key) || n >= MaxCount) {
                    result = n;
                    break;
                }
                ++n;
                // A long count would keep writers of other stations waiting, so a lock taken here
                // is dropped after every 16 entries. Entries may change in that gap, so the result
                // is not a snapshot. A lock the caller held is kept throughout.
                if (lock == 0 && n % 16 == 0) {
                    if (biUnLockFileBlock() > 0) {
                        pushEngineError(KeyNr, 0, 3);
                        break;
                    }
                    LockWait(-100);
                    if (biReadLockFileBlock() > 0) {
                        pushEngineError(KeyNr, 0, 4);
                        // The lock is gone and was not regained, so leaveRead must find nothing to
                        // give back.
                        lock = -1;
                        break;
                    }
                }
                if (biNextKey(KeyNr, ref, key) > 0 && IsamErrorNr != ErrEndOfIndex) {
                    pushEngineError(KeyNr, 0, 5);
                    break;
                }
            }
        }
    }
    if (lock <= 0)
        leaveRead(lock, 6);
    ExitSubFunction(previous);
    return result;
}

// ---- Slot order ----------------------------------------------------------------------------

void IFDriver::readSlot(int32_t RefNr, int32_t subNr)
{
    // Leaves the noted index position alone. A later stepPrim compares it with the saved record,
    // sees the difference and searches its place anew.
    const int32_t workRef = WorkRefNr;
    if (hbiGetRec(RefNr) > 0) {
        WorkRefNr = workRef;
        pushEngineError(0, RefNr, subNr);
    }
}

void IFDriver::GetFirstSequRecPrim()
{
    const uint16_t previous = InitSubFunction(162);
    // The search starts above its argument, so slot 1 is the first one tried.
    int32_t r = 0;
    if (iFindNextValidRec(r))
        readSlot(r, 1);
    else
        pushError(IsamErrorNr ? IsamErrorNr : ErrNoSequentialRecord, 0, 0, 2);
    ExitSubFunction(previous);
}

void IFDriver::GetLastSequRecPrim()
{
    const uint16_t previous = InitSubFunction(163);
    int32_t len = 0;
    if (biFileLen(len) > 0) {
        pushEngineError(0, 0, 1);
    } else {
        // The search starts below its argument: with a file length of 6, slot 5 is the first one
        // tried.
        int32_t r = len;
        if (iFindPrevValidRec(r))
            readSlot(r, 2);
        else
            pushError(IsamErrorNr ? IsamErrorNr : ErrNoSequentialRecord, 0, 0, 3);
    }
    ExitSubFunction(previous);
}

void IFDriver::GetNextSequRecPrim()
{
    const uint16_t previous = InitSubFunction(164);
    if (WorkRefNr <= 0) {
        pushError(ErrSequNoCurrent, 0, WorkRefNr, 1);
    } else {
        int32_t r = WorkRefNr;
        if (iFindNextValidRec(r))
            readSlot(r, 2);
        else
            pushError(IsamErrorNr ? IsamErrorNr : ErrNoSequentialRecord, 0, WorkRefNr, 3);
    }
    ExitSubFunction(previous);
}

void IFDriver::GetPrevSequRecPrim()
{
    const uint16_t previous = InitSubFunction(165);
    int32_t len = 0;
    if (WorkRefNr <= 0) {
        pushError(ErrSequNoCurrent, 0, WorkRefNr, 1);
    } else if (biFileLen(len) > 0) {
        pushEngineError(0, 0, 2);
    } else {
        // The search starts below its argument.
        int32_t r = std::min(WorkRefNr, len);
        if (iFindPrevValidRec(r))
            readSlot(r, 3);
        else
            pushError(IsamErrorNr ? IsamErrorNr : ErrNoSequentialRecord, 0, WorkRefNr, 4);
    }
    ExitSubFunction(previous);
}

// Turns a wished slot into a live one. With only slots 3 and 7 live and PRef at 5, NFSD 1 gives 7,
// -1 gives 3 and 0 fails. If slot 7 were not live, NFSD 1 would fail too, unless TryOtherDir lets
// it fall back to 3.
bool IFDriver::FindSequRecStartPrim(int32_t &PRef, int32_t NFSD, bool TryOtherDir)
{
    if (PRef <= 0) {
        pushError(ErrNoSequentialRecord, 0, PRef, 1);
        return false;
    }
    if (NFSD == 0) {
        if (iThisRecIsValid(PRef))
            return true;
        pushError(ErrNoSequentialRecord, 0, PRef, 2);
        return false;
    }
    int32_t len = 0;
    if (biFileLen(len) > 0) {
        pushEngineError(0, PRef, 3);
        return false;
    }
    // The last slot is one below the file length, so a number past the end is drawn back to it:
    // with length 10, a PRef of 12 becomes 9.
    if (PRef >= len)
        PRef = len - 1;
    const int32_t s = PRef;
    // Forward: the first live slot at or after s; backward: the last one at or before s.
    const auto forward = [&](int32_t &r) {
        // One off the start, because the search leaves out its argument and s itself has to be a
        // candidate.
        r = s - 1;
        return iFindNextValidRec(r);
    };
    const auto backward = [&](int32_t &r) {
        r = s + 1;
        return iFindPrevValidRec(r);
    };
    int32_t r = 0;
    bool found = NFSD < 0 ? backward(r) : forward(r);
    if (!found && TryOtherDir)
        found = NFSD < 0 ? forward(r) : backward(r);
    if (!found) {
        pushError(ErrNoSequentialRecord, 0, s, 4);
        return false;
    }
    PRef = r;
    return true;
}

// RefNr is a copy, so the caller does not get the slot found through it, and the other direction
// is not tried.
void IFDriver::GetSequRecPrim(int32_t RefNr, int32_t NFSD)
{
    const uint16_t previous = InitSubFunction(166);
    if (FindSequRecStartPrim(RefNr, NFSD, false))
        readSlot(RefNr, 5);
    ExitSubFunction(previous);
}

// ---- Saved positions -----------------------------------------------------------------------

void IFDriver::SaveDriverStatusPrim(uint16_t KeyNr, DStat &DS)
{
    // Checked before anything is written, so a refused call leaves DS as it was. KeyNr 0 is
    // allowed and stands for a position in slot order.
    if (KeyNr > NrOfKeys) {
        pushError(ErrKeyNrTooHigh, KeyNr, 0, 167);
        return;
    }
    DS.SaveSKeyNr = KeyNr;
    DS.SaveSRefNr = SaveRefNr;
    // Without a key or a saved record there is nothing to build a key from, and
    // RestoreDriverStatusPrim does not use the field in those cases.
    DS.SaveSKey = KeyNr > 0 && SaveRefNr > 0 ? BuildKey(SaveBuffer, KeyNr) : QByteArray();
    DS.SaveSDriverPtr = IFDAdresse;
}

// Goes back to a position kept by SaveDriverStatusPrim, by key or by slot. If the place has gone,
// SR decides which neighbour will do, and DS is then updated to the position really reached.
void IFDriver::RestoreDriverStatusPrim(DStat &DS, IFDStatusRestoreOption SR)
{
    const uint16_t previous = InitSubFunction(168);
    if (!isamDriverValid(DS.SaveSDriverPtr)) {
        pushError(ErrSavingDriverInvalid, DS.SaveSKeyNr, DS.SaveSRefNr, 1);
        ExitSubFunction(previous);
        return;
    }
    if (DS.SaveSRefNr <= 0) {
        // The position was saved with no current record, and that state is what comes back: a
        // following step reports ErrNoCurrentRecord.
        WorkRefNr = TempRefNr = SaveRefNr = -1;
        ExitSubFunction(previous);
        return;
    }
    int32_t nfsd = 0;
    bool second = false;
    // The Only options search one way, the Prefer options try the other way if the first finds
    // nothing, and ISNoAlternativ accepts just the saved place.
    switch (SR) {
    case ISNoAlternativ:
        break;
    case ISPreferForward:
        nfsd = 1;
        second = true;
        break;
    case ISOnlyForward:
        nfsd = 1;
        break;
    case ISPreferBackward:
        nfsd = -1;
        second = true;
        break;
    case ISOnlyBackward:
        nfsd = -1;
        break;
    }
    if (DS.SaveSKeyNr > 0) {
        const int32_t lock = enterRead(2);
        if (lock <= 0) {
            int32_t ref = DS.SaveSRefNr;
            QByteArray key = cut(DS.SaveSKey);
            int32_t cls = biFindKeyAndRef(DS.SaveSKeyNr, ref, key, nfsd);
            // Only class 1, nothing found, earns a second try; a harder error would not go away by
            // turning round. If the saved entry was the last and is gone, ISPreferForward finds
            // nothing ahead and takes the entry before it.
            if (cls == 1 && second) {
                ref = DS.SaveSRefNr;
                key = cut(DS.SaveSKey);
                cls = biFindKeyAndRef(DS.SaveSKeyNr, ref, key, -nfsd);
            }
            if (cls == 0) {
                DS.SaveSRefNr = ref;
                DS.SaveSKey = key;
                GetRecAndSetKeyInfo(DS.SaveSKeyNr, ref, key);
            } else {
                // DS is changed only on success, so after this error it still holds the old
                // position and can be tried again.
                pushError(ErrPositionLost, DS.SaveSKeyNr, DS.SaveSRefNr, 3);
            }
            leaveRead(lock, 4);
        }
    } else {
        // Worked on a copy, so DS keeps its slot number if no live one is found.
        int32_t r = DS.SaveSRefNr;
        if (FindSequRecStartPrim(r, nfsd, second)) {
            DS.SaveSRefNr = r;
            readSlot(r, 5);
        }
    }
    ExitSubFunction(previous);
}

// ---- Operations ----------------------------------------------------------------------------

template <typename Op> void IFDriver::keyOnly(uint16_t keyNr, int32_t subNr, Op op)
{
    if (op() > 0)
        pushEngineError(keyNr, 0, subNr);
}

template <typename Op>
void IFDriver::keyStep(uint16_t number, uint16_t keyNr, QByteArray &userKey, Op op)
{
    inFrame(number, false, [&] {
        // op refers to this same string, so it has to be cut before op runs; the key found then
        // comes back to the caller in it.
        userKey = cut(userKey);
        keyOnly(keyNr, 1, op);
    });
}

void IFDriver::IFDClearKey(uint16_t KeyNr)
{
    inFrame(0x301d, false, [&] { keyOnly(KeyNr, 1, [&] { return biClearKey(KeyNr); }); });
}

void IFDriver::IFDNextKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x301e, KeyNr, UserKey, [&] { return biNextKey(KeyNr, UserDatRef, UserKey); });
}

void IFDriver::IFDPrevKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x301f, KeyNr, UserKey, [&] { return biPrevKey(KeyNr, UserDatRef, UserKey); });
}

void IFDriver::IFDSearchKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x3020, KeyNr, UserKey, [&] { return biSearchKey(KeyNr, UserDatRef, UserKey); });
}

void IFDriver::IFDFindKey(uint16_t KeyNr, int32_t &UserDatRef, const QByteArray &UserKey)
{
    inFrame(0x3021, false, [&] {
        // UserKey is constant while biFindKey wants a string it can write to, so the caller gets
        // back only the reference.
        QByteArray key = cut(UserKey);
        keyOnly(KeyNr, 1, [&] { return biFindKey(KeyNr, UserDatRef, key); });
    });
}

void IFDriver::IFDFindKeyandRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey,
                                int32_t NotFoundSearchDirection)
{
    keyStep(0x3022, KeyNr, UserKey,
            [&] { return biFindKeyAndRef(KeyNr, UserDatRef, UserKey, NotFoundSearchDirection); });
}

void IFDriver::IFDSearchKeyandRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x3023, KeyNr, UserKey, [&] { return biSearchKeyAndRef(KeyNr, UserDatRef, UserKey); });
}

void IFDriver::IFDNextDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x3024, KeyNr, UserKey, [&] { return biNextDiffKey(KeyNr, UserDatRef, UserKey); });
}

void IFDriver::IFDPrevDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    keyStep(0x3025, KeyNr, UserKey, [&] { return biPrevDiffKey(KeyNr, UserDatRef, UserKey); });
}

int32_t IFDriver::IFDCountKeys(uint16_t KeyNr, const QByteArray &LowKey, const QByteArray &HighKey,
                               int32_t MaxCount)
{
    return queryInFrame<int32_t>(0x304c, -1,
                                 [&] { return CountKeysPrim(KeyNr, LowKey, HighKey, MaxCount); });
}

// The inner function returns whether the test failed, not whether the key exists; the answer
// itself travels in found.
bool IFDriver::IFDKeyExists(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey)
{
    return checkedQueryInFrame<bool>(0x3011, KeyNr, UserDatRef, false, [&](bool &found) {
        return biKeyExists(KeyNr, UserDatRef, cut(UserKey), found) > 0;
    });
}

bool IFDriver::IFDSubKeyExists(uint16_t KeyNr, const QByteArray &UserKey)
{
    return checkedQueryInFrame<bool>(0x3048, KeyNr, 0, false, [&](bool &found) {
        // Class 1 means that no key begins this way, which is the answer false and not a failure,
        // so only higher classes count as errors.
        return biSubKeyExists(KeyNr, cut(UserKey), found) > 1;
    });
}

void IFDriver::IFDGetApprRelPos(uint16_t KeyNr, uint16_t &RelPos, uint16_t Scale,
                                const QByteArray &UserKey, int32_t UserDatRef)
{
    inFrame(0x306f, false, [&] {
        if (biGetApprRelPos(KeyNr, RelPos, Scale, cut(UserKey), UserDatRef) > 0)
            pushEngineError(KeyNr, UserDatRef, 1);
    });
}

void IFDriver::IFDGetApprKeyAndRef(uint16_t KeyNr, uint16_t RelPos, uint16_t Scale,
                                   QByteArray &UserKey, int32_t &UserDatRef)
{
    inFrame(0x3070, false, [&] {
        if (biGetApprKeyAndRef(KeyNr, RelPos, Scale, UserKey, UserDatRef) > 0)
            pushEngineError(KeyNr, 0, 1);
    });
}

// A failure gives -1, which no true count can be, so 0 stays a valid answer. The other counts
// below follow the same rule.
int32_t IFDriver::IFDUsedRecs()
{
    return checkedQueryInFrame<int32_t>(0x3036, 0, 0, -1,
                                        [&](int32_t &r) { return biUsedRecs(r) > 0; });
}

int32_t IFDriver::IFDFreeRecs()
{
    return checkedQueryInFrame<int32_t>(0x3037, 0, 0, -1,
                                        [&](int32_t &r) { return biFreeRecs(r) > 0; });
}

int32_t IFDriver::IFDUsedKeys(uint16_t KeyNr)
{
    return checkedQueryInFrame<int32_t>(0x307b, KeyNr, 0, -1,
                                        [&](int32_t &r) { return biUsedKeys(r, KeyNr) > 0; });
}

int32_t IFDriver::IFDFileLen()
{
    return checkedQueryInFrame<int32_t>(0x3054, 0, 0, -1,
                                        [&](int32_t &r) { return biFileLen(r) > 0; });
}

// The record reads pass true to their frame, unlike the key-only calls above, as they bring a new
// current record whose relations may have to be followed.
void IFDriver::IFDGetRecByRefNr(int32_t RefNr)
{
    inFrame(0x4008, true, [&] { readSlot(RefNr, 1); });
}

void IFDriver::IFDNextRec(uint16_t KeyNr)
{
    inFrame(0x4009, true, [&] { NextPrim(KeyNr); });
}

void IFDriver::IFDPrevRec(uint16_t KeyNr)
{
    inFrame(0x400a, true, [&] { PrevPrim(KeyNr); });
}

void IFDriver::IFDSearchRec(uint16_t KeyNr, const QByteArray &UserKey)
{
    inFrame(0x4010, true, [&] { SearchPrim(KeyNr, UserKey); });
}

void IFDriver::IFDFindRec(uint16_t KeyNr, const QByteArray &UserKey)
{
    inFrame(0x4012, true, [&] { FindPrim(KeyNr, UserKey); });
}

// UserRef is taken by value, so when a neighbour is accepted the caller learns its number from the
// current record and not from this argument.
void IFDriver::IFDFindKeyAndRefRec(uint16_t KeyNr, int32_t UserRef, const QByteArray &UserKey,
                                   int32_t NotFoundSearchDirection)
{
    inFrame(0x4013, true,
            [&] { FindKeyAndRefRecPrim(KeyNr, UserRef, UserKey, NotFoundSearchDirection); });
}

void IFDriver::IFDSearchKeyAndRefRec(uint16_t KeyNr, int32_t UserRef, const QByteArray &UserKey)
{
    inFrame(0x4014, true, [&] { SearchKeyAndRefRecPrim(KeyNr, UserRef, UserKey); });
}

void IFDriver::IFDNextDiffRec(uint16_t KeyNr, const QByteArray &UserKey)
{
    inFrame(0x4015, true, [&] { NextDiffPrim(KeyNr, UserKey); });
}

void IFDriver::IFDPrevDiffRec(uint16_t KeyNr, const QByteArray &UserKey)
{
    inFrame(0x4016, true, [&] { PrevDiffPrim(KeyNr, UserKey); });
}

void IFDriver::IFDFirstRec(uint16_t KeyNr)
{
    inFrame(0x401b, true, [&] { FirstRecPrim(KeyNr); });
}

void IFDriver::IFDLastRec(uint16_t KeyNr)
{
    inFrame(0x401c, true, [&] { LastRecPrim(KeyNr); });
}

void IFDriver::IFDGetFirstSequRec()
{
    inFrame(0x4055, true, [&] { GetFirstSequRecPrim(); });
}

void IFDriver::IFDGetLastSequRec()
{
    inFrame(0x4056, true, [&] { GetLastSequRecPrim(); });
}

void IFDriver::IFDGetPrevSequRec()
{
    inFrame(0x4057, true, [&] { GetPrevSequRecPrim(); });
}

void IFDriver::IFDGetNextSequRec()
{
    inFrame(0x4058, true, [&] { GetNextSequRecPrim(); });
}

void IFDriver::IFDGetSequRec(int32_t RefNr, int32_t NFSD)
{
    inFrame(0x4059, true, [&] { GetSequRecPrim(RefNr, NFSD); });
}

// DS may come back changed: it holds the neighbour's position if the saved one was gone.
void IFDriver::IFDRestoreDriverStatus(DStat &DS, IFDStatusRestoreOption SR)
{
    inFrame(0x4047, true, [&] { RestoreDriverStatusPrim(DS, SR); });
}

} // namespace qdisam
