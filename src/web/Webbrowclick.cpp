#include "web/Webbrowclick.h"

qdbase::Seam<TqvWebbrowSchnitt *(QWidget *owner)> &WebbrowFabrik()
{
    static qdbase::Seam<TqvWebbrowSchnitt *(QWidget * owner)> s(
        [](QWidget *) -> TqvWebbrowSchnitt * { return nullptr; });
    return s;
}
