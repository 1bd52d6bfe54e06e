// The project table class over a real SQLite data folder: writes with their trace, finders,
// notes, copies, list positions, new projects and the maintenance pass.
#include "projects/projectfixture.h"
#include "base/BaseHooks.h"
#include "projects/dbProject.h"
#include "projects/dbProjectDienste.h"
#include "projects/dbProjectTabelle.h"

#include <QDir>

namespace projectzeilen_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

// Catches the lines the code under test sends to the protocol sink, so a test can compare the
// trace text exactly.
class ProjectZeilenTest : public ProjectTableTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so whatever it writes to the protocol does not end up in
        // prot, and a test starts with an empty list.
        ProjectTableTest::SetUp();
        qdbase::setProtSink([this](const QString &s) { prot << s; });
    }

    void TearDown() override
    {
        // The sink holds a lambda that captures this fixture, so it has to go before the object
        // does. Taking it out ahead of the base tear-down also keeps closing output out of prot.
        qdbase::setProtSink(nullptr);
        ProjectTableTest::TearDown();
    }

    // Adds a label-kind row with group, name and sequence number.
    static void neueZeile(TdbProject &p, const QString &g, const QString &n, int32_t nr)
    {
        // Callers reuse one object for several rows, so the buffer is emptied first; otherwise
        // fields of the previous row would be written along with the new one.
        p.Clear();
        p.neuRecLabel.Gruppe.setStr(g);
        p.setName(n);
        p.neuRecLabel.lfdNummer = nr;
        // A fatal assertion in a helper leaves only the helper. The calling test runs on and then
        // stumbles over its own checks.
        ASSERT_TRUE(p.Add("test"));
    }

    // Lets the table take equal rows, as tables of older versions hold them.
    static void ohneEindeutigenSchluessel(TdbProject &p)
    {
        // Works on the table itself, not on the object passed in: once the index is dropped, other
        // objects on the same table can add equal rows too. Call it before the second equal row is
        // added, because with the index in place that Add fails.
        TSqLiteDriver *d = p.getDB() ? p.getDB()->SqLiteTreiber : nullptr;
        ASSERT_NE(d, nullptr);
        d->DoExecuteSQL(QStringLiteral("DROP INDEX IF EXISTS ") + d->getTabelleName() +
                        QStringLiteral("_unique0"));
    }

    // Group, name and number of every row of a label kind, in key order.
    static QStringList alleZeilen(enumProject t)
    {
        // Reads through an object of its own, so the caller's current row and buffer stay as they
        // are. A row with group G, name N and number 1 comes out as "G/N/1".
        QStringList r;
        TdbProject p(t, 0, eDBFlushNein, eTreiberSQLite);
        for (bool ok = p.Erste(1, eDBLimitAll); ok; ok = p.Naechste(true, true))
            r << p.neuRecLabel.Gruppe.str() + "/" + p.Name() + "/" +
                     QString::number(p.neuRecLabel.lfdNummer);
        return r;
    }

    // Trace lines in the order they arrived, gathered over the whole test unless the test clears
    // them.
    QStringList prot;
};

