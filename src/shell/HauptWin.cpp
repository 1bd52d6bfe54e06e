#include "shell/HauptWin.h"

THauptWin *HauptWin = nullptr;

THauptWin::THauptWin(QWidget *parent)
    : TqvForm(parent)
{
    setObjectName(QStringLiteral("HauptWin"));
    setWindowTitle(QStringLiteral("Qardisto"));
    resize(1024, 700);
}

THauptWin::~THauptWin()
{
    if (HauptWin == this)
        HauptWin = nullptr;
}
