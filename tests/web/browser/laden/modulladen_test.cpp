// The browser module loaded as the program loads it: through WebbrowModulLaden, without
// linking the panel or Qt WebEngine into this test program.
#include "base/ssMeldung.h"
#include "web/WebDBBrow.h"
#include "web/Webbrowclick.h"

#include "web/modulladen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QOpenGLContext>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#if defined(__SANITIZE_ADDRESS__)
// Qt WebEngine's own teardown deletes through a base of another size (inside the library, not
// here); the sanitizer run checks everything else of this program.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif

Q_GUI_EXPORT QOpenGLContext *qt_gl_global_share_context();

namespace qdwebbrowladentest {

// As in the program: no shared OpenGL contexts asked for at start; loading the module sets
// them up. The engine runs here without its sandbox (root on CI) and without a GPU.
const bool ohneSandbox = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

bool webEngineGemappt()
{
    QFile f(QStringLiteral("/proc/self/maps"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.readAll().contains("libQt6WebEngineCore");
}

// As root with the engine's sandbox on, the engine would end the program: the module is not
// loaded and the user is told why.
TEST(WebbrowModul, AsRootWithTheSandboxOnItIsNotLoaded)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only as root";
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    TWebbrowFabrik fabrik;
    QString fehler;
    const bool geladen =
        WebbrowModulLaden({QStringLiteral(QD_BROWSER_MODUL_ORDNER)}, fabrik, fehler);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    EXPECT_FALSE(geladen);
    EXPECT_FALSE(fabrik);
    EXPECT_TRUE(fehler.contains(QStringLiteral("root"))) << fehler.toStdString();
    EXPECT_FALSE(webEngineGemappt());
}

TEST(WebbrowModul, LoadsFromTheBuildFolderAndInstallsThePanel)
{
    EXPECT_FALSE(webEngineGemappt()) << "Qt WebEngine is mapped before the module is loaded";
    EXPECT_EQ(qt_gl_global_share_context(), nullptr);
    TWebbrowFabrik fabrik;
    QString fehler;
    // The first folder lacks the module: the search goes on to the next one.
    const QStringList ordner = {QStringLiteral("/gibt/es/nicht"),
                                QStringLiteral(QD_BROWSER_MODUL_ORDNER)};
    ASSERT_TRUE(WebbrowModulLaden(ordner, fabrik, fehler)) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_TRUE(webEngineGemappt());
    EXPECT_NE(qt_gl_global_share_context(), nullptr);

    QWidget owner;
    TqvWebbrowSchnitt *p = fabrik(&owner);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->Widget(), nullptr);
    EXPECT_EQ(p->Widget()->parentWidget(), &owner);
    EXPECT_STREQ(p->Widget()->metaObject()->className(), "TqvWebbrow");
    // The panel works on the program's own settings and widgets (symbols from this program).
    p->SetShowTitel(false);
    p->SetShowButtons(true);
    // It offers the look-up view across the module boundary.
    TWebDBBrow *seite = p->LookupSeite();
    ASSERT_NE(seite, nullptr);
    EXPECT_TRUE(seite->hatBrowser());
    seite->setWebbrowclick(enumWebbrowclick::WBC_QRZ_LOGIN);
    EXPECT_EQ(seite->getWebbrowclick(), enumWebbrowclick::WBC_QRZ_LOGIN);
    // A second load finds the module already loaded and installs again.
    TWebbrowFabrik zweite;
    ASSERT_TRUE(WebbrowModulLaden(ordner, zweite, fehler)) << fehler.toStdString();
    EXPECT_NE(zweite(&owner), nullptr);
}

TEST(WebbrowModul, FailuresNameTheCause)
{
    qdtest::pruefeLadefehler<TWebbrowFabrik>(WebbrowModulDatei, [](const QStringList &o, TWebbrowFabrik &f, QString &e) {
        return WebbrowModulLaden(o, f, e);
    });
}

TEST(WebbrowFabrik, MissingModuleIsReportedOnceAndGivesNoPanel)
{
    // Beside this test program there is no module, nor in ../lib/qardisto.
    QStringList meldungen;
    auto alt = qdbase::setzeMeldungAnzeige([&](qdbase::MeldungArt, const QString &t) {
        meldungen << t;
        return false;
    });
    QWidget owner;
    EXPECT_EQ(WebbrowFabrik()(&owner), nullptr);
    EXPECT_EQ(WebbrowFabrik()(&owner), nullptr);
    qdbase::setzeMeldungAnzeige(alt);
    ASSERT_EQ(meldungen.size(), 1);
    EXPECT_TRUE(meldungen[0].startsWith(QStringLiteral(
        "Der eingebaute Browser konnte nicht geladen werden: libqdbrowser.so fehlt")))
        << meldungen[0].toStdString();
    EXPECT_TRUE(owner.children().isEmpty());
}

} // namespace qdwebbrowladentest
