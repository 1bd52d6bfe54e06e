#pragma once
// The polyline of a design: vertices in millimetres drawn as an open line or, as a polygon,
// closed and filled.
#include "label/elements/QvShape.h"

#include <vector>

namespace qdlabel {

// A vertex of a polyline.
struct TDPoint
{
    constexpr TDPoint() = default;
    constexpr TDPoint(Length px, Length py) : x(px), y(py) {}
    // A vertex given in millimetres.
    constexpr TDPoint(double xmm, double ymm) : x(Length::fromMm(xmm)), y(Length::fromMm(ymm)) {}

    Length x;
    Length y;
};

class TQvPolyLinie : public TQvElementArt<TQvPolyLinie, TQvShape, kTypPolyLinie>
{
public:

    // Placed at pixel (X, Y) with two vertices there; (-1000, -1000) builds one for loading.
    TQvPolyLinie(TQvContainer *AOwner, int32_t X, int32_t Y);
    static std::unique_ptr<TQvPolyLinie> CreateDup(const TQvPolyLinie &sh, bool MitPos, int32_t x,
                                                   int32_t y, TQvContainer *NeuOwner);
    // One grip per vertex when phZeigeEcken is set, then the base grips.
    void _InitEcken() override;

    Length GetLinks() const override;
    Length GetOben() const override;
    Length GetRechts() const override;
    Length GetUnten() const override;
    // The vertices stretch between the moved edge and the opposite one.
    void SetzeKante(Kante k, Length v) override;
    // Turns the vertices about the box centre; the angle is not kept.
    void SetWinkel(double w) override;

    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    // Polygon and movable vertices in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void SetLeftWidth() override;
    void SetTopHeight() override;
    void SetTopHeightLeftWidth() override;
    // Only the bounds are recomputed: the vertices carry the geometry.
    void setLORU(Length L, Length O, Length R, Length U) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    // Fewer than two vertices write nothing.
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    void Spiegeln(bool horizontal) override;

    // A vertex at pixel (x, y) of the container.
    void AddPoint(int32_t x, int32_t y, bool MitEcke);
    bool AddPointe(Length xe, Length ye, bool MitEcke);
    void DeleteLastPoint();

    bool Eigenschaftengesperrt = false;
    std::vector<TDPoint> PANeu;
    bool IstPolygon = false;
    bool phZeigeEcken = false;

private:
    friend Art;
    TQvPolyLinie(const TQvPolyLinie &sh, TQvContainer *NeuOwner);
    void setzeBounds(bool horizontal, bool vertikal);
};

} // namespace qdlabel
