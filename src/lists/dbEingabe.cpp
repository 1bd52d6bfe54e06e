#include "lists/dbEingabe.h"

#include "base/Dienst.h"
#include "base/IFDKey.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "lists/TabellenFehler.h"
#include "projects/dbProjectSpalten.h"

#include <cstring>

ToDatEingabe *oDatEingabe = nullptr;

namespace {
constexpr int kKeyAutore = 1, kKeyRefPos = 2;
constexpr int kMaxSpalten = 52;

TEingabeFeld alsFeld(const uint8_t *rec)
{
    TEingabeFeld r;
    std::memcpy(&r, rec, sizeof r);
    return r;
}
} // namespace

// ---------------------------------------------------------------- ToDatEingabe

const QStringList &ToDatEingabe::felder()
{
    static const QStringList f = {QStringLiteral("autore:longint:KEY"),
                                  QStringLiteral("Pos:longint:KEY"),
                                  QStringLiteral("Ref:longint:KEY"), QStringLiteral("Rec:BLOB:")};
    return f;
}

QByteArray ToDatEingabe::keyFunc(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TEingabeFeld r = alsFeld(rec);
    switch (keyNr) {
    case kKeyAutore:
        return IFDLongToKey(r.autore);
    case kKeyRefPos:
        return IFDLongToKey(r.Ref) + IFDLongToKey(r.Pos);
    default:
        return QByteArray();
    }
}

void ToDatEingabe::zuordnen(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                            TSqLiteDriver *)
{
    if (InBuffer) {
        const int32_t a = Felder.getWert(QStringLiteral("autore")).toInt();
        std::memcpy(WorkBuffer + offsetof(TEingabeFeld, autore), &a, 4);
        return;
    }
    const TEingabeFeld r = alsFeld(WorkBuffer);
    // A row without a number yet gets its number from the database.
    Felder.SetWert(QStringLiteral("autore"), r.autore ? QString::number(r.autore) : QString());
    Felder.SetWert(QStringLiteral("Ref"), QString::number(r.Ref));
    Felder.SetWert(QStringLiteral("Pos"), QString::number(r.Pos));
}

QString ToDatEingabe::GetDatName(enumEingabe was)
{
    return was == eEingabeFeld ? QStringLiteral("QDINPUTS") : QString();
}

bool ToDatEingabe::Open(enumsetEingabe was, std::unique_ptr<TdbTreiber> &TreiberLocal,
                        enumTreiberTyp TreiberTyp)
{
    if (!(was & eingabeBit(eEingabeFeld)))
        return true;
    ToKeys keys;
    keys.add(5, false, QStringLiteral("autore AUTOKEY"));
    keys.add(10, true, QStringLiteral("Ref,Pos"));
    if (!dbTreiberEingabeFeld)
        dbTreiberEingabeFeld = std::make_unique<TdbTreiber>();
    const QString name = GetDatName(eEingabeFeld);
    const QString ordner = oSetups ? oSetups->getDirs()->DirDaten : QString();
    const uint8_t r = initTreiber(TreiberTyp, dbTreiberEingabeFeld, int(sizeof(TEingabeFeld)),
                                  int(sizeof(TEingabeFeld)), name, ordner + name, keys.getLen(),
                                  keyFunc, false, eTreiberTabUserDaten, eTreiberKonvertAutokey,
                                  felder(), zuordnen, TreiberLocal, nullptr, &keys, nullptr);
    if (r == 2)
        return false;
    if (TreiberTyp == eTreiberIsam)
        SetAutoKey_(dbTreiberEingabeFeld.get(), kKeyAutore,
                    dbTreiberEingabeFeld->IsamRec + offsetof(TEingabeFeld, autore), TreiberTyp);
    return true;
}

void ToDatEingabe::Close(enumsetEingabe was, bool closekomplett,
                         std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if ((was & eingabeBit(eEingabeFeld)) && dbTreiberEingabeFeld) {
        closeTreiber(TreiberTyp, dbTreiberEingabeFeld, closekomplett, TreiberLocal);
        if (closekomplett)
            dbTreiberEingabeFeld.reset();
    }
}

TdbTreiber *ToDatEingabe::GetDB(enumEingabe was, enumTreiberTyp TreiberTyp,
                                TdbTreiber *TreiberLocal)
{
    TdbTreiber *r = nullptr;
    if (TreiberTyp == eTreiberSQLite)
        r = TreiberLocal;
    else if (was == eEingabeFeld)
        r = dbTreiberEingabeFeld.get();
    if (r && !r->trCheckTreiberTyp(TreiberTyp))
        return nullptr;
    return r;
}

// ---------------------------------------------------------------- TdbEingabeBase

TdbEingabeBase::TdbEingabeBase(enumEingabe Typ_, enumTreiberTyp TreiberTyp_)
    : TdbBase(TreiberTyp_), Typ(Typ_)
{
    if (!getDB() && oDatEingabe)
        mitopendb = oDatEingabe->Open(eingabeBit(Typ), TreiberLocal, TreiberTyp);
}

TdbEingabeBase::~TdbEingabeBase()
{
    if (mitopendb && oDatEingabe)
        oDatEingabe->Close(eingabeBit(Typ), false, TreiberLocal, TreiberTyp);
}

TdbTreiber *TdbEingabeBase::getDB()
{
    return oDatEingabe ? oDatEingabe->GetDB(Typ, TreiberTyp, TreiberLocal.get()) : nullptr;
}

