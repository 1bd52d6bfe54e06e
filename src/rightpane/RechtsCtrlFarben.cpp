// Colours of the pane by its colour number, hover feedback of the opener, the head's extra
// control and the list-item panels, and the pane-wide settings.
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsIntern.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <optional>

using namespace qdrechts::intern;

namespace qdrechts {
// The seam is a function-local static, built on the first call and handed out by reference, so
// each caller works on the same object. mausInnen asks for the cursor through it instead of
// calling QCursor itself.
qdbase::Seam<QPoint()> &MausPosition()
{
    static qdbase::Seam<QPoint()> seam([] { return QCursor::pos(); });
    return seam;
}
qdbase::Seam<bool()> &LayoutErlaubt()
{
    // The lambda reads VX7Erlaubt at the time of the call, so a later change of the flag is seen;
    // copying the value into the seam would freeze it.
    static qdbase::Seam<bool()> seam([] { return qdui::VX7Erlaubt; });
    return seam;
}
} // namespace qdrechts

namespace {

// The colour of the pane's colour set for a marked (hervor) or plain button; none for a pane
// without a colour set.
std::optional<uint32_t> satzFarbe(enumFarbNr farbnr, const ToSetupLayout &L, bool hervor)
{
    // The general pane borrows the first QSL colour and derives its marked shade from it with
    // GetSchattenHSL and 1.2. The QSO and QSL panes hold both colours ready: index 0 is plain,
    // index 1 marked.
    switch (farbnr) {
    case eFarbNrAllg:
        return hervor ? ToGrafik::GetSchattenHSL(L.ColorQSL[0], 1.2) : L.ColorQSL[0];
    case eFarbNrQSO:
        return L.ColorQSO[hervor ? 1 : 0];
    case eFarbNrQSL:
        return L.ColorQSL[hervor ? 1 : 0];
    default:
        // What "none" means is up to the caller: Einfaerben keeps the bar's present colour, while
        // the two BtnZusatz handlers turn it into 0.
        return std::nullopt;
    }
}

// The palette is copied, changed and set again because palette() gives a const reference. Without
// autoFillBackground a plain child widget would not paint its Window colour, and the new value
// would stay invisible.
void setzeFarbe(QWidget *w, uint32_t farbe)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToGrafik::ZuQColor(farbe));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Reads the role setzeFarbe writes. On a widget that was not coloured yet this is the colour of
// its inherited or default palette.
uint32_t farbeVon(const QWidget *w)
{
    return ToGrafik::VonQColor(w->palette().color(QPalette::Window));
}

// Labels take their text colour from WindowText, buttons from ButtonText and entry fields from
// Text, so the three roles are set together. That also lets schriftVon read back WindowText alone.
void setzeSchrift(QWidget *w, uint32_t farbe)
{
    QPalette pal = w->palette();
    const QColor c = ToGrafik::ZuQColor(farbe);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

uint32_t schriftVon(const QWidget *w)
{
    return ToGrafik::VonQColor(w->palette().color(QPalette::WindowText));
}

// Whether the cursor lies inside the panel (0 < x <= width, 0 < y <= height).
bool mausInnen(const QWidget *w)
{
    // The cursor position is global and has to be mapped into the panel first. The bounds are
    // shifted by one pixel: in a panel 100 wide, x = 0 counts as outside and x = 100 as inside.
    const QPoint p = w->mapFromGlobal(qdrechts::MausPosition()());
    return p.x() > 0 && p.x() <= w->width() && p.y() > 0 && p.y() <= w->height();
}

constexpr uint32_t kGrau = 0x808080;
constexpr uint32_t kSilber = 0xC0C0C0;
// The image names double as state: setzeListItemMuster compares a gear's current name with them to
// decide whether it swaps the picture.
const QString kHellgrau = QStringLiteral("Zahnrad_hellgrau");
const QString kMittelgrau = QStringLiteral("Zahnrad_mittelgrau");

} // namespace

