#pragma once
// The project table class the rest of the program works with: the row frame and stored
// fields of TdbProjectBase plus write-through mode, write trace, finders, copies, remembered
// list positions and the QSO-field logic (global column numbers, sort and match lists,
// column layouts of older and imported logbooks).
#include "projects/dbProjectBase.h"
#include "projects/dbProjectSpalten.h"

class TdbProject : public TdbProjectBase
{
public:
    TdbProject(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp);
    ~TdbProject() override;

    // ---- row logic, finders, copies, list positions, sort and match lists

    // ---- global column numbers, field names, pictures; older and imported column layouts

    // Name of a column as the row's file type names it; empty when it has no named field.
    // EGB counts descriptors 48 to 50 of an evaluation row; GlobCUmsetzungBeiADIF translates
    // the number into an imported file's column index first (else it is that index).
    QString GlobCNr2Feldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e, bool EGB,
                             bool GlobCUmsetzungBeiADIF);
    // Group code of a column of the standard format ("A01" to "F04"), else empty.
    QString GlobCNr2Feldrang(int32_t GlobCNr, bool pendrova) const;
    // Picture of a column: by global column number in the standard format, by column number of
    // the older program, by column index of an imported file; empty when none.
    QString getFormatString(int32_t index) const;
    // File column that holds a global column, 0 when none.
    int32_t GlobCNr2Feldindex(int32_t GlobCNr) const;
    // Column shown in list column index (from 1) of the list eLbWas.
    int32_t SpaltenNr2GlobCNr(int32_t index, enumLbWas eLbWas) const;
    // Rewrites the key counts and position fields of the row's log settings from its logbook
    // program name; the row is not written.
    void setIndexe_und_Feldnummern();

private:
    QString standardFeldname(int32_t GlobCNr, bool pendrova, enumsetProjectFeldOptions e, bool EGB);
};
