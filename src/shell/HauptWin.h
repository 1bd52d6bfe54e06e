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
    // Opens the program's tables; with MitLeseSetup the settings are read first.
    void InitAlleDateien(bool MitLeseSetup);
    // Writes the settings and closes the program's tables.
    void EntferneAlleDateien();
};

// The one main window; nullptr before the program body creates it.
extern THauptWin *HauptWin;
