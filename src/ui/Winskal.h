#pragma once
// Conversion of 96-dpi design values to screen pixels for a form, and back.
#include <cstdint>

class TqvForm;

// The kind of a font factor.
enum enumFontFaktor : int32_t
{
    eFontFaktorNo = 0,
    eFontFaktorUndef = 1,
    eFontFaktorFont = 2,
    eFontFaktorHeight = 3,
    eFontFaktorWidth = 4,
};

class ToWinskal
{
public:
    // Qt lays widgets out in device-independent pixels and scales them and their fonts for
    // the screen itself; font values of a scaled form therefore stay as they are.
    static constexpr bool PlattformSkaliertSchrift = true;

    int32_t Wert2ScreenX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor) const;
    int32_t Screen2WertX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor) const;
    // Notes the form's design-time scaled flag and answers the scaled flag the form takes.
    bool Skal10(TqvForm *f, bool ppianpassungwennaufhauptwin) const;
    // Rescales a form to the pixels per inch of the screen it now stands on.
    void RescaleForm(TqvForm *f) const;

    // Pixels per inch that apply to the form (96 when there is none).
    static int32_t pixelsPerInch(const TqvForm *f);
};

ToWinskal &oWinskal();
