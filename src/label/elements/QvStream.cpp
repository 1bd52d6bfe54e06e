/*
 * Converts values to and from the bytes of an element block, with one cursor that both directions
 * move forward. Numbers go through SaveFix and LoadFix, which hold the bounds check and the copy,
 * while texts and option lists check their whole size themselves. Text is turned into Windows-1252
 * on the way in and back into QString on the way out. A record is meant to be measured first with
 * Zaehlen set and then written by the same calls, so both passes have to arrive at the same size.
 * Fields carry no tags, so readers must ask for them in the order in which they were written.
 */
#include "label/elements/QvStream.h"

#include "label/elements/QvIntern.h"
#include "platform/codepage.h"

#include <QByteArrayView>
#include <algorithm>
#include <cstring>

namespace qdlabel {

namespace {

// Text as Windows-1252 with UTF-8 that was read as single bytes put right.
QString RepariereUtf8(const QString &s)
{
    // An "ä" that was read as two single characters gives the bytes C3 A4, which are valid UTF-8
    // and become one "ä" again. A proper "ä" gives the lone byte E4, which is not valid UTF-8, so
    // the text stays as it is.
    const QByteArray ansi = qdplatform::unicodeToAnsi(s);
    bool mehrbyte = false;
    for (const char c : ansi)
        if (uint8_t(c) >= 0x80) {
            mehrbyte = true;
            break;
        }
    // Pure ASCII is valid UTF-8 as well but needs no repair, hence the test for a high byte first.
    if (mehrbyte && QByteArrayView(ansi).isValidUtf8())
        return QString::fromUtf8(ansi);
    return s;
}

// The measuring pass does not look at the block's end, so the cursor may run past it and
// RecordPasst can tell that the record is too large. The writing pass leaves out a value that does
// not fit as a whole and keeps the cursor. Positions count from 1, so the byte offset is AktIndex
// - 1; memcpy is used because a value may start at an unaligned address.
template <class T> void SaveFix(const T &v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    constexpr int32_t w = int32_t(sizeof(T));
    if (Zaehlen) {
        AktIndex += w;
        return;
    }
    if (!PasstInBlock(AktIndex, w))
        return;
    std::memcpy(LBB.data() + AktIndex - 1, &v, w);
    AktIndex += w;
}

// Works in 64 bits because n can be a length taken from the stream, and adding it to the cursor
// could overflow 32 bits. With MaxIndex 20, eight bytes from position 13 end on 20 and are
// accepted, from 14 they are refused.
bool LiegtDrin(int64_t AktIndex, int64_t n, int32_t MaxIndex)
{
    return PasstInBlock(AktIndex, n) && AktIndex + n - 1 <= MaxIndex;
}

template <class T> bool LoadFix(T &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    constexpr int32_t w = int32_t(sizeof(T));
    if (!LiegtDrin(AktIndex, w, MaxIndex))
        return false;
    std::memcpy(&v, LBB.data() + AktIndex - 1, w);
    AktIndex += w;
    return true;
}

} // namespace

// A new kTyp letter has to be entered here too, or it is answered as no element.
bool IstTypkennung(uint8_t b)
{
    switch (b) {
    case kTypTextfeld:
    case kTypKreis:
    case kTypHilfsLinie:
    case kTypPlatzhalter:
    case kTypBild:
    case kTypLinie:
    case kTypRotLab:
    case kTypPolyLinie:
    case kTypRechteck:
    case kTypSpule:
    case kTypText:
    case kTypWelle:
    case kTypSymbol:
    case kTypKKreuz:
        return true;
    default:
        return false;
    }
}

// Byte 1 holds the length and the text starts at byte 2. Even a length of 255 ends at byte 256,
// just before the field number.
QString TMaskenOptionRec::Wert() const
{
    return qdplatform::ansiToUnicode(reinterpret_cast<const char *>(bytes.data() + 2), bytes[1]);
}

// Bytes 1 to 256 are cleared first, so nothing of a longer old value stays behind the new one.
// "59" gives length 2 in byte 1 and the digits in bytes 2 and 3.
void TMaskenOptionRec::setWert(const QString &wert)
{
    const QByteArray b = qdplatform::unicodeToAnsi(wert).left(kMaxShortString);
    std::fill(bytes.begin() + 1, bytes.begin() + 257, uint8_t(0));
    bytes[1] = uint8_t(b.size());
    std::memcpy(bytes.data() + 2, b.constData(), size_t(b.size()));
}

// An empty range still fits directly behind the last byte: position 60001 with n = 0 ends at
// 60000.
bool PasstInBlock(int64_t AktIndex, int64_t n)
{
    return AktIndex >= 1 && n >= 0 && AktIndex + n - 1 <= kLBBGroesse;
}

// The repair comes before the cut, since a cut through a multi-byte character would make the UTF-8
// invalid and prevent the repair.
QByteArray ShortStringBytes(const QString &s)
{
    return qdplatform::unicodeToAnsi(RepariereUtf8(s)).left(kMaxShortString);
}

void SaveChar(char c, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(uint8_t(c), LBB, AktIndex, Zaehlen);
}

void SaveByte(uint8_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(v, LBB, AktIndex, Zaehlen);
}

// True is written as 0xFF, while LoadBool takes any byte other than 0 as true.
void SaveBool(bool v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(uint8_t(v ? 0xFF : 0x00), LBB, AktIndex, Zaehlen);
}

void SaveWord(uint16_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(v, LBB, AktIndex, Zaehlen);
}

void SaveInteger(int32_t v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(v, LBB, AktIndex, Zaehlen);
}

void SaveDouble(double v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveFix(v, LBB, AktIndex, Zaehlen);
}

void SaveLaenge(Length v, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveDouble(v.mm(), LBB, AktIndex, Zaehlen);
}

void SaveString(const QString &s, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveShortStringBytes(ShortStringBytes(s), LBB, AktIndex, Zaehlen);
}

// An empty text is a single 0 byte; any other has its length twice and then its bytes, so "Ab"
// takes four: 2, 2, A, b. The length has to fit into one byte, so b may hold at most 255 bytes.
void SaveShortStringBytes(const QByteArray &b, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    const int32_t n = int32_t(b.size());
    const int32_t groesse = n == 0 ? 1 : n + 2;
    if (Zaehlen) {
        AktIndex += groesse;
        return;
    }
    if (!PasstInBlock(AktIndex, groesse))
        return;
    uint8_t *p = LBB.data() + AktIndex - 1;
    p[0] = uint8_t(n);
    if (n > 0) {
        p[1] = uint8_t(n);
        std::memcpy(p + 2, b.constData(), size_t(n));
    }
    AktIndex += groesse;
}

// The size of the whole list is tested before the count is written, so a count never stands in the
// block without its records. Two records need 4 + 2 * 307 = 618 bytes.
void SaveOptionListe(const TMaskenOptionListe &l, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    const int64_t groesse = 4 + int64_t(TMaskenOptionRec::kGroesse) * int64_t(l.size());
    if (Zaehlen) {
        AktIndex += int32_t(groesse);
        return;
    }
    if (!PasstInBlock(AktIndex, groesse))
        return;
    SaveInteger(int32_t(l.size()), LBB, AktIndex, false);
    for (const TMaskenOptionRec &r : l) {
        std::memcpy(LBB.data() + AktIndex - 1, r.bytes.data(), TMaskenOptionRec::kGroesse);
        AktIndex += TMaskenOptionRec::kGroesse;
    }
}

// The cut is made in characters, and each character becomes exactly one byte, so n serves as both
// the stored length and the byte count. Unlike a short string, the length is a single 32-bit
// number.
void SaveLongText(const QString &s, TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    const QString t = RepariereUtf8(s).left(kMaxLongText);
    const int32_t n = int32_t(t.size());
    if (Zaehlen) {
        AktIndex += 4 + n;
        return;
    }
    if (!PasstInBlock(AktIndex, 4 + int64_t(n)))
        return;
    SaveInteger(n, LBB, AktIndex, false);
    uint8_t *p = LBB.data() + AktIndex - 1;
    for (int32_t i = 0; i < n; ++i)
        p[i] = qdplatform::charToAnsiByte(t.at(i));
    AktIndex += n;
}

bool LoadByte(uint8_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    return LoadFix(v, LBB, AktIndex, MaxIndex);
}

bool LoadBool(bool &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    uint8_t b = 0;
    if (!LoadFix(b, LBB, AktIndex, MaxIndex))
        return false;
    v = b != 0;
    return true;
}

bool LoadWord(uint16_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    return LoadFix(v, LBB, AktIndex, MaxIndex);
}

bool LoadInteger(int32_t &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    return LoadFix(v, LBB, AktIndex, MaxIndex);
}

bool LoadDouble(double &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    return LoadFix(v, LBB, AktIndex, MaxIndex);
}

// A length that was read but is refused by laengeMoeglich has already moved the cursor and set v;
// if its bytes are cut off, both stay unchanged.
bool LoadLaenge(Length &v, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    double mm = 0;
    if (!LoadDouble(mm, LBB, AktIndex, MaxIndex))
        return false;
    v = Length::fromMm(mm);
    return laengeMoeglich(mm);
}

bool LoadString(QString &s, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    const int32_t start = AktIndex;
    uint8_t n = 0;
    if (!LoadFix(n, LBB, AktIndex, MaxIndex))
        return false;
    // An empty text has no second length byte, so the cursor already stands behind it.
    if (n == 0) {
        s.clear();
        return true;
    }
    // A text cut by the end fails like any other value, so no later field is read from it.
    if (!LiegtDrin(AktIndex, int64_t(n) + 1, MaxIndex)) {
        AktIndex = start;
        return false;
    }
    const uint8_t *p = LBB.data() + AktIndex - 1;
    // The second length byte gives the text; it never reaches past the first one's bytes.
    s = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(p + 1), std::min(p[0], n));
    // The first length decides how far the cursor moves. With lengths 5 and 3, three characters
    // are taken but 5 + 1 bytes are passed over.
    AktIndex += n + 1;
    return true;
}

