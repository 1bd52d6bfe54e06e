/*
 * Keeps a copy of a label's row buffer together with a hold on the two tables it names, so that a
 * logbook change can be taken back. logbuchStand takes both; the destructor or gibLogbuchStandFrei
 * ends the hold.
 */
#include "label/formats/LogbuchStand.h"

#include "label/formats/LabelFkt.h"
#include "projects/ProjectRecords.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <cstring>
#include <utility>

namespace qdlabel {

TLogbuchStand::TLogbuchStand() : zeile(std::make_unique<TRecLabel>()) {}

TLogbuchStand::~TLogbuchStand()
{
    ToDatQSO::HalteTabellen(log, liste, false);
}

std::shared_ptr<TLogbuchStand> logbuchStand(TdbProject &label)
{
    auto v = std::make_shared<TLogbuchStand>();
    label.getRecLabel(*v->zeile);
    TLLogbuch LL;
    label.getLL_(LL);
    v->log = LL.LBTabelle;
    v->liste = LL.QSOTabelle;
    ToDatQSO::HalteTabellen(v->log, v->liste, true);
    return v;
}

void gibLogbuchStandFrei(std::shared_ptr<TLogbuchStand> &v)
{
    if (!v)
        return;
    // Zeroing the numbers first keeps the destructor from releasing these tables a second time.
    // The hold must end before the clean-up, which spares held tables.
    const uint32_t log = std::exchange(v->log, 0), liste = std::exchange(v->liste, 0);
    v.reset();
    ToDatQSO::HalteTabellen(log, liste, false);
    TLabelFkt::LoescheUnbenannteTabellen(log, liste);
}

void stelleLogbuchStandWiederHer(TdbProject &label, const TLogbuchStand &v)
{
    // Read before setRecLabel overwrites the buffer that names them.
    TLLogbuch neu;
    label.getLL_(neu);
    label.setRecLabel(*v.zeile);
    TLabelFkt::LoescheUnbenannteTabellen(neu.LBTabelle, neu.QSOTabelle);
}

bool gleicherLogbuchStand(const TdbProject &label, const TLogbuchStand &v)
{
    auto jetzt = std::make_unique<TRecLabel>();
    label.getRecLabel(*jetzt);
    return std::memcmp(jetzt.get(), v.zeile.get(), sizeof(TRecLabel)) == 0;
}

} // namespace qdlabel