// Follows the trace through add, change and delete. A line is made of the action, the suspicious
// detail ("leer" for a missing name, 0 for a missing number) and the text the caller passed in.
TEST_F(ProjectZeilenTest, WritesTraceSuspiciousRowsAndStillWrite)
{
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    l.Clear();
    l.neuRecLabel.Gruppe.setStr("Standard");
    ASSERT_TRUE(l.Add("Kopie"));
    // Comparing the whole list also proves that the add left exactly one line.
    EXPECT_EQ(prot, QStringList({"projectadd leer Kopie"}));

    // Label rows keep autore 0: every change is traced and still written.
    l.setName("Karte");
    ASSERT_TRUE(l.Change(eDBChangeStd, "Editor"));
    EXPECT_EQ(prot.last(), "projectchange 0 Editor");
    // A second object reads the row back, so the check sees what is in the table and not what is
    // still in the buffer of l.
    TdbProject m(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    ASSERT_TRUE(m.FindeGruppeName("Standard", "Karte", 0));

    // A project row gets its number from the table: no trace for its changes.
    prot.clear();
    // The list was emptied just before, so the isEmpty check below covers the add and the change
    // of this project row alone.
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.Clear();
    p.setName("Log");
    ASSERT_TRUE(p.Add("neu"));
    EXPECT_GT(p.autore(), 0);
    ASSERT_TRUE(p.Change(eDBChangeStd, "x"));
    EXPECT_TRUE(prot.isEmpty());

    // Note rows have no name, so adding one always leaves the line.
    TdbProject n(eProjectLabelNotiz, 0, eDBFlushNein, eTreiberSQLite);
    n.Clear();
    ASSERT_TRUE(n.Add("Notiz"));
    EXPECT_EQ(prot, QStringList({"projectadd leer Notiz"}));

    // Delete goes through the same frame.
    ASSERT_TRUE(m.Loesche());
    EXPECT_FALSE(m.FindeGruppeName("Standard", "Karte", 0));
}

// Label kinds are found by group, name and number together, projects by their number, entry rows
// by name or number. A finder that does not fit the kind returns false even when a row with
// matching values exists.
TEST_F(ProjectZeilenTest, FindersServeTheirKindsOnly)
{
    TdbProject l(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    neueZeile(l, "Standard", "Karte", 1);
    // Differs from the first row in the number alone, so the search for number 2 succeeds only if
    // all three key parts are compared.
    neueZeile(l, "Standard", "Karte", 2);
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.Clear();
    p.setName("Log");
    ASSERT_TRUE(p.Add(QString()));
    const int32_t nr = p.autore();
    TdbProject e(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    e.Clear();
    e.setName("Contest");
    // This kind takes the number from the caller: the 7 set here is read back below, whereas the
    // project row above received its number during Add.
    e.neuRecEingabe.autore = 7;
    ASSERT_TRUE(e.Add(QString()));

    TdbProject l2(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    EXPECT_TRUE(l2.FindeGruppeName("Standard", "Karte", 2));
    EXPECT_EQ(int(l2.neuRecLabel.lfdNummer), 2); // a packed field: compared as a value
    EXPECT_EQ(l2.getHauptKeyStr(), "Standard||Karte||2");
    EXPECT_FALSE(l2.FindeGruppeName("Standard", "Karte", 3));
    // Number 1 and the name "Karte" both exist in the table, so these two failures come from the
    // kind and not from missing data.
    EXPECT_FALSE(l2.FindeNr(1));
    EXPECT_FALSE(l2.FindeName("Karte"));

    TdbProject p2(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    EXPECT_FALSE(p2.FindeGruppeName("Standard", "Karte", 1));
    ASSERT_TRUE(p2.FindeNr(nr));
    EXPECT_EQ(p2.Name(), "Log");
    EXPECT_FALSE(p2.FindeNr(nr + 1));

    TdbProject e2(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    ASSERT_TRUE(e2.FindeName("Contest"));
    EXPECT_EQ(e2.autore(), 7);
    EXPECT_TRUE(e2.FindeNr(7));
    // The name has to match in full; the beginning of "Contest" is not enough.
    EXPECT_FALSE(e2.FindeName("Cont"));
}

TEST_F(ProjectZeilenTest, ListPositionsFollowTheRow)
{
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    neueZeile(l, "A", "Eins", 0);
    neueZeile(l, "A", "Zwei", 0);

    using Set = void (TdbProject::*)(int32_t);
    using Get = int32_t (TdbProject::*)() const;
    // Setter and getter of each list position side by side, so one loop can run through them. The
    // order fixes which value a position gets below.
    const std::vector<std::pair<Set, Get>> pos = {
        {&TdbProject::setLogitemindex, &TdbProject::getLogitemindex},
        {&TdbProject::setLogVorauswahlitemindex, &TdbProject::getLogVorauswahlitemindex},
        {&TdbProject::setLogAuswahlitemindex, &TdbProject::getLogAuswahlitemindex},
        {&TdbProject::setLogEingereichtitemindex, &TdbProject::getLogEingereichtitemindex},
        {&TdbProject::setLogBestaetigtitemindex, &TdbProject::getLogBestaetigtitemindex},
        {&TdbProject::setLogGesperrtitemindex, &TdbProject::getLogGesperrtitemindex},
        {&TdbProject::setLog2itemindex, &TdbProject::getLog2itemindex},
        {&TdbProject::setQsoitemindex, &TdbProject::getQsoitemindex},
        {&TdbProject::setQso2itemindex, &TdbProject::getQso2itemindex}};
    // Gives the positions the values 10 to 18. As they all differ, a getter that reads its
    // neighbour's field would show up.
    auto setzeAlle = [&](TdbProject &p) {
        for (size_t i = 0; i < pos.size(); ++i)
            (p.*pos[i].first)(int32_t(10 + i));
    };
    auto werte = [&](TdbProject &p) {
        std::vector<int32_t> w;
        for (const auto &g : pos)
            w.push_back((p.*g.second)());
        return w;
    };
    // Both expected lists need as many entries as pos has pairs; a new position has to be added to
    // all three.
    const std::vector<int32_t> gesetzt = {10, 11, 12, 13, 14, 15, 16, 17, 18};
    const std::vector<int32_t> null(9, 0);

    TdbProject p(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    ASSERT_TRUE(p.Erste(1, eDBLimitAll));
    setzeAlle(p);
    EXPECT_EQ(werte(p), gesetzt);
    // The saved copy survives Clear, which sets the positions themselves to zero, and
    // ResetLogIndexe brings the saved values back.
    p.SaveLogIndexe();
    p.Clear();
    EXPECT_EQ(werte(p), null);
    p.ResetLogIndexe();
    EXPECT_EQ(werte(p), gesetzt);

    ASSERT_TRUE(p.Erste(1, eDBLimitAll));
    EXPECT_EQ(p.Name(), "Eins");
    ASSERT_TRUE(p.Naechste(true, true));
    EXPECT_EQ(p.Name(), "Zwei");
    // Positions belong to the row they were set for, so none of them may still be there once the
    // second row is loaded.
    EXPECT_EQ(werte(p), null);
    setzeAlle(p);
    // There are only two rows, so this step fails. A failed step must leave the positions of the
    // current row alone, unlike a successful one.
    EXPECT_FALSE(p.Naechste(true, true));
    EXPECT_EQ(werte(p), gesetzt);
}

TEST_F(ProjectZeilenTest, NotesLiveInTheNoteTableOfTheKind)
{
    struct Fall
    {
        enumProject art;
        enumProject notiz;
    };
    // One data kind with the kind that holds its notes, for labels, templates and evaluations.
    for (const Fall f : {Fall{eProjectLabel, eProjectLabelNotiz},
                         Fall{eProjectLabelVorlage2, eProjectVorlageNotiz},
                         Fall{eProjectAuswertung, eProjectAuswertungNotiz}}) {
        SCOPED_TRACE(int(f.art));
        TdbProject r(f.art, 0, eDBFlushNein, eTreiberSQLite);
        r.Clear();
        r.setName("Mit Notiz");
        ASSERT_TRUE(r.Add(QString()));
        EXPECT_EQ(r.getNotiz(), "");

        // Returns the number of the note row, which the data row then carries as its reference.
        const int32_t nr = r.setNotiz("Erste Zeile\r\nZweite", true);
        ASSERT_GT(nr, 0);
        EXPECT_EQ(r.RefNotiz(), nr);
        TdbProject n(f.notiz, 0, eDBFlushNein, eTreiberSQLite);
        ASSERT_TRUE(n.FindeNr(nr));
        EXPECT_EQ(n.SNotiz(), "Erste Zeile\r\nZweite");

        // Stored with the row; a second text overwrites the same note row.
        TdbProject r2(f.art, 0, eDBFlushNein, eTreiberSQLite);
        // Loaded afresh without another write through r, so the reference must have reached the
        // table during setNotiz itself.
        ASSERT_TRUE(r2.Erste(1, eDBLimitAll));
        EXPECT_EQ(r2.getNotiz(), "Erste Zeile\r\nZweite");
        EXPECT_EQ(r2.setNotiz("Neu", false), nr);
        EXPECT_EQ(r2.getNotiz(), "Neu");
        ASSERT_TRUE(n.FindeNr(nr));
        EXPECT_EQ(n.SNotiz(), "Neu");
        // No further note row was created under the next number, which confirms that the second
        // text replaced the first.
        EXPECT_FALSE(n.FindeNr(nr + 1));
    }
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.Clear();
    // A project row has no note table: setting a note yields 0 and reading one yields an empty
    // text.
    EXPECT_EQ(p.setNotiz("x", true), 0);
    EXPECT_EQ(p.getNotiz(), "");
}

TEST_F(ProjectZeilenTest, CopiesOnlyBetweenMatchingKinds)
{
    TdbProject a(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    a.Clear();
    a.neuRecLabel.Gruppe.setStr("G");
    a.setName("Quelle");
    // A single marked byte well inside the block shows later that the contents are copied along
    // with the key fields.
    a.neuRecLabel.Block[100] = 0x5A;
    a.neuRecLabel.LBlockGroesse = 200;

    TdbProject b(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    // A list position of the target must not outlive the copy, since it belonged to the row held
    // before; it is back at 0 afterwards.
    b.setQsoitemindex(4);
    ASSERT_TRUE(b.copyFrom_(&a, eDBcopyAdd, "kopie"));
    EXPECT_EQ(b.getQsoitemindex(), 0);
    TdbProject b2(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    ASSERT_TRUE(b2.FindeGruppeName("G", "Quelle", 0));
    EXPECT_EQ(b2.neuRecLabel.Block[100], 0x5A);

    a.setName("Geaendert");
    // Overwrites the row b2 found above. The table therefore still holds one row, now under the
    // new name, and not a second one beside "Quelle".
    ASSERT_TRUE(b2.copyFrom_(&a, eDBcopyChange, "kopie"));
    ASSERT_TRUE(b.FindeGruppeName("G", "Geaendert", 0));
    EXPECT_EQ(alleZeilen(eProjectLabel), QStringList({"G/Geaendert/0"}));

    TRecLabel r;
    // The preset text reveals whether getRecLabel writes to its target: for a project it leaves
    // the record alone, for a label kind it fills it.
    r.Name.setStr("unberuehrt");
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.getRecLabel(r);
    EXPECT_EQ(r.Name.str(), "unberuehrt");
    a.getRecLabel(r);
    EXPECT_EQ(r.Name.str(), "Geaendert");

    EXPECT_FALSE(p.copyFrom_(&a, eDBcopyPrim, QString()));
    EXPECT_FALSE(a.copyFrom_(nullptr, eDBcopyPrim, QString()));
    // Project and temporary project count as matching kinds, just as template and label do above.
    TdbProject q(eProjectProjectTemp, 0, eDBFlushNein, eTreiberSQLite);
    q.setName("Temp");
    EXPECT_TRUE(p.copyFrom_(&q, eDBcopyPrim, QString()));
    EXPECT_EQ(p.Name(), "Temp");
}

TEST_F(ProjectZeilenTest, NewLogbookProjectDefaults)
{
    // Eight characters go in and the defaults keep the first six, "JO31AB".
    oSetups->getEigDaten()->EigLoc = "JO31AB12";
    // One height on either side of the 700 limit: at 600 the two switches checked against it are
    // on, at 1080 they are off.
    for (const int hoehe : {600, 1080}) {
        SCOPED_TRACE(hoehe);
        // Has to stand before InitProjectVonNull, which reads the height. The replacement ends
        // with each pass of the loop.
        Seam<int()>::Scoped h(bildschirmHoehe(), [hoehe] { return hoehe; });
        TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
        p.Clear();
        // The values set from here on differ from the defaults, so the checks below pass only if
        // the initialisation really resets them.
        p.setExportart(3);
        p.setStabn2m(true);
        TLBFeld f = p.getLBFeld(1, false);
        f.keylen = 0;
        f.Wert = 77;
        TLBFelderVX3_100 set = p.getLBFelder(false);
        set.f[0] = f;
        p.setLBFelder(set);
        p.InitProjectVonNull();

        EXPECT_EQ(p.Exportart(), 0);
        EXPECT_TRUE(p.stabn3c());
        EXPECT_TRUE(p.stabclnsonstige());
        EXPECT_FALSE(p.stabn2m());
        EXPECT_FALSE(p.stabclniota());
        EXPECT_EQ(p.stabnam(), hoehe < 700);
        EXPECT_EQ(p.stabclnloc(), hoehe < 700);
        EXPECT_TRUE(p.abgleichnachimport());
        TLogVorgabe lv;
        ASSERT_TRUE(p.getLogVorgabe_(lv));
        EXPECT_EQ(lv.L_.amQSL_w, ' ');
        EXPECT_EQ(lv.L_.amQSL_r, ' ');
        EXPECT_EQ(lv.L_.amEigLoc.str(), "JO31AB");
        // The field set is back to the standard one.
        EXPECT_EQ(p.getLBFeld(1, false).Wert, StandardLBFelder().f[0].Wert);
        EXPECT_EQ(p.getLBFeld(1, false).keylen, StandardLBFelder().f[0].keylen);
    }
}

TEST_F(ProjectZeilenTest, KeyWidthsAndLayoutOfTheEntryWindow)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    p.Clear();
    p.InitProjectVX3();
    // Column 6 (locator) is descriptor 8 of the standard set.
    EXPECT_EQ(p.GlobCNr2Internindex(6), 8);
    EXPECT_EQ(p.getKeyLen(6, true), StandardLBFelder().f[7].keylen);
    EXPECT_EQ(p.GlobCNr2Internindex(99), 0);
    EXPECT_EQ(p.getKeyLen(99, true), 0);

    for (const auto e :
         {eLEFelderLayoutEasy, eLEFelderLayoutKlein, eLEFelderLayoutTabs, eLEFelderLayoutMax}) {
        p.SetLEFelderLayout(e);
        EXPECT_EQ(p.GetLEFelderLayout(), e);
    }
    TLogVorgabe lv;
    ASSERT_TRUE(p.getLogVorgabe_(lv));
    // The loop ended with the Max layout, so Max is stored as 0. The 9 set next matches no layout
    // and is read as Max as well.
    EXPECT_EQ(lv.LogEditorLayout_b, 0);
    lv.LogEditorLayout_b = 9;
    p.setLogVorgabe(lv);
    EXPECT_EQ(p.GetLEFelderLayout(), eLEFelderLayoutMax);

    TLLogbuch ll;
    ASSERT_TRUE(p.getLL_(ll));
    // A different number in each list shows which ones the three delete calls empty: the QSO and
    // export lists go to 0, the other two keep their 3 and 6.
    ll.LBSpaltenIndexe[0] = 3;
    ll.QSOSpaltenIndexe[0] = 4;
    ll.ExportSpaltenIndexe[0] = 5;
    ll.QESpaltenIndexe[0] = 6;
    p.setLL(ll);
    p.LoescheSpalten(eLbDXAW);
    p.LoescheSpalten(eLbQSO2);
    p.LoescheSpalten(eLbExpQSO);
    ASSERT_TRUE(p.getLL_(ll));
    EXPECT_EQ(ll.LBSpaltenIndexe[0], 3);
    EXPECT_EQ(ll.QSOSpaltenIndexe[0], 0);
    EXPECT_EQ(ll.ExportSpaltenIndexe[0], 0);
    EXPECT_EQ(ll.QESpaltenIndexe[0], 6);
}

TEST_F(ProjectZeilenTest, CorrectionRenamesRepeatedQslSentColumns)
{
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    l.Clear();
    l.setName("Import");
    TLLogbuch ll;
    ASSERT_TRUE(l.getLL_(ll));
    ll.DateiTyp = 7;
    // The repeated name stands at indexes 1, 3 and 4, so the first occurrence can be told from the
    // later ones.
    const char *namen[] = {"CALL", "QSL_SENT", "QSO_DATE", "QSL_SENT", "QSL_SENT"};
    for (int i = 0; i < 5; ++i)
        ll.DBBlock[i].s.setStr(namen[i]);
    l.setLL(ll);
    ASSERT_TRUE(l.Add(QString()));

    // Loads the stored row into ll through a new object, so the checks see what the correction
    // wrote to the table.
    auto gespeichert = [&ll] {
        TdbProject m(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
        return m.Erste(1, eDBLimitAll) && m.getLL_(ll);
    };
    // With argument 1 the repeated names stay as they are; the renaming belongs to the pass with
    // argument 2.
    l.Korrektur(1);
    ASSERT_TRUE(gespeichert());
    EXPECT_EQ(ll.DBBlock[3].s.str(), "QSL_SENT");

    l.Korrektur(2);
    ASSERT_TRUE(gespeichert());
    QStringList ist;
    for (int i = 0; i < 5; ++i)
        ist << ll.DBBlock[i].s.str();
    // The first occurrence keeps its name. Both later ones get the same single underscore, so they
    // still equal each other.
    EXPECT_EQ(ist, QStringList({"CALL", "QSL_SENT", "QSO_DATE", "QSL_SENT_", "QSL_SENT_"}));
}

TEST_F(ProjectZeilenTest, CorrectionMovesOlderProgramNamesToTheCurrentOne)
{
    struct Fall
    {
        // Program name, import file before the pass, and the file expected afterwards for the
        // label kind; the other kind has its own rule below.
        const char *prog, *datei, *neueDatei;
    };
    // "LB40A.DAT" becomes "LB60A.DAT", a name without such a part stays, and the row already on
    // OVADEX6 keeps even its "LB50.DAT".
    const Fall faelle[] = {{"OVADEX3", "c:\\log\\lb30xyz.dat", "c:\\log\\lb30xyz.dat"},
                           {"OVADEX4", "LB40A.DAT", "LB60A.DAT"},
                           {"OVADEX5", "X.DAT", "X.DAT"},
                           {"OVADEX6", "LB50.DAT", "LB50.DAT"}};
    TdbProject l(eProjectLabel, 0, eDBFlushNein, eTreiberSQLite);
    TdbProject b(eProjectLabelBsp, 0, eDBFlushNein, eTreiberSQLite);
    for (const Fall &f : faelle)
        for (TdbProject *p : {&l, &b}) {
            p->Clear();
            p->setName(f.prog);
            TLLogbuch ll;
            ASSERT_TRUE(p->getLL_(ll));
            ll.Logbuchprogramm.setStr(f.prog);
            ll.ImportDatei.setStr(f.datei);
            p->setLL(ll);
            ASSERT_TRUE(p->Add(QString()));
        }
    l.Korrektur(1);
    b.Korrektur(2);
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.prog);
        TLLogbuch ll;
        // The row name was set to the old program name and is not touched by the pass, so it still
        // serves as the key.
        ASSERT_TRUE(l.FindeGruppeName("", f.prog, 0));
        ASSERT_TRUE(l.getLL_(ll));
        EXPECT_EQ(ll.Logbuchprogramm.str(), "OVADEX6");
        // Only the upper-case text is replaced.
        EXPECT_EQ(ll.ImportDatei.str(), f.neueDatei);
        ASSERT_TRUE(b.FindeGruppeName("", f.prog, 0));
        ASSERT_TRUE(b.getLL_(ll));
        EXPECT_EQ(ll.Logbuchprogramm.str(), "OVADEX6");
        // Here the file name is not adapted but replaced by a fixed one, except in the row that
        // was already on the current program.
        EXPECT_EQ(ll.ImportDatei.str(), QString(f.prog) == "OVADEX6" ? f.datei : "LB600000.DAT");
    }
}

TEST_F(ProjectZeilenTest, CorrectionKeepsOneOfEqualTemplatesAndTheirContinuationRows)
{
    TdbProject v(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
    ohneEindeutigenSchluessel(v);
    neueZeile(v, "Standard", "Karte", 1);
    neueZeile(v, "Standard", "Karte", 1);
    // Three equal rows, not two, so the pass has to remove more than one surplus copy.
    neueZeile(v, "Standard", "Karte", 1);
    neueZeile(v, "Standard", "Karte", 2);
    neueZeile(v, "Standard", "Karte", 3);
    // This row and the next share two of three key parts with the "Standard/Karte/1" rows and must
    // survive.
    neueZeile(v, "Standard", "Brief", 1);
    neueZeile(v, "Privat", "Karte", 1);

    v.Korrektur(1);
    EXPECT_EQ(alleZeilen(eProjectLabelVorlage),
              QStringList({"Privat/Karte/1", "Standard/Brief/1", "Standard/Karte/1",
                           "Standard/Karte/2", "Standard/Karte/3"}));
}

TEST_F(ProjectZeilenTest, TheTablesRunTheCorrectionThroughTheProjectTableClass)
{
    // The pass the class puts in place at start; the fixture took it out.
    setKorrekturLauf(std::move(alterLauf));
    {
        TdbProjectBase v(eProjectLabelVorlage, 0, eTreiberSQLite);
        TdbProject w(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
        ohneEindeutigenSchluessel(w);
        neueZeile(w, "G", "N", 1);
        // Possible only because the index is gone. The block then closes both objects, so the next
        // opening meets a table with equal rows.
        neueZeile(w, "G", "N", 1);
    }
    // Opening the template table again runs the pass.
    {
        TdbProjectBase v(eProjectLabelVorlage, 0, eTreiberSQLite);
        EXPECT_TRUE(v.mitopendb);
    }
    EXPECT_EQ(alleZeilen(eProjectLabelVorlage), QStringList({"G/N/1"}));
    // Without the equal rows the key is unique again.
    {
        TdbProject w(eProjectLabelVorlage, 0, eDBFlushNein, eTreiberSQLite);
        w.Clear();
        w.neuRecLabel.Gruppe.setStr("G");
        w.setName("N");
        w.neuRecLabel.lfdNummer = 1;
        // The failing add shows that the unique index dropped above exists again. SQLite refuses
        // to build one over equal rows, so the pass must have removed them first.
        EXPECT_FALSE(w.Add("test"));
    }
    // Takes the pass out again and hands it back to alterLauf, which gave it away at the start of
    // the test.
    alterLauf = setKorrekturLauf(nullptr);
}

} // namespace

} // namespace projectzeilen_test
