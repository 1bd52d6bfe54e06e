// Sort and match lists of a project row and the mapping of their positions to keys and
// columns, over a real SQLite data folder.
#include "projects/projectfixture.h"
#include "projects/dbProject.h"
#include "projects/dbProjectDienste.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectTabelle.h"
#include "projects/oProjecte.h"
#include "lists/dbEingabe.h"
#include "shell/QardistoMain.h"

#include <QComboBox>
#include <QDir>

namespace projectlisten_test {

using namespace qdtest;
using namespace qdprojects;

namespace {

constexpr enumsetProjectFeldOptions kMitNr = feldOptionBit(eProjectFeldMitNr);
constexpr enumsetProjectFeldOptions kKlein = feldOptionBit(eProjectFeldKlein);

class ProjectListenTest : public ProjectTableTest
{
protected:
    // A logbook project row of file type typ with the standard field set, in the working copy.
    static void neuesProject(TdbProject &p, uint8_t typ, const QString &prog = QString())
    {
        p.Clear();
        p.setName("Log");
        p.InitProjectVX3();
        TLLogbuch ll;
        ASSERT_TRUE(p.getLL_(ll));
        ll.DateiTyp = typ;
        ll.Logbuchprogramm.setStr(prog);
        p.setLL(ll);
    }

    // An imported file's column names.
    static void spalten(TdbProject &p, const QStringList &namen)
    {
        TLLogbuch ll;
        ASSERT_TRUE(p.getLL_(ll));
        for (int i = 0; i < namen.size(); ++i)
            ll.DBBlock[i].s.setStr(namen[i]);
        p.setLL(ll);
    }
};

// The sort list of the standard field set: descriptor number, name, key number. Descriptors
// 44 (column 46, named only with the Pendrova flag) and 46 (column 47, internal) take keys 30
// and 31 but no entry.
struct SortEintrag
{
    int desc;
    const char *name;
    int key;
    int globcnr;
};
const SortEintrag kStandardSortliste[] = {
    {1, "Call", 5, 2},       {2, "Datum", 6, 1},       {8, "Locator", 7, 6},
    {15, "DXCC", 8, 3},      {16, "DOK", 9, 7},        {17, "IOTA", 10, 10},
    {18, "WAZ", 11, 4},      {19, "ITU", 12, 21},      {20, "Kontinent", 13, 5},
    {21, "US-State", 14, 8}, {22, "US-County", 15, 9}, {23, "WAE", 16, 11},
    {24, "SAT", 17, 35},     {25, "QSLvia", 18, 36},   {26, "Nummer", 19, 59},
    {30, "WKD", 20, 45},     {35, "Special", 21, 38},  {36, "L1", 22, 60},
    {37, "L2", 23, 61},      {38, "L3", 24, 62},       {39, "L4", 25, 63},
    {40, "L5", 26, 64},      {41, "L6", 27, 65},       {42, "LDK", 28, 69},
    {43, "KM", 29, 68},      {51, "L7", 32, 75},       {52, "L8", 33, 76},
    {53, "L9", 34, 77},      {54, "L10", 35, 78},      {55, "Datum ESC", 36, 83},
};

TEST_F(ProjectListenTest, SortListOfTheStandardFieldSetWithItsKeys)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 9);

    QStringList ts, tsi{"alt"}, erwartet, nummeriert;
    for (const SortEintrag &e : kStandardSortliste) {
        erwartet << e.name;
        nummeriert << QString("(%1)  %2").arg(e.desc, 2, 10, QChar('0')).arg(e.name);
    }
    p.getSortItems(ts, &tsi, false, 0, false);
    EXPECT_EQ(ts, erwartet);
    EXPECT_TRUE(tsi.isEmpty());
    p.getSortItems(ts, nullptr, false, kMitNr, false);
    EXPECT_EQ(ts, nummeriert);
    EXPECT_EQ(ts[2], "(08)  Locator");

