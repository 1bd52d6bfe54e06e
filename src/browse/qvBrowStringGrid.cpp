/*
 * Shows one screen of database records in a QTableWidget and turns keys, mouse actions and scroll
 * bar events into moves of the low-level browser in owner.PBrowser. That browser numbers the
 * records on screen as data rows from 1, while the grid has rows and columns of its own;
 * DSRow2RowCol and RowCol2DSRow translate between them for each layout. A move changes the browser
 * first, then InvalidateBrowserScreen has the owner paint its rows, and WriteStringOut puts a
 * record's text into the cells. Sizes go the other way: BerechneAnzRows measures what fits, and
 * Reinit gives the page length to the browser and the grid. InitBrow has to run before the grid
 * can show anything, and CurDSRow in the browser, not the table's own selection, decides which
 * record is current.
 */
#include "browse/qvBrowStringGrid.h"
#include "browse/BrowseIntern.h"

#include "ui/qvForm.h"
#include "browse/qvBrow.h"
#include "browse/qvBrowSelect.h"
#include "data/dbbase.h"
#include "ui/GridZeichner.h"
#include "ui/Winskal.h"
#include "ui/qvEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <cmath>

namespace {

// Virtual key codes the engine acts on.
constexpr uint16_t vkTab = 9, vkReturn = 13, vkEscape = 27, vkPrior = 33, vkNext = 34, vkEnd = 35,
                   vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39, vkDown = 40, vkInsert = 45,
                   vkDelete = 46, vkAdd = 107, vkSubtract = 109, vkF1 = 112, vkF10 = 121;

constexpr uint16_t kBefehlEnter = 3;
constexpr int kZugMarkierte = 5; // pixels before marked rows are dragged
// These two bound the range of the vertical scroll bar: a table with fewer than kScaleGrenze
// records gets one step per record, a larger one the fixed range kScaleGross.
constexpr int kScaleGross = 247;
constexpr int kScaleGrenze = 3000;
// Height of the painted header row in 96-dpi units.
constexpr int kKopfHoehe = 24;
// Value a marked row's cells carry under kMarkerRolle. A cell that is not marked has no value
// there at all, which WriteStringOut checks before it writes.
constexpr int kMarker = 1;
constexpr int kMarkerRolle = TqvGridZeilenDelegate::MarkiertRolle;

// One key with its command number for each of the three modifier states. A 0 means the key has no
// command in that state.
struct Befehl
{
    uint16_t key, ohne, shift, ctrl;
};

// The key map: no modifier, Shift, Ctrl.
constexpr Befehl kBefehle[] = {
    {vkTab, 179, 0, 0},        {vkReturn, kBefehlEnter, 0, 0},
    {vkEscape, 4, 0, 0},       {vkPrior, 14, 0, 0},
    {vkNext, 15, 0, 0},        {vkUp, 12, 0, 0},
    {vkDown, 13, 0, 0},        {vkInsert, 187, 0, 0},
    {vkDelete, 188, 0, 0},     {'A', 1001, 0, 183},
    {'B', 1002, 0, 182},       {'D', 1003, 0, 184},
    {'E', 1004, 0, 149},       {'F', 1005, 0, 189},
    {'G', 1006, 0, 145},       {'H', 1007, 0, 143},
    {'I', 1008, 0, 180},       {'K', 1010, 0, 193},
    {'L', 1011, 0, 181},       {'M', 1012, 0, 191},
    {'N', 1013, 0, 146},       {'O', 1014, 0, 147},
    {'P', 1015, 0, 194},       {'Q', 1016, 0, 199},
    {'R', 1017, 0, 190},       {'S', 1018, 0, 195},
    {'T', 1019, 0, 148},       {'U', 1020, 0, 196},
    {'V', 1021, 0, 142},       {'W', 1022, 0, 192},
    {'Z', 1025, 0, 185},       {vkAdd, 197, 0, 0},
    {vkSubtract, 198, 0, 0},   {vkF1, 0, 141, 169},
    {vkF1 + 1, 150, 0, 170},   {vkF1 + 2, 151, 0, 171},
    {vkF1 + 3, 152, 140, 172}, {vkF1 + 4, 153, 0, 173},
    {vkF1 + 5, 154, 0, 174},   {vkF1 + 6, 155, 0, 175},
    {vkF1 + 7, 156, 0, 176},   {vkF1 + 8, 157, 0, 177},
    {vkF10, 158, 0, 178},
};

// True for the layouts in which one cell holds a whole record. There the column is needed as well
// as the row to find a record; in the long layout the row is enough.
bool nurKachel(enumbrLayoutInhalt l)
{
    return l == ebrLayoutKurz || l == ebrLayoutIcons;
}

// Hands the grid's mouse presses and moves to the engine.
class StringGridMausFilter : public QObject
{
public:
    StringGridMausFilter(TqvBrowStringGridCtrl &e, QObject *parent) : QObject(parent), e_(e) {}

protected:
    // Installed on the viewport, so the positions are viewport coordinates, as columnAt and rowAt
    // expect. Presses are swallowed, while moves and releases go on to the grid after the engine
    // has seen them.
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(ev);
            const QPoint p = m->position().toPoint();
            // Stored before the call because BrowGridMouseMove has no button parameter and reads
            // the pressed buttons from here.
            e_.maustasten_ = m->buttons();
            e_.BrowGridMouseDown(m->button(), m->modifiers(), p.x(), p.y());
            // If the table saw the press too, it would select a cell and move its current index by
            // itself, apart from the browser's data row.
            return true;
        }
        if (ev->type() == QEvent::MouseMove) {
            auto *m = static_cast<QMouseEvent *>(ev);
            const QPoint p = m->position().toPoint();
            e_.maustasten_ = m->buttons();
            e_.BrowGridMouseMove(m->modifiers(), p.x(), p.y());
        }
        if (ev->type() == QEvent::MouseButtonRelease) {
            auto *m = static_cast<QMouseEvent *>(ev);
            const QPoint p = m->position().toPoint();
            e_.maustasten_ = m->buttons();
            // A button that comes up before the drag threshold was reached was a plain click, so
            // the pending drag is dropped.
            e_.zugVorgemerkt_ = false;
            e_.owner.BrowGridMouseUp(m->button(), m->modifiers(), p.x(), p.y());
        }
        if (ev->type() == QEvent::ToolTip) {
            // The grid's hint shows only while the mouse move allowed it.
            auto *h = static_cast<QHelpEvent *>(ev);
            if (e_.HinweisAn && e_.grid && !e_.grid->toolTip().isEmpty())
                QToolTip::showText(h->globalPos(), e_.grid->toolTip(), e_.grid->viewport());
            else
                QToolTip::hideText();
            // Consumed in both cases, so the view's own tool tip handling does not run as well.
            return true;
        }
        return QObject::eventFilter(o, ev);
    }

private:
    TqvBrowStringGridCtrl &e_;
};

// Draws the grid's cells through the layout's painters and runs the in-place editor.
class StringGridZellenZeichner : public TqvGridZeilenDelegate
{
public:
    StringGridZellenZeichner(TqvBrowStringGridCtrl &e, QObject *parent)
        : TqvGridZeilenDelegate(parent), e_(e)
    {
        ErsteZeile = 0;
        // The current cell is worked out from the browser's data row. In the long layout every
        // cell of that row answers true, in the tile layouts just the one cell.
        istAktuell = [this](const QModelIndex &i) {
            return e_.isCurRowCol(uint16_t(i.row()), uint16_t(i.column()));
        };
    }

    // The engine gets each cell first. For a data row it comes back through zeichneZeile; when it
    // declines, the plain Qt painting is used and the painting of the direct base class is
    // skipped.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (!e_.BrowGridOnDrawCell(painter, index.column(), index.row(), option.rect, option,
                                   index))
            QStyledItemDelegate::paint(painter, option, index);
    }
    // Calls the base class directly. Going through paint would enter BrowGridOnDrawCell again and
    // recurse without end.
    void zeichneZeile(QPainter *painter, const QStyleOptionViewItem &option,
                      const QModelIndex &index) const
    {
        TqvGridZeilenDelegate::paint(painter, option, index);
    }

    // Qt calls this first when an edit starts, then setEditorData, and setModelData when the edit
    // is committed. Returning nullptr keeps the cell closed, which is how the owner's select event
    // can refuse an edit.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (!e_.BrowGridOnTextSelectCell(index.column(), index.row()))
            return nullptr;
        auto *ed = new QLineEdit(parent);
        QString maske;
        // The mask is set before setEditorData fills in the text, so the text is fitted to the
        // mask. An empty mask leaves a plain line edit.
        e_.BrowGridOnTextEditMask(index.column(), index.row(), maske);
        if (!maske.isEmpty())
            ed->setInputMask(maske);
        return ed;
    }
    // Starts from the text in the grid and lets the owner's event replace it, so the editor can
    // show something other than the cell does.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QString v = index.data().toString();
        e_.BrowGridOnTextInZelle(index.column(), index.row(), v);
        if (auto *ed = qobject_cast<QLineEdit *>(editor))
            ed->setText(v);
    }
    // The grid's cell is changed first and the owner is told afterwards, so a handler already
    // finds the new text in the cell.
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *ed = qobject_cast<QLineEdit *>(editor);
        if (!ed)
            return;
        model->setData(index, ed->text());
        e_.BrowGridOnTextausZelle(index.column(), index.row(), ed->text());
    }