bool TRechtsCtrlInterface::Expertenmodus() const
{
    // The index is checked before the cast to size_t, where a negative value would become a huge
    // one. 0 to 20 are accepted; outside that range, or without setups, expert mode counts as off.
    if (ExpertenmodusIndex < 0 || ExpertenmodusIndex > 20 || !oSetups)
        return false;
    return oSetups->getWeitere()->Rechts_Expertenmodus[size_t(ExpertenmodusIndex)];
}

void TRechtsCtrlInterface::SetFarbNr(enumFarbNr e)
{
    // Stored first, because Einfaerben picks the colours by farbnr.
    farbnr = e;
    Einfaerben();
}

void TRechtsCtrlInterface::SetInfoDatei(const QString &s)
{
    // A changed name is loaded at the next visit; the same name again keeps the flag.
    if (s != Infodatei)
        infodateiaufgerufen = false;
    // Assigned after the comparison; the other way round a new name would look unchanged and its
    // flag would stay set.
    Infodatei = s;
}

// Brings the bars, the head's extra control and the opener into line with the current page, colour
// number and day or night mode. If no page is open it stops after clearing the bars, and head and
// opener keep their look.
void TRechtsCtrlInterface::Einfaerben()
{
    if (!Form_PanelBtnRechtsBalkenEinstellungen)
        return;
    // This array and the next belong together by index: balken[i] is the bar of seiten[i], so both
    // must keep the same order.
    TRechtsShape *balken[3] = {Form_PanelBtnRechtsBalkenEinstellungen,
                               Form_PanelBtnRechtsBalkenHilfe, Form_PanelBtnRechtsBalkenInfos};
    QWidget *seiten[3] = {Form_PanelRechtsEinstellungen, Form_PanelRechtsHilfe,
                          Form_PanelRechtsInfos};
    for (TRechtsShape *b : balken)
        if (b) {
            // The three bars are cleared before one is filled, so at most one is solid afterwards,
            // whichever was active before.
            b->BrushSolid = false;
            b->update();
        }
    TRechtsShape *aktiv = nullptr;
    // isHidden() tells whether the page itself was hidden, so the search also works while the
    // window around it is not on screen yet. A page whose bar is missing does not end the search.
    for (int i = 0; i < 3 && !aktiv; ++i)
        if (seiten[i] && !seiten[i]->isHidden())
            aktiv = balken[i];
    if (!aktiv)
        return;
    aktiv->BrushSolid = true;
    const ToSetupLayout &L = layout();
    const bool n = nacht();
    // At night the bar takes the marked colour, by day the plain one. A pane without a colour set
    // keeps the brush colour it had.
    if (const auto c = satzFarbe(farbnr, L, n))
        aktiv->BrushColor = *c;
    aktiv->update();

    if (QWidget *z = Form_PanelRechtsEinAusZusatz) {
        uint32_t c = L.Schnellstartleiste != 0
                         ? ToGrafik::GetColorProzent_gc(
                               farbe(0xFF00000Fu /* button face */, "Panel", "Hintergrund"), 50)
                         : farbe(0x02F5F5F5, "Button", "Hintergrund");
        // At night the value found above goes into a second lookup as its first argument, so this
        // step has to follow the choice by Schnellstartleiste.
        if (n)
            c = farbe(c, "Button", "Hintergrund");
        setzeFarbe(z, c);
        // The font colour is worked out from the background, so c must be final here. Panel and
        // button get the same one, since the button sits on that panel.
        const uint32_t schrift = ToGrafik::GetColorSchwarzWeiss_gc(c);
        setzeSchrift(z, schrift);
        if (auto *b = qobject_cast<QPushButton *>(czusatz.data()))
            setzeSchrift(b, schrift);
    }

    // The opener is either a button with an icon or a picture label. The button is drawn here; the
    // label gets its resting look from the mouse-leave handler, which draws the same symbol.
    if (Form_BtnRechtsEinAus_) {
        QPixmap bild(Form_BtnRechtsEinAus_->size());
        bild.fill(ToGrafik::ZuQColor(farbe(0x02E0E0E0, "Panel", "Hintergrund")));
        QPainter p(&bild);
        p.setPen(ToGrafik::ZuQColor(n ? clWhite : L.ColorQSL[0]));
        ZeichneMenueSymbol(p);
        // The painter has to let go of the pixmap before an icon is made from it.
        p.end();
        Form_BtnRechtsEinAus_->setIcon(QIcon(bild));
        // Without this the button would scale the picture down to the style's default icon size.
        Form_BtnRechtsEinAus_->setIconSize(bild.size());
    } else {
        ImgEinAusMouseLeave(Form_ImgRechtsEinAus);
    }
}

