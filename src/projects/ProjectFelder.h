#pragma once
// Accessors of the stored fields of project-family rows. A row object (TdbProjectBase) derives
// from TProjectFelder and hands it the working copy of its record; each accessor looks at the
// row kind, reads or writes its bytes and answers 0, false or an empty text for kinds it does
// not serve.
//
// Plain fields are described once in a field table (FeldDef) and reached through the generic
// getters and setters below; the named accessors are generated from X-macro lists, so the
// accessors and their tests come from one table.
#include "projects/FelderLabelFenster.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/ProjectRecords.h"

#include <QString>
#include <cstdint>
#include <cstring>

namespace qdprojects {

// Stored representation of a field.
enum class FeldArt : uint8_t {
    ByteBool, // 0 / 0xFF written, any non-zero reads true
    Boolean,  // 0 / 1 written, any non-zero reads true
    Byte,     // unsigned 8 bits
    ShortInt, // signed 8 bits
    SmallInt, // signed 16 bits
    Word,     // unsigned 16 bits
    Integer,  // signed 32 bits
    Double,   // IEEE 754, 8 bytes
    Real48,   // 6-byte real of the old Pascal format
    AnsiChar, // one 8-bit character, 0 for none
    Text,     // qvstring<breite>: a length byte and breite characters
};

// Record a kind uses.
enum class RecArt : uint8_t { Project, Auswertung, Label, Notiz, Eingabe, Keiner };
RecArt recArtVon(enumProject Typ);

constexpr int kKeinOrt = -1;

// Kind sets used by most fields.
constexpr enumsetProject kProjectArten =
    projectBit(eProjectProject) | projectBit(eProjectProjectTemp);
constexpr enumsetProject kProjectArtenVx2 = kProjectArten | projectBit(eProjectProjectVx2);
constexpr enumsetProject kAuswertungArt = projectBit(eProjectAuswertung);
constexpr enumsetProject kLabelArten = projectBit(eProjectLabel) |
                                       projectBit(eProjectLabelVorlage) |
                                       projectBit(eProjectLabelVorlage2) |
                                       projectBit(eProjectLabelBsp) | projectBit(eProjectLabelTemp);
constexpr enumsetProject kNotizArten = projectBit(eProjectLabelNotiz) |
                                       projectBit(eProjectVorlageNotiz) |
                                       projectBit(eProjectAuswertungNotiz);
constexpr enumsetProject kEingabeArt = projectBit(eProjectEingabe);

// One stored field: its record offset in each record type that has it (kKeinOrt where not),
// its representation, the kinds that read their own record, the kinds that answer with the
// current logbook project's value, the kinds whose setter writes, and whether the stored
// value is the negation of the accessor's (Boolean kinds only).
struct FeldDef
{
    int ofsProject = kKeinOrt;
    int ofsAuswertung = kKeinOrt;
    int ofsLabel = kKeinOrt;
    int ofsNotiz = kKeinOrt;
    int ofsEingabe = kKeinOrt;
    FeldArt art = FeldArt::Byte;
    uint8_t breite = 0; // characters of a Text field
    enumsetProject lesen = 0;
    enumsetProject ausProject = 0;
    enumsetProject schreiben = 0;
    bool negiert = false;

    int ofs(RecArt r) const;
    // Stored width in bytes.
    int bytes() const;
};

// 6-byte real <-> double (0 for a zero exponent byte).
double real48ToDouble(const uint8_t *b);
void doubleToReal48(double v, uint8_t *b);

} // namespace qdprojects

// Accessor shapes of the field lists, used inside the class body. Setters of byte and 16-bit
// fields take a wider integer and store its low bits; character fields map a byte to the
// character of that value.
#define QD_FELD_ACC_BOOL(get, set, def)                                                      \
    bool get() const { return feldBool(def); }                                               \
    void set(bool v) { setFeldBool(def, v); }
#define QD_FELD_ACC_ROHBOOL(get, set, def)                                                   \
    uint8_t get() const { return uint8_t(feldZahl(def)); }                                   \
    void set(bool v) { setFeldBool(def, v); }
