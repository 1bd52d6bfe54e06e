/*
 * Gathers the text helpers of the program behind one shared ToStrings object: trimming, case
 * mapping, searching and cutting, padding, reading and formatting numbers, and loading text files
 * as lines. The methods keep no state of their own and work on their arguments, though number
 * formatting and StrToFloat ask the current QLocale at each call. Positions are 1-based
 * throughout, and 0 means not found. Lenient number reading runs from vals through valsKurz or
 * valsLang down to readDecimal, while formatting runs from FormatBuf or FloatToStr through
 * FloatToStrF to the digits made by sigDigits.
 */
#include "base/oStrings.h"

#include "base/DateiOhneLink.h"

#include "base/ssMeldung.h"

#include "platform/codepage.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>

ToStrings &oStrings()
{
    // Built on the first call, so it is ready even for callers that run during static
    // initialisation.
    static ToStrings instance;
    return instance;
}

namespace {

bool isBlankOrTab(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray cutShort(const QByteArray &s)
{
    // The limit counts bytes; what lies beyond the 255th is dropped without notice.
    return s.size() > 255 ? s.left(255) : s;
}

// The strict decimal reading of a number with "." as decimal point (no blanks, no
// exponent letters beyond what the caller allows) in a NUL-terminated Latin-1 text of n
// bytes; false when the text is no number.
bool readDecimalZ(const char *a, qsizetype n, double &value)
{
    // Set before any check, so a text rejected in the character scan leaves 0 and not an old
    // value.
    value = 0;
    int digits = 0, dots = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = a[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++dots;
        else if (!((c == '+' || c == '-') && i == 0))
            return false;
    }
    // A sign or a point alone is no number, but a point at either end is fine: "5." and ".5" both
    // pass.
    if (digits == 0 || dots > 1)
        return false;
    // digits == n also rules out a sign and a point, so the loop below meets nothing but digits.
    if (digits == n && n <= 15) {
        // Digits alone below 2^53: the same value as the platform's reading, without it.
        uint64_t z = 0;
        for (qsizetype i = 0; i < n; ++i)
            z = z * 10 + uint64_t(a[i] - '0');
        value = double(z);
        return true;
    }
    char *end = nullptr;
    // strtod takes its decimal character from the C locale, so a fraction is read whole only while
    // that character is a point.
    value = std::strtod(a, &end);
    // Beyond the range of a double the conversion fails.
    if (!std::isfinite(value)) {
        value = 0;
        return false;
    }
    // The number must reach the terminator; anything left over makes the whole text invalid.
    return end && *end == '\0';
}

// The same on n < 64 bytes of a longer text, without a string of its own.
bool readDecimal(const char *text, qsizetype n, double &value)
{
    value = 0;
    // 63 bytes at most, because the copy needs one more for the terminating NUL.
    if (n <= 0 || n >= 64)
        return false;
    char a[64];
    std::memcpy(a, text, size_t(n));
    a[n] = '\0';
    return readDecimalZ(a, n, value);
}

bool readDecimal(const QString &text, double &value)
{
    // Unlike the buffer variant this one has no length limit, which is why valsLang can use it for
    // long texts.
    value = 0;
    if (text.isEmpty())
        return false;
    const QByteArray a = text.toLatin1();
    return readDecimalZ(a.constData(), a.size(), value);
}

QString localeDecimalPoint()
{
    const QString d = QLocale().decimalPoint();
    // Exactly one character in every case: StrToFloat takes at(0) of the result without asking
    // whether it is empty.
    return d.isEmpty() ? QStringLiteral(".") : d.left(1);
}

// Significant digits and decimal exponent of |v| rounded half up to prec digits (from its
// 18-digit expansion): |v| = 0.d1d2... * 10^(exp10).
void sigDigits(double v, int prec, QByteArray &digits, int &exp10)
{
    char buf[64];
    // One digit before the point and 17 after it give the 18 digits. 1234.5 becomes
    // "1.23450000000000000e+03".
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    QByteArray s(buf);
    const int e = s.indexOf('e');
    // The printed exponent belongs to d.ddd, the returned one to 0.ddd, hence the + 1: e+03 gives
    // 4, as 1234.5 = 0.12345 * 10^4.
    exp10 = std::atoi(s.constData() + e + 1) + 1;
    QByteArray d = s.left(e);
    // Takes out the decimal character at index 1, whichever one the C locale put there, and leaves
    // the bare digits.
    d.remove(1, 1);
    // Zero has no leading digit to round; it gets exactly prec zeros and an exponent that places
    // one digit before the point.
    if (v == 0) {
        digits = QByteArray(prec, '0');
        exp10 = 1;
        return;
    }
    // Only the first dropped digit decides. With prec 18 nothing is dropped, so nothing is
    // rounded.
    const bool up = prec < d.size() && d.at(prec) >= '5';
    d = d.left(prec);
    if (up) {
        qsizetype i = d.size() - 1;
        while (i >= 0 && d[i] == '9')
            d[i--] = '0';
        // The carry ran through all digits, so the number gains a place: 9.96 to two digits goes
        // from "99" over "00" to "10", and exp10 from 1 to 2.
        if (i < 0) {
            d.prepend('1');
            d.chop(1);
            ++exp10;
        } else {
            d[i] = char(d[i] + 1);
        }
    }
    digits = d;
}

QString groupThousands(const QString &intPart, const QString &sep)
{
    QString out;
    const int n = intPart.size();
    for (int i = 0; i < n; ++i) {
        // A separator stands wherever the number of digits still to come is a multiple of three,
        // except at the start: in "1234567" before the 2 and before the 5.
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += intPart.at(i);
    }
    return out;
}

QString exponentText(int ex, int minDigits, bool alwaysSign)
{
    QString e = QString::number(std::abs(ex));
    // The sign is added afterwards and does not count towards minDigits: 5 with three digits and a
    // forced sign gives "E+005".
    while (e.size() < minDigits)
        e.prepend(QLatin1Char('0'));
    if (ex < 0)
        e.prepend(QLatin1Char('-'));
    else if (alwaysSign)
        e.prepend(QLatin1Char('+'));
    return QLatin1Char('E') + e;
}

// Each character mapped on its own, so that the length never changes (no "ß" -> "SS").
template <typename F> QString jedesZeichen(QString r, F f)
{
    // r is the function's own copy, so the caller's text stays as it is. The two halves of a
    // surrogate pair are passed to f one at a time.
    for (QChar &c : r)
        c = f(c);
    return r;
}

// A short string changed through its Unicode text.
template <typename F> QByteArray ueberUnicode(const QByteArray &s, F f)
{
    // The cut comes last, so the 255 limit applies to the bytes of the converted result.
    return cutShort(qdplatform::unicodeToAnsi(f(qdplatform::ansiToUnicode(s))));
}

} // namespace

// --- Trimming

QString ToStrings::trim(const QString &s) const
{
    // Everything up to code 32 goes, so tabs, line ends and NULs as well as blanks; a no-break
    // space stays.
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).unicode() <= 32)
        ++a;
    while (b > a && s.at(b - 1).unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}

