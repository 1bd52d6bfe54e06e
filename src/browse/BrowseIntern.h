#pragma once
// Helpers shared by the source files of the browse panels and their data windows.
#include "shell/ProgrammFkt.h"

#include <QString>

namespace qdbrowseintern {

// The row id column of every table.
inline const QString kRowID = QStringLiteral("hrowID");

using qdprogramm::trace;

} // namespace qdbrowseintern
