#pragma once
// Helpers shared by the source files of the ISAM engine and its drivers.
#include "isam/IFbiDriver.h"
#include "isam/IsamFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace qdisam::intern {

// The first 32 bits of a record image; 0 while the record is live.
inline int32_t firstInt(const uint8_t *buffer)
{
    int32_t v = 0;
    std::memcpy(&v, buffer, sizeof v);
    return v;
}

// A user key cut to the longest key a driver keeps.
inline QByteArray cut(const QByteArray &key)
{
    return key.left(IFDMaxKeyLen);
}

// Runs `f` and, when it succeeds, puts the engine status back as it was before: a look that
// leaves no trace in the status.
template <typename F> auto peek(F f)
{
    IsamStatusImage saved;
    IsamSaveStatus(saved);
    const auto result = f();
    if (IsamSuccess)
        IsamRestoreStatus(saved);
    return result;
}

} // namespace qdisam::intern
