#include "projects/dbProjectTabelle.h"

TdbProject::TdbProject(enumProject Typ, uint8_t Nr, enumTreiberTyp TreiberTyp)
    : TdbProjectBase(Typ, Nr, TreiberTyp)
{
}

TdbProject::~TdbProject() = default;
