// The preview of the text question at print time: the design in a cell sized to the label's
// format on the dialog's panel.
#include "label/elements/QvDEtik.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelVorschau.h"
#include "print/LabelDialogTextAbfrage.h"
#include "projects/dbProjectTabelle.h"

#include <QWidget>

void ladeLabelVorschau(qdlabel::TQvDEtik &zelle, QWidget *untergrund, TdbProjectBase *dbLabel)
{
    using namespace qdlabel;
    auto *label = dynamic_cast<TdbProject *>(dbLabel);
    if (!label || !untergrund)
        return;
    TVorschauGroesse g;
    if (!ResizeUndZeichne_LabelvorschaupanelUndUntergrund(label, QString(), QString(), 0, 0, 0, 0,
                                                          0, untergrund->logicalDpiX(),
                                                          untergrund->size(), g))
        return;
    zelle.SetBounds(g.panel.left(), g.panel.top(), g.panel.width(), g.panel.height());
    zelle.DPix = g.dpix;
    zelle.Widthmm = qdlabel::Length::fromCm(g.breite);
    zelle.Heightmm = qdlabel::Length::fromCm(g.hoehe);
    LabelBlattFkt().LoadLabel(zelle, nullptr, *label, false, nullptr);
}