    for (int i = 0; i < int(std::size(kStandardSortliste)); ++i) {
        const SortEintrag &e = kStandardSortliste[i];
        SCOPED_TRACE(e.name);
        bool neu = true;
        EXPECT_EQ(p.SortlistIndex2KeyNr(i, eLbLog, neu, false, false, false), e.key);
        EXPECT_FALSE(neu);
        EXPECT_EQ(p.KeyNr2GlobCNr(uint8_t(e.key)), e.globcnr);
        EXPECT_EQ(p.SortlistIndex2GlobCNr_(i, 0, false, false), e.globcnr);
        EXPECT_EQ(p.GlobCNr2SortListIndex(uint8_t(e.globcnr), false, false), i);
        EXPECT_EQ(p.GlobCNr2KeyNr_neu(e.globcnr, false), e.key);
        EXPECT_EQ(p.GlobCNr2KeyNr_(e.globcnr, eLbQSO, false, false), e.key);
    }
    bool neu = true;
    EXPECT_EQ(
        p.SortlistIndex2KeyNr(int(std::size(kStandardSortliste)), eLbLog, neu, false, false, false),
        0);
    EXPECT_EQ(p.SortlistIndex2KeyNr(-1, eLbLog, neu, false, false, false), 0);
    EXPECT_EQ(p.SortlistIndex2GlobCNr_(99, 0, false, false), 0);

    // Key numbers 1 to 4 and the unkeyed columns belong to no descriptor.
    EXPECT_EQ(p.KeyNr2GlobCNr(3), 1);
    EXPECT_EQ(p.KeyNr2GlobCNr(7), 6);
    EXPECT_EQ(p.KeyNr2GlobCNr(30), 46);
    EXPECT_EQ(p.KeyNr2GlobCNr(37), 1);
    EXPECT_EQ(p.GlobCNr2KeyNr_neu(19, false), -1);
    EXPECT_EQ(p.GlobCNr2SortListIndex(19, false, false), -1);
    EXPECT_EQ(p.GlobCNr2KeyNr_(19, eLbQSO, false, false), 0);

    // With the Pendrova flag column 46 takes an entry and its key.
    p.getSortItems(ts, nullptr, true, 0, false);
    ASSERT_EQ(ts.size(), int(std::size(kStandardSortliste)) + 1);
    EXPECT_EQ(ts[25], "Pendrova");
    EXPECT_EQ(p.SortlistIndex2KeyNr(25, eLbLog, neu, true, false, false), 30);
    EXPECT_EQ(p.SortlistIndex2KeyNr(26, eLbLog, neu, true, false, false), 32);
    EXPECT_EQ(p.GlobCNr2SortListIndex(75, true, false), 26);
}

TEST_F(ProjectListenTest, KeysBackToListPositions)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 9);
    // The screens build the list with capitalised names, as the key lookup names them.
    QStringList ts;
    p.getSortItems(ts, nullptr, false, kKlein, false);
    EXPECT_EQ(ts[3], "Dxcc");
    EXPECT_EQ(p.Key2SortlistIndex(8, false, ts, false), 3);   // DXCC
    EXPECT_EQ(p.Key2SortlistIndex(32, false, ts, false), 25); // L7
    EXPECT_EQ(p.Key2SortlistIndex(99, false, ts, false), 1);  // no such key
    // Pendrova is not in a list built without the flag: the place after the last entry.
    EXPECT_EQ(p.Key2SortlistIndex(30, true, ts, false), ts.size());

    neuesProject(p, 7);
    for (const auto &[key, pos] : {std::pair{4, 2}, {17, 3}, {7, 6}, {1, 0}})
        EXPECT_EQ(p.Key2SortlistIndex(uint8_t(key), false, ts, false), pos) << key;
    EXPECT_EQ(p.GlobCNr2KeyNr_neu(2, false), 4);
    EXPECT_EQ(p.GlobCNr2SortListIndex(2, false, false), -1);
}

