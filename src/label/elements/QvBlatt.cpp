/*
 * Keeps the label sheet with its elements, converts between millimetres and screen or printer
 * pixels, and turns mouse input into edits. A press picks one drag kind in zug_, moves act on it
 * and the release ends it, recording changes through the OnGeaendert and OnUndo hooks. Elements
 * belong to the list Elemente, while the drag state, the marker and the rotation only point to
 * them, so removal goes through Entferne. Zooming and scrolling change the scale or the sheet
 * origin and then have the pixel positions worked out again from millimetres. The property panel
 * shows the sheet's default pen, fill and font while no object is set in it.
 */
#include "label/elements/QvBlatt.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "base/oStrings.h"
#include "data/oSetups.h"
#include "label/druck/Length.h"
#include "label/elements/QvDEtik.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvPlatzhalter.h"
#include "label/elements/QvSymbol.h"
#include "projects/dbProjectTabelle.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qdlabel {

// The function-local static is created on the first call and shared by all callers; because a
// reference is returned, the source can be installed through it as well as queried.
qdbase::Seam<int32_t(const QObject *)> &BlattBildschirmAufloesung()
{
    static qdbase::Seam<int32_t(const QObject *)> seam;
    return seam;
}

TQvBlatt::TQvBlatt() = default;

TQvBlatt::~TQvBlatt()
{
    // Marker and rotation refer to elements: they go first.
    drehung_.reset();
    markierung_.reset();
    Elemente.Clear();
}

// ---- converters

int32_t TQvBlatt::PixelsPerInchx() const
{
    auto &quelle = BlattBildschirmAufloesung();
    return quelle ? quelle(Besitzer) : 96;
}

int32_t TQvBlatt::PixelsPerInchy() const
{
    return PixelsPerInchx();
}

// Screen pixels include the sheet origin unless absolut is set, so positions are converted without
// absolut and extents with it. Printer positions also take in alignment, the dbLabel offset and
// the paper margin.
int32_t TQvBlatt::ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut)
{
    const double b = dpi(horiz, forpaint);
    if (forpaint) {
        const int32_t a =
            absolut || !HatLabelBlatt ? 0 : (horiz ? LabelBlatt.Left : LabelBlatt.Top);
        // The sum is formed in 64 bits, so adding the sheet origin cannot overflow before
        // begrenzePix sees the result.
        return begrenzePix(int64_t(e.toDevicePixels(b)) + a, absolut);
    }
    if (absolut)
        return begrenzePix(e.toDevicePixels(b), true);
    // With 210 mm paper, a 200 mm ablattbreite, centring and a 4 mm left margin, e = 10 mm gives
    // 10 + 5 - 4 = 11 mm before any dbLabel offset. The margin is taken off because the result
    // counts from there, not from the paper edge.
    const TQvEtik &o = LabelBlatt;
    const Length M = horiz ? o.LeftMargin : o.TopMargin;
    const Length P = horiz ? o.PaperWidth : o.PaperHeight;
    const Length s = horiz ? o.ablattbreite : o.ablatthoehe;
    const bool mitte = horiz ? AusrHZentriert : AusrVZentriert;
    const bool ende = horiz ? AusrRechts : AusrUnten;
    // Centring wins if an end alignment is set as well; with neither, nothing is added.
    const Length c = mitte ? (P - s) / 2 : ende ? P - s : Length();
    if (dbLabel)
        e = e + Length::fromMm(horiz ? dbLabel->VersatzH() : dbLabel->VersatzV());
    return begrenzePix((e + c - M).toDevicePixels(b));
}

// Takes the sheet origin off again for screen positions. For the printer only the resolution is
// applied: margin, alignment and dbLabel offset are not undone, so there it reverses just the
// absolut conversion, apart from rounding.
Length TQvBlatt::ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut)
{
    double a = 0;
    if (forpaint && !absolut && HatLabelBlatt)
        a = -(horiz ? LabelBlatt.Left : LabelBlatt.Top);
    return Length::fromDevicePixels(i + a, dpi(horiz, forpaint));
}

// The screen value grows with the zoom: 96 pixels per inch at 150 percent gives 144. The printer
// value ignores the zoom and is 0 when no printer source is installed.
double TQvBlatt::dpi(bool horiz, bool forpaint) const
{
    if (forpaint)
        return (horiz ? PixelsPerInchx() : PixelsPerInchy()) * aktzoomprozent / 100;
    if (auto &quelle = DruckerDaten()) {
        const TDruckerDaten d = quelle();
        return horiz ? d.LogpixelsX : d.LogpixelsY;
    }
    return 0;
}

// ---- grid

double TQvBlatt::FindeGitterPunkt(double x)
{
    // Without snapping, a sheet or a visible grid setting the value passes through unchanged, so
    // callers need not test for the grid themselves.
    if (!Gitterausrichtung || !HatLabelBlatt || !LabelBlatt.FGitter)
        return x;
    double step = LabelBlatt.Gitterabstand;
    // Spacings from 10 upwards are divided by ten: 25 becomes 2.5, while 5 stays 5.
    if (step >= 10)
        step /= 10;
    // Written as a negation so that NaN is caught along with zero and negative steps, before the
    // division below.
    if (!(step > 0))
        return x;
    // With a step of 2.5, x = 7 gives 2.8 steps, which rounds to 3 and returns 7.5.
    return roundHalfEven(x / step) * step;
}

