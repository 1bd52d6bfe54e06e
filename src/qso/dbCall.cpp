/*
 * Reads, edits and writes call-sign records in two layouts, with istCB choosing between the CB and
 * HG buffers. A loaded record lands in the read copy iRec and, if wanted, in the edit copy neuRec.
 * Add and Change put the edit copy into the driver's work record, write its used length and then
 * bring the read copy level. TdbCall adds a look-up cache shared by its objects, which FindeCall
 * fills and asks and a successful write refreshes.
 */
#include "qso/dbCall.h"

#include "base/oStrings.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <optional>

bool callCacheAn = false;

namespace {

// One cached look-up: the record and whether the table had it.
template <class Rec> struct CacheEintrag
{
    Rec rec;
    bool gefunden = false;
};
// Empty until the first look-up through ausCache; inCache does not create the dictionary.
template <class Rec> using CallCache = std::optional<QHash<QString, CacheEintrag<Rec>>>;

CallCache<TCallbuch> &cacheCB()
{
    static CallCache<TCallbuch> c;
    return c;
}

CallCache<CallDat> &cacheHG()
{
    static CallCache<CallDat> c;
    return c;
}

QString cacheKey(const QString &call)
{
    // The last argument is true whatever the engine, so "dl1abc" and "DL1ABC" share one entry on
    // both.
    return oStrings().PadCutUpcase(call, 10, true);
}

// The cached record of key into both copies, with whether the call was found; false when the
// cache does not hold key.
template <class Rec>
bool ausCache(CallCache<Rec> &c, const QString &key, Rec &iRec, Rec &neuRec, bool &gefunden)
{
    if (!c)
        c.emplace();
    const auto it = c->constFind(key);
    if (it == c->constEnd())
        return false;
    // Only the two record copies are filled here; the driver's work record is not touched.
    iRec = neuRec = it->rec;
    gefunden = it->gefunden;
    return true;
}

template <class Rec>
void inCache(CallCache<Rec> &c, const QString &key, const Rec &rec, bool gefunden, bool ersetzen)
{
    // With ersetzen false an existing entry stays, as after a look-up; schreibe passes true
    // because the record has just changed.
    if (c && (ersetzen || !c->contains(key)))
        c->insert(key, {rec, gefunden});
}

} // namespace

namespace qdqso {
void resetCallCache()
{
    cacheCB().reset();
    cacheHG().reset();
}
} // namespace qdqso

// ---------------------------------------------------------------- TdbCallBase

void TdbCallBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    // Without a work record both copies keep their content. The unnamed updateIRec is ignored: the
    // read copy is refreshed regardless, while updateNeuRec false preserves edits not yet written.
    const uint8_t *p = getPRec(erzwingen);
    if (!p)
        return;
    if (istCB()) {
        std::memcpy(&iRecCB, p, sizeof iRecCB);
        if (updateNeuRec)
            neuRecCB = iRecCB;
    } else {
        std::memcpy(&iRecHG, p, sizeof iRecHG);
        if (updateNeuRec)
            neuRecHG = iRecHG;
    }
}

QString TdbCallBase::iCall() const
{
    return istCB() ? iRecCB.cbCALL.str() : iRecHG.CALL.str();
}

void TdbCallBase::setzeICall(const QString &s)
{
    if (istCB())
        iRecCB.cbCALL.setStr(s);
    else
        iRecHG.CALL.setStr(s);
}

QString TdbCallBase::getHauptKeyStr()
{
    // Built from the read copy, so a call sign changed by SetCall does not affect the key until
    // neuNachI has run.
    return oStrings().PadCut(iCall(), 10, TreiberTyp == eTreiberIsam);
}

int TdbCallBase::arbeitsLaenge() const
{
    const int32_t U = istCB() ? neuRecCB.CBLaenge : neuRecHG.CDLaenge;
    // The head is counted even when the area is empty. The clamp keeps a bad length field from
    // giving a size outside the record: -5 counts as 0, and a value above kCallDatenLaenge as that
    // limit.
    return kCallKopfLaenge + std::clamp<int32_t>(U, 0, kCallDatenLaenge);
}

void TdbCallBase::neuNachI()
{
    if (istCB())
        iRecCB = neuRecCB;
    else
        iRecHG = neuRecHG;
}

bool TdbCallBase::neuInArbeit()
{
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    if (istCB())
        std::memcpy(p, &neuRecCB, sizeof neuRecCB);
    else
        std::memcpy(p, &neuRecHG, sizeof neuRecHG);
    return true;
}

bool TdbCallBase::Change(enumDBChangeTyp Fast)
{
    // The order matters: the current record is located first, then the work record is filled, then
    // written. The first failing step ends the chain, and neuNachI is skipped.
    if (!FindeAktuell(false) || !neuInArbeit() || !ChangePrim(Fast, arbeitsLaenge()))
        return false;
    neuNachI();
    return true;
}

bool TdbCallBase::Add(enumDBAddTyp Fast)
{
    ClearPrim();
    if (!getDB() || !neuInArbeit() || !AddPrim(Fast, arbeitsLaenge()))
        return false;
    neuNachI();
    return true;
}

void TdbCallBase::Clear()
{
    ClearPrim();
    if (istCB())
        iRecCB = neuRecCB = TCallbuch{};
    else
        iRecHG = neuRecHG = CallDat{};
}

QString TdbCallBase::Call() const
{
    return istCB() ? neuRecCB.cbCALL.str() : neuRecHG.CALL.str();
}

void TdbCallBase::SetCall(const QString &s)
{
    // FindeCall searches in capitals, so the call has to be stored that way.
    const QString c = oStrings().AnsiUpperCase(s);
    if (istCB())
        neuRecCB.cbCALL.setStr(c);
    else
        neuRecHG.CALL.setStr(c);
}

