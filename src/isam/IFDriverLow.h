#pragma once
// The middle layer of a table driver: set-up and teardown with the checks of the definition,
// the record buffers and key descriptors, the process-wide driver list, the lock retry policy,
// and the buffer comparisons the driver operations build on.
#include "isam/IFbiDriver.h"
#include "isam/IsamError.h"

namespace qdisam {

constexpr int32_t IFDSignature = 0x11915158;

using BufferCompareFunc = std::function<bool(const void *s1, const void *s2, uint16_t nrOfBytes)>;

enum LastLinkResult : uint8_t {
    LinkUnDef = 0,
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
    void *RelationListPtr = nullptr;
    bool LinkFlag = false;
    LastLinkResult LastLinkOp = LinkUnDef;
    IFDriverPtr IFDAdresse = nullptr;

private:
    void freeBuffers();
    bool registered_ = false;
};

// Head of the driver list (nullptr when empty).
extern IFDriverPtr IFDDriverList;

// The drivers of the list in their order (entries whose variable is empty end the walk).
std::vector<IFDriverPtr> isamDriverList();
// true when the variable holds a live, set-up driver.
bool isamDriverValid(IFDriverPtr p);
// The first registered driver with this name after folding; nullptr when none.
IFDriverPtr isamFindDriver(const QByteArray &name);

// Upper case as the family's names are compared: a-z, and ä and ö of the DOS code page.
QByteArray UpperDriverName(const QByteArray &name);

// The callback new drivers take for their questions to the user; answers no by default.
FuncUserYesNo &isamUserRequestProc();

// Closes the files of every registered driver, in list order; stops at the first error.
void IFDCloseAllFiles();

} // namespace qdisam
