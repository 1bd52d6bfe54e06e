// The main window's services for the lower folders (base/HauptfensterDienste.h). They read
// the global HauptWin at each call, so a window made later (or by a test) is served too.
#include "base/HauptfensterDienste.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"
#include "stats/Statistiken.h"

// Fills the table behind qdbase::hauptfenster(). The first group reaches the global HauptWin and,
// while it is null, does nothing or answers with a null pointer, 0 or false. The second group
// casts the widget it is handed; a null widget or one of another class fails the cast and gets a
// neutral answer as well.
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
        // Taking a menu out again is done by building the main menu anew, not by removing single
        // entries; the start page entry is enabled after that, on the fresh menu.
        HauptWin->InitHauptMenue();
        HauptWin->EnableHauptmenueItemStartseite(true);
    });
    d.sichtbar.set([](QWidget *c) { return HauptWin && HauptWin->isVisibleP(c); });
    d.setSichtbar.set([](QWidget *c, bool sichtbar) {
        // A request with sichtbar false is ignored, so no page can be hidden through this service.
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
    // These act on the window they are given, which need not be the global one.
    d.hilfe.set([](QWidget *w, int kontext) {
        auto *hw = qobject_cast<THauptWin *>(w);
        // False tells the caller that no help was called up for this widget.
        if (!hw)
            return false;
        hw->dienste().Hilfe(*hw, kontext);
        return true;
    });
    d.untergrund.set([](QWidget *w) -> QWidget * {
        auto *hw = qobject_cast<THauptWin *>(w);
        return hw ? hw->pUntergrund : nullptr;
    });
    d.zeigt.set([](QWidget *w, QWidget *c) {
        auto *hw = qobject_cast<THauptWin *>(w);
        return hw && hw->isVisibleP(c);
    });
    d.seiteFreimachen.set([](QWidget *w) {
        auto *hw = qobject_cast<THauptWin *>(w);
        // True here means "nothing stands in the way": a widget that is no main window has no
        // pages to clear.
        if (!hw)
            return true;
        // hideall can refuse. The start screen is then left as it is, and the caller must not go
        // on to show its page.
        if (!hw->hideall(false))
            return false;
        hw->hideStartbildschirm();
        return true;
    });
    d.zeigeSeite.set([](QWidget *w, QWidget *c) {
        auto *hw = qobject_cast<THauptWin *>(w);
        if (!hw)
            return;
        hw->setVisibleP(c, true);
        // The left pane goes; its splitter also holds the page itself.
        if (hw->panelhauptlinks_)
            hw->panelhauptlinks_->hide();
    });
    d.entferneAlleDateien.set([](QWidget *w) {
        if (auto *hw = qobject_cast<THauptWin *>(w))
            hw->EntferneAlleDateien();
    });
    d.oeffneAlleDateien.set([](QWidget *w) {
        if (auto *hw = qobject_cast<THauptWin *>(w))
            hw->InitAlleDateien(false, false, false);
    });
    d.schliesseOhneFrage.set([](QWidget *w) {
        auto *hw = qobject_cast<THauptWin *>(w);
        if (!hw)
            return;
        // Both flags are set before the message is posted, so they hold whenever the window comes
        // to handle it.
        hw->keineCloseFrage = true;
        hw->keinAutoBackup = true;
        qdplatform::postMessage(hw, qdplatform::qdmsg::SchliesseHauptfenster);
    });
    // Without a main window no close counts as requested.
    qdstats::schliessenVerlangt().set([] { return HauptWin && HauptWin->closeverlangt; });
}
