/*
 * Sizes and paints the entries of popup and main menus, first in a measuring call that gives width
 * and height, then in a drawing call that gets the rectangle. Both calls take lengths from menueW
 * and the font from menueSchrift, so what is measured matches what is drawn. Drawing takes its
 * colours from farben, passes nearly all of them through stil, strips the marks from the caption
 * and then paints in layers: ground, frame, left strip, picture, text. Later layers cover earlier
 * ones, so this order has to stay. Pictures are found by caption: a table turns the caption into a
 * number, and the number into a picture name.
 */
#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/Layout.h"
#include "ui/UiIntern.h"
#include "ui/Winskal.h"
#include "ui/qvBilder.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <cmath>
#include <vector>

using namespace qdui::intern;

ToLayout &oLayout()
{
    // Built on the first call and kept until the program ends, so the settings held in the object
    // are shared by all callers and the reference stays valid.
    static ToLayout layout;
    return layout;
}

namespace {

const QString kMenu = QStringLiteral("Menu");

// A length of v design units on the form, or on the screen without one.
int32_t menueW(TqvForm *f, int32_t v)
{
    // Each length is scaled on its own. A sum such as menueW(f, 15) + menueW(f, 2) can therefore
    // round differently from menueW(f, 17), and edges that must meet should be built from the same
    // parts.
    return f ? f->Wert2ScreenX(v, false, eFontFaktorUndef)
             : oWinskal().Wert2ScreenX(v, nullptr, false, eFontFaktorUndef);
}

// The menu font in the size that suits the form, or the screen when f is null. Measuring and
// drawing both call it, so a change here moves row heights and text together.
QFont menueSchrift(TqvForm *f)
{
    QFont font(qdui::FontName());
    // A size of zero or less in the settings counts as 9 points.
    int32_t groesse = qdui::FontSize() > 0 ? qdui::FontSize() : 9;
    groesse = f ? f->Wert2ScreenX(groesse, true, eFontFaktorUndef)
                : oWinskal().Wert2ScreenX(groesse, nullptr, true, eFontFaktorUndef);
    // Scaling may round a small size down to 0, which Qt does not accept as a point size, so 1 is
    // the lower limit.
    font.setPointSize(qMax(1, groesse));
    return font;
}

int32_t textHoehe(const QFont &font)
{
    return QFontMetrics(font).height();
}

// Row height is the text height plus 30 percent for the space around it, rounded to the nearest
// whole pixel: a text height of 16 gives 20.8 and so 21.
int32_t zeilenHoehe(const QFont &font)
{
    return int32_t(std::nearbyint(textHoehe(font) * 1.3));
}

// Colours of the settings the menus read (the settings' start values before they exist).
struct MenueFarben
{
    uint32_t C = 0x55BFFF; // accent colour of selection
    uint32_t Menue = 0xFF0000;
    uint32_t globBrow = 0xE9E9E9;
    uint32_t Hintergrund = 0xFFFFFF;
};

// Reads the settings afresh on each call, so a changed colour shows at the next painting. While
// oSetups is null the start values of the struct stay in force.
MenueFarben farben()
{
    MenueFarben m;
    if (oSetups) {
        m.C = oSetups->Layout.EingCaptionPanelColor_gc;
        m.Menue = oSetups->Layout.MenueColor_gc;
        m.globBrow = oSetups->globBrowColorvx5_gc;
        m.Hintergrund = oSetups->HintergrundColor_gc(eFarbschemaStd);
    }
    return m;
}

// Gives an active style the chance to replace the colour of a menu part. The callers pass the
// colour they want without a style, because that is what comes back when none is active.
uint32_t stil(const ToLayout &l, uint32_t c, const char *teil)
{
    return l.ColorSwitch_gc(c, kMenu, QString::fromLatin1(teil));
}

// A rectangle given by its corners, the right and bottom ones outside, as the menus count.
QRect ecken(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // QRect::right() is left + width - 1, one less than the r given here. Code that needs the
    // outer edge again adds left and width instead of calling right().
    return QRect(l, t, r - l, b - t);
}

// Filling this way leaves the painter's pen and brush as they are, so no save and restore is
// needed here, unlike in the helpers that set a pen.
void fuelle(QPainter &p, const QRect &r, uint32_t farbe)
{
    p.fillRect(r, q(farbe));
}

void rahmen(QPainter &p, const QRect &r, uint32_t farbe)
{
    p.save();
    p.setPen(QPen(q(farbe), 0));
    p.setBrush(Qt::NoBrush);
    // Qt draws the outline of a rectangle one pixel beyond its width and height. Taking one off
    // both keeps the frame inside r: with a left edge of 0 and a width of 10 the lines lie in
    // columns 0 and 9.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void linie(QPainter &p, int32_t x1, int32_t y, int32_t x2, uint32_t farbe)
{
    p.save();
    p.setPen(QPen(q(farbe), 0));
    // drawLine also paints its end point, so x2 - 1 keeps x2 outside, as ecken counts it.
    p.drawLine(x1, y, x2 - 1, y);
    p.restore();
}

// Writes the text with its top-left corner at (x, y), clipped to the area.
void schreibe(QPainter &p, const QRect &bereich, int32_t x, int32_t y, const QString &text,
              uint32_t farbe, const QFont &font)
{
    p.save();
    // Intersecting keeps a clip the caller has already set and narrows it to the area. The restore
    // at the end brings back the old clip, font and pen.
    p.setClipRect(bereich, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(q(farbe));
    const QFontMetrics fm(font, p.device());
    // drawText expects the baseline at this point, so the ascent is added to turn the top edge y
    // into it. The metrics are taken for the painter's device, whose resolution may differ from
    // the screen's.
    p.drawText(QPoint(x, y + fm.ascent()), text);
    p.restore();
}

// The caption without its hot-key marks: a single "&" marks the hot key (its position comes
// back in hotkey, -1 without one), "&&" stands for "&".
QString ohneHotkey(const QString &caption, qsizetype &hotkey)
{
    QString text = caption;
    hotkey = -1;
    // The loop stops before the last character, so there is still a character at i after a
    // removal, and a lone "&" at the very end stays in the text.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) {
            // After the removal, position i holds the character that followed the mark. "&Neu"
            // becomes "Neu" with hotkey 0. In "A && B" a second "&" is now at i, so no hot key is
            // noted, and the next step of the loop passes over it, which leaves "A & B". Of
            // several single marks the first one counts, but all are removed.
            text.remove(i, 1);
            if (text[i] != QLatin1Char('&') && hotkey < 0)
                hotkey = i;
        }
    return text;
}

// Underlines the hot key of a text written at (x, y).
void unterstreiche(QPainter &p, const QFont &font, int32_t x, int32_t y, const QString &text,
                   qsizetype hotkey, uint32_t farbe)
{
    // A caller may shorten or clear the text after the hot key was found, as
    // GlobHauptmenueDrawItemw does, so a position beyond the end is simply not underlined.
    if (hotkey < 0 || hotkey >= text.size())
        return;
    const QFontMetrics fm(font, p.device());
    // The letter's edges come from the widths of the text before it and of the text up to and
    // including it. The line thus fits proportional fonts, where the letters differ in width.
    const int32_t x1 = x + fm.horizontalAdvance(text.left(hotkey));
    const int32_t x2 = x + fm.horizontalAdvance(text.left(hotkey + 1));
    linie(p, x1, y + fm.ascent() + fm.underlinePos(), x2, farbe);
}

// A name that yields no picture paints nothing, and the item keeps its empty picture column. With
// grau set the icon's disabled look is used.
void maleBild(QPainter &p, const QString &name, const QRect &ziel, bool grau)
{
    const QIcon icon = qdui::bild(name);
    if (icon.isNull())
        return;
    icon.paint(&p, ziel, Qt::AlignCenter, grau ? QIcon::Disabled : QIcon::Normal);
}

// The number identifies a picture and goes into its name. It is not the position in the table: the
// popup table has no number 34, so entries are searched with eintragZu, not indexed.
struct MenueBildEintrag
{
    int32_t nr;
    bool liste; // an entry of the image list, else a picture of its own
    QStringList captions;
};

// Captions are held in their German form; PopupBildNummer passes them through Sprachtext before it
// compares. The comparison is exact, which is why "Zurück" and "zurück" both stand here. The table
// is built once, on first use.
const std::vector<MenueBildEintrag> &popupBilder()
{
    static const std::vector<MenueBildEintrag> t = {
        {0, false, {QStringLiteral("Neu"), QStringLiteral("Neu erstellen")}},
        {1,
         false,
         {QStringLiteral("Ändern"), QStringLiteral("Ändern / Bearbeiten"),
          QStringLiteral("Keplerdaten")}},
        {2, false, {QStringLiteral("Löschen"), QStringLiteral("Abmelden")}},
        {3, true, {QStringLiteral("erweiterte Suche")}},
        {4, false, {QStringLiteral("Drucken")}},
        {5, false, {QStringLiteral("Übernehmen")}},
        {6, true, {QStringLiteral("DXCC-Statistik"), QStringLiteral("DXCC-Award")}},
        {7, false, {QStringLiteral("Hilfe")}},
        {8, false, {QStringLiteral("Abbrechen")}},
        {9, false, {QStringLiteral("Tabelle"), QStringLiteral("Statistik")}},
        {10, false, {QStringLiteral("HTML")}},
        {11, false, {QStringLiteral("Export"), QStringLiteral("Bild exportieren")}},
        {12,
         false,
         {QStringLiteral("Liste"), QStringLiteral("Zoom"), QStringLiteral("Eklipsen"),
          QStringLiteral("Überflüge"), QStringLiteral("Bahninfos"), QStringLiteral("nur Logbuch"),
          QStringLiteral("Eintrag aus Liste holen")}},
        {13,
         false,
         {QStringLiteral("Einstellungen"), QStringLiteral("Spalten"),
          QStringLiteral("Fenster \"Optionen\" öffnen")}},
        {14, true, {QStringLiteral("Auswertung starten")}},
        {15, false, {QStringLiteral("Schließen")}},
        {16, true, {QStringLiteral("Zurück"), QStringLiteral("zurück")}},
        {17, false, {QStringLiteral("Import"), QStringLiteral("Import Keplerdaten")}},
        {18, false, {QStringLiteral("Auswahl"), QStringLiteral("Eingang")}},
        {19, false, {QStringLiteral("Sat.Karte"), QStringLiteral("SAT")}},
        {20, false, {QStringLiteral("Label")}},
        {21, false, {QStringLiteral("Karte")}},
        {22, true, {QStringLiteral("Aktion für alle Einträge")}},
        {23, false, {QStringLiteral("Runde")}},
        {24, true, {QStringLiteral("DXCluster")}},
        {25, true, {QStringLiteral("Ausschneiden")}},
        {26, false, {QStringLiteral("Kopieren")}},
        {27, true, {QStringLiteral("Einfügen")}},
        {28, true, {QStringLiteral("Eingabefeld deaktivieren")}},
        {29, true, {QStringLiteral("Eintrag für nächste QSO behalten")}},
        {30, true, {QStringLiteral("Tabulatorreihenfolge")}},
        {31, true, {QStringLiteral("Feld tauschen")}},
        {32, true, {QStringLiteral("Rückgängig")}},
        {33, true, {QStringLiteral("QSO-Zusatzfenster")}},
        {35, false, {QStringLiteral("Kalender")}},
        {36,
         true,
         {QStringLiteral("Webbrowser"), QStringLiteral("Webbrowser 1"),
          QStringLiteral("Webbrowser 2")}},
        {37, true, {QStringLiteral("EM2008"), QStringLiteral("WM-Webbrowser")}},
        {38, true, {QStringLiteral("1.Zusatzfenster rechts")}},
        {39, true, {QStringLiteral("2.Zusatzfenster rechts")}},
        {40, true, {QStringLiteral("1.Zusatzfenster unten")}},
        {41, true, {QStringLiteral("2.Zusatzfenster unten")}},
        {42, true, {QStringLiteral("3.Zusatzfenster unten")}},
        {43, false, {QStringLiteral("DN-Log drucken")}},
        {44, false, {QStringLiteral("Kopieren für Email"), QStringLiteral("Email senden")}},
        {45, false, {QStringLiteral("Suche")}},
    };
    return t;
}

// Unlike the popup captions, these are compared as they stand, without Sprachtext. Several
// captions in one entry share a picture.
const std::vector<MenueBildEintrag> &hauptmenueBilder()
{
    static const std::vector<MenueBildEintrag> t = {
        {0, false, {QStringLiteral("Übersicht")}},
        {1, false, {QStringLiteral("Inhalt")}},
        {2, false, {QStringLiteral("Programm-Optionen"), QStringLiteral("Optionen")}},
        {3, true, {QStringLiteral("QSO-Eingabe"), QStringLiteral("Eintragen")}},
        {4, true, {QStringLiteral("Pendrova")}},
        {5, false, {QStringLiteral("Beenden")}},
        {6, false, {QStringLiteral("SAT-Liste")}},
        {7, false, {QStringLiteral("Weltkarte")}},
        {8, false, {QStringLiteral("Eingabefenster")}},
        {9, true, {QStringLiteral("Monitor")}},
        {10, false, {QStringLiteral("Beenden und zur Startseite"), QStringLiteral("Startseite")}},
    };
    return t;
}

const MenueBildEintrag *eintragZu(const std::vector<MenueBildEintrag> &t, int32_t nr)
{
    for (const MenueBildEintrag &e : t)
        if (e.nr == nr)
            return &e;
    return nullptr;
}

// The number of the last entry with a caption that passes gleich; -1 when none does.
template <class Gleich>
int32_t letzteBildNummer(const std::vector<MenueBildEintrag> &t, Gleich gleich)
{
    // The search runs on after a hit, so when two entries pass, the later one wins. Adding an
    // entry at the end can therefore change the picture of a caption that already had one.
    int32_t nr = -1;
    for (const MenueBildEintrag &e : t)
        for (const QString &c : e.captions)
            if (gleich(c))
                nr = e.nr;
    return nr;
}

// The picture of number nr: an entry of the image list liste, or what eigenes names for a
// picture of its own; empty for a number the table does not hold.
template <class Eigenes>
QString bildName(const std::vector<MenueBildEintrag> &t, const QString &liste, int32_t nr,
                 Eigenes eigenes)
{
    const MenueBildEintrag *e = eintragZu(t, nr);
    if (!e)
        return {};
    if (e->liste)
        return qdui::bildListenEintrag(liste, nr);
    // The names that do not follow a list are built only here, after the number was found, so
    // eigenes is not called for unknown numbers or list entries.
    return eigenes();
}

// The caption marks the item as a heading ("<h>") or a submenu (a last ">").
bool hatPfeil(const QString &caption)
{
    const qsizetype gt = caption.indexOf(QLatin1Char('>'));
    // The first ">" must also be the last character: "Export>" passes, "a>b>" does not. The test
    // for gt >= 0 is needed for an empty caption, where indexOf gives -1 and size() - 1 is -1 too.
    return gt >= 0 && gt == caption.size() - 1;
}

// Only the two exact texts are replaced: "Datum" gets a triangle pointing up, and in "Datum Esc"
// the "Esc" gives way to one pointing down. Other marks must be stripped beforehand, or the
// comparison fails.
QString mitDreieck(const QString &text)
{
    if (text == QLatin1String("Datum"))
        return QStringLiteral("Datum ") + QChar(0x25B3);
    if (text == QLatin1String("Datum Esc"))
        return QStringLiteral("Datum ") + QChar(0x25BD);
    return text;
}

} // namespace

// --- Picture tables

int32_t ToLayout::PopupBildNummer(const QString &caption)
{
    // "EM2008" is compared as written, the other captions in the form Sprachtext gives them. The
    // caption has to match as a whole; -1 means the item has no picture.
    return letzteBildNummer(popupBilder(), [&caption](const QString &c) {
        return caption == (c == QLatin1String("EM2008") ? c : Sprachtext(c));
    });
}

// Number 3 is a list entry and is looked up in ImageListMenuek, number 4 becomes "imgbtn15x15x4",
// and 15 has a name of its own. A number missing from the table, such as 34, gives an empty name.
QString ToLayout::PopupBildName(int32_t nr)
{
    return bildName(popupBilder(), QStringLiteral("ImageListMenuek"), nr, [nr] {
        if (nr == 15)
            return QStringLiteral("imgbtnClose15");
        return QStringLiteral("imgbtn15x15x%1").arg(nr);
    });
}

// Expects the caption trimmed and without hot-key marks, as the drawing methods pass it; otherwise
// an exact match is not found and the result is -1.
int32_t ToLayout::HauptmenueBildNummer(const QString &text)
{
    return letzteBildNummer(hauptmenueBilder(), [&text](const QString &c) { return text == c; });
}

// The beginning of the name matters to GlobHauptmenueDrawItem, which reads the picture's size from
// it. A picture under a new prefix is painted as 16 by 16 unless that method learns its size.
QString ToLayout::HauptmenueBildName(int32_t nr)
{
    return bildName(hauptmenueBilder(), QStringLiteral("ImageListMenueh"), nr, [nr] {
        switch (nr) {
        case 1:
            return QStringLiteral("imgbtn15x15x7");
        case 10:
            return QStringLiteral("imgbtnhome16");
        default:
            return QStringLiteral("imgbtn18x16x%1").arg(nr);
        }
    });
}

// --- Measuring

void ToLayout::GlobPopupMeasureItem(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                                    TqvForm *f) const
{
    const QFont font = menueSchrift(f);
    const QFontMetrics fm(font);
    // The 40 units are the picture column at the left, the 20 the room around the text. Unscaled,
    // a text 80 wide gives 140, while one 50 wide gives 110 and is raised to the minimum of 120.
    Width =
        qMax(fm.horizontalAdvance(sender.Caption) + menueW(f, 20) + menueW(f, 40), menueW(f, 120));
    // A separator gets just enough height for its line, which GlobPopupDrawItem puts 4 units below
    // the top.
    Height = sender.Caption == QLatin1String("-") ? menueW(f, 5) : zeilenHoehe(font);
}

// For lists without a picture column: no minimum width and no low row for separators, just the
// text with 20 units around it.
void ToLayout::GlobPopupMeasureItemallg(const MenueEintrag &sender, int32_t &Width, int32_t &Height,
                                        TqvForm *f) const
{
    const QFont font = menueSchrift(f);
    Width = QFontMetrics(font).horizontalAdvance(sender.Caption) + menueW(f, 20);
    Height = zeilenHoehe(font);
}

// The minimum of 120 applies to the text part alone; the 30 units for the picture column come on
// top. Unscaled, a text 90 wide gives 110, is raised to 120 and ends at 150. The shortcut is added
// after that, so it always widens the item.
void ToLayout::GlobHauptmenueMeasureItem(const MenueEintrag &sender, int32_t &Width,
                                         int32_t &Height, TqvForm *f) const
{
    const QFont font = menueSchrift(f);
    qsizetype hotkey = -1;
    const QFontMetrics fm(font);
    Width = qMax(fm.horizontalAdvance(ohneHotkey(sender.Caption, hotkey)) + menueW(f, 20),
                 menueW(f, 120)) +
            menueW(f, 30);
    // A shortcut stands right of the caption.
    if (!sender.Kurztaste.isEmpty())
        Width += fm.horizontalAdvance(sender.Kurztaste) + menueW(f, 30);
    Height = sender.Caption.trimmed() == QLatin1String("-") ? menueW(f, 5) : zeilenHoehe(font);
}

// For entries standing in the bar itself. The text decides the width, except for "Startseite",
// which follows the width HauptToolbarBreite reports so that it lines up with the toolbar. While
// that callback is not set, the text width stays.
void ToLayout::GlobHauptmenueMeasureItemw(const MenueEintrag &sender, int32_t &Width,
                                          int32_t &Height, TqvForm *f) const
{
    const QFont font = menueSchrift(f);
    const QString text = QString(sender.Caption).remove(QLatin1Char('&'));
    Width = QFontMetrics(font).horizontalAdvance(text) + menueW(f, 10);
    if (text.trimmed() == QLatin1String("Startseite") && HauptToolbarBreite)
        Width = HauptToolbarBreite() - menueW(f, 15);
    Height = zeilenHoehe(font);
}

// --- Popup items

void ToLayout::GlobPopupDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                 bool Selected, TqvForm *f) const
{
    // The colours are settled completely before the first stroke: normal, then selected or
    // checked, then disabled, each step overwriting the one before.
    const MenueFarben fb = farben();
    const uint32_t C = fb.C, H = HGColorEingFensterHell_gc;

    QString text = sender.Caption;
    bool ueberschrift = false;
    const qsizetype h = text.indexOf(QLatin1String("<h>"));
    // The marks come off in a fixed order. "<h>" and a last ">" go first, because mitDreieck
    // recognises only the bare text. The hot key is looked for last, since its position has to
    // count in the text that is finally drawn.
    if (h >= 0) {
        text = text.mid(h + 3);
        ueberschrift = true;
    }
    if (hatPfeil(text))
        text.chop(1);
    qsizetype hotkey = -1;
    text = ohneHotkey(mitDreieck(text), hotkey);

    uint32_t grund = stil(*this, hell(H, 70), "ItemNormal");
    uint32_t schrift = stil(*this, clBlack, "ItemNormalText");
    if (Selected) {
        // The text colour is derived from the accent itself although the ground is a changed shade
        // of it. A checked item derives it from its finished ground instead.
        schrift = stil(*this, kontrast(C), "ItemHighlightText");
        grund = stil(*this, hell(C, 30), "ItemHighlight");
    } else if (sender.Checked) {
        grund = stil(*this, hell(C, 50), "ItemHighlight");
        schrift = stil(*this, kontrast(grund), "ItemHighlightText");
    }
    if (!sender.Enabled) {
        // A heading takes the palette's highlight colour only when it is disabled, and it keeps
        // its ground. An enabled item with "<h>" is drawn like a normal entry.
        if (ueberschrift) {
            schrift = ToGrafik::VonQColor(QPalette().color(QPalette::Highlight));
        } else {
            schrift = stil(*this, ToGrafik::RGB(128, 128, 128), "ItemDisabledText");
            grund = stil(*this, grund, "ItemDisabledText");
        }
    }

    fuelle(acanvas, arect, grund);
    if (Selected)
        rahmen(acanvas, arect, stil(*this, hell(C, -20), "ItemHighlight"));

    // Strip and picture belong to the look without a style and are left out while one is active.
    // The picture comes after the strip, which would otherwise cover it, and gets the ground
    // colour for squares that are to look empty.
    if (!UseThemes()) {
        if (!Selected && !sender.Checked)
            fuelle(acanvas,
                   ecken(arect.left() + menueW(f, 3), arect.top(), arect.left() + menueW(f, 15),
                         arect.top() + arect.height()),
                   hell(H, 20));
        ZeichnePopupBild(sender, arect, acanvas, f, grund);
    }

    // Built from left and width because QRect::right() and bottom() lie one pixel further in.
    const int32_t rechts = arect.left() + arect.width(), unten = arect.top() + arect.height();
    const QRect bereich =
        ecken(arect.left() + menueW(f, 40) + menueW(f, 2), arect.top() + menueW(f, 1),
              rechts - menueW(f, 1), unten - menueW(f, 1));
    // A separator ends here, before any text is written; its line is a darker grey in the two
    // night schemes.
    if (text == QLatin1String("-")) {
        const bool nacht =
            Farbschema() == eFarbschemaNachtVX5 || Farbschema() == eFarbschemaNachtVX7;
        linie(acanvas, bereich.left(), bereich.top() + menueW(f, 3),
              bereich.left() + bereich.width(),
              nacht ? ToGrafik::RGB(128, 128, 128) : ToGrafik::RGB(192, 192, 192));
        return;
    }
    const QFont font = menueSchrift(f);
    const int32_t th = QFontMetrics(font, acanvas.device()).height();
    // Centres the text in the area. Unscaled, a row of 21 has an area of 19, so a text of 16
    // starts (19 - 16) / 2 = 1 pixel below the area's top.
    const int32_t y = bereich.top() + (bereich.height() - th) / 2;
    schreibe(acanvas, bereich, bereich.left() + menueW(f, 3), y, text, schrift, font);
    unterstreiche(acanvas, font, bereich.left() + menueW(f, 3), y, text, hotkey, schrift);
    // Asks the original caption, because the ">" has already been cut from text. The arrow is
    // drawn in Arial at the size of the menu font.
    if (hatPfeil(sender.Caption)) {
        QFont pfeil = font;
        pfeil.setFamily(QStringLiteral("Arial"));
        schreibe(acanvas, bereich, bereich.left() + bereich.width() - menueW(f, 20), y,
                 QString(QChar(0x25BA)), schrift, pfeil);
    }
}

