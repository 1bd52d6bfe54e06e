#pragma once
// The table driver the table layer and the browse grids use: every operation runs in one call
// frame (error stack cleared, driver checked, table opened on demand, fatal errors raised as
// EDBError), reads by key and in slot order with saved positions, and adds, changes and deletes
// records keeping the data file and every index consistent.
#include "isam/IFDEngineStart.h"
#include "isam/IFDriverLow.h"

#include <QByteArray>

#include <cstdint>

namespace qdisam {

// A saved table position.
struct DStat
{
    uint16_t SaveSKeyNr = 0;
    int32_t SaveSRefNr = 0;
    QByteArray SaveSKey;
    IFDriverPtr SaveSDriverPtr = nullptr;
};

enum IFDStatusRestoreOption : uint8_t {
    ISNoAlternativ,
    ISPreferForward,
    ISOnlyForward,
    ISPreferBackward,
    ISOnlyBackward,
};

enum IFDPositions : uint8_t {
    IPNone,
    IPEOF,
    IPBOF,
    IPNextRec,
    IPPrevRec,
};

// The fields of a relation descriptor, copied out.
struct RelationDescRec
{
    IFDriverPtr RelationDPtr = nullptr;
    uint16_t RelationAutoKeyNr = 0;
    int32_t *DerivedKey = nullptr;
    uint16_t DerivedKeyNr = 0;
    int32_t *SecondaryLink = nullptr;
    uint16_t SecDerivedKeyNr = 0;
    bool AutomaticLink = false;
    uint8_t LinkOptionByte = 0;
};

class IFDriver : public IFDriverLow
{
public:
    IFDriver() = default;

    bool Init(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName, const QByteArray &IDFileName,
              bool IDSave, bool IDNet, bool IDVarRec, bool IDCreateOnFail, uint16_t IDDatSLen,
              uint16_t IDNrOfKeys, void *IDWorkBuffer, uint16_t IDBufferSize,
              FuncBuildKey IDProcKeyBuild, uint16_t IDRetries);
    // Restores an empty data file from its ".ALT" copy, puts the start folder in front of a bare
    // name, then runs Init.
    bool InitEMS(IFDriverPtr aIFDAdresse, const QByteArray &IDDriverName,
                 const QByteArray &IDFileName, bool IDSave, bool IDNet, bool IDVarRec,
                 bool IDCreateOnFail, uint16_t IDDatSLen, uint16_t IDNrOfKeys, void *IDWorkBuffer,
                 uint16_t IDBufferSize, FuncBuildKey IDProcKeyBuild, uint16_t IDRetries);
    // Closes the table and leaves the driver list; false when it must stay.
    bool Destroy();

    uint16_t ifdAnzahl = 0;

    // ---- Key definition and settings ----
    void IFDDefineKey(uint16_t PKeyNr, uint16_t PKeyLen, bool PAllowDupKey);
    void IFDSetKeyName(uint16_t PKeyNr, const QByteArray &PKeyName);
    QByteArray IFDGetKeyName(uint16_t PKeyNr);
    void IFDSetReXUserProc(ReXUserProc IDReXUserProc);
    void IFDNoReXUserProc();
    void IFDSetAutoValues(uint16_t AutoKeyNr, int32_t InitValue, int32_t IncValue);
    void IFDSetActiveKeyNr(uint16_t KeyNr);
    uint16_t IFDGetActiveKeyNr();
    void IFDSetUserCompare(BufferCompareFunc ProcCompare);
    void IFDResetUserCompare();
    void IFDSetRetries(uint16_t NrOfRetries);
    void IFDSetLockRetries(uint16_t IDNrRetries, FuncUserYesNo IDUserAnswer);
    void IFDGetLockRetries(uint16_t &IDNrRetries, FuncUserYesNo &IDUserAnswer);
    void IFDSetReadOnlyMode(bool IDReadOnly, bool IDAllReadOnly);
    void IFDSetActBuffersOnDataChange(bool on);
    bool IFDGetActBuffersOnDataChange();
    void IFDSetFlushAfterWrite_(bool FlushMode);
    bool IFDGetFlushAfterWrite_();

