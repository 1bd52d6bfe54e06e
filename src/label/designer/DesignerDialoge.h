#pragma once
// The dialogs the label core asks for while it loads and re-maps designs: the re-mapping of
// placeholders and the picker of a missing picture file.
#include <QString>

namespace qdlabel {

// Lets the user pick a picture file of any readable picture format, starting in the picture
// folder; empty when cancelled.
QString WaehleBilddatei();
// Installs the dialogs into the core's seams (PlatzhalterzuordnungDialog, BildDateiWahl).
void installiereDesignerDialoge();

} // namespace qdlabel
