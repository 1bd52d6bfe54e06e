// The current project, label and input file, the lists they are picked from, and the
// storage kind of the family's tables.
#include "projects/projectfixture.h"
#include "base/BaseHooks.h"
#include "base/DialogDienste.h"
#include "base/ssMeldung.h"
#include "data/SetupQd.h"
#include "projects/dbProject.h"
#include "projects/oProjecte.h"
#include "support/volldisk.h"

#include <QDir>

#include <memory>

namespace oprojecte_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

// Drives the projects object against real SQLite tables: choosing the current project, label and
// input file, building the pick lists and detecting the storage kind. Helpers add rows through
// short-lived table objects of their own, so the tests see what the projects object makes of
// stored data. The table family is started before the projects object and stopped after it. Two
// sinks collect protocol and SQL monitor lines in the fixture, and are removed before it goes.
class ProjecteTest : public ProjectTableTest
{
protected:
    // With true the base fixture leaves the correction pass installed instead of switching it off.
    ProjecteTest() : ProjectTableTest(true) {}

    void SetUp() override
    {
        ProjectTableTest::SetUp();
        startProjecte();
        qdbase::setProtSink([this](const QString &s) { prot << s; });
        qdbase::setSQLMonitorSink([this](const QString &s) { monitor << s; });
    }

    void TearDown() override
    {
        qdbase::setProtSink(nullptr);
        qdbase::setSQLMonitorSink(nullptr);
        stopProjecte();
        ProjectTableTest::TearDown();
    }

    // Stores the file name with its length in byte 0 and the text from byte 1: "LB600001" gives 8
    // followed by eight characters. The input table keeps it in another record than the project
    // table, hence the choice by type. The size is not checked here, so callers pass names that
    // fit the field.
    static void setzeImport(TdbProject &p, const QByteArray &datei)
    {
        uint8_t *ll = p.GetTyp() == eProjectEingabe ? p.neuRecEingabe.LL : p.neuRecProject.LL;
        ll[0] = uint8_t(datei.size());
        std::memcpy(ll + 1, datei.constData(), size_t(datei.size()));
    }

    // Returns the number the row got on Add, which setAktProject and reloadAktProject take to find
    // it again.
    int32_t neuesProject(const QString &name, const QByteArray &datei)
    {
        TdbProject p(eProjectProject, 0, eTreiberSQLite);
        p.Clear();
        p.setName(name);
        setzeImport(p, datei);
        EXPECT_TRUE(p.Add());
        return p.autore();
    }

    void neuesLabel(const QString &gruppe, const QString &name)
    {
        TdbProject l(eProjectLabel, 0, eTreiberSQLite);
        l.Clear();
        l.neuRecLabel.Gruppe.setStr(gruppe);
        l.setName(name);
        EXPECT_TRUE(l.Add());
    }

    void neueEingabe(const QString &name, const QByteArray &datei)
    {
        TdbProject e(eProjectEingabe, 0, eTreiberSQLite);
        e.Clear();
        e.setName(name);
        setzeImport(e, datei);
        EXPECT_TRUE(e.Add());
    }

    QStringList prot;
    QStringList monitor;
};

TEST_F(ProjecteTest, CurrentObjectsAreMadeOnceOnTheFirstRow)
{
    neuesLabel("Standard", "QSL");
    neuesLabel("Eigene", "Karte");
    // The rows must exist by now, since the first call makes the object and places it on the first
    // row; later calls hand out the same pointer.
    TdbProject *l = oProjecte->getAktLabel();
    EXPECT_EQ(oProjecte->getAktLabel(), l);
    EXPECT_EQ(l->GetTyp(), eProjectLabel);
    EXPECT_EQ(l->Name(), "Karte"); // key 1 starts with the group
    EXPECT_EQ(oProjecte->getAktProject()->GetTyp(), eProjectProject);
    EXPECT_EQ(oProjecte->getAktProject()->autore(), 0); // no project rows
    EXPECT_EQ(oProjecte->getAktEingabe()->GetTyp(), eProjectEingabe);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&oProjecte->VX3LBFelder), 12000),
              QByteArray(reinterpret_cast<const char *>(&StandardLBFelder()), 12000));
    // The project rows ask the projects object for the current logbook.
    EXPECT_EQ(aktProjectAusQuelle(), oProjecte->getAktProject());
}

