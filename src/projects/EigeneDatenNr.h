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

// The field of an own data file that holds what a global column means: the call, date, mode,
// band and frequency fields the binding found; 0 for every other column, which such a file
// does not know.
inline int32_t eigeneDatenFeld(const TLLogbuch &LL, int32_t GlobCNr)
{
    switch (GlobCNr) {
    case 1:
        return LL.DatumNr;
    case 2:
        return LL.RufZNr;
    case 14:
    case 16:
        return LL.ModeNr;
    case 15:
    case 17:
        return LL.BandNr;
    case 18:
        return LL.FreqNr;
    default:
        return 0;
    }
}

} // namespace qdprojects
