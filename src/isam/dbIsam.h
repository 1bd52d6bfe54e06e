#pragma once
// What the table layer asks of the ISAM engine of the older data files: the engine-wide calls
// and one driver per open table. The engine registers its implementation with
// setIsamEngine; while none is registered no ISAM table can be opened.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace qddata {

enum IFDUserMsgType : uint8_t {
    IUNone,
    IULockViolation,
    IULockRec,
    IULockFile,
    IURecDeleted,
    IUIndexDefect,
    IUFileNotExist,
    IUDriveNotReady,
    IUNoPathOrDriveNotReady
};

enum IFDPositions : uint8_t { IPNone, IPEOF, IPBOF, IPNextRec, IPPrevRec };

// Phases of an index rebuild as reported to the rebuild procedure.
enum class IsamRebuildPhase : uint8_t { First, Perform, Final };

// Builds the key text (at most 50 bytes) of key number keyNr from a record.
using FuncBuildKey = std::function<QByteArray(const uint8_t *rec, int keyNr)>;
// Answers the engine's question about a table; true retries, repairs or adds again.
using IFDUserRequestProc = std::function<bool(const QByteArray &name, IFDUserMsgType kind)>;
using IFDReXUserProc =
    std::function<void(const QByteArray &name, IsamRebuildPhase phase, int32_t count)>;

// Open parameters of one table (InitEMS).
struct IsamDriverParams
{
    QByteArray IDDriverName; // at most 40 bytes
    QByteArray IDFileName;   // data file path without extension
    bool IDSave = false;
    bool IDNet = false;
    bool IDVarRec = false;
    bool IDCreateOnFail = false;
    uint16_t IDDatSLen = 0;
    uint16_t IDNrOfKeys = 0;
    uint8_t *IDWorkBuffer = nullptr;
    uint16_t IDBufferSize = 0;
    FuncBuildKey IDProcKeyBuild;
    uint16_t IDRetries = 0;
};

// One open ISAM table. Every call sets the engine's status word (0 after success).
class IsamDriverInterface
{
public:
    virtual ~IsamDriverInterface() = default;

    // Raised when a further user opens the same table by name; at 0 the next close frees it.
    int useCount = 0;

    virtual bool InitEMS(const IsamDriverParams &p) = 0;
    virtual uint8_t *IFDGetWorkBufferAddress() = 0;
    virtual void IFDDefineKey(int keyNr, int len, bool dup) = 0;
    virtual void IFDSetReXUserProc(IFDReXUserProc proc) = 0;
    // autoKey: the four bytes (little-endian) of the work buffer's auto-number field; the
    // engine writes the next number there when a record is added.
    virtual void IFDSetAutoKey(int keyNr, uint8_t *autoKey) = 0;
    virtual void IFDSetFlushAfterWrite_(bool on) = 0;
    virtual bool IFDGetFlushAfterWrite_() = 0;

    virtual void IFDFirstRec(int keyNr) = 0;
    virtual void IFDLastRec(int keyNr) = 0;
    virtual void IFDNextRec(int keyNr) = 0;
    virtual void IFDPrevRec(int keyNr) = 0;
    virtual void IFDFindRec(int keyNr, const QByteArray &key) = 0;
    virtual void IFDSearchRec(int keyNr, const QByteArray &key) = 0;
    virtual void IFDAddRec() = 0;
    virtual void IFDChangeRec() = 0;
    virtual void IFDSetWriteWorkLen(int len) = 0;
    virtual void IFDDeleteRec(IFDPositions pos) = 0;
    virtual void IFDClearWorkBuffer() = 0;
    virtual void IFDDeleteFile() = 0;
    virtual int32_t IFDUsedRecs() = 0;
    virtual int32_t IFDUsedKeys(int keyNr) = 0;
    virtual int32_t IFDGetWorkRefNr() = 0;
    virtual void IFDGetRecByRefNr(int32_t ref) = 0;
    virtual void IFDNextKey(int keyNr, int32_t &ref, QByteArray &key) = 0;
    virtual void IFDPrevKey(int keyNr, int32_t &ref, QByteArray &key) = 0;
    virtual void IFDFindKeyandRef(int keyNr, int32_t &ref, QByteArray &key, int direction) = 0;
    virtual QByteArray IFDBuildKeyWithNumber(int keyNr) = 0;
    virtual void IFDLockFileBlock() = 0;
    virtual void IFDReadLockFileBlock() = 0;
    virtual void IFDUnLockFileBlock() = 0;
    // Key walks of the B-tree layer: a value above 0 means failure or the end.
    virtual int biSearchKey(int keyNr, int32_t &ref, QByteArray &key) = 0;
    virtual int biNextKey(int keyNr, int32_t &ref, QByteArray &key) = 0;
};

// The engine as a whole.
class IsamEngineInterface
{
public:
    virtual ~IsamEngineInterface() = default;

    virtual void IFDInitIsam(int mode, int pageBuffers, int openFiles) = 0;
    // Answers false (with an error code) while a driver is still in use; name gets its name.
    virtual bool IFDExitIsam(QByteArray &name) = 0;
    virtual bool IFDIsamInitialized() const = 0;
    virtual void setErrorFileName(const QString &name) = 0;
    virtual void IFDSetUserRequestProc(IFDUserRequestProc proc) = 0;
    virtual int32_t IFDStatus() const = 0;
    virtual void setIFDStatus(int32_t s) = 0;
    virtual int32_t IFDbiStatus() const = 0;
    // The registered open driver of that name (without case, first 40 bytes) or nullptr.
    virtual IsamDriverInterface *IFDGetDriverByName(const QByteArray &name) = 0;
    // A new driver, not yet opened; freed with freeDriver.
    virtual IsamDriverInterface *newDriver() = 0;
    virtual void freeDriver(IsamDriverInterface *drv) = 0;
};

// The registered engine, nullptr while none is.
IsamEngineInterface *isamEngine();
// Registers an engine (nullptr removes it); answers the previous one.
IsamEngineInterface *setIsamEngine(IsamEngineInterface *engine);

// Makes the program's engine when the database start finds none registered. The program's
// start list sets it; without it (and without a registered engine) no ISAM table opens.
using IsamEngineFactory = std::function<std::unique_ptr<IsamEngineInterface>()>;
void setIsamEngineFactory(IsamEngineFactory factory);
const IsamEngineFactory &isamEngineFactory();

// The engine's error for "no key at or after the searched one".
constexpr int32_t IsamKeinKeyMehr = 10210;

} // namespace qddata
