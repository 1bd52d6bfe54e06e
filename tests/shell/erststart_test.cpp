/*
 * Checks the first start of the program on a clean machine: how the shipped data reach the user's
 * documents folder, and what happens if they are already elsewhere, cannot be copied or do not
 * exist. The fixture redirects registry, documents folder, shipped data and current folder into a
 * scratch folder and replaces the folder dialog. Then starte() brings up the global data objects
 * and THauptWin::FormCreate() runs the search and the copying. A further start is played by
 * stoppe() and starte() with a new window, after the old one is gone.
 */
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbSetup.h"
#include "isam/IsamTabellen.h"
#include "data/dbbase.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "isam/IsamEngine.h"
#include "platform/registry.h"
#include "shell/HauptWin.h"
#include "shell/StartWin.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace erststart_test {

using qdplatform::Registry;

namespace {

// The start of the data without the program's tables: only the folders and databases count here.
class OhneTabellen : public THauptWinDienste
{
public:
    // Reports success without opening anything, so that the start does not stop at the tables.
    bool OeffneTabelle(enumHauptTabelle) override { return true; }
    void SchliesseTabelle(enumHauptTabelle) override {}
    void LeseSetups() override {}
    bool SchreibeSetups() override { return true; }
};

// Each window takes ownership of its services, so each one needs a new object.
std::unique_ptr<THauptWinDienste> ohneTabellen()
{
    return std::make_unique<OhneTabellen>();
}

// A clean machine: no registry values, an empty documents folder, the program in its own
// folder and the shipped data in share/qardisto.
class ErststartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both registry stores become files in the scratch folder, so the machine's real values
        // are neither read nor changed. This comes first, as the next call already writes to them.
        Registry::setStoreFiles(dir.file("reg/user.ini"), dir.file("reg/system.ini"));
        Registry::write("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                        "Personal", dir.path() + "Dokumente");
        QDir().mkpath(dir.path() + "Dokumente");
        QDir().mkpath(dir.path() + "prog");
        ASSERT_TRUE(qddata::createShippedDataDatabase(dir.path() + "share/qardisto"));
        ToVerzeichnisse::setShippedDataFolder(dir.path() + "share/qardisto");
        // Stands in for the folder dialog: counts the question and returns false, as if the user
        // had cancelled. A start that finds its data must leave wahlen at 0.
        FileShellOperations::setFolderChooser([this](FolderChoice &) {
            ++wahlen;
            return false;
        });
        altOrdner = QDir::currentPath();
        QDir::setCurrent(dir.path() + "prog");
        // Comes last, when registry, shipped folder and current folder are as the start is meant
        // to find them.
        starte();
    }
    void TearDown() override
    {
        // The databases lie in the scratch folder, so they are closed before the surroundings are
        // put back. The settings undone below hold for the whole process and would otherwise reach
        // the next test.
        stoppe();
        QDir::setCurrent(altOrdner);
        ToVerzeichnisse::setShippedDataFolder({});
        FileShellOperations::setFolderChooser({});
        Registry::setStoreFiles({}, {});
    }
    // Brings up the global objects as at program start. Tests call it again after stoppe() to play
    // another start on the same folders.
    void starte()
    {
        qddata::startSetups();
        qddata::startVerzeichnisse();
        qdisam::registerEngineFactory();
        qddata::startDBFkt();
        qddata::startDatSetup();
    }
    void stoppe()
    {
        // TearDown also runs when the assertion in SetUp has failed; starte() was then not reached
        // and there is nothing to close.
        if (oDBFkt) {
            QString offen;
            oDBFkt->Schliesse_Datenbanken(offen);
        }
        // Takes the objects down in the reverse order of starte(), after the databases are closed.
        qddata::stopDatSetup();
        qddata::stopDBFkt();
        qddata::stopVerzeichnisse();
        qddata::stopSetups();
    }

    qdtest::ScratchDataFolder dir;
    QString altOrdner;
    int wahlen = 0;
};

