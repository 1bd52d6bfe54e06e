/*
 * Moves QSO records of one project between memory and the table driver that oDatQSO hands out.
 * neuRecVx3 takes the edits and iRecVx3 supplies the main key; iRecZ2000 and neuRecZ2000 do the
 * same for the eQSOLA2000 layout. A write copies the edited record into the driver's buffer and,
 * once stored, into the key record as well. With Isam, LockDB can bind the object straight to
 * driver buffers; edits then run over the copy gebundenRec, which AktRecZurueck must hand back.
 * TdbQSO adds the flush mode, the QSO counts held in the project, and access to fields by column
 * number.
 */
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/dbSetup.h"
#include "qso/QSOPrefix.h"
#include "projects/dbProjectTabelle.h"
#include "qso/Baender.h"
#include "qso/QSOFeldFormat.h"
#include "qso/dbQSO.h"

#include <cmath>
#include <cstddef>
#include <cstring>

using namespace qdqso;

// ---------------------------------------------------------------- TdbQSOBase

TdbQSOBase::TdbQSOBase(TdbProject *dbProjectFest_, enumQSO Typ_, enumTreiberTyp TreiberTyp_,
                       bool keinTest)
    : TdbBase(Typ_ == eQSOLVX3 && !keinTest ? TestVXTreiber() : TreiberTyp_),
      dbProjectFest(dbProjectFest_), Typ(Typ_), keintest(keinTest)
{
    // The flag is up just for the probe and the opening below, and is down again before the
    // constructor ends.
    ohnegetDBMeldung = true;
    // A table that getDB already finds is used as it stands. mitopendb records that this object
    // did the opening, and the destructor relies on it.
    if (!getDB() && oDatQSO)
        mitopendb = oDatQSO->Open(dbProjectFest, qsoBit(Typ), TreiberLocal, TreiberTyp, !keintest);
    ohnegetDBMeldung = false;
}

TdbQSOBase::~TdbQSOBase()
{
    // Closes just what the constructor opened; a table that was open before this object existed
    // stays open for its other users.
    if (mitopendb && oDatQSO)
        oDatQSO->Close(dbProjectFest, qsoBit(Typ), false, TreiberLocal, TreiberTyp, !keintest);
}

TdbTreiber *TdbQSOBase::getDB()
{
    // Once LockDB has bound a driver, it is returned without asking oDatQSO again.
    if (Typ == eQSOLVX3 && LockedDrv)
        return LockedDrv;
    return oDatQSO ? oDatQSO->getDB(dbProjectFest, Typ, TreiberTyp, TreiberLocal.get(), !keintest)
                   : nullptr;
}

const TQSOProjekt &TdbQSOBase::projektKontext()
{
    // Built at the first call and reused by later ones. Without a project the context is an empty
    // one, so callers get a valid reference either way.
    if (!kontext)
        kontext = std::make_unique<TQSOProjekt>(dbProjectFest ? QSOProjektAus(*dbProjectFest)
                                                              : TQSOProjekt{});
    return *kontext;
}

TLogbuchQd *TdbQSOBase::DirektRec()
{
    // With SQLite the edit record itself is handed out. The caller may write anywhere in it, so
    // neuRecHoch goes to the full size and the next shorter read clears the whole tail.
    if (TreiberTyp == eTreiberSQLite) {
        neuRecHoch = kLogbuchQdGroesse;
        return neuRecVx3.get();
    }
    // The pointer leads to the copy gebundenRec, not to the driver's buffer: changes made through
    // it count once AktRecZurueck has run.
    return const_cast<TLogbuchQd *>(DirektRecLesen());
}

