#pragma once
// The label-stock and card-format tables VEMP1001, VEMP1EE1, VEMP1002 and VEMP1EE2: their
// records, their descriptor and the table class that reads and writes them.
#include "base/qvstring.h"
#include "data/dbTabelle.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumEtikKarte : uint8_t {
    eLabelEtiketten = 0,    // VEMP1001, catalogue label stocks
    eLabelEtikettenEig = 1, // VEMP1EE1, own label stocks
    eLabelKarten = 2,       // VEMP1002, catalogue card formats
    eLabelKartenEig = 3     // VEMP1EE2, own card formats
};
// A set of tables: bit n for table n; 15 is all four.
using enumsetEtikKarte = uint8_t;
constexpr enumsetEtikKarte etikKarteBit(enumEtikKarte e)
{
    return enumsetEtikKarte(1u << e);
}
constexpr enumsetEtikKarte kAlleEtikKarte = 15;

#pragma pack(push, 1)
// One label stock; every length in centimetres.
struct TEtiketten
{
    int32_t dele;
    qvstring10 Gruppe;
    qvstring55 Name;
    double Breite;
    double Hoehe;
    uint8_t AnzVert;
    uint8_t AnzHoriz;
    double lRand;
    double oRand;
    double HAbstand;
    double VAbstand;
    uint8_t FormatBlatt;
    double BlattBreite;
    double BlattHoehe;
    double IDM;
    double ADM;
    uint8_t dummy[34];
};

// One card format; lengths in centimetres.
struct TKarten
{
    int32_t dele;
    qvstring10 Gruppe;
    qvstring20 Name;
    uint8_t Format;
    double BlattBreite;
    double BlattHoehe;
    uint8_t dummy[50];
};
#pragma pack(pop)

static_assert(sizeof(TEtiketten) == 188);
static_assert(sizeof(TKarten) == 103);
static_assert(offsetof(TEtiketten, Gruppe) == 4 && offsetof(TEtiketten, Name) == 15);
static_assert(offsetof(TEtiketten, Breite) == 71 && offsetof(TEtiketten, Hoehe) == 79);
static_assert(offsetof(TEtiketten, AnzVert) == 87 && offsetof(TEtiketten, AnzHoriz) == 88);
static_assert(offsetof(TEtiketten, lRand) == 89 && offsetof(TEtiketten, oRand) == 97);
static_assert(offsetof(TEtiketten, HAbstand) == 105 && offsetof(TEtiketten, VAbstand) == 113);
static_assert(offsetof(TEtiketten, FormatBlatt) == 121 && offsetof(TEtiketten, BlattBreite) == 122);
static_assert(offsetof(TEtiketten, BlattHoehe) == 130 && offsetof(TEtiketten, IDM) == 138);
static_assert(offsetof(TEtiketten, ADM) == 146 && offsetof(TEtiketten, dummy) == 154);
static_assert(offsetof(TKarten, Gruppe) == 4 && offsetof(TKarten, Name) == 15);
static_assert(offsetof(TKarten, Format) == 36 && offsetof(TKarten, BlattBreite) == 37);
static_assert(offsetof(TKarten, BlattHoehe) == 45 && offsetof(TKarten, dummy) == 53);

// Widths of the key parts of a stock or card reference.
constexpr int kEtikKarteGruppeLaenge = 10;
constexpr int kEtikKarteNameKeyLaenge = 20;

// The 30-character reference of a stock or card: group padded or cut to 10, name to 20.
QString EtikKarteSchluessel(const QString &Gruppe, const QString &Name);
// Whether two group/name pairs name the same row, as the table compares keys: without case,
// the name by its first 20 characters.
bool GleicherEtikKarteSchluessel(const QString &g1, const QString &n1, const QString &g2,
                                 const QString &n2);

// The table names by kind.
inline constexpr const char *kEtikKarteNamen[] = {"VEMP1001", "VEMP1EE1", "VEMP1002",
                                                     "VEMP1EE2"};

class ToDatEtikKarte : public ToDatTabellen<enumEtikKarte, 4, &kEtikKarteNamen>
{
public:
    bool inKorrektur = false;

