#pragma once
// Helpers shared by the source files of the layout: colours, children and design-time tags.
#include "ui/Grafik.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <cstdint>

namespace qdui::intern {

// Design-time tags of the forms' controls.
inline constexpr int32_t kTagAkzent = 10001;
inline constexpr int32_t kTagEingabe = 10002;
inline constexpr int32_t kTagCaptionLabel = 10003;
inline constexpr int32_t kTagUntertitel = 10004;
inline constexpr int32_t kTagSektion = 10006;
inline constexpr int32_t kTagSektionKopf = 10007;
inline constexpr int32_t kTagMenue = 10008;
inline constexpr int32_t kTagEingabeFarbe = 10009;
inline constexpr int32_t kTagAllgemein = 10010;
inline constexpr int32_t kTagTitelband = 10013;

// The colour moved towards white (p > 0) or black (p < 0) by p per cent.
inline uint32_t hell(uint32_t c, float p)
{
    return ToGrafik::GetColorProzent_gc(c, p);
}

// Black or white, whichever reads on c.
inline uint32_t kontrast(uint32_t c)
{
    return ToGrafik::GetColorSchwarzWeiss_gc(c);
}

inline QColor q(uint32_t c)
{
    return ToGrafik::ZuQColor(c);
}

// A painted menu entry's caption: its first non-blank letter a to z raised.
inline QString mitGrossemAnfang(QString text)
{
    for (QChar &c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = c.toUpper();
        break;
    }
    return text;
}

inline QList<QWidget *> direkteKinder(QWidget *w)
{
    return w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace qdui::intern
