// The key operations, the rebuild and the variable-length records of the basic driver.
#include "isam/IFbiDriver.h"

#include "isam/IsamEngine.h"
#include "isam/IsamError.h"
#include "isam/IsamKeys.h"
#include "isam/IsamReorg.h"
#include "isam/IsamStatus.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qdisam {

namespace {

// The driver name handed to the running rebuild's progress procedure.
QByteArray &rebuildDriverName()
{
    // One name for the whole program, created at first use; it must stay set as long as the
    // progress procedure can be called.
    static QByteArray name;
    return name;
}

} // namespace

int32_t IFbiDriver::biUsedKeys(int32_t &UK, uint16_t KeyNr)
{
    return retry([&] { UK = IsamUsedKeys(FileBlockPtr, KeyNr); });
}

int32_t IFbiDriver::biFindKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    // Number and key go in by reference, so a repeated try starts from whatever the try before
    // left in them.
    return retry([&] { IsamFindKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biSearchKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamSearchKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biFindKeyAndRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey,
                                    int NotFoundSearchDirection)
{
    return retry([&] {
        IsamFindKeyAndRef(FileBlockPtr, KeyNr, UserDatRef, UserKey, NotFoundSearchDirection);
    });
}

int32_t IFbiDriver::biSearchKeyAndRef(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamSearchKeyAndRef(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biNextKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamNextKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biPrevKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamPrevKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biNextDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamNextDiffKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biPrevDiffKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamPrevDiffKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biClearKey(uint16_t KeyNr)
{
    return retry([&] { IsamClearKey(FileBlockPtr, KeyNr); });
}

int32_t IFbiDriver::biDeleteKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamDeleteKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biDeleteAllKeys(uint16_t KeyNr)
{
    return retry([&] { IsamDeleteAllKeys(FileBlockPtr, KeyNr); });
}

int32_t IFbiDriver::biAddKey(uint16_t KeyNr, int32_t &UserDatRef, QByteArray &UserKey)
{
    return retry([&] { IsamAddKey(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biKeyExists(uint16_t KeyNr, int32_t UserDatRef, const QByteArray &UserKey,
                                bool &Found)
{
    // Found is written on each try and the last one wins; it means something only when the class
    // is 0.
    return retry([&] { Found = IsamKeyExists(FileBlockPtr, KeyNr, UserDatRef, UserKey); });
}

int32_t IFbiDriver::biGetApprRelPos(uint16_t KeyNr, uint16_t &RelPos, uint16_t Scale,
                                    const QByteArray &UserKey, int32_t UserDatRef)
{
    // Cut once before the loop; the caller's key stays as it was.
    const QByteArray key = UserKey.left(IFDMaxKeyLen);
    return retry([&] { IsamGetApprRelPos(FileBlockPtr, KeyNr, RelPos, Scale, key, UserDatRef); });
}

int32_t IFbiDriver::biGetApprKeyAndRef(uint16_t KeyNr, uint16_t RelPos, uint16_t Scale,
                                       QByteArray &UserKey, int32_t &UserDatRef)
{
    // The opposite way to biGetApprRelPos: the position within Scale goes in, key and record
    // number come out.
    return retry(
        [&] { IsamGetApprKeyAndRef(FileBlockPtr, KeyNr, RelPos, Scale, UserKey, UserDatRef); });
}

int32_t IFbiDriver::biSubKeyExists(uint16_t KeyNr, const QByteArray &UserKey, bool &Found)
{
    // Kept apart from key, which the search overwrites with the key it found.
    const QByteArray prefix = UserKey.left(IFDMaxKeyLen);
    QByteArray key = prefix;
    int32_t ref = 0;
    // Number 0 lies below every record number, as records start at 1, so the search can stop at
    // the first key not before the prefix. For "AB" a found "ABC" counts, while "AC" gives class
    // 1. An empty prefix accepts whatever key is found.
    int32_t cls = biFindKeyAndRef(KeyNr, ref, key, 1);
    if (cls == 0 && !key.startsWith(prefix)) {
        isamFail(ErrNoKeyWithPrefix);
        cls = 1;
    }
    Found = cls == 0;
    return cls;
}

int32_t IFbiDriver::hbiAddKey(uint16_t KeyNr)
{
    QByteArray key = BuildKey(WorkBuffer, KeyNr);
    // A copy, so that the search by reference cannot change WorkRefNr.
    int32_t ref = WorkRefNr;
    return biAddKey(KeyNr, ref, key);
}

int32_t IFbiDriver::hbiDeleteKey(uint16_t KeyNr)
{
    // The key is built from the work buffer, so this must still hold the record as it was when the
    // key was added; after an edit the old key would not be found.
    QByteArray key = BuildKey(WorkBuffer, KeyNr);
    int32_t ref = WorkRefNr;
    return biDeleteKey(KeyNr, ref, key);
}

int32_t IFbiDriver::biRebuild()
{
    IsamKeyDescs pairs = {};
    for (int k = 1; k <= NrOfKeys; ++k)
        pairs[k - 1] = {KeyDescr[k - 1].KeyLen, uint8_t(KeyDescr[k - 1].AllowDupKey ? 1 : 0)};
    if (ProcReXUser) {
        // Set before the first call, because the progress procedure reads the name from there and
        // not from the driver.
        rebuildDriverName() = DriverName;
        ProcReXUser(DriverName, ReXFirst, 0, 0, 0, WorkBuffer, 0);
        // The progress procedure owns a copy, so it does not depend on the driver's member while
        // the rebuild runs.
        const ReXUserProc user = ProcReXUser;
        IsamRebuildProgress = [user](int keyNr, int32_t read, int32_t written, const void *record,
                                     int32_t length) {
            user(rebuildDriverName(), ReXPerform, keyNr, read, written, record, uint16_t(length));
        };
    }
    // The key procedure reads a record as it lies in the work buffer: it gets one of the
    // same size, zero beyond the record.
    std::vector<uint8_t> keyBuffer;
    // Holds this and keyBuffer by reference and may therefore not outlive this call.
    const IsamKeyProc keyProc = [this, &keyBuffer](const uint8_t *record, int32_t length,
                                                   int keyNr) {
        const size_t n = size_t(std::max<int32_t>(length, 0));
        // Filled with zeros for each record, so no tail of the one before gets into a key. With
        // BufferSize 200 and a record of 120 bytes, bytes 120 to 199 are zero; a record of 300
        // bytes enlarges the buffer to 300.
        keyBuffer.assign(std::max<size_t>(BufferSize, n), 0);
        if (n > 0)
            std::memcpy(keyBuffer.data(), record, n);
        return BuildKey(keyBuffer.data(), uint16_t(keyNr));
    };
    // A further try repeats the whole rebuild, so the progress procedure may see the counts start
    // over.
    const int32_t cls = retry([&] {
        if (VarRec)
            VRebuildFileBlock(FileName, DatSLen, NrOfKeys, pairs, keyProc);
        else
            RebuildFileBlock(FileName, DatSLen, NrOfKeys, pairs, keyProc);
    });
    if (ProcReXUser) {
        // The final call runs user code that may use the engine and change the status; the
        // rebuild's own result is put back after it.
        IsamStatusImage status;
        IsamSaveStatus(status);
        ProcReXUser(DriverName, ReXFinal, 0, 0, 0, WorkBuffer, 0);
        IsamRestoreStatus(status);
        // The hook is global: left in place, it would report the next rebuild of another driver to
        // this user procedure.
        IsamRebuildProgress = nullptr;
        rebuildDriverName().clear();
    }
    return cls;
}

} // namespace qdisam
