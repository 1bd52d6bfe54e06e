#pragma once
// The program facade through which other subsystems reach the main window (served by the
// shell through qdbase::hauptfenster(), see base/HauptfensterDienste.h), and the broadcast
// of the progress of an index rebuild to every form.
#include "base/Seam.h"

#include <QByteArray>
#include <QRect>
#include <QString>
#include <cstdint>

class QMenuBar;
class QWidget;
class TqvForm;

class TProgrammFkt
{
public:
    // Hands one trace line to the SQL-monitor window when it exists; otherwise nothing.
    static void SQLMonitor(const QString &s, bool dummy = false);
    // The monitor's display box (set to anzeige); false while no monitor window exists.
    static bool SQLMonitorGetSetAnzeige(bool anzeige);
    // The main window as the reference form of scaling; nullptr before it exists.
    static TqvForm *GetHauptSkalForm();
    static void HauptwinPostMessage(int msg, qintptr wParam, qintptr lParam);
    // Answers the main window's result; 0 without main window.
    static qintptr HauptwinSendMessage(int msg, qintptr wParam, qintptr lParam);
    // Posts to every form; with a text, lParam points to the characters of a copy that
    // travels with each message.
    static void MeldunganAlle(int msg, qintptr wParam, qintptr lParam,
                              const QString &text = QString());
    // Takes a screen's menu out again (merge false): the main menu is rebuilt with
    // "Startseite" enabled.
    static void hauptmenuemerge(QMenuBar *menue, bool merge);
    // Only while the main window exists.
    static bool SichtbarInHauptwin(QWidget *c);
    static void SetSichtbarInHauptwin(QWidget *c, bool sichtbar);
    static QWidget *GetSichtbarInHauptwin();
    static void SchliesseRechtsCtrl();
    // The calls below act only when w is the main window (see THauptfensterDienste).
    // False when w is not the main window (the caller then opens the help itself).
    static bool HauptwinHilfe(QWidget *w, int kontext);
    static QWidget *HauptwinUntergrund(QWidget *w);
    static bool HauptwinZeigt(QWidget *w, QWidget *c);
    // True when w is not the main window.
    static bool HauptwinSeiteFreimachen(QWidget *w);
    static void HauptwinZeigeSeite(QWidget *w, QWidget *c);
    static void HauptwinEntferneAlleDateien(QWidget *w);
    static void HauptwinOeffneAlleDateien(QWidget *w);
    static void HauptwinSchliesseOhneFrage(QWidget *w);
    // The notice for a function that is not in this build; tests record the text.
    static qdbase::Seam<void(const QString &)> &Hinweis();
    static void nichtVerfuegbar(const QString &funktion);
    // All zero: the window has no action menu bar and no title-bar panel.
    static QRect GetHauptmenueBounds();
    static QRect GetHauptTitleBarBounds();
};

// Sends (not posts) the message to every form, waiting for each.
void SendeAnAlleFormulare(int msg, qintptr wParam, qintptr lParam);

// The engine's index-rebuild callback: phase 0 start, 1 per record, 2 end. Sends message
// 33232 to every form (WParam 1 with the address of a length-prefixed 8-bit text, 2 with
// the position, 3 at the end).
void ReindexFortschritt(const QByteArray &dateiname, int32_t phase, int32_t wert, int32_t satzNr);
// The text buffer of the running rebuild: a length byte and up to 255 8-bit characters.
const QByteArray &ReindexFortschrittText();

namespace qdprogramm {
// A line of the SQL monitor, as the screens' sources write it.
inline void trace(const QString &s)
{
    TProgrammFkt::SQLMonitor(s);
}
} // namespace qdprogramm
