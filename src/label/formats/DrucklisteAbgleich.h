#pragma once
// A label's print list against its logbook: the copies take the logbook's current values and
// every logbook QSO stands in the print list at most once.
#include <QString>
#include <QStringList>
#include <cstdint>

class TdbProject;
class TdbQSO;

namespace qdprint {

// What tells one QSO from another across a reading of its log: call, date, start minute,
// band and mode, as the current row of the table holds them (a QSO without call by the others);
// a record without any of them by its whole field block. Never empty.
QString QSOIdentitaet(TdbQSO &q);

struct TAbgleichErgebnis
{
    int32_t Aktualisiert = 0; // copies that took the logbook's values
    int32_t Entfernt = 0;     // second copies of one logbook QSO, removed
    QString Fehler;           // the match failed and changed nothing: why (already shown)
    // Calls of the rows whose QSO the log no longer holds, found by this match (already shown).
    QStringList NichtImLog;
};

// Matches every row of the label's print list to its logbook QSO (reading the log again may
// number its QSOs anew): by its number while that still names a QSO of its identity, else by
// QSOIdentitaet, QSOs of equal identity taken one row each. Writes the logbook's record into
// the row with the QSO's present number, and removes a second row of the same QSO. Rows whose
// QSO the log no longer holds keep their values and name none; the user is told of them once,
// when the match first misses them, with their count and calls. All of it is written in one
// transaction; the label row's count of the list is stored once, after that commit. A failure
// leaves the list and the label row as they were and is shown in one German sentence (the
// database's own words go to the protocol). Nothing happens for logs not read from a file (the
// family's and the older program's logbooks, own data): their QSOs keep their numbers.
TAbgleichErgebnis DrucklisteAbgleichen(TdbProject &label);

} // namespace qdprint
