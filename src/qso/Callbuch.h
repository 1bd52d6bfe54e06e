#pragma once
// The call-sign records with their tagged 2000-byte area, and the descriptor of the four
// call-sign tables VX5CALL, VX5CALL2 (reference data) and VX6CBUCH, VX5CBUCH2 (call books).
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class TdbProject;

enum enumCall : uint8_t { eCallHG = 0, eCallCB = 1, eCallHG2 = 2, eCallCB2 = 3 };
// A set of kinds: bit n for the kind of ordinal n.
using enumsetCall = uint8_t;
constexpr enumsetCall callBit(enumCall c)
{
    return enumsetCall(1u << c);
}

// Size of the tagged area, of the fixed head and of a whole record.
constexpr int kCallDatenLaenge = 2000;
constexpr int kCallKopfLaenge = 23;
constexpr int kCallSatzLaenge = kCallKopfLaenge + kCallDatenLaenge;
// Longest value of one entry: its length byte holds value length + 2.
constexpr int kCallWertMax = 253;

#pragma pack(push, 1)
// A call-book record of the user (VX6CBUCH, VX5CBUCH2).
struct TCallbuch
{
    int32_t Dele = 0;
    qvstring14 cbCALL;
    int32_t CBLaenge = 0; // used bytes of cbDaten
    uint8_t cbDaten[kCallDatenLaenge] = {};
};

// A call record of the reference data (VX5CALL, VX5CALL2).
struct CallDat
{
    int32_t Dele = 0;
    qvstring14 CALL;
    int32_t CDLaenge = 0; // used bytes of cDaten
    uint8_t cDaten[kCallDatenLaenge] = {};
};
#pragma pack(pop)
static_assert(sizeof(qvstring14) == 15);
static_assert(sizeof(TCallbuch) == kCallSatzLaenge);
static_assert(offsetof(TCallbuch, Dele) == 0);
static_assert(offsetof(TCallbuch, cbCALL) == 4);
static_assert(offsetof(TCallbuch, CBLaenge) == 19);
static_assert(offsetof(TCallbuch, cbDaten) == kCallKopfLaenge);
static_assert(sizeof(CallDat) == kCallSatzLaenge);
static_assert(offsetof(CallDat, Dele) == 0);
static_assert(offsetof(CallDat, CALL) == 4);
static_assert(offsetof(CallDat, CDLaenge) == 19);
static_assert(offsetof(CallDat, cDaten) == kCallKopfLaenge);

// The value of a field, trimmed; empty when the field has no entry.
QString CallDatGetFeld(uint8_t id, const CallDat &rec);
QString CallbuchGetFeld(uint8_t id, const TCallbuch &rec);
// Stores, replaces or (empty value) removes the entry of a field. False when the area stays
// as it was because the value does not fit or the entries are damaged; removing a field
// that has no entry answers true.
bool CallDatSetFeld(uint8_t id, const QString &wert, CallDat &rec);
bool CallbuchSetFeld(uint8_t id, const QString &wert, TCallbuch &rec);

// The four-character birthday key (day, month) of a birth date text.
QString CallGebDatumKey(const QString &gebDatum);

// The table names by kind.
inline constexpr const char *kCallNamen[] = {"VX5CALL", "VX6CBUCH", "VX5CALL2", "VX5CBUCH2"};

class ToDatCall : public ToDatTabellen<enumCall, 4, &kCallNamen>
{
public:
    bool Open(enumsetCall was, std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp,
              TdbProject *dbProjectA99Z2000 = nullptr);

    // Key builders of the two record types.
    static QByteArray keyCallDat(const uint8_t *rec, int keyNr);
    static QByteArray keyCallbuch(const uint8_t *rec, int keyNr);

protected:
    TTabelle tabelle(enumCall was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of the call-sign tables; nullptr before startDatCall and after stopDatCall.
extern ToDatCall *oDatCall;

namespace qdqso {
inline constexpr auto startDatCall = starteTabellen<oDatCall>;
inline constexpr auto stopDatCall = stoppeTabellen<oDatCall>;
} // namespace qdqso
