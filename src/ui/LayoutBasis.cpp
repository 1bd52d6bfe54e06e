/*
 * Applies the classic look to forms, grids, lists and menus, and places the main window. Settings
 * come from oSetups while it exists and otherwise from the fallback record of layoutWerte().
 * FormVx4 takes a form through fonts, scaling, buttons and panel fill in a fixed order. Grid
 * colours are built in stages: highlight, normal row and text colour each have their own method,
 * GetColorsGridRowDB combines them, and GetControllistColor derives its set from that. Several
 * methods for the newer layout return at once unless qdui::VX7Erlaubt is set.
 */
#include "ui/LayoutBasis.h"

#include "base/ProtSS.h"
#include "base/BaseHooks.h"
#include "base/Runden.h"
#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/SchriftDialog.h"
#include "ui/ScreenSS.h"
#include "ui/Winskal.h"
#include "ui/qvBitBtn.h"
#include "ui/BtnBilder.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>
#include <cmath>

namespace qdui {

// Built on the first call and handed out by reference, so a value written here is seen by all
// fallback getters below. They read it only while oSetups is null; after that a change here has no
// effect on them.
LayoutWerte &layoutWerte()
{
    static LayoutWerte werte;
    return werte;
}

bool Blinde()
{
    return oSetups ? oSetups->Layout.Blinde : layoutWerte().Blinde;
}

QString FontName()
{
    return oSetups ? oSetups->Layout.FontName : layoutWerte().FontName;
}

int32_t FontSize()
{
    return oSetups ? oSetups->Layout.FontSize : layoutWerte().FontSize;
}

int32_t SetupIdAllg()
{
    return oSetups ? oSetups->SetupAllg.setupid : layoutWerte().setupid;
}

} // namespace qdui

ToLayoutBasis &oLayoutBasis()
{
    static ToLayoutBasis basis;
    return basis;
}

int32_t ToLayoutBasis::Farbschema() const
{
    return oSetups ? int32_t(oSetups->Layout.FarbschemaIntern)
                   : qdui::layoutWerte().FarbschemaIntern;
}

namespace {

// inherits() compares class names along the meta-object chain, so subclasses match too and the
// program's own widget classes need no include here.
bool istKlasse(const QWidget *w, std::initializer_list<const char *> namen)
{
    for (const char *n : namen)
        if (w->inherits(n))
            return true;
    return false;
}

int32_t mal(int32_t v, double k)
{
    return qdbase::rundeGerade(v * k);
}

// "Arial" becomes the layout's "Segoe UI"; bold becomes semibold without style (for some
// kinds whatever the font's name).
void segoeSchrift(QWidget *w)
{
    static const std::initializer_list<const char *> mitArial = {
        "QLabel",   "QRadioButton", "QLineEdit",   "QGroupBox", "QListWidget",
        "TqvPanel", "QPushButton",  "QToolButton", "QCheckBox"};
    // QListWidget derives from QListView and would match here as well. As the first list is tested
    // first, a list widget is changed only when its font is Arial, while a plain QListView also
    // loses a bold face of another family.
    static const std::initializer_list<const char *> immer = {"QListView", "QButtonGroup"};
    const bool a = istKlasse(w, mitArial);
    const bool b = !a && istKlasse(w, immer);
    if (!a && !b)
        return;
    QFont f = w->font();
    const bool warArial = f.family() == QLatin1String("Arial");
    if (warArial)
        f.setFamily(QStringLiteral("Segoe UI"));
    // The semibold face: on Linux the layout face at semibold weight, since a face named
    // "Segoe UI Semibold" has no substitute and would lose the weight.
    if ((b || warArial) && f.weight() == QFont::Bold && !f.italic() && !f.underline() &&
        !f.strikeOut()) {
        f.setFamily(QStringLiteral("Segoe UI"));
        f.setWeight(QFont::DemiBold);
    }
    // Sets only a font that really changed, so the other widgets keep taking theirs from the
    // parent. Examples: Arial bold becomes Segoe UI semibold, while Arial bold italic becomes
    // Segoe UI and stays bold italic.
    if (f != w->font())
        w->setFont(f);
}

} // namespace

