#pragma once
// Helpers shared by the files of this folder.
#include "base/oMessages.h"
#include "ui/qvBitBtn.h"
#include "data/oSetups.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <functional>

namespace qdprint::intern {
// Whether dialogs are kept loaded between uses.
inline bool mitPreloads()
{
    return oSetups && oSetups->preloadschecked();
}

// The help of a dialog: no help files are installed with this program, so it says so.
inline void zeigeHilfe(int kontext)
{
    TqvBitBtn::HilfeOeffnen(kontext);
}

// Whether a label's logbook program is one of the family's own.
inline bool familienProgrammName(const QString &p)
{
    return p == QLatin1String("OVADEX") || p == QLatin1String("OVADEX3") ||
           p == QLatin1String("OVADEX4") || p == QLatin1String("OVADEX5") ||
           p == QLatin1String("OVADEX6");
}

// A push button named name that Enter does not press.
inline QPushButton *knopf(QWidget *eltern, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// A label that acts as a link.
class KlickLabel : public QLabel
{
public:
    KlickLabel(const QString &text, QWidget *parent, std::function<void()> klick)
        : QLabel(text, parent), klick_(std::move(klick))
    {
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && klick_)
            klick_();
    }

private:
    std::function<void()> klick_;
};
} // namespace qdprint::intern
