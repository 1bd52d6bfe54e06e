#include "platform/MailStarter.h"

#include <QProcess>
#include <QStandardPaths>

namespace qdplatform::mail {

QString programmPfad(const QString &name)
{
    // Only a bare program name is looked up; a path is never taken from outside.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return QString();
    return QStandardPaths::findExecutable(name);
}

bool starte(const QStringList &argumente, const QString &programm)
{
    const QString pfad = programmPfad(programm);
    if (pfad.isEmpty())
        return false;
    return QProcess::startDetached(pfad, argumente);
}

} // namespace qdplatform::mail
