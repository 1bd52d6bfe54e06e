#pragma once
// The row marks of a browse panel. Depending on the panel's marking mode and on the engine that
// serves, marks are record references held in memory, rows of the mark table or the DB grid's
// own selection. Marks are set singly, as a range from an anchor row and, in memory, under a
// rubber band dragged with the mouse.
#include "browse/DatenFenster.h"
#include "browse/qvBrowTypes.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QVector>
#include <Qt>
#include <array>
#include <cstdint>

class QPainter;
class QWidget;
class TdbBase;
class TdbSelect;
class TqvBrow;
class TqvBrowDBGridCtrl;

// Mark modes of AddSelectRow_Current and AddSelectRow_dbSelect.
constexpr int kMarkeMerken = 0; // no mark, remember the row
constexpr int kMarkeUmschalten = 1;
constexpr int kMarkeBereich = 2; // range from the anchor
constexpr int kMarkeSetzen = 3;
constexpr int kMarkeEntfernen = 4;

class TqvBrowSelect
{
public:
    explicit TqvBrowSelect(TqvBrow &owner);
    ~TqvBrowSelect();
    TqvBrowSelect(const TqvBrowSelect &) = delete;
    TqvBrowSelect &operator=(const TqvBrowSelect &) = delete;

    // --- Reading the marks.
    int anzmarkiert();
    // Whether there is a selection beyond the current row.
    bool markiert();
    bool erste();
    bool naechste();
    // Positions the panel's table on the mark at the cursor.
    bool getDBFeld();
    bool istmarkiert(int32_t aref);
    bool istmarkiert_FindRef(int32_t aref);
    bool istmarkiert_ColRow(int acol, int arow);
    // Whether aref is in the mark table (mode eInternSelectdbSelect), whatever the engine.
    bool inMarkentabelle(int32_t aref);

    // --- Marking.
    // A click in the data area: makes the cell current and marks by buttons and keys.
    void MarkiereAktuelleZeile(int arow, int acol, Qt::MouseButton Button,
                               Qt::KeyboardModifiers Shift);
    void AddSelectRow_dbSelect(TdbSelect *dbSelect, TdbBase *adbFeld, int mode, bool MitBrowser);
    // In-memory marks: wie 0 unmark, 1 mark, 2 toggle.
    void markiere_Current(int32_t aref, int wie);
    void markiere_FindRef(int32_t aref, int wie);
    void setMarker(bool markiert);
    void LoescheAlleMarker();
    void AddSelectRow_Current(int Mode);

    // --- Rubber band (in-memory mode).
    void ErstelleImg(int x, int y, Qt::KeyboardModifiers Shift, bool Doppelklick = false);
    // Reports the cells under the old band (left/top column and row, right/bottom ones) and
    // stretches the band from its anchor to (x, y).
    void ImgSetBounds(int x, int y, QRect &alteZellen);
    void MarkiereUnterMaus(const QRect &alteZellen);
    void AddSelectRow_ColRow(int mode, int col, int row);
    void ZeichneImg(QPainter &canvas, const QRect &rect);
    void LoescheImg();
    bool hatImg() const { return !internselect_img_.isNull(); }

    TqvBrow *owner;
    QVector<int32_t> internselectarray; // 0 or less: a free slot
    QString internSelectkeystr_;
    QString dbselectSelectkeystr_;
    int internselect_zaehler = -1;
    int internselect_img_x = 0, internselect_img_y = 0;
    int altimgl = 0, altimgt = 0, altimgr = 0, altimgb = 0;
    std::array<std::array<uint8_t, 101>, 101> MausFeld{}; // [row][col]
    QPointer<QWidget> internselect_img_;
    bool internselect_rect_vis = false;
    QRect internselect_rect;
    TDatenFenster::Lesezeichen internselectbookmark;
    int32_t lastaktref = 0;
    TdbSelect *externdbselect = nullptr; // not owned

private:
    enum class Familie { Stringgrid, DBGrid, Liste, Keine };
    Familie familie() const;
    TqvBrowDBGridCtrl *dbGrid() const;
    TDatenFenster *datenSatz() const;
    // Marks ref in the mark table unless it is marked already.
    void markeEintragen(TdbSelect &sel, int32_t ref);
    void markeLoeschen(TdbSelect &sel, int32_t ref);
    // Walks the DB grid's data window from the anchor to the current row; each row goes to
    // markiere (hrowID).
    template <class F> bool bereichImDatenfenster(F markiere);
    // The record reference shown in the string grid's cell; 0 for none.
    int32_t refInZelle(int acol, int arow) const;
    // The cells under a band rectangle in the control's pixels.
    QRect zellenUnter(const QRect &band) const;
    void geaendert();
};