void TQvBlatt::FindeGitterPunkt(double x, double y, double &gx, double &gy)
{
    gx = FindeGitterPunkt(x);
    gy = FindeGitterPunkt(y);
}

void TQvBlatt::FindeGitterPunkt(int32_t x, int32_t y, int32_t &gx, int32_t &gy)
{
    // Snapping happens in millimetres, so the grid does not depend on the zoom. Both conversions
    // are absolut, so the pixel values passed in and returned are relative to the sheet origin.
    const auto gitter = [this](int32_t p, bool horiz) {
        const double mm = FindeGitterPunkt(ikonvPix2mm(p, horiz, true, true).mm());
        return ikonvmm2Pix(Length::fromMm(mm), horiz, true, true);
    };
    gx = gitter(x, true);
    gy = gitter(y, false);
}

QRectF TQvBlatt::UmrissMm() const
{
    return HatLabelBlatt ? QRectF(0, 0, LabelBlatt.Widthmm.mm(), LabelBlatt.Heightmm.mm())
                         : QRectF();
}

// The line width is handed out separately in linie, not in the pen.
bool TQvBlatt::AktStift(TQvPen &pen, TQvBrush &brush, double &linie) const
{
    pen.Style = aktpen.style;
    pen.Mode = aktpen.mode;
    pen.Color = aktpen.color;
    brush.Style = aktbrush.style;
    brush.Color = aktbrush.color;
    linie = aktpen.width;
    return true;
}

bool TQvBlatt::AktSchrift(QString &name, double &hoehe) const
{
    name = aktfont.name;
    hoehe = aktfont.height;
    return true;
}

// ---- elements and marking

TQvShape *TQvBlatt::Add(std::unique_ptr<TQvShape> el)
{
    return Elemente.Add(std::move(el));
}

// Drops the sheet's own references to the element before the list gives it up, then passes
// ownership to the caller. A null element gives null.
std::unique_ptr<TQvShape> TQvBlatt::Entferne(TQvShape *el)
{
    if (!el)
        return nullptr;
    if (markierung_)
        markierung_->Entferne(el);
    // A drag can hold the element directly or through one of its grips. Either way it ends here,
    // otherwise the next mouse move would follow a pointer to an element that may be gone.
    if (zugElement_ == el || (zugGriff_ && zugGriff_->Owner() == el)) {
        zug_ = Zug::Keiner;
        zugElement_ = nullptr;
        zugGriff_ = nullptr;
    }
    if (alVerknuepfung == el)
        alVerknuepfung = nullptr;
    if (drehung_ && drehung_->aktelement == el) {
        // Cleared first, so the rotation object no longer points to the element when it is
        // destroyed.
        drehung_->aktelement = nullptr;
        BeendeDrehung();
    }
    auto raus = Elemente.Remove(el);
    if (raus) {
        raus->_LoescheEcken();
        // The placeholders left behind in its group are numbered again.
        if (auto *ph = dynamic_cast<TQvPlatzhalter *>(raus.get()))
            ph->VergebeDSNummern(true);
    }
    return raus;
}

bool TQvBlatt::MitAutoDSNummer() const
{
    return oSetups && oSetups->getLabels()->MitAutoDSNummer != 0;
}

// Replaces a symbol by its members at the symbol's place in the z-order. With A, S, B and members
// x and y in S, the result is A, x, y, B.
void TQvBlatt::SymbolAufloesen(TQvSymbol *sy)
{
    const int32_t i = Elemente.IndexOf(sy);
    if (i < 0)
        return;
    sy->SetMarkiert(false);
    std::vector<std::unique_ptr<TQvShape>> glieder = sy->GliederAbgeben();
    // A copy of the order is taken first, because the loop below adds to Elemente while it walks
    // through the old sequence.
    std::vector<TQvShape *> vorher;
    for (int32_t k = 0; k < Elemente.Count(); ++k)
        vorher.push_back(Elemente.At(k));
    std::vector<TQvShape *> folge;
    for (TQvShape *e : vorher) {
        if (e != sy) {
            folge.push_back(e);
            continue;
        }
        for (auto &g : glieder) {
            // Position and shape are worked out again now that the member has left the symbol.
            g->SetTopHeightLeftWidth();
            g->UpdateShape(false);
            folge.push_back(Elemente.Add(std::move(g)));
        }
    }
    // folge leaves the symbol out, so it is removed before the reordering. The returned owner is
    // discarded, which destroys the symbol; sy must not be used after this line.
    Entferne(sy);
    Elemente.Ordne(folge);
    SetGeaendertVermerk(true);
}

// Returns the first marked element in list order, or null when none is marked.
TQvShape *TQvBlatt::Aktelement() const
{
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (Elemente.At(i)->FMarkiert)
            return Elemente.At(i);
    return nullptr;
}

int32_t TQvBlatt::AktelementIndex() const
{
    return Elemente.IndexOf(Aktelement());
}