QByteArray ToStrings::_TrimSpaces(const QByteArray &S) const
{
    qsizetype a = 0, b = S.size();
    // The end is shortened first and then bounds the start, so a text of blanks alone yields an
    // empty one and never a negative length.
    while (b > 0 && isBlankOrTab(S.at(b - 1)))
        --b;
    while (a < b && isBlankOrTab(S.at(a)))
        ++a;
    return S.mid(a, b - a);
}

QByteArray ToStrings::_TrimLastSpaces(const QByteArray &S) const
{
    qsizetype b = S.size();
    while (b > 0 && isBlankOrTab(S.at(b - 1)))
        --b;
    return S.left(b);
}

QString ToStrings::_TrimLastSpaces(const QString &S) const
{
    qsizetype b = S.size();
    while (b > 0 && (S.at(b - 1) == QLatin1Char(' ') || S.at(b - 1) == QLatin1Char('\t')))
        --b;
    return S.left(b);
}

// The two ends differ: at the start blanks and NULs go, at the end only blanks. Tabs stay at both
// ends.
QByteArray ToStrings::TrimSpacesmit0(const QByteArray &S) const
{
    qsizetype a = 0, b = S.size();
    while (b > 0 && S.at(b - 1) == ' ')
        --b;
    while (a < b && (S.at(a) == ' ' || S.at(a) == '\0'))
        ++a;
    return S.mid(a, b - a);
}

// --- Case

QString ToStrings::AnsiUpperCase(const QString &S) const
{
    return jedesZeichen(S, [](QChar c) { return c.toUpper(); });
}

// Goes through Unicode so that letters above ASCII in the ANSI code page, such as umlauts, change
// too; the result is limited to 255 bytes.
QByteArray ToStrings::AnsiUpperCase(const QByteArray &S) const
{
    return ueberUnicode(S, [this](const QString &u) { return AnsiUpperCase(u); });
}

QString ToStrings::AnsiLowerCase(const QString &S) const
{
    return jedesZeichen(S, [](QChar c) { return c.toLower(); });
}

QByteArray ToStrings::StUpcase(const QByteArray &S) const
{
    return AnsiUpperCase(S);
}

QByteArray ToStrings::StLocase(const QByteArray &S) const
{
    return ueberUnicode(S, [this](const QString &u) { return AnsiLowerCase(u); });
}

QString ToStrings::FastUpperCase(const QString &S) const
{
    // Only a to z change here; umlauts stay as they are, in contrast to AnsiUpperCase.
    return jedesZeichen(S, [this](QChar c) { return UpCase(c); });
}

QString ToStrings::FastLowerCase(const QString &S) const
{
    return jedesZeichen(S, [](QChar c) {
        // Upper and lower case lie 32 apart in ASCII: A is 65, a is 97.
        return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(char16_t(c.unicode() + 32)) : c;
    });
}

QChar ToStrings::UpCase(QChar c) const
{
    if (c.unicode() >= 'a' && c.unicode() <= 'z')
        return QChar(char16_t(c.unicode() - 32));
    return c;
}

// --- Search, copy, insert, delete, replace

int ToStrings::strPos1(const QString &s1, const QString &s) const
{
    // indexOf would find an empty text at index 0 and so report position 1; here an empty search
    // text counts as not found.
    if (s1.isEmpty())
        return 0;
    // The -1 of a failed search becomes 0 and index 0 becomes 1, so strPos1("b", "abc") gives 2.
    // The text sought is the first argument.
    return int(s.indexOf(s1, 0, Qt::CaseSensitive)) + 1;
}

int ToStrings::ansistrPos1(const QByteArray &s1, const QByteArray &s) const
{
    if (s1.isEmpty())
        return 0;
    return int(s.indexOf(s1)) + 1;
}

namespace {

// i2 characters of s from the 1-based position i1 on (a position below 1 counts as 1).
template <class S> S copy1(const S &s, int i1, int i2)
{
    // Raising the start does not shorten the count: position -1 with two characters of "abc" still
    // gives "ab".
    if (i1 < 1)
        i1 = 1;
    if (i2 <= 0 || i1 > s.size())
        return S();
    // mid stops at the end of the text, so a count that is too large simply means the rest; strAb
    // relies on this.
    return s.mid(i1 - 1, i2);
}

} // namespace

QString ToStrings::strCopy1(const QString &s, int i1, int i2) const
{
    return copy1(s, i1, i2);
}

QByteArray ToStrings::ansistrCopy1(const QByteArray &s, int i1, int i2) const
{
    return copy1(s, i1, i2);
}

void ToStrings::strinsert1(const QString &was, QString &wohin, int pos) const
{
    if (pos < 1)
        pos = 1;
    // Beyond the last character the text is appended. For "abc", position 3 puts it before the c
    // and position 4 puts it at the end.
    if (pos > wohin.size())
        wohin += was;
    else
        wohin.insert(pos - 1, was);
}

