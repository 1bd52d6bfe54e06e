#pragma once
// Helpers shared by the source files of the statistics folder.
#include "base/oStrings.h"
#include "base/qvstring.h"
#include "data/dbTabelle.h"
#include "prefix/oPrefix.h"
#include "stats/Statistiken.h"

#include <QByteArray>
#include <QString>

namespace qdstats::intern {

// Widths of the value, the country prefix and the mode key in the statistics table's keys.
constexpr int kBreiteName = 15;
constexpr int kBreitePrefix = 6;
constexpr int kBreiteMode = 12;

// A text quoted for an SQL condition.
inline QString quoted(const QString &s)
{
    return oStrings().QuotedStr(s);
}

// The text of one 8-bit character, also of code 0.
inline QString einZeichen(char c)
{
    return QString(QChar(uchar(c)));
}

// The leading parts of a statistics key: the kind's letter, the value and the country prefix,
// padded to their widths.
struct KopfTeile
{
    QString typ, name, dxcc;
    KopfTeile(enumStatTyp STyp_, const QString &DXCC_, const QString &SName_, bool isam)
        : typ(einZeichen(ToStatistiken::GetStatChar(STyp_))),
          name(oStrings().PadCut(SName_, kBreiteName, isam)),
          dxcc(oStrings().PadCut(DXCC_, kBreitePrefix, isam))
    {
    }
};

// Lists of these kinds take a country prefix.
inline bool hatDokOderLdk(enumsetStatTyp was)
{
    return was & statSet({stDOK, stLDK});
}

// The one-character text of a code; empty for code 0.
inline QString zeichenText(char c)
{
    return qddata::zeichenSpalte(c);
}

// The code of the first character of s; leer when s is empty.
inline char ersterBuchstabe(const QString &s, char leer)
{
    const QByteArray b = qvStringToShort(s.left(1));
    return b.isEmpty() ? leer : b.at(0);
}

// The sorted entity list of the prefix data: DXCC entities (else WAE), the deleted ones with
// mitDel; lines "prefix;country;mark".
inline QStringList entitaetenListe(bool mitDel, bool dxcc)
{
    QStringList l;
    if (oPrefix)
        oPrefix->getPrefixListe(l, mitDel, dxcc, true, true);
    // FindeInPrefixListe searches without regard to case.
    l.sort(Qt::CaseInsensitive);
    return l;
}

} // namespace qdstats::intern
