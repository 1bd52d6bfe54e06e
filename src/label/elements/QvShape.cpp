/*
 * Holds the behaviour that label elements share: a box whose edges are lengths in millimetres, and
 * a pixel box derived from them by converters bound to the owning container. Moving, stretching,
 * loading and the property panel set the edges; the pixel box follows through UpdateShape and is
 * what painting on screen clips to. The kind of container decides much: marking, handles, grid and
 * panel work on a sheet, while a preview cell fixes the element's page, row and column.
 * EnableEingabe has to run before the panel is filled, because it makes the element the panel's
 * object. Save and Load must keep the same field order.
 */
#include "label/elements/QvShape.h"

#include "base/BaseHooks.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvIntern.h"
#include "label/elements/MaskenEditorRec.h"
#include "projects/dbProjectBase.h"
#include "projects/dbProjectTabelle.h"
#include "base/Farben.h"
#include "base/Sprache.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qdlabel {

// Leaves the visibility of the three number labels alone; EnableEingabe switches those off itself
// right after calling this.
void spezialfelderAus(TMaskenEditorVisuRec &v)
{
    v.CheckSpezial_en = v.CheckSpezial_vis = v.CheckSpezial2_en = v.CheckSpezial2_vis = false;
    v.eSpezial1_en = v.eSpezial2_en = v.eSpezial3_en = false;
    v.eSpezial1_vis = v.eSpezial2_vis = v.eSpezial3_vis = false;
    v.CheckSpezial_caption.clear();
    v.CheckSpezial2_caption.clear();
    v.lSpezial1_caption.clear();
    v.lSpezial2_caption.clear();
    v.lSpezial3_caption.clear();
}

// Has to come after the common EnableEingabe, which sets these same switches from the lock and
// would bring the font group back.
void ohneSchrift(EditorPanelState &panel)
{
    TMaskenEditorVisuRec &v = panel.Visu;
    v.GroupBoxSchrift_vis = false;
    v.eSchriftbox_en = v.eSchrifttyp_en = v.eSGroesse_en = v.lSGroesse_en = false;
    v.eSGroesse_vis = v.lSGroesse_vis = false;
    panel.Menu.mmText_en = panel.Menu.mmtextFormatieren_en = false;
}

// One flag serves for both enabled and visible, while the caption is set even when the field stays
// hidden.
void zeigeSpezial(TMaskenEditorVisuRec &v, Spezialfeld f, const QString &caption, bool frei)
{
    switch (f) {
    case Spezialfeld::Check:
        v.CheckSpezial_en = v.CheckSpezial_vis = frei;
        v.CheckSpezial_caption = caption;
        break;
    case Spezialfeld::Check2:
        v.CheckSpezial2_en = v.CheckSpezial2_vis = frei;
        v.CheckSpezial2_caption = caption;
        break;
    case Spezialfeld::Zahl1:
        // The number fields have a separate label whose visibility must follow the field,
        // otherwise a caption would stand beside nothing.
        v.eSpezial1_en = v.eSpezial1_vis = v.lSpezial1_vis = frei;
        v.lSpezial1_caption = caption;
        break;
    case Spezialfeld::Zahl2:
        v.eSpezial2_en = v.eSpezial2_vis = v.lSpezial2_vis = frei;
        v.lSpezial2_caption = caption;
        break;
    case Spezialfeld::Zahl3:
        v.eSpezial3_en = v.eSpezial3_vis = v.lSpezial3_vis = frei;
        v.lSpezial3_caption = caption;
        break;
    }
}

// For elements without fill and turning. It borrows the second and third number fields for two
// angles, so it must run after EnableEingabe, which clears the special fields.
void nurUmrissMitWinkeln(EditorPanelState &panel, bool frei)
{
    ohneSchrift(panel);
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eWinkel_en = v.btnWinkel_en = v.btnFarbeVoll_en = v.eStyle_en = false;
    v.CheckTransparent_en = false;
    panel.Menu.mmDrehen_en = false;
    const QString dp = QStringLiteral(":");
    zeigeSpezial(v, Spezialfeld::Zahl2, Sprachtext(QStringLiteral("Horiz.Winkel")) + dp, frei);
    zeigeSpezial(v, Spezialfeld::Zahl3, Sprachtext(QStringLiteral("Vert.Winkel")) + dp, frei);
}

// The same condition that ShapeInEigenschaften tests: the panel may show an element's values only
// when the element is its current object, lies on a sheet and is neither being loaded nor dragged.
bool PanelZeigt(const TQvShape &e, const EditorPanelState &panel)
{
    return !e.beimladen && !e.wirdgezogen && panel.Objekt == &e && e.Owner() &&
           e.Owner()->ContainerArt() == TQvContainerArt::Blatt;
}

// The static inside the function is built on first use, so a function can be installed here from
// another module's start-up code whatever the order of initialisation. The two seams below work
// the same way.
qdbase::Seam<NurNichtWennFunc> &NurNichtWennErfuellt()
{
    static qdbase::Seam<NurNichtWennFunc> seam;
    return seam;
}

// Called with 1, 2 or 3 for the three option captions of the panel; while nothing is installed the
// captions are empty.
qdbase::Seam<QString(TdbProjectBase *, TQvShape &, uint8_t)> &MaskenOptionAnzeige()
{
    static qdbase::Seam<QString(TdbProjectBase *, TQvShape &, uint8_t)> seam;
    return seam;
}

qdbase::Seam<void(TQvContainer &owner)> &NachfolgerAnpassung()
{
    static qdbase::Seam<void(TQvContainer &)> seam;
    return seam;
}

// The returned function keeps the bare container pointer, so it must not be called after the
// container is gone. Without a container it is empty, and Konvmm2Pix then answers 0.
TqvKonvmm2PixFunc KonvMm2PixVon(TQvContainer *c)
{
    if (!c)
        return {};
    return [c](Length e, bool h, bool f, bool a) { return c->ikonvmm2Pix(e, h, f, a); };
}

