/*
 * Turns the free column names of an imported log into roles: numbers in TLLogbuch that say which
 * column holds the call, the date, the mode and so on. NormiereSpalten walks the 52 columns once,
 * cleans each name and looks it up in the table built by regeln(). The rule found decides whether
 * the column gets its number, its canonical name or both, and whether its type and picture change.
 * All results go into the TLLogbuch passed in. Without renaming, a second walk finds the end of
 * the used columns and appends DXCC and GRIDSQUARE there if they are missing.
 */
#include "import/NormiereSpalten.h"

#include "projects/FelderLogStatTypen.h"

#include <cstring>
#include <QString>
#include <initializer_list>
#include <vector>

namespace {

// Columns are counted from 1 to 52, also in the role fields; DBBlock is indexed from 0, hence the
// n - 1 at each access.
constexpr int kSpalten = 52;
// Names are cut to this length before the lookup, so an alias in the table must not be longer or
// it could not match.
constexpr int kSpaltenNameLaenge = 11;

enum class Aktion {
    RolleUmbenennen, // role with renaming (integer or byte by the field)
    NurRolle,        // the column number only
    NurUmbenennen,   // the name only
};

enum class Art {
    Keine,
    Datum, // only for widths 8 and 10: date type and picture
    Zeit,  // time type and picture
};

struct Regel
{
    // Written in upper case, because findeRegel compares them with the upper-cased column name.
    std::vector<const char *> namen;
    Aktion aktion;
    // A rule sets at most one of the two member pointers, matching the width of the role field; a
    // rule that only renames leaves both null.
    int32_t TLLogbuch::*intNr = nullptr;
    uint8_t TLLogbuch::*byteNr = nullptr;
    const char *kanon = nullptr;
    Art art = Art::Keine;
    bool genau = false; // compared with the stored name as it is
};

Regel intRolle(std::initializer_list<const char *> n, int32_t TLLogbuch::*f, const char *k,
               Art a = Art::Keine)
{
    return {n, Aktion::RolleUmbenennen, f, nullptr, k, a};
}
Regel byteRolle(std::initializer_list<const char *> n, uint8_t TLLogbuch::*f, const char *k,
                Art a = Art::Keine)
{
    return {n, Aktion::RolleUmbenennen, nullptr, f, k, a};
}
Regel nurRolle(std::initializer_list<const char *> n, uint8_t TLLogbuch::*f)
{
    return {n, Aktion::NurRolle, nullptr, f};
}
Regel nurRolleInt(std::initializer_list<const char *> n, int32_t TLLogbuch::*f)
{
    return {n, Aktion::NurRolle, f, nullptr};
}
Regel umbenennen(std::initializer_list<const char *> n, const char *k)
{
    return {n, Aktion::NurUmbenennen, nullptr, nullptr, k};
}

// First matching row applies; the order is part of the behaviour.
const std::vector<Regel> &regeln()
{
    // Built on the first call and kept for the whole run, so the pointers findeRegel returns stay
    // valid.
    static const std::vector<Regel> r = [] {
        std::vector<Regel> v;
        v.push_back(
            intRolle({"CALL", "RUFZEICHEN", "QSL_CALL", "CALLSIGN"}, &TLLogbuch::RufZNr, "CALL"));
        v.push_back(intRolle({"DATUM", "QSLDATUM", "DATE", "QSO_DATE", "QSL_DATUM"},
                             &TLLogbuch::DatumNr, "QSO_DATE", Art::Datum));
        v.push_back(intRolle({"AZEIT", "ZEIT", "GMT", "UTC", "UTCA", "Z_VON", "VON"},
                             &TLLogbuch::UTCNr, "TIME_ON", Art::Zeit));
        v.push_back(umbenennen({"H"}, "TIME_ON_H"));
        v.push_back(umbenennen({"MIN"}, "TIME_ON_M"));
        // A column already called TIME_ON only gets the number; its type and picture stay as they
        // are. With UTC in column 3 and TIME_ON in column 8, UTC is turned away by the existing
        // name and UTCNr becomes 8.
        v.push_back(nurRolleInt({"TIME_ON"}, &TLLogbuch::UTCNr));
        v.push_back(nurRolleInt({"DOK"}, &TLLogbuch::DOKNr));
        // Only the name changes here. A column is looked up once per call, so Freq2Nr is not set
        // from this row but from the FREQ_RX row when a call meets that name.
        v.push_back(umbenennen({"QRG2", "FREQ2"}, "FREQ_RX"));
        v.push_back(
            intRolle({"FREQ", "FREQUENZ", "QRG", "QRG1", "MHZ"}, &TLLogbuch::FreqNr, "FREQ"));
        v.push_back(intRolle({"QSLAN", "EQSL", "QSLR", "QSL_RCVD", "QSLRCVD", "QR", "RESPONSE",
                              "RESPONS", "REC", "QSL_R"},
                             &TLLogbuch::QSLrNr, "QSL_RCVD"));
        // Shares QSLrNr with the row above under another canonical name. Neither blocks the other,
        // so the later column wins: QSL_RCVD in 6 and QSL_RVX in 9 give 9.
        v.push_back(intRolle({"QSL_RVX"}, &TLLogbuch::QSLrNr, "QSL_RVX"));
        v.push_back(byteRolle({"QSLAB", "QSL_W", "QSLW", "GQSL", "QS", "QW", "QSLS", "QSL_SENT",
                               "QSLSENT", "QSL_SEND", "QSLSEND", "SEND", "QSL_S"},
                              &TLLogbuch::QSLsNr, "QSL_SENT"));
        v.push_back(byteRolle({"QSL_SVX"}, &TLLogbuch::QSLsNr, "QSL_SVX"));
        v.push_back(intRolle({"MODE", "ART", "BETR_ART"}, &TLLogbuch::ModeNr, "MODE"));
        v.push_back(byteRolle({"SUBMODE"}, &TLLogbuch::SubModeNr, "SUBMODE"));
        v.push_back(
            intRolle({"LOCATOR", "LOC", "GRIDSQUARE"}, &TLLogbuch::LocatorNr, "GRIDSQUARE"));
        v.push_back(byteRolle({"SAT", "SAT_NAME", "SATNAME"}, &TLLogbuch::SATNr, "SAT_NAME"));
        Regel iota = nurRolleInt({"IOTA"}, &TLLogbuch::IOTANr);
        // Only the spelling "IOTA" counts; a column "iota" matches no row and gets no number.
        iota.genau = true;
        v.push_back(iota);
        v.push_back(byteRolle({"RSTR", "ERST", "RSTAN", "RPT_AN", "RRX", "ERHALTEN", "ERPT",
                               "RST_RCVD", "RSTRCVD", "RPTE"},
                              &TLLogbuch::RSTrNr, "RST_RCVD"));
        v.push_back(byteRolle({"RSTS", "GRST", "RSTAB", "RPT_AB", "RTX", "GRPT", "GEGEBEN",
                               "RST_SENT", "RSTSENT", "RST_SEND", "RSTSEND", "RPTG"},
                              &TLLogbuch::RSTsNr, "RST_SENT"));
        v.push_back(byteRolle({"VIA", "QSL_VIA", "MANAGER", "QSLMGR", "QSLVIA"},
                              &TLLogbuch::QSLviaNr, "QSL_VIA"));
        v.push_back(umbenennen({"NOTIZ"}, "LOGNOTIZ"));
        v.push_back(umbenennen({"SPECIAL", "SPEZIAL", "SPEC", "SPEZ"}, "SPECIAL"));
        v.push_back(umbenennen({"REMARKS", "BEM", "ANMERKUNG", "BEMERKUNG"}, "COMMENT"));
        v.push_back(byteRolle(
            {"UTCEND", "UTC_END", "UTCE", "END", "EZEIT", "ZENDE", "Z_BIS", "BIS", "ENDZEIT"},
            &TLLogbuch::UTCEndNr, "TIME_OFF", Art::Zeit));
        v.push_back(nurRolle({"TIME_OFF"}, &TLLogbuch::UTCEndNr));
        v.push_back(umbenennen({"EH"}, "TIME_OFF_H"));
        v.push_back(umbenennen({"EMIN"}, "TIME_OFF_M"));
        // OWN_GRIDSQU is what the cut to 11 characters leaves of OWN_GRIDSQUARE.
        v.push_back(byteRolle({"MYLOC", "OGRIDSQUARE", "OWN_GRIDSQU"}, &TLLogbuch::EigLocNr,
                              "OWN_GRIDSQU"));
        v.push_back(
            byteRolle({"MYANT", "OWN_ANT", "MY_ANT", "ANT"}, &TLLogbuch::MyAntNr, "MY_ANT"));
        v.push_back(
            byteRolle({"MYTRX", "OWN_TRX", "MY_TRX", "TRX"}, &TLLogbuch::MyTRXNr, "MY_TRX"));
        v.push_back(byteRolle({"MYPWR", "PWR", "POW", "POWER", "TX_PWR", "WATT"},
                              &TLLogbuch::MyPWrNr, "TX_PWR"));
        v.push_back(byteRolle({"CALLREM", "CALLBEM", "CALLREMARKS", "CALLCOMMENT"},
                              &TLLogbuch::CallRemNr, "CALLCOMMENT"));
        v.push_back(nurRolle({"CALLNOTIZ"}, &TLLogbuch::CallNotizNr));
        v.push_back(nurRolle({"LOGNOTIZ"}, &TLLogbuch::LogNotizNr));
        v.push_back(byteRolle({"USSTATE", "STATE"}, &TLLogbuch::StateNr, "STATE"));
        v.push_back(byteRolle({"USCOUNTY", "CNTY", "COUNTY"}, &TLLogbuch::CountyNr, "CNTY"));
        v.push_back(byteRolle({"WAZ", "CQZ", "CQ"}, &TLLogbuch::CQNr, "CQZ"));
        v.push_back(byteRolle({"NAME"}, &TLLogbuch::NameNr, "NAME"));
        v.push_back(byteRolle({"QTH", "ORT"}, &TLLogbuch::QTHNr, "QTH"));
        v.push_back(nurRolle({"AGCW"}, &TLLogbuch::AGCWNr));
        v.push_back(byteRolle({"FREQ_RX", "FREQRX", "FREQ_2"}, &TLLogbuch::Freq2Nr, "FREQ_RX"));
        v.push_back(
            byteRolle({"BAND_RX", "BANDRX", "BAND_2", "BAND2"}, &TLLogbuch::Band2Nr, "BAND_RX"));
        v.push_back(byteRolle({"NUMMER", "NUMBER", "NO", "QSO_NR", "QSO_NO", "QSO_NUMMER",
                               "QSO_NUMBER", "QSONUMMER", "QSONUMBER", "NR"},
                              &TLLogbuch::NrNr, "NUMBER"));
        v.push_back(nurRolle({"COMMENT"}, &TLLogbuch::RemNr));
        v.push_back(nurRolle({"RST_WKD", "RSTWKD"}, &TLLogbuch::RSTWKDNr));
        v.push_back(nurRolle({"WKD"}, &TLLogbuch::WKDNr));
        v.push_back(nurRolle({"EIGLOC"}, &TLLogbuch::EigLocNr));
        v.push_back(nurRolle({"OWNTRX"}, &TLLogbuch::MyTRXNr));
        v.push_back(nurRolle({"OWNANT"}, &TLLogbuch::MyAntNr));
        v.push_back(nurRolle({"MY_PWR", "OWN_PWR", "OWNPWR"}, &TLLogbuch::MyPWrNr));
        v.push_back(nurRolle({"LDK", "AREA"}, &TLLogbuch::LDKNr));
        v.push_back(nurRolle({"DIG"}, &TLLogbuch::DIGNr));
        v.push_back(nurRolle({"MF"}, &TLLogbuch::MFNr));
        v.push_back(nurRolle({"EXCALL"}, &TLLogbuch::ExCallNr));
        return v;
    }();
    return r;
}

// Null when no alias fits, which includes the empty name of an unused column.
const Regel *findeRegel(const QByteArray &gespeichert)
{
    const QByteArray gross = gespeichert.toUpper();
    for (const Regel &r : regeln())
        for (const char *n : r.namen)
            if ((r.genau ? gespeichert : gross) == n)
                return &r;
    return nullptr;
}

// Leading and trailing blanks and control characters go, blanks and hyphens become "_".
QByteArray bereinigt(const QByteArray &s)
{
    int a = 0;
    int e = int(s.size());
    // The cast matters where char is signed: bytes from 0x80 up, such as umlauts, would be
    // negative and be trimmed like blanks.
    while (a < e && uint8_t(s[a]) <= ' ')
        ++a;
    while (e > a && uint8_t(s[e - 1]) <= ' ')
        --e;
    QByteArray r = s.mid(a, e - a);
    for (char &c : r)
        if (c == ' ' || c == '-')
            c = '_';
    return r;
}

// The column number is at most 52 and so fits the byte fields too.
void setzeNr(TLLogbuch &LL, const Regel &r, int n)
{
    if (r.intNr) {
        // The record is packed: the number is written byte-wise.
        const int32_t v = n;
        std::memcpy(&(LL.*(r.intNr)), &v, sizeof v);
    } else if (r.byteNr)
        LL.*(r.byteNr) = uint8_t(n);
}

// A column that already bears the canonical name has precedence over an alias. With CALLSIGN in
// column 2 and CALL in column 5, column 2 stays as it is and RufZNr becomes 5.
void rolleMitUmbenennen(TLLogbuch &LL, const Regel &r, int n, bool umbenennen)
{
    const QByteArray kanon(r.kanon);
    int gefunden = 0;
    // Compared byte for byte with the stored names; columns behind n are not cleaned yet at this
    // point.
    for (int k = 1; k <= kSpalten && !gefunden; ++k)
        if (LL.DBBlock[k - 1].s.bytes() == kanon)
            gefunden = k;
    if (gefunden && gefunden != n)
        return;
    // Integer roles take the canonical name even without renaming, byte roles only with it. So
    // without renaming, the first of two integer aliases wins, as the second finds the name taken,
    // while of two byte aliases the last wins: RSTR in 3 and ERST in 4 give RSTrNr 4.
    if (!gefunden && (r.intNr || umbenennen))
        LL.DBBlock[n - 1].s.setBytes(kanon);
    setzeNr(LL, r, n);
}

} // namespace

