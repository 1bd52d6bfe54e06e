/*
 * Offers the text and language hooks, compares numbers by picture and remembers the main window.
 * The window and its form view are set together and are not owned here.
 */
#include "base/Sprache.h"

#include "base/oStrings.h"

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
    // With n 3 and m 2 the mask is @@@,@@; both numbers go through the same mask before their
    // texts are compared.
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

namespace {
THauptWin *hauptWin = nullptr;
TqvForm *hauptWinForm = nullptr;
} // namespace

THauptWin *GetHauptwin()
{
    return hauptWin;
}

TqvForm *GetHauptwinForm()
{
    return hauptWinForm;
}

void SetHauptwin(THauptWin *w, TqvForm *asForm)
{
    hauptWin = w;
    hauptWinForm = asForm;
}
