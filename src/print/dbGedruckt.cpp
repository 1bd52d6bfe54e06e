/*
 * Keeps track of which call, mode code and band code already went out on a card or label.
 * GedrucktWerte first reduces a QSO to a TGedrucktWerte; the lookup and the recording both take
 * their values from it and pass the call through GespeicherterCall, so that they compare the same
 * form. The rows are described by the key and column tables below and reached through a
 * TdbGedruckt created for each operation. startDatGedruckt has to run first, because the
 * descriptor and the operations object are null until then.
 */
#include "print/dbGedruckt.h"

#include "base/Dienst.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/dbBase_SqLiteText.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/Modi.h"
#include "qso/dbQSO.h"

ToDatGedruckt *oDatGedruckt = nullptr;
TPrintedFkt *oPrintedFkt = nullptr;

namespace {

// Counted from 1 into keysGedruckt, just as getHauptKeyNr returns 3 for "GDatum,Call"; reordering
// that table changes which key this number selects.
constexpr int kKeyCallModeBand = 1;

// With the high byte first, comparing the bytes gives the order of the dates: 258 becomes 00 00 01
// 02 and sorts after 255, 00 00 00 FF. The cast to unsigned makes a negative number sort behind
// all others.
QByteArray datumKey(int32_t d)
{
    const auto u = uint32_t(d);
    const char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    return QByteArray(b, 4);
}

// The code of a QSO field: its first character, NUL when the field is empty.
char codeAus(const QString &s)
{
    const QByteArray b = qvStringToShort(s.left(1));
    return b.isEmpty() ? '\0' : b[0];
}

// ---------------------------------------------------------------- ToDatGedruckt

// The key part of a date field: its four bytes, high byte first.
template <auto M> QByteArray datumTeil(const uint8_t *rec)
{
    return datumKey(qddata::feldAus<M>(rec));
}

using qddata::keyFeld;
constexpr qddata::TKeyTeil kCall{keyFeld<&TGedruckt::Call>, 20};
// The leading number is the sum of the part lengths, for example 20 + 1 + 1 = 22 for call, mode
// and band, or 4 + 20 = 24 for date and call. It has to change together with the parts.
constexpr qddata::TKeyDef keysGedruckt[] = {
    {22,
     true,
     "Call,Modecode,Bandcode",
     {kCall, {keyFeld<&TGedruckt::ModeC>}, {keyFeld<&TGedruckt::Bandcode>}}},
    {24, true, "QSODatum,Call", {{datumTeil<&TGedruckt::QSODatum>}, kCall}},
    {24, true, "GDatum,Call", {{datumTeil<&TGedruckt::GDatum>}, kCall}},
    {30, true, "Bemerkung", {{keyFeld<&TGedruckt::Bemerkung>, 30}}},
    {24,
     true,
     "DIDAridida,GDatum",
     {{keyFeld<&TGedruckt::DIDAridida>, 20}, {datumTeil<&TGedruckt::GDatum>}}},
};

using qddata::feldSpalte;
// The names have to agree with the field list in tabelle and with the column lists of the keys.
// ModeS has no column of its own.
constexpr qddata::TSpalte spaltenGedruckt[] = {
    {"Call", feldSpalte<&TGedruckt::Call>},
    {"Bemerkung", feldSpalte<&TGedruckt::Bemerkung>},
    {"DIDAridida", feldSpalte<&TGedruckt::DIDAridida>},
    {"Modecode", feldSpalte<&TGedruckt::ModeC>},
    {"Bandcode", feldSpalte<&TGedruckt::Bandcode>},
    {"GDatum", feldSpalte<&TGedruckt::GDatum>},
    {"QSODatum", feldSpalte<&TGedruckt::QSODatum>},
};
} // namespace

