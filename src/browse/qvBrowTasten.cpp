// The panel's keys, mouse wheel, scroll bars and footer navigation.
#include "browse/qvBrow.h"

#include "base/oMessages.h"
#include "base/oStrings.h"
#include "ui/qvForm.h"
#include "browse/BrowseIntern.h"
#include "browse/qvBrowIntern.h"
#include "browse/KBrowserDb.h"
#include "browse/qvBrowSelect.h"
#include "browse/qvBrowStringGrid.h"
#include "data/oSetups.h"
#include "data/dbbase.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvBitBtn.h"
#include "ui/qvEdit.h"
#include "ui/qvKleinControls.h"
#include "ui/qvMenu.h"
#include "ui/ScreenSS.h"
#include "ui/Layout.h"
#include "ui/Winskal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDropEvent>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace qdbrowseintern;
using namespace qdbrowintern;

namespace qdbrowintern {

// Virtual key code of a key event; 0 for keys the engines do not know.
uint16_t virtKey(const QKeyEvent *e)
{
    const int k = e->key();
    // Qt numbers its letter and digit keys like their ASCII codes, so Key_A is 65 and Key_0 is 48,
    // and the value passes through unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return uint16_t(k);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return uint16_t(k);
    // F1 to F12 map to 112 to 123; F5, for instance, gives 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return uint16_t(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // Plus and minus have a code on the keypad alone. On the main block they give 0, so they count
    // as unknown and stay ordinary typing.
    case Qt::Key_Plus:
        return (e->modifiers() & Qt::KeypadModifier) ? 107 : 0;
    case Qt::Key_Minus:
        return (e->modifiers() & Qt::KeypadModifier) ? 109 : 0;
    default:
        return 0;
    }
}

// Scroll code of a scroll bar action.
TScrollCode scrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        return scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
        return scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
        return scPageDown;
    case QAbstractSlider::SliderPageStepSub:
        return scPageUp;
    case QAbstractSlider::SliderToMinimum:
        return scTop;
    case QAbstractSlider::SliderToMaximum:
        return scBottom;
    case QAbstractSlider::SliderMove:
        return scTrack;
    // Actions without a code of their own, such as SliderNoAction, count as a plain position.
    default:
        return scPosition;
    }
}

} // namespace qdbrowintern

// The string grid gets the scroll at once. For the DB grid the request is stored and the timer
// restarted, so a burst of slider moves reaches the engine as one call with the last code and
// position, kScrollDebounceMs after the last move.
void TqvBrow::VertScrollBarScroll(TScrollCode ScrollCode, int ScrollPos)
{
    switch (getBrowTyp()) {
    case eBrowTypStringgrid:
        if (BrowStringGridCtrl)
            BrowStringGridCtrl->OnScroll(Qt::Vertical, ScrollCode, ScrollPos);
        break;
    case eBrowTypDBGrid:
        if (!scrollvtimer) {
            scrollvtimer = new QTimer(this);
            scrollvtimer->setInterval(kScrollDebounceMs);
            connect(scrollvtimer, &QTimer::timeout, this, [this] { scrollvTimerAbgelaufen(); });
        }
        // The end of a drag is stored as scTrack, so the delayed call still moves the grid to the
        // final position.
        ScrollVScrollCode = ScrollCode == scEndScroll ? scTrack : ScrollCode;
        ScrollVScrollPos = ScrollPos;
        scrollvtimer->start();
        break;
    default:
        break; // the painted list scrolls by itself
    }
}

void TqvBrow::scrollvTimerAbgelaufen()
{
    // QTimer repeats by default; without the stop the same scroll would be sent again after each
    // interval.
    scrollvtimer->stop();
    int pos = ScrollVScrollPos;
    // The engine is checked again because it may have changed between the scroll and the timeout.
    if (getBrowTyp() == eBrowTypDBGrid && BrowDBGridCtrl)
        BrowDBGridCtrl->OnScroll(Qt::Vertical, ScrollVScrollCode, pos);
}

// Horizontal scrolling goes straight to the serving engine, without the delay of the vertical bar,
// and does nothing when no engine serves.
void TqvBrow::HorizScrollBarScroll(TScrollCode ScrollCode, int ScrollPos)
{
    if (BrowEngine *e = serving())
        e->OnScroll(Qt::Horizontal, ScrollCode, ScrollPos);
}