TqvKonvPix2mmFunc KonvPix2mmVon(TQvContainer *c)
{
    if (!c)
        return {};
    return [c](int32_t i, bool h, bool f, bool a) { return c->ikonvPix2mm(i, h, f, a); };
}

// Sets both edges of one axis in the order that keeps them from crossing; the sign of d is the
// direction of the move. For a box from 10 to 30 going to 40 to 60, d is above 0 and the far edge
// goes to 60 first; setting 40 first would put the near edge past 30. With d equal to 0 neither
// edge is set.
void setzeKantenpaar(TQvShape &m, bool horiz, double d, double a, double z)
{
    const auto anfang = [&] {
        horiz ? m.SetLinks(Length::fromMm(a)) : m.SetOben(Length::fromMm(a));
    };
    const auto ende = [&] {
        horiz ? m.SetRechts(Length::fromMm(z)) : m.SetUnten(Length::fromMm(z));
    };
    if (d > 0) {
        ende();
        anfang();
    } else if (d < 0) {
        anfang();
        ende();
    }
}

void TQvContainer::AnpassungNachfolger()
{
    if (auto &f = NachfolgerAnpassung())
        f(*this);
}

// An element without a container is allowed: it has no converters, so its conversions give zero.
// On a sheet it starts with the container's current pen and brush, in a preview cell it remembers
// its place.
TQvShape::TQvShape(TQvContainer *AOwner) : owner_(AOwner)
{
    beimladen = true;
    if (owner_) {
        OnKonvmm2Pix = KonvMm2PixVon(owner_);
        OnKonvPix2mm = KonvPix2mmVon(owner_);
        // The position is noted now because the container's current cell moves on; the conversions
        // later use it to set the container back to this cell.
        if (owner_->ContainerArt() == TQvContainerArt::VorschauZelle) {
            Seite = owner_->Seite();
            Zeile = owner_->AktZeile();
            Spalte = owner_->AktSpalte();
        }
        if (owner_->ContainerArt() == TQvContainerArt::Blatt) {
            TQvPen pen;
            TQvBrush brush;
            double linie = 0;
            // When the container has no current pen, the defaults stay. The pen's width is not
            // taken over, since SetzeLinienStift works it out from Linienstaerke.
            if (owner_->AktStift(pen, brush, linie)) {
                Brush = brush;
                Pen.Style = pen.Style;
                Pen.Mode = pen.Mode;
                Pen.Color = pen.Color;
                Linienstaerke = linie;
            }
        }
    }
    beimladen = false;
}

// The delegated constructor runs first, so the container's pen and brush are replaced by those of
// sh. Without a new container the copy belongs to the container of sh. Marking and handles are not
// taken over.
TQvShape::TQvShape(const TQvShape &sh, TQvContainer *NeuOwner)
    : TQvShape(NeuOwner ? NeuOwner : sh.owner_)
{
    NurWennListe = sh.NurWennListe;
    NichtwennListe = sh.NichtwennListe;
    Brush = sh.Brush;
    Pen = sh.Pen;
    Font = sh.Font;
    StartX = sh.StartX;
    StartY = sh.StartY;
    StartDragX = sh.StartDragX;
    StartDragY = sh.StartDragY;
    Linienstaerke = sh.Linienstaerke;
    // Copies the pixel box alone; no edge in millimetres is set here.
    SetCBounds(sh.bLeft_, sh.bTop_, sh.bWidth_, sh.bHeight_);
    iLeft = sh.iLeft;
    iTop = sh.iTop;
    iWidth = sh.iWidth;
    iHeight = sh.iHeight;
    Tag = sh.Tag;
    gesperrt = sh.gesperrt;
    Brushcolor2 = sh.Brushcolor2;
    Brushcolor3 = sh.Brushcolor3;
    colorTrenner1 = sh.colorTrenner1;
    ColorTrenner2 = sh.ColorTrenner2;
    Farbverlauf = sh.Farbverlauf;
    // The converters are those of the container the copy lies on.
}

TQvShape::~TQvShape() = default;

// Also the null check for owner_: code that has passed it may use owner_ directly.
bool TQvShape::AufBlatt() const
{
    return owner_ && owner_->ContainerArt() == TQvContainerArt::Blatt;
}

// Changes the pixel box alone. The edges in millimetres stay as they are, so the next conversion
// from them overrides what is set here.
void TQvShape::SetCBounds(int32_t l, int32_t t, int32_t w, int32_t h)
{
    bLeft_ = l;
    bTop_ = t;
    bWidth_ = w;
    bHeight_ = h;
}

// With absolut the value is a length, without it a position. A preview container is first set to
// this element's own cell, since it may stand on another one and a position would then land there.
// The result is limited by begrenzePix and is 0 without a converter.
int32_t TQvShape::Konvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut)
{
    if (owner_ && owner_->ContainerArt() == TQvContainerArt::VorschauZelle)
        owner_->SetzeLabelPosition(Zeile, Spalte);
    return OnKonvmm2Pix ? begrenzePix(OnKonvmm2Pix(e, horiz, forpaint, absolut), absolut) : 0;
}

// The way back, with the same flags and the same setting of the preview cell; without a converter
// the length is zero.
Length TQvShape::KonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut)
{
    if (owner_ && owner_->ContainerArt() == TQvContainerArt::VorschauZelle)
        owner_->SetzeLabelPosition(Zeile, Spalte);
    return OnKonvPix2mm ? OnKonvPix2mm(i, horiz, forpaint, absolut) : Length();
}

