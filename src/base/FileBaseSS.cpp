/*
 * Finds, measures, copies, moves and deletes files and folders, and takes file names apart. A
 * search lives in the caller's TSearchRec: FindFirst reads the whole list of names, FindNext takes
 * one after the other, FindClose drops the rest. Copying has two ways: CopyFileXP and MoveFileXP
 * go through shellDateiOp and handle whole trees, while kopiere and Kopiere go through blockKopie,
 * which copies one file in blocks and reports progress. Both ways write a copy under a temporary
 * name beside the destination and then rename it, so a failed copy leaves the old destination file
 * in place. LoescheVerzeichnis depends on the folder list that einstellungsOrdner supplies.
 */
#include "base/FileBaseSS.h"

#include "base/oDates.h"

#include "base/DateiSuche.h"
#include "base/FileSS.h"
#include "base/ssMeldung.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QChar Trenner = QLatin1Char('/');

void fehler(const QString &text)
{
    qdbase::zeigeMeldung(qdbase::MeldungArt::Fehler, text);
}

// Lets the window repaint during long work. Handlers of other events can run here as well, so
// callers must expect program state to change across this call. Without an application object it
// does nothing.
void nachrichtenLaufenLassen()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// A name in the destination's folder that no file has yet.
QString freierTempName(const QString &ziel)
{
    for (;;) {
        // The name extends the destination's own path, so the temporary file lies in the same
        // folder and ersetze can rename it without crossing a file system.
        const QString kandidat = ziel + QStringLiteral(".~") +
                                 QString::number(QRandomGenerator::global()->generate(), 16);
        if (!QFileInfo::exists(kandidat))
            return kandidat;
    }
}

// Puts a finished file in place of the destination in one step.
bool ersetze(const QString &temp, const QString &ziel)
{
    // rename replaces an existing file at once, but works only within one file system.
    return std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(ziel).constData()) ==
           0;
}

// Directory search pattern of Windows: "*.*" takes every name.
QRegularExpression musterRegex(QString muster)
{
    // Taken literally, "*.*" would demand a dot and miss a name such as README.
    if (muster == QLatin1String("*.*"))
        muster = QStringLiteral("*");
    return QRegularExpression(QRegularExpression::wildcardToRegularExpression(muster),
                              QRegularExpression::CaseInsensitiveOption);
}

