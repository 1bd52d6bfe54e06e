/*
 * Passes calls from other subsystems on to the global HauptWin: window messages, the merged main
 * menu, the page it shows and the closing of its right-hand control. Trace lines and the display
 * switch go to the SQL monitor instead. The free functions at the end report the progress of an
 * index rebuild to the forms. They share one static text buffer, which the first phase fills, the
 * last phase empties and ReindexFortschrittText hands out by reference.
 */
#include "shell/ProgrammFkt.h"

#include "backup/SQLMonitorForm.h"
#include "base/BaseHooks.h"
#include "platform/windowmessages.h"
#include "shell/HauptWin.h"

#include <QApplication>
#include <QWidget>

namespace {

// The rebuild text while the messages are delivered.
QByteArray &fortschrittPuffer()
{
    static QByteArray puffer(1, '\0');
    return puffer;
}

} // namespace

void TProgrammFkt::SQLMonitor(const QString &s, bool)
{
    qdbase::SQLMonitor(s);
}

bool TProgrammFkt::SQLMonitorGetSetAnzeige(bool anzeige)
{
    TFormSQLMonitor *m = sqlMonitor();
    // False can also mean that there is no monitor window, not just that setAnzeigen returned it.
    return m ? m->setAnzeigen(anzeige) : false;
}

TqvForm *TProgrammFkt::GetHauptSkalForm()
{
    return HauptWin;
}

void TProgrammFkt::HauptwinPostMessage(int msg, qintptr wParam, qintptr lParam)
{
    if (HauptWin)
        qdplatform::postMessage(HauptWin, msg, wParam, lParam);
}

qintptr TProgrammFkt::HauptwinSendMessage(int msg, qintptr wParam, qintptr lParam)
{
    return HauptWin ? qdplatform::sendMessage(HauptWin, msg, wParam, lParam) : 0;
}

void TProgrammFkt::MeldunganAlle(int msg, qintptr wParam, qintptr lParam, const QString &text)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // A message carries either lParam or the text: with a text that is not empty, lParam is
        // dropped.
        if (text.isEmpty())
            qdplatform::postMessage(w, msg, wParam, lParam);
        else
            qdplatform::postMessage(w, msg, wParam, text);
    }
}

void TProgrammFkt::hauptmenuemerge(QMenuBar *menue, bool merge)
{
    if (!HauptWin)
        return;
    if (merge) {
        HauptWin->hauptmenuemerge(menue, true);
        return;
    }
    // Without merge the whole menu is rebuilt, and the start page entry is enabled on the result.
    HauptWin->InitHauptMenue();
    HauptWin->EnableHauptmenueItemStartseite(true);
}

bool TProgrammFkt::SichtbarInHauptwin(QWidget *c)
{
    return HauptWin->isVisibleP(c);
}

void TProgrammFkt::SetSichtbarInHauptwin(QWidget *c, bool sichtbar)
{
    if (!HauptWin || !sichtbar)
        return;
    HauptWin->setVisibleP(c, true);
    HauptWin->update();
}

QWidget *TProgrammFkt::GetSichtbarInHauptwin()
{
    return HauptWin->getVisibleP();
}

void TProgrammFkt::SchliesseRechtsCtrl()
{
    if (HauptWin)
        HauptWin->SchliesseRechtsCtrl();
}

QRect TProgrammFkt::GetHauptmenueBounds()
{
    return QRect(0, 0, 0, 0);
}

QRect TProgrammFkt::GetHauptTitleBarBounds()
{
    return QRect(0, 0, 0, 0);
}

void SendeAnAlleFormulare(int msg, qintptr wParam, qintptr lParam)
{
    qdplatform::sendMessageToAll(msg, wParam, lParam);
}

const QByteArray &ReindexFortschrittText()
{
    return fortschrittPuffer();
}

// Phase 0 announces the file, phase 1 counts records and phase 2 ends the display; they go out
// with wParam 1, 2 and 3. Other phases send nothing.
void ReindexFortschritt(const QByteArray &dateiname, int32_t phase, int32_t, int32_t satzNr)
{
    using qdplatform::qdmsg::Fortschritt;
    QByteArray &puffer = fortschrittPuffer();
    switch (phase) {
    case 0: {
        // The prefix has 20 bytes and the name is cut to 40, so with the closing blank the text
        // has at most 61 bytes. A name of 7 bytes gives 28.
        QByteArray text = QByteArrayLiteral(" Indexaufbau Datei: ") + dateiname.left(40);
        text = text.left(60) + ' ';
        text = text.left(61);
        // The text is stored with its length in the first byte; 61 at most fits there. The buffer
        // is static, so the pointer in the message does not dangle when this function returns, but
        // the next phase 0 or 2 replaces the contents.
        puffer = char(uint8_t(text.size())) + text;
        SendeAnAlleFormulare(Fortschritt, 1, reinterpret_cast<qintptr>(puffer.constData()));
        break;
    }
    case 1:
        // Records below 500 are all reported, later ones only at full thousands, which keeps the
        // number of messages low. The value sent wraps at 10000: record 12000 arrives as 2000.
        if (satzNr < 500 || satzNr % 1000 == 0)
            SendeAnAlleFormulare(Fortschritt, 2, satzNr % 10000);
        break;
    case 2:
        // A single zero byte is the empty text in this length-first form, the same state the
        // buffer starts in.
        puffer = QByteArray(1, '\0');
        SendeAnAlleFormulare(Fortschritt, 3, 0);
        break;
    default:
        break;
    }
}
