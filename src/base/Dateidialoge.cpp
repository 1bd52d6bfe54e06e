/*
 * Shows file and folder choosers and copies, moves, renames or deletes folders. The choosers are
 * installed from outside and kept in one static pair per kind, shared by the whole process; with
 * none installed a dialog counts as cancelled. File dialogs of all forms end in
 * OpenSaveFileDialog, which picks the start folder, converts the filter and, after a confirmed
 * choice, stores that folder in the settings for the next dialog. Copying and moving share the
 * recursive kopiereInhalt, behind checks that refuse blank paths and the root.
 */
#include "base/Dateidialoge.h"

#include "base/FileBaseSS.h"

#include "base/BaseHooks.h"
#include "base/DialogDienste.h"
#include "base/Sprache.h"
#include "base/Programm.h"
#include "base/oMessages.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// The chooser a caller installed, and the standard one behind it; one pair per kind.
template <class Chooser> struct Waehler
{
    // An empty function means "not set", so installing an empty one brings the standard chooser
    // back.
    Chooser gesetzt;
    Chooser standard;

    // Runs the installed chooser, else the standard one; false when neither is there.
    template <class Choice> bool waehle(Choice &c) const
    {
        const Chooser &w = gesetzt ? gesetzt : standard;
        return w && w(c);
    }
};

// The function's static gives one instance per chooser type, created on first use, so a chooser
// can be installed at any time before the first dialog.
template <class Chooser> Waehler<Chooser> &waehler()
{
    static Waehler<Chooser> w;
    return w;
}

// Null when no service is installed; the dialog then simply has no parent window.
QWidget *aktivesFenster()
{
    const auto &d = qdbase::dialogDienste();
    return d.aktivesFenster ? d.aktivesFenster() : nullptr;
}

// A folder name the operations refuse to work on: empty, or the file system's root.
bool unbrauchbar(const QString &dir)
{
    // Qt takes an empty path for the current folder, so without this test an empty argument to
    // DelDirXP would delete the working folder.
    if (dir.trimmed().isEmpty())
        return true;
    return QDir(dir).isRoot();
}

// Asks before kopiereInhalt removes an existing target; with overwrite 0 it agrees at once,
// otherwise the question comes again for each file.
bool ersetzenErlaubt(const QString &ziel, uint8_t overwrite)
{
    if (overwrite == 0)
        return true;
    return oMessages().qvJaNeinFrage(
        Sprachtext(QStringLiteral("Datei ersetzen")), QString(),
        Sprachtext(QStringLiteral("Die Datei ist bereits vorhanden:")) +
            QLatin1Char('\n') + ziel + QLatin1Char('\n') +
            Sprachtext(QStringLiteral("Soll sie ersetzt werden?")),
        false);
}

} // namespace

FileShellOperations &oFileShell()
{
    return fileBaseSS();
}

void FileShellOperations::setFileChooser(FileChooser chooser)
{
    waehler<FileChooser>().gesetzt = std::move(chooser);
}

void FileShellOperations::setFolderChooser(FolderChooser chooser)
{
    waehler<FolderChooser>().gesetzt = std::move(chooser);
}

void FileShellOperations::setStandardChooser(FileChooser datei, FolderChooser ordner)
{
    waehler<FileChooser>().standard = std::move(datei);
    waehler<FolderChooser>().standard = std::move(ordner);
}

