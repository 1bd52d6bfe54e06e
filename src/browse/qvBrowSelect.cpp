/*
 * Answers which rows of a browse panel are marked and changes those marks by click, range or
 * dragged band. Work is split by familie(): string grid and list keep references in
 * internselectarray, while the DB grid keeps bookmarks in its SelectedRows. A click enters at
 * MarkiereAktuelleZeile, which picks a mode and passes it to the owner; in-memory single marks,
 * ranges and band cells then end in markiere_Current, while AddSelectRow_dbSelect writes to the
 * mark table. Reading in a loop needs erste before naechste, with getDBFeld loading the record at
 * the shared cursor internselect_zaehler. A drag runs ErstelleImg, then ImgSetBounds and
 * MarkiereUnterMaus for each move, and LoescheImg at the end.
 */
#include "browse/qvBrowSelect.h"

#include "browse/BrowseIntern.h"
#include "browse/DBGrid.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowStringGrid.h"
#include "data/dbSelect.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"

#include <QAbstractScrollArea>
#include <QTableWidget>
#include <algorithm>

using namespace qdbrowseintern;

namespace {

constexpr uint32_t kGummibandFarbe = 0xECCAA8;
constexpr uint8_t kGummibandIntensitaet = 80;
// Highest index into MausFeld, not its size: the header declares 101 by 101 entries, so both have
// to change together.
constexpr int kMaxMausFeld = 100;
constexpr int kMaxZeile = 255;

TqvBrowStringGridCtrl *stringGrid(TqvBrow &b)
{
    // Gives null when the panel has no control or one of another kind, so callers test the result
    // or fall back to a default BrowGridMasse.
    return dynamic_cast<TqvBrowStringGridCtrl *>(b.BrowStringGridCtrl.get());
}

bool kachel(enumbrLayoutInhalt l)
{
    return l == ebrLayoutKurz || l == ebrLayoutIcons;
}

// The control the band lies on: the grid's viewport when the control scrolls.
QWidget *bandFlaeche(QWidget *control)
{
    if (auto *a = qobject_cast<QAbstractScrollArea *>(control))
        return a->viewport();
    return control;
}

// Whether key text a comes before b in the table's key order. ISAM key texts order by their
// bytes in the code page; SQLite key texts join the key's column values with "||", which order
// as numbers when both are numbers and as text without case otherwise.
bool schluesselVor(const QString &a, const QString &b, bool isam)
{
    if (isam)
        return TdbTreiber::isamKey(a, int(a.size())) < TdbTreiber::isamKey(b, int(b.size()));
    const QStringList ta = a.split(QStringLiteral("||"));
    const QStringList tb = b.split(QStringLiteral("||"));
    for (int i = 0; i < qMin(ta.size(), tb.size()); ++i) {
        bool zahlA = false, zahlB = false;
        const double na = ta[i].toDouble(&zahlA);
        const double nb = tb[i].toDouble(&zahlB);
        // "9||b" comes before "10||a" because 9 < 10 decides; compared as text, "10" would come
        // first and the range walk would start in the wrong direction.
        if (zahlA && zahlB) {
            if (na != nb)
                return na < nb;
            // Numerically equal parts such as "1" and "1.0" decide nothing, so the next column
            // does.
            continue;
        }
        const int c = ta[i].compare(tb[i], Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    // With all shared parts equal the shorter key comes first, and two equal keys give false in
    // both directions.
    return ta.size() < tb.size();
}

// From the row found by the anchor's main key towards ref along key keyNr, both ends marked.
// The walk goes through the driver's key order, which an exact find does not restrict.
template <class F>
void bereichInTabelle(TdbBase &t, const QString &anker, const QString &cur, int32_t ref, int keyNr,
                      F markiere)
{
    TdbTreiber *tr = t.getDB();
    // An anchor that cannot be found leaves the range without a single mark.
    if (!tr || !t.FindWithHauptKeyStr(anker))
        return;
    int r = t.getWorkRefNr();
    // The anchor is marked before the keys are compared, so a range that starts and ends on the
    // same row still marks that row.
    markiere(r);
    const QString ankerKey = t.getCurrentKeyStr(keyNr);
    if (ankerKey == cur)
        return;
    // The anchor may lie on either side of the current row. If its key comes first the walk uses
    // trNextKey, otherwise trPrevKey.
    const bool vorwaerts = schluesselVor(ankerKey, cur, t.getTreiberTyp() == eTreiberIsam);
    QString ks = ankerKey;
    // The anchor was found by its main key, but the steps below follow key keyNr, so the driver is
    // first placed on the same record in that key.
    if (!tr->trFindKeyAndRef(keyNr, r, ks, 0))
        return;
    // Each step puts the next record's reference into r and marks it before the test runs again,
    // so ref itself is included. If the driver runs out of keys, the rows marked so far stay
    // marked.
    while (r != ref) {
        if (!(vorwaerts ? tr->trNextKey(keyNr, r, ks) : tr->trPrevKey(keyNr, r, ks)))
            break;
        markiere(r);
    }
}

} // namespace

TqvBrowSelect::TqvBrowSelect(TqvBrow &o) : owner(&o) {}

TqvBrowSelect::~TqvBrowSelect()
{
    // The band is a child of the grid's surface and may have been destroyed with it. The QPointer
    // is null in that case, and deleting null does nothing.
    delete internselect_img_.data();
}

TqvBrowSelect::Familie TqvBrowSelect::familie() const
{
    // The other methods branch on this result. A browse type not listed here becomes Keine, for
    // which reads report no marks and marking calls change nothing.
    switch (owner->getBrowTyp()) {
    case eBrowTypStringgrid:
        return Familie::Stringgrid;
    case eBrowTypDBGrid:
        return Familie::DBGrid;
    case eBrowTypDBliste:
        return Familie::Liste;
    default:
        return Familie::Keine;
    }
}

TqvBrowDBGridCtrl *TqvBrowSelect::dbGrid() const
{
    return owner->BrowDBGridCtrl ? owner->BrowDBGridCtrl->DBGrid() : nullptr;
}

TDatenFenster *TqvBrowSelect::datenSatz() const
{
    TqvBrowDBGridCtrl *g = dbGrid();
    return g ? g->GetDataSet() : nullptr;
}

void TqvBrowSelect::geaendert()
{
    if (owner->OnInternselect)
        owner->OnInternselect();
}

int32_t TqvBrowSelect::refInZelle(int acol, int arow) const
{
    // Negative cells must be turned away before the casts below, where -1 would become 65535.
    if (!owner->PBrowser || arow < 0 || acol < 0)
        return 0;
    TqvBrowStringGridCtrl *sg = stringGrid(*owner);
    const BrowGridMasse m = sg ? sg->masse() : BrowGridMasse{};
    const uint16_t ds = RowCol2DSRow(owner->brLayout, m, uint16_t(arow), uint16_t(acol));
    // Data rows count from 1 and 0 means that the cell shows no record. The upper limits keep
    // Zeile() within the rows the browser holds.
    if (ds == 0 || ds > kMaxZeile || ds > owner->PBrowser->NrOfDSRows())
        return 0;
    return owner->PBrowser->Zeile(ds).Ref;
}

// --- Reading ---------------------------------------------------------------------------------

int TqvBrowSelect::anzmarkiert()
{
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste:
        // Free slots stay in the array, so its size is not the number of marks: {5, 0, 7} counts
        // as 2.
        return int(std::count_if(internselectarray.cbegin(), internselectarray.cend(),
                                 [](int32_t r) { return r > 0; }));
    case Familie::DBGrid:
        return dbGrid() ? int(dbGrid()->SelectedRows.size()) : 0;
    default:
        return 0;
    }
}

bool TqvBrowSelect::markiert()
{
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste: {
        const int n = anzmarkiert();
        if (n == 0)
            return false;
        if (n >= 2)
            return true;
        const int32_t einzig = *std::find_if(internselectarray.cbegin(), internselectarray.cend(),
                                             [](int32_t r) { return r > 0; });
        int aktuell = 0;
        if (familie() == Familie::Stringgrid)
            owner->GetRef(aktuell);
        else
            aktuell = owner->GetCurrentDatRef();
        // A lone mark counts only if it is on another row. With {0, 42} the result is false while
        // record 42 is current and true while record 17 is.
        return einzig != aktuell;
    }
    case Familie::DBGrid:
        // The DB grid needs at least two selected rows; a single one does not count, whichever row
        // it is.
        return dbGrid() && dbGrid()->SelectedRows.size() > 1;
    default:
        return false;
    }
}

