/*
 * Decides whether a stored field value meets a search condition, in two ways meant to agree:
 * directly in memory, or as a piece of an SQL condition. Both ways first clean the typed condition
 * with NormiereBedingungen, then split it into single values and judge each one by field number
 * and operator. Positive operators need one matching value and negated ones need every value to
 * hold, while greater and less use the first value. The SQL side first turns the field number into
 * a column through matchSpalte, and an empty string as result means that no condition could be
 * formed. Text values become quoted literals, or named parameters while a thread-local collector
 * is set by ErstelleSQLParameter. The similarity score is used in memory; no SQL is built for that
 * operator.
 */
#include "qso/oMatchQSO.h"

#include "base/oDates.h"
#include "base/oStrings.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/LogbuchQd.h"
#include "qso/QSOIntern.h"

#include <QRegularExpression>
#include <cmath>

using namespace qdqso;
using namespace qdqso::intern;

namespace {

// Third list separator besides comma and semicolon; it is tried last.
constexpr QChar kBS = QChar(8);

// Field numbers compared by numeric value. For these, and for field 32, a comma in a condition is
// a decimal separator, so their value lists are split at semicolons.
bool istNumerisch(int n)
{
    return n == 18 || n == 41 || n == 68;
}

bool istZeit(int n)
{
    return n == 28 || n == 37 || n == 44;
}

// Operators for which a list of values must hold as a whole: one value that fails decides against
// the record.
bool istNegativ(enumMatchOperator op)
{
    return op == eMatchUngleich || op == eMatchBeginntNichtMit || op == eMatchEndetNichtMit ||
           op == eMatchEnthaeltNicht || op == eMatchNichtInDatei;
}

// Chooses how the SQL pieces of a list are joined. "Not equal A,B" has to exclude both, hence AND;
// "equal A,B" accepts either, hence OR. Greater and less produce one piece, so the joiner has no
// effect on them.
bool mitUnd(enumMatchOperator op)
{
    switch (op) {
    case eMatchUngleich:
    case eMatchGroesserAls:
    case eMatchKleinerAls:
    case eMatchNichtLeer:
    case eMatchBeginntNichtMit:
    case eMatchEndetNichtMit:
    case eMatchEnthaeltNicht:
    case eMatchNichtInDatei:
        return true;
    default:
        return false;
    }
}

// Takes the next value off the front of a value list: at the first ",", else ";", else the
// backspace. False when no separator is left (the list is then the last value).
bool naechsterWert(QString &liste, QString &wert)
{
    // The order is a priority, not the position in the text: "a;b,c" is cut at the comma first and
    // gives "a;b", then "c". The semicolon inside a cut value is not looked at again.
    for (QChar sep : {QChar(u','), QChar(u';'), kBS}) {
        const qsizetype p = liste.indexOf(sep);
        if (p < 0)
            continue;
        wert = liste.left(p).trimmed();
        liste = liste.mid(p + 1).trimmed();
        return true;
    }
    return false;
}

QString gross(const QString &s)
{
    return oStrings().AnsiUpperCase(s);
}

// Text that StrToFloat rejects by throwing counts as 0, so callers that must tell 0 from
// unreadable text test with IstZahl first.
double alsZahl(const QString &s)
{
    try {
        return oStrings().StrToFloat(s);
    } catch (...) {
        return 0;
    }
}

double millionstel(const QString &s)
{
    double r = 0;
    if (!oStrings().vals1000000e(s, r))
        r = 0;
    return r;
}

// Kilowatts to watts, then the text before "W", cut at the first blank.
QString leistung(QString s)
{
    // The search is for capitals, so the caller must pass upper-case text. "0.5KW" becomes "500",
    // and "100 W SSB" becomes "100". If the text before "KW" is not a number, it is not
    // multiplied.
    const qsizetype kw = s.indexOf(QLatin1String("KW"));
    if (kw >= 0) {
        QString t = s.left(kw).trimmed();
        const qsizetype b = t.indexOf(QLatin1Char(' '));
        if (b >= 0)
            t = t.left(b);
        if (oStrings().IstZahl(t, false))
            s = oStrings().Str(alsZahl(t) * 1000, 0, 0, QLatin1Char('.'));
    }
    const qsizetype w = s.indexOf(QLatin1Char('W'));
    if (w >= 0)
        s = s.left(w).trimmed();
    const qsizetype b = s.indexOf(QLatin1Char(' '));
    if (b >= 0)
        s = s.left(b);
    return s;
}

// A band name becomes its code; a code letter (as the band column stores it) stays.
QString bandCode(const QString &s)
{
    // The table is asked in lower case but the result is upper case on both paths, so a stored
    // code and a typed band name can be compared as equal text.
    if (s.size() == 1 && oBaender().BandCode2Index(s.at(0).toLower()) >= 0)
        return s.toUpper();
    return QString(oBaender().BandName2Code(s)).toUpper();
}

double bandFreq(const QString &code)
{
    // Anything that is not exactly one character counts as frequency 0, which places a record
    // without a band below every real band.
    if (code.size() != 1)
        return 0;
    return oBaender().Code2Freq(code.at(0).toLower(), QLatin1Char(' '));
}

// Shared comparison for dates, times, numbers and the result of a text compare. For the empty
// tests on dates and times, v is the converted condition value, so "empty" means equal to what
// that text converts to.
template <class T> bool ordne(T f, T v, enumMatchOperator op)
{
    switch (op) {
    case eMatchGleich:
    case eMatchLeer:
    case eMatchInDatei:
        return f == v;
    case eMatchUngleich:
    case eMatchNichtLeer:
    case eMatchNichtInDatei:
        return f != v;
    case eMatchGroesserAls:
        return f > v;
    case eMatchKleinerAls:
        return f < v;
    case eMatchGroesserGleich:
        return f >= v;
    case eMatchKleinerGleich:
        return f <= v;
    default:
        return false;
    }
}

bool istVergleich(enumMatchOperator op)
{
    // Relies on the enum order: the comparisons and the two empty tests come first, the in-file
    // pair is added by name. Operators outside this set work on the text itself.
    return op <= eMatchNichtLeer || op == eMatchInDatei || op == eMatchNichtInDatei;
}

// A time typed short ("900", "1200", "9:00") compared as a time is taken as "hh:mm".
QString zeitWert(int n, const QString &v, enumMatchOperator op)
{
    // Begins-with, ends-with and contains keep the value as typed, because completing "12" to a
    // full time would change what is searched for.
    if (!istZeit(n) || !istVergleich(op) || op == eMatchLeer || op == eMatchNichtLeer)
        return v;
    return oDates().VervollstaendigeUhrzeit(v);
}

// While set, every text value becomes a named parameter collected here instead of a literal.
thread_local QVector<QPair<QString, QString>> *parameterSammler = nullptr;

// Every text value that goes into the SQL must pass through here. With a collector set, the value
// is stored under the next name, such as "sw3_" when two are already there, and ":sw3_" is put in
// the SQL; otherwise the value is returned as a quoted literal.
QString quoted(const QString &s)
{
    if (parameterSammler) {
        // "_" ends the name, so that no name is the start of another.
        const QString name = QStringLiteral("sw%1_").arg(parameterSammler->size() + 1);
        parameterSammler->append({name, s});
        return QLatin1Char(':') + name;
    }
    return oStrings().QuotedStr(s);
}

// A like pattern that keeps the "%" the user typed as a wildcard but takes "_" as itself.
QString likeMuster(const QString &v, bool vorn, bool hinten)
{
    QString m = v;
    const bool esc = m.contains(QLatin1Char('_'));
    if (esc) {
        // Backslashes are doubled before the underscores are escaped; in the other order the
        // escaping backslashes would be doubled too. "A_1" with an open end becomes "A\_1%" with
        // an ESCAPE clause. Without an underscore no clause is added, so backslashes must then
        // stay single.
        m.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        m.replace(QLatin1Char('_'), QLatin1String("\\_"));
    }
    if (vorn)
        m.prepend(QLatin1Char('%'));
    if (hinten)
        m.append(QLatin1Char('%'));
    QString r = quoted(m);
    if (esc)
        r += QStringLiteral(" ESCAPE '\\'");
    return r;
}

QString sqlZahl(double d)
{
    // 17 significant digits carry a double without loss, and QString::number writes a decimal
    // point whatever the locale.
    return QString::number(d, 'g', 17);
}

} // namespace