// Sets the form's font, scales form and children by the resulting factors when autosize is set,
// then adjusts buttons and panels. The result is true only if mitscaleall is set and ScaleForm
// reports true; a null form gives false.
bool ToLayoutBasis::FormVx4(TqvForm *f, bool autosize, bool mitscaleall, bool mitscaleauto,
                            QWidget *testobject)
{
    if (!f)
        return false;
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormVx4 in (") + f->objectName() +
                       QLatin1Char(')'));
    const QString name = qdui::FontName();

    // Children that carry a font of their own (the others take the form's).
    const auto kinder = f->findChildren<QWidget *>();
    // Collected before any font is set below, because setFont in segoeSchrift marks a widget as
    // having its own font and would make it look like one of these.
    QList<QWidget *> eigene;
    for (QWidget *w : kinder)
        if (w->testAttribute(Qt::WA_SetFont))
            eigene.append(w);

    // The factors are computed with the new size but still the old family, and are copied to
    // locals before the family changes. A configured size of 0 or less keeps the form's own size,
    // as Qt accepts only positive point sizes.
    QFont neu = f->font();
    if (qdui::FontSize() > 0)
        neu.setPointSize(qdui::FontSize());
    f->setFont(neu);
    const bool faktor = f->BerechneFontFaktor(false);
    const double fw = f->Form_SkalFaktorFontWidth;
    const double fh = f->Form_SkalFaktorFontHeight;
    const double ff = f->Form_SkalFaktorFontFont;
    neu.setFamily(name);
    f->setFont(neu);

    if (autosize) {
        if (faktor)
            f->resize(mal(f->width(), fw), mal(f->height(), fh));
        static const std::initializer_list<const char *> schriftKlassen = {
            "QRadioButton", "QToolButton",    "QPushButton",       "QLabel",
            "QLineEdit",    "QGroupBox",      "QAbstractItemView", "QComboBox",
            "QTextEdit",    "QPlainTextEdit", "QCheckBox",         "TqvPanel"};
        for (QWidget *w : kinder) {
            // Windows that are children of the form, such as dialogs, are not part of its surface
            // and keep their geometry and font.
            if (w->isWindow())
                continue;
            if (name == QLatin1String("Segoe UI"))
                segoeSchrift(w);
            if (faktor) {
                // Widgets that a layout places get their place from it.
                const QWidget *eltern = w->parentWidget();
                if (!eltern || !eltern->layout())
                    w->setGeometry(mal(w->x(), fw), mal(w->y(), fh), mal(w->width(), fw),
                                   mal(w->height(), fh));
                // Widgets without a font of their own already follow the form's new font, so
                // scaling them here would enlarge them twice.
                if (eigene.contains(w) && istKlasse(w, schriftKlassen)) {
                    QFont sf = w->font();
                    // A font set in pixels reports a point size of -1 and is left alone. Fractions
                    // are cut off before scaling: 9.75 points with factor 1.2 gives 9 * 1.2 =
                    // 10.8, rounded to 11.
                    if (sf.pointSizeF() > 0)
                        sf.setPointSize(mal(int32_t(sf.pointSizeF()), ff));
                    w->setFont(sf);
                }
            }
            if (auto *b = qobject_cast<TqvBitBtn *>(w)) {
                // Only buttons that already have a margin get a new one, and only above a width
                // factor of 1.2. It grows with the font, which was scaled just before: 12 points
                // give (12 - 9) * 3 = 9.
                if (b->Margin() > 0 && fw > 1.2)
                    b->setMargin((int32_t(b->font().pointSizeF()) - 9) * 3);
            } else if (w->inherits("TZAKLinie")) {
                // Has to come after the geometry was scaled, otherwise a line would grow thicker
                // with the form.
                w->setFixedHeight(1);
            } else if (auto *g = qobject_cast<QTableWidget *>(w)) {
                // Resizing the table leaves its column widths as they were, so they are scaled one
                // by one.
                if (faktor)
                    for (int c = 0; c < g->columnCount(); ++c)
                        g->setColumnWidth(c, mal(g->columnWidth(c), fw));
                // Row height follows the table's font even when no factor applies. It is read
                // after the font was scaled, so rows fit the final text.
                g->verticalHeader()->setDefaultSectionSize(
                    mal(QFontMetrics(g->font()).height(), GlobListenFaktor));
            }
        }
        // Keeps the form 50 pixels smaller than the desktop in each direction: on a desktop 1920
        // wide, a form of 2000 becomes 1870. Width and height are limited separately, so the
        // proportions may change.
        if (!f->isMaximized() && !ToWinskal::festeGroesse(f)) {
            const int32_t breite = TScreenSS::alldesktopwidth() - 50;
            const int32_t hoehe = TScreenSS::alldesktopheight() - 50;
            if (f->width() > breite)
                f->resize(breite, f->height());
            if (f->height() > hoehe)
                f->resize(f->width(), hoehe);
        }
    } else {
        // Without autosize no geometry is scaled in this step; the converted width of 16 units is
        // computed once and given to each button.
        const int32_t breite =
            oWinskal().Wert2ScreenX(16, f, false, enumFontFaktor::eFontFaktorWidth);
        for (TqvBitBtn *b : f->findChildren<TqvBitBtn *>())
            b->setQvAutoWidth(breite);
    }

    AnpassungButtonsVx5(f, f);
    styleweg(f);
    // Runs last, on the finished fonts and buttons. Without mitscaleall the call is skipped
    // altogether, not just its result.
    const bool r = mitscaleall && oWinskal().ScaleForm(f, mitscaleauto, testobject);
    qdbase::SQLMonitor(QStringLiteral("ToLayoutBasis.FormVx4 out"));
    return r;
}

