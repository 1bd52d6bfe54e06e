#include "platform/appsetup.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>
#include <QThread>
#include <QLocale>
#include <QTranslator>
#include <dlfcn.h>
#include <sys/stat.h>
#include <memory>
#include <system_error>
#include <thread>

namespace qdplatform {

namespace {
QPointer<QTranslator> &qtKatalog()
{
    static QPointer<QTranslator> t;
    return t;
}

// Joined at the latest when the program ends, whichever way it ends.
struct VorabThread
{
    std::thread t;
    ~VorabThread()
    {
        if (t.joinable())
            t.join();
    }
};

std::thread &fontConfigThread()
{
    static VorabThread f;
    return f.t;
}

std::thread &sessionBusThread()
{
    static VorabThread b;
    return b.t;
}
} // namespace

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    QPointer<QTranslator> &t = qtKatalog();
    if (!t) {
        auto neu = std::make_unique<QTranslator>();
        // The program speaks German whatever the user's locale is.
        if (!neu->load(QStringLiteral("qtbase_de"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return false;
        neu->setParent(app);
        t = neu.release();
    }
    QCoreApplication::removeTranslator(t);
    return QCoreApplication::installTranslator(t);
}

void removeQtTranslations()
{
    if (qtKatalog())
        QCoreApplication::removeTranslator(qtKatalog());
}

void installFontSubstitutes()
{
    const QString sans = QStringLiteral("Liberation Sans");
    for (const char *name : {"Segoe UI", "Tahoma", "MS Sans Serif", "Arial"})
        QFont::insertSubstitution(QString::fromLatin1(name), sans);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                              QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

void setzePrivateDateirechte()
{
    ::umask(S_IRWXG | S_IRWXO);
}

void useGermanFormats()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

bool prepareQtApplication()
{
    useGermanFormats();
    installFontSubstitutes();
    return installQtTranslations();
}

void startFontConfigPreload()
{
    std::thread &t = fontConfigThread();
    if (t.joinable())
        return;
    // Taken from the libraries already loaded (Qt Gui brings fontconfig): no link of our own.
    // Loading the configuration is safe beside other threads, and once loaded it is shared.
    using FcInitFn = int (*)();
    auto fcInit = reinterpret_cast<FcInitFn>(dlsym(RTLD_DEFAULT, "FcInit"));
    if (!fcInit)
        return;
    try {
        t = std::thread([fcInit] { fcInit(); });
    } catch (const std::system_error &) {
        // No thread to be had: Qt reads the configuration itself on the first text.
    }
}

void finishFontConfigPreload()
{
    std::thread &t = fontConfigThread();
    if (t.joinable())
        t.join();
}

void startSessionBusPreconnect()
{
    std::thread &t = sessionBusThread();
    if (t.joinable())
        return;
    // This thread is Qt's main thread before another one touches Qt.
    (void)QThread::currentThread();
    try {
        // The connection is kept by Qt: the first window's request finds it made (or failed).
        t = std::thread([] { (void)QDBusConnection::sessionBus(); });
    } catch (const std::system_error &) {
        // No thread to be had: the first window connects itself.
    }
}

void finishSessionBusPreconnect()
{
    std::thread &t = sessionBusThread();
    if (t.joinable())
        t.join();
}

} // namespace qdplatform
