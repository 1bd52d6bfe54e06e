#pragma once
// The box in which the symbol library shows the symbols of one group. It lends its symbols
// plain converters: no origin, margin or zoom, so a symbol appears at its natural size with
// its design coordinates measured from the box's top-left corner.
#include "label/elements/QvElementListe.h"
#include "label/elements/QvShape.h"

#include <QString>

namespace qdlabel {

class TGetSymbolBox : public TQvContainer
{
public:
    TGetSymbolBox();

    TQvContainerArt ContainerArt() const override { return TQvContainerArt::Anzeige; }
    int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) override;
    Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;
    const TQvElementListe *ElementListe() const override { return &Elemente; }

    // The group shown, at most 15 characters.
    QString Gruppe() const { return gruppe_; }
    void SetGruppe(const QString &g) { gruppe_ = g.left(kMaxGruppe); }

    TqvKonvPix2mmFunc FOnKonvPix2mm;
    TqvKonvmm2PixFunc FOnKonvmm2Pix;
    // Pixels per inch of the form that shows the box; set by that form.
    int32_t PixelsPerInch = 96;
    TQvElementListe Elemente;

    static constexpr int32_t kMaxGruppe = 15;

private:
    double ppi(bool horiz, bool forpaint) const;

    QString gruppe_;
};

} // namespace qdlabel
