/*
 * Drives the file and folder dialogs and the folder operations without a user at the screen. A
 * replaceable chooser hook stands in for the file dialog: a test sets the answer, calls the shell
 * function, then checks both the recorded request and the returned path. Message forms are
 * answered by a ModalAnswer that presses a named button and counts its calls. Hooks, working
 * folder and registry store are shared by the process, so a test that changes one puts it back
 * before the next test runs. The folder operations work on real files in scratch folders.
 */
#include "base/Dateidialoge.h"
#include "support/modal_runner.h"
#include "platform/registry.h"
#include "support/scratch.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace dateidialoge_test {

namespace {

// Gives a marker text for a file that can't be opened, so a missing file is not mistaken for an
// empty one and shows up in the failure message.
QByteArray lies(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// A file chooser that records what it was asked and answers as told.
struct TestDateiwahl
{
    // Decides between confirm and cancel; a test may switch it between two calls, since the hook
    // reads it on each call.
    bool bestaetigen = true;
    QString antwort;
    // Holds the last request only; a further dialog call overwrites it.
    FileChoice gefragt;
    int aufrufe = 0;
    TestDateiwahl()
    {
        // The hook captures this, so the object must stay where it is for as long as the hook is
        // installed.
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            ++aufrufe;
            // Copied before the answer is written, so gefragt.fileName keeps the proposed name and
            // not the chosen one.
            gefragt = c;
            if (bestaetigen)
                c.fileName = antwort;
            return bestaetigen;
        });
    }
    // Takes the hook out before the object it points to is gone; a later dialog call would
    // otherwise write into dead memory.
    ~TestDateiwahl() { FileShellOperations::setFileChooser({}); }
};

} // namespace

TEST(SaveDateinameDlg, AppendsTheExtensionUnlessTheNameHasIt)
{
    // The extension counts as present wherever it occurs in the name and in any case. So "log.txt"
    // asked for with "adi" becomes "log.txt.adi", and an empty extension appends nothing.
    struct Fall
    {
        const char *ext;
        const char *gewaehlt;
        const char *ergebnis;
    } faelle[] = {
        {"txt", "/daten/brief", "/daten/brief.txt"},
        {"txt", "/daten/BRIEF.TXT", "/daten/BRIEF.TXT"},
        {"txt", "/daten/brief.Txt", "/daten/brief.Txt"},
        {"txt", "/daten/brief.txt.alt", "/daten/brief.txt.alt"}, // ".TXT" occurs in it
        {"adi", "/daten/log.txt", "/daten/log.txt.adi"},
        {"", "/daten/brief", "/daten/brief"},
    };
    TestDateiwahl wahl;
    for (const auto &fall : faelle) {
        wahl.antwort = QString::fromUtf8(fall.gewaehlt);
        EXPECT_EQ(oFileShell().SaveDateinameDlg(QStringLiteral("Speichern unter"), QString(),
                                                QString(), QStringLiteral("Text|*.txt"),
                                                QString::fromLatin1(fall.ext)),
                  QString::fromUtf8(fall.ergebnis))
            << fall.gewaehlt;
    }
    // A cancel must give an empty string, not a bare ".txt" made by appending the extension to
    // nothing.
    wahl.bestaetigen = false;
    EXPECT_EQ(oFileShell().SaveDateinameDlg(QStringLiteral("Speichern"), QString(), QString(),
                                            QString(), QStringLiteral("txt")),
              QString());
}

