#pragma once
// The cross of a design: a horizontal and a vertical stroke through the middle of its box.
#include "label/elements/QvShape.h"

namespace qdlabel {

class TqvKKreuz : public TQvShape
{
public:

    // Placed at pixel (X, Y) 20 by 20 pixels large; (-1000, -1000) builds one for loading.
    TqvKKreuz(TQvContainer *AOwner, int32_t X, int32_t Y);
    // The copy does not take the two angles.
    static std::unique_ptr<TqvKKreuz> CreateDup(const TqvKKreuz &sh, bool MitPos, int32_t x,
                                                int32_t y, TQvContainer *NeuOwner);
    std::unique_ptr<TQvShape> Dupliziere(bool MitPos, int32_t x, int32_t y,
                                         TQvContainer *NeuOwner) const override;
    char Typkennung() const override { return kTypKKreuz; }

    double GetLinks() const override { return qvsLeft; }
    double GetOben() const override { return qvsTop; }
    double GetRechts() const override { return qvsLeft + qvsWidth; }
    double GetUnten() const override { return qvsTop + qvsHeight; }
    void SetLinks(double v) override;
    void SetOben(double v) override;
    void SetRechts(double v) override;
    void SetUnten(double v) override;

    void DoPaint(TQvCanvas &canvas, uint8_t mode, int32_t startx, int32_t starty) override;
    void Save(TLabelBlock &LBB, int32_t &AktIndex, bool Zaehlen) override;
    using TQvShape::Save;
    bool Load(const TLabelBlock &LBB, int32_t &AktIndex, int32_t MaxIndex, TdbProjectBase *dbLabel,
              TdbQSO *dbQSO) override;
    using TQvShape::Load;

    double qvsTop = 0;
    double qvsHeight = 0;
    double qvsLeft = 0;
    double qvsWidth = 0;
    double xwinkel = 0; // degrees, kept but not drawn
    double zwinkel = 0; // degrees, kept but not drawn

private:
    TqvKKreuz(const TqvKKreuz &sh, TQvContainer *NeuOwner);
};

} // namespace qdlabel