// Draws with the pen colour the caller has set and changes just width and cap. The coordinates
// come from the opener's size, so the canvas must be exactly that large, as it is in Einfaerben
// and maleOpener.
void TRechtsCtrlInterface::ZeichneMenueSymbol(QPainter &canvas)
{
    const QWidget *opener = Form_BtnRechtsEinAus_ ? static_cast<QWidget *>(Form_BtnRechtsEinAus_)
                                                  : Form_ImgRechtsEinAus;
    if (!opener)
        return;
    const int W = opener->width(), H = opener->height();
    QPen pen = canvas.pen();
    pen.setWidth(s(2));
    // A flat cap ends the line at its end points; a square one would lengthen it by half the pen
    // width on both sides.
    pen.setCapStyle(Qt::FlatCap);
    canvas.setPen(pen);
    // Centres the symbol, which is 13 units high. If s() returned its argument unchanged, an
    // opener of 60 by 45 would give y0 = (45 - 13) / 2 = 16, with lines at 16, 22 and 28 running
    // from x = 19 to 40.
    const int y0 = (H - s(13)) / 2;
    for (int dy : {0, s(6), s(12)})
        canvas.drawLine(s(19), y0 + dy, W - s(20), y0 + dy);
}

namespace {
// Fills a picture of the opener's size, draws the three lines and shows it.
template <class Zeichne>
void maleOpener(QLabel *img, uint32_t pinsel, uint32_t stift, Zeichne zeichne)
{
    // A pixmap of zero width or height is a null pixmap, on which QPainter cannot start. The test
    // also covers a pane whose opener is not a picture label.
    if (!img || img->width() <= 0 || img->height() <= 0)
        return;
    QPixmap bild(img->size());
    bild.fill(ToGrafik::ZuQColor(pinsel));
    QPainter p(&bild);
    // The pen is set before the callback runs, because ZeichneMenueSymbol takes over its colour.
    p.setPen(ToGrafik::ZuQColor(stift));
    zeichne(p);
    p.end();
    img->setPixmap(bild);
}
} // namespace

// The symbol is white on a filled ground. The first QSL colour serves as ground for each colour
// number by day; at night just the QSO and QSL panes switch to their marked colour. The sender is
// not used.
void TRechtsCtrlInterface::ImgEinAusMouseEnter(QObject *)
{
    const ToSetupLayout &L = layout();
    uint32_t pinsel = L.ColorQSL[0];
    if (nacht()) {
        if (farbnr == eFarbNrQSO)
            pinsel = L.ColorQSO[1];
        else if (farbnr == eFarbNrQSL)
            pinsel = L.ColorQSL[1];
    }
    maleOpener(Form_ImgRechtsEinAus, pinsel, clWhite,
               [this](QPainter &p) { ZeichneMenueSymbol(p); });
}

