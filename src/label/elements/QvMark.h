#pragma once
// The multi-selection marker of the designer's sheet: first the rubber band the user drags on
// free sheet area, then the frame of the group of elements that lay wholly inside it. The
// group is moved, resized, aligned and edited through the marker; the sheet keeps owning the
// members.
#include "label/elements/QvShape.h"

#include <vector>

namespace qdlabel {

class TQvBlatt;

class TqvMark : public TQvShape
{
public:
    // A rubber band at sheet pixel (x, y), size 0 x 0, with an empty group.
    TqvMark(TQvBlatt *AOwner, int32_t x, int32_t y);
    ~TqvMark() override;

    // A marker is no element of the design: it is neither copied this way nor stored.
    std::unique_ptr<TQvShape> Dupliziere(bool, int32_t, int32_t, TQvContainer *) const override
    {
        return nullptr;
    }
    char Typkennung() const override { return 0; }

    // The group extent (mm); 0 for an empty group.
    Length GetLinks() const override { return UmfassendeKante(MarkerList, Kante::Links); }
    Length GetOben() const override { return UmfassendeKante(MarkerList, Kante::Oben); }
    Length GetRechts() const override { return UmfassendeKante(MarkerList, Kante::Rechts); }
    Length GetUnten() const override { return UmfassendeKante(MarkerList, Kante::Unten); }
    // Resizes the group about its opposite edge so that the group ends at v (mm).
    void SetzeKante(Kante k, Length v) override;

    // Moves every member by the pixel deltas, without grid snap.
    void Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett) override;
    // The rubber band follows the pointer (pixels relative to the underlay).
    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;

    // Collects every element and picture lying wholly inside: 0 none or one (that one is then
    // marked on its own), 1 a group, 2 the group was already there.
    uint8_t SetzeMarker();
    // Whether the pixel rectangle lies wholly inside the marker (borders included).
    bool ElIstMarker(int32_t x, int32_t y, int32_t b, int32_t h) const;
    // Adds the sheet's current element: 1 when taken, else 0.
    uint8_t AddMarker();
    // 1 left, 2 horizontal centre, 3 right, 4 top, 5 vertical centre, 6 bottom.
    void Ausrichten(int32_t was);
    void UpdateMarkierteObjekte(bool komplett);
    void UpdateShape(bool komplett) override { UpdateMarkierteObjekte(komplett); }
    void EnableMarkierteObjekte(bool m);
    // Frees every member (through the sheet).
    void LoescheMarkierteObjekte();
    void ChangeLinien(double e) override;
    // Font sizes of a group stay as they are.
    void BerechneFontSize(double /*Prozent*/) {}
    // A member freed or taken off the sheet by other means leaves the group.
    void Entferne(const TQvShape *el);
    bool IstGruppe() const { return !MarkerList.empty(); }

    void _InitEcken() override;
    void UpdateEcken() override;
    void _EnableEcken(bool e) override;
    void SetMarkiert(bool Value) override;
    bool MarkierungErlaubt() const override { return Enabled; }
    bool PointInShape(int32_t x, int32_t y) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;

    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel);
    void EigenschaftenZuweisen(EditorPanelState &panel) override;

    TQvBlatt *Blatt() const { return blatt_; }

    bool InEingabeUnterdruecken = false;
    std::vector<TQvShape *> MarkerList;
    bool BerechneFontSizeSperren = false;

private:
    int32_t pix(Length l, bool horiz, bool absolut);

    TQvBlatt *blatt_;
};

} // namespace qdlabel
