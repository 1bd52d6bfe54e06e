/*
 * Checks the conversion between single-byte ANSI text and Unicode, for whole strings, for single
 * characters and for text files. The string and character calls have to agree with each other, so
 * one table of known pairs serves as the anchor for both. A character outside the code page is
 * lost in a plain conversion but survives in a text file, which changes to UTF-8 for it.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace codepage_test {

using namespace qdplatform;

TEST(Codepage, AllBytesRoundTrip)
{
    QByteArray all(256, 0);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    const QString u = ansiToUnicode(all);
    ASSERT_EQ(u.size(), 256);
    EXPECT_EQ(unicodeToAnsi(u), all);
    // Every byte maps to a distinct character.
    QSet<QChar> seen(u.begin(), u.end());
    EXPECT_EQ(seen.size(), 256);
    // The text conversion and the single byte's agree on every byte.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(u.at(i), ansiByteToChar(static_cast<unsigned char>(i))) << i;
}

TEST(Codepage, KnownMappings)
{
    // Bytes such as 0x81 and 0x8D stand for the code point of the same number, so they too come
    // back unchanged.
    struct Case { unsigned char byte; char16_t code; } cases[] = {
        {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F},
        {0x90, 0x0090}, {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC4, 0x00C4},
        {0xDF, 0x00DF}, {0xFC, 0x00FC}, {0x41, 0x0041}, {0x00, 0x0000},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ansiByteToChar(c.byte).unicode(), c.code) << int(c.byte);
        bool ok = false;
        EXPECT_EQ(charToAnsiByte(QChar(c.code), &ok), c.byte);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(ansiToUnicode(QByteArray("\x80")), QStringLiteral("€"));
}

TEST(Codepage, UnmappableBecomesQuestionMark)
{
    // Starts as true, so the check below proves that the call itself clears it.
    bool ok = true;
    EXPECT_EQ(charToAnsiByte(QChar(0x0416), &ok), '?'); // Cyrillic Zhe
    EXPECT_FALSE(ok);
    EXPECT_EQ(unicodeToAnsi(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

TEST(Codepage, TextFilesKeepEveryCharacter)
{
    const QString westlich = QStringLiteral("Grüße €\r\n");
    EXPECT_EQ(encodeTextFile(westlich), QByteArray("Gr\xFC\xDF" "e \x80\r\n"));
    const QString polnisch = QStringLiteral("Łódź");
    EXPECT_EQ(encodeTextFile(polnisch), QByteArray("\xEF\xBB\xBF") + polnisch.toUtf8());
    for (const QString &t : {westlich, polnisch, QString()})
        EXPECT_EQ(decodeTextFile(encodeTextFile(t)), t) << t.toStdString();
    // utf16() gives the units in host order, which fits the mark FF FE on a little-endian machine;
    // four characters make 8 bytes.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char *>(polnisch.utf16()),
                                        polnisch.size() * 2);
    EXPECT_EQ(decodeTextFile(utf16), polnisch);
}

} // namespace codepage_test
