/*
 * Sets table drivers up and tears them down, links them into one process-wide list and decides
 * whether a failed operation is tried again. Init checks the definition, obtains buffers and key
 * descriptors and then registers the driver; Destroy closes the files first and undoes these
 * steps. The list runs over the callers' variables, not over the objects, so a walk asks a
 * separate set of live addresses before it reads through a variable. The work, save and temp
 * buffers hold states of a record that the comparisons set against each other. Drivers with
 * variable-length records share one further buffer, whose size follows the largest registered
 * slot.
 */
#include "isam/IFDriverLow.h"

#include "isam/IFDEngineStart.h"
#include "isam/IFDRelations.h"
#include "isam/IFDriverRing.h"
#include "isam/IsamFile.h"
#include "isam/IsamTypes.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace qdisam {

IFDriverPtr IFDDriverList = nullptr;

namespace {

// Every driver object alive, so that a variable holding a freed one is never read through.
std::vector<const IFDriverLow *> &liveDrivers()
{
    static Lasting<std::vector<const IFDriverLow *>> drivers;
    return drivers.value;
}

bool isLive(const IFDriverLow *d)
{
    const auto &live = liveDrivers();
    return std::find(live.begin(), live.end(), d) != live.end();
}

bool bytesEqual(const void *s1, const void *s2, uint16_t n)
{
    return std::memcmp(s1, s2, n) == 0;
}

uint8_t *allocate(std::unique_ptr<uint8_t[]> &owner, uint16_t size)
{
    // The nothrow form gives null instead of an exception, and the trailing parentheses fill the
    // buffer with zeros. A size of 0 still gets one byte.
    owner.reset(new (std::nothrow) uint8_t[size_t(std::max<uint16_t>(size, 1))]());
    return owner.get();
}

// The largest slot length among the registered drivers of variable-length records.
int32_t largestVarRecSlot()
{
    int32_t m = 0;
    for (IFDriverPtr p : isamDriverList()) {
        if ((*p)->VarRec)
            m = std::max<int32_t>(m, (*p)->DatSLen);
    }
    return m;
}

} // namespace

// ---- List and names --------------------------------------------------------------------------

std::vector<IFDriverPtr> isamDriverList()
{
    std::vector<IFDriverPtr> list;
    // Liveness is checked before Next_ is read. The walk ends at the first variable that is empty
    // or holds a dead driver, so entries behind it are not in the result.
    for (IFDriverPtr p = IFDDriverList; p && *p && isLive(*p); p = (*p)->Next_)
        list.push_back(p);
    return list;
}

bool isamDriverValid(IFDriverPtr p)
{
    return p && *p && isLive(*p) && (*p)->IFDValid();
}

QByteArray UpperDriverName(const QByteArray &name)
{
    QByteArray up = name;
    for (char &c : up) {
        // Where char is signed, byte 132 would read as -124 and miss the comparisons below; the
        // unsigned copy avoids that.
        const uint8_t b = uint8_t(c);
        if (b >= 'a' && b <= 'z')
            c = char(b - 'a' + 'A');
        else if (b == 132)
            c = char(142);
        else if (b == 148)
            c = char(153);
    }
    return up;
}

IFDriverPtr findDriverByName(const QByteArray &name)
{
    // Init cuts a name to the same length and folds it the same way before storing it, so an
    // overlong name still finds its driver, and two names that differ only behind the cut count as
    // equal.
    const QByteArray wanted = UpperDriverName(name.left(IFDMaxDriverName));
    for (IFDriverPtr p : isamDriverList()) {
        if ((*p)->DriverName == wanted)
            return p;
    }
    return nullptr;
}

// ---- The driver ------------------------------------------------------------------------------

IFDriverLow::IFDriverLow()
{
    liveDrivers().push_back(this);
}

