#pragma once
// The window that carries the pane in size level 2: the pane above, OK and Cancel below.
#include "ui/qvForm.h"

class QVBoxLayout;
class TqvBitBtn;
class TqvPaintPanel;

class TRechtsForm : public TqvForm
{
    Q_OBJECT
public:
    explicit TRechtsForm(QWidget *owner = nullptr);

    // The pane's inner panel goes here, filling it.
    void SetzeInhalt(QWidget *w);

    QWidget *inhalt = nullptr;
    TqvPaintPanel *panelbuttons = nullptr;
    TqvBitBtn *BtnOK = nullptr;
    TqvBitBtn *BtnAbbruch = nullptr;

private:
    QVBoxLayout *m_inhaltLayout = nullptr;
};