void TQvBlatt::DemarkiereAndere(TQvShape *el)
{
    for (int32_t i = 0; i < Elemente.Count(); ++i) {
        TQvShape *e = Elemente.At(i);
        if (e == el || !e->Markiert())
            continue;
        // MarkierungGeaendert ignores an element while beimladen is set, so unmarking the others
        // does not refill the panel each time. The earlier value is put back afterwards, as it may
        // already have been true.
        const bool alt = std::exchange(e->beimladen, true);
        e->SetMarkiert(false);
        e->beimladen = alt;
    }
}

void TQvBlatt::DemarkiereAlle()
{
    DemarkiereAndere(nullptr);
    if (Panel && ME_aktiv) {
        // The order matters: EnableEingabe sets panel.Objekt to null, and InEigenschaften returns
        // at once while an object is set there.
        EnableEingabe(*Panel);
        InEigenschaften(*Panel);
    }
}

// Fills the panel from the element when it becomes marked and from the sheet's defaults when it is
// unmarked.
void TQvBlatt::MarkierungGeaendert(TQvShape *el, bool markiert)
{
    if (!Panel || !ME_aktiv || !el || el->beimladen)
        return;
    if (markiert) {
        el->EnableEingabe(*Panel);
        el->InEigenschaften(*Panel);
    } else {
        EnableEingabe(*Panel);
        InEigenschaften(*Panel);
    }
}

// ---- zoom, cross-hair, scrolling

void TQvBlatt::SetZoom(double prozent)
{
    // std::clamp would let NaN through, and every later pixel conversion would then use it as the
    // zoom.
    if (!std::isfinite(prozent))
        return;
    aktzoomprozent = std::clamp(prozent, kZoomMin, kZoomMax);
    AnpassungBlattElementeNachZoom();
}

// Needed after any change of zoom or sheet origin, which is why scroll calls it too.
void TQvBlatt::AnpassungBlattElementeNachZoom()
{
    for (int32_t i = 0; i < Elemente.Count(); ++i) {
        TQvShape *e = Elemente.At(i);
        e->SetTopHeightLeftWidth();
        e->UpdateShape(false);
        if (e->Markiert())
            e->UpdateEcken();
    }
    if (markierung_ && markierung_->IstGruppe()) {
        TqvMark &m = *markierung_;
        // The corner is converted with the sheet origin included, the size with absolut set;
        // otherwise the origin would be added to width and height as well.
        m.iLeft = ikonvmm2Pix(m.Links(), true, true, false);
        m.iTop = ikonvmm2Pix(m.Oben(), false, true, false);
        m.iWidth = ikonvmm2Pix(m.Rechts() - m.Links(), true, true, true);
        m.iHeight = ikonvmm2Pix(m.Unten() - m.Oben(), false, true, true);
        m.SetCBounds(m.iLeft, m.iTop, m.iWidth, m.iHeight);
        m.UpdateEcken();
    }
}

// x and y are relative to the background area; its origin is added to get the coordinates for the
// cross-hair hook. The position is stored even when there is no sheet.
void TQvBlatt::UpdateFadenkreuz(int32_t x, int32_t y)
{
    updatefadenkreuz_x = x;
    updatefadenkreuz_y = y;
    if (!HatLabelBlatt)
        return;
    const int32_t px = x + Blattuntergrund.Left, py = y + Blattuntergrund.Top;
    if (LabelBlatt.FFadenkreuz && OnFadenkreuz)
        OnFadenkreuz(px, py);
    // Without this hook the texts are updated; only a hook that returns false skips them.
    if (StatusZeileSichtbar && !StatusZeileSichtbar())
        return;
    auto text = [this](int32_t d, int32_t ppi) {
        const double v = Length::fromZoomedPixels(d, ppi, aktzoomprozent).mm();
        return oStrings().Str(v, 0, 2, QLatin1Char(',')).rightJustified(7, QLatin1Char(' '));
    };
    // Measured from the sheet's edge, not the background's, so a point left of or above the sheet
    // gives a negative value.
    const QString tx = text(px - LabelBlatt.Left, PixelsPerInchx());
    const QString ty = text(py - LabelBlatt.Top, PixelsPerInchy());
    if (Labelx != tx)
        Labelx = tx;
    if (Labely != ty)
        Labely = ty;
}

// Moves background and sheet by the same distance, so the sheet keeps its place on the background,
// and reports the new scroll position in pos. Line and page steps shrink with the smaller of the
// two areas.
void TQvBlatt::scroll(TScrollCode code, int32_t &pos, bool horiz)
{
    int32_t &u = horiz ? Blattuntergrund.Left : Blattuntergrund.Top;
    int32_t &o = horiz ? LabelBlatt.Left : LabelBlatt.Top;
    const int32_t uh = horiz ? Blattuntergrund.Width : Blattuntergrund.Height;
    const int32_t oh = horiz ? LabelBlatt.Width : LabelBlatt.Height;
    int32_t d = 0;
    switch (code) {
    case TScrollCode::scLineUp:
        // With a background of 1000 and a sheet of 300 pixels this is the smaller of 20 and 30, so
        // 20. Integer division makes the step 0 for a background under 50 pixels.
        d = -std::min(uh / 50, oh / 10);
        break;
    case TScrollCode::scLineDown:
        d = std::min(uh / 50, oh / 10);
        break;
    case TScrollCode::scPageUp:
        d = -std::min(uh / 10, oh);
        break;
    case TScrollCode::scPageDown:
        d = std::min(uh / 10, oh);
        break;
    case TScrollCode::scPosition:
    case TScrollCode::scTrack:
        // pos is an absolute position and u is minus the current one: with u = -120 and pos = 200,
        // d is 80, which leaves u at -200 and pos at 200.
        d = u + pos;
        break;
    default:
        d = 0;
        break;
    }
    if (d == 0)
        return;
    u -= d;
    o -= d;
    pos = -u;
    AnpassungBlattElementeNachZoom();
}