// Also serves as the resting look, which is why Einfaerben calls it directly. If
// Schnellstartleiste is not 0, the two start values below are used as they are, by day and by
// night.
void TRechtsCtrlInterface::ImgEinAusMouseLeave(QObject *)
{
    const ToSetupLayout &L = layout();
    uint32_t pinsel = farbe(0x02E0E0E0, "Panel", "Hintergrund");
    // By day this line colour remains for a pane without a colour set; the known colour numbers
    // replace it with their plain colour.
    uint32_t stift = L.HintergrundStd_gc;
    if (L.Schnellstartleiste == 0) {
        if (!nacht()) {
            if (farbnr == eFarbNrAllg || farbnr == eFarbNrQSL)
                stift = L.ColorQSL[0];
            else if (farbnr == eFarbNrQSO)
                stift = L.ColorQSO[0];
        } else {
            pinsel = farbe(0x02E0E0E0, "Button", "Hintergrund");
            // White is the night value for the general pane and for one without a colour set; QSO
            // and QSL take the third colour of their set instead.
            stift = clWhite;
            if (farbnr == eFarbNrQSO)
                stift = L.ColorQSO[2];
            else if (farbnr == eFarbNrQSL)
                stift = L.ColorQSL[2];
        }
    }
    maleOpener(Form_ImgRechtsEinAus, pinsel, stift, [this](QPainter &p) { ZeichneMenueSymbol(p); });
}

void TRechtsCtrlInterface::BtnZusatzMouseEnter(QObject *sender)
{
    const ToSetupLayout &L = layout();
    // 0 stands for "no colour" here and leaves the panel as it is. At night the fixed value below
    // replaces it, so then the panel is recoloured whatever the colour number.
    uint32_t c = satzFarbe(farbnr, L, true).value_or(0);
    if (nacht())
        c = 0x705755;
    QWidget *z = Form_PanelRechtsEinAusZusatz;
    if (!z)
        return;
    if (c != 0)
        setzeFarbe(z, c);
    // Read back from the panel and not taken from c: if c is 0 the panel kept its old background,
    // and the font has to suit that one.
    const uint32_t schrift = ToGrafik::GetColorSchwarzWeiss_gc(farbeVon(z));
    setzeSchrift(z, schrift);
    if (auto *w = qobject_cast<QWidget *>(sender)) {
        setzeSchrift(w, schrift);
        w->update();
    }
}

void TRechtsCtrlInterface::BtnZusatzMouseLeave(QObject *sender)
{
    const ToSetupLayout &L = layout();
    // This colour is meant for lzusatz; the panel itself goes back to the button background. The
    // general pane is handled apart, because satzFarbe would give it the first QSL colour.
    const uint32_t c = farbnr != eFarbNrAllg ? satzFarbe(farbnr, L, false).value_or(0)
                       : nacht()             ? farbe(0x02F5F5F5, "Button", "Hintergrund")
                                             : L.HintergrundStd_gc;
    auto *w = qobject_cast<QWidget *>(sender);
    if (c != 0 && Form_PanelRechtsEinAusZusatz) {
        QWidget *z = Form_PanelRechtsEinAusZusatz;
        setzeFarbe(z, farbe(0x02F5F5F5, "Button", "Hintergrund"));
        setzeSchrift(z, ToGrafik::GetColorSchwarzWeiss_gc(farbeVon(z)));
        z->update();
        // The panel must have its new font colour by now, as the button copies it from there.
        if (w)
            setzeSchrift(w, schriftVon(z));
        if (lzusatz) {
            lzusatz->BrushColor = c;
            lzusatz->update();
        }
    }
    if (!w)
        return;
    w->update();
    if (ownerform) {
        // Focus is taken away just from the control the mouse has left; if another control of the
        // form holds it, it stays there.
        TqvForm *skal = ownerform->GetSkalForm();
        if (skal && skal->focusWidget() == w)
            w->clearFocus();
    }
}

// Switching off stores what switching on needs: czusatz and shinweis are kept, so the control and
// the hint can be shown again from them.
void TRechtsCtrlInterface::KopfZusatzEinAus(bool an)
{
    if (an) {
        if (czusatz)
            ShowZusatz(czusatz);
        if (!shinweis.isEmpty())
            ShowHinweis(shinweis);
        return;
    }
    // The menu is remembered before the button loses it. A button that has none is skipped, so
    // switching off twice does not overwrite mzusatz with null.
    if (auto *b = qobject_cast<TqvBitBtn *>(czusatz.data()); b && b->qvMenue()) {
        mzusatz = b->qvMenue();
        b->setQvMenue(nullptr);
    }
    if (Form_LabelRechtsEinAusInfo)
        Form_LabelRechtsEinAusInfo->hide();
}