// Paints the picture that belongs to the caption. An item without one may be a legend entry of the
// QSL states and then gets a coloured square. Without picture resources neither is painted.
void ToLayout::ZeichnePopupBild(const MenueEintrag &sender, const QRect &arect, QPainter &acanvas,
                                TqvForm *f, uint32_t hintergrund) const
{
    if (!qdui::bildressourcenDa())
        return;
    const QFont font = menueSchrift(f);
    const int32_t th = QFontMetrics(font, acanvas.device()).height();
    const int32_t nr = PopupBildNummer(sender.Caption);
    if (nr >= 0) {
        const int32_t versatz = (arect.height() - th) / 2 + 1;
        const QString name = PopupBildName(nr);
        // Pictures from an image list are 16 pixels square, the single ones 15. The sizes stay
        // unscaled, so the pictures are not stretched.
        const QSize groesse =
            name.startsWith(QLatin1String("ImageList")) ? QSize(16, 16) : QSize(15, 15);
        maleBild(acanvas, name, QRect(QPoint(arect.left() + 20, arect.top() + versatz), groesse),
                 !sender.Enabled);
        return;
    }

    // Legend squares of the QSL states.
    if (!oSetups)
        return;
    const ToSetupQSL &qsl = oSetups->QSL;
    // The outer square is 15 units wide, the inner one 7, with 4 units between them on each side.
    // The inner one has to be painted second.
    const QRect quadrat = ecken(arect.left() + menueW(f, 20), arect.top() + menueW(f, 2),
                                arect.left() + menueW(f, 35), arect.top() + menueW(f, 17));
    const QRect innen = ecken(arect.left() + menueW(f, 24), arect.top() + menueW(f, 6),
                              arect.left() + menueW(f, 31), arect.top() + menueW(f, 13));
    // Builds the caption a legend item must have, character for character, for example QSLr = " N
    // ". Changing the spelling here without changing the menu's captions would make the squares
    // vanish.
    auto legende = [](const char *praefix, QChar zeichen) {
        return QString::fromLatin1(praefix) + QStringLiteral(" = \" ") + zeichen +
               QStringLiteral(" \"");
    };
    auto quadratMalen = [&](const QRect &r, uint32_t fuellung, uint32_t stift) {
        fuelle(acanvas, r, fuellung);
        rahmen(acanvas, r, stift);
    };
    const QChar N(u'N');
    const QString &c = sender.Caption;
    // The letters and colours come from the settings, one set for each of the five states. The
    // loop does not stop at a hit: when several states use the same letter, the last one painted
    // stays visible.
    for (int i = 0; i < 5; ++i) {
        const uint32_t farbe = qsl.QSLfarbe_gc[size_t(i)];
        if (c == legende("QSLr", qsl.QSLbestaetigt[size_t(i)])) {
            quadratMalen(quadrat, farbe, clBlack);
        } else if (c == legende("QSLr", N)) {
            quadratMalen(quadrat, hintergrund, clBlack);
        } else if (c == legende("QSLs", qsl.QSLversenden[size_t(i)])) {
            // A state still to be sent shows only a frame in its colour. A sent one has a black
            // frame with the colour inside, and "N" has grey inside.
            quadratMalen(quadrat, hintergrund, farbe);
        } else if (c == legende("QSLs", qsl.QSLgesendet[size_t(i)])) {
            quadratMalen(quadrat, hintergrund, clBlack);
            quadratMalen(innen, farbe, farbe);
        } else if (c == legende("QSLs", N)) {
            quadratMalen(quadrat, hintergrund, clBlack);
            quadratMalen(innen, ToGrafik::RGB(128, 128, 128), ToGrafik::RGB(128, 128, 128));
        }
    }
}

