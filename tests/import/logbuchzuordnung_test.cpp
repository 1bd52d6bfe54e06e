// Binding a label: the family logbook's folder and program, the family data on a scratch
// folder with its checks, and the binding dialog.
#include "base/Dateidialoge.h"
#include "data/oVerzeichnisse.h"
#include "import/LogbuchZuordnung.h"
#include "import/importfixture.h"
#include "platform/registry.h"
#include "projects/oProjecte.h"
#include "support/knopftexte.h"
#include "support/modal_runner.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>

namespace logbuchzuordnung_test {

using namespace qdtest;

// Binds labels to logs against a made-up family installation in the scratch folder. A test builds
// that installation with familie(), makes it known through speichereProgramm() or as the chooser's
// answer, and then calls AuswahlVXLog or opens the binding dialog. What happened is read from the
// folders and program paths in oSetups, from the stored label, and from the dialogs and messages
// collected on the way. The folders in force before each test are kept in eigeneOrdner, because a
// failed attempt has to leave or restore exactly these.
class LogbuchZuordnung : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Points the registry at files in the scratch folder before the services start, so their
        // settings do not mix with those of the machine.
        qdplatform::Registry::setStoreFiles(dir.file("reg/user.ini"), dir.file("reg/system.ini"));
        // Plays the user at the folder chooser: it counts each call and returns ordnerAntwort, or
        // cancels as long as that is empty.
        FileShellOperations::setFolderChooser([this](FolderChoice &c) {
            ++ordnerWahlen;
            if (ordnerAntwort.isEmpty())
                return false;
            c.directory = ordnerAntwort;
            return true;
        });
        qddata::startVerzeichnisse();
        qdprojects::startProjecte();
        // A copy, taken after the services have started; comparing with the live object would
        // prove nothing once it had been changed.
        eigeneOrdner = *oSetups->getDirs();
    }
    // Undoes SetUp in reverse. The chooser holds this test object, so it has to be removed before
    // the object goes.
    void TearDown() override
    {
        qdprojects::stopProjecte();
        qddata::stopVerzeichnisse();
        FileShellOperations::setFolderChooser({});
        qdplatform::Registry::setStoreFiles({}, {});
        ImportTest::TearDown();
    }

    // The family's data folder: its folder list names the settings folder (relative) and the
    // logbook folder, which is the fixture's, where the logbook table lies.
    QString familie(const QString &einstellungen = QStringLiteral("Einstellungen"))
    {
        // The settings folder is given relative and is resolved below fam/, the logbook folder is
        // given in full. A caller can pass another settings name to make the list point nowhere.
        const QString liste =
            "DirEinstellungen:" + einstellungen + "\\\r\nDirLogbuch:" + dir.path() + "logbuch/\r\n";
        dir.writeFile("fam/VXVerzeichnisse.dat", liste.toLatin1());
        // Created under the fixed name, whatever the list says. With "Fehlt" as the argument the
        // list therefore names a folder that does not exist.
        dir.createSqliteFile("fam/Einstellungen/usereinstellungen.db");
        return dir.path() + "fam/";
    }
    // Stores the program path and empties the data path, so the code under test has to find the
    // data folder itself.
    void speichereProgramm(const QString &ordner)
    {
        ToSetupExtern ext = *oSetups->getExtern();
        ext.Programme.OvadexPfadProg = ordner;
        ext.Programme.OvadexPfadDaten.clear();
        oSetups->setExtern(ext);
    }
    const ToSetupExternProgramme &programme() const { return oSetups->getExtern()->Programme; }
    QString alleDialoge() const { return dialoge.join(QStringLiteral("#")); }

    int ordnerWahlen = 0;
    // Empty means the user cancels the chooser.
    QString ordnerAntwort;
    ToSetupDirs eigeneOrdner;
};