// --- List-item hover

namespace {

bool istKlasse(const QObject *o, const char *name)
{
    // inherits() compares class names along the whole base chain, so derived classes match too. A
    // null object gives false, which lets callers pass parent() unchecked.
    return o && o->inherits(name);
}

void setzeZahnrad(TqvVirtButton *b, const QString &name)
{
    b->SetImageName(name, 1.0);
}

// A chapter row whose switch is bound to a value (its gear follows the row's hover).
bool kapitelMitVariable(const QVector<TRechtsCtrlRec> &arr, const TqvPaintPanel *pp)
{
    // Tag counts from 1, so Tag 3 means arr[2]. A panel without the property yields 0, hence -1,
    // and is turned away by the range check.
    const int id = pp->property("Tag").toInt() - 1;
    return id >= 0 && id < arr.size() && arr[id].Feldattribut == eRechtsCtrlKapitelBtn &&
           arr[id].varpointer;
}

// A list item's pattern, also on its rounded parts; at night its gear's image `von` becomes
// `nach`.
void setzeListItemMuster(TqvPaintPanel *p, enumPaintPanelMuster muster, const QString &von,
                         const QString &nach)
{
    p->SetMuster(muster);
    for (QObject *c : p->children()) {
        // A TqvVirtButton is a TqvPaintPanel as well, so gears arrive in this branch; the other
        // one just repaints plain widgets.
        if (auto *pp = qobject_cast<TqvPaintPanel *>(c)) {
            auto *b = qobject_cast<TqvVirtButton *>(pp);
            // The gear is swapped only if it shows the expected image, so a button with another
            // picture keeps it. By day the images stay as they are.
            if (b && b->ImgName() == von && nacht())
                setzeZahnrad(b, nach);
            if (pp->RundungOhneRahmen)
                pp->SetMuster(muster);
        } else if (auto *w = qobject_cast<QWidget *>(c)) {
            w->update();
        }
    }
}

// The trace line of a hover handler with the sender's class.
void spurMitKlasse(const char *handler, const QObject *Sender)
{
    // The handlers trace before they check the sender, so null has to be allowed here; it gives an
    // empty class name.
    trace(QStringLiteral("RechtsCtrl.") + QLatin1String(handler) + QLatin1Char(' ') +
          QString::fromLatin1(Sender ? Sender->metaObject()->className() : ""));
}

// The row panel a part of a row (caption, grid cell, button) belongs to.
QWidget *zeileVon(QObject *p)
{
    // The steps build on each other: from a caption to its panel, from a direct child of a grid
    // row to the row, from a button to its parent. A caption in a cell thus goes label, cell, row;
    // a gear in a chapter passes the first two steps unchanged and ends at the chapter panel.
    if (qobject_cast<QLabel *>(p) && qobject_cast<TqvPaintPanel *>(p->parent()))
        p = p->parent();
    if (p && istKlasse(p->parent(), "TGridZeilePanel"))
        p = p->parent();
    if (qobject_cast<TqvVirtButton *>(p))
        p = p->parent();
    return qobject_cast<QWidget *>(p);
}

} // namespace

void TRechtsCtrlInterface::ListItemOnMouseEnter(QObject *Sender)
{
    spurMitKlasse("ListItemOnMouseEnter", Sender);
    auto *p = qobject_cast<TqvPaintPanel *>(Sender);
    if (!p)
        return;
    auto *vb = qobject_cast<TqvVirtButton *>(p);
    // Entering a part counts as entering the item: gears of chapter and group panels, and rounded
    // parts, hand over to their parent. A button elsewhere is judged by its own pattern.
    if (vb &&
        (istKlasse(p->parent(), "TKapitelBtnPanel") || istKlasse(p->parent(), "TGruppeBtnPanel")))
        p = qobject_cast<TqvPaintPanel *>(p->parent());
    else if (!vb && p->RundungOhneRahmen)
        p = qobject_cast<TqvPaintPanel *>(p->parent());
    // The parent need not be a paint panel, so p can be null by now. Requiring the resting pattern
    // makes a second enter of the same item do nothing.
    if (!p || p->Muster() != ePaintPListItem)
        return;
    trace(QStringLiteral("RechtsCtrl.ListItemOnMouseEnter Aktiv"));
    setzeListItemMuster(p, ePaintPListItemAktiv, kHellgrau, kMittelgrau);
}

