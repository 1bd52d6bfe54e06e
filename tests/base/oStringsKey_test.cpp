/*
 * Checks the conversions between text and the byte forms used for keys, fixed records and registry
 * values. The key tests turn numbers into short texts whose bytes must sort in the same order as
 * the numbers, with an empty date or time behind the real ones. Further tests look at the exact
 * memory image of counted strings and at the Windows-1252 mapping of characters. The registry
 * tests share a fixture that redirects the store to temporary files, so their order and the
 * machine's own settings do not matter.
 */
#include "base/IFDKey.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "base/qvstring.h"
#include "platform/codepage.h"
#include "platform/registry.h"

#include <QTemporaryDir>
#include <cstring>
#include <random>
#include <gtest/gtest.h>

namespace oStringsKey_test {

namespace {

ToStrings &st = oStrings();

// The bytes a key text stands for (it carries them in Windows-1252).
QByteArray keyBytes(const QString &k)
{
    return qdplatform::unicodeToAnsi(k);
}

bool bytewiseLess(const QByteArray &a, const QByteArray &b)
{
    // Plain char may be signed, and then 0x80 would sort before 0x7F. The cast compares the bytes
    // as 0 to 255.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return uint8_t(x) < uint8_t(y); });
}

} // namespace

TEST(Schluessel, LinkKeyBytes)
{
    // The first byte rises from 0x01 for the smallest value through 0x71 for -1 and 0x81 for 0 to
    // 0xf1 for the largest, so negative numbers sort before positive ones in an unsigned byte
    // comparison.
    struct
    {
        int32_t v;
        QByteArray bytes;
    } cases[] = {
        {0, QByteArray("\x81\x80\x80\x80\x80")},
        {1, QByteArray("\x81\x80\x80\x80\x81")},
        {-1, QByteArray("\x71\xff\xff\xff\xff")},
        {INT32_MIN, QByteArray("\x01\x80\x80\x80\x80")},
        {INT32_MAX, QByteArray("\xf1\xff\xff\xff\xff")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IFDLongToKey(c.v), c.bytes) << c.v;
        // With true the result is a five-character key; with false the same call gives the plain
        // decimal digits.
        const QString k = st.int2link(c.v, true);
        EXPECT_EQ(k.size(), 5);
        EXPECT_EQ(keyBytes(k), c.bytes) << c.v;
        EXPECT_EQ(st.link2KeyStr(c.v, true), k);
        EXPECT_EQ(st.int2link(c.v, false), QString::number(c.v));
    }
}

TEST(Schluessel, LinkKeysSortLikeTheirValues)
{
    // The fixed values sit on both sides of powers of two, such as 127 and 128 or 0x3FFF and
    // 0x4000, where a carry from one key byte into the next would break the order.
    std::vector<int32_t> values = {INT32_MIN, INT32_MIN + 1, -2, -1, 0, 1, 2, 127, 128,
                                   129, 0x3FFF, 0x4000, 0x1FFFFF, 0x200000, 0x0FFFFFFF,
                                   0x10000000, INT32_MAX - 1, INT32_MAX};
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(20261213);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 20000; ++i)
        values.push_back(any(rng));
    // Values whose keys hold the byte 0x81, which Windows-1252 leaves unassigned.
    for (int32_t base : {0x81 - 0x80, (0x81 - 0x80) << 7, (0x81 - 0x80) << 14, -0x7F})
        values.push_back(base);
    bool saw81 = false;
    std::vector<QByteArray> keys;
    for (int32_t v : values) {
        const QByteArray k = keyBytes(st.int2link(v, true));
        ASSERT_EQ(k.size(), 5);
        // A zero byte would cut the key short for code that reads it as a zero-terminated string.
        EXPECT_FALSE(k.contains('\0')) << v;
        saw81 = saw81 || k.contains('\x81');
        keys.push_back(k);
    }
    // Guards the test itself: if no key held 0x81, the round trip of that byte through the code
    // page would go unchecked.
    EXPECT_TRUE(saw81);
    for (size_t i = 0; i < values.size(); ++i) {
        // Pairs each key with one far away in the list, index 0 with 13 and index 1 with 7932,
        // instead of comparing every pair. Where both indices are equal, both sides are false.
        const size_t j = (i * 7919 + 13) % values.size();
        EXPECT_EQ(bytewiseLess(keys[i], keys[j]), values[i] < values[j])
            << values[i] << " " << values[j];
        if (i + 1 < values.size()) {
            EXPECT_EQ(bytewiseLess(keys[i], keys[i + 1]), values[i] < values[i + 1]);
        }
    }
}

