#pragma once
// Taking an update's data files into the data folder, shared by the update manager and the
// support centre: the user's databases stay, a shipped database is taken only when it is a
// sound SQLite file, and nothing is replaced unless every database of the update passed.
#include "base/Seam.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qddata {

// Whether the database name is the shipped-data database ("daten.db", English "data.db"),
// the one database an update replaces; every other database the folder has is the user's.
bool istLieferdatenbank(const QString &name);
// Whether the file opens as an SQLite database and passes its quick check.
bool datenbankGesund(const QString &datei);
// What the shipped-data database datei lacks of the tables and columns the program reads from
// it: each missing table by its name, each missing column as "table.column"; empty when it has
// them all (the database must open).
QStringList lieferdatenFehlen(const QString &datei);

// Copies the file and writes it through to the disk; false (no target left) on a fault.
bool kopiereSicher(const QString &quelle, const QString &ziel);
// rename(2): replaces an existing target in one step.
bool ersetze(const QString &quelle, const QString &ziel);
// Moves a file over an existing one; across file systems by copy and removal.
bool verschiebeDatei(const QString &quelle, const QString &ziel);
// Writes the folder holding datei through to the disk, so that a file created, renamed or
// removed there stays so after a crash; false when that failed.
bool ordnerSichern(const QString &datei);
// The disk calls of schreibeDateiSicher, answering as write(2), fsync(2) and rename(2) do (-1
// with errno); tests stand in for a failing disk.
struct DateiSchreiben
{
    qdbase::Seam<int64_t(int fd, const char *p, int64_t n)> schreiben;
    qdbase::Seam<int(int fd)> sync;
    qdbase::Seam<int(const char *von, const char *nach)> umbenennen;
};
DateiSchreiben &dateiSchreiben();

// Writes inhalt as the file datei, which appears under its name only whole and synced with its
// folder (a journal, say); false with the cause in plain German words in grund (never the
// system's text) and no file left then.
bool schreibeDateiSicher(const QString &datei, const QByteArray &inhalt, QString *grund = nullptr);
// Removes the file and syncs its folder, so that it stays gone after a crash.
void entferneDateiSicher(const QString &datei);

// Takes the files of quelle into ziel (with their sub-folders when unterordner is set). A file
// the folder lacks moves in; a database the folder has is kept (the update's copy is dropped)
// unless it is the shipped-data database, which is replaced whole by one rename of a copy
// beside it that passed the check and holds the tables the program reads; other files are
// replaced. Every database is staged and
// checked before anything is replaced, so a bad one changes nothing; false with the reason in
// fehler (German) then.
bool uebernehmeDaten(const QString &quelle, const QString &ziel, QString &fehler,
                     bool unterordner = true);

} // namespace qddata
