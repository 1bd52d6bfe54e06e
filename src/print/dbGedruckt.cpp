#include "print/dbGedruckt.h"

#include "base/Dienst.h"
#include "base/oDates.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "lists/TabellenFehler.h"
#include "projects/dbProjectTabelle.h"
#include "qso/dbQSO.h"

#include <cstring>

ToDatGedruckt *oDatGedruckt = nullptr;
TPrintedFkt *oPrintedFkt = nullptr;

namespace {

constexpr int kKeyCallModeBand = 1;

TGedruckt alsGedruckt(const uint8_t *rec)
{
    TGedruckt r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}

QByteArray padCut(const QByteArray &b, int len)
{
    return oStrings().PadCut(b, len, true);
}

QByteArray datumKey(int32_t d)
{
    const auto u = uint32_t(d);
    const char b[4] = {char(u >> 24), char(u >> 16), char(u >> 8), char(u)};
    return QByteArray(b, 4);
}

// The column text of a code character: empty for NUL.
QString codeText(char c)
{
    return c ? QString(oStrings().qvAnsichar2Char(c)) : QString();
}

// The code of a QSO field: its first character, NUL when the field is empty.
char codeAus(const QString &s)
{
    const QByteArray b = qvStringToShort(s.left(1));
    return b.isEmpty() ? '\0' : b[0];
}

} // namespace

// ---------------------------------------------------------------- ToDatGedruckt

