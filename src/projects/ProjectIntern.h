#pragma once
// Helpers shared by the source files of the project tables.
#include "projects/ProjectRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qdprojects::intern {

// The 32-bit number at byte off of a record.
inline int32_t leseInt(const uint8_t *rec, size_t off)
{
    int32_t v;
    std::memcpy(&v, rec + off, sizeof v);
    return v;
}

// The label kinds: labels, their templates, the examples and the scratch table.
inline bool istLabel(enumProject t)
{
    return t >= eProjectLabel && t <= eProjectLabelTemp;
}

} // namespace qdprojects::intern