bool TqvBrowSelect::erste()
{
    // Starting from -1 means that a panel without marks leaves the cursor invalid, and getDBFeld
    // then returns false.
    internselect_zaehler = -1;
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste:
        for (int i = 0; i < internselectarray.size(); ++i)
            if (internselectarray[i] > 0) {
                internselect_zaehler = i;
                break;
            }
        break;
    case Familie::DBGrid:
        if (dbGrid() && !dbGrid()->SelectedRows.isEmpty())
            internselect_zaehler = 0;
        break;
    default:
        break;
    }
    return internselect_zaehler != -1;
}

bool TqvBrowSelect::naechste()
{
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste:
        // The search begins behind the cursor, so after -1 it begins at slot 0. Freed slots are
        // skipped, which lets a caller unmark the record at the cursor and go on. When nothing
        // follows, the cursor stays where it was.
        for (int i = internselect_zaehler + 1; i < internselectarray.size(); ++i)
            if (internselectarray[i] >= 1) {
                internselect_zaehler = i;
                return true;
            }
        return false;
    case Familie::DBGrid:
        if (dbGrid() && internselect_zaehler + 1 < dbGrid()->SelectedRows.size()) {
            ++internselect_zaehler;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TqvBrowSelect::getDBFeld()
{
    TdbBase *t = owner->dbFeld;
    if (!t || internselect_zaehler < 0)
        return false;
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste: {
        if (internselect_zaehler >= internselectarray.size())
            return false;
        const int32_t ref = internselectarray[internselect_zaehler];
        // The slot may have been freed since the cursor reached it; its 0 then yields false
        // instead of a lookup.
        return ref != 0 && t->FindByRef(ref);
    }
    case Familie::DBGrid: {
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (!g || !ds || internselect_zaehler >= g->SelectedRows.size())
            return false;
        // Going to a bookmark or reading its row can throw; the caller then sees the same false as
        // for a record that is not found. On success the data window stays on the bookmarked row.
        try {
            ds->GotoBookmark(g->SelectedRows[internselect_zaehler]);
            return t->FindByRef(int(ds->RowID()));
        } catch (const std::exception &) {
            return false;
        }
    }
    default:
        return false;
    }
}

bool TqvBrowSelect::istmarkiert(int32_t aref)
{
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste:
        if (owner->internselect == eInternSelectIntern) {
            bool gefunden = false, alleFrei = true;
            for (int32_t r : internselectarray) {
                gefunden = gefunden || r == aref;
                alleFrei = alleFrei && r <= 0;
            }
            // This read also tidies up: once no slot holds a mark, the array is emptied, so {0, 0}
            // becomes {}.
            if (alleFrei)
                internselectarray.clear();
            return gefunden && aref > 0;
        }
        return inMarkentabelle(aref);
    case Familie::DBGrid: {
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (!g || !ds || ds->IsEmpty())
            return false;
        // For the DB grid aref is not looked at; the answer concerns the data window's current
        // row. Callers have to position the window first, as istmarkiert_FindRef and
        // istmarkiert_ColRow do.
        const TDatenFenster::Lesezeichen b = ds->GetBookmark();
        return std::any_of(g->SelectedRows.cbegin(), g->SelectedRows.cend(),
                           [&](const TDatenFenster::Lesezeichen &s) {
                               return TDatenFenster::CompareBookmarks(s, b);
                           });
    }
    default:
        return false;
    }
}

