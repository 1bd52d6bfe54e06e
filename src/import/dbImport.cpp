#include "import/dbImport.h"

#include "base/Dienst.h"
#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "data/oSetups.h"

#include <cstring>

ToDatImport *oDatImport = nullptr;

namespace {

constexpr uint8_t kKeyAutoreKopf = 1;
constexpr uint8_t kKeyNameKopf = 2;
constexpr uint8_t kKeyRefHaupt = 2;

// Reads one field out of a record buffer without casting into it.
template <class T> T feldLesen(const uint8_t *rec, size_t ofs)
{
    T t;
    std::memcpy(&t, rec + ofs, sizeof t);
    return t;
}

const QStringList &felderKopf()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

const QStringList &felderNeben()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("RefHaupt:longint:KEY"),
                                  QStringLiteral("Rec:BLOB:")};
    return f;
}

} // namespace

// ---------------------------------------------------------------- ToDatImport

QByteArray ToDatImport::keyFuncKopf(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    if (keyNr == kKeyAutoreKopf)
        return IFDLongToKey(feldLesen<int32_t>(rec, offsetof(TImport, autore)));
    if (keyNr == kKeyNameKopf)
        return oStrings().PadCut(feldLesen<qvstring30>(rec, offsetof(TImport, Name)).bytes(),
                                 kImportKopfNameLaenge, true);
    return QByteArray();
}

QByteArray ToDatImport::keyFuncNeben(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const QByteArray a = IFDLongToKey(feldLesen<int32_t>(rec, offsetof(TImportNeben, autore)));
    if (keyNr == 1)
        return a;
    if (keyNr == kKeyRefHaupt)
        return IFDLongToKey(feldLesen<int32_t>(rec, offsetof(TImportNeben, RefHaupt))) + a;
    return QByteArray();
}

void ToDatImport::zuordnenKopf(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                               TSqLiteDriver *)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(TImport, autore), &a, 4);
        return;
    }
    const auto a = feldLesen<int32_t>(WorkBuffer, offsetof(TImport, autore));
    Felder.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
    Felder.SetWert(QStringLiteral("Name"),
                   feldLesen<qvstring30>(WorkBuffer, offsetof(TImport, Name)).str());
}

void ToDatImport::zuordnenNeben(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                TSqLiteDriver *)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(TImportNeben, autore), &a, 4);
        return;
    }
    const auto a = feldLesen<int32_t>(WorkBuffer, offsetof(TImportNeben, autore));
    Felder.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
    Felder.SetWert(QStringLiteral("RefHaupt"), QString::number(feldLesen<int32_t>(
                                                   WorkBuffer, offsetof(TImportNeben, RefHaupt))));
}

QString ToDatImport::GetDatName(uint8_t was)
{
    if (was == eImportNeben)
        return QStringLiteral("VEMPIN");
    if (was == eImport)
        return QStringLiteral("VEMPIH");
    return QString();
}

bool ToDatImport::Open(enumsetImport was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    const QString ordner = oSetups ? oSetups->getDirs()->DirDaten : QString();
    if (was & importBit(eImportNeben)) {
        ToKeys keys;
        keys.add(5, false, QStringLiteral("autore AUTOKEY"));
        keys.add(10, true, QStringLiteral("RefHaupt,autore"));
        if (!dbTreiberImportNeben)
            dbTreiberImportNeben = std::make_unique<TdbTreiber>();
        const QString name = GetDatName(eImportNeben);
        const uint8_t r =
            initTreiber(TreiberTyp, dbTreiberImportNeben, int(sizeof(TImportNeben)),
                        int(sizeof(TImportNeben)), name, ordner + name, keys.getLen(), keyFuncNeben,
                        true, eTreiberTabDaten, eTreiberKonvertStd, felderNeben(), zuordnenNeben,
                        TreiberLocal, nullptr, &keys, nullptr);
        if (r == 2)
            return false;
        if (TreiberTyp == eTreiberIsam)
            SetAutoKey_(dbTreiberImportNeben.get(), 1,
                        dbTreiberImportNeben->IsamRec + offsetof(TImportNeben, autore), TreiberTyp);
    }
    if (was & importBit(eImport)) {
        ToKeys keys;
        keys.add(5, false, QStringLiteral("autore AUTOKEY"));
        keys.add(kImportKopfNameLaenge, false, QStringLiteral("Name"));
        if (!dbTreiberImport)
            dbTreiberImport = std::make_unique<TdbTreiber>();
        const QString name = GetDatName(eImport);
        const uint8_t r = initTreiber(
            TreiberTyp, dbTreiberImport, int(sizeof(TImport)), int(sizeof(TImport)), name,
            ordner + name, keys.getLen(), keyFuncKopf, true, eTreiberTabDaten, eTreiberKonvertStd,
            felderKopf(), zuordnenKopf, TreiberLocal, nullptr, &keys, nullptr);
        if (r == 2)
            return false;
        if (TreiberTyp == eTreiberIsam)
            SetAutoKey_(dbTreiberImport.get(), kKeyAutoreKopf,
                        dbTreiberImport->IsamRec + offsetof(TImport, autore), TreiberTyp);
        Korrektur(importBit(eImport), TreiberTyp);
    }
    return true;
}

