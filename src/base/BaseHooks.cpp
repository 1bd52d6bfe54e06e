#include "base/BaseHooks.h"

#include "platform/shell.h"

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

bool Go2Internet(const QString &s)
{
    const QString adresse = s.trimmed();
    if (adresse.isEmpty())
        return false;
    const bool istMail = adresse.contains(QLatin1Char('@')) &&
                         !adresse.contains(QLatin1String("://")) &&
                         !adresse.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
    if (istMail)
        return qdplatform::shell::openUrl(QUrl(QStringLiteral("mailto:") + adresse));
    return qdplatform::shell::openUrl(QUrl::fromUserInput(adresse));
}

} // namespace qdbase