bool TqvBrowSelect::inMarkentabelle(int32_t aref)
{
    return owner->internselect == eInternSelectdbSelect && externdbselect && aref > 0 &&
           externdbselect->FindeRef(aref);
}

bool TqvBrowSelect::istmarkiert_FindRef(int32_t aref)
{
    if (familie() != Familie::DBGrid)
        return istmarkiert(aref);
    TDatenFenster *ds = datenSatz();
    if (!ds)
        return false;
    bool r = false;
    // The controls stay disabled while the window moves. Exceptions are caught below so that the
    // matching EnableControls is still reached.
    ds->DisableControls();
    try {
        r = ds->Locate(QStringLiteral("hrowID"), aref) && istmarkiert(aref);
    } catch (const std::exception &) {
        r = false;
    }
    ds->EnableControls();
    return r;
}

bool TqvBrowSelect::istmarkiert_ColRow(int acol, int arow)
{
    switch (familie()) {
    case Familie::Stringgrid: {
        const int32_t ref = refInZelle(acol, arow);
        return ref > 0 && istmarkiert(ref);
    }
    case Familie::DBGrid: {
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (!g || !ds || arow <= 0 || acol <= 0)
            return false;
        try {
            // The window moves relative to the grid's current row: asking for row 5 while
            // GridRow() is 3 moves it by 2. The 0 passed to istmarkiert is only a placeholder,
            // since that branch reads the row just reached.
            ds->MoveBy(arow - g->GridRow());
        } catch (const std::exception &) {
            return false;
        }
        return istmarkiert(0);
    }
    default:
        return false;
    }
}

