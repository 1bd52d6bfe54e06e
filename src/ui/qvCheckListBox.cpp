/*
 * Keeps the check state in the list's own items, so adding, reading and setting by index all work
 * on them.
 */
#include "ui/qvCheckListBox.h"

TqvCheckListBox::TqvCheckListBox(QWidget *parent) : QListWidget(parent)
{
    // Standard drawing; Qt paints double-buffered already.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

int32_t TqvCheckListBox::AddItem(const QString &s)
{
    auto *it = new QListWidgetItem(s, this);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
    return count() - 1;
}

bool TqvCheckListBox::Checked(int32_t i) const
{
    // item() gives null for an index outside the list, which then reads as unchecked.
    const QListWidgetItem *it = item(i);
    return it && it->checkState() == Qt::Checked;
}

void TqvCheckListBox::SetChecked(int32_t i, bool b)
{
    if (QListWidgetItem *it = item(i))
        it->setCheckState(b ? Qt::Checked : Qt::Unchecked);
}
