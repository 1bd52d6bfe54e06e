// Number pictures of the string toolkit: a mask in which a run of "#@*$-+,." takes the
// digits, sign, floating "$" and separators of a number.
#include "base/oStrings.h"

#include "platform/codepage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Writes a number into the first run of picture characters of a mask and leaves the text around it
// alone. fixedText or integerText supplies the digits without a sign, and formatMask lays them
// into the run from right to left, adding fill, sign and currency. The public methods either pass
// a caller's mask on or build one from a width, and all masks end up in formatMask. The file-local
// helpers receive it as a member pointer because it is private.
bool isPictureChar(QChar c)
{
    switch (c.unicode()) {
    case '#': case '@': case '*': case '$': case '-': case '+': case ',': case '.':
        return true;
    default:
        return false;
    }
}

bool isDigitPosition(QChar c)
{
    // The fill and currency characters hold a digit place too, so they count towards the width;
    // signs and separators do not.
    switch (c.unicode()) {
    case '#': case '@': case '*': case '$':
        return true;
    default:
        return false;
    }
}

// Adds one to a text of decimal digits.
QByteArray incrementDigits(QByteArray d)
{
    for (qsizetype i = d.size() - 1; i >= 0; --i) {
        if (d[i] == '9') {
            d[i] = '0';
        } else {
            d[i] = char(d[i] + 1);
            return d;
        }
    }
    // Reached only when the carry runs off the left end: 999 becomes 1000.
    return '1' + d;
}

// The fixed text of |r| with the given decimals, from its 18-significant-digit expansion
// rounded half up at the last kept decimal. Empty when r takes the exponent form.
QByteArray fixedText(double r, int places)
{
    r = std::fabs(r);
    // An empty answer makes formatMask show asterisks. The sign is already gone here; the mask
    // supplies it.
    if (r > std::ldexp(1.0, 119) || (r != 0 && r < 1e-35))
        return QByteArray();
    char buf[64];
    // Rounding works on these 18 digits, not on the decimal text the caller had in mind: 1.005
    // expands to 1.00499999999999989 and gives 1.00 with two places.
    std::snprintf(buf, sizeof buf, "%.17e", r);
    QByteArray s(buf);
    const int e = s.indexOf('e');
    // For 12.5 the exponent is 1, so ex is 2: the digits 125000... split into 12 and 5000..., and
    // with no places the leading 5 rounds up to 13.
    const int ex = std::atoi(s.constData() + e + 1) + 1; // r = 0.DIGITS * 10^ex
    QByteArray dg = s.left(e);
    dg.remove(1, 1); // the "."
    QByteArray intPart, frac;
    if (r == 0) {
        intPart = "0";
        frac = QByteArray();
    } else if (ex <= 0) {
        intPart = "0";
        frac = QByteArray(-ex, '0') + dg;
    } else {
        // Numbers from 1e18 on have more whole digits than the expansion supplies; zeros fill the
        // rest.
        if (dg.size() < ex)
            dg += QByteArray(ex - dg.size(), '0');
        intPart = dg.left(ex);
        frac = dg.mid(ex);
    }
    const bool up = frac.size() > places && frac.at(places) >= '5';
    if (frac.size() < places)
        frac += QByteArray(places - frac.size(), '0');
    // Whole part and decimals are joined so that a carry can cross the point: 9.996 with two
    // places is 999, then 1000, then 10.00.
    QByteArray all = intPart + frac.left(places);
    if (up)
        all = incrementDigits(all);
    QByteArray ip = all.left(all.size() - places);
    while (ip.size() > 1 && ip.startsWith('0'))
        ip.remove(0, 1);
    if (ip.isEmpty())
        ip = "0";
    return places > 0 ? ip + '.' + all.right(places) : ip;
}

QByteArray integerText(int64_t v, int places)
{
    // Negated as unsigned, because the smallest 64-bit value has no positive signed counterpart.
    const uint64_t a = v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    QByteArray t = QByteArray::number(qulonglong(a));
    if (places > 0)
        t += '.' + QByteArray(places, '0');
    return t;
}

QString cut255(const QString &s)
{
    return s.size() > 255 ? s.left(255) : s;
}

} // namespace

