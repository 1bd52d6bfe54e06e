/*
 * Reads and writes single values inside packed records, as bytes at offsets taken from a field
 * description. A getter or setter first asks leseOrt or schreibOrt for a pointer; these check the
 * row kind against the field's kind sets and add the offset. The bytes there are then converted
 * according to the field's representation. Without a pointer, getters answer a neutral value and
 * setters change nothing. Reads can be redirected to the current logbook project, while writes
 * stay in the object's own record.
 */
#include "projects/ProjectFelder.h"

#include "base/qvstring.h"

#include <cmath>
#include <cstring>

namespace qdprojects {

// Kinds with the same record layout share one result. A value outside the listed kinds ends as
// Keiner, for which FeldDef::ofs yields kKeinOrt.
RecArt recArtVon(enumProject Typ)
{
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectVx2:
    case eProjectProjectTemp:
        return RecArt::Project;
    case eProjectAuswertung:
        return RecArt::Auswertung;
    case eProjectLabel:
    case eProjectLabelVorlage:
    case eProjectLabelVorlage2:
    case eProjectLabelBsp:
    case eProjectLabelTemp:
        return RecArt::Label;
    case eProjectLabelNotiz:
    case eProjectVorlageNotiz:
    case eProjectAuswertungNotiz:
        return RecArt::Notiz;
    case eProjectEingabe:
        return RecArt::Eingabe;
    }
    return RecArt::Keiner;
}

int FeldDef::ofs(RecArt r) const
{
    switch (r) {
    case RecArt::Project:
        return ofsProject;
    case RecArt::Auswertung:
        return ofsAuswertung;
    case RecArt::Label:
        return ofsLabel;
    case RecArt::Notiz:
        return ofsNotiz;
    case RecArt::Eingabe:
        return ofsEingabe;
    case RecArt::Keiner:
        break;
    }
    return kKeinOrt;
}

int FeldDef::bytes() const
{
    switch (art) {
    case FeldArt::ByteBool:
    case FeldArt::Boolean:
    case FeldArt::Byte:
    case FeldArt::ShortInt:
    case FeldArt::AnsiChar:
        return 1;
    case FeldArt::SmallInt:
    case FeldArt::Word:
        return 2;
    case FeldArt::Integer:
        return 4;
    case FeldArt::Double:
        return 8;
    case FeldArt::Real48:
        return 6;
    case FeldArt::Text:
        // One more than the characters, for the length byte in front of them.
        return breite + 1;
    }
    return 0;
}

// The value is 1.m * 2^(exponent - 129), negated if the sign bit is set. Hex bytes 82 00 00 00 00
// A0 hold exponent 130, mantissa 0.25 and the sign, so the result is -(1.25 * 2) = -2.5.
double real48ToDouble(const uint8_t *b)
{
    const int exp = b[0];
    if (exp == 0)
        return 0.0;
    // Mantissa: 39 bits in bytes 1..5 (byte 5 bit 7 is the sign), hidden leading 1.
    uint64_t mant = 0;
    for (int i = 5; i >= 1; --i)
        mant = (mant << 8) | b[i];
    const bool neg = (b[5] & 0x80) != 0;
    // Byte 5 was shifted in whole, so its sign bit has to be cut off before the mantissa is
    // scaled.
    mant &= (uint64_t(1) << 39) - 1;
    const double m = 1.0 + double(mant) / double(uint64_t(1) << 39);
    const double v = std::ldexp(m, exp - 129);
    return neg ? -v : v;
}

// Inverse of real48ToDouble: 1.0 splits into m = 0.5 and e = 1, which stores exponent 129 and
// mantissa 0. NaN and infinity become zero, whereas a finite value that is too large is held at
// the largest magnitude, with its sign.
void doubleToReal48(double v, uint8_t *b)
{
    std::memset(b, 0, 6);
    if (v == 0.0 || !std::isfinite(v))
        return;
    const bool neg = v < 0;
    int e = 0;
    double m = std::frexp(std::fabs(v), &e); // m in [0.5, 1)
    // value = 1.f * 2^(e-1); stored exponent = e - 1 + 129
    int exp = e + 128;
    double frac = m * 2.0 - 1.0;
    uint64_t mant = uint64_t(std::llround(frac * double(uint64_t(1) << 39)));
    // A fraction just below 1 can round up to 2^39, which no longer fits; 1.111... then becomes
    // 1.0 with the next exponent.
    if (mant >> 39) { // rounding carried into the hidden bit
        mant = 0;
        ++exp;
    }
    if (exp <= 0)
        return; // too small: zero
    if (exp > 255) {
        exp = 255;
        mant = (uint64_t(1) << 39) - 1;
    }
    b[0] = uint8_t(exp);
    for (int i = 1; i <= 5; ++i) {
        b[i] = uint8_t(mant & 0xFF);
        mant >>= 8;
    }
    if (neg)
        b[5] |= 0x80;
}

} // namespace qdprojects

using namespace qdprojects;

// The object's own record takes precedence; only when its kind is not in lesen does ausProject
// lead to the logbook project.
const uint8_t *TProjectFelder::leseOrt(const FeldDef &f) const
{
    const enumProject typ = feldTyp();
    // Checked before projectBit, whose 16-bit set has no place for arbitrary kind values.
    if (typ > eProjectProjectTemp)
        return nullptr;
    const enumsetProject bit = projectBit(typ);
    const TProjectFelder *quelle = nullptr;
    if (f.lesen & bit)
        quelle = this;
    else if (f.ausProject & bit)
        quelle = aktLogbuchProject();
    if (!quelle)
        return nullptr;
    // The offset follows the kind of the row that supplies the bytes, so an evaluation row
    // answering from its project uses ofsProject, not ofsAuswertung.
    const int o = f.ofs(recArtVon(quelle->feldTyp()));
    const uint8_t *rec = quelle->feldRec();
    if (o < 0 || !rec)
        return nullptr;
    return rec + o;
}