QString ToStrings::strAb(const QString &s, const QString &s1, bool inklusive) const
{
    const int p = strPos1(s1, s);
    // A missing s1 returns the whole text, whereas strBis returns an empty one in that case;
    // strZwischen builds on both.
    if (p == 0)
        return s;
    return inklusive ? s.mid(p - 1) : s.mid(p - 1 + s1.size());
}

QByteArray ToStrings::ansistrAb(const QByteArray &s, const QByteArray &s1, bool inklusive) const
{
    const int p = ansistrPos1(s1, s);
    if (p == 0)
        return s;
    return inklusive ? s.mid(p - 1) : s.mid(p - 1 + s1.size());
}

QString ToStrings::strAb(const QString &s, int Zeichen) const
{
    // The largest int stands for "up to the end", since copying stops there anyway.
    return strCopy1(s, Zeichen, std::numeric_limits<int>::max());
}

QString ToStrings::strBis(const QString &s, const QString &s1, bool inklusive) const
{
    const int p = strPos1(s1, s);
    if (p == 0)
        return QString();
    return inklusive ? s.left(p - 1 + s1.size()) : s.left(p - 1);
}

QByteArray ToStrings::ansistrBis(const QByteArray &s, const QByteArray &s1, bool inklusive) const
{
    const int p = ansistrPos1(s1, s);
    if (p == 0)
        return QByteArray();
    return inklusive ? s.left(p - 1 + s1.size()) : s.left(p - 1);
}

QString ToStrings::strBis(const QString &s, int Zeichen) const
{
    // Zeichen is a number of characters here, while in the strAb overload with a number it is the
    // position to start from.
    return strCopy1(s, 1, Zeichen);
}

QString ToStrings::strZwischen(const QString &s, const QString &s1, const QString &s2,
                               bool inklusive) const
{
    // s2 is searched only in what strAb left over. "a(b)c" between "(" and ")" gives "b", or "(b)"
    // when inclusive. Without s1 the search starts at the beginning of s; without s2 the result is
    // empty.
    return strBis(strAb(s, s1, inklusive), s2, inklusive);
}

QString ToStrings::strZwischen(const QString &s, int i1, const QString &s2) const
{
    // s2 is searched from the start of s and is not part of the result: "ab:cd" from 2 up to ":"
    // takes 3 - 2 = 1 character, "b". With i1 of 1 or more, an s2 that is missing or stands before
    // i1 makes the count zero or negative and the result empty.
    return strCopy1(s, i1, strPos1(s2, s) - i1);
}

QString ToStrings::strErsetze(const QString &s, const QString &was, const QString &durch) const
{
    // QString::replace would insert durch between all characters if the text to replace were
    // empty.
    if (was.isEmpty())
        return s;
    QString r = s;
    return r.replace(was, durch, Qt::CaseSensitive);
}

void ToStrings::strDelete1(QString &s, int index, int count) const
{
    // An index outside the text deletes nothing, unlike strCopy1, which raises a low one to 1. The
    // lower bound is needed because remove counts a negative index from the end.
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, count);
}

void ToStrings::strDelete1(QByteArray &s, int index, int count) const
{
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, count);
}

void ToStrings::strDeleteIf(QString &s, const QString &s1, int pos) const
{
    // Only the first occurrence of s1 counts, and one character goes whatever the length of s1. In
    // "a-b-c" with "-" position 2 deletes, position 4 does not.
    if (pos >= 1 && strPos1(s1, s) == pos)
        s.remove(pos - 1, 1);
}

QString ToStrings::CharReplace(const QString &Source, QChar oldChar, QChar newChar) const
{
    QString r = Source;
    return r.replace(oldChar, newChar);
}

// --- Comparison and tests

int ToStrings::strCmp(const QString &s1, const QString &s2) const
{
    // Compares UTF-16 codes, not alphabetical order: "Z" comes before "a", and umlauts come after
    // "z". The sign is then reduced to -1, 0 or 1.
    const int c = QString::compare(s1, s2, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool ToStrings::strEqual(const QString &s1, const QString &s2) const
{
    // Case is ignored for a to z only, so "Ä" and "ä" differ. The length check spares two
    // converted copies when the texts cannot match.
    return s1.size() == s2.size() && FastUpperCase(s1) == FastUpperCase(s2);
}

int ToStrings::StrLen(const QString &s) const
{
    // Counts UTF-16 units, so a character outside the basic plane counts twice; the other overload
    // counts bytes.
    return int(s.size());
}

int ToStrings::StrLen(const QByteArray &s) const
{
    return int(s.size());
}

bool ToStrings::Empty(const QString &s) const
{
    // Blanks and NULs count as nothing, and so does a text without characters; a tab already makes
    // it not empty.
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c.unicode() != 0)
            return false;
    return true;
}

bool ToStrings::IstZahl(const QString &s, bool streng) const
{
    if (s.isEmpty())
        return false;
    // Checks the kind of characters, not the form of a number: without streng, "$" or ".," passes
    // too. A sign is never accepted.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            continue;
        if (!streng && (u == ' ' || u == '$' || u == ',' || u == '.'))
            continue;
        return false;
    }
    return true;
}

// --- Filling, cutting, centring, repetition

QString ToStrings::PadCh(const QString &S, QChar Ch, int Len) const
{
    // Filling never cuts, and the early return keeps the count below from going negative.
    if (S.size() >= Len)
        return S;
    return S + QString(Len - S.size(), Ch);
}

QString ToStrings::Pad(const QString &S, int Len) const
{
    return PadCh(S, QLatin1Char(' '), Len);
}

QString ToStrings::LeftPadCh(const QString &S, QChar Ch, int Len) const
{
    if (S.size() >= Len)
        return S;
    return QString(Len - S.size(), Ch) + S;
}

QString ToStrings::LeftPad(const QString &S, int Len) const
{
    return LeftPadCh(S, QLatin1Char(' '), Len);
}

