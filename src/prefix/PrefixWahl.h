#pragma once
// The choice between the sub-entities of a prefix, a window of the ui: the ui installs it at
// start; unset, the look-up takes the first entry without asking.
#include "base/Seam.h"
#include "prefix/dbPrefix.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace qdprefix {

// Shows the choice for prefix pref and the QSO's call, name, QTH and DXCC on its day. True
// when the user chose; ergebnis then holds the record chosen, if any.
qdbase::Seam<bool(const QString &pref, const QString &call, const QString &name,
                  const QString &qth, const QString &dxcc, int32_t datum,
                  std::optional<TPrefix> &ergebnis)> &
prefixAuswahl();

} // namespace qdprefix
