// Column recognition over the column table of a log's settings.
#include "import/NormiereSpalten.h"
#include "projects/FelderLogStatTypen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace normierespalten_test {

// A column as logMit takes it: a name and a width. The width defaults to 10, so a test that cares
// only about names can write just {"CALL"}.
struct Spalte
{
    const char *name;
    uint8_t anz = 10;
};

// Puts the given columns at the start of DBBlock in their order; the entries behind them keep
// width 0 and an empty name. The index is not checked, so spalten must not be longer than DBBlock.
TLLogbuch logMit(const std::vector<Spalte> &spalten)
{
    TLLogbuch LL;
    // Zeroing the record gives every role number the start value 0, which the tests read as "no
    // column". The cast tells the compiler that the raw fill of a class type is meant.
    std::memset(static_cast<void *>(&LL), 0, sizeof LL);
    for (size_t i = 0; i < spalten.size(); ++i) {
        LL.DBBlock[i].s.setBytes(spalten[i].name);
        LL.DBBlock[i].anz = spalten[i].anz;
    }
    return LL;
}

// n counts from 1 like the role numbers, so role value 3 belongs to DBBlock[2].
QByteArray name(const TLLogbuch &LL, int n)
{
    return LL.DBBlock[n - 1].s.bytes();
}

// roh and anz go in and danach is the name expected afterwards. The roles are partly int32_t and
// partly uint8_t, hence two member pointers, of which a row sets at most one; both null means that
// no role is expected.
struct Fall
{
    const char *roh;
    uint8_t anz;
    bool umbenennen;
    const char *danach;
    int32_t TLLogbuch::*intNr;
    uint8_t TLLogbuch::*byteNr;
};

TEST(NormiereSpalten, NamesAreCleanedRecognisedAndRenamed)
{
    // The width takes part in the decision: "QSL-Datum" becomes QSO_DATE at width 10 and at width
    // 8, but at 6 it is only cleaned to QSL_Datum and gets no role.
    const Fall faelle[] = {
        {"Rufzeichen", 10, true, "CALL", &TLLogbuch::RufZNr, nullptr},
        {" QSL-Datum", 10, true, "QSO_DATE", &TLLogbuch::DatumNr, nullptr},
        {"QSL Datum\t", 8, true, "QSO_DATE", &TLLogbuch::DatumNr, nullptr},
        {"QSL-Datum", 6, true, "QSL_Datum", nullptr, nullptr},
        {"Zeit", 5, true, "TIME_ON", &TLLogbuch::UTCNr, nullptr},
        {"iota", 6, true, "iota", nullptr, nullptr},
        {"IOTA", 6, true, "IOTA", &TLLogbuch::IOTANr, nullptr},
        {"PWR", 6, false, "PWR", nullptr, &TLLogbuch::MyPWrNr},
        {"PWR", 6, true, "TX_PWR", nullptr, &TLLogbuch::MyPWrNr},
        {"qrg", 6, false, "FREQ", &TLLogbuch::FreqNr, nullptr}, // integer roles always rename
        {"FREQ2", 6, true, "FREQ_RX", nullptr, nullptr},        // rename only, no role yet
        {"Bemerkung", 6, true, "COMMENT", nullptr, nullptr},
        {"comment", 6, true, "comment", nullptr, &TLLogbuch::RemNr},
        {"Endzeit", 5, false, "Endzeit", nullptr, &TLLogbuch::UTCEndNr},
        {"Betr-Art", 5, true, "MODE", &TLLogbuch::ModeNr, nullptr},
        {"Area", 5, true, "Area", nullptr, &TLLogbuch::LDKNr},
        {"Unbekannt", 5, true, "Unbekannt", nullptr, nullptr},
    };
    for (const Fall &f : faelle) {
        // the column stands third behind two unrecognised ones
        TLLogbuch LL = logMit({{"A"}, {"B"}, {f.roh, f.anz}});
        NormiereSpalten(LL, f.umbenennen);
        SCOPED_TRACE(f.roh);
        EXPECT_EQ(name(LL, 3), QByteArray(f.danach));
        if (f.intNr) {
            int32_t rolle; // the record is packed: read byte-wise
            std::memcpy(&rolle, &(LL.*(f.intNr)), sizeof rolle);
            EXPECT_EQ(rolle, 3);
        }
        if (f.byteNr) {
            EXPECT_EQ(LL.*(f.byteNr), 3);
        }
        // For rows without a role these three fields are sampled: DatumNr for the narrow
        // QSL-Datum, IOTANr for the lower-case iota, RemNr for Bemerkung, which is renamed but not
        // yet given its role.
        if (!f.intNr && !f.byteNr) {
            EXPECT_EQ(int32_t(LL.DatumNr), 0);
            EXPECT_EQ(int32_t(LL.IOTANr), 0);
            EXPECT_EQ(LL.RemNr, 0);
        }
    }
}