private:
    TqvBrowStringGridCtrl &e_;
};

} // namespace

// Looks the key up in kBefehle and picks the column for the modifier. Key 115 with Shift gives
// 140, 'F' with Ctrl gives 189. Combinations such as Ctrl+Shift, and keys not in the table, give
// 0.
uint16_t BrowKey2Command(Qt::KeyboardModifiers BS, uint16_t BK)
{
    // Other flags are dropped, such as the keypad modifier Qt sets for number pad keys; with it
    // the pad's plus key would not count as unmodified.
    const Qt::KeyboardModifiers m =
        BS & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    int spalte;
    if (m == Qt::NoModifier)
        spalte = 0;
    else if (m == Qt::ShiftModifier)
        spalte = 1;
    else if (m == Qt::ControlModifier)
        spalte = 2;
    else
        return 0;
    for (const Befehl &b : kBefehle)
        if (b.key == BK)
            return spalte == 0 ? b.ohne : spalte == 1 ? b.shift : b.ctrl;
    return 0;
}

// The short layout fills the grid column by column, the icon layout row by row, any other layout
// puts one record in each row. With FR = 1 and FC = 1, data row 7 lies at row 2, column 2 in a
// short grid of 5 data rows (RC = 6), and at row 2, column 3 in an icon grid of 4 data columns (CC
// = 5).
TbrRowCol DSRow2RowCol(enumbrLayoutInhalt layout, const BrowGridMasse &m, uint16_t DSRow)
{
    TbrRowCol rc;
    // Data rows count from 1, but the division and remainder below need a count from 0.
    const uint16_t d = uint16_t(DSRow - 1);
    const uint16_t zeilen = uint16_t(m.RC - m.FR);
    const uint16_t spalten = uint16_t(m.CC - m.FC);
    // A tile grid without data rows or columns would divide by zero. The conditions leave rc at
    // its defaults then, and the last branch excludes the tile layouts so that they do not fall
    // into it.
    if (layout == ebrLayoutKurz && zeilen > 0) {
        rc.Row = uint16_t(m.FR + d % zeilen);
        rc.Col = uint16_t(m.FC + d / zeilen);
    } else if (layout == ebrLayoutIcons && spalten > 0) {
        rc.Row = uint16_t(m.FR + d / spalten);
        rc.Col = uint16_t(m.FC + d % spalten);
    } else if (!nurKachel(layout)) {
        rc.Row = uint16_t(DSRow + m.FR - 1);
        rc.Col = 0;
    }
    return rc;
}

// The inverse of DSRow2RowCol: row 2, column 2 in a short grid with 5 data rows, FR = 1 and FC =
// 1, gives 1 * 5 + 1 + 1 = 7. The result is not checked against the records present, so a click on
// an empty tile gives a number above LastDSRow and the caller has to test for it.
uint16_t RowCol2DSRow(enumbrLayoutInhalt layout, const BrowGridMasse &m, uint16_t ARow,
                      uint16_t ACol)
{
    if (layout == ebrLayoutKurz)
        return uint16_t((ACol - m.FC) * (m.RC - m.FR) + (ARow - m.FR) + 1);
    if (layout == ebrLayoutIcons)
        return uint16_t((ARow - m.FR) * (m.CC - m.FC) + (ACol - m.FC) + 1);
    return uint16_t(ARow - m.FR + 1);
}

// Gives the highest scroll position for n records: 120 records give 119, 3000 and more give 247.
// An empty table, or a negative count, gives 0.
uint16_t BrowVertScale(int n)
{
    if (n <= 0)
        return 0;
    return n < kScaleGrenze ? uint16_t(n - 1) : uint16_t(kScaleGross);
}

// ---------------------------------------------------------------------------------------------

void TqvMouseGrid::enterEvent(QEnterEvent *e)
{
    QTableWidget::enterEvent(e);
    // The base class has handled the event already, the hook is optional, and a disabled grid
    // reports neither entering nor leaving.
    if (isEnabled() && OnMouseEnter)
        OnMouseEnter(this);
}

void TqvMouseGrid::leaveEvent(QEvent *e)
{
    QTableWidget::leaveEvent(e);
    if (isEnabled() && OnMouseLeave)
        OnMouseLeave(this);
}

// ---------------------------------------------------------------------------------------------

TqvBrowStringGridCtrl::TqvBrowStringGridCtrl(TqvBrow &o) : BrowStringGridEngine(o)
{
    // Rows carry the marker while the panel's marking object holds their record.
    ZeileMarkiert = [this](int32_t ref) {
        // Without a marking object no record counts as marked.
        return owner.Browinternselect && owner.Browinternselect->istmarkiert(ref);
    };
}

TqvBrowStringGridCtrl::~TqvBrowStringGridCtrl() = default;

// Creates the grid hidden and wires it to the engine. The delegate and the event filter both refer
// back to this object and have the grid as parent, so they go away together with it.
void TqvBrowStringGridCtrl::InitBrow()
{
    grid = new TqvMouseGrid(owner.GridUntergrund);
    grid->setObjectName(QStringLiteral("BrowStringGrid"));
    grid->hide();
    grid->setFont(owner.GridUntergrund ? owner.GridUntergrund->font() : owner.font());
    grid->setFrameShape(QFrame::Box);
    // Both Qt headers stay hidden because row 0 of the table holds the captions. That is why FR is
    // 1 and why loops over data rows start at 1.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    // The user sees the owner's scroll bars instead. The grid's own bars still work while hidden
    // and hold the scroll position that LeftCol reads.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling per item makes the bar's value a number of columns rather than pixels; LeftCol and
    // SetLeftCol depend on it.
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // No click or key opens an editor until UmschaltungEditMode sets other triggers.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(true);
    grid->setStyleSheet(QStringLiteral("QTableWidget { background: white; }"));
    // A starting size only. SetHeaderFooterPrim and Reinit set the counts that fit the table and
    // the window.
    grid->setColumnCount(10);
    grid->setRowCount(20);
    // Lets a row be lower than the style's minimum section size, so that the height worked out
    // below takes effect.
    grid->verticalHeader()->setMinimumSectionSize(1);
    CanvasFont = grid->font();
    const double faktor = owner.GetRowHeightFaktor();
    // The row height is the font height times the owner's factor: 15 pixels and a factor of 1.2
    // give 18.
    SetDefaultRowHeight(int(std::lround(faktor * QFontMetrics(CanvasFont).height())));
    // Moves have to arrive without a pressed button too, as hover display and hints are worked out
    // in BrowGridMouseMove.
    grid->setMouseTracking(true);
    grid->setItemDelegate(new StringGridZellenZeichner(*this, grid));
    filter_ = new StringGridMausFilter(*this, grid);
    // Qt delivers the mouse events of an item view to its viewport, so a filter on the grid itself
    // would miss them.
    grid->viewport()->installEventFilter(filter_);
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, grid,
                     [this] { BrowGridTopLeftChanged(); });
    DBControl = grid;
}

// FR and FC are the first data row and column, RC and CC the whole counts including the fixed
// ones. RC - FR is therefore the number of data rows and RC - 1 the last row index. Without a grid
// RC and CC keep their defaults.
BrowGridMasse TqvBrowStringGridCtrl::masse() const
{
    BrowGridMasse m;
    m.FR = 1;
    m.FC = uint16_t(FixedCols);
    if (grid) {
        m.RC = uint16_t(grid->rowCount());
        m.CC = uint16_t(grid->columnCount());
    }
    return m;
}

int TqvBrowStringGridCtrl::DefaultRowHeight() const
{
    return grid ? grid->verticalHeader()->defaultSectionSize() : 0;
}

void TqvBrowStringGridCtrl::SetDefaultRowHeight(int h)
{
    if (!grid || h <= 0)
        return;
    // The caption row has a height of its own. It is saved here and put back at the end, because a
    // new default size can change it too.
    const int kopf = grid->rowCount() > 0 ? grid->rowHeight(0) : 0;
    grid->verticalHeader()->setDefaultSectionSize(h);
    for (int r = 1; r < grid->rowCount(); ++r)
        grid->setRowHeight(r, h);
    if (kopf > 0)
        grid->setRowHeight(0, kopf);
}

// First visible data column as a grid column. The bar counts from 0 without the fixed columns, so
// a value of 3 with one fixed column gives 4.
int TqvBrowStringGridCtrl::LeftCol() const
{
    return grid ? grid->horizontalScrollBar()->value() + masse().FC : 0;
}

void TqvBrowStringGridCtrl::SetLeftCol(int c)
{
    // A column inside the fixed part scrolls to the very start instead of giving a negative value.
    if (grid)
        grid->horizontalScrollBar()->setValue(qMax(0, c - masse().FC));
}

void TqvBrowStringGridCtrl::SetRowCount(int n)
{
    if (!grid)
        return;
    const int alt = grid->rowCount();
    grid->setRowCount(n);
    // Rows that were there keep their height; just the added ones get the default. Starting at 1
    // leaves the caption row alone.
    for (int r = qMax(1, alt); r < n; ++r)
        grid->setRowHeight(r, DefaultRowHeight());
}

