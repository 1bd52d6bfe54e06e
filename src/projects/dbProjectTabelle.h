#pragma once
// The project table class the rest of the program works with: the row frame and stored
// fields of TdbProjectBase plus write-through mode, write trace, finders, copies, remembered
// list positions and the QSO-field logic (global column numbers, sort and match lists,
// column layouts of older and imported logbooks).
#include "projects/dbProjectBase.h"

class TdbProject : public TdbProjectBase
{
public:
    TdbProject(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp);
    ~TdbProject() override;

    // ---- row logic, finders, copies, list positions, sort and match lists

    // ---- global column numbers, field names, pictures; older and imported column layouts

};
