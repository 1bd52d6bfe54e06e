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
    TStatistik r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}

} // namespace

// ---------------------------------------------------------------- ToDatStatistik

const QStringList &ToDatStatistik::felder()
{
    static const QStringList f = {
        QStringLiteral("autore:longint:KEY"),       QStringLiteral("STyp:ansichar:KEY"),
        QStringLiteral("SName:string:KEY"),         QStringLiteral("Modecode:ansichar:KEY"),
        QStringLiteral("Bandcode:ansichar:KEY"),    QStringLiteral("ModeS:string:KEY"),
        QStringLiteral("amcs:ansichar:KEY"),        QStringLiteral("DXCC:string:KEY"),
        QStringLiteral("ModecodeModeS:string:KEY"), QStringLiteral("worked:longint"),
        QStringLiteral("confirmed:longint"),        QStringLiteral("confirms:string"),
        QStringLiteral("EUWorked:longint"),         QStringLiteral("EUconfirm:longint")};
    return f;
}

const ToKeys &ToDatStatistik::keys()
{
    static const ToKeys k = [] {
        ToKeys r;
        r.add(18, true, QStringLiteral("STyp,SName,Modecode,Bandcode"));
        r.add(18, true, QStringLiteral("STyp,SName,Bandcode,ModeCode"));
        r.add(18, true, QStringLiteral("STyp,Modecode,Bandcode,SName"));
        r.add(36, true, QStringLiteral("STyp,DXCC,SName,amcs,ModecodeModeS,Bandcode"));
        r.add(25, true, QStringLiteral("STyp,DXCC,SName,amcs,Bandcode,Modecode"));
        r.add(24, true, QStringLiteral("STyp,DXCC,Modecode,Bandcode,SName"));
        r.add(5, true, QStringLiteral("autore AUTOKEY"));
        return r;
    }();
    return k;
}

QByteArray ToDatStatistik::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TStatistik s = alsStatistik(rec);
    const QByteArray typ(1, s.STyp), mode(1, s.ModeCode), band(1, s.BandCode);
    const QByteArray name = padBytes(s.SName.bytes(), 15);
    const QByteArray dxcc = padBytes(s.DXCC.bytes(), 6);
    switch (keyNr) {
    case 1:
        return typ + name + mode + band;
    case 2:
        return typ + name + band + mode;
    case 3:
        return typ + mode + band + name;
    case 4:
        if (s.mcs)
            return typ + dxcc + name + QByteArray(1, kMcsEinzel) + padBytes(s.ModeS.bytes(), 12) +
                   band;
        return typ + dxcc + name + ' ' + mode + QByteArray(11, ' ') + band;
    case 5:
        return typ + dxcc + name + QByteArray(1, s.mcs ? s.mcs : ' ') + band + mode;
    case 6:
        return typ + dxcc + mode + band + name;
    case 7:
        return IFDLongToKey(s.autore);
    default:
        return QByteArray();
    }
}

