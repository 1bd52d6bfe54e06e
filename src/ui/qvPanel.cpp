/*
 * Paints a flat panel: an optional fill, then a one-pixel bevel whose two edge colours swap
 * between raised and lowered. The setters store a value and request a repaint; an edge colour left
 * invalid is looked up in the palette when needed, so it follows palette changes. A second widget
 * draws a two-pixel separator.
 */
#include "ui/qvPanel.h"

#include <QPainter>

TqvPanel::TqvPanel(QWidget *parent)
    : QWidget(parent)
{
}

void TqvPanel::setBevel(Bevel b)
{
    m_bevel = b;
    update();
}

void TqvPanel::setFarbe(const QColor &c)
{
    m_farbe = c;
    update();
}

void TqvPanel::setLichtFarbe(const QColor &c)
{
    m_licht = c;
    update();
}

void TqvPanel::setSchattenFarbe(const QColor &c)
{
    m_schatten = c;
    update();
}

QColor TqvPanel::lichtFarbe() const
{
    return m_licht.isValid() ? m_licht : palette().color(QPalette::Light);
}

QColor TqvPanel::schattenFarbe() const
{
    return m_schatten.isValid() ? m_schatten : palette().color(QPalette::Dark);
}

void TqvPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_farbe.isValid())
        p.fillRect(rect(), m_farbe);
    if (m_bevel == Bevel::None)
        return;
    const QColor licht = lichtFarbe();
    const QColor schatten = schattenFarbe();
    const QColor oben = m_bevel == Bevel::Raised ? licht : schatten;
    const QColor unten = m_bevel == Bevel::Raised ? schatten : licht;
    const QRect r = rect(); // right() and bottom() are the last column and row
    p.setPen(oben);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so this colour also takes the bottom-left and top-right corners.
    p.setPen(unten);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void TqvPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    emit resized();
}

TqvBevelLinie::TqvBevelLinie(QWidget *parent)
    : QWidget(parent)
{
    // Mouse events go to whatever lies beneath the line.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TqvBevelLinie::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    // Dark above light looks engraved; an area one pixel high shows only the dark line.
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 1, width() - 1, 1);
}
