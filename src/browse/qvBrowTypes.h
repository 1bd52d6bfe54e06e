#pragma once
// Types of the browse panel: layouts, row engines, repositioning modes, the column tables and
// the events a list screen plugs into the panel.
#include "browse/KBrowser.h"
#include "base/LayoutTypen.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QObject;
class QPainter;
class QRect;
class TDatenFenster;

// The layouts a list offers: bit n stands for the layout of value n.
using enumsetbrLayoutInhalt = uint8_t;
constexpr enumsetbrLayoutInhalt brLayoutBit(enumbrLayoutInhalt l)
{
    return enumsetbrLayoutInhalt(1u << unsigned(l));
}

// The row engine that serves a panel.
enum enumBrowTyp : uint8_t {
    eBrowTypStringgrid,
    eBrowTypDBGrid,
    eBrowTypListView, // declared, never chosen
    eBrowTypDBliste,
};

// How a repositioning on a record reference treats a reference that is not found.
enum enumBrowRefMode : uint8_t {
    eBrowRefExakt,
    eBrowRefErste,
    eBrowRefLetzte,
    eBrowRefNaechste,
    eBrowRefNone,
};

// Where a panel keeps its row marks.
enum enumInternSelectType : uint8_t {
    eInternSelectNone,
    eInternSelectIntern,   // in memory
    eInternSelectdbSelect, // in the mark table
};

// A grid cell.
struct TbrRowCol
{
    uint16_t Row = 0;
    uint16_t Col = 0;
};

constexpr int brSpalten = 50;

// Grid column 1..50 to the number of the key it sorts by (0: none).
struct TCol2key
{
    std::array<uint8_t, brSpalten + 1> a{}; // index 0 unused

    uint8_t operator[](int col) const { return col >= 1 && col <= brSpalten ? a[size_t(col)] : 0; }
    void set(int col, uint8_t key)
    {
        if (col >= 1 && col <= brSpalten)
            a[size_t(col)] = key;
    }
};

// One-byte format codes of 50 columns, passed through to the engines.
using TbrFormat = std::array<uint8_t, brSpalten>;

// Cell states of a grid's cell painting.
enum TGridDrawStateFlag : uint8_t {
    gdSelected = 0x01,
    gdFocused = 0x02,
    gdFixed = 0x04,
    gdRowSelected = 0x08,
    gdHotTrack = 0x10,
    gdPressed = 0x20,
};
using TGridDrawState = uint8_t;
// Draws one cell of the DB grid: Row is the shown row (0 the first under the titles).
using TBrowDrawColumnCellProc =
    std::function<void(QPainter &p, const QRect &Rect, int DataCol, int Row, TGridDrawState State)>;

// Scroll codes of the panel's scroll bars.
enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll,
};

using TBrowKeyStr = QString;

// Events of the panel.
using TBuildRowFunc = std::function<void(RowRec &RR)>;
using TBrowSimpleProc = std::function<void()>;
using TBrowSimpleOProc = std::function<void(QObject *sender)>;
using TBrowSimpleFunc = std::function<bool()>;
using TBrowGetCaptionStrFunc = std::function<QString()>;
using TBrowGetKeyStrFunc = std::function<TBrowKeyStr()>;
using TBrowGetKeyFunc = std::function<int(int i, TBrowKeyStr &LKey, TBrowKeyStr &HKey)>;
using TBrowIntProc = std::function<void(int i)>;
using TBrowIntFunc = std::function<int(int i)>;
using TBrowIntFunc2 = std::function<int(int i, const QString &caption)>;
using TBrowStringFunc = std::function<bool(const QString &s)>;
using TBrowEditorModusSaveEvent =
    std::function<void(QObject *sender, const QString &Header, const QString &value)>;
using TBrowSetEditEvent =
    std::function<void(QObject *sender, int ACol, int ARow, const QString &Value)>;
using TBrowGetEditEvent = std::function<void(QObject *sender, int ACol, int ARow, QString &Value)>;
using TBrowSelectCell =
    std::function<bool(QObject *sender, int ACol, int ARow, const QString &Header)>;
using TBrowPerformFilterFunc = std::function<bool(RowRec &RR, bool &UseIt)>;
using TBrowDataSetProc = std::function<void(TDatenFenster &DataSet)>;

// Border of a grid: none or a single line.
enum TBorderStyle : uint8_t { bsNone, bsSingle };
// Drag handlers of the grids: a drag over the control (Accept answers whether a drop is taken)
// and a drop on it, at (X, Y) in the control's coordinates; Source is the drag's source.
using TDragOverEvent =
    std::function<void(QObject *Sender, QObject *Source, int X, int Y, bool &Accept)>;
using TDragDropEvent = std::function<void(QObject *Sender, QObject *Source, int X, int Y)>;