// Unlike leseOrt there is no detour through the logbook project: a setter on an evaluation row
// cannot alter the project's record.
uint8_t *TProjectFelder::schreibOrt(const FeldDef &f)
{
    const enumProject typ = feldTyp();
    if (typ > eProjectProjectTemp || !(f.schreiben & projectBit(typ)))
        return nullptr;
    const int o = f.ofs(recArtVon(typ));
    uint8_t *rec = feldRec();
    if (o < 0 || !rec)
        return nullptr;
    return rec + o;
}

namespace {

// Records are packed, so wider numbers may lie at odd addresses and are fetched with memcpy
// instead of a pointer cast. Real and text fields give 0.
int64_t leseZahl(const uint8_t *p, FeldArt art)
{
    switch (art) {
    case FeldArt::ByteBool:
    case FeldArt::Boolean:
    case FeldArt::Byte:
    case FeldArt::AnsiChar:
        return p[0];
    case FeldArt::ShortInt:
        return int8_t(p[0]);
    case FeldArt::SmallInt: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case FeldArt::Word: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case FeldArt::Integer: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    default:
        return 0;
    }
}

// Keeps just the low bits, without a range check: 300 stored in a Byte field reads back as 44.
void schreibeZahl(uint8_t *p, FeldArt art, int64_t v)
{
    switch (art) {
    case FeldArt::ByteBool:
    case FeldArt::Boolean:
    case FeldArt::Byte:
    case FeldArt::ShortInt:
    case FeldArt::AnsiChar:
        p[0] = uint8_t(v);
        break;
    case FeldArt::SmallInt:
    case FeldArt::Word: {
        const uint16_t w = uint16_t(v);
        std::memcpy(p, &w, 2);
        break;
    }
    case FeldArt::Integer: {
        const int32_t i = int32_t(v);
        std::memcpy(p, &i, 4);
        break;
    }
    default:
        break;
    }
}

} // namespace

bool TProjectFelder::feldBool(const FeldDef &f) const
{
    const uint8_t *p = leseOrt(f);
    // Returns before the negation, so a kind that is not served reads false even for a negated
    // field.
    if (!p)
        return false;
    const bool v = p[0] != 0;
    return f.negiert ? !v : v;
}

void TProjectFelder::setFeldBool(const FeldDef &f, bool v)
{
    uint8_t *p = schreibOrt(f);
    if (!p)
        return;
    if (f.negiert)
        v = !v;
    p[0] = v ? (f.art == FeldArt::Boolean ? 1 : 0xFF) : 0;
}

int64_t TProjectFelder::feldZahl(const FeldDef &f) const
{
    const uint8_t *p = leseOrt(f);
    return p ? leseZahl(p, f.art) : 0;
}

void TProjectFelder::setFeldZahl(const FeldDef &f, int64_t v)
{
    if (uint8_t *p = schreibOrt(f))
        schreibeZahl(p, f.art, v);
}

double TProjectFelder::feldReal(const FeldDef &f) const
{
    const uint8_t *p = leseOrt(f);
    if (!p)
        return 0.0;
    if (f.art == FeldArt::Real48)
        return real48ToDouble(p);
    if (f.art == FeldArt::Double) {
        double d;
        std::memcpy(&d, p, 8);
        return d;
    }
    // Integer representations are accepted too and widened to double.
    return double(leseZahl(p, f.art));
}

// For integer fields the value is rounded with halves away from zero, 2.5 to 3 and -2.5 to -3, and
// then cut to the field's low bits.
void TProjectFelder::setFeldReal(const FeldDef &f, double v)
{
    uint8_t *p = schreibOrt(f);
    if (!p)
        return;
    if (f.art == FeldArt::Real48)
        doubleToReal48(v, p);
    else if (f.art == FeldArt::Double)
        std::memcpy(p, &v, 8);
    else
        schreibeZahl(p, f.art, int64_t(std::llround(v)));
}

QString TProjectFelder::feldText(const FeldDef &f) const
{
    const uint8_t *p = leseOrt(f);
    if (!p)
        return QString();
    if (f.art == FeldArt::AnsiChar)
        return p[0] ? qvShortToString(QByteArray(1, char(p[0]))) : QString();
    if (f.art != FeldArt::Text)
        return QString();
    // A stored length byte may exceed the field's width; the limit keeps the read from running
    // into the following field.
    const int n = std::min<int>(p[0], f.breite);
    return qvShortToString(QByteArray(reinterpret_cast<const char *>(p + 1), n));
}

void TProjectFelder::setFeldText(const FeldDef &f, const QString &s)
{
    uint8_t *p = schreibOrt(f);
    if (!p)
        return;
    const QByteArray b = qvStringToShort(s);
    if (f.art == FeldArt::AnsiChar) {
        p[0] = b.isEmpty() ? 0 : uint8_t(b[0]);
        return;
    }
    if (f.art != FeldArt::Text)
        return;
    // The limit counts bytes after conversion to the 8-bit form. Bytes behind the new length keep
    // their old content, so readers must go by the length byte.
    const int n = std::min<int>(int(b.size()), f.breite);
    p[0] = uint8_t(n);
    std::memcpy(p + 1, b.constData(), size_t(n));
}
