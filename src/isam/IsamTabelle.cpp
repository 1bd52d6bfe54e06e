/*
 * Wraps one IFDriver per table behind the interface the data layer calls, and keeps the tables
 * alive in the engine object. A table call narrows its arguments to the driver's types and runs
 * the driver method inside ruf, which has the engine object pick up the status afterwards; the two
 * bi calls run their driver method directly and hand its result back. InitEMS must succeed before
 * schliesse has anything to close. newDriver hands out a bare pointer whose table stays owned by
 * tabellen_ until freeDriver closes and erases it.
 */
#include "isam/IFDriver.h"
#include "isam/IsamFile.h"
#include "isam/IsamTabellen.h"

namespace qdisam {

namespace {

// Any call type other than ReXFirst and ReXPerform counts as the final phase.
qddata::IsamRebuildPhase phase(ReXCallType t)
{
    switch (t) {
    case ReXFirst:
        return qddata::IsamRebuildPhase::First;
    case ReXPerform:
        return qddata::IsamRebuildPhase::Perform;
    default:
        return qddata::IsamRebuildPhase::Final;
    }
}

} // namespace

// var_ is initialised from treiber_, so treiber_ has to be declared before it in the class.
// InitEMS passes the address of var_ to the engine, while driver() reads treiber_ and so does not
// depend on var_.
IsamTabelle::IsamTabelle(IsamTabellenMotor &motor)
    : motor_(motor), treiber_(std::make_unique<IFDriver>()), var_(treiber_.get())
{
}

IsamTabelle::~IsamTabelle() = default;

IFDriver *IsamTabelle::driver() const
{
    return treiber_.get();
}

// The result of op is built before danach is destroyed, so statusVomMotor runs after the driver
// call but before the caller sees the result. Using a destructor lets one body serve void and
// non-void calls and also covers an op that throws. The destructor is implicitly noexcept, so an
// exception leaving statusVomMotor would end the program.
template <typename Op> auto IsamTabelle::ruf(Op op) -> decltype(op())
{
    struct Danach
    {
        IsamTabellenMotor &m;
        ~Danach() { m.statusVomMotor(); }
    } danach{motor_};
    return op();
}

bool IsamTabelle::schliesse()
{
    if (!eingerichtet_)
        return true;
    // Cleared before Destroy runs, so Destroy is tried once per successful InitEMS: if it fails,
    // this call returns false and the next returns true without a retry.
    eingerichtet_ = false;
    return ruf([this] { return driver()->Destroy(); });
}

bool IsamTabelle::InitEMS(const qddata::IsamDriverParams &p)
{
    // Stays empty when the caller gives no key procedure; otherwise the closure holds its own
    // copy, so p need not outlive this call.
    FuncBuildKey key;
    if (p.IDProcKeyBuild)
        key = [f = p.IDProcKeyBuild](const void *rec, uint16_t keyNr) {
            return f(static_cast<const uint8_t *>(rec), keyNr);
        };
    eingerichtet_ = ruf([&] {
        return driver()->InitEMS(&var_, p.IDDriverName, p.IDFileName, p.IDSave, p.IDNet, p.IDVarRec,
                                 p.IDCreateOnFail, p.IDDatSLen, p.IDNrOfKeys, p.IDWorkBuffer,
                                 p.IDBufferSize, key, p.IDRetries);
    });
    return eingerichtet_;
}

uint8_t *IsamTabelle::IFDGetWorkBufferAddress()
{
    return ruf([this] { return driver()->IFDGetWorkBufferAddress(); });
}

void IsamTabelle::IFDDefineKey(int keyNr, int len, bool dup)
{
    // Key numbers and lengths must fit 16 unsigned bits; a keyNr of -1 would arrive as 65535.
    ruf([&] { driver()->IFDDefineKey(uint16_t(keyNr), uint16_t(len), dup); });
}

void IsamTabelle::IFDSetReXUserProc(qddata::IFDReXUserProc proc)
{
    // An empty proc is handled apart because the wrapper below would count as set even with
    // nothing inside it to call.
    if (!proc) {
        ruf([this] { driver()->IFDNoReXUserProc(); });
        return;
    }
    // Of the engine's seven arguments only the name, the translated phase and the fourth, the read
    // count, are passed on.
    ruf([&] {
        driver()->IFDSetReXUserProc(
            [proc = std::move(proc)](const QByteArray &name, ReXCallType t, int32_t, int32_t read,
                                     int32_t, const void *,
                                     uint16_t) { proc(name, phase(t), read); });
    });
}

void IsamTabelle::IFDSetAutoKey(int keyNr, uint8_t *autoKey)
{
    // Only the field's place in the work buffer is handed over, nothing is read through it: the
    // engine reads and writes the number there byte-wise.
    ruf([&] { driver()->IFDSetAutoKey(uint16_t(keyNr), reinterpret_cast<int32_t *>(autoKey)); });
}

void IsamTabelle::IFDSetFlushAfterWrite_(bool on)
{
    ruf([&] { driver()->IFDSetFlushAfterWrite_(on); });
}

bool IsamTabelle::IFDGetFlushAfterWrite_()
{
    return ruf([this] { return driver()->IFDGetFlushAfterWrite_(); });
}

void IsamTabelle::IFDFirstRec(int keyNr)
{
    ruf([&] { driver()->IFDFirstRec(uint16_t(keyNr)); });
}

void IsamTabelle::IFDLastRec(int keyNr)
{
    ruf([&] { driver()->IFDLastRec(uint16_t(keyNr)); });
}

void IsamTabelle::IFDNextRec(int keyNr)
{
    ruf([&] { driver()->IFDNextRec(uint16_t(keyNr)); });
}

void IsamTabelle::IFDPrevRec(int keyNr)
{
    ruf([&] { driver()->IFDPrevRec(uint16_t(keyNr)); });
}

void IsamTabelle::IFDFindRec(int keyNr, const QByteArray &key)
{
    ruf([&] { driver()->IFDFindRec(uint16_t(keyNr), key); });
}

void IsamTabelle::IFDSearchRec(int keyNr, const QByteArray &key)
{
    ruf([&] { driver()->IFDSearchRec(uint16_t(keyNr), key); });
}

void IsamTabelle::IFDAddRec()
{
    ruf([this] { driver()->IFDAddRec(); });
}

void IsamTabelle::IFDChangeRec()
{
    ruf([this] { driver()->IFDChangeRec(); });
}

void IsamTabelle::IFDSetWriteWorkLen(int len)
{
    ruf([&] { driver()->IFDSetWriteWorkLen(uint16_t(len)); });
}

void IsamTabelle::IFDDeleteRec(qddata::IFDPositions pos)
{
    // The position is carried over by its numeric value, so both types must number the positions
    // alike.
    ruf([&] { driver()->IFDDeleteRec(IFDPositions(pos)); });
}

void IsamTabelle::IFDClearWorkBuffer()
{
    ruf([this] { driver()->IFDClearWorkBuffer(); });
}

void IsamTabelle::IFDDeleteFile()
{
    ruf([this] { driver()->IFDDeleteFile(); });
}

int32_t IsamTabelle::IFDUsedRecs()
{
    return ruf([this] { return driver()->IFDUsedRecs(); });
}

int32_t IsamTabelle::IFDUsedKeys(int keyNr)
{
    return ruf([&] { return driver()->IFDUsedKeys(uint16_t(keyNr)); });
}

int32_t IsamTabelle::IFDGetWorkRefNr()
{
    return ruf([this] { return driver()->IFDGetWorkRefNr(); });
}

void IsamTabelle::IFDGetRecByRefNr(int32_t ref)
{
    ruf([&] { driver()->IFDGetRecByRefNr(ref); });
}

void IsamTabelle::IFDNextKey(int keyNr, int32_t &ref, QByteArray &key)
{
    ruf([&] { driver()->IFDNextKey(uint16_t(keyNr), ref, key); });
}

void IsamTabelle::IFDPrevKey(int keyNr, int32_t &ref, QByteArray &key)
{
    ruf([&] { driver()->IFDPrevKey(uint16_t(keyNr), ref, key); });
}

void IsamTabelle::IFDFindKeyandRef(int keyNr, int32_t &ref, QByteArray &key, int direction)
{
    ruf([&] { driver()->IFDFindKeyandRef(uint16_t(keyNr), ref, key, direction); });
}

QByteArray IsamTabelle::IFDBuildKeyWithNumber(int keyNr)
{
    return ruf([&] { return driver()->IFDBuildKeyWithNumber(uint16_t(keyNr)); });
}

void IsamTabelle::IFDLockFileBlock()
{
    ruf([this] { driver()->IFDLockFileBlock(); });
}

void IsamTabelle::IFDReadLockFileBlock()
{
    ruf([this] { driver()->IFDReadLockFileBlock(); });
}

void IsamTabelle::IFDUnLockFileBlock()
{
    ruf([this] { driver()->IFDUnLockFileBlock(); });
}

// Opens a closed file on demand. The state is asked again after the attempt, and that second
// answer decides; the status is only passed on when an open was tried.
bool IsamTabelle::dateiOffen()
{
    if (driver()->FileIsClosedPrim())
        ruf([this] { driver()->IFDOpenFile(); });
    return !driver()->FileIsClosedPrim();
}

int IsamTabelle::biSearchKey(int keyNr, int32_t &ref, QByteArray &key)
{
    // A failed open must not look like success: an error class of 4 is returned as 4, but a class
    // of 0 becomes 99. ref and key are then left untouched.
    if (!dateiOffen())
        return int(IFDErrorClass > 0 ? IFDErrorClass : 99);
    return driver()->biSearchKey(uint16_t(keyNr), ref, key);
}

int IsamTabelle::biNextKey(int keyNr, int32_t &ref, QByteArray &key)
{
    // Same rule as in biSearchKey: the result is above zero when the file cannot be opened.
    if (!dateiOffen())
        return int(IFDErrorClass > 0 ? IFDErrorClass : 99);
    return driver()->biNextKey(uint16_t(keyNr), ref, key);
}

// ---------------------------------------------------------------- the engine's drivers

qddata::IsamDriverInterface *IsamTabellenMotor::newDriver()
{
    auto t = std::make_unique<IsamTabelle>(*this);
    // Taken before the move, which leaves t null; r then supplies both the map key and the return
    // value.
    IsamTabelle *r = t.get();
    tabellen_[r->adresse()] = std::move(t);
    return r;
}

// Searches by table pointer because the map is keyed by adresse(); a pointer not found there is
// ignored.
void IsamTabellenMotor::freeDriver(qddata::IsamDriverInterface *drv)
{
    for (auto it = tabellen_.begin(); it != tabellen_.end(); ++it)
        if (it->second.get() == drv) {
            // A table whose close the engine refused still leaves the engine's lists when its
            // driver is freed.
            it->second->schliesse();
            // Destroys the table, so drv is dangling from here on. The iterator is invalid too,
            // hence the immediate return.
            tabellen_.erase(it);
            return;
        }
}

} // namespace qdisam