const TLogbuchQd *TdbQSOBase::DirektRecLesen()
{
    if (TreiberTyp == eTreiberSQLite)
        return neuRecVx3.get();
    // Without a bound record driver there is nothing to read directly, and null tells AktRec and
    // AktRecLesen to fall back on neuRecVx3.
    const uint8_t *p = LockedRec ? LockedRec->trGetPRec(false) : nullptr;
    if (!p)
        return nullptr;
    // The copy is refreshed at each call, so edits not yet handed back by AktRecZurueck are
    // overwritten here.
    std::memcpy(gebundenRec.get(), p, sizeof(TLogbuchQd));
    return gebundenRec.get();
}

TLogbuchQd *TdbQSOBase::AktRec()
{
    TLogbuchQd *r = DirektRec();
    if (r)
        return r;
    // Same reason as in DirektRec: a writable pointer may leave data up to the end of the record.
    neuRecHoch = kLogbuchQdGroesse;
    return neuRecVx3.get();
}

const TLogbuchQd *TdbQSOBase::AktRecLesen()
{
    // Reading leaves nothing behind to clear, so unlike AktRec this path does not touch
    // neuRecHoch.
    const TLogbuchQd *r = DirektRecLesen();
    return r ? r : neuRecVx3.get();
}

void TdbQSOBase::AktRecZurueck()
{
    // With SQLite, or with no binding, the edits already sit in neuRecVx3 and need no copying
    // back.
    if (TreiberTyp == eTreiberSQLite || !LockedRec)
        return;
    if (uint8_t *p = LockedRec->trGetPRec(false))
        std::memcpy(p, gebundenRec.get(), sizeof(TLogbuchQd));
}

void TdbQSOBase::LockDB(bool lock)
{
    Q_UNUSED(lock); // the binding lasts as long as the object
    if (TreiberTyp != eTreiberIsam || !vollesFormat() || !oDatQSO)
        return;
    // The old binding is dropped first; otherwise getDB below would return the old LockedDrv
    // instead of asking oDatQSO.
    LockedDrv = nullptr;
    LockedRec = nullptr;
    TdbTreiber *drv = getDB();
    TdbTreiber *rec = oDatQSO->recordDriver(dbProjectFest, eLbLog, TreiberTyp, TreiberLocal.get());
    // Both drivers are bound or neither: Change and Add write through LockedDrv but take the
    // length from LockedRec.
    if (drv && rec) {
        LockedDrv = drv;
        LockedRec = rec;
    }
}

bool TdbQSOBase::GetDBRec(TLogbuchQd &r)
{
    // r is left as it was when the result is false. The second attempt, through getPRec, serves
    // the eQSOLVX3 layout when no direct record is available.
    if (const TLogbuchQd *d = DirektRecLesen()) {
        r = *d;
        return true;
    }
    if (Typ == eQSOLVX3)
        if (const uint8_t *p = getPRec(false)) {
            std::memcpy(&r, p, sizeof r);
            return true;
        }
    return false;
}

namespace {

// Head plus used length of the bound record: the bytes a write stores.
int32_t arbeitsLaenge(TdbTreiber *rec)
{
    // The length field is copied out because p is a plain byte pointer with no promised alignment.
    // With no record the result is the length of the head alone, and a length outside 0 to
    // kLBGroesse is clamped.
    int32_t n = 0;
    if (const uint8_t *p = rec ? rec->trGetPRec(false) : nullptr)
        std::memcpy(&n, p + offsetof(TLogbuchQd, LBLaenge), 4);
    return qBound(0, n, kLBGroesse) + kQSOKopf;
}

} // namespace

namespace {

// Copies the first n bytes of a record read and clears what an earlier, longer record left
// behind them (hoch: the target is zero from there on).
void kopiereBelegt(TLogbuchQd &ziel, int &hoch, const uint8_t *p, int n)
{
    // Example: with hoch at 900 and a read of n = 600, bytes 600 to 899 are cleared and hoch drops
    // to 600. A following read of 700 bytes then has nothing to clear.
    auto *z = reinterpret_cast<uint8_t *>(&ziel);
    std::memcpy(z, p, size_t(n));
    if (hoch > n)
        std::memset(z + n, 0, size_t(hoch - n));
    hoch = n;
}

} // namespace

