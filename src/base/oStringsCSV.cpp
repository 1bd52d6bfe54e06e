// Semicolon rows, comma rows, lists and ADIF fields of the string toolkit.
#include "base/oStrings.h"

namespace {

// Reads and rewrites single fields of text rows, addressed by a 1-based column. FindeWertCSVPrim
// picks the splitting rule from the separators found in the row and hands the raw piece to
// cleanField; FindeWertCSV, the two number readers and SetzeWertCSV build on it, while
// FindeWertCSVFast cuts at plain semicolons without cleaning. Comma rows are parsed whole into a
// list by parseCommaText and written back by commaText. Both comma operations use the member
// TSCommaTemp as scratch space, so they must not overlap on one toolkit object.
const QString QSQ = QStringLiteral("\";\"");
const QString QS = QStringLiteral("\";");
const QString QCQ = QStringLiteral("\",\"");
const QString QC = QStringLiteral("\",");
const QString SEMI = QStringLiteral(";");

constexpr int MaxCSVSpalten = 100;

// The cleaning of every field that is read.
QString cleanField(const ToStrings &t, const QString &raw, bool dotrim)
{
    QString f = t.trim(raw);
    // Measured before the quotes go, so a quoted single character counts as three. Without dotrim
    // one leading blank is given back, however many there were.
    const bool leadBlank = raw.startsWith(QLatin1Char(' ')) && f.size() >= 3;
    if (f.startsWith(QLatin1Char('"')))
        f.remove(0, 1);
    if (f.endsWith(QLatin1Char('"')))
        f.chop(1);
    f = t.trim(f);
    if (f.isEmpty())
        return QString();
    if (!dotrim && leadBlank)
        return QLatin1Char(' ') + f;
    return f;
}

// Field Spalte of a row cut at sep; a field keeps the characters of sep before its last
// one (the closing quote of a quoted field), the last field runs to the end of the row.
QString feldBis(const ToStrings &t, QString r, const QString &sep, int Spalte, bool &da,
                bool dotrim)
{
    for (int i = 1; i <= Spalte; ++i) {
        const int p = t.strPos1(sep, r);
        if (p == 0 && i < Spalte)
            return QString();
        // Leaves the closing quote in the field and skips the whole separator. In "a","b" the
        // separator is found at p = 3, so ende = 3: the field is "a" with its quotes and the rest
        // starts at index 4.
        const int ende = p + int(sep.size()) - 2;
        if (i == Spalte) {
            da = true;
            return cleanField(t, p == 0 ? r : r.left(ende), dotrim);
        }
        r = r.mid(ende + 1);
    }
    return QString();
}

// Splits a text in the platform's comma-text convention.
QStringList parseCommaText(const QString &value)
{
    QStringList out;
    // The text ends at its first NUL, as a character string does.
    const qsizetype nul = value.indexOf(QChar(u'\0'));
    // The cut also keeps the main loop moving: a NUL is neither skipped as a blank nor taken as
    // text, so p would stand still on it.
    const qsizetype n = nul >= 0 ? nul : value.size();
    qsizetype p = 0;
    auto isSpace = [&](qsizetype i) { return i < n && value.at(i).unicode() >= 1 &&
                                             value.at(i).unicode() <= 32; };
    while (isSpace(p))
        ++p;
    while (p < n) {
        QString s;
        if (value.at(p) == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (value.at(p) == QLatin1Char('"')) {
                    if (p + 1 < n && value.at(p + 1) == QLatin1Char('"')) {
                        s += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += value.at(p++);
            }
        } else {
            const qsizetype p1 = p;
            // A blank ends an unquoted item just as a comma does: a b,c gives three items.
            while (p < n && value.at(p).unicode() > 32 && value.at(p) != QLatin1Char(','))
                ++p;
            s = value.mid(p1, p - p1);
        }
        out << s;
        while (isSpace(p))
            ++p;
        if (p < n && value.at(p) == QLatin1Char(',')) {
            // A comma as the very last character announces one more, empty item, so a, gives two.
            if (p + 1 == n)
                out << QString();
            do
                ++p;
            while (isSpace(p));
        }
    }
    return out;
}

QString commaText(const QStringList &list)
{
    // A lone empty item needs its quotes, since an empty text would be parsed back as a list
    // without items.
    if (list.size() == 1 && list.first().isEmpty())
        return QStringLiteral("\"\"");
    QString r;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString s = list.at(i);
        bool quote = false;
        for (QChar c : s)
            if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(','))
                quote = true;
        if (quote) {
            s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            s = QLatin1Char('"') + s + QLatin1Char('"');
        }
        if (i > 0)
            r += QLatin1Char(',');
        r += s;
    }
    return r;
}

} // namespace