void TQvShape::SetMarkiert(bool Value)
{
    // A locked element can be marked only while Teilsperre is set; taking a marking away is not
    // stopped by the lock.
    if (Value == FMarkiert || !Enabled || (Value && gesperrt && !Teilsperre))
        return;
    // Teilsperre lets one marking through and is used up by it, so the next one needs it set
    // again.
    if (Value)
        Teilsperre = false;
    if (!AufBlatt())
        return;
    qdbase::SQLMonitor(QStringLiteral("TqvShape.SetMarkiert in (") +
                       (Value ? QStringLiteral("ja") : QStringLiteral("nein")) + ")");
    // The others lose their marking while this element still counts as unmarked, so two are not
    // marked at the same time.
    if (Value)
        owner_->DemarkiereAndere(this);
    qdbase::SQLMonitor(QStringLiteral("TqvShape.SetMarkiert 1"));
    FMarkiert = Value;
    // A locked element is marked without handles; SetzeLinienStift shows its marking by the pen
    // mode instead.
    if (!Value)
        _LoescheEcken();
    else if (!gesperrt)
        _InitEcken();
    qdbase::SQLMonitor(QStringLiteral("TqvShape.SetMarkiert 2"));
    // The container hears of the change last, when the flag and the handles already agree.
    owner_->MarkierungGeaendert(this, Value);
    qdbase::SQLMonitor(QStringLiteral("TqvShape.SetMarkiert out"));
}

// Appends to Ecken without clearing it, so the list must be empty beforehand or the handles
// double. Four handles come in any case, eight more with mitGroesse and the cross last: 13 with
// both flags.
void TQvShape::ErzeugeStandardEcken(bool mitGroesse, bool mitKreuz)
{
    for (int32_t t = 11; t <= 14; ++t)
        Ecken.push_back(std::make_unique<TQvEcke>(this, t));
    if (mitGroesse)
        for (int32_t t = 1; t <= 8; ++t)
            Ecken.push_back(std::make_unique<TQvEcke>(this, t));
    if (mitKreuz)
        Ecken.push_back(std::make_unique<TQvKreuz>(this));
}

void TQvShape::_InitEcken()
{
    if (!AufBlatt() || gesperrt)
        return;
    qdbase::SQLMonitor(QStringLiteral("TqvShape._InitEcken in"));
    ErzeugeStandardEcken(true, true);
    UpdateEcken();
    _EnableEcken(true);
    qdbase::SQLMonitor(QStringLiteral("TqvShape._InitEcken out"));
}

// While the element is being dragged the handles keep their place.
void TQvShape::UpdateEcken()
{
    if (wirdgezogen || Ecken.empty())
        return;
    for (const auto &g : Ecken)
        g->updateShape();
}

// A handle appears only if it agrees through Zeigbar. Its place is refreshed on showing, without
// the test for dragging that UpdateEcken makes.
void TQvShape::_EnableEcken(bool e)
{
    for (const auto &g : Ecken) {
        const bool an = e && g->Zeigbar();
        g->Enabled = an;
        g->Visible = an;
        if (an)
            g->updateShape();
    }
}

// The list owns the handles, so this destroys them; pointers to a handle held elsewhere are
// invalid afterwards.
void TQvShape::_LoescheEcken()
{
    Ecken.clear();
}

// The start is converted as a position, the extent as a length, so an offset of the container
// enters only the start. A shadow adds a tenth of the extent: a box 50 mm wide gets pixels for 55
// mm, without which Paint would clip the shadow off.
void TQvShape::PixelSpanne(bool waagerecht, int32_t &anfang, int32_t &ausdehnung)
{
    const Length a = waagerecht ? Links() : Oben();
    const Length e = (waagerecht ? Rechts() : Unten()) - a;
    anfang = Konvmm2Pix(a, waagerecht, true, false);
    ausdehnung = Konvmm2Pix(e, waagerecht, true, true);
    if (schattiert)
        ausdehnung += Konvmm2Pix(e / 10, waagerecht, true, true);
}

// The pixel values are worked out even under dontupdate; only their transfer to the bounds waits,
// until UpdateShape makes it.
void TQvShape::SetLeftWidth()
{
    PixelSpanne(true, iLeft, iWidth);
    if (!dontupdate)
        SetCBounds(iLeft, bTop_, iWidth, bHeight_);
}

void TQvShape::SetTopHeight()
{
    PixelSpanne(false, iTop, iHeight);
    if (!dontupdate)
        SetCBounds(bLeft_, iTop, bWidth_, iHeight);
}

void TQvShape::SetTopHeightLeftWidth()
{
    // The old value comes back rather than false, so a call in the middle of loading leaves the
    // flag set.
    const bool alt = beimladen;
    beimladen = true;
    SetTopHeight();
    beimladen = alt;
    SetLeftWidth();
}

// Sets the four edges as one step: dontupdate holds the bounds back, so no half-changed box
// reaches them, and UpdateShape brings them up to date once. Handles are not moved.
void TQvShape::setLORU(Length L, Length O, Length R, Length U)
{
    dontupdate = true;
    SetLinks(L);
    SetOben(O);
    SetRechts(R);
    SetUnten(U);
    dontupdate = false;
    UpdateShape(false);
}

// Makes the pixel values worked out last the valid bounds. With komplett the handles of a marked
// element follow.
void TQvShape::UpdateShape(bool komplett)
{
    SetCBounds(iLeft, iTop, iWidth, iHeight);
    if (komplett && FMarkiert)
        UpdateEcken();
}

// The colour comes from the container's current pen, not from its font. What the container does
// not have leaves the caller's value untouched.
void TQvShape::UebernimmAktSchrift(QString &name, double &hoehe, uint32_t &farbe) const
{
    if (!owner_)
        return;
    // Read into locals first, so an answer of false cannot spoil name and hoehe.
    QString n;
    double h = 0;
    if (owner_->AktSchrift(n, h)) {
        name = n;
        hoehe = h;
    }
    TQvPen pen;
    TQvBrush brush;
    double linie = 0;
    if (owner_->AktStift(pen, brush, linie))
        farbe = pen.Color;
}

