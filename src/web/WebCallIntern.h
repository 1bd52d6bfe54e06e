#pragma once
// Folder-internal text helpers of the call-sign look-ups.
#include <QString>
#include <QStringList>

namespace qdwebcall {

// Trace line to the SQL monitor.
void callSpur(const QString &s);
// Without leading and trailing blanks and control characters.
QString trimD(const QString &s);
// A page read in the wrong character set: when the text's single-byte form is valid UTF-8
// with at least one multi-byte sequence, its decoding; else the text unchanged.
QString utf8Regel(const QString &s);
// Deletes tags: while a "<" occurs and the first ">" lies after it, from "<" through ">".
QString ohneTags(QString s);
// Deletes every ">" that stands before the first "<".
QString ohneSpitzeVorTag(const QString &s);
// The text after the first marke, all of s when it is missing.
QString nach(const QString &s, const QString &marke);
// "Ja" or "nein" of the protocol lines.
inline QString jaNein(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nein");
}
// Lines of a text file (CR LF, LF or CR); false when it cannot be opened.
bool leseZeilen(const QString &datei, QStringList &zeilen);

} // namespace qdwebcall