void ToDatImport::Close(enumsetImport was, bool closekomplett,
                        std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if ((was & importBit(eImport)) && dbTreiberImport) {
        closeTreiber(TreiberTyp, dbTreiberImport, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberImport.reset();
    }
    if ((was & importBit(eImportNeben)) && dbTreiberImportNeben) {
        closeTreiber(TreiberTyp, dbTreiberImportNeben, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberImportNeben.reset();
    }
}

TdbTreiber *ToDatImport::GetDB(uint8_t was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eImport)
        r = dbTreiberImport.get();
    else if (was == eImportNeben)
        r = dbTreiberImportNeben.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

void ToDatImport::Korrektur(enumsetImport was, enumTreiberTyp TreiberTyp)
{
    if (!(was & importBit(eImport)) || inKorrektur)
        return;
    inKorrektur = true;
    try {
        TdbImport t(eImport, TreiberTyp);
        t.Korrektur();
    } catch (...) {
        inKorrektur = false;
        throw;
    }
    inKorrektur = false;
}

// ---------------------------------------------------------------- TdbImportBase

TdbImportBase::TdbImportBase(enumImport Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatImport)
        mitopendb = oDatImport->Open(importBit(Typ), TreiberLocal, TreiberTyp);
}

TdbImportBase::~TdbImportBase()
{
    if (mitopendb && oDatImport)
        oDatImport->Close(importBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbImportBase::getDB()
{
    return oDatImport ? oDatImport->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
}

void TdbImportBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    if (Typ == eImport) {
        std::memcpy(&iRecImport, p, sizeof iRecImport);
        if (updateNeuRec)
            neuRecImport = iRecImport;
    } else {
        std::memcpy(&iRecImportNeben, p, sizeof iRecImportNeben);
        if (updateNeuRec)
            neuRecImportNeben = iRecImportNeben;
    }
}

QString TdbImportBase::getHauptKeyStr()
{
    const int32_t a = Typ == eImport ? iRecImport.autore : iRecImportNeben.autore;
    return oStrings().link2KeyStr(a, TreiberTyp == eTreiberIsam);
}

bool TdbImportBase::Change()
{
    if (!FindeAktuell(false))
        return false;
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    if (Typ == eImport)
        std::memcpy(p, &neuRecImport, sizeof neuRecImport);
    else
        std::memcpy(p, &neuRecImportNeben, sizeof neuRecImportNeben);
    if (!ChangePrim(eDBChangeStd, 0))
        return false;
    iRecImport = neuRecImport;
    iRecImportNeben = neuRecImportNeben;
    return true;
}

bool TdbImportBase::Add()
{
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db ? getPRec(false) : nullptr;
    if (!p)
        return false;
    if (Typ == eImport)
        std::memcpy(p, &neuRecImport, sizeof neuRecImport);
    else
        std::memcpy(p, &neuRecImportNeben, sizeof neuRecImportNeben);
    if (!AddPrim(eDBAddStd, 0))
        return false;
    int32_t nr = 0;
    if (db->SqLiteTreiber && !db->IsamTreiber)
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else if (const uint8_t *q = getPRec(false))
        nr = feldLesen<int32_t>(q, 4);
    if (Typ == eImport) {
        neuRecImport.autore = nr;
        iRecImport = neuRecImport;
    } else {
        neuRecImportNeben.autore = nr;
        iRecImportNeben = neuRecImportNeben;
    }
    return true;
}

void TdbImportBase::Clear()
{
    ClearPrim();
    if (Typ == eImport)
        iRecImport = neuRecImport = TImport{};
    else
        iRecImportNeben = neuRecImportNeben = TImportNeben{};
}

int32_t TdbImportBase::autore() const
{
    return Typ == eImport ? neuRecImport.autore : neuRecImportNeben.autore;
}

QString TdbImportBase::Name() const
{
    return Typ == eImport ? neuRecImport.Name.str() : QString();
}

void TdbImportBase::setName(const QString &s)
{
    if (Typ == eImport)
        neuRecImport.Name.setStr(s.left(kImportKopfNameLaenge));
}

bool TdbImportBase::isDBF() const
{
    return Typ == eImport && neuRecImport.IsDBF != 0;
}

void TdbImportBase::setisDBF(bool b)
{
    if (Typ == eImport)
        neuRecImport.IsDBF = b ? 0xFF : 0;
}

QChar TdbImportBase::Trennz() const
{
    if (Typ != eImport || !neuRecImport.TrennZ)
        return QChar();
    const QString s = qvShortToString(QByteArray(1, neuRecImport.TrennZ));
    return s.isEmpty() ? QChar() : s.at(0);
}

void TdbImportBase::setTrennz(QChar c)
{
    if (Typ != eImport)
        return;
    const QByteArray b = c.isNull() ? QByteArray() : qvStringToShort(QString(c));
    neuRecImport.TrennZ = b.isEmpty() ? 0 : b.at(0);
}

int32_t TdbImportBase::RefHaupt() const
{
    return Typ == eImportNeben ? neuRecImportNeben.RefHaupt : 0;
}

uint8_t TdbImportBase::AnzChar() const
{
    return Typ == eImportNeben ? neuRecImportNeben.AnzChar : 0;
}

QString TdbImportBase::Feldname() const
{
    return Typ == eImportNeben ? neuRecImportNeben.Feldname.str() : QString();
}

// ---------------------------------------------------------------- TdbImport

bool TdbImport::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutoreKopf, true,
                 eDBLimit1, QString());
}

