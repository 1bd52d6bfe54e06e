#pragma once
// Data file of a table: header states, slot allocation through the free chain, and the
// record operations.
#include "isam/IsamTypes.h"

namespace qdisam {

// ---- Headers and slots (also used for the index pages, k >= 1) -----------------------------

// k = 0: the data header (inUse receives its in-use byte); k >= 1: key k's header.
bool IsamReadHeader(FileBlock &block, int k, uint8_t *inUse = nullptr);
bool IsamWriteHeader(FileBlock &block, int k, uint8_t inUse = 0);
bool IsamAllocSlot(FileBlock &block, int k, int32_t &number);
bool IsamFreeSlot(FileBlock &block, int k, int32_t number);
bool IsamMarkInUse(FileBlock &block);
// Reports a damaged file (10140); answers false.
bool isamFileDamaged();
// A slot length of a data file: more than 20 and at most 65535 bytes; else damaged.
bool isamSlotLengthFits(int32_t datSLen);
// The counts of header state h fit the limits of header k and the size of its file; key
// headers are measured against the file only once the block's section size is known.
bool isamHeaderFits(FileBlock &block, int k, const HeaderState &h);

// The 28-byte image of a header state (key 0 in the data layout of the journal).
IndexHeaderImage isamHeaderImage(const FileBlock &block, int k);

// ---- Records ---------------------------------------------------------------------------------

bool IsamAddRec(FileBlock *block, int32_t &refNr, const void *record);
bool IsamGetRec(FileBlock *block, int32_t refNr, void *buffer);
bool IsamGetRecUnderLock(FileBlock *block, int32_t refNr, void *buffer);
bool IsamPutRec(FileBlock *block, int32_t refNr, const void *record);
bool IsamDeleteRec(FileBlock *block, int32_t refNr);
bool IsamGetStartingLongInt(FileBlock *block, int32_t refNr, int32_t &value);

int32_t IsamUsedRecs(FileBlock *block);
int32_t IsamFreeRecs(FileBlock *block);
int32_t IsamFileLen(FileBlock *block);
int32_t IsamDatRecordSize(FileBlock *block);
int32_t IsamKeyRecordSize(FileBlock *block);
int32_t IsamMinimumDatKeys(FileBlock *block, int32_t space);
int32_t IsamPeekDatRecordSize(FileBlock *block);
int32_t IsamPeekKeyRecordSize(FileBlock *block);
int32_t IsamPeekMinimumDatKeys(FileBlock *block, int32_t space);
// The data file's allocated count; null when the block is not open.
int32_t *IsamAllocatedRef(FileBlock *block);

} // namespace qdisam
