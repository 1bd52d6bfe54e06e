#pragma once
// Helpers shared by the source files of the main window and its pages.
#include "base/ProgrammFkt.h"

#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QWindow;

namespace qdshellintern {

// The release of the program as the caption, the protocol and the info window show it.
inline const QString kRelease = QStringLiteral("Rel. 64.0");

using qdprogramm::trace;

// A new object of type W built from args, with its object name set.
template <class W, class... A> W *benannt(const char *name, A &&...args)
{
    auto *w = new W(std::forward<A>(args)...);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Calls tat once, when the window is first on the screen (its first exposure), and stops
// watching the window then.
class TErsteAnzeige : public QObject
{
public:
    TErsteAnzeige(QWindow *fenster, std::function<void()> tat, QObject *eltern = nullptr);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::function<void()> tat;
};

} // namespace qdshellintern
