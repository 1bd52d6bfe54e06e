/*
 * Resolves a path whose last part may differ in letter case from the entry on disk, and picks a
 * writable folder for the program's own files.
 */
#include "base/DateiSuche.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace qdbase {

QString findeDatei(const QString &pfad)
{
    if (pfad.isEmpty())
        return pfad;
    const QFileInfo info(pfad);
    // A dangling link fails exists(), so isSymLink() catches it separately.
    if (info.exists() || info.isSymLink())
        return pfad;
    const QString name = info.fileName();
    if (name.isEmpty())
        return pfad;
    const QDir ordner = info.dir();
    if (!ordner.exists())
        return pfad;
    const QStringList eintraege = ordner.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &e : eintraege) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            // Only the name at the end is swapped: for "logs/A.TXT" schnitt is 10 - 5 = 5, so
            // "logs/" stays as typed and the entry "a.txt" follows.
            const int schnitt = pfad.size() - name.size();
            return pfad.left(schnitt) + e;
        }
    }
    return pfad;
}

QString ablageVerzeichnis()
{
    const QString aktuell = QDir::currentPath();
    const QFileInfo info(aktuell);
    if (info.isDir() && info.isWritable())
        return aktuell.endsWith(QLatin1Char('/')) ? aktuell : aktuell + QLatin1Char('/');
    const QString ersatz = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/qardisto/");
    QDir().mkpath(ersatz);
    return ersatz;
}

} // namespace qdbase
