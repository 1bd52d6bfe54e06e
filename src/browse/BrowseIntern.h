#pragma once
// Helpers shared by the source files of the browse panels and their data windows.
#include "data/dbBase_SqLiteIntern.h"
#include "base/ProgrammFkt.h"

namespace qdbrowseintern {

// The row id column of every table, as the SQLite driver names it.
using qdsqlintern::kRowID;

using qdprogramm::trace;

} // namespace qdbrowseintern
