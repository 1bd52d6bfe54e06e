#pragma once
// The cross of a design: a horizontal and a vertical stroke through the middle of its box.
#include "label/elements/QvKasten.h"

namespace qdlabel {

class TqvKKreuz : public TQvElementArt<TqvKKreuz, TQvKastenShape, kTypKKreuz>
{
public:

    // Placed at pixel (X, Y) 20 by 20 pixels large; (-1000, -1000) builds one for loading.
    TqvKKreuz(TQvContainer *AOwner, int32_t X, int32_t Y);

    // The two angles in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;

    double xwinkel = 0; // degrees, kept but not drawn
    double zwinkel = 0; // degrees, kept but not drawn

private:
    friend Art;
    // The copy does not take the two angles.
    TqvKKreuz(const TqvKKreuz &sh, TQvContainer *NeuOwner);
};

} // namespace qdlabel
