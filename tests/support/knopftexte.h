#pragma once
// Buttons of a window whose caption does not fit: the window is painted, and every visible
// button's text must be drawn in full inside the button.
#include "ui/qvBitBtn.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qdtest {

// The width of a caption as one line per "|" or line break, without the mnemonic "&".
inline int captionBreite(const QPushButton &b)
{
    QString t = b.text();
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    QFont f = b.font();
    if (qobject_cast<const TqvBitBtn *>(&b))
        f.setBold(b.isDefault());
    return QFontMetrics(f)
        .boundingRect(QRect(0, 0, 100000, 0), Qt::TextShowMnemonic | Qt::AlignLeft, t)
        .width();
}

// "name: text" of every visible button of fenster whose caption is cut.
inline QStringList abgeschnitteneKnoepfe(QWidget &fenster)
{
    QCoreApplication::processEvents();
    fenster.grab(); // paints every child
    QStringList schlecht;
    for (QPushButton *b : fenster.findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(&fenster) || b->text().isEmpty())
            continue;
        const int noetig = captionBreite(*b);
        bool passt = true;
        if (auto *q = qobject_cast<TqvBitBtn *>(b)) {
            if (!q->qvVirtSchrift) {
                const QRect t = q->letzterTextRect();
                passt = t.width() >= noetig && t.left() >= 0 && t.right() < q->width();
            }
        } else {
            passt = b->width() >= noetig + 8;
        }
        if (!passt)
            schlecht << b->objectName() + QStringLiteral(": ") + b->text();
    }
    return schlecht;
}

} // namespace qdtest
