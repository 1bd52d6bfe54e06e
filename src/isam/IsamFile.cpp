/*
 * Does the table files' input and output with POSIX calls and reports failures as Windows error
 * numbers plus an engine code in global status variables. An open file is read from a mapping, a
 * memory copy or the disk, in that order of preference, and written to the copy or the disk. Each
 * open holds a lock on one agreed byte, by which opening, creating, deleting, renaming and copying
 * recognise a file in use. Range locks are counted in a table keyed by handle, which closing must
 * clear because the system reuses descriptor numbers. Nothing guards the globals, so calls from
 * several threads need ordering by the caller.
 */
#include "isam/IsamFile.h"
#include "isam/IsamStatus.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qdisam {

// Cleared by IsamClearStatus and set by isamFail; a successful call leaves both as they were, so
// an earlier failure stays visible.
bool IsamSuccess = true;
int32_t IsamErrorNr = 0;
// The first system error since the last clear, with the function that met it.
int16_t IsamDosFunction = 0;
int32_t IsamDosError = 0;
// The latest system error, which IsamClearStatus does not reset.
int16_t FileDosFunction = 0;
int32_t FileDosError = 0;
// With 2, range locks are placed at the system and each disk transfer first looks for foreign
// locks; with other values the lock table alone is kept.
int IsamLockMode = 0;

