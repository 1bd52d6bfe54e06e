/*
 * Checks how oVerzeichnisse searches for the data folders of two programs and how it turns the
 * entries of a folders file into paths. A test lays out marker files and registry values below the
 * scratch folder, calls a search or Finde, and compares the path it gets with the stored setting,
 * the registry and the captured dialogs. The fixture redirects the registry and replaces the
 * folder chooser, so the searches run without a real dialog. Calls within one test share the
 * stored folder, the registry and the growing lists of dialogs, so their order matters.
 */
#include "data/oVerzeichnisse.h"
#include "base/Dateidialoge.h"
#include "base/Programm.h"
#include "platform/registry.h"
#include "tablelayer.h"

namespace verzeichnisse_test {

using namespace qdtest;
using qdplatform::Registry;

namespace {

// The Windows key whose value "Personal" names the user's documents folder. SetUp points it below
// the scratch folder, which is why the chooser is expected to open in "Dokumente/" there.
const QString kShellFolders =
    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

class FolderSearchTest : public TableLayerTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it creates the setups object whose stored folders the
        // search reads and writes.
        TableLayerTest::SetUp();
        // Must come before the first write, so that the values land in two files of the scratch
        // folder.
        Registry::setStoreFiles(dir.file("reg/user.ini"), dir.file("reg/system.ini"));
        Registry::write(kShellFolders, "Personal", dir.path() + "Dokumente");
        QDir().mkpath(dir.path() + "Dokumente");
        // Stands in for the folder dialog: it logs the caption and the proposed folder, then
        // either reports a cancel (false) or hands back gewaehlt as the user's choice.
        FileShellOperations::setFolderChooser([this](FolderChoice &c) {
            wahlen << c.caption + "|" + c.directory;
            if (gewaehlt.isEmpty())
                return false;
            c.directory = gewaehlt;
            return true;
        });
        qddata::startVerzeichnisse();
    }
    void TearDown() override
    {
        // Stopped before the base fixture takes the setups down, the reverse of the order in
        // SetUp.
        qddata::stopVerzeichnisse();
        // The chooser captured this fixture, so it has to go before the fixture is destroyed.
        FileShellOperations::setFolderChooser({});
        Registry::setStoreFiles({}, {});
        TableLayerTest::TearDown();
    }
    // A folder below the scratch folder holding the given marker file.
    QString mitMarke(const QString &ordner, const QString &marke = "daten.db")
    {
        // The content is a mere "x", so a folder found this way was recognised by the file's name.
        // The returned path ends in a slash, the form in which the search is expected to report
        // folders.
        dir.writeFile(ordner + "/" + marke, "x");
        return dir.path() + ordner + "/";
    }
    // Sets the data folder registered for a version v of a program family, as under "Qardisto\6".
    // An empty wert takes that version out of the search again.
    void regWert(const char *v, const QString &wert, const char *familie = "Qardisto")
    {
        Registry::write(QStringLiteral("Software\\Brisko\\%1\\%2").arg(familie, v),
                        "Datenverzeichnis", wert);
    }
    // The setting in which a successful search leaves its folder, and which ends the next search
    // at once while it is filled.
    QString gespeichert() const { return oSetups->getExtern()->Programme.QardistoPfadDaten; }

    // One entry for each opening of the chooser, as "caption|proposed folder".
    QStringList wahlen;
    // The chooser's next answer; empty means cancelled.
    QString gewaehlt;
};

