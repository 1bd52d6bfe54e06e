/*
 * Pins down the byte format in which label elements are stored, together with the unit conversions
 * of Length. The save functions take a block, a 1-based cursor and a flag: with the flag set they
 * just advance the cursor to measure, otherwise they write as well. The load functions take the
 * cursor and the last used position, and return false with the cursor unmoved when a value does
 * not fit. The tests compare fixed bytes, round trips, measured against written sizes, and
 * behaviour at the end of the block and of the used length.
 */
#include "label/druck/Length.h"
#include "label/elements/QvStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace stream_test {

using namespace qdlabel;

namespace {

// The block lives on the heap because it is large. Its zero fill lets the tests see whether a call
// has touched any byte.
std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

// Copies n bytes starting at stream position pos. Positions count from 1 while the block is
// indexed from 0, hence the - 1.
std::vector<uint8_t> bytesAb(const TLabelBlock &b, int32_t pos, int32_t n)
{
    return std::vector<uint8_t>(b.begin() + pos - 1, b.begin() + pos - 1 + n);
}

TMaskenOptionRec bedingung(uint8_t op, const QString &wert, uint8_t feld)
{
    TMaskenOptionRec r;
    r.setOperator(op);
    r.setWert(wert);
    r.setFeld(feld);
    // The cast wraps modulo 256, so byte 258 holds 2, byte 259 holds 3 and so on. These non-zero
    // patterns would expose a record that is rebuilt from its known fields instead of being copied
    // whole.
    for (int i = 258; i < TMaskenOptionRec::kGroesse; ++i)
        r.bytes[size_t(i)] = uint8_t(i); // reserved bytes travel unchanged
    return r;
}

} // namespace

TEST(Length, ConvertsUnitsAndRoundsHalvesToEven)
{
    EXPECT_DOUBLE_EQ(Length::fromTenthMm(254).mm(), 25.4);
    EXPECT_DOUBLE_EQ(Length::fromHundredthMm(2540).inches(), 1.0);
    EXPECT_DOUBLE_EQ(Length::fromCm(2.54).points(), 72.0);
    EXPECT_DOUBLE_EQ(Length::fromTwips(1440).mm(), 25.4);
    EXPECT_DOUBLE_EQ(Length::fromDevicePixels(300, 300).mm(), 25.4);
    EXPECT_EQ(Length::fromMm(25.4).toDevicePixels(300), 300);
    // A resolution of 0 yields 0 in both directions instead of a division by zero.
    EXPECT_EQ(Length::fromMm(10).toDevicePixels(0), 0);
    EXPECT_DOUBLE_EQ(Length::fromDevicePixels(5, 0).mm(), 0.0);

    const struct
    {
        double v;
        int32_t r;
    } faelle[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}};
    for (const auto &f : faelle)
        EXPECT_EQ(roundHalfEven(f.v), f.r) << f.v;
}

