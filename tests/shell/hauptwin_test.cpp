/*
 * Two tests of what happens before the main window's own work starts. The first runs the start
 * preparation and reads its results from application-wide state (translations, font substitutes,
 * names, paths, cursors), then creates the window. The second changes the environment variables to
 * see when a display counts as present.
 */
#include "base/Cursors.h"
#include "base/Programm.h"
#include "shell/HauptWin.h"
#include "shell/QardistoMain.h"
#include "platform/appsetup.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

namespace hauptwin_test {

TEST(Programmstart, PreparesApplicationAndMainWindow)
{
    // The start step itself brings Qt's German texts and the font substitutes.
    qdplatform::removeQtTranslations();
    // With both removed beforehand, the two checks after the call can pass only if
    // bereiteAnwendungVor() puts them back.
    QFont::removeSubstitutions(QStringLiteral("Segoe UI"));
    EXPECT_TRUE(bereiteAnwendungVor());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_TRUE(QFont::substitutes(QStringLiteral("Segoe UI"))
                    .contains(QStringLiteral("Liberation Sans"), Qt::CaseInsensitive));
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("Qardisto"));
    EXPECT_EQ(AnwendungHilfeDatei, QStringLiteral("Qd.chm"));
    EXPECT_TRUE(StartVerzeichnis.endsWith(QLatin1Char('/')));
    // The cursors come in a step of their own, once the main window is shown.
    EXPECT_TRUE(ladeMauszeiger());
    EXPECT_TRUE(qdbase::CursorTabelle::instance().isLoaded(15));

    {
        THauptWin w;
        HauptWin = &w;
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Qardisto"));
        EXPECT_TRUE(w.isVisible());
    }
    // Nothing in the test resets the pointer, so the window's own destruction has to do it.
    EXPECT_EQ(HauptWin, nullptr);
}

TEST(Programmstart, NoDisplayIsReportedClearly)
{
    const QByteArray plat = qgetenv("QT_QPA_PLATFORM");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    QString hinweis;
    EXPECT_FALSE(anzeigeVorhanden(&hinweis));
    EXPECT_TRUE(hinweis.contains(QStringLiteral("keine Anzeige"))) << qPrintable(hinweis);
    qputenv("DISPLAY", ":99");
    // DISPLAY alone is enough; the platform variable is still unset here.
    EXPECT_TRUE(anzeigeVorhanden());
    qunsetenv("DISPLAY");
    qputenv("QT_QPA_PLATFORM", plat);
    EXPECT_TRUE(anzeigeVorhanden());
}

} // namespace hauptwin_test