void TdbQSOBase::reload_(bool updateNeuRec, bool updateIRec, bool erzwingen)
{
    if (!updateNeuRec && !updateIRec)
        return;
    TdbTreiber *db = getDB();
    // Stays -1 if the driver reports no length, which is taken below as a whole record.
    int laenge = -1;
    const uint8_t *p = db ? db->trLeseRec(erzwingen, laenge) : nullptr;
    if (!p)
        return;
    // A reported length is held between kQSOKopf and kLogbuchQdGroesse, so the head is copied in
    // any case and the target is not overrun. Each target has its own high mark, because the two
    // may have been filled by different reads.
    if (vollesFormat()) {
        // Past the bytes read the record is zero: only they are copied.
        const int n = laenge < 0 ? kLogbuchQdGroesse : qBound(kQSOKopf, laenge, kLogbuchQdGroesse);
        if (updateIRec)
            kopiereBelegt(*iRecVx3, iRecHoch, p, n);
        if (updateNeuRec)
            kopiereBelegt(*neuRecVx3, neuRecHoch, p, n);
    } else if (Typ == eQSOLA2000) {
        // This layout has a fixed size, so it is copied whole and needs no high mark.
        if (updateIRec)
            std::memcpy(&iRecZ2000, p, sizeof iRecZ2000);
        if (updateNeuRec)
            std::memcpy(&neuRecZ2000, p, sizeof neuRecZ2000);
    }
}

QString TdbQSOBase::getHauptKeyStr()
{
    const bool isam = TreiberTyp == eTreiberIsam;
    // The key comes from iRecVx3, not from the edit record, so an edit in progress does not change
    // which row is meant.
    if (vollesFormat())
        return oStrings().link2KeyStr(iRecVx3->autore, isam);
    if (Typ != eQSOLA2000)
        return QString();
    const QString call = iRecZ2000.amCall.str();
    const auto &p = qdqso::prefixDienst();
    // Without the prefix service the call is used as written.
    const QString basis = p.callAusCall ? p.callAusCall(call) : call;
    // This layout has no number as its key: call (14 wide), date and time together name the QSO,
    // in the sort form of the driver in use.
    return oStrings().PadCut(basis, 14, isam) + sqlTrenner() +
           oDates().DateToSortString(iRecZ2000.amDatum, isam) + sqlTrenner() +
           oDates().TimeToSortString(iRecZ2000.amUTCf, isam);
}

// Shared end of Change and Add: p is the driver's buffer, prim the actual write, which is given
// the number of bytes to store. iRec is updated after success alone, so after a failed write it
// still names the old row.
template <typename Prim> bool TdbQSOBase::schreibeNeu(uint8_t *p, bool hinzu, Prim prim)
{
    if (Typ == eQSOLA2000) {
        std::memcpy(p, &neuRecZ2000, sizeof neuRecZ2000);
        // The fixed layout passes 0 instead of a computed length.
        if (!prim(0))
            return false;
        iRecZ2000 = neuRecZ2000;
        return true;
    }
    if (!vollesFormat())
        return false;
    std::memcpy(p, neuRecVx3.get(), sizeof(TLogbuchQd));
    // The used part of the field block plus the head is stored: with LBLaenge = 120 that is
    // kQSOKopf + 120 bytes. The clamp guards against a damaged length field.
    if (!prim(qBound(0, neuRecVx3->LBLaenge, kLBGroesse) + kQSOKopf))
        return false;
    // The number of a new QSO is known after the write and not before. It is fetched into
    // neuRecVx3 ahead of the copy to iRecVx3, so that both records carry it.
    if (hinzu) {
        if (TreiberTyp == eTreiberSQLite)
            neuRecVx3->autore = std::abs(getWorkRefNr());
        else
            std::memcpy(&neuRecVx3->autore, p + 4, 4);
    }
    *iRecVx3 = *neuRecVx3;
    // The contents are now equal, so the high mark must be equal too.
    iRecHoch = neuRecHoch;
    return true;
}

