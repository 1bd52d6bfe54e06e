// The design loader's start: the chain layout of every container and the preview of the text
// question at print time, which shows the design in a cell sized to the label's format.
#include "label/elements/QvDEtik.h"
#include "label/formats/LabelBlattFkt.h"
#include "label/formats/LabelVorschau.h"
#include "print/LabelDialogTextAbfrage.h"
#include "projects/dbProjectTabelle.h"

#include <QWidget>

namespace qdlabel {

namespace {

void ladeVorschau(TQvDEtik &zelle, QWidget *untergrund, TdbProjectBase *dbLabel)
{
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
    zelle.Widthmm = g.breite * 10;
    zelle.Heightmm = g.hoehe * 10;
    LabelBlattFkt().LoadLabel(zelle, nullptr, *label, false, nullptr);
}

} // namespace

void startLabelBlattFkt()
{
    NachfolgerAnpassung().set([](TQvContainer &c) { LabelBlattFkt().AnpassungNachfolger(c); });
    LabelVorschauLader().set(ladeVorschau);
}

void stopLabelBlattFkt()
{
    LabelVorschauLader().set(nullptr);
    NachfolgerAnpassung().set(nullptr);
}

} // namespace qdlabel
