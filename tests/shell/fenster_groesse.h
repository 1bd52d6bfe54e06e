#pragma once
// The main window shown as a normal window of a given size on the tests' screen, which may be
// smaller than the size.

#include "shell/HauptWin.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSize>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace qdtest {

// The window's own corrections that keep it on the screen are done with first: the one a second
// after showing is not wanted, the one after leaving the maximised state is waited for. Either,
// coming amid a slow test, would shrink the window. Nor does the start work's consent question
// come up amid a slow test.
inline void zeigeInGroesse(THauptWin &w, QSize groesse)
{
    w.show();
    w.showtimer->stop();
    w.StartTimer->stop();
    if (w.isMaximized()) {
        w.setWindowState(Qt::WindowNoState);
        // A window larger than the screen shows when the correction has come.
        const QSize gross = w.screen()->virtualSize() + QSize(200, 200);
        w.resize(gross);
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.size() != gross; }, 60000));
        // Every earlier change out of the maximised state (the show may make one too) queued a
        // correction of the same delay: a mark queued after them fires after them all.
        bool durch = false;
        QTimer::singleShot(150, &w, [&durch] { durch = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return durch; }, 60000));
    }
    w.resize(groesse);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.size(), groesse);
}

} // namespace qdtest
