// Shared main of every test program: an offscreen QApplication with the program's own start
// steps (Qt's German texts, font substitutes, the print windows), the German locale, and HOME and the XDG
// folders in a temporary folder that is removed afterwards.
#include "platform/appsetup.h"
#include "shell/UntereDienste.h"
#include "print/DruckDialoge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void pointAt(const char *var, const QString &path, bool privateMode = false)
{
    QDir().mkpath(path);
    if (privateMode)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
    qputenv(var, QFile::encodeName(path));
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/qdtest-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QString h = home.path();
    pointAt("HOME", h);
    pointAt("XDG_CONFIG_HOME", h + QStringLiteral("/.config"));
    pointAt("XDG_DATA_HOME", h + QStringLiteral("/.local/share"));
    pointAt("XDG_CACHE_HOME", h + QStringLiteral("/.cache"));
    pointAt("XDG_STATE_HOME", h + QStringLiteral("/.local/state"));
    pointAt("XDG_RUNTIME_DIR", h + QStringLiteral("/run"), true);
    pointAt("XDG_CONFIG_DIRS", h + QStringLiteral("/etc/xdg"));
    pointAt("XDG_DATA_DIRS", h + QStringLiteral("/usr/share"));
    pointAt("TMPDIR", h + QStringLiteral("/tmp"));

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    qdplatform::prepareQtApplication();
    installiereUntereDienste();
    qdprint::installiereDruckDialoge();
    const int rc = RUN_ALL_TESTS();
    return rc;
}
