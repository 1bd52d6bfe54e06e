#pragma once
// Helpers shared by the template editor's sources.
#include "label/druck/Length.h"
#include "label/elements/MaskenEditorRec.h"
#include "ui/qvEdit.h"

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TqvEdit;
enum qveditdatatype : uint8_t;
namespace qdlabel {
enum enumNeuEingabe : uint8_t;
class TLabelMaskenEditorCtrl;
class TQvBlatt;
} // namespace qdlabel

namespace qdlabel::designer {

// Pages of the property panel.
constexpr int kSeiteLabel = 0;
constexpr int kSeitePosition = 1;
constexpr int kSeiteErweitert = 2;

// A number field of the editor's panels and dialogs: data type, picture mask, maximum length.
TqvEdit *zahlFeld(QWidget *parent, const char *name, qveditdatatype typ, const char *maske,
                  int laenge);

// A number field's value.
double zahlWert(TqvEdit *e);

// The room an editor of this width (scaled to the form's dpi) has for its font controls: the
// font style and size from 700 px, the special check box from 800 px.
struct SchriftPlatz
{
    bool schrift = true;
    bool spezial = true;
};
inline SchriftPlatz schriftPlatz(const QWidget &form, int breite)
{
    const double f = std::max(1, form.logicalDpiX()) / 96.0;
    return {breite >= 700 * f, breite >= 800 * f};
}

// A changed left, top or centre field moves its partner (centre = edge + size / 2); false for
// any other field.
template <class Form> bool mitteFolgt(Form &f, const TqvEdit *feld)
{
    if (feld == f.eLinks)
        f.eMPx->SetValue(zahlWert(f.eLinks) + zahlWert(f.ebreite) / 2);
    else if (feld == f.eOben)
        f.eMPy->SetValue(zahlWert(f.eOben) + zahlWert(f.eHoehe) / 2);
    else if (feld == f.eMPx)
        f.eLinks->SetValue(zahlWert(f.eMPx) - zahlWert(f.ebreite) / 2);
    else if (feld == f.eMPy)
        f.eOben->SetValue(zahlWert(f.eMPy) - zahlWert(f.eHoehe) / 2);
    else
        return false;
    return true;
}

// A panel's number field and the record value it shows.
template <class Form> struct ZahlFeld
{
    TqvEdit *Form::*feld;
    double TMaskenEditorDatenRec::*wert;
};

template <class Form, size_t N>
void zahlenInForm(Form &f, const ZahlFeld<Form> (&felder)[N], const TMaskenEditorDatenRec &r)
{
    for (const ZahlFeld<Form> &z : felder)
        (f.*z.feld)->SetValue(r.*z.wert);
}

template <class Form, size_t N>
void zahlenAusForm(Form &f, const ZahlFeld<Form> (&felder)[N], TMaskenEditorDatenRec &r)
{
    for (const ZahlFeld<Form> &z : felder)
        r.*z.wert = zahlWert(f.*z.feld);
}

// The font style box's entries: normal, bold, italic, bold italic.
inline int schriftStilIndex(TFontStyles t)
{
    const bool fett = t & fsBold, kursiv = t & fsItalic;
    return fett && kursiv ? 3 : kursiv ? 2 : fett ? 1 : 0;
}

// The style of entry i; t stays for no entry.
inline void schriftStilAusIndex(int i, TFontStyles &t)
{
    static constexpr TFontStyles kStil[] = {0, fsBold, fsItalic, TFontStyles(fsBold | fsItalic)};
    if (i >= 0 && i < 4)
        t = kStil[i];
}

// The colour, line and font fields the classic bar and the properties dialog both show.
struct StilFelder
{
    QWidget *umriss, *voll;
    QCheckBox *transparent;
    QComboBox *stil, *schrift, *schrifttyp;
    QCheckBox *spezial;
};
void stilInForm(const StilFelder &f, const TMaskenEditorDatenRec &r);
void stilAusForm(const StilFelder &f, TMaskenEditorDatenRec &r);

// Holds the controller's change lock while a panel is filled from its record and gives it back
// as it was; nothing without a controller.
class AenderungsSperre
{
public:
    explicit AenderungsSperre(TLabelMaskenEditorCtrl *st);
    ~AenderungsSperre();
    Q_DISABLE_COPY(AenderungsSperre)

private:
    TLabelMaskenEditorCtrl *st_;
    bool alt_ = false;
};

// The drawing tool a tool button, drop-down row or menu item with this tag starts.
enumNeuEingabe werkzeugVonTag(int32_t tag);
// The zoom step of a zoom button's tag (671 in, 672 out, 673 whole page, 674 original size) as
// the controller's Zoom takes it; 0 for any other tag.
uint8_t zoomVonTag(int32_t tag);

// ---- typing into a text element on the sheet (both layouts)
// A fresh or emptied text: only the typing mark "|", or nothing.
bool leererText(const QString &c);
// The text without the typing mark "|" at its end.
QString ohneSchreibmarke(QString s);
// The text after a backspace: its last character gone, and a typing mark with it.
QString ohneLetztesZeichen(QString s);
// The text after typing c: appended, except that the first character typed into the untouched
// proposal of a text asked at print time ("Abfrage|") takes its place.
QString mitZeichen(const QString &s, QChar c, bool abfrage);
// The character a key gives when it is one the sheet's text takes (printable, backspace 8,
// Enter 13, Escape 27); a null character otherwise.
QChar tippZeichen(const QString &tastentext);
// A text field's text as the memo shows it (lines broken by line feeds) and as the element keeps
// it (lines broken by carriage return and line feed).
QString memoText(const QPlainTextEdit &memo);
void zeigeMemoText(QPlainTextEdit &memo, const QString &text);

// ---- the sheet's mouse and zoom, shared by both layouts (sheet pixels)
// A text that was started and never typed goes.
void entferneUnfertigenText(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt);
bool zeichnetPolylinie(enumNeuEingabe e);
// Ends a polyline or polygon being drawn (its floating point goes) and the tool with it.
void beendePolylinie(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt);
// A creation tool's element follows the pointer (left button held, or a polyline's floating
// point with no button).
void blattMausBewegung(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y,
                       Qt::MouseButtons buttons, Qt::KeyboardModifiers m);
// The left button's release ends the creation of the current element; an element only clicked,
// not dragged out, goes again (false then, and when there is no current element).
bool blattMausLos(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y);
// Shift or Ctrl with a press on an element under the select tool: the element joins the
// multi-selection; false when no markable element is there.
bool mitUmschaltMarkieren(TLabelMaskenEditorCtrl &st, TQvBlatt &blatt, int32_t x, int32_t y);
// Zooms the sheet to p percent (0 or less: the whole page, leaving rand pixels and room for a
// text panel of text pixels); with a point (x, y) the design point under it stays there. The
// view's scroll bars follow. p takes the zoom applied; false when none could be computed.
bool zoomeBlatt(TQvBlatt &blatt, QWidget *ansicht, double &p, int32_t x, int32_t y, int32_t rand,
                int32_t text);

// Fills the template notice panel: the notice (its label named name, when given) and a button
// that hides the panel again; the panel starts hidden.
void baueVorlageHinweis(QWidget *panel, const char *name);
// Shows the template notice at (x, y) of its parent, as high as its wrapped text needs.
void zeigeVorlageHinweis(QWidget *panel, int32_t x, int32_t y);

// The colour dialog for a panel's colour swatch (voll: the fill's, else the outline's); on OK
// the swatch shows the colour, a fill is no longer transparent and the controller, when
// there is one, notes the change; true on OK.
bool waehleSwatchFarbe(QWidget *parent, QWidget *swatch, bool voll, QCheckBox *transparent,
                       TLabelMaskenEditorCtrl *st);

// A plain, named panel of the editor's forms.
QWidget *flaeche(QWidget *parent, const char *name);
// The strip of the text line and the text field keeps the room of the taller one while both
// are hidden, so choosing an element never moves the sheet; the text field shows two lines.
void gibTextzeileRaum(QWidget *textzeile, QWidget *panelText, QWidget *paneltextfeld,
                      QPlainTextEdit *etextfeld);
// A named tool button with its caption and, when given, its tip; umschalter makes it a toggle.
QToolButton *knopf(QWidget *parent, const char *name, const char *text, const char *hint = nullptr,
                   bool umschalter = false);

// A caption of the editor's panels and dialogs (named when a name is given).
QLabel *panelLabel(QWidget *parent, const char *name, const char *text);

// A stored colour reference (red in the low byte; the palette flag byte is ignored).
inline QColor farbe(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The colour a swatch panel shows, as a stored colour reference.
inline uint32_t farbeVon(const QWidget *w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// The swatch's colour; a dimmed swatch stays dimmed.
inline void setzeFarbe(QWidget *w, uint32_t c)
{
    QPalette pal = w->palette();
    const Qt::BrushStyle stil = pal.brush(QPalette::Window).style() == Qt::Dense4Pattern
                                    ? Qt::Dense4Pattern
                                    : Qt::SolidPattern;
    pal.setBrush(QPalette::Window, QBrush(farbe(c), stil));
    w->setPalette(pal);
}

// A swatch whose colour is not in use (no fill): the colour shown dimmed, kept for when the
// fill comes back.
inline void dimmeFarbe(QWidget *w, bool gedimmt)
{
    QPalette pal = w->palette();
    pal.setBrush(QPalette::Window, QBrush(pal.color(QPalette::Window),
                                          gedimmt ? Qt::Dense4Pattern : Qt::SolidPattern));
    w->setPalette(pal);
}

// A flag byte of the editor settings: 0xFF for on.
inline uint8_t flagge(bool b)
{
    return b ? 0xFF : 0;
}

// The sheet's grid and alignment snapping, read from and kept in the editor settings (both
// editor layouts).
template <class Blatt, class Labels> void ausrichtungAusSetups(Blatt &b, const Labels &lab)
{
    b.Gitterausrichtung = lab.meGitterA;
    b.AusrLinks = lab.meAusrLinks;
    b.AusrHZentriert = lab.meAusrHZentriert;
    b.AusrRechts = lab.meAusrRechts;
    b.AusrOben = lab.meAusrOben;
    b.AusrVZentriert = lab.meAusrVZentriert;
    b.AusrUnten = lab.meAusrUnten;
}

template <class Labels, class Blatt> void ausrichtungInSetups(Labels &lab, const Blatt &b)
{
    lab.meGitterW = b.LabelBlatt.Gitterabstand;
    lab.meGitterA = flagge(b.Gitterausrichtung);
    lab.meAusrLinks = flagge(b.AusrLinks);
    lab.meAusrHZentriert = flagge(b.AusrHZentriert);
    lab.meAusrRechts = flagge(b.AusrRechts);
    lab.meAusrOben = flagge(b.AusrOben);
    lab.meAusrVZentriert = flagge(b.AusrVZentriert);
    lab.meAusrUnten = flagge(b.AusrUnten);
}

// The editor window's place, its view switches and the sheet's snapping, kept in the editor
// settings (both layouts: the window has the menu items mmLineale ... mmEigenschaftsleiste).
template <class Labels, class Fenster, class Blatt>
void editorInSetups(Labels &lab, const Fenster &f, const Blatt &b)
{
    lab.meMaximized = flagge(f.isMaximized());
    const QRect g = f.geometry();
    lab.meHeight = int16_t(g.height());
    lab.meLeft = int16_t(g.left());
    lab.meTop = int16_t(g.top());
    lab.meWidth = int16_t(g.width());
    lab.meLineal = flagge(f.mmLineale->isChecked());
    lab.meFadenkreuz = flagge(f.mmFadenkreuz->isChecked());
    lab.meGitter = flagge(f.mmGitter->isChecked());
    lab.meSZeile = flagge(f.mmStatuszeile->isChecked());
    lab.meEFenster = flagge(f.mmEigenschaftsleiste->isChecked());
    ausrichtungInSetups(lab, b);
}

// The sheet's colour when the settings hold none.
constexpr uint32_t kBlattFarbe = 0x02D0F0FF;

} // namespace qdlabel::designer