namespace {

// ---- Seams ---------------------------------------------------------------------------------

IsamEnvironment realEnvironment()
{
    IsamEnvironment env;
    env.sleepMs = [](int ms) {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    env.nowMs = [] {
        // The steady clock does not jump when the system time is set, so differences are
        // meaningful but the value itself is no time of day.
        return int64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    };
    env.random = [](int n) {
        static std::mt19937 gen{std::random_device{}()};
        // The distribution needs an upper bound of at least 0, so small n is answered directly;
        // random(6) gives 0 to 5.
        if (n <= 1)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(gen);
    };
    return env;
}

struct FaultPlan
{
    int countdown = 0; // 0 = none; counts down to 1 = this call fails
    int32_t winError = 0;
};
// Indexed by the numeric value of IsamIoKind, so a further kind needs a further slot.
FaultPlan faultPlans[5];

// true when a planned fault hits this call; winError then holds its Windows error.
bool plannedFault(IsamIoKind kind, int32_t &winError)
{
    // A countdown of 3 lets two calls pass and fails the third; it then rests at 0 and later calls
    // pass again.
    FaultPlan &p = faultPlans[int(kind)];
    if (p.countdown <= 0)
        return false;
    if (--p.countdown > 0)
        return false;
    winError = p.winError;
    return true;
}

// ---- Names ---------------------------------------------------------------------------------

bool existsLocal(const QByteArray &path)
{
    // lstat does not follow a link, so a link whose target is gone still counts as a taken name.
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

// "data/KUNDEN.DAT" splits into "data/" and "KUNDEN.DAT"; without a slash dir is empty. Joining
// the two parts gives the path back.
void splitLocal(const QByteArray &path, QByteArray &dir, QByteArray &base)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0) {
        dir.clear();
        base = path;
    } else {
        dir = path.left(slash + 1); // keeps the "/"
        base = path.mid(slash + 1);
    }
}

// Compared as decoded text, so letters outside ASCII also match their other case, which a
// comparison of bytes would miss.
bool sameNameIgnoringCase(const QByteArray &a, const QByteArray &b)
{
    return QFile::decodeName(a).compare(QFile::decodeName(b), Qt::CaseInsensitive) == 0;
}

// Every entry of the folder whose name matches `base` apart from case.
std::vector<QByteArray> matchesInFolder(const QByteArray &dir, const QByteArray &base)
{
    std::vector<QByteArray> result;
    // An empty folder part stands for the current folder; one that cannot be opened yields no
    // matches.
    DIR *d = ::opendir(dir.isEmpty() ? "." : dir.constData());
    if (!d)
        return result;
    while (dirent *e = ::readdir(d)) {
        const QByteArray n(e->d_name);
        if (n == "." || n == "..")
            continue;
        if (sameNameIgnoringCase(n, base))
            result.push_back(n);
    }
    ::closedir(d);
    // readdir returns names in no fixed order. Sorting makes front() pick the same variant each
    // time.
    std::sort(result.begin(), result.end());
    return result;
}

// The folder part resolved component by component where it does not exist as written.
QByteArray resolveFolder(const QByteArray &dir)
{
    // Ends the recursion: nothing is left to resolve, or the folder exists as written.
    if (dir.isEmpty() || dir == "/" || existsLocal(dir))
        return dir;
    QByteArray parent, base;
    // The closing slash is cut off first, or the last component would come out empty. With just
    // "data/sub/" on disk, "Data/Sub/" resolves its parent to "data/" and then "Sub" to "sub".
    splitLocal(dir.left(dir.size() - 1), parent, base);
    const QByteArray p = resolveFolder(parent);
    const auto m = matchesInFolder(p, base);
    // A component without a match keeps its spelling, so the later open reports the missing
    // folder.
    return p + (m.empty() ? base : m.front()) + '/';
}

// The path of `name`, the exact spelling first, else a case variant.
QByteArray resolveLocal(const QByteArray &name)
{
    const QByteArray &local = name;
    if (existsLocal(local))
        return local;
    QByteArray dir, base;
    splitLocal(local, dir, base);
    const QByteArray d = resolveFolder(dir);
    const auto m = matchesInFolder(d, base);
    // Without a match the name stays as asked for, which is the path a new file is created under.
    return d + (m.empty() ? base : m.front());
}

std::vector<QByteArray> variantsLocal(const QByteArray &name)
{
    // Unlike resolveLocal this returns all spellings found, and an empty list when there is none.
    QByteArray dir, base;
    splitLocal(name, dir, base);
    const QByteArray d = resolveFolder(dir);
    std::vector<QByteArray> result;
    for (const QByteArray &m : matchesInFolder(d, base))
        result.push_back(d + m);
    return result;
}

// ---- Errors --------------------------------------------------------------------------------

// An I/O error of an IsamFile operation.
bool ioError(int16_t function, int32_t winError)
{
    // Sets both halves of the status and returns false, so that a caller can end with it directly.
    isamCaptureDos(function, winError);
    isamFail(winError == WinInvalidHandle ? ErrInvalidHandle : ErrFileAccess);
    return false;
}

bool ioErrno(int16_t function, int err)
{
    // No path is passed on, so ENOENT comes out as a missing file and not as a missing folder.
    return ioError(function, winErrorFromErrno(err));
}

// Create, delete and rename: the Windows errors with a number of their own (create knows
// no 9903, delete and rename no 9901).
bool nameError(int16_t function, int32_t winError, bool create)
{
    isamCaptureDos(function, winError);
    int32_t nr = ErrFileAccess;
    if (winError == WinFileNotFound && !create)
        nr = ErrFileNotFound;
    else if (winError == WinPathNotFound)
        nr = ErrPathNotFound;
    else if (create && winError == WinTooManyOpenFiles)
        nr = ErrTooManyOpenFiles;
    isamFail(nr);
    return false;
}

// ---- Locks at the system ------------------------------------------------------------------

struct flock makeFlock(short type, int64_t start, int64_t length)
{
    struct flock fl;
    // Open-file-description locks require l_pid to be 0; with anything else the call is refused.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    fl.l_pid = 0;
    return fl;
}

// true when an open other than `fd`'s holds a lock overlapping [start, start+length).
bool foreignLockAt(int fd, int64_t start, int64_t length)
{
    // The system reads a lock length of 0 as "to the end of the file", so an empty range must not
    // get there.
    if (length <= 0)
        return false;
    // A write lock conflicts with read and write locks alike, so the query finds either kind.
    // Locks of fd's own open do not conflict and are not reported; a failed query counts as no
    // lock.
    struct flock fl = makeFlock(F_WRLCK, start, length);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

// Takes the sharing lock of an open; false with the Windows error when it is refused.
bool takeShareLock(int fd, bool exclusive, int32_t &winError)
{
    // Shared opens hold a read lock on the same byte and coexist; an exclusive open asks for a
    // write lock and is refused while any of them exists. Closing the descriptor releases it.
    struct flock fl = makeFlock(exclusive ? F_WRLCK : F_RDLCK, IsamShareLockOffset, 1);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        return true;
    // The system signals a lock held elsewhere by either of these two values.
    winError = (errno == EAGAIN || errno == EACCES) ? WinSharingViolation
                                                    : winErrorFromErrno(errno);
    return false;
}

// true when some open holds the file named by the local path (so it cannot be deleted,
// renamed or copied); a file that cannot be opened is not held.
bool heldByAnOpen(const QByteArray &local)
{
    // The new descriptor is an open of its own, so a file that this very process has open is
    // recognised as well, and closing the descriptor leaves the other open's locks in place.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = foreignLockAt(fd, IsamShareLockOffset, 1);
    ::close(fd);
    return held;
}

// ---- Lock table ----------------------------------------------------------------------------

constexpr int LockTableLimit = 4000;

// key is the low 32 bits of handle, and ranges stays sorted by start, as the binary searches need.
struct LockFileEntry
{
    int32_t key;
    int64_t handle;
    std::vector<IsamLockedRange> ranges;
};
// Sorted by key; new entries must go through insertBy to keep it so.
std::vector<LockFileEntry> lockTable;

// The first element of a table kept in order of field whose field is not below k.
template <typename T, typename K> auto lowerBy(std::vector<T> &v, K T::*field, K k)
{
    return std::lower_bound(v.begin(), v.end(), k,
                            [field](const T &e, K x) { return e.*field < x; });
}

// The element whose field is k, or end().
template <typename T, typename K> auto findBy(std::vector<T> &v, K T::*field, K k)
{
    auto it = lowerBy(v, field, k);
    // lowerBy yields the first element that is not smaller, which may be a larger one, so equality
    // is checked here.
    return (it != v.end() && (*it).*field == k) ? it : v.end();
}

// Puts item in its place by field, the table growing by step elements at a time: the new
// element, or end() (taken after the call) where memory ran out.
template <typename T, typename K>
auto insertBy(std::vector<T> &v, K T::*field, T item, std::size_t step)
{
    // Kept as an index because reserve can move the elements and would invalidate an iterator.
    const auto index = lowerBy(v, field, item.*field) - v.begin();
    try {
        // Grows by a fixed step when full; without the reserve the vector would choose its own
        // growth.
        if (v.capacity() == v.size())
            v.reserve(v.size() + step);
        return v.insert(v.begin() + index, std::move(item));
    } catch (const std::bad_alloc &) {
        return v.end();
    }
}

std::vector<LockFileEntry>::iterator findEntry(int64_t handle)
{
    // The same reduction to 32 bits as in IsamLockRange; the two must agree or entries are not
    // found.
    return findBy(lockTable, &LockFileEntry::key, int32_t(uint32_t(uint64_t(handle))));
}

// Forgets the ranges without unlocking them, so it suits callers that close the descriptor next.
void dropLockEntry(int64_t handle)
{
    auto entry = findEntry(handle);
    if (entry != lockTable.end())
        lockTable.erase(entry);
}

std::vector<IsamLockedRange>::iterator findRange(std::vector<IsamLockedRange> &ranges,
                                                 int32_t start)
{
    return findBy(ranges, &IsamLockedRange::start, start);
}

// One attempt at the system lock; refuses a range that overlaps one the handle holds.
bool systemLock(int64_t handle, const std::vector<IsamLockedRange> &held, int32_t start,
                int32_t length, int32_t &winError)
{
    // Locks of one open do not conflict with each other at the system, so an overlap is found by
    // hand. The ranges are half-open: with 100 to 109 held, a request at 110 passes and one at 109
    // is refused. The 64-bit sums keep ranges near the 32-bit limit from overflowing.
    const int64_t s = start, e = int64_t(start) + length;
    for (const IsamLockedRange &r : held) {
        if (s < int64_t(r.start) + r.length && int64_t(r.start) < e) {
            winError = WinLockViolation;
            return false;
        }
    }
    // Comes after the overlap check, so a request refused there does not use up a planned fault.
    if (plannedFault(IsamIoKind::Lock, winError))
        return false;
    struct flock fl = makeFlock(F_WRLCK, s, length);
    if (::fcntl(int(handle), F_OFD_SETLK, &fl) == 0)
        return true;
    winError = (errno == EAGAIN || errno == EACCES) ? WinLockViolation : winErrorFromErrno(errno);
    return false;
}

bool systemUnlock(int64_t handle, int32_t start, int32_t length)
{
    // Puts its error into the status itself, whereas systemLock hands the error back and leaves
    // that to its caller.
    int32_t winError = 0;
    if (plannedFault(IsamIoKind::Unlock, winError)) {
        isamCaptureDos(DosUnlock, winError);
        return false;
    }
    struct flock fl = makeFlock(F_UNLCK, start, length);
    if (::fcntl(int(handle), F_OFD_SETLK, &fl) == 0)
        return true;
    isamCaptureDos(DosUnlock, winErrorFromErrno(errno));
    return false;
}

// ---- Reading and writing --------------------------------------------------------------------

int fdOf(const IsamFile &f)
{
    return int(f.handle);
}

// The file's length on disk; one beyond 32 bits fails as call tooLong.
bool sizeOnDisk(const IsamFile &f, int16_t tooLong, int32_t &size)
{
    struct stat st;
    if (::fstat(fdOf(f), &st) != 0)
        return ioErrno(DosSeekEnd, errno);
    // Positions and sizes are signed 32-bit values here, so 2147483647 bytes is the largest file
    // accepted.
    if (st.st_size > INT32_MAX)
        return ioError(tooLong, WinInvalidParameter);
    size = int32_t(st.st_size);
    return true;
}

// The checks before every read or write: an open file, no planned test fault, and in lock
// mode 2 no other open file holding a lock on the range.
bool ioAllowed(IsamFile &f, IsamIoKind kind, int32_t length, int32_t &winError)
{
    if (!f.isOpen()) {
        winError = WinInvalidHandle;
        return false;
    }
    if (plannedFault(kind, winError))
        return false;
    // Looks at the range from f.position on, so the position must be set before this check.
    if (IsamLockMode == 2 && foreignLockAt(fdOf(f), f.position, length)) {
        winError = WinLockViolation;
        return false;
    }
    return true;
}

// Moves length bytes at the position in pieces, retrying interrupted calls, and advances the
// position by what was moved. A write that got some bytes out reports them as its count.
template <typename Io>
bool diskTransfer(IsamFile &f, IsamIoKind kind, int32_t length, int32_t &count, int32_t &winError,
                  Io io)
{
    count = 0;
    if (!ioAllowed(f, kind, length, winError))
        return false;
    while (count < length) {
        const ssize_t n = io(count);
        if (n < 0) {
            // A signal interrupted the call before it moved anything, so the same piece is tried
            // again.
            if (errno == EINTR)
                continue;
            winError = winErrorFromErrno(errno);
            // The call then succeeds with a count below length, which IsamWriteHere turns into
            // ErrShortWrite. A read that fails midway is reported as failed and leaves the
            // position alone.
            if (kind == IsamIoKind::Write && count > 0)
                break;
            return false;
        }
        // For a read this is the end of the file: asking for 100 bytes with 60 left gives a count
        // of 60.
        if (n == 0)
            break;
        count += int32_t(n);
    }
    f.position += count;
    return true;
}

bool diskRead(IsamFile &f, void *buffer, int32_t length, int32_t &count, int32_t &winError)
{
    auto *p = static_cast<uint8_t *>(buffer);
    return diskTransfer(f, IsamIoKind::Read, length, count, winError, [&](int32_t done) {
        // pread takes its offset from the arguments, so f.position is the one position that
        // matters. It advances after the loop, hence the added done.
        return ::pread(fdOf(f), p + done, size_t(length - done), f.position + done);
    });
}

bool diskWrite(IsamFile &f, const void *buffer, int32_t length, int32_t &count,
               int32_t &winError)
{
    const auto *p = static_cast<const uint8_t *>(buffer);
    return diskTransfer(f, IsamIoKind::Write, length, count, winError, [&](int32_t done) {
        return ::pwrite(fdOf(f), p + done, size_t(length - done), f.position + done);
    });
}

bool loadMemoryCopy(IsamFile &f, int32_t &winError)
{
    struct stat st;
    if (::fstat(fdOf(f), &st) != 0) {
        winError = winErrorFromErrno(errno);
        return false;
    }
    // Filled as a local and moved into f at the end, so a failed load keeps an earlier copy.
    auto copy = std::make_unique<std::vector<uint8_t>>();
    try {
        copy->resize(size_t(st.st_size));
    } catch (const std::bad_alloc &) {
        winError = WinNotEnoughMemory;
        return false;
    }
    // The read starts from f.position, so it has to be 0 for a complete copy.
    f.position = 0;
    int32_t count = 0;
    if (!diskRead(f, copy->data(), int32_t(copy->size()), count, winError))
        return false;
    // Cuts the copy to what was read, in case the file became shorter after fstat.
    copy->resize(size_t(count));
    f.memoryCopy = std::move(copy);
    f.position = 0;
    return true;
}

void dropMemory(IsamFile &f)
{
    f.memoryCopy.reset();
    // For an empty file view points at a static byte while mapping is null, so mapping alone tells
    // whether there is something to unmap.
    if (f.mapping)
        ::munmap(f.mapping, size_t(std::max(f.mappedSize, 1)));
    f.mapping = nullptr;
    f.view = nullptr;
    f.memoryPosition = 0;
    f.mappedSize = 0;
}

// Closes the descriptor and drops the memory of a file without touching the status; the
// system drops the descriptor's locks with it.
void releaseQuietly(IsamFile &f)
{
    dropMemory(f);
    if (f.isOpen()) {
        // The next open may receive the same descriptor number, and an entry left behind would
        // pass for that file's locks.
        dropLockEntry(f.handle);
        ::close(fdOf(f));
    }
    f.handle = IsamClosedHandle;
    f.position = 0;
}

} // namespace

// ---- Status ---------------------------------------------------------------------------------

int32_t winErrorFromErrno(int err, const QByteArray &path)
{
    switch (err) {
    // POSIX has one error for a missing file and a missing folder. With a path the folder is
    // looked at: "data/x.dat" without a folder "data/" gives WinPathNotFound, with it
    // WinFileNotFound.
    case ENOENT: {
        if (path.isEmpty())
            return WinFileNotFound;
        QByteArray dir, base;
        splitLocal(path, dir, base);
        struct stat st;
        if (!dir.isEmpty() && (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode)))
            return WinPathNotFound;
        return WinFileNotFound;
    }
    case ENOTDIR:
        return WinPathNotFound;
    case EMFILE:
    case ENFILE:
        return WinTooManyOpenFiles;
    case EBADF:
        return WinInvalidHandle;
    case EACCES:
    case EPERM:
    case EISDIR:
        return WinAccessDenied;
    // Kept apart from the refused access above, because IsamOpenFile gives it an engine code of
    // its own.
    case EROFS:
        return WinInvalidAccess;
    case ENOMEM:
        return WinNotEnoughMemory;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
        return WinLockViolation;
    case EEXIST:
        return WinFileExists;
    case EINVAL:
        return WinInvalidParameter;
    case ENOSPC:
    case EDQUOT:
        return WinDiskFull;
    case ENOTEMPTY:
        return WinDirNotEmpty;
    case ENAMETOOLONG:
        return WinNameTooLong;
    // Other errors still get a number, so a failure is not mistaken for no error.
    default:
        return WinGenFailure;
    }
}

