#include "ui/TextLabel.h"

#include <QLabel>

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
    f.setPointSizeF(f.pointSizeF() * faktor);
    label->setFont(f);
}
