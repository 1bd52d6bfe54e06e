// The design loader's start: the chain layout of every container.
#include "label/elements/QvShape.h"
#include "label/formats/LabelBlattFkt.h"

namespace qdlabel {

void startLabelBlattFkt()
{
    NachfolgerAnpassung().set([](TQvContainer &c) { LabelBlattFkt().AnpassungNachfolger(c); });
}

void stopLabelBlattFkt()
{
    NachfolgerAnpassung().set(nullptr);
}

} // namespace qdlabel
