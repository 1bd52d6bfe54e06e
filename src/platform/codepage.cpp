/*
 * Converts between Windows-1252 bytes and Unicode, and on top of that reads and writes the bytes
 * of whole text files. The bytes 0x80 to 0x9F go through one table, indexed for decoding and
 * searched for encoding; the other bytes equal their code points. The file functions choose the
 * encoding, by the byte-order mark when reading and by the characters present when writing.
 */
#include "platform/codepage.h"

#include <array>

namespace qdplatform {
namespace {

// 0x80..0x9F of Windows-1252; the unassigned bytes 81, 8D, 8F, 90, 9D keep their value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar ansiByteToChar(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F)
        return QChar(kHigh[b - 0x80]);
    return QChar(char16_t(b));
}

unsigned char charToAnsiByte(QChar c, bool *ok)
{
    const char16_t u = c.unicode();
    if (ok)
        *ok = true;
    // U+0080 to U+009F must not pass here: the table decides, so U+0081 becomes 0x81 while U+0080
    // has no byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<unsigned char>(u);
    // The index gives the byte: U+20AC at 0 becomes 0x80, U+0178 at 31 becomes 0x9F.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u)
            return static_cast<unsigned char>(0x80 + i);
    if (ok)
        *ok = false;
    return '?';
}

QString ansiToUnicode(const char *bytes, qsizetype len)
{
    QString s(len, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    // Every byte but 0x80..0x9F is its own code point.
    for (qsizetype i = 0; i < len; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // Below 0x80 the unsigned difference wraps to a huge value, so one comparison checks both
        // ends: 0x9F gives 0x1F and uses the table, 0xA0 gives 0x20 and does not.
        out[i] = unsigned(b - 0x80) < 0x20 ? kHigh[b - 0x80] : char16_t(b);
    }
    return s;
}

QString ansiToUnicode(const QByteArray &bytes)
{
    return ansiToUnicode(bytes.constData(), bytes.size());
}

QByteArray unicodeToAnsi(const QString &text)
{
    QByteArray b(text.size(), Qt::Uninitialized);
    char *out = b.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(charToAnsiByte(text.at(i)));
    return b;
}

QString decodeTextFile(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The division drops an odd last byte: 7 bytes give 2 units.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    return ansiToUnicode(bytes);
}

QByteArray encodeTextFile(const QString &text)
{
    for (const QChar c : text) {
        bool ok = false;
        charToAnsiByte(c, &ok);
        if (!ok)
            return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    return unicodeToAnsi(text);
}

} // namespace qdplatform
