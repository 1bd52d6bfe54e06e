/*
 * Keeps a list of owned elements and makes them behave as one element. Members have the same owner
 * as the symbol and keep their own positions on the sheet, so the symbol's box is worked out from
 * theirs, and a change to one of its edges is turned into new edges for each member. LoadGlob and
 * UpdateDup fill the list, locking each member and pointing it back at the symbol; GliederAbgeben
 * undoes both when the members are handed out. DrehungErlaubt is decided while loading and later
 * governs SetWinkel and the panel. After members change, their pixel bounds have to be renewed
 * before the symbol's own.
 */
#include "label/elements/QvSymbol.h"

#include "label/elements/QvCircle.h"
#include "label/elements/QvIntern.h"
#include "label/elements/QvKKreuz.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvRotLab.h"
#include "label/elements/QvSpule.h"
#include "label/elements/QvTextfeld.h"
#include "platform/codepage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace qdlabel {

namespace {

// Millimetres that remain of the box when an edge is dragged past the opposite one.
constexpr double kMinSymbolAusdehnung = 0.1;

// A fresh member of the given type letter for loading; none for letters a symbol cannot hold.
std::unique_ptr<TQvShape> erzeugeGlied(char typ, TQvContainer *owner)
{
    // The load position in both coordinates makes the constructors build an element without a
    // place, which Load then fills. The letter for a symbol is not in the list, so symbols do not
    // nest.
    const int32_t k = kLadePos;
    switch (typ) {
    case kTypTextfeld:
        return std::make_unique<TqvTextfeld>(owner, k, k);
    case kTypKreis:
        return std::make_unique<TqvCircle>(owner, k, k);
    case kTypLinie:
        return std::make_unique<TQvLinie>(owner, k, k);
    case kTypRotLab:
        return std::make_unique<TQvRotLab>(owner, k, k);
    case kTypPolyLinie:
        return std::make_unique<TQvPolyLinie>(owner, k, k);
    case kTypRechteck:
        return std::make_unique<TqvRect>(owner, k, k);
    case kTypSpule:
        return std::make_unique<TQvSpule>(owner, k, k);
    case kTypText:
        return std::make_unique<TQvLabel>(owner, k, k);
    case kTypWelle:
        return std::make_unique<TqvWelle>(owner, k, k);
    case kTypKKreuz:
        return std::make_unique<TqvKKreuz>(owner, k, k);
    default:
        return nullptr;
    }
}

// True when the element writes a record (an empty text writes nothing).
bool schreibtRecord(TQvShape &el)
{
    // Only a measuring pass runs, so the block is a mere argument; it is static because it is too
    // large to put on the stack for every call. The cursor starts at 1, and staying there means
    // that nothing would be written.
    static TLabelBlock leer{};
    int32_t i = 1;
    el.Save(leer, i, true);
    return i > 1;
}

} // namespace

// The load position in both coordinates leaves StartX and StartY as they are; one differing
// coordinate is enough to take both.
TQvSymbol::TQvSymbol(TQvContainer *AOwner, int32_t X, int32_t Y) : Art(AOwner)
{
    if (X != kLadePos || Y != kLadePos) {
        StartX = X;
        StartY = Y;
    }
}

// Members are not copied here. UpdateDup has to follow, as in CreateDup, or the copy stays empty.
TQvSymbol::TQvSymbol(const TQvSymbol &sh, TQvContainer *NeuOwner) : Art(sh, NeuOwner)
{
    syname = sh.syname;
    sygruppe = sh.sygruppe;
}

TQvSymbol::~TQvSymbol() = default;

std::unique_ptr<TQvSymbol> TQvSymbol::CreateDup(const TQvSymbol &sh, bool MitPos, int32_t x,
                                                int32_t y, TQvContainer *NeuOwner)
{
    // The copy constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<TQvSymbol> k(new TQvSymbol(sh, NeuOwner));
    k->UpdateDup(sh, MitPos, x, y, NeuOwner);
    return k;
}

