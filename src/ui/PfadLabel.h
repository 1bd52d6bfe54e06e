#pragma once
// A label for a file path: text() keeps the whole path; where the room is too small the path is
// shown shortened in the middle and the whole path is the tool tip.
#include <QLabel>
#include <QLineEdit>

class TqvPfadLabel : public QLabel
{
public:
    explicit TqvPfadLabel(QWidget *parent = nullptr);

    // The text as painted at the current width.
    QString angezeigterText() const;

    // A long path does not widen its window: the wish is at most some fifty characters.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// An input field for a folder or file path: while it has no focus a path too long for it shows
// shortened in the middle, its beginning and its end both visible; typing shows it whole.
class TqvPfadEdit : public QLineEdit
{
public:
    explicit TqvPfadEdit(QWidget *parent = nullptr);

    // The text as painted at the current width without the focus.
    QString angezeigterText() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QRect textRechteck() const;
};
