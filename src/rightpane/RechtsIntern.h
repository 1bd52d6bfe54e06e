#pragma once
// Helpers shared by the pane's source files: trace, settings access, the small widgets of
// the shell.
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "base/ProgrammFkt.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPaintPanel.h"

#include <QBoxLayout>
#include <QDropEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>
#include <array>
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

// A quoted item starting at s[i] ('"'): its text with "" as a quote; i goes past the closing
// quote (or to the end).
inline QString zitatLesen(const QString &s, int &i)
{
    QString item;
    const int n = int(s.size());
    ++i;
    while (i < n) {
        if (s[i] == QLatin1Char('"')) {
            if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                item += QLatin1Char('"');
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item += s[i++];
    }
    return item;
}

// Item list of a comma text: quoted items may hold commas, "" is a quote.
inline QStringList kommaText(const QString &s)
{
    QStringList r;
    if (s.isEmpty())
        return r;
    int i = 0;
    const int n = int(s.size());
    while (i <= n) {
        QString item;
        if (i < n && s[i] == QLatin1Char('"')) {
            item = zitatLesen(s, i);
            while (i < n && s[i] != QLatin1Char(','))
                item += s[i++];
        } else {
            while (i < n && s[i] != QLatin1Char(','))
                item += s[i++];
        }
        r << item;
        if (i >= n)
            break;
        ++i; // the comma
        if (i == n)
            r << QString();
    }
    return r;
}

// Comma text of items: an item with a blank, a control character, a comma or a double quote
// (or an empty one) is quoted, inner quotes doubled.
inline QString kommaTextAus(const QStringList &items)
{
    QString r;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString &s = items[k];
        bool quote = s.isEmpty();
        for (const QChar c : s)
            if (c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
                quote = true;
                break;
            }
        if (k > 0)
            r += QLatin1Char(',');
        if (quote) {
            QString t = s;
            t.replace(QLatin1String("\""), QLatin1String("\"\""));
            r += QLatin1Char('"') + t + QLatin1Char('"');
        } else
            r += s;
    }
    return r;
}

// One kind of event of a watched object as a handler (clicks, focus changes).
class EreignisFilter : public QObject
{
public:
    EreignisFilter(QObject *parent, QEvent::Type typ, std::function<void(QObject *)> fn)
        : QObject(parent), m_typ(typ), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != m_typ || !m_fn)
            return false;
        if (m_typ != QEvent::MouseButtonRelease) {
            m_fn(o);
            return false;
        }
        // A click belongs to the control it landed on, not to its parents as well.
        if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return false;
        m_fn(o);
        return true;
    }

private:
    QEvent::Type m_typ;
    std::function<void(QObject *)> m_fn;
};

// Drag over and drop on a control (for lists: on their viewport): the position goes into
// "DragX"/"DragY" and the dragged object into "DragQuelle" of the control before the handler
// runs; a drag-over is accepted when the handler sets "DragAkzeptiert". A drop is taken as a
// copy, so that the toolkit removes nothing from the source.
// Wheel events of a control go to fn (control, delta, handled); a handled one is eaten.
class RadFilter : public QObject
{
public:
    RadFilter(QObject *parent, std::function<void(QObject *, int32_t, bool &)> fn)
        : QObject(parent), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Wheel || !m_fn)
            return false;
        bool handled = false;
        m_fn(o, static_cast<QWheelEvent *>(e)->angleDelta().y(), handled);
        return handled;
    }

private:
    std::function<void(QObject *, int32_t, bool &)> m_fn;
};

class ZiehFilter : public QObject
{
public:
    ZiehFilter(QObject *parent, QObject *control, bool drop, std::function<void(QObject *)> fn)
        : QObject(parent), m_control(control), m_drop(drop), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        const bool ueber = e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove;
        if (!m_fn || !m_control || (m_drop ? e->type() != QEvent::Drop : !ueber))
            return false;
        auto *d = static_cast<QDropEvent *>(e);
        const QPoint p = d->position().toPoint();
        m_control->setProperty("DragX", p.x());
        m_control->setProperty("DragY", p.y());
        m_control->setProperty("DragQuelle", QVariant::fromValue<QObject *>(d->source()));
        m_control->setProperty("DragAkzeptiert", false);
        m_fn(m_control);
        if (m_drop || m_control->property("DragAkzeptiert").toBool()) {
            d->setDropAction(Qt::CopyAction);
            d->accept();
        } else
            d->ignore();
        return true;
    }

private:
    QPointer<QObject> m_control;
    bool m_drop;
    std::function<void(QObject *)> m_fn;
};

// A control made by the builder before it has its place: owned by the area container,
// hidden, and sized with design values until it is placed.
template <class T, class... A> T *neuesControl(QWidget *owner, A &&...args)
{
    auto *w = new T(std::forward<A>(args)..., owner);
    w->hide();
    w->setProperty("Platziert", false);
    return w;
}

inline bool platziert(const QWidget *w)
{
    const QVariant v = w->property("Platziert");
    return v.isValid() ? v.toBool() : w->parentWidget() != nullptr;
}

inline void setzeTag(QObject *w, int32_t tag)
{
    w->setProperty("Tag", tag);
}

inline int32_t tagVon(const QObject *w)
{
    return w ? w->property("Tag").toInt() : 0;
}

// Calls the handler of that name from a table of names and methods; false when it has none.
template <class T, size_t N>
bool rufeAusTabelle(T &ziel, const std::pair<const char *, void (T::*)(QObject *)> (&tabelle)[N],
                    const QString &handler, QObject *o)
{
    for (const auto &[name, fn] : tabelle)
        if (handler == QLatin1String(name)) {
            (ziel.*fn)(o);
            return true;
        }
    return false;
}

// A control's text colour: its palette and the "Schriftfarbe" later steps read back.
inline void setzeSchriftfarbe(QWidget *w, uint32_t farbe)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, ToGrafik::ZuQColor(farbe));
    w->setPalette(pal);
    w->setProperty("Schriftfarbe", farbe);
}

// Per-control style: green while themes are off.
inline void gruenerStil(QWidget *w)
{
    w->setProperty("StyleName",
                   oLayoutBasis().UseThemes() ? QString() : QStringLiteral("VX7Gruen"));
}

inline bool iconSchrift()
{
    return qdui::SchriftVorhanden()(qdui::kSchriftAssets);
}

// Inserts w into the vertical layout of an area at index (-1: at the end).
inline void inSpalte(QWidget *bereich, QWidget *w, int index = -1)
{
    if (auto *l = qobject_cast<QBoxLayout *>(bereich->layout()))
        l->insertWidget(index, w);
}

} // namespace qdrechts::intern