bool TdbQSOBase::Change(enumDBChangeTyp Fast)
{
    // A bound object writes what the driver's buffer holds; neuRecVx3 plays no part, so edits must
    // have gone through AktRecZurueck before.
    if (LockedDrv)
        return LockedDrv->trChange(Fast, arbeitsLaenge(LockedRec));
    // The driver has to stand on the current record before its buffer is overwritten and stored.
    if (!FindeAktuell(false))
        return false;
    // The row of the QSO's number: none after Clear (number 0) or once another object deleted
    // it; the write would otherwise land on the row last read.
    if (TreiberTyp == eTreiberSQLite && vollesFormat() && !HauptKeyHatZeile())
        return false;
    uint8_t *p = getPRec(false);
    return p && schreibeNeu(p, false, [&](int n) { return ChangePrim(Fast, n); });
}

bool TdbQSOBase::Add(enumDBAddTyp Fast)
{
    // As in Change, the bound buffer is the source, and the object's own records are not updated
    // from it.
    if (LockedDrv)
        return LockedDrv->trAdd(Fast, arbeitsLaenge(LockedRec));
    ClearPrim();
    if (!getDB())
        return false;
    uint8_t *p = getPRec(false);
    return p && schreibeNeu(p, true, [&](int n) { return AddPrim(Fast, n); });
}

void TdbQSOBase::Clear()
{
    // A bound object clears the driver's side and leaves its own records as they are.
    if (LockedDrv) {
        LockedDrv->trClear();
        return;
    }
    ClearPrim();
    if (vollesFormat()) {
        *iRecVx3 = TLogbuchQd{};
        *neuRecVx3 = TLogbuchQd{};
        // Freshly built records have no leftover bytes, so the next read need not clear a tail.
        iRecHoch = 0;
        neuRecHoch = 0;
    } else if (Typ == eQSOLA2000) {
        iRecZ2000 = TLogBuchZ2000{};
        neuRecZ2000 = TLogBuchZ2000{};
    }
}

TLogbuchQd TdbQSOBase::getRecVx3()
{
    return *AktRecLesen();
}

void TdbQSOBase::setRec(const TLogbuchQd &r)
{
    // r may be one of this object's own records, which is why addresses are compared before each
    // assignment below.
    TLogbuchQd *akt = AktRec();
    if (akt != &r)
        *akt = r;
    // Hands the new contents to the bound driver buffer; without a binding the call does nothing.
    AktRecZurueck();
    if (neuRecVx3.get() != akt && neuRecVx3.get() != &r)
        *neuRecVx3 = r;
    if (iRecVx3.get() != &r)
        *iRecVx3 = r;
    // The whole structure was assigned and its used length is not examined, so both marks take the
    // full size.
    neuRecHoch = kLogbuchQdGroesse;
    iRecHoch = kLogbuchQdGroesse;
}

void TdbQSOBase::setRec(const TLogBuchZ2000 &r)
{
    neuRecZ2000 = r;
    iRecZ2000 = r;
}

int32_t TdbQSOBase::getAutore()
{
    return AktRecLesen()->autore;
}

char TdbQSOBase::Abgleich() const
{
    // Reads the object's own edit record even when a driver is bound; layouts without this field
    // give 0.
    if (Typ == eQSOLVX3 || Typ == eQSOQVX3 || Typ == eQSOQVx3_2)
        return neuRecVx3->abgleich;
    return 0;
}

void TdbQSOBase::setAbgleich(char c)
{
    if (Typ == eQSOLVX3 || Typ == eQSOQVX3 || Typ == eQSOQVx3_2)
        neuRecVx3->abgleich = c;
}

// ---------------------------------------------------------------- TdbQSO

