#pragma once
// A row of boxes that breaks onto further rows where the width runs short, as words of a
// line do; the boxes of a row take the row's height.
#include <QLayout>
#include <QList>

namespace qdlabel::designer {

class TUmbruchLayout : public QLayout
{
public:
    explicit TUmbruchLayout(QWidget *parent);
    ~TUmbruchLayout() override;
    Q_DISABLE_COPY(TUmbruchLayout)

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    // As narrow as the widest box, as wide as all boxes in one row.
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the boxes in rect (only measures when nurMessen); the height used.
    int ordne(const QRect &rect, bool nurMessen) const;
    int abstand() const;

    QList<QLayoutItem *> items_;
};

} // namespace qdlabel::designer
