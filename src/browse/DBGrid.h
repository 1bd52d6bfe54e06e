#pragma once
// The DB grid row engine of the browse panel: a grid over the data window of an SQLite table,
// with its columns from the list's headings, calculated fields, paging, the scroll bar, mouse
// and keys. It talks to its panel only through TDBGridPanel.
#include "base/Seam.h"
#include "browse/DatenFenster.h"

#include <QPointer>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAbstractTableModel;
class QMenu;
class QObject;
class QPainter;
class QRect;
class QScrollBar;
class QWidget;
class TKBrowser;
class TqvMouseDBGrid;
class TSqLiteDriver;

// Shift states of the key commands.
constexpr uint16_t BSKeine = 0;
constexpr uint16_t BSShift = 1;
constexpr uint16_t BSCtrl = 4;

// Key codes of the key commands.
constexpr uint16_t VK_RETURN_ = 13;
constexpr uint16_t VK_PRIOR_ = 33;
constexpr uint16_t VK_NEXT_ = 34;
constexpr uint16_t VK_END_ = 35;
constexpr uint16_t VK_HOME_ = 36;
constexpr uint16_t VK_LEFT_ = 37;
constexpr uint16_t VK_UP_ = 38;
constexpr uint16_t VK_RIGHT_ = 39;
constexpr uint16_t VK_DOWN_ = 40;
constexpr uint16_t VK_DELETE_ = 46;

constexpr int brLastCommEnter = 3;

// What the engine reads of its panel and asks of it. The panel owns one and fills it; an
// unset hook gives the default named with it.
struct TDBGridPanel
{
    // The browsed table's SQLite driver and the page browser (key range, take-over lock).
    TSqLiteDriver *Treiber = nullptr;
    TKBrowser *PBrowser = nullptr;
    QWidget *GridUntergrund = nullptr; // parent of the grid
    QScrollBar *VertScrollBar = nullptr;
    QMenu *brRowMenue = nullptr;

    bool Datenzugriff_gesperrt = false;
    QString FDFilter;
    QVector<QPair<QString, QString>> FDFilterParameter;
    bool FilterNoCase = false;
    QString FDHeader, FDFelder;
    bool keineAktualisierung_bei_wechslesortierung = false;
    bool sperrecalcfields = false;
    bool sperreafterscroll = false;
    bool StartOhneAktualisierung = false;
    TCol2key brCol2Key{};
    TbrFormat brFormat{};
    QString lwHeader, lwFooter;
    int brzBreite = 8;
    bool LayoutLang = true; // the layout is ebrLayoutLang
    double FScale = 1;
    int BrowID = 0;
    bool OhneDrag = false;
    bool vx5layout = false;
    enumInternSelectType internselect = eInternSelectNone;
    int sortlistitemindexmanuell = -1;
    int HintLastRow = -1, HintLastCol = -1;
    uint16_t brLastComm = 0;
    bool Suchfelddontchange = false;

    std::function<int()> GetCurrentKeyNr;      // 1
    std::function<QString()> GetCurrentKeyStr; // empty
    std::function<void()> internselect_LoescheAlleMarker;
    std::function<void(TDatenFenster &)> OnCalcFields;
    std::function<void(QScrollBar *, TScrollCode, int &)> OnBrowScroll;
    std::function<int(int col, const QString &heading)> OnBrowColWidthsEx;
    std::function<int(int col)> OnBrowColWidths;
    std::function<int(int keyNr, int col)> RegArrBreite; // remembered width, 0 none
    std::function<void(const QString &name, int size, int style)> GridSetFontSettingsX;
    std::function<int(int col)> GetCol2KeyVis; // -1
    std::function<void(int sortIndex)> ResetBrow;
    std::function<bool()> ProcessPostCommand; // false
    std::function<void()> OnBrowEnter, OnBrowSuchfeldEnter;
    std::function<bool()> GridHatFokus, SuchfeldHatFokus, SortListeHatFokus; // false
    std::function<void()> SuchfeldLeeren;
    std::function<void()> iLoeschen_Datensatz;
    std::function<void()> InvalidateBrowserScreen;
    std::function<void(int mode)> AddSelectRow_Current;
    std::function<void(int64_t ref)> SetLastAktRef;
    std::function<bool(int row)> ZeileMarkiert; // false
    std::function<bool(int64_t rowid)> RefMarkiert; // in the panel's mark table; false
    std::function<void(int row, int col, int button, int shift)> MarkiereAktuelleZeile;
    // The release of a mouse button over the grid (range marks with Shift, end of the band).
    std::function<void(int button, int shift, int x, int y)> BrowGridMouseUp;
    std::function<void(int x, int y)> ErstelleImg, ImgSetBounds;
    std::function<void()> MarkiereUnterMaus;
    std::function<bool()> HatGummiband; // false
    std::function<void()> BeginDrag, BeginDragMarkierte, CancelHint;
    // The row marks' overlay over a painted cell.
    std::function<void(QPainter &, const QRect &)> internselect_ZeichneImg;
    // Around the grid's own mouse events: take the panel's fields, and give back the changes.
    std::function<void()> Abholen, Abgeben;
    // The list screen's handler after the data window moved (not while sperreafterscroll).
    std::function<void()> AfterScroll;
    // A list screen's own cell drawing in place of BrowGridOnDrawColumnCell.
    TBrowDrawColumnCellProc OnDrawColumnCell;
};