void TQvBlatt::HorzScrollOnScroll(TScrollCode code, int32_t &pos)
{
    scroll(code, pos, true);
}

void TQvBlatt::VertScrollOnScroll(TScrollCode code, int32_t &pos)
{
    scroll(code, pos, false);
}

void TQvBlatt::SetHilfslinien()
{
    Hilfslinien = !Hilfslinien;
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (auto *h = dynamic_cast<TQvHilfsLinie *>(Elemente.At(i)))
            h->Visible = Hilfslinien;
}

// A horizontal guide line gets the vertical sizing cursor and the other kind the horizontal one,
// because each moves across its own direction.
void TQvBlatt::CursorHilfslinien(bool an)
{
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (auto *h = dynamic_cast<TQvHilfsLinie *>(Elemente.At(i)))
            h->Cursor = !an                                      ? Qt::ArrowCursor
                        : h->horiz == TQvHilfsLinie::kHorizontal ? Qt::SizeVerCursor
                                                                 : Qt::SizeHorCursor;
}

void TQvBlatt::BlattOnResize()
{
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (auto *h = dynamic_cast<TQvHilfsLinie *>(Elemente.At(i))) {
            h->SetLeftWidth();
            h->SetTopHeight();
        }
}

// ---- z-order

std::vector<TQvShape *> TQvBlatt::auszulagern() const
{
    // A marked element takes precedence; the marker's list counts only when no element on the
    // sheet is marked.
    if (TQvShape *a = Aktelement())
        return {a};
    std::vector<TQvShape *> v;
    // Members no longer in Elemente are left out, so the new order names only elements the list
    // holds.
    if (markierung_)
        for (TQvShape *m : markierung_->MarkerList)
            if (Elemente.IndexOf(m) >= 0)
                v.push_back(m);
    return v;
}

// The change is noted only when Ordne reports success.
void TQvBlatt::ordne(const std::vector<TQvShape *> &folge)
{
    if (Elemente.Ordne(folge))
        SetGeaendertVermerk(true);
}

void TQvBlatt::Nachvorne()
{
    const std::vector<TQvShape *> a = auszulagern();
    if (a.empty())
        return;
    std::vector<TQvShape *> folge;
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (std::find(a.begin(), a.end(), Elemente.At(i)) == a.end())
            folge.push_back(Elemente.At(i));
    // Several elements are appended in the order of the marker's list, not in their earlier
    // z-order; the rest keep their relative order.
    folge.insert(folge.end(), a.begin(), a.end());
    ordne(folge);
}

void TQvBlatt::NachHinten()
{
    const std::vector<TQvShape *> a = auszulagern();
    if (a.empty())
        return;
    std::vector<TQvShape *> folge = a;
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (std::find(a.begin(), a.end(), Elemente.At(i)) == a.end())
            folge.push_back(Elemente.At(i));
    ordne(folge);
}

namespace {

// An element that the one-step moves step over: unlocked, or a picture.
bool stufe(const TQvShape *e)
{
    return !e->gesperrt || dynamic_cast<const TQvImage *>(e);
}

} // namespace

// Moves the active element below the next lower one that stufe accepts, skipping locked
// non-pictures. With A, L, C, where L is locked and C active, j ends at 0 and the order becomes C,
// A, L.
void TQvBlatt::EinsNachHinten()
{
    const int32_t n = AktelementIndex();
    if (n < 0)
        return;
    int32_t j = n - 1;
    while (j >= 0 && !stufe(Elemente.At(j)))
        --j;
    if (j < 0)
        return;
    TQvShape *akt = Elemente.At(n);
    std::vector<TQvShape *> folge;
    for (int32_t i = 0; i < Elemente.Count(); ++i) {
        if (i == j)
            folge.push_back(akt);
        if (i != n)
            folge.push_back(Elemente.At(i));
    }
    ordne(folge);
}

void TQvBlatt::EinsNachvorne()
{
    const int32_t n = AktelementIndex();
    if (n < 0 || n == Elemente.Count() - 1)
        return;
    int32_t f = n + 1;
    while (f < Elemente.Count() && !stufe(Elemente.At(f)))
        ++f;
    if (f >= Elemente.Count())
        return;
    TQvShape *akt = Elemente.At(n);
    std::vector<TQvShape *> folge;
    for (int32_t i = 0; i < Elemente.Count(); ++i) {
        if (i != n)
            folge.push_back(Elemente.At(i));
        // Appended after the element at f, whereas EinsNachHinten inserts before the one at j.
        // With A active, L locked and C, the order A, L, C becomes L, C, A.
        if (i == f)
            folge.push_back(akt);
    }
    ordne(folge);
}

