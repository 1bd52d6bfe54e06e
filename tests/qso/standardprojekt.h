#pragma once
// A project of the standard logbook whose field set holds the global columns 1 to 100.
#include "qso/LogbuchQd.h"

#include <memory>

namespace qdtest {

inline std::unique_ptr<TQSOProjekt> standardProjekt()
{
    auto p = std::make_unique<TQSOProjekt>();
    p->LL.DateiTyp = qdqso::kDateiTypStandard;
    for (int n = 0; n < 100; ++n) {
        p->LBFelder.f[n].Wert = uint8_t(n + 1);
        p->LBFelderEGB.f[n].Wert = uint8_t(n + 1);
    }
    return p;
}

} // namespace qdtest
