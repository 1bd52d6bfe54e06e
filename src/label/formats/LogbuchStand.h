#pragma once
// A label's row as it stood before a logbook change the user has not finished yet, with the
// log table and print list the row names held: no import or clean-up drops them meanwhile.
// The designer and the label list keep such a change in memory until the save.
#include <cstdint>
#include <memory>

class TdbProject;
struct TRecLabel;

namespace qdlabel {

struct TLogbuchStand
{
    std::unique_ptr<TRecLabel> zeile;
    // the log table and print list the row names, held while this lives
    uint32_t log = 0, liste = 0;
    TLogbuchStand();
    ~TLogbuchStand();
    TLogbuchStand(const TLogbuchStand &) = delete;
    TLogbuchStand &operator=(const TLogbuchStand &) = delete;
};

// The row's buffer as it is now, with its tables held.
std::shared_ptr<TLogbuchStand> logbuchStand(TdbProject &label);
// Gives back the hold on v's tables and drops them where no label names them any more.
void gibLogbuchStandFrei(std::shared_ptr<TLogbuchStand> &v);
// Puts the row's buffer back as v holds it; the tables the buffer named instead go unless a
// label or a hold keeps them. Nothing is written.
void stelleLogbuchStandWiederHer(TdbProject &label, const TLogbuchStand &v);
// Whether the row's buffer is the one v holds.
bool gleicherLogbuchStand(const TdbProject &label, const TLogbuchStand &v);

} // namespace qdlabel
