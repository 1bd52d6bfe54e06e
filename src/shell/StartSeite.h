#pragma once
// The start page of the main window: the program's title on the background colour.
#include <QWidget>

class TStartSeite : public QWidget
{
    Q_OBJECT
public:
    explicit TStartSeite(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
