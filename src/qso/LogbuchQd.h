#pragma once
// The QSO record TLogbuchQd with its 8000-byte field block, and the reader and writer of one
// field in every packing of the block (the older program's TLogBuchZ2000 included).
// The codec works on a record plus the project's log settings and field set; it opens no table.
#include "base/Seam.h"
#include "base/qvstring.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/LBFeld.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qdqso {

constexpr int kLBGroesse = 8000;
constexpr int kLogbuchQdGroesse = 8023;
constexpr int kTaggedWertMax = 253;   // characters of one tagged value
constexpr int kEigeneStringsMax = 50; // strings of an own-data record
constexpr int kEigeneStringMax = 255; // characters of one own-data string
constexpr int kGlobCNrMax = 100;
constexpr int kKopieNrFeld = 100; // field index of the copy number

// Packings of the block, by the file type byte of the log settings.
constexpr uint8_t kDateiTypDBase = 1;
constexpr uint8_t kDateiTypTrenn = 2;
constexpr uint8_t kDateiTypFest = 3;
constexpr uint8_t kDateiTypOvadexAlt = 5;
constexpr uint8_t kDateiTypEigene = 6;
constexpr uint8_t kDateiTypTrennLang = 7;
constexpr uint8_t kDateiTypStandard = 9;
constexpr uint8_t kDateiTypTrennLang14 = 14;
constexpr uint8_t kDateiTypTrennLang15 = 15;
constexpr uint8_t kDateiTypTrennLang16 = 16;

// A foreign log laid out in columns (dBase, separated or fixed lines).
constexpr bool istSpaltenTyp(uint8_t typ)
{
    switch (typ) {
    case kDateiTypDBase:
    case kDateiTypTrenn:
    case kDateiTypFest:
    case kDateiTypTrennLang:
    case kDateiTypTrennLang14:
    case kDateiTypTrennLang15:
    case kDateiTypTrennLang16:
        return true;
    default:
        return false;
    }
}

inline const QString kLogbuchprogrammAlt = QStringLiteral("OVADEX");

} // namespace qdqso

#pragma pack(push, 1)

struct TLogbuchQd
{
    int32_t dele = 0;
    int32_t autore = 0;
    int32_t LBLaenge = 0;
    uint8_t reserviert1 = 0;
    char reserviert2 = 0;
    char abgleich = 0;
    // In a print list: the number of the logbook QSO the row was copied from (0 unknown).
    int32_t LogNr = 0;
    uint8_t reserviert3[4] = {};
    char LB[qdqso::kLBGroesse] = {};
};

#pragma pack(pop)

static_assert(sizeof(TLogbuchQd) == qdqso::kLogbuchQdGroesse);
static_assert(offsetof(TLogbuchQd, LBLaenge) == 8);
static_assert(offsetof(TLogbuchQd, abgleich) == 14);
static_assert(offsetof(TLogbuchQd, LogNr) == 15);
static_assert(offsetof(TLogbuchQd, LB) == 23);

// What the codec needs of a logbook project: its log settings, name and field sets, and the
// mapping of global column numbers to the columns of a foreign log.
struct TQSOProjekt
{
    TLLogbuch LL{};
    QString Name;
    TLBFelderVX3_100 LBFelder{};    // the logbook's field set
    TLBFelderVX3_100 LBFelderEGB{}; // the field set with the award fields
    // Column of a foreign log for a global column number (0 when none); when unset, file
    // types 6 and 9 use the number itself and the others have no column.
    std::function<int32_t(int32_t GlobCNr)> GlobCNr2Feldindex;

    uint8_t DateiTyp() const { return LL.DateiTyp; }
    bool istOvadexAlt() const;
    int32_t Feldindex(int32_t GlobCNr) const;
    // The field that holds what a global column means: Feldindex, but on an own data file,
    // whose fields are positions, the call, date, mode, band or frequency field it was bound
    // with (0 when none).
    int32_t LogFeld(int32_t GlobCNr) const;
    // 1-based position of the descriptor with this global column number, 0 when none.
    int32_t GlobCNr2Internindex(int32_t GlobCNr) const;
    // True when a descriptor of the set (award set when EGB) has Wert = index.
    bool kenntFeld(int32_t index, bool EGB) const;
    // The column descriptor of a 1-based column, nullptr outside 1..52.
    const DBFeld *spalte(int32_t index) const;
};

