#include "qso/USStates.h"

#include "base/oStrings.h"
#include "qso/QSOIntern.h"

ToDatUSStateCounty *oDatUSStateCounty = nullptr;

using namespace qdqso::intern;

// ---------------------------------------------------------------- ToDatUSStateCounty

namespace {

const QStringList &felder(enumUSStateCounty was)
{
    static const QStringList state = {QStringLiteral("State:string:KEY"),
                                      QStringLiteral("Name:string:KEY"),
                                      QStringLiteral("Rec:BLOB:")};
    static const QStringList county = {
        QStringLiteral("State:string:KEY"), QStringLiteral("County:string:KEY"),
        QStringLiteral("KZ:string:KEY"), QStringLiteral("Rec:BLOB:")};
    return was == eUSState ? state : county;
}

QByteArray keyFuncState(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TStates s = satzAus<TStates>(rec);
    switch (keyNr) {
    case 1:
        return s.State.bytes();
    case 2:
        return padCut(s.Name.bytes(), 15);
    default:
        return QByteArray();
    }
}

QByteArray keyFuncCounty(const uint8_t *rec, int keyNr)
{
    if (!rec)
        return QByteArray();
    const TCounty c = satzAus<TCounty>(rec);
    switch (keyNr) {
    case 1:
        return c.State.bytes() + padCut(c.County.bytes(), 9);
    case 2:
        return padCut(c.County.bytes(), 25);
    case 3:
        return padCut(c.KZ.bytes(), 6);
    default:
        return QByteArray();
    }
}

using qddata::feldSpalte;
const qddata::TSpalte spaltenState[] = {{"State", feldSpalte<&TStates::State>},
                                        {"Name", feldSpalte<&TStates::Name>}};
const qddata::TSpalte spaltenCounty[] = {{"State", feldSpalte<&TCounty::State>},
                                         {"County", feldSpalte<&TCounty::County>},
                                         {"KZ", feldSpalte<&TCounty::KZ>}};

} // namespace

TTabelle ToDatUSStateCounty::tabelle(enumUSStateCounty was, enumTreiberTyp) const
{
    TTabelle t;
    t.name = GetDatName(was);
    if (was == eUSState) {
        t.keys.add(2, false, QStringLiteral("State"));
        t.keys.add(15, true, QStringLiteral("Name"));
        t.groesse = int(sizeof(TStates));
        t.keyFunc = keyFuncState;
        t.zuordnen = qddata::spaltenZuordner(spaltenState);
    } else {
        t.keys.add(11, false, QStringLiteral("State,County"));
        t.keys.add(25, true, QStringLiteral("County"));
        t.keys.add(6, false, QStringLiteral("KZ"));
        t.groesse = int(sizeof(TCounty));
        t.keyFunc = keyFuncCounty;
        t.zuordnen = qddata::spaltenZuordner(spaltenCounty);
    }
    t.felder = felder(was);
    return t;
}

// ---------------------------------------------------------------- TdbUSStateCountyBase

QString TdbUSStateCountyBase::getHauptKeyStr()
{
    if (Typ == eUSState)
        return iRecState.State.str();
    return oStrings().PadCut(iRecCounty.KZ.str(), 6, istIsam());
}

QString TdbUSStateCountyBase::State() const
{
    return Typ == eUSState ? neuRecState.State.str() : neuRecCounty.State.str();
}

void TdbUSStateCountyBase::SetState(const QString &s)
{
    if (Typ == eUSState)
        neuRecState.State.setStr(s);
    else
        neuRecCounty.State.setStr(s);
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
    return Typ == eUSCounty &&
           finde(state + sqlTrenner() + oStrings().PadCutUpcase(county, 9, istIsam()), 1);
}

bool TdbUSStateCounty::SearchState(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    return Typ == eUSCounty && Search(s, 1, dbLimit, gleich, QString());
}

bool TdbUSStateCounty::SearchCountyKZ(const QString &s, enumDBLimitTyp dbLimit, enumDBSearch gleich)
{
    return Typ == eUSCounty && Search(s, 3, dbLimit, gleich, QString());
}
