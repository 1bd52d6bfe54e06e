#include "import/dbImporteinstellung.h"

#include "base/Dienst.h"
#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "data/oSetups.h"

#include <cstring>

ToDatImporteinstellung *oDatImporteinstellung = nullptr;

namespace {

constexpr uint8_t kKeyAutoreImport = 1;
constexpr uint8_t kKeyNameImport = 2;

// Reads one field out of a record buffer without casting into it.
template <class T> T feldAus(const uint8_t *rec, size_t ofs)
{
    T t;
    std::memcpy(&t, rec + ofs, sizeof t);
    return t;
}

} // namespace

// ---------------------------------------------------------------- ToDatImporteinstellung

const QStringList &ToDatImporteinstellung::felder()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatImporteinstellung::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    switch (keyNr) {
    case kKeyAutoreImport:
        return IFDLongToKey(feldAus<int32_t>(rec, offsetof(TImporteinstellung, autore)));
    case kKeyNameImport: {
        const auto n = feldAus<qvstring50>(rec, offsetof(TImporteinstellung, name));
        return qvStringToShort(oStrings().PadCutUpcase(n.str(), kImportNameKeyLaenge, true));
    }
    default:
        return QByteArray();
    }
}

void ToDatImporteinstellung::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                      TSqLiteDriver *)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(TImporteinstellung, autore), &a, 4);
        return;
    }
    const auto a = feldAus<int32_t>(WorkBuffer, offsetof(TImporteinstellung, autore));
    const auto n = feldAus<qvstring50>(WorkBuffer, offsetof(TImporteinstellung, name));
    // A row without a number yet gets its number from the database.
    Felder.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
    Felder.SetWert(QStringLiteral("Name"), n.str());
}

QString ToDatImporteinstellung::GetDatName(uint8_t was)
{
    return was == eImporteinstellung ? QStringLiteral("VXIMPORT") : QString();
}

bool ToDatImporteinstellung::Open(enumsetImporteinstellung was,
                                  std::unique_ptr<TdbTreiber> &TreiberLocal,
                                  enumTreiberTyp TreiberTyp)
{
    if (!(was & importeinstellungBit(eImporteinstellung)))
        return true;
    ToKeys keys;
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    keys.add(kImportNameKeyLaenge, false, QStringLiteral("Name"));
    if (!dbTreiberImporteinstellung)
        dbTreiberImporteinstellung = std::make_unique<TdbTreiber>();
    const QString name = GetDatName(eImporteinstellung);
    const QString ordner = oSetups ? oSetups->getDirs()->DirEinstellungen : QString();
    const uint8_t r =
        initTreiber(TreiberTyp, dbTreiberImporteinstellung, int(sizeof(TImporteinstellung)),
                    int(sizeof(TImporteinstellung)), name, ordner + name, keys.getLen(), keyFunc,
                    true, eTreiberTabUserEinstellungen, eTreiberKonvertStd, felder(), zuordnen,
                    TreiberLocal, nullptr, &keys, nullptr);
    if (r == 2)
        return false;
    if (TreiberTyp == eTreiberIsam)
        SetAutoKey_(dbTreiberImporteinstellung.get(), kKeyAutoreImport,
                    dbTreiberImporteinstellung->IsamRec + offsetof(TImporteinstellung, autore),
                    TreiberTyp);
    InitFlush(dbTreiberImporteinstellung.get(), true, TreiberTyp);
    return true;
}

