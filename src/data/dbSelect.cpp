#include "data/dbSelect.h"

#include "base/Dienst.h"
#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "data/oSetups.h"

#include <cstring>

ToDatSelect *oDatSelect = nullptr;

namespace {
constexpr int kKeyAutore = 1, kKeyRef = 2;

TSelect alsSatz(const uint8_t *rec)
{
    TSelect r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}
} // namespace

// ---------------------------------------------------------------- ToDatSelect

const QStringList &ToDatSelect::felder()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Ref:longint:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatSelect::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TSelect r = alsSatz(rec);
    switch (keyNr) {
    case kKeyAutore:
        return IFDLongToKey(r.autore);
    case kKeyRef:
        return IFDLongToKey(r.Ref);
    default:
        return QByteArray();
    }
}

void ToDatSelect::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                           TSqLiteDriver *)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(TSelect, autore), &a, 4);
        return;
    }
    const TSelect r = alsSatz(WorkBuffer);
    // A row without a number yet gets its number from the database.
    Felder.SetWert(QStringLiteral("autore"), r.autore ? QString::number(r.autore) : QString());
    Felder.SetWert(QStringLiteral("Ref"), QString::number(r.Ref));
}

QString ToDatSelect::GetDatName(enumSelect was)
{
    return was == eSelect ? QStringLiteral("QDSELECT") : QString();
}

bool ToDatSelect::Open(enumsetSelect was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    if (!(was & selectBit(eSelect)))
        return true;
    ToKeys keys;
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    keys.add(5, true, QStringLiteral("Ref"));
    if (!dbTreiberSelect)
        dbTreiberSelect = std::make_unique<TdbTreiber>();
    const QString name = GetDatName(eSelect);
    // The ISAM file lies in the sixth folder of the settings; the SQLite table in the data
    // folder with the other user data (the first table of a database names its folder).
    const ToSetupDirs *dirs = oSetups ? oSetups->getDirs() : nullptr;
    const QString ordner = !dirs                        ? QString()
                           : TreiberTyp == eTreiberIsam ? dirs->DirDiplom
                                                        : dirs->DirDaten;
    const uint8_t r = initTreiber(TreiberTyp, dbTreiberSelect, int(sizeof(TSelect)),
                                  int(sizeof(TSelect)), name, ordner + name, keys.getLen(), keyFunc,
                                  false, eTreiberTabUserDaten, eTreiberKonvertAutokey, felder(),
                                  zuordnen, TreiberLocal, nullptr, &keys, nullptr);
    if (r == 2)
        return false;
    if (TreiberTyp == eTreiberIsam)
        SetAutoKey_(dbTreiberSelect.get(), kKeyAutore,
                    dbTreiberSelect->IsamRec + offsetof(TSelect, autore), TreiberTyp);
    return true;
}

void ToDatSelect::Close(enumsetSelect was, bool closekomplett,
                        std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if ((was & selectBit(eSelect)) && dbTreiberSelect) {
        closeTreiber(TreiberTyp, dbTreiberSelect, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberSelect.reset();
    }
}

TdbTreiber *ToDatSelect::GetDB(enumSelect was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eSelect)
        r = dbTreiberSelect.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbSelectBase

TdbSelectBase::TdbSelectBase(enumSelect Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatSelect)
        mitopendb = oDatSelect->Open(selectBit(Typ), TreiberLocal, TreiberTyp);
}

TdbSelectBase::~TdbSelectBase()
{
    if (mitopendb && oDatSelect)
        oDatSelect->Close(selectBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbSelectBase::getDB()
{
    return oDatSelect ? oDatSelect->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
}

void TdbSelectBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (Typ != eSelect)
        return;
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(&iRecSelect, p, sizeof iRecSelect);
    if (updateNeuRec)
        neuRecSelect = iRecSelect;
}

QString TdbSelectBase::getHauptKeyStr()
{
    return oStrings().int2link(iRecSelect.autore, TreiberTyp == eTreiberIsam);
}

bool TdbSelectBase::Change(enumDBChangeTyp Fast)
{
    if (Typ != eSelect || !getDB() || !FindeAktuell(false))
        return false;
    uint8_t *p = getDB()->trGetPRec(false);
    if (!p)
        return false;
    std::memcpy(p, &neuRecSelect, sizeof neuRecSelect);
    if (!ChangePrim(Fast, 0))
        return false;
    iRecSelect = neuRecSelect;
    return true;
}

bool TdbSelectBase::Add(enumDBAddTyp Fast)
{
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db && Typ == eSelect ? db->trGetPRec(false) : nullptr;
    if (!p)
        return false;
    std::memcpy(p, &neuRecSelect, sizeof neuRecSelect);
    if (!AddPrim(Fast, 0))
        return false;
    int32_t nr = 0;
    if (db->SqLiteTreiber && !db->IsamTreiber)
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else if (const uint8_t *q = db->trGetPRec(false))
        std::memcpy(&nr, q + offsetof(TSelect, autore), 4);
    neuRecSelect.autore = nr;
    iRecSelect = neuRecSelect;
    return true;
}

void TdbSelectBase::Clear()
{
    ClearPrim();
    if (Typ == eSelect)
        iRecSelect = neuRecSelect = TSelect{};
}

void TdbSelectBase::setRec(const TSelect &rec)
{
    if (Typ != eSelect)
        return;
    neuRecSelect = rec;
    iRecSelect = rec;
}

// ---------------------------------------------------------------- TdbSelect

bool TdbSelect::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutore, true, eDBLimitAll,
                 QString());
}

bool TdbSelect::FindeRef(int32_t aRef)
{
    return Finde(oStrings().int2link(aRef, TreiberTyp == eTreiberIsam), kKeyRef, true, eDBLimitAll,
                 QString());
}

namespace qddata {

void startDatSelect()
{
    qdbase::starteDienst(oDatSelect);
}

void stopDatSelect()
{
    qdbase::stoppeDienst(oDatSelect);
}

} // namespace qddata