// Zeroing IsamDosError also re-arms isamCaptureDos, which keeps the first error only while this is
// 0. FileDosFunction and FileDosError are left alone.
void IsamClearStatus()
{
    IsamSuccess = true;
    IsamErrorNr = 0;
    IsamDosFunction = 0;
    IsamDosError = 0;
}

// Packs nine bytes: success in byte 0, the engine code in 1 to 4, the system error in 5 and 6, the
// function in 7 and 8. memcpy is needed because these offsets are not aligned; the system error is
// cut to 16 bits.
void IsamSaveStatus(IsamStatusImage &image)
{
    const uint8_t success = IsamSuccess ? 1 : 0;
    const int16_t dosError = int16_t(IsamDosError);
    std::memcpy(image.bytes, &success, 1);
    std::memcpy(image.bytes + 1, &IsamErrorNr, 4);
    std::memcpy(image.bytes + 5, &dosError, 2);
    std::memcpy(image.bytes + 7, &IsamDosFunction, 2);
}

void IsamRestoreStatus(const IsamStatusImage &image)
{
    // Read back unsigned, so an error of 40000, stored as -25536, returns as 40000.
    uint16_t dosError = 0;
    IsamSuccess = image.bytes[0] != 0;
    std::memcpy(&IsamErrorNr, image.bytes + 1, 4);
    std::memcpy(&dosError, image.bytes + 5, 2);
    std::memcpy(&IsamDosFunction, image.bytes + 7, 2);
    IsamDosError = int32_t(dosError);
}