// Runs a footer command by number: 0 and 6 go to the first page, 5 and 7 to the last, 1 and 4 page
// up and down, 2 and 3 move one line. The line steps need a serving engine; other numbers move
// nothing.
void TqvBrow::navigation(int befehl)
{
    // Told before the move, and for unknown numbers as well.
    if (OnBrowScroll)
        OnBrowScroll();
    BrowEngine *e = serving();
    switch (befehl) {
    case 0:
    case 6:
        FirstPage();
        break;
    case 1:
        PageUp();
        break;
    case 2:
        if (e)
            e->LineUp();
        break;
    case 3:
        if (e)
            e->Linedown();
        break;
    case 4:
        PageDown();
        break;
    case 5:
    case 7:
        LastPage();
        break;
    default:
        break;
    }
}

// KeyDown reports a used key by setting k to 0. Since virtKey also gives 0 for unknown keys, the
// code is computed a second time to tell the two cases apart, and the event is accepted for a used
// key alone, which keeps it from going on to the parent widget.
void TqvBrow::keyPressEvent(QKeyEvent *e)
{
    TqvPaintPanel::keyPressEvent(e);
    uint16_t k = virtKey(e);
    KeyDown(k, e->modifiers() & ~Qt::KeypadModifier);
    if (k == 0 && virtKey(e) != 0)
        e->accept();
}

// Filters three groups of objects: the search field, the sort combo box, and the engines' controls
// with their viewports. Returning true swallows the event, so a key is swallowed once its handler
// has used it and otherwise still reaches the control.
bool TqvBrow::eventFilter(QObject *o, QEvent *e)
{
    if (o == eSuchFeld) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto *ke = static_cast<QKeyEvent *>(e);
            uint16_t k = virtKey(ke);
            // Keys without a virtual code go to the field untouched. The keypad flag is masked out
            // so that a keypad key is handled like its twin on the main block.
            return k != 0 && SuchfeldKeyDown(k, ke->modifiers() & ~Qt::KeypadModifier);
        }
        case QEvent::MouseButtonPress:
            // The click places the caret first; the whole text is selected after it.
            QTimer::singleShot(0, this, [this] { SuchfeldMouseDown(); });
            break;
        case QEvent::FocusIn:
        case QEvent::Enter:
            SuchfeldFarbeAktiv();
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            SuchfeldFarbeNormal();
            break;
        default:
            break;
        }
        return false;
    }
    if (o == comboboxSortList) {
        if (e->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(e);
            uint16_t k = virtKey(ke);
            if (k != 0) {
                KeyDown(k, ke->modifiers() & ~Qt::KeypadModifier);
                // KeyDown has set k to 0 if it used the key; the combo box then does not see it.
                return k == 0;
            }
        }
        return false;
    }
    // The engines' controls and their viewports.
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(e);
        // direct edit: F2 opens the current cell's editor
        if (ke->key() == Qt::Key_F2 && ke->modifiers() == Qt::NoModifier && BrowStringGridCtrl &&
            BrowStringGridCtrl->GetEditorModus() && BrowStringGridCtrl->ZelleBearbeiten(-1, -1))
            return true;
        uint16_t k = virtKey(ke);
        // This must be tested before the call, because afterwards 0 means that the key was used.
        if (k == 0)
            return false;
        BrowGridOnKeyDown(o, k, ke->modifiers() & ~Qt::KeypadModifier);
        return k == 0;
    }
    case QEvent::Wheel: {
        auto *we = static_cast<QWheelEvent *>(e);
        bool handled = false;
        BrowMouseWheel(o, we->modifiers(), we->angleDelta().y(), we->position().toPoint(), handled);
        return handled;
    }
    case QEvent::MouseButtonDblClick:
        // direct edit: a double click opens the cell's editor
        if (BrowStringGridCtrl && BrowStringGridCtrl->GetEditorModus() &&
            BrowStringGridCtrl->DBControl &&
            qobject_cast<QAbstractScrollArea *>(BrowStringGridCtrl->DBControl) &&
            o == qobject_cast<QAbstractScrollArea *>(BrowStringGridCtrl->DBControl)->viewport()) {
            // The event comes from the viewport, so its position is already in the coordinates of
            // the cells.
            const QPoint p = static_cast<QMouseEvent *>(e)->position().toPoint();
            BrowStringGridCtrl->ZelleBearbeiten(p.x(), p.y());
            return true;
        }
        // The event is not swallowed, so the control still does its own double click work.
        BrowGridOnDoubleClick(o);
        return false;
    case QEvent::Enter:
        // A viewport is a plain widget and fails this cast. Enter and Leave are thus reported for
        // the scroll area itself and not a second time for its viewport.
        if (!qobject_cast<QAbstractScrollArea *>(o))
            break;
        BrowGridOnMouseEnter(o);
        return false;
    case QEvent::Leave:
        if (!qobject_cast<QAbstractScrollArea *>(o))
            break;
        BrowGridOnMouseLeave(o);
        return false;
    default:
        break;
    }
    return TqvPaintPanel::eventFilter(o, e);
}