QString ToStrings::FindeWertCSVPrim(int Spalte, const QString &s, bool &da, bool dotrim) const
{
    da = false;
    if (s.isEmpty() || Spalte < 1)
        return QString();
    QString r = s;
    // One quoted separator anywhere selects this branch, where a semicolon inside quotes belongs
    // to its field.
    if (s.contains(QSQ)) {
        for (int i = 1; i <= Spalte; ++i) {
            const bool hatQS = r.contains(QS);
            if (!hatQS && i < Spalte)
                return QString();
            if (i == Spalte) {
                da = true;
                if (!hatQS && !r.contains(QLatin1Char(';')))
                    return cleanField(*this, r, dotrim);
                // An empty field between two separators exists as well.
                if (r.startsWith(QLatin1Char(';')))
                    return QString();
                if (!r.startsWith(QLatin1Char('"')))
                    return cleanField(*this, strBis(r, SEMI, false), dotrim);
                return cleanField(*this, strCopy1(r, 1, strPos1(QS, r)), dotrim);
            }
            // A quoted field is left at its closing quote. For column 2 of "a;x";"b" the quote is
            // found at 5 and the rest starts at 7, so the inner semicolon does not split.
            if (r.isEmpty() || r.startsWith(QLatin1Char('"')))
                r = strCopy1(r, strPos1(QS, r) + 2, r.size());
            else
                r = strCopy1(r, strPos1(SEMI, r) + 1, r.size());
        }
        return QString();
    }
    return feldBis(*this, r, s.contains(QCQ) ? QC : SEMI, Spalte, da, dotrim);
}

QString ToStrings::FindeWertCSV(int Spalte, const QString &s, bool dotrim) const
{
    // Needs no start value, as FindeWertCSVPrim sets it first. It is dropped here, so a missing
    // and an empty column look alike to the caller.
    bool da;
    return FindeWertCSVPrim(Spalte, s, da, dotrim);
}

QString ToStrings::FindeWertCSVFast(int Spalte, const QString &s) const
{
    if (Spalte < 1)
        return QString();
    QString r = s;
    for (int i = 1; i < Spalte; ++i) {
        const int p = strPos1(SEMI, r);
        if (p == 0)
            return QString();
        // p is 1-based, which makes it the 0-based index just behind the semicolon.
        r = r.mid(p);
    }
    const int p = strPos1(SEMI, r);
    return p == 0 ? r : r.left(p - 1);
}

void ToStrings::SetzeWertCSV(int Spalte, const QString &wert, QString &s) const
{
    if (Spalte < 1 || Spalte > MaxCSVSpalten)
        return;
    // Two spare slots let the loop below look at da[i + 1] when i is 100. All fields are read
    // before s is replaced, and at most 100 of them are written back.
    QString feld[MaxCSVSpalten + 2];
    bool da[MaxCSVSpalten + 2] = {};
    for (int i = 1; i <= MaxCSVSpalten; ++i)
        feld[i] = FindeWertCSVPrim(i, s, da[i], true);
    feld[Spalte] = wert;
    da[Spalte] = true;
    QString r;
    for (int i = 1; i <= MaxCSVSpalten; ++i) {
        if (i > Spalte && !da[i])
            break;
        // A closing semicolon reads as one more empty field. Skipping it keeps a;b; at two
        // semicolons when column 1 is set; otherwise the row would grow with each call. Columns up
        // to Spalte are written even if missing: setting column 3 of an empty row to x gives ;;x;
        if (i > Spalte && feld[i].isEmpty() && !da[i + 1])
            continue;
        r += feld[i] + QLatin1Char(';');
    }
    s = r;
}

int32_t ToStrings::GetIntCSV(int Spalte, const QString &s) const
{
    QString f = FindeWertCSV(Spalte, s, true);
    // Takes the point as a thousands separator: 1.234 becomes 1234. A field with a comma, such as
    // 12,5, answers 0 instead of being rounded.
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        f.remove(dot, 1);
    if (f.contains(QLatin1Char(',')))
        return 0;
    if (IstZahl(f, false))
        return StrToInt(f);
    return 0;
}

