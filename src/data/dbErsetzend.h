#pragma once
// A table that takes old ISAM files lying beside it over waits for an empty table. While an
// ErsetzendKonvertieren lives, it replaces its rows with the old records in the same
// transaction instead: the rows stay whole until every old record has arrived.

namespace qddata {

class ErsetzendKonvertieren
{
public:
    ErsetzendKonvertieren();
    ~ErsetzendKonvertieren();
    ErsetzendKonvertieren(const ErsetzendKonvertieren &) = delete;
    ErsetzendKonvertieren &operator=(const ErsetzendKonvertieren &) = delete;
    static bool aktiv();
};

} // namespace qddata