// Sorts the whole sheet, not just the active element: all other elements come before all labels,
// and both groups keep their inner order. It does nothing when the active element is a label or
// none is marked.
void TQvBlatt::HinterTexte()
{
    if (dynamic_cast<TQvLabel *>(Aktelement()) || AktelementIndex() < 0)
        return;
    qdbase::SQLMonitor(QStringLiteral("TqvBlatt.HinterTexte in"));
    std::vector<TQvShape *> andere, texte;
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        (dynamic_cast<TQvLabel *>(Elemente.At(i)) ? texte : andere).push_back(Elemente.At(i));
    andere.insert(andere.end(), texte.begin(), texte.end());
    ordne(andere);
    qdbase::SQLMonitor(QStringLiteral("TqvBlatt.HinterTexte out"));
}

// ---- property panel

void TQvBlatt::EnableEingabe(EditorPanelState &panel)
{
    if (!ME_aktiv)
        return;
    TMaskenEditorVisuRec &v = panel.Visu;
    // The fields are set explicitly because an element shown earlier may have left them in another
    // state.
    v.eLinks_en = v.eOben_en = v.eBreite_en = v.eHoehe_en = false;
    v.eBreiteProz_en = v.eHoeheproz_en = false;
    v.lHoeheproz_vis = v.lBreiteProz_vis = v.eBreiteProz_vis = v.eHoeheproz_vis = false;
    v.btnSchlossAuf_vis = v.btnSchlossZu_vis = false;
    v.ZeigeGroesse(true);
    v.GroupBoxFarben_Caption = Sprachtext(QStringLiteral(" Vorgaben Linien und Farben "));
    v.GroupBoxSchrift_vis = true;
    v.GroupBoxSchrift_Caption = Sprachtext(QStringLiteral(" Vorgaben Schrift "));
    v.eLinie_en = v.btnFarbeUmriss_en = v.btnFarbeVoll_en = v.eStyle_en = true;
    // The default line width shows whatever element (a picture has none) was shown before.
    v.eLinie_vis = true;
    v.CheckTransparent_en = true;
    v.btnFarbeUmriss_vis = v.btnFarbeVoll_vis = v.eStyle_vis = true;
    v.panelFarbeVollUntergrund_vis = v.panelFarbeUmrissUntergrund_vis = v.lFarbeVoll_vis = true;
    v.eSchriftbox_en = v.eSchrifttyp_en = true;
    v.eSGroesse_en = v.lSGroesse_en = v.eSGroesse_vis = v.lSGroesse_vis = true;
    v.eWinkel_en = v.btnWinkel_en = v.eMPx_en = v.eMPy_en = false;
    v.lMPx1_en = v.lMPx2_en = v.lMPy1_en = v.lMPy2_en = false;
    v.GroupBoxWeitere_vis = false;
    spezialfelderAus(v);
    v.eFormat_en = v.eFormat_vis = v.eDSNummer_en = v.eDSNummer_vis = false;
    v.eHoriz_en = v.eHoriz_vis = v.eVertikal_en = v.eVertikal_vis = false;
    v.lFormat_vis = v.lDSNummer_vis = false;
    v.eAusrichtung_vis = v.lFeldindex_vis = false;
    v.btnOptionenNur1_en = v.btnOptionenNicht1_en = v.btnOptionenOptional1_en = false;
    v.btnOptionenNur2_en = v.btnOptionenNicht2_en = v.btnOptionenOptional2_en = false;
    v.lOptionenNur_vis = v.lOptionenNicht_vis = v.lOptionenOptional_vis = false;
    v.lOptionenNur_caption.clear();
    v.lOptionenNicht_caption.clear();
    v.lOptionenOptional_caption.clear();
    // These two panels follow their flags instead of being switched off outright, so a text entry
    // can stay open across the change.
    v.PanelText_en = v.PanelText_vis = eTextStehenlassen;
    v.PanelTextfeld_en = v.PanelTextfeld_vis = eTextfeldStehenlassen;
    panel.Changed.LoescheAenderungen();
    // Lets InEigenschaften fill in the sheet's values, since it does so only while no object is
    // set.
    panel.Objekt = nullptr;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmEinfgen_en = m.mmText_en = m.mmtextFormatieren_en = true;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmDuplizieren_en = m.mmLschen_en = false;
    m.mmPosition_en = m.mmDrehen_en = m.mmGroesse_en = false;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = false;
    m.mmOptionen_en = m.mmSymbolAufloesen_en = false;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
}

