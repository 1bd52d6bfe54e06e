#pragma once
// What the main window serves to the rest of the program. The shell installs these when its
// window is built; before that (and in tests without a main window) each answers "nothing".
#include "base/Seam.h"

#include <QtGlobal>

class QMenuBar;
class QWidget;
class TqvForm;

namespace qdbase {

struct THauptfensterDienste
{
    Seam<TqvForm *()> skalForm;
    Seam<void(int, qintptr, qintptr)> postMessage;
    Seam<qintptr(int, qintptr, qintptr)> sendMessage;
    Seam<void(QMenuBar *, bool)> menueMerge;
    Seam<bool(QWidget *)> sichtbar;
    Seam<void(QWidget *, bool)> setSichtbar;
    Seam<QWidget *()> getSichtbar;
    Seam<void()> schliesseRechtsCtrl;
};

THauptfensterDienste &hauptfenster();

} // namespace qdbase
