#pragma once
// The folder the ISAM engine puts in front of relative file names; empty for none.
#include <QString>

extern QString IsamBasisPfad;
