/*
 * Lets the user resize, move, reshape and turn label elements with small handles drawn around
 * them. updateShape places a handle in pixels from the owner's edges or points, and updateOwner
 * turns a drop position into a change of the owner. A drag starts in Druecken, which switches off
 * the owner's handles but keeps the grabbed one, and ends in Loslassen, which calls updateOwner
 * and nachDrop, enables the handles again and saves the undo step last. Owner flags such as
 * qvSizing, wirdgezogen and dontupdate mark the stages in between. TqvDrehung stands apart: it
 * keeps its own knob and turns the element step by step in DragOver.
 */
#include "label/elements/QvEcke.h"

#include "base/BaseHooks.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSymbol.h"
#include "label/elements/QvTextfeld.h"
#include "base/Farben.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qdlabel {

namespace {

// The resize cursor of the corner and side handles 1 to 8; sonst for every other tag.
TGriffCursor eckCursor(int32_t tag, TGriffCursor sonst)
{
    switch (tag) {
    case 1:
    case 3:
        return TGriffCursor::GroesseNWSO;
    case 2:
    case 4:
        return TGriffCursor::GroesseNOSW;
    case 5:
    case 7:
        return TGriffCursor::GroesseNS;
    case 6:
    case 8:
        return TGriffCursor::GroesseWO;
    default:
        return sonst;
    }
}

bool endlich(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Sets BerechneFontSizeSperren of a symbol or the marker for its lifetime.
class FontSperre
{
public:
    explicit FontSperre(TQvShape *owner)
    {
        if (auto *s = dynamic_cast<TQvSymbol *>(owner))
            flag_ = &s->BerechneFontSizeSperren;
        else if (auto *m = dynamic_cast<TqvMark *>(owner))
            flag_ = &m->BerechneFontSizeSperren;
        // The previous value is kept, so a lock taken inside another leaves the flag set until the
        // outer one ends. For other owner types flag_ stays null and the lock does nothing.
        if (flag_)
            alt_ = std::exchange(*flag_, true);
    }
    ~FontSperre()
    {
        if (flag_)
            *flag_ = alt_;
    }
    FontSperre(const FontSperre &) = delete;
    FontSperre &operator=(const FontSperre &) = delete;

private:
    bool *flag_ = nullptr;
    bool alt_ = false;
};

// A text element whose corner points are not axis-parallel.
bool gedrehterText(const TQvShape *owner)
{
    const auto *t = dynamic_cast<const TQvLabel *>(owner);
    return t && t->Schraeg();
}

void zeichneRahmen(QPainter &p, const TQvGriff &g, uint32_t stift, bool fuellen, bool kreis)
{
    p.save();
    p.setPen(QPen(ToFarben::ZuQColor(stift), 1));
    p.setBrush(fuellen ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    // A one pixel pen draws a QRect one pixel wider and higher than its size, so a 7 pixel handle
    // needs a size of 6 to stay within its own bounds.
    const QRect r(g.Left(), g.Top(), std::max(1, g.Width() - 1), std::max(1, g.Height() - 1));
    if (kreis)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    p.restore();
}

} // namespace

// Fits the font to the new box once updateOwner has moved the edges. Text fields, turned text and
// placeholders with phAutosize off keep their font size.
void passeTextAn(TQvShape *el)
{
    auto *text = dynamic_cast<TQvLabel *>(el);
    if (!text || dynamic_cast<TqvTextfeld *>(el) || text->IstGedreht())
        return;
    if (auto *ph = dynamic_cast<TQvPlatzhalter *>(el); ph && !ph->phAutosize)
        return;
    text->BerechneFontSize();
}

// ---- TQvGriff

TQvGriff::TQvGriff(TQvShape *owner, int32_t tag) : Tag(tag), owner_(owner) {}

TQvGriff::~TQvGriff() = default;

void TQvGriff::SetCBounds(int32_t l, int32_t t, int32_t w, int32_t h)
{
    left_ = l;
    top_ = t;
    width_ = w;
    height_ = h;
}

bool TQvGriff::Trifft(int32_t x, int32_t y) const
{
    // Right and bottom are exclusive: a handle at left 10 with width 7 takes x from 10 to 16. A
    // handle of size 0, which TQvEcke::updateShape gives to unknown tags, cannot be hit.
    return Visible && Enabled && width_ > 0 && height_ > 0 && x >= left_ && x < left_ + width_ &&
           y >= top_ && y < top_ + height_;
}

TQvBlatt *TQvGriff::blatt() const
{
    // Null when the owner sits in a container that is not a sheet, so callers test the result.
    return owner_ ? dynamic_cast<TQvBlatt *>(owner_->Owner()) : nullptr;
}

int32_t TQvGriff::px(Length v, bool horiz) const
{
    // px and laenge must pass the same two flags, because updateShape places a handle with one and
    // updateOwner reads the drop back with the other. Both need an owner.
    return owner_->Konvmm2Pix(v, horiz, true, false);
}

Length TQvGriff::laenge(int32_t v, bool horiz) const
{
    return owner_->KonvPix2mm(v, horiz, true, false);
}

void TQvGriff::ownerPixel(int32_t &L, int32_t &R, int32_t &T, int32_t &B) const
{
    L = px(owner_->Links(), true);
    R = px(owner_->Rechts(), true);
    T = px(owner_->Oben(), false);
    B = px(owner_->Unten(), false);
}

void TQvGriff::ownerGriffe(bool e)
{
    owner_->_EnableEcken(e);
}

void TQvGriff::Paint(QPainter &p) const
{
    zeichneRahmen(p, *this, kGriffFarbe, true, false);
}

void TQvGriff::Druecken(int32_t, int32_t)
{
    ownerGriffe(false);
    Enabled = true; // stays the drag source
    // Paired with enableautorange_ in Loslassen, which also runs when the drop has no target.
    if (TQvBlatt *b = blatt())
        b->disableautorange_();
}

void TQvGriff::Loslassen(bool mitZiel, int32_t x, int32_t y)
{
    TQvBlatt *b = blatt();
    if (b) {
        b->SetGeaendertVermerk(true);
        b->enableautorange_();
    }
    // Without a target the geometry stays as it was, but nachDrop and ownerGriffe still run, so
    // the drag flags are cleared and the handles come back.
    if (mitZiel)
        updateOwner(x, y);
    nachDrop(mitZiel);
    ownerGriffe(true);
    // Last: an undo step may reload the design.
    if (mitZiel && b)
        b->SaveUndo();
}

// ---- TQvEcke

TQvEcke::TQvEcke(TQvShape *owner, int32_t tag) : TQvGriff(owner, tag)
{
    SetCBounds(0, 0, 7, 7);
}

TGriffCursor TQvEcke::Cursor() const
{
    return eckCursor(Tag, Tag == 9 || Tag == 10 ? TGriffCursor::Kreuz : TGriffCursor::Standard);
}

void TQvEcke::Paint(QPainter &p) const
{
    // The bars from 11 up are one pixel thick. They are filled, because the outline drawn by the
    // base class is at least two pixels thick.
    if (Tag > 10) {
        p.fillRect(Left(), Top(), Width(), Height(), ToFarben::ZuQColor(kGriffFarbe));
        return;
    }
    TQvGriff::Paint(p);
}

void TQvEcke::updateShape()
{
    // A disabled handle keeps its last place, so it does not follow the owner until it is enabled
    // and updated again.
    if (!owner_ || !Enabled)
        return;
    if (dynamic_cast<TqvMark *>(owner_) && !blatt())
        return;
    int32_t L = 0, R = 0, T = 0, B = 0;
    ownerPixel(L, R, T, B);
    const auto *linie = dynamic_cast<const TQvLinie *>(owner_);
    const bool startp = linie && linie->startp != 0;
    // The handles stand 3 pixels off the box: with L = 100 the left ones cover 90 to 96. Side
    // handles are centred: L = 100 and R = 199 give 100 + 50 - 3 = 147, covering 147 to 153. ecke
    // and kante undo these offsets with their own constants, so a change here needs the same
    // change there.
    switch (Tag) {
    case 1:
        SetCBounds(L - 10, T - 10, 7, 7);
        break;
    case 2:
        SetCBounds(R + 3, T - 10, 7, 7);
        break;
    case 3:
        SetCBounds(R + 3, B + 3, 7, 7);
        break;
    case 4:
        SetCBounds(L - 10, B + 3, 7, 7);
        break;
    case 5:
        SetCBounds(L + (R - L + 1) / 2 - 3, T - 10, 7, 7);
        break;
    case 6:
        SetCBounds(R + 3, T + (B - T + 1) / 2 - 3, 7, 7);
        break;
    case 7:
        SetCBounds(L + (R - L + 1) / 2 - 3, B + 3, 7, 7);
        break;
    case 8:
        SetCBounds(L - 10, T + (B - T + 1) / 2 - 3, 7, 7);
        break;
    case 9:
        // Tag 9 is the left end of a line and tag 10 the right end. Without startp the line falls
        // from top left to bottom right; with it the line rises from bottom left to top right.
        SetCBounds(L - 3, startp ? B - 3 : T - 3, 7, 7);
        break;
    case 10:
        SetCBounds(R - 3, startp ? T - 3 : B - 3, 7, 7);
        break;
    case 11:
        // The bar lies on the middle row of the top corner handles and fills the space between
        // them: it runs from L - 3 to R + 2, and corner 2 begins at R + 3.
        SetCBounds(L - 3, T - 7, R - L + 6, 1);
        break;
    case 12:
        SetCBounds(R + 6, T - 3, 1, B - T + 7);
        break;
    case 13:
        SetCBounds(L - 3, B + 6, R - L + 6, 1);
        break;
    case 14:
        SetCBounds(L - 7, T - 3, 1, B - T + 7);
        break;
    default:
        SetCBounds(0, 0, 0, 0);
        break;
    }
    // The handles stay hidden while the owner's four pixel edges are all 0.
    Visible = L != 0 || R != 0 || T != 0 || B != 0;
}

TQvEcke *TQvEcke::FindeEcke(int32_t tag) const
{
    // Ecken can hold handles of other classes, which the cast skips. The first match wins, and the
    // result is null if no handle has the tag.
    for (const auto &g : owner_->Ecken)
        if (auto *e = dynamic_cast<TQvEcke *>(g.get()); e && e->Tag == tag)
            return e;
    return nullptr;
}

void TQvEcke::updateOwner(int32_t x, int32_t y)
{
    if (Tag > 10 || Tag < 1 || !owner_)
        return;
    // With automatic sizing off and stretching on, the picture follows the box that is about to be
    // dragged.
    if (auto *bild = dynamic_cast<TQvImage *>(owner_)) {
        bild->AutoSize = false;
        bild->Stretch = true;
    }
    // Stays up while several edges change one after the other, and is cleared before the single
    // UpdateShape at the end.
    owner_->dontupdate = true;
    try {
        if (Tag <= 4)
            ecke(x, y);
        else if (Tag <= 8)
            kante(x, y);
        else
            linienende(x, y);
        passeTextAn(owner_);
    } catch (const std::exception &e) {
        // Edges set before the exception keep their new values. The steps below still run, so
        // dontupdate does not stay set.
        qdbase::SQLMonitor(QStringLiteral("TQvEcke.updateOwner: ") + QString::fromUtf8(e.what()));
    }
    owner_->dontupdate = false;
    owner_->UpdateShape(false);
}

void TQvEcke::ecke(int32_t x, int32_t y)
{
    const double L0 = owner_->Links().mm(), T0 = owner_->Oben().mm();
    const double R0 = owner_->Rechts().mm(), B0 = owner_->Unten().mm();
    const double W0 = R0 - L0, H0 = B0 - T0;
    // The dragged corner's edges from the pointer and the grab point.
    const double links = laenge(x - startdragx + Width() + 3, true).mm();
    // x - startdragx is the new left side of the handle; the constants lead from there to the edge
    // of the box. A right handle stands at R + 3, so + 7 - 10 gives R. A left one stands at L -
    // 10, so + 7 + 3 gives L: with L = 100 it starts at 90, and grabbed at 2 and dropped at 82 it
    // gives 80 + 10 = 90, the same 10 pixels the pointer moved.
    const double rechts = laenge(x - startdragx + Width() - 10, true).mm();
    const double oben = laenge(y - startdragy + Height() + 3, false).mm();
    const double unten = laenge(y - startdragy + Height() - 10, false).mm();
    const bool linksEcke = Tag == 1 || Tag == 4;
    const bool obenEcke = Tag == 1 || Tag == 2;
    double xn = linksEcke ? links : rechts;
    double yn = obenEcke ? oben : unten;
    const double ex = linksEcke ? L0 : R0;
    const double ey = obenEcke ? T0 : B0;
    // Outward on one axis and inward on the other: back to the old corner.
    const bool xAussen = linksEcke ? xn < ex : xn > ex;
    const bool yAussen = obenEcke ? yn < ey : yn > ey;
    const bool xInnen = linksEcke ? xn > ex : xn < ex;
    const bool yInnen = obenEcke ? yn > ey : yn < ey;
    if ((xInnen && yAussen) || (xAussen && yInnen)) {
        xn = ex;
        yn = ey;
    } else if (W0 > 0 && H0 > 0) {
        // The smaller move wins; the other coordinate follows the aspect W0 : H0.
        const bool vertikal = std::fabs(ey - yn) > std::fabs(ex - xn);
        // Along the diagonal through the fixed corner: rising for corners 1 and 3.
        const double s = linksEcke == obenEcke ? 1 : -1;
        // A 40 x 20 box with corner 3 at (40, 20) dropped at (50, 40) moves 10 across and 20 down.
        // The smaller move is kept and y becomes 20 + 20 * 10 / 40 = 25, so the box is 50 x 25.
        // The test for W0 and H0 above keeps both divisions off zero.
        if (vertikal)
            yn = ey + s * H0 * (xn - ex) / W0;
        else
            xn = ex + s * W0 * (yn - ey) / H0;
    }
    // The grid comes after the aspect step, so snapping can shift the ratio a little.
    double gx = xn, gy = yn;
    owner_->Owner()->FindeGitterPunkt(xn, yn, gx, gy);
    xn = gx;
    yn = gy;
    // Left before the first setter, so a position that is not finite leaves the box unchanged.
    if (!endlich(xn, yn))
        return;
    {
        // Covers both setters, so a symbol or the marker is not in a half-moved state when its
        // font size is worked out. The block ends the lock before ChangeLinien runs.
        FontSperre sperre(owner_);
        const auto setzeX = [&] {
            const Length v = Length::fromMm(xn);
            linksEcke ? owner_->SetLinks(v) : owner_->SetRechts(v);
        };
        const auto setzeY = [&] {
            const Length v = Length::fromMm(yn);
            obenEcke ? owner_->SetOben(v) : owner_->SetUnten(v);
        };
        // Corners 1 and 3 move their horizontal edge first, 2 and 4 their vertical one.
        if (Tag == 1 || Tag == 3) {
            setzeY();
            setzeX();
        } else {
            setzeX();
            setzeY();
        }
    }
    // How far each side grew or shrank.
    const double fx = linksEcke ? (R0 - xn) / W0 : (xn - L0) / W0;
    // New size divided by old size, measured from the fixed edge: a height going from 20 to 25
    // gives 1.25. Without snapping fx and fy agree; on a grid they can differ. A side of 0 gives
    // infinity or NaN, which the test before ChangeLinien rejects.
    const double fy = obenEcke ? (B0 - yn) / H0 : (yn - T0) / H0;
    // The line factor of the table: the width ratio for the top corners, else the height's.
    const double f = obenEcke ? fx : fy;
    if (dynamic_cast<TQvImage *>(owner_))
        return;
    // Dragging past the opposite edge makes the factor zero or negative, and then the lines keep
    // their width.
    if (std::isfinite(f) && f > 0)
        owner_->ChangeLinien(f);
}

void TQvEcke::kante(int32_t x, int32_t y)
{
    const double L0 = owner_->Links().mm(), T0 = owner_->Oben().mm();
    const double R0 = owner_->Rechts().mm(), B0 = owner_->Unten().mm();
    const double W0 = R0 - L0, H0 = B0 - T0;
    TQvContainer *c = owner_->Owner();
    // Snaps a single coordinate by passing it as both x and y and taking the x result, for
    // horizontal edges as well.
    auto snap = [c](double v) {
        double gx = v, gy = v;
        c->FindeGitterPunkt(v, v, gx, gy);
        return gx;
    };
    const auto *kreis = dynamic_cast<const TqvCircle *>(owner_);
    // A true circle must keep its ratio, so a side handle moves two edges and acts like a corner:
    // 5 like corner 1, 6 like 2, 7 like 3 and 8 like 4. The opposite corner stays fixed.
    const bool rund = kreis && kreis->istkreis && W0 > 0 && H0 > 0;
    const bool gedreht = gedrehterText(owner_);
    FontSperre sperre(owner_);
    double xn = 0, yn = 0;
    switch (Tag) {
    case 5:
        yn = laenge(y - startdragy + Height() + 3, false).mm();
        if (rund) {
            // The width follows the new height, measured from the fixed right edge. With left and
            // top at 10, right and bottom at 30, a new top of 0 gives 30 - 20 * 30 / 20 = 0 for
            // the left.
            xn = R0 - W0 * (B0 - yn) / H0;
            c->FindeGitterPunkt(xn, yn, xn, yn);
            if (!endlich(xn, yn))
                return;
            owner_->SetLinks(Length::fromMm(xn));
            owner_->SetOben(Length::fromMm(yn));
        } else {
            owner_->SetOben(Length::fromMm(snap(yn)));
            // Slanted text keeps the ratio of its box too. The top is read back after snapping, so
            // the left follows the edge that was really set: in a 40 x 20 box a top lowered by 5
            // moves the left inward by 10.
            if (gedreht && H0 > 0)
                owner_->SetLinks(Length::fromMm(snap(L0 + W0 * (owner_->Oben().mm() - T0) / H0)));
        }
        break;
    case 6:
        xn = laenge(x - startdragx + Width() - 10, true).mm();
        if (rund) {
            yn = B0 - H0 * (xn - L0) / W0;
            c->FindeGitterPunkt(xn, yn, xn, yn);
            if (!endlich(xn, yn))
                return;
            owner_->SetOben(Length::fromMm(yn));
            owner_->SetRechts(Length::fromMm(xn));
        } else {
            owner_->SetRechts(Length::fromMm(snap(xn)));
            // Here the top gives way: moving the right edge outward raises it by H0 / W0 of that
            // distance.
            if (gedreht && W0 > 0)
                owner_->SetOben(Length::fromMm(snap(T0 + H0 * (R0 - owner_->Rechts().mm()) / W0)));
        }
        break;
    case 7:
        yn = laenge(y - startdragy + Height() - 10, false).mm();
        if (rund) {
            xn = L0 + W0 * (yn - T0) / H0;
            c->FindeGitterPunkt(xn, yn, xn, yn);
            if (!endlich(xn, yn))
                return;
            owner_->SetRechts(Length::fromMm(xn));
            owner_->SetUnten(Length::fromMm(yn));
        } else {
            owner_->SetUnten(Length::fromMm(snap(yn)));
            // The minus sign turns a lower bottom edge into a left edge further out, so both sides
            // grow together.
            if (gedreht && H0 > 0)
                owner_->SetLinks(Length::fromMm(snap(L0 - W0 * (owner_->Unten().mm() - B0) / H0)));
        }
        break;
    default:
        xn = laenge(x - startdragx + Width() + 3, true).mm();
        if (rund) {
            yn = T0 + H0 * (R0 - xn) / W0;
            c->FindeGitterPunkt(xn, yn, xn, yn);
            if (!endlich(xn, yn))
                return;
            owner_->SetLinks(Length::fromMm(xn));
            owner_->SetUnten(Length::fromMm(yn));
        } else {
            owner_->SetLinks(Length::fromMm(snap(xn)));
            // W0 and H0 are the sizes from before the drag. They must not be read again here,
            // since the left edge has already moved.
            if (gedreht && W0 > 0)
                owner_->SetOben(Length::fromMm(snap(T0 + H0 * (owner_->Links().mm() - L0) / W0)));
        }
        break;
    }
}

void TQvEcke::linienende(int32_t x, int32_t y)
{
    auto *linie = dynamic_cast<TQvLinie *>(owner_);
    if (!linie)
        return;
    // The line end goes to the pointer itself, without the grab offset used by ecke and kante.
    double xn = laenge(x, true).mm(), yn = laenge(y, false).mm();
    owner_->Owner()->FindeGitterPunkt(xn, yn, xn, yn);
    // Both values are saved, because the x step can swap the tags and flip startp while the y step
    // still needs the state at the start.
    const bool gesetzt = linie->startp != 0;
    const int32_t tag = Tag;
    const double altOben = linie->Oben().mm(), altUnten = linie->Unten().mm();
    // x: the end moves, or passes the other end and the two handles swap their roles.
    if (tag == 9) {
        if (linie->Rechts().mm() >= xn) {
            linie->SetLinks(Length::fromMm(xn));
        } else {
            // The other handle has to be found before this one takes tag 10, otherwise the search
            // could return this handle. Example: a line from x = 10 to 40 with its left end
            // dropped at 60 then runs from 40 to 60, and this handle is the right end.
            if (TQvEcke *andere = FindeEcke(10))
                andere->Tag = 9;
            Tag = 10;
            linie->startp = linie->startp ? 0 : 1;
            // The far edge first: the box never collapses on the way.
            const double altRechts = linie->Rechts().mm();
            linie->SetRechts(Length::fromMm(xn));
            linie->SetLinks(Length::fromMm(altRechts));
        }
    } else {
        if (linie->Links().mm() <= xn) {
            linie->SetRechts(Length::fromMm(xn));
        } else {
            if (TQvEcke *andere = FindeEcke(9))
                andere->Tag = 10;
            Tag = 9;
            linie->startp = linie->startp ? 0 : 1;
            const double altLinks = linie->Links().mm();
            linie->SetLinks(Length::fromMm(xn));
            linie->SetRechts(Length::fromMm(altLinks));
        }
    }
    // y, by the case at the start of the step.
    const bool ziehtOben = (tag == 9 && !gesetzt) || (tag == 10 && gesetzt);
    // The upper end is tag 9 without startp and tag 10 with it, matching the places given in
    // updateShape.
    if (ziehtOben) {
        if (altUnten >= yn) {
            linie->SetOben(Length::fromMm(yn));
        } else {
            linie->startp = tag == 9 ? 1 : 0;
            linie->SetUnten(Length::fromMm(yn));
            linie->SetOben(Length::fromMm(altUnten));
        }
    } else {
        if (altOben <= yn) {
            linie->SetUnten(Length::fromMm(yn));
        } else {
            linie->startp = tag == 9 ? 0 : 1;
            linie->SetOben(Length::fromMm(yn));
            linie->SetUnten(Length::fromMm(altOben));
        }
    }
}

void TQvEcke::Druecken(int32_t x, int32_t y)
{
    TQvGriff::Druecken(x, y);
    owner_->qvSizing = true;
    // The grab point is relative to the handle. ecke and kante subtract it, so the edge does not
    // jump to the pointer at the drop.
    startdragx = x;
    startdragy = y;
}

void TQvEcke::Loslassen(bool mitZiel, int32_t x, int32_t y)
{
    if (Tag > 10) {
        ownerGriffe(true);
        return;
    }
    TQvGriff::Loslassen(mitZiel, x, y);
}

void TQvEcke::nachDrop(bool mitZiel)
{
    // Cleared before UpdateShape, and also when the drop had no target.
    owner_->qvSizing = false;
    if (!mitZiel)
        return;
    owner_->UpdateShape(true);
    if (dynamic_cast<TQvImage *>(owner_) && !owner_->Markiert())
        owner_->SetMarkiert(true);
}

// ---- TQvKreuz

TQvKreuz::TQvKreuz(TQvShape *owner) : TQvGriff(owner, 0)
{
    SetCBounds(0, 0, 9, 9);
}

void TQvKreuz::updateShape()
{
    if (!owner_ || !Enabled)
        return;
    int32_t L = 0, R = 0, O = 0, U = 0;
    ownerPixel(L, R, O, U);
    // Centres the 9 pixel cross: L = 100 and R = 199 give 100 + 50 - 4 = 146, covering 146 to 154.
    SetCBounds(L + (R - L + 1) / 2 - 4, O + (U - O + 1) / 2 - 4, 9, 9);
    Visible = L != 0 || R != 0 || O != 0 || U != 0;
}

void TQvKreuz::updateOwner(int32_t x, int32_t y)
{
    int32_t L = 0, R = 0, O = 0, U = 0;
    ownerPixel(L, R, O, U);
    // The distance from the old centre to the pointer, in pixels, so the centre lands on the drop
    // point: with L = 100 and R = 199 a drop at 170 gives 20.
    const int32_t dx = x - L - (R - L + 1) / 2;
    const int32_t dy = y - O - (U - O + 1) / 2;
    if (auto *m = dynamic_cast<TqvMark *>(owner_)) {
        m->Verschiebe(dx, dy, false, false);
        return;
    }
    // Set here for a single element. For the marker, Druecken has already flagged the elements in
    // its MarkerList. nachDrop clears the flag in both cases.
    owner_->wirdgezogen = true;
    owner_->Verschiebe(dx, dy, true, false);
}

void TQvKreuz::Paint(QPainter &p) const
{
    const int32_t W = Width(), H = Height();
    p.save();
    p.translate(Left(), Top());
    p.setPen(QPen(ToFarben::ZuQColor(kGriffFarbe), 1));
    p.drawLine(0, 0, W, H);
    // Each diagonal is drawn three times, shifted by one pixel, to make the stroke thicker.
    p.drawLine(0, 1, W, H + 1);
    p.drawLine(1, 0, W + 1, H);
    p.drawLine(0, H - 1, W, -1);
    p.drawLine(0, H - 2, W - 1, -1);
    p.drawLine(1, H - 1, W, 0);
    p.restore();
}

void TQvKreuz::Druecken(int32_t x, int32_t y)
{
    if (auto *m = dynamic_cast<TqvMark *>(owner_))
        for (TQvShape *el : m->MarkerList)
            el->wirdgezogen = true;
    TQvGriff::Druecken(x, y);
}

void TQvKreuz::nachDrop(bool)
{
    if (auto *m = dynamic_cast<TqvMark *>(owner_))
        for (TQvShape *el : m->MarkerList)
            el->wirdgezogen = false;
    // The flag goes down before UpdateShape, so the refresh no longer sees a dragged element.
    owner_->wirdgezogen = false;
    owner_->UpdateShape(true);
}

// ---- TQvPunktGriff

TQvPunktGriff::TQvPunktGriff(TQvShape *owner, int32_t tag, uint32_t stift, bool fuellen)
    : TQvGriff(owner, tag), stift_(stift), fuellen_(fuellen)
{
    SetCBounds(0, 0, 5, 5);
}

void TQvPunktGriff::Paint(QPainter &p) const
{
    zeichneRahmen(p, *this, stift_, fuellen_, true);
}

void TQvPunktGriff::ZentriereAuf(Length x, Length y)
{
    // The middle pixel of the 5 pixel handle lies on the point: a point at 50 gives 48 to 52.
    SetCBounds(px(x, true) - 2, px(y, false) - 2, 5, 5);
}

// ---- TqvPLEcke

TqvPLEcke::TqvPLEcke(TQvShape *owner, int32_t tag) : TQvPunktGriff(owner, tag, 0x000000, true)
{
    qdbase::SQLMonitor(QStringLiteral("TqvPLEcke.create in"));
    // A virtual call in a constructor runs this class's own updateShape, so the handle is on its
    // point as soon as it exists, provided PANeu already holds that point.
    updateShape();
    qdbase::SQLMonitor(QStringLiteral("TqvPLEcke.create out"));
}

void TqvPLEcke::updateShape()
{
    const auto *pl = dynamic_cast<const TQvPolyLinie *>(owner_);
    // Tag is the index into PANeu, counted from 0. A handle whose point no longer exists keeps its
    // place.
    if (!pl || !Enabled || Tag < 0 || Tag >= int32_t(pl->PANeu.size()))
        return;
    const TDPoint &p = pl->PANeu[size_t(Tag)];
    ZentriereAuf(p.x, p.y);
}

void TqvPLEcke::updateOwner(int32_t x, int32_t y)
{
    auto *pl = dynamic_cast<TQvPolyLinie *>(owner_);
    if (!pl || Tag < 0 || Tag >= int32_t(pl->PANeu.size()))
        return;
    // The point is replaced without snapping to the grid. The box depends on the points, so it is
    // brought up to date before the handles are.
    pl->PANeu[size_t(Tag)] = TDPoint(laenge(x, true), laenge(y, false));
    pl->SetTopHeightLeftWidth();
    if (!pl->wirdgezogen)
        pl->UpdateEcken();
}

// ---- TQvRundung

bool TQvRundung::Zeigbar() const
{
    const auto *r = dynamic_cast<const TqvRect *>(owner_);
    return r && !r->geaendert;
}

TGriffCursor TQvRundung::Cursor() const
{
    return Tag == 1 || Tag == 3 ? TGriffCursor::GroesseNWSO : TGriffCursor::GroesseNOSW;
}

void TQvRundung::updateShape()
{
    const auto *r = dynamic_cast<const TqvRect *>(owner_);
    if (!r)
        return;
    const auto P = r->EckenMm();
    // Corner and far end of the side each grip lies on.
    static constexpr int kEcke[8] = {0, 0, 1, 1, 2, 2, 3, 3};
    // Read in pairs: each corner has two grips, one on each side that meets there. Tag 4 lies on
    // the side from corner 1 to corner 2; if that side runs from (40, 0) to (40, 20) and qvrR is
    // 5, the grip is at (40, 5).
    static constexpr int kZiel[8] = {3, 1, 0, 2, 1, 3, 2, 0};
    if (Tag < 1 || Tag > 8)
        return;
    const QPointF C = P[kEcke[Tag - 1]], D = P[kZiel[Tag - 1]];
    const double l = std::hypot(D.x() - C.x(), D.y() - C.y());
    // Written this way round, the test also stops on NaN. A side without length has no direction,
    // so the grip keeps its place.
    if (!(l > 0))
        return;
    const QPointF q = C + r->qvrR * (D - C) / l;
    if (!endlich(q.x(), q.y()))
        return;
    ZentriereAuf(Length::fromMm(q.x()), Length::fromMm(q.y()));
}

void TQvRundung::updateOwner(int32_t x, int32_t y)
{
    auto *r = dynamic_cast<TqvRect *>(owner_);
    if (!r || Tag < 1 || Tag > 8)
        return;
    // A vertical diagonal has no finite slope, so the radius is left alone.
    if (r->qvrP1x == r->qvrP3x || r->qvrP4x == r->qvrP2x)
        return;
    const auto P = r->EckenMm();
    const double m1 = (P[0].y() - P[2].y()) / (P[0].x() - P[2].x());
    const double m2 = (P[1].y() - P[3].y()) / (P[1].x() - P[3].x());
    if (m1 == 0 || m2 == 0 || !endlich(m1, m2))
        return;
    double o = laenge(x, true).mm(), t = laenge(y, false).mm();
    // The corner the grip's sides meet at, and the slope of its diagonal.
    const int ecke = std::clamp((Tag + 1) / 2, 1, 4) - 1;
    const double cx = P[size_t(ecke)].x(), cy = P[size_t(ecke)].y();
    const double s = (ecke % 2 == 0 ? m1 : m2) * (ecke < 2 ? 1 : -1);
    if (std::fabs(o - cx) > std::fabs(t - cy))
        t = cy + (o - cx) / s;
    else
        o = cx + (t - cy) / s;
    // The radius is the distance from the corner to the adjusted point. On a square, a pointer 3
    // mm across and 2 mm down counts as 3 and 3, which gives about 4.24 mm.
    double R = std::hypot(cx - o, cy - t);
    if (!std::isfinite(R))
        return;
    if (R < 0)
        R = 0;
    // At most half of the shortest side, so the roundings at both ends of a side cannot overlap: a
    // 40 x 20 rectangle stops at 10.
    for (size_t i = 0; i < 4; ++i) {
        const QPointF d = P[(i + 1) % 4] - P[i];
        R = std::min(R, std::hypot(d.x(), d.y()) / 2);
    }
    r->qvrR = R;
    if (!r->wirdgezogen)
        r->UpdateEcken();
}

// ---- TQvArcEck

void TQvArcEck::updateShape()
{
    const auto *c = dynamic_cast<const TqvCircle *>(owner_);
    if (!c || !Enabled)
        return;
    const double a = c->qvWidth.mm() / 2, b = c->qvHeight.mm() / 2;
    if (a == 0 || b == 0)
        return;
    // Radians, measured from the positive x axis. The sheet's y axis points down, so a growing
    // angle runs clockwise.
    const double W = Tag == 1 ? c->qvcWinkel1 : c->qvcWinkel2;
    const double x = c->qvLeft.mm() + a + a * std::cos(W);
    const double y = c->qvTop.mm() + b + b * std::sin(W);
    if (!endlich(x, y))
        return;
    ZentriereAuf(Length::fromMm(x), Length::fromMm(y));
    Visible = true;
}

void TQvArcEck::updateOwner(int32_t x, int32_t y)
{
    auto *c = dynamic_cast<TqvCircle *>(owner_);
    if (!c)
        return;
    const double cx = (c->qvLeft + c->qvWidth / 2).mm(), cy = (c->qvTop + c->qvHeight / 2).mm();
    const double mx = laenge(x, true).mm(), my = laenge(y, false).mm();
    const double r = std::hypot(mx - cx, my - cy);
    if (!(r > 0))
        return; // on the centre: no direction
    // Rounding can push the quotient just past 1, where acos would return NaN. acos covers only
    // the lower half of the circle; for a pointer above the centre the angle is taken from the
    // full turn, so straight up gives 2 pi - pi / 2 = 3 pi / 2.
    double W = std::acos(std::clamp((mx - cx) / r, -1.0, 1.0));
    if (cy > my)
        W = k2Pi - W;
    if (!std::isfinite(W))
        return;
    (Tag == 1 ? c->qvcWinkel1 : c->qvcWinkel2) = W;
    // Two equal angles are both stored as 0, wherever on the circle they met.
    if (c->qvcWinkel1 == c->qvcWinkel2)
        c->qvcWinkel1 = c->qvcWinkel2 = 0;
    if (!c->wirdgezogen)
        c->UpdateEcken();
}

// ---- TQvPHEcke

bool TQvPHEcke::Zeigbar() const
{
    return owner_->Height() > 30;
}

TGriffCursor TQvPHEcke::Cursor() const
{
    return eckCursor(Tag, TGriffCursor::GroesseWO);
}

void TQvPHEcke::updateShape()
{
    auto *ph = dynamic_cast<TQvPlatzhalter *>(owner_);
    if (!ph || !Enabled)
        return;
    qdbase::SQLMonitor(QStringLiteral("TQvPHEcke.updateShape in"));
    // The grips are computed for upright text, so slanted text shows none.
    if (ph->Schraeg()) {
        Visible = false;
        qdbase::SQLMonitor(QStringLiteral("TQvPHEcke.updateShape out"));
        return;
    }
    int32_t L = 0, R = 0, O = 0, U = 0;
    ownerPixel(L, R, O, U);
    int32_t tw = 0, th = 0;
    ph->getTextWidthheight(tw, th);
    int32_t TL = 0, TR = 0, CX = 0, TT = 0, TB = 0, CY = 0;
    // The grips surround the text, not the element. The low four bits of phFormat hold the
    // horizontal alignment and the next four the vertical one, so 0x12 means right-aligned and
    // vertically centred. Centred text 40 wide between L = 100 and R = 199 runs from 130 to 170.
    switch (ph->phFormat & 0x0F) {
    case 1:
        CX = L + (R - L + 1) / 2, TL = CX - tw / 2, TR = CX + tw / 2;
        break;
    case 2:
        TL = R - tw, TR = R, CX = R - tw / 2;
        break;
    default:
        TL = L, TR = L + tw, CX = L + tw / 2;
        break;
    }
    switch ((ph->phFormat >> 4) & 0x0F) {
    case 1:
        CY = O + (U - O + 1) / 2, TT = CY - th / 2, TB = CY + th / 2;
        break;
    case 2:
        TT = U - th, TB = U, CY = U - th / 2;
        break;
    default:
        TT = O, TB = O + th, CY = O + th / 2;
        break;
    }
    const int32_t w = 5, h = 5;
    int32_t gx = TL, gy = TT;
    switch (Tag) {
    case 1:
        gx = TL, gy = TT;
        break;
    case 2:
        gx = TR - w, gy = TT;
        break;
    case 3:
        gx = TR - w, gy = TB - h;
        break;
    case 4:
        gx = TL, gy = TB - h;
        break;
    case 5:
        gx = CX - 2, gy = TT;
        break;
    case 6:
        gx = TR - w, gy = CY - 2;
        break;
    case 7:
        gx = CX - 2, gy = TB - h;
        break;
    default:
        gx = TL, gy = CY - 2;
        break;
    }
    SetCBounds(gx, gy, w, h);
    Visible = true;
    qdbase::SQLMonitor(QStringLiteral("TQvPHEcke.updateShape out"));
}

void TQvPHEcke::updateOwner(int32_t x, int32_t y)
{
    auto *ph = dynamic_cast<TQvPlatzhalter *>(owner_);
    if (!ph)
        return;
    // n divides the text width below, so an empty caption ends here.
    const qsizetype n = ph->Getcaption().size();
    if (n == 0)
        return;
    const double P1x = ph->qvrP1x.mm(), P2x = ph->qvrP2x.mm(), P1y = ph->qvrP1y.mm(),
                 P4y = ph->qvrP4y.mm();
    const int ha = ph->phFormat & 0x0F, va = (ph->phFormat >> 4) & 0x0F;
    // The far side of the grip after the drop: grabbed at 2 and dropped at 200 with size 5, it
    // gives 200 + 5 - 2 + 1 = 204.
    auto fern = [](int32_t p, int32_t groesse, int32_t druck) { return p + groesse - druck + 1; };
    const double xf = laenge(fern(x, Width(), startdragx), true).mm();
    const double yf = laenge(fern(y, Height(), startdragy), false).mm();
    const double xr = laenge(x, true).mm(), yr = laenge(y, false).mm();
    // A value outside the element falls back to the given edge, not to the nearest one: a left
    // grip dropped beyond the right edge counts as the left edge.
    auto inX = [&](double v, double sonst) { return v < P1x || v > P2x ? sonst : v; };
    auto inY = [&](double v, double sonst) { return v < P1y || v > P4y ? sonst : v; };
    double fw = ph->Fontwidth, fh = ph->Fontheight;
    // The alignment decides which edge stays fixed. With the element from 0 to 100, ten characters
    // and the left edge at 20, centred text gets 2 * (100 - 50 - 20) / 10 = 6 per character and
    // right-aligned text 80 / 10 = 8. Left-aligned text is fixed at this edge and keeps its width.
    auto linkeKante = [&](double v) {
        const double Ls = inX(v, P1x);
        if (ha == 1)
            fw = 2 * (P2x - (P2x - P1x) / 2 - Ls) / double(n);
        else if (ha == 2)
            fw = (P2x - Ls) / double(n);
    };
    // The mirror of linkeKante: right-aligned text is fixed here and does not change.
    auto rechteKante = [&](double v) {
        const double Rs = inX(v, P2x);
        if (ha == 0)
            fw = (Rs - P1x) / double(n);
        else if (ha == 1)
            fw = 2 * (Rs - P1x - (P2x - P1x) / 2) / double(n);
    };
    // The same scheme for the height, but undivided: Fontheight is the height of the whole text.
    auto obereKante = [&](double v) {
        const double Ts = inY(v, P1y);
        if (va == 1)
            fh = 2 * (P4y - (P4y - P1y) / 2 - Ts);
        else if (va == 2)
            fh = P4y - Ts;
    };
    auto untereKante = [&](double v) {
        const double Bs = inY(v, P4y);
        if (va == 0)
            fh = Bs - P1y;
        else if (va == 1)
            fh = 2 * (Bs - (P1y + (P4y - P1y) / 2));
    };
    switch (Tag) {
    case 1:
        linkeKante(xf), obereKante(yf);
        break;
    case 2:
        rechteKante(xf), obereKante(yr);
        break;
    case 3:
        rechteKante(xf), untereKante(yf);
        break;
    case 4:
        linkeKante(xr), untereKante(yf);
        break;
    case 5:
        obereKante(yf);
        break;
    case 6:
        rechteKante(xf);
        break;
    case 7:
        untereKante(yf);
        break;
    default:
        linkeKante(xf);
        break;
    }
    // Reached when a grip crosses the fixed point: centred text from 0 to 100 with its left edge
    // dropped at 60 would get a negative width.
    if (!std::isfinite(fw) || fw <= 0)
        fw = 1;
    if (!std::isfinite(fh) || fh <= 0)
        fh = 1;
    ph->Fontwidth = fw;
    ph->Fontheight = fh;
    // From now on passeTextAn skips this placeholder, so a later change of its box does not
    // overwrite the size set here.
    ph->phAutosize = false;
}

void TQvPHEcke::Druecken(int32_t x, int32_t y)
{
    TQvGriff::Druecken(x, y);
    startdragx = x;
    startdragy = y;
    owner_->qvSizing = true;
}

void TQvPHEcke::nachDrop(bool)
{
    owner_->qvSizing = false;
}

// ---- TqvDrehung

TqvDrehung::TqvDrehung(TQvBlatt *blatt, TQvShape *element, const QRect &flaeche)
    : aktelement(element), blatt_(blatt)
{
    // mitte reads the element, so the constructor needs one that is not null.
    const QPoint c = mitte();
    // The preferred place is 70 to the right of the centre, or 10 inside the right border of the
    // area. If that is less than 50 from the centre, the knob goes to the left: with the centre at
    // 500 and the border at 540, 570 becomes 530 and then 430.
    int32_t l = c.x() + 70;
    if (l > flaeche.right())
        l = flaeche.right() - 10;
    if (l < c.x() + 50)
        l = c.x() - 70;
    if (l < flaeche.left())
        l = flaeche.left() + 10;
    int32_t t = c.y() - 70;
    if (t < flaeche.top())
        t = flaeche.top() + 10;
    Ecke = QRect(l, t, kGroesse, kGroesse);
}

TqvDrehung::~TqvDrehung()
{
    // The element must still exist at this point, unless aktelement has been set to null before.
    if (aktelement)
        aktelement->_EnableEcken(true);
}

QPoint TqvDrehung::mitte() const
{
    return {aktelement->Left() + aktelement->Width() / 2,
            aktelement->Top() + aktelement->Height() / 2};
}

bool TqvDrehung::TrifftEcke(int32_t x, int32_t y) const
{
    return Ecke.contains(x, y);
}

namespace {

// The angle of p about c, clockwise on the sheet from the positive x axis; none on c.
bool winkelUm(QPoint c, QPoint p, double &w)
{
    const double dx = p.x() - c.x(), dy = p.y() - c.y();
    const double r = std::hypot(dx, dy);
    if (!(r > 0))
        return false;
    w = std::acos(std::clamp(dx / r, -1.0, 1.0));
    if (c.y() > p.y())
        w = k2Pi - w;
    return std::isfinite(w);
}

} // namespace

bool TqvDrehung::DragOver(int32_t x, int32_t y)
{
    if (!aktelement)
        return false;
    if (blatt_)
        blatt_->SetGeaendertVermerk(true);
    const QPoint c = mitte();
    const auto eckMitte = [this] {
        return QPoint(Ecke.left() + Ecke.width() / 2, Ecke.top() + Ecke.height() / 2);
    };
    double a0 = 0, a1 = 0;
    if (!winkelUm(c, eckMitte(), a0))
        return false;
    // The move has to lie between the two measurements: a0 belongs to the old place of the knob,
    // a1 to the place under the pointer.
    Ecke.moveTo(x - Ecke.width() / 2, y - Ecke.height() / 2);
    if (!winkelUm(c, eckMitte(), a1))
        return false;
    // The change since the previous step, not an absolute angle. Passing the positive x axis gives
    // a large value such as 0.1 - 6.2 = -6.1, which as a rotation equals about +0.18.
    const double d = a1 - a0;
    if (d == 0)
        return false;
    aktelement->SetWinkel(d);
    return true;
}

void TqvDrehung::Paint(QPainter &p) const
{
    p.save();
    const QPoint c = mitte();
    const QPoint g(Ecke.left() + Ecke.width() / 2, Ecke.top() + Ecke.height() / 2);
    p.setPen(QPen(Qt::blue, 1));
    // Drawn before the knob, whose white filling then covers the end of the line.
    p.drawLine(c, g);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(Ecke.adjusted(0, 0, -1, -1));
    p.restore();
}

} // namespace qdlabel
