/*
 * Builds the SQL text for the driver's reads: index and sort clauses, grouping, search conditions,
 * and the statement that fetches the next window of rows after an anchor row. The functions work
 * on their arguments alone and run no SQL. Key lists pass through schluesselTeil, which separates
 * a column's name from its direction. For windowed reading, fensterSpalten turns a key into
 * columns with a unique end, bedingungFortsetzbar checks whether a condition can be embedded, and
 * schluesselFensterSql writes the statement, whose parameters are named by fensterParameter.
 */
#include "data/dbBase_SqLiteText.h"

#include "data/dbBase_SqLiteIntern.h"
#include "data/sqlitedb.h"

#include <QRegularExpression>

namespace qdsqltext {

namespace {

const QString kRowID = QStringLiteral("hrowID");

// Trailing blanks and tabs removed, unless the value is a single blank.
QString ohneEndLeer(const QString &v)
{
    // Keeps a search for one blank distinct from a search for empty text. Two blanks or a lone tab
    // do become empty.
    if (v == QLatin1String(" "))
        return v;
    int n = int(v.size());
    while (n > 0 && (v[n - 1] == QLatin1Char(' ') || v[n - 1] == QLatin1Char('\t')))
        --n;
    return v.left(n);
}

// A key's column list as SQL text: each name quoted where it needs it, its direction kept.
QString spaltenText(const QString &key)
{
    QStringList teile;
    for (const QString &t : key.split(QLatin1Char(','))) {
        const FensterSpalte s = schluesselTeil(t);
        teile << qdsqlintern::bezeichner(s.name) +
                     (s.absteigend ? QStringLiteral(" DESC") : QString());
    }
    return teile.join(QLatin1Char(','));
}

// Finds the word in capitals only; text without it is returned whole.
QString nachWhere(const QString &w)
{
    const int p = int(w.indexOf(QLatin1String("WHERE")));
    return p < 0 ? w : w.mid(p + 5);
}

} // namespace

QString bisNul(const QString &s)
{
    const int p = int(s.indexOf(QChar(0)));
    return p < 0 ? s : s.left(p);
}

// The cut at the NUL has to come first: "AB  " followed by a NUL and old bytes gives "AB", while
// trimming first would leave the blanks in front of the NUL.
QString suchwert(const QString &v)
{
    return ohneEndLeer(bisNul(v));
}

// Only a last word ASC or DESC counts as a direction, so "A desc" gives A descending, while a name
// with a blank such as "MY FIELD" stays whole and ascending.
FensterSpalte schluesselTeil(const QString &teil)
{
    FensterSpalte s;
    s.name = teil.trimmed();
    const int b = int(s.name.lastIndexOf(QLatin1Char(' ')));
    if (b < 0)
        return s;
    const QString wort = s.name.mid(b + 1);
    const bool ab = wort.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    if (ab || wort.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
        s.name = s.name.left(b).trimmed();
        s.absteigend = ab;
    }
    return s;
}

// OrderIndexed selects the sort clause, otherwise the INDEXED BY clause is built. The auto key
// sorts by hrowID and gets no INDEXED BY. Without MitOrderBy the bare names are returned, with no
// keywords in front.
QString aufbauOrder(const QString &tabelle, int index, const QString &key, const QString &autoKey,
                    const QString &gg, bool MitOrderBy, bool OrderIndexed)
{
    const QString wort = !MitOrderBy    ? QString()
                         : OrderIndexed ? QStringLiteral(" ORDER BY ")
                                        : QStringLiteral(" INDEXED BY ");
    QString r;
    if (key != autoKey) {
        if (!OrderIndexed) {
            // Index names count from 0 while index counts from 1 here: index 2 of table "log" is
            // log_index1.
            r = wort + qdsqlintern::bezeichner(tabelle + QStringLiteral("_index") +
                                               QString::number(index - 1));
        } else {
            QString cols = spaltenText(key);
            // The replacement reaches the columns that have a comma behind them, and the last one
            // gets its DESC at the end of the function. With "<" the key "A,B" becomes "A DESC,B
            // DESC"; with "<Q" only QSO_DATE and the last column are turned.
            if (gg == QLatin1String("<"))
                cols.replace(QLatin1String(","), QLatin1String(" DESC,"));
            else if (gg == QLatin1String("<Q"))
                cols.replace(QLatin1String("QSO_DATE,"), QLatin1String("QSO_DATE DESC,"));
            r = wort + cols;
        }
    } else if (OrderIndexed) {
        r = wort + kRowID;
    }
    if (OrderIndexed && !r.isEmpty() && (gg == QLatin1String("<") || gg == QLatin1String("<Q")))
        r += QStringLiteral(" DESC");
    return r;
}

QString aufbauGroupBy(const QString &key, const QString &autoKey)
{
    if (key == autoKey)
        return QStringLiteral(" GROUP BY ") + kRowID;
    return QStringLiteral(" GROUP BY ") + spaltenText(key.section(QLatin1Char(','), 0, 0));
}

// Pairs the columns in spalten with the values in was, which are separated by "||". The last value
// given is compared with gg, those before it with "=". Columns "A,B,C" with "x||y" and ">=" give
// (A = :A) AND (B >= :B), and C is left out. teile receives the parts, so the values can be bound
// later.
QString aufbauWhere(const QString &spalten, const QString &autoKey, const QString &was,
                    bool MitWhere, const QString &gg, bool Param, QVector<WherePart> &teile)
{
    teile.clear();
    QString liste = spalten;
    QString rest = was;
    auto teil = [&](const QString &C, QString V, bool zzzRegel, const QString &op) {
        V = bisNul(V);
        if (zzzRegel && gg == QLatin1String("like"))
            V.replace(QLatin1String("zzzzzzz"), QLatin1String("%"));
        if (V == QLatin1String("["))
            V = QStringLiteral("ZZZZZZZZZZ");
        WherePart p;
        p.spalte = C;
        p.op = op;
        // The raw value is kept even when it also goes into the text as a literal.
        p.roh = ohneEndLeer(V);
        // A name that cannot stand as a parameter name gets one by its place.
        p.param = qdsqlintern::schlichterName(C)
                      ? C
                      : QStringLiteral("_w") + QString::number(teile.size());
        p.ausdruck = Param ? QLatin1Char(':') + p.param : qdsql::quoted(p.roh);
        teile.append(p);
    };
    while (liste.contains(QLatin1Char(','))) {
        const int k = int(liste.indexOf(QLatin1Char(',')));
        const QString C = liste.left(k);
        liste = liste.mid(k + 1);
        // The auto key has no column of that name to compare here; its value is the row id.
        if (liste == autoKey)
            liste = kRowID;
        const int t = int(rest.indexOf(QLatin1String("||")));
        QString V;
        const bool trenner = t >= 0;
        if (!trenner) {
            V = rest;
            rest.clear();
        } else {
            V = rest.left(t);
            rest = rest.mid(t + 2);
        }
        // An empty value counts if a separator follows it: "||y" demands that A is empty, whereas
        // a column for which no value is left gets no condition.
        if (!V.isEmpty() || trenner)
            teil(schluesselTeil(C).name, V, true, rest.isEmpty() ? gg : QStringLiteral("="));
    }
    // What remains belongs to the last column. If was is empty, this still yields one part, so the
    // result is never without a condition.
    if (!rest.isEmpty() || teile.isEmpty())
        teil(schluesselTeil(liste).name, rest, false, gg);
    QStringList texte;
    for (const WherePart &p : teile)
        texte << QLatin1Char('(') + qdsqlintern::bezeichner(p.spalte) + QLatin1Char(' ') + p.op +
                     QLatin1Char(' ') + p.ausdruck + QLatin1Char(')');
    QString r = texte.join(QStringLiteral(" AND "));
    if (!r.isEmpty())
        r = (MitWhere ? QStringLiteral(" WHERE ") : QStringLiteral(" ")) + r;
    return r;
}

QString aufbauWhereBereich(const QString &LowKey, const QString &HighKey, bool MitWhere,
                           const std::function<QString(const QString &, const QString &)> &where)
{
    QString W1, W2;
    // Equal bounds containing a percent sign are one pattern and become a single "like"; anything
    // else is a range, in which an empty bound leaves its side open.
    if (HighKey != LowKey || !HighKey.contains(QLatin1Char('%'))) {
        if (!LowKey.isEmpty())
            W1 = where(LowKey, QStringLiteral(">="));
        if (!HighKey.isEmpty())
            W2 = where(HighKey, QStringLiteral("<="));
    } else {
        W2 = where(HighKey, QStringLiteral("like"));
    }
    if (LowKey.isEmpty())
        return W2;
    if (HighKey.isEmpty())
        return W1;
    // Each half may bring its own WHERE, so both are stripped and the word is set once in front.
    const QString vor = MitWhere ? QStringLiteral(" WHERE ") : QString();
    if (W1.isEmpty())
        return vor + QLatin1Char('(') + nachWhere(W2) + QLatin1Char(')');
    return vor + QLatin1Char('(') + nachWhere(W1) + QLatin1Char(')') + QStringLiteral(" AND (") +
           nachWhere(W2) + QLatin1Char(')');
}

// Appending the row id makes the order unique, which the window needs to resume at an exact row:
// "A,B" becomes A, B, hrowID. Columns behind a row id cannot change the order and are dropped. On
// false, spalten may be partly filled.
bool fensterSpalten(const QString &key, QVector<FensterSpalte> &spalten)
{
    spalten.clear();
    if (key.trimmed().isEmpty())
        return false;
    for (const QString &teil : key.split(QLatin1Char(','))) {
        const FensterSpalte s = schluesselTeil(teil);
        if (s.name.isEmpty())
            return false;
        spalten.append(s);
        if (s.name.compare(kRowID, Qt::CaseInsensitive) == 0)
            return true; // unique from here on
    }
    spalten.append({kRowID, false});
    return true;
}

// True if the condition can be put in brackets behind an AND. The word search also looks inside
// quoted text, so a value such as 'ORDER' is turned down as well.
bool bedingungFortsetzbar(const QString &bedingung)
{
    static const QRegularExpression verboten(
        QStringLiteral("\\b(GROUP|ORDER|LIMIT|HAVING|UNION|INTERSECT|EXCEPT|WINDOW)\\b|;|--|/\\*"),
        QRegularExpression::CaseInsensitiveOption);
    if (bedingung.contains(verboten))
        return false;
    int tiefe = 0;
    bool inText = false;
    for (const QChar c : bedingung) {
        // A doubled quote inside a text flips the state twice and so leaves it unchanged. For "a)
        // OR (b" the depth drops below zero, and the brackets added later would be torn apart.
        if (c == QLatin1Char('\''))
            inText = !inText;
        else if (!inText && c == QLatin1Char('('))
            ++tiefe;
        else if (!inText && c == QLatin1Char(')') && --tiefe < 0)
            return false;
    }
    return tiefe == 0 && !inText;
}

QString fensterParameter(int i)
{
    return QStringLiteral("ks") + QString::number(i);
}

QString schluesselFensterSql(const SchluesselFenster &f)
{
    // Rows after the anchor in the fetch order: equal on the columns before j and beyond the
    // anchor in column j, one arm per j; NULL sorts before every value.
    const bool holAbsteigend = f.leseAbsteigend != f.rueckwaerts;
    const int n = int(f.spalten.size());
    auto richtungAb = [&](int j) { return f.spalten[j].absteigend != holAbsteigend; };
    auto param = [&](int j) { return QLatin1Char(':') + fensterParameter(j); };
    QStringList arme;
    QString vorne;
    for (int j = 0; j < n; ++j) {
        const QString c = qdsqlintern::bezeichner(f.spalten[j].name);
        // A column listed in gleich has one fixed value, so no row can lie beyond the anchor in it
        // and its arm is saved. The last column always keeps its arm.
        const bool festgehalten = j < n - 1 && f.gleich.contains(f.spalten[j].name);
        if (!festgehalten) {
            QStringList bed;
            if (!f.ankerNull[j]) {
                // The last column is the unique row id: with it the anchor row itself.
                const bool mit = f.mitAnker && j == n - 1;
                bed << c +
                           (richtungAb(j)
                                ? (mit ? QStringLiteral(" <= ") : QStringLiteral(" < "))
                                : (mit ? QStringLiteral(" >= ") : QStringLiteral(" > "))) +
                           param(j);
                // In descending order the NULL rows come after the anchor, but "<" never matches
                // them, so they get an arm of their own. After a NULL anchor nothing follows in
                // this direction, and no arm is made.
                if (richtungAb(j) && c != kRowID)
                    bed << c + QStringLiteral(" IS NULL");
            } else if (!richtungAb(j)) {
                bed << c + QStringLiteral(" IS NOT NULL");
            }
            for (const QString &b : bed)
                arme << vorne + b;
        }
        // IS also matches NULL with NULL, where "=" would lose the rows that share a NULL with the
        // anchor.
        vorne += c + QStringLiteral(" IS ") + param(j) + QStringLiteral(" AND ");
    }
    auto order = [&](bool absteigend) {
        QStringList o;
        for (const FensterSpalte &s : f.spalten)
            o << qdsqlintern::bezeichner(s.name) +
                     (s.absteigend != absteigend ? QStringLiteral(" DESC") : QString());
        return QStringLiteral(" ORDER BY ") + o.join(QLatin1Char(','));
    };
    // The brackets keep an OR inside the condition from reaching past the AND.
    const QString und = f.bedingung.trimmed().isEmpty()
                            ? QString()
                            : QStringLiteral(" AND (") + f.bedingung.trimmed() + QLatin1Char(')');
    // The arms exclude one another, so UNION ALL returns no row twice. For ascending A and hrowID
    // they are "A > :ks0" and "A IS :ks0 AND hrowID > :ks1".
    QStringList selects;
    for (const QString &a : arme)
        selects << QStringLiteral("SELECT ") + f.auswahl + QStringLiteral(" FROM ") + f.tabelle +
                       f.indexedBy + QStringLiteral(" WHERE (") + a + QLatin1Char(')') + und;
    if (selects.isEmpty()) // nothing can follow the anchor
        selects << QStringLiteral("SELECT ") + f.auswahl + QStringLiteral(" FROM ") + f.tabelle +
                       QStringLiteral(" WHERE 0");
    QString sql = selects.join(QStringLiteral(" UNION ALL ")) + order(holAbsteigend) +
                  QStringLiteral(" LIMIT ") + QString::number(f.limit);
    // Rows fetched backwards are put in the reading's order again; a single row needs none.
    if (f.rueckwaerts && f.limit != 1)
        sql = QStringLiteral("SELECT * FROM (") + sql + QLatin1Char(')') + order(f.leseAbsteigend);
    return sql + QLatin1Char(';');
}

} // namespace qdsqltext