TEST(Schluessel, Str2Link)
{
    // One word gives an empty key instead of an error, and an empty text counts as the number 0.
    // Other text that is no number throws.
    EXPECT_EQ(st.str2link(QStringLiteral("sonstige"), true), QString());
    EXPECT_EQ(st.str2link(QString(), true), st.int2link(0, true));
    EXPECT_EQ(st.str2link(QStringLiteral("42"), false), QStringLiteral("42"));
    EXPECT_EQ(st.str2link(QStringLiteral("-7"), true), st.int2link(-7, true));
    EXPECT_THROW(st.str2link(QStringLiteral("abc"), true), EConvertError);
}

TEST(Schluessel, DateAndTimeKeysSortLikeTheirNumbers)
{
    ToDates &dt = oDates();
    // 400000 is 0x00061A80, stored with the highest byte first so that byte order equals number
    // order. The explicit 4 is needed because the literal begins with a zero byte.
    EXPECT_EQ(keyBytes(dt.DateToSortString(400000, true)), QByteArray("\x00\x06\x1a\x80", 4));
    EXPECT_EQ(dt.DateToSortString(400000, false), QStringLiteral("400000"));
    EXPECT_EQ(dt.TimeToSortString(45000, false), QStringLiteral("45000"));

    // The value -1 stands for no date. Its key has to sort behind the last real date, which is
    // checked after the loop.
    const QByteArray emptyDate = keyBytes(dt.DateToSortString(-1, true));
    QByteArray prev;
    // Comparing each key with the one before it is enough to prove the whole range ascending. The
    // first day has no predecessor, hence the test for d > 0.
    for (int32_t d = 0; d <= 876581; ++d) {
        const QByteArray k = keyBytes(dt.DateToSortString(d, true));
        ASSERT_EQ(k.size(), 4);
        if (d > 0) {
            ASSERT_TRUE(bytewiseLess(prev, k)) << d;
        }
        prev = k;
    }
    EXPECT_TRUE(bytewiseLess(prev, emptyDate));

    const QByteArray emptyTime = keyBytes(dt.TimeToSortString(-1, true));
    // 86399 is the last second of a day. At t = 0 prev still holds the last date key, so that
    // comparison is skipped.
    for (int32_t t = 0; t <= 86399; ++t) {
        const QByteArray k = keyBytes(dt.TimeToSortString(t, true));
        if (t > 0) {
            ASSERT_TRUE(bytewiseLess(prev, k)) << t;
        }
        prev = k;
    }
    EXPECT_TRUE(bytewiseLess(prev, emptyTime));

    // 146097 is the number of days in 400 Gregorian years, which puts day 0 at 1 January 1600.
    // Both written forms give the same day, but a date without leading zeros counts as empty and
    // gives -1.
    EXPECT_EQ(dt.VDefDatestringToSortString(QStringLiteral("01.01.2000"), false),
              QStringLiteral("146097"));
    EXPECT_EQ(dt.VDefDatestringToSortString(QStringLiteral("2000-01-01"), false),
              QStringLiteral("146097"));
    EXPECT_EQ(dt.VDefDatestringToSortString(QStringLiteral("1.1.2000"), false),
              QStringLiteral("-1"));
    // 12:30 is 12 * 3600 + 30 * 60 = 45000 seconds. Text that is no time gives the same key as an
    // empty time.
    EXPECT_EQ(dt.VDefTimestringToSortString(QStringLiteral("12:30"), false),
              QStringLiteral("45000"));
    EXPECT_EQ(dt.VDefTimestringToSortString(QStringLiteral("ab:cd:ef"), true),
              dt.TimeToSortString(-1, true));
}

