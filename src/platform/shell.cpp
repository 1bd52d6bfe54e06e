/*
 * Screens addresses and local paths before they reach one shared opener, the desktop's by default
 * or one installed with setUrlOpener; detached program starts go straight to QProcess.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace qdplatform::shell {
namespace {

// Returned by reference so that setUrlOpener can replace it; it starts empty, which handOver takes
// as the desktop default.
UrlOpener &opener()
{
    static UrlOpener o;
    return o;
}

bool handOver(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}

bool openUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
        scheme != QLatin1String("mailto"))
        return false;
    return handOver(url);
}

bool openLocalFile(const QString &path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        return false;
    // A .desktop file can name a command to run, so it is refused even without an execute bit;
    // folders pass because isFile is false for them.
    if (fi.isFile() && (fi.isExecutable() || fi.suffix().compare(QLatin1String("desktop"),
                                                                 Qt::CaseInsensitive) == 0))
        return false;
    return handOver(QUrl::fromLocalFile(fi.absoluteFilePath()));
}

bool startDetached(const QString &program, const QStringList &arguments,
                   const QString &workingDirectory, qint64 *pid)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory, pid);
}

} // namespace qdplatform::shell
