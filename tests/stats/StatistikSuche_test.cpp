// Look-ups in the statistics table, its small lists and the decision within mode groups.
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "stats/StatistikIntern.h"
#include "stats/statistik_fixture.h"

namespace stats_suche_test {

using qdstats::intern::zeichenText;

using qdtest::StatistikTest;

// Reads the statistics table back after QSOs have been counted into it. The tests first write rows
// through the fixture's zaehle, then open a TdbStatistik on the same project and query it for
// lists, mode groups or single rows. The two correction tests instead compare the rows before and
// after Korrektur, once with SQLite and once with ISAM. The list queries return text such as
// ";DL;F;", so sortiert drops the empty ends and sorts the rest, which frees a comparison from the
// order of the bands.
QStringList sortiert(const QString &liste)
{
    QStringList l = liste.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    l.sort();
    return l;
}

class Suche : public StatistikTest
{
protected:
    // DL on 20 m CW, DL on 40 m SSB confirmed with J, F on 20 m CW.
    void fuelleTabelle()
    {
        // Fields left out keep the fixture's defaults, here 20 m CW. DL ends up with five rows: a
        // single-mode row and a mode-code row per band, plus one total row 'z'/'z' that both QSOs
        // share. F gets three.
        ASSERT_TRUE(zaehle({{3, "DL"}}));
        ASSERT_TRUE(zaehle({{3, "DL"}, {17, "40m"}, {18, "7.050"}, {16, "SSB"}, {12, "J"}}));
        ASSERT_TRUE(zaehle({{3, "F"}}));
    }

    std::unique_ptr<TdbStatistik> tabelle()
    {
        return std::make_unique<TdbStatistik>(eStatistikVX, projekt.get(), eDBFlushNein,
                                              eTreiberSQLite);
    }