    // Whether table was holds a row, asked without opening or making it; the ISAM engine
    // always answers yes.
    bool HatZeilen(enumEtikKarte was, enumTreiberTyp TreiberTyp) const;

    // A complete close of the stocks runs their correction first.
    void Close(enumsetEtikKarte was, bool closekomplett, std::unique_ptr<TdbTreiber> &TreiberLocal,
               enumTreiberTyp TreiberTyp);
    void Korrektur(enumDBKorrektur eK, enumsetEtikKarte was, enumTreiberTyp TreiberTyp,
                   std::unique_ptr<TdbTreiber> &TreiberLocal);

    // ISAM key text of key keyNr of a stock (karte false) or card record.
    static QByteArray keyFunc(const uint8_t *rec, int keyNr, bool karte);

protected:
    TTabelle tabelle(enumEtikKarte was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor of the four tables; nullptr before startDatEtikKarte and after
// stopDatEtikKarte.
extern ToDatEtikKarte *oDatEtikKarte;

class TdbEtikKarteBase : public TdbTabelleSaetze<ToDatEtikKarte, oDatEtikKarte, enumEtikKarte,
                                                 TEtiketten, TKarten>
{
public:
    using TdbTabelleSaetze::TdbTabelleSaetze;

    QString getHauptKeyStr() override;
    uint8_t getHauptKeyNr() override { return 1; }

    QString Gruppe() const;
    void SetGruppe(const QString &s);
    QString Name() const;
    void SetName(const QString &s);
    double Breite() const;
    void SetBreite(double d);
    double Hoehe() const;
    void SetHoehe(double d);
    double lRand() const;
    void SetlRand(double d);
    double oRand() const;
    void SetoRand(double d);
    double hAbstand() const;
    void SethAbstand(double d);
    double vAbstand() const;
    void SetvAbstand(double d);
    double IDM() const;
    void SetIDM(double d);
    double ADM() const;
    void SetADM(double d);
    uint8_t AnzVert() const;
    void SetAnzVert(uint8_t b);
    uint8_t AnzHoriz() const;
    void SetAnzHoriz(uint8_t b);
    uint8_t FormatBlatt() const;
    void SetFormatBlatt(uint8_t b);
    double BlattBreite() const;
    void SetBlattBreite(double d);
    double BlattHoehe() const;
    void SetBlattHoehe(double d);

    TEtiketten &iRecEtiketten = iRecVon<TEtiketten>();
    TKarten &iRecKarten = iRecVon<TKarten>();
    TEtiketten &neuRecEtiketten = neuRecVon<TEtiketten>();
    TKarten &neuRecKarten = neuRecVon<TKarten>();

protected:
    bool istEtikette() const { return Typ == eLabelEtiketten || Typ == eLabelEtikettenEig; }
    bool istKarte() const { return Typ == eLabelKarten || Typ == eLabelKartenEig; }
    // Stocks use TEtiketten, cards TKarten.
    int satzArt() const override { return istEtikette() ? 0 : istKarte() ? 1 : -1; }
    // A row is written at the full length of its record.
    int schreibLaenge() const override { return satzGroesse(); }
};

class TdbEtikKarte : public TdbEtikKarteBase
{
public:
    using TdbEtikKarteBase::TdbEtikKarteBase;
    // For reading only: a table that holds no row is neither opened nor made, and every read
    // finds nothing. A screen that shows the formats thus stores nothing.
    enum class Lesen { NurGefuellt };
    TdbEtikKarte(enumEtikKarte Typ, enumTreiberTyp TreiberTyp, Lesen);
    // Opens a table left closed before a write, making it where it is missing; false when it
    // cannot be opened.
    bool ZumSchreiben();

    // The row of exactly this group and name (only the first 20 characters of the name
    // count); false when there is none.
    bool FindeGruppeName(const QString &Gruppe, const QString &Name);
    // The same for a 30-character reference: group in characters 1-10, name from 11 on.
    bool FindeGruppeName(const QString &GruppeName);
    void Korrektur() {}
};

namespace qdlabel {
void startDatEtikKarte();
void stopDatEtikKarte();
} // namespace qdlabel