// Follow-up errors would hide the cause, so the first one stays in the IsamDos variables while the
// FileDos pair follows the latest. After a failed read and a failed close, the first pair names
// the read and the second the close.
void isamCaptureDos(int16_t function, int32_t winError)
{
    FileDosFunction = function;
    FileDosError = winError;
    if (IsamDosError == 0) {
        IsamDosFunction = function;
        IsamDosError = winError;
    }
}

// Here the latest code wins, unlike the system error in isamCaptureDos, which is not touched.
void isamFail(int32_t errorNr)
{
    IsamSuccess = false;
    IsamErrorNr = errorNr;
}

// ---- One file -------------------------------------------------------------------------------

IsamFile::~IsamFile()
{
    // A destructor has no way to report a failure; a caller who wants to know must use
    // IsamCloseFile first.
    releaseQuietly(*this);
}

void IsamSetFileName(IsamFile &file, const QByteArray &name)
{
    // Has to come first, or the descriptor of the file opened under the old name would be lost.
    releaseQuietly(file);
    // A longer name is cut to IsamMaxNameLen bytes without an error.
    const int n = std::min<int>(int(name.size()), IsamMaxNameLen);
    std::memset(file.name, 0, sizeof file.name);
    std::memcpy(file.name, name.constData(), size_t(n));
    file.memoryCopy.reset();
    file.memoryMode = false;
    file.mapping = nullptr;
    file.view = nullptr;
    file.memoryPosition = 0;
    file.mappedSize = 0;
    file.position = 0;
}

