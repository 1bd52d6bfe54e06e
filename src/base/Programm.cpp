/*
 * Keeps two program-wide texts and adds a slash to folder paths without doubling it at the root.
 */
#include "base/Programm.h"

#include <QDir>

QString StartVerzeichnis;

namespace qdbase {
QString mitTrenner(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}
} // namespace qdbase

QString aktuellesVerzeichnisMitTrenner()
{
    return qdbase::mitTrenner(QDir::currentPath());
}

QString AnwendungHilfeDatei;
