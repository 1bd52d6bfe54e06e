#pragma once
// One print job of a label, as the print page (or the server print) makes it: it goes
// unchanged to the run, the page layout and the sending of the pages.
#include <QString>
#include <cstdint>

class TdbProject;

// A position on a sheet of labels: column and row, each from 1.
struct TDruckPosition
{
    int32_t Spalte = 1;
    int32_t Zeile = 1;
};

struct TLabelDruckAuftrag
{
    TdbProject *dbLabel = nullptr;
    bool Vorschau = true; // false: print or e-mail run
    // The selection: sort order of the print list (0-based, as the print page lists them),
    // reversed or not, and how many QSOs the print page shows (0: not known).
    int32_t SortIndex = 0;
    bool SortierungUmgedreht = false;
    int32_t AnzahlQSO = 0;
    QString nureinlcqso;
    // First free position on the sheet.
    int32_t Startspalte = 1;
    int32_t Startzeile = 1;
    int32_t MaxKopien = 1;   // cards per QSO
    int32_t DruckKopien = 1; // printer copies of a printed design
    bool Hintereinander = false;
    // The range of QSOs in print order (ordinals, closed), unless all are printed.
    bool DruckAlle = false;
    int32_t DruckDSVon = 0;
    int32_t DruckDSBis = 0;
    // The PDF file to print into; empty: the print service's output or the printer choice.
    QString Ausgabedatei;
    // Out, when set: the first free position after a print run that sent pages out, so that
    // the next run goes on on the same sheet. A preview or a run that sent nothing leaves it.
    TDruckPosition *Naechste = nullptr;
};
