#pragma once
// File layer of the ISAM engine: one file of a table, the engine status, the process-wide
// table of byte-range locks, and the seams (clock, random source, fault plan) for tests.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qdisam {

// ---- Engine status ------------------------------------------------------------------------

extern bool IsamSuccess;
extern int32_t IsamErrorNr;
extern int16_t IsamDosFunction;
extern int32_t IsamDosError;
extern int16_t FileDosFunction;
extern int32_t FileDosError;

// Operation codes of a failing file call (DOS numbering).
enum IsamDosOp : int16_t
{
    DosClose = 0x3E00,
    DosRead = 0x3F00,
    DosWrite = 0x4000,
    DosDelete = 0x4100,
    DosSeek = 0x4200,
    DosPosition = 0x4201,
    DosSeekEnd = 0x4202,
    DosAttributes = 0x4300,
    DosRename = 0x5600,
    DosLock = 0x5C00,
    DosUnlock = 0x5C01,
    DosFlush = 0x6800,
    DosOpen = 0x6C00,
};

// Windows error codes the engine tells apart.
enum IsamWinError : int32_t
{
    WinFileNotFound = 2,
    WinPathNotFound = 3,
    WinTooManyOpenFiles = 4,
    WinAccessDenied = 5,
    WinInvalidHandle = 6,
    WinNotEnoughMemory = 8,
    WinInvalidAccess = 12,
    WinInvalidData = 13,
    WinGenFailure = 31,
    WinSharingViolation = 32,
    WinLockViolation = 33,
    WinHandleEof = 38,
    WinNotSupported = 50,
    WinFileExists = 80,
    WinInvalidParameter = 87,
    WinDiskFull = 112,
    WinDirNotEmpty = 145,
    WinAlreadyExists = 183,
    WinNameTooLong = 206,
};

// errno -> Windows error code. `path` is the file the call named (for ENOENT the parent
// folder decides between 2 and 3); empty when the call named no path.
int32_t winErrorFromErrno(int err, const QByteArray &path = {});

struct IsamStatusImage
{
    uint8_t bytes[9];
};
static_assert(sizeof(IsamStatusImage) == 9);

void IsamClearStatus();
void IsamSaveStatus(IsamStatusImage &image);
void IsamRestoreStatus(const IsamStatusImage &image);

// Records a failing file call in FileDosFunction/FileDosError and, while IsamDosError is 0,
// in IsamDosFunction/IsamDosError ("captured").
void isamCaptureDos(int16_t function, int32_t winError);
// Sets IsamSuccess false and IsamErrorNr.
void isamFail(int32_t errorNr);
// isamFail, answering false for the caller's result.
inline bool isamFailed(int32_t errorNr)
{
    isamFail(errorNr);
    return false;
}

// ---- Lock mode ----------------------------------------------------------------------------

// 0 = single user (the lock table counts only), 2 = net mode (byte-range locks and
// checks of foreign locks before every read and write). Set by IsamInit.
extern int IsamLockMode;

// ---- One file -----------------------------------------------------------------------------

constexpr int64_t IsamClosedHandle = -1;
constexpr int IsamMaxNameLen = 2000;

// Owns its descriptor and its memory: whatever is still open goes with the object.
struct IsamFile
{
    IsamFile() = default;
    ~IsamFile();
    IsamFile(const IsamFile &) = delete;
    IsamFile &operator=(const IsamFile &) = delete;

    int64_t handle = IsamClosedHandle;
    // Full file name in the system's 8-bit encoding (QFile::encodeName), "/" separated.
    char name[IsamMaxNameLen + 1] = {};
    std::unique_ptr<std::vector<uint8_t>> memoryCopy;
    bool memoryMode = false;
    void *mapping = nullptr; // mmap start; with view it serves the reads
    const uint8_t *view = nullptr;
    int32_t memoryPosition = 0;
    int32_t mappedSize = 0;
    // Current offset of the disk file or of the memory copy.
    int64_t position = 0;

    bool isOpen() const { return handle != IsamClosedHandle; }
    QByteArray fileName() const { return QByteArray(name); }
};