QString ToStrings::PadCut(const QString &S, int Laenge, bool isam) const
{
    // Without isam the text passes unchanged in any length; with it the result has exactly Laenge
    // characters: "AB" to 4 is filled with two blanks, "ABCDE" is cut to "ABCD".
    if (!isam)
        return S;
    if (Laenge < 0)
        Laenge = 0;
    if (S.size() > Laenge)
        return S.left(Laenge);
    return Pad(S, Laenge);
}

QByteArray ToStrings::PadCut(const QByteArray &S, int Laenge, bool isam) const
{
    if (!isam)
        return S;
    // Byte strings are held to 255 here as well, so a larger Laenge gives a result shorter than
    // asked for.
    Laenge = std::clamp(Laenge, 0, 255);
    if (S.size() > Laenge)
        return S.left(Laenge);
    return S + QByteArray(Laenge - S.size(), ' ');
}

QString ToStrings::PadCutUpcase(const QString &S, int Laenge, bool isam) const
{
    // Upper case may follow the cut because AnsiUpperCase keeps the length. It is applied even
    // when isam is false.
    return AnsiUpperCase(PadCut(S, Laenge, isam));
}

QByteArray ToStrings::CharStr(char Ch, int Len) const
{
    return QByteArray(std::clamp(Len, 0, 255), Ch);
}

QByteArray ToStrings::CenterCh(const QByteArray &S, char Ch, int Width) const
{
    if (S.size() >= Width)
        return S;
    QByteArray r(Width, Ch);
    // The division rounds down, so an odd filler goes to the right: "AB" in width 5 gets one
    // before and two after. As many characters are replaced as put in, so the width stays.
    r.replace((Width - S.size()) / 2, S.size(), S);
    return r;
}

QByteArray ToStrings::Center(const QByteArray &S, int Width) const
{
    return CenterCh(S, ' ', Width);
}

// Counts a text of b characters up by one, like a number with the digits 0-9, A-Z, a-z. "A9" gives
// "AA", "Az" gives "B0", and "zz" has no successor of the same width.
QString ToStrings::IncStr(const QString &s, int b, QChar Leerz) const
{
    if (b < 0)
        b = 0;
    QString r = PadCut(s, b, true);
    // Replaces blanks inside the text as well, not only the filler. "A" in width 3 with Leerz "0"
    // becomes "A00" and then "A01".
    if (Leerz != QLatin1Char(' '))
        r.replace(QLatin1Char(' '), Leerz);
    for (int i = b - 1; i >= 0; --i) {
        const char16_t c = r.at(i).unicode();
        // A place below "z" takes the increase and ends the work; "z" or anything above it falls
        // back to "0" and carries to the left.
        if (c < u'z') {
            char16_t n;
            if (c == u'9')
                n = u'A';
            else if (c == u'Z')
                n = u'a';
            else if (c < u'0')
                n = u'0';
            else
                n = char16_t(c + 1);
            r[i] = QChar(n);
            return r;
        }
        r[i] = QLatin1Char('0');
    }
    // Every place has overflowed. Code 255 lies above "z", so this text sorts behind all that
    // consist of the counting characters.
    return QString(b, QChar(char16_t(255)));
}

// --- Numbers and texts

int32_t ToStrings::StrToInt(const QString &S) const
{
    // An empty text or one with a comma quietly gives 0; the other unreadable texts throw.
    if (S.isEmpty() || S.contains(QLatin1Char(',')))
        return 0;
    qsizetype i = 0;
    // Only leading blanks are skipped. A blank after the digits throws, and so does a text of
    // blanks alone.
    while (i < S.size() && S.at(i) == QLatin1Char(' '))
        ++i;
    bool neg = false;
    if (i < S.size() && (S.at(i) == QLatin1Char('+') || S.at(i) == QLatin1Char('-'))) {
        neg = S.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= S.size())
        throw EConvertError("'" + S.toStdString() + "' ist kein gültiger Integerwert");
    int64_t v = 0;
    for (; i < S.size(); ++i) {
        const char16_t c = S.at(i).unicode();
        if (c < '0' || c > '9')
            throw EConvertError("'" + S.toStdString() + "' ist kein gültiger Integerwert");
        v = v * 10 + (c - '0');
        // One more than the maximum is let through because -2147483648 needs it; the check after
        // the sign rejects the positive 2147483648. Checking at each digit also keeps v from
        // overflowing on long texts.
        if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            throw EConvertError("'" + S.toStdString() + "' ist kein gültiger Integerwert");
    }
    if (neg)
        v = -v;
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        throw EConvertError("'" + S.toStdString() + "' ist kein gültiger Integerwert");
    return int32_t(v);
}

QString ToStrings::IntToStr(int32_t Value) const
{
    return QString::number(Value);
}

QString ToStrings::IntToStr(long Value) const
{
    return QString::number(Value);
}

QString ToStrings::IntToStr(long long Value) const
{
    return QString::number(Value);
}

QString ToStrings::IntToHex(int32_t Value, int Digits) const
{
    // The unsigned cast shows negative values in two's complement: -1 gives FFFFFFFF. Digits is a
    // minimum width; longer results are not cut.
    return QString::number(uint32_t(Value), 16).toUpper().rightJustified(Digits, QLatin1Char('0'));
}

QString ToStrings::IntToHex(long Value, int Digits) const
{
    // Widened to 64 bits with its sign, so -1 has sixteen F here and not eight.
    return QString::number(uint64_t(Value), 16).toUpper().rightJustified(Digits, QLatin1Char('0'));
}

QString ToStrings::IntToHex(long long Value, int Digits) const
{
    return IntToHex(long(Value), Digits);
}

QString ToStrings::FloatToStr(double Value) const
{
    // 15 significant digits hide the binary remainder of decimal fractions, so 0.1 shows as a
    // single decimal.
    return FloatToStrF(Value, ffGeneral, 15, 0);
}

