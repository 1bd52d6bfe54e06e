/*
 * Stores named sets of selection criteria in a SQLite table and saves, loads, lists and deletes
 * them. The table description pairs a Name key column with a blob column, and a mapping callback
 * carries the name between column and record. Each service call opens its own table object, so no
 * record position survives from one call to the next.
 */
#include "print/dbAuswahlWerte.h"

#include "base/Dienst.h"
#include "base/oStrings.h"

#include <cstring>

ToDatAuswahlWerte *oDatAuswahlWerte = nullptr;
TSpeicherQSOOptionenFkt *oSpeicherQSOOptionenFkt = nullptr;

// ---------------------------------------------------------------- ToDatAuswahlWerte

namespace {

// The width 20 appears again in getHauptKeyStr and FindeName; change all three together, or
// searches and stored keys no longer agree.
constexpr qddata::TKeyDef keysAuswahlWerte[] = {
    {20, true, "Name", {{qddata::keyFeld<&TAuswahlWerte::Name>, 20}}}};

// Works in both directions: with InBuffer false the record's name goes out to the column,
// otherwise the column's value goes into the record.
void zuordnenAuswahlWerte(uint8_t *WorkBuffer, TSqliteFelder &Felder, bool InBuffer,
                          TSqLiteDriver *)
{
    TAuswahlWerte r = satzAus<TAuswahlWerte>(WorkBuffer);
    if (!InBuffer) {
        Felder.SetWert(QStringLiteral("Name"), r.Name.str());
        return;
    }
    // the column wins over the name inside the record
    r.Name.setStr(Felder.getWert(QStringLiteral("Name")));
    // r is a local copy, so the name must be written back; the rest of WorkBuffer stays as it was.
    std::memcpy(WorkBuffer + offsetof(TAuswahlWerte, Name), &r.Name, sizeof r.Name);
}

} // namespace

TTabelle ToDatAuswahlWerte::tabelle(enumAuswahlWerte was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TAuswahlWerte), keysAuswahlWerte,
               {"Name:string:KEY", "Rec:BLOB:"}, zuordnenAuswahlWerte,
               eTreiberTabUserEinstellungen);
    t.ordner = enumTabOrdner::Einstellungen;
    return t;
}

// ---------------------------------------------------------------- TdbAuswahlWerteBase

QString TdbAuswahlWerteBase::getHauptKeyStr()
{
    return oStrings().PadCut(iRec.Name.str(), 20, TreiberTyp == eTreiberIsam);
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
    // A blank name fails before the table is opened and leaves fehler unset.
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    // The search also positions t: on a hit the existing record keeps its name and gets the new
    // remark and values, so saving under a known name overwrites it.
    const bool neu = !t.FindeName(name);
    if (neu) {
        t.Clear();
        t.setName(name);
    }
    t.setBemerkung(bemerkung);
    t.setAuswahlValues(werte);
    const bool ok = neu ? t.Add(eDBAddStd) : t.Change(eDBChangeStd);
    if (!ok && fehler)
        *fehler = t.letzterFehler;
    return ok;
}

namespace {

// Runs schritt on the saved selection of this name; false for an empty name, when there is none
// or when the step fails.
template <class F> bool mitAuswahl(const QString &name, F schritt)
{
    if (name.trimmed().isEmpty())
        return false;
    TdbAuswahlWerte t(eAuswahlWerte, eTreiberSQLite);
    // The && keeps schritt from running without a found record.
    return t.FindeName(name) && schritt(t);
}

} // namespace

bool TSpeicherQSOOptionenFkt::LadeAuswahlwerte(const QString &name, TRecAuswahlValues &werte)
{
    // When nothing is found, werte keeps the caller's values.
    return mitAuswahl(name, [&](TdbAuswahlWerte &t) {
        werte = t.getAuswahlValues();
        return true;
    });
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
    // Cleared first, so a failed lookup leaves an empty remark, not an old one.
    bemerkung.clear();
    return mitAuswahl(name, [&](TdbAuswahlWerte &t) {
        bemerkung = t.Bemerkung();
        return true;
    });
}

bool TSpeicherQSOOptionenFkt::LoescheAuswahlwerte(const QString &name)
{
    return mitAuswahl(name, [](TdbAuswahlWerte &t) { return t.Loesche(); });
}

namespace qdprint {

void startDatAuswahlWerte()
{
    qdbase::starteDienst(oDatAuswahlWerte);
    qdbase::starteDienst(oSpeicherQSOOptionenFkt);
}

void stopDatAuswahlWerte()
{
    // Stops in the reverse of the start order.
    qdbase::stoppeDienst(oSpeicherQSOOptionenFkt);
    qdbase::stoppeDienst(oDatAuswahlWerte);
}

} // namespace qdprint
