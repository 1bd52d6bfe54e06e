#include "base/Sprache.h"

#include "base/oStrings.h"
#include "shell/HauptWin.h"

uint8_t SprachFlag = 1;

QString Sprachtext(const QString &s)
{
    return s;
}

QString Sprachwahl(const QString &deutsch, const QString &englisch)
{
    return SprachFlag == 1 ? deutsch : englisch;
}

bool VergleicheZahl(double a, double b, uint8_t n, uint8_t m, QChar op)
{
    QByteArray mask(n, '@');
    if (m != 0)
        mask += ',' + QByteArray(m, '@');
    const QByteArray sa = oStrings().__Form(mask, a);
    const QByteArray sb = oStrings().__Form(mask, b);
    switch (op.unicode()) {
    case '!':
        return sa != sb;
    case '<':
        return sa < sb;
    case '=':
        return sa == sb;
    case '>':
        return sa > sb;
    default:
        return false;
    }
}

THauptWin *GetHauptwin()
{
    return HauptWin;
}
