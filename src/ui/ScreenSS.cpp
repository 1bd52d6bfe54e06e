/*
 * Answers questions about screens and fonts, fits window rectangles onto the visible area, and
 * suspends painting of widgets. Geometry requests take the desktop or the free area from a
 * replaceable function, then shift and shrink the rectangle. Painting locks come in two kinds:
 * Lockwindow acts on any widget without keeping state, while LockHauptWin and LockForm share one
 * remembered widget and one flag, so just one of these can be held at a time and UnlockHauptwin
 * releases either.
 */
#include "ui/ScreenSS.h"

#include "base/BaseHooks.h"
#include "base/Sprache.h"
#include "ui/qvForm.h"

#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

TScreenSS &oScreenSS()
{
    static TScreenSS s;
    return s;
}

// Returns the function object by reference, so a caller writes Desktop()() to get the rectangle.
// It spans all screens: two of 1920 pixels side by side give a width of 3840, whereas currentwidth
// gives 1920.
qdbase::Seam<QRect()> &TScreenSS::Desktop()
{
    static qdbase::Seam<QRect()> desktop([] {
        QScreen *s = QGuiApplication::primaryScreen();
        return s ? s->virtualGeometry() : QRect(0, 0, 1920, 1080);
    });
    return desktop;
}

// Measures the primary screen whatever widget is passed; 0 means that there is no screen.
int32_t TScreenSS::currentwidth(QWidget *)
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().width() : 0;
}

int32_t TScreenSS::currentheight(QWidget *)
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->geometry().height() : 0;
}

int32_t TScreenSS::pixelsperinch()
{
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? int32_t(std::lround(s->logicalDotsPerInch())) : 96;
}

bool TScreenSS::fontexists(const QString &name)
{
    return QFontDatabase::families().contains(name, Qt::CaseInsensitive);
}

namespace {

// One axis: start and length moved inside [d0, d0 + dl).
void korrigiere(int &start, int &laenge, int d0, int dl)
{
    // A start beyond the far edge is pulled back by the full length. With d0 = 0 and dl = 1920,
    // start 2000 and length 300 give 1620.
    if (start > d0 + dl)
        start = d0 + dl - laenge;
    if (start < d0)
        start = d0;
    // Catches a range that starts inside but ends outside: 1800 with length 300 also becomes 1620.
    // A length above dl makes the start fall below d0, which the next check raises again.
    if (start + laenge > d0 + dl)
        start = d0 + dl - laenge;
    if (start < d0)
        start = d0;
    if (start + laenge > dl)
        laenge = dl - start;
}

// Callers that lock very often write no trace.
bool stillerAufrufer(const QString &caller)
{
    return caller == QLatin1String("TqvBrow.AnpassungPanels") ||
           caller == QLatin1String("TqvSeitenschalterPanel.update");
}

// internalWinId reads the handle without creating a native window, as winId would; a widget that
// has none yet gives 0.
QString handleText(QWidget *w)
{
    return w ? QString::number(qulonglong(w->internalWinId())) : QStringLiteral("0");
}

} // namespace

// The area excludes task bars and panels. A point on no screen, such as one on a monitor since
// unplugged, falls back to the primary screen.
qdbase::Seam<QRect(QPoint)> &TScreenSS::FreieFlaeche()
{
    static qdbase::Seam<QRect(QPoint)> flaeche([](QPoint p) {
        QScreen *s = QGuiApplication::screenAt(p);
        if (!s)
            s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect();
    });
    return flaeche;
}

// The size is cut first, so the moves that follow can bring every edge inside. On an area 1920
// wide from 0, a frame at 1800 with width 400 moves to 1520. An empty area leaves the frame as it
// is.
QRect TScreenSS::RahmenAufFlaeche(const QRect &rahmen, const QRect &flaeche)
{
    if (flaeche.isEmpty())
        return rahmen;
    QRect r(rahmen.topLeft(), rahmen.size().boundedTo(flaeche.size()));
    if (r.right() > flaeche.right())
        r.moveRight(flaeche.right());
    if (r.bottom() > flaeche.bottom())
        r.moveBottom(flaeche.bottom());
    if (r.left() < flaeche.left())
        r.moveLeft(flaeche.left());
    if (r.top() < flaeche.top())
        r.moveTop(flaeche.top());
    return r;
}

// Equal frame and inner rectangles mean that no decoration is known, so the estimate below is
// used, as for a hidden window.
QMargins TScreenSS::Fensterrahmen(const QWidget *f)
{
    if (f && f->isVisible()) {
        const QRect a = f->frameGeometry(), i = f->geometry();
        if (a != i)
            return QMargins(i.left() - a.left(), i.top() - a.top(), a.right() - i.right(),
                            a.bottom() - i.bottom());
    }
    // A title bar and thin borders, as window managers draw them.
    return QMargins(4, 32, 4, 4);
}

// The saved rectangle is the inner one, so the frame is added before fitting and taken off
// afterwards. With a title bar of 32, a window saved at top 0 on an area starting at 0 comes back
// at top 32, with its title bar visible. The centre decides which screen counts.
QRect TScreenSS::GespeicherteGeometrie(const QWidget *f, const QRect &gespeichert)
{
    const QMargins m = Fensterrahmen(f);
    const QRect flaeche = FreieFlaeche()(gespeichert.center());
    const QRect rahmen = RahmenAufFlaeche(gespeichert.marginsAdded(m), flaeche);
    QRect r = rahmen.marginsRemoved(m);
    // Never smaller than the window allows.
    if (f)
        r.setSize(r.size().expandedTo(f->minimumSize()));
    return r;
}