TEST_F(ProjectListenTest, SortListsOfOtherFileTypes)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    QStringList ts;

    neuesProject(p, 5, "OVADEX");
    p.getSortItems(ts, nullptr, false, kMitNr, false);
    EXPECT_EQ(ts, QStringList({"Datum", "Call", "DOK", "DXCC"}));
    p.getSortItems(ts, nullptr, true, 0, false);
    EXPECT_EQ(ts, QStringList({"Datum", "Call", "DOK", "DXCC", "Zusatz"}));

    // Imported file: the column names up to the first empty one.
    neuesProject(p, 7);
    spalten(p, {"CALL", "QSO_DATE", "", "MODE"});
    p.getSortItems(ts, nullptr, false, 0, false);
    EXPECT_EQ(ts, QStringList({"CALL", "QSO_DATE"}));
    p.getSortItems(ts, nullptr, false, kMitNr, false);
    EXPECT_EQ(ts, QStringList({"(01)  CALL", "(02)  QSO_DATE"}));
    EXPECT_EQ(p.getSortStringmin(2), "QSO_DATE");
    EXPECT_EQ(p.getSortStringmin(53), "");

    // Own-data file: the captions of the bound file's input form, up to the first missing
    // position; the bound row's own number names no file.
    TdbProject datei(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
    datei.Clear();
    datei.neuRecEingabe.autore = 77;
    datei.setName("Contest");
    ASSERT_TRUE(datei.Add(QString()));
    neuesProject(p, 6, "Contest");
    ASSERT_TRUE(p.Add(QString()));
    ASSERT_NE(p.autore(), datei.autore());
    Seam<std::optional<QString>(int32_t, int32_t)>::Scoped cap(
        eingabeFeldCaption(), [&](int32_t nr, int32_t pos) -> std::optional<QString> {
            if (nr != datei.autore() || pos > 3)
                return std::nullopt;
            return QString("Feld %1").arg(pos);
        });
    // bound by the file's name (rows stored before the number was kept)
    p.getSortItems(ts, nullptr, false, kMitNr, false);
    EXPECT_EQ(ts, QStringList({"Feld 1", "Feld 2", "Feld 3"}));
    EXPECT_EQ(p.GlobCNr2Feldname(2, false, 0, false, false), "Feld 2");
    // bound by the file's number, the file of that number carrying the name bound
    TLLogbuch ll;
    ASSERT_TRUE(p.getLL_(ll));
    setEigeneDatenNr(ll, datei.autore());
    p.setLL(ll);
    EXPECT_EQ(p.EigeneDatenDateiNr(), datei.autore());
    p.getMatchItems(ts, false, 0, false, false);
    EXPECT_EQ(ts, QStringList({"Feld 1", "Feld 2", "Feld 3"}));
    // a file of that number under another name is another file: it names nothing
    ll.Logbuchprogramm.setStr("Anders");
    p.setLL(ll);
    EXPECT_EQ(p.EigeneDatenDateiNr(), 0);
    ll.Logbuchprogramm.setStr("Contest");
    // a file that is gone names nothing
    setEigeneDatenNr(ll, 999);
    p.setLL(ll);
    EXPECT_EQ(p.EigeneDatenDateiNr(), 0);
    p.getSortItems(ts, nullptr, false, 0, false);
    EXPECT_TRUE(ts.isEmpty());
}

