/*
 * Keeps the statistic rows of each project in a table of its own, reached through an ISAM driver
 * or SQLite. ToDatStatistik describes the table and its keys, counts its users in DatStatistik and
 * releases it with the last one. A TdbStatistikBase works on one row at a time: iRecStatistik
 * holds the row as read, neuRecStatistik the values to be written, and its constructor opens the
 * table if no driver is found. After LockDB the search, step and write calls go straight to the
 * ISAM driver and leave both copies alone. zuordnen converts between the record and the SQL
 * columns.
 */
#include "stats/dbStatistik.h"

#include "base/IFDKey.h"
#include "base/Sprache.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "data/dbTabelle.h"
#include "data/oSetups.h"
#include "projects/dbProjectTabelle.h"
#include "stats/StatistikIntern.h"

#include <QCoreApplication>
#include <cstring>

ToDatStatistik *oDatStatistik = nullptr;

using namespace qdstats::intern;

namespace {

// The station whose missing statistics driver is reported.
const QString kDemoRufzeichen = QStringLiteral("DEMO");

TStatistik alsStatistik(const uint8_t *rec)
{
    return satzAus<TStatistik>(rec);
}

// Key parts that join several fields.
QByteArray typDxcc(const uint8_t *rec)
{
    const TStatistik s = alsStatistik(rec);
    return QByteArray(1, s.STyp) + qddata::keyTeil(s.DXCC.bytes(), 6);
}
QByteArray modeBand(const uint8_t *rec)
{
    const TStatistik s = alsStatistik(rec);
    return QByteArray(1, s.ModeCode) + s.BandCode;
}
QByteArray bandMode(const uint8_t *rec)
{
    const TStatistik s = alsStatistik(rec);
    return QByteArray(1, s.BandCode) + s.ModeCode;
}
// A single-mode row keys by its mode text, any other by its mode code in the same width.
QByteArray mcsModeSBand(const uint8_t *rec)
{
    const TStatistik s = alsStatistik(rec);
    if (s.mcs)
        return QByteArray(1, kMcsEinzel) + qddata::keyTeil(s.ModeS.bytes(), 12) + s.BandCode;
    // Both branches give 14 bytes, 1 + 1 + 11 + 1 here and 1 + 12 + 1 above, so the band code lies
    // at the same place in either kind of row.
    return ' ' + QByteArray(1, s.ModeCode) + QByteArray(11, ' ') + s.BandCode;
}
QByteArray mcsBandMode(const uint8_t *rec)
{
    // The flag itself goes into this key, a NUL as a blank. The mode text is left out, so single
    // modes with the same mode code and band share a key value.
    const TStatistik s = alsStatistik(rec);
    return QByteArray(1, s.mcs ? s.mcs : ' ') + s.BandCode + s.ModeCode;
}

using qddata::keyFeld;
constexpr qddata::TKeyTeil kTyp{keyFeld<&TStatistik::STyp>};
constexpr qddata::TKeyTeil kName{keyFeld<&TStatistik::SName>, 15};
// Keys are addressed by position, counted from 1. pruefeNummern and Open use 7 for autore and 1
// for the first row, so inserting or moving a key means changing those numbers too. In the first
// six rows the leading number is the sum of the widths: 18 is 1 + 15 + 2, and 36 is 1 + 6 + 15 +
// 14.
constexpr qddata::TKeyDef kKeys[] = {
    {18, true, "STyp,SName,Modecode,Bandcode", {kTyp, kName, {modeBand}}},
    {18, true, "STyp,SName,Bandcode,ModeCode", {kTyp, kName, {bandMode}}},
    {18, true, "STyp,Modecode,Bandcode,SName", {kTyp, {modeBand}, kName}},
    {36, true, "STyp,DXCC,SName,amcs,ModecodeModeS,Bandcode", {{typDxcc}, kName, {mcsModeSBand}}},
    {25, true, "STyp,DXCC,SName,amcs,Bandcode,Modecode", {{typDxcc}, kName, {mcsBandMode}}},
    {24, true, "STyp,DXCC,Modecode,Bandcode,SName", {{typDxcc}, {modeBand}, kName}},
    {5, true, "autore AUTOKEY", {{keyFeld<&TStatistik::autore>}}},
};

// A column read into the record: a code character by its first letter (NUL for none), a
// number in decimal, a short string as its text.
template <auto M> void spalteEin(TStatistik &s, const QString &w)
{
    auto f = qddata::feldAus<M>(s);
    using T = decltype(f);
    if constexpr (std::is_same_v<T, char>)
        f = ersterBuchstabe(w, 0);
    else if constexpr (std::is_same_v<T, int32_t>)
        f = oStrings().StrToInt(w);
    else
        f.setStr(w);
    qddata::feldEin<M>(s, f);
}
// The single-mode flag comes back too, so that a row read and changed stays what it was; the
// blank flag is stored as "0".
void mcsEin(TStatistik &s, const QString &w)
{
    const char m = ersterBuchstabe(w, 0);
    s.mcs = m == '0' ? char(0) : m;
}
QString mcsAus(const uint8_t *rec)
{
    const char m = alsStatistik(rec).mcs;
    return m ? qddata::zeichenSpalte(m) : QStringLiteral("0");
}
QString modeSAus(const uint8_t *rec)
{
    // Column counterpart of mcsModeSBand. It needs no way back, because ModeS, ModeCode and mcs
    // are read from columns of their own.
    const TStatistik s = alsStatistik(rec);
    return s.mcs ? s.ModeS.str() : qddata::zeichenSpalte(s.ModeCode);
}
void autoreEin(TStatistik &s, const QString &w)
{
    s.autore = w.toInt();
}

// A column of the table: how it is read into the record and written from it (nullptr: not
// that way).
struct TStatSpalte
{
    const char *name;
    void (*ein)(TStatistik &s, const QString &w);
    QString (*aus)(const uint8_t *rec);
};
using qddata::feldSpalte;
// The names must match the columns listed in tabelle. They need not equal the field names:
// confirmed belongs to the field confirm, while confirms is a separate text.
constexpr TStatSpalte kSpalten[] = {
    {"autore", autoreEin, nullptr},
    {"STyp", spalteEin<&TStatistik::STyp>, feldSpalte<&TStatistik::STyp>},
    {"Modecode", spalteEin<&TStatistik::ModeCode>, feldSpalte<&TStatistik::ModeCode>},
    {"Bandcode", spalteEin<&TStatistik::BandCode>, feldSpalte<&TStatistik::BandCode>},
    {"SName", spalteEin<&TStatistik::SName>, feldSpalte<&TStatistik::SName>},
    {"DXCC", spalteEin<&TStatistik::DXCC>, feldSpalte<&TStatistik::DXCC>},
    {"ModeS", spalteEin<&TStatistik::ModeS>, feldSpalte<&TStatistik::ModeS>},
    {"confirms", spalteEin<&TStatistik::confirms>, feldSpalte<&TStatistik::confirms>},
    {"worked", spalteEin<&TStatistik::worked>, feldSpalte<&TStatistik::worked>},
    {"confirmed", spalteEin<&TStatistik::confirm>, feldSpalte<&TStatistik::confirm>},
    {"EUWorked", spalteEin<&TStatistik::EuWorked>, feldSpalte<&TStatistik::EuWorked>},
    {"EUconfirm", spalteEin<&TStatistik::EuConfirm>, feldSpalte<&TStatistik::EuConfirm>},
    {"amcs", mcsEin, mcsAus},
    {"ModecodeModeS", nullptr, modeSAus},
};

// The columns of the table: every field has its own column, there is no record blob.
void zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer, TSqLiteDriver *)
{
    if (!WorkBuffer)
        return;
    if (InBuffer) {
        // A fresh record is filled instead of the old buffer, so nothing of the previous row
        // survives. The buffer must have room for a whole TStatistik.
        TStatistik s;
        for (const TStatSpalte &c : kSpalten)
            if (c.ein)
                c.ein(s, Felder.getWert(QLatin1String(c.name)));
        std::memcpy(WorkBuffer, &s, sizeof s);
        return;
    }
    for (const TStatSpalte &c : kSpalten)
        if (c.aus)
            Felder.SetWert(QLatin1String(c.name), c.aus(WorkBuffer));
}

} // namespace

