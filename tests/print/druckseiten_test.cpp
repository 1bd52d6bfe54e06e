// The page layout of a print run: sheet positions, pages, copies, shared cards, record range,
// endless paper and the empty list.
#include "label/formats/DruckSeiten.h"

#include <gtest/gtest.h>
#include <tuple>

namespace druckseiten_test {

using namespace qdprint;

namespace {

// Builds a grid of 70 x 37 mm labels on an A4 sheet. With 3 columns and 8 rows it fits closely: 3
// x 70 = 210 mm across and 0.5 + 8 x 37 = 296.5 mm down. Fewer columns leave the rest of the sheet
// unused, because the sheet size stays fixed.
TBlattGeometrie blatt(int spalten, int zeilen, bool endlos = false)
{
    TBlattGeometrie g;
    g.AnzSpalten = spalten;
    g.AnzZeilen = zeilen;
    g.Endlos = endlos;
    g.Breite = 70;
    g.Hoehe = 37;
    g.lRand = 0;
    g.oRand = 0.5;
    g.HAbstand = 70;
    g.VAbstand = 37;
    g.BlattBreite = 210;
    g.BlattHoehe = 297;
    return g;
}

// The keys count from K1 in list order, so the record at index 1 has the key K2. The layout
// reports indexes for laid out records but keys for missing ones.
std::vector<TDruckQSO> qsos(std::initializer_list<const char *> calls)
{
    std::vector<TDruckQSO> r;
    int n = 0;
    for (const char *c : calls)
        r.push_back({QByteArray(c), QStringLiteral("K%1").arg(++n)});
    return r;
}

// (page, column, row, copy) of every card.
using Platz = std::tuple<int, int, int, int>;
// Flattens the cards in layout order, so a comparison checks their sequence as well as their
// places. Page, column and row count from 1, the copy number from 0.
std::vector<Platz> plaetze(const TSeitenModell &m)
{
    std::vector<Platz> r;
    for (const TKartenPlatz &k : m.Karten)
        r.emplace_back(k.Seite, k.Spalte, k.Zeile, k.Kopie);
    return r;
}

// Gives the record indexes on each card, counted from 0 and without the card's place, for tests
// about sharing and selection.
std::vector<std::vector<int32_t>> karten(const TSeitenModell &m)
{
    std::vector<std::vector<int32_t>> r;
    for (const TKartenPlatz &k : m.Karten)
        r.push_back(k.QSOs);
    return r;
}

} // namespace

TEST(DruckSeiten, StartAtLastPositionContinuesOnSecondPage)
{
    TLayoutParameter p;
    p.Startspalte = 3;
    p.Startzeile = 8;
    // (3,8) is the last place of a 3 x 8 sheet, so one card fits on page 1. Page 2 goes on at
    // (1,1) and does not repeat the start position.
    const TSeitenModell m = LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A", "DL2B", "DL3C", "DL4D"}));
    EXPECT_EQ(plaetze(m),
              (std::vector<Platz>{{1, 3, 8, 0}, {2, 1, 1, 0}, {2, 2, 1, 0}, {2, 3, 1, 0}}));
    EXPECT_EQ(m.Seiten, 2);
    EXPECT_EQ(m.KartenAufSeite(2).size(), 3u);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), m.Ausgelegt);
    // Millimetre origin of (3,8) and the next free position after (3,1).
    EXPECT_DOUBLE_EQ(TSeitenModell::xMm(blatt(3, 8), 3), 140);
    // Top margin plus seven row steps: 0.5 + 7 x 37 = 259.5.
    EXPECT_DOUBLE_EQ(TSeitenModell::yMm(blatt(3, 8), 8), 259.5);
    // The last card lies at (3,1), the end of its row, so the next free place wraps to column 1 of
    // row 2.
    EXPECT_EQ(m.NaechsteSpalte, 1);
    EXPECT_EQ(m.NaechsteZeile, 2);

    // Start positions beyond the sheet fall back to the first column and row.
    p.Startspalte = 3;
    p.Startzeile = 9;
    // This sheet has two columns, so both values are out of range: 3 > 2 and 9 > 8.
    const TSeitenModell n = LegeSeitenAn(blatt(2, 8), p, qsos({"DL1A"}));
    EXPECT_EQ(plaetze(n), (std::vector<Platz>{{1, 1, 1, 0}}));
}