// Shifts the box and keeps its size. The four old edges are read before the first is set, so both
// new edges of a pair are reckoned from the old place. A box from 10 to 30 moved by 25 gets its
// right edge at 55 and then its left at 35.
void TQvShape::VerschiebeKanten(Length dx, Length dy)
{
    // The leading edge moves first, so the box never turns inside out.
    const Length l = Links(), r = Rechts(), o = Oben(), u = Unten();
    if (dx < Length()) {
        SetLinks(l + dx);
        SetRechts(r + dx);
    } else if (dx > Length()) {
        SetRechts(r + dx);
        SetLinks(l + dx);
    }
    if (dy < Length()) {
        SetOben(o + dy);
        SetUnten(u + dy);
    } else if (dy > Length()) {
        SetUnten(u + dy);
        SetOben(o + dy);
    }
}

// Moves by pixels, converted to lengths as the edges are kept in millimetres. On a sheet the upper
// left corner then snaps to the grid, so the real shift can differ from the one asked for.
void TQvShape::Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett)
{
    if (deltax == 0 && deltay == 0)
        return;
    const Length dx = KonvPix2mm(deltax, true, true, true);
    const Length dy = KonvPix2mm(deltay, false, true, true);
    dontupdate = true;
    // UpdateShape will copy these four into the bounds, so they start from the bounds in force; an
    // axis that does not move then keeps its values.
    iLeft = bLeft_;
    iTop = bTop_;
    iWidth = bWidth_;
    iHeight = bHeight_;
    VerschiebeKanten(dx, dy);
    if (AufBlatt()) {
        // The size is taken before snapping and added to the grid point, so the grid moves the box
        // without stretching it. With the left edge at 12.3, a width of 20 and a grid point at
        // 12.5, the right edge becomes 32.5.
        const Length w = Rechts() - Links();
        const Length h = Unten() - Oben();
        double gx = 0, gy = 0;
        owner_->FindeGitterPunkt(Links().mm(), Oben().mm(), gx, gy);
        SetLinks(Length::fromMm(gx));
        SetRechts(Length::fromMm(gx) + w);
        SetOben(Length::fromMm(gy));
        SetUnten(Length::fromMm(gy) + h);
    }
    dontupdate = false;
    UpdateShape(komplett);
    // Followers are adjusted only when the caller wants it and the move is complete; copies being
    // placed pass false.
    if (auchnachfolger && komplett && owner_)
        owner_->AnpassungNachfolger();
}

// Stretches a new element from its fixed start point to the mouse. The smaller coordinate becomes
// the left or upper edge, so dragging works in each direction: from StartX 100 to x 60 the box
// spans 60 to 100.
void TQvShape::MouseMoveBeiEingabe(int32_t x, int32_t y)
{
    if (!AufBlatt())
        return;
    x += owner_->UntergrundLeft();
    y += owner_->UntergrundTop();
    // On the start column the horizontal edges stay as they were, so the box does not shrink to no
    // width; the vertical axis does the same.
    if (x != StartX) {
        SetLinks(KonvPix2mm(std::min(x, StartX), true, true, false));
        SetRechts(KonvPix2mm(std::max(x, StartX), true, true, false));
    }
    if (y != StartY) {
        SetOben(KonvPix2mm(std::min(y, StartY), false, true, false));
        SetUnten(KonvPix2mm(std::max(y, StartY), false, true, false));
    }
}

// Sets the common state of the controls, which element classes narrow afterwards. A lock turns off
// most inputs through frei, but the line and colour controls stay enabled.
void TQvShape::EnableEingabe(EditorPanelState &panel)
{
    const bool frei = !gesperrt;
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eLinks_en = v.eOben_en = v.eBreite_en = v.eHoehe_en = frei;
    v.eBreiteProz_en = v.eHoeheproz_en = frei;
    v.ZeigeGroesse(true);
    v.eBreiteProz_vis = v.lBreiteProz_vis = v.eHoeheproz_vis = v.lHoeheproz_vis = true;
    v.btnSchlossAuf_vis = true;
    v.btnSchlossZu_vis = false;
    v.eDSNummer_en = v.eDSNummer_vis = v.lDSNummer_vis = false;
    v.GroupBoxFarben_Caption = QStringLiteral(" Linien und Farben ");
    v.eLinie_en = v.eLinie_vis = v.btnFarbeUmriss_en = v.btnFarbeUmriss_vis = true;
    v.btnFarbeVoll_en = v.btnFarbeVoll_vis = v.eStyle_en = v.eStyle_vis = true;
    v.CheckTransparent_en = v.panelFarbeVollUntergrund_vis = true;
    v.panelFarbeUmrissUntergrund_vis = v.lFarbeVoll_vis = true;
    v.GroupBoxSchrift_Caption = QStringLiteral(" Schrift ");
    v.GroupBoxSchrift_vis = frei;
    v.eSchriftbox_en = v.eSchrifttyp_en = v.eSGroesse_en = v.lSGroesse_en = frei;
    v.eSGroesse_vis = v.lSGroesse_vis = frei;
    v.eWinkel_en = v.btnWinkel_en = v.eMPx_en = v.eMPy_en = frei;
    v.lMPx1_en = v.lMPx2_en = v.lMPy1_en = v.lMPy2_en = frei;
    v.GroupBoxWeitere_vis = true;
    // Leftovers of the element shown before would otherwise remain; a class that uses special
    // fields turns them on after this.
    spezialfelderAus(v);
    v.lSpezial1_vis = v.lSpezial2_vis = v.lSpezial3_vis = false;
    v.eFormat_en = v.eFormat_vis = v.lFormat_vis = false;
    v.eHoriz_en = v.eHoriz_vis = v.eVertikal_en = v.eVertikal_vis = false;
    v.eAusrichtung_vis = v.lFeldindex_vis = false;
    v.PanelText_en = v.PanelText_vis = panel.eTextStehenlassen;
    v.PanelTextfeld_en = v.PanelTextfeld_vis = panel.eTextfeldStehenlassen;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmEinfgen_en = m.mmDuplizieren_en = frei;
    m.mmLschen_en = m.mmPosition_en = m.mmDrehen_en = m.mmGroesse_en = frei;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = frei;
    m.mmText_en = m.mmtextFormatieren_en = m.mmOptionen_en = frei;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = frei;
    m.mmSymbolAufloesen_en = false;
    v.btnOptionenNur1_en = v.btnOptionenNicht1_en = frei;
    v.btnOptionenNur2_en = v.btnOptionenNicht2_en = frei;
    v.lOptionenNur_vis = v.lOptionenNicht_vis = frei;
    v.btnOptionenOptional1_en = v.btnOptionenOptional2_en = false;
    v.lOptionenOptional_vis = false;
    // The change marks are dropped before the panel gets its new object, so changes made for the
    // previous element are not taken for this one. PanelZeigt and ShapeInEigenschaften compare
    // against Objekt and do nothing until it is set.
    panel.Changed.LoescheAenderungen();
    panel.Objekt = this;
}

