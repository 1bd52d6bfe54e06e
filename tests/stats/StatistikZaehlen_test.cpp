// Counting QSOs into the statistics and taking them out again.
#include "data/sqlitedb.h"
#include "projects/FelderLogStatTypen.h"
#include "stats/QSOFeldStatistik.h"
#include "stats/statistik_fixture.h"

namespace stats_count_test {

using qdtest::StatistikTest;

// Counts QSOs into the statistics, takes them out again and compares the stored rows as text
// joined by '|'. A counted value gets three rows: one for the single mode, one for the mode code
// on that band and one total under 'z'. The SQLite tests go through the fixture's zaehle and
// entferne or, for batches and edits, through TdbStatistik and aendereQSOFeld. The ISAM tests
// drive TdbStatistik directly and also write files by hand to check the row numbers. Counting
// zero-based, column 8 is worked, 9 confirm, 10 the letters, 11 and 12 the European counts.
class Zaehlen : public StatistikTest
{
protected:
    void SetUp() override
    {
        StatistikTest::SetUp();
        // DL has to be known to the prefix data, because the counter DXCCAdd rises for known
        // entities; ZZ9 in the first test is deliberately left unknown.
        TdbPrefix db(ePrefix, eTreiberSQLite);
        db.Clear();
        db.SetPrefix(QStringLiteral("DL"));
        db.SetDXCC(QStringLiteral("DL"));
        db.SetCountry(QStringLiteral("Germany"));
        ASSERT_TRUE(db.Add(eDBAddFast));
    }

    // The values of the total rows of a kind.
    QStringList gesamt(char typ) const
    {
        QStringList r;
        // A value has one total row per kind, so filtering on Modecode 'z' lists it once. Section
        // 1 is the name: "X|DL|z|z|..." yields "DL".
        for (const QString &z : zeilen(QStringLiteral("STyp='%1' AND Modecode='z'").arg(typ)))
            r << z.section(QLatin1Char('|'), 1, 1);
        return r;
    }

    void leere() { zeilenAendern(QStringLiteral("DELETE FROM ") + tabelle()); }

