#pragma once
// Helpers shared by the source files of the main window and its pages.
#include "shell/ProgrammFkt.h"

#include <QString>

namespace qdshellintern {

// The release of the program as the caption, the protocol and the info window show it.
inline const QString kRelease = QStringLiteral("Rel. 64.0");

using qdprogramm::trace;

} // namespace qdshellintern
