/*
 * Fixes the byte layout of two settings blocks inside stored project records, so that a memcpy
 * between a record and the matching struct moves the fields without parsing. The structs are
 * packed to one byte and built from fixed-size members; a qvstringN takes N + 1 bytes. The
 * constants place a block in its record, the role macros generate runs of one-byte members, and
 * the static_asserts at the end pin sizes and offsets at compile time. A field's place in a record
 * is block offset plus member offset: letztelfdnr of a project lies at 3237 + 1482 = 4719.
 */
#pragma once
// The log settings block TLLogbuch (3073 bytes, inside project, evaluation, label and input-file
// records) and the log defaults TLogVorgabe (1585 bytes, logbook projects only), as exact byte
// images. Rows copy them in and out with memcpy; ByteBool fields are kept as their raw byte.
#include "base/qvstring.h"
#include "projects/ExternType.h"

#include <cstddef>
#include <cstdint>

namespace qdprojects {

// Place of the log settings block in each record, and of the log defaults in TRecProject.
constexpr int kLLOfsProject = 29;
// The offset differs by record kind, so the constant has to match the record being read. In an
// evaluation the block covers bytes 505 to 3577, since 505 + 3073 = 3578 is the first byte after
// it.
constexpr int kLLOfsAuswertung = 505;
// Add the member offset to reach a single field without copying the block: LBTabelle of a label
// lies at 102 + 3008 = 3110, and QSOTabelle four bytes later at 3114.
constexpr int kLLOfsLabel = 102;
// Equal to the project offset, yet kept as a constant of its own because it describes another
// record; a change to one layout must not move the other.
constexpr int kLLOfsEingabe = 29;
// The log settings of a project end before byte 29 + 3073 = 3102, so the defaults do not follow
// them directly: 135 bytes of the record lie between. The defaults themselves run up to byte 4821.
constexpr int kLogVorgabeOfsProject = 3237;

// Checked against sizeof(TLLogbuch) below. A copy of this many bytes needs a record at least as
// long as block offset plus 3073.
constexpr int kLLGroesse = 3073;
constexpr int kLogVorgabeGroesse = 1585;

// 6-byte real <-> double (0 for a zero exponent byte).
double real48ToDouble(const uint8_t *b);
// Writes into b, which must offer six bytes. 48 bits cannot represent each 64-bit double, so a
// value read back with real48ToDouble may differ from v in its last digits; don't compare the two
// for equality.
void doubleToReal48(double v, uint8_t *b);

} // namespace qdprojects

// Role columns that the log settings, an import definition and a predefined format head hold
// as one byte each, in this order: X(log settings field, import definition field, format head
// field).
#define QD_ROLLEN_RST_BIS_CALLREM(X)                                                               \
    X(RSTsNr, assiRSTsNr, RSTsNr)                                                                  \
    X(RSTrNr, assiRSTrNr, RSTrNr)                                                                  \
    X(SATNr, assiSATNr, SATNr)                                                                     \
    X(QSLviaNr, assiqslviaNr, QSLviaNr)                                                            \
    X(UTCEndNr, assiUTCEndNr, UTCEndNr)                                                            \
    X(Freq2Nr, assiFreq2Nr, Freq2Nr)                                                               \
    X(Band2Nr, assiBand2Nr, Band2Nr)                                                               \
    X(NrNr, assiNrNr, NrNr)                                                                        \
    X(RemNr, assiRemNr, RemNr)                                                                     \
    X(RSTWKDNr, assiRSTWKDNr, RSTWKDNr)                                                            \
    X(WKDNr, assiWKDNr, WKDNr)                                                                     \
    X(EigLocNr, assiEigLocNr, EigLocNr)                                                            \
    X(MyTRXNr, assiMyTRXNr, MyTRXNr)                                                               \
    X(MyAntNr, assiMyAntNr, MyAntNr)                                                               \
    X(MyPWrNr, assiMyPWrNr, MyPWrNr)                                                               \
    X(SpecialNr, assiSpecialNr, SpecialNr)                                                         \
    X(L1Nr, assiL1Nr, L1Nr)                                                                        \
    X(L2Nr, assiL2Nr, L2Nr)                                                                        \
    X(L3Nr, assiL3Nr, L3Nr)                                                                        \
    X(L4Nr, assiL4Nr, L4Nr)                                                                        \
    X(L5Nr, assiL5Nr, L5Nr)                                                                        \
    X(L6Nr, assiL6Nr, L6Nr)                                                                        \
    X(LDKNr, assiLDKNr, LDKNr)                                                                     \
    X(M1Nr, assiM1Nr, M1Nr)                                                                        \
    X(M2Nr, assiM2Nr, M2Nr)                                                                        \
    X(M3Nr, assiM3Nr, M3Nr)                                                                        \
    X(M4Nr, assiM4Nr, M4Nr)                                                                        \
    X(M5Nr, assiM5Nr, M5Nr)                                                                        \
    X(M6Nr, assiM6Nr, M6Nr)                                                                        \
    X(AGCWNr, assiAGCWNr, AGCWNr)                                                                  \
    X(DIGNr, assiDIGNr, DIGNr)                                                                     \
    X(MFNr, assiMFNr, MFNr)                                                                        \
    X(ExCallNr, assiExCallNr, ExCallNr)                                                            \
    X(CallRemNr, assiCallRemNr, CallRemNr)
