#pragma once
// A named single-instance lock: a lock on a file in the runtime folder, held by the kernel.
// The lock ends with the process that holds it, however it ends; the file stays.
#include <QString>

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
    int fd_ = -1;
};

} // namespace qdplatform
