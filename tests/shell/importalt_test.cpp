/*
 * Runs ImportAltversion and ImportOvadex on scratch folders and checks three traces of a run: the
 * files in the data folder, the calls on TUmgebung and the dialogs. A test fills alt with old
 * files and points gewaehlt at a program file. It then installs the dialog answers and runs the
 * import with a TUmgebung. That object writes its calls into the fixture's list p, so their order
 * can be compared as one list, while dialog texts gather in meldungen. The answers must be
 * installed before the import starts, since its first question is already a dialog.
 */
#include "base/Dateidialoge.h"
#include "data/oSetups.h"
#include "data/oVerzeichnisse.h"
#include "platform/registry.h"
#include "shell/ImportAlt.h"
#include "support/modal_runner.h"
#include "support/scratch.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>
#include <stdexcept>

namespace importalt_test {

namespace {

// Records what the imports ask of the main window and the tables.
class TUmgebung : public TImportUmgebung
{
public:
    // Inside the initializers p(p) and daten(daten) the outer name is the member and the inner one
    // the parameter. The member p is a reference to the fixture's list, so the calls can still be
    // read there; daten is a copy and must end with a separator, as file names are appended
    // directly.
    TUmgebung(QStringList &p, const QString &daten) : p(p), daten(daten) {}
    QStringList &p;
    QString daten;
    // The answer of AnzahlLabel. Three stands for a filled table; a test sets 0 to get the notice
    // that no labels came over.
    int32_t anzahl = 3;
    bool uebernimmOk = true;

    void AusHauptform() override { p << "Aus"; }
    void InHauptform() override { p << "In"; }
    bool UebernimmLabel(QString &grund) override
    {
        // Noted before the result is decided, so a refused takeover shows in p too. The reason is
        // filled in only on refusal.
        p << "Uebernimm";
        if (!uebernimmOk)
            grund = "Grund.";
        return uebernimmOk;
    }
    // A copy made too early changes the noted word, so the usual comparison of p fails without a
    // check of its own. The name is looked up in capitals: the lower-case qdlabels.dat that some
    // tests put there first does not count, which needs a file system that distinguishes case.
    void SchliesseTabellen() override
    {
        // The old files may only arrive once the tables are closed.
        p << (QFile::exists(daten + "QDLABELS.DAT") ? "Schliesse, Label schon da" : "Schliesse");
    }
    void OeffneTabellen() override { p << "Oeffne"; }
    int32_t AnzahlLabel() override
    {
        p << "Anzahl";
        return anzahl;
    }
    void UpdateAll() override { p << "UpdateAll"; }
};

class ImportAlt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The setups must be started before oSetups is used below. Pointing DirDaten at the
        // scratch folder makes that the target of the imports.
        qddata::startSetups();
        qddata::startVerzeichnisse();
        oSetups->getDirs()->DirDaten = daten.path();
        FileShellOperations::setFileChooser([this](FileChoice &c) {
            // Counted before the cancel is decided, so a cancelled file dialog counts as shown.
            ++dateiDialoge;
            // An empty gewaehlt plays the user's cancel.
            if (gewaehlt.isEmpty())
                return false;
            c.fileName = gewaehlt;
            return true;
        });
    }
    void TearDown() override
    {
        // The chooser holds this fixture's address, so it is taken out before the fixture goes
        // away. The services then stop in the reverse order of their start.
        FileShellOperations::setFileChooser({});
        qddata::stopVerzeichnisse();
        qddata::stopSetups();
    }