// ---------------------------------------------------------------- ToDatStatistik

TTabelle ToDatStatistik::tabelle(int32_t projectNr)
{
    TTabelle t(TabellenName(projectNr), sizeof(TStatistik), kKeys,
               {"autore:longint:KEY", "STyp:ansichar:KEY", "SName:string:KEY",
                "Modecode:ansichar:KEY", "Bandcode:ansichar:KEY", "ModeS:string:KEY",
                "amcs:ansichar:KEY", "DXCC:string:KEY", "ModecodeModeS:string:KEY",
                "worked:longint", "confirmed:longint", "confirms:string", "EUWorked:longint",
                "EUconfirm:longint"},
               zuordnen, eTreiberTabUserStatistik);
    t.datei = (oSetups ? oSetups->getDirs()->DirStatistik : QString()) + t.name;
    t.konvert = eTreiberKonvertNo;
    t.netz = true;
    return t;
}

QString ToDatStatistik::GetDatName(enumStatistik was)
{
    return was == eStatistikVX ? QStringLiteral("VXST") : QString();
}

QString ToDatStatistik::TabellenName(int32_t projectNr)
{
    return GetDatName(eStatistikVX) + oStrings().NullStr(projectNr, 4);
}

int32_t ToDatStatistik::projektNr(TdbProject *p)
{
    return p ? p->autore() : 0;
}