// Kept apart from the first list because the two runs are not adjacent in the log settings: after
// CallRemNr at 2974 come 24 bytes of other fields, and L7Nr starts at 2999. The order here is the
// stored order, so a swapped or inserted line shifts bytes in whatever struct expands the list.
#define QD_ROLLEN_L7_BIS_M10(X)                                                                    \
    X(L7Nr, assiL7Nr, L7Nr)                                                                        \
    X(L8Nr, assiL8Nr, L8Nr)                                                                        \
    X(L9Nr, assiL9Nr, L9Nr)                                                                        \
    X(L10Nr, assiL10Nr, L10Nr)                                                                     \
    X(M7Nr, assim7Nr, M7Nr)                                                                        \
    X(M8Nr, assim8Nr, M8Nr)                                                                        \
    X(M9Nr, assim9Nr, M9Nr)                                                                        \
    X(M10Nr, assim10Nr, M10Nr)
// Picks the first of the three names and ignores the others. The semicolon is part of the macro,
// so the list is expanded inside a struct without one after it.
#define QD_ROLLE_BYTE(ll, assi, kopf) uint8_t ll = 0;
// Same list, second name: the members come out in the same order but under the import definition's
// names, whose spelling is not regular (assiqslviaNr, assim7Nr), which is why the lists spell out
// each name.
#define QD_ROLLE_BYTE_ASSI(ll, assi, kopf) uint8_t assi = 0;

#pragma pack(push, 1)

// One entry of a log's field table.
struct DBFeld
{
    // Length byte plus 11 characters, so typ follows at offset 12. With the 9 bytes of Format and
    // the two reserves an entry comes to 12 + 1 + 4 + 1 + 1 + 9 + 5 = 33 bytes, the stride of the
    // field table.
    qvstring11 s;
    char typ = 0;
    uint8_t dummy[4] = {};
    uint8_t anz = 0;
    uint8_t NKomma = 0;
    qvstring8 Format;
    uint8_t dummy2[5] = {};
};

// Settings of one log as stored. Keep it free of pointers, virtual functions and members of
// variable size, because its bytes are copied as they are. Integers are taken over in the
// machine's own byte order, and many sit at odd offsets, so copy a member to a local variable
// rather than handing out its address as an aligned pointer.
struct TLLogbuch
{
    qvstring255 ImportDatei;
    uint8_t dummy1[10] = {};
    uint16_t Satzlaenge = 0;
    // The table always occupies 52 entries of 33 bytes, 1716 in total, which puts DateiTyp at 268
    // + 1716 = 1984. Number 1 is DBBlock[0] and number 52 is DBBlock[51]; a number 0 has no entry
    // and must be caught before subtracting 1.
    DBFeld DBBlock[52]; // entry k of the field table is DBBlock[k - 1]
    uint8_t DateiTyp = 0;
    // This and the other arrays of 52 have as many elements as the field table has entries.
    // Raising that limit would mean resizing them together and would move almost the whole block,
    // so 52 is part of the format.
    uint8_t _LBSchluessel[52] = {};
    uint8_t _QSOSchluessel[52] = {};
    // Starts at the odd offset 2089. Only the one-byte packing allows that; with normal alignment
    // the compiler would insert padding here and the members after it would no longer meet their
    // stored bytes.
    int32_t QSOIndexe = 0;
    int32_t LBIndexe = 0;
    char Trennz = 0;
    uint8_t TrennzZusammen = 0;
    int32_t ErsteZeile = 0;
    char TextZeichen = 0;
    qvstring20 Logbuchprogramm;
    int32_t QSOAnzahl = 0;
    int32_t LogbuchAnzahl = 0;
    // Two bytes per element, unlike the one-byte arrays such as LBSpaltenIndexe: 52 elements take
    // 104 bytes, from 2133 to 2236. Code that handles both kinds must not assume one element size.
    int16_t LBSpalten_[52] = {};
    int16_t QSOSpalten_[52] = {};
    uint8_t LBAktSchluessel = 0;
    uint8_t QSOAktSchluessel = 0;
    uint8_t maximized = 0;
    int16_t MHeight_alt = 0;
    int16_t MWidth_alt = 0;
    int16_t MTop_alt = 0;
    int16_t MLeft_alt = 0;
    uint8_t waagerecht = 0;
    int16_t LinksWidth = 0;
    int16_t RechtsWidth = 0;
    // Eleven of the numbers are four bytes wide: these four and the seven from QSLrNr to UTCNr.
    // The later ones, from CQNr on, are single bytes. The widths are fixed by the layout, so a
    // value above 255 survives here but would be cut in the byte fields.
    int32_t RufZNr = 0;
    int32_t ModeNr = 0;
    int32_t FreqNr = 0;
    int32_t BandNr = 0;
    uint8_t IstNichtLogbuch = 0;
    uint8_t LBSpaltenIndexe[52] = {};
    uint8_t QSOSpaltenIndexe[52] = {};
    uint8_t Suchindex = 0;
    uint8_t suchesortchecked = 0;
    uint8_t suchebeginnchecked = 0;
    uint8_t suchewer = 0;
    int32_t QSLrNr = 0;
    int32_t DXCCNr = 0;
    int32_t DOKNr = 0;
    int32_t IOTANr = 0;
    int32_t LocatorNr = 0;
    int32_t DatumNr = 0;
    int32_t UTCNr = 0;
    // Holds indexes 0 to 51 only. ExportSpaltenIndexe2 is not its direct continuation: it begins
    // at 2975, 413 bytes after this array ends, and running past element 51 would land in CQNr.
    uint8_t ExportSpaltenIndexe[52] = {};
    uint8_t CQNr = 0;
    uint8_t KontinentNr = 0;
    uint8_t StateNr = 0;
    uint8_t CountyNr = 0;
    uint8_t WAENr = 0;
    uint8_t QSLsNr = 0;
    // The QE fields lie together, 1 + 52 + 4 + 52 + 104 = 213 bytes from 2568 to 2780, while their
    // LB and QSO counterparts are scattered over the block. One offset difference therefore cannot
    // translate between the three groups.
    uint8_t QEAktSchluessel = 0;
    uint8_t QESchluessel[52] = {};
    int32_t QEIndexe = 0;
    uint8_t QESpaltenIndexe[52] = {};
    int16_t QESpalten_[52] = {};
    uint8_t _AM32LBNr = 0;
    uint8_t ITUNr = 0;
    uint8_t NameNr = 0;
    uint8_t QTHNr = 0;
    // Three arrays of 52 bytes in a row, at 2785, 2837 and 2889; the generated role bytes begin
    // right after them at 2941.
    uint8_t LElSpaltenIndexe[52] = {};
    uint8_t LEcSpaltenIndexe[52] = {};
    uint8_t LEoSpaltenIndexe[52] = {};
    // Expands to 34 one-byte members, RSTsNr at 2941 up to CallRemNr at 2974. Each starts at 0
    // like the members written out by hand.
    QD_ROLLEN_RST_BIS_CALLREM(QD_ROLLE_BYTE)
    uint8_t ExportSpaltenIndexe2[20] = {};
    // Four single bytes at 2995 to 2998 that belong to neither role list; code that walks the
    // roles through the macros has to treat these, and SubModeNr, separately.
    uint8_t LogNotizNr = 0;
    uint8_t CallNotizNr = 0;
    uint8_t cprefixnr = 0;
    uint8_t csuffixnr = 0;
    // Eight more role bytes, 2999 to 3006, generated in the order L7 to L10 and then M7 to M10.
    QD_ROLLEN_L7_BIS_M10(QD_ROLLE_BYTE)
    uint8_t SubModeNr = 0;
    // Number of the label's own log table; 0 is the table that older data shares.
    uint32_t LBTabelle = 0;
    // Number of the label's own print list; 0 is the print list that older data shares.
    uint32_t QSOTabelle = 0;
    // Reserve that brings the block to 3073 bytes: 3016 + 57. A new field goes in front of it and
    // shortens it by the same amount, e.g. a further uint32_t leaves dummy[53]. The asserted
    // offset of dummy then moves to 3020, while the block size stays.
    uint8_t dummy[57] = {};
};