// ToLayout's method of this name returns bool and so hides this one instead of overriding it. A
// call through a ToLayoutBasis reference lands here, even if the object is a ToLayout.
void ToLayoutBasis::FormLayout(TqvForm *f, bool mitscaleall)
{
    if (!qdui::VX7Erlaubt || !f)
        return;
    QFont neu = f->font();
    neu.setFamily(qdui::FontName());
    neu.setPointSize(qdui::FontSize());
    f->setFont(neu);
}

// Without an active style, the answer depends on whether the input panel colour resolves to white;
// without oSetups it is then false.
bool ToLayoutBasis::UseEditThemes() const
{
    return UseThemes() ||
           (oSetups && ToGrafik::ColorToRGB(oSetups->Layout.EingPanelColor_gc) == clWhite);
}

// As the colour comes back unchanged, nested calls such as those in HighlightFarbe give the same
// as a single one. A mapping added here would also be applied to colours that were already mapped.
uint32_t ToLayoutBasis::ColorSwitch_gc(uint32_t Color, const QString &Element,
                                       const QString &Elementteil) const
{
    // Only an active style maps element parts to colours of its own; the classic layout
    // activates none.
    Q_UNUSED(Element);
    Q_UNUSED(Elementteil);
    return Color;
}

// Only the sign of the delta counts: 120 and 240 both scroll up by one single step, and 0 does not
// move. The scroll bar limits the value itself. Handled is set even at the end of the range, but
// stays untouched for a null box.
void ToLayoutBasis::ScrollBoxMouseWheel(QScrollArea *box, int32_t WheelDelta, bool &Handled)
{
    if (!box)
        return;
    QScrollBar *bar = box->verticalScrollBar();
    const int richtung = (WheelDelta > 0) - (WheelDelta < 0);
    bar->setValue(bar->value() - richtung * bar->singleStep());
    Handled = true;
}

uint32_t ToLayoutBasis::VX7GridFooterpanelColor() const
{
    return ColorSwitch_gc(ToGrafik::RGB(87, 86, 86), QStringLiteral("Panel"),
                          QStringLiteral("Hintergrund"));
}

uint32_t ToLayoutBasis::VX7GridCaptionpanelColor() const
{
    return ColorSwitch_gc(ToGrafik::RGB(12, 120, 201), QStringLiteral("Panel"),
                          QStringLiteral("Hintergrund"));
}

// Derives the second row colour from the first. Pure white and pure black are handled first with
// values of their own; for other colours the readable text colour decides. If that is white, the
// row is dark and gets -30 percent, otherwise 80, or 70 over a background picture.
uint32_t ToLayoutBasis::GridWechselfarbe(uint32_t hauptfarbe, bool GridHatHintergrundbild)
{
    const uint32_t rgb = ToGrafik::ColorToRGB(hauptfarbe);
    if (rgb == clWhite)
        return ToGrafik::GetSchattenHSL(clWhite, GridHatHintergrundbild ? 0.95 : 0.93);
    if (rgb == clBlack)
        return GridHatHintergrundbild ? ToGrafik::GetSchattenHSL(clBlack, 1.05)
                                      : ToGrafik::GetColorProzent_gc(clBlack, 30);
    if (ToGrafik::GetColorSchwarzWeiss_gc(rgb) == clWhite)
        return ToGrafik::GetColorProzent_gc(hauptfarbe, -30);
    return ToGrafik::GetColorProzent_gc(hauptfarbe, GridHatHintergrundbild ? 70 : 80);
}

