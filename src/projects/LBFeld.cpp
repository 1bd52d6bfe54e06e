/*
 * Supplies the field descriptors for a project record by laying the record's stored descriptors
 * over a built-in standard set. InitProjectVX3 fills descriptors from the constant tables,
 * StandardLBFelder keeps one complete set made that way, and PackLBFelder starts from this set and
 * replaces entries from the raw record according to the record type. Descriptor numbers count from
 * 1, array indexes from 0.
 */
#include "projects/LBFeld.h"

#include "projects/ProjectRecords.h"

#include <cstring>

namespace qdprojects {

namespace {

// One table row. The rows below are initialised by position, so exchanging two of the uint8_t
// members would still compile and silently swap columns. Wert is no position: descriptor 1 has
// Wert 2 and descriptor 2 has Wert 1.
struct StdFeldZeile
{
    uint8_t Wert, benutzt, keylen, keylenempfohlen, FeldLaenge, Fest, stat, intern;
    const char *FeldName;  // UTF-8
    const char *Bemerkung; // UTF-8
};

// Descriptors 1 to 56; 48 to 50 hold the reserved entry and are replaced for evaluations.
constexpr StdFeldZeile standard[56] = {
    {2, 1, 14, 14, 14, 1, 0, 0, "Call", "Rufzeichen Gegenstation"},
    {1, 1, 8, 8, 10, 1, 0, 0, "Datum", "Datum des QSO"},
    {44, 1, 0, 8, 8, 1, 0, 0, "UTC", "Startzeit des QSO (UTC)"},
    {37, 1, 0, 8, 8, 0, 0, 0, "End", "Endzeit des QSO (UTC)"},
    {16, 1, 0, 6, 6, 0, 0, 0, "Mode", "Mode"},
    {18, 1, 0, 12, 12, 1, 0, 0, "Freq1", "Frequenz 1"},
    {41, 1, 0, 12, 12, 0, 0, 0, "Freq2", "Frequenz 2"},
    {6, 1, 6, 6, 6, 1, 1, 0, "Locator", "Locator der Gegenstation"},
    {30, 1, 0, 3, 10, 0, 0, 0, "RSTs", "RST gesendet"},
    {31, 1, 0, 3, 10, 0, 0, 0, "RSTr", "RST empfangen"},
    {19, 1, 0, 5, 255, 0, 0, 0, "Name", "Name des QSO-Partners"},
    {20, 1, 0, 5, 255, 0, 0, 0, "QTH", "QTH des QSO-Partners"},
    {13, 1, 0, 1, 1, 0, 0, 0, "QSLs", "QSL senden"},
    {12, 1, 0, 1, 1, 0, 0, 0, "QSLr", "QSL empfangen"},
    {3, 1, 6, 6, 6, 0, 1, 0, "DXCC", "DXCC-Prefix QSO-Partner"},
    {7, 1, 8, 8, 8, 1, 0, 0, "DOK", "DOK / Gebiete 1"},
    {10, 1, 6, 6, 6, 0, 1, 0, "IOTA", "IOTA-Nummer"},
    {4, 1, 2, 2, 2, 0, 1, 0, "WAZ", "CQ-Zone QSO-Partner"},
    {21, 1, 2, 2, 2, 0, 1, 0, "ITU", "ITU-Zone QSO-Partner"},
    {5, 1, 2, 2, 2, 0, 1, 0, "Kontinent", "Kontinent QSO-Partner"},
    {8, 1, 2, 2, 2, 0, 1, 0, "US-State", "US-Staat QSO-Partner"},
    {9, 1, 10, 10, 27, 0, 1, 0, "US-County", "US-County QSO-Partner"},
    {11, 1, 6, 6, 6, 0, 1, 0, "WAE", "WAE QSO-Partner"},
    {35, 1, 6, 6, 255, 0, 0, 0, "SAT", "Satellit"},
    {36, 1, 7, 7, 14, 0, 0, 0, "QSLvia", "QSL via"},
    {59, 1, 8, 8, 8, 1, 0, 0, "Nummer", "Nummer des QSO"},
    {29, 1, 0, 10, 255, 0, 0, 0, "Remarks", "Anmerkungen zum QSO"},
    {66, 1, 0, 10, 255, 0, 0, 0, "Lognotiz", "weitere QSO-Notizen"},
    {48, 1, 0, 3, 10, 0, 0, 0, "RST WKD", "RST 2.QSO-Partner (SWL)"},
    {45, 1, 14, 14, 14, 0, 0, 0, "WKD", "Call 2.QSO-Partner (SWL)"},
    {42, 1, 0, 6, 6, 0, 0, 0, "Eig.Loc", "eigene Locator"},
    {32, 1, 0, 10, 10, 0, 0, 0, "Eig.PWR", "Eigene Power (Watt)"},
    {33, 1, 0, 10, 255, 0, 0, 0, "Eig.Ant", "Eigene Antenne"},
    {34, 1, 0, 10, 255, 0, 0, 0, "Eig.TRX", "Eigene Station"},
    {38, 1, 6, 8, 255, 0, 1, 0, "Special", "keine Inhaltsvorgabe"},
    {60, 1, 6, 10, 255, 0, 0, 0, "L 1", "keine Inhaltsvorgabe"},
    {61, 1, 6, 10, 255, 0, 0, 0, "L 2", "keine Inhaltsvorgabe"},
    {62, 1, 6, 10, 255, 0, 0, 0, "L 3", "keine Inhaltsvorgabe"},
    {63, 1, 6, 10, 255, 0, 0, 0, "L 4", "keine Inhaltsvorgabe"},
    {64, 1, 6, 10, 255, 0, 0, 0, "L 5", "keine Inhaltsvorgabe"},
    {65, 1, 6, 10, 255, 0, 0, 0, "L 6", "keine Inhaltsvorgabe"},
    {69, 1, 6, 10, 10, 0, 0, 0, "LDK", "LDK / Gebiete 2"},
    {68, 1, 6, 6, 255, 0, 0, 0, "KM", "Entfernung"},
    {46, 1, 6, 6, 6, 1, 0, 1, "PDZus", "Feld wird intern genutzt."},
    {49, 1, 0, 0, 6, 1, 0, 1, "LocPref", "Feld wird intern genutzt."},
    {47, 1, 1, 1, 1, 1, 0, 1, "Selektiert", "Feld wird intern genutzt"},
    {22, 1, 0, 1, 1, 1, 0, 1, "FESTDXCC", "Feld wird intern genutzt"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {0, 0, 0, 0, 0, 1, 0, 1, "res", "reserviert"},
    {75, 1, 6, 10, 255, 0, 0, 0, "L 7", "keine Inhaltsvorgabe"},
    {76, 1, 6, 10, 255, 0, 0, 0, "L 8", "keine Inhaltsvorgabe"},
    {77, 1, 6, 10, 255, 0, 0, 0, "L 9", "keine Inhaltsvorgabe"},
    {78, 1, 6, 10, 255, 0, 0, 0, "L 10", "keine Inhaltsvorgabe"},
    {83, 1, 8, 8, 10, 1, 0, 0, "Datum ESC", "Datum des QSO"},
    {87, 1, 0, 0, 0, 1, 0, 1, "res", "Erweiterung Notiz"},
};

// Descriptors 48 to 50 of an evaluation row.
constexpr StdFeldZeile auswertung[3] = {
    {70, 1, 8, 8, 10, 0, 0, 0, "Eingreicht", "Diplomverwaltung"},
    {71, 1, 8, 8, 10, 0, 0, 0, "Bestätigt", "Diplomverwaltung"},
    {72, 1, 8, 8, 10, 0, 0, 0, "Gesperrt", "Diplomverwaltung"},
};

// A caption as 8-bit text, cut at 255 characters before the field cuts it further.
QByteArray caption8(const char *utf8)
{
    // Decoding UTF-8 first matters for captions such as "Bestätigt": its ä becomes one character
    // before the 8-bit conversion instead of two raw bytes.
    return qvStringToShort(QString::fromUtf8(utf8)).left(255);
}

// Assigns the ten members a table row knows; anything else in f keeps its previous content.
void fuelleFeld(TLBFeld &f, const StdFeldZeile &z)
{
    f.benutzt = z.benutzt;
    f.keylen = z.keylen;
    f.keylenempfohlen = z.keylenempfohlen;
    f.FeldName.setBytes(caption8(z.FeldName));
    f.Bemerkung.setBytes(caption8(z.Bemerkung));
    f.Wert = z.Wert;
    f.Fest = z.Fest;
    f.FeldLaenge = z.FeldLaenge;
    f.stat = z.stat;
    f.intern = z.intern;
}

// Needs n from 1 to 56, which both callers ensure. For an evaluation, n = 49 takes auswertung[1];
// for other types it takes the reserved row standard[48].
void schreibeNr(int n, TLBFeld &f, enumProject eProj)
{
    if (eProj == eProjectAuswertung && n >= 48 && n <= 50)
        fuelleFeld(f, auswertung[n - 48]);
    else
        fuelleFeld(f, standard[n - 1]);
}

// Reads the one byte straight from the raw record, so a slot can be judged before its bytes are
// copied.
uint8_t wertAn(const uint8_t *feld)
{
    return feld[offsetof(TLBFeld, Wert)];
}

} // namespace

// nr 0 writes descriptors 1 to 56, a number up to 56 rewrites just that one, and a larger number
// changes nothing. Entries from 57 on are left alone in each case.
void InitProjectVX3(uint8_t nr, TLBFelderVX3_100 &LBFelder, enumProject eProj)
{
    if (nr == 0) {
        for (int n = 1; n <= 56; ++n)
            schreibeNr(n, LBFelder.f[n - 1], eProj);
    } else if (nr <= 56) {
        schreibeNr(nr, LBFelder.f[nr - 1], eProj);
    }
}

const TLBFelderVX3_100 &StandardLBFelder()
{
    // Built on the first call and then shared; C++ makes this initialisation thread-safe. The
    // label type is passed, so 48 to 50 hold the reserved rows, not those of an evaluation.
    static const TLBFelderVX3_100 set = [] {
        TLBFelderVX3_100 s;
        InitProjectVX3(0, s, eProjectLabel);
        return s;
    }();
    return set;
}

// Replaces aLBFelder completely on each path. Label types get the standard set without looking at
// rec, and types not listed get an empty set.
void PackLBFelder(enumProject Typ, const uint8_t *rec, TLBFelderVX3_100 &aLBFelder)
{
    const TLBFelderVX3_100 &std = StandardLBFelder();
    size_t base50 = 0, base10 = 0;
    switch (Typ) {
    case eProjectProject:
    case eProjectProjectTemp:
        base50 = offsetof(TRecProject, LBFelder_50);
        base10 = offsetof(TRecProject, LBFelder_10);
        break;
    case eProjectAuswertung:
        base50 = offsetof(TAuswertung, LBFelder_50);
        base10 = offsetof(TAuswertung, LBFelder_10);
        break;
    case eProjectLabel:
    case eProjectLabelVorlage:
    case eProjectLabelVorlage2:
    case eProjectLabelBsp:
    case eProjectLabelTemp:
        aLBFelder = std;
        return;
    default:
        aLBFelder = TLBFelderVX3_100{};
        return;
    }
    aLBFelder = std;
    // Without a record the standard set is the result, for evaluations too.
    if (!rec)
        return;
    // Evaluations take their first 50 descriptors as stored, even with Wert 0. Otherwise an unused
    // slot would be filled from the standard set, including the reserved rows at 48 to 50.
    const bool auswertungOhneFallback = Typ == eProjectAuswertung;
    for (int n = 1; n <= 60; ++n) {
        // The descriptors sit in two separate blocks: n = 50 is at base50 + 5880, n = 51 at base10
        // and n = 60 at base10 + 1080. The stride 120 must equal sizeof(TLBFeld), the length
        // copied below.
        const uint8_t *own =
            rec + (n <= 50 ? base50 + 120 * size_t(n - 1) : base10 + 120 * size_t(n - 51));
        // Wert 0 marks a slot without a descriptor of its own, so the standard entry stays: an
        // empty slot 36 of a project remains "L 1". For 57 to 60 the tables have no row, and the
        // default-constructed entry remains.
        if (wertAn(own) != 0 || (auswertungOhneFallback && n <= 50))
            std::memcpy(&aLBFelder.f[n - 1], own, sizeof(TLBFeld));
    }
}

} // namespace qdprojects
