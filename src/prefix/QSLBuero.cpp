// The QSL bureau of a call sign, for display or as a sort key.
#include "base/oStrings.h"
#include "prefix/dbPrefix.h"
#include "prefix/oPrefix.h"

namespace {

// Bureau codes that stand for the Russian bureau.
bool istRussischesBuero(const QString &d)
{
    static const QStringList l = {"RA-EU", "RA2", "RA-AS", "R1FJ", "R1MV"};
    return l.contains(d);
}

// The bureau of a US call by its first digit: "W" and the digit, "WA4" for a 4 in the third
// place (but not for KN4 calls); empty when the call has no digit.
QString usBuero(const QString &c)
{
    for (qsizetype i = 0; i < c.size(); ++i) {
        const QChar z = c.at(i);
        if (z.unicode() < '0' || z.unicode() > '9')
            continue;
        if (i + 1 == 3 && z == QLatin1Char('4') && !c.contains(QLatin1String("KN4")))
            return oStrings().PadCut(QStringLiteral("WA4"), 8, true);
        return oStrings().PadCut(QStringLiteral("W") + z, 8, true);
    }
    return QString();
}

} // namespace

QString TdbPrefix::GetQSLBureau(const QString &acall, const QString &aqslvia, const QString &adxcc,
                                bool FuerSortierung, TdbPrefix *dbPrefixEig,
                                TdbPrefix *dbPrefixSpec)
{
    QString D = adxcc, B, V = aqslvia;
    if (oPrefix)
        oPrefix->GlobPrefixMenue = false;
    auto callAusCall = [](const QString &s) {
        return oPrefix ? oPrefix->CallAusCall(s, false, nullptr) : s;
    };

    const QString P = callAusCall(acall);
    if (oPrefix && oPrefix->CallhatPrefix(acall)) {
        if (FindePrefixHeute(P, false, dbPrefixEig, dbPrefixSpec) == kGefunden) {
            D = DXCC();
            B = QSLBureau();
        }
    } else if (FindePrefixHeute(P, false, dbPrefixEig, dbPrefixSpec) == kGefunden) {
        B = QSLBureau();
    }

    if (FindePrefixMenue(P, QString())) {
        const QString b = QSLBureau();
        if (!b.isEmpty() && b != QLatin1String("<"))
            B = b;
    } else {
        QString mitFrage = acall;
        mitFrage.replace(QLatin1Char('1'), QLatin1Char('?'));
        if (FindePrefixMenue(mitFrage, QString()) && !QSLBureau().isEmpty())
            B = QSLBureau();
    }

    if (!V.isEmpty() && FindePrefixHeute(V, false, dbPrefixEig, dbPrefixSpec) == kGefunden) {
        D = DXCC();
        B = QSLBureau();
    }
    if (!B.isEmpty() && B != QLatin1String("<"))
        D = B;
    if (istRussischesBuero(D))
        D = QStringLiteral("UA");
    if (D == QLatin1String("K") || D == QLatin1String("USA")) {
        const QString us = usBuero(callAusCall(V.isEmpty() ? acall : V));
        if (!us.isEmpty())
            D = us;
    }
    const QString antwort = D;
    if (!FuerSortierung)
        return antwort;

    if (oStrings().trim(V).isEmpty() && D == QLatin1String("K")) {
        const QString us = usBuero(callAusCall(acall));
        if (!us.isEmpty())
            V = us;
    }
    if (oStrings().trim(V).isEmpty())
        V = oStrings().PadCut(callAusCall(acall), 8, true);
    return oStrings().PadCut(D, 6, true) + V;
}
