#pragma once
// The rectangle of a design: four corner points in millimetres, so it can be turned by any
// angle, with optional rounded corners and a gradient fill.
#include "label/elements/QvKasten.h"

#include <QPointF>

namespace qdlabel {

class TQvImage;

class TqvRect : public TQvElementArt<TqvRect, TQvShape, kTypRechteck>, public TQvEckpunkte
{
public:
    // An edge move stops this far before the opposite edge.

    // Placed at pixel (X, Y) of the container; (-1000, -1000) builds one for loading.
    TqvRect(TQvContainer *AOwner, int32_t X, int32_t Y);

    Length GetLinks() const override { return MinX(); }
    Length GetOben() const override { return MinY(); }
    Length GetRechts() const override { return MaxX(); }
    Length GetUnten() const override { return MaxY(); }
    void SetzeKante(Kante k, Length v) override;
    // Turns the corners about the crossing of the diagonals; the angle is not kept.
    void SetWinkel(double w) override;

    void MouseMoveBeiEingabe(int32_t x, int32_t y) override;
    // The corner radius in the panel.
    void EnableEingabe(EditorPanelState &panel) override;
    void InEigenschaften(EditorPanelState &panel) override;
    void EigenschaftenZuweisen(EditorPanelState &panel) override;
    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;
    void Spiegeln(bool horizontal) override;
    // The eight corner-radius grips, then the base grips.
    void _InitEcken() override;

    // qvrR := the smallest of qvrR and half of each side.
    void BegrenzeRadius();

    bool gedreht = false;
    bool geaendert = false;
    double qvrR = 0;
    bool istrund = false;
    bool isthalbtransparent = false;

private:
    friend Art;
    TqvRect(const TqvRect &sh, TQvContainer *NeuOwner);
    void setzeBounds();
    // The first picture whose bounds hold the rectangle's within 10 pixels on every side.
    const TQvImage *BildDarunter() const;
    // The part of the picture under the rectangle, lightened with white, at ziel.
    void ZeigeBildAufgehellt(TQvCanvas &canvas, const TQvImage &bild, QPoint ziel,
                             int32_t breite, int32_t hoehe) const;
    void formPass(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty,
                  const QPointF ecken[4], double radius, bool fuellen);
};

} // namespace qdlabel
