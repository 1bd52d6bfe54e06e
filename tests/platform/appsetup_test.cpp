#include "platform/appsetup.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace appsetup_test {

// The shared test main runs the program's start steps, so tests see what the program shows.

TEST(Programmstart, WindowsFontsGetFacesOfTheSameMetrics)
{
    struct
    {
        const char *gefragt;
        const char *bekommen;
    } faelle[] = {
        {"Segoe UI", "Liberation Sans"},         {"Tahoma", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},    {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    for (const auto &f : faelle) {
        QFont font(QString::fromLatin1(f.gefragt));
        font.setPointSize(9);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(f.bekommen)) << f.gefragt;
        // The request keeps its name; only the face behind it changes.
        EXPECT_EQ(font.family(), QString::fromLatin1(f.gefragt));
    }
}

TEST(Programmstart, QtsOwnDialogsSpeakGerman)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));

    // The folder chooser that the data-folder search opens.
    QFileDialog d(nullptr, QStringLiteral("Ordner wählen:"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    const auto *suchenIn = d.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(suchenIn, nullptr);
    EXPECT_EQ(suchenIn->text(), QStringLiteral("Suchen in:"));
    QStringList knoepfe;
    for (const QPushButton *b : d.findChildren<QPushButton *>())
        knoepfe << b->text();
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("Abbrechen"))) << qPrintable(knoepfe.join('|'));
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("&Auswählen"))) << qPrintable(knoepfe.join('|'));
    EXPECT_FALSE(knoepfe.contains(QStringLiteral("Cancel"))) << qPrintable(knoepfe.join('|'));

    // Taking the catalogue out shows that it is what speaks German; putting it back works.
    qdplatform::removeQtTranslations();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_TRUE(qdplatform::installQtTranslations());
    EXPECT_TRUE(qdplatform::installQtTranslations()); // once, however often asked
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
}

TEST(Programmstart, NewFilesAndFoldersAreTheUsersAlone)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // In a child, so that the test program's own mask stays.
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        ::umask(022); // the usual mask of a desktop session
        qdplatform::setzePrivateDateirechte();
        const QString daten = tmp.path() + QStringLiteral("/Qardisto/Daten");
        QFile db(daten + QStringLiteral("/userdaten.db"));
        const bool ok = QDir().mkpath(daten) && db.open(QIODevice::WriteOnly) &&
                        db.write("x") == 1 && (db.close(), true);
        struct stat ordner
        {
        }, datei{};
        if (!ok || ::stat(QFile::encodeName(daten).constData(), &ordner) != 0 ||
            ::stat(QFile::encodeName(db.fileName()).constData(), &datei) != 0)
            _exit(2);
        _exit((ordner.st_mode & 0777) == 0700 && (datei.st_mode & 0777) == 0600 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Programmstart, FontConfigPreloadLeavesFontsAsTheyWere)
{
    // Started twice and waited for twice (the program's paths may do both): one thread, no
    // hang, and faces are found as before.
    qdplatform::startFontConfigPreload();
    qdplatform::startFontConfigPreload();
    qdplatform::finishFontConfigPreload();
    qdplatform::finishFontConfigPreload();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

} // namespace appsetup_test
