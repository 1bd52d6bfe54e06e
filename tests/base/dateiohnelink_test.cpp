// Reading a file without following a link opens nothing that is no regular file.
#include "base/DateiOhneLink.h"
#include "support/kindprozess.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dateiohnelink_test {

using qdbase::Lesen;

// A session without a controlling terminal takes the first terminal it opens without
// O_NOCTTY: reading a terminal's name must leave it without one.
TEST(LeseOhneLink, ATerminalIsRefusedWithoutBecomingTheControllingOne)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        GTEST_SKIP() << "no pseudo terminal can be made here";
    }
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // Codes: 0 as it should be, 1 not refused, 2 the terminal became the controlling one,
    // 3 no session of its own.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::setsid() < 0)
            ::_exit(3);
        QByteArray inhalt;
        if (qdbase::leseOhneLink(slave, 1024, inhalt) != Lesen::KeineDatei)
            ::_exit(1);
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
        ::_exit(tty >= 0 ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Each entry that is no regular file is told by its kind, and a file is read whole.
TEST(LeseOhneLink, OnlyARegularFileIsRead)
{
    qdtest::ScratchDataFolder d;
    const QString datei = d.writeFile("datei", "Inhalt");
    const QString link = d.file("link");
    const QString pipe = d.file("pipe");
    ASSERT_TRUE(QFile::link(datei, link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Fall
    {
        QString pfad;
        int64_t hoechstens;
        Lesen erwartet;
        QByteArray inhalt;
    };
    const Fall faelle[] = {{datei, 6, Lesen::Ok, "Inhalt"},
                           {datei, 5, Lesen::ZuGross, {}},
                           {link, 6, Lesen::KeineDatei, {}},
                           {pipe, 6, Lesen::KeineDatei, {}},
                           {d.path(), 6, Lesen::KeineDatei, {}},
                           {QStringLiteral("/dev/null"), 6, Lesen::KeineDatei, {}},
                           {d.file("fehlt"), 6, Lesen::Fehlt, {}}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(qPrintable(f.pfad));
        QByteArray inhalt = "alt";
        qdbase::DateiKennung k;
        qdbase::Deskriptor offen;
        EXPECT_EQ(qdbase::leseOhneLink(f.pfad, f.hoechstens, inhalt, &k, &offen), f.erwartet);
        EXPECT_EQ(inhalt, f.inhalt);
        EXPECT_EQ(bool(offen), f.erwartet == Lesen::Ok);
        if (f.erwartet == Lesen::Ok) {
            EXPECT_EQ(k, qdbase::kennungOhneLink(f.pfad));
            struct stat sb
            {
            };
            ASSERT_EQ(::fstat(offen.fd(), &sb), 0);
            EXPECT_EQ(uint64_t(sb.st_ino), k.inode);
        }
    }
}

// A path a user or a folder names is opened only when it is a regular file, whoever runs the
// program: a pipe, a device or a kernel entry is refused without being read or waited on, a
// link to a file is followed.
TEST(OeffneNurDatei, OnlyARegularFileIsOpenedAsRootAndAsAPlainUser)
{
    QTemporaryDir d(QStringLiteral("/tmp/qd-nurdatei-XXXXXX"));
    ASSERT_TRUE(d.isValid());
    // a plain user reaches the folder and its entries
    ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0755), 0);
    const QString datei = d.filePath(QStringLiteral("datei"));
    {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Inhalt");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0644), 0);
    const QString link = d.filePath(QStringLiteral("link"));
    const QString pipe = d.filePath(QStringLiteral("pipe.adi"));
    const QString zurPipe = d.filePath(QStringLiteral("zurpipe.adi"));
    ASSERT_TRUE(QFile::link(datei, link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(pipe).constData(), 0666), 0);
    ASSERT_TRUE(QFile::link(pipe, zurPipe));
    struct Fall
    {
        QString pfad;
        Lesen erwartet;
    };
    const QList<Fall> faelle = {{datei, Lesen::Ok},
                                {link, Lesen::Ok},
                                {pipe, Lesen::KeineDatei},
                                {zurPipe, Lesen::KeineDatei},
                                {d.path(), Lesen::KeineDatei},
                                {QStringLiteral("/dev/null"), Lesen::KeineDatei},
                                {QStringLiteral("/dev/ptmx"), Lesen::KeineDatei},
                                // a regular file to stat that blocks a reader (root) for good
                                {QStringLiteral("/proc/kmsg"), Lesen::KeineDatei},
                                {QStringLiteral("/proc/self/status"), Lesen::KeineDatei},
                                {d.filePath(QStringLiteral("fehlt")), Lesen::Fehlt}};
    const auto pruefe = [&] {
        bool ok = true;
        for (const Fall &f : faelle) {
            QFile q;
            const Lesen r = qdbase::oeffneNurDatei(f.pfad, q);
            const bool gut = r == f.erwartet && q.isOpen() == (r == Lesen::Ok) &&
                             qdbase::istNurDatei(f.pfad) == (r == Lesen::Ok) &&
                             (r != Lesen::Ok || q.readAll() == "Inhalt");
            if (!gut)
                std::fprintf(stderr, "uid %d: %s gab %d\n", int(::geteuid()),
                             qPrintable(f.pfad), int(r));
            ok = ok && gut;
        }
        return ok;
    };
    EXPECT_EQ(qdtest::text(qdtest::imKind(pruefe)), std::string("ja"));
    if (::geteuid() != 0)
        GTEST_SKIP() << "the plain user's case needs root to change to that user";
    EXPECT_EQ(qdtest::text(qdtest::imKind(pruefe, qdtest::kNiemand)), std::string("ja"));
}

} // namespace dateiohnelink_test
