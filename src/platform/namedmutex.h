#pragma once
// A named single-instance lock: a lock file in the runtime folder.
// A lock left behind by a process that has died is recovered.
#include <QString>
#include <memory>

class QLockFile;

namespace qdplatform {

class NamedMutex
{
public:
    explicit NamedMutex(const QString &name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    // False when another holder (in this or another process) has the name.
    bool tryLock();
    void unlock();
    bool isLocked() const;
    QString lockFilePath() const { return path_; }

    static QString lockFilePathFor(const QString &name);

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

} // namespace qdplatform
