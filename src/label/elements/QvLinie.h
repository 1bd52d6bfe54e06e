#pragma once
// The straight line of a design: its bounding box in millimetres and the diagonal it follows.
#include "label/elements/QvKasten.h"

namespace qdlabel {

class TQvLinie : public TQvElementArt<TQvLinie, TQvKastenShape, kTypLinie>
{
public:
    // Placed at pixel (X, Y) of the container; (-1000, -1000) builds a line for loading.
    TQvLinie(TQvContainer *AOwner, int32_t X, int32_t Y);
    static std::unique_ptr<TQvLinie> CreateDup(const TQvLinie &sh, bool MitPos, int32_t x,
                                               int32_t y, TQvContainer *NeuOwner);

    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    // No fill, no font and no angle in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void SetLeftWidth() override;
    void SetTopHeight() override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    void Spiegeln(bool horizontal) override;
    // Handles at both ends and the move grip.
    void _InitEcken() override;

    // 0: top-left to bottom-right; else bottom-left to top-right.
    uint8_t startp = 0;

private:
    friend Art;
    TQvLinie(const TQvLinie &sh, TQvContainer *NeuOwner);
};

} // namespace qdlabel
