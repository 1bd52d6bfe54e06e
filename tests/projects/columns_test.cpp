// Global column numbers of the standard format and the column layouts of older and imported
// logbooks, on project rows held in memory.
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace columns_test {

using namespace qdprojects;

namespace {

// Each mask below holds one option bit, so tests combine them with |. Zero asks for the plain name
// with no change.
constexpr enumsetProjectFeldOptions kKeine = 0;
constexpr enumsetProjectFeldOptions kKlein = feldOptionBit(eProjectFeldKlein);
constexpr enumsetProjectFeldOptions kADIF = feldOptionBit(eProjectFeldADIF);
constexpr enumsetProjectFeldOptions kSpalten = feldOptionBit(eProjectFeldSpalten);
constexpr enumsetProjectFeldOptions kPunkt = feldOptionBit(eProjectFeldMitPunkt);
constexpr enumsetProjectFeldOptions kGruppen = feldOptionBit(eProjectFeldMitGruppen);
constexpr enumsetProjectFeldOptions kMitNr = feldOptionBit(eProjectFeldMitNr);
constexpr enumsetProjectFeldOptions kUnsichtbar = feldOptionBit(eProjectFeldAuchUnsichtbare);
constexpr enumsetProjectFeldOptions kSQL = feldOptionBit(eProjectFeldSQL);

// Expected picture of a text column: one letter c for each character, so cs(3) is "ccc".
QString cs(int n)
{
    return QString(n, QLatin1Char('c'));
}

// Pads on the right up to w and never cuts: "DXCC" with 6 gives "DXCC..", while "US-State" with 2
// stays as it is. An empty name stays empty, because a column without a name must not turn into a
// row of dots.
QString punkte(const QString &s, int w)
{
    return s.isEmpty() ? s : s.leftJustified(w, QLatin1Char('.'));
}

// Replaces the process-wide state that column names depend on (the further settings, the current
// project source and the caption lookup) with known values, and puts the source and the lookup
// back afterwards. Tests build their rows with zeile and read the settings back with ll.
class SpaltenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first, because the next line already reads through oSetups.
        qddata::startSetups();
        // Works on a copy that setWeitere hands back as a whole. The ADIF names of columns 7 and
        // 69 come from these two texts, so the column table can expect exactly "DOK" and "LDK".
        ToSetupWeitere w = *oSetups->getWeitereP();
        w.DOK = QStringLiteral("DOK");
        w.LDK = QStringLiteral("LDK");
        oSetups->setWeitere(w);
        // With no current project source, a row can answer only from its own contents and the
        // standard tables. The previous source is kept for TearDown.
        alteQuelle = setAktProjectQuelle(nullptr);
        // A lookup that knows no caption, so a caption installed elsewhere cannot leak into the
        // expected names. A test that needs captions installs its own.
        alteEingabe =
            eingabeFeldCaption().set([](int32_t, int32_t) { return std::optional<QString>(); });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the setups started first are stopped last. Both old
        // values are moved out, which leaves the two members used up after this point.
        eingabeFeldCaption().set(std::move(alteEingabe));
        setAktProjectQuelle(std::move(alteQuelle));
        qddata::stopSetups();
    }

    // A row of kind typ with the given file type and logbook program; change adjusts the rest of
    // its log settings.
    std::unique_ptr<TdbProject> zeile(enumProject typ, uint8_t dateiTyp, const char *programm,
                                      const std::function<void(TLLogbuch &)> &change = {})
    {
        // Builds the row from the kind given and number 0; no helper here calls Add, so the row
        // exists only in memory.
        auto p = std::make_unique<TdbProject>(typ, 0, eTreiberSQLite);
        TLLogbuch LL;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void and
        // this one returns the row.
        EXPECT_TRUE(p->getLL_(LL));
        LL.DateiTyp = dateiTyp;
        LL.Logbuchprogramm.setStr(QString::fromUtf8(programm));
        // The default argument is an empty std::function, and calling that would throw. The change
        // runs after file type and program are set, so it sees both and could still replace them.
        if (change)
            change(LL);
        // LL is a separate copy of the settings, so nothing changed above reaches the row until it
        // is written back here.
        p->setLL(LL);
        return p;
    }

    // Returns a copy: changing it does not change the row, and a copy taken before
    // setIndexe_und_Feldnummern still shows the old state.
    static TLLogbuch ll(const TdbProject &p)
    {
        TLLogbuch LL;
        p.getLL_(LL);
        return LL;
    }

    AktProjectQuelle alteQuelle;
    // Holds the lookup that was installed before the test; it receives a file number and a column
    // position and answers nullopt when it has no caption.
    std::function<std::optional<QString>(int32_t, int32_t)> alteEingabe;
};

// ------------------------------------------------------------ standard format, all columns

// One global column as the standard field set and the column table name it: the plain name,
// capitalised, its width for "." padding, the ADIF name, the SQL name (nullptr: as ADIF), the
// short list name (nullptr: as plain), the group code and the picture (text or letters "c").
struct Spalte
{
    int nr;
    const char *plain;
    const char *klein;
    // 0 means that no dots are added, as for "Band"; a width shorter than the name has the same
    // effect.
    int punkt;
    const char *adif;
    // nullptr and an empty text differ here: nullptr falls back to the ADIF name, a text is taken
    // as it stands. Column 47 has an empty ADIF name and still answers "SEL" for SQL.
    const char *sql = nullptr;
    // Columns 58 and 67 have a short name but no plain one: they answer "CN" and "LN" in lists and
    // nothing otherwise.
    const char *spalten = nullptr;
    const char *rang = "";
    const char *bild = "";
    // When this is not 0 it decides the picture and bild is ignored, so 16 stands for sixteen
    // letters c.
    int bildC = 0;
};