void TQvBlatt::InEigenschaften(EditorPanelState &panel)
{
    qdbase::SQLMonitor(QStringLiteral("TqvBlatt.InEigenschaften in"));
    if (panel.Objekt != nullptr)
        return;
    // Set while the data is filled in and then returned to its previous value, so a lock already
    // held by a caller survives.
    const bool alt = std::exchange(panel.Changed.ChangeGesperrt, true);
    TMaskenEditorDatenRec &d = panel.Daten;
    // Without a fill the swatch still shows the fill colour, which comes back with the fill.
    d.FarbeVoll = aktbrush.color;
    d.FarbeUmriss = aktpen.color;
    d.Transparent = aktbrush.style == bsClear;
    d.eStyle = Penstyle2Nr_(aktpen.style);
    d.eLinie = aktpen.width;
    d.eLinks = d.eOben = 0;
    d.eBreite = LabelBlatt.Widthmm.mm();
    d.eHoehe = LabelBlatt.Heightmm.mm();
    d.eBreiteProz = d.eHoeheProz = 100;
    d.eWinkel = 0;
    d.eMPx = (LabelBlatt.Widthmm / 2).mm();
    d.eMPy = (LabelBlatt.Heightmm / 2).mm();
    d.eSpezial1 = d.eSpezial2 = d.eSpezial3 = 0;
    d.Spezial = false;
    d.eSGroesse = aktfont.height;
    d.Schrift = aktfont.name;
    d.Schrifttyp = aktfont.style;
    // The gradient starts with the fill colour itself, so EigenschaftenZuweisen reads only the end
    // colour back and takes the start from FarbeVoll.
    d.Gradientstartcolor = aktbrush.color;
    d.Gradientendcolor = aktbrushcolor2;
    d.gradientwidth = aktgradientwidth;
    panel.Changed.ChangeGesperrt = alt;
    qdbase::SQLMonitor(QStringLiteral("TqvBlatt.InEigenschaften out"));
}

// Takes the panel's values over as defaults for the sheet. The fill style can only become clear or
// solid here, and pen mode and font colour keep their values.
void TQvBlatt::EigenschaftenZuweisen(EditorPanelState &panel)
{
    const TMaskenEditorDatenRec &d = panel.Daten;
    aktbrush.color = d.FarbeVoll;
    aktbrush.style = d.Transparent ? bsClear : bsSolid;
    aktpen.color = d.FarbeUmriss;
    aktpen.style = Nr2Penstyle_(d.eStyle);
    aktpen.width = d.eLinie;
    aktfont.name = d.Schrift;
    aktfont.style = d.Schrifttyp;
    aktfont.height = d.eSGroesse;
    aktbrushcolor2 = d.Gradientendcolor;
    aktgradientwidth = d.gradientwidth;
}

// Compares field by field: a field added to TBlattVorgaben has to be added here too, or a
// difference in it goes unnoticed.
bool operator==(const TBlattVorgaben &a, const TBlattVorgaben &b)
{
    return a.font.name == b.font.name && a.font.style == b.font.style &&
           a.font.height == b.font.height && a.font.color == b.font.color &&
           a.brush.style == b.brush.style && a.brush.color == b.brush.color &&
           a.brushcolor2 == b.brushcolor2 && a.gradientwidth == b.gradientwidth &&
           a.pen.style == b.pen.style && a.pen.mode == b.pen.mode && a.pen.color == b.pen.color &&
           a.pen.width == b.pen.width;
}

TBlattVorgaben TQvBlatt::Vorgaben() const
{
    // The values are matched by position, so this order has to follow the declaration of
    // TBlattVorgaben.
    return {aktfont, aktbrush, aktbrushcolor2, aktgradientwidth, aktpen};
}

void TQvBlatt::SetVorgaben(const TBlattVorgaben &v)
{
    aktfont = v.font;
    aktbrush = v.brush;
    aktbrushcolor2 = v.brushcolor2;
    aktgradientwidth = v.gradientwidth;
    aktpen = v.pen;
}

// ---- editor hooks

void TQvBlatt::SetGeaendertVermerk(bool g)
{
    if (OnGeaendert)
        OnGeaendert(g);
}

void TQvBlatt::SaveUndo()
{
    if (OnUndo)
        OnUndo();
}

// ---- marker

TqvMark *TQvBlatt::NeueMarkierung(int32_t x, int32_t y)
{
    // Also ends a drag that still uses the old marker. The sheet owns the new one; the returned
    // pointer is valid until LoescheMarkierung runs.
    LoescheMarkierung();
    markierung_ = std::make_unique<TqvMark>(this, x, y);
    return markierung_.get();
}

void TQvBlatt::LoescheMarkierung()
{
    // These drags work on the marker or its grip, so they end before it is destroyed.
    if (zug_ == Zug::Marker || zug_ == Zug::Gummiband ||
        (zugGriff_ && zugGriff_->Owner() == markierung_.get())) {
        zug_ = Zug::Keiner;
        zugGriff_ = nullptr;
    }
    if (markierung_) {
        for (TQvShape *m : markierung_->MarkerList)
            m->wirdgezogen = false;
    }
    // Has to be determined before the reset, as the comparison needs the marker's address.
    const bool gezeigt = markierung_ && Panel && Panel->Objekt == markierung_.get();
    markierung_.reset();
    // The panel showed the multi-selection: it shows the sheet's own values now.
    if (gezeigt) {
        // Cleared even when ME_aktiv is off, so the panel does not keep a pointer to the destroyed
        // marker.
        Panel->Objekt = nullptr;
        if (ME_aktiv) {
            EnableEingabe(*Panel);
            InEigenschaften(*Panel);
            if (OnPanelZeigen)
                OnPanelZeigen();
        }
    }
}

// ---- rotation mode

