// Award lists from the statistics table and from the QSOs, their filters and the cumulative mode.
#include "base/oDates.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "stats/statistik_fixture.h"
#include "ui/qvCheckListBox.h"

#include <QProgressBar>

namespace stats_listen_test {

using qdtest::StatistikTest;

// Checks the award lists along three paths: row by row from the statistics table, grouped by SQL
// from the same table, and straight from the logbook's QSOs. The fixture stores a few entities,
// logs QSOs by field number, and wraps each path so that a test gets the rows and the worked and
// confirmed counts in one result. The cumulative mode also keeps earlier values inside
// oStatistiken between calls, so the order of calls matters there. The remaining tests run the
// condition texts and the in-memory QSO test side by side, then the choice lists and period names.
int32_t tag(int d, int m, int y)
{
    // Day and month are padded to two digits to fit the pattern: tag(1, 2, 2024) parses
    // 01.02.2024.
    return oDates().DateStringToDate(QStringLiteral("%1.%2.%3")
                                         .arg(d, 2, 10, QLatin1Char('0'))
                                         .arg(m, 2, 10, QLatin1Char('0'))
                                         .arg(y),
                                     QStringLiteral("dd.mm.yyyy"));
}

class Listen : public StatistikTest
{
protected:
    void SetUp() override
    {
        StatistikTest::SetUp();
        // Two current entities and a deleted one.
        for (const auto &[p, sel] : {std::pair{"DL", 'H'}, {"F", 'H'}, {"Y2", 'D'}}) {
            TdbPrefix db(ePrefix, eTreiberSQLite);
            db.Clear();
            db.SetPrefix(QLatin1String(p));
            db.SetDXCC(QLatin1String(p));
            db.SetCountry(QStringLiteral("Land ") + QLatin1String(p));
            // This letter decides whether a DXCC list takes the entity: Y2, stored with D, stays
            // out unless deleted entities are asked for.
            db.SetSel(QLatin1Char(sel));
            ASSERT_TRUE(db.Add(eDBAddFast));
        }
        // The remembered values sit in oStatistiken and not in this fixture. Without this call a
        // cumulative test could start with values left by another one.
        oStatistiken->LoescheKummulativ();
    }

    // Stores a QSO in the logbook and counts it into the statistics.
    void logge(const std::map<int, QString> &felder, bool mitStatistik = true)
    {
        auto q = qso();
        fuelle(*q, felder);
        // A failing ASSERT leaves only this helper. The calling test runs on with the QSO missing
        // and fails later at its counts as well.
        ASSERT_TRUE(q->Add(eDBAddStd, false));
        // With false the QSO is in the logbook but not in the statistics table, so getListe and
        // getListeSQL would not see it. That is enough for the tests that read the QSOs
        // themselves.
        if (mitStatistik) {
            TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
            TStatistikZaehler z;
            ASSERT_TRUE(st.AddStatistik(q.get(), z, nullptr, nullptr));
        }
    }

    // DL on 20 m CW and on 40 m SSB confirmed, F on 20 m CW, the deleted Y2 on 20 m CW.
    void dxccLog()
    {
        // Only the country is given. Mode and band come from the fixture's defaults, 20 m CW,
        // which appear in the list rows as the codes e and a.
        logge({{3, "DL"}});
        logge({{3, "DL"}, {17, "40m"}, {18, "7.050"}, {16, "SSB"}, {12, "J"}});
        logge({{3, "F"}});
        logge({{3, "Y2"}});
    }

    struct Ergebnis
    {
        QStringList zeilen;
        // A count cannot be -1, so a counter the call left untouched differs from one it set to 0.
        int32_t wkd = -1, conf = -1;
    };

    Ergebnis liste(enumsetStatTyp was, const QString &baender = QString(),
                   const QString &modi = QString(), const QString &dxcc = QString())
    {
        Ergebnis e;
        // The confirmed counter goes in before the worked one. Both are plain int32_t references,
        // so swapping them would still compile.
        oStatistiken->getListe(was, dxcc, baender, modi, QString(), projekt.get(), &e.zeilen,
                               e.conf, e.wkd);
        return e;
    }

    struct SqlArgs
    {
        // With mitListe false the list pointer is null and the call only counts.
        bool mitListe = true, nurconf = false, ohneconf = false, mitDeleted = false;
        QString zusatz;
    };
    Ergebnis listeSQL(enumsetStatTyp was, const SqlArgs &a)
    {
        Ergebnis e;
        oStatistiken->getListeSQL(was, QString(), QString(), QString(), QString(), projekt.get(),
                                  a.mitListe ? &e.zeilen : nullptr, e.conf, e.wkd, false, QString(),
                                  a.nurconf, a.ohneconf, a.zusatz, a.mitDeleted, nullptr, nullptr);
        return e;
    }

