#pragma once
// The main window of the program.
#include "base/qvForm.h"

class THauptWin : public TqvForm
{
    Q_OBJECT
public:
    explicit THauptWin(QWidget *parent = nullptr);
    ~THauptWin() override;
};

// The one main window; nullptr before the program body creates it.
extern THauptWin *HauptWin;