// QSO record of the family's older logbook format; the defaults of a new QSO.
struct TLogBuchZ2000
{
    // First member of a 293-byte image that TLogVorgabe embeds at its start, so a change in length
    // here would move each default that follows it there too.
    int32_t dele = 0;
    qvstring14 amCall;
    qvstring6 lcZus;
    qvstring6 amLOC;
    qvstring6 amLocPref;
    int32_t amDatum = 0;
    int32_t amUTCf = 0;
    int32_t amUTCt = 0;
    // Kept as raw bytes because C++ has no 6-byte floating type. Go through freq1() and
    // setFreq1(); copying a double over the array would overrun it by two bytes into amFreq2_r48.
    uint8_t amFreq1_r48[6] = {};
    uint8_t amFreq2_r48[6] = {};
    qvstring6 amIOTANr;
    qvstring6 amMode;
    qvstring10 amRSTs;
    qvstring10 amRSTr;
    qvstring20 amName;
    qvstring20 amQTH;
    // The members ending in _alt are narrow. TLogVorgabe has separate, wider ones with the same
    // stem: 25 characters here against 100 in amRemarks_, 10 against 60 for amSpecial_. A long
    // text does not fit back into the narrow member, and the narrow one has to stay to hold its
    // place.
    qvstring25 amRemarks_alt;
    char amQSL_w = 0;
    char amQSL_r = 0;
    qvstring10 amSpecial_alt;
    qvstring6 amEigLoc;
    qvstring7 _amRSTWKD;
    qvstring6 amDXCC;
    qvstring2 amWAZ;
    qvstring2 amITU;
    qvstring2 amContinent;
    qvstring10 amMyPwr_alt;
    qvstring15 amMyAnt_alt;
    qvstring15 amMyTRX_alt;
    qvstring2 amState;
    qvstring6 amCountyKZ;
    qvstring6 amWAE;
    uint8_t selektiert = 0;
    qvstring6 amSat;
    char amFestDXCC = 0;
    qvstring8 amDOK8;
    uint8_t reserviert[3] = {};

    // The two frequencies, decoded from and encoded into their 6-byte reals.
    double freq1() const { return qdprojects::real48ToDouble(amFreq1_r48); }
    // Overwrites just the six bytes of this frequency, so the other one and the neighbouring
    // fields stay as they are.
    void setFreq1(double v) { qdprojects::doubleToReal48(v, amFreq1_r48); }
    double freq2() const { return qdprojects::real48ToDouble(amFreq2_r48); }
    void setFreq2(double v) { qdprojects::doubleToReal48(v, amFreq2_r48); }
};

