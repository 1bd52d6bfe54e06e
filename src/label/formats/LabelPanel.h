#pragma once
// A design shown outside the editor: a thumbnail of the label list, the e-mail picture
// preview or the main window's preview panel. The panel converts with its pixels per
// millimetre and keeps its elements back to front.
#include "label/elements/QvElementListe.h"
#include "label/elements/QvShape.h"

namespace qdlabel {

class TQvLabelPanel : public TQvContainer
{
public:
    // art: Anzeige for a thumbnail, VorschauPanel for the preview panel "LabelblattVorschau".
    explicit TQvLabelPanel(TQvContainerArt art = TQvContainerArt::Anzeige) : art_(art) {}
    TQvLabelPanel(const TQvLabelPanel &) = delete;
    TQvLabelPanel &operator=(const TQvLabelPanel &) = delete;

    TQvContainerArt ContainerArt() const override { return art_; }
    int32_t ikonvmm2Pix(Length e, bool horiz, bool forpaint, bool absolut) override;
    Length ikonvPix2mm(int32_t i, bool horiz, bool forpaint, bool absolut) override;
    const TQvElementListe *ElementListe() const override { return &Elemente; }

    int32_t Width = 0;
    int32_t Height = 0;
    double dpix = 0; // pixels per millimetre
    TQvElementListe Elemente;

private:
    TQvContainerArt art_;
};

} // namespace qdlabel
