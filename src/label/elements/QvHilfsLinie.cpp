/*
 * Shows a help line as a narrow strip on the sheet: one axis covers the whole underlay, the other
 * holds the line's place. The millimetre edges are the lasting state; SetLeftWidth and
 * SetTopHeight derive the pixel strip from them, and DoPaint draws the line inside that strip.
 * EnableEingabe prepares the property panel and makes the line its object, after which
 * InEigenschaften fills the fields and EigenschaftenZuweisen takes them back. horiz picks the axis
 * throughout, and a loaded line with a value other than 0 or 1 is neither painted nor hit.
 */
#include "label/elements/QvHilfsLinie.h"

#include "label/elements/MaskenEditorRec.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvIntern.h"

namespace qdlabel {

TQvHilfsLinie::TQvHilfsLinie(TQvContainer *AOwner, int32_t X, int32_t Y, int32_t _horiz)
    : Art(AOwner)
{
    // -1 is mapped by hand because a plain cast to uint8_t would make it 255, which is no known
    // direction.
    horiz = _horiz == -1 ? kVertikal : uint8_t(_horiz);
    // With kLadePos in both coordinates the edges, cursor and pen are left for Load to fill.
    if ((X != kLadePos || Y != kLadePos) && AufBlatt()) {
        const QRectF umriss = Owner()->UmrissMm();
        if (horiz == kHorizontal) {
            SetLinks(Length());
            SetRechts(Length::fromMm(umriss.width()));
            SetOben(KonvPix2mm(Y, false, true, false));
            SetUnten(Oben() + KonvPix2mm(10, false, true, false));
        } else {
            SetOben(Length());
            SetUnten(Length::fromMm(umriss.height()));
            SetLinks(KonvPix2mm(X, true, true, false));
            SetRechts(Links() + KonvPix2mm(10, true, true, false));
        }
        setzeCursor();
        Pen.Style = psSolid;
        Pen.Color = clBlue;
    }
}

TQvHilfsLinie::TQvHilfsLinie(const TQvHilfsLinie &sh, TQvContainer *NeuOwner)
    : Art(sh, NeuOwner), horiz(sh.horiz), Cursor(sh.Cursor)
{
}

// The cursor shows the direction the line can move in, not the one it runs in: a horizontal line
// moves up and down. It must be set again whenever horiz changes.
void TQvHilfsLinie::setzeCursor()
{
    Cursor = horiz == kHorizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor;
}

// Across its direction a vertical line gets a strip of 10 pixels that starts 6 before its place. A
// left edge at pixel 200 gives left 194 and width 10, and DoPaint draws at offset 5, which is
// pixel 199. A horizontal line takes the underlay's pixels instead of its own edges.
void TQvHilfsLinie::SetLeftWidth()
{
    if (!AufBlatt())
        return;
    int32_t l = Konvmm2Pix(Links(), true, true, false);
    int32_t w = Konvmm2Pix(Rechts() - Links(), true, true, true) + 1;
    if (horiz == kHorizontal) {
        l = Owner()->UntergrundLeft();
        w = Owner()->UntergrundWidth();
    } else if (horiz == kVertikal) {
        l -= 6;
        w = 10;
    }
    // These are kept even while dontupdate holds back SetCBounds, so that the new bounds can be
    // applied later in one step.
    iLeft = l;
    iWidth = w;
    if (!dontupdate)
        SetCBounds(l, Top(), w, Height());
}

// The counterpart for the other axis: here the horizontal line gets the 10 pixel strip and the
// vertical one the underlay's height. The strip's size does not depend on the distance between
// Oben and Unten, so a line with equal edges can still be clicked.
void TQvHilfsLinie::SetTopHeight()
{
    if (!AufBlatt())
        return;
    int32_t t = Konvmm2Pix(Oben(), false, true, false);
    int32_t h = Konvmm2Pix(Unten() - Oben(), false, true, true) + 1;
    if (horiz == kVertikal) {
        t = Owner()->UntergrundTop();
        h = Owner()->UntergrundHeight();
    } else if (horiz == kHorizontal) {
        t -= 6;
        h = 10;
    }
    iTop = t;
    iHeight = h;
    if (!dontupdate)
        SetCBounds(Left(), t, Width(), h);
}

// The part of the movement along the line is dropped before the base class sees it: a drag by (30,
// 12) moves a horizontal line by (0, 12).
void TQvHilfsLinie::Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett)
{
    if (horiz == kHorizontal)
        deltax = 0;
    else
        deltay = 0;
    TQvShape::Verschiebe(deltax, deltay, auchnachfolger, komplett);
}

