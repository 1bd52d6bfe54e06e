// Sort and match lists of a project row and the mapping of list positions to keys and columns.
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "projects/dbProjectDienste.h"
#include "projects/dbProjectTabelle.h"

#include <cstring>

using namespace qdprojects;

namespace {

constexpr int kSpaltenFremd = 52;
// In a standard file the keys of the row's own fields start at 5. The counters below start one
// lower and rise before they are used, so the first slot with a keylen gets key 5.
constexpr int kErsterEigenerKey = 5;

QString nummeriert(int nr, const QString &name)
{
    return "(" + oStrings().NullStr(int32_t(nr), 2) + ")  " + name;
}

bool istOvadex(const QString &prog)
{
    return prog == "OVADEX" || prog == "OVADEX3" || prog == "OVADEX4" || prog == "OVADEX5" ||
           prog == "OVADEX6";
}

bool mitEGB(enumLbWas e)
{
    return e == eLbFiEingereicht || e == eLbFiBestaetigt || e == eLbFiGesperrt;
}

} // namespace

// A position in ts is what the other methods take as sort list index, so in a standard file they
// must skip the same slots as here: those without a keylen or without a name. tsi is only emptied.
void TdbProject::getSortItems(QStringList &ts, QStringList *tsi, bool PD,
                              enumsetProjectFeldOptions e, bool EGB)
{
    ts.clear();
    if (tsi)
        tsi->clear();
    const bool mitNr = hatFeldOption(e, eProjectFeldMitNr);
    const uint8_t typ = DateiTyp();
    if (typ == kDateiTypEigeneDaten) {
        const int32_t datei = EigeneDatenDateiNr();
        for (int pos = 1; pos <= kSpaltenFremd; ++pos) {
            const std::optional<QString> c = eingabeFeldCaption()(datei, pos);
            if (!c)
                break;
            ts << *c;
        }
        return;
    }
    if (typ == kDateiTypStandard) {
        const TLBFelderVX3_100 *f = getLBFelderP(EGB);
        if (!f)
            return;
        for (int i = 0; i < 100; ++i) {
            if (f->f[i].keylen == 0)
                continue;
            const QString n = GlobCNr2Feldname(f->f[i].Wert, PD, e, EGB, true);
            // The number shown is the slot, not the global column that getMatchItems shows.
            if (!n.isEmpty())
                ts << (mitNr ? nummeriert(i + 1, n) : n);
        }
        return;
    }
    if (LogbuchProgramm() == "OVADEX") {
        ts << "Datum"
           << "Call"
           << "DOK"
           << "DXCC";
        if (PD)
            ts << "Zusatz";
        return;
    }
    TLLogbuch ll;
    if (!getLL_(ll))
        return;
    for (int i = 0; i < kSpaltenFremd; ++i) {
        const QString n = ll.DBBlock[i].s.str();
        if (n.isEmpty())
            break;
        ts << (mitNr ? nummeriert(i + 1, n) : n);
    }
}

// With slot 2 at keylen 0, the column in slot 3 gets position 1 if slots 1 and 3 have names. -1
// stands for "not found", and SortlistIndex2KeyNr turns it into 0.
int32_t TdbProject::GlobCNr2SortListIndex(uint8_t GlobCNr, bool PD, bool EGB)
{
    if (DateiTyp() != kDateiTypStandard)
        return -1;
    const TLBFelderVX3_100 *f = getLBFelderP(EGB);
    if (!f)
        return -1;
    int32_t pos = -1;
    for (int i = 0; i < 100; ++i) {
        if (f->f[i].keylen == 0 ||
            GlobCNr2Feldname(f->f[i].Wert, PD, feldOptionBit(eProjectFeldKlein), EGB, true)
                .isEmpty())
            continue;
        ++pos;
        if (f->f[i].Wert == GlobCNr)
            return pos;
    }
    return -1;
}

int32_t TdbProject::SortlistIndex2GlobCNr_(int32_t sortlistindex, enumsetProjectFeldOptions e,
                                           bool PD, bool EGB)
{
    const TLBFelderVX3_100 *f = getLBFelderP(EGB);
    if (!f || sortlistindex < 0)
        return 0;
    int32_t pos = -1;
    for (int i = 0; i < 100; ++i) {
        if (f->f[i].keylen == 0 || GlobCNr2Feldname(f->f[i].Wert, PD, e, EGB, true).isEmpty())
            continue;
        if (++pos == sortlistindex)
            return f->f[i].Wert;
    }
    return 0;
}