// Log defaults of a logbook project. Every ByteBool is kept as its stored byte, negated ones
// (names beginning with n) included.
struct TLogVorgabe
{
    // Takes bytes 0 to 292, hence NutzeCallBook at 293. The frequency accessors work on this
    // embedded record as well, since they touch nothing but its own bytes.
    TLogBuchZ2000 L_;
    // A ByteBool counts as true for any value but 0, and 255 is a usual stored form of true. Test
    // such bytes against 0 rather than comparing them with 1, and write an unchanged flag back as
    // it was read so that the record keeps its exact bytes.
    uint8_t NutzeCallBook = 0;
    uint8_t SSucheDOK = 0;
    uint8_t SSucheIOTA = 0;
    uint8_t DatumAuto = 0;
    uint8_t UTCfAuto = 0;
    uint8_t UTCtOffset = 0;
    qvstring30 Name;
    uint8_t NotizCheck = 0;
    uint8_t ZEingabe = 0;
    uint8_t ZEingabeStart = 0;
    // From here to vRemarks 23 flags follow without a gap, 333 to 355. Only the two ends are
    // asserted below, so exchanging two of them would still compile; their order has to be kept by
    // hand.
    uint8_t vDatum = 0;
    uint8_t vUTC = 0;
    uint8_t vEnd = 0;
    uint8_t vRSTs = 0;
    uint8_t vName = 0;
    uint8_t vQTH = 0;
    uint8_t vLoc = 0;
    uint8_t vQRG1 = 0;
    uint8_t vQRG2 = 0;
    uint8_t vMode = 0;
    uint8_t vSAT = 0;
    uint8_t vDOK = 0;
    uint8_t vDIG = 0;
    uint8_t vAGCW = 0;
    uint8_t vMFNo = 0;
    uint8_t vExCall = 0;
    uint8_t vIOTA = 0;
    uint8_t vQSLvia = 0;
    uint8_t vEigPWR = 0;
    uint8_t vSpecial = 0;
    uint8_t vQSLr = 0;
    uint8_t vQSLs = 0;
    uint8_t vRemarks = 0;
    uint8_t _CtrlCodes = 0;
    uint8_t dummy1 = 0;
    uint8_t _SAT = 0;
    uint8_t srsts = 0;
    uint8_t sqrg1 = 0;
    uint8_t sqrg2 = 0;
    uint8_t smode = 0;
    uint8_t ssat = 0;
    uint8_t srem = 0;
    uint8_t sspec = 0;
    uint8_t sqsls = 0;
    uint8_t seigloc = 0;
    uint8_t seigant = 0;
    uint8_t seigtrx = 0;
    uint8_t seigpwr = 0;
    uint8_t vStn = 0;
    uint8_t vCBem = 0;
    uint8_t vPwr = 0;
    // Even a one-character string takes two bytes, length and character: 374 and 375. Stations
    // further down is a separate field of three bytes.
    qvstring1 Stationalt;
    uint8_t vState = 0;
    uint8_t vCounty = 0;
    uint8_t CheckDOK = 0;
    uint8_t LocInLog = 0;
    uint8_t sDatum = 0;
    uint8_t AutoCBook = 0;
    uint8_t slEnde = 0;
    uint8_t slNotiz = 0;
    uint8_t slKarte = 0;
    uint8_t slSat = 0;
    uint8_t slLOc = 0;
    uint8_t slDatum = 0;
    uint8_t slStation = 0;
    uint8_t slCBook = 0;
    uint8_t slSpeich = 0;
    uint8_t slDXCCStat = 0;
    uint8_t slQSLManag = 0;
    uint8_t slLDruck = 0;
    uint8_t slDOKStat = 0;
    uint8_t slDXCCCQ = 0;
    uint8_t slClear = 0;
    uint8_t AutoCBookAdresse = 0;
    uint8_t slCallList = 0;
    uint8_t DLDOK = 0;
    uint8_t slDXCluster = 0;
    uint8_t slRundenSWLF10 = 0;
    uint8_t slrunden = 0;
    uint8_t srstr = 0;
    uint8_t notizart = 0;
    // Name, size, colour and style form a group of 51 + 4 + 4 + 1 = 60 bytes. Three such groups
    // follow each other at 405, 465 and 525, and a fourth stands alone at fontcnameName, offset
    // 1189.
    qvstring50 fontTextName;
    int32_t fonttextsize = 0;
    int32_t fonttextcolor = 0;
    // Bold with underline, for example, is 1 + 4 = 5. Test single bits with a mask, because
    // several can be set at once.
    uint8_t fonttextstyle = 0; // bold, italic, underline, strike-out as bits 0 to 3
    qvstring50 fontEingName;
    int32_t fontEingsize = 0;
    int32_t fontEingcolor = 0;
    uint8_t fontEingstyle = 0;
    qvstring50 fontSchName;
    int32_t fontSchsize = 0;
    int32_t fontSchcolor = 0;
    uint8_t fontSchstyle = 0;
    qvstring30 satname;
    // Stored negated: the initial 0 says that the negation does not hold, so the plain setting is
    // on. Code that offers it as a positive option has to invert the value both when reading and
    // when writing.
    uint8_t nZusatzfenster_ = 0;
    uint8_t RectGlobusAz = 0;
    uint8_t swlmode = 0;
    uint8_t swleinfach = 0;
    int32_t LogEingColor = 0;
    uint8_t nabfrageLoc = 0;
    uint8_t cautoselect = 0;
    uint8_t sutc = 0;
    qvstring2 Stations;
    uint8_t LETab = 0;
    uint8_t vLDK = 0;
    uint8_t vL1 = 0;
    uint8_t vL2 = 0;
    uint8_t vL3 = 0;
    uint8_t vL4 = 0;
    uint8_t vL5 = 0;
    uint8_t vL6 = 0;
    uint8_t sL1 = 0;
    uint8_t sL2 = 0;
    uint8_t sL3 = 0;
    uint8_t sL4 = 0;
    uint8_t sL5 = 0;
    uint8_t sL6 = 0;
    // These five wide texts take 4 * 61 + 101 = 345 bytes, 644 to 988. They exist beside the
    // narrow members in L_, and neither set is updated by a write to the other.
    qvstring60 amSpecial_;
    qvstring60 amMyTRX_;
    qvstring60 amMyAnt_;
    qvstring60 amMyPwr_;
    qvstring100 amRemarks_;
    uint8_t LogEditorLayout_b = 0;
    int32_t LogListeColor1 = 0;
    uint8_t autoqsl = 0;
    uint8_t vRSTr = 0;
    uint8_t enterspeichern = 0;
    uint8_t automode = 0;
    uint8_t plauspruefung = 0;
    uint8_t autossb = 0;
    uint8_t stattab_ = 0;
    uint8_t letabstat = 0;
    uint8_t filterpruefung = 0;
    uint8_t mode59 = 0;
    // The three tab arrays differ in length, 50, 20 and 30, whereas the three feldtausch arrays
    // after them have 20 bytes each. Use sizeof of the chosen array as the loop limit rather than
    // one shared number.
    uint8_t tabarray_std[50] = {};
    uint8_t tabarray_2[20] = {};
    uint8_t tabarray_easy[30] = {};
    uint8_t feldtausch_std[20] = {};
    uint8_t feldtausch_2[20] = {};
    uint8_t feldtausch_easy[20] = {};
    // Reserve in the middle of the block, 1164 to 1187. It must keep its length together with
    // anything placed in it, or GridMuster and the fields behind it would shift.
    uint8_t _dummy[24] = {};
    uint8_t GridMuster = 0;
    qvstring50 fontcnameName;
    int32_t fontcnamesize = 0;
    int32_t fontcnamecolor = 0;
    uint8_t fontcnamestyle = 0;
    uint8_t LocInLogDL = 0;
    uint8_t nQSLonline_ = 0;
    uint8_t UTCfAutoSpeichern = 0;
    uint8_t _ohnelethread = 0;
    uint8_t fensteraufteilungmin_ = 0;
    uint8_t ohneauffuellen = 0;
    qvstring10 amL1;
    qvstring10 amL2;
    qvstring10 amL3;
    qvstring10 amL4;
    qvstring10 amL5;
    qvstring10 amL6;
    uint8_t vm1 = 0;
    uint8_t vm2 = 0;
    uint8_t vm3 = 0;
    uint8_t vm4 = 0;
    uint8_t vm5 = 0;
    uint8_t vm6 = 0;
    uint8_t mitlfdnr = 0;
    qvstring14 amM1;
    qvstring14 amM2;
    qvstring14 amExCall;
    uint8_t enableusstate = 0;
    uint8_t dxcclandname = 0;
    uint8_t Reiter = 0;
    uint8_t btnausblendenalt = 0;
    uint8_t btneinblendenalt = 0;
    uint8_t nOptionenLeistesenkrecht = 0;
    uint8_t OptionenleisteZeigen = 0;
    // Fifteen flags in the negated sense, so a freshly initialised array of zeros has none of the
    // negations set.
    uint8_t nOptionenleiste[15] = {};
    uint8_t OptionenleisteGruen = 0;
    uint8_t schalterklein = 0;
    qvstring10 amL7;
    qvstring10 amL8;
    qvstring10 amL9;
    qvstring10 amL10;
    uint8_t sL7 = 0;
    uint8_t sL8 = 0;
    uint8_t sL9 = 0;
    uint8_t sL10 = 0;
    uint8_t vL7 = 0;
    uint8_t vL8 = 0;
    uint8_t vL9 = 0;
    uint8_t vL10 = 0;
    uint8_t vM7 = 0;
    uint8_t vM8 = 0;
    uint8_t vM9 = 0;
    uint8_t vM10 = 0;
    uint8_t DatumDESC = 0;
    uint8_t schalterdnlog = 0;
    uint8_t calleingabe_sortdxcc = 0;
    qvstring10 amrstszusatz;
    uint8_t RSTFeld2 = 0;
    uint8_t RSTFeld3 = 0;
    uint8_t RSTFeld4 = 0;
    uint8_t NurRST = 0;
    uint8_t btnanimiert = 0;
    uint8_t btnnausblenden = 0;
    uint8_t btneinblenden = 0;
    uint8_t ReduziertAnzeigen = 0;
    uint8_t keyer_schema = 0;
    qvstring5 keyer_cq;
    // Falls on 1482, which is not a multiple of 4, because the six bytes of keyer_cq end at 1481.
    // Without packing it would slide to 1484.
    int32_t letztelfdnr = 0;
    uint8_t nqslinfoanzeigen = 0;
    uint8_t nautossbFT4 = 0;
    // One byte per element, 52 of them like the field arrays of the log settings, ending at 1539.
    uint8_t qsofelderfavoriten[52] = {};
    uint8_t qsofelderfavoritenTexthint = 0;
    uint8_t UTCfAutoCall = 0;
    uint8_t EingabebereichColorWeiss = 0;
    uint8_t nOptionenleisteInfobereich = 0;
    uint8_t qsofelderfavoritenInfounten = 0;
    int32_t LogListeColor2 = 0;
    // Closing reserve, 1549 + 36 = 1585. New defaults are taken from its front, and its length
    // shrinks by their size so that the block does not grow into the project data behind it.
    uint8_t dummy[36] = {};
};

