#pragma once
// The desktop spanning all monitors and the correction of window bounds onto it.
#include "base/Seam.h"

#include <QRect>

class QWidget;

class TScreenSS
{
public:
    // The virtual desktop in pixels; tests install a faked one.
    static qdbase::Seam<QRect()> &Desktop();
    static int32_t alldesktopleft() { return Desktop()().left(); }
    static int32_t alldesktoptop() { return Desktop()().top(); }
    static int32_t alldesktopwidth() { return Desktop()().width(); }
    static int32_t alldesktopheight() { return Desktop()().height(); }

    // Moves bounds onto the desktop; sizes below 100 become 100. All-zero bounds stand for
    // the form's current ones.
    static QRect KorrekturFensterKoordinaten(const QWidget *f, QRect r);
};
