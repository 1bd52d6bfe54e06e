#pragma once
// Column recognition of an imported log: cleans the column names of the log settings' column
// table, gives recognised columns their QSO role and canonical name and, without renaming,
// adds the columns "DXCC" and "GRIDSQUARE" when the log lacks them.
struct TLLogbuch;

void NormiereSpalten(TLLogbuch &LL, bool umbenennen);
