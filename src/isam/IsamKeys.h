#pragma once
// B-tree key operations of the ISAM engine: every key of a table is a B-tree of pages in the
// index file. Key strings are compared byte-wise unsigned; in an index with duplicates equal
// key strings are ordered by record number.
#include "isam/IsamTypes.h"

#include <QByteArray>

namespace qdisam {

bool IsamAddKey(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key);
bool IsamDeleteKey(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key);
bool IsamDeleteAllKeys(FileBlock *block, int keyNr);
bool IsamClearKey(FileBlock *block, int keyNr);

bool IsamFindKey(FileBlock *block, int keyNr, int32_t &refNr, const QByteArray &key);
bool IsamSearchKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
// direction 0: exact only; > 0: the next entry when missing; < 0: the previous one.
bool IsamFindKeyAndRef(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key, int direction);
bool IsamSearchKeyAndRef(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
bool IsamNextKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
bool IsamPrevKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
bool IsamNextDiffKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
bool IsamPrevDiffKey(FileBlock *block, int keyNr, int32_t &refNr, QByteArray &key);
// refNr 0 matches any record number.
bool IsamKeyExists(FileBlock *block, int keyNr, int32_t refNr, const QByteArray &key);
int32_t IsamUsedKeys(FileBlock *block, int keyNr);

bool IsamGetApprRelPos(FileBlock *block, int keyNr, uint16_t &relPos, uint16_t scale,
                       const QByteArray &key, int32_t refNr);
bool IsamGetApprKeyAndRef(FileBlock *block, int keyNr, uint16_t relPos, uint16_t scale,
                          QByteArray &key, int32_t &refNr);

// Byte-wise order of two key strings (length byte and bytes): < 0, 0, > 0.
int isamCompareKeys(const uint8_t *a, const uint8_t *b);

} // namespace qdisam
