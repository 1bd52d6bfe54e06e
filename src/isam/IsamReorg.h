#pragma once
// Index rebuild and file reorganisation: the data file is moved to a save file (".SAV"), its
// live records are copied into a fresh, compact data file, and a new index is built from
// them; keys that clash with a unique key are logged to the message file (".MSG").
#include "isam/IsamTypes.h"

#include <QByteArray>
#include <functional>

namespace qdisam {

// The key of a record; a failure is reported by leaving IsamSuccess false.
using IsamKeyProc = std::function<QByteArray(const uint8_t *record, int32_t length, int keyNr)>;
// Writes the new record and may change the length; true when the record is kept. A failure
// is reported by leaving IsamSuccess false.
using IsamKeepFunc =
    std::function<bool(const uint8_t *oldRecord, uint8_t *newRecord, int32_t &length)>;
// Mode 1 on every record read, mode 0 on every record about to be written.
using IsamConvertProc =
    std::function<void(uint8_t *record, int32_t &length, int mode, void *userData)>;

// Keeps a live record (first int32 0) unchanged.
bool isamDefaultKeep(const uint8_t *oldRecord, uint8_t *newRecord, int32_t &length);

// `removed` receives the number of records removed because of a unique-key clash.
bool RebuildFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                      const IsamKeyDescs &keys, const IsamKeyProc &keyProc,
                      int32_t *removed = nullptr);
bool VRebuildFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                       const IsamKeyDescs &keys, const IsamKeyProc &keyProc,
                       int32_t *removed = nullptr);
bool ReorgFileBlock(const QByteArray &name, int32_t newLen, int32_t oldLen, bool variable,
                    int32_t extra, const IsamKeepFunc &keep, const IsamConvertProc &convert,
                    void *userData);
bool ReIndexFileBlock(const QByteArray &name, int nrOfKeys, const IsamKeyDescs &keys, bool variable,
                      const IsamKeyProc &keyProc, bool removeClashing, bool &logOpened,
                      const IsamConvertProc &convert, void *userData, int32_t *removed = nullptr);

// ---- Buffered record I/O -------------------------------------------------------------------

bool BufRecIOInit(int32_t slotLen, FileBlock *target);
bool BufRecIODone();
bool BufReadAt(IsamFile &file, int32_t offset, int32_t length, void *target);
bool BufAppendRec(FileBlock *block, const void *record);
bool BufNextLiveSlot(IsamFile &file, int32_t &slot);
bool BufReadVarRec(IsamFile &file, int32_t slotLen, int32_t &slot, uint8_t *buffer, int32_t size,
                   bool &fits, int32_t &length);
bool BufWriteVarRec(FileBlock *block, const uint8_t *record, int32_t length);
void BufMarkDeleted(int32_t slot);
void BufRewind();

} // namespace qdisam
