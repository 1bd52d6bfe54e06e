#include "base/ssobject.h"

#include "base/oDates.h"

#include "platform/windowmessages.h"

#include <QApplication>
#include <QWidget>

void Tssobject::ssProt(const QString &, bool)
{
}

void Tssobject::ssMeldunganAlle(uintptr_t Meldung, uintptr_t wp, intptr_t lp, const QString &s)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->testAttribute(Qt::WA_WState_Created))
            continue;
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