void TQvSymbol::UpdateDup(const TQvSymbol &sh, bool MitPos, int32_t x, int32_t y,
                          TQvContainer *NeuOwner)
{
    // Without a new owner the copied members go to the owner this symbol already has.
    TQvContainer *o = NeuOwner ? NeuOwner : Owner();
    for (const auto &m : sh.SymbolList) {
        // Members are first copied at their old places, which keeps their arrangement; the symbol
        // is moved as a whole at the end.
        auto k = m->Dupliziere(true, m->Left(), m->Top(), o);
        if (!k)
            continue;
        k->gesperrt = true;
        k->parentsymbol = this;
        SymbolList.push_back(std::move(k));
    }
    // The copy holds the same members, so it turns as its source does.
    DrehungErlaubt = sh.DrehungErlaubt;
    // The pixel box has to be taken from the new members before the copy is placed.
    SetTopHeightLeftWidth();
    PlatziereKopie(MitPos, x, y);
}

// Ownership passes to the caller. The back pointer is cleared because the members may outlive this
// symbol, and turning is switched off because the list is now empty.
std::vector<std::unique_ptr<TQvShape>> TQvSymbol::GliederAbgeben()
{
    std::vector<std::unique_ptr<TQvShape>> v = std::move(SymbolList);
    SymbolList.clear();
    for (const auto &m : v) {
        m->gesperrt = false;
        m->parentsymbol = nullptr;
    }
    DrehungErlaubt = false;
    return v;
}

void TQvSymbol::UpdateShape(bool /*komplett*/)
{
    SetCBounds(iLeft, iTop, iWidth, iHeight);
    // The old value is put back rather than false, so a nested call does not lift the lock of an
    // outer one.
    const bool alt = BerechneFontSizeSperren;
    BerechneFontSizeSperren = true;
    for (const auto &m : SymbolList)
        m->UpdateShape(false);
    BerechneFontSizeSperren = alt;
}

void TQvSymbol::SetTopHeightLeftWidth()
{
    // Members come first because the symbol's edges are derived from theirs. Each takes on the
    // symbol's dontupdate for the length of the call and has it cleared afterwards.
    for (const auto &m : SymbolList) {
        m->dontupdate = dontupdate;
        m->SetTopHeightLeftWidth();
        m->dontupdate = false;
    }
    TQvShape::SetTopHeightLeftWidth();
}

// The four edge getters use this list too, so an empty text does not widen the box. Every such
// query runs a measuring pass over all members.
std::vector<TQvShape *> TQvSymbol::gespeicherte() const
{
    std::vector<TQvShape *> v;
    for (const auto &m : SymbolList)
        if (m && schreibtRecord(*m))
            v.push_back(m.get());
    return v;
}

void TQvSymbol::SetzeKante(Kante k, Length laenge)
{
    const double x = laenge.mm();
    try {
        // All four edges are read once before a member moves, because the getters would give
        // different values halfway through the loop.
        const double L = GetLinks().mm(), T = GetOben().mm(), R = GetRechts().mm(),
                     B = GetUnten().mm();
        const bool horiz = Waagerecht(k);
        const double ausdehnung = horiz ? R - L : B - T;
        const double anfang = horiz ? L : T, ende = horiz ? R : B;
        const bool amAnfang = Vorn(k);
        // The shift of the dragged edge, positive to the right or downwards.
        double d = x - (amAnfang ? anfang : ende);
        // An edge dragged past its opposite is held back. With a box from 10 to 30, moving the
        // left edge to 50 gives d = 40, which is cut to 19.9, so the edge stops at 29.9.
        if (amAnfang && d > 0 && d > ausdehnung)
            d = ausdehnung - kMinSymbolAusdehnung;
        // The same for the far edge: moving the right edge from 30 to 5 gives -25, which becomes
        // -19.9 and stops at 10.1.
        if (!amAnfang && d < 0 && ausdehnung < -d)
            d = -(ausdehnung - kMinSymbolAusdehnung);
        // A box without extent offers no scale to stretch by, and without a shift the members stay
        // untouched.
        if (ausdehnung > 0 && d != 0) {
            auto neu = [&](double e) {
                return gestreckteKante(e, d, anfang, ende, ausdehnung, amAnfang);
            };
            for (const auto &m : SymbolList) {
                m->dontupdate = dontupdate;
                // Both edges of the member are read before either is set, so the second is not
                // worked out from a half-moved member.
                const double a = horiz ? m->Links().mm() : m->Oben().mm();
                const double z = horiz ? m->Rechts().mm() : m->Unten().mm();
                setzeKantenpaar(*m, horiz, d, neu(a), neu(z));
                m->dontupdate = false;
                // Plain labels have their font size worked out again for the new box; text fields
                // are left out.
                auto *text = dynamic_cast<TQvLabel *>(m.get());
                if (text && !dynamic_cast<TqvTextfeld *>(m.get()))
                    text->BerechneFontSize();
            }
        }
        // Runs even when no member was moved, so the box is brought into line with the members in
        // that case too.
        PasseGrenzenAn(horiz);
    } catch (...) {
    }
}

