// An update cut off while it swapped the program's files: the next start of the program puts
// the old files back before anything else and says so once.
#include "backup/BackupIntern.h"
#include "base/ssMeldung.h"
#include "data/oSetups.h"
#include "shell/HauptWin.h"
#include "shell/sauberer_start.h"
#include "support/scratch.h"
#include "web/UpdateEinspielen.h"
#include "web/UpdateFkt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <memory>

namespace update_abbruch_test {

QByteArray lies(const QString &datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreibe(const QString &datei, const QByteArray &b)
{
    QFile f(datei);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
}

// Runs the update into ziel with a disk that fails from the second swap on and gives no old
// file back: the run stays half, its first file already new.
void bleibtHalb(const QString &ziel, const std::vector<qdupdate::TEinspielDatei> &dateien,
                const char *erste)
{
    auto &io = qdbackup::dateiIO();
    int aufrufe = 0;
    const auto s1 =
        io.umbenennen.scoped([&, echt = io.umbenennen](const QString &von, const QString &nach) {
            if (++aufrufe < 3)
                return echt(von, nach);
            errno = EIO;
            return false;
        });
    const auto s2 = io.ohneErsetzen.scoped([](const QString &, const QString &) {
        errno = EIO;
        return false;
    });
    QString fehler;
    ASSERT_EQ(qdupdate::spieleEin(ziel, dateien, {}, fehler), qdupdate::enumEinspielen::Offen)
        << fehler.toStdString();
    ASSERT_EQ(lies(ziel + erste), QByteArray("neu ") + erste);
}

TEST(UpdateAbbruch, AnUpdateCutOffInItsSwapIsTakenBackAtTheNextStartAndSaidOnce)
{
    qdtest::ScratchDataFolder dir;
    const QString prog = dir.path() + "prog/", quelle = dir.path() + "update/";
    ASSERT_TRUE(QDir().mkpath(prog) && QDir().mkpath(quelle));
    const QString alterStart = oUpdateFkt().StartDir;
    oUpdateFkt().StartDir = prog;
    ASSERT_TRUE(schreibe(prog + "qardisto.cfg", "alt"));
    std::vector<qdupdate::TEinspielDatei> dateien;
    for (const char *n : {"qardisto.cfg", "a.cfg", "b.cfg", "lib/c.so"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(quelle + n).absolutePath()));
        ASSERT_TRUE(schreibe(quelle + n, QByteArray("neu ") + n));
        dateien.push_back({quelle + n, prog + n});
    }
    // The disk fails at the second swap and gives no old file back: the run stays half.
    ASSERT_NO_FATAL_FAILURE(bleibtHalb(prog, dateien, "qardisto.cfg"));
    QStringList boxen;
    const qdbase::MeldungAnzeige alteAnzeige =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    std::unique_ptr<THauptWin> w;
    {
        // While another process still holds the folder for its run, the start leaves it alone.
        const int fd = ::open(QFile::encodeName(prog).constData(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        qdtest::starteAufSaubererMaschine(dir, w);
        qdtest::beendeSaubereMaschine(w);
        ::close(fd);
        EXPECT_EQ(lies(prog + "qardisto.cfg"), "neu qardisto.cfg");
        EXPECT_TRUE(boxen.filter("Update").isEmpty()) << boxen.join('\n').toStdString();
    }
    qdtest::starteAufSaubererMaschine(dir, w);
    qdbase::setzeMeldungAnzeige(alteAnzeige);
    qdtest::beendeSaubereMaschine(w);
    oUpdateFkt().StartDir = alterStart;

    EXPECT_EQ(lies(prog + "qardisto.cfg"), "alt");
    EXPECT_FALSE(QFile::exists(prog + "a.cfg"));
    EXPECT_FALSE(QFile::exists(prog + "b.cfg"));
    // The folder the run made for a new file goes with it.
    EXPECT_FALSE(QFileInfo::exists(prog + "lib"));
    EXPECT_EQ(QDir(prog).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString(),
              "qardisto.cfg");
    // The update waits whole for the next try.
    for (const auto &d : dateien)
        EXPECT_FALSE(lies(d.quelle).isEmpty()) << d.quelle.toStdString();
    const QStringList update = boxen.filter("Update");
    ASSERT_EQ(update.size(), 1) << boxen.join('\n').toStdString();
    EXPECT_TRUE(update[0].contains("zurückgenommen")) << update[0].toStdString();
}

// The prefix archive's files go into the update folder under a journal of their own there; a
// run cut off in its swap is taken back by the next start too.
TEST(UpdateAbbruch, ARunCutOffInTheUpdateFolderIsTakenBackAtTheNextStart)
{
    qdtest::ScratchDataFolder dir;
    std::unique_ptr<THauptWin> w;
    qdtest::starteAufSaubererMaschine(dir, w);
    const QString upd = oSetups->getDirs()->DirUpdate;
    qdtest::beendeSaubereMaschine(w);
    ASSERT_TRUE(QDir::isAbsolutePath(upd) && QFileInfo(upd).isDir()) << upd.toStdString();
    const QString quelle = dir.path() + "entpackt/";
    ASSERT_TRUE(QDir().mkpath(quelle) && schreibe(upd + "vx6prefix.csv", "alt"));
    std::vector<qdupdate::TEinspielDatei> dateien;
    for (const char *n : {"vx6prefix.csv", "vx6prefixs.csv"}) {
        ASSERT_TRUE(schreibe(quelle + n, QByteArray("neu ") + n));
        dateien.push_back({quelle + n, upd + n});
    }
    // The disk fails at the second swap and gives no old file back.
    ASSERT_NO_FATAL_FAILURE(bleibtHalb(upd, dateien, "vx6prefix.csv"));
    QStringList boxen;
    const qdbase::MeldungAnzeige alteAnzeige =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    qdtest::starteAufSaubererMaschine(dir, w);
    qdbase::setzeMeldungAnzeige(alteAnzeige);
    qdtest::beendeSaubereMaschine(w);

    EXPECT_EQ(lies(upd + "vx6prefix.csv"), "alt");
    EXPECT_FALSE(QFile::exists(upd + "vx6prefixs.csv"));
    for (const QString &n : QDir(upd).entryList(QDir::Files | QDir::Hidden))
        EXPECT_FALSE(n.contains(".qdneu") || n.contains(".qdalt") || n.contains(".qdupdate"))
            << n.toStdString();
    const QStringList update = boxen.filter("Update");
    ASSERT_EQ(update.size(), 1) << boxen.join('\n').toStdString();
    EXPECT_TRUE(update[0].contains("zurückgenommen")) << update[0].toStdString();
}

// An unpacking folder that a killed update left beside the program folder goes at the next
// start; one that a running update still holds stays.
TEST(UpdateAbbruch, TheStartRemovesAnUnpackingFolderOnlyWhenNoUpdateHoldsIt)
{
    qdtest::ScratchDataFolder dir;
    const QString prog = dir.path() + "prog/";
    const QString verlassen = dir.path() + ".prog.qdentpacken-a1b2c3/";
    ASSERT_TRUE(QDir().mkpath(prog) && QDir().mkpath(verlassen + "lib"));
    ASSERT_TRUE(schreibe(verlassen + "lib/a.qdv", "a"));
    const QString alterStart = oUpdateFkt().StartDir;
    oUpdateFkt().StartDir = prog;
    const qdupdate::TEntpackOrdner laufend(prog);
    ASSERT_TRUE(laufend.ok());
    ASSERT_TRUE(laufend.pfad().startsWith(dir.path() + ".prog.qdentpacken-"))
        << laufend.pfad().toStdString();
    ASSERT_TRUE(schreibe(laufend.pfad() + "b.qdv", "b"));
    std::unique_ptr<THauptWin> w;
    qdtest::starteAufSaubererMaschine(dir, w);
    qdtest::beendeSaubereMaschine(w);
    oUpdateFkt().StartDir = alterStart;
    EXPECT_FALSE(QFileInfo::exists(verlassen));
    EXPECT_EQ(lies(laufend.pfad() + "b.qdv"), "b");
}

} // namespace update_abbruch_test