// Samples the start of key 7 and renumbers the whole table if the sample fails. Gaps pass: 1, 3, 4
// is accepted, but 1, 2, 2 is not, nor is a start at 2. An empty table passes too, since trErste
// fails and neu stays false. Rows after the sample are not looked at, which spares a large table
// the full walk.
void ToDatStatistik::pruefeNummern(TdbTreiber *tr, bool MitMeldung)
{
    const auto nummer = [tr] {
        int32_t a = 0;
        if (const uint8_t *p = tr->trGetPRec(false))
            std::memcpy(&a, p + offsetof(TStatistik, autore), 4);
        return a;
    };
    // The numbers start at 1 and none of the first 103 repeats.
    bool neu = false;
    if (tr->trErste(7, eDBLimit1, QString())) {
        int32_t vorher = nummer();
        neu = vorher != 1;
        for (int i = 0; i < 102 && !neu && tr->trNaechste(7); ++i) {
            const int32_t a = nummer();
            neu = a == vorher;
            vorher = a;
        }
    }
    if (!neu)
        return;
    if (MitMeldung) {
        oMessages().qvWeiter(
            Sprachtext(QStringLiteral("Statistik")), Sprachtext(QStringLiteral("Dateiüberprüfung")),
            Sprachtext(QStringLiteral("Der Index der Statistik-Datei wird jetzt neu aufgebaut.")),
            false);
        // Lets the notice appear before the loop below keeps the event loop from running.
        QCoreApplication::processEvents();
    }
    int32_t n = 0;
    // The walk uses key 1, which does not contain autore, so a changed number does not move the
    // row within the order being walked. Rows are numbered 1, 2, 3 in the order of STyp, SName,
    // Modecode and Bandcode.
    for (bool ok = tr->trErste(1, eDBLimitAll, QString()); ok; ok = tr->trNaechste(1)) {
        ++n;
        if (uint8_t *p = tr->trGetPRec(false))
            std::memcpy(p + offsetof(TStatistik, autore), &n, 4);
        tr->trChange(eDBChangeStd, 0);
    }
}

// A successful call takes one use of the project's table, which Close gives back for the same
// project. A set without eStatistikVX opens nothing and still counts as success.
bool ToDatStatistik::Open(TdbProject *dbProjectFest, enumsetStatistik was,
                          std::unique_ptr<TdbTreiber> &TreiberLocal, bool MitMeldung,
                          enumTreiberTyp TreiberTyp)
{
    if (!(was & statistikBit(eStatistikVX)))
        return true;
    const int32_t nr = projektNr(dbProjectFest);
    StatDriverItem &e = DatStatistik[nr];
    const TTabelle t = tabelle(nr);
    const uint8_t r = qddata::oeffneTabelle(*this, t, e.Treiber, TreiberLocal, TreiberTyp);
    if (r == 2) {
        // The lookup above creates the entry on first use, so a failed open removes it again, but
        // only if nobody else is using it.
        if (e.nutzer == 0)
            DatStatistik.erase(nr);
        return false;
    }
    ++e.nutzer;
    // The check and the automatic key apply to an ISAM driver with a record buffer, and only when
    // oeffneTabelle returned 0. Numbers are repaired before SetAutoKey_ receives key 7 and the
    // address of autore inside that buffer.
    if (r == 0 && TreiberTyp == eTreiberIsam && e.Treiber->IsamRec) {
        InitFlush(e.Treiber.get(), false, TreiberTyp);
        pruefeNummern(e.Treiber.get(), MitMeldung);
        SetAutoKey_(e.Treiber.get(), 7, e.Treiber->IsamRec + offsetof(TStatistik, autore),
                    TreiberTyp);
    }
    return true;
}

