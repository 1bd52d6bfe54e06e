#pragma once
// Causes that the table classes give when a write fails.
#include <QString>

namespace qddata {

inline QString fehlerKeinZugriff(const QString &tabelle)
{
    return QStringLiteral("Die Tabelle %1 ist nicht geöffnet.").arg(tabelle);
}

inline QString fehlerNichtGefunden(const QString &tabelle)
{
    return QStringLiteral("Der Datensatz in %1 wurde nicht wiedergefunden.").arg(tabelle);
}

inline QString fehlerSchreiben(const QString &tabelle)
{
    return QStringLiteral("Der Datensatz konnte nicht in %1 gespeichert werden.").arg(tabelle);
}

} // namespace qddata
