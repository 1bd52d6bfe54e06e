#pragma once
// What the browse panel asks of a row engine. The panel creates its three engines (string
// grid over the page browser, DB grid and painted list over an SQLite data window) through
// engine factories, hands every command to the one that serves, and answers the engines'
// questions through its own events and operations. An engine that does not implement an
// operation keeps the default below, which is what the panel expects of an engine for which
// the operation means nothing.
#include "browse/qvBrowTypes.h"

#include <QByteArray>
#include <QString>
#include <Qt>
#include <cstdint>

class QFont;
class QWidget;
class TDatenFenster;
class TqvBrow;
class TqvBrowDBGridCtrl;

class BrowEngine
{
public:
    explicit BrowEngine(TqvBrow &owner) : owner(owner) {}
    virtual ~BrowEngine() = default;
    BrowEngine(const BrowEngine &) = delete;
    BrowEngine &operator=(const BrowEngine &) = delete;

    TqvBrow &owner;
    // The engine's grid control, a child of the panel's GridUntergrund; nullptr before InitBrow.
    QWidget *DBControl = nullptr;

    // Builds DBControl on the panel's GridUntergrund, hidden.
    virtual void InitBrow() = 0;
    // Computes the page for the panel's size and reads it again.
    virtual void Reinit() {}
    virtual void ResizeBrow() {}

    virtual void FirstPage() {}
    virtual void LastPage() {}
    virtual void PageDown() {}
    virtual void PageUp() {}
    virtual void Linedown() {}
    virtual void LineUp() {}
    // True when the key was handled.
    virtual bool iProcessPostCommand(Qt::KeyboardModifiers BS, uint16_t BK, bool Status)
    {
        return false;
    }

    virtual void InvalidateBrowserScreen(bool komplett) {}
    virtual void UpdateBrowserScreen() {}
    // Repaints; the DB engines also read their table again keeping the position, unless
    // datenLesen is false (the panel's data access is locked).
    virtual void RefreshBrow(bool datenLesen) {}

    virtual void GridMouseToCell(int x, int y, int &acol, int &arow)
    {
        acol = -1;
        arow = -1;
    }
    virtual bool isCurRowCol(uint16_t Arow, uint16_t ACol) const { return false; }
    virtual bool IsMouseOverRowCol(uint16_t Arow, uint16_t ACol) const { return false; }
    virtual bool isCurRowColState(TGridDrawState state) const { return false; }
    virtual bool IsMouseOverRowColState(TGridDrawState state) const { return false; }
    virtual void SetRefMode(enumBrowRefMode mode) {}

    // Columns, header and footer for the current key. The string grid gets no flags.
    virtual void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter,
                                     int Start, const TCol2key &col2key, const TbrFormat &brFormat,
                                     const QString &sFelder, bool updateerzwingen,
                                     bool aktualisierebrowser)
    {
    }
    // A scroll event of one of the panel's scroll bars.
    virtual void OnScroll(Qt::Orientation o, TScrollCode ScrollCode, int &ScrollPos) {}
    virtual void SetAndUpdateBrowserEx(const TBrowKeyStr &NewKeyStr, int32_t NewRef,
                                       enumBrowRefMode RefMode, bool updateerzwingen)
    {
    }
    // 0: the current row is readable (the string grid loads it into the work record).
    virtual int GetCurrentRec() { return 0; }
    virtual int32_t GetCurrentDatRef() { return 0; }

    virtual void BrowGridMouseMove(Qt::KeyboardModifiers Shift, int X, int Y) {}
    virtual void BrowGridMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                                   int Y)
    {
    }

    // DB engines: set up the data window over the panel's table (dbFeld) for its current
    // key; may throw.
    virtual void InitDataSource(bool reinitfields) {}
    // DB engines: the data window behind the grid.
    virtual TDatenFenster *GetDataSet() const { return nullptr; }
    // The painted list: forget its column table so that the columns are built again.
    virtual void LeereFelder() {}
    // The painted list: show more to the right or to the left.
    virtual void ScrollRechts() {}
    virtual void ScrollLinks() {}

    virtual void SetDefaultDrawing(bool b) {}
    virtual void SetGridFont(const QFont &f) {}

    // The DB grid engine's grid and data window, which the row marks walk; nullptr for the
    // other engines.
    virtual TqvBrowDBGridCtrl *DBGrid() { return nullptr; }
    // The DB engines: the handler run after their data window moved to another row.
    virtual void SetAfterScroll(const TBrowSimpleProc &p) {}
    // The DB grid: applies its remembered column widths again for the panel's new scale.
    virtual void ScaleBrow(double ascale) {}
    // The DB grid: a list screen's cell drawing handler.
    virtual void GridsetOnDrawColumnCell(const TBrowDrawColumnCellProc &p) {}
};

// The string-grid engine: shows the page browser's screen and builds its row texts.
class BrowStringGridEngine : public BrowEngine, public TKBrowserOwner
{
public:
    using BrowEngine::BrowEngine;

    // Screen rows per page, and the vertical scroll bar's scale.
    uint16_t _lwFullPage = 0;
    uint16_t lwVertScale = 63;

    virtual int FixedRows() const { return 1; }
    virtual void SetRowCount(int n) {}
    // Writes screen row I into the grid, as the current row when Inverse.
    virtual void DisplayRow(int I, bool Inverse) {}
    // In-place editing of the cells (direct edit) on or off, and whether it is on.
    virtual void UmschaltungEditMode(bool anaus) {}
    virtual bool GetEditorModus() const { return false; }
    // The trimmed header text of a column.
    virtual QString KopfText(int ACol) const { return QString(); }
    // Opens the in-place editor on the current cell (X < 0) or on the cell at X, Y of the
    // grid's viewport; true when it is open.
    virtual bool ZelleBearbeiten(int X, int Y) { return false; }

    // The page browser's questions go to the panel's events.
    void OnBuildRow(RowRec &RR) override;
    bool hatOnPerformFilter() const override;
    void OnPerformFilter(RowRec &RR, bool &UseIt) override;
    int PreCompletePage() override;
    int PostCompletePage() override;
};