TEST(Schluessel, TKeyStr)
{
    // The characters must start right behind a four-byte length. The checks below read the
    // structure as raw memory, 4 + 200 = 204 bytes, and depend on this layout.
    static_assert(offsetof(TKeyStr, s) == 4);
    TKeyStr k = st.Str2KeyStr(QStringLiteral("AB"));
    EXPECT_EQ(k.laenge, 2);
    EXPECT_EQ(st.StrLen(k), 2);
    uint8_t image[204];
    std::memcpy(image, &k, sizeof image);
    EXPECT_EQ(image[0], 2);
    // The length is stored with its low byte first, so a length of 2 leaves the other three bytes
    // zero.
    EXPECT_EQ(image[1] | image[2] | image[3], 0);
    EXPECT_EQ(image[4], 'A');
    EXPECT_EQ(image[6], 0);

    // Padding raises the length and writes blanks, and the byte behind them stays zero.
    const TKeyStr p = st.PadCut(k, 4, true);
    EXPECT_EQ(p.laenge, 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(p.s), 5), QByteArray("AB  \0", 5));
    // The characters cut off are overwritten with zeros, so no remainder of "DEF" stays in the
    // memory image.
    const TKeyStr c = st.PadCut(st.Str2KeyStr(QByteArray("ABCDEF")), 3, true);
    EXPECT_EQ(c.laenge, 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(c.s), 6), QByteArray("ABC\0\0\0", 6));
    EXPECT_EQ(st.PadCut(k, 4, false).laenge, 2);
    // A wanted length of 500 is limited to the 200 characters the structure holds.
    EXPECT_EQ(st.PadCut(k, 500, true).laenge, 200);

    // Byte-value mapping: U+0080 is the byte 0x80, the euro sign is not.
    const TKeyStr b = st.Str2KeyStr(QString(QChar(0x80)) + QChar(0xFF));
    EXPECT_EQ(b.s[0], 0x80);
    EXPECT_EQ(b.s[1], 0xFF);
    EXPECT_EQ(st.KeyStr2Str(b), QString(QChar(0x80)) + QChar(0xFF));
    EXPECT_EQ(st.Str2KeyStr(QString(300, QLatin1Char('x'))).laenge, 200);

    EXPECT_EQ(st.strCmp(st.Str2KeyStr(QStringLiteral("AB")), st.Str2KeyStr(QStringLiteral("AC"))), -1);
    EXPECT_EQ(st.strCmp(k, k), 0);
    TKeyStr d = st.Str2KeyStr(QStringLiteral("ABCD"));
    // The tail moves up and the freed place is cleared: "ABCD" becomes "AD" with a zero behind it.
    st.strDelete1(d, 2, 2);
    EXPECT_EQ(st.KeyStr2Str(d), QStringLiteral("AD"));
    EXPECT_EQ(d.s[2], 0);
}

