#pragma once
// The screen service: desktop and screen sizes, installed fonts, the drawing locks of windows
// (one update freeze program-wide), foreground switching and the bounds of controls.
#include "base/Seam.h"

#include <QMargins>
#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;

// Bounds of a control.
struct TCBounds
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class TScreenSS
{
public:
    // The virtual desktop in pixels; tests install a faked one.
    static qdbase::Seam<QRect()> &Desktop();
    static int32_t alldesktopleft() { return Desktop()().left(); }
    static int32_t alldesktoptop() { return Desktop()().top(); }
    static int32_t alldesktopwidth() { return Desktop()().width(); }
    static int32_t alldesktopheight() { return Desktop()().height(); }
    static int32_t currentwidth(QWidget *f = nullptr);
    static int32_t currentheight(QWidget *f = nullptr);
    static int32_t pixelsperinch();
    static bool fontexists(const QString &name);

    // The free area (without panels and docks) of the screen that holds the point, or of the
    // first screen; tests install a faked one.
    static qdbase::Seam<QRect(QPoint)> &FreieFlaeche();
    // A frame moved onto the area and cut to its size.
    static QRect RahmenAufFlaeche(const QRect &rahmen, const QRect &flaeche);
    // The window's frame around its client area: measured once it shows, else the usual one.
    static QMargins Fensterrahmen(const QWidget *f);
    // Saved client bounds of window f as they may be restored: the window with its frame lies
    // whole on the free area of the screen it opens on, no larger than that.
    static QRect GespeicherteGeometrie(const QWidget *f, const QRect &gespeichert);

    // Moves bounds onto the desktop; sizes below 100 become 100. All-zero bounds stand for
    // the form's current ones.
    static QRect KorrekturFensterKoordinaten(const QWidget *f, QRect r);
    static void KorrekturFensterKoordinaten(const QWidget *f, TCBounds &b);
    // Places window f at kept bounds whose top left is its frame's place (what x() and y()
    // give) and whose size is its client area's: placed by the frame, it comes back where it
    // was instead of a title bar lower.
    static void SetzeFensterOrt(QWidget *f, const QRect &r);

    // Drawing of one window off (false without a window) and on again with a full repaint.
    bool Lockwindow(QWidget *w, const QString &caller);
    void Unlockwindow(QWidget *w, const QString &caller);
    // The one update freeze: true for the caller that took it, who alone releases it.
    bool LockHauptWin(const QString &caller);
    bool LockForm(QWidget *w, const QString &caller);
    void UnlockHauptwin(const QString &caller);
    // The window frozen now, or nullptr.
    QWidget *gesperrt() const { return m_gesperrt; }

    static bool ForceForegroundWindow(QWidget *w);
    static void SetMouseToControl(QWidget *c);
    static void InitCBounds(const QWidget *c, TCBounds &b);
    // Sets what differs: one changed value alone, else all four at once.
    static void SetCBounds(QWidget *c, const TCBounds &b, bool schnell = false);

    bool hauptwinlocked = false;
    QString spezialschrift = QStringLiteral("Segoe UI Semilight");

private:
    void friere(QWidget *w);
    QWidget *m_gesperrt = nullptr;
};

// The program-wide screen service.
TScreenSS &oScreenSS();
