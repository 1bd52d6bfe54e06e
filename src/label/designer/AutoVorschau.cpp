/*
 * Paints a white sheet with a grey frame, hands the owned panel the widget's current size on each
 * paint, and then lets the panel's elements draw on top.
 */
#include "label/designer/AutoVorschau.h"

#include "label/formats/LabelPanel.h"

#include <QPainter>

namespace qdlabel {

TAutoVorschau::TAutoVorschau(QWidget *parent, bool nurAnzeige)
    : QWidget(parent), panel_(std::make_unique<TQvLabelPanel>(
                           nurAnzeige ? TQvContainerArt::Anzeige : TQvContainerArt::VorschauPanel))
{
    setObjectName(QStringLiteral("LabelblattVorschau"));
}

TAutoVorschau::~TAutoVorschau() = default;

void TAutoVorschau::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    panel_->Width = width();
    panel_->Height = height();
    // With dpix at 0 just the blank framed sheet shows.
    if (panel_->dpix > 0)
        panel_->Elemente.Paint(p);
}

} // namespace qdlabel
