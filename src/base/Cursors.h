#pragma once
// The label designer's fifteen drawing-tool cursors in slots 1 to 15 of the program's
// cursor table, each loaded by its resource name.
#include <QCursor>
#include <QPoint>
#include <QString>

namespace qdbase {

constexpr int CursorSlotCount = 15;

struct CursorResource
{
    int slot;
    const char *name; // resource name, e.g. "NEURECT"
    QPoint hotSpot;
};

// The table of slots, names and hot spots, slot order 1..15.
const CursorResource *cursorResources();

class CursorTabelle
{
public:
    static CursorTabelle &instance();
    // Loads every resource into its slot; false when one could not be loaded.
    bool ladeAlle();
    // Loads one cursor by resource name (empty cursor when unknown).
    static bool lade(const QString &resourceName, QCursor &out);
    bool isLoaded(int slot) const;
    // The cursor of a slot, loaded now when ladeAlle has not run yet; the arrow cursor for
    // an unknown slot or one that cannot be loaded.
    QCursor cursor(int slot);

private:
    QCursor slots_[CursorSlotCount + 1];
    bool loaded_[CursorSlotCount + 1] = {};
};

} // namespace qdbase
