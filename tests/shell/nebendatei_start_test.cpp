// A pipe, a folder or a link to a device beside a database, where the engine keeps its journal,
// never holds the program's start: the start names the entry in one box and goes on.
#include "base/Dateidialoge.h"
#include "base/ssMeldung.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "platform/registry.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "shell/sauberer_start.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace nebendatei_start_test {

const char *const kOrdner = "QD_NEBEN_ORDNER";

// The second start, in a process of its own: the program started on the folder the test below
// laid out; each box's text goes to the output, and the child's end tells the start ended.
TEST(NebendateiStartKind, Lauf)
{
    if (!qEnvironmentVariableIsSet(kOrdner))
        GTEST_SKIP() << "only as the child of the test below";
    const QString ordner = qEnvironmentVariable(kOrdner);
    qdplatform::Registry::setStoreFiles(ordner + "reg/user.ini", ordner + "reg/system.ini");
    ToVerzeichnisse::setShippedDataFolder(ordner + "share/qardisto");
    FileShellOperations::setFolderChooser([](FolderChoice &) { return false; });
    starteDienstobjekte();
    const auto box = [](const QString &text) {
        std::printf("BOX:%s\n", qPrintable(QString(text).replace('\n', ' ').replace('\r', ' ')));
        std::fflush(stdout);
    };
    const qdbase::MeldungAnzeige alt =
        qdbase::setzeMeldungAnzeige([&](qdbase::MeldungArt, const QString &text) {
            box(text);
            return false;
        });
    {
        qdtest::ModalAnswer a([&](TqvForm &b) {
            box(qdtest::beschriftungen(b));
            b.setModalResult(mrOk);
        });
        auto haupt = std::make_unique<THauptWin>();
        EXPECT_TRUE(haupt->FormCreate());
        QCoreApplication::processEvents();
        haupt.reset();
    }
    qdbase::setzeMeldungAnzeige(alt);
    std::printf("ENDE\n");
    std::fflush(stdout);
    std::_Exit(0);
}

TEST(NebendateiStart, AnEntryBesideADatabaseThatIsNoFileIsNamedOnceAndNeverHoldsTheStart)
{
    struct Fall
    {
        const char *name;
        const char *datei;
        std::function<bool(const QString &)> lege;
    };
    const auto pipe = [](const QString &n) {
        return ::mkfifo(QFile::encodeName(n).constData(), 0600) == 0;
    };
    const Fall faelle[] = {
        {"Pipe beim Label", "userLabel.db-journal", pipe},
        {"Pipe bei den Einstellungen", "usereinstellungen.db-journal", pipe},
        {"Pipe als WAL", "userLabel.db-wal", pipe},
        {"Ordner", "userLabel.db-journal", [](const QString &n) { return QDir().mkdir(n); }},
        {"Link auf /dev/zero", "userLabel.db-journal",
         [](const QString &n) { return QFile::link("/dev/zero", n); }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        qdtest::ScratchDataFolder dir;
        std::unique_ptr<THauptWin> w;
        // A first start lays out the data folder and its databases.
        ASSERT_NO_FATAL_FAILURE(qdtest::starteAufSaubererMaschine(dir, w));
        const QString daten = oSetups->DirDaten();
        qdtest::beendeSaubereMaschine(w);
        const QString neben = daten + f.datei;
        ASSERT_TRUE(QFileInfo::exists(daten + QString(f.datei).section('-', 0, 0)));
        ASSERT_TRUE(f.lege(neben));

        QProcess kind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kOrdner, dir.path());
        kind.setProcessEnvironment(env);
        kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        kind.start(QCoreApplication::applicationFilePath(),
                   {"--gtest_filter=NebendateiStartKind.Lauf"});
        ASSERT_TRUE(kind.waitForStarted());
        // The child's end is the state waited for; the deadline only tells a hang.
        const bool beendet = kind.waitForFinished(90000);
        if (!beendet) {
            kind.kill();
            kind.waitForFinished(-1);
        }
        EXPECT_TRUE(beendet) << "der Start hängt";
        const QString aus = QString::fromUtf8(kind.readAllStandardOutput());
        QStringList boxen;
        for (const QString &z : aus.split('\n'))
            if (z.startsWith("BOX:"))
                boxen << z.mid(4);
        EXPECT_TRUE(aus.contains("\nENDE")) << aus.toStdString();
        ASSERT_EQ(boxen.size(), 1) << aus.toStdString();
        EXPECT_TRUE(boxen[0].contains("liegt keine gewöhnliche Datei")) << boxen[0].toStdString();
        EXPECT_TRUE(boxen[0].contains(neben)) << boxen[0].toStdString();
        // The entry is left for the user to look at.
        EXPECT_TRUE(QFileInfo(neben).isSymLink() || QFileInfo::exists(neben));
    }
}

} // namespace nebendatei_start_test