QString ToStrings::formatMask(const QString &mask, double R, bool integral, int64_t iv) const
{
    if (mask.isEmpty())
        return mask;
    // For integral calls R is ignored and iv supplies sign and digits.
    const bool neg = integral ? iv < 0 : R < 0;
    const int n = int(mask.size());
    int startF = -1;
    for (int i = 0; i < n; ++i)
        if (isPictureChar(mask.at(i))) {
            startF = i;
            break;
        }
    if (startF < 0)
        return mask;

    int endF = startF, dotPos = -1;
    QChar fill = QLatin1Char(' ');
    bool currency = false, autoMinus = true;
    for (int i = startF; i < n && isPictureChar(mask.at(i)); ++i) {
        endF = i;
        switch (mask.at(i).unicode()) {
        case '*': fill = QLatin1Char('*'); break;
        case '@': fill = QLatin1Char('0'); break;
        case '$': currency = true; break;
        case '+': case '-': autoMinus = false; break;
        // The last separator of the run wins as the decimal one; those before it are thousands
        // separators.
        case ',': case '.': dotPos = i; break;
        default: break;
        }
    }
    if (fill == QLatin1Char('0'))
        currency = false;
    int extras = currency ? 1 : 0;
    int digits = 0, places = 0;
    for (int i = startF; i <= endF; ++i)
        if (isDigitPosition(mask.at(i))) {
            ++digits;
            if (dotPos >= 0 && i > dotPos)
                ++places;
        }
    // S carries its own point, which needs a place in the comparison with digits.
    if (places > 0)
        ++digits;
    // The automatic minus floats in the blanks before the number, so it exists only with space
    // fill. With zero or asterisk fill a sign shows only where the mask has + or -.
    if (neg && autoMinus && fill == QLatin1Char(' '))
        ++extras;
    else
        autoMinus = false;

    QString S;
    bool overflow = false;
    if (integral) {
        S = QString::fromLatin1(integerText(iv, places));
    } else if (std::isnan(R)) {
        S = QStringLiteral("Nan");
    } else if (std::isinf(R)) {
        S = QStringLiteral("+Inf");
    } else {
        const QByteArray t = fixedText(R, places);
        if (t.isEmpty())
            overflow = true;
        S = QString::fromLatin1(t);
    }
    if (S.size() < digits)
        S = QString(digits - S.size(), QLatin1Char(' ')) + S;
    int blanks = 0;
    while (blanks < S.size() && S.at(blanks) == QLatin1Char(' '))
        ++blanks;
    const int firstDigit = blanks + 1;

    QString out = mask;
    auto signChar = [&](QChar c) {
        if (c == QLatin1Char('+'))
            return neg ? QLatin1Char('-') : QLatin1Char('+');
        return neg ? QLatin1Char('-') : QLatin1Char(' ');
    };
    // Extras are the blanks needed for the minus and the currency sign. -12 in ## has its digits
    // but no blank left, so it shows as ** just like 123 would. Separators stay and sign positions
    // are still set.
    if (overflow || S.size() > digits || blanks < extras) {
        for (int i = startF; i <= endF; ++i) {
            const QChar c = mask.at(i);
            if (isDigitPosition(c))
                out[i] = QLatin1Char('*');
            else if (c == QLatin1Char('+') || c == QLatin1Char('-'))
                out[i] = signChar(c);
        }
        return out;
    }
    if (blanks > 0) {
        for (int i = 0; i < blanks; ++i)
            S[i] = fill;
        if (currency) {
            // The currency sign sits directly before the digits and the minus before it: -5 in
            // $### gives a blank, then -$5. The check on extras guarantees that both indexes
            // exist.
            S[blanks - 1] = QLatin1Char('$');
            --blanks;
        }
        if (autoMinus)
            S[blanks - 1] = QLatin1Char('-');
    }

    int k = int(S.size()); // 1-based pointer into S
    auto takeDigit = [&](int i) {
        if (k > 0) {
            out[i] = S.at(k - 1);
            --k;
            // The point in S is stepped over because the mask has its own separator, which stays
            // in place: -1.5 in ###,## gives a blank, then -1,50.
            if (k > 0 && S.at(k - 1) == QLatin1Char('.'))
                --k;
        } else {
            out[i] = fill;
        }
    };
    for (int i = endF; i >= startF; --i) {
        const QChar c = mask.at(i);
        if (isDigitPosition(c))
            takeDigit(i);
        else if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            out[i] = signChar(c);
        else if (i < dotPos && k < firstDigit)
            takeDigit(i);
    }
    return out;
}

QByteArray ToStrings::__Form(const QByteArray &sMask, double R) const
{
    // The result has as many characters as the mask, so this cut bounds it too.
    const QByteArray m = sMask.size() > 255 ? sMask.left(255) : sMask;
    return qdplatform::unicodeToAnsi(formatMask(qdplatform::ansiToUnicode(m), R, false, 0));
}

QString ToStrings::_Formansi(const QString &Mask, double R) const
{
    // Unlike in __Form, the mask is used at its full length.
    return formatMask(Mask, R, false, 0);
}

