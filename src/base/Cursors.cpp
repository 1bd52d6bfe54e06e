/*
 * Loads the drawing cursors from SVG files in the Qt resources and keeps them in a table indexed
 * by slot. ladeAlle fills the table at once, while cursor fills a slot on first use; both go
 * through lade and write slots_ and loaded_, whose index 0 stays unused.
 */
#include "base/Cursors.h"

#include <QFile>
#include <QPixmap>

// Stands outside the namespace because Q_INIT_RESOURCE declares a function that must resolve
// globally.
static void initCursorResources()
{
    Q_INIT_RESOURCE(cursors);
}

namespace qdbase {
namespace {

// cursor() finds slot n at index n - 1, so the rows must stay in slot order without gaps.
const CursorResource kCursors[CursorSlotCount] = {
    {1, "NEURECT", {8, 8}},       {2, "NEUKREIS", {8, 8}},     {3, "NEUELLIPSE", {8, 8}},
    {4, "NEUROUND", {8, 8}},      {5, "NEUROMBUS", {8, 8}},    {6, "NEUSPULE", {8, 8}},
    {7, "ZOOMMINUS", {12, 12}},   {8, "ZOOMPLUS", {12, 12}},   {9, "NEUTEXT", {8, 8}},
    {10, "NEULINIE", {8, 8}},     {11, "KREUZ", {15, 15}},     {12, "KREUZ2", {15, 15}},
    {13, "NEUBILD", {8, 8}},      {14, "NEUPOLYLINIE", {8, 8}}, {15, "NEUTEXTRUND", {8, 8}},
};

} // namespace

const CursorResource *cursorResources()
{
    return kCursors;
}

CursorTabelle &CursorTabelle::instance()
{
    static CursorTabelle t;
    return t;
}

bool CursorTabelle::lade(const QString &resourceName, QCursor &out)
{
    initCursorResources();
    for (const CursorResource &r : kCursors) {
        if (resourceName.compare(QLatin1String(r.name), Qt::CaseInsensitive) != 0)
            continue;
        const QString file = QStringLiteral(":/cursors/") + resourceName.toLower() + QStringLiteral(".svg");
        QPixmap pm(file);
        if (pm.isNull())
            return false;
        out = QCursor(pm, r.hotSpot.x(), r.hotSpot.y());
        return true;
    }
    return false;
}

bool CursorTabelle::ladeAlle()
{
    bool all = true;
    for (const CursorResource &r : kCursors) {
        loaded_[r.slot] = lade(QLatin1String(r.name), slots_[r.slot]);
        // Loading goes on after a failure, so one bad file does not keep the later slots empty.
        all = all && loaded_[r.slot];
    }
    return all;
}

bool CursorTabelle::isLoaded(int slot) const
{
    return slot >= 1 && slot <= CursorSlotCount && loaded_[slot];
}

QCursor CursorTabelle::cursor(int slot)
{
    if (slot < 1 || slot > CursorSlotCount)
        return QCursor(Qt::ArrowCursor);
    // A slot that failed before is tried again on each call.
    if (!loaded_[slot])
        loaded_[slot] = lade(QLatin1String(kCursors[slot - 1].name), slots_[slot]);
    return loaded_[slot] ? slots_[slot] : QCursor(Qt::ArrowCursor);
}

} // namespace qdbase
