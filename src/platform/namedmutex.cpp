#include "platform/namedmutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qdplatform {

QString NamedMutex::lockFilePathFor(const QString &name)
{
    // The user's runtime folder; without one a private folder in the user's cache, never a
    // shared folder (Qt's stand-in below the temporary folder included) where another user
    // could make the file or its folder first.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString dir = xdg.isEmpty() ? QString()
                                : QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || QFileInfo(dir).canonicalFilePath() != QFileInfo(xdg).canonicalFilePath()) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            cache = QDir::homePath() + QStringLiteral("/.cache");
        dir = cache + QStringLiteral("/qardisto-sperren");
        QDir().mkpath(cache);
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
    }
    // Letters, digits, '.', '_' and '-' stay; every other character becomes '_'.
    QString file;
    file.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        const bool gut = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                         (u >= u'0' && u <= u'9') || u == u'.' || u == u'_' || u == u'-';
        file += gut ? QChar(u) : QLatin1Char('_');
        // A character outside the basic plane is one character.
        if (name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate())
            ++i;
    }
    return dir + QLatin1Char('/') + file + QStringLiteral(".lock");
}

NamedMutex::NamedMutex(const QString &name)
    : path_(lockFilePathFor(name))
{
}

NamedMutex::~NamedMutex()
{
    unlock();
}

bool NamedMutex::tryLock()
{
    if (fd_ >= 0)
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const QByteArray pfad = QFile::encodeName(path_);
    int fd = -1;
    do
        fd = ::open(pfad.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // Another open file of this or another process holding the lock makes this one fail.
    // Nothing is written: no disk flush at start.
    int rc = -1;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedMutex::unlock()
{
    // The file stays: removing it would let a start that opened it just before lock a file
    // that no longer has a name while the next one locks a new file.
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

bool NamedMutex::isLocked() const
{
    return fd_ >= 0;
}

} // namespace qdplatform