// --- Marking ---------------------------------------------------------------------------------

void TqvBrowSelect::MarkiereAktuelleZeile(int arow, int acol, Qt::MouseButton Button,
                                          Qt::KeyboardModifiers Shift)
{
    trace(QStringLiteral("TqvBrowSelect.MarkiereAktuelleZeile in ") + QString::number(arow));
    if (owner->forceeditormodus)
        return;
    const Familie f = familie();
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool shift = Shift & Qt::ShiftModifier;
    const bool intern = owner->internselect == eInternSelectIntern;
    TqvBrowStringGridCtrl *sg = stringGrid(*owner);
    if (f == Familie::Stringgrid) {
        if (sg && sg->grid && arow >= 0 && arow < sg->grid->rowCount()) {
            int spalte = qMax(0, sg->grid->currentColumn());
            // In the tile layouts the column also decides which record was hit, so the clicked
            // column becomes current. Other layouts keep the column the user was in.
            if (kachel(owner->brLayout) && acol >= 0 && acol < sg->grid->columnCount())
                spalte = acol;
            sg->grid->setCurrentCell(arow, spalte);
        }
    } else if (f == Familie::DBGrid) {
        if (ctrl && intern)
            return;
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (g && ds && !ds->IsEmpty()) {
            try {
                ds->MoveBy(arow - g->GridRow());
                // Shift extends a range, so the old anchor bookmark has to survive for
                // bereichImDatenfenster. A click without Shift makes the clicked row the new
                // anchor.
                if (!shift)
                    internselectbookmark = ds->GetBookmark();
            } catch (const std::exception &) {
                return;
            }
        }
    } else if (f == Familie::Liste) {
        if (!shift)
            if (TDatenFenster *ds = datenSatz())
                internselectbookmark = ds->GetBookmark();
    }
    if (f != Familie::Liste) {
        const BrowGridMasse m = sg ? sg->masse() : BrowGridMasse{};
        const uint16_t ds = RowCol2DSRow(owner->brLayout, m, uint16_t(arow), uint16_t(acol));
        // A cell that shows no record ends the click here, before any mark or the browser's
        // current row changes.
        if (ds == 0)
            return;
        if (owner->PBrowser)
            owner->PBrowser->SetCurDSRow(ds);
    }
    int mode;
    // The order of the tests is the priority: Ctrl wins over Shift, and both win over a plain
    // click. Outside the in-memory mode a right click toggles and a plain left click only
    // remembers the row. In memory a plain left click marks at once, while a right click in the DB
    // grid or list only remembers.
    if (ctrl || (Button == Qt::RightButton && !intern))
        mode = kMarkeUmschalten;
    else if (shift)
        mode = kMarkeBereich;
    else if ((Button == Qt::RightButton && (f == Familie::DBGrid || f == Familie::Liste)) ||
             !intern)
        mode = kMarkeMerken;
    else
        mode = kMarkeSetzen;
    owner->AddSelectRow_Current(mode);
    if (f == Familie::Stringgrid && owner->PBrowser && owner->BrowStringGridCtrl)
        owner->BrowStringGridCtrl->DisplayRow(owner->PBrowser->CurDSRow(), true);
    trace(QStringLiteral("TqvBrowSelect.MarkiereAktuelleZeile out ") + QString::number(arow));
}

void TqvBrowSelect::markeEintragen(TdbSelect &sel, int32_t ref)
{
    // A record is marked once: a second mark would survive its unmarking.
    if (sel.FindeRef(ref))
        return;
    sel.Clear();
    sel.SetRef(ref);
    sel.Add(eDBAddFast);
}

void TqvBrowSelect::markeLoeschen(TdbSelect &sel, int32_t ref)
{
    // Loesche takes no reference and acts on the record FindeRef has just found, so the two calls
    // belong together in this order.
    if (sel.FindeRef(ref))
        sel.Loesche();
}

