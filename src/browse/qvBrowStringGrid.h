#pragma once
// The string-grid row engine: shows the page browser's screen in a grid of text cells, in the
// table layout (one grid row per screen row), the short list (one cell per screen row, column
// by column) or the thumbnail layout (one cell per screen row, row by row).
#include "browse/qvBrowEngine.h"

#include <QFont>
#include <QObject>
#include <QPoint>
#include <QTableWidget>
#include <functional>

// The string grid: a table widget that reports the mouse entering and leaving it.
class TqvMouseGrid : public QTableWidget
{
public:
    explicit TqvMouseGrid(QWidget *parent = nullptr) : QTableWidget(parent) {}
    std::function<void(QObject *sender)> OnMouseEnter;
    std::function<void(QObject *sender)> OnMouseLeave;
    // A cell's in-place editor is open.
    bool bearbeitet() const { return state() == QAbstractItemView::EditingState; }
    // Closes the open editor without storing its text.
    void schliesseEditor()
    {
        if (QWidget *ed = indexWidget(currentIndex()); ed && bearbeitet())
            closeEditor(ed, QAbstractItemDelegate::RevertModelCache);
    }

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
};
#include <functional>

class QModelIndex;
class QPainter;
class QRect;
class QStyleOptionViewItem;
class QTableWidget;

// Grid geometry the cell mapping works on: fixed rows and columns, row and column count.
struct BrowGridMasse
{
    uint16_t FR = 1;
    uint16_t FC = 0;
    uint16_t RC = 0;
    uint16_t CC = 0;
};

// The panel's last-command number of a key (virtual key code) and modifiers; 0: none.
uint16_t BrowKey2Command(Qt::KeyboardModifiers BS, uint16_t BK);
// Grid cell of screen row DSRow (1-based) and back; 16-bit arithmetic.
TbrRowCol DSRow2RowCol(enumbrLayoutInhalt layout, const BrowGridMasse &m, uint16_t DSRow);
uint16_t RowCol2DSRow(enumbrLayoutInhalt layout, const BrowGridMasse &m, uint16_t ARow,
                      uint16_t ACol);
// The vertical scroll bar's scale for a table of n records.
uint16_t BrowVertScale(int n);

class TqvBrowStringGridCtrl : public BrowStringGridEngine
{
public:
    explicit TqvBrowStringGridCtrl(TqvBrow &owner);
    ~TqvBrowStringGridCtrl() override;

    TqvMouseGrid *grid = nullptr;
    int _LastLeftCol = 0;
    uint16_t _lwFirstRow = 1, _lwFirstCol = 1;
    int ColProPage = 1;
    int RowProPage = 1;
    int FixedCols = 0;
    bool DefaultDrawing = true;
    // The font the row heights are measured in: the grid's font at its unscaled size.
    QFont CanvasFont;

    void InitBrow() override;
    void Reinit() override;
    void ResizeBrow() override;
    bool BerechneAnzRows(uint16_t &FullPage, int &RowPro, int &ColPro, int &AHeight, int &AWidth);

    void FirstPage() override { randSeite(false); }
    void LastPage() override { randSeite(true); }
    void PageDown() override { blaettere(true); }
    void PageUp() override { blaettere(false); }
    void Linedown() override { zeilenSchritt(true); }
    void LineUp() override { zeilenSchritt(false); }
    void LineRight() { seitwaerts(true); }
    void LineLeft() { seitwaerts(false); }
    void PageRight() { LineRight(); }
    void PageLeft() { LineLeft(); }
    void LeftHome() { randSpalte(false); }
    void RightHome() { randSpalte(true); }
    void MoveToVertPos(int Pos);
    bool iProcessPostCommand(Qt::KeyboardModifiers BS, uint16_t BK, bool Status) override;

    void InvalidateBrowserScreen(bool komplett) override;
    void UpdateBrowserScreen() override;
    void RefreshBrow(bool) override { InvalidateBrowserScreen(true); }
    void DisplayRow(int I, bool Inverse) override;
    uint16_t WriteStringOut(const QString &S, int LineNr);
    // Widens the table layout's columns to the short values of the page shown.
    void SpaltenAnWerte();
    void UpdateVertScrollBar();
    void UpdateHorizScrollbar();

