/*
 * Finds a QSO in the left (logbook) or right table of the current selection and moves that side's
 * browser to it. With re-sorting, DoSuche switches to the key of the chosen field and searches by
 * key; without it, it keeps the present order and uses the key only if it fits the field, else
 * walks record by record. Dates are compared as day numbers or turned into key text, after
 * SuchDatum has brought the input into one form.
 */
#include "print/SuchenQSOFkt.h"

#include "base/oDates.h"
#include "base/oStrings.h"
#include "browse/qvBrow.h"
#include "lists/DatenQSOBrowCtrl.h"
#include "print/auswahlqso.h"
#include "projects/dbProject.h"
#include "projects/dbProjectSpalten.h"
#include "projects/dbProjectTabelle.h"
#include "qso/QSOListen.h"
#include "qso/dbQSO.h"

#include <QRegularExpression>

namespace {

const QString kDatumsBild = QStringLiteral("dd.mm.yyyy");

// The tag is a day number to compare by; it counts only while datum is true.
struct FeldText
{
    QString text;
    bool datum = false;
    int32_t tag = 0;
};

// The field of the table's current record as the list shows it, trimmed and cut to 255.
FeldText feldText(TdbQSO &T, bool standard, int G, int i)
{
    FeldText f;
    if (standard) {
        f.text = T.LbGet(uint8_t(G)).trimmed().left(255);
        f.datum = G == 1;
        if (f.datum)
            f.tag = oDates().DateStringToDate(f.text, kDatumsBild);
        return f;
    }
    bool istDatum = false;
    int32_t wert = 0;
    // Column numbers start at 1 here, the list index i at 0.
    f.text = T.Logbuch_GetQSOStr(i + 1, QString(), istDatum, wert).trimmed().left(255);
    f.datum = istDatum;
    f.tag = wert;
    return f;
}

// Goes to the record of the day in T's key from its first record: the first record of that
// day, else the first one after it. Walks by day numbers, so that any form a log stores its
// dates in is found.
bool geheZuTag(TdbQSO &T, int key, int32_t tag, bool standard, int G, int i)
{
    // Remembers the first later day while the walk goes on. For day 10 among 8, 12, 15 the walk
    // runs to the end, and reloadRef then returns to 12.
    int danach = -1;
    for (bool ok = T.Erste(key, eDBLimitAll); ok; ok = T.Naechste(false, true)) {
        const FeldText f = feldText(T, standard, G, i);
        if (f.datum && f.tag == tag)
            return true;
        if (f.datum && danach < 0 && f.tag > tag)
            danach = T.getWorkRefNr();
    }
    return danach >= 0 && T.reloadRef(danach);
}

// The key text of a day as the list's key holds it.
QString tagesKey(int32_t tag, const TqvBrow &L)
{
    // The key text depends on the driver: ISAM takes the sort string, the others digits such as
    // 20240131.
    if (L.getBrowTreiberTyp() == eTreiberIsam)
        return oDates().DateToSortString(tag, true);
    return oDates().DateToDateString(tag, QStringLiteral("yyyymmdd"));
}

} // namespace