namespace {

enumQSO layoutFuer(TdbProject *p, enumLbWas &was)
{
    // was is a reference to the constructor's parameter. The base class is initialised first, so
    // the change made here is already in place when eLbWas is set from that parameter.
    if (p && p->GetTyp() == eProjectProjectTemp)
        was = eLbQSO;
    return layoutVonZweck(was, p ? p->LogbuchProgramm() : QString());
}

} // namespace

TdbQSO::TdbQSO(TdbProject *dbProjectFest_, enumLbWas eLbWas_, enumDBFlushMode flush_,
               enumTreiberTyp TreiberTyp_, bool keinTest)
    : TdbQSOBase(dbProjectFest_, layoutFuer(dbProjectFest_, eLbWas_), TreiberTyp_, keinTest),
      eLbWas(eLbWas_), flush(flush_)
{
}

TdbQSO::TdbQSO(TdbProject *dbProjectFest_, enumQSO aTyp, enumDBFlushMode flush_,
               enumTreiberTyp TreiberTyp_, bool keinTest)
    : TdbQSOBase(dbProjectFest_, aTyp, TreiberTyp_, keinTest), flush(flush_)
{
}

bool TdbQSO::HatZaehler() const
{
    // Also the guard for zaehler, setzeZaehler and speichereProject, which use dbProjectFest
    // without testing it: ask this first.
    const enumQSO t = GetTyp();
    return dbProjectFest && (t == eQSOLVX3 || t == eQSOQVX3 || t == eQSOLB6 || t == eQSOQVx3_2);
}

int TdbQSO::zaehlerArt() const
{
    // 1 stands for the project's LogbuchAnzahl, 2 for its QSOAnzahl, 0 for a purpose that keeps no
    // count. A purpose not named here falls under 2.
    switch (eLbWas) {
    case eLbLog:
    case eLbExpLog:
    case eLbLog2:
    case eLbQsoEing:
    case eLbLabelLog:
        return 1;
    case eLbQSO2:
    case eLbExpQSO2:
    case eLbDXAW:
    case eLbUndo:
        return 0;
    default:
        return 2;
    }
}

int32_t TdbQSO::zaehler() const
{
    const int a = zaehlerArt();
    return a == 1 ? dbProjectFest->LogbuchAnzahl() : a == 2 ? dbProjectFest->QSOAnzahl() : 0;
}

void TdbQSO::setzeZaehler(int32_t n)
{
    const int a = zaehlerArt();
    if (a == 1)
        dbProjectFest->setLogbuchAnzahl(n);
    else if (a == 2)
        dbProjectFest->setQSOAnzahl(n);
}

void TdbQSO::speichereProject(enumDBChangeTyp Fast)
{
    // Only the count of this table: the rest of the row's buffer may hold edits not finished,
    // and the other count one the run has not made true yet.
    const int a = zaehlerArt();
    dbProjectFest->SpeichereZaehler(flush, Fast, a == 1, a == 2);
}

template <class F> bool TdbQSO::mitFlush(F f)
{
    TdbTreiber *t = getDB();
    if (!t)
        return false;
    // The mode belongs to the driver, which may serve other objects, so the old one is put back
    // after f has run.
    const enumDBFlushMode alt = getFlushPrim(t);
    setFlushPrim(t, flush);
    const bool r = f();
    setFlushPrim(t, alt);
    return r;
}

int TdbQSO::getAnzQSO()
{
    if (!dbProjectFest)
        return 0;
    // Chosen by layout, not by purpose as in zaehlerArt. The counts come from the project without
    // touching the table; just the eQSOLA2000 layout asks the table itself.
    switch (GetTyp()) {
    case eQSOLVX3:
        return dbProjectFest->LogbuchAnzahl();
    case eQSOQVX3:
    case eQSOQVx3_2:
        return dbProjectFest->QSOAnzahl();
    case eQSOLA2000:
        return getDB() ? UsedRecs() : 0;
    default:
        return 0;
    }
}