void TqvBrowStringGridCtrl::SetGridFont(const QFont &f)
{
    if (grid && grid->font() != f)
        grid->setFont(f);
}

// --- Size ------------------------------------------------------------------------------------

bool TqvBrowStringGridCtrl::BerechneAnzRows(uint16_t &FullPage, int &RowPro, int &ColPro,
                                            int &AHeight, int &AWidth)
{
    if (!grid)
        return false;
    const BrowGridMasse m = masse();
    const enumbrLayoutInhalt l = owner.brLayout;
    // A section's size includes its grid line.
    const int defH = qMax(1, DefaultRowHeight());
    const int kopf = m.RC > 0 ? grid->rowHeight(0) : defH;
    // The frame's inside; a hidden grid's viewport has not followed its size yet.
    const QRect innen = grid->contentsRect();
    // An inner height of 324 with a caption row of 24 and rows of 20 gives 15 whole rows; a row
    // that is cut off does not count.
    RowPro = (innen.height() - m.FR * kopf) / defH;
    const int breite = innen.width();
    if (nurKachel(l)) {
        const int w0 = qMax(1, grid->columnWidth(0));
        const int wFC = qMax(1, grid->columnWidth(m.FC));
        // With one fixed column its width comes off first and it is then counted as a column: 430
        // pixels, a fixed column of 20 and tiles of 100 give 410 / 100 + 1 = 5, of which 4 are
        // data columns.
        if (m.FC == 1)
            ColPro = (breite - w0) / wFC + m.FC;
        else
            ColPro = breite / w0;
        // The short layout also uses a column that is only partly visible: without fixed columns,
        // 430 pixels and columns of 100 give 5 instead of 4.
        if (l == ebrLayoutKurz && wFC * ColPro < breite)
            ++ColPro;
    }
    // From here on ColPro counts data columns, as RowPro has counted data rows from the start.
    if (ColPro > 0)
        ColPro -= m.FC;
    _lwFirstRow = 1;
    _lwFirstCol = 1;
    // When not even one row fits, the page still gets one row and the wanted height grows by it.
    // This changes just the caller's variable; Reinit does the actual resizing.
    if (RowPro <= 0) {
        AHeight += defH;
        RowPro = 1;
    }
    if (ColPro <= 0) {
        AWidth += grid->horizontalHeader()->defaultSectionSize();
        ColPro = 1;
    }
    // FullPage has 16 bits, so a count too large for it must not get through to the conversion
    // below.
    if (RowPro > 65520)
        RowPro = 1;
    if (l == ebrLayoutLang)
        FullPage = uint16_t(RowPro);
    else if (nurKachel(l))
        FullPage = uint16_t(RowPro * ColPro);
    return true;
}

// Measures the window, gives the page length to the browser, then brings the grid to the same
// size. Both have to agree, because the data row numbers are turned into cells with the grid's
// counts.
void TqvBrowStringGridCtrl::Reinit()
{
    if (!owner.PBrowser || !grid)
        return;
    int h = owner.height(), w = owner.width();
    const int h0 = h, w0 = w;
    owner.AnpassungPanels();
    BerechneAnzRows(_lwFullPage, RowProPage, ColProPage, h, w);
    owner.PBrowser->AdjustNrOfDSRows(_lwFullPage);
    owner.PBrowser->SetNrOfDSRows(_lwFullPage);
    const BrowGridMasse m = masse();
    if (!nurKachel(owner.brLayout)) {
        // The added FR is the caption row, which is not part of the browser's page.
        SetRowCount(_lwFullPage + m.FR);
    } else {
        SetRowCount(RowProPage + m.FR);
        grid->setColumnCount(ColProPage + m.FC);
        // Tiles are all as wide as the first data column, so columns that were just added have to
        // take over its width.
        for (int c = m.FC + 1; c < grid->columnCount(); ++c)
            grid->setColumnWidth(c, grid->columnWidth(m.FC));
    }
    // The height differs from the start value only when BerechneAnzRows found no room for a single
    // row.
    if (h != h0)
        owner.resize(owner.width(), h);
    // The width counts in the tile layouts alone; in the long layout the number of columns comes
    // from the captions and not from the window.
    if (nurKachel(owner.brLayout) && w != w0)
        owner.resize(w, owner.height());
    grid->viewport()->update();
}

// Measures into a separate variable first, so the browser can shrink or extend its page while
// _lwFullPage still holds the old length. Reinit then takes over the new one.
void TqvBrowStringGridCtrl::ResizeBrow()
{
    if (owner.sperreresize || !owner.CanCallLowBrowser())
        return;
    const uint16_t alt = _lwFullPage;
    int h = owner.height(), w = owner.width();
    // Starts from the current length, so a layout for which BerechneAnzRows sets no page length
    // counts as unchanged.
    uint16_t neu = _lwFullPage;
    if (!BerechneAnzRows(neu, RowProPage, ColProPage, h, w))
        return;
    if (neu < alt)
        owner.PBrowser->HShrinkPage(*this, neu);
    else if (neu > alt)
        owner.PBrowser->HExpandPage(*this, neu);
    Reinit();
    if (_lwFullPage != alt)
        InvalidateBrowserScreen(false);
}

// --- Paging ----------------------------------------------------------------------------------

TqvBrowStringGridCtrl::Seitenschritt TqvBrowStringGridCtrl::seitenSchritt(bool vor, uint16_t nr,
                                                                          uint16_t modify)
{
    // Does not test PBrowser; the callers have done so. The result carries the status, the number
    // of records moved and whether the screen changed.
    TKBrowser &b = *owner.PBrowser;
    Seitenschritt s;
    s.status = vor ? b.HBuildNextPage(*this, nr, s.moved, true, modify, s.geaendert, 0)
                   : b.HBuildPrevPage(*this, nr, s.moved, true, modify, s.geaendert);
    return s;
}

void TqvBrowStringGridCtrl::UpdateScrollbars()
{
    UpdateVertScrollBar();
    UpdateHorizScrollbar();
}

// Goes to the first or last page of the table. While a cell's editor is open nothing happens,
// since the record under the editor would change.
void TqvBrowStringGridCtrl::randSeite(bool letzte)
{
    if (!owner.PBrowser || zelleOffen())
        return;
    bool g = false;
    if (letzte)
        owner.PBrowser->HBuildLastPage(*this, g);
    else
        owner.PBrowser->HBuildFirstPage(*this, g);
    InvalidateBrowserScreen(true);
    UpdateScrollbars();
}

// Moves the browser's data row and lets the grid's current cell follow. PBrowser must be set. The
// row is read back from the browser, so the grid shows what the browser took and not what was
// asked for.
void TqvBrowStringGridCtrl::folgeCursor(uint16_t ds)
{
    TKBrowser &b = *owner.PBrowser;
    b.SetCurDSRow(ds);
    if (!grid)
        return;
    const TbrRowCol rc = DSRow2RowCol(owner.brLayout, masse(), b.CurDSRow());
    // A data row without a cell in the grid, for instance while sizes are changing, leaves the
    // current cell where it is.
    if (rc.Row < grid->rowCount() && rc.Col < grid->columnCount())
        grid->setCurrentCell(rc.Row, rc.Col);
}

// Pages by a whole screen in the long and short layouts. In the icon layout the first key press
// may just take the cursor to the edge row of the same screen.
void TqvBrowStringGridCtrl::blaettere(bool vor)
{
    if (!owner.PBrowser || zelleOffen())
        return;
    TKBrowser &b = *owner.PBrowser;
    const BrowGridMasse m = masse();
    uint16_t nr = _lwFullPage;
    if (owner.brLayout == ebrLayoutIcons) {
        // The cursor goes to the last (first) row of the screen before the screen moves on.
        const TbrRowCol cur = DSRow2RowCol(owner.brLayout, m, b.CurDSRow());
        // The column is kept on the way to the edge row. Without fixed columns, with CC = 4 and a
        // last data row of 12, a cursor in column 2 goes down to 12 - 4 + 1 + 2 = 11.
        if (vor ? cur.Row < m.RC - 1 : cur.Row > m.FR) {
            folgeCursor(vor ? qMin<uint16_t>(b.LastDSRow(), uint16_t(b.LastDSRow() + m.FC - m.CC +
                                                                      1 + cur.Col))
                            : uint16_t(b.FirstDSRow() + cur.Col - m.FC));
            UpdateScrollbars();
            return;
        }
        // One icon row less than the page, so that a row of the old screen stays in view: a page
        // of 12 with CC = 4 and FR = 1 asks for 12 + 1 - 4 - 1 = 8 records.
        nr = uint16_t(_lwFullPage + m.FR - m.CC - 1);
    }
    seitenSchritt(vor, nr, 1);
    InvalidateBrowserScreen(true);
    UpdateScrollbars();
}