// ---------------------------------------------------------------- similarity

QString qdqso::NormiereVergleichstext(const QString &s)
{
    // Replaces character by character, so the length does not change. ASCII letters go to upper
    // case but the umlauts to lower case; this is harmless as long as pattern and text both pass
    // through here. Digits are kept, while control characters and most punctuation below them
    // become blanks.
    QString r = s;
    for (QChar &c : r) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 32);
        else if (u <= 47 || u == ':' || u == ';' || u == '<' || u == '=' || u == '>' || u == '[' ||
                 u == ']')
            c = QLatin1Char(' ');
        else if (u == 0xC4)
            c = QChar(0xE4);
        else if (u == 0xD6)
            c = QChar(0xF6);
        else if (u == 0xDC)
            c = QChar(0xFC);
        else if (u == 142)
            c = QChar(132);
    }
    return r;
}

// Counts how many pieces of n characters from Muster occur anywhere in Text. Both the result and
// gewicht are multiplied by n, so that longer pieces weigh more when two sizes are added together.
// Start positions run from 1 to size - n, so a pattern of n or fewer characters gives weight 0.
int qdqso::NGrammTreffer(const QString &Muster, const QString &Text, int n, int &gewicht)
{
    gewicht = 0;
    int treffer = 0;
    int i = 1;
    while (i <= Muster.size() - n) {
        const QString g = Muster.mid(i - 1, n);
        // A piece with a blank just before its last character would join a word end to one letter
        // of the next word. It adds no weight, and the step makes the next piece begin at that
        // blank: for n = 5 and "ABC D" the position moves on by 3.
        if (n >= 2 && g.at(n - 2) == QLatin1Char(' ') && g.at(0) != QLatin1Char(' ')) {
            i += 1 + std::max(0, n - 3);
            continue;
        }
        gewicht += n;
        if (Text.contains(g))
            ++treffer;
        ++i;
    }
    return treffer * n;
}

