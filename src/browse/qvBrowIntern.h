#pragma once
// Helpers shared by the source files of the browse panel (qvBrow*.cpp).
#include "browse/qvBrowTypes.h"

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QToolButton;
class QWidget;

namespace qdbrowintern {

constexpr int kScrollDebounceMs = 100;
constexpr int kSchnellsucheZeichen = 50; // characters of a repositioning key
// Row heights of the string grid in 96-dpi units.
constexpr int kMiniaturZeile = 114;
constexpr int kKopfZeileTabelle = 25;
constexpr int kKopfZeileKachel = 24;

QColor alsFarbe(uint32_t c);
// The panel's button pictures, drawn once per size and kept in Qt's pixmap cache.
QIcon browBild(const QString &name, QSize g);
QToolButton *flacherKnopf(QWidget *parent, const QString &hinweis);
// Virtual key code of a key event; 0 for keys the engines do not know.
uint16_t virtKey(const QKeyEvent *e);
// Scroll code of a scroll bar action.
TScrollCode scrollCode(int action);

} // namespace qdbrowintern
