// The DB grid's mouse and keys: hover, marking clicks and the key commands of the grid.
#include "browse/DBGrid.h"

#include "base/BaseHooks.h"
#include "base/ProtSS.h"
#include "base/oMessages.h"
#include "base/oStrings.h"
#include "base/ssMeldung.h"
#include "browse/BrowseIntern.h"
#include "browse/KBrowser.h"
#include "data/dbBase_SqLite.h"
#include "platform/codepage.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvKleinControls.h"

#include <QFontMetrics>
#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScrollBar>
#include <cmath>
#include <cxxabi.h>
#include <typeinfo>
#include <utility>

using qdsql::DbError;
using namespace qdbrowseintern;

namespace {

// The panel's fields for the grid's own events, and the changes back afterwards.
class PanelZugriff
{
public:
    // Declared first in a handler, it fetches the panel's fields before the first read of owner,
    // and its destructor gives the changes back on whichever way the handler ends, early returns
    // included.
    explicit PanelZugriff(TDBGridPanel &p) : p_(p)
    {
        if (p_.Abholen)
            p_.Abholen();
    }
    ~PanelZugriff()
    {
        if (p_.Abgeben)
            p_.Abgeben();
    }
    // A copy would run Abgeben a second time, so there is none.
    PanelZugriff(const PanelZugriff &) = delete;
    PanelZugriff &operator=(const PanelZugriff &) = delete;

private:
    TDBGridPanel &p_;
};

} // namespace

// ---------------------------------------------------------------- mouse

void TqvBrowDBGridCtrl::BrowGridMouseMove(int Shift, int X, int Y)
{
    PanelZugriff zugriff(owner);
    if (!DBControl || !fenster || !fenster->Active())
        return;
    TqvMouseDBGrid &g = *DBControl;
    // Events at an unchanged position end here, before the tooltip, the cursor or any row is
    // touched.
    if (X == g.LastMouseX && Y == g.LastMouseY)
        return;
    g.LastMouseX = X;
    g.LastMouseY = Y;
    int col = -1, row = -1;
    MouseToCell(X, Y, col, row);
    // MouseRow counts grid rows from 1, InvalidateRowGrid shown rows from 0, hence the - 1: going
    // from grid row 3 to 5 repaints shown rows 2 and 4. Over the titles MouseRow keeps its last
    // data row.
    if (row > 0 && col >= 0 && row != g.MouseRow) {
        if (g.MouseRow > 0)
            g.InvalidateRowGrid(g.MouseRow - 1);
        g.InvalidateRowGrid(row - 1);
        g.MouseRow = row;
    }
    g.setToolTip(QString());
    // Runs for the titles too, as it comes before the split by row.
    if ((Shift & ssLeft) && owner.ImgSetBounds)
        owner.ImgSetBounds(X, Y);
    // The hand shows only over a title with a sort key, the same key test that a press on the
    // title makes before it sorts.
    if (row == 0) {
        const bool sortiert =
            owner.LayoutLang && col >= 0 && owner.GetCol2KeyVis && owner.GetCol2KeyVis(col) >= 0;
        g.setCursor(sortiert ? Qt::PointingHandCursor : Qt::ArrowCursor);
    } else if (col >= 0 && row > 0 && row < GridRowCount()) {
        // The hint is dropped only when the mouse enters another cell, so moves within one cell
        // leave it alone.
        if (row != owner.HintLastRow || col != owner.HintLastCol) {
            if (owner.CancelHint)
                owner.CancelHint();
            if (row != owner.HintLastRow && owner.vx5layout) {
                if (owner.HintLastRow > 0)
                    g.InvalidateRowGrid(owner.HintLastRow - 1);
                g.InvalidateRowGrid(row - 1);
            }
            owner.HintLastRow = row;
            owner.HintLastCol = col;
        }
        if ((Shift & ssLeft) && owner.MarkiereUnterMaus)
            owner.MarkiereUnterMaus();
        g.setCursor(Qt::ArrowCursor);
    } else {
        g.setCursor(Qt::ArrowCursor);
    }
}