// Edges count as inside, as in the list's own bounds test, so a strip 10 pixels wide takes offsets
// 0 to 10.
bool TQvHilfsLinie::PointInShape(int32_t x, int32_t y)
{
    return Visible && AufBlatt() && richtungBekannt() && x >= 0 && y >= 0 && x <= Width() &&
           y <= Height();
}

// The cast gives null for any owner that is not a sheet, and for no owner, so the panel calls end
// early there.
bool TQvHilfsLinie::imEditor() const
{
    const auto *blatt = dynamic_cast<const TQvBlatt *>(Owner());
    return blatt && blatt->Panel && blatt->ME_aktiv && richtungBekannt();
}

void TQvHilfsLinie::EnableEingabe(EditorPanelState &panel)
{
    if (!imEditor())
        return;
    const bool vertikal = horiz == kVertikal;
    TMaskenEditorVisuRec &v = panel.Visu;
    // Only the position across the line can be edited: left for a vertical line, top for a
    // horizontal one.
    v.eLinks_en = vertikal;
    v.eOben_en = !vertikal;
    v.btnFarbeUmriss_en = v.btnFarbeUmriss_vis = v.eStyle_en = v.eStyle_vis = true;
    v.panelFarbeUmrissUntergrund_vis = true;
    v.GroupBoxFarben_Caption = QStringLiteral(" Linien und Farben ");
    v.eBreite_en = v.eHoehe_en = v.eBreiteProz_en = v.eHoeheproz_en = false;
    v.eLinie_en = v.eWinkel_en = v.btnWinkel_en = v.btnFarbeVoll_en = false;
    v.CheckTransparent_en = v.eSchriftbox_en = v.eSchrifttyp_en = false;
    v.eMPx_en = v.eMPy_en = false;
    v.lMPx1_en = v.lMPx2_en = v.lMPy1_en = v.lMPy2_en = false;
    v.eSGroesse_en = v.eSGroesse_vis = v.lSGroesse_en = v.lSGroesse_vis = false;
    v.PanelText_en = v.PanelText_vis = v.PanelTextfeld_en = v.PanelTextfeld_vis = false;
    spezialfelderAus(v);
    v.eFormat_en = v.eFormat_vis = v.lFormat_vis = false;
    v.eHoriz_en = v.eHoriz_vis = v.eVertikal_en = v.eVertikal_vis = false;
    v.eDSNummer_en = v.eDSNummer_vis = v.lDSNummer_vis = false;
    v.lFeldindex_vis = false;
    v.lOptionenNur_vis = v.lOptionenNicht_vis = v.lOptionenOptional_vis = false;
    // A line has neither size nor scale: the fields show, disabled, without the percentages.
    v.ZeigeGroesse(true);
    v.eBreiteProz_vis = v.lBreiteProz_vis = v.eHoeheproz_vis = v.lHoeheproz_vis = false;
    v.btnSchlossAuf_vis = v.btnSchlossZu_vis = false;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmLschen_en = m.mmPosition_en = true;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = true;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmEinfgen_en = m.mmDuplizieren_en = false;
    m.mmDrehen_en = m.mmGroesse_en = m.mmText_en = m.mmtextFormatieren_en = false;
    m.mmSymbolAufloesen_en = m.mmOptionen_en = false;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
    v.btnOptionenNur1_en = v.btnOptionenNur2_en = v.btnOptionenNicht1_en = false;
    v.btnOptionenNicht2_en = v.btnOptionenOptional1_en = v.btnOptionenOptional2_en = false;
    panel.Changed.LoescheAenderungen();
    // InEigenschaften writes nothing until the panel's object is this line.
    panel.Objekt = this;
}