TEST_F(LogbuchZuordnung, ChangeLabelTakesTheProgramFromTheLogbookFolder)
{
    neuesLabel();
    struct Fall
    {
        const char *ordner;
        const char *programm;
    };
    // The version is read from the folder name, whatever its case or the number of blanks: "ovadex
    // 4" and "vx4" both give OVADEX4, "VX5DATEN" gives OVADEX5. Folders without a 4 or 5 in such a
    // name, like "Ovadex VQ" or plain "logs", fall to OVADEX6.
    const Fall faelle[] = {
        {"/home/dl1a/Programme/Ovadex 4/Logbuch/", "OVADEX4"},
        {"/home/dl1a/ovadex  4/log/", "OVADEX4"},
        {"/daten/vx4/", "OVADEX4"},
        {"/daten/VX5DATEN/Logbuch/", "OVADEX5"},
        {"/home/dl1a/Ovadex 5/Logbuch/", "OVADEX5"},
        {"/home/dl1a/Ovadex VQ/Ovadex/Logbuch/", "OVADEX6"},
        {"/home/dl1a/logs/", "OVADEX6"},
    };
    for (const Fall &f : faelle) {
        // Set directly in the live settings. The folders need not exist, because the path is just
        // put together and looked at as text.
        oSetups->getDirs()->DirLogbuch = QString::fromLatin1(f.ordner);
        oLogbuchZuordnungFkt().ChangeLabel(label.get(), QStringLiteral("VEMPLB01.DB"));
        const TLLogbuch LL = gespeichert();
        EXPECT_EQ(LL.DateiTyp, 9) << f.ordner;
        EXPECT_EQ(LL.ImportDatei.str(), QString::fromLatin1(f.ordner) + "VEMPLB01.DB");
        EXPECT_EQ(LL.Logbuchprogramm.str(), QString::fromLatin1(f.programm)) << f.ordner;
    }
}

TEST_F(LogbuchZuordnung, ChangeLabelCutsThePathAt255Characters)
{
    neuesLabel();
    // The folder has 7 + 200 + 1 = 208 characters and the name 100 + 3 = 103, together 311.
    // Cutting at 255 leaves the folder whole and 47 characters of the name, so the extension is
    // lost.
    oSetups->getDirs()->DirLogbuch = "/daten/" + QString(200, 'o') + "/";
    const QString name = QString(100, 'n') + ".DB";
    oLogbuchZuordnungFkt().ChangeLabel(label.get(), name);
    const QString erwartet = (oSetups->getDirs()->DirLogbuch + name).left(255);
    EXPECT_EQ(gespeichert().ImportDatei.str(), erwartet);
    EXPECT_EQ(erwartet.size(), 255);
}

TEST_F(LogbuchZuordnung, AStoredFamilyFolderFillsTheListAndAdoptsItsFolders)
{
    const QString fam = familie();
    speichereProgramm(fam);
    QStringList liste;
    // With a list and no label the call just fills the list. It answers false although it worked,
    // because nothing was bound.
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &liste, true));
    EXPECT_EQ(liste, QStringList({"Log1  (" + projekt->ImportDatei() + ")"}));
    EXPECT_EQ(ordnerWahlen, 0);
    EXPECT_TRUE(dialoge.isEmpty()) << qPrintable(alleDialoge());
    // The helper had emptied the data path, so this value was found during the call.
    EXPECT_EQ(programme().OvadexPfadDaten, fam);
    EXPECT_EQ(oSetups->getDirs()->DirEinstellungen, fam + "Einstellungen/");
    EXPECT_EQ(oSetups->getDirs()->DirLogbuch, dir.path() + "logbuch/");
    // The family's folder list does not mention this folder; it is formed from the data folder
    // itself.
    EXPECT_EQ(oSetups->getDirs()->DirStatistik, fam + "Statistik/");
}

