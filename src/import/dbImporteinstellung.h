/*
 * Defines the packed record of one import definition, the descriptor of its table and the classes
 * that read, search and write it. The record joins form options, texts for each role and the
 * column numbers found for a foreign log. Its layout is fixed at 50664 bytes and checked at
 * compile time. The table object works through oDatImporteinstellung, which has to be started
 * first.
 */
#pragma once
// Import definitions (table VXIMPORT): how a foreign text log is read — separator or fixed
// columns, qualifier, first line, column table, date pictures and the column of each QSO role.
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "projects/FelderLogStatTypen.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>

enum enumImporteinstellung : uint8_t { eImporteinstellung = 0 };
using enumsetImporteinstellung = uint8_t;
inline constexpr auto importeinstellungBit = tabBit<enumImporteinstellung>;

#pragma pack(push, 1)
// Strings take one length byte plus their capacity, and nothing is aligned: name starts at 8 and
// takes 51 bytes, so iFormimportart lies at 59. Inserting, widening or reordering a field moves
// what follows it, unless a reserve block takes up the difference.
struct TImporteinstellung
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring50 name;
    uint8_t iFormimportart = 0;
    qvstring255 iFormimportpfad;
    qvstring255 importdatei;
    uint8_t iFormoptionen[100] = {};
    qvstring199 iFormbemerkung;
    uint8_t iFormnmitdatenabgleich = 0;
    uint8_t iFormmitStatistikvoll = 0;
    uint8_t iForminneulog = 0;
    uint8_t iFormnmitautoqsl = 0;
    uint8_t iFormmitautoqslueberschreiben = 0;
    uint8_t iFormnwechselinneulog = 0;
    // 56 entries of 13 bytes make 728, which leads from offset 878 to RolleVTxt at 1606. The roles
    // l7 to m10, cprefix and csuffix have their texts further down, so a loop over these arrays
    // does not reach them.
    qvstring12 RolleTxt[56];   // RufZTxt … CallNotizTxt
    qvstring100 RolleVTxt[56]; // RufZVTxt … CallNotizVTxt
    // Reserve between the role texts and the assi fields; it keeps assiDateiTyp at offset 7522.
    uint8_t tleer[260] = {};
    uint8_t assiDateiTyp = 0;
    char assiTrennz = 0;
    uint8_t assiTrennzZusammen = 0;
    char assiTextzeichen = 0;
    int32_t assiErsteZeile = 0;
    // The checks below allow 33 bytes for each DBFeld: 52 of them lead from 7530 to 9246. A change
    // to that type's size would move the rest of the record.
    DBFeld assiDBBlock[52];
    uint8_t assiKeinLogbuch = 0;
    // From here to assiLogNotizNr lie 56 single bytes, offsets 9247 to 9302, so a column number
    // can be 255 at most. TImport holds the first four of these roles as int32_t, so larger
    // numbers do not fit here.
    uint8_t assiRufZNr = 0;
    uint8_t assiModeNr = 0;
    uint8_t assiFreqNr = 0;
    uint8_t assiBandNr = 0;
    uint8_t assiDatumNr = 0;
    uint8_t assiUTCNr = 0;
    uint8_t assiQSLrNr = 0;
    uint8_t assiDXCCNr = 0;
    uint8_t assiDOKNr = 0;
    uint8_t assiIOTANr = 0;
    uint8_t assiLocatorNr = 0;
    uint8_t assiCQNr = 0;
    uint8_t assiKontinentNr = 0;
    uint8_t assiStateNr = 0;
    uint8_t assiCountyNr = 0;
    uint8_t assiWAENr = 0;
    uint8_t assiQSLsNr = 0;
    uint8_t assiITUNr = 0;
    uint8_t assiNameNr = 0;
    uint8_t assiQTHNr = 0;
    QD_ROLLEN_RST_BIS_CALLREM(QD_ROLLE_BYTE_ASSI)
    uint8_t assiCallNotizNr = 0;
    uint8_t assiLogNotizNr = 0;
    // Has 52 entries like assiDBBlock, 4 bytes each, which leads from 9303 to 9511.
    int32_t assiqvTrenner[52] = {};
    uint8_t iFormqslersetzung = 0;
    qvstring6 iFormqslersetzungSS;
    qvstring6 iFormqslersetzungSJ;
    qvstring6 iFormqslersetzungSN;
    qvstring6 iFormqslersetzungRJ;
    qvstring6 iFormqslersetzungRN;
    uint8_t iFormeqslssetzen = 0;
    uint8_t iFormneqslrsetzen = 0;
    uint8_t iFormeqslutcsetzen = 0;
    uint8_t iFormeqslaendern = 0;
    char iFormeqslsc = 0;
    char iFormeqslrc = 0;
    uint8_t iFormneqslrsttausch = 0;
    uint8_t assiCPrefixNr = 0;
    uint8_t assiCSuffixNr = 0;
    qvstring12 cprefixTxt;
    qvstring12 csuffixTxt;
    uint8_t iFormlotwssetzen = 0;
    uint8_t iFormnlotwrsetzen = 0;
    uint8_t iFormlotwutcsetzen = 0;
    uint8_t iFormlotwaendern = 0;
    char iFormlotwsc = 0;
    char iFormlotwrc = 0;
    uint8_t iFormnlotwrsttausch = 0;
    qvstring12 LMTxt[8];   // l7Txt … l10Txt, m7Txt … m10Txt
    qvstring100 LMVTxt[8]; // l7VTxt … m10VTxt
    // Eight more column bytes at 10501 to 10508, apart from the run of 56 that starts at
    // assiRufZNr.
    QD_ROLLEN_L7_BIS_M10(QD_ROLLE_BYTE_ASSI)
    uint8_t iFormOnlineLog_s_setzen = 0;
    uint8_t iFormnOnlineLog_r_setzen = 0;
    uint8_t iFormOnlineLog_utc_setzen = 0;
    uint8_t iFormOnlineLog_aendern = 0;
    char iFormOnlineLog_sc = 0;
    char iFormOnlineLog_rc = 0;
    uint8_t iFormnOnlineLog_rsttausch = 0;
    uint8_t iFormTestVorhanden = 0;
    uint8_t iFormHotimport = 0;
    uint8_t assiSubModeNr = 0;
    uint8_t iFormeqslausinbox = 0;
    uint8_t iFormeqslinboxhaken = 0;
    uint8_t iFormDataumbenennenFT4 = 0;
    uint8_t iFormDataumbenennenVara = 0;
    // Reserve up to the fixed size: 50664 - 10523 = 40141. A new one-byte field goes in front of
    // it, the array shrinks to 40140 and the offset check for dummy becomes 10524.
    uint8_t dummy[40141] = {};
};
#pragma pack(pop)

