#pragma once
// Clicks and keys through the X server (xdotool) for the drivers that run inside the program.
#include <QLabel>
#include <QPoint>
#include <QProcess>
#include <QStringList>
#include <QWidget>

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

} // namespace qdtest::xklick
