// The driver's call frame, creation, settings, buffers, locks and files.
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include "base/Programm.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>

namespace qdisam {

namespace {

// What a refused inner call must leave as it found it.
struct OuterCall
{
    // Copied as a whole array together with its fill pointer, because the refused call clears the
    // error environment and pushes its own entry over the running call's entries.
    ErrorEntry entries[ErrorStackSize];
    uint8_t pointer = 0;
    bool posErrorDelKey = false;
    IFDriverPtr initialDriver = nullptr;
    uint16_t activeFunction = 0;
    uint16_t activeSubFunction = 0;
    int32_t errorClass = 0;
    IsamStatusImage status{};
};

// Per open frame: whether it is a refused call from inside another one.
std::vector<bool> &frames()
{
    // Shared by all drivers. InitFunction pushes one entry even when it refuses, and ExitFunction
    // pops one, so each InitFunction needs its ExitFunction whatever InitFunction answered.
    static std::vector<bool> f;
    return f;
}

// The state of the running call when a callback made a refused call; put back when the callback
// returns.
std::optional<OuterCall> &beforeRefusal()
{
    // Filled at the first refusal and emptied by callbackReturned or by the end of the running
    // call, so an old snapshot can't be put back into a later call.
    static std::optional<OuterCall> o;
    return o;
}

// Without an active debug stack only the error class and the engine status are taken; the stack
// fields keep their defaults, and restore skips them by the same test.
OuterCall snapshot()
{
    OuterCall o;
    if (DebugStack *s = activeDebugStack()) {
        std::copy(std::begin(s->ErrorStack), std::end(s->ErrorStack), std::begin(o.entries));
        o.pointer = s->ErrorStackPointer;
        o.posErrorDelKey = s->PosErrorDelKey;
        o.initialDriver = s->InitialDriver;
        o.activeFunction = s->ActiveFunction;
        o.activeSubFunction = s->ActiveSubFunction;
    }
    o.errorClass = IFDErrorClass;
    IsamSaveStatus(o.status);
    return o;
}

// Writes back exactly what snapshot took. The two must stay in step: a field added to OuterCall
// needs a line in both.
void restore(const OuterCall &o)
{
    if (DebugStack *s = activeDebugStack()) {
        std::copy(std::begin(o.entries), std::end(o.entries), std::begin(s->ErrorStack));
        s->ErrorStackPointer = o.pointer;
        s->PosErrorDelKey = o.posErrorDelKey;
        s->InitialDriver = o.initialDriver;
        s->ActiveFunction = o.activeFunction;
        s->ActiveSubFunction = o.activeSubFunction;
    }
    IFDErrorClass = o.errorClass;
    IsamRestoreStatus(o.status);
}

// A name that names its own folder: a drive, a share, or an absolute path.
bool hasOwnFolder(const QByteArray &name)
{
    // A relative path with a subfolder doesn't count: "data/X" has no own folder, while "C:X",
    // "\\srv\X" and "/X" do.
    return name.contains(':') || name.startsWith("\\\\") || name.startsWith('/');
}

// Acts only on an existing regular file of zero bytes; a missing or filled data file is left
// alone. The name is cut at the first upper-case ".DAT", so "X.DAT" and "X" both lead to X.DAT,
// X.ALT and X.IX.
void restoreEmptyDataFile(const QByteArray &fileName)
{
    const int at = fileName.indexOf(".DAT");
    const QByteArray base = at >= 0 ? fileName.left(at) : fileName;
    const QString dat = QFile::decodeName(base + ".DAT");
    const QFileInfo info(dat);
    if (!info.exists() || !info.isFile() || info.size() != 0)
        return;
    // Has to go before the rename, since QFile::rename doesn't overwrite an existing target. The
    // empty file is removed even when there is no ".ALT" to take its place.
    QFile::remove(dat);
    const QString alt = QFile::decodeName(base + ".ALT");
    if (!QFileInfo::exists(alt))
        return;
    QFile::rename(alt, dat);
    // The index was built for the data file that has just been replaced, so its keys can't be
    // relied on to match the restored records.
    QFile::remove(QFile::decodeName(base + ".IX"));
}

} // namespace

// ---- Errors --------------------------------------------------------------------------------

void IFDriver::pushError(int32_t code, uint16_t keyNr, int32_t refNr, int32_t subNr, int32_t cls)
{
    // The entry carries this driver's address, so IFDAdresse must be set before the first error
    // can be recorded. Without an active debug stack nothing is recorded.
    if (DebugStack *s = activeDebugStack())
        s->PushError(IFDAdresse, cls, code, keyNr, refNr, subNr);
}

// Takes the code from IsamErrorNr at the moment of the call, so it belongs directly after the
// failed engine step, before another one can change that number.
void IFDriver::pushEngineError(uint16_t keyNr, int32_t refNr, int32_t subNr, int32_t cls)
{
    pushError(IsamErrorNr, keyNr, refNr, subNr, cls);
}

// ---- Call frame ----------------------------------------------------------------------------

bool IFDriver::InitFunction(uint16_t number)
{
    // Only one call runs at a time, and IFDCallActive marks it. A caller that gets false must skip
    // its work but still call ExitFunction, as inFrame does.
    if (IFDCallActive) {
        // A call from inside another one (a callback): refused; the running call's state is
        // put back when the callback returns.
        if (!beforeRefusal())
            beforeRefusal() = snapshot();
        // Marks this frame as refused, so that its ExitFunction only pops the entry and leaves the
        // running call's flags and locks alone. The snapshot above is taken once, since a second
        // refusal would otherwise save the state already changed by the first.
        frames().push_back(true);
        if (DebugStack *s = activeDebugStack()) {
            s->InitErrorEnv();
            s->SetActiveFunction(number);
        }
        // Cleared so that the callback sees the refusal alone and not an error the running call
        // already had.
        IFDErrorClass = 0;
        pushError(ErrCallRunning, 0, 0, 1);
        return false;
    }
    frames().push_back(false);
    if (DebugStack *s = activeDebugStack()) {
        s->ResetSubFunction(0);
        s->SetActiveFunction(number);
        s->InitErrorEnv();
        s->SetInitialDriver(IFDAdresse);
    }
    IFDErrorClass = 0;
    IsamClearStatus();
    ExternLock = ExternReadLock = false;
    // From here until leave() in ExitFunction, a further InitFunction is refused.
    IFDCallActive = true;
    // The top four bits of the number choose the preparation, each group adding to the one below.
    // 39 gives 0 and checks nothing; 0x1029 gives 1 and checks the driver; 0x2001 gives 2 and also
    // opens the table. Group 3 sets the extern lock data before opening, and group 4 resets the
    // link results too. A new function number must therefore be chosen by what the operation
    // needs.
    const int group = number >> 12;
    if (group >= 1 && CheckIFD() && group >= 2) {
        if (group >= 3)
            SetExternLockData();
        OpenIFD(false);
        if (group == 4) {
            // The reset covers every driver in the list, not just this one, so link results from
            // an earlier call don't mix with those of this call.
            for (IFDriverPtr p : isamDriverList())
                (*p)->LastLinkOp = LinkUnDef;
            IFDWorstLink = 0;
        }
    }
    if (IFDTraceOn) {
        if (DebugStack *s = activeDebugStack())
            s->CallTrace(InitF, IFDAdresse);
    }
    // A failed check or open shows up here through IFDErrorClass, so even the lowest non-zero
    // class keeps the operation from running.
    return IFDErrorClass == 0;
}

// Ends the frame in a fixed order: pop, trace, reset the extern lock flags, raise a fatal error or
// follow the relations, then release the call. It can throw, so code after it in a caller may not
// run.
void IFDriver::ExitFunction(bool LinkReq)
{
    auto &f = frames();
    // Must be read before the pop. The empty test also lets an ExitFunction without a matching
    // frame pass as a normal end.
    const bool refused = !f.empty() && f.back();
    if (!f.empty())
        f.pop_back();
    if (refused)
        return;
    DebugStack *s = activeDebugStack();
    if (IFDTraceOn && s)
        s->CallTrace(ExitF, IFDAdresse);
    if (IFDValid())
        ExternLock = ExternReadLock = false;
    // Used on both ways out, the throwing and the normal one, so that the call is released in
    // either case. Dropping the snapshot here covers a refusal that no guarded callback has put
    // back.
    const auto leave = [s] {
        if (s) {
            s->ResetInitialDriver();
            s->SetActiveFunction(0);
        }
        IFDCallActive = false;
        beforeRefusal().reset();
    };
    // Classes 1 and 2 never throw and stay readable in IFDErrorClass; from class 3 on an EDBError
    // is raised, provided IFDStopOnError is set. With no pending entry the exception carries code
    // 0 and DOS error 0.
    if (IFDErrorClass > 2 && IFDStopOnError) {
        int32_t code = 0;
        uint16_t dos = 0;
        if (s && s->NrOfErrorsPending() > 0) {
            ErrorEntry e;
            s->GetErrorEntry(s->GetMaxErrorIndex(), e);
            code = e.Error;
            dos = e.DOSError;
        }
        // The details for the exception are copied before leave() resets the shared call state.
        const int32_t cls = IFDErrorClass;
        const QByteArray name = DriverName;
        // Has to come before the throw. Otherwise IFDCallActive would stay set and the following
        // calls would be refused as nested.
        leave();
        throw EDBError(cls, QString::number(DumpCode(code)), name, dos);
    }
    // Runs before leave(), so the relations are followed inside the same call, and only after an
    // operation that ended without any error.
    if (IFDErrorClass == 0 && LinkReq && IFDAutoLink && RelationListPtr)
        GetRelationData();
    leave();
}

// Does nothing unless a call was refused during the callback. Emptying the snapshot lets the next
// callback of the same running call save its own.
void IFDriver::callbackReturned()
{
    if (beforeRefusal()) {
        restore(*beforeRefusal());
        beforeRefusal().reset();
    }
}

// An empty callback is returned unwrapped, so that a test for "no callback set" still works. The
// wrapper holds its own copy of the answer function and restores the running call's state only
// after the answer is known.
FuncUserYesNo IFDriver::guarded(FuncUserYesNo answer)
{
    if (!answer)
        return answer;
    return [answer](const QByteArray &name, IFDUserMsgType question) {
        const bool yes = answer(name, question);
        callbackReturned();
        return yes;
    };
}

// Besides answering false it records ErrInvalidDriver, so the caller needs no error of its own.
bool IFDriver::CheckIFD()
{
    if (IFDValid())
        return true;
    pushError(ErrInvalidDriver, 0, 0, 1);
    return false;
}

// ---- Creation ------------------------------------------------------------------------------

bool IFDriver::Init(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName,
                    const QByteArray &IDFileName, bool IDSave, bool IDNet, bool IDVarRec,
                    bool IDCreateOnFail, uint16_t IDDatSLen, uint16_t IDNrOfKeys,
                    void *IDWorkBuffer, uint16_t IDBufferSize, FuncBuildKey IDProcKeyBuild,
                    uint16_t IDRetries)
{
    // Set before the frame opens, because InitFunction and pushError pass this address to the
    // error stack.
    IFDAdresse = aIFDAdresse;
    ifdAnzahl = 0;
    bool ok = false;
    // Number 39 falls into group 0, so the frame doesn't check a driver that is only now being set
    // up.
    if (InitFunction(39))
        ok = IFDriverLow::Init(aIFDAdresse, IDDriverName, IDFileName, IDSave, IDNet, IDVarRec,
                               IDCreateOnFail, IDDatSLen, IDNrOfKeys, IDWorkBuffer, IDBufferSize,
                               std::move(IDProcKeyBuild), IDRetries);
    if (ok) {
        // The plain callback is kept beside the wrapped one, so IFDGetLockRetries can hand back
        // what the caller gave.
        userAnswer_ = FuncYesNoRequest;
        FuncYesNoRequest = guarded(userAnswer_);
    }
    ExitFunction(false);
    // A recorded error makes the result false even when the base Init answered true.
    return ok && IFDErrorClass == 0;
}

bool IFDriver::InitEMS(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName,
                       const QByteArray &IDFileName, bool IDSave, bool IDNet, bool IDVarRec,
                       bool IDCreateOnFail, uint16_t IDDatSLen, uint16_t IDNrOfKeys,
                       void *IDWorkBuffer, uint16_t IDBufferSize, FuncBuildKey IDProcKeyBuild,
                       uint16_t IDRetries)
{
    restoreEmptyDataFile(IDFileName);
    // The two parts are joined without a separator, so StartVerzeichnis must bring its own at the
    // end.
    const QByteArray name =
        hasOwnFolder(IDFileName) ? IDFileName : QFile::encodeName(StartVerzeichnis) + IDFileName;
    return Init(aIFDAdresse, IDDriverName, name, IDSave, IDNet, IDVarRec, IDCreateOnFail, IDDatSLen,
                IDNrOfKeys, IDWorkBuffer, IDBufferSize, std::move(IDProcKeyBuild), IDRetries);
}

bool IFDriver::Destroy()
{
    bool ok = false;
    // Group 1: the driver must be valid, but the table isn't opened just to be closed again.
    if (InitFunction(0x1028))
        ok = IFDriverLow::Destroy();
    ExitFunction(false);
    return ok;
}

// ---- Key definition and settings -----------------------------------------------------------

void IFDriver::IFDDefineKey(uint16_t PKeyNr, uint16_t PKeyLen, bool PAllowDupKey)
{
    // Key numbers count from 1, the array from 0: key 1 is KeyDescr[0]. Number 0 is reported with
    // the same code as one above NrOfKeys.
    inFrame(0x1029, false, [&] {
        if (PKeyNr < 1 || PKeyNr > NrOfKeys || !KeyDescr)
            pushError(ErrKeyNrTooHigh, PKeyNr, 0, 1);
        else if (PKeyLen > IFDMaxKeyLen)
            pushError(ErrDriverKeyTooLong, PKeyNr, 0, 2);
        else if (PKeyLen == 0)
            pushError(ErrKeyLengthZero, PKeyNr, 0, 3);
        else {
            KeyDescriptorDef &d = KeyDescr[PKeyNr - 1];
            d.Initialized = true;
            // KeyLen holds one byte, so the cast relies on IFDMaxKeyLen, checked above, not
            // exceeding 255.
            d.KeyLen = uint8_t(PKeyLen);
            d.AllowDupKey = PAllowDupKey;
            // Defining a key again drops its auto key, start value, step and name, so those
            // settings have to be made after this call.
            d.AutoKey = nullptr;
            d.Initial = 1;
            d.Increment = 1;
            d.KeyNamePtr.reset();
        }
    });
}

void IFDriver::IFDSetKeyName(uint16_t PKeyNr, const QByteArray &PKeyName)
{
    // The name is cut to 255 bytes without an error.
    inFrame(0x1087, false, [&] {
        if (PKeyNr < 1 || PKeyNr > NrOfKeys || !KeyDescr)
            pushError(ErrKeyNrTooHigh, PKeyNr, 0, 1);
        else
            KeyDescr[PKeyNr - 1].KeyNamePtr = std::make_unique<QByteArray>(PKeyName.left(255));
    });
}

QByteArray IFDriver::IFDGetKeyName(uint16_t PKeyNr)
{
    // Empty in three cases: the frame was refused, the key number is wrong, or the key has no
    // name. Only the last leaves no error behind.
    QByteArray r;
    if (InitFunction(0x1088)) {
        if (PKeyNr < 1 || PKeyNr > NrOfKeys || !KeyDescr)
            pushError(ErrKeyNrTooHigh, PKeyNr, 0, 1);
        else if (KeyDescr[PKeyNr - 1].KeyNamePtr)
            r = *KeyDescr[PKeyNr - 1].KeyNamePtr;
    }
    ExitFunction(false);
    return r;
}

void IFDriver::IFDSetReXUserProc(ReXUserProc IDReXUserProc)
{
    inFrame(0x1066, false, [&] { ProcReXUser = std::move(IDReXUserProc); });
}

void IFDriver::IFDNoReXUserProc()
{
    inFrame(0x1067, false, [&] { ProcReXUser = nullptr; });
}

void IFDriver::IFDSetAutoValues(uint16_t AutoKeyNr, int32_t InitValue, int32_t IncValue)
{
    // The key needs its AutoKey pointer first; without it the values are refused. Both values must
    // be at least 1, and either both are stored or neither.
    inFrame(0x105b, false, [&] {
        if (!KeyValid(AutoKeyNr))
            pushError(ErrKeyNrTooHigh, AutoKeyNr, 0, 1);
        else if (!KeyDescr[AutoKeyNr - 1].AutoKey)
            pushError(ErrNotAutoKey, AutoKeyNr, 0, 2);
        else if (InitValue <= 0)
            pushError(ErrInitValueNotPositive, AutoKeyNr, 0, 3);
        else if (IncValue <= 0)
            pushError(ErrIncValueNotPositive, AutoKeyNr, 0, 4);
        else {
            KeyDescr[AutoKeyNr - 1].Initial = InitValue;
            KeyDescr[AutoKeyNr - 1].Increment = IncValue;
        }
    });
}

void IFDriver::IFDSetActiveKeyNr(uint16_t KeyNr)
{
    inFrame(0x1068, false, [&] {
        // Zero is accepted here, unlike in IFDDefineKey, so the range is 0 to NrOfKeys.
        if (KeyNr > NrOfKeys) {
            pushError(ErrKeyNrTooHigh, KeyNr, 0, 1);
        } else {
            ActiveKeyNr = KeyNr;
            // The remembered key and reference belong to the position in the former key. With
            // LastKeyRef at 0, IFDGetLastUserKey answers empty.
            LastUserKey.clear();
            LastKeyRef = 0;
        }
    });
}

uint16_t IFDriver::IFDGetActiveKeyNr()
{
    return queryInFrame<uint16_t>(0x1076, 0, [&] { return ActiveKeyNr; });
}

void IFDriver::IFDSetUserCompare(BufferCompareFunc ProcCompare)
{
    inFrame(0x102d, false, [&] { ProcCompBuffers = std::move(ProcCompare); });
}

void IFDriver::IFDResetUserCompare()
{
    if (InitFunction(0x102e))
        ProcCompBuffers = [](const void *a, const void *b, uint16_t n) {
            // A compare function answers true for equal buffers, the reverse of memcmp's 0; one
            // set through IFDSetUserCompare replaces this bytewise test.
            return std::memcmp(a, b, n) == 0;
        };
    ExitFunction(false);
}

void IFDriver::IFDSetRetries(uint16_t NrOfRetries)
{
    inFrame(0x102f, false, [&] { Retries = NrOfRetries; });
}

void IFDriver::IFDSetLockRetries(uint16_t IDNrRetries, FuncUserYesNo IDUserAnswer)
{
    inFrame(0x1049, false, [&] {
        Retries = IDNrRetries;
        // Stored unwrapped, with only the engine's copy guarded. Reading the callback and setting
        // it again therefore doesn't stack one wrapper on another.
        userAnswer_ = std::move(IDUserAnswer);
        FuncYesNoRequest = guarded(userAnswer_);
    });
}

void IFDriver::IFDGetLockRetries(uint16_t &IDNrRetries, FuncUserYesNo &IDUserAnswer)
{
    // When the frame refuses the call, both output arguments keep the caller's values.
    inFrame(0x104a, false, [&] {
        IDNrRetries = Retries;
        IDUserAnswer = userAnswer_;
    });
}

void IFDriver::IFDSetReadOnlyMode(bool IDReadOnly, bool IDAllReadOnly)
{
    inFrame(0x107f, false, [&] {
        // The mode can't change while a lock is held, because the switch closes the table.
        if (LockIsLeft()) {
            pushError(ErrReadOnlySwitchLocked, 0, 0, 1);
        } else {
            CloseFilePrim(nullptr);
            // The flags change only after a clean close; the next operation of group 2 or higher
            // then opens the table in the new mode. IDAllReadOnly implies ReadOnly, so false and
            // true set both flags.
            if (IFDErrorClass == 0) {
                AllReadOnly = IDAllReadOnly;
                ReadOnly = IDReadOnly || IDAllReadOnly;
            }
        }
    });
}

void IFDriver::IFDSetActBuffersOnDataChange(bool on)
{
    inFrame(0x1069, false, [&] { ActBuffersOnDataChange = on; });
}

bool IFDriver::IFDGetActBuffersOnDataChange()
{
    return queryInFrame<bool>(0x106a, false, [&] { return ActBuffersOnDataChange; });
}

void IFDriver::IFDSetFlushAfterWrite_(bool FlushMode)
{
    inFrame(0x106c, false, [&] { FlushAfterWrite = FlushMode; });
}

bool IFDriver::IFDGetFlushAfterWrite_()
{
    return queryInFrame<bool>(0x106d, false, [&] { return FlushAfterWrite; });
}

// ---- Buffers and position ------------------------------------------------------------------

uint8_t *IFDriver::IFDGetWorkBufferAddress()
{
    // Hands out the buffer itself, not a copy, so writing through the pointer changes the driver's
    // current record. A refused call gives nullptr.
    return queryInFrame<uint8_t *>(0x105a, nullptr, [&] { return WorkBuffer; });
}

uint8_t *IFDriver::IFDGetTempBufferAddress()
{
    return queryInFrame<uint8_t *>(0x103d, nullptr, [&] { return TempBuffer; });
}

uint8_t *IFDriver::IFDGetSaveBufferAddress()
{
    return queryInFrame<uint8_t *>(0x105c, nullptr, [&] { return SaveBuffer; });
}

uint16_t IFDriver::IFDGetTempLen()
{
    return queryInFrame<uint16_t>(0x104d, 0, [&] { return TempLen; });
}

uint16_t IFDriver::IFDGetSaveLen()
{
    return queryInFrame<uint16_t>(0x105d, 0, [&] { return SaveLen; });
}

uint16_t IFDriver::IFDGetWorkLen()
{
    return queryInFrame<uint16_t>(0x1032, 0, [&] { return WorkLen; });
}

int32_t IFDriver::IFDGetWorkRefNr()
{
    // -1 stands for a refused call.
    return queryInFrame<int32_t>(0x103e, -1, [&] { return WorkRefNr; });
}

void IFDriver::IFDSetReadWorkLen(uint16_t Len)
{
    inFrame(0x104b, false, [&] {
        // With fixed-length records the call is ignored without an error. Otherwise 4 is the
        // smallest length accepted, and 3 is reported.
        if (VarRec) {
            if (Len < 4)
                pushError(ErrReadLenTooShort, 0, 0, 1);
            else
                ReadWorkLen = Len;
        }
    });
}

void IFDriver::IFDSetWriteWorkLen(uint16_t Len)
{
    inFrame(0x1033, false, [&] {
        if (VarRec) {
            // The accepted range is 5 to BufferSize: unlike the read length, 4 itself is too short
            // here.
            if (Len > BufferSize) {
                pushError(ErrWriteLenTooLong, 0, 0, 1);
            } else if (Len <= 4) {
                pushError(ErrWriteLenTooShort, 0, 0, 2);
            } else {
                WriteWorkLen = Len;
                // The current length follows the write length, so IFDGetWorkLen and
                // IFDClearWorkBufferUnused see the new value at once.
                WorkLen = Len;
            }
        }
    });
}

QByteArray IFDriver::IFDGetDriverName()
{
    return queryInFrame<QByteArray>(0x1064, {}, [&] { return DriverName; });
}

QByteArray IFDriver::IFDGetLastUserKey()
{
    QByteArray r;
    // LastUserKey counts only while LastKeyRef is positive; otherwise the answer is empty.
    if (InitFunction(0x1030) && LastKeyRef > 0)
        r = LastUserKey;
    ExitFunction(false);
    return r;
}

int32_t IFDriver::IFDGetLastKeyRef()
{
    return queryInFrame<int32_t>(0x1031, -1, [&] { return LastKeyRef; });
}

QByteArray IFDriver::IFDBuildKeyWithNumber(uint16_t KeyNr)
{
    // The built key is cut to IFDMaxKeyLen bytes, and a refused call gives an empty one.
    return queryInFrame<QByteArray>(0x103f, {},
                                    [&] { return BuildKey(WorkBuffer, KeyNr).left(IFDMaxKeyLen); });
}

void IFDriver::IFDRestoreWorkBuffer()
{
    inFrame(0x1038, false, [&] { RestoreWorkBuffer(); });
}

void IFDriver::IFDClearWorkBuffer()
{
    inFrame(0x1034, false, [&] { std::memset(WorkBuffer, 0, BufferSize); });
}

void IFDriver::IFDClearWorkBufferUnused()
{
    inFrame(0x1035, false, [&] {
        // With WorkLen 120 and BufferSize 200, bytes 120 to 199 are cleared. The test also keeps a
        // larger WorkLen from turning the difference into a huge size.
        if (WorkLen < BufferSize)
            std::memset(WorkBuffer + WorkLen, 0, BufferSize - WorkLen);
    });
}

void IFDriver::IFDSaveDriverStatus(uint16_t KeyNr, DStat &DS)
{
    inFrame(0x1046, false, [&] { SaveDriverStatusPrim(KeyNr, DS); });
}

// ---- Locks ---------------------------------------------------------------------------------

void IFDriver::IFDLockRec(int32_t Rec)
{
    // The lock numbers are in group 2, so the table is opened first if need be. An answer above 0
    // is reported for this record; the steps on the whole table report reference 0.
    lockInFrame(0x2001, Rec, [&] { return biLockRec(Rec); });
}

void IFDriver::IFDUnlockRec(int32_t Rec)
{
    lockInFrame(0x2002, Rec, [&] { return biUnLockRec(Rec); });
}

void IFDriver::IFDUnLockAllRecs()
{
    lockInFrame(0x2085, 0, [&] { return biUnLockAllRecs(); });
}

void IFDriver::IFDLockFileBlock()
{
    // Goes through lockTableRepairing, while the other steps here call the engine's own lock
    // functions.
    lockInFrame(0x2003, 0, [&] { return lockTableRepairing(); });
}

void IFDriver::IFDReadLockFileBlock()
{
    lockInFrame(0x2004, 0, [&] { return biReadLockFileBlock(); });
}

void IFDriver::IFDUnLockFileBlock()
{
    lockInFrame(0x2005, 0, [&] { return biUnLockFileBlock(); });
}

// ---- Files ---------------------------------------------------------------------------------

void IFDriver::IFDRebuildIndex()
{
    // Group 1 leaves opening the table to RebuildPrim. The read-only test comes first, so nothing
    // is touched in that mode.
    inFrame(0x1018, false, [&] {
        if (ReadOnly)
            pushError(ErrRebuildReadOnly, 0, 0, 1);
        else
            RebuildPrim();
    });
}

int32_t IFDriver::IFDMinimumDatKeys(int32_t Space)
{
    // The inner step answers true for failure, hence the negated IsamSuccess. The caller then gets
    // -1, whatever the engine had put into r.
    return checkedQueryInFrame<int32_t>(0x2061, 0, 0, -1, [&](int32_t &r) {
        r = biMinimumDatKeys(Space, false);
        return !IsamSuccess;
    });
}

int32_t IFDriver::IFDKeyRecordSize()
{
    return checkedQueryInFrame<int32_t>(0x2062, 0, 0, -1, [&](int32_t &r) {
        r = biKeyRecordSize(false);
        return !IsamSuccess;
    });
}

int32_t IFDriver::IFDDatRecordSize()
{
    return checkedQueryInFrame<int32_t>(0x2063, 0, 0, -1, [&](int32_t &r) {
        r = biDatRecordSize(false);
        return !IsamSuccess;
    });
}

uint16_t IFDriver::IFDGetInternalDialogID()
{
    // Failure gives 0 here, as the unsigned result has no room for -1.
    return checkedQueryInFrame<uint16_t>(0x2086, 0, 0, 0, [&](uint16_t &r) {
        r = uint16_t(biGetInternalDialogID());
        return !IsamSuccess;
    });
}

void IFDriver::IFDOpenFile()
{
    // There is no work between the two calls: 0x2019 is in group 2, so InitFunction itself opens
    // the table. Its answer can be dropped because a failure stays in IFDErrorClass, and
    // ExitFunction raises it if fatal.
    InitFunction(0x2019);
    ExitFunction(false);
}

void IFDriver::IFDCloseFile()
{
    // Group 1 again, so a table that isn't open doesn't get opened only to be closed.
    inFrame(0x101a, false, [&] { CloseFilePrim(nullptr); });
}

void IFDriver::IFDCreateFile()
{
    inFrame(0x1017, false, [&] { CreateFilePrim(); });
}

void IFDriver::IFDDeleteFile()
{
    inFrame(0x1052, false, [&] { DeleteFilePrim(); });
}

} // namespace qdisam