// Precision is the number of significant digits in every format. Digits changes its meaning: for
// general and exponent form it is the least number of exponent digits, for the others the number
// of decimals.
QString ToStrings::FloatToStrF(double Value, TFloatFormat Format, int Precision,
                               int Digits) const
{
    const QString dp = localeDecimalPoint();
    if (std::isnan(Value))
        return QStringLiteral("NAN");
    if (std::isinf(Value))
        return Value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // sigDigits supplies 18 digits and no more, and at least one is needed for the leading place.
    Precision = std::clamp(Precision, 1, 18);
    // Negative zero is shown without a sign.
    const bool neg = std::signbit(Value) && Value != 0;
    const QString sign = neg ? QStringLiteral("-") : QString();

    QByteArray dg;
    int ex;
    auto generalForm = [&](int minExp) {
        sigDigits(Value, Precision, dg, ex);
        // The general form drops trailing zeros, so 1500 leaves "15" with ex 4, and the zeros come
        // back when the integral part is padded.
        while (dg.size() > 1 && dg.endsWith('0'))
            dg.chop(1);
        if (Value == 0)
            return QStringLiteral("0");
        // More integral digits than Precision, or a value below 0.00001, switch to exponent form:
        // 1E20 at 15 digits.
        if (ex > Precision || std::fabs(Value) < 0.00001) {
            QString m = QString::fromLatin1(dg.left(1));
            if (dg.size() > 1)
                m += dp + QString::fromLatin1(dg.mid(1));
            return sign + m + exponentText(ex - 1, minExp, false);
        }
        QString intPart, frac;
        // A negative ex gives the zeros after the point: 0.05 has the digit "5" and ex -1, so the
        // fraction is "05".
        if (ex <= 0) {
            intPart = QStringLiteral("0");
            frac = QString(-ex, QLatin1Char('0')) + QString::fromLatin1(dg);
        } else {
            const QByteArray padded = dg + QByteArray(std::max(0, ex - int(dg.size())), '0');
            intPart = QString::fromLatin1(padded.left(ex));
            frac = QString::fromLatin1(padded.mid(ex));
        }
        return sign + intPart + (frac.isEmpty() ? QString() : dp + frac);
    };

    switch (Format) {
    case ffGeneral:
        return generalForm(std::clamp(Digits, 0, 4));
    // Keeps trailing zeros and always signs the exponent: 1234.5 with Precision 5 and Digits 3 has
    // the mantissa digits 12345 and the exponent E+003.
    case ffExponent: {
        sigDigits(Value, Precision, dg, ex);
        QString m = QString::fromLatin1(dg.left(1));
        if (dg.size() > 1)
            m += dp + QString::fromLatin1(dg.mid(1));
        return sign + m + exponentText(Value == 0 ? 0 : ex - 1, std::clamp(Digits, 0, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        Digits = std::clamp(Digits, 0, 18);
        sigDigits(Value, Precision, dg, ex);
        // With more integral digits than Precision the last ones are not known, so the general
        // form replaces the fixed one.
        if (Value != 0 && ex > Precision)
            return generalForm(0);
        // Rounded to Precision significant digits, then half up to Digits decimals.
        QByteArray ip, fr;
        if (Value == 0 || ex <= 0) {
            ip = "0";
            fr = QByteArray(Value == 0 ? 0 : -ex, '0') + (Value == 0 ? QByteArray() : dg);
        } else {
            const QByteArray padded = dg + QByteArray(std::max(0, ex - int(dg.size())), '0');
            ip = padded.left(ex);
            fr = padded.mid(ex);
        }
        const bool up = fr.size() > Digits && fr.at(Digits) >= '5';
        fr = fr.left(Digits) + QByteArray(std::max(0, Digits - int(fr.size())), '0');
        if (up) {
            // Both parts are joined so that a carry crosses the point: 9.996 to two decimals has
            // "9" and "99", which becomes "1000".
            QByteArray all = ip + fr;
            qsizetype i = all.size() - 1;
            while (i >= 0 && all[i] == '9')
                all[i--] = '0';
            if (i < 0)
                all.prepend('1');
            else
                all[i] = char(all[i] + 1);
            // Split from the right, because the carry may have lengthened the integral part:
            // "1000" gives "10" and "00".
            ip = all.left(all.size() - Digits);
            fr = all.right(Digits);
        }
        QString intPart = QString::fromLatin1(ip);
        const QString frac = QString::fromLatin1(fr);
        bool allZero = true;
        for (QChar c : intPart + frac)
            if (c != QLatin1Char('0'))
                allZero = false;
        // A value that rounds to zero loses its sign: -0.001 with two decimals shows no minus.
        const QString sg = allZero ? QString() : sign;
        if (Format != ffFixed)
            intPart = groupThousands(intPart, QLocale().groupSeparator());
        QString num = intPart + (frac.isEmpty() ? QString() : dp + frac);
        if (Format == ffCurrency) {
            const QString sym = QLocale().currencySymbol();
            // German puts the symbol after the amount with a blank, every other language here
            // directly before it; the sign leads in both cases.
            if (QLocale().language() == QLocale::German)
                return sg + num + QLatin1Char(' ') + sym;
            return sg + sym + num;
        }
        return sg + num;
    }
    }
    return QString();
}

QString ToStrings::GetStringPreis(double d) const
{
    // Rounding to 8 digits first makes 1.005, stored as 1.00499999999999989, round up to 1.01.
    // From 100 million on, the 8 digits no longer cover the integral part and the general form
    // appears.
    return FloatToStrF(d, ffNumber, 8, 2);
}

// Fills Buffer from a format with places of the form %[index:][-][width][.precision]type and
// returns the number of characters written. A place that is malformed, lacks an argument or does
// not fit its type throws EConvertError before Buffer is touched.
int ToStrings::FormatBuf(QChar *Buffer, int BufLen, const QString &Format, int FmtLen,
                         const QVariantList &Args) const
{
    const QString fmt = Format.left(std::max(0, FmtLen));
    auto fehler = [&]() {
        return EConvertError("Format '" + fmt.toStdString() +
                             "' ungültig oder nicht mit dem Argument vereinbar");
    };
    QString out;
    qsizetype argIndex = 0;
    auto nextArg = [&]() -> const QVariant & {
        // The index may also have been set by "n:" in the format, so the bound is checked at each
        // access.
        if (argIndex >= Args.size())
            throw fehler();
        return Args.at(argIndex++);
    };
    auto readNumber = [&](qsizetype &i, int &value) {
        // "*" takes the number from the next argument, so in "%*.*f" the width, the precision and
        // the value use up three arguments in that order.
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('*')) {
            const QVariant &v = nextArg();
            bool ok = false;
            value = v.toInt(&ok);
            if (!ok)
                throw fehler();
            ++i;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < fmt.size() && fmt.at(i).isDigit()) {
            value = value * 10 + fmt.at(i).digitValue();
            ++i;
            any = true;
        }
        return any;
    };
    // Booleans and numbers held as text are not integers here and make the integer types throw.
    auto isInteger = [](const QVariant &v) {
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
        case QMetaType::SChar: case QMetaType::UChar:
            return true;
        default:
            return false;
        }
    };
    auto isFloat = [&](const QVariant &v) {
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
    };

    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        ++i;
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('%')) {
            out += c;
            continue;
        }
        int width = -1, prec = -1, n;
        bool left = false;
        // An index ("3:") moves the argument pointer.
        qsizetype j = i;
        // Looks ahead with j only: without a colon after them the digits are a width, and i must
        // still stand before them.
        n = 0;
        while (j < fmt.size() && fmt.at(j).isDigit())
            n = n * 10 + fmt.at(j++).digitValue();
        if (j > i && j < fmt.size() && fmt.at(j) == QLatin1Char(':')) {
            // The index counts from 0 and later places go on from it: "%1:s %s" uses the second
            // and the third argument.
            argIndex = n;
            i = j + 1;
        }
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        if (readNumber(i, n))
            width = n;
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('.')) {
            ++i;
            // A point without a number means precision 0, while no point at all leaves -1 and so
            // the default of the type.
            if (!readNumber(i, n))
                n = 0;
            prec = n;
        }
        // The format ended inside a place, for example with a single "%" as its last character.
        if (i >= fmt.size())
            throw fehler();
        // The type letter may be of either case; "%x" and "%X" both give capital hex digits.
        const char type = char(fmt.at(i).toLower().toLatin1());
        const QVariant &arg = nextArg();
        QString piece;
        switch (type) {
        case 'd':
        case 'u': {
            if (!isInteger(arg))
                throw fehler();
            QString digits;
            bool neg = false;
            if (type == 'u')
                digits = QString::number(arg.toLongLong() < 0 ? uint32_t(arg.toLongLong())
                                                              : arg.toULongLong());
            else {
                const qlonglong v = arg.toLongLong();
                neg = v < 0;
                // The detour over v + 1 avoids negating the smallest 64-bit value, which has no
                // positive counterpart: -5 gives 4 + 1 = 5.
                digits = QString::number(neg ? -(v + 1) + 1ULL : qulonglong(v));
            }
            // Precision is a minimum number of digits and the sign is not counted: "%.3d" with -5
            // gives "-005".
            if (prec > digits.size())
                digits = digits.rightJustified(prec, QLatin1Char('0'));
            piece = (neg ? QStringLiteral("-") : QString()) + digits;
            break;
        }
        case 'x': {
            if (!isInteger(arg))
                throw fehler();
            const qlonglong v = arg.toLongLong();
            // Negative values within 32 bits show as eight digits, so -1 is FFFFFFFF; smaller ones
            // need all sixteen.
            piece = v < 0 && v >= INT32_MIN ? QString::number(uint32_t(v), 16)
                                            : QString::number(qulonglong(v), 16);
            piece = piece.toUpper();
            if (prec > piece.size())
                piece = piece.rightJustified(prec, QLatin1Char('0'));
            break;
        }
        case 'e': case 'f': case 'g': case 'n': case 'm': {
            if (!isFloat(arg) && !isInteger(arg))
                throw fehler();
            const double v = arg.toDouble();
            switch (type) {
            case 'e': piece = FloatToStrF(v, ffExponent, prec < 0 ? 15 : prec, 3); break;
            // 18 significant digits leave the rounding to the number of decimals, 2 unless the
            // format names another.
            case 'f': piece = FloatToStrF(v, ffFixed, 18, prec < 0 ? 2 : prec); break;
            case 'g': piece = FloatToStrF(v, ffGeneral, prec < 0 ? 15 : prec, 3); break;
            case 'n': piece = FloatToStrF(v, ffNumber, 18, prec < 0 ? 2 : prec); break;
            default: piece = FloatToStrF(v, ffCurrency, 18, prec < 0 ? 2 : prec); break;
            }
            break;
        }
        case 'p':
            piece = QString::number(arg.toULongLong(), 16).toUpper().rightJustified(16, QLatin1Char('0'));
            break;
        case 's':
            if (arg.typeId() != QMetaType::QString && arg.typeId() != QMetaType::QByteArray &&
                arg.typeId() != QMetaType::QChar)
                throw fehler();
            piece = arg.toString();
            // For texts the precision is an upper limit, for integers it was a lower one.
            if (prec >= 0 && piece.size() > prec)
                piece.truncate(prec);
            break;
        default:
            throw fehler();
        }
        // The width only fills up with blanks and never cuts a longer piece.
        if (width > piece.size())
            piece = left ? piece.leftJustified(width, QLatin1Char(' '))
                         : piece.rightJustified(width, QLatin1Char(' '));
        out += piece;
    }
    // What does not fit is left out without an error, and no terminating NUL is written; the
    // caller has to use the returned count.
    const int n = std::clamp(int(out.size()), 0, std::max(0, BufLen));
    for (int k = 0; k < n; ++k)
        Buffer[k] = out.at(k);
    return n;
}