TEST(SaveDateinameDlg, ProposesFolderAndNameToTheChooser)
{
    qdtest::ScratchDataFolder ordner;
    TestDateiwahl wahl;
    // The answer lies in an existing folder, which the second call below relies on as the last
    // folder used.
    wahl.antwort = ordner.file(QStringLiteral("export.qdl"));
    oFileShell().SaveDateinameDlg(QStringLiteral("Label exportieren"), ordner.path(),
                                  QStringLiteral("karte.qdl"),
                                  QStringLiteral("Labels (*.qdl)|*.qdl|Alle Dateien|*.*"),
                                  QStringLiteral("qdl"));
    EXPECT_FALSE(wahl.gefragt.open);
    EXPECT_EQ(wahl.gefragt.title, QStringLiteral("Label exportieren"));
    EXPECT_EQ(wahl.gefragt.initialDir, ordner.path());
    EXPECT_EQ(wahl.gefragt.fileName, ordner.path() + QStringLiteral("karte.qdl"));
    EXPECT_EQ(wahl.gefragt.defaultSuffix, QStringLiteral("qdl"));
    EXPECT_EQ(wahl.gefragt.nameFilters, QStringLiteral("Labels (*.qdl);;Alle Dateien (*)"));

    // A start folder that does not exist is not used: the folder of the last choice is.
    const QString fehlt = ordner.path() + QStringLiteral("gibtsnicht");
    oFileShell().SaveDateinameDlg(QString(), fehlt, QStringLiteral("a.txt"), QString(),
                                  QStringLiteral("txt"));
    // Compared as QDir because the two paths may differ in a trailing slash, which a string
    // comparison would count as a difference.
    EXPECT_EQ(QDir(wahl.gefragt.initialDir), QDir(ordner.path()));
    // The proposed name still carries the missing folder; just the start folder falls back.
    EXPECT_EQ(wahl.gefragt.fileName, fehlt + QStringLiteral("/a.txt"));
}

TEST(HoleDateinameDlg, WrongFileShowsTheErrorAndStillReturnsThePath)
{
    TestDateiwahl wahl;
    wahl.antwort = QStringLiteral("/import/andere.dat");
    QString meldung;
    // The label is read while the form is still open, as part of answering it; the text is kept in
    // meldung for the checks after the call.
    qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnAbbrechen"), [&](TqvForm &f) {
        meldung = f.findChild<QLabel *>(QStringLiteral("Label2"))->text();
    }));
    QString dir, name;
    EXPECT_EQ(oFileShell().HoleDateinameDlg(QStringLiteral("Datei wählen"), QStringLiteral("/import"),
                                            QStringLiteral("Daten|*.dat"), QStringLiteral("vx6pro"),
                                            dir, name),
              QStringLiteral("/import/andere.dat"));
    // The folder comes back without a trailing slash, and the name with its extension.
    EXPECT_EQ(dir, QStringLiteral("/import"));
    EXPECT_EQ(name, QStringLiteral("andere.dat"));
    EXPECT_EQ(meldung, QStringLiteral("Datei nicht gefunden: vx6pro"));
    EXPECT_EQ(antwort.classes, QStringList{QStringLiteral("TFehlerForm")});
    EXPECT_TRUE(wahl.gefragt.open);
    EXPECT_EQ(wahl.gefragt.title, QStringLiteral("Datei wählen"));
    EXPECT_TRUE(wahl.gefragt.defaultSuffix.isEmpty());

    // The test name found in any case: no message.
    wahl.antwort = QStringLiteral("/import/VX6PRO.DAT");
    oFileShell().HoleDateinameDlg(QString(), QString(), QString(), QStringLiteral("vx6pro"), dir,
                                  name);
    // The count covers both calls: one message from the first, none from the second.
    EXPECT_EQ(antwort.calls, 1);

    // Cancelled: empty result and out-parameters.
    wahl.bestaetigen = false;
    // dir and name still hold the values of the call before, so this shows that a cancel clears
    // them.
    EXPECT_EQ(oFileShell().HoleDateinameDlg(QString(), QString(), QString(), QString(), dir, name),
              QString());
    EXPECT_TRUE(dir.isEmpty());
    EXPECT_TRUE(name.isEmpty());
}