bool TdbImport::FindeName(const QString &Name)
{
    if (Typ != eImport)
        return false;
    const QString k =
        TreiberTyp == eTreiberIsam ? oStrings().PadCut(Name, kImportKopfNameLaenge, true) : Name;
    return Finde(k, kKeyNameKopf, true, eDBLimit1, QString());
}

bool TdbImport::FindeHauptNr(int32_t Haupt, int32_t Nr)
{
    if (Typ != eImportNeben)
        return false;
    const bool isam = TreiberTyp == eTreiberIsam;
    return Finde(oStrings().int2link(Haupt, isam) + sqlTrenner() + oStrings().int2link(Nr, isam),
                 kKeyRefHaupt, true, eDBLimit1, QString());
}

bool TdbImport::SearchHaupt(int32_t Haupt, enumDBLimitTyp dbLimit, bool gleich)
{
    if (Typ != eImportNeben)
        return false;
    return Search(oStrings().int2link(Haupt, TreiberTyp == eTreiberIsam), kKeyRefHaupt, dbLimit,
                  gleich ? eDBSearchGleich : eDBSearchAlle, QString());
}

void TdbImport::Korrektur()
{
    if (Typ != eImport)
        return;
    for (const char *n : {"ADIF", "OVADEX", "OVADEX3", "OVADEX4", "OVADEX5", "OVADEX6"}) {
        const QString name = QString::fromLatin1(n);
        if (FindeName(name))
            continue;
        Clear();
        setName(name);
        Add();
    }
}

namespace qdimport {

void startDatImport()
{
    qdbase::starteDienst(oDatImport);
}

void stopDatImport()
{
    qdbase::stoppeDienst(oDatImport);
}

} // namespace qdimport