double ToStrings::StrToFloat(const QString &S) const
{
    const QString d = localeDecimalPoint();
    QString s = S;
    // Without the locale's decimal character the other one is taken for it: in German "1.5" is
    // read as "1,5", and "1.234" is therefore 1.234 and not 1234.
    if (!s.contains(d)) {
        if (d == QLatin1String(",") && s.contains(QLatin1Char('.')))
            s[s.indexOf(QLatin1Char('.'))] = QLatin1Char(',');
        else if (d == QLatin1String(".") && s.contains(QLatin1Char(',')))
            s[s.indexOf(QLatin1Char(','))] = QLatin1Char('.');
    } else {
        // With the decimal character present, the first of the other kind is taken for a thousands
        // separator and removed: in German "1.234,5" becomes "1234,5".
        if (d == QLatin1String(".") && s.contains(QLatin1Char(',')))
            s.remove(s.indexOf(QLatin1Char(',')), 1);
        else if (d == QLatin1String(",") && s.contains(QLatin1Char('.')))
            s.remove(s.indexOf(QLatin1Char('.')), 1);
    }
    s = trim(s);
    // An empty or blank text is 0 and no error.
    if (s.isEmpty())
        return 0;
    // The platform's reading with the locale's decimal character: sign, digits, one decimal
    // character, an optional exponent.
    QByteArray a = s.toLatin1();
    const char dc = d.at(0).toLatin1();
    int i = 0;
    const int n = a.size();
    if (i < n && (a[i] == '+' || a[i] == '-'))
        ++i;
    int digits = 0;
    while (i < n && a[i] >= '0' && a[i] <= '9')
        ++i, ++digits;
    if (i < n && a[i] == dc) {
        // strtod is given a point, whatever the locale's character was.
        a[i] = '.';
        ++i;
        while (i < n && a[i] >= '0' && a[i] <= '9')
            ++i, ++digits;
    }
    if (digits > 0 && i < n && (a[i] == 'e' || a[i] == 'E')) {
        int j = i + 1;
        if (j < n && (a[j] == '+' || a[j] == '-'))
            ++j;
        int ed = 0;
        while (j < n && a[j] >= '0' && a[j] <= '9')
            ++j, ++ed;
        // The exponent counts only if digits follow; otherwise i stays at the letter and the check
        // for the end throws.
        if (ed > 0)
            i = j;
    }
    const auto fehler = [&] {
        return EConvertError("'" + S.toStdString() + "' ist kein gültiger Gleitkommawert");
    };
    // At least one digit, nothing left over, and only ASCII: the Latin-1 and UTF-8 bytes are equal
    // just when no character lies above 127.
    if (digits == 0 || i != n || s.toLatin1() != s.toUtf8())
        throw fehler();
    const double v = std::strtod(a.constData(), nullptr);
    // An overflow to infinity is reported like an unreadable text.
    if (!std::isfinite(v))
        throw fehler();
    return v;
}