// The steps build on one another: what one step writes to the registry or the disk stays for the
// next, so they can't be reordered.
TEST_F(FolderSearchTest, SearchFollowsItsOrder)
{
    const QString start = dir.path() + "prog/";
    QDir().mkpath(start);
    const QString doku = mitMarke("Dokumente/Ovadex VQ/Qardisto");
    // A rival in the documents folder that must lose to "Ovadex VQ/Qardisto" in the third step.
    mitMarke("Dokumente/Qardisto 5");
    const QString r5 = mitMarke("reg5");
    const QString r6 = mitMarke("reg6");
    // The folder "leer6" is not created, so version 6 is registered without a marker and the
    // search has to go on to version 5.
    regWert("6", dir.path() + "leer6");
    regWert("5", dir.path() + "reg5");

    struct Schritt
    {
        const char *was;
        std::function<void()> vorher;
        QString erwartet;
    };
    const Schritt schritte[] = {
        {"registry 6 without the marker, then 5", [] {}, r5},
        {"registry 6 with the marker", [&] { regWert("6", dir.path() + "reg6"); }, r6},
        {"documents folder: the newest place first",
         [&] {
             regWert("6", QString());
             regWert("5", QString());
         },
         doku},
        {"the start folder before everything", [&] { mitMarke("prog"); }, start},
    };
    for (const Schritt &s : schritte) {
        SCOPED_TRACE(s.was);
        s.vorher();
        // Without this the folder stored by the previous step would be returned and the step would
        // test nothing.
        oSetups->getExtern()->Programme.QardistoPfadDaten.clear();
        EXPECT_EQ(oVerzeichnisse->GetQardistoPfadDaten(start, {}), s.erwartet);
        EXPECT_EQ(gespeichert(), s.erwartet);
    }
    // A search that succeeds asks nothing and reports nothing.
    EXPECT_TRUE(wahlen.isEmpty());
    EXPECT_TRUE(dialoge.isEmpty());

    // A stored folder ends the search at once.
    oSetups->getExtern()->Programme.QardistoPfadDaten = "/gespeichert/";
    // This folder has no marker, and the start folder has one since the last step, yet the stored
    // path comes back unchecked.
    EXPECT_EQ(oVerzeichnisse->GetQardistoPfadDaten(start, {}), "/gespeichert/");
}

// The documents folder holds a marker in the usual spelling. If the start folder were compared
// case by case, the search would pass over "Daten.DB" and end there.
TEST_F(FolderSearchTest, TheStartFolderFindsItsMarkerInAnyCase)
{
    const QString start = mitMarke("prog", "Daten.DB");
    mitMarke("prog", "QARDISTO.TXT");
    mitMarke("Dokumente/Ovadex VQ/Qardisto");
    EXPECT_EQ(oVerzeichnisse->GetQardistoPfadDaten(start, {}), start);
}

// With qardisto5.exe in the start folder, neither the daten.db beside it nor the folder registered
// for version 6 counts; the version 5 folder with vemp1001.dat wins. The stored "/alt/" neither
// ends this search nor is replaced by its result.
TEST_F(FolderSearchTest, OlderProgramInTheStartFolderSearchesItsOwnData)
{
    const QString start = mitMarke("prog", "qardisto5.exe");
    mitMarke("prog", "daten.db");
    mitMarke("reg6", "VEMP1001.DAT");
    regWert("6", dir.path() + "reg6");
    const QString r5 = mitMarke("reg5", "vemp1001.dat");
    regWert("5", dir.path() + "reg5");
    oSetups->getExtern()->Programme.QardistoPfadDaten = "/alt/";
    EXPECT_EQ(oVerzeichnisse->GetQardistoPfadDaten(start, {}), r5);
    EXPECT_EQ(gespeichert(), "/alt/");
}

TEST_F(FolderSearchTest, ChooserOnlyWhenNothingIsFound)
{
    const QString start = dir.path() + "prog/";
    // The chosen folder exists but holds no marker, so the choice is refused.
    gewaehlt = dir.path() + "falsch";
    QDir().mkpath(gewaehlt);
    EXPECT_TRUE(oVerzeichnisse->GetQardistoPfadDaten(start, {}).isEmpty());
    ASSERT_EQ(wahlen.size(), 1);
    EXPECT_EQ(wahlen[0], "Ordner wählen:|" + dir.path() + "Dokumente/");
    // First the notice before the chooser, then the error about the chosen folder.
    ASSERT_EQ(dialoge.size(), 2);
    EXPECT_TRUE(dialoge[0].contains("Datenbank nicht gefunden"));
    EXPECT_TRUE(dialoge[0].contains("Beim Start des Programms wurde die Datenbank nicht in "
                                    "folgendem Ordner gefunden: \"" +
                                    start + "\". Geben Sie"));
    EXPECT_TRUE(dialoge[1].contains("Daten nicht gefunden!"));
    // A refused choice must leave no trace in the setting or the registry, or the next start would
    // take it for the data folder.
    EXPECT_TRUE(gespeichert().isEmpty());
    EXPECT_TRUE(
        Registry::readString("Software\\Brisko\\Qardisto\\6", "Datenverzeichnis").isEmpty());

    // Here a cancel also ends in the error, unlike the family search further down.
    gewaehlt.clear(); // cancelled
    EXPECT_TRUE(oVerzeichnisse->GetQardistoPfadDaten(start, {}).isEmpty());
    EXPECT_TRUE(dialoge.last().contains("Daten nicht gefunden!"));

    const QString ok = mitMarke("gewaehlt");
    // Given without the closing slash; the result, the setting and the registry value all carry
    // it.
    gewaehlt = dir.path() + "gewaehlt";
    EXPECT_EQ(oVerzeichnisse->GetQardistoPfadDaten(start, {}), ok);
    EXPECT_EQ(gespeichert(), ok);
    EXPECT_EQ(Registry::readString("Software\\Brisko\\Qardisto\\6", "Datenverzeichnis"), ok);
}

