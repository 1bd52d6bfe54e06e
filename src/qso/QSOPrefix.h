#pragma once
// The prefix analyser as the QSO tables use it. The prefix folder installs it while its
// analyser lives (startPrefix/stopPrefix); unset, the callers keep a call as it is.
#include "base/Seam.h"

#include <QString>

namespace qdqso {

struct TPrefixDienst
{
    // The call without prefix and suffix parts (no question to the user).
    qdbase::Seam<QString(const QString &call)> callAusCall;
    // The DXCC of an ADIF country number.
    qdbase::Seam<QString(const QString &nr)> adifNr2DXCC;
};

TPrefixDienst &prefixDienst();

} // namespace qdqso