void ToDatStatistik::Close(TdbProject *dbProjectFest, enumsetStatistik was, bool closekomplett,
                           std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (!DBIstInitialisiert(TreiberTyp) || !(was & statistikBit(eStatistikVX)))
        return;
    const auto it = DatStatistik.find(projektNr(dbProjectFest));
    if (it == DatStatistik.end())
        return;
    StatDriverItem &e = it->second;
    closeTreiber(TreiberTyp, e.Treiber, closekomplett, TreiberLocal);
    // With two users on one driver, the first Close lowers nutzer from 2 to 1 and stops here; the
    // second reaches 0 and goes on.
    if (--e.nutzer > 0 && e.Treiber)
        return;
    // The last user releases the table.
    closeTreiber(TreiberTyp, e.Treiber, true, TreiberLocal);
    DatStatistik.erase(it);
}

TdbTreiber *ToDatStatistik::getDat(TdbProject *dbProjectFest, bool MitMeldung)
{
    const int32_t nr = projektNr(dbProjectFest);
    const auto it = DatStatistik.find(nr);
    if (it != DatStatistik.end() && it->second.Treiber)
        return it->second.Treiber.get();
    if (MitMeldung && oSetups && oSetups->GetGlobCall() == kDemoRufzeichen)
        oMessages().qvHinweis(QStringLiteral("Datenbank"), QStringLiteral("Statistik"),
                              QStringLiteral("Datenbank nicht initialisiert (-1 ") +
                                  QString::number(nr) + QLatin1Char(')'),
                              false);
    return nullptr;
}

TdbTreiber *ToDatStatistik::GetDB(TdbProject *dbProjectFest, enumStatistik was,
                                  enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                                  bool MitMeldung)
{
    // For SQLite the shared drivers in DatStatistik are not consulted; treiberFuer then gets
    // nullptr and the caller's TreiberLocal.
    const bool eigen = TreiberTyp != eTreiberSQLite && was == eStatistikVX;
    return qddata::treiberFuer(eigen ? getDat(dbProjectFest, MitMeldung) : nullptr, TreiberTyp,
                               TreiberLocal);
}

// ---------------------------------------------------------------- TdbStatistikBase

TdbStatistikBase::TdbStatistikBase(TdbProject *dbProjectFest_, enumStatistik Typ_,
                                   enumTreiberTyp TreiberTyp_)
    : TdbSatz(TreiberTyp_), Typ(Typ_), dbProjectFest(dbProjectFest_)
{
    // The first getDB merely asks whether a driver exists, so its message is held back. If there
    // is none, this object opens the table and mitopendb makes the destructor close it. If one is
    // found, nutzer is not raised, and this object depends on the use held by whoever opened the
    // table.
    ohnegetDBMeldung = true;
    if (!getDB())
        mitopendb = Typ != eStatistikVX ||
                    (oDatStatistik && oDatStatistik->Open(dbProjectFest, statistikBit(Typ),
                                                          TreiberLocal, true, TreiberTyp));
    ohnegetDBMeldung = false;
}