void ToDatStatistik::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                              TSqLiteDriver *)
{
    if (!WorkBuffer)
        return;
    if (InBuffer) {
        TStatistik s;
        s.autore = Felder.getWert(QStringLiteral("autore")).toInt();
        s.STyp = ersterBuchstabe(Felder.getWert(QStringLiteral("STyp")), 0);
        s.ModeCode = ersterBuchstabe(Felder.getWert(QStringLiteral("Modecode")), 0);
        s.BandCode = ersterBuchstabe(Felder.getWert(QStringLiteral("Bandcode")), 0);
        s.SName.setStr(Felder.getWert(QStringLiteral("SName")));
        s.DXCC.setStr(Felder.getWert(QStringLiteral("DXCC")));
        s.ModeS.setStr(Felder.getWert(QStringLiteral("ModeS")));
        s.confirms.setStr(Felder.getWert(QStringLiteral("confirms")));
        // The single-mode flag comes back too, so that a row read and changed stays what it was.
        const char m = ersterBuchstabe(Felder.getWert(QStringLiteral("amcs")), 0);
        s.mcs = m == '0' ? char(0) : m;
        s.worked = oStrings().StrToInt(Felder.getWert(QStringLiteral("worked")));
        s.confirm = oStrings().StrToInt(Felder.getWert(QStringLiteral("confirmed")));
        s.EuWorked = oStrings().StrToInt(Felder.getWert(QStringLiteral("EUWorked")));
        s.EuConfirm = oStrings().StrToInt(Felder.getWert(QStringLiteral("EUconfirm")));
        std::memcpy(WorkBuffer, &s, sizeof s);
        return;
    }
    const TStatistik s = alsStatistik(WorkBuffer);
    Felder.SetWert(QStringLiteral("STyp"), zeichenText(s.STyp));
    Felder.SetWert(QStringLiteral("Modecode"), zeichenText(s.ModeCode));
    Felder.SetWert(QStringLiteral("Bandcode"), zeichenText(s.BandCode));
    Felder.SetWert(QStringLiteral("SName"), s.SName.str());
    Felder.SetWert(QStringLiteral("DXCC"), s.DXCC.str());
    Felder.SetWert(QStringLiteral("ModeS"), s.ModeS.str());
    Felder.SetWert(QStringLiteral("confirms"), s.confirms.str());
    Felder.SetWert(QStringLiteral("worked"), QString::number(s.worked));
    Felder.SetWert(QStringLiteral("confirmed"), QString::number(s.confirm));
    Felder.SetWert(QStringLiteral("EUWorked"), QString::number(s.EuWorked));
    Felder.SetWert(QStringLiteral("EUconfirm"), QString::number(s.EuConfirm));
    Felder.SetWert(QStringLiteral("amcs"), s.mcs ? zeichenText(s.mcs) : QStringLiteral("0"));
    Felder.SetWert(QStringLiteral("ModecodeModeS"),
                   s.mcs ? s.ModeS.str() : zeichenText(s.ModeCode));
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
        QCoreApplication::processEvents();
    }
    int32_t n = 0;
    for (bool ok = tr->trErste(1, eDBLimitAll, QString()); ok; ok = tr->trNaechste(1)) {
        ++n;
        if (uint8_t *p = tr->trGetPRec(false))
            std::memcpy(p + offsetof(TStatistik, autore), &n, 4);
        tr->trChange(eDBChangeStd, 0);
    }
}

bool ToDatStatistik::Open(TdbProject *dbProjectFest, enumsetStatistik was,
                          std::unique_ptr<TdbTreiber> &TreiberLocal, bool MitMeldung,
                          enumTreiberTyp TreiberTyp)
{
    if (!(was & statistikBit(eStatistikVX)))
        return true;
    const int32_t nr = projektNr(dbProjectFest);
    StatDriverItem &e = DatStatistik[nr];
    TTabelle t(TabellenName(nr), sizeof(TStatistik), keyFunc, felder(), zuordnen,
               eTreiberTabUserStatistik);
    t.datei = (oSetups ? oSetups->getDirs()->DirStatistik : QString()) + t.name;
    t.keys = keys();
    t.konvert = eTreiberKonvertNo;
    t.netz = true;
    const uint8_t r = qddata::oeffneTabelle(*this, t, e.Treiber, TreiberLocal, TreiberTyp);
    if (r == 2) {
        if (e.nutzer == 0)
            DatStatistik.erase(nr);
        return false;
    }
    ++e.nutzer;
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
    const bool eigen = TreiberTyp != eTreiberSQLite && was == eStatistikVX;
    return qddata::treiberFuer(eigen ? getDat(dbProjectFest, MitMeldung) : nullptr, TreiberTyp,
                               TreiberLocal);
}

// ---------------------------------------------------------------- TdbStatistikBase

TdbStatistikBase::TdbStatistikBase(TdbProject *dbProjectFest_, enumStatistik Typ_,
                                   enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_), dbProjectFest(dbProjectFest_)
{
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
    const uint8_t *p = LockedRec ? LockedRec : aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(&iRecStatistik, p, sizeof iRecStatistik);
    if (updateNeuRec)
        neuRecStatistik = iRecStatistik;
}

bool TdbStatistikBase::Erste(int index, enumDBLimitTyp dbLimit, const QString &SQLZusatz)
{
    if (index == 0)
        index = 1;
    if (LockedDrv) {
        laufindex = index;
        return LockedDrv->trErste(index, dbLimit, SQLZusatz);
    }
    return TdbBase::Erste(index, dbLimit, SQLZusatz);
}