// Runs after each line step. The two arguments are the scroll positions from before the step, as
// setting the current cell may have scrolled the grid.
void TqvBrowStringGridCtrl::nachZeilenbewegung(int links, int oben)
{
    if (grid) {
        if (owner.brLayout == ebrLayoutLang)
            SetLeftCol(links);
        else if (owner.brLayout == ebrLayoutKurz)
            grid->verticalScrollBar()->setValue(oben);
    }
    // The screen is built again around the current record, at the cursor's row.
    const int32_t ref = owner.GetCurrentDatRef();
    const QString key = owner.GetCurrentKeyStr();
    const uint16_t zeile = owner.PBrowser->CurDSRow();
    owner.PBrowser->EmptyBrowScreen(1, true);
    owner.PBrowser->SetCurDSRow(zeile);
    owner.SetAndUpdateBrowserEx(key, ref, eBrowRefExakt, true);
    UpdateScrollbars();
}

void TqvBrowStringGridCtrl::zeilenSchritt(bool runter)
{
    if (!owner.PBrowser || zelleOffen())
        return;
    // Taken before the step, since folgeCursor sets the grid's current cell and Qt may scroll to
    // make it visible.
    const int links = LeftCol();
    const int oben = grid ? grid->verticalScrollBar()->value() : 0;
    if (runter)
        zeileRunter(*owner.PBrowser, masse(), owner.brLayout);
    else
        zeileHoch(*owner.PBrowser, masse(), owner.brLayout);
    nachZeilenbewegung(links, oben);
}

// Inside the screen just the cursor moves. At its end the browser is asked for more records: a
// column in the short layout, a row in the icon layout, one record otherwise.
void TqvBrowStringGridCtrl::zeileRunter(TKBrowser &b, const BrowGridMasse &m,
                                        enumbrLayoutInhalt l)
{
    const uint16_t L = b.LastDSRow();
    const uint16_t cur = b.CurDSRow();
    // L is 0 on an empty screen, which is handled as its end so that the browser tries to load. In
    // the icon layout the whole last grid row counts as the end; with FR = 1 its index is RC - FR.
    const bool ende =
        cur == L || L == 0 || (l == ebrLayoutIcons && grid && grid->currentRow() == m.RC - m.FR);
    if (ende) {
        const uint16_t nr = l == ebrLayoutKurz    ? uint16_t(m.RC - m.FR)
                            : l == ebrLayoutIcons ? uint16_t(m.CC - m.FC)
                                                  : uint16_t(1);
        const Seitenschritt s = seitenSchritt(true, nr, 0);
        if (s.status == KBrOk) {
            if (b.OtherAction)
                InvalidateBrowserScreen(true);
            else if (s.moved == 1 && _lwFullPage != 1) {
                // An unchanged last data row means the contents moved up beneath the cursor and
                // need painting. A different one means the page was not full and has grown, so the
                // cursor just steps on.
                if (b.LastDSRow() == L)
                    InvalidateBrowserScreen(true);
                else
                    folgeCursor(uint16_t(cur + 1));
            }
        }
    } else if (l == ebrLayoutIcons) {
        // One row down is CC - FC records further. From data row 6 with 4 columns and a last data
        // row of 9, the cursor stops at 9 and not at the empty place 10.
        folgeCursor(qMin<uint16_t>(uint16_t(cur + m.CC - m.FC), L));
    } else {
        folgeCursor(uint16_t(cur + 1));
    }
}

// The counterpart of zeileRunter. The icon layout pages once the cursor is in the top grid row,
// the others when it is on data row 1.
void TqvBrowStringGridCtrl::zeileHoch(TKBrowser &b, const BrowGridMasse &m, enumbrLayoutInhalt l)
{
    const uint16_t cur = b.CurDSRow();
    if (l == ebrLayoutIcons) {
        const TbrRowCol rc = DSRow2RowCol(l, m, cur);
        if (rc.Row > m.FR) {
            // With FR = 1 this takes CC off the data row. Without fixed columns and with CC = 4,
            // data row 6 goes to 2, in the same column one row higher.
            folgeCursor(uint16_t(cur - m.CC - m.FR + 1));
        } else {
            const bool g = seitenSchritt(false, uint16_t(m.CC - m.FC), 0).geaendert;
            // The page step may have moved the browser's data row, so the grid's current cell is
            // brought in line with it even if no records were loaded.
            folgeCursor(b.CurDSRow());
            if (g)
                InvalidateBrowserScreen(true);
        }
    } else if (cur == 1) {
        const uint16_t nr = l == ebrLayoutKurz ? uint16_t(m.RC - m.FR) : uint16_t(1);
        const Seitenschritt s = seitenSchritt(false, nr, 0);
        if (s.status == KBrOk && (b.OtherAction || (s.moved == 1 && _lwFullPage != 1)))
            InvalidateBrowserScreen(true);
    } else {
        folgeCursor(uint16_t(cur - 1));
    }
}

// What a step sideways means depends on the layout: a column of records in the short one, the next
// record in the icon one, and scrolling by one column in the long one, where the record stays the
// same.
void TqvBrowStringGridCtrl::seitwaerts(bool rechts)
{
    if (!owner.PBrowser || !grid)
        return;
    TKBrowser &b = *owner.PBrowser;
    const BrowGridMasse m = masse();
    const uint16_t cur = b.CurDSRow();
    switch (owner.brLayout) {
    case ebrLayoutKurz: {
        // A column of RC - 1 records to the side; at the screen's edge the screen moves on.
        const TbrRowCol rc = DSRow2RowCol(ebrLayoutKurz, m, cur);
        // Going right is capped at the last record, as the last column may be partly filled. Going
        // left needs no cap, because a full column lies before the cursor.
        if (rechts ? rc.Col < m.CC - 1 : rc.Col > m.FC) {
            folgeCursor(rechts ? qMin<uint16_t>(uint16_t(cur + m.RC - 1), b.LastDSRow())
                               : uint16_t(cur - (m.RC - 1)));
        } else {
            seitenSchritt(rechts, uint16_t(m.RC - m.FR), 0);
            InvalidateBrowserScreen(true);
        }
        break;
    }
    case ebrLayoutIcons: {
        // The next (previous) record; past the screen's end the screen moves on by a row.
        int d = rechts ? uint16_t(cur + 1) : cur - 1;
        bool g = false;
        if (rechts ? d > b.LastDSRow() : d < b.FirstDSRow()) {
            g = seitenSchritt(rechts, uint16_t(m.CC - m.FC), 0).geaendert;
            // At the end of the table nothing is loaded and the cursor stays where the browser has
            // it. Otherwise it goes on at the opposite edge of the row: without fixed columns and
            // with CC = 4, going right from data row 12 leads to 9 and going left from 1 leads to
            // 4.
            if (!g)
                d = b.CurDSRow();
            else if (rechts)
                d = qMin<uint16_t>(uint16_t(b.CurDSRow() + m.FC - m.CC + 1), b.LastDSRow());
            else
                d = qMax<int>(b.CurDSRow() + m.CC - m.FC - 1, b.FirstDSRow());
        }
        folgeCursor(uint16_t(d));
        if (g)
            InvalidateBrowserScreen(true);
        break;
    }
    default:
        // Keeps the first visible column between FC and CC - 1, so the grid is not scrolled past
        // its last column.
        if (rechts ? LeftCol() < m.CC - 1 : LeftCol() > m.FC)
            SetLeftCol(LeftCol() + (rechts ? 1 : -1));
        break;
    }
    UpdateHorizScrollbar();
}

void TqvBrowStringGridCtrl::randSpalte(bool rechts)
{
    if (!owner.PBrowser)
        return;
    // Tiles in the icon layout are records, so the far left and right there mean the first and
    // last page of the table.
    if (owner.brLayout == ebrLayoutIcons) {
        randSeite(rechts);
        return;
    }
    SetLeftCol(rechts ? masse().CC - 1 : masse().FC);
    UpdateHorizScrollbar();
}

// Turns a scroll position into a record and builds the page there. Pos is read on the scale
// UpdateVertScrollBar stored last, which is also the maximum of the bar it comes from.
void TqvBrowStringGridCtrl::MoveToVertPos(int Pos)
{
    if (!owner.PBrowser)
        return;
    QString key;
    int32_t ref = 0;
    owner.PBrowser->HGetApprKeyAndRef(*this, uint16_t(qMax(0, Pos)), lwVertScale, key, ref);
    SetAndUpdateBrowserEx(key, ref, eBrowRefExakt, false);
}

// --- Keys ------------------------------------------------------------------------------------

