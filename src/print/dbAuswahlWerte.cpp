#include "print/dbAuswahlWerte.h"

#include "base/Dienst.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "lists/TabellenFehler.h"

#include <cstring>

ToDatAuswahlWerte *oDatAuswahlWerte = nullptr;
TSpeicherQSOOptionenFkt *oSpeicherQSOOptionenFkt = nullptr;

namespace {

TAuswahlWerte alsAuswahlWerte(const uint8_t *rec)
{
    TAuswahlWerte r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}

} // namespace

// ---------------------------------------------------------------- ToDatAuswahlWerte

const QStringList &ToDatAuswahlWerte::felder()
{
    static const QStringList f = {QStringLiteral("Name:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatAuswahlWerte::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec || keyNr != 1)
        return QByteArray();
    return oStrings().PadCut(alsAuswahlWerte(rec).Name.bytes(), 20, true);
}

void ToDatAuswahlWerte::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                                 TSqLiteDriver *)
{
    TAuswahlWerte r = alsAuswahlWerte(WorkBuffer);
    if (!InBuffer) {
        Felder.SetWert(QStringLiteral("Name"), r.Name.str());
        return;
    }
    // the column wins over the name inside the record
    r.Name.setStr(Felder.getWert(QStringLiteral("Name")));
    std::memcpy(WorkBuffer + offsetof(TAuswahlWerte, Name), &r.Name, sizeof r.Name);
}

QString ToDatAuswahlWerte::GetDatName(enumAuswahlWerte was)
{
    return was == eAuswahlWerte ? QStringLiteral("QV6AUSW") : QString();
}

bool ToDatAuswahlWerte::Open(enumsetAuswahlWerte was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                             enumTreiberTyp TreiberTyp)
{
    if (!(was & auswahlWerteBit(eAuswahlWerte)))
        return true;
    ToKeys keys;
    keys.add(20, true, QStringLiteral("Name"));
    if (!dbTreiberAuswahlWerte)
        dbTreiberAuswahlWerte = std::make_unique<TdbTreiber>();
    const QString name = GetDatName(eAuswahlWerte);
    const QString datei = (oSetups ? oSetups->getDirs()->DirEinstellungen : QString()) + name;
    return initTreiber(TreiberTyp, dbTreiberAuswahlWerte, int(sizeof(TAuswahlWerte)),
                       int(sizeof(TAuswahlWerte)), name, datei, keys.getLen(), keyFunc, false,
                       eTreiberTabUserEinstellungen, eTreiberKonvertStd, felder(), zuordnen,
                       TreiberLocal, nullptr, &keys, nullptr) != 2;
}

void ToDatAuswahlWerte::Close(enumsetAuswahlWerte was, bool closekomplett,
                              std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if ((was & auswahlWerteBit(eAuswahlWerte)) && dbTreiberAuswahlWerte) {
        closeTreiber(TreiberTyp, dbTreiberAuswahlWerte, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberAuswahlWerte.reset();
    }
}

TdbTreiber *ToDatAuswahlWerte::GetDB(enumAuswahlWerte was, enumTreiberTyp TreiberTyp,
                                     TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eAuswahlWerte)
        r = dbTreiberAuswahlWerte.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbAuswahlWerteBase

TdbAuswahlWerteBase::TdbAuswahlWerteBase(enumAuswahlWerte Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatAuswahlWerte)
        mitopendb = oDatAuswahlWerte->Open(auswahlWerteBit(Typ), TreiberLocal, TreiberTyp);
}

TdbAuswahlWerteBase::~TdbAuswahlWerteBase()
{
    if (mitopendb && oDatAuswahlWerte)
        oDatAuswahlWerte->Close(auswahlWerteBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbAuswahlWerteBase::getDB()
{
    return oDatAuswahlWerte ? oDatAuswahlWerte->GetDB(Typ, TreiberTyp, TreiberLocal.get())
                            : nullptr;
}

void TdbAuswahlWerteBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (Typ != eAuswahlWerte)
        return;
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(&iRecAuswahlWerte, p, sizeof iRecAuswahlWerte);
    if (updateNeuRec)
        neuRecAuswahlWerte = iRecAuswahlWerte;
}

QString TdbAuswahlWerteBase::getHauptKeyStr()
{
    return oStrings().PadCut(iRecAuswahlWerte.Name.str(), 20, TreiberTyp == eTreiberIsam);
}

bool TdbAuswahlWerteBase::Change(enumDBChangeTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatAuswahlWerte::GetDatName(eAuswahlWerte);
    if (Typ != eAuswahlWerte || !getDB()) {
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
    std::memcpy(p, &neuRecAuswahlWerte, sizeof neuRecAuswahlWerte);
    if (!ChangePrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    iRecAuswahlWerte = neuRecAuswahlWerte;
    return true;
}

bool TdbAuswahlWerteBase::Add(enumDBAddTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatAuswahlWerte::GetDatName(eAuswahlWerte);
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db && Typ == eAuswahlWerte ? db->trGetPRec(false) : nullptr;
    if (!p) {
        letzterFehler = qdlists::fehlerKeinZugriff(name);
        return false;
    }
    std::memcpy(p, &neuRecAuswahlWerte, sizeof neuRecAuswahlWerte);
    if (!AddPrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    iRecAuswahlWerte = neuRecAuswahlWerte;
    return true;
}

void TdbAuswahlWerteBase::Clear()
{
    ClearPrim();
    if (Typ == eAuswahlWerte)
        iRecAuswahlWerte = neuRecAuswahlWerte = TAuswahlWerte{};
}

bool TdbAuswahlWerte::FindeName(const QString &name)
{
    return Finde(oStrings().PadCut(name, 20, TreiberTyp == eTreiberIsam), 1, true, eDBLimitAll,
                 QString());
}

// ---------------------------------------------------------------- TSpeicherQSOOptionenFkt

bool TSpeicherQSOOptionenFkt::SpeichereAuswahlwerte(const QString &name, const QString &bemerkung,
                                                    const TRecAuswahlValues &werte, QString *fehler)
{
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    bool ok;
    if (t.FindeName(name)) {
        t.setBemerkung(bemerkung);
        t.setAuswahlValues(werte);
        ok = t.Change(eDBChangeStd);
    } else {
        t.Clear();
        t.setName(name);
        t.setBemerkung(bemerkung);
        t.setAuswahlValues(werte);
        ok = t.Add(eDBAddStd);
    }
    if (!ok && fehler)
        *fehler = t.letzterFehler;
    return ok;
}

bool TSpeicherQSOOptionenFkt::LadeAuswahlwerte(const QString &name, TRecAuswahlValues &werte)
{
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    if (!t.FindeName(name))
        return false;
    werte = t.getAuswahlValues();
    return true;
}

void TSpeicherQSOOptionenFkt::GetListeAuswahlwerte(QStringList &liste)
{
    liste.clear();
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    for (bool ok = t.Erste(1, eDBLimitAll); ok; ok = t.Naechste(false, true))
        liste << t.Name();
}

bool TSpeicherQSOOptionenFkt::GetAuswahlNameBemerkung(const QString &name, QString &bemerkung)
{
    bemerkung.clear();
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    if (!t.FindeName(name))
        return false;
    bemerkung = t.Bemerkung();
    return true;
}

bool TSpeicherQSOOptionenFkt::LoescheAuswahlwerte(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    return t.FindeName(name) && t.Loesche();
}

namespace qdprint {

void startDatAuswahlWerte()
{
    qdbase::starteDienst(oDatAuswahlWerte);
    qdbase::starteDienst(oSpeicherQSOOptionenFkt);
}

void stopDatAuswahlWerte()
{
    qdbase::stoppeDienst(oSpeicherQSOOptionenFkt);
    qdbase::stoppeDienst(oDatAuswahlWerte);
}

} // namespace qdprint
