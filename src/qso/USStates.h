#pragma once
// The reference tables of US states (VXSTATE) and counties (VXCTY): their records, the
// descriptor that opens both, the table class with its accessors and the finders.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <cstddef>
#include <cstdint>
#include <memory>

enum enumUSStateCounty : uint8_t { eUSState = 0, eUSCounty = 1 };
// A set of kinds: bit 0 eUSState, bit 1 eUSCounty.
using enumsetUSStateCounty = uint8_t;
constexpr enumsetUSStateCounty usStateCountyBit(enumUSStateCounty e)
{
    return enumsetUSStateCounty(1u << e);
}

#pragma pack(push, 1)
struct TStates
{
    int32_t dele = 0;
    qvstring2 State; // abbreviation
    qvstring25 Name;
};

struct TCounty
{
    int32_t dele = 0;
    qvstring2 State;
    qvstring25 County;
    qvstring6 KZ; // county code: state abbreviation and four digits
};
#pragma pack(pop)
static_assert(sizeof(TStates) == 33);
static_assert(offsetof(TStates, State) == 4);
static_assert(offsetof(TStates, Name) == 7);
static_assert(sizeof(TCounty) == 40);
static_assert(offsetof(TCounty, State) == 4);
static_assert(offsetof(TCounty, County) == 7);
static_assert(offsetof(TCounty, KZ) == 33);

// The table names by kind.
inline constexpr const char *kUSStateCountyNamen[] = {"VXSTATE", "VXCTY"};

class ToDatUSStateCounty : public ToDatTabellen<enumUSStateCounty, 2, &kUSStateCountyNamen>
{
protected:
    TTabelle tabelle(enumUSStateCounty was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of the state and county tables; nullptr before startDatUSStateCounty and
// after stopDatUSStateCounty.
extern ToDatUSStateCounty *oDatUSStateCounty;

class TdbUSStateCountyBase : public TdbTabelleSaetze<ToDatUSStateCounty, oDatUSStateCounty,
                                                     enumUSStateCounty, TStates, TCounty>
{
public:
    using TdbTabelleSaetze::TdbTabelleSaetze;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return Typ == eUSState ? 1 : 3; }

    // On the edit buffer; a field of the other kind reads empty and is not written.
    QString State() const;
    void SetState(const QString &s);
    QString Name() const;
    void SetName(const QString &s);
    QString County() const;
    void SetCounty(const QString &s);
    QString KZ() const;
    void SetKZ(const QString &s);

    TStates &iRecState = iRecVon<TStates>();
    TCounty &iRecCounty = iRecVon<TCounty>();
    TStates &neuRecState = neuRecVon<TStates>();
    TCounty &neuRecCounty = neuRecVon<TCounty>();

protected:
    bool istIsam() const { return TreiberTyp == eTreiberIsam; }
};

class TdbUSStateCounty : public TdbUSStateCountyBase
{
public:
    using TdbUSStateCountyBase::TdbUSStateCountyBase;

    bool FindeState(const QString &s);
    bool FindeStateName(const QString &s);
    bool FindeInNrName(const QString &s);
    bool FindeCounty(const QString &s);
    bool FindeCountyKZ(const QString &s);
    bool FindeStateCounty(const QString &state, const QString &county);
    bool SearchState(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich);
    bool SearchCountyKZ(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich);

private:
    bool finde(const QString &key, int index);
};

namespace qdqso {
inline constexpr auto startDatUSStateCounty = starteTabellen<oDatUSStateCounty>;
inline constexpr auto stopDatUSStateCounty = stoppeTabellen<oDatUSStateCounty>;
} // namespace qdqso