void TRechtsCtrlInterface::ListItemOnMouseLeave(QObject *Sender)
{
    spurMitKlasse("ListItemOnMouseLeave", Sender);
    auto *p = qobject_cast<TqvPaintPanel *>(Sender);
    // Unlike the enter handler this one does not climb to the parent. Leaving a gear or a rounded
    // part alone therefore does not reset the item; that happens when the item itself is left.
    if (!p || qobject_cast<TqvVirtButton *>(p) || p->Muster() != ePaintPListItemAktiv ||
        p->RundungOhneRahmen)
        return;
    // Such an item keeps its marking as long as the cursor still lies within its rectangle.
    if (mausInnen(p) && p->ListItemAktivFarbNrKeinSchalter)
        return;
    trace(QStringLiteral("RechtsCtrl.ListItemOnMouseLeave inaktiv"));
    setzeListItemMuster(p, ePaintPListItem, kMittelgrau, kHellgrau);
}

namespace {
// The gear's font after the mouse came: white stays white, anything else becomes grey.
void zahnradAktiv(TqvVirtButton *b)
{
    b->SetImageName(kMittelgrau, 1.0);
    if (b->SchriftFarbe != clWhite)
        b->SchriftFarbe = kGrau;
    b->update();
}
// ... and after it left: grey or white becomes silver.
void zahnradInaktiv(TqvVirtButton *b)
{
    b->SetImageName(kHellgrau, 1.0);
    // A gear that starts white stays white on the first enter and turns silver on the first leave;
    // from then on it changes between grey and silver. Any other colour is left alone here.
    if (b->SchriftFarbe == kGrau || b->SchriftFarbe == clWhite)
        b->SchriftFarbe = kSilber;
    b->update();
}

// One hover step of a row panel: its pattern, and the gear of a chapter bound to a variable.
struct HoverSchritt
{
    const char *handler;
    const char *muster;     // trace name of the pattern
    enumPaintPanelMuster neu;
    const char *zahnradSpur; // trace suffix of the gear
    // Either zahnradAktiv or zahnradInaktiv, so hoverPanel can serve both directions.
    void (*zahnrad)(TqvVirtButton *);
};

void hoverPanel(const QVector<TRechtsCtrlRec> &arr, TqvPaintPanel *pp, const HoverSchritt &h)
{
    const QString spur = QStringLiteral("RechtsCtrl.") + QLatin1String(h.handler) +
                         QLatin1Char(' ');
    trace(spur + QLatin1String(h.muster));
    pp->SetMuster(h.neu);
    const bool kapitelMitVar = kapitelMitVariable(arr, pp);
    for (QObject *c : pp->children()) {
        auto *b = qobject_cast<TqvVirtButton *>(c);
        // A button of a row without a bound variable falls through to the second branch and is
        // merely repainted.
        if (b && kapitelMitVar) {
            trace(spur + QLatin1String(h.zahnradSpur));
            h.zahnrad(b);
        } else if (auto *w = qobject_cast<QWidget *>(c)) {
            w->update();
        }
    }
}
} // namespace