// Restores the stored window place if it was not maximised and still fits the desktop; otherwise
// maximises. With alt the stored numbers are design units and are converted to pixels, without it
// they are used as they are.
void ToLayoutBasis::InitFensterGroesseHauptwin(TqvForm *hwin, bool alt, bool komplett)
{
    Q_UNUSED(komplett); // only the newer layout sets the size apart
    if (!hwin)
        return;
    if (!oSetups)
        return;
    const ToSetupLayout &l = oSetups->Layout;
    auto w = [&](int32_t v) { return alt ? hwin->Wert2ScreenX(v, false, eFontFaktorUndef) : v; };
    int32_t L = w(l.HauptWinLeftNormal), T = w(l.HauptWinTopNormal);
    int32_t Wd = w(l.HauptWinWidth), H = w(l.HauptWinHeight);
    // The edges are converted from the sum, not added from converted parts, so rounding happens
    // once.
    const int32_t rechts = w(l.HauptWinWidth + l.HauptWinLeftNormal);
    const int32_t unten = w(l.HauptWinHeight + l.HauptWinTopNormal);
    // A maximum size left on the window would cut down the geometry set below.
    if (!alt)
        hwin->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int32_t DL = TScreenSS::alldesktopleft(), DW = TScreenSS::alldesktopwidth();
    const int32_t DH = TScreenSS::alldesktopheight();
    // A stored state of 0 goes on to maximising. Up to 50 pixels of overhang are accepted: on a
    // desktop from 0 to 1920, left 100 and width 1850 end at 1950 and are restored, while a right
    // edge of 1980 leads to maximising.
    if (l.HauptWinState != 0 && rechts <= DL + DW + 50 && unten <= DH + 50) {
        hwin->setWindowState(Qt::WindowNoState);
        QRect r(L, T, Wd, H);
        if (alt)
            r = TScreenSS::KorrekturFensterKoordinaten(hwin, r);
        TScreenSS::SetzeFensterOrt(hwin, r);
        Protokoll(QStringLiteral("InitFensterGroesseHauptwin: %1 %2 %3 %4 %5")
                      .arg(r.left())
                      .arg(r.top())
                      .arg(l.HauptWinTopNormal)
                      .arg(r.width())
                      .arg(r.height()));
        return;
    }
    if (alt) {
        if (Wd > 0 && H > 0)
            TScreenSS::SetzeFensterOrt(hwin, QRect(L, T, Wd, H));
        // Brings the window back to the left edge if it sticks out too far or fewer than 100
        // pixels of it would show: at 1920 wide, a left of 1850 exceeds 1820 and becomes 0.
        if (rechts > DW + 50 || L > DL + DW - 100)
            hwin->move(0, hwin->y());
        if (unten > DH + 50)
            hwin->move(hwin->x(), 0);
    } else {
        // Where it was last maximised, so that it maximises on that monitor.
        hwin->setGeometry(l.HauptWinLeftMax, l.HauptWinTopMax, Wd, H);
    }
    // Comes after the placement, which decides the monitor the window is maximised on.
    hwin->setWindowState(Qt::WindowMaximized);
}

// Checks the place of a window that is not maximised against the desktop. Same geometry only
// reports a resize, a changed size is set in the normal state, and a mere move is set directly.
void ToLayoutBasis::ResetFensterGroesseHauptwin(TqvForm *hwin)
{
    if (!hwin || hwin->isMaximized())
        return;
    const QRect alt = hwin->geometry();
    const QRect neu = TScreenSS::KorrekturFensterKoordinaten(hwin, alt);
    auto resizeMelden = [&] {
        // Setting an unchanged size produces no resize event, so one is sent by hand to make the
        // handlers lay out again. Old and new size are equal in it. sendEvent delivers at once,
        // which is why the event may live on the stack.
        QResizeEvent ev(hwin->size(), hwin->size());
        QCoreApplication::sendEvent(hwin, &ev);
    };
    if (neu == alt) {
        resizeMelden();
    } else if (neu.size() != alt.size()) {
        // The window state is cleared so that the geometry applies to the normal window, and is
        // put back after the handlers have run.
        const Qt::WindowStates zustand = hwin->windowState();
        hwin->setWindowState(Qt::WindowNoState);
        hwin->setGeometry(neu);
        resizeMelden();
        hwin->setWindowState(zustand);
    } else {
        hwin->setGeometry(neu);
    }
}

namespace {

const QString kGrid = QStringLiteral("Grid");

} // namespace

// Returns the plain highlight colour except for a filled row that is merely under the mouse. A
// current or marked row therefore keeps its colour while hovered. It is also asked for normal
// rows, whose result then only feeds TextFarbe.
uint32_t ToLayoutBasis::HighlightFarbe(bool current, bool mouseover, bool markiert, bool leer) const
{
    uint32_t rc = ColorSwitch_gc(HGColorEingFensterHell_gc, kGrid, "ZelleHighlight");
    if (!mouseover || current || markiert || leer)
        return rc;
    if (Nacht())
        return ToGrafik::GetColorProzent_gc(ColorSwitch_gc(rc, kGrid, "ZelleHighlight"), -90);
    if (ToGrafik::ColorToRGB(rc) == clNavy)
        return ColorSwitch_gc(ToGrafik::GetColorProzent_gc(rc, 90), kGrid, "ZelleHighlight");
    return ToGrafik::GetColorProzent_gc(ColorSwitch_gc(rc, kGrid, "ZelleHighlight"), 50);
}

// Testing for a remainder other than 0 also treats negative odd numbers as odd. Odd rows look
// alike in all schemes; even rows, including 0, carry the stripe. In the night scheme with equal
// cell colours and stringGrid false, row 4 gets GridZelleColor2_gc, so no stripe shows.
uint32_t ToLayoutBasis::NormaleZeilenFarbe(int32_t RowNr, bool stringGrid) const
{
    if (RowNr % 2 != 0)
        return ColorSwitch_gc(GridZelleColor_gc, kGrid, "Zelle");
    const int32_t schema = Farbschema();
    if (istKontrast(schema))
        return 0xF3F3F3;
    if (schema == eFarbschemaNachtVX7 && (stringGrid || GridZelleColor_gc != GridZelleColor2_gc))
        return 0x322525;
    return ColorSwitch_gc(GridZelleColor2_gc, kGrid, "Zelle");
}