template <class F> bool TqvBrowSelect::bereichImDatenfenster(F markiere)
{
    TqvBrowDBGridCtrl *g = dbGrid();
    TDatenFenster *ds = datenSatz();
    if (!g || !ds || ds->IsEmpty())
        return false;
    ds->DisableControls();
    try {
        const TDatenFenster::Lesezeichen aktuell = ds->GetBookmark();
        // Without a usable anchor the current row becomes the anchor and nothing is marked; the
        // next range starts from here.
        if (internselectbookmark.leer || !ds->BookmarkValid(internselectbookmark)) {
            internselectbookmark = aktuell;
        } else {
            const int aktNr = ds->RecNo();
            ds->GotoBookmark(internselectbookmark);
            // The record numbers give the direction. With the anchor at 3 and the current row at
            // 7, 3 < 7 steps by +1 and marks 3, 4, 5, 6 and 7; with the two swapped it steps by
            // -1.
            const bool unten = ds->RecNo() < aktNr;
            markiere(int32_t(ds->RowID()));
            // The loop ends on the row that was current at the start, so a complete walk also
            // returns the window to where it was.
            while (!TDatenFenster::CompareBookmarks(ds->GetBookmark(), aktuell)) {
                const int vorher = ds->RecNo();
                ds->MoveBy(unten ? 1 : -1);
                // A step that leaves the record number unchanged has hit the end of the data;
                // without this exit the loop would not finish.
                if (ds->RecNo() == vorher)
                    break;
                markiere(int32_t(ds->RowID()));
            }
        }
    } catch (const std::exception &) {
    }
    ds->EnableControls();
    g->refresh_Position();
    // True tells the caller that refresh_Position has already run, not that any row was marked.
    return true;
}

void TqvBrowSelect::AddSelectRow_dbSelect(TdbSelect *dbSelect, TdbBase *adbFeld, int mode,
                                          bool MitBrowser)
{
    if (!dbSelect || !adbFeld)
        return;
    QString cur;
    int32_t ref = 0;
    const int keyNr = owner->GetCurrentKeyNr();
    if (MitBrowser) {
        if (owner->GetCurrentRec() != 0)
            return;
        // The table may stand on another record, so it is loaded with the panel's current one
        // before its reference and key texts are read. Without MitBrowser the record already in
        // the table is used.
        adbFeld->reloadRef(owner->GetCurrentDatRef());
        cur = adbFeld->getCurrentKeyStr(keyNr);
    }
    ref = adbFeld->getWorkRefNr();
    // The old anchor is saved first because each call, a range included, makes its own record the
    // next anchor. After a range ending at D, a range to F therefore walks from D when it goes
    // through the table.
    const QString vorigerAnker = dbselectSelectkeystr_;
    dbselectSelectkeystr_ = adbFeld->getHauptKeyStr();
    // The row of the last plain click joins the marks, unless it is the row being marked:
    // a double click or Insert after a click on a row toggles that row alone.
    if (MitBrowser && lastaktref > 0 && (mode == kMarkeUmschalten || mode == kMarkeSetzen)) {
        if (lastaktref != ref)
            markeEintragen(*dbSelect, lastaktref);
        // The remembered row is used up by one call. Click 12, then Ctrl+click 15, and both are
        // marked; a further Ctrl+click on 12 finds lastaktref at 0 and simply unmarks 12.
        lastaktref = 0;
    }
    bool neuGelesen = false;
    switch (mode) {
    case kMarkeMerken:
        // No mark changes here, so the method returns without redrawing.
        lastaktref = ref;
        return;
    case kMarkeUmschalten:
        if (dbSelect->FindeRef(ref))
            dbSelect->Loesche();
        else
            markeEintragen(*dbSelect, ref);
        break;
    case kMarkeSetzen:
        markeEintragen(*dbSelect, ref);
        break;
    case kMarkeEntfernen:
        markeLoeschen(*dbSelect, ref);
        break;
    default: {
        // One transaction for the whole range.
        dbSelect->StartCache(true);
        const auto markiere = [&](int32_t r) { markeEintragen(*dbSelect, r); };
        // In the DB grid the range follows the rows of the data window; otherwise it follows the
        // table's key order from the previous anchor.
        if (MitBrowser && familie() == Familie::DBGrid)
            neuGelesen = bereichImDatenfenster(markiere);
        else
            bereichInTabelle(*adbFeld, vorigerAnker, cur, ref, keyNr, markiere);
        dbSelect->EndCache(true);
        break;
    }
    }
    if (MitBrowser) {
        // The walk through the data window has already refreshed the position, so this is done
        // only for the other cases.
        if (!neuGelesen && familie() == Familie::DBGrid && dbGrid())
            dbGrid()->refresh_Position();
        owner->UpdateBrowserScreen();
    }
}

