#pragma once
// Operations of the QSO lists: the table purpose of a QSO-list kind.
#include "data/DatenFkt.h"
#include "projects/dbProjectSpalten.h"

#include <cstdint>

// The kind of a QSO list.
enum enumShowLogWas : uint8_t {
    eShowLogbuch = 0,
    eShowEingang = 1, // incoming QSL cards
    eShowPendrova = 2,
    eShowPendrovaDirekt = 3,
    eShowLog2 = 4,
    eShowLabelLog = 5,
    eShowLabelQSO = 6
};

class TDatenQSOFkt : public TDatenFkt
{
public:
    enumLbWas GetShowQSOlbwas(enumShowLogWas eShowLogWas) const;
};

// The operations of the QSO lists; nullptr outside startDatenQSOFkt/stopDatenQSOFkt.
extern TDatenQSOFkt *oDatenQSOFkt;

namespace qdlists {
void startDatenQSOFkt();
void stopDatenQSOFkt();
} // namespace qdlists
