#pragma once
// Copy, pack and unpack machinery shared by the backup services of this folder.
#include "base/Seam.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
struct sqlite3;

namespace qdbackup {

// Progress is reported per block; the bytes move in larger steps.
constexpr int64_t kBlock = 30000;
constexpr int64_t kSchritt = int64_t(1) << 20;

// Answers of a copy step inside the kernel besides the bytes copied (0 at the source's end).
constexpr int64_t kKernLesefehler = -1;
constexpr int64_t kKernNichtMoeglich = -2; // not between these files: read and write instead
constexpr int64_t kKernSchreibfehler = -3;

// The reads, writes and renames of the copy loops; tests inject faults here.
struct DateiIO
{
    // Copies up to n bytes at offset ab from descriptor von to the same offset of nach inside
    // the kernel; the descriptors' own offsets stay where they are.
    qdbase::Seam<int64_t(int von, int nach, int64_t ab, int64_t n)> imKern;
    // Answers the bytes read, 0 at the end, -1 on a read error.
    qdbase::Seam<int64_t(QIODevice &, char *, int64_t)> lesen;
    // Answers the bytes written.
    qdbase::Seam<int64_t(QIODevice &, const char *, int64_t)> schreiben;
    // Renames within the file system, replacing an existing target atomically.
    qdbase::Seam<bool(const QString &von, const QString &nach)> umbenennen;
    // Renames only while the target is free (umbenennenOhneErsetzen below).
    qdbase::Seam<bool(const QString &von, const QString &nach)> ohneErsetzen;
    // renameat2 with RENAME_NOREPLACE and link(2), both answering as the calls do (0, or -1
    // with errno); tests stand in for a file system that lacks the flag.
    qdbase::Seam<int(const char *von, const char *nach)> renameOhneErsetzen;
    qdbase::Seam<int(const char *von, const char *nach)> verknuepfen;
    // fsync(2) of a written file, answering as the call does.
    qdbase::Seam<int(int fd)> sync;
};
DateiIO &dateiIO();

// Renames von to nach only while nach is free: an entry there is never replaced (false,
// errno EEXIST). Where the file system has no such rename, a hard link takes the new name and
// the old one goes; a file that lost both names meanwhile is written back under von.
bool umbenennenOhneErsetzen(const QString &von, const QString &nach);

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
    KeinPlatz,  // a write found the disk full (or the quota used up)
    Umbenennen, // the finished copy could not take its name
    Abbruch,
};

// Block progress: the bytes of the block and the count so far; true asks for a stop.
using BlockFortschritt = std::function<bool(int64_t block, int64_t kopiert)>;

// Copies quelle into ziel in steps of at most kSchritt bytes, each inside the kernel where it
// can (else read and written), reporting progress per kBlock bytes: written under a temporary
// name in ziel's folder, synced, and renamed over ziel only when complete; on failure ziel is
// untouched and no file is left.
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
    // Why the database was not opened at all: an entry beside it that is no file, named in a
    // German sentence; empty otherwise.
    const QString &hindernis() const { return m_hindernis; }
    // The file to read: the database itself, or a consistent snapshot of a database in WAL
    // mode (removed with the lock).
    const QString &lesedatei() const { return m_lesedatei; }

private:
    sqlite3 *m_db = nullptr;
    bool m_ok = true;
    QString m_lesedatei;
    QString m_snapshot;
    QString m_hindernis;
};

// The file in ordner whose name equals name without regard to case; name when none.
QString echterName(const QString &ordner, const QString &name);
// Removes the rollback journal and WAL files that belong to a database file; false when one
// stays.
bool entferneNebendateien(const QString &db);
// A path with "/" at its end, made absolute below basis when relative.
QString absolut(const QString &pfad, const QString &basis);
bool gleicherOrdner(const QString &a, const QString &b);

enum class Zip : uint8_t {
    Ok,
    Uebersprungen, // the archive held the same file already
    Quellfehler,
    Lesefehler,
    Archivfehler,
    Unsicher, // an entry outside the target folder
    Link,     // an entry that is a link, not a file
    Abbruch,
    Fehlt,         // the archive holds no entry of that name
    Leer,          // the entry, or the archive, holds no bytes
    Zugross,       // the entry unpacks to more than 100 times its packed size
    KeinPlatz,     // the entry does not fit into the free space, or the disk is full
    Schreibfehler, // the archive could not be written, synced or take its name
};

// How many times its packed size an entry may unpack to.
constexpr int64_t kHoechstesVerhaeltnis = 100;

// Unpacks the one entry named eintrag (letter case ignored; other entries are left alone)
// into datei, written beside it and renamed into place when complete. Every entry name of the
// archive is checked first; the entry's size, its ratio to the packed size and frei (the bytes
// still free, lessened by the entry) are checked before a byte is written, its CRC and length
// while it is read.
Zip entpackeEintrag(const QString &archiv, const QString &eintrag, const QString &datei,
                    int64_t &frei, const std::function<void(int64_t, int64_t)> &fortschritt);

// Bytes free for a file in the folder; a large number when it cannot be told.
int64_t freierPlatz(const QString &ordner);

