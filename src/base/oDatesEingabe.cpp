// Completion of typed dates and times, and the fixed-format date and time texts.
#include "base/oDates.h"

#include "base/oStrings.h"

#include <QRegularExpression>

using namespace qddates;

namespace {

// The character at 1-based position i, or NUL beyond the text.
QChar at(const QString &x, int i)
{
    return i >= 1 && i <= x.size() ? x.at(i - 1) : QChar();
}

QString part(const QString &x, int i, int j)
{
    return oStrings().strCopy1(x, i, j - i + 1);
}

// Decides the century from the tens digit of a two-digit year: 00 to 49 take the current century,
// 50 to 99 become 19xx. It compares code units, so a dot also counts as below '5'.
bool below5(QChar c)
{
    return c.unicode() < u'5';
}

} // namespace

// Chooses the reading from the length of the trimmed text and the position of its first dot, then
// fills missing parts from today's date. The calendar is not consulted: "4599" becomes 45.99. of
// this year, so validity has to be tested on the result.
QString ToDates::VervollstaendigeDatum(const QString &leer) const
{
    // The limit applies before trimming, so longer text comes back untouched, blanks and commas
    // included.
    if (leer.size() > 10)
        return leer;
    ToStrings &st = oStrings();
    QString x = leer;
    x.replace(QLatin1Char(','), QLatin1Char('.'));
    x = st.trim(x);

    // The picture fixes the offsets used below; TC is the century, "20" in 2026.
    const QString T = DateToDateString(Today(), DeutschesDatum);
    const QString TD = T.mid(0, 2), TM = T.mid(3, 2), TY = T.mid(6, 4), TC = TY.left(2);
    const QString dot = QStringLiteral(".");
    const int firstDot = st.strPos1(dot, x);
    const bool hasDot = firstDot > 0;
    Q_UNUSED(TD);

    switch (x.size()) {
    case 1:
        if (at(x, 1) == QLatin1Char('0'))
            return T;
        return QLatin1Char('0') + x + dot + TM + dot + TY;
    case 2:
        // A leading 1, 2 or 3 makes two digits a day of this month, so "31" is the 31st, while
        // "45" further down reads as 4 May.
        if (at(x, 1) == QLatin1Char('1') || at(x, 1) == QLatin1Char('2') ||
            at(x, 1) == QLatin1Char('3'))
            return x + dot + TM + dot + TY;
        if (x == QLatin1String("00"))
            return T;
        if (at(x, 1) == QLatin1Char('0'))
            return x + dot + TM + dot + TY;
        return QLatin1Char('0') + at(x, 1) + QStringLiteral(".0") + at(x, 2) + dot + TY;
    case 3:
        // "1.5" gives 1 May; "12." names no month and falls to January.
        if (hasDot) {
            if (at(x, 3) != QLatin1Char('.'))
                return QLatin1Char('0') + at(x, 1) + QStringLiteral(".0") + at(x, 3) + dot + TY;
            return part(x, 1, 2) + QStringLiteral(".01.") + TY;
        }
        if (at(x, 3) != QLatin1Char('0'))
            return part(x, 1, 2) + QStringLiteral(".0") + at(x, 3) + dot + TY;
        return part(x, 1, 2) + QStringLiteral(".01.") + TY;
    case 4:
        if (firstDot == 2)
            return QLatin1Char('0') + at(x, 1) + dot + part(x, 3, 4) + dot + TY;
        if (hasDot) {
            if (at(x, 4) != QLatin1Char('0'))
                return part(x, 1, 2) + QStringLiteral(".0") + at(x, 4) + dot + TY;
            return part(x, 1, 2) + QStringLiteral(".01.") + TY;
        }
        return part(x, 1, 2) + dot + part(x, 3, 4) + dot + TY;
    case 5:
        // "12575" splits into 12, 5 and 75 and gives 12.05.1975; "12526" gives 26 in the current
        // century.
        if (!hasDot) {
            if (below5(at(x, 4)))
                return part(x, 1, 2) + QStringLiteral(".0") + at(x, 3) + dot + TC + part(x, 4, 5);
            return part(x, 1, 2) + QStringLiteral(".0") + at(x, 3) + QStringLiteral(".19") +
                   part(x, 4, 5);
        }
        return x + dot + TY;
    case 6:
        if (firstDot == 3)
            return x + TY;
        if (firstDot == 2) {
            const QString c = below5(at(x, 5)) ? TC : QStringLiteral("19");
            return QLatin1Char('0') + part(x, 1, 2) + QLatin1Char('0') + part(x, 3, 4) + c +
                   part(x, 5, 6);
        }
        if (below5(at(x, 5)))
            return part(x, 1, 2) + dot + part(x, 3, 4) + dot + TC + part(x, 5, 6);
        return part(x, 1, 2) + dot + part(x, 3, 4) + QStringLiteral(".19") + part(x, 5, 6);
    case 7:
        if (firstDot == 3) {
            // After a full day and month only one year digit is left. It is dropped, so "12.05.2"
            // becomes 12.05. of this year.
            if (at(x, 6) == QLatin1Char('.'))
                return part(x, 1, 6) + TY;
            const QString c = below5(at(x, 6)) ? TC : QStringLiteral("19");
            return part(x, 1, 3) + QLatin1Char('0') + part(x, 4, 5) + c + part(x, 6, 7);
        }
        if (firstDot == 2) {
            const QString c = below5(at(x, 6)) ? TC : QStringLiteral("19");
            return QLatin1Char('0') + part(x, 1, 5) + c + part(x, 6, 7);
        }
        if (hasDot)
            return x;
        // Day, month and three year digits: the third digit of this year completes it.
        return part(x, 1, 2) + dot + part(x, 3, 4) + dot + part(x, 5, 7) + TY.at(2);
    case 8:
        if (!hasDot)
            return part(x, 1, 2) + dot + part(x, 3, 4) + dot + part(x, 5, 8);
        if (firstDot == 2)
            return QLatin1Char('0') + part(x, 1, 2) + QLatin1Char('0') + part(x, 3, 8);
        if (below5(at(x, 7)))
            return part(x, 1, 6) + TC + part(x, 7, 8);
        return part(x, 1, 6) + QStringLiteral("19") + part(x, 7, 8);
    case 9:
        // Nine characters lack one zero: "1.12.2026" gets it before the day, "12.5.2026" before
        // the month, recognised by the dot at position 5.
        if (firstDot == 2)
            x = QLatin1Char('0') + x;
        if (at(x, 5) == QLatin1Char('.'))
            x = part(x, 1, 3) + QLatin1Char('0') + part(x, 4, 9);
        return x;
    default:
        return x;
    }
}

