// Hand-written accessors of the label, evaluation, window and entry settings: split texts,
// blocks, arrays, the note text and the values per entry layout.
#include "projects/FelderLabelFenster.h"

#include "base/oStrings.h"
#include "data/oSetups.h"
#include "projects/ProjectFelder.h"

#include <algorithm>
#include <cstring>

using namespace qdprojects;

namespace {

// The printer name is split over two separate places, 15 characters in the first and 14 in the
// second, so 29 at most. drucker and setdrucker have to treat them as a pair.
constexpr FeldDef kDrucker1 = QDLF_LABEL(3218, Text, 15);
constexpr FeldDef kDrucker2 = QDLF_LABEL(3282, Text, 14);
constexpr FeldDef kLBB = QDLF_LABEL(3317, Byte, 0);
// The note consists of a length at 12 and its characters at 1016. Both definitions fill the same
// one of the five offsets, the fourth, and leave the others at -1.
constexpr FeldDef kNotizLaenge = QDLF_DEF(-1, -1, -1, 12, -1, Integer, 0, kNotizArten, false);
constexpr FeldDef kNotiz = QDLF_DEF(-1, -1, -1, 1016, -1, Byte, 0, kNotizArten, false);
constexpr FeldDef kFavoriten = QDLF_PROJ0(4725, Byte);
constexpr FeldDef kAktlbmode = QDLF_PROJ(14291, Byte, 0);
constexpr FeldDef kLEScaleI = QDLF_PROJ(14391, SmallInt, 0);
constexpr FeldDef kSplitterObenUnten = QDLF_PROJ(14580, Word, 0);

constexpr int kLBBGroesse = int(sizeof(TLabelBlock));
// Taken from the record's member, so the limits used when reading and writing the note follow the
// block if its size changes.
constexpr int kNotizGroesse = int(sizeof(TRecLabelNotiz::Notiz));
// Highest index the single-column setters accept, counted from 1. At two bytes per entry, entry 52
// starts 102 bytes into the array.
constexpr int kSpaltenMax = 52;

// Splitter entry of a pane in the array at ofs (pane code n at ofs + 2 (n - 1)); the code 0
// has no entry.
int splitterOrt(int ofs, enumLEFenster fenster)
{
    // With ofs 1000, efLog (code 1) lies at 1000 and efStat (code 2) at 1002. Code 0 belongs to
    // efEingabe; without the check its position would fall two bytes before the array. Only the
    // standard layout uses these entries, the other layouts go through getSplitterExtern and
    // setSplitterExtern.
    const int n = LEFenster2byte(fenster);
    return n == 0 ? kKeinOrt : ofs + 2 * (n - 1);
}

FeldDef splitterDef(int ofs)
{
    // Built on each call because the offset depends on the pane; the other definitions here are
    // fixed constants.
    return QDLF_PROJ(ofs, Word, 0);
}

} // namespace

// These codes are what the pane setters store and what splitterOrt turns into positions, so
// renumbering them would change the meaning of stored settings and shift the splitter entries.
// efNone has a code of its own, 6, and 12 is not assigned.
uint8_t LEFenster2byte(enumLEFenster f)
{
    switch (f) {
    case efNone:
        return 6;
    case efEingabe:
        return 0;
    case efLog:
        return 1;
    case efStat:
        return 2;
    case efCluster:
        return 3;
    case efKarte:
        return 4;
    case efSat:
        return 5;
    case efRunde:
        return 7;
    case efWeitere:
        return 8;
    case efQuickCheck:
        return 9;
    case efSchnelleingabe:
        return 10;
    case efWebBrowserHaupt1:
        return 11;
    case efWebBrowserHaupt2:
        return 13;
    }
    // A value that matches no case gets 0, the same code as efEingabe.
    return 0;
}

// Turns a stored code back into a pane. It mirrors LEFenster2byte except for 0: a zeroed byte
// reads as efNone, and so does efEingabe once it has been stored. Code 6, 12 and unknown codes
// also give efNone, so a new pane needs its case in both functions.
enumLEFenster Byte2LEFenster(uint8_t b)
{
    switch (b) {
    case 1:
        return efLog;
    case 2:
        return efStat;
    case 3:
        return efCluster;
    case 4:
        return efKarte;
    case 5:
        return efSat;
    case 7:
        return efRunde;
    case 8:
        return efWeitere;
    case 9:
        return efQuickCheck;
    case 10:
        return efSchnelleingabe;
    case 11:
        return efWebBrowserHaupt1;
    case 13:
        return efWebBrowserHaupt2;
    default:
        return efNone;
    }
}

