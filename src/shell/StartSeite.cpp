#include "shell/StartSeite.h"

#include "shell/StartWin.h"

#include <QPainter>

TStartSeite::TStartSeite(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void TStartSeite::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // The title picture, centred, at most its design size.
    QSize g(499, 300);
    if (g.width() > width() - 40 || g.height() > height() - 40)
        g.scale(std::max(width() - 40, 100), std::max(height() - 40, 60), Qt::KeepAspectRatio);
    const QImage bild = TStartWinForm::titelBild(g);
    p.drawImage((width() - g.width()) / 2, (height() - g.height()) / 2, bild);
}
