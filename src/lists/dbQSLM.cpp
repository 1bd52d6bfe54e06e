/*
 * Keeps two lists of calls with their QSL managers behind one table class; Typ decides which
 * record type and which keys apply. In the first list the manager field is used as it stands, in
 * the second it is a text from which the part after "via" is taken. QSLManagerZuCall combines both
 * lists and is registered as a service by startDatQSLM. Before a row is written, schreibHindernis
 * can tell whether its pair of call and manager already exists.
 */
#include "lists/dbQSLM.h"

#include "base/oStrings.h"
#include "qso/LogbuchQd.h"

ToDatQSLM *oDatQSLM = nullptr;

namespace {

// Unique keys: the first list's key 3 and the second list's key 2, call and manager.
constexpr int kEindeutig1 = 3, kEindeutig2 = 2;

// ---------------------------------------------------------------- ToDatQSLM

using qddata::keyFeld;
constexpr qddata::TKeyTeil kRufZ12{keyFeld<&TqvQSLM::RufZ>, 12};
// Each length is the sum of its parts: 12, 10 + 6 and 12 + 15. The finders must build their search
// strings with the same widths and in the same order.
constexpr qddata::TKeyDef keys1[] = {
    {12, true, "RufZ", {kRufZ12}},
    {16, true, "Manager,RufZ", {{keyFeld<&TqvQSLM::Manager>, 10}, {keyFeld<&TqvQSLM::RufZ>, 6}}},
    {27, false, "RufZ,Manager", {kRufZ12, {keyFeld<&TqvQSLM::Manager>, 15}}},
};
constexpr qddata::TKeyTeil kRufZon12{keyFeld<&TqvQSLMON::RufZ>, 12};
// There is no key that starts with the manager here, so the unique key is number 2 instead of 3.
constexpr qddata::TKeyDef keys2[] = {
    {12, true, "RufZ", {kRufZon12}},
    {27, false, "RufZ,Manager", {kRufZon12, {keyFeld<&TqvQSLMON::Manager>, 15}}},
};

using qddata::feldSpalte;
constexpr qddata::TSpalte spalten1[] = {{"RufZ", feldSpalte<&TqvQSLM::RufZ>},
                                    {"Manager", feldSpalte<&TqvQSLM::Manager>}};
constexpr qddata::TSpalte spalten2[] = {{"RufZ", feldSpalte<&TqvQSLMON::RufZ>},
                                    {"Manager", feldSpalte<&TqvQSLMON::Manager>}};

} // namespace

TTabelle ToDatQSLM::tabelle(enumQSLM was, enumTreiberTyp) const
{
    // Both lists share the same columns, though their records differ in type and size.
    const QStringList felder = {"RufZ:string:KEY", "Manager:string:KEY", "Rec:BLOB:"};
    if (was == eQSLMListe1)
        return TTabelle(GetDatName(was), sizeof(TqvQSLM), keys1, felder,
                        qddata::spaltenZuordner(spalten1), eTreiberTabUserDaten);
    return TTabelle(GetDatName(was), sizeof(TqvQSLMON), keys2, felder,
                    qddata::spaltenZuordner(spalten2), eTreiberTabUserDaten);
}

// ---------------------------------------------------------------- TdbQSLMBase

uint8_t TdbQSLMBase::getHauptKeyNr()
{
    // Must agree with kEindeutig1 and kEindeutig2 and with the 12 + 15 string built by
    // getHauptKeyStr.
    switch (Typ) {
    case eQSLMListe1:
        return 3;
    case eQSLMListe2:
        return 2;
    default:
        return 1;
    }
}

QString TdbQSLMBase::getHauptKeyStr()
{
    const bool isam = TreiberTyp == eTreiberIsam;
    // Reads the current record, whereas schreibeFehler builds its key from the work copy that is
    // about to be written.
    const QString call = Typ == eQSLMListe1 ? iRecQSLM.RufZ.str() : iRecQSLMon.RufZ.str();
    const QString mgr = Typ == eQSLMListe1 ? iRecQSLM.Manager.str() : iRecQSLMon.Manager.str();
    return oStrings().PadCut(call, 12, isam) + sqlTrenner() + oStrings().PadCut(mgr, 15, isam);
}

// Another row with the work copy's call and manager: the unique key would clash. For a change
// the current row itself does not count.
bool TdbQSLMBase::schreibeFehler(bool aendern)
{
    // A second table object does the search, so the position and work copy of this one stay as
    // they are.
    TdbQSLM pruef(Typ, TreiberTyp);
    const bool isam = TreiberTyp == eTreiberIsam;
    const QString key = oStrings().PadCut(Rufz(), 12, isam) + pruef.sqlTrenner() +
                        oStrings().PadCut(Manager(), 15, isam);
    if (!pruef.Finde(key, Typ == eQSLMListe1 ? kEindeutig1 : kEindeutig2, true, eDBLimitAll,
                     QString()))
        return false;
    // A new row has no number of its own yet; -1 makes the first hit count as a clash.
    const int eigene = aendern ? getWorkRefNr() : -1;
    // The first hit may be the row being changed, so the search goes on while call and manager
    // stay equal, ignoring case. Changing row 7 skips hit 7; a row 9 with the same pair then
    // answers true, a row with another manager ends the loop with false.
    do {
        if (pruef.getWorkRefNr() != eigene)
            return true;
    } while (pruef.Naechste(false, true) &&
             pruef.Rufz().compare(Rufz(), Qt::CaseInsensitive) == 0 &&
             pruef.Manager().compare(Manager(), Qt::CaseInsensitive) == 0);
    return false;
}

