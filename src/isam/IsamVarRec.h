#pragma once
// Variable-length records: a record is a chain of data-file slots. The head slot (its number
// is the record number) holds the first L - 6 bytes, each continuation slot (byte 0 = 1) the
// next L - 7 bytes; every slot ends with its byte count (int16) and the next slot (int32).
#include "isam/IsamTypes.h"

namespace qdisam {

// The process-wide chain buffer, through which every slot of a chain passes.
bool VarRecBufferAlloc(uint16_t size);
bool VarRecBufferFree();
bool VarRecBufferEnsure(uint16_t size);
uint16_t VarRecBufferSize();
uint8_t *varRecBuffer();

bool VarRecAdd(FileBlock *block, int32_t &refNr, const void *record, int32_t length);
bool VarRecPut(FileBlock *block, int32_t refNr, const void *record, int32_t length);
bool VarRecDelete(FileBlock *block, int32_t refNr);
// Reads at most `length` bytes; `length` receives the number delivered.
bool VarRecGet(FileBlock *block, int32_t refNr, void *buffer, int32_t &length, bool tolerant);

// Most slots one record may take with slot length L (the longest record's chain).
int32_t varRecMaxSlots(int32_t slotLen);
// Number of slots a record of n bytes takes with slot length L.
int32_t varRecSlots(int32_t n, int32_t slotLen);

} // namespace qdisam
