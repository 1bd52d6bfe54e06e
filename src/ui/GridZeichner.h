#pragma once
// Paints the rows of the program's list grids in the layout's colours: row colours by
// scheme, highlight with its gradient, separator lines and the text colour.
#include <QStyledItemDelegate>

class TqvGridZeilenDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TqvGridZeilenDelegate(QObject *parent = nullptr);

    // Numbers made only of digits, "," and "." are right-aligned.
    bool mitrechtsbuendig = false;
    // Role of a cell that marks its row (value 1).
    static constexpr int MarkiertRolle = Qt::UserRole + 0x51;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};