void TqvBrowSelect::markiere_Current(int32_t aref, int wie)
{
    if (owner->internselect != eInternSelectIntern)
        return;
    trace(QStringLiteral("TqvBrowSelect.markiere_Current in ") + QString::number(aref) +
          QStringLiteral(" Mode:") + QString::number(wie));
    switch (familie()) {
    case Familie::Stringgrid:
    case Familie::Liste: {
        const int i = int(internselectarray.indexOf(aref));
        // The test for aref > 0 matters because indexOf(0) would find a free slot and take it for
        // a mark.
        if (i >= 0 && aref > 0) {
            if (wie == 0 || wie == 2) {
                // The slot is zeroed, not removed, so a cursor from erste or naechste keeps its
                // place: unmarking 8 in {5, 8, 9} gives {5, 0, 9}.
                internselectarray[i] = 0;
                geaendert();
            }
            break;
        }
        if (std::all_of(internselectarray.cbegin(), internselectarray.cend(),
                        [](int32_t r) { return r <= 0; }))
            internselectarray.clear();
        if ((wie == 1 || wie == 2) && aref > 0) {
            // The first free slot is reused, so adding 7 to {5, 0, 9} gives {5, 7, 9}. With no
            // free slot the search returns the array's size and the reference is appended.
            const int frei = int(std::find_if(internselectarray.cbegin(), internselectarray.cend(),
                                              [](int32_t r) { return r <= 0; }) -
                                 internselectarray.cbegin());
            if (frei < internselectarray.size())
                internselectarray[frei] = aref;
            else
                internselectarray.append(aref);
            geaendert();
        }
        break;
    }
    case Familie::DBGrid: {
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (!g || !ds || ds->IsEmpty())
            break;
        // Here the mark is the bookmark of the data window's current row, not aref, so the window
        // must already stand on the record meant.
        const TDatenFenster::Lesezeichen b = ds->GetBookmark();
        const auto it = std::find_if(g->SelectedRows.begin(), g->SelectedRows.end(),
                                     [&](const TDatenFenster::Lesezeichen &s) {
                                         return TDatenFenster::CompareBookmarks(s, b);
                                     });
        const bool gewaehlt = it != g->SelectedRows.end();
        if ((wie == 0 || wie == 2) && gewaehlt) {
            g->SelectedRows.erase(it);
            geaendert();
        } else if (wie == 1 || (wie == 2 && !gewaehlt)) {
            if (!gewaehlt)
                g->SelectedRows.append(b);
            geaendert();
        }
        break;
    }
    default:
        break;
    }
    trace(QStringLiteral("TqvBrowSelect.markiere_Current out ") + QString::number(aref) +
          QStringLiteral(" Mode:") + QString::number(wie));
}

void TqvBrowSelect::markiere_FindRef(int32_t aref, int wie)
{
    if (familie() != Familie::DBGrid) {
        markiere_Current(aref, wie);
        return;
    }
    TDatenFenster *ds = datenSatz();
    if (!ds)
        return;
    ds->DisableControls();
    try {
        // The DB grid marks the row the window stands on, so the record is located first. If it is
        // not found, no mark changes.
        if (ds->Locate(QStringLiteral("hrowID"), aref))
            markiere_Current(aref, wie);
    } catch (const std::exception &) {
    }
    ds->EnableControls();
}

void TqvBrowSelect::setMarker(bool markiert)
{
    // The slot at the cursor supplies the reference, so erste or naechste must have succeeded
    // before. With the cursor at -1 or past the end nothing happens.
    if (internselect_zaehler >= 0 && internselect_zaehler < internselectarray.size())
        markiere_Current(internselectarray[internselect_zaehler], markiert ? 1 : 0);
}

// Resetting the cursor along with the marks keeps getDBFeld from using an old index. The mark
// table and the range anchors are not touched, and OnInternselect is not called.
void TqvBrowSelect::LoescheAlleMarker()
{
    internselect_zaehler = -1;
    internselectarray.clear();
    if (familie() == Familie::DBGrid && dbGrid())
        dbGrid()->SelectedRows.clear();
}