// Version 4 and version 6 both point to reg4. Getting reg5 therefore shows that version 6 was
// skipped and that version 5 comes before version 4.
TEST_F(FolderSearchTest, FamilyDataFolder)
{
    const QString prog = dir.path() + "Ovadex 5/";
    QDir().mkpath(prog);
    const QString r4 = mitMarke("reg4", "VXVerzeichnisse.dat");
    regWert("6", r4, "Ovadex"); // not asked for a program below "Ovadex 5"
    regWert("4", r4, "Ovadex");
    const QString r5 = mitMarke("reg5", "VXVerzeichnisse.dat");
    regWert("5", r5, "Ovadex");
    EXPECT_EQ(oVerzeichnisse->GetOvadexPfadDaten(prog, {}), r5);
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadDaten, r5);

    // English installation: only the English folders file counts.
    oSetups->getExtern()->Programme.OvadexPfadDaten.clear();
    // The file vx_e.txt marks the start folder as English. The registry still names reg5, which
    // holds just the German folders file.
    const QString en = mitMarke("en", "vx_e.txt");
    mitMarke("en", "VXFolder.dat");
    EXPECT_EQ(oVerzeichnisse->GetOvadexPfadDaten(en, {}), en);
    EXPECT_TRUE(dialoge.isEmpty());
}

// Three calls in a row: a folder without the file, a cancel and a good folder. The dialog list is
// not cleared between them, so the counts add up.
TEST_F(FolderSearchTest, FamilyChooserWritesTheVersionFiveKey)
{
    StartVerzeichnis = dir.path() + "prog/";
    gewaehlt = dir.path() + "leer";
    QDir().mkpath(gewaehlt);
    EXPECT_TRUE(oVerzeichnisse->GetOvadexPfadDaten(dir.path() + "prog", {}).isEmpty());
    ASSERT_EQ(dialoge.size(), 2);
    EXPECT_TRUE(dialoge[0].contains("gefunden: \"" + dir.path() +
                                    "prog/\".) Geben Sie im folgenden Dialog an, wo sich die "
                                    "Daten des Programms befinden. (Standort der Datei "
                                    "VXVerzeichnisse.dat)"));
    // The error names the full path of the missing file, with the slash added after the chosen
    // folder.
    EXPECT_TRUE(dialoge[1].contains("Datei \"" + dir.path() +
                                    "leer/VXVerzeichnisse.dat\" nicht gefunden!"));
    EXPECT_EQ(wahlen, QStringList{"Ordner wählen:|" + dir.path() + "Dokumente/"});

    gewaehlt.clear(); // cancelled: the notice only, no error
    EXPECT_TRUE(oVerzeichnisse->GetOvadexPfadDaten(dir.path() + "prog", {}).isEmpty());
    // Two dialogs from the first call and one notice from this one.
    EXPECT_EQ(dialoge.size(), 3);
    EXPECT_FALSE(dialoge.last().contains("nicht gefunden!"));

    const QString ok = mitMarke("fam", "VXVerzeichnisse.dat");
    // This choice already ends in a slash, which must not be doubled.
    gewaehlt = ok;
    EXPECT_EQ(oVerzeichnisse->GetOvadexPfadDaten(dir.path() + "prog", {}), ok);
    EXPECT_EQ(Registry::readString("Software\\Brisko\\Ovadex\\5", "Datenverzeichnis"), ok);
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadDaten, ok);
}

