#pragma once
// Services of other parts of the program that the project table class uses: the screen, the
// main window, the QSO tables, the input-form fields and the current input file. Each is a
// Seam with the program's answer as its default; tests put their own in for a scope.
#include "base/Seam.h"
#include "projects/dbProjectSpalten.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class TdbProject;
struct TLLogbuch;

namespace qdprojects {

using qdbase::Seam;

// Height of the screen in pixels.
Seam<int()> &bildschirmHoehe();
// Server mode of the main window (1 while the program runs as a server).
Seam<uint8_t()> &serverMode();
// Closes and opens the QSO table that serves list eLbWas of a project; until the QSO tables
// are there, closing does nothing and opening answers true.
Seam<void(TdbProject *, enumLbWas)> &qsoTabelleSchliessen();
Seam<bool(TdbProject *, enumLbWas)> &qsoTabelleOeffnen();
// The current own-data input file, or nullptr.
Seam<TdbProject *()> &aktEingabe();
// Finds in the own data file datei the fields for the roles of LL that are 0 (call, date, mode,
// band, frequency), as binding a label to the file does; by default nothing is found.
Seam<void(TdbProject &datei, TLLogbuch &LL)> &eigeneDatenRollenFinden();
// What eigeneDatenRollenFinden reads of the file datei (its record count and captions), so a
// search that found nothing is not repeated until the file changes; by default empty: always
// searched.
Seam<QString(TdbProject &datei)> &eigeneDatenStand();

} // namespace qdprojects