TEST_F(ProjecteTest, SetLabelFindsGroupAndNameOrLeavesAnEmptyRecord)
{
    neuesLabel("Standard", "QSL");
    neuesLabel("Standard", "Karte");
    EXPECT_TRUE(oProjecte->setAktLabel("Standard", "QSL"));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "QSL");
    EXPECT_FALSE(oProjecte->setAktLabel("Standard", "Fehlt"));
    // Number 0 together with an empty name marks a record that stands on no row. The earlier hit
    // on QSL must not shine through after a miss.
    EXPECT_EQ(oProjecte->getAktLabel()->autore(), 0);
    EXPECT_TRUE(oProjecte->getAktLabel()->Name().isEmpty());
    EXPECT_TRUE(oProjecte->setAktLabel("Standard", "Karte"));
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "Karte");
}

TEST_F(ProjecteTest, SetInputFileFindsTheNameOrGoesBackToTheFirstRow)
{
    // Exactly as long as the name field, so the longer name below agrees with it in all 20 stored
    // characters. A search that merely cut its key would find this row by mistake.
    const QString name20 = "Contest-Eingabe 2024";
    ASSERT_EQ(name20.size(), 20);
    neueEingabe("Aaa", "DAT001");
    neueEingabe(name20, "DAT002");
    EXPECT_TRUE(oProjecte->setAktEingabe(name20));
    EXPECT_EQ(oProjecte->getAktEingabe()->Name(), name20);
    // Names are stored with 20 characters: a longer one is not there.
    EXPECT_FALSE(oProjecte->setAktEingabe(name20 + "XXXXXXXXXXXXXXX"));
    EXPECT_EQ(oProjecte->getAktEingabe()->Name(), "Aaa");
    // Moves away from "Aaa" again; otherwise the next miss could not show that it goes back to the
    // first row.
    EXPECT_TRUE(oProjecte->setAktEingabe(name20));
    EXPECT_FALSE(oProjecte->setAktEingabe("Gibt es nicht"));
    EXPECT_EQ(oProjecte->getAktEingabe()->Name(), "Aaa");
}

TEST_F(ProjecteTest, SetProjectWritesTheOldRowAndMovesByNumber)
{
    const int32_t a = neuesProject("A", "LB600001");
    const int32_t b = neuesProject("B", "LB600002");
    TdbProject *p = oProjecte->getAktProject();
    EXPECT_EQ(p->autore(), a);
    // Changed in memory only; the row is written by the next call, which is given true.
    p->setBemerkung("geändert");
    EXPECT_TRUE(oProjecte->setAktProject(0, true));
    EXPECT_EQ(prot, QStringList{"setAktProject 0"});
    EXPECT_EQ(p->autore(), a);
    {
        // A second table object reads the stored row, so the remark cannot come from the memory of
        // the current project.
        TdbProject n(eProjectProject, 0, eTreiberSQLite);
        ASSERT_TRUE(n.Erste(1, eDBLimit1));
        EXPECT_EQ(n.Bemerkung(), "geändert");
    }
    EXPECT_TRUE(oProjecte->setAktProject(b, false));
    // Moving to another row keeps the object, so pointers handed out earlier stay valid and show
    // the new row. Only closing the project ends that: the member becomes null and the next get
    // makes a new object.
    EXPECT_EQ(oProjecte->getAktProject(), p);
    EXPECT_EQ(p->Name(), "B");
    EXPECT_FALSE(oProjecte->setAktProject(b + 10, false));

    oProjecte->reloadAktProject(a);
    EXPECT_EQ(p->Name(), "A");
    oProjecte->closeAktProject();
    EXPECT_EQ(oProjecte->aktProject, nullptr);
    EXPECT_NE(oProjecte->getAktProject(), nullptr);
}

