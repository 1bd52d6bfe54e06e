#pragma once
// The basic table driver: one table's definition, its three record buffers, and every
// operation of the file layer as a "bi" operation that repeats while the driver's lock policy
// asks for another try and answers the error class of the status.
#include "isam/IsamError.h"
#include "isam/IsamTypes.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>

namespace qdisam {

// The questions the engine puts to the user-request callback; true answers yes.
enum IFDUserMsgType : uint8_t {
    IUNone = 0,
    IULockViolation = 1,
    IULockRec = 2,
    IULockFile = 3,
    IURecDeleted = 4,
    IUIndexDefect = 5,
    IUFileNotExist = 6,
    IUDriveNotReady = 7,
    IUNoPathOrDriveNotReady = 8,
};

using FuncUserYesNo = std::function<bool(const QByteArray &driverName, IFDUserMsgType question)>;
// The table's key procedure: the key of a record for a key number (only 50 bytes count).
using FuncBuildKey = std::function<QByteArray(const void *record, uint16_t keyNr)>;

enum ReXCallType {
    ReXFirst,
    ReXPerform,
    ReXFinal,
};
using ReXUserProc =
    std::function<void(const QByteArray &driverName, ReXCallType callType, int32_t keyNr,
                       int32_t read, int32_t written, const void *record, uint16_t length)>;

// One key of a driver's definition.
struct KeyDescriptorDef
{
    bool Initialized = false;
    uint8_t KeyLen = 0;
    bool AllowDupKey = false;
    int32_t *AutoKey = nullptr;
    int32_t Initial = 0;
    int32_t Increment = 0;
    uint16_t PCodeLen = 0;
    void *PCodePtr = nullptr;
    std::unique_ptr<QByteArray> KeyNamePtr;
};

constexpr int IFDMaxDriverName = 40;
constexpr int IFDMaxKeyLen = 50;

// ---- Module state ----------------------------------------------------------------------------

extern uint16_t LockRetryCount;
extern bool KeepWorkBuffer;
extern int32_t IFDLockDelay;

// Waits a random time before the next lock attempt: n >= 0 up to 3 x IFDLockDelay ms, else up
// to IFDLockDelay ms (at least 1 ms).
void LockWait(int32_t n);
QByteArray EngineVersion();

// Starts and stops the file layer, remembering the number of page buffers it got.
int32_t biInitIsam(int lockMode, int buffers);
bool biExitIsam();
bool biIsamStarted();

// The buffer shared by the drivers of variable-length records.
int32_t biVarRecBufferSize();
bool biAllocVarRecBuffer(int32_t size);
void biFreeVarRecBuffer();

// ---- The driver ------------------------------------------------------------------------------

class IFbiDriver
{
public:
    IFbiDriver() = default;
    virtual ~IFbiDriver();
    IFbiDriver(const IFbiDriver &) = delete;
    IFbiDriver &operator=(const IFbiDriver &) = delete;

    virtual bool IsLockError() = 0;
    virtual QByteArray BuildKey(const void *DatS, uint16_t KeyNr);
    // Rebuilds the index from the data file, reporting to ProcReXUser.
    virtual int32_t biRebuild();

    // Operations with the retry loop; each answers the error class.
    void biFlushBuffer();
    int32_t biFileLen(int32_t &FL);
    int32_t biUsedRecs(int32_t &UR);
    int32_t biFreeRecs(int32_t &FR);
    int32_t biCloseFileBlock();
    int32_t biDeleteFileBlock();
    int32_t biLockFileBlock();
    int32_t biReadLockFileBlock();
    int32_t biLockRec(int32_t Rec);
    int32_t biGetRec(int32_t RefNr);
    int32_t biAddRec();
    int32_t biPutRec();
    int32_t biDeleteRec();
    int32_t biOpenFileBlock();
    int32_t biCreateFileBlock();

