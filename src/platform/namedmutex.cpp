#include "platform/namedmutex.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace qdplatform {

QString NamedMutex::lockFilePathFor(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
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

NamedMutex::~NamedMutex() = default;

bool NamedMutex::tryLock()
{
    if (lock_ && lock_->isLocked())
        return true;
    QDir().mkpath(QFileInfo(path_).absolutePath());
    lock_ = std::make_unique<QLockFile>(path_);
    // Stale only when the holding process is gone, never by age.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    lock_.reset();
    return false;
}

void NamedMutex::unlock()
{
    if (lock_)
        lock_->unlock();
    lock_.reset();
}

bool NamedMutex::isLocked() const
{
    return lock_ && lock_->isLocked();
}

} // namespace qdplatform
