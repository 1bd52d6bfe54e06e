#pragma once
// The entries of the clean-up: what a backup, temporary or update folder holds, their sizes
// and their deletion. Symbolic links are entries of their own and are never followed.
#include <QList>
#include <QString>
#include <cstdint>

namespace qdsupport {

// One entry of the file tree.
struct TSaveArray
{
    QString verzeichnis; // the folder that was listed, ending in "/"
    QString dateiname;   // the name; "Ordner " + name for a sub-folder
    int64_t groesse = 0; // bytes; a sub-folder's whole tree
    bool istdir = false;
};

// State pictures of the tree's nodes.
enum enumBaumZustand : int32_t {
    eOrdnerAusgewaehlt = 1,
    eOrdnerNichtAusgewaehlt = 2,
    eDateiAusgewaehlt = 3,
    eDateiNichtAusgewaehlt = 4
};

inline const QString kOrdnerPraefix = QStringLiteral("Ordner ");

// The entries of a folder in name order; an entry that is read-only and nothing else (no
// write permission for anyone, not hidden, no folder) is left out.
QList<TSaveArray> LeseOrdnerEintraege(const QString &ordner);

// The path an entry stands for.
QString EintragPfad(const TSaveArray &e);

// Deletes the entry: a sub-folder with all its content, without following links, anything
// else as a single file (a link is removed, never its target). True when the entry is gone;
// otherwise grund, when given, says why in German.
bool LoescheEintrag(const TSaveArray &e, QString *grund = nullptr);

// Bytes as megabytes with two decimals in the user's number format ("1,50").
QString MBText(int64_t bytes);

} // namespace qdsupport