bool TdbQSO::Change(enumDBChangeTyp Fast)
{
    return mitFlush([&] { return TdbQSOBase::Change(Fast); });
}

bool TdbQSO::Add(enumDBAddTyp Fast, bool MitProjectChange)
{
    const bool r = mitFlush([&] { return TdbQSOBase::Add(Fast); });
    if (HatZaehler()) {
        // Without MitProjectChange the new count stays in the project object, and the caller has
        // to save it, for instance once after a run of additions.
        if (r && zaehlerArt() != 0)
            setzeZaehler(zaehler() + 1);
        if (MitProjectChange)
            speichereProject(eDBChangeFast);
    }
    return r;
}

bool TdbQSO::Loesche()
{
    // LoescheSchnell deletes and lowers the count in memory; this method adds the saving of the
    // project row.
    const bool r = LoescheSchnell();
    if (r && HatZaehler())
        speichereProject(eDBChangeFast);
    return r;
}

bool TdbQSO::LoescheSchnell()
{
    const bool r = mitFlush([&] { return TdbQSOBase::Loesche(); });
    // The test keeps the count from going below 0, and also skips purposes without a count, for
    // which zaehler gives 0.
    if (r && HatZaehler() && zaehler() > 0)
        setzeZaehler(zaehler() - 1);
    return r;
}

bool TdbQSO::LeereTabelle(bool loeschen)
{
    if (!getDB())
        return false;
    const bool r = TdbQSOBase::LeereTabelle(loeschen);
    // Records still held in memory would otherwise show a QSO from the emptied table.
    Clear();
    if (HatZaehler()) {
        setzeZaehler(0);
        speichereProject(eDBChangeStd);
    }
    return r;
}

int TdbQSO::Zaehle(const QString &sqlzusatz, const QString &distinct)
{
    if (!getDB())
        return 0;
    // An empty expression counts every row; only such a plain count is the QSO count.
    const bool voll = distinct.isEmpty() || distinct == QLatin1String("*");
    const int n = TdbQSOBase::Zaehle(sqlzusatz, voll ? QStringLiteral("*") : distinct);
    // A count over the whole table also corrects the stored number: if the project says 120 and
    // the table has 118 rows, 118 is saved. A count with a condition leaves it alone.
    if (sqlzusatz.isEmpty() && voll && HatZaehler()) {
        setzeZaehler(n);
        speichereProject(eDBChangeFast);
    }
    return n;
}

TQSOSatz TdbQSO::satz(TLogBuchZ2000 &z, bool nurLesen)
{
    // In the eQSOLA2000 layout the result points into z, so the caller's z must live as long as
    // the returned value is used.
    const bool alt = GetTyp() == eQSOLA2000;
    if (alt)
        z = getRecZ2000();
    // The codec only reads the record through a reading's pointer.
    TLogbuchQd *rec = nurLesen ? const_cast<TLogbuchQd *>(AktRecLesen()) : AktRec();
    return TQSOSatz{rec, alt ? &z : nullptr};
}

QString TdbQSO::LbGet(uint8_t Wert)
{
    if (!dbProjectFest || GetTyp() == eQSOImportZ98)
        return QString();
    if (GetTyp() != eQSOLA2000) {
        // Without the older program's record to fill.
        const TQSOSatz s{const_cast<TLogbuchQd *>(AktRecLesen()), nullptr};
        return LbGetFeld(projektKontext(), s, Wert, mitAwardFeldern(eLbWas));
    }
    TLogBuchZ2000 z;
    return LbGetFeld(projektKontext(), satz(z, true), Wert, mitAwardFeldern(eLbWas));
}

QString TdbQSO::LbGetBedeutung(uint8_t GlobCNr)
{
    // Just for kDateiTypEigene is the number translated into that logbook's own column; for other
    // types it already is the column.
    if (!dbProjectFest || projektKontext().DateiTyp() != kDateiTypEigene)
        return LbGet(GlobCNr);
    const int32_t f = projektKontext().LogFeld(GlobCNr);
    // LbGet takes an 8-bit number, so a larger one would wrap to another column; 0 or less means
    // no such column.
    return f > 0 && f <= 255 ? LbGet(uint8_t(f)) : QString();
}