bool IsamOpenFile(IsamFile &file, bool shared, bool readOnly, bool memoryMode)
{
    // An already open file is closed first, which also gives up its share lock; otherwise an
    // exclusive reopen would be refused by the file's own earlier lock.
    releaseQuietly(file);
    const QByteArray path = resolveLocal(file.fileName());
    // Opened for reading and writing even with readOnly set; that flag takes part in the choice of
    // the share lock below.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int32_t w = winErrorFromErrno(errno, path);
        isamCaptureDos(DosOpen, w);
        isamFail(w == WinFileNotFound       ? ErrFileNotFound
                 : w == WinPathNotFound     ? ErrPathNotFound
                 : w == WinTooManyOpenFiles ? ErrTooManyOpenFiles
                 : w == WinInvalidAccess    ? ErrInvalidAccess
                                            : ErrFileAccess);
        return false;
    }
    int32_t w = 0;
    // Either flag asks for the lock that other opens can share; with neither, the open is
    // exclusive.
    if (!takeShareLock(fd, !(shared || readOnly), w)) {
        ::close(fd);
        isamCaptureDos(DosOpen, w);
        isamFail(ErrFileAccess);
        return false;
    }
    file.handle = fd;
    file.position = 0;
    file.memoryMode = memoryMode;
    // From here on reads and writes use the copy. Neither IsamFlushFile nor IsamCloseFile writes
    // it back, so changes end with the copy.
    if (memoryMode && !loadMemoryCopy(file, w)) {
        ::close(fd);
        file.handle = IsamClosedHandle;
        isamCaptureDos(DosRead, w);
        isamFail(ErrFileAccess);
        return false;
    }
    return true;
}

bool IsamCreateFile(IsamFile &file, bool memoryMode)
{
    releaseQuietly(file);
    // An existing case variant is found and reused, so the file can keep its old spelling.
    const QByteArray path = resolveLocal(file.fileName());
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int32_t w = 0;
    if (fd < 0)
        return nameError(DosOpen, winErrorFromErrno(errno, path), true);
    // Empty the file only once no other open holds it.
    bool ok = takeShareLock(fd, true, w);
    if (ok && ::ftruncate(fd, 0) != 0) {
        w = winErrorFromErrno(errno);
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        return nameError(DosOpen, w, true);
    }
    // No other spelling of the name survives beside the new file.
    for (const QByteArray &v : variantsLocal(file.fileName())) {
        // A spelling that some open holds is left in place, and a failed unlink is not reported.
        if (v != path && !heldByAnOpen(v))
            ::unlink(v.constData());
    }
    file.handle = fd;
    file.position = 0;
    file.memoryMode = memoryMode;
    if (memoryMode)
        file.memoryCopy = std::make_unique<std::vector<uint8_t>>();
    return true;
}

bool IsamCloseFile(IsamFile &file)
{
    if (!file.isOpen())
        return ioError(DosClose, WinInvalidHandle);
    // A range that will not unlock fails the close, but the handle and its entry in the lock
    // table go all the same.
    const bool unlocked = IsamUnlockAllRanges(file.handle);
    // Saved for the error report after the descriptor is gone; systemUnlock put it there through
    // isamCaptureDos.
    const int32_t unlockError = FileDosError;
    if (!unlocked)
        dropLockEntry(file.handle);
    dropMemory(file);
    // Only EBADF means there was nothing to close. On Linux the descriptor is released even when
    // close reports EINTR, so the file then counts as closed.
    const bool closed = !(::close(fdOf(file)) != 0 && errno == EBADF);
    file.handle = IsamClosedHandle;
    file.position = 0;
    if (!unlocked)
        return ioError(DosClose, unlockError);
    if (!closed)
        return ioError(DosClose, WinInvalidHandle);
    return true;
}

bool IsamDeleteFile(const QByteArray &name)
{
    const auto variants = variantsLocal(name);
    // The resolved path lets the error tell a missing folder from a missing file.
    if (variants.empty())
        return nameError(DosDelete, winErrorFromErrno(ENOENT, resolveLocal(name)), false);
    // All spellings are checked before the first one is removed, so one that is in use keeps the
    // others too. A failing unlink further down can still leave some of them deleted.
    for (const QByteArray &v : variants) {
        if (heldByAnOpen(v))
            return nameError(DosDelete, WinSharingViolation, false);
    }
    for (const QByteArray &v : variants) {
        if (::unlink(v.constData()) != 0)
            return nameError(DosDelete, winErrorFromErrno(errno, v), false);
    }
    return true;
}

bool IsamDeleteFile(IsamFile &file)
{
    return IsamDeleteFile(file.fileName());
}

// The file must be closed beforehand, as its own open would count as a holder. The object keeps
// the old name; a caller who goes on with the new one has to set it.
bool IsamRenameFile(IsamFile &file, const QByteArray &newName)
{
    const QByteArray from = resolveLocal(file.fileName());
    if (!existsLocal(from))
        return nameError(DosRename, winErrorFromErrno(ENOENT, from), false);
    if (heldByAnOpen(from))
        return nameError(DosRename, WinSharingViolation, false);
    const QByteArray to = resolveLocal(newName.left(IsamMaxNameLen));
    // rename would silently replace an existing target. As case variants count too, changing just
    // the case of the file's own name is refused as well.
    if (existsLocal(to))
        return nameError(DosRename, WinAlreadyExists, false);
    if (::rename(from.constData(), to.constData()) != 0)
        return nameError(DosRename, winErrorFromErrno(errno, to), false);
    return true;
}

