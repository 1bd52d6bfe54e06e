// Column layouts of older and imported logbooks: the older program's 45 columns, the position
// fields of an imported file, list column lists and their default layouts.
#include "base/oStrings.h"
#include "projects/EigeneDatenNr.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"

#include <array>

namespace qdprojects {

namespace {

// A row's place in altZeilen is its column number, entry 0 being column 1, so the rows must keep
// their order. Two global columns can share one row, as 28 and 44 share TIME_ON.
struct AltZeile
{
    TAltSpalte s;
    uint8_t globCNr[2]; // global columns that map to the column (0: none)
};

// Columns 1 to 45 of the older program's QSO record.
constexpr AltZeile altZeilen[45] = {
    {{"CALL", 16, nullptr, 14}, {2, 0}},
    {{"QSO_DATE", 8, "dd.mm.yyyy", 0}, {1, 0}},
    {{"TIME_ON", 8, "hh:mm", 0}, {28, 44}},
    {{"FREQ", 12, "9999999.9999", 0}, {18, 0}},
    {{"MODE", 6, nullptr, 6}, {16, 0}},
    {{"RST_SENT", 10, nullptr, 10}, {30, 45}},
    {{"RST_RCVD", 10, nullptr, 10}, {31, 0}},
    {{"NAME", 20, nullptr, 20}, {19, 0}},
    {{"QSL_VIA", 10, nullptr, 10}, {36, 0}},
    {{"COMMENT", 25, nullptr, 25}, {29, 0}},
    {{"TIME_OFF", 8, "hh:mm", 0}, {37, 0}},
    {{"FREQ_RX", 12, "9999999.9999", 0}, {40, 41}},
    {{"SAT_NAME", 6, nullptr, 6}, {35, 0}},
    {{"TX_PWR", 10, nullptr, 10}, {32, 0}},
    {{"GRIDSQUARE", 6, nullptr, 6}, {6, 0}},
    {{"MY_ANT", 10, nullptr, 10}, {33, 0}},
    {{"MY_TRX", 10, nullptr, 10}, {34, 0}},
    {{"DOK", 8, nullptr, 8}, {7, 0}},
    {{"SPECIAL", 10, nullptr, 10}, {38, 0}},
    {{"MY_GRIDSQUARE", 6, nullptr, 6}, {42, 0}},
    {{"QTH", 20, nullptr, 20}, {20, 0}},
    {{"QSL_RCVD", 3, "c", 0}, {12, 0}},
    {{"QSL_SENT", 3, "c", 0}, {13, 0}},
    {{"DXCC_PFX", 6, nullptr, 6}, {3, 0}},
    {{"CNTY", 25, nullptr, 25}, {9, 0}},
    {{"STATE", 5, nullptr, 5}, {8, 0}},
    {{"IOTA", 6, nullptr, 6}, {10, 0}},
    {{"RSTWKD", 7, nullptr, 7}, {48, 0}},
    {{"CQZ", 3, nullptr, 3}, {4, 0}},
    {{"ITUZ", 4, nullptr, 4}, {21, 0}},
    {{"CONT", 4, nullptr, 4}, {5, 0}},
    {{"WAE", 6, nullptr, 6}, {11, 0}},
    {{"AGCW", 6, nullptr, 6}, {0, 0}},
    {{"DIG", 6, nullptr, 6}, {0, 0}},
    {{"EXCALL", 10, nullptr, 10}, {0, 0}},
    {{"MF", 4, nullptr, 4}, {0, 0}},
    {{"CALL_COMMENT", 120, nullptr, 120}, {0, 0}},
    {{"M1", 10, nullptr, 10}, {0, 0}},
    {{"M2", 10, nullptr, 10}, {0, 0}},
    {{"M3", 10, nullptr, 10}, {0, 0}},
    {{"M4", 10, nullptr, 10}, {0, 0}},
    {{"M5", 10, nullptr, 10}, {0, 0}},
    {{"M6", 10, nullptr, 10}, {0, 0}},
    {{"LOGNOTE", 50, nullptr, 50}, {0, 0}},
    {{"CALLNOTE", 50, nullptr, 50}, {0, 0}},
};

// Internal fields the older record keeps after its 45 columns: column, global column.
constexpr std::array<std::array<int, 2>, 5> altIntern = {
    {{46, 46}, {50, 49}, {51, 47}, {52, 22}, {53, 50}}};

// Default list layouts, list columns 1 to 24.
constexpr std::array<uint8_t, 24> standardLayoutAlt = {
    1, 2, 3, 4, 5, 7, 8, 18, 22, 23, 24, 19, 9, 6, 10, 11, 12, 13, 14, 15, 16, 17, 20, 21};
// Entry by entry the counterpart of standardLayoutAlt, but in global columns: the sixth entry is
// 31 here and 7 there, and altZeilen puts 31 in column 7 (RST_RCVD). To keep both in step, a
// change in one needs the matching change in the other.
constexpr std::array<uint8_t, 24> standardLayoutNeu = {
    2, 1, 44, 18, 16, 31, 19, 7, 12, 13, 3, 38, 36, 30, 29, 37, 41, 35, 32, 6, 33, 34, 42, 20};

} // namespace

// Covers the 45 described columns only; the internal columns 46 to 53 from altIntern give nullptr,
// so a caller has to test the result.
const TAltSpalte *altSpalte(int Spalte)
{
    if (Spalte < 1 || Spalte > 45)
        return nullptr;
    return &altZeilen[Spalte - 1].s;
}

// Searches the 45 columns first, then the internal ones: 44 gives 3 (TIME_ON), 22 gives 52 from
// altIntern, and a global column in neither table gives 0.
int altSpalteVonGlobCNr(int GlobCNr)
{
    for (int i = 0; i < 45; ++i)
        for (uint8_t g : altZeilen[i].globCNr)
            if (g != 0 && g == GlobCNr)
                return i + 1;
    for (const auto &z : altIntern)
        if (z[1] == GlobCNr)
            return z[0];
    return 0;
}

} // namespace qdprojects

