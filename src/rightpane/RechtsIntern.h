#pragma once
// Helpers shared by the pane's source files: trace, settings access, the small widgets of
// the shell.
#include "data/oSetups.h"
#include "shell/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <functional>

namespace qdrechts::intern {

inline void trace(const QString &s)
{
    TProgrammFkt::SQLMonitor(s);
}

inline const ToSetupLayout &layout()
{
    static const ToSetupLayout standard{};
    return oSetups ? *oSetups->getLayout() : standard;
}

inline bool nacht()
{
    return oLayoutBasis().Nacht();
}

inline uint32_t farbe(uint32_t c, const char *element, const char *teil)
{
    return oLayoutBasis().ColorSwitch_gc(c, QString::fromLatin1(element),
                                         QString::fromLatin1(teil));
}

inline QString jaNein(bool b)
{
    return b ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Mouse enter and leave of a watched widget as handlers.
class HoverFilter : public QObject
{
public:
    HoverFilter(QObject *parent, std::function<void(QObject *)> enter,
                std::function<void(QObject *)> leave)
        : QObject(parent), m_enter(std::move(enter)), m_leave(std::move(leave))
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Enter && m_enter)
            m_enter(o);
        else if (e->type() == QEvent::Leave && m_leave)
            m_leave(o);
        return false;
    }

private:
    std::function<void(QObject *)> m_enter, m_leave;
};

} // namespace qdrechts::intern
