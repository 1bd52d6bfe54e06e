#pragma once
// SQL texts of the SQLite driver: the WHERE, ORDER BY and GROUP BY parts of a key, and the
// window that continues a reading from a row by its key values.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qdsqltext {

// One column of a key in the order of an ascending reading.
struct FensterSpalte
{
    QString name;
    bool absteigend = false;
};

// One condition of a key search: column, operator, value expression (literal or ":param"), the
// raw value bound to the parameter and the parameter's name (the column's own where it can be).
struct WherePart
{
    QString spalte, op, ausdruck, roh;
    QString param;
};

// A text value ends at its first NUL, as a stored text field does.
QString bisNul(const QString &s);
// The value a key search compares a part of its search text as: up to its first NUL, trailing
// blanks and tabs removed, a single blank kept. A value stored in this form is found again.
QString suchwert(const QString &v);

// One part of a key's column list split into its column name and whether it reads DESC.
FensterSpalte schluesselTeil(const QString &teil);

// ORDER BY (OrderIndexed) or INDEXED BY text of key number index with the column list key.
QString aufbauOrder(const QString &tabelle, int index, const QString &key, const QString &autoKey,
                    const QString &gg, bool MitOrderBy, bool OrderIndexed);
// GROUP BY text of a key: its first column, or hrowID for the auto-number key.
QString aufbauGroupBy(const QString &key, const QString &autoKey);
// WHERE text for the search text was on the key columns spalten; the parts go to teile.
QString aufbauWhere(const QString &spalten, const QString &autoKey, const QString &was,
                    bool MitWhere, const QString &gg, bool Param, QVector<WherePart> &teile);
// WHERE text of a key range; where(text, operator) builds one bound.
QString aufbauWhereBereich(const QString &LowKey, const QString &HighKey, bool MitWhere,
                           const std::function<QString(const QString &, const QString &)> &where);

// The key's columns followed by hrowID (unless the key holds it), which makes the order total
// as the index gives it. False when a column is unnamed.
bool fensterSpalten(const QString &key, QVector<FensterSpalte> &spalten);

// Whether a reading's own condition can be put in parentheses and joined with AND.
bool bedingungFortsetzbar(const QString &bedingung);

// A window that starts after (or, rueckwaerts, ends before) an anchor row, by the anchor's key
// values. Parameter ":ks<i>" holds the anchor value of column i.
struct SchluesselFenster
{
    QString tabelle;                       // the table name as SQL text
    QString auswahl = QStringLiteral("*"); // the select list
    QString indexedBy;                     // " INDEXED BY ..." or empty
    QVector<FensterSpalte> spalten;
    QVector<bool> ankerNull; // per column: the anchor's value is NULL
    QStringList gleich;      // columns the reading's condition holds equal
    QString bedingung;       // the reading's condition without "WHERE", or empty
    bool leseAbsteigend = false;
    bool rueckwaerts = false;
    bool mitAnker = false; // the anchor row itself belongs to the window
    int limit = 50;        // negative: no limit
};
QString schluesselFensterSql(const SchluesselFenster &f);
QString fensterParameter(int i);

} // namespace qdsqltext