TEST_F(ProjectListenTest, SortChoicesOfOlderLayouts)
{
    oSetups->getWeitere()->DOK = "Gebiet";
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    for (const char *prog : {"OVADEX", "OVADEX4", "OVADEX6"}) {
        SCOPED_TRACE(prog);
        neuesProject(p, 9, prog);
        QStringList r;
        for (int i = 0; i <= 5; ++i)
            r << p.getSortStringmin(i);
        EXPECT_EQ(r, QStringList({"", "Datum", "Call", "Gebiet", "DXCC", ""}));
    }
    neuesProject(p, 5, "FREMD");
    EXPECT_EQ(p.getSortStringmin(1), "");

    neuesProject(p, 7);
    spalten(p, {"CALL"});
    Seam<uint8_t()>::Scoped server(serverMode(), [] { return uint8_t(1); });
    EXPECT_EQ(p.getSortStringmin(1), "");
}

TEST_F(ProjectListenTest, SortChoiceOfAnOwnDataFileReadsTheCurrentInputFile)
{
    // The program's wiring with the services it starts: the projects' current input file and
    // the captions of the own-data input forms.
    installiereDienste();
    qdprojects::startProjecte();
    qdlists::startDatEingabe();
    {
        TdbProject e(eProjectEingabe, 0, eDBFlushNein, eTreiberSQLite);
        for (const auto &[nr, name] : {std::pair{3, "Andere"}, {8, "Contest"}}) {
            e.Clear();
            e.neuRecEingabe.autore = nr;
            e.setName(name);
            ASSERT_TRUE(e.Add(QString()));
        }
        TdbEingabe f(eEingabeFeld, eTreiberSQLite);
        f.Clear();
        TEingabeFeld g{};
        g.Ref = 8;
        g.Pos = 2;
        g.Caption.setStr(QStringLiteral("Punkte"));
        f.setRec(g);
        ASSERT_TRUE(f.Add(eDBAddStd));
    }
    oProjecte->setAktEingabe(QStringLiteral("Andere"));

    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 6, "Contest");
    EXPECT_EQ(p.getSortStringmin(2), "Punkte");
    EXPECT_EQ(oProjecte->getAktEingabe()->Name(), "Contest");
    EXPECT_EQ(p.getSortStringmin(3), "");
    neuesProject(p, 6, "Fehlt");
    EXPECT_EQ(p.getSortStringmin(2), "");
    qdlists::stopDatEingabe();
    qdprojects::stopProjecte();
}

TEST_F(ProjectListenTest, AMissingKeyIsAddedToAnImportedLog)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 7);
    TLLogbuch ll;
    ASSERT_TRUE(p.getLL_(ll));
    ll._QSOSchluessel[0] = 3;
    ll._QSOSchluessel[1] = 5;
    ll.QSOIndexe = 2;
    ll._LBSchluessel[0] = 7;
    ll.LBIndexe = 1;
    p.setLL(ll);
    ASSERT_TRUE(p.Add(QString()));
    const int32_t nr = p.autore();

    // The QSO table is closed before the row changes and opened after it is written.
    QStringList ablauf;
    auto gespeicherteKeys = [nr] {
        TdbProject q(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
        TLLogbuch l;
        if (!q.FindeNr(nr) || !q.getLL_(l))
            return QString("?");
        return QString("%1,%2,%3/%4")
            .arg(l._QSOSchluessel[0])
            .arg(l._QSOSchluessel[1])
            .arg(l._QSOSchluessel[2])
            .arg(l.QSOIndexe);
    };
    Seam<void(TdbProject *, enumLbWas)>::Scoped zu(
        qsoTabelleSchliessen(), [&](TdbProject *t, enumLbWas w) {
            EXPECT_EQ(t, &p);
            ablauf << QString("zu %1 %2").arg(int(w)).arg(gespeicherteKeys());
        });
    Seam<bool(TdbProject *, enumLbWas)>::Scoped auf(
        qsoTabelleOeffnen(), [&](TdbProject *t, enumLbWas w) {
            EXPECT_EQ(t, &p);
            ablauf << QString("auf %1 %2").arg(int(w)).arg(gespeicherteKeys());
            return true;
        });

    bool neu = true;
    EXPECT_EQ(p.SortlistIndex2KeyNr(4, eLbQSO, neu, false, false, false), 3);
    EXPECT_FALSE(neu);
    EXPECT_TRUE(ablauf.isEmpty());
    // Asking only: the target itself, nothing added.
    EXPECT_EQ(p.SortlistIndex2KeyNr(6, eLbQSO, neu, false, false, true), 7);
    EXPECT_FALSE(neu);
    EXPECT_TRUE(ablauf.isEmpty());

    EXPECT_EQ(p.SortlistIndex2KeyNr(6, eLbQSO, neu, false, false, false), 4);
    EXPECT_TRUE(neu);
    EXPECT_EQ(ablauf, QStringList({"zu 1 3,5,0/2", "auf 1 3,5,7/3"}));
    ASSERT_TRUE(p.getLL_(ll));
    EXPECT_EQ(int32_t(ll.QSOIndexe), 3);
    EXPECT_EQ(ll._LBSchluessel[1], 0);
    EXPECT_EQ(p.SortlistIndex2KeyNr(6, eLbQSO, neu, false, false, false), 4);
    EXPECT_FALSE(neu);

    // The logbook list keeps its own key list and count.
    ablauf.clear();
    EXPECT_EQ(p.SortlistIndex2KeyNr(1, eLbLog, neu, false, false, false), 3);
    EXPECT_TRUE(neu);
    ASSERT_TRUE(p.getLL_(ll));
    EXPECT_EQ(ll._LBSchluessel[1], 2);
    EXPECT_EQ(int32_t(ll.LBIndexe), 2);
    EXPECT_EQ(int32_t(ll.QSOIndexe), 3);
    EXPECT_EQ(ablauf.size(), 2);

    // Through the global column: imported files have no sort position for it.
    EXPECT_EQ(p.GlobCNr2KeyNr_(2, eLbQSO, false, false), 0);
}

