#pragma once
// A paint box whose owner draws it through a handler.
#include <QPainter>
#include <QWidget>

#include <functional>
#include <utility>

class TMalBox : public QWidget
{
public:
    TMalBox(QWidget *parent, std::function<void(QPainter &)> maler)
        : QWidget(parent), m_maler(std::move(maler))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_maler(p);
    }

private:
    std::function<void(QPainter &)> m_maler;
};