    // ---- Buffers and position ----
    uint8_t *IFDGetWorkBufferAddress();
    uint8_t *IFDGetTempBufferAddress();
    uint8_t *IFDGetSaveBufferAddress();
    uint16_t IFDGetWorkLen();
    uint16_t IFDGetTempLen();
    uint16_t IFDGetSaveLen();
    int32_t IFDGetWorkRefNr();
    void IFDSetReadWorkLen(uint16_t Len);
    void IFDSetWriteWorkLen(uint16_t Len);
    QByteArray IFDGetDriverName();
    QByteArray IFDGetLastUserKey();
    int32_t IFDGetLastKeyRef();
    QByteArray IFDBuildKeyWithNumber(uint16_t KeyNr);
    void IFDRestoreWorkBuffer();
    void IFDClearWorkBuffer();
    void IFDClearWorkBufferUnused();
    void IFDSaveDriverStatus(uint16_t KeyNr, DStat &DS);

    // ---- Key-only operations ----
    void IFDClearKey(uint16_t KeyNr);
    void IFDNextKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDPrevKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDSearchKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDFindKey(uint16_t KeyNr, int32_t &UserDatRef, const QByteArray &UserKey);
    void IFDFindKeyandRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey,
                          int32_t NotFoundSearchDirection);
    void IFDSearchKeyandRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDNextDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDPrevDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey);
    void IFDAddKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey);
    void IFDDeleteKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey);
    void IFDDeleteAllKeys(uint16_t KeyNr);
    void IFDChangeKey(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &OldKey,
                      const QByteArray &NewKey);
    void IFDCreateAutoKey(uint16_t KeyNr, const QByteArray &MainLink, int32_t *AutoKey,
                          int32_t InitValue, int32_t IncValue);
    int32_t IFDCountKeys(uint16_t KeyNr, const QByteArray &LowKey, const QByteArray &HighKey,
                         int32_t MaxCount);
    bool IFDKeyExists(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey);
    bool IFDSubKeyExists(uint16_t KeyNr, const QByteArray &UserKey);
    void IFDGetApprRelPos(uint16_t KeyNr, uint16_t &RelPos, uint16_t Scale,
                          const QByteArray &UserKey, int32_t UserDatRef);
    void IFDGetApprKeyAndRef(uint16_t KeyNr, uint16_t RelPos, uint16_t Scale, QByteArray &UserKey,
                             int32_t &UserDatRef);
    int32_t IFDUsedRecs();
    int32_t IFDFreeRecs();
    int32_t IFDUsedKeys(uint16_t KeyNr);
    int32_t IFDFileLen();

    // ---- Record operations ----
    void IFDAddRec();
    void IFDChangeRec();
    void IFDDeleteRec(IFDPositions Position);
    void IFDGetRecByRefNr(int32_t RefNr);
    void IFDNextRec(uint16_t KeyNr);
    void IFDPrevRec(uint16_t KeyNr);
    void IFDSearchRec(uint16_t KeyNr, const QByteArray &UserKey);
    void IFDFindRec(uint16_t KeyNr, const QByteArray &UserKey);
    void IFDFindKeyAndRefRec(uint16_t KeyNr, int32_t UserRef, const QByteArray &UserKey,
                             int32_t NotFoundSearchDirection);
    void IFDSearchKeyAndRefRec(uint16_t KeyNr, int32_t UserRef, const QByteArray &UserKey);
    void IFDNextDiffRec(uint16_t KeyNr, const QByteArray &UserKey);
    void IFDPrevDiffRec(uint16_t KeyNr, const QByteArray &UserKey);
    void IFDFirstRec(uint16_t KeyNr);
    void IFDLastRec(uint16_t KeyNr);
    void IFDGetFirstSequRec();
    void IFDGetLastSequRec();
    void IFDGetPrevSequRec();
    void IFDGetNextSequRec();
    void IFDGetSequRec(int32_t RefNr, int32_t NFSD);
    void IFDRestoreDriverStatus(DStat &DS, IFDStatusRestoreOption SR);

    // ---- Locks ----
    void IFDLockRec(int32_t Rec);
    void IFDUnlockRec(int32_t Rec);
    void IFDUnLockAllRecs();
    void IFDLockFileBlock();
    void IFDReadLockFileBlock();
    void IFDUnLockFileBlock();

    // ---- Files ----
    void IFDOpenFile();
    void IFDCloseFile();
    void IFDCreateFile();
    void IFDDeleteFile();
    void IFDRebuildIndex();
    int32_t IFDKeyRecordSize();
    int32_t IFDDatRecordSize();
    uint16_t IFDGetInternalDialogID();
    int32_t IFDMinimumDatKeys(int32_t Space);

    // ---- Call frame ----
    // Opens the frame; true when the operation is to do its work.
    bool InitFunction(uint16_t number);
    // Closes it; raises EDBError for a fatal class.
    void ExitFunction(bool LinkReq);

    // ---- Primitives ----
    void GetRecAndSetKeyInfo(uint16_t KeyNr, int32_t RefNr, const QByteArray &UserKey);
    void FirstRecPrim(uint16_t KeyNr);
    void LastRecPrim(uint16_t KeyNr);
    void NextPrim(uint16_t KeyNr);
    void PrevPrim(uint16_t KeyNr);
    void SearchPrim(uint16_t KeyNr, const QByteArray &UserKey);
    void FindPrim(uint16_t KeyNr, const QByteArray &UserKey);
    void FindKeyAndRefRecPrim(uint16_t KeyNr, int32_t &UserDatRef, const QByteArray &UserKey,
                              int32_t NFSD);
    void SearchKeyAndRefRecPrim(uint16_t KeyNr, int32_t &UserDatRef, const QByteArray &UserKey);
    void NextDiffPrim(uint16_t KeyNr, const QByteArray &UserKey);
    void PrevDiffPrim(uint16_t KeyNr, const QByteArray &UserKey);
    int32_t CountKeysPrim(uint16_t KeyNr, const QByteArray &LowKey, const QByteArray &HighKey,
                          int32_t MaxCount);
    void GetFirstSequRecPrim();
    void GetLastSequRecPrim();
    void GetNextSequRecPrim();
    void GetPrevSequRecPrim();
    void GetSequRecPrim(int32_t RefNr, int32_t NFSD);
    bool FindSequRecStartPrim(int32_t &PRef, int32_t NFSD, bool TryOtherDir);
    void SaveDriverStatusPrim(uint16_t KeyNr, DStat &DS);
    void RestoreDriverStatusPrim(DStat &DS, IFDStatusRestoreOption SR);

    void AddPrim();
    void ChangePrim();
    void DeletePrim(IFDPositions Position);
    void CreateAKPrim(uint16_t KeyNr, const QByteArray &MainLink, int32_t *AutoKey,
                      int32_t InitValue, int32_t IncValue);
    void AddKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey);
    void DeleteKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey);
    void ChangeKeyPrim(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &OldKey,
                       const QByteArray &NewKey);
    bool KeyChanged(uint16_t KeyNr);

    // ---- Relations ----
    void IFDSetAutoKey(uint16_t AutoKeyNr, int32_t *AutoKey);
    void IFDSetRelationDriver(IFDriverPtr RelationDPtr, uint16_t RelationAutoKeyNr,
                              int32_t &DerivedKey, uint16_t DerivedKeyNr, bool AutomaticLink);
    void IFDRemoveRelationDriver(IFDriverPtr RelationDPtr);
    void IFDSetSecondaryRelation(IFDriverPtr RelationDPtr, int32_t *ISecondaryLink,
                                 uint16_t ISecDerivedKeyNr);
    void IFDSetRelationDriverLinkOption(IFDriverPtr RelationDPtr, bool DoLink);
    bool IFDIsRelated(IFDriverPtr RelationDPtr);
    void IFDSetCheckRelations(bool on);
    bool IFDGetCheckRelations();
    void IFDSetCheckDepExOnDelete(bool on);
    bool IFDGetCheckDepExOnDelete();
    LastLinkResult IFDGetLastLinkOp();
    IFDriverPtr IFDDependentExist();
    IFDriverPtr IFDGetNextRelationDriver(IFDriverPtr RelationDPtr);
    IFDriverPtr IFDGetNextDependentDriver(IFDriverPtr DependentDPtr);
    void IFDGetRelationDescrRec(IFDriverPtr RelationDPtr, RelationDescRec &RelDRec);
    bool IFDIsRootDriver();
    IFDriverPtr IFDCutAutoRelation(IFDriverPtr RelationDPtr);
    uint16_t IFDGetRelationKeyNr(IFDriverPtr RelationDPtr);
    uint16_t IFDGetDerivedKeyNr(IFDriverPtr RelationDPtr);
    void IFDGetDerivedKeyAndNr(IFDriverPtr RelationDPtr, QByteArray &KeyStr, uint16_t &KeyNr);
    uint8_t *IFDGetSecondaryLinkBuffer();
    void IFDSetSecondaryLinkBuffer(uint8_t *Buffer);
    void IFDResetSecondaryLinkBuffer();
    uint16_t IFDGetSecondaryLinkLen();
    bool IFDGetRelationDriverLinkOption(IFDriverPtr RelationDPtr);
    void IFDSetLinkOptionByte(IFDriverPtr RelationDPtr, uint8_t Option);
    uint8_t IFDGetLinkOptionByte(IFDriverPtr RelationDPtr);
    bool IFDCheckLinkOk(IFDriverPtr RelationDPtr, bool UseSecond);
    void IFDGetRelations();
    void IFDGetRelationTo(IFDriverPtr RelationDPtr, bool UseSecond);

    // Follows the automatic relations of this driver after a read.
    void GetRelationData();
    // The first dependent table that holds a record linked to the current one, or nil.
    IFDriverPtr DependentExistPrim();
    bool CheckIFD();

