#pragma once
// The symbols the program brings along: frames, arrows, antennas and a globe, drawn with the
// design elements, so that the symbol library of a fresh installation is not empty.
#include <QString>
#include <vector>

namespace qdlabel {

struct TStartsymbol
{
    QString Gruppe;
    QString Name;
};

// Group and name of every starter symbol, in the order they are written.
std::vector<TStartsymbol> Startsymbole();

// Results of SchreibeStartsymbole.
enum class enumStartsymbole {
    Geschrieben,    // the table was empty and now holds the starter set
    SchonVorhanden, // the table holds symbols already; nothing was written
    Fehler          // the table could not be read or written; nothing was kept
};

// Writes the starter set into the symbol table when the table holds no symbol at all; the
// symbols of a table that holds any are left as they are. All or nothing.
enumStartsymbole SchreibeStartsymbole();

} // namespace qdlabel
