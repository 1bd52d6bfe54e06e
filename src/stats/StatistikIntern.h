#pragma once
// Helpers shared by the source files of the statistics folder.
#include "base/qvstring.h"

#include <QByteArray>
#include <QString>

namespace qdstats::intern {

// The bytes cut or padded with blanks to n.
inline QByteArray padBytes(const QByteArray &b, int n)
{
    QByteArray r = b.left(n);
    if (r.size() < n)
        r.append(QByteArray(n - r.size(), ' '));
    return r;
}

// The one-character text of a code; empty for code 0.
inline QString zeichenText(char c)
{
    return c ? qvShortToString(QByteArray(1, c)) : QString();
}

// The code of the first character of s; leer when s is empty.
inline char ersterBuchstabe(const QString &s, char leer)
{
    const QByteArray b = qvStringToShort(s.left(1));
    return b.isEmpty() ? leer : b.at(0);
}

} // namespace qdstats::intern
