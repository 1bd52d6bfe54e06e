#pragma once
// The program facade through which other subsystems reach the main window.
#include <QString>

class TProgrammFkt
{
public:
    // Hands one trace line to the SQL-monitor window when it exists; otherwise nothing.
    static void SQLMonitor(const QString &s, bool dummy = false);
};
