#pragma once
// A label that answers a click of the left mouse button, as the link labels of this folder's
// dialogs do. A disabled label takes no click.
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace qdbackup {

class KlickLabel : public QLabel
{
public:
    using QLabel::QLabel;

    std::function<void()> onClick;
    int32_t tag = 0;

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        QLabel::mouseReleaseEvent(e);
        if (e->button() == Qt::LeftButton && isEnabled() &&
            rect().contains(e->position().toPoint()) && onClick)
            onClick();
    }
};

} // namespace qdbackup