// Single characters go through Windows-1252 both ways; a character it lacks becomes '?'.
TEST(AchtBit, SingleCharactersUseTheCodePage)
{
    const struct
    {
        char16_t zeichen;
        uint8_t byte;
    } faelle[] = {{u'A', 0x41}, {0x20AC, 0x80}, {0x2018, 0x91}, {0x0178, 0x9F},
                  {0xE4, 0xE4}, {0xFF, 0xFF},   {0x0100, '?'},  {0x20AD, '?'}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(int(f.zeichen));
        EXPECT_EQ(uint8_t(st.Char2qvAnsichar(QChar(f.zeichen))), f.byte);
        EXPECT_EQ(uint8_t(st.str2qvansichar(QString(QChar(f.zeichen)))), f.byte);
    }
    // Every byte reads back as the byte it was written from.
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(uint8_t(st.Char2qvAnsichar(st.qvAnsichar2Char(char(b)))), b) << b;
    EXPECT_EQ(st.qvAnsichar2Char('\x80'), QChar(0x20AC));
    EXPECT_EQ(st.char2str('\x80'), QString(QChar(0x20AC)));
}

TEST(AchtBit, CharactersAndShortStrings)
{
    // A zero character gives an empty text, not a text of length 1.
    EXPECT_EQ(st.char2str('\0'), QString());
    EXPECT_EQ(st.char2str(QChar()), QString());
    EXPECT_EQ(st.char2str('\xe4'), QString(QChar(0xE4)));
    EXPECT_EQ(st.str2qvansichar(QString()), '\0');
    EXPECT_EQ(st.str2qvansichar(QStringLiteral("AB")), 'A');
    EXPECT_EQ(st.qvAnsichar2Char(QChar(0x20AC)), QChar(0x20AC));
    EXPECT_EQ(st.str2char(QString()), QChar());
    EXPECT_EQ(st.Chr(65), 'A');

    // Short strings use Windows-1252.
    const QString euro = QString(QChar(0x20AC)) + QStringLiteral("uro");
    EXPECT_EQ(st.Str2qvShortString(euro), QByteArray("\x80uro"));
    EXPECT_EQ(st.Str(QByteArray("\x80uro")), euro);
    // The length of a short string has to fit into one byte, so 255 characters is the limit.
    EXPECT_EQ(st.Str2qvShortString(QString(300, QLatin1Char('a'))).size(), 255);

    uint8_t rec[8];
    // The filler 0xEE reveals a write past the field: Short may touch the length byte and five
    // characters, and rec[6] has to keep its value.
    std::memset(rec, 0xEE, sizeof rec);
    st.Short(rec, 5, QByteArray("ABCDEFG"));
    EXPECT_EQ(rec[0], 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(rec + 1), 5), QByteArray("ABCDE"));
    EXPECT_EQ(rec[6], 0xEE);

    qvstring20 f;
    f.setStr(euro);
    EXPECT_EQ(f.len, 4);
    EXPECT_EQ(f.str(), euro);
    f.setStr(QString(30, QLatin1Char('z')));
    EXPECT_EQ(f.len, 20);

    QChar buf[4];
    // The size includes the closing zero character, so a buffer of 4 takes three characters.
    st.StrPCopy(buf, 4, QStringLiteral("abcdef"));
    EXPECT_EQ(QString(buf, 3), QStringLiteral("abc"));
    EXPECT_EQ(buf[3], QChar());

    QByteArray s("ab");
    st.SetLenShort(s, 300);
    EXPECT_EQ(s.size(), 255);
    st.SetLenAnsi(s, 1);
    EXPECT_EQ(s, QByteArray("a"));
}

TEST(AchtBit, RawFields)
{
    const char raw[4] = {'D', 'L', 0, 0};
    EXPECT_EQ(st.dbStr(raw, 4), QStringLiteral("DL"));
    // A zero byte inside the field reads as a blank, and the blanks at both ends are dropped: five
    // bytes become "A B".
    const char mid[5] = {' ', 'A', 0, 'B', ' '};
    EXPECT_EQ(st.dbStr(mid, 5), QStringLiteral("A B"));
    // Unlike dbStr, this keeps the zero bytes and the full length.
    EXPECT_EQ(st.dbStrmove(raw, 4), QByteArray(raw, 4));
    char out[5];
    std::memset(out, 'x', sizeof out);
    // The field is filled up with blanks and gets no terminator; the "x" in the fifth byte proves
    // that nothing is written behind it.
    st.putdbStr(out, 4, QStringLiteral("DL"));
    EXPECT_EQ(QByteArray(out, 5), QByteArray("DL  x"));
    // Longer text is cut at two bytes. The blank in the third byte is left over from the call
    // before.
    st.putdbStr(out, 2, QStringLiteral("ABC"));
    EXPECT_EQ(QByteArray(out, 3), QByteArray("AB "));
}