void TqvBrow::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    BrowMouseWheel(this, e->modifiers(), e->angleDelta().y(), e->position().toPoint(), handled);
    e->setAccepted(handled);
}

// Key is input and answer in one: it comes back as 0 if iProcessPostCommand used it. A Key that is
// already 0 is skipped, so handlers can be chained.
void TqvBrow::KeyDown(uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    if (Key != 0 && iProcessPostCommand(Shift, Key, false))
        Key = 0;
}

void TqvBrow::BrowGridOnKeyDown(QObject *, uint16_t &Key, Qt::KeyboardModifiers Shift)
{
    trace(QStringLiteral("TqvBrow.BrowGridOnKeyDown ") + QString::number(Key));
    KeyDown(Key, Shift);
}

void TqvBrow::BrowGridOnDoubleClick(QObject *)
{
    // The event also needs a yes from iAktueller(); without it the double click has no effect
    // here.
    if (OnBrowDoppelKlick && iAktueller())
        OnBrowDoppelKlick();
}

void TqvBrow::BrowGridOnMouseEnter(QObject *)
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TqvBrow::BrowGridOnMouseLeave(QObject *)
{
    // Row 0 with column 0 stands for no remembered cell, so there is nothing to repaint then.
    if (vx5layout && (HintLastRowCol.Row != 0 || HintLastRowCol.Col != 0)) {
        auto *sg = dynamic_cast<TqvBrowStringGridCtrl *>(BrowStringGridCtrl.get());
        if (getBrowTyp() == eBrowTypStringgrid && sg && sg->grid) {
            // In ebrLayoutLang the area runs from the first to the last column of the row,
            // elsewhere it is the one cell. The qMax keeps the column index at 0 for a grid
            // without columns.
            const int r = HintLastRowCol.Row, c = HintLastRowCol.Col;
            const QRect zelle = brLayout == ebrLayoutLang
                                    ? sg->grid->visualRect(sg->grid->model()->index(r, 0))
                                          .united(sg->grid->visualRect(sg->grid->model()->index(
                                              r, qMax(0, sg->grid->columnCount() - 1))))
                                    : sg->grid->visualRect(sg->grid->model()->index(r, c));
            // In ebrLayoutLang the area is widened to the full viewport, so the space beside the
            // last column is repainted too.
            sg->grid->viewport()->update(
                brLayout == ebrLayoutLang
                    ? QRect(0, zelle.top(), sg->grid->viewport()->width(), zelle.height())
                    : zelle);
        }
        // Cleared after the repaint, which still needs the old row and column.
        HintLastRowCol = TbrRowCol();
    }
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TqvBrow::BrowMouseWheelDown(bool &Handled)
{
    if (!Handled)
        NextRecord();
    Handled = true;
}

void TqvBrow::BrowMouseWheelUp(bool &Handled)
{
    if (!Handled)
        PrevRecord();
    Handled = true;
}

void TqvBrow::BrowMouseWheel(QObject *, Qt::KeyboardModifiers, int WheelDelta, QPoint,
                             bool &Handled)
{
    // The sign of the delta gives the direction and its size is ignored: 120 goes one record back,
    // and -360 goes one record forward, not three.
    if (!Handled) {
        if (WheelDelta <= 0)
            NextRecord();
        else
            PrevRecord();
    }
    Handled = true;
}

// Removes the image of Browinternselect on each mouse release, then marks the row under the
// pointer if Shift was held and a DB engine serves. The string grid marks nothing here, and
// without Browinternselect the call does nothing.
void TqvBrow::BrowGridMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    if (!Browinternselect)
        return;
    Browinternselect->LoescheImg();
    const enumBrowTyp t = getBrowTyp();
    if ((t == eBrowTypDBGrid || t == eBrowTypDBliste) && (Shift & Qt::ShiftModifier)) {
        // Both start at -1 and are then passed to GridMouseToCell to be filled from the mouse
        // position.
        int acol = -1, arow = -1;
        GridMouseToCell(X, Y, acol, arow);
        Browinternselect->MarkiereAktuelleZeile(arow, acol, Button, Shift);
    }
}
