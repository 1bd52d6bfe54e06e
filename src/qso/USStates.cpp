/*
 * Describes two reference tables to the database layer and reads, edits and looks up their records
 * through one class, whose Typ picks the table. The finders name a key by its place, counted from
 * 1, in the key lists that tabelle hands over. Accessors work on the edit buffer, while the main
 * key comes from the read buffer. A public finder called on the wrong kind answers false without a
 * look-up.
 */
#include "qso/USStates.h"

#include "base/oStrings.h"
#include "qso/QSOIntern.h"

ToDatUSStateCounty *oDatUSStateCounty = nullptr;

using namespace qdqso::intern;

// ---------------------------------------------------------------- ToDatUSStateCounty

namespace {

using qddata::keyFeld;
// The order is binding: FindeState passes 1 and FindeStateName 2. The name key covers 15 of up to
// 25 characters, so names that agree that far share a key value.
constexpr qddata::TKeyDef keysState[] = {
    {2, false, "State", {{keyFeld<&TStates::State>}}},
    {15, true, "Name", {{keyFeld<&TStates::Name>, 15}}},
};
// KZ must stay third, because getHauptKeyNr answers 3 for counties. The first key is 11 long: 2
// for the state plus 9 for the start of the county.
constexpr qddata::TKeyDef keysCounty[] = {
    {11, false, "State,County", {{keyFeld<&TCounty::State>}, {keyFeld<&TCounty::County>, 9}}},
    {25, true, "County", {{keyFeld<&TCounty::County>, 25}}},
    {6, false, "KZ", {{keyFeld<&TCounty::KZ>, 6}}},
};

using qddata::feldSpalte;
constexpr qddata::TSpalte spaltenState[] = {{"State", feldSpalte<&TStates::State>},
                                        {"Name", feldSpalte<&TStates::Name>}};
constexpr qddata::TSpalte spaltenCounty[] = {{"State", feldSpalte<&TCounty::State>},
                                         {"County", feldSpalte<&TCounty::County>},
                                         {"KZ", feldSpalte<&TCounty::KZ>}};

} // namespace

TTabelle ToDatUSStateCounty::tabelle(enumUSStateCounty was, enumTreiberTyp) const
{
    // Any value but eUSState gets the county description. The column names in the braces recur in
    // the spalten tables, so a rename concerns both places.
    if (was == eUSState)
        return TTabelle(GetDatName(was), sizeof(TStates), keysState,
                        {"State:string:KEY", "Name:string:KEY", "Rec:BLOB:"},
                        qddata::spaltenZuordner(spaltenState));
    return TTabelle(GetDatName(was), sizeof(TCounty), keysCounty,
                    {"State:string:KEY", "County:string:KEY", "KZ:string:KEY", "Rec:BLOB:"},
                    qddata::spaltenZuordner(spaltenCounty));
}

// ---------------------------------------------------------------- TdbUSStateCountyBase

QString TdbUSStateCountyBase::getHauptKeyStr()
{
    // Taken from the read buffer, so an edited abbreviation or KZ does not alter it. The text must
    // suit the index that getHauptKeyNr names.
    if (Typ == eUSState)
        return iRecState.State.str();
    return oStrings().PadCut(iRecCounty.KZ.str(), 6, istIsam());
}

QString TdbUSStateCountyBase::State() const
{
    // Both record types have a State member, so one generic lambda serves either kind.
    return textAusNeuRec([](const auto &r) { return r.State.str(); });
}

void TdbUSStateCountyBase::SetState(const QString &s)
{
    mitNeuRec([&s](auto &r) { r.State.setStr(s); });
}

QString TdbUSStateCountyBase::Name() const
{
    return Typ == eUSState ? neuRecState.Name.str() : QString();
}

void TdbUSStateCountyBase::SetName(const QString &s)
{
    if (Typ == eUSState)
        neuRecState.Name.setStr(s);
}

QString TdbUSStateCountyBase::County() const
{
    return Typ == eUSCounty ? neuRecCounty.County.str() : QString();
}

void TdbUSStateCountyBase::SetCounty(const QString &s)
{
    if (Typ == eUSCounty)
        neuRecCounty.County.setStr(s);
}

QString TdbUSStateCountyBase::KZ() const
{
    return Typ == eUSCounty ? neuRecCounty.KZ.str() : QString();
}

void TdbUSStateCountyBase::SetKZ(const QString &s)
{
    if (Typ == eUSCounty)
        neuRecCounty.KZ.setStr(s);
}

// ---------------------------------------------------------------- TdbUSStateCounty

bool TdbUSStateCounty::finde(const QString &key, int index)
{
    return Finde(key, index, true, eDBLimit1, QString());
}

bool TdbUSStateCounty::FindeState(const QString &s)
{
    return Typ == eUSState && finde(s, 1);
}

bool TdbUSStateCounty::FindeStateName(const QString &s)
{
    return Typ == eUSState && finde(istIsam() ? oStrings().PadCutUpcase(s, 15, true) : s, 2);
}

bool TdbUSStateCounty::FindeInNrName(const QString &s)
{
    if (Typ != eUSState)
        return false;
    if (finde(istIsam() ? oStrings().PadCutUpcase(s, 2, true) : s, 1))
        return true;
    return finde(istIsam() ? oStrings().PadCutUpcase(s, 15, true) : s, 2);
}

bool TdbUSStateCounty::FindeCounty(const QString &s)
{
    return Typ == eUSCounty && finde(istIsam() ? oStrings().PadCutUpcase(s, 25, true) : s, 2);
}

bool TdbUSStateCounty::FindeCountyKZ(const QString &s)
{
    return Typ == eUSCounty && finde(oStrings().PadCut(s, 6, istIsam()), 3);
}

bool TdbUSStateCounty::FindeStateCounty(const QString &state, const QString &county)
{
    // The parts follow the first county key: state, separator, then the county with that key's
    // length of 9. The state goes in as given.
    return Typ == eUSCounty &&
           finde(state + sqlTrenner() + oStrings().PadCutUpcase(county, 9, istIsam()), 1);
}

bool TdbUSStateCounty::SearchState(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    // Runs on the county table, whose index 1 begins with the state.
    return Typ == eUSCounty && Search(s, 1, dbLimit, gleich, QString());
}

bool TdbUSStateCounty::SearchCountyKZ(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    return Typ == eUSCounty && Search(s, 3, dbLimit, gleich, QString());
}
