// The web tests use the network functions linked into the test program.
#include "web/netz/NetzModul.h"

namespace netzdirekt {

const bool eingerichtet = [] {
    NetzEinrichten();
    return true;
}();

} // namespace netzdirekt