QString TdbQSO::Logbuch_GetQSOStr(int index)
{
    bool istDatum = false;
    int32_t tag = 0;
    return Logbuch_GetQSOStr(index, QString(), istDatum, tag);
}

QString TdbQSO::Logbuch_GetQSOStr(int index, const QString &FormatString, bool &IstDatum,
                                  int32_t &IstDatumWert)
{
    IstDatum = false;
    if (!dbProjectFest || GetTyp() == eQSOImportZ98)
        return QString();
    TLogBuchZ2000 z;
    return QSOFeldFormat(projektKontext(), satz(z, true), index, FormatString,
                         mitAwardFeldern(eLbWas), IstDatum, IstDatumWert);
}

bool TdbQSO::Logbuch_SetQSOStr(int index, const QString &qsostr)
{
    if (!dbProjectFest || GetTyp() == eQSOImportZ98)
        return false;
    TLogBuchZ2000 z;
    // In the eQSOLA2000 layout LbSetFeld changes the local copy z, so setRec has to store it
    // afterwards; otherwise the change goes back through AktRecZurueck.
    const TQSOSatz s = satz(z, false);
    const bool r = LbSetFeld(projektKontext(), s, index, qsostr);
    if (s.z2000)
        setRec(z);
    else
        AktRecZurueck();
    return r;
}

QString TdbQSO::getADIFPrim(const QString &wert)
{
    if (!dbProjectFest)
        return QString();
    const TLLogbuch &LL = projektKontext().LL;
    const QString w = oStrings().AnsiUpperCase(wert);
    // Column numbers start at 1, and the first column with this name wins, whatever its case. With
    // no match 0 is passed on.
    int nr = 0;
    for (int i = 1; i <= qdprojects::kDBBlockSpalten && nr == 0; ++i)
        if (oStrings().AnsiUpperCase(LL.DBBlock[i - 1].s.str()) == w)
            nr = i;
    return Logbuch_GetQSOStr(nr);
}

QString TdbQSO::getQSOA2000(int index, const QString &FormatString, bool &istdatum,
                            int32_t &IstDatumWert)
{
    return QSOA2000Text(getRecZ2000(), index, FormatString, istdatum, IstDatumWert);
}

void TdbQSO::setzeEntfernung(const QString &eigLoc, const QString &loc)
{
    double km = 0;
    const auto &f = qsoDienste().LocLoc2Entf;
    // With no service, or when it cannot work out a distance, km is 0.
    if (!f || !f(eigLoc, loc, km))
        km = 0;
    // The long way round is the rest of kLongPathKm: a short path of 5000 gives kLongPathKm -
    // 5000.
    if (LbGet(29).toUpper().contains(QLatin1String("LONGPATH")))
        km = kLongPathKm - km;
    // nearbyint follows the current rounding mode; by default halves go to the even number, so
    // 812.5 becomes 812.
    Logbuch_SetQSOStr(68, oStrings().Str(int32_t(std::nearbyint(km)), 6));
}