// A failing check means that the layout has moved, and records stored with the old layout would be
// read at wrong offsets. Mend the struct, not the number; only the offset of dummy moves when
// reserve is used up.
static_assert(sizeof(TImporteinstellung) == 50664);
static_assert(offsetof(TImporteinstellung, autore) == 4);
static_assert(offsetof(TImporteinstellung, name) == 8);
static_assert(offsetof(TImporteinstellung, iFormbemerkung) == 672);
static_assert(offsetof(TImporteinstellung, RolleTxt) == 878);
static_assert(offsetof(TImporteinstellung, RolleVTxt) == 1606);
static_assert(offsetof(TImporteinstellung, assiDateiTyp) == 7522);
static_assert(offsetof(TImporteinstellung, assiErsteZeile) == 7526);
static_assert(offsetof(TImporteinstellung, assiDBBlock) == 7530);
static_assert(offsetof(TImporteinstellung, assiKeinLogbuch) == 9246);
static_assert(offsetof(TImporteinstellung, assiRufZNr) == 9247);
static_assert(offsetof(TImporteinstellung, assiLogNotizNr) == 9302);
static_assert(offsetof(TImporteinstellung, assiqvTrenner) == 9303);
static_assert(offsetof(TImporteinstellung, iFormqslersetzung) == 9511);
static_assert(offsetof(TImporteinstellung, assiCPrefixNr) == 9554);
static_assert(offsetof(TImporteinstellung, cprefixTxt) == 9556);
static_assert(offsetof(TImporteinstellung, LMTxt) == 9589);
static_assert(offsetof(TImporteinstellung, LMVTxt) == 9693);
static_assert(offsetof(TImporteinstellung, assiL7Nr) == 10501);
static_assert(offsetof(TImporteinstellung, iFormTestVorhanden) == 10516);
static_assert(offsetof(TImporteinstellung, iFormHotimport) == 10517);
static_assert(offsetof(TImporteinstellung, assiSubModeNr) == 10518);
static_assert(offsetof(TImporteinstellung, dummy) == 10523);

// The first two limits equal the capacities of name and iFormbemerkung and must change together
// with them.
constexpr int kImportNameLaenge = 50;
constexpr int kImportBemerkungLaenge = 199;
// Shorter than the name itself; used both for building the ISAM key and for searching it.
constexpr int kImportNameKeyLaenge = 30;

// The table names by kind.
inline constexpr const char *kImporteinstellungNamen[] = {"VXIMPORT"};

class ToDatImporteinstellung
    : public ToDatTabellen<enumImporteinstellung, 1, &kImporteinstellungNamen>
{
protected:
    TTabelle tabelle(enumImporteinstellung was, enumTreiberTyp TreiberTyp) const override;
};

// The descriptor; nullptr before startDatImporteinstellung and after its stop.
extern ToDatImporteinstellung *oDatImporteinstellung;

// A record is 50664 bytes: both copies lie on the heap.
class TdbImporteinstellungBase
    : public TdbTabelleSatz<ToDatImporteinstellung, oDatImporteinstellung, enumImporteinstellung,
                            TImporteinstellung, int(offsetof(TImporteinstellung, autore))>
{
public:
    using TdbTabelleSatz::TdbTabelleSatz;

    QString getHauptKeyStr() override;
    // Key 1 is autore, the key that getHauptKeyStr supplies the text for.
    uint8_t getHauptKeyNr() override { return 1; }

    int32_t getAutore() const;
    QString Name() const;
    QString Bemerkung() const;
    bool Hotimport() const;
    void setName(const QString &s);
    void setBemerkung(const QString &s);
    void setHotimport(bool b);

    // Returns a copy of all 50664 bytes by value; for a single field the accessors above are far
    // cheaper.
    TImporteinstellung getRecImporteinstellung() const { return neuRec; }
    void setRecImporteinstellung(const TImporteinstellung &r) { setRec(r); }

protected:
    // The one record type has index 0; -1 stands for a kind that has no record here.
    int satzArt() const override { return eigeneArt() ? 0 : -1; }

private:
    bool eigeneArt() const { return Typ == eImporteinstellung; }
};

class TdbImporteinstellung : public TdbImporteinstellungBase
{
public:
    using TdbImporteinstellungBase::TdbImporteinstellungBase;
    bool FindeNr(int32_t Nr);
    bool FindeName(const QString &s);
};

namespace qdimport {
inline constexpr auto startDatImporteinstellung = starteTabellen<oDatImporteinstellung>;
inline constexpr auto stopDatImporteinstellung = stoppeTabellen<oDatImporteinstellung>;
} // namespace qdimport
