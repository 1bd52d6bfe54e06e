#pragma once
// The 120-byte QSO field descriptor, its arrays and the standard field set.
#include "base/qvstring.h"

#include <cstddef>
#include <cstdint>

enum enumProject : uint8_t;

#pragma pack(push, 1)
struct TLBFeld
{
    uint8_t benutzt = 0;
    uint8_t keylen = 0;
    uint8_t keylenempfohlen = 0;
    qvstring15 FeldName;
    qvstring25 Bemerkung;
    int32_t Optionen = 0;
    qvstring12 Datei;
    uint8_t Wert = 0;
    uint8_t Fest = 0;
    uint8_t FeldLaenge = 0;
    uint8_t stat = 0;
    uint8_t intern = 0;
    uint8_t dummy[53] = {};
};

struct TLBFelderVX3_10
{
    TLBFeld f[10];
};
struct TLBFelderVX3_50
{
    TLBFeld f[50];
};
struct TLBFelderVX3_100
{
    TLBFeld f[100];
};
#pragma pack(pop)

static_assert(sizeof(TLBFeld) == 120);
static_assert(offsetof(TLBFeld, keylen) == 1);
static_assert(offsetof(TLBFeld, FeldName) == 3);
static_assert(offsetof(TLBFeld, Bemerkung) == 19);
static_assert(offsetof(TLBFeld, Optionen) == 45);
static_assert(offsetof(TLBFeld, Datei) == 49);
static_assert(offsetof(TLBFeld, Wert) == 62);
static_assert(offsetof(TLBFeld, intern) == 66);
static_assert(offsetof(TLBFeld, dummy) == 67);
static_assert(sizeof(TLBFelderVX3_10) == 1200);
static_assert(sizeof(TLBFelderVX3_50) == 6000);
static_assert(sizeof(TLBFelderVX3_100) == 12000);

using PLBFeld = TLBFeld *;
using PLBFelderVX3_100 = TLBFelderVX3_100 *;

namespace qdprojects {

// Writes the standard descriptors: nr 0 all of 1 to 56, nr 1 to 56 only that one, any other
// nr nothing. Optionen, Datei and dummy keep their bytes; eProj changes only 48 to 50.
void InitProjectVX3(uint8_t nr, TLBFelderVX3_100 &LBFelder, enumProject eProj);

// The standard set (kind eProjectLabel), built once.
const TLBFelderVX3_100 &StandardLBFelder();

// Fills aLBFelder with the field set of the stored record rec of kind Typ: the row's own
// descriptors with the kind's fall-back to the standard set, the standard set elsewhere.
// Reads rec only. Kinds without a field set get an all-zero set.
void PackLBFelder(enumProject Typ, const uint8_t *rec, TLBFelderVX3_100 &aLBFelder);

} // namespace qdprojects
