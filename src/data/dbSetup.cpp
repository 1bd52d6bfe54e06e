#include "data/dbSetup.h"

#include "base/FileBaseSS.h"
#include "base/IFDKey.h"
#include "base/Programm.h"
#include "base/ProtSS.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "base/BaseHooks.h"

#include <cstring>

ToDatSetup *oDatSetup = nullptr;

namespace {

struct SetupTabelle
{
    const char *name;
    int size;
    enumTreiberTabelleGruppe slot;
};

const SetupTabelle tabellen[3] = {
    {"VXSETUP", int(sizeof(TSetupVx)), eTreiberTabUserEinstellungenExtern1},
    {"VXSETUP2", int(sizeof(TSetupVxZus)), eTreiberTabUserEinstellungenExtern1},
    {"VEMPSETP", int(sizeof(TSetupQd)), eTreiberTabUserEinstellungen},
};

int32_t leseAutore(const uint8_t *rec)
{
    int32_t a;
    std::memcpy(&a, rec + offsetof(TSetupQd, autore), 4);
    return a;
}

void schreibeAutore(uint8_t *rec, int32_t a)
{
    std::memcpy(rec + offsetof(TSetupQd, autore), &a, 4);
}

} // namespace

// ---------------------------------------------------------------- ToDatSetup

const QStringList &ToDatSetup::felder()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatSetup::keyFunc(const uint8_t *rec, int keyNr)
{
    if (keyNr != 1 || !rec)
        return QByteArray();
    return IFDLongToKey(leseAutore(rec));
}

void ToDatSetup::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                          TSqLiteDriver *)
{
    if (InBuffer) {
        schreibeAutore(WorkBuffer, Felder.getWert(QStringLiteral("autore")).toInt());
    } else {
        // A record without a number yet gets its number from the database.
        const int32_t a = leseAutore(WorkBuffer);
        Felder.SetWert(QStringLiteral("autore"), a ? QString::number(a) : QString());
    }
}

QString ToDatSetup::GetDatName(int was)
{
    if (was < 0 || was > 2)
        return QString();
    return QString::fromLatin1(tabellen[was].name);
}

TTabelle ToDatSetup::tabelle(enumSetup was, enumTreiberTyp) const
{
    const SetupTabelle &s = tabellen[was];
    TTabelle t(QString::fromLatin1(s.name), s.size, keyFunc, felder(), zuordnen, s.slot);
    t.keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    t.ordner = was == eSetupQd ? enumTabOrdner::Daten : enumTabOrdner::Einstellungen;
    t.netz = true;
    t.autoKey(1, offsetof(TSetupQd, autore));
    t.flush = 1;
    return t;
}

bool ToDatSetup::oeffneEins(enumSetup kind, std::unique_ptr<TdbTreiber> &TreiberLocal,
                            enumTreiberTyp TreiberTyp)
{
    // The family program's folder must not be taken for this program's start folder here.
    const QString startAlt = StartVerzeichnis;
    const bool startLeer =
        kind == eSetupVxZus && oSetups && !oSetups->getExtern()->Programme.OvadexPfadProg.isEmpty();
    if (startLeer)
        StartVerzeichnis.clear();
    const uint8_t r = oeffne(kind, TreiberLocal, TreiberTyp);
    if (startLeer)
        StartVerzeichnis = startAlt;
    return r != 2;
}

bool ToDatSetup::Open(enumsetSetup was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                      enumTreiberTyp TreiberTyp)
{
    if (was & setupBit(eSetupVx)) {
        TreiberTyp = TestVXTreiber();
        if (!oeffneEins(eSetupVx, TreiberLocal, TreiberTyp))
            return false;
    }
    if ((was & setupBit(eSetupQd)) && !oeffneEins(eSetupQd, TreiberLocal, TreiberTyp))
        return false;
    if ((was & setupBit(eSetupVxZus)) && !oeffneEins(eSetupVxZus, TreiberLocal, TestVXTreiber()))
        return false;
    return true;
}

TdbTreiber *ToDatSetup::GetDB(int was, enumTreiberTyp TreiberTyp, TdbTreiber *TreiberLocal,
                              bool TestTreiber)
{
    if (TestTreiber && was == eSetupVx)
        TreiberTyp = TestVXTreiber();
    return ToDatTabellen::GetDB(was, TreiberTyp, TreiberLocal);
}