void TQvSymbol::SetWinkel(double value)
{
    FWinkel = value;
    // Where turning is not allowed, the value is merely kept in FWinkel and no member changes.
    if (!DrehungErlaubt || value == 0)
        return;
    try {
        // LoadGlob allows turning just for a symbol whose sole member is a polyline, so the first
        // member is the one to turn.
        if (!SymbolList.empty() && dynamic_cast<TQvPolyLinie *>(SymbolList.front().get())) {
            SymbolList.front()->SetWinkel(value);
            // The box follows the turned line: each edge a zero shift for the member.
            dontupdate = true;
            SetOben(GetOben());
            SetLinks(GetLinks());
            SetRechts(GetRechts());
            SetUnten(GetUnten());
            dontupdate = false;
            // Updates were held back while the four edges were set one by one; this single call
            // applies them together.
            UpdateShape(true);
        }
    } catch (...) {
        dontupdate = false;
    }
    // The turn now lies in the member's points, so the symbol goes back to 0 and the next angle is
    // not added to this one.
    FWinkel = 0;
}

bool TQvSymbol::PointInShape(int32_t x, int32_t y)
{
    try {
        // The point comes relative to the symbol, while members are placed on the sheet. With the
        // symbol at 100 and a member at 103, x = 5 becomes 105 and reaches the member as 2.
        const int32_t px = x + Left(), py = y + Top();
        for (const auto &m : SymbolList) {
            // The cheap box test, edges included, comes before the member's own exact test.
            // Disabled members cannot be hit.
            if (px >= m->Left() && px <= m->Left() + m->Width() && py >= m->Top() &&
                py <= m->Top() + m->Height() && m->Enabled &&
                m->PointInShape(px - m->Left(), py - m->Top()))
                return true;
        }
    } catch (...) {
    }
    return false;
}

void TQvSymbol::DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t, int32_t)
{
    // The symbol has no look of its own; its members paint themselves.
    QPainter &p = canvas.painter();
    if (mode == kModusBildschirm) {
        // Moving the painter back by the symbol's corner puts its origin at the sheet's zero
        // point, from which the members' positions count. Clipping is off so that a member is not
        // cut at the symbol's box, and restore gives the caller its painter state back.
        p.save();
        p.setClipping(false);
        p.translate(-Left(), -Top());
        for (const auto &m : SymbolList)
            if (m->Visible)
                m->Paint(p);
        p.restore();
    } else if (mode == kModusBild) {
        for (const auto &m : SymbolList)
            if (m->Visible)
                m->ZeichneBild(p);
    }
}

void TQvSymbol::Druck(QPainter &p)
{
    // The flag nichtdrucken takes effect here in a preview cell alone; with another owner, or
    // none, the visible members are still printed.
    if (Owner() && Owner()->ContainerArt() == TQvContainerArt::VorschauZelle && nichtdrucken)
        return;
    for (const auto &m : SymbolList)
        if (m->Visible)
            m->Druck(p);
}

