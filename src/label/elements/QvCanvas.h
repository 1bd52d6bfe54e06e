#pragma once
// The painter adapter of the elements: a canvas with the drawing rules the designs were made
// with (pen and brush state, lines and shapes that leave out their right and bottom edge,
// arcs counter-clockwise from the start to the end radial, fonts by cell or character
// height), drawing on any QPainter: screen, printer, PDF or image.
#include <QFont>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <cstdint>

class QPainter;

namespace qdlabel {

// Stored codes of the element stream.
enum TPenStyle : uint8_t {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
    psInsideFrame = 6,
};
enum TBrushStyle : uint8_t {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7,
};
enum TPenMode : uint8_t {
    pmCopy = 0,
    pmMergePenNot = 1, // screen | ~pen
};

inline constexpr uint32_t clRed = 0x0000FF;
inline constexpr uint32_t clFuchsia = 0xFF00FF;

struct TQvPen
{
    uint32_t Color = 0x000000;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    int32_t Width = 1; // pixels
};

struct TQvBrush
{
    uint32_t Color = 0xFFFFFF;
    TBrushStyle Style = bsSolid;
};

struct TQvFont
{
    QString Name = QStringLiteral("Arial");
    // Pixels: below 0 the character height, above 0 the cell height (ascent + descent).
    int32_t Height = -13;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint32_t Color = 0x000000;
    // Turn of the text line, tenths of a degree counter-clockwise on the page.
    int32_t Escapement = 0;
};

// Saves a painter's state and restores it when the scope is left, also by an exception.
class MalerZustand
{
public:
    explicit MalerZustand(QPainter &p);
    ~MalerZustand();
    MalerZustand(const MalerZustand &) = delete;
    MalerZustand &operator=(const MalerZustand &) = delete;

private:
    QPainter &p_;
};

class TQvCanvas
{
public:
    explicit TQvCanvas(QPainter &p);

    TQvPen Pen;
    TQvBrush Brush;
    TQvFont Font;

    void MoveTo(int32_t x, int32_t y);
    // Draws to (x, y) without that last point; the point becomes the current position.
    void LineTo(int32_t x, int32_t y);
    // Outline and fill of the box (x1, y1)-(x2, y2) without its right column and bottom row.
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // The arc of the ellipse in the box from the radial through (x3, y3) counter-clockwise
    // (as seen on the page) to the radial through (x4, y4).
    void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4);
    // The sector of the ellipse in the box between the two radials, as Arc, filled.
    void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
             int32_t y4);
    // Closed and filled polygon through the points.
    void Polygon(const QPolygon &punkte);
    // Open line through the points, without the last point.
    void Polyline(const QPolygon &punkte);
    // Each point set once in the pen colour, with the pen mode.
    void SetzePixel(const QPolygon &punkte);
    // Text with the top-left of its cell at (x, y), turned about that point by the font's
    // escapement; a solid brush fills the cell behind it.
    void TextOut(int32_t x, int32_t y, const QString &s);
    int32_t TextWidth(const QString &s) const;
    int32_t TextHeight(const QString &s) const;

    QFont qFont() const;
    QPainter &painter() { return p_; }

    // The part of the painter's device (and clip) that can show anything, in painter
    // coordinates, widened by the pen; empty when nothing can be seen.
    QRect Sichtbar() const;

private:
    void waehlePen();
    // Painting on a printer or PDF (not a raster picture).
    bool vektorGeraet() const;
    void waehleBrush();
    void waehleModus();

    QPainter &p_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    struct Messung;
    // The measurements of the current font, shared by every canvas of the thread.
    Messung &messung() const;
    // The advance of s in the current font, measured once per text and font.
    double breite(const QString &s) const;
    mutable Messung *messung_ = nullptr;
};

} // namespace qdlabel
