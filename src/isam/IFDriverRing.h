#pragma once
// The open-file ring: a fixed number of slotStore for the open tables, least recently used first,
// that bounds the operating-system handles the engine keeps open.
#include "isam/IFDriverLow.h"

#include <memory>
#include <vector>

namespace qdisam {

struct OpenDriverList
{
    IFDriverPtr DPtr_ = nullptr;
    uint16_t UsedHandles = 0;
    OpenDriverList *Prev = nullptr;
    OpenDriverList *Next = nullptr;
};

struct OpenFileRing
{
    std::vector<std::unique_ptr<OpenDriverList>> slotStore;
    OpenDriverList *head = nullptr; // least recently used
    uint16_t size = 0;
    int32_t handlesInUse = 0;
    // The driver that last needed room for an open that was not a relink, and the walk's
    // direction for it.
    IFDriverPtr relinkDriver = nullptr;
    bool reverse = false;
};

// The ring of the started engine; nullptr when none is built.
OpenFileRing *isamOpenFileRing();
// Builds a ring of size empty slotStore in place of any other; false when memory runs out.
bool isamBuildOpenFileRing(uint16_t size);
void isamFreeOpenFileRing();
// The slotStore from the head along Next.
std::vector<OpenDriverList *> isamRingSlots();
// Closes the tables of the ring from the head, each after the validity check of its driver;
// false at the first error.
bool isamCloseRingTables();
// Empties the slot of a driver object that is being freed.
void forgetRingSlotOf(const IFDriverLow *driver);

} // namespace qdisam
