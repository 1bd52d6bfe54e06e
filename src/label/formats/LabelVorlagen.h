#pragma once
// The templates shipped with the program: a QSL card of 140 x 90 mm and a label of an A4
// sheet of 3 x 8, each with call, date, time, band, mode, report and QSL placeholders.
#include <QString>
#include <cstdint>

class TdbProject;

namespace qdlabel {

class TQvContainer;

inline constexpr char kStartvorlagenGruppe[] = "Qardisto";
inline constexpr char kVorlageQSLKarte[] = "QSL-Karte 140x90";
inline constexpr char kVorlageEtikett3x8[] = "Etikett A4 3x8";

// The designs, added to a container that converts millimetres (its elements are built in mm).
void BaueQSLKarte(TQvContainer &c);
void BaueEtikett3x8(TQvContainer &c);

// Adds the starter templates that the template table lacks; the number added, -1 when one
// could not be written.
int32_t ErstelleStartvorlagen(TdbProject &vorlagen);

} // namespace qdlabel