bool TqvBrowStringGridCtrl::iProcessPostCommand(Qt::KeyboardModifiers BS, uint16_t BK, bool Status)
{
    if (!owner.PBrowser)
        return false;
    // ProcessPostCommand takes no arguments, so the command number is stored before any branch can
    // call it.
    owner.brLastComm = BrowKey2Command(BS, BK);
    const auto fokus = [](QWidget *w) { return w && w->hasFocus(); };
    // The focus is read once before a command runs, because a command may move it and the branches
    // below would then judge by the new place.
    const bool panelFokus = fokus(&owner) || fokus(grid);
    const bool suchFokus = fokus(owner.eSuchFeld);
    const bool sortFokus = fokus(owner.comboboxSortList);
    // Lets a key count as handled without clearing the search text at the end.
    bool suchtextBleibt = false;
    bool erg = false;
    const Qt::KeyboardModifiers m =
        BS & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    // Page or line up and down, the same with and without shift.
    const auto senkrecht = [&] {
        if (BK == vkPrior)
            PageUp();
        else if (BK == vkNext)
            PageDown();
        else if (BK == vkUp)
            LineUp();
        else
            Linedown();
    };
    if (m == Qt::NoModifier) {
        switch (BK) {
        case vkReturn:
            erg = qdbrowseintern::browEnter(panelFokus, suchFokus, owner.OnBrowEnter,
                                            owner.OnBrowSuchfeldEnter, suchtextBleibt,
                                            [this] { return owner.ProcessPostCommand(); });
            break;
        case vkEscape:
            // With the focus in the panel, Escape counts as handled whatever ProcessPostCommand
            // returns; elsewhere its result decides.
            if (panelFokus) {
                owner.CloseFrage = !Status;
                owner.ProcessPostCommand();
                erg = true;
            } else {
                erg = owner.ProcessPostCommand();
            }
            break;
        case vkPrior:
        case vkNext:
        case vkUp:
        case vkDown:
            // In the sort list these keys choose an entry. Returning here leaves them to the combo
            // box, before marks or the record are touched.
            if (sortFokus)
                return false;
            // The old marks go before the move and the new current row is marked after it, so
            // without Shift one single mark follows the cursor.
            owner.internselect_LoescheAlleMarker();
            senkrecht();
            if (owner.internselect == eInternSelectIntern)
                owner.AddSelectRow_Current(kMarkeSetzen);
            erg = true;
            break;
        case vkEnd:
            RightHome();
            erg = true;
            break;
        case vkHome:
            LeftHome();
            erg = true;
            break;
        case vkLeft:
        case vkRight:
            if (panelFokus) {
                if (BK == vkLeft)
                    LineLeft();
                else
                    LineRight();
                erg = true;
            }
            break;
        case vkDelete:
            // Outside the panel and the search field, Delete is passed on as a command and the
            // search text stays, even if the command was handled.
            if (panelFokus || suchFokus) {
                owner.iLoeschen_Datensatz();
                erg = true;
            } else {
                erg = owner.ProcessPostCommand();
                suchtextBleibt = true;
            }
            break;
        default:
            erg = owner.ProcessPostCommand();
            break;
        }
    } else if (m == Qt::ControlModifier) {
        // With Ctrl the page keys go to the ends of the table, like Home and End. The marks are
        // cleared first; Left and Right leave them alone.
        switch (BK) {
        case vkPrior:
        case vkHome:
            owner.internselect_LoescheAlleMarker();
            FirstPage();
            erg = true;
            break;
        case vkNext:
        case vkEnd:
            owner.internselect_LoescheAlleMarker();
            LastPage();
            erg = true;
            break;
        case vkLeft:
            PageLeft();
            erg = true;
            break;
        case vkRight:
            PageRight();
            erg = true;
            break;
        default:
            erg = owner.ProcessPostCommand();
        }
    } else if (m == Qt::ShiftModifier) {
        switch (BK) {
        case vkPrior:
        case vkNext:
        case vkUp:
        case vkDown:
            if (sortFokus)
                return false;
            // The marks are not cleared here, unlike in the branch without a modifier, as Shift is
            // meant to add to them.
            senkrecht();
            // Shift extends the marks: a page by the range from the anchor, a line by the row.
            owner.AddSelectRow_Current(BK == vkPrior || BK == vkNext ? kMarkeBereich
                                                                     : kMarkeSetzen);
            erg = true;
            break;
        case vkEnd:
            LastPage();
            owner.AddSelectRow_Current(kMarkeBereich);
            erg = true;
            break;
        case vkHome:
            FirstPage();
            owner.AddSelectRow_Current(kMarkeBereich);
            erg = true;
            break;
        default:
            // The command is run, but the key is reported as not handled, so the search text stays
            // as well.
            owner.ProcessPostCommand();
            erg = false;
        }
    } else {
        erg = owner.ProcessPostCommand();
    }

    // A handled key ends a search, so its text is removed. The flag is raised around clear() to
    // tell this change from typing, and then gets its earlier value back, so a caller that had
    // already raised it keeps it raised.
    if (erg && !suchtextBleibt && owner.eSuchFeld && !owner.eSuchFeld->text().isEmpty()) {
        const bool alt = owner.Suchfelddontchange;
        owner.Suchfelddontchange = true;
        owner.eSuchFeld->clear();
        owner.Suchfelddontchange = alt;
    }
    return erg;
}

// --- Writing the screen into the grid --------------------------------------------------------

void TqvBrowStringGridCtrl::InvalidateBrowserScreen(bool komplett)
{
    // A full update also fits the column widths and repaints the viewport. The owner's rows are
    // painted in either case.
    if (grid && komplett) {
        SpaltenAnWerte();
        grid->viewport()->update();
    }
    owner.paintRows();
    owner.update();
}

// Builds the current page again from the table. The screen is repainted whatever the result, but
// the scroll bars move only when the page could be built.
void TqvBrowStringGridCtrl::UpdateBrowserScreen()
{
    if (!owner.CanCallLowBrowser())
        return;
    bool g = false;
    const int r = owner.PBrowser->HBuildThisPage(*this, g);
    InvalidateBrowserScreen(true);
    if (r == KBrOk) {
        UpdateScrollbars();
    }
}

// Widens columns of the long layout so that short values are not cut off. A column is never made
// narrower here, so widths do not jump back and forth while paging.
void TqvBrowStringGridCtrl::SpaltenAnWerte()
{
    if (!grid || owner.brLayout != ebrLayoutLang)
        return;
    const BrowGridMasse m = masse();
    const int a = qMax(1, owner.brzBreite());
    const QFontMetrics fm(grid->font());
    // The text as the cells paint it: a number keeps the blanks that align it.
    const int rand = TqvGridZeilenDelegate::TextRandLinks + TqvGridZeilenDelegate::TextRandRechts;
    bool breiter = false;
    for (int c = m.FC; c < grid->columnCount(); ++c) {
        // Widths from the owner's event or from the remembered settings are left as they are. A
        // column without an entry counts as having the standard width.
        if (!standardBreite_.value(c, true))
            continue;
        int breit = grid->columnWidth(c);
        for (int r = m.FR; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem *it = grid->item(r, c)) {
                QString t = it->text();
                // Blanks at the end are not needed for display and would make the column too wide;
                // those in front stay, as they align numbers.
                while (!t.isEmpty() && t.back().isSpace())
                    t.chop(1);
                // Only values of up to kKurzerWert characters count, so one long text cannot push
                // the other columns out of the window.
                if (!t.trimmed().isEmpty() && t.trimmed().size() <= qdbrowseintern::kKurzerWert)
                    breit = qMax(breit, qMax(fm.horizontalAdvance(t) + rand,
                                             fm.horizontalAdvance(t.trimmed()) + 2 * a));
            }
        if (breit > grid->columnWidth(c)) {
            grid->setColumnWidth(c, breit);
            breiter = true;
        }
    }
    // Wider columns may no longer fit, so the bar is shown when needed. It is not hidden here;
    // SetHeaderFooterPrim decides that anew.
    if (breiter && owner.HorizScrollBar && grid->columnCount() > 1) {
        int alle = 0;
        for (int c = 0; c < grid->columnCount(); ++c)
            alle += grid->columnWidth(c);
        if (alle > grid->contentsRect().width())
            owner.HorizScrollBar->setVisible(true);
    }
}

// Writes one data row of the browser into the grid. With Inverse the row is the current one, and
// the grid's current cell moves there before the text is written.
void TqvBrowStringGridCtrl::DisplayRow(int I, bool Inverse)
{
    if (!owner.PBrowser || !grid || I < 1)
        return;
    const BrowGridMasse m = masse();
    if (Inverse) {
        if (owner.brLayout == ebrLayoutLang) {
            if (m.RC >= I)
                grid->setCurrentCell(I + m.FR - 1, qMax(0, grid->currentColumn()));
        } else {
            const TbrRowCol rc = DSRow2RowCol(owner.brLayout, m, uint16_t(I));
            if (rc.Row < m.RC && rc.Col < m.CC)
                grid->setCurrentCell(rc.Row, rc.Col);
        }
    }
    WriteStringOut(owner.PBrowser->Zeile(I).Row, I);
}