private:
    // The caller's callback, putting back the running call's state when it made a refused call.
    static FuncUserYesNo guarded(FuncUserYesNo answer);
    static void callbackReturned();
    FuncUserYesNo userAnswer_;
    // Records an error of this driver (class from the code unless given).
    void pushError(int32_t code, uint16_t keyNr, int32_t refNr, int32_t subNr, int32_t cls = -1);
    void pushEngineError(uint16_t keyNr, int32_t refNr, int32_t subNr, int32_t cls = -1);
    // The read frame around a keyed read: -1 no lock needed, 0 taken here, > 0 failed.
    int32_t enterRead(int32_t subNr);
    void leaveRead(int32_t lock, int32_t subNr);
    template <typename Op> void keyedRead(uint16_t keyNr, uint16_t subFunction, Op op);
    template <typename Op> void keyOnly(uint16_t keyNr, int32_t subNr, Op op);
    // A key-only step in its call frame over the caller's key, cut to the key length first.
    template <typename Op>
    void keyStep(uint16_t number, uint16_t keyNr, QByteArray &userKey, Op op);
    template <typename Op> void keyWriteLocked(int32_t subNr, Op op);
    // An operation in its call frame: op runs when the frame lets it; linkReq as ExitFunction.
    template <typename Op> void inFrame(uint16_t number, bool linkReq, Op op)
    {
        if (InitFunction(number))
            op();
        ExitFunction(linkReq);
    }
    // A lock step in its call frame; a step that answers > 0 failed and is reported for refNr.
    template <typename Op> void lockInFrame(uint16_t number, int32_t refNr, Op op)
    {
        inFrame(number, false, [&] {
            if (op() > 0)
                pushEngineError(0, refNr, 1);
        });
    }
    // A query in its call frame: op's answer, none when the frame refuses it.
    template <typename T, typename Op> T queryInFrame(uint16_t number, T none, Op op)
    {
        T r = none;
        if (InitFunction(number))
            r = op();
        ExitFunction(false);
        return r;
    }
    // A query in its call frame whose engine operation answers through r and tells whether it
    // failed; a failure is reported for keyNr and refNr and answers none.
    template <typename T, typename Op>
    T checkedQueryInFrame(uint16_t number, uint16_t keyNr, int32_t refNr, T none, Op failed)
    {
        T r = none;
        if (InitFunction(number) && failed(r)) {
            pushEngineError(keyNr, refNr, 1);
            r = none;
        }
        ExitFunction(false);
        return r;
    }
    // A field of the description of the relation to RelationDPtr; 0 without one.
    template <typename T>
    T relationField(uint16_t number, IFDriverPtr RelationDPtr, T RelationDescr::*field);
    void stepPrim(uint16_t KeyNr, bool forward);
    void readSlot(int32_t RefNr, int32_t subNr);
    void undoChangedKeys(int count);
    void finishWrite(bool &fbLocked, int32_t &recLocked);
    // A write in its sub-function frame: write takes the table and record locks into fb and
    // rec, given back afterwards unless write answers false (a nested write took over).
    template <typename Write> void writeFrame(uint16_t number, Write write);
    bool keysCutValid(uint16_t KeyNr);
};

} // namespace qdisam