// clang-format off
const Spalte spalten[] = {
    {1, "Datum", "Datum", 10, "QSO_DATE", nullptr, nullptr, "A04", "dd.mm.yyyy"},
    {2, "Call", "Call", 14, "CALL", nullptr, nullptr, "A02", "", 16},
    {3, "DXCC", "Dxcc", 6, "DXCC_PFX", nullptr, nullptr, "C04", "", 6},
    {4, "WAZ", "Waz", 2, "CQZ", nullptr, nullptr, "C10", "", 3},
    {5, "Kontinent", "Kontinent", 2, "CONT", nullptr, nullptr, "C12", "", 4},
    {6, "Locator", "Locator", 6, "GRIDSQUARE", nullptr, nullptr, "C03", "", 7},
    {7, "DOK", "Dok", 8, "DOK", "DOK", nullptr, "C05", "", 8},
    {8, "US-State", "Us-State", 2, "STATE", nullptr, nullptr, "C08", "", 5},
    {9, "US-County", "Us-County", 27, "CNTY", nullptr, nullptr, "C07", "", 25},
    {10, "IOTA", "Iota", 6, "IOTA", nullptr, nullptr, "C09", "", 6},
    {11, "WAE", "Wae", 6, "WAE", nullptr, nullptr, "C13", "", 6},
    {12, "QSLr", "Qslr", 1, "QSL_RCVD", nullptr, nullptr, "A17", "c"},
    {13, "QSLs", "Qsls", 1, "QSL_SENT", nullptr, nullptr, "A18", "c"},
    {14, "", "", 0, "MC", nullptr, nullptr, "A11"},
    {15, "", "", 0, "BC", nullptr, nullptr, "A09"},
    {16, "Mode", "Mode", 6, "MODE", nullptr, nullptr, "A11", "", 6},
    {17, "Band", "Band", 0, "Band", nullptr, nullptr, "A09"},
    {18, "Freq1", "Freq1", 12, "FREQ", nullptr, nullptr, "A09", "9999999.9999"},
    {19, "Name", "Name", 50, "NAME", nullptr, nullptr, "C01", "", 20},
    {20, "QTH", "Qth", 50, "QTH", nullptr, nullptr, "C02", "", 20},
    {21, "ITU", "Itu", 2, "ITUZ", nullptr, nullptr, "C11", "", 4},
    {22, "", "", 0, ""},
    {23, "EXCALL", "Excall", 10, "EXCALL", nullptr, nullptr, "C14", "", 10},
    {24, "DIG", "Dig", 6, "DIG", nullptr, nullptr, "D02", "", 6},
    {25, "AGCW", "Agcw", 6, "AGCW", nullptr, nullptr, "D01", "", 6},
    {26, "MF", "Mf", 4, "MF", nullptr, nullptr, "D03", "", 4},
    {27, "Call-Bem", "Call-Bem", 120, "CALLCOMMENT", nullptr, nullptr, "F04", "", 120},
    {28, "UTC", "Utc", 8, "TIME_ON", nullptr, nullptr, "A06", "hh:mm"},
    {29, "Remarks", "Remarks", 50, "COMMENT", nullptr, nullptr, "F01", "", 25},
    {30, "RSTs", "Rsts", 10, "RST_SENT", nullptr, nullptr, "A12", "", 10},
    {31, "RSTr", "Rstr", 10, "RST_RCVD", nullptr, nullptr, "A13", "", 10},
    {32, "Eig.PWR", "Eig.Pwr", 10, "TX_PWR", nullptr, nullptr, "E01", "", 10},
    {33, "Eig.Ant", "Eig.Ant", 50, "MY_ANT", nullptr, nullptr, "E02", "", 10},
    {34, "Eig.TRX", "Eig.Trx", 50, "MY_TRX", nullptr, nullptr, "E03", "", 10},
    {35, "SAT", "Sat", 50, "SAT_NAME", nullptr, nullptr, "A15", "", 6},
    {36, "QSLvia", "Qslvia", 14, "QSL_VIA", nullptr, nullptr, "C15", "", 10},
    {37, "End", "End", 8, "TIME_OFF", nullptr, nullptr, "A07", "hh:mm"},
    {38, "Special", "Special", 50, "SPECIAL", nullptr, nullptr, "A16", "", 10},
    {39, "", "", 0, ""},
    {40, "", "", 0, ""},
    {41, "Freq2", "Freq2", 12, "FREQ_RX", nullptr, nullptr, "A10", "9999999.9999"},
    {42, "Eig.Loc", "Eig.Loc", 6, "MY_GRIDSQUARE", nullptr, nullptr, "E04", "", 7},
    {43, "", "", 0, ""},
    {44, "UTC", "Utc", 8, "TIME_ON", nullptr, nullptr, "A06", "hh:mm"},
    {45, "WKD", "Wkd", 14, "WKD", nullptr, nullptr, "A03", "", 14},
    {46, "", "", 0, ""},
    {47, "", "", 0, "", "SEL"},
    {48, "RST WKD", "Rst Wkd", 10, "RSTWKD", nullptr, nullptr, "A14", "", 7},
    {49, "", "", 0, ""},
    {50, "", "", 0, "CNTY", nullptr, nullptr, "C07"},
    {51, "M1", "M1", 10, "M1", nullptr, nullptr, "D04", "", 10},
    {52, "M2", "M2", 10, "M2", nullptr, nullptr, "D05", "", 10},
    {53, "M3", "M3", 10, "M3", nullptr, nullptr, "D06", "", 10},
    {54, "M4", "M4", 10, "M4", nullptr, nullptr, "D07", "", 10},
    {55, "M5", "M5", 10, "M5", nullptr, nullptr, "D08", "", 10},
    {56, "M6", "M6", 10, "M6", nullptr, nullptr, "D09", "", 10},
    {57, "CALLNOTE", "Callnote", 50, "CALLNOTIZ", nullptr, nullptr, "F02", "", 50},
    {58, "", "", 0, "", nullptr, "CN"},
    {59, "Nummer", "Nummer", 8, "Nummer", nullptr, nullptr, "A08"},
    {60, "L1", "L1", 10, "L1", "L1", nullptr, "B01", "", 10},
    {61, "L2", "L2", 10, "L2", "L2", nullptr, "B02", "", 10},
    {62, "L3", "L3", 10, "L3", "L3", nullptr, "B03", "", 10},
    {63, "L4", "L4", 10, "L4", "L4", nullptr, "B04", "", 10},
    {64, "L5", "L5", 10, "L5", "L5", nullptr, "B05", "", 10},
    {65, "L6", "L6", 10, "L6", "L6", nullptr, "B06", "", 10},
    {66, "Lognotiz", "Lognotiz", 50, "NOTES", nullptr, nullptr, "F03", "", 50},
    {67, "", "", 0, "", nullptr, "LN"},
    {68, "KM", "Km", 50, "KM", nullptr, nullptr, "A19", "", 7},
    {69, "LDK", "Ldk", 8, "LDK", "LDK", nullptr, "C06"},
    {70, "Eingereicht", "Eingereicht", 12, "ENDORSED", nullptr, nullptr, "E05"},
    {71, "Bestätigt", "Bestätigt", 12, "CONFIRMED", nullptr, nullptr, "E06"},
    {72, "Gesperrt", "Gesperrt", 12, "NOTCONFIRMED", nullptr, nullptr, "E07"},
    {73, "", "", 0, ""},
    {74, "", "", 0, ""},
    {75, "L7", "L7", 10, "L7", "L7", nullptr, "B07", "", 10},
    {76, "L8", "L8", 10, "L8", "L8", nullptr, "B08", "", 10},
    {77, "L9", "L9", 10, "L9", "L9", nullptr, "B09", "", 10},
    {78, "L10", "L10", 10, "L10", "L10", nullptr, "B10", "", 10},
    {79, "M7", "M7", 10, "M7", nullptr, nullptr, "D10", "", 10},
    {80, "M8", "M8", 10, "M8", nullptr, nullptr, "D11", "", 10},
    {81, "M9", "M9", 10, "M9", nullptr, nullptr, "D12", "", 10},
    {82, "M10", "M10", 10, "M10", nullptr, nullptr, "D13", "", 10},
    {83, "Datum ESC", "Datum Esc", 10, "Datum ESC", "DatumESC", nullptr, "A05"},
    {84, "", "", 0, ""}, {85, "", "", 0, ""}, {86, "", "", 0, ""}, {87, "", "", 0, ""},
    {88, "", "", 0, ""}, {89, "", "", 0, ""}, {90, "", "", 0, ""}, {91, "", "", 0, ""},
    {92, "", "", 0, ""}, {93, "", "", 0, ""}, {94, "", "", 0, ""}, {95, "", "", 0, ""},
    {96, "", "", 0, ""}, {97, "", "", 0, ""}, {98, "", "", 0, ""}, {99, "", "", 0, ""},
    {100, "QD_Kopie", "QD_Kopie", 0, "QD_Kopie", "QD_Kopie"},
};
// clang-format on