namespace {

// The longest mask that still takes a ".": one less than the 255 characters masks are cut to.
constexpr qsizetype kMaxMaskeMitPunkt = 254;

// The integer form: a "." appended for the call to masks with room for it.
QString longIntForm(const ToStrings &t, QString mask, int64_t v,
                    QString (ToStrings::*fm)(const QString &, double, bool, int64_t) const)
{
    mask = cut255(mask);
    // The added point becomes the decimal separator, which turns every comma of the mask into a
    // thousands separator: 1234 in #,### gives 1,234. It is taken off again below.
    const bool appended = !mask.isEmpty() && mask.size() <= kMaxMaskeMitPunkt;
    if (appended)
        mask += QLatin1Char('.');
    // The digits come from v, so large values lose nothing through the conversion to double.
    QString r = (t.*fm)(mask, double(v), true, v);
    if (appended)
        r.chop(1);
    return r;
}

// A real number in a mask of width picture characters (11 when the width is 0 or less) and
// dec more behind Komma; without a width the result is trimmed.
QString kommaForm(const ToStrings &t, double e, int width, int dec, QChar Komma, QChar bild,
                  QString (ToStrings::*fm)(const QString &, double, bool, int64_t) const)
{
    // Komma has to be a comma or a point; another character would end the run and leave the
    // decimals unfilled. Width 5 with two decimals makes eight characters: 3.14159 gives four
    // blanks and 3,14.
    QString mask(width <= 0 ? 11 : width, bild);
    if (dec > 0)
        mask += Komma + QString(dec, bild);
    QString r = (t.*fm)(cut255(mask), e, false, 0);
    if (width <= 0)
        r = r.trimmed();
    return r;
}

// The plain number when the width is 0 or less, else the number in a mask of that many
// picture characters ('#' pads with spaces, '@' with zeros).
QString breitenForm(const ToStrings &t, long i, int width, QChar bild,
                    QString (ToStrings::*fm)(const QString &, double, bool, int64_t) const)
{
    // Without a width there is no limit. With width 3, 7 becomes two blanks and 7, or 007 with
    // '@', while 1234 becomes ***.
    if (width <= 0)
        return t.IntToStr(i);
    return longIntForm(t, QString(width, bild), i, fm);
}

} // namespace

QByteArray ToStrings::__LongIntForm(const QByteArray &sMask, int32_t L) const
{
    return qdplatform::unicodeToAnsi(
        longIntForm(*this, qdplatform::ansiToUnicode(sMask), L, &ToStrings::formatMask));
}

QString ToStrings::Str(int32_t i, int width) const
{
    return Str(long(i), width);
}

QString ToStrings::Str(uint8_t i, int width) const
{
    // Widened first so that the byte is shown as a number.
    return Str(int32_t(i), width);
}

QString ToStrings::Str(long i, int width) const
{
    return breitenForm(*this, i, width, QLatin1Char('#'), &ToStrings::formatMask);
}

QString ToStrings::Str(long long i, int width) const
{
    return Str(long(i), width);
}

QString ToStrings::NullStr(int32_t i, int width) const
{
    return NullStr(long(i), width);
}

QString ToStrings::NullStr(long i, int width) const
{
    return breitenForm(*this, i, width, QLatin1Char('@'), &ToStrings::formatMask);
}

QString ToStrings::NullStr(long long i, int width) const
{
    return NullStr(long(i), width);
}

QString ToStrings::Str(double e, int width, int decimals, QChar Komma) const
{
    // -1 asks for up to four decimals without closing zeros: 2.5 goes from 2,5000 to 2,5 and 100
    // from 100,0000 to 100. The loop halts at Komma, so zeros of the whole part survive.
    const int dec = decimals == -1 ? 4 : decimals;
    QString r = kommaForm(*this, e, width, dec, Komma, QLatin1Char('#'), &ToStrings::formatMask);
    if (decimals == -1 && r.contains(Komma)) {
        while (!r.isEmpty() && r.endsWith(QLatin1Char('0')))
            r.chop(1);
        if (r.endsWith(Komma))
            r.chop(1);
    }
    return r;
}

QString ToStrings::NullStr(double e, int width, int decimals, QChar Komma) const
{
    // -1 has no special meaning here; like 0 it gives no decimals.
    return kommaForm(*this, e, width, decimals, Komma, QLatin1Char('@'), &ToStrings::formatMask);
}

QString ToStrings::Double2Str(double d) const
{
    // Keeps all seven decimals, so 1.5 gives 1,5000000. More than 11 whole digits, or 10 with a
    // minus, give asterisks.
    return Str(d, 0, 7, QLatin1Char(','));
}
