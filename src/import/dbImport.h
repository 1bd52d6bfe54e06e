/*
 * Defines the packed records of import heads and their field rows, the descriptor that opens both
 * tables and the classes that read, search and write them. A field row points to its head through
 * RefHaupt. TdbImport needs the descriptor oDatImport, so startDatImport has to run first. The
 * record layouts are fixed byte for byte and checked at compile time.
 */
#pragma once
// Predefined import formats: the heads (table VEMPIH: name, dBase flag, separator and the
// column of each QSO role) and their field rows (table VEMPIN).
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "projects/FelderLogStatTypen.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

// The values follow the order of kImportNamen and of the record types given to TdbTabelleSaetze:
// field rows first, then heads. Renumbering them means reordering both.
enum enumImport : uint8_t { eImportNeben = 0, eImport = 1 };
using enumsetImport = uint8_t;
inline constexpr auto importBit = tabBit<enumImport>;

#pragma pack(push, 1)
struct TImport
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring30 Name;
    uint8_t IsDBF = 0;
    char TrennZ = 0;
    int32_t RufZNr = 0;
    int32_t ModeNr = 0;
    int32_t FreqNr = 0;
    int32_t BandNr = 0;
    uint8_t QSLrNr = 0;
    uint8_t DXCCNr = 0;
    uint8_t DOKNr = 0;
    uint8_t IOTANr = 0;
    uint8_t LocatorNr = 0;
    uint8_t DatumNr = 0;
    uint8_t UTCNr = 0;
    uint8_t CQNr = 0;
    uint8_t KontinentNr = 0;
    uint8_t StateNr = 0;
    uint8_t CountyNr = 0;
    uint8_t WAENr = 0;
    uint8_t QSLsNr = 0;
    uint8_t ITUNr = 0;
    uint8_t NameNr = 0;
    uint8_t QTHNr = 0;
    // Expands to 34 byte fields at offsets 73 to 106; LogNotizNr follows at 107. Adding a role to
    // this list shifts what comes after it and breaks the checks below.
    QD_ROLLEN_RST_BIS_CALLREM(QD_ROLLE_BYTE)
    uint8_t LogNotizNr = 0;
    uint8_t CallNotizNr = 0;
    uint8_t CPrefixNr = 0;
    uint8_t CSuffixNr = 0;
    QD_ROLLEN_L7_BIS_M10(QD_ROLLE_BYTE)
    uint8_t SubmodeNr = 0;
    // Reserve that fills the record up to 141 bytes. A new one-byte field goes in front of it and
    // shortens it from 21 to 20, so that the size stays the same.
    uint8_t dummy[21] = {};
};

struct TImportNeben
{
    int32_t Dele = 0;
    int32_t autore = 0;
    int32_t RefHaupt = 0;
    qvstring20 Feldname;
    uint8_t AnzChar = 0;
    uint8_t dummy[20] = {};
};
#pragma pack(pop)

// The offsets hold only with one-byte packing and a length byte in front of each string: Name
// starts at 8 and takes 1 + 30 bytes, so IsDBF lies at 39, TrennZ at 40 and RufZNr at 41.
static_assert(sizeof(TImport) == 141);
static_assert(offsetof(TImport, Name) == 8 && offsetof(TImport, IsDBF) == 39);
static_assert(offsetof(TImport, RufZNr) == 41 && offsetof(TImport, QSLrNr) == 57);
static_assert(offsetof(TImport, SubmodeNr) == 119 && offsetof(TImport, dummy) == 120);
static_assert(sizeof(TImportNeben) == 54);
static_assert(offsetof(TImportNeben, Feldname) == 12 && offsetof(TImportNeben, AnzChar) == 33);
static_assert(offsetof(TImportNeben, autore) == offsetof(TImport, autore));

// Must agree with the capacity of TImport::Name; it is also the length of the heads' name key.
constexpr int kImportKopfNameLaenge = 30;

// The table names by kind.
inline constexpr const char *kImportNamen[] = {"VEMPIN", "VEMPIH"};

class ToDatImport : public ToDatTabellen<enumImport, 2, &kImportNamen>
{
public:
    // Set while Korrektur runs. It lies in the shared descriptor, so a nested call made through
    // another table object sees it too.
    bool inKorrektur = false;

    // Opening the heads completes them.
    bool Open(enumsetImport was, std::unique_ptr<TdbTreiber> &TreiberLocal,
              enumTreiberTyp TreiberTyp);
    // Completes the heads the program knows.
    void Korrektur(enumsetImport was, enumTreiberTyp TreiberTyp);

protected:
    TTabelle tabelle(enumImport was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor; nullptr before startDatImport and after stopDatImport.
extern ToDatImport *oDatImport;

class TdbImportBase
    : public TdbTabelleSaetze<ToDatImport, oDatImport, enumImport, TImportNeben, TImport>
{
public:
    using TdbTabelleSaetze::TdbTabelleSaetze;

    QString getHauptKeyStr() override;
    // The number of the autore key, to which getHauptKeyStr supplies the text; both must mean the
    // same key.
    uint8_t getHauptKeyNr() override { return 1; }

    TImport GetRecHaupt() const { return neuRecImport; }
    TImportNeben GetRecNeben() const { return neuRecImportNeben; }
    // Replaces the whole neuRec copy, autore and reserve included, without looking at Typ; the
    // argument's type decides which record is written.
    void SetRec(const TImport &r) { neuRecImport = r; }
    void SetRec(const TImportNeben &r) { neuRecImportNeben = r; }

    int32_t autore() const;
    QString Name() const;
    void setName(const QString &s);
    bool isDBF() const;
    void setisDBF(bool b);
    QChar Trennz() const;
    void setTrennz(QChar c);
    int32_t RefHaupt() const;
    uint8_t AnzChar() const;
    QString Feldname() const;

    // References bound once at construction to the record copies, one pair for each record type.
    // Because of them the class has no implicit copy assignment.
    TImportNeben &iRecImportNeben = iRecVon<TImportNeben>();
    TImport &iRecImport = iRecVon<TImport>();
    TImportNeben &neuRecImportNeben = neuRecVon<TImportNeben>();
    TImport &neuRecImport = neuRecVon<TImport>();

protected:
    int autoNummerOffset() const override { return int(offsetof(TImport, autore)); }
};

class TdbImport : public TdbImportBase
{
public:
    using TdbImportBase::TdbImportBase;
    bool FindeNr(int32_t Nr);
    bool FindeName(const QString &Name);
    bool FindeHauptNr(int32_t Haupt, int32_t Nr);
    bool SearchHaupt(int32_t Haupt, enumDBLimitTyp dbLimit, bool gleich);
    // Adds the heads "ADIF", "OVADEX", "OVADEX3" … "OVADEX6" that are missing.
    void Korrektur();
};

namespace qdimport {
inline constexpr auto startDatImport = starteTabellen<oDatImport>;
inline constexpr auto stopDatImport = stoppeTabellen<oDatImport>;
} // namespace qdimport