// One file of a restore: the checked copy beside the live file, swapped in as a whole.
struct Tausch
{
    QString ziel; // the live file
    QString neu;  // the checked copy, in ziel's folder
    QString alt;  // a second name of the live file while the swap runs; empty when none was
};

// An entry at pfad that an earlier run left (an old file's second name, a checked copy) is
// kept: it moves to the first free name pfad.1, pfad.2 ..., never followed and never removed.
// False (errno set) when an entry stays at pfad.
bool behalte(const QString &pfad);

// Swaps every checked copy over its live file: the old files keep a second name (an entry an
// earlier run left under it is kept by behalte, never removed), a journal in journal's place
// says what is going on, then each copy is renamed over its live file (a log beside the live
// file that cannot be removed stops the swap like a failed rename). True
// when all were swapped and the journal says so; the caller ends the run with beendeTausch.
// On false every live file is as before and no copy is left, unless offen names live files
// whose old file could not be put back: then their second names and the journal stay for
// the next start; ohneAlt gets the live files that keep the restored data because their old
// file's second name was gone; fehlerNr the errno of a swap that failed, 0 when none is known.
bool tausche(const QString &journal, std::vector<Tausch> &t, QStringList &offen,
             QStringList *ohneAlt = nullptr, int *fehlerNr = nullptr);
// After a swap that succeeded: the old files' second names (moved on by wohin when it gives a
// name) and the journal go.
void beendeTausch(const QString &journal, const std::vector<Tausch> &t,
                  const std::function<QString(const Tausch &)> &wohin);

enum class Tauschstand : uint8_t {
    Keiner,
    Zurueckgenommen,      // the old files are back
    Abgeschlossen,        // the new files stay
    Abgelehnt,            // the journal names files no restore writes: nothing done
    Unlesbar,             // no journal as tausche writes it (no regular file, too large,
                          // not whole): nothing done
    NichtZurueckgenommen, // some old files could not be put back: the journal stays
    Fremd,                // the journal, or a file it names, is another user's or has other
                          // names than the one a restore gives it: nothing done
    Vertauscht,           // the rest was put back, but the second names of offen were found
                          // to name other files while they were: those keep the restored
                          // data, the journal is put aside
};
struct Tauschergebnis
{
    Tauschstand stand = Tauschstand::Keiner;
    // NichtZurueckgenommen, Vertauscht: the live files that do not hold their old data again.
    QStringList offen;
    // The live files that keep the restored data because their old file's second name was
    // gone (with any stand of a rollback).
    QStringList ohneAlt;
    // Fremd: the file of another user or with other names; Abgelehnt: the entry that is no
    // regular file, when that was the cause.
    QString fremd;
    // Abgelehnt, Unlesbar, Fremd, Vertauscht: the journal was put aside under
    // abgelehntesJournal (an earlier one there moves on under a free name, see behalte); else
    // it is left where it is.
    bool beiseite = false;
};
// The journal put aside when it is refused.
QString abgelehntesJournal(const QString &journal);
// Every refused journal beside journal: the last one and the earlier ones under free names.
QStringList abgelehnteJournale(const QString &journal);
// A journal holds a few lines; more bytes are no journal of a restore.
constexpr int64_t kJournalHoechstens = 256 * 1024;
// Finishes a swap whose journal says it was complete, else puts the old files back. The
// journal must be a regular file of this user with one name and at most kJournalHoechstens
// bytes, read without following a link, and every line must name a live file that bekannt
// accepts (absolute and clean) with its checked copy and second name beside it, as tausche
// writes them, each of them a regular file of this user where it exists (a link is not
// followed), the copy and the second name with no other name; else nothing is touched and
// the journal is put aside. Each old file is checked again right before and after it is
// renamed back; one found swapped meanwhile is not taken.
Tauschergebnis schliesseTauschAb(const QString &journal,
                                 const std::function<bool(const QString &ziel)> &bekannt);
// The checked copies and second names of earlier runs in ordner, with the names behalte gave
// them, as full paths.
QStringList reste(const QString &ordner);
// Removes them.
void entferneReste(const QString &ordner);

// The deflate level of packed backups: the standard level of the common zip tools.
constexpr int kPackStufe = 6;

// Packs quelle as the one entry eintrag into archiv (replacing an older entry of that
// name); the archive is written beside through the write seam, synced and renamed into place
// when complete. On failure archiv is untouched and no file is left.
Zip packeDatei(const QString &quelle, const QString &eintrag, const QString &archiv,
               const std::function<void(int64_t, int64_t)> &fortschritt);

// Stands in the data folder from the start of a restore to its end, made afresh and never
// through a link: a start that finds it tells the user that the restore was cut off.
QString restoreLaeuftDatei(const QString &datenordner);
class RestoreLaeuft
{
public:
    explicit RestoreLaeuft(const QString &datenordner);
    ~RestoreLaeuft() { ende(); }
    // Right before the step that puts the restored data in force: a start after it must not
    // say that the old data hold.
    void ende();
    // Right before the one rename that puts datei in force: the marker names it, so that a
    // start tells from whether datei is still there if the rename was done.
    void nenne(const QString &datei);
    RestoreLaeuft(const RestoreLaeuft &) = delete;
    RestoreLaeuft &operator=(const RestoreLaeuft &) = delete;

private:
    QString m_datei;
};

} // namespace qdbackup