TqvDrehung *TQvBlatt::StarteDrehung(TQvShape *el)
{
    // An earlier rotation ends even if the new element is then refused for being null or not on
    // the sheet.
    BeendeDrehung();
    if (!el || Elemente.IndexOf(el) < 0)
        return nullptr;
    el->_EnableEcken(false);
    drehung_ = std::make_unique<TqvDrehung>(this, el, QRect(0, 0, ClientWidth, ClientHeight));
    return drehung_.get();
}

void TQvBlatt::BeendeDrehung()
{
    if (zug_ == Zug::Drehung)
        zug_ = Zug::Keiner;
    drehung_.reset();
}

// ---- mouse

TQvGriff *TQvBlatt::GriffBei(int32_t x, int32_t y) const
{
    // Searches backwards, so where grips overlap the last one in the list wins; hidden details
    // such as non-draggable grips are passed over.
    auto suche = [x, y](const TQvShape &el) -> TQvGriff * {
        for (auto it = el.Ecken.rbegin(); it != el.Ecken.rend(); ++it)
            if ((*it)->Ziehbar() && (*it)->Trifft(x, y))
                return it->get();
        return nullptr;
    };
    if (markierung_)
        if (TQvGriff *g = suche(*markierung_))
            return g;
    // The marker's grips have been tried first; marked elements follow from the end of the list to
    // its start.
    for (int32_t i = Elemente.Count() - 1; i >= 0; --i)
        if (Elemente.At(i)->Markiert())
            if (TQvGriff *g = suche(*Elemente.At(i)))
                return g;
    return nullptr;
}

void TQvBlatt::UpdateEckenOwner(TQvGriff *griff, int32_t x, int32_t y)
{
    if (griff)
        griff->updateOwner(x, y);
}

// The tests run in order of precedence: rotation mode, grip, group marker, element, free area. A
// press during a running drag is ignored, so its state is not overwritten.
void TQvBlatt::MausDruck(int32_t x, int32_t y, bool links)
{
    if (!links || zug_ != Zug::Keiner)
        return;
    zugX_ = x;
    zugY_ = y;
    zugBegonnen_ = false;
    if (drehung_) {
        // Rotation mode: the grip turns, a press elsewhere ends the mode.
        if (drehung_->TrifftEcke(x, y)) {
            zug_ = Zug::Drehung;
            gedreht_ = false;
        } else {
            BeendeDrehung();
        }
        return;
    }
    if (TQvGriff *g = GriffBei(x, y)) {
        zug_ = Zug::Griff;
        zugGriff_ = g;
        g->Druecken(x - g->Left(), y - g->Top());
        return;
    }
    if (markierung_ && markierung_->IstGruppe() && markierung_->ElIstMarker(x, y, 0, 0)) {
        TqvMark &m = *markierung_;
        // StartDragX and StartDragY hold the grab point inside the marker; StartDragLeft and
        // StartDragTop hold its position, which MausLos compares to see whether it moved.
        m.StartDragX = x - m.Left();
        m.StartDragY = y - m.Top();
        m.StartDragLeft = m.Left();
        m.StartDragTop = m.Top();
        m._EnableEcken(false);
        // Called at the press for a marker, but for an element only once the drag begins. MausLos
        // reverses it under the same conditions.
        disableautorange_();
        zug_ = Zug::Marker;
        return;
    }
    // An element that cannot be chosen singly is treated like free area and starts a rubber band.
    if (TQvShape *el = Elemente.FindeGeklicktes(x, y); el && el->EinzelnWaehlbar()) {
        LoescheMarkierung();
        el->SetMarkiert(true);
        el->StartDragX = x - el->Left();
        el->StartDragY = y - el->Top();
        el->StartDragLeft = el->Left();
        el->StartDragTop = el->Top();
        zugElement_ = el;
        zug_ = Zug::Element;
        return;
    }
    // Free sheet area: a new rubber band.
    LoescheMarkierung();
    DemarkiereAlle();
    TqvMark *m = NeueMarkierung(x, y);
    m->_InitEcken();
    m->SetMarkiert(true);
    m->_EnableEcken(false);
    zug_ = Zug::Gummiband;
}