    // Answers the question with antwortJa and records every dialog's heading and text.
    std::unique_ptr<qdtest::ModalAnswer> dialoge()
    {
        // Each label found adds its text and a bar, so a box reads "heading|text|", for example
        // "Labeldaten konnten nicht importiert werden.|Grund. …|". Tests rely on the bar to tell
        // where the heading ends.
        return std::make_unique<qdtest::ModalAnswer>([this](TqvForm &f) {
            QString text;
            for (const char *n : {"Label1", "Label2"})
                if (auto *l = f.findChild<QLabel *>(QLatin1String(n)))
                    text += l->text() + QLatin1Char('|');
            // Appended before the picture is saved, so the numbers in the picture names start at
            // 1.
            meldungen << text;
            // The dialogs of the run, to be looked at.
            if (qEnvironmentVariableIsSet("QD_SCREENSHOT_DIR"))
                f.grab().save(qEnvironmentVariable("QD_SCREENSHOT_DIR") +
                              QStringLiteral("/importalt%1.png").arg(meldungen.size()));
            const char *knopf = antwortJa ? "BitBtnJa" : "BitBtnNein";
            // A question has the wanted button; a notice without it is closed by BitBtnSchliessen
            // instead.
            if (auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf)))
                b->click();
            else if (auto *s = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnSchliessen")))
                s->click();
        });
    }

    QStringList dateienIn(const QString &ordner) const
    {
        QStringList l = QDir(ordner).entryList(QDir::Files);
        // The same sort is applied to the expected list, so the order in which the folder lists
        // its files does not matter.
        l.sort();
        return l;
    }

    qdtest::ScratchDataFolder alt;
    qdtest::ScratchDataFolder daten;
    QStringList p;
    QStringList meldungen;
    QString gewaehlt;
    int dateiDialoge = 0;
    bool antwortJa = true;
};

TEST_F(ImportAlt, OlderVersionCopiesExactlyItsFilesFoundInAnyCase)
{
    // Five of these must stay behind: the program file, VEMP1001.DAT, notiz.txt, QD001001.DAT,
    // whose number is one above the accepted QD001000.DAT, and QD0007.DAT, which has four digits
    // instead of six.
    const QStringList quellen = {
        "Qardisto5.exe", "VEMP1001.DAT", // program file and the mark of its data folder
        "QdLabels.DAT",  "qdlabels.ix",  "Vemp1ee1.dat", "VEMP1EE1.Ix",  "vemp1ee2.DAT",
        "QDLABELN.dat",  "qdlabeln.IX",  "QDInput.dat",  "qdinput.ix",   "qdinputs.DAT",
        "Printed.Dat",   "PRINTED.ix",   "qd000007.dat", "QD000001.DAT", "qd000001.Ix",
        "Qd001000.dat",  "QD001001.DAT", "Logo.PNG",     "karte.jpg",    "a.Bmp",
        "b.gif",         "c.EMF",        "d.wmf",        "notiz.txt",    "QD0007.DAT"};
    // Each file contains its own name as spelled here, so the content of a copy later tells which
    // source it came from.
    for (const QString &q : quellen)
        alt.writeFile(q, q.toUtf8());
    // Files of the data folder that a name of another case must replace.
    daten.writeFile("qdlabels.dat", "alt");
    daten.writeFile("logo.png", "alt");
    gewaehlt = alt.file("Qardisto5.exe");
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportAltversion(u);

    // Table files arrive in capitals, while pictures keep their spelling, as Logo.PNG and a.Bmp
    // show.
    QStringList soll = {"QDLABELS.DAT", "QDLABELS.IX",  "VEMP1EE1.DAT", "VEMP1EE1.IX",
                        "VEMP1EE2.DAT", "QDLABELN.DAT", "QDLABELN.IX",  "QDINPUT.DAT",
                        "QDINPUT.IX",   "QDINPUTS.DAT", "PRINTED.DAT",  "PRINTED.IX",
                        "QD000007.DAT", "QD000001.DAT", "QD000001.IX",  "QD001000.DAT",
                        "Logo.PNG",     "karte.jpg",    "a.Bmp",        "b.gif",
                        "c.EMF",        "d.wmf"};
    soll.sort();
    // Comparing the whole folder also proves that the older qdlabels.dat and logo.png are gone,
    // not merely joined by the new spellings.
    EXPECT_EQ(dateienIn(daten.path()), soll);
    // The temporary copies are gone.
    EXPECT_TRUE(QDir(daten.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    // Each copy holds its source's bytes.
    const std::pair<const char *, const char *> inhalt[] = {{"QDLABELS.DAT", "QdLabels.DAT"},
                                                            {"PRINTED.IX", "PRINTED.ix"},
                                                            {"QD000007.DAT", "qd000007.dat"},
                                                            {"Logo.PNG", "Logo.PNG"}};
    for (auto [ziel, quelle] : inhalt) {
        QFile f(daten.file(ziel));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ziel;
        EXPECT_EQ(f.readAll(), QByteArray(quelle)) << ziel;
    }
    EXPECT_EQ(p, (QStringList{"Aus", "Schliesse", "Uebernimm", "Oeffne", "UpdateAll", "In"}));
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].startsWith("Datenübernahme|Die Übernahme der Daten"))
        << meldungen[1].toStdString();
}

