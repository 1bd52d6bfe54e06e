#include "ui/PfadLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

TqvPfadLabel::TqvPfadLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString TqvPfadLabel::angezeigterText() const
{
    const int breite = contentsRect().width() - 2 * std::max(margin(), 0);
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(breite, 0));
}

QSize TqvPfadLabel::sizeHint() const
{
    QSize s = QLabel::sizeHint();
    const int rand = 2 * std::max(margin(), 0) + frameWidth() * 2;
    s.setWidth(std::min(s.width(), fontMetrics().averageCharWidth() * 50 + rand));
    return s;
}

QSize TqvPfadLabel::minimumSizeHint() const
{
    // Room for a few characters around the ellipsis; the rest shows shortened.
    QSize s = QLabel::minimumSizeHint();
    const int kurz = fontMetrics().horizontalAdvance(QStringLiteral("/…/abc")) +
                     2 * std::max(margin(), 0) + frameWidth() * 2;
    s.setWidth(std::min(s.width(), kurz));
    return s;
}

bool TqvPfadLabel::event(QEvent *e)
{
    // The tool tip follows the text and the room: the whole path only when it is shortened.
    if (e->type() == QEvent::ToolTip || e->type() == QEvent::Paint) {
        const QString tipp = angezeigterText() == text() ? QString() : text();
        if (toolTip() != tipp)
            setToolTip(tipp);
    }
    return QLabel::event(e);
}

void TqvPfadLabel::paintEvent(QPaintEvent *e)
{
    const QString gezeigt = angezeigterText();
    if (gezeigt == text()) {
        QLabel::paintEvent(e);
        return;
    }
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), gezeigt,
                          foregroundRole());
}