void TQvShape::InEigenschaften(EditorPanelState &panel)
{
    // The class name serves only the log lines.
    ShapeInEigenschaften(*this, panel, "TqvShape");
}

// Takes the panel's values back into the element. Nothing happens while ChangeGesperrt is set, as
// it is while ShapeInEigenschaften fills the panel; otherwise half-filled values would flow back.
void TQvShape::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (panel.Changed.ChangeGesperrt)
        return;
    TMaskenEditorDatenRec &d = panel.Daten;
    Brush.Color = Farbverlauf ? d.Gradientstartcolor : d.FarbeVoll;
    Pen.Color = d.FarbeUmriss;
    Brush.Style = d.Transparent ? bsClear : bsSolid;
    // The panel holds degrees, SetWinkel takes radians: 90 becomes about 1.5708. The field is a
    // turn to add, not the present angle, so it goes back to 0 once applied and does not turn the
    // element again.
    const double a = d.eWinkel * k2Pi / 360;
    if (a != 0) {
        SetWinkel(a);
        d.eWinkel = 0;
    }
    Pen.Style = Nr2Penstyle_(d.eStyle);
    Linienstaerke = d.eLinie;
    lblDSNummer = d.eDSNummer;
    // After a turn the position fields still hold the box from before it, and setting them could
    // undo what the turn did to the edges.
    if (a == 0) {
        SetzeRahmen(d.eLinks, d.eOben, d.eBreite, d.eHoehe);
    }
}

// Picks the order of the two edges so that they do not cross on the way. With a box from 10 to 30
// and a new left edge of 40 and width of 20, 40 is not below 30, so the right edge goes to 60
// first. From 40 to 60 back to 10, the left edge goes first. The vertical axis works alike.
void TQvShape::SetzeRahmen(double links, double oben, double breite, double hoehe)
{
    const Length l = Length::fromMm(links), r = Length::fromMm(links + breite);
    const Length o = Length::fromMm(oben), u = Length::fromMm(oben + hoehe);
    if (l >= Rechts()) {
        SetRechts(r);
        SetLinks(l);
    } else {
        SetLinks(l);
        SetRechts(r);
    }
    if (o >= Unten()) {
        SetUnten(u);
        SetOben(o);
    } else {
        SetOben(o);
        SetUnten(u);
    }
}

// Tests a hit by painting: the element is drawn into an image of one pixel with the point as start
// offset, and the pixel's colour tells whether something was painted there. Each class thus gets
// its hit test from its own DoPaint.
bool TQvShape::PointInShape(int32_t x, int32_t y)
{
    if (!AufBlatt())
        return false;
    try {
        const QColor stift = ToFarben::ZuQColor(Pen.Color);
        const QColor fuell = ToFarben::ZuQColor(Brush.Color);
        // A background that is neither colour, so only painted pixels count.
        QColor grund(1, 2, 3);
        // Ends after two steps at most, as only two colours are to be avoided: red goes no higher
        // than 3.
        while (grund == stift || grund == fuell)
            grund = QColor(grund.red() + 1, 2, 3);
        QImage bild(1, 1, QImage::Format_RGB32);
        bild.fill(grund);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixel is read.
            QPainter p(&bild);
            TQvCanvas c(p);
            c.Pen = Pen;
            c.Brush = Brush;
            c.Font = Font;
            DoPaint(c, kModusBildschirm, x, y);
        }
        const QColor px = bild.pixelColor(0, 0);
        // Without a fill, only the outline counts, so a click inside a hollow element goes past
        // it.
        return px == stift || (Brush.Style != bsClear && px == fuell);
    } catch (...) {
        // An element that cannot be painted counts as not hit.
        return false;
    }
}

// Draws nothing; a class that does not override it stays invisible and is not hit by PointInShape.
void TQvShape::DoPaint(TQvCanvas &, uint8_t, int32_t, int32_t) {}

// Small dots for the editor, left out of previews and of printing: one at the top for options, a
// red one at the bottom left for a predecessor. With a height of 40 the red dot spans 34 to 39.
void TQvShape::ZeichneMarken(TQvCanvas &canvas, uint8_t mode)
{
    if (mode != kModusBildschirm || !owner_ || owner_->IstVorschau())
        return;
    if (Hatoption()) {
        canvas.Pen.Color = clFuchsia;
        canvas.Brush.Color = clFuchsia;
        canvas.Brush.Style = bsSolid;
        canvas.Ellipse(0, 0, 5, 5);
    }
    if (TCVorgaenger) {
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clRed;
        canvas.Brush.Style = bsSolid;
        canvas.Ellipse(0, bHeight_ - 6, 5, bHeight_ - 1);
    }
    // The dots changed the canvas colours, so the element's own are put back for whatever is drawn
    // next.
    canvas.Pen.Color = Pen.Color;
    canvas.Brush.Color = Brush.Color;
    canvas.Brush.Style = Brush.Style;
}

