/*
 * Checks what the label elements share, mostly through the simple line element: the stored record,
 * the conditions that hide an element, moving, marking and painting. A record is saved in two
 * passes, one to measure and one to write, with indexes that count from 1; loading starts behind
 * the type letter and must stop at the used length. Tests on conditions install TestAuswerter in
 * place of the real evaluator for as long as a guard lives, and those on rows use TestZeile as
 * storage. The kind of container decides much of the behaviour, as conditions are evaluated in
 * previews and editing marks belong to the sheet.
 */
#include "label/elements/QvLinie.h"
#include "label/elements/QvStream.h"
#include "label/elements/TestContainer.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "base/BaseHooks.h"
#include "projects/ProjectFelder.h"
#include "projects/ProjectRecords.h"

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace shape_test {

using namespace qdlabel;
using qdtest::TestContainer;

namespace {

std::unique_ptr<TLabelBlock> leererBlock()
{
    auto b = std::make_unique<TLabelBlock>();
    b->fill(0);
    return b;
}

// Loads nothing itself: it makes an empty line far off the sheet, which the caller then fills from
// a record.
std::unique_ptr<TQvLinie> ladeLinie(TQvContainer &c)
{
    auto l = std::make_unique<TQvLinie>(&c, -1000, -1000);
    return l;
}

// A line record whose base part carries the given version and only the fields it knows.
int32_t schreibeAltenDatensatz(TLabelBlock &b, int32_t version)
{
    // Starts at position 1 and returns the position of the last byte written, which is what Load
    // expects as the used length.
    int32_t i = 1;
    SaveChar('L', b, i, false);
    SaveByte(0, b, i, false);
    // The line's own version, with the line width behind it. The base part has a version of its
    // own further down, and that one decides which of the later fields follow.
    SaveInteger(version, b, i, false);
    SaveDouble(0.3, b, i, false);
    SaveInteger(0x00FF00, b, i, false);
    SaveInteger(0x0000FF, b, i, false);
    SaveByte(bsClear, b, i, false);
    SaveDouble(0, b, i, false);
    SaveByte(psDash, b, i, false);
    SaveDouble(5, b, i, false);
    SaveDouble(6, b, i, false);
    SaveDouble(25, b, i, false);
    SaveDouble(16, b, i, false);
    // Two empty condition lists still take up space in the record, so they cannot be left out.
    SaveOptionListe({}, b, i, false);
    SaveOptionListe({}, b, i, false);
    SaveInteger(version, b, i, false);
    // Each threshold names the last version without the field. The order must match the one in
    // Load, since the record has no field names and one wrong width shifts everything behind it.
    if (version > 3)
        SaveBool(true, b, i, false);
    if (version > 5)
        SaveString("K1", b, i, false);
    if (version > 10) {
        SaveInteger(0x111111, b, i, false);
        SaveInteger(0x222222, b, i, false);
        SaveDouble(40, b, i, false);
        SaveDouble(60, b, i, false);
        SaveBool(true, b, i, false);
    }
    if (version > 14)
        SaveInteger(3, b, i, false);
    if (version > 16)
        SaveInteger(2, b, i, false);
    return i - 1;
}

TMaskenOptionRec bedingung(uint8_t op, const QString &wert, uint8_t feld)
{
    TMaskenOptionRec r;
    r.setOperator(op);
    r.setWert(wert);
    r.setFeld(feld);
    return r;
}

// The evaluator of the QSO layer for a QSO given as field texts: operator 0 tests equality,
// 1 inequality.
struct TestAuswerter
{
    // Keyed by the field number plus 1: a condition on field 15 reads qso[16], and one on field 1
    // reads qso[2].
    std::map<int, QString> qso;
    int aufrufe = 0;
    bool operator()(TdbProjectBase *, TdbQSO *, const TMaskenOptionListe &l)
    {
        ++aufrufe;
        // An empty list gives false, but a list of nothing but empty places passes through the
        // loop and gives true. The truth table below depends on this difference.
        if (l.empty())
            return false;
        for (const TMaskenOptionRec &r : l) {
            if (r.istLeer())
                continue;
            // A field without an entry reads as empty text, so a test for inequality holds for it.
            const QString feld = qso.count(r.Feld() + 1) ? qso.at(r.Feld() + 1) : QString();
            // Spaces and case are removed from the QSO side, so " cw " meets "CW"; the condition's
            // value is compared as it is.
            const bool gleich = feld.trimmed().toUpper() == r.Wert();
            // Operator 0 fails if the texts differ, any other if they are equal. One failed
            // condition settles the list, so all of them must hold.
            if ((r.Operator() == 0) != gleich)
                return false;
        }
        return true;
    }
};

// A label row held in a byte buffer.
class TestZeile : public TProjectFelder
{
public:
    // As large as a whole label record and zeroed, because the inherited accessors reach into it
    // through feldRec() at offsets of their own.
    TestZeile() : buf(size_t(qdprojects::RecGroesse(eProjectLabel)), 0) {}
    std::vector<uint8_t> buf;

protected:
    enumProject feldTyp() const override { return eProjectLabel; }
    uint8_t *feldRec() override { return buf.data(); }
    const uint8_t *feldRec() const override { return buf.data(); }
    TProjectFelder *aktLogbuchProject() const override { return nullptr; }
};

} // namespace

TEST(ElementBase, ShapePartRoundTripsWithEveryField)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(5), Length::fromMm(6), Length::fromMm(25), Length::fromMm(16));
    l.Linienstaerke = 0.35;
    l.Brush = {0x123456, bsCross};
    l.Pen = {0x654321, psDashDot, pmCopy, 1};
    l.NurWennListe = {bedingung(0, "CW", 15)};
    // The second entry is an empty place. It has to be stored and loaded as well, so the list
    // comes back with two entries.
    l.NichtwennListe = {bedingung(1, "DL", 1), bedingung(255, "", 0)};
    l.schattiert = true;
    l.KarteKennz = "Karte A";
    l.Brushcolor2 = 0xABCDEF;
    l.Brushcolor3 = 0x0F0F0F;
    l.colorTrenner1 = 33.5;
    l.ColorTrenner2 = 66.5;
    l.Farbverlauf = true;
    l.Vorgaenger = 7;
    l.lblDSNummer = 3;

    auto block = leererBlock();
    // Both passes start at the same position, so equal end positions mean equal sizes.
    int32_t gemessen = 1, idx = 1;
    l.Save(*block, gemessen, true);
    l.Save(*block, idx, false);
    ASSERT_EQ(gemessen, idx);

    auto neu = ladeLinie(blatt);
    int32_t lese = 2; // behind the type letter
    ASSERT_EQ(block->at(0), 'L');
    ASSERT_TRUE(neu->Load(*block, lese, idx - 1, nullptr, nullptr));
    // Ending exactly behind the record matters as the next element starts there; a byte too many
    // or too few would spoil all that follow.
    EXPECT_EQ(lese, idx);
    EXPECT_DOUBLE_EQ(neu->Linienstaerke, 0.35);
    EXPECT_EQ(neu->Brush.Color, 0x123456u);
    EXPECT_EQ(neu->Brush.Style, bsCross);
    EXPECT_EQ(neu->Pen.Color, 0x654321u);
    EXPECT_EQ(neu->Pen.Style, psDashDot);
    EXPECT_DOUBLE_EQ(neu->Links().mm(), 5);
    EXPECT_DOUBLE_EQ(neu->Oben().mm(), 6);
    EXPECT_DOUBLE_EQ(neu->Rechts().mm(), 25);
    EXPECT_DOUBLE_EQ(neu->Unten().mm(), 16);
    ASSERT_EQ(neu->NurWennListe.size(), 1u);
    EXPECT_EQ(neu->NurWennListe[0].bytes, l.NurWennListe[0].bytes);
    ASSERT_EQ(neu->NichtwennListe.size(), 2u);
    EXPECT_TRUE(neu->schattiert);
    EXPECT_EQ(neu->KarteKennz, "Karte A");
    EXPECT_EQ(neu->Brushcolor2, 0xABCDEFu);
    EXPECT_EQ(neu->Brushcolor3, 0x0F0F0Fu);
    EXPECT_DOUBLE_EQ(neu->colorTrenner1, 33.5);
    EXPECT_DOUBLE_EQ(neu->ColorTrenner2, 66.5);
    EXPECT_TRUE(neu->Farbverlauf);
    EXPECT_EQ(neu->Vorgaenger, 7);
    EXPECT_EQ(neu->lblDSNummer, 3);
}

