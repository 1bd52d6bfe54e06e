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

    // The calls below take the widget a screen was given as its owner (or its window) and act
    // only when that widget is the main window; otherwise they answer "nothing".
    // Opens the main window's help for the context; false when w is not the main window.
    Seam<bool(QWidget *w, int kontext)> hilfe;
    // The panel below the pages.
    Seam<QWidget *(QWidget *w)> untergrund;
    // True when the main window w shows the page c.
    Seam<bool(QWidget *w, QWidget *c)> zeigt;
    // Clears the pages for a new one (the start picture too); false when a page stays.
    Seam<bool(QWidget *w)> seiteFreimachen;
    // Shows the page c in place of the left pane.
    Seam<void(QWidget *w, QWidget *c)> zeigeSeite;
    // Releases the files the main window holds open.
    Seam<void(QWidget *w)> entferneAlleDateien;
    // Opens them again, without adjusting the window or reading the settings.
    Seam<void(QWidget *w)> oeffneAlleDateien;
    // Closes the main window without its closing question and without the automatic backup.
    Seam<void(QWidget *w)> schliesseOhneFrage;
};

THauptfensterDienste &hauptfenster();

} // namespace qdbase