bool IsamCopyFile(const QByteArray &source, const QByteArray &target, bool deleteSource)
{
    // Each failed step of the copy reports ErrShortWrite as engine code; the cause is in
    // FileDosError, and IsamDosError is not set.
    auto fail = [](int32_t w) {
        FileDosError = w;
        isamFail(ErrShortWrite);
        return false;
    };
    const QByteArray from = resolveLocal(source);
    const QByteArray to = resolveLocal(target);
    if (heldByAnOpen(from))
        return fail(WinSharingViolation);
    if (existsLocal(to))
        return fail(WinFileExists);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return fail(winErrorFromErrno(errno, from));
    // O_EXCL refuses a target that someone created after the check above, instead of overwriting
    // it.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int32_t w = winErrorFromErrno(errno, to);
        ::close(in);
        return fail(w);
    }
    std::vector<char> buf(65536);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        ssize_t done = 0;
        // write may accept less than it was given, so the rest of the block is offered again.
        while (done < n) {
            const ssize_t m = ::write(out, buf.data() + done, size_t(n - done));
            if (m < 0 && errno == EINTR)
                continue;
            if (m <= 0) {
                ok = false;
                break;
            }
            done += m;
        }
        if (!ok)
            break;
    }
    // Taken before the closes below, which can change errno.
    const int32_t w = ok ? 0 : winErrorFromErrno(errno);
    ::close(in);
    // Some file systems report a write error only at close. w is still 0 in that case, and
    // WinGenFailure is reported.
    if (::close(out) != 0)
        ok = false;
    // Removes the partial target, so it cannot pass for a complete copy or block a second attempt.
    if (!ok) {
        ::unlink(to.constData());
        return fail(w ? w : WinGenFailure);
    }
    // Reached only with a complete target. If the deletion fails the result is false although the
    // copy stays; it covers all case variants of the source.
    if (deleteSource)
        return IsamDeleteFile(source);
    return true;
}

// A missing file leaves IsamSuccess and IsamErrorNr alone, so asking is no engine failure, but the
// system error is recorded.
bool IsamFileExists(const QByteArray &name)
{
    const bool dosClear = IsamDosError == 0;
    if (dosClear)
        IsamDosFunction = DosAttributes;
    const QByteArray path = resolveLocal(name);
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return true;
    const int32_t w = winErrorFromErrno(errno, path);
    FileDosFunction = DosAttributes;
    FileDosError = w;
    if (IsamDosError == 0)
        IsamDosError = w;
    return false;
}

bool IsamFileExists(const IsamFile &file)
{
    return IsamFileExists(file.fileName());
}

// Positions beyond the end are accepted; a read there finds no bytes.
bool IsamSeek(IsamFile &file, int32_t offset)
{
    if (!file.isOpen())
        return ioError(DosSeek, WinInvalidHandle);
    if (offset < 0)
        return ioError(DosSeek, 131); // negative seek
    // A mapped file has a position of its own, which reads use. Writes go by position, so a seek
    // on a mapped file does not move them.
    if (file.view)
        file.memoryPosition = offset;
    else
        file.position = offset;
    return true;
}

bool IsamFilePosition(IsamFile &file, int32_t &offset)
{
    if (!file.isOpen())
        return ioError(DosPosition, WinInvalidHandle);
    offset = file.view ? file.memoryPosition : int32_t(file.position);
    return true;
}

// Without a mapping this also moves the position to the end, so a caller must seek again before
// reading. A mapped file reports its size at the time of mapping and keeps its position.
bool IsamFileSize(IsamFile &file, int32_t &size)
{
    if (!file.isOpen())
        return ioError(DosSeekEnd, WinInvalidHandle);
    if (file.view) {
        size = file.mappedSize;
        return true;
    }
    if (file.memoryCopy) {
        size = int32_t(file.memoryCopy->size());
        file.position = size;
        return true;
    }
    if (!sizeOnDisk(file, DosSeekEnd, size))
        return false;
    file.position = size;
    return true;
}

// Fewer bytes than asked for still count as success, with the number in count; IsamReadHere is the
// variant that insists on all of them.
bool IsamReadHereCount(IsamFile &file, void *buffer, int32_t length, int32_t &count)
{
    count = 0;
    if (!file.isOpen())
        return ioError(DosRead, WinInvalidHandle);
    if (length <= 0)
        return true;
    // Comes before the memory copy, so a file with both is read from the mapping.
    if (file.view) {
        const int32_t avail = std::max(0, file.mappedSize - file.memoryPosition);
        count = std::min(avail, length);
        std::memcpy(buffer, file.view + file.memoryPosition, size_t(count));
        file.memoryPosition += count;
        return true;
    }
    if (file.memoryCopy) {
        const auto &copy = *file.memoryCopy;
        // A position past the end gives 0 instead of a negative count.
        const int64_t avail = std::max<int64_t>(0, int64_t(copy.size()) - file.position);
        count = int32_t(std::min<int64_t>(avail, length));
        if (count > 0)
            std::memcpy(buffer, copy.data() + file.position, size_t(count));
        file.position += count;
        return true;
    }
    int32_t w = 0;
    if (!diskRead(file, buffer, length, count, w)) {
        count = 0;
        return ioError(DosRead, w);
    }
    return true;
}

bool IsamReadHere(IsamFile &file, void *buffer, int32_t length)
{
    int32_t count = 0;
    if (!IsamReadHereCount(file, buffer, length, count))
        return false;
    // No system call failed here, so just the engine code is set. The position has already moved
    // past the bytes that were read.
    if (count < length) {
        isamFail(ErrShortRead);
        return false;
    }
    return true;
}

bool IsamReadAt(IsamFile &file, int32_t offset, int32_t length, void *buffer)
{
    return IsamSeek(file, offset) && IsamReadHere(file, buffer, length);
}