// The plain variant for lists without pictures: the text starts 3 units from the left edge and
// hot-key marks are not interpreted. A disabled item keeps the normal ground even when selected,
// though the selection frame is still drawn. DatumZeichen turns on the triangles of mitDreieck.
void ToLayout::GlobPopupDrawItemallg(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                     bool Selected, TqvForm *f, bool DatumZeichen) const
{
    const uint32_t C = farben().C;
    uint32_t grund = stil(*this, clWhite, "ItemNormal");
    uint32_t schrift = stil(*this, clBlack, "ItemNormalText");
    if (!sender.Enabled) {
        schrift = stil(*this, ToGrafik::RGB(128, 128, 128), "ItemDisabledText");
    } else if (Selected) {
        schrift = stil(*this, kontrast(C), "ItemHighlightText");
        grund = stil(*this, hell(C, 30), "ItemHighlight");
    } else if (sender.Checked) {
        grund = stil(*this, hell(C, 50), "ItemHighlight");
        schrift = stil(*this, kontrast(grund), "ItemHighlightText");
    }
    fuelle(acanvas, arect, grund);
    if (Selected)
        rahmen(acanvas, arect, stil(*this, hell(C, -20), "ItemHighlight"));
    if (!UseThemes() && !Selected && !sender.Checked)
        fuelle(acanvas,
               ecken(arect.left() + menueW(f, 3), arect.top(), arect.left() + menueW(f, 15),
                     arect.top() + arect.height()),
               clWhite);
    const QRect bereich =
        ecken(arect.left(), arect.top() + menueW(f, 1), arect.left() + arect.width() - menueW(f, 1),
              arect.top() + arect.height() - menueW(f, 1));
    const QString text = DatumZeichen ? mitDreieck(sender.Caption) : sender.Caption;
    schreibe(acanvas, bereich, arect.left() + menueW(f, 3), arect.top() + menueW(f, 3), text,
             schrift, menueSchrift(f));
}

