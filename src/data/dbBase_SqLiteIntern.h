#pragma once
// Names shared by the source files of the SQLite driver.
#include <QString>

namespace qdsql {
class Connection;
class Query;
} // namespace qdsql

namespace qdsqlintern {

inline const QString kRowID = QStringLiteral("hrowID");
inline const QString kAutoKey = QStringLiteral("AUTOKEY");
inline const QString kBlob = QStringLiteral("BLOB");
inline const QString kRecParam = QStringLiteral(":Rec");

// Offset given to a window opened at a row by its key values: the rows before it are not
// counted. Offsets from half of it on stand for such windows.
inline constexpr int kFensterOhneVersatz = 1 << 30;

// A column or table name as SQL text: plain names as they are, every other name (foreign
// names from imported headers, key words) in double quotes.
QString bezeichner(const QString &name);
// Whether a name can stand in SQL text (and as a parameter name) without quotes.
bool schlichterName(const QString &name);
// Whether the table holds a row; false when it is missing, cannot be read or the connection
// is closed.
bool hatZeilen(qdsql::Connection &con, const QString &tabelle);
// Gives q the SQL text unless it holds it already as the slot's last text (alt); true when
// the text was set.
bool setzeSqlWennNeu(qdsql::Query &q, QString &alt, const QString &sql);

// Tables whose search values go into the SQL text instead of parameters.
inline bool ohneParameter(const QString &table)
{
    return table == QLatin1String("VXLABELS") || table == QLatin1String("QDLABELS");
}

} // namespace qdsqlintern