TEST_F(FolderSearchTest, EntriesOfTheFoldersFile)
{
    const QString fam = dir.path() + "fam/";
    // Set beforehand so that no search is needed; relative entries are resolved against this
    // folder.
    oSetups->getExtern()->Programme.OvadexPfadDaten = fam;
    StartVerzeichnis = "/opt/qardisto/";
    QString v;
    // The folders file doesn't exist yet, and that is reported as false.
    EXPECT_FALSE(oVerzeichnisse->InitExtern());
    // Read in the system's code page when the file has no byte-order mark.
    dir.writeFile("fam/VXVerzeichnisse.dat",
                  "DirLogbuchAlt:X\\\r\nDirLogbuch:Logbuch\\\r\nDirImport:HotImport\\\r\n"
                  "DirEtc:etc\\\r\nL1:relativ\\wert\r\nDirDaten:\\\\server\\daten\\\r\n"
                  "DirStatistics:Englisch\\\r\nDirExport:Gr\xFC\xDF"
                  "e\\\r\n");
    ASSERT_TRUE(oVerzeichnisse->InitExtern());

    struct Fall
    {
        enumVerzeichnisse was;
        QString vorgabe, erwartet;
    };
    // An entry beats the default, and "DirLogbuchAlt" must not be taken for "DirLogbuch". Relative
    // paths go below fam, but ETC goes below StartVerzeichnis. L1 and the network path come back
    // unchanged. "DirStatistics" shows that the English key is accepted too. Contest has no entry,
    // so its absolute default stays and just gets forward slashes.
    const Fall faelle[] = {
        {eVerzeichnisLogbuch, "vorgabe", fam + "Logbuch/"},
        {eVerzeichnisImport, "", fam + "Import/"},
        {eVerzeichnisHotImport, "", fam + "HotImport/"},
        {eVerzeichnisETC, "", "/opt/qardisto/etc/"},
        {eVerzeichnisL1, "", "relativ\\wert"},
        {eVerzeichnisDaten, "", "\\\\server\\daten\\"},
        {eVerzeichnisStatistik, "", fam + "Englisch/"},
        {eVerzeichnisExport, "", fam + QString::fromUtf8("Grüße/")},
        {eVerzeichnisContest, "C:\\Contest", "C:/Contest"},
    };
    for (const Fall &f : faelle) {
        // Finde takes the default in v and overwrites it with the result.
        v = f.vorgabe;
        EXPECT_TRUE(oVerzeichnisse->Finde(f.was, v));
        EXPECT_EQ(v, f.erwartet) << int(f.was);
    }
    // The keys are compared letter for letter, down to the two blanks in "htmldruck  2".
    EXPECT_EQ(ToVerzeichnisse::kennungD(eVerzeichnisHTMLDruck2), "htmldruck  2");
    EXPECT_EQ(ToVerzeichnisse::kennungE(eVerzeichnisDatensicherungAuto), "DirBackupA");
    EXPECT_EQ(ToVerzeichnisse::kennungD(eVerzeichnisCallbook10), "Callbook10");
    EXPECT_EQ(ToVerzeichnisse::kennungD(eVerzeichnisExternADIF6), "ExternADIF6");

    // UTF-8 with its mark; after EntferneExtern only the rules for defaults apply.
    dir.writeFile("fam/VXVerzeichnisse.dat", "\xEF\xBB\xBF"
                                             "DirHilfe:H\xC3\xBC"
                                             "lfe\\\n");
    // A second InitExtern replaces the entries of the first. The bytes C3 BC after the mark must
    // be read as one "ü".
    ASSERT_TRUE(oVerzeichnisse->InitExtern());
    v.clear();
    oVerzeichnisse->Finde(eVerzeichnisHilfe, v);
    EXPECT_EQ(v, fam + QString::fromUtf8("Hülfe/"));
    oVerzeichnisse->EntferneExtern();
    // If the entry were still held, the result would again be "Hülfe/" and not the default.
    v = "Vorgabe\\";
    oVerzeichnisse->Finde(eVerzeichnisHilfe, v);
    EXPECT_EQ(v, fam + "Vorgabe/");
}

} // namespace

} // namespace verzeichnisse_test