// --- Main menu

void ToLayout::GlobHauptmenueDrawItem(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                      bool Selected, TqvForm *f) const
{
    const MenueFarben fb = farben();
    const uint32_t C = fb.C;
    qsizetype hotkey = -1;
    // Trimmed first, so that " - " counts as a separator here as it does when measuring, and so
    // that the picture search can match.
    const QString roh = sender.Caption.trimmed();
    const QString text = ohneHotkey(roh, hotkey);
    const int32_t k = menueW(f, 5);
    const QFont font = menueSchrift(f);

    uint32_t grund = stil(*this, clWhite, "ItemNormal");
    uint32_t schrift = clBlack;
    const bool akzent =
        text == QLatin1String("myOvadex") || text == QLatin1String("Zusatzfunktionen");
    // The two accented captions keep their colours when selected; only the frame then shows the
    // selection. They also go without the left strip.
    if (akzent) {
        schrift = stil(*this, clWhite, "ItemNormalText");
        grund = stil(*this, hell(fb.globBrow, -1), "ItemNormal");
    } else if (Selected) {
        schrift = stil(*this, kontrast(C), "ItemHighlightText");
        grund = stil(*this, hell(C, 30), "ItemHighlight");
    }
    // A command that cannot be given looks so.
    if (!sender.Enabled)
        schrift = stil(*this, ToGrafik::RGB(128, 128, 128), "ItemDisabledText");
    fuelle(acanvas, arect, grund);
    if (Selected)
        rahmen(acanvas, arect, stil(*this, hell(C, -20), "ItemHighlight"));
    if (!UseThemes() && !Selected && !akzent)
        fuelle(acanvas,
               ecken(arect.left() - menueW(f, 1), arect.top(), arect.left() + menueW(f, 14),
                     arect.top() + arect.height()),
               fb.globBrow);

    // Searched with the stripped text, as the table holds no hot-key marks.
    const int32_t nr = HauptmenueBildNummer(text);
    if (nr >= 0 && qdui::bildressourcenDa()) {
        const QString name = HauptmenueBildName(nr);
        QSize groesse(16, 16);
        if (name.startsWith(QLatin1String("imgbtn18x16")))
            groesse = QSize(18, 16);
        else if (name.startsWith(QLatin1String("imgbtn15x15")))
            groesse = QSize(15, 15);
        const QPoint ecke(arect.left() + menueW(f, 1) + k, arect.top() + menueW(f, 1));
        // List pictures keep their 16 pixels, while single pictures grow with the form through
        // menueW.
        if (name.startsWith(QLatin1String("ImageList")))
            maleBild(acanvas, name, QRect(ecke, groesse), !sender.Enabled);
        else
            maleBild(acanvas, name,
                     QRect(ecke, QSize(menueW(f, groesse.width()), menueW(f, groesse.height()))),
                     !sender.Enabled);
    }

    const QRect bereich = ecken(
        arect.left() + menueW(f, 15) + menueW(f, 2) + k, arect.top() + menueW(f, 1),
        arect.left() + arect.width() - menueW(f, 1), arect.top() + arect.height() - menueW(f, 1));
    if (text != QLatin1String("-")) {
        schreibe(acanvas, bereich, bereich.left() + menueW(f, 10), bereich.top(), text, schrift,
                 font);
        unterstreiche(acanvas, font, bereich.left() + menueW(f, 10), bereich.top(), text, hotkey,
                      schrift);
        // The shortcut ends 10 units before the right edge, whatever its width, so shortcuts of
        // different length line up at the right. GlobHauptmenueMeasureItem has reserved the room
        // for it.
        if (!sender.Kurztaste.isEmpty()) {
            const int32_t breite =
                QFontMetrics(font, acanvas.device()).horizontalAdvance(sender.Kurztaste);
            schreibe(acanvas, bereich, bereich.right() - menueW(f, 10) - breite, bereich.top(),
                     sender.Kurztaste, schrift, font);
        }
    } else
        linie(acanvas, arect.left(), arect.top() + menueW(f, 3), arect.left() + arect.width(),
              ToGrafik::RGB(192, 192, 192));
    if (sender.Checked) {
        const uint32_t menue = stil(*this, fb.Menue, "ItemNormal");
        // Within this block the name q hides the colour helper q(), so painting here has to go
        // through fuelle and rahmen.
        const QRect q = ecken(bereich.left() + menueW(f, 3), bereich.top() + menueW(f, 9),
                              bereich.left() + menueW(f, 7), bereich.top() + menueW(f, 13));
        fuelle(acanvas, q, hell(menue, 70));
        rahmen(acanvas, q, hell(menue, 40));
    }
}