TEST_F(SpaltenTest, AllColumnsUnderEveryNameOptionMatchTheColumnTable)
{
    // The table lists the empty columns too, so that a number without a name is checked for
    // staying nameless. A missing entry stops the test here, before any comparison.
    ASSERT_EQ(std::size(spalten), 100u);
    // Project and label rows must answer alike. Neither gets a field set of its own here, so the
    // standard one supplies the names.
    for (enumProject typ : {eProjectProject, eProjectLabel}) {
        auto p = zeile(typ, kDateiTypStandard, "OVADEX4");
        for (const Spalte &s : spalten) {
            SCOPED_TRACE(testing::Message() << "Art " << int(typ) << " Spalte " << s.nr);
            const QString plain = QString::fromUtf8(s.plain);
            const QString adif = QString::fromUtf8(s.adif);
            // Varies only the options. The other flags stay false, so the number is neither
            // translated nor treated as column 46 is in the next test.
            auto name = [&](enumsetProjectFeldOptions e) {
                return p->GlobCNr2Feldname(s.nr, false, e, false, false);
            };
            EXPECT_EQ(name(kKeine), plain);
            EXPECT_EQ(name(kKlein), QString::fromUtf8(s.klein));
            EXPECT_EQ(name(kADIF), adif);
            // For column 58 this expects "CN" although the plain name is empty; for column 1,
            // which has no short name, it expects "Datum" again.
            EXPECT_EQ(name(kSpalten), s.spalten ? QString::fromUtf8(s.spalten) : plain);
            // Column 2 pads to 14: "Call" and ten dots. Column 17 has width 0 and stays "Band".
            EXPECT_EQ(name(kPunkt), punkte(plain, s.punkt));
            // This option and the two after it must leave the plain name of each column untouched.
            EXPECT_EQ(name(kGruppen), plain);
            EXPECT_EQ(name(kMitNr), plain);
            EXPECT_EQ(name(kUnsichtbar), plain);
            // Most columns repeat the ADIF name here. Column 83 does not: its ADIF name is "Datum
            // ESC" with a space, its SQL name "DatumESC" without one.
            EXPECT_EQ(name(kSQL), s.sql ? QString::fromUtf8(s.sql) : adif);

            EXPECT_EQ(p->GlobCNr2Feldrang(s.nr, false), QString::fromUtf8(s.rang));
            // Column 2 has bildC 16 and expects sixteen letters c; column 1 has 0 and expects its
            // text "dd.mm.yyyy".
            EXPECT_EQ(p->getFormatString(s.nr), s.bildC ? cs(s.bildC) : QString::fromUtf8(s.bild));
        }
    }
}

TEST_F(SpaltenTest, PendrovaColumnAndCombinedOptions)
{
    auto p = zeile(eProjectProject, kDateiTypStandard, "OVADEX6");
    // The table test asks an OVADEX4 row for column 46 with false as second argument and gets no
    // name. Here that argument is true, and the name is the same for each option tried, without
    // dots.
    EXPECT_EQ(p->GlobCNr2Feldname(46, true, kKeine, false, false), "Pendrova");
    EXPECT_EQ(p->GlobCNr2Feldname(46, true, kPunkt, false, false), "Pendrova");
    EXPECT_EQ(p->GlobCNr2Feldname(46, true, kADIF, false, false), "Pendrova");
    EXPECT_EQ(p->GlobCNr2Feldrang(46, true), "A01");

    // Capitalising starts anew after an underscore and lowers the rest: "QSO_DATE" becomes
    // "Qso_Date".
    EXPECT_EQ(p->GlobCNr2Feldname(1, false, kADIF | kKlein, false, false), "Qso_Date");
    EXPECT_EQ(p->GlobCNr2Feldname(30, false, kADIF | kKlein, false, false), "Rst_Sent");
    // The ADIF name has a padding width of its own: "CALL" fills up to 16 characters, whereas the
    // plain name "Call" fills up to 14.
    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kADIF | kPunkt, false, false), "CALL............");
    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kSQL | kPunkt, false, false), "CALL............");
    // The SQL name of column 7 is fixed and gets no dots, while its ADIF name one line further on
    // is filled up to 8.
    EXPECT_EQ(p->GlobCNr2Feldname(7, false, kSQL | kPunkt, false, false), "DOK");
    EXPECT_EQ(p->GlobCNr2Feldname(7, false, kADIF | kPunkt, false, false), "DOK.....");
    EXPECT_EQ(p->GlobCNr2Feldname(17, false, kPunkt | kKlein, false, false), "Band");
    // A short list name stays unpadded here, since column 58 has width 0.
    EXPECT_EQ(p->GlobCNr2Feldname(58, false, kSpalten | kPunkt, false, false), "CN");
    // The padding wins over capitalising.
    EXPECT_EQ(p->GlobCNr2Feldname(3, false, kPunkt | kKlein, false, false), "DXCC..");
    // Numbers outside the table have no name.
    EXPECT_EQ(p->GlobCNr2Feldname(0, false, kKeine, false, false), "");
    EXPECT_EQ(p->GlobCNr2Feldname(101, false, kADIF, false, false), "");
}

TEST_F(SpaltenTest, DokAndLdkTagsComeFromTheFurtherSettings)
{
    // Replaces what SetUp stored; TearDown needs no step for this because it stops the setups
    // altogether.
    ToSetupWeitere w = *oSetups->getWeitereP();
    w.DOK = QStringLiteral("Gebiet1");
    w.LDK = QStringLiteral("LDK_Kreis");
    oSetups->setWeitere(w);
    auto p = zeile(eProjectProject, kDateiTypStandard, "OVADEX4");
    // Only the ADIF name follows the settings. The SQL and plain names checked below stay "DOK"
    // and "LDK", so a user's tag cannot change the names used for the database.
    EXPECT_EQ(p->GlobCNr2Feldname(7, false, kADIF, false, false), "Gebiet1");
    EXPECT_EQ(p->GlobCNr2Feldname(69, false, kADIF | kKlein, false, false), "Ldk_Kreis");
    EXPECT_EQ(p->GlobCNr2Feldname(7, false, kSQL, false, false), "DOK");
    EXPECT_EQ(p->GlobCNr2Feldname(69, false, kSQL, false, false), "LDK");
    EXPECT_EQ(p->GlobCNr2Feldname(7, false, kKeine, false, false), "DOK");
}

TEST_F(SpaltenTest, TheRowsOwnFieldSetNamesTheColumns)
{
    auto p = zeile(eProjectProject, kDateiTypStandard, "OVADEX4");
    // Slot 1 renamed, slot 11 (the name) now holds column 95.
    TLBFeld &call = p->neuRecProject.LBFelder_50.f[0];
    // Copies the whole standard slot before changing single members, so the members not mentioned
    // keep usable values. The reference points into the row's record, so the change takes effect
    // without a write-back call.
    call = StandardLBFelder().f[0];
    call.FeldName.setStr(QStringLiteral("Rufz"));
    // One more than the four letters of "Rufz", so padding has to add exactly one dot.
    call.FeldLaenge = 5;
    TLBFeld &neu = p->neuRecProject.LBFelder_50.f[10];
    neu = StandardLBFelder().f[10];
    // The slot gives up its old column with this: 19 is no longer held by a slot and loses its
    // plain name, while 95, nameless in the standard set, gains one.
    neu.Wert = 95;
    neu.FeldName.setStr(QStringLiteral("eigenes feld"));
    // Deliberately far above the width expected below: padding stops at 50, so the 12 characters
    // of "eigenes feld" get 38 dots and not 188.
    neu.FeldLaenge = 200;
    TLBFeld &intern = p->neuRecProject.LBFelder_50.f[11];
    intern = StandardLBFelder().f[11];
    // Marks the slot of column 20 as internal. Its name is still stored in the slot, yet asking
    // for column 20 must give an empty text.
    intern.intern = 1;

    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kKeine, false, false), "Rufz");
    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kPunkt, false, false), "Rufz.");
    EXPECT_EQ(p->GlobCNr2Feldname(19, false, kKeine, false, false), "");
    // Capitalising also restarts after a space, not just after an underscore.
    EXPECT_EQ(p->GlobCNr2Feldname(95, false, kKlein, false, false), "Eigenes Feld");
    EXPECT_EQ(p->GlobCNr2Feldname(95, false, kPunkt, false, false),
              punkte(QStringLiteral("eigenes feld"), 50));
    EXPECT_EQ(p->GlobCNr2Feldname(20, false, kKeine, false, false), "");
    // The ADIF tag does not depend on the field set.
    EXPECT_EQ(p->GlobCNr2Feldname(19, false, kADIF, false, false), "NAME");
}