TEST(DialogKomponente, TakesOverridesAndKeepsTheNameWhenCancelled)
{
    TestDateiwahl wahl;
    FileDialogComponent dlg{QStringLiteral("/alt/name.txt"), QStringLiteral("txt"),
                            QStringLiteral("Öffnen"), QDir::tempPath(), QStringLiteral("T|*.txt")};
    wahl.bestaetigen = false;
    // Empty title and suffix arguments leave the component's own values in force, as the checks
    // below show; the next call passes both and they win.
    EXPECT_FALSE(oFileShell().OpenFileOrOpenDialog(nullptr, dlg, QString(), QString()));
    EXPECT_EQ(dlg.FileName, QStringLiteral("/alt/name.txt"));
    EXPECT_EQ(wahl.gefragt.title, QStringLiteral("Öffnen"));
    EXPECT_EQ(wahl.gefragt.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(wahl.gefragt.initialDir, QDir::tempPath());

    wahl.bestaetigen = true;
    wahl.antwort = QStringLiteral("/neu/datei.csv");
    EXPECT_TRUE(oFileShell().SaveFileOrSaveDialog(nullptr, dlg, QStringLiteral("Frage"),
                                                  QStringLiteral("csv")));
    EXPECT_EQ(dlg.FileName, QStringLiteral("/neu/datei.csv"));
    EXPECT_EQ(wahl.gefragt.title, QStringLiteral("Frage"));
    EXPECT_EQ(wahl.gefragt.defaultSuffix, QStringLiteral("csv"));
    EXPECT_FALSE(wahl.gefragt.open);

    // The proposal holds at most 260 characters.
    QString lang = QStringLiteral("/") + QString(300, QLatin1Char('a'));
    oFileShell().OpenSaveFileDialog(nullptr, QString(), QString(), QString(), QString(), lang, true);
    EXPECT_EQ(wahl.gefragt.fileName.size(), 260);
}

TEST(DialogKomponente, StartsInTheGivenThenTheLastThenTheDocumentsFolder)
{
    qdtest::ScratchDataFolder ordner;
    // Fresh store files give the test an empty memory of folders, whatever earlier tests chose,
    // and keep its own choices out of the regular store.
    qdplatform::Registry::setStoreFiles(ordner.file(QStringLiteral("reg.ini")),
                                        ordner.file(QStringLiteral("sys.ini")));
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The folder must exist to be proposed as a start, and a bare test machine may not have one.
    ASSERT_TRUE(QDir().mkpath(dokumente));
    QDir(ordner.path()).mkpath(QStringLiteral("a"));
    QDir(ordner.path()).mkpath(QStringLiteral("b"));
    const QString a = ordner.path() + QStringLiteral("a");
    const QString b = ordner.path() + QStringLiteral("b");
    const QString arbeit = QDir::currentPath();
    QDir::setCurrent(b); // the working folder is never the proposal
    TestDateiwahl wahl;
    // Each call starts with an empty name, so no folder can slip in through a name left from the
    // call before.
    auto frage = [&](const QString &start) {
        QString name;
        return oFileShell().OpenSaveFileDialog(nullptr, QString(), QString(), start, QString(),
                                               name, true);
    };

    wahl.bestaetigen = false;
    frage(QString());
    EXPECT_EQ(wahl.gefragt.initialDir, dokumente) << "nothing chosen yet";
    wahl.bestaetigen = true;
    wahl.antwort = a + QStringLiteral("/log.adi");
    frage(QString());
    // Two calls are needed: the request is recorded before the answer, so the first still shows
    // the documents folder and the second shows a.
    frage(QString());
    EXPECT_EQ(QDir(wahl.gefragt.initialDir), QDir(a)) << "the last folder used";
    // The chooser still answers with a file in a, so a remains the last folder used although the
    // dialog started in b.
    frage(b);
    EXPECT_EQ(wahl.gefragt.initialDir, b) << "a given folder comes first";
    wahl.bestaetigen = false; // a cancel keeps the last folder
    frage(QString());
    EXPECT_EQ(QDir(wahl.gefragt.initialDir), QDir(a));
    // A file put into the kernel's folders is not where the next dialog starts.
    wahl.bestaetigen = true;
    for (const char *pseudo : {"/proc/export.qd3", "/sys/kernel/export.qd3", "/dev/export.qd3"}) {
        wahl.antwort = QString::fromLatin1(pseudo);
        frage(QString());
        // The first call chooses the pseudo file, and the second shows where the next dialog
        // starts: still in a.
        frage(QString());
        EXPECT_EQ(QDir(wahl.gefragt.initialDir), QDir(a)) << pseudo;
        // Even when asked for by name, such a folder is refused as a start and the last usable one
        // takes its place.
        frage(QStringLiteral("/proc"));
        EXPECT_EQ(QDir(wahl.gefragt.initialDir), QDir(a)) << pseudo;
    }

    // Both settings outlive the test, and the scratch folder they point into is removed at its
    // end.
    QDir::setCurrent(arbeit);
    qdplatform::Registry::setStoreFiles(QString(), QString());
}

TEST(DialogKomponente, EveryFilterEndsWithAllFiles)
{
    // An all-files entry already in the list is moved to the end or rewritten, not doubled: "Alle
    // (*.*)" becomes "Alle Dateien (*)", and a leading one changes places with the pictures.
    struct Fall
    {
        const char *qt;
        const char *erwartet;
    } faelle[] = {
        {"ADIF (*.adi *.adif)", "ADIF (*.adi *.adif);;Alle Dateien (*)"},
        {"Text (*.txt);;Alle (*.*)", "Text (*.txt);;Alle Dateien (*)"},
        {"Alle Dateien (*);;Bilder (*.png *.jpg)", "Bilder (*.png *.jpg);;Alle Dateien (*)"},
        {"", "Alle Dateien (*)"},
    };
    for (const auto &fall : faelle)
        EXPECT_EQ(FileShellOperations::mitAllenDateien(QString::fromUtf8(fall.qt)),
                  QString::fromUtf8(fall.erwartet));
    TestDateiwahl wahl;
    QString name;
    oFileShell().OpenSaveFileDialog(nullptr, QString(), qddateifilter::ADIF, QString(), QString(),
                                    name, true);
    EXPECT_EQ(wahl.gefragt.nameFilters,
              QStringLiteral("ADIF-Dateien (*.adi *.adif);;Alle Dateien (*)"));
}

TEST(DialogKomponente, FilterTextsBecomeQtNameFilters)
{
    // The input alternates description and pattern, split by bars. Patterns go into brackets with
    // spaces for semicolons, and a pattern already in the description is not repeated. "*.*" stays
    // as it is here; turning it into "*" is the job of mitAllenDateien.
    struct Fall
    {
        const char *vcl;
        const char *qt;
    } faelle[] = {
        {"Textdateien (*.txt)|*.txt", "Textdateien (*.txt)"},
        {"ADIF|*.adi;*.adif|Alle Dateien (*.*)|*.*", "ADIF (*.adi *.adif);;Alle Dateien (*.*)"},
        {"", ""},
    };
    for (const auto &fall : faelle)
        EXPECT_EQ(FileShellOperations::filterToQt(QString::fromUtf8(fall.vcl)),
                  QString::fromUtf8(fall.qt));
}

TEST(SelectDirectory, UnsearchableFolderStartsWithoutSelectionAndKeepsTheCurrentFolder)
{
    qdtest::ScratchDataFolder ordner;
    const QString vorher = QDir::currentPath();
    FolderChoice gefragt;
    FileShellOperations::setFolderChooser([&](FolderChoice &c) {
        gefragt = c;
        QDir::setCurrent(ordner.path()); // a browser may move the current folder
        c.directory = ordner.path();
        return true;
    });
    // A folder that isn't there, so nothing can be preselected; the same variable receives the
    // choice.
    QString neu = ordner.path() + QStringLiteral("fehlt");
    EXPECT_TRUE(oFileShell().SelectDirectory(QStringLiteral("egal"), neu));
    EXPECT_TRUE(gefragt.directory.isEmpty());
    // The dialog shows this fixed caption although the call passed "egal".
    EXPECT_EQ(gefragt.caption, QStringLiteral("Ordner wählen:"));
    EXPECT_TRUE(gefragt.allowCreateDirs);
    EXPECT_FALSE(gefragt.showFiles);
    EXPECT_EQ(neu, ordner.path());
    EXPECT_EQ(QDir::currentPath(), vorher);

    // An existing folder is preselected; a cancel answers false.
    FileShellOperations::setFolderChooser([&](FolderChoice &c) {
        gefragt = c;
        return false;
    });
    QString da = ordner.path();
    EXPECT_FALSE(oFileShell().SelectDirectory(QString(), da));
    EXPECT_EQ(gefragt.directory, ordner.path());
    // The hook holds references to locals of this test and must be gone before they are.
    FileShellOperations::setFolderChooser({});
}

TEST(OrdnerOperationen, CopyReplacesWithoutAskingOnlyWithOverwriteZero)
{
    qdtest::ScratchDataFolder tmp;
    const QString von = tmp.path() + QStringLiteral("von");
    const QString nach = tmp.path() + QStringLiteral("nach");
    QDir().mkpath(von + QStringLiteral("/unter"));
    QDir().mkpath(nach);
    // The two versions of a.txt differ in content, so reading the target tells whether it was
    // replaced.
    tmp.writeFile(QStringLiteral("von/a.txt"), "neu");
    tmp.writeFile(QStringLiteral("von/unter/b.txt"), "b");
    tmp.writeFile(QStringLiteral("nach/a.txt"), "alt");

    {
        qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein")));
        // Declining to replace a file is not a failure: the result stays true and the old file is
        // kept.
        EXPECT_TRUE(oFileShell().CopyDirXP(von, nach, false, 1, nullptr));
        EXPECT_EQ(antwort.calls, 1); // asked, answered no
        EXPECT_EQ(lies(nach + QStringLiteral("/a.txt")), "alt");
        EXPECT_FALSE(QFileInfo::exists(nach + QStringLiteral("/unter"))); // files only
    }
    {
        // Should a question come up after all, it is answered with no and counted, so the test
        // fails instead of waiting for a click.
        qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein")));
        EXPECT_TRUE(oFileShell().CopyDirXP(von, nach, true, 0, nullptr));
        EXPECT_EQ(antwort.calls, 0);
        EXPECT_EQ(lies(nach + QStringLiteral("/a.txt")), "neu");
        EXPECT_EQ(lies(nach + QStringLiteral("/unter/b.txt")), "b");
        // The source must survive, which sets a copy apart from the move tested below.
        EXPECT_EQ(lies(von + QStringLiteral("/a.txt")), "neu");
    }
}

TEST(OrdnerOperationen, MoveRenameAndDelete)
{
    qdtest::ScratchDataFolder tmp;
    const QString von = tmp.path() + QStringLiteral("update");
    QDir().mkpath(von + QStringLiteral("/sub"));
    tmp.writeFile(QStringLiteral("update/x.dat"), "x");
    tmp.writeFile(QStringLiteral("update/sub/y.dat"), "y");
    const QString ziel = tmp.path() + QStringLiteral("programm");
    QDir().mkpath(ziel);
    // The target already exists and is filled with the contents of the source, subfolder included;
    // the source folder itself is not placed inside it.
    EXPECT_TRUE(oFileShell().MoveDirXP(von, ziel, true, 0, nullptr));
    EXPECT_EQ(lies(ziel + QStringLiteral("/x.dat")), "x");
    EXPECT_EQ(lies(ziel + QStringLiteral("/sub/y.dat")), "y");
    EXPECT_FALSE(QFileInfo::exists(von));

    const QString neu = tmp.path() + QStringLiteral("prog2");
    EXPECT_TRUE(oFileShell().RenameDirXP(ziel, neu));
    EXPECT_TRUE(QFileInfo(neu).isDir());
    // An existing folder is neither replaced nor merged into, so neu is still there for the
    // deletions below.
    EXPECT_FALSE(oFileShell().RenameDirXP(neu, tmp.path())); // target exists

    {
        qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein")));
        // Unlike a declined overwrite in CopyDirXP, a declined deletion returns false.
        EXPECT_FALSE(oFileShell().DelDirXP(neu, false, nullptr));
        EXPECT_EQ(antwort.calls, 1);
        EXPECT_TRUE(QFileInfo(neu).isDir());
    }
    {
        qdtest::ModalAnswer antwort(qdtest::press(QStringLiteral("BitBtnNein")));
        // The flag set to true skips the question, so the prepared no is not used and the folder
        // goes.
        EXPECT_TRUE(oFileShell().DelDirXP(neu, true, nullptr));
        EXPECT_EQ(antwort.calls, 0);
        EXPECT_FALSE(QFileInfo::exists(neu));
    }
}

TEST(OrdnerOperationen, EmptyOrRootFoldersAreRefused)
{
    qdtest::ScratchDataFolder tmp;
    const QString vorher = QDir::currentPath();
    // An empty path could resolve to the working folder. Moving into the scratch folder first
    // gives such a mistake a file to hit, bleibt.txt, and keeps it away from real data.
    QDir::setCurrent(tmp.path());
    tmp.writeFile(QStringLiteral("bleibt.txt"), "1");
    EXPECT_FALSE(oFileShell().DelDirXP(QString(), true, nullptr));
    EXPECT_FALSE(oFileShell().DelDirXP(QStringLiteral("/"), true, nullptr));
    EXPECT_FALSE(oFileShell().MoveDirXP(QString(), QString(), true, 0, nullptr));
    // Here the source is valid and the target alone is empty, which is enough for a refusal.
    EXPECT_FALSE(oFileShell().CopyDirXP(tmp.path(), QString(), true, 0, nullptr));
    EXPECT_TRUE(QFileInfo::exists(tmp.file(QStringLiteral("bleibt.txt"))));
    QDir::setCurrent(vorher);
}

} // namespace dateidialoge_test
