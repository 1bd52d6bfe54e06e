// Characters, short strings, raw fields, key texts and registry strings of the string toolkit.
// Short strings and single characters use Windows-1252; TKeyStr and raw fields use the byte value.
#include "base/oStrings.h"

#include "base/IFDKey.h"
#include "base/qvstring.h"
#include "platform/codepage.h"
#include "platform/registry.h"

#include <cstring>

namespace {

// Each byte becomes the character with the same number, so 0x80 gives U+0080 and not the euro sign
// that Windows-1252 has there. dbStr and KeyStr2Str read this way; putdbStr and Str2KeyStr write
// the low byte back, so byte values survive the round trip.
QString fromByteValues(const uint8_t *p, int n)
{
    // n must not be negative: dbStr returns early for l <= 0 and KeyStr2Str clamps its length. The
    // loop fills the uninitialized text completely.
    QString r(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        r[i] = QChar(char16_t(p[i]));
    return r;
}

} // namespace

// --- Characters and short strings

// A character Windows-1252 lacks becomes '?'.
char ToStrings::Char2qvAnsichar(QChar c) const
{
    return char(qdplatform::charToAnsiByte(c));
}

QChar ToStrings::qvAnsichar2Char(char c) const
{
    return qdplatform::ansiByteToChar(uint8_t(c));
}

QChar ToStrings::qvAnsichar2Char(QChar c) const
{
    return c;
}

// Takes just the first character. An empty text gives the zero character, which char2str turns
// back into an empty text.
char ToStrings::str2qvansichar(const QString &s) const
{
    return s.isEmpty() ? '\0' : Char2qvAnsichar(s.at(0));
}

QString ToStrings::char2str(char c) const
{
    return c == '\0' ? QString() : QString(qvAnsichar2Char(c));
}

QString ToStrings::char2str(QChar c) const
{
    return c.unicode() == 0 ? QString() : QString(c);
}

QChar ToStrings::str2char(const QString &s) const
{
    return s.isEmpty() ? QChar() : s.at(0);
}

char ToStrings::Chr(uint8_t b) const
{
    return char(b);
}

// The length byte of a short string holds at most 255, so the text is cut before it is converted.
QByteArray ToStrings::Str2qvShortString(const QString &s) const
{
    return qdplatform::unicodeToAnsi(s.left(255));
}

QString ToStrings::Str(const QByteArray &s) const
{
    return qdplatform::ansiToUnicode(s);
}

// Writes the length to dest[0] and the bytes behind it, without a terminator; dest needs room for
// max_len + 1 bytes. With 300 source bytes and max_len 20, dest[0] is 20 and 21 bytes are written.
// The rest of dest stays as it was.
void ToStrings::Short(uint8_t *dest, int max_len, const QByteArray &source) const
{
    // A negative max_len ends as length 0, so just the length byte is written.
    const int n = std::clamp(int(std::min<qsizetype>(source.size(), max_len)), 0, 255);
    dest[0] = uint8_t(n);
    if (n > 0)
        std::memcpy(dest + 1, source.constData(), size_t(n));
}

// DestSize counts the terminator: with DestSize 5, a source of 8 characters gives 4 characters and
// a zero in Dest[4].
QChar *ToStrings::StrPCopy(QChar *Dest, int DestSize, const QString &Source) const
{
    if (!Dest || DestSize <= 0)
        return Dest;
    const int n = std::min(int(Source.size()), DestSize - 1);
    for (int i = 0; i < n; ++i)
        Dest[i] = Source.at(i);
    Dest[n] = QChar();
    return Dest;
}

void ToStrings::SetLenAnsi(QByteArray &S, int NewLength) const
{
    // resize leaves added bytes undefined, so the part beyond the old length is zeroed by hand. A
    // negative length empties the array.
    const qsizetype old = S.size();
    S.resize(std::max(0, NewLength));
    for (qsizetype i = old; i < S.size(); ++i)
        S[i] = '\0';
}

void ToStrings::SetLenShort(QByteArray &S, int NewLength) const
{
    SetLenAnsi(S, std::clamp(NewLength, 0, 255));
}

QString ToStrings::dbStr(const void *a, int l) const
{
    if (!a || l <= 0)
        return QString();
    const auto *p = static_cast<const uint8_t *>(a);
    // Zero bytes become blanks before the trim, so a field padded with zeros reads like one padded
    // with blanks.
    QString r = fromByteValues(p, l);
    for (QChar &c : r)
        if (c.unicode() == 0)
            c = QLatin1Char(' ');
    return trim(r);
}

// Copies exactly l bytes, with zeros and padding, where dbStr would clean them up.
QByteArray ToStrings::dbStrmove(const void *a, int l) const
{
    if (!a || l <= 0)
        return QByteArray();
    return QByteArray(static_cast<const char *>(a), l);
}

// Fills the whole field: longer text is cut, shorter text is padded with blanks, and no terminator
// is written. Characters above U+00FF lose their high byte: U+20AC is stored as 0xAC.
void ToStrings::putdbStr(void *a, int l, const QString &s) const
{
    if (!a || l <= 0)
        return;
    auto *p = static_cast<uint8_t *>(a);
    for (int i = 0; i < l; ++i)
        p[i] = i < s.size() ? uint8_t(s.at(i).unicode() & 0xFF) : uint8_t(' ');
}

// --- Key texts

TKeyStr ToStrings::Str2KeyStr(const QByteArray &s) const
{
    TKeyStr k;
    // Text longer than the array is cut, which keeps laenge within the bytes that exist.
    k.laenge = int32_t(std::min<qsizetype>(s.size(), sizeof k.s));
    std::memcpy(k.s, s.constData(), size_t(k.laenge));
    return k;
}

TKeyStr ToStrings::Str2KeyStr(const QString &s) const
{
    TKeyStr k;
    k.laenge = int32_t(std::min<qsizetype>(s.size(), sizeof k.s));
    for (int i = 0; i < k.laenge; ++i)
        k.s[i] = uint8_t(s.at(i).unicode() & 0xFF);
    return k;
}

QString ToStrings::KeyStr2Str(const TKeyStr &s) const
{
    return fromByteValues(s.s, std::clamp(s.laenge, 0, int32_t(sizeof s.s)));
}

int ToStrings::StrLen(const TKeyStr &s) const
{
    return s.laenge;
}

int ToStrings::strCmp(const TKeyStr &s1, const TKeyStr &s2) const
{
    return strCmp(KeyStr2Str(s1), KeyStr2Str(s2));
}

// The detour through QString loses nothing, because both conversions use the byte value.
void ToStrings::strDelete1(TKeyStr &s, int index, int count) const
{
    QString t = KeyStr2Str(s);
    strDelete1(t, index, count);
    s = Str2KeyStr(t);
}

// Without isam the key stays as it is. Otherwise a key of length 3 brought to 5 gets two blanks,
// and one brought to 2 gets a zero in s[2].
TKeyStr ToStrings::PadCut(const TKeyStr &S, int Laenge, bool isam) const
{
    if (!isam)
        return S;
    Laenge = std::clamp(Laenge, 0, int(sizeof S.s));
    TKeyStr r = S;
    const int old = std::clamp(r.laenge, 0, int32_t(sizeof r.s));
    // Compares with the stored length, not the clamped one: a stored length outside the array
    // differs from Laenge, so it goes on and is corrected below.
    if (Laenge == r.laenge)
        return r;
    if (Laenge < old)
        std::memset(r.s + Laenge, 0, size_t(old - Laenge));
    else
        std::memset(r.s + old, ' ', size_t(Laenge - old));
    r.laenge = Laenge;
    return r;
}

// Gives decimal digits without isam, otherwise the key bytes of IFDLongToKey read as Windows-1252
// text.
QString ToStrings::int2link(int32_t i, bool isam) const
{
    if (!isam)
        return IntToStr(i);
    return qdplatform::ansiToUnicode(IFDLongToKey(i));
}

QString ToStrings::link2KeyStr(int32_t i, bool isam) const
{
    return int2link(i, isam);
}

QString ToStrings::str2link(const QString &s, bool isam) const
{
    // The word "sonstige" gives an empty link, while an empty text counts as the number 0.
    if (s == QLatin1String("sonstige"))
        return QString();
    return int2link(StrToInt(s.isEmpty() ? QStringLiteral("0") : s), isam);
}

// --- Registry strings

bool ToStrings::LeseRegistryString(const QString &key, const QString &was,
                                   QString &ergebnis) const
{
    using qdplatform::Registry;
    using qdplatform::RegistryRoot;
    // The key as given is tried first, in the user's root and then the machine's, and after it the
    // WOW64 path in the same order. The second path stays empty for keys outside Software.
    QString paths[] = {key, QString()};
    const bool wow = key.startsWith(QLatin1String("Software\\"), Qt::CaseInsensitive);
    if (wow)
        paths[1] = Registry::wow64Path(key);
    for (const QString &p : paths) {
        if (p.isEmpty())
            continue;
        for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
            if (auto v = Registry::readFrom(root, p, was)) {
                // A value that exists but is empty does not end the search. It has still
                // overwritten ergebnis, so on a false return the caller's text may be empty.
                ergebnis = v->toString();
                if (!ergebnis.isEmpty())
                    return true;
            }
        }
    }
    return false;
}

bool ToStrings::SchreibeRegistryString(const QString &key, const QString &was,
                                       const QString &wert, int32_t iwert) const
{
    // A positive iwert is stored as a number and wert is then ignored; with zero or less the text
    // is stored.
    const QVariant value = iwert > 0 ? QVariant(iwert) : QVariant(wert);
    return qdplatform::Registry::write(key, was, value);
}

// --- Short-string record fields

QString qvShortToString(const QByteArray &bytes)
{
    return qdplatform::ansiToUnicode(bytes);
}

QByteArray qvStringToShort(const QString &text)
{
    return qdplatform::unicodeToAnsi(text.left(255));
}