TEST_F(ImportAlt, OlderVersionWithoutLabelFileKeepsTheCurrentLabels)
{
    // The folder is a valid one with another table and a picture; only the label file is lacking.
    // Even so, none of the others may be copied.
    for (const char *q : {"QARDISTO4.EXE", "VEMP1001.DAT", "VEMP1EE1.DAT", "logo.png"})
        alt.writeFile(q, "x");
    gewaehlt = alt.file("QARDISTO4.EXE");
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportAltversion(u);

    EXPECT_FALSE(p.contains("Uebernimm")) << p.join('|').toStdString();
    EXPECT_TRUE(dateienIn(daten.path()).isEmpty())
        << dateienIn(daten.path()).join('|').toStdString();
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].startsWith("Labeldaten konnten nicht importiert werden.|"));
    EXPECT_EQ(p.first(), "Aus");
    EXPECT_EQ(p.last(), "In");
}

TEST_F(ImportAlt, OlderVersionSaysOnceWhyWhenTheLabelsCannotBeTakenOver)
{
    for (const char *q : {"QARDISTO5.EXE", "VEMP1001.DAT", "qdlabels.dat"})
        alt.writeFile(q, "x");
    gewaehlt = alt.file("QARDISTO5.EXE");
    auto d = dialoge();
    TUmgebung u(p, daten.path());
    u.uebernimmOk = false;

    ImportAltversion(u);

    // The same order as after a success: a refusal must not skip reopening the tables or the
    // update.
    EXPECT_EQ(p, (QStringList{"Aus", "Schliesse", "Uebernimm", "Oeffne", "UpdateAll", "In"}));
    ASSERT_EQ(meldungen.size(), 2);
    // The reason from UebernimmLabel stands inside the one closing box, not in a box of its own.
    EXPECT_EQ(meldungen[1], "Labeldaten konnten nicht importiert werden.|Grund. Ihre bisherigen "
                            "Label sind unverändert.|");
}