TEST(ElementBase, OlderVersionsLoadWithDefaultsForLaterFields)
{
    // Apart from 3, which has none of the later fields, each version is at or just past a
    // threshold: 4 brings the shadow, 6 the card tag, 11 the gradient, 15 the predecessor and 17
    // the record number. Fields the record lacks must be false, empty or 0.
    const struct
    {
        int32_t version;
        bool schattiert, kennz, verlauf, vorgaenger, dsnummer;
    } faelle[] = {
        {3, false, false, false, false, false}, {4, true, false, false, false, false},
        {6, true, true, false, false, false},   {11, true, true, true, false, false},
        {15, true, true, true, true, false},    {17, true, true, true, true, true},
    };
    TestContainer blatt;
    for (const auto &f : faelle) {
        auto block = leererBlock();
        const int32_t ende = schreibeAltenDatensatz(*block, f.version);
        auto l = ladeLinie(blatt);
        int32_t idx = 2;
        ASSERT_TRUE(l->Load(*block, idx, ende, nullptr, nullptr)) << f.version;
        // An older record is also consumed to its end and no further, although fewer fields are
        // read.
        EXPECT_EQ(idx, ende + 1) << f.version;
        EXPECT_EQ(l->Brush.Style, bsClear) << f.version;
        EXPECT_EQ(l->Pen.Style, psDash) << f.version;
        EXPECT_EQ(l->schattiert, f.schattiert) << f.version;
        EXPECT_EQ(l->KarteKennz, f.kennz ? "K1" : "") << f.version;
        EXPECT_EQ(l->Farbverlauf, f.verlauf) << f.version;
        EXPECT_EQ(l->Brushcolor2, f.verlauf ? 0x111111u : 0u) << f.version;
        EXPECT_DOUBLE_EQ(l->colorTrenner1, f.verlauf ? 40.0 : 0.0) << f.version;
        EXPECT_EQ(l->Vorgaenger, f.vorgaenger ? 3 : 0) << f.version;
        EXPECT_EQ(l->lblDSNummer, f.dsnummer ? 2 : 0) << f.version;
    }
}

