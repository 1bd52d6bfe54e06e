/*
 * Gives access to the tables of label stocks (TEtiketten) and cards (TKarten), each in a general
 * and a user's own variant. ToDatEtikKarte describes a table to the database layer: keys, columns,
 * record size and file group. TdbEtikKarte is the handle on one table; its base class reads and
 * writes the fields of the stock or card record, depending on the kind. A handle opens its table
 * at once only if the service from startDatEtikKarte exists and the table has rows, so writers
 * call ZumSchreiben first.
 */
#include "label/formats/dbEtikKarte.h"

#include "base/Dienst.h"
#include "base/oStrings.h"
#include "data/SQLiteDriverListe.h"
#include "data/dbMeldung.h"

#include <QLocale>

ToDatEtikKarte *oDatEtikKarte = nullptr;

namespace {

// Lengths of keys 1 to 3 in keyFunc's numbering. Key 3 is key 1 with the FormatBlatt number put
// between group and name, which accounts for the one extra character.
constexpr int kKeyLen1 = 30, kKeyLen2 = 22, kKeyLen3 = 31;
// A reference longer than this is no stock reference at all.
constexpr int kMaxReferenzLaenge = 60;

using qddata::keyTeil;

// Column text of a length: width 10, 10 decimals, the system's decimal separator.
QString spaltenZahl(double d)
{
    QString sep = QLocale().decimalPoint();
    if (sep.isEmpty())
        sep = QStringLiteral(",");
    QString s = QString::number(d, 'f', 10).rightJustified(10, QLatin1Char(' '));
    s.replace(QLatin1Char('.'), sep);
    return s;
}

// Key text of a length: at least 3 characters, 2 decimals, decimal comma.
QByteArray keyZahl(double d)
{
    // The comma is fixed here, unlike in spaltenZahl, so the key does not change with the system's
    // locale: 10.5 gives 10,50.
    return QString::number(d, 'f', 2)
        .rightJustified(3, QLatin1Char(' '))
        .replace('.', ',')
        .toLatin1();
}

// Column declarations as name, type and key mark. The KEY columns have counterparts of the same
// name in spaltenEtiketten, so both lists must be changed together; the Rec blob has none there.
const QStringList &felderEtiketten()
{
    static const QStringList f = {"Gruppe:string:KEY", "Name:string:KEY",      "Breite:double:KEY",
                                  "Hoehe:double:KEY",  "FormatBlatt:byte:KEY", "Rec:BLOB:"};
    return f;
}

const QStringList &felderKarten()
{
    static const QStringList f = {"Gruppe:string:KEY", "Name:string:KEY", "Rec:BLOB:"};
    return f;
}

using qddata::feldSpalte;
// The lengths go in as the system's decimal numbers.
template <auto M> QString zahlSpalte(const uint8_t *rec)
{
    return spaltenZahl(qddata::feldAus<M>(rec));
}
constexpr qddata::TSpalte spaltenEtiketten[] = {
    {"Gruppe", feldSpalte<&TEtiketten::Gruppe>},
    {"Name", feldSpalte<&TEtiketten::Name>},
    {"Breite", zahlSpalte<&TEtiketten::Breite>},
    {"Hoehe", zahlSpalte<&TEtiketten::Hoehe>},
    {"FormatBlatt", feldSpalte<&TEtiketten::FormatBlatt>},
};
constexpr qddata::TSpalte spaltenKarten[] = {{"Gruppe", feldSpalte<&TKarten::Gruppe>},
                                         {"Name", feldSpalte<&TKarten::Name>}};

} // namespace

// The group comes first at a fixed width and the name follows without a separator. That width is
// what lets FindeGruppeName split such a text again at kEtikKarteGruppeLaenge.
QString EtikKarteSchluessel(const QString &Gruppe, const QString &Name)
{
    return oStrings().PadCut(Gruppe, kEtikKarteGruppeLaenge, true) +
           oStrings().PadCut(Name, kEtikKarteNameKeyLaenge, true);
}