void TqvBrowSelect::AddSelectRow_Current(int Mode)
{
    if (owner->internselect != eInternSelectIntern)
        return;
    const Familie f = familie();
    TdbBase *t = owner->dbFeld;
    int32_t ref = 0;
    QString cur;
    const int keyNr = owner->GetCurrentKeyNr();
    if (f == Familie::DBGrid) {
        if (!dbGrid())
            return;
        // The DB grid knows its current reference itself. The other engines need the table loaded
        // with the record, because the range and its anchor are built from key texts.
        ref = dbGrid()->GetCurrentDatRef();
    } else {
        if (!t || owner->GetCurrentRec() != 0)
            return;
        ref = owner->GetCurrentDatRef();
        t->reloadRef(ref);
        cur = t->getCurrentKeyStr(keyNr);
    }
    const QString vorigerAnker = internSelectkeystr_;
    // Only the string grid keeps its anchor as main key text; list and DB grid use
    // internselectbookmark. It is set before the switch, so kMarkeMerken moves the anchor although
    // it marks nothing.
    if (t && f == Familie::Stringgrid)
        internSelectkeystr_ = t->getHauptKeyStr();
    switch (Mode) {
    case kMarkeMerken:
        return;
    case kMarkeUmschalten:
        markiere_Current(ref, 2);
        break;
    case kMarkeSetzen:
        markiere_Current(ref, 1);
        break;
    case kMarkeEntfernen:
        markiere_Current(ref, 0);
        break;
    default:
        if (f == Familie::Stringgrid && t)
            bereichInTabelle(*t, vorigerAnker, cur, ref, keyNr,
                             [&](int32_t r) { markiere_Current(r, 1); });
        else
            bereichImDatenfenster([&](int32_t r) { markiere_Current(r, 1); });
        break;
    }
    owner->UpdateBrowserScreen();
}

// --- Rubber band -----------------------------------------------------------------------------

QRect TqvBrowSelect::zellenUnter(const QRect &band) const
{
    int c1 = -1, r1 = -1, c2 = -1, r2 = -1;
    owner->GridMouseToCell(band.left(), band.top(), c1, r1);
    owner->GridMouseToCell(band.right(), band.bottom(), c2, r2);
    // A band whose top left corner lies on no cell gives a null rectangle, which MarkiereUnterMaus
    // takes as nothing to do.
    if (c1 < 0 || r1 < 0)
        return QRect();
    QWidget *c = owner->GetDBControl();
    auto *tw = qobject_cast<QTableWidget *>(c);
    if (c2 < 0)
        c2 = tw ? tw->columnCount() - 1 : c1;
    // A band pulled past the last row still covers the rows down to the end: in a table with 10
    // rows, r2 goes from -1 to 9. Controls that are not a QTableWidget fall back to the starting
    // row.
    if (r2 < 0)
        r2 = tw ? tw->rowCount() - 1 : r1;
    return QRect(QPoint(c1, r1), QPoint(c2, r2));
}

void TqvBrowSelect::ErstelleImg(int x, int y, Qt::KeyboardModifiers, bool Doppelklick)
{
    if (owner->internselect != eInternSelectIntern || Doppelklick)
        return;
    internselect_img_x = x;
    internselect_img_y = y;
    // MausFeld holds the mode last applied to each cell in this drag, with 0 for untouched.
    // Entries left from an earlier drag would make AddSelectRow_ColRow skip cells.
    for (auto &zeile : MausFeld)
        zeile.fill(0);
    // The list gets only a rectangle and a visibility flag; no band widget is created for it.
    if (familie() == Familie::Liste) {
        internselect_rect = QRect(x, y, 1, 1);
        internselect_rect_vis = true;
        return;
    }
    QWidget *flaeche = bandFlaeche(owner->GetDBControl());
    if (!flaeche)
        return;
    delete internselect_img_.data();
    auto *img = new QWidget(flaeche);
    img->setObjectName(QStringLiteral("internselect_img_"));
    // Mouse events pass through to the surface below, so the band does not intercept the drag that
    // stretches it.
    img->setAttribute(Qt::WA_TransparentForMouseEvents);
    img->setGeometry(x, y, 1, 1);
    // The widget serves to hold the band's geometry; the visible colour is painted by ZeichneImg.
    img->hide();
    internselect_img_ = img;
}

