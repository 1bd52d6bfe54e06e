#pragma once
// The edit of one QSO field in the logbook list with the upkeep of the project's statistics.
#include <QString>
#include <cstdint>

class TdbProject;
class TdbQSO;

namespace qdstats {

// Sets field Wert (global column number) of the current QSO of qso to s and writes the QSO:
// the QSO is taken out of the project's statistics before and counted in after, in one
// statistics transaction. On any failure nothing of the edit stays (the statistics are rolled
// back, the QSO keeps its old value) and the error is shown; true when the edit was stored.
bool aendereQSOFeld(TdbProject *projekt, TdbQSO &qso, uint8_t Wert, const QString &s);

} // namespace qdstats