// rc is the highlight ground. Highlighted rows take the colour readable on it, normal rows the
// configured text colour.
uint32_t ToLayoutBasis::TextFarbe(uint32_t rc, bool current, bool mouseover, bool markiert) const
{
    uint32_t f = ColorSwitch_gc(ToGrafik::GetColorSchwarzWeiss_gc(rc), kGrid, "ZelleText");
    if (!current && !markiert && !mouseover)
        f = ColorSwitch_gc(GridZelleTextColor_gc, kGrid, "ZelleText");
    // Pure black is softened to 0x111111 in highlighted and normal rows alike.
    if (ToGrafik::ColorToRGB(f) == clBlack)
        f = (current || markiert) ? ColorSwitch_gc(0x111111, kGrid, "ZelleTextHighlight")
                                  : ColorSwitch_gc(0x111111, kGrid, "ZelleText");
    return f;
}

// Fills one record with ground, frame, separator and text colour of a row. Current, marked and
// hovered rows take the highlight path; the LE parameters matter only for the others.
GridZeilenFarben ToLayoutBasis::GetColorsGridRowDB(bool current, bool mouseover, bool istmarkiert,
                                                   int32_t RowNr, bool LE, bool LEGridmuster,
                                                   uint32_t LEColor, uint32_t LEColor2,
                                                   uint32_t LEGridColor) const
{
    Q_UNUSED(LEColor2); // only the newer layout colours even rows apart
    const int32_t schema = Farbschema();
    const bool nacht = istNacht(schema);
    const uint32_t H = HGColorEingFensterHell_gc;
    const bool normal = !current && !istmarkiert && !mouseover;
    const bool gerade = RowNr % 2 == 0;
    GridZeilenFarben z;
    const uint32_t rc = HighlightFarbe(current, mouseover, istmarkiert, false);
    z.rectbrushcolor = UseThemes() ? rc : ToGrafik::GetColorProzent_gc(rc, -10);
    if (normal) {
        z.rectbrushcolor = NormaleZeilenFarbe(RowNr, false);
        if (LE) {
            z.rectbrushcolor = ColorSwitch_gc(LEColor, kGrid, "Zelle");
            // Odd rows keep LEColor. Even rows are striped if LEGridmuster or a contrast scheme
            // asks for it: where LEColor equals LEGridColor the stripe is fixed by scheme, such as
            // 0xF3F3F3 for contrast, otherwise it is LEColor changed by 40 percent.
            if (gerade && (LEGridmuster || istKontrast(schema))) {
                if (LEColor == LEGridColor)
                    z.rectbrushcolor = istKontrast(schema) ? 0xF3F3F3
                                       : schema == eFarbschemaNachtVX7
                                           ? 0x322525
                                           : ColorSwitch_gc(0xFFFFFF, kGrid, "Zelle");
                else
                    z.rectbrushcolor =
                        ColorSwitch_gc(ToGrafik::GetColorProzent_gc(LEColor, 40), kGrid, "Zelle");
            }
        }
    } else {
        // The contrast schemes keep the highlight unaltered, the others shift it a little. The
        // frame colour is taken from this fill at night and from the base highlight otherwise.
        // Only this branch asks for a frame.
        const uint32_t f = nacht                 ? ToGrafik::GetColorProzent_gc(rc, 5)
                           : istKontrast(schema) ? rc
                                                 : ToGrafik::GetColorProzent_gc(rc, 15);
        z.rectbrushcolor = f;
        z.rectpencolor =
            nacht ? ToGrafik::GetColorProzent_gc(f, 60) : ToGrafik::GetColorProzent_gc(H, -5);
        z.mitRahmen = true;
    }
    if (normal)
        z.linepencolor = nacht ? ToGrafik::GetColorProzent_gc(z.rectbrushcolor, 10)
                               : ToGrafik::GetColorProzent_gc(H, 40);
    else
        z.linepencolor = nacht ? ToGrafik::GetColorProzent_gc(z.rectbrushcolor, 20) : H;
    // Judged against rc, the highlight before the shift of 5 or 15 percent, not against the fill
    // actually painted.
    z.fontcolor = TextFarbe(rc, current, mouseover, istmarkiert);
    return z;
}