namespace {

// vals on characters already trimmed, fewer than 64: digits with "," or "." only, read in place
// (a frequency is read per QSO).
template <typename Ch> bool valsKurz(const Ch *b, qsizetype n, double &r)
{
    char s[64];
    // The first of each kind is remembered; further ones stay in s, where readDecimal judges them.
    qsizetype komma = -1, punkt = -1;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = char16_t(b[i]);
        if (c == u',') {
            if (komma < 0)
                komma = i;
        } else if (c == u'.') {
            if (punkt < 0)
                punkt = i;
        } else if (c < u'0' || c > u'9')
            return false;
        s[i] = char(c);
    }
    // The first comma, else the first point, divides whole and fraction; the first comma reads
    // as a point.
    qsizetype p = komma >= 0 ? komma + 1 : punkt + 1;
    if (komma >= 0)
        s[komma] = '.';
    // A separator at the very end is dropped and the rest read as one number: "14," is 14.
    if (p > 0 && p == n) {
        --n;
        p = 0;
    }
    if (p == 0) {
        double v;
        if (!readDecimal(s, n, v))
            return false;
        r = v;
        return true;
    }
    double ganz, bruch;
    const qsizetype bruchLaenge = n - p;
    // Whole and fraction are read apart, and both need digits: "14,25" gives 14 and 25, while ",5"
    // fails.
    if (!readDecimal(s, p - 1, ganz) || !readDecimal(s + p, bruchLaenge, bruch))
        return false;
    // One division for each digit, so leading zeros count: "05" becomes 5 / 100. valsLang takes
    // the same steps, and a change has to be made in both or the result would depend on the length
    // of the text.
    for (qsizetype i = 0; i < bruchLaenge; ++i)
        bruch /= 10;
    if (!std::isfinite(ganz + bruch))
        return false;
    r = ganz + bruch;
    return true;
}

// Leaves out what is at most a blank at both ends.
template <typename Ch> void ohneRand(const Ch *&b, const Ch *&e)
{
    while (b < e && uint32_t(b[0]) <= 32)
        ++b;
    while (e > b && uint32_t(e[-1]) <= 32)
        --e;
}

} // namespace

bool ToStrings::vals(const QString &s0, double &r) const
{
    // A text that cannot be read leaves 0; signs and exponents are not accepted.
    r = 0;
    const char16_t *b = reinterpret_cast<const char16_t *>(s0.constData());
    const char16_t *e = b + s0.size();
    ohneRand(b, e);
    // Measured after trimming, because the fixed buffers of valsKurz and readDecimal hold 63
    // characters and a NUL.
    if (e - b >= 64)
        return valsLang(s0, r);
    return valsKurz(b, e - b, r);
}

// For raw bytes with a given length, so the text needs no terminating NUL.
bool ToStrings::vals(const char *bytes, qsizetype len, double &r) const
{
    r = 0;
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes);
    const unsigned char *e = b + len;
    ohneRand(b, e);
    if (e - b >= 64)
        return valsLang(QString::fromLatin1(bytes, len), r);
    return valsKurz(b, e - b, r);
}

