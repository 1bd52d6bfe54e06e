#pragma once
// Index file of a table: the process-wide pool of page buffers, reading and writing pages,
// and the save journal in the dialog file.
#include "isam/IsamTypes.h"

namespace qdisam {

// ---- Page pool -------------------------------------------------------------------------------

// Sets up a pool of n buffers, made on its first use (stopping there when memory runs out);
// answers n.
int isamCreatePool(int n);
void isamFreePool();
int isamPoolSize();
// Buffers from the least to the most recently used.
std::vector<PageBuffer *> isamPoolOrder();
// How often pages were read from the index file (for tests of the replacement order).
int64_t isamPageReads();

bool IsamFetchPage(FileBlock &block, int key, int32_t page, PageBuffer *&buffer);
bool IsamNewPage(FileBlock &block, int key, PageBuffer *&buffer);
void IsamDirtyPage(PageBuffer &buffer);
bool IsamDropPage(PageBuffer &buffer);
bool IsamWritePage(PageBuffer &buffer);
bool IsamFlushPages(FileBlock &block, bool detach);
bool IsamFlushHeaders(FileBlock &block);
void IsamForgetPages(FileBlock &block);
void IsamForgetKeyPages(FileBlock &block, int key);

// Bytes of a page written to disk (its used part).
int32_t isamPageBytes(int keyLen, int count);
// Offset of page p of key k in the index file.
int64_t isamPageOffset(const FileBlock &block, int key, int32_t page);

// ---- Save journal ----------------------------------------------------------------------------

// Appends the before-image of a page, once per operation.
bool isamJournalPage(FileBlock &block, PageBuffer &buffer);
// Appends the before-image `before` of header k with the chain value.
bool isamJournalHeader(FileBlock &block, int k, const HeaderState &before, int32_t chain);
// Flushes the journal; a reopened dialog file is positioned at its end again.
bool isamJournalFlush(FileBlock &block);
// Cuts the journal back to 1 byte and flushes it (unless net mode holds it).
bool isamJournalTruncate(FileBlock &block);
// true when the journal is flushed and cut by this block itself (no net state, or lock mode 0).
bool isamOwnJournal(const FileBlock &block);

bool IsamRollback(FileBlock &block);
// In save mode after a failed step: rolls the journal back; a successful rollback reports
// `rolledBack` in place of the failure, with the I/O error that caused it.
void isamRollBackAfterFailure(FileBlock &block, int32_t rolledBack);

} // namespace qdisam
