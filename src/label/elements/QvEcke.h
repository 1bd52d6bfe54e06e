#pragma once
// The grab handles and grips of a marked element on the designer's sheet. A grip is a plain
// object owned by its element (or the selection marker); the sheet paints it above the
// elements, hit-tests it and drives its drag. Positions are sheet pixels; the owner's
// geometry is millimetres through the owner's converters (screen positions).
#include "label/druck/Length.h"

#include <QRect>
#include <cstdint>

class QPainter;

namespace qdlabel {

class TQvShape;
class TQvBlatt;

// The mouse cursor a grip shows, also while it is dragged.
enum class TGriffCursor : uint8_t {
    Standard,
    GroesseNWSO, // diagonal resize, north-west to south-east
    GroesseNOSW, // diagonal resize, north-east to south-west
    GroesseNS,   // vertical resize
    GroesseWO,   // horizontal resize
    Kreuz,       // the designer's cross cursor
};

// The pen colour of handles and grips (red 0, green 102, blue 255).
inline constexpr uint32_t kGriffFarbe = 0xFF6600;

class TQvGriff
{
public:
    TQvGriff(TQvShape *owner, int32_t tag);
    virtual ~TQvGriff();
    TQvGriff(const TQvGriff &) = delete;
    TQvGriff &operator=(const TQvGriff &) = delete;

    TQvShape *Owner() const { return owner_; }

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    void SetCBounds(int32_t l, int32_t t, int32_t w, int32_t h);

    // Places the grip from its owner's geometry.
    virtual void updateShape() = 0;
    // Changes the owner for the pointer at sheet pixel (x, y).
    virtual void updateOwner(int32_t x, int32_t y) = 0;
    // False for grips that change their owner only at the drop.
    virtual bool LiveZiehen() const { return true; }
    // False for grips that cannot be dragged (frame lines).
    virtual bool Ziehbar() const { return true; }
    virtual TGriffCursor Cursor() const { return TGriffCursor::Kreuz; }
    // False while the owner's state leaves the grip hidden.
    virtual bool Zeigbar() const { return true; }
    virtual void Paint(QPainter &p) const;

    // Left button pressed at (x, y) inside the grip: the owner hides its grips, the drag
    // begins with this grip as its source.
    virtual void Druecken(int32_t x, int32_t y);
    // The drag ends at sheet pixel (x, y); mitZiel false when it ended outside the sheet.
    virtual void Loslassen(bool mitZiel, int32_t x, int32_t y);

    // Whether sheet pixel (x, y) lies on the shown grip (edges included).
    bool Trifft(int32_t x, int32_t y) const;

    int32_t Tag = 0;
    bool Enabled = true;
    bool Visible = true;

protected:
    // The sheet the owner lies on, or none.
    TQvBlatt *blatt() const;
    // Owner's edges in sheet pixels (screen positions).
    void ownerPixel(int32_t &L, int32_t &R, int32_t &T, int32_t &B) const;
    int32_t px(Length mm, bool horiz) const;
    Length laenge(int32_t px, bool horiz) const;
    // The owner shows or hides all its grips.
    void ownerGriffe(bool e);
    // The class's own step at the drop, before the owner's grips come back.
    virtual void nachDrop(bool /*mitZiel*/) {}

    TQvShape *owner_;

private:
    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// A grab handle: Tags 1 to 8 resize (corners keep the aspect), 9 and 10 move the ends of a
// line, 11 to 14 draw the selection frame.
class TQvEcke : public TQvGriff
{
public:
    TQvEcke(TQvShape *owner, int32_t tag);

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
    bool Ziehbar() const override { return Tag <= 10; }
    TGriffCursor Cursor() const override;
    void Paint(QPainter &p) const override;
    void Druecken(int32_t x, int32_t y) override;
    void Loslassen(bool mitZiel, int32_t x, int32_t y) override;