void TScreenSS::SetzeFensterOrt(QWidget *f, const QRect &r)
{
    f->resize(r.size());
    f->move(r.topLeft()); // move() places a window by its frame
}

QRect TScreenSS::KorrekturFensterKoordinaten(const QWidget *f, QRect r)
{
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    // An all-zero rectangle means "not given": the window's present place and size are corrected
    // instead.
    if (f && left == 0 && top == 0 && width == 0 && height == 0) {
        left = f->x();
        top = f->y();
        width = f->width();
        height = f->height();
    }
    width = std::max(width, 100);
    height = std::max(height, 100);
    const QRect d = Desktop()();
    korrigiere(left, width, d.left(), d.width());
    korrigiere(top, height, d.top(), d.height());
    return QRect(left, top, width, height);
}

void TScreenSS::KorrekturFensterKoordinaten(const QWidget *f, TCBounds &b)
{
    const QRect r = KorrekturFensterKoordinaten(f, QRect(b.left, b.top, b.width, b.height));
    b = TCBounds{r.left(), r.top(), r.width(), r.height()};
}

// Locks are not counted: after two calls a single Unlockwindow turns painting on again.
bool TScreenSS::Lockwindow(QWidget *w, const QString &caller)
{
    if (!w)
        return false;
    if (!stillerAufrufer(caller))
        qdbase::SQLMonitor(QStringLiteral("TScreenSS.Lockwindow ") + caller);
    w->setUpdatesEnabled(false);
    return true;
}

void TScreenSS::Unlockwindow(QWidget *w, const QString &caller)
{
    if (!stillerAufrufer(caller))
        qdbase::SQLMonitor(QStringLiteral("TScreenSS.unLockwindow ") + caller);
    if (w) {
        w->setUpdatesEnabled(true);
        w->update();
    }
}

// Does not thaw a widget remembered before, so LockForm releases it first. Null just clears the
// memory.
void TScreenSS::friere(QWidget *w)
{
    m_gesperrt = w;
    if (w)
        w->setUpdatesEnabled(false);
}

bool TScreenSS::LockHauptWin(const QString &caller)
{
    if (hauptwinlocked)
        return false;
    QWidget *haupt = GetHauptwinForm();
    qdbase::SQLMonitor(QStringLiteral("TScreenSS.LockHauptwin ") + caller + QLatin1Char(' ') +
                       handleText(haupt));
    friere(haupt);
    // Set even when there is no main window, so the caller still pairs this with UnlockHauptwin.
    hauptwinlocked = true;
    return true;
}

// A widget is refused while a lock is held. Null is always accepted and works as a release: it
// thaws the remembered widget and clears the flag.
bool TScreenSS::LockForm(QWidget *w, const QString &caller)
{
    if (hauptwinlocked && w)
        return false;
    qdbase::SQLMonitor(QStringLiteral("TScreenSS.LockForm Hauptwin ") + caller + QLatin1Char(' ') +
                       handleText(w));
    if (!w && m_gesperrt) {
        // No window releases the freeze.
        m_gesperrt->setUpdatesEnabled(true);
        m_gesperrt->update();
        m_gesperrt = nullptr;
    }
    friere(w);
    hauptwinlocked = w != nullptr;
    return true;
}

void TScreenSS::UnlockHauptwin(const QString &caller)
{
    if (!hauptwinlocked)
        return;
    qdbase::SQLMonitor(QStringLiteral("TScreenSS.UnLockHauptwin ") + caller + QLatin1Char(' '));
    if (m_gesperrt) {
        m_gesperrt->setUpdatesEnabled(true);
        m_gesperrt->update();
    }
    m_gesperrt = nullptr;
    hauptwinlocked = false;
}

bool TScreenSS::ForceForegroundWindow(QWidget *w)
{
    if (!w)
        return false;
    if (w->isMinimized())
        w->showNormal();
    if (w->isActiveWindow())
        return true;
    w->raise();
    w->activateWindow();
    // Activation is a request to the window system and may take effect later, so false can also
    // mean "not yet".
    return w->isActiveWindow();
}

void TScreenSS::SetMouseToControl(QWidget *c)
{
    if (c)
        QCursor::setPos(c->mapToGlobal(c->rect().center()));
}

void TScreenSS::InitCBounds(const QWidget *c, TCBounds &b)
{
    if (c)
        b = TCBounds{c->x(), c->y(), c->width(), c->height()};
}

void TScreenSS::SetCBounds(QWidget *c, const TCBounds &b, bool)
{
    if (!c)
        return;
    // Each comparison adds 0 or 1. No difference does nothing, one needs only a move or a resize,
    // and two or more are set in a single step.
    const int anders = (c->x() != b.left) + (c->y() != b.top) + (c->width() != b.width) +
                       (c->height() != b.height);
    if (anders == 0)
        return;
    if (anders == 1) {
        if (c->x() != b.left || c->y() != b.top)
            c->move(b.left, b.top);
        else
            c->resize(b.width, b.height);
        return;
    }
    c->setGeometry(b.left, b.top, b.width, b.height);
}