TdbStatistikBase::~TdbStatistikBase()
{
    if (mitopendb && oDatStatistik)
        oDatStatistik->Close(dbProjectFest, statistikBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbStatistikBase::getDB()
{
    if (LockedDrv)
        return LockedDrv;
    if (!oDatStatistik || Typ != eStatistikVX)
        return nullptr;
    return oDatStatistik->GetDB(dbProjectFest, Typ, TreiberTyp, TreiberLocal.get(),
                                !ohnegetDBMeldung);
}

// Switches this object to direct work on the ISAM driver; with other drivers, or when already
// locked, nothing happens. Neither pointer is owned, so the table must stay open for as long as
// the locked object is used.
void TdbStatistikBase::LockDB()
{
    if (!istIsam() || LockedDrv)
        return;
    TdbTreiber *db = getDB();
    if (!db)
        return;
    LockedRec = db->trGetPRec(false);
    LockedDrv = db;
}

uint8_t *TdbStatistikBase::GetDBRec(bool erzwingen)
{
    if (LockedRec)
        return LockedRec;
    if (Typ != eStatistikVX)
        return nullptr;
    return getPRec(erzwingen);
}

void TdbStatistikBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (Typ != eStatistikVX)
        return;
    // While locked, this copy brings iRecStatistik up to date with the driver's buffer. If loading
    // fails, neuRecStatistik stays untouched, as it does with updateNeuRec false, which keeps
    // changes not yet written.
    if (LockedRec)
        iRecStatistik = alsStatistik(LockedRec);
    else if (!satzLaden(&iRecStatistik, sizeof iRecStatistik, erzwingen))
        return;
    if (updateNeuRec)
        neuRecStatistik = iRecStatistik;
}

bool TdbStatistikBase::Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    if (index == 0)
        index = 1;
    if (LockedDrv) {
        // trNaechste needs the key again, so it is kept for Naechste; a locked walk therefore has
        // to begin with Erste or Finde_.
        laufindex = index;
        return LockedDrv->trErste(index, dbLimit, SQLZusatz);
    }
    return TdbBase::Erste(index, dbLimit, SQLZusatz);
}

bool TdbStatistikBase::Finde_(const QString &s, int index, bool updateNeuRec,
                              const QString &SQLZusatz)
{
    if (LockedDrv) {
        // This only positions the driver: updateNeuRec has no effect here, and iRecStatistik
        // follows only after reload_.
        const bool r = LockedDrv->trFinde(index, s, eDBLimit1, SQLZusatz);
        laufindex = index;
        return r;
    }
    return Finde(s, index, updateNeuRec, eDBLimit1, SQLZusatz);
}

bool TdbStatistikBase::Naechste(bool mitFindeIntern, bool mitFuelleRec)
{
    if (LockedDrv)
        return LockedDrv->trNaechste(laufindex);
    return TdbBase::Naechste(mitFindeIntern, mitFuelleRec);
}

QString TdbStatistikBase::getHauptKeyStr()
{
    // The number comes from iRecStatistik, so on a locked object it may belong to an earlier row
    // until reload_ has run.
    return oStrings().int2link(iRecStatistik.autore, istIsam());
}

bool TdbStatistikBase::Change(enumDBChangeTyp Fast)
{
    if (LockedDrv)
        return LockedDrv->trChange(Fast, 0);
    if (Typ != eStatistikVX || !satzAendern(&neuRecStatistik, sizeof neuRecStatistik, Fast, 0,
                                            ToDatStatistik::GetDatName(Typ), nullptr))
        return false;
    // Taken over only after success, so a failed write leaves the old row in iRecStatistik.
    iRecStatistik = neuRecStatistik;
    return true;
}

bool TdbStatistikBase::Add(enumDBAddTyp Fast)
{
    if (LockedDrv)
        return LockedDrv->trAdd(Fast, 0);
    if (Typ != eStatistikVX) {
        ClearPrim();
        return false;
    }
    if (!satzNeu(&neuRecStatistik, sizeof neuRecStatistik, Fast, 0,
                 ToDatStatistik::GetDatName(Typ), nullptr, int(offsetof(TStatistik, autore))))
        return false;
    iRecStatistik = neuRecStatistik;
    return true;
}

void TdbStatistikBase::Clear()
{
    if (LockedDrv) {
        LockedDrv->trClear();
        return;
    }
    ClearPrim();
    // Both copies are emptied together, so that no value of the previous row slips into the next
    // Add.
    if (Typ == eStatistikVX)
        iRecStatistik = neuRecStatistik = TStatistik{};
}

// Gives a copy of the values a write would use: the driver's buffer when locked, otherwise
// neuRecStatistik. For another Typ the record is blank.
TStatistik TdbStatistikBase::arbeitsRec() const
{
    if (LockedRec)
        return alsStatistik(LockedRec);
    return Typ == eStatistikVX ? neuRecStatistik : TStatistik{};
}

// Code that tests mcs should ask whether it is set, as mcsModeSBand and modeSAus do, and not
// compare it with kMcsEinzel, since the mark differs between the drivers.
void TdbStatistikBase::setMcs(char c)
{
    // SQLite keeps the single-mode mark as the digit one.
    if (c == kMcsEinzel && !istIsam())
        c = '1';
    setze<&TStatistik::mcs>(c);
}