    struct QsoArgs
    {
        bool mitListe = true;
        // 0 leaves that end of the period open, so von alone means from that day on.
        int32_t von = 0, bis = 0;
        bool nurNeu = false, neukumm = false, nurConf = false;
        // The zeroed entries hold no check, so by default no QSO is dropped for a field value.
        TRecPendrovaValues14 pruef{};
        QProgressBar *balken = nullptr;
    };
    Ergebnis ausQSO(enumsetStatTyp was, const QsoArgs &a)
    {
        Ergebnis e;
        // The list and the counting run go through the same call and differ only in the null
        // pointer, so a test can compare the numbers of both.
        oStatistiken->getListeFromQSO(
            was, QString(), QString(), QString(), QString(), projekt.get(),
            a.mitListe ? &e.zeilen : nullptr, e.conf, e.wkd, a.balken, a.pruef, a.von, a.bis, false,
            a.nurNeu, a.neukumm, QString(), QString(), a.nurConf, false, nullptr, nullptr, nullptr);
        return e;
    }

    static QStringList ersteFelder(const QStringList &zeilen)
    {
        QStringList r;
        // Keeps the value and the confirmation mark and drops mode, band and the rest: F;;a;e
        // becomes F; and a confirmed row becomes DL;x.
        for (const QString &z : zeilen)
            r << z.section(QLatin1Char(';'), 0, 1);
        return r;
    }
};

// ---------------------------------------------------------------- condition texts

TEST_F(Listen, BedingungStatistikTabelleWieBeschriebenUndLaeuft)
{
    // With J as the setting, the case that asks for J expects only the confirmed count above 0,
    // while the case that asks for E also expects a search for that letter in confirms.
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("J");
    // The expected text is compared to the letter, blanks included. A mode choice of 0 adds no
    // mode condition, and the DOK case keeps its country while the DXCC case with the same country
    // drops it. A list of single modes is split at the comma and joined with OR.
    struct Fall
    {
        enumsetStatTyp was;
        const char *dxcc, *modi, *baender, *einzel, *zeichen;
        bool einzelModi, bestaetigt;
        const char *text;
    } faelle[] = {
        {statBit(stDXCC), "", "a", "b", "", "", false, false,
         "((Modecode='a') ) AND ((Bandcode='b') ) AND (STyp='X') AND (worked>'0') AND "
         "(SName<>'')"},
        {statBit(stDOK), "DL", "0", "", "", "J", false, true,
         "(DXCC='DL') AND (STyp='O') AND (confirmed>'0') AND (SName<>'')"},
        {statBit(stDXCC), "DL", "0", "", "", "E", false, true,
         "(STyp='X') AND (confirmed>'0') AND  (  ( instr(UPPER(confirms),'E')>0 )  )  AND "
         "(SName<>'')"},
        // A quote in a value stays inside its text.
        {statBit(stLDK), "O'X", "", "", "", "", false, false,
         "(DXCC='O''X') AND (STyp='L') AND (worked>'0') AND (SName<>'')"},
        {statBit(stDXCC), "", "", "", "FT8,JT65", "", true, false,
         "((ModeS='FT8') OR (ModeS='JT65') ) AND (STyp='X') AND (worked>'0') AND (SName<>'')"},
    };
    for (const Fall &f : faelle) {
        const QString t = oStatistiken->ErstelleSQLZusatzStat(f.was, f.dxcc, f.modi, f.baender,
                                                              f.einzel, f.zeichen, f.einzelModi,
                                                              f.bestaetigt, false, nullptr);
        EXPECT_EQ(t, QString::fromUtf8(f.text));
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
        // Nothing has been logged, so the count is 0 for a condition that runs. A statement the
        // database rejects is meant to show in the messages checked after the loop.
        EXPECT_EQ(st.Zaehle(t, QStringLiteral("SName")), 0);
    }
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(Listen, BedingungWaehltDieRichtigenZeilen)
{
    dxccLog();
    TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
    auto werte = [&](const QString &bed) {
        QStringList r;
        for (bool ok = st.DoGroupBy(1, bed, QStringLiteral("STyp,SName")); ok;
             ok = st.Naechste(false, true))
            r << st.SName();
        // The same table object serves the next condition too, so its grouping is taken off before
        // the lambda returns.
        st.ResetGroupBy(false);
        return r;
    };
    const QStringList entitaeten = {"DL;Land DL;", "F;Land F;"};
    // Mode a and band e stand for CW on 20 m. The three entities were worked there, and without an
    // entity list the condition lets the deleted Y2 through.
    EXPECT_EQ(werte(oStatistiken->ErstelleSQLZusatzStat(statBit(stDXCC), {}, "a", "e", {}, {},
                                                        false, false, false, nullptr)),
              QStringList({"DL", "F", "Y2"}));
    // The same choice with the entity rows passed in: only names that start one of those rows
    // remain, so Y2 drops out.
    EXPECT_EQ(werte(oStatistiken->ErstelleSQLZusatzStat(statBit(stDXCC), {}, "a", "e", {}, {},
                                                        false, false, false, &entitaeten)),
              QStringList({"DL", "F"}));
    // Only DL has a confirmed QSO, the one on 40 m.
    EXPECT_EQ(werte(oStatistiken->ErstelleSQLZusatzStat(statBit(stDXCC), {}, {}, {}, {}, {}, false,
                                                        true, false, nullptr)),
              QStringList({"DL"}));
    // Worked with nothing confirmed: the 20 m rows of DL too.
    EXPECT_EQ(werte(oStatistiken->ErstelleSQLZusatzStat(statBit(stDXCC), {}, {}, "e", {}, {}, false,
                                                        false, true, nullptr)),
              QStringList({"DL", "F", "Y2"}));
    // DL is confirmed with J, so asking for the sign Q leaves nothing.
    EXPECT_EQ(werte(oStatistiken->ErstelleSQLZusatzStat(statBit(stDXCC), {}, {}, {}, {}, "Q", false,
                                                        true, false, nullptr)),
              QStringList());
    EXPECT_TRUE(meldungen.isEmpty());
}

// The place of the operator decides where the extra goes. One that begins with AND or OR is put
// behind the condition, one that ends with it is put in front, and one with neither is left out.
// With an operator at both ends the extra appears on both sides.
TEST_F(Listen, VerbindeSQLZusatz)
{
    const struct
    {
        const char *extra, *ergebnis;
    } faelle[] = {{" OR (B=2)", "(A=1) OR (B=2)"},
                  {"(B=2) AND ", "(B=2) AND (A=1)"},
                  {"B=2", "(A=1)"},
                  {"", "(A=1)"},
                  {"AND (B=2) OR", "AND (B=2) OR(A=1)AND (B=2) OR"}};
    for (const auto &f : faelle)
        EXPECT_EQ(ToStatistiken::VerbindeSQLZusatz("(A=1)", f.extra), f.ergebnis) << f.extra;
}

// ---------------------------------------------------------------- row by row

TEST_F(Listen, GetListeZeilenZaehlerUndFilter)
{
    Ergebnis leer = liste(statBit(stDXCC));
    // An empty table must still set both counters to 0; had they been left alone they would read
    // -1.
    EXPECT_TRUE(leer.zeilen.isEmpty());
    EXPECT_EQ(leer.wkd, 0);
    EXPECT_EQ(leer.conf, 0);

    dxccLog();
    // The deleted Y2 is neither listed nor counted.
    Ergebnis alle = liste(statBit(stDXCC), "0");
    // With band 0 DL gives one row although it was worked on two bands, and its confirmed QSO sets
    // the mark. Worked is therefore 2, for DL and F.
    EXPECT_EQ(ersteFelder(alle.zeilen), QStringList({"DL;x", "F;"}));
    EXPECT_EQ(alle.wkd, 2);
    EXPECT_EQ(alle.conf, 1);
    // The confirmed row gives mode and band.
    const QString ssb = QString(oModi().GetModeCode(QStringLiteral("SSB")));
    EXPECT_EQ(alle.zeilen.value(0).section(';', 2),
              ssb + ";" + oBaender().BandName2Code(QStringLiteral("40m")));

    // The filter on 20 m hides DL's confirmation, which lies on 40 m, so the mark is empty and
    // confirmed is 0.
    Ergebnis band = liste(statBit(stDXCC), "e");
    EXPECT_EQ(band.zeilen, QStringList({"DL;;a;e", "F;;a;e"}));
    EXPECT_EQ(band.conf, 0);
    // Several band codes can stand in one text. None of the logged QSOs is on these two.
    EXPECT_EQ(liste(statBit(stDXCC), "bd").wkd, 0);
    EXPECT_EQ(liste(statBit(stDXCC), "0", "a").zeilen, QStringList({"DL;;a;e", "F;;a;e"}));
}

TEST_F(Listen, GetListeDokNurDesLandes)
{
    oSetups->getWeitere()->DOK = QStringLiteral("DOK");
    logge({{3, "DL"}, {7, "B01"}});
    logge({{3, "DL"}, {7, "P01"}, {12, "J"}});
    logge({{2, "OE1ABC"}, {3, "OE"}, {7, "W01"}});
    // The country limits a DOK list, so W01, logged under OE, is neither listed nor counted.
    Ergebnis dl = liste(statBit(stDOK), "0", {}, "DL");
    EXPECT_EQ(ersteFelder(dl.zeilen), QStringList({"B01;", "P01;x"}));
    EXPECT_EQ(dl.wkd, 2);
    EXPECT_EQ(dl.conf, 1);
    // A DXCC list takes no country.
    EXPECT_EQ(liste(statBit(stDXCC), "0", {}, "OE").wkd, 1);
}

// ---------------------------------------------------------------- grouped

TEST_F(Listen, GetListeSQLZaehltUndListet)
{
    dxccLog();
    SqlArgs zaehlen;
    zaehlen.mitListe = false;
    Ergebnis z = listeSQL(statBit(stDXCC), zaehlen);
    EXPECT_EQ(z.wkd, 2);
    EXPECT_EQ(z.conf, 1);
    // Asking for confirmed only leaves worked at 0, where the plain count gave 2.
    zaehlen.nurconf = true;
    z = listeSQL(statBit(stDXCC), zaehlen);
    EXPECT_EQ(z.wkd, 0);
    EXPECT_EQ(z.conf, 1);

    Ergebnis l = listeSQL(statBit(stDXCC), {});
    EXPECT_EQ(ersteFelder(l.zeilen), QStringList({"DL;x", "F;"}));
    EXPECT_EQ(l.wkd, 2);
    EXPECT_EQ(l.conf, 1);

    SqlArgs ohne;
    // DL comes twice here: first among the worked rows without a mark, from its unconfirmed 20 m
    // QSO, then again as a confirmed row from 40 m.
    ohne.ohneconf = true;
    l = listeSQL(statBit(stDXCC), ohne);
    EXPECT_EQ(ersteFelder(l.zeilen), QStringList({"DL;", "F;", "DL;x"}));

    // Deleted entities only when asked for.
    SqlArgs del;
    del.mitDeleted = true;
    EXPECT_EQ(ersteFelder(listeSQL(statBit(stDXCC), del).zeilen),
              QStringList({"DL;x", "F;", "Y2;"}));

    SqlArgs extra;
    // The extra condition brings its own leading AND, so it can follow the text built by the
    // program.
    extra.zusatz = QStringLiteral(" AND (SName<>'F')");
    EXPECT_EQ(ersteFelder(listeSQL(statBit(stDXCC), extra).zeilen), QStringList({"DL;x"}));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, VieleWerteUeberMehrereLesefenster)
{
    {
        auto q = qso();
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberSQLite);
        // The 130 values are counted in one batch, which has to be closed with beendeBatch before
        // the lists below read the table.
        st.StartCache(true);
        TStatistikZaehler z;
        for (int i = 0; i < 130; ++i) {
            // The number is padded to three digits so that text order equals number order. Odd
            // numbers carry J, which makes 65 of the 130 confirmed.
            fuelle(*q,
                   {{60, QStringLiteral("W%1").arg(i, 3, 10, QChar('0'))}, {12, i % 2 ? "J" : ""}});
            ASSERT_TRUE(st.AddStatistik(q.get(), z, nullptr, nullptr));
        }
        ASSERT_TRUE(st.beendeBatch(true));
    }
    Ergebnis a = liste(statBit(stLog1), "0");
    EXPECT_EQ(a.zeilen.size(), 130);
    EXPECT_EQ(a.wkd, 130);
    EXPECT_EQ(a.conf, 65);
    // The last row must be the last value. A row lost or read twice where two reading windows meet
    // would shift it or change the size.
    EXPECT_EQ(a.zeilen.value(129), "W129;x;a;e");
    Ergebnis b = listeSQL(statBit(stLog1), {});
    EXPECT_EQ(b.zeilen.size(), 130);
    EXPECT_EQ(b.conf, 65);
    EXPECT_EQ(ersteFelder(b.zeilen).value(128), "W128;");
}

TEST_F(Listen, UebersichtZaehltQSOsUndCalls)
{
    dxccLog();
    auto q = qso();
    const auto zaehle = [&](enumsetStatTyp was, const QString &modi) {
        std::pair<int32_t, int32_t> r{-1, -1};
        // The lambda returns worked first and confirmed second, while the call takes them the
        // other way round, hence second before first.
        oStatistiken->getListeSQL(was, {}, {}, modi, {}, projekt.get(), nullptr, r.second, r.first,
                                  false, {}, false, false, {}, false, q.get(), nullptr);
        return r;
    };
    // The overview counts QSOs and not entities, so both DL contacts and the deleted Y2 are in:
    // four worked, one confirmed.
    EXPECT_EQ(zaehle(statBit(stUebersicht), {}), std::make_pair(4, 1));
    EXPECT_EQ(zaehle(statBit(stUebersicht), "a"), std::make_pair(3, 0));
    // With stCall added, different calls are counted. dxccLog sets no call, so its four QSOs share
    // the default one and count once.
    EXPECT_EQ(zaehle(statSet({stUebersicht, stCall}), {}), std::make_pair(1, 1));
    QStringList zeilen;
    int32_t w = -1, c = -1;
    // Given a list to fill, the overview writes no rows and reports 0 worked, although the same
    // choice counted 4 without a list.
    oStatistiken->getListeSQL(statBit(stUebersicht), {}, {}, {}, {}, projekt.get(), &zeilen, c, w,
                              false, {}, false, false, {}, false, q.get(), nullptr);
    EXPECT_TRUE(zeilen.isEmpty());
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, GetListeSQLNichtBeimSchliessen)
{
    dxccLog();
    // The replacement answer holds as long as guard lives, so it needs a name; an unnamed result
    // would be gone at the end of this line.
    auto guard = qdstats::schliessenVerlangt().scoped([] { return true; });
    Ergebnis e;
    // Values the call would not produce from this log, so finding them again proves that it
    // returned before touching the counters.
    e.wkd = 7;
    e.conf = 8;
    oStatistiken->getListeSQL(statBit(stDXCC), {}, {}, {}, {}, projekt.get(), &e.zeilen, e.conf,
                              e.wkd, false, {}, false, false, {}, false, nullptr, nullptr);
    EXPECT_TRUE(e.zeilen.isEmpty());
    EXPECT_EQ(e.wkd, 7);
    EXPECT_EQ(e.conf, 8);
}

// ---------------------------------------------------------------- from the QSOs

TEST_F(Listen, AusQSOCountyLocatorUndBestaetigung)
{
    // The county code comes from the county table by state and county name.
    TLLogbuch LL;
    // The settings are read into a copy, changed there and written back. Without setLL the project
    // would not learn which fields hold state and county.
    projekt->getLL_(LL);
    LL.StateNr = 8;
    LL.CountyNr = 9;
    projekt->setLL(LL);
    auto kz = qsoDienste().CountyKZ.scoped([](const QString &state, const QString &county) {
        return state == "NY" && county == "New York" ? QStringLiteral("NY061") : QString();
    });
    logge({{3, "K"}, {8, "NY"}, {9, "New York"}}, false);
    logge({{3, "DL"}, {6, "JO31AB"}}, false);
    logge({{3, "DL"}, {6, "JO31CD"}, {12, "J"}}, false);
    logge({{3, "DL"}, {6, "JO40"}}, false);

    // The two-letter state and the county name go through the hook above and give NY061. The DL
    // QSOs have no county and add no row.
    Ergebnis county = ausQSO(statBit(stCounty), {});
    EXPECT_EQ(ersteFelder(county.zeilen), QStringList({"New York(NY061);"}));

    // Locators are cut to four characters, so JO31AB and JO31CD become one value, confirmed
    // through the second.
    Ergebnis loc = ausQSO(statBit(stLoc4), {});
    EXPECT_EQ(ersteFelder(loc.zeilen), QStringList({"JO31;x", "JO40;"}));
    EXPECT_EQ(loc.wkd, 2);
    EXPECT_EQ(loc.conf, 1);
    // The confirmed QSO rewrote the row of its value.
    EXPECT_EQ(loc.zeilen.value(0).section(';', 4, 4), "JO31CD");

    QsoArgs nurZaehlen;
    nurZaehlen.mitListe = false;
    // Counting without a list must reach the same numbers as the list did.
    Ergebnis z = ausQSO(statBit(stLoc4), nurZaehlen);
    EXPECT_EQ(z.wkd, 2);
    EXPECT_EQ(z.conf, 1);
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, AusQSONurBestaetigteZaehlen)
{
    logge({{1, "10.05.2020"}, {6, "JO31AB"}, {12, "J"}}, false);
    logge({{1, "10.05.2021"}, {6, "JO31CD"}, {12, "J"}}, false);
    logge({{1, "11.05.2021"}, {6, "JO40AA"}, {12, "J"}}, false);
    logge({{1, "12.05.2021"}, {6, "JO50AA"}}, false);
    QsoArgs a;
    a.mitListe = false;
    a.nurConf = true;
    // Only the confirmed values are counted; worked stays 0.
    Ergebnis alle = ausQSO(statBit(stLoc4), a);
    EXPECT_EQ(alle.wkd, 0);
    // JO31 and JO40 are the confirmed squares. JO31 was confirmed twice but counts once, and JO50
    // has no confirmation.
    EXPECT_EQ(alle.conf, 2);
    // New in 2021: JO31 was confirmed before and is left out.
    a.nurNeu = true;
    a.von = tag(1, 1, 2021);
    Ergebnis neu = ausQSO(statBit(stLoc4), a);
    EXPECT_EQ(neu.wkd, 0);
    // Only JO40 is left: JO31 had its confirmation in 2020, before the period, and is found in the
    // remembered values below.
    EXPECT_EQ(neu.conf, 1);
    ASSERT_TRUE(oStatistiken->tsaltwert_conf);
    EXPECT_EQ(*oStatistiken->tsaltwert_conf, QStringList({"JO31"}));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, AusQSODxccOhneGeloeschteUndMitFortschritt)
{
    dxccLog();
    QProgressBar balken;
    QsoArgs a;
    a.balken = &balken;
    Ergebnis e = ausQSO(statBit(stDXCC), a);
    EXPECT_EQ(ersteFelder(e.zeilen), QStringList({"DL;x", "F;"}));
    // After the run the bar is reset and hidden, so it is ready to be passed to the counting run
    // below.
    EXPECT_EQ(balken.maximum(), 0);
    EXPECT_FALSE(balken.isVisible());
    a.mitListe = false;
    e = ausQSO(statBit(stDXCC), a);
    EXPECT_EQ(e.wkd, 2);
    EXPECT_EQ(e.conf, 1);
}

TEST_F(Listen, AusQSOPruefwerte)
{
    logge({{3, "DL"}, {38, "SOTA"}}, false);
    logge({{3, "F"}}, false);
    // The special field through the project's match list.
    int f = 0;
    // The check entries want the project's own field number, not the global one. The loop looks
    // for the number that maps to field 38, and its limit of 200 keeps the result within uint8_t.
    for (int i = 1; i < 200 && !f; ++i)
        if (projekt->Matchliste2GlobCNr(i, false, false) == 38)
            f = i;
    ASSERT_GT(f, 0);
    QsoArgs a;
    a.pruef[0].f = uint8_t(f);
    a.pruef[0].o = 1;
    a.pruef[0].w.setStr(QStringLiteral("SOTA"));
    // Operator 1 with SOTA keeps the DL QSO. F has nothing in that field and falls out, although
    // it is a current entity.
    EXPECT_EQ(ersteFelder(ausQSO(statBit(stDXCC), a).zeilen), QStringList({"DL;"}));
    a.mitListe = false;
    EXPECT_EQ(ausQSO(statBit(stDXCC), a).wkd, 1);
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, KumulativUeberZweiJahre)
{
    logge({{1, "10.05.2020"}, {60, "A"}}, false);
    logge({{1, "10.05.2021"}, {60, "A"}}, false);
    logge({{1, "11.05.2021"}, {60, "B"}}, false);
    logge({{1, "10.05.2022"}, {60, "B"}}, false);
    logge({{1, "11.05.2022"}, {60, "C"}}, false);
    QsoArgs a;
    a.nurNeu = true;
    a.neukumm = true;
    a.von = tag(1, 1, 2021);
    a.bis = tag(31, 12, 2021);
    // A was worked in 2020, so it is old for 2021 and only B is listed. The worked count still
    // includes A because the cumulative mode adds the remembered values.
    Ergebnis j2021 = ausQSO(statBit(stLog1), a);
    EXPECT_EQ(ersteFelder(j2021.zeilen), QStringList({"B;"}));
    EXPECT_EQ(j2021.wkd, 2); // A remembered, B new
    a.von = tag(1, 1, 2022);
    a.bis = tag(31, 12, 2022);
    // This call builds on the memory of the one before: A and B are known, C is new, and 2 + 1
    // gives 3.
    Ergebnis j2022 = ausQSO(statBit(stLog1), a);
    EXPECT_EQ(ersteFelder(j2022.zeilen), QStringList({"C;"}));
    EXPECT_EQ(j2022.wkd, 3);
    // The memory holds what came before the current period, so C is counted but not yet among the
    // remembered values.
    EXPECT_EQ(*oStatistiken->tsaltwert_wkd, QStringList({"A", "B"}));

    // Counting only, afresh.
    oStatistiken->LoescheKummulativ();
    a.mitListe = false;
    a.von = tag(1, 1, 2021);
    a.bis = tag(31, 12, 2021);
    EXPECT_EQ(ausQSO(statBit(stLog1), a).wkd, 2);
    // Without the cumulative mode only values new in the period count, so 2022 gives 1 for C and
    // not 3.
    a.neukumm = false;
    a.von = tag(1, 1, 2022);
    a.bis = tag(31, 12, 2022);
    EXPECT_EQ(ausQSO(statBit(stLog1), a).wkd, 1);
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Listen, KumulativMitVielenAltenWerten)
{
    // More remembered values than fit in one condition.
    {
        auto q = qso();
        // The 760 QSOs are written through the cache, which is closed before the single QSOs of
        // 2021 are added and before any list is read.
        q->StartCache(true);
        for (int i = 0; i < 760; ++i) {
            fuelle(*q, {{1, "10.05.2020"}, {60, QStringLiteral("V%1").arg(i, 3, 10, QChar('0'))}});
            ASSERT_TRUE(q->Add(eDBAddStd, false));
        }
        q->EndCache(true);
    }
    // V007 and V700 lie far apart in the remembered list. When that list is split over several
    // conditions, each part must take effect, or one of these two would be listed as new.
    logge({{1, "10.05.2021"}, {60, "V007"}}, false);
    logge({{1, "11.05.2021"}, {60, "NEU"}}, false);
    logge({{1, "12.05.2021"}, {60, "V700"}}, false);
    QsoArgs a;
    a.nurNeu = true;
    a.neukumm = true;
    a.von = tag(1, 1, 2021);
    Ergebnis e = ausQSO(statBit(stLog1), a);
    EXPECT_EQ(ersteFelder(e.zeilen), QStringList({"NEU;"}));
    // 760 remembered values plus NEU make 761.
    EXPECT_EQ(e.wkd, 761);
    EXPECT_EQ(oStatistiken->tsaltwert_wkd->size(), 760);

    oStatistiken->LoescheKummulativ();
    a.mitListe = false;
    a.neukumm = false;
    EXPECT_EQ(ausQSO(statBit(stLog1), a).wkd, 1);
    EXPECT_TRUE(meldungen.isEmpty());
}

// ---------------------------------------------------------------- QSO conditions and test

TEST_F(Listen, BedingungQSOTabelleLaeuftAuch)
{
    logge({{3, "DL"}, {12, "Y"}}, false);
    logge({{3, "F"}, {12, "X"}}, false);
    auto q = qso();
    TRecPendrovaValues14 pv{};
    // The settings are read when this runs and not when it is defined, so the signs set below
    // already apply to the first call.
    const auto bed = [&](enumsetStatTyp was, bool bestaetigt, const QString &zeichen) {
        return oStatistiken->ErstelleSQLZusatzQSO({}, {}, false, pv, projekt.get(), q.get(), 0, 0,
                                                  {}, was, zeichen, 3, false, {}, bestaetigt,
                                                  false);
    };
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("jJY");
    const QString c = bed(statBit(stLog1), true, {});
    // The comparison ignores case: j goes beside J.
    EXPECT_EQ(c.count("'J'"), 1) << c.toStdString();
    EXPECT_EQ(c.count("'Y'"), 1) << c.toStdString();
    // Only the QSO with Y matches; X is not among the signs in the settings.
    EXPECT_EQ(q->Zaehle(c, "*"), 1);
    EXPECT_EQ(q->Zaehle(bed(statBit(stDXCC), false, {}), "*"), 2);

    // Without entities no QSO counts for DXCC, and the condition still runs.
    ASSERT_TRUE(TdbPrefix(ePrefix, eTreiberSQLite).LeereTabelle(false));
    const QString leer = bed(statBit(stDXCC), false, {});
    // An empty pair of brackets would be the trace of an entity list with nothing in it.
    EXPECT_FALSE(leer.contains("()"));
    EXPECT_EQ(q->Zaehle(leer, "*"), 0);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(Listen, TestQSOStatEinstellungen)
{
    auto q = qso();
    TRecPendrovaValues14 pv{};
    QString qsl, wert;
    const auto test = [&](enumsetStatTyp was, int feld, const QString &zeichen) {
        return oStatistiken->TestQSOStatEinstellungen(false, pv, projekt.get(), q.get(), nullptr,
                                                      nullptr, 0, 0, {}, was, nullptr, qsl, zeichen,
                                                      feld, wert);
    };
    fuelle(*q, {{6, "JO31AB"}, {12, "Y"}});
    // The QSO is held in memory only. The test returns the value it would count, here the square
    // cut to four characters, and the mark: Y is among the allowed signs and is reported as J.
    EXPECT_TRUE(test(statBit(stLoc4), 6, "JY"));
    EXPECT_EQ(wert, "JO31");
    EXPECT_EQ(qsl, "J");
    // With only J allowed, the Y of this QSO is no confirmation and the mark is empty.
    test(statBit(stLoc4), 6, "J");
    EXPECT_EQ(qsl, "");
    oSetups->getQSL()->BestaetigtZeichen.clear();
    // With no sign in the call or in the settings, the QSO's own sign comes back unchanged.
    test(statBit(stLoc4), 6, "");
    EXPECT_EQ(qsl, "Y");
    fuelle(*q, {{6, ""}});
    // A QSO without a locator has no value to count.
    EXPECT_FALSE(test(statBit(stLoc4), 6, "J"));

    // Similar (11) applies only in memory; an empty entry ends the memory test.
    int f = 0;
    for (int i = 1; i < 200 && !f; ++i)
        if (projekt->Matchliste2GlobCNr(i, false, false) == 38)
            f = i;
    ASSERT_GT(f, 0);
    fuelle(*q, {{3, "DL"}, {38, "SOTA"}});
    pv[0] = {uint8_t(f), 11, {}};
    pv[0].w.setStr("XYZQ");
    // The field holds SOTA, which is not similar to XYZQ, so the memory test refuses the QSO.
    EXPECT_FALSE(test(statBit(stDXCC), 3, "J"));
    const QString sql =
        oStatistiken->ErstelleSQLZusatzQSO({}, {}, false, pv, projekt.get(), q.get(), 0, 0, {},
                                           statBit(stLog1), {}, 3, false, {}, false, false);
    EXPECT_FALSE(sql.contains("XYZQ"));
    pv[0].o = 1;
    pv[0].w.setStr("SOTA");
    // Entry 1 stays empty between two that contradict each other on the same field. The memory
    // test stops at the gap and accepts the QSO by entry 0 alone.
    pv[2] = {uint8_t(f), 2, {}};
    pv[2].w.setStr("SOTA");
    EXPECT_TRUE(test(statBit(stDXCC), 3, "J"));
    const QString sql2 =
        oStatistiken->ErstelleSQLZusatzQSO({}, {}, false, pv, projekt.get(), q.get(), 0, 0, {},
                                           statBit(stLog1), {}, 3, false, {}, false, false);
    // The QSO must be in the table first. Otherwise the 0 below would come from an empty logbook
    // and not from entry 2, which the SQL condition does take in.
    ASSERT_TRUE(q->Add(eDBAddStd, false));
    EXPECT_EQ(q->Zaehle(sql2, "*"), 0);
}

TEST_F(Listen, PeriodCountryAndCallSuffixNarrowTheQSOs)
{
    logge({{3, "DL"}, {1, "01.02.2024"}}, false);
    logge({{3, "DL"}, {1, "05.03.2024"}}, false);
    logge({{3, "F"}, {1, "10.03.2024"}}, false);
    auto q = qso();
    TRecPendrovaValues14 pv{};
    // Both ends of the period belong to it, in the condition and in the memory test.
    const auto bed = [&](int32_t von, int32_t bis) {
        return oStatistiken->ErstelleSQLZusatzQSO({}, {}, true, pv, projekt.get(), q.get(), von,
                                                  bis, {}, statBit(stLog1), {}, 3, false, {},
                                                  false, false);
    };
    // 1 February lies one day before the start and 10 March after the end, so only the QSO of 5
    // March, the last day itself, is counted.
    EXPECT_EQ(q->Zaehle(bed(tag(2, 2, 2024), tag(5, 3, 2024)), "*"), 1);
    // Starting on 1 February brings that day's QSO in, and the open end keeps the other two.
    EXPECT_EQ(q->Zaehle(bed(tag(1, 2, 2024), 0), "*"), 3);
    EXPECT_EQ(q->Zaehle(bed(0, tag(5, 3, 2024)), "*"), 2);

    QString qsl, wert;
    const auto test = [&](enumsetStatTyp was, int32_t von, int32_t bis, const QString &dxcc) {
        return oStatistiken->TestQSOStatEinstellungen(true, pv, projekt.get(), q.get(), nullptr,
                                                      nullptr, von, bis, dxcc, was, nullptr, qsl,
                                                      "J", 3, wert);
    };
    fuelle(*q, {{3, "DL"}, {1, "05.03.2024"}});
    // A period of a single day accepts a QSO of that day. The two checks below move one end by a
    // day, and the QSO falls out.
    EXPECT_TRUE(test(statBit(stDXCC), tag(5, 3, 2024), tag(5, 3, 2024), {}));
    EXPECT_FALSE(test(statBit(stDXCC), tag(6, 3, 2024), 0, {}));
    EXPECT_FALSE(test(statBit(stDXCC), 0, tag(4, 3, 2024), {}));
    // A DOK list of one country takes only that country's QSOs.
    EXPECT_TRUE(test(statBit(stDOK), 0, 0, "DL"));
    // The country has to match as a whole; sharing its first letters is not enough.
    EXPECT_FALSE(test(statBit(stDOK), 0, 0, "DLDM"));
    // A maritime mobile call does not count for DXCC.
    fuelle(*q, {{3, "F"}, {2, "F1AB/MM"}});
    EXPECT_FALSE(test(statBit(stDXCC), 0, 0, {}));
    fuelle(*q, {{3, "F"}, {2, "F1AB"}});
    EXPECT_TRUE(test(statBit(stDXCC), 0, 0, {}));
    // Without a date a QSO lies in no period.
    fuelle(*q, {{3, "F"}, {1, ""}});
    // A start of 1 is enough to set a period, which a QSO without a date cannot meet.
    EXPECT_FALSE(test(statBit(stDXCC), 1, 0, {}));
}

// ---------------------------------------------------------------- choices and periods

TEST_F(Listen, ModeCodesInTabellenReihenfolgeUndHaken)
{
    // The later mode in the table first.
    const char fm = oModi().GetModeCode(QStringLiteral("FM")).toLatin1();
    const char cw = oModi().GetModeCode(QStringLiteral("CW")).toLatin1();
    // FM was deliberately logged first below, so the expected order can only come from the mode
    // table. This line makes sure that CW really stands earlier there.
    ASSERT_LT(oModi().ModeCode2Index(QChar(cw)), oModi().ModeCode2Index(QChar(fm)));
    logge({{16, "FM"}}, false);
    logge({{16, "CW"}}, false);
    QStringList ts;
    TqvCheckListBox cl;
    // One call fills the text list and the check list box; the band and mode calls below pass null
    // for the box.
    oStatistiken->GetProjectModeCodes(projekt.get(), &ts, &cl);
    EXPECT_EQ(ts, QStringList({oModi().GetModeCode2string(QChar(cw), {}),
                               oModi().GetModeCode2string(QChar(fm), {})}));
    ASSERT_EQ(cl.count(), 2);
    // The tick is set by mode code and not by row, so it must land on FM, the second row, and
    // leave CW alone.
    ToStatistiken::SetChecklistModeCodesChecked(fm, &cl, true);
    EXPECT_TRUE(ToStatistiken::GetChecklistModeCodesChecked(fm, &cl));
    EXPECT_FALSE(ToStatistiken::GetChecklistModeCodesChecked(cw, &cl));
    // A code that has no row in the box counts as not ticked.
    EXPECT_FALSE(ToStatistiken::GetChecklistModeCodesChecked('k', &cl));

    oStatistiken->GetProjectBandCodes(projekt.get(), &ts, nullptr);
    // The list still held two modes before the call, so a single entry also shows that old
    // contents are cleared. Both QSOs are on 20 m and give one band.
    EXPECT_EQ(ts, QStringList({oBaender().Code2BandName(QChar('e'), false)}));
    oStatistiken->GetProjectModes(projekt.get(), &ts, nullptr);
    EXPECT_EQ(ts.size(), 2);
}

TEST_F(Listen, Zeitraeume)
{
    // Weekdays and days share the number 1. The way back needs the second argument to tell them
    // apart: false gives Tage, true gives Wochentage.
    EXPECT_EQ(ToStatistiken::Zeitraum2i("Wochentage"), 1);
    EXPECT_EQ(ToStatistiken::Zeitraum2i("Tage"), 1);
    EXPECT_EQ(ToStatistiken::Zeitraum2i("Stunden"), 0);
    EXPECT_EQ(ToStatistiken::Zeitraum2i("Vierteljahre"), 4);
    // An unknown name falls to 5, and in the other direction the number 7 gives Jahre, so neither
    // call needs a checked input.
    EXPECT_EQ(ToStatistiken::Zeitraum2i("irgendwas"), 5);
    EXPECT_EQ(ToStatistiken::i2Zeitraum(1, false), "Tage");
    EXPECT_EQ(ToStatistiken::i2Zeitraum(1, true), "Wochentage");
    EXPECT_EQ(ToStatistiken::i2Zeitraum(3, false), "Monate");
    EXPECT_EQ(ToStatistiken::i2Zeitraum(7, false), "Jahre");
}

} // namespace stats_listen_test