TEST_F(ProjecteTest, LogbookListAndItsIndex)
{
    neuesProject("A", "LB600001");
    const int32_t b = neuesProject("B", "LB600002");
    neuesProject("C", "ANDERS");
    ASSERT_TRUE(oProjecte->setAktProject(b, false));
    QStringList liste;
    int32_t index = -1;
    // B is the second of three rows. With 2 the index counts from zero and gives 1; with 1 it
    // counts from one and gives 2.
    oProjecte->getListeLogs(liste, index, 2);
    EXPECT_EQ(liste, (QStringList{"A  (LB600001)", "B  (LB600002)", "C  (ANDERS)"}));
    EXPECT_EQ(index, 1);
    oProjecte->getListeLogs(liste, index, 1);
    EXPECT_EQ(index, 2);
    oProjecte->getListeLogs(liste, index, 0); // 0 counts as 1
    EXPECT_EQ(index, 2);

    liste << "D  (LB600004.DAT)";
    // Works on the list texts alone. "LB600001" shrinks to its last four digits, a ".DAT" ending
    // is dropped as well, and a name of another form such as "ANDERS" stays whole.
    ToProjecte::verkuerzeListeLogs(liste);
    EXPECT_EQ(liste, (QStringList{"A  (0001)", "B  (0002)", "C  (ANDERS)", "D  (0004)"}));
}

TEST_F(ProjecteTest, InputFileListAndLogNameByImportFile)
{
    neueEingabe("Contest", "DAT001");
    neueEingabe("", "DAT002");
    // The old entry must vanish, as the list is filled anew. The row with the empty name is left
    // out, and "Contest" is padded with 23 blanks to 30 characters before the file name.
    QStringList liste{"alt"};
    oProjecte->getListeEingabe(liste);
    EXPECT_EQ(liste, QStringList{"Contest" + QString(23, ' ') + " (DAT001.DAT)"});

    neuesProject("Erstes", "LB600001");
    neuesProject("Leer", "");
    neuesProject("Zweites", "LB600001");
    // Folder and extension do not count in the comparison. Two projects share this import file,
    // and the one added later is the answer.
    EXPECT_EQ(oProjecte->GetVXLogName("C:/VX/LB600001.DAT"), "Zweites");
    EXPECT_TRUE(oProjecte->GetVXLogName("LB600009.DAT").isEmpty());
}

TEST_F(ProjecteTest, FamilyProgramMarkersAreFoundWhateverTheirCase)
{
    EXPECT_EQ(ToProjecte::TestVXTreiber(), eTreiberSQLite);
    EXPECT_EQ(monitor.last(), "ToProjecte.TestVXTreiber");
    // One marker file in this folder is enough for ISAM. Both are present for a while and then
    // removed one after the other, so the mixed-case Ovadex5.Exe also has to be found on its own;
    // with neither left the answer returns to SQLite.
    oSetups->getExtern()->Programme.OvadexPfadProg = dir.path() + "ovadex";
    dir.writeFile("ovadex/ovadex4.exe", "MZ");
    EXPECT_EQ(ToProjecte::TestVXTreiber(), eTreiberIsam);
    dir.writeFile("ovadex/Ovadex5.Exe", "MZ");
    EXPECT_EQ(ToProjecte::TestVXTreiber(), eTreiberIsam);
    EXPECT_EQ(TestVXTreiber(), eTreiberIsam); // the table layer's entry
    QFile::remove(dir.file("ovadex/ovadex4.exe"));
    EXPECT_EQ(ToProjecte::TestVXTreiber(), eTreiberIsam);
    QFile::remove(dir.file("ovadex/Ovadex5.Exe"));
    EXPECT_EQ(ToProjecte::TestVXTreiber(), eTreiberSQLite);
}

TEST_F(ProjecteTest, TheCurrentLabelSurvivesARestart)
{
    neuesLabel("Standard", "QSL");
    neuesLabel("Standard", "Karte");
    neuesLabel("Eigene", "Etikett");
    // "Eigene" sorts ahead of "Standard", so QSL is not the row a fresh start would land on.
    // Finding it after the restart proves that the choice was read from the settings.
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "QSL"));

    // What closing all tables does: write the settings and free the current objects.
    SchreibeSetups();
    // Has to come after the settings are written, because it frees the current label whose group
    // and name they hold.
    oProjecte->EntferneTreiber();
    EXPECT_EQ(oProjecte->aktLabel, nullptr);
    stopProjecte();
    sqliteDriverListe().SchliesseConnections(false);
    const auto z = zeilen(einstellungenDb(), "VEMPSETP");
    ASSERT_EQ(z.size(), 1u);
    // A length byte of 0x1e, which is 30, then the group padded to 10 characters and the name
    // padded to 20: 31 bytes together.
    EXPECT_EQ(z[0].rec.mid(264, 31), "\x1e"
                                     "Standard  QSL                 ");

    startProjecte();
    Lesesetups();
    EXPECT_EQ(oProjecte->getAktLabel()->neuRecLabel.Gruppe.str(), "Standard");
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "QSL");
}