    // Works on a connection of its own, past the classes under test. No transaction is opened, so
    // a statement is committed before the connection closes and the next count sees it.
    void zeilenAendern(const QString &sql)
    {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(statistikDb()).constData(), &db);
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    void setzeDLDOK(uint8_t modus)
    {
        // The settings are read in full first, so that writing them back changes DLDOK and nothing
        // else. The second read proves that the value was stored.
        TLogVorgabe LV;
        ASSERT_TRUE(projekt->getLogVorgabe_(LV));
        LV.DLDOK = modus;
        projekt->setLogVorgabe(LV);
        ASSERT_TRUE(projekt->getLogVorgabe_(LV));
        ASSERT_EQ(LV.DLDOK, modus);
    }
};

TEST_F(Zaehlen, ErsteQSOLegtDreiZeilenAnZweiteZaehltHoch)
{
    TStatistikZaehler z;
    const std::map<int, QString> f = {{3, "DL"}, {21, "28"}, {38, "SP"}, {60, "X1"}};
    ASSERT_TRUE(zaehle(f, &z));
    EXPECT_EQ(zeilenVon('X'), QStringList({"X|DL||e|CW|1||CW|1|0||0|0", "X|DL|a|e||0||a|1|0||0|0",
                                           "X|DL|z|z||0||z|1|0||0|0"}));
    // The counter object is reused for the second QSO and still shows 1: a new entity raises it, a
    // repeated one raises just worked.
    EXPECT_EQ(z.DXCCAdd, 1);
    ASSERT_TRUE(zaehle(f, &z));
    EXPECT_EQ(zeilenVon('X'), QStringList({"X|DL||e|CW|1||CW|2|0||0|0", "X|DL|a|e||0||a|2|0||0|0",
                                           "X|DL|z|z||0||z|2|0||0|0"}));
    EXPECT_EQ(z.DXCCAdd, 1);
    EXPECT_EQ(z.ITUAdd, 0);
    EXPECT_EQ(z.SpecialAdd, 0);
    EXPECT_EQ(z.LogAdd[0], 0);
    EXPECT_EQ(gesamt('U'), QStringList({"28"}));
    EXPECT_EQ(gesamt('Z'), QStringList({"SP"}));
    EXPECT_EQ(gesamt('A'), QStringList({"X1"}));
    // An entity the prefix data do not know raises no counter.
    TStatistikZaehler y;
    ASSERT_TRUE(zaehle({{3, "ZZ9"}}, &y));
    EXPECT_EQ(y.DXCCAdd, 0);
    // The unknown entity is still stored as a row; what it lacks is the counter.
    EXPECT_EQ(gesamt('X'), QStringList({"DL", "ZZ9"}));
}

TEST_F(Zaehlen, WerteDerArten)
{
    // One field can feed several kinds, each with its own rule. Locator "JO31" gives G "JO" and M
    // "JO31", but K needs six characters. Numbers are padded, "5" to "05", and a lone "J" becomes
    // "J " in G. "--" yields nothing, calls ending in /MM or /AM are left out while /P counts, and
    // an empty field 16 or 18 stops the count.
    const struct
    {
        std::map<int, QString> felder;
        char typ;
        QStringList erwartet;
    } faelle[] = {
        {{{4, "5"}}, 'W', {"05"}},
        {{{4, "--"}}, 'W', {}},
        {{{5, "--"}}, 'C', {}},
        {{{21, "7"}}, 'U', {"07"}},
        {{{6, "JO31"}}, 'G', {"JO"}},
        {{{6, "JO31"}}, 'M', {"JO31"}},
        {{{6, "JO31"}}, 'K', {}},
        {{{6, "JO31AB"}}, 'K', {"JO31AB"}},
        {{{6, "J"}}, 'G', {"J "}},
        {{{6, "J"}}, 'M', {}},
        {{{10, "L-123"}}, 'I', {}},
        {{{10, "EU-001"}}, 'I', {"EU-001"}},
        {{{3, "-X"}, {60, "-X"}}, 'X', {}},
        {{{3, "-X"}, {60, "-X"}}, 'A', {"-X"}},
        {{{78, "Q"}}, '1', {"Q"}},
        {{{7, "P 01"}}, 'O', {"P01"}},
        {{{38, "O'Neil"}}, 'Z', {"O'Neil"}},
        {{{38, "ABCDEFGHIJKLMNOPQRS"}}, 'Z', {"ABCDEFGHIJKLMNO"}},
        {{{2, "DL1ABC/MM"}, {3, "DL"}}, 'X', {}},
        {{{2, "DL1ABC/AM"}, {60, "X1"}}, 'A', {}},
        {{{2, "DL1ABC/P"}, {3, "DL"}}, 'X', {"DL"}},
        {{{16, ""}, {3, "DL"}}, 'X', {}},
        {{{18, ""}, {3, "DL"}}, 'X', {}},
    };
    for (const auto &f : faelle) {
        // The cases share one table, so it is emptied first; otherwise values from earlier cases
        // would appear in the totals.
        leere();
        // Counting reports success even when the QSO contributes no row of the kind asked for.
        ASSERT_TRUE(zaehle(f.felder));
        EXPECT_EQ(gesamt(f.typ), f.erwartet)
            << f.typ << " " << qPrintable(f.felder.begin()->second);
    }
    // A long value is found again by its first 15 characters.
    leere();
    ASSERT_TRUE(zaehle({{38, "ABCDEFGHIJKLMNOPQRS"}}));
    // The two values differ from the 16th character on. The search must shorten its value just as
    // the write does, or the second QSO would look for a name that is not stored.
    ASSERT_TRUE(zaehle({{38, "ABCDEFGHIJKLMNOxyz"}}));
    EXPECT_EQ(zeilen("STyp='Z' AND Modecode='z'").value(0).section('|', 8, 8), "2");
    // The one-character locator field is counted on its row again.
    leere();
    ASSERT_TRUE(zaehle({{6, "J"}}));
    ASSERT_TRUE(zaehle({{6, "J"}}));
    // "J" is stored padded, so the search has to pad as well. Three rows with worked 2 show that
    // it does; six would mean a second set.
    EXPECT_EQ(zeilen("STyp='G'").size(), 3);
    EXPECT_EQ(zeilen("STyp='G' AND Modecode='z'").value(0).section('|', 8, 8), "2");
}

TEST_F(Zaehlen, DOKRegelnUndPrefix)
{
    setzeDLDOK(1);
    // With mode 1 the QSO with F1ABC leaves no O row, while DL1ABC with the same field 7 does.
    ASSERT_TRUE(zaehle({{2, "F1ABC"}, {7, "P01"}}));
    EXPECT_EQ(gesamt('O'), QStringList());
    ASSERT_TRUE(zaehle({{2, "DL1ABC"}, {7, "P01"}}));
    EXPECT_EQ(gesamt('O'), QStringList({"P01"}));

    // DLDM counts with mode 2, and a family logbook writes DL on all three rows.
    leere();
    setzeDLDOK(2);
    ASSERT_TRUE(zaehle({{2, "F1ABC"}, {3, "F"}, {7, "P01"}}));
    EXPECT_EQ(gesamt('O'), QStringList());
    TStatistikZaehler z;
    // DLDM in field 3 is written as DL in the country column, the seventh of the row.
    ASSERT_TRUE(zaehle({{3, "DLDM"}, {7, "P01"}, {69, "LDK1"}}, &z));
    EXPECT_EQ(zeilenVon('O'),
              QStringList({"O|P01||e|CW|1|DL|CW|1|0||0|0", "O|P01|a|e||0|DL|a|1|0||0|0",
                           "O|P01|z|z||0|DL|z|1|0||0|0"}));
    EXPECT_EQ(z.DOKAdd, 1);
    EXPECT_EQ(z.LDKAdd, 1);
    // The second DLDM QSO has to look for DL as well to find the rows just written, hence worked 2
    // on all three.
    ASSERT_TRUE(zaehle({{3, "DLDM"}, {7, "P01"}}));
    EXPECT_EQ(zeilen("STyp='O' AND worked=2").size(), 3);

    // Other logbooks: the prefix on the single-mode row only.
    projekt = neuesProjekt(QStringLiteral("Fremd"), qdqso::kDateiTypStandard, "");
    // The new project starts with its own counts, so worked is 1 again although P01 was counted
    // before.
    ASSERT_TRUE(zaehle({{3, "DL"}, {7, "P01"}}));
    EXPECT_EQ(zeilenVon('O'),
              QStringList({"O|P01||e|CW|1|DL|CW|1|0||0|0", "O|P01|a|e||0||a|1|0||0|0",
                           "O|P01|z|z||0||z|1|0||0|0"}));
}

TEST_F(Zaehlen, BestaetigungUndEuropa)
{
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("LE'");
    // X is not among the accepted letters: the QSO is worked and counts for Europe, but confirm,
    // its letters and the European confirmation stay empty.
    ASSERT_TRUE(zaehle({{3, "DL"}, {5, "EU"}, {12, "X"}}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'"), QStringList({"X|DL|z|z||0||z|1|0||1|0"}));
    ASSERT_TRUE(zaehle({{3, "DL"}, {5, "EU"}, {12, "E"}}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'"), QStringList({"X|DL|z|z||0||z|2|1|E|2|1"}));
    // Letters the rows lack are added, the last one first; new rows take them as they come.
    ASSERT_TRUE(zaehle({{3, "DL"}, {5, "eu"}, {11, "IT9"}, {12, "BE"}}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'"), QStringList({"X|DL|z|z||0||z|3|2|EB|2|1"}));
    EXPECT_EQ(zeilen("STyp='E' AND Modecode='z'"), QStringList({"E|IT9|z|z||0||z|1|1|BE|0|0"}));
    // Without field 5 the European columns do not move, while confirm and the letters do.
    ASSERT_TRUE(zaehle({{3, "DL"}, {12, "L"}}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'"), QStringList({"X|DL|z|z||0||z|4|3|EBL|2|1"}));
    // A quote among the letters is data, not SQL.
    ASSERT_TRUE(zaehle({{3, "DL"}, {12, "'x'"}}));
    ASSERT_TRUE(zaehle({{3, "I'"}, {12, "''"}}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'"),
              QStringList({"X|DL|z|z||0||z|5|4|EBL'x'|2|1", "X|I'|z|z||0||z|1|1|'|0|0"}));
}

TEST_F(Zaehlen, ZaehlenUndEntfernenLaesstAllesWieEsWar)
{
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("J");
    const std::map<int, QString> basis = {{3, "DL"},  {4, "14"}, {5, "EU"}, {6, "JO62QM"},
                                          {7, "D01"}, {12, "J"}, {69, "K"}};
    ASSERT_TRUE(zaehle(basis));
    ASSERT_TRUE(zaehle({{3, "F"}, {5, "EU"}, {6, "JN18"}}));
    const QStringList vorher = zeilen();
    const std::map<int, QString> neu = {{2, "W1AW"},   {3, "K"},   {4, "05"},      {5, "NA"},
                                        {6, "FN31pr"}, {8, "CT"},  {10, "NA-001"}, {11, "X"},
                                        {12, "J"},     {16, "SSB"}};
    // The first round repeats a QSO that is already counted, so removal must lower existing rows.
    // The second brings new values, so removal must delete the rows it created.
    for (const auto &f : {basis, neu}) {
        ASSERT_TRUE(zaehle(f));
        // Without a visible change in between, the comparison after the removal would prove
        // nothing.
        ASSERT_NE(zeilen(), vorher);
        ASSERT_TRUE(entferne(f));
        // Only the confirmation letters are not taken back; the rows are the same.
        EXPECT_EQ(zeilen(), vorher);
        EXPECT_TRUE(zeilen("worked<=0").isEmpty());
    }
    // Removing what was never counted, or too often, changes nothing and goes below no 0.
    ASSERT_TRUE(entferne(neu));
    EXPECT_EQ(zeilen(), vorher);

    // Inside a batch the spent rows wait for its end.
    auto q = qso();
    // F was counted without a confirmation but is taken out with J. confirm must stop at 0 rather
    // than reach -1.
    fuelle(*q, {{3, "F"}, {5, "EU"}, {6, "JN18"}, {12, "J"}});
    TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
    st.StartCache(true);
    ASSERT_TRUE(st.SubStatistik(q.get()));
    // The row is still found with worked 0 while the batch runs. Code that reads inside a batch
    // must therefore expect spent rows; beendeBatch deletes them.
    ASSERT_TRUE(st.FindeModeBandName(stDXCC, QString(), "z", "z", "F"));
    EXPECT_EQ(st.worked(), 0);
    EXPECT_EQ(st.confirm(), 0);
    ASSERT_TRUE(st.beendeBatch(true));
    EXPECT_TRUE(zeilen("SName='F'").isEmpty());
    EXPECT_TRUE(zeilen("worked<=0").isEmpty());
    EXPECT_EQ(gesamt('X'), QStringList({"DL"}));
}

TEST_F(Zaehlen, FeldAendernImLogbuch)
{
    auto q = qso();
    fuelle(*q, {{3, "DL"}, {4, "14"}, {38, "ALT"}});
    ASSERT_TRUE(q->Add(eDBAddStd, false));
    ASSERT_TRUE(zaehle({{3, "DL"}, {4, "14"}, {38, "ALT"}}));
    // This QSO goes into the statistics but not into the logbook. It lifts zone 14 to 2, so the
    // edit has to leave one count behind instead of deleting the rows.
    ASSERT_TRUE(zaehle({{3, "DL"}, {4, "14"}}));

    // An edit takes the old value out and counts the new one: 14 falls from 2 to 1 and 15 starts
    // at 1. DL is untouched by field 4 and stays at 2.
    ASSERT_TRUE(qdstats::aendereQSOFeld(projekt.get(), *q, 4, QStringLiteral("15")));
    EXPECT_EQ(q->LbGet(4), "15");
    EXPECT_EQ(zeilen("STyp='W'"),
              QStringList({"W|14||e|CW|1||CW|1|0||0|0", "W|14|a|e||0||a|1|0||0|0",
                           "W|14|z|z||0||z|1|0||0|0", "W|15||e|CW|1||CW|1|0||0|0",
                           "W|15|a|e||0||a|1|0||0|0", "W|15|z|z||0||z|1|0||0|0"}));
    EXPECT_EQ(zeilen("STyp='X' AND Modecode='z'").value(0).section('|', 8, 8), "2");

    // A failure inside the batch takes the whole edit back and says so.
    const QStringList vorher = zeilen();
    // The trigger lets the removal of ALT pass and stops the insert of NEU, so the failure comes
    // halfway and there is something to roll back.
    zeilenAendern("CREATE TRIGGER kaputt BEFORE INSERT ON " + tabelle() +
                  " WHEN NEW.SName='NEU' BEGIN SELECT RAISE(ABORT,'kaputt'); END;");
    // Cleared so that the count of one dialog at the end refers to this failure alone.
    dialoge.clear();
    EXPECT_FALSE(qdstats::aendereQSOFeld(projekt.get(), *q, 38, QStringLiteral("NEU")));
    EXPECT_EQ(zeilen(), vorher);
    EXPECT_EQ(q->LbGet(38), "ALT");
    // A fresh object reads the stored record, since the one in memory could be right while the
    // logbook is not. Field 4 must still be "15": the rollback reaches back to this edit and not
    // to the one before.
    auto gelesen = qso();
    ASSERT_TRUE(gelesen->Erste(1, eDBLimitAll));
    EXPECT_EQ(gelesen->LbGet(38), "ALT");
    EXPECT_EQ(gelesen->LbGet(4), "15");
    ASSERT_FALSE(dialoge.isEmpty());
    EXPECT_TRUE(dialoge.join("").contains("Statistik konnte nicht aktualisiert werden!"));
    EXPECT_EQ(dialoge.size(), 1);
}

} // namespace stats_count_test

namespace stats_count_test {

TEST_F(Zaehlen, IsamDateiZaehltUndEntferntEbenso)
{
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("J");
    auto q = qso();
    fuelle(*q, {{3, "DL"}, {5, "EU"}, {12, "J"}});
    {
        // The inner block ends the life of this object, so that its file is released before
        // DatStatistik is expected to be empty.
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberIsam);
        ASSERT_NE(st.getDB(), nullptr);
        st.StartCache(true);
        ASSERT_TRUE(st.AddStatistik2(q.get()));
        ASSERT_TRUE(st.AddStatistik2(q.get()));
        st.EndCache(true);
        ASSERT_TRUE(st.FindeModeBandName(stDXCC, QString(), "z", "z", "DL"));
        EXPECT_EQ(st.worked(), 2);
        EXPECT_EQ(st.confirm(), 2);
        EXPECT_EQ(st.EuConfirm(), 2);
        // The letter is stored once although two QSOs brought it.
        EXPECT_EQ(st.Confirms(), "J");
        ASSERT_TRUE(st.FindeNameModeBandCS(stDXCC, QString(), "DL", kMcsEinzel, "CW", "e"));
        EXPECT_EQ(st.worked(), 2);
        // The engine numbered the rows; the main key is their 5-character number key.
        EXPECT_GT(int32_t(st.iRecStatistik.autore), 0);
        EXPECT_EQ(st.getHauptKeyStr().size(), 5);
        // No batch is open now, so rows that reach 0 disappear at once. The first removal leaves
        // 1, the second makes both searches fail.
        ASSERT_TRUE(st.SubStatistik(q.get()));
        ASSERT_TRUE(st.FindeModeBandName(stDXCC, QString(), "a", "e", "DL"));
        EXPECT_EQ(st.worked(), 1);
        ASSERT_TRUE(st.SubStatistik(q.get()));
        EXPECT_FALSE(st.FindeModeBandName(stDXCC, QString(), "z", "z", "DL"));
        EXPECT_FALSE(st.FindeNameModeBandCS(stDXCC, QString(), "DL", kMcsEinzel, "CW", "e"));
    }
    // Either spelling is accepted, as file systems differ in how they treat upper and lower case.
    EXPECT_TRUE(QFile::exists(dir.path() + "stat/VXST0001.DAT") ||
                QFile::exists(dir.path() + "stat/vxst0001.dat"));
    EXPECT_TRUE(oDatStatistik->DatStatistik.empty());
}

} // namespace stats_count_test

namespace stats_count_test {

// An ISAM statistics file written without automatic numbers: autore as given.
void schreibeIsam(const QString &ordner, const QString &name, const std::vector<int32_t> &nummern)
{
    ToDatBase desc;
    std::unique_ptr<TdbTreiber> tr, local;
    // The regular table definition is used with another name and path, so the handmade file has
    // the layout that TdbStatistik expects to open.
    TTabelle t = ToDatStatistik::tabelle(1);
    t.name = name;
    t.datei = ordner + name;
    ASSERT_EQ(qddata::oeffneTabelle(desc, t, tr, local, eTreiberIsam), 0);
    // Names in another order than the numbers.
    const char namen[] = {'C', 'A', 'B'};
    for (size_t i = 0; i < nummern.size(); ++i) {
        // The numbers {5, 6, 7} give C5, A6 and B7, so the order by name differs from the order by
        // number and a rebuild becomes visible.
        const int32_t n = nummern[i];
        tr->trClear();
        TStatistik s;
        s.STyp = 'X';
        s.SName.setStr(QString(QLatin1Char(namen[i % 3])));
        s.ModeCode = s.BandCode = 'z';
        s.worked = 1;
        s.autore = n;
        // The whole record is copied into the driver's buffer, which trAdd then writes; this
        // bypasses TdbStatistik and keeps autore as given.
        std::memcpy(tr->trGetPRec(false), &s, sizeof s);
        ASSERT_TRUE(tr->trAdd(eDBAddStd, 0));
    }
    // The file must be closed here, because the caller opens it again through TdbStatistik.
    desc.closeTreiber(eTreiberIsam, tr, true, local);
}

TEST_F(Zaehlen, IsamNummernWerdenNeuAufgebaut)
{
    const QString ordner = dir.path() + "stat/";
    const struct
    {
        // The numbers have to run from 1 without gap or duplicate. An empty file and 1, 2, 3 are
        // left alone; 5, 6, 7 and 1, 2, 2 set off the rebuild.
        std::vector<int32_t> nummern;
        bool neu;
    } faelle[] = {{{}, false}, {{1, 2, 3}, false}, {{5, 6, 7}, true}, {{1, 2, 2}, true}};
    for (const auto &f : faelle) {
        // Data and index go together, so that no index of the previous case meets new data.
        QFile::remove(ordner + tabelle() + ".DAT");
        QFile::remove(ordner + tabelle() + ".IX");
        schreibeIsam(ordner, tabelle(), f.nummern);
        dialoge.clear();
        // Opening the table is enough to check and rebuild the numbers; no further call is made
        // before the dialog is tested.
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberIsam);
        ASSERT_NE(st.getDB(), nullptr);
        EXPECT_EQ(dialoge.join("").contains("Der Index der Statistik-Datei wird jetzt neu "
                                            "aufgebaut."),
                  f.neu);
        // Key-1 order (by name) gets 1, 2, 3.
        QStringList reihe;
        for (bool ok = st.Erste(1, eDBLimitAll); ok; ok = st.Naechste(false, true))
            reihe << st.SName() + QString::number(st.iRecStatistik.autore);
        if (f.neu) {
            EXPECT_EQ(reihe.join(','), "A1,B2,C3");
        }
        // Renumbering must not lose or double a row, and this holds for the untouched files too.
        EXPECT_EQ(reihe.size(), int(f.nummern.size()));
    }
}

} // namespace stats_count_test
