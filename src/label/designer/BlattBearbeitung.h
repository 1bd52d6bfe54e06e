#pragma once
// Editing operations on the designer's sheet: copies for the clipboard, paste and duplicate,
// the element under the mouse, unmarking, mirroring and moving the current element, refitting
// after a zoom or scroll, grip drags and the sheet's automatic hooks.
#include <cstdint>
#include <memory>
#include <vector>

namespace qdlabel {

class TQvBlatt;
class TQvContainer;
class TQvGriff;
class TQvShape;

// A clipboard entry: a hidden, disabled copy of one element, or copies of the members of a
// multi-selection with the selection's pixel corner at the time of the copy. The copies lie
// on the sheet's converters but in no element list, so they are neither painted nor saved.
struct TZwischenablage
{
    TZwischenablage();
    ~TZwischenablage();
    TZwischenablage(const TZwischenablage &) = delete;
    TZwischenablage &operator=(const TZwischenablage &) = delete;

    bool IstGruppe() const { return !Gruppe.empty(); }

    std::unique_ptr<TQvShape> Element;
    std::vector<std::unique_ptr<TQvShape>> Gruppe;
    int32_t GruppeLeft = 0, GruppeTop = 0;
};

// A copy of al of its own class (symbols with copies of their members); none for guide
// lines, the multi-selection marker and anything else. With MitPos the copy's top left
// corner lies at pixel (x, y), else 10 pixels right of and below al. Markiert marks the copy.
std::unique_ptr<TQvShape> CreateDupElementPrim(const TQvShape &al, bool MitPos, bool Markiert,
                                               int32_t x, int32_t y, TQvContainer *NeuOwner);

// Copy (MitLoeschen false) or cut: a clipboard entry of the sheet's current element, else of
// its multi-selection; none when there is neither or the element cannot be copied (then
// nothing is cut either).
std::unique_ptr<TZwischenablage> CreateDupVonAktElement(TQvBlatt &Blatt, bool MitLoeschen);

// Duplicate (NeuEinfuegen: the current element or multi-selection, 10 pixels right and down)
// or paste (the clipboard entry, its top left corner at pixel (x, y)). The copy is marked on
// top of the sheet; a copied group becomes the sheet's new multi-selection. Returns the
// marked copy or the new multi-selection marker; none when there was nothing to copy.
TQvShape *EinfuegenObjekt(TQvBlatt &Blatt, bool NeuEinfuegen, const TZwischenablage *Zwischenablage,
                          int32_t x, int32_t y);

// The element at sheet pixel (x, y), topmost first: with Ctrl a locked member of a symbol,
// which is marked alone through its partial lock; without, an unlocked element, which is
// marked and gets its drag start. Pictures and points outside the drawn shape do not count.
TQvShape *FindeClickElement(TQvBlatt &Blatt, int32_t x, int32_t y, bool Ctrl);

// Unmarks every element and picture of the sheet, members of symbols included.
void DemarkiereElemente(TQvBlatt &Blatt);
// Unmarks the members of symbols that were picked on their own (they lie outside the sheet's
// list, so the sheet's own unmarking does not reach them).
void DemarkiereGlieder(TQvBlatt &Blatt);

void AktElementHorizontalSpiegeln(TQvBlatt &Blatt);
void AktElementVertikalSpiegeln(TQvBlatt &Blatt);
// Moves the current element with its linked successors; false without a current element.
bool VerschiebeAktElement(TQvBlatt &Blatt, int32_t dx, int32_t dy);

// Every element takes its pixel bounds from its millimetre geometry again; pictures keep at
// least one pixel of width and height.
void AnpassungBlattElementeNachZoom(TQvBlatt &Blatt);
// A grip being dragged reshapes its element.
void UpdateEckenOwner(TQvGriff *source, int32_t x, int32_t y);
// true: the sheet's hook before a change, false: the one after it.
void SperreBlattAutoFkt(TQvBlatt &Blatt, bool b);

} // namespace qdlabel
