#pragma once
// The program facade through which other subsystems reach the main window.
#include <QString>
#include <functional>

class TProgrammFkt
{
public:
    // Hands one trace line to the SQL-monitor window when it exists; otherwise nothing.
    static void SQLMonitor(const QString &s, bool dummy = false);

    // The open SQL-monitor window's line sink; empty while no monitor window exists.
    static std::function<void(const QString &)> &sqlMonitorFenster();
};