    // Keys (UserKey: the key string without its length byte, at most 50 bytes).
    int32_t biUsedKeys(int32_t &UK, uint16_t KeyNr);
    int32_t biFindKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biSearchKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biFindKeyAndRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey,
                            int NotFoundSearchDirection);
    int32_t biSearchKeyAndRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biNextKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biPrevKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biNextDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biPrevDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biClearKey(uint16_t KeyNr);
    int32_t biDeleteKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biDeleteAllKeys(uint16_t KeyNr);
    int32_t biAddKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    int32_t biKeyExists(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey, bool &Found);
    int32_t biGetApprRelPos(uint16_t KeyNr, uint16_t &RelPos, uint16_t Scale,
                            const QByteArray &UserKey, int32_t UserDatRef);
    int32_t biGetApprKeyAndRef(uint16_t KeyNr, uint16_t RelPos, uint16_t Scale, QByteArray &UserKey,
                               int32_t &UserDatRef);
    // Whether a key begins with UserKey (12292, class 1, when the next key does not).
    int32_t biSubKeyExists(uint16_t KeyNr, const QByteArray &UserKey, bool &Found);

    // Without retries.
    int32_t biUnLockFileBlock();
    int32_t biUnLockRec(int32_t Rec);
    int32_t biUnLockAllRecs();
    bool biRecIsLocked(int32_t Rec, bool Peek);
    bool biaRecIsLocked(bool Peek);
    bool biFileBlockIsLocked(bool Peek);
    bool biFileBlockIsReadLocked(bool Peek);
    int32_t biMinimumDatKeys(int32_t Space, bool Peek);
    int32_t biKeyRecordSize(bool Peek);
    int32_t biDatRecordSize(bool Peek);
    int biGetInternalDialogID();

    // The first fault of the definition as a driver code, 0 when none.
    int32_t CheckIFDriver() const;

    void CopyTempBuffer();
    void SaveWorkBuffer();
    void ResetUserWorkLen();

    // Slots in file order: live when their first int32 is 0.
    int32_t iGetStartingLongInt(int32_t RefNr, int32_t &Buf);
    bool iThisRecIsValid(int32_t NRef);
    bool iFindNextValidRec(int32_t &NRef);
    bool iFindPrevValidRec(int32_t &PRef);

    int32_t hbiGetRec(int32_t RefNr);
    int32_t hbiDeleteRec();
    int32_t hbiAddKey(uint16_t KeyNr);
    int32_t hbiDeleteKey(uint16_t KeyNr);

    FileBlock *FileBlockPtr = nullptr;
    QByteArray FileName;
    QByteArray DriverName;
    bool Save = false;
    bool Net = false;
    bool ReadOnly = false;
    bool AllReadOnly = false;
    bool VarRec = false;
    uint16_t DatSLen = 0;
    uint16_t NrOfKeys = 0;
    std::unique_ptr<KeyDescriptorDef[]> KeyDescr;
    uint8_t *WorkBuffer = nullptr;
    uint8_t *TempBuffer = nullptr;
    uint8_t *SaveBuffer = nullptr;
    uint16_t BufferSize = 0;
    int32_t WorkRefNr = -1;
    int32_t TempRefNr = -1;
    int32_t SaveRefNr = -1;
    uint16_t ReadWorkLen = 65520;
    uint16_t WriteWorkLen = 0;
    uint16_t WorkLen = 0;
    uint16_t TempLen = 0;
    uint16_t SaveLen = 0;
    FuncUserYesNo FuncYesNoRequest;
    FuncBuildKey UserBuildKey;
    ReXUserProc ProcReXUser;
    uint16_t Retries = 0;
    bool MitMem = false;

protected:
    // Runs op until IsLockError asks for no further try; answers the class.
    template <typename Op> int32_t retry(Op op);
    // The same with the counter at Retries - Retries div 8 (lock requests and the open).
    template <typename Op> int32_t retryShort(Op op);
    // Copies one record buffer with its reference (and its length where records vary).
    void copyRecord(uint8_t *to, uint16_t &toLen, int32_t &toRef, const uint8_t *from,
                    uint16_t fromLen, int32_t fromRef);

    std::unique_ptr<uint8_t[]> ownWork_, ownTemp_, ownSave_;
};

template <typename Op> int32_t IFbiDriver::retry(Op op)
{
    LockRetryCount = 0;
    do {
        op();
    } while (IsLockError());
    return StatusClass();
}

template <typename Op> int32_t IFbiDriver::retryShort(Op op)
{
    LockRetryCount = uint16_t(Retries - Retries / 8);
    do {
        op();
    } while (IsLockError());
    return StatusClass();
}

} // namespace qdisam