TEST_F(SpaltenTest, EvaluationRowsKeepTheirDescriptorNameBehindTheFixedName)
{
    auto p = zeile(eProjectAuswertung, kDateiTypStandard, "OVADEX4");
    // Starts from zeroes and lets InitProjectVX3 fill in the evaluation fields; the set reaches
    // the row only through setLBFelder.
    TLBFelderVX3_100 felder{};
    InitProjectVX3(0, felder, eProjectAuswertung);
    p->setLBFelder(felder);
    // Finds the slot that holds global column 70. It is an ASSERT because the next check reads
    // that slot by the number found.
    const int nr = p->GlobCNr2LBFeldNr(70, true);
    ASSERT_EQ(nr, 48);
    // The stored name is spelled differently from the fixed one, which lets the next check tell
    // which of the two sources answered: GlobCNr2Feldname gives the fixed name.
    EXPECT_EQ(p->getLBFeld(nr, true).FeldName.str(), "Eingreicht");
    EXPECT_EQ(p->GlobCNr2Feldname(70, false, kKeine, true, false), "Eingereicht");
    // Fixed names are padded as well: nine letters and three dots make 12.
    EXPECT_EQ(p->GlobCNr2Feldname(71, false, kPunkt, true, false), "Bestätigt...");
}

TEST_F(SpaltenTest, CopyMarkAndOwnDataFiles)
{
    // an input file's own row names its columns by its own number
    auto p = zeile(eProjectEingabe, kDateiTypEigeneDaten, "");
    // The caption lookup is asked with this number as nr, so it must match the 42 tested in the
    // lambda below.
    p->neuRecEingabe.autore = 42;
    const auto eingabe =
        eingabeFeldCaption().scoped([](int32_t nr, int32_t pos) -> std::optional<QString> {
            // Answers for one file and one position only. A name can therefore appear only if the
            // row passes its own number and the column in this order.
            return nr == 42 && pos == 3 ? std::optional<QString>(QStringLiteral("Kennung"))
                                        : std::nullopt;
        });
    // The caption is returned as it is, even with padding requested. For column 4 the lookup
    // answers nullopt, which turns into an empty name.
    EXPECT_EQ(p->GlobCNr2Feldname(3, false, kPunkt | kKlein, false, false), "Kennung");
    EXPECT_EQ(p->GlobCNr2Feldname(4, false, kKeine, false, false), "");
    // Column 100 does not go through the lookup and keeps its fixed name for this kind of file
    // too.
    EXPECT_EQ(p->GlobCNr2Feldname(100, false, kPunkt, false, false), "QD_Kopie");
    EXPECT_EQ(p->GlobCNr2Feldrang(100, false), "");
    EXPECT_EQ(p->GlobCNr2Feldrang(1, false), "");
    EXPECT_EQ(p->getFormatString(1), "");
    EXPECT_EQ(p->getFormatString(100), "");
}

TEST_F(SpaltenTest, PicturesFollowTheLogbookProgram)
{
    struct Fall
    {
        uint8_t dateiTyp;
        const char *programm;
        // Counted in the numbering of the program given: 2 is the call for OVADEX4 but the date
        // for OVADEX, whose call is column 1.
        int index;
        QString bild;
    };
    // The program name chooses the picture table, for file type 5 and 9 alike. It must match
    // exactly: "ovadex4" finds nothing, nor does an unknown or empty name. The call also differs
    // in length, 16 letters in the newer table and 14 in the older. Index 46 lies behind the 45
    // older columns that have a picture.
    const Fall faelle[] = {
        {5, "OVADEX4", 2, cs(16)},
        {5, "OVADEX3", 28, "hh:mm"},
        {9, "OVADEX5", 44, "hh:mm"},
        {5, "OVADEX", 1, cs(14)},
        {9, "OVADEX", 2, "dd.mm.yyyy"},
        {5, "OVADEX", 46, ""},
        {5, "ovadex4", 2, ""},
        {9, "", 2, ""},
        {5, "Fremd", 1, ""},
        {9, "OVADEX4", 100, ""},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << f.programm << " " << f.index);
        EXPECT_EQ(zeile(eProjectProject, f.dateiTyp, f.programm)->getFormatString(f.index), f.bild);
    }
    // A file of another program has names only for the older program.
    auto neu = zeile(eProjectProject, 5, "OVADEX4");
    // The same combination of file type 5 and OVADEX4 does have pictures, as the first case above
    // shows; names and ranks are the part it lacks.
    for (int n = 1; n <= 99; ++n)
        EXPECT_EQ(neu->GlobCNr2Feldname(n, true, kKeine, false, false), "") << n;
    EXPECT_EQ(neu->GlobCNr2Feldrang(1, false), "");
}

// ------------------------------------------------------------ imported files