// The current label left for another: what was changed on it in memory (the printer the
// print set-up took in) is stored, and a change stored meanwhile through another row object
// (the label list) stays; a label changed nowhere in memory is not written at all.
TEST_F(ProjecteTest, LeavingALabelWritesBackOnlyWhatChangedInMemory)
{
    neuesLabel("Standard", "QSL");
    neuesLabel("Standard", "Karte");
    // Makes a new table object per call, so the answer comes from the stored row and not from the
    // current label's memory.
    const auto gespeichert = [](const QString &name) {
        auto l = std::make_unique<TdbProject>(eProjectLabel, 0, eTreiberSQLite);
        EXPECT_TRUE(l->FindeGruppeName("Standard", name, 0));
        return l;
    };
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "QSL"));
    oProjecte->getAktLabel()->setdrucker("Laser");
    {
        // Changes the same row behind the current label's back. Writing the whole record from
        // memory on leaving would lose this flag, so both changes must be found afterwards.
        auto l = gespeichert("QSL");
        l->setnichtanzeigen(true);
        ASSERT_TRUE(l->Change(eDBChangeStd));
    }
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "Karte"));
    auto qsl = gespeichert("QSL");
    EXPECT_EQ(qsl->drucker(), "Laser");
    EXPECT_TRUE(qsl->nichtanzeigen());

    // nothing changed in memory: a change stored through another object stays whole
    {
        // Karte is the current label here and its memory still has the old printer. A needless
        // write on leaving it would put that back over "Tinte".
        auto l = gespeichert("Karte");
        l->setdrucker("Tinte");
        ASSERT_TRUE(l->Change(eDBChangeStd));
    }
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "QSL"));
    EXPECT_EQ(gespeichert("Karte")->drucker(), "Tinte");
    // Closing is another way of leaving a label; unchanged since it was loaded, QSL keeps the
    // printer and the flag stored before.
    oProjecte->closeAktLabel();
    EXPECT_EQ(gespeichert("QSL")->drucker(), "Laser");
    EXPECT_TRUE(gespeichert("QSL")->nichtanzeigen());
}

// The write-back fails on a full disk: the label changes all the same, the stored row stays as
// it was, and one message names the label left and the cause.
using ProjecteVoll = AufVollerPlatte<ProjecteTest>;

TEST_F(ProjecteVoll, AWriteBackThatFailsIsOneMessageAndTheLabelChanges)
{
    neuesLabel("Standard", "QSL");
    neuesLabel("Standard", "Karte");
    QStringList boxen;
    // Message boxes and the error dialog go into the same list, so the count of one below covers
    // both channels together.
    const qdbase::MeldungAnzeige vorher =
        qdbase::setzeMeldungAnzeige([&boxen](qdbase::MeldungArt, const QString &t) {
            boxen << t;
            return false;
        });
    auto &d = qdbase::dialogDienste();
    qdbase::Seam<void(const QString &)>::Scoped fehler(d.fehler,
                                                       [&boxen](const QString &t) { boxen << t; });
    ASSERT_TRUE(oProjecte->setAktLabel("Standard", "QSL"));
    oProjecte->getAktLabel()->setdrucker("Laser");
    // The disk is full only during the switch. Selecting QSL and reading the row back afterwards
    // run with space available.
    platte->voll = true;
    EXPECT_TRUE(oProjecte->setAktLabel("Standard", "Karte"));
    platte->voll = false;
    // Puts the previous handler back, since the one installed above refers to a list local to this
    // test.
    qdbase::setzeMeldungAnzeige(vorher);
    EXPECT_EQ(oProjecte->getAktLabel()->Name(), "Karte");
    TdbProject l(eProjectLabel, 0, eTreiberSQLite);
    ASSERT_TRUE(l.FindeGruppeName("Standard", "QSL", 0));
    // The printer set in memory never reached the table, although the switch itself answered true.
    EXPECT_TRUE(l.drucker().isEmpty());
    ASSERT_EQ(boxen.size(), 1) << qPrintable(boxen.join('\n'));
    EXPECT_EQ(boxen[0], QStringLiteral("Die Einstellungen des Labels „QSL“ konnten nicht "
                                       "gespeichert werden (der Datenträger ist voll)."));
}

} // namespace

} // namespace oprojecte_test