// A second look of the main menu. It has no shortcut text and no accented captions, its ground
// comes from the background colour of the settings, and its pictures are taken from the image list
// alone.
void ToLayout::GlobHauptmenueDrawItem2(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                       bool Selected, TqvForm *f) const
{
    const MenueFarben fb = farben();
    const uint32_t C = fb.C;
    // The hot-key mark is underlined, never shown.
    qsizetype hotkey = -1;
    const QString text = ohneHotkey(sender.Caption.trimmed(), hotkey);
    uint32_t grund = stil(*this, hell(fb.Hintergrund, 90), "ItemNormal");
    uint32_t schrift = stil(*this, clBlack, "ItemNormalText");
    if (Selected) {
        schrift = stil(*this, kontrast(C), "ItemHighlightText");
        grund = stil(*this, hell(C, 30), "ItemHighlight");
    }
    // Marked or not, a command that cannot be given looks so.
    if (!sender.Enabled)
        schrift = stil(*this, ToGrafik::RGB(128, 128, 128), "ItemDisabledText");
    fuelle(acanvas, arect, grund);
    if (Selected)
        rahmen(acanvas, arect, stil(*this, hell(C, -20), "ItemHighlight"));
    if (!UseThemes() && !Selected) {
        // The two rectangles meet at 4 units and have the same colour, so they appear as one
        // strip.
        const uint32_t leiste = hell(ToGrafik::RGB(255, 240, 208), 40);
        fuelle(acanvas,
               ecken(arect.left() - menueW(f, 1), arect.top(), arect.left() + menueW(f, 4),
                     arect.top() + arect.height()),
               leiste);
        fuelle(acanvas,
               ecken(arect.left() + menueW(f, 4), arect.top(), arect.left() + menueW(f, 15),
                     arect.top() + arect.height()),
               leiste);
    }
    // Painted after the strip, which would hide it. The picture follows and overlaps the same
    // spot.
    if (sender.Checked)
        fuelle(acanvas,
               ecken(arect.left() + menueW(f, 10), arect.top() + menueW(f, 10),
                     arect.left() + menueW(f, 14), arect.top() + menueW(f, 14)),
               clBlack);
    int32_t nr = HauptmenueBildNummer(text);
    if (nr > 9 || text == QLatin1String("Optionen") || text == QLatin1String("Eintragen"))
        nr = -1; // the second drawing knows only the first ten captions
    // Goes to the image list by number without asking HauptmenueBildName, so even captions whose
    // table entry names a picture of its own get the list picture here.
    if (nr >= 0 && qdui::bildressourcenDa())
        maleBild(
            acanvas, qdui::bildListenEintrag(QStringLiteral("ImageListMenueh"), nr),
            QRect(QPoint(arect.left() + menueW(f, 1), arect.top() + menueW(f, 1)), QSize(16, 16)),
            !sender.Enabled);
    const QRect bereich = ecken(
        arect.left() + menueW(f, 15) + menueW(f, 2), arect.top() + menueW(f, 1),
        arect.left() + arect.width() - menueW(f, 1), arect.top() + arect.height() - menueW(f, 1));
    const QFont font = menueSchrift(f);
    schreibe(acanvas, bereich, bereich.left() + menueW(f, 10), bereich.top() + menueW(f, 3), text,
             schrift, font);
    unterstreiche(acanvas, font, bereich.left() + menueW(f, 10), bereich.top() + menueW(f, 3),
                  text, hotkey, schrift);
}

