#pragma once
// The mark table QDSELECT: one row per marked record reference of a browse list. Record,
// descriptor and table classes.
#include "data/dbTabelle.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumSelect : uint8_t { eSelect = 0 };
using enumsetSelect = uint8_t;
inline constexpr auto selectBit = tabBit<enumSelect>;

#pragma pack(push, 1)
struct TSelect
{
    int32_t dele = 0;
    int32_t autore = 0;
    int32_t Ref = 0; // the marked record's reference in its own table
    uint8_t dummy[20] = {};
};
#pragma pack(pop)
static_assert(sizeof(TSelect) == 32);
static_assert(offsetof(TSelect, autore) == 4 && offsetof(TSelect, Ref) == 8);

// The table names by kind.
inline constexpr const char *kSelectNamen[] = {"QDSELECT"};

class ToDatSelect : public ToDatTabellen<enumSelect, 1, &kSelectNamen>
{
protected:
    TTabelle tabelle(enumSelect was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of QDSELECT; nullptr before startDatSelect and after stopDatSelect.
extern ToDatSelect *oDatSelect;

class TdbSelectBase : public TdbTabelleSatz<ToDatSelect, oDatSelect, enumSelect, TSelect,
                                            int(offsetof(TSelect, autore))>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    int32_t Ref() const { return neuRec.Ref; }
    void SetRef(int32_t r) { neuRec.Ref = r; }
};

class TdbSelect : public TdbSelectBase
{
public:
    using TdbSelectBase::TdbSelectBase;

    bool FindeNr(int32_t Nr);
    bool FindeRef(int32_t aRef);
};

namespace qddata {
inline constexpr auto startDatSelect = starteTabellen<oDatSelect>;
inline constexpr auto stopDatSelect = stoppeTabellen<oDatSelect>;
} // namespace qddata