void ToDatImporteinstellung::Close(enumsetImporteinstellung was, bool closekomplett,
                                   std::unique_ptr<TdbTreiber> &TreiberLocal,
                                   enumTreiberTyp TreiberTyp)
{
    if ((was & importeinstellungBit(eImporteinstellung)) && dbTreiberImporteinstellung) {
        closeTreiber(TreiberTyp, dbTreiberImporteinstellung, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberImporteinstellung.reset();
    }
}

TdbTreiber *ToDatImporteinstellung::GetDB(uint8_t was, enumTreiberTyp TreiberTyp,
                                          TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eImporteinstellung)
        r = dbTreiberImporteinstellung.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbImporteinstellungBase

TdbImporteinstellungBase::TdbImporteinstellungBase(enumImporteinstellung Typ_,
                                                   enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_),
      iRecImporteinstellung(std::make_unique<TImporteinstellung>()),
      neuRecImporteinstellung(std::make_unique<TImporteinstellung>())
{
    if (!getDB() && oDatImporteinstellung)
        mitopendb =
            oDatImporteinstellung->Open(importeinstellungBit(Typ), TreiberLocal, TreiberTyp);
}

TdbImporteinstellungBase::~TdbImporteinstellungBase()
{
    if (mitopendb && oDatImporteinstellung)
        oDatImporteinstellung->Close(importeinstellungBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbImporteinstellungBase::getDB()
{
    return oDatImporteinstellung ? oDatImporteinstellung->GetDB(Typ, TreiberTyp, TreiberLocal.get())
                                 : nullptr;
}

void TdbImporteinstellungBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (!eigeneArt())
        return;
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(iRecImporteinstellung.get(), p, sizeof(TImporteinstellung));
    if (updateNeuRec)
        *neuRecImporteinstellung = *iRecImporteinstellung;
}

QString TdbImporteinstellungBase::getHauptKeyStr()
{
    return oStrings().link2KeyStr(iRecImporteinstellung->autore, TreiberTyp == eTreiberIsam);
}

bool TdbImporteinstellungBase::Change()
{
    if (!eigeneArt() || !FindeAktuell(false))
        return false;
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    std::memcpy(p, neuRecImporteinstellung.get(), sizeof(TImporteinstellung));
    if (!ChangePrim(eDBChangeStd, 0))
        return false;
    *iRecImporteinstellung = *neuRecImporteinstellung;
    return true;
}

bool TdbImporteinstellungBase::Add()
{
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db && eigeneArt() ? getPRec(false) : nullptr;
    if (!p)
        return false;
    std::memcpy(p, neuRecImporteinstellung.get(), sizeof(TImporteinstellung));
    if (!AddPrim(eDBAddStd, 0))
        return false;
    int32_t nr = 0;
    if (db->SqLiteTreiber && !db->IsamTreiber)
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else if (const uint8_t *q = getPRec(false))
        nr = feldAus<int32_t>(q, offsetof(TImporteinstellung, autore));
    neuRecImporteinstellung->autore = nr;
    *iRecImporteinstellung = *neuRecImporteinstellung;
    return true;
}

void TdbImporteinstellungBase::Clear()
{
    ClearPrim();
    if (!eigeneArt())
        return;
    std::memset(static_cast<void *>(iRecImporteinstellung.get()), 0, sizeof(TImporteinstellung));
    std::memset(static_cast<void *>(neuRecImporteinstellung.get()), 0, sizeof(TImporteinstellung));
}

int32_t TdbImporteinstellungBase::getAutore() const
{
    return eigeneArt() ? neuRecImporteinstellung->autore : 0;
}

QString TdbImporteinstellungBase::Name() const
{
    return eigeneArt() ? neuRecImporteinstellung->name.str() : QString();
}

QString TdbImporteinstellungBase::Bemerkung() const
{
    return eigeneArt() ? neuRecImporteinstellung->iFormbemerkung.str() : QString();
}

bool TdbImporteinstellungBase::Hotimport() const
{
    return eigeneArt() && neuRecImporteinstellung->iFormHotimport != 0;
}

void TdbImporteinstellungBase::setName(const QString &s)
{
    if (eigeneArt())
        neuRecImporteinstellung->name.setStr(s.left(kImportNameLaenge));
}

void TdbImporteinstellungBase::setBemerkung(const QString &s)
{
    if (eigeneArt())
        neuRecImporteinstellung->iFormbemerkung.setStr(s.left(kImportBemerkungLaenge));
}

void TdbImporteinstellungBase::setHotimport(bool b)
{
    if (eigeneArt())
        neuRecImporteinstellung->iFormHotimport = b ? 255 : 0;
}

void TdbImporteinstellungBase::setRecImporteinstellung(const TImporteinstellung &r)
{
    *neuRecImporteinstellung = r;
    *iRecImporteinstellung = r;
}

// ---------------------------------------------------------------- TdbImporteinstellung

bool TdbImporteinstellung::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutoreImport, true,
                 eDBLimit1, QString());
}

bool TdbImporteinstellung::FindeName(const QString &s)
{
    const QString k =
        TreiberTyp == eTreiberIsam ? oStrings().PadCutUpcase(s, kImportNameKeyLaenge, true) : s;
    return Finde(k, kKeyNameImport, true, eDBLimit1, QString());
}

namespace qdimport {

void startDatImporteinstellung()
{
    qdbase::starteDienst(oDatImporteinstellung);
}

void stopDatImporteinstellung()
{
    qdbase::stoppeDienst(oDatImporteinstellung);
}

} // namespace qdimport
