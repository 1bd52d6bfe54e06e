#pragma once
// The ellipse of a design (full, open arc or filled sector) in a box in millimetres, and the
// wave: concentric ellipses or arcs of one box.
#include "label/elements/QvKasten.h"

namespace qdlabel {

class TqvCircle : public TQvElementArt<TqvCircle, TQvKastenShape, kTypKreis>
{
public:

    // Placed at pixel (X, Y) of the container; (-1000, -1000) builds one for loading.
    TqvCircle(TQvContainer *AOwner, int32_t X, int32_t Y);

    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    // Arc, the two arc angles in degrees and the round shape in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    // The two arc-angle grips, then the base grips.
    void _InitEcken() override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    void Spiegeln(bool horizontal) override;

    // Angles that add up to 0 make a full ellipse.
    bool IstVollEllipse() const { return qvcWinkel1 + qvcWinkel2 == 0; }

    double qvcWinkel1 = 0;
    double qvcWinkel2 = 0;
    bool Kreisbogen = false;
    bool istkreis = false;

protected:
    friend Art;
    TqvCircle(const TqvCircle &sh, TQvContainer *NeuOwner);
    // The pixel position of the ellipse point at angle a of the box (l, t, w, h) in mm.
    QPoint EllipsenPunkt(double a, double l, double t, double w, double h, bool forpaint);
    // An arc end point p: relative to ursprung on the own canvas, kept off negative
    // coordinates and, on the own canvas, inside the control.
    QPoint BogenPunkt(QPoint p, bool relativ, QPoint ursprung) const;
};

class TqvWelle : public TQvElementArt<TqvWelle, TqvCircle, kTypWelle>
{
public:
    TqvWelle(TQvContainer *AOwner, int32_t X, int32_t Y);

    // The circle's inputs and the number of ellipses.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    // A wave without ellipses writes nothing.
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;

    int32_t AnzWellen = 5;

private:
    friend Art;
    TqvWelle(const TqvWelle &sh, TQvContainer *NeuOwner);
};

} // namespace qdlabel
