#pragma once
// The templates shipped with the program, one per kind of label: a QSL card of 140 x 90 mm, a
// label of an A4 sheet of 3 x 8 and an e-mail picture of 140 x 90 mm, each with the call and
// the date, time, frequency, mode and report placeholders of the templates' standard fields.
#include <QString>
#include <cstdint>

class TdbProject;

namespace qdlabel {

class TQvContainer;

// Template groups of the kinds of label.
inline constexpr char kVorlagenGruppeKarte[] = "Karte";
inline constexpr char kVorlagenGruppeEtikette[] = "Etikette";
inline constexpr char kVorlagenGruppeEMail[] = "EMail";

inline constexpr char kVorlageQSLKarte[] = "QSL-Karte 140x90";
inline constexpr char kVorlageEtikett3x8[] = "Etikett A4 3x8";
inline constexpr char kVorlageEMailQSL[] = "E-Mail-QSL 140x90";

// The designs, added to a container that converts millimetres (its elements are built in mm).
void BaueQSLKarte(TQvContainer &c);
void BaueEtikett3x8(TQvContainer &c);
void BaueEMailQSL(TQvContainer &c);

// Adds the starter templates that the template table lacks; the number added, -1 when one
// could not be written.
int32_t ErstelleStartvorlagen(TdbProject &vorlagen);
// Adds the starter templates only to a template table without any row, so that templates of
// the user, and the user's deletions, stay as they are; the number added (0 when the table
// holds rows), -1 when one could not be written.
int32_t ErstelleStartvorlagenWennLeer(TdbProject &vorlagen);
// The same on the program's template table; a failed write is traced.
int32_t SchreibeStartvorlagen();

} // namespace qdlabel
