#include "platform/appsetup.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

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
