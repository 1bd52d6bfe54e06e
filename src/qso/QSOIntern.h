#pragma once
// Helpers shared by the source files of the QSO folder.
#include "base/oStrings.h"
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

// Whether a picture holds a date letter (d, m or y in either case).
inline bool hatDatumsBuchstaben(const QString &f)
{
    for (QChar c : f) {
        const char l = char(c.toLower().unicode());
        if (l == 'd' || l == 'm' || l == 'y')
            return true;
    }
    return false;
}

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

} // namespace qdqso::intern
