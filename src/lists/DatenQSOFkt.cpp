/*
 * Tells which table purpose belongs to a kind of QSO list, and holds the shared service object
 * that the start and stop functions manage.
 */
#include "lists/DatenQSOFkt.h"

#include "base/Dienst.h"

TDatenQSOFkt *oDatenQSOFkt = nullptr;

enumLbWas TDatenQSOFkt::GetShowQSOlbwas(enumShowLogWas eShowLogWas) const
{
    switch (eShowLogWas) {
    case eShowEingang:
        return eLbQsoEing;
    case eShowPendrova:
        return eLbQSO;
    case eShowLabelLog:
        return eLbLabelLog;
    case eShowLabelQSO:
        return eLbLabelQSO;
    default:
        // eShowLogbuch, eShowPendrovaDirekt and eShowLog2 end up here.
        return eLbLog;
    }
}

namespace qdlists {

void startDatenQSOFkt()
{
    qdbase::starteDienst(oDatenQSOFkt);
}

void stopDatenQSOFkt()
{
    qdbase::stoppeDienst(oDatenQSOFkt);
}

} // namespace qdlists