TEST(ElementBase, UnknownStyleCodesKeepTheStyle)
{
    auto block = leererBlock();
    const int32_t ende = schreibeAltenDatensatz(*block, 18);
    // The index counts from 0: type letter, start byte, version, line width and two colours come
    // to 22. The pen style lies 9 bytes further, behind the brush style and one double.
    block->at(1 + 1 + 4 + 8 + 4 + 4) = 9;         // brush style
    block->at(1 + 1 + 4 + 8 + 4 + 4 + 1 + 8) = 7; // pen style
    TestContainer blatt;
    auto l = ladeLinie(blatt);
    // These differ from the bsClear and psDash the record was first written with, so keeping a
    // style can be told from reading one or falling back to another.
    l->Brush.Style = bsVertical;
    l->Pen.Style = psDot;
    int32_t idx = 2;
    ASSERT_TRUE(l->Load(*block, idx, ende, nullptr, nullptr));
    EXPECT_EQ(l->Brush.Style, bsVertical);
    EXPECT_EQ(l->Pen.Style, psDot);
}

TEST(ElementBase, ValuePastTheUsedLengthFailsTheLoad)
{
    auto block = leererBlock();
    const int32_t ende = schreibeAltenDatensatz(*block, 18);
    TestContainer blatt;
    // The last field, lblDSNummer, lies in the last four bytes.
    auto l = ladeLinie(blatt);
    int32_t idx = 2;
    // One byte less than written is enough to make the final integer fail. The index stays at the
    // start of that field, and the fields before it are already set, so a failed load leaves a
    // partly filled element behind.
    EXPECT_FALSE(l->Load(*block, idx, ende - 1, nullptr, nullptr));
    EXPECT_EQ(idx, ende - 3);
    EXPECT_EQ(l->Vorgaenger, 3); // read before the cut field
}