// Before writing, the check runs for SQLite only, for new and changed rows alike. After a failed
// write it runs with any driver, but for new rows only. An empty answer means no duplicate is to
// be reported.
QString TdbQSLMBase::schreibHindernis(bool aendern, bool nachFehler)
{
    // a refused change keeps the plain write error
    if (nachFehler ? aendern : TreiberTyp != eTreiberSQLite)
        return QString();
    if (!schreibeFehler(aendern))
        return QString();
    return QStringLiteral("Den Eintrag %1 / %2 gibt es schon.").arg(Rufz(), Manager());
}

QString TdbQSLMBase::Rufz() const
{
    // The generic lambda serves both record types, which works because the field has the same name
    // in each.
    return textAusNeuRec([](const auto &r) { return r.RufZ.str(); });
}

void TdbQSLMBase::SetRufz(const QString &s)
{
    mitNeuRec([&s](auto &r) { r.RufZ.setStr(s); });
}

QString TdbQSLMBase::Manager() const
{
    return textAusNeuRec([](const auto &r) { return r.Manager.str(); });
}

void TdbQSLMBase::SetManager(const QString &s)
{
    mitNeuRec([&s](auto &r) { r.Manager.setStr(s); });
}

QString TdbQSLMBase::Hinweis() const
{
    // Only the first list's record has this field; for the second, reading gives an empty text and
    // setting does nothing.
    return Typ == eQSLMListe1 ? neuRecQSLM.Hinweis.str() : QString();
}

void TdbQSLMBase::SetHinweis(const QString &s)
{
    if (Typ == eQSLMListe1)
        neuRecQSLM.Hinweis.setStr(s);
}

QString TdbQSLMBase::ManagerOhneVia() const
{
    return Typ == eQSLMListe1 ? neuRecQSLM.Manager.str()
                              : qdlists::managerOhneVia(neuRecQSLMon.Manager.str());
}

// ---------------------------------------------------------------- TdbQSLM

bool TdbQSLM::FindeRufZ(const QString &RufZ)
{
    // Key 1 is built alike in both lists, so this works for either. It admits several rows per
    // call, of which one is answered.
    return Finde(oStrings().PadCut(RufZ, 12, TreiberTyp == eTreiberIsam), 1, true, eDBLimitAll,
                 QString());
}

bool TdbQSLM::FindeManagerRufZ(const QString &Manager, const QString &RufZ)
{
    // For the first list only, as the second has no such key. The key holds just the first 6
    // characters of the call, so longer calls that begin alike are not told apart.
    const bool isam = TreiberTyp == eTreiberIsam;
    return Finde(oStrings().PadCut(Manager, 10, isam) + sqlTrenner() +
                     oStrings().PadCut(RufZ, 6, isam),
                 2, true, eDBLimitAll, QString());
}

namespace qdlists {

QString managerOhneVia(const QString &text)
{
    // Finds "via" or "VIA" but no mixed spelling, and also inside a longer word.
    qsizetype i = text.indexOf(QLatin1String("via"));
    if (i < 0)
        i = text.indexOf(QLatin1String("VIA"));
    if (i < 0)
        return QString();
    // Takes the first word after the marker: in "QSL via MGR direct" i is 4, the text from 7 on
    // trims to "MGR direct", and cutting at the blank leaves "MGR".
    QString rest = text.mid(i + 3).trimmed();
    const qsizetype blank = rest.indexOf(u' ');
    if (blank >= 0)
        rest.truncate(blank);
    return rest;
}

QString QSLManagerZuCall(const QString &call)
{
    if (call.isEmpty())
        return QString();
    QString r;
    {
        TdbQSLM t(eQSLMListe2, eTreiberSQLite);
        if (t.FindeRufZ(call))
            r = t.ManagerOhneVia();
    }
    // Also reached when the second list has the call but its text names no manager. The first list
    // is opened only in that case or when no row was found.
    if (r.isEmpty()) {
        TdbQSLM t(eQSLMListe1, eTreiberSQLite);
        if (t.FindeRufZ(call))
            r = t.Manager();
    }
    return r;
}

void startDatQSLM()
{
    // The tables must be up before the service is offered, because each lookup opens them.
    starteTabellen<oDatQSLM>();
    qsoDienste().QSLManager.set(QSLManagerZuCall);
}

void stopDatQSLM()
{
    // Withdrawn before the tables stop, so that no lookup can come in once they are gone.
    qsoDienste().QSLManager.set({});
    stoppeTabellen<oDatQSLM>();
}

} // namespace qdlists