void TqvBrowSelect::ImgSetBounds(int x, int y, QRect &alteZellen)
{
    if (!internselect_img_)
        return;
    // The old cells have to be read before setGeometry overwrites the band, since
    // MarkiereUnterMaus needs them to unmark what the band has left.
    alteZellen = zellenUnter(internselect_img_->geometry());
    // The anchor may end up on either side. With the anchor at 100, dragging to 130 gives left 100
    // and width 31, and dragging to 60 gives left 61 and width 40.
    const int l = x < internselect_img_x ? x + 1 : internselect_img_x;
    const int t = y < internselect_img_y ? y + 1 : internselect_img_y;
    const int r = qMax(x, internselect_img_x);
    const int b = qMax(y, internselect_img_y);
    internselect_img_->setGeometry(l, t, qMax(1, r - l + 1), qMax(1, b - t + 1));
    if (QWidget *c = owner->GetDBControl())
        bandFlaeche(c)->update();
}

void TqvBrowSelect::MarkiereUnterMaus(const QRect &alteZellen)
{
    if (!internselect_img_ || owner->internselect != eInternSelectIntern)
        return;
    const QRect neu = zellenUnter(internselect_img_->geometry());
    if (neu.isNull())
        return;
    // In this layout a grid row counts as a whole, so column 1 stands for it and each row is
    // handled once, however wide the band is.
    const bool ganzeZeilen = owner->brLayout == ebrLayoutLang;
    const auto spalten = [&](const QRect &z, auto f) {
        for (int row = z.top(); row <= z.bottom(); ++row) {
            if (ganzeZeilen)
                f(1, row);
            else
                for (int col = z.left(); col <= z.right(); ++col)
                    f(col, row);
        }
    };
    spalten(neu, [&](int col, int row) { AddSelectRow_ColRow(kMarkeSetzen, col, row); });
    // Shrinking the band takes marks back: if it covered rows 2 to 6 and now covers 2 to 4, rows 5
    // and 6 are unmarked.
    if (!alteZellen.isNull())
        spalten(neu.united(alteZellen), [&](int col, int row) {
            // For whole rows only the row range may be tested: the column passed is 1, which a
            // band starting at column 3 would not contain.
            const bool drin =
                ganzeZeilen ? row >= neu.top() && row <= neu.bottom() : neu.contains(col, row);
            if (!drin)
                AddSelectRow_ColRow(kMarkeEntfernen, col, row);
        });
    owner->UpdateBrowserScreen();
}

void TqvBrowSelect::AddSelectRow_ColRow(int mode, int col, int row)
{
    if (mode != kMarkeSetzen && mode != kMarkeEntfernen)
        return;
    const bool imFeld = row >= 0 && row <= kMaxMausFeld && col >= 0 && col <= kMaxMausFeld;
    if (imFeld) {
        // A cell already handled in the same mode is skipped, which spares a lookup on each mouse
        // move. Cells beyond index 100 are not remembered and are worked through each time.
        if (MausFeld[size_t(row)][size_t(col)] == mode)
            return;
        MausFeld[size_t(row)][size_t(col)] = uint8_t(mode);
    }
    const int wie = mode == kMarkeSetzen ? 1 : 0;
    switch (familie()) {
    case Familie::Stringgrid: {
        const int32_t ref = refInZelle(col, row);
        if (ref > 0)
            markiere_Current(ref, wie);
        break;
    }
    case Familie::DBGrid: {
        TqvBrowDBGridCtrl *g = dbGrid();
        TDatenFenster *ds = datenSatz();
        if (!g || !ds || row <= 0)
            break;
        try {
            // The move puts the window on the row under the band, and markiere_Current then takes
            // its bookmark from there.
            ds->MoveBy(row - g->GridRow());
            markiere_Current(int32_t(ds->RowID()), wie);
        } catch (const std::exception &) {
        }
        break;
    }
    default:
        break;
    }
}

void TqvBrowSelect::ZeichneImg(QPainter &canvas, const QRect &rect)
{
    if (!internselect_img_ || familie() == Familie::Liste)
        return;
    // Only the part of the band inside the area being repainted is drawn. The band's geometry is
    // relative to its parent surface, so rect must use the same coordinates.
    const QRect teil = rect.intersected(internselect_img_->geometry());
    if (!teil.isEmpty())
        ToGrafik::RectTransparent(canvas, teil, kGummibandFarbe, kGummibandIntensitaet);
}

// Ends the drag for all engines: the list loses its visible rectangle, the others their widget.
// Marks set during the drag stay.
void TqvBrowSelect::LoescheImg()
{
    internselect_rect_vis = false;
    if (internselect_img_) {
        delete internselect_img_.data();
        internselect_img_.clear();
        if (QWidget *c = owner->GetDBControl())
            bandFlaeche(c)->update();
    }
    for (auto &zeile : MausFeld)
        zeile.fill(0);
}
