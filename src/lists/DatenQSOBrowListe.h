#pragma once
// The painted list of a QSO list (newer layout only): character widths by global column, the
// computed field behind each column, bold columns and the row colours.
#include <QString>

namespace qdlists {
// Character widths of a global column in the painted list; 0 where the table gives none.
struct ListeFeldBreite
{
    int minimum = 0;
    int optimum = 0;
    bool rechts = false;
    QString kurz; // short caption, empty: unchanged
};
// The widths of global column g for browse id browid; nachkomma: the decimals of frequencies.
ListeFeldBreite listeFeldBreite(int g, int browid, int nachkomma);
// The field name asked of the computed fields for global column g.
QString listeWertFeld(int g, const QString &feldname, bool landname);
// Whether a column with sort key text key and global column g is drawn bold while sort key
// aktKey is chosen; callfett: calls bold whatever the key.
bool listeFett(const QString &key, int aktKey, int g, bool callfett);
} // namespace qdlists