// Messages of the engine: a notice (caption, heading, text) or a plain box (text).
enum class DBGridMeldungArt { Hinweis, Box };
using DBGridMeldungSig = void(DBGridMeldungArt, const QString &caption, const QString &ueberschrift,
                              const QString &text);
qdbase::Seam<DBGridMeldungSig> &dbGridMeldung();

// Mouse buttons and shift flags of the mouse handlers.
constexpr int mbLeft = 1, mbRight = 2, mbMiddle = 4;
constexpr int ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssDouble = 16;

// Between Qt's mouse and key states and the flags above.
inline int mausKnopf(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::MiddleButton ? mbMiddle : mbLeft;
}
inline Qt::MouseButton qtKnopf(int b)
{
    return b == mbRight ? Qt::RightButton : b == mbMiddle ? Qt::MiddleButton : Qt::LeftButton;
}
inline int mausShift(Qt::KeyboardModifiers m, Qt::MouseButtons b)
{
    return (m & Qt::ShiftModifier ? ssShift : 0) | (m & Qt::AltModifier ? ssAlt : 0) |
           (m & Qt::ControlModifier ? ssCtrl : 0) | (b & Qt::LeftButton ? ssLeft : 0);
}
inline Qt::KeyboardModifiers qtShift(int s)
{
    Qt::KeyboardModifiers m;
    if (s & ssShift)
        m |= Qt::ShiftModifier;
    if (s & ssCtrl)
        m |= Qt::ControlModifier;
    if (s & ssAlt)
        m |= Qt::AltModifier;
    return m;
}

class TqvBrowDBGridCtrl
{
public:
    explicit TqvBrowDBGridCtrl(TDBGridPanel &owner);
    const TDBGridPanel &Panel() const { return owner; }
    ~TqvBrowDBGridCtrl();
    TqvBrowDBGridCtrl(const TqvBrowDBGridCtrl &) = delete;
    TqvBrowDBGridCtrl &operator=(const TqvBrowDBGridCtrl &) = delete;

    void InitBrow();

    // Data window.
    void InitDataSource(bool reinit);
    void ReinitFields();
    TDatenFenster *GetDataSet() const { return fenster.get(); }
    void SetHeaderFooterPrim(const QByteArray &AHeader, const QByteArray &AFooter, int Start,
                             const TCol2key &col2key, const TbrFormat &brFormat,
                             const QString &sFelder, bool updateerzwingen,
                             bool aktualisierebrowser);
    void SetHeaderFooterPrim2(int Start, const QString &NewKeyStr, int NewRef,
                              enumBrowRefMode RefMode, bool updateerzwingen,
                              bool aktualisierebrowser);
    void SetAndUpdateBrowserEx(const QString &NewKeyStr, int NewRef, enumBrowRefMode RefMode,
                               bool updateerzwingen);
    void SetDataQuery(bool updateerzwingen, const QString &NewKeyStr, int NewRef,
                      enumBrowRefMode RefMode);
    void SetDataQueryPrim(const QString &sorder, bool orderstandard, const QString &swhere,
                          const QString &fdheader, bool updateerzwingen, const QString &NewKeyStr,
                          int NewRef, enumBrowRefMode RefMode);
    void EnableControls_();
    void refresh_Position();
    void refresh_Position2();
    int GetCurrentDatRef();
    int GetCurrentRec();
    QString GetFeldWert(const QString &Feldname);
    void BrowGridFDQueryCalcFields(TDatenFenster &DataSet);
    void OnScroll(QScrollBar *Sender, TScrollCode ScrollCode, int &ScrollPos);

    // Grid.
    int GridResetColwidths();
    void BrowGridMouseMove(int Shift, int X, int Y);
    void BrowGridMouseDown(int Button, int Shift, int X, int Y);
    void BrowGridMouseUp(int Button, int Shift, int X, int Y);
    int GridSelectAll();
    void UmschaltungEditMode() {}
    bool GetEditorModus() const { return false; }
    // Paints one cell: the row's background by the layout, then the field's text. Row is the
    // shown row (0 the first under the titles).
    void BrowGridOnDrawColumnCell(QPainter &p, const QRect &Rect, int DataCol, int Row,
                                  TGridDrawState State);
    // The draw state of a shown row's cells: selected for the current row, hot for the row
    // under the mouse.
    TGridDrawState ZellZustand(int Row) const;
    static bool isCurRowCol_(TGridDrawState State)
    {
        return (State & (gdSelected | gdRowSelected)) != 0;
    }
    static bool IsMouseOverRowCol_(TGridDrawState State) { return (State & gdHotTrack) != 0; }
    void FirstPage();
    void LastPage();
    void PageDown();
    void PageUp();
    void LineDown();
    void LineUp();
    bool iProcessPostCommand(uint16_t BS, uint16_t BK, bool Status);
    void Reinit() {}