// Blanks at the ends and upper or lower case do not count, and neither does anything beyond the
// key lengths.
bool GleicherEtikKarteSchluessel(const QString &g1, const QString &n1, const QString &g2,
                                 const QString &n2)
{
    return EtikKarteSchluessel(g1.trimmed(), n1.trimmed())
               .compare(EtikKarteSchluessel(g2.trimmed(), n2.trimmed()), Qt::CaseInsensitive) == 0;
}

// ---------------------------------------------------------------- ToDatEtikKarte

QByteArray ToDatEtikKarte::keyFunc(const uint8_t *rec, int keyNr, bool karte)
{
    if (!rec)
        return QByteArray();
    // The numbers follow the order in which tabelle adds the keys: cards have key 1 only, stock
    // has 1 to 3, and other numbers give an empty key.
    if (karte) {
        if (keyNr != 1)
            return QByteArray();
        const auto k = satzAus<TKarten>(rec);
        return keyTeil(k.Gruppe.bytes(), kEtikKarteGruppeLaenge) +
               keyTeil(k.Name.bytes(), kEtikKarteNameKeyLaenge);
    }
    const auto e = satzAus<TEtiketten>(rec);
    const QByteArray g = keyTeil(e.Gruppe.bytes(), kEtikKarteGruppeLaenge);
    switch (keyNr) {
    case 1:
        return g + keyTeil(e.Name.bytes(), kEtikKarteNameKeyLaenge);
    case 2:
        // Stocks of one group with the same size give the same text here: 7 by 3.6 puts 7,003,60
        // behind the group.
        return g + keyZahl(e.Breite) + keyZahl(e.Hoehe);
    case 3:
        return g + QByteArray::number(e.FormatBlatt) +
               keyTeil(e.Name.bytes(), kEtikKarteNameKeyLaenge);
    default:
        return QByteArray();
    }
}

TTabelle ToDatEtikKarte::tabelle(enumEtikKarte was, enumTreiberTyp) const
{
    const bool karte = was == eLabelKarten || was == eLabelKartenEig;
    TTabelle t;
    t.name = GetDatName(was);
    t.keys.add(kKeyLen1, false, QStringLiteral("Gruppe,Name"));
    if (!karte) {
        t.keys.add(kKeyLen2, true, QStringLiteral("Gruppe,Breite,Hoehe"));
        t.keys.add(kKeyLen3, false, QStringLiteral("Gruppe,FormatBlatt,Name"));
    }
    t.groesse = karte ? int(sizeof(TKarten)) : int(sizeof(TEtiketten));
    // karte is captured by value, because the description is returned and its keyFunc is called
    // after this function has ended.
    t.keyFunc = [karte](const uint8_t *rec, int keyNr) { return keyFunc(rec, keyNr, karte); };
    t.felder = karte ? felderKarten() : felderEtiketten();
    t.zuordnen = karte ? qddata::spaltenZuordner(spaltenKarten)
                       : qddata::spaltenZuordner(spaltenEtiketten);
    const bool eigen = was == eLabelEtikettenEig || was == eLabelKartenEig;
    t.gruppe = eigen ? eTreiberTabUserLabel : eTreiberTabDaten;
    t.flush = 1;
    return t;
}

// The correction uses a stock handle of its own, so it must run before the tables are closed;
// afterwards it would open the table again. Only eLabelEtiketten triggers it, not the user's own
// stock.
void ToDatEtikKarte::Close(enumsetEtikKarte was, bool closekomplett,
                           std::unique_ptr<TdbTreiber> &TreiberLocal, enumTreiberTyp TreiberTyp)
{
    if (closekomplett && (was & etikKarteBit(eLabelEtiketten)))
        Korrektur(eDBKorrekturClose, etikKarteBit(eLabelEtiketten), TreiberTyp, TreiberLocal);
    ToDatTabellen::Close(was, closekomplett, TreiberLocal, TreiberTyp);
}