// Counterpart of ListItemOnMouseEnter for rows whose resting pattern is ePaintPNone. A row panel
// as sender is handled by hoverPanel; for a part of a row the row is looked up and its gears are
// searched.
void TRechtsCtrlInterface::ListItemOnMouseEnterNormal(QObject *Sender)
{
    spurMitKlasse("ListItemOnMouseEnterNormal", Sender);
    auto *pp = qobject_cast<TqvPaintPanel *>(Sender);
    if (pp && !qobject_cast<TqvVirtButton *>(pp)) {
        // A row marked with eFarbNrAktiv keeps its look during hover, here as in the leave
        // handler.
        if (pp->Muster() != ePaintPNone || pp->ListItemAktivFarbNr == eFarbNrAktiv)
            return;
        hoverPanel(arr, pp,
                   {"ListItemOnMouseEnterNormal", "ePaintPListItemAktiv", ePaintPListItemAktiv,
                    "mittelgrau1", zahnradAktiv});
        return;
    }
    // A part of a row: the row's panel.
    auto *zeile = zeileVon(Sender);
    if (!zeile)
        return;
    auto *kapitel =
        istKlasse(zeile, "TKapitelBtnPanel") ? qobject_cast<TqvPaintPanel *>(zeile) : nullptr;
    for (QObject *x : zeile->children()) {
        // In a chapter the gear is a direct child of the row. The continue matters, since the
        // button would also pass the paint panel cast below.
        if (auto *b = qobject_cast<TqvVirtButton *>(x);
            b && kapitel && kapitel->ListItemAktivFarbNr != eFarbNrAktiv) {
            trace(QStringLiteral("RechtsCtrl.ListItemOnMouseEnterNormal ePaintPListItemAktiv2"));
            kapitel->SetMuster(ePaintPListItemAktiv);
            trace(QStringLiteral("RechtsCtrl.ListItemOnMouseEnterNormal mittelgrau3"));
            zahnradAktiv(b);
            continue;
        }
        auto *xp = qobject_cast<TqvPaintPanel *>(x);
        if (!xp || qobject_cast<TqvVirtButton *>(xp))
            continue;
        const QList<QWidget *> kinder = xp->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // In other rows the gear sits alone in a cell panel. Exactly one child widget is required,
        // so a cell that holds a caption beside a button is not touched; layouts are not widgets
        // and do not count.
        if (kinder.size() == 1)
            if (auto *b = qobject_cast<TqvVirtButton *>(kinder.first())) {
                xp->SetMuster(ePaintPListItemAktiv);
                trace(QStringLiteral("RechtsCtrl.ListItemOnMouseEnterNormal mittelgrau2"));
                zahnradAktiv(b);
                xp->update();
            }
    }
}

void TRechtsCtrlInterface::ListItemOnMouseLeaveNormal(QObject *Sender)
{
    spurMitKlasse("ListItemOnMouseLeaveNormal", Sender);
    auto *pp = qobject_cast<TqvPaintPanel *>(Sender);
    if (pp && !qobject_cast<TqvVirtButton *>(pp)) {
        if (pp->Muster() != ePaintPListItemAktiv || pp->ListItemAktivFarbNr == eFarbNrAktiv)
            return;
        if (mausInnen(pp) && pp->ListItemAktivFarbNrKeinSchalter)
            return;
        hoverPanel(arr, pp,
                   {"ListItemOnMouseLeaveNormal", "ePaintPNone", ePaintPNone, "hellgrau1",
                    zahnradInaktiv});
        return;
    }
    auto *zeile = zeileVon(Sender);
    if (!zeile)
        return;
    const bool kapitel = istKlasse(zeile, "TKapitelBtnPanel");
    for (QObject *x : zeile->children()) {
        auto *xp = qobject_cast<TqvPaintPanel *>(x);
        // Leaving the gear of a chapter resets nothing here; the chapter goes back when its panel
        // is left, in the branch above.
        if (!xp || (kapitel && qobject_cast<TqvVirtButton *>(xp)))
            continue;
        const QList<QWidget *> kinder = xp->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (kinder.size() == 1)
            if (auto *b = qobject_cast<TqvVirtButton *>(kinder.first())) {
                // The cell goes back without a look at its current pattern, so a leave without a
                // preceding enter ends in the same state.
                xp->SetMuster(ePaintPNone);
                trace(QStringLiteral("RechtsCtrl.ListItemOnMouseLeaveNormal hellgrau2"));
                zahnradInaktiv(b);
                xp->update();
            }
    }
}
