/*
 * Stores and looks up the layout rows of own data files, one row for each label or input field, in
 * a table keyed by file and position. The functions at the end open a table object of their own
 * for each call and find their rows through key 2. startDatEingabe has to run before them, since
 * it sets up the descriptor the table objects work with; it also registers the hook that gives the
 * projects their column names.
 */
#include "lists/dbEingabe.h"

#include "base/Dienst.h"
#include "base/oStrings.h"
#include "projects/dbProjectSpalten.h"

ToDatEingabe *oDatEingabe = nullptr;

namespace {
// Key numbers count from 1 in the order of keysEingabe; reordering that list means changing these
// too.
constexpr int kKeyAutore = 1, kKeyRefPos = 2;
constexpr int kMaxSpalten = 52;

// ---------------------------------------------------------------- ToDatEingabe

using qddata::keyFeld;
// The autore key is unique, while Ref,Pos admits duplicates: the editor hands over all labels of a
// form with position 0.
constexpr qddata::TKeyDef keysEingabe[] = {
    {5, false, "autore AUTOKEY", {{keyFeld<&TEingabeFeld::autore>}}},
    {10, true, "Ref,Pos", {{keyFeld<&TEingabeFeld::Ref>}, {keyFeld<&TEingabeFeld::Pos>}}},
};
using qddata::feldSpalte;
constexpr qddata::TSpalte spaltenEingabe[] = {{"Ref", feldSpalte<&TEingabeFeld::Ref>},
                                          {"Pos", feldSpalte<&TEingabeFeld::Pos>}};
} // namespace

TTabelle ToDatEingabe::tabelle(enumEingabe was, enumTreiberTyp) const
{
    TTabelle t(GetDatName(was), sizeof(TEingabeFeld), keysEingabe,
               {"autore:longint:KEY", "Pos:longint:KEY", "Ref:longint:KEY", "Rec:BLOB:"},
               qddata::spaltenZuordner(spaltenEingabe, int(offsetof(TEingabeFeld, autore))),
               eTreiberTabUserDaten);
    t.konvert = eTreiberKonvertAutokey;
    // The same offset goes to the column mapper above and to the base class in the header; all
    // three must name the record's autore field.
    t.autoKey(kKeyAutore, offsetof(TEingabeFeld, autore));
    return t;
}

// ---------------------------------------------------------------- TdbEingabeBase

QString TdbEingabeBase::getHauptKeyStr()
{
    return oStrings().link2KeyStr(iRec.autore, TreiberTyp == eTreiberIsam);
}

// ---------------------------------------------------------------- TdbEingabe

bool TdbEingabe::SearchProject_(int32_t Nr)
{
    // Gives just the Ref part of the key, so callers have to compare Ref before using the row
    // found.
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
        // Key 2 runs on into the next file. With rows of files 4, 4 and 6, asking for 4 stops at
        // the third row, and asking for 5 lands on 6 at once and yields an empty list.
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
    // Searches afresh after each deletion instead of stepping on from a row that is gone. Rows
    // deleted before a failure are not brought back here.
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
    // Entry i names column i + 1, which is why a gap ends the list: positions 1, 2 and 4 give two
    // names.
    for (int pos = 1; pos <= kMaxSpalten && t.FindeProjectPos(projekt, pos); ++pos)
        r << t.getRec().Caption.str();
    return r;
}

void startDatEingabe()
{
    qdbase::starteDienst(oDatEingabe);
    // the projects name an own data file's columns from its layout rows
    qdprojects::eingabeFeldCaption().set([](int32_t nr, int32_t pos) -> std::optional<QString> {
        // no file, no columns: the layout table is not opened (opening it may have to write)
        if (nr <= 0)
            return std::nullopt;
        TdbEingabe t(eEingabeFeld, eTreiberSQLite);
        // A missing row answers nullopt, so the caller can tell it from a column whose caption is
        // empty.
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