// --- Label rows

QString TProjectFelder::drucker() const
{
    // Joining works without a separator because setdrucker fills the first part completely before
    // it uses the second.
    return feldText(kDrucker1) + feldText(kDrucker2);
}

void TProjectFelder::setdrucker(const QString &s)
{
    // A name of 20 characters puts 15 into the first part and 5 into the second. For a name of 15
    // or fewer, mid returns an empty text, and writing it clears what a longer earlier name left
    // in the second part.
    setFeldText(kDrucker1, s.left(kDrucker1.breite));
    setFeldText(kDrucker2, s.mid(kDrucker1.breite));
}

void TProjectFelder::getLBB(TLabelBlock &ziel) const
{
    leseBlock(kLBB, ziel);
}

void TProjectFelder::setLBB(const TLabelBlock &block)
{
    schreibeBlock(kLBB, block);
}

void TProjectFelder::clearLBB()
{
    // Zeroes the block in place. Without a place to write to, nothing happens and the caller is
    // not told.
    if (uint8_t *p = schreibOrt(kLBB))
        std::memset(p, 0, kLBBGroesse);
}

// --- Note rows

QString TProjectFelder::SNotiz() const
{
    // No place for the note gives an empty text, the same answer as a note of length 0.
    const uint8_t *p = leseOrt(kNotiz);
    if (!p)
        return QString();
    // The stored length comes from a shared row: never read past the block.
    const int n = std::clamp<int>(int32_t(feldZahl(kNotizLaenge)), 0, kNotizGroesse);
    QString s;
    s.reserve(n);
    // One byte becomes one character, so the stored length counts both. A multi-byte encoding
    // would break this and the limit in setSNotiz.
    for (int i = 0; i < n; ++i)
        s.append(oStrings().qvAnsichar2Char(char(p[i])));
    return s;
}

void TProjectFelder::setSNotiz(const QString &s)
{
    // Checked before the length is written, so length and text change together or not at all.
    uint8_t *p = schreibOrt(kNotiz);
    if (!p)
        return;
    // A longer text keeps what fits into the block.
    const int n = std::min<int>(int(s.size()), kNotizGroesse);
    // The length alone marks the end of the note. Writing "XY" over "ABCDE" sets it to 2 and
    // leaves the bytes of "CDE" behind it, which SNotiz no longer reads.
    setFeldZahl(kNotizLaenge, n);
    for (int i = 0; i < n; ++i)
        p[i] = uint8_t(oStrings().Char2qvAnsichar(s.at(i)));
}

// --- Evaluation lists

#define QDLF_LISTE_DEF(L, ofsIndexe, ofsSpalten)                                                   \
    void TProjectFelder::L##SpaltenIndexe(TarrByteMaxDBBlock &ziel) const                          \
    {                                                                                              \
        leseBlock(QDLF_AUSW(ofsIndexe, Byte, 0), ziel);                                            \
    }                                                                                              \
    void TProjectFelder::set##L##SpaltenIndexe(const TarrByteMaxDBBlock &a)                        \
    {                                                                                              \
        schreibeBlock(QDLF_AUSW(ofsIndexe, Byte, 0), a);                                           \
    }                                                                                              \
    void TProjectFelder::L##Spalten_(TarrSmallIntMaxDBBlock &ziel) const                           \
    {                                                                                              \
        leseBlock(QDLF_AUSW(ofsSpalten, SmallInt, 0), ziel);                                       \
    }                                                                                              \
    void TProjectFelder::set##L##Spalten_(const TarrSmallIntMaxDBBlock &a)                         \
    {                                                                                              \
        schreibeBlock(QDLF_AUSW(ofsSpalten, SmallInt, 0), a);                                      \
    }                                                                                              \
    bool TProjectFelder::set##L##Spalte(int32_t index, int32_t wert)                               \
    {                                                                                              \
        uint8_t *p = schreibOrt(QDLF_AUSW(ofsSpalten, SmallInt, 0));                               \
        if (!p || index < 1 || index > kSpaltenMax)                                                \
            return false;                                                                          \
        p += 2 * (index - 1);                                                                      \
        int16_t alt;                                                                               \
        std::memcpy(&alt, p, 2);                                                                   \
        if (alt == wert)                                                                           \
            return false;                                                                          \
        const uint16_t neu = uint16_t(wert);                                                       \
        std::memcpy(p, &neu, 2);                                                                   \
        return true;                                                                               \
    }
