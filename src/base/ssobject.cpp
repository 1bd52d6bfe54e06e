#include "base/ssobject.h"

#include "base/oDates.h"

#include "platform/windowmessages.h"


void Tssobject::ssProt(const QString &, bool)
{
}

void Tssobject::ssMeldunganAlle(uintptr_t Meldung, uintptr_t wp, intptr_t lp, const QString &s)
{
    for (QObject *w : qdplatform::topLevelFenster(true)) {
        // The forms read the text later: each message carries its own copy.
        if (s.isEmpty())
            qdplatform::postMessage(w, int(Meldung), qintptr(wp), qintptr(lp));
        else
            qdplatform::postMessage(w, int(Meldung), qintptr(wp), s);
    }
}

void Tssobject::waitms(int32_t Milliseconds)
{
    oDates().waitms(Milliseconds);
}
