#pragma once
// The three setup tables: the family-wide records VXSETUP and VXSETUP2 and this program's
// settings record VEMPSETP, each holding one record.
#include "data/dbTabelle.h"

#include <cstddef>
#include <cstdint>
#include <memory>

enum enumSetup : uint8_t { eSetupVx = 0, eSetupVxZus = 1, eSetupQd = 2 };
// A set of kinds: bit 0 eSetupVx, bit 1 eSetupVxZus, bit 2 eSetupQd.
using enumsetSetup = uint8_t;
inline constexpr auto setupBit = tabBit<enumSetup>;

#pragma pack(push, 1)
// The family program's settings; not interpreted here.
struct TSetupVx
{
    int32_t dele = 0;
    int32_t autore = 0;
    uint8_t daten[3522] = {};
};

// The family program's supplementary settings; stored and loaded as one block.
struct TSetupVxZus
{
    int32_t dele = 0;
    int32_t autore = 0;
    uint8_t daten[50400] = {};
};

// This program's settings record.
struct TSetupQd
{
    int32_t dele = 0;
    int32_t autore = 0;
    uint8_t daten[2288] = {};
};
#pragma pack(pop)
static_assert(sizeof(TSetupVx) == 3530);
static_assert(sizeof(TSetupVxZus) == 50408);
static_assert(sizeof(TSetupQd) == 2296);
static_assert(offsetof(TSetupQd, autore) == 4);
static_assert(offsetof(TSetupVx, autore) == 4 && offsetof(TSetupVxZus, autore) == 4);

// Offsets in TSetupVxZus of the fields the modern layout path reads.
namespace SetupVxZusOffset {
constexpr int CallbookName2 = 33964;
constexpr int CallbookName3 = 33975;
constexpr int CallbookName4 = 33986;
constexpr int CallbookName5 = 33997;
constexpr int AllFontName = 34081;
constexpr int AllFontSize = 34182;
constexpr int qrzcom_user = 35123;
constexpr int qrzcom_pw1 = 35144;
constexpr int Farbschema = 35438;
constexpr int HintergrundNacht = 35506;
constexpr int HintergrundWin10 = 35510;
constexpr int AllFontNameEig = 35700;
constexpr int zeilenabstand = 35705;
constexpr int qrzcom_pw2 = 38823;
constexpr int nzeilenabstandGrossAllg = 38933;
constexpr int spaltencolor = 38934;
constexpr int nSpaltenHervorhebenAllg = 38938;
constexpr int SpaltenHervorhebenLog = 39158;
} // namespace SetupVxZusOffset

// The storage kind for the family's tables: ToProjecte::TestVXTreiber (projects/oProjecte.h).
enumTreiberTyp TestVXTreiber();

// The table names by kind.
inline constexpr const char *kSetupNamen[] = {"VXSETUP", "VXSETUP2", "VEMPSETP"};

class ToDatSetup : public ToDatTabellen<enumSetup, 3, &kSetupNamen>
{
public:
    // The family's tables open with the family's storage kind.
    bool Open(enumsetSetup was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);
    using ToDatTabellen::GetDB;
    TdbTreiber *GetDB(int was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                      bool TestTreiber);
    bool TestOpen(enumsetSetup was);

    // Field declarations and key function shared by the three tables.
    static const QStringList &felder();
    static QByteArray keyFunc(const uint8_t *rec, int keyNr);
    static void zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                         TSqLiteDriver *);

protected:
    TTabelle tabelle(enumSetup was, enumTreiberTyp TreiberTyp) const override;

private:
    bool oeffneEins(enumSetup kind, std::unique_ptr<TdbTreiber> &TreiberLocal,
                    enumTreiberTyp TreiberTyp);
};

// The descriptor of the setup tables; nullptr before startDatSetup and after stopDatSetup.
extern ToDatSetup *oDatSetup;

class TdbSetupBase
    : public TdbTabelleSaetze<ToDatSetup, oDatSetup, enumSetup, TSetupVx, TSetupVxZus, TSetupQd>
{
public:
    // VXSETUP works with the family's storage kind.
    TdbSetupBase(enumSetup Typ, enumTreiberTyp TreiberTyp)
        : TdbTabelleSaetze(Typ, Typ == eSetupVx ? TestVXTreiber() : TreiberTyp)
    {
    }

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    bool Add(enumDBAddTyp Fast = eDBAddFast) { return TdbTabelleSaetze::Add(Fast); }

    TSetupVx getRecVX() const { return neuRecVon<TSetupVx>(); }
    TSetupVxZus getRecVXZus() const { return neuRecVon<TSetupVxZus>(); }
    TSetupQd getRecQD() const { return neuRecVon<TSetupQd>(); }
    // Into both copies when the record is the object's kind.
    void setRec(const TSetupVx &r) { setzeRec(eSetupVx, r); }
    void setRec(const TSetupVxZus &r) { setzeRec(eSetupVxZus, r); }
    void setRec(const TSetupQd &r) { setzeRec(eSetupQd, r); }

    TSetupQd &iRecSetupQD = iRecVon<TSetupQd>();

protected:
    int autoNummerOffset() const override { return int(offsetof(TSetupQd, autore)); }

private:
    template <typename Rec> void setzeRec(enumSetup art, const Rec &r)
    {
        if (Typ == art)
            iRecVon<Rec>() = neuRecVon<Rec>() = r;
    }
};

class TdbSetup : public TdbSetupBase
{
public:
    using TdbSetupBase::TdbSetupBase;
};

namespace qddata {
inline constexpr auto startDatSetup = starteTabellen<oDatSetup>;
inline constexpr auto stopDatSetup = stoppeTabellen<oDatSetup>;
} // namespace qddata