double ToMatchQSO::AehnlichkeitsWert(const QString &Muster, const QString &Text)
{
    if (Text.size() >= 252)
        return 0;
    const QString m = qdqso::NormiereVergleichstext(Muster);
    // The leading blank lets a pattern piece that starts with a blank also match the first word of
    // the text.
    const QString t = QLatin1Char(' ') + qdqso::NormiereVergleichstext(Text);
    int w1 = 0, w2 = 0;
    const int e1 = qdqso::NGrammTreffer(m, t, 3, w1);
    // Short patterns add pairs to the triples, patterns of seven or more characters add pieces of
    // five. "DL1ABC" against "DL2ABC": no triple hits (0 of 9), the pairs "DL" and "AB" do (4 of
    // 8), so the result is 4 * 100 / 17, about 23.5.
    const int e2 = qdqso::NGrammTreffer(m, t, m.size() >= 7 ? 5 : 2, w2);
    // Patterns of fewer than three characters have no weight at all; the test prevents a division
    // by zero.
    if (w1 + w2 <= 0)
        return 0;
    return double(e1 + e2) * 100.0 / double(w1 + w2);
}

// Reports a match from a score of 14 upwards. The order of the arguments matters, because pieces
// of Muster are looked up in Text and not the reverse. On false, Punkte is 0 and PunkteText is
// empty.
bool ToMatchQSO::Aehnlichkeit(const QString &Muster, const QString &Text, uint8_t &Punkte,
                              QString &PunkteText)
{
    Punkte = 0;
    PunkteText.clear();
    if (Text.size() >= 252)
        return false;
    const double w = AehnlichkeitsWert(Muster, Text);
    if (w < 14)
        return false;
    // The score is at most 100 and fits the byte. The text is padded to three places, so 24
    // becomes " 24".
    Punkte = uint8_t(std::nearbyint(w));
    PunkteText = QString::number(Punkte).rightJustified(3, QLatin1Char(' '));
    return true;
}

bool ToMatchQSO::IstAehnlich(const QString &Muster, const QString &Text)
{
    uint8_t p = 0;
    QString t;
    return Aehnlichkeit(Muster, Text, p, t);
}

// ---------------------------------------------------------------- in memory

QString ToMatchQSO::NormiereBedingungen(const QString &Bedingungen, int FeldNr)
{
    QString b = Bedingungen;
    // A run of letters without commas that contains "j", "J" and "Y" is a set of single values:
    // "jJY" becomes "j,J,Y".
    if (FeldNr == 12 && b.size() > 2 && !b.contains(QLatin1Char(',')) &&
        b.contains(QLatin1Char('j')) && b.contains(QLatin1Char('J')) &&
        b.contains(QLatin1Char('Y'))) {
        QStringList z;
        for (QChar c : b)
            z << QString(c);
        b = z.join(QLatin1Char(','));
    }
    b.replace(QLatin1Char('\n'), QLatin1Char(','));
    b.replace(QLatin1Char('\r'), QLatin1Char(','));
    b.replace(QChar(0xD8), QLatin1Char('0'));
    // Removes one separator of a pair until no pair is left. This also reduces the two commas that
    // a carriage return with line feed has just become.
    for (const QString &doppelt : {QStringLiteral(",,"), QStringLiteral(";;"), QString(2, kBS)})
        while (b.contains(doppelt))
            b.remove(b.indexOf(doppelt), 1);
    if (b.endsWith(QLatin1Char(',')) || b.endsWith(QLatin1Char(';')) || b.endsWith(kBS))
        b.chop(1);
    // Comes after the comma clean-up, so a trailing comma is removed instead of becoming a decimal
    // point. "14,074" is then one value, 14.074.
    if (istNumerisch(FeldNr) || FeldNr == 32)
        b.replace(QLatin1Char(','), QLatin1Char('.'));
    return b;
}