// Takes a record as text with its fields separated by semicolons. A tile gets the whole string and
// no marker; in the long layout each field goes into its own cell. The result is always 0.
uint16_t TqvBrowStringGridCtrl::WriteStringOut(const QString &S, int LineNr)
{
    if (!grid || !owner.PBrowser || LineNr <= 0)
        return 0;
    const BrowGridMasse m = masse();
    const enumbrLayoutInhalt l = owner.brLayout;
    const TbrRowCol rc = DSRow2RowCol(l, m, uint16_t(LineNr));
    // The browser's page can be longer than the grid for a moment while sizes change; such lines
    // are skipped.
    if (rc.Row >= m.RC || (nurKachel(l) && rc.Col >= m.CC))
        return 0;
    // A cell's text and marker are written only when they differ.
    const auto setze = [this](int r, int c, const QString &t, bool marke) {
        QTableWidgetItem *it = grid->item(r, c);
        if (!it) {
            // A cell that is to be empty and unmarked needs no item, so none is created for it.
            if (t.isEmpty() && !marke)
                return;
            it = new QTableWidgetItem(t);
            grid->setItem(r, c, it);
        } else if (it->text() != t) {
            it->setText(t);
        }
        const QVariant alt = it->data(kMarkerRolle);
        if (marke && alt.toInt() != kMarker)
            it->setData(kMarkerRolle, kMarker);
        else if (!marke && alt.isValid())
            it->setData(kMarkerRolle, QVariant());
    };
    if (nurKachel(l)) {
        setze(rc.Row, rc.Col, S, false);
        return 0;
    }
    // An empty line clears the whole row including fixed columns and markers, as rows after the
    // last record must not look like records.
    if (S.isEmpty()) {
        for (int c = 0; c < m.CC; ++c)
            setze(rc.Row, c, QString(), false);
        return 0;
    }
    // The marker depends on the record's reference and not on the grid row, so a mark moves along
    // with its record when the screen scrolls.
    const bool marke = ZeileMarkiert && ZeileMarkiert(owner.PBrowser->Zeile(LineNr).Ref);
    // Every data cell of the row takes its field; a cell without a field is emptied, so no
    // text of another record stays behind.
    const QStringList felder = S.split(QLatin1Char(';'));
    // With FC = 1 and CC = 4, "a;b" fills columns 1 and 2 and empties column 3. Fields beyond the
    // last column are dropped.
    for (int c = m.FC; c < m.CC; ++c) {
        const int k = c - m.FC;
        if (k < felder.size())
            setze(rc.Row, c, felder[k], marke);
        else
            setze(rc.Row, c, QString(), false);
    }
    return 0;
}

// --- Drawing and in-place editing -------------------------------------------------------------

void TqvBrowStringGridCtrl::SetDefaultDrawing(bool b)
{
    DefaultDrawing = b;
    if (!grid)
        return;
    // The painters draw their own lines.
    grid->setShowGrid(b);
    grid->viewport()->update();
}

bool TqvBrowStringGridCtrl::BrowGridOnDrawCell(QPainter *painter, int Col, int Row,
                                               const QRect &Rect,
                                               const QStyleOptionViewItem &option,
                                               const QModelIndex &index)
{
    // False sends the cell back to the delegate, which then paints it in the plain Qt way.
    if (DefaultDrawing || !owner.PBrowser || !grid)
        return false;
    // The cast relies on InitBrow having installed this delegate; another delegate on the grid
    // would make it invalid.
    auto *z = static_cast<StringGridZellenZeichner *>(grid->itemDelegate());
    const BrowGridMasse m = masse();
    if (Row == 0) {
        // The header row keeps the painted header's height.
        const int h = oWinskal().Wert2Screenalt2(true, kKopfHoehe, nullptr);
        // A new height lays the grid out again, which must not happen in the middle of painting,
        // so it waits for the event loop. The pointer and the row count are tested again, as the
        // grid may have changed by then.
        if (grid->rowHeight(0) != h) {
            QPointer<QTableWidget> g = grid;
            QTimer::singleShot(0, grid, [g, h] {
                if (g && g->rowCount() > 0)
                    g->setRowHeight(0, h);
            });
        }
        QString text = index.data().toString();
        // The tiles are not fields of their own, so the caption stands over the first data column
        // and the other header cells are painted empty.
        if (nurKachel(owner.brLayout) && Col > m.FC)
            text.clear();
        const bool down = owner.GetCol2CurKeyVis(Col - m.FC);
        TqvGridHeader::ZeichneKopfZelle(painter, Rect, text, down);
        return true;
    }
    QStyleOptionViewItem o(option);
    // Current and hovered cells are the engine's; the grid's own selection does not count.
    o.state.setFlag(QStyle::State_Selected, false);
    o.state.setFlag(QStyle::State_MouseOver, IsMouseOverRowCol(uint16_t(Row), uint16_t(Col)));
    // Set before each cell, so the delegate follows a change of layout without being told
    // separately.
    z->brLayout = owner.brLayout;
    z->zeichneZeile(painter, o, index);
    return true;
}

