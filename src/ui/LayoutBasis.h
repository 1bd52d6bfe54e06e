#pragma once
// Classic layout of the forms, the switch of the newer layout and the layout settings
// the base forms read.
#include "ui/LayoutTypen.h"

#include <QString>
#include <cstdint>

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
    bool Blinde = false;                         // screen-reader mode
    QString FontName = QStringLiteral("Segoe UI"); // font of the forms
    int32_t FontSize = 9;                        // points
    int32_t FarbschemaIntern = 0;                // enumFarbschema
    int32_t setupid = 0;                         // general section's setup id
};
LayoutWerte &layoutWerte();

bool Blinde();
QString FontName();
int32_t FontSize();
int32_t SetupIdAllg();

} // namespace qdui

class ToLayoutBasis
{
public:
    // Applies the classic layout to every control of the form: the layout font (name and
    // size with the form's font factor; controls with a font of their own keep size and
    // style) and the program's buttons. The result says whether the form's font changed.
    bool FormVx4(TqvForm *f, bool autosize, bool mitscaleall, bool mitscaleauto,
                 QWidget *testobject);
    // Layout colour and font of the newer layout; only called behind VX7Erlaubt.
    void FormLayout(TqvForm *f, bool mitscaleall);
    // Whether a visual style of the newer layout is active: never.
    bool UseThemes() const { return false; }
    int32_t Farbschema() const;
};

ToLayoutBasis &oLayoutBasis();