TEST_F(SpaltenTest, ImportedFilePicturesByTypeLetterAndFileType)
{
    struct Fall
    {
        uint8_t dateiTyp;
        // Upper and lower case are different types: for file type 7 and an empty format, 'T' gives
        // "hh:mm:ss" and 't' gives "hh:mm".
        char typ;
        // Holds at most eight characters in these cases, so a ten-character sample appears cut:
        // "2021-02-" needs the width 10 beside it to be read as yyyy-mm-dd.
        const char *format;
        // The column width, which also settles the form: with file type 16 a date of width 6 is
        // "yymmdd", and with type 2 the sample "1.2.21" of width 8 gets a two-digit year.
        uint8_t anz;
        QString bild;
    };
    // The text wizard's date and time samples (file types 2 and 3) give the picture of their
    // form; a date column whose Format is no picture still writes a date.
    const Fall faelle[] = {
        {15, 'D', "", 8, "yyyymmdd"},
        {14, 'D', "dd.mm.", 10, "yyyy-mm-dd"},
        {16, 'D', "", 6, "yymmdd"},
        {7, 'D', "", 8, "dd.mm.yyyy"},
        {7, 'T', "", 8, "hh:mm:ss"},
        {14, 'T', "", 4, "hhmm"},
        {16, 'T', "hh", 4, "hhmm"},
        {8, 'T', "hh.mm", 5, "hh.mm"},
        {8, 'T', "", 4, "cccc"},
        {7, 't', "", 5, "hh:mm"},
        {15, 't', "", 5, "ccccc"},
        {15, 'C', "", 12, cs(12)},
        {15, 'N', "99.9", 4, "99.9"},
        {2, 'd', "01.02.20", 10, "dd.mm.yyyy"},
        {2, 'd', "1.2.21", 8, "dd.mm.yy"},
        {2, 'd', "2021-02-", 10, "yyyy-mm-dd"},
        {3, 'd', "310121", 6, "ddmmyy"},
        {2, 'd', "20210201", 8, "yyyymmdd"},
        {2, 0, "01:23", 5, "hh:mm"},
        {2, 0, "1:23", 5, "hh:mm"},
        {3, 0, "0123", 4, "hhmm"},
        {2, 'd', "", 10, "dd.mm.yyyy"},
        {2, 'd', "yy/mm/dd", 8, "yy/mm/dd"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(testing::Message() << int(f.dateiTyp) << " " << f.typ);
        auto p = zeile(eProjectLabel, f.dateiTyp, "", [&](TLLogbuch &LL) {
            // DBBlock counts from 0 and getFormatString from 1, so this block is column 3 in the
            // check below.
            DBFeld &d = LL.DBBlock[2];
            d.s.setStr(QStringLiteral("SPALTE"));
            d.typ = f.typ;
            d.Format.setStr(QString::fromUtf8(f.format));
            d.anz = f.anz;
        });
        // File type 14 ignores the format "dd.mm." and answers "yyyy-mm-dd", whereas type 8 takes
        // over "hh.mm" as it stands and falls back to letters c when the format is empty.
        EXPECT_EQ(p->getFormatString(3), f.bild);
    }
    auto p = zeile(eProjectLabel, 15, "");
    // 0 and 53 lie directly outside the 52 columns of an imported file, and both must give an
    // empty picture.
    EXPECT_EQ(p->getFormatString(0), "");
    EXPECT_EQ(p->getFormatString(53), "");
}

TEST_F(SpaltenTest, ImportedFileNamesComeFromItsColumnTable)
{
    auto p = zeile(eProjectProject, 15, "", [](TLLogbuch &LL) {
        // Block 2 is column 3 and block 4 is column 5, which is why the two position fields below
        // are set to 3 and 5.
        LL.DBBlock[2].s.setStr(QStringLiteral("QSO_DATE"));
        LL.DBBlock[2].anz = 8;
        LL.DBBlock[4].s.setStr(QStringLiteral("CALL"));
        LL.DBBlock[4].anz = 12;
        LL.DBBlock[51].s.setStr(QStringLiteral("LETZTE"));
        // Position fields count from 1, which leaves 0 free to mean that the file has no such
        // column.
        LL.DatumNr = 3;
        LL.RufZNr = 5;
    });
    // The last argument true sends the number through the position fields first: global column 1
    // reads DatumNr, gets 3, and the name comes from DBBlock[2].
    EXPECT_EQ(p->GlobCNr2Feldname(1, false, kKeine, false, true), "QSO_DATE");
    EXPECT_EQ(p->GlobCNr2Feldname(1, false, kKlein, false, true), "Qso_Date");
    // The name already fills its width of 8, so no dot follows. "CALL" has width 12 and gets
    // eight.
    EXPECT_EQ(p->GlobCNr2Feldname(1, false, kPunkt, false, true), "QSO_DATE");
    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kPunkt, false, true), "CALL........");
    EXPECT_EQ(p->GlobCNr2Feldname(2, false, kKlein, false, true), "Call");
    // Without the translation the number is the column index.
    EXPECT_EQ(p->GlobCNr2Feldname(3, false, kKeine, false, false), "QSO_DATE");
    EXPECT_EQ(p->GlobCNr2Feldname(52, false, kKeine, false, false), "LETZTE");
    // With translation, 3 means global column 3. DXCCNr is not set in this row, so there is no
    // name, although file column 3 has one.
    EXPECT_EQ(p->GlobCNr2Feldname(3, false, kKeine, false, true), "");
    EXPECT_EQ(p->GlobCNr2Feldname(53, false, kKeine, false, false), "");
    EXPECT_EQ(p->GlobCNr2Feldname(0, false, kKeine, false, false), "");
    // An unnamed column has no name, even padded.
    EXPECT_EQ(p->GlobCNr2Feldname(4, false, kPunkt, false, false), "");
    EXPECT_EQ(p->GlobCNr2Feldrang(1, false), "");
}

// ------------------------------------------------------------ the older program

struct AltSpalteErw
{
    const char *name;
    // Width for the dots, which need not agree with the picture: "CALL" pads to 16 but its picture
    // has 14 letters.
    int breite;
    QString bild;
    // Global columns that lead to this older column. Two entries share it, as 28 and 44 share
    // "TIME_ON"; an empty list means that no global column does.
    std::vector<int> globCNr;
};

// clang-format off
const AltSpalteErw altSpalten[45] = {
    {"CALL", 16, cs(14), {2}},               {"QSO_DATE", 8, "dd.mm.yyyy", {1}},
    {"TIME_ON", 8, "hh:mm", {28, 44}},       {"FREQ", 12, "9999999.9999", {18}},
    {"MODE", 6, cs(6), {16}},                {"RST_SENT", 10, cs(10), {30, 45}},
    {"RST_RCVD", 10, cs(10), {31}},          {"NAME", 20, cs(20), {19}},
    {"QSL_VIA", 10, cs(10), {36}},           {"COMMENT", 25, cs(25), {29}},
    {"TIME_OFF", 8, "hh:mm", {37}},          {"FREQ_RX", 12, "9999999.9999", {40, 41}},
    {"SAT_NAME", 6, cs(6), {35}},            {"TX_PWR", 10, cs(10), {32}},
    {"GRIDSQUARE", 6, cs(6), {6}},           {"MY_ANT", 10, cs(10), {33}},
    {"MY_TRX", 10, cs(10), {34}},            {"DOK", 8, cs(8), {7}},
    {"SPECIAL", 10, cs(10), {38}},           {"MY_GRIDSQUARE", 6, cs(6), {42}},
    {"QTH", 20, cs(20), {20}},               {"QSL_RCVD", 3, "c", {12}},
    {"QSL_SENT", 3, "c", {13}},              {"DXCC_PFX", 6, cs(6), {3}},
    {"CNTY", 25, cs(25), {9}},               {"STATE", 5, cs(5), {8}},
    {"IOTA", 6, cs(6), {10}},                {"RSTWKD", 7, cs(7), {48}},
    {"CQZ", 3, cs(3), {4}},                  {"ITUZ", 4, cs(4), {21}},
    {"CONT", 4, cs(4), {5}},                 {"WAE", 6, cs(6), {11}},
    {"AGCW", 6, cs(6), {}},                  {"DIG", 6, cs(6), {}},
    {"EXCALL", 10, cs(10), {}},              {"MF", 4, cs(4), {}},
    {"CALL_COMMENT", 120, cs(120), {}},      {"M1", 10, cs(10), {}},
    {"M2", 10, cs(10), {}},                  {"M3", 10, cs(10), {}},
    {"M4", 10, cs(10), {}},                  {"M5", 10, cs(10), {}},
    {"M6", 10, cs(10), {}},                  {"LOGNOTE", 50, cs(50), {}},
    {"CALLNOTE", 50, cs(50), {}},
};
// clang-format on