TEST_F(ProjectListenTest, AFullKeyListTakesNoFurtherKey)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 7);
    TLLogbuch ll;
    ASSERT_TRUE(p.getLL_(ll));
    for (int i = 0; i < 52; ++i)
        ll._QSOSchluessel[i] = uint8_t(i + 1);
    ll.QSOIndexe = 52;
    p.setLL(ll);
    int zu = 0;
    Seam<void(TdbProject *, enumLbWas)>::Scoped s(qsoTabelleSchliessen(),
                                                  [&](TdbProject *, enumLbWas) { ++zu; });
    bool neu = true;
    EXPECT_EQ(p.SortlistIndex2KeyNr(51, eLbQSO, neu, false, false, false), 53);
    EXPECT_EQ(p.SortlistIndex2KeyNr(52, eLbQSO, neu, false, false, false), 0);
    EXPECT_FALSE(neu);
    EXPECT_EQ(zu, 0);
    ASSERT_TRUE(p.getLL_(ll));
    EXPECT_EQ(int32_t(ll.QSOIndexe), 52);

    // The older program's format has no keys to add.
    neuesProject(p, 5, "OVADEX");
    EXPECT_EQ(p.SortlistIndex2KeyNr(0, eLbQSO, neu, false, false, false), 0);
}

TEST_F(ProjectListenTest, MatchListsAndTheirPositions)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 9);
    QStringList ts;
    p.getMatchItems(ts, false, kMitNr, false, false);
    ASSERT_GE(ts.size(), 4);
    EXPECT_EQ(ts.mid(0, 4), QStringList({"(01)  Datum", "(02)  Call", "(03)  DXCC", "(04)  WAZ"}));
    EXPECT_TRUE(ts.contains("(17)  Band"));
    // Two digits: the copy mark's number does not fit.
    EXPECT_TRUE(ts.contains("(**)  QD_Kopie"));
    EXPECT_FALSE(ts.contains("(46)  Pendrova"));
    // Every position maps back to the column it names.
    for (int i = 0; i < ts.size() - 1; ++i) {
        const int c = p.Matchliste2GlobCNr(i + 1, false, false);
        EXPECT_TRUE(ts[i].startsWith(QString("(%1)").arg(c, 2, 10, QChar('0'))))
            << ts[i].toStdString();
    }
    EXPECT_EQ(p.Matchliste2GlobCNr(ts.size(), false, false), 100);
    EXPECT_EQ(p.Matchliste2GlobCNr(ts.size() + 1, false, false), 0);

    // The SQL columns: the keyed ones and the nine every QSO table carries.
    for (int c : {12, 13, 14, 15, 16, 18, 19, 29, 44, 2, 1, 6})
        EXPECT_TRUE(p.IstSQLFeld(c)) << c;
    for (int c : {20, 30, 37, 100})
        EXPECT_FALSE(p.IstSQLFeld(c)) << c;
    p.getMatchItems(ts, false, kMitNr, false, true);
    EXPECT_TRUE(ts.contains("(19)  Name"));
    EXPECT_FALSE(ts.contains("(20)  QTH"));
    for (int i = 0; i < ts.size(); ++i) {
        const int c = p.Matchliste2GlobCNr(i + 1, false, true);
        EXPECT_TRUE(ts[i].startsWith(QString("(%1)").arg(c, 2, 10, QChar('0'))))
            << ts[i].toStdString();
    }

    // An imported file: its columns 1 to 52, positions as they are.
    neuesProject(p, 7);
    spalten(p, {"CALL", "", "MODE"});
    p.getMatchItems(ts, false, 0, false, false);
    EXPECT_EQ(ts, QStringList({"CALL", "MODE"}));
    EXPECT_EQ(p.Matchliste2GlobCNr(2, false, false), 2);
}

