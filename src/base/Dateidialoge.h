#pragma once
// Open, save and folder dialogs and the folder operations of the file-system service.
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The settings of an open or save dialog, kept between uses as a dialog component keeps them.
struct FileDialogComponent
{
    QString FileName;
    QString DefaultExt;
    QString Title;
    QString InitialDir;
    QString Filter; // "description|pattern|description|pattern..."
};

// What a file chooser is asked to show; fileName carries the proposal in and the choice out.
struct FileChoice
{
    bool open = true;
    QWidget *parent = nullptr;
    QString title;
    QString initialDir;
    QString defaultSuffix;
    QString nameFilters; // Qt form: "description (*.a *.b);;..."
    QString fileName;
};

struct FolderChoice
{
    QString caption;
    QString root;
    QString directory;
    bool editBox = false;
    bool showFiles = false;
    bool allowCreateDirs = true;
};

class FileShellOperations
{
public:
    // The dialogs the operations show; tests replace them. True when the user confirmed.
    using FileChooser = std::function<bool(FileChoice &)>;
    using FolderChooser = std::function<bool(FolderChoice &)>;
    static void setFileChooser(FileChooser chooser);
    static void setFolderChooser(FolderChooser chooser);
    // The desktop's own choosers, which the ui installs; used while no other one is set.
    static void setStandardChooser(FileChooser datei, FolderChooser ordner);

    // "Text (*.txt)|*.txt;*.asc|Alle|*.*" -> "Text (*.txt *.asc);;Alle (*.*)".
    static QString filterToQt(const QString &filter);
    // Qt name filters with any catch-all entry replaced by one "Alle Dateien (*)" at the end.
    static QString mitAllenDateien(const QString &qtFilter);
    // The folder an open or save dialog starts in: the given one when it exists, else the
    // folder of the last file chosen, else the documents folder (else home).
    static QString StartOrdner(const QString &initialDir);
    // The folder of the last file chosen in a dialog; kept in the user's settings.
    static QString LetzterOrdner();
    static void merkeLetztenOrdner(const QString &datei);

    // Folder operations. Copy and move take the content of fromDir into toDir (created when
    // missing): with komplett the subfolders too, otherwise the files only. overwrite 0
    // replaces existing files without asking; otherwise the user is asked for each.
    bool RenameDirXP(const QString &DirFrom, const QString &DirTo);
    bool CopyDirXP(const QString &fromDir, const QString &toDir, bool komplett, uint8_t overwrite,
                   QWidget *whandle);
    bool MoveDirXP(const QString &fromDir, const QString &toDir, bool komplett, uint8_t overwrite,
                   QWidget *whandle);
    // Deletes the folder with all its content (never into a wastebasket); without still the
    // user is asked first.
    bool DelDirXP(const QString &dir, bool still, QWidget *whandle);
    // Opens the file with the program associated with its type.
    bool MimeAusfuehren(const QString &Dateiname);

    bool OpenSaveFileDialog(QWidget *ParentHandle, const QString &DefExt, const QString &Filter,
                            const QString &InitialDir, const QString &Title, QString &FileName,
                            bool IsOpenDialog);
    bool OpenFileOrOpenDialog(QWidget *Parenthandle, FileDialogComponent &opendialog,
                              const QString &frage, const QString &dateiendung);
    bool SaveFileOrSaveDialog(QWidget *Parenthandle, FileDialogComponent &savedialog,
                              const QString &frage, const QString &dateiendung);
    bool AdvSelectDirectory(const QString &Caption, const QString &Root, QString &Directory,
                            bool EditBox, bool ShowFiles, bool AllowCreateDirs);
    bool SelectDirectory(const QString &caption, QString &neudir);
    QString HoleDateinameDlg(const QString &Frage, const QString &VorgabeDir,
                             const QString &Filter, const QString &Testname,
                             QString &ErgebnisNurDir, QString &ErgebnisNurName);
    QString SaveDateinameDlg(const QString &Frage, const QString &VorgabeDir,
                             const QString &VorgabeName, const QString &Filter,
                             const QString &Ext);

private:
    bool kopiereInhalt(const QString &von, const QString &nach, bool komplett, uint8_t overwrite,
                       bool verschieben);
};

// Filters of the file kinds the program reads, in the dialog component form.
namespace qddateifilter {
inline const QString ADIF = QStringLiteral("ADIF-Dateien (*.adi *.adif)|*.adi;*.adif");
inline const QString Text = QStringLiteral("Textdateien (*.csv *.txt)|*.csv;*.txt");
inline const QString DBase = QStringLiteral("dBase-Dateien (*.dbf)|*.dbf");
inline const QString Cabrillo = QStringLiteral("Cabrillo-Dateien (*.log *.cbr)|*.log;*.cbr");
inline const QString EDI = QStringLiteral("EDI-Dateien (*.edi)|*.edi");
inline const QString PDF = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf");
} // namespace qddateifilter

// The shell operations of the one file service (fileBaseSS()).
FileShellOperations &oFileShell();
