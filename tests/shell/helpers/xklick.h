#pragma once
// Clicks and keys through the X server (xdotool) for the drivers that run inside the program.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace qdtest::xklick {

inline void xdo(const QStringList &args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
}

inline void klicke(QPoint global)
{
    // No --sync: it waits for a movement that never comes when the pointer is there already.
    xdo({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
         QStringLiteral("click"), QStringLiteral("1")});
}

inline QPoint mitte(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// The window's title and the texts of its visible labels, for the log and for matching.
inline QString texte(QWidget *w)
{
    QStringList t{w->windowTitle()};
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty())
            t << l->text();
    return t.join(QLatin1Char(' ')).simplified();
}

// The privacy consent given as a user gives it: the box ticked, then "starten". Each click is
// followed by waiting until the window shows what it led to, never by a count of ticks, so a
// loaded machine that handles a click late neither gets it twice nor sees the window closed.
class TZustimmung
{
public:
    // Handles f when it is the consent window (also by waiting); false for any other window.
    bool beantworte(QWidget *f)
    {
        auto *box = f->findChild<QAbstractButton *>(QStringLiteral("cZustimmung"));
        if (!box)
            return false;
        if (!f->windowHandle() || !f->windowHandle()->isExposed())
            return true;
        const int stand = zustand(f, box);
        // Nothing changed yet since the last click: wait for it, and only after a long quiet
        // time click again (the click was lost, e.g. before the window manager placed it).
        if (m_seitKlick.isValid() && stand == m_standBeimKlick && !m_seitKlick.hasExpired(5000))
            return true;
        QAbstractButton *weiter = nullptr;
        for (const char *n : {"btnStarten", "BitBtnJa"})
            if (auto *b = f->findChild<QAbstractButton *>(QLatin1String(n));
                b && b->isVisible() && b->isEnabled()) {
                weiter = b;
                break;
            }
        if (box->isVisible() && !box->isChecked())
            // On the box itself: a stretched check box takes clicks only on box and text.
            klicke(box->mapToGlobal(QPoint(8, box->height() / 2)));
        else if (weiter)
            klicke(mitte(weiter));
        else
            return false; // the statement alone (from the menu): closed like any window
        m_standBeimKlick = stand;
        m_seitKlick.start();
        return true;
    }

private:
    // What a click can change: the box shown, the box ticked, the window in front.
    static int zustand(QWidget *f, QAbstractButton *box)
    {
        return (box->isVisible() ? 1 : 0) | (box->isChecked() ? 2 : 0) |
               (QApplication::activeModalWidget() == f ? 4 : 0);
    }

    QElapsedTimer m_seitKlick;
    int m_standBeimKlick = -1;
};

} // namespace qdtest::xklick