TEST(ElementBase, CutCardTagFailsTheLoadInsteadOfShiftingLaterFields)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(20), Length::fromMm(2));
    l.KarteKennz = QString(40, QChar('K'));
    auto block = leererBlock();
    int32_t idx = 1;
    l.Save(*block, idx, false);
    // Counts back from the last byte: 33 bytes for the fields behind the tag, then 42 for the tag,
    // which is 40 characters plus 2. The check on the length byte guards this sum against a change
    // of the layout.
    const int32_t kennzStart = idx - 1 - (4 + 4 + 8 + 8 + 1 + 4 + 4) - 42 + 1;
    ASSERT_EQ(block->at(size_t(kennzStart - 1)), 40);
    // The used length ends inside the tag's text, with room for the later fields' width:
    // reading them from the text bytes would succeed.
    auto neu = ladeLinie(blatt);
    int32_t lese = 2;
    // The tag runs from kennzStart to kennzStart + 41, so this length cuts off its last 6 bytes.
    // The load must stop with the index at the tag's start instead of reading colours out of the
    // letters.
    EXPECT_FALSE(neu->Load(*block, lese, kennzStart + 35, nullptr, nullptr));
    EXPECT_EQ(lese, kennzStart);
    EXPECT_EQ(neu->Brushcolor2, 0u);
}

// Catches a bounds check that is off by one. In a block of 100 bytes, a record of 30 would start
// at 71, fill 71 to 100 and leave the index at 101.
TEST(ElementBase, RecordEndingAtTheBlocksLastByteIsWrittenWhole)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(2), Length::fromMm(3), Length::fromMm(30), Length::fromMm(3.5));
    l.Vorgaenger = 4;
    l.lblDSNummer = 2;
    auto block = leererBlock();
    int32_t gemessen = 1;
    l.Save(*block, gemessen, true);
    const int32_t groesse = gemessen - 1;
    const int32_t start = kLBBGroesse - groesse + 1;
    int32_t idx = start;
    // The second argument is the first position behind the record, so it may be one past the block
    // size.
    ASSERT_TRUE(RecordPasst(start, start + groesse));
    l.Save(*block, idx, false);
    EXPECT_EQ(idx, kLBBGroesse + 1);

    auto neu = ladeLinie(blatt);
    int32_t lese = start + 1;
    ASSERT_TRUE(neu->Load(*block, lese, kLBBGroesse, nullptr, nullptr));
    EXPECT_EQ(neu->lblDSNummer, 2);
    EXPECT_EQ(neu->Vorgaenger, 4);
    EXPECT_EQ(lese, kLBBGroesse + 1);
}

