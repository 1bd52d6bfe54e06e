#pragma once
// The mark table QDSELECT: one row per marked record reference of a browse list. Record,
// descriptor and table classes.
#include "data/dbbase.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumSelect : uint8_t { eSelect = 0 };
using enumsetSelect = uint8_t;
constexpr enumsetSelect selectBit(enumSelect e)
{
    return enumsetSelect(1u << e);
}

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

class ToDatSelect : public ToDatBase
{
public:
    std::unique_ptr<TdbTreiber> dbTreiberSelect;

    bool Open(enumsetSelect was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);
    void Close(enumsetSelect was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);
    TdbTreiber *GetDB(enumSelect was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal);
    static QString GetDatName(enumSelect was);

    static const QStringList &felder();
    static QByteArray keyFunc(const uint8_t *rec, int keyNr);
    static void zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                         TSqLiteDriver *);
};

// The descriptor of QDSELECT; nullptr before startDatSelect and after stopDatSelect.
extern ToDatSelect *oDatSelect;

class TdbSelectBase : public TdbBase
{
public:
    TdbSelectBase(enumSelect Typ, enumTreiberTyp TreiberTyp);
    ~TdbSelectBase() override;

    TdbTreiber *getDB() override;
    void reload_(bool updateNeuRec, bool updateIRec, bool erzwingen) override;
    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    bool Change(enumDBChangeTyp Fast);
    bool Add(enumDBAddTyp Fast);
    void Clear();
    enumSelect GetTyp() const { return Typ; }
    TSelect getRec() const { return neuRecSelect; }
    // Into both copies.
    void setRec(const TSelect &rec);
    int32_t Ref() const { return neuRecSelect.Ref; }
    void SetRef(int32_t r) { neuRecSelect.Ref = r; }

    enumSelect Typ;
    TSelect iRecSelect;
    TSelect neuRecSelect;
    bool mitopendb = false;
};

class TdbSelect : public TdbSelectBase
{
public:
    using TdbSelectBase::TdbSelectBase;

    bool FindeNr(int32_t Nr);
    bool FindeRef(int32_t aRef);
};

namespace qddata {
void startDatSelect();
void stopDatSelect();
} // namespace qddata
