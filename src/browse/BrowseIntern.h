#pragma once
// Helpers shared by the source files of the browse panels and their data windows.
#include "data/dbBase_SqLiteIntern.h"
#include "base/ProgrammFkt.h"

#include <functional>

namespace qdbrowseintern {

// The row id column of every table, as the SQLite driver names it.
using qdsqlintern::kRowID;

// Values up to this many characters widen a column beyond its stored width.
constexpr int kKurzerWert = 16;

using qdprogramm::trace;

// The Enter key of a browse grid: the panel's Enter event when the grid has the focus; from the
// search field the search field's Enter event (its text then stays: suchtextBleibt) or else the
// panel's; otherwise `sonst` (the post command). Whether the key was taken.
template <class Sonst>
bool browEnter(bool gridFokus, bool suchFokus, const std::function<void()> &onEnter,
               const std::function<void()> &onSuchfeldEnter, bool &suchtextBleibt, Sonst sonst)
{
    if (gridFokus && onEnter) {
        onEnter();
        return true;
    }
    if (suchFokus && onSuchfeldEnter) {
        onSuchfeldEnter();
        suchtextBleibt = true;
        return true;
    }
    if (suchFokus && onEnter) {
        onEnter();
        return true;
    }
    return sonst();
}

} // namespace qdbrowseintern
