#include "platform/namedmutex.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qdplatform {

QString NamedMutex::lockFilePathFor(const QString &name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString file = name;
    static const QRegularExpression bad(QStringLiteral("[^A-Za-z0-9._-]"));
    file.replace(bad, QStringLiteral("_"));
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