TEST_F(ImportAlt, TheProgramFileNamesTheVersionWhoseDataAreTaken)
{
    // The program lies apart from its data; each version's data folder is registered.
    qdtest::ScratchDataFolder v4, v5;
    for (auto *d : {&v4, &v5}) {
        d->writeFile("VEMP1001.DAT", "x");
        // Different contents reveal which folder was read.
        d->writeFile("qdlabels.dat", d == &v4 ? "vier" : "fuenf");
    }
    using qdplatform::Registry;
    Registry::write("Software\\Brisko\\Qardisto\\4", "Datenverzeichnis", v4.path());
    Registry::write("Software\\Brisko\\Qardisto\\5", "Datenverzeichnis", v5.path());
    gewaehlt = alt.writeFile("QARDISTO4.EXE", "x");
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportAltversion(u);

    QFile f(daten.file("QDLABELS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The 4 in the chosen file name must lead to the folder registered under 4, although 5 is
    // registered as well.
    EXPECT_EQ(f.readAll(), "vier");
    // TearDown does not touch these entries, so they are emptied here.
    Registry::write("Software\\Brisko\\Qardisto\\4", "Datenverzeichnis", QString());
    Registry::write("Software\\Brisko\\Qardisto\\5", "Datenverzeichnis", QString());
}

TEST_F(ImportAlt, OlderVersionStopsBeforeAnyTableOnNoCancelOrWrongFile)
{
    // The first case names a valid program file, so only the answer Nein can stop it. The last
    // shows that a name without a version digit is refused like a wrong digit.
    struct Fall
    {
        const char *name;
        bool ja;
        const char *datei; // chosen file, nullptr: dialog cancelled
        int dialoge;       // file dialogs shown
        const char *fehler;
    } faelle[] = {
        {"Frage nein", false, "QARDISTO5.EXE", 0, nullptr},
        {"Dialog abgebrochen", true, nullptr, 1, nullptr},
        {"andere Datei", true, "QARDISTO6.EXE", 1, "Datei QARDISTO.EXE nicht gefunden!"},
        {"andere Datei", true, "qardisto.exe", 1, "Datei QARDISTO.EXE nicht gefunden!"},
    };
    alt.writeFile("qdlabels.dat", "x");
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // The cases share one fixture, so what the previous one recorded has to be cleared.
        p.clear();
        meldungen.clear();
        dateiDialoge = 0;
        antwortJa = f.ja;
        gewaehlt = f.datei ? alt.writeFile(f.datei, "x") : QString();
        auto d = dialoge();
        TUmgebung u(p, daten.path());
        ImportAltversion(u);
        EXPECT_EQ(p, (QStringList{"Aus", "In"}));
        EXPECT_EQ(dateiDialoge, f.dialoge);
        // The question is one box; an error adds the second.
        EXPECT_EQ(meldungen.size(), f.fehler ? 2 : 1);
        if (f.fehler) {
            EXPECT_TRUE(meldungen.last().contains(f.fehler)) << meldungen.last().toStdString();
        }
        EXPECT_TRUE(dateienIn(daten.path()).isEmpty());
    }
}

TEST_F(ImportAlt, AFaultWhileTheTablesAreClosedStillReopensThemAndTheWindow)
{
    for (const char *q : {"QARDISTO5.EXE", "VEMP1001.DAT", "qdlabels.dat"})
        alt.writeFile(q, "x");
    gewaehlt = alt.file("QARDISTO5.EXE");
    // The closing notice fails while the tables are closed.
    qdtest::ModalAnswer antwort([](TqvForm &f) {
        // Only the opening question has this button, so the exception strikes at the next box, the
        // closing notice.
        if (auto *ja = f.findChild<QAbstractButton *>(QStringLiteral("BitBtnJa"))) {
            ja->click();
            return;
        }
        throw std::runtime_error("Anzeige");
    });
    TUmgebung u(p, daten.path());

    EXPECT_THROW(ImportAltversion(u), std::runtime_error);

    // Compared with a normal run only UpdateAll is missing: "Oeffne" and "In" must happen even
    // while the exception passes through.
    EXPECT_EQ(p, (QStringList{"Aus", "Schliesse", "Uebernimm", "Oeffne", "In"}));
}

class ImportOvadexTest : public ImportAlt
{
protected:
    // The family program's folder with its folder list naming the data folder "Daten".
    void legeOvadexAn(bool mitLabels)
    {
        alt.writeFile("Ovadex5.EXE", "x");
        // The entry is the identifier, a colon and a folder relative to the program's, with a
        // Windows backslash and line end. The import has to turn it into the Daten folder below
        // alt.
        alt.writeFile("VXVerzeichnisse.dat",
                      (ToVerzeichnisse::kennungD(eVerzeichnisDaten) + ":Daten\\\r\n").toLatin1());
        // Created even without labels, so that in that case the label files are all that is
        // lacking.
        QDir(alt.path()).mkpath("Daten");
        if (mitLabels) {
            alt.writeFile("Daten/VxLabels.DAT", "labels");
            alt.writeFile("Daten/vxlabels.ix", "index");
        }
        gewaehlt = alt.file("Ovadex5.EXE");
        // An older label file in the target shows whether an import replaced it or left it alone.
        daten.writeFile("qdlabels.dat", "alt");
    }
};

TEST_F(ImportOvadexTest, CopiesTheFamilyLabelsAfterEmptyingTheTable)
{
    legeOvadexAn(true);
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportOvadex(u);

    EXPECT_EQ(dateienIn(daten.path()), (QStringList{"QDLABELS.DAT", "QDLABELS.IX"}));
    QFile f(daten.file("QDLABELS.DAT"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "labels");
    // "Anzahl" comes after "Oeffne": the labels are counted in the reopened table, and the closing
    // notice depends on that count.
    EXPECT_EQ(p, (QStringList{"Aus", "Schliesse", "Uebernimm", "Oeffne", "Anzahl", "UpdateAll", "In"}));
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, alt.path());
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].startsWith("Übernahme aus Ovadex|Der Import der Labeldaten"))
        << meldungen[1].toStdString();
}

