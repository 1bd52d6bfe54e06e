#pragma once
// The text form of an element's print conditions: one condition as a line (field part,
// operator, value) and the one-line summaries that the editor's property panel shows.
#include <QString>
#include <QStringList>
#include <cstdint>

class TdbProject;

namespace qdlabel {

class TQvShape;

// Field number of the pseudo field "QD_Kopie" in a condition record.
inline constexpr uint8_t kFeldKopie = 99;

// The operator text of a condition line (15 characters; shorter for "leer", "nicht leer").
QString Op2string(uint8_t op);
// The QSO fields a condition of the label can test, "QD_Kopie" last.
QStringList MaskenOptionFelder(TdbProject *dbLabel);
// A condition line: field part (name, " (", number in 2 characters, ")" padded or cut to 20),
// operator text, value. An empty feldname takes the field's name from the label.
QString ErstelleOption(TdbProject *dbLabel, int32_t feld, const QString &feldname, uint8_t op,
                       const QString &wert);
// The summary of an element's conditions: was 1 the only-if list, 2 the not-if list, 3 the
// optional texts of a text element; empty for anything else.
QString MaskenOptionText(TdbProject *dbLabel, TQvShape &element, uint8_t was);

} // namespace qdlabel
