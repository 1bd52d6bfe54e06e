#include "data/dbMeldung.h"

#include "base/Seam.h"
#include "base/ssMeldung.h"

namespace qddata {

namespace {
qdbase::Seam<void(DbMeldungArt, const QString &)> &hook()
{
    static qdbase::Seam<void(DbMeldungArt, const QString &)> h;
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
    return hook().set(std::move(h));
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
