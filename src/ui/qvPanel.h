#pragma once
// The program's panel: a flat area with an optional raised or lowered border drawn in
// light and shadow colours.
#include <QColor>
#include <QWidget>

class TqvPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Bevel
    {
        None,
        Raised,
        Lowered,
    };

    explicit TqvPanel(QWidget *parent = nullptr);

    void setBevel(Bevel b);
    Bevel bevel() const { return m_bevel; }
    void setFarbe(const QColor &c);       // background; invalid: the parent's
    QColor farbe() const { return m_farbe; }
    // Light and shadow edge colours; the palette's when none was set.
    QColor lichtFarbe() const;
    QColor schattenFarbe() const;
    void setLichtFarbe(const QColor &c);  // light edge
    void setSchattenFarbe(const QColor &c); // shadow edge

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    Bevel m_bevel = Bevel::None;
    QColor m_farbe;
    QColor m_licht;
    QColor m_schatten;
};

// A line along the top of its area, as the dialogs' button rows show it.
class TqvBevelLinie : public QWidget
{
    Q_OBJECT
public:
    explicit TqvBevelLinie(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *e) override;
};