TEST(ElementBase, PrintConditionTruthTable)
{
    // Lists: empty, only empty leerplaetze, one that holds, one that fails (QSO mode is CW).
    const TMaskenOptionListe leer;
    const TMaskenOptionListe leerplaetze = {bedingung(255, "", 0), bedingung(255, "", 3)};
    const TMaskenOptionListe gilt = {bedingung(0, "CW", 15)};
    const TMaskenOptionListe giltNicht = {bedingung(0, "SSB", 15)};
    // The first list hides the element when it has real conditions and they fail, the second when
    // its conditions hold. Empty places alone are harmless in the first list but count as
    // fulfilled in the second, which hides the element.
    const struct
    {
        const char *name;
        const TMaskenOptionListe &nur, &nicht;
        bool nichtdrucken;
    } faelle[] = {
        {"leer/leer", leer, leer, false},
        {"leerplaetze/leer", leerplaetze, leer, false},
        {"gilt/leer", gilt, leer, false},
        {"gilt nicht/leer", giltNicht, leer, true},
        {"leer/leerplaetze", leer, leerplaetze, true},
        {"leer/gilt", leer, gilt, true},
        {"leer/gilt nicht", leer, giltNicht, false},
        {"gilt/gilt", gilt, gilt, true},
        {"gilt nicht/gilt nicht", giltNicht, giltNicht, true},
    };
    TestAuswerter auswerter;
    auswerter.qso[16] = " cw ";
    // The guard keeps the evaluator installed and has to be a named variable, as a temporary would
    // end on this line. std::ref passes the local object itself instead of a copy.
    auto g = NurNichtWennErfuellt().scoped(std::ref(auswerter));
    TestContainer zelle(TQvContainerArt::VorschauZelle);
    for (const auto &f : faelle) {
        TQvLinie l(&zelle, -1000, -1000);
        l.NurWennListe = f.nur;
        l.NichtwennListe = f.nicht;
        // Preset to the opposite of the expected result, so a call that does not write the flag
        // fails in each row.
        l.nichtdrucken = !f.nichtdrucken;
        l.NurNichtwenn(nullptr, nullptr);
        EXPECT_EQ(l.nichtdrucken, f.nichtdrucken) << f.name;
        EXPECT_TRUE(l.Hatoption() || (f.nur.empty() && f.nicht.empty())) << f.name;
    }
}

// An element numbered 2 is evaluated for record 2 alone, while 0 and 1 both stand for the first
// record and accept 0 or 1. On the sheet nothing is evaluated, whatever the numbers.
TEST(ElementBase, RecordNumbersDecideWhichQSOIsTested)
{
    const struct
    {
        int32_t lbl, ds;
        bool wertetAus;
    } faelle[] = {{2, 0, false}, {2, 1, false}, {2, 2, true}, {2, 3, false}, {0, 0, true},
                  {0, 1, true},  {1, 0, true},  {1, 1, true}, {0, 2, false}};
    TestAuswerter auswerter;
    auto g = NurNichtWennErfuellt().scoped(std::ref(auswerter));
    for (const auto art :
         {TQvContainerArt::VorschauZelle, TQvContainerArt::VorschauPanel, TQvContainerArt::Blatt}) {
        TestContainer c(art);
        const bool vorschau = art != TQvContainerArt::Blatt;
        for (const auto &f : faelle) {
            TQvLinie l(&c, -1000, -1000);
            l.NurWennListe = {bedingung(0, "SSB", 15)}; // fails: the element hides
            l.lblDSNummer = f.lbl;
            // Set so that the reset can be seen: in this test an evaluated element has ersetzt
            // cleared and its record number set to 0, and one that is passed over keeps both.
            l.ersetzt = true;
            l.UpdateNurNichtWennOptText(f.ds, nullptr, nullptr);
            const bool erwartet = vorschau && f.wertetAus;
            EXPECT_EQ(l.nichtdrucken, erwartet) << f.lbl << "/" << f.ds;
            EXPECT_EQ(l.lblDSNummer, erwartet ? 0 : f.lbl) << f.lbl << "/" << f.ds;
            EXPECT_EQ(l.ersetzt, !erwartet) << f.lbl << "/" << f.ds;
        }
    }
}

TEST(ElementBase, LoadInAPreviewEvaluatesTheConditions)
{
    TestAuswerter auswerter;
    auswerter.qso[2] = "DL1ABC";
    auto g = NurNichtWennErfuellt().scoped(std::ref(auswerter));
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(10), Length::fromMm(1));
    // Holds for the QSO above, where field 1 is kept under key 2, so the line must disappear
    // wherever conditions are evaluated.
    l.NichtwennListe = {bedingung(0, "DL1ABC", 1)};
    auto block = leererBlock();
    int32_t idx = 1;
    l.Save(*block, idx, false);

    for (const auto art : {TQvContainerArt::Blatt, TQvContainerArt::Anzeige,
                           TQvContainerArt::VorschauZelle, TQvContainerArt::VorschauPanel}) {
        TestContainer c(art);
        TQvLinie neu(&c, -1000, -1000);
        int32_t lese = 2;
        ASSERT_TRUE(neu.Load(*block, lese, idx - 1, nullptr, nullptr));
        // The same bytes go into all four kinds of container, so the difference comes from the
        // container and not from the record.
        EXPECT_EQ(neu.nichtdrucken, c.IstVorschau()) << int(art);
    }
}