// Creates five methods for each list: reading and writing the index block, reading and writing the
// column block, and setting a single column. The single setter counts from 1 and returns true only
// when it changed the stored number, so false covers an equal value, an index outside 1 to 52 and
// a missing place alike. It keeps the low 16 bits: -1 reads back as -1, but 70000 is stored as
// 4464. The entries are copied with memcpy because their position in the row need not be aligned.
QDLF_LISTEN(QDLF_LISTE_DEF)
#undef QDLF_LISTE_DEF

// --- Project rows: favourites, entry layouts, splitters, scale

void TProjectFelder::QSOFelderFavoriten(TarrByteMaxDBBlock &ziel) const
{
    leseBlock(kFavoriten, ziel);
}

void TProjectFelder::setQSOFelderFavoriten(const TarrByteMaxDBBlock &a)
{
    schreibeBlock(kFavoriten, a);
}

// Opens every generated method below with the same two locals. lbmode indexes d directly, so the
// offsets have to stand in the order of the enumerators: standard, paper, XPress. gueltig has to
// be tested before d is indexed, since a larger mode would reach past the three entries.
#define QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
    static constexpr FeldDef d[3] = {QDLF_PROJ(oStd, Byte, 0), QDLF_PROJ(oPapier, Byte, 0),        \
                                     QDLF_PROJ(oXPress, Byte, 0)};                                 \
    const bool gueltig = lbmode <= eLELayoutXPress;
// Panes are stored as their code, not as the enum value, so both directions go through the
// conversion functions above. For an invalid mode the getter answers efNone and the setter writes
// nothing.
#define QDLF_MODUS_DEF_PANE(get, set, oStd, oPapier, oXPress)                                      \
    enumLEFenster TProjectFelder::get(enumLELayoutMode lbmode) const                               \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        return gueltig ? Byte2LEFenster(uint8_t(feldZahl(d[lbmode]))) : efNone;                    \
    }                                                                                              \
    void TProjectFelder::set(enumLEFenster fenster, enumLELayoutMode lbmode)                       \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        if (gueltig)                                                                               \
            setFeldZahl(d[lbmode], LEFenster2byte(fenster));                                       \
    }
// For an invalid mode the flag reads as false, which a caller can't tell from a stored false.
#define QDLF_MODUS_DEF_FLAG(get, set, oStd, oPapier, oXPress)                                      \
    bool TProjectFelder::get(enumLELayoutMode lbmode) const                                        \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        return gueltig && feldBool(d[lbmode]);                                                     \
    }                                                                                              \
    void TProjectFelder::set(bool v, enumLELayoutMode lbmode)                                      \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        if (gueltig)                                                                               \
            setFeldBool(d[lbmode], v);                                                             \
    }
// The getter narrows to eight bits and answers 0 for an invalid mode; the setter takes a wider
// number and hands it on unchecked.
#define QDLF_MODUS_DEF_BYTE(get, set, oStd, oPapier, oXPress)                                      \
    uint8_t TProjectFelder::get(enumLELayoutMode lbmode) const                                     \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        return gueltig ? uint8_t(feldZahl(d[lbmode])) : 0;                                         \
    }                                                                                              \
    void TProjectFelder::set(int32_t v, enumLELayoutMode lbmode)                                   \
    {                                                                                              \
        QDLF_MODUS_DEFS(oStd, oPapier, oXPress)                                                    \
        if (gueltig)                                                                               \
            setFeldZahl(d[lbmode], v);                                                             \
    }
// The form column of the list picks the macro: an entry marked PANE expands QDLF_MODUS_DEF_PANE. A
// new form needs a macro with that ending, defined before the list is expanded.
#define QDLF_MODUS_DEF(form, get, set, oStd, oPapier, oXPress)                                     \
    QDLF_MODUS_DEF_##form(get, set, oStd, oPapier, oXPress)
// The bodies of these accessors exist only through this expansion, so a search for one of their
// names leads to the list QDLF_MODUS_FELDER, where its offsets stand too. The helper macros are
// needed up to this point and are removed right after.
QDLF_MODUS_FELDER(QDLF_MODUS_DEF)
#undef QDLF_MODUS_DEF
#undef QDLF_MODUS_DEF_PANE
#undef QDLF_MODUS_DEF_FLAG
#undef QDLF_MODUS_DEF_BYTE
#undef QDLF_MODUS_DEFS

