/*
 * Shows placeholder captions in a list box and packs a dragged row into mime data. setzeEintraege
 * keeps the raw strings and makes one row for each, in the same order, so a row number also
 * indexes eintraege(). The drag carries this number and abgelegteZeile reads it back, so the list
 * must not be refilled between drag and drop.
 */
#include "label/designer/PlatzhalterListe.h"

#include "base/Sprache.h"

#include <QMimeData>
#include <algorithm>

namespace qdlabel {

namespace {

// A list entry on its way to the sheet: its row.
const QString kPlatzhalterFormat = QStringLiteral("application/x-qardisto-platzhalter");

} // namespace

TPlatzhalterListe::TPlatzhalterListe(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("PlatzhalterListe"));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setToolTip(Sprachtext(QStringLiteral("Platzhalter auf die Arbeitsfläche ziehen, oder "
                                         "anklicken und dann auf die Arbeitsfläche klicken")));
}

QString TPlatzhalterListe::anzeige(const QString &eintrag)
{
    // The cut at 99 keeps what follows the padded caption out of the text; trimming then drops the
    // padding.
    return eintrag.left(99).trimmed().remove(QLatin1Char('.'));
}

bool TPlatzhalterListe::istUeberschrift(const QString &eintrag)
{
    const QString t = anzeige(eintrag);
    return t == Sprachtext(QStringLiteral("wichtig")) || t == Sprachtext(QStringLiteral("weitere"));
}

void TPlatzhalterListe::setzeEintraege(const QStringList &eintraege)
{
    eintraege_ = eintraege;
    clear();
    // 20 pixels at 96 dpi: a display with 144 dpi gets 30.
    const int32_t hoehe = 20 * std::max(1, logicalDpiY()) / 96;
    for (const QString &e : eintraege) {
        auto *item = new QListWidgetItem(this);
        item->setSizeHint(QSize(0, hoehe));
        if (istUeberschrift(e)) {
            // A group heading: bold white on silver, neither picked nor dragged.
            item->setText(QLatin1Char(' ') + anzeige(e));
            QFont f = font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(QColor(0xC0, 0xC0, 0xC0));
            item->setForeground(Qt::white);
            // Without the selectable and drag flags, a click neither picks the heading nor starts
            // a drag.
            item->setFlags(Qt::ItemIsEnabled);
        } else {
            item->setText(anzeige(e));
            item->setToolTip(item->text());
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        }
    }
}

QMimeData *TPlatzhalterListe::mimeData(const QList<QListWidgetItem *> &items) const
{
    // A null result makes Qt start no drag.
    if (items.isEmpty() || !items.first())
        return nullptr;
    auto *d = new QMimeData;
    d->setData(kPlatzhalterFormat, QByteArray::number(row(items.first())));
    d->setText(items.first()->text());
    return d;
}

int32_t TPlatzhalterListe::abgelegteZeile(const QMimeData *daten)
{
    if (!daten || !daten->hasFormat(kPlatzhalterFormat))
        return -1;
    bool ok = false;
    const int32_t z = QString::fromLatin1(daten->data(kPlatzhalterFormat)).toInt(&ok);
    // Unreadable text counts as no row. The number is not compared with a row count, as this
    // static method has no list to ask.
    return ok ? z : -1;
}

} // namespace qdlabel
