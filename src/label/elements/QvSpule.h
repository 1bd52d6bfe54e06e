#pragma once
// The coil of a design: a helix in a box in millimetres, set pixel by pixel in the pen colour.
#include "label/elements/QvKasten.h"

namespace qdlabel {

class TQvSpule : public TQvElementArt<TQvSpule, TQvKastenShape, kTypSpule>
{
public:

    // Placed at pixel (X, Y) 20 by 50 pixels large; (-1000, -1000) builds one for loading.
    TQvSpule(TQvContainer *AOwner, int32_t X, int32_t Y);

    // Turns and the two angles in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;

    double xwinkel = 90; // degrees
    double zwinkel = 45; // degrees
    double windungen = 4;

private:
    friend Art;
    TQvSpule(const TQvSpule &sh, TQvContainer *NeuOwner);
};

} // namespace qdlabel