void ToDatEtikKarte::Korrektur(enumDBKorrektur eK, enumsetEtikKarte was, enumTreiberTyp TreiberTyp,
                               std::unique_ptr<TdbTreiber> &)
{
    // Ends a nested call at once, should work on the handle below lead back here.
    if (inKorrektur)
        return;
    inKorrektur = true;
    if ((was & etikKarteBit(eLabelEtiketten)) &&
        (eK == eDBKorrekturStartImmer || eK == eDBKorrekturClose || eK == eDBKorrekturUpdate)) {
        // The correction changes nothing: a table it cannot open or make (a failing disk while
        // a dialog closes) is no message of its own; the command that failed has told it.
        qddata::DbMeldungenHalten still;
        // Made after still and so destroyed before it: messages from giving up the handle are held
        // back too.
        TdbEtikKarte t(eLabelEtiketten, TreiberTyp, TdbEtikKarte::Lesen::NurGefuellt);
        t.Korrektur();
    }
    inKorrektur = false;
}

bool ToDatEtikKarte::HatZeilen(enumEtikKarte was, enumTreiberTyp TreiberTyp) const
{
    // Other drivers get no row test; true lets the constructor open their table in any case.
    if (TreiberTyp != eTreiberSQLite)
        return true;
    const TTabelle t = tabelle(was, TreiberTyp);
    const QString datei = t.datei.isEmpty() ? qddata::tabellenOrdner(t.ordner) + t.name : t.datei;
    return sqliteDriverListe().TabelleHatZeilen(t.gruppe, datei, t.name);
}

// ---------------------------------------------------------------- TdbEtikKarteBase

QString TdbEtikKarteBase::getHauptKeyStr()
{
    // Built from the iRec records, while the setters change the neuRec ones, so the key does not
    // follow SetGruppe or SetName. Unlike in EtikKarteSchluessel, sqlTrenner() stands between
    // group and name, as the search text in FindeGruppeName has it.
    const bool isam = TreiberTyp == eTreiberIsam;
    const QString g = istKarte() ? iRecKarten.Gruppe.str() : iRecEtiketten.Gruppe.str();
    const QString n = istKarte() ? iRecKarten.Name.str() : iRecEtiketten.Name.str();
    return oStrings().PadCut(g, kEtikKarteGruppeLaenge, isam) + sqlTrenner() +
           oStrings().PadCut(n, kEtikKarteNameKeyLaenge, isam);
}

QString TdbEtikKarteBase::Gruppe() const
{
    return textAusNeuRec([](const auto &r) { return r.Gruppe.str(); });
}

void TdbEtikKarteBase::SetGruppe(const QString &s)
{
    mitNeuRec([&s](auto &r) { r.Gruppe.setStr(s); });
}

QString TdbEtikKarteBase::Name() const
{
    return textAusNeuRec([](const auto &r) { return r.Name.str(); });
}

void TdbEtikKarteBase::SetName(const QString &s)
{
    mitNeuRec([&s](auto &r) { r.Name.setStr(s); });
}

// Label-stock-only fields: 0 and no effect on the other kinds.
#define QD_ETIK_FELD(typ, get, set, feld)                                                          \
    typ TdbEtikKarteBase::get() const                                                              \
    {                                                                                              \
        return istEtikette() ? neuRecEtiketten.feld : typ(0);                                      \
    }                                                                                              \
    void TdbEtikKarteBase::set(typ v)                                                              \
    {                                                                                              \
        if (istEtikette())                                                                         \
            neuRecEtiketten.feld = v;                                                              \
    }
// The last argument is the record field, whose name can differ in case from the getter, as with
// hAbstand and HAbstand.
QD_ETIK_FELD(double, Breite, SetBreite, Breite)
QD_ETIK_FELD(double, Hoehe, SetHoehe, Hoehe)
QD_ETIK_FELD(double, lRand, SetlRand, lRand)
QD_ETIK_FELD(double, oRand, SetoRand, oRand)
QD_ETIK_FELD(double, hAbstand, SethAbstand, HAbstand)
QD_ETIK_FELD(double, vAbstand, SetvAbstand, VAbstand)
QD_ETIK_FELD(double, IDM, SetIDM, IDM)
QD_ETIK_FELD(double, ADM, SetADM, ADM)
QD_ETIK_FELD(uint8_t, AnzVert, SetAnzVert, AnzVert)
QD_ETIK_FELD(uint8_t, AnzHoriz, SetAnzHoriz, AnzHoriz)
QD_ETIK_FELD(uint8_t, FormatBlatt, SetFormatBlatt, FormatBlatt)
#undef QD_ETIK_FELD

