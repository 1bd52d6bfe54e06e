/*
 * Paints file paths that are too long for their widget with an ellipsis in the middle, while
 * text() keeps the whole path. Both widgets ask angezeigterText() what fits: when it equals text()
 * the Qt base class paints, otherwise paintEvent draws the frame and the shortened text itself.
 * The width measured there must stay the width painted into, or the text is clipped or shortened
 * too early.
 */
#include "ui/PfadLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TqvPfadLabel::TqvPfadLabel(QWidget *parent) : QLabel(parent)
{
    // With the automatic format a path that looks like markup would be laid out as rich text, and
    // the width from fontMetrics() would no longer match it.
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
    // The cap of fifty characters counts the text alone, so margin and frame come on top.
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
        // Setting a tip sends the widget a further event, so an unchanged tip is left alone on
        // each paint.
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

TqvPfadEdit::TqvPfadEdit(QWidget *parent) : QLineEdit(parent)
{
    // The tool tip names a long path whole.
    connect(this, &QLineEdit::textChanged, this, &QWidget::setToolTip);
}

QRect TqvPfadEdit::textRechteck() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    const QMargins m = textMargins();
    // The line edit's own inner margin of two pixels on each side.
    return r.adjusted(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());
}

QString TqvPfadEdit::angezeigterText() const
{
    // Returning text() makes paintEvent hand over to QLineEdit, which draws the cursor while
    // editing and the mask in the other echo modes.
    if (hasFocus() || echoMode() != QLineEdit::Normal)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(textRechteck().width(), 0));
}

void TqvPfadEdit::paintEvent(QPaintEvent *e)
{
    const QString gezeigt = angezeigterText();
    if (gezeigt == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(textRechteck(), int(Qt::AlignVCenter | Qt::AlignLeft), gezeigt);
}