TEST(DruckSeiten, SameCallSharesCardsByProgramAndSortUpToRecordCount)
{
    struct Fall
    {
        const char *programm;
        enumSchluessel sort;
        std::vector<std::vector<int32_t>> erwartet;
    };
    // With two records per card, the first two DL1A share, the third starts a new card and OK1X
    // gets its own. Whether sharing happens at all depends on program and sort order: OVADEX5
    // shares by call and DXCC, OVADEX by call alone, and another program even by date.
    const Fall faelle[] = {
        {"OVADEX5", eKCall, {{0, 1}, {2}, {3}}},    {"OVADEX5", eKDXCC, {{0, 1}, {2}, {3}}},
        {"OVADEX5", eKDatum, {{0}, {1}, {2}, {3}}}, {"OVADEX", eKDXCC, {{0}, {1}, {2}, {3}}},
        {"OVADEX", eKCall, {{0, 1}, {2}, {3}}},     {"FREMD", eKDatum, {{0, 1}, {2}, {3}}},
    };
    for (const Fall &f : faelle) {
        TLayoutParameter p;
        p.DSAnzahl = 2;
        p.LogbuchProgramm = QString::fromLatin1(f.programm);
        p.Sortierung = f.sort;
        const TSeitenModell m =
            LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A", "DL1A", "DL1A", "OK1X"}));
        EXPECT_EQ(karten(m), f.erwartet) << f.programm << " " << int(f.sort);
    }
    // Empty calls never share.
    TLayoutParameter p;
    // Three records would fit on one card, so it is the empty call and not the limit that
    // separates these two.
    p.DSAnzahl = 3;
    p.LogbuchProgramm = QStringLiteral("FREMD");
    EXPECT_EQ(karten(LegeSeitenAn(blatt(3, 8), p, qsos({"", ""}))),
              (std::vector<std::vector<int32_t>>{{0}, {1}}));
}

TEST(DruckSeiten, CopiesInSequenceAndPerPassWithCopyNumbers)
{
    TLayoutParameter p;
    p.MaxKopien = 2;
    p.Startspalte = 2;
    // Per pass: the whole list twice, each pass on a fresh page at the start position.
    TSeitenModell m = LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A", "DL2B", "DL3C"}));
    // The first pass runs (2,1), (3,1), (1,2) on page 1. The second starts again at column 2 on
    // page 2 although page 1 has room, and its cards carry copy number 1.
    EXPECT_EQ(
        plaetze(m),
        (std::vector<Platz>{
            {1, 2, 1, 0}, {1, 3, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 1}, {2, 3, 1, 1}, {2, 1, 2, 1}}));
    EXPECT_EQ(karten(m), (std::vector<std::vector<int32_t>>{{0}, {1}, {2}, {0}, {1}, {2}}));

    // In sequence: each QSO twice on consecutive positions, across the page end.
    p.Hintereinander = true;
    p.Startspalte = 3;
    p.Startzeile = 8;
    m = LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A", "DL2B"}));
    // Unlike the passes above, the new page continues at (1,1): the start position applies to the
    // first page here. The copy number runs on across the page break.
    EXPECT_EQ(plaetze(m),
              (std::vector<Platz>{{1, 3, 8, 0}, {2, 1, 1, 1}, {2, 2, 1, 0}, {2, 3, 1, 1}}));
    EXPECT_EQ(karten(m), (std::vector<std::vector<int32_t>>{{0}, {0}, {1}, {1}}));

    // Three copies carry the copy numbers 0, 1, 2.
    p.MaxKopien = 3;
    p.Startspalte = p.Startzeile = 1;
    m = LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A"}));
    std::vector<int> kopien;
    for (const TKartenPlatz &k : m.Karten)
        kopien.push_back(k.Kopie);
    EXPECT_EQ(kopien, (std::vector<int>{0, 1, 2}));
}