// Switches direct editing on or off. While it is on, single cells are selected instead of rows,
// since an editor belongs to one cell.
void TqvBrowStringGridCtrl::UmschaltungEditMode(bool anaus)
{
    if (!grid)
        return;
    editorModus_ = anaus;
    if (anaus) {
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        // the editor opens on a double click or F2, not by merely moving the current cell
        grid->setEditTriggers(QAbstractItemView::DoubleClicked |
                              QAbstractItemView::EditKeyPressed);
    } else {
        // An editor that is still open is closed first, so none is left behind once editing is
        // switched off.
        grid->schliesseEditor();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
}

// The moves wait while a cell's editor is open; in direct edit they go on between edits.
bool TqvBrowStringGridCtrl::zelleOffen() const
{
    return grid && grid->bearbeitet();
}

bool TqvBrowStringGridCtrl::GetEditorModus() const
{
    return editorModus_;
}

// Passes an edited text on to the owner, but only for a cell of the current record.
// TextausZelleChanged is reset before the event even if the cell is not the current one.
void TqvBrowStringGridCtrl::BrowGridOnTextausZelle(int ACol, int ARow, const QString &Value)
{
    if (!owner.OnBrowTextausZelle)
        return;
    owner.TextausZelleChanged = false;
    if (isCurRowCol(uint16_t(ARow), uint16_t(ACol)))
        owner.OnBrowTextausZelle(grid, ACol, ARow, Value);
}

// Returns the caption of a grid column from the header string: with one fixed column, column 3
// gives the third caption. A column outside the captions gives an empty string.
QString TqvBrowStringGridCtrl::KopfText(int ACol) const
{
    const int fc = grid ? masse().FC : 0;
    return owner.lwHeader.split(QLatin1Char(';')).value(ACol - fc).trimmed();
}

// The clicked cell stays where it is: a second click of a double click lands on it again.
void TqvBrowStringGridCtrl::setzeZelleOhneRollen(int row, int col)
{
    // Setting the current cell normally scrolls it into view. That is switched off just for this
    // call and the earlier setting is then restored.
    const bool rollen = grid->hasAutoScroll();
    grid->setAutoScroll(false);
    grid->setCurrentCell(row, col);
    grid->setAutoScroll(rollen);
}

// Opens the editor at a point, or in the current cell when X is negative. The result tells whether
// an editor really opened, as createEditor may refuse the cell.
bool TqvBrowStringGridCtrl::ZelleBearbeiten(int X, int Y)
{
    if (!grid || !editorModus_ || grid->bearbeitet())
        return false;
    if (X >= 0) {
        // the click's cell becomes the current one first
        const QModelIndex an = grid->indexAt(QPoint(X, Y));
        if (!an.isValid())
            return false;
        // The text events serve cells of the browser's current row alone, so the click has to move
        // that row first. Its own handling then fixes the grid row, and just the column is taken
        // from the clicked cell.
        BrowGridMouseDown(Qt::LeftButton, Qt::NoModifier, X, Y);
        setzeZelleOhneRollen(grid->currentRow(), an.column());
    }
    const QModelIndex i = grid->currentIndex();
    if (!i.isValid())
        return false;
    grid->edit(i);
    return grid->bearbeitet();
}

// Without a handler every cell may be edited. With one, the cell must belong to the current row,
// iAktueller must agree, and then the handler decides.
bool TqvBrowStringGridCtrl::BrowGridOnTextSelectCell(int ACol, int ARow) const
{
    if (!owner.OnBrowTextSelectCell)
        return true;
    return isCurRowCol(uint16_t(ARow), uint16_t(ACol)) && owner.iAktueller() &&
           owner.OnBrowTextSelectCell(grid, ACol, ARow, KopfText(ACol));
}

// Value comes in with the grid's text and stays as it is when no event applies.
void TqvBrowStringGridCtrl::BrowGridOnTextInZelle(int ACol, int ARow, QString &Value)
{
    if (owner.OnBrowTextinZelle && isCurRowCol(uint16_t(ARow), uint16_t(ACol)) &&
        owner.iAktueller())
        owner.OnBrowTextinZelle(grid, ACol, ARow, Value);
}

void TqvBrowStringGridCtrl::BrowGridOnTextEditMask(int ACol, int ARow, QString &Value)
{
    // Cleared first, so without an answer from the owner the editor gets no mask.
    Value.clear();
    if (owner.OnBrowTextEditmask && isCurRowCol(uint16_t(ARow), uint16_t(ACol)) &&
        owner.iAktueller())
        owner.OnBrowTextEditmask(grid, ACol, ARow, Value);
}

// --- Scroll bars -----------------------------------------------------------------------------

void TqvBrowStringGridCtrl::UpdateVertScrollBar()
{
    TdbTreiber *tr = owner.TabellenTreiber();
    if (!owner.PBrowser || !tr || !grid || !owner.VertScrollBar || owner.VertScrollBar->isHidden())
        return;
    // Kept in a member because MoveToVertPos needs the same scale to turn a position back into a
    // record.
    lwVertScale = BrowVertScale(tr->trUsedRecs());
    QScrollBar *sb = owner.VertScrollBar;
    // Without the blocker, setting the range and value would send change signals, and these could
    // be taken for scrolling by the user.
    const QSignalBlocker block(sb);
    sb->setMaximum(lwVertScale);
    // One row less than the data rows on screen, so a page step keeps one row in view: RC = 16
    // gives 14.
    const int sichtbar = grid->rowCount() - masse().FR - 1;
    if (sichtbar > 0)
        sb->setPageStep(sichtbar);
    sb->setSingleStep(1);
    uint16_t pos = 0;
    // The browser estimates the place of the current record on the scale. With 3000 records or
    // more, many records share one position.
    owner.PBrowser->HGetApprRelPos(pos, lwVertScale, owner.GetCurrentKeyStr(),
                                   owner.GetCurrentDatRef());
    sb->setValue(pos);
}

void TqvBrowStringGridCtrl::UpdateHorizScrollbar()
{
    if (grid && owner.HorizScrollBar && !owner.HorizScrollBar->isHidden()) {
        const QSignalBlocker block(owner.HorizScrollBar);
        // The last column index, as the position stands for a column and not for pixels.
        owner.HorizScrollBar->setMaximum(grid->columnCount() - 1);
    }
}

// Carries out a scroll bar action. ScrollPos goes both ways: it brings the new thumb position and
// after a vertical line step returns the value the bar has then.
void TqvBrowStringGridCtrl::OnScroll(Qt::Orientation o, TScrollCode ScrollCode, int &ScrollPos)
{
    if (owner.OnBrowScroll)
        owner.OnBrowScroll();
    if (o == Qt::Vertical) {
        switch (ScrollCode) {
        case scLineUp:
        case scLineDown:
            if (ScrollCode == scLineUp)
                LineUp();
            else
                Linedown();
            // The step moves by a record, which on a large table may not change the scaled
            // position, so the bar's own value is handed back.
            if (owner.VertScrollBar)
                ScrollPos = owner.VertScrollBar->value();
            return;
        case scPageUp:
        case scPageDown:
            // In the icon layout a page click acts like the page keys and keeps to whole rows of
            // tiles. The other layouts go to the record at the given position.
            if (owner.brLayout == ebrLayoutIcons) {
                if (ScrollCode == scPageUp)
                    PageUp();
                else
                    PageDown();
                return;
            }
            MoveToVertPos(ScrollPos);
            return;
        // The position has been handled by the earlier codes, so the end of the scrolling must not
        // build the page once more.
        case scEndScroll:
            return;
        default:
            MoveToVertPos(ScrollPos);
            return;
        }
    }
    // Horizontally, arrow and page clicks do the same, and the two ends act like Home and End.
    switch (ScrollCode) {
    case scLineUp:
    case scPageUp:
        PageLeft();
        break;
    case scLineDown:
    case scPageDown:
        PageRight();
        break;
    case scBottom:
        RightHome();
        break;
    case scTop:
        LeftHome();
        break;
    case scPosition:
        if (owner.PBrowser) {
            SetLeftCol(ScrollPos);
            UpdateHorizScrollbar();
        }
        break;
    default:
        break;
    }
}

// --- Header and footer -----------------------------------------------------------------------

void TqvBrowStringGridCtrl::SetHeaderFooterPrim(const QByteArray &AHeader,
                                                const QByteArray &AFooter, int Start,
                                                const TCol2key &col2key, const TbrFormat &brFormat,
                                                const QString &sFelder, bool, bool)
{
    if (!owner.PBrowser || !owner.TabellenTreiber())
        return;
    owner.brCol2Key = col2key;
    owner.brFormat = brFormat;
    // BrowGridTopLeftChanged passes FDFelder itself as sFelder, so the blanks are replaced in a
    // copy before the assignment.
    owner.FDFelder = QString(sFelder).replace(QLatin1Char(' '), QLatin1Char(','));
    owner.lwHeader = QString::fromLatin1(AHeader);
    if (grid) {
        const BrowGridMasse m0 = masse();
        const enumbrLayoutInhalt l = owner.brLayout;
        const int a = qMax(1, owner.brzBreite());
        const QList<QByteArray> titel = AHeader.split(';');
        // Start other than 0 builds the columns anew with widths and captions. With 0 the columns
        // stay and just the width sum and the scroll bar are worked out again.
        if (Start)
            grid->setColumnCount(qMax<int>(m0.FC + int(titel.size()), m0.FC + 1));
        const int key = owner.GetCurrentKeyNr();
        int summe = 5;
        int c = m0.FC;
        for (const QByteArray &t : titel) {
            if (c >= grid->columnCount())
                break;
            if (Start) {
                // At least as wide as its caption, with the header's margins.
                const int standard =
                    qMax(a * (int(t.size()) + 1),
                         grid->fontMetrics().horizontalAdvance(QString::fromLatin1(t).trimmed()) +
                             2 * a);
                int breite = standard;
                // A width from the owner's event comes first, with columns counted from 1 and 0
                // meaning no wish. Without the event the width remembered for the current key is
                // used, and failing that the standard.
                if (l == ebrLayoutLang && owner.OnBrowColWidths) {
                    breite = owner.OnBrowColWidths(c - m0.FC + 1);
                    if (breite == 0)
                        breite = standard;
                } else if (l == ebrLayoutLang) {
                    const int gemerkt = owner.RegArr.breite(key, c - m0.FC);
                    // an unshown grid has a default width; the remembered widths are
                    // already cut to half the screen
                    if (gemerkt > 0 && (!grid->isVisible() || gemerkt < grid->width()))
                        breite = gemerkt;
                }
                grid->setColumnWidth(c, breite);
                // A remembered width other than its caption's is the user's: it stays.
                if (standardBreite_.size() <= c)
                    standardBreite_.resize(c + 1, true);
                // One pixel of rounding still counts as the standard width. SpaltenAnWerte may
                // widen such columns only.
                standardBreite_[c] = std::abs(breite - standard) <= 1;
                auto *kopf = new QTableWidgetItem(QString::fromLatin1(t));
                kopf->setBackground(grid->palette().button());
                // The table takes ownership of the item and deletes the one that was in the cell
                // before.
                grid->setItem(0, c, kopf);
            }
            summe += grid->columnWidth(c) + 1;
            ++c;
        }
        const int client = grid->contentsRect().width();
        if (Start && grid->columnCount() > 0) {
            // The last titled column fills; blank captions after it only pad the heading and
            // are not shown.
            int letzte = grid->columnCount() - 1;
            while (letzte > m0.FC && letzte - m0.FC < titel.size() &&
                   titel[letzte - m0.FC].trimmed().isEmpty())
                --letzte;
            for (int i = m0.FC; i < grid->columnCount(); ++i) {
                const bool polster = i > letzte;
                if (polster && i - m0.FC < titel.size()) // counted above, as it showed
                    summe -= grid->columnWidth(i) + 1;
                grid->setColumnHidden(i, polster);
            }
            // Space left over goes to the last visible column: a sum of 540 in a width of 600
            // makes it 60 pixels wider, so no empty strip remains at the right.
            if (l == ebrLayoutLang && summe < client)
                grid->setColumnWidth(letzte, grid->columnWidth(letzte) + client - summe);
        }
        if (owner.HorizScrollBar) {
            if (l == ebrLayoutLang) {
                int alle = 0;
                for (int i = 0; i < grid->columnCount(); ++i)
                    alle += grid->columnWidth(i);
                // Worked out from the final widths, after the last column was stretched. A single
                // column never needs the bar.
                owner.HorizScrollBar->setVisible(alle > client && grid->columnCount() > 1);
            } else {
                owner.HorizScrollBar->setVisible(l != ebrLayoutIcons);
            }
        }
    }
    const QString f = QString::fromLatin1(AFooter);
    // A footer made up of just the character 0xFE counts as none.
    owner.lwFooter = (f.isEmpty() || f == QString(QChar(0xFE))) ? QString() : f;
}

// Called whenever the grid's horizontal bar changes. The header is set again with Start 0, so the
// widths the user sees are kept, and _LastLeftCol avoids doing it twice for the same column.
void TqvBrowStringGridCtrl::BrowGridTopLeftChanged()
{
    if (!grid)
        return;
    if (LeftCol() != _LastLeftCol && owner.brLayout == ebrLayoutLang)
        SetHeaderFooterPrim(owner.lwHeader.toLatin1(), owner.lwFooter.toLatin1(), 0,
                            owner.brCol2Key, owner.brFormat, owner.FDFelder, false, false);
    _LastLeftCol = LeftCol();
}

// --- Positioning and the current record -------------------------------------------------------

void TqvBrowStringGridCtrl::SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef,
                                                  enumBrowRefMode, bool)
{
    if (!owner.CanCallLowBrowser())
        return;
    TKBrowser &b = *owner.PBrowser;
    // Keeps the browser's key, cursor row and page length and replaces just the record the page is
    // built around.
    const int r = b.HBuildNewPage(*this, b.KeyNr, NewKeyStr, NewRef, b.CurDSRow(), b.NrOfDSRows());
    InvalidateBrowserScreen(true);
    if (r == KBrOk) {
        // Asked before the marks are cleared. The repaint above has already written the old
        // markers into the cells, so a second one is needed to remove them, but only if there were
        // any.
        const bool warenMarken = owner.internselect_markiert();
        owner.internselect_LoescheAlleMarker();
        if (warenMarken)
            UpdateBrowserScreen();
        UpdateScrollbars();
    }
}

