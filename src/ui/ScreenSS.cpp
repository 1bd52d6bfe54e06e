#include "ui/ScreenSS.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

qdbase::Seam<QRect()> &TScreenSS::Desktop()
{
    static qdbase::Seam<QRect()> desktop([] {
        QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->virtualGeometry() : QRect(0, 0, 1920, 1080);
    });
    return desktop;
}

namespace {

// One axis: start and length moved inside [d0, d0 + dl).
void korrigiere(int &start, int &laenge, int d0, int dl)
{
    if (start > d0 + dl)
        start = d0 + dl - laenge;
    if (start < d0)
        start = d0;
    if (start + laenge > d0 + dl)
        start = d0 + dl - laenge;
    if (start < d0)
        start = d0;
    if (start + laenge > dl)
        laenge = dl - start;
}

} // namespace

QRect TScreenSS::KorrekturFensterKoordinaten(const QWidget *f, QRect r)
{
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    if (f && left == 0 && top == 0 && width == 0 && height == 0) {
        left = f->x();
        top = f->y();
        width = f->width();
        height = f->height();
    }
    width = std::max(width, 100);
    height = std::max(height, 100);
    const QRect d = Desktop()();
    korrigiere(left, width, d.left(), d.width());
    korrigiere(top, height, d.top(), d.height());
    return QRect(left, top, width, height);
}