TEST(ElementStream, CodecTable)
{
    const QString lang300(300, QChar('x'));
    // A short string is stored as its length twice, then one byte per character. The length must
    // fit in a byte, so 300 characters are cut to 255: two bytes of 0xFF and 255 letters make 257.
    std::vector<uint8_t> lang(257, 'x');
    lang[0] = lang[1] = 0xFF;
    const struct Fall
    {
        const char *name;
        std::function<void(TLabelBlock &, int32_t &, bool)> schreibe;
        // Expected bytes on the stream. Numbers are little-endian, an empty string is a single
        // zero byte, and the euro sign becomes 0x80 as in Windows-1252. UTF-8 that was wrongly
        // read byte by byte is folded back, so the pair C3 BC is stored as the one byte FC.
        std::vector<uint8_t> bytes;
    } faelle[] = {
        {"abc",
         [](auto &b, auto &i, bool z) { SaveString("abc", b, i, z); },
         {0x03, 0x03, 0x61, 0x62, 0x63}},
        {"leer", [](auto &b, auto &i, bool z) { SaveString("", b, i, z); }, {0x00}},
        {"300 Zeichen", [&](auto &b, auto &i, bool z) { SaveString(lang300, b, i, z); }, lang},
        {"Umlaut und Euro",
         [](auto &b, auto &i, bool z) { SaveString("Mü€", b, i, z); },
         {0x03, 0x03, 'M', 0xFC, 0x80}},
        {"als Einzelbytes gelesenes UTF-8",
         [](auto &b, auto &i, bool z) { SaveString(QString::fromLatin1("M\xC3\xBC"), b, i, z); },
         {0x02, 0x02, 'M', 0xFC}},
        {"true", [](auto &b, auto &i, bool z) { SaveBool(true, b, i, z); }, {0xFF}},
        {"false", [](auto &b, auto &i, bool z) { SaveBool(false, b, i, z); }, {0x00}},
        {"Wort", [](auto &b, auto &i, bool z) { SaveWord(0x1234, b, i, z); }, {0x34, 0x12}},
        {"Integer",
         [](auto &b, auto &i, bool z) { SaveInteger(-2, b, i, z); },
         {0xFE, 0xFF, 0xFF, 0xFF}},
        {"Double",
         [](auto &b, auto &i, bool z) { SaveDouble(1.5, b, i, z); },
         {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
        {"Typkennung", [](auto &b, auto &i, bool z) { SaveChar('L', b, i, z); }, {'L'}},
        {"leere Bedingungsliste",
         [](auto &b, auto &i, bool z) { SaveOptionListe({}, b, i, z); },
         {0, 0, 0, 0}},
        {"Langtext",
         [](auto &b, auto &i, bool z) { SaveLongText("ab", b, i, z); },
         {0x02, 0, 0, 0, 'a', 'b'}},
    };
    for (const Fall &f : faelle) {
        auto block = leererBlock();
        // Starting at 10 rather than 1 shows that the functions work relative to the cursor.
        int32_t gemessen = 10;
        f.schreibe(*block, gemessen, true);
        EXPECT_EQ(gemessen - 10, int32_t(f.bytes.size())) << f.name;
        // Two bytes beyond the value are checked too, so a measuring pass that writes slightly too
        // far is also noticed.
        EXPECT_EQ(bytesAb(*block, 10, int32_t(f.bytes.size()) + 2),
                  std::vector<uint8_t>(f.bytes.size() + 2, 0))
            << f.name << ": the measuring pass wrote";
        int32_t idx = 10;
        f.schreibe(*block, idx, false);
        // Both passes must end at the same cursor, since a size taken from the measuring pass has
        // to match what is written later.
        EXPECT_EQ(idx, gemessen) << f.name;
        EXPECT_EQ(bytesAb(*block, 10, int32_t(f.bytes.size())), f.bytes) << f.name;
    }
}

TEST(ElementStream, ReadsBackWhatItWrote)
{
    auto block = leererBlock();
    int32_t idx = 1;
    const TMaskenOptionListe liste = {bedingung(3, "DL1ABC", 1), bedingung(255, "", 0)};
    SaveString("Grüße", *block, idx, false);
    SaveOptionListe(liste, *block, idx, false);
    SaveByte(0x7F, *block, idx, false);
    SaveLongText(QString(10005, QChar('z')), *block, idx, false);
    // The cursor points to the next free byte, so the last used position is one less.
    const int32_t ende = idx - 1;
    // The string takes 2 + 5 bytes, the list a count of 4 and two records of 307, the byte 1, and
    // the long text a count of 4 plus 10000, because its last five characters are cut off. That
    // makes 10630.
    EXPECT_EQ(ende, 7 + 4 + 2 * 307 + 1 + 4 + 10000);

    idx = 1;
    QString s;
    TMaskenOptionListe gelesen;
    uint8_t b = 0;
    QString lang;
    // Values carry no type marks, so they must be read in the order in which they were written.
    ASSERT_TRUE(LoadString(s, *block, idx, ende));
    ASSERT_TRUE(LoadOptionListe(gelesen, *block, idx, ende));
    ASSERT_TRUE(LoadByte(b, *block, idx, ende));
    ASSERT_TRUE(LoadLongText(lang, *block, idx, ende));
    EXPECT_EQ(s, "Grüße");
    ASSERT_EQ(gelesen.size(), 2u);
    EXPECT_EQ(gelesen[0].bytes, liste[0].bytes);
    EXPECT_EQ(gelesen[0].Wert(), "DL1ABC");
    EXPECT_EQ(gelesen[0].Feld(), 1);
    // The second record counts as empty although its reserved bytes are filled.
    EXPECT_TRUE(gelesen[1].istLeer());
    EXPECT_EQ(b, 0x7F);
    EXPECT_EQ(lang.size(), 10000);
    EXPECT_EQ(idx, ende + 1);

    // Any non-zero byte reads as true.
    block->at(0) = 0x01;
    bool wahr = false;
    idx = 1;
    ASSERT_TRUE(LoadBool(wahr, *block, idx, 1));
    EXPECT_TRUE(wahr);
}

TEST(ElementStream, MeasuringEqualsWritingForRandomValues)
{
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 zufall(4711);
    auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); };
    for (int runde = 0; runde < 200; ++runde) {
        auto block = leererBlock();
        int32_t gemessen = 1, geschrieben = 1;
        for (int n = 0; n < 20; ++n) {
            const int art = zahl(0, 7);
            QString text;
            // About one character in four comes from 0x80 to 0x17F, a range that includes
            // characters without a one-byte code, so measuring has to convert the text just as
            // writing does.
            for (int k = zahl(0, 300); k > 0; --k)
                text += QChar(zahl(0, 3) == 0 ? zahl(0x80, 0x17F) : zahl(0x20, 0x7E));
            TMaskenOptionListe liste(size_t(zahl(0, 3)));
            // The lambda runs twice per value and draws fresh numbers each time, so the two passes
            // see different bytes, bools, words, integers and doubles. That is harmless because
            // their sizes are fixed. The text and the list decide the size and are therefore drawn
            // outside, once for both passes.
            auto schreibe = [&](int32_t &i, bool z) {
                switch (art) {
                case 0:
                    SaveByte(uint8_t(zahl(0, 255)), *block, i, z);
                    break;
                case 1:
                    SaveBool(zahl(0, 1) == 1, *block, i, z);
                    break;
                case 2:
                    SaveWord(uint16_t(zahl(0, 65535)), *block, i, z);
                    break;
                case 3:
                    SaveInteger(zahl(-100000, 100000), *block, i, z);
                    break;
                case 4:
                    SaveDouble(zahl(-1000, 1000) / 7.0, *block, i, z);
                    break;
                case 5:
                    SaveString(text, *block, i, z);
                    break;
                case 6:
                    SaveOptionListe(liste, *block, i, z);
                    break;
                default:
                    SaveLongText(text, *block, i, z);
                    break;
                }
            };
            const int32_t vorher = geschrieben;
            schreibe(gemessen, true);
            schreibe(geschrieben, false);
            // Both cursors run on through the round, so the check stops at the first value whose
            // two sizes differ.
            ASSERT_EQ(gemessen, geschrieben) << "kind " << art << " at " << vorher;
        }
    }
}

