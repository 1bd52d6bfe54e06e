/*
 * Checks the basic text tools: trimming, case, searching and cutting by 1-based positions,
 * padding, reading and writing numbers, loading text files and filling a format pattern. Most
 * tests are tables run against the shared ToStrings object. Results that follow the default locale
 * are tested under a German and an English setting, because that setting is global to the process
 * and decides between comma and point. Where a number has two ways of being read, both are
 * compared with each other down to the last bit.
 */
#include "base/oStrings.h"

#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "support/scratch.h"

namespace oStrings_test {

namespace {

ToStrings &st = oStrings();

// Runs a test body once under a German (",") and once under an English (".") locale.
template <typename F>
void underBothLocales(F f)
{
    // A default-constructed QLocale takes on the current default, so this remembers the setting
    // that is put back after the loop.
    const QLocale old;
    for (auto lang : {QLocale::German, QLocale::English}) {
        QLocale::setDefault(QLocale(lang, lang == QLocale::German ? QLocale::Germany
                                                                  : QLocale::UnitedStates));
        // Names the locale in the message of a failed check, which would otherwise look the same
        // for both passes.
        SCOPED_TRACE(lang == QLocale::German ? "de" : "en");
        f();
    }
    QLocale::setDefault(old);
}

} // namespace

TEST(ToStrings, IsOneInstance)
{
    EXPECT_EQ(&oStrings(), &oStrings());
}

TEST(ToStrings, Trimming)
{
    EXPECT_EQ(st.trim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    // Control characters count as blanks here: the zero character and the character 31 go as well.
    EXPECT_EQ(st.trim(QString(QChar(0)) + "x" + QChar(31)), QStringLiteral("x"));
    EXPECT_EQ(st._TrimSpaces(QByteArray(" \tab\t ")), QByteArray("ab"));
    EXPECT_EQ(st._TrimLastSpaces(QByteArray(" ab \t")), QByteArray(" ab"));
    EXPECT_EQ(st._TrimLastSpaces(QStringLiteral(" ab \t")), QStringLiteral(" ab"));
    // Trailing tab stays, leading NUL goes.
    EXPECT_EQ(st.TrimSpacesmit0(QByteArray("\0 ab\t ", 6)), QByteArray("ab\t"));
}

TEST(ToStrings, Case)
{
    // The letter ß has no single capital in this mapping and stays, so the text keeps its length.
    EXPECT_EQ(st.AnsiUpperCase(QStringLiteral("äöü straße")), QStringLiteral("ÄÖÜ STRAßE"));
    EXPECT_EQ(st.AnsiLowerCase(QStringLiteral("ÄÖÜ")), QStringLiteral("äöü"));
    // The byte versions work in the Windows code page, where ä is 0xE4 and Ä is 0xC4.
    EXPECT_EQ(st.AnsiUpperCase(QByteArray("\xe4x")), QByteArray("\xc4X"));
    EXPECT_EQ(st.StLocase(QByteArray("\xc4X")), QByteArray("\xe4x"));
    // The fast versions and UpCase change the letters A to Z and leave umlauts alone.
    EXPECT_EQ(st.FastUpperCase(QStringLiteral("aäz")), QStringLiteral("AäZ"));
    EXPECT_EQ(st.FastLowerCase(QStringLiteral("AÄZ")), QStringLiteral("aÄz"));
    EXPECT_EQ(st.UpCase(QLatin1Char('q')), QLatin1Char('Q'));
    EXPECT_EQ(st.UpCase(QChar(0xE4)), QChar(0xE4));
}

TEST(ToStrings, SearchCopyCut)
{
    // The flag decides whether the search text itself is part of the result. If it is missing,
    // strAb returns the whole text but strBis an empty one, and strZwischen without its first mark
    // starts at the beginning. A start position of 0 is treated like 1. Replacing "a" by "aa" in
    // "aaa" gives six letters, because inserted text is not searched again.
    const QString s = QStringLiteral("a[b]c");
    struct
    {
        QString got, want;
    } cases[] = {
        {st.strZwischen(s, "[", "]", false), "b"},
        {st.strZwischen(s, "[", "]", true), "[b]"},
        {st.strZwischen(QStringLiteral("abc]"), "[", "]", false), "abc"},
        {st.strZwischen(QStringLiteral("abcdef"), 2, "e"), "bcd"},
        {st.strAb(s, "x", true), s},
        {st.strAb(s, "[", false), "b]c"},
        {st.strAb(s, "[", true), "[b]c"},
        {st.strAb(s, 3), "b]c"},
        {st.strBis(s, "x", true), ""},
        {st.strBis(s, "]", true), "a[b]"},
        {st.strBis(s, "]", false), "a[b"},
        {st.strBis(s, 2), "a["},
        {st.strCopy1(s, 2, 2), "[b"},
        {st.strCopy1(s, 0, 2), "a["},
        {st.strCopy1(s, 9, 2), ""},
        {st.strCopy1(s, 2, 0), ""},
        {st.strErsetze(QStringLiteral("aaa"), "a", "aa"), "aaaaaa"},
        {st.strErsetze(QStringLiteral("aXa"), "x", "y"), "aXa"},
        {st.strErsetze(QStringLiteral("abc"), "", "y"), "abc"},
        {st.CharReplace(QStringLiteral("a.b.c"), '.', ','), "a,b,c"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);

    // The search text comes first, and 0 means not found. An empty search text also gives 0, and
    // upper and lower case are different.
    EXPECT_EQ(st.strPos1(QString(), s), 0);
    EXPECT_EQ(st.strPos1(QStringLiteral("x"), s), 0);
    EXPECT_EQ(st.strPos1(QStringLiteral("b]"), s), 3);
    EXPECT_EQ(st.strPos1(QStringLiteral("B"), s), 0);
    EXPECT_EQ(st.ansistrPos1(QByteArray("c"), QByteArray("abc")), 3);
    EXPECT_EQ(st.ansistrAb(QByteArray("a=b"), QByteArray("="), false), QByteArray("b"));
    EXPECT_EQ(st.ansistrBis(QByteArray("a=b"), QByteArray("="), true), QByteArray("a="));
    EXPECT_EQ(st.ansistrCopy1(QByteArray("abc"), 2, 5), QByteArray("bc"));

    QString w = QStringLiteral("ac");
    st.strinsert1(QStringLiteral("b"), w, 2);
    EXPECT_EQ(w, QStringLiteral("abc"));
    // A position behind the end appends on insertion; for deletion it changes nothing.
    st.strinsert1(QStringLiteral("d"), w, 99);
    EXPECT_EQ(w, QStringLiteral("abcd"));
    st.strDelete1(w, 2, 2);
    EXPECT_EQ(w, QStringLiteral("ad"));
    st.strDelete1(w, 5, 1);
    EXPECT_EQ(w, QStringLiteral("ad"));
    QString d = QStringLiteral("x-y-z");
    st.strDeleteIf(d, QStringLiteral("-"), 3); // first "-" is at 2: nothing
    EXPECT_EQ(d, QStringLiteral("x-y-z"));
    st.strDeleteIf(d, QStringLiteral("-y"), 2); // deletes one character only
    EXPECT_EQ(d, QStringLiteral("xy-z"));
}

TEST(ToStrings, ComparisonAndTests)
{
    // Only the letters A to Z are compared without regard to case, so ä and Ä differ.
    EXPECT_TRUE(st.strEqual(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_FALSE(st.strEqual(QStringLiteral("abc"), QStringLiteral("ABCD")));
    EXPECT_FALSE(st.strEqual(QStringLiteral("ä"), QStringLiteral("Ä")));
    // The order follows the character codes, with the small "a" (97) behind the capital "A" (65).
    // Results are reduced to -1, 0 and 1.
    EXPECT_EQ(st.strCmp(QStringLiteral("abc"), QStringLiteral("ABC")), 1);
    EXPECT_EQ(st.strCmp(QStringLiteral("ABC"), QStringLiteral("abc")), -1);
    EXPECT_EQ(st.strCmp(QStringLiteral("abc"), QStringLiteral("abc")), 0);
    EXPECT_EQ(st.StrLen(QString()), 0);
    EXPECT_EQ(st.StrLen(QByteArray("abc")), 3);
    EXPECT_TRUE(st.Empty(QString()));
    // Blanks and zero characters count as nothing, a tab does not.
    EXPECT_TRUE(st.Empty(QString(QStringLiteral(" ")) + QChar(0)));
    EXPECT_FALSE(st.Empty(QStringLiteral(" \t")));

    // The strict form accepts digits alone. The loose one also lets points, commas, blanks and the
    // dollar sign pass, but still no minus sign and no exponent.
    struct
    {
        const char *s;
        bool streng, want;
    } zahl[] = {
        {"", false, false},     {"", true, false},         {"1.000,50", false, true},
        {"1.000,50", true, false}, {"0123", true, true},   {"$ 12", false, true},
        {"-3", false, false},   {"1e5", false, false},
    };
    for (const auto &c : zahl)
        EXPECT_EQ(st.IstZahl(QString::fromLatin1(c.s), c.streng), c.want) << c.s;
}

TEST(ToStrings, PaddingAndCutting)
{
    // PadCut shortens in both modes, and its flag decides whether short text is filled up. The Pad
    // functions fill but do not cut: "sechs!" stays whole at width 3.
    struct
    {
        QString got, want;
    } cases[] = {
        {st.PadCut(QStringLiteral("ABCDEFG"), 4, true), "ABCD"},
        {st.PadCut(QStringLiteral("AB"), 4, true), "AB  "},
        {st.PadCut(QStringLiteral("AB"), 4, false), "AB"},
        {st.PadCutUpcase(QStringLiteral("ab"), 3, true), "AB "},
        {st.PadCh(QStringLiteral("sechs!"), 'x', 3), "sechs!"},
        {st.PadCh(QStringLiteral("ab"), '.', 4), "ab.."},
        {st.Pad(QStringLiteral("ab"), 3), "ab "},
        {st.LeftPadCh(QStringLiteral("7"), '0', 3), "007"},
        {st.LeftPad(QStringLiteral("7"), 2), " 7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(st.PadCut(QByteArray("AB"), 3, true), QByteArray("AB "));
    EXPECT_EQ(st.CharStr('-', 3), QByteArray("---"));
    // Five fill characters cannot be shared evenly, so two go to the left and three to the right.
    EXPECT_EQ(st.CenterCh(QByteArray("ab"), '*', 7), QByteArray("**ab***"));
    EXPECT_EQ(st.Center(QByteArray("abc"), 2), QByteArray("abc"));
}

TEST(ToStrings, IncStr)
{
    // The result when no higher text of the same length exists: "zzz" has no successor, and three
    // characters of code 255 come back.
    const QString top3(3, QChar(char16_t(255)));
    // The text is brought to length b, filled with leer, and then counted up from its last
    // character. The order runs 0 to 9, A to Z, a to z. Past z a place returns to 0 and carries to
    // the left, so "0zz" becomes "100" and "ABz" becomes "AC0". A filled blank counts up to 0,
    // which turns "DL" at length 6 into "DL   0".
    struct
    {
        const char *s;
        int b;
        QChar leer;
        QString want;
    } cases[] = {
        {"0zz", 3, ' ', "100"},   {"A9", 2, ' ', "AA"},     {"AZ", 2, ' ', "Aa"},
        {"ABz", 3, ' ', "AC0"},   {"zzz", 3, ' ', top3},    {"DL", 6, ' ', "DL   0"},
        {"DL", 4, '0', "DL01"},   {"a~", 2, ' ', "b0"},     {"", 0, ' ', ""},
        {"ABCDEF", 3, ' ', "ABD"}, {"A:", 2, ' ', "A;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(st.IncStr(QString::fromLatin1(c.s), c.b, c.leer), c.want) << c.s;
}

TEST(ToStrings, IntegerTexts)
{
    // An empty text and a text with a comma give 0 without an error. Blanks are allowed in front
    // but not behind, and a lone blank throws although an empty text does not.
    struct
    {
        const char *s;
        int32_t want;
    } ok[] = {{"", 0}, {"1,5", 0}, {"42", 42}, {"  -17", -17}, {"+5", 5},
              {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}};
    for (const auto &c : ok)
        EXPECT_EQ(st.StrToInt(QString::fromLatin1(c.s)), c.want) << c.s;
    // 2147483648 is one more than the largest 32-bit value and must throw rather than wrap to a
    // negative number.
    for (const char *bad : {"abc", "12 ", "1.5", "-", "2147483648", " "})
        EXPECT_THROW(st.StrToInt(QString::fromLatin1(bad)), EConvertError) << bad;

    EXPECT_EQ(st.IntToStr(-12), QStringLiteral("-12"));
    EXPECT_EQ(st.IntToStr(int64_t(1) << 40), QStringLiteral("1099511627776"));
    EXPECT_EQ(st.IntToHex(255, 4), QStringLiteral("00FF"));
    // The second argument is a minimum: -1 appears with all eight digits of its 32-bit pattern.
    EXPECT_EQ(st.IntToHex(-1, 2), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(st.Str(true, QStringLiteral("ja"), QStringLiteral("nein")), QStringLiteral("ja"));
    EXPECT_EQ(st.Str(false, QStringLiteral("ja"), QStringLiteral("nein")), QStringLiteral("nein"));
}

TEST(ToStrings, ValsAndMillionths)
{
    // Text with a comma is read in two parts that are added. For "1.234,5" the part before the
    // comma gives 1.234 and the part behind it 0.5, together 1.734. In "0,05" the zero after the
    // comma has to count, or the result would be 0.5.
    struct
    {
        const char *s;
        bool ok;
        double r;
    } valsCases[] = {
        {"12,5", true, 12.5}, {"12,", true, 12},    {"-3", false, 0},     {"12.5", true, 12.5},
        {" 7 ", true, 7},     {"1.234,5", true, 1.734}, {"abc", false, 0}, {"", false, 0},
        {"0,05", true, 0.05},
    };
    underBothLocales([&] {
        for (const auto &c : valsCases) {
            // Starts at -1 so that the expected 0 after a failure proves that the function wrote
            // it.
            double r = -1;
            EXPECT_EQ(st.vals(QString::fromLatin1(c.s), r), c.ok) << c.s;
            EXPECT_DOUBLE_EQ(r, c.r) << c.s;
            EXPECT_DOUBLE_EQ(st.Str2Double(QString::fromLatin1(c.s)), c.r) << c.s;
            // The bytes read as the text they spell.
            double b = -1;
            EXPECT_EQ(st.vals(c.s, qsizetype(std::strlen(c.s)), b), c.ok) << c.s;
            EXPECT_EQ(b, r) << c.s;
        }
    });
    // Whole numbers of up to 17 digits, leading zeros too: bit for bit the platform's reading.
    std::mt19937_64 zufall(17);
    // With 17 digits the numbers go beyond 2^53, where a double no longer holds each whole number.
    // Rounding in the wrong place would show up here as a difference in the last bit.
    for (int i = 0; i < 20000; ++i) {
        std::string z(size_t(1 + zufall() % 17), '0');
        for (char &c : z)
            c = char('0' + zufall() % 10);
        double r = -1;
        ASSERT_TRUE(st.vals(QString::fromLatin1(z.c_str()), r)) << z;
        EXPECT_EQ(r, std::strtod(z.c_str(), nullptr)) << z;
    }

    // The value is returned in millionths, so "14,074" gives 14074000. Decimals behind the sixth
    // are cut off: "1,0000005" gives 1000000 and not 1000000.5. Blanks around the number are
    // accepted, blanks inside are not.
    struct
    {
        const char *s;
        bool ok;
        double r;
    } mio[] = {
        {"14,074", true, 14074000}, {"7.1", true, 7100000}, {"3", true, 3000000},
        {" 3,5 ", true, 3500000},   {"14,", true, 14000000}, {"1,0000005", true, 1000000},
        {"-1", false, 0},           {"1 4,5", false, 0},     {"x", false, 0},
    };
    underBothLocales([&] {
        for (const auto &c : mio) {
            double r = -1;
            EXPECT_EQ(st.vals1000000e(QString::fromLatin1(c.s), r), c.ok) << c.s;
            EXPECT_DOUBLE_EQ(r, c.r) << c.s;
            EXPECT_DOUBLE_EQ(st.Str2Double1000000(QString::fromLatin1(c.s)), c.r) << c.s;
        }
    });
}

// Short texts are read in place, long ones through strings: both readings agree bit for bit.
TEST(ToStrings, ShortAndLongReadingsOfANumberAgree)
{
    // Combining 19 pieces in three places gives 6859 texts, including odd ones with two signs,
    // several commas or a letter in the middle.
    const char *teile[] = {"", "0", "7", "14", "145", ",", ".", "+", "-", " ", "\t", "x", "0,05",
                           "1.234", "3,5.", "12,", ".5", "007", "\xe4"};
    QStringList texte;
    for (const char *a : teile)
        for (const char *b : teile)
            for (const char *c : teile)
                texte << QString::fromLatin1(a) + QString::fromLatin1(b) + QString::fromLatin1(c);
    // Two of these exceed 70 characters through zeros or leading blanks, and the last one begins
    // with a character outside Latin-1.
    texte << QStringLiteral("14.074") + QString(70, QLatin1Char('0'))
          << QString(70, QLatin1Char(' ')) + QStringLiteral("3,5") << QStringLiteral("\u20ac1");
    for (const QString &t : texte) {
        double kurz = -1, lang = -1;
        const bool okKurz = st.vals(t, kurz);
        const bool okLang = st.valsLang(t, lang);
        EXPECT_EQ(okKurz, okLang) << qPrintable(t);
        // Compares the bits, because == would treat 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&kurz, &lang, sizeof kurz), 0) << qPrintable(t);
    }
}

TEST(ToStrings, NumbersBeyondTheRangeOfADoubleFail)
{
    // The largest double is about 1.8 * 10^308, so 10^309 has to fail and 10^308 still fits.
    const QString riesig = QStringLiteral("1") + QString(309, QLatin1Char('0'));
    const QString groesste = QStringLiteral("1") + QString(308, QLatin1Char('0'));
    // The fraction part alone is read as a whole number, so 400 nines overflow there.
    const QString neunen = QStringLiteral("0,") + QString(400, QLatin1Char('9'));
    underBothLocales([&] {
        double r = -1;
        EXPECT_FALSE(st.vals(riesig, r));
        EXPECT_EQ(r, 0);
        r = -1;
        // The whole part overflows by itself; a valid fraction behind it must not hide that.
        EXPECT_FALSE(st.vals(riesig + QStringLiteral(",5"), r));
        EXPECT_EQ(r, 0);
        r = -1;
        EXPECT_FALSE(st.vals(neunen, r));
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(st.vals(groesste, r));
        EXPECT_DOUBLE_EQ(r, 1e308);

        // Millionths: the text itself or the product may leave the range.
        for (const QString &s :
             {riesig, neunen, QStringLiteral("1") + QString(303, QLatin1Char('0')),
              QStringLiteral("1") + QString(303, QLatin1Char('0')) + QStringLiteral(",5")}) {
            r = -1;
            EXPECT_FALSE(st.vals1000000e(s, r)) << s.size();
            EXPECT_EQ(r, 0) << s.size();
        }
        // A million times 10^300 is 10^306 and fits, whereas 10^303 above would give 10^309.
        EXPECT_TRUE(st.vals1000000e(QStringLiteral("1") + QString(300, QLatin1Char('0')), r));
        EXPECT_DOUBLE_EQ(r, 1e306);

        // The whole text read at once: 0,999... is the nearest double, 1.
        EXPECT_THROW(st.StrToFloat(riesig), EConvertError);
        EXPECT_THROW(st.StrToFloat(QStringLiteral("-") + riesig), EConvertError);
        EXPECT_THROW(st.StrToFloat(QStringLiteral("1E400")), EConvertError);
        EXPECT_DOUBLE_EQ(st.StrToFloat(neunen), 1.0);
        EXPECT_DOUBLE_EQ(st.StrToFloat(groesste), 1e308);
    });
}

TEST(ToStrings, StrToFloatTakesEitherDecimalCharacter)
{
    // Blank text counts as 0, and an exponent works together with a comma: "1,5E2" is 150. A
    // second point, a unit behind the number or a point without digits throws.
    struct
    {
        const char *s;
        double want;
    } cases[] = {{"1.5", 1.5}, {"1,5", 1.5}, {"", 0}, {"  ", 0}, {"-2,25", -2.25},
                 {"3", 3}, {"1,5E2", 150}};
    underBothLocales([&] {
        for (const auto &c : cases)
            EXPECT_DOUBLE_EQ(st.StrToFloat(QString::fromLatin1(c.s)), c.want) << c.s;
        for (const char *bad : {"abc", "1.2.3", "1,5 MHz", "."})
            EXPECT_THROW(st.StrToFloat(QString::fromLatin1(bad)), EConvertError) << bad;
    });
    // When both characters occur, the locale's one is the decimal character.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(st.StrToFloat(QStringLiteral("1.234,5")), 1234.5);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(st.StrToFloat(QStringLiteral("1,234.5")), 1234.5);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

TEST(ToStrings, FloatTextsFollowTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(st.FloatToStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(st.FloatToStr(100), QStringLiteral("100"));
    // The sum is slightly more than 0.3 as a double; the output is rounded to fewer digits, which
    // hides the difference.
    EXPECT_EQ(st.FloatToStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(st.FloatToStr(1e20), QStringLiteral("1E20"));
    EXPECT_EQ(st.FloatToStr(-1.5e-7), QStringLiteral("-1,5E-7"));
    EXPECT_EQ(st.FloatToStrF(1234.567, ffFixed, 15, 2), QStringLiteral("1234,57"));
    // ffNumber groups the thousands with the locale's character, while ffFixed above leaves them
    // together.
    EXPECT_EQ(st.FloatToStrF(1234.567, ffNumber, 15, 2), QStringLiteral("1.234,57"));
    // Precision 4 keeps four significant digits, so 1.2345 becomes 1,235, and the last argument
    // sets two digits for the exponent.
    EXPECT_EQ(st.FloatToStrF(1234.5, ffExponent, 4, 2), QStringLiteral("1,235E+03"));
    // Precision 8: the ninth significant digit is rounded away.
    EXPECT_EQ(st.GetStringPreis(1234567.891), QStringLiteral("1.234.567,90"));
    EXPECT_EQ(st.GetStringPreis(1234.5), QStringLiteral("1.234,50"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(st.FloatToStr(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(st.GetStringPreis(1234.5), QStringLiteral("1,234.50"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

TEST(ToStrings, SpecialReplacements)
{
    EXPECT_EQ(st.Konvert2Filename(QStringLiteral("a/b\\c:d")), QStringLiteral("a_b_c_d"));
    const QString call = QStringLiteral("DL0ABC/0");
    // Both zeros are replaced, the one behind the slash too, and the way back restores the call
    // sign.
    EXPECT_EQ(st.DoStrichNull(call), QStringLiteral("DLØABC/Ø"));
    EXPECT_EQ(st.EntferneStrichNull(st.DoStrichNull(call)), call);
    const QString wrong = QString::fromUtf16(u"\u00e1\u00fb\u0161\u017d\u201d\u201e\u2122x");
    EXPECT_EQ(st.Konv2MW(wrong), QString::fromUtf16(u"\u00dfY\u00dc\u00c4\u00f6\u00e4\u00d6x"));
    // An apostrophe inside the text is doubled so that it does not end the quoted text.
    EXPECT_EQ(st.QuotedStr(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
}

TEST(ToStrings, LoadIntoStringsReadOnly)
{
    qdtest::ScratchDataFolder dir;
    // A byte order mark selects UTF-8 or UTF-16; without one the bytes are read as Windows-1252,
    // so 0x80 is the euro sign. The UTF-16 literal is split after \xFE because the "a" would
    // otherwise count as another hex digit, and it needs its length of 8 because it contains zero
    // bytes. A line end at the end of the file adds no empty line.
    struct
    {
        QByteArray bytes;
        QStringList want;
    } cases[] = {
        {"a\r\nb\xe4\r\n", {"a", QString::fromUtf16(u"b\u00e4")}},
        {"\xEF\xBB\xBFz\xC3\xBC\nx", {QString::fromUtf16(u"z\u00fc"), "x"}},
        {QByteArray("\xFF\xFE" "a\0\n\0b\0", 8), {"a", "b"}},
        {"\x80", {QString::fromUtf16(u"\u20ac")}},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString f = dir.writeFile(QStringLiteral("t%1.txt").arg(n++), c.bytes);
        // The old entry shows that loading replaces the list instead of adding to it.
        QStringList got{QStringLiteral("alt")};
        st.LoadIntoStringsReadOnly(f, got);
        EXPECT_EQ(got, c.want);
    }
    QStringList l;
    EXPECT_THROW(st.LoadIntoStringsReadOnly(dir.file(QStringLiteral("fehlt.txt")), l),
                 EFOpenError);
}

TEST(ToStrings, FormatBuf)
{
    // A precision on %d fills up with zeros, so -7 becomes -007. "%1:s" picks an argument by its
    // index from 0, and "*" takes the width from the arguments before the value. Without a
    // precision %f writes two decimals, and %u shows -1 as a 32-bit unsigned number.
    struct
    {
        const char *fmt;
        QVariantList args;
        QString want;
    } cases[] = {
        {"%d Karten", {42}, "42 Karten"},
        {"[%5d|%-5d|%.3d]", {7, 7, -7}, "[    7|7    |-007]"},
        {"%x %.4X", {255, 10}, "FF 000A"},
        {"%s-%s", {QStringLiteral("a"), QStringLiteral("b")}, "a-b"},
        {"%.2s", {QStringLiteral("abcdef")}, "ab"},
        {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        {"%*d", {4, 5}, "   5"},
        {"%.1f", {2.25}, "2,3"},
        {"%f", {1.0 / 3}, "0,33"},
        {"%n", {1234.5}, "1.234,50"},
        {"%g", {0.5}, "0,5"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"100%%", {}, "100%"},
        {"%u", {-1}, "4294967295"},
    };
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const auto &c : cases) {
        QChar buf[64];
        const QString f = QString::fromLatin1(c.fmt);
        const int n = st.FormatBuf(buf, 64, f, int(f.size()), c.args);
        // The returned count sets the length, since the buffer is read without relying on a
        // closing zero.
        EXPECT_EQ(QString(buf, n), c.want) << c.fmt;
    }
    QChar small[3];
    // Output that is too long is cut at the size of the buffer, and the count tells how much was
    // written.
    EXPECT_EQ(st.FormatBuf(small, 3, QStringLiteral("%d"), 2, {123456}), 3);
    EXPECT_EQ(QString(small, 3), QStringLiteral("123"));
    // Only FmtLen characters of the format count.
    QChar buf[8];
    EXPECT_EQ(st.FormatBuf(buf, 8, QStringLiteral("ab%d"), 2, {1}), 2);
    for (const char *bad : {"%d", "%s", "%k", "%"}) {
        // "%s" gets a number, which is the wrong type for it. The other patterns run without
        // arguments, so "%d" fails because its value is missing.
        QVariantList args;
        if (QByteArray(bad) == "%s")
            args << 5;
        EXPECT_THROW(st.FormatBuf(buf, 8, QString::fromLatin1(bad), 2, args), EConvertError) << bad;
    }
    EXPECT_EQ(st.FloatToStrF(0.125, ffFixed, 15, 2), QStringLiteral("0,13"));
    // A negative value that rounds to zero loses its minus sign.
    EXPECT_EQ(st.FloatToStrF(-0.001, ffFixed, 15, 2), QStringLiteral("0,00"));
    // Rounding carries into a new digit in front: 9,999 grows to 10,00.
    EXPECT_EQ(st.FloatToStrF(9.999, ffFixed, 15, 2), QStringLiteral("10,00"));
}

} // namespace oStrings_test