void TQvShape::Paint(QPainter &p)
{
    // The conditions hide an element only in the preview; on the sheet it must stay visible to be
    // edited. An element of a symbol is hidden with its symbol.
    if (owner_ && owner_->IstVorschau() &&
        (nichtdrucken || (parentsymbol && parentsymbol->nichtdrucken)))
        return;
    try {
        p.save();
        // Moves the origin to the element's corner, so DoPaint draws from (0, 0), and cuts off
        // what lies outside the bounds.
        p.translate(bLeft_, bTop_);
        p.setClipRect(0, 0, bWidth_, bHeight_);
        TQvCanvas c(p);
        c.Pen = Pen;
        c.Brush = Brush;
        c.Font = Font;
        DoPaint(c, kModusBildschirm, 0, 0);
        p.restore();
    } catch (...) {
        // Balances the save above on failure too, so the next element does not inherit this one's
        // shift and clipping.
        p.restore();
    }
}

// Unlike Paint it neither shifts nor clips, so DoPaint has to find the place on the page itself in
// printer mode. Exceptions pass on to the caller.
void TQvShape::Druck(QPainter &p)
{
    if (!owner_)
        return;
    if (owner_->ContainerArt() == TQvContainerArt::VorschauZelle &&
        (nichtdrucken || (parentsymbol && parentsymbol->nichtdrucken)))
        return;
    const MalerZustand gemerkt(p);
    TQvCanvas c(p);
    c.Pen = Pen;
    c.Brush = Brush;
    c.Font = Font;
    DoPaint(c, kModusDrucker, 0, 0);
}

// Draws without looking at nichtdrucken and without needing a container, and like Druck without
// shift or clipping.
void TQvShape::ZeichneBild(QPainter &p)
{
    try {
        p.save();
        TQvCanvas c(p);
        c.Pen = Pen;
        c.Brush = Brush;
        c.Font = Font;
        DoPaint(c, kModusBild, 0, 0);
        p.restore();
    } catch (...) {
        p.restore();
    }
}

// With a position, the shift is the target pixel minus the present corner; otherwise the copy goes
// 10 pixels right and down so that it does not cover its original. Followers are left alone.
void TQvShape::PlatziereKopie(bool MitPos, int32_t x, int32_t y)
{
    if (MitPos)
        Verschiebe(x - Left(), y - Top(), false, true);
    else
        Verschiebe(10, 10, false, true);
}

void TQvShape::PlatziereNeuOderLade(int32_t X, int32_t Y, int32_t breite, int32_t hoehe)
{
    beimladen = true;
    // Both coordinates must be kLadePos. The element then keeps beimladen set and gets no box
    // here; its edges come from Load.
    if (X == kLadePos && Y == kLadePos)
        return;
    PlatziereNeu(X, Y, breite, hoehe);
    beimladen = false;
}

// The corner is converted as a position and the size as a length. Right and lower edge build on
// the edges just set, so these must come first.
void TQvShape::PlatziereNeu(int32_t X, int32_t Y, int32_t breite, int32_t hoehe)
{
    SetLinks(KonvPix2mm(X, true, true, false));
    SetOben(KonvPix2mm(Y, false, true, false));
    SetRechts(Links() + KonvPix2mm(breite, true, true, true));
    SetUnten(Oben() + KonvPix2mm(hoehe, false, true, true));
    // The fixed point from which MouseMoveBeiEingabe stretches the element, taken after the box is
    // set.
    StartX = Left();
    StartY = Top();
}

void TQvShape::SetzeLinienStift(TQvCanvas &canvas, bool forpaint, TPenStyle style)
{
    canvas.Pen.Width = Konvmm2Pix(Length::fromMm(Linienstaerke), true, forpaint, true);
    // A very thin line can round to 0 pixels; it is still drawn one pixel wide.
    if (canvas.Pen.Width == 0)
        canvas.Pen.Width = 1;
    canvas.Pen.Style = style;
    // A locked element has no handles, so while marked it shows this by another pen mode.
    canvas.Pen.Mode = gesperrt && FMarkiert ? pmMergePenNot : Pen.Mode;
    canvas.Pen.Color = Pen.Color;
}