int TqvBrowStringGridCtrl::GetCurrentRec()
{
    if (!owner.CanCallLowBrowser())
        return 5;
    TKBrowser &b = *owner.PBrowser;
    // A copy of the row, so filling in the full record does not touch the row shown on screen.
    RowRec rr = b.Zeile(b.CurDSRow());
    bool match = false;
    return b.GetRowMatchingRec(*this, rr, true, true, match);
}

int32_t TqvBrowStringGridCtrl::GetCurrentDatRef()
{
    return owner.PBrowser ? owner.PBrowser->GetCurrentDatRef_() : 0;
}

// In the long layout every cell of the current row counts as current, in the tile layouts just the
// one that holds the record. Painting and the text events both rely on this.
bool TqvBrowStringGridCtrl::isCurRowCol(uint16_t Arow, uint16_t ACol) const
{
    if (!owner.PBrowser)
        return false;
    const TbrRowCol rc = DSRow2RowCol(owner.brLayout, masse(), owner.PBrowser->CurDSRow());
    return Arow == rc.Row && (!nurKachel(owner.brLayout) || ACol == rc.Col);
}

// Works like isCurRowCol, but for the cell BrowGridMouseMove last stored under the mouse.
bool TqvBrowStringGridCtrl::IsMouseOverRowCol(uint16_t Arow, uint16_t ACol) const
{
    const TbrRowCol &h = owner.HintLastRowCol;
    return Arow == h.Row && (!nurKachel(owner.brLayout) || ACol == h.Col);
}

// --- Mouse -----------------------------------------------------------------------------------

void TqvBrowStringGridCtrl::GridMouseToCell(int x, int y, int &acol, int &arow)
{
    // Both results are -1 outside the cells, which the callers test before using them as indexes.
    acol = grid ? grid->columnAt(x) : -1;
    arow = grid ? grid->rowAt(y) : -1;
}

// Deals with a pending drag first, then the rubber band, then hint and hover. Once a drag starts,
// the rest is skipped.
void TqvBrowStringGridCtrl::BrowGridMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (!owner.CanCallLowBrowser() || !grid)
        return;
    TqvBrowSelect *marken = owner.Browinternselect.get();
    const bool links = maustasten_ & Qt::LeftButton;
    // The distance is the sum of both directions: with a threshold of 5, a move of 3 across and 2
    // down starts the drag.
    if (links && zugVorgemerkt_ && (QPoint(X, Y) - zugStart_).manhattanLength() >= zugSchwelle_) {
        // Cleared before the call, as the drag runs its own event loop and must not be started
        // again from there.
        zugVorgemerkt_ = false;
        starteZug();
        return;
    }
    QRect alteZellen;
    // Resizes the band and notes in alteZellen the area it covered before. MarkiereUnterMaus gets
    // that area further down, once the cell under the mouse is known.
    if (links && marken)
        marken->ImgSetBounds(X, Y, alteZellen);
    HinweisAn = false;
    int col = -1, row = -1;
    GridMouseToCell(X, Y, col, row);
    if (col < 0 || row < 0)
        return;
    const BrowGridMasse m = masse();
    const enumbrLayoutInhalt l = owner.brLayout;
    if (row == 0) {
        if (l == ebrLayoutLang && owner.GetCol2KeyVis(col - m.FC) >= 0) {
            // The hand shows that a click on this caption sorts. The early return keeps it; the
            // other cells get the arrow at the end.
            grid->viewport()->setCursor(Qt::PointingHandCursor);
            return;
        }
    } else if (row < m.RC && col < m.CC) {
        const QTableWidgetItem *it = grid->item(row, col);
        const QString text = it ? it->text() : QString();
        grid->setToolTip(text);
        // Only a text cut off by its column is worth a hint.
        HinweisAn = l == ebrLayoutLang &&
                    grid->fontMetrics().horizontalAdvance(text) > grid->columnWidth(col);
        // A copy, because HintLastRowCol is overwritten just below and the cell the mouse has left
        // still has to be repainted.
        const TbrRowCol alt = owner.HintLastRowCol;
        if (alt.Row != row || alt.Col != col) {
            QToolTip::hideText();
            owner.HintLastRowCol = TbrRowCol{uint16_t(row), uint16_t(col)};
            if (owner.vx5layout) {
                QWidget *vp = grid->viewport();
                const auto zeile = [this, vp](int r) {
                    vp->update(
                        QRect(0, grid->rowViewportPosition(r), vp->width(), grid->rowHeight(r)));
                };
                const auto zelle = [this, vp](int r, int c) {
                    // The old cell may lie outside the grid if the grid has become smaller since
                    // the last move.
                    if (r < grid->rowCount() && c < grid->columnCount())
                        vp->update(grid->visualRect(grid->model()->index(r, c)));
                };
                if (l == ebrLayoutLang) {
                    if (alt.Row != row) {
                        zeile(alt.Row);
                        zeile(row);
                    }
                } else {
                    zelle(alt.Row, alt.Col);
                    zelle(row, col);
                }
            }
        }
        if (links && marken)
            marken->MarkiereUnterMaus(alteZellen);
    }
    grid->viewport()->setCursor(Qt::ArrowCursor);
}

// A press in row 0 sorts, one on a record moves the browser there, updates the marks and may
// prepare a drag or open the row menu. The drag itself starts later, in BrowGridMouseMove.
void TqvBrowStringGridCtrl::BrowGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                              int X, int Y)
{
    // Stands before the early returns, so a drag left pending by an earlier press cannot start
    // after a press that is ignored.
    zugVorgemerkt_ = false;
    if (!owner.CanCallLowBrowser() || !grid || !owner.PBrowser ||
        owner.PBrowser->SperreNachUebernahme)
        return;
    int col = -1, row = -1;
    GridMouseToCell(X, Y, col, row);
    if (col < 0 || row < 0)
        return;
    const BrowGridMasse m = masse();
    TqvBrowSelect *marken = owner.Browinternselect.get();
    zugSchwelle_ = QApplication::startDragDistance();
    zugMarkierte_ = false;
    if (marken && owner.internselect == eInternSelectIntern) {
        // With Ctrl or Alt the existing marks stay. A press on a row that is already marked also
        // keeps them, as otherwise several rows could never be dragged together.
        if (Button == Qt::LeftButton && !(Shift & (Qt::AltModifier | Qt::ControlModifier))) {
            if (!owner.internselect_istmarkiert_ColRow(col, row)) {
                owner.internselect_LoescheAlleMarker();
            } else {
                // A press on a marked row drags the marked rows.
                zugMarkierte_ = true;
                zugSchwelle_ = kZugMarkierte;
            }
        }
        marken->ErstelleImg(X, Y, Shift);
    }
    if (row != 0) {
        // Rows outside the data part have no data row number to convert.
        if (row >= m.RC || row < m.FR)
            return;
        const uint16_t ds = RowCol2DSRow(owner.brLayout, m, uint16_t(row), uint16_t(col));
        if (owner.forceeditormodus || !marken) {
            // Direct edit: the click only moves the current cell.
            if (ds >= 1 && ds <= owner.PBrowser->LastDSRow())
                folgeCursor(ds);
            if (editorModus_ && grid->currentRow() >= m.FR)
                setzeZelleOhneRollen(grid->currentRow(), col);
        } else if (ds >= 1 && ds <= owner.PBrowser->LastDSRow()) {
            marken->MarkiereAktuelleZeile(row, col, Button, Shift);
        }
        UpdateScrollbars();
        // The rubber band keeps the mouse unless marked rows are dragged.
        const bool band = marken && marken->hatImg();
        // Marked rows can be dragged even when OhneDrag is set or a band exists. The right button
        // starts no ordinary drag, as it opens the menu.
        if ((!owner.OhneDrag && Button != Qt::RightButton && !band) || zugMarkierte_) {
            zugVorgemerkt_ = true;
            zugStart_ = QPoint(X, Y);
        }
        // Comes after the current record was changed, so the menu opens with the clicked row
        // already handled.
        if (Button == Qt::RightButton && owner.brRowMenue && !owner.brRowMenue->isEmpty())
            owner.brRowMenue->popup(grid->viewport()->mapToGlobal(QPoint(X, Y)));
        InvalidateBrowserScreen(false);
        return;
    }
    // The header: sort by the clicked column when it has a sort choice.
    const int wahl = owner.GetCol2KeyVis(col - m.FC);
    if (wahl < 0)
        return;
    // Stored before sorting, so the choice made by hand is already known while SortiereNachWahl
    // runs. The first page is shown only if the sorting succeeded.
    owner.sortlistitemindexmanuell = wahl;
    if (owner.SortiereNachWahl(wahl))
        FirstPage();
}

// Runs a drag and returns when it is over. The mime data is empty, so the drag itself carries no
// records.
void TqvBrowStringGridCtrl::starteZug()
{
    if (!grid)
        return;
    // The band is removed before the drag, which takes over the mouse, and again after it in case
    // one was started in the meantime.
    if (owner.Browinternselect)
        owner.Browinternselect->LoescheImg();
    auto *zug = new QDrag(grid);
    zug->setMimeData(new QMimeData);
    zug->exec(Qt::MoveAction | Qt::CopyAction);
    if (owner.Browinternselect)
        owner.Browinternselect->LoescheImg();
}