QString ToMatchQSO::NormiereFeldwert(const QString &Feldwert, int FeldNr)
{
    if (!istNumerisch(FeldNr) && FeldNr != 32)
        return Feldwert;
    QString f = Feldwert;
    for (QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        if (!f.contains(sep))
            continue;
        const qsizetype p = f.indexOf(sep);
        // Zeros are overwritten with blanks rather than cut; VergleicheEinzelwert trims them
        // later. "7.100" becomes "7.1", and "100" without a separator keeps its zeros. The SQL
        // text form of numeric fields drops the same zeros.
        for (qsizetype i = f.size() - 1; i > p && f.at(i) == QLatin1Char('0'); --i)
            f[i] = QLatin1Char(' ');
    }
    f.replace(QLatin1Char(','), QLatin1Char('.'));
    return f;
}

// Splits the condition and stops as soon as the result is certain. Field "DL1ABC" with
// begins-not-with "DL,OE" fails at "DL"; with begins-with "OE,DL" the last value decides.
bool ToMatchQSO::ExecuteVergleich(const QString &Feldwert, const QString &Bedingungen, int FeldNr,
                                  enumMatchOperator Op) const
{
    QString liste = NormiereBedingungen(Bedingungen, FeldNr);
    const QString f = NormiereFeldwert(Feldwert, FeldNr);
    QString wert;
    while (naechsterWert(liste, wert)) {
        const bool r = VergleicheEinzelwert(FeldNr, f, wert, Op);
        if (istNegativ(Op)) {
            if (!r)
                return false;
        } else if (Op == eMatchGroesserAls || Op == eMatchKleinerAls) {
            return r;
        } else if (r) {
            return true;
        }
    }
    // The rest of the list is its last value. The empty tests must run even without a value; for
    // other operators an empty condition restricts nothing and gives true.
    if (!liste.isEmpty() || Op == eMatchLeer || Op == eMatchNichtLeer)
        return VergleicheEinzelwert(FeldNr, f, liste, Op);
    return true;
}

// Tests one value against one field. Both sides are trimmed, put in upper case and brought to the
// same form for the field first, so the order of the blocks matters: conversion, then typed
// comparison, then plain text tests.
bool ToMatchQSO::VergleicheEinzelwert(int FeldNr, const QString &Feldwert, const QString &Wert,
                                      enumMatchOperator Op) const
{
    QString f = gross(Feldwert.trimmed());
    QString v = gross(zeitWert(FeldNr, Wert.trimmed(), Op));
    int n = FeldNr;
    if (n == 59 && (Op == eMatchLeer || Op == eMatchNichtLeer)) {
        // For this field a value made up of zeros, commas and points counts as empty.
        static const QRegularExpression nurNull(QStringLiteral("^[0,.]*$"));
        if (nurNull.match(f).hasMatch())
            f.clear();
    }
    if (n == 32) {
        f = leistung(f);
        v = leistung(v);
    }
    // Both fields are treated as bands from here on; the SQL side merges only 17 into 15 and keeps
    // a separate column for 40.
    if (n == 17 || n == 40)
        n = 15;
    if (n == 15) {
        f = bandCode(f);
        v = bandCode(v);
    }

    if (istVergleich(Op)) {
        if (n == 1)
            return ordne(oDates().DateStringToDate(f, kDatumBild),
                         oDates().DateStringToDate(v, kDatumBild), Op);
        if (istZeit(n))
            return ordne(oDates().TimeStringToTime(f, kZeitBild),
                         oDates().TimeStringToTime(v, kZeitBild), Op);
        if (istNumerisch(n)) {
            const double a = millionstel(f), b = millionstel(v);
            // Text that cannot be read as a number yields 0 in millionstel and therefore also
            // counts as empty.
            if (Op == eMatchLeer)
                return a == 0;
            if (Op == eMatchNichtLeer)
                return a != 0;
            return ordne(a, b, Op);
        }
        // Compares as numbers when both sides are numbers, so 50 is less than 100; otherwise the
        // text comparison below applies.
        if (n == 32 && Op <= eMatchKleinerGleich && oStrings().IstZahl(f, false) &&
            oStrings().IstZahl(v, false))
            return ordne(alsZahl(f), alsZahl(v), Op);
        if (n == 15 && f == QLatin1String(" "))
            f.clear();
        if (Op == eMatchLeer)
            return f.isEmpty();
        if (Op == eMatchNichtLeer)
            return !f.isEmpty();
        if (n == 15 && Op >= eMatchGroesserAls && Op <= eMatchKleinerGleich) {
            // Band names in metres: the shorter band has the higher frequency.
            const double a = bandFreq(f), b = bandFreq(v);
            // The signs are reversed: 40m is greater than 20m because its frequency is lower. A
            // field without a band has frequency 0 and so counts as greater than any real band.
            switch (Op) {
            case eMatchGroesserAls:
                return a < b;
            case eMatchKleinerAls:
                return a > b;
            case eMatchGroesserGleich:
                return a <= b;
            default:
                return a >= b;
            }
        }
        return ordne(QStringView(f).compare(QStringView(v)), 0, Op);
    }
    switch (Op) {
    case eMatchBeginntMit:
        // Without the guard an empty value would match every field, as every text starts with the
        // empty string.
        return !v.isEmpty() && f.startsWith(v);
    case eMatchEndetMit:
        return f.endsWith(v);
    case eMatchBeginntNichtMit:
        return v.isEmpty() || !f.startsWith(v);
    case eMatchEndetNichtMit:
        return !f.endsWith(v);
    case eMatchEnthaelt:
        return !v.isEmpty() && f.contains(v);
    case eMatchEnthaeltNicht:
        return v.isEmpty() || !f.contains(v);
    case eMatchAehnlich:
        // The condition is the pattern and the field is the text searched.
        return IstAehnlich(v, f);
    default:
        return false;
    }
}

