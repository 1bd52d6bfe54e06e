/*
 * Checks a named lock that is backed by a lock file and holds between objects as well as between
 * processes. Forked children play the other process: one dies while holding the lock, one stays
 * alive until the parent tells it to end. The remaining tests look only at the path of the lock
 * file, which depends on the XDG_RUNTIME_DIR variable and on the lock's name.
 */
#include "platform/namedmutex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <vector>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace namedmutex_test {

using qdplatform::NamedMutex;

TEST(NamedMutex, SecondAttemptFailsUntilReleased)
{
    // Two objects of one name compete even inside one process, so a lock that only told processes
    // apart would fail here.
    NamedMutex first(QStringLiteral("Qardisto 6 test"));
    NamedMutex second(QStringLiteral("Qardisto 6 test"));
    ASSERT_TRUE(first.tryLock());
    EXPECT_TRUE(QFileInfo::exists(first.lockFilePath()));
    EXPECT_FALSE(second.tryLock());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
    second.unlock();
}

TEST(NamedMutex, LockOfDeadProcessIsRecovered)
{
    const QString name = QStringLiteral("Qardisto dead holder");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Take the lock and die without releasing it.
        auto *m = new NamedMutex(name);
        // _exit runs no destructors, and the object lies on the heap, so nothing releases the lock
        // in an orderly way. The exit code tells the parent whether the lock was ever taken.
        _exit(m->tryLock() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The file outlives its holder, so its mere existence must not count as a held lock.
    EXPECT_TRUE(QFileInfo::exists(NamedMutex::lockFilePathFor(name)));

    NamedMutex again(name);
    EXPECT_TRUE(again.tryLock());
}

TEST(NamedMutex, LockOfLivingProcessHoldsUntilItEnds)
{
    const QString name = QStringLiteral("Qardisto living holder");
    // Two pipes keep the processes in step: the child reports on bereit that it has tried the
    // lock, and waits on ende for leave to exit.
    int bereit[2], ende[2];
    ASSERT_EQ(pipe(bereit), 0);
    ASSERT_EQ(pipe(ende), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        NamedMutex m(name);
        const char ok = m.tryLock() ? '1' : '0';
        (void)!write(bereit[1], &ok, 1);
        char c = 0;
        (void)!read(ende[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried the lock; without this wait the parent's attempt could come
    // first and succeed.
    ASSERT_EQ(read(bereit[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    NamedMutex hier(name);
    EXPECT_FALSE(hier.tryLock());
    const char c = 'x';
    ASSERT_EQ(write(ende[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The same object that was refused before may try again; waitpid has made sure that the holder
    // is gone.
    EXPECT_TRUE(hier.tryLock());
    for (int fd : {bereit[0], bereit[1], ende[0], ende[1]})
        close(fd);
}

// The lock file's name keeps letters, digits, '.', '_' and '-'; any other character becomes one
// '_'.
// The lock file's path with XDG_RUNTIME_DIR set to wert (unset when empty).
QString pfadMitLaufzeitordner(const QByteArray &wert)
{
    // The environment belongs to the whole process, so the old value is kept and put back after
    // the path has been computed.
    const QByteArray alt = qgetenv("XDG_RUNTIME_DIR");
    if (wert.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", wert);
    const QString pfad = NamedMutex::lockFilePathFor(QStringLiteral("Qardisto 6"));
    qputenv("XDG_RUNTIME_DIR", alt);
    return pfad;
}

TEST(NamedMutex, WithoutARuntimeFolderTheLockLiesInAPrivateFolderOfTheUser)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    std::vector<std::pair<const char *, QByteArray>> faelle{{"unset", QByteArray()}};
    // A runtime folder of another user is not taken (only root can make one here).
    const QString fremd = tmp.path() + QStringLiteral("/laufzeit");
    ASSERT_TRUE(QDir().mkdir(fremd));
    // A group of -1 leaves the group alone. Without the right to give files away chown fails, and
    // the case is left out rather than failing the test.
    if (::chown(QFile::encodeName(fremd).constData(), ::geteuid() + 4711, gid_t(-1)) == 0)
        faelle.emplace_back("another user's", QFile::encodeName(fremd));
    for (const auto &[name, wert] : faelle) {
        SCOPED_TRACE(name);
        const QString pfad = pfadMitLaufzeitordner(wert);
        EXPECT_TRUE(pfad.startsWith(QDir::homePath() + QLatin1Char('/'))) << qPrintable(pfad);
        EXPECT_FALSE(pfad.startsWith(QDir::tempPath() + QLatin1Char('/'))) << qPrintable(pfad);
        const QFileInfo ordner(QFileInfo(pfad).absolutePath());
        EXPECT_TRUE(ordner.isDir());
        EXPECT_EQ(ordner.ownerId(), ::geteuid());
        // Qt's permission flags use one hex digit per class of user, so 0x0077 covers group and
        // others; none of their bits may be set.
        EXPECT_EQ(ordner.permissions() & 0x0077, 0);
    }
    // The user's own runtime folder is the one used.
    EXPECT_EQ(QFileInfo(pfadMitLaufzeitordner(qgetenv("XDG_RUNTIME_DIR"))).absolutePath(),
              QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath());
    NamedMutex m(QStringLiteral("Qardisto 6"));
    EXPECT_TRUE(m.tryLock());
}

TEST(NamedMutex, LockFileNameReplacesEveryOtherCharacter)
{
    // Replacement goes by whole characters, not by bytes or UTF-16 units: the symbol before the x
    // takes four bytes and two units but gives one '_'. Two dots stay as they are and, with the
    // ending .lock, make three.
    const struct
    {
        QString name;
        QString datei;
    } faelle[] = {{QStringLiteral("Qd-6.64_a.B9"), QStringLiteral("Qd-6.64_a.B9.lock")},
                  {QStringLiteral("a b/c:d"), QStringLiteral("a_b_c_d.lock")},
                  {QStringLiteral("Ölé€x"), QStringLiteral("_l__x.lock")},
                  {QString::fromUtf8("\xF0\x9F\x93\xBB" "x"), QStringLiteral("_x.lock")},
                  {QStringLiteral(".."), QStringLiteral("...lock")}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name.toStdString());
        EXPECT_EQ(QFileInfo(NamedMutex::lockFilePathFor(f.name)).fileName(), f.datei);
    }
}

} // namespace namedmutex_test