TEST(ElementStream, ValueEndingAtTheLastByteIsWrittenAndRead)
{
    const struct Fall
    {
        const char *name;
        // Size on the stream including any length prefix: "xy" takes 2 + 2 = 4 bytes, the long
        // text "abc" 4 + 3 = 7.
        int32_t groesse;
        std::function<void(TLabelBlock &, int32_t &)> schreibe;
        std::function<bool(const TLabelBlock &, int32_t &, int32_t)> lese;
    } faelle[] = {
        {"Byte", 1, [](auto &b, auto &i) { SaveByte(7, b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             uint8_t v = 0;
             return LoadByte(v, b, i, m) && v == 7;
         }},
        {"Wort", 2, [](auto &b, auto &i) { SaveWord(700, b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             uint16_t v = 0;
             return LoadWord(v, b, i, m) && v == 700;
         }},
        {"Integer", 4, [](auto &b, auto &i) { SaveInteger(-70000, b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             int32_t v = 0;
             return LoadInteger(v, b, i, m) && v == -70000;
         }},
        {"Double", 8, [](auto &b, auto &i) { SaveDouble(2.25, b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             double v = 0;
             return LoadDouble(v, b, i, m) && v == 2.25;
         }},
        {"leerer Text", 1, [](auto &b, auto &i) { SaveString("", b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             // The old content proves that reading an empty text clears the target.
             QString v = "alt";
             return LoadString(v, b, i, m) && v.isEmpty();
         }},
        {"Text", 4, [](auto &b, auto &i) { SaveString("xy", b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             QString v;
             return LoadString(v, b, i, m) && v == "xy";
         }},
        {"Bedingungsliste", 4 + 307,
         [](auto &b, auto &i) { SaveOptionListe({bedingung(1, "A", 2)}, b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             TMaskenOptionListe v;
             return LoadOptionListe(v, b, i, m) && v.size() == 1 && v[0].Wert() == "A";
         }},
        {"Langtext", 7, [](auto &b, auto &i) { SaveLongText("abc", b, i, false); },
         [](auto &b, auto &i, int32_t m) {
             QString v;
             return LoadLongText(v, b, i, m) && v == "abc";
         }},
    };
    for (const Fall &f : faelle) {
        auto block = leererBlock();
        // A value of 4 bytes starts at kLBBGroesse - 3 and fills the last four positions, leaving
        // the cursor at kLBBGroesse + 1.
        const int32_t start = kLBBGroesse - f.groesse + 1;
        int32_t idx = start;
        f.schreibe(*block, idx);
        EXPECT_EQ(idx, kLBBGroesse + 1) << f.name << ": not written";
        idx = start;
        EXPECT_TRUE(f.lese(*block, idx, kLBBGroesse)) << f.name;
        EXPECT_EQ(idx, kLBBGroesse + 1) << f.name;

        // One byte further it is skipped whole and not read.
        auto block2 = leererBlock();
        idx = start + 1;
        f.schreibe(*block2, idx);
        // A value that does not fit leaves both cursor and block as they were; a partial write
        // would show up in the comparison with an empty block.
        EXPECT_EQ(idx, start + 1) << f.name;
        EXPECT_EQ(*block2, *leererBlock()) << f.name;
        // Past the used length the reader fails and the cursor stays.
        idx = start;
        EXPECT_FALSE(f.lese(*block, idx, kLBBGroesse - 1)) << f.name;
        EXPECT_EQ(idx, start) << f.name;
    }
    // The cursor left behind by a value ending at the last byte is still accepted; one position
    // further is not.
    EXPECT_TRUE(RecordPasst(59000, kLBBGroesse + 1));
    EXPECT_FALSE(RecordPasst(59000, kLBBGroesse + 2));
}

TEST(ElementStream, TextCutByTheUsedLengthFails)
{
    auto block = leererBlock();
    int32_t idx = 1;
    SaveString("Hallo", *block, idx, false);
    // Puts data behind the text, so the failures below come from the limit passed to the loader
    // and not from the end of what was written.
    SaveDouble(1.0, *block, idx, false);
    // "Hallo" takes 7 bytes. The limits leave just the first length byte, both length bytes
    // without text, and a text that is one character short.
    for (int32_t max : {1, 2, 6}) {
        int32_t i = 1;
        QString s = "vorher";
        EXPECT_FALSE(LoadString(s, *block, i, max)) << max;
        EXPECT_EQ(i, 1) << max;
        // A failed load leaves the target string untouched as well as the cursor.
        EXPECT_EQ(s, "vorher") << max;
    }
    int32_t i = 1;
    QString s;
    EXPECT_TRUE(LoadString(s, *block, i, 7));
    EXPECT_EQ(s, "Hallo");
}

TEST(ElementStream, LongCountSkipsTheWholeStoredText)
{
    auto block = leererBlock();
    int32_t idx = 1;
    const int32_t n = 10005;
    // The count is written by hand because SaveLongText cuts at 10000 characters and could not
    // produce a longer one.
    SaveInteger(n, *block, idx, false);
    // The five bytes past the 10000 that are kept are 'b', so they would be visible if they
    // reached the result.
    for (int32_t k = 0; k < n; ++k)
        block->at(size_t(idx - 1 + k)) = uint8_t(k < 10000 ? 'a' : 'b');
    idx += n;
    SaveInteger(42, *block, idx, false);
    const int32_t ende = idx - 1;

    idx = 1;
    QString text;
    int32_t danach = 0;
    ASSERT_TRUE(LoadLongText(text, *block, idx, ende));
    EXPECT_EQ(text, QString(10000, QChar('a')));
    // Reading 42 proves that the cursor moved by the stored count of 10005, not by the 10000
    // characters returned; otherwise the integer would start inside the leftover text.
    ASSERT_TRUE(LoadInteger(danach, *block, idx, ende));
    EXPECT_EQ(danach, 42);

    // A text that the used length cuts fails without moving the cursor.
    idx = 1;
    // Count and text end at position 4 + n, so this limit is one byte short.
    EXPECT_FALSE(LoadLongText(text, *block, idx, 4 + n - 1));
    EXPECT_EQ(idx, 1);
}

TEST(ElementStream, ConditionListKeepsRecordsReadBeforeACutOne)
{
    auto block = leererBlock();
    int32_t idx = 1;
    SaveOptionListe({bedingung(1, "A", 0), bedingung(2, "B", 1)}, *block, idx, false);
    TMaskenOptionListe liste;
    int32_t i = 1;
    // The limit covers the count, the first record and 306 of the 307 bytes of the second. The
    // load fails and the cursor returns to the start, yet the list keeps the first record, unlike
    // LoadString, which leaves its target alone. A caller must therefore check the result and not
    // the list size.
    EXPECT_FALSE(LoadOptionListe(liste, *block, i, 4 + 307 + 306));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Wert(), "A");
    EXPECT_EQ(i, 1);
}

} // namespace stream_test