void TQvHilfsLinie::EigenschaftenZuweisen(EditorPanelState &panel)
{
    // InEigenschaften sets this lock while it fills the fields, so an assignment triggered by that
    // filling ends here.
    if (!imEditor() || panel.Changed.ChangeGesperrt)
        return;
    const TMaskenEditorDatenRec &d = panel.Daten;
    Pen.Color = d.FarbeUmriss;
    Pen.Style = Nr2Penstyle_(d.eStyle);
    // The line keeps its extent along its direction; only its place across moves.
    if (horiz == kVertikal) {
        // The width is taken before SetLinks changes the left edge: a line from 50 to 52 mm with
        // 80 entered ends up from 80 to 82.
        const Length breite = Rechts() - Links();
        SetLinks(Length::fromMm(d.eLinks));
        SetRechts(Links() + breite);
    } else {
        const Length hoehe = Unten() - Oben();
        SetOben(Length::fromMm(d.eOben));
        SetUnten(Oben() + hoehe);
    }
    // Writes the line's resulting values back, so that the panel shows what the line now holds.
    InEigenschaften(panel);
    UpdateEcken();
}

void TQvHilfsLinie::InEigenschaften(EditorPanelState &panel)
{
    if (wirdgezogen || beimladen || panel.Objekt != this || !AufBlatt() || !imEditor())
        return;
    // The earlier lock state is remembered and restored at the end, so a caller that already held
    // the lock keeps it.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    // The coordinate along the line is shown as 0, matching its disabled field.
    d.eLinks = horiz == kHorizontal ? 0 : Links().mm();
    d.eOben = horiz == kVertikal ? 0 : Oben().mm();
    d.eBreite = d.eHoehe = d.eBreiteProz = d.eHoeheProz = 0;
    d.eWinkel = d.eLinie = d.eMPx = d.eMPy = 0;
    panel.OrigBreite = panel.OrigHoehe = 0;
    d.FarbeVoll = clBtnFace;
    d.FarbeUmriss = Pen.Color;
    d.Transparent = true;
    d.eStyle = Penstyle2Nr_(Pen.Style);
    d.Spezial = false;
    d.Gradientstartcolor = d.Gradientendcolor = clBtnFace;
    d.gradientwidth = d.FarbeVollWidth;
    TMaskenEditorVisuRec &v = panel.Visu;
    v.lOptionenNur_caption.clear();
    v.lOptionenNicht_caption.clear();
    v.lOptionenOptional_caption.clear();
    panel.Changed.ChangeGesperrt = alt;
}

void TQvHilfsLinie::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!AufBlatt())
        return;
    // x and y count from the underlay's corner, so its offset is added before the conversion from
    // sheet pixels.
    const QRectF umriss = Owner()->UmrissMm();
    if (horiz == kHorizontal) {
        SetLinks(Length::fromMm(umriss.left()));
        SetRechts(Length::fromMm(umriss.left() + umriss.width()));
        SetOben(KonvPix2mm(y + Owner()->UntergrundTop(), false, true, false));
        SetUnten(Oben());
    } else if (horiz == kVertikal) {
        SetOben(Length::fromMm(umriss.top()));
        SetUnten(Length::fromMm(umriss.top() + umriss.height()));
        SetLinks(KonvPix2mm(x + Owner()->UntergrundLeft(), true, true, false));
        SetRechts(Links());
    }
}

void TQvHilfsLinie::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty)
{
    if (mode != kModusBildschirm)
        return;
    canvas.Pen.Width = 1;
    canvas.Pen.Style = Pen.Style;
    canvas.Pen.Mode = pmCopy;
    // A marked line turns red, which is its only sign of selection as it has no grips.
    canvas.Pen.Color = FMarkiert ? clRed : Pen.Color;
    if (horiz == kHorizontal) {
        canvas.MoveTo(-startx, 5 - starty);
        canvas.LineTo(Width() - startx, 5 - starty);
    } else if (horiz == kVertikal) {
        canvas.MoveTo(5 - startx, -starty);
        canvas.LineTo(5 - startx, Height() - starty);
    }
}

void TQvHilfsLinie::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    // Load begins at the direction byte, so its caller must already have consumed the type
    // character written here.
    SaveChar(kTypHilfsLinie, LBB, AktIndex, Zaehlen);
    SaveByte(horiz, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvHilfsLinie::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                         TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    int32_t version = 0;
    if (!LoadByte(horiz, LBB, AktIndex, MaxIndex) || !LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    // The cursor is not stored and has to follow the direction just read.
    setzeCursor();
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

} // namespace qdlabel