    // The grid's cell at (X, Y) in grid coordinates: row 0 the titles, data rows from 1;
    // columns from 0, -1 outside.
    void MouseToCell(int X, int Y, int &col, int &row) const;
    // Grid rows with the titles, and the current grid row.
    int GridRowCount() const;
    int GridRow() const;
    void SetGridRow(int row);
    TqvMouseDBGrid *Grid() const;
    int LeftCol() const { return leftCol_; }

    // Fields of the data window.
    QString altsqltext;
    int FDAnzCalcFields = 0;
    QString FDCalcFields;
    bool warbeforeopen = false;
    bool inqueryopen = false;
    bool lastdataquery_orderstandard = false;
    QString lastdataquery_sorder, lastdataquery_swhere, lastdataquery_fdheader;
    QString lastdataquery_NewKeyStr;
    int lastdataquery_NewRef = 0;
    enumBrowRefMode lastdataquery_RefMode = eBrowRefExakt;
    // Rows of the window at the opening; -1 while not yet counted (filterAnzahl counts).
    int FilterCount = 0;
    int filterAnzahl();
    bool DisableControls_ = false;
    bool bookmarkvergleichgesperrt = false;
    QString altFDHeader;
    enumBrowRefMode naechsterRefMode = eBrowRefExakt;
    bool adifbrow = false;
    bool clusterbrow = false;
    bool inMousedown = false;
    bool statechangenichtbeachten = false;
    QVector<TDatenFenster::Lesezeichen> SelectedRows;
    bool DefaultDrawing = true;
    // The width the first column had before the last opening (-1 none noted).
    int ersteSpalteVorOeffnen = -1;
    // In the table layout the last column takes the rest of the grid's width, at the width the
    // grid has when it shows: a page builds its columns before it is laid out.
    void fuelleLetzteSpalte();
    // The width of column i to remember: the filling column's own, not what it took to fill
    // this window; shown is the width the grid shows.
    int merkBreite(int i, int gezeigt) const;

private:
    struct Spalte
    {
        QString Title;
        QString FieldName;
        int Width = 64;
        bool Standard = false; // took its caption's width
    };
    friend class TDBGridModell;

    void FDQueryBeforeOpen(TDatenFenster &ds);
    void datenGeaendert();
    // The thumb at the current record; when the count or the rank is still open, after the
    // next paint.
    void setzeThumb();
    void planeThumb();
    void trace(const QString &schritt, const QString &detail) const;
    void protokoll(const QString &text) const;
    QString tabelle() const;
    QString schluesselText(int keynr);
    int keyNr() const;
    void fehlerBox(const std::exception &e, bool mitKlasse) const;
    void fehlerHinweis(const QString &caption, const std::exception &e) const;
    int pageRows() const;
    void nachBewegung();
    void setzeSpaltenbreite(int i, int w);
    void modellNeu();
    void spaltenAnWerte();
    bool breitenNachWerten_ = false; // the next rows shown widen the columns
    bool letzteFuellt_ = false;      // the last titled column fills the grid
    int letzteGrundbreite_ = 0;      // its own width, without the filling
    int fuellBreite() const;         // the last column's width that fills the grid
    int fuellRest() const;           // the grid's width the other columns leave
    // The column that fills: the last titled one; blank captions after it only pad the header.
    int fuellSpalte() const;
    bool polster(int i) const;       // a blank column after the last titled one: not shown
    int breitenSetzen_ = 0;          // the grid sets column widths itself
    void setzeKopfUndDaten(int Start, const QString &NewKeyStr, int NewRef, enumBrowRefMode RefMode,
                           bool updateerzwingen, bool aktualisierebrowser);
    bool fokus(const std::function<bool()> &f) const { return f && f(); }

    TDBGridPanel &owner;
    std::unique_ptr<TDatenFenster> fenster;
    QPointer<TqvMouseDBGrid> DBControl;
    std::unique_ptr<QAbstractTableModel> modell;
    std::unique_ptr<QObject> mausFilter;
    std::unique_ptr<QObject> thumbNachtrag_; // context of the deferred thumb
    int letzterThumb_ = -1;                  // the thumb last set by the record's number
    int modellSperre_ = 0; // while set, the grid takes the window's rows in one go at the end
    QVector<Spalte> spalten;
    int leftCol_ = 1;
    bool aktuellerKeyGelesen_ = false;
    QString aktuellerKey_;
};
