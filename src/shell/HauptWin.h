#pragma once
// The main window of the program.
#include "base/qvForm.h"

class THauptWin : public TqvForm
{
    Q_OBJECT
public:
    explicit THauptWin(QWidget *parent = nullptr);
    ~THauptWin() override;

    // The start of the program's data: finds the data folder, derives the folders below it
    // and starts the databases. False when the databases cannot be started.
    bool FormCreate();
};

// The one main window; nullptr before the program body creates it.
extern THauptWin *HauptWin;