TEST_F(LogbuchZuordnung, AnInvalidSettingsFolderClearsThePathsAndKeepsOurFolders)
{
    const QString fam = familie(QStringLiteral("Fehlt"));
    speichereProgramm(fam);
    QStringList liste;
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &liste, true));
    EXPECT_TRUE(liste.isEmpty());
    // The stored paths are dropped along with the refusal, so the settings no longer name a folder
    // that proved unusable.
    EXPECT_TRUE(programme().OvadexPfadProg.isEmpty());
    EXPECT_TRUE(programme().OvadexPfadDaten.isEmpty());
    // Our own folders must equal the copy from SetUp, so none of the family's folders may be left
    // in force.
    EXPECT_EQ(oSetups->getDirs()->DirEinstellungen, eigeneOrdner.DirEinstellungen);
    EXPECT_EQ(oSetups->getDirs()->DirLogbuch, eigeneOrdner.DirLogbuch);
    EXPECT_EQ(oSetups->getDirs()->DirStatistik, eigeneOrdner.DirStatistik);
    ASSERT_EQ(dialoge.size(), 1);
    // The message names the resolved path, data folder plus relative entry, not just the "Fehlt"
    // of the list.
    EXPECT_TRUE(dialoge[0].contains("Keine Logbücher gefunden. Ordner ist nicht gültig: \n\"" +
                                    fam + "Fehlt/\""))
        << qPrintable(dialoge[0]);
}

TEST_F(LogbuchZuordnung, AnUnreadableSettingsFileRestoresOurFolders)
{
    const QString fam = familie();
    // Replaces the valid database with 4096 letters. The folder check still passes because the
    // file exists, and it is the opening that fails, since SQLite expects its own header at the
    // start.
    dir.writeFile("fam/Einstellungen/usereinstellungen.db", QByteArray(4096, 'x'));
    speichereProgramm(fam);
    QStringList liste;
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &liste, true));
    EXPECT_TRUE(liste.isEmpty());
    EXPECT_TRUE(programme().OvadexPfadProg.isEmpty());
    EXPECT_EQ(oSetups->getDirs()->DirEinstellungen, eigeneOrdner.DirEinstellungen);
    EXPECT_EQ(oSetups->getDirs()->DirLogbuch, eigeneOrdner.DirLogbuch);
    EXPECT_TRUE(alleDialoge().contains("Setupdatei konnte nicht geöffnet werden"))
        << qPrintable(alleDialoge()) << qPrintable(meldungen.join("#"));
    // The first 16 bytes, where SQLite keeps its header, must still be letters: a failed opening
    // may not turn the foreign file into a new database.
    QFile f(fam + "Einstellungen/usereinstellungen.db");
    f.open(QIODevice::ReadOnly);
    EXPECT_EQ(f.read(16), QByteArray(16, 'x'));
}

TEST_F(LogbuchZuordnung, CancellingAFolderChooserShowsNoError)
{
    // no family folder known: the user cancels the chooser for it
    QStringList liste;
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &liste, true));
    EXPECT_EQ(ordnerWahlen, 1);
    // The one dialog is the notice ahead of the chooser; after a cancel no error may follow it.
    ASSERT_EQ(dialoge.size(), 1) << qPrintable(alleDialoge());
    EXPECT_TRUE(dialoge[0].contains("Geben Sie im folgenden Fenster an")) << qPrintable(dialoge[0]);

    // the program is known but its data folder is not: cancelling that chooser neither
    dialoge.clear();
    // The program file alone makes this a known program folder that has no data beside it.
    dir.writeFile("prog/OVADEX5.EXE", "x");
    speichereProgramm(dir.path() + "prog/");
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, &liste, true));
    EXPECT_EQ(ordnerWahlen, 2);
    EXPECT_FALSE(alleDialoge().contains("nicht gefunden!")) << qPrintable(alleDialoge());
    EXPECT_FALSE(alleDialoge().contains("Keine Logbücher")) << qPrintable(alleDialoge());
    EXPECT_TRUE(liste.isEmpty());
    EXPECT_EQ(oSetups->getDirs()->DirLogbuch, eigeneOrdner.DirLogbuch);
}