TEST_F(SpaltenTest, OlderProgramColumnsNamesPicturesAndGlobalNumbers)
{
    // File type and program both count: the names come from the older table only when these two
    // meet, as the last checks of this test show.
    auto p = zeile(eProjectProject, kDateiTypFremdLogbuch, "OVADEX");
    // Global column -> older column, from the table and the internal columns after it.
    std::map<int, int> erwartet = {{46, 46}, {49, 50}, {47, 51}, {22, 52}, {50, 53}};
    for (int i = 0; i < 45; ++i) {
        const AltSpalteErw &s = altSpalten[i];
        // The older program counts from 1, the array from 0: "CALL" at index 0 is column 1.
        const int spalte = i + 1;
        SCOPED_TRACE(spalte);
        const QString name = QString::fromUtf8(s.name);
        EXPECT_EQ(p->GlobCNr2Feldname(spalte, false, kKeine, false, false), name);
        // Padded by the width in the table, so "QSO_DATE" with 8 stays without dots while "NAME"
        // with 20 gets sixteen.
        EXPECT_EQ(p->GlobCNr2Feldname(spalte, false, kPunkt, false, false), punkte(name, s.breite));
        EXPECT_EQ(p->getFormatString(spalte), s.bild);
        // Collects the reverse direction while the columns are checked; the loop over g further
        // down relies on the map being complete by then.
        for (int g : s.globCNr)
            erwartet[g] = spalte;
    }
    EXPECT_EQ(p->GlobCNr2Feldname(37, false, kKlein, false, false), "Call_Comment");
    // Column 46 can be reached through the mapping but has no name, because the named columns end
    // at 45.
    EXPECT_EQ(p->GlobCNr2Feldname(46, false, kKeine, false, false), "");
    EXPECT_EQ(p->getFormatString(50), "");
    // Runs from 0 to 101 so that both ends are covered. A global column missing from the map must
    // give 0, which also catches mappings that should not exist.
    for (int g = 0; g <= 101; ++g) {
        const auto it = erwartet.find(g);
        EXPECT_EQ(p->GlobCNr2Feldindex(g), it == erwartet.end() ? 0 : it->second) << g;
    }
    // The band has no column in the older program. The two checks after it state the shared case:
    // 40 and 41 both lead to "FREQ_RX", column 12.
    EXPECT_EQ(p->GlobCNr2Feldindex(17), 0);
    EXPECT_EQ(p->GlobCNr2Feldindex(40), 12);
    EXPECT_EQ(p->GlobCNr2Feldindex(41), 12);

    // File type 5 maps by the older table whatever the program; other programs have no names.
    auto fremd = zeile(eProjectProject, kDateiTypFremdLogbuch, "OVADEX5");
    // Global column 44 still finds "TIME_ON" at column 3 here, although this program gets no name
    // for that column.
    EXPECT_EQ(fremd->GlobCNr2Feldindex(44), 3);
    EXPECT_EQ(fremd->GlobCNr2Feldname(3, false, kKeine, false, false), "");
}

TEST_F(SpaltenTest, StandardAndOwnDataFilesUseTheNumberAsColumn)
{
    for (uint8_t typ : {kDateiTypStandard, kDateiTypEigeneDaten}) {
        auto p = zeile(eProjectProject, typ, "OVADEX4");
        // A sample is enough for an identity mapping; it includes 17, which the older layout
        // cannot map, and 100, the last column of the table.
        for (int g : {1, 17, 28, 99, 100})
            EXPECT_EQ(p->GlobCNr2Feldindex(g), g);
    }
}

// ------------------------------------------------------------ imported layouts

using Setzer = void (*)(TLLogbuch &, uint8_t);

// Joins one position field to the global columns that read it. The expected mapping is built from
// the same list that fills the fields, so a new field needs one entry here.
struct PosFeld
{
    std::vector<int> globCNr;
    // A plain function pointer is enough, because the lambdas made by QD_POS capture nothing and
    // so convert to it.
    Setzer setze;
};

// Takes the bare member name, which keeps the table readable and makes the compiler reject a field
// that TLLogbuch does not have.
#define QD_POS(feld) [](TLLogbuch &L, uint8_t v) { L.feld = v; }

// Position fields and the global columns that read them.
const PosFeld posFelder[] = {
    {{1}, QD_POS(DatumNr)},     {{2}, QD_POS(RufZNr)},       {{3}, QD_POS(DXCCNr)},
    {{4}, QD_POS(CQNr)},        {{5}, QD_POS(KontinentNr)},  {{6}, QD_POS(LocatorNr)},
    {{7}, QD_POS(DOKNr)},       {{8}, QD_POS(StateNr)},      {{9}, QD_POS(CountyNr)},
    {{10}, QD_POS(IOTANr)},     {{11}, QD_POS(WAENr)},       {{12}, QD_POS(QSLrNr)},
    {{13}, QD_POS(QSLsNr)},     {{14, 16}, QD_POS(ModeNr)},  {{15, 17}, QD_POS(BandNr)},
    {{18}, QD_POS(FreqNr)},     {{19}, QD_POS(NameNr)},      {{20}, QD_POS(QTHNr)},
    {{21}, QD_POS(ITUNr)},      {{23}, QD_POS(ExCallNr)},    {{24}, QD_POS(DIGNr)},
    {{25}, QD_POS(AGCWNr)},     {{26}, QD_POS(MFNr)},        {{27}, QD_POS(CallRemNr)},
    {{28, 44}, QD_POS(UTCNr)},  {{29}, QD_POS(RemNr)},       {{30}, QD_POS(RSTsNr)},
    {{31}, QD_POS(RSTrNr)},     {{32}, QD_POS(MyPWrNr)},     {{33}, QD_POS(MyAntNr)},
    {{34}, QD_POS(MyTRXNr)},    {{35}, QD_POS(SATNr)},       {{36}, QD_POS(QSLviaNr)},
    {{37}, QD_POS(UTCEndNr)},   {{38}, QD_POS(SpecialNr)},   {{40}, QD_POS(Band2Nr)},
    {{41}, QD_POS(Freq2Nr)},    {{42}, QD_POS(EigLocNr)},    {{45}, QD_POS(WKDNr)},
    {{48}, QD_POS(RSTWKDNr)},   {{51}, QD_POS(M1Nr)},        {{52}, QD_POS(M2Nr)},
    {{53}, QD_POS(M3Nr)},       {{54}, QD_POS(M4Nr)},        {{55}, QD_POS(M5Nr)},
    {{56}, QD_POS(M6Nr)},       {{57}, QD_POS(CallNotizNr)}, {{59}, QD_POS(NrNr)},
    {{60}, QD_POS(L1Nr)},       {{61}, QD_POS(L2Nr)},        {{62}, QD_POS(L3Nr)},
    {{63}, QD_POS(L4Nr)},       {{64}, QD_POS(L5Nr)},        {{65}, QD_POS(L6Nr)},
    {{66}, QD_POS(LogNotizNr)}, {{69}, QD_POS(LDKNr)},       {{73}, QD_POS(cprefixnr)},
    {{74}, QD_POS(csuffixnr)},  {{75}, QD_POS(L7Nr)},        {{76}, QD_POS(L8Nr)},
    {{77}, QD_POS(L9Nr)},       {{78}, QD_POS(L10Nr)},       {{79}, QD_POS(M7Nr)},
    {{80}, QD_POS(M8Nr)},       {{81}, QD_POS(M9Nr)},        {{82}, QD_POS(M10Nr)},
    {{86}, QD_POS(SubModeNr)},
};

#undef QD_POS