QString TdbCallBase::feld(uint8_t idHG, uint8_t idCB) const
{
    // An id of 0 means the layout lacks the field. Kennung, with ids 4 and 0, therefore reads
    // empty on a CB kind, and QSLvia, with 0 and 16, on an HG kind.
    if (istCB())
        return idCB ? CallbuchGetFeld(idCB, neuRecCB) : QString();
    return idHG ? CallDatGetFeld(idHG, neuRecHG) : QString();
}

bool TdbCallBase::setFeld(uint8_t idHG, uint8_t idCB, const QString &s)
{
    if (istCB())
        return idCB && CallbuchSetFeld(idCB, s, neuRecCB);
    return idHG && CallDatSetFeld(idHG, s, neuRecHG);
}

QString TdbCallBase::GebDatum() const
{
    const QString g = feld(11, 18);
    // These three stored texts count as no birthday and read as empty; anything else is passed on
    // unchanged.
    if (g == QLatin1String("01.01.1600") || g == QLatin1String("00.01.1600") ||
        g == QLatin1String("2000"))
        return QString();
    return g;
}

// ---------------------------------------------------------------- TdbCall

TdbCall::TdbCall(enumCall aTyp, enumTreiberTyp TreiberTyp_, enumDBFlushMode flush_, const QString &)
    : TdbCallBase(aTyp, TreiberTyp_), flush(flush_)
{
}

bool TdbCall::cacheHolen(const QString &key, bool &gefunden)
{
    // Anything but eCallCB falls through to the HG cache, so the caller must first rule out other
    // kinds, as FindeCall does.
    if (Typ == eCallCB)
        return ausCache(cacheCB(), key, iRecCB, neuRecCB, gefunden);
    return ausCache(cacheHG(), key, iRecHG, neuRecHG, gefunden);
}

void TdbCall::cacheMerken(const QString &key, bool gefunden, bool ersetzen)
{
    if (Typ == eCallCB)
        inCache(cacheCB(), key, iRecCB, gefunden, ersetzen);
    else if (Typ == eCallHG)
        inCache(cacheHG(), key, iRecHG, gefunden, ersetzen);
}

bool TdbCall::FindeCall(const QString &s, bool CacheErlaubt)
{
    if (s.isEmpty()) {
        ClearPrim();
        return false;
    }
    const QString key = cacheKey(s);
    bool gefunden = false;
    // eCallCB2 shares the CB layout but stays out of the cache, since the key holds only the call
    // and could not tell the two tables apart.
    if (callCacheAn && CacheErlaubt && (Typ == eCallCB || Typ == eCallHG) &&
        cacheHolen(key, gefunden))
        return gefunden;
    const bool isam = TreiberTyp == eTreiberIsam;
    // Calls are stored in capitals on both engines.
    const bool r = Finde(isam ? oStrings().PadCutUpcase(s, 10, true) : oStrings().AnsiUpperCase(s),
                         1, true, eDBLimit1, QString());
    if (callCacheAn) {
        // A miss is remembered as well, under the call asked for, so a repeated question can be
        // answered from the cache.
        if (!r) {
            ClearPrim();
            setzeICall(oStrings().AnsiUpperCase(s));
        }
        cacheMerken(key, r, false);
    }
    return r;
}

bool TdbCall::SearchCall(const QString &s, enumDBSearch gleich)
{
    const QString k = oStrings().PadCut(s, 10, TreiberTyp == eTreiberIsam);
    return Search(k, 1, eDBLimit1, gleich, QString());
}

bool TdbCall::SearchGebDatum(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    if (Typ != eCallHG)
        return false;
    return Search(s, 15, dbLimit, gleich, QString());
}

bool TdbCall::schreibe(bool neu, int Fast)
{
    if (!getDB() || oStrings().trim(Call()).isEmpty())
        return false;
    const enumDBFlushMode alt = getFlushPrim();
    // The object's own flush mode holds for this one write; the previous mode is put back whether
    // or not it succeeds.
    setFlushPrim(nullptr, flush);
    // The calls name TdbCallBase explicitly, because the virtual Add and Change lead back into
    // schreibe and would recurse without end.
    const bool r =
        neu ? TdbCallBase::Add(enumDBAddTyp(Fast)) : TdbCallBase::Change(enumDBChangeTyp(Fast));
    setFlushPrim(nullptr, alt);
    // After a successful write neuNachI has made the read copy equal to the edit copy, so
    // cacheMerken stores what was written.
    if (r && callCacheAn)
        cacheMerken(cacheKey(Call()), true, true);
    return r;
}

bool TdbCall::Add(enumDBAddTyp Fast)
{
    return schreibe(true, Fast);
}

bool TdbCall::Change(enumDBChangeTyp Fast)
{
    return schreibe(false, Fast);
}

bool TdbCall::copyFrom(TdbBase *d, enumDBcopyWie wie, bool schnell)
{
    auto *q = dynamic_cast<TdbCallBase *>(d);
    // A null d fails the cast and is refused here too. Only HG records can be copied, and only
    // into an HG table.
    if (!q || q->getTyp() != eCallHG || Typ != eCallHG)
        return false;
    // For eDBcopyAdd d must be another object, as Clear would otherwise empty the source before it
    // is copied.
    if (wie == eDBcopyAdd)
        Clear();
    neuRecHG = q->neuRecHG;
    switch (wie) {
    case eDBcopyAdd:
        return Add(schnell ? eDBAddFast : eDBAddStd);
    case eDBcopyChange:
        return Change(eDBChangeFast);
    // Any other mode only fills the edit buffer and leaves the writing to the caller.
    default:
        return true;
    }
}
