#pragma once
// The symbol library table VEMP1004: each record is a named group of design elements, their
// records one after the other in an element block.
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "projects/FelderLabelFenster.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumSymbol : uint8_t { eSymbol = 0 };
// A set of tables: bit n for table n.
using enumsetSymbol = uint8_t;
constexpr enumsetSymbol kSymbolBit = 1;

#pragma pack(push, 1)
struct TSymbol
{
    int32_t dele;
    qvstring10 Gruppe;
    qvstring20 Name;
    int32_t LBlockGroesse; // used length of LBB
    uint8_t dummy[138];
    TLabelBlock LBB;
};
#pragma pack(pop)

static_assert(sizeof(TSymbol) == 60178);
static_assert(offsetof(TSymbol, Gruppe) == 4 && offsetof(TSymbol, Name) == 15);
static_assert(offsetof(TSymbol, LBlockGroesse) == 36 && offsetof(TSymbol, dummy) == 40);
static_assert(offsetof(TSymbol, LBB) == 178);

// The fixed part of a record: what a row takes besides the used part of its block.
constexpr int kSymbolFesterTeil = int(offsetof(TSymbol, LBB));
constexpr int kSymbolGruppeLaenge = 10;
constexpr int kSymbolNameLaenge = 20;

// The table names by kind.
inline constexpr const char *kSymbolNamen[] = {"VEMP1004"};

class ToDatSymbol : public ToDatTabellen<enumSymbol, 1, &kSymbolNamen>
{
public:
    // Keeps the start folder as it was.
    bool Open(enumsetSymbol was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);

    // ISAM key text: group padded or cut to 10, name to 20; only key 1.
    static QByteArray keyFunc(const uint8_t *rec, int keyNr);

protected:
    TTabelle tabelle(enumSymbol was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor; nullptr before startDatSymbol and after stopDatSymbol.
extern ToDatSymbol *oDatSymbol;

// A record is 60178 bytes: both copies lie on the heap.
class TdbSymbolBase : public TdbTabelleSatz<ToDatSymbol, oDatSymbol, enumSymbol, TSymbol>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    const TSymbol &getRec() const { return neuRec; }

protected:
    // The search text of group and name: padded on ISAM, joined by the SQL marker.
    QString schluessel(const QString &g, const QString &n) const;
    // The fixed part and the used part of the block.
    int schreibLaenge() const override;
};

class TdbSymbol : public TdbSymbolBase
{
public:
    using TdbSymbolBase::TdbSymbolBase;
    // Makes the record of exactly this group and name current; false when there is none.
    bool FindeGruppeName(const QString &g, const QString &n);
};

namespace qdlabel {
inline constexpr auto startDatSymbol = starteTabellen<oDatSymbol>;
inline constexpr auto stopDatSymbol = stoppeTabellen<oDatSymbol>;
} // namespace qdlabel
