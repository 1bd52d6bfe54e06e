#include "base/ssobject.h"

#include "base/oDates.h"

#include "platform/windowmessages.h"

#include <QApplication>
#include <QWidget>
#include <deque>

void Tssobject::ssProt(const QString &, bool)
{
}

void Tssobject::ssMeldunganAlle(uintptr_t Meldung, uintptr_t wp, intptr_t lp, const QString &s)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (!s.isEmpty()) {
        // The forms read the text later: keep the last texts alive.
        static std::deque<QString> gehalten;
        gehalten.push_back(s);
        if (gehalten.size() > 64)
            gehalten.pop_front();
        lp = reinterpret_cast<intptr_t>(gehalten.back().utf16());
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->testAttribute(Qt::WA_WState_Created))
            qdplatform::postMessage(w, int(Meldung), qintptr(wp), qintptr(lp));
    }
}

void Tssobject::waitms(int32_t Milliseconds)
{
    oDates().waitms(Milliseconds);
}