bool ToDatSetup::TestOpen(enumsetSetup was)
{
    if (!oDBFkt)
        return false;
    const bool ok = Open(was, oDBFkt->DummyTreiber, eTreiberSQLite);
    Close(was, false, oDBFkt->DummyTreiber, eTreiberSQLite);
    return ok;
}

// ---------------------------------------------------------------- TdbSetupBase

TdbSetupBase::TdbSetupBase(enumSetup Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(Typ_ == eSetupVx ? TestVXTreiber() : TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatSetup)
        mitopendb = oDatSetup->Open(setupBit(Typ), TreiberLocal, TreiberTyp);
}

TdbSetupBase::~TdbSetupBase()
{
    if (mitopendb && oDatSetup)
        oDatSetup->Close(setupBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbSetupBase::getDB()
{
    return oDatSetup ? oDatSetup->GetDB(Typ, TreiberTyp, TreiberLocal.get(), false) : nullptr;
}

int TdbSetupBase::recSize() const
{
    return Typ == eSetupQd   ? int(sizeof(TSetupQd))
           : Typ == eSetupVx ? int(sizeof(TSetupVx))
                             : int(sizeof(TSetupVxZus));
}

namespace {

// The bytes of the record of the kind among one set of records.
uint8_t *recBytes(enumSetup typ, TSetupVx &vx, TSetupVxZus &zus, TSetupQd &qd)
{
    switch (typ) {
    case eSetupVx:
        return reinterpret_cast<uint8_t *>(&vx);
    case eSetupVxZus:
        return reinterpret_cast<uint8_t *>(&zus);
    default:
        return reinterpret_cast<uint8_t *>(&qd);
    }
}

} // namespace

uint8_t *TdbSetupBase::neuBytes()
{
    return recBytes(Typ, neuRecSetupVx, neuRecSetupVXZus, neuRecSetupQD);
}

uint8_t *TdbSetupBase::iBytes()
{
    return recBytes(Typ, iRecSetupVx, iRecSetupVXZus, iRecSetupQD);
}

void TdbSetupBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(iBytes(), p, size_t(recSize()));
    if (updateNeuRec)
        std::memcpy(neuBytes(), p, size_t(recSize()));
}

QString TdbSetupBase::getHauptKeyStr()
{
    return oStrings().int2link(leseAutore(iBytes()), TreiberTyp == eTreiberIsam);
}

bool TdbSetupBase::Change(enumDBChangeTyp Fast)
{
    TdbTreiber *db = getDB();
    if (!db || !FindeAktuell(false))
        return false;
    uint8_t *p = db->trGetPRec(false);
    if (!p)
        return false;
    std::memcpy(p, neuBytes(), size_t(recSize()));
    if (!ChangePrim(Fast, 0))
        return false;
    std::memcpy(iBytes(), neuBytes(), size_t(recSize()));
    return true;
}

bool TdbSetupBase::Add()
{
    TdbTreiber *db = getDB();
    if (!db)
        return false;
    ClearPrim();
    uint8_t *p = db->trGetPRec(false);
    if (!p)
        return false;
    std::memcpy(p, neuBytes(), size_t(recSize()));
    if (!AddPrim(eDBAddFast, 0))
        return false;
    const int32_t nr = db->SqLiteTreiber ? db->SqLiteTreiber->GetWorkRefNr() : leseAutore(p);
    schreibeAutore(neuBytes(), nr);
    std::memcpy(iBytes(), neuBytes(), size_t(recSize()));
    return true;
}

void TdbSetupBase::Clear()
{
    ClearPrim();
    std::memset(iBytes(), 0, size_t(recSize()));
    std::memset(neuBytes(), 0, size_t(recSize()));
}

void TdbSetupBase::setRec(const TSetupVx &r)
{
    if (Typ == eSetupVx)
        iRecSetupVx = neuRecSetupVx = r;
}

void TdbSetupBase::setRec(const TSetupVxZus &r)
{
    if (Typ == eSetupVxZus)
        iRecSetupVXZus = neuRecSetupVXZus = r;
}

void TdbSetupBase::setRec(const TSetupQd &r)
{
    if (Typ == eSetupQd)
        iRecSetupQD = neuRecSetupQD = r;
}