// ---------------------------------------------------------------- SQL

QString qdqso::matchSpalte(TdbProject &projekt, int FeldNr)
{
    if (FeldNr == 59)
        return QStringLiteral("hrowID");
    // An own data file's table holds its fields by position; its captions are no columns.
    if (projekt.DateiTyp() == kDateiTypEigene)
        return FeldNr >= 1 && FeldNr <= kEigeneStringsMax ? QStringLiteral("Fe%1").arg(FeldNr)
                                                          : QString();
    const QString n =
        projekt.GlobCNr2Feldname(FeldNr, false, feldOptionBit(eProjectFeldSQL), false, true);
    if (n.isEmpty())
        return QString();
    const uint8_t typ = projekt.DateiTyp();
    if (typ == kDateiTypStandard || typ == kDateiTypEigene)
        return n;
    // Imported logs name their columns after the file's header.
    TLLogbuch LL;
    projekt.getLL_(LL);
    // Only a name that really occurs in the file's header block becomes a column; otherwise the
    // result is empty and no SQL is built. Embedded double quotes are doubled, as SQL requires in
    // quoted identifiers.
    for (const DBFeld &f : LL.DBBlock) {
        if (f.s.str() != n)
            continue;
        QString q = n;
        q.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    return QString();
}

QString ToMatchQSO::ErstelleSQL(int FeldNr, enumMatchOperator Op, const QString &Bedingungen,
                                TdbProject *dbProjectFest, bool querytable) const
{
    if (!dbProjectFest)
        return QString();
    const bool standard = dbProjectFest->DateiTyp() == kDateiTypStandard;
    int n = FeldNr;
    // Must happen before the column lookup, so that a standard log is searched in the column of
    // field 15.
    if (n == 17 && standard)
        n = 15;
    return ErstelleSQLSpalte(n, Op, Bedingungen, qdqso::matchSpalte(*dbProjectFest, n), standard,
                             querytable);
}

// Builds one bracketed condition from all values. Pieces that come back empty are left out, and if
// none remains the result is empty. Begins-with "DL,OE" gives two bracketed pieces joined by OR
// inside an outer pair of brackets.
QString ToMatchQSO::ErstelleSQLSpalte(int FeldNr, enumMatchOperator Op, const QString &Bedingungen,
                                      const QString &spalte, bool standard, bool querytable) const
{
    const int n = FeldNr;
    if (spalte.isEmpty())
        return QString();
    QString liste = NormiereBedingungen(Bedingungen, n);
    QStringList teile;
    auto dazu = [&](const QString &w) {
        const QString t = ErstelleSQLEinzelwert(n, spalte, w, Op, standard, querytable);
        if (!t.isEmpty())
            teile << t;
    };
    // Greater and less than compare with the first value of a list, as the memory test does.
    const bool nurErster = Op == eMatchGroesserAls || Op == eMatchKleinerAls;
    QString wert;
    bool weiter = true;
    while (weiter && naechsterWert(liste, wert)) {
        dazu(wert);
        // After the first value of greater or less, this also keeps the rest of the list from
        // being added below.
        weiter = !nurErster;
    }
    if (weiter && (!liste.isEmpty() || Op == eMatchLeer || Op == eMatchNichtLeer))
        dazu(liste);
    if (teile.isEmpty())
        return QString();
    QString r = QLatin1Char('(') +
                teile.join(mitUnd(Op) ? QStringLiteral(" AND ") : QStringLiteral(" OR  ")) +
                QLatin1Char(')');
    // A row whose column is an empty text passes "contains not" whatever the single pieces say.
    if (Op == eMatchEnthaeltNicht)
        r = QLatin1Char('(') + r + QStringLiteral(" OR (") + spalte + QStringLiteral(" = ''))");
    return r;
}

namespace {

// The SQL operator of the comparisons eMatchGleich to eMatchKleinerGleich; in-file and
// not-in-file compare as equal and unequal.
QLatin1String vergleichsOp(enumMatchOperator Op)
{
    // Indexed by the enum value itself, so the first six operators of the enum must keep exactly
    // this order.
    static constexpr const char *ops[] = {" = ", " <> ", " > ", " < ", " >= ", " <= "};
    if (Op == eMatchInDatei)
        Op = eMatchGleich;
    else if (Op == eMatchNichtInDatei)
        Op = eMatchUngleich;
    return QLatin1String(Op <= eMatchKleinerGleich ? ops[Op] : "");
}

// A numeric column: compared as a number, and as the text the in-memory test sees (point, no
// trailing zeros after the separator).
QString numerischesStueck(const QString &C, const QString &v, enumMatchOperator Op)
{
    QString piece;
    const QString x = QStringLiteral("trim(replace(ifnull(%1,''),',','.'))").arg(C);
    const QString zahl = QStringLiteral("CAST(%1 AS REAL)").arg(x);
    // Zeros are stripped only when there is a point, otherwise 100 would turn into 1.
    const QString text =
        QStringLiteral("(CASE WHEN instr(%1,'.')>0 THEN rtrim(%1,'0') ELSE %1 END)").arg(x);
    const double w = std::trunc(millionstel(v)) / 1000000.0;
    switch (Op) {
    case eMatchGleich:
        // Equality allows one millionth either way, since the stored text and the typed value may
        // differ slightly as doubles: 14.074 matches from 14.073999 to 14.074001.
        piece = zahl + QStringLiteral(" <= ") + sqlZahl((w * 1000000 + 1) / 1000000) +
                QStringLiteral(" AND ") + zahl + QStringLiteral(" >= ") +
                sqlZahl((w * 1000000 - 1) / 1000000);
        break;
    case eMatchUngleich:
    case eMatchGroesserAls:
    case eMatchKleinerAls:
    case eMatchGroesserGleich:
    case eMatchKleinerGleich:
        piece = zahl + vergleichsOp(Op) + sqlZahl(w);
        break;
    case eMatchLeer:
        // A NULL or empty column becomes an empty text, which the cast reads as 0, so it counts as
        // empty just as in memory.
        piece = zahl + QStringLiteral(" = 0");
        break;
    case eMatchNichtLeer:
        piece = zahl + QStringLiteral(" <> 0");
        break;
    case eMatchBeginntMit:
    case eMatchEndetMit:
        if (Op == eMatchBeginntMit && v.isEmpty())
            return QString();
        piece = text + QStringLiteral(" like ") +
                likeMuster(v, Op == eMatchEndetMit, Op == eMatchBeginntMit);
        break;
    case eMatchBeginntNichtMit:
    case eMatchEndetNichtMit:
        // Every text ends with the empty string, so the negated test holds for no row; the
        // in-memory test gives false here as well.
        if (Op == eMatchEndetNichtMit && v.isEmpty())
            return QStringLiteral("(0)");
        piece = text + QStringLiteral(" NOT like ") +
                likeMuster(v, Op == eMatchEndetNichtMit, Op == eMatchBeginntNichtMit);
        break;
    case eMatchEnthaelt:
        // Both placeholders are filled in a single call, so a "%1" typed by the user is not taken
        // for a placeholder.
        piece = QStringLiteral("instr(%1,%2)<>0").arg(text, quoted(v));
        break;
    case eMatchEnthaeltNicht:
        piece = QStringLiteral("instr(%1,%2)=0").arg(text, quoted(v));
        break;
    default:
        return QString();
    }
    return QLatin1Char('(') + piece + QLatin1Char(')');
}

// A text column U against the upper-case value v.
QString textStueck(const QString &U, const QString &v, enumMatchOperator Op, bool querytable)
{
    QString piece;
    switch (Op) {
    case eMatchGleich:
    case eMatchInDatei:
    case eMatchUngleich:
    case eMatchNichtInDatei:
    case eMatchGroesserAls:
    case eMatchKleinerAls:
    case eMatchGroesserGleich:
    case eMatchKleinerGleich:
        piece = U + vergleichsOp(Op) + quoted(v);
        break;
    case eMatchLeer:
        piece = QStringLiteral("ifnull (") + U + QStringLiteral(",'') = ''");
        break;
    case eMatchNichtLeer:
        // A NULL column compares as NULL here, not as true, so it is left out like an empty one.
        piece = U + QStringLiteral(" <> ''");
        break;
    case eMatchBeginntMit:
        // A plain prefix is written as a range: "DL" becomes >= 'DL' and <= 'DLzzzz'. This works
        // because the column is in upper case and such letters and digits sort before "z". A typed
        // "%" needs like to act as a wildcard.
        if (!querytable && !oStrings().IstZahl(v, false) && !v.contains(QLatin1Char('%')))
            piece = QLatin1Char('(') + U + QStringLiteral(" >= ") + quoted(v) +
                    QStringLiteral(") and (") + U + QStringLiteral(" <= ") +
                    quoted(v + QStringLiteral("zzzz")) + QLatin1Char(')');
        else
            piece = U + QStringLiteral(" like ") + likeMuster(v, false, true);
        break;
    case eMatchEndetMit:
        piece = U + QStringLiteral(" like ") + likeMuster(v, true, false);
        break;
    case eMatchBeginntNichtMit:
        piece = U + QStringLiteral(" NOT like ") + likeMuster(v, false, true);
        break;
    case eMatchEndetNichtMit:
        piece = U + QStringLiteral(" NOT like ") + likeMuster(v, true, false);
        break;
    case eMatchEnthaelt:
        piece = QStringLiteral("instr(") + U + QLatin1Char(',') + quoted(v) + QStringLiteral(")>0");
        break;
    case eMatchEnthaeltNicht:
        // instr would look for the percent sign itself, so a value with "%" goes to NOT like.
        if (!v.contains(QLatin1Char('%')))
            piece =
                QStringLiteral("instr(") + U + QLatin1Char(',') + quoted(v) + QStringLiteral(")=0");
        else
            piece = U + QStringLiteral(" NOT like ") + quoted(v);
        break;
    default:
        return QString();
    }
    return QLatin1Char('(') + piece + QLatin1Char(')');
}

} // namespace

// Turns one typed value into the form the column stores, then builds its condition. Numeric fields
// leave early, standard logs get special handling for dates, times and bands, and what is left
// ends in textStueck. An empty result means that this value adds no restriction.
QString ToMatchQSO::ErstelleSQLEinzelwert(int FeldNr, const QString &Spalte, const QString &Wert,
                                          enumMatchOperator Op0, bool standard,
                                          bool querytable) const
{
    QString v = zeitWert(FeldNr, Wert.trimmed(), Op0);
    enumMatchOperator Op = Op0;
    const QString &C = Spalte;
    const int n = FeldNr;
    // Bands may be typed without a unit: "20" becomes "20m", and the digit "6" becomes "6m". A
    // single letter is left alone because it is already a band code.
    if (standard && (n == 15 || n == 17 || n == 40) &&
        ((!v.contains(QLatin1Char('M'), Qt::CaseInsensitive) && v.size() != 1) ||
         oStrings().IstZahl(v, false)))
        v += QLatin1Char('m');
    if (n == 15 && (v.size() != 1 || oStrings().IstZahl(v, false)))
        v = QString(oBaender().BandName2Code(v));

    if (istNumerisch(n))
        return numerischesStueck(C, v, Op);

    // Unlike istVergleich, this leaves out the two empty tests, which have no value to convert.
    const bool vergleich =
        Op <= eMatchKleinerGleich || Op == eMatchInDatei || Op == eMatchNichtInDatei;
    // Swaps begins-with and ends-with, including their negated forms. Dates are typed day first
    // but stored year first, so the beginning of the typed date is the end of the stored one.
    auto tausch = [&Op] {
        switch (Op) {
        case eMatchBeginntMit:
            Op = eMatchEndetMit;
            break;
        case eMatchEndetMit:
            Op = eMatchBeginntMit;
            break;
        case eMatchBeginntNichtMit:
            Op = eMatchEndetNichtMit;
            break;
        case eMatchEndetNichtMit:
            Op = eMatchBeginntNichtMit;
            break;
        default:
            break;
        }
    };
    QString U = QStringLiteral("UPPER(") + C + QLatin1Char(')');
    if (standard && (n == 1 || n == 70 || n == 71 || n == 72)) {
        auto um = [&v](const QString &von, const QString &nach) {
            v = oDates().DateToDateString(oDates().DateStringToDate(v, von), nach);
        };
        if (vergleich) {
            if (v.contains(QLatin1Char('.')) || v.contains(QLatin1Char('-')))
                um(kDatumBild, QStringLiteral("yyyymmdd"));
        } else if (v.size() == 10) {
            um(kDatumBild, QStringLiteral("yyyymmdd"));
        } else if (v.size() == 6) {
            // Day and month typed as "24.12." become "1224"; together with the swap below,
            // begins-with then looks for columns ending in "1224".
            um(QStringLiteral("dd.mm."), QStringLiteral("mmdd"));
        } else if (v.size() == 3) {
            um(QStringLiteral("dd."), QStringLiteral("dd"));
        }
        tausch();
        // A value the stored yyyymmdd cannot hold restricts nothing.
        if ((Op == eMatchBeginntMit || Op == eMatchEndetMit || Op == eMatchEnthaelt) &&
            (v.contains(QLatin1Char('.')) || v.contains(QLatin1Char('-'))))
            return QString();
    } else if (standard && istZeit(n)) {
        if (vergleich) {
            if (v.contains(QLatin1Char(':')))
                v = oDates().TimeToTimeString(oDates().TimeStringToTime(v, kZeitBild),
                                              QStringLiteral("hhmm"));
        } else if (v.size() == 5) {
            v = oDates().TimeToTimeString(oDates().TimeStringToTime(v, kZeitBild),
                                          QStringLiteral("hhmm"));
        }
        tausch();
        // Stored with or without seconds: the hours and minutes count.
        U = QStringLiteral("substr(ifnull(") + C + QStringLiteral(",''),1,4)");
        // No time reads as midnight.
        if (Op == eMatchLeer)
            return QLatin1Char('(') + U + QStringLiteral(" IN ('','0000'))");
        if (Op == eMatchNichtLeer)
            return QLatin1Char('(') + U + QStringLiteral(" NOT IN ('','0000'))");
        if ((Op == eMatchBeginntMit || Op == eMatchEndetMit || Op == eMatchEnthaelt) &&
            v.contains(QLatin1Char(':')))
            return QString();
    } else if (standard && n == 15 && Op >= eMatchGroesserAls && Op <= eMatchKleinerGleich) {
        if (v.isEmpty())
            return QString();
        const double fv = oBaender().Code2Freq(v.at(0).toLower(), QLatin1Char(' '));
        QString codes;
        // The database cannot order band codes by frequency, so the codes that satisfy the
        // comparison are collected here and the column is tested for being one of them.
        for (int i = oBaender().MinIndex(); i <= oBaender().MaxIndex(); ++i) {
            const QChar c = oBaender().Index2BandCode(i);
            const double f = oBaender().Code2Freq(c, QLatin1Char(' '));
            const bool mit = Op == eMatchKleinerAls      ? f > fv
                             : Op == eMatchKleinerGleich ? f >= fv
                             : Op == eMatchGroesserAls   ? f < fv
                                                         : f <= fv;
            if (mit)
                codes += c;
        }
        if (codes.isEmpty())
            return QString();
        // A QSO without a band counts as frequency 0: below every band, above none.
        if (Op == eMatchKleinerAls || Op == eMatchKleinerGleich)
            return QStringLiteral("(instr(") + quoted(codes) + QLatin1Char(',') + C +
                   QStringLiteral(")>0 AND ") + C + QStringLiteral("<>'')");
        return QStringLiteral("(instr(") + quoted(codes) + QLatin1Char(',') + C +
               QStringLiteral(")>0)");
    } else if (standard && n == 15 && (Op == eMatchLeer || Op == eMatchNichtLeer)) {
        // Both an empty text and a single blank stand for no band, as in the in-memory test.
        if (Op == eMatchLeer)
            return QStringLiteral("((") + C + QStringLiteral("='') OR (") + C +
                   QStringLiteral("=' '))");
        return QStringLiteral("((") + C + QStringLiteral("<>'') AND (") + C +
               QStringLiteral("<>' '))");
    }

    // The column side is in upper case, so the value must be too.
    return textStueck(U, gross(v), Op, querytable);
}

// Same result as ErstelleSQL, but with text values as named parameters, which the caller must bind
// by name. New entries are appended and numbered from the current size, so several conditions can
// share one list without clashing names. Numbers still appear directly in the SQL.
QString ToMatchQSO::ErstelleSQLParameter(int FeldNr, enumMatchOperator Op,
                                         const QString &Bedingungen, TdbProject *dbProjectFest,
                                         QVector<QPair<QString, QString>> &Parameter) const
{
    // Sets the collector for this call and puts the previous one back in the destructor, so it is
    // also restored when an exception leaves the function or when calls are nested.
    struct Sammeln
    {
        QVector<QPair<QString, QString>> *alt;
        explicit Sammeln(QVector<QPair<QString, QString>> &p) : alt(parameterSammler)
        {
            parameterSammler = &p;
        }
        ~Sammeln() { parameterSammler = alt; }
    } sammeln(Parameter);
    return ErstelleSQL(FeldNr, Op, Bedingungen, dbProjectFest, false);
}

// The shared instance is created on first use, and later calls return the same object.
ToMatchQSO &oMatchQSO()
{
    static ToMatchQSO m;
    return m;
}
