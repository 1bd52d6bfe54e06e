#pragma once
// The middle layer of a table driver: set-up and teardown with the checks of the definition,
// the record buffers and key descriptors, the process-wide driver list, the lock retry policy,
// and the buffer comparisons the driver operations build on.
#include "isam/IFbiDriver.h"
#include "isam/IsamError.h"

namespace qdisam {

struct OpenDriverList;
struct RelationDescr;
using LinkTypePtr = int32_t *;

constexpr int32_t IFDSignature = 0x11915158;

using BufferCompareFunc = std::function<bool(const void *s1, const void *s2, uint16_t nrOfBytes)>;

// The outcome of following one relation; from LinkSecondaryHardError on, the following stops.
enum LastLinkResult : uint8_t {
    LinkUnDef = 0,
    LinkNotReq = 1,
    LinkOk = 2,
    LinkSecondaryFailed = 3,
    LinkFailed = 4,
    LinkSecondaryLockError = 5,
    LinkLockError = 6,
    LinkSecondaryHardError = 7,
    LinkHardError = 8,
};

class IFDriverLow : public IFbiDriver
{
public:
    IFDriverLow();
    ~IFDriverLow() override;

    // Sets the driver up; false (with the refusal on the error stack) leaves it unregistered.
    bool Init(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName, const QByteArray &IDFileName,
              bool IDSave, bool IDNet, bool IDVarRec, bool IDCreateOnFail, uint16_t IDDatSLen,
              uint16_t IDNrOfKeys, void *IDWorkBuffer, uint16_t IDBufferSize,
              FuncBuildKey IDProcKeyBuild, uint16_t IDRetries);
    // Tears the driver down; false when it must stay (its files would not close).
    bool Destroy();

    bool IsLockError() override;
    virtual void DisposeKeyDescr();

    bool IFDValid() const;
    bool KeyValid(uint16_t KeyNr) const;
    bool GetKeyDescr();
    void RegisterIFDriver();
    void RemoveIFDriverFromList();
    bool FieldInBuffer(const void *Field) const;
    void CopyTempToSecBuffer();
    void RestoreWorkBuffer();
    bool CompareWorkSave() const;
    bool CompareSaveTemp() const;
    bool CompareWorkTemp() const;
    void PushErrorSelfM1IE00(int32_t SubNr);
    void PushErrorSelfM100(int32_t Err, int32_t SubNr);

    // This station holds the table lock, the read lock or a record lock of this table.
    bool LockIsLeft();

    // Open-file ring (IFDriverRing.cpp).
    uint16_t HandlesNeeded() const;
    bool FileIsClosedPrim() const { return FileBlockPtr == nullptr; }
    OpenDriverList *IsInOpenList() const;
    // Each answers false when it recorded a failure.
    bool OpenIFD(bool RelinkInProgress);
    bool OpenFilePrim();
    bool CreateFilePrim();
    bool CloseFilePrim(OpenDriverList *SPtr);
    // The driver's set-up passes CheckIFDriver; a fault is pushed.
    bool driverChecked();
    bool DeleteFilePrim();
    bool RebuildPrim();
    // Memory mode of an open table: answers the former Net.
    bool WechselZuMem();
    void WechselZuFile(bool altnet, bool mitspeichern);

    // Lock policy (IFDLock.cpp).
    bool IsLocked();
    bool IsReadLocked();
    bool IsNet() const { return Net; }
    int32_t LockFileBlockAndCheck();
    // The table lock; a table left in the middle of a change is repaired first as at its open.
    int32_t lockTableRepairing();
    int32_t ReadLockFileBlockAndCheck();
    void LockFBAndRec(bool LockFB, bool &FBLocked, int32_t LockRec, int32_t &RecLocked);
    void DepUnLockFBAndRec(bool &FBLocked, int32_t &RecLocked);
    int32_t ResetLockStatus();
    void SetExternLockData();
    void ResetExternLockData();

    // Relations and automatic keys (IFDRelations.cpp).
    void SetAutoKeyPrim(uint16_t AutoKeyNr, int32_t *AutoKey);
    void SetRelationDriverPrim(IFDriverPtr ParRDPtr, uint16_t ParRelationAutoKeyNr,
                               int32_t &ParDerivedKey, uint16_t ParDerivedKeyNr,
                               bool ParAutomaticLink);
    void RemoveRelationDriverPrim(IFDriverPtr RDPtr);
    RelationDescr *FindRelationDescrInList(IFDriverPtr RDPtr) const;
    RelationDescr *CheckAndFindRelationDescrInList(IFDriverPtr RDPtr);
    bool CheckRelationDriverInList(IFDriverPtr RDPtr) const;
    bool IsRelatedPrim(IFDriverPtr RDPtr) const;
    IFDriverPtr CutAutoRelationPrim(IFDriverPtr RDPtr);
    IFDriverPtr GetNextDependentDriverPrim(IFDriverPtr DDPtr) const;
    bool DerivedKeyExForAllDep() const;
    bool DriverIsRelationDriver() const;
    bool CheckDoubleLink();
    bool CheckRelationKeyExistance();
    bool CheckLinkOkPrim(IFDriverPtr RDPtr, bool UseSecond);
    void RemoveRelationDriverList();

    int32_t Signature = 0;
    IFDriverPtr Next_ = nullptr;
    bool ExternLock = false;
    bool ExternReadLock = false;
    bool CreateOnFail = false;
    uint16_t ActiveKeyNr = 0;
    QByteArray LastUserKey;
    int32_t LastKeyRef = 0;
    bool WorkBufferAllocated = false;
    bool ActBuffersOnDataChange = false;
    bool CheckRelations = false;
    bool CheckDepExOnDelete = false;
    bool FlushAfterWrite = false;
    uint8_t *SecondaryLinkBuffer = nullptr;
    uint16_t SecondaryLinkLen = 0;
    BufferCompareFunc ProcCompBuffers;
    std::unique_ptr<RelationDescr> RelationListPtr;
    bool LinkFlag = false;
    LastLinkResult LastLinkOp = LinkUnDef;
    IFDriverPtr IFDAdresse = nullptr;

private:
    void freeBuffers();
    // Two record buffers hold the same record (of the same length where records vary).
    bool sameRecord(const uint8_t *a, uint16_t aLen, const uint8_t *b, uint16_t bLen) const;
    bool registered_ = false;
};

// Head of the driver list (nullptr when empty).
extern IFDriverPtr IFDDriverList;

// The drivers of the list in their order (entries whose variable is empty end the walk).
std::vector<IFDriverPtr> isamDriverList();
// true when the variable holds a live, set-up driver.
bool isamDriverValid(IFDriverPtr p);
// The first registered driver with this name after folding; nullptr when none (no error).
IFDriverPtr findDriverByName(const QByteArray &name);

// Upper case as the family's names are compared: a-z, and ä and ö of the DOS code page.
QByteArray UpperDriverName(const QByteArray &name);

// No table of the open-file ring holds a lock of this station.
bool ThisStationHoldsNoLock();

} // namespace qdisam
