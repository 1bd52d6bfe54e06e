#pragma once
// Names shared by the source files of the label elements.
#include <QChar>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <numbers>

namespace qdlabel {

class TQvShape;
struct TMaskenEditorVisuRec;
struct EditorPanelState;

// The position an element is created at for loading: no placing, no bounds yet.
inline constexpr int32_t kLadePos = -1000;

inline constexpr double kPi = std::numbers::pi;
inline constexpr double k2Pi = 2 * std::numbers::pi;

// Element pixels stay within this bound (about 2.8 km at 600 dpi): sums of a few of them, as
// the painting and hit-testing arithmetic forms, never leave int32.
inline constexpr int32_t kPixGrenze = 1 << 26;

// Positions within ±kPixGrenze, lengths (absolut) within twice that, so that an element
// reaching from far left to far right still crosses what is seen.
inline int32_t begrenzePix(int64_t v, bool absolut = false)
{
    const int64_t g = absolut ? 2 * int64_t(kPixGrenze) : kPixGrenze;
    return int32_t(std::clamp<int64_t>(v, -g, g));
}

// Lengths and positions a stored element may carry, mm; beyond them a design is refused.
inline constexpr double kGroessteLaenge = 10000.0;

inline bool laengeMoeglich(double mm)
{
    return mm >= -kGroessteLaenge && mm <= kGroessteLaenge; // false for NaN as well
}

// Most rings a stored wave may have.
inline constexpr int32_t kMaxWellen = 10000;

// The button-face system colour the panel shows for "no colour".
inline constexpr uint32_t clBtnFace = 0xF0F0F0;

// The new place of a member's edge p when the edge of its group, spanning anfang to ende
// (ausdehnung > 0), moves by d: the start edge (amAnfang) or the far edge, the other staying.
inline double gestreckteKante(double p, double d, double anfang, double ende, double ausdehnung,
                              bool amAnfang)
{
    return amAnfang ? p + d * (ende - p) / ausdehnung : p + d * (p - anfang) / ausdehnung;
}

// Sets a member's start edge a and far edge z on one axis for a group edge moved by d: the
// edge moving ahead first, so no box turns inside out; nothing for d 0.
void setzeKantenpaar(TQvShape &m, bool horiz, double d, double a, double z);

// Text fitting after a handle or a group changed an element's box: a placeholder only with
// automatic size, a text field never, any other text element when it is not turned.
void passeTextAn(TQvShape *el);

// The panel's group of special inputs (two check boxes, three edits) hidden, without captions.
void spezialfelderAus(TMaskenEditorVisuRec &v);

// The font group hidden, its inputs and the text menus off: for elements without text.
void ohneSchrift(EditorPanelState &panel);

// A figure drawn by its outline alone: no font, angle, fill, line style or transparency, and
// no turning from the menu; its two angles shown as special edits 2 and 3.
void nurUmrissMitWinkeln(EditorPanelState &panel, bool frei);

// A special edit or check box with its caption, enabled and shown unless the element is locked.
enum class Spezialfeld { Check, Check2, Zahl1, Zahl2, Zahl3 };
void zeigeSpezial(TMaskenEditorVisuRec &v, Spezialfeld f, const QString &caption, bool frei);

// True when the panel shows e on the sheet and e is neither loading nor dragged.
bool PanelZeigt(const TQvShape &e, const EditorPanelState &panel);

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

// The element's own values into the property panel (box, colours, line, record number) and
// the display texts of its print conditions; under the panel's change lock. Only for the
// element the panel shows, not while it is dragged, and only on the sheet.
void ShapeInEigenschaften(TQvShape &e, EditorPanelState &panel, const char *klasse);

} // namespace qdlabel
