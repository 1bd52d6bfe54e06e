#pragma once
// Opening addresses and files with the desktop's handlers, and starting programs.
// Nothing here runs through a command shell.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace qdplatform::shell {

// http, https and mailto only; every other scheme is refused (false).
bool openUrl(const QUrl &url);
// An existing file or folder, opened by the program associated with its type.
// Executable files are refused: they are never run from here.
bool openLocalFile(const QString &path);
// Starts a program with an argument vector, detached from this process.
bool startDetached(const QString &program, const QStringList &arguments,
                   const QString &workingDirectory = QString(), qint64 *pid = nullptr);

// The hand-over to the desktop (QDesktopServices by default); tests replace it.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

} // namespace qdplatform::shell
