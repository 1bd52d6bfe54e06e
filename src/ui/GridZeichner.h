#pragma once
// Paints the rows of the program's list grids in the layout's colours: row colours by
// scheme, highlight with its gradient, separator lines and the text colour.
#include <QHeaderView>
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

// Header band of the program's list grids: a light band in two gradients, darker for the
// sorted column, a line below and the caption in the readable colour.
class TqvGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TqvGridHeader(Qt::Orientation o, QWidget *parent = nullptr);

    double FScale = 1.0;
    // Height of 24 design units times FScale.
    bool HoeheAuto = true;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};