bool TdbQSO::LbSet(uint8_t Wert, const QString &s0)
{
    if (!dbProjectFest)
        return false;
    QString s = s0;
    const uint8_t T = projektKontext().DateiTyp();
    // The length of the text decides which time column is meant: "12:34" belongs in 28, "12:34:56"
    // in 44, whichever was asked for.
    if (Wert == 44 && s.size() == 5)
        Wert = 28;
    else if (Wert == 28 && s.size() == 8)
        Wert = 44;
    // The standard type takes the time with seconds. "12:34" given for 44 was moved to 28 above,
    // becomes "12:34:00" here and goes to 44 again.
    if (T == kDateiTypStandard && Wert == 28) {
        if (s.size() == 5)
            s += QStringLiteral(":00");
        Wert = 44;
    }
    int32_t index = dbProjectFest->GlobCNr2Feldindex(Wert);
    // No column for the band here: the frequency column, one number higher, is filled instead,
    // with a frequency found from the band name and the mode in column 16.
    if (index == 0 && projektKontext().istOvadexAlt() && (Wert == 17 || Wert == 40)) {
        index = dbProjectFest->GlobCNr2Feldindex(Wert + 1);
        s = oBaender().BandName2FreqS(s, Logbuch_GetQSOStr(16));
    }
    if (T == kDateiTypStandard) {
        // A name found for the code is stored in column 9 in place of the code; an unknown code
        // stays in column 50.
        if (index == 50 && qsoDienste().CountyName) {
            const QString name = qsoDienste().CountyName(s);
            if (!name.isEmpty()) {
                s = name;
                index = 9;
            }
        }
        // The band is kept as a frequency, so a band name is converted, with the mode as a help,
        // and sent to column 18.
        if (Wert == 17) {
            index = 18;
            s = oBaender().BandName2FreqS(s, Logbuch_GetQSOStr(16));
        } else if (Wert == 18) {
            s.replace(QLatin1Char('.'), QLatin1Char(','));
            // Text that is no number is tried as the name of a frequency, and replaced just when
            // that gives a value above 0.
            if (!s.isEmpty() && !oStrings().IstZahl(s, false) && oBaender().FreqName2Freq(s) > 0)
                s = oStrings().FloatToStr(oBaender().FreqName2Freq(s));
        }
        // Notes keep the tagged entry's limit for every own call.
    }
    bool r = true;
    // This column is written without comparing first; others are written when the text differs, so
    // an unchanged field leaves the record alone.
    if (T == kDateiTypOvadexAlt && Wert == 36)
        r = Logbuch_SetQSOStr(index, s);
    else if (Logbuch_GetQSOStr(index) != s)
        r = Logbuch_SetQSOStr(index, s);
    // The time is also held in binary form in the older record, which is set here to agree with
    // the text.
    if (T == kDateiTypOvadexAlt && Wert == 44) {
        TLogBuchZ2000 z = getRecZ2000();
        z.amUTCf = oDates().TimeStringToTime(s, QStringLiteral("hh:mm:ss"));
        setRec(z);
    }
    // From here on the distance in column 68 is brought into line with a changed locator. The
    // result r stays that of the field itself.
    if (T != kDateiTypStandard)
        return r;

    // Blank text and the bare "JO51" both count as no locator given.
    auto keinLoc = [](const QString &l) {
        const QString t = l.trimmed();
        return t.isEmpty() || t == QLatin1String("JO51");
    };
    // Column 6 has precedence: column 49 affects the distance just while 6 is empty, and then not
    // for "DL" in column 3, except that a missing locator still clears it.
    if (Wert == 6) {
        if (keinLoc(s))
            Logbuch_SetQSOStr(68, QString());
        else if (!LbGet(42).isEmpty())
            setzeEntfernung(LbGet(42), s);
    } else if (Wert == 49 && LbGet(6).isEmpty()) {
        if (keinLoc(s))
            Logbuch_SetQSOStr(68, QString());
        else if (LbGet(3) != QLatin1String("DL") && !LbGet(42).isEmpty())
            setzeEntfernung(LbGet(42), s);
    } else if (Wert == 42) {
        if (s.trimmed().isEmpty()) {
            Logbuch_SetQSOStr(68, QString());
        } else {
            // Column 42 is the own end of the path; the other end is column 6, or 49 if that is
            // empty.
            QString anderer = LbGet(6);
            if (anderer.isEmpty())
                anderer = LbGet(49);
            if (!anderer.isEmpty() && LbGet(3) != QLatin1String("DL"))
                setzeEntfernung(s, anderer);
        }
    }
    return r;
}
