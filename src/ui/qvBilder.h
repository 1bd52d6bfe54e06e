#pragma once
// Pictures of the edits' small buttons and of the owner-drawn menus, looked up by their
// resource names: "QVBLINK", "QVBDATUM", "imgbtn15x15x45", "imgbtnhome16", and entries of
// the two menu image lists as "ImageListMenuek:3" or "ImageListMenueh:9".
#include "base/Seam.h"

#include <QIcon>
#include <QString>

namespace qdui {

// The lookup behind every picture of the edits and menus. It starts with the program's own
// drawings; an empty seam stands for missing picture resources (menus then draw no
// pictures and no QSL squares).
qdbase::Seam<QIcon(const QString &name)> &Bildressource();

// Whether picture resources exist at all.
bool bildressourcenDa();
// The picture of that name; an empty icon when there is none.
QIcon bild(const QString &name);

// Name of entry n of a menu image list.
QString bildListenEintrag(const QString &liste, int n);

// The program's own drawings (the seam's start value).
QIcon eigenesBild(const QString &name);

// The program's icon, the one installed with its desktop entry.
QIcon programmIcon();
// Begins drawing the icon's pictures on a thread of its own, so that programmIcon finds them
// drawn; programmIcon waits for that thread. Call on the GUI thread, after the application.
void bereiteProgrammIconVor();
// Makes it the application's window icon unless the program set one already.
void setzeProgrammIcon();

} // namespace qdui
