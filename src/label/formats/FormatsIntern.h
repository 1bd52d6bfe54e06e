#pragma once
// Names shared by the source files of the label formats.
#include "label/elements/QvElementListe.h"
#include "label/elements/QvShape.h"

namespace qdlabel {

// The element list of a container that holds a design; every such container keeps one.
inline TQvElementListe *elementListe(TQvContainer &c)
{
    return const_cast<TQvElementListe *>(c.ElementListe());
}

} // namespace qdlabel
