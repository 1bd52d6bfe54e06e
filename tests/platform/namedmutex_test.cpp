#include "platform/namedmutex.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace namedmutex_test {

using qdplatform::NamedMutex;

TEST(NamedMutex, SecondAttemptFailsUntilReleased)
{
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
        _exit(m->tryLock() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFileInfo::exists(NamedMutex::lockFilePathFor(name)));

    NamedMutex again(name);
    EXPECT_TRUE(again.tryLock());
}

TEST(NamedMutex, LockOfLivingProcessHoldsUntilItEnds)
{
    const QString name = QStringLiteral("Qardisto living holder");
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
    ASSERT_EQ(read(bereit[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    NamedMutex hier(name);
    EXPECT_FALSE(hier.tryLock());
    const char c = 'x';
    ASSERT_EQ(write(ende[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(hier.tryLock());
    for (int fd : {bereit[0], bereit[1], ende[0], ende[1]})
        close(fd);
}

// The lock file's name keeps letters, digits, '.', '_' and '-'; any other character becomes one
// '_'.
TEST(NamedMutex, LockFileNameReplacesEveryOtherCharacter)
{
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