TEST_F(SpaltenTest, ImportedFileMapsEveryGlobalColumnThroughItsPositionField)
{
    std::map<int, int> erwartet;
    auto p = zeile(eProjectProject, 15, "", [&](TLLogbuch &LL) {
        // Each field gets a different value, so two swapped fields show up. The 67 fields take 100
        // to 166, which fits into uint8_t, and as none of these values is 0 a mapped column cannot
        // be mistaken for an unmapped one.
        uint8_t wert = 100;
        for (const PosFeld &f : posFelder) {
            f.setze(LL, wert);
            for (int g : f.globCNr)
                erwartet[g] = wert;
            // Counts up once for each field and not for each global column: 14 and 16 both read
            // ModeNr, the fourteenth field, and both expect 113.
            ++wert;
        }
    });
    // No column of this row has a name, so nothing can be found by name and a global column
    // without a position field has to give 0.
    for (int g = 0; g <= 101; ++g) {
        const auto it = erwartet.find(g);
        EXPECT_EQ(p->GlobCNr2Feldindex(g), it == erwartet.end() ? 0 : it->second) << g;
    }
}

TEST_F(SpaltenTest, ImportedFileFindsUnplacedColumnsByName)
{
    struct Fall
    {
        int globCNr;
        const char *name;
    };
    // Upper and lower case do not matter, as "qsl_rcvd" and "ExCall" show. Column 42 appears twice
    // because either of two names leads to it.
    const Fall faelle[] = {
        {12, "qsl_rcvd"}, {13, "QSL_SENT"},    {23, "ExCall"},      {24, "DIG"},
        {25, "AGCW"},     {26, "MF"},          {27, "CALLCOMMENT"}, {28, "TIME_ON"},
        {44, "time_on"},  {29, "COMMENT"},     {30, "RST_SENT"},    {31, "RST_RCVD"},
        {32, "TX_PWR"},   {33, "OWN_ANT"},     {34, "OWN_TRX"},     {35, "SAT_NAME"},
        {36, "QSL_VIA"},  {37, "TIME_OFF"},    {38, "SPECIAL"},     {40, "BAND_RX"},
        {41, "FREQ_RX"},  {42, "OGRIDSQUARE"}, {42, "OWN_GRIDSQU"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // No position field is set in this row, which is the condition for the search by name to
        // run.
        auto p = zeile(eProjectProject, 15, "", [&](TLLogbuch &LL) {
            // A column with another name in front, so the search has to pass over it and cannot
            // simply take the first column that is filled.
            LL.DBBlock[3].s.setStr(QStringLiteral("ANDERS"));
            LL.DBBlock[6].s.setStr(QString::fromUtf8(f.name));
            LL.DBBlock[8].s.setStr(QString::fromUtf8(f.name)); // only the first match counts
        });
        // The match stands in DBBlock[6], and the result counts from 1, so it is 7; the second
        // match in block 8 would give 9.
        EXPECT_EQ(p->GlobCNr2Feldindex(f.globCNr), 7);
    }

    // Columns without a name search, and names that only start alike, give 0.
    auto p = zeile(eProjectProject, 15, "", [](TLLogbuch &LL) {
        // The name fits, yet global column 2 has no search by name and stays 0 as long as RufZNr
        // is not set.
        LL.DBBlock[0].s.setStr(QStringLiteral("CALL"));
        // Begins with the name wanted for column 12 but is longer, so it must not match.
        LL.DBBlock[1].s.setStr(QStringLiteral("QSL_RCVD_X"));
        LL.DBBlock[2].s.setStr(QStringLiteral("OWN_GRIDSQU"));
        // Stands behind the other accepted name in the file, at column 12 against column 3. The
        // result 12 shows that the order of the names decides and not the order of the columns.
        LL.DBBlock[11].s.setStr(QStringLiteral("OGRIDSQUARE"));
    });
    EXPECT_EQ(p->GlobCNr2Feldindex(2), 0);
    EXPECT_EQ(p->GlobCNr2Feldindex(12), 0);
    // "OGRIDSQUARE" is searched before "OWN_GRIDSQU".
    EXPECT_EQ(p->GlobCNr2Feldindex(42), 12);

    // A position wins over a name.
    auto q = zeile(eProjectProject, 15, "", [](TLLogbuch &LL) {
        LL.DBBlock[6].s.setStr(QStringLiteral("QSL_RCVD"));
        // Points to column 2, which has no name, while the matching name stands in column 7. The
        // answer must be 2.
        LL.QSLrNr = 2;
    });
    EXPECT_EQ(q->GlobCNr2Feldindex(12), 2);
}

// ------------------------------------------------------------ list columns

TEST_F(SpaltenTest, ListColumnsReadTheirListOrTheDefaultLayout)
{
    // Default order of the list in the newer numbering, written as global columns: the third place
    // holds 44, the time.
    const int neu[24] = {2,  1,  44, 18, 16, 31, 19, 7, 12, 13, 3,  38,
                         36, 30, 29, 37, 41, 35, 32, 6, 33, 34, 42, 20};
    // The same idea in the older program's own numbers. Place 8 shows "DOK" in both layouts, as 7
    // above and as 18 here.
    const int alt[24] = {1, 2, 3,  4,  5,  7,  8,  18, 22, 23, 24, 19,
                         9, 6, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21};
    // All three rows have empty lists, so the answers come from the default layout. Only the
    // imported file has none and gives back the number asked for.
    auto std9 = zeile(eProjectProject, kDateiTypStandard, "OVADEX4");
    auto alt5 = zeile(eProjectProject, kDateiTypFremdLogbuch, "OVADEX");
    auto imp = zeile(eProjectProject, 15, "");
    for (int i = 1; i <= 24; ++i) {
        EXPECT_EQ(std9->SpaltenNr2GlobCNr(i, eLbQSO), neu[i - 1]) << i;
        EXPECT_EQ(alt5->SpaltenNr2GlobCNr(i, eLbLog), alt[i - 1]) << i;
        EXPECT_EQ(imp->SpaltenNr2GlobCNr(i, eLbLog), i) << i;
    }
    // Behind the 24 places of the default layout the number itself is the answer, for both
    // programs.
    EXPECT_EQ(std9->SpaltenNr2GlobCNr(25, eLbLog), 25);
    EXPECT_EQ(alt5->SpaltenNr2GlobCNr(60, eLbExpLog), 60);

    // Which list each purpose reads; a filled list answers its entry, even 0.
    struct Fall
    {
        enumLbWas was;
        // Returns a pointer into the settings passed in, so that the test can fill the right list
        // before zeile writes the settings back.
        uint8_t *(*liste)(TLLogbuch &);
    };
    const Fall faelle[] = {
        {eLbLog, [](TLLogbuch &L) { return L.LBSpaltenIndexe; }},
        {eLbLog2, [](TLLogbuch &L) { return L.LBSpaltenIndexe; }},
        {eLbQSO, [](TLLogbuch &L) { return L.QSOSpaltenIndexe; }},
        {eLbQSO2, [](TLLogbuch &L) { return L.QSOSpaltenIndexe; }},
        {eLbExpLog, [](TLLogbuch &L) { return L.ExportSpaltenIndexe; }},
        {eLbExpQSO, [](TLLogbuch &L) { return L.ExportSpaltenIndexe; }},
        {eLbExpQSO2, [](TLLogbuch &L) { return L.ExportSpaltenIndexe; }},
        {eLbQsoEing, [](TLLogbuch &L) { return L.QESpaltenIndexe; }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(int(f.was));
        auto p = zeile(eProjectProject, kDateiTypStandard, "OVADEX4", [&](TLLogbuch &LL) {
            uint8_t *l = f.liste(LL);
            l[0] = 66;
            l[1] = 7;
            // The last of the 52 entries, which shows that the list is read up to its end.
            l[51] = 9;
        });
        EXPECT_EQ(p->SpaltenNr2GlobCNr(1, f.was), 66);
        EXPECT_EQ(p->SpaltenNr2GlobCNr(2, f.was), 7);
        // Nobody filled the third entry. Since the list is not empty, its 0 is the answer and the
        // default 44 must not step in.
        EXPECT_EQ(p->SpaltenNr2GlobCNr(3, f.was), 0);
        EXPECT_EQ(p->SpaltenNr2GlobCNr(52, f.was), 9);
    }

    // Export list columns 53 to 72 come from the second export list.
    auto exp = zeile(eProjectProject, kDateiTypStandard, "OVADEX4", [](TLLogbuch &LL) {
        LL.ExportSpaltenIndexe[0] = 2;
        // List column 53 is entry 0 here and column 72 is entry 19, that is, the list column less
        // 53.
        LL.ExportSpaltenIndexe2[0] = 83;
        LL.ExportSpaltenIndexe2[19] = 86;
    });
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(1, eLbExpQSO), 2);
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(53, eLbExpQSO), 83);
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(72, eLbExpLog), 86);
    // An unfilled entry of the second list gives 0, and so does column 73 behind its end. This
    // differs from an empty list, where column 25 gave back 25.
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(54, eLbExpQSO2), 0);
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(73, eLbExpQSO2), 0);
    // The other lists of the row are empty: the default layout answers.
    EXPECT_EQ(exp->SpaltenNr2GlobCNr(3, eLbQSO), 44);

    // Other purposes answer the list column unchanged.
    for (enumLbWas w : {eLbLabelLog, eLbLabelQSO, eLbFiGesamt, eLbDXAW, eLbUndo}) {
        // The columns are chosen so that a wrong use of the default layout would show: it would
        // turn 3 into 44 here, and 6 into 7 for the older program.
        EXPECT_EQ(std9->SpaltenNr2GlobCNr(3, w), 3);
        EXPECT_EQ(alt5->SpaltenNr2GlobCNr(6, w), 6);
    }
}