double TdbEtikKarteBase::BlattBreite() const
{
    // Stock gives 0 here and the setter ignores it; BlattHoehe, in contrast, serves both kinds.
    return istKarte() ? neuRecKarten.BlattBreite : 0;
}

void TdbEtikKarteBase::SetBlattBreite(double d)
{
    if (istKarte())
        neuRecKarten.BlattBreite = d;
}

double TdbEtikKarteBase::BlattHoehe() const
{
    if (istEtikette())
        return neuRecEtiketten.BlattHoehe;
    return istKarte() ? neuRecKarten.BlattHoehe : 0;
}

void TdbEtikKarteBase::SetBlattHoehe(double d)
{
    if (istEtikette())
        neuRecEtiketten.BlattHoehe = d;
    else if (istKarte())
        neuRecKarten.BlattHoehe = d;
}

// ---------------------------------------------------------------- TdbEtikKarte

TdbEtikKarte::TdbEtikKarte(enumEtikKarte Typ_, enumTreiberTyp TreiberTyp_, Lesen)
    : TdbEtikKarteBase(Typ_, TreiberTyp_, false)
{
    // An empty table stays unopened, as does any table while oDatEtikKarte is null. ZumSchreiben
    // opens it whatever it holds.
    if (oDatEtikKarte && oDatEtikKarte->HatZeilen(Typ_, TreiberTyp_))
        oeffneEigene();
}

bool TdbEtikKarte::ZumSchreiben()
{
    oeffneEigene();
    return getDB() != nullptr;
}

// True means that iRecKarten or iRecEtiketten holds the entry. After false they can hold a
// neighbouring entry at which the search stopped, so the record must not be used then.
bool TdbEtikKarte::FindeGruppeName(const QString &Gruppe, const QString &Name)
{
    const bool isam = TreiberTyp == eTreiberIsam;
    // The stored group is cut to its field: a longer one is looked up as stored.
    const QString s =
        oStrings().PadCut(Gruppe.left(kEtikKarteGruppeLaenge), kEtikKarteGruppeLaenge, isam) +
        sqlTrenner() + oStrings().PadCut(Name, kEtikKarteNameKeyLaenge, true);
    if (!Search(s, 1, eDBLimit1, eDBSearchCheckedAlle, QString()))
        return false;
    // The search stops at the first key at or after the text; only the same key is a match.
    const QString gefunden =
        istKarte() ? EtikKarteSchluessel(iRecKarten.Gruppe.str(), iRecKarten.Name.str())
                   : EtikKarteSchluessel(iRecEtiketten.Gruppe.str(), iRecEtiketten.Name.str());
    // SQLite compares the key columns without case, the ISAM engine byte by byte.
    return gefunden.compare(EtikKarteSchluessel(Gruppe, Name),
                            isam ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

// Takes the joined text of EtikKarteSchluessel apart: the first kEtikKarteGruppeLaenge characters
// are the group, the rest is the name. A text no longer than the group leaves the name empty.
bool TdbEtikKarte::FindeGruppeName(const QString &GruppeName)
{
    if (GruppeName.size() > kMaxReferenzLaenge)
        return false;
    return FindeGruppeName(GruppeName.left(kEtikKarteGruppeLaenge),
                           GruppeName.mid(kEtikKarteGruppeLaenge));
}

namespace qdlabel {

void startDatEtikKarte()
{
    qdbase::starteDienst(oDatEtikKarte);
}

void stopDatEtikKarte()
{
    qdbase::stoppeDienst(oDatEtikKarte);
}

} // namespace qdlabel