// In a standard file the key is only computed. In other types except kDateiTypFremdLogbuch it is
// looked up in the stored key list and, if missing, may be added, which changes and stores the
// row; neuschluessel reports that.
int32_t TdbProject::SortlistIndex2KeyNr(int32_t sortlistindex, enumLbWas eLbWas,
                                        bool &neuschluessel, bool PD, bool EGB, bool novx3nichtneu)
{
    neuschluessel = false;
    if (sortlistindex < 0)
        return 0;
    const uint8_t typ = DateiTyp();
    if (typ == kDateiTypStandard) {
        const TLBFelderVX3_100 *f = getLBFelderP(EGB);
        if (!f)
            return 0;
        int32_t key = kErsterEigenerKey - 1;
        int32_t pos = -1;
        for (int i = 0; i < 100; ++i) {
            if (f->f[i].keylen == 0)
                continue;
            // Each slot with a keylen uses up a key, but only named ones appear in the list. With
            // slots 1 to 3 in use and slot 2 unnamed, list index 1 is slot 3 and its key is 7.
            ++key;
            if (GlobCNr2Feldname(f->f[i].Wert, PD, 0, EGB, false).isEmpty())
                continue;
            if (++pos == sortlistindex)
                return key;
        }
        return 0;
    }
    if (typ == kDateiTypFremdLogbuch)
        return 0;

    TLLogbuch ll;
    if (!getLL_(ll))
        return 0;
    const int32_t ziel = sortlistindex + 1;
    uint8_t *liste = eLbWas != eLbLog ? ll._QSOSchluessel : ll._LBSchluessel;
    int frei = -1;
    for (int i = 0; i < kSpaltenFremd; ++i) {
        // Entry i belongs to key i + 2, and the first 0 ends the list. With the list 3, 7, 0
        // column 7 has key 3, and a new column 9 goes to entry 2 and gets key 4.
        if (liste[i] == ziel)
            return i + 2;
        if (liste[i] == 0) {
            frei = i;
            break;
        }
    }
    // In this mode a missing key is not added: the answer is the column number itself, not a key.
    if (novx3nichtneu)
        return ziel;
    // A full key list takes no further key; a target above a byte is no column.
    if (frei < 0 || ziel > 255)
        return 0;
    neuschluessel = true;
    // The order matters: the table is closed while its key list changes, liste points into the
    // local copy so setLL must come before Change, and only after Change is the table opened with
    // the new key.
    qsoTabelleSchliessen()(this, eLbWas);
    liste[frei] = uint8_t(ziel);
    if (eLbWas != eLbLog)
        ++ll.QSOIndexe;
    else
        ++ll.LBIndexe;
    setLL(ll);
    Change(eDBChangeStd, "SortlistIndex2KeyNr");
    qsoTabelleOeffnen()(this, eLbWas);
    return frei + 2;
}

int32_t TdbProject::Key2SortlistIndex(uint8_t key, bool PD, const QStringList &ts, bool EGB)
{
    if (DateiTyp() != kDateiTypStandard) {
        // Fits the fixed OVADEX list of getSortItems: keys 1 and 2 are Datum and Call, 4 is DOK at
        // index 2 and 17 is DXCC at index 3.
        if (key == 4)
            return 2;
        if (key == 17)
            return 3;
        return int32_t(key) - 1;
    }
    QString name;
    if (const TLBFelderVX3_100 *f = getLBFelderP(EGB)) {
        int32_t k = kErsterEigenerKey - 1;
        for (int i = 0; i < 100; ++i) {
            if (f->f[i].keylen == 0)
                continue;
            if (++k == key) {
                name = GlobCNr2Feldname(f->f[i].Wert, PD, feldOptionBit(eProjectFeldKlein), EGB,
                                        false);
                break;
            }
        }
    }
    // 1 is also the answer when the name is not in ts. The comparison is by text, so ts must be
    // built without numbers in front; with equal names the last one wins.
    int32_t r = 1;
    for (int i = 0; i < ts.size(); ++i)
        if (ts[i] == name)
            r = i;
    // ts.size() is one past the last entry, so the caller can get an index outside ts.
    if (r == 1 && PD && name == "Pendrova")
        r = int32_t(ts.size());
    return r;
}

// Counts slots as SortlistIndex2KeyNr does, unnamed ones included. A key below 5 or past the last
// used slot gives 1, the date column.
int32_t TdbProject::KeyNr2GlobCNr(uint8_t key)
{
    const TLBFelderVX3_100 *f = getLBFelderP(false);
    if (!f)
        return 1;
    int32_t k = kErsterEigenerKey - 1;
    for (int i = 0; i < 100; ++i) {
        if (f->f[i].keylen == 0)
            continue;
        if (++k == key)
            return f->f[i].Wert;
    }
    return 1;
}

int32_t TdbProject::GlobCNr2KeyNr_neu(int32_t GlobCNr, bool EGB)
{
    if (DateiTyp() != kDateiTypStandard)
        return 4;
    const TLBFelderVX3_100 *f = getLBFelderP(EGB);
    if (!f)
        return -1;
    int32_t k = kErsterEigenerKey - 1;
    for (int i = 0; i < 100; ++i) {
        if (f->f[i].keylen == 0)
            continue;
        ++k;
        if (f->f[i].Wert == GlobCNr)
            return k;
    }
    return -1;
}

