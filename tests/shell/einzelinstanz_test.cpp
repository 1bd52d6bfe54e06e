/*
 * Starts a helper program as real processes to check that a second instance gives way to a running
 * one. Processes of a test share a private runtime folder, so they see each other's lock but no
 * foreign one. A helper reports through its first output line, runs until its input is closed and
 * then ends with code 3; one that is turned away ends by itself with 0. A separate test checks the
 * desktop entry and its icon.
 */
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace einzelinstanz_test {

namespace {

class EinzelInstanz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A runtime folder of our own, so that no other run's lock is seen.
        env = QProcessEnvironment::systemEnvironment();
        // All processes of a test get this same environment; with differing runtime folders they
        // would not notice each other.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        QDir().mkpath(dir.path() + "a");
        QDir().mkpath(dir.path() + "b");
    }
    // Starts the helper with the given folder as its current one, which is where it looks for the
    // marker. A failed start is recorded but the process object is still returned.
    std::unique_ptr<QProcess> starte(const QString &ordner)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(ordner);
        p->start(QStringLiteral(QD_EINZELINSTANZ_HELPER), QStringList());
        EXPECT_TRUE(p->waitForStarted(120000));
        return p;
    }
    static QString ersteZeile(QProcess &p)
    {
        // Bounded generously: an instrumented start on a loaded machine takes many seconds.
        QDeadlineTimer frist(120000);
        // Ends at a complete line, at the end of the process or at the deadline. Output left by a
        // process that has already ended can still be read; without any output the result is
        // empty.
        while (!p.canReadLine() && p.state() != QProcess::NotRunning && !frist.hasExpired())
            p.waitForReadyRead(100);
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    static int beende(QProcess &p)
    {
        // Closing the channel gives the helper the end of its input, its signal to finish.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    }

    qdtest::ScratchDataFolder dir;
    QTemporaryDir laufzeit;
    QProcessEnvironment env;
};

TEST_F(EinzelInstanz, ASecondProcessShowsTheNoticeAndEnds)
{
    auto erster = starte(dir.path() + "a");
    // Waiting for this line makes sure the first process holds the lock before the second starts;
    // otherwise either could win.
    ASSERT_EQ(ersteZeile(*erster), QStringLiteral("läuft"));
    auto zweiter = starte(dir.path() + "b");
    EXPECT_EQ(ersteZeile(*zweiter), QStringLiteral("Anwendung läuft bereits."));
    // Its input stays open, so it has to end of its own accord after the notice.
    ASSERT_TRUE(zweiter->waitForFinished(120000));
    EXPECT_EQ(zweiter->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(zweiter->exitCode(), 0);

    // With the marker in its current folder the second one runs beside the first.
    dir.writeFile("b/vxmehrfach.dat", "");
    auto dritter = starte(dir.path() + "b");
    EXPECT_EQ(ersteZeile(*dritter), QStringLiteral("läuft"));
    // 3 marks a helper that really ran, as opposed to the 0 of the one turned away.
    EXPECT_EQ(beende(*dritter), 3);
    EXPECT_EQ(beende(*erster), 3);

    // The lock goes with its holder: the next one runs.
    auto vierter = starte(dir.path() + "a");
    EXPECT_EQ(ersteZeile(*vierter), QStringLiteral("läuft"));
    EXPECT_EQ(beende(*vierter), 3);
}

TEST(DesktopEintrag, ValidEntryWithGermanTextsInTheRadioMenu)
{
    const QString datei = QStringLiteral(QD_DESKTOP_DIR "/qardisto.desktop");
    const QString pruefer = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing checker fails the test instead of skipping it, so the entry cannot go unchecked
    // unnoticed.
    ASSERT_FALSE(pruefer.isEmpty()) << "desktop-file-validate fehlt (Paket desktop-file-utils)";
    QProcess p;
    p.start(pruefer, {datei});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString()
                               << p.readAllStandardError().toStdString();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The line breaks on both sides demand the whole line; the comment below has none at its end
    // and may go on.
    EXPECT_TRUE(text.contains(QStringLiteral("\nCategories=Network;HamRadio;\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nIcon=qardisto\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nComment=QSL-Karten und QSL-Etiketten")));
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QD_DESKTOP_DIR "/qardisto.svg")));
}

} // namespace

} // namespace einzelinstanz_test