using namespace qdprojects;

namespace {

// The position field of the log settings that stands for a global column, 0 for none.
int32_t positionsFeld(const TLLogbuch &LL, int32_t GlobCNr)
{
    // Several numbers share a field: 14 and 16 the mode, 15 and 17 the band, 28 and 44 the start
    // time. A result of 0 can mean that the field is unset or that the number has no field;
    // GlobCNr2Feldindex treats both alike and goes on to the names.
    switch (GlobCNr) {
    case 1:
        return LL.DatumNr;
    case 2:
        return LL.RufZNr;
    case 3:
        return LL.DXCCNr;
    case 4:
        return LL.CQNr;
    case 5:
        return LL.KontinentNr;
    case 6:
        return LL.LocatorNr;
    case 7:
        return LL.DOKNr;
    case 8:
        return LL.StateNr;
    case 9:
        return LL.CountyNr;
    case 10:
        return LL.IOTANr;
    case 11:
        return LL.WAENr;
    case 12:
        return LL.QSLrNr;
    case 13:
        return LL.QSLsNr;
    case 14:
    case 16:
        return LL.ModeNr;
    case 15:
    case 17:
        return LL.BandNr;
    case 18:
        return LL.FreqNr;
    case 19:
        return LL.NameNr;
    case 20:
        return LL.QTHNr;
    case 21:
        return LL.ITUNr;
    case 23:
        return LL.ExCallNr;
    case 24:
        return LL.DIGNr;
    case 25:
        return LL.AGCWNr;
    case 26:
        return LL.MFNr;
    case 27:
        return LL.CallRemNr;
    case 28:
    case 44:
        return LL.UTCNr;
    case 29:
        return LL.RemNr;
    case 30:
        return LL.RSTsNr;
    case 31:
        return LL.RSTrNr;
    case 32:
        return LL.MyPWrNr;
    case 33:
        return LL.MyAntNr;
    case 34:
        return LL.MyTRXNr;
    case 35:
        return LL.SATNr;
    case 36:
        return LL.QSLviaNr;
    case 37:
        return LL.UTCEndNr;
    case 38:
        return LL.SpecialNr;
    case 40:
        return LL.Band2Nr;
    case 41:
        return LL.Freq2Nr;
    case 42:
        return LL.EigLocNr;
    case 45:
        return LL.WKDNr;
    case 48:
        return LL.RSTWKDNr;
    case 51:
        return LL.M1Nr;
    case 52:
        return LL.M2Nr;
    case 53:
        return LL.M3Nr;
    case 54:
        return LL.M4Nr;
    case 55:
        return LL.M5Nr;
    case 56:
        return LL.M6Nr;
    case 57:
        return LL.CallNotizNr;
    case 59:
        return LL.NrNr;
    case 60:
        return LL.L1Nr;
    case 61:
        return LL.L2Nr;
    case 62:
        return LL.L3Nr;
    case 63:
        return LL.L4Nr;
    case 64:
        return LL.L5Nr;
    case 65:
        return LL.L6Nr;
    case 66:
        return LL.LogNotizNr;
    case 69:
        return LL.LDKNr;
    case 73:
        return LL.cprefixnr;
    case 74:
        return LL.csuffixnr;
    case 75:
        return LL.L7Nr;
    case 76:
        return LL.L8Nr;
    case 77:
        return LL.L9Nr;
    case 78:
        return LL.L10Nr;
    case 79:
        return LL.M7Nr;
    case 80:
        return LL.M8Nr;
    case 81:
        return LL.M9Nr;
    case 82:
        return LL.M10Nr;
    case 86:
        return LL.SubModeNr;
    default:
        return 0;
    }
}

// Column names searched when a global column has no position; empty for other columns.
QStringList suchNamen(int32_t GlobCNr)
{
    // Columns such as 1 (date) and 2 (call) have no names here, so in an imported file they are
    // found by their position field alone.
    switch (GlobCNr) {
    case 12:
        return {QStringLiteral("QSL_RCVD")};
    case 13:
        return {QStringLiteral("QSL_SENT")};
    case 23:
        return {QStringLiteral("EXCALL")};
    case 24:
        return {QStringLiteral("DIG")};
    case 25:
        return {QStringLiteral("AGCW")};
    case 26:
        return {QStringLiteral("MF")};
    case 27:
        return {QStringLiteral("CALLCOMMENT")};
    case 28:
    case 44:
        return {QStringLiteral("TIME_ON")};
    case 29:
        return {QStringLiteral("COMMENT")};
    case 30:
        return {QStringLiteral("RST_SENT")};
    case 31:
        return {QStringLiteral("RST_RCVD")};
    case 32:
        return {QStringLiteral("TX_PWR")};
    case 33:
        return {QStringLiteral("OWN_ANT")};
    case 34:
        return {QStringLiteral("OWN_TRX")};
    case 35:
        return {QStringLiteral("SAT_NAME")};
    case 36:
        return {QStringLiteral("QSL_VIA")};
    case 37:
        return {QStringLiteral("TIME_OFF")};
    case 38:
        return {QStringLiteral("SPECIAL")};
    case 40:
        return {QStringLiteral("BAND_RX")};
    case 41:
        return {QStringLiteral("FREQ_RX")};
    case 42:
        return {QStringLiteral("OGRIDSQUARE"), QStringLiteral("OWN_GRIDSQU")};
    default:
        return {};
    }
}

// The first column of the table named s, 0 when none.
int32_t spalteMitNamen(const TLLogbuch &LL, const QString &s)
{
    // Looks through the whole block, past empty names too. With duplicate names the lowest column
    // wins, and the answer counts from 1 so that 0 is free for "not found".
    for (int i = 0; i < kDBBlockSpalten; ++i)
        if (oStrings().strEqual(LL.DBBlock[i].s.str(), s))
            return i + 1;
    return 0;
}

} // namespace

