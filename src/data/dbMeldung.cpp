#include "data/dbMeldung.h"

#include "base/ssMeldung.h"

namespace qddata {

namespace {
DbMeldungHook &hook()
{
    static DbMeldungHook h;
    return h;
}

unsigned long &zaehler()
{
    static unsigned long z = 0;
    return z;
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
    ++zaehler();
    if (hook()) {
        hook()(art, text);
        return;
    }
    qdbase::zeigeMeldung(art == DbMeldungArt::Fehler ? qdbase::MeldungArt::Fehler
                                                     : qdbase::MeldungArt::Einfach,
                         text);
}

unsigned long dbMeldungZaehler()
{
    return zaehler();
}

} // namespace qddata