void TQvBlatt::MausBewegung(int32_t x, int32_t y, bool innen)
{
    // The cross-hair follows the mouse even without a drag or outside the sheet, so this comes
    // before the test below.
    UpdateFadenkreuz(x - Blattuntergrund.Left, y - Blattuntergrund.Top);
    // Outside the sheet nothing is dragged along: the last point inside stays.
    if (!innen || zug_ == Zug::Keiner)
        return;
    if (!zugBegonnen_ && (zug_ == Zug::Element || zug_ == Zug::Marker)) {
        // Both axes must stay under the threshold for the press to count as a click. If
        // DragSchwelle were 4, a move by (3, 3) would not start the drag, but (4, 0) would. Once
        // begun, the drag is not tested again.
        if (std::abs(x - zugX_) < DragSchwelle && std::abs(y - zugY_) < DragSchwelle)
            return;
        zugBegonnen_ = true;
        if (zug_ == Zug::Element) {
            zugElement_->_EnableEcken(false);
            zugElement_->wirdgezogen = true;
            disableautorange_();
        } else {
            for (TQvShape *e : markierung_->MarkerList)
                e->wirdgezogen = true;
        }
    }
    switch (zug_) {
    case Zug::Griff:
        // Other grips leave their owner alone during the drag and get the final point through
        // Loslassen.
        if (zugGriff_->LiveZiehen())
            UpdateEckenOwner(zugGriff_, x, y);
        break;
    case Zug::Element: {
        TQvShape *e = zugElement_;
        // Passes the remaining distance, not the last mouse step: grabbed 5 pixels inside at Left
        // 100, a mouse at 120 gives 120 - 5 - 100 = 15. Each move starts from the actual position,
        // so deviations do not add up.
        e->Verschiebe(x - e->StartDragX - e->Left(), y - e->StartDragY - e->Top(), true, false);
        break;
    }
    case Zug::Marker: {
        TqvMark &m = *markierung_;
        m.Verschiebe(x - m.StartDragX - m.Left(), y - m.StartDragY - m.Top(), false, false);
        break;
    }
    case Zug::Gummiband:
        markierung_->MouseMoveBeiEingabe(x - Blattuntergrund.Left, y - Blattuntergrund.Top);
        break;
    case Zug::Drehung:
        // DragOver stands first so that it runs on every move; the other way round, the
        // short-circuit would stop the turning after the first change.
        gedreht_ = drehung_->DragOver(x, y) || gedreht_;
        break;
    default:
        break;
    }
}

void TQvBlatt::MausLos(int32_t x, int32_t y, bool innen)
{
    // Reset before the work below, so LoescheMarkierung and other calls made from here no longer
    // see a running drag.
    const Zug zug = std::exchange(zug_, Zug::Keiner);
    switch (zug) {
    case Zug::Griff: {
        TQvGriff *g = std::exchange(zugGriff_, nullptr);
        g->Loslassen(innen, x, y);
        break;
    }
    case Zug::Element: {
        TQvShape *e = std::exchange(zugElement_, nullptr);
        // A plain click never disabled the grips or the autorange, so there is nothing to restore.
        if (!zugBegonnen_)
            break;
        e->wirdgezogen = false;
        e->UpdateShape(true);
        e->_EnableEcken(true);
        enableautorange_();
        // Dragging an element back to its starting point leaves no change mark and no undo step.
        if (e->Left() != e->StartDragLeft || e->Top() != e->StartDragTop) {
            AnpassungNachfolger();
            SetGeaendertVermerk(true);
            SaveUndo();
        }
        break;
    }
    case Zug::Marker: {
        TqvMark &m = *markierung_;
        for (TQvShape *e : m.MarkerList)
            e->wirdgezogen = false;
        m.UpdateMarkierteObjekte(true);
        m._EnableEcken(true);
        enableautorange_();
        if (m.Left() != m.StartDragLeft || m.Top() != m.StartDragTop) {
            SetGeaendertVermerk(true);
            SaveUndo();
        }
        break;
    }
    case Zug::Drehung:
        // One undo step covers the whole turn, and only if some move actually changed something.
        if (std::exchange(gedreht_, false))
            SaveUndo();
        break;
    case Zug::Gummiband:
        // The marker stays only when SetzeMarker returns 1; with any other result the rubber band
        // is removed.
        if (markierung_->SetzeMarker() == 1)
            markierung_->_EnableEcken(true);
        else
            LoescheMarkierung();
        break;
    default:
        break;
    }
    zugBegonnen_ = false;
}

// ---- painting

void TQvBlatt::zeichneGriffe(QPainter &p, const TQvShape &el) const
{
    for (const auto &g : el.Ecken)
        if (g->Visible && g->Width() > 0 && g->Height() > 0)
            g->Paint(p);
}

// Paints from back to front: background, sheet, elements, grips, marker, rotation. Changing the
// order would let later layers be covered.
void TQvBlatt::Paint(QPainter &p)
{
    const TQvPuli &u = Blattuntergrund;
    // This hook replaces both the grey background and the plain white sheet below.
    if (PaintLabelBlatt) {
        PaintLabelBlatt(p);
    } else {
        p.fillRect(u.Left, u.Top, u.Width, u.Height, QColor(0xD8, 0xD8, 0xD8));
    }
    if (HatLabelBlatt && !PaintLabelBlatt) {
        const TQvEtik &o = LabelBlatt;
        p.fillRect(o.Left, o.Top, o.Width, o.Height, Qt::white);
        p.setPen(Qt::black);
        p.setBrush(Qt::NoBrush);
        // QPainter draws a one-pixel outline one pixel beyond the given size, so the size is
        // reduced by one to stay on the filled area; the maximum keeps an empty sheet from going
        // negative.
        p.drawRect(o.Left, o.Top, std::max(0, o.Width - 1), std::max(0, o.Height - 1));
    }
    Elemente.Paint(p);
    // The grips follow whatever changed their owner since the last paint.
    for (int32_t i = 0; i < Elemente.Count(); ++i)
        if (TQvShape *e = Elemente.At(i); e->Markiert()) {
            e->UpdateEcken();
            zeichneGriffe(p, *e);
        }
    if (markierung_) {
        markierung_->Paint(p);
        markierung_->UpdateEcken();
        zeichneGriffe(p, *markierung_);
    }
    if (drehung_)
        drehung_->Paint(p);
}

} // namespace qdlabel