TEST_F(ErststartTest, ShippedDataLandsWhereTheSearchFindsItAndTheTablesStartEmpty)
{
    const QString daten = dir.path() + "Dokumente/Ovadex VQ/Qardisto/";
    // Installed shared data are readable by all.
    const QString geliefert = dir.path() + "share/qardisto/daten.db";
    // A plain file copy would carry these read rights for group and others along, so the check on
    // the copy below shows that they are really taken away.
    ASSERT_TRUE(QFile::setPermissions(geliefert, QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ReadGroup | QFile::ReadOther));
    {
        THauptWin w(ohneTabellen());
        ASSERT_TRUE(w.FormCreate());
        // The copy is the user's alone.
        EXPECT_EQ(QFileInfo(daten + "daten.db").permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        // The search succeeded by itself in the freshly filled folder, without asking the user.
        EXPECT_EQ(wahlen, 0);
        EXPECT_EQ(StartVerzeichnis, dir.path() + "prog/");
        EXPECT_EQ(oSetups->getExtern()->Programme.QardistoPfadDaten, daten);
        EXPECT_EQ(oSetups->getDirs()->DirDaten, daten);
        EXPECT_EQ(oSetups->getDirs()->DirTemp, daten + "temp/");
        EXPECT_EQ(oSetups->getDirs()->DirEMailQSL, daten + "EMailQSL/");
        EXPECT_EQ(oSetups->getDirs()->DirBackup, daten + "Backup/");
        EXPECT_EQ(oSetups->getDirs()->DirUpdate, daten + "Update/");
        EXPECT_TRUE(QFileInfo(daten + "temp").isDir());
        // The driver list keeps its own copy of the folders, which has to agree with the setups.
        EXPECT_EQ(sqliteDriverListe().ordner().DirDaten, daten);
        EXPECT_EQ(sqliteDriverListe().ordner().DirTemp, daten + "temp/");
        EXPECT_TRUE(qdisam::isamStarted());

        // The shipped file is a database, and the user's tables come up empty.
        sqlite3 *db = nullptr;
        // Without SQLITE_OPEN_CREATE a missing file is an error here instead of being quietly
        // created empty.
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(daten + "daten.db").constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // SQLite reads the file with the first statement, so this proves that it is a database.
        // The table also serves as a mark: if the next start copied the shipped file again, it
        // would be gone.
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE eigene(a)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The settings database is looked for in this folder, so it has to be set before TdbSetup
        // opens it; the file usereinstellungen.db is expected there afterwards.
        oSetups->getDirs()->DirEinstellungen = daten;
        TdbSetup qd(eSetupQd, eTreiberSQLite);
        EXPECT_TRUE(qd.mitopendb);
        // False because there is no first record, while mitopendb above shows that the table
        // itself was opened.
        EXPECT_FALSE(qd.Erste(1, eDBLimit1));
        EXPECT_EQ(qd.UsedRecs(), 0);
        EXPECT_TRUE(QFileInfo::exists(daten + "usereinstellungen.db"));
    }

    // The next start finds the same folder and leaves the data as they are.
    stoppe();
    // The window of the first start went with its block, so nothing of it refers to the objects
    // that were just taken down.
    starte();
    THauptWin w(ohneTabellen());
    ASSERT_TRUE(w.FormCreate());
    EXPECT_EQ(oSetups->getExtern()->Programme.QardistoPfadDaten, daten);
    EXPECT_EQ(wahlen, 0);
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(daten + "daten.db").constData(), &db, SQLITE_OPEN_READONLY,
                    nullptr);
    // Succeeds only if the user's table from the first start is still there.
    EXPECT_EQ(sqlite3_exec(db, "SELECT * FROM eigene", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// With the English file names the shipped "daten.db" is installed as "data.db", which the next
// start finds.
TEST_F(ErststartTest, EnglishFileNamesInstallTheShippedDataUnderTheirName)
{
    const QString daten = dir.path() + "Dokumente/Ovadex VQ/Qardisto/";
    {
        // Puts a table into the shipped file by which its copy can be recognised under the other
        // name.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.path() + "share/qardisto/daten.db"), &db),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE praefixe(a)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // An empty file of this name in the program's folder switches to the English file names. SetUp
    // has already started with the German ones, hence the reset that follows.
    dir.writeFile("prog/qd_e.txt", QByteArray());
    ToSQLiteDriverListe::resetFileNames();
    // Resets the names from its destructor, so that this also happens when an ASSERT leaves the
    // test early.
    struct Zurueck
    {
        ~Zurueck() { ToSQLiteDriverListe::resetFileNames(); }
    } zurueck;
    QStringList meldungen;
    qdtest::ModalAnswer antwort([&](TqvForm &form) {
        if (auto *l = form.findChild<QLabel *>(QStringLiteral("Label2")))
            meldungen << l->text();
        form.close();
    });
    // The first round installs the data, the second has to find them. Both begin with stoppe()
    // because SetUp, or the round before, has left the objects running.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        stoppe();
        starte();
        THauptWin w(ohneTabellen());
        ASSERT_TRUE(w.FormCreate());
        EXPECT_EQ(wahlen, 0);
        EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('|').toStdString();
        EXPECT_EQ(oSetups->getDirs()->DirDaten, daten);
        // The shipped name must not appear beside the English one, or there would be two copies of
        // the data.
        EXPECT_FALSE(QFileInfo::exists(daten + "daten.db"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(daten + "data.db").constData(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "SELECT * FROM praefixe", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
}

TEST_F(ErststartTest, DataFoundElsewhereGetsNoCopy)
{
    // An empty file is enough: the search goes by the name, and the tables are not opened here.
    dir.writeFile("anderswo/daten.db", "");
    // The folder is given without a closing slash; the setups are expected to hold it with one.
    Registry::write("Software\\Brisko\\Qardisto\\6", "Datenverzeichnis", dir.path() + "anderswo");
    THauptWin w(ohneTabellen());
    ASSERT_TRUE(w.FormCreate());
    EXPECT_EQ(oSetups->getDirs()->DirDaten, dir.path() + "anderswo/");
    // Not even the folder for the copy may be created when the data lie elsewhere.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "Dokumente/Ovadex VQ"));
}

TEST_F(ErststartTest, ShippedDataThatCannotBeCopiedSaysWhichFolder)
{
    const QString ziel = dir.path() + "Dokumente/Ovadex VQ/Qardisto/";
    // Each case blocks the copying in its own way and names the path that the message has to
    // quote: the folder if it cannot be made, the file if it cannot be written.
    struct Fall
    {
        const char *name;
        std::function<void()> versperre;
        QString genannt;
    } faelle[] = {
        // A file where the folder should go: the folder cannot be made.
        {"Ordner", [&] { dir.writeFile("Dokumente/Ovadex VQ", "x"); }, ziel},
        // A folder where the file should go: the file cannot be written.
        {"Datei", [&] { QDir().mkpath(ziel + "daten.db"); }, ziel + "daten.db"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The case before left a file or a folder in the way, so the documents folder is made anew
        // before the next obstacle is set up.
        QDir(dir.path() + "Dokumente").removeRecursively();
        QDir().mkpath(dir.path() + "Dokumente");
        f.versperre();
        stoppe();
        starte();
        // The chooser in SetUp counts for the whole test, so each case starts again from 0.
        wahlen = 0;
        QStringList meldungen;
        qdtest::ModalAnswer antwort([&](TqvForm &form) {
            if (auto *l = form.findChild<QLabel *>(QStringLiteral("Label2")))
                meldungen << l->text();
            form.close();
        });
        THauptWin w(ohneTabellen());
        w.FormCreate();
        // Two messages are due, the failed copy first and then the data not found. The assertion
        // also guards the access to meldungen[0] below.
        ASSERT_GE(meldungen.size(), 2);
        EXPECT_TRUE(meldungen[0].contains(QLatin1Char('"') + f.genannt + QLatin1Char('"')))
            << qPrintable(meldungen[0]);
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("mitgelieferten Daten")))
            << qPrintable(meldungen[0]);
        // The search then asks as before.
        EXPECT_EQ(wahlen, 1);
        EXPECT_TRUE(meldungen.contains(QStringLiteral("Daten nicht gefunden!")));
        // The replaced chooser cancels, so no data folder is set.
        EXPECT_TRUE(oSetups->getDirs()->DirDaten.isEmpty());
    }
}

TEST_F(ErststartTest, TheChooserOfAMissingDataFolderIsNotHiddenByTheStartScreen)
{
    // No shipped data and none found: the start asks for the folder.
    QDir().mkpath(dir.path() + "leer");
    // Replaces the folder set in SetUp by one without data, so there is nothing to copy and the
    // start has to ask.
    ToVerzeichnisse::setShippedDataFolder(dir.path() + "leer");
    QStringList gesehen;
    // Records the state at the very moment the dialog would open: whether the start screen exists
    // and whether it is visible. Looking after FormCreate() would be too late.
    FileShellOperations::setFolderChooser([&](FolderChoice &) {
        // Both the controller and its form can be null, so they are tested before the form is
        // asked whether it is visible.
        const bool start = oStartWinCtrl && oStartWinCtrl->StartWinForm;
        gesehen << (start ? QStringLiteral("Startbildschirm da") : QStringLiteral("keiner"))
                << (start && oStartWinCtrl->StartWinForm->isVisible()
                        ? QStringLiteral("sichtbar")
                        : QStringLiteral("verdeckt nichts"));
        return false;
    });
    QStringList meldungen;
    qdtest::ModalAnswer antwort([&](TqvForm &form) {
        if (auto *l = form.findChild<QLabel *>(QStringLiteral("Label2")))
            meldungen << l->text();
        form.close();
    });
    {
        THauptWin w(ohneTabellen());
        w.FormCreate();
        w.DisableTimer(&w);
    }
    // The start screen's controller is global and outlives the window, so it is released here for
    // the next test.
    freeStartWinCtrl();
    // The start screen exists but is hidden while the user chooses. Each question adds two
    // entries, so the comparison also shows that the start asked exactly once.
    EXPECT_EQ(gesehen, (QStringList{"Startbildschirm da", "verdeckt nichts"}));
    EXPECT_TRUE(meldungen.contains(QStringLiteral("Daten nicht gefunden!")));
}

} // namespace

} // namespace erststart_test