#pragma pack(pop)

// The asserts turn a layout slip into a build error instead of wrongly read records. If one fails,
// correct the struct; adjusting the number is right only for a member deliberately placed in
// reserve space.
static_assert(sizeof(DBFeld) == 33);
static_assert(offsetof(DBFeld, typ) == 12);
static_assert(offsetof(DBFeld, anz) == 17);
static_assert(offsetof(DBFeld, NKomma) == 18);
static_assert(offsetof(DBFeld, Format) == 19);
static_assert(offsetof(DBFeld, dummy2) == 28);

// Guards against copying too much or too little. The size alone does not reveal two exchanged
// members of equal length, which is what the offset checks are for.
static_assert(sizeof(TLLogbuch) == qdprojects::kLLGroesse);
static_assert(offsetof(TLLogbuch, dummy1) == 256);
static_assert(offsetof(TLLogbuch, Satzlaenge) == 266);
static_assert(offsetof(TLLogbuch, DBBlock) == 268);
static_assert(offsetof(TLLogbuch, DateiTyp) == 1984);
static_assert(offsetof(TLLogbuch, _LBSchluessel) == 1985);
static_assert(offsetof(TLLogbuch, _QSOSchluessel) == 2037);
static_assert(offsetof(TLLogbuch, QSOIndexe) == 2089);
static_assert(offsetof(TLLogbuch, LBIndexe) == 2093);
static_assert(offsetof(TLLogbuch, Trennz) == 2097);
static_assert(offsetof(TLLogbuch, TrennzZusammen) == 2098);
static_assert(offsetof(TLLogbuch, ErsteZeile) == 2099);
static_assert(offsetof(TLLogbuch, TextZeichen) == 2103);
static_assert(offsetof(TLLogbuch, Logbuchprogramm) == 2104);
static_assert(offsetof(TLLogbuch, QSOAnzahl) == 2125);
static_assert(offsetof(TLLogbuch, LogbuchAnzahl) == 2129);
static_assert(offsetof(TLLogbuch, LBSpalten_) == 2133);
static_assert(offsetof(TLLogbuch, QSOSpalten_) == 2237);
static_assert(offsetof(TLLogbuch, LBAktSchluessel) == 2341);
static_assert(offsetof(TLLogbuch, QSOAktSchluessel) == 2342);
static_assert(offsetof(TLLogbuch, maximized) == 2343);
static_assert(offsetof(TLLogbuch, MHeight_alt) == 2344);
static_assert(offsetof(TLLogbuch, MLeft_alt) == 2350);
static_assert(offsetof(TLLogbuch, waagerecht) == 2352);
static_assert(offsetof(TLLogbuch, LinksWidth) == 2353);
// Checkpoints are not set at each member: LinksWidth and RechtsWidth are both checked, while
// ModeNr and FreqNr are covered only through their neighbours RufZNr and BandNr.
static_assert(offsetof(TLLogbuch, RechtsWidth) == 2355);
static_assert(offsetof(TLLogbuch, RufZNr) == 2357);
static_assert(offsetof(TLLogbuch, BandNr) == 2369);
static_assert(offsetof(TLLogbuch, IstNichtLogbuch) == 2373);
static_assert(offsetof(TLLogbuch, LBSpaltenIndexe) == 2374);
static_assert(offsetof(TLLogbuch, QSOSpaltenIndexe) == 2426);
static_assert(offsetof(TLLogbuch, Suchindex) == 2478);
static_assert(offsetof(TLLogbuch, suchesortchecked) == 2479);
static_assert(offsetof(TLLogbuch, suchebeginnchecked) == 2480);
static_assert(offsetof(TLLogbuch, suchewer) == 2481);
static_assert(offsetof(TLLogbuch, QSLrNr) == 2482);
static_assert(offsetof(TLLogbuch, UTCNr) == 2506);
static_assert(offsetof(TLLogbuch, ExportSpaltenIndexe) == 2510);
static_assert(offsetof(TLLogbuch, CQNr) == 2562);
static_assert(offsetof(TLLogbuch, QSLsNr) == 2567);
static_assert(offsetof(TLLogbuch, QEAktSchluessel) == 2568);
static_assert(offsetof(TLLogbuch, QESchluessel) == 2569);
static_assert(offsetof(TLLogbuch, QEIndexe) == 2621);
static_assert(offsetof(TLLogbuch, QESpaltenIndexe) == 2625);
static_assert(offsetof(TLLogbuch, QESpalten_) == 2677);
static_assert(offsetof(TLLogbuch, _AM32LBNr) == 2781);
static_assert(offsetof(TLLogbuch, ITUNr) == 2782);
static_assert(offsetof(TLLogbuch, QTHNr) == 2784);
static_assert(offsetof(TLLogbuch, LElSpaltenIndexe) == 2785);
static_assert(offsetof(TLLogbuch, LEoSpaltenIndexe) == 2889);
// The checks on RSTsNr, L1Nr, LDKNr, M1Nr and CallRemNr watch the macro list. An entry added
// before L1Nr would move that member from 2957 to 2958 and stop the build here.
static_assert(offsetof(TLLogbuch, RSTsNr) == 2941);
static_assert(offsetof(TLLogbuch, L1Nr) == 2957);
static_assert(offsetof(TLLogbuch, LDKNr) == 2963);
static_assert(offsetof(TLLogbuch, M1Nr) == 2964);
static_assert(offsetof(TLLogbuch, CallRemNr) == 2974);
static_assert(offsetof(TLLogbuch, ExportSpaltenIndexe2) == 2975);
static_assert(offsetof(TLLogbuch, LogNotizNr) == 2995);
static_assert(offsetof(TLLogbuch, L7Nr) == 2999);
static_assert(offsetof(TLLogbuch, M7Nr) == 3003);
static_assert(offsetof(TLLogbuch, SubModeNr) == 3007);
static_assert(offsetof(TLLogbuch, LBTabelle) == 3008);
static_assert(offsetof(TLLogbuch, QSOTabelle) == 3012);
// Has to be changed along with the struct when a field is carved out of the reserve; the size
// check above must still hold unaltered.
static_assert(offsetof(TLLogbuch, dummy) == 3016);