TEST_F(LogbuchZuordnung, WithoutAFamilyFolderOnlyTheMessageCallAsks)
{
    // With false as the last argument the call stays silent: no notice and no chooser, even though
    // no family folder is known.
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, nullptr, false));
    EXPECT_EQ(ordnerWahlen, 0);
    EXPECT_TRUE(dialoge.isEmpty());

    // a folder without the family's data is refused and nothing is stored
    dir.writeFile("anders/notiz.txt", "x");
    // The folder exists and holds a file, but not the family's folder list, so it is refused for
    // its content.
    ordnerAntwort = dir.path() + "anders";
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(nullptr, nullptr, true));
    EXPECT_EQ(ordnerWahlen, 1);
    EXPECT_TRUE(alleDialoge().contains("Ovadex-Daten nicht gefunden!"))
        << qPrintable(alleDialoge());
    EXPECT_TRUE(programme().OvadexPfadProg.isEmpty());
    EXPECT_EQ(oSetups->getDirs()->DirLogbuch, eigeneOrdner.DirLogbuch);
}

TEST_F(LogbuchZuordnung, AChosenFamilyFolderBindsTheLabelToThePickedLogbook)
{
    neuesLabel();
    const QString fam = familie();
    ordnerAntwort = fam;
    // With a label in place of the list the call binds, and true says that a logbook was taken.
    EXPECT_TRUE(oLogbuchZuordnungFkt().AuswahlVXLog(label.get(), nullptr, true));
    EXPECT_EQ(ordnerWahlen, 1);
    EXPECT_EQ(programme().OvadexPfadProg, fam);
    // the one logbook is taken with its notice
    EXPECT_TRUE(alleDialoge().contains("Logbuch übernommen.")) << qPrintable(alleDialoge());
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 9);
    // The bound path is the one entered in the family's logbook table, not one formed from the
    // chosen folder.
    EXPECT_EQ(LL.ImportDatei.str(), projekt->ImportDatei());
    EXPECT_EQ(LL.Logbuchprogramm.str(), QStringLiteral("OVADEX6"));
}

TEST_F(LogbuchZuordnung, AnEmptyLogbookListBindsNothing)
{
    // The label starts with another binding, so the test can show that it survives.
    neuesLabel([](TLLogbuch &LL) {
        LL.DateiTyp = 7;
        LL.ImportDatei.setStr(QStringLiteral("/logs/alt.adi"));
    });
    // Deletes the one logbook from the table. The family folder stays valid, so the call gets as
    // far as an empty list.
    ASSERT_TRUE(projekt->Loesche());
    speichereProgramm(familie());
    EXPECT_FALSE(oLogbuchZuordnungFkt().AuswahlVXLog(label.get(), nullptr, true));
    EXPECT_TRUE(alleDialoge().contains("Es wurde keine neue Logbuchdatei zugeordnet."))
        << qPrintable(alleDialoge());
    const TLLogbuch LL = gespeichert();
    EXPECT_EQ(LL.DateiTyp, 7);
    EXPECT_EQ(LL.ImportDatei.str(), QStringLiteral("/logs/alt.adi"));
}

// ---------------------------------------------------------------- the dialog

TEST_F(LogbuchZuordnung, ALabelWithoutALogShowsNoCurrentLog)
{
    neuesLabel();
    QStringList sichtbar;
    ModalAnswer m([&](TqvForm &f) {
        // None of these may show on the first page, since they belong to a current log and the
        // label has none. isVisibleTo answers for the widget within the form, so it does not
        // depend on the form being on screen.
        for (const char *n : {"laktiv1", "laktiv2b", "btnUebernehmen"})
            if (f.findChild<QWidget *>(QLatin1String(n))->isVisibleTo(&f))
                sichtbar << QLatin1String(n);
        f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))->click();
        // The second page has its own set for the current log; of these four just the button that
        // does not need one may show.
        for (const char *n : {"laktiv1a", "laktiv2a", "btnUebernehmen2", "btnNameVerz"})
            if (f.findChild<QWidget *>(QLatin1String(n))->isVisibleTo(&f))
                sichtbar << QLatin1String(n);
        f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
    });
    EXPECT_FALSE(oImportFkt->ZuordnungLogbuchLabel(nullptr, label.get()));
    EXPECT_EQ(sichtbar, QStringList({"btnNameVerz"}));
}