IFDriverLow::~IFDriverLow()
{
    // A driver whose teardown was refused leaves the list and the ring before it is freed.
    if (registered_)
        RemoveIFDriverFromList();
    forgetRingSlotOf(this);
    Signature = 0;
    // This comes last because RemoveIFDriverFromList walks isamDriverList, which would stop at
    // this driver if its address were already gone from the live set.
    auto &live = liveDrivers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// The steps that can be refused come before RegisterIFDriver, so a false answer leaves the list
// untouched. A work buffer passed in stays the caller's and must outlive its use here; with a null
// pointer the driver allocates and owns one.
bool IFDriverLow::Init(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName,
                       const QByteArray &IDFileName, bool IDSave, bool IDNet, bool IDVarRec,
                       bool IDCreateOnFail, uint16_t IDDatSLen, uint16_t IDNrOfKeys,
                       void *IDWorkBuffer, uint16_t IDBufferSize, FuncBuildKey IDProcKeyBuild,
                       uint16_t IDRetries)
{
    IFDAdresse = aIFDAdresse;
    const uint16_t previous = InitSubFunction(197);
    const QByteArray name = IDDriverName.left(IFDMaxDriverName);
    auto refuse = [&](int32_t code, int32_t subNr) {
        freeBuffers();
        PushErrorSelfM100(code, subNr);
        ExitSubFunction(previous);
        return false;
    };

    if (!IFDIsamInitialized())
        return refuse(ErrEngineNotStarted, 1);
    // The first fault found wins. With a slot of 100 bytes, variable-length records need a buffer
    // of at least 101, fixed ones exactly 100; a slot of 20 is refused, 21 passes.
    int32_t fault = 0;
    if (name.isEmpty())
        fault = ErrEmptyDriverName;
    else if (findDriverByName(name))
        fault = ErrDriverNameTaken;
    else if (IDFileName.isEmpty())
        fault = ErrEmptyFileName;
    else if (IDDatSLen <= 20)
        fault = ErrSlotTooShort;
    else if (IDNrOfKeys > IsamMaxKeys)
        fault = ErrDriverTooManyKeys;
    else if (IDNrOfKeys > 0 && !IDProcKeyBuild)
        fault = ErrNoKeyProc;
    else if (IDVarRec && IDDatSLen >= IDBufferSize)
        fault = ErrVarRecBufferTooSmall;
    else if (!IDVarRec && IDDatSLen != IDBufferSize)
        fault = ErrBufferSizeMismatch;
    if (fault)
        return refuse(fault, 2);

    WorkBufferAllocated = IDWorkBuffer == nullptr;
    if (WorkBufferAllocated && !allocate(ownWork_, IDBufferSize))
        return refuse(ErrNoMemoryForBuffers, 3);
    if (!allocate(ownSave_, IDBufferSize))
        return refuse(ErrNoMemoryForBuffers, 4);
    if (!allocate(ownTemp_, IDBufferSize))
        return refuse(ErrNoMemoryForBuffers, 5);
    NrOfKeys = IDNrOfKeys;
    if (!GetKeyDescr())
        return refuse(ErrNoMemoryForKeys, 6);
    // The shared buffer grows only when this slot exceeds it. If the larger size cannot be had,
    // the former size is requested again for the drivers already using it.
    if (IDVarRec && biVarRecBufferSize() < IDDatSLen) {
        const int32_t old = biVarRecBufferSize();
        if (!biAllocVarRecBuffer(IDDatSLen)) {
            if (old > 0)
                biAllocVarRecBuffer(old);
            return refuse(ErrNoMemoryForVarRec, 7);
        }
    }

    RegisterIFDriver();
    Signature = IFDSignature;
    FileBlockPtr = nullptr;
    FileName = IDFileName;
    ExternLock = false;
    ActiveKeyNr = 0;
    LastUserKey.clear();
    LastKeyRef = 0;
    DriverName = UpperDriverName(name);
    Save = IDSave;
    Net = IDNet;
    ReadOnly = false;
    AllReadOnly = false;
    VarRec = IDVarRec;
    CreateOnFail = IDCreateOnFail;
    WorkBuffer = WorkBufferAllocated ? ownWork_.get() : static_cast<uint8_t *>(IDWorkBuffer);
    SaveBuffer = ownSave_.get();
    TempBuffer = ownTemp_.get();
    BufferSize = IDBufferSize;
    DatSLen = IDDatSLen;
    WorkRefNr = TempRefNr = SaveRefNr = -1;
    SecondaryLinkBuffer = TempBuffer;
    SecondaryLinkLen = 0;
    ResetUserWorkLen();
    WorkLen = TempLen = SaveLen = VarRec ? 0 : IDBufferSize;
    UserBuildKey = std::move(IDProcKeyBuild);
    FuncYesNoRequest = currentUserRequestProc();
    ActBuffersOnDataChange = true;
    CheckRelations = CheckDepExOnDelete = FlushAfterWrite = false;
    Retries = IDRetries;
    RelationListPtr = nullptr;
    ProcCompBuffers = bytesEqual;
    ProcReXUser = nullptr;
    LastLinkOp = LinkUnDef;
    ExitSubFunction(previous);
    return true;
}

bool IFDriverLow::Destroy()
{
    const uint16_t previous = InitSubFunction(198);
    if (!CloseFilePrim(nullptr)) {
        ExitSubFunction(previous);
        return false;
    }
    if (DriverIsRelationDriver()) {
        PushErrorSelfM100(ErrDriverIsRelated, 1);
        ExitSubFunction(previous);
        return false;
    }
    // Unlinking precedes the measurement so that this driver's own slot no longer counts: with
    // variable-length slots of 500 and 200, destroying the driver with 500 shrinks the shared
    // buffer to 200. A refusal above leaves the driver registered.
    RemoveIFDriverFromList();
    const int32_t m = largestVarRecSlot();
    RemoveRelationDriverList();
    DisposeKeyDescr();
    freeBuffers();
    Signature = 0;
    if (VarRec && biVarRecBufferSize() > m) {
        biFreeVarRecBuffer();
        if (m > 0)
            biAllocVarRecBuffer(m);
    }
    FileName.clear();
    ExitSubFunction(previous);
    return true;
}

void IFDriverLow::freeBuffers()
{
    KeyDescr.reset();
    WorkBuffer = TempBuffer = SaveBuffer = SecondaryLinkBuffer = nullptr;
    ownWork_.reset();
    ownSave_.reset();
    ownTemp_.reset();
}

// True tells the caller to repeat the failed operation; false means to give up or, after success,
// that there is nothing to repeat.
bool IFDriverLow::IsLockError()
{
    // The retries of one operation end after a few seconds, whatever their count: a file that
    // stays unreadable is then put to the user (or refused) at once.
    constexpr int64_t kRetryZeitMs = 3000;
    static int64_t retryBeginn = 0;
    static uint16_t letzterZaehler = 0;
    if (IsamSuccess) {
        letzterZaehler = 0;
        return false;
    }
    const int64_t jetzt = isamEnvironment().nowMs ? isamEnvironment().nowMs() : 0;
    if (Retries != 65535)
        ++LockRetryCount;
    // A count that has not risen since the last call marks a new operation and restarts the clock:
    // after 1, 2, 3 a further 1 begins afresh. The statics are shared by the drivers, not kept per
    // table.
    if (LockRetryCount <= letzterZaehler || letzterZaehler == 0)
        retryBeginn = jetzt;
    letzterZaehler = LockRetryCount;
    IFDUserMsgType q = IUNone;
    // A file that cannot be read or written as it is stays so: no retry and no question.
    if (IsamDateiBeschaedigt(IsamErrorNr) || IsamErrorNr == ErrReadOnlyBlock ||
        IsamDateioperationOhneSperre(IsamErrorNr, uint16_t(IsamDosError)))
        return false;
    if (ErrorClassOf(IsamErrorNr) == 2) {
        switch (IsamErrorNr) {
        case ErrDriveNotReady:
        case ErrPathNotFound:
            LockRetryCount = Retries;
            q = IsamErrorNr == ErrDriveNotReady ? IUDriveNotReady : IUNoPathOrDriveNotReady;
            break;
        case ErrRecordLockTimeout:
            q = IULockRec;
            break;
        case ErrTableLockTimeout:
        case ErrReadLockFailed:
            q = IULockFile;
            break;
        default:
            q = IULockViolation;
            break;
        }
    }
    if (q == IUNone)
        return false;
    if (jetzt - retryBeginn >= kRetryZeitMs && LockRetryCount < Retries)
        LockRetryCount = Retries;
    // The argument falls as attempts are used up: with 10 retries it is 80 at the first, 0 at the
    // fifth and -100 at the tenth. The test for 0 prevents a division by zero.
    if (Retries > 0)
        LockWait((int32_t(Retries) - 2 * int32_t(LockRetryCount)) * 100 / int32_t(Retries));
    if (LockRetryCount < Retries)
        return true;
    // On a lock conflict the user is asked only while this station holds no lock, so its own locks
    // do not stay held while a question waits for an answer.
    const bool noLockHeld = ThisStationHoldsNoLock();
    if (noLockHeld || q == IUDriveNotReady || q == IUNoPathOrDriveNotReady) {
        IsamStatusImage status;
        IsamSaveStatus(status);
        const bool yes = FuncYesNoRequest && FuncYesNoRequest(DriverName, q);
        IsamRestoreStatus(status);
        if (yes) {
            LockRetryCount = 0;
            return true;
        }
    }
    return false;
}

bool IFDriverLow::LockIsLeft()
{
    if (!FileBlockPtr)
        return false;
    return biFileBlockIsLocked(true) || biFileBlockIsReadLocked(true) || biaRecIsLocked(true);
}

void IFDriverLow::DisposeKeyDescr()
{
    KeyDescr.reset();
}

bool IFDriverLow::IFDValid() const
{
    return IFDAdresse != nullptr && Signature == IFDSignature;
}

bool IFDriverLow::KeyValid(uint16_t KeyNr) const
{
    return KeyNr >= 1 && KeyNr <= NrOfKeys && KeyDescr && KeyDescr[KeyNr - 1].Initialized;
}

bool IFDriverLow::GetKeyDescr()
{
    KeyDescr.reset();
    if (NrOfKeys == 0)
        return true;
    KeyDescr.reset(new (std::nothrow) KeyDescriptorDef[NrOfKeys]);
    return KeyDescr != nullptr;
}

void IFDriverLow::RegisterIFDriver()
{
    Next_ = nullptr;
    registered_ = true;
    if (!IFDDriverList) {
        IFDDriverList = IFDAdresse;
        return;
    }
    const std::vector<IFDriverPtr> list = isamDriverList();
    // An empty walk with a non-null head means the head variable no longer holds a live driver;
    // the new driver then takes its place. Otherwise it is appended, which keeps the order of
    // registration.
    if (list.empty())
        IFDDriverList = IFDAdresse;
    else
        (*list.back())->Next_ = IFDAdresse;
}

void IFDriverLow::RemoveIFDriverFromList()
{
    registered_ = false;
    const std::vector<IFDriverPtr> list = isamDriverList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (*list[i] != this && list[i] != IFDAdresse)
            continue;
        const IFDriverPtr next = (*list[i])->Next_;
        if (i == 0)
            IFDDriverList = next;
        else
            (*list[i - 1])->Next_ = next;
        Next_ = nullptr;
        return;
    }
    // The own variable may no longer hold this driver: unlink by address alone.
    if (IFDDriverList == IFDAdresse)
        IFDDriverList = Next_;
}