TEST(DruckSeiten, RecordRangeLaysOutOnlyItsOrdinalsInBothModes)
{
    // The range is inclusive and counts from 1, so 2 to 3 selects the indexes 1 and 2. Skipped
    // records leave no gap: the first selected one takes place (1,1).
    for (bool hinter : {false, true}) {
        TLayoutParameter p;
        p.Hintereinander = hinter;
        p.DruckAlle = false;
        p.DruckDSVon = 2;
        p.DruckDSBis = 3;
        const TSeitenModell m =
            LegeSeitenAn(blatt(3, 8), p, qsos({"DL1A", "DL2B", "DL3C", "DL4D"}));
        EXPECT_EQ(karten(m), (std::vector<std::vector<int32_t>>{{1}, {2}})) << hinter;
        EXPECT_EQ(m.Ausgelegt, (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(plaetze(m).front(), Platz(1, 1, 1, 0));
    }
}

TEST(DruckSeiten, EndlessPaperNeverBreaksPagesWhilePrinting)
{
    TLayoutParameter p;
    p.Hintereinander = true;
    p.Vorschau = false;
    const auto liste = qsos({"A1", "A2", "A3", "A4", "A5"});
    // Five cards in two columns fill the rows 1 and 2 and half of row 3. The row number passes the
    // sheet's single row instead of opening a page, and (2,3) is the next free place.
    TSeitenModell m = LegeSeitenAn(blatt(2, 1, true), p, liste);
    EXPECT_EQ(m.Seiten, 1);
    EXPECT_EQ(m.Karten.back().Zeile, 3);
    EXPECT_EQ(m.NaechsteZeile, 3);
    EXPECT_EQ(m.NaechsteSpalte, 2);
    // The preview of the same run shows one row per page.
    p.Vorschau = true;
    m = LegeSeitenAn(blatt(2, 1, true), p, liste);
    // Five cards at two per row need three rows, hence three pages.
    EXPECT_EQ(m.Seiten, 3);
}

TEST(DruckSeiten, EmptyListGivesOneBareLabelAndBadGeometryNothing)
{
    TLayoutParameter p;
    p.Startspalte = 2;
    for (bool hinter : {false, true}) {
        p.Hintereinander = hinter;
        // The bare label still honours the start column, but it counts as no record, so the list
        // of laid out records stays empty.
        const TSeitenModell m = LegeSeitenAn(blatt(3, 8), p, {});
        ASSERT_EQ(m.Karten.size(), 1u) << hinter;
        EXPECT_TRUE(m.Karten[0].QSOs.empty());
        EXPECT_EQ(plaetze(m)[0], Platz(1, 2, 1, 0));
        EXPECT_TRUE(m.Ausgelegt.empty());
    }
    TBlattGeometrie g = blatt(3, 8);
    // A label without height cannot be placed. There is a QSO in the list this time, so the empty
    // result comes from the geometry and not from the list.
    g.Hoehe = 0;
    const TSeitenModell m = LegeSeitenAn(g, p, qsos({"DL1A"}));
    EXPECT_EQ(m.Seiten, 0);
    EXPECT_TRUE(m.Karten.empty());
}

TEST(DruckSeiten, MissingQsoIsSkippedAndReportedLayoutContinues)
{
    auto liste = qsos({"DL1A", "DL2B", "DL3C"});
    // The missing record leaves no blank place: DL3C moves up to column 2, while its index on the
    // card stays 2.
    liste[1].Vorhanden = false;
    const TSeitenModell m = LegeSeitenAn(blatt(3, 8), TLayoutParameter{}, liste);
    EXPECT_EQ(karten(m), (std::vector<std::vector<int32_t>>{{0}, {2}}));
    EXPECT_EQ(m.Fehlend, QStringList{QStringLiteral("K2")});
    EXPECT_EQ(plaetze(m)[1], Platz(1, 2, 1, 0));
}

} // namespace druckseiten_test
