/*
 * Keeps two replaceable text sinks, one for SQL trace lines and one for protocol lines, and hands
 * addresses to the desktop. The sinks live in function-local statics that start empty, so a line
 * sent before a sink is installed is dropped. Go2Internet sorts an address into mail, local path
 * or URL, and Go2InternetOderHinweis wraps it with a notice on failure.
 */
#include "base/BaseHooks.h"

#include "base/Sprache.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "platform/shell.h"

#include <QRegularExpression>
#include <QUrl>

namespace qdbase {
namespace {

TextSink &monitorSink()
{
    static TextSink sink;
    return sink;
}

TextSink &protSink()
{
    static TextSink sink;
    return sink;
}

} // namespace

void SQLMonitor(const QString &s)
{
    if (monitorSink())
        monitorSink()(s);
}

Seam<bool(bool)> &SQLMonitorAnzeige()
{
    static Seam<bool(bool)> s([](bool) { return false; });
    return s;
}

bool SQLMonitorAktiv()
{
    return bool(monitorSink());
}

void setSQLMonitorSink(TextSink sink)
{
    monitorSink() = std::move(sink);
}

void ssProt(const QString &s, bool forced)
{
    if (protSink())
        protSink()(s);
}

void setProtSink(TextSink sink)
{
    protSink() = std::move(sink);
}

QString KeinBrowserText(const QString &adresse)
{
    return Sprachtext(QStringLiteral("Die Seite konnte nicht geöffnet werden, weil kein "
                                     "Webbrowser gestartet werden konnte.\n\nBitte öffnen Sie "
                                     "die Adresse selbst:\n%1"))
        .arg(adresse);
}

bool Go2InternetOderHinweis(const QString &adresse)
{
    if (Go2Internet(adresse))
        return true;
    oMessages().qvHinweis(QString(), QString(), KeinBrowserText(adresse), false);
    return false;
}

bool Go2Internet(const QString &s)
{
    // Trimmed before any test, so an address of blanks alone counts as empty and a leading space
    // cannot hide a slash.
    const QString adresse = oStrings().EntferneStrichNull(s).trimmed();
    if (adresse.isEmpty())
        return false;
    // Only a bare address ("name@domain", nothing else) becomes a mailto link.
    static const QRegularExpression nurAdresse(
        QStringLiteral("^[^\\s@/\\\\:?#<>\"]+@[^\\s@/\\\\:?#<>\"]+$"));
    // A text already starting with "mailto:" contains a colon, fails the pattern and reaches the
    // QUrl below with its own scheme.
    if (nurAdresse.match(adresse).hasMatch())
        return qdplatform::shell::openUrl(QUrl(QStringLiteral("mailto:") + adresse));
    // Files and folders of the program are shown with the desktop's viewer, never run.
    if (adresse.startsWith(QLatin1Char('/')))
        return qdplatform::shell::openLocalFile(adresse);
    const QUrl url(adresse, QUrl::TolerantMode);
    if (url.isLocalFile())
        return qdplatform::shell::openLocalFile(url.toLocalFile());
    // A host typed without a scheme lands here, and fromUserInput supplies one.
    if (url.scheme().isEmpty())
        return qdplatform::shell::openUrl(QUrl::fromUserInput(adresse));
    return qdplatform::shell::openUrl(url);
}

} // namespace qdbase
