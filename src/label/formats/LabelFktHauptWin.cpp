// The label module's requests reach the main window through its posting service.
#include "base/HauptfensterDienste.h"
#include "label/formats/LabelFkt.h"

namespace qdlabel {

void installiereHauptWinMeldung()
{
    HauptWinMeldung().set([](int msg, long long lParam) {
        if (const auto &d = qdbase::hauptfenster(); d.postMessage)
            d.postMessage(msg, 0, qintptr(lParam));
    });
}

} // namespace qdlabel