void TdbEingabeBase::reload_(bool updateNeuRec, bool, bool erzwingen)
{
    if (Typ != eEingabeFeld)
        return;
    const uint8_t *p = aktuellerRec(erzwingen);
    if (!p)
        return;
    std::memcpy(&iRecEingabeFeld, p, sizeof iRecEingabeFeld);
    if (updateNeuRec)
        neuRecEingabeFeld = iRecEingabeFeld;
}

QString TdbEingabeBase::getHauptKeyStr()
{
    if (Typ != eEingabeFeld)
        return QString();
    return oStrings().link2KeyStr(iRecEingabeFeld.autore, TreiberTyp == eTreiberIsam);
}

bool TdbEingabeBase::Change(enumDBChangeTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatEingabe::GetDatName(eEingabeFeld);
    if (Typ != eEingabeFeld || !getDB()) {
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
    std::memcpy(p, &neuRecEingabeFeld, sizeof neuRecEingabeFeld);
    if (!ChangePrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    iRecEingabeFeld = neuRecEingabeFeld;
    return true;
}

bool TdbEingabeBase::Add(enumDBAddTyp Fast)
{
    letzterFehler.clear();
    const QString name = ToDatEingabe::GetDatName(eEingabeFeld);
    ClearPrim();
    TdbTreiber *db = getDB();
    uint8_t *p = db && Typ == eEingabeFeld ? db->trGetPRec(false) : nullptr;
    if (!p) {
        letzterFehler = qdlists::fehlerKeinZugriff(name);
        return false;
    }
    std::memcpy(p, &neuRecEingabeFeld, sizeof neuRecEingabeFeld);
    if (!AddPrim(Fast, 0)) {
        letzterFehler = qdlists::fehlerSchreiben(name);
        return false;
    }
    int32_t nr = 0;
    if (db->SqLiteTreiber && !db->IsamTreiber)
        nr = db->SqLiteTreiber->GetWorkRefNr();
    else if (const uint8_t *q = db->trGetPRec(false))
        std::memcpy(&nr, q + offsetof(TEingabeFeld, autore), 4);
    neuRecEingabeFeld.autore = nr;
    iRecEingabeFeld = neuRecEingabeFeld;
    return true;
}

void TdbEingabeBase::Clear()
{
    ClearPrim();
    if (Typ == eEingabeFeld)
        iRecEingabeFeld = neuRecEingabeFeld = TEingabeFeld{};
}

void TdbEingabeBase::getRec(TEingabeFeld &rec) const
{
    if (Typ == eEingabeFeld)
        rec = neuRecEingabeFeld;
}

void TdbEingabeBase::setRec(const TEingabeFeld &rec)
{
    if (Typ != eEingabeFeld)
        return;
    neuRecEingabeFeld = rec;
    iRecEingabeFeld = rec;
}

// ---------------------------------------------------------------- TdbEingabe

bool TdbEingabe::SearchProject_(int32_t Nr)
{
    return Search(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyRefPos, eDBLimitAll,
                  eDBSearchAlle, QString());
}

bool TdbEingabe::FindeProjectPos(int32_t Nr, int32_t Pos)
{
    const bool isam = TreiberTyp == eTreiberIsam;
    return Finde(oStrings().int2link(Nr, isam) + sqlTrenner() + oStrings().int2link(Pos, isam),
                 kKeyRefPos, true, eDBLimitAll, QString());
}

namespace qdlists {

QList<TEingabeFeld> eingabeZeilen(int32_t projekt)
{
    QList<TEingabeFeld> r;
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    bool ok = t.SearchProject_(projekt);
    while (ok) {
        const TEingabeFeld f = t.getRec();
        if (f.Ref != projekt)
            break;
        r.append(f);
        ok = t.Naechste(false, true);
    }
    return r;
}

bool loescheEingabeZeilen(int32_t projekt, QString *fehler)
{
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    while (t.SearchProject_(projekt) && t.getRec().Ref == projekt) {
        if (!t.Loesche()) {
            // the same row would be found again: stop instead of looping
            if (fehler)
                *fehler = QStringLiteral("Die Eingabemaske konnte nicht gelöscht werden: Das "
                                         "Feld \"%1\" (Position %2) lässt sich nicht löschen.")
                              .arg(t.getRec().Caption.str())
                              .arg(t.getRec().Pos);
            return false;
        }
    }
    return true;
}

QString eingabeSpaltenName(int32_t projekt, int32_t pos)
{
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    return t.FindeProjectPos(projekt, pos) ? t.getRec().Caption.str() : QString();
}

QStringList eingabeSpaltenNamen(int32_t projekt)
{
    QStringList r;
    TdbEingabe t(eEingabeFeld, eTreiberSQLite);
    for (int pos = 1; pos <= kMaxSpalten && t.FindeProjectPos(projekt, pos); ++pos)
        r << t.getRec().Caption.str();
    return r;
}

void startDatEingabe()
{
    qdbase::starteDienst(oDatEingabe);
    // the projects name an own data file's columns from its layout rows
    qdprojects::eingabeFeldCaption().set([](int32_t nr, int32_t pos) -> std::optional<QString> {
        TdbEingabe t(eEingabeFeld, eTreiberSQLite);
        if (!t.FindeProjectPos(nr, pos))
            return std::nullopt;
        return t.getRec().Caption.str();
    });
}

void stopDatEingabe()
{
    qdbase::stoppeDienst(oDatEingabe);
}

} // namespace qdlists