bool IFDriverLow::FieldInBuffer(const void *Field) const
{
    const auto field = reinterpret_cast<uintptr_t>(Field);
    const auto start = reinterpret_cast<uintptr_t>(WorkBuffer);
    // Only the first byte of the field is tested, not its length: with a buffer of 100 bytes,
    // offset 99 counts as inside and 100 as outside. Testing field >= start first keeps the
    // subtraction from wrapping.
    return WorkBuffer && field >= start && field - start < BufferSize;
}

void IFDriverLow::CopyTempToSecBuffer()
{
    SecondaryLinkLen = VarRec ? TempLen : DatSLen;
    if (SecondaryLinkBuffer != TempBuffer)
        std::memcpy(SecondaryLinkBuffer, TempBuffer, SecondaryLinkLen);
}

void IFDriverLow::RestoreWorkBuffer()
{
    copyRecord(WorkBuffer, WorkLen, WorkRefNr, SaveBuffer, SaveLen, SaveRefNr);
}

// Variable-length records of different lengths differ without a look at their bytes. Fixed ones
// ignore the stored lengths and compare DatSLen bytes.
bool IFDriverLow::sameRecord(const uint8_t *a, uint16_t aLen, const uint8_t *b,
                             uint16_t bLen) const
{
    if (VarRec)
        return aLen == bLen && ProcCompBuffers(a, b, aLen);
    return ProcCompBuffers(a, b, DatSLen);
}

bool IFDriverLow::CompareWorkSave() const
{
    return sameRecord(WorkBuffer, WorkLen, SaveBuffer, SaveLen);
}

bool IFDriverLow::CompareSaveTemp() const
{
    return sameRecord(SaveBuffer, SaveLen, TempBuffer, TempLen);
}

bool IFDriverLow::CompareWorkTemp() const
{
    return sameRecord(WorkBuffer, WorkLen, TempBuffer, TempLen);
}

// Takes the code from IsamErrorNr, so it must run before another operation changes that;
// PushErrorSelfM100 is handed its code. Without an active debug stack both record nothing.
void IFDriverLow::PushErrorSelfM1IE00(int32_t SubNr)
{
    if (DebugStack *s = activeDebugStack())
        s->PushError(IFDAdresse, -1, IsamErrorNr, 0, 0, SubNr);
}

void IFDriverLow::PushErrorSelfM100(int32_t Err, int32_t SubNr)
{
    if (DebugStack *s = activeDebugStack())
        s->PushError(IFDAdresse, -1, Err, 0, 0, SubNr);
}

} // namespace qdisam