void TQvSymbol::Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen)
{
    // The order is letter, name, group, count, members, version, base fields, and Load depends on
    // it. With both texts empty, 1 + 1 + 1 + 4 = 7 bytes precede the first member.
    SaveChar(kTypSymbol, LBB, AktIndex, Zaehlen);
    SaveString(syname, LBB, AktIndex, Zaehlen);
    SaveString(sygruppe, LBB, AktIndex, Zaehlen);
    // Only members that write a record are counted, so loading reads exactly these.
    const auto glieder = gespeicherte();
    SaveInteger(int32_t(glieder.size()), LBB, AktIndex, Zaehlen);
    for (TQvShape *m : glieder)
        m->Save(LBB, AktIndex, Zaehlen);
    SaveInteger(kElementVersion, LBB, AktIndex, Zaehlen);
    TQvShape::Save(LBB, AktIndex, Zaehlen);
}

bool TQvSymbol::Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                     TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    // The type letter must already have been consumed by the caller, just as LoadGlob does for
    // members.
    int32_t anz = 0;
    if (!LoadString(syname, LBB, AktIndex, MaxIndex) ||
        !LoadString(sygruppe, LBB, AktIndex, MaxIndex) ||
        !LoadInteger(anz, LBB, AktIndex, MaxIndex))
        return false;
    // A member that cannot be read leaves the cursor inside its record: the rest of the
    // symbol cannot be found any more.
    if (!LoadGlob(anz, LBB, AktIndex, MaxIndex, dbLabel, dbQSO))
        return false;
    // The version is read to move the cursor past it; its value does not change how the rest is
    // read.
    int32_t version = 0;
    if (!LoadInteger(version, LBB, AktIndex, MaxIndex))
        return false;
    return TQvShape::Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
}

bool TQvSymbol::LoadGlob(int32_t Anz, const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex,
                         TdbProjectBase *dbLabel, TdbQSO *dbQSO)
{
    // Turning is assumed possible until a member speaks against it.
    DrehungErlaubt = true;
    int32_t polylinien = 0;
    bool alleGelesen = true;
    for (int32_t n = 0; n < Anz; ++n) {
        // Reaching the end of the used length stops the loop but is no failure, so fewer members
        // than Anz can still give true.
        if (AktIndex + 1 >= MaxIndex || AktIndex + 1 > kLBBGroesse)
            break;
        const char typ = char(LBB[size_t(AktIndex - 1)]);
        ++AktIndex;
        auto m = erzeugeGlied(typ, Owner());
        if (!m) {
            alleGelesen = false;
            break;
        }
        // The marks are set before Load so that the member already knows its state and its symbol
        // while reading; beimladen is lifted again whether or not the read succeeds.
        m->beimladen = true;
        m->gesperrt = true;
        m->parentsymbol = this;
        const bool ok = m->Load(LBB, AktIndex, MaxIndex, dbLabel, dbQSO);
        m->beimladen = false;
        if (!ok) {
            // The cursor stands somewhere inside the failed record: stop here.
            alleGelesen = false;
            break;
        }
        // Any member other than a polyline rules out turning. A polyline whose PANeu is empty is
        // dropped and not counted, but its record has been read, so the cursor stands correctly on
        // the next one.
        if (typ != kTypPolyLinie) {
            DrehungErlaubt = false;
        } else if (auto *pl = dynamic_cast<TQvPolyLinie *>(m.get()); pl && pl->PANeu.empty()) {
            continue;
        } else {
            ++polylinien;
        }
        SymbolList.push_back(std::move(m));
    }
    // Two polylines could not be turned as one, and with none there is nothing to turn.
    if (polylinien != 1)
        DrehungErlaubt = false;
    // The bounds are set after a failure too, because the members read up to then stay in the
    // list.
    SetLeftWidth();
    SetTopHeight();
    return alleGelesen;
}

void TQvSymbol::SetPenColor(uint32_t c)
{
    anAlle(&TQvShape::SetPenColor, c);
    SetFontColor(c);
}

void TQvSymbol::SetFontName(const QString &s)
{
    // The limit applies to bytes of 8-bit text, hence the way there and back around the cut.
    const QString name =
        qdplatform::ansiToUnicode(qdplatform::unicodeToAnsi(s).left(kMaxShortString));
    anAlle(&TQvShape::SetFontName, name);
}

