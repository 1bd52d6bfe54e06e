#include "rightpane/RechtsWidgets.h"

#include "ui/Grafik.h"

#include <QPainter>

TSplitView::TSplitView(QWidget *parent) : QWidget(parent) {}

void TSplitView::Open()
{
    const int rechts = x() + width();
    m_opened = true;
    setGeometry(rechts - OpenedWidth, y(), OpenedWidth, height());
}

void TSplitView::Close()
{
    const int rechts = x() + width();
    m_opened = false;
    setGeometry(rechts, y(), 0, height());
}

void TSplitView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ToGrafik::ZuQColor(Farbe));
}

void TSplitView::resizeEvent(QResizeEvent *)
{
    for (QWidget *k : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        k->resize(k->width(), height());
}

TRechtsShape::TRechtsShape(QWidget *parent) : QWidget(parent) {}

void TRechtsShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (Abgerundet)
        p.setRenderHint(QPainter::Antialiasing);
    p.setPen(PenVisible ? QPen(ToGrafik::ZuQColor(PenColor)) : QPen(Qt::NoPen));
    p.setBrush(BrushSolid ? QBrush(ToGrafik::ZuQColor(BrushColor)) : QBrush(Qt::NoBrush));
    if (Abgerundet)
        p.drawRoundedRect(r, 8, 8);
    else if (PenVisible)
        p.drawRect(r);
    else if (BrushSolid)
        p.fillRect(rect(), ToGrafik::ZuQColor(BrushColor));
}

TRechtsVerlauf::TRechtsVerlauf(QWidget *parent) : QWidget(parent) {}

void TRechtsVerlauf::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ToGrafik::ZeichneVerlauf(p, StartFarbe, EndFarbe, 0, 0, width(), height(),
                             TGradStyle::gsVertical, gdDownRight, 1);
}
