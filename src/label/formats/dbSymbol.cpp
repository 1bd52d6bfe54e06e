#include "label/formats/dbSymbol.h"

#include "base/Dienst.h"
#include "base/Programm.h"
#include "base/oStrings.h"
#include "data/oSetups.h"

#include <cstring>

ToDatSymbol *oDatSymbol = nullptr;

namespace {
constexpr int kKeyLaenge = kSymbolGruppeLaenge + kSymbolNameLaenge;
} // namespace

// ---------------------------------------------------------------- ToDatSymbol

const QStringList &ToDatSymbol::felder()
{
    static const QStringList f = {"Gruppe:string:KEY", "Name:string:KEY", "Rec:BLOB:"};
    return f;
}

QByteArray ToDatSymbol::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec || keyNr != 1)
        return QByteArray();
    qvstring10 g;
    qvstring20 n;
    std::memcpy(&g, rec + offsetof(TSymbol, Gruppe), sizeof g);
    std::memcpy(&n, rec + offsetof(TSymbol, Name), sizeof n);
    return oStrings().PadCut(g.bytes(), kSymbolGruppeLaenge, true) +
           oStrings().PadCut(n.bytes(), kSymbolNameLaenge, true);
}

void ToDatSymbol::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                           TSqLiteDriver *)
{
    if (InBuffer)
        return;
    qvstring10 g;
    qvstring20 n;
    int32_t groesse = 0;
    std::memcpy(&g, WorkBuffer + offsetof(TSymbol, Gruppe), sizeof g);
    std::memcpy(&n, WorkBuffer + offsetof(TSymbol, Name), sizeof n);
    std::memcpy(&groesse, WorkBuffer + offsetof(TSymbol, LBlockGroesse), sizeof groesse);
    Felder.SetWert(QStringLiteral("Gruppe"), g.str());
    Felder.SetWert(QStringLiteral("Name"), n.str());
    Felder.SetWert(QStringLiteral("RecSize"), QString::number(groesse + kSymbolFesterTeil));
}

QString ToDatSymbol::GetDatName(uint8_t was)
{
    return was == eSymbol ? QStringLiteral("VEMP1004") : QString();
}

bool ToDatSymbol::Open(enumsetSymbol was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                       enumTreiberTyp TreiberTyp)
{
    if (!(was & kSymbolBit))
        return true;
    const QString start = StartVerzeichnis;
    ToKeys keys;
    keys.add(kKeyLaenge, false, QStringLiteral("Gruppe,Name"));
    if (!dbTreiberSymbol)
        dbTreiberSymbol = std::make_unique<TdbTreiber>();
    const QString name = GetDatName(eSymbol);
    const QString datei = (oSetups ? oSetups->getDirs()->DirDaten : QString()) + name;
    const uint8_t r = initTreiber(
        TreiberTyp, dbTreiberSymbol, int(sizeof(TSymbol)), kSymbolFesterTeil, name, datei,
        keys.MaxIndex, FuncBuildKey(keyFunc), true, eTreiberTabDaten, eTreiberKonvertStd, felder(),
        FelderZuordnenProc(zuordnen), TreiberLocal, nullptr, &keys, nullptr);
    StartVerzeichnis = start;
    return r != 2;
}

void ToDatSymbol::Close(enumsetSymbol was, bool closekomplett,
                        std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (was & kSymbolBit)
        closeTreiber(TreiberTyp, dbTreiberSymbol, closekomplett, TreiberLocal);
}

TdbTreiber *ToDatSymbol::GetDB(uint8_t was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eSymbol)
        r = dbTreiberSymbol.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbSymbolBase

TdbSymbolBase::TdbSymbolBase(enumSymbol Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_), iRecSymbol(std::make_unique<TSymbol>()),
      neuRecSymbol(std::make_unique<TSymbol>())
{
    if (!getDB() && oDatSymbol)
        mitopendb = oDatSymbol->Open(kSymbolBit, TreiberLocal, TreiberTyp);
}

TdbSymbolBase::~TdbSymbolBase()
{
    if (mitopendb && oDatSymbol)
        oDatSymbol->Close(kSymbolBit, false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbSymbolBase::getDB()
{
    return oDatSymbol ? oDatSymbol->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
}

void TdbSymbolBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(iRecSymbol.get(), p, sizeof(TSymbol));
    if (updateNeuRec)
        *neuRecSymbol = *iRecSymbol;
}

QString TdbSymbolBase::schluessel(const QString &g, const QString &n) const
{
    const bool isam = TreiberTyp == eTreiberIsam;
    return oStrings().PadCut(g, kSymbolGruppeLaenge, isam) + sqlTrenner() +
           oStrings().PadCut(n, kSymbolNameLaenge, isam);
}

QString TdbSymbolBase::getHauptKeyStr()
{
    return schluessel(iRecSymbol->Gruppe.str(), iRecSymbol->Name.str());
}

void TdbSymbolBase::setRec(const TSymbol &T2)
{
    *neuRecSymbol = T2;
    *iRecSymbol = T2;
}

void TdbSymbolBase::Clear()
{
    ClearPrim();
    *iRecSymbol = TSymbol{};
    *neuRecSymbol = TSymbol{};
}

namespace {

// The work length of a record: the fixed part and the used part of the block.
int arbeitsLaenge(const TSymbol &s)
{
    return kSymbolFesterTeil + std::clamp(s.LBlockGroesse, 0, int32_t(sizeof(TLabelBlock)));
}

} // namespace

bool TdbSymbolBase::Change()
{
    if (!FindeAktuell(false))
        return false;
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    std::memcpy(p, neuRecSymbol.get(), sizeof(TSymbol));
    if (!ChangePrim(eDBChangeStd, arbeitsLaenge(*neuRecSymbol)))
        return false;
    *iRecSymbol = *neuRecSymbol;
    return true;
}

bool TdbSymbolBase::Add()
{
    ClearPrim();
    uint8_t *p = getDB() ? getPRec(false) : nullptr;
    if (!p)
        return false;
    std::memcpy(p, neuRecSymbol.get(), sizeof(TSymbol));
    if (!AddPrim(eDBAddStd, arbeitsLaenge(*neuRecSymbol)))
        return false;
    *iRecSymbol = *neuRecSymbol;
    return true;
}

// ---------------------------------------------------------------- TdbSymbol

bool TdbSymbol::FindeGruppeName(const QString &g, const QString &n)
{
    return Finde(schluessel(g, n), 1, true, eDBLimit1, QString());
}

namespace qdlabel {

void startDatSymbol()
{
    qdbase::starteDienst(oDatSymbol);
}

void stopDatSymbol()
{
    qdbase::stoppeDienst(oDatSymbol);
}

} // namespace qdlabel
