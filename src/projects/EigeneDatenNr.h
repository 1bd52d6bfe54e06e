#pragma once
// The own data file a label is bound to, by the file's row number. It is kept in the first
// four spare bytes after the import file name of the log settings, so the stored layout stays;
// labels stored before carry 0 there and are bound by the file's name.
#include "projects/FelderLogStatTypen.h"

#include <cstdint>
#include <cstring>

namespace qdprojects {

inline int32_t eigeneDatenNr(const TLLogbuch &LL)
{
    int32_t n = 0;
    static_assert(sizeof LL.dummy1 >= sizeof n);
    std::memcpy(&n, LL.dummy1, sizeof n);
    return n;
}

inline void setEigeneDatenNr(TLLogbuch &LL, int32_t n)
{
    std::memcpy(LL.dummy1, &n, sizeof n);
}

} // namespace qdprojects
