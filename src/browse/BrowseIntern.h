#pragma once
// Helpers shared by the source files of the browse panels and their data windows.
#include "shell/ProgrammFkt.h"

#include <QString>

namespace qdbrowseintern {

// The row id column of every table.
inline const QString kRowID = QStringLiteral("hrowID");

// A line of the SQL monitor.
inline void trace(const QString &s)
{
    TProgrammFkt::SQLMonitor(s);
}

} // namespace qdbrowseintern
