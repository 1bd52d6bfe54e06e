#pragma once
// Windows-1252 ("the ANSI code page") <-> Unicode. All 256 bytes are defined:
// the five bytes unassigned in Windows-1252 map to the code points of the same value.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace qdplatform {

QChar ansiByteToChar(unsigned char b);
// The byte for a character, or '?' when Windows-1252 has none.
unsigned char charToAnsiByte(QChar c, bool *ok = nullptr);

QString ansiToUnicode(const QByteArray &bytes);
QString ansiToUnicode(const char *bytes, qsizetype len);
QByteArray unicodeToAnsi(const QString &text);

// A text file's bytes: UTF-8 or UTF-16 with a byte-order mark, else Windows-1252.
QString decodeTextFile(const QByteArray &bytes);
// Windows-1252 when every character has a byte there, else UTF-8 with a byte-order mark, so
// that no character is lost.
QByteArray encodeTextFile(const QString &text);

} // namespace qdplatform