// Starts from the button colour of the palette, so the entries blend into the bar;
// GlobHauptmenueDrawItemw uses it as the ground of items that are not highlighted.
uint32_t ToLayout::HauptmenueGrundFarbe() const
{
    return stil(*this, ToGrafik::VonQColor(QPalette().color(QPalette::Button)), "ItemNormal");
}

// Draws the entries of the bar itself. Only an enabled item is highlighted, with the accent colour
// unchanged and without a frame, and a checked state is not shown. "Startseite" is a special case
// with a picture and a text that adapts to the width.
void ToLayout::GlobHauptmenueDrawItemw(const MenueEintrag &sender, QPainter &acanvas, QRect arect,
                                       bool Selected, TqvForm *f) const
{
    const uint32_t C = farben().C;
    // A single "&" marks the hot key, which is underlined; "&&" stands for "&".
    qsizetype hotkey = -1;
    QString text = ohneHotkey(sender.Caption, hotkey);
    const QFont font = menueSchrift(f);
    uint32_t grund = HauptmenueGrundFarbe();
    uint32_t schrift = stil(*this, clBlack, "ItemNormalText");
    if (Selected && sender.Enabled) {
        schrift = stil(*this, kontrast(C), "ItemHighlightText");
        grund = stil(*this, C, "ItemHighlight");
    }
    if (!sender.Enabled)
        schrift = stil(*this, ToGrafik::RGB(128, 128, 128), "ItemDisabledText");
    fuelle(acanvas, arect, grund);
    int32_t links = arect.left();
    if (text.trimmed() == QLatin1String("Startseite")) {
        // Without the callback the start page counts as active. When it is inactive the text is
        // cleared and only the ground remains.
        const bool aktiv = StartseiteAktiv ? StartseiteAktiv() : true;
        if (aktiv) {
            if (qdui::bildressourcenDa()) {
                const QSize g(16, 16);
                maleBild(acanvas, QStringLiteral("imgbtnhome16"),
                         QRect(QPoint(links + menueW(f, 5), arect.top() + menueW(f, 1) +
                                                                (arect.height() - g.height()) / 2),
                               g),
                         false);
            }
            // The picture takes 25 units, and the text must fit into the rest. Unscaled, an item
            // 80 wide leaves 55, so a text of 60 is replaced by "Start".
            if (arect.width() - menueW(f, 25) <
                QFontMetrics(font, acanvas.device()).horizontalAdvance(text))
                text = QStringLiteral("Start");
            // The text moves right even when the picture resources are missing, so its position
            // does not depend on them.
            links += menueW(f, 25);
        } else {
            text.clear();
        }
    }
    links += menueW(f, 2);
    if (text != QLatin1String("-")) {
        const int32_t x = links + menueW(f, 3);
        const int32_t y = arect.top() + menueW(f, 3);
        schreibe(acanvas, arect, x, y, text, schrift, font);
        unterstreiche(acanvas, font, x, y, text, hotkey, schrift);
    } else
        linie(acanvas, links, arect.top() + menueW(f, 3), arect.left() + arect.width(),
              ToGrafik::RGB(192, 192, 192));
}
