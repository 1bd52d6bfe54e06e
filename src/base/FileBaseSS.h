#pragma once
// The program's file-system service: tests for files and folders, creating, renaming and
// deleting with German error messages, block copy with progress, pieces of paths and file
// dates. Paths use "/"; a folder "ending in a backslash" ends in "/". Files are found without
// regard to case in their folder (DateiSuche.h). Messages go through qdbase::zeigeMeldung.
#include "base/Dateidialoge.h"
#include "base/Seam.h"
#include "base/ssobject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TFileSS;

enum enumKopieFortschritt : uint8_t
{
    eKopieFInit = 0,
    eKopieFProgress = 1,
    eKopieFEnd = 2,
    eKopieFKonvInit = 3,
    eKopieFKonvProgress = 4,
    eKopieFKonvEnd = 5,
};

// Progress callback of long operations: the current item's value, maximum and text, the
// whole operation's value, maximum and text, and a flag the callee may set to ask for a stop.
using PFortschrittKopie = std::function<void(
    enumKopieFortschritt mode, int32_t aktuellakt, int32_t aktuellges, const QString &aktuelltext,
    int32_t gesamtakt, int32_t gesamtges, const QString &gesamttext, bool &abbruchangefordert)>;

// Where a file operation shows its progress: a line of text and a bar (maximum, value).
struct TDateiFortschritt
{
    std::function<void(const QString &text)> text;
    std::function<void(int32_t maximum, int32_t wert)> balken;
};

namespace qdbase {
// The data folders of the settings, which the file service never deletes; nothing while
// there are no settings. The settings install it.
Seam<std::optional<QStringList>()> &einstellungsOrdner();
// Whether settings exist.
bool einstellungenDa();
} // namespace qdbase

// File attributes of the directory search.
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faAnyFile = 0x1FF;

// One entry of a directory search.
struct TSearchRec
{
    QString Name;
    int64_t Size = 0;
    int32_t Attr = 0;
    QDateTime TimeStamp;

    QStringList treffer_; // remaining names of the search
    QString ordner_;
};

class TFileBaseSS : public Tssobject, public FileShellOperations
{
public:
    static constexpr int KopiePuffer = 30000;
    static constexpr int KopieSchritte = 27;

    // Tests and single files
    bool IsWindowsNT() const { return true; }
    bool fileexists(const QString &name) const;
    bool directoryexists(const QString &name) const;
    int64_t SizeDat(const QString &name) const;
    bool EraseDat(const QString &name) const;
    bool RenameDat(const QString &altname, const QString &neuname) const;
    bool CopyFile(const QString &source, const QString &dest) const;
    // Day number since 1 January 1600; -1 (the empty date) for a missing file.
    int32_t FileDatum(const QString &dateiname) const;
    // Date and time as text ("dd.MM.yyyy hh:mm:ss"); empty for a missing file.
    QString FileAge(const QString &dateiname) const;
    // Size and free space of a drive: 0 is the file system of the current folder; there are
    // no drive letters here, so every other number answers -1.
    int64_t DiskSize(uint8_t Drive) const;
    int64_t DiskFree(uint8_t Drive) const;

    // Folders
    QString GetDir() const;
    bool ChDir(const QString &s, bool erstellen) const;
    bool MkDir(const QString &s) const;
    bool CreateDir(const QString &s) const;
    bool RemoveDir(const QString &s) const;
    void ForceDirectories(const QString &Dir) const;
    // Refuses an empty path, "/", the home folder, the data folder and any folder holding them.
    bool LoescheVerzeichnis(const QString &v, bool rekursiv) const;
    int64_t OrdnerGroesse(const QString &Verzeichnis) const;
    int32_t AnzDateienImOrdner(const QString &ordner, const QString &endungen) const;
    QString DateiImOrdner(const QString &ordner, int32_t adirbildnr, const QString &endungen) const;
    void LoescheDateien(const QString &Verzeichnis, const QString &Endung,
                        const TDateiFortschritt &anzeige = {}) const;

    // Directory search: Path is a folder and a name pattern (* and ?, without regard to
    // case); entries in name order. 0 = found.
    int32_t FindFirst(const QString &Path, int32_t Attr, TSearchRec &F) const;
    int32_t FindNext(TSearchRec &F) const;
    void FindClose(TSearchRec &F) const;

    // Path pieces
    static QString ExtractFileName(const QString &FileName);
    static QString ExtractFileDir(const QString &FileName);
    static QString ExtractFilePath(const QString &FileName);
    static QString ExtractFilePathOhneLW(const QString &FileName);
    static QString JustPathname(const QString &PathName);
    static QString AddBackSlash(const QString &DirName);
    static bool HasExtension(const QString &Name, uint16_t &DotPos);
    static QString JustExtension(const QString &Name);
    static QString changeextension(const QString &filename, const QString &newext);
    static QString GetNurDateiname(const QString &Dateiname);
    static bool IstRootDir(const QString &adir);

    // Copy and move as the desktop would: an existing destination is replaced without a
    // question when overwrite is 0, else the user is asked. A destination that is an existing
    // folder takes the source into it; a source name with * or ? takes every match.
    bool CopyFileXP(const QString &fromFile, const QString &toFile, const QString &title,
                    uint8_t overwrite, QWidget *whandle = nullptr) const;
    bool MoveFileXP(const QString &fromFile, const QString &toFile, const QString &title,
                    uint8_t overwrite, QWidget *whandle = nullptr) const;

    // Block copy with progress. The destination is written under a temporary name in its
    // folder and takes its name only when the copy is complete.
    bool kopiere(const QString &source, const QString &dest, const QString &sourcekurz,
                 const TDateiFortschritt &anzeige);
    bool Kopiere(const QString &source, const QString &dest, const QString &sourcekurz,
                 const PFortschrittKopie &OnFortschritt);

    virtual ~TFileBaseSS() = default;

protected:
    // One read of the block copy (a seam for tests).
    virtual bool leseBlock(TFileSS &quelle, void *buf, uint16_t w, int64_t &nread);

private:
    enum class Schritt
    {
        Quelle,
        Ziel,
        Fortschritt,
        Ende
    };
    bool blockKopie(const QString &source, const QString &dest, const QString &sourcekurz,
                    const std::function<void(Schritt, int32_t, const QString &)> &melde);
    bool shellDateiOp(const QString &fromFile, const QString &toFile, uint8_t overwrite,
                      bool verschieben) const;
};

// The program's file service.
TFileBaseSS &fileBaseSS();