TEST_F(LogbuchZuordnung, TheDialogIsTitledShowsItsHeadingAndNoCaptionIsCut)
{
    neuesLabel();
    // Counts how often the checks in the dialog ran; without it the test would pass even if no
    // dialog appeared.
    int gezeigt = 0;
    ModalAnswer m([&](TqvForm &f) {
        ++gezeigt;
        // Shown first so that the layout is applied and the buttons have their real sizes when
        // captions are checked for cuts.
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Logbuch zuordnen"));
        auto *titel = f.findChild<QLabel *>(QStringLiteral("lTitel"));
        ASSERT_NE(titel, nullptr);
        EXPECT_TRUE(titel->isVisibleTo(&f));
        EXPECT_EQ(titel->text(), QStringLiteral("Logbuch zuordnen"));
        // Readable: the title's colour is not the band's.
        QWidget *band = titel->parentWidget();
        ASSERT_NE(band, nullptr);
        EXPECT_TRUE(band->autoFillBackground());
        EXPECT_NE(band->palette().color(QPalette::Window).rgb(),
                  titel->palette().color(QPalette::WindowText).rgb());
        // Joined to a text so that a failure names the buttons concerned. It is checked again
        // after switching, because the other page shows different buttons.
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
        f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))->click();
        // Every choice shows a picture.
        for (const char *n : {"btnNameVerz", "btnVerz", "btnProgramm", "btnQDLog"}) {
            auto *b = f.findChild<QAbstractButton *>(QLatin1String(n));
            ASSERT_NE(b, nullptr) << n;
            EXPECT_FALSE(b->icon().isNull()) << n;
        }
        EXPECT_EQ(abgeschnitteneKnoepfe(f).join(QStringLiteral(", ")).toStdString(), "");
        f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
    });
    EXPECT_FALSE(oImportFkt->ZuordnungLogbuchLabel(nullptr, label.get()));
    EXPECT_EQ(gezeigt, 1);
}

TEST_F(LogbuchZuordnung, TheFolderAndProgramChoicesLeaveTheDialogOpen)
{
    neuesLabel([](TLLogbuch &LL) {
        LL.DateiTyp = 7;
        LL.ImportDatei.setStr(QStringLiteral("/logs/alt.adi"));
    });
    QList<int32_t> ergebnisse;
    // No folder answer is set, so both choices meet a cancelled chooser. The result 0 after each
    // click means that the dialog is still open.
    ModalAnswer m([&](TqvForm &f) {
        f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))->click();
        for (const char *n : {"btnVerz", "btnProgramm"}) {
            f.findChild<QAbstractButton *>(QLatin1String(n))->click();
            ergebnisse << f.ModalResult();
        }
        f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
    });
    QString name, datei;
    uint8_t typ = 0;
    // Cancelling answers false, and the label keeps the log it had.
    EXPECT_FALSE(oImportFkt->ZuordnungLogbuchName(nullptr, name, datei, typ, label.get()));
    EXPECT_EQ(ergebnisse, QList<int32_t>({0, 0}));
    EXPECT_EQ(gespeichert().ImportDatei.str(), QStringLiteral("/logs/alt.adi"));
}

