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

    void _InitEcken() override {} // no grips
    // Moves only across the line's direction.
    void Verschiebe(int32_t deltax, int32_t deltay, bool auchnachfolger, bool komplett) override;
    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    void EnableEingabe(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    // The whole strip around the line takes the click while the line is shown.
    bool PointInShape(int32_t x, int32_t y) override;
    void SetLeftWidth() override;
    void SetTopHeight() override;
    // Draws on the sheet only; printing and pictures show nothing.
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    // Never part of a rubber band or a multi-selection, but marked and dragged alone.
    bool MarkierungErlaubt() const override { return false; }
    bool EinzelnWaehlbar() const override { return Enabled && Visible && richtungBekannt(); }

    uint8_t horiz = kVertikal;
    Qt::CursorShape Cursor = Qt::SizeHorCursor;

private:
    friend Art;
    TQvHilfsLinie(const TQvHilfsLinie &sh, TQvContainer *NeuOwner);
    void setzeCursor();
    bool richtungBekannt() const { return horiz == kVertikal || horiz == kHorizontal; }
    // The panel belongs to this line in an active editor.
    bool imEditor() const;
};

} // namespace qdlabel