// ------------------------------------------------------------ key counts and positions

TEST_F(SpaltenTest, PositionFieldsFromTheNewerPrograms)
{
    for (const char *programm : {"OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"}) {
        SCOPED_TRACE(programm);
        auto p = zeile(eProjectProject, 15, programm, [](TLLogbuch &LL) {
            // Not one of the fields that the call below fills. It has to keep its value, so column
            // 86 still gives 7 at the end.
            LL.SubModeNr = 7;
            // A trap for the search by name: if UTCNr stayed 0, global columns 28 and 44 would
            // find this name and answer 1 instead of 28.
            LL.DBBlock[0].s.setStr(QStringLiteral("TIME_ON"));
        });
        // Changes the settings inside the row, so they are read again with ll afterwards.
        p->setIndexe_und_Feldnummern();
        const TLLogbuch LL = ll(*p);
        // OVADEX3 has 30 keys and the later programs 35. The comparison goes through QByteArray
        // because == on the bare pointer would compare addresses.
        const int indexe = QByteArray(programm) == "OVADEX3" ? 30 : 35;
        EXPECT_EQ(int32_t(LL.LBIndexe), indexe);
        EXPECT_EQ(int32_t(LL.QSOIndexe), indexe);
        EXPECT_EQ(int32_t(LL.UTCNr), 28);
        // Every column the newer programs place maps to its own number.
        const int gesetzt[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 16, 17, 18,
                               19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                               36, 37, 38, 40, 41, 42, 45, 48, 51, 52, 53, 54, 55, 56, 57, 59,
                               60, 61, 62, 63, 64, 65, 66, 69, 75, 76, 77, 78, 79, 80, 81, 82};
        // Here the position of a column equals its global number, so the list serves as input and
        // expected result at once.
        for (int g : gesetzt)
            EXPECT_EQ(p->GlobCNr2Feldindex(g), g) << g;
        // 44 shares the field of 28, and likewise 14 that of 16 and 15 that of 17, so these three
        // answer with the other number.
        EXPECT_EQ(p->GlobCNr2Feldindex(44), 28);
        EXPECT_EQ(p->GlobCNr2Feldindex(14), 16);
        EXPECT_EQ(p->GlobCNr2Feldindex(15), 17);
        // The fields behind these two columns are not set by the call and remain 0.
        for (int g : {73, 74})
            EXPECT_EQ(p->GlobCNr2Feldindex(g), 0) << g;
        EXPECT_EQ(p->GlobCNr2Feldindex(86), 7);
    }
}

TEST_F(SpaltenTest, PositionFieldsFromTheOlderProgram)
{
    auto p = zeile(eProjectProject, kDateiTypFremdLogbuch, "OVADEX", [](TLLogbuch &LL) {
        // Preset to show the difference between fields: BandNr must end as 0, because the older
        // program has no band column, while ExCallNr is left alone and keeps its 9.
        LL.BandNr = 5;
        LL.ExCallNr = 9;
        // A wrong count on purpose; the call has to replace it with 16 and not keep what it finds.
        LL.LBIndexe = 3;
    });
    p->setIndexe_und_Feldnummern();
    const TLLogbuch LL = ll(*p);
    EXPECT_EQ(int32_t(LL.LBIndexe), 16);
    EXPECT_EQ(int32_t(LL.QSOIndexe), 16);
    // Runs parallel to soll, so an entry added to one list must be added to the other at the same
    // place. The values are the older program's columns: DOKNr is 18 and QTHNr is 21.
    const int32_t werte[] = {LL.RufZNr,    LL.DatumNr,     LL.UTCNr,   LL.FreqNr,   LL.ModeNr,
                             LL.RSTsNr,    LL.RSTrNr,      LL.NameNr,  LL.QSLviaNr, LL.SATNr,
                             LL.LocatorNr, LL.DOKNr,       LL.QTHNr,   LL.QSLrNr,   LL.QSLsNr,
                             LL.DXCCNr,    LL.CountyNr,    LL.StateNr, LL.IOTANr,   LL.CQNr,
                             LL.ITUNr,     LL.KontinentNr, LL.WAENr,   LL.BandNr};
    const int32_t soll[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  13, 15, 18,
                            21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 0};
    // The array index is printed on failure, since the numbers alone do not tell which field was
    // wrong.
    for (size_t i = 0; i < std::size(soll); ++i)
        EXPECT_EQ(werte[i], soll[i]) << i;
    EXPECT_EQ(LL.ExCallNr, 9);
}

TEST_F(SpaltenTest, OtherProgramsOnlyGetSixteenKeys)
{
    auto p = zeile(eProjectProject, 15, "ADIF", [](TLLogbuch &LL) {
        // These values are not 0, so a call that cleared or replaced the positions would be
        // noticed in the comparison at the end.
        LL.RufZNr = 4;
        LL.UTCNr = 9;
        LL.LBIndexe = 35;
        LL.QSOIndexe = 2;
    });
    // Taken before the call, because the row's own settings are changed by it.
    TLLogbuch vorher = ll(*p);
    p->setIndexe_und_Feldnummern();
    TLLogbuch nachher = ll(*p);
    EXPECT_EQ(int32_t(nachher.LBIndexe), 16);
    EXPECT_EQ(int32_t(nachher.QSOIndexe), 16);
    // Brings the two counts, the only permitted change, into the old copy. After that the copies
    // must agree byte for byte, which covers each field of the settings without naming it.
    vorher.LBIndexe = vorher.QSOIndexe = 16;
    EXPECT_EQ(std::memcmp(&vorher, &nachher, sizeof vorher), 0);
}

} // namespace

} // namespace columns_test