void NormiereSpalten(TLLogbuch &LL, bool umbenennen)
{
    for (int n = 1; n <= kSpalten; ++n) {
        DBFeld &f = LL.DBBlock[n - 1];
        // " QSL-Rcvd " is stored as "QSL_Rcvd" and found as QSL_RCVD. The cleaned name is stored
        // even when no rule fits.
        const QByteArray name = bereinigt(f.s.bytes()).left(kSpaltenNameLaenge);
        f.s.setBytes(name);
        const Regel *r = findeRegel(name);
        if (!r)
            continue;
        if (r->art == Art::Datum) {
            // A date column of another width keeps its cleaned name and type and gets no role
            // either, since the rule's action is skipped as well.
            if (f.anz != 8 && f.anz != 10)
                continue;
            f.typ = 'D';
            f.Format.setBytes("dd.mm.yy");
        } else if (r->art == Art::Zeit) {
            // Set before the role is decided, so a time column keeps this type and picture even if
            // rolleMitUmbenennen turns it away.
            f.typ = 't';
            f.Format.setBytes("hh:mm");
        }
        switch (r->aktion) {
        case Aktion::RolleUmbenennen:
            rolleMitUmbenennen(LL, *r, n, umbenennen);
            break;
        case Aktion::NurRolle:
            setzeNr(LL, *r, n);
            break;
        case Aktion::NurUmbenennen:
            f.s.setBytes(QByteArray(r->kanon));
            break;
        }
    }
    if (umbenennen)
        return;
    bool mitDXCC = false;
    bool mitLoc = false;
    int letzte = 0;
    for (int n = 1; n <= kSpalten; ++n) {
        const QByteArray g = LL.DBBlock[n - 1].s.bytes().toUpper();
        mitDXCC = mitDXCC || g == "DXCC";
        // LOC and LOCATOR count here as well, because their integer role has already renamed them
        // to GRIDSQUARE.
        mitLoc = mitLoc || g == "GRIDSQUARE";
        if (!g.isEmpty())
            letzte = n;
    }
    // New columns go behind the last named one; gaps before it are not filled.
    int frei = letzte + 1;
    if (!mitDXCC && frei < kSpalten) {
        LL.DBBlock[frei - 1].s.setBytes("DXCC");
        LL.DXCCNr = frei;
        ++frei;
    }
    // Column 52 is not handed out. With 50 as the last used column, DXCC takes 51 and GRIDSQUARE
    // finds no room.
    if (!mitLoc && frei < kSpalten) {
        LL.DBBlock[frei - 1].s.setBytes("GRIDSQUARE");
        LL.LocatorNr = frei;
    }
}