// The order of these calls is the record's format and must match Load step by step. A new field
// belongs at the end, with a higher kElementVersion and a test for it in Load, or older records
// would be read out of step.
void TQvShape::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    SaveDouble(Linienstaerke, LBB, AktIndex, Zaehlen);
    SaveInteger(int32_t(Brush.Color), LBB, AktIndex, Zaehlen);
    SaveInteger(int32_t(Pen.Color), LBB, AktIndex, Zaehlen);
    // A style beyond the known range is stored as 0, so the byte is one that Load accepts.
    SaveByte(Brush.Style <= bsDiagCross ? uint8_t(Brush.Style) : 0, LBB, AktIndex, Zaehlen);
    SaveDouble(FWinkel, LBB, AktIndex, Zaehlen);
    SaveByte(Pen.Style <= psInsideFrame ? uint8_t(Pen.Style) : 0, LBB, AktIndex, Zaehlen);
    // Edges go out in millimetres, not pixels, so the record does not depend on the resolution of
    // a container.
    SaveDouble(Links().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(Oben().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(Rechts().mm(), LBB, AktIndex, Zaehlen);
    SaveDouble(Unten().mm(), LBB, AktIndex, Zaehlen);
    SaveBedingungen(LBB, AktIndex, Zaehlen);
    SaveBool(schattiert, LBB, AktIndex, Zaehlen);
    SaveString(KarteKennz, LBB, AktIndex, Zaehlen);
    SaveInteger(int32_t(Brushcolor2), LBB, AktIndex, Zaehlen);
    SaveInteger(int32_t(Brushcolor3), LBB, AktIndex, Zaehlen);
    SaveDouble(colorTrenner1, LBB, AktIndex, Zaehlen);
    SaveDouble(ColorTrenner2, LBB, AktIndex, Zaehlen);
    SaveBool(Farbverlauf, LBB, AktIndex, Zaehlen);
    SaveInteger(Vorgaenger, LBB, AktIndex, Zaehlen);
    SaveInteger(lblDSNummer, LBB, AktIndex, Zaehlen);
}

// Stops with false at the first field that is missing or impossible. Fields read before that keep
// their new values, so after false the element is half loaded and must not be used.
bool TQvShape::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                    TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    double d = 0;
    int32_t i = 0;
    uint8_t b = 0;
    if (!LoadDouble(d, LBB, AktIndex, MaxIndex) || !laengeMoeglich(d))
        return false;
    Linienstaerke = d;
    if (!LoadInteger(i, LBB, AktIndex, MaxIndex))
        return false;
    Brush.Color = uint32_t(i);
    if (!LoadInteger(i, LBB, AktIndex, MaxIndex))
        return false;
    Pen.Color = uint32_t(i);
    if (!LoadByte(b, LBB, AktIndex, MaxIndex))
        return false;
    // An unknown style is passed over and the present one kept; the byte is consumed all the same,
    // so the following fields stay in step.
    if (b <= bsDiagCross)
        Brush.Style = TBrushStyle(b);
    if (!LoadDouble(d, LBB, AktIndex, MaxIndex) || !std::isfinite(d))
        return false;
    // Assigned directly instead of through SetWinkel, so reading the angle does not turn anything.
    FWinkel = d;
    if (!LoadByte(b, LBB, AktIndex, MaxIndex))
        return false;
    if (b <= psInsideFrame)
        Pen.Style = TPenStyle(b);
    // The four edges are read and checked as a group before the first is set, so a bad record does
    // not leave a box of old and new edges.
    double L = 0, O = 0, R = 0, U = 0;
    if (!LoadDouble(L, LBB, AktIndex, MaxIndex) || !LoadDouble(O, LBB, AktIndex, MaxIndex) ||
        !LoadDouble(R, LBB, AktIndex, MaxIndex) || !LoadDouble(U, LBB, AktIndex, MaxIndex))
        return false;
    // Absurd numbers would cost painting time without bound.
    if (!laengeMoeglich(L) || !laengeMoeglich(O) || !laengeMoeglich(R) || !laengeMoeglich(U))
        return false;
    setLORU(Length::fromMm(L), Length::fromMm(O), Length::fromMm(R), Length::fromMm(U));
    int32_t version = 0;
    if (!LadeBedingungen(LBB, AktIndex, MaxIndex, version))
        return false;
    // From here on fields exist only from certain versions, and a missing one keeps its present
    // value. A record of version 12 has the shadow, the card text and the gradient, but neither
    // Vorgaenger nor lblDSNummer.
    if (version > 3 && !LoadBool(schattiert, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 5 && !LoadString(KarteKennz, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 10) {
        if (!LoadInteger(i, LBB, AktIndex, MaxIndex))
            return false;
        Brushcolor2 = uint32_t(i);
        if (!LoadInteger(i, LBB, AktIndex, MaxIndex))
            return false;
        Brushcolor3 = uint32_t(i);
        if (!LoadDouble(colorTrenner1, LBB, AktIndex, MaxIndex) ||
            !LoadDouble(ColorTrenner2, LBB, AktIndex, MaxIndex) ||
            !LoadBool(Farbverlauf, LBB, AktIndex, MaxIndex))
            return false;
    }
    if (version > 14 && !LoadInteger(Vorgaenger, LBB, AktIndex, MaxIndex))
        return false;
    if (version > 16 && !LoadInteger(lblDSNummer, LBB, AktIndex, MaxIndex))
        return false;
    // The conditions are judged last, when both lists are loaded, and only in a preview.
    if (owner_ && owner_->IstVorschau())
        NurNichtwenn(dbLabel, dbQSO);
    return true;
}

// The version stands behind the two lists, so the lists and what precedes them are read before it
// is known; their layout cannot depend on it.
void TQvShape::SaveBedingungen(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) const
{
    SaveOptionListe(NurWennListe, LBB, AktIndex, Zaehlen);
    SaveOptionListe(NichtwennListe, LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
}

bool TQvShape::LadeBedingungen(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                               int32_t &version)
{
    // The && keeps the reading order and stops at the first failure; version is then not to be
    // relied on.
    return LoadOptionListe(NurWennListe, LBB, AktIndex, MaxIndex) &&
           LoadOptionListe(NichtwennListe, LBB, AktIndex, MaxIndex) &&
           LoadInteger(version, LBB, AktIndex, MaxIndex);
}

// Fetches the whole block, writes the element into it from AktIndex on and hands it back, so the
// bytes of other elements in the block survive.
void TQvShape::Save(TProjectFelder &dbLabel, int32_t &AktIndex, bool Zaehlen)
{
    auto block = std::make_unique<TLabelBlock>();
    block->fill(0);
    dbLabel.getLBB(*block);
    Save(*block, AktIndex, Zaehlen);
    dbLabel.setLBB(*block);
}

bool TQvShape::Load(TProjectFelder &dbLabel, int32_t &AktIndex, TdbQSO *dbQSO)
{
    auto block = std::make_unique<TLabelBlock>();
    block->fill(0);
    dbLabel.getLBB(*block);
    // The project's block size bounds the reading. If dbLabel is not a TdbProjectBase, the cast
    // gives null and Load runs without a project.
    const bool ok = Load(*block, AktIndex, dbLabel.LBlockgroesse(),
                         dynamic_cast<TdbProjectBase *>(&dbLabel), dbQSO);
    dbLabel.setLBB(*block);
    return ok;
}

// Decides whether the preview leaves the element out. It starts from false, so a new judgement can
// lift an earlier one; without an installed test nothing is hidden.
void TQvShape::NurNichtwenn(TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    nichtdrucken = false;
    auto &erfuellt = NurNichtWennErfuellt();
    if (!erfuellt)
        return;
    // An empty list sets no condition, so it does not hide the element whatever the test answers.
    if (!erfuellt(dbLabel, dbQSO, NurWennListe) && !NurWennListe.empty())
        nichtdrucken = true;
    // Here the answer counts even for an empty list, so the installed test has to answer false for
    // one.
    if (erfuellt(dbLabel, dbQSO, NichtwennListe))
        nichtdrucken = true;
}

// Judges the conditions again for one record number, in a preview only. 0 and 1 count as the same
// number, so DSNummer 1 fits an element with 0 and the other way round.
void TQvShape::UpdateNurNichtWennOptText(int32_t DSNummer, TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    const bool passt = DSNummer == lblDSNummer || (DSNummer == 0 && lblDSNummer == 1) ||
                       (DSNummer == 1 && lblDSNummer == 0);
    if (!passt || !owner_ || !owner_->IstVorschau())
        return;
    ersetzt = false;
    NurNichtwenn(dbLabel, dbQSO);
    // Once judged the element carries 0: one that had number 2 is passed over by a second call
    // with 2.
    lblDSNummer = 0;
}

// One edge of the box around a group: the smallest value for left and top, the largest for right
// and bottom. Elements from 10 to 30 and from 20 to 50 give 10 and 50. An empty group gives 0 mm;
// the pointers must not be null.
Length UmfassendeKante(const std::vector<TQvShape *> &elemente, TQvShape::Kante k)
{
    if (elemente.empty())
        return Length::fromMm(0);
    const auto kante = [k](const TQvShape *e) {
        switch (k) {
        case TQvShape::Kante::Links:
            return e->Links();
        case TQvShape::Kante::Oben:
            return e->Oben();
        case TQvShape::Kante::Rechts:
            return e->Rechts();
        default:
            return e->Unten();
        }
    };
    const bool vorn = k == TQvShape::Kante::Links || k == TQvShape::Kante::Oben;
    Length r = kante(elemente.front());
    for (const TQvShape *e : elemente)
        r = vorn ? std::min(r, kante(e)) : std::max(r, kante(e));
    return r;
}

// Fills the panel from the element and does nothing unless the element is the panel's object on a
// sheet. It is a free function so that element classes can call it with their own name for the
// log.
void ShapeInEigenschaften(TQvShape &e, EditorPanelState &panel, const char *klasse)
{
    if (e.beimladen || e.wirdgezogen || panel.Objekt != &e || !e.Owner() ||
        e.Owner()->ContainerArt() != TQvContainerArt::Blatt)
        return;
    const QString name = QString::fromLatin1(klasse);
    qdbase::SQLMonitor(name + QStringLiteral(".InEigenschaften in"));
    // While set, EigenschaftenZuweisen returns at once, so filling a field cannot write back. The
    // old value is kept for a call made while the lock was already on.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    try {
        TMaskenEditorDatenRec &d = panel.Daten;
        d.eLinks = e.Links().mm();
        d.eOben = e.Oben().mm();
        d.eBreite = (e.Rechts() - e.Links()).mm();
        d.eHoehe = (e.Unten() - e.Oben()).mm();
        // The aspect lock and the percentages refer to this size.
        panel.OrigBreite = d.eBreite;
        panel.OrigHoehe = d.eHoehe;
        // The centre of the box: a left edge of 10 and a width of 40 give 30.
        d.eMPx = e.Links().mm() + d.eBreite / 2;
        d.eMPy = e.Oben().mm() + d.eHoehe / 2;
        d.eBreiteProz = d.eHoeheProz = 100;
        // The field takes a turn to be added, so it starts at 0 even for a turned element.
        d.eWinkel = 0;
        const bool klar = e.Brush.Style == bsClear;
        // Without a fill the swatch still shows the fill colour, which comes back with the fill.
        d.FarbeVoll = e.Farbverlauf ? e.Brushcolor2 : e.Brush.Color;
        d.FarbeUmriss = e.Pen.Color;
        d.Transparent = klar;
        d.eStyle = Penstyle2Nr_(e.Pen.Style);
        d.eLinie = e.Linienstaerke;
        d.Spezial = false;
        d.Gradientstartcolor = e.Brush.Color;
        d.Gradientendcolor = d.FarbeVoll;
        // colorTrenner1 is a percentage of the swatch's width: 25 on a swatch 80 wide gives 20.
        d.gradientwidth = int32_t(std::nearbyint(d.FarbeVollWidth * e.colorTrenner1 / 100));
        d.eDSNummer = e.lblDSNummer;
        // If the container is not a TQvBlatt the option texts are asked for with a null project.
        auto *blatt = dynamic_cast<TQvBlatt *>(e.Owner());
        TdbProjectBase *dbLabel = blatt ? blatt->dbLabel : nullptr;
        const auto option = [&](uint8_t was) {
            auto &f = MaskenOptionAnzeige();
            return f ? f(dbLabel, e, was) : QString();
        };
        TMaskenEditorVisuRec &v = panel.Visu;
        v.lOptionenNur_caption = option(1);
        v.lOptionenNicht_caption = option(2);
        v.lOptionenOptional_caption = option(3);
    } catch (const std::exception &x) {
        // A failure goes to the log alone; the panel keeps what was filled in up to then.
        qdbase::SQLMonitor(name + QStringLiteral(".InEigenschaften Fehler: ") +
                           QString::fromLocal8Bit(x.what()));
    }
    // Stands behind the catch so that the lock is also released after a logged failure.
    panel.Changed.ChangeGesperrt = alt;
    qdbase::SQLMonitor(name + QStringLiteral(".InEigenschaften out"));
}

} // namespace qdlabel
