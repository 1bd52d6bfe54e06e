/*
 * Reads, opens, identifies and removes files so that a name changing underneath does not redirect
 * the work. Opening takes two steps: an O_PATH descriptor pins the entry and its kind, then the
 * pinned file is reopened for reading. oeffneRegulaer does this with links followed and serves the
 * oeffne functions and leseKleineDatei, while leseOhneLink repeats the steps with links refused.
 * Removal runs separately, from entferneOrdnerbaum down through leere, which recurses on directory
 * descriptors. Deskriptor closes what the reading side opens; the removal side closes its plain
 * descriptors by hand.
 */
#include "base/DateiOhneLink.h"
#include "base/Sprache.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <zip.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qdbase {

namespace {

// Deeper trees are not ours: no set of the program nests like that.
constexpr int kHoechsteTiefe = 64;

void meldeEntfernt(const QString &pfad)
{
    if (const auto &s = nachEintragEntfernt())
        s(pfad);
}

// The names in the folder of fd, read before any goes.
bool namenIn(int fd, std::vector<std::string> &namen)
{
    // closedir closes the descriptor given to fdopendir, so it gets a duplicate and the caller's
    // fd stays usable for fstatat and unlinkat.
    const int kopie = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kopie < 0)
        return false;
    DIR *d = ::fdopendir(kopie);
    if (!d) {
        ::close(kopie);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared again after each entry because storing the name may change it.
    errno = 0;
    while (const dirent *e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..")
            namen.push_back(n);
        errno = 0;
    }
    const bool ok = errno == 0;
    ::closedir(d);
    return ok;
}

// Empties the folder of fd; pfad only names it for the hook.
bool leere(int fd, const QString &pfad, int tiefe)
{
    std::vector<std::string> namen;
    // The folder named by the caller has depth 0, so folders down to depth 64 are emptied. One at
    // depth 65 is not read and turns the whole answer false.
    if (tiefe > kHoechsteTiefe || !namenIn(fd, namen))
        return false;
    bool ok = true;
    for (const std::string &n : namen) {
        const QString eintrag = pfad + QLatin1Char('/') + QFile::decodeName(n.c_str());
        struct stat sb
        {
        };
        if (::fstatat(fd, n.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that vanished since the listing counts as removed; any other failure is
            // remembered while the remaining entries are still worked through.
            ok = ok && errno == ENOENT;
            continue;
        }
        if (S_ISDIR(sb.st_mode)) {
            const int unter =
                ::openat(fd, n.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (unter >= 0) {
                // The call stands left of && so that it runs even when an earlier entry has
                // already failed.
                ok = leere(unter, eintrag, tiefe + 1) && ok;
                ::close(unter);
                if (::unlinkat(fd, n.c_str(), AT_REMOVEDIR) == 0)
                    meldeEntfernt(eintrag);
                else
                    ok = false;
                continue;
            }
            // Failures such as a missing permission leave the folder in place. ELOOP and ENOTDIR
            // mean the name no longer holds a folder, so control falls through to the plain
            // unlink.
            if (errno != ELOOP && errno != ENOTDIR) {
                ok = ok && errno == ENOENT;
                continue;
            }
            // Swapped for a link or a file since: that entry goes itself.
        }
        // Without AT_REMOVEDIR this removes a link itself, not its target, and fails on a folder.
        if (::unlinkat(fd, n.c_str(), 0) == 0)
            meldeEntfernt(eintrag);
        else if (errno != ENOENT)
            ok = false;
    }
    return ok;
}

// Whether the open entry lies on a file system of kernel views (/proc, /sys and their kin),
// whose "files" may block a reader for good or change the system when read.
bool aufKernelSicht(int fd)
{
    struct statfs fs
    {
    };
    // A file system that cannot be determined is treated like a kernel view, so its entry is
    // refused.
    if (::fstatfs(fd, &fs) != 0)
        return true;
    // The unsigned cast lets magic numbers with the top bit set match where f_type is a signed
    // 32-bit field.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case 0x62656570: // configfs
    case 0x65735543: // fusectl
        return true;
    default:
        return false;
    }
}

// The regular file pfad opened for reading (writing too with mitSchreiben), without blocking
// and without opening anything else; the answer says why not.
Lesen oeffneRegulaer(const QString &pfad, bool mitSchreiben, Deskriptor &offen)
{
    // Dropped first, so every refusal below leaves offen empty.
    offen.schliesse();
    if (pfad.isEmpty())
        return Lesen::Fehlt;
    const QByteArray name = QFile::encodeName(pfad);
    // The entry opened for no reading: nothing of a device or pipe runs yet.
    const Deskriptor eintrag(::open(name.constData(), O_PATH | O_CLOEXEC));
    if (!eintrag)
        return errno == ENOENT || errno == ENOTDIR ? Lesen::Fehlt : Lesen::Fehler;
    struct stat sb
    {
    };
    if (::fstat(eintrag.fd(), &sb) != 0)
        return Lesen::Fehler;
    if (!S_ISREG(sb.st_mode) || aufKernelSicht(eintrag.fd()))
        return Lesen::KeineDatei;
    // O_NONBLOCK keeps the open from waiting if the name has become a pipe by the time it is
    // opened again, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int art = (mitSchreiben ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    Deskriptor fd(::open(("/proc/self/fd/" + QByteArray::number(eintrag.fd())).constData(), art));
    // The /proc path leads to the very file eintrag holds, whatever the name means by now. Where
    // /proc is not mounted the name is opened once more, and the comparison below catches an
    // exchange.
    if (!fd && errno == ENOENT)
        fd = Deskriptor(::open(name.constData(), art));
    if (!fd)
        return Lesen::Fehler;
    struct stat fb
    {
    };
    if (::fstat(fd.fd(), &fb) != 0)
        return Lesen::Fehler;
    // eintrag is still open, so its inode number cannot have been given to another file and equal
    // numbers mean the same file.
    if (fb.st_dev != sb.st_dev || fb.st_ino != sb.st_ino || !S_ISREG(fb.st_mode))
        return Lesen::KeineDatei;
    // A regular file blocks nobody; reads wait as usual from here.
    const int flags = ::fcntl(fd.fd(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return Lesen::Fehler;
    offen = std::move(fd);
    return Lesen::Ok;
}

} // namespace

namespace {

// st_blocks counts units of 512 bytes. A file of 64 MiB has its limit at 1 MiB: 2047 blocks count
// as mostly holes, 2048 do not. The lower bound of 1 MiB keeps small files out, which may occupy
// few or no blocks.
bool meistLoecher(const struct stat &sb)
{
    const int64_t groesse = sb.st_size;
    const int64_t belegt = int64_t(sb.st_blocks) * 512;
    return groesse >= (int64_t(1) << 20) && belegt < groesse / 64;
}

} // namespace

bool istMeistLoecher(const QString &pfad)
{
    struct stat sb
    {
    };
    if (pfad.isEmpty() || ::stat(QFile::encodeName(pfad).constData(), &sb) != 0 ||
        !S_ISREG(sb.st_mode))
        return false;
    return meistLoecher(sb);
}

Lesen leseKleineDatei(const QString &pfad, int64_t hoechstens, QByteArray &inhalt)
{
    Deskriptor fd;
    if (const Lesen r = oeffneRegulaer(pfad, false, fd); r != Lesen::Ok)
        return r;
    struct stat sb
    {
    };
    if (::fstat(fd.fd(), &sb) != 0)
        return Lesen::Fehler;
    // Tested before the read, since the apparent size of a sparse file would otherwise be taken up
    // in memory.
    if (int64_t(sb.st_size) > hoechstens || meistLoecher(sb))
        return Lesen::ZuGross;
    QFile f;
    if (!f.open(fd.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Lesen::Fehler;
    // f closes the descriptor from here on. A second close by fd could hit an unrelated file that
    // got the same number meanwhile, and releasing it before the open succeeded would leak it.
    fd.loese();
    // one byte more than allowed tells a file that grew since the check
    QByteArray daten = f.read(hoechstens + 1);
    if (f.error() != QFileDevice::NoError)
        return Lesen::Fehler;
    if (daten.size() > hoechstens)
        return Lesen::ZuGross;
    inhalt = std::move(daten);
    return Lesen::Ok;
}

QString kleineDateiGrund(const QString &pfad, Lesen l)
{
    const QString name = QDir::toNativeSeparators(pfad);
    switch (l) {
    case Lesen::Ok:
        return QString();
    case Lesen::Fehlt:
        return QStringLiteral("Die Datei „%1“ wurde nicht gefunden.").arg(name);
    case Lesen::KeineDatei:
        return QStringLiteral("„%1“ wird nicht gelesen: es ist keine gewöhnliche Datei.").arg(name);
    case Lesen::ZuGross:
        // The figure is the shared limit, 8 << 20 shifted back to 8, so the sentence fits readers
        // called with kKleineTextdatei.
        return QStringLiteral("Die Datei „%1“ wird nicht gelesen: sie ist größer als %2 MB oder "
                              "fast nichts von ihr ist beschrieben.")
            .arg(name)
            .arg(kKleineTextdatei >> 20);
    // Shares the general sentence after the switch. With no default label the compiler can point
    // out an enumerator added later.
    case Lesen::Fehler:
        break;
    }
    return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden.").arg(name);
}

Lesen oeffneNurDatei(const QString &pfad, QFile &datei, QIODevice::OpenMode modus)
{
    if (datei.isOpen())
        datei.close();
    Deskriptor fd;
    // ReadWrite contains the WriteOnly bit, so both modes open the file for reading and writing.
    // No mode creates a file: a missing one answers Fehlt.
    const Lesen r = oeffneRegulaer(pfad, modus.testFlag(QIODevice::WriteOnly), fd);
    if (r != Lesen::Ok)
        return r;
    if (!datei.open(fd.fd(), modus, QFileDevice::AutoCloseHandle))
        return Lesen::Fehler;
    fd.loese();
    return Lesen::Ok;
}

Lesen oeffneNurDatei(const QString &pfad, Deskriptor &fd)
{
    return oeffneRegulaer(pfad, false, fd);
}

zip_t *oeffneZipNurDatei(const QString &pfad, int flags, int *fehler)
{
    Deskriptor fd;
    const Lesen r = oeffneRegulaer(pfad, false, fd);
    if (r != Lesen::Ok) {
        // Only a missing entry becomes ZIP_ER_NOENT; a folder, a pipe or a failed open all become
        // ZIP_ER_OPEN.
        if (fehler)
            *fehler = r == Lesen::Fehlt ? ZIP_ER_NOENT : ZIP_ER_OPEN;
        return nullptr;
    }
    // libzip works on a copy of the descriptor and closes the one given only when it took
    // the archive
    zip_t *z = zip_fdopen(fd.fd(), (flags & ZIP_CHECKCONS) | ZIP_RDONLY, fehler);
    if (z)
        fd.loese();
    return z;
}

bool istNurDatei(const QString &pfad)
{
    Deskriptor fd;
    // The file is really opened and closed again, so a regular file the user may not read answers
    // false too.
    return oeffneRegulaer(pfad, false, fd) == Lesen::Ok;
}

Deskriptor &Deskriptor::operator=(Deskriptor &&o) noexcept
{
    // Assigning an object to itself must not close the descriptor it is meant to keep.
    if (this != &o) {
        schliesse();
        m_fd = o.m_fd;
        o.m_fd = -1;
    }
    return *this;
}

void Deskriptor::schliesse()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset so that a second call, or the destructor after it, closes nothing.
    m_fd = -1;
}

DateiKennung DateiKennung::aus(const struct stat &sb)
{
    return {uint64_t(sb.st_dev), uint64_t(sb.st_ino), int64_t(sb.st_size),
            int64_t(sb.st_mtim.tv_sec), int64_t(sb.st_mtim.tv_nsec)};
}

QString DateiKennung::text() const
{
    // Device 5, inode 12, size 300 and time 1000 s with 7 ns give "5:12:300:1000.7". The
    // nanoseconds are not padded, so the part after the dot is no decimal fraction.
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(geraet)
        .arg(inode)
        .arg(groesse)
        .arg(mtimeSek)
        .arg(mtimeNs);
}

std::optional<DateiKennung> kennungOhneLink(const QString &pfad)
{
    struct stat sb
    {
    };
    if (pfad.isEmpty() || ::lstat(QFile::encodeName(pfad).constData(), &sb) != 0)
        return std::nullopt;
    return DateiKennung::aus(sb);
}

bool existiertOhneLink(const QString &pfad)
{
    struct stat sb
    {
    };
    // A failed lookup of any kind answers false, also one caused by a folder above that may not be
    // searched.
    return !pfad.isEmpty() && ::lstat(QFile::encodeName(pfad).constData(), &sb) == 0;
}

bool istDateiOhneLink(const QString &pfad)
{
    struct stat sb
    {
    };
    return !pfad.isEmpty() && ::lstat(QFile::encodeName(pfad).constData(), &sb) == 0 &&
           S_ISREG(sb.st_mode);
}

QString keinDateiZiel(const QString &pfad)
{
    struct stat sb
    {
    };
    // A dangling link makes stat fail and therefore counts as a free name, as does a path that
    // cannot be looked up.
    if (pfad.isEmpty() || ::stat(QFile::encodeName(pfad).constData(), &sb) != 0 ||
        S_ISREG(sb.st_mode))
        return {};
    return Sprachtext(QStringLiteral("„%1“ ist keine gewöhnliche Datei"))
        .arg(QDir::toNativeSeparators(pfad));
}

bool legeOrdnerAn(const QString &ordner, int &fehlerNr)
{
    const QByteArray p = QFile::encodeName(ordner);
    fehlerNr = 0;
    // Creates each prefix that ends before a slash or at the end of the path: "/a/b" gives "/a",
    // then "/a/b". Starting at 1 skips the root, and prefixes ending in a slash, from doubled or
    // trailing slashes, are passed over. Folders made before a failure stay.
    for (qsizetype i = 1; i <= p.size(); ++i) {
        if (i < p.size() && p.at(i) != '/')
            continue;
        const QByteArray teil = p.left(i);
        if (teil.endsWith('/'))
            continue;
        // Creating first and examining only a failure leaves no gap in which another process could
        // make the folder and cause a false error.
        if (::mkdir(teil.constData(), 0777) == 0)
            continue;
        // Saved at once, because the stat below may overwrite errno.
        const int e = errno;
        struct stat sb
        {
        };
        if (e == EEXIST && ::stat(teil.constData(), &sb) == 0 && S_ISDIR(sb.st_mode))
            continue;
        fehlerNr = e == EEXIST ? ENOTDIR : e;
        return false;
    }
    // An empty path never enters the loop and answers false with fehlerNr still 0.
    return !p.isEmpty();
}

Seam<void(const QString &)> &nachDemLesen()
{
    static Seam<void(const QString &)> s;
    return s;
}

Lesen leseOhneLink(const QString &pfad, int64_t hoechstens, QByteArray &inhalt,
                   DateiKennung *kennung, Deskriptor *offen)
{
    // Cleared before any check, so a refusal never leaves the content or descriptor of an earlier
    // call behind.
    inhalt.clear();
    if (offen)
        offen->schliesse();
    if (pfad.isEmpty())
        return Lesen::Fehlt;
    const QByteArray name = QFile::encodeName(pfad);
    // The entry itself, opened for no reading: its kind is known before anything is opened.
    const Deskriptor eintrag(::open(name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!eintrag) {
        struct stat lb
        {
        };
        // The second lookup separates a name that cannot be found from an entry that exists but
        // could not be opened.
        return ::lstat(name.constData(), &lb) != 0 ? Lesen::Fehlt : Lesen::Fehler;
    }
    struct stat sb
    {
    };
    if (::fstat(eintrag.fd(), &sb) != 0)
        return Lesen::Fehler;
    if (!S_ISREG(sb.st_mode))
        return Lesen::KeineDatei;
    if (sb.st_size > hoechstens)
        return Lesen::ZuGross;
    // Reopened for reading through that descriptor, so that it is the file checked; where
    // /proc is missing by name, and the file compared.
    constexpr int kLesen = O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    Deskriptor gelesen(
        ::open(("/proc/self/fd/" + QByteArray::number(eintrag.fd())).constData(), kLesen));
    // O_NOFOLLOW is added only for the name. The /proc path is itself a link and could not be
    // opened with that flag.
    if (!gelesen && errno == ENOENT)
        gelesen = Deskriptor(::open(name.constData(), kLesen | O_NOFOLLOW));
    if (!gelesen)
        return Lesen::Fehler;
    struct stat fb
    {
    };
    if (::fstat(gelesen.fd(), &fb) != 0)
        return Lesen::Fehler;
    if (fb.st_dev != sb.st_dev || fb.st_ino != sb.st_ino || !S_ISREG(fb.st_mode))
        return Lesen::KeineDatei;
    if (fb.st_size > hoechstens)
        return Lesen::ZuGross;
    // Filled before the content is read, so it may be set although the read then fails; it belongs
    // to inhalt only when the answer is Ok.
    if (kennung)
        *kennung = DateiKennung::aus(fb);
    // One byte more than allowed tells a file that grew since.
    inhalt.resize(qsizetype(std::min<int64_t>(hoechstens, fb.st_size) + 1));
    qsizetype n = 0;
    while (n < inhalt.size()) {
        // read may deliver fewer bytes than asked for, so the loop continues at n until the buffer
        // is full or the file ends; a call interrupted by a signal is repeated.
        const ssize_t r = ::read(gelesen.fd(), inhalt.data() + n, size_t(inhalt.size() - n));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            inhalt.clear();
            return Lesen::Fehler;
        }
        if (r == 0)
            break;
        n += r;
    }
    // With hoechstens 100 and a file of 100 bytes the buffer holds 101; if all 101 get filled, the
    // file has grown past the limit.
    if (n > hoechstens) {
        inhalt.clear();
        return Lesen::ZuGross;
    }
    inhalt.resize(n);
    if (offen)
        *offen = std::move(gelesen);
    // Closes nothing when offen took the descriptor; otherwise the file is closed before the hook
    // runs.
    gelesen.schliesse();
    if (const auto &s = nachDemLesen())
        s(pfad);
    return Lesen::Ok;
}

Seam<void(const QString &)> &nachEintragEntfernt()
{
    static Seam<void(const QString &)> s;
    return s;
}

bool entferneOrdnerbaum(const QString &ordner, const QString &name)
{
    // The name must be a single path component, since a slash or ".." would lead the removal out
    // of ordner.
    if (ordner.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // A link at ordner itself is followed; only the name inside it is opened with O_NOFOLLOW.
    // Opening and final removal both go through this descriptor, so both refer to the same parent.
    const int oben =
        ::open(QFile::encodeName(ordner).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (oben < 0)
        return false;
    const QByteArray n = QFile::encodeName(name);
    const int fd = ::openat(oben, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    bool ok = fd >= 0;
    if (ok) {
        QString pfad = ordner;
        // The path text serves only the hook: "/a//" is cut to "/a" and then becomes "/a/" plus
        // the name.
        while (pfad.size() > 1 && pfad.endsWith(QLatin1Char('/')))
            pfad.chop(1);
        pfad += QLatin1Char('/') + name;
        ok = leere(fd, pfad, 0);
        ::close(fd);
        // The removal is tried even after a failure below, where it fails by itself if entries
        // remain. An earlier failure keeps the answer false, and the folder is then not reported
        // to the hook.
        ok = ::unlinkat(oben, n.constData(), AT_REMOVEDIR) == 0 && ok;
        if (ok)
            meldeEntfernt(pfad);
    }
    ::close(oben);
    return ok;
}

} // namespace qdbase