// Walks the parts in pairs of description and pattern list. A last part without a partner is
// dropped, and an empty filter yields an empty string.
QString FileShellOperations::filterToQt(const QString &filter)
{
    const QStringList teile = filter.split(QLatin1Char('|'));
    QStringList filter2;
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        QString text = teile[i].trimmed();
        // A description that shows its patterns already: Qt appends them itself.
        static const QRegularExpression klammer(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        // Cuts the bracket at the end, so "Textdateien (*.csv *.txt)" becomes "Textdateien" and
        // the patterns, rebuilt from the second part, appear once and not twice.
        text.remove(klammer);
        QStringList muster = teile[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &m : muster)
            m = m.trimmed();
        filter2 << text + QStringLiteral(" (") + muster.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filter2.join(QStringLiteral(";;"));
}

// Expects the form filterToQt returns. An empty input gives just the catch-all entry, so a dialog
// without a filter still shows files.
QString FileShellOperations::mitAllenDateien(const QString &qtFilter)
{
    static const QRegularExpression muster(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    QStringList ergebnis;
    for (const QString &eintrag : qtFilter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = muster.match(eintrag);
        // An entry is dropped only when every pattern in its last bracket is a catch-all: "Alle
        // (*.*)" goes, "Text (*.txt *.*)" stays. An entry without a bracket stays, one with an
        // empty bracket goes.
        bool alles = m.hasMatch();
        if (alles)
            for (const QString &p : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                alles = alles && (p == QLatin1String("*") || p == QLatin1String("*.*"));
        if (!alles)
            ergebnis << eintrag;
    }
    ergebnis << Sprachtext(QStringLiteral("Alle Dateien")) + QStringLiteral(" (*)");
    return ergebnis.join(QStringLiteral(";;"));
}

namespace {

// Name of the settings value; LetzterOrdner reads and merkeLetztenOrdner writes it, so both must
// use the same one.
const QString kLetzterOrdner = QStringLiteral("LetzterDateiOrdner");

// The kernel's and devices' pseudo folders: a dialog opened there lists thousands of
// entries that change while it reads them, so they are never a start folder.
bool systemOrdner(const QString &ordner)
{
    // The canonical path resolves links, so a link into /proc is recognised too. For a folder that
    // does not exist it is empty and matches nothing.
    const QString pfad = QFileInfo(ordner).canonicalFilePath();
    for (const char *wurzel : {"/proc", "/sys", "/dev"}) {
        const QString w = QString::fromLatin1(wurzel);
        // The added slash keeps the comparison to whole folder names: "/dev/shm" matches, "/devel"
        // does not.
        if (pfad == w || pfad.startsWith(w + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Applied both when a folder is stored and when it is read back, because a stored folder may have
// been deleted in the meantime.
bool startOrdnerTauglich(const QString &ordner)
{
    return !ordner.isEmpty() && QFileInfo(ordner).isDir() && !systemOrdner(ordner);
}

} // namespace

QString FileShellOperations::LetzterOrdner()
{
    return qdplatform::Registry::readString(qdplatform::Registry::QardistoKey, kLetzterOrdner);
}

void FileShellOperations::merkeLetztenOrdner(const QString &datei)
{
    const QFileInfo fi(datei);
    // A file about to be saved need not exist yet; it is then no folder, and its parent is taken.
    // The path is stored absolute so that it does not depend on the working folder of a later run.
    const QString ordner = fi.isDir() ? fi.absoluteFilePath() : fi.absolutePath();
    if (!datei.isEmpty() && startOrdnerTauglich(ordner))
        qdplatform::Registry::writeTo(qdplatform::RegistryRoot::CurrentUser,
                                      qdplatform::Registry::QardistoKey, kLetzterOrdner, ordner);
}

// Tries the candidates in order and takes the first usable one. The home folder at the end is
// returned unchecked, so the result does not depend on the working folder.
QString FileShellOperations::StartOrdner(const QString &initialDir)
{
    if (startOrdnerTauglich(initialDir))
        return initialDir;
    const QString letzter = LetzterOrdner();
    if (startOrdnerTauglich(letzter))
        return letzter;
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir())
        return dokumente;
    return QDir::homePath();
}

// Refuses an existing target, whether file or folder, so a rename never merges into or replaces
// something.
bool FileShellOperations::RenameDirXP(const QString &DirFrom, const QString &DirTo)
{
    if (unbrauchbar(DirFrom) || unbrauchbar(DirTo) || !QFileInfo(DirFrom).isDir() ||
        QFileInfo::exists(DirTo))
        return false;
    return QDir().rename(DirFrom, DirTo);
}

// Works through one folder level and calls itself for subfolders. A failure on one entry does not
// stop the rest: the result is false if anything failed, while the other entries are still
// processed.
bool FileShellOperations::kopiereInhalt(const QString &von, const QString &nach, bool komplett,
                                        uint8_t overwrite, bool verschieben)
{
    if (!QDir().mkpath(nach))
        return false;
    bool ok = true;
    const QDir quelle(von);
    // The list is complete before the first file is touched, so entries moved away during the loop
    // do not disturb it. Hidden and system entries belong to it; otherwise a moved folder would
    // never become empty.
    const auto eintraege =
        quelle.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &fi : eintraege) {
        const QString ziel = QDir(nach).filePath(fi.fileName());
        // A link to a folder is not descended into, which keeps the recursion inside the source
        // tree and out of link cycles.
        if (fi.isDir() && !fi.isSymLink()) {
            if (!komplett)
                continue;
            // The call stands before "&& ok" on purpose: the other way round, one earlier failure
            // would skip all later subfolders.
            ok = kopiereInhalt(fi.filePath(), ziel, komplett, overwrite, verschieben) && ok;
            // rmdir removes only an empty folder, so a subfolder still holding files that failed
            // or were declined stays in place.
            if (verschieben)
                QDir().rmdir(fi.filePath());
            continue;
        }
        // exists() follows links and is false for a dangling one, which would still block the new
        // file; hence the second test.
        if (QFileInfo::exists(ziel) || QFileInfo(ziel).isSymLink()) {
            // A declined replacement is not an error: ok keeps its value, and in a move the source
            // file stays where it is.
            if (!ersetzenErlaubt(ziel, overwrite))
                continue;
            // QFile::copy and QFile::rename do not overwrite, so the old file has to go first. A
            // folder of the same name cannot be removed this way and counts as a failure.
            if (!QFile::remove(ziel)) {
                ok = false;
                continue;
            }
        }
        // When renaming fails, the file is copied and the source removed only after the copy
        // succeeded.
        if (verschieben)
            ok = (QFile::rename(fi.filePath(), ziel) ||
                  (QFile::copy(fi.filePath(), ziel) && QFile::remove(fi.filePath()))) &&
                 ok;
        else
            ok = QFile::copy(fi.filePath(), ziel) && ok;
    }
    return ok;
}

namespace {

// Copying or moving needs two usable folders, the source existing and not the target itself.
bool ordnerPaarBrauchbar(const QString &fromDir, const QString &toDir)
{
    if (unbrauchbar(fromDir) || unbrauchbar(toDir) || !QFileInfo(fromDir).isDir())
        return false;
    // Absolute paths are compared so that "daten" and "/home/daten" count as equal when the
    // working folder is /home. With equal folders each file would be its own target and be deleted
    // before it could be copied.
    return QDir(fromDir).absolutePath() != QDir(toDir).absolutePath();
}

} // namespace

bool FileShellOperations::CopyDirXP(const QString &fromDir, const QString &toDir, bool komplett,
                                    uint8_t overwrite, QWidget *)
{
    if (!ordnerPaarBrauchbar(fromDir, toDir))
        return false;
    return kopiereInhalt(fromDir, toDir, komplett, overwrite, false);
}

bool FileShellOperations::MoveDirXP(const QString &fromDir, const QString &toDir, bool komplett,
                                    uint8_t overwrite, QWidget *)
{
    if (!ordnerPaarBrauchbar(fromDir, toDir))
        return false;
    // The quick way renames the whole tree at once. It needs komplett, since a rename takes the
    // subfolders along, and a target that does not exist, since there is nothing to merge. If it
    // fails, the content is moved entry by entry.
    if (komplett && !QFileInfo::exists(toDir) && QDir().rename(fromDir, toDir))
        return true;
    const bool ok = kopiereInhalt(fromDir, toDir, komplett, overwrite, true);
    QDir().rmdir(fromDir); // only when nothing is left in it
    return ok;
}

// False covers a refused path, a "no" from the user and a deletion that did not remove everything.
bool FileShellOperations::DelDirXP(const QString &dir, bool still, QWidget *)
{
    if (unbrauchbar(dir) || !QFileInfo(dir).isDir())
        return false;
    if (!still &&
        !oMessages().qvJaNeinFrage(
            Sprachtext(QStringLiteral("Ordner löschen")), QString(),
            Sprachtext(QStringLiteral("Soll der Ordner mit seinem ganzen Inhalt gelöscht werden?")) +
                QLatin1Char('\n') + dir,
            false))
        return false;
    return QDir(dir).removeRecursively();
}

bool FileShellOperations::MimeAusfuehren(const QString &Dateiname)
{
    return qdplatform::shell::openLocalFile(Dateiname);
}

// FileName goes in as the proposal and is changed only when the user confirms; after a cancel it
// and the remembered folder are as before.
bool FileShellOperations::OpenSaveFileDialog(QWidget *ParentHandle, const QString &DefExt,
                                             const QString &Filter, const QString &InitialDir,
                                             const QString &Title, QString &FileName,
                                             bool IsOpenDialog)
{
    FileChoice c;
    c.open = IsOpenDialog;
    c.parent = ParentHandle;
    c.fileName = FileName.left(260);
    c.title = Title;
    // Never the working folder: the given one, the last one used or the documents.
    c.initialDir = StartOrdner(InitialDir);
    c.defaultSuffix = DefExt;
    // The order matters: mitAllenDateien looks for the bracketed patterns and ";;" separators that
    // filterToQt produces.
    c.nameFilters = mitAllenDateien(filterToQt(Filter));
    if (!waehler<FileChooser>().waehle(c))
        return false;
    FileName = c.fileName;
    merkeLetztenOrdner(FileName);
    return true;
}

namespace {

// A file dialog filled from and answering into its component.
bool dialogMitKomponente(FileShellOperations &f, QWidget *Parenthandle, FileDialogComponent &dialog,
                         const QString &frage, const QString &dateiendung, bool oeffnen)
{
    QString name = dialog.FileName;
    if (!f.OpenSaveFileDialog(Parenthandle, dateiendung.isEmpty() ? dialog.DefaultExt : dateiendung,
                              dialog.Filter, dialog.InitialDir,
                              frage.isEmpty() ? dialog.Title : frage, name, oeffnen))
        return false;
    dialog.FileName = name;
    return true;
}

} // namespace

bool FileShellOperations::OpenFileOrOpenDialog(QWidget *Parenthandle,
                                               FileDialogComponent &opendialog,
                                               const QString &frage, const QString &dateiendung)
{
    return dialogMitKomponente(*this, Parenthandle, opendialog, frage, dateiendung, true);
}

bool FileShellOperations::SaveFileOrSaveDialog(QWidget *Parenthandle,
                                               FileDialogComponent &savedialog,
                                               const QString &frage, const QString &dateiendung)
{
    return dialogMitKomponente(*this, Parenthandle, savedialog, frage, dateiendung, false);
}

// Directory is both proposal and result. A proposal that is no existing folder is emptied before
// the dialog, so it comes back empty even after a cancel.
bool FileShellOperations::AdvSelectDirectory(const QString &Caption, const QString &Root,
                                             QString &Directory, bool EditBox, bool ShowFiles,
                                             bool AllowCreateDirs)
{
    if (!QFileInfo(Directory).isDir())
        Directory.clear();
    FolderChoice c;
    c.caption = Caption;
    c.root = Root;
    c.directory = Directory;
    c.editBox = EditBox;
    c.showFiles = ShowFiles;
    c.allowCreateDirs = AllowCreateDirs;
    if (!waehler<FolderChooser>().waehle(c))
        return false;
    Directory = c.directory.left(260);
    return true;
}

bool FileShellOperations::SelectDirectory(const QString &, QString &neudir)
{
    // The working folder is saved here and set again after the dialog, on cancel as well, so a
    // chooser that changes it does not affect relative paths elsewhere.
    const QString merken = QDir::currentPath();
    const QFileInfo fi(neudir);
    // A folder must be readable to be listed and executable to be entered; a proposal lacking
    // either is dropped.
    if (neudir.isEmpty() || !fi.isDir() || !fi.isReadable() || !fi.isExecutable())
        neudir.clear();
    const bool ok = AdvSelectDirectory(Sprachtext(QStringLiteral("Ordner wählen:")),
                                       QString(), neudir, false, false, true);
    QDir::setCurrent(merken);
    return ok;
}

QString FileShellOperations::HoleDateinameDlg(const QString &Frage, const QString &VorgabeDir,
                                              const QString &Filter, const QString &Testname,
                                              QString &ErgebnisNurDir, QString &ErgebnisNurName)
{
    // Cleared before the dialog so that a cancel leaves no parts of an earlier choice in the
    // caller's variables.
    ErgebnisNurDir.clear();
    ErgebnisNurName.clear();
    FileDialogComponent dlg;
    dlg.InitialDir = VorgabeDir;
    dlg.Filter = Filter;
    if (!OpenFileOrOpenDialog(aktivesFenster(), dlg, Frage, QString()))
        return QString();
    const QString ergebnis = dlg.FileName;
    const QFileInfo fi(ergebnis);
    ErgebnisNurDir = fi.path();
    ErgebnisNurName = fi.fileName();
    // Testname may be any part of the file name, in any case: "log" accepts "MyLOG.adi". A
    // mismatch is reported, and the chosen path is still returned.
    if (!Testname.isEmpty() && !fi.fileName().toUpper().contains(Testname.toUpper()))
        oMessages().qvFehler(Sprachtext(QStringLiteral("Datei nicht gefunden:")) +
                             QLatin1Char(' ') + Testname);
    return ergebnis;
}

QString FileShellOperations::SaveDateinameDlg(const QString &Frage, const QString &VorgabeDir,
                                              const QString &VorgabeName, const QString &Filter,
                                              const QString &Ext)
{
    FileDialogComponent dlg;
    // A folder that does not exist is not passed on; InitialDir stays empty and StartOrdner picks
    // the start folder.
    if (VorgabeDir.isEmpty() || QFileInfo(VorgabeDir).isDir())
        dlg.InitialDir = VorgabeDir;
    dlg.Filter = Filter;
    if (!VorgabeName.isEmpty())
        dlg.FileName = (VorgabeDir.isEmpty() ? QString() : qdbase::mitTrenner(VorgabeDir)) +
                       VorgabeName;
    if (!SaveFileOrSaveDialog(aktivesFenster(), dlg, Frage, Ext))
        return QString();
    QString name = dlg.FileName;
    // The dot is added here, so Ext comes without one: "Liste" with Ext "txt" becomes "Liste.txt".
    // The comparison ignores case, so "Liste.TXT" stays as it is.
    if (!Ext.isEmpty() && !name.toUpper().contains(QLatin1Char('.') + Ext.toUpper()))
        name += QLatin1Char('.') + Ext;
    return name;
}
