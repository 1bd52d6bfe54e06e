#include "data/dbSelect.h"

#include "base/oStrings.h"
#include "data/oSetups.h"

ToDatSelect *oDatSelect = nullptr;

namespace {
constexpr int kKeyAutore = 1, kKeyRef = 2;

// ---------------------------------------------------------------- ToDatSelect

using qddata::keyFeld;
constexpr qddata::TKeyDef keysSelect[] = {
    {5, false, "autore AUTOKEY", {{keyFeld<&TSelect::autore>}}},
    {5, true, "Ref", {{keyFeld<&TSelect::Ref>}}},
};
constexpr qddata::TSpalte spaltenSelect[] = {{"Ref", qddata::feldSpalte<&TSelect::Ref>}};

} // namespace

TTabelle ToDatSelect::tabelle(enumSelect was, enumTreiberTyp TreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TSelect), keysSelect,
               {"autore:longint:KEY", "Ref:longint:KEY", "Rec:BLOB:"},
               qddata::spaltenZuordner(spaltenSelect, int(offsetof(TSelect, autore))),
               eTreiberTabUserDaten);
    t.konvert = eTreiberKonvertAutokey;
    t.autoKey(kKeyAutore, offsetof(TSelect, autore));
    // The ISAM file lies in the sixth folder of the settings; the SQLite table in the data
    // folder with the other user data (the first table of a database names its folder).
    if (TreiberTyp == eTreiberIsam)
        t.datei = (oSetups ? oSetups->getDirs()->DirDiplom : QString()) + t.name;
    return t;
}

// ---------------------------------------------------------------- TdbSelectBase

QString TdbSelectBase::getHauptKeyStr()
{
    return oStrings().int2link(iRec.autore, TreiberTyp == eTreiberIsam);
}

// ---------------------------------------------------------------- TdbSelect

bool TdbSelect::FindeNr(int32_t Nr)
{
    return Finde(oStrings().int2link(Nr, TreiberTyp == eTreiberIsam), kKeyAutore, true, eDBLimitAll,
                 QString());
}

bool TdbSelect::FindeRef(int32_t aRef)
{
    return Finde(oStrings().int2link(aRef, TreiberTyp == eTreiberIsam), kKeyRef, true, eDBLimitAll,
                 QString());
}
