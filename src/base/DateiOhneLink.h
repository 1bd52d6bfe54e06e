#pragma once
// Files reached without following a link at their own name: reading a regular file of limited
// size without blocking on a pipe, a file's identity as its descriptor or lstat sees it, and
// removing a folder tree through directory descriptors, so that an entry swapped for a link
// while it runs is removed itself and never what it points at.
#include "base/Seam.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>

struct stat;
class QFile;
typedef struct zip zip_t;

namespace qdbase {

// Which file a name stood for: device, inode, size and modification time.
struct DateiKennung
{
    uint64_t geraet = 0;
    uint64_t inode = 0;
    int64_t groesse = 0;
    int64_t mtimeSek = 0;
    int64_t mtimeNs = 0;

    static DateiKennung aus(const struct stat &sb);
    // The same file: device and inode.
    bool gleicheDatei(const DateiKennung &o) const { return geraet == o.geraet && inode == o.inode; }
    // The same file, unchanged since.
    bool operator==(const DateiKennung &o) const = default;
    QString text() const;
};

// The entry itself, a link not followed; none when the name does not exist.
std::optional<DateiKennung> kennungOhneLink(const QString &pfad);
// Whether the name exists at all (a dangling link included).
bool existiertOhneLink(const QString &pfad);
// Whether the name is a regular file itself, not a link to one.
bool istDateiOhneLink(const QString &pfad);
// Why no file can be written at pfad: something else than a regular file stands there (a pipe,
// device, socket or folder; a link is followed), which a write would wait on or replace. The
// cause as a German clause ("„…“ ist keine gewöhnliche Datei"); empty when the name is free or
// a regular file.
QString keinDateiZiel(const QString &pfad);
// Creates the folder and the folders above it that are missing; false with the errno of the
// call that failed in fehlerNr (ENOTDIR where a file stands in a folder's place).
bool legeOrdnerAn(const QString &ordner, int &fehlerNr);

// An open file descriptor, closed when it ends. While it is held its inode is not reused, so
// a file compared by device and inode cannot be mistaken for a later one.
class Deskriptor
{
public:
    Deskriptor() = default;
    explicit Deskriptor(int fd) : m_fd(fd) {}
    ~Deskriptor() { schliesse(); }
    Deskriptor(Deskriptor &&o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Deskriptor &operator=(Deskriptor &&o) noexcept;
    Deskriptor(const Deskriptor &) = delete;
    Deskriptor &operator=(const Deskriptor &) = delete;
    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    // Hands the descriptor over; it is no longer closed here.
    int loese()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void schliesse();

private:
    int m_fd = -1;
};

enum class Lesen : uint8_t {
    Ok,
    Fehlt,      // no entry of that name
    KeineDatei, // a link, a pipe, a device, a folder
    ZuGross,    // more than the bytes allowed
    Fehler,     // not opened or not read
};

// Reads the regular file pfad whole when it holds at most hoechstens bytes. A link at the
// name is not followed, and the entry's kind is checked before it is opened for reading, so
// that no pipe, terminal or other device is ever opened. kennung gets the identity of the file that
// was read, taken from its descriptor; offen, when given, keeps that descriptor open.
Lesen leseOhneLink(const QString &pfad, int64_t hoechstens, QByteArray &inhalt,
                   DateiKennung *kennung = nullptr, Deskriptor *offen = nullptr);
// Opens the file a user or a folder walk names (a link is followed) for reading, only when it
// is a regular file on a file system of files: never a pipe, device, socket or folder, nor an
// entry of /proc, /sys and their kin, whose reads can block for good. The kind is taken from a
// descriptor that reads nothing, and the file is reopened through that descriptor, so that an
// entry swapped between the check and the open is never the one read. datei gets the open
// descriptor (and no name).
Lesen oeffneNurDatei(const QString &pfad, QFile &datei,
                     QIODevice::OpenMode modus = QIODevice::ReadOnly);
// The same as an open descriptor, for readers that take one.
Lesen oeffneNurDatei(const QString &pfad, Deskriptor &fd);
// An archive such a file holds, opened for reading with libzip's flags (ZIP_CHECKCONS);
// nullptr with fehler set as zip_open sets it when it is none or cannot be opened.
zip_t *oeffneZipNurDatei(const QString &pfad, int flags, int *fehler);
// Whether pfad is such a file, checked the same way.
bool istNurDatei(const QString &pfad);

// Whether the regular file pfad (a link followed) is mostly holes: of a size of a megabyte or
// more, less than a 64th lies on the disk, as after a truncate or a seek past its end. Such a
// file holds no data worth its size; reading it would take its whole size in memory for nothing.
bool istMeistLoecher(const QString &pfad);

// The most a small text file of the user's (a list of values, of addresses, of choices) holds.
inline constexpr int64_t kKleineTextdatei = int64_t(8) << 20;
// Reads such a file whole when oeffneNurDatei takes it: ZuGross when it holds more than
// hoechstens bytes or is mostly holes, KeineDatei for a pipe, device or folder. inhalt stays
// as it was unless Ok.
Lesen leseKleineDatei(const QString &pfad, int64_t hoechstens, QByteArray &inhalt);
// One German sentence for a refusal of leseKleineDatei naming pfad; empty for Ok.
QString kleineDateiGrund(const QString &pfad, Lesen l);

// Called with the path after each file leseOhneLink read; tests change the file here.
Seam<void(const QString &pfad)> &nachDemLesen();

// Removes the folder name inside ordner with everything in it. Each level is opened through
// its parent's descriptor without following links; an entry that is no folder, or was swapped
// for a link meanwhile, is unlinked itself. False when name is no plain folder name, is no
// folder (a link is left alone) or something stayed.
bool entferneOrdnerbaum(const QString &ordner, const QString &name);
// Called with the path of each entry entferneOrdnerbaum removed; tests change the tree here.
Seam<void(const QString &entfernt)> &nachEintragEntfernt();

} // namespace qdbase
