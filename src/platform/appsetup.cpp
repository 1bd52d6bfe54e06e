#include "platform/appsetup.h"

#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>
#include <memory>

namespace qdplatform {

namespace {
QPointer<QTranslator> &qtKatalog()
{
    static QPointer<QTranslator> t;
    return t;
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

bool prepareQtApplication()
{
    installFontSubstitutes();
    return installQtTranslations();
}

} // namespace qdplatform