TEST(NormiereSpalten, DateAndTimeColumnsGetTypeAndPicture)
{
    TLLogbuch LL = logMit({{"Datum", 10}, {"Zeit", 5}, {"Datum2", 6}, {"UTC_End", 5}});
    NormiereSpalten(LL, true);
    EXPECT_EQ(LL.DBBlock[0].typ, 'D');
    EXPECT_EQ(LL.DBBlock[0].Format.bytes(), QByteArray("dd.mm.yy"));
    EXPECT_EQ(LL.DBBlock[1].typ, 't');
    EXPECT_EQ(LL.DBBlock[1].Format.bytes(), QByteArray("hh:mm"));
    // Datum2 is only 6 wide and stays without a type.
    EXPECT_EQ(LL.DBBlock[2].typ, 0);
    EXPECT_EQ(name(LL, 4), QByteArray("TIME_OFF"));
    EXPECT_EQ(LL.DBBlock[3].typ, 't');
    EXPECT_EQ(LL.UTCEndNr, 4);
}

// On its own, Rufzeichen is renamed to CALL and takes the role. Here column 2 already has that
// name, so column 1 is left alone and RufZNr points to 2.
TEST(NormiereSpalten, AnExistingCanonicalColumnKeepsTheRole)
{
    TLLogbuch LL = logMit({{"Rufzeichen"}, {"CALL"}});
    NormiereSpalten(LL, true);
    EXPECT_EQ(name(LL, 1), QByteArray("Rufzeichen"));
    EXPECT_EQ(name(LL, 2), QByteArray("CALL"));
    EXPECT_EQ(int32_t(LL.RufZNr), 2);

    // a renamed column takes its new role at the next pass only
    TLLogbuch M = logMit({{"Remarks"}});
    NormiereSpalten(M, true);
    EXPECT_EQ(M.RemNr, 0);
    NormiereSpalten(M, true);
    EXPECT_EQ(M.RemNr, 1);
}

// CALL stands in column 1 and X in column letzte, with empty columns between. Additions go behind
// the last used column, not into the gap: with letzte 3, DXCC becomes 4 and GRIDSQUARE 5.
TEST(NormiereSpalten, WithoutRenamingMissingDxccAndLocatorColumnsAreAdded)
{
    struct Fall
    {
        int letzte;
        int dxcc;
        int loc;
    };
    // Column 51 is the last one that may be added. With 50 in use only DXCC still fits, and with
    // 51 or 52 neither does, so both roles stay 0.
    for (const Fall f :
         {Fall{3, 4, 5}, Fall{49, 50, 51}, Fall{50, 51, 0}, Fall{51, 0, 0}, Fall{52, 0, 0}}) {
        SCOPED_TRACE(f.letzte);
        TLLogbuch LL;
        std::memset(static_cast<void *>(&LL), 0, sizeof LL);
        LL.DBBlock[0].s.setBytes("CALL");
        LL.DBBlock[f.letzte - 1].s.setBytes("X");
        NormiereSpalten(LL, false);
        EXPECT_EQ(int32_t(LL.DXCCNr), f.dxcc);
        EXPECT_EQ(int32_t(LL.LocatorNr), f.loc);
        if (f.dxcc) {
            EXPECT_EQ(name(LL, f.dxcc), QByteArray("DXCC"));
        }
        if (f.loc) {
            EXPECT_EQ(name(LL, f.loc), QByteArray("GRIDSQUARE"));
        }
        if (f.letzte < 52) {
            EXPECT_EQ(name(LL, 52), QByteArray());
        }
    }
    // present columns are not added again, and renaming on adds nothing
    TLLogbuch LL = logMit({{"dxcc"}, {"Locator"}});
    // The lower-case dxcc counts as present, and Locator is found as column 2, so column 3 must
    // stay empty.
    NormiereSpalten(LL, false);
    EXPECT_EQ(name(LL, 3), QByteArray());
    EXPECT_EQ(int32_t(LL.LocatorNr), 2);
    TLLogbuch M = logMit({{"CALL"}});
    NormiereSpalten(M, true);
    EXPECT_EQ(name(M, 2), QByteArray());
}

} // namespace normierespalten_test
