/*
 * Owns the elements of one container in a single vector, where index 0 is painted first and the
 * last index lies on top. Painting and printing walk it forwards and hit-testing walks it
 * backwards, so the element seen on top is asked first for a click. The four reordering calls go
 * through verschiebe, which does the range checks. Links between elements are raw pointers in
 * memory and 1-based numbers in a saved design, so they are numbered before saving and tied again
 * after loading.
 */
#include "label/elements/QvElementListe.h"

#include <QPainter>
#include <algorithm>

namespace qdlabel {

TQvShape *TQvElementListe::Add(std::unique_ptr<TQvShape> el)
{
    if (!el)
        return nullptr;
    elemente_.push_back(std::move(el));
    return elemente_.back().get();
}

std::unique_ptr<TQvShape> TQvElementListe::Remove(TQvShape *el)
{
    const int32_t i = IndexOf(el);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TQvShape> raus = std::move(elemente_[size_t(i)]);
    elemente_.erase(elemente_.begin() + i);
    // raus still owns the element here, so el stays a valid address while the links to it are
    // cleared.
    for (const auto &e : elemente_)
        if (e->TCVorgaenger == el)
            e->TCVorgaenger = nullptr;
    return raus;
}

void TQvElementListe::Clear()
{
    elemente_.clear();
}

int32_t TQvElementListe::IndexOf(const TQvShape *el) const
{
    for (size_t i = 0; i < elemente_.size(); ++i)
        if (elemente_[i].get() == el)
            return int32_t(i);
    return -1;
}

void TQvElementListe::verschiebe(TQvShape *el, int32_t neu)
{
    const int32_t alt = IndexOf(el);
    if (alt < 0 || neu < 0 || neu >= Count() || neu == alt)
        return;
    auto raus = std::move(elemente_[size_t(alt)]);
    elemente_.erase(elemente_.begin() + alt);
    // neu counts positions in the finished list, and with the element already erased this holds in
    // both directions: moving index 1 of A B C D to 3 gives A C D B.
    elemente_.insert(elemente_.begin() + neu, std::move(raus));
}

bool TQvElementListe::Ordne(const std::vector<TQvShape *> &folge)
{
    if (folge.size() != elemente_.size())
        return false;
    std::vector<std::unique_ptr<TQvShape>> neu;
    neu.reserve(folge.size());
    std::vector<bool> genommen(elemente_.size(), false);
    // The first pass only checks, so a false return leaves the list untouched.
    for (TQvShape *el : folge) {
        const int32_t i = IndexOf(el);
        if (i < 0 || genommen[size_t(i)])
            return false;
        genommen[size_t(i)] = true;
    }
    // A slot already moved out holds null and matches no el, so IndexOf still finds the others.
    for (TQvShape *el : folge)
        neu.push_back(std::move(elemente_[size_t(IndexOf(el))]));
    elemente_ = std::move(neu);
    return true;
}

void TQvElementListe::NachVorne(TQvShape *el)
{
    verschiebe(el, Count() - 1);
}

void TQvElementListe::NachHinten(TQvShape *el)
{
    verschiebe(el, 0);
}

void TQvElementListe::EinsNachVorne(TQvShape *el)
{
    // For the topmost element the target equals Count(), which verschiebe ignores.
    verschiebe(el, IndexOf(el) + 1);
}

void TQvElementListe::EinsNachHinten(TQvShape *el)
{
    const int32_t i = IndexOf(el);
    if (i > 0)
        verschiebe(el, i - 1);
}

void TQvElementListe::Paint(QPainter &p) const
{
    for (const auto &e : elemente_)
        if (e->Visible)
            e->Paint(p);
}

void TQvElementListe::Druck(QPainter &p) const
{
    for (const auto &e : elemente_)
        if (e->Visible)
            e->Druck(p);
}

namespace {

// The element's bounds hold (x, y), edges included.
bool imKasten(const TQvShape &e, int32_t x, int32_t y)
{
    // The sums are 64-bit so that a large position plus a size cannot overflow.
    return x >= e.Left() && x <= int64_t(e.Left()) + e.Width() && y >= e.Top() &&
           y <= int64_t(e.Top()) + e.Height();
}

} // namespace

TQvShape *TQvElementListe::FindeElement(int32_t x, int32_t y, bool gesperrt) const
{
    for (auto it = elemente_.rbegin(); it != elemente_.rend(); ++it) {
        TQvShape *e = it->get();
        if (!e->Enabled || e->gesperrt != gesperrt)
            continue;
        if (imKasten(*e, x, y) && e->PointInShape(x - e->Left(), y - e->Top()))
            return e;
    }
    return nullptr;
}

TQvShape *TQvElementListe::FindeGeklicktes(int32_t x, int32_t y) const
{
    if (TQvShape *e = FindeElement(x, y, false))
        return e;
    for (auto it = elemente_.rbegin(); it != elemente_.rend(); ++it)
        if (TQvShape *e = it->get(); e->EinzelnWaehlbar() && imKasten(*e, x, y))
            return e;
    return nullptr;
}

int32_t TQvElementListe::Elementnummer(const TQvShape *el) const
{
    return el ? IndexOf(el) + 1 : 0;
}

TQvShape *TQvElementListe::ElementZuNummer(int32_t n) const
{
    return n >= 1 && n <= Count() ? At(n - 1) : nullptr;
}

void TQvElementListe::NummeriereVorgaenger() const
{
    for (const auto &e : elemente_)
        e->Vorgaenger = Elementnummer(e->TCVorgaenger);
}

void TQvElementListe::VerknuepfeVorgaenger() const
{
    // A number above Count() gives a null link.
    for (const auto &e : elemente_)
        if (e->Vorgaenger > 0)
            e->TCVorgaenger = ElementZuNummer(e->Vorgaenger);
}

} // namespace qdlabel