bool IsamWriteHere(IsamFile &file, const void *buffer, int32_t length)
{
    if (!file.isOpen())
        return ioError(DosWrite, WinInvalidHandle);
    // Length 0 sets the file's end to the position instead of writing nothing, so callers must not
    // pass 0 for an empty block. A position beyond the end lengthens the file.
    if (length == 0) {
        // Cut the file here.
        if (file.memoryCopy) {
            try {
                file.memoryCopy->resize(size_t(file.position));
            } catch (const std::bad_alloc &) {
                return ioError(DosWrite, WinNotEnoughMemory);
            }
            return int64_t(file.memoryCopy->size()) == file.position
                       ? true
                       : ioError(DosWrite, WinGenFailure);
        }
        int32_t w = 0;
        // Cutting counts as a write for the planned faults.
        if (plannedFault(IsamIoKind::Write, w))
            return ioError(DosWrite, w);
        if (::ftruncate(fdOf(file), file.position) != 0)
            return ioErrno(DosWrite, errno);
        return true;
    }
    if (length < 0)
        return ioError(DosWrite, WinInvalidParameter);
    if (file.memoryCopy) {
        auto &copy = *file.memoryCopy;
        const size_t end = size_t(file.position) + size_t(length);
        try {
            // Writing past the end fills the gap with zeros: a copy of 10 bytes written at
            // position 20 with 5 bytes grows to 25, and bytes 10 to 19 are 0.
            if (copy.size() < end)
                copy.resize(end);
        } catch (const std::bad_alloc &) {
            return ioError(DosWrite, WinNotEnoughMemory);
        }
        std::memcpy(copy.data() + file.position, buffer, size_t(length));
        file.position += length;
        return true;
    }
    int32_t count = 0, w = 0;
    if (!diskWrite(file, buffer, length, count, w))
        return ioError(DosWrite, w);
    // The bytes that got out stay in the file and the position stands behind them.
    if (count < length) {
        isamFail(ErrShortWrite);
        return false;
    }
    return true;
}

bool IsamWriteAt(IsamFile &file, int32_t offset, int32_t length, const void *buffer)
{
    if (!file.isOpen())
        return ioError(DosWrite, WinInvalidHandle);
    if (offset < 0)
        return ioError(DosSeek, 131);
    // Set directly because IsamSeek would move memoryPosition on a mapped file, while the write
    // below goes by position.
    file.position = offset;
    return IsamWriteHere(file, buffer, length);
}

bool IsamFlushFile(IsamFile &file, bool refuseReopen, bool *reopened)
{
    if (reopened)
        *reopened = false;
    if (!file.isOpen())
        return ioError(DosFlush, WinInvalidHandle);
    // Changes live in memory, so there is nothing to bring to the disk.
    if (file.memoryCopy)
        return true;
    int32_t w = 0;
    // A planned fault takes the place of the real flush and supplies its error.
    if (!plannedFault(IsamIoKind::Flush, w)) {
        if (::fdatasync(fdOf(file)) == 0)
            return true;
        w = winErrorFromErrno(errno);
    }
    // This one error is answered by closing and reopening the file; the others end the call.
    if (w != WinTooManyOpenFiles)
        return ioError(DosFlush, w);
    // For callers that cannot afford the reopen, since closing gives up all range locks of the
    // file.
    if (refuseReopen) {
        isamCaptureDos(DosFlush, w);
        isamFail(ErrFlushReopenRefused);
        return false;
    }
    const bool memoryMode = file.memoryMode;
    // The file comes back exclusive, at position 0 and without its range locks, which is why the
    // caller is told through reopened.
    if (!IsamCloseFile(file) || !IsamOpenFile(file, false, false, memoryMode))
        return false;
    if (reopened)
        *reopened = true;
    return true;
}

bool IsamZeroFill(IsamFile &file, int32_t offset, int32_t count)
{
    if (count <= 0)
        return true;
    std::unique_ptr<uint8_t[]> big;
    // Larger areas go out as one write if the memory can be had; otherwise the loop below does the
    // same in pieces.
    if (count > 1024 && IsamGetMem(big, count)) {
        std::memset(big.get(), 0, size_t(count));
        return IsamWriteAt(file, offset, count, big.get());
    }
    static const uint8_t zeros[2048] = {};
    if (!IsamSeek(file, offset))
        return false;
    // Stops while at least one byte is left, because a final write of length 0 would cut the file.
    // 5000 bytes go as 2048, 2048 and 904; 4096 as 2048 and 2048.
    while (count > 2048) {
        if (!IsamWriteHere(file, zeros, 2048))
            return false;
        count -= 2048;
    }
    return IsamWriteHere(file, zeros, count);
}

bool IsamMapFile(IsamFile &file)
{
    if (!file.isOpen())
        return ioError(DosRead, WinInvalidHandle);
    // An existing mapping is kept with its size and position, even if the file has grown since.
    if (file.view)
        return true;
    int32_t size = 0;
    if (!sizeOnDisk(file, DosRead, size))
        return false;
    void *m = nullptr;
    // mmap refuses a length of 0.
    if (size > 0) {
        m = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fdOf(file), 0);
        if (m == MAP_FAILED)
            return ioErrno(DosRead, errno);
    }
    // Gives an empty file a view that is not null, as view tells the other methods that the file
    // is mapped. With a size of 0 the byte is not read.
    static const uint8_t empty = 0;
    file.mapping = m;
    file.view = m ? static_cast<const uint8_t *>(m) : &empty;
    file.mappedSize = size;
    file.memoryPosition = 0;
    return true;
}

bool IsamLoadIntoMemory(IsamFile &file)
{
    if (!file.isOpen())
        return ioError(DosRead, WinInvalidHandle);
    int32_t w = 0;
    // Reads from the disk even if a copy exists, and replaces that copy on success.
    if (!loadMemoryCopy(file, w))
        return ioError(DosRead, w);
    // If mapping fails, the call returns false but the loaded copy stays in place.
    if (!file.view && !IsamMapFile(file))
        return false;
    file.memoryPosition = 0;
    file.position = 0;
    return true;
}

// The file stays open and is read from disk again; changes made in the memory copy are discarded.
void IsamFreeMemory(IsamFile &file)
{
    dropMemory(file);
    file.position = 0;
}

bool IsamGetMem(std::unique_ptr<uint8_t[]> &block, int64_t size)
{
    // block keeps its old content for a size of 0 or less; a failed allocation leaves it empty.
    if (size <= 0)
        return false;
    block.reset(new (std::nothrow) uint8_t[size_t(size)]);
    return block != nullptr;
}

void IsamDelay(int milliseconds)
{
    // Goes through the environment, so a replaced sleepMs also governs the waits of IsamLockRange.
    isamEnvironment().sleepMs(milliseconds);
}

// ---- Names ----------------------------------------------------------------------------------