TEST_F(ImportOvadexTest, SaysPlainlyWhenNothingWasTakenOver)
{
    legeOvadexAn(true);
    auto d = dialoge();
    TUmgebung u(p, daten.path());
    // Files and takeover succeed here; the count of 0 alone must change the notice.
    u.anzahl = 0;

    ImportOvadex(u);

    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_FALSE(meldungen[1].contains("beendet")) << meldungen[1].toStdString();
    EXPECT_TRUE(meldungen[1].contains("keine Label")) << meldungen[1].toStdString();
}

TEST_F(ImportOvadexTest, WithoutTheFamilyLabelsKeepsTheCurrentOnes)
{
    legeOvadexAn(false);
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportOvadex(u);

    EXPECT_FALSE(p.contains("Uebernimm"));
    // The older file keeps its lower-case name, so it was neither replaced nor renamed.
    EXPECT_EQ(dateienIn(daten.path()), QStringList{"qdlabels.dat"});
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].startsWith("Die Labeldaten konnten nicht importiert werden.|"));
}

// Without a file chosen the family folder stored before is used.
TEST_F(ImportOvadexTest, ACancelledFileDialogTakesTheStoredFolder)
{
    legeOvadexAn(true);
    oSetups->getExtern()->Programme.OvadexPfadProg = alt.path();
    // Has to follow legeOvadexAn, which sets gewaehlt. Unlike in ImportAltversion, the cancel does
    // not end the import here.
    gewaehlt.clear();
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportOvadex(u);

    EXPECT_EQ(dateiDialoge, 1);
    EXPECT_EQ(dateienIn(daten.path()), (QStringList{"QDLABELS.DAT", "QDLABELS.IX"}));
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, alt.path());
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].startsWith("Übernahme aus Ovadex|")) << meldungen[1].toStdString();
}

TEST_F(ImportOvadexTest, AnotherProgramFileEndsBeforeAnyTable)
{
    legeOvadexAn(true);
    // Replaces the valid choice made by legeOvadexAn; the folder list and labels are in place, so
    // only the file name can be the reason to stop.
    gewaehlt = alt.writeFile("OVADEX6.EXE", "x");
    oSetups->getExtern()->Programme.OvadexPfadProg = QStringLiteral("/bisher/");
    auto d = dialoge();
    TUmgebung u(p, daten.path());

    ImportOvadex(u);

    EXPECT_EQ(p, (QStringList{"Aus", "In"}));
    // A refused choice must not overwrite the stored program folder.
    EXPECT_EQ(oSetups->getExtern()->Programme.OvadexPfadProg, "/bisher/");
    ASSERT_EQ(meldungen.size(), 2);
    EXPECT_TRUE(meldungen[1].contains("Ovadex - Anwendung nicht gefunden!"));
}

} // namespace

} // namespace importalt_test