void TqvBrowDBGridCtrl::BrowGridMouseDown(int Button, int Shift, int X, int Y)
{
    PanelZugriff zugriff(owner);
    if (!owner.PBrowser || owner.PBrowser->SperreNachUebernahme || !fenster)
        return;
    // Reset by hand on both ways out below; a return added inside the try block has to reset it
    // too.
    inMousedown = true;
    try {
        int col = -1, row = -1;
        MouseToCell(X, Y, col, row);
        // The grid itself moves to the pressed row first.
        if (row > 0 && row < GridRowCount())
            SetGridRow(row);
        if (owner.internselect == eInternSelectIntern) {
            // A plain left press on an unmarked row, or a double click, drops the marks. A press
            // on a marked row keeps them, so that all marked rows can be dragged together. With
            // Alt or Ctrl the marks stay as they are.
            if (Button == mbLeft && !(Shift & (ssAlt | ssCtrl))) {
                const bool markiert = owner.ZeileMarkiert && owner.ZeileMarkiert(row);
                if (!markiert || (Shift & ssDouble)) {
                    if (owner.internselect_LoescheAlleMarker)
                        owner.internselect_LoescheAlleMarker();
                } else if (owner.BeginDragMarkierte) {
                    owner.BeginDragMarkierte();
                }
            }
            if (owner.ErstelleImg)
                owner.ErstelleImg(X, Y);
        }
        if (row == 0) {
            // Points 5 pixels left and right must hit the same column, which leaves the borders
            // between titles free for resizing. For a column from 100 to 180, a press at 103
            // probes 98, finds the neighbour and doesn't sort; one at 140 does.
            int cl = -1, cr = -1, r = -1;
            MouseToCell(X - 5, Y, cl, r);
            MouseToCell(X + 5, Y, cr, r);
            if (col >= 0 && cl == col && cr == col && owner.GetCol2KeyVis) {
                const int k = owner.GetCol2KeyVis(col);
                if (k >= 0) {
                    owner.sortlistitemindexmanuell = k;
                    if (owner.ResetBrow)
                        owner.ResetBrow(k);
                }
            }
        } else if (row > 0 && row < GridRowCount() && !(Shift & ssShift)) {
            // With a row menu the right button leaves the marks unchanged and opens the menu;
            // without one it marks like the other buttons. Presses with Shift don't get here,
            // since their range is marked at the release.
            const bool menue = owner.brRowMenue != nullptr;
            if (!(Button == mbRight && menue) && owner.MarkiereAktuelleZeile)
                owner.MarkiereAktuelleZeile(row, col, Button, Shift);
            // No single drag starts while the rubber band is up, as both would follow the same
            // mouse moves.
            if (!owner.OhneDrag && Button != mbRight &&
                !(owner.HatGummiband && owner.HatGummiband()) && owner.BeginDrag)
                owner.BeginDrag();
            if (Button == mbRight && menue && !owner.brRowMenue->actions().isEmpty())
                owner.brRowMenue->popup(DBControl->mapToGlobal(QPoint(X, Y)));
            if (owner.InvalidateBrowserScreen)
                owner.InvalidateBrowserScreen();
        }
    } catch (const std::exception &e) {
        // Cleared before the box opens, so that the press doesn't count as running while the
        // message shows.
        inMousedown = false;
        fehlerBox(e, true);
        return;
    }
    inMousedown = false;
}

void TqvBrowDBGridCtrl::BrowGridMouseUp(int Button, int Shift, int X, int Y)
{
    PanelZugriff zugriff(owner);
    if (!owner.PBrowser || !fenster || !owner.BrowGridMouseUp)
        return;
    owner.BrowGridMouseUp(Button, Shift, X, Y);
}

// ---------------------------------------------------------------- keys