    int32_t startdragx = 0;
    int32_t startdragy = 0;

protected:
    void nachDrop(bool mitZiel) override;

private:
    // The owner's handle with the given Tag, or none.
    TQvEcke *FindeEcke(int32_t tag) const;
    void ecke(int32_t x, int32_t y);
    void kante(int32_t x, int32_t y);
    void linienende(int32_t x, int32_t y);
};

// Moves the whole owner so that its centre goes to the pointer.
class TQvKreuz : public TQvGriff
{
public:
    explicit TQvKreuz(TQvShape *owner);

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
    void Paint(QPainter &p) const override;
    void Druecken(int32_t x, int32_t y) override;

protected:
    void nachDrop(bool mitZiel) override;
};

// A round grip of 5 x 5 pixels, drawn in stift and filled white when fuellen.
class TQvPunktGriff : public TQvGriff
{
public:
    TQvPunktGriff(TQvShape *owner, int32_t tag, uint32_t stift, bool fuellen);

    void Paint(QPainter &p) const override;

protected:
    // Centres the grip on the owner's point (x, y).
    void ZentriereAuf(Length x, Length y);

private:
    uint32_t stift_;
    bool fuellen_;
};

// A vertex of a polyline or polygon; Tag is the 0-based vertex index.
class TqvPLEcke : public TQvPunktGriff
{
public:
    TqvPLEcke(TQvShape *owner, int32_t tag);

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
};

// The corner radius of a rectangle; grips 1 to 8 on the sides, at the radius from a corner.
class TQvRundung : public TQvPunktGriff
{
public:
    TQvRundung(TQvShape *owner, int32_t tag) : TQvPunktGriff(owner, tag, kGriffFarbe, true) {}

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
    bool LiveZiehen() const override { return false; }
    // Hidden on a turned rectangle.
    bool Zeigbar() const override;
    TGriffCursor Cursor() const override;
};

// The start (1) or end (2) angle of a circle's arc.
class TQvArcEck : public TQvPunktGriff
{
public:
    TQvArcEck(TQvShape *owner, int32_t tag) : TQvPunktGriff(owner, tag, kGriffFarbe, true) {}

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
};

// The character width and height of a placeholder's text; grips 1 to 8 around the text.
class TQvPHEcke : public TQvPunktGriff
{
public:
    TQvPHEcke(TQvShape *owner, int32_t tag) : TQvPunktGriff(owner, tag, 0x000000, false) {}

    void updateShape() override;
    void updateOwner(int32_t x, int32_t y) override;
    // Hidden while the placeholder is at most 30 pixels high.
    bool Zeigbar() const override;
    TGriffCursor Cursor() const override;
    void Druecken(int32_t x, int32_t y) override;

    int32_t startdragx = 0;
    int32_t startdragy = 0;

protected:
    void nachDrop(bool mitZiel) override;
};

// Rotation mode: an overlay over the sheet's client area with a round grip on a line from the
// element's centre. Dragging the grip turns the element by the change of the grip's angle
// about that centre. The element's own grips are hidden while the mode lasts.
class TqvDrehung
{
public:
    // flaeche: the sheet's client area in sheet pixels.
    TqvDrehung(TQvBlatt *blatt, TQvShape *element, const QRect &flaeche);
    ~TqvDrehung();
    TqvDrehung(const TqvDrehung &) = delete;
    TqvDrehung &operator=(const TqvDrehung &) = delete;

    bool TrifftEcke(int32_t x, int32_t y) const;
    // The grip dragged to sheet pixel (x, y); true when the element turned.
    bool DragOver(int32_t x, int32_t y);
    void Paint(QPainter &p) const;

    TQvShape *aktelement;
    QRect Ecke; // the grip, 6 x 6 pixels

    static constexpr int32_t kGroesse = 6;

private:
    QPoint mitte() const;

    TQvBlatt *blatt_;
};

} // namespace qdlabel