// The meaning of the result depends on the file type: own data and standard files get the number
// back unchanged and unchecked, the older format gets its record column, and other files get the
// position field or, failing that, a column found by name. For 42 with EigLocNr 0 that means
// OGRIDSQUARE, then OWN_GRIDSQU, then 0.
int32_t TdbProject::GlobCNr2Feldindex(int32_t GlobCNr) const
{
    const TLLogbuch &LL = LLBlock();
    switch (LL.DateiTyp) {
    case kDateiTypEigeneDaten:
    case kDateiTypStandard:
        return GlobCNr;
    case kDateiTypFremdLogbuch:
        return altSpalteVonGlobCNr(GlobCNr);
    default:
        break;
    }
    if (const int32_t nr = positionsFeld(LL, GlobCNr); nr != 0)
        return nr;
    for (const QString &s : suchNamen(GlobCNr))
        if (const int32_t i = spalteMitNamen(LL, s); i != 0)
            return i;
    return 0;
}

// Differs from GlobCNr2Feldindex only for own data, where eigeneDatenFeld works out the field from
// the log settings instead of handing the number back.
int32_t TdbProject::LogFeld(int32_t GlobCNr) const
{
    const TLLogbuch &LL = LLBlock();
    if (LL.DateiTyp == kDateiTypEigeneDaten)
        return eigeneDatenFeld(LL, GlobCNr);
    return GlobCNr2Feldindex(GlobCNr);
}

