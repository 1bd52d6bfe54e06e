#pragma once
// The B-tree file layer's public face: start and stop, the checks on entry and exit of every
// public operation, and creating, opening, flushing, closing and deleting a table's files.
#include "isam/IsamTypes.h"

#include <functional>

namespace qdisam {

// Flags of the entry check: the low byte is a key number.
enum IsamCallFlags : int
{
    CallCheckKey = 0x400,
    CallRefresh = 0x200,
    CallNeedsTableLock = 0x100,
    CallChanges = 0x800,
};

// Stands for "no block" at create, delete and open.
FileBlock *const IsamNoBlock = reinterpret_cast<FileBlock *>(uintptr_t(1));

using IsamRebuildProgressProc = std::function<void(int keyNr, int32_t read, int32_t written,
                                                   const void *record, int32_t length)>;

// Process-wide state of the layer.
bool isamStarted();
int isamHighestStation();
const std::vector<std::unique_ptr<FileBlock>> &isamOpenBlocks();
extern bool IsamReFind;
// Extension of the data file ("DAT"); the index rebuild switches it while it creates a new index.
extern const char *IsamDataExtension;
extern IsamRebuildProgressProc IsamRebuildProgress;

int IsamInit(int lockMode, int buffers);
bool IsamExit();
bool IsamCheckReady();
bool IsamPeekCheckReady();
int IsamErrorClass();
int IsamErrorClassOf(int32_t errorNr);

bool isamEntry(FileBlock *block, int flags);
void isamExitCheck(FileBlock *block);
// A call on block between isamEntry and isamExitCheck: op's answer, false where the entry fails.
template <typename Op> bool isamCall(FileBlock *block, int flags, Op op)
{
    const bool ok = isamEntry(block, flags) && op(*block);
    isamExitCheck(block);
    return ok;
}

bool IsamCreateFileBlock(const QByteArray &name, int32_t datSLen, int nrOfKeys,
                         const IsamKeyDescs &keys);
bool IsamOpenFileBlock(FileBlock *&block, const QByteArray &name, bool readOnly,
                       bool allReadOnly, bool save, bool net, bool mitMem);
bool IsamCloseFileBlock(FileBlock *&block);
bool IsamDeleteFileBlock(const QByteArray &name);
bool IsamFlushFileBlock(FileBlock *block);

// The three file names of a table name ("data[;index]").
void isamTableFileNames(const QByteArray &name, QByteArray &dat, QByteArray &ix, QByteArray &dia);

} // namespace qdisam
