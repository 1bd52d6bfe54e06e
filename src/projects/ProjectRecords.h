#pragma once
// Row kinds of the project-family tables and the stored records of each kind.
#include "base/qvstring.h"
#include "projects/LBFeld.h"

#include <QString>
#include <cstddef>
#include <cstdint>

enum enumProject : uint8_t {
    eProjectProject = 0,
    eProjectProjectVx2 = 1,
    eProjectAuswertung = 2,
    eProjectLabel = 3,
    eProjectLabelVorlage = 4,
    eProjectLabelVorlage2 = 5,
    eProjectLabelBsp = 6,
    eProjectLabelTemp = 7,
    eProjectLabelNotiz = 8,
    eProjectVorlageNotiz = 9,
    eProjectAuswertungNotiz = 10,
    eProjectEingabe = 11,
    eProjectProjectTemp = 12,
};

// A set of kinds: bit = 1 shl kind.
using enumsetProject = uint16_t;
constexpr enumsetProject projectBit(enumProject p)
{
    return enumsetProject(1u << p);
}

#pragma pack(push, 1)
struct TRecProject
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring20 Name;
    uint8_t LL[3073] = {};
    int32_t LBlockGroesse = 0;
    int32_t DSAnzahl = 0;
    int32_t _lfdNummer = 0;
    uint8_t d1[57] = {};
    int32_t prefposx = 0;
    int32_t prefPosy = 0;
    uint8_t d2[1702] = {};
    TLBFelderVX3_50 LBFelder_50;
    uint8_t d3[350] = {};
    qvstring200 Bemerkung;
    uint8_t d4[1146] = {};
    qvstring10 eqslordner;
    uint8_t d5[337] = {};
    TLBFelderVX3_10 LBFelder_10;
    uint8_t d6[420] = {};
    qvstring8 abweichendesRufzeichen;
    qvstring11 abweichendeRegnummer;
    uint8_t d7[132] = {};
    uint8_t LBB[40000] = {};
};

struct TAuswertung
{
    int32_t Dele = 0;
    int32_t autore = 0;
    qvstring100 Name;
    qvstring100 Bemerkung;
    uint8_t d1[3368] = {};
    TLBFelderVX3_50 LBFelder_50;
    uint8_t d2[1259] = {};
    TLBFelderVX3_10 LBFelder_10;
    uint8_t d3[8061] = {};
};

struct TRecLabel
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring10 Gruppe;
    qvstring20 Name;
    uint8_t d1[3135] = {};
    int32_t LBlockGroesse = 0;
    int32_t DSAnzahl = 0;
    int32_t lfdNummer = 0;
    uint8_t d2[130] = {};
    uint8_t Block[60000] = {};
};

struct TRecLabelNotiz
{
    int32_t dele = 0;
    int32_t autore = 0;
    int32_t LabelRef = 0;
    int32_t Laenge = 0;
    uint8_t dummy[1000] = {};
    uint8_t Notiz[60000] = {};
};

struct TEingabe
{
    int32_t dele = 0;
    int32_t autore = 0;
    qvstring20 Name;
    uint8_t LL[3073] = {};
    uint8_t autocheck = 0;
    uint8_t dummy[99] = {};
};
#pragma pack(pop)

static_assert(sizeof(TRecProject) == 54699);
static_assert(offsetof(TRecProject, autore) == 4);
static_assert(offsetof(TRecProject, Name) == 8);
static_assert(offsetof(TRecProject, LL) == 29);
static_assert(offsetof(TRecProject, LBlockGroesse) == 3102);
static_assert(offsetof(TRecProject, DSAnzahl) == 3106);
static_assert(offsetof(TRecProject, _lfdNummer) == 3110);
static_assert(offsetof(TRecProject, prefposx) == 3171);
static_assert(offsetof(TRecProject, prefPosy) == 3175);
static_assert(offsetof(TRecProject, LBFelder_50) == 4881);
static_assert(offsetof(TRecProject, Bemerkung) == 11231);
static_assert(offsetof(TRecProject, eqslordner) == 12578);
static_assert(offsetof(TRecProject, LBFelder_10) == 12926);
static_assert(offsetof(TRecProject, abweichendesRufzeichen) == 14546);
static_assert(offsetof(TRecProject, abweichendeRegnummer) == 14555);
static_assert(offsetof(TRecProject, LBB) == 14699);

static_assert(sizeof(TAuswertung) == 20098);
static_assert(offsetof(TAuswertung, Name) == 8);
static_assert(offsetof(TAuswertung, Bemerkung) == 109);
static_assert(offsetof(TAuswertung, LBFelder_50) == 3578);
static_assert(offsetof(TAuswertung, LBFelder_10) == 10837);

static_assert(sizeof(TRecLabel) == 63317);
static_assert(offsetof(TRecLabel, Gruppe) == 8);
static_assert(offsetof(TRecLabel, Name) == 19);
static_assert(offsetof(TRecLabel, LBlockGroesse) == 3175);
static_assert(offsetof(TRecLabel, lfdNummer) == 3183);
static_assert(offsetof(TRecLabel, Block) == 3317);

static_assert(sizeof(TRecLabelNotiz) == 61016);
static_assert(offsetof(TRecLabelNotiz, LabelRef) == 8);
static_assert(offsetof(TRecLabelNotiz, Laenge) == 12);
static_assert(offsetof(TRecLabelNotiz, dummy) == 16);
static_assert(offsetof(TRecLabelNotiz, Notiz) == 1016);

static_assert(sizeof(TEingabe) == 3202);
static_assert(offsetof(TEingabe, Name) == 8);
static_assert(offsetof(TEingabe, autocheck) == 3102);
static_assert(offsetof(TEingabe, dummy) == 3103);

namespace qdprojects {

// Record size of a kind (0 for kinds above 12).
int RecGroesse(enumProject Typ);
// Fixed part written for every row of the kind (equals RecGroesse where the whole record is
// stored).
int FesterTeil(enumProject Typ);
// Number of bytes stored for the record rec of kind Typ: the fixed part plus the used part of
// the block, that used length clamped into the block. 0 for kinds above 12.
int GespeicherteLaenge(enumProject Typ, const uint8_t *rec);

// Table name of a kind; Nr names the scratch label table ("QDLTMP" + four digits). projectName
// is the project table's name (chosen by the version rule).
QString TabellenName(enumProject Typ, uint8_t Nr, const QString &projectName);

// Name of the project table from the family program's path and data folder: the last of the
// version tests that fires wins ("vx4pro", "vx5pro" or "vx6pro").
QString ProjectTabellenName(const QString &OvadexPfadProg, const QString &OvadexPfadDaten);

// Main key text of the record rec of kind Typ, in the ISAM or the SQLite form.
QString HauptKeyStr(enumProject Typ, const uint8_t *rec, bool isam);

} // namespace qdprojects