TEST_F(LogbuchZuordnung, TakingOverTheCurrentLogAnswersItsSettings)
{
    neuesLabel([](TLLogbuch &LL) {
        LL.DateiTyp = 7;
        LL.ImportDatei.setStr(QStringLiteral("/logs/alt.adi"));
        LL.Logbuchprogramm.setStr(QStringLiteral("ADIF"));
    });
    QString gezeigt;
    ModalAnswer m(press(QStringLiteral("btnUebernehmen"), [&](TqvForm &f) {
        gezeigt = f.findChild<QLabel *>(QStringLiteral("laktiv2b"))->text();
    }));
    // These start empty and 0, so the values checked below can only have been filled in by the
    // call from the label's current log.
    QString name, datei;
    uint8_t typ = 0;
    EXPECT_TRUE(oImportFkt->ZuordnungLogbuchName(nullptr, name, datei, typ, label.get()));
    EXPECT_EQ(gezeigt, QStringLiteral("/logs/alt.adi"));
    EXPECT_EQ(name, QStringLiteral("ADIF"));
    EXPECT_EQ(datei, QStringLiteral("/logs/alt.adi"));
    EXPECT_EQ(typ, 7);
}

// "Name der Logbuchdatei ist nicht bekannt, aber das Verzeichnis" and "Name des
// Logbuchprogrammes ist bekannt, aber nicht der Ort": the folder the user names is searched, its
// log is read and binds the label; a folder without a log is said once and the dialog stays.
TEST_F(LogbuchZuordnung, TheFolderAndProgramChoicesReadTheLogOfTheChosenFolder)
{
    for (const char *knopf : {"btnVerz", "btnProgramm"}) {
        SCOPED_TRACE(knopf);
        // A new label for each button, so the second round cannot pass on the binding made in the
        // first.
        label = neuesProjekt(QStringLiteral("Label ") + knopf, [](TLLogbuch &) {}, eProjectLabel);
        meldungen.clear();
        const QString leer = dir.path() + "leer/" + knopf + "/";
        QDir().mkpath(leer);
        const QString logs = dir.path() + "logs/" + knopf + "/";
        QDir().mkpath(logs);
        // Two records, which is the count expected in the label after reading.
        const QString log = schreibe(QStringLiteral("logs/") + knopf + "/contest.adi",
                                     "<ADIF_VER:5>3.1.0 <EOH>\n"
                                     "<CALL:5>DL1AB <QSO_DATE:8>20260614 <BAND:3>20m <EOR>\n"
                                     "<CALL:5>F5XYZ <QSO_DATE:8>20260615 <BAND:3>40m <EOR>\n");
        QList<int32_t> ergebnisse;
        ModalAnswer m([&](TqvForm &f) {
            auto *b = f.findChild<QAbstractButton *>(QLatin1String(knopf));
            if (!b) {
                // Closes the dialog if the button is missing; the test then fails on the later
                // checks instead of waiting in an open dialog.
                f.setModalResult(mrOk);
                return;
            }
            f.findChild<QAbstractButton *>(QStringLiteral("btnUmschaltung"))->click();
            // The empty folder comes first and must leave the dialog open with 0; the second
            // click, on the folder with a log, closes it with mrOk.
            for (const QString &ordner : {leer, logs}) {
                ordnerAntwort = ordner;
                b->click();
                ergebnisse << f.ModalResult();
            }
            // Reached with 0 just when the log was not taken; cancelling then ends the dialog so
            // that the failure can be reported.
            if (f.ModalResult() == 0)
                f.findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen"))->click();
        });
        EXPECT_TRUE(oImportFkt->ZuordnungLogbuchLabel(nullptr, label.get()));
        EXPECT_EQ(ergebnisse, QList<int32_t>({0, mrOk}));
        // The single message belongs to the empty folder, so the successful reading adds none.
        ASSERT_EQ(meldungen.size(), 1) << qPrintable(meldungen.join('\n'));
        // The message shows the folder without its closing slash, hence the last character is
        // taken off before comparing.
        EXPECT_TRUE(meldungen[0].contains(QStringLiteral("„") + QDir::toNativeSeparators(leer.chopped(1)) + QStringLiteral("“")))
            << qPrintable(meldungen[0]);
        EXPECT_EQ(gespeichert().ImportDatei.str(), log);
        // The count proves that the log was read and not merely bound by its path.
        EXPECT_EQ(label->LogbuchAnzahl(), 2);
    }
}

} // namespace logbuchzuordnung_test