    void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter, int Start,
                             const TCol2key &col2key, const TbrFormat &brFormat,
                             const QString &sFelder, bool, bool) override;
    void BrowGridTopLeftChanged();
    void OnScroll(Qt::Orientation o, TScrollCode ScrollCode, int &ScrollPos) override;
    void SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef, enumBrowRefMode,
                               bool) override;
    int GetCurrentRec() override;
    int32_t GetCurrentDatRef() override;

    void GridMouseToCell(int x, int y, int &acol, int &arow) override;
    bool isCurRowCol(uint16_t Arow, uint16_t ACol) const override;
    bool IsMouseOverRowCol(uint16_t Arow, uint16_t ACol) const override;
    void BrowGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) override;
    void BrowGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y) override;

    void SetDefaultDrawing(bool b) override;
    void SetGridFont(const QFont &f) override;
    int FixedRows() const override { return 1; }
    void SetRowCount(int n) override;

    BrowGridMasse masse() const;
    // Default row height in pixels, and the grid's left column (the first shown).
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int h);
    int LeftCol() const;
    void SetLeftCol(int c);

    // Mouse state the grid's event filter keeps for the handlers.
    Qt::MouseButtons maustasten_ = Qt::NoButton;
    bool zugVorgemerkt_ = false; // a drag starts once the mouse moved zugSchwelle_
    bool zugMarkierte_ = false;
    QPoint zugStart_;
    int zugSchwelle_ = 0;
    // Cell drawing through the layout's grid painters while default drawing is off; false
    // when the grid's own drawing is to paint the cell.
    bool BrowGridOnDrawCell(QPainter *painter, int Col, int Row, const QRect &Rect,
                            const QStyleOptionViewItem &option, const QModelIndex &index);
    // When set, decides for a row's record reference whether its field cells carry the
    // marker (drawn as marked); unset: no marker.
    std::function<bool(int32_t Ref)> ZeileMarkiert;

    // In-place editing and the editor's events.
    void UmschaltungEditMode(bool anaus) override;
    bool GetEditorModus() const override;
    void BrowGridOnTextausZelle(int ACol, int ARow, const QString &Value);
    void BrowGridOnTextInZelle(int ACol, int ARow, QString &Value);
    void BrowGridOnTextEditMask(int ACol, int ARow, QString &Value);
    // A cell may be edited when the panel's handler allows it for its column's header text.
    bool BrowGridOnTextSelectCell(int ACol, int ARow) const;
    // The trimmed header text of a grid column.
    QString KopfText(int ACol) const override;
    bool ZelleBearbeiten(int X, int Y) override;

    // True while the grid shows the hint of the cell under the mouse.
    bool HinweisAn = false;

private:
    // One page step of the row engine forward or back by nr rows.
    struct Seitenschritt
    {
        int status = 0;
        uint16_t moved = 0;
        bool geaendert = false;
    };
    Seitenschritt seitenSchritt(bool vor, uint16_t nr, uint16_t modify);
    void UpdateScrollbars();
    void randSeite(bool letzte);
    void randSpalte(bool rechts);
    void blaettere(bool vor);
    // A row down or up; the screen is then built again around the cursor.
    void zeilenSchritt(bool runter);
    void zeileRunter(TKBrowser &b, const BrowGridMasse &m, enumbrLayoutInhalt l);
    void zeileHoch(TKBrowser &b, const BrowGridMasse &m, enumbrLayoutInhalt l);
    void seitwaerts(bool rechts);
    void starteZug();
    void folgeCursor(uint16_t ds);
    void nachZeilenbewegung(int links, int oben);
    QObject *filter_ = nullptr;
    // Per grid column: its width is its caption's (it may grow to its values), not the user's.
    QVector<bool> standardBreite_;
    bool editorModus_ = false;
    void setzeZelleOhneRollen(int row, int col);
    bool zelleOffen() const;
};