class TdbProject;

// The context of a project row: its log settings, name, field sets and the column of every
// global column number, taken when it is called.
TQSOProjekt QSOProjektAus(TdbProject &projekt);

// The QSO a field is read from or written to: the record and, for logs of the older
// program, its own record.
struct TQSOSatz
{
    TLogbuchQd *rec = nullptr;
    TLogBuchZ2000 *z2000 = nullptr;
};

// Services of other parts of the program that field texts need; each may be unset, which
// gives the empty answer. The program installs them at start.
struct TQSODienste
{
    // Zero-based number of the copy the print layout is laying out.
    qdbase::Seam<int32_t()> DruckKopieNr;
    // QSL manager of a call (second list without via, else first list), empty when none.
    qdbase::Seam<QString(const QString &call)> QSLManager;
    // QSL bureau of a call, its QSL via and DXCC prefix; empty when none.
    qdbase::Seam<QString(const QString &call, const QString &via, const QString &dxcc)> QSLBureau;
    // Distance in km between two locators; false when they give none.
    qdbase::Seam<bool(const QString &eigLoc, const QString &loc, double &km)> LocLoc2Entf;
    // DXCC prefix of an ADIF entity number, empty for anything else.
    qdbase::Seam<QString(const QString &nr)> ADIFNr2DXCC;
    // County name of a county code, empty when no county has it.
    qdbase::Seam<QString(const QString &kz)> CountyName;
    // County code of a state and county name, empty when none.
    qdbase::Seam<QString(const QString &state, const QString &county)> CountyKZ;
    // County code of a county name alone, empty when none.
    qdbase::Seam<QString(const QString &county)> CountyKZNachName;
};

// The program-wide services; tests replace members for a scope (Seam::scoped).
TQSODienste &qsoDienste();

namespace qdqso {
// Text <-> the bytes of the block: the tagged packing and text lines use Windows-1252, the
// other packings keep each character's code (low byte).
QByteArray ansiBytes(const QString &s);
QByteArray codeBytes(const QString &s);
QString codeText(const QByteArray &b);
// The text line of the delimited and fixed-width packings (2 and 3): a length byte and the
// line from byte 1. A line longer than 255 bytes keeps 255 in its length byte and runs to
// the used length; a reader that only knows the length byte still sees its first 255 bytes.
constexpr int kTextZeileMax = kLBGroesse - 1;
// The bytes of such a record's block for a line (cut to kTextZeileMax); its used length is
// the result's size.
QByteArray textZeilenSatz(const QByteArray &zeile);
// The line of such a record.
QByteArray textZeile(const TLogbuchQd &r);
// The used length of such a record: the length byte and its line.
int32_t textZeilenLaenge(const TLogbuchQd &r);
// The fields of a delimited line: a field that begins with the qualifier runs to the closing
// qualifier, separators inside stay in it and a doubled qualifier stands for one; qualifier 0
// splits at every separator.
QStringList teileZeile(const QString &zeile, QChar trenn, QChar qualifier);
} // namespace qdqso

// Stores one field (the field index; the global column number for file type 9). True when
// the value was stored, also when cut to the field's limit; false when refused.
bool LbSetFeld(const TQSOProjekt &projekt, TQSOSatz satz, int32_t index, const QString &value);

// The text of one field by global column number, with the values derived for empty fields.
// EGB selects the field set with award fields. Never raises.
QString LbGetFeld(const TQSOProjekt &projekt, TQSOSatz satz, uint8_t GlobCNr, bool EGB);

// The raw text of field index i by the read rule of the project's packing (no normalisation).
QString LbRohFeld(const TQSOProjekt &projekt, const TLogbuchQd &rec, int32_t index, bool EGB);