TEST_F(ProjectListenTest, MatchItemsOfAListScreen)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 7);
    QStringList namen;
    for (int i = 1; i <= 52; ++i)
        namen << QString("F%1").arg(i);
    spalten(p, namen);
    TLLogbuch ll;
    ASSERT_TRUE(p.getLL_(ll));
    ll.QSOSpaltenIndexe[0] = 3;
    ll.QSOSpaltenIndexe[1] = 1;
    for (int i = 0; i < 52; ++i)
        ll.ExportSpaltenIndexe[i] = uint8_t(52 - i);
    ll.ExportSpaltenIndexe2[0] = 7;
    ll.ExportSpaltenIndexe2[19] = 9;
    p.setLL(ll);

    QStringList ts;
    p.getMatchItemsFromIndex(ts, eLbQSO, false, 0);
    EXPECT_EQ(ts.mid(0, 2), QStringList({"(03)  F3", "(01)  F1"}));
    p.getMatchItemsFromIndex(ts, eLbExpLog, false, 0);
    ASSERT_EQ(ts.size(), 54);
    EXPECT_EQ(ts[52], "(07)  F7");
    EXPECT_EQ(ts[53], "(09)  F9");
    p.getMatchItemsFromIndex(ts, eLbExpQSO, false, 0);
    EXPECT_EQ(ts.size(), 52);
}

TEST_F(ProjectListenTest, GroupFieldChoicesUseTheBoxPositions)
{
    TdbProject p(eProjectProject, 0, eDBFlushNein, eTreiberSQLite);
    neuesProject(p, 9);
    QComboBox box;
    box.addItems({"Call", "Datum", "DXCC"});
    p.SetGruppenFeldItemIndex(&box, 2);
    EXPECT_EQ(p.GetGruppenFeldItemIndex(&box), 2);
    EXPECT_EQ(p.GetGruppenFeldCaption(&box, 1), "Datum");
    EXPECT_EQ(p.GetGruppenFeldCaption(QStringList({"a", "b"}), 1), "b");
    EXPECT_EQ(p.GetGruppenFeldCaption(QStringList({"a", "b"}), 5), "");
}

} // namespace

} // namespace projectlisten_test
