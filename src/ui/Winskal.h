#pragma once
// Conversion of 96-dpi design values to screen pixels for a form, and back; fitting of
// fixed-size dialogs to the screen.
#include "base/Seam.h"

#include <QSize>
#include <cstdint>

class QWidget;
class TqvForm;

// The kind of a font factor.
enum enumFontFaktor : int32_t {
    eFontFaktorNo = 0,
    eFontFaktorUndef = 1,
    eFontFaktorFont = 2,
    eFontFaktorHeight = 3,
    eFontFaktorWidth = 4,
};

// How the process is DPI-aware.
enum enumSkalMode : uint8_t {
    eSkalModeNone = 0,
    eSkalModeWin7 = 1,
    eSkalModeWin10 = 2,
};

class ToWinskal
{
public:
    // Qt lays widgets out in device-independent pixels and scales them and their fonts for
    // the screen itself; font values of a scaled form therefore stay as they are.
    static constexpr bool PlattformSkaliertSchrift = true;
    // Room left below a dialog that is fitted to the screen.
    static constexpr int32_t BildschirmRand = 50;

    ToWinskal();

    int32_t Bildschirmaufloesung = 96;
    // Qt 6 processes are always per-monitor aware.
    enumSkalMode SkalMode = eSkalModeWin10;
    uint8_t GlobFontScaleVonWindows = 1;

    void InitHighDPI();

    // v design units at dpi pixels per inch, and back; halves go to the even number.
    static int32_t wertZuPixel(int32_t v, int32_t dpi);
    static int32_t pixelZuWert(int32_t p, int32_t dpi);

    // Pixels per inch for the form (the screen's when there is none); noted in
    // Bildschirmaufloesung.
    int32_t getBildschirmAufloesung(const TqvForm *f);
    bool vergroessert(const TqvForm *f) { return getBildschirmAufloesung(f) > 96; }

    int32_t Wert2ScreenX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor);
    int32_t Screen2WertX(int32_t i, TqvForm *f, bool schrift, enumFontFaktor eFontFaktor);
    // Older conversions. These only for a scaled form in an unaware process:
    int32_t Wert2Screenalt(bool FormIstSkaliert, int32_t i, const TqvForm *f);
    int32_t Screen2Wertalt(bool FormIstSkaliert, int32_t i, const TqvForm *f);
    // only for a form scaled at design time in a per-monitor aware process:
    int32_t Wert2Screenalt10(int32_t i, const TqvForm *f);
    int32_t Screen2Wertalt10(int32_t i, const TqvForm *f);
    static int32_t Screen2Wertalt0(int32_t i) { return i; }
    // Font sizes for the monitor the font dialog stands on.
    int32_t Wert2ScreenFontdialog(int32_t i, const QWidget *fenster) const;
    int32_t Screen2WertFontdialog(int32_t i, const QWidget *fenster) const;
    // only for a scaled form in a DPI-aware process:
    int32_t Wert2Screenalt2(bool FormIstSkaliert, int32_t i, const TqvForm *f);
    int32_t Screen2Wertalt2(bool FormIstSkaliert, int32_t i, const TqvForm *f);

    // Notes the form's design-time scaled flag and answers the scaled flag the form takes.
    bool Skal10(TqvForm *f, bool ppianpassungwennaufhauptwin) const;
    // Scales a form at its creation: a form that Qt scales is only fitted to the screen;
    // an unscaled one is scaled here by the screen's percentage. True when scaled.
    bool ScaleForm(TqvForm *f, bool mitscaleauto, QWidget *testobject);
    // Fits a fixed-size dialog to the screen: grows a small one at 96 dpi, shrinks one
    // taller than the screen. The percentage stays in Form_SkalFaktorRescale.
    void RescaleForm(TqvForm *f);
    // Undoes the percentage of RescaleForm.
    void ReRescaleForm(TqvForm *f);
    // Scales the form's size and font by m / d, and the children it places itself.
    static void FormChangeScale(TqvForm *f, int32_t m, int32_t d);
    // One control scaled by m / d: its bounds, its own font and its children.
    static void ControlChangeScale(QWidget *w, int32_t m, int32_t d);
    // The same for the children only (the form keeps its size).
    static void ScaleControls(TqvForm *f, int32_t m, int32_t d);

    // The percentage k by which a test object grew beyond the density's factor m (half of
    // the excess); 0 while it stays within 10 percent above it.
    static int32_t testobjektKorrektur(int32_t h0, int32_t hNeu, int32_t m);

    // The percentage RescaleForm applies to a dialog of that size (0: none).
    struct RescaleEingabe
    {
        int32_t hoehe = 0, breite = 0; // the dialog
        int32_t hs = 0, ws = 0;        // the screen
        int32_t dpi = 96;
        bool norescale = false, festeGroesse = true, autoSize = false;
        int32_t bisherProzent = 0; // Form_SkalFaktorRescale
    };
    static int32_t rescaleWachsen(const RescaleEingabe &e);
    static int32_t rescaleSchrumpfen(const RescaleEingabe &e);

    // Whether the form counts as a fixed-size dialog.
    static bool festeGroesse(const TqvForm *f);

    // Pixels per inch of the form's screen; tests install their own.
    qdbase::Seam<int32_t(const TqvForm *)> Dpi;
    // Available size of the screen the form stands on (the primary one without a form).
    qdbase::Seam<QSize(const TqvForm *)> Bildschirm;

    // Pixels per inch that apply to the form (96 when there is none).
    static int32_t pixelsPerInch(const TqvForm *f);
    // Pixels per inch of the monitor a window stands on; tests install their own.
    qdbase::Seam<int32_t(const QWidget *)> MonitorDpi;
};

ToWinskal &oWinskal();