// In this record nearly each member has its own check, since its strings differ in length and one
// wrong length would displace the rest.
static_assert(sizeof(TLogBuchZ2000) == 293);
static_assert(offsetof(TLogBuchZ2000, amCall) == 4);
static_assert(offsetof(TLogBuchZ2000, lcZus) == 19);
static_assert(offsetof(TLogBuchZ2000, amLOC) == 26);
static_assert(offsetof(TLogBuchZ2000, amLocPref) == 33);
static_assert(offsetof(TLogBuchZ2000, amDatum) == 40);
static_assert(offsetof(TLogBuchZ2000, amUTCf) == 44);
static_assert(offsetof(TLogBuchZ2000, amUTCt) == 48);
// The two frequencies differ by 6, not 8, which proves that they are stored in the short form and
// not as doubles.
static_assert(offsetof(TLogBuchZ2000, amFreq1_r48) == 52);
static_assert(offsetof(TLogBuchZ2000, amFreq2_r48) == 58);
static_assert(offsetof(TLogBuchZ2000, amIOTANr) == 64);
static_assert(offsetof(TLogBuchZ2000, amMode) == 71);
static_assert(offsetof(TLogBuchZ2000, amRSTs) == 78);
static_assert(offsetof(TLogBuchZ2000, amRSTr) == 89);
static_assert(offsetof(TLogBuchZ2000, amName) == 100);
static_assert(offsetof(TLogBuchZ2000, amQTH) == 121);
static_assert(offsetof(TLogBuchZ2000, amRemarks_alt) == 142);
static_assert(offsetof(TLogBuchZ2000, amQSL_w) == 168);
static_assert(offsetof(TLogBuchZ2000, amQSL_r) == 169);
static_assert(offsetof(TLogBuchZ2000, amSpecial_alt) == 170);
static_assert(offsetof(TLogBuchZ2000, amEigLoc) == 181);
static_assert(offsetof(TLogBuchZ2000, _amRSTWKD) == 188);
static_assert(offsetof(TLogBuchZ2000, amDXCC) == 196);
static_assert(offsetof(TLogBuchZ2000, amWAZ) == 203);
static_assert(offsetof(TLogBuchZ2000, amITU) == 206);
static_assert(offsetof(TLogBuchZ2000, amContinent) == 209);
static_assert(offsetof(TLogBuchZ2000, amMyPwr_alt) == 212);
static_assert(offsetof(TLogBuchZ2000, amMyAnt_alt) == 223);
static_assert(offsetof(TLogBuchZ2000, amMyTRX_alt) == 239);
static_assert(offsetof(TLogBuchZ2000, amState) == 255);
static_assert(offsetof(TLogBuchZ2000, amCountyKZ) == 258);
static_assert(offsetof(TLogBuchZ2000, amWAE) == 265);
static_assert(offsetof(TLogBuchZ2000, selektiert) == 272);
static_assert(offsetof(TLogBuchZ2000, amSat) == 273);
static_assert(offsetof(TLogBuchZ2000, amFestDXCC) == 280);
static_assert(offsetof(TLogBuchZ2000, amDOK8) == 281);
static_assert(offsetof(TLogBuchZ2000, reserviert) == 290);