// Asks for row 1 in all three states; being odd, it keeps the stripe colour out of the result.
ControllistFarben ToLayoutBasis::GetControllistColor() const
{
    ControllistFarben c;
    const GridZeilenFarben n = GetColorsGridRowDB(false, false, false, 1);
    const GridZeilenFarben a = GetColorsGridRowDB(true, false, false, 1);
    const GridZeilenFarben m = GetColorsGridRowDB(false, false, true, 1);
    c.rectbrushcolorallg1 = n.rectbrushcolor;
    c.rectpencolorallg1 = n.rectpencolor;
    c.fontcolorallg1 = n.fontcolor;
    c.rectpencolorcurrent = a.rectpencolor;
    c.fontcolorcurrent = a.fontcolor;
    c.rectbrushcolormark = m.rectbrushcolor;
    c.rectpencolormark = m.rectpencolor;
    c.fontcolormark = m.fontcolor;
    // Current and marked rows get the same fill from GetColorsGridRowDB, so the current one is
    // derived from the marked one to tell them apart: 50 percent if black reads well on it and it
    // is not night, else -60.
    const int p =
        (ToGrafik::GetColorSchwarzWeiss_gc(m.rectbrushcolor) == clBlack && !Nacht()) ? 50 : -60;
    c.rectbrushcolorcurrent = ToGrafik::GetColorProzent_gc(m.rectbrushcolor, float(p));
    return c;
}

uint32_t ToLayoutBasis::HeaderFarbe() const
{
    const uint32_t hg =
        oSetups ? oSetups->Layout.HGColorEingFenster_gc : qdui::layoutWerte().HGColorEingFenster_gc;
    return ColorSwitch_gc(hg, kGrid, "Header");
}

// An empty name, "Windows" and "VX7" all count as no style, so the default result of ThemaStil
// leaves this false.
bool ToLayoutBasis::UseThemes() const
{
    return !StilName.isEmpty() && StilName != QLatin1String("Windows") &&
           StilName != QLatin1String("VX7");
}

// The flag is reset first, so callers get a defined value for each scheme; just the two contrast
// schemes set it.
QString ToLayoutBasis::ThemaStil(int32_t schema, bool &mitEigenenFarben)
{
    mitEigenenFarben = false;
    switch (schema) {
    case eFarbschemaStd:
    case eFarbschemaBuntVX5:
    case eFarbschemaBuntVX7:
        return QStringLiteral("VX7 Windows11 Modern Light");
    case eFarbschemaNachtVX7:
        return QStringLiteral("VX7 Windows11 Modern Dark");
    case eFarbschemaNachtVX5:
        return QStringLiteral("Charcoal Dark Slate");
    case eFarbschemaKontrastVX7:
        mitEigenenFarben = true;
        return QStringLiteral("VX7 Windows11 Modern Light");
    case eFarbschemaKontrastVX5:
        mitEigenenFarben = true;
        return QStringLiteral("Windows10");
    default:
        return QStringLiteral("Windows");
    }
}

void ToLayoutBasis::InitThemes(bool colorreset)
{
    Q_UNUSED(colorreset);
    if (!qdui::VX7Erlaubt)
        return;
    bool eigene = false;
    StilName = ThemaStil(Farbschema(), eigene);
    StilFarbenGesetzt = eigene;
    // For other schemes the two colours keep whatever they held, so StilFarbenGesetzt tells
    // whether they apply.
    if (eigene) {
        StilFarbePanel = clWhite;
        StilFarbeHintergrund = ToGrafik::RGB(230, 230, 230);
    }
    if (oSetups)
        oSetups->InitThemenFarben();
}

namespace {

// A panel: the program's panel or a plain frame.
bool istPanelOderFrame(const QWidget *w)
{
    // The meta-object is compared exactly: QLabel and QScrollArea derive from QFrame but must not
    // count as panels.
    return w->inherits("TqvPanel") || w->metaObject() == &QFrame::staticMetaObject;
}

} // namespace

// Walks the whole object tree, not only widgets, and lets panels fill their own ground. Menu bars
// lose owner drawing under any active style, menus only if VX7Erlaubt is off as well.
void ToLayoutBasis::styleweg(QObject *t) const
{
    if (!t)
        return;
    if (auto *w = qobject_cast<QWidget *>(t); w && istPanelOderFrame(w))
        w->setAutoFillBackground(true);
    // Qt gives menus no hot keys of its own, so they stay as written. Under a style the
    // menus are not drawn by the program.
    if (qobject_cast<QMenu *>(t) && UseThemes() && !qdui::VX7Erlaubt)
        t->setProperty(qdui::OwnerDrawEigenschaft, false);
    else if (qobject_cast<QMenuBar *>(t) && UseThemes())
        t->setProperty(qdui::OwnerDrawEigenschaft, false);
    for (QObject *k : t->children())
        styleweg(k);
}