bool TqvBrowDBGridCtrl::iProcessPostCommand(uint16_t BS, uint16_t BK, bool Status)
{
    Q_UNUSED(Status);
    if (!owner.PBrowser)
        return false;
    // Set anew by each key, so Enter is remembered only until the next command.
    owner.brLastComm = (BS == BSKeine && BK == VK_RETURN_) ? brLastCommEnter : 0;
    const bool sortFokus = fokus(owner.SortListeHatFokus);
    auto ppc = [&] { return owner.ProcessPostCommand ? owner.ProcessPostCommand() : false; };
    auto loesche = [&] {
        if (owner.internselect_LoescheAlleMarker)
            owner.internselect_LoescheAlleMarker();
    };
    // Call after the move: both ways work on the record that is current by then.
    auto marks = [&] {
        if (owner.internselect == eInternSelectIntern && owner.AddSelectRow_Current)
            owner.AddSelectRow_Current(3);
        else if (owner.internselect == eInternSelectdbSelect && owner.SetLastAktRef)
            owner.SetLastAktRef(GetCurrentDatRef());
    };
    // Page or line up and down, the same with and without shift.
    auto senkrecht = [&] {
        // The last branch takes whatever is left as line down, so callers must let through only
        // the four vertical keys.
        if (BK == VK_PRIOR_)
            PageUp();
        else if (BK == VK_NEXT_)
            PageDown();
        else if (BK == VK_UP_)
            LineUp();
        else
            LineDown();
    };
    auto auswahl = [&](int mode) {
        if (owner.AddSelectRow_Current)
            owner.AddSelectRow_Current(mode);
    };
    bool r = false;
    // Tells handled keys that empty the search field from those that keep its text.
    bool leeren = true;
    if (BS == BSKeine) {
        switch (BK) {
        case VK_RETURN_: {
            bool bleibt = false;
            r = qdbrowseintern::browEnter(fokus(owner.GridHatFokus), fokus(owner.SuchfeldHatFokus),
                                          owner.OnBrowEnter, owner.OnBrowSuchfeldEnter, bleibt,
                                          ppc);
            leeren = !bleibt;
            break;
        }
        case VK_PRIOR_:
        case VK_NEXT_:
        case VK_UP_:
        case VK_DOWN_:
            if (sortFokus)
                return false;
            // The order matters: old marks go, the row moves, then the new row is marked.
            loesche();
            senkrecht();
            marks();
            r = true;
            break;
        case VK_LEFT_:
        case VK_RIGHT_:
            if (!fokus(owner.GridHatFokus)) {
                r = false;
                break;
            }
            // leftCol_ starts at 1 and stands for column leftCol_ - 1. With 5 columns it runs from
            // 1 to 4; at 4 the step right is refused, since 4 < 4 fails. The key counts as handled
            // even then.
            if (BK == VK_LEFT_ && leftCol_ > 1)
                --leftCol_;
            else if (BK == VK_RIGHT_ && leftCol_ < int(spalten.size()) - 1)
                ++leftCol_;
            if (DBControl && leftCol_ >= 1 && leftCol_ - 1 < spalten.size())
                DBControl->horizontalScrollBar()->setValue(
                    DBControl->horizontalHeader()->sectionPosition(leftCol_ - 1));
            r = true;
            break;
        case VK_DELETE_:
            if (fokus(owner.GridHatFokus) || fokus(owner.SuchfeldHatFokus)) {
                if (owner.iLoeschen_Datensatz)
                    owner.iLoeschen_Datensatz();
                r = true;
            } else {
                // With the focus elsewhere the panel decides, and the search text stays even if it
                // handles the key.
                r = ppc();
                leeren = false;
            }
            break;
        default:
            r = ppc();
        }
    } else if (BS == BSCtrl) {
        if (BK == VK_PRIOR_ || BK == VK_HOME_) {
            loesche();
            FirstPage();
            r = true;
        } else if (BK == VK_NEXT_ || BK == VK_END_) {
            loesche();
            LastPage();
            r = true;
        } else {
            r = ppc();
        }
    } else if (BS == BSShift) {
        // Unlike the plain keys, these don't clear the marks first, so the selection grows.
        const bool seite = BK == VK_PRIOR_ || BK == VK_NEXT_;
        if (seite || BK == VK_UP_ || BK == VK_DOWN_) {
            if (sortFokus)
                return false;
            senkrecht();
            // A page extends the marks by the range from the anchor, a line by the row.
            auswahl(seite ? 2 : 3);
            r = true;
        } else if (BK == VK_END_ || BK == VK_HOME_) {
            BK == VK_END_ ? LastPage() : FirstPage();
            auswahl(2);
            r = true;
        } else {
            // The panel gets the command, but its answer is dropped: the key counts as unhandled
            // and the search text stays.
            ppc();
            r = false;
        }
    } else {
        // BS is compared as a whole, so Shift with Ctrl (1 + 4 = 5) matches no branch above and
        // goes to the panel.
        r = ppc();
    }
    if (r && leeren && owner.SuchfeldLeeren) {
        // Raised only around the call, so that code run by the clearing can tell it from typing.
        owner.Suchfelddontchange = true;
        owner.SuchfeldLeeren();
        owner.Suchfelddontchange = false;
    }
    return r;
}