void TQvSymbol::EnableEingabe(EditorPanelState &panel)
{
    if (beimladen)
        return;
    // The base settings must come first, since the lines below override parts of them.
    TQvShape::EnableEingabe(panel);
    TMaskenEditorVisuRec &v = panel.Visu;
    v.eLinks_en = v.eOben_en = v.eBreite_en = v.eHoehe_en = true;
    v.eBreiteProz_en = v.eHoeheproz_en = v.eMPx_en = v.eMPy_en = true;
    v.eLinie_en = v.btnFarbeUmriss_en = v.btnFarbeVoll_en = v.CheckTransparent_en = true;
    v.eSchriftbox_en = v.eSchrifttyp_en = v.eSGroesse_en = v.lSGroesse_en = true;
    v.btnOptionenNur1_en = v.btnOptionenNicht1_en = true;
    v.btnOptionenNur2_en = v.btnOptionenNicht2_en = true;
    // Field, button and the menu entry further down follow the same flag, so the panel offers an
    // angle just where SetWinkel would act on it.
    v.eWinkel_en = v.btnWinkel_en = DrehungErlaubt;
    v.eStyle_en = v.btnOptionenOptional1_en = v.btnOptionenOptional2_en = false;
    v.eSGroesse_vis = v.lSGroesse_vis = v.lOptionenNur_vis = v.lOptionenNicht_vis = true;
    v.lOptionenOptional_vis = false;
    TMaskenEditorMenuRec &m = panel.Menu;
    m.mmDrehen_en = DrehungErlaubt;
    m.mmAusschneiden_en = m.mmKopieren_en = m.mmEinfgen_en = m.mmDuplizieren_en = true;
    m.mmLschen_en = m.mmPosition_en = m.mmGroesse_en = true;
    m.mmNachvorne_en = m.mmNachhinten_en = m.mmEinsNachvorne_en = m.mmEinsNachhinten_en = true;
    m.mmOptionen_en = m.mmSymbolAufloesen_en = true;
    m.mmText_en = m.mmtextFormatieren_en = false;
    m.mmHorizontalSpiegeln_en = m.mmVertikalSpiegeln_en = false;
    // Pending change marks are dropped before this symbol becomes the panel's object, so edits
    // made for another element are not applied to it.
    panel.Changed.LoescheAenderungen();
    panel.Objekt = this;
}

void TQvSymbol::EigenschaftenZuweisen(EditorPanelState &panel)
{
    if (beimladen || !AufBlatt())
        return;
    try {
        const TMaskenEditorDatenRec &d = panel.Daten;
        TMaskenEditorChangedRec &c = panel.Changed;
        panel.Objekt = this;
        // A value is passed on just where its mark is set. Members may differ in colour, line or
        // font, and passing on unchanged values would make them all alike.
        if (c.FuellungFarbeChanged)
            SetBrushColor(d.FarbeVoll);
        if (c.UmrissFarbeChanged)
            SetPenColor(d.FarbeUmriss);
        if (c.TransparentChanged)
            SetBrushStyle(d.Transparent ? bsClear : bsSolid);
        if (c.LinieChanged)
            SetLinie(d.eLinie);
        if (c.SchriftGroesseChanged)
            SetFontHeight(d.eSGroesse);
        if (c.SchriftChanged)
            SetFontName(d.Schrift);
        if (c.SchrifttypChanged)
            SetFontStyle(d.Schrifttyp);
        // Texts take the new outline colour, as the lines do.
        if (c.UmrissFarbeChanged)
            SetFontColor(d.FarbeUmriss);
        if (c.KarteKennzChanged)
            SetKarteKennz(QString());
        if (c.LinieStyleChanged)
            SetLinieStyle(Nr2Penstyle_(d.eStyle));
        // The marks are cleared before the base transfer below, which therefore no longer sees
        // these values as changed.
        c.LoescheAenderungen();
    } catch (...) {
    }
    TQvShape::EigenschaftenZuweisen(panel);
}

void TQvSymbol::InEigenschaften(EditorPanelState &panel)
{
    ShapeInEigenschaften(*this, panel, "TQvSymbol");
}

void TQvSymbol::EnableSymbol(bool m)
{
    // Switched-off members are skipped by painting, printing and hit testing alike. The symbol's
    // own two flags are not touched.
    for (const auto &g : SymbolList) {
        g->Enabled = m;
        g->Visible = m;
    }
}

} // namespace qdlabel