// The parameters carry the font in and out. An empty name and a size of 0 are replaced by Arial
// and 9 in the caller's variables, and this stays so after a cancel.
bool ToLayoutBasis::SchriftDialog(QString &fontname, int32_t &fontsize, TFontStyles &fontstyle,
                                  uint32_t &fontcolor, TqvForm *skalform, bool MitFarbe)
{
    TSchriftDialogForm dlg(skalform);
    if (fontname.isEmpty())
        fontname = QStringLiteral("Arial");
    if (fontsize == 0)
        fontsize = 9;
    TSchriftDialogRec r;
    r.fontname = fontname;
    r.fontstyle = fontstyle;
    r.fontcolor = fontcolor;
    r.MitFarbe = MitFarbe;
    // The dialog works in screen sizes. This conversion and the one back below must stay a pair,
    // or the size would drift each time the dialog is confirmed.
    r.fontsize = qdui::VX7Erlaubt
                     ? oWinskal().Wert2ScreenFontdialog(fontsize, &dlg)
                     : oWinskal().Wert2ScreenX(fontsize, skalform, true, eFontFaktorUndef);
    dlg.DatenInForm(r);
    // On cancel the form is not read, so style, colour and any size or name already given stay as
    // they were.
    if (dlg.ShowTransparentModal(skalform) != mrOk)
        return false;
    dlg.DatenAusForm(r);
    fontname = r.fontname;
    fontstyle = r.fontstyle;
    fontcolor = r.fontcolor;
    fontsize = qdui::VX7Erlaubt
                   ? oWinskal().Screen2WertFontdialog(r.fontsize, &dlg)
                   : oWinskal().Screen2WertX(r.fontsize, skalform, true, eFontFaktorUndef);
    return true;
}

// Clears the translucent background of tool buttons at any depth; the search does not go into the
// buttons themselves.
void ToLayoutBasis::KorrekturSpeedButtons(QWidget *w)
{
    if (!w)
        return;
    for (QObject *o : w->children()) {
        auto *k = qobject_cast<QWidget *>(o);
        if (!k)
            continue;
        if (qobject_cast<QToolButton *>(k))
            k->setAttribute(Qt::WA_TranslucentBackground, false);
        else
            KorrekturSpeedButtons(k);
    }
}

uint32_t ToLayoutBasis::ErsteQSOFarbe() const
{
    return oSetups ? oSetups->Layout.ColorQSO[0] : qdui::layoutWerte().ColorQSO0;
}

// A text without "(" is a heading, which includes an empty one. "(7) Nord" gives " Nord", with the
// blank after the bracket kept; without ")" the whole text remains. In the first variant the
// heading "Nord" becomes "NORD", 3 units lower and in a smaller font. Without a main window the
// units are taken as pixels.
ToLayoutBasis::GruppenFeldZeile
ToLayoutBasis::GruppenFeldAufteilung(const QString &s, const QRect &r, bool comboBox, bool zweite)
{
    TqvForm *h = GetHauptwinForm();
    auto W = [h](int32_t v) { return h ? h->Wert2ScreenX(v, false, eFontFaktorUndef) : v; };
    GruppenFeldZeile z;
    z.kopf = !s.contains(u'(');
    const int32_t einzug = (zweite || !comboBox) ? W(10) : W(5);
    if (!z.kopf) {
        z.text = s.mid(s.indexOf(u')') + 1);
        z.pos = QPoint(r.left() + einzug, r.top());
    } else if (zweite) {
        z.text = s;
        z.pos = QPoint(r.left() + einzug, r.top());
    } else {
        z.text = s.toUpper();
        z.pos = QPoint(r.left() + einzug, r.top() + W(3));
        z.schriftKleiner = W(2);
    }
    return z;
}

namespace {

QString gruppenFeldText(QWidget *c, int32_t i)
{
    if (auto *cb = qobject_cast<QComboBox *>(c))
        return cb->itemText(i);
    // item() returns null for an index outside the list; the empty text then matches what a combo
    // box returns for such an index.
    if (auto *lb = qobject_cast<QListWidget *>(c))
        return lb->item(i) ? lb->item(i)->text() : QString();
    return QString();
}

void zeichneGruppenFeld(const ToLayoutBasis &l, QWidget *c, QPainter *p, int32_t i, const QRect &r,
                        QStyle::State state, bool zweite)
{
    const bool combo = qobject_cast<QComboBox *>(c) != nullptr;
    // Does nothing for controls other than combo and list boxes, nor for a combo box in the second
    // variant.
    if (!p || (!combo && !qobject_cast<QListWidget *>(c)) || (zweite && combo))
        return;
    const ToLayoutBasis::GruppenFeldZeile z =
        ToLayoutBasis::GruppenFeldAufteilung(gruppenFeldText(c, i), r, combo, zweite);
    const bool gewaehlt = state.testFlag(QStyle::State_Selected);
    const QPalette &pal = c->palette();
    QColor pinsel = gewaehlt ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    QColor schrift = gewaehlt ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
    // Overrides the selection colours, so a selected heading looks like any other.
    if (z.kopf) {
        pinsel = ToGrafik::ZuQColor(l.ErsteQSOFarbe());
        schrift = Qt::black;
    }
    p->save();
    p->fillRect(r, pinsel);
    QFont f = c->font();
    // A font is sized either in points or in pixels, and the other value reads -1. The lower limit
    // of 1 keeps the size valid.
    if (z.schriftKleiner > 0) {
        if (f.pointSize() > 0)
            f.setPointSize(std::max(1, f.pointSize() - z.schriftKleiner));
        else if (f.pixelSize() > 0)
            f.setPixelSize(std::max(1, f.pixelSize() - z.schriftKleiner));
    }
    p->setFont(f);
    p->setPen(schrift);
    const QFontMetrics fm(f);
    // pos is the top left corner, while drawText expects the baseline: top 20 and ascent 12 draw
    // at 32.
    p->drawText(z.pos + QPoint(0, fm.ascent()), z.text);
    p->restore();
}

} // namespace