namespace {

// Points the registry at two files in a temporary folder before each test and clears the paths
// afterwards. Since googletest builds a new fixture object for each test, values written in one
// are not visible in the next.
class RegistryStrings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qdplatform::Registry::setStoreFiles(dir.filePath(QStringLiteral("u/registry.ini")),
                                            dir.filePath(QStringLiteral("s/registry.ini")));
    }
    void TearDown() override { qdplatform::Registry::setStoreFiles({}, {}); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(RegistryStrings, ReadingOrderAndResult)
{
    using qdplatform::Registry;
    using qdplatform::RegistryRoot;
    const QString key = QStringLiteral("Software\\Brisko\\Qardisto\\6");
    QString e = QStringLiteral("vorher");
    // When the value is found nowhere, the result is false and the caller's text stays as it was.
    EXPECT_FALSE(st.LeseRegistryString(key, QStringLiteral("Datenverzeichnis"), e));
    EXPECT_EQ(e, QStringLiteral("vorher"));

    // Only under the local machine.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::LocalMachine, key, QStringLiteral("A"),
                                  QStringLiteral("lm")));
    EXPECT_TRUE(st.LeseRegistryString(key, QStringLiteral("A"), e));
    EXPECT_EQ(e, QStringLiteral("lm"));
    // Only below Wow6432Node.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::LocalMachine, Registry::wow64Path(key),
                                  QStringLiteral("B"), QStringLiteral("wow")));
    EXPECT_TRUE(st.LeseRegistryString(key, QStringLiteral("B"), e));
    EXPECT_EQ(e, QStringLiteral("wow"));
    // An empty user value does not stop the search.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::CurrentUser, key, QStringLiteral("B"), QString()));
    EXPECT_TRUE(st.LeseRegistryString(key, QStringLiteral("B"), e));
    EXPECT_EQ(e, QStringLiteral("wow"));
    // An empty value alone gives false but is handed back.
    ASSERT_TRUE(Registry::writeTo(RegistryRoot::CurrentUser, key, QStringLiteral("C"), QString()));
    // Set again so that the empty text below can only come from the call.
    e = QStringLiteral("vorher");
    EXPECT_FALSE(st.LeseRegistryString(key, QStringLiteral("C"), e));
    EXPECT_EQ(e, QString());
}

TEST_F(RegistryStrings, Writing)
{
    using qdplatform::Registry;
    using qdplatform::RegistryRoot;
    const QString key = QStringLiteral("Software\\Brisko\\Qardisto\\6");
    // The last argument picks the stored type: with 0 the text is written, with 7 the number is
    // written and the text "egal" is ignored.
    EXPECT_TRUE(st.SchreibeRegistryString(key, QStringLiteral("S"), QStringLiteral("wert"), 0));
    EXPECT_TRUE(st.SchreibeRegistryString(key, QStringLiteral("I"), QStringLiteral("egal"), 7));
    EXPECT_EQ(Registry::readFrom(RegistryRoot::CurrentUser, key, QStringLiteral("S"))->toString(),
              QStringLiteral("wert"));
    EXPECT_EQ(Registry::readFrom(RegistryRoot::CurrentUser, key, QStringLiteral("I"))->toInt(), 7);
    QString e;
    EXPECT_TRUE(st.LeseRegistryString(key, QStringLiteral("S"), e));
    EXPECT_EQ(e, QStringLiteral("wert"));
}

} // namespace oStringsKey_test