#define QDLF_SPLITTER_DEF(get, set, ofs, key)                                                      \
    uint16_t TProjectFelder::get(enumLEFenster fenster, enumLELayoutMode lbmode) const             \
    {                                                                                              \
        if (lbmode != eLELayoutStd)                                                                \
            return getSplitterExtern(QStringLiteral(key), fenster, lbmode);                        \
        const int o = splitterOrt(ofs, fenster);                                                   \
        return o == kKeinOrt ? 0 : uint16_t(feldZahl(splitterDef(o)));                             \
    }                                                                                              \
    void TProjectFelder::set(enumLEFenster fenster, int32_t wert, enumLELayoutMode lbmode)         \
    {                                                                                              \
        if (lbmode != eLELayoutStd) {                                                              \
            setSplitterExtern(QStringLiteral(key), fenster, wert, lbmode);                         \
            return;                                                                                \
        }                                                                                          \
        const int o = splitterOrt(ofs, fenster);                                                   \
        if (o != kKeinOrt)                                                                         \
            setFeldZahl(splitterDef(o), wert);                                                     \
    }
QDLF_SPLITTER(QDLF_SPLITTER_DEF)
#undef QDLF_SPLITTER_DEF

uint16_t TProjectFelder::getSplitterExtern(const QString &, enumLEFenster, enumLELayoutMode) const
{
    return 0;
}

void TProjectFelder::setSplitterExtern(const QString &, enumLEFenster, int32_t, enumLELayoutMode) {}

uint16_t TProjectFelder::getsplitterobenunten_(enumLELayoutMode lbmode) const
{
    // Supplies the global switch; splitterObenUnten takes it as a parameter and so does not depend
    // on that state itself.
    return splitterObenUnten(lbmode, ToSetups::VX7Schalter);
}

uint16_t TProjectFelder::splitterObenUnten(enumLELayoutMode lbmode, bool modern) const
{
    // Without the modern switch the answer is 0 whatever is stored, and the stored value stays
    // untouched.
    if (!modern)
        return 0;
    uint16_t w = lbmode == eLELayoutStd
                     ? uint16_t(feldZahl(kSplitterObenUnten))
                     : getSplitterExtern(QStringLiteral("sou"), enumLEFenster(1), lbmode);
    // 0 passes through unchanged, while other values are brought into 60 to 200: 45 becomes 60,
    // 150 stays and 300 becomes 200. The number is unsigned here, so a stored -1 arrives as 65535
    // and also becomes 200.
    if (w != 0 && w < 60)
        w = 60;
    else if (w > 200)
        w = 200;
    return w;
}

void TProjectFelder::setsplitterobenunten_(int32_t wert, enumLELayoutMode lbmode)
{
    // Stores the value without the limits above; they apply on reading only, so a stored 300 stays
    // 300 in the row and reads as 200.
    if (lbmode == eLELayoutStd)
        setFeldZahl(kSplitterObenUnten, wert);
    else
        setSplitterExtern(QStringLiteral("sou"), enumLEFenster(1), wert, lbmode);
}

enumLELayoutMode TProjectFelder::aktlbmode() const
{
    // The stored numbers are 0, 2 and 3, not the enum values, so a plain cast would be wrong in
    // either direction. A 1 or any unknown number reads as the standard layout.
    switch (feldZahl(kAktlbmode)) {
    case 2:
        return eLELayoutPapier;
    case 3:
        return eLELayoutXPress;
    default:
        return eLELayoutStd;
    }
}

void TProjectFelder::setaktlbmode(enumLELayoutMode m)
{
    // Counterpart of aktlbmode, so both have to change together. There is no default: a value
    // outside the three modes leaves the stored number as it is.
    switch (m) {
    case eLELayoutStd:
        setFeldZahl(kAktlbmode, 0);
        break;
    case eLELayoutPapier:
        setFeldZahl(kAktlbmode, 2);
        break;
    case eLELayoutXPress:
        setFeldZahl(kAktlbmode, 3);
        break;
    }
}

int16_t TProjectFelder::LEScaleI() const
{
    // Keeps two cases apart: 0 means there is no place for the scale at all, whereas a place that
    // holds 0 reads as 100. Without this check both would give 100.
    if (!leseOrt(kLEScaleI))
        return 0;
    const int16_t v = int16_t(feldZahl(kLEScaleI));
    return v == 0 ? 100 : v;
}

void TProjectFelder::setLEScaleI(int32_t v)
{
    // Stored as given, so writing 0 makes LEScaleI return 100 again.
    setFeldZahl(kLEScaleI, v);
}