int32_t TdbProject::GlobCNr2KeyNr_(int32_t GlobCNr, enumLbWas eLbWas, bool PD, bool novx3nichtneu)
{
    const bool EGB = mitEGB(eLbWas);
    bool neu = false;
    // The cast to uint8_t below would turn 258 into 2. In a file that is not of the standard type
    // the position is -1, so the result is 0 and this path adds no key.
    if (GlobCNr < 0 || GlobCNr > 255)
        return 0;
    return SortlistIndex2KeyNr(GlobCNr2SortListIndex(uint8_t(GlobCNr), PD, EGB), eLbWas, neu, PD,
                               EGB, novx3nichtneu);
}

QString TdbProject::getSortStringmin(int32_t index)
{
    if (serverMode()() == 1)
        return QString();
    const uint8_t typ = DateiTyp();
    const QString prog = LogbuchProgramm();
    if (typ == kDateiTypEigeneDaten) {
        // the bound file by its number (the settings keep only 20 letters of its name); it
        // becomes the current input file
        const int32_t nr = EigeneDatenDateiNr();
        // FindeNr moves the current input file to another row, so it is called only when that file
        // is not already at nr.
        if (TdbProject *e = aktEingabe()(); e && nr > 0 && e->autore() != nr)
            e->FindeNr(nr);
        return eingabeCaption(nr, index);
    }
    if (typ == kDateiTypFremdLogbuch || typ == kDateiTypStandard) {
        if (!istOvadex(prog))
            return QString();
        switch (index) {
        case 1:
            return QStringLiteral("Datum");
        case 2:
            return QStringLiteral("Call");
        case 3:
            return oSetups ? oSetups->getWeitere()->DOK : QString();
        case 4:
            return QStringLiteral("DXCC");
        default:
            return QString();
        }
    }
    TLLogbuch ll;
    if (index < 1 || index > kSpaltenFremd || !getLL_(ll))
        return QString();
    return ll.DBBlock[index - 1].s.str();
}

void TdbProject::getMatchItems(QStringList &ts, bool PD, enumsetProjectFeldOptions e, bool EGB,
                               bool nurSQLFelder)
{
    ts.clear();
    const int anzahl = DateiTyp() == kDateiTypStandard ? 100 : kSpaltenFremd;
    const bool mitNr = hatFeldOption(e, eProjectFeldMitNr);
    for (int c = 1; c <= anzahl; ++c) {
        if (nurSQLFelder && !IstSQLFeld(c))
            continue;
        const QString n = GlobCNr2Feldname(c, PD, e, EGB, false);
        if (!n.isEmpty())
            ts << (mitNr ? nummeriert(c, n) : n);
    }
}

// matchfeldnr counts from 1. The column is found by counting the named columns again, so the list
// must have been built with PD false and the same EGB and nurSQLFelder. Files of other types get
// the number back unchanged.
int32_t TdbProject::Matchliste2GlobCNr(int32_t matchfeldnr, bool EGB, bool nurSQLFelder)
{
    if (DateiTyp() != kDateiTypStandard)
        return matchfeldnr;
    int32_t n = 0;
    for (int c = 1; c <= 100; ++c) {
        if (GlobCNr2Feldname(c, false, feldOptionBit(eProjectFeldKlein), EGB, true).isEmpty())
            continue;
        if (nurSQLFelder && !IstSQLFeld(c))
            continue;
        if (++n == matchfeldnr)
            return c;
    }
    return 0;
}

// The number in front is the column the position leads to, not the position, and it is shown
// whatever e asks for.
void TdbProject::getMatchItemsFromIndex(QStringList &ts, enumLbWas eLbWas, bool PD,
                                        enumsetProjectFeldOptions e)
{
    ts.clear();
    const int anzahl = eLbWas == eLbExpLog ? 72 : 52;
    for (int i = 1; i <= anzahl; ++i) {
        const int32_t c = SpaltenNr2GlobCNr(i, eLbWas);
        const QString n = GlobCNr2Feldname(c, PD, e, mitEGB(eLbWas), false);
        if (!n.isEmpty())
            ts << nummeriert(c, n);
    }
}

// Compares by name and builds the sort list anew for each named column, so the loop in
// getMatchItems can do this up to 100 times.
bool TdbProject::IstSQLFeld(int32_t index)
{
    const enumsetProjectFeldOptions sql = feldOptionBit(eProjectFeldSQL);
    const QString n = GlobCNr2Feldname(index, true, sql, true, true);
    if (!n.isEmpty()) {
        QStringList ts;
        getSortItems(ts, nullptr, true, sql, true);
        if (ts.contains(n))
            return true;
    }
    // These columns count as SQL fields even when the sort list lacks them.
    switch (index) {
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 18:
    case 19:
    case 29:
    case 44:
        return true;
    default:
        return false;
    }
}

QString TdbProject::GetGruppenFeldCaption(const QStringList &F, int32_t index) const
{
    return index >= 0 && index < F.size() ? F[index] : QString();
}
