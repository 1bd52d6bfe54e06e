#pragma once
// Helpers shared by the source files of the QSO folder.
#include "base/oStrings.h"
#include "projects/FelderLogStatTypen.h"
#include "projects/dbProjectSpalten.h"
#include "qso/LogbuchQd.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace qdqso::intern {

inline const QChar kBlank = QLatin1Char(' ');
// The pictures date and time texts are written in.
inline const QString kDatumBild = QStringLiteral("dd.mm.yyyy");
inline const QString kZeitBild = QStringLiteral("hh:mm");

// A key part: the bytes padded with blanks or cut to len.
inline QByteArray padCut(const QByteArray &b, int len)
{
    return oStrings().PadCut(b, len, true);
}
// A key part of a text in the system's code page.
inline QByteArray padCut(const QString &s, int len)
{
    return padCut(ansiBytes(s), len);
}

using qdprojects::hatDatumsBuchstaben;

// A project of the family's own logbook programs.
inline bool istFamilie(const QString &prog)
{
    return prog == QLatin1String("OVADEX3") || prog == QLatin1String("OVADEX4") ||
           prog == QLatin1String("OVADEX5") || prog == QLatin1String("OVADEX6");
}

// A purpose of the award lists.
inline bool istAward(enumLbWas w)
{
    return w == eLbFiEingereicht || w == eLbFiBestaetigt || w == eLbFiGesperrt;
}

// A time of a standard log stored as "hhmm" reads as "hh:mm".
inline void zeitMitDoppelpunkt(QString &w)
{
    if (w.size() == 4 && !w.contains(QLatin1Char(':')))
        w = w.left(2) + QLatin1Char(':') + w.right(2);
}

// A plain text column of the older program's record: its index, read and write.
struct Z2000Textspalte
{
    int index;
    QString (*lies)(const TLogBuchZ2000 &);
    void (*setze)(TLogBuchZ2000 &, const QString &);
};

template <auto Feld> constexpr Z2000Textspalte z2000Text(int index)
{
    return {index, [](const TLogBuchZ2000 &z) { return (z.*Feld).str(); },
            [](TLogBuchZ2000 &z, const QString &v) { (z.*Feld).setStr(v); }};
}

inline constexpr Z2000Textspalte kZ2000Texte[] = {
    z2000Text<&TLogBuchZ2000::amCall>(1),         z2000Text<&TLogBuchZ2000::amMode>(5),
    z2000Text<&TLogBuchZ2000::amRSTs>(6),         z2000Text<&TLogBuchZ2000::amRSTr>(7),
    z2000Text<&TLogBuchZ2000::amName>(8),         z2000Text<&TLogBuchZ2000::amRemarks_alt>(10),
    z2000Text<&TLogBuchZ2000::amSat>(13),         z2000Text<&TLogBuchZ2000::amMyPwr_alt>(14),
    z2000Text<&TLogBuchZ2000::amLOC>(15),         z2000Text<&TLogBuchZ2000::amMyAnt_alt>(16),
    z2000Text<&TLogBuchZ2000::amMyTRX_alt>(17),   z2000Text<&TLogBuchZ2000::amDOK8>(18),
    z2000Text<&TLogBuchZ2000::amSpecial_alt>(19), z2000Text<&TLogBuchZ2000::amEigLoc>(20),
    z2000Text<&TLogBuchZ2000::amQTH>(21),
};

// The plain text column index of the older record, or null.
inline const Z2000Textspalte *z2000Textspalte(int index)
{
    for (const Z2000Textspalte &t : kZ2000Texte)
        if (t.index == index)
            return &t;
    return nullptr;
}

} // namespace qdqso::intern
