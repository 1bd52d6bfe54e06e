/*
 * Makes the forms' text labels and gives headings their font and band colours.
 */
#include "ui/TextLabel.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QWidget>

QLabel *qvTextLabel(QWidget *eltern, const QString &name, const QString &text, bool fett)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (fett) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void qvKopfSchrift(QLabel *label, double faktor)
{
    QFont f = label->font();
    f.setBold(true);
    // The factor applies to the present size: 10 points become 14 with 1.4, and a second call
    // enlarges them again.
    f.setPointSizeF(f.pointSizeF() * faktor);
    label->setFont(f);
}

void qvKopfBand(QWidget *band)
{
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, QColor(0x2b, 0x4f, 0x7c));
    p.setColor(QPalette::WindowText, Qt::white);
    band->setPalette(p);
}
