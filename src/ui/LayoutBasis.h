#pragma once
// Classic layout of the forms, the switch of the newer layout and the layout settings
// the base forms read.
#include "base/LayoutSchalter.h"
#include "base/LayoutTypen.h"

#include <QFontMetrics>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStyle>
#include <cstdint>
#include <functional>

class QMenuBar;
class QObject;
class QPainter;
class QScrollArea;
class QWidget;
class TqvBrow;
class TqvForm;

namespace qdui {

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
    uint32_t ColorQSO0 = 0x00BAF0;                 // first colour of ColorQSO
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
    // The program's look of a browse panel: grids without lines, the layout font, sort and
    // view choices as drop-down buttons, row and footer heights. The form without the key
    // leaves the sort selection alone and sets the grid fonts again.
    // Layout colour and font of the newer layout; only called behind VX7Erlaubt.
    void FormLayout(TqvForm *f, bool mitscaleall);
    // Whether a visual style is active: a style other than the system's. Only InitThemes
    // under the newer layout chooses one.
    bool UseThemes() const;
    // Name and colours of the active style; empty while the system style rules.
    QString StilName;
    uint32_t StilFarbePanel = 0, StilFarbeHintergrund = 0;
    bool StilFarbenGesetzt = false;
    // The style the newer layout gives a colour scheme; contrast schemes also set the
    // style's panel (white) and background (RGB 230, 230, 230) colours.
    static QString ThemaStil(int32_t schema, bool &mitEigenenFarben);
    // Chooses the style for the colour scheme (newer layout only).
    void InitThemes(bool colorreset);
    void ResetThemes() {}
    // Panels paint their own background; menus keep hot keys as written. Recurses into
    // every object t owns.
    void styleweg(QObject *t) const;
    bool UseEditThemes() const;
    // The colour an active style gives the element's part; without a style the colour itself.
    uint32_t ColorSwitch_gc(uint32_t Color, const QString &Element,
                            const QString &Elementteil) const;
    int32_t Farbschema() const;
    static bool istNacht(int32_t schema) { return schema == 4 || schema == 5; }
    static bool istKontrast(int32_t schema) { return schema == 6 || schema == 7; }
    bool Nacht() const { return istNacht(Farbschema()); }
    bool Kontrast() const { return istKontrast(Farbschema()); }

    // The font dialog. fontsize in points of 96 dpi; an empty name becomes "Arial", size 0
    // becomes 9 (also when cancelled). True when confirmed.
    bool SchriftDialog(QString &fontname, int32_t &fontsize, TFontStyles &fontstyle,
                       uint32_t &fontcolor, TqvForm *skalform, bool MitFarbe);

    // The browse panel's row height follows the string grid's text height again. Columns
    // draw in their grid's font, so their sizes follow it by themselves.
    template <class Brow> static void ResetBrowFontsizealt(Brow *brow, bool mitRow)
    {
        if (!brow || !mitRow || !brow->BrowStringGridCtrl || !brow->BrowStringGridCtrl->DBControl)
            return;
        const QFontMetrics fm(brow->BrowStringGridCtrl->DBControl->font());
        brow->GridSetDefaultRowHeightalt(fm.height(), true); // text height of "X"
    }
    // Tool buttons below w stop painting on a translucent background.
    static void KorrekturSpeedButtons(QWidget *w);
    void SetEditColor(QWidget *tw, bool grau, bool standard) const {}

    // One item of an owner-drawn group list: a header (no "(") on the first QSO colour in
    // upper case, or an entry "(key) text" that shows only the text.
    struct GruppenFeldZeile
    {
        bool kopf = false;
        QString text;
        QPoint pos;
        int32_t schriftKleiner = 0; // points less for the header
    };
    static GruppenFeldZeile GruppenFeldAufteilung(const QString &s, const QRect &r, bool comboBox,
                                                  bool zweite);
    // Paints item Index of a combo or list box (other controls are ignored).
    void GruppenFeldOnDrawItem(QWidget *Control, QPainter *p, int32_t Index, const QRect &Rect,
                               QStyle::State State) const;
    // The same for list boxes with the header in its own spelling and font.
    void GruppenFeldOnDrawItem2(QWidget *Control, QPainter *p, int32_t Index, const QRect &Rect,
                                QStyle::State State) const;
    uint32_t ErsteQSOFarbe() const;

    // Newer layout: the bar items that fit into maxwidth stay, the others move into the last
    // item "•••". Answers which items show, and whether "•••" shows.
    static QList<bool> HauptmenueSichtbarkeit(const QList<int32_t> &breiten, int32_t maxwidth,
                                              bool &mehrSichtbar);
    void HauptmenueBarOnResize(QMenuBar *ActionManager, int32_t maxwidth, TqvForm *f) const;
    // Centres the last picture and the last label of a title panel side by side.
    static void TitelPanelOnResize(QWidget *sender);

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
    // Paints the background, frame and lines of one cell of a DB grid in its row's colours
    // and the row-mark overlay over them; the caller writes the text in the colour returned.
    // RowNr counts the rows from the titles (0).
    uint32_t
    ZeichneDBGridRow(QPainter &p, const QRect &Rect, bool current, bool mouseover, bool markiert,
                     int32_t RowNr, bool LE = false, bool LEGridmuster = false,
                     uint32_t LEColor = 0, uint32_t LEColor2 = 0, uint32_t LEGridColor = 0,
                     const std::function<void(QPainter &, const QRect &)> &overlay = {}) const;
    // Base colour of grid headers.
    uint32_t HeaderFarbe() const;
};

ToLayoutBasis &oLayoutBasis();
