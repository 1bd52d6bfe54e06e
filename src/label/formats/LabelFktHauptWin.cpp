// The label module's requests reach the main window through the program facade.
#include "label/formats/LabelFkt.h"
#include "base/ProgrammFkt.h"

namespace qdlabel {

void installiereHauptWinMeldung()
{
    HauptWinMeldung().set([](int msg, long long lParam) {
        TProgrammFkt::HauptwinPostMessage(msg, 0, qintptr(lParam));
    });
}

} // namespace qdlabel
