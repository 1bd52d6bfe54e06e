#pragma once
// Puts the files of a program update in place all together or not at all, and finishes or
// takes back at the next start a run that was cut off.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace qdupdate {

// A folder to unpack an update into, beside ordner under a hidden name; held by this process
// while it lives and removed with its files then. A process killed meanwhile leaves it to the
// next start (schliesseEinspielenAb).
class TEntpackOrdner
{
public:
    explicit TEntpackOrdner(const QString &ordner);
    ~TEntpackOrdner();
    TEntpackOrdner(const TEntpackOrdner &) = delete;
    TEntpackOrdner &operator=(const TEntpackOrdner &) = delete;
    // False (errno set) when it could not be made.
    bool ok() const;
    // Ends in "/".
    QString pfad() const;

private:
    std::unique_ptr<QTemporaryDir> m_ordner;
    int m_fd = -1;
};

// One file of an update: where it lies now and the file it replaces or adds.
struct TEinspielDatei
{
    QString quelle; // stays where it is; the caller removes it after success
    QString ziel;   // absolute
};

// The journal of the runs that put files below progDir, and the list of their staged copies.
QString einspielJournal(const QString &progDir);
QString einspielListe(const QString &progDir);

// The message of an update that changed nothing, with its cause.
QString unveraendert(const QString &grund);

// Checks a staged copy (bereit) before anything is replaced: empty when it may go in, else why
// not, in German.
using TBereitPruefung = std::function<QString(const TEinspielDatei &d, const QString &bereit)>;

// A database the data folder has stays the user's: the update's copy of it is dropped, unless
// it is the shipped-data database.
bool bleibtDatenbankDesNutzers(const QString &ziel);
// The check of a staged database: sound, and the shipped-data one with the tables the program
// reads; other files pass.
QString pruefeDatenbank(const TEinspielDatei &d, const QString &bereit);

enum class enumEinspielen : uint8_t {
    OK,
    Unveraendert, // nothing was replaced and no copy is left
    Offen         // some old files could not be put back; the next start tries again
};

// Copies each file beside its target (synced) and checks it, then swaps all of them in under a
// journal in progDir; the old files keep a second name until every swap succeeded, and come
// back when one fails; refused while another process runs one into progDir. fehler says why in
// German (never the system's own text).
enumEinspielen spieleEin(const QString &progDir, const std::vector<TEinspielDatei> &dateien,
                         const TBereitPruefung &pruefe, QString &fehler);

// At start: the unpacking folders beside progDir that no process holds go; a run cut off is
// finished when its journal says every file was swapped, else taken
// back; its staged copies go. Files below progDir and datenDir only are touched. Answers what
// the user is told once, empty when no run was cut off or another process still runs one.
QString schliesseEinspielenAb(const QString &progDir, const QString &datenDir);

} // namespace qdupdate