TEST(ElementBase, MoveSnapsToTheGridAndZeroMoveDoesNothing)
{
    TestContainer blatt;
    blatt.gitter = 2;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(10.3), Length::fromMm(20.2), Length::fromMm(30.3),
              Length::fromMm(25.2));
    // A move by nothing returns before the snapping; otherwise a mere click would pull an element
    // from 10.3 to the grid.
    l.Verschiebe(0, 0, false, true);
    EXPECT_DOUBLE_EQ(l.Links().mm(), 10.3);
    // The left edge goes to 9.6 and snaps to 10, the top edge to 20.9 and snaps to 20. Right and
    // bottom follow with the size unchanged, 20 x 5 mm, instead of snapping on their own.
    l.Verschiebe(-7, 7, false, true); // -0.7 mm, +0.7 mm
    EXPECT_DOUBLE_EQ(l.Links().mm(), 10);
    EXPECT_DOUBLE_EQ(l.Oben().mm(), 20);
    EXPECT_NEAR(l.Rechts().mm(), 30, 1e-9);
    EXPECT_NEAR(l.Unten().mm(), 25, 1e-9);
    EXPECT_EQ(l.Left(), 100);
    EXPECT_EQ(l.Top(), 200);

    // The grid is not set for this container, and the line lands on the plain sum: 9.6 and 20.9.
    TestContainer anzeige(TQvContainerArt::Anzeige);
    TQvLinie ohne(&anzeige, -1000, -1000);
    ohne.setLORU(Length::fromMm(10.3), Length::fromMm(20.2), Length::fromMm(30.3),
                 Length::fromMm(25.2));
    ohne.Verschiebe(-7, 7, false, true);
    EXPECT_NEAR(ohne.Links().mm(), 9.6, 1e-9);
    EXPECT_NEAR(ohne.Oben().mm(), 20.9, 1e-9);
}

TEST(ElementBase, ShadowWidensThePixelBoundsByATenth)
{
    TestContainer blatt;
    qdtest::TestKasten l(&blatt);
    l.setLORU(Length(), Length(), Length::fromMm(20), Length::fromMm(10));
    EXPECT_EQ(l.Width(), 200);
    l.schattiert = true;
    // The flag is a plain field, so the bounds change with this call and not with the assignment:
    // 200 x 100 pixels become 220 x 110.
    l.SetTopHeightLeftWidth();
    EXPECT_EQ(l.Width(), 220);
    EXPECT_EQ(l.Height(), 110);
}

TEST(ElementBase, LockedElementIsMarkedOnlyThroughPartialLock)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.gesperrt = true;
    l.SetMarkiert(true);
    EXPECT_FALSE(l.Markiert());
    // The partial lock lets one marking through and is used up by it. Code that wants to mark a
    // locked element again has to set it again.
    l.Teilsperre = true;
    l.SetMarkiert(true);
    EXPECT_TRUE(l.Markiert());
    EXPECT_FALSE(l.Teilsperre);

    TestContainer anzeige(TQvContainerArt::Anzeige);
    TQvLinie a(&anzeige, -1000, -1000);
    // In a display container, marking has no effect, even on an element that is not locked.
    a.SetMarkiert(true);
    EXPECT_FALSE(a.Markiert());
}