// Releases what the file still holds (without touching the status), then names it.
void IsamSetFileName(IsamFile &file, const QByteArray &name);
bool IsamOpenFile(IsamFile &file, bool shared, bool readOnly, bool memoryMode);
bool IsamCreateFile(IsamFile &file, bool memoryMode);
bool IsamCloseFile(IsamFile &file);
bool IsamDeleteFile(IsamFile &file);
bool IsamDeleteFile(const QByteArray &name);
bool IsamRenameFile(IsamFile &file, const QByteArray &newName);
bool IsamCopyFile(const QByteArray &source, const QByteArray &target, bool deleteSource);
bool IsamFileExists(const QByteArray &name);
bool IsamFileExists(const IsamFile &file);
bool IsamReadAt(IsamFile &file, int32_t offset, int32_t length, void *buffer);
bool IsamWriteAt(IsamFile &file, int32_t offset, int32_t length, const void *buffer);
bool IsamReadHere(IsamFile &file, void *buffer, int32_t length);
bool IsamWriteHere(IsamFile &file, const void *buffer, int32_t length);
bool IsamReadHereCount(IsamFile &file, void *buffer, int32_t length, int32_t &count);
bool IsamFilePosition(IsamFile &file, int32_t &offset);
bool IsamSeek(IsamFile &file, int32_t offset);
bool IsamFileSize(IsamFile &file, int32_t &size);
// reopened tells the caller that the file was closed and opened again.
bool IsamFlushFile(IsamFile &file, bool refuseReopen, bool *reopened = nullptr);
bool IsamZeroFill(IsamFile &file, int32_t offset, int32_t count);
// Installs a read-only mapped view of the whole disk file (position 0).
bool IsamMapFile(IsamFile &file);
// Memory mode of an open file: a copy of the whole file and a read-only view (mapped when it
// has none yet); from then reads come from memory. Freed again by IsamFreeMemory.
bool IsamLoadIntoMemory(IsamFile &file);
void IsamFreeMemory(IsamFile &file);
// false for size 0 or when memory runs out.
bool IsamGetMem(std::unique_ptr<uint8_t[]> &block, int64_t size);
void IsamDelay(int milliseconds);

// ---- Names --------------------------------------------------------------------------------

void IsamSplitNames(const QByteArray &text, QByteArray &left, QByteArray &right);
QByteArray IsamForceExtension(const QByteArray &name, const QByteArray &ext);

// The path of an existing file whose name matches `name` apart from case (the exact name
// first), or `name` itself when there is none.
QByteArray isamResolveName(const QByteArray &name);
// Every existing file whose name matches `name` apart from case.
std::vector<QByteArray> isamNameVariants(const QByteArray &name);

// ---- Byte-range locks ---------------------------------------------------------------------

bool IsamLockRange(int64_t handle, int32_t start, int32_t length, int totalMs, int stepMs);
bool IsamUnlockRange(int64_t handle, int32_t start, int32_t length);
bool IsamUnlockAllRanges(int64_t handle);

struct IsamLockedRange
{
    int32_t start;
    int32_t length;
    int32_t refCount;
};
// The lock table's ranges of a handle, ordered by start (empty when it has none).
std::vector<IsamLockedRange> isamLockTableRanges(int64_t handle);
int isamLockTableFiles();

// The lock that keeps a file from being opened without sharing lies here, above every
// record and probe range.
constexpr int64_t IsamShareLockOffset = int64_t(1) << 32;

// ---- Seams for tests ----------------------------------------------------------------------

// Time and chance as the engine sees them.
struct IsamEnvironment
{
    std::function<void(int)> sleepMs;
    std::function<int64_t()> nowMs;
    // A number in 0..n-1.
    std::function<int(int)> random;
};
IsamEnvironment &isamEnvironment();
// Puts back the real clock and random source.
void isamResetEnvironment();

enum class IsamIoKind
{
    Read,
    Write,
    Lock,
    Unlock,
    Flush
};
// Makes the n-th following call of a kind (1 = the next) fail with the given Windows error;
// n 0 clears the plan of that kind. Calls are counted where they reach the system.
void isamFailAt(IsamIoKind kind, int n, int32_t winError);
void isamClearFaults();

} // namespace qdisam
