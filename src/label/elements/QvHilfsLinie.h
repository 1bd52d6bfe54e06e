#pragma once
// A horizontal or vertical help line on the designer's sheet. It is stored with the design,
// spans the whole sheet across its direction and is never printed.
#include "label/elements/QvKasten.h"

namespace qdlabel {

inline constexpr uint32_t clBlue = 0xFF0000;

class TQvHilfsLinie : public TQvElementArt<TQvHilfsLinie, TQvKastenShape, kTypHilfsLinie>
{
public:
    static constexpr uint8_t kVertikal = 0;
    static constexpr uint8_t kHorizontal = 1;

    // _horiz: 1 horizontal, 0 or -1 vertical; (-1000, -1000) builds one for loading.
    TQvHilfsLinie(TQvContainer *AOwner, int32_t X, int32_t Y, int32_t _horiz);

    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    void SetLeftWidth() override;
    void SetTopHeight() override;
    // Draws on the sheet only; printing and pictures show nothing.
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    // Never part of a multi-selection.
    bool MarkierungErlaubt() const override { return false; }

    uint8_t horiz = kVertikal;
    Qt::CursorShape Cursor = Qt::SizeHorCursor;

private:
    friend Art;
    TQvHilfsLinie(const TQvHilfsLinie &sh, TQvContainer *NeuOwner);
    void setzeCursor();
};

} // namespace qdlabel