void IsamSplitNames(const QByteArray &text, QByteArray &left, QByteArray &right)
{
    // "A;B" gives "A" and "B", and "A" gives "A" twice. The first semicolon counts, so "A;B;C"
    // leaves "B;C" on the right.
    const int semi = text.indexOf(';');
    if (semi < 0) {
        left = text;
        right = text;
    } else {
        left = text.left(semi);
        right = text.mid(semi + 1);
    }
}

QByteArray IsamForceExtension(const QByteArray &name, const QByteArray &ext)
{
    // A dot counts only behind the last slash. With "DAT", "a.b/KUNDEN" becomes "a.b/KUNDEN.DAT"
    // and "KUNDEN.OLD" becomes "KUNDEN.DAT".
    const int slash = name.lastIndexOf('/');
    const int dot = name.lastIndexOf('.');
    if (dot > slash)
        return name.left(dot + 1) + ext;
    return name + '.' + ext;
}

QByteArray isamResolveName(const QByteArray &name)
{
    return resolveLocal(name);
}

std::vector<QByteArray> isamNameVariants(const QByteArray &name)
{
    return variantsLocal(name);
}

// ---- Byte-range locks -----------------------------------------------------------------------

bool IsamLockRange(int64_t handle, int32_t start, int32_t length, int totalMs, int stepMs)
{
    // Refusals return false without setting an engine code, so the caller has to report them.
    if (length <= 0 || start < 0)
        return false;
    auto entry = findEntry(handle);
    if (entry == lockTable.end()) {
        if (int(lockTable.size()) >= LockTableLimit)
            return false;
        // The entry is made before the lock is tried. If the lock fails it stays with no ranges,
        // until IsamUnlockAllRanges or the closing of the file removes it.
        LockFileEntry e{int32_t(uint32_t(uint64_t(handle))), handle, {}};
        try {
            e.ranges.reserve(50);
        } catch (const std::bad_alloc &) {
            return false;
        }
        entry = insertBy(lockTable, &LockFileEntry::key, std::move(e), 25);
        if (entry == lockTable.end())
            return false;
    }
    auto &ranges = entry->ranges;
    auto same = findRange(ranges, start);
    // A repeated lock on the same range is just counted, without asking the system again. The same
    // start with another length is refused, as start is the key of the table.
    if (same != ranges.end()) {
        if (same->length != length)
            return false;
        ++same->refCount;
        return true;
    }
    if (int(ranges.size()) >= LockTableLimit)
        return false;
    if (IsamLockMode == 2) {
        bool locked = false;
        int elapsed = 0;
        // Tries at least once and counts the planned waits, not real time. With totalMs 100 and
        // stepMs 30 there are four attempts and three waits; a stepMs of 0 means a single attempt.
        do {
            elapsed += stepMs;
            int32_t w = 0;
            if (systemLock(handle, ranges, start, length, w)) {
                locked = true;
                break;
            }
            isamCaptureDos(DosLock, w);
            if (elapsed < totalMs)
                IsamDelay(stepMs);
        } while (elapsed < totalMs && stepMs > 0);
        if (!locked)
            return false;
    }
    const auto neu =
        insertBy(ranges, &IsamLockedRange::start, IsamLockedRange{start, length, 1}, 50);
    // A system lock without a table entry could not be released through IsamUnlockRange, so it is
    // given back when the table has no memory.
    if (neu == ranges.end()) {
        if (IsamLockMode == 2)
            systemUnlock(handle, start, length);
        return false;
    }
    return true;
}

bool IsamUnlockRange(int64_t handle, int32_t start, int32_t length)
{
    auto entry = findEntry(handle);
    if (entry == lockTable.end())
        return false;
    auto r = findRange(entry->ranges, start);
    // Start and length must match the lock exactly; part of a range cannot be released.
    if (r == entry->ranges.end() || r->length != length)
        return false;
    // Other holders of the same range remain, so the system lock stays until the last one lets go.
    if (r->refCount > 1) {
        --r->refCount;
        return true;
    }
    // If the system refuses, the range stays in the table and can be released again later.
    if (IsamLockMode == 2 && !systemUnlock(handle, start, length))
        return false;
    entry->ranges.erase(r);
    return true;
}

bool IsamUnlockAllRanges(int64_t handle)
{
    auto entry = findEntry(handle);
    if (entry == lockTable.end())
        return true;
    auto &ranges = entry->ranges;
    while (!ranges.empty()) {
        // Works from the back and ignores the reference count, so nested locks go as well. At the
        // first refusal that range and the ones before it stay in the table.
        const IsamLockedRange r = ranges.back();
        if (IsamLockMode == 2 && !systemUnlock(handle, r.start, r.length))
            return false;
        ranges.pop_back();
    }
    lockTable.erase(entry);
    return true;
}

std::vector<IsamLockedRange> isamLockTableRanges(int64_t handle)
{
    auto entry = findEntry(handle);
    // Returns a copy, which later lock calls do not change.
    return entry == lockTable.end() ? std::vector<IsamLockedRange>{} : entry->ranges;
}

int isamLockTableFiles()
{
    return int(lockTable.size());
}

// ---- Seams ----------------------------------------------------------------------------------

IsamEnvironment &isamEnvironment()
{
    static IsamEnvironment env = realEnvironment();
    return env;
}

void isamResetEnvironment()
{
    // Assigns into the same object, so references obtained earlier see the real routines again.
    isamEnvironment() = realEnvironment();
}

void isamFailAt(IsamIoKind kind, int n, int32_t winError)
{
    // n counts the calls of this kind from now on: 1 fails the next one and 0 plans none. It
    // replaces an earlier plan for the same kind.
    faultPlans[int(kind)] = FaultPlan{n, winError};
}

void isamClearFaults()
{
    for (FaultPlan &p : faultPlans)
        p = FaultPlan{};
}

} // namespace qdisam
