#include "data/dbMeldung.h"

#include "base/ssMeldung.h"

namespace qddata {

namespace {
DbMeldungHook &hook()
{
    static DbMeldungHook h;
    return h;
}
} // namespace

DbMeldungHook setDbMeldungHook(DbMeldungHook h)
{
    DbMeldungHook old = std::move(hook());
    hook() = std::move(h);
    return old;
}

void zeigeDbMeldung(DbMeldungArt art, const QString &text)
{
    if (hook()) {
        hook()(art, text);
        return;
    }
    qdbase::zeigeMeldung(art == DbMeldungArt::Fehler ? qdbase::MeldungArt::Fehler
                                                     : qdbase::MeldungArt::Einfach,
                         text);
}

} // namespace qddata
