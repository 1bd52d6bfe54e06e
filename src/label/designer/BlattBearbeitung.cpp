/*
 * Carries out the designer's editing commands as free functions that keep no state of their own
 * and work on the sheet passed in. Copy and cut build a clipboard entry, paste reads it, and
 * duplicate takes the live selection instead; all of them make their copies through
 * CreateDupElementPrim. A click looks up the element under the pointer, marks it and, for an
 * unlocked one, records the drag start. Members of symbols need separate handling throughout,
 * since the sheet's list holds the symbol and the members are reached through it.
 */
#include "label/designer/BlattBearbeitung.h"

#include "base/BaseHooks.h"
#include "label/elements/QvBlatt.h"
#include "label/elements/QvEcke.h"
#include "label/elements/QvHilfsLinie.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvMark.h"
#include "label/elements/QvSymbol.h"

#include <QString>
#include <algorithm>

namespace qdlabel {

TZwischenablage::TZwischenablage() = default;
TZwischenablage::~TZwischenablage() = default;

namespace {

// The bounding box comes first, both edges included: Left 10 and Width 5 accept x from 10 to 15.
// The sums are formed in 64 bits so that an element near the 32-bit limit does not overflow.
// PointInShape then decides with coordinates counted from the element's own corner. Disabled
// elements do not match.
bool trifft(TQvShape &e, int32_t x, int32_t y)
{
    if (!e.Enabled || x < e.Left() || x > int64_t(e.Left()) + e.Width() || y < e.Top() ||
        y > int64_t(e.Top()) + e.Height())
        return false;
    return e.PointInShape(x - e.Left(), y - e.Top());
}

// Hides and disables a clipboard copy (with a symbol's members).
void verstecke(TQvShape &e)
{
    e.Enabled = false;
    e.Visible = false;
    if (auto *sy = dynamic_cast<TQvSymbol *>(&e))
        sy->EnableSymbol(false);
}

} // namespace

std::unique_ptr<TQvShape> CreateDupElementPrim(const TQvShape &al, bool MitPos, bool Markiert,
                                               int32_t x, int32_t y, TQvContainer *NeuOwner)
{
    if (dynamic_cast<const TQvHilfsLinie *>(&al) || dynamic_cast<const TqvMark *>(&al))
        return nullptr;
    std::unique_ptr<TQvShape> k = al.Dupliziere(MitPos, x, y, NeuOwner);
    if (!k)
        return nullptr;
    // A copy of a hidden clipboard entry is a live element again.
    k->Enabled = true;
    k->Visible = true;
    if (auto *sy = dynamic_cast<TQvSymbol *>(k.get()))
        sy->EnableSymbol(true);
    if (Markiert)
        k->SetMarkiert(true);
    return k;
}

std::unique_ptr<TZwischenablage> CreateDupVonAktElement(TQvBlatt &Blatt, bool MitLoeschen)
{
    if (TQvShape *quelle = Blatt.Aktelement()) {
        // MitPos is false here because the copy's place does not matter: paste passes its own
        // corner for a single element.
        auto k = CreateDupElementPrim(*quelle, false, false, 0, 0, &Blatt);
        // The copy exists before anything is removed, so an element that yields no copy stays on
        // the sheet even when cutting.
        if (!k)
            return nullptr;
        verstecke(*k);
        if (MitLoeschen) {
            if (auto *sy = dynamic_cast<TQvSymbol *>(quelle))
                sy->DestroySymbol();
            // The panel must not go on pointing to an element that is leaving the sheet.
            if (Blatt.Panel && Blatt.Panel->Objekt == quelle)
                Blatt.Panel->Objekt = nullptr;
            Blatt.Entferne(quelle);
        }
        auto z = std::make_unique<TZwischenablage>();
        z->Element = std::move(k);
        return z;
    }
    TqvMark *m = Blatt.Markierung();
    if (!m || !m->IstGruppe())
        return nullptr;
    m->SetMarkiert(false);
    auto z = std::make_unique<TZwischenablage>();
    // Paste needs this corner to shift the members together. A corner at 100 with a member at 130,
    // pasted at 300, gives a shift of 200 and puts the member at 330.
    z->GruppeLeft = m->Left();
    z->GruppeTop = m->Top();
    for (TQvShape *e : m->MarkerList) {
        // Exact copies: the group keeps its layout and is placed as a whole when pasted.
        auto k = CreateDupElementPrim(*e, true, false, e->Left(), e->Top(), &Blatt);
        if (!k)
            continue;
        verstecke(*k);
        z->Gruppe.push_back(std::move(k));
    }
    if (MitLoeschen)
        m->LoescheMarkierteObjekte();
    if (!z->IstGruppe())
        return nullptr;
    return z;
}

TQvShape *EinfuegenObjekt(TQvBlatt &Blatt, bool NeuEinfuegen, const TZwischenablage *Zwischenablage,
                          int32_t x, int32_t y)
{
    Blatt.CursorHilfslinien(true);
    // The source: one element, or a group with its pixel corner.
    const TQvShape *element = nullptr;
    std::vector<const TQvShape *> gruppe;
    int32_t gl = 0, gt = 0;
    if (NeuEinfuegen) {
        element = Blatt.Aktelement();
        if (!element)
            if (TqvMark *m = Blatt.Markierung(); m && m->IstGruppe()) {
                gruppe.assign(m->MarkerList.begin(), m->MarkerList.end());
                gl = m->Left();
                gt = m->Top();
            }
    } else if (Zwischenablage) {
        // Paste only reads the entry and copies from it again, so the same entry can be pasted
        // repeatedly.
        element = Zwischenablage->Element.get();
        for (const auto &e : Zwischenablage->Gruppe)
            gruppe.push_back(e.get());
        gl = Zwischenablage->GruppeLeft;
        gt = Zwischenablage->GruppeTop;
    }
    const bool mitPos = !NeuEinfuegen;
    if (element) {
        // For a duplicate mitPos is false, so x and y have no effect and the copy lands at its
        // fixed offset from the source.
        auto k = CreateDupElementPrim(*element, mitPos, false, x, y, &Blatt);
        if (!k)
            return nullptr;
        TQvShape *neu = Blatt.Add(std::move(k));
        neu->SetMarkiert(true);
        return neu;
    }
    if (gruppe.empty())
        return nullptr;
    // Each member keeps its place within the group; the group's corner goes to (x, y), or
    // 10 pixels right and down.
    const int32_t dx = mitPos ? x - gl : 10, dy = mitPos ? y - gt : 10;
    // All copies are made before the old selection is dissolved. When duplicating, gruppe was
    // filled from that selection's MarkerList, and if no copy succeeds the function returns with
    // the selection still in place.
    std::vector<std::unique_ptr<TQvShape>> kopien;
    for (const TQvShape *e : gruppe)
        if (auto k = CreateDupElementPrim(*e, true, false, e->Left() + dx, e->Top() + dy, &Blatt))
            kopien.push_back(std::move(k));
    if (kopien.empty())
        return nullptr;
    // The old multi-selection goes; its elements stay on the sheet.
    if (TqvMark *alt = Blatt.Markierung())
        alt->SetMarkiert(false);
    Blatt.LoescheMarkierung();
    DemarkiereElemente(Blatt);
    TqvMark *m = Blatt.NeueMarkierung(gl + dx, gt + dy);
    // The copies are added on top of every element, in the group's order.
    for (auto &k : kopien) {
        // AddMarker is given no element, so each copy is added and marked right before its call;
        // keep this order.
        TQvShape *neu = Blatt.Add(std::move(k));
        neu->SetMarkiert(true);
        m->AddMarker();
    }
    m->_InitEcken();
    m->SetMarkiert(true);
    return m;
}

TQvShape *FindeClickElement(TQvBlatt &Blatt, int32_t x, int32_t y, bool Ctrl)
{
    const TQvElementListe &liste = Blatt.Elemente;
    TQvShape *treffer = nullptr;
    // Later entries lie on top, so the search runs backwards and ends at the first hit. Whatever
    // is skipped, a picture or an element of the wrong lock state, lets the click through to what
    // lies beneath it.
    for (int32_t i = liste.Count() - 1; i >= 0 && !treffer; --i) {
        TQvShape *e = liste.At(i);
        if (dynamic_cast<TQvImage *>(e))
            continue;
        if (!Ctrl) {
            if (!e->gesperrt && trifft(*e, x, y))
                treffer = e;
            continue;
        }
        // Locked elements are the members of the symbols, topmost member first.
        if (e->gesperrt && trifft(*e, x, y)) {
            treffer = e;
            continue;
        }
        // A symbol's members are tried from the last one down too, and a disabled symbol is passed
        // over with all its members.
        if (auto *sy = dynamic_cast<TQvSymbol *>(e); sy && sy->Enabled)
            for (int32_t k = sy->Anzahl() - 1; k >= 0 && !treffer; --k) {
                TQvShape *g = sy->Glied(k);
                if (g->gesperrt && !dynamic_cast<TQvImage *>(g) && trifft(*g, x, y))
                    treffer = g;
            }
    }
    if (!treffer)
        return nullptr;
    if (treffer->gesperrt) {
        // Unmarking comes before the partial lock is set: it clears Teilsperre on members that are
        // marked, which would include this one if it had been picked before. A member gets no drag
        // start, as the function returns here.
        DemarkiereElemente(Blatt);
        treffer->Teilsperre = true;
        treffer->SetMarkiert(true);
        return treffer;
    }
    treffer->SetMarkiert(true);
    // StartDragX and StartDragY hold the grab point inside the element: a press at 130 on an
    // element at 100 gives 30. StartDragLeft and StartDragTop keep the place the drag began from.
    treffer->StartDragX = x - treffer->Left();
    treffer->StartDragY = y - treffer->Top();
    treffer->StartDragLeft = treffer->Left();
    treffer->StartDragTop = treffer->Top();
    treffer->_EnableEcken(false);
    // The hook before a change runs here without its counterpart; SperreBlattAutoFkt with false
    // calls that one.
    Blatt.disableautorange_();
    return treffer;
}

void DemarkiereGlieder(TQvBlatt &Blatt)
{
    const TQvElementListe &liste = Blatt.Elemente;
    for (int32_t i = 0; i < liste.Count(); ++i)
        if (auto *sy = dynamic_cast<TQvSymbol *>(liste.At(i)))
            for (int32_t k = 0; k < sy->Anzahl(); ++k)
                if (TQvShape *g = sy->Glied(k); g->Markiert()) {
                    // Mark and partial lock go together, because FindeClickElement sets both when
                    // it picks a member.
                    g->FMarkiert = false;
                    g->Teilsperre = false;
                }
}

void DemarkiereElemente(TQvBlatt &Blatt)
{
    const TQvElementListe &liste = Blatt.Elemente;
    for (int32_t i = 0; i < liste.Count(); ++i)
        liste.At(i)->SetMarkiert(false);
    DemarkiereGlieder(Blatt);
}

void AktElementHorizontalSpiegeln(TQvBlatt &Blatt)
{
    if (TQvShape *e = Blatt.Aktelement())
        e->Spiegeln(true);
}

void AktElementVertikalSpiegeln(TQvBlatt &Blatt)
{
    if (TQvShape *e = Blatt.Aktelement())
        e->Spiegeln(false);
}

bool VerschiebeAktElement(TQvBlatt &Blatt, int32_t dx, int32_t dy)
{
    TQvShape *e = Blatt.Aktelement();
    if (!e)
        return false;
    e->Verschiebe(dx, dy, true, true);
    return true;
}

void AnpassungBlattElementeNachZoom(TQvBlatt &Blatt)
{
    const TQvElementListe &liste = Blatt.Elemente;
    qdbase::SQLMonitor(QStringLiteral("TLabelBlattFkt.AnpassungBlattElementeNachZoom in ") +
                       QString::number(liste.Count()));
    Blatt.AnpassungBlattElementeNachZoom();
    // This pass must follow the refit, which sets the bounds anew. A picture that came out 0
    // pixels wide at a low zoom gets 1 and keeps its corner.
    for (int32_t i = 0; i < liste.Count(); ++i)
        if (auto *b = dynamic_cast<TQvImage *>(liste.At(i)))
            b->SetCBounds(b->Left(), b->Top(), std::max(1, b->Width()), std::max(1, b->Height()));
    qdbase::SQLMonitor(QStringLiteral("TLabelBlattFkt.AnpassungBlattElementeNachZoom out"));
}

void UpdateEckenOwner(TQvGriff *source, int32_t x, int32_t y)
{
    if (source)
        source->updateOwner(x, y);
}

void SperreBlattAutoFkt(TQvBlatt &Blatt, bool b)
{
    if (b)
        Blatt.disableautorange_();
    else
        Blatt.enableautorange_();
}

} // namespace qdlabel