// Brings "930", "0930", "9:30" and "9,30" to 09:30. Other texts of up to ten characters come back
// trimmed, with commas turned into dots. The range of hours and minutes is not tested.
QString ToDates::VervollstaendigeUhrzeit(const QString &leer) const
{
    if (leer.size() > 10)
        return leer;
    QString x = leer;
    x.replace(QLatin1Char(','), QLatin1Char('.'));
    x = oStrings().trim(x);
    if (x.size() == 4) {
        if (x.contains(QLatin1Char(':')) || x.contains(QLatin1Char('.')))
            return QLatin1Char('0') + at(x, 1) + QLatin1Char(':') + part(x, 3, 4);
        return part(x, 1, 2) + QLatin1Char(':') + part(x, 3, 4);
    }
    if (x.size() == 3 && !x.contains(QLatin1Char(':')))
        return QLatin1Char('0') + at(x, 1) + QLatin1Char(':') + part(x, 2, 3);
    return x;
}

// Cuts by position and ignores the separators, so day and month need two digits: "14.06.2026"
// becomes 20260614.
QString ToDates::DMY2YMD(const QString &d) const
{
    return part(d, 7, 10) + part(d, 4, 5) + part(d, 1, 2);
}

QString ToDates::YMD2DMY(const QString &d) const
{
    return part(d, 7, 8) + QLatin1Char('.') + part(d, 5, 6) + QLatin1Char('.') + part(d, 1, 4);
}

QString ToDates::H_M2HM(const QString &t) const
{
    return part(t, 1, 2) + part(t, 4, 5);
}

QString ToDates::GetDatumESC(const QString &datums, const QString &zeits) const
{
    const QString d = DatumDeutsch(datums);
    const QString leer = QStringLiteral("1000000000000");
    if (d.isEmpty() && zeits.isEmpty())
        return leer;
    const QString z = zeits.isEmpty() ? QStringLiteral("00:00") : zeits;
    const QString key = part(d, 7, 10) + part(d, 4, 5) + part(d, 1, 2) + part(z, 1, 2) +
                        part(z, 4, 5);
    // A dot in the key shows that day or month was not two digits wide, as in "1.6.2026"; this
    // counts as empty input and does not raise.
    if (key.contains(QLatin1Char('.')))
        return leer;
    bool ok = false;
    const qlonglong k = key.toLongLong(&ok, 10);
    // toLongLong also accepts a sign or surrounding blanks, so the digits are tested separately.
    bool digitsOnly = !key.isEmpty();
    for (QChar c : key)
        if (c.unicode() < '0' || c.unicode() > '9')
            digitsOnly = false;
    if (!ok || !digitsOnly)
        throw EConvertError("'" + key.toStdString() + "' ist kein gültiger Integerwert");
    return QString::number(1000000000000LL - k);
}

// Returns its input, yet GetDatumESC sends its date through here, so a change would alter those
// keys.
QString ToDates::DatumDeutsch(const QString &s) const
{
    return s;
}

QString ToDates::DatumConvert(const QString &s) const
{
    return s;
}

int32_t ToDates::DatumAusLog(const QString &s) const
{
    // \4 demands the same separator twice, so "2026-06/14" fails. Groups 2 and 3 hold month and
    // day of the packed form, 5 and 6 those of the separated one.
    static const QRegularExpression jahrVorn(
        QStringLiteral(R"(^\s*(\d{4})(?:(\d{2})(\d{2})|([-./])(\d{1,2})\4(\d{1,2}))\s*$)"));
    static const QRegularExpression tagVorn(
        QStringLiteral(R"(^\s*(\d{1,2})([-.])(\d{1,2})\2(\d{4})\s*$)"));
    if (const QRegularExpressionMatch m = jahrVorn.match(s); m.hasMatch()) {
        const bool ohne = !m.captured(2).isEmpty();
        return DMYtoDate(m.captured(ohne ? 3 : 6).toInt(), m.captured(ohne ? 2 : 5).toInt(),
                         m.captured(1).toInt());
    }
    if (const QRegularExpressionMatch m = tagVorn.match(s); m.hasMatch())
        return DMYtoDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return qddates::BadDate;
}