TTabelle ToDatGedruckt::tabelle(enumGedruckt was, enumTreiberTyp) const
{
    return TTabelle(GetDatName(was), sizeof(TGedruckt), keysGedruckt,
                    {"Call:string:KEY", "Modecode:ansichar:KEY", "Bandcode:ansichar:KEY",
                     "GDatum:longint:KEY", "QSODatum:longint:KEY", "Bemerkung:string:KEY",
                     "DIDAridida:string:KEY", "Rec:BLOB:"},
                    qddata::spaltenZuordner(spaltenGedruckt), eTreiberTabUserDaten);
}

// ---------------------------------------------------------------- TdbGedrucktBase

QString TdbGedrucktBase::getHauptKeyStr()
{
    // Follows the column order of key 3, date before call. It reads iRec, whereas the setters of
    // the class write neuRec.
    const bool isam = TreiberTyp == eTreiberIsam;
    return oDates().DateToSortString(iRec.GDatum, isam) + sqlTrenner() +
           oStrings().PadCut(iRec.Call.str(), 20, isam);
}

// ---------------------------------------------------------------- TdbGedruckt

bool TdbGedruckt::FindeCallModeBand(const QString &Call2, char Mode, char Band)
{
    // The ISAM key is one fixed-width text: the call brought to 20 characters, then one character
    // each for mode and band, 22 in all. One search therefore settles the answer.
    if (TreiberTyp == eTreiberIsam) {
        const QString key = oStrings().PadCut(Call2, 20, true) +
                            QString(oStrings().qvAnsichar2Char(Mode)) +
                            QString(oStrings().qvAnsichar2Char(Band));
        return Finde(key, kKeyCallModeBand, true, eDBLimitAll, QString());
    }
    // The key's first column finds the call's rows; their codes are compared as stored, since
    // the search text loses a code it cuts as a blank (a tab) or leaves empty (NUL).
    bool r = Finde(qdsqltext::suchwert(Call2) + sqlTrenner(), kKeyCallModeBand, true, eDBLimitAll,
                   QString());
    // The call of the row that was hit marks the end of the scan. With rows DL1ABC a/c and DL1ABC
    // b/c, a search for b/c rejects the first, steps on and accepts the second; the first row of
    // another call ends the loop.
    const QString call = iRec.Call.str();
    while (r && iRec.Call.str().compare(call, Qt::CaseInsensitive) == 0) {
        if (iRec.ModeC == Mode && iRec.Bandcode == Band)
            return true;
        r = Naechste(false, true);
    }
    return false;
}

// ---------------------------------------------------------------- TPrintedFkt

std::unique_ptr<TdbTreiber> &TPrintedFkt::dummy()
{
    // The callers need a reference to an existing pointer, so an empty static one serves while
    // oDBFkt is null.
    static std::unique_ptr<TdbTreiber> leer;
    return oDBFkt ? oDBFkt->DummyTreiber : leer;
}

bool TPrintedFkt::Open()
{
    return oDatGedruckt && oDatGedruckt->Open(gedrucktBit(eGedruckt), dummy(), eTreiberSQLite);
}

void TPrintedFkt::Close()
{
    if (oDatGedruckt)
        oDatGedruckt->Close(gedrucktBit(eGedruckt), false, dummy(), eTreiberSQLite);
}

QString TPrintedFkt::GespeicherterCall(const QString &call)
{
    // The round trip through the record's own field type cuts the call as storing does. Without
    // it, a longer call would be searched in full and miss its own shortened row.
    qvstring20 f;
    f.setStr(call);
    return qdsqltext::suchwert(f.str());
}

bool TPrintedFkt::Bereitsgedruckt(const QString &call, char modeC, char bandC)
{
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    return t.FindeCallModeBand(GespeicherterCall(call), modeC, bandC);
}

