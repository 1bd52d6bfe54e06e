#pragma once
// Copy, pack and unpack machinery shared by the backup services of this folder.
#include "base/Seam.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
struct sqlite3;

namespace qdbackup {

constexpr int64_t kBlock = 30000;

// The reads, writes and renames of the copy loops; tests inject faults here.
struct DateiIO
{
    // Answers the bytes read, 0 at the end, -1 on a read error.
    qdbase::Seam<int64_t(QIODevice &, char *, int64_t)> lesen;
    // Answers the bytes written.
    qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)> schreiben;
    // Renames within the file system, replacing an existing target atomically.
    qdbase::Seam<bool(const QString &von, const QString &nach)> umbenennen;
};
DateiIO &dateiIO();

// The dialogs of the backup services; tests answer them here.
struct Dialoge
{
    qdbase::Seam<bool(const QString &caption, const QString &ueberschrift, const QString &frage,
                      bool vorgabe)>
        frage;
    qdbase::Seam<void(const QString &text)> fehler;
    qdbase::Seam<void(const QString &ueberschrift, const QString &text)> fertig;
};
Dialoge &dialoge();

// Writes the settings record; tests replace it.
qdbase::Seam<void()> &setupsSpeichern();

enum class Kopie : uint8_t {
    Ok,
    QuelleFehlt, // not opened, or empty
    Lesefehler,
    Zielfehler, // temporary file not created
    Schreibfehler,
    Umbenennen, // the finished copy could not take its name
    Abbruch,
};

// Block progress: the bytes of the block and the count so far; true asks for a stop.
using BlockFortschritt = std::function<bool(int64_t block, int64_t kopiert)>;

// Copies quelle into ziel: written under a temporary name in ziel's folder, synced, and
// renamed over ziel only when complete; on failure ziel is untouched and no file is left.
Kopie kopiereDatei(const QString &quelle, const QString &ziel, const BlockFortschritt &f);

// Keeps an SQLite database file still while it is read: a read transaction on a connection of
// its own holds off every writer. Files that are no SQLite databases are not locked.
class LeseSperre
{
public:
    explicit LeseSperre(const QString &datei);
    ~LeseSperre();
    LeseSperre(const LeseSperre &) = delete;
    LeseSperre &operator=(const LeseSperre &) = delete;
    // False when the database was found but could not be locked (another program writes).
    bool ok() const { return m_ok; }
    // The file to read: the database itself, or a consistent snapshot of a database in WAL
    // mode (removed with the lock).
    const QString &lesedatei() const { return m_lesedatei; }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = true;
    QString m_lesedatei;
    QString m_snapshot;
};

// The file in ordner whose name equals name without regard to case; name when none.
QString echterName(const QString &ordner, const QString &name);
// Removes the rollback journal and WAL files that belong to a database file.
void entferneNebendateien(const QString &db);
// A path with "/" at its end, made absolute below basis when relative.
QString absolut(const QString &pfad, const QString &basis);
bool gleicherOrdner(const QString &a, const QString &b);

enum class Zip : uint8_t {
    Ok,
    Uebersprungen, // the archive held the same file already
    Quellfehler,
    Lesefehler,
    Archivfehler,
    Unsicher, // an entry outside the target folder or a link
    Abbruch,
};

// Packs quelle as the one entry eintrag into archiv (replacing an older entry of that
// name); the archive is written beside and renamed into place when complete.
Zip packeDatei(const QString &quelle, const QString &eintrag, const QString &archiv,
               const std::function<void(int64_t, int64_t)> &fortschritt);
// Unpacks every entry below zielordner. Entries whose top-level name matches a file there
// without regard to case take that file's name; every file is written to a temporary file
// and renamed into place, its old journal files removed. Absolute names, ".." and links are
// refused before anything is written.
Zip entpackeArchiv(const QString &archiv, const QString &zielordner,
                   const std::function<QString(const QString &)> &zielname,
                   const std::function<void(int64_t, int64_t)> &fortschritt);

} // namespace qdbackup