// Space is reserved from the measuring pass, so for any content it must give the size the writing
// pass needs. Random tags of up to 300 characters, some beyond Latin-1, and changing list lengths
// vary that size.
TEST(ElementBase, MeasuringEqualsWritingForRandomElements)
{
    std::mt19937 zufall(1234);
    auto zahl = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(zufall); };
    TestContainer blatt;
    auto block = leererBlock();
    for (int runde = 0; runde < 300; ++runde) {
        TQvLinie l(&blatt, -1000, -1000);
        // The first two values end at about 71.4 mm where the last two begin, so left and top do
        // not pass right and bottom.
        l.setLORU(Length::fromMm(zahl(0, 500) / 7.0), Length::fromMm(zahl(0, 500) / 7.0),
                  Length::fromMm(zahl(500, 900) / 7.0), Length::fromMm(zahl(500, 900) / 7.0));
        l.startp = uint8_t(zahl(0, 255));
        QString kennz;
        for (int k = zahl(0, 300); k > 0; --k)
            kennz += QChar(zahl(0x20, 0x17F));
        l.KarteKennz = kennz;
        l.NurWennListe.resize(size_t(zahl(0, 3)));
        l.NichtwennListe.resize(size_t(zahl(0, 2)));
        l.lblDSNummer = zahl(0, 9);
        // Near 59000 some records run past the end of the block, which brings the second branch
        // below into play.
        const int32_t start = zahl(1, 59000);
        int32_t gemessen = start, geschrieben = start;
        l.Save(*block, gemessen, true);
        l.Save(*block, geschrieben, false);
        // Measuring counts the full size even beyond the block, while writing leaves out what does
        // not fit and so ends earlier. RecordPasst therefore has to be asked with the measured
        // end.
        if (RecordPasst(start, gemessen))
            ASSERT_EQ(gemessen, geschrieben) << runde;
        else
            ASSERT_LT(geschrieben, gemessen) << runde; // values that no longer fit are skipped
    }
}

TEST(ElementBase, RowFormsUseTheRowsBlockAndUsedLength)
{
    TestZeile zeile;
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(3), Length::fromMm(4), Length::fromMm(33), Length::fromMm(24));
    l.lblDSNummer = 2;
    int32_t idx = 1;
    l.Save(zeile, idx, false);
    TQvLinie zweite(&blatt, -1000, -1000);
    zweite.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(2), Length::fromMm(40));
    // The second record goes in directly behind the first, with the index the first Save left.
    zweite.Save(zeile, idx, false);
    // The index points behind the last byte, so the used length is one less. The row form of Load
    // takes it from the row and has no parameter for it.
    zeile.setLBlockgroesse(idx - 1);

    TLabelBlock block;
    zeile.getLBB(block);
    EXPECT_EQ(block[0], 'L');

    int32_t lese = 2;
    TQvLinie neu(&blatt, -1000, -1000);
    ASSERT_TRUE(neu.Load(zeile, lese, nullptr));
    EXPECT_DOUBLE_EQ(neu.Rechts().mm(), 33);
    EXPECT_EQ(neu.lblDSNummer, 2);
    // After a load the index stands on the type letter of the next record, which has to be stepped
    // over before the next Load.
    ASSERT_EQ(block[size_t(lese - 1)], 'L');
    ++lese;
    TQvLinie neu2(&blatt, -1000, -1000);
    ASSERT_TRUE(neu2.Load(zeile, lese, nullptr));
    EXPECT_DOUBLE_EQ(neu2.Unten().mm(), 40);
    EXPECT_EQ(lese, idx);

    // A used length one byte short cuts the second record.
    zeile.setLBlockgroesse(idx - 2);
    lese = 2;
    TQvLinie erste(&blatt, -1000, -1000);
    ASSERT_TRUE(erste.Load(zeile, lese, nullptr));
    ++lese;
    TQvLinie gekappt(&blatt, -1000, -1000);
    EXPECT_FALSE(gekappt.Load(zeile, lese, nullptr));
}