// Asks three sources in turn: the row's own column list, the default layout of the file type, and
// last the position itself. For kDateiTypFremdLogbuch the default layout yields columns of the
// older record, not global ones: position 6 gives 7.
int32_t TdbProject::SpaltenNr2GlobCNr(int32_t index, enumLbWas eLbWas) const
{
    const TLLogbuch &LL = LLBlock();
    const uint8_t *liste = nullptr;
    int32_t eintrag = index;
    int laenge = kDBBlockSpalten;
    switch (eLbWas) {
    case eLbLog:
    case eLbLog2:
        liste = LL.LBSpaltenIndexe;
        break;
    case eLbQSO:
    case eLbQSO2:
        liste = LL.QSOSpaltenIndexe;
        break;
    case eLbExpLog:
    case eLbExpQSO:
    case eLbExpQSO2:
        // Export positions past the block go on in a second list that counts from 1 again:
        // kDBBlockSpalten + 1 is its entry 1. laenge changes with the list so that the bounds
        // check below fits the one chosen.
        if (index > kDBBlockSpalten) {
            liste = LL.ExportSpaltenIndexe2;
            eintrag = index - kDBBlockSpalten;
            laenge = int(sizeof LL.ExportSpaltenIndexe2);
        } else {
            liste = LL.ExportSpaltenIndexe;
        }
        break;
    case eLbQsoEing:
        liste = LL.QESpaltenIndexe;
        break;
    default:
        return index;
    }
    // A 0 in the first entry marks the whole list as not set up and leads to the default layout.
    // In a list that is set up, a 0 further on or a position outside it gives 0, not the default.
    if (liste[0] != 0)
        return eintrag >= 1 && eintrag <= laenge ? liste[eintrag - 1] : 0;
    const std::array<uint8_t, 24> *layout = nullptr;
    if (LL.DateiTyp == kDateiTypFremdLogbuch)
        layout = &standardLayoutAlt;
    else if (LL.DateiTyp == kDateiTypStandard)
        layout = &standardLayoutNeu;
    // In a standard file position 3 gives 44; position 25 is past the 24 layout entries and gives
    // 25. File types without a layout get the position back.
    if (layout && index >= 1 && index <= int32_t(layout->size()) && (*layout)[index - 1] != 0)
        return (*layout)[index - 1];
    return index;
}