bool hatJoker(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

QString kanonisch(const QString &pfad)
{
    const QFileInfo info(pfad);
    const QString k = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist. The cleaned absolute path then
    // stands in, so that a destination still to be created can be compared too.
    return k.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : k;
}

// Copies to a temporary name, carries over the modification time and renames last. If the copy
// cannot be opened for writing, it keeps its new time and the call still succeeds.
bool kopiereEinzeldatei(const QString &quelle, const QString &ziel)
{
    const QString temp = freierTempName(ziel);
    if (!QFile::copy(quelle, temp)) {
        QFile::remove(temp);
        return false;
    }
    QFile t(temp);
    if (t.open(QIODevice::ReadWrite)) {
        t.setFileTime(QFileInfo(quelle).lastModified(), QFileDevice::FileModificationTime);
        t.close();
    }
    if (!ersetze(temp, ziel)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

// Copies a real folder entry by entry, merging into a destination folder that already exists.
// Anything else, links included, goes to kopiereEinzeldatei.
bool kopiereBaum(const QString &quelle, const QString &ziel)
{
    const QFileInfo info(quelle);
    if (!info.isDir() || info.isSymLink())
        return kopiereEinzeldatei(quelle, ziel);
    if (!QDir().mkpath(ziel))
        return false;
    // The recursive call stands before "&& ok", so one failed entry does not keep the others from
    // being copied; the result is still false.
    bool ok = true;
    const QDir d(quelle);
    for (const QFileInfo &e :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        ok = kopiereBaum(e.filePath(), ziel + Trenner + e.fileName()) && ok;
    return ok;
}

bool verschiebeBaum(const QString &quelle, const QString &ziel)
{
    const QFileInfo zi(ziel);
    const QFileInfo qi(quelle);
    if (qi.isDir() && !qi.isSymLink() && zi.isDir()) {
        // Into an existing folder: entry by entry.
        bool ok = true;
        const QDir d(quelle);
        for (const QFileInfo &e :
             d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            ok = verschiebeBaum(e.filePath(), ziel + Trenner + e.fileName()) && ok;
        // rmdir takes only an empty folder, and it is tried only when every entry has moved;
        // otherwise the source folder stays with what is left in it.
        return ok && QDir().rmdir(quelle);
    }
    // A single rename moves a file or a whole tree when source and destination share a file
    // system. Any failure, whatever its cause, leads to the copy below.
    if (std::rename(QFile::encodeName(quelle).constData(), QFile::encodeName(ziel).constData()) ==
        0)
        return true;
    // Another file system: copy, then remove the source.
    if (!kopiereBaum(quelle, ziel))
        return false;
    // Reached only after a complete copy. A link must not take the recursive branch, so it is
    // removed as a single entry.
    if (qi.isDir() && !qi.isSymLink())
        return QDir(quelle).removeRecursively();
    return QFile::remove(quelle);
}

} // namespace

// The one shared instance, made on the first call.
TFileBaseSS &fileBaseSS()
{
    static TFileBaseSS dienst;
    return dienst;
}

bool TFileBaseSS::fileexists(const QString &name) const
{
    return !name.isEmpty() && QFileInfo(qdbase::findeDatei(name)).isFile();
}

bool TFileBaseSS::directoryexists(const QString &name) const
{
    return !name.isEmpty() && QFileInfo(qdbase::findeDatei(name)).isDir();
}

int64_t TFileBaseSS::SizeDat(const QString &name) const
{
    const QFileInfo info(qdbase::findeDatei(name));
    // A result of 0 stands for an empty file as well as for a missing one or a folder.
    return info.isFile() ? info.size() : 0;
}

bool TFileBaseSS::EraseDat(const QString &name) const
{
    const QString p = qdbase::findeDatei(name);
    // Nothing to delete counts as success, and a folder is left alone with the same answer. The
    // link test lets a link whose target is gone be deleted too, as isFile is false for it.
    if (!QFileInfo(p).isFile() && !QFileInfo(p).isSymLink())
        return true;
    return QFile::remove(p);
}

bool TFileBaseSS::RenameDat(const QString &altname, const QString &neuname) const
{
    TFileSS f(altname, eFileFile, false, true, 1);
    return f.renameTo(neuname);
}

bool TFileBaseSS::CopyFile(const QString &source, const QString &dest) const
{
    const QString q = qdbase::findeDatei(source);
    if (!QFileInfo(q).isFile())
        return false;
    return kopiereEinzeldatei(q, qdbase::findeDatei(dest));
}

// Unpacks the packed file date, drops the time of day and gives the day in the numbering of
// oDates. -1 means that no date could be read.
int32_t TFileBaseSS::FileDatum(const QString &dateiname) const
{
    TFileSS f(dateiname, eFileFile, false, true, 1);
    const int32_t d = f.getFileDate();
    if (d == -1)
        return -1;
    const QDate tag = TFileSS::entpackeDatum(d).date();
    return oDates().DMYtoDate(tag.day(), tag.month(), tag.year());
}

QString TFileBaseSS::FileAge(const QString &dateiname) const
{
    TFileSS f(dateiname, eFileFile, false, true, 1);
    const int32_t d = f.getFileDate();
    if (d == -1)
        return QString();
    return TFileSS::entpackeDatum(d).toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

int64_t TFileBaseSS::DiskSize(uint8_t Drive) const
{
    // Only 0 is answered, and it means the file system of the current folder, so ChDir can change
    // the result.
    if (Drive != 0)
        return -1;
    const QStorageInfo info(QDir::currentPath());
    return info.isValid() ? info.bytesTotal() : -1;
}

int64_t TFileBaseSS::DiskFree(uint8_t Drive) const
{
    if (Drive != 0)
        return -1;
    const QStorageInfo info(QDir::currentPath());
    // The space this user may use, which can be less than all free space.
    return info.isValid() ? info.bytesAvailable() : -1;
}

QString TFileBaseSS::GetDir() const
{
    return QDir::currentPath();
}

// Changes the current folder of the whole process, and with it the meaning of relative paths
// elsewhere.
bool TFileBaseSS::ChDir(const QString &s, bool erstellen) const
{
    if (s.isEmpty())
        return false;
    if (erstellen && !QFileInfo(s).isDir()) {
        // mkdir makes only the last level; the parent must exist. Success is judged by looking for
        // the folder afterwards.
        QDir().mkdir(s);
        if (!QFileInfo(s).isDir())
            fehler(QStringLiteral("Fehler beim Erstellen des Ordners") + QLatin1Char('\r') + s);
    }
    if (!QFileInfo(s).isDir())
        return false;
    return QDir::setCurrent(s);
}

// An existing folder counts as success. A failure shows a message, whereas CreateDir fails
// silently.
bool TFileBaseSS::MkDir(const QString &s) const
{
    if (s.isEmpty())
        return false;
    if (QFileInfo(s).isDir())
        return true;
    const bool ok = QDir().mkdir(s) && QFileInfo(s).isDir();
    if (!ok)
        fehler(QStringLiteral("Fehler beim Erstellen des Ordners") + QLatin1Char('\r') + s);
    return ok;
}

bool TFileBaseSS::CreateDir(const QString &s) const
{
    if (!s.isEmpty() && QFileInfo(s).isDir())
        return true;
    return !s.isEmpty() && QDir().mkdir(s);
}

bool TFileBaseSS::RemoveDir(const QString &s) const
{
    // Removes only an empty folder.
    return !s.isEmpty() && QDir().rmdir(s);
}

// Makes missing parent folders too. There is no return value: the caller learns of a failure only
// if it checks the folder itself.
void TFileBaseSS::ForceDirectories(const QString &Dir) const
{
    if (Dir.isEmpty())
        return;
    QString d = Dir;
    // The size test keeps "/" from becoming an empty path.
    if (d.size() > 1 && d.endsWith(Trenner))
        d.chop(1);
    if (!QDir().mkpath(d) || !QFileInfo(d).isDir())
        fehler(QStringLiteral("Verzeichnis konnte nicht erstellt werden.") +
               QStringLiteral("\r\n") + d);
}

// Holds the function that supplies the settings folders; one object for the program, which others
// assign to.
qdbase::Seam<std::optional<QStringList>()> &qdbase::einstellungsOrdner()
{
    static Seam<std::optional<QStringList>()> s;
    return s;
}

bool qdbase::einstellungenDa()
{
    const auto &s = einstellungsOrdner();
    // True only when a supplier is set and it returns a list; an empty list counts as present.
    return s && s().has_value();
}

// Deletes a folder, with its contents only when rekursiv is set. The refusals come first, on the
// resolved path, so a link that leads to the home folder is refused as well.
bool TFileBaseSS::LoescheVerzeichnis(const QString &v, bool rekursiv) const
{
    if (v.trimmed().isEmpty())
        return false;
    const QString ziel = kanonisch(v);
    if (ziel == QLatin1String("/"))
        return false;
    // The home folder is protected even when no supplier of settings folders is set or it has no
    // answer.
    QStringList geschuetzt{kanonisch(QDir::homePath())};
    if (const auto &seam = qdbase::einstellungsOrdner())
        if (const std::optional<QStringList> ordner = seam())
            for (const QString &o : *ordner)
                if (!o.isEmpty())
                    geschuetzt << kanonisch(o);
    // Refuses a protected folder and each folder above it: with /srv/daten/firma protected,
    // /srv/daten is refused but /srv/daten/alt is not. The added separator keeps /srv/da from
    // matching /srv/daten.
    for (const QString &g : geschuetzt)
        if (g == ziel || g.startsWith(ziel + Trenner))
            return false;
    // A link to a folder goes itself, never what it points at; ziel is already resolved.
    QString ohneTrenner = v;
    // With a trailing separator the system would look at the folder behind a link, and the link
    // test below would fail.
    while (ohneTrenner.size() > 1 && ohneTrenner.endsWith(Trenner))
        ohneTrenner.chop(1);
    const QFileInfo info(ohneTrenner);
    if (!info.isDir())
        return false;
    if (info.isSymLink())
        return QFile::remove(ohneTrenner);
    if (rekursiv)
        return QDir(ziel).removeRecursively();
    return QDir().rmdir(ziel);
}

// Adds up file sizes through all subfolders. Verzeichnis must end with a separator, because the
// entry names are appended to it directly.
int64_t TFileBaseSS::OrdnerGroesse(const QString &Verzeichnis) const
{
    int64_t summe = 0;
    const QDir d(Verzeichnis);
    for (const QFileInfo &e :
         d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (e.isDir()) {
            // Linked folders are not entered, so a link back to a parent cannot cause endless
            // recursion.
            if (!e.isSymLink())
                summe += OrdnerGroesse(Verzeichnis + e.fileName() + Trenner);
        } else {
            summe += e.size();
        }
    }
    return summe;
}

namespace {

// Shared by AnzDateienImOrdner and DateiImOrdner, so count and numbering agree as long as the
// folder does not change. The sorted listing fixes the numbers.
QStringList passendeDateien(const QString &ordner, const QString &endungen)
{
    QStringList ergebnis;
    const QString liste = endungen.toUpper();
    const QDir d(TFileBaseSS::AddBackSlash(ordner));
    const QStringList namen =
        d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDir::Name | QDir::IgnoreCase);
    for (const QString &n : namen) {
        // JustExtension gives at most three characters, and the test looks for them anywhere in
        // the list: "foto.jpeg" is sought as ".JPE" and found in ".JPG.JPEG".
        const QString ext = TFileBaseSS::JustExtension(n);
        if (!ext.isEmpty() && liste.contains(QLatin1Char('.') + ext.toUpper()))
            ergebnis << n;
    }
    return ergebnis;
}

} // namespace

int32_t TFileBaseSS::AnzDateienImOrdner(const QString &ordner, const QString &endungen) const
{
    return int32_t(passendeDateien(ordner, endungen).size());
}

QString TFileBaseSS::DateiImOrdner(const QString &ordner, int32_t adirbildnr,
                                   const QString &endungen) const
{
    const QStringList l = passendeDateien(ordner, endungen);
    // Numbers start at 1; one outside the list gives an empty name.
    if (adirbildnr < 1 || adirbildnr > l.size())
        return QString();
    return l.at(adirbildnr - 1);
}

// Deletes the files ending in Endung, then turns one *.SAV file into its .DAT. Verzeichnis must
// end with a separator, and Endung must be in capitals, because it is compared with the
// capitalised name. The names are collected before the first deletion.
void TFileBaseSS::LoescheDateien(const QString &Verzeichnis, const QString &Endung,
                                 const TDateiFortschritt &anzeige) const
{
    TSearchRec sr;
    QStringList gefunden;
    for (int32_t r = FindFirst(Verzeichnis + QLatin1Char('*') + Endung, faAnyFile, sr); r == 0;
         r = FindNext(sr))
        if (!(sr.Attr & faDirectory))
            gefunden << sr.Name;
    FindClose(sr);
    // A name counts when Endung first occurs at its end.
    auto zaehlt = [&](const QString &name) {
        const QString gross = name.toUpper();
        // For ".BAK", "a.bak" counts, but "a.bak.bak" does not: the first hit is at 1, not at 5.
        const qsizetype p = gross.indexOf(Endung);
        return p >= 0 && p == gross.size() - Endung.size();
    };
    const auto m = std::count_if(gefunden.cbegin(), gefunden.cend(), zaehlt);
    // Counts attempts, not successes: the result of EraseDat is not looked at, so the bar reaches
    // its end in any case.
    int32_t erledigt = 0;
    if (anzeige.balken)
        anzeige.balken(int32_t(m), erledigt);
    // Without a matching file the *.SAV step is skipped too.
    if (m == 0)
        return;
    for (const QString &name : gefunden) {
        if (!zaehlt(name))
            continue;
        if (anzeige.text)
            anzeige.text(Verzeichnis + name);
        EraseDat(Verzeichnis + name);
        if (anzeige.balken)
            anzeige.balken(int32_t(m), ++erledigt);
        nachrichtenLaufenLassen();
    }
    if (FindFirst(Verzeichnis + QStringLiteral("*.SAV"), faAnyFile & ~faDirectory, sr) == 0) {
        // The name up to its first dot: "kunde.alt.SAV" becomes "kunde.DAT". An existing .DAT is
        // deleted first to make way for it.
        const QString p = sr.Name.section(QLatin1Char('.'), 0, 0);
        const QString dat = Verzeichnis + p + QStringLiteral(".DAT");
        if (fileexists(dat))
            EraseDat(dat);
        RenameDat(Verzeichnis + sr.Name, dat);
    }
    FindClose(sr);
}

// Returns 0 with the first hit in F, 3 when the folder is missing and 18 when nothing matches. The
// names are a snapshot: files created later do not appear, and deleting during the loop does not
// disturb it.
int32_t TFileBaseSS::FindFirst(const QString &Path, int32_t Attr, TSearchRec &F) const
{
    F = TSearchRec();
    QString ordner = ExtractFilePath(Path);
    const QString muster = ExtractFileName(Path);
    if (ordner.isEmpty())
        ordner = QStringLiteral("./");
    const QDir d(ordner);
    if (!d.exists())
        return 3; // path not found
    const QRegularExpression re = musterRegex(muster.isEmpty() ? QStringLiteral("*") : muster);
    // Ordinary files are found whatever Attr says; its bits only add folders and hidden entries.
    QDir::Filters filter = QDir::Files | QDir::System | QDir::NoDotAndDotDot;
    if (Attr & faDirectory)
        filter |= QDir::Dirs;
    if (Attr & faHidden)
        filter |= QDir::Hidden;
    QStringList namen;
    // The filter leaves out "." and "..", so they are put in front by hand when folders are
    // wanted. Callers that act on the hits have to skip them.
    if ((Attr & faDirectory) && !d.isRoot()) {
        for (const QString &punkt : {QStringLiteral("."), QStringLiteral("..")})
            if (re.match(punkt).hasMatch())
                namen << punkt;
    }
    for (const QString &n : d.entryList(filter, QDir::Name | QDir::IgnoreCase))
        if (re.match(n).hasMatch())
            namen << n;
    F.ordner_ = ordner;
    F.treffer_ = namen;
    return FindNext(F);
}

int32_t TFileBaseSS::FindNext(TSearchRec &F) const
{
    if (F.treffer_.isEmpty())
        return 18; // no more files
    F.Name = F.treffer_.takeFirst();
    // ordner_ ends with a separator, so the name can follow directly. QFileInfo looks through
    // links, so a link to a folder is marked faDirectory.
    const QFileInfo info(F.ordner_ + F.Name);
    F.Attr = 0;
    if (info.isDir())
        F.Attr |= faDirectory;
    else
        F.Attr |= faArchive;
    if (!info.isWritable())
        F.Attr |= faReadOnly;
    if (F.Name.startsWith(QLatin1Char('.')) && F.Name != QLatin1String(".") &&
        F.Name != QLatin1String(".."))
        F.Attr |= faHidden;
    F.Size = info.isDir() ? 0 : info.size();
    F.TimeStamp = info.lastModified();
    return 0;
}

void TFileBaseSS::FindClose(TSearchRec &F) const
{
    // Only the waiting names go; Name and the other fields keep the last hit, and a further
    // FindNext gives 18.
    F.treffer_.clear();
}

QString TFileBaseSS::ExtractFileName(const QString &FileName)
{
    // Without a separator lastIndexOf gives -1, so mid(0) returns the whole name; in
    // ExtractFilePath the same -1 leads to left(0), an empty folder.
    return FileName.mid(FileName.lastIndexOf(Trenner) + 1);
}

QString TFileBaseSS::ExtractFilePath(const QString &FileName)
{
    return FileName.left(FileName.lastIndexOf(Trenner) + 1);
}

// Gives the folder without its closing separator, "a" for "a/b.txt", except that "/b.txt" gives
// "/" since an empty result means no folder part.
QString TFileBaseSS::ExtractFileDir(const QString &FileName)
{
    const qsizetype i = FileName.lastIndexOf(Trenner);
    if (i < 0)
        return QString();
    if (i == 0)
        return QString(Trenner);
    return FileName.left(i);
}

QString TFileBaseSS::ExtractFilePathOhneLW(const QString &FileName)
{
    // No drive letters here: the whole folder part.
    return ExtractFilePath(FileName);
}

QString TFileBaseSS::JustPathname(const QString &PathName)
{
    return ExtractFileDir(PathName);
}

QString TFileBaseSS::AddBackSlash(const QString &DirName)
{
    if (DirName.isEmpty() || DirName.endsWith(Trenner))
        return DirName;
    return DirName + Trenner;
}

bool TFileBaseSS::HasExtension(const QString &Name, uint16_t &DotPos)
{
    const qsizetype i = Name.lastIndexOf(QLatin1Char('.'));
    // Position of the dot counted from 1, which is also the index of the first character after it:
    // "a.txt" gives 2. It is 0 without a dot, and is set even when the result is false.
    DotPos = uint16_t(i + 1);
    if (i < 0)
        return false;
    // A separator behind the last dot means that the dot belongs to a folder, as in "a.b/c".
    return !Name.mid(i + 1, 64).contains(Trenner);
}

QString TFileBaseSS::JustExtension(const QString &Name)
{
    uint16_t p = 0;
    if (!HasExtension(Name, p))
        return QString();
    return Name.mid(p, 3);
}

QString TFileBaseSS::changeextension(const QString &filename, const QString &newext)
{
    uint16_t p = 0;
    // newext has to bring its own dot: for "a.txt" and ".bak", left(1) gives "a" and the result is
    // "a.bak".
    if (HasExtension(filename, p))
        return filename.left(p - 1) + newext;
    return filename + newext;
}

QString TFileBaseSS::GetNurDateiname(const QString &Dateiname)
{
    const QString name = ExtractFileName(Dateiname);
    uint16_t p = 0;
    if (!HasExtension(name, p))
        return name;
    const QString ext = name.mid(p - 1);
    // Cuts where the extension text first occurs: "a.b.txt" gives "a.b", while "a.txt.txt" gives
    // "a".
    return name.left(name.indexOf(ext));
}

bool TFileBaseSS::IstRootDir(const QString &adir)
{
    // True for every absolute path, not just for "/" itself.
    return adir.startsWith(Trenner);
}

// Common body of CopyFileXP and MoveFileXP. It gathers the sources, works out whether the
// destination is a folder to fill or a new name, then handles each source by itself. The result is
// false when one of them failed or was declined, though the others are still carried out.
bool TFileBaseSS::shellDateiOp(const QString &fromFile, const QString &toFile, uint8_t overwrite,
                               bool verschieben) const
{
    if (fromFile.isEmpty() || toFile.isEmpty())
        return false;
    QStringList quellen;
    const bool joker = hatJoker(ExtractFileName(fromFile));
    if (joker) {
        TSearchRec sr;
        // "." and ".." must not become sources, or the folder itself and its parent would be
        // copied or moved along.
        for (int32_t r = FindFirst(fromFile, faAnyFile, sr); r == 0; r = FindNext(sr))
            if (sr.Name != QLatin1String(".") && sr.Name != QLatin1String(".."))
                quellen << ExtractFilePath(fromFile) + sr.Name;
        FindClose(sr);
        if (quellen.isEmpty())
            return false;
    } else {
        const QString q = qdbase::findeDatei(fromFile);
        if (!QFileInfo::exists(q))
            return false;
        quellen << q;
    }
    QString zielOrdner;
    const QString zielAufgeloest = qdbase::findeDatei(toFile);
    // An existing folder receives the sources inside it. A single folder given as its own
    // destination is left out, as it would otherwise be put into itself as "/a/a"; the comparison
    // in the loop then skips it.
    if (QFileInfo(zielAufgeloest).isDir() &&
        !(quellen.size() == 1 && QFileInfo(quellen.first()).isDir() && !joker &&
          kanonisch(zielAufgeloest) == kanonisch(quellen.first())))
        zielOrdner = AddBackSlash(zielAufgeloest);
    else if (joker) {
        // Several hits need a folder to go to, so a missing one is created.
        if (!QDir().mkpath(toFile))
            return false;
        zielOrdner = AddBackSlash(toFile);
    }
    bool ok = true;
    for (const QString &q : quellen) {
        const QString ziel = zielOrdner.isEmpty()
                                 ? zielAufgeloest
                                 : qdbase::findeDatei(zielOrdner + ExtractFileName(q));
        // Source and destination are the same entry; there is nothing to do, and it counts as
        // success.
        if (kanonisch(q) == kanonisch(ziel))
            continue;
        // A non-zero overwrite means ask first; 0 replaces without a question. Existing folders
        // are merged without asking.
        if (overwrite != 0 && QFileInfo::exists(ziel) && !QFileInfo(ziel).isDir()) {
            const QString frage = QStringLiteral("Die Datei") + QLatin1Char('\r') + ziel +
                                  QLatin1Char('\r') +
                                  QStringLiteral("ist bereits vorhanden. Soll sie ersetzt werden?");
            if (!qdbase::zeigeMeldung(qdbase::MeldungArt::JaNeinFrage, frage)) {
                ok = false;
                continue;
            }
        }
        ok = (verschieben ? verschiebeBaum(q, ziel) : kopiereBaum(q, ziel)) && ok;
    }
    return ok;
}

// The third argument and the widget are accepted but not used, here and in MoveFileXP.
bool TFileBaseSS::CopyFileXP(const QString &fromFile, const QString &toFile, const QString &,
                             uint8_t overwrite, QWidget *) const
{
    return shellDateiOp(fromFile, toFile, overwrite, false);
}

bool TFileBaseSS::MoveFileXP(const QString &fromFile, const QString &toFile, const QString &,
                             uint8_t overwrite, QWidget *) const
{
    return shellDateiOp(fromFile, toFile, overwrite, true);
}

bool TFileBaseSS::leseBlock(TFileSS &quelle, void *buf, uint16_t w, int64_t &nread)
{
    return quelle.GetBuf(buf, w, nread);
}

// Copies one file block by block and calls melde with the source, the destination's short name and
// then a position after each block. An empty source is refused like one that cannot be opened.
bool TFileBaseSS::blockKopie(const QString &source, const QString &dest, const QString &sourcekurz,
                             const std::function<void(Schritt, int32_t, const QString &)> &melde)
{
    std::vector<char> puffer;
    try {
        // A failed allocation leaves the buffer empty and ends in the same message as an
        // unreadable source.
        puffer.resize(KopiePuffer);
    } catch (...) {
        puffer.clear();
    }
    TFileSS quelle(source, eFileFile, false, true, 1);
    const int32_t datum = quelle.getFileDate();
    const bool offen = quelle.open();
    const int64_t groesse = offen ? quelle.size() : 0;
    // Reported before the checks, so the display already names the source when the error message
    // appears.
    melde(Schritt::Quelle, 0, source);
    if (!offen || puffer.empty() || groesse <= 0) {
        fehler(QStringLiteral("Fehler beim Öffnen von") + QLatin1Char('\r') + source);
        return false;
    }

    const QString ziel = qdbase::findeDatei(dest);
    const QString temp = freierTempName(ziel);
    bool erfolg = false;
    {
        TFileSS zielDatei(temp, eFileFile, true, false, 1);
        if (zielDatei.open()) {
            melde(Schritt::Ziel, 0, sourcekurz);
            int64_t summe = 0;
            for (;;) {
                int64_t n = 0;
                // KopiePuffer has to fit into 16 bits, since the block length is cast here and
                // again for SetBuf.
                if (!leseBlock(quelle, puffer.data(), uint16_t(KopiePuffer), n)) {
                    // Nothing read: the end of the source, unless the read failed.
                    if (n == 0) {
                        // Order matters: closing ends the writing, then the date is set, and only
                        // the finished file takes the destination's name.
                        zielDatei.close();
                        if (datum != -1)
                            zielDatei.setFileDate(datum);
                        erfolg = ersetze(temp, ziel);
                    }
                    break;
                }
                if (!zielDatei.SetBuf(puffer.data(), uint16_t(n)))
                    break;
                summe += n;
                int32_t pos = 0;
                // Half of the bytes gives half of KopieSchritte. The upper limit holds the bar at
                // its end if the source grows during the copy.
                if (groesse > 0)
                    pos = std::min<int32_t>(
                        KopieSchritte, int32_t(double(summe) / double(groesse) * KopieSchritte));
                melde(Schritt::Fortschritt, pos, QString());
            }
        }
    }
    if (!erfolg) {
        // Whatever step failed, the partial temporary file goes; the destination was not touched.
        QFile::remove(temp);
        fehler(QStringLiteral("Fehler beim Kopieren von") + QLatin1Char('\r') + source);
    }
    return erfolg;
}

// Shows first the full source name, then sourcekurz, in the same text field. Events are processed
// at these two points only, not after each block.
bool TFileBaseSS::kopiere(const QString &source, const QString &dest, const QString &sourcekurz,
                          const TDateiFortschritt &anzeige)
{
    return blockKopie(source, dest, sourcekurz, [&](Schritt s, int32_t pos, const QString &text) {
        if (s == Schritt::Quelle || s == Schritt::Ziel) {
            if (anzeige.text)
                anzeige.text(text);
            nachrichtenLaufenLassen();
        } else if (s == Schritt::Fortschritt && anzeige.balken) {
            anzeige.balken(KopieSchritte, pos);
        }
    });
}

// Sends eKopieFInit twice, with the source and with sourcekurz, the second only once the
// destination is open. Progress calls pass 0 as the total, so the callee must remember the one
// from eKopieFInit.
bool TFileBaseSS::Kopiere(const QString &source, const QString &dest, const QString &sourcekurz,
                          const PFortschrittKopie &OnFortschritt)
{
    bool abbruch = false; // the copy runs to its end whatever the callee asks
    auto rufe = [&](enumKopieFortschritt m, int32_t akt, int32_t ges, const QString &text) {
        if (OnFortschritt)
            OnFortschritt(m, akt, ges, text, 0, 0, QString(), abbruch);
    };
    const bool ok =
        blockKopie(source, dest, sourcekurz, [&](Schritt s, int32_t pos, const QString &text) {
            if (s == Schritt::Quelle || s == Schritt::Ziel)
                rufe(eKopieFInit, 0, KopieSchritte, text);
            else if (s == Schritt::Fortschritt)
                rufe(eKopieFProgress, pos, 0, QString());
        });
    // Sent after a failure as well, so the callee can always close its display; success is told
    // only by the return value.
    rufe(eKopieFEnd, 0, 0, QString());
    return ok;
}