TEST(ElementBase, MarkingOnTheSheetWritesItsTraceLines)
{
    // Collects the trace lines by reference, so the sink is removed again before the list goes
    // away. A change writes four lines, and marking twice in a row adds none, which leaves eight.
    QStringList zeilen;
    qdbase::setSQLMonitorSink([&](const QString &z) { zeilen << z; });
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.SetMarkiert(true);
    l.SetMarkiert(true); // unchanged: nothing
    l.SetMarkiert(false);
    qdbase::setSQLMonitorSink({});
    EXPECT_EQ(zeilen, QStringList({"TqvShape.SetMarkiert in (ja)", "TqvShape.SetMarkiert 1",
                                   "TqvShape.SetMarkiert 2", "TqvShape.SetMarkiert out",
                                   "TqvShape.SetMarkiert in (nein)", "TqvShape.SetMarkiert 1",
                                   "TqvShape.SetMarkiert 2", "TqvShape.SetMarkiert out"}));
}

// The linked chain is laid out again only if the move includes the successors, is the final one
// and has a distance. Each of the first three calls below, and the last, lacks one of these or is
// the one that counts.
TEST(ElementBase, MovingWithSuccessorsLaysOutTheLinkedChain)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length::fromMm(1), Length::fromMm(1), Length::fromMm(5), Length::fromMm(5));
    l.Verschiebe(10, 0, true, false); // live drag: not yet
    EXPECT_EQ(blatt.nachfolgerAnpassungen, 0);
    l.Verschiebe(10, 0, false, true);
    EXPECT_EQ(blatt.nachfolgerAnpassungen, 0);
    l.Verschiebe(10, 0, true, true);
    EXPECT_EQ(blatt.nachfolgerAnpassungen, 1);
    l.Verschiebe(0, 0, true, true);
    EXPECT_EQ(blatt.nachfolgerAnpassungen, 1);
}

TEST(ElementBase, EditorMarksShowOnTheSheetOnly)
{
    for (const auto art : {TQvContainerArt::Blatt, TQvContainerArt::VorschauZelle}) {
        TestContainer c(art);
        TQvLinie l(&c, -1000, -1000);
        l.setLORU(Length(), Length(), Length::fromMm(4), Length::fromMm(2)); // 40 x 20 pixels
        l.NurWennListe = {bedingung(0, "CW", 15)};
        TQvLinie vor(&c, -1000, -1000);
        // Together with the condition list above, this gives the element both reasons for an
        // editor mark: one at the top left and one at the bottom left.
        l.TCVorgaenger = &vor;
        QImage bild(40, 20, QImage::Format_RGB32);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            l.Paint(p);
        }
        const bool blatt = art == TQvContainerArt::Blatt;
        // Compares two truth values, so the mark must be there on the sheet and absent in the
        // preview.
        EXPECT_EQ(bild.pixelColor(2, 2) == QColor(Qt::magenta), blatt) << int(art);
        EXPECT_EQ(bild.pixelColor(2, 16) == QColor(Qt::red), blatt) << int(art);
        // Lies 2 pixels below the diagonal at (20, 10) and away from both marks; white here shows
        // that the element does not fill its box.
        EXPECT_EQ(bild.pixelColor(20, 12), QColor(Qt::white));
    }
}

TEST(ElementBase, LockedMarkedLinePaintsInvertingMergeMode)
{
    TestContainer blatt;
    TQvLinie l(&blatt, -1000, -1000);
    l.setLORU(Length(), Length(), Length::fromMm(5), Length()); // horizontal, 50 x 1 pixels
    QImage bild(50, 1, QImage::Format_RGB32);
    // Black ground makes inverting visible: a normal black line leaves it black, while an inverted
    // one turns it white.
    bild.fill(Qt::black);
    {
        QPainter p(&bild);
        l.Paint(p);
    }
    EXPECT_EQ(bild.pixelColor(20, 0), QColor(Qt::black));
    l.gesperrt = true;
    // Without the partial lock the locked line could not be marked at all, and the second painting
    // would look like the first.
    l.Teilsperre = true;
    l.SetMarkiert(true);
    ASSERT_TRUE(l.Markiert());
    {
        // Painted over the same image, which the check above has shown to be still black.
        QPainter p(&bild);
        l.Paint(p);
    }
    EXPECT_EQ(bild.pixelColor(20, 0), QColor(Qt::white));
}

} // namespace shape_test