bool TSuchenQSOFkt::DoSuche(TDatenQSOBrowCtrl *BrowCtrl, const QString &suchstring, bool logbuch,
                            bool abBeginn)
{
    Tauswahlqso *a = qdprint::aktuelleQSOAuswahl();
    if (!BrowCtrl || !BrowCtrl->dbProjectFest || !a)
        return false;
    TdbProject *p = BrowCtrl->dbProjectFest;
    TLLogbuch LL;
    p->getLL_(LL);
    const int i = LL.Suchindex;
    const bool standard = LL.DateiTyp == qdqso::kDateiTypStandard;
    QString S = oStrings().AnsiUpperCase(suchstring);
    // S0 keeps the full input in capitals, because S may be reduced by BasisCall below.
    const QString S0 = S;
    const int G = p->SortlistIndex2GlobCNr_(i, feldOptionBit(eProjectFeldKlein), false, false);
    if (standard && G == 2)
        S = qdqso::listenDienste().BasisCall(S);
    TqvBrow *L = logbuch ? a->BrowLinks : a->BrowRechts;
    TdbQSO *T = logbuch ? a->dbQSOL.get() : a->dbQSOR.get();
    if (!L || !T)
        return false;
    const bool sqlite = L->getBrowTreiberTyp() == eTreiberSQLite;
    bool gefunden = false;
    const bool umsortieren = LL.suchesortchecked != 0;

    if (umsortieren) {
        TBrowKeyStr lo, hi;
        int k = 0;
        if (logbuch) {
            L->SortList2KeyOhneAction = true;
            k = a->BrowLinksSortList2Key(i, lo, hi);
            L->SortList2KeyOhneAction = false;
        } else {
            k = a->BrowRechtsSortList2Key(i, lo, hi);
        }
        // No key for this field: leave before the browser's key is touched.
        if (k <= 0)
            return false;
        L->SetKeyNr(k);
        // Whether the column holds dates is read off the table's current record.
        const bool datum = feldText(*T, standard, G, i).datum;
        if (datum)
            S = SuchDatum(S);
        if (datum && !standard) {
            // A foreign log keeps its dates in its own form: no key text of ours fits it.
            gefunden = geheZuTag(*T, k, oDates().DateStringToDate(S, kDatumsBild), standard, G, i);
        } else {
            if (datum)
                S = tagesKey(oDates().DateStringToDate(S, kDatumsBild), *L);
            if (!logbuch && (abBeginn || sqlite))
                T->Erste(k, eDBLimit1);
            gefunden =
                T->SearchPrim(S, k, logbuch ? eDBLimit1 : eDBLimitAll, eDBSearchCheckedAlle);
        }
        // The key search used the reduced call and stops at its first record. If S is X and S0 is
        // X/P, the walk goes on until field 2 reads exactly X/P, or fails at the end.
        if (standard && G == 2 && S != S0 && (logbuch || T->getTreiberTyp() != eTreiberIsam)) {
            while (gefunden && oStrings().AnsiUpperCase(T->LbGet(2).trimmed()) != S0)
                gefunden = T->Naechste(false, true);
        }
    } else {
        const int key = std::max(1, L->GetCurrentKeyNr());
        bool inOrdnung = false;
        if (logbuch && standard) {
            TBrowKeyStr lo, hi;
            // True when the present order is already that of the chosen field, so the key search
            // below can replace the walk.
            inOrdnung = key == BrowCtrl->DoBrowSortList2Key(i, lo, hi);
        }
        // Without a restart the walk begins at the current record and tests that one too.
        gefunden = (abBeginn || sqlite) ? T->Erste(key, eDBLimitAll) : true;
        if (inOrdnung) {
            if (feldText(*T, standard, G, i).datum)
                S = tagesKey(oDates().DateStringToDate(SuchDatum(S), kDatumsBild), *L);
            gefunden = T->SearchPrim(S, key, eDBLimitAll, eDBSearchCheckedAlle);
        } else {
            const int32_t tag = oDates().DateStringToDate(SuchDatum(S), kDatumsBild);
            // Outside the standard format the first record after the day stands in for it
            // when no record of the day follows.
            int danach = -1;
            while (gefunden) {
                const FeldText f = feldText(*T, standard, G, i);
                // Dates must match by day; other text matches by its beginning, ignoring case, so
                // "AB" finds "abc". An empty input matches no text field.
                if (f.datum) {
                    if (f.tag == tag)
                        break;
                    if (!standard && danach < 0 && f.tag > tag)
                        danach = T->getWorkRefNr();
                } else if (!S.isEmpty() && oStrings().AnsiUpperCase(f.text).startsWith(S)) {
                    break;
                }
                gefunden = T->Naechste(false, true);
            }
            if (!gefunden && danach >= 0)
                gefunden = T->reloadRef(danach);
        }
    }
    if (!gefunden)
        return false;
    // Reached only after a hit: now the browser itself is rebuilt in the order of field i, before
    // it is moved to the record found.
    if (umsortieren) {
        L->SortList2KeyOhneAction = true;
        L->ResetBrow(uint8_t(i), 0, QString(), QString(), true, true);
        L->SortList2KeyOhneAction = false;
    }
    L->SetAndUpdateBrowser(T->getWorkRefNr(), eBrowRefExakt, true);
    return true;
}

QString SuchDatum(const QString &eingabe)
{
    // The \2 demands the same separator twice: 2024-1-5 fits, 2024-1.5 does not. The separator may
    // also be missing.
    static const QRegularExpression jahrVorn(
        QStringLiteral(R"(^\s*(\d{4})([-./]?)(\d{1,2})\2(\d{1,2})\s*$)"));
    const QRegularExpressionMatch m = jahrVorn.match(eingabe);
    // Eight digits are year first when they make a day so read.
    if (m.hasMatch() &&
        (!m.captured(2).isEmpty() || (m.captured(3).size() == 2 && m.captured(4).size() == 2))) {
        // Read year first, 20240131 gives 31.01.2024. But 01022024 would be month 20 of year 102,
        // no valid day, so it falls through to VervollstaendigeDatum like other input.
        const int32_t tag =
            oDates().DMYtoDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
        if (tag != qddates::BadDate)
            return oDates().DateToDateString(tag, kDatumsBild);
    }
    return oDates().VervollstaendigeDatum(eingabe);
}

TSuchenQSOFkt &oSuchenQSOFkt()
{
    static TSuchenQSOFkt f;
    return f;
}
