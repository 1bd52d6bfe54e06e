#pragma once
// Names shared by the source files of the label elements.
#include <QChar>
#include <QString>
#include <cstdint>
#include <numbers>

namespace qdlabel {

class TQvShape;
struct TMaskenEditorVisuRec;

// The position an element is created at for loading: no placing, no bounds yet.
inline constexpr int32_t kLadePos = -1000;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double k2Pi = 2 * std::numbers::pi;

// The button-face system colour the panel shows for "no colour".
inline constexpr uint32_t clBtnFace = 0xF0F0F0;

// Text fitting after a handle or a group changed an element's box: a placeholder only with
// automatic size, a text field never, any other text element when it is not turned.
void passeTextAn(TQvShape *el);

// The panel's group of special inputs (two check boxes, three edits) hidden, without captions.
void spezialfelderAus(TMaskenEditorVisuRec &v);

// The input caret at the end of a text being typed.
inline constexpr QChar kCaret = QLatin1Char('|');

// Blanks and control characters at both ends removed.
inline QString ohneRand(const QString &s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).unicode() <= ' ')
        ++a;
    while (b > a && s.at(b - 1).unicode() <= ' ')
        --b;
    return s.mid(a, b - a);
}

} // namespace qdlabel