bool LoadOptionListe(TMaskenOptionListe &l, const TLabelBlock &LBB, int32_t &AktIndex,
                     int32_t MaxIndex)
{
    const int32_t start = AktIndex;
    int32_t anz = 0;
    if (!LoadInteger(anz, LBB, AktIndex, MaxIndex))
        return false;
    // A count of 0 or less reads nothing and succeeds. The list grows record by record after each
    // bounds test, so a huge count cannot claim memory for records that are not there.
    for (int32_t i = 0; i < anz; ++i) {
        if (!LiegtDrin(AktIndex, TMaskenOptionRec::kGroesse, MaxIndex)) {
            AktIndex = start;
            return false;
        }
        TMaskenOptionRec r;
        std::memcpy(r.bytes.data(), LBB.data() + AktIndex - 1, TMaskenOptionRec::kGroesse);
        l.push_back(r);
        AktIndex += TMaskenOptionRec::kGroesse;
    }
    return true;
}

bool LoadLongText(QString &s, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex)
{
    const int32_t start = AktIndex;
    int32_t n = 0;
    if (!LoadInteger(n, LBB, AktIndex, MaxIndex))
        return false;
    // A negative length is treated like an empty text, with the cursor left behind the length.
    if (n <= 0) {
        s.clear();
        return true;
    }
    // The full stored length has to be present, even where it exceeds the limit: of 12000
    // characters 10000 are kept, and the cursor moves on by 12000.
    if (!LiegtDrin(AktIndex, n, MaxIndex)) {
        AktIndex = start;
        return false;
    }
    // Only the first characters are kept, but the whole stored text is passed over.
    s = qdplatform::ansiToUnicode(reinterpret_cast<const char *>(LBB.data() + AktIndex - 1),
                                  std::min(n, kMaxLongText));
    AktIndex += n;
    return true;
}

} // namespace qdlabel
