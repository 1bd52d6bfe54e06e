#pragma once
// Classic layout of the forms, the switch of the newer layout and the layout settings
// the base forms read.
#include "ui/LayoutTypen.h"

#include <QString>
#include <cstdint>

class QScrollArea;
class QWidget;
class TqvForm;

namespace qdui {

// The newer layout generation is switched off in this program. Everything behind it stays
// unreachable; the classic paths are the ones that run.
inline constexpr bool VX7Erlaubt = false;
// Fade-in of forms and preloaded dialogs follow the same switch.
inline constexpr bool keinflackern = VX7Erlaubt;
inline constexpr bool preloadschecked = VX7Erlaubt;

// Layout settings the forms read: from the settings object once it exists; before that
// (and in tests that run without it) the values below, the settings' defaults.
struct LayoutWerte
{
    bool Blinde = false;                           // screen-reader mode
    QString FontName = QStringLiteral("Segoe UI"); // font of the forms
    int32_t FontSize = 9;                          // points
    int32_t FarbschemaIntern = 0;                  // enumFarbschema
    int32_t setupid = 0;                           // general section's setup id
    uint32_t HGColorEingFenster_gc = 0xFFFFFF;     // base of the grid header colour
};
LayoutWerte &layoutWerte();

bool Blinde();
QString FontName();
int32_t FontSize();
int32_t SetupIdAllg();

} // namespace qdui

// Colours of one grid row as a list that paints itself uses them.
struct GridZeilenFarben
{
    uint32_t rectbrushcolor = 0;
    uint32_t rectpencolor = 0;
    uint32_t linepencolor = 0;
    uint32_t fontcolor = 0;
    bool mitRahmen = false; // rectpencolor was set (highlighted rows)
};

// Colours of a control list: normal, current and marked rows.
struct ControllistFarben
{
    uint32_t rectbrushcolorallg1 = 0, rectpencolorallg1 = 0, fontcolorallg1 = 0;
    uint32_t rectbrushcolorcurrent = 0, rectpencolorcurrent = 0, fontcolorcurrent = 0;
    uint32_t rectbrushcolormark = 0, rectpencolormark = 0, fontcolormark = 0;
};

class ToLayoutBasis
{
public:
    // The version-5 layout of the family and of this program is always on.
    static constexpr bool layoutVx5() { return true; }
    static constexpr bool layoutQD5() { return true; }

    // Applies the classic layout to every control of the form: the layout font (name and
    // size with the form's font factor; controls with a font of their own keep size and
    // style) and the program's buttons. The result says whether the form's font changed.
    bool FormVx4(TqvForm *f, bool autosize, bool mitscaleall, bool mitscaleauto,
                 QWidget *testobject);
    // Layout colour and font of the newer layout; only called behind VX7Erlaubt.
    void FormLayout(TqvForm *f, bool mitscaleall);
    // Whether a visual style of the newer layout is active: never.
    bool UseThemes() const { return false; }
    bool UseEditThemes() const;
    // The colour an active style gives the element's part; without a style the colour itself.
    uint32_t ColorSwitch_gc(uint32_t Color, const QString &Element,
                            const QString &Elementteil) const;
    int32_t Farbschema() const;
    static bool istNacht(int32_t schema) { return schema == 4 || schema == 5; }
    static bool istKontrast(int32_t schema) { return schema == 6 || schema == 7; }
    bool Nacht() const { return istNacht(Farbschema()); }
    bool Kontrast() const { return istKontrast(Farbschema()); }

    // One wheel notch moves the vertical bar by one step, whatever the delta.
    static void ScrollBoxMouseWheel(QScrollArea *box, int32_t WheelDelta, bool &Handled);

    uint32_t VX7GridFooterpanelColor() const;
    uint32_t VX7GridCaptionpanelColor() const;
    // The colour of every second row of a list in hauptfarbe.
    static uint32_t GridWechselfarbe(uint32_t hauptfarbe, bool GridHatHintergrundbild);

    // Places the main window from the layout settings: normal where it was, or maximised.
    void InitFensterGroesseHauptwin(TqvForm *hwin, bool alt, bool komplett);
    // Moves a normal main window back onto the desktop.
    void ResetFensterGroesseHauptwin(TqvForm *hwin);

    // Grid row colours (highlight base, cell colours and the colour scheme).
    uint32_t HighlightFarbe(bool current, bool mouseover, bool markiert, bool leer) const;
    uint32_t NormaleZeilenFarbe(int32_t RowNr, bool stringGrid) const;
    uint32_t TextFarbe(uint32_t rc, bool current, bool mouseover, bool markiert) const;
    GridZeilenFarben GetColorsGridRowDB(bool current, bool mouseover, bool istmarkiert,
                                        int32_t RowNr, bool LE = false, bool LEGridmuster = false,
                                        uint32_t LEColor = 0, uint32_t LEColor2 = 0,
                                        uint32_t LEGridColor = 0) const;
    ControllistFarben GetControllistColor() const;
    // Base colour of grid headers.
    uint32_t HeaderFarbe() const;
};

ToLayoutBasis &oLayoutBasis();