// Ties the struct to the constant used for copying, so the two cannot drift apart.
static_assert(sizeof(TLogVorgabe) == qdprojects::kLogVorgabeGroesse);
static_assert(offsetof(TLogVorgabe, NutzeCallBook) == 293);
static_assert(offsetof(TLogVorgabe, UTCtOffset) == 298);
static_assert(offsetof(TLogVorgabe, Name) == 299);
static_assert(offsetof(TLogVorgabe, NotizCheck) == 330);
static_assert(offsetof(TLogVorgabe, vDatum) == 333);
static_assert(offsetof(TLogVorgabe, vRemarks) == 355);
static_assert(offsetof(TLogVorgabe, _CtrlCodes) == 356);
static_assert(offsetof(TLogVorgabe, srsts) == 359);
static_assert(offsetof(TLogVorgabe, seigpwr) == 370);
static_assert(offsetof(TLogVorgabe, vPwr) == 373);
static_assert(offsetof(TLogVorgabe, Stationalt) == 374);
static_assert(offsetof(TLogVorgabe, vState) == 376);
static_assert(offsetof(TLogVorgabe, sDatum) == 380);
static_assert(offsetof(TLogVorgabe, slEnde) == 382);
static_assert(offsetof(TLogVorgabe, slClear) == 396);
static_assert(offsetof(TLogVorgabe, DLDOK) == 399);
static_assert(offsetof(TLogVorgabe, srstr) == 403);
static_assert(offsetof(TLogVorgabe, notizart) == 404);
// Start plus 51 gives the size at 456, then the colour at 460 and the style at 464; the next group
// begins at 465.
static_assert(offsetof(TLogVorgabe, fontTextName) == 405);
static_assert(offsetof(TLogVorgabe, fonttextsize) == 456);
static_assert(offsetof(TLogVorgabe, fonttextcolor) == 460);
static_assert(offsetof(TLogVorgabe, fonttextstyle) == 464);
static_assert(offsetof(TLogVorgabe, fontEingName) == 465);
static_assert(offsetof(TLogVorgabe, fontEingstyle) == 524);
static_assert(offsetof(TLogVorgabe, fontSchName) == 525);
static_assert(offsetof(TLogVorgabe, fontSchstyle) == 584);
static_assert(offsetof(TLogVorgabe, satname) == 585);
static_assert(offsetof(TLogVorgabe, nZusatzfenster_) == 616);
static_assert(offsetof(TLogVorgabe, swlmode) == 618);
static_assert(offsetof(TLogVorgabe, LogEingColor) == 620);
static_assert(offsetof(TLogVorgabe, nabfrageLoc) == 624);
static_assert(offsetof(TLogVorgabe, Stations) == 627);
static_assert(offsetof(TLogVorgabe, LETab) == 630);
static_assert(offsetof(TLogVorgabe, vLDK) == 631);
static_assert(offsetof(TLogVorgabe, vL1) == 632);
static_assert(offsetof(TLogVorgabe, sL1) == 638);
static_assert(offsetof(TLogVorgabe, amSpecial_) == 644);
static_assert(offsetof(TLogVorgabe, amMyTRX_) == 705);
static_assert(offsetof(TLogVorgabe, amMyAnt_) == 766);
static_assert(offsetof(TLogVorgabe, amMyPwr_) == 827);
static_assert(offsetof(TLogVorgabe, amRemarks_) == 888);
static_assert(offsetof(TLogVorgabe, LogEditorLayout_b) == 989);
static_assert(offsetof(TLogVorgabe, LogListeColor1) == 990);
static_assert(offsetof(TLogVorgabe, autoqsl) == 994);
static_assert(offsetof(TLogVorgabe, stattab_) == 1000);
static_assert(offsetof(TLogVorgabe, mode59) == 1003);
// 1004 + 50 + 20 + 30 = 1104 leads to feldtausch_std, so a changed tab array length shows up at
// the next check.
static_assert(offsetof(TLogVorgabe, tabarray_std) == 1004);
static_assert(offsetof(TLogVorgabe, tabarray_2) == 1054);
static_assert(offsetof(TLogVorgabe, tabarray_easy) == 1074);
static_assert(offsetof(TLogVorgabe, feldtausch_std) == 1104);
static_assert(offsetof(TLogVorgabe, feldtausch_2) == 1124);
static_assert(offsetof(TLogVorgabe, feldtausch_easy) == 1144);
static_assert(offsetof(TLogVorgabe, _dummy) == 1164);
static_assert(offsetof(TLogVorgabe, GridMuster) == 1188);
static_assert(offsetof(TLogVorgabe, fontcnameName) == 1189);
static_assert(offsetof(TLogVorgabe, fontcnamesize) == 1240);
static_assert(offsetof(TLogVorgabe, fontcnamestyle) == 1248);
static_assert(offsetof(TLogVorgabe, LocInLogDL) == 1249);
static_assert(offsetof(TLogVorgabe, ohneauffuellen) == 1254);
// Six strings of 11 bytes: amL6 is at 1255 + 5 * 11 = 1310, and vm1 follows at 1321. The strings
// amL7 to amL10 are not part of this run; they start at 1397.
static_assert(offsetof(TLogVorgabe, amL1) == 1255);
static_assert(offsetof(TLogVorgabe, amL6) == 1310);
static_assert(offsetof(TLogVorgabe, vm1) == 1321);
static_assert(offsetof(TLogVorgabe, mitlfdnr) == 1327);
static_assert(offsetof(TLogVorgabe, amM1) == 1328);
static_assert(offsetof(TLogVorgabe, amM2) == 1343);
static_assert(offsetof(TLogVorgabe, amExCall) == 1358);
static_assert(offsetof(TLogVorgabe, enableusstate) == 1373);
static_assert(offsetof(TLogVorgabe, dxcclandname) == 1374);
static_assert(offsetof(TLogVorgabe, nOptionenleiste) == 1380);
static_assert(offsetof(TLogVorgabe, OptionenleisteGruen) == 1395);
static_assert(offsetof(TLogVorgabe, schalterklein) == 1396);
static_assert(offsetof(TLogVorgabe, amL7) == 1397);
static_assert(offsetof(TLogVorgabe, amL10) == 1430);
static_assert(offsetof(TLogVorgabe, sL7) == 1441);
static_assert(offsetof(TLogVorgabe, vL7) == 1445);
static_assert(offsetof(TLogVorgabe, vM7) == 1449);
static_assert(offsetof(TLogVorgabe, DatumDESC) == 1453);
static_assert(offsetof(TLogVorgabe, amrstszusatz) == 1456);
static_assert(offsetof(TLogVorgabe, RSTFeld2) == 1467);
static_assert(offsetof(TLogVorgabe, NurRST) == 1470);
static_assert(offsetof(TLogVorgabe, keyer_schema) == 1475);
static_assert(offsetof(TLogVorgabe, keyer_cq) == 1476);
static_assert(offsetof(TLogVorgabe, letztelfdnr) == 1482);
static_assert(offsetof(TLogVorgabe, nqslinfoanzeigen) == 1486);
static_assert(offsetof(TLogVorgabe, qsofelderfavoriten) == 1488);
static_assert(offsetof(TLogVorgabe, qsofelderfavoritenTexthint) == 1540);
static_assert(offsetof(TLogVorgabe, qsofelderfavoritenInfounten) == 1544);
static_assert(offsetof(TLogVorgabe, LogListeColor2) == 1545);
// Together with the size check this proves that exactly 36 reserve bytes are left at the end.
static_assert(offsetof(TLogVorgabe, dummy) == 1549);
