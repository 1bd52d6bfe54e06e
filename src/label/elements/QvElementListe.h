#pragma once
// The ordered elements of one container, back to front: the order they are painted, saved
// and numbered in. The container paints its underlay and outline before the list and its
// grab handles after it, so those never take a place or a number among the elements.
#include "label/elements/QvShape.h"

#include <memory>
#include <vector>

class QPainter;

namespace qdlabel {

class TQvElementListe
{
public:
    TQvElementListe() = default;
    TQvElementListe(const TQvElementListe &) = delete;
    TQvElementListe &operator=(const TQvElementListe &) = delete;

    // Puts the element on top.
    TQvShape *Add(std::unique_ptr<TQvShape> el);
    // Takes the element out; links of other elements to it are cleared.
    std::unique_ptr<TQvShape> Remove(TQvShape *el);
    void Clear();

    int32_t Count() const { return int32_t(elemente_.size()); }
    TQvShape *At(int32_t i) const { return elemente_[size_t(i)].get(); }
    // Position in the list from 0 (back), -1 when the element is not in it.
    int32_t IndexOf(const TQvShape *el) const;

    // Puts the elements in the given order, which must hold each element once; links stay.
    // False (and nothing changed) for any other list.
    bool Ordne(const std::vector<TQvShape *> &folge);

    void NachVorne(TQvShape *el);
    void NachHinten(TQvShape *el);
    void EinsNachVorne(TQvShape *el);
    void EinsNachHinten(TQvShape *el);

    // Paints every element back to front in container pixels.
    void Paint(QPainter &p) const;
    // Prints every element back to front onto p.
    void Druck(QPainter &p) const;

    // The topmost enabled element whose bounds hold (x, y) (edges included), whose lock
    // equals gesperrt and whose painted pixels are hit there; none otherwise.
    TQvShape *FindeElement(int32_t x, int32_t y, bool gesperrt) const;
    // The element a press at (x, y) goes to: the one whose pixels are hit there, else the
    // topmost one that can be marked alone and whose bounds hold the point (a press between
    // the letters of a text); none otherwise.
    TQvShape *FindeGeklicktes(int32_t x, int32_t y) const;

    // Link numbers: the 1-based position among the elements; 0 for none.
    int32_t Elementnummer(const TQvShape *el) const;
    TQvShape *ElementZuNummer(int32_t n) const;
    // Before saving: every element's Vorgaenger := the number of its linked predecessor.
    void NummeriereVorgaenger() const;
    // After loading: every element with a Vorgaenger above 0 is linked to that element.
    void VerknuepfeVorgaenger() const;

private:
    void verschiebe(TQvShape *el, int32_t neu);

    std::vector<std::unique_ptr<TQvShape>> elemente_;
};

} // namespace qdlabel