// Changes a copy of the settings and hands it back with setLL; Change is not called, so writing
// the row is left to the caller. For a program name outside the five compared here only LBIndexe
// and QSOIndexe are set, and the field numbers stay as they were.
void TdbProject::setIndexe_und_Feldnummern()
{
    TLLogbuch LL;
    if (!getLL_(LL))
        return;
    const QString programm = LL.Logbuchprogramm.str();
    const bool neu = programm == QLatin1String("OVADEX3") || programm == QLatin1String("OVADEX4") ||
                     programm == QLatin1String("OVADEX5") || programm == QLatin1String("OVADEX6");
    // 16 holds for OVADEX and for unknown program names, 30 for OVADEX3 and 35 for the later
    // three. SortlistIndex2KeyNr raises the matching count by one for each key it adds.
    int32_t indexe = 16;
    if (programm == QLatin1String("OVADEX3"))
        indexe = 30;
    else if (neu)
        indexe = 35;
    LL.LBIndexe = indexe;
    LL.QSOIndexe = indexe;

    // These numbers are columns of altZeilen: RufZNr 1 is CALL, ModeNr 5 is MODE, KontinentNr 31
    // is CONT. Fields not named here, such as RemNr, keep the value they had.
    if (programm == QLatin1String("OVADEX")) {
        LL.RufZNr = 1;
        LL.DatumNr = 2;
        LL.UTCNr = 3;
        LL.FreqNr = 4;
        LL.ModeNr = 5;
        LL.RSTsNr = 6;
        LL.RSTrNr = 7;
        LL.NameNr = 8;
        LL.QSLviaNr = 9;
        LL.SATNr = 13;
        LL.LocatorNr = 15;
        LL.DOKNr = 18;
        LL.QTHNr = 21;
        LL.QSLrNr = 22;
        LL.QSLsNr = 23;
        LL.DXCCNr = 24;
        LL.CountyNr = 25;
        LL.StateNr = 26;
        LL.IOTANr = 27;
        LL.CQNr = 29;
        LL.ITUNr = 30;
        LL.KontinentNr = 31;
        LL.WAENr = 32;
        // altZeilen has no band column, so a number left from before must go.
        LL.BandNr = 0;
    } else if (neu) {
        // Here each field gets a global column it stands for, so positionsFeld hands the number
        // back: 18 leads to FreqNr, which is 18. cprefixnr, csuffixnr and SubModeNr are not set
        // and keep their values.
        LL.DatumNr = 1;
        LL.RufZNr = 2;
        LL.DXCCNr = 3;
        LL.CQNr = 4;
        LL.KontinentNr = 5;
        LL.LocatorNr = 6;
        LL.DOKNr = 7;
        LL.StateNr = 8;
        LL.CountyNr = 9;
        LL.IOTANr = 10;
        LL.WAENr = 11;
        LL.QSLrNr = 12;
        LL.QSLsNr = 13;
        LL.ModeNr = 16;
        LL.BandNr = 17;
        LL.FreqNr = 18;
        LL.NameNr = 19;
        LL.QTHNr = 20;
        LL.ITUNr = 21;
        LL.ExCallNr = 23;
        LL.DIGNr = 24;
        LL.AGCWNr = 25;
        LL.MFNr = 26;
        LL.CallRemNr = 27;
        LL.UTCNr = 28; // the older number of the start time, read as 44
        LL.RemNr = 29;
        LL.RSTsNr = 30;
        LL.RSTrNr = 31;
        LL.MyPWrNr = 32;
        LL.MyAntNr = 33;
        LL.MyTRXNr = 34;
        LL.SATNr = 35;
        LL.QSLviaNr = 36;
        LL.UTCEndNr = 37;
        LL.SpecialNr = 38;
        LL.Band2Nr = 40;
        LL.Freq2Nr = 41;
        LL.EigLocNr = 42;
        LL.WKDNr = 45;
        LL.RSTWKDNr = 48;
        LL.M1Nr = 51;
        LL.M2Nr = 52;
        LL.M3Nr = 53;
        LL.M4Nr = 54;
        LL.M5Nr = 55;
        LL.M6Nr = 56;
        LL.CallNotizNr = 57;
        LL.NrNr = 59;
        LL.L1Nr = 60;
        LL.L2Nr = 61;
        LL.L3Nr = 62;
        LL.L4Nr = 63;
        LL.L5Nr = 64;
        LL.L6Nr = 65;
        LL.LogNotizNr = 66;
        LL.LDKNr = 69;
        LL.L7Nr = 75;
        LL.L8Nr = 76;
        LL.L9Nr = 77;
        LL.L10Nr = 78;
        LL.M7Nr = 79;
        LL.M8Nr = 80;
        LL.M9Nr = 81;
        LL.M10Nr = 82;
    }
    setLL(LL);
}