bool ToStrings::valsLang(const QString &s0, double &r) const
{
    r = 0;
    QString s = trim(s0);
    // isDigit alone would also accept the digits of other scripts, hence the limit to ASCII.
    for (QChar c : s)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    int p = strPos1(QStringLiteral(","), s);
    if (p == 0)
        p = strPos1(QStringLiteral("."), s);
    const int comma = s.indexOf(QLatin1Char(','));
    if (comma >= 0)
        s[comma] = QLatin1Char('.');
    // p is 1-based, so it equals the size when the separator is the last character.
    if (p > 0 && p == s.size()) {
        s.chop(1);
        p = 0;
    }
    if (p == 0) {
        double v;
        if (!readDecimal(s, v))
            return false;
        r = v;
        return true;
    }
    double ganz, bruch;
    const QString fracText = s.mid(p);
    if (!readDecimal(s.left(p - 1), ganz) || !readDecimal(fracText, bruch))
        return false;
    for (int i = 0; i < fracText.size(); ++i)
        bruch /= 10;
    if (!std::isfinite(ganz + bruch))
        return false;
    r = ganz + bruch;
    return true;
}

double ToStrings::Str2Double(const QString &s) const
{
    double r;
    // The return value can be ignored because vals sets r to 0 on failure: an unreadable text
    // counts as 0 here.
    vals(s, r);
    return r;
}

bool ToStrings::vals1000000e(const QString &s0, double &r) const
{
    r = 0;
    // Blanks pass this check so that trim can take them from the ends; one left between digits is
    // rejected by readDecimal.
    for (QChar c : s0)
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char(' ') &&
            c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    QString s = trim(s0);
    int p = strPos1(QStringLiteral(","), s);
    if (p == 0)
        p = strPos1(QStringLiteral("."), s);
    if (p > 0 && p == s.size()) {
        s.chop(1);
        p = 0;
    }
    if (p != 0) {
        double ganz, bruch;
        const QString fracText = s.mid(p);
        if (!readDecimal(s.left(p - 1), ganz) || !readDecimal(fracText, bruch))
            return false;
        // Scaled up before the divisions, so up to six decimals stay whole numbers and the
        // truncation loses nothing: "7,0385" gives 385000000 / 10000 = 38500 and 7038500 in all.
        bruch *= 1000000;
        for (int i = 0; i < fracText.size(); ++i)
            bruch /= 10;
        // Decimals beyond the sixth are cut, not rounded: "1,2345678" gives 1234567.
        const double wert = std::trunc(ganz * 1000000 + bruch);
        if (!std::isfinite(wert))
            return false;
        r = wert;
        return true;
    }
    double v;
    if (!readDecimal(s, v) || !std::isfinite(v * 1000000))
        return false;
    r = v * 1000000;
    return true;
}

double ToStrings::Str2Double1000000(const QString &s) const
{
    double r;
    vals1000000e(s, r);
    return r;
}

QString ToStrings::Str(bool b, const QString &ja, const QString &nein) const
{
    return b ? ja : nein;
}

// --- Special replacements and files

QString ToStrings::Konvert2Filename(const QString &s) const
{
    QString r = s;
    // Only path separators and the colon are replaced, so "A/B" becomes "A_B"; other special
    // characters stay.
    for (QChar &c : r)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    return r;
}

QString ToStrings::DoStrichNull(const QString &s) const
{
    return CharReplace(s, QLatin1Char('0'), QChar(0x00D8));
}

QString ToStrings::EntferneStrichNull(const QString &s) const
{
    // Turns every U+00D8 into a zero, including those that were in the text before DoStrichNull.
    return CharReplace(s, QChar(0x00D8), QLatin1Char('0'));
}

QString ToStrings::Konv2MW(const QString &s) const
{
    QString r = s;
    // Each character is looked at once, so a replacement is never replaced again, and the length
    // stays the same.
    for (QChar &c : r) {
        switch (c.unicode()) {
        case 0x00E1: c = QChar(0x00DF); break;
        case 0x00FB: c = QLatin1Char('Y'); break;
        case 0x0161: c = QChar(0x00DC); break;
        case 0x017D: c = QChar(0x00C4); break;
        case 0x201D: c = QChar(0x00F6); break;
        case 0x201E: c = QChar(0x00E4); break;
        case 0x2122: c = QChar(0x00D6); break;
        default: break;
        }
    }
    return r;
}

QString ToStrings::QuotedStr(const QString &s) const
{
    QString r = s;
    // Quotes inside are doubled before the outer ones are added, otherwise those would be doubled
    // too: it's becomes 'it''s'.
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

void ToStrings::LoadIntoStringsReadOnly(const QString &aFileName, QStringList &aStrings) const
{
    QFile f;
    // Cleared so that a value found after a failed open does not stem from an earlier call; if it
    // is still 0, EIO is reported.
    errno = 0;
    // only a regular file: a pipe or a device in its place would hold the read forever
    if (const qdbase::Lesen l = qdbase::oeffneNurDatei(aFileName, f); l != qdbase::Lesen::Ok)
        throw EFOpenError("Datei " + aFileName.toStdString() + " kann nicht geöffnet werden: " +
                          (l == qdbase::Lesen::KeineDatei
                               ? std::string("sie ist keine gewöhnliche Datei")
                               : qdbase::dateiFehlerGrund(errno != 0 ? errno : EIO).toStdString()) +
                          ".");
    const QByteArray data = f.readAll();
    QString text;
    // A byte order mark decides the encoding and is cut off; without one the bytes are read in the
    // ANSI code page.
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(data.mid(3));
    } else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto enc = data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                               : QStringConverter::Utf16BE;
        QStringDecoder dec(enc);
        text = dec(data.mid(2));
    } else {
        text = qdplatform::ansiToUnicode(data);
    }
    // Emptied only after the file has been opened and read, so a failed open leaves the caller's
    // list as it was.
    aStrings.clear();
    // Lines end at CR LF, LF or CR; a final line end adds no empty line.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            aStrings << text.mid(start, i - start);
            // CR LF counts as one line end; without skipping the LF each such line would be
            // followed by an empty one.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Adds a last line without a line end: "a", LF, "b" gives two lines, just as with a final LF.
    if (start < n)
        aStrings << text.mid(start);
}
