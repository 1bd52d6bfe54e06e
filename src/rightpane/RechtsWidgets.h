#pragma once
// Small widgets of the pane's shell: the split view that slides in from the right, a
// filled rectangle shape and a vertical gradient.
#include <QWidget>
#include <cstdint>

// A panel at the right edge that opens to OpenedWidth and collapses to nothing; its right
// edge stays where it is.
class TSplitView : public QWidget
{
    Q_OBJECT
public:
    explicit TSplitView(QWidget *parent = nullptr);

    int32_t OpenedWidth = 0;
    bool UseAnimation = false;
    int32_t AnimationDelay = 1;
    int32_t AnimationStep = 100;
    uint32_t Farbe = 0;

    bool Opened() const { return m_opened; }
    void Open();
    void Close();

protected:
    void paintEvent(QPaintEvent *e) override;
    // Children are aligned left: they take the split view's height.
    void resizeEvent(QResizeEvent *e) override;

private:
    bool m_opened = false;
};

class TRechtsShape : public QWidget
{
    Q_OBJECT
public:
    explicit TRechtsShape(QWidget *parent = nullptr);

    bool BrushSolid = true;
    uint32_t BrushColor = 0xFFFFFF;
    bool PenVisible = true;
    uint32_t PenColor = 0;
    bool Abgerundet = false;

protected:
    void paintEvent(QPaintEvent *e) override;
};

class TRechtsVerlauf : public QWidget
{
    Q_OBJECT
public:
    explicit TRechtsVerlauf(QWidget *parent = nullptr);

    uint32_t StartFarbe = 0xFF0000; // blue
    uint32_t EndFarbe = 0;

protected:
    void paintEvent(QPaintEvent *e) override;
};
