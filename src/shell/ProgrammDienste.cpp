// The main window's services for the lower folders (base/HauptfensterDienste.h). They read
// the global HauptWin at each call, so a window made later (or by a test) is served too.
#include "base/HauptfensterDienste.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "stats/Statistiken.h"

void THauptWin::installiereProgrammDienste()
{
    qdbase::THauptfensterDienste &d = qdbase::hauptfenster();
    d.skalForm.set([]() -> TqvForm * { return HauptWin; });
    d.postMessage.set([](int msg, qintptr wParam, qintptr lParam) {
        if (HauptWin)
            qdplatform::postMessage(HauptWin, msg, wParam, lParam);
    });
    d.sendMessage.set([](int msg, qintptr wParam, qintptr lParam) -> qintptr {
        return HauptWin ? qdplatform::sendMessage(HauptWin, msg, wParam, lParam) : 0;
    });
    d.menueMerge.set([](QMenuBar *menue, bool merge) {
        if (!HauptWin)
            return;
        if (merge) {
            HauptWin->hauptmenuemerge(menue, true);
            return;
        }
        HauptWin->InitHauptMenue();
        HauptWin->EnableHauptmenueItemStartseite(true);
    });
    d.sichtbar.set([](QWidget *c) { return HauptWin && HauptWin->isVisibleP(c); });
    d.setSichtbar.set([](QWidget *c, bool sichtbar) {
        if (!HauptWin || !sichtbar)
            return;
        HauptWin->setVisibleP(c, true);
        HauptWin->update();
    });
    d.getSichtbar.set([]() -> QWidget * { return HauptWin ? HauptWin->getVisibleP() : nullptr; });
    d.schliesseRechtsCtrl.set([] {
        if (HauptWin)
            HauptWin->SchliesseRechtsCtrl();
    });
    qdstats::schliessenVerlangt().set([] { return HauptWin && HauptWin->closeverlangt; });
}
