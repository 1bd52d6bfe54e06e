#pragma once
// Relations between tables: one descriptor per master, owned by the dependent driver.
#include "isam/IFDriverLow.h"

#include <memory>

namespace qdisam {

struct RelationDescr
{
    IFDriverPtr RelationDPtr = nullptr;
    uint16_t RelationAutoKeyNr = 0;
    LinkTypePtr DerivedKey = nullptr;
    uint16_t DerivedKeyNr = 0;
    LinkTypePtr SecondaryLink = nullptr;
    uint16_t SecDerivedKeyNr = 0;
    bool AutomaticLink = false;
    uint8_t LinkOptionByte = 0;
    std::unique_ptr<RelationDescr> NextRelationDsc;
};

// The value of a link field inside a work buffer.
int32_t readLink(const LinkTypePtr field);
void writeLink(LinkTypePtr field, int32_t value);

} // namespace qdisam