#define QD_FELD_ACC_ZAHL_(typ, get, set, def)                                                \
    typ get() const { return typ(feldZahl(def)); }                                           \
    void set(int32_t v) { setFeldZahl(def, v); }
#define QD_FELD_ACC_BYTE(get, set, def) QD_FELD_ACC_ZAHL_(uint8_t, get, set, def)
#define QD_FELD_ACC_SHORT(get, set, def) QD_FELD_ACC_ZAHL_(int8_t, get, set, def)
#define QD_FELD_ACC_SMALL(get, set, def) QD_FELD_ACC_ZAHL_(int16_t, get, set, def)
#define QD_FELD_ACC_INT(get, set, def) QD_FELD_ACC_ZAHL_(int32_t, get, set, def)
#define QD_FELD_ACC_REAL(get, set, def)                                                      \
    double get() const { return feldReal(def); }                                             \
    void set(double v) { setFeldReal(def, v); }
#define QD_FELD_ACC_TEXT(get, set, def)                                                      \
    QString get() const { return feldText(def); }                                            \
    void set(const QString &v) { setFeldText(def, v); }
#define QD_FELD_ACC_CHAR(get, set, def)                                                      \
    QChar get() const { return QChar(char16_t(uint8_t(feldZahl(def)))); }                    \
    void set(QChar c) { setFeldZahl(def, c.unicode() & 0xFF); }
#define QD_FELD_ACC_GETTEXT(get, set, def)                                                   \
    QString get() const { return feldText(def); }
#define QD_FELD_ACC_GETBYTE(get, set, def)                                                   \
    uint8_t get() const { return uint8_t(feldZahl(def)); }

class TProjectFelder
{
public:
    virtual ~TProjectFelder() = default;

    // Generic access through a field table entry.
    bool feldBool(const qdprojects::FeldDef &f) const;
    void setFeldBool(const qdprojects::FeldDef &f, bool v);
    int64_t feldZahl(const qdprojects::FeldDef &f) const; // integer kinds and AnsiChar
    void setFeldZahl(const qdprojects::FeldDef &f, int64_t v);
    double feldReal(const qdprojects::FeldDef &f) const; // Double and Real48
    void setFeldReal(const qdprojects::FeldDef &f, double v);
    QString feldText(const qdprojects::FeldDef &f) const; // Text (cut to breite) and AnsiChar
    void setFeldText(const qdprojects::FeldDef &f, const QString &s);

    // Named accessors, generated from the field lists (log settings, statistics switches and
    // export settings; label, evaluation, window and entry settings).
#include "projects/FelderLogStat.inc"
#include "projects/FelderLabelFenster.inc"

protected:
    // Row kind of the object.
    virtual enumProject feldTyp() const = 0;
    // Working copy (neuRec buffer) of the kind's record; nullptr for kinds without a record.
    virtual uint8_t *feldRec() = 0;
    virtual const uint8_t *feldRec() const = 0;
    // The current logbook project, for the accessors through which an evaluation row answers
    // with its project's value; nullptr when there is none.
    virtual TProjectFelder *aktLogbuchProject() const = 0;

    // Where field f lies in this object's working copy for reading: the record (this object's
    // or the current logbook project's) and the offset, or nullptr when the kind is not served.
    const uint8_t *leseOrt(const qdprojects::FeldDef &f) const;
    // Where a setter writes, or nullptr when the kind is not served.
    uint8_t *schreibOrt(const qdprojects::FeldDef &f);
    // Copies the bytes of field f into the array ziel, or of the array a into the field;
    // nothing where the kind is not served.
    template <class A> void leseBlock(const qdprojects::FeldDef &f, A &ziel) const
    {
        if (const uint8_t *p = leseOrt(f))
            std::memcpy(ziel.data(), p, sizeof ziel);
    }
    template <class A> void schreibeBlock(const qdprojects::FeldDef &f, const A &a)
    {
        if (uint8_t *p = schreibOrt(f))
            std::memcpy(p, a.data(), sizeof a);
    }
};