void ToLayoutBasis::GruppenFeldOnDrawItem(QWidget *Control, QPainter *p, int32_t Index,
                                          const QRect &Rect, QStyle::State State) const
{
    zeichneGruppenFeld(*this, Control, p, Index, Rect, State, false);
}

void ToLayoutBasis::GruppenFeldOnDrawItem2(QWidget *Control, QPainter *p, int32_t Index,
                                           const QRect &Rect, QStyle::State State) const
{
    zeichneGruppenFeld(*this, Control, p, Index, Rect, State, true);
}

// An entry is visible while the running sum stays below maxwidth; reaching it exactly already
// hides the entry. Widths 40, 50 and 30 with 100 give sums 40, 90 and 120: two visible, the third
// hidden and mehrSichtbar true. Hidden entries stay in the sum, so no later, narrower one slips
// in.
QList<bool> ToLayoutBasis::HauptmenueSichtbarkeit(const QList<int32_t> &breiten, int32_t maxwidth,
                                                  bool &mehrSichtbar)
{
    QList<bool> sichtbar;
    int64_t summe = 0;
    mehrSichtbar = false;
    for (int32_t b : breiten) {
        summe += b;
        sichtbar.append(summe < maxwidth);
        if (summe >= maxwidth)
            mehrSichtbar = true;
    }
    return sichtbar;
}

void ToLayoutBasis::HauptmenueBarOnResize(QMenuBar *ActionManager, int32_t maxwidth,
                                          TqvForm *f) const
{
    if (!qdui::VX7Erlaubt || !ActionManager)
        return;
    QList<QAction *> aktionen = ActionManager->actions();
    if (aktionen.isEmpty())
        return;
    // The overflow entry must be the last action of the bar; it is taken out so that it is not
    // measured or hidden with the rest.
    QAction *mehr = aktionen.takeLast(); // "•••"
    // No form of this program has a right-hand pane, so only W(50) is taken off.
    const int32_t w50 = f ? f->Wert2ScreenX(50, false, eFontFaktorUndef) : 50;
    const QFontMetrics fm(ActionManager->font());
    auto ohneKuerzel = [](QString s) { return s.remove(u'&').trimmed(); };
    QList<int32_t> breiten;
    // The width is an estimate: the text without "&" plus one font height as padding.
    for (QAction *a : aktionen)
        breiten.append(fm.horizontalAdvance(ohneKuerzel(a->text())) + fm.height());
    bool mehrSichtbar = false;
    const QList<bool> sichtbar = HauptmenueSichtbarkeit(breiten, maxwidth - w50, mehrSichtbar);
    for (int i = 0; i < aktionen.size(); ++i)
        aktionen[i]->setVisible(sichtbar[i]);
    mehr->setVisible(mehrSichtbar);
    if (QMenu *m = mehr->menu()) {
        // Entries of the overflow menu are paired with the bar by their text without "&" and outer
        // blanks. One shows only while its partner is hidden, so renaming just one of the two
        // breaks the pair.
        for (QAction *u : m->actions()) {
            bool versteckt = false;
            for (int i = 0; i < aktionen.size(); ++i)
                if (ohneKuerzel(aktionen[i]->text()) == ohneKuerzel(u->text()) && !sichtbar[i])
                    versteckt = true;
            u->setVisible(versteckt);
        }
    }
}

// Centres picture and caption as one group and keeps their heights. With 800 pixels, a picture of
// 100, a text of 270 and a gap of 30, the group starts at (800 - 400) / 2 = 200 and the text at
// 330.
void ToLayoutBasis::TitelPanelOnResize(QWidget *sender)
{
    if (!sender)
        return;
    QWidget *bild = nullptr;
    QLabel *text = nullptr;
    QWidget *svg = nullptr;
    for (QObject *o : sender->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            continue;
        if (w->inherits("QSvgWidget"))
            svg = w;
        else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (!l->pixmap().isNull())
                bild = l;
            else
                text = l;
        }
    }
    // An SVG picture takes precedence over a label with a pixmap. If picture or text is absent,
    // nothing moves.
    if (svg)
        bild = svg;
    if (!bild || !text)
        return;
    auto *form = qobject_cast<TqvForm *>(sender->window());
    const int32_t w30 = form ? form->Wert2ScreenX(30, false, eFontFaktorUndef) : 30;
    const int32_t links =
        (sender->contentsRect().width() - bild->width() - text->width() - w30) / 2;
    bild->move(links, bild->y());
    text->move(links + bild->width() + w30, text->y());
}