bool TdbStatistikBase::Finde_(const QString &s, int index, bool updateNeuRec,
                              const QString &SQLZusatz)
{
    if (LockedDrv) {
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
    return oStrings().int2link(iRecStatistik.autore, istIsam());
}

bool TdbStatistikBase::Change(enumDBChangeTyp Fast)
{
    if (LockedDrv)
        return LockedDrv->trChange(Fast, 0);
    if (!FindeAktuell(false) || Typ != eStatistikVX)
        return false;
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    std::memcpy(p, &neuRecStatistik, sizeof neuRecStatistik);
    if (!ChangePrim(Fast, 0))
        return false;
    iRecStatistik = neuRecStatistik;
    return true;
}

bool TdbStatistikBase::Add(enumDBAddTyp Fast)
{
    if (LockedDrv)
        return LockedDrv->trAdd(Fast, 0);
    ClearPrim();
    if (Typ != eStatistikVX)
        return false;
    uint8_t *p = getPRec(false);
    if (!p)
        return false;
    std::memcpy(p, &neuRecStatistik, sizeof neuRecStatistik);
    if (!AddPrim(Fast, 0))
        return false;
    if (const uint8_t *q = getPRec(false))
        std::memcpy(&neuRecStatistik.autore, q + offsetof(TStatistik, autore), 4);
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
    if (Typ == eStatistikVX)
        iRecStatistik = neuRecStatistik = TStatistik{};
}

TStatistik TdbStatistikBase::arbeitsRec() const
{
    if (LockedRec)
        return alsStatistik(LockedRec);
    return Typ == eStatistikVX ? neuRecStatistik : TStatistik{};
}

template <class F> void TdbStatistikBase::aendere(F &&f)
{
    if (LockedRec) {
        TStatistik s = alsStatistik(LockedRec);
        f(s);
        std::memcpy(LockedRec, &s, sizeof s);
    } else if (Typ == eStatistikVX) {
        f(neuRecStatistik);
    }
}

int32_t TdbStatistikBase::worked() const
{
    return arbeitsRec().worked;
}
void TdbStatistikBase::setWorked(int32_t i)
{
    aendere([&](TStatistik &s) { s.worked = i; });
}
int32_t TdbStatistikBase::confirm() const
{
    return arbeitsRec().confirm;
}
void TdbStatistikBase::setConfirm(int32_t i)
{
    aendere([&](TStatistik &s) { s.confirm = i; });
}
int32_t TdbStatistikBase::EuWorked() const
{
    return arbeitsRec().EuWorked;
}
void TdbStatistikBase::setEuWorked(int32_t i)
{
    aendere([&](TStatistik &s) { s.EuWorked = i; });
}
int32_t TdbStatistikBase::EuConfirm() const
{
    return arbeitsRec().EuConfirm;
}
void TdbStatistikBase::setEuConfirm(int32_t i)
{
    aendere([&](TStatistik &s) { s.EuConfirm = i; });
}
QString TdbStatistikBase::Confirms() const
{
    return arbeitsRec().confirms.str();
}
void TdbStatistikBase::setConfirms(const QString &t)
{
    aendere([&](TStatistik &s) { s.confirms.setStr(t); });
}
QString TdbStatistikBase::ModeS() const
{
    return arbeitsRec().ModeS.str();
}
void TdbStatistikBase::setModeS(const QString &t)
{
    aendere([&](TStatistik &s) { s.ModeS.setStr(t); });
}
QString TdbStatistikBase::DXCC() const
{
    return arbeitsRec().DXCC.str();
}
void TdbStatistikBase::setDXCC(const QString &t)
{
    aendere([&](TStatistik &s) { s.DXCC.setStr(t); });
}
QString TdbStatistikBase::SName() const
{
    return arbeitsRec().SName.str();
}
void TdbStatistikBase::setSName(const QString &t)
{
    aendere([&](TStatistik &s) { s.SName.setStr(t); });
}
char TdbStatistikBase::STyp() const
{
    return arbeitsRec().STyp;
}
void TdbStatistikBase::setSTyp(char c)
{
    aendere([&](TStatistik &s) { s.STyp = c; });
}
char TdbStatistikBase::BandCode() const
{
    return arbeitsRec().BandCode;
}
void TdbStatistikBase::setBandCode(char c)
{
    aendere([&](TStatistik &s) { s.BandCode = c; });
}
char TdbStatistikBase::ModeCode() const
{
    return arbeitsRec().ModeCode;
}
void TdbStatistikBase::setModeCode(char c)
{
    aendere([&](TStatistik &s) { s.ModeCode = c; });
}
char TdbStatistikBase::mcs() const
{
    return arbeitsRec().mcs;
}
void TdbStatistikBase::setMcs(char c)
{
    // SQLite keeps the single-mode mark as the digit one.
    if (c == kMcsEinzel && !istIsam())
        c = '1';
    aendere([&](TStatistik &s) { s.mcs = c; });
}