    static QString code(const char *mode) { return QString(oModi().GetModeCode(mode)); }
    // The mode name becomes a mode code, the code a group and the group a bit, the form in which
    // the group queries take their set; 0 stands for no restriction.
    static enumsetModeGruppe gruppeVon(const char *mode)
    {
        return modeGruppeBit(oModi().GetModeGruppe(oModi().GetModeCode(mode)));
    }
};

// A positive confirm count is required before the letters matter: "LE" with confirm 0 fails even
// for "E". With a positive count an empty search letter accepts any confirmation, and the
// comparison respects case, so "e" is not found in "LE".
TEST_F(Suche, IstBestaetigt)
{
    auto st = tabelle();
    const struct
    {
        int32_t confirm;
        const char *letters, *gesucht;
        bool ja;
    } faelle[] = {{2, "LE", "E", true},  {2, "LE", "Q", false}, {2, "LE", "", true},
                  {2, "LE", "e", false}, {0, "LE", "E", false}, {0, "LE", "", false},
                  {-1, "", "", false}};
    for (const auto &f : faelle) {
        st->setConfirm(f.confirm);
        st->setConfirms(f.letters);
        EXPECT_EQ(st->IstBestaetigt(f.gesucht), f.ja) << f.confirm << f.letters << f.gesucht;
    }
}

TEST_F(Suche, ListenDerWerteBaenderUndModi)
{
    // An empty result is a single ";" and not an empty string.
    EXPECT_EQ(tabelle()->ListeNamenAuf(stDXCC, QString()), ";");
    fuelleTabelle();
    auto st = tabelle();
    EXPECT_EQ(st->ListeNamenAuf(stDXCC, QString()), ";DL;F;");
    const QString b40 = QString(oBaender().BandName2Code("40m"));
    const QString b20 = QString(oBaender().BandName2Code("20m"));
    // Mode 0 sets no limit, so the band list includes the 'z' of the total row. Mode 'a' is the
    // code on the CW rows, which leaves 20 m, as the 40 m QSO was SSB.
    EXPECT_EQ(sortiert(st->ListeBaenderAuf(stDXCC, QString(), "DL", 0)),
              QStringList({b40, b20, "z"}));
    EXPECT_EQ(st->ListeBaenderAuf(stDXCC, QString(), "DL", 'a'), ";" + b20 + ";");
    EXPECT_EQ(st->ListeModiAuf(stDXCC, QString(), "DL", b40.at(0).toLatin1()),
              ";" + code("SSB") + ";");
    EXPECT_EQ(st->ListeModiAuf(stDXCC, QString(), "SP", 0), ";");
    // The list queries must leave groupby off, or the next search on the same object would still
    // be grouped.
    EXPECT_FALSE(st->groupby);
    EXPECT_TRUE(meldungen.isEmpty());
}

// The answer has three levels: 0 for no matching row, 1 for worked, 2 for confirmed with one of
// the wanted letters. DL in phone on 'z' gives 2 without letters or with "J", but drops to 1 with
// "Q". DK and DM sort right beside DL, so a search that stops at the nearest key instead of an
// equal one would show up here.
TEST_F(Suche, FindeInModeGruppe)
{
    fuelleTabelle();
    auto st = tabelle();
    const char b40 = oBaender().BandName2Code("40m").toLatin1();
    const char b20 = oBaender().BandName2Code("20m").toLatin1();
    const enumsetModeGruppe cw = gruppeVon("CW"), phone = gruppeVon("SSB");
    // If both modes fell into one group, the cases below could not tell a working group filter
    // from one that is ignored.
    ASSERT_NE(cw, phone);
    const struct
    {
        enumsetModeGruppe gruppen;
        char band;
        const char *wert, *letters;
        uint8_t antwort;
    } faelle[] = {
        {cw, 'z', "DL", "", 1},     {phone, 'z', "DL", "", 2}, {phone, 'z', "DL", "Q", 1},
        {0, 'z', "DL", "J", 2},     {cw, 'z', "DM", "", 0},    {cw, 'z', "F", "", 1},
        {phone, b40, "DL", "J", 2}, {phone, b20, "DL", "", 0}, {0, b20, "DL", "", 1},
        {cw, b20, "DK", "", 0},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(st->FindeInModeGruppe(stDXCC, f.gruppen, f.band, f.wert, f.letters), f.antwort)
            << int(f.gruppen) << f.band << f.wert << f.letters;
    EXPECT_TRUE(meldungen.isEmpty());
}

// Each entry keeps its closing ';'. The flag best limits the list to confirmed values, which
// removes F because that QSO carried no letter.
TEST_F(Suche, ListeInBandModeGruppe)
{
    fuelleTabelle();
    auto st = tabelle();
    const char b20 = oBaender().BandName2Code("20m").toLatin1();
    const auto liste = [&](enumsetModeGruppe g, char bc, const QString &letters, bool best) {
        QStringList ts;
        st->GetListeInBandModeGruppe(stDXCC, g, bc, letters, best, ts);
        return ts;
    };
    EXPECT_EQ(liste(gruppeVon("CW"), b20, {}, false), QStringList({"DL;", "F;"}));
    EXPECT_EQ(liste(gruppeVon("SSB"), b20, {}, false), QStringList());
    EXPECT_EQ(liste(0, 'z', "J", true), QStringList({"DL;"}));
    // Without letters the settings' letters count, and without those any confirmation.
    EXPECT_EQ(liste(0, 'z', {}, true), QStringList({"DL;"}));
    // The same open object has to follow the changed setting, so the letters are read at the call
    // and not when the table is opened. DL was confirmed with J, hence "Q" empties the list.
    oSetups->getQSL()->BestaetigtZeichen = QStringLiteral("Q");
    EXPECT_EQ(liste(0, 'z', {}, true), QStringList());
    oSetups->getQSL()->BestaetigtZeichen.clear();
    EXPECT_EQ(liste(0, 'z', {}, true), QStringList({"DL;"}));
    EXPECT_FALSE(st->groupby);
    EXPECT_TRUE(meldungen.isEmpty()) << meldungen.join('\n').toStdString();
}

TEST_F(Suche, SucheMitLandUndEinzelmodus)
{
    oSetups->getWeitere()->DOK = QStringLiteral("DOK");
    ASSERT_TRUE(zaehle({{3, "DL"}, {7, "P01"}}));
    auto st = tabelle();
    const QString b20 = QString(oBaender().BandName2Code("20m"));
    // With mcs 0 the mode argument is a mode code, with kMcsEinzel it is the mode's name. Both
    // searches hit the same QSO but different rows.
    ASSERT_TRUE(st->SearchNameModeBandCS(stDOK, "DL", "P01", 0, "a", b20, eDBLimit1,
                                         eDBSearchCheckedGleich, QString()));
    EXPECT_EQ(st->ModeCode(), 'a');
    EXPECT_EQ(st->mcs(), 0);
    ASSERT_TRUE(st->SearchNameModeBandCS(stDOK, "DL", "P01", kMcsEinzel, "CW", b20, eDBLimit1,
                                         eDBSearchCheckedGleich, QString()));
    EXPECT_EQ(st->ModeS(), "CW");
    // P01 exists, but under DL. The country is part of the search, so another one must fail.
    EXPECT_FALSE(st->SearchNameModeBandCS(stDOK, "OE", "P01", 0, "a", b20, eDBLimit1,
                                          eDBSearchCheckedGleich, QString()));
    // Band comes before mode in this call, the reverse of SearchNameModeBandCS; both are strings,
    // so the compiler will not notice a swap.
    ASSERT_TRUE(st->FindeNameBandMode(stDOK, "DL", "P01", 0, b20, "a"));
    EXPECT_EQ(st->worked(), 1);
    ASSERT_TRUE(
        st->SearchModeBandName(stDOK, "DL", "z", "z", "P01", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_EQ(st->BandCode(), 'z');
    EXPECT_TRUE(st->SearchDXCC(stDOK, "DL", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_TRUE(st->SearchName2(stDOK, "DL", "P01", eDBLimit1, eDBSearchCheckedGleich));
    EXPECT_TRUE(meldungen.isEmpty());
}

TEST_F(Suche, KorrekturLaesstSQLiteTabelleUnveraendert)
{
    ASSERT_TRUE(zaehle({{3, "4O3"}}));
    const QStringList vorher = zeilen();
    std::unique_ptr<TdbTreiber> lokal;
    oDatStatistik->Korrektur(eDBKorrekturUpdate, statistikBit(eStatistikVX), projekt.get(),
                             eTreiberSQLite, lokal);
    EXPECT_EQ(zeilen(), vorher);
    // The flag must be down again once the correction returns.
    EXPECT_FALSE(oDatStatistik->inKorrektur);
}

TEST_F(Suche, KorrekturBenenntAlteEntitaetenImIsamUm)
{
    // The table object lives for one call, so no handle of the test's own is open when Korrektur
    // starts.
    const auto zaehleIsam = [&](const std::map<int, QString> &felder) {
        auto q = qso();
        fuelle(*q, felder);
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberIsam);
        TStatistikZaehler z;
        return st.AddStatistik(q.get(), z, nullptr, nullptr);
    };
    ASSERT_TRUE(zaehleIsam({{3, "4O3"}}));
    ASSERT_TRUE(zaehleIsam({{3, "4O3"}, {17, "40m"}, {18, "7.050"}, {16, "SSB"}, {12, "J"}}));
    ASSERT_TRUE(zaehleIsam({{3, "4O3X"}}));
    const auto werte = [&] {
        TdbStatistik st(eStatistikVX, projekt.get(), eDBFlushNein, eTreiberIsam);
        QStringList r;
        for (bool ok = st.Erste(1, eDBLimitAll); ok; ok = st.Naechste(false, true))
            if (st.STyp() == 'X')
                r << QStringLiteral("%1/%2/%3/%4")
                         .arg(st.SName())
                         .arg(zeichenText(st.BandCode()))
                         .arg(st.worked())
                         .arg(st.confirm());
        r.sort();
        return r;
    };
    const QStringList vorher = werte();
    // Five rows for 4O3 on two bands and three for 4O3X.
    ASSERT_EQ(vorher.size(), 8);
    std::unique_ptr<TdbTreiber> lokal;
    oDatStatistik->Korrektur(eDBKorrekturStartImmer, statistikBit(eStatistikVX), projekt.get(),
                             eTreiberIsam, lokal);
    QStringList erwartet;
    for (QString z : vorher) {
        // The slash belongs to the match: "4O3/z/2/1" becomes "4O/z/2/1", while "4O3X/z/1/0"
        // stays, since a rename must compare the whole name and not its beginning.
        if (z.startsWith("4O3/"))
            z.replace(0, 3, "4O");
        erwartet << z;
    }
    erwartet.sort();
    EXPECT_EQ(werte(), erwartet);
    // The expected list is derived from the old rows, so these two lines pin real numbers: two
    // QSOs, one of them confirmed, survive the rename.
    EXPECT_TRUE(erwartet.contains("4O/z/2/1"));
    EXPECT_TRUE(erwartet.contains("4O3X/z/1/0"));
}

} // namespace stats_suche_test
