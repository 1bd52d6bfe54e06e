#pragma once
// The engine behind the ISAM side of the table layer: the engine-wide calls and one table
// driver per open table, each call passed on to the engine as it is. The table layer's status
// word is taken from the engine after every call: 0 when the call left no error, otherwise the
// code of the worst entry on the engine's error stack.
#include "isam/dbIsam.h"
#include "isam/IsamError.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

namespace qdisam {

class IFDriver;
class IsamTabellenMotor;

// One open table: an engine driver held in a variable of its own (the driver's identity).
class IsamTabelle : public qddata::IsamDriverInterface
{
public:
    explicit IsamTabelle(IsamTabellenMotor &motor);
    ~IsamTabelle() override;
    IsamTabelle(const IsamTabelle &) = delete;
    IsamTabelle &operator=(const IsamTabelle &) = delete;

    bool InitEMS(const qddata::IsamDriverParams &p) override;
    uint8_t *IFDGetWorkBufferAddress() override;
    void IFDDefineKey(int keyNr, int len, bool dup) override;
    void IFDSetReXUserProc(qddata::IFDReXUserProc proc) override;
    void IFDSetAutoKey(int keyNr, uint8_t *autoKey) override;
    void IFDSetFlushAfterWrite_(bool on) override;
    bool IFDGetFlushAfterWrite_() override;

    void IFDFirstRec(int keyNr) override;
    void IFDLastRec(int keyNr) override;
    void IFDNextRec(int keyNr) override;
    void IFDPrevRec(int keyNr) override;
    void IFDFindRec(int keyNr, const QByteArray &key) override;
    void IFDSearchRec(int keyNr, const QByteArray &key) override;
    void IFDAddRec() override;
    void IFDChangeRec() override;
    void IFDSetWriteWorkLen(int len) override;
    void IFDDeleteRec(qddata::IFDPositions pos) override;
    void IFDClearWorkBuffer() override;
    void IFDDeleteFile() override;
    int32_t IFDUsedRecs() override;
    int32_t IFDUsedKeys(int keyNr) override;
    int32_t IFDGetWorkRefNr() override;
    void IFDGetRecByRefNr(int32_t ref) override;
    void IFDNextKey(int keyNr, int32_t &ref, QByteArray &key) override;
    void IFDPrevKey(int keyNr, int32_t &ref, QByteArray &key) override;
    void IFDFindKeyandRef(int keyNr, int32_t &ref, QByteArray &key, int direction) override;
    QByteArray IFDBuildKeyWithNumber(int keyNr) override;
    void IFDLockFileBlock() override;
    void IFDReadLockFileBlock() override;
    void IFDUnLockFileBlock() override;
    int biSearchKey(int keyNr, int32_t &ref, QByteArray &key) override;
    int biNextKey(int keyNr, int32_t &ref, QByteArray &key) override;

    // The engine's identity of this table.
    IFDriverPtr adresse() { return &var_; }
    // The engine driver; nullptr before InitEMS.
    IFDriver *driver() const;
    // Closes the table and leaves the engine's driver list; false when the engine refused.
    bool schliesse();

private:
    // Runs one engine call and takes the status word from the engine afterwards, also when the
    // call ends with the engine's exception.
    template <typename Op> auto ruf(Op op) -> decltype(op());
    // Opens the table's files for the key walks of the B-tree layer, which run outside a call
    // frame and need them open.
    bool dateiOffen();

    IsamTabellenMotor &motor_;
    std::unique_ptr<IFDriver> treiber_;
    // The variable that holds the driver: its address is the driver's identity in the engine.
    IFDriverLow *var_ = nullptr;
    bool eingerichtet_ = false;
};

// The engine as a whole, with the program's error stack. While it exists that stack is the
// engine's error stack.
class IsamTabellenMotor : public qddata::IsamEngineInterface
{
public:
    IsamTabellenMotor();
    ~IsamTabellenMotor() override;
    IsamTabellenMotor(const IsamTabellenMotor &) = delete;
    IsamTabellenMotor &operator=(const IsamTabellenMotor &) = delete;

    void IFDInitIsam(int mode, int pageBuffers, int openFiles) override;
    bool IFDExitIsam(QByteArray &name) override;
    bool IFDIsamInitialized() const override;
    void setErrorFileName(const QString &name) override;
    void IFDSetUserRequestProc(qddata::IFDUserRequestProc proc) override;
    int32_t IFDStatus() const override { return status_; }
    void setIFDStatus(int32_t s) override { status_ = s; }
    int32_t IFDbiStatus() const override;
    qddata::IsamDriverInterface *IFDGetDriverByName(const QByteArray &name) override;
    qddata::IsamDriverInterface *newDriver() override;
    void freeDriver(qddata::IsamDriverInterface *drv) override;

    SpecialDebugStack &fehlerStapel() { return stapel_; }
    // Takes the status word from the engine's error class and error stack.
    void statusVomMotor();

private:
    SpecialDebugStack stapel_;
    DebugStack *stapelVar_ = nullptr;
    DebugStack **vorherStapel_ = nullptr;
    int32_t status_ = 0;
    std::map<IFDriverPtr, std::unique_ptr<IsamTabelle>> tabellen_;
};

// Lets the database start make this engine when it finds none registered.
void registerEngineFactory();

} // namespace qdisam