TGedrucktWerte TPrintedFkt::GedrucktWerte(TdbProject *dbProject, TdbQSO &q)
{
    if (dbProject && dbProject->DateiTyp() == qdprojects::kDateiTypEigeneDaten) {
        TLLogbuch LL{};
        // LL starts zeroed, so if RufZNr is not filled in, the call is taken from field 1 below.
        dbProject->getLL_(LL);
        // the date as typed, in any form a log writes
        QString datum = q.LbGetBedeutung(1).trimmed();
        // AddGedruckt parses the date as dd.mm.yyyy, hence the conversion. A text that is no date
        // stays as typed.
        if (const int32_t d = oDates().DatumAusLog(datum); d != qddates::BadDate)
            datum = oDates().DateToDateString(d, QStringLiteral("dd.mm.yyyy"));
        // mode and band from the fields that hold them, coded as the family's log codes them;
        // without a band field the frequency gives the band, typed in MHz or kHz
        const QString mode = q.LbGetBedeutung(16).trimmed();
        const QString band = q.LbGetBedeutung(15).trimmed();
        const QString freq = q.LbGetBedeutung(18).trimmed();
        // A band name wins over a frequency; with both empty the null QChar becomes the NUL code.
        const QChar bandCode = !band.isEmpty() ? oBaender().BandName2Code(band)
                               : !freq.isEmpty()
                                   ? oBaender().EingabeFreq2BandNameCode(oStrings().Str2Double(freq))
                                   : QChar();
        return {q.LbGet(LL.RufZNr > 0 ? LL.RufZNr : 1), mode, datum,
                mode.isEmpty() ? '\0' : codeAus(QString(oModi().GetModeCode(mode))),
                bandCode.isNull() ? '\0' : codeAus(QString(bandCode))};
    }
    // Here the numbers are global columns: 2 call, 16 mode text, 1 date, 14 mode code, 15 band
    // code. The order has to match the members of TGedrucktWerte.
    return {q.LbGet(2), q.LbGet(16), q.LbGet(1), codeAus(q.LbGet(14)), codeAus(q.LbGet(15))};
}

bool TPrintedFkt::Bereitsgedruckt(TdbProject *dbProject, TdbQSO *dbQSO)
{
    if (!dbQSO)
        return false;
    const TGedrucktWerte w = GedrucktWerte(dbProject, *dbQSO);
    return Bereitsgedruckt(w.call, w.modeC, w.bandC);
}

bool TPrintedFkt::AddGedruckt(const QString &call, const QString &modeS, char modeC, char bandC,
                              const QString &qsoDatum, QString *fehler)
{
    // Does not look for an existing row itself; Bereitsgedruckt answers that question. The day of
    // printing is today, while qsoDatum has to arrive as dd.mm.yyyy.
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    t.Clear();
    t.SetCall(GespeicherterCall(call));
    t.SetModeS(modeS);
    t.SetModeC(modeC);
    t.SetBandC(bandC);
    t.SetQSODatum(oDates().DateStringToDate(qsoDatum, QStringLiteral("dd.mm.yyyy")));
    t.SetGDatum(oDates().Today());
    const bool ok = t.Add(eDBAddStd);
    if (!ok && fehler)
        *fehler = t.letzterFehler;
    return ok;
}

bool TPrintedFkt::AddGedruckt(TdbProject *dbProject, TdbQSO *dbQSO)
{
    if (!dbQSO)
        return false;
    if (dbProject) {
        // Data that are no logbook count as success although nothing is stored. If getLL_ fails,
        // the QSO is recorded as usual.
        TLLogbuch LL{};
        if (dbProject->getLL_(LL) && LL.IstNichtLogbuch)
            return true;
    }
    const TGedrucktWerte w = GedrucktWerte(dbProject, *dbQSO);
    return AddGedruckt(w.call, w.modeS, w.modeC, w.bandC, w.datum);
}

namespace qdprint {

void startDatGedruckt()
{
    qdbase::starteDienst(oDatGedruckt);
    qdbase::starteDienst(oPrintedFkt);
}

void stopDatGedruckt()
{
    // Reverse order of the start, because the operations use the descriptor.
    qdbase::stoppeDienst(oPrintedFkt);
    qdbase::stoppeDienst(oDatGedruckt);
}

} // namespace qdprint