double ToStrings::GetFloatCSV(int i, const QString &s) const
{
    QString f = FindeWertCSV(i, s, true);
    f.replace(QLatin1Char('.'), QLatin1Char(','));
    // Tested first because StrToFloat raises EConvertError, whereas this method answers 0 for a
    // field that is no number.
    if (!IstZahl(f, false))
        return 0;
    const int blank = strPos1(QStringLiteral(" "), f);
    if (blank > 1)
        f = f.left(blank - 1);
    return StrToFloat(f);
}

QString ToStrings::FindeWertComma(int Spalte, const QString &s)
{
    TSCommaTemp = parseCommaText(s);
    if (Spalte < 1 || Spalte > TSCommaTemp.size())
        return QString();
    return TSCommaTemp.at(Spalte - 1);
}

void ToStrings::SetzeWertComma(int Spalte, const QString &wert, QString &s)
{
    TSCommaTemp = parseCommaText(s);
    if (Spalte >= 1 && Spalte <= TSCommaTemp.size())
        TSCommaTemp[Spalte - 1] = wert;
    // Runs for a column out of range too, so the row may change its form without a new value: a b
    // comes back as a,b.
    s = commaText(TSCommaTemp);
}

void ToStrings::Semikolon2Komma(QStringList &TS) const
{
    for (QString &line : TS) {
        line.replace(SEMI, QCQ);
        line = QLatin1Char('"') + line + QLatin1Char('"');
    }
}

void ToStrings::Komma2Semikolon(QStringList &TS) const
{
    for (QString &line : TS) {
        // The full separator goes first, so the search below finds just a quote and comma not
        // followed by a quote. "a","b", turns into a;b; in this way. The first character is
        // removed unseen, so a line has to begin with its opening quote.
        line.replace(QCQ, SEMI);
        line.remove(0, 1);
        const int p = strPos1(QC, line);
        if (p > 0)
            line.replace(p - 1, 2, SEMI);
    }
}

void ToStrings::explode(const QString &trenner, const QString &s, QStringList *ts) const
{
    if (!ts)
        return;
    // Happens before s is read, so s must not be an element of this list.
    ts->clear();
    if (trenner.isEmpty()) {
        *ts << s;
        return;
    }
    QString r = s;
    int p;
    while ((p = strPos1(trenner, r)) > 0) {
        const QString piece = r.left(p - 1);
        // Empty pieces are dropped until the first filled one; later ones stay, and the last piece
        // is added even when empty. Cut at semicolons, ;;a;;b; gives a, empty, b, empty.
        if (!(piece.isEmpty() && ts->isEmpty()))
            *ts << piece;
        r = r.mid(p - 1 + trenner.size());
    }
    *ts << r;
}

QString ToStrings::implode(const QString &trenner, const QStringList &ts) const
{
    QString r;
    // The separator follows the last piece as well, so explode on the result yields an extra empty
    // item at the end.
    for (const QString &line : ts)
        r += line + trenner;
    return r;
}

QString ToStrings::StrADIFs(const QString &head, const QString &wert, const QString &typ) const
{
    const QString w = trim(wert);
    // The length is that of the trimmed value: MODE with FT8 and a blank behind it gives
    // <MODE:3>FT8 and one blank.
    QString r = QLatin1Char('<') + head + QLatin1Char(':') + QString::number(w.size());
    if (!typ.isEmpty())
        r += QLatin1Char(':') + typ;
    return r + QLatin1Char('>') + w + QLatin1Char(' ');
}

QString ToStrings::FindeWertADIFs(const QString &strADIFVarName, const QString &strLine,
                                  const QString &strLineorig) const
{
    // The bracket and the colon force a match of the full name, so CALL does not hit <CALLSIGN:8>.
    const QString tag = QLatin1Char('<') + FastUpperCase(strADIFVarName) + QLatin1Char(':');
    const int p = strPos1(tag, FastUpperCase(strLine));
    if (p == 0)
        return QString();
    // The position comes from strLine but the value from strLineorig, so both must match character
    // for character in their positions.
    const QString src = strLineorig.isEmpty() ? strLine : strLineorig;
    const QString t = strAb(src, p + int(strADIFVarName.size()));
    const int gt = strPos1(QStringLiteral(">"), t);
    if (gt == 0)
        return QString();
    const int lt = strPos1(QStringLiteral("<"), t);
    // The value ends at the next tag or at the end of the line; the length given in the tag is not
    // consulted.
    if (lt > 0 && gt < lt)
        return trim(strBis(t.mid(gt), QStringLiteral("<"), false));
    return trim(t.mid(gt));
}
