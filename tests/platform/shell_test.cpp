/*
 * Checks which addresses and files are handed to the desktop and how a program is started. An
 * opener set by the fixture takes the place of the real one and records each URL, so the tests see
 * both the result of a call and whether anything was passed on. Only the last test starts a real
 * process.
 */
#include "platform/shell.h"

#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shell_test {

using namespace qdplatform;

namespace {

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Returns true, so a false result in the tests comes from the shell functions' own
        // refusal.
        shell::setUrlOpener([this](const QUrl &u) {
            opened.append(u);
            return true;
        });
    }
    // The opener captures this and must be gone before the fixture is destroyed.
    void TearDown() override { shell::setUrlOpener({}); }
    QList<QUrl> opened;
};

} // namespace

TEST_F(ShellTest, OnlyWebAndMailSchemesAreOpened)
{
    struct Case { const char *url; bool ok; } cases[] = {
        {"https://www.example.org/qsl", true}, {"http://example.org", true},
        {"mailto:dl1abc@example.org", true},   {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
        {"ftp://example.org/x", false},        {"smb://host/share", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shell::openUrl(QUrl(QString::fromLatin1(c.url))), c.ok) << c.url;
    // Four of the nine rows are allowed; the refused ones must not even reach the opener.
    EXPECT_EQ(opened.size(), 4);
}

TEST_F(ShellTest, LocalFilesOpenButAreNeverExecuted)
{
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("karte.pdf"));
    const QString prog = dir.filePath(QStringLiteral("tool.sh"));
    for (const QString &p : {doc, prog}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    QFile::setPermissions(prog, QFile::permissions(prog) | QFileDevice::ExeOwner);

    EXPECT_TRUE(shell::openLocalFile(doc));
    EXPECT_FALSE(shell::openLocalFile(prog));
    EXPECT_FALSE(shell::openLocalFile(dir.filePath(QStringLiteral("fehlt.txt"))));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(doc));
}

TEST_F(ShellTest, StartDetachedTakesArgumentVector)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("a b; touch x"));
    qint64 pid = 0;
    // The argument with blanks and a semicolon reaches the program as one argument.
    ASSERT_TRUE(shell::startDetached(QStringLiteral("/usr/bin/touch"), {out}, QString(), &pid));
    // The process runs on its own, so the file may appear late; the loop waits about two seconds
    // at most.
    for (int i = 0; i < 100 && !QFile::exists(out); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x"))));
    EXPECT_FALSE(shell::startDetached(QString(), {}));
}

} // namespace shell_test