const QStringList &ToDatGedruckt::felder()
{
    static const QStringList f = {
        QStringLiteral("Call:string:KEY"),       QStringLiteral("Modecode:ansichar:KEY"),
        QStringLiteral("Bandcode:ansichar:KEY"), QStringLiteral("GDatum:longint:KEY"),
        QStringLiteral("QSODatum:longint:KEY"),  QStringLiteral("Bemerkung:string:KEY"),
        QStringLiteral("DIDAridida:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatGedruckt::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TGedruckt r = alsGedruckt(rec);
    switch (keyNr) {
    case 1:
        return padCut(r.Call.bytes(), 20) + QByteArray(1, r.ModeC) + QByteArray(1, r.Bandcode);
    case 2:
        return datumKey(r.QSODatum) + padCut(r.Call.bytes(), 20);
    case 3:
        return datumKey(r.GDatum) + padCut(r.Call.bytes(), 20);
    case 4:
        return padCut(r.Bemerkung.bytes(), 30);
    case 5:
        return padCut(r.DIDAridida.bytes(), 20) + datumKey(r.GDatum);
    default:
        return QByteArray();
    }
}

void ToDatGedruckt::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                             TSqLiteDriver *)
{
    if (InBuffer)
        return;
    const TGedruckt r = alsGedruckt(WorkBuffer);
    Felder.SetWert(QStringLiteral("Call"), r.Call.str());
    Felder.SetWert(QStringLiteral("Bemerkung"), r.Bemerkung.str());
    Felder.SetWert(QStringLiteral("DIDAridida"), r.DIDAridida.str());
    Felder.SetWert(QStringLiteral("Modecode"), codeText(r.ModeC));
    Felder.SetWert(QStringLiteral("Bandcode"), codeText(r.Bandcode));
    Felder.SetWert(QStringLiteral("GDatum"), QString::number(r.GDatum));
    Felder.SetWert(QStringLiteral("QSODatum"), QString::number(r.QSODatum));
}

QString ToDatGedruckt::GetDatName(enumGedruckt was)
{
    return was == eGedruckt ? QStringLiteral("PRINTED") : QString();
}

bool ToDatGedruckt::Open(enumsetGedruckt was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                         enumTreiberTyp TreiberTyp)
{
    if (!(was & gedrucktBit(eGedruckt)))
        return true;
    ToKeys keys;
    keys.add(22, true, QStringLiteral("Call,Modecode,Bandcode"));
    keys.add(24, true, QStringLiteral("QSODatum,Call"));
    keys.add(24, true, QStringLiteral("GDatum,Call"));
    keys.add(30, true, QStringLiteral("Bemerkung"));
    keys.add(24, true, QStringLiteral("DIDAridida,GDatum"));
    const QString name = GetDatName(eGedruckt);
    const QString datei = (oSetups ? oSetups->getDirs()->DirDaten : QString()) + name;
    if (!dbTreiberGedruckt)
        dbTreiberGedruckt = std::make_unique<TdbTreiber>();
    return initTreiber(TreiberTyp, dbTreiberGedruckt, int(sizeof(TGedruckt)),
                       int(sizeof(TGedruckt)), name, datei, keys.getLen(), keyFunc, false,
                       eTreiberTabUserDaten, eTreiberKonvertStd, felder(), zuordnen, TreiberLocal,
                       nullptr, &keys, nullptr) != 2;
}

void ToDatGedruckt::Close(enumsetGedruckt was, bool closekomplett,
                          std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if ((was & gedrucktBit(eGedruckt)) && dbTreiberGedruckt) {
        closeTreiber(TreiberTyp, dbTreiberGedruckt, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberGedruckt.reset();
    }
}

TdbTreiber *ToDatGedruckt::GetDB(enumGedruckt was, enumTreiberTyp TreiberTyp,
                                 TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eGedruckt)
        r = dbTreiberGedruckt.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbGedrucktBase

TdbGedrucktBase::TdbGedrucktBase(enumGedruckt Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatGedruckt)
        mitopendb = oDatGedruckt->Open(gedrucktBit(Typ), TreiberLocal, TreiberTyp);
}

TdbGedrucktBase::~TdbGedrucktBase()
{
    if (mitopendb && oDatGedruckt)
        oDatGedruckt->Close(gedrucktBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbGedrucktBase::getDB()
{
    return oDatGedruckt ? oDatGedruckt->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
}

void TdbGedrucktBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (Typ != eGedruckt)
        return;
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(&iRecGedruckt, p, sizeof iRecGedruckt);
    if (updateNeuRec)
        neuRecGedruckt = iRecGedruckt;
}

QString TdbGedrucktBase::getHauptKeyStr()
{
    const bool isam = TreiberTyp == eTreiberIsam;
    return oDates().DateToSortString(iRecGedruckt.GDatum, isam) + sqlTrenner() +
           oStrings().PadCut(iRecGedruckt.Call.str(), 20, isam);
}

bool TdbGedrucktBase::Change(enumDBChangeTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatGedruckt::GetDatName(eGedruckt);
    if (Typ != eGedruckt || !getDB()) {
        letzterFehler = qdlists::fehlerKeinZugriff(name);
        return false;
    }
    if (!FindeAktuell(false)) {
        letzterFehler = qdlists::fehlerNichtGefunden(name);
        return false;
    }
    uint8_t *p = getDB()->trGetPRec(false);
    if (!p) {
        letzterFehler = qdlists::fehlerKeinZugriff(name);
        return false;
    }
    std::memcpy(p, &neuRecGedruckt, sizeof neuRecGedruckt);
    if (!ChangePrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    iRecGedruckt = neuRecGedruckt;
    return true;
}

bool TdbGedrucktBase::Add(enumDBAddTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatGedruckt::GetDatName(eGedruckt);
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db && Typ == eGedruckt ? db->trGetPRec(false) : nullptr;
    if (!p) {
        letzterFehler = qdlists::fehlerKeinZugriff(name);
        return false;
    }
    std::memcpy(p, &neuRecGedruckt, sizeof neuRecGedruckt);
    if (!AddPrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    iRecGedruckt = neuRecGedruckt;
    return true;
}

void TdbGedrucktBase::Clear()
{
    ClearPrim();
    if (Typ == eGedruckt)
        iRecGedruckt = neuRecGedruckt = TGedruckt{};
}

// ---------------------------------------------------------------- TdbGedruckt

bool TdbGedruckt::FindeCallModeBand(const QString &Call2, char Mode, char Band)
{
    const bool isam = TreiberTyp == eTreiberIsam;
    const QString key = oStrings().PadCut(Call2, 20, isam) + sqlTrenner() +
                        (isam ? QString(oStrings().qvAnsichar2Char(Mode)) : codeText(Mode)) +
                        sqlTrenner() +
                        (isam ? QString(oStrings().qvAnsichar2Char(Band)) : codeText(Band));
    bool r = Finde(key, kKeyCallModeBand, true, eDBLimitAll, QString());
    if (isam)
        return r;
    // An empty code at the end of the key leaves its column out of the search: the rows of
    // the call are checked for both codes.
    const QString call = iRecGedruckt.Call.str();
    while (r && iRecGedruckt.Call.str().compare(call, Qt::CaseInsensitive) == 0) {
        if (iRecGedruckt.ModeC == Mode && iRecGedruckt.Bandcode == Band)
            return true;
        r = Naechste(false, true);
    }
    return false;
}

// ---------------------------------------------------------------- TPrintedFkt

std::unique_ptr<TdbTreiber> &TPrintedFkt::dummy()
{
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

bool TPrintedFkt::Bereitsgedruckt(const QString &call, char modeC, char bandC)
{
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    return t.FindeCallModeBand(call.left(20), modeC, bandC);
}

bool TPrintedFkt::Bereitsgedruckt(TdbProject *, TdbQSO *dbQSO)
{
    if (!dbQSO)
        return false;
    return Bereitsgedruckt(dbQSO->LbGet(2).left(20), codeAus(dbQSO->LbGet(14)),
                           codeAus(dbQSO->LbGet(15)));
}

bool TPrintedFkt::AddGedruckt(const QString &call, const QString &modeS, char modeC, char bandC,
                              const QString &qsoDatum, QString *fehler)
{
    TdbGedruckt t(eGedruckt, eTreiberSQLite);
    t.Clear();
    t.SetCall(call);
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

void TPrintedFkt::AddGedruckt(TdbProject *dbProject, TdbQSO *dbQSO)
{
    if (!dbQSO)
        return;
    if (dbProject) {
        TLLogbuch LL{};
        if (dbProject->getLL_(LL) && LL.IstNichtLogbuch)
            return;
    }
    AddGedruckt(dbQSO->LbGet(2), dbQSO->LbGet(16), codeAus(dbQSO->LbGet(14)),
                codeAus(dbQSO->LbGet(15)), dbQSO->LbGet(1));
}

namespace qdprint {

void startDatGedruckt()
{
    qdbase::starteDienst(oDatGedruckt);
    qdbase::starteDienst(oPrintedFkt);
}

void stopDatGedruckt()
{
    qdbase::stoppeDienst(oPrintedFkt);
    qdbase::stoppeDienst(oDatGedruckt);
}

} // namespace qdprint
